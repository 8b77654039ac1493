// The hint searches by kind: each tries one kind of move over the candidates the driver collected, judging
// it by the object's own answer or by making the move in the dry run and reading the progress flag, which
// it clears before every try.

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/GameObjects/HO/CHOItemBase.h"
#include "core/Source/GameObjects/HUD/CHintLogicObjectHook.h"
#include "core/Source/GameObjects/HUD/CPAHintLogic.h"
#include "core/Source/GameObjects/HUD/HintSearchScopes.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/GameObjects/Inventory/CItemObject.h"
#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/GameObjects/Switchers/CZoomSwitcher.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// Log texts of the hints found.
constexpr const char* kFoundItemOnObject = "Found Hint Item on Object: %s(%s) on %s";
// Takes one string. The click, hook and launch searches share it, so a change to its placeholders
// has to be matched in all three.
constexpr const char* kFoundUseObject = "Found Hint Use Object: %s";
// Takes two strings. Both loops of SearchFor_CollectObject pass the name of the object to pick
// first and the item's name second.
constexpr const char* kFoundPickItem = "Found Hint Pick ItemObject : %s(%s)";

// Sets nothing but the kind. Each search fills the fields its own kind needs and, where there is
// something to point at, m_Focus; the close-zoom hint is added with the kind alone.
std::shared_ptr<SHintData> MakeHintRecord(int32_t kind)
{
    auto hint = std::make_shared<SHintData>();
    hint->m_Kind = kind;
    return hint;
}

bool HintProgressWasMade()
{
    return CActionLogic::WasGameProgressionActionFired();
}

// Whether the HO item lies in the search's scope: the filter ChooseHintItem asks.
bool IsHOItemInScope(const CHOItemBase& item, const void* root)
{
    // The cast back from void adjusts nothing, so the pointer has to go in as a plain
    // CHierarchyObject pointer, which is what root.get() gives in SearchFor_HoInstanceHint.
    return CPAHintLogic::IsInSearchScope(&item, static_cast<const CHierarchyObject*>(root));
}
} // namespace

// Works from the HO instances themselves and not from m_Targets. It settles on one instance, the
// active inventory's before any other, and adds at most one hint: on an item to find, or on the
// instance as a whole.
bool CPAHintLogic::SearchFor_HoInstanceHint(const std::shared_ptr<CHierarchyObject>& root)
{
    std::shared_ptr<CHOInstance> instance;
    if (std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory())
    {
        instance = inventory->GetHoInstance();
        // An instance outside the scope is dropped here without ending the search, so the scan
        // below can still find one that belongs to this root.
        if (instance && !IsInSearchScope(instance.get(), root.get()))
            instance.reset();
    }
    if (!instance)
    {
        for (CHOInstance* candidate : CHOInstance::GetInstances())
        {
            // An instance that is not running yet counts too if it launches on enter. The first
            // match in list order wins.
            if (IsInSearchScope(candidate, root.get()) && (candidate->IsRunning() || candidate->IsLaunchOnEnter()))
            {
                instance = candidate->GetSelfAs<CHOInstance>();
                break;
            }
        }
    }
    if (!instance)
        return false;
    std::shared_ptr<CHOItemBase> item;
    // An item is asked for only while the scene runs in its item form. An instance still to be
    // launched, or one in minigame form, keeps item empty and is hinted as a whole.
    if (instance->IsRunning() && !instance->IsInMinigameForm())
    {
        item = instance->ChooseHintItem(&IsHOItemInScope, root.get());
        // A running scene with nothing left to find holds no hint.
        if (!item)
            return false;
    }
    std::shared_ptr<SHintData> hint = MakeHintRecord(kHintHO);
    hint->m_HoInstance = instance;
    hint->m_HoItem = item;
    // Empty when the hint concerns the whole instance; a reader then has only m_HoInstance to go
    // by.
    hint->m_Focus = item;
    AddHint(hint);
    if (item)
        TV_LOG_INFO(1, "Found hint on Ho Item: %s", item->GetHintName().c_str());
    else
        TV_LOG_INFO(1, "Found hint on Ho Instance: %s", instance->GetPath().c_str());
    return true;
}

// Adds at most one hint per target, naming the first item that works. With items A and B and a
// target that answers only to B, A is held and tried first, then B, and the hint carries B.
// Without stopAtFirst the search goes on to the remaining targets; the result is true if at least
// one hint was added.
bool CPAHintLogic::SearchFor_UseItemOnObjectHint(bool stopAtFirst)
{
    bool recorded = false;
    // Looked up once for the search: every item is held in turn for every target.
    const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    for (const std::shared_ptr<CGameObject>& target : m_Targets)
    {
        std::shared_ptr<CItem> move;
        for (const std::shared_ptr<CItem>& item : m_Items)
        {
            if (!item || !IsTriedItem(*item))
                continue;
            // Has to come before both tests below: neither takes the item as an argument, they go
            // by the selected one.
            if (inventory)
                inventory->SetSelectedItem(item);
            // The object's own yes is enough, and the silent use is then not run at all.
            if (target->IsSelectedItemWanted())
            {
                move = item;
                break;
            }
            CActionLogic::ResetFakeFireState();
            target->UseSelectedItemSilently();
            if (HintProgressWasMade())
            {
                move = item;
                break;
            }
        }
        // Placed after the item loop and ahead of both the continue and the early return, so no
        // way out of this target skips it.
        SetHeldItem(nullptr);
        if (!move)
            continue;
        std::shared_ptr<SHintData> hint = MakeHintRecord(kHintItemOnObject);
        hint->m_Item = move;
        hint->m_Target = target;
        hint->m_Focus = target;
        AddHint(hint);
        recorded = true;
        if (m_LogFound)
            TV_LOG_INFO(1, kFoundItemOnObject, move->GetName().c_str(), move->GetDisplayName().c_str(),
                        target->GetName().c_str());
        if (stopAtFirst)
            return true;
    }
    return recorded;
}

bool CPAHintLogic::SearchFor_UseItemV2OnObjectHint(bool stopAtFirst)
{
    bool recorded = false;
    for (const std::shared_ptr<CGameObject>& target : m_Targets)
    {
        // Zoom switchers take no part in this search, while the item search above tries them like
        // other targets.
        if (target->IsKindOf(CZoomSwitcher::GetStaticTypeInfoPtr()))
            continue;
        std::shared_ptr<CItemV2Instance> move;
        for (const std::shared_ptr<CItemV2Instance>& instance : m_ItemV2Instances)
        {
            if (!instance)
                continue;
            // The object's own answer concerns the first system's held item, which is what the hand holds
            // now.
            if (target->IsSelectedItemWanted())
            {
                move = instance;
                break;
            }
            // The instance is handed over as an argument, so unlike the item search nothing is put
            // in the hand and nothing has to be cleared afterwards.
            CActionLogic::ResetFakeFireState();
            target->UseItemV2(instance);
            if (HintProgressWasMade())
            {
                move = instance;
                break;
            }
        }
        if (!move)
            continue;
        std::shared_ptr<SHintData> hint = MakeHintRecord(kHintItemV2OnObject);
        hint->m_ItemV2 = move;
        hint->m_Target = target;
        hint->m_Focus = target;
        AddHint(hint);
        recorded = true;
        if (m_LogFound)
            TV_LOG_INFO(1, kFoundItemOnObject, move->GetName().c_str(), move->GetDefinitionName().c_str(),
                        target->GetName().c_str());
        if (stopAtFirst)
            return true;
    }
    return recorded;
}

bool CPAHintLogic::SearchFor_UseHint(bool stopAtFirst)
{
    bool recorded = false;
    for (const std::shared_ptr<CGameObject>& target : m_Targets)
    {
        // Asked first because a yes saves the dry click; only a no leads to FakeUse and the
        // progress flag.
        bool move = target->HasDirectUseHint();
        if (!move)
        {
            CActionLogic::ResetFakeFireState();
            target->FakeUse();
            move = HintProgressWasMade();
        }
        if (!move)
            continue;
        std::shared_ptr<SHintData> hint = MakeHintRecord(kHintUse);
        hint->m_Target = target;
        hint->m_Focus = target;
        AddHint(hint);
        recorded = true;
        if (m_LogFound)
            TV_LOG_INFO(1, kFoundUseObject, target->GetName().c_str());
        if (stopAtFirst)
            return true;
    }
    return recorded;
}

// Makes three passes over the hooks: second-system items, then inventory items, then a plain use.
// A hook has a separate level for each pass and is tried only where that level equals the one
// asked for. With levels 2, 2 and 3 and a call for 2, it takes part in the first two passes and is
// skipped in the third. Without stopAtFirst one hook can therefore get several hints, one from
// each pass.
bool CPAHintLogic::SearchFor_CustomHint(int32_t level, bool stopAtFirst)
{
    bool recorded = false;
    // Captures recorded by reference, so adding a hint through it also sets the function's result.
    // The caller sets the kind and the item fields beforehand.
    auto record = [this, &recorded](const std::shared_ptr<SHintData>& hint,
                                    const std::shared_ptr<CHintLogicObjectHook>& hook)
    {
        hint->m_Hook = hook;
        hint->m_Focus = hook;
        AddHint(hint);
        recorded = true;
    };
    for (const std::shared_ptr<CHintLogicObjectHook>& hook : m_Hooks)
    {
        if (hook->GetItemV2Level() != level)
            continue;
        for (const std::shared_ptr<CItemV2Instance>& instance : m_ItemV2Instances)
        {
            if (!instance)
                continue;
            CActionLogic::ResetFakeFireState();
            hook->FakeUseItemV2(instance);
            if (!HintProgressWasMade())
                continue;
            std::shared_ptr<SHintData> hint = MakeHintRecord(kHintItemV2OnHook);
            hint->m_ItemV2 = instance;
            record(hint, hook);
            if (m_LogFound)
                TV_LOG_INFO(1, kFoundItemOnObject, instance->GetName().c_str(),
                            instance->GetDefinitionName().c_str(), hook->GetHintName().c_str());
            if (stopAtFirst)
                return true;
            // Leaves the instance loop only: the first instance that makes progress stands for
            // this hook, and the next hook is tried.
            break;
        }
    }
    for (const std::shared_ptr<CHintLogicObjectHook>& hook : m_Hooks)
    {
        if (hook->GetItemLevel() != level)
            continue;
        std::shared_ptr<CItem> move;
        for (const std::shared_ptr<CItem>& item : m_Items)
        {
            if (!item || !IsTriedItem(*item))
                continue;
            SetHeldItem(item);
            CActionLogic::ResetFakeFireState();
            // The item is both held and passed in, and the returned answer decides; the progress
            // flag is not read in this pass.
            if (hook->CanUseItem(item))
            {
                move = item;
                break;
            }
        }
        SetHeldItem(nullptr);
        if (!move)
            continue;
        std::shared_ptr<SHintData> hint = MakeHintRecord(kHintItemOnHook);
        hint->m_Item = move;
        record(hint, hook);
        if (m_LogFound)
            TV_LOG_INFO(1, kFoundItemOnObject, move->GetName().c_str(), move->GetDisplayName().c_str(),
                        hook->GetHintName().c_str());
        if (stopAtFirst)
            return true;
    }
    for (const std::shared_ptr<CHintLogicObjectHook>& hook : m_Hooks)
    {
        if (hook->GetUseLevel() != level)
            continue;
        CActionLogic::ResetFakeFireState();
        // Judged by the hook's return value, not by the progress flag.
        if (!hook->FakeUse())
            continue;
        record(MakeHintRecord(kHintHook), hook);
        if (m_LogFound)
            TV_LOG_INFO(1, kFoundUseObject, hook->GetHintName().c_str());
        if (stopAtFirst)
            return true;
    }
    return recorded;
}

// Needs no dry run: a target that is a minigame says itself whether it has a hint, and other
// targets drop out at the cast.
bool CPAHintLogic::SearchFor_MinigameHint(bool stopAtFirst)
{
    bool recorded = false;
    for (const std::shared_ptr<CGameObject>& target : m_Targets)
    {
        std::shared_ptr<CBaseMinigame> minigame = DynamicCast<CBaseMinigame>(target);
        if (!minigame || !minigame->IsMinigameHintAvailable())
            continue;
        std::shared_ptr<SHintData> hint = MakeHintRecord(kHintMinigame);
        hint->m_Minigame = minigame;
        hint->m_Focus = minigame;
        AddHint(hint);
        recorded = true;
        if (m_LogFound)
            TV_LOG_INFO(1, "Found Hint On Minigame: %s", minigame->GetName().c_str());
        if (stopAtFirst)
            return true;
    }
    return recorded;
}

// Asks each object whether it can be taken, without a dry run. Ordinary targets come before the
// second system's pickups, so with stopAtFirst a collectable target hides every pickup.
bool CPAHintLogic::SearchFor_CollectObject(bool stopAtFirst)
{
    bool recorded = false;
    for (const std::shared_ptr<CGameObject>& target : m_Targets)
    {
        if (!target->CanBeCollected())
            continue;
        std::shared_ptr<SHintData> hint = MakeHintRecord(kHintCollect);
        hint->m_Object = target;
        hint->m_Focus = target;
        AddHint(hint);
        recorded = true;
        if (m_LogFound)
        {
            if (const auto* itemObject = dynamic_cast<const CItemObject*>(target.get()))
                TV_LOG_INFO(1, kFoundPickItem, target->GetName().c_str(), itemObject->GetItemName().c_str());
            else
                TV_LOG_INFO(1, "Found Hint on Collectable GameObject: %s", target->GetName().c_str());
        }
        if (stopAtFirst)
            return true;
    }
    for (const std::shared_ptr<CItemV2Pickup>& pickup : m_Pickups)
    {
        // Either answer is enough; only a pickup that says no to both is passed over.
        if (!pickup->CanCollectItem() && !pickup->CanPickItem())
            continue;
        std::shared_ptr<CItemV2Instance> instance = pickup->GetItemInstance();
        std::shared_ptr<SHintData> hint = MakeHintRecord(kHintPickUpItemV2);
        // May be empty. The hint is still added, since m_Focus holds the pickup itself, and the
        // log line below allows for it.
        hint->m_ItemV2 = instance;
        hint->m_Focus = pickup;
        AddHint(hint);
        recorded = true;
        if (m_LogFound)
            TV_LOG_INFO(1, kFoundPickItem, pickup->GetName().c_str(),
                        instance ? instance->GetDefinitionName().c_str() : "");
        if (stopAtFirst)
            return true;
    }
    return recorded;
}

// Adds at most one hint, for the first target whose dry click starts a minigame. It has no
// stopAtFirst because the path search needs only one such move per root.
bool CPAHintLogic::SearchFor_LaunchHint(const std::shared_ptr<CHierarchyObject>& root)
{
    if (!root)
        return false;
    // Lives until the function returns, so it covers the dry clicks as well as the collecting.
    CAssumeShownScope shown(root);
    // In the order met: the pass draws nothing from the hint's random sequence, so a seeded search's later
    // shuffles stay what they were.
    const bool shuffle = m_Shuffle;
    m_Shuffle = false;
    // The loop below tries what m_Targets holds, and the path search may just have run
    // SearchInLocation on a close-up, so this root's candidates are collected first.
    CollectCandidates(root);
    // Put back before the loop, which can return early.
    m_Shuffle = shuffle;
    for (const std::shared_ptr<CGameObject>& target : m_Targets)
    {
        CActionLogic::ResetFakeFireState();
        target->FakeUse();
        // A click that also makes progress was the click search's to find; this one only starts a puzzle.
        if (!CActionLogic::WasMinigameLaunchFired())
            continue;
        // Done on the found path as well as after the loop, so a launch fired by the last click is
        // not left for a later reader of the flags.
        CActionLogic::ResetFakeFireState();
        std::shared_ptr<SHintData> hint = MakeHintRecord(kHintUse);
        hint->m_Target = target;
        hint->m_Focus = target;
        AddHint(hint);
        if (m_LogFound)
            TV_LOG_INFO(1, kFoundUseObject, target->GetName().c_str());
        return true;
    }
    CActionLogic::ResetFakeFireState();
    return false;
}

// Tries no candidates: an open zoom is reason enough, unless m_NoCloseZoom is set. The content is
// fetched only for the log, so a missing one does not hold back the hint.
bool CPAHintLogic::SearchHintOnCloseZoom()
{
    if (m_NoCloseZoom || !CZoomScene::IsZoomOpen())
        return false;
    AddHint(MakeHintRecord(kHintCloseZoom));
    std::shared_ptr<CZoomContent> open = CZoomScene::GetOpenZoomContent();
    if (m_LogFound)
        TV_LOG_INFO(1, "Found Hint On Close zoom: %s", open ? open->GetName().c_str() : "");
    return true;
}
} // namespace Tovra
