// The move-tokens board: the entry placement, drags along a link (given up short of half way, committed at
// half), clicks with one or two free links, the travel's speed, the slots' and the board's events in order,
// the strict good-or-bad test, a solve, a board loaded solved, editing links, skip, reset, fast-forward, the
// move look, the hover cursor, drawing order by height, a saved game and damaged fields.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/MoveTokens/CMoveTokensMGToken.h"
#include "core/Source/Minigames/MoveTokens/CMoveTokensMinigame.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
// Writes "<the list's owner> <event>" into the journal, so that a slot's event tells from the board's.
class CMoveTokensEar : public CActionLogic
{
    TV_RTTI_CLASS(CMoveTokensEar, CActionLogic)

protected:
    bool DoFireAction() override
    {
        // The line is the parent's name, a space and the firing list's name, such as "B
        // OnTokenPlaced". The parent is used without a null check, so an ear must be made under an
        // object, as Ear does.
        MinigameJournal().push_back(GetParentPtr()->GetName() + " " + GetCurrentFiringEvent());
        return true;
    }
};
TV_RTTI_IMPLEMENT(CMoveTokensEar, 0)
bool CMoveTokensEar::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
// Three slots in a row, 200 apart.
const std::vector<vec2> kTokenRow = {{100.0f, 100.0f}, {300.0f, 100.0f}, {500.0f, 100.0f}};
// At a token speed of 400 one frame is a step of 8 units, and the 100 frames that Drag and Click
// run add up to two seconds.
constexpr float kTokenFrame = 0.02f;

// The offset starts at a value other than zero so that a test can see DragStart set it to zero.
SDragGestureEventInfo TokenDragAt(const vec2& pointer)
{
    SDragGestureEventInfo drag;
    drag.type = GESTURE_DRAG;
    drag.position = pointer;
    drag.offset = vec2{3.0f, 4.0f};
    return drag;
}

// A board under test with its slots, tokens and journal ears. Tests add tokens and links after
// construction and then call Launch, because the starting tokens take their places only when the
// slots are entered.
struct SMoveTokens
{
    explicit SMoveTokens(const std::vector<vec2>& points = kTokenRow)
    {
        h.Hear(m_Game, {"OnStart", "OnFinished"});
        Ear(m_Game, {"OnTokenPlaced", "OnGoodTokenPlaced", "OnBadTokenPlaced"});
        for (size_t i = 0; i < points.size(); ++i)
        {
            // Slots are named A, B, C and so on by index, and the tests pick out journal lines by
            // these names. The space in a prefix such as "B " keeps other names that begin with
            // the same letter out.
            auto slot = h.Make<CMoveTokensMGSlot>(std::string(1, static_cast<char>('A' + i)), m_Game);
            slot->SetWidth(20.0f);
            slot->SetHeight(20.0f);
            slot->SetPositionAbsolute(points[i]);
            Ear(slot, {"OnTokenPlaced", "OnGoodTokenPlaced", "OnBadTokenPlaced", "OnTokenMoved", "OnGoodTokenMoved",
                       "OnBadTokenMoved"});
            m_Slots.push_back(slot);
        }
    }

    // Makes one ear per list as a child of the object, named after the list. The ear reports its
    // parent's name, so the same lists can be heard on a slot and on the board and still be told
    // apart.
    void Ear(const std::shared_ptr<CHierarchyObject>& object, const std::vector<std::string>& lists)
    {
        for (const std::string& list : lists)
            h.Make<CMoveTokensEar>(list + "_Ear", object);
    }

    // A token that starts in the slot.
    std::shared_ptr<CMoveTokensMGToken> AddToken(const std::string& name, size_t slot,
                                                 const std::vector<int32_t>& attributes = {})
    {
        auto token = h.Make<CMoveTokensMGToken>(name, m_Game);
        token->SetWidth(20.0f);
        token->SetHeight(20.0f);
        token->SetAttributes(attributes);
        // This only registers the token with the slot. Its position and the slot's claim on it are
        // set later, by EnterLocation.
        m_Slots[slot]->SetStartingToken(token);
        m_Tokens.push_back(token);
        return token;
    }

    // Both ways, in the order given.
    void Link(size_t a, size_t b)
    {
        // The order of Link calls matters: a drag follows the first free link in the slot's list,
        // so the neighbour linked first is preferred.
        m_Slots[a]->AddLink(m_Slots[b]);
        m_Slots[b]->AddLink(m_Slots[a]);
    }

    void Enter()
    {
        for (const auto& slot : m_Slots)
            slot->EnterLocation();
    }

    // Entering comes before the launch so that the tokens stand in their slots when play begins.
    // The journal is cleared last, so a test reads only what its own moves cause.
    void Launch()
    {
        Enter();
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }

    void Frames(int count, float seconds = kTokenFrame)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }

    // A drag of the token to the pointer, let go there, and time to arrive.
    void Drag(const std::shared_ptr<CMoveTokensMGToken>& token, const vec2& pointer)
    {
        // One record serves the whole gesture because the token writes to it: DragStart zeroes the
        // offset, and DragUpdate replaces the position with the point on the link. DragEnd
        // therefore gets the corrected position, not the raw pointer.
        SDragGestureEventInfo drag = TokenDragAt(token->GetPositionAbsolute());
        token->DragStart(drag);
        drag.position = pointer;
        token->DragUpdate(drag);
        token->DragEnd(drag);
        // The release only starts the rest of the travel. The token's own slot, the arrival events
        // and the test for a solved board come with these frames, so a test that needs a token in
        // mid-travel must call the drag or click methods itself.
        Frames(100);
    }

    void Click(const std::shared_ptr<CMoveTokensMGToken>& token, int32_t kind = CLICK_LEFT)
    {
        token->FireClickEvents(kind, token->GetPositionAbsolute());
        Frames(100);
    }

    // Reads the slot's claim, which moves to the target as soon as a click or a release commits
    // the move. The token's own GetCurrentSlot changes only on arrival, so the two disagree during
    // a travel.
    std::shared_ptr<CMoveTokensMGToken> Holder(size_t slot) const { return m_Slots[slot]->GetCurrentToken(); }

    SMinigameWorld h;
    // Built by a default initializer that uses h, so h must stay declared above it. The
    // constructor body, which adds the ears and slots, runs after both exist.
    std::shared_ptr<CMoveTokensMinigame> m_Game = h.Make<CMoveTokensMinigame>("MoveTokens");
    std::vector<std::shared_ptr<CMoveTokensMGSlot>> m_Slots;
    std::vector<std::shared_ptr<CMoveTokensMGToken>> m_Tokens;
};

// The row with one token in A that C wants: A - B - C.
struct STokenRow : SMoveTokens
{
    STokenRow()
    {
        // A and B have no attributes, so they demand nothing but still count as bad places for a
        // token with {7}. The board is solved when the token arrives in C.
        m_Token = AddToken("Red", 0, {7});
        m_Slots[2]->SetAttributes({7});
        // B lists C first: a drag from B goes on towards C.
        Link(1, 2);
        // Linked second, so B's list reads C, A. With the two calls swapped, a drag from B would
        // follow the link back to A.
        Link(0, 1);
    }
    std::shared_ptr<CMoveTokensMGToken> m_Token;
};

std::vector<std::string> TokenJournal()
{
    return MinigameJournal();
}

// The pieces' and the board's events, the sounds and the finish list, without the core's reports.
std::vector<std::string> TokenEvents()
{
    // The test rfind(prefix, 0) != 0 means that the line does not start with the prefix. "actions
    // OnFinished" is kept, since "finished " is matched only at the start of a line.
    std::vector<std::string> events;
    for (const std::string& line : MinigameJournal())
    {
        if (line.rfind("achievement", 0) != 0 && line.rfind("analytics", 0) != 0 &&
            line.rfind("reporter", 0) != 0 && line.rfind("finished ", 0) != 0 && line.rfind("trigger", 0) != 0)
            events.push_back(line);
    }
    return events;
}
} // namespace

// ---- Placement and moves ---------------------------------------------------------------------------------

TEST(MoveTokens, TheFirstEntryPlacesTheStartingTokensOnceAndTheBoardIsLockedUntilTheStart)
{
    STokenRow board;
    // Placed far from all slots, so that the later position check proves that entering moved it.
    board.m_Token->SetPositionAbsolute(vec2{900.0f, 900.0f});
    board.Enter();
    EXPECT_EQ(board.Holder(0), board.m_Token);
    EXPECT_EQ(board.m_Token->GetCurrentSlot(), board.m_Slots[0]);
    EXPECT_EQ(board.m_Token->GetPositionAbsolute(), kTokenRow[0]);
    EXPECT_TRUE(board.m_Slots[0]->IsInitialized());
    EXPECT_TRUE(TokenJournal().empty()) << "the placement fires nothing";
    std::set<int32_t> gestures;
    board.m_Token->GetExpectedGestures(gestures);
    EXPECT_TRUE(gestures.empty()) << "locked before the start";
    // A has exactly one link and B is free, so this click would move the token if the board were
    // open. It shows that the lock covers clicks as well as the reported gestures.
    board.Click(board.m_Token);
    EXPECT_EQ(board.Holder(0), board.m_Token);

    board.m_Game->LaunchGame();
    board.m_Token->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, (std::set<int32_t>{GESTURE_TAP, GESTURE_DRAG}));
    board.Click(board.m_Token);
    ASSERT_EQ(board.Holder(1), board.m_Token);
    // Entering again does not put the token back.
    board.Enter();
    // The slots were initialized by the first entry, so the second one leaves both the claims and
    // the positions alone.
    EXPECT_EQ(board.Holder(1), board.m_Token);
    EXPECT_EQ(board.Holder(0), nullptr);
    EXPECT_EQ(board.m_Token->GetPositionAbsolute(), kTokenRow[1]);
}

// The pointer is projected onto the line from A to B and held between its ends. The release then
// compares the share covered with one half, and exactly one half is enough to commit.
TEST(MoveTokens, ADragGivenUpShortOfHalfWayReturnsAndFromHalfWayGoesOn)
{
    struct SCase
    {
        const char* m_Name;
        vec2 m_Pointer;
        vec2 m_Dragged;
        size_t m_Slot;
        std::vector<std::string> m_Events;
    };
    // A is at x 100 and B at 300. Pointer x 180 gives 80 of 200, or 40 %, and the token returns;
    // 200 gives 50 % and it goes on. The values -50 and 450 are held to 100 and 300, and y stays
    // 100 throughout. The events are the bad kind because the token has {7} and neither slot has
    // attributes. A token that returns still fires moved and then placed on A.
    const SCase cases[] = {
        {"40 %", {180.0f, 150.0f}, {180.0f, 100.0f}, 0,
         {"A OnTokenMoved", "A OnBadTokenMoved", "A OnTokenPlaced", "A OnBadTokenPlaced", "MoveTokens OnTokenPlaced",
          "MoveTokens OnBadTokenPlaced"}},
        {"exactly half", {200.0f, 100.0f}, {200.0f, 100.0f}, 1,
         {"A OnTokenMoved", "A OnBadTokenMoved", "B OnTokenPlaced", "B OnBadTokenPlaced", "MoveTokens OnTokenPlaced",
          "MoveTokens OnBadTokenPlaced"}},
        {"behind the slot", {-50.0f, 80.0f}, {100.0f, 100.0f}, 0,
         {"A OnTokenMoved", "A OnBadTokenMoved", "A OnTokenPlaced", "A OnBadTokenPlaced", "MoveTokens OnTokenPlaced",
          "MoveTokens OnBadTokenPlaced"}},
        {"past the target", {450.0f, 20.0f}, {300.0f, 100.0f}, 1,
         {"A OnTokenMoved", "A OnBadTokenMoved", "B OnTokenPlaced", "B OnBadTokenPlaced", "MoveTokens OnTokenPlaced",
          "MoveTokens OnBadTokenPlaced"}},
    };
    for (const SCase& each : cases)
    {
        STokenRow board;
        board.Launch();
        SDragGestureEventInfo drag = TokenDragAt(kTokenRow[0]);
        board.m_Token->DragStart(drag);
        EXPECT_EQ(drag.offset, (vec2{0.0f, 0.0f})) << each.m_Name;
        drag.position = each.m_Pointer;
        board.m_Token->DragUpdate(drag);
        // DragUpdate writes the corrected point back into the record, so the caller sees the same
        // position as the token.
        EXPECT_EQ(drag.position, each.m_Dragged) << each.m_Name;
        EXPECT_EQ(board.m_Token->GetPositionAbsolute(), each.m_Dragged) << each.m_Name;
        EXPECT_EQ(board.Holder(0), board.m_Token) << "a drag under way changes no claim: " << each.m_Name;
        board.m_Token->DragEnd(drag);
        EXPECT_EQ(board.Holder(each.m_Slot), board.m_Token) << "the claim moves at the release: " << each.m_Name;
        // Each case ends in slot 0 or 1, so 1 minus the slot is the other one, which must be
        // empty.
        EXPECT_EQ(board.Holder(1 - each.m_Slot), nullptr) << each.m_Name;
        board.Frames(100);
        EXPECT_EQ(board.m_Token->GetCurrentSlot(), board.m_Slots[each.m_Slot]) << each.m_Name;
        EXPECT_EQ(board.m_Token->GetPositionAbsolute(), kTokenRow[each.m_Slot]) << each.m_Name;
        EXPECT_EQ(TokenJournal(), each.m_Events) << each.m_Name;
    }
}

// Checks the travel frame by frame. A step is speed times frame time, 400 * 0.02 = 8, and a token
// with less than one step left is set exactly on the slot instead of overshooting it.
TEST(MoveTokens, ATokenTravelsAtTheTokenSpeedAndArrivesWhenLessThanAStepIsLeft)
{
    // B 204 away: 25 steps of 8, then 4 units left.
    SMoveTokens board({{100.0f, 100.0f}, {304.0f, 100.0f}});
    auto token = board.AddToken("Red", 0);
    board.Link(0, 1);
    EditFieldText(*board.m_Game, "Token Speed", "400");
    board.Launch();
    token->FireClickEvents(CLICK_LEFT, kTokenRow[0]);
    // No frame has run yet: the click alone hands the claim to B, so no other token can choose B
    // while this one is on its way.
    EXPECT_EQ(board.Holder(1), token);
    EXPECT_FLOAT_EQ(token->GetMoveSpeed(), 400.0f);
    board.Frames(1);
    EXPECT_NEAR(token->GetPositionAbsolute().x, 108.0f, 1e-3f);
    // With the first frame this makes 25 steps, 100 + 25 * 8 = 300. Four units remain, so the
    // token is still moving and B has heard nothing.
    board.Frames(24);
    EXPECT_NEAR(token->GetPositionAbsolute().x, 300.0f, 1e-3f);
    EXPECT_TRUE(token->IsMoving());
    EXPECT_TRUE(JournalLines("B ").empty());
    board.Frames(1);
    EXPECT_FALSE(token->IsMoving());
    EXPECT_EQ(token->GetPositionAbsolute(), (vec2{304.0f, 100.0f}));
    EXPECT_EQ(JournalLines("B OnTokenPlaced").size(), 1u);
}

TEST(MoveTokens, AClickNeedsExactlyOneFreeLinkAndADragTakesTheFirstFreeOne)
{
    // A is linked with B and C; D holds a blocker that can go to B only.
    SMoveTokens board({{100.0f, 100.0f}, {300.0f, 100.0f}, {100.0f, 300.0f}, {500.0f, 100.0f}});
    auto red = board.AddToken("Red", 0);
    auto blue = board.AddToken("Blue", 3);
    board.Link(0, 1);
    board.Link(0, 2);
    board.Link(3, 1);
    // A wants a token no one has: the board stays unsolved and open.
    board.m_Slots[0]->SetAttributes({42});
    board.Launch();
    board.Click(red);
    EXPECT_EQ(board.Holder(0), red) << "two free links: a click does nothing";
    EXPECT_TRUE(TokenJournal().empty());
    // This pointer lies straight below A, towards C. Projected onto the line from A to B it covers
    // nothing, so the token falls back to A.
    board.Drag(red, vec2{100.0f, 250.0f});
    EXPECT_EQ(board.Holder(0), red) << "the drag follows the first free link (B), not the pointer";
    EXPECT_EQ(red->GetPositionAbsolute(), kTokenRow[0]);
    // 150 of the 200 units towards B, or 75 %, so the release commits the move.
    board.Drag(red, vec2{250.0f, 100.0f});
    EXPECT_EQ(board.Holder(1), red);
    board.Click(red);
    EXPECT_EQ(board.Holder(0), red) << "from B only A is free (D is taken): a click goes there";
    // Blue takes B: A's first link is taken, its second free.
    board.Click(blue);
    ASSERT_EQ(board.Holder(1), blue);
    // A has exactly one free link here, C, so a left click would move the token. That it stays is
    // due to the kind of click alone.
    for (const int32_t kind : {1, 2})
    {
        board.Click(red, kind);
        EXPECT_EQ(board.Holder(0), red) << "right and middle clicks move nothing";
    }
    board.Click(red, CLICK_TOUCH);
    EXPECT_EQ(board.Holder(2), red) << "a touch click is a click";
    board.Click(red);
    ASSERT_EQ(board.Holder(0), red);
    // The same pointer as in the first drag now works: B is taken, so C is the first free link,
    // and y 250 is 75 % of the way from 100 to 300.
    board.Drag(red, vec2{100.0f, 250.0f});
    EXPECT_EQ(board.Holder(2), red) << "the drag goes to the first free link, C";
}

TEST(MoveTokens, TheSlotsEventsTellGoodFromBadByTheStrictTest)
{
    struct SCase
    {
        const char* m_Name;
        std::vector<int32_t> m_Slot;
        std::vector<int32_t> m_Token;
        bool m_Good;
        bool m_Matches;
    };
    // Two tests are compared. The good or bad verdict needs equal lists, including their order and
    // length, while HasMatchingToken also accepts any token in a slot without attributes. The
    // second case is the one where they differ: bad, yet matching.
    const SCase cases[] = {
        {"both empty", {}, {}, true, true},
        {"an empty slot, a token with attributes", {}, {4}, false, true},
        {"equal lists", {4, 5}, {4, 5}, true, true},
        {"the same values in another order", {4, 5}, {5, 4}, false, false},
        {"a longer token list", {4}, {4, 5}, false, false},
    };
    for (const SCase& each : cases)
    {
        SMoveTokens board({{100.0f, 100.0f}, {300.0f, 100.0f}});
        auto token = board.AddToken("Red", 0, each.m_Token);
        board.m_Slots[1]->SetAttributes(each.m_Slot);
        // The token leaves A for B, so A's demand stays unmet and the board cannot finish. A
        // finished board would add its own effects to what each case checks.
        board.m_Slots[0]->SetAttributes({99});
        board.Link(0, 1);
        board.Launch();
        board.Click(token);
        const char* verdict = each.m_Good ? "OnGoodTokenPlaced" : "OnBadTokenPlaced";
        EXPECT_EQ(JournalLines("B "), (std::vector<std::string>{"B OnTokenPlaced", std::string("B ") + verdict}))
            << each.m_Name;
        EXPECT_EQ(JournalLines("MoveTokens "),
                  (std::vector<std::string>{"MoveTokens OnTokenPlaced", std::string("MoveTokens ") + verdict}))
            << each.m_Name;
        EXPECT_EQ(board.m_Slots[1]->HasMatchingToken(), each.m_Matches) << each.m_Name;
        EXPECT_FALSE(board.m_Game->IsFinished()) << "A still wants its token: " << each.m_Name;
    }
}

// Fixes the order of effects on the solving move: the slot's moved events, the start sound, the
// target slot's placed events, the board's, the finish and last the end sound. Anything hooked to
// the finish therefore runs before the end sound plays.
TEST(MoveTokens, SolvingTheBoardFiresTheArrivalThenFinishesThenPlaysTheEndSoundAndLocksIt)
{
    STokenRow board;
    EditFieldText(*board.m_Game, "Token Start Move Sound", "slide");
    EditFieldText(*board.m_Game, "Token End Move Sound", "clack");
    board.Launch();
    // 160 of 200 units, or 80 %, brings the token to B. That slot demands nothing, but C is still
    // empty, so the board stays open.
    board.Drag(board.m_Token, vec2{260.0f, 100.0f});
    EXPECT_FALSE(board.m_Game->IsFinished());
    // Drops the first hop's lines, so the list below holds the move from B to C alone.
    MinigameJournal().clear();
    board.Drag(board.m_Token, vec2{460.0f, 100.0f});
    EXPECT_EQ(TokenEvents(),
              (std::vector<std::string>{"B OnTokenMoved", "B OnBadTokenMoved", "sound slide", "C OnTokenPlaced",
                                        "C OnGoodTokenPlaced", "MoveTokens OnTokenPlaced",
                                        "MoveTokens OnGoodTokenPlaced", "actions OnFinished",
                                        "sound Minigame_Finishing", "sound clack"}));
    EXPECT_TRUE(board.m_Game->IsFinished());
    EXPECT_FALSE(board.m_Game->WasSkipped());
    for (const auto& slot : board.m_Slots)
        EXPECT_TRUE(slot->IsLocked());
    std::set<int32_t> gestures;
    board.m_Token->GetExpectedGestures(gestures);
    EXPECT_TRUE(gestures.empty());
}

TEST(MoveTokens, ABoardLoadedSolvedIsLockedAndFinishesAtTheNextArrivalAfterTheStart)
{
    std::string saved;
    {
        // C holds the red token it wants; the plain token in A may still move.
        SMoveTokens board;
        auto red = board.AddToken("Red", 2, {7});
        board.AddToken("Plain", 0);
        board.m_Slots[2]->SetAttributes({7});
        board.Link(0, 1);
        board.Link(1, 2);
        // The board is entered but not launched, so it is saved in a solved state without having
        // been played. C has its token, and A and B demand nothing.
        board.Enter();
        saved = SavedText(board.h);
    }
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    auto game = FindObjectNamed<CMoveTokensMinigame>(*world->m_Hierarchy, "MoveTokens");
    auto plain = FindObjectNamed<CMoveTokensMGToken>(*world->m_Hierarchy, "Plain");
    ASSERT_TRUE(game && plain);
    ASSERT_EQ(game->GetSlots().size(), 3u);
    for (const auto& entry : game->GetSlots())
        EXPECT_TRUE(entry.lock()->IsLocked());
    EXPECT_FALSE(game->IsFinished()) << "not running at the load";
    game->LaunchGame();
    EXPECT_FALSE(game->IsFinished()) << "the start tests nothing";
    // The load locked the slots because the board was solved, and the launch opens them again.
    // Without that, the plain token could not make the move whose arrival finishes the game.
    EXPECT_FALSE(game->GetSlots()[0].lock()->IsLocked());
    // A is linked with B alone and B is free, so a click is enough. The solved test runs on
    // arrival, even though this token has no part in the solution.
    plain->FireClickEvents(CLICK_LEFT, plain->GetPositionAbsolute());
    for (int frame = 0; frame < 100; ++frame)
        (*world)->Update(kTokenFrame);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

// AddLink stores what it is given, self links and repeats included. The cleaning happens in
// OnPropertyChange, and only for the links field.
TEST(MoveTokens, EditingLinksAddsTheReverseLinkAndDropsSelfLinksAndRepeats)
{
    SMoveTokens board;
    auto& a = board.m_Slots[0];
    auto& b = board.m_Slots[1];
    auto& c = board.m_Slots[2];
    // The editor's notice of an edited list: the field itself.
    const CClassField* links = CMoveTokensMGSlot::s_LinksField.m_Field.lock().get();
    ASSERT_NE(links, nullptr);
    a->AddLink(b);
    a->AddLink(a);
    a->AddLink(b);
    a->AddLink(c);
    // The list B, A, B, C becomes B, C: the link to itself and the second B go, and the order of
    // the rest is kept. B and C each gain a link back to A.
    a->OnPropertyChange(links);
    ASSERT_EQ(a->GetLinks().size(), 2u);
    EXPECT_EQ(a->GetLinks()[0].lock(), b);
    EXPECT_EQ(a->GetLinks()[1].lock(), c);
    ASSERT_EQ(b->GetLinks().size(), 1u);
    EXPECT_EQ(b->GetLinks()[0].lock(), a);
    ASSERT_EQ(c->GetLinks().size(), 1u);
    // Editing again adds no second reverse link.
    a->OnPropertyChange(links);
    EXPECT_EQ(b->GetLinks().size(), 1u);
    // Another field's change cleans nothing.
    b->AddLink(b);
    EditFieldText(*b, "Slot is Locked", "0");
    EXPECT_EQ(b->GetLinks().size(), 2u);
}

// ---- Skip, reset, fast-forward ---------------------------------------------------------------------------

TEST(MoveTokens, ASkipStopsTheTravelAndPlacesTheSkippedTokensOnly)
{
    SMoveTokens board({{100.0f, 100.0f}, {300.0f, 100.0f}, {500.0f, 100.0f}, {700.0f, 100.0f}});
    auto red = board.AddToken("Red", 0, {1});
    auto blue = board.AddToken("Blue", 3, {2});
    board.Link(0, 1);
    board.m_Slots[2]->SetAttributes({1});
    // C has no links, so no move could bring the token there. The skip places it directly.
    board.m_Slots[2]->SetSkippedToken(red);
    board.Launch();
    red->FireClickEvents(CLICK_LEFT, kTokenRow[0]);
    // Five frames leave the token between A and B, so the skip has a travel to break off.
    board.Frames(5);
    ASSERT_TRUE(red->IsMoving());
    board.m_Game->InvokeSkip();
    EXPECT_FALSE(red->IsMoving());
    EXPECT_EQ(red->GetPositionAbsolute(), kTokenRow[2]);
    EXPECT_EQ(board.Holder(2), red);
    // The arrival is what updates the token's own slot, and the skip bypasses it. After a skip,
    // the slot's claim is the one to rely on.
    EXPECT_EQ(red->GetCurrentSlot(), board.m_Slots[0]) << "the skip does not change the token's own slot";
    EXPECT_EQ(board.Holder(3), blue) << "a slot without a skipped token keeps its token";
    EXPECT_TRUE(board.m_Game->IsFinished());
    EXPECT_TRUE(board.m_Game->WasSkipped());
    EXPECT_TRUE(JournalLines("MoveTokens OnTokenPlaced").empty()) << "no placement event";
    // Had the old travel survived the skip, these frames would carry the token off towards B.
    board.Frames(50);
    EXPECT_EQ(red->GetPositionAbsolute(), kTokenRow[2]);
}

TEST(MoveTokens, AResetStopsTheTokensAndPutsTheStartingOnesBack)
{
    SMoveTokens board({{100.0f, 100.0f}, {300.0f, 100.0f}, {500.0f, 100.0f}});
    auto red = board.AddToken("Red", 0);
    // No slot has this token as its starting one, so a reset stops it but has no place to send it.
    auto stray = board.h.Make<CMoveTokensMGToken>("Stray", board.m_Game);
    board.Link(0, 1);
    board.Link(2, 1);
    // A demand that is never met keeps the board unsolved. Without it the first arrival would
    // finish the game and lock the slots.
    board.m_Slots[0]->SetAttributes({42});
    board.Launch();
    // The stray was not placed by an entry, so its slot's claim, its own slot and its position are
    // set by hand and must agree.
    board.m_Slots[2]->SetCurrentToken(stray);
    stray->SetCurrentSlot(board.m_Slots[2]);
    stray->SetPositionAbsolute(kTokenRow[2]);
    board.Click(red);
    // The order of these two clicks matters. From B the red token can only go back to A, since the
    // stray holds C, and its click frees B at once. Only then does the stray's click find B open.
    red->FireClickEvents(CLICK_LEFT, kTokenRow[1]);
    stray->FireClickEvents(CLICK_LEFT, kTokenRow[2]);
    board.Frames(5);
    ASSERT_TRUE(stray->IsMoving());
    const vec2 strayStop = stray->GetPositionAbsolute();
    MinigameJournal().clear();
    board.m_Game->ResetGame();
    EXPECT_TRUE(TokenJournal().empty()) << "a reset fires nothing";
    EXPECT_FALSE(red->IsMoving());
    EXPECT_FALSE(stray->IsMoving());
    EXPECT_EQ(red->GetPositionAbsolute(), kTokenRow[0]);
    EXPECT_EQ(red->GetCurrentSlot(), board.m_Slots[0]);
    EXPECT_EQ(board.Holder(0), red);
    EXPECT_EQ(board.Holder(1), nullptr);
    EXPECT_EQ(stray->GetPositionAbsolute(), strayStop) << "no slot starts with it";
    for (const auto& slot : board.m_Slots)
        EXPECT_FALSE(slot->IsLocked());
    board.Click(red);
    EXPECT_EQ(board.Holder(1), red) << "the board plays on";
}

// Fast-forward runs the whole arrival without another frame: the position, the token's own slot,
// one set of placed events and the solved test.
TEST(MoveTokens, FastForwardLandsATravellingTokenWithItsArrival)
{
    SMoveTokens board({{100.0f, 100.0f}, {300.0f, 100.0f}});
    auto red = board.AddToken("Red", 0);
    board.Link(0, 1);
    board.Launch();
    red->FireClickEvents(CLICK_LEFT, kTokenRow[0]);
    board.Frames(3);
    float remaining = 1.0f;
    EXPECT_TRUE(red->IsAnimating(remaining));
    red->FastForward();
    EXPECT_FALSE(red->IsAnimating(remaining));
    EXPECT_EQ(red->GetPositionAbsolute(), kTokenRow[1]);
    EXPECT_EQ(red->GetCurrentSlot(), board.m_Slots[1]);
    EXPECT_EQ(JournalLines("B OnTokenPlaced").size(), 1u);
    EXPECT_TRUE(board.m_Game->IsFinished()) << "a board that demands nothing is solved at the arrival";
}

// ---- Look, cursor and drawing order ----------------------------------------------------------------------

TEST(MoveTokens, AMovingTokenShowsItsDragTextureOrTheHighlighterInstead)
{
    // The two looks exclude each other. With the highlighter on, the token keeps its own texture
    // while it moves; with it off, the drag texture is shown until the arrival restores the first
    // one.
    for (const bool highlighter : {false, true})
    {
        SMoveTokens board({{100.0f, 100.0f}, {300.0f, 100.0f}, {500.0f, 100.0f}});
        auto red = board.AddToken("Red", 0);
        board.Link(0, 1);
        board.Link(1, 2);
        // Keeps the board unsolved after the first move, so that the token can be dragged again
        // below.
        board.m_Slots[0]->SetAttributes({42});
        red->SetTexture("red.png");
        red->SetDragTexture("lifted.png");
        EditFieldText(*board.m_Game, "Use Widget highlighter", highlighter ? "1" : "0");
        board.Launch();
        red->FireClickEvents(CLICK_LEFT, kTokenRow[0]);
        EXPECT_EQ(red->GetTextureName(), highlighter ? "red.png" : "lifted.png") << highlighter;
        EXPECT_EQ(red->HasHighlighter(), highlighter);
        board.Frames(100);
        EXPECT_EQ(red->GetTextureName(), "red.png") << highlighter;
        if (highlighter)
        {
            // A cancelled drag ends the highlight at once.
            SDragGestureEventInfo drag = TokenDragAt(kTokenRow[1]);
            red->DragStart(drag);
            ASSERT_TRUE(red->HasHighlighter());
            // The highlight goes at the cancel itself, before any frame. No update moved the token
            // along a link, so it settles back in B.
            red->DragCancel(drag);
            EXPECT_FALSE(red->HasHighlighter());
            board.Frames(100);
            EXPECT_EQ(red->GetCurrentSlot(), board.m_Slots[1]) << "a cancel settles like a release short of half";
        }
    }
}

TEST(MoveTokens, TheHoverCursorIsAskedForAndWithdrawnAtPrioritySix)
{
    // Declared before the board, so it is destroyed after it and still exists while the board is
    // torn down.
    SJournalCursorScope cursor;
    SMoveTokens board;
    auto red = board.AddToken("Red", 0);
    red->SetOverCursor(5);
    red->FireMouseEnter(nullptr, kTokenRow[0]);
    red->FireMouseLeave(nullptr, kTokenRow[0]);
    // This token has no hover cursor set, so entering it must add nothing: the expected list holds
    // only the red token's request and withdrawal.
    auto plain = board.AddToken("Plain", 1);
    plain->FireMouseEnter(nullptr, kTokenRow[1]);
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"cursor 6 " + CursorTypeToString(5), "cursor 6 -"}));
}

TEST(MoveTokens, RenderGroupAndOffsetOfTheDragRecord)
{
    for (const bool change : {true, false})
    {
        STokenRow board;
        EditFieldText(*board.m_Game, "Change Render Group on Drag", change ? "1" : "0");
        board.Launch();
        SDragGestureEventInfo drag = TokenDragAt(kTokenRow[0]);
        // A value that differs from -1, so that the two outcomes can be told apart: it is kept
        // with the setting on and replaced by -1 with it off.
        drag.layer = 9;
        board.m_Token->DragStart(drag);
        EXPECT_EQ(drag.layer, change ? 9 : -1);
        EXPECT_EQ(drag.offset, (vec2{0.0f, 0.0f}));
    }
}

// Heights are cut to whole numbers, and a key already in use moves on to the next one. High at
// 10.9 gets 10, and Low at 10.2 finds 10 taken and gets 11, so High comes first although its real
// height is the larger number.
TEST(MoveTokens, SortingByDepthKeysWholeHeightsAndKeepsTheListOrderOfEqualOnes)
{
    SMoveTokens board({{100.0f, 100.0f}});
    auto high = board.h.Make<CMoveTokensMGToken>("High", board.m_Game);
    board.h.Make<CWidget>("Plain", board.m_Game);
    auto low = board.h.Make<CMoveTokensMGToken>("Low", board.m_Game);
    auto top = board.h.Make<CMoveTokensMGToken>("Top", board.m_Game);
    high->SetPositionAbsolute(vec2{0.0f, 10.9f});
    low->SetPositionAbsolute(vec2{0.0f, 10.2f});
    top->SetPositionAbsolute(vec2{0.0f, 3.0f});
    board.m_Game->SetUseDynamicDepth(true);
    board.Launch();
    // Keys 10 (High, listed first), 11 (Low, 10 taken) and 3 (Top).
    const auto index = [&board](const std::shared_ptr<CMoveTokensMGToken>& token) {
        return board.m_Game->GetChildIndex(token.get());
    };
    // The sorted tokens stand behind all other children, so the places are counted from the end.
    // That keeps the check independent of how many ears, slots and widgets the board holds.
    const auto count = static_cast<int32_t>(board.m_Game->GetChildCount());
    EXPECT_EQ(index(top), count - 3);
    EXPECT_EQ(index(high), count - 2);
    EXPECT_EQ(index(low), count - 1);
}

TEST(MoveTokens, TheDepthUpdateMovesATokenPastHigherOrLowerSiblingsAndStopsAtTheListsEnds)
{
    SMoveTokens board({{100.0f, 100.0f}});
    board.m_Game->SetUseDynamicDepth(true);
    // The tokens sit under a child widget rather than the board itself, which shows that the depth
    // update works among the siblings of the token's own parent.
    auto parent = board.h.Make<CWidget>("Tray", board.m_Game);
    std::vector<std::shared_ptr<CMoveTokensMGToken>> tokens;
    for (int i = 0; i < 3; ++i)
    {
        auto token = board.h.Make<CMoveTokensMGToken>("T" + std::to_string(i), parent);
        token->SetPositionAbsolute(vec2{0.0f, 100.0f * static_cast<float>(i + 1)});
        tokens.push_back(token);
        // Made right after T0, so the list starts as T0, Between, T1, T2 with token heights 100,
        // 200 and 300. The plain widget tests that a moving token can pass a sibling that is no
        // token.
        if (i == 0)
            board.h.Make<CWidget>("Between", parent);
    }
    const auto names = [&parent] {
        std::vector<std::string> order;
        for (CHierarchyObject* child : parent->GetChildren())
            order.push_back(child->GetName());
        return order;
    };
    // T2 climbs above both: past T1, then past the plain child to T0's place.
    tokens[2]->SetPositionAbsolute(vec2{0.0f, 50.0f});
    board.m_Game->UpdateTokenDepth(tokens[2]);
    EXPECT_EQ(names(), (std::vector<std::string>{"T2", "T0", "Between", "T1"}));
    // At the front already and higher than all: nothing moves; the same at the end.
    tokens[2]->SetPositionAbsolute(vec2{0.0f, 10.0f});
    board.m_Game->UpdateTokenDepth(tokens[2]);
    tokens[1]->SetPositionAbsolute(vec2{0.0f, 900.0f});
    board.m_Game->UpdateTokenDepth(tokens[1]);
    EXPECT_EQ(names(), (std::vector<std::string>{"T2", "T0", "Between", "T1"}));
    // Sinking to the end.
    tokens[2]->SetPositionAbsolute(vec2{0.0f, 1000.0f});
    // At height 1000 T2 passes T0 at 100, the plain child and T1 at 900, and so ends up last.
    board.m_Game->UpdateTokenDepth(tokens[2]);
    EXPECT_EQ(names(), (std::vector<std::string>{"T0", "Between", "T1", "T2"}));
    // Equal heights never move; without the setting nothing does.
    tokens[0]->SetPositionAbsolute(vec2{0.0f, 900.0f});
    board.m_Game->UpdateTokenDepth(tokens[0]);
    EXPECT_EQ(names(), (std::vector<std::string>{"T0", "Between", "T1", "T2"}));
    board.m_Game->SetUseDynamicDepth(false);
    // Height 0 would take T2 to the front if the setting were still on.
    tokens[2]->SetPositionAbsolute(vec2{0.0f, 0.0f});
    board.m_Game->UpdateTokenDepth(tokens[2]);
    EXPECT_EQ(names(), (std::vector<std::string>{"T0", "Between", "T1", "T2"}));
}

// ---- Saved games and damaged fields ----------------------------------------------------------------------

TEST(MoveTokens, AGameSavedWhileATokenTravelsLoadsWithTheTokenInTheSlotThatHoldsIt)
{
    std::string saved;
    {
        STokenRow board;
        board.Launch();
        board.m_Token->FireClickEvents(CLICK_LEFT, kTokenRow[0]);
        // The game is saved when B already claims the token but the token's own slot is still A.
        // The load settles this in favour of the claim and puts the token at B at once, without
        // finishing the travel.
        board.Frames(10);
        ASSERT_TRUE(board.m_Token->IsMoving());
        saved = SavedText(board.h);
    }
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    auto game = FindObjectNamed<CMoveTokensMinigame>(*world->m_Hierarchy, "MoveTokens");
    auto red = FindObjectNamed<CMoveTokensMGToken>(*world->m_Hierarchy, "Red");
    auto b = FindObjectNamed<CMoveTokensMGSlot>(*world->m_Hierarchy, "B");
    auto c = FindObjectNamed<CMoveTokensMGSlot>(*world->m_Hierarchy, "C");
    ASSERT_TRUE(game && red && b && c);
    EXPECT_TRUE(game->IsRunning());
    EXPECT_EQ(b->GetCurrentToken(), red);
    EXPECT_EQ(red->GetCurrentSlot(), b);
    EXPECT_EQ(red->GetPositionAbsolute(), kTokenRow[1]);
    EXPECT_TRUE(b->IsInitialized());
    // From B both C and A are free, so this click does nothing. The drag after it starts from rest
    // and follows C, the first link in B's saved list.
    red->FireClickEvents(CLICK_LEFT, kTokenRow[1]);
    SDragGestureEventInfo drag = TokenDragAt(kTokenRow[1]);
    red->DragStart(drag);
    // 160 of the 200 units from B to C, or 80 %, so the release commits the move that solves the
    // board.
    drag.position = vec2{460.0f, 100.0f};
    red->DragUpdate(drag);
    red->DragEnd(drag);
    for (int frame = 0; frame < 100; ++frame)
        (*world)->Update(kTokenFrame);
    EXPECT_EQ(c->GetCurrentToken(), red);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_FALSE(game->WasSkipped());
}

TEST(MoveTokens, DamagedSpeedsLetTheTokenArriveAndTheBoardFinish)
{
    // The speed is entered as text, so values that are not finite or not positive can reach the
    // field. With each of them both hops must end within the 100 frames that Drag runs.
    for (const char* speed : {"nan", "0", "-1", "1e30", "inf", "-inf"})
    {
        STokenRow board;
        EditFieldText(*board.m_Game, "Token Speed", speed);
        board.Launch();
        board.Drag(board.m_Token, vec2{260.0f, 100.0f});
        board.Drag(board.m_Token, vec2{460.0f, 100.0f});
        EXPECT_FALSE(board.m_Token->IsMoving()) << speed;
        EXPECT_EQ(board.m_Token->GetPositionAbsolute(), kTokenRow[2]) << speed;
        // Exactly one finish: a bad speed must neither keep the arrival from coming nor make it
        // come twice.
        EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u) << speed;
    }
}
} // namespace Tovra::Test
