// The basement safe and its cipher slide fields: a field's slides round its strip (steps, timing, the events'
// order either way, its second solution, clicks either side of its line, a command while it slides), its
// solve and its saved state; the safe's turns entering digits, the refused fourth turn, undo (also mid-turn),
// the code checked once, reset and skip, the actions, and damaged values read from a document.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/GameObjects/Actions/CMinigameActions.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Minigames/Core/CForwarder.h"
#include "core/Source/Minigames/MinigamesPart1/BasementSafe.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/SilentSoundManager.h"

namespace Tovra
{
// Writes "trigger <name> <field>" for a field's "OnSolved" and "OnSlideEnd".
class CBasementSafeTestEar : public CHierarchyObject
{
    // The ear has to be an object of the hierarchy with registered functions, because a trigger is
    // connected to it by a function's name and not by a pointer.
    TV_RTTI_CLASS(CBasementSafeTestEar, CHierarchyObject)

public:
    void Solved() { Test::MinigameJournal().push_back("trigger OnSolved " + GetName()); }
    void SlideEnd() { Test::MinigameJournal().push_back("trigger OnSlideEnd " + GetName()); }
};
TV_RTTI_IMPLEMENT(CBasementSafeTestEar, 0)
bool CBasementSafeTestEar::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // These strings are the names the fixture passes to ConnectTriggerTo. Renaming one here
    // without the other would break the connection, which the fixture's EXPECT_TRUE would report.
    type->AddFunction(CreateFunction("Solved", &CBasementSafeTestEar::Solved));
    type->AddFunction(CreateFunction("SlideEnd", &CBasementSafeTestEar::SlideEnd));
    return true;
}
} // namespace Tovra

namespace Tovra::Test
{
namespace
{
// Writes "sound <name>" into the journal for every sound the safe plays by name.
class CBasementSafeSoundJournal final : public CSilentSoundManager
{
public:
    // Hands back a real, empty instance and not null, so code that goes on to use the sound it
    // started has an object to work with.
    std::shared_ptr<CSoundInstance> Play(const std::string& name, bool) override
    {
        MinigameJournal().push_back("sound " + name);
        return std::make_shared<CSoundInstance>();
    }
};

// The journal as the world's sound manager while it lives.
struct SBasementSafeSounds
{
    // The member initializer of m_Previous runs before this body, so the old manager is already
    // kept when the journal takes its place. Moving that assignment into the body after the swap
    // would lose it.
    SBasementSafeSounds() { SoundServices().m_SoundManager = std::make_shared<CBasementSafeSoundJournal>(); }
    ~SBasementSafeSounds() { SoundServices().m_SoundManager = m_Previous; }
    // A copy would restore the old manager as soon as it went out of scope, while the first object
    // was still meant to be listening.
    SBasementSafeSounds(const SBasementSafeSounds&) = delete;
    SBasementSafeSounds& operator=(const SBasementSafeSounds&) = delete;
    std::shared_ptr<ISoundManager> m_Previous = SoundServices().m_SoundManager;
};

// A safe with a wheel and three fields of ten symbols under its cipher parent, each field 40 x 200 at y 100;
// the events of the safe and of each field go to the journal.
struct SBasementSafe
{
    // The lists heard; "OnFinished" would be told as the event that fires it when content finishes the safe.
    explicit SBasementSafe(int32_t fields = 3,
                           const std::vector<std::string>& lists = {"OnGoodCode", "OnBadCode", "OnFinished"})
    {
        h.Hear(m_Game, lists);
        m_Game->SetWheel(m_Wheel);
        m_Game->SetCipherParent(m_Parent);
        // The fields start on symbol 0 with solution 0, so a test that needs another code sets its
        // own positions. Their names, Digit0 and up, are how a loaded world finds them again.
        for (int32_t i = 0; i < fields; ++i)
            m_Fields.push_back(Field("Digit" + std::to_string(i), m_Parent, 0, 0));
    }
    std::shared_ptr<CBasementCipherSlideField> Field(const std::string& name,
                                                     const std::shared_ptr<CHierarchyObject>& parent,
                                                     int32_t initial, int32_t solution, int32_t solution2 = -1)
    {
        auto field = h.Make<CBasementCipherSlideField>(name, parent);
        field->SetWidth(40.0f);
        field->SetHeight(200.0f);
        field->SetPosition(vec2{0.0f, 100.0f});
        std::vector<std::string> textures;
        for (int32_t s = 0; s < 10; ++s)
            textures.push_back("symbol" + std::to_string(s) + ".png");
        field->SetSymbols(textures);
        field->SetPositions(initial, solution, solution2);
        // The ear takes the field's name, so its journal lines end in that name and tell which
        // field fired. Triggers reach the journal through the ear as "trigger ..." lines, the
        // action lists through HearLists as "actions ..." lines.
        auto ear = h.Make<CBasementSafeTestEar>(name);
        EXPECT_TRUE(field->ConnectTriggerTo("OnSolved", ear.get(), "Solved"));
        EXPECT_TRUE(field->ConnectTriggerTo("OnSlideEnd", ear.get(), "SlideEnd"));
        h.HearLists(field, {"OnCorrectSymbolSet", "OnWrongSymbolSet", "OnSlideUp", "OnSlideDown"});
        return field;
    }
    // Collects the fields and starts the game; the journal is cleared afterwards, so launching
    // leaves no lines for a test to count.
    void Launch()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    void Frames(int count, float seconds = 0.05f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    // Frames until nothing turns or slides (at most a minute of them).
    void Settle()
    {
        // The limit of 1200 frames at 0.05 s keeps a turn that does not end from hanging the test
        // run.
        for (int i = 0; i < 1200 && m_Game->IsBusy(); ++i)
            h->Update(0.05f);
        // One more frame after the last movement, for work the safe does once it finds everything
        // at rest.
        h->Update(0.05f);
    }
    std::vector<int32_t> Shown() const
    {
        std::vector<int32_t> symbols;
        for (const auto& field : m_Fields)
            symbols.push_back(field->GetCurrent());
        return symbols;
    }
    std::vector<bool> Visible() const
    {
        std::vector<bool> visible;
        for (const auto& field : m_Fields)
            visible.push_back(field->IsVisible());
        return visible;
    }

    // Declared first so that the journal is in place before the world is made and is taken out
    // after the world is gone, as members are destroyed in reverse order.
    SBasementSafeSounds m_Sounds;
    SMinigameWorld h;
    std::shared_ptr<CBasementSafeMinigame> m_Game = h.Make<CBasementSafeMinigame>("Safe");
    std::shared_ptr<CPanel> m_Wheel = h.Make<CPanel>("Wheel", m_Game);
    std::shared_ptr<CPanel> m_Parent = h.Make<CPanel>("Ciphers", m_Game);
    std::vector<std::shared_ptr<CBasementCipherSlideField>> m_Fields;
};

// A lone field, outside any safe, for its own slides.
struct SLoneField
{
    // The default solution 5 and no second one keep slides that end elsewhere free of solved
    // events. Clearing the journal drops lines from setting the field up.
    SLoneField(int32_t current, int32_t solution = 5, int32_t solution2 = -1)
    {
        m_Field = m_Safe.Field("Lone", m_Safe.h.m_Hierarchy->GetRoot(), current, solution, solution2);
        MinigameJournal().clear();
    }
    // Advances the field alone by that many seconds in steps.
    void Run(float seconds, float step = 0.01f)
    {
        // Only the field is updated, not the world. The sum of float steps can be off by a step,
        // which is why callers run 1.1 s for a slide of 1 s.
        for (float t = 0.0f; t < seconds; t += step)
            m_Field->Update(step);
    }
    // A safe made with no fields serves merely as the world and the factory for the lone one. It
    // has to be declared before the field that is made in it.
    SBasementSafe m_Safe{0};
    std::shared_ptr<CBasementCipherSlideField> m_Field;
};

TEST(BasementCipherField, SlidesWrapRoundTheStripInStepsOfTheSwitchTimeShared)
{
    // A step up renames the windows at its end, a step down at its start: "current" runs so either way.
    struct SCase
    {
        const char* name;
        int32_t from;
        int32_t steps;
        bool up;
        std::vector<int32_t> shown;
    };
    // Going down, 1 is missing from the expected list because the first step renames the windows
    // at its start: right after SlideDown(3) the field already reports 0. Going up, the old symbol
    // stays until the step ends, so the list opens with it.
    const SCase cases[] = {
        {"up 1 from 9 ends on 0", 9, 1, true, {9, 0}},
        {"down 3 from 1 passes 0 and 9", 1, 3, false, {0, 9, 8}},
        {"up 10 goes a full circle", 4, 10, true, {4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4}},
    };
    for (const SCase& c : cases)
    {
        SLoneField lone(c.from);
        auto& field = lone.m_Field;
        const vec2 rest = field->GetPosition();
        if (c.up)
            field->SlideUp(c.steps);
        else
            field->SlideDown(c.steps);
        EXPECT_TRUE(field->IsSliding()) << c.name;
        // The default switch time of 1 s is for the whole slide, not for a step: three steps take
        // a third of a second each, ten steps a tenth.
        EXPECT_FLOAT_EQ(field->GetStepTime(), 1.0f / static_cast<float>(c.steps)) << c.name;
        std::vector<int32_t> shown{field->GetCurrent()};
        float elapsed = 0.0f;
        while (field->IsSliding() && elapsed < 5.0f)
        {
            // Frames of 1 ms are far shorter than the shortest step of 0.1 s, so no symbol can
            // pass between two looks at the current one.
            field->Update(0.001f);
            elapsed += 0.001f;
            if (field->GetCurrent() != shown.back())
                shown.push_back(field->GetCurrent());
        }
        EXPECT_EQ(shown, c.shown) << c.name;
        // n steps of the switch time shared, each ending on the frame past its share.
        EXPECT_GE(elapsed, 0.999f) << c.name;
        EXPECT_LE(elapsed, 1.0f + 0.0011f * static_cast<float>(c.steps)) << c.name;
        EXPECT_EQ(field->GetTarget(), c.shown.back()) << c.name;
        EXPECT_FLOAT_EQ(field->GetPosition().y, rest.y) << c.name << ": back at rest";
        EXPECT_EQ(JournalLines("trigger OnSlideEnd").size(), 1u) << c.name;
    }
}

TEST(BasementCipherField, ACommandWhileSlidingOrOfNoStepsDoesNothing)
{
    SLoneField lone(2);
    lone.m_Field->SlideUp(0);
    lone.m_Field->SlideDown(-3);
    EXPECT_FALSE(lone.m_Field->IsSliding());
    lone.m_Field->SlideUp(2);
    lone.Run(0.2f);
    // The slide from 2 to 4 has steps of 0.5 s, so after 0.2 s it is in its first. Both commands
    // are dropped, not queued: the target stays 4 and no OnSlideDown is written.
    lone.m_Field->SlideDown(1);
    lone.m_Field->SlideUp(5);
    EXPECT_EQ(lone.m_Field->GetTarget(), 4);
    lone.Run(1.0f);
    EXPECT_EQ(lone.m_Field->GetCurrent(), 4);
    EXPECT_EQ(JournalLines("actions OnSlideUp").size(), 1u);
    EXPECT_TRUE(JournalLines("actions OnSlideDown").empty());
}

TEST(BasementCipherField, TheSecondSolutionCountsAndMinusOneNeverNamesTheLastSymbol)
{
    SLoneField second(0, 5, 2);
    EXPECT_TRUE(second.m_Field->IsAccepted(2));
    EXPECT_TRUE(second.m_Field->IsAccepted(5));
    // Two steps up from 0 end on 2, the second solution, which fires OnSolved just as the first
    // one would.
    second.m_Field->SlideUp(2);
    second.Run(1.1f);
    EXPECT_EQ(JournalLines("trigger OnSolved").size(), 1u);

    // Here -1 stands for no second solution. Wrapped round ten symbols like a slide it would
    // become 9, so the slide down from 0 to 9 shows that it is not wrapped.
    SLoneField none(0, 5, -1);
    EXPECT_FALSE(none.m_Field->IsAccepted(9));
    none.m_Field->SlideDown(1);
    none.Run(1.1f);
    EXPECT_EQ(none.m_Field->GetCurrent(), 9);
    EXPECT_TRUE(JournalLines("trigger OnSolved").empty());
}

TEST(BasementCipherField, TheEventsComeInOppositeOrdersEitherWayAndAWrongClickPrecedesTheSlide)
{
    {
        SLoneField up(4, 5);
        up.m_Field->SlideUp(1);
        up.Run(1.1f);
        // The whole journal is compared, so a line too many fails as well as a wrong order. Here
        // the action list runs before the trigger; sliding down, the trigger comes first.
        EXPECT_EQ(MinigameJournal(), (std::vector<std::string>{"actions OnSlideUp", "trigger OnSlideEnd Lone",
                                                               "actions OnCorrectSymbolSet", "trigger OnSolved Lone"}));
    }
    {
        SLoneField down(6, 5);
        down.m_Field->SlideDown(1);
        down.Run(1.1f);
        EXPECT_EQ(MinigameJournal(),
                  (std::vector<std::string>{"actions OnSlideDown", "trigger OnSlideEnd Lone", "trigger OnSolved Lone",
                                            "actions OnCorrectSymbolSet"}));
    }
    {
        // On the solution, a click says the symbol is left before the slide starts.
        SLoneField click(5, 5);
        const float line = click.m_Field->GetClickLineY();
        // The line lies at 0.375 of the height from the field's top: 100 + 75 = 175.
        EXPECT_FLOAT_EQ(line, 100.0f + 0.375f * 200.0f);
        click.m_Field->FireClickEvents(CLICK_LEFT, vec2{10.0f, line});
        EXPECT_EQ(MinigameJournal(), (std::vector<std::string>{"actions OnWrongSymbolSet", "actions OnSlideDown"}));
        EXPECT_EQ(click.m_Field->GetTarget(), 4) << "a click on the line slides down";
        // The first slide has to finish, as a click on a sliding field would be dropped. It now
        // rests on 4, which is no solution, so the next click writes no OnWrongSymbolSet before
        // its slide.
        click.Run(1.1f);
        MinigameJournal().clear();
        click.m_Field->FireClickEvents(CLICK_TOUCH, vec2{10.0f, line + 1.0f});
        click.m_Field->FireClickEvents(CLICK_RIGHT, vec2{10.0f, line + 1.0f});
        EXPECT_EQ(MinigameJournal(), (std::vector<std::string>{"actions OnSlideUp"}))
            << "a touch below slides up; a right click does nothing";
    }
}

TEST(BasementCipherField, SolveRestsOnTheSolutionSoLaterSlidesStillRun)
{
    SLoneField lone(1, 7);
    // Solve jumps without a slide, so the journal has no OnSlideEnd. It moves both the current
    // symbol and the target, and the next slide counts from there: 7 + 1 = 8.
    lone.m_Field->Solve();
    EXPECT_EQ(lone.m_Field->GetCurrent(), 7);
    EXPECT_EQ(lone.m_Field->GetTarget(), 7);
    EXPECT_EQ(MinigameJournal(), (std::vector<std::string>{"actions OnCorrectSymbolSet", "trigger OnSolved Lone"}));
    lone.m_Field->SlideUp(1);
    lone.Run(1.1f);
    EXPECT_EQ(lone.m_Field->GetCurrent(), 8);
}

TEST(BasementCipherField, FastForwardEndsASlideOnItsTargetOnceAndNothingWhenIdle)
{
    SLoneField lone(0, 3);
    // On a field at rest there is nothing to finish, so no event is fired.
    lone.m_Field->FastForward();
    EXPECT_TRUE(MinigameJournal().empty());
    lone.m_Field->SlideUp(3);
    lone.Run(0.4f);
    // After 0.4 s the slide is in the second of its three steps. The rest is done in one go, with
    // a single OnSlideEnd and not one for each step, and the field is put back to its resting
    // height.
    lone.m_Field->FastForward();
    EXPECT_FALSE(lone.m_Field->IsSliding());
    EXPECT_EQ(lone.m_Field->GetCurrent(), 3);
    EXPECT_FLOAT_EQ(lone.m_Field->GetPosition().y, 100.0f);
    EXPECT_EQ(JournalLines("trigger OnSlideEnd").size(), 1u);
    EXPECT_EQ(JournalLines("trigger OnSolved").size(), 1u);
}

TEST(BasementCipherField, TheWindowsShowTheSymbolsAroundTheCurrentOneAndTheFourthHidesAtRest)
{
    SLoneField lone(0);
    const auto& images = lone.m_Field->GetImages();
    ASSERT_EQ(images.size(), 4u);
    // Window k shows symbol current - 1 + k, wrapped: with 0 current, the first window shows 9 and
    // the second the current symbol.
    const char* expected[] = {"symbol9.png", "symbol0.png", "symbol1.png", "symbol2.png"};
    for (size_t k = 0; k < 4; ++k)
    {
        ASSERT_NE(images[k], nullptr) << k;
        EXPECT_EQ(images[k]->AsImage2D()->GetTextureName(), expected[k]) << k;
        // Element 13 of the matrix is the shift in y. Four windows share the height of 200, so
        // they stand 50 apart.
        EXPECT_FLOAT_EQ(images[k]->GetTransform().m[13], 50.0f * static_cast<float>(k)) << k;
    }
    EXPECT_FALSE(images[3]->IsVisible());
    lone.m_Field->SlideUp(1);
    // The one step lasts 1 s, so 0.7 s is past its middle, where the first window has given way to
    // the fourth.
    lone.Run(0.7f);
    EXPECT_TRUE(images[3]->IsVisible()) << "past half a step the next symbol comes into view";
    EXPECT_FALSE(images[0]->IsVisible());
}

TEST(BasementCipherField, ASavedFieldKeepsItsSymbolAndAFieldSavedMidSlideRestsOnItsTarget)
{
    // The safe lives only inside this lambda, so the world loaded afterwards is made from the text
    // alone and shares nothing with the one saved.
    auto world = [] {
        SBasementSafe safe(1);
        auto& field = safe.m_Fields[0];
        field->OnLoad(); // the first load in the game: from now on the saved symbol holds
        field->SlideUp(4);
        // A step here lasts 0.25 s, so at 0.1 s the field still shows 0 with 4 as its target.
        // Loading takes the target and does not carry on with the slide.
        field->Update(0.1f);
        return SavedText(safe.h);
    }();
    auto loaded = LoadedWorld(world);
    auto field = FindObjectNamed<CBasementCipherSlideField>(*loaded->m_Hierarchy, "Digit0");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetCurrent(), 4);
    EXPECT_EQ(field->GetTarget(), 4);
    field->SlideDown(1);
    EXPECT_TRUE(field->IsSliding()) << "a field loaded at rest slides again";
}

TEST(BasementCipherField, DamagedValuesFromADocumentAreKeptInRange)
{
    struct SCase
    {
        const char* field;
        const char* value;
    };
    const SCase cases[] = {{"Symbol count", "0"},   {"Symbol count", "-1"},  {"Symbol count", "99"},
                           {"Switch time", "nan"},  {"Switch time", "-1"},   {"Switch time", "1e30"},
                           {"current", "2147483647"}, {"target", "-7"}, {"Initial position", "-2147483647"}};
    for (const SCase& c : cases)
    {
        SBasementSafe safe(1);
        auto& field = safe.m_Fields[0];
        // Marks the field as one that comes from a save, so that OnLoad works with the edited
        // symbol and target instead of starting the field afresh.
        EditFieldText(*field, "loaded_from_save", "1");
        EditFieldText(*field, c.field, c.value);
        field->OnLoad();
        EXPECT_GE(field->GetSymbolCount(), 1) << c.field << " " << c.value;
        // Up to 12 symbols are allowed, so the count of 99 has to be cut down and counts of 0 and
        // -1 raised to at least 1; the current symbol must then lie within the new count.
        EXPECT_LE(field->GetSymbolCount(), 12) << c.field << " " << c.value;
        EXPECT_GE(field->GetCurrent(), 0) << c.field << " " << c.value;
        EXPECT_LT(field->GetCurrent(), field->GetSymbolCount()) << c.field << " " << c.value;
        field->SlideUp(3);
        // 1300 frames of 0.05 s are 65 s. A switch time of 1e30 ends within that only if the field
        // limits it, and NaN must not leave the slide running.
        for (int i = 0; i < 1300 && field->IsSliding(); ++i)
            field->Update(0.05f);
        EXPECT_FALSE(field->IsSliding()) << c.field << " " << c.value << ": the slide ends";
    }
}

// ---- The safe --------------------------------------------------------------------------------------------------

TEST(BasementSafe, EachTurnEntersADigitAndTheFieldsShowTheRunningSum)
{
    SBasementSafe safe;
    safe.Launch();
    EXPECT_EQ(safe.Visible(), (std::vector<bool>{false, false, false})) << "the fields start hidden";
    // The wheel turns first and the digit is entered once it stops. The sound's name carries the
    // size of the turn, here 3.
    EXPECT_TRUE(safe.m_Game->Rotate(3, true, false));
    EXPECT_EQ(JournalLines("sound"), (std::vector<std::string>{"sound minigame_BasementSafe_RotateWheel_3.snd"}));
    EXPECT_FALSE(safe.m_Game->Rotate(2, false, false)) << "refused while the wheel turns";
    safe.Settle();
    // Three of the wheel's twelve letters are a quarter turn, about 1.571 rad.
    EXPECT_NEAR(safe.m_Wheel->GetRotation(), 3.0f * 6.2831855f / 12.0f, 1e-4f);
    EXPECT_EQ(safe.Shown(), (std::vector<int32_t>{3, 3, 3}));
    EXPECT_EQ(safe.m_Game->GetCurrentDigitIndex(), 1u);
    safe.m_Game->Rotate2Left();
    safe.Settle();
    // A turn moves the current field and those after it, and leaves the digits already entered
    // alone. From {3, 3, 3}, two to the left gives 3 - 2 = 1 in the last two, then four to the
    // right gives 1 + 4 = 5 in the last.
    EXPECT_EQ(safe.Shown(), (std::vector<int32_t>{3, 1, 1}));
    EXPECT_EQ(safe.Visible(), (std::vector<bool>{true, true, false}));
    safe.m_Game->Rotate4Right();
    safe.Settle();
    EXPECT_EQ(safe.Shown(), (std::vector<int32_t>{3, 1, 5}));
    // The undo history: 0 stands for a turn to the right, 1 for one to the left, with the amounts
    // in a list alongside in the same order.
    EXPECT_EQ(safe.m_Game->GetRotations(), (std::vector<int32_t>{0, 1, 0}));
    EXPECT_EQ(safe.m_Game->GetAmounts(), (std::vector<uint32_t>{3, 2, 4}));
    MinigameJournal().clear();
    EXPECT_FALSE(safe.m_Game->Rotate(3, true, false)) << "a fourth turn with three digits entered";
    EXPECT_TRUE(JournalLines("sound").empty()) << "a refused turn plays nothing";
}

TEST(BasementSafe, AWrongCodeIsToldOnceAndUndoLetsItBeCheckedAgain)
{
    SBasementSafe safe;
    safe.Launch();
    safe.m_Game->Rotate3Right();
    safe.Settle();
    safe.m_Game->Rotate3Right();
    safe.Settle();
    safe.m_Game->Rotate3Right();
    safe.Settle();
    // The code 3, 6, 9 against solutions of 0 is wrong. Another second of frames would bring more
    // OnBadCode lines if the check ran again on every frame; the checked flag holds it to one.
    safe.Frames(20);
    EXPECT_EQ(JournalLines("actions OnBadCode").size(), 1u);
    EXPECT_TRUE(safe.m_Game->IsLastDigitChecked());

    // Undo takes the last digit back: its field hides again and turns back.
    safe.m_Game->Undo();
    safe.Settle();
    EXPECT_EQ(safe.m_Game->GetCurrentDigitIndex(), 2u);
    EXPECT_FALSE(safe.m_Game->IsLastDigitChecked());
    // The third field goes back by the undone turn, 9 - 3 = 6, which is the sum it had before. The
    // checked flag is cleared too, or a new third digit would not be tested.
    EXPECT_EQ(safe.Shown(), (std::vector<int32_t>{3, 6, 6}));
    // Hiding is looked at only after another 1.5 s, beyond the time the wheel and fields need to
    // come to rest.
    safe.Frames(30);
    EXPECT_FALSE(safe.m_Fields[2]->IsVisible());
    // The last digit entered the right way: the code is whole again and right.
    safe.m_Fields[0]->SetPositions(safe.m_Fields[0]->GetCurrent(), 3);
    // Passing the field's current symbol as its initial one changes the solution without moving
    // what is shown. The code is now 3, 6, 0, and a turn of 4 from 6 reaches 10, which wraps to 0.
    safe.m_Fields[1]->SetPositions(safe.m_Fields[1]->GetCurrent(), 6);
    safe.m_Fields[2]->SetPositions(safe.m_Fields[2]->GetCurrent(), 0);
    safe.m_Game->Rotate4Right();
    safe.Settle();
    safe.Frames(5);
    EXPECT_EQ(JournalLines("actions OnBadCode").size(), 1u);
    EXPECT_EQ(JournalLines("actions OnGoodCode").size(), 1u);
}

TEST(BasementSafe, UndoRightAfterTheFirstTurnRestoresEverything)
{
    SBasementSafe safe;
    safe.Launch();
    safe.m_Game->Rotate3Right();
    safe.Settle();
    safe.m_Game->Undo();
    // Undo starts a turn back and does not jump: with no frame run since the call, the wheel is
    // still at its quarter turn.
    EXPECT_NEAR(safe.m_Wheel->GetRotation(), 3.0f * 6.2831855f / 12.0f, 1e-4f);
    safe.Settle();
    safe.Frames(30);
    EXPECT_NEAR(safe.m_Wheel->GetRotation(), 0.0f, 1e-4f);
    EXPECT_EQ(safe.Shown(), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(safe.Visible(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(safe.m_Game->GetCurrentDigitIndex(), 0u);
    EXPECT_TRUE(safe.m_Game->GetRotations().empty());
    EXPECT_TRUE(safe.m_Game->GetAmounts().empty());
}

TEST(BasementSafe, UndoMidTurnCompletesTheTurnAndItsSlidesFirst)
{
    SBasementSafe safe;
    safe.Launch();
    safe.m_Game->Rotate3Right();
    // After 0.25 s the wheel is still turning, so the digit has not been entered when the undo
    // arrives.
    safe.Frames(5);
    ASSERT_TRUE(safe.m_Game->IsBusy());
    safe.m_Game->Undo();
    // The turn was entered and its slides ended before the undo turned back.
    EXPECT_EQ(JournalLines("trigger OnSlideEnd").size(), 3u);
    // The turn was added to the history and taken out again within the one call, so the lists are
    // empty before the wheel has turned back. The slides back come later, in Settle.
    EXPECT_TRUE(safe.m_Game->GetRotations().empty());
    safe.Settle();
    EXPECT_EQ(safe.Shown(), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(safe.m_Game->GetCurrentDigitIndex(), 0u);
}

TEST(BasementSafe, ATurnWhileAFieldSlidesIsRefused)
{
    SBasementSafe safe;
    safe.Launch();
    safe.m_Game->Rotate3Right();
    // Stops at the frame where the wheel's rotator is gone, which is when the fields begin to
    // slide. The limit of 100 frames keeps the loop finite.
    for (int i = 0; i < 100 && safe.m_Game->GetWheelRotator(); ++i)
        safe.h->Update(0.05f);
    ASSERT_TRUE(safe.m_Fields[1]->IsSliding());
    EXPECT_FALSE(safe.m_Game->Rotate(2, true, false));
    // The refused turn must leave no trace in the history, or a later undo would take back a turn
    // that was not made.
    EXPECT_EQ(safe.m_Game->GetAmounts().size(), 1u);
}

TEST(BasementSafe, ResetTurnsTheWheelBackTheShortWayAndPlaysTheFourSound)
{
    struct SCase
    {
        const char* name;
        float rotation;
        float turn;
    };
    // Each turn ends on a whole number of circles. From 7 letters it is shorter to go 5 on than 7
    // back; 7.0 rad is a circle and 0.717 over, so it goes back by that much; at half a circle
    // both ways are equal, and the wheel goes back.
    const SCase cases[] = {
        {"7 of 12 letters", 7.0f * 6.2831855f / 12.0f, 6.2831855f - 7.0f * 6.2831855f / 12.0f},
        {"7.0 rad", 7.0f, -(7.0f - 6.2831855f)},
        {"-pi is taken as +pi", -3.1415927f, -3.1415927f},
        {"a huge angle ends", 1.0e30f, -std::fmod(1.0e30f, 6.2831855f)},
    };
    for (const SCase& c : cases)
    {
        SBasementSafe safe;
        safe.Launch();
        safe.m_Game->Rotate3Right();
        safe.Settle();
        // The angle is set by hand after one ordinary turn has settled, so there is a digit to
        // clear while the wheel stands where the case wants it.
        safe.m_Wheel->SetRotation(c.rotation);
        MinigameJournal().clear();
        safe.m_Game->ResetGame();
        // The reset plays the sound for 4 whatever angle it has to turn.
        EXPECT_EQ(JournalLines("sound"), (std::vector<std::string>{"sound minigame_BasementSafe_RotateWheel_4.snd"}))
            << c.name;
        ASSERT_NE(safe.m_Game->GetWheelRotator(), nullptr) << c.name;
        // The tolerance grows with the angle because neighbouring floats lie further apart there.
        // Near 1e30 a turn of a few radians is lost in rounding, so that case is mainly about the
        // reset coming to an end.
        EXPECT_NEAR(safe.m_Game->GetWheelRotator()->GetFinalRotation() - c.rotation, c.turn,
                    std::fabs(c.rotation) * 1e-6f + 1e-3f)
            << c.name;
        safe.Settle();
        EXPECT_EQ(safe.m_Game->GetCurrentDigitIndex(), 0u) << c.name;
        EXPECT_EQ(safe.Shown(), (std::vector<int32_t>{0, 0, 0})) << c.name;
        EXPECT_TRUE(safe.m_Game->GetRotations().empty()) << c.name;
    }
}

TEST(BasementSafe, SkipShowsTheSolutionsThenTellsTheGoodCodeAndCountsAsSkipped)
{
    SBasementSafe safe(3, {"OnGoodCode"});
    safe.m_Fields[0]->SetPositions(0, 7);
    safe.m_Fields[1]->SetPositions(0, 2);
    safe.m_Fields[2]->SetPositions(0, 9);
    // Content finishes the safe on its good code.
    auto finish = safe.h.Make<CFinishMinigameAction>("OnGoodCode_Finish", safe.m_Game);
    // The action finds its game by the GUID written into its Target field as text, the way a
    // document would link the two.
    EditFieldText(*finish, "Target", GuidToString(safe.m_Game->GetGuid()));
    safe.Launch();
    safe.m_Game->Rotate3Right();
    // After 0.15 s the wheel is still turning, so the skip has to deal with a turn under way as
    // well as show the solutions.
    safe.Frames(3);
    safe.m_Game->InvokeSkip();
    EXPECT_TRUE(JournalLines("actions OnGoodCode").empty()) << "not before the fields have slid";
    safe.Settle();
    safe.Frames(5);
    EXPECT_EQ(safe.Shown(), (std::vector<int32_t>{7, 2, 9}));
    EXPECT_EQ(safe.Visible(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(JournalLines("actions OnGoodCode").size(), 1u);
    EXPECT_EQ(JournalLines("trigger Minigame finished").size(), 1u);
    EXPECT_TRUE(safe.m_Game->IsFinished());
    // The finish comes from the content's action a while after InvokeSkip, so the game has to
    // remember the skip until then.
    EXPECT_TRUE(safe.m_Game->WasSkipped());
}

TEST(BasementSafe, TheCodeIsNotCheckedBeforeTheFieldsAreCollected)
{
    // A game saved with every digit entered: before its first launch the field list is empty.
    SBasementSafe safe;
    // The index alone says that three digits are entered, with no launch to collect the fields. A
    // check that every field shows its solution is true of an empty list, so it must not run yet.
    EditFieldText(*safe.m_Game, "Current digit index", "3");
    safe.Frames(10);
    EXPECT_TRUE(JournalLines("actions OnGoodCode").empty());
    EXPECT_TRUE(JournalLines("actions OnBadCode").empty());
    // A safe with no fields at all never opens by itself either.
    SBasementSafe empty(0);
    empty.Launch();
    empty.Frames(10);
    EXPECT_TRUE(JournalLines("actions OnGoodCode").empty());
}

TEST(BasementSafe, TheActionsTurnAndUndoAndAnswerFalseWithoutAMinigame)
{
    SBasementSafe safe;
    safe.Launch();
    auto rotate = safe.h.Make<CBasementSafeMGRotateAction>("Rotate");
    auto undo = safe.h.Make<CBasementSafeMGUndoAction>("Undo");
    // Without a game both actions report false and change nothing.
    EXPECT_FALSE(rotate->FireAction());
    EXPECT_FALSE(undo->FireAction());
    EXPECT_TRUE(safe.m_Game->GetAmounts().empty());
    rotate->Set(safe.m_Game, 5, false);
    undo->Set(safe.m_Game);
    EXPECT_TRUE(rotate->FireAction());
    // The wheel is already turning from the first call, so this one is refused. The fields end on
    // 5 and not on 10, wrapped to 0, so only one turn was made.
    EXPECT_TRUE(rotate->FireAction()) << "a refused turn still reports done";
    safe.Settle();
    EXPECT_EQ(safe.Shown(), (std::vector<int32_t>{5, 5, 5}));
    EXPECT_TRUE(undo->FireAction());
    safe.Settle();
    EXPECT_EQ(safe.Shown(), (std::vector<int32_t>{0, 0, 0}));
}

TEST(BasementSafe, AWheelWithoutLettersRefusesAndOneWithoutSpeedTurnsAtOnce)
{
    {
        SBasementSafe safe;
        // A turn's angle is a share of the letter count, so with 0 letters it cannot be worked
        // out. The turn is refused before the wheel's rotation can become infinite or NaN.
        safe.m_Game->SetLetterCount(0);
        safe.Launch();
        EXPECT_FALSE(safe.m_Game->Rotate(3, true, false));
        EXPECT_TRUE(std::isfinite(safe.m_Wheel->GetRotation()));
    }
    // None of these speeds gives a usable time for the turn. The wheel must still stop within two
    // frames, because the digit is entered and the fields slide only after it has.
    for (float speed : {0.0f, std::nanf(""), std::numeric_limits<float>::infinity()})
    {
        SBasementSafe safe;
        safe.m_Game->SetWheelSpeed(speed);
        safe.Launch();
        EXPECT_TRUE(safe.m_Game->Rotate(3, true, false)) << speed;
        safe.Frames(2);
        EXPECT_EQ(safe.m_Game->GetWheelRotator(), nullptr) << speed << ": the wheel has stopped";
        safe.Settle();
        EXPECT_EQ(safe.Shown(), (std::vector<int32_t>{3, 3, 3})) << speed << ": the fields still move";
    }
}

TEST(BasementSafe, ASavedGameKeepsTheDigitsAndTheUndoHistory)
{
    std::string text;
    {
        SBasementSafe safe;
        // As with the lone field, a first load marks the fields, so that their symbols and not
        // their initial positions hold when the saved text is loaded.
        for (auto& field : safe.m_Fields)
            field->OnLoad();
        safe.Launch();
        safe.m_Game->Rotate3Right();
        safe.Settle();
        safe.m_Game->Rotate2Left();
        safe.Settle();
        text = SavedText(safe.h);
    }
    auto world = LoadedWorld(text);
    auto game = FindObjectNamed<CBasementSafeMinigame>(*world->m_Hierarchy, "Safe");
    ASSERT_NE(game, nullptr);
    // Entering the location is enough: the saved game was running, so it goes on with no second
    // launch and has its fields collected again.
    game->EnterLocation();
    EXPECT_TRUE(game->IsRunning());
    EXPECT_EQ(game->GetCurrentDigitIndex(), 2u);
    EXPECT_EQ(game->GetRotations(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(game->GetAmounts(), (std::vector<uint32_t>{3, 2}));
    ASSERT_EQ(game->GetFields().size(), 3u);
    EXPECT_EQ(game->GetFields()[1]->GetCurrent(), 1);
    EXPECT_TRUE(game->GetFields()[0]->IsVisible()) << "entered digits stay shown";
    EXPECT_FALSE(game->GetFields()[2]->IsVisible());
    // Works from the loaded history alone: the last entry is 2 to the left, so the third field
    // goes from 1 back up to 3, and one digit remains entered.
    game->Undo();
    for (int i = 0; i < 400 && game->IsBusy(); ++i)
        world->m_Hierarchy->Update(0.05f);
    EXPECT_EQ(game->GetFields()[2]->GetCurrent(), 3);
    EXPECT_EQ(game->GetCurrentDigitIndex(), 1u);
}
} // namespace
} // namespace Tovra::Test
