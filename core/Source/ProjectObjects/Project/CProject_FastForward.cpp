// Fast-forward: the game plays itself by carrying out, frame by frame, the action the hint system finds
// next, until the run's stop conditions hold; and the play-through of transitional scenes before a save.

#include <cstdint>
#include <mutex>

#include "core/Source/GameObjects/Achievements/CProject_Achievements.h"
#include "core/Source/GameObjects/GameMap/CGameMap.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HUD/CHintLogicObjectHook.h"
#include "core/Source/GameObjects/HUD/HintRandom.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/GameObjects/Inventory/CItemFlight.h"
#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/ProjectObjects/Project/CProject_FastForward.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Profiler/Profiler.h"

namespace Tovra
{
namespace
{
// More failed searches in a row than this end the run.
constexpr int32_t kMaxFailedSearches = 10;

// Guards the pointer g_Hints itself, not the calls made through it: those run after the lock is
// released.
std::mutex g_HintsLock;
std::shared_ptr<IFastForwardHints> g_Hints;
int32_t g_SeedNumber = 0;

// The flag number itself travels in the pointer argument. It is no address, so whoever receives it
// converts it back and must not dereference it.
void* FastForwardContext(intptr_t flags)
{
    return reinterpret_cast<void*>(flags);
}
} // namespace

void IFastForwardHints::CheatPickNextItem(const std::shared_ptr<CHierarchyObject>& instance)
{
    if (std::shared_ptr<CHOInstance> scene = DynamicCast<CHOInstance>(instance))
        scene->CheatFindRandomItem();
}

void CProject::SetFastForwardHints(const std::shared_ptr<IFastForwardHints>& hints)
{
    std::lock_guard<std::mutex> lock(g_HintsLock);
    g_Hints = hints;
}

// Hands out a copy of the shared pointer, so a caller keeps its implementation alive for the whole
// step even when SetFastForwardHints swaps it meanwhile.
std::shared_ptr<IFastForwardHints> CProject::GetFastForwardHints()
{
    std::lock_guard<std::mutex> lock(g_HintsLock);
    return g_Hints;
}

// The number is kept as well as fed to the hint random, because ResetSeedProfile builds the
// profile name from it.
void CProject::SetSeedNumber(int32_t seed)
{
    g_SeedNumber = seed;
    SetHintRandomSeed(seed);
}

int32_t CProject::GetSeedNumber()
{
    return g_SeedNumber;
}

// Only arms the run; the steps are taken by DoFastForwardStep, once per UpdateProject. The target
// is held weakly and supplies the stop conditions. withResources lets RenderProject go on drawing
// during the run.
bool CProject::FastForward(const std::shared_ptr<CHierarchyObject>& target, bool withResources)
{
    TV_LOG_INFO(1, "FastForward!!");
    m_FastForwardTarget = target;
    m_FastForwardWithResources = withResources;
    m_FastForward = true;
    return true;
}

// The single-step mark is taken off only once a hint has been found and handed on. A step that
// finds none leaves it set, so the next frame tries again until the failure limit ends the run.
void CProject::InvokeNextFastForwardStep()
{
    TV_LOG_INFO(1, "Next fast forward step");
    m_FastForward = true;
    m_FastForwardSingleStep = true;
}

void CProject::StopFastForward()
{
    TV_LOG_INFO(1, "Stop fast forward");
    m_FastForward = false;
    m_FastForwardSingleStep = false;
    if (m_ActiveHierarchy)
        m_ActiveHierarchy->LoadResources();
}

// Starts a step-limited run on a fresh profile: one of the same name is deleted first, so nothing
// from an earlier run carries over. A stepCount of -1 means no limit, yet the run still counts as
// step-limited and so still uses the seeded hint search.
void CProject::ResetSeedProfile(int32_t stepCount)
{
    if (std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance())
    {
        char name[32];
        // Seed 7 gives "seed7". The longest 32-bit seed takes 11 characters, so name and
        // terminator fit in 16 of the 32 bytes.
        std::snprintf(name, sizeof name, "seed%ld", static_cast<long>(g_SeedNumber));
        if (std::shared_ptr<CProfile> old = profiles->FindProfile(name))
            profiles->DeleteProfile(old);
        if (std::shared_ptr<CProfile> fresh = profiles->CreateNewProfile(name))
            profiles->SetActiveProfile(fresh);
    }
    m_FastForwardStepLimit = stepCount;
    m_FastForward = true;
    m_FastForwardWithResources = false;
    m_FastForwardStepLimited = true;
}

// Carries out at most one hint. True tells UpdateProject to fast-forward the active hierarchy
// afterwards; false means nothing was done or the run has ended. The end conditions are tested
// before the search, so a run whose target is already satisfied takes no further action.
bool CProject::DoFastForwardStep()
{
    std::shared_ptr<IFastForwardHints> hints = GetFastForwardHints();
    // Without hints or a loaded game the run is not ended: m_FastForward stays set, no step is
    // counted, and the next frame asks again.
    if (!hints || !IsGameLoaded())
        return false;
    TV_PROFILE_SCOPE("DoFastForwardStep");
    auto stop = [this]()
    {
        m_FastForwardTarget.reset();
        m_FastForward = false;
        if (m_ActiveHierarchy)
            m_ActiveHierarchy->LoadResources();
    };
    // A target that was never given or has since been destroyed locks to null; the run then goes
    // on without stop conditions.
    std::shared_ptr<CHierarchyObject> target = m_FastForwardTarget.lock();
    if (target && target->CheckConditions("Stop Conditions", true))
    {
        stop();
        return false;
    }
    if (!GetFastForwardHints())
    {
        stop();
        return false;
    }
    // Tested before the count rises: with a limit of 3 and a count of 0, three calls go through
    // and the fourth stops the run.
    if (m_FastForwardStepLimited && m_FastForwardStepLimit != -1 &&
        m_FastForwardStepCount >= m_FastForwardStepLimit)
    {
        // Cleared so that a later run started by FastForward is neither limited nor seeded.
        m_FastForwardStepLimited = false;
        stop();
        return false;
    }
    // Steps whose search fails count too, so they use up the step limit.
    ++m_FastForwardStepCount;
    TV_LOG_INFO(1, "FastForward Step #%d", m_FastForwardStepCount);
    std::vector<std::shared_ptr<SHintData>> found;
    const bool hudActive = hints->IsHudActive();
    // The search runs only while the HUD is active, and a search that succeeds with an empty list
    // counts as a failure. That guarantees an element for found.back() below.
    const bool any = hudActive && hints->SearchHints(found, m_FastForwardStepLimited) && !found.empty();
    if (!any)
    {
        if (!hudActive)
            TV_LOG_WARNING(1, "Hud is not active - hint search has benn skipped !");
        TV_LOG_WARNING(1, "FastForward Rewind");
        // Moves the scene on so that whatever blocks a hint may finish. Since a failed step
        // returns true, UpdateProject fast-forwards the hierarchy a second time in the same frame.
        if (m_ActiveHierarchy)
            m_ActiveHierarchy->FastForward(FastForwardContext(kStepFastForward));
        // The counter rises before the comparison, so ten failures in a row are tolerated and the
        // eleventh ends the run.
        if (++m_FastForwardFailures > kMaxFailedSearches)
        {
            TV_LOG_ERROR(1, "HintSystem found no action to take! Stop FastForward!");
            m_FastForward = false;
            if (m_ActiveHierarchy)
                m_ActiveHierarchy->LoadResources();
            return false;
        }
        return true;
    }
    // Only an unbroken row of failures counts; one hint found starts the row anew.
    m_FastForwardFailures = 0;
    // Only the last hint of the list is carried out; the next step searches again, because the
    // action may have changed what is possible.
    ExecuteFastForwardStep(found.back());
    if (m_FastForwardSingleStep)
    {
        m_FastForward = false;
        m_FastForwardSingleStep = false;
        if (m_ActiveHierarchy)
            m_ActiveHierarchy->LoadResources();
    }
    return true;
}

// Maps the hint's kind to one operation and passes the object that kind uses. If that object is
// missing nothing happens, but the caller still treats the step as successful.
void CProject::ExecuteFastForwardStep(const std::shared_ptr<SHintData>& hint)
{
    TV_PROFILE_SCOPE("ExecuteFastForwardStep");
    std::shared_ptr<IFastForwardHints> hints = GetFastForwardHints();
    if (!hint || !hints)
        return;
    switch (hint->m_Kind)
    {
    case kHintCollect:
    case kHintUse:
    case kHintItemOnObject:
    case kHintMinigame:
    case kHintSwitcher:
    case kHintZoomSwitcher:
    case kHintMinigameSwitcher:
        // The focus of these kinds is the object the player clicks; only an item hint holds an item.
        if (hint->m_Focus)
            hints->SimulateClick(hint->m_Focus, hint->m_Item);
        break;
    case kHintHO:
        if (hint->m_HoInstance)
            hints->CheatPickNextItem(hint->m_HoInstance);
        break;
    // The only kind that needs no object from the hint, hence no null check.
    case kHintCloseZoom:
        hints->CloseOpenZoom();
        break;
    case kHintMap:
        if (hint->m_GameMap)
            hints->TravelMapStep(hint->m_GameMap);
        break;
    case kHintItemV2OnObject:
        if (hint->m_Target)
            hints->SimulateItemUse(hint->m_Target, hint->m_ItemV2);
        break;
    // The three hook kinds share ExecuteHook and differ in the item passed: m_Item here, m_ItemV2
    // next, none for the last. The kind goes along so that the hook can tell them apart.
    case kHintItemOnHook:
        if (hint->m_Hook)
            hints->ExecuteHook(hint->m_Hook, hint->m_Kind, hint->m_Item);
        break;
    case kHintItemV2OnHook:
        if (hint->m_Hook)
            hints->ExecuteHook(hint->m_Hook, hint->m_Kind, hint->m_ItemV2);
        break;
    case kHintHook:
        if (hint->m_Hook)
            hints->ExecuteHook(hint->m_Hook, hint->m_Kind, nullptr);
        break;
    case kHintPickUpItemV2:
        if (hint->m_ItemV2)
            hints->Collect(hint->m_ItemV2);
        break;
    // Ends the run, but DoFastForwardStep still returns true, so the hierarchy gets one more
    // fast-forward this frame.
    default:
        TV_LOG_ERROR(1, "HintSystem returned unknown action! Stop FastForward!");
        m_FastForward = false;
        if (m_ActiveHierarchy)
            m_ActiveHierarchy->LoadResources();
        break;
    }
}

// Moves the project on to the node from which a saved game will continue: it settles and leaves
// the current location, then plays through transitional nodes until one has to be played by the
// player. A completed game or a missing active hierarchy leaves everything as it is.
void CProject::FastForwardBeforeSaveGame(int32_t flags)
{
    std::shared_ptr<CProject_GameContent> content = GetCurrentGameContent();
    const bool completed = content && content->IsGameCompleted();
    if (!m_ActiveHierarchy || completed)
        return;
    // A box's item taken into the hand goes back into its box before the save: the save keeps it as held,
    // and a game continued from it holds it nowhere (a letter block taken from its slot was lost for good).
    // An item of the bar stays in the hand, which the load gives it again.
    if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
    {
        std::shared_ptr<CItem> held = inventory->GetSelectedItem();
        if (held && !held->IsCollectable())
            inventory->DropSelectedItem(true, false);
    }
    auto canEnterFromGame = [](const std::shared_ptr<CProject_Hierarchy>& node)
    { return node && node->CanEnterFromGame(); };
    const std::shared_ptr<CProject_Hierarchy>& returnNode = m_BackReturnNodes[0];
    const std::shared_ptr<CProject_Hierarchy>& forwardNode = m_BackReturnNodes[1];
    // Worked out before m_CurrentNode is replaced below; afterwards the test would look at the
    // return node instead.
    const bool returning = canEnterFromGame(m_CurrentNode) && forwardNode;
    // A node entered from the game is first exchanged for the node to return to, which is then
    // entered and settled like any current location.
    if (canEnterFromGame(m_CurrentNode) && returnNode)
    {
        m_CurrentNode = returnNode;
        m_ActiveHierarchy = FindProjectNodeFor(m_CurrentNode.get());
        m_Switchers.clear();
        CollectSwitchers();
        PlayFader(0, m_CurrentNode);
        if (m_ActiveHierarchy)
        {
            m_ActiveHierarchy->EnterLocation();
            m_ActiveHierarchy->FastForward(FastForwardContext(flags | 3));
        }
    }
    // Tested again because the step back may have replaced the hierarchy with a null result.
    if (!m_ActiveHierarchy)
        return;
    TV_PROFILE_SCOPE("Prepare save");
    // The caller's flags are kept and bits added: flags of 8 become 11 here and 13 after leaving.
    // The order matters: settle, finish flights, leave, settle again, and only then unload the
    // resources.
    m_ActiveHierarchy->FastForward(FastForwardContext(flags | 3));
    // Item flights live under the HUD as well as in the location: a save made meanwhile keeps their arrivals.
    CItemFlight::FinishAllFlights();
    {
        TV_PROFILE_SCOPE("LeaveLocation");
        m_ActiveHierarchy->LeaveLocation();
        m_ActiveHierarchy->FastForward(FastForwardContext(flags | 5));
    }
    m_ActiveHierarchy->UnloadResources();
    SSwitchRequest request;
    bool found = true;
    if (returning)
    {
        request.m_Target = forwardNode;
    }
    else
    {
        request.m_Target = m_SwitchRequest.m_Target;
        request.m_Switcher = m_SwitchRequest.m_Switcher;
        request.m_SwitchActionMark = m_SwitchRequest.m_SwitchActionMark;
        // A pending switch is reused only while its switcher is alive and its target lies in the
        // game content; otherwise the active switcher is looked up afresh.
        if (request.m_Switcher.expired() || !request.m_Target ||
            !BelongsToGameContent(request.m_Target.get()))
            found = GetActiveSwitcher(request, true, true);
    }
    std::shared_ptr<CProject_Achievements> achievements = GetAchievementsNode();
    // Each round moves one node on. From a location whose switch leads to a cut scene, the first
    // round enters the cut scene, the second enters the location behind it, and the third stops
    // there if that location leads to another location.
    while (found && request.m_Target)
    {
        const std::string_view kind =
            m_CurrentNode ? m_CurrentNode->GetTypeInfo()->GetName() : std::string_view();
        const std::string_view targetKind = request.m_Target->GetTypeInfo()->GetName();
        // These three kinds are always passed through. A location is left only for a cut scene,
        // and any other kind only when the request carries the switch action mark.
        bool advance =
            kind == "CProject_CutScene" || kind == "CProject_HOGame" || kind == "CProject_MiniGame";
        if (kind == "CProject_Location")
            advance = targetKind == "CProject_CutScene";
        else if (!advance)
            advance = request.m_SwitchActionMark;
        if (!advance)
            break;
        const bool ownZoom = BelongsToGameContent(request.m_Target.get()) &&
                             request.m_Target->GetCustomZoomScene().IsEmpty() &&
                             targetKind != "CProject_CutScene";
        // Zooms go while m_CurrentNode still names the node being left.
        DoRemoveZooms(ownZoom);
        m_CurrentNode = request.m_Target;
        // A node without a file name keeps the previous active hierarchy, which is then entered
        // and left once more below.
        if (!m_CurrentNode->GetFileName().empty())
            m_ActiveHierarchy = FindProjectNodeFor(m_CurrentNode.get());
        m_Switchers.clear();
        if (m_CurrentNode->GetTypeInfo()->GetName() != "CProject_CutScene")
            TV_LOG_INFO(1, "Save: next time game will start from %s", m_CurrentNode->GetFileName().c_str());
        CollectSwitchers();
        PlayFader(0, m_CurrentNode);
        if (m_ActiveHierarchy)
        {
            m_ActiveHierarchy->EnterLocation();
            m_ActiveHierarchy->FastForward(FastForwardContext(flags | 3));
            m_ActiveHierarchy->LeaveLocation();
            m_ActiveHierarchy->FastForward(FastForwardContext(flags | 5));
        }
        // Handled after each node, so that what the node has queued is dealt with before the save.
        if (achievements)
            achievements->ProcessQueue();
        // Emptied first, so that no target, switcher or mark of the last round survives into the
        // new search.
        request = SSwitchRequest{};
        found = GetActiveSwitcher(request, true, true);
    }
    // Also covers the case in which the loop made no round at all.
    if (achievements)
        achievements->ProcessQueue();
}
} // namespace Tovra
