#include "tests/hints/HintsTestSupport.h"

#include <gtest/gtest.h>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/FeaturePack/IAnalyticsService.h"
#include "core/Source/FeaturePack/IFeaturePack.h"
#include "core/Source/GameObjects/Actions/CInventoryActions.h"
#include "core/Source/GameObjects/Animation/CAnimation.h"
#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IAchievementSink.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IEventReporter.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CKey.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/support/GameEnvironment.h"
#include "tests/support/QuietEventReporter.h"

namespace Tovra::Test
{
namespace
{
// Initialising this constant is what calls AddGameEnvironment, while the program's static objects
// are being set up.
const auto* const g_HintsEnvironment = AddGameEnvironment();

class CHintsAchievements final : public IAchievementSink
{
public:
    void Notify(const SAchievementEvent& event) override
    {
        // Both numbers are written in decimal, so event 3 in category 2 reads "achievement 3
        // category 2".
        HintsNote("achievement " + std::to_string(event.Event) + " category " +
                  std::to_string(event.Category));
    }
    void ProcessQueue() override {}
    void SaveAchievements() override {}
    bool IsEnabled() const override { return true; }
    void SetContainer(const std::shared_ptr<CAchievementContainer>&) override {}
    std::shared_ptr<CAchievementContainer> GetContainer() const override { return {}; }
};

class CHintsAnalytics final : public IAnalyticsService
{
public:
    void TrackEvent(const char*, const char*) override {}
    void OnLocationEntered() override {}
    void OnOptionsShown() override {}
    void OnHoGameStarted(const char*) override {}
    void OnHoGameFinished(const char*) override {}
    void OnHoMahjongFinished(const char*) override {}
    void OnMinigameStarted(const char*) override {}
    void OnMinigameFinished(const char*) override {}
    void OnMinigameSkipped(const char*) override {}
    void OnHintUsed() override { HintsNote("analytics hint"); }
    void OnGameLoaded(int32_t, const char*) override {}
    void OnGameUnloaded(int32_t, const char*) override {}
    void ReportAction() override {}
    void OnCutsceneStarted(const char*) override {}
    void OnCutsceneFinished(const char*) override {}
    void OnCutsceneSkipped(const char*) override {}
    void TrackLinkOpened(const char*) override {}
    void MainMenuEntered() override {}
    void TrackAchievement(const char*) override {}
};

class CHintsFeaturePack final : public IFeaturePack
{
public:
    void OnActivate() override {}
    void OnDeactivate() override {}
    void Update() override {}
    std::shared_ptr<IAnalyticsService> GetAnalyticsService() override { return m_Analytics; }
    std::shared_ptr<IKeyValueReporter> GetKeyValueReporter(int32_t) override { return {}; }
    // One analytics object serves the pack for its whole life, so repeated GetAnalyticsService
    // calls return the same instance.
    std::shared_ptr<IAnalyticsService> m_Analytics = std::make_shared<CHintsAnalytics>();
};

// Only the hint record goes to the journal.
class CHintsReporter final : public CQuietEventReporter
{
public:
    void ReportUseHint(const char* path, bool flag) override
    {
        // The path must not be null, since a std::string is built from it; the flag becomes a
        // trailing 1 or 0, as in "usehint a/b 1".
        HintsNote(std::string("usehint ") + path + " " + (flag ? "1" : "0"));
    }
};
} // namespace

TV_RTTI_IMPLEMENT(CHintProgressAction, 0)
TV_RTTI_IMPLEMENT(CTestHintHook, 0)
TV_RTTI_IMPLEMENT(CJournalListAction, 0)
TV_RTTI_IMPLEMENT(CJournalTriggerEar, 0)

bool CJournalListAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CJournalTriggerEar::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // Registering the method makes it reachable by the name "Heard" through the type info, not
    // only by a direct C++ call.
    type->AddFunction(CreateFunction("Heard", &CJournalTriggerEar::Heard));
    return true;
}

bool CHintProgressAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CTestHintHook::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The list name here must stay identical to the one FakeUseItemV2 passes to FireActions.
    type->AddField(SetFieldFlags(CreateField("Events", "OnUseItemV2"), kFieldCustom));
    return true;
}

// The null check matters because an unset or expired m_WantedInstance locks to null; without it a
// null instance would compare equal and fire the actions.
bool CTestHintHook::FakeUseItemV2(const std::shared_ptr<CItemV2Instance>& instance)
{
    // The wanted instance fires the hook's actions; the search reads the dry run's flag, not the answer.
    if (instance && instance == m_WantedInstance.lock())
        FireActions("OnUseItemV2");
    return false;
}

// The function-local static is built on first use, so a note may come at any point of start-up.
// The journal is shared by the whole program. A world empties it when constructed, not when
// destroyed, so the lines can still be read after the world is gone, until the next one begins.
std::vector<std::string>& HintsJournal()
{
    static std::vector<std::string> s_Journal;
    return s_Journal;
}

void HintsNote(const std::string& line)
{
    HintsJournal().push_back(line);
}

// Returns copies in the order noted, so later notes do not change a result already taken. An empty
// prefix matches every line.
std::vector<std::string> HintsJournalLines(const std::string& prefix)
{
    std::vector<std::string> lines;
    for (const std::string& line : HintsJournal())
    {
        // Searching backwards from position 0 can match only at the start: "sound" finds "sound
        // click" but not "mechanics sound".
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

// The GUID text is the form in which this file writes object references into fields through
// EditField.
std::string RefOf(const CRttiClass& object)
{
    return GuidToString(object.GetGuid());
}

void EditField(CRttiClass& object, const std::string& field, const std::string& value)
{
    EditFieldText(object, field, value);
}

bool CHintsJournalProject::PlayGameSound(const std::string& name)
{
    HintsNote("sound " + name);
    return true;
}

SHintsWorld::SHintsWorld(bool editor)
    : h(editor), m_ProjectHierarchy(CHierarchy::Create(false, false)),
      m_PreviousReporter(SceneServices().m_EventReporter),
      m_PreviousFeaturePack(SceneServices().m_FeaturePack)
{
    m_JournalProject->m_Achievements = std::make_shared<CHintsAchievements>();
    h.m_Hierarchy->SetProject(m_JournalProject);
    m_Project = m_ProjectHierarchy->CreateObject<CProject>("demo", nullptr);
    m_Content = m_ProjectHierarchy->CreateObject<CProject_GameContent>("Content", m_Project);
    m_Project->SetCurrentGameContent(m_Content);
    m_Project->SetActiveHierarchy(h.m_Hierarchy);
    SceneServices().m_EventReporter = std::make_shared<CHintsReporter>();
    SceneServices().m_FeaturePack = std::make_shared<CHintsFeaturePack>();
    // The active profile is only remembered here. The destructor puts it back only if
    // SetDifficulty made a player in the meantime.
    if (std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance())
        m_PreviousProfile = profiles->GetActiveProfile();
    // These two resets come last, so whatever the set-up above fired or noted is dropped and the
    // test starts with an empty journal.
    CActionLogic::ResetFakeFireState();
    HintsJournal().clear();
}

// Undoes the set-up in dependency order: profile, global services, the project's links to its
// hierarchy and content, then the hierarchies themselves. The project lets go of the location
// before Finalize runs on it, and the project hierarchy, which owns the location nodes, is
// finalised after the locations.
SHintsWorld::~SHintsWorld()
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    if (profiles && m_Player)
    {
        // A player of no difficulty and no cheats follows when there was none before.
        std::shared_ptr<CProfile> next = m_PreviousProfile;
        // The neutral profile is looked up before it is created, so later worlds reuse the one an
        // earlier world left behind.
        if (!next)
            next = profiles->FindProfile("HintsNeutral");
        if (!next)
            next = profiles->CreateNewProfile("HintsNeutral");
        // The replacement becomes active first, so the player being deleted is no longer the
        // active profile.
        profiles->SetActiveProfile(next);
        profiles->DeleteProfile(m_Player);
    }
    SceneServices().m_EventReporter = m_PreviousReporter;
    SceneServices().m_FeaturePack = m_PreviousFeaturePack;
    m_Project->SetActiveHierarchy(nullptr);
    m_Project->SetCurrentGameContent(nullptr);
    h.m_Hierarchy->Finalize();
    for (const std::shared_ptr<CHierarchy>& location : m_Locations)
        location->Finalize();
    m_ProjectHierarchy->Finalize();
    CActionLogic::ResetFakeFireState();
}

// The order is the point: the default cooldown is written first so that setup can overwrite it,
// and OnLoad runs last so that it sees the final values. An empty setup is skipped, since calling
// an empty std::function throws.
std::shared_ptr<CHintSystem> SHintsWorld::MakeHintSystem(const std::function<void(CHintSystem&)>& setup,
                                                         const std::string& name)
{
    auto hints = Make<CHintSystem>(name);
    EditField(*hints, "Min Hint Cooldown", "0");
    if (setup)
        setup(*hints);
    hints->OnLoad();
    return hints;
}

std::shared_ptr<CAnimation> SHintsWorld::MakeAnimation(const std::string& name)
{
    auto marker = Make<CPanel>(name + "Marker");
    auto animation = Make<CAnimation>(name);
    auto scenario = Make<CScenario>(name + "Scenario", animation);
    auto track = Make<CTrack>("Fade", scenario);
    EditField(*track, "Object", RefOf(*marker));
    EditField(*track, "Property", "Graphics.Color");
    // The same text gives the key its name and its time: At0 sits at 0 and At1 at 1, which makes
    // the track one second long.
    for (const char* time : {"0", "1"})
        EditField(*Make<CKeyColor>(std::string("At") + time, track), "Time Offset", time);
    animation->SetScenario(scenario);
    return animation;
}

// The list is conveyed by the name alone: "OnUse" gives an action called "OnUse_Progress".
// MakeItemTaker names its action by the same pattern.
std::shared_ptr<CHintProgressAction> SHintsWorld::AddProgress(const std::shared_ptr<CHierarchyObject>& owner,
                                                              const std::string& list)
{
    return Make<CHintProgressAction>(list + "_Progress", owner);
}

std::shared_ptr<CActiveElement> SHintsWorld::MakeClickable(const std::string& name,
                                                           const std::shared_ptr<CHierarchyObject>& parent)
{
    auto element = Make<CActiveElement>(name, parent);
    element->SetWidth(40.0f);
    element->SetHeight(40.0f);
    AddProgress(element, "OnUse");
    return element;
}

// The item must exist already, because its GUID is written into the action's target. Unlike
// MakeClickable, this sets no size and adds no progress action.
std::shared_ptr<CActiveElement> SHintsWorld::MakeItemTaker(const std::string& name,
                                                           const std::shared_ptr<CItem>& item,
                                                           const std::shared_ptr<CHierarchyObject>& parent)
{
    auto element = Make<CActiveElement>(name, parent);
    auto use = Make<CUseItemAction>("OnUseItem_Use", element);
    EditField(*use, "Target", RefOf(*item));
    return element;
}

// Call this once per world and before CollectItem; m_Slots is appended to and not cleared.
void SHintsWorld::MakeInventory()
{
    m_Inventory = Make<CInventory>("Inventory");
    auto panel = Make<CPanel>("SlotsPanel", m_Inventory);
    panel->SetWidth(240.0f);
    panel->SetHeight(80.0f);
    EditField(*m_Inventory, "Slots panel", RefOf(*panel));
    for (int i = 0; i < 3; ++i)
    {
        auto slot = Make<CInventorySlot>("Slot" + std::to_string(i), panel);
        slot->SetWidth(80.0f);
        slot->SetHeight(80.0f);
        // The x positions are 40, 120 and 200, one slot width apart, and three widths of 80 fill
        // the panel's 240.
        slot->SetPosition(vec2{40.0f + 80.0f * static_cast<float>(i), 40.0f});
        m_Slots.push_back(slot);
    }
}

// Needs MakeInventory first, as m_Inventory is dereferenced. A refused item fails the test through
// EXPECT_TRUE but does not stop it, and the item is still returned.
std::shared_ptr<CItem> SHintsWorld::CollectItem(const std::string& name)
{
    auto item = Make<CItem>(name);
    item->SetWidth(40.0f);
    item->SetHeight(40.0f);
    EXPECT_TRUE(m_Inventory->CollectItem(item));
    // The flight is started and ended by hand, in that order, so no frames have to pass before the
    // item counts as arrived.
    item->OnFlightStart();
    item->OnFlightEnd();
    return item;
}

// The node lives in the project hierarchy while the location's objects live in a hierarchy of
// their own; SetLoadedHierarchy ties the two. Sharing m_JournalProject sends this location's
// sounds and achievements to the same journal, and the entry in m_Locations is what gets it
// finalised by the destructor.
SHintsWorld::SLocation SHintsWorld::MakeLocation(const std::string& name)
{
    SLocation location;
    location.m_Node = m_ProjectHierarchy->CreateObject<CProject_Location>(name, m_Project);
    location.m_Node->SetFileName(name + ".xml");
    location.m_Hierarchy = CHierarchy::Create(false, false);
    location.m_Hierarchy->SetProject(m_JournalProject);
    location.m_Hierarchy->SetName(name);
    location.m_Hierarchy->EnsureRoot();
    m_Project->SetLoadedHierarchy(location.m_Node, location.m_Hierarchy);
    m_Locations.push_back(location.m_Hierarchy);
    return location;
}

std::shared_ptr<CProject_Hierarchy> SHintsWorld::MakeUnloadedNode(const std::string& name)
{
    auto node = m_ProjectHierarchy->CreateObject<CProject_Location>(name, m_Project);
    node->SetFileName(name + ".xml");
    return node;
}

// Play time is kept in whole milliseconds: 1.5 becomes 1500, and any fraction of a millisecond is
// cut off. The value must not be negative, as the target type is unsigned.
void SHintsWorld::SetPlaySeconds(float seconds)
{
    m_Content->SetPlayTime(static_cast<uint32_t>(seconds * 1000.0f));
}

// Calls with the same name adjust one profile; a different name creates and activates a new one
// before the old is deleted. A failed ASSERT_TRUE returns from this function only, so the caller's
// test body carries on.
void SHintsWorld::SetDifficulty(int32_t difficulty, const std::string& player)
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    ASSERT_TRUE(profiles);
    if (!m_Player || m_Player->GetPlayerName() != player)
    {
        std::shared_ptr<CProfile> fresh = profiles->CreateNewProfile(player);
        ASSERT_TRUE(fresh);
        profiles->SetActiveProfile(fresh);
        if (m_Player)
            profiles->DeleteProfile(m_Player);
        m_Player = fresh;
    }
    m_Player->SetDifficulty(difficulty);
}
// An inventory is made only when none is active, so m_Inventory in the result stays null for a
// scene that shares an existing one.
SHintsHOScene MakeHOScene(SHintsWorld& w, const std::string& name, const std::vector<std::string>& items)
{
    SHintsHOScene made;
    if (!CHOInventory::GetActiveInventory())
    {
        made.m_Inventory = w.Make<CHOInventory>(name + "Inventory");
        made.m_Inventory->OnLoad();
    }
    made.m_Scene = w.Make<CHOInstance>(name);
    // Every listed item is required: three names write "3", and a name given twice counts twice.
    EditField(*made.m_Scene, "HO Required Items count", std::to_string(items.size()));
    EditField(*made.m_Scene, "HO Scene Root", RefOf(*w.Root()));
    for (const std::string& item : items)
    {
        auto found = w.Make<CHOItem>(item, made.m_Scene);
        EditField(*found, "HO Item name", item);
        found->SetWidth(40.0f);
        found->SetHeight(40.0f);
        // Each item is loaded after its name and size are set. The scene's own OnLoad is not
        // called here, which leaves that step to the caller.
        found->OnLoad();
        made.m_Items.push_back(found);
    }
    return made;
}

void SetLaunchOnEnter(CHOInstance& scene, bool launch)
{
    // The dotted name reaches the LaunchOnEnter field inside the scene's "Launch on enter
    // location" group.
    EditField(scene, "Launch on enter location.LaunchOnEnter", launch ? "1" : "0");
}

} // namespace Tovra::Test
