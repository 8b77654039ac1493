#pragma once
// The presentation companion of an HO inventory: it turns the inventory's decisions into what the player
// sees (a found item's flight to its label, the item-name list, the sonar image hint) and decides nothing
// about the game. An ordinary list gets CHOStdEffects, a Super Frog list CHOFrogEffects. Until the found-item
// effects and the label layout exist, these decline every effect and lay no labels, so a find is booked at
// once.

#include <memory>
#include <string>
#include <vector>

namespace Tovra
{
class CHOInventory;
class CHOItemBase;
struct SHOLabelAppearance;

class CHOEffects
{
public:
    explicit CHOEffects(const std::shared_ptr<CHOInventory>& inventory) : m_Inventory(inventory) {}
    virtual ~CHOEffects() = default;
    CHOEffects(const CHOEffects&) = delete;
    CHOEffects& operator=(const CHOEffects&) = delete;

    // Lays the labels of the list out; foundItem is the item that has just arrived (or none), functionName
    // the inventory's function the end of its label animation calls (null or empty: none).
    virtual void ActualizeInventoryElementsPositions(const std::vector<std::weak_ptr<CHOItemBase>>& items,
                                                     const std::shared_ptr<CHOItemBase>& foundItem,
                                                     const SHOLabelAppearance& appearance,
                                                     const char* functionName) = 0;
    // Starts the visuals of a find; false when they do not run, and the inventory ends the find itself.
    virtual bool StartItemFoundEffects(const std::shared_ptr<CHOItemBase>& item,
                                       const std::shared_ptr<CHOItemBase>& receiver, const std::string& functionName,
                                       bool particlesOnHitmap);
    virtual void OnHoGameFinished(const std::vector<std::weak_ptr<CHOItemBase>>& /*items*/) {}
    // The sonar hint's countdown.
    void UpdateImageHint(float frameTime);
    // Drives every running found-item effect and label scenario to its end at once.
    void FinishAllEffects();

protected:
    std::shared_ptr<CHOInventory> LockInventory() const { return m_Inventory.lock(); }

    // Weak: the inventory owns its effects, and a strong pointer back would keep both alive for ever when
    // the inventory goes without its Destroy.
    std::weak_ptr<CHOInventory> m_Inventory;
    float m_ImageHintTimer = 0.0f;
};

class CHOStdEffects : public CHOEffects
{
public:
    using CHOEffects::CHOEffects;
    void ActualizeInventoryElementsPositions(const std::vector<std::weak_ptr<CHOItemBase>>& items,
                                             const std::shared_ptr<CHOItemBase>& foundItem,
                                             const SHOLabelAppearance& appearance, const char* functionName) override;
};

class CHOFrogEffects : public CHOEffects
{
public:
    using CHOEffects::CHOEffects;
    void ActualizeInventoryElementsPositions(const std::vector<std::weak_ptr<CHOItemBase>>& items,
                                             const std::shared_ptr<CHOItemBase>& foundItem,
                                             const SHOLabelAppearance& appearance, const char* functionName) override;
};
} // namespace Tovra
