// A hidden-object scene played through its HO minigame: the preparation that copies the background template
// for the scene, the base class's refusals, the life cycle of a minigame that does start (its achievement
// events, pause, cancel), the show and hide transitions that block the scene's items, and the inventory's
// replacement-game operations with the back key that hides a shown game.
#include <gtest/gtest.h>

#include "core/Source/HierarchyAndObjects/SceneServices.h"

#include "core/Source/Input/IInput.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Actions/CShowAction.h"
#include "core/Source/GameObjects/HO/CHoMinigameBase.h"
#include "core/Source/GameObjects/Zoom/CZoomContent.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/Objects/CKey.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/ProjectObjects/CProject_CustomMap.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "tests/ho/HOTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
// A minigame that starts: the base class refuses to.
class CTestHoMinigame : public CHoMinigameBase
{
    TV_RTTI_CLASS(CTestHoMinigame, CHoMinigameBase)

public:
    bool DoStartMinigame() override { return true; }
};
TV_RTTI_IMPLEMENT(CTestHoMinigame, 0)
bool CTestHoMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// A config with a reference, as a concrete minigame's settings would point into its background.
class CTestHoMinigameConfig : public CHoMinigameConfig
{
    TV_RTTI_CLASS(CTestHoMinigameConfig, CHoMinigameConfig)

public:
    reference_ptr<CWidget> m_Marker;
};
TV_RTTI_IMPLEMENT(CTestHoMinigameConfig, 0)
bool CTestHoMinigameConfig::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Marker", &CTestHoMinigameConfig::m_Marker));
    return true;
}

// A background whose objects cannot be made while it is sealed, as those of a class the program can no longer
// create: a template made before that cannot be copied.
class CTestSealedBackground : public CHoMinigameBackground
{
    TV_RTTI_CLASS(CTestSealedBackground, CHoMinigameBackground)

public:
    static std::shared_ptr<CRttiClass> Create(const NILO_GUID& guid, const std::string& name)
    {
        return s_Sealed ? nullptr : RttiDetail::CreateObject<CTestSealedBackground>(guid, name);
    }
    static inline bool s_Sealed = false;
};
struct SSealedBackgrounds
{
    SSealedBackgrounds() { CTestSealedBackground::s_Sealed = true; }
    ~SSealedBackgrounds() { CTestSealedBackground::s_Sealed = false; }
};
TV_RTTI_IMPLEMENT_FULL(CTestSealedBackground, "CTestSealedBackground", 0, &CTestSealedBackground::Create,
                       &RttiDetail::PlaceObject<CTestSealedBackground>)
bool CTestSealedBackground::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
// The desk scene with its minigame hierarchy as it stands once loaded under the scene's "Minigame target
// node": the minigame, a background template with an attach node and a marker, a config beside the template;
// the scene runs. Prepare() hands the loaded hierarchy to the scene, as the end of its load does.
struct SMinigameWorld : SDeskSceneWorld
{
    SMinigameWorld() : SDeskSceneWorld({"Pen", "Ink"})
    {
        target = Make<CWidget>("MinigameTarget", m_Root);
        board = Make<CTestHoMinigame>("Board", target);
        backdrop = Make<CHoMinigameBackground>("Backdrop", target);
        attach = Make<CWidget>("Attach", backdrop);
        marker = Make<CWidget>("Marker", backdrop);
        config = Make<CTestHoMinigameConfig>("Settings", target);
        SetHOReference(*backdrop, "Minigame Attach Node", *attach);
        SetHOReference(*board, "Background Object", *backdrop);
        SetHOReference(*board, "Config Object", *config);
        SetHOReference(*config, "Marker", *marker);
        map = m_ProjectHierarchy->CreateObject<CProject_CustomMap>("DeskGame", m_Project);
        SetHOReference(*desk, "Minigame target node", *target);
        desk->StartHoGame();
    }
    void Prepare()
    {
        SetHOReference(*desk, "Minigame hierarchy", *map);
        desk->OnMinigameLoaded();
    }
    std::shared_ptr<CScenario> AddScenario(const std::string& name)
    {
        auto scenario = Make<CScenario>(name, m_Root);
        auto track = Make<CTrack>("Fade", scenario);
        track->SetTarget(marker->GetGuid());
        track->SetProperty("Transformation.Position", "");
        Make<CKeyVec2>("Start", track);
        auto end = Make<CKeyVec2>("End", track);
        EditFieldText(*end, "Time Offset", "0.5");
        return scenario;
    }
    std::shared_ptr<CWidget> target;
    std::shared_ptr<CTestHoMinigame> board;
    std::shared_ptr<CHoMinigameBackground> backdrop;
    std::shared_ptr<CWidget> attach;
    std::shared_ptr<CWidget> marker;
    std::shared_ptr<CTestHoMinigameConfig> config;
    std::shared_ptr<CProject_CustomMap> map;
};

// The device back key.
constexpr int32_t kBackKey = 132;

const std::vector<std::string> kStartEvents{"1/0/9", "3/0/9"};
const std::vector<std::string> kStopEvents{"4/768/9", "2/0/9"};
} // namespace

// The minigame gets its own copy of the background (and of the config outside it) with every reference into
// the template moved to the copy, sits at the copy's attach node at (0, 0) and starts hidden; the template
// stays as it was.
TEST(HOMinigame, PreparationCopiesTheBackgroundForTheScene)
{
    SMinigameWorld world;
    auto hide = world.AddScenario("Hide");
    SetHOReference(*world.backdrop, "Hide Scenario", *hide);
    world.board->SetPosition(vec2{30.0f, 40.0f});
    CCapturedLog log;
    world.Prepare();

    const std::vector<std::string> expected{"HO MG BKG Colning ...", "HO MG BKG Cloned", "HO MG 1 References updated",
                                            "HO MG 1 Config references updated", "HO MG 0 Action references updated"};
    std::vector<std::string> lines;
    for (const std::string& line : log.Lines())
    {
        if (line.rfind("HO MG", 0) == 0)
            lines.push_back(line);
    }
    EXPECT_EQ(lines, expected);
    auto copy = world.board->GetBackground();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, world.backdrop);
    EXPECT_EQ(copy->GetParent(), world.target);
    EXPECT_EQ(copy->GetName(), "Backdrop_cloned") << "a copy beside its template";
    EXPECT_EQ(world.backdrop->GetName(), "Backdrop");
    ASSERT_TRUE(copy->GetAttachNode());
    EXPECT_NE(copy->GetAttachNode(), world.attach);
    EXPECT_EQ(world.board->GetParent(), copy->GetAttachNode());
    EXPECT_EQ(world.board->GetPosition(), (vec2{0.0f, 0.0f}));
    EXPECT_EQ(copy->GetMinigame(), world.board);
    EXPECT_FALSE(world.backdrop->GetMinigame()) << "the template stays unattached";
    EXPECT_TRUE(copy->IsMinigameHidden());
    EXPECT_FALSE(hide->IsPlaying()) << "hidden at once, without playing the hide scenario";
    EXPECT_EQ(world.board->GetHoInstance(), world.desk);
    EXPECT_EQ(world.desk->GetHoMinigameBase(), world.board);

    auto settings = DynamicCast<CTestHoMinigameConfig>(world.board->GetConfig());
    ASSERT_TRUE(settings);
    EXPECT_NE(settings, world.config);
    EXPECT_EQ(settings->GetParent(), copy);
    EXPECT_EQ(settings->m_Marker.lock(), copy->FindChild("Marker")) << "the config's reference follows the copy";
    EXPECT_EQ(world.config->m_Marker.lock(), world.marker);
}

// A config inside the template comes along with the background's copy: the minigame's reference follows it
// and no second copy is made.
TEST(HOMinigame, AConfigInsideTheTemplateIsNotCopiedTwice)
{
    SMinigameWorld world;
    auto inner = world.Make<CHoMinigameConfig>("InnerSettings", world.backdrop);
    SetHOReference(*world.board, "Config Object", *inner);
    CCapturedLog log;
    world.Prepare();
    EXPECT_TRUE(log.HasLine("HO MG 2 References updated")) << "background and config";
    EXPECT_FALSE(log.Has("HO MG 0 Config references updated"));
    EXPECT_FALSE(log.Has("HO MG 1 Config references updated"));
    auto copy = world.board->GetBackground();
    ASSERT_TRUE(copy);
    EXPECT_EQ(world.board->GetConfig(), copy->FindChild("InnerSettings"));
    EXPECT_EQ(copy->GetChildCount(), world.backdrop->GetChildCount()) << "no second config under the copy";
}

// Actions content wrote against the attach node (the minigame's placeholder) act on the minigame.
TEST(HOMinigame, ActionsAimedAtTheAttachNodeActOnTheMinigame)
{
    SMinigameWorld world;
    auto show = world.Make<CShowAction>("ShowBoard", world.marker);
    SetHOListText(*show, "Target", GuidToString(world.attach->GetGuid()));
    auto other = world.Make<CShowAction>("ShowMarker", world.marker);
    SetHOListText(*other, "Target", GuidToString(world.marker->GetGuid()));
    CCapturedLog log;
    world.Prepare();
    EXPECT_TRUE(log.HasLine("HO MG 1 Action references updated"));
    auto copy = world.board->GetBackground();
    ASSERT_TRUE(copy);
    auto copied = copy->FindChild("Marker");
    ASSERT_TRUE(copied);
    EXPECT_EQ(HOListText(*copied->FindChild("ShowBoard"), "Target"), GuidToString(world.board->GetGuid()));
    EXPECT_EQ(HOListText(*copied->FindChild("ShowMarker"), "Target"), GuidToString(copied->GetGuid()));
    EXPECT_EQ(HOListText(*show, "Target"), GuidToString(world.attach->GetGuid())) << "the template's stay";
}

// A minigame that could not be prepared is not the scene's and goes out of sight: its own visibility would
// read as a game shown over the scene, it would take the scene's clicks where it was loaded, and completing
// the scene would wait for a game that never started.
TEST(HOMinigame, PreparationWithoutABackgroundFails)
{
    SMinigameWorld world;
    EditFieldText(*world.board, "Background Object", "");
    ASSERT_TRUE(world.board->IsVisible());
    CCapturedLog log;
    world.Prepare();
    EXPECT_TRUE(log.HasLine("Minigame background is not specified !"));
    EXPECT_FALSE(log.Has("HO MG BKG"));
    EXPECT_FALSE(world.desk->HasHoMinigame());
    EXPECT_EQ(world.board->GetParent(), world.target);
    EXPECT_EQ(world.target->GetChildCount(), 3u) << "nothing copied";
    EXPECT_FALSE(world.board->IsVisible());
    EXPECT_FALSE(CHOInventory::IsHoReplacementGameActive());
    world.desk->CompleteScene();
    EXPECT_TRUE(world.desk->IsFinished(false)) << "completing finds the items";
}

// A background that cannot be copied: the hierarchy's copy of it is refused, as for a class whose objects the
// program cannot create. The minigame stays where it was, and the scene does not keep it: the template's state
// would read as a game shown over the scene, so the back key would drive the shared template and the scene's
// finds would go unreported. The scene plays as an item search.
TEST(HOMinigame, ABackgroundThatCannotBeCopiedLeavesTheSceneToItsItems)
{
    SMinigameWorld world;
    world.m_Project->SetActiveHierarchy(world.m_Hierarchy);
    auto sealed = world.Make<CTestSealedBackground>("Sealed", world.target);
    const SSealedBackgrounds refused;
    SetHOReference(*world.board, "Background Object", *sealed);
    world.RecordLists(world.inventory, {"OnReplacementGameShown", "OnReplacementGameHidden"});

    CCapturedLog log;
    world.Prepare();
    std::vector<std::string> lines;
    for (const std::string& line : log.Lines())
    {
        if (line.rfind("HO MG", 0) == 0 || line.find("HoMinigame") != std::string::npos)
            lines.push_back(line);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"HO MG BKG Colning ...", "Can't clone HoMinigame background object !"}));
    EXPECT_TRUE(log.Has("Failed to load object")) << "the hierarchy refused the copy";
    EXPECT_EQ(world.board->GetBackground(), sealed) << "left unchanged";
    EXPECT_EQ(world.board->GetParent(), world.target);
    EXPECT_FALSE(world.board->GetHoInstance());
    EXPECT_FALSE(world.board->IsVisible()) << "out of sight";
    EXPECT_FALSE(sealed->GetMinigame());
    EXPECT_EQ(world.target->GetChildCount(), 4u) << "nothing copied";

    EXPECT_FALSE(world.desk->HasHoMinigame());
    EXPECT_FALSE(CHOInventory::IsHoReplacementGameActive());

    world.ClearAchievementEvents();
    world.items[0]->PickItem();
    EXPECT_EQ(world.AchievementEvents(), (std::vector<std::string>{"8/1024/2"})) << "the find is reported";
    world.inventory->ShowHoReplacementGame();
    EXPECT_FALSE(world.board->IsMinigameActive());
    world.m_Project->HandleKey(kBackKey, 0, false);
    EXPECT_FALSE(sealed->IsMinigameHidden()) << "the template is not driven";
    EXPECT_TRUE(HOJournal().empty()) << "nothing was shown, nothing hidden";
}

// The base class implements no game: it neither starts nor shows hints.
TEST(HOMinigame, TheBaseClassRefusesToStartAndToHint)
{
    SHOWorld world;
    auto base = world.Make<CHoMinigameBase>("Base");
    CCapturedLog log;
    base->StartMinigame();
    base->ShowHintEffect();
    EXPECT_TRUE(log.HasLine("DoStartMinigame not implemented in 'CHoMinigameBase' minigame class !"));
    EXPECT_TRUE(log.HasLine("ShowHintEffect not implemented in CHoMinigameBase"));
    EXPECT_FALSE(base->IsMinigameActive());
    EXPECT_TRUE(world.AchievementEvents().empty());
}

// A minigame that starts reports (1, 9) and (3, 9), pauses with (4, 768, 9) and (2, 9); cancelling a paused one
// resumes it first, then ends it with "OnCancel".
TEST(HOMinigame, StartPauseAndCancelReportTheirEvents)
{
    SMinigameWorld world;
    EditFieldText(*world.backdrop, "Hide HO When Game Shown ", "1");
    world.Prepare();
    world.RecordTriggers(world.board, {"OnCancel"});
    world.ClearAchievementEvents();

    world.desk->StartHoMinigame();
    EXPECT_TRUE(world.board->IsMinigameActive());
    EXPECT_EQ(world.AchievementEvents(), kStartEvents);
    EXPECT_FALSE(world.desk->IsVisible()) << "the scene hides while the minigame runs";
    world.ClearAchievementEvents();

    world.desk->PauseHoMinigame();
    EXPECT_TRUE(world.board->IsMinigamePaused());
    EXPECT_EQ(world.AchievementEvents(), kStopEvents);
    EXPECT_TRUE(world.desk->IsVisible());
    EXPECT_FALSE(world.board->IsMinigameShown());
    world.ClearAchievementEvents();

    world.board->CancelMinigame();
    std::vector<std::string> expected = kStartEvents;
    expected.insert(expected.end(), kStopEvents.begin(), kStopEvents.end());
    EXPECT_EQ(world.AchievementEvents(), expected);
    EXPECT_EQ(HOJournal(), std::vector<std::string>{"OnCancel"});
    EXPECT_TRUE(world.board->IsMinigameFinished());
    EXPECT_FALSE(world.board->IsMinigameActive());
    EXPECT_TRUE(world.desk->IsVisible());
    EXPECT_TRUE(world.board->GetBackground()) << "already hidden: nothing is destroyed";
}

// While the background's show or hide scenario plays, the scene's items refuse to be picked; the scenario's
// end lets them again. A hide during the show drives the show to its end first.
TEST(HOMinigame, ItemPicksAreRefusedDuringTheTransitions)
{
    SMinigameWorld world;
    auto show = world.AddScenario("Show");
    auto hide = world.AddScenario("Hide");
    SetHOReference(*world.backdrop, "Show Scenario", *show);
    SetHOReference(*world.backdrop, "Hide Scenario", *hide);
    world.Prepare();
    auto copy = world.board->GetBackground();
    ASSERT_TRUE(copy);
    auto copiedShow = DynamicCast<CScenario>(copy->FindChild("Show"));
    // The references of the copy point at the template's scenarios, which live outside it.
    EXPECT_FALSE(copiedShow);
    ASSERT_FALSE(world.desk->IsBlockedByMinigame());

    world.desk->StartHoMinigame();
    EXPECT_TRUE(show->IsPlaying());
    EXPECT_TRUE(world.desk->IsBlockedByMinigame());
    EXPECT_FALSE(world.items[0]->CanBePicked());
    EXPECT_FALSE(copy->IsEnabled());
    EXPECT_TRUE(world.board->IsMinigameActive()) << "started before the show ends";

    world.RunFrames(40);
    EXPECT_FALSE(show->IsPlaying());
    EXPECT_FALSE(world.desk->IsBlockedByMinigame());
    EXPECT_TRUE(copy->IsEnabled());

    world.desk->ResumeHoMinigame();
    world.desk->PauseHoMinigame();
    EXPECT_TRUE(hide->IsPlaying());
    EXPECT_TRUE(world.desk->IsBlockedByMinigame());
    world.desk->ResumeHoMinigame();
    EXPECT_FALSE(hide->IsPlaying()) << "a show drives a running hide to its end";
    EXPECT_TRUE(show->IsPlaying());
    world.desk->PauseHoMinigame();
    EXPECT_FALSE(show->IsPlaying()) << "and a hide a running show";
    EXPECT_TRUE(world.board->IsMinigamePaused());
    world.RunFrames(40);
    EXPECT_FALSE(world.desk->IsBlockedByMinigame());
    EXPECT_EQ(show->GetTriggerCount(), hide->GetTriggerCount()) << "each scenario connected once";
}

// A minigame cancelled while its background shows goes, with the background, at the end of the hide that
// follows.
TEST(HOMinigame, AFinishedMinigameGoesWithItsBackgroundAtTheNextHide)
{
    SMinigameWorld world;
    world.Prepare();
    world.desk->StartHoMinigame();
    ASSERT_TRUE(world.board->IsMinigameShown());
    std::weak_ptr<CHoMinigameBackground> background = world.board->GetBackground();
    std::weak_ptr<CTestHoMinigame> board = world.board;
    ASSERT_FALSE(background.expired());
    world.board.reset();
    board.lock()->CancelMinigame();
    EXPECT_TRUE(background.expired());
    EXPECT_FALSE(world.desk->HasHoMinigame()) << "the minigame went with it";
}

TEST(HOMinigame, BlockHOZoomingBlocksTheScenesZoom)
{
    SMinigameWorld world;
    EditFieldText(*world.backdrop, "Block HO Zooming", "1");
    // The zoom to block is the one of the 2-D scene the HO scene lies in.
    ASSERT_TRUE(world.m_Hierarchy->MoveObject(world.desk, world.m_Scene, false));
    ASSERT_FALSE(world.m_Scene->IsZoomingBlocked());
    world.Prepare();
    EXPECT_TRUE(world.m_Scene->IsZoomingBlocked());
    world.m_Scene->SetZoomingBlocked(false);
    world.board->EnterLocation();
    EXPECT_TRUE(world.m_Scene->IsZoomingBlocked()) << "set again on every enter";
}

// ---- The inventory's replacement-game operations --------------------------------------------------------

TEST(HOReplacementGame, TheQueriesWarnWithoutARunningScene)
{
    SHOWorld world;
    world.AddInventory();
    CCapturedLog log;
    EXPECT_FALSE(CHOInventory::IsHoReplacementGameAvailable());
    EXPECT_FALSE(CHOInventory::IsHoReplacementGameActive());
    EXPECT_EQ(log.CountLine("Trying to check HO replacement game when no HO scene is active."), 2);
}

// Showing starts the game and fires "OnReplacementGameShown"; a second show warns; hiding pauses it and fires
// "OnReplacementGameHidden"; a second hide warns; showing again resumes it.
TEST(HOReplacementGame, ShowAndHideToggleTheScenesMinigame)
{
    SMinigameWorld world;
    world.Prepare();
    world.RecordLists(world.inventory, {"OnReplacementGameShown", "OnReplacementGameHidden"});
    EXPECT_TRUE(CHOInventory::IsHoReplacementGameAvailable());
    EXPECT_FALSE(CHOInventory::IsHoReplacementGameActive());

    CCapturedLog log;
    world.inventory->ShowHoReplacementGame();
    EXPECT_TRUE(world.board->IsMinigameActive());
    EXPECT_TRUE(CHOInventory::IsHoReplacementGameActive());
    world.inventory->ShowHoReplacementGame();
    EXPECT_EQ(log.CountLine("Replacement Minigame already shown"), 1);

    world.inventory->HideHoReplacementGame();
    EXPECT_TRUE(world.board->IsMinigamePaused());
    EXPECT_FALSE(CHOInventory::IsHoReplacementGameActive());
    world.inventory->HideHoReplacementGame();
    EXPECT_EQ(log.CountLine("Replacement Minigame already hidden"), 1);

    world.inventory->ShowHoReplacementGame();
    EXPECT_FALSE(world.board->IsMinigamePaused());
    EXPECT_EQ(HOJournal(), (std::vector<std::string>{"OnReplacementGameShown", "OnReplacementGameHidden",
                                                     "OnReplacementGameShown"}));
}

TEST(HOReplacementGame, ACompleteSceneShowsNothing)
{
    SMinigameWorld world;
    world.Prepare();
    world.RecordLists(world.inventory, {"OnReplacementGameShown"});
    for (const auto& item : world.items)
        item->PickItem();
    ASSERT_TRUE(world.desk->IsFinished(false));
    world.inventory->ShowHoReplacementGame();
    EXPECT_FALSE(world.board->IsMinigameActive());
    EXPECT_TRUE(HOJournal().empty());
}

// The collecting minigames take one unfound item of the running scene; none once all are found or no scene
// runs.
TEST(HOReplacementGame, CollectRandomItemPicksAnUnfoundItem)
{
    SMinigameWorld world;
    auto first = world.inventory->CollectRandomItem();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->IsFound());
    auto second = world.inventory->CollectRandomItem();
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_FALSE(world.inventory->CollectRandomItem());
    auto idle = world.AddInventory("Idle", true, false);
    EXPECT_FALSE(idle->CollectRandomItem());
}

// The back key hides a shown replacement game and goes no further down its chain; with the game hidden it
// does not show it again.
TEST(HOReplacementGame, TheBackKeyHidesAShownGame)
{
    SMinigameWorld world;
    world.m_Project->SetActiveHierarchy(world.m_Hierarchy);
    world.Prepare();
    world.inventory->ShowHoReplacementGame();
    ASSERT_TRUE(CHOInventory::IsHoReplacementGameActive());
    world.m_Project->HandleKey(kBackKey, 0, false);
    EXPECT_FALSE(CHOInventory::IsHoReplacementGameActive());
    EXPECT_TRUE(world.board->IsMinigamePaused());
    world.m_Project->HandleKey(kBackKey, 0, false);
    EXPECT_TRUE(world.board->IsMinigamePaused());
    EXPECT_FALSE(CHOInventory::IsHoReplacementGameActive());
}

// The back key that hides the replacement game also drops the gesture in progress, so the press that was
// going on ends in no click on what lies under the game.
TEST(HOReplacementGame, TheBackKeyDropsTheGestureInProgress)
{
    SMinigameWorld world;
    world.m_Project->SetActiveHierarchy(world.m_Hierarchy);
    world.Prepare();
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    std::shared_ptr<IWidgetsInputManager> manager = input ? input->GetWidgetsInputManager() : nullptr;
    ASSERT_TRUE(manager) << "the game's input service";
    world.inventory->ShowHoReplacementGame();
    const int32_t press = manager->BeginTouchSequence(vec2{512.0f, 384.0f}, true);
    ASSERT_TRUE(manager->IsSequenceTracked(press));
    world.m_Project->HandleKey(kBackKey, 0, false);
    EXPECT_FALSE(CHOInventory::IsHoReplacementGameActive());
    EXPECT_FALSE(manager->IsSequenceTracked(press)) << "the press was dropped";
}

// A zoom open over the scene closes when its replacement game shows: the game takes the whole scene.
TEST(HOReplacementGame, ShowingClosesAnOpenZoom)
{
    SMinigameWorld world;
    world.Prepare();
    auto zoomScene = world.Make<CZoomScene>("ZoomScene", world.m_Root);
    zoomScene->OnLoad();
    // The closing animation is content data; here the scene's own "OnHide" ends it at once.
    zoomScene->ConnectTriggerTo("OnHide", zoomScene.get(), "AfterHide");
    auto zoom = world.Make<CZoomContent>("Zoom");
    zoomScene->SetZoomContent(zoom);
    zoom->SetVisible(true);
    ASSERT_EQ(CZoomScene::GetOpenZoomScene(), zoomScene);
    world.inventory->ShowHoReplacementGame();
    EXPECT_TRUE(world.board->IsMinigameActive());
    EXPECT_FALSE(CZoomScene::IsZoomOpen());
}
} // namespace Tovra::Test
