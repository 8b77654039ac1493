/*
 * Keeps one player's achievements loaded, feeds game events to them and stores the result in a
 * file per profile. Notify only stamps and queues an event; ProcessQueue first switches to the
 * active profile, then sends the queue to the container, keeps what it declined for another try,
 * and saves after a completion. The file base names the profile whose state is in the hierarchy,
 * and an empty one blocks saving and loading. A switch therefore has to save under the old base,
 * clear it, empty the hierarchy, and only then set the new base and load.
 */
#include "core/Source/GameObjects/Achievements/CProject_Achievements.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/FeaturePack/IAchievementsService.h"
#include "core/Source/FeaturePack/ICredentialsService.h"
#include "core/Source/FeaturePack/IFeaturePack.h"
#include "core/Source/GameObjects/Achievements/CAchievementContainer.h"
#include "core/Source/GameObjects/Achievements/CServiceNotificationPositionPair.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "core/Source/XMLParser/CXMLSaxParser.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/StringUtils.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"

// ---- Profile monitor -------------------------------------------------------------------------------------

void ProfileMonitor::OnGameStarted(const std::shared_ptr<Tovra::IProfile>& profile, int32_t)
{
    m_Node->OnGameStarted(profile);
}

void ProfileMonitor::OnProfilesSaved()
{
    // SaveAchievements does not test whether achievements are enabled, so the test is made here.
    // The other callbacks go straight through, because the methods they call test it themselves.
    if (m_Node->IsEnabled())
        m_Node->SaveAchievements();
}

void ProfileMonitor::OnProfileDeleted(const std::shared_ptr<Tovra::IProfile>& profile)
{
    m_Node->DeleteAchievementFiles(profile);
}

void ProfileMonitor::OnDifficultyChanged(const std::shared_ptr<Tovra::IProfile>&, int32_t)
{
    m_Node->OnDifficultyChanged();
}

namespace Tovra
{
TV_RTTI_IMPLEMENT(CProject_Achievements, 2)

namespace
{
constexpr const char* kStateExtension = ".ach";
constexpr const char* kNotificationPositionsField = "Notification Positions";
constexpr const char* kBackupExtension = ".bak";

// A state file is taken only when it is one whole XML document: a file cut short (a crash or a full disk
// while an older build wrote it) would otherwise load as a partial tree and pass for the player's state.
bool IsCompleteXmlDocument(const std::string& text)
{
    // Skips leading declarations to reach the root element: in "<?xml version='1.0'?><A></A>" the
    // first "<" opens a declaration, so the search resumes after "?>" and stops at "<A>". A
    // declaration that is never closed leaves no root, and the text is refused.
    size_t open = text.find('<');
    while (open != std::string::npos && text.compare(open, 2, "<?") == 0)
    {
        const size_t close = text.find("?>", open);
        open = close == std::string::npos ? close : text.find('<', close);
    }
    const size_t last = text.find_last_not_of(" \t\r\n");
    if (open == std::string::npos || last == std::string::npos)
        return false;
    // The root name ends at white space, a slash or ">". A root that closes itself, such as
    // "<A/>", is refused further on, since the text does not end with "</A>".
    const size_t nameEnd = text.find_first_of(" \t\r\n/>", open + 1);
    if (nameEnd == std::string::npos || nameEnd == open + 1)
        return false;
    // The document ends with its root element's closing tag, and the whole text parses.
    const std::string closing = "</" + text.substr(open + 1, nameEnd - open - 1) + ">";
    // For "<A><B/></A>" and a line break, the last character that counts is at 10 and the closing
    // tag has 4, so the comparison starts at 7 and matches. Cut down to "<A><B/>", it compares
    // "<B/>" at 3 and fails. The length test comes first because the unsigned subtraction would
    // wrap on a shorter text.
    if (last + 1 < closing.size() || text.compare(last + 1 - closing.size(), closing.size(), closing) != 0)
        return false;
    CXMLSaxParser parser;
    if (!parser.OpenBytes(text.data(), static_cast<uint32_t>(text.size()), "achievements"))
        return false;
    SXMLSaxElement element;
    // The right ending says nothing about the middle, so the parser walks through every element
    // and the error flag decides. The elements themselves are thrown away.
    while (parser.NextElement(element))
        element.Reset();
    return !parser.HasError();
}

std::shared_ptr<CProfileManager> GetProfiles()
{
    return CProfileManager::GetInstance();
}
} // namespace

CProject_Achievements::CProject_Achievements() = default;

CProject_Achievements::~CProject_Achievements() = default;

bool CProject_Achievements::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // OnPropertyChange compares against this name as a literal, so renaming the field here alone
    // would stop a type change from reloading the achievements.
    type->AddField(CreateField("", "Primary Type", &CProject_Achievements::m_PrimaryType) | FieldFlags(0x40));
    type->AddField(CreateField("", "Keep Completed Global", &CProject_Achievements::m_KeepCompletedGlobal) |
                   FieldDescription("Check to keep completed achievement global."));
    type->AddField(
        CreateField("", "Enable in Standard Content", &CProject_Achievements::m_EnableInStandardContent) |
        FieldDescription("Check to enable achievements in standard game content."));
    type->AddField(SetFieldFlags(CreateField("", kNotificationPositionsField), kFieldCustom) |
                   FieldDescription("Where native achievement notification should be presented.") |
                   FieldDropDownFactory(&NotificationPositionPairClassDropDown));
    return true;
}

// ---- State -----------------------------------------------------------------------------------------------

bool CProject_Achievements::IsEnabled() const
{
    std::shared_ptr<CProject> project = GetProjectObject();
    // Without a project only the standard content switch counts.
    return (project && project->IsCE()) || m_EnableInStandardContent;
}

void CProject_Achievements::SetContainer(const std::shared_ptr<CAchievementContainer>& container)
{
    m_Container = container;
}

void CProject_Achievements::SetHierarchy(const std::shared_ptr<IHierarchy>& hierarchy)
{
    m_Hierarchy = hierarchy;
    FindContainerInHierarchy();
}

void CProject_Achievements::FindContainerInHierarchy()
{
    // A container that is already set is kept, so this is only a fallback for one that did not
    // register itself. If the tree holds several, the first in the collected order is taken.
    if (m_Container || !m_Hierarchy)
        return;
    std::shared_ptr<CHierarchyRoot> root = m_Hierarchy->GetRoot();
    if (!root)
        return;
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    root->CollectSubtree(objects);
    for (const std::shared_ptr<CHierarchyObject>& object : objects)
    {
        if (std::shared_ptr<CAchievementContainer> container = DynamicCast<CAchievementContainer>(object))
        {
            m_Container = container;
            return;
        }
    }
}

// The hierarchy object stays and only its contents go, so it can be loaded again straight away.
void CProject_Achievements::EmptyHierarchy()
{
    if (auto hierarchy = std::dynamic_pointer_cast<CHierarchy>(m_Hierarchy))
        hierarchy->Clear();
    // Clearing destroys the container, which unregisters only through a project that owns this node.
    m_Container.reset();
}

std::string FormatAchievementEvent(const SAchievementEvent& event)
{
    // The text grows with its names; no fixed buffer limits it.
    const auto t = static_cast<int32_t>(event.Time * 100.0f);
    char time[32];
    // The time is in hundredths of a second and prints as minutes, seconds and hundredths: 75.5
    // seconds give 7550, which splits into 1, 15 and 50 and prints as "  1:15:50: ". Minutes are
    // not folded into hours.
    std::snprintf(time, sizeof time, "%3d:%02d:%02d: ", t / 6000, (t / 100) % 60, t % 100);
    std::string text = std::string("Game event ") + time;
    if (event.Attribute != 0)
        text += EAchievementEventAttribute::ToString(event.Attribute) + " ";
    text += EAchievementEvent::ToString(event.Event) + " ";
    if (event.Subject)
        text += "\"" + event.Subject->GetName() + "\" ";
    text += EAchievementCategory::ToString(event.Category);
    if (event.Source)
        text += " from \"" + event.Source->GetName() + "\" ";
    return text;
}

std::string CProject_Achievements::GetProfileFileBase() const
{
    std::shared_ptr<CProfileManager> profiles = GetProfiles();
    std::shared_ptr<CProfile> profile = profiles ? profiles->GetActiveProfile() : nullptr;
    const std::string name = profile ? profile->GetPlayerName() : std::string();
    // No active profile and a profile without a name share one placeholder base. SaveAchievements
    // refuses that base, so progress made under it is not written.
    return name.empty() ? std::string(kNoProfileId) : name;
}

std::string CProject_Achievements::GetStateFileName(const std::string& base)
{
    std::shared_ptr<CProfileManager> profiles = GetProfiles();
    const std::string folder = profiles ? profiles->GetProfileDirectory() : std::string();
    // The name goes in as hex, so a slash or colon in a player name cannot change the path.
    // Without a profile manager the folder is empty and the name is relative.
    return folder + BytesToHex(base) + kStateExtension;
}

// ---- Life cycle ------------------------------------------------------------------------------------------

void CProject_Achievements::OnCreate(bool loading)
{
    CProject_Hierarchy::OnCreate(loading);
    // An object that is being loaded is activated by OnLoad instead, after its fields have been
    // read.
    if (!loading)
        Activate();
}

void CProject_Achievements::OnLoad()
{
    CProject_Hierarchy::OnLoad();
    Activate();
}

void CProject_Achievements::Activate()
{
    if (!IsEnabled())
        return;
    std::shared_ptr<CProfileManager> profiles = GetProfiles();
    // Activate can run more than once, and taking the old monitor out first keeps a profile event
    // from arriving twice.
    if (m_ProfileMonitor && profiles)
        profiles->RemoveProfileMonitor(m_ProfileMonitor);
    // The monitor calls back into this node, which is why Destroy has to take it out of the
    // manager again.
    m_ProfileMonitor = std::make_shared<ProfileMonitor>(this);
    if (profiles)
        profiles->AddProfileMonitor(m_ProfileMonitor);
    ApplyNotificationPositions();
}

void CProject_Achievements::Destroy()
{
    CProject_Hierarchy::Destroy();
    if (m_ProfileMonitor)
    {
        if (std::shared_ptr<CProfileManager> profiles = GetProfiles())
            profiles->RemoveProfileMonitor(m_ProfileMonitor);
        m_ProfileMonitor.reset();
    }
}

void CProject_Achievements::OnPropertyChange(const CClassField* field)
{
    // A null field gives an empty name that matches neither branch, and the base class is still
    // told.
    const std::string_view name = field ? field->GetName() : std::string_view();
    if (name == "Primary Type" && IsEnabled())
    {
        const int32_t wanted = m_PrimaryType;
        // The state is saved while the previous type is still in effect.
        m_PrimaryType = m_AppliedPrimaryType;
        SaveAchievements();
        // SaveAchievements does nothing while the base is empty, so a save set off during the swap
        // cannot write the emptied tree over the player's file.
        m_ProfileFileBase.clear();
        EmptyHierarchy();
        m_PrimaryType = wanted;
        m_AppliedPrimaryType = wanted;
        m_ProfileFileBase = GetProfileFileBase();
        LoadAchievements();
        if (m_Container)
            m_Container->StoreAll();
    }
    else if (name == kNotificationPositionsField)
    {
        ApplyNotificationPositions();
    }
    CProject_Hierarchy::OnPropertyChange(field);
}

void CProject_Achievements::ApplyNotificationPositions()
{
    // Each pair names a credentials kind whose achievements service takes the position; the desktop
    // feature pack has no credentials service of any kind, so there every pair is passed over.
    std::shared_ptr<IFeaturePack> pack = SceneServices().m_FeaturePack;
    if (!pack)
        return;
    // The lambda captures nothing and gets the feature pack through the context pointer, the last
    // argument. That pointer must be an IFeaturePack for the cast inside to hold, and the local
    // shared pointer keeps the pack alive during the visit.
    VisitObjectGroup(*this, kNotificationPositionsField, CServiceNotificationPositionPair::GetStaticTypeInfoPtr(),
                     [](CHierarchyObject& member, void* context)
                     {
                         auto& pair = static_cast<CServiceNotificationPositionPair&>(member);
                         std::shared_ptr<ICredentialsService> credentials = pair.GetCredentialsService();
                         if (!credentials)
                             return;
                         auto* featurePack = static_cast<IFeaturePack*>(context);
                         if (std::shared_ptr<IAchievementsService> service =
                                 featurePack->GetAchievementsService(credentials))
                             service->SetNotificationPosition(pair.GetPosition());
                     },
                     pack.get());
}

// ---- Files -----------------------------------------------------------------------------------------------

void CProject_Achievements::SaveAchievements()
{
    std::shared_ptr<CProject> project = GetProjectObject();
    auto hierarchy = std::dynamic_pointer_cast<CHierarchy>(m_Hierarchy);
    // Leaves any existing file untouched unless there is a real profile with both a container and
    // a hierarchy. The container test matters most: a hierarchy that was just emptied would
    // otherwise be saved as the player's state.
    if ((project && project->IsSavingDisabled()) || m_ProfileFileBase.empty() || !m_Container || !hierarchy ||
        m_ProfileFileBase == kNoProfileId)
        return;
    const std::string stateFile = GetStateFileName(m_ProfileFileBase);
    const std::string backupFile = stateFile + kBackupExtension;
    std::shared_ptr<CXMLNodeEx> document = CXMLNodeEx::Create();
    hierarchy->SaveToNode(document);
    const std::string text = document->SaveToString();
    // Written through a temporary file and a rename: a crash or a full disk leaves the previous state.
    if (!CProfileManager::WriteFileText(stateFile, text))
        TV_LOG_ERROR(1, "Achievements: failed to write %s", stateFile.c_str());
    std::shared_ptr<CProfileManager> profiles = GetProfiles();
    if (profiles && profiles->AreBackupsEnabled())
    {
        std::string current;
        // Only a whole state is copied, so a damaged state file never replaces a good backup.
        if (CProfileManager::ReadFileText(stateFile, current) && IsCompleteXmlDocument(current))
            CProfileManager::WriteFileText(backupFile, current);
    }
    else
    {
        // With backups switched off an old copy has to go, because LoadAchievements would fall
        // back to it whenever the state file fails to load.
        CProfileManager::DeleteFile(backupFile);
    }
}

bool CProject_Achievements::LoadStateFile(const std::string& userPath)
{
    std::string text;
    // A missing, unreadable or damaged file is refused before the hierarchy is touched. The
    // refusals after the load leave it empty, so the caller must load something else when this
    // returns false.
    if (!CProfileManager::ReadFileText(userPath, text))
        return false;
    if (!IsCompleteXmlDocument(text))
    {
        TV_LOG_WARNING(1, "Achievements: %s is damaged, not loaded", userPath.c_str());
        return false;
    }
    auto hierarchy = std::dynamic_pointer_cast<CHierarchy>(m_Hierarchy);
    if (!hierarchy)
        return false;
    std::shared_ptr<CXMLNodeEx> document = CXMLNodeEx::Create();
    document->LoadFromBytes(text.data(), static_cast<uint32_t>(text.size()), userPath.c_str());
    // The old contents go only once the new text has proved whole. Emptying also resets the
    // container pointer, so the tests below look at what this load brought in and not at a
    // container left from before.
    EmptyHierarchy();
    hierarchy->LoadHierarchyFromNode(document, true, nullptr);
    // A damaged file may hold a second root after the first: the container read under the first registered
    // itself, but only the root the hierarchy kept is saved, so the next save would write the player's state
    // away. Such a file is refused as any damaged one is, and the backup or the defaults load instead.
    const std::shared_ptr<CHierarchyRoot> root = hierarchy->GetRoot();
    if (m_Container && !m_Container->IsDescendantOf(root.get()))
    {
        TV_LOG_WARNING(1, "Achievements: %s is damaged, not loaded", userPath.c_str());
        EmptyHierarchy();
        return false;
    }
    FindContainerInHierarchy();
    // A whole document that holds no achievements (another file put in its place) would take every event
    // from now on and never save one: it is refused as a damaged one is, and the backup loads instead.
    if (!m_Container)
    {
        TV_LOG_WARNING(1, "Achievements: %s holds no achievements, not loaded", userPath.c_str());
        EmptyHierarchy();
        return false;
    }
    return true;
}

void CProject_Achievements::LoadAchievements()
{
    if (m_ProfileFileBase.empty() || !m_Hierarchy)
        return;
    const std::string stateFile = GetStateFileName(m_ProfileFileBase);
    // The backup is read only when the state file was refused, and the defaults load only when
    // both were.
    if (!LoadStateFile(stateFile) && !LoadStateFile(stateFile + kBackupExtension))
    {
        LoadDefaultAchievements();
        // LoadDefaultAchievements syncs the global completion itself, so returning here avoids
        // doing it twice.
        return;
    }
    if (m_KeepCompletedGlobal && m_Container)
        m_Container->SyncGlobalCompletion();
}

void CProject_Achievements::LoadDefaultAchievements()
{
    auto hierarchy = std::dynamic_pointer_cast<CHierarchy>(m_Hierarchy);
    if (!hierarchy)
        return;
    EmptyHierarchy();
    hierarchy->Load(m_FileName, true);
    // Unlike LoadStateFile, this accepts a load without a container; the later steps test for that
    // themselves.
    FindContainerInHierarchy();
    if (m_KeepCompletedGlobal && m_Container)
        m_Container->SyncGlobalCompletion();
}

void CProject_Achievements::SyncWithActiveProfile()
{
    const std::string name = GetProfileFileBase();
    // This runs on each ProcessQueue call while achievements are enabled, so the usual case of an
    // unchanged profile must end here without touching any file.
    if (name == m_ProfileFileBase)
        return;
    // The base still holds the old name, so the save goes to the old profile: on a switch from A
    // to B, A is written, the tree is emptied and B is loaded. On the first run the base is empty
    // and nothing is saved.
    SaveAchievements();
    m_ProfileFileBase.clear();
    EmptyHierarchy();
    m_ProfileFileBase = name;
    LoadAchievements();
    if (m_Container)
        m_Container->StoreAll();
}

void CProject_Achievements::DeleteAchievementFiles(const std::shared_ptr<IProfile>& profile)
{
    if (!IsEnabled() || !profile)
        return;
    const std::string name = profile->GetPlayerName();
    const std::string stateFile = GetStateFileName(name);
    // A profile that could not be read is set aside with its saves, not deleted: its achievements, intact
    // or not, go aside with them.
    const auto* player = dynamic_cast<const CProfile*>(profile.get());
    std::shared_ptr<CProfileManager> profiles = GetProfiles();
    // Moving aside needs both a CProfile marked as unreadable and a profile manager. In every
    // other case, including another kind of profile, the state and its backup are deleted.
    if (player != nullptr && (player->IsCorrupted() || player->FailedToLoad()) && profiles)
    {
        profiles->MoveIntoCorruptedFolder(stateFile);
        profiles->MoveIntoCorruptedFolder(stateFile + kBackupExtension);
    }
    else
    {
        CProfileManager::DeleteFile(stateFile);
        CProfileManager::DeleteFile(stateFile + kBackupExtension);
    }
    // When the deleted profile is the loaded one, its base is cleared so that a later save cannot
    // bring the file back. The next ProcessQueue sees a different name and loads the state of the
    // profile that is active by then.
    if (name == m_ProfileFileBase)
    {
        m_ProfileFileBase.clear();
        EmptyHierarchy();
    }
}

// ---- Events ----------------------------------------------------------------------------------------------

bool CProject_Achievements::GetContentTime(float& seconds, bool& extras) const
{
    // Both outputs are set before anything can fail, so a caller that ignores the result, as
    // OnDifficultyChanged does, still reads a time of zero and no extras.
    seconds = 0.0f;
    extras = false;
    std::shared_ptr<CProject> project = GetProjectObject();
    if (!project)
        return false;
    std::shared_ptr<CProject_GameContent> content = project->GetCurrentGameContent();
    if (!content)
        return false;
    extras = content->GetContentType() == 2;
    // The play time is scaled by 0.001, so 1500 becomes 1.5 seconds.
    seconds = static_cast<float>(content->GetPlayTime()) * 0.001f;
    return true;
}

void CProject_Achievements::Notify(const SAchievementEvent& event)
{
    // Nothing is judged here; the event waits for ProcessQueue. That makes it possible to raise an
    // event while the container is still handling another one.
    if (!IsEnabled())
        return;
    float seconds = 0.0f;
    bool extras = false;
    const bool hasContent = GetContentTime(seconds, extras);
    // Events raised during extras are dropped before the queue, so they cannot count towards an
    // achievement later.
    if (hasContent && extras)
        return;
    if (!event.HasTime)
    {
        if (!hasContent)
            TV_LOG_WARNING(0,
                           "Failed to get game content. Event time will be set to zero. This is acceptable "
                           "only for Enter Game event.");
        // The time is fixed when the event is queued, because it may be declined and judged much
        // later. An event that already has a time keeps it, along with its Quiet mark.
        SAchievementEvent stamped = event;
        stamped.Time = seconds;
        stamped.HasTime = true;
        stamped.Quiet = false;
        m_Queue.push_back(stamped);
    }
    else
    {
        m_Queue.push_back(event);
    }
    // The queued copy is logged, not the argument, so the line shows the stamped time.
    if (!event.Quiet)
        TV_LOG_DEBUG(0, "%s", FormatAchievementEvent(m_Queue.back()).c_str());
}

void CProject_Achievements::ProcessQueue()
{
    if (!IsEnabled())
        return;
    // The switch comes before the queue is looked at, so a profile change is noticed even when no
    // event is waiting, and the queued events meet the new profile's container.
    SyncWithActiveProfile();
    if (m_ProfileFileBase.empty() || m_Queue.empty())
    {
        m_Queue.clear();
        return;
    }
    std::deque<SAchievementEvent> working;
    bool saveRequested = false;
    bool more = false;
    do
    {
        more = false;
        // The last pass may have stopped early and left events in the working list, so the queue
        // is added behind them. With E1 declined, E2 changing the contexts and E3 still waiting,
        // the list becomes E3, E1, and the partition turns it into E1, E3.
        working.insert(working.end(), m_Queue.begin(), m_Queue.end());
        // Events the container declined before go first; each group keeps its order.
        std::stable_partition(working.begin(), working.end(),
                              [](const SAchievementEvent& event) { return event.Quiet; });
        m_Queue.clear();
        // The member queue doubles as the list of declined events, so events raised by handlers
        // during the broadcast gather there too. What remains when the loop ends waits for the
        // next ProcessQueue call.
        BroadcastQueue(working, m_Queue, saveRequested, more);
    } while (more);
    // Saving waits until the loop has ended, so several completions in one call cost a single
    // write.
    if (saveRequested)
        SaveAchievements();
}

void CProject_Achievements::BroadcastQueue(std::deque<SAchievementEvent>& source,
                                           std::deque<SAchievementEvent>& declined, bool& saveRequested,
                                           bool& more)
{
    while (!source.empty())
    {
        SAchievementEvent event = source.front();
        source.pop_front();
        // Without a container the event is lost for good: it has left the source and is not put
        // among the declined ones.
        if (!m_Container)
        {
            TV_LOG_ERROR(0, "Achievements: Context is set, but container is invalid. Event was missed.");
            continue;
        }
        // The container may replace itself while it handles the event.
        std::shared_ptr<CAchievementContainer> container = m_Container;
        const int32_t result = container->NotifyAchievements(event);
        // A completion is saved at once, so a crash cannot take it back.
        if ((result & CAchievementContainer::kAchievementCompleted) != 0)
            saveRequested = true;
        // A refused event counts as dealt with, just like a handled one. Only an event with
        // neither flag is kept for another try.
        if ((result & (CAchievementContainer::kHandled | CAchievementContainer::kRefused)) != 0)
        {
            if (event.Quiet)
                TV_LOG_DEBUG(0, "Handling delayed %s", FormatAchievementEvent(event).c_str());
            else
                TV_LOG_DEBUG(0, "### Handling %s", FormatAchievementEvent(event).c_str());
        }
        else
        {
            if (!event.Quiet)
                TV_LOG_DEBUG(0, "Delaying %s", FormatAchievementEvent(event).c_str());
            // The mark moves the event ahead of fresh ones on the next pass and keeps it from
            // being reported as delayed again.
            event.Quiet = true;
            declined.push_back(event);
        }
        if ((result & CAchievementContainer::kContextsChanged) != 0)
        {
            more = true;
            // Changed contexts may suit an event declined earlier, so the pass stops and the
            // caller starts over with those first. With nothing declined there is nothing to try
            // again, and the rest of the source carries on.
            if (!declined.empty())
                return;
        }
        else if (more && !declined.empty())
        {
            return;
        }
    }
}

void CProject_Achievements::OnGameStarted(const std::shared_ptr<IProfile>& profile)
{
    if (!IsEnabled())
        return;
    std::shared_ptr<CProfileManager> profiles = GetProfiles();
    // Only a game started by the active profile resets the achievements. The comparison is by
    // object, so another profile with the same name does not count.
    if (profiles && profile && profiles->GetActiveProfile().get() == profile.get() && m_Container)
        m_Container->ResetAll();
}

void CProject_Achievements::OnDifficultyChanged()
{
    if (!IsEnabled())
        return;
    SAchievementEvent event(GetSelfAs<CRttiClass>(), EAchievementEvent::Change,
                            EAchievementCategory::Difficulty);
    float seconds = 0.0f;
    bool extras = false;
    GetContentTime(seconds, extras);
    // The event gets its time here, so Notify queues it as it is and does not warn when there is
    // no current content; the time is then simply zero. Notify still drops it during extras.
    event.Time = seconds;
    event.HasTime = true;
    Notify(event);
}
} // namespace Tovra
