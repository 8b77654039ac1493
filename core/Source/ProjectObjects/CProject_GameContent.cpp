/*
 * Holds the maps, zooms, HUD and play time of one game content. CacheMaps turns the project nodes
 * into map entries; once an entry has its hierarchy, BuildLinks loads its zooms or finds those
 * already in it, and either way fills one table of zoom groups keyed by file name. The HUD scene
 * comes from DoLoadHUD for a fresh HUD or from SearchHUDScene when a map already contains it.
 * UnloadGame drops all of this but keeps the entries, while Update counts the play time frame by
 * frame.
 */
#include "core/Source/GameObjects/HUD/CComment.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"

#include <limits>

#include "core/Source/Achievements/CEventReporter.h"
#include "core/Source/Achievements/CEventTrackingSession.h"
#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/Base/NiloEnums.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/GameObjects/Achievements/CProject_Achievements.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/FeaturePack/Analytics.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Profiler/Profiler.h"
#include "platform/Source/Threads/AsyncTask.h"
#include "platform/Source/Threads/Clock.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CProject_GameContent, 2)

namespace
{
// The memory of the last save is let go of when no save has used it for this long.
constexpr uint32_t kSaveBuffersIdleMs = 120 * 1000;

// A file, or its binary twin, that the file system can open.
bool MapFileExists(const std::string& name)
{
    std::shared_ptr<IFileSystem> fileSystem = SceneServices().m_FileSystem;
    if (!fileSystem || name.empty())
        return false;
    return fileSystem->FileExists(name) || fileSystem->FileExists(CProject::GetBinaryMapName(name));
}


// A class name that is not registered gives no type and counts as no match, so callers need no
// check of their own.
bool IsKindOfName(const CRttiClass& object, const char* className)
{
    std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(className);
    return type && object.IsKindOf(type.get());
}

// An object without the property is left as it is, with no message.
void SetProperty(CRttiClass& object, const char* name, bool value)
{
    if (std::shared_ptr<IProperty> property = object.FindProperty(name, ""))
        property->SetValue(value);
}

// "TopScene2D" is drawn over everything else of the HUD: it goes to the end of its parent's children.
void MoveTopSceneLast(CHierarchy& hierarchy)
{
    std::shared_ptr<CHierarchyObject> top = hierarchy.FindObjectByPath("TopScene2D");
    CHierarchyObject* parent = top ? top->GetParentPtr() : nullptr;
    if (parent == nullptr)
        return;
    // Moves one place at a time until the parent refuses: from T, A, B two moves give A, B, T.
    while (parent->MoveChildDown(top.get()))
    {
    }
}
} // namespace

// The clock starts at construction; a last tick of zero would make the first counted Update add
// the whole tick counter to the play time.
CProject_GameContent::CProject_GameContent() : m_LastTick(GetTickMs())
{
}

CProject_GameContent::~CProject_GameContent()
{
    // A task still running works on this object; it ends before anything is released.
    if (m_LoadTask)
        m_LoadTask->Wait();
    if (m_SaveTask)
        m_SaveTask->Wait();
}

bool CProject_GameContent::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Content Type", &CProject_GameContent::m_ContentType) | FieldFlags(0x40));
    type->AddField(CreateField("", "Save Disabled", &CProject_GameContent::m_SaveDisabled));
    // The working-thread cut scene connects to these two functions and to the trigger below by
    // name, so a rename here has to be made there too.
    type->AddFunction(CreateFunction("PollAsyncLoading", &CProject_GameContent::PollAsyncLoading));
    type->AddFunction(CreateFunction("PollAsyncSaving", &CProject_GameContent::PollAsyncSaving));
    type->AddTrigger(CreateTrigger<>("JobCompleted"));
    return true;
}

const char* CProject_GameContent::GetContentTypeName(int32_t contentType)
{
    switch (contentType)
    {
    case 0:
        return "Standard";
    case 1:
        return "CE";
    case 2:
        return "Extras";
    default:
        return "UNKNOWN";
    }
}

// The root counts only when its class is exactly CProject. A content that sits in another
// hierarchy, or in none, falls back to the global instance, which callers still check for being
// empty.
std::shared_ptr<CProject> CProject_GameContent::GetOwningProject() const
{
    CHierarchy* hierarchy = GetHierarchyPtr();
    CHierarchyObject* root = hierarchy ? hierarchy->GetRootPtr() : nullptr;
    if (root != nullptr && IsExactlyClass(*root, "CProject"))
        return root->GetSelfAs<CProject>();
    return CProject::GetInstance();
}

std::shared_ptr<CHierarchy> CProject_GameContent::CreateMapHierarchy() const
{
    ISceneEnvironment* environment = SceneServices().m_Environment;
    std::shared_ptr<CHierarchy> hierarchy = environment ? CHierarchy::Create(false, false) : nullptr;
    if (!hierarchy)
        hierarchy = CHierarchy::Create(false, false);
    if (std::shared_ptr<CProject> project = GetOwningProject())
    {
        hierarchy->SetProject(project);
        // Gives the map the same instance tag as the project's own hierarchy.
        if (std::shared_ptr<CHierarchy> own = project->GetHierarchy())
            hierarchy->SetInstanceTag(own->GetInstanceTag());
    }
    return hierarchy;
}

// ---- Play-time clock -------------------------------------------------------------------------------------

void CProject_GameContent::Update(float frameTime)
{
    CProject_Group::Update(frameTime);
    const uint32_t now = GetTickMs();
    std::shared_ptr<CProject> project = GetOwningProject();
    std::shared_ptr<CProject_GameContent> current = project ? project->GetCurrentGameContent() : nullptr;
    // Time counts only while this type of content is the project's current one, it is not paused
    // and the in-game menu is hidden. Without a project there is no current content, so nothing
    // counts.
    const bool counting = !m_Paused && current && current->GetContentType() == m_ContentType &&
                          !(project && project->IsInGameMenuShown());
    if (counting)
    {
        // The 32-bit unsigned difference stays right when the tick counter wraps: from 4294967290
        // to 10 it gives 16 ms. The sum is made in 64 bits so that the total stops at 4294967295
        // ms, about 49.7 days, and does not start again from zero.
        const uint64_t sum = static_cast<uint64_t>(m_PlayTime) + static_cast<uint32_t>(now - m_LastTick);
        m_PlayTime = sum > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                                : static_cast<uint32_t>(sum);
    }
    // Moved on in frames that do not count as well; otherwise the first counted frame after a menu
    // would add all the time spent in it.
    m_LastTick = now;
    ReleaseSaveBuffers(kSaveBuffersIdleMs);
}

void CProject_GameContent::SetPaused(bool paused)
{
    m_Paused = paused;
    // Time spent inactive is never counted.
    if (!paused)
        m_LastTick = GetTickMs();
}

// ---- Maps ------------------------------------------------------------------------------------------------

void CProject_GameContent::CacheMaps()
{
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    CollectSubtree(objects);
    for (const std::shared_ptr<CHierarchyObject>& object : objects)
    {
        std::shared_ptr<CProject_Hierarchy> node = DynamicCast<CProject_Hierarchy>(object);
        // Zooms get no entry of their own because LoadLinks loads them into the map they belong
        // to; the diary and nodes without a file are left out too.
        if (!node || node->IsKindOf(CProject_Zoom::GetStaticTypeInfoPtr()) ||
            node->IsKindOf(CProject_Diary::GetStaticTypeInfoPtr()) || node->GetFileName().empty())
            continue;
        if (std::shared_ptr<CProject_HUD> hud = DynamicCast<CProject_HUD>(node))
        {
            // The node is remembered even when its file is missing, but the file name then keeps
            // its earlier value.
            if (MapFileExists(hud->GetFileName()))
                m_HUDFileName = hud->GetFileName();
            m_HUDNode = hud;
            continue;
        }
        // An entry is found by its node, so caching again refreshes the name and adds no second
        // entry; a hierarchy already loaded stays in place.
        SMapEntry* entry = FindMap(node.get());
        if (entry == nullptr)
        {
            m_Maps.emplace_back();
            entry = &m_Maps.back();
            entry->m_Node = node;
        }
        entry->m_Cached = true;
        entry->m_Name = node->GetFileName();
    }
    TV_LOG_INFO(3, "Cached maps: %d", static_cast<int32_t>(m_Maps.size()));
}

// Returns the entry itself and not a copy, so the caller can change it; null when the node was
// never cached.
CProject_GameContent::SMapEntry* CProject_GameContent::FindMap(const CProject_Hierarchy* node)
{
    for (SMapEntry& entry : m_Maps)
    {
        if (entry.m_Node.get() == node)
            return &entry;
    }
    return nullptr;
}

// Empty for a null or uncached node and also for a cached one whose map is not loaded at the
// moment.
std::shared_ptr<CHierarchy> CProject_GameContent::GetHierarchyOfNode(const CProject_Hierarchy* node) const
{
    if (node == nullptr)
        return nullptr;
    for (const SMapEntry& entry : m_Maps)
    {
        if (entry.m_Node.get() == node)
            return entry.m_Hierarchy;
    }
    return nullptr;
}

// The table holds the groups weakly: a group destroyed with its map gives an empty result, just as
// an unknown file name does.
std::shared_ptr<CHierarchyObject> CProject_GameContent::FindZoomGroup(const std::string& fileName) const
{
    auto it = m_ZoomTable.find(fileName);
    return it != m_ZoomTable.end() ? it->second.lock() : nullptr;
}

namespace
{
struct SZoomRecord
{
    std::string m_Name;
    std::string m_FileName;
};

// Takes direct children of exactly the zoom class, in their order. Names are copied, so the
// records do not depend on the nodes afterwards.
std::vector<SZoomRecord> CollectZoomRecords(const CProject_Hierarchy& node)
{
    std::vector<SZoomRecord> records;
    for (CHierarchyObject* child : node.GetChildren())
    {
        if (IsExactlyClass(*child, "CProject_Zoom"))
            records.push_back({child->GetName(), static_cast<CProject_Hierarchy*>(child)->GetFileName()});
    }
    return records;
}

// Only locations, minigames and hidden-object games carry zooms; the link routines leave at once
// for other nodes.
bool HasZoomLinks(const CProject_Hierarchy& node)
{
    return node.IsKindOf(CProject_Location::GetStaticTypeInfoPtr()) ||
           node.IsKindOf(CProject_MiniGame::GetStaticTypeInfoPtr()) ||
           node.IsKindOf(CProject_HOGame::GetStaticTypeInfoPtr());
}
} // namespace

// Creates a group in the map for each zoom of the node and loads the zoom's file under it. The
// links list receives every zoom's file name, whether or not its group could be made.
void CProject_GameContent::LoadLinks(const std::shared_ptr<CHierarchy>& map, const CProject_Hierarchy* node,
                                     std::vector<std::string>& links)
{
    if (!map || node == nullptr || !HasZoomLinks(*node))
        return;
    std::shared_ptr<CHierarchyObject> zoomParent;
    // Only a location names a parent for its zooms; for the other kinds it stays empty.
    if (const auto* location = dynamic_cast<const CProject_Location*>(node))
        zoomParent = DynamicCast<CHierarchyObject>(location->GetZoomRoot().lock());
    const bool hiddenObjectZoom = node->IsKindOf(CProject_HOGame::GetStaticTypeInfoPtr());
    for (const SZoomRecord& record : CollectZoomRecords(*node))
    {
        // A file is loaded once for the whole game content, not once per map. If two zooms name
        // the same file, the first makes the group and the second only adds its link: two links,
        // one table entry.
        if (m_ZoomTable.count(record.m_FileName) != 0)
        {
            TV_LOG_WARNING(1, "  Zoom juz zaladowany %s", record.m_FileName.c_str());
            links.push_back(record.m_FileName);
            continue;
        }
        links.push_back(record.m_FileName);
        std::shared_ptr<CHierarchyObject> group = map->CreateObject(record.m_Name, "CZoomGroup", zoomParent);
        if (!group || !IsKindOfName(*group, "CZoomGroup"))
            continue;
        TV_LOG_INFO(3, "  Loading zoom: %s", record.m_FileName.c_str());
        map->Load(record.m_FileName, group);
        if (std::shared_ptr<CClassTypeInfo> contentType = FindTypeInfo("CZoomContent"))
        {
            std::vector<std::shared_ptr<CHierarchyObject>> below;
            group->CollectSubtree(below);
            // Zoom contents start hidden and are told whether they belong to a hidden-object game.
            // The group is skipped because the collected subtree can contain it.
            for (const std::shared_ptr<CHierarchyObject>& object : below)
            {
                if (object == group || !object->IsKindOf(contentType.get()))
                    continue;
                SetProperty(*object, "Visible", false);
                SetProperty(*object, "HO Zoom", hiddenObjectZoom);
            }
        }
        // The file name is stored on the group itself because RestoreLinks has nothing else to
        // recognise it by in a map that already contains its zooms.
        if (std::shared_ptr<IProperty> name = group->FindProperty("Filename", ""))
            name->SetValue(record.m_FileName);
        m_ZoomTable[record.m_FileName] = group;
    }
}

// The counterpart of LoadLinks for a map that already contains its zoom groups: it creates and
// loads nothing, takes the links from the project node and finds the groups by walking the map.
void CProject_GameContent::RestoreLinks(const std::shared_ptr<CHierarchy>& map,
                                        const CProject_Hierarchy* node, std::vector<std::string>& links)
{
    if (!map || node == nullptr || !HasZoomLinks(*node))
        return;
    for (const SZoomRecord& record : CollectZoomRecords(*node))
        links.push_back(record.m_FileName);
    std::shared_ptr<CClassTypeInfo> groupType = FindTypeInfo("CZoomGroup");
    std::shared_ptr<CHierarchyRoot> root = map->GetRoot();
    if (!groupType || !root)
        return;
    // Every object of the map is looked at and only its zoom groups are held: a shared reference to each of
    // the thousands of objects just loaded would cost two atomic operations on memory the load has left.
    // Parents before children and earlier siblings' subtrees first, so the last group of a name wins.
    // The objects left the cache while the rest of the map loaded: the ones a few visits on are fetched.
    constexpr size_t kFetchAhead = 4;
    std::vector<CHierarchyObject*> pending{root.get()};
    while (!pending.empty())
    {
        CHierarchyObject* object = pending.back();
        pending.pop_back();
        const std::vector<CHierarchyObject*>& children = object->GetChildren();
        // Children are pushed in reverse so that the first is popped next. For a root with A and B
        // the stack becomes B, A: A and everything below it is visited before B, which keeps the
        // order the table relies on.
        pending.insert(pending.end(), children.rbegin(), children.rend());
        if (pending.size() >= kFetchAhead)
        {
            // The fourth entry from the top is the one to be reached a few pops later. This is
            // only a hint to the processor and does not change the result.
            const CHierarchyObject* ahead = pending[pending.size() - kFetchAhead];
            __builtin_prefetch(ahead);
            __builtin_prefetch(&ahead->GetChildren());
        }
        if (!object->IsKindOf(groupType.get()))
            continue;
        std::string name;
        if (std::shared_ptr<IProperty> property = object->FindProperty("Filename", ""))
            property->GetValue(name);
        // A group without a stored file name cannot be looked up, so it stays out of the table.
        // Assignment, unlike insert, lets a later group replace an earlier one of the same name.
        if (!name.empty())
            m_ZoomTable[name] = object->GetSelfAs<CHierarchyObject>();
    }
}

// Expects the entry's hierarchy to be set already; without one both routines return with no links.
void CProject_GameContent::BuildLinks(SMapEntry& entry, bool restore)
{
    if (!entry.m_Node || !HasZoomLinks(*entry.m_Node))
        return;
    const int64_t start = GetPerformanceCounter();
    // Both routines only append, so without this a second build would list each zoom twice.
    entry.m_ZoomLinks.clear();
    if (restore)
        RestoreLinks(entry.m_Hierarchy, entry.m_Node.get(), entry.m_ZoomLinks);
    else
        LoadLinks(entry.m_Hierarchy, entry.m_Node.get(), entry.m_ZoomLinks);
    // Multiplied before dividing to keep short times: 5000 ticks at 10000000 per second give 500
    // us, while dividing first would give 0.
    const int64_t us = (GetPerformanceCounter() - start) * 1000000 / GetPerformanceFrequency();
    TV_LOG_INFO(1, "Links load time for map '%s' is %d us", entry.m_Name.c_str(), static_cast<int32_t>(us));
}

// The first map found to contain the HUD scene wins; the flag then spares the later maps the
// search until UnloadGame sets it again.
void CProject_GameContent::SearchHUDScene(SMapEntry& entry)
{
    if (!m_SearchHUDScene || !entry.m_Hierarchy)
        return;
    if (std::shared_ptr<CHierarchyObject> hud = entry.m_Hierarchy->FindObjectByPath("HUDScene"))
    {
        // Remembers the map's node together with the scene, since that is the location the HUD was
        // found in.
        m_SavedLocationNode = entry.m_Node;
        m_RestoredHUDScene = hud;
        m_SearchHUDScene = false;
    }
}

// ---- HUD -------------------------------------------------------------------------------------------------

namespace
{
// A new game's HUD carries the event-tracking session of the game when a tracking service would hear of it.
// It goes into the HUD scene, which moves into the locations and is saved with the game; the rest of the HUD
// hierarchy is released once the scene has moved.
void EnsureTrackingSession(CHierarchy& hud, const std::shared_ptr<CHierarchyObject>& scene)
{
    std::shared_ptr<CHierarchyObject> parent = scene ? scene : hud.GetRoot();
    if (!parent || !GetEventTrackingService())
        return;
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    parent->CollectSubtree(objects);
    for (const std::shared_ptr<CHierarchyObject>& object : objects)
    {
        // A session already in the scene is kept, so the game never gets a second one from here.
        if (DynamicCast<CEventTrackingSession>(object) && object->GetName() == CEventTrackingSession::kObjectName)
            return;
    }
    hud.CreateObject<CEventTrackingSession>(CEventTrackingSession::kObjectName, parent);
}
} // namespace

// Replaces any HUD hierarchy with one loaded from the load path. Only when that path is the
// project's own HUD file are the scene, the files of the nodes below the HUD node and the tracking
// session added; with another path the loaded file is taken as it is.
void CProject_GameContent::DoLoadHUD()
{
    if (m_HUDLoadPath.empty())
        return;
    TV_PROFILE_SCOPE("DoLoadHUD");
    // The old hierarchy is finalized before its pointer is replaced, as ReleaseHUDHierarchy does.
    if (m_HUDHierarchy)
        m_HUDHierarchy->Finalize();
    m_HUDHierarchy = CreateMapHierarchy();
    m_HUDHierarchy->Load(m_HUDLoadPath, false);
    MoveTopSceneLast(*m_HUDHierarchy);
    if (m_HUDLoadPath != m_HUDFileName)
        return;
    m_RestoredHUDScene = m_HUDHierarchy->FindObjectByPath("HUDScene");
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    if (m_HUDNode)
        m_HUDNode->CollectSubtree(objects);
    for (const std::shared_ptr<CHierarchyObject>& object : objects)
    {
        std::shared_ptr<CProject_Hierarchy> node = DynamicCast<CProject_Hierarchy>(object);
        // The HUD node can be part of its own subtree, and its file has just been loaded; the GUID
        // test keeps it from being loaded twice.
        if (!node || node->GetGuid() == m_HUDNode->GetGuid() || !MapFileExists(node->GetFileName()))
            continue;
        std::shared_ptr<CHierarchyObject> parent = DynamicCast<CHierarchyObject>(node->GetTarget().lock());
        // A target in another hierarchy cannot take this content, so it is treated like a missing
        // one and the content goes under the HUD's root.
        if (parent && parent->GetHierarchyPtr() != m_HUDHierarchy.get())
            parent.reset();
        if (!parent)
            parent = m_HUDHierarchy->GetRoot();
        m_HUDHierarchy->Load(node->GetFileName(), parent);
    }
    // Comes after the extra files, so that a session one of them brought into the scene is found
    // and not doubled.
    EnsureTrackingSession(*m_HUDHierarchy, m_RestoredHUDScene.lock());
}

void CProject_GameContent::ReleaseHUDHierarchy()
{
    if (!m_HUDHierarchy)
        return;
    m_HUDHierarchy->Finalize();
    m_HUDHierarchy.reset();
}

// ---- Game life cycle -------------------------------------------------------------------------------------

void CProject_GameContent::UnloadGame()
{
    CComment::StopVoice(true, false);
    TV_LOG_INFO(3, "Unloading game content");
    {
        TV_PROFILE_SCOPE("Unload game");
        {
            TV_PROFILE_SCOPE("Finalize game maps");
            // Only the hierarchies go. The entries with their nodes and names remain, so the same
            // maps can be loaded again without caching them anew.
            for (SMapEntry& entry : m_Maps)
            {
                if (!entry.m_Hierarchy)
                    continue;
                entry.m_Hierarchy->UnloadResources();
                entry.m_Hierarchy->Finalize();
                entry.m_Hierarchy.reset();
            }
        }
        // A HUD that never moved into a location would otherwise outlive the game it belongs to.
        ReleaseHUDHierarchy();
        ReleaseSaveBuffers(0);
        m_SavedLocationNode.reset();
        // Arms SearchHUDScene for the next game; left off, the HUD scene in that game's maps would
        // not be looked for.
        m_SearchHUDScene = true;
        m_ZoomTable.clear();
        m_RestoredHUDScene.reset();
        // Copied because the member is cleared before the completed game is reported below.
        const bool completed = m_GameCompleted;
        m_GameLoaded = false;
        m_GameCompleted = false;
        TV_LOG_INFO(3, "Game content unloaded");
        if (completed)
        {
            std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
            // Only a finished game loses its started mark; leaving in the middle keeps it on the
            // profile.
            if (std::shared_ptr<CProfile> profile = profiles ? profiles->GetActiveProfile() : nullptr)
                profile->ClearGameStarted(m_ContentType);
            ReportAchievementEvent(GetSelf(), EAchievementEvent::Finish, EAchievementCategory::Game, -1.0f);
            TrackContentUnloaded(m_ContentType, GetName().c_str());
        }
    }
    // Sent on every unload, after the finish event if there was one. The queue is processed next,
    // so both events have been reported by then.
    ReportAchievementEvent(GetSelf(), EAchievementEvent::Leave, EAchievementCategory::Game, -1.0f);
    if (std::shared_ptr<CProject> project = GetOwningProject())
    {
        if (std::shared_ptr<CProject_Achievements> achievements = project->GetAchievementsNode())
            achievements->ProcessQueue();
    }
    // The progress goes back to zero last. Relaxed order is enough for the number itself, but it
    // must not be used to tell another thread that other data is ready.
    m_LoadProgress.store(0.0f, std::memory_order_relaxed);
}

void CProject_GameContent::GameStarted()
{
    TV_LOG_INFO(2, "GameContent: GameStarted");
    // The time is reset both here and on the active profile, so that the two agree from the start
    // of the game; with no active profile only the content's own clock is reset.
    m_PlayTime = 0;
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    if (std::shared_ptr<CProfile> profile = profiles ? profiles->GetActiveProfile() : nullptr)
        profile->SetPlayedTime(m_ContentType, 0);
}

void CProject_GameContent::GameFinished()
{
    // Only marks the game as finished and saves the profiles; the maps stay loaded. UnloadGame
    // acts on the mark later, clearing the started state and reporting the finish.
    m_GameCompleted = true;
    if (std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance())
        profiles->SaveProfiles();
    TV_LOG_INFO(2, "GameContent: GameFinished");
}
} // namespace Tovra
