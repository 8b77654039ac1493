// The colour mixing: named colours and rules, amounts read as the game reads them, the pieces' states,
// cursors, clicks and refusals, drags and grabs with their flights and layers, the pour rig and what it puts
// back, sources, cleaners, targets, the mixer's and the measure's fades, stages with their resets, the win,
// the skip, a saved game, damaged times and the clear-state action.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Source/GameObjects/Inventory/CItemObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/MixColors/CMixColorsMGObject.h"
#include "core/Source/Minigames/MixColors/CMixColorsMinigame.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/SchemaAndProperty/IDropDownList.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
// Notes "event <owner> <event>" into the journal, where its name is "<event>_MixEar".
class CMixColorsEar : public CActionLogic
{
    // This macro must also declare RegisterMembers, because the member is defined further down and
    // the class body doesn't declare it by hand. The ear adds no fields; it gets its wording from
    // its own object name and its parent, so a plain object made with the right name is enough.
    TV_RTTI_CLASS(CMixColorsEar, CActionLogic)

protected:
    bool DoFireAction() override
    {
        // The object's name carries the event, so one class serves for every event.
        // "OnPickUp_MixEar" under RedPot gives "event RedPot OnPickUp". A name without an
        // underscore would be noted whole, since find then returns npos and substr takes
        // everything.
        const std::string& name = GetName();
        // The parent is the piece that fires the event. An ear with no parent writes "?" as its
        // owner rather than reading through a null pointer.
        std::shared_ptr<CHierarchyObject> owner = GetParent();
        MinigameJournal().push_back("event " + (owner ? owner->GetName() : std::string("?")) + " " +
                                    name.substr(0, name.find('_')));
        // The action reports success, as noting the line is all it has to do.
        return true;
    }
};
TV_RTTI_IMPLEMENT(CMixColorsEar, 0)
bool CMixColorsEar::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    // There are no fields to register, so an ear that is saved and loaded needs nothing beyond its
    // class and its name.
    return true;
}

namespace
{
using CPiece = CMixColorsMGObject;

// Each piece of the table gets an ear for every event in this list. The tests compare whole event
// lists, so an event that fires when it should not shows up as an extra line instead of passing
// unheard.
const char* const kMixPieceEvents[] = {"OnNoState", "OnIncorrectObjectUsed", "OnIncorrectInteraction",
                                       "OnCorrectInteraction", "OnPickUp", "OnDropDown", "OnBadDrop",
                                       "OnItemDropped", "OnAmountTooSmall", "OnAmountTooBig"};

// Loads an object before its children, depth first. Objects built by hand with Make have not been
// read from a document, so the tests call this to get the work a piece does in OnLoad, such as
// filling in its state cursor.
void MixLoadTree(CHierarchyObject& object)
{
    object.OnLoad();
    // The child count is read anew on each pass, so a child added by an OnLoad further up the loop
    // is visited too.
    for (uint32_t i = 0; i < object.GetChildCount(); ++i)
        MixLoadTree(*object.GetChildPtr(i));
}

std::vector<std::string> MixEvents()
{
    // The prefix ends in a space and leaves out the trigger, action and sound lines that share the
    // journal. The order of the events is kept, which the comparisons rely on.
    return JournalLines("event ");
}

// The paint table: red and blue pots, a bowl mixing them to purple, a jug of 3 and a jar wanting purple 3.
struct SMixColors
{
    // The game and the five pieces exist before this body runs, through the member initialisers
    // below. The body adds the colours, the rule, the panels, the input lists and the ears; it
    // doesn't load or launch, so a test can still change the table before Start.
    SMixColors()
    {
        h.Hear(m_Game, {"OnStart", "OnFinished", "StageFinished"});
        // The part before the underscore marks these children of the game as entries of its colour
        // list. The part after it is free: the colour is looked up by the name given to Set, here
        // "Red".
        Colour("Color List_red", "Red", color{1.0f, 0.0f, 0.0f, 1.0f});
        Colour("Color List_blue", "Blue", color{0.0f, 0.0f, 1.0f, 1.0f});
        Colour("Color List_purple", "Purple", color{0.5f, 0.0f, 0.5f, 1.0f});
        m_Red->SetColorName("Red");
        m_Blue->SetColorName("Blue");
        // The rule is the first child made under the bowl, and
        // ColourFieldsOfferTheirOwnGamesColoursOnceAndNothingOutsideAGame picks it up as the front
        // child. Making the panels before it would break that test.
        auto rule = h.Make<CMixColorsMGCompoundColor>("Mixable colors_0", m_Bowl);
        rule->Set("Red", "Blue", "Purple");
        // The first panel shows the colour the bowl holds now, the second the colour it held
        // before. The mixer tests find them again by these two names.
        m_Bowl->SetPanels(Panel("BowlNew", m_Bowl), Panel("BowlOld", m_Bowl));
        // The capacity and the number of fill panels agree, so a full jug shows its last panel.
        // Panels are added in level order: the first added stands for amount 1, the third for
        // amount 3.
        m_Jug->SetCapacity(3);
        for (int i = 0; i < 3; ++i)
            m_Jug->AddFillPanel(Panel("JugLevel" + std::to_string(i + 1), m_Jug));
        m_Jar->SetRequirement("Purple", 3);
        // The input lists are the whole route of the paint: pots to bowl, bowl to jug, jug to jar.
        // A piece that isn't listed is refused whatever it holds, which is why a pot dropped on
        // the jar gives OnIncorrectObjectUsed.
        m_Bowl->AddInputObject(m_Red);
        m_Bowl->AddInputObject(m_Blue);
        m_Jug->AddInputObject(m_Bowl);
        m_Jar->AddInputObject(m_Jug);
        float x = 0.0f;
        for (const std::shared_ptr<CPiece>& piece : Pieces())
        {
            piece->SetCanBeMoved(true);
            // The pieces stand 400 apart, at 0, 400, 800, 1200 and 1600. RedPot is thus at the
            // origin, and tests can give a drop point such as (0, 151) and read it directly as the
            // distance from home.
            piece->SetPosition(vec2{x, 0.0f});
            x += 400.0f;
            for (const char* event : kMixPieceEvents)
                h.Make<CMixColorsEar>(std::string(event) + "_MixEar", piece);
        }
    }
    std::vector<std::shared_ptr<CPiece>> Pieces() const { return {m_Red, m_Blue, m_Bowl, m_Jug, m_Jar}; }
    void Colour(const std::string& name, const std::string& colourName, const color& value)
    {
        h.Make<CMixColorsMGColorDescriptor>(name, m_Game)->Set(colourName, value);
    }
    std::shared_ptr<CPanel> Panel(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent)
    {
        auto panel = h.Make<CPanel>(name, parent);
        // The panels start white and fully transparent. An alpha above 0 later on therefore comes
        // from a state change, and a panel that was left alone can be told by its alpha of 0.
        panel->SetColor(color{1.0f, 1.0f, 1.0f, 0.0f});
        return panel;
    }
    // Loaded, launched, the journal empty.
    void Start()
    {
        // Loading comes before launching, as it would for a game read from a document. The journal
        // is cleared last, so the lines of the launch don't get into the lists a test compares.
        MixLoadTree(*m_Game);
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    void Frames(int count, float seconds = 0.25f)
    {
        // The default step is a quarter of a second: 4 frames are one second, enough for a flight
        // home, and 12 frames are three, enough for the delay and the fades of a state change.
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    // A drag of the piece let go at the point (absolute), over the widget.
    static void DragTo(CPiece& piece, const vec2& point, const std::shared_ptr<CWidget>& over)
    {
        // The drag begins at the piece's own absolute position, so no offset is added to the move.
        // No frame runs inside, and the caller sees the piece as it is right after the release:
        // flying, poured or back home.
        SDragGestureEventInfo drag;
        drag.type = GESTURE_DRAG;
        drag.device = GESTURE_DEVICE_MOUSE;
        drag.position = piece.GetPositionAbsolute();
        piece.DragStart(drag);
        drag.position = point;
        // The drop target is set by hand, as no hit test runs here. What decides whether this is a
        // drop on a recipient is this widget and not the point, so both must be given to match.
        drag.dropTarget = over;
        piece.DragUpdate(drag);
        piece.DragEnd(drag);
    }
    static void DragOnto(CPiece& piece, const std::shared_ptr<CPiece>& recipient)
    {
        DragTo(piece, recipient->GetPositionAbsolute(), recipient);
    }
    // A drop and the frames its fades need.
    void Pour(CPiece& piece, const std::shared_ptr<CPiece>& recipient)
    {
        // The drop changes the states at once, while the panels need time. The three seconds that
        // follow let the busy count fall back to 0, so that the pieces take input for the next
        // pour.
        DragOnto(piece, recipient);
        Frames(12);
    }
    static SGrabGestureEventInfo GrabRecord(int32_t kind, const vec2& point, const std::shared_ptr<CWidget>& over)
    {
        // A grab record carries a kind besides the point and the target, and the kind changes what
        // GrabEnd does with the piece. The tests pass it as a plain number from 1 to 4.
        SGrabGestureEventInfo grab;
        grab.grabKind = kind;
        grab.device = GESTURE_DEVICE_MOUSE;
        grab.position = point;
        grab.dropTarget = over;
        return grab;
    }

    // The order of these members matters. The world must come first because the initialisers below
    // call it, and the game second because the pieces take it as their parent. Destruction runs
    // the other way round, so the world outlives the pointers to its objects.
    SMinigameWorld h;
    std::shared_ptr<CMixColorsMinigame> m_Game = h.Make<CMixColorsMinigame>("PaintTable");
    std::shared_ptr<CMixColorsMGColorSource> m_Red = h.Make<CMixColorsMGColorSource>("RedPot", m_Game);
    std::shared_ptr<CMixColorsMGColorSource> m_Blue = h.Make<CMixColorsMGColorSource>("BluePot", m_Game);
    std::shared_ptr<CMixColorsMGColorMixer> m_Bowl = h.Make<CMixColorsMGColorMixer>("Bowl", m_Game);
    std::shared_ptr<CMixColorsMGMeasure> m_Jug = h.Make<CMixColorsMGMeasure>("Jug", m_Game);
    std::shared_ptr<CMixColorsMGConditionObject> m_Jar = h.Make<CMixColorsMGConditionObject>("Jar", m_Game);
};

bool MixSameColor(const color& a, const color& b)
{
    // The comparison is exact on all four channels. It holds after a fade as well, because a
    // finished fade is expected to land on its target value and not near it.
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
} // namespace

// ---- Model ------------------------------------------------------------------------------------------------

TEST(MixColors, ColourLookUpTakesTheFirstExactNameAndIgnoresOtherClasses)
{
    SMixColors table;
    // A second "Red" made later must lose to the first. The next two entries differ from a wanted
    // name by case or by a trailing space, and so count as names of their own.
    table.Colour("Color List_second", "Red", color{0.0f, 1.0f, 0.0f, 1.0f});
    table.Colour("Color List_lower", "red", color{0.2f, 0.2f, 0.2f, 1.0f});
    table.Colour("Color List_spaced", "Green ", color{0.3f, 0.3f, 0.3f, 1.0f});
    // This rule bears a colour entry's name and mentions "Green", but it is of another class.
    // Looking up "Green" must still find nothing.
    table.h.Make<CMixColorsMGCompoundColor>("Color List_rule", table.m_Game)->Set("Green", "Green", "Green");
    // Entries of the list's container child come first.
    auto container = table.h.Make<CHierarchyObject>("Color List", table.m_Game);
    // The container is made last and still wins: its "Blue" (0, 0.5, 0.5) is found before the
    // "Color List_blue" entry that the constructor made earlier.
    table.h.Make<CMixColorsMGColorDescriptor>("Early", container)->Set("Blue", color{0.0f, 0.5f, 0.5f, 1.0f});

    EXPECT_TRUE(MixSameColor(table.m_Game->FindColor("Red"), color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(MixSameColor(table.m_Game->FindColor("Blue"), color{0.0f, 0.5f, 0.5f, 1.0f}));
    // A name that isn't found gives a colour of four zeros, alpha included, so it draws as
    // nothing. The list tries a wrong case, a trailing space, a line break and the empty name.
    for (const char* missing : {"Green", "RED", "Red ", "", "Purple\n"})
        EXPECT_TRUE(MixSameColor(table.m_Game->FindColor(missing), color{0.0f, 0.0f, 0.0f, 0.0f})) << missing;
    EXPECT_TRUE(MixSameColor(table.m_Game->FindColor("red"), color{0.2f, 0.2f, 0.2f, 1.0f}));
}

TEST(MixColors, ColourFieldsOfferTheirOwnGamesColoursOnceAndNothingOutsideAGame)
{
    SMixColors table;
    table.Colour("Color List_again", "Red", color{0.0f, 1.0f, 0.0f, 1.0f});
    table.Colour("Color List_lower", "red", color{0.2f, 0.2f, 0.2f, 1.0f});
    const std::shared_ptr<CMixColorsMGCompoundColor> rule =
        DynamicCast<CMixColorsMGCompoundColor>(table.m_Bowl->GetChildren().front()->GetSelfAs<CHierarchyObject>());
    ASSERT_TRUE(rule);
    // Turns a list into "value=name" lines. A null list gives an empty result, so an empty answer
    // here means either no list or a list without items.
    const auto names = [](const std::shared_ptr<IDropDownList>& list)
    {
        std::vector<std::string> out;
        for (int32_t i = 0; list && i < list->GetItemCount(); ++i)
            out.push_back(list->GetItemValueText(i) + "=" + list->GetItemName(i));
        return out;
    };
    // The names keep the order of their entries. The second "Red" is dropped as a repeat, while
    // "red" stays because names are compared with their case.
    const std::vector<std::string> expected = {"Red=Red", "Blue=Blue", "Purple=Purple", "red=red"};
    // Four fields of three classes must offer the same list. Each row has the object that owns the
    // field, because the colours are found through the game the owner stands in.
    const struct
    {
        CClassTypeInfo* m_Type;
        const char* m_Field;
        CRttiClass* m_Owner;
    } fields[] = {{CMixColorsMGCompoundColor::GetStaticTypeInfoPtr(), "Color 1", rule.get()},
                  {CMixColorsMGCompoundColor::GetStaticTypeInfoPtr(), "Output", rule.get()},
                  {CMixColorsMGColorSource::GetStaticTypeInfoPtr(), "Color Name", table.m_Red.get()},
                  {CMixColorsMGConditionObject::GetStaticTypeInfoPtr(), "State.Required Color", table.m_Jar.get()}};
    for (const auto& entry : fields)
    {
        const std::shared_ptr<CClassField> field = entry.m_Type->FindField(entry.m_Field);
        ASSERT_TRUE(field) << entry.m_Field;
        EXPECT_EQ(names(field->MakeDropDown(entry.m_Owner)), expected) << entry.m_Field;
        // Without an owner there is no game to ask, and the result is a null list rather than an
        // empty one.
        EXPECT_EQ(field->MakeDropDown(nullptr), nullptr) << "no plain list to fall back on: " << entry.m_Field;
    }
    // Made without a parent, this rule has no game above it, so its field offers no colours
    // although the table has several.
    const auto loose = table.h.Make<CMixColorsMGCompoundColor>("Loose");
    EXPECT_TRUE(names(CMixColorsMGCompoundColor::GetStaticTypeInfoPtr()->FindField("Color 1")->MakeDropDown(
                          loose.get()))
                    .empty());
}

TEST(MixColors, RulesMatchEitherOrderAndTheFirstMatchWins)
{
    SMixColors table;
    // This rule covers the same pair as the constructor's, turned round. As a rule matches in
    // either order, the earlier one answers for both Red+Blue and Blue+Red, and "Brown" must not
    // appear.
    table.h.Make<CMixColorsMGCompoundColor>("Mixable colors_1", table.m_Bowl)->Set("Blue", "Red", "Brown");
    table.h.Make<CMixColorsMGCompoundColor>("Mixable colors_2", table.m_Bowl)->Set("Red", "Red", "Pink");
    struct SCase
    {
        const char* a;
        const char* b;
        const char* output;
    };
    for (const SCase& row : {SCase{"Red", "Blue", "Purple"}, SCase{"Blue", "Red", "Purple"},
                             SCase{"Red", "Red", "Pink"}, SCase{"Blue", "Blue", nullptr}, SCase{"red", "Blue", nullptr}})
    {
        // The result points at the bowl's own rule object, or is null when no rule fits. Blue with
        // Blue has no rule, and "red" with Blue fails on the case alone.
        const CMixColorsMGCompoundColor* rule = table.m_Bowl->FindRule(row.a, row.b);
        if (row.output == nullptr)
            EXPECT_EQ(rule, nullptr) << row.a << "+" << row.b;
        else
            EXPECT_EQ(rule != nullptr ? rule->GetOutput() : std::string("(none)"), row.output) << row.a << "+" << row.b;
    }
    // The three names come back as first colour, second colour, output, in the order Set was given
    // them.
    EXPECT_EQ(table.m_Bowl->FindRule("Red", "Blue")->GetColors(), (std::vector<std::string>{"Red", "Blue", "Purple"}));
}

TEST(MixColors, AmountsReadAsTheLeadingDigitsAndAnEmptyRequirementTakesAny)
{
    // The target wants Red in 12 (or, at 0 and below, in any amount): the used piece's amount text decides.
    struct SCase
    {
        int32_t wanted;
        const char* given;
        const char* heard; // empty when the use is taken
    };
    // " 12ab" reads as 12: not the text the target holds, yet neither too much nor too little.
    for (const SCase& row : {SCase{12, " 12ab", "OnIncorrectInteraction"}, SCase{12, "12", ""},
                             SCase{12, "x1", "OnAmountTooSmall"}, SCase{12, "", "OnAmountTooSmall"},
                             SCase{12, "13", "OnAmountTooBig"}, SCase{12, "99999999999999", "OnAmountTooBig"},
                             SCase{1, "-3", "OnAmountTooSmall"}, SCase{-3, "-3", ""}, SCase{0, "7", ""},
                             SCase{0, "", ""}})
    {
        // Each row needs a new table, since the requirement is set before the load and one use
        // must not affect the next.
        SMixColors table;
        table.m_Jar->SetRequirement("Red", row.wanted);
        auto cup = table.h.Make<CPiece>("Cup", table.m_Game);
        // Property 0 is the colour and property 1 the amount, both held as text. The colour
        // matches in every row, which leaves the amount to decide the answer.
        cup->SetStateProperty(0, "Red");
        cup->SetStateProperty(1, row.given);
        table.m_Jar->AddInputObject(cup);
        table.Start();
        // ReceiveObject answers whether the use is allowed and fires the refusal event, but it
        // doesn't pour. For a wanted 12, "x1" and "" read as 0 and are too small, while the
        // fourteen nines must count as too big instead of wrapping round.
        const bool taken = table.m_Jar->ReceiveObject(cup);
        EXPECT_EQ(taken, std::string(row.heard).empty()) << row.wanted << " '" << row.given << "'";
        if (!taken)
            EXPECT_EQ(MixEvents(), (std::vector<std::string>{std::string("event Jar ") + row.heard}))
                << row.wanted << " '" << row.given << "'";
    }
}

// ---- Pieces: state, cursor, clicks, refusals ---------------------------------------------------------------

TEST(MixColors, AnAmountWithoutAColourIsEmptyShowsTheNoStateCursorAndCannotBeMoved)
{
    SMixColors table;
    auto cup = table.h.Make<CPiece>("Cup", table.m_Game);
    cup->SetCanBeMoved(true);
    // The cup has an amount but no colour. Emptiness goes by the colour alone, so the 4 doesn't
    // make it a filled piece.
    cup->SetStateProperty(1, "4");
    table.h.Make<CMixColorsEar>("OnNoState_MixEar", cup);
    table.Start();
    EXPECT_TRUE(cup->IsEmpty());
    EXPECT_EQ(cup->GetOverCursor(), 7);
    std::set<int32_t> gestures;
    cup->GetExpectedGestures(gestures);
    // The cup was allowed to move, yet it offers no drag or grab while it is empty. The tap stays,
    // because a click is what fires OnNoState.
    EXPECT_EQ(gestures, (std::set<int32_t>{GESTURE_TAP}));
    // Right and middle clicks are ignored, while left and touch each count. This gives two events
    // for the four clicks.
    cup->FireClickEvents(CLICK_RIGHT, vec2{});
    cup->FireClickEvents(CLICK_MIDDLE, vec2{});
    EXPECT_TRUE(MixEvents().empty());
    cup->FireClickEvents(CLICK_LEFT, vec2{});
    cup->FireClickEvents(CLICK_TOUCH, vec2{});
    EXPECT_EQ(MixEvents(), (std::vector<std::string>{"event Cup OnNoState", "event Cup OnNoState"}));

    cup->SetStateProperty(0, "Red");
    // The set is cleared because GetExpectedGestures is handed an existing set. Setting the colour
    // alone brings drag and grab back; no reload is needed.
    gestures.clear();
    cup->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, (std::set<int32_t>{GESTURE_TAP, GESTURE_DRAG, GESTURE_GRAB}));
    cup->FireClickEvents(CLICK_LEFT, vec2{});
    // The journal has not been cleared, so two events here mean that the click on the filled cup
    // added none.
    EXPECT_EQ(MixEvents().size(), 2u);
}

TEST(MixColors, AnUnchosenStateCursorTakesTheOverCursorAtLoadAndAChosenOneStays)
{
    SMixColors table;
    auto unchosen = table.h.Make<CPiece>("Unchosen", table.m_Game);
    auto chosen = table.h.Make<CPiece>("Chosen", table.m_Game);
    // Both pieces get over cursor 9, but just one gets a state cursor. The load inside Start fills
    // the missing one from the over cursor, so the edits have to be made before it.
    EditFieldText(*unchosen, "Over cursor", "9");
    EditFieldText(*chosen, "Over cursor", "9");
    EditFieldText(*chosen, "State Cursor", "3");
    table.Start();
    EXPECT_EQ(unchosen->GetStateCursor(), 9);
    EXPECT_EQ(unchosen->GetOverCursor(), 7); // empty at load
    EXPECT_EQ(chosen->GetStateCursor(), 3);
    // GetOverCursor depends on the state at the time of the call: cursor 7 while the piece is
    // empty and its state cursor once it holds a colour. Clearing brings the 7 back and keeps
    // "Red" as the previous colour.
    unchosen->SetStateProperty(0, "Red");
    chosen->SetStateProperty(0, "Red");
    EXPECT_EQ(unchosen->GetOverCursor(), 9);
    EXPECT_EQ(chosen->GetOverCursor(), 3);
    chosen->ClearState();
    EXPECT_EQ(chosen->GetOverCursor(), 7);
    EXPECT_EQ(chosen->GetPreviousColor(), "Red");
}

TEST(MixColors, ARecipientChecksItsListThenEachFilledPropertyInTurn)
{
    SMixColors table;
    auto any = table.h.Make<CPiece>("Any", table.m_Game);
    // This recipient has an amount and no colour. A property left empty on the recipient isn't
    // compared, so any colour will do as long as the amount text is "2".
    any->SetStateProperty(1, "2");
    auto cup = table.h.Make<CPiece>("Cup", table.m_Game);
    any->AddInputObject(cup);
    for (const char* event : kMixPieceEvents)
        table.h.Make<CMixColorsEar>(std::string(event) + "_MixEar", any);
    table.Start();

    // The input list is checked before the properties. The red pot isn't listed, so the event
    // speaks of the wrong object and not of a wrong colour or amount.
    EXPECT_FALSE(any->ReceiveObject(table.m_Red));
    EXPECT_EQ(MixEvents(), (std::vector<std::string>{"event Any OnIncorrectObjectUsed"}));
    MinigameJournal().clear();
    for (const char* colourName : {"Red", "Blue", ""})
    {
        cup->SetStateProperty(0, colourName);
        cup->SetStateProperty(1, "2");
        // An accepted use fires nothing at this stage, so the six calls leave three lines, one for
        // each refused "3". A plain piece reports a wrong amount as OnIncorrectInteraction; too
        // big and too small are a target's answers.
        EXPECT_TRUE(any->ReceiveObject(cup)) << colourName;
        cup->SetStateProperty(1, "3");
        EXPECT_FALSE(any->ReceiveObject(cup)) << colourName;
    }
    EXPECT_EQ(MixEvents(), std::vector<std::string>(3, "event Any OnIncorrectInteraction"));
}

TEST(MixColors, OnlyAnInventoryItemDroppedOnAPieceIsHeard)
{
    SMixColors table;
    table.Start();
    // A widget that isn't an inventory item and a null pointer must both pass without an event.
    // The item that follows proves that the same call is heard when the class is right.
    table.m_Jar->ObjectDroppedByDrag(table.h.Make<CPanel>("Leaf"));
    table.m_Jar->ObjectDroppedByGrab(nullptr);
    EXPECT_TRUE(MixEvents().empty());
    table.m_Jar->ObjectDroppedByGrab(table.h.Make<CItemObject>("Brush"));
    EXPECT_EQ(MixEvents(), (std::vector<std::string>{"event Jar OnItemDropped"}));
}

// ---- The way through ---------------------------------------------------------------------------------------

TEST(MixColors, BothPotsIntoTheBowlTheBowlIntoTheJugAndTheJugIntoTheJarWin)
{
    SMixColors table;
    table.Start();
    // An empty bowl takes the first colour as it is, with no rule needed. The second pour finds
    // the rule for Red and Blue and turns the bowl purple.
    table.Pour(*table.m_Red, table.m_Bowl);
    EXPECT_EQ(table.m_Bowl->GetColorName(), "Red");
    table.Pour(*table.m_Blue, table.m_Bowl);
    EXPECT_EQ(table.m_Bowl->GetColorName(), "Purple");
    EXPECT_EQ(table.m_Blue->GetColorName(), "Blue"); // a mixer takes nothing away
    table.Pour(*table.m_Bowl, table.m_Jug);
    EXPECT_EQ(table.m_Jug->GetColorName(), "Purple");
    EXPECT_EQ(table.m_Jug->GetAmountText(), "3"); // the bowl's empty amount fills it
    EXPECT_EQ(table.m_Bowl->GetColorName(), "Purple");
    // Filling the bowl and the jug solves no target, so neither the stage nor the game has said
    // anything yet.
    EXPECT_TRUE(JournalLines("actions").empty());
    table.Pour(*table.m_Jug, table.m_Jar);

    EXPECT_TRUE(table.m_Jug->IsEmpty());
    EXPECT_TRUE(table.m_Jar->IsSolved());
    // The jar is the one target, so solving it ends the stage and the game together. StageFinished
    // comes before OnFinished, and each is heard once.
    EXPECT_EQ(JournalLines("actions"), (std::vector<std::string>{"actions StageFinished", "actions OnFinished"}));
    EXPECT_FALSE(table.m_Game->WasSkipped());
    EXPECT_EQ(table.m_Game->GetBusyCount(), 0);
    const std::vector<std::string> heard = MixEvents();
    // These counts cover the whole way through, as the journal was last cleared in Start. The bowl
    // accepts twice and the jar once.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "event Bowl OnCorrectInteraction"), 2);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "event Jar OnCorrectInteraction"), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "event Bowl OnIncorrectInteraction"), 0);
    // The finished game takes no input on its pieces.
    for (const std::shared_ptr<CPiece>& piece : table.Pieces())
        EXPECT_FALSE(piece->IsInputEnabled()) << piece->GetName();
}

// ---- Moves -------------------------------------------------------------------------------------------------

TEST(MixColors, ADropOverNothingFliesHomeAndPastOneHundredFiftyIsABadDrop)
{
    struct SCase
    {
        float distance;
        std::vector<std::string> heard;
    };
    for (const SCase& row : {SCase{150.0f, {"event RedPot OnPickUp", "event RedPot OnDropDown"}},
                             SCase{151.0f, {"event RedPot OnPickUp", "event RedPot OnBadDrop", "event RedPot OnDropDown"}}})
    {
        SMixColors table;
        table.Start();
        // RedPot stands at the origin, so the drop is as far from home as the row says. At 150 the
        // limit isn't passed yet; at 151 OnBadDrop is added, ahead of OnDropDown.
        SMixColors::DragTo(*table.m_Red, vec2{0.0f, row.distance}, nullptr);
        EXPECT_EQ(MixEvents(), row.heard) << row.distance;
        // No frame has run since the release, so the piece is caught in mid-flight and on the
        // flying layer.
        EXPECT_TRUE(table.m_Red->IsFlying());
        EXPECT_EQ(table.m_Red->GetLayer(), CPiece::kFlyingLayer);
        // While one flies no piece takes input.
        for (const std::shared_ptr<CPiece>& piece : table.Pieces())
            EXPECT_FALSE(piece->IsInputEnabled()) << piece->GetName();
        // One second covers the default flight. The piece must then be exactly at home, back on
        // its rest layer, and the busy count it held released so that the others take input again.
        table.Frames(4);
        EXPECT_FALSE(table.m_Red->IsFlying());
        EXPECT_EQ(table.m_Red->GetPosition(), (vec2{0.0f, 0.0f}));
        EXPECT_EQ(table.m_Red->GetLayer(), CPiece::kRestLayer);
        EXPECT_EQ(table.m_Game->GetBusyCount(), 0);
        EXPECT_TRUE(table.m_Blue->IsInputEnabled());
    }
}

TEST(MixColors, ARefusedDropFliesHomeSilentlyAndAnAcceptedOneJumpsHome)
{
    SMixColors table;
    table.Start();
    // The refusal is told by the jar, and the pot fires no OnDropDown when it is let go. It goes
    // home by a flight, so the second half has to wait for the frames before it drags the pot
    // again.
    SMixColors::DragOnto(*table.m_Red, table.m_Jar); // the jar lists only the jug
    EXPECT_EQ(MixEvents(), (std::vector<std::string>{"event RedPot OnPickUp", "event Jar OnIncorrectObjectUsed"}));
    EXPECT_TRUE(table.m_Red->IsFlying());
    table.Frames(4);
    MinigameJournal().clear();

    SMixColors::DragOnto(*table.m_Red, table.m_Bowl);
    // An accepted drop doesn't fly: the pot is home before any frame has run, and its colour has
    // gone over to the bowl in the same call.
    EXPECT_FALSE(table.m_Red->IsFlying());
    EXPECT_EQ(table.m_Red->GetPosition(), (vec2{0.0f, 0.0f}));
    EXPECT_EQ(MixEvents(), (std::vector<std::string>{"event RedPot OnPickUp", "event Bowl OnCorrectInteraction"}));
    // No rig: the bowl's fade alone holds the game, and nothing drops down.
    EXPECT_EQ(table.m_Game->GetBusyCount(), 1);
    table.Frames(12);
    EXPECT_EQ(table.m_Game->GetBusyCount(), 0);
    EXPECT_EQ(MixEvents().size(), 2u);
}

TEST(MixColors, DragAndGrabLayersAndCancelsJumpHome)
{
    SMixColors table;
    table.Start();
    SDragGestureEventInfo drag;
    drag.position = vec2{0.0f, 0.0f};
    table.m_Red->DragStart(drag);
    // DragStart writes -1 into the record's layer, and the piece puts itself on its carried layer.
    // The grab below follows the same rule.
    EXPECT_EQ(drag.layer, -1);
    EXPECT_EQ(table.m_Red->GetLayer(), CPiece::kCarriedLayer);
    drag.position = vec2{300.0f, 300.0f};
    table.m_Red->DragUpdate(drag);
    // A cancel puts the piece home at once, without a flight. The point (300, 300) is far beyond
    // the 150 limit, yet no OnBadDrop is heard, as a cancel isn't judged by distance.
    table.m_Red->DragCancel(drag);
    EXPECT_EQ(table.m_Red->GetPosition(), (vec2{0.0f, 0.0f}));
    EXPECT_EQ(table.m_Red->GetLayer(), CPiece::kRestLayer);
    EXPECT_FALSE(table.m_Red->IsFlying());

    SGrabGestureEventInfo grab = SMixColors::GrabRecord(3, vec2{0.0f, 0.0f}, nullptr);
    // The offset is given a value on purpose: GrabStart has to reset it to zero in the record.
    grab.offset = vec2{5.0f, 5.0f};
    table.m_Red->GrabStart(grab);
    EXPECT_EQ(grab.offset, (vec2{0.0f, 0.0f}));
    EXPECT_EQ(grab.layer, -1);
    grab.position = vec2{250.0f, 0.0f};
    table.m_Red->GrabUpdate(grab);
    table.m_Red->GrabCancel(grab);
    EXPECT_EQ(table.m_Red->GetPosition(), (vec2{0.0f, 0.0f}));
    EXPECT_EQ(table.m_Red->GetLayer(), CPiece::kRestLayer);
    EXPECT_EQ(MixEvents(), (std::vector<std::string>{"event RedPot OnPickUp", "event RedPot OnDropDown",
                                                     "event RedPot OnPickUp", "event RedPot OnDropDown"}));
    EXPECT_EQ(table.m_Game->GetBusyCount(), 0);
}

TEST(MixColors, AGrabPutDownFarStaysInHandUnlessReleasedWherePhaseThreeStaysPut)
{
    struct SCase
    {
        int32_t kind;
        float distance;
        bool inHand;
        bool flies;
        vec2 after;
        std::vector<std::string> heard;
    };
    // The columns are kind, distance, still in hand, flies home, position after, events. Kinds 1
    // and 2 fire no OnBadDrop even at 151. Kind 4 keeps the piece in hand beyond 150 and sends it
    // flying at 100, while kind 3 leaves it lying where it was released.
    const std::vector<SCase> rows = {
        {1, 151.0f, false, true, {0.0f, 151.0f}, {"event RedPot OnDropDown"}},
        {2, 151.0f, true, false, {0.0f, 151.0f}, {}},
        {3, 151.0f, false, false, {0.0f, 151.0f}, {"event RedPot OnBadDrop", "event RedPot OnDropDown"}},
        {3, 100.0f, false, false, {0.0f, 100.0f}, {"event RedPot OnDropDown"}},
        {4, 151.0f, true, false, {0.0f, 151.0f}, {"event RedPot OnBadDrop", "event RedPot OnDropDown"}},
        {4, 100.0f, false, true, {0.0f, 100.0f}, {"event RedPot OnDropDown"}},
    };
    for (const SCase& row : rows)
    {
        SMixColors table;
        table.Start();
        SGrabGestureEventInfo grab = SMixColors::GrabRecord(row.kind, vec2{0.0f, 0.0f}, nullptr);
        table.m_Red->GrabStart(grab);
        grab.position = vec2{0.0f, row.distance};
        table.m_Red->GrabUpdate(grab);
        // Clearing here drops the OnPickUp line, so each row lists just what the release itself
        // causes.
        MinigameJournal().clear();
        table.m_Red->GrabEnd(grab);
        // GrabEnd answers through the record: dropPending left true means that the piece stays in
        // hand and a later GrabEnd is still to come.
        EXPECT_EQ(grab.dropPending, row.inHand) << row.kind << " " << row.distance;
        EXPECT_EQ(table.m_Red->IsFlying(), row.flies) << row.kind << " " << row.distance;
        // The position is compared for the rows without a flight. A flying piece is checked
        // further down instead, when the four frames have brought it home.
        if (!row.flies)
            EXPECT_EQ(table.m_Red->GetPosition(), row.after) << row.kind << " " << row.distance;
        EXPECT_EQ(MixEvents(), row.heard) << row.kind << " " << row.distance;
        table.Frames(4);
        EXPECT_EQ(table.m_Game->GetBusyCount(), 0) << row.kind;
        if (row.flies)
            EXPECT_EQ(table.m_Red->GetPosition(), (vec2{0.0f, 0.0f})) << row.kind;
    }
}

TEST(MixColors, AGrabReleasedOnARecipientPoursAndARefusalOutOfPhaseThreeStaysInHand)
{
    SMixColors table;
    table.Start();
    // The jar doesn't list the pot, so it refuses. With kind 4 this leaves the pot in hand, with
    // dropPending true.
    SGrabGestureEventInfo grab = SMixColors::GrabRecord(4, vec2{0.0f, 0.0f}, table.m_Jar);
    table.m_Red->GrabStart(grab);
    grab.position = table.m_Jar->GetPositionAbsolute();
    table.m_Red->GrabUpdate(grab);
    table.m_Red->GrabEnd(grab);
    EXPECT_TRUE(grab.dropPending);
    grab = SMixColors::GrabRecord(3, table.m_Jar->GetPositionAbsolute(), table.m_Jar);
    // The pot is still held, so this second release needs no new GrabStart. With kind 3 the same
    // refusal ends the grab and the pot is home without any frame, unlike a kind 3 release over
    // nothing, which leaves it lying.
    table.m_Red->GrabEnd(grab);
    EXPECT_FALSE(grab.dropPending);
    EXPECT_EQ(table.m_Red->GetPosition(), (vec2{0.0f, 0.0f}));
    grab = SMixColors::GrabRecord(3, table.m_Bowl->GetPositionAbsolute(), table.m_Bowl);
    table.m_Red->GrabStart(grab);
    // There is no GrabUpdate between start and end. The drop target in the record is enough to
    // make the pour happen.
    table.m_Red->GrabEnd(grab);
    EXPECT_EQ(table.m_Bowl->GetColorName(), "Red");
    EXPECT_EQ(table.m_Red->GetPosition(), (vec2{0.0f, 0.0f}));
}

// ---- Pouring -----------------------------------------------------------------------------------------------

namespace
{
// A rig for the piece: Root > OBJECT and two scenarios named ANIM, the earlier (in the walk, root first, then
// each child's subtree) under OBJECT, the later beside it, and a stream of liquid that takes the pour's colour.
struct SMixRig
{
    // Builds the rig under the game and ties it to the piece. It has to be made before Start when
    // the table is to load with the rig in place. The table is held by reference and must outlive
    // the rig.
    SMixRig(SMixColors& table, const std::shared_ptr<CPiece>& piece) : m_Table(table)
    {
        m_Root = table.h.Make<CPanel>("PourRig", table.m_Game);
        m_Object = table.h.Make<CPanel>("OBJECT", m_Root);
        // Two scenarios share one name to settle which is used. The walk reaches this one first,
        // inside OBJECT, and the one beside OBJECT later; the pour plays the later.
        m_Early = Scenario("ANIM", m_Object);
        m_Late = Scenario("ANIM", m_Root);
        m_Stream = table.h.Make<CPanel>("Stream", m_Root);
        piece->SetAnimationRoot(m_Root);
        piece->AddColorDependentObject(m_Stream);
    }
    std::shared_ptr<CScenario> Scenario(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent)
    {
        auto scenario = m_Table.h.Make<CScenario>(name, parent);
        // The forced time makes the empty scenario last half a second, which is two default
        // frames. Without it the length of the pour would not be set by the test.
        EditFieldText(*scenario, "Force scenario time", "1");
        EditFieldText(*scenario, "Forced scenario time", "0.5");
        return scenario;
    }
    SMixColors& m_Table;
    std::shared_ptr<CPanel> m_Root;
    std::shared_ptr<CPanel> m_Object;
    std::shared_ptr<CScenario> m_Early;
    std::shared_ptr<CScenario> m_Late;
    std::shared_ptr<CPanel> m_Stream;
};
} // namespace

TEST(MixColors, APourLiftsThePieceIntoItsRigAndPutsItBackWhereItWas)
{
    SMixColors table;
    auto shelf = table.h.Make<CPanel>("Shelf", table.m_Game);
    auto jug = table.m_Jug;
    table.h.Make<CPanel>("Before", shelf);
    // The jug is moved between the making of "Before" and "After", so it stands between two
    // siblings. Putting it back at the end of the list would then be noticed by the index check
    // below.
    table.h.m_Hierarchy->MoveObject(jug, shelf, false);
    table.h.Make<CPanel>("After", shelf);
    jug->SetPosition(vec2{40.0f, 20.0f});
    SMixRig rig(table, jug);
    table.Start();
    // The state is set after the load and directly, without a state change, so the jug can pour
    // although nothing was poured into it.
    jug->SetStateProperty(0, "Purple");
    jug->SetStateProperty(1, "3");
    // The index is taken before the pour, as the jug leaves the shelf while the rig plays.
    const int32_t index = shelf->GetChildIndex(jug.get());

    SMixColors::DragOnto(*jug, table.m_Jar);
    // For the length of the pour the jug is a child of OBJECT at its zero point, so the rig moves
    // it. The rig's root in turn is set on the jar's absolute position and raised to the carried
    // layer.
    EXPECT_EQ(jug->GetParent(), rig.m_Object);
    EXPECT_EQ(jug->GetPosition(), (vec2{0.0f, 0.0f}));
    EXPECT_EQ(rig.m_Root->GetLayer(), CPiece::kCarriedLayer);
    EXPECT_EQ(rig.m_Root->GetPositionAbsolute(), table.m_Jar->GetPositionAbsolute());
    EXPECT_TRUE(rig.m_Late->IsPlaying());
    EXPECT_FALSE(rig.m_Early->IsPlaying());
    EXPECT_EQ(jug->GetPourScenario(), rig.m_Late);
    // The jug poured itself empty: the stream shows the purple it has just lost.
    EXPECT_TRUE(jug->IsEmpty());
    EXPECT_TRUE(MixSameColor(rig.m_Stream->GetColor(), color{0.5f, 0.0f, 0.5f, 1.0f}));
    // The jar is already satisfied, but the stage has to wait until the pour and the fades are
    // over.
    EXPECT_TRUE(JournalLines("actions").empty());

    // Three frames are 0.75 seconds, past the half second of the scenario. Everything the pour
    // changed has to be restored: parent, place among the siblings, local position, and the layers
    // of both the jug and the root.
    table.Frames(3);
    EXPECT_EQ(jug->GetParent(), shelf);
    EXPECT_EQ(shelf->GetChildIndex(jug.get()), index);
    EXPECT_EQ(jug->GetPosition(), (vec2{40.0f, 20.0f}));
    EXPECT_EQ(jug->GetLayer(), CPiece::kRestLayer);
    EXPECT_EQ(rig.m_Root->GetLayer(), CPiece::kRestLayer);
    EXPECT_EQ(rig.m_Root->GetPositionAbsolute(), (vec2{0.0f, 0.0f}));
    EXPECT_EQ(JournalLines("event Jug OnDropDown").size(), 1u);
    // The remaining fades end here, and the stage and the game finish with them.
    table.Frames(8);
    EXPECT_EQ(JournalLines("actions"), (std::vector<std::string>{"actions StageFinished", "actions OnFinished"}));
}

TEST(MixColors, ARigInsideThePieceItselfPoursWithoutAnimationAndWarns)
{
    SMixColors table;
    // The rig is a child of the piece it should lift. Moving the pot under OBJECT would make it a
    // descendant of itself, so the pour has to leave the tree alone.
    auto root = table.h.Make<CPanel>("InnerRig", table.m_Red);
    table.h.Make<CPanel>("OBJECT", root);
    auto anim = table.h.Make<CScenario>("ANIM", root);
    table.m_Red->SetAnimationRoot(root);
    table.Start();
    // The log is captured from just before the drop, so the single warning counted below belongs
    // to the pour and not to the load.
    CCapturedLog log;
    SMixColors::DragOnto(*table.m_Red, table.m_Bowl);
    EXPECT_EQ(table.m_Red->GetParent(), table.m_Game);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_EQ(log.CountLetter('w'), 1);
    // Just the animation is dropped: the colour still arrives, and the busy count still returns to
    // 0.
    EXPECT_EQ(table.m_Bowl->GetColorName(), "Red");
    table.Frames(12);
    EXPECT_EQ(table.m_Game->GetBusyCount(), 0);
}

// ---- Targets and cleaners ----------------------------------------------------------------------------------

TEST(MixColors, ATargetTellsWhatIsWrongAndOnceSolvedRefusesAMatchSilently)
{
    struct SCase
    {
        const char* colourName;
        const char* amount;
        const char* heard;
    };
    SMixColors table;
    // "Green" isn't one of the table's colours. A target compares names as text, so the
    // requirement works without a matching colour entry; "Green " with its trailing space is a
    // different colour.
    table.m_Jar->SetRequirement("Green", 3);
    table.Start();
    for (const SCase& row : {SCase{"Green", "5", "OnAmountTooBig"}, SCase{"Green", "1", "OnAmountTooSmall"},
                             SCase{"Blue", "3", "OnIncorrectInteraction"}, SCase{"Green ", "3", "OnIncorrectInteraction"}})
    {
        table.m_Jug->SetStateProperty(0, row.colourName);
        table.m_Jug->SetStateProperty(1, row.amount);
        EXPECT_FALSE(table.m_Jar->ReceiveObject(table.m_Jug)) << row.colourName << row.amount;
        EXPECT_EQ(MixEvents(), (std::vector<std::string>{std::string("event Jar ") + row.heard}));
        MinigameJournal().clear();
    }
    table.m_Jug->SetStateProperty(0, "Green");
    table.m_Jug->SetStateProperty(1, "3");
    // A use has two steps: ReceiveObject allows it and changes nothing, Interact carries it out,
    // solving the jar and emptying the jug.
    EXPECT_TRUE(table.m_Jar->ReceiveObject(table.m_Jug));
    table.m_Jar->Interact(table.m_Jug);
    EXPECT_TRUE(table.m_Jar->IsSolved());
    EXPECT_TRUE(table.m_Jug->IsEmpty());
    MinigameJournal().clear();
    table.m_Jug->SetStateProperty(0, "Green");
    table.m_Jug->SetStateProperty(1, "3");
    // The jug holds a perfect match again, but a solved target doesn't take a second helping, and
    // it says nothing about it.
    EXPECT_FALSE(table.m_Jar->ReceiveObject(table.m_Jug));
    EXPECT_TRUE(MixEvents().empty());
    // Once solved, the target no longer tells too little from too much: 2 instead of 3 gives the
    // plain OnIncorrectInteraction, where an unsolved jar would have said OnAmountTooSmall.
    table.m_Jug->SetStateProperty(1, "2");
    EXPECT_FALSE(table.m_Jar->ReceiveObject(table.m_Jug));
    EXPECT_EQ(MixEvents(), (std::vector<std::string>{"event Jar OnIncorrectInteraction"}));
}

TEST(MixColors, ACleanerEmptiesListedPiecesWhateverTheyHoldAndRefusesOthersSilently)
{
    SMixColors table;
    auto sink = table.h.Make<CMixColorsMGCleaner>("Sink", table.m_Game);
    sink->AddInputObject(table.m_Jug);
    for (const char* event : kMixPieceEvents)
        table.h.Make<CMixColorsEar>(std::string(event) + "_MixEar", sink);
    table.Start();
    // The bowl isn't on the list. An ordinary piece would fire OnIncorrectObjectUsed here; a
    // cleaner stays silent.
    EXPECT_FALSE(sink->ReceiveObject(table.m_Bowl));
    EXPECT_TRUE(MixEvents().empty());
    table.m_Jug->SetStateProperty(0, "Red");
    table.m_Jug->SetStateProperty(1, "2");
    SMixColors::DragOnto(*table.m_Jug, sink);
    EXPECT_TRUE(table.m_Jug->IsEmpty());
    EXPECT_TRUE(table.m_Jug->GetAmountText().empty());
    // Emptying clears colour and amount but keeps the last colour as the previous one, which the
    // display can still use while it fades out.
    EXPECT_EQ(table.m_Jug->GetPreviousColor(), "Red");
    EXPECT_EQ(JournalLines("event Sink"), (std::vector<std::string>{"event Sink OnCorrectInteraction"}));
    table.Frames(12);
    EXPECT_EQ(table.m_Game->GetBusyCount(), 0);
}

// ---- Mixer -------------------------------------------------------------------------------------------------

TEST(MixColors, TheMixerMixesByItsRulesAndCrossFadesItsPanels)
{
    SMixColors table;
    table.Start();
    const auto newPanel = FindObjectNamed<CPanel>(*table.h.m_Hierarchy, "BowlNew");
    const auto oldPanel = FindObjectNamed<CPanel>(*table.h.m_Hierarchy, "BowlOld");
    table.Pour(*table.m_Blue, table.m_Bowl);
    EXPECT_EQ(table.m_Bowl->GetColorName(), "Blue");
    EXPECT_TRUE(MixSameColor(newPanel->GetColor(), color{0.0f, 0.0f, 1.0f, 1.0f}));

    // Blue again: no rule mixes blue with blue.
    MinigameJournal().clear();
    // The bowl already holds blue, so this is a mix and needs a rule. With none for Blue and Blue
    // the drop is refused and the bowl stays as it is.
    EXPECT_FALSE(table.m_Bowl->ReceiveObject(table.m_Blue));
    EXPECT_EQ(MixEvents(), (std::vector<std::string>{"event Bowl OnIncorrectInteraction"}));

    // Holding blue, receiving red gives purple; the old colour shows below while the new fades in.
    SMixColors::DragOnto(*table.m_Red, table.m_Bowl);
    // The state is purple as soon as the drop is made; the panels lag behind. The old one still
    // shows blue at full strength, and the new one starts from alpha 0.
    EXPECT_EQ(table.m_Bowl->GetColorName(), "Purple");
    EXPECT_EQ(table.m_Bowl->GetPreviousColor(), "Blue");
    EXPECT_EQ(table.m_Red->GetColorName(), "Red");
    EXPECT_TRUE(table.m_Red->GetAmountText().empty());
    EXPECT_TRUE(oldPanel->IsVisible());
    EXPECT_TRUE(MixSameColor(oldPanel->GetColor(), color{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(newPanel->GetColor().a, 0.0f);
    table.Frames(12);
    EXPECT_TRUE(MixSameColor(newPanel->GetColor(), color{0.5f, 0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(table.m_Game->GetBusyCount(), 0);

    // Emptied: the old panel hides at once, the new one fades out with the purple still on it.
    table.m_Bowl->ClearState();
    // ClearState changes the state alone, and the panels follow when StartStateChange is called.
    // Passing false lets the change take its delay and fade; passing true, as the stage test does,
    // applies it at once.
    table.m_Bowl->StartStateChange(false);
    table.Frames(3);
    EXPECT_FALSE(oldPanel->IsVisible());
    EXPECT_TRUE(newPanel->IsFading());
    // The red part is still 0.5 during the fade: the emptied bowl fades from the colour it had and
    // doesn't jump to the zero colour first.
    EXPECT_EQ(newPanel->GetColor().r, 0.5f);
    table.Frames(6);
    EXPECT_EQ(newPanel->GetColor().a, 0.0f);
    EXPECT_EQ(table.m_Game->GetBusyCount(), 0);
}

TEST(MixColors, AContainerWithoutItsPanelsHoldsNoBusyCount)
{
    SMixColors table;
    // With no panels there is no fade whose end could release a busy count. Taking one anyway
    // would block the input of the whole table for good.
    table.m_Bowl->SetPanels(nullptr, nullptr);
    auto bare = table.h.Make<CMixColorsMGMeasure>("Bare", table.m_Game);
    bare->SetCapacity(2);
    bare->AddInputObject(table.m_Red);
    table.Start();
    SMixColors::DragOnto(*table.m_Red, table.m_Bowl);
    EXPECT_EQ(table.m_Game->GetBusyCount(), 0);
    SMixColors::DragOnto(*table.m_Red, bare);
    // The measure has no fill panels either, but its amount still works: a pot has an empty
    // amount, which fills the measure to its capacity of 2.
    EXPECT_EQ(bare->GetAmountText(), "2");
    EXPECT_EQ(table.m_Game->GetBusyCount(), 0);
    EXPECT_TRUE(table.m_Blue->IsInputEnabled());
}

// ---- Measure -----------------------------------------------------------------------------------------------

TEST(MixColors, AMeasureTakesWhatFitsAndLeavesTheRest)
{
    struct SCase
    {
        const char* held;
        const char* poured;
        const char* after;
        const char* left; // empty: the other is emptied
    };
    // With a capacity of 4, a jug holding 1 takes 3 of the 5 and leaves 2 in the cup. When the sum
    // fits, as in 1 + 3 = 4, the cup gives everything and is emptied. An empty held amount counts
    // as 0.
    for (const SCase& row : {SCase{"1", "5", "4", "2"}, SCase{"1", "2", "3", ""}, SCase{"1", "3", "4", ""},
                             SCase{"", "2", "2", ""}})
    {
        SMixColors table;
        table.m_Jug->SetCapacity(4);
        auto cup = table.h.Make<CMixColorsMGMeasure>("Cup", table.m_Game);
        cup->SetCapacity(9);
        table.m_Jug->AddInputObject(cup);
        table.Start();
        table.m_Jug->SetStateProperty(0, "Red");
        table.m_Jug->SetStateProperty(1, row.held);
        cup->SetStateProperty(0, "Red");
        cup->SetStateProperty(1, row.poured);
        // The check comes first, as in a real drop, and Interact then moves the amounts. Both
        // amounts are changed in that one call, before any frame.
        ASSERT_TRUE(table.m_Jug->ReceiveObject(cup));
        table.m_Jug->Interact(cup);
        EXPECT_EQ(table.m_Jug->GetAmountText(), row.after) << row.held << "+" << row.poured;
        EXPECT_EQ(cup->GetAmountText(), row.left) << row.held << "+" << row.poured;
        EXPECT_EQ(cup->IsEmpty(), std::string(row.left).empty()) << row.held << "+" << row.poured;
        table.Frames(12);
        EXPECT_EQ(table.m_Game->GetBusyCount(), 0);
    }
}

TEST(MixColors, ASourceFillsAMeasureAndAFullOrEmptyCapacityOneRefusesSilently)
{
    SMixColors table;
    table.m_Jug->AddInputObject(table.m_Red);
    table.m_Jug->AddInputObject(table.m_Blue);
    // This measure gets no capacity, so nothing fits into it, even from a source it lists.
    auto none = table.h.Make<CMixColorsMGMeasure>("None", table.m_Game);
    none->AddInputObject(table.m_Red);
    table.Start();
    table.m_Jug->SetStateProperty(0, "Red");
    table.m_Jug->SetStateProperty(1, "1");
    // The jug holds 1 of 3, and the source tops it up to 3 instead of adding a fixed portion.
    table.Pour(*table.m_Red, table.m_Jug);
    EXPECT_EQ(table.m_Jug->GetAmountText(), "3");
    MinigameJournal().clear();
    // No room is no mistake of the player's, so both refusals are silent. The blue pot tried after
    // them does fire an event although the jug is just as full, so the wrong colour counts before
    // the missing room.
    EXPECT_FALSE(table.m_Jug->ReceiveObject(table.m_Red));
    EXPECT_FALSE(none->ReceiveObject(table.m_Red));
    EXPECT_TRUE(MixEvents().empty());
    EXPECT_FALSE(table.m_Jug->ReceiveObject(table.m_Blue));
    EXPECT_EQ(MixEvents(), (std::vector<std::string>{"event Jug OnIncorrectInteraction"}));
}

TEST(MixColors, TheMeasureShowsOnlyThePanelOfItsLevel)
{
    struct SCase
    {
        const char* amount;
        int shown; // 0: none
    };
    // Amount n shows panel n. The amount is written straight into the state, past the capacity, so
    // that 4, 0 and -2 can be tried: they have no panel, and all three stay transparent.
    for (const SCase& row : {SCase{"1", 1}, SCase{"3", 3}, SCase{"4", 0}, SCase{"0", 0}, SCase{"-2", 0}})
    {
        SMixColors table;
        table.Start();
        table.m_Jug->SetStateProperty(0, "Red");
        table.m_Jug->SetStateProperty(1, row.amount);
        table.m_Jug->StartStateChange(false);
        table.Frames(12);
        for (int level = 1; level <= 3; ++level)
        {
            const auto panel = FindObjectNamed<CPanel>(*table.h.m_Hierarchy, "JugLevel" + std::to_string(level));
            EXPECT_EQ(panel->GetColor().a, level == row.shown ? 1.0f : 0.0f) << row.amount << " level " << level;
            if (level == row.shown)
                EXPECT_EQ(panel->GetColor().r, 1.0f);
        }
        EXPECT_EQ(table.m_Game->GetBusyCount(), 0) << row.amount;
    }
}

// ---- Stages, skip, save --------------------------------------------------------------------------------------

TEST(MixColors, AStageEndsOnlyWhenEverythingHasSettledAndTheResetFadesOrNot)
{
    struct SCase
    {
        bool fade;
        bool fastForward;
        bool immediate;
    };
    // The last column says whether the reset is done without fades. That is so when the fade
    // option is off, and also with the option on when the game is being fast-forwarded.
    for (const SCase& row : {SCase{true, false, false}, SCase{false, false, true}, SCase{true, true, true}})
    {
        SMixColors table;
        // The second target is left unsolved throughout, so filling the first jar ends a stage and
        // not the game.
        auto second = table.h.Make<CMixColorsMGConditionObject>("SecondJar", table.m_Game);
        second->SetRequirement("Purple", 3);
        // The space at the end belongs to the field's name, here and in the next line; the field
        // is addressed by its full text.
        EditFieldText(*table.m_Game, "Reset After Each Stage ", "1");
        EditFieldText(*table.m_Game, "Use Fade During Reset ", row.fade ? "1" : "0");
        table.Start();
        // The bowl shows its purple, at once.
        table.m_Bowl->SetStateProperty(0, "Purple");
        table.m_Bowl->StartStateChange(true);
        ASSERT_EQ(table.m_Game->GetBusyCount(), 0);
        table.m_Jug->SetStateProperty(0, "Purple");
        table.m_Jug->SetStateProperty(1, "3");
        SMixColors::DragOnto(*table.m_Jug, table.m_Jar);
        // The stage is marked as finished at the drop, but its actions wait for the jug's state
        // change to settle.
        EXPECT_TRUE(table.m_Game->IsStageFinishedMarked());
        EXPECT_TRUE(JournalLines("actions").empty());
        // The jug's own state change ends: its delay, then its first panel's fade (from nothing to nothing).
        if (row.fastForward)
            table.h->FastForward(nullptr);
        else
            table.Frames(3);
        EXPECT_EQ(JournalLines("actions"), (std::vector<std::string>{"actions StageFinished"}));
        // The reset empties the bowl's state in every row. Just the panels differ: with fades the
        // game is busy and the pieces refuse input until these have ended.
        EXPECT_TRUE(table.m_Bowl->IsEmpty());
        EXPECT_EQ(table.m_Game->GetBusyCount(), row.immediate ? 0 : 2) << row.fade << row.fastForward;
        EXPECT_EQ(table.m_Red->IsInputEnabled(), row.immediate);
        table.Frames(12);
        EXPECT_EQ(table.m_Game->GetBusyCount(), 0);
        EXPECT_FALSE(table.m_Game->IsFinished());
        // Running on for three seconds must not end the same stage a second time.
        EXPECT_EQ(JournalLines("actions").size(), 1u);
    }
}

TEST(MixColors, ASkipSolvesEveryTargetAndFinishes)
{
    SMixColors table;
    auto second = table.h.Make<CMixColorsMGConditionObject>("SecondJar", table.m_Game);
    // The constructor put ears on its five pieces alone, so the extra target needs its own to be
    // heard.
    table.h.Make<CMixColorsEar>("OnCorrectInteraction_MixEar", second);
    table.Start();
    // The first jar is solved before the skip, and the journal then cleared. The skip must still
    // go over every target, so the solved one fires its event again.
    table.m_Jar->Solve();
    MinigameJournal().clear();
    table.m_Game->InvokeSkip();
    EXPECT_EQ(MixEvents(), (std::vector<std::string>{"event Jar OnCorrectInteraction",
                                                     "event SecondJar OnCorrectInteraction"}));
    EXPECT_TRUE(second->IsSolved());
    // A skip goes straight to OnFinished without a StageFinished line, and WasSkipped tells it
    // apart from a win.
    EXPECT_EQ(JournalLines("actions"), (std::vector<std::string>{"actions OnFinished"}));
    EXPECT_TRUE(table.m_Game->WasSkipped());
}

TEST(MixColors, ASavedTableKeepsItsStatesAndPlaysOnToTheWin)
{
    SMixColors table;
    table.Start();
    table.Pour(*table.m_Red, table.m_Bowl);
    table.Pour(*table.m_Blue, table.m_Bowl);
    // The save is taken after the bowl has settled on purple. Names are enough to find the same
    // pieces in the new world, and the pointers in the old table don't refer to them.
    std::unique_ptr<SMinigameWorld> loaded = LoadedWorld(SavedText(table.h));
    auto game = FindObjectNamed<CMixColorsMinigame>(*loaded->m_Hierarchy, "PaintTable");
    auto bowl = FindObjectNamed<CMixColorsMGColorMixer>(*loaded->m_Hierarchy, "Bowl");
    auto jug = FindObjectNamed<CMixColorsMGMeasure>(*loaded->m_Hierarchy, "Jug");
    auto jar = FindObjectNamed<CMixColorsMGConditionObject>(*loaded->m_Hierarchy, "Jar");
    ASSERT_TRUE(game && bowl && jug && jar);
    // The journal's ears came with the saved game.
    game->LaunchGame();
    EXPECT_EQ(bowl->GetColorName(), "Purple");
    // A target holds its requirement in the same two properties as any other piece, so the colour
    // and amount it wants are saved along with the rest.
    EXPECT_EQ(jar->GetColorName(), "Purple");
    EXPECT_EQ(jar->GetAmountText(), "3");
    // The input lists have to survive the save too: the loaded jug must still list the loaded
    // bowl, or this drop would be refused.
    SMixColors::DragOnto(*bowl, jug);
    EXPECT_EQ(jug->GetAmountText(), "3");
    for (int i = 0; i < 12; ++i)
        (*loaded)->Update(0.25f);
    SMixColors::DragOnto(*jug, jar);
    for (int i = 0; i < 12; ++i)
        (*loaded)->Update(0.25f);
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_FALSE(game->WasSkipped());
}

TEST(MixColors, DamagedTimesNeverHoldTheGameForGood)
{
    for (const char* seconds : {"0", "-1", "nan", "1e30"})
    {
        SMixColors table;
        // The three times are damaged together, before the load. A time of nan or below 0 counts
        // as 0, and 1e30 is cut to the longest time the game allows.
        for (const char* field : {"Return Flight Time", "State Animation Time", "State Animation Delay"})
            EditFieldText(*table.m_Game, field, seconds);
        table.Start();
        // The pot is sent on a flight home and dragged again with no frame in between, so the
        // second drag meets a flight that has not moved on yet.
        SMixColors::DragTo(*table.m_Red, vec2{0.0f, 400.0f}, nullptr);
        SMixColors::DragOnto(*table.m_Red, table.m_Bowl);
        // 260 frames of a quarter second are 65 seconds, long enough for times that were cut to
        // the longest value to run out as well.
        table.Frames(260);
        EXPECT_EQ(table.m_Game->GetBusyCount(), 0) << seconds;
        EXPECT_EQ(table.m_Red->GetPosition(), (vec2{0.0f, 0.0f})) << seconds;
        EXPECT_EQ(table.m_Bowl->GetColorName(), "Red") << seconds;
        table.m_Game->InvokeSkip();
        EXPECT_TRUE(table.m_Game->IsFinished()) << seconds;
    }
}

TEST(MixColors, ADelayOfZeroStartsTheFadeAtTheNextFrame)
{
    SMixColors table;
    EditFieldText(*table.m_Game, "State Animation Delay", "0");
    table.Start();
    SMixColors::DragOnto(*table.m_Red, table.m_Bowl);
    // Even a delay of 0 leaves the change pending until a frame comes. The drop itself doesn't
    // start the fade, and a step as short as 0.01 seconds is enough to do so.
    EXPECT_TRUE(table.m_Bowl->IsStateChangePending());
    const auto newPanel = FindObjectNamed<CPanel>(*table.h.m_Hierarchy, "BowlNew");
    EXPECT_FALSE(newPanel->IsFading());
    table.h->Update(0.01f);
    EXPECT_FALSE(table.m_Bowl->IsStateChangePending());
    EXPECT_TRUE(newPanel->IsFading());
    table.Frames(8);
    EXPECT_EQ(table.m_Game->GetBusyCount(), 0);
}

TEST(MixColors, ATableReadFromADocumentPlaysThroughAndDamagedFieldsLoadSafely)
{
    const std::string id = "3735928559:mix:0:0:0:0:0:0:0:1:";
    // Writes one object as XML, with its fields in the schema and its children after it. The
    // number n completes the GUID, so it has to be different for each object and is what ref uses
    // to point at it.
    auto object = [&](const std::string& name, const std::string& cls, int n, const std::string& fields,
                      const std::string& children = "")
    {
        return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"" + cls + "\" GUID=\"" + id + std::to_string(n) +
               "\"><SCHEMA>" + fields + "</SCHEMA>" + children + "</OBJECT>";
    };
    auto ref = [&](int n) { return id + std::to_string(n); };
    // The numbers 99 and 98 belong to no object here, so the jug names an input and a fill panel
    // that don't exist. With its capacity of -4 it is the damaged piece, while pot, cup and jar
    // form a table that can be won.
    const std::string pieces =
        object("Color List_Red", "CMixColorsMGColorDescriptor", 3, XmlProperty("Name", "Red") + XmlProperty("Color", "1:0:0:1")) +
        object("RedPot", "CMixColorsMGColorSource", 4,
               XmlProperty("Color Name", "Red") + XmlProperty("StateProperties.Color", "Red") +
                   XmlProperty("Can Be Moved", "1") + XmlProperty("Over cursor", "2")) +
        object("Jug", "CMixColorsMGMeasure", 5,
               XmlProperty("Capacity", "-4") + XmlProperty("InputObjects", ref(4) + "|" + ref(99)) +
                   XmlProperty("Fill state panels", ref(98)) + XmlProperty("Transformation.Position", "200:0")) +
        object("Cup", "CMixColorsMGMeasure", 6,
               XmlProperty("Capacity", "2") + XmlProperty("InputObjects", ref(4)) + XmlProperty("Can Be Moved", "1") +
                   XmlProperty("Transformation.Position", "400:0")) +
        object("Jar", "CMixColorsMGConditionObject", 7,
               XmlProperty("State.Required Color", "Red") + XmlProperty("State.Required Amount", "2") +
                   XmlProperty("StateProperties.Color", "Red") + XmlProperty("StateProperties.Amount", "2") +
                   XmlProperty("InputObjects", ref(6)) + XmlProperty("Transformation.Position", "600:0"));
    const std::string xml =
        "<HIERARCHY>" +
        object("Root", "CHierarchyRoot", 1, "",
               object("PaintTable", "CMixColorsMinigame", 2,
                      XmlProperty("State Animation Delay", "nan") + XmlProperty("Return Flight Time", "-1") +
                          XmlProperty("State Animation Time", "1e30"),
                      pieces)) +
        "</HIERARCHY>";
    SMinigameWorld h;
    // The tree is loaded from the document, so MixLoadTree isn't called. The state cursor checked
    // below shows that the pieces' load work has been done by then.
    h->LoadHierarchyFromNode(ParseXmlText(xml), true, nullptr);
    auto game = FindObjectNamed<CMixColorsMinigame>(*h.m_Hierarchy, "PaintTable");
    auto pot = FindObjectNamed<CMixColorsMGColorSource>(*h.m_Hierarchy, "RedPot");
    auto jug = FindObjectNamed<CMixColorsMGMeasure>(*h.m_Hierarchy, "Jug");
    auto cup = FindObjectNamed<CMixColorsMGMeasure>(*h.m_Hierarchy, "Cup");
    auto jar = FindObjectNamed<CMixColorsMGConditionObject>(*h.m_Hierarchy, "Jar");
    ASSERT_TRUE(game && pot && jug && cup && jar);
    h.Hear(game, {"OnFinished"});
    // The damaged times are corrected at the load: nan and -1 become 0, and 1e30 becomes the
    // longest time allowed.
    EXPECT_EQ(game->GetStateAnimationDelay(), 0.0f);
    EXPECT_EQ(game->GetReturnFlightTime(), 0.0f);
    EXPECT_EQ(game->GetAnimationTime(), CMixColorsMinigame::kLongestSeconds);
    EXPECT_EQ(pot->GetColorName(), "Red");
    EXPECT_EQ(pot->GetStateCursor(), 2) << "an unchosen state cursor took the over cursor";
    EXPECT_EQ(jar->GetAmountText(), "2");
    game->LaunchGame();
    MinigameJournal().clear();
    // A measure of no capacity (and a panel that names nothing) refuses silently and holds nothing busy.
    EXPECT_FALSE(jug->ReceiveObject(pot));
    // The pot gives no amount, so the cup fills to its capacity of 2, which is just what the jar
    // asks for.
    SMixColors::DragOnto(*pot, cup);
    EXPECT_EQ(cup->GetAmountText(), "2");
    // Nothing moves when the cup pours (no rig, no panels): the stage ends at once, with the game.
    SMixColors::DragOnto(*cup, jar);
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    for (int i = 0; i < 12; ++i)
        h->Update(0.25f);
    EXPECT_EQ(game->GetBusyCount(), 0);
    EXPECT_TRUE(jar->IsSolved());
    // The count is still 1 after another three seconds, so the finish isn't repeated by later
    // frames.
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

// ---- The clear-state action ----------------------------------------------------------------------------------

TEST(MixColors, TheClearStateActionEmptiesAPieceAtOnceAndReportsAMissingTarget)
{
    SMixColors table;
    auto action = table.h.Make<CMixColorsMinigameClearStateAction>("Empty", table.m_Game);
    table.Start();
    // Without a target the action has nothing to empty and reports failure through its result.
    EXPECT_FALSE(action->FireAction());

    table.m_Jug->SetStateProperty(0, "Red");
    table.m_Jug->SetStateProperty(1, "2");
    // The jug is first brought to a settled display of level 2, so that the panel's alpha of 1 can
    // be seen to drop.
    table.m_Jug->StartStateChange(false);
    table.Frames(12);
    const auto level2 = FindObjectNamed<CPanel>(*table.h.m_Hierarchy, "JugLevel2");
    ASSERT_EQ(level2->GetColor().a, 1.0f);
    action->SetTarget(table.m_Jug);
    EXPECT_TRUE(action->FireAction());
    EXPECT_TRUE(table.m_Jug->IsEmpty());
    // No frame has run since the action fired. The panel is transparent already and no busy count
    // is held, so the action doesn't wait for the usual delay and fade.
    EXPECT_EQ(level2->GetColor().a, 0.0f);
    EXPECT_EQ(table.m_Game->GetBusyCount(), 0);

    // A source emptied stays empty until its colour name changes.
    action->SetTarget(table.m_Red);
    EXPECT_TRUE(action->FireAction());
    EXPECT_TRUE(table.m_Red->IsEmpty());
    // Writing a new colour name refills the source at once, so an emptied source can be brought
    // back through its field.
    EditFieldText(*table.m_Red, "Color Name", "Blue");
    EXPECT_EQ(table.m_Red->GetColorName(), "Blue");

    // A target emptied takes any content of its listed pieces.
    action->SetTarget(table.m_Jar);
    // Clearing the jar removes what it asked for, since a target's requirement is its state. Red
    // with an amount of 1 is then accepted where purple 3 was wanted before; the jug still has to
    // be on the input list.
    EXPECT_TRUE(action->FireAction());
    table.m_Jug->SetStateProperty(0, "Red");
    table.m_Jug->SetStateProperty(1, "1");
    EXPECT_TRUE(table.m_Jar->ReceiveObject(table.m_Jug));
}
} // namespace Tovra::Test
