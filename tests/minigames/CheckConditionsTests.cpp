// The check-conditions minigame: its list in all and any mode, non-conditions, the running guard, a skip that
// waits for the conditions, the silent reset. The switchable field: wrapping switches, the switch guard,
// animated and instant placements (no duration among them), the held press, slow drags and flicks, a tall
// symbol coasting to its clamp, the missing valid positions, fast-forward's events, edits and a saved game.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Conditions/Condition.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/CheckConditions/CCheckConditionsMinigame.h"
#include "core/Source/Minigames/CheckConditions/SwitchableField.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
// A condition whose answer the test sets; counts how often it is asked.
class CSettableCondition : public CCondition
{
    TV_RTTI_CLASS(CSettableCondition, CCondition)

public:
    bool CheckCondition() override
    {
        ++m_Asked;
        return m_Result;
    }
    bool m_Result = false;
    int m_Asked = 0;
};
TV_RTTI_IMPLEMENT(CSettableCondition, 0)
bool CSettableCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
struct SCheckConditions
{
    SCheckConditions() { h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished"}); }
    std::shared_ptr<CSettableCondition> Condition(const std::string& name, bool result)
    {
        auto condition = h.Make<CSettableCondition>(name, m_List);
        condition->m_Result = result;
        return condition;
    }
    void Start()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }

    SMinigameWorld h;
    std::shared_ptr<CCheckConditionsMinigame> m_Game = h.Make<CCheckConditionsMinigame>("Check");
    std::shared_ptr<CHierarchyObject> m_List = h.Make<CHierarchyObject>("Conditions", m_Game);
};

// Three 50 × 50 symbols under the scene, a store at (900, 900) and a 100 × 100 field at (100, 100).
struct SSwitchField
{
    explicit SSwitchField(int symbols = 3, float symbolHeight = 50.0f)
    {
        m_Field->SetPosition(vec2{100.0f, 100.0f});
        m_Field->SetWidth(100.0f);
        m_Field->SetHeight(100.0f);
        m_Store->SetPosition(vec2{900.0f, 900.0f});
        for (int i = 0; i < symbols; ++i)
        {
            auto symbol = h.Make<CWidget>("Symbol" + std::to_string(i));
            symbol->SetWidth(50.0f);
            symbol->SetHeight(symbolHeight);
            symbol->SetPositionAbsolute(m_Store->GetPositionAbsolute());
            m_Field->AddObject(symbol);
            m_Symbols.push_back(symbol);
        }
        m_Field->SetStore(m_Store);
        h.HearLists(m_Field, {"OnSwitchSymbol", "OnSymbolSwitched", "OnSolved"});
    }
    void Frames(int count, float seconds = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    vec2 At(int symbol) { return m_Symbols[static_cast<size_t>(symbol)]->GetPositionAbsolute(); }
    // A drag on the field's centre moving by dy, released with the velocity (0, vy).
    void Drag(float dy, float vy)
    {
        SDragGestureEventInfo drag;
        drag.type = GESTURE_DRAG;
        drag.position = vec2{150.0f, 150.0f};
        m_Field->DragStart(drag);
        drag.position = vec2{150.0f, 150.0f + dy};
        drag.velocity = vec2{0.0f, vy};
        m_Field->DragUpdate(drag);
        m_Field->DragEnd(drag);
    }

    SMinigameWorld h;
    std::shared_ptr<CSwitchableField> m_Field = h.Make<CSwitchableField>("Field");
    std::shared_ptr<CWidget> m_Store = h.Make<CWidget>("Store");
    std::vector<std::shared_ptr<CWidget>> m_Symbols;
};

void ExpectAt(const vec2& actual, const vec2& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}
} // namespace

// ---- The minigame ----------------------------------------------------------------------------------------

TEST(CheckConditions, TheListDecidesInTheFirstRunningFrameByItsMode)
{
    struct SCase
    {
        const char* what;
        bool all;
        std::vector<bool> conditions;
        bool plainChild;
        bool finishes;
    };
    const SCase cases[] = {
        {"empty list, all", true, {}, false, true},
        {"empty list, any", false, {}, false, true},
        {"only a non-condition, all", true, {}, true, true},
        {"only a non-condition, any", false, {}, true, false},
        {"one of two, all", true, {true, false}, false, false},
        {"one of two, any", false, {false, true}, true, true},
        {"both, all, beside a non-condition", true, {true, true}, true, true},
        {"none, any", false, {false, false}, false, false},
    };
    for (const SCase& c : cases)
    {
        SCheckConditions game;
        game.m_Game->SetAllRequired(c.all);
        if (c.plainChild)
            game.h.Make<CHierarchyObject>("Plain", game.m_List);
        for (size_t i = 0; i < c.conditions.size(); ++i)
            game.Condition("Condition" + std::to_string(i), c.conditions[i]);
        game.h->Update(0.1f);
        EXPECT_FALSE(game.m_Game->IsFinished()) << c.what << ": nothing before the launch";
        game.Start();
        game.h->Update(0.1f);
        EXPECT_EQ(game.m_Game->IsFinished(), c.finishes) << c.what;
        EXPECT_EQ(JournalLines("actions OnFinished").size(), c.finishes ? 1u : 0u) << c.what;
    }
}

TEST(CheckConditions, ItFinishesInTheFrameItsConditionTurnsTrueAndOnlyOnce)
{
    SCheckConditions game;
    auto condition = game.Condition("Door open", false);
    game.Start();
    game.h->Update(0.1f);
    game.h->Update(0.1f);
    EXPECT_FALSE(game.m_Game->IsFinished());
    condition->m_Result = true;
    game.h->Update(0.1f);
    EXPECT_TRUE(game.m_Game->IsFinished());
    EXPECT_FALSE(game.m_Game->WasSkipped());
    const int asked = condition->m_Asked;
    game.h->Update(0.1f);
    EXPECT_EQ(condition->m_Asked, asked) << "a finished game asks no more";
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(CheckConditions, ASkipTellsContentButLeavesTheGameRunningUntilItsConditionsHold)
{
    SCheckConditions game;
    auto condition = game.Condition("Door open", false);
    game.Start();
    game.m_Game->InvokeSkip();
    EXPECT_EQ(JournalLines("actions OnSkipped").size(), 1u);
    EXPECT_TRUE(game.m_Game->IsRunning());
    EXPECT_FALSE(game.m_Game->IsFinished());
    game.h->Update(0.1f);
    EXPECT_FALSE(game.m_Game->IsFinished());
    condition->m_Result = true;
    game.h->Update(0.1f);
    EXPECT_TRUE(game.m_Game->IsFinished());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(CheckConditions, AResetDoesNothingAndSaysNothing)
{
    SCheckConditions game;
    game.Condition("Door open", false);
    game.Start();
    CCapturedLog log;
    game.m_Game->ResetGame();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(game.m_Game->IsRunning());
}

TEST(CheckConditions, TheModeIsSavedAsTheActionsFlagBit)
{
    SCheckConditions game;
    game.m_Game->SetAllRequired(true);
    EXPECT_EQ(game.m_Game->GetBoolFields() & 0x20000000u, 0x20000000u);
    auto world = LoadedWorld(SavedText(game.h));
    auto loaded = FindObjectNamed<CCheckConditionsMinigame>(*world->m_Hierarchy, "Check");
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->IsAllRequired());
}

// ---- The switchable field --------------------------------------------------------------------------------

TEST(SwitchableField, SwitchesWrapRoundBothWays)
{
    struct SCase
    {
        int32_t from;
        bool next;
        int32_t to;
    };
    const SCase cases[] = {{2, true, 0}, {0, false, 2}, {1, true, 2}, {1, false, 0}};
    for (const SCase& c : cases)
    {
        SSwitchField field;
        field.m_Field->SetSwitchDuration(0.0f);
        field.m_Field->SwitchTo(c.from, true);
        field.m_Field->FastForward();
        field.m_Field->SwitchTo(c.from, true);
        field.m_Field->PlaceObjects(true);
        ASSERT_EQ(field.m_Field->GetCurrentPosition(), c.from);
        if (c.next)
            field.m_Field->SwitchToNext();
        else
            field.m_Field->SwitchToPrev();
        EXPECT_EQ(field.m_Field->GetCurrentPosition(), c.to) << c.from << (c.next ? " next" : " previous");
    }
    SSwitchField field;
    field.m_Field->SetSwitchDuration(0.0f);
    field.m_Field->SwitchTo(-4);
    EXPECT_EQ(field.m_Field->GetCurrentPosition(), 2) << "a negative remainder has n added";
    field.m_Field->SwitchTo(std::numeric_limits<int32_t>::min());
    EXPECT_GE(field.m_Field->GetCurrentPosition(), 0);
}

TEST(SwitchableField, AnAnimatedSwitchFliesBothSymbolsAndHoldsOffOtherSwitchesUntilItEnds)
{
    SSwitchField field;
    field.m_Field->SetValidObjects({1});
    field.m_Field->SwitchToNext();
    EXPECT_EQ(field.m_Field->GetCurrentPosition(), 1);
    EXPECT_TRUE(field.m_Field->IsSwitching());
    EXPECT_FALSE(field.m_Field->IsSolved()) << "not while switching";
    EXPECT_EQ(MinigameJournal(), std::vector<std::string>({"actions OnSwitchSymbol"}));

    field.m_Field->FireClickEvents(CLICK_LEFT, vec2{150.0f, 150.0f});
    field.m_Field->SwitchToPrev();
    EXPECT_EQ(field.m_Field->GetCurrentPosition(), 1) << "a click during a switch does nothing";

    field.Frames(9);
    EXPECT_TRUE(field.m_Field->IsSwitching());
    field.Frames(2);
    EXPECT_FALSE(field.m_Field->IsSwitching());
    ExpectAt(field.At(1), vec2{100.0f, 100.0f}, "the new symbol on the field");
    ExpectAt(field.At(0), vec2{900.0f, 900.0f}, "the old one at the store");
    EXPECT_EQ(MinigameJournal(), std::vector<std::string>({"actions OnSwitchSymbol",
                                                           "actions OnSymbolSwitched", "actions OnSolved"}));
    EXPECT_TRUE(field.m_Field->IsSolved());

    field.m_Field->FireClickEvents(CLICK_LEFT, vec2{150.0f, 150.0f});
    EXPECT_EQ(field.m_Field->GetCurrentPosition(), 2) << "a click after the switch switches";
}

TEST(SwitchableField, ASwitchWithNoDurationPlacesAtOnceAndFreesTheField)
{
    for (const float duration :
         {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        SSwitchField field;
        field.m_Field->SetSwitchDuration(duration);
        field.m_Field->SwitchToNext();
        EXPECT_FALSE(field.m_Field->IsSwitching()) << duration;
        ExpectAt(field.At(1), vec2{100.0f, 100.0f}, "placed at once");
        EXPECT_EQ(MinigameJournal(),
                  std::vector<std::string>({"actions OnSwitchSymbol", "actions OnSymbolSwitched"}))
            << duration;
        field.m_Field->SwitchToNext();
        EXPECT_EQ(field.m_Field->GetCurrentPosition(), 2) << duration << ": the field is not dead";
        EXPECT_FALSE(field.m_Symbols[2]->IsFlying());
    }
}

TEST(SwitchableField, AHeldPressKeepsItUnsolvedAndNoSymbolsWithTheDefaultValidPositionIsSolved)
{
    SSwitchField field;
    EXPECT_TRUE(field.m_Field->IsSolved()) << "position 0 is the default valid one";
    SGestureEventInfo press;
    press.type = GESTURE_PRESS;
    press.device = GESTURE_DEVICE_TOUCH;
    field.m_Field->SimpleTouchStart(press);
    EXPECT_FALSE(field.m_Field->IsSolved());
    field.m_Field->SimpleTouchCancel(press);
    EXPECT_TRUE(field.m_Field->IsSolved());

    SSwitchField empty(0);
    empty.m_Field->SwitchToNext();
    EXPECT_FALSE(empty.m_Field->IsSwitching()) << "no symbols, no switch";
    EXPECT_TRUE(empty.m_Field->IsSolved());
    EXPECT_TRUE(MinigameJournal().empty());
}

TEST(SwitchableField, NoValidPositionsLogsAndChangesNothing)
{
    SSwitchField field;
    field.m_Field->SetValidObjects({});
    CCapturedLog log;
    field.m_Field->Solve();
    field.m_Field->FastForward();
    EXPECT_EQ(log.CountLine("No Valid Positions in " + field.m_Field->GetPath() + "!"), 2)
        << testing::PrintToString(log.Lines());
    EXPECT_FALSE(field.m_Field->IsSwitching());
    EXPECT_FALSE(field.m_Field->IsStarted());
    EXPECT_FALSE(field.m_Field->IsSolved()) << "an empty list is never solved";
    EXPECT_TRUE(MinigameJournal().empty());
}

TEST(SwitchableField, FastForwardShowsTheFirstValidPositionAndFiresItsEventsInOrder)
{
    struct SCase
    {
        int32_t valid;
        std::vector<std::string> events;
    };
    const SCase cases[] = {
        {2, {"actions OnSwitchSymbol", "actions OnSymbolSwitched", "actions OnSolved"}},
        {0, {"actions OnSymbolSwitched", "actions OnSolved"}},
    };
    for (const SCase& c : cases)
    {
        SSwitchField field;
        field.m_Field->SetValidObjects({c.valid, 1});
        field.m_Field->FastForward();
        EXPECT_EQ(field.m_Field->GetCurrentPosition(), c.valid);
        EXPECT_TRUE(field.m_Field->IsStarted());
        EXPECT_TRUE(field.m_Field->IsSolved());
        EXPECT_FALSE(field.m_Field->IsSwitching());
        ExpectAt(field.At(c.valid), vec2{100.0f, 100.0f}, "placed at once");
        EXPECT_EQ(MinigameJournal(), c.events) << c.valid;
    }
}

TEST(SwitchableField, SolveSwitchesAnimatedToTheFirstValidPosition)
{
    SSwitchField field;
    field.m_Field->SetValidObjects({2, 0});
    field.m_Field->Solve();
    EXPECT_EQ(field.m_Field->GetCurrentPosition(), 2);
    EXPECT_TRUE(field.m_Field->IsSwitching());
    field.Frames(11);
    EXPECT_TRUE(field.m_Field->IsSolved());
    EXPECT_EQ(JournalLines("actions OnSolved").size(), 1u);
}

TEST(SwitchableField, AFlickOfFifteenSwitchesInTheNextFrameEitherWayAndASlowDragFliesBack)
{
    struct SCase
    {
        float velocity;
        int32_t after;
    };
    const SCase cases[] = {{-15.0f, 1}, {15.0f, 1}, {-400.0f, 1}, {14.9f, 0}};
    for (const SCase& c : cases)
    {
        SSwitchField field;
        field.m_Field->SetSwitchDuration(0.0f);
        field.m_Field->FastForward();
        MinigameJournal().clear();
        field.m_Field->SetSwitchDuration(0.5f);
        field.Drag(30.0f, c.velocity);
        EXPECT_EQ(field.m_Field->GetCurrentPosition(), 0) << c.velocity << ": nothing before the frame";
        EXPECT_FALSE(field.m_Field->IsDragging());
        ExpectAt(field.At(0), vec2{100.0f, 100.0f}, "a short symbol does not scroll");
        field.Frames(1, 0.02f);
        EXPECT_EQ(field.m_Field->GetCurrentPosition(), c.after) << c.velocity;
        field.Frames(30);
        EXPECT_EQ(JournalLines("actions OnSymbolSwitched").size(), 1u) << c.velocity;
        EXPECT_EQ(JournalLines("actions OnSwitchSymbol").size(), c.after == 1 ? 1u : 0u)
            << c.velocity << ": a slow release only flies the symbol back";
    }
}

TEST(SwitchableField, ATallSymbolFlickedUpCoastsToItsClampThenSwitches)
{
    // 250 high in a 100 high field: the offset clamps at three times the 150 excess.
    SSwitchField field(2, 250.0f);
    field.m_Field->SetSwitchDuration(0.0f);
    field.m_Field->FastForward();
    field.m_Field->SetSwitchDuration(0.5f);
    MinigameJournal().clear();
    EXPECT_FLOAT_EQ(field.m_Field->GetScrollOffset(), 0.0f);
    EXPECT_FALSE(field.m_Field->ScrollCurrentObject(-1.0f)) << "below the smallest offset";
    EXPECT_FALSE(field.m_Field->ScrollCurrentObject(451.0f)) << "above three times the excess";
    EXPECT_FLOAT_EQ(field.m_Field->GetScrollOffset(), 450.0f);
    EXPECT_TRUE(field.m_Field->ScrollCurrentObject(0.0f));

    field.Drag(0.0f, -750.0f);
    EXPECT_TRUE(field.m_Field->IsCoasting());
    float last = 0.0f;
    int frames = 0;
    while (field.m_Field->IsCoasting() && frames++ < 100)
    {
        field.Frames(1, 0.05f);
        if (field.m_Field->IsCoasting())
        {
            EXPECT_GE(field.m_Field->GetScrollOffset(), last) << "an upward flick scrolls the symbol up";
            last = field.m_Field->GetScrollOffset();
        }
    }
    EXPECT_LT(frames, 100);
    EXPECT_GT(last, 100.0f);
    EXPECT_EQ(field.m_Field->GetCurrentPosition(), 1);
    EXPECT_EQ(JournalLines("actions OnSwitchSymbol").size(), 1u);
}

TEST(SwitchableField, AnEditedInitialObjectWrapsAndSwitches)
{
    SSwitchField field;
    field.m_Field->SetSwitchDuration(0.0f);
    EditFieldText(*field.m_Field, "Initial Object", "4");
    EXPECT_EQ(field.m_Field->GetInitialObject(), 1);
    EXPECT_EQ(field.m_Field->GetCurrentPosition(), 1);
    ExpectAt(field.At(1), vec2{100.0f, 100.0f}, "shown");
}

TEST(SwitchableField, ASavedFieldKeepsItsPositionAndIsNotPlacedAgain)
{
    SSwitchField field;
    field.m_Field->SetSwitchDuration(0.0f);
    field.m_Field->SwitchTo(2);
    auto world = LoadedWorld(SavedText(field.h));
    auto loaded = FindObjectNamed<CSwitchableField>(*world->m_Hierarchy, "Field");
    auto symbol = FindObjectNamed<CWidget>(*world->m_Hierarchy, "Symbol2");
    ASSERT_TRUE(loaded && symbol);
    EXPECT_EQ(loaded->GetCurrentPosition(), 2);
    EXPECT_TRUE(loaded->IsStarted());
    ExpectAt(symbol->GetPositionAbsolute(), vec2{100.0f, 100.0f}, "left where it was saved");
    loaded->SwitchToNext();
    EXPECT_EQ(loaded->GetCurrentPosition(), 0);
}
} // namespace Tovra::Test
