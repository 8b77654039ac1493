#pragma once
// The two choices that shape how an HO inventory runs a scene, each a small strategy the inventory makes when
// it is created and calls at fixed moments of the scene. Size: a full-screen scene pushes the inventory bar
// away and, when it ends, lets the first back switcher under the HO inventory take the player away; a mini
// scene lives in a zoom that closes when it ends. Type: a standard list of named items, or Super Frog pieces
// that gather into frog elements. The mechanics read the inventory and its scene and keep nothing of their
// own but the back switcher they found.

#include <memory>

#include "Include/RTTI/Reference.h"

namespace Tovra
{
class CBackSwitcher;
class CHOInventory;
class CHOItemBase;

class CHOSizeMechanics
{
public:
    explicit CHOSizeMechanics(const std::shared_ptr<CHOInventory>& inventory) : m_Inventory(inventory) {}
    virtual ~CHOSizeMechanics() = default;
    CHOSizeMechanics(const CHOSizeMechanics&) = delete;
    CHOSizeMechanics& operator=(const CHOSizeMechanics&) = delete;

    virtual bool IsActive() const = 0;
    virtual void OnHoStarted() = 0;
    virtual void OnItemFound() = 0;
    virtual void OnHoStopped() = 0;
    virtual void OnHoFinished() = 0;

protected:
    std::shared_ptr<CHOInventory> LockInventory() const { return m_Inventory.lock(); }

private:
    std::weak_ptr<CHOInventory> m_Inventory;
};

class CHOFullscreenMechanics final : public CHOSizeMechanics
{
public:
    using CHOSizeMechanics::CHOSizeMechanics;
    // The scene runs and lies in the inventory's hierarchy.
    bool IsActive() const override;
    void OnHoStarted() override;
    // The last item on its way makes the HUD inert.
    void OnItemFound() override;
    void OnHoStopped() override;
    void OnHoFinished() override;
    // The first back switcher under the inventory, found once.
    std::shared_ptr<CBackSwitcher> FindBackSwitcher();

private:
    reference_ptr<CBackSwitcher> m_BackSwitcher;
};

class CHOMiniMechanics final : public CHOSizeMechanics
{
public:
    using CHOSizeMechanics::CHOSizeMechanics;
    // The scene runs inside a zoom content that is shown.
    bool IsActive() const override;
    void OnHoStarted() override {}
    void OnItemFound() override {}
    void OnHoStopped() override {}
    // Closes the zoom content that holds the scene.
    void OnHoFinished() override;
};

class CHOTypeMechanics
{
public:
    explicit CHOTypeMechanics(const std::shared_ptr<CHOInventory>& inventory) : m_Inventory(inventory) {}
    virtual ~CHOTypeMechanics() = default;
    CHOTypeMechanics(const CHOTypeMechanics&) = delete;
    CHOTypeMechanics& operator=(const CHOTypeMechanics&) = delete;

    virtual void OnItemInInventory(const std::shared_ptr<CHOItemBase>& item) = 0;
    virtual void OnHoEnded() = 0;

protected:
    std::shared_ptr<CHOInventory> LockInventory() const { return m_Inventory.lock(); }

private:
    std::weak_ptr<CHOInventory> m_Inventory;
};

class CHOStandardMechanics final : public CHOTypeMechanics
{
public:
    using CHOTypeMechanics::CHOTypeMechanics;
    // Lays the list out again and runs the completion test at once.
    void OnItemInInventory(const std::shared_ptr<CHOItemBase>& item) override;
    void OnHoEnded() override {}
};

class CHOFrogMechanics final : public CHOTypeMechanics
{
public:
    using CHOTypeMechanics::CHOTypeMechanics;
    // Lays the list out with the completion test as the end call of the pieces' animation.
    void OnItemInInventory(const std::shared_ptr<CHOItemBase>& item) override;
    // Every frog element goes back under the parent it had on load.
    void OnHoEnded() override;
};
} // namespace Tovra
