#pragma once
// The hidden-object scene as the conditions see it: the instance with its found and wanted counts, the
// inventory that runs an instance, and the items of its list. The search itself, its lists and effects
// come with the hidden-object subsystem.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CHierarchy;

class CHOInstance : public CHierarchyObject
{
    TV_RTTI_CLASS(CHOInstance, CHierarchyObject)

public:
    // Resets every registered scene of that hierarchy; true when there was one.
    static bool ResetInstancesOfHierarchy(const CHierarchy* hierarchy);
    // A scene in play only notes the reset for later; otherwise its counts start again.
    void Reset();
    bool IsResetPending() const { return m_ResetPending; }
    void SetRunning(bool running) { m_Running = running; }
    int32_t GetFoundItems() const { return m_FoundItems; }
    void OnCreate(bool loading) override;
    void Destroy() override;

    // Whether "FoundItems" (plus the items still pending when asked) reached "RealHoItemsToFound".
    bool IsComplete(bool withPending) const
    {
        return m_FoundItems + (withPending ? m_PendingItems : 0) >= m_RealHoItemsToFound;
    }
    void SetCounts(int32_t found, int32_t toFind)
    {
        m_FoundItems = found;
        m_RealHoItemsToFound = toFind;
    }
    // The items the scene asks for, and those still to find and not yet on their way: equal until the
    // player has done something in the scene.
    int32_t GetItemCount() const { return m_RealHoItemsToFound; }
    int32_t GetProgressCount() const { return m_RealHoItemsToFound - m_PendingItems - m_FoundItems; }
    // Milliseconds of play in the scene; the scene's own clock comes with the hidden-object subsystem.
    int64_t GetPlayTime() const { return m_PlayTime; }
    void SetPlayTime(int64_t milliseconds) { m_PlayTime = milliseconds; }

private:
    int32_t m_FoundItems = 0;
    int32_t m_RealHoItemsToFound = 0;
    int32_t m_PendingItems = 0;
    int64_t m_PlayTime = 0;
    bool m_Running = false;
    bool m_ResetPending = false;
};

class CHOInventory : public CWidget
{
    TV_RTTI_CLASS(CHOInventory, CWidget)

public:
    // The first registered inventory that is active; empty when no hidden-object scene runs.
    static std::shared_ptr<CHOInventory> GetActiveInventory();
    std::shared_ptr<CHOInstance> GetHoInstance() const { return m_Instance.lock(); }
    bool IsActive() const { return m_Active; }
    // Runs the instance (empty: none) and is active while it does.
    void Run(const std::shared_ptr<CHOInstance>& instance, bool active)
    {
        m_Instance = instance;
        m_Active = active;
    }

    void OnCreate(bool loading) override;
    void Destroy() override;
    // A zoom content was shown or hidden, or is about to close; the lists and effects that react come with
    // the hidden-object subsystem.
    virtual void OnZoomShownOrHidden() {}
    virtual void OnZoomClosing() {}

private:
    std::weak_ptr<CHOInstance> m_Instance;
    bool m_Active = false;
};

// A hidden-object scene played as a minigame board in its place: the scene it stands for and the board's
// play time. The boards' play comes with the hidden-object subsystem.
class CHoMinigameBase : public CWidget
{
    TV_RTTI_CLASS(CHoMinigameBase, CWidget)

public:
    std::shared_ptr<CHOInstance> GetHOInstance() const { return m_Instance.lock(); }
    void SetHOInstance(const std::shared_ptr<CHOInstance>& instance) { m_Instance = instance; }
    int64_t GetPlayTime() const { return m_PlayTime; }
    void SetPlayTime(int64_t milliseconds) { m_PlayTime = milliseconds; }

private:
    std::weak_ptr<CHOInstance> m_Instance;
    int64_t m_PlayTime = 0;
};

class CHOItemBase : public CWidget
{
    TV_RTTI_CLASS(CHOItemBase, CWidget)

public:
    bool IsItemFound() const { return m_ItemFound; }
    void SetItemFound(bool found) { m_ItemFound = found; }
    // The instance whose list the item was assigned to; empty when unassigned.
    std::shared_ptr<CHOInstance> GetAssignedInstance() const { return m_AssignedInstance.lock(); }
    void SetAssignedInstance(const std::shared_ptr<CHOInstance>& instance) { m_AssignedInstance = instance; }
    // Whether the item can be found now; a found item keeps its state.
    bool IsItemActive() const { return m_ItemActive; }
    virtual void Activate()
    {
        if (!m_ItemFound)
            m_ItemActive = true;
    }
    virtual void Deactivate()
    {
        if (!m_ItemFound)
            m_ItemActive = false;
    }

private:
    bool m_ItemFound = false;
    bool m_ItemActive = false;
    std::weak_ptr<CHOInstance> m_AssignedInstance;
};
} // namespace Tovra
