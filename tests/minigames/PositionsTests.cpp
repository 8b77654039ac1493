// The positions board: the randomisers (no slot, one slot, a drawn solution never the start), the check
// sequence with and without its effect and the state pictures by distance, drags along straight tracks
// released before and past half way, jumps without animation, drags refused while checking, the skip, the
// check action, and the editor's configuration messages.

#include <gtest/gtest.h>

#include <cmath>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Minigames/MinigamesPart2/CPositionsMinigame.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/RTTI/IProperty.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
// A board of elements on straight tracks of slots 100 apart along x (the element's row as y); random starts
// and solutions off unless a test turns them on.
struct SPositions
{
    SPositions()
    {
        h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished"});
        // Without this call the start slots and solutions that the tests pass in could be replaced
        // by drawn ones.
        m_Game->SetRandomize(false, false);
        // The order is what GetCurrentTexture counts by: 0 the plain picture, 1 correct, 2 near, 3
        // wrong.
        m_Game->SetElementTextures({"plain.png", "right.png", "near.png", "wrong.png"});
        EditFieldText(*m_Game, "Start Move Sound", "dial_start");
        EditFieldText(*m_Game, "End Move Sound", "dial_click");
    }
    std::shared_ptr<CPositionsMinigameElement> Element(const std::string& name, int slots, int start, int final,
                                                       float row = 0.0f)
    {
        auto element = h.Make<CPositionsMinigameElement>(name, m_Game);
        std::vector<vec2> points;
        // Three slots lie at x = 0, 100 and 200. They have to be set before the current slot,
        // which is a number in this list. With zero slots the list is empty and the number points
        // at nothing.
        for (int i = 0; i < slots; ++i)
            points.push_back(vec2{100.0f * static_cast<float>(i), row});
        element->SetSlots(points);
        element->SetCurrentSlot(start);
        element->SetFinalPosition(final);
        m_Game->AddElement(element);
        // The element's own check list is recorded too, so the tests can count how many elements a
        // check has reached.
        h.HearLists(element, {"OnCheckState"});
        return element;
    }
    void Start()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    void Frames(int count, float seconds = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    // A drag of the element from where it stands through the points (parent coordinates, no offset).
    static void Drag(CPositionsMinigameElement& element, std::initializer_list<vec2> points, bool release = true)
    {
        SDragGestureEventInfo drag;
        drag.type = GESTURE_DRAG;
        drag.position = element.GetPositionAbsolute();
        // The start is reported at the element's own position, so the points that follow are
        // places on the track and not distances from a grip.
        element.FireDragStart(drag);
        for (const vec2& point : points)
        {
            drag.position = point;
            element.FireDragUpdate(drag);
        }
        if (release)
            element.FireDragEnd(drag);
    }
    // This counts since the journal was last cleared, which Start() does. A test that clears it in
    // between starts again from zero.
    size_t Finishes() const { return JournalLines("actions OnFinished").size(); }

    // The sound scope is declared first, so it exists before the world is built and is destroyed
    // after it.
    SJournalSoundScope m_Sounds;
    SMinigameWorld h;
    std::shared_ptr<CPositionsMinigame> m_Game = h.Make<CPositionsMinigame>("Dial");
};
} // namespace

TEST(Positions, TheRandomisersGiveNoSlotMinusOneOneSlotItselfAndNeverTheStartAsTheSolution)
{
    for (int slots : {0, 1, 2, 3, 7})
    {
        SCOPED_TRACE(slots);
        // With two slots, a solution drawn without regard to the start would match it about every
        // second time. Forty seeds make it practically impossible for such a mistake to go unseen.
        for (uint32_t seed = 1; seed <= 40; ++seed)
        {
            // The seed has to come before the board and its start, because the random slots are
            // drawn from it.
            NiloSrand(seed);
            SPositions board;
            board.m_Game->SetRandomize(true, true);
            auto element = board.Element("E", slots, 0, 0);
            board.Start();
            const int32_t start = element->GetCurrentPosition();
            const int32_t final = element->GetFinalPosition();
            if (slots == 0)
            {
                EXPECT_EQ(start, -1);
                EXPECT_EQ(final, -1);
                EXPECT_TRUE(element->CheckState(false)) << "a piece without slots counts as correct";
            }
            else if (slots == 1)
            {
                EXPECT_EQ(start, 0);
                EXPECT_EQ(final, 0) << "the only slot stays the correct one, and the start ends";
            }
            else
            {
                // The range is asserted before the slot is read with the same number. Start and
                // solution are drawn within 0 to slots - 1, and with two slots the solution is
                // simply the other one.
                ASSERT_GE(start, 0);
                ASSERT_LT(start, slots);
                ASSERT_GE(final, 0);
                ASSERT_LT(final, slots);
                EXPECT_NE(final, start);
                EXPECT_EQ(element->GetPosition(), element->GetSlot(start)) << "the element jumps to its start";
            }
        }
    }
}

TEST(Positions, ACheckWithoutAnEffectChecksEveryElementInOneCallAndFinishesWhenAllAreRight)
{
    SPositions board;
    auto a = board.Element("A", 3, 2, 2);
    auto b = board.Element("B", 3, 1, 1, 100.0f);
    board.Start();
    board.m_Game->StartCheck();
    EXPECT_FALSE(board.m_Game->IsChecking());
    const std::vector<std::string> lists = JournalLines("actions");
    // The order matters as well: both elements have run their lists before the finish is
    // announced.
    const std::vector<std::string> expected = {"actions OnCheckState", "actions OnCheckState", "actions OnFinished"};
    EXPECT_EQ(lists, expected);
    EXPECT_EQ(a->GetTextureName(), "right.png");
    EXPECT_EQ(b->GetCurrentTexture(), 1);
    EXPECT_FALSE(board.m_Game->WasSkipped());
}

// "Near Distance" 1: the distance to the correct slot picks the picture; a wrong piece keeps the game on.
TEST(Positions, TheStatePictureFollowsTheDistanceToTheCorrectSlot)
{
    struct SCase
    {
        int start;
        int picture;
        const char* texture;
    };
    // The correct slot is 3. Slots 2 and 4 are one away and count as near on either side; slots 1
    // and 0 are two and three away and count as wrong.
    for (const SCase& c : {SCase{3, 1, "right.png"}, SCase{2, 2, "near.png"}, SCase{4, 2, "near.png"},
                           SCase{1, 3, "wrong.png"}, SCase{0, 3, "wrong.png"}})
    {
        SCOPED_TRACE(c.start);
        SPositions board;
        auto element = board.Element("E", 5, c.start, 3);
        board.Start();
        board.m_Game->StartCheck();
        EXPECT_EQ(element->GetCurrentTexture(), c.picture);
        EXPECT_EQ(element->GetTextureName(), c.texture);
        EXPECT_EQ(board.Finishes(), c.picture == 1 ? 1u : 0u);
        EXPECT_FALSE(board.m_Game->IsChecking()) << "the sequence ends either way";
    }
}

TEST(Positions, WithAnEffectTheCheckWaitsForEachRunAndRefusesDragsMeanwhile)
{
    SPositions board;
    auto effect = board.h.Make<CParticleEffect2D>("Sparkle", board.m_Game);
    board.m_Game->SetCheckEffect(effect);
    auto a = board.Element("A", 3, 0, 0);
    auto b = board.Element("B", 3, 1, 1, 100.0f);
    board.Start();
    // The first element is checked inside this call, and the effect starts at its place. The next
    // one waits until the effect stops.
    board.m_Game->StartCheck();
    EXPECT_TRUE(board.m_Game->IsChecking());
    EXPECT_EQ(JournalLines("actions OnCheckState").size(), 1u) << "one element per effect run";
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_EQ(effect->GetPosition(), a->GetPosition()) << "the effect plays at the checked element";

    const vec2 before = b->GetPosition();
    MinigameJournal().clear();
    // The drag would carry B 70 pixels past its slot, more than half way to the next. Three
    // seconds of updates follow, so a move begun by mistake would have shown itself.
    SPositions::Drag(*b, {{170.0f, 100.0f}});
    board.Frames(30);
    EXPECT_EQ(b->GetPosition(), before) << "no drag while checking";
    EXPECT_EQ(b->GetCurrentPosition(), 1);
    EXPECT_TRUE(JournalLines("play").empty());

    board.m_Game->StartCheck();
    EXPECT_TRUE(JournalLines("actions OnCheckState").empty()) << "a second request does not start again";
    // Stopping the effect is what drives the sequence on. The first stop checks B and starts the
    // effect there; the second finds no element left, ends the check and finishes the game.
    effect->Stop();
    EXPECT_EQ(JournalLines("actions OnCheckState").size(), 1u);
    EXPECT_EQ(effect->GetPosition(), b->GetPosition());
    EXPECT_EQ(board.Finishes(), 0u);
    effect->Stop();
    EXPECT_FALSE(board.m_Game->IsChecking());
    EXPECT_EQ(board.Finishes(), 1u);
    // The effect can also be played for other reasons. Its stop must not be taken for a step of a
    // check that is already over.
    effect->Restart();
    effect->Stop();
    EXPECT_EQ(board.Finishes(), 1u) << "a stop with no check running checks nothing";
}

TEST(Positions, ACheckPassesOverAnEntryThatNamesNothing)
{
    SPositions board;
    auto a = board.Element("A", 2, 1, 1);
    auto gone = board.Element("Gone", 2, 0, 0);
    auto b = board.Element("B", 2, 0, 0, 100.0f);
    // The object is destroyed while the game's list still has its entry, and the test lets go of
    // its own pointer as well. The entry then names nothing and lies between two that are valid.
    board.h->DestroyObject(gone);
    gone.reset();
    board.Start();
    board.m_Game->StartCheck();
    // Two of the three entries are checked. The empty one neither stops the sequence nor counts as
    // a wrong piece, so the game still finishes.
    EXPECT_EQ(JournalLines("actions OnCheckState").size(), 2u);
    EXPECT_EQ(board.Finishes(), 1u);
    EXPECT_FALSE(board.m_Game->IsChecking());
}

TEST(Positions, AReleaseBeforeHalfWayAnimatesBackAndPastItAnimatesOn)
{
    struct SCase
    {
        float to;
        int slot;
    };
    // Half way is measured within the segment where the piece is let go. At 140 it is 40 pixels
    // past slot 1 and returns there; at 190 it is 90 past and goes on to slot 2.
    for (const SCase& c : {SCase{40.0f, 0}, SCase{70.0f, 1}, SCase{140.0f, 1}, SCase{190.0f, 2}})
    {
        SCOPED_TRACE(c.to);
        SPositions board;
        auto element = board.Element("E", 3, 0, 2);
        board.Start();
        // A slot at a time: a long drag crosses the slot it passes.
        std::vector<vec2> steps;
        for (float x = 10.0f; x <= c.to; x += 10.0f)
            steps.push_back(vec2{x, 0.0f});
        SDragGestureEventInfo drag;
        drag.position = element->GetPositionAbsolute();
        element->FireDragStart(drag);
        EXPECT_EQ(JournalLines("play dial_start").size(), 1u);
        EXPECT_EQ(element->GetCurrentTexture(), 0);
        for (const vec2& point : steps)
        {
            drag.position = point;
            element->FireDragUpdate(drag);
        }
        EXPECT_NEAR(element->GetPosition().x, c.to, 1e-3f) << "the piece follows the pointer on its track";
        element->FireDragEnd(drag);
        // The start sound is already in the journal, so it is emptied to leave only what the
        // arrival might play. The 2.5 seconds that follow are longer than the longest possible
        // way, one segment of 2 seconds.
        MinigameJournal().clear();
        board.Frames(25);
        EXPECT_FALSE(element->IsMoving());
        EXPECT_EQ(element->GetCurrentPosition(), c.slot);
        EXPECT_EQ(element->GetPosition(), element->GetSlot(c.slot));
        EXPECT_TRUE(JournalLines("play dial_click").empty()) << "an animated arrival is silent";
    }
}

TEST(Positions, AnAnimatedMoveTakesTwoSecondsASegment)
{
    SPositions board;
    auto element = board.Element("E", 3, 0, 2);
    board.Start();
    element->MoveToSlot(1, false);
    // One second is half the time of a segment, so the piece has gone 50 of 100 pixels. The eleven
    // updates after that reach 2.1 seconds, one more than needed, so that rounding in the added
    // times can't leave the move unfinished.
    board.Frames(10);
    EXPECT_NEAR(element->GetPosition().x, 50.0f, 1e-3f);
    board.Frames(11);
    EXPECT_EQ(element->GetCurrentPosition(), 1);
    EXPECT_FALSE(element->IsMoving());
    // The element has slots 0 to 2. A number outside them is ignored, and the piece stays where it
    // is.
    element->MoveToSlot(7, false);
    EXPECT_FALSE(element->IsMoving()) << "no such slot";
}

TEST(Positions, WithoutAnimationADragJumpsFromSlotToSlotWithTheEndMoveSound)
{
    SPositions board;
    auto element = board.Element("E", 3, 0, 2);
    element->SetAnimateMove(false);
    board.Start();
    SDragGestureEventInfo drag;
    drag.position = element->GetPositionAbsolute();
    element->FireDragStart(drag);
    // Both points are nearer to slot 0 than to slot 1, so the piece doesn't leave it. As the slot
    // doesn't change, no sound is due either.
    for (float x : {20.0f, 40.0f})
    {
        drag.position = vec2{x, 0.0f};
        element->FireDragUpdate(drag);
        EXPECT_EQ(element->GetPosition(), (vec2{0.0f, 0.0f})) << "snapped to the slot it stands on";
    }
    EXPECT_TRUE(JournalLines("play dial_click").empty());
    drag.position = vec2{60.0f, 0.0f};
    element->FireDragUpdate(drag);
    EXPECT_EQ(element->GetPosition(), (vec2{100.0f, 0.0f}));
    EXPECT_EQ(element->GetCurrentPosition(), 1);
    EXPECT_EQ(JournalLines("play dial_click").size(), 1u);
    // The way from slot 1 to slot 2 is half done at 150, and by 170 the piece has jumped. Three
    // updates give one more click, since the sound belongs to a change of slot and not to an
    // update.
    for (float x : {120.0f, 150.0f, 170.0f})
    {
        drag.position = vec2{x, 0.0f};
        element->FireDragUpdate(drag);
    }
    EXPECT_EQ(element->GetPosition(), (vec2{200.0f, 0.0f}));
    EXPECT_EQ(JournalLines("play dial_click").size(), 2u);
    // The piece already stands on a slot, so the release has nothing to animate.
    element->FireDragEnd(drag);
    EXPECT_FALSE(element->IsMoving());
    EXPECT_EQ(element->GetCurrentPosition(), 2);
}

TEST(Positions, ASkipPutsEveryPieceOnItsCorrectSlotShowingTheCorrectPicture)
{
    SPositions board;
    auto a = board.Element("A", 4, 0, 3);
    auto b = board.Element("B", 4, 2, 2, 100.0f);
    board.Start();
    // A is caught 0.3 seconds into a move when the skip comes. The skip has to end that move, or
    // later updates would carry the piece away from its correct slot.
    a->MoveToSlot(1, false);
    board.Frames(3);
    board.m_Game->InvokeSkip();
    EXPECT_EQ(board.Finishes(), 1u);
    EXPECT_TRUE(board.m_Game->WasSkipped());
    for (const auto& element : {a, b})
    {
        EXPECT_EQ(element->GetCurrentPosition(), element->GetFinalPosition());
        EXPECT_EQ(element->GetPosition(), element->GetSlot(element->GetFinalPosition()));
        EXPECT_EQ(element->GetTextureName(), "right.png");
        EXPECT_FALSE(element->IsMoving());
    }
    board.m_Game->StartCheck();
    // The journal has not been cleared since the start, so this also shows that the skip sets the
    // pictures without running the elements' check lists.
    EXPECT_TRUE(JournalLines("actions OnCheckState").empty()) << "a finished board checks nothing";
}

TEST(Positions, TheCheckActionStartsTheCheckAndAlwaysReportsSuccess)
{
    SPositions board;
    board.Element("A", 2, 1, 1);
    auto action = board.h.Make<CPositionMGCheckStateAction>("Check", board.m_Game);
    // The result says nothing about whether a check took place. It is true without a minigame,
    // before the start and when the check really runs, so a chain of actions can't use it as a
    // test.
    EXPECT_TRUE(action->FireAction()) << "without a minigame too";
    action->SetMinigame(board.m_Game);
    EXPECT_TRUE(action->FireAction()) << "before the start: no check";
    EXPECT_TRUE(JournalLines("actions OnCheckState").empty());
    board.Start();
    EXPECT_TRUE(action->FireAction());
    EXPECT_EQ(board.Finishes(), 1u);
}

TEST(Positions, ChangedElementTexturesShowTheirFirstEntryOnEveryPiece)
{
    SPositions board;
    auto a = board.Element("A", 3, 0, 2);
    auto b = board.Element("B", 3, 0, 2, 100.0f);
    board.Start();
    // Both pieces stand two slots from their solution, beyond the near distance, and get the wrong
    // picture. That makes a later change back to the first entry visible.
    board.m_Game->StartCheck();
    ASSERT_EQ(a->GetTextureName(), "wrong.png");
    // Setting the list from code leaves the pieces' pictures alone, and so does the edit of
    // another property after it. The pieces take a new picture when an entry is edited through the
    // textures property itself.
    board.m_Game->SetElementTextures({"dial_plain.png", "r", "n", "w"});
    EditFieldText(*board.m_Game, "Near Distance", "1");
    EXPECT_EQ(a->GetTextureName(), "wrong.png") << "only the textures' own change";
    const std::shared_ptr<IProperty> textures = board.m_Game->GetPropertyByName("Element textures");
    ASSERT_NE(textures, nullptr);
    // Entry 0 is the plain picture. Although the pieces were showing entry 3, the edit puts the
    // new first entry on them.
    ASSERT_TRUE(textures->SetElementText(0, "dial.png"));
    EXPECT_EQ(a->GetTextureName(), "dial.png");
    EXPECT_EQ(b->GetTextureName(), "dial.png");
}

namespace
{
// Texts and lines are kept instead of drawn. The three lists for texts grow together, so one index
// gives a text with its colour and scale.
class CTextLinesRenderer final : public CGfxRenderer
{
public:
    void DrawDebugText(const std::string& text, const color& value, float scale) override
    {
        m_Texts.push_back(text);
        m_Colors.push_back(value);
        m_Scales.push_back(scale);
    }
    void AddDebugLine(const vec2& from, const vec2& to, const color& value) override
    {
        m_Lines.push_back({from, to, value});
    }
    std::vector<std::string> m_Texts;
    std::vector<color> m_Colors;
    std::vector<float> m_Scales;
    std::vector<SDebugLine> m_Lines;
};
} // namespace

TEST(Positions, TheEditorWritesTheConfigurationProblemsInYellowAndDrawsTheTracks)
{
    auto renderer = std::make_shared<CTextLinesRenderer>();
    // The renderer is put in place before any hierarchy is made, and the same one serves the three
    // scenes below. Its lists are emptied between them where old entries would mix with the new.
    CSceneServiceScope<std::shared_ptr<IGfxRenderer>> scope(SceneServices().m_Renderer, renderer);
    {
        // The argument true makes this an editor hierarchy. The last scene leaves it out and
        // expects no messages.
        SMinigameHierarchy h(true);
        auto game = h.Make<CPositionsMinigame>("Dial");
        game->RefreshRenderState();
        const std::vector<std::string> expected = {"No elements have been found in minigame hierarchy",
                                                   "One of state textures has not been defined"};
        EXPECT_EQ(renderer->m_Texts, expected);
        ASSERT_FALSE(renderer->m_Colors.empty());
        EXPECT_EQ(renderer->m_Colors[0], (color{1.0f, 1.0f, 0.0f, 1.0f}));
        EXPECT_EQ(renderer->m_Scales[0], 1.0f);
    }
    renderer->m_Texts.clear();
    {
        SMinigameHierarchy h(true);
        auto game = h.Make<CPositionsMinigame>("Dial");
        game->SetElementTextures({"a", "b", "c", "d"});
        auto linked = h.Make<CPositionsMinigameElement>("Linked", game);
        // The second and third slots are the same point, which is what the second message reports.
        // The element named Loose is a child of the game but is not added to its list, which
        // causes the first. Four textures are set so that the message about them stays away.
        linked->SetSlots({{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 0.0f}});
        auto loose = h.Make<CPositionsMinigameElement>("Loose", game);
        game->AddElement(linked);
        game->RefreshRenderState();
        const std::vector<std::string> expected = {"Loose not connected to minigame",
                                                   "Linked: slots have identical position"};
        EXPECT_EQ(renderer->m_Texts, expected);

        // Refreshing the game may have drawn lines too, so they are removed to count those of the
        // element alone.
        renderer->m_Lines.clear();
        linked->RefreshRenderState();
        // Two straight segments, each a green line and a yellow cross at both ends.
        ASSERT_EQ(renderer->m_Lines.size(), 10u);
        // The lines of a segment come in the order track, then crosses. Entry 0 is the track from
        // slot 0 to slot 1, and entry 1 is the first arm of the cross on slot 0, which begins 5
        // pixels out from (0, 0) both ways.
        EXPECT_EQ(renderer->m_Lines[0].value, (color{0.0f, 1.0f, 0.0f, 1.0f}));
        EXPECT_EQ(renderer->m_Lines[0].to, (vec2{100.0f, 0.0f}));
        EXPECT_EQ(renderer->m_Lines[1].value, (color{1.0f, 1.0f, 0.0f, 1.0f}));
        EXPECT_EQ(renderer->m_Lines[1].from, (vec2{-5.0f, -5.0f}));
    }
    renderer->m_Texts.clear();
    SMinigameHierarchy playing;
    auto live = playing.Make<CPositionsMinigame>("Live");
    live->RefreshRenderState();
    EXPECT_TRUE(renderer->m_Texts.empty()) << "only in the editor";
}

TEST(Positions, InTheEditorMovingAPieceMovesItsWholeTrack)
{
    SMinigameHierarchy h(true);
    auto element = h.Make<CPositionsMinigameElement>("E");
    element->SetSlots({{0.0f, 0.0f}, {100.0f, 0.0f}});
    element->SetCurrentSlot(1);
    // The piece stands on slot 1 at (100, 0), so the edit moves it by (10, 20). Both slots get the
    // same shift, and the piece is still exactly on slot 1 afterwards.
    EditFieldText(*element, "Transformation.Position", "110:20");
    EXPECT_EQ(element->GetSlot(0), (vec2{10.0f, 20.0f}));
    EXPECT_EQ(element->GetSlot(1), (vec2{110.0f, 20.0f}));
    // This edit works the other way: the track stays, and the piece goes to the slot named, which
    // by now lies at (10, 20).
    EditFieldText(*element, "Starting position", "0");
    EXPECT_EQ(element->GetPosition(), (vec2{10.0f, 20.0f}));
}

TEST(Positions, DragsFollowCurvedTracksAndASavedBoardKeepsItsSlots)
{
    SPositions board;
    auto element = board.Element("E", 3, 0, 2);
    element->SetSlots({{0.0f, 0.0f}, {100.0f, 50.0f}, {200.0f, 0.0f}});
    element->SetBezierPath(true);
    board.Start();
    // A curved segment has four points, the first and last being the two slots. That is why the
    // path gives exactly those slots at 0 and 1.
    const SPositionsPath path = element->BuildPath(0, 1);
    ASSERT_EQ(path.size(), 4u);
    EXPECT_EQ(element->EvaluatePath(path, 0.0f), (vec2{0.0f, 0.0f}));
    EXPECT_EQ(element->EvaluatePath(path, 1.0f), (vec2{100.0f, 50.0f}));
    // The chord has the same ends but two points, as a straight track would. On a curved element
    // its length doesn't fit, and the answer is the zero point and not the middle of the line,
    // (50, 25).
    SPositionsPath chord;
    chord.m_Points[0] = path[0];
    chord.m_Points[1] = path[3];
    chord.m_Count = 2;
    EXPECT_EQ(element->EvaluatePath(chord, 0.5f), (vec2{0.0f, 0.0f})) << "a path of the wrong length";
    element->MoveToSlot(1, false);
    board.Frames(25);
    EXPECT_EQ(element->GetCurrentPosition(), 1);

    // The board is saved with the piece on slot 1, which is neither its start nor its solution.
    // Finding 1 after the launch shows that the launch doesn't put a loaded piece back.
    std::unique_ptr<SMinigameWorld> loaded = LoadedWorld(SavedText(board.h));
    auto game = FindObjectNamed<CPositionsMinigame>(*loaded->m_Hierarchy, "Dial");
    auto copy = FindObjectNamed<CPositionsMinigameElement>(*loaded->m_Hierarchy, "E");
    ASSERT_TRUE(game && copy);
    game->EnterLocation();
    game->LaunchGame();
    MinigameJournal().clear();
    EXPECT_EQ(copy->GetCurrentPosition(), 1);
    EXPECT_EQ(copy->GetFinalPosition(), 2);
    // The second argument makes the piece jump instead of animate. It has to be on slot 2 at once,
    // since the check follows with no update in between.
    copy->MoveToSlot(2, true);
    game->StartCheck();
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}
} // namespace Tovra::Test
