// The crossed wires: switches adding and removing connections with a cross-fade each, the win at the end of
// the last fade, the overload that plays its scenario and resets the board, the closed gate while anything
// runs, counts that never go below 0, changes with no fade to wait for, the skip and a saved board.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/Source/Minigames/MinigamesPart1/CCrossedWiresMinigame.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
// One lamp that needs two connections, and three switches each wired to it.
struct SCrossedWires
{
    // The lamp shows the picture whose index is its connection count, so the default three cover
    // 0, 1 and 2 connections. A test that wants a picture for an overload must pass a fourth, at
    // index 3.
    explicit SCrossedWires(std::vector<std::string> textures = {"lamp0.png", "lamp1.png", "lamp2.png"})
    {
        h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished"});
        m_Lamp->SetStateTextures(std::move(textures));
        m_Lamp->SetMaxActiveConnections(2);
        m_Lamp->SetWidth(40.0f);
        m_Lamp->SetHeight(60.0f);
        // All three switches drive the same lamp, so a click on any of them moves one shared count
        // up or down by 1.
        for (const auto& button : {m_First, m_Second, m_Third})
            button->AddConnectedElement(m_Lamp);
        // These flags matter to the skip: it turns on the switches marked here and leaves the
        // third off. Ordinary play is judged by the lamp's count.
        m_First->SetRequiredForSolution(true);
        m_Second->SetRequiredForSolution(true);
    }
    void Start()
    {
        m_Game->LaunchGame();
        // What the launch wrote is dropped, so a test counts only the lines its own clicks and
        // frames add.
        MinigameJournal().clear();
    }
    static void Click(CCrossedWiresMGButton& button) { button.FireClickEvents(CLICK_LEFT, vec2{}); }
    // Time moves in quarter seconds: the six frames used after a click make 1.5 seconds, enough
    // for the lamp's default fade to end.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            h->Update(0.25f);
    }
    // A scenario that plays for half a second.
    std::shared_ptr<CScenario> Scenario(const std::string& name)
    {
        auto scenario = h.Make<CScenario>(name);
        EditFieldText(*scenario, "Force scenario time", "1");
        EditFieldText(*scenario, "Forced scenario time", "0.5");
        return scenario;
    }
    // One character for each switch in the order first, second, third, so "110" means the first
    // two are on and the third is off.
    std::string Switches() const
    {
        std::string states;
        for (const auto& button : {m_First, m_Second, m_Third})
            states += button->IsChecked() ? '1' : '0';
        return states;
    }

    // The world must stay the first member. Members are initialised in the order they are
    // declared, and the objects below are made by calls on it; the minigame in turn comes before
    // the lamp and switches that are given it.
    SMinigameWorld h;
    std::shared_ptr<CCrossedWiresMinigame> m_Game = h.Make<CCrossedWiresMinigame>("Wires");
    std::shared_ptr<CCrossedWiresMGElement> m_Lamp = h.Make<CCrossedWiresMGElement>("Lamp", m_Game);
    std::shared_ptr<CCrossedWiresMGButton> m_First = h.Make<CCrossedWiresMGButton>("First", m_Game);
    std::shared_ptr<CCrossedWiresMGButton> m_Second = h.Make<CCrossedWiresMGButton>("Second", m_Game);
    std::shared_ptr<CCrossedWiresMGButton> m_Third = h.Make<CCrossedWiresMGButton>("Third", m_Game);
};
} // namespace

TEST(CrossedWires, TwoSwitchesTurnTheLampThroughItsPicturesAndTheWinComesAtTheSecondFadesEnd)
{
    SCrossedWires board;
    board.Start();
    ASSERT_TRUE(board.m_Lamp->GetOverlay());
    EXPECT_EQ(board.m_Lamp->GetOverlay()->GetWidth(), 40.0f);

    SCrossedWires::Click(*board.m_First);
    // The count and the lamp's own picture change in the click itself. Only the overlay lags
    // behind, holding the old picture while it fades.
    EXPECT_EQ(board.m_Lamp->GetActiveConnections(), 1u);
    EXPECT_EQ(board.m_Lamp->GetTextureName(), "lamp1.png");
    EXPECT_EQ(board.m_Lamp->GetOverlay()->GetTextureName(), "lamp0.png") << "the old picture fades out above";
    EXPECT_EQ(board.m_Game->GetPendingFades(), 1u);
    // The first click's fade is still pending here, so this one must be lost altogether, not kept
    // for later; the same switch is clicked again below once the fade has run out.
    SCrossedWires::Click(*board.m_Second);
    EXPECT_EQ(board.Switches(), "100") << "no switch takes a click while a fade runs";
    board.Frames(6);
    EXPECT_EQ(board.m_Game->GetPendingFades(), 0u);

    SCrossedWires::Click(*board.m_Second);
    EXPECT_EQ(board.m_Lamp->GetTextureName(), "lamp2.png");
    // Being solved and being finished are two steps: the count is 2 as soon as the click lands,
    // but the finish waits until no fade is pending.
    EXPECT_TRUE(board.m_Game->IsSolvedNow());
    EXPECT_TRUE(JournalLines("actions OnFinished").empty()) << "never in the middle of a fade";
    board.Frames(6);
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_FALSE(board.m_Game->WasSkipped());
}

TEST(CrossedWires, AThirdSwitchOverloadsTheLampAndTheBoardResetsAfterTheScenario)
{
    // The fourth picture gives the count of 3 something to fade to, and the end of that fade is
    // what sets off the overload.
    SCrossedWires board({"lamp0.png", "lamp1.png", "lamp2.png", "lamp3.png"});
    auto sparks = board.Scenario("Sparks");
    board.m_Lamp->SetExceededScenario(sparks);
    board.Start();
    // Setting a switch's state directly doesn't touch the lamp, unlike a click. The count is
    // therefore set by hand two lines below, to match the two switches that are on.
    board.m_First->SetCheckedState(true);
    board.m_Second->SetCheckedState(true);
    board.m_Lamp->SetActiveConnections(2);
    // A second lamp, wired to nothing, that must be reset too.
    SCrossedWires::Click(*board.m_Third);
    EXPECT_EQ(board.m_Lamp->GetTextureName(), "lamp3.png");
    // Solved means exactly the needed count: 3 connections on a lamp that wants 2 are as wrong as
    // 1.
    EXPECT_FALSE(board.m_Game->IsSolvedNow());
    // These 1.5 seconds must cover the fade and yet stop before the half-second scenario is over,
    // because the checks that follow need it still running. A change to the default fade time can
    // upset this.
    board.Frames(6);
    EXPECT_TRUE(board.m_Game->IsOverloaded());
    EXPECT_EQ(board.m_Game->GetRunningScenarios(), 1u) << "the overload plays once the fade has ended";
    EXPECT_EQ(board.Switches(), "111") << "the reset waits for the scenario";
    SCrossedWires::Click(*board.m_Third);
    EXPECT_EQ(board.Switches(), "111") << "no click while the scenario runs";
    // One second more outlasts the rest of the scenario, and the reset that follows clears
    // switches, count, picture and overload flag together.
    board.Frames(4);
    EXPECT_EQ(board.m_Game->GetRunningScenarios(), 0u);
    EXPECT_EQ(board.Switches(), "000");
    EXPECT_EQ(board.m_Lamp->GetActiveConnections(), 0u);
    EXPECT_EQ(board.m_Lamp->GetTextureName(), "lamp0.png");
    EXPECT_FALSE(board.m_Game->IsOverloaded());
    EXPECT_TRUE(JournalLines("actions OnFinished").empty());
    // The board plays on from the start.
    SCrossedWires::Click(*board.m_First);
    // A count of 1 shows two things at once: the gate has opened again, and counting starts from 0
    // after the reset.
    EXPECT_EQ(board.m_Lamp->GetActiveConnections(), 1u);
}

TEST(CrossedWires, AnOverloadWithoutAScenarioResetsAtTheFadesEndAndOneWithoutAPictureNotAtAll)
{
    SCrossedWires plain({"lamp0.png", "lamp1.png", "lamp2.png", "lamp3.png"});
    plain.Start();
    // Only the count is raised, with the switches left off, so a single click on the third takes
    // the lamp from 2 to 3.
    plain.m_Lamp->SetActiveConnections(2);
    SCrossedWires::Click(*plain.m_Third);
    plain.Frames(6);
    EXPECT_EQ(plain.Switches(), "000");
    EXPECT_EQ(plain.m_Lamp->GetActiveConnections(), 0u);

    // With the default three pictures there is none at index 3, so the same click starts no fade.
    // No fade end comes to trigger a reset, and the wiring stays as the click left it.
    SCrossedWires silent;
    silent.Start();
    silent.m_Lamp->SetActiveConnections(2);
    SCrossedWires::Click(*silent.m_Third);
    EXPECT_EQ(silent.m_Lamp->GetActiveConnections(), 3u) << "the count rises with no picture to show";
    EXPECT_EQ(silent.m_Game->GetPendingFades(), 0u);
    silent.Frames(6);
    EXPECT_EQ(silent.Switches(), "001");
    // This click turns the third switch off again and takes its connection away, 3 - 1 = 2.
    SCrossedWires::Click(*silent.m_Third);
    EXPECT_EQ(silent.m_Lamp->GetActiveConnections(), 2u) << "the switch still takes clicks";
}

TEST(CrossedWires, ACountNeverGoesBelowNoConnection)
{
    SCrossedWires board;
    board.Start();
    // The switch is on while the lamp counts 0, a mismatch made on purpose. The click turns it off
    // and tries to take 1 from an unsigned 0, which would wrap without a guard.
    board.m_First->SetCheckedState(true);
    SCrossedWires::Click(*board.m_First);
    EXPECT_FALSE(board.m_First->IsChecked());
    EXPECT_EQ(board.m_Lamp->GetActiveConnections(), 0u) << "not 4294967295";
    // A count that didn't move changes no picture, so no fade may start and hold the switches
    // shut.
    EXPECT_EQ(board.m_Game->GetPendingFades(), 0u);
    board.Frames(6);
    EXPECT_FALSE(board.m_Game->IsOverloaded());
}

TEST(CrossedWires, OnlyStartedFadesCountAndASolvingClickWithNoFadeFinishesAtOnce)
{
    // An element with no overlay (never prepared) changes its picture at once and holds no switch shut.
    SCrossedWires unprepared;
    // Made without the minigame as its parent, the element has to be told which game to report
    // fades to, hence the explicit SetMinigame.
    auto loose = unprepared.h.Make<CCrossedWiresMGElement>("Loose");
    loose->SetStateTextures({"a.png", "b.png"});
    loose->SetMinigame(unprepared.m_Game);
    loose->AddConnection();
    EXPECT_EQ(loose->GetTextureName(), "b.png");
    EXPECT_EQ(unprepared.m_Game->GetPendingFades(), 0u);

    // A lamp with no pictures at all: the solving click starts no fade, so nothing would end one later.
    SCrossedWires bare(std::vector<std::string>{});
    bare.Start();
    SCrossedWires::Click(*bare.m_First);
    EXPECT_TRUE(JournalLines("actions OnFinished").empty());
    // No frame is run after this click, so the finish must come from the click itself. Waiting for
    // a fade's end would leave the solved board stuck.
    SCrossedWires::Click(*bare.m_Second);
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(CrossedWires, ARightClickOrAStoppedBoardChangesNoWiring)
{
    SCrossedWires board;
    board.Start();
    board.m_First->FireClickEvents(CLICK_RIGHT, vec2{});
    EXPECT_EQ(board.m_Lamp->GetActiveConnections(), 0u);
    // A paused game closes the gate by itself, with no fade or scenario running, and its switches
    // ask for no gestures either.
    board.m_Game->PauseGame();
    SCrossedWires::Click(*board.m_First);
    EXPECT_EQ(board.Switches(), "000");
    std::set<int32_t> gestures;
    board.m_First->GetExpectedGestures(gestures);
    EXPECT_TRUE(gestures.empty());
}

TEST(CrossedWires, DamagedFadesAndCountsHoldNoSwitchShutAndNeverWrap)
{
    for (const char* fade : {"nan", "-1", "0", "1e30", "inf"})
    {
        SCrossedWires board;
        // The fade time is edited before the start, so both clicks of the round meet the damaged
        // value.
        EditFieldText(*board.m_Lamp, "Fade Time", fade);
        board.Start();
        // The longest fade a switch waits for is a minute.
        for (const auto& button : {board.m_First, board.m_Second})
        {
            SCrossedWires::Click(*button);
            EXPECT_TRUE(button->IsChecked()) << fade;
            // 250 frames of a quarter second are 62.5 seconds, just over the one-minute cap, so
            // "1e30" and "inf" get time to end. The loop stops early once nothing is pending.
            for (int i = 0; i < 250 && board.m_Game->GetPendingFades() != 0; ++i)
                board.h->Update(0.25f);
            EXPECT_EQ(board.m_Game->GetPendingFades(), 0u) << fade;
        }
        EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u) << fade;
    }
    SCrossedWires board;
    board.Start();
    // This is the largest value a 32-bit unsigned count can hold; one more would wrap to 0 and
    // make a full lamp look unconnected.
    board.m_Lamp->SetActiveConnections(4294967295u);
    board.m_Lamp->AddConnection();
    EXPECT_EQ(board.m_Lamp->GetActiveConnections(), 4294967295u) << "not round to 0";
    EXPECT_EQ(board.m_Game->GetPendingFades(), 0u);
}

TEST(CrossedWires, SkipShowsTheSolution)
{
    SCrossedWires board;
    board.Start();
    // The skip starts from a wrong board: the third switch is on and must go off, while the first
    // two must come on.
    SCrossedWires::Click(*board.m_Third);
    board.Frames(6);
    board.m_Game->InvokeSkip();
    EXPECT_TRUE(board.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_EQ(board.Switches(), "110") << "the switches the solution needs";
    EXPECT_EQ(board.m_Lamp->GetActiveConnections(), 2u);
    EXPECT_EQ(board.m_Lamp->GetTextureName(), "lamp2.png");
}

TEST(CrossedWires, EditingTheStatePicturesShowsTheFirstAtOnce)
{
    SCrossedWires board;
    board.m_Lamp->SetStateTextures({"off.png", "on.png"});
    // OnPropertyChange is told which field was edited, so the test looks the field up by name and
    // hands it over as an editor would.
    const auto field = CCrossedWiresMGElement::GetStaticTypeInfo()->FindField("State Textures");
    ASSERT_TRUE(field);
    board.m_Lamp->OnPropertyChange(field.get());
    EXPECT_EQ(board.m_Lamp->GetTextureName(), "off.png");
    // An emptied list must clear the picture already shown; "off.png" may not linger.
    board.m_Lamp->SetStateTextures({});
    board.m_Lamp->OnPropertyChange(field.get());
    EXPECT_EQ(board.m_Lamp->GetTextureName(), "");
}

TEST(CrossedWires, ASavedBoardResumesItsWiringWithOneOverlay)
{
    SCrossedWires board;
    board.Start();
    SCrossedWires::Click(*board.m_First);
    board.Frames(6);
    // The board is saved with one switch on, its count at 1 and no fade running, then rebuilt from
    // the text as a second world with objects of its own.
    auto world = LoadedWorld(SavedText(board.h));
    auto game = FindObjectNamed<CCrossedWiresMinigame>(*world->m_Hierarchy, "Wires");
    auto lamp = FindObjectNamed<CCrossedWiresMGElement>(*world->m_Hierarchy, "Lamp");
    auto second = FindObjectNamed<CCrossedWiresMGButton>(*world->m_Hierarchy, "Second");
    ASSERT_TRUE(game && lamp && second);
    EXPECT_EQ(lamp->GetActiveConnections(), 1u);
    game->EnterLocation();
    EXPECT_EQ(lamp->GetChildCount(), 1u) << "the saved overlay is taken again, not doubled";
    MinigameJournal().clear();
    // One click is enough to win, because the loaded count of 1 goes to 2. Had the load lost the
    // connection, the lamp would stop at 1.
    SCrossedWires::Click(*second);
    for (int i = 0; i < 6; ++i)
        (*world)->Update(0.25f);
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}
} // namespace Tovra::Test
