/*
 * Runs item-finding scenes from their start through pauses and finds to the finish and a possible
 * reset. The scenes of a hierarchy form a chain by order number, and a per-frame pass starts the
 * first unfinished one once its conditions hold. A scene that cannot start yet raises
 * m_LaunchOnEnter and is started when its location is entered or its zoom is shown; leaving stops
 * it and raises the flag again. The inventory is started and paused along with the scene, while
 * the counts kept here decide when it is finished. Items belong to a scene through an owner set by
 * claiming.
 */
#include "core/Source/GameObjects/HO/CHOInstance.h"

#include <algorithm>
#include <map>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/GameObjects/HO/CFrogItem.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/GameObjects/HO/CHOItemBase.h"
#include "core/Source/GameObjects/HO/CHoMinigameBase.h"
#include "core/Source/GameObjects/HO/HORandom.h"
#include "core/Source/GameObjects/HUD/CComment.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Zoom/CZoomContent.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IEventReporter.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/CProject_CustomMap.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Profiler/Profiler.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CHOInstance, 0)

namespace
{
// Several of these names are used twice, once to register a member and once to find, check or fire
// it, so both uses have to change together.
constexpr const char* kInstanceSceneRootField = "HO Scene Root";
constexpr const char* kInstanceRequiredItemsField = "Required items";
constexpr const char* kInstanceHintTextField = "Hint text on switcher";
constexpr const char* kInstanceLaunchOnEnterGroup = "Launch on enter location";
constexpr const char* kInstanceConditionsList = "Conditions";
constexpr const char* kInstanceHintFontPrefix = "BlackBar";
// The custom map's event that its content has moved, and the function it is connected to.
constexpr const char* kInstanceCustomMapLoaded = "OnLoad";
// Names both the function connected to the map's event and the trigger fired once the loaded
// content is set up. RegisterMembers spells the trigger out as a literal, which has to match.
constexpr const char* kInstanceMinigameLoaded = "OnMinigameLoaded";
// The cursor kind of a running scene.
constexpr int32_t kInstanceCursorKind = 1;
// The input filter group of the tutorial pop-up that lets the player touch the list.
constexpr int32_t kInstanceTutorialFilterGroup = 10;

// The registry: plain pointers, since every scene leaves it in Destroy and in its destructor.
struct SHOInstanceRegistry
{
    std::vector<CHOInstance*> m_Instances;
    // Set when a scene joins, leaves or is moved. While it is set, the m_SequenceHead and
    // m_SequenceNext pointers may name a wrong scene or one already gone, so they must not be
    // followed before BuildSequences has run.
    bool m_Dirty = false;
    // Reused by each frame's pass, so that the pass allocates nothing once it has run.
    std::vector<std::weak_ptr<CRttiClass>> m_Snapshot;
};

SHOInstanceRegistry& InstanceRegistry()
{
    // Built on first use, so it exists whichever scene joins first.
    static SHOInstanceRegistry registry;
    return registry;
}

void JoinInstanceRegistry(CHOInstance* instance)
{
    SHOInstanceRegistry& registry = InstanceRegistry();
    // Joining twice leaves one entry; a double entry would survive a single leave as a dangling
    // pointer.
    if (std::find(registry.m_Instances.begin(), registry.m_Instances.end(), instance) == registry.m_Instances.end())
        registry.m_Instances.push_back(instance);
    registry.m_Dirty = true;
}

void LeaveInstanceRegistry(CHOInstance* instance)
{
    SHOInstanceRegistry& registry = InstanceRegistry();
    auto found = std::find(registry.m_Instances.begin(), registry.m_Instances.end(), instance);
    // Destroy and the destructor both come here; the second call finds nothing and does not force
    // another rebuild.
    if (found == registry.m_Instances.end())
        return;
    registry.m_Instances.erase(found);
    registry.m_Dirty = true;
}

std::shared_ptr<CProject> InstanceProjectOf(const CHierarchyObject& object)
{
    return std::dynamic_pointer_cast<CProject>(object.GetProject());
}

// The list has no member variable bound to it; it is a custom field whose entries are picked from
// the action classes.
void AddInstanceEventList(const std::shared_ptr<CClassTypeInfo>& type, const char* name)
{
    type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) | FieldDropDownFactory(&ActionClassDropDown);
}
} // namespace

CHOInstance::CHOInstance() = default;

CHOInstance::~CHOInstance()
{
    // Covers an object that goes away without Destroy, whose plain pointer would otherwise stay in
    // the registry.
    LeaveInstanceRegistry(this);
}

// The read-only fields carry state that the scene changes as it runs, next to the settings that
// content fills in. m_Running and m_PendingItems get no field here.
bool CHOInstance::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", kInstanceSceneRootField, &CHOInstance::m_HoSceneRoot));
    type->AddField(CreateField("", "HO Required Items count", &CHOInstance::m_RequiredItemsCount)) |
        FieldDescription("Required HO items count in HO instance");
    type->AddField(CreateField("", "Order Number", &CHOInstance::m_OrderNumber)) |
        FieldDescription("The sequence of HO instances will be sorted by this property and activated in ascending "
                         "order.");
    type->AddField(CreateField("", "Minigame hierarchy", &CHOInstance::m_MinigameHierarchy));
    type->AddField(CreateField("", "Minigame target node", &CHOInstance::m_MinigameTargetNode));
    type->AddField(SetFieldFlags(CreateField("", "Ho Minigame", &CHOInstance::m_HoMinigame), kFieldReadOnly));
    type->AddField(CreateField("", "Mini HO Instance", &CHOInstance::m_MiniHOInstance));
    type->AddField(CreateField("", "Super Frog", &CHOInstance::m_SuperFrog));
    type->AddField(CreateField("", "HO Random Order", &CHOInstance::m_HORandomOrder));
    type->AddField(CreateField("", "FROG Instance", &CHOInstance::m_FrogInstance));
    type->AddField(CreateField("", kInstanceRequiredItemsField, &CHOInstance::m_RequiredItems));
    type->AddField(CreateField("", kInstanceHintTextField, &CHOInstance::m_HintTextOnSwitcher)) | FieldFlags(kFieldLocalized);
    type->AddField(CreateField("", "Extras Instance", &CHOInstance::m_ExtrasInstance));
    type->AddField(CreateField("", "Built in location", &CHOInstance::m_BuiltInLocation));
    type->AddField(CreateField("", "Ho game cursor", &CHOInstance::m_HoGameCursor));
    type->AddField(CreateField("", "Show Ho Item effects on collect", &CHOInstance::m_ShowHoItemEffectsOnCollect));
    type->AddField(CreateField("", "Super Frog Final Image", &CHOInstance::m_SuperFrogFinalImage));
    type->AddField(CreateField("", "HO Finding Sound", &CHOInstance::m_HOFindingSound)) | FieldFlags(kFieldFileName) |
        FieldDescription("Overwrites standard mechanics sound of gathering HO items");
    type->AddField(
        SetFieldFlags(CreateField(kInstanceLaunchOnEnterGroup, "LaunchOnEnter", &CHOInstance::m_LaunchOnEnter), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "FoundItems", &CHOInstance::m_FoundItems), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "RealHoItemsToFound", &CHOInstance::m_RealHoItemsToFound), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "CallOnFinishedEvents", &CHOInstance::m_CallOnFinishedEvents), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "First Time Started", &CHOInstance::m_FirstTimeStarted), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "ItemsAssigned", &CHOInstance::m_ItemsAssigned), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "ItemsToCollect", &CHOInstance::m_ItemsToCollect), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "Ignore OnFinish events", &CHOInstance::m_IgnoreOnFinishEvents), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "PlayTime", &CHOInstance::m_PlayTime), kFieldReadOnly));
    for (const char* list : {"OnStarted", "OnHOStart", "OnHOResume", "OnHOStop", "OnFinished"})
        AddInstanceEventList(type, list);
    // UpdateSequence checks this list by the same name before it starts a scene.
    type->AddField(SetFieldFlags(CreateField("", kInstanceConditionsList), kFieldCustom)) |
        FieldDropDownFactory(&ConditionClassDropDown);
    type->AddField(CreateField("", "Use priority sorting", &CHOInstance::m_UsePrioritySorting)) |
        FieldDescription("When selected labels in inventory will be sorted by HOItem priority, not theirs width.");
    type->AddFunction(CreateFunction("StartHoGame", &CHOInstance::StartHoGame));
    type->AddFunction(CreateFunction(kInstanceMinigameLoaded, &CHOInstance::OnMinigameLoaded));
    // The methods below fire these by the same text, so a trigger renamed here has to be renamed
    // there as well.
    for (const char* trigger : {"OnMinigameLoaded", "On HO Instance Started", "On HO Instance Finished",
                                "On HO Instance Paused", "OnWin"})
        type->AddTrigger(CreateTrigger<>(trigger));
    return true;
}

// ---- Registry and sequences ----------------------------------------------------------------------------

const std::vector<CHOInstance*>& CHOInstance::GetInstances()
{
    // A reference to the live list: creating or destroying a scene inside a loop over it can
    // invalidate that loop.
    return InstanceRegistry().m_Instances;
}

// Rebuilds the chains when the set of scenes has changed, then offers the scenes one by one to
// UpdateSequence, which acts for chain heads alone.
void CHOInstance::UpdateSequences()
{
    SHOInstanceRegistry& registry = InstanceRegistry();
    if (registry.m_Dirty)
    {
        BuildSequences();
        registry.m_Dirty = false;
    }
    // Through weak pointers: a start runs content, which may create or destroy scenes. The snapshot is the
    // registry's own buffer, so a nested pass (content that runs the sequences again) takes its own copy.
    std::vector<std::weak_ptr<CRttiClass>> snapshot;
    // Taking the buffer leaves the registry's own one empty, so a nested pass fills another and
    // cannot disturb this loop.
    snapshot.swap(registry.m_Snapshot);
    snapshot.clear();
    for (CHOInstance* instance : registry.m_Instances)
        snapshot.push_back(instance->GetSelf());
    for (const std::weak_ptr<CRttiClass>& entry : snapshot)
    {
        if (std::shared_ptr<CHOInstance> instance = DynamicCast<CHOInstance>(entry.lock()))
        {
            // A scene that came or went during this pass leaves the chains to the next frame's rebuild.
            if (registry.m_Dirty)
                break;
            UpdateSequence(*instance);
        }
    }
    snapshot.clear();
    // Clearing drops the weak pointers but keeps the memory, which goes back for the next pass. A
    // nested pass may have put a buffer back already, and that one gives way only to a bigger one.
    if (registry.m_Snapshot.capacity() < snapshot.capacity())
        registry.m_Snapshot.swap(snapshot);
}

// Links the scenes of each hierarchy in ascending order number: numbers 3, 1 and 2 become the
// chain 1, 2, 3, with the first as the head of all three.
void CHOInstance::BuildSequences()
{
    std::map<CHierarchy*, std::vector<CHOInstance*>> groups;
    for (CHOInstance* instance : InstanceRegistry().m_Instances)
    {
        if (instance->GetHierarchyPtr() == nullptr || !instance->IsForCurrentContent())
        {
            // A scene left out of the chains loses its old links, since they could point to a
            // scene that has been destroyed. Its null head also keeps UpdateSequence from acting
            // on it.
            instance->m_SequenceHead = nullptr;
            instance->m_SequenceNext = nullptr;
            continue;
        }
        groups[instance->GetHierarchyPtr()].push_back(instance);
    }
    for (auto& [hierarchy, members] : groups)
    {
        // Stable, so scenes with equal numbers keep the order in which they stand in the registry.
        std::stable_sort(members.begin(), members.end(), [](const CHOInstance* a, const CHOInstance* b)
                         { return a->m_OrderNumber < b->m_OrderNumber; });
        for (size_t i = 0; i < members.size(); ++i)
        {
            members[i]->m_SequenceHead = members.front();
            members[i]->m_SequenceNext = i + 1 < members.size() ? members[i + 1] : nullptr;
        }
    }
}

// Only the head walks its chain, so a chain is handled once in a pass. The first scene not skipped
// decides the outcome: it is running, waiting, started now or held by its conditions, and in none
// of these cases is a later one looked at.
void CHOInstance::UpdateSequence(CHOInstance& instance)
{
    if (instance.m_SequenceHead != &instance)
        return;
    for (CHOInstance* current = &instance; current != nullptr; current = current->m_SequenceNext)
    {
        // Pending finds are not counted, so a scene whose last find is not yet booked still holds
        // back the next one.
        if (current->GetHierarchyPtr() == nullptr || current->IsFinished(false) ||
            current->m_ExtrasInstance != instance.m_ExtrasInstance)
            continue;
        if (current->m_Running || current->m_LaunchOnEnter)
            return;
        // A start that fails raises m_LaunchOnEnter, and the test above then ends the walk on
        // later frames instead of trying again each time.
        if (current->CheckConditions(kInstanceConditionsList, true))
            current->StartHoGame();
        return;
    }
}

// Returns true when the hierarchy holds at least one scene, even if ResetInstance has only noted
// the reset for later.
bool CHOInstance::ResetInstancesInHierarchy(const CHierarchy* hierarchy)
{
    if (hierarchy == nullptr)
        return false;
    // A copy: a reset runs content, which may create or destroy scenes.
    std::vector<std::weak_ptr<CRttiClass>> instances;
    for (CHOInstance* instance : InstanceRegistry().m_Instances)
    {
        if (instance->GetHierarchyPtr() == hierarchy)
            instances.push_back(instance->GetSelf());
    }
    for (const std::weak_ptr<CRttiClass>& entry : instances)
    {
        if (std::shared_ptr<CHOInstance> instance = DynamicCast<CHOInstance>(entry.lock()))
            instance->ResetInstance();
    }
    return !instances.empty();
}

// ---- Life of the scene ---------------------------------------------------------------------------------

int32_t CHOInstance::GetGameTime() const
{
    std::shared_ptr<CProject> project = InstanceProjectOf(*this);
    // The fraction is cut off, and a scene without a project reads 0.
    return project ? static_cast<int32_t>(project->GetContentPlayTime()) : 0;
}

// With 4 booked, 1 pending and 5 to find, the scene is finished when pending finds count and
// unfinished when they do not. The sum is taken in 64 bits, so it cannot overflow. A scene with 0
// to find and nothing found counts as finished.
bool CHOInstance::IsFinished(bool countPending) const
{
    const int64_t found = static_cast<int64_t>(m_FoundItems) + (countPending ? m_PendingItems : 0);
    return found >= m_RealHoItemsToFound;
}

// Leaves m_PendingItems as it is, so finds still pending are booked on top of the new count.
void CHOInstance::SetCounts(int32_t found, int32_t toFind)
{
    m_FoundItems = found;
    m_RealHoItemsToFound = toFind;
}

bool CHOInstance::IsForCurrentContent() const
{
    std::shared_ptr<CProject> project = InstanceProjectOf(*this);
    // Without a project the content counts as not being extras, so ordinary scenes still match.
    const bool extrasContent = project && project->GetCurrentContentType() == 2;
    return m_ExtrasInstance == extrasContent;
}

std::shared_ptr<CHOInventory> CHOInstance::GetInventory() const
{
    // Looked up anew on each call and possibly null, so callers have to test the result.
    return CHOInventory::FindInventory(m_MiniHOInstance, m_FrogInstance, GetHierarchyPtr());
}

// A false here is not final: StartHoGame turns it into a wait for the next enter or zoom.
bool CHOInstance::CanStart() const
{
    std::shared_ptr<CHOInventory> inventory = GetInventory();
    if (!inventory)
        return false;
    if (m_MiniHOInstance)
    {
        std::shared_ptr<CZoomContent> own = DynamicCast<CZoomContent>(GetEnclosingZoomContent());
        // A mini scene needs its own zoom content to be the open one and already shown; outside
        // any zoom content it cannot start.
        return own && own == CZoomScene::GetOpenZoomContent() && own->IsShown();
    }
    if (inventory->GetHierarchyPtr() != GetHierarchyPtr())
        return false;
    // A project keeps the hierarchies of places the player is not in loaded (those left, and those loaded
    // ahead): a full-screen scene there waits for the enter instead of running, and hiding the bar, elsewhere.
    std::shared_ptr<CProject> project = InstanceProjectOf(*this);
    std::shared_ptr<IHierarchy> active = project ? project->GetActiveHierarchy() : nullptr;
    // Without a project or an active hierarchy there is nothing to compare with, and the start is
    // allowed. The cast brings both sides to the same pointer type, so that one object compares
    // equal to itself.
    return !active || active.get() == static_cast<IHierarchy*>(GetHierarchyPtr());
}

void CHOInstance::StartHoGame()
{
    // Pending finds count here: with the last find on its way, the scene must not be started again
    // in between.
    if (m_Running || IsFinished(true))
        return;
    if (!CanStart())
    {
        TV_LOG_INFO(1, "Ho Instance ready to start: %s", GetPath().c_str());
        m_LaunchOnEnter = true;
        return;
    }
    TV_LOG_INFO(1, "Starting Ho Instance: %s", GetPath().c_str());
    std::shared_ptr<CHOInstance> self = GetSelfAs<CHOInstance>();
    std::shared_ptr<CHOInventory> inventory = GetInventory();
    // The inventory goes first because it can refuse. No trigger, action or time stamp of this
    // scene has been touched so far, so a refusal leaves nothing to undo and just sets up the wait
    // for the next enter.
    if (!inventory || !inventory->StartHoGame(self))
    {
        TV_LOG_ERROR(1, "Failed to start Ho instance: %s", GetPath().c_str());
        m_LaunchOnEnter = true;
        return;
    }
    // m_SceneTime grows in StopHoGame and FinishHoGame, so 0 stands for a scene with no playing
    // time yet. A scene resumed with time on it is not reported as started again.
    if (m_SceneTime == 0)
    {
        if (std::shared_ptr<IEventReporter> reporter = SceneServices().m_EventReporter)
            reporter->ReportStartHO(GetPath().c_str());
    }
    // Start of the current stretch of play; StopHoGame or FinishHoGame adds the time since then to
    // m_SceneTime.
    m_SceneTimeStamp = GetGameTime();
    if (m_FirstTimeStarted)
    {
        FireTrigger("On HO Instance Started");
        FireActions("OnHOStart");
        m_FirstTimeStarted = false;
        std::shared_ptr<CProject_CustomMap> map = m_MinigameHierarchy.lock();
        // The load is requested once, and not at all when the target node already holds a child
        // that is not hidden in the editor.
        if (map && !m_MinigameLoadRequested && !HasReplacementMinigame())
        {
            // Connected before the request, so that a load which ends at once is heard as well.
            map->ConnectUniqueTriggerTo(kInstanceCustomMapLoaded, this, kInstanceMinigameLoaded);
            std::shared_ptr<CWidget> target = m_MinigameTargetNode.lock();
            map->RequestLoad(target, target ? std::static_pointer_cast<IHierarchy>(target->GetHierarchy()) : nullptr);
            m_MinigameLoadRequested = true;
        }
    }
    else
    {
        FireActions("OnHOResume");
        FireActions("OnStarted");
    }
    // Raised after the triggers and actions, which therefore still run with the flag down.
    m_Running = true;
    SetHoCursor(true);
}

void CHOInstance::OnMinigameLoaded()
{
    // Update takes this flag down and calls FinishGame on the CBaseMinigame under the target node,
    // if there is one, so that call is made from the frame update and not from inside the load
    // event.
    m_MinigameLoaded = true;
    if (std::shared_ptr<CProject_CustomMap> map = m_MinigameHierarchy.lock())
        map->DisconnectTriggerFrom(kInstanceCustomMapLoaded, this, kInstanceMinigameLoaded);
    // Content that arrives when the scene is finished or no longer running has no use and is
    // destroyed.
    if (IsFinished(false) || !m_Running)
        UnloadMinigame();
    if (HasReplacementMinigame())
    {
        // The game waits in pause until ShowReplacementMinigame brings it up.
        if (std::shared_ptr<CBaseMinigame> minigame = GetHoMinigame())
            minigame->SetPaused(true);
        // A board already attached is kept. Otherwise the first one found under the target node is
        // tried, and no further one if that cannot be prepared.
        if (!m_HoMinigame.lock())
        {
            std::shared_ptr<CWidget> target = m_MinigameTargetNode.lock();
            std::shared_ptr<CHierarchyObjectCollection> boards =
                target ? target->CollectDescendantsOfType(CHoMinigameBase::GetStaticTypeInfoPtr()) : nullptr;
            std::shared_ptr<CHoMinigameBase> board =
                boards && boards->GetCount() > 0 ? DynamicCast<CHoMinigameBase>(boards->GetAt(0)) : nullptr;
            // One that could not be prepared stays out: unattached, it would read its template's (or its
            // own) visibility as a game shown over the scene, which the back key, the finds' reports and the
            // scene's completion would all act on; and where it was loaded it would stand over the scene
            // and take its clicks.
            if (board && board->PrepareHoMinigame(GetSelfAs<CHOInstance>()))
                m_HoMinigame = reference_ptr<CHoMinigameBase>(board);
            else if (board)
                board->SetVisible(false);
        }
    }
    FireTrigger(kInstanceMinigameLoaded);
}

// Destroys whatever hangs directly under the target node, not the game alone, so anything else
// placed there goes with it.
void CHOInstance::UnloadMinigame()
{
    std::shared_ptr<CWidget> target = m_MinigameTargetNode.lock();
    std::shared_ptr<CHierarchy> hierarchy = target ? target->GetHierarchy() : nullptr;
    if (!hierarchy)
        return;
    // From a snapshot: while the hierarchy updates, a destroyed child may stay listed until the update ends,
    // and each child is to be handed over once.
    std::vector<std::shared_ptr<CHierarchyObject>> children;
    for (uint32_t i = 0; i < target->GetChildCount(); ++i)
        children.push_back(target->GetChild(i));
    for (const std::shared_ptr<CHierarchyObject>& child : children)
    {
        // A child that has lost this parent since the snapshot was taken is no longer this scene's
        // to destroy.
        if (child && child->GetParentPtr() == target.get())
            hierarchy->DestroyObject(child);
    }
}

void CHOInstance::Update(float frameTime)
{
    CLogicObject::Update(frameTime);
    if (!m_MinigameLoaded)
        return;
    // Lowered before FinishGame is called, so one load leads to one call even if that call should
    // lead back here.
    m_MinigameLoaded = false;
    if (std::shared_ptr<CBaseMinigame> minigame = GetHoMinigame())
        minigame->FinishGame();
}

void CHOInstance::EnterLocation()
{
    CLogicObject::EnterLocation();
    TV_PROFILE_SCOPE("HOInstance::EnterLocation");
    // Mini scenes wait for their zoom instead, in OnZoomShowed.
    if (m_MiniHOInstance || !m_LaunchOnEnter)
        return;
    TV_LOG_INFO(1, "%s", "Start Ho Instance on Enter Location");
    StartHoGame();
    // Lowered after the start, so it also wipes a flag that a failed start has just raised. The
    // scene is then left to UpdateSequences, which tries it again when its turn in the chain and
    // its conditions allow.
    m_LaunchOnEnter = false;
}

void CHOInstance::OnZoomShowed()
{
    // The counterpart of EnterLocation for mini scenes. StartHoGame still checks that the open
    // zoom content is the scene's own.
    if (!m_MiniHOInstance || !m_LaunchOnEnter)
        return;
    TV_LOG_INFO(1, "%s", "Start Ho Instance on Zoom Show");
    StartHoGame();
    m_LaunchOnEnter = false;
}

void CHOInstance::LeaveLocation()
{
    CLogicObject::LeaveLocation();
    PerformActionsOnLeave();
}

void CHOInstance::OnZoomHidden()
{
    PerformActionsOnLeave();
}

// Shared by leaving a location and closing a zoom. The minigame and the board are told first,
// while a scene in play still counts as running. Then a running scene is stopped, or a finished
// one fires the events it has held back.
void CHOInstance::PerformActionsOnLeave()
{
    if (HasReplacementMinigame())
    {
        std::shared_ptr<CBaseMinigame> minigame = GetHoMinigame();
        if (minigame && !minigame->IsSuspended())
            minigame->OnReplacementLeave();
        if (std::shared_ptr<CHoMinigameBase> board = GetHoMinigameBase())
            board->OnHoSceneLeave();
    }
    if (m_Running)
    {
        TV_LOG_INFO(1, "%s", "Stopping HoInstance on Leave Location");
        StopHoGame();
        // Lets the next enter resume the scene, and keeps later scenes of the chain from starting
        // in its place.
        m_LaunchOnEnter = true;
    }
    else if (m_CallOnFinishedEvents)
    {
        FireFinishedEvents();
    }
    // Comes last because ResetInstance puts itself off while the scene runs or has finish events
    // outstanding.
    if (m_ResetPending)
        ResetInstance();
}

void CHOInstance::StopHoGame()
{
    // Without this guard a second stop would add the time since the first one, when the scene was
    // not being played.
    if (!m_Running)
        return;
    const int64_t now = GetGameTime();
    // A stretch from 100 to 160 adds 60, and the stamp moves to 160 so that it is not added again.
    m_SceneTime += now - m_SceneTimeStamp;
    m_SceneTimeStamp = now;
    if (std::shared_ptr<CHOInventory> inventory = GetInventory())
        inventory->PauseHoGame();
    FireTrigger("On HO Instance Paused");
    FireActions("OnHOStop");
    // The inventory, the trigger and the actions above still meet a running scene; the flag falls
    // after them.
    m_Running = false;
    SetHoCursor(false);
}

// The HUD is activated in either case; m_IgnoreOnFinishEvents holds back the trigger and the
// actions.
void CHOInstance::FireFinishedEvents()
{
    if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
        hud->Activate();
    if (m_IgnoreOnFinishEvents)
        return;
    FireTrigger("On HO Instance Finished");
    FireActions("OnFinished");
    m_CallOnFinishedEvents = false;
}

// Closes the last stretch of play, reports it and settles when the finish events come: at once for
// a scene built into its location, otherwise when the player leaves, through
// PerformActionsOnLeave.
void CHOInstance::FinishHoGame()
{
    const int64_t now = GetGameTime();
    m_SceneTime += now - m_SceneTimeStamp;
    m_SceneTimeStamp = now;
    if (std::shared_ptr<IEventReporter> reporter = SceneServices().m_EventReporter)
    {
        // Both kinds of minigame are asked for their times here, before UnloadMinigame below
        // destroys them.
        if (m_ReplacementMinigameUsed)
        {
            if (std::shared_ptr<CBaseMinigame> minigame = GetHoMinigame())
                reporter->ReportHOMinigameUsed(GetPath().c_str(), minigame->GetPlayTime());
            if (std::shared_ptr<CHoMinigameBase> board = GetHoMinigameBase())
                reporter->ReportHOMinigameUsed(GetPath().c_str(), board->GetActiveTime());
        }
        reporter->ReportFinishHO(GetPath().c_str(), static_cast<int32_t>(m_SceneTime));
    }
    // Set before OnWin is fired, so a reset asked for by that trigger is put off while the events
    // are outstanding.
    m_CallOnFinishedEvents = !m_BuiltInLocation;
    m_Running = false;
    FireTrigger("OnWin");
    if (HasReplacementMinigame())
        UnloadMinigame();
    if (std::shared_ptr<CHOInventory> inventory = GetInventory())
        inventory->ResetPunishment();
    if (m_BuiltInLocation)
        FireFinishedEvents();
    SetHoCursor(false);
}

// Moves one find from pending to booked, which leaves the sum that IsFinished(true) compares
// unchanged. The last find also closes a replacement minigame that is still open; finishing the
// scene itself is not done here.
void CHOInstance::BookFoundItem()
{
    --m_PendingItems;
    ++m_FoundItems;
    if (m_FoundItems < m_RealHoItemsToFound)
        return;
    if (HasReplacementMinigame())
    {
        std::shared_ptr<CBaseMinigame> minigame = GetHoMinigame();
        if (minigame && !minigame->IsSuspended())
            minigame->OnReplacementClosed();
    }
    // The board is cancelled only when it is paused; in any other state it is left as it is.
    std::shared_ptr<CHoMinigameBase> board = GetHoMinigameBase();
    if (board && board->IsMinigamePaused())
        board->CancelMinigame();
}

void CHOInstance::ResetInstance()
{
    // A scene in play, or with finish events outstanding, is not reset under the player. The wish
    // is kept, and PerformActionsOnLeave tries it again.
    if (m_Running || m_CallOnFinishedEvents)
    {
        m_ResetPending = true;
        return;
    }
    m_FirstTimeStarted = true;
    m_ResetPending = false;
    // m_RealHoItemsToFound keeps its value, so with the count back at 0 a scene that has items to
    // find is unfinished again and its chain can stop at it.
    m_FoundItems = 0;
    m_PendingItems = 0;
    m_LaunchOnEnter = false;
    m_Running = false;
    m_CallOnFinishedEvents = false;
    std::vector<std::shared_ptr<CHOItemBase>> items;
    GetHoItems(items);
    for (auto item = items.rbegin(); item != items.rend(); ++item)
        (*item)->ResetState();
    // Gives the scene its items back if the resets have left it with none. Where one is still
    // owned, the claim ends without changing anything.
    ClaimItems();
}

// ---- Items ---------------------------------------------------------------------------------------------

std::shared_ptr<CHierarchyObject> CHOInstance::GetItemsRoot() const
{
    // This is the root of the whole hierarchy, so items outside the scene's own subtree are found
    // as well; ownership then sorts out whose they are.
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    return hierarchy ? std::static_pointer_cast<CHierarchyObject>(hierarchy->GetRoot()) : nullptr;
}

namespace
{
// A parent comes before its children, and siblings keep their order. The walk goes on below an
// item, so items nested in items are gathered too.
void CollectTreeItems(const CHierarchyObject& object, std::vector<std::shared_ptr<CHOItemBase>>& items)
{
    if (object.IsKindOf(CHOItemBase::GetStaticTypeInfoPtr()))
    {
        if (std::shared_ptr<CHOItemBase> item = object.GetSelfAs<CHOItemBase>())
            items.push_back(std::move(item));
    }
    for (CHierarchyObject* child : object.GetChildren())
        CollectTreeItems(*child, items);
}
} // namespace

const std::vector<std::shared_ptr<CHOItemBase>>& CHOInstance::ItemsOfTree(SHOTreeItems& tree) const
{
    std::shared_ptr<CHierarchyObject> root = GetItemsRoot();
    // One walk serves as long as the same tree object is passed and the root stays the same.
    // m_Walked tells a tree not yet walked from one walked with a null root. The returned
    // reference lasts no longer than the tree object.
    if (!tree.m_Walked || tree.m_Root != root)
    {
        tree.m_Items.clear();
        if (root)
            CollectTreeItems(*root, tree.m_Items);
        tree.m_Root = std::move(root);
        tree.m_Walked = true;
    }
    return tree.m_Items;
}

void CHOInstance::ClaimItems()
{
    SHOTreeItems tree;
    ClaimItems(tree);
}

// A single item already owned by this scene, in the tree or among the required ones, ends the
// claim. Otherwise the scene takes its direct children and then the required items, and it never
// takes an item that already has an owner.
void CHOInstance::ClaimItems(SHOTreeItems& tree)
{
    if (!IsForCurrentContent())
        return;
    for (const std::shared_ptr<CHOItemBase>& item : ItemsOfTree(tree))
    {
        if (item->IsOwnedBy(this))
            return;
    }
    // Required items are tested on their own, because a reference may lead outside the tree just
    // walked.
    for (const reference_ptr<CHOItemBase>& entry : m_RequiredItems)
    {
        std::shared_ptr<CHOItemBase> item = entry.lock();
        if (item && item->IsOwnedBy(this))
            return;
    }
    std::shared_ptr<CHOInstance> self = GetSelfAs<CHOInstance>();
    for (CHierarchyObject* child : GetChildren())
    {
        if (!child->IsKindOf(CHOItemBase::GetStaticTypeInfoPtr()))
            continue;
        // The kind was tested above, which makes the plain cast valid.
        auto* item = static_cast<CHOItemBase*>(child);
        if (!item->GetInstanceOwner())
            item->SetInstanceOwner(self);
    }
    for (const reference_ptr<CHOItemBase>& entry : m_RequiredItems)
    {
        std::shared_ptr<CHOItemBase> item = entry.lock();
        if (item && !item->GetInstanceOwner())
            item->SetInstanceOwner(self);
    }
}

void CHOInstance::GetHoItems(std::vector<std::shared_ptr<CHOItemBase>>& items)
{
    SHOTreeItems tree;
    GetHoItems(tree, items);
}

// The claim and the gathering read one walk of the tree: the claim changes owners, never which items there
// are.
void CHOInstance::GetHoItems(SHOTreeItems& tree, std::vector<std::shared_ptr<CHOItemBase>>& items)
{
    // The claim comes first, since the ownership test below would otherwise find nothing for a
    // scene that has not claimed its items yet.
    ClaimItems(tree);
    for (const std::shared_ptr<CHOItemBase>& item : ItemsOfTree(tree))
    {
        if (item->IsOwnedBy(this) && AcceptsItem(item))
            items.push_back(item);
    }
}

// Frog scenes, Super Frog or not, take the pieces whose element carries this scene's order number:
// order number 2 takes instance number 2. Other scenes refuse frog pieces and want the item's mini
// flag to match their own.
bool CHOInstance::AcceptsItem(const std::shared_ptr<CHOItemBase>& item) const
{
    if (!item)
        return false;
    if (m_SuperFrog || m_FrogInstance)
    {
        std::shared_ptr<CFrogItem> piece = DynamicCast<CFrogItem>(item);
        std::shared_ptr<CFrogElement> element = piece ? piece->GetFrogElement() : nullptr;
        return element && element->GetInstanceNumber() == m_OrderNumber;
    }
    return item->IsMiniItem() == m_MiniHOInstance && !item->IsFrogItem();
}

void CHOInstance::CopyItemsToList(std::vector<std::weak_ptr<CHOItemBase>>& list) const
{
    list.clear();
    // Entries stay in step with m_ItemsToCollect. One whose item is gone becomes an empty pointer,
    // so readers have to lock and test.
    for (const reference_ptr<CHOItemBase>& entry : m_ItemsToCollect)
        list.push_back(entry.lock());
}

void CHOInstance::SetItemsToCollect(const std::vector<std::weak_ptr<CHOItemBase>>& items)
{
    m_ItemsToCollect.clear();
    // An entry that has expired is kept as an empty reference, so positions do not shift here
    // either.
    for (const std::weak_ptr<CHOItemBase>& entry : items)
        m_ItemsToCollect.emplace_back(entry.lock());
}

std::shared_ptr<CHOItemBase> CHOInstance::PickRandomItem()
{
    std::vector<std::shared_ptr<CHOItemBase>> items;
    GetHoItems(items);
    // Goes from the end, so that erasing an entry does not shift those still to be tested.
    for (size_t i = items.size(); i-- > 0;)
    {
        if (items[i]->IsFound())
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Null means that nothing is left to find, or that the scene has no items.
    if (items.empty())
        return nullptr;
    std::shared_ptr<CHOItemBase> item = items[HORandomIndex(items.size())];
    item->PickItem();
    return item;
}

std::shared_ptr<CWidget> CHOInstance::GetSuperFrogFinalImage() const
{
    return m_SuperFrogFinalImage.lock();
}

// ---- Hints, cheats, tutorials --------------------------------------------------------------------------

std::shared_ptr<CHOItemBase> CHOInstance::ChooseHintItem(ItemFilter filter, const void* context)
{
    std::vector<std::shared_ptr<CHOItemBase>> items;
    GetHoItems(items);
    std::vector<std::shared_ptr<CHOItemBase>> candidates;
    for (const std::shared_ptr<CHOItemBase>& item : items)
    {
        // A null filter lets any unfound item through. The context is handed to the filter without
        // being read here.
        if (item && !item->IsFound() && (filter == nullptr || filter(*item, context)))
            candidates.push_back(item);
    }
    if (candidates.empty())
        return nullptr;
    // The engine's generator, as the hint search draws its other choices.
    const float pick = static_cast<float>(NiloRand() % 10000) / 10000.0f;
    // Scales the draw to an index: 5000 gives 0.5, and with three candidates 1.5 becomes index 1.
    // The minimum keeps rounding from reaching one past the end.
    return candidates[std::min(candidates.size() - 1,
                               static_cast<size_t>(static_cast<float>(candidates.size()) * pick))];
}

// Without an area the search covers all items of the scene, and null is returned when none is left
// after the tests.
std::shared_ptr<CHOItemBase> CHOInstance::FindHintItem(bool activeOnly, const std::shared_ptr<CHierarchyObject>& area,
                                                       bool preferOnScreen)
{
    std::vector<std::shared_ptr<CHOItemBase>> items;
    GetHoItems(items);
    std::shared_ptr<CHierarchyObject> root = GetItemsRoot();
    std::vector<std::shared_ptr<CHOItemBase>> candidates;
    for (const std::shared_ptr<CHOItemBase>& item : items)
    {
        if (item->IsFound() || (activeOnly && !item->IsActive()))
            continue;
        if (area)
        {
            std::shared_ptr<CHierarchyObject> zoom = item->GetEnclosingZoomContent();
            // An item inside a zoom matches that zoom content; an item in no zoom matches when the
            // area is the root of the hierarchy.
            if (zoom != area && !(!zoom && area == root))
                continue;
        }
        candidates.push_back(item);
    }
    if (candidates.empty())
        return nullptr;
    // Drawn before the search for a visible item, as the answer for when none is on screen.
    std::shared_ptr<CHOItemBase> pick = candidates[HORandomIndex(candidates.size())];
    if (preferOnScreen)
    {
        if (std::shared_ptr<CBaseScene2D> scene = std::static_pointer_cast<CBaseScene2D>(GetScene()))
        {
            // Shuffled so that the first visible candidate is a random one and not the first in
            // tree order.
            HORandomShuffle(candidates);
            for (const std::shared_ptr<CHOItemBase>& candidate : candidates)
            {
                if (scene->IsScreenPointVisible(candidate->GetPositionAbsolute()))
                    return candidate;
            }
        }
    }
    return pick;
}

void CHOInstance::AddItemLabelsToInputFilter()
{
    std::shared_ptr<IHierarchyInput> input = GetHierarchyInput();
    std::shared_ptr<IWidgetsInputManager> manager = input ? input->GetWidgetsInputManager() : nullptr;
    IActiveWidgetsFilter* filter = manager ? manager->GetActiveWidgetsFilter() : nullptr;
    // With no active filter there is nothing to add to and the call has no effect, so it has to
    // come once the filter is in place.
    if (filter == nullptr)
        return;
    std::vector<std::shared_ptr<CHOItemBase>> items;
    GetHoItems(items);
    for (const std::shared_ptr<CHOItemBase>& item : items)
    {
        if (std::shared_ptr<CWidget> label = item->GetInventoryLabel())
            filter->AddAllowedObject(*label, kInstanceTutorialFilterGroup);
    }
}

void CHOInstance::CheatCompleteScene()
{
    if (CProfileManager::IsCheatProfileActive())
        CompleteScene();
}

// While the board is shown it is skipped in place of the search, and the items are left alone. If
// that board is not active or is already finished, nothing is done.
void CHOInstance::CompleteScene()
{
    if (HasReplacementMinigame() && HasHoMinigame() && IsHoMinigameVisible())
    {
        std::shared_ptr<CHoMinigameBase> board = GetHoMinigameBase();
        if (board && board->IsMinigameActive() && !board->IsMinigameFinished())
            board->DoSkipMinigame();
        return;
    }
    std::vector<std::shared_ptr<CHOItemBase>> items;
    GetHoItems(items);
    // Two passes, so that the whole list is activated before the first pick and whatever it sets
    // off.
    for (const std::shared_ptr<CHOItemBase>& item : items)
        item->Activate();
    for (const std::shared_ptr<CHOItemBase>& item : items)
        item->PickItem();
}

void CHOInstance::CheatFindRandomItem()
{
    if (!CProfileManager::IsCheatProfileActive())
        return;
    // While the board is shown over the scene, no item is picked.
    if (HasReplacementMinigame() && HasHoMinigame() && IsHoMinigameVisible())
        return;
    std::vector<std::shared_ptr<CHOItemBase>> items;
    GetHoItems(items);
    if (items.empty())
        return;
    HORandomShuffle(items);
    items.front()->Activate();
    items.front()->PickItem();
}

// ---- Cursor and play time ------------------------------------------------------------------------------

void CHOInstance::SetHoCursor(bool on)
{
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kInstanceCursorKind, on ? m_HoGameCursor : std::string());
}

void CHOInstance::StartPlayTime()
{
    // A negative m_PlayTimeStart means that the clock stands; 0 cannot serve for that, being a
    // valid start.
    m_PlayTimeStart = GetGameTime();
}

void CHOInstance::StopPlayTime()
{
    // A stop without a start adds nothing, so calling this twice counts the stretch once.
    if (m_PlayTimeStart < 0)
        return;
    m_PlayTime += static_cast<int32_t>(GetGameTime() - m_PlayTimeStart);
    m_PlayTimeStart = -1;
}

int32_t CHOInstance::GetPlayTime() const
{
    // The stretch still running is included without being stored: 40 in m_PlayTime and a start at
    // 100 read as 70 at time 130.
    if (m_PlayTimeStart < 0)
        return m_PlayTime;
    return m_PlayTime + static_cast<int32_t>(GetGameTime() - m_PlayTimeStart);
}

// ---- Replacement minigame ------------------------------------------------------------------------------

bool CHOInstance::HasReplacementMinigame() const
{
    // Asks for content actually present: the target node needs a child that is not hidden in the
    // editor. The answer can therefore change with a load or an unload and should not be kept
    // across either.
    std::shared_ptr<CWidget> target = m_MinigameTargetNode.lock();
    if (!m_MinigameHierarchy.lock() || !target)
        return false;
    for (CHierarchyObject* child : target->GetChildren())
    {
        if (!child->IsEditorHidden())
            return true;
    }
    return false;
}

std::shared_ptr<CBaseMinigame> CHOInstance::GetHoMinigame() const
{
    if (!HasReplacementMinigame())
        return nullptr;
    std::shared_ptr<CWidget> target = m_MinigameTargetNode.lock();
    // Searched anew on each call, unlike the board, which OnMinigameLoaded keeps in m_HoMinigame.
    std::shared_ptr<CHierarchyObjectCollection> minigames =
        target->CollectDescendantsOfType(CBaseMinigame::GetStaticTypeInfoPtr());
    return minigames && minigames->GetCount() > 0 ? DynamicCast<CBaseMinigame>(minigames->GetAt(0)) : nullptr;
}

// Either kind of game is enough: an active board that is not paused, or a running CBaseMinigame
// that is not suspended. CompleteFrogElement relies on this to end a find without waiting for an
// effect.
bool CHOInstance::IsReplacementMinigameVisible() const
{
    if (!HasReplacementMinigame())
        return false;
    if (std::shared_ptr<CHoMinigameBase> board = GetHoMinigameBase())
    {
        if (board->IsMinigameActive() && !board->IsMinigamePaused())
            return true;
    }
    std::shared_ptr<CBaseMinigame> minigame = GetHoMinigame();
    return minigame && minigame->IsRunning() && !minigame->IsSuspended();
}

void CHOInstance::ShowReplacementMinigame(bool show)
{
    if (!HasReplacementMinigame())
        return;
    std::shared_ptr<CBaseMinigame> minigame = GetHoMinigame();
    if (!minigame)
        return;
    // Set for hiding as well as for showing; FinishHoGame reads it to decide whether minigame
    // times are reported.
    m_ReplacementMinigameUsed = true;
    if (show)
    {
        // A game that is not running is launched and then released from the pause set at loading.
        // A suspended one is only resumed, and one already in play is left alone.
        if (!minigame->IsRunning())
        {
            minigame->LaunchGame();
            minigame->SetPaused(false);
        }
        else if (minigame->IsSuspended())
        {
            minigame->SetPaused(false);
        }
    }
    else
    {
        minigame->SetPaused(true);
    }
    // Done after the change, so that the labels are refreshed against the game's new state.
    if (std::shared_ptr<CHOInventory> inventory = GetInventory())
        inventory->ActualizeLabels();
}

bool CHOInstance::IsHoMinigameActive() const
{
    std::shared_ptr<CHoMinigameBase> board = GetHoMinigameBase();
    return board && board->IsMinigameActive();
}

bool CHOInstance::IsHoMinigameVisible() const
{
    std::shared_ptr<CHoMinigameBase> board = GetHoMinigameBase();
    return board && board->IsMinigameShown();
}

bool CHOInstance::HasHoMinigame() const
{
    return GetHoMinigameBase() != nullptr;
}

// Can be null before OnMinigameLoaded has attached a board or when none could be prepared, so
// callers test it on each use.
std::shared_ptr<CHoMinigameBase> CHOInstance::GetHoMinigameBase() const
{
    return m_HoMinigame.lock();
}

bool CHOInstance::StartHoMinigame()
{
    std::shared_ptr<CHoMinigameBase> board = GetHoMinigameBase();
    if (!board)
        return false;
    // The board is shown before it is started, and in ResumeHoMinigame before it is resumed;
    // PauseHoMinigame goes the other way round and hides it last.
    board->ShowMinigame();
    board->StartMinigame();
    m_ReplacementMinigameUsed = true;
    return true;
}

bool CHOInstance::PauseHoMinigame()
{
    std::shared_ptr<CHoMinigameBase> board = GetHoMinigameBase();
    if (!board)
        return false;
    board->PauseMinigame();
    board->HideMinigame();
    return true;
}

bool CHOInstance::ResumeHoMinigame()
{
    std::shared_ptr<CHoMinigameBase> board = GetHoMinigameBase();
    if (!board)
        return false;
    board->ShowMinigame();
    board->ResumeMinigame();
    return true;
}

// The CBaseMinigame is asked first. If it is not in play or not of the replacement style, an
// active board that plays as a replacement can still answer, and then being shown decides.
bool CHOInstance::IsReplacementMinigamePlaying() const
{
    if (!HasReplacementMinigame())
        return false;
    if (IsReplacementMinigameVisible())
    {
        std::shared_ptr<CBaseMinigame> minigame = GetHoMinigame();
        if (minigame && minigame->IsReplacementStyle())
            return true;
    }
    std::shared_ptr<CHoMinigameBase> board = GetHoMinigameBase();
    if (IsHoMinigameActive() && board && board->IsPlayingAsReplacement())
        return board->IsMinigameShown();
    return false;
}

// ---- Overrides -----------------------------------------------------------------------------------------

void CHOInstance::GetTextFontName(const std::string& textName, int32_t contentKind, std::vector<std::string>& fonts,
                                  const std::string& extra)
{
    // The hint has a font of its own, made of the prefix and the suffix for the content kind;
    // other texts go to the base class.
    if (textName != kInstanceHintTextField)
    {
        CLogicObject::GetTextFontName(textName, contentKind, fonts, extra);
        return;
    }
    fonts.push_back(kInstanceHintFontPrefix + GetContentTypeSuffix(contentKind));
}

void CHOInstance::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    std::string font;
    // The font comes from CComment, and without one the hint text is not collected.
    if (!CComment::GetMinorCommentFont(font))
    {
        TV_LOG_ERROR(1, "[GatherFontTexts] Unable to get font name for HOInstanceHint from CComment in %s!",
                     GetPath().c_str());
        return;
    }
    collector.emplace_back(font, m_HintTextOnSwitcher);
}

std::shared_ptr<CClassField> CHOInstance::FindLegacyField(const std::string& name, const std::string& groupPath,
                                                          bool& wholeValue)
{
    if (groupPath.empty())
    {
        // Leads the names Required item 1 to Required item 5, outside any group, to the one list
        // field. wholeValue is false because such a name stands for a single entry and not for the
        // whole list.
        for (int n = 1; n <= 5; ++n)
        {
            if (name == "Required item " + std::to_string(n))
            {
                wholeValue = false;
                return GetTypeInfo()->FindFieldInGroup("", kInstanceRequiredItemsField);
            }
        }
    }
    return CLogicObject::FindLegacyField(name, groupPath, wholeValue);
}

void CHOInstance::OnCreate(bool loading)
{
    CLogicObject::OnCreate(loading);
    // Loaded and newly created scenes join alike, and the chains are rebuilt on the next
    // UpdateSequences.
    JoinInstanceRegistry(this);
}

void CHOInstance::Destroy()
{
    CLogicObject::Destroy();
    // From here on the registry no longer holds the pointer, even if someone still keeps the
    // object alive.
    LeaveInstanceRegistry(this);
}

void CHOInstance::OnLoad()
{
    CLogicObject::OnLoad();
    // A missing root is logged and does not stop the load.
    if (m_HoSceneRoot.IsEmpty())
        TV_LOG_ERROR(1, "HO Scene Root not set in HO instance: %s", GetPath().c_str());
}

void CHOInstance::OnParentMoved(CHierarchyObject* moved, int32_t depth)
{
    CLogicObject::OnParentMoved(moved, depth);
    // A move may take the scene into another hierarchy and with that into another chain, so the
    // links are built anew on the next pass.
    InstanceRegistry().m_Dirty = true;
}
} // namespace Tovra
