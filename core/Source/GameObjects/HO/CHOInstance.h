#pragma once
// One hidden-object scene of a location: the items the player must find there and how many of them count,
// the HO inventory of its kind that runs it, its place among the location's scenes ("Order Number") and an
// optional replacement minigame loaded under "Minigame target node". The scene keeps its progress in saved
// fields; the inventory books found items back into it and, once every required item is found, calls
// FinishHoGame. Every live scene stands in one registry whose per-frame pass (run by the HUD) starts the
// first unfinished scene of each location's chain when its "Conditions" hold.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/CLogicObject.h"

namespace Tovra
{
class CBaseMinigame;
class CHierarchy;
class CHOInventory;
class CHOItemBase;
class CHoMinigameBase;
class CProject_CustomMap;

// The hidden-object items of the tree the scenes look for their items in, in the hierarchy's order, for a
// caller that asks several scenes of one tree (a search asks each of its scenes): the tree is walked once,
// and again only for a scene of another tree. It holds which items there are, not who owns them, so a claim
// made between two scenes' questions counts; it is meant for one pass that makes and removes no items.
struct SHOTreeItems
{
    std::shared_ptr<CHierarchyObject> m_Root;
    std::vector<std::shared_ptr<CHOItemBase>> m_Items;
    bool m_Walked = false;
};

class CHOInstance : public CLogicObject
{
    TV_RTTI_CLASS(CHOInstance, CLogicObject)

public:
    // "RealHoItemsToFound" before the item assignment has set it.
    static constexpr int32_t kNotAssigned = std::numeric_limits<int32_t>::max();

    CHOInstance();
    ~CHOInstance() override;

    // ---- The registry and the sequences of the locations' scenes
    // Every live scene, in creation order.
    static const std::vector<CHOInstance*>& GetInstances();
    // Once a frame: rebuilds the chains when a scene came, went or moved, then lets each chain start its
    // current scene.
    static void UpdateSequences();
    static void BuildSequences();
    static void UpdateSequence(CHOInstance& instance);
    // Resets every registered scene of that hierarchy; true when there was one.
    static bool ResetInstancesInHierarchy(const CHierarchy* hierarchy);
    CHOInstance* GetSequenceHead() const { return m_SequenceHead; }
    CHOInstance* GetSequenceNext() const { return m_SequenceNext; }

    // ---- Life of the scene
    // Starts (or resumes) the scene through its inventory; waits with "LaunchOnEnter" when that cannot run
    // it yet.
    void StartHoGame();
    // The replacement minigame's custom map has loaded.
    void OnMinigameLoaded();
    // The scene is won (called by the inventory after its own reports).
    void FinishHoGame();
    // The scene stops unfinished: the location is left, its zoom hidden or another scene starts.
    void StopHoGame();
    // One found item's effects have ended: it counts as found.
    void BookFoundItem();
    bool IsRunning() const { return m_Running; }
    // Found items (with those still on their way when asked) reach "RealHoItemsToFound".
    virtual bool IsFinished(bool countPending) const;
    bool IsRunningOrPending() const { return m_Running || m_LaunchOnEnter; }
    // "Extras Instance" matches whether the current game content is the extras one.
    bool IsForCurrentContent() const;
    bool CanStart() const;
    std::shared_ptr<CHOInventory> GetInventory() const;
    void FireFinishedEvents();
    void PerformActionsOnLeave();
    // Back to the state before the first start, at once or, while the scene runs or owes its finish events,
    // at the next leave.
    void ResetInstance();
    bool IsResetPending() const { return m_ResetPending; }
    // The inventory counts a found item whose booking is outstanding.
    void AddPendingItem() { ++m_PendingItems; }
    int32_t GetPendingItems() const { return m_PendingItems; }

    // ---- Counts
    int32_t GetProgressCount() const { return m_RealHoItemsToFound - m_PendingItems - m_FoundItems; }
    int32_t GetRealHoItemsToFound() const { return m_RealHoItemsToFound; }
    int32_t GetFoundItems() const { return m_FoundItems; }
    // The two progress counters as a saved game restores them.
    void SetCounts(int32_t found, int32_t toFind);
    int32_t GetOrderNumber() const { return m_OrderNumber; }
    void SetOrderNumber(int32_t order) { m_OrderNumber = order; }
    int32_t GetRequiredItemsCount() const { return m_RequiredItemsCount; }
    void SetRequiredItemsCount(int32_t count) { m_RequiredItemsCount = count; }
    bool IsBuiltInLocation() const { return m_BuiltInLocation; }
    bool IsMiniHOInstance() const { return m_MiniHOInstance; }
    bool IsFrogInstance() const { return m_FrogInstance; }
    bool IsSuperFrog() const { return m_SuperFrog; }
    bool IsRandomOrder() const { return m_HORandomOrder; }
    bool IsExtrasInstance() const { return m_ExtrasInstance; }
    bool IsFirstTimeStarted() const { return m_FirstTimeStarted; }
    bool IsLaunchOnEnter() const { return m_LaunchOnEnter; }
    bool IsCallOnFinishedEvents() const { return m_CallOnFinishedEvents; }
    bool AreItemsAssigned() const { return m_ItemsAssigned; }
    void SetItemsAssigned(bool assigned) { m_ItemsAssigned = assigned; }
    bool ShowsItemEffectsOnCollect() const { return m_ShowHoItemEffectsOnCollect; }
    bool UsesPrioritySorting() const { return m_UsePrioritySorting; }
    const std::string& GetFindingSound() const { return m_HOFindingSound; }
    const std::string& GetSwitcherHintText() const { return m_HintTextOnSwitcher; }

    // ---- Items
    // The items the scene owns and accepts, in the hierarchy's order; its unowned items are claimed first.
    void GetHoItems(std::vector<std::shared_ptr<CHOItemBase>>& items);
    void GetHoItems(SHOTreeItems& tree, std::vector<std::shared_ptr<CHOItemBase>>& items);
    bool AcceptsItem(const std::shared_ptr<CHOItemBase>& item) const;
    // Adopts the unowned items among its children and "Required items", unless some item names it already.
    void ClaimItems();
    void ClaimItems(SHOTreeItems& tree);
    void CopyItemsToList(std::vector<std::weak_ptr<CHOItemBase>>& list) const;
    void SetItemsToCollect(const std::vector<std::weak_ptr<CHOItemBase>>& items);
    const std::vector<reference_ptr<CHOItemBase>>& GetItemsToCollect() const { return m_ItemsToCollect; }
    const std::vector<reference_ptr<CHOItemBase>>& GetRequiredItems() const { return m_RequiredItems; }
    // Picks one unfound item at random (a replacement minigame that collects the scene's items).
    std::shared_ptr<CHOItemBase> PickRandomItem();
    std::shared_ptr<CHierarchyObject> GetHoSceneRoot() const { return m_HoSceneRoot.lock(); }
    std::shared_ptr<CWidget> GetSuperFrogFinalImage() const;

    // ---- Hints, cheats, tutorials
    std::shared_ptr<CHOItemBase> FindHintItem(bool activeOnly, const std::shared_ptr<CHierarchyObject>& area,
                                              bool preferOnScreen);
    void AddItemLabelsToInputFilter();
    virtual void CheatCompleteScene();
    virtual void CompleteScene();
    void CheatFindRandomItem();
    // The hint search's questions: whether the scene is played as its replacement or HO minigame now, that
    // minigame's object, and one item still to be found that the filter lets through, at random.
    bool IsInMinigameForm() const { return IsReplacementMinigamePlaying() || IsHoMinigameActive(); }
    std::shared_ptr<CHoMinigameBase> GetHoMinigameObject() const { return GetHoMinigameBase(); }
    using ItemFilter = bool (*)(const CHOItemBase& item, const void* context);
    std::shared_ptr<CHOItemBase> ChooseHintItem(ItemFilter filter, const void* context);

    // ---- Cursor and play time
    void SetHoCursor(bool on);
    void StartPlayTime();
    void StopPlayTime();
    // "PlayTime" with the running stretch (game-time units).
    int32_t GetPlayTime() const;

    // ---- Replacement minigame
    virtual bool IsBlockedByMinigame() const { return m_BlockedByMinigame; }
    virtual void SetBlockedByMinigame() { m_BlockedByMinigame = true; }
    virtual void ClearBlockedByMinigame() { m_BlockedByMinigame = false; }
    virtual bool HasReplacementMinigame() const;
    virtual bool IsReplacementMinigameVisible() const;
    virtual void ShowReplacementMinigame(bool show);
    virtual bool IsHoMinigameActive() const;
    virtual bool IsHoMinigameVisible() const;
    virtual bool HasHoMinigame() const;
    virtual std::shared_ptr<CHoMinigameBase> GetHoMinigameBase() const;
    virtual bool StartHoMinigame();
    virtual bool PauseHoMinigame();
    virtual bool ResumeHoMinigame();
    // The first minigame below "Minigame target node" while the scene has its replacement minigame.
    std::shared_ptr<CBaseMinigame> GetHoMinigame() const;
    bool IsReplacementMinigamePlaying() const;
    bool IsMinigameLoaded() const { return m_MinigameLoaded; }
    // Whether the loaded replacement minigame has been shown: from then on, shown or hidden, its buttons
    // follow it.
    bool GetReplacementShownFlag() const { return m_ReplacementShown; }

    // ---- Overrides
    void Update(float frameTime) override;
    void GetTextFontName(const std::string& textName, int32_t contentKind, std::vector<std::string>& fonts,
                         const std::string& extra) override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;
    std::shared_ptr<CClassField> FindLegacyField(const std::string& name, const std::string& groupPath,
                                                 bool& wholeValue) override;
    void EnterLocation() override;
    void LeaveLocation() override;
    void Destroy() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnParentMoved(CHierarchyObject* moved, int32_t depth) override;
    void OnZoomShowed() override;
    void OnZoomHidden() override;

private:
    // The hierarchy's root, where the scene's items are looked for.
    std::shared_ptr<CHierarchyObject> GetItemsRoot() const;
    // The tree's items, walked for this scene's root unless the tree holds that root's already.
    const std::vector<std::shared_ptr<CHOItemBase>>& ItemsOfTree(SHOTreeItems& tree) const;
    // Hands the replacement minigame's loaded content to the hierarchy, each child once.
    void UnloadMinigame();
    int32_t GetGameTime() const;

    reference_ptr<CHierarchyObject> m_HoSceneRoot;
    int32_t m_RequiredItemsCount = 100;
    int32_t m_OrderNumber = 1;
    reference_ptr<CProject_CustomMap> m_MinigameHierarchy;
    reference_ptr<CWidget> m_MinigameTargetNode;
    reference_ptr<CHoMinigameBase> m_HoMinigame;
    bool m_MiniHOInstance = false;
    bool m_SuperFrog = false;
    bool m_HORandomOrder = false;
    bool m_FrogInstance = false;
    std::vector<reference_ptr<CHOItemBase>> m_RequiredItems;
    std::string m_HintTextOnSwitcher;
    bool m_ExtrasInstance = false;
    bool m_BuiltInLocation = false;
    std::string m_HoGameCursor;
    bool m_ShowHoItemEffectsOnCollect = true;
    reference_ptr<CWidget> m_SuperFrogFinalImage;
    std::string m_HOFindingSound;
    bool m_LaunchOnEnter = false;
    int32_t m_FoundItems = 0;
    int32_t m_RealHoItemsToFound = kNotAssigned;
    bool m_CallOnFinishedEvents = false;
    bool m_FirstTimeStarted = true;
    bool m_ItemsAssigned = false;
    std::vector<reference_ptr<CHOItemBase>> m_ItemsToCollect;
    bool m_IgnoreOnFinishEvents = false;
    int32_t m_PlayTime = 0;
    bool m_UsePrioritySorting = false;

    bool m_Running = false;
    bool m_BlockedByMinigame = false;
    int32_t m_PendingItems = 0;
    CHOInstance* m_SequenceHead = nullptr;
    CHOInstance* m_SequenceNext = nullptr;
    bool m_ResetPending = false;
    bool m_MinigameLoadRequested = false;
    bool m_MinigameLoaded = false;
    bool m_ReplacementMinigameUsed = false;
    bool m_ReplacementShown = false;
    int64_t m_PlayTimeStart = -1;
    int64_t m_SceneTime = 0;
    int64_t m_SceneTimeStamp = 0;
};
} // namespace Tovra
