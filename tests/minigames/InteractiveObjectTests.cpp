// The base of puzzles in scenes: launching once and again after a pause, finishing, the click the hint system
// makes, dialogs heard only while the puzzle is in view, the hint hook child and its answers, the animators,
// the right button, the carried image and the input limits, and what a data-only hierarchy leaves alone.

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Switchers/CHierarchySwitcher.h"
#include "core/Source/GameObjects/Zoom/CZoomContent.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Minigames/Core/CBaseInteractiveObject.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/Widgets/CButton.h"
#include "platform/Source/Host/LowLevelInput.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
// A puzzle that counts its hooks and lets the test give the player a piece to hold.
class CCountingPuzzle : public CBaseInteractiveObject
{
    TV_RTTI_CLASS(CCountingPuzzle, CBaseInteractiveObject)

public:
    void InitializePuzzle() override { ++m_Preparations; }
    void OnLaunch() override { ++m_Launches; }
    void SkipToSolution() override { ++m_Solutions; }
    void OnOpenDialog() override
    {
        ++m_Dialogs;
        CBaseInteractiveObject::OnOpenDialog();
    }
    void Hold(const std::shared_ptr<CMinigameObject>& piece, bool followsPointer)
    {
        SetHeldObject(piece, followsPointer);
    }

    int m_Preparations = 0;
    int m_Launches = 0;
    int m_Solutions = 0;
    int m_Dialogs = 0;
};

TV_RTTI_IMPLEMENT(CCountingPuzzle, 0)

bool CCountingPuzzle::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
int CountHooks(CHierarchy& hierarchy)
{
    int hooks = 0;
    for (CHierarchyIterator walk(hierarchy.GetRoot()); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
         walk.Advance())
    {
        // A second hook would be renamed to be told apart, so they are counted by class.
        if (DynamicCast<CBaseInteractiveObjectHintHook>(object))
            ++hooks;
    }
    return hooks;
}

std::string SavedText(CHierarchy& hierarchy)
{
    std::shared_ptr<IStream> stream = MemoryStream::Create("save");
    hierarchy.SaveXmlToStream(StreamWriter::Create(stream, false));
    return {reinterpret_cast<const char*>(stream->GetData()), stream->GetSize()};
}
} // namespace

TEST(InteractiveObject, LaunchesOnceAndAfterAPauseAgainWithoutPreparingAgain)
{
    SMinigameWorld h;
    auto puzzle = h.Make<CCountingPuzzle>("Cabinet");
    h.Hear(puzzle, {"OnStart", "OnFinished", "OnShowHint"});
    CCapturedLog log;
    puzzle->LaunchGame();
    puzzle->LaunchGame();
    EXPECT_EQ(log.CountLine("Starting 'CCountingPuzzle' on hierarchy 'Loc A'"), 1);
    EXPECT_TRUE(puzzle->IsActive());
    EXPECT_TRUE(puzzle->IsInteractive());
    EXPECT_EQ(puzzle->m_Preparations, 1);
    EXPECT_EQ(puzzle->m_Launches, 1);
    EXPECT_EQ(MinigameJournal(), (std::vector<std::string>{"trigger Minigame started", "actions OnStart"}));

    MinigameJournal().clear();
    puzzle->PauseGame();
    EXPECT_FALSE(puzzle->IsActive());
    EXPECT_EQ(MinigameJournal(), (std::vector<std::string>{"trigger Minigame stopped"}));
    MinigameJournal().clear();
    puzzle->Activate();
    EXPECT_EQ(puzzle->m_Preparations, 1) << "prepared once in its life";
    EXPECT_EQ(puzzle->m_Launches, 2);
    EXPECT_EQ(MinigameJournal(), (std::vector<std::string>{"trigger Minigame started", "actions OnStart"}));
    EXPECT_EQ(log.CountLine("Starting 'CCountingPuzzle' on hierarchy 'Loc A'"), 2);
}

TEST(InteractiveObject, EnteringTheLocationPreparesItOnceUnlessItIsFinished)
{
    SMinigameWorld h;
    auto puzzle = h.Make<CCountingPuzzle>("Cabinet");
    puzzle->EnterLocation();
    puzzle->EnterLocation();
    EXPECT_EQ(puzzle->m_Preparations, 1);
    puzzle->LaunchGame();
    EXPECT_EQ(puzzle->m_Preparations, 1);

    auto finished = h.Make<CCountingPuzzle>("Done");
    EditFieldText(*finished, "Finished", "1");
    finished->EnterLocation();
    EXPECT_EQ(finished->m_Preparations, 0);
    finished->LaunchGame();
    EXPECT_FALSE(finished->IsActive()) << "a finished puzzle never runs again";
}

TEST(InteractiveObject, AFinishTellsContentAndPlaysItsSoundOnce)
{
    SMinigameWorld h;
    auto puzzle = h.Make<CCountingPuzzle>("Cabinet");
    h.Hear(puzzle, {"OnStart", "OnFinished", "OnShowHint"});
    puzzle->LaunchGame();
    MinigameJournal().clear();
    puzzle->Finish();
    puzzle->Finish();
    EXPECT_TRUE(puzzle->IsFinished());
    EXPECT_FALSE(puzzle->IsActive());
    EXPECT_EQ(MinigameJournal(), (std::vector<std::string>{"trigger Minigame finished", "actions OnFinished",
                                                           "sound Minigame_Finishing"}));

    auto quiet = h.Make<CCountingPuzzle>("Quiet");
    EditFieldText(*quiet, "Plays mechanics sounds", "0");
    quiet->LaunchGame();
    MinigameJournal().clear();
    quiet->Finish();
    EXPECT_TRUE(JournalLines("sound").empty());
}

TEST(InteractiveObject, AFinishWhilePausedDoesNothingAndTheClickMadeThenOnlySolves)
{
    SMinigameWorld h;
    auto puzzle = h.Make<CCountingPuzzle>("Cabinet");
    h.Hear(puzzle, {"OnStart", "OnFinished", "OnShowHint"});
    puzzle->LaunchGame();
    puzzle->PauseGame();
    MinigameJournal().clear();
    puzzle->Finish();
    EXPECT_FALSE(puzzle->IsFinished());
    puzzle->SimulateClick(nullptr);
    EXPECT_EQ(puzzle->m_Solutions, 1);
    EXPECT_FALSE(puzzle->IsFinished());
    EXPECT_TRUE(JournalLines("trigger").empty());

    puzzle->LaunchGame();
    puzzle->SimulateClick(nullptr);
    EXPECT_EQ(puzzle->m_Solutions, 2);
    EXPECT_TRUE(puzzle->IsFinished()) << "running, the click solves and finishes";
}

TEST(InteractiveObject, DialogsAreHeardOnlyWhileThePuzzleIsInView)
{
    SProjectWorld world;
    auto puzzle = world.h.Make<CCountingPuzzle>("Cabinet");
    world.m_Project->FireTrigger("OnOpenDialog");
    EXPECT_EQ(puzzle->m_Dialogs, 0) << "not in view yet";
    puzzle->EnterLocation();
    world.m_Project->FireTrigger("OnOpenDialog");
    EXPECT_EQ(puzzle->m_Dialogs, 1);
    puzzle->EnterLocation();
    world.m_Project->FireTrigger("OnOpenDialog");
    EXPECT_EQ(puzzle->m_Dialogs, 2) << "one connection however often it is entered";
    puzzle->LeaveLocation();
    world.m_Project->FireTrigger("OnOpenDialog");
    EXPECT_EQ(puzzle->m_Dialogs, 2);

    auto zoom = world.h.Make<CZoomContent>("Zoom");
    auto inZoom = world.h.Make<CCountingPuzzle>("InZoom", zoom);
    inZoom->EnterLocation();
    world.m_Project->FireTrigger("OnOpenDialog");
    EXPECT_EQ(inZoom->m_Dialogs, 0) << "its zoom is not shown";
    inZoom->OnZoomShowed();
    world.m_Project->FireTrigger("OnOpenDialog");
    EXPECT_EQ(inZoom->m_Dialogs, 1);
    inZoom->OnZoomHidden();
    world.m_Project->FireTrigger("OnOpenDialog");
    EXPECT_EQ(inZoom->m_Dialogs, 1);
}

TEST(InteractiveObject, ADialogOrTheRightButtonMakesThePlayerLetGo)
{
    SMinigameWorld h;
    SJournalCursorScope cursor;
    SGestureRig rig(h);
    auto puzzle = h.Make<CCountingPuzzle>("Cabinet");
    auto piece = h.Make<CMinigameObject>("Gear", puzzle);
    piece->SetTexture("gear.png");
    puzzle->Hold(piece, true);
    rig.Events().MouseButtonDown(vec2{10.0f, 10.0f}, 1, 0);
    rig.Frame();
    ASSERT_TRUE(rig.m_Input->IsKeyDown(CBaseInteractiveObject::kDropButton));
    puzzle->Update(0.016f);
    EXPECT_EQ(puzzle->GetHeldObject(), piece) << "only a running puzzle hears the button";
    puzzle->LaunchGame();
    cursor->Take();
    puzzle->Update(0.016f);
    EXPECT_EQ(puzzle->GetHeldObject(), nullptr);
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"remove 8"}));

    puzzle->Hold(piece, false);
    puzzle->SetCarriedCursorImage("gear.png");
    puzzle->OnOpenDialog();
    EXPECT_EQ(puzzle->GetHeldObject(), nullptr);
    EXPECT_FALSE(puzzle->IsCarryingImage());
}

TEST(InteractiveObject, ACarriedImageBlocksTheWaysOutAndOnlyPiecesAndPuzzlesTakeInputWhenRestricted)
{
    SMinigameWorld h;
    SJournalCursorScope cursor;
    SGestureRig rig(h);
    auto puzzle = h.Make<CCountingPuzzle>("Cabinet");
    auto piece = h.Make<CMinigameObject>("Gear", puzzle);
    auto switcher = h.Make<CHierarchySwitcher>("Door");
    auto button = h.Make<CButton>("Menu");
    auto widget = h.Make<CWidget>("Plain");
    IActiveWidgetsFilter& filter = *rig.m_Input->GetWidgetsInputManager()->GetActiveWidgetsFilter();
    puzzle->SetCarriedCursorImage("gear.png", vec2{4.0f, 4.0f});
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"image 8 gear.png"}));
    EXPECT_FALSE(filter.IsWidgetAllowed(switcher.get()));
    EXPECT_FALSE(filter.IsWidgetAllowed(button.get()));
    EXPECT_TRUE(filter.IsWidgetAllowed(widget.get()));
    puzzle->SetCarriedCursorImage("");
    EXPECT_TRUE(filter.IsWidgetAllowed(switcher.get()));

    CBaseInteractiveObject::RestrictInputToPieces(true);
    EXPECT_FALSE(filter.IsWidgetAllowed(widget.get()));
    EXPECT_FALSE(filter.IsWidgetAllowed(switcher.get()));
    EXPECT_TRUE(filter.IsWidgetAllowed(piece.get()));
    EXPECT_TRUE(filter.IsWidgetAllowed(puzzle.get()));
    CBaseInteractiveObject::RestrictInputToPieces(false);
    EXPECT_TRUE(filter.IsWidgetAllowed(widget.get()));

    puzzle->SetCarriedCursorImage("gear.png");
    cursor->Take();
    h->DestroyObject(puzzle);
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"remove 8"}));
    EXPECT_TRUE(filter.IsWidgetAllowed(switcher.get()));
}

TEST(InteractiveObject, AnimatorsWaitTheirDelayAndFastForwardEndsThem)
{
    SMinigameHierarchy h;
    auto puzzle = h.Make<CCountingPuzzle>("Cabinet");
    auto piece = h.Make<CMinigameObject>("Piece", puzzle);
    puzzle->GetAnimators().AddPathWalker(piece, CLinePath(1.0f, vec2{10.0f, 0.0f}), 0.3f);
    float remaining = 3.0f;
    EXPECT_TRUE(puzzle->IsAnimating(remaining));
    EXPECT_EQ(remaining, 0.0f);
    puzzle->Update(0.5f);
    EXPECT_NEAR(piece->GetPosition().x, 2.0f, 1e-4f) << "0.2 s of the walk";
    puzzle->GetAnimators().AddRotator(piece, 1.0f, 5.0f, 0.0f);
    puzzle->FastForward();
    EXPECT_TRUE(puzzle->GetAnimators().IsEmpty());
    EXPECT_EQ(piece->GetPosition().x, 10.0f);
    EXPECT_EQ(piece->GetRotation(), 1.0f);
}

TEST(InteractiveObject, ItsHintHookAnswersForItAndIsMadeOnceAcrossSavesAndLoads)
{
    std::string saved;
    {
        SMinigameWorld h;
        auto puzzle = h.Make<CCountingPuzzle>("Cabinet");
        puzzle->OnLoad();
        std::shared_ptr<CBaseInteractiveObjectHintHook> hook = puzzle->GetHintHook();
        ASSERT_NE(hook, nullptr);
        EXPECT_EQ(hook->GetName(), "__HintHook");
        EXPECT_EQ(hook->GetParent(), puzzle);
        EXPECT_EQ(hook->GetObject(), puzzle);
        EXPECT_EQ(hook->GetHintName(), "Cabinet");
        EXPECT_EQ(hook->GetHintPath(), puzzle->GetPath());
        EXPECT_FALSE(hook->FakeUse()) << "not running";
        puzzle->LaunchGame();
        EXPECT_TRUE(hook->FakeUse());
        h.Hear(puzzle, {"OnShowHint"});
        MinigameJournal().clear();
        EXPECT_TRUE(hook->ShowHint());
        EXPECT_EQ(MinigameJournal(), (std::vector<std::string>{"actions OnShowHint"}));
        EXPECT_EQ(CountHooks(*h.m_Hierarchy), 1);
        saved = SavedText(*h.m_Hierarchy);
    }
    std::string again;
    {
        SMinigameWorld loaded;
        loaded->LoadHierarchyFromNode(ParseXmlText(saved), true, nullptr);
        auto puzzle = FindObjectNamed<CCountingPuzzle>(*loaded.m_Hierarchy, "Cabinet");
        ASSERT_NE(puzzle, nullptr);
        ASSERT_NE(puzzle->GetHintHook(), nullptr);
        EXPECT_EQ(puzzle->GetHintHook()->GetObject(), puzzle);
        EXPECT_EQ(CountHooks(*loaded.m_Hierarchy), 1);
        again = SavedText(*loaded.m_Hierarchy);
    }
    SMinigameWorld loaded;
    loaded->LoadHierarchyFromNode(ParseXmlText(again), true, nullptr);
    EXPECT_EQ(CountHooks(*loaded.m_Hierarchy), 1) << "after a save and two loads";
    auto puzzle = FindObjectNamed<CCountingPuzzle>(*loaded.m_Hierarchy, "Cabinet");
    ASSERT_NE(puzzle, nullptr);
    EXPECT_TRUE(puzzle->IsActive()) << "the running state came back";
    ASSERT_NE(puzzle->GetHintHook(), nullptr);
    EXPECT_TRUE(puzzle->GetHintHook()->DoHintAction());
    EXPECT_TRUE(puzzle->IsFinished());
    EXPECT_EQ(puzzle->m_Solutions, 1);
}

TEST(InteractiveObject, AHookWithoutItsObjectAnswersNothingAndAClosedZoomHidesTheHint)
{
    SMinigameWorld h;
    auto lone = h.Make<CBaseInteractiveObjectHintHook>("Lone");
    EXPECT_EQ(lone->GetHintName(), "");
    EXPECT_EQ(lone->GetHintPath(), "");
    EXPECT_FALSE(lone->FakeUse());
    EXPECT_FALSE(lone->DoHintAction());
    EXPECT_FALSE(lone->ShowHint());
    EXPECT_FALSE(lone->CanGlimmer());
    EXPECT_EQ(lone->GetUseLevel(), 4);

    auto zoom = h.Make<CZoomContent>("Zoom");
    auto puzzle = h.Make<CCountingPuzzle>("Cabinet", zoom);
    puzzle->OnLoad();
    puzzle->LaunchGame();
    zoom->SetVisible(false);
    EXPECT_FALSE(puzzle->IsReachableForHint());
    EXPECT_FALSE(puzzle->GetHintHook()->FakeUse());
    EXPECT_FALSE(puzzle->GetHintHook()->ShowHint());
    zoom->SetVisible(true);
    EXPECT_TRUE(puzzle->IsReachableForHint());
    EXPECT_TRUE(puzzle->GetHintHook()->FakeUse());
}

TEST(InteractiveObject, TheHintSystemSeesAPuzzleNotAGameObject)
{
    SMinigameHierarchy h;
    auto puzzle = h.Make<CCountingPuzzle>("Cabinet");
    puzzle->LaunchGame();
    EXPECT_FALSE(puzzle->CanGlimmer());
    EXPECT_FALSE(puzzle->ShouldUseUpHint()) << "a hint for it costs nothing by default";
    EditFieldText(*puzzle, "Should use up hint", "1");
    EXPECT_TRUE(puzzle->ShouldUseUpHint());
    EXPECT_TRUE(puzzle->IsHintAvailable());
}

TEST(InteractiveObject, ADataOnlyHierarchyLaunchesNothingMakesNoHookAndDeclaresItsSounds)
{
    SMinigameHierarchy h(true);
    auto project = std::make_shared<CJournalProject>();
    h->SetProject(project);
    MinigameJournal().clear();
    auto puzzle = h.Make<CCountingPuzzle>("Cabinet");
    EXPECT_EQ(MinigameJournal(),
              (std::vector<std::string>{"mechanics Minigame_Finishing", "mechanics Minigame_Skipping"}));
    puzzle->OnLoad();
    EXPECT_EQ(puzzle->GetHintHook(), nullptr);
    EXPECT_EQ(puzzle->GetChildCount(), 0u);
    puzzle->LaunchGame();
    EXPECT_FALSE(puzzle->IsActive());
}

TEST(InteractiveObject, AResetSaysTheBaseHasNone)
{
    SMinigameHierarchy h;
    auto puzzle = h.Make<CCountingPuzzle>("Cabinet");
    CCapturedLog log;
    puzzle->Reset();
    EXPECT_TRUE(log.HasLine("Reset function not implemented in this object Cabinet"));
    EXPECT_EQ(log.CountLetter('w'), 1);
}

TEST(InteractiveObject, ItTakesNoInputItself)
{
    SMinigameHierarchy h;
    auto puzzle = h.Make<CCountingPuzzle>("Cabinet");
    puzzle->ApplyNameDefaults();
    EXPECT_EQ(puzzle->IsNoInput(), 1);
}
} // namespace Tovra::Test
