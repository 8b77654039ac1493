// The circuit: which sides a connector's turn opens, the power flood from one or two sources, the events of
// lost and gained power in list order, the finishing wait, the clicks that turn and those that do not, a
// turn across the full circle, the skip (one that solves and one that cannot), a saved game, the older
// target fields and damaged fields read from a document.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/Minigames/Circuit/CCircuitMinigame.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CursorDouble.h"

namespace Tovra
{
// Writes "power <event> <the piece's name>" into the journal, so the order across pieces shows.
class CCircuitTestEar : public CActionLogic
{
    TV_RTTI_CLASS(CCircuitTestEar, CActionLogic)

protected:
    bool DoFireAction() override
    {
        // The ear is a child of the piece it listens to, so the parent's name identifies the
        // piece. Both ears of a piece share this code and differ by the event being fired.
        Test::MinigameJournal().push_back("power " + GetCurrentFiringEvent() + " " + GetParent()->GetName());
        return true;
    }
};
TV_RTTI_IMPLEMENT(CCircuitTestEar, 0)
bool CCircuitTestEar::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    // The ear has no fields or functions of its own to register.
    return true;
}
} // namespace Tovra

namespace Tovra::Test
{
namespace
{
using CircuitSide = CCircuitConnector;

// Source — Straight (open left and right) — Middle — Bend (open up and down, one turn from joining) — Lamp.
// The lamp is the one target.
struct SCircuit
{
    SCircuit()
    {
        h.Hear(m_Game, {"OnFinished"});
        m_Source->SetPowerSource(true);
        // Straight's open sides are the ones its neighbours are on, so it passes power as it
        // stands. Bend has the same two neighbours but opens up and down; one quarter turn takes
        // up to right and down to left, which joins Middle to Lamp.
        Join(m_Straight, m_Source, m_Middle, {CircuitSide::kLeft, CircuitSide::kRight});
        Join(m_Bend, m_Middle, m_Lamp, {CircuitSide::kUp, CircuitSide::kDown});
        m_Bend->SetRotationsToSolve(1);
        m_Game->AddTarget(m_Lamp);
        for (const auto& piece : std::vector<std::shared_ptr<CMinigameObject>>{m_Source, m_Middle, m_Lamp,
                                                                              m_Straight, m_Bend})
            Ears(piece);
    }
    // Neighbours stay on the left and right however the connector turns; only the open sides move.
    // An open side may have no neighbour, as with Bend before its turn. Being static, it also
    // serves tests that build their own circuit.
    static void Join(const std::shared_ptr<CCircuitConnector>& connector, const std::shared_ptr<CCircuitFragment>& left,
                     const std::shared_ptr<CCircuitFragment>& right, std::vector<int32_t> open)
    {
        connector->SetNeighbour(CircuitSide::kLeft, left);
        connector->SetNeighbour(CircuitSide::kRight, right);
        for (int32_t side : open)
            connector->SetFlow(side, true);
    }
    void Ears(const std::shared_ptr<CHierarchyObject>& piece)
    {
        // No call here connects an ear to an event. Each is made as the piece's child with the
        // event's name at the front of its own, so these names must keep that form.
        h.Make<CCircuitTestEar>("OnPowerTurnedOn_Ear", piece);
        h.Make<CCircuitTestEar>("OnPowerTurnedOff_Ear", piece);
    }
    // The pieces load as from a file: connectors link to their fragments, sources light.
    void Start()
    {
        for (const auto& piece : std::vector<std::shared_ptr<CMinigameObject>>{m_Source, m_Middle, m_Lamp,
                                                                              m_Straight, m_Bend})
            piece->OnLoad();
        m_Game->OnLoad();
        // The launch makes the first power pass, which is why the pieces have to be loaded and
        // linked before it.
        m_Game->LaunchGame();
    }
    // With steps of 0.1 seconds, six frames cover a turn of half a second with one to spare.
    void Frames(int count, float seconds = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    void Click(const std::shared_ptr<CCircuitConnector>& connector, int32_t kind = CLICK_LEFT)
    {
        // The click position is left empty: a connector turns the same way wherever it is hit.
        connector->FireClickEvents(kind, vec2{});
    }

    // The order of these members matters. Each piece is made through h with m_Game as its parent,
    // so both must be declared first.
    SMinigameWorld h;
    std::shared_ptr<CCircuitMinigame> m_Game = h.Make<CCircuitMinigame>("Circuit");
    std::shared_ptr<CCircuitFragment> m_Source = h.Make<CCircuitFragment>("Source", m_Game);
    std::shared_ptr<CCircuitFragment> m_Middle = h.Make<CCircuitFragment>("Middle", m_Game);
    std::shared_ptr<CCircuitFragment> m_Lamp = h.Make<CCircuitFragment>("Lamp", m_Game);
    std::shared_ptr<CCircuitConnector> m_Straight = h.Make<CCircuitConnector>("Straight", m_Game);
    std::shared_ptr<CCircuitConnector> m_Bend = h.Make<CCircuitConnector>("Bend", m_Game);
};

// Differs from the plain double in reporting the cursor as not visible, which is enough to make a
// connector refuse a click.
class CHiddenCursor final : public CCursorDouble
{
public:
    SCursorInfo GetCurrentCursor() override
    {
        SCursorInfo info;
        info.visible = false;
        return info;
    }
};
} // namespace

TEST(Circuit, EachRotationStateOpensTheSidesItsFlowsTurnTo)
{
    // For a connector open only upwards at state 0: which side is open at each state.
    struct SCase
    {
        int32_t state;
        int32_t open;
    };
    // The states outside 0 to 3 carry -1, meaning that no side is open. They are not wrapped:
    // state 4 is not taken for state 0.
    const SCase cases[] = {{0, CircuitSide::kUp}, {1, CircuitSide::kRight}, {2, CircuitSide::kDown}, {3, CircuitSide::kLeft}, {-1, -1}, {4, -1}, {99, -1},
                           {-7, -1}};
    for (int32_t flow = CircuitSide::kUp; flow <= CircuitSide::kLeft; ++flow)
    {
        for (const SCase& c : cases)
        {
            // A new connector for each case, so that flows set for earlier cases do not stay open.
            SMinigameHierarchy h;
            auto connector = h.Make<CCircuitConnector>("C");
            connector->SetFlow(flow, true);
            connector->SetRotationState(c.state);
            for (int32_t side = CircuitSide::kUp; side <= CircuitSide::kLeft; ++side)
            {
                // Sides count clockwise from up, so the table's side shifts by the flow: a right
                // flow at state 3 gives (3 + 1) % 4 = 0, up. The test for c.open comes first
                // because -1 plus a right flow would also give 0 and wrongly expect the upper side
                // to be open.
                const bool expected = c.open >= 0 && side == (c.open + flow) % 4;
                EXPECT_EQ(connector->IsSideOpen(side), expected)
                    << "flow " << flow << " state " << c.state << " side " << side;
            }
        }
    }
}

TEST(Circuit, InTheEditorAConnectorDrawsAWhiteLineToEachNeighbour)
{
    auto renderer = std::make_shared<CLineRenderer>();
    CSceneServiceScope<std::shared_ptr<IGfxRenderer>> scope(SceneServices().m_Renderer, renderer);
    for (bool editor : {true, false})
    {
        // The renderer is shared by both rounds, so the lines of the editor round have to go
        // before the second one checks for none.
        renderer->m_Lines.clear();
        SMinigameHierarchy h(editor);
        auto game = h.Make<CCircuitMinigame>("Circuit");
        auto left = h.Make<CCircuitFragment>("Left", game);
        auto above = h.Make<CCircuitFragment>("Above", game);
        auto connector = h.Make<CCircuitConnector>("C", game);
        above->SetPosition(vec2{100.0f, -100.0f});
        connector->SetPosition(vec2{100.0f, 0.0f});
        // The left neighbour is set before the upper one on purpose: the lines are expected in the
        // order of the sides, not in the order of these calls.
        connector->SetNeighbour(CircuitSide::kLeft, left);
        connector->SetNeighbour(CircuitSide::kUp, above);
        connector->Update(0.1f);
        if (!editor)
        {
            EXPECT_TRUE(renderer->m_Lines.empty()) << "only the editor shows the links";
            continue;
        }
        ASSERT_EQ(renderer->m_Lines.size(), 2u);
        EXPECT_EQ(renderer->m_Lines[0].from, (vec2{100.0f, 0.0f}));
        EXPECT_EQ(renderer->m_Lines[0].to, (vec2{100.0f, -100.0f})) << "the upper side first";
        // Left was given no position and lies at the origin, where the second line ends.
        EXPECT_EQ(renderer->m_Lines[1].to, (vec2{0.0f, 0.0f}));
        EXPECT_EQ(renderer->m_Lines[1].value.a, 1.0f);
        EXPECT_EQ(renderer->m_Lines[1].value.g, 1.0f);
    }
}

TEST(Circuit, ALoneSourcePowersItselfAndASourceTargetCounts)
{
    SMinigameWorld h;
    auto game = h.Make<CCircuitMinigame>("Circuit");
    auto source = h.Make<CCircuitFragment>("Source", game);
    auto other = h.Make<CCircuitFragment>("Other", game);
    source->SetPowerSource(true);
    source->OnLoad();
    EXPECT_TRUE(source->IsPowered()) << "a source is lit from its load, before any pass";
    game->AddTarget(source);
    h.Hear(game, {"OnFinished"});
    // No connector exists and nothing is clicked; the launch's own pass has to notice the lit
    // target and begin the wait. Other is linked to nothing and stays dark.
    game->LaunchGame();
    EXPECT_TRUE(source->IsPowered());
    EXPECT_FALSE(other->IsPowered());
    EXPECT_TRUE(game->AreAllTargetsPowered());
    EXPECT_TRUE(game->IsFinishing()) << "the first pass finds the source target lit";
}

TEST(Circuit, ATurnThatJoinsThePathLightsTheTargetAndFinishesStrictlyAfterOneSecond)
{
    SCircuit circuit;
    circuit.Start();
    EXPECT_TRUE(circuit.m_Middle->IsPowered());
    EXPECT_TRUE(circuit.m_Straight->HasPower());
    EXPECT_FALSE(circuit.m_Lamp->IsPowered());
    EXPECT_FALSE(circuit.m_Bend->HasPower()) << "a connector that passes power nowhere is not powered";
    // Drops the events of the launch, which lit Middle and Straight, so that the list below holds
    // what this turn causes.
    MinigameJournal().clear();
    circuit.Click(circuit.m_Bend);
    // 0.4 seconds of a half-second turn. Bend's new sides must not carry power yet.
    circuit.Frames(4);
    EXPECT_TRUE(circuit.m_Bend->IsTurning());
    EXPECT_FALSE(circuit.m_Lamp->IsPowered()) << "power waits for the turn's end";
    // The turn's end between frames, so that the wait starts from nothing.
    circuit.m_Bend->FastForward();
    EXPECT_TRUE(circuit.m_Lamp->IsPowered());
    EXPECT_EQ(JournalLines("power "),
              std::vector<std::string>({"power OnPowerTurnedOn Lamp", "power OnPowerTurnedOn Bend"}));
    EXPECT_TRUE(circuit.m_Game->IsFinishing());
    EXPECT_TRUE(circuit.m_Bend->IsNoInput()) << "the connectors close as the wait begins";
    // IsAnimating needs a variable to write the remaining time to; its value is not checked here.
    float remaining = 0.0f;
    EXPECT_TRUE(circuit.m_Game->IsAnimating(remaining));
    // Quarters of a second add up to exactly one: the finish needs more.
    circuit.Frames(4, 0.25f);
    EXPECT_TRUE(JournalLines("actions OnFinished").empty());
    // The wait already stands at one second. Starting it again means that the next four quarters
    // only reach the limit once more, and the 0.01 after them is what crosses it.
    circuit.m_Game->CheckIfFinished();
    circuit.Frames(4, 0.25f);
    EXPECT_TRUE(JournalLines("actions OnFinished").empty()) << "a second check starts the wait again";
    circuit.Frames(1, 0.01f);
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_FALSE(circuit.m_Game->WasSkipped());
}

TEST(Circuit, FastForwardDuringTheWaitFinishesAtOnce)
{
    SCircuit circuit;
    circuit.Start();
    circuit.Click(circuit.m_Bend);
    circuit.m_Bend->FastForward();
    EXPECT_TRUE(circuit.m_Lamp->IsPowered()) << "a fast-forwarded turn ends with its power pass";
    ASSERT_TRUE(circuit.m_Game->IsFinishing());
    // No frame is run in this test, so the finish can come only from this call and not from the
    // one-second wait.
    circuit.m_Game->FastForward();
    EXPECT_TRUE(circuit.m_Game->IsFinished());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(Circuit, ABrokenPathTurnsPowerOffFragmentsBeforeConnectors)
{
    SCircuit circuit;
    circuit.Start();
    MinigameJournal().clear();
    // One quarter turn takes Straight from left and right to up and down, which cuts Middle off
    // from Source.
    circuit.Click(circuit.m_Straight);
    circuit.Frames(6);
    EXPECT_EQ(circuit.m_Straight->GetRotationState(), 1);
    // Lamp and Bend were dark before the cut, so they must not report a loss. Middle comes first
    // because the fragments are handled ahead of the connectors.
    EXPECT_EQ(JournalLines("power "),
              std::vector<std::string>({"power OnPowerTurnedOff Middle", "power OnPowerTurnedOff Straight"}));
    EXPECT_TRUE(circuit.m_Source->IsPowered());
}

TEST(Circuit, TwoSourcesPowerTheSameSetInEitherOrder)
{
    // A — C1 — B — C2 — D, A and D both sources, listed A first or D first.
    for (bool firstIsA : {true, false})
    {
        SMinigameWorld h;
        auto game = h.Make<CCircuitMinigame>("Circuit");
        // X is made before Y in both rounds; swapping which of them is A changes the order in
        // which the two sources are found, while the chain stays the same.
        auto x = h.Make<CCircuitFragment>("X", game);
        auto y = h.Make<CCircuitFragment>("Y", game);
        auto a = firstIsA ? x : y;
        auto d = firstIsA ? y : x;
        auto b = h.Make<CCircuitFragment>("B", game);
        auto c1 = h.Make<CCircuitConnector>("C1", game);
        auto c2 = h.Make<CCircuitConnector>("C2", game);
        a->SetPowerSource(true);
        d->SetPowerSource(true);
        SCircuit::Join(c1, a, b, {CircuitSide::kLeft, CircuitSide::kRight});
        SCircuit::Join(c2, b, d, {CircuitSide::kLeft, CircuitSide::kRight});
        for (const auto& piece : std::vector<std::shared_ptr<CMinigameObject>>{a, b, d, c1, c2})
            piece->OnLoad();
        game->AddTarget(b);
        game->LaunchGame();
        // The first round checks the launch's pass. The second follows another UpdatePower that
        // starts with pieces already lit, and power must neither be lost nor depend on that
        // earlier state.
        for (int pass = 0; pass < 2; ++pass)
        {
            EXPECT_TRUE(b->IsPowered()) << firstIsA << " pass " << pass;
            EXPECT_TRUE(c1->HasPower()) << firstIsA << " pass " << pass;
            EXPECT_TRUE(c2->HasPower()) << firstIsA << " pass " << pass;
            game->UpdatePower();
        }
    }
}

TEST(Circuit, RightClicksAHiddenCursorAndARunningTurnDoNotTurn)
{
    SCircuit circuit;
    circuit.Start();
    circuit.Click(circuit.m_Bend, CLICK_RIGHT);
    circuit.Click(circuit.m_Bend, CLICK_MIDDLE);
    EXPECT_FALSE(circuit.m_Bend->IsTurning());
    {
        // The double replaces the cursor service until this block ends, so the touch click below
        // meets the usual cursor again.
        CSceneServiceScope<std::shared_ptr<ICursor>> hidden(SceneServices().m_Cursor,
                                                            std::make_shared<CHiddenCursor>());
        circuit.Click(circuit.m_Bend);
        EXPECT_FALSE(circuit.m_Bend->IsTurning()) << "no turn while the cursor is hidden";
    }
    circuit.Click(circuit.m_Bend, CLICK_TOUCH);
    EXPECT_TRUE(circuit.m_Bend->IsTurning());
    // If this click were kept for later, the state would go on to 2; it must stay at the 1 of the
    // first click.
    circuit.Click(circuit.m_Bend);
    circuit.Frames(6);
    EXPECT_EQ(circuit.m_Bend->GetRotationState(), 1) << "a click during the turn is lost";
}

TEST(Circuit, AHalfSecondTurnFromTheLastStateEndsBelowAFullTurn)
{
    SCircuit circuit;
    circuit.m_Straight->SetRotationState(3);
    // The state and the drawn angle are set apart from each other, so the angle has to be given
    // three quarter turns to match state 3.
    circuit.m_Straight->SetRotation(3.0f * 1.5707964f);
    circuit.Start();
    circuit.Click(circuit.m_Straight);
    // The turn has to run on from 3 quarters to 4, not back to 0, so partway through the angle is
    // larger than where it began.
    circuit.Frames(2);
    const float mid = circuit.m_Straight->GetRotation();
    EXPECT_GT(mid, 3.0f * 1.5707964f) << "forwards, past the last quarter";
    circuit.Frames(2, 0.12f);
    EXPECT_TRUE(circuit.m_Straight->IsTurning()) << "0.44 s of 0.5";
    // The steps add up to 0.2 + 0.24 = 0.44 and then 0.5 seconds, which ends the turn without a
    // spare frame.
    circuit.Frames(1, 0.06f);
    EXPECT_FALSE(circuit.m_Straight->IsTurning());
    EXPECT_EQ(circuit.m_Straight->GetRotationState(), 0);
    EXPECT_GE(circuit.m_Straight->GetRotation(), 0.0f);
    // The turn arrives at a full circle, which must be brought back to 0: the angle is kept from 0
    // up to, but not including, 6.2831855.
    EXPECT_LT(circuit.m_Straight->GetRotation(), 6.2831855f);
    EXPECT_NEAR(circuit.m_Straight->GetRotation(), 0.0f, 1e-5f);
}

TEST(Circuit, ASkipTurnsEveryConnectorToItsSolutionAndFinishesAsSkipped)
{
    SCircuit circuit;
    circuit.Start();
    circuit.m_Game->InvokeSkip();
    EXPECT_TRUE(circuit.m_Bend->IsTurning());
    circuit.Frames(6);
    EXPECT_TRUE(circuit.m_Lamp->IsPowered());
    // After the turn the usual wait still runs, and 1.1 seconds take it past its limit. The finish
    // is then counted as skipped, although the lamp was lit in the normal way.
    circuit.Frames(11);
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_TRUE(circuit.m_Game->WasSkipped());
    EXPECT_NEAR(circuit.m_Bend->GetRotation(), 1.5707964f, 1e-5f);
}

TEST(Circuit, ASkipWhoseSolutionLightsNoTargetStillFinishes)
{
    SCircuit circuit;
    // Two quarter turns take up to down and down to up, so Bend in its solution still opens
    // towards no neighbour and Lamp cannot be lit.
    circuit.m_Bend->SetRotationsToSolve(2);
    circuit.Start();
    circuit.m_Game->InvokeSkip();
    // 0.7 seconds cover the turn but not a further second, so this finish does not go through the
    // wait for lit targets.
    circuit.Frames(7);
    EXPECT_FALSE(circuit.m_Lamp->IsPowered());
    EXPECT_TRUE(circuit.m_Game->IsFinished()) << "the skip is not spent on a game that stays running";
    EXPECT_TRUE(circuit.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(Circuit, ASavedGameKeepsTurnsAndPowerAndPlaysOn)
{
    SCircuit circuit;
    circuit.Start();
    // Three separate turns bring Straight to state 3. Each gets its six frames, because a click
    // during a turn is lost.
    circuit.Click(circuit.m_Straight);
    circuit.Frames(6);
    circuit.Click(circuit.m_Straight);
    circuit.Frames(6);
    circuit.Click(circuit.m_Straight);
    circuit.Frames(6);
    ASSERT_EQ(circuit.m_Straight->GetRotationState(), 3);
    auto world = LoadedWorld(SavedText(circuit.h));
    auto game = FindObjectNamed<CCircuitMinigame>(*world->m_Hierarchy, "Circuit");
    auto straight = FindObjectNamed<CCircuitConnector>(*world->m_Hierarchy, "Straight");
    auto bend = FindObjectNamed<CCircuitConnector>(*world->m_Hierarchy, "Bend");
    auto lamp = FindObjectNamed<CCircuitFragment>(*world->m_Hierarchy, "Lamp");
    ASSERT_TRUE(game && straight && bend && lamp);
    EXPECT_EQ(straight->GetRotationState(), 3);
    EXPECT_EQ(game->GetTargetCount(), 1u);
    game->EnterLocation();
    // Straight goes from 3 to 0 and opens left and right again, while Bend goes from 0 to 1. Both
    // turns run together, and the two seconds below hold the turn and the wait after it.
    straight->FireClickEvents(CLICK_LEFT, vec2{});
    bend->FireClickEvents(CLICK_LEFT, vec2{});
    for (int i = 0; i < 20; ++i)
        (*world)->Update(0.1f);
    EXPECT_TRUE(lamp->IsPowered());
    // The first world is not updated after the save, so this line comes from the loaded game,
    // whose "OnFinished" listener was saved along with it.
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(Circuit, OlderTargetsMergeOnceAndDamagedFieldsLoadSafely)
{
    // The common front part of the GUIDs. An object's number completes it, so a property refers to
    // another object by the same text: number 3 is the source and 4 the lamp.
    const std::string id = "3735928559:circuit:0:0:0:0:0:0:0:1:";
    auto object = [&](const std::string& name, const std::string& cls, int n, const std::string& fields,
                      const std::string& children = "")
    {
        return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"" + cls + "\" GUID=\"" + id + std::to_string(n) +
               "\"><SCHEMA>" + fields + "</SCHEMA>" + children + "</OBJECT>";
    };
    const std::string source = id + "3";
    const std::string lamp = id + "4";
    const std::string xml =
        "<HIERARCHY>" +
        object("Root", "CHierarchyRoot", 1, "",
               object("Circuit", "CCircuitMinigame", 2,
                      XmlProperty("Target 1", lamp) + XmlProperty("Target 3", lamp) + XmlProperty("Targets", ""),
                      object("Source", "CCircuitFragment", 3, XmlProperty("Is Power Source", "1")) +
                          object("Lamp", "CCircuitFragment", 4, "") +
                          object("Odd", "CCircuitConnector", 5,
                                 XmlProperty("Left Side", source) + XmlProperty("Right Side", lamp) +
                                     XmlProperty("Flow left", "1") + XmlProperty("Flow right", "1") +
                                     XmlProperty("rotation_state", "-7") + XmlProperty("initial_rotation", "nan") +
                                     XmlProperty("Rotations to solve", "99")))) +
        "</HIERARCHY>";
    SMinigameWorld h;
    h->LoadHierarchyFromNode(ParseXmlText(xml), true, nullptr);
    auto game = FindObjectNamed<CCircuitMinigame>(*h.m_Hierarchy, "Circuit");
    auto odd = FindObjectNamed<CCircuitConnector>(*h.m_Hierarchy, "Odd");
    auto lampPiece = FindObjectNamed<CCircuitFragment>(*h.m_Hierarchy, "Lamp");
    ASSERT_TRUE(game && odd && lampPiece);
    EXPECT_EQ(game->GetTargetCount(), 1u) << "the same older target twice is merged once";
    // The document gives "nan" for the initial rotation. It must be replaced on loading, or the
    // angles worked out from it would not be finite either.
    EXPECT_EQ(odd->GetInitialRotation(), 0.0f);
    h.Hear(game, {"OnFinished"});
    game->LaunchGame();
    // Odd's flows would join Source and Lamp at state 0, but the document puts it at -7.
    EXPECT_FALSE(lampPiece->IsPowered()) << "a state out of range opens nothing";
    odd->FireClickEvents(CLICK_LEFT, vec2{});
    for (int i = 0; i < 6; ++i)
        h->Update(0.1f);
    // A click adds one even to a state out of range: -7 becomes -6 and is not pulled into 0 to 3.
    EXPECT_EQ(odd->GetRotationState(), -6);
    EXPECT_TRUE(std::isfinite(odd->GetRotation()));
    odd->SetRotationState(2147483647);
    odd->FireClickEvents(CLICK_LEFT, vec2{});
    // Adding one to the largest int would overflow. The new state is visible right after the
    // click, while the power waits for the end of the turn, so the lamp is checked after the
    // frames.
    EXPECT_EQ(odd->GetRotationState(), 0) << "the int range's end turns on to 0";
    for (int i = 0; i < 6; ++i)
        h->Update(0.1f);
    EXPECT_TRUE(lampPiece->IsPowered()) << "state 0 joins them";
    // "Rotations to solve" is 99 in the document, far more than a full circle. The skip must still
    // end with a finite angle and a finished game inside these 1.5 seconds.
    game->InvokeSkip();
    for (int i = 0; i < 15; ++i)
        h->Update(0.1f);
    EXPECT_TRUE(std::isfinite(odd->GetRotation()));
    EXPECT_TRUE(game->IsFinished());
    EXPECT_TRUE(game->WasSkipped());
}
} // namespace Tovra::Test
