// The minigame base: launching (at once or on entering its location), pausing, finishing as solved or
// skipped, the records each sends, the skip's refusals, saving and loading a running game, and the services
// it offers while it runs (HUD mode, guidelines, animators, held piece and carried image, developer keys,
// help-text fonts).

#include <gtest/gtest.h>

#include "Include/RTTI/FunctionDefImpl.h"

#include "core/Source/GameObjects/CImageButton.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Switchers/CHierarchySwitcher.h"
#include "core/Source/GameObjects/Zoom/CZoomContent.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/Input/CActiveWidgetsFilter.h"
#include "core/Source/Input/CLowLevelInput.h"
#include "core/Source/Input/CWidgetsInputManager.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/Widgets/CButton.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Input/InputKeys.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "platform/Source/Host/LowLevelInput.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
// A minigame that counts its hooks and lets the test hold a piece.
class CCountingMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CCountingMinigame, CBaseMinigame)

public:
    void InitializeGame() override { ++m_Initializations; }
    void StartGame() override { ++m_Starts; }
    void SkipGame() override
    {
        if (m_GuidelinesOnSkip)
            ShowGuidelines(true, nullptr);
        CBaseMinigame::SkipGame();
    }
    void Hold(const std::shared_ptr<CMinigameObject>& piece, bool followsPointer)
    {
        SetHeldPiece(piece, followsPointer);
    }

    int m_Initializations = 0;
    int m_Starts = 0;
    bool m_GuidelinesOnSkip = false;
};

TV_RTTI_IMPLEMENT(CCountingMinigame, 0)

bool CCountingMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{

// Players of a fresh profile manager, the active one at the difficulty asked.
struct SPlayers
{
    SPlayers()
    {
        static int run = 0;
        CProfileManager::ReleaseInstance();
        CProfileManager::CreateInstance();
        m_Profiles = CProfileManager::GetInstance();
        m_Profiles->SetGameFolder("Minigames" + std::to_string(++run));
        m_Profiles->SetCompanyFolder("Halvane");
        m_Player = m_Profiles->CreateNewProfile("Player");
        m_Profiles->SetActiveProfile(m_Player);
    }
    ~SPlayers()
    {
        m_Player.reset();
        m_Profiles.reset();
        CProfileManager::ReleaseInstance();
        CProfileManager::CreateInstance();
    }
    std::shared_ptr<CProfileManager> m_Profiles;
    std::shared_ptr<CProfile> m_Player;
};

IActiveWidgetsFilter& FilterOf(SGestureRig& rig)
{
    return *rig.m_Input->GetWidgetsInputManager()->GetActiveWidgetsFilter();
}
} // namespace

// ---- Launch ----------------------------------------------------------------------------------------------

TEST(MinigameLaunch, FromAnotherLocationItWaitsAndEnteringLaunchesIt)
{
    SProjectWorld world;
    auto minigame = world.h.Make<CCountingMinigame>("MG1");
    std::shared_ptr<CHierarchy> elsewhere = CHierarchy::Create(false, false);
    world.m_Project->SetActiveHierarchy(elsewhere);
    minigame->LaunchGame();
    EXPECT_FALSE(minigame->IsRunning());
    EXPECT_TRUE(minigame->GetStartOnEnter());
    EXPECT_EQ(minigame->m_Starts, 0);

    world.m_Project->SetActiveHierarchy(world.h.m_Hierarchy);
    minigame->EnterLocation();
    EXPECT_TRUE(minigame->IsRunning());
    EXPECT_FALSE(minigame->GetStartOnEnter());
    EXPECT_EQ(minigame->m_Initializations, 1);
    EXPECT_EQ(minigame->m_Starts, 1);
    elsewhere->Finalize();
}

TEST(MinigameLaunch, ADataOnlyHierarchyLaunchesNothing)
{
    SMinigameHierarchy h(true);
    auto minigame = h.Make<CCountingMinigame>("MG1");
    minigame->LaunchGame();
    EXPECT_FALSE(minigame->IsRunning());
    EXPECT_FALSE(minigame->GetStartOnEnter());
}

TEST(MinigameLaunch, LaunchesOnceAndAfterAPauseStartsAgainWithoutBuildingAgain)
{
    SMinigameWorld h;
    auto minigame = h.Make<CCountingMinigame>("MG1");
    h.Hear(minigame);
    CCapturedLog log;
    minigame->LaunchGame();
    EXPECT_TRUE(log.HasLine("Starting 'CCountingMinigame' minigame on hierarchy 'Loc A'"));
    EXPECT_EQ(MinigameJournal(),
              (std::vector<std::string>{"achievement Enter", "achievement Start", "trigger Minigame started",
                                        "actions OnStart", "reporter startmg " + minigame->GetPath(),
                                        "started " + minigame->GetPath()}));
    EXPECT_FALSE(minigame->IsFirstTimeInitialized());
    EXPECT_FALSE(minigame->IsFirstTimeStarted());
    MinigameJournal().clear();
    minigame->LaunchGame();
    EXPECT_TRUE(MinigameJournal().empty()) << "a second launch raises nothing";

    minigame->PauseGame();
    EXPECT_FALSE(minigame->IsRunning());
    minigame->LaunchGame();
    EXPECT_EQ(minigame->m_Initializations, 1);
    EXPECT_EQ(minigame->m_Starts, 2);
    EXPECT_EQ(JournalLines("achievement"),
              (std::vector<std::string>{"achievement Finish+768", "achievement Leave", "achievement Enter",
                                        "achievement Start"}));
    EXPECT_EQ(JournalLines("trigger"),
              (std::vector<std::string>{"trigger Minigame stopped", "trigger Minigame started"}));
    EXPECT_EQ(JournalLines("actions"), (std::vector<std::string>{"actions OnPaused", "actions OnStart"}));
}

TEST(MinigameLaunch, AFinishedMinigameNeverRunsAgain)
{
    SMinigameWorld h;
    auto minigame = h.Make<CCountingMinigame>("MG1");
    minigame->LaunchGame();
    minigame->FinishGame();
    ASSERT_TRUE(minigame->IsFinished());
    minigame->LaunchGame();
    minigame->EnterLocation();
    EXPECT_FALSE(minigame->IsRunning());
    EXPECT_EQ(minigame->m_Starts, 1);
    minigame->PauseGame();
    minigame->FinishGame();
    EXPECT_EQ(JournalLines("trigger").size(), 0u);
}

// ---- Finish and skip -------------------------------------------------------------------------------------

TEST(MinigameFinish, ASolvedFinishTellsContentThenPlaysItsSoundAndReports)
{
    SMinigameWorld h;
    auto minigame = h.Make<CCountingMinigame>("MG1");
    h.Hear(minigame);
    minigame->LaunchGame();
    MinigameJournal().clear();
    minigame->FinishGame();
    EXPECT_TRUE(minigame->IsFinished());
    EXPECT_FALSE(minigame->IsRunning());
    EXPECT_FALSE(minigame->WasSkipped());
    const std::string path = minigame->GetPath();
    EXPECT_EQ(MinigameJournal(),
              (std::vector<std::string>{"achievement Finish", "analytics ce_minigamecomplete solve",
                                        "achievement Leave", "trigger Minigame finished", "actions OnFinished",
                                        "sound Minigame_Finishing", "reporter finishmg " + path + " 0",
                                        "finished " + path}));
}

TEST(MinigameFinish, AFinishAsksTheProjectToSaveAndReportsThePlayTime)
{
    SProjectWorld world;
    auto minigame = world.h.Make<CCountingMinigame>("MG1");
    world.m_Project->SetActiveHierarchy(world.h.m_Hierarchy);
    world.m_Content->SetPlayTime(1000);
    minigame->LaunchGame();
    world.m_Content->SetPlayTime(4500);
    EXPECT_EQ(minigame->GetPlayTime(), 3500) << "the running clock counts";
    EXPECT_EQ(minigame->UpdateReportedPlayTime(), 3500);
    world.m_Project->ClearSaveRequest();
    minigame->FinishGame();
    EXPECT_TRUE(world.m_Project->IsSaveRequested());
    world.m_Content->SetPlayTime(9000);
    EXPECT_EQ(minigame->GetPlayTime(), 3500) << "the clock stopped at the finish";
}

TEST(MinigameSkip, ASkipFinishesWithItsOwnEventsAndRecords)
{
    SMinigameWorld h;
    auto minigame = h.Make<CCountingMinigame>("MG1");
    h.Hear(minigame);
    minigame->LaunchGame();
    MinigameJournal().clear();
    CCapturedLog log;
    minigame->SkipMinigame();
    EXPECT_TRUE(log.HasLine("Skipping MG MG1"));
    EXPECT_TRUE(minigame->IsFinished());
    EXPECT_TRUE(minigame->WasSkipped());
    EXPECT_FALSE(minigame->IsSkipping());
    const std::string path = minigame->GetPath();
    // No project: no game time, so the reported time is the skip time below 0.
    EXPECT_EQ(MinigameJournal(),
              (std::vector<std::string>{"trigger Minigame skipped", "actions OnSkipped", "sound Minigame_Skipping",
                                        "achievement Finish+512", "analytics ce_minigamecomplete skip",
                                        "analytics ce_minigameskip Loc_A", "achievement Leave",
                                        "trigger Minigame finished", "actions OnFinished",
                                        "sound Minigame_Finishing", "reporter skipmg " + path + " -60000",
                                        "skipped " + path}));
}

TEST(MinigameSkip, TheSkipRecordCarriesThePlayTimeLessTheSkipTime)
{
    SProjectWorld world;
    auto minigame = world.h.Make<CCountingMinigame>("MG1");
    world.m_Project->SetActiveHierarchy(world.h.m_Hierarchy);
    CSceneServiceScope<std::shared_ptr<IEventReporter>> reporting(SceneServices().m_EventReporter,
                                                                  MakeJournalReporter());
    EditFieldText(*minigame, "Logic.Minigame Time", "3");
    minigame->LaunchGame();
    world.m_Content->SetPlayTime(4250);
    MinigameJournal().clear();
    minigame->InvokeSkip();
    EXPECT_EQ(JournalLines("reporter"), (std::vector<std::string>{"reporter skipmg " + minigame->GetPath() + " 1250"}));
}

TEST(MinigameSkip, ASkipThatFinishedNothingLeavesALaterSolveASolve)
{
    SMinigameWorld h;
    auto minigame = h.Make<CCountingMinigame>("MG1");
    h.Hear(minigame);
    minigame->InvokeSkip();
    EXPECT_EQ(JournalLines("trigger"), (std::vector<std::string>{"trigger Minigame skipped"}));
    EXPECT_EQ(JournalLines("sound"), (std::vector<std::string>{"sound Minigame_Skipping"}));
    EXPECT_FALSE(minigame->IsFinished());
    EXPECT_FALSE(minigame->IsSkipping());
    MinigameJournal().clear();
    minigame->LaunchGame();
    minigame->FinishGame();
    EXPECT_FALSE(minigame->WasSkipped());
    EXPECT_EQ(JournalLines("analytics"), (std::vector<std::string>{"analytics ce_minigamecomplete solve"}));
}

TEST(MinigameSkip, IsRefusedWhileAnItemIsHeldAnImageCarriedOrTheHUDIsElsewhere)
{
    struct SCase
    {
        const char* name;
        bool dontTouchHUD;
        bool skips;
    };
    enum EBlock
    {
        kItem,
        kImage,
        kOtherHUD,
    };
    for (const EBlock block : {kItem, kImage, kOtherHUD})
    {
        for (const bool dontTouchHUD : {false, true})
        {
            SMinigameWorld h;
            SMinigameHierarchy other;
            auto minigame = h.Make<CCountingMinigame>("MG1");
            minigame->SetDontTouchHUD(dontTouchHUD);
            std::shared_ptr<CInventory> inventory;
            std::shared_ptr<CHUD> hud;
            if (block == kItem)
            {
                inventory = h.Make<CInventory>("Inventory");
                inventory->SetSelectedItem(h.Make<CItem>("Key"));
            }
            if (block == kOtherHUD)
            {
                hud = other.Make<CHUD>("HUD");
                hud->OnLoad();
            }
            minigame->LaunchGame();
            if (block == kImage)
                minigame->SetCarriedCursorImage("gear.png");
            minigame->SkipMinigame();
            // "Dont touch HUD" leaves the HUD and the inventory out of the question, never the carried image.
            const bool skipped = dontTouchHUD && block != kImage;
            EXPECT_EQ(minigame->IsFinished(), skipped) << block << " " << dontTouchHUD;
            if (block == kImage)
                minigame->SetCarriedCursorImage("");
        }
    }
    SMinigameWorld h;
    auto idle = h.Make<CCountingMinigame>("Idle");
    idle->SkipMinigame();
    EXPECT_TRUE(MinigameJournal().empty()) << "a minigame that does not run is not skipped";
}

TEST(MinigameSkip, TheSkipTimeFollowsTheDifficulty)
{
    SMinigameHierarchy h;
    auto minigame = h.Make<CCountingMinigame>("MG1");
    EXPECT_EQ(minigame->GetMinigameTime(), 60.0f) << "no player";
    SPlayers players;
    const struct
    {
        int32_t difficulty;
        float time;
    } cases[] = {{0, 60.0f}, {1, 90.0f}, {2, 120.0f}, {3, 120.0f}, {-1, 60.0f}, {7, 60.0f}};
    for (const auto& c : cases)
    {
        players.m_Player->SetDifficulty(c.difficulty);
        EXPECT_EQ(minigame->GetMinigameTime(), c.time) << c.difficulty;
    }
}

TEST(MinigameReset, ABaseMinigameSaysItCannotReset)
{
    SMinigameHierarchy h;
    auto minigame = h.Make<CBaseMinigame>("MG1");
    minigame->LaunchGame();
    CCapturedLog log;
    minigame->ResetGame();
    EXPECT_TRUE(log.HasLine("Reset function not implemented in this minigame"));
    EXPECT_TRUE(minigame->IsRunning());
}

// ---- Saving and loading ----------------------------------------------------------------------------------

TEST(MinigameSave, ARunningMinigameLoadedResumesWithoutStartingAgain)
{
    std::string saved;
    {
        SMinigameWorld h;
        auto hud = h.MakeHUD();
        auto minigame = h.Make<CCountingMinigame>("MG1");
        minigame->LaunchGame();
        hud->AdvanceSkipProgress(12.5f);
        minigame->LeaveLocation();
        EXPECT_EQ(minigame->GetSkipSavedTime(), 12.5f) << "leaving kept the skip progress";
        EXPECT_EQ(hud->GetHUDMode(), CHUD::kInventoryMode);
        std::shared_ptr<IStream> stream = MemoryStream::Create("save");
        h->SaveXmlToStream(StreamWriter::Create(stream, false));
        saved.assign(reinterpret_cast<const char*>(stream->GetData()), stream->GetSize());
    }
    SMinigameWorld loaded;
    loaded->LoadHierarchyFromNode(ParseXmlText(saved), true, nullptr);
    auto minigame = FindObjectNamed<CCountingMinigame>(*loaded.m_Hierarchy, "MG1");
    auto hud = FindObjectNamed<CHUD>(*loaded.m_Hierarchy, "HUD");
    ASSERT_NE(minigame, nullptr);
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(minigame->IsRunning());
    EXPECT_FALSE(minigame->IsFirstTimeInitialized());
    MinigameJournal().clear();
    minigame->EnterLocation();
    EXPECT_EQ(minigame->m_Starts, 0);
    EXPECT_EQ(minigame->m_Initializations, 1);
    EXPECT_EQ(hud->GetHUDMode(), CHUD::kMinigameMode);
    EXPECT_EQ(hud->GetCurrentMinigame(), minigame);
    EXPECT_EQ(hud->GetRestoredSkipTime(), 12.5f);
    EXPECT_EQ(JournalLines("achievement"), (std::vector<std::string>{"achievement Enter", "achievement Start"}));
}

// ---- HUD and guidelines ----------------------------------------------------------------------------------

TEST(MinigameHUD, TheRunningMinigameHoldsTheHUDAndGivesItBackWithItsProgress)
{
    SMinigameWorld h;
    auto hud = h.MakeHUD();
    auto minigame = h.Make<CCountingMinigame>("MG1");
    EditFieldText(*minigame, "Logic.Help Text", "Turn the rings");
    minigame->LaunchGame();
    EXPECT_EQ(hud->GetHUDMode(), CHUD::kMinigameMode);
    EXPECT_TRUE(minigame->IsHUDOwner());
    EXPECT_EQ(hud->GetSkipTime(), 60.0f);
    EXPECT_EQ(hud->GetHelpText(), "Turn the rings");
    hud->AdvanceSkipProgress(20.0f);
    minigame->PauseGame();
    EXPECT_EQ(hud->GetHUDMode(), CHUD::kInventoryMode) << "a paused minigame hands the HUD back";
    EXPECT_EQ(minigame->GetSkipSavedTime(), 20.0f);
    minigame->LaunchGame();
    EXPECT_EQ(hud->GetRestoredSkipTime(), 20.0f) << "the timer goes on from there";
    minigame->FinishGame();
    EXPECT_EQ(hud->GetHUDMode(), CHUD::kInventoryMode);
    EXPECT_EQ(hud->GetCurrentMinigame(), nullptr);
}

TEST(MinigameHUD, AMinigameInAHiddenZoomOrBesideAnotherHierarchysHUDNeverAttaches)
{
    SMinigameWorld h;
    auto hud = h.MakeHUD();
    auto zoom = h.Make<CZoomContent>("Zoom");
    zoom->SetVisible(false);
    auto inZoom = h.Make<CCountingMinigame>("InZoom", zoom);
    inZoom->LaunchGame();
    EXPECT_EQ(hud->GetHUDMode(), CHUD::kInventoryMode);
    zoom->SetVisible(true);
    inZoom->OnZoomShowed();
    EXPECT_EQ(hud->GetCurrentMinigame(), inZoom);
    inZoom->OnZoomHidden();
    EXPECT_EQ(hud->GetHUDMode(), CHUD::kInventoryMode);

    SMinigameHierarchy other;
    auto otherHUD = other.Make<CHUD>("OtherHUD");
    otherHUD->OnLoad();
    auto minigame = h.Make<CCountingMinigame>("MG1");
    minigame->LaunchGame();
    EXPECT_EQ(otherHUD->GetHUDMode(), CHUD::kInventoryMode);
    EXPECT_FALSE(minigame->IsHUDOwner());
}

TEST(MinigameHUD, HintsPointOnlyAtAMinigameThatRunsOrWaitsInView)
{
    SMinigameWorld h;
    auto zoom = h.Make<CZoomContent>("Zoom");
    auto minigame = h.Make<CCountingMinigame>("MG1", zoom);
    EXPECT_FALSE(minigame->IsMinigameHintAvailable()) << "idle";
    minigame->LaunchGame();
    EXPECT_TRUE(minigame->IsMinigameHintAvailable());
    zoom->SetVisible(false);
    EXPECT_FALSE(minigame->IsMinigameHintAvailable()) << "its zoom is closed";
    zoom->SetVisible(true);
    minigame->SetDontTouchHUD(true);
    EXPECT_FALSE(minigame->IsMinigameHintAvailable());
    minigame->SetDontTouchHUD(false);
    minigame->FinishGame();
    EXPECT_FALSE(minigame->IsMinigameHintAvailable());
    EXPECT_TRUE(minigame->IsHintAvailable());
    EXPECT_FALSE(minigame->ShouldUseUpHint());
}

TEST(MinigameHUD, TheGuidelinesToggleAndAreNeverShownDuringASkip)
{
    SMinigameWorld h;
    auto zooms = h.Make<CZoomScene>("Zooms");
    auto popup = h.Make<CPopUpContent>("Guidelines", zooms);
    popup->SetVisible(false);
    auto minigame = h.Make<CCountingMinigame>("MG1");
    EditFieldText(*minigame, "Logic.Guidelines popup", GuidToString(popup->GetGuid()));
    minigame->ToggleGuidelines(nullptr);
    EXPECT_TRUE(popup->IsVisible());
    EXPECT_EQ(zooms->GetCurrentContent(), popup);
    minigame->ToggleGuidelines(nullptr);
    EXPECT_FALSE(popup->IsEnabled()) << "its zoom scene hides it";

    SMinigameWorld other;
    auto otherZooms = other.Make<CZoomScene>("Zooms");
    auto otherPopup = other.Make<CPopUpContent>("Guidelines", otherZooms);
    otherPopup->SetVisible(false);
    auto skipped = other.Make<CCountingMinigame>("MG2");
    EditFieldText(*skipped, "Logic.Guidelines popup", GuidToString(otherPopup->GetGuid()));
    skipped->m_GuidelinesOnSkip = true;
    skipped->LaunchGame();
    skipped->InvokeSkip();
    EXPECT_FALSE(otherPopup->IsVisible()) << "asked to show while the skip runs";
    EXPECT_TRUE(skipped->IsFinished());
}

// ---- Frame services --------------------------------------------------------------------------------------

TEST(MinigameFrame, AnimatorsWaitTheirDelayAndFastForwardEndsThemAll)
{
    SMinigameHierarchy h;
    auto minigame = h.Make<CCountingMinigame>("MG1");
    auto piece = h.Make<CMinigameObject>("Piece", minigame);
    minigame->AddPathWalker(piece, CLinePath(1.0f, vec2{10.0f, 0.0f}), 0.3f);
    float remaining = 5.0f;
    EXPECT_TRUE(minigame->IsAnimating(remaining));
    EXPECT_EQ(remaining, 0.0f);
    minigame->Update(0.5f);
    EXPECT_NEAR(piece->GetPosition().x, 2.0f, 1e-4f) << "0.2 s of the walk";
    EXPECT_FALSE(minigame->HasNoAnimators());
    minigame->AddRotator(piece, 1.0f, 10.0f);
    minigame->AddFader(piece, false, 10.0f);
    minigame->FastForward();
    EXPECT_TRUE(minigame->HasNoAnimators());
    EXPECT_EQ(piece->GetPosition().x, 10.0f);
    EXPECT_EQ(piece->GetRotation(), 1.0f);
    EXPECT_FALSE(piece->IsVisibleLocal());
}

TEST(MinigameFrame, AnimatorsAddedDuringAFrameWaitForTheNext)
{
    SMinigameHierarchy h;
    auto minigame = h.Make<CCountingMinigame>("MG1");
    auto piece = h.Make<CMinigameObject>("Piece", minigame);
    auto other = h.Make<CMinigameObject>("Other", minigame);
    // Hiding the piece runs content that starts another animator on the same list.
    struct SFadeListener
    {
        static void Add(CCountingMinigame& minigame, const std::shared_ptr<CMinigameObject>& other)
        {
            for (int i = 0; i < 20; ++i)
                minigame.AddPathWalker(other, CLinePath(1.0f, vec2{1.0f, 0.0f}));
        }
    };
    class CAddingFader final : public CForwarder
    {
    public:
        CAddingFader(CCountingMinigame& minigame, std::shared_ptr<CMinigameObject> other)
            : CForwarder(nullptr), m_Minigame(minigame), m_Other(std::move(other))
        {
        }
        void Complete() override {}
        bool IsFinished() const override { return m_Done; }
        void Advance(float) override
        {
            SFadeListener::Add(m_Minigame, m_Other);
            m_Done = true;
        }
        CCountingMinigame& m_Minigame;
        std::shared_ptr<CMinigameObject> m_Other;
        bool m_Done = false;
    };
    minigame->GetAnimators().Add(std::make_shared<CAddingFader>(*minigame, other));
    minigame->AddPathWalker(piece, CLinePath(1.0f, vec2{10.0f, 0.0f}));
    minigame->Update(0.5f);
    EXPECT_NEAR(piece->GetPosition().x, 5.0f, 1e-4f) << "the one after the adder still had its frame";
    EXPECT_EQ(other->GetPosition().x, 0.0f) << "the new ones wait for the next frame";
    EXPECT_EQ(minigame->GetAnimators().GetCount(), 21u);
    minigame->Update(0.5f);
    EXPECT_NEAR(other->GetPosition().x, 10.0f, 1e-3f);
}

TEST(MinigameFrame, MovesAWidgetToAPointAtOnceOrAlongAWalk)
{
    SMinigameHierarchy h;
    auto minigame = h.Make<CCountingMinigame>("MG1");
    auto board = h.Make<CWidget>("Board", minigame);
    board->SetPosition(vec2{100.0f, 50.0f});
    board->SetScale(vec2{2.0f, 2.0f});
    auto piece = h.Make<CMinigameObject>("Piece", board);
    EXPECT_EQ(minigame->MoveWidgetTo(piece, vec2{140.0f, 70.0f}, 0.0f), nullptr);
    EXPECT_EQ(piece->GetPositionAbsolute(), (vec2{140.0f, 70.0f}));
    ASSERT_NE(minigame->MoveWidgetTo(piece, vec2{160.0f, 90.0f}, 1.0f), nullptr);
    minigame->Update(1.0f);
    EXPECT_NEAR(piece->GetPositionAbsolute().x, 160.0f, 1e-3f) << "measured in the scaled board's frame";
    EXPECT_NEAR(piece->GetPositionAbsolute().y, 90.0f, 1e-3f);
    minigame->MoveObjectTo(piece, vec2{0.0f, 0.0f}, 0.5f);
    minigame->Update(0.5f);
    EXPECT_EQ(piece->GetPosition(), (vec2{0.0f, 0.0f}));
}

TEST(MinigameFrame, TheRightButtonDropsTheHeldPieceOnlyForTheHUDsMinigame)
{
    SMinigameWorld h;
    SJournalCursorScope cursor;
    SGestureRig rig(h);
    auto hud = h.MakeHUD();
    auto minigame = h.Make<CCountingMinigame>("MG1");
    auto other = h.Make<CCountingMinigame>("MG2");
    auto piece = h.Make<CMinigameObject>("Gear", minigame);
    piece->SetTexture("gear.png");
    minigame->LaunchGame();
    other->LaunchGame();
    ASSERT_EQ(hud->GetCurrentMinigame(), other) << "the last launch holds the HUD";
    minigame->Hold(piece, true);
    rig.Events().MouseButtonDown(vec2{10.0f, 10.0f}, 1, 0);
    rig.Frame();
    minigame->Update(0.016f);
    EXPECT_EQ(minigame->GetHeldPiece(), piece) << "not the HUD's minigame";
    other->PauseGame();
    minigame->AttachToHUD();
    cursor->Take();
    minigame->Update(0.016f);
    EXPECT_EQ(minigame->GetHeldPiece(), nullptr);
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"remove 8"}));
}

TEST(MinigameFrame, DeveloperKeysSkipAndFillTheBarOnlyWithCheatsOnAndTheConsoleHidden)
{
    for (const bool cheats : {false, true})
    {
        SMinigameWorld h;
        SGestureRig rig(h);
        auto hud = h.MakeHUD();
        auto minigame = h.Make<CCountingMinigame>("MG1");
        SetCheatModeEnabled(cheats);
        minigame->LaunchGame();
        rig.Events().KeyDown(CBaseMinigame::kFillSkipKeyH, 0);
        rig.Frame();
        minigame->Update(0.016f);
        EXPECT_EQ(hud->GetSkipProgressTime(), cheats ? 60.0f : 0.0f) << cheats;
        rig.Events().KeyUp(CBaseMinigame::kFillSkipKeyH, 0);
        rig.Events().KeyDown(CBaseMinigame::kSkipKey, 0);
        rig.Frame();
        minigame->Update(0.016f);
        EXPECT_EQ(minigame->IsFinished(), cheats) << cheats;
        EXPECT_EQ(minigame->WasSkipped(), cheats) << cheats;
        SetCheatModeEnabled(false);
    }
    EXPECT_EQ(CharToKey('h'), CBaseMinigame::kFillSkipKeyH);
    EXPECT_EQ(CharToKey('s'), CBaseMinigame::kFillSkipKeyS);
}

// Hears how often a button's "OnClick" fires.
class CClickCounter : public CHierarchyObject
{
    TV_RTTI_CLASS(CClickCounter, CHierarchyObject)

public:
    void Count() { ++m_Count; }
    int m_Count = 0;
};

TV_RTTI_IMPLEMENT(CClickCounter, 0)

bool CClickCounter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(CreateFunction("Count", &CClickCounter::Count));
    return true;
}

TEST(MinigameFrame, AMouseClickOnAPictureButtonSuchAsTheSkipButtonClicksItOnce)
{
    SMinigameWorld h;
    SGestureRig rig(h);
    auto button = h.Make<CImageButton>("Skip");
    button->SetWidth(120.0f);
    button->SetHeight(44.0f);
    auto counter = h.Make<CClickCounter>("Counter");
    ASSERT_TRUE(button->ConnectTriggerTo("OnClick", counter.get(), "Count"));
    rig.Press(vec2{60.0f, 20.0f});
    rig.Wait(50);
    rig.Release(vec2{60.0f, 20.0f});
    rig.Wait(500);
    rig.Frame();
    EXPECT_EQ(counter->m_Count, 1) << "a second click would find the skip question shown and skip at once";
}

TEST(MinigameFrame, ACarriedImageBlocksTheWaysOutUntilItIsPutDown)
{
    SMinigameWorld h;
    SJournalCursorScope cursor;
    SGestureRig rig(h);
    auto minigame = h.Make<CCountingMinigame>("MG1");
    auto switcher = h.Make<CHierarchySwitcher>("Door");
    auto button = h.Make<CButton>("Menu");
    auto imageButton = h.Make<CImageButton>("Map");
    auto piece = h.Make<CMinigameObject>("Gear", minigame);
    minigame->SetCarriedCursorImage("gear.png", vec2{3.0f, 4.0f});
    EXPECT_TRUE(minigame->AreControlsBlocked());
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"image 8 gear.png"}));
    for (const CWidget* widget : {static_cast<CWidget*>(switcher.get()), static_cast<CWidget*>(button.get()),
                                  static_cast<CWidget*>(imageButton.get())})
        EXPECT_FALSE(FilterOf(rig).IsWidgetAllowed(widget)) << widget->GetName();
    EXPECT_TRUE(FilterOf(rig).IsWidgetAllowed(piece.get()));
    minigame->SetCarriedCursorImage("");
    EXPECT_FALSE(minigame->AreControlsBlocked());
    EXPECT_TRUE(FilterOf(rig).IsWidgetAllowed(switcher.get()));

    // Holding a piece as the carried image and letting go gives the piece its picture back.
    piece->SetTexture("gear.png");
    piece->SetTexture("");
    minigame->Hold(piece, false);
    minigame->SetCarriedCursorImage("gear.png");
    minigame->RestrictInputToPieces(true);
    EXPECT_FALSE(FilterOf(rig).IsWidgetAllowed(h.Make<CWidget>("Plain").get()));
    EXPECT_TRUE(FilterOf(rig).IsWidgetAllowed(piece.get()));
    minigame->OnOpenDialog();
    EXPECT_EQ(minigame->GetHeldPiece(), nullptr);
    EXPECT_EQ(piece->GetTextureName(), "gear.png");
    EXPECT_FALSE(minigame->AreControlsBlocked());
    EXPECT_TRUE(FilterOf(rig).IsWidgetAllowed(switcher.get()));
}

TEST(MinigameFrame, AMinigameDestroyedWhileCarryingAnImageWithdrawsItsRequests)
{
    SMinigameWorld h;
    SJournalCursorScope cursor;
    SGestureRig rig(h);
    auto minigame = h.Make<CCountingMinigame>("MG1");
    auto switcher = h.Make<CHierarchySwitcher>("Door");
    minigame->SetCarriedCursorImage("gear.png");
    cursor->Take();
    h->DestroyObject(minigame);
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"remove 8"}));
    EXPECT_TRUE(FilterOf(rig).IsWidgetAllowed(switcher.get()));
}

TEST(MinigameFrame, CollectsItsPiecesAndSetsThemAllAtOnce)
{
    SMinigameHierarchy h;
    auto minigame = h.Make<CCountingMinigame>("MG1");
    auto board = h.Make<CWidget>("Board", minigame);
    auto first = h.Make<CMinigameObject>("First", board);
    auto nested = h.Make<CMinigameObject>("Nested", first);
    auto second = h.Make<CMinigameObject>("Second", minigame);
    std::vector<std::shared_ptr<CMinigameObject>> pieces;
    CBaseMinigame::CollectMinigameObjects(pieces, minigame, nullptr, "");
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0], first);
    EXPECT_EQ(pieces[1], nested);
    EXPECT_EQ(pieces[2], second);
    CBaseMinigame::SetObjectsState(pieces, true);
    EXPECT_EQ(second->GetOverCursor(), CMinigameObject::kHandCursor);
    CBaseMinigame::SetObjectsUseCursor(pieces, true);
    EXPECT_EQ(second->GetOverCursor(), CMinigameObject::kUseCursor);
    CBaseMinigame::SetObjectsState(pieces, false);
    EXPECT_EQ(first->GetOverCursor(), CMinigameObject::kNoCursor);
    CBaseMinigame::SetObjectsInputEnabled(pieces, false);
    EXPECT_FALSE(nested->IsInputEnabled());
    CBaseMinigame::SetObjectsInputEnabled(pieces, true);
    EXPECT_TRUE(nested->IsInputEnabled());
}

// ---- Fonts and the rest ----------------------------------------------------------------------------------

TEST(MinigameFonts, TheHelpTextHasAFontOfItsOwnPerContentAndGoesToTheHUDsHelpFont)
{
    SMinigameHierarchy h;
    auto minigame = h.Make<CCountingMinigame>("MG1");
    EditFieldText(*minigame, "Logic.Help Text", "HELP_MG1");
    const struct
    {
        int32_t content;
        const char* font;
    } cases[] = {{0, "HelpText_MG_SE"}, {1, "HelpText_MG_CE"}, {2, "HelpText_MG_Extras"}, {4, "HelpText_MG"}};
    for (const auto& c : cases)
    {
        std::vector<std::string> fonts;
        minigame->GetTextFontName("Help Text", c.content, fonts, "");
        EXPECT_EQ(fonts, (std::vector<std::string>{c.font})) << c.content;
    }

    auto hud = h.Make<CHUD>("HUD");
    hud->OnLoad();
    {
        CCapturedLog log;
        std::vector<std::pair<std::string, std::string>> texts;
        minigame->GatherFontTexts(texts);
        EXPECT_TRUE(log.HasLine("[GatherFontTexts] Unable to get font name for MiniGameHelp from HUD in " +
                                minigame->GetPath() + "!"));
    }
    auto label = h.Make<CLabel>("HelpLabel", hud);
    EditFieldText(*label, "Font Name", "DemoTitle");
    EditFieldText(*hud, "Minigames configuration.Help Label", GuidToString(label->GetGuid()));
    std::vector<std::pair<std::string, std::string>> texts;
    minigame->GatherFontTexts(texts);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), (std::pair<std::string, std::string>{"DemoTitle", "HELP_MG1"}));
}

TEST(MinigameBase, TakesNoInputItselfAndDeclaresItsSoundsToResourceReports)
{
    SMinigameWorld h;
    auto minigame = h.Make<CCountingMinigame>("MG1");
    minigame->SetDefaultNoInput();
    EXPECT_FALSE(minigame->IsInputEnabled());
    EXPECT_TRUE(JournalLines("mechanics").empty());

    SMinigameHierarchy reports(true);
    reports->SetProject(h.m_Project);
    reports.Make<CCountingMinigame>("MG1");
    EXPECT_EQ(JournalLines("mechanics"),
              (std::vector<std::string>{"mechanics Minigame_Finishing", "mechanics Minigame_Skipping"}));
}

TEST(MinigameBase, AClickMadeForThePlayerSkipsAndAHintRunsItsList)
{
    SMinigameWorld h;
    auto minigame = h.Make<CCountingMinigame>("MG1");
    h.Hear(minigame);
    minigame->LaunchGame();
    MinigameJournal().clear();
    EXPECT_TRUE(minigame->ShowHint());
    EXPECT_EQ(JournalLines("actions"), (std::vector<std::string>{"actions OnShowHint"}));
    minigame->SimulateClick(nullptr);
    EXPECT_TRUE(minigame->WasSkipped());
}
} // namespace Tovra::Test
