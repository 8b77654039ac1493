// The minigame piece: the gestures it asks for, its hover cursor, dragging and grabbing (through the input
// router where the router's part matters), the pulsing highlight, the texture it remembers, its storage and
// its events.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/CObjectHighlightSettings.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
// Hears the piece's events: plain ones as "<name>", touches with their point.
class CPieceProbe : public CHierarchyObject
{
    TV_RTTI_CLASS(CPieceProbe, CHierarchyObject)

public:
    void Heard() { m_Heard.push_back("heard"); }
    // The casts cut off fractions, so a point of 12.0 by 34.0 is noted as "touch 12:34".
    void Touched(SGestureEventInfo* gesture)
    {
        m_Heard.push_back("touch " + std::to_string(static_cast<int>(gesture->position.x)) + ":" +
                          std::to_string(static_cast<int>(gesture->position.y)));
    }
    // Lets the piece be dragged while it is being asked for its gestures.
    void AllowDrag()
    {
        // The lock fails once the piece has gone, and the call then does nothing.
        if (std::shared_ptr<CMinigameObject> piece = m_Piece.lock())
            piece->SetDragAllowed(true);
    }

    // Weak, so the probe never keeps a piece alive that a test wants gone. It stays empty unless a
    // test needs AllowDrag.
    std::weak_ptr<CMinigameObject> m_Piece;
    std::vector<std::string> m_Heard;
};

TV_RTTI_IMPLEMENT(CPieceProbe, 0)

bool CPieceProbe::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The strings are the names under which the tests connect triggers to these methods, so they
    // must match what is passed to ConnectTriggerTo.
    type->AddFunction(CreateFunction("Heard", &CPieceProbe::Heard));
    type->AddFunction(CreateFunction("Touched", &CPieceProbe::Touched));
    type->AddFunction(CreateFunction("AllowDrag", &CPieceProbe::AllowDrag));
    return true;
}

namespace
{
// Starts from an empty set on each call, so the result is one complete answer and carries nothing
// over from an earlier question.
std::set<int32_t> ExpectedOf(CMinigameObject& piece)
{
    std::set<int32_t> gestures;
    piece.GetExpectedGestures(gestures);
    return gestures;
}

// Hover cursors, highlighting and interactivity all depend on a piece having a texture, so tests
// of those start here rather than from a blank piece.
std::shared_ptr<CMinigameObject> TexturedPiece(SMinigameHierarchy& h, const std::string& name,
                                               const std::shared_ptr<CHierarchyObject>& parent = nullptr)
{
    auto piece = h.Make<CMinigameObject>(name, parent);
    piece->SetTexture("medallion.png");
    return piece;
}

// The offset is added to the pointer position to place the piece: a pointer at 120:80 with an
// offset of -20:-30 puts it at 100:50, before any extra offset.
SDragGestureEventInfo DragAt(const vec2& position, const vec2& offset)
{
    SDragGestureEventInfo drag;
    drag.type = GESTURE_DRAG;
    drag.position = position;
    drag.offset = offset;
    return drag;
}
} // namespace

// ---- Gestures --------------------------------------------------------------------------------------------

TEST(MinigamePiece, AsksForTheGesturesItsSwitchesAllowAfterTellingContent)
{
    SMinigameHierarchy h;
    auto piece = h.Make<CMinigameObject>("Piece");
    EXPECT_EQ(ExpectedOf(*piece), (std::set<int32_t>{GESTURE_TAP})) << "a default piece takes taps only";

    struct SCase
    {
        const char* name;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*set)(CMinigameObject&);
        int32_t gesture;
    };
    const SCase cases[] = {
        {"drag", [](CMinigameObject& p) { p.SetDragAllowed(true); }, GESTURE_DRAG},
        {"grab", [](CMinigameObject& p) { p.SetGrabAllowed(true); }, GESTURE_GRAB},
        {"rotation", [](CMinigameObject& p) { p.SetRotatable(true); }, GESTURE_ROTATION},
        {"first touch", [](CMinigameObject& p) { p.SetFirstTouchEnabled(true); }, GESTURE_FIRST_TOUCH},
        {"simple touch", [](CMinigameObject& p) { p.SetSimpleTouchEnabled(true); }, GESTURE_SIMPLE_TOUCH},
    };
    for (const SCase& c : cases)
    {
        auto one = h.Make<CMinigameObject>(std::string("Only ") + c.name);
        // Tap is on by default. With it off, the set must hold exactly the one gesture that the
        // case switches on.
        one->SetTapAllowed(false);
        c.set(*one);
        EXPECT_EQ(ExpectedOf(*one), (std::set<int32_t>{c.gesture})) << c.name;
    }

    // The question is told to content first: what it changes there counts in the same answer.
    auto probe = h.Make<CPieceProbe>("Probe");
    probe->m_Piece = piece;
    // AllowDrag changes the piece in the middle of GetExpectedGestures. If the trigger fired after
    // the switches were read, the drag would be missing from this answer and turn up only in the
    // next.
    ASSERT_TRUE(piece->ConnectTriggerTo("OnGetExpectedGestures", probe.get(), "AllowDrag"));
    EXPECT_EQ(ExpectedOf(*piece), (std::set<int32_t>{GESTURE_TAP, GESTURE_DRAG}));
}

TEST(MinigamePiece, BlocksFastGrabsUnlessAllowed)
{
    SMinigameHierarchy h;
    auto piece = h.Make<CMinigameObject>("Piece");
    EXPECT_TRUE(piece->BlocksFastGrab());
    // Masks out the one option bit, so this check does not depend on other bits; the later
    // comparison with 0 shows that nothing else was set.
    EXPECT_EQ(piece->GetGestureOptions() & CWidget::kNoFastGrabOption, CWidget::kNoFastGrabOption)
        << "the router reads the same answer from the gesture options";
    EditFieldText(*piece, "Allow fast grab", "1");
    EXPECT_FALSE(piece->BlocksFastGrab());
    EXPECT_EQ(piece->GetGestureOptions(), 0);
}

// ---- Hover cursor ----------------------------------------------------------------------------------------

TEST(MinigamePiece, WithoutAnOverCursorNeverTouchesTheCursor)
{
    SMinigameHierarchy h;
    SJournalCursorScope cursor;
    auto piece = TexturedPiece(h, "Piece");
    piece->FireMouseEnter(nullptr, vec2{});
    piece->FireMouseLeave(nullptr, vec2{});
    // Setting 0 over 0 is no change, so it must not produce the clearing line that a real change
    // of type does.
    piece->SetOverCursor(0);
    piece->FireMouseEnter(nullptr, vec2{});
    piece->SetOverCursor(0);
    EXPECT_TRUE(cursor->Take().empty());
}

TEST(MinigamePiece, ANewOverCursorClearsTheLevelOnceAndShowsUnderThePointer)
{
    SMinigameHierarchy h;
    SJournalCursorScope cursor;
    auto away = TexturedPiece(h, "Away");
    away->SetOverCursor(CMinigameObject::kUseCursor);
    // The pointer is not over this piece, so the new type clears layer 6 and shows nothing. The
    // journal writes an empty cursor name as "-".
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"cursor 6 -"}));

    auto under = TexturedPiece(h, "Under");
    under->FireMouseEnter(nullptr, vec2{});
    ASSERT_TRUE(cursor->Take().empty());
    // Under the pointer the change gives two lines in this order: the layer is cleared, then the
    // new cursor is shown. The other way round would leave the pointer without its cursor.
    under->SetOverCursor(CMinigameObject::kUseCursor);
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"cursor 6 -", "cursor 6 Use"}));
    under->SetOverCursor(CMinigameObject::kUseCursor);
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"cursor 6 Use"})) << "the same type is not cleared first";
    under->FireMouseLeave(nullptr, vec2{});
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"cursor 6 -"}));
    under->FireMouseEnter(nullptr, vec2{});
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"cursor 6 Use"}));
    // The piece is still hovered after the second enter, so changing from Use to Hand again clears
    // first and then shows at once, without a new enter.
    under->SetHandOverCursor();
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"cursor 6 -", "cursor 6 Hand"}));
}

TEST(MinigamePiece, AHiddenOrUntexturedPieceShowsNoHoverCursorButLeavingStillClears)
{
    SMinigameHierarchy h;
    SJournalCursorScope cursor;
    auto blank = h.Make<CMinigameObject>("Blank");
    auto box = h.Make<CWidget>("Box");
    // This piece is itself shown and textured; it is hidden only through its parent box. The blank
    // piece covers the other reason for showing no cursor.
    auto inHidden = TexturedPiece(h, "InHidden", box);
    box->Hide();
    for (const auto& piece : {blank, inHidden})
    {
        EditFieldText(*piece, "Over cursor", "2");
        // Throws away whatever setting the field noted, so that the next check sees the enter
        // alone.
        cursor->Take();
        piece->FireMouseEnter(nullptr, vec2{});
        EXPECT_TRUE(cursor->Take().empty()) << piece->GetName();
        // The clear on leaving does not ask whether a cursor was shown: the type is not 0, and
        // that is enough.
        piece->FireMouseLeave(nullptr, vec2{});
        EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"cursor 6 -"})) << piece->GetName();
    }
    // Without the switch the hover cursor shows anyway.
    EditFieldText(*blank, "Hide over cursor with empty texture", "0");
    blank->FireMouseEnter(nullptr, vec2{});
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"cursor 6 Hand"}));
}

// ---- Dragging --------------------------------------------------------------------------------------------

TEST(MinigamePiece, TheExtraDragOffsetLiftsThePieceOnlyWhileItIsCarried)
{
    SMinigameHierarchy h;
    auto piece = h.Make<CMinigameObject>("Piece");
    piece->SetDragAllowed(true);
    piece->SetExtraDragOffset(vec2{10.0f, 0.0f});
    const vec2 offset{-20.0f, -30.0f};
    SDragGestureEventInfo start = DragAt(vec2{50.0f, 50.0f}, offset);
    piece->DragStart(start);
    SDragGestureEventInfo update = DragAt(vec2{120.0f, 80.0f}, offset);
    piece->DragUpdate(update);
    // While carried, the piece stands at pointer plus offset plus extra offset: 120 - 20 + 10 =
    // 110 and 80 - 30 + 0 = 50.
    EXPECT_EQ(piece->GetPositionAbsolute(), (vec2{110.0f, 50.0f}));
    EXPECT_EQ(piece->GetLastPointerPosition(), (vec2{120.0f, 80.0f}));
    SDragGestureEventInfo end = DragAt(vec2{130.0f, 90.0f}, offset);
    piece->DragEnd(end);
    // The drop leaves the extra offset out: 130 - 20 = 110 and 90 - 30 = 60. That x matches the
    // carried one is chance of the numbers, since the pointer moved on by the same 10 that the
    // extra offset gave up.
    EXPECT_EQ(piece->GetPositionAbsolute(), (vec2{110.0f, 60.0f}));

    // Without "Move with drag" the piece stays where it is and only remembers the pointer.
    EditFieldText(*piece, "Move with drag", "0");
    SDragGestureEventInfo still = DragAt(vec2{300.0f, 300.0f}, offset);
    // Following the pointer would have put the piece at 280:270, so an unchanged position shows
    // that both the update and the end respect the switch.
    piece->DragUpdate(still);
    piece->DragEnd(still);
    EXPECT_EQ(piece->GetPositionAbsolute(), (vec2{110.0f, 60.0f}));
    EXPECT_EQ(piece->GetLastPointerPosition(), (vec2{300.0f, 300.0f}));
}

TEST(MinigamePiece, ADragWithOffsetHoldsThePieceAtTheDevicesDragOffset)
{
    SMinigameHierarchy h;
    CMinigameEnvironment environment;
    environment.m_DragOffset = vec2{-70.0f, -70.0f};
    // Puts the environment in place for the rest of the test, so that DragStart reads its drag
    // offset from here.
    CSceneEnvironmentScope scope(&environment);
    auto piece = h.Make<CMinigameObject>("Piece");
    SDragGestureEventInfo start = DragAt(vec2{50.0f, 50.0f}, vec2{-5.0f, -5.0f});
    piece->DragStart(start);
    EXPECT_EQ(start.offset, (vec2{-5.0f, -5.0f})) << "off by default";
    EditFieldText(*piece, "Drag with offset", "1");
    // DragStart writes into the record it is given. The same record is used twice: the first start
    // left its offset alone, and this one replaces it with the environment's.
    piece->DragStart(start);
    EXPECT_EQ(start.offset, (vec2{-70.0f, -70.0f}));
}

TEST(MinigamePiece, ADroppedPieceRisesAboveItsSiblings)
{
    SMinigameHierarchy h;
    auto board = h.Make<CHierarchyObject2D>("Board");
    auto first = h.Make<CMinigameObject>("First", board);
    h.Make<CMinigameObject>("Second", board);
    auto third = h.Make<CMinigameObject>("Third", board);
    for (const auto& piece : {first, third})
        EditFieldText(*piece, "Auto MOve On Top", "1");
    SDragGestureEventInfo end = DragAt(vec2{}, vec2{});
    // The third piece is already last, so raising it must leave the order First, Second, Third as
    // it was.
    third->DragEnd(end);
    EXPECT_EQ(board->GetChildIndex(third.get()), 2) << "the last child stays last";
    // Taking the first piece out and putting it last gives Second, Third, First: it now has index
    // 2 and Second has moved down to 0.
    first->DragEnd(end);
    EXPECT_EQ(board->GetChildIndex(first.get()), 2);
    EXPECT_EQ(board->GetChild(0)->GetName(), "Second");
}

TEST(MinigamePiece, DragsThroughTheRouterInItsRenderGroupAndKnowsWhereItWasDropped)
{
    for (const bool defaultGroup : {false, true})
    {
        SMinigameHierarchy h;
        // Declared after the hierarchy, so it is destroyed before it; the rig keeps a reference to
        // the hierarchy it feeds.
        SGestureRig rig(h);
        auto piece = TexturedPiece(h, "Piece");
        auto stone = h.Make<CWidget>("Stone");
        stone->SetPosition(vec2{280.0f, -20.0f});
        piece->SetDragAllowed(true);
        piece->SetDragDefaultRenderGroup(defaultGroup);
        // Read before the press, because the drag changes the layer and the end of the drag has to
        // restore this value.
        const int32_t ownGroup = piece->GetLayer();
        rig.Press(vec2{50.0f, 50.0f});
        rig.MoveTo(vec2{70.0f, 50.0f});
        rig.MoveTo(vec2{150.0f, 50.0f});
        // Checked while the button is still down: the group changes only for the time of the drag,
        // to 7 with the switch and to 13 without it.
        EXPECT_EQ(piece->GetLayer(), defaultGroup ? 7 : 13);
        rig.MoveTo(vec2{350.0f, 50.0f});
        rig.Release(vec2{350.0f, 50.0f});
        EXPECT_EQ(piece->GetLayer(), ownGroup);
        // The pointer went from 50:50 to 350:50, a shift of 300:0, and the piece started at 0:0.
        // The grip point therefore stays under the pointer instead of the piece jumping to it.
        EXPECT_EQ(piece->GetPositionAbsolute(), (vec2{300.0f, 0.0f})) << "the piece keeps its grip offset";
        EXPECT_EQ(piece->GetDropTarget(), stone);
    }
}

// A click leaves the piece's record with a drag that never began; the next press on it starts afresh, so
// that its drag, whose first move already lies on the neighbour, still carries the piece pressed.
TEST(MinigamePiece, ADragPressedWhereItWasClickedCarriesItOffOverItsNeighbour)
{
    SMinigameHierarchy h;
    SGestureRig rig(h);
    auto piece = TexturedPiece(h, "Piece");
    auto neighbour = TexturedPiece(h, "Neighbour");
    // Places the neighbour flush against the right edge of the piece, so that a shift by one width
    // leads from the middle of one to the middle of the other.
    neighbour->SetPosition(vec2{piece->GetWidth(), 0.0f});
    piece->SetDragAllowed(true);
    neighbour->SetDragAllowed(true);
    const vec2 onPiece{piece->GetWidth() / 2.0f, piece->GetHeight() / 2.0f};
    const vec2 onNeighbour = onPiece + vec2{piece->GetWidth(), 0.0f};
    rig.Press(onPiece);
    rig.Release(onPiece);
    // The second press is at the very same point as the click, which is where a record left over
    // from the click could be mistaken for the current one.
    rig.Press(onPiece);
    // One single move leaves the piece altogether. A drag that looked for its widget under the
    // pointer now would pick up the neighbour.
    rig.MoveTo(onNeighbour);
    rig.MoveTo(onNeighbour + vec2{0.0f, 200.0f});
    rig.Release(onNeighbour + vec2{0.0f, 200.0f});
    // The pointer travelled one width to the right and 200 down in total, and the piece with it.
    // The neighbour must still be where it was placed.
    EXPECT_EQ(piece->GetPositionAbsolute(), (vec2{piece->GetWidth(), 200.0f}));
    EXPECT_EQ(neighbour->GetPositionAbsolute(), (vec2{piece->GetWidth(), 0.0f}));
}

TEST(MinigamePiece, ADropTargetThatWentAwayReadsAsNone)
{
    SMinigameHierarchy h;
    auto piece = h.Make<CMinigameObject>("Piece");
    auto stone = h.Make<CWidget>("Stone");
    {
        // The inner block ends the life of the record, which holds its own reference to the stone.
        // Without it the stone would outlive the reset below.
        SDragGestureEventInfo end = DragAt(vec2{}, vec2{});
        end.dropTarget = stone;
        piece->DragEnd(end);
    }
    h->DestroyObject(stone);
    stone.reset();
    EXPECT_EQ(piece->GetDropTarget(), nullptr);
}

TEST(MinigamePiece, ACancelledDragForgetsItsDropTarget)
{
    SMinigameHierarchy h;
    auto piece = h.Make<CMinigameObject>("Piece");
    auto stone = h.Make<CWidget>("Stone");
    SDragGestureEventInfo end = DragAt(vec2{}, vec2{});
    end.dropTarget = stone;
    piece->DragEnd(end);
    ASSERT_EQ(piece->GetDropTarget(), stone);
    // The record still names the stone, so the empty answer comes from the cancel itself and not
    // from a record without a target.
    piece->DragCancel(end);
    EXPECT_EQ(piece->GetDropTarget(), nullptr);
}

// ---- Grabbing --------------------------------------------------------------------------------------------

TEST(MinigamePiece, AGrabHidesTheCursorUntilItReallyEnds)
{
    SMinigameHierarchy h;
    SJournalCursorScope cursor;
    auto piece = h.Make<CMinigameObject>("Piece");
    EditFieldText(*piece, "Hide cursor on grab", "1");
    SGrabGestureEventInfo grab;
    grab.position = vec2{40.0f, 40.0f};
    grab.offset = vec2{-10.0f, -10.0f};
    piece->GrabStart(grab);
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"hide 8"}));
    piece->GrabUpdate(grab);
    // The grab places the piece at pointer plus offset: 40 - 10 = 30 on both axes.
    EXPECT_EQ(piece->GetPositionAbsolute(), (vec2{30.0f, 30.0f}));

    // With this kind, GrabEnd sets dropPending in the record instead of finishing, and so the
    // cursor has to stay hidden.
    grab.grabKind = CMinigameObject::kKeepGrabEndMode;
    piece->GrabEnd(grab);
    EXPECT_TRUE(grab.dropPending) << "the router keeps the grab going";
    EXPECT_TRUE(cursor->Take().empty());
    // The kind alone does not decide: dropPending is still true in this record from the previous
    // end, so the cursor request stays.
    grab.grabKind = 0;
    piece->GrabEnd(grab);
    EXPECT_TRUE(cursor->Take().empty()) << "an end the piece asked to keep restores nothing";
    // A cancel gives the cursor back even though dropPending is still set; otherwise the pointer
    // would stay hidden after a grab that was broken off.
    piece->GrabCancel(grab);
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"remove 8"}));

    // Clears the mark by hand, since the record is reused and the next end would otherwise count
    // as pending too.
    grab.dropPending = false;
    piece->GrabStart(grab);
    piece->GrabEnd(grab);
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"hide 8", "remove 8"}));

    // A piece that does not follow the grab stays put.
    piece->SetMoveWithGrab(false);
    grab.position = vec2{500.0f, 500.0f};
    // Following the grab would give 490:490 (500 - 10), so staying at 30:30 shows that the switch
    // is obeyed.
    piece->GrabUpdate(grab);
    EXPECT_EQ(piece->GetPositionAbsolute(), (vec2{30.0f, 30.0f}));
}

TEST(MinigamePiece, APieceDestroyedWhileGrabbedOrHoveredTakesItsCursorRequestsAlong)
{
    SMinigameHierarchy h;
    SJournalCursorScope cursor;
    auto grabbed = h.Make<CMinigameObject>("Grabbed");
    EditFieldText(*grabbed, "Hide cursor on grab", "1");
    SGrabGestureEventInfo grab;
    grabbed->GrabStart(grab);
    auto hovered = TexturedPiece(h, "Hovered");
    hovered->SetHandOverCursor();
    // The enter makes the difference between this piece and the idle one: both have a hand cursor
    // type, but only this one has asked for it to be shown.
    hovered->FireMouseEnter(nullptr, vec2{});
    auto idle = TexturedPiece(h, "Idle");
    idle->SetHandOverCursor();
    // Drops the lines of the setup, so that what follows holds nothing but what each destruction
    // withdraws.
    cursor->Take();

    h->DestroyObject(grabbed);
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"remove 8"}));
    // A hovered piece withdraws by clearing its hover layer, while a grabbed one removes its
    // hiding request; the two use different layers and calls.
    h->DestroyObject(hovered);
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"cursor 6 -"}));
    h->DestroyObject(idle);
    EXPECT_TRUE(cursor->Take().empty()) << "a piece that holds no request withdraws none";
}

// ---- Rotation and touches --------------------------------------------------------------------------------

TEST(MinigamePiece, TurnsWithTheRotationGestureOnlyWhenRotatable)
{
    SMinigameHierarchy h;
    auto piece = h.Make<CMinigameObject>("Piece");
    auto probe = h.Make<CPieceProbe>("Probe");
    ASSERT_TRUE(piece->ConnectTriggerTo("OnRotationEnd", probe.get(), "Heard"));
    SDragGestureEventInfo rotation;
    rotation.type = GESTURE_ROTATION;
    rotation.localPosition.x = 0.5f;
    rotation.offset.x = 0.25f;
    // Until the piece is rotatable, these calls may neither turn it nor fire the trigger, even
    // though the record is a proper rotation.
    piece->RotateUpdate(rotation);
    piece->RotateEnd(rotation);
    EXPECT_EQ(piece->GetRotation(), 0.0f);
    EXPECT_TRUE(probe->m_Heard.empty());
    piece->SetRotatable(true);
    piece->RotateUpdate(rotation);
    // The angle is the sum of the two x values in the record, 0.5 + 0.25 = 0.75.
    EXPECT_FLOAT_EQ(piece->GetRotation(), 0.75f);
    piece->RotateEnd(rotation);
    // End and cancel both fire OnRotationEnd, which is why two events are counted. Content cannot
    // tell them apart by the trigger.
    piece->RotateCancel(rotation);
    EXPECT_EQ(probe->m_Heard.size(), 2u);
}

TEST(MinigamePiece, PassesSimpleTouchesAndTheFirstTouchOnToContent)
{
    SMinigameHierarchy h;
    auto piece = h.Make<CMinigameObject>("Piece");
    auto probe = h.Make<CPieceProbe>("Probe");
    for (const char* trigger : {"OnSimpleTouchStart", "OnSimpleTouchUpdate", "OnSimpleTouchEnd", "OnSimpleTouchCancel"})
        ASSERT_TRUE(piece->ConnectTriggerTo(trigger, probe.get(), "Touched")) << trigger;
    ASSERT_TRUE(piece->ConnectTriggerTo("OnFirstTouch", probe.get(), "Heard"));

    SGestureEventInfo other;
    // A tap record handed to the touch handlers: they check the type in the record and not merely
    // which method was called.
    other.type = GESTURE_TAP;
    other.position = vec2{5.0f, 5.0f};
    piece->SimpleTouchStart(other);
    piece->FirstTouch(other);
    EXPECT_TRUE(probe->m_Heard.empty()) << "only the gestures of their own kind";

    SGestureEventInfo touch;
    touch.type = GESTURE_SIMPLE_TOUCH;
    touch.position = vec2{12.0f, 34.0f};
    piece->SimpleTouchStart(touch);
    touch.position = vec2{15.0f, 36.0f};
    piece->SimpleTouchUpdate(touch);
    touch.position = vec2{20.0f, 40.0f};
    // The cancel still tells content its point, 20:40, but the remembered pointer stays at the
    // last update, 15:36. The end that follows with the same point does store it.
    piece->SimpleTouchCancel(touch);
    EXPECT_EQ(piece->GetLastPointerPosition(), (vec2{15.0f, 36.0f})) << "a cancel leaves the last point alone";
    piece->SimpleTouchEnd(touch);
    EXPECT_EQ(piece->GetLastPointerPosition(), (vec2{20.0f, 40.0f}));
    SGestureEventInfo first;
    first.type = GESTURE_FIRST_TOUCH;
    piece->FirstTouch(first);
    // "touch 20:40" appears twice, once for the cancel and once for the end. The first touch
    // reaches a method without a gesture argument, so its line has no point.
    EXPECT_EQ(probe->m_Heard,
              (std::vector<std::string>{"touch 12:34", "touch 15:36", "touch 20:40", "touch 20:40", "heard"}));
}

// ---- Highlight -------------------------------------------------------------------------------------------

TEST(MinigamePiece, TheHighlightPulsesACopyOfThePicture)
{
    SMinigameHierarchy h;
    auto piece = TexturedPiece(h, "Piece");
    piece->SetHighlighted(true);
    const std::shared_ptr<IGfxObject2D> copy = piece->GetHighlightCopy();
    ASSERT_NE(copy, nullptr);
    piece->SetHighlighted(true);
    EXPECT_EQ(piece->GetHighlightCopy(), copy) << "on twice makes one copy";
    // Two drawables are the picture of the piece and its copy; a third would mean that the second
    // switch-on had added another.
    EXPECT_EQ(piece->GetDrawables().size(), 2u);
    EXPECT_TRUE(copy->IsVisible());
    EXPECT_EQ(copy->GetBlendMode(), 2);

    piece->Update(2.25f);
    EXPECT_FLOAT_EQ(piece->GetPulsePhase(), 0.25f) << "the whole seconds are dropped";
    // The strength is 0.5 + 0.5 * sin(pi * phase). At phase 0.25 the sine is about 0.707, which
    // gives 0.854.
    EXPECT_NEAR(copy->GetColor().a, 0.5f + 0.5f * std::sin(3.1415927f / 4.0f), 1e-5f);
    EXPECT_NEAR(copy->GetColor().a, 0.854f, 1e-3f);

    // Off hides the copy; on again reuses it and starts the pulse from the beginning.
    piece->SetHighlighted(false);
    EXPECT_FALSE(copy->IsVisible());
    EXPECT_EQ(piece->GetPulsePhase(), 0.0f);
    // Half a second would move the phase to 0.5 if the pulse were running.
    piece->Update(0.5f);
    EXPECT_EQ(piece->GetPulsePhase(), 0.0f) << "no pulse while off";
    piece->SetHighlighted(true);
    EXPECT_EQ(piece->GetHighlightCopy(), copy);
    EXPECT_EQ(piece->GetPulsePhase(), 0.0f);
    EXPECT_TRUE(copy->IsVisible());
}

TEST(MinigamePiece, TheCopyKeepsItsTextureButFollowsTheSize)
{
    SMinigameHierarchy h;
    auto piece = TexturedPiece(h, "Piece");
    piece->SetWidth(60.0f);
    piece->SetHighlighted(true);
    // A plain pointer into the copy, which the piece keeps. It stays usable through the changes
    // below because none of them makes a new copy.
    IGfxImage2D* copy = piece->GetHighlightCopy()->AsImage2D();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTextureName(), "medallion.png");
    // The copy took its texture when it was made, and a later change of the piece's texture does
    // not reach it. Width and height, by contrast, are passed on with every change made below.
    piece->SetTexture("stone.png");
    EXPECT_EQ(copy->GetTextureName(), "medallion.png");
    piece->SetWidth(80.0f);
    piece->SetHeight(40.0f);
    EXPECT_EQ(copy->GetWidth(), 80.0f);
    EXPECT_EQ(copy->GetHeight(), 40.0f);
}

TEST(MinigamePiece, TheHighlightNeedsATextureAndTheGameSettings)
{
    SMinigameHierarchy h;
    auto blank = h.Make<CMinigameObject>("Blank");
    // No settings object exists yet, so this refusal is due to the missing texture alone. Tests
    // above highlight textured pieces without any settings, so these are optional.
    blank->SetHighlighted(true);
    EXPECT_FALSE(blank->IsHighlighted());
    EXPECT_EQ(blank->GetHighlightCopy(), nullptr);

    auto settings = h.Make<CObjectHighlightSettings>("Settings");
    EditFieldText(*settings, "MinigameObject.Intensity", "0.5");
    auto dim = TexturedPiece(h, "Dim");
    dim->SetHighlighted(true);
    dim->Update(0.5f);
    // At phase 0.5 the sine is 1, so the pulse is at 0.5 + 0.5 = 1, and the intensity of 0.5
    // scales it down to 0.5.
    EXPECT_NEAR(dim->GetHighlightCopy()->GetColor().a, 0.5f, 1e-5f) << "full strength at half a second, halved";

    EditFieldText(*settings, "MinigameObject.Enabled", "0");
    auto refused = TexturedPiece(h, "Refused");
    refused->SetHighlighted(true);
    EXPECT_FALSE(refused->IsHighlighted());
    // This piece was highlighted before the setting was turned off and must still be able to leave
    // that state.
    dim->SetHighlighted(false);
    EXPECT_FALSE(dim->IsHighlighted()) << "switching off is never refused";
}

TEST(MinigamePiece, TheCopyShowsOnlyWhileThePieceAndItsHighlightDo)
{
    SMinigameHierarchy h;
    auto piece = TexturedPiece(h, "Piece");
    piece->SetHighlighted(true);
    const std::shared_ptr<IGfxObject2D> copy = piece->GetHighlightCopy();
    piece->Hide();
    EXPECT_FALSE(copy->IsVisible());
    piece->Show();
    EXPECT_TRUE(copy->IsVisible());
    // The order matters: the highlight goes off while the piece is shown, and the piece is then
    // hidden and shown again. Visibility of the copy needs both conditions, not just the last one
    // changed.
    piece->SetHighlighted(false);
    piece->Hide();
    piece->Show();
    EXPECT_FALSE(copy->IsVisible()) << "showing the piece does not show a switched-off highlight";
}

TEST(MinigamePiece, TheCopyDrawsRightAfterThePiece)
{
    SMinigameHierarchy h;
    auto piece = TexturedPiece(h, "Piece");
    piece->SetHighlighted(true);
    // A texture dropped and set again makes the panel a new picture, now after the copy in the list.
    piece->SetTexture("");
    piece->RestoreTexture();
    // Hands out the render orders again. The comparison below reads what this pass assigned, after
    // the picture was made anew.
    piece->RefreshRenderState();
    const auto& drawables = piece->GetDrawables();
    ASSERT_EQ(drawables.size(), 2u);
    const std::shared_ptr<IGfxObject2D> copy = piece->GetHighlightCopy();
    // Picks the picture by ruling out the copy, so the test does not rely on the place of either
    // in the list; only the render order counts.
    const std::shared_ptr<IGfxObject2D> picture = drawables[0] == copy ? drawables[1] : drawables[0];
    EXPECT_GT(copy->GetRenderOrder(), picture->GetRenderOrder());
}

TEST(MinigamePiece, RenderAfterChildrenDrawsThePieceAboveThem)
{
    for (const bool after : {false, true})
    {
        SMinigameHierarchy h;
        auto piece = TexturedPiece(h, "Piece");
        auto child = TexturedPiece(h, "Child", piece);
        piece->SetRenderAfterChildren(after);
        piece->RefreshRenderState();
        // Compares the result of "greater than" with the switch itself, so one line covers both
        // cases: the piece is above its child exactly when the switch is on. The next line asks
        // the same of the pictures that are drawn.
        EXPECT_EQ(piece->GetRenderOrder() > child->GetRenderOrder(), after);
        EXPECT_EQ(piece->GetImage()->GetRenderOrder() > child->GetImage()->GetRenderOrder(), after);
    }
}

// ---- Texture memory, storage, interactivity --------------------------------------------------------------

TEST(MinigamePiece, RemembersItsTextureThroughAnEmptyOne)
{
    SMinigameHierarchy h;
    auto piece = TexturedPiece(h, "Piece");
    // An empty name clears the shown texture but not the remembered one, which is what
    // RestoreTexture goes back to.
    piece->SetTexture("");
    EXPECT_TRUE(piece->HasEmptyTexture());
    EXPECT_EQ(piece->GetTextureCopy(), "medallion.png");
    EXPECT_EQ(piece->GetEffectiveTextureName(), "medallion.png");
    EXPECT_FALSE(piece->IsInteractive()) << "a hidden piece takes no part";
    piece->RestoreTexture();
    EXPECT_EQ(piece->GetTextureName(), "medallion.png");
    EXPECT_TRUE(piece->IsInteractive());
    piece->SetTexture("stone.png");
    EXPECT_EQ(piece->GetTextureCopy(), "stone.png");
    // Restoring acts only on a piece without a texture. Here the remembered name and the current
    // one are both stone.png, so nothing may change.
    piece->RestoreTexture();
    EXPECT_EQ(piece->GetTextureName(), "stone.png") << "a piece with a texture keeps it";
}

TEST(MinigamePiece, KeepsTwoStateBitsAndIgnoresOtherIndices)
{
    SMinigameHierarchy h;
    auto piece = h.Make<CMinigameObject>("Piece");
    piece->SetState(1, true);
    // Valid indices are 0 and 1. An index of 5 must be dropped and not folded onto a valid bit,
    // which the check of bit 0 would partly reveal.
    piece->SetState(5, true);
    bool state = false;
    piece->GetState(0, state);
    EXPECT_FALSE(state);
    piece->GetState(1, state);
    EXPECT_TRUE(state);
    // Preset to true, because an ignored index must leave the caller's variable as it was; a
    // getter that wrote false would be caught here.
    bool untouched = true;
    piece->GetState(2, untouched);
    EXPECT_TRUE(untouched);
    // Now both bits are set, so reading index -1 into a variable preset to false would show up if
    // it touched either of them.
    piece->SetState(0, true);
    untouched = false;
    piece->GetState(-1, untouched);
    EXPECT_FALSE(untouched);
}

TEST(MinigamePiece, LoadsItsFieldsFromContentAndRemembersTheLoadedTexture)
{
    for (const bool dataOnly : {false, true})
    {
        SMinigameHierarchy h(dataOnly);
        // The property names are the field names of the piece as content spells them, odd capitals
        // included. A name changed in the class without changing it here would leave that field at
        // its default.
        const std::string xml =
            "<HIERARCHY><OBJECT NAME=\"Root\" CLASSNAME=\"CHierarchyRoot\" GUID=\"4321:38:0:0:0:0:0:0:0:0:1\">"
            "<SCHEMA></SCHEMA><OBJECT NAME=\"Medallion\" CLASSNAME=\"CMinigameObject\" "
            "GUID=\"4321:38:0:0:0:0:0:0:0:0:2\"><SCHEMA>"
            "<PROPERTY NAME=\"Texture Name\">medallion.png</PROPERTY>"
            "<PROPERTY NAME=\"Allow Drag\">1</PROPERTY><PROPERTY NAME=\"Over cursor\">2</PROPERTY>"
            "<PROPERTY NAME=\"Auto MOve On Top\">1</PROPERTY><PROPERTY NAME=\"Index saved X\">3</PROPERTY>"
            "<PROPERTY NAME=\"Index saved Y\">4</PROPERTY><PROPERTY NAME=\"State 1\">1</PROPERTY>"
            "<PROPERTY NAME=\"Saved Position\">12.5:7</PROPERTY><PROPERTY NAME=\"Saved Rotation\">1.5</PROPERTY>"
            "</SCHEMA></OBJECT></OBJECT></HIERARCHY>";
        h->LoadHierarchyFromNode(ParseXmlText(xml), true, nullptr);
        auto piece = FindObjectNamed<CMinigameObject>(*h.m_Hierarchy, "Medallion");
        ASSERT_NE(piece, nullptr);
        // Tap comes from the default and drag from the content, so loading one switch leaves the
        // others alone.
        EXPECT_EQ(ExpectedOf(*piece), (std::set<int32_t>{GESTURE_TAP, GESTURE_DRAG}));
        EXPECT_EQ(piece->GetOverCursor(), 2);
        int32_t x = 0;
        int32_t y = 0;
        piece->GetSavedIndex(x, y);
        EXPECT_EQ(x, 3);
        EXPECT_EQ(y, 4);
        bool state = false;
        piece->GetState(1, state);
        EXPECT_TRUE(state);
        // The text form separates the two coordinates by a colon, so "12.5:7" reads as 12.5 and 7.
        EXPECT_EQ(piece->GetSavedPosition(), (vec2{12.5f, 7.0f}));
        EXPECT_EQ(piece->GetSavedRotation(), 1.5f);
        // The other fields load the same either way; only the remembered texture depends on how
        // the hierarchy was created.
        EXPECT_EQ(piece->GetTextureCopy(), dataOnly ? "" : "medallion.png")
            << "a hierarchy read for its data remembers no texture";
    }
}

TEST(MinigamePiece, FindsTheMinigameAboveIt)
{
    SMinigameHierarchy h;
    auto outer = h.Make<CBaseMinigame>("Outer");
    auto inner = h.Make<CBaseMinigame>("Inner", outer);
    auto box = h.Make<CWidget>("Box", inner);
    auto piece = h.Make<CMinigameObject>("Piece", box);
    // The search climbs past the plain widget and stops at the nearest minigame, so the inner one
    // wins over the outer one that is also above it.
    EXPECT_EQ(piece->FindParentMinigame(), inner);
    auto loose = h.Make<CMinigameObject>("Loose");
    EXPECT_EQ(loose->FindParentMinigame(), nullptr);
    // The shortest climb: the direct parent is already the minigame.
    EXPECT_EQ(h.Make<CMinigameObject>("OnMinigame", outer)->FindParentMinigame(), outer);
}

TEST(MinigamePiece, IsInteractiveWhenShownTexturedEnabledAndTakingInput)
{
    SMinigameHierarchy h;
    auto piece = TexturedPiece(h, "Piece");
    EXPECT_TRUE(piece->IsInteractive());
    // Input, enabling and visibility are each taken away in turn. Input and enabling are put back
    // before the next one goes, so every refusal has a single cause.
    piece->DisableInput();
    EXPECT_FALSE(piece->IsInteractive());
    piece->EnableInput();
    piece->SetEnabled(false);
    EXPECT_FALSE(piece->IsInteractive());
    piece->SetEnabled(true);
    piece->Hide();
    EXPECT_FALSE(piece->IsInteractive());
}
} // namespace Tovra::Test
