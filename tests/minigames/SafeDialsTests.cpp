// The two safe dials. The symbol dial: increments of a half turn dropped, the snap at π a second that goes
// upwards from halfway, turns counted into positions and symbols (less than half a notch none, ten notches
// the same position, counter-clockwise "L"), ticks every 36° and at least 0.1 s apart, the fonts' glyphs,
// the combination's events, locked clicks, the reset's short way, its sound and its refusal once solved, a
// saved dial and damaged saved fields. The notched dial: a held turn one way only, one tick for a frame
// across several notches, releases entering 10 minus the notch, directions that alternate, and its reset.
// Both dials' ticks and the symbol dial's reset sound are sound files, played by name through the sound
// manager (the journal's "play" lines); the project's mechanics sounds never hold a file's name.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/NewSafe/NewSafeLock.h"
#include "core/Source/Widgets/CLabel.h"
#include "platform/Source/Host/LowLevelInput.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/HierarchyHolder.h"

namespace Tovra::Test
{
namespace
{
// The angle of one notch in radians, a tenth of a turn (about 0.628). A positive rotation is
// clockwise, while positions count up counter-clockwise: three notches of -36° stand at position
// 3, two of +36° at position 8.
constexpr float kSafeStep = CNewSafeLockMinigame::kStepAngle;
constexpr float kSafePi = 3.14159265f;
const std::vector<std::string> kDialEvents = {"OnCorrectSymbolSet", "OnIncorrectSymbolSet", "OnSequenceCompleted",
                                              "OnWrongSequenceCompleted", "OnSequenceCorrupted", "OnClickWhenAllSet"};

// A dial at (200, 200) with five labels and the combination L3 R8 L1 R5 L0.
struct SNewSafe
{
    // The letter of a solution is the way of the turn, L counter-clockwise and R clockwise, and
    // the digit is the position it ends on. Labels, solution and sounds are given before OnLoad,
    // as fields read from a file would be.
    SNewSafe()
    {
        m_Dial->SetPosition(vec2{200.0f, 200.0f});
        const char* const solution[] = {"L3", "R8", "L1", "R5", "L0"};
        for (int32_t i = 0; i < CNewSafeLockMinigame::kSymbols; ++i)
        {
            m_Labels.push_back(h.Make<CLabel>("Label" + std::to_string(i + 1)));
            m_Dial->SetLabel(i, m_Labels.back());
            m_Dial->SetSolution(i, solution[i]);
        }
        m_Dial->SetStepSound("tick.wav");
        m_Dial->SetResetSound("reset.wav");
        m_Dial->OnLoad();
        h.HearLists(m_Dial, kDialEvents);
    }
    void Frames(int count, float seconds = 0.05f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    // A turn by the rotation gesture in increments, released and snapped.
    void Turn(const std::vector<float>& increments)
    {
        // The gesture carries its turn in offset.y, in radians since the last update, not as a
        // total.
        SDragGestureEventInfo gesture;
        gesture.type = GESTURE_ROTATION;
        m_Dial->RotateStart(gesture);
        for (float increment : increments)
        {
            gesture.offset = vec2{0.0f, increment};
            m_Dial->RotateUpdate(gesture);
        }
        m_Dial->RotateEnd(gesture);
        // Two seconds, far more than a snap needs: the way to the nearer notch is at most half a
        // notch, 18°, which takes 0.1 s at π a second.
        Frames(40);
    }
    void TurnNotches(float notches)
    {
        std::vector<float> increments;
        // Keeps an increment under half a notch, far from the half turn at which it would be
        // dropped. Three notches become 7 parts of about 0.43 notch; zero notches still give one
        // part, so the division below has no zero.
        const int parts = static_cast<int>(std::ceil(std::fabs(notches))) * 2 + 1;
        for (int i = 0; i < parts; ++i)
            increments.push_back(notches * kSafeStep / static_cast<float>(parts));
        Turn(increments);
    }
    std::string Shown(int32_t label) const { return m_Labels[label]->GetText(); }

    // The ticks are sound files played by name, not the project's mechanics sounds.
    SJournalSoundScope m_Sounds;
    // Declared after the sound scope, so the world is built while the scope is in force and is
    // gone before it ends.
    SMinigameWorld h;
    std::shared_ptr<CNewSafeLockMinigame> m_Dial = h.Make<CNewSafeLockMinigame>("Dial");
    std::vector<std::shared_ptr<CLabel>> m_Labels;
};
} // namespace

TEST(SafeDial, IncrementsOfAHalfTurnOrMoreAreDroppedAndTheFirstMovementFixesTheDirection)
{
    SNewSafe safe;
    SDragGestureEventInfo gesture;
    safe.m_Dial->RotateStart(gesture);
    // Exactly half a turn is dropped too, since its direction cannot be told. The NaN matters on
    // its own: comparisons with it are false, so a check that drops an increment when it is too
    // large would let it through and spoil the rotation for good.
    for (float jump : {kSafePi, -kSafePi, 4.0f, std::nanf("")})
    {
        safe.m_Dial->ApplyRotation(jump);
        EXPECT_FLOAT_EQ(safe.m_Dial->GetRotation(), 0.0f) << jump;
    }
    // A dropped increment must not fix the direction either; 0 means none yet.
    EXPECT_EQ(safe.m_Dial->GetTurnDirection(), 0);
    // The rotation follows both movements, -0.2 + 0.5 = 0.3, but the direction stays that of the
    // first one. The direction is what makes the entered symbol an L or an R.
    safe.m_Dial->ApplyRotation(-0.2f);
    safe.m_Dial->ApplyRotation(0.5f);
    EXPECT_EQ(safe.m_Dial->GetTurnDirection(), CNewSafeLockMinigame::kCounterClockwise) << "a wobble keeps the first";
    EXPECT_NEAR(safe.m_Dial->GetRotation(), 0.3f, 1e-6f);
}

TEST(SafeDial, AReleaseSnapsAtPiASecondToTheNearerNotchAndHalfwayUpwards)
{
    struct SCase
    {
        float notches;
        float snapped;
    };
    // The expected notch is floor(n + 0.5): 0.5 gives 1 and -0.5 gives 0. Rounding halves away
    // from zero, as std::round does, would send -0.5 to -1.
    const SCase cases[] = {{0.3f, 0.0f}, {0.5f, 1.0f}, {0.7f, 1.0f}, {-0.5f, 0.0f}, {-0.6f, -1.0f}};
    for (const SCase& c : cases)
    {
        SNewSafe safe;
        SDragGestureEventInfo gesture;
        safe.m_Dial->RotateStart(gesture);
        safe.m_Dial->ApplyRotation(c.notches * kSafeStep);
        safe.m_Dial->RotateEnd(gesture);
        EXPECT_TRUE(safe.m_Dial->IsSnapping());
        float remaining = 0.0f;
        EXPECT_TRUE(safe.m_Dial->IsAnimating(remaining));
        // For 0.3 notches the way is 10.8°, or 0.06 s at 180° a second. The first update takes
        // 0.054 s and the second 0.012 s, together 1.1 times the need, so the snap must also stop
        // on the notch and not run past it.
        const float distance = std::fabs(c.snapped - c.notches) * kSafeStep;
        safe.h->Update(distance / kSafePi * 0.9f);
        EXPECT_TRUE(safe.m_Dial->IsSnapping()) << c.notches << ": a tenth of the way is still to go";
        safe.h->Update(distance / kSafePi * 0.2f);
        EXPECT_FALSE(safe.m_Dial->IsSnapping()) << c.notches;
        EXPECT_NEAR(safe.m_Dial->GetRotation(), c.snapped * kSafeStep, 1e-5f) << c.notches;
    }
}

TEST(SafeDial, TurnsBecomePositionsAndSymbols)
{
    struct SCase
    {
        const char* name;
        float notches;
        // The position is the snapped rotation negated and taken modulo ten: 2 clockwise gives 8,
        // and -10 gives 0. The full turn still enters "L0" and keeps its rotation of -10 notches,
        // whereas a turn that snaps back to where it began enters nothing.
        int32_t step;
        const char* symbol;
        float rotation;
    };
    const SCase cases[] = {
        {"under half a notch", 0.45f, 0, "", 0.0f},
        {"three counter-clockwise", -3.0f, 3, "L3", -3.0f},
        {"two clockwise", 2.0f, 8, "R8", 2.0f},
        {"ten counter-clockwise", -10.0f, 0, "L0", -10.0f},
        {"one and a half counter-clockwise, snapped up to one", -1.5f, 1, "L1", -1.0f},
    };
    for (const SCase& c : cases)
    {
        // A new dial for each case, because an earlier entry would shift both the starting
        // position and the label that is filled next.
        SNewSafe safe;
        safe.TurnNotches(c.notches);
        EXPECT_EQ(safe.m_Dial->GetCurrentStep(), c.step) << c.name;
        EXPECT_EQ(safe.Shown(0), c.symbol) << c.name;
        EXPECT_EQ(safe.m_Dial->GetEnteredLength(), c.symbol[0] != '\0' ? 1 : 0) << c.name;
        EXPECT_NEAR(safe.m_Dial->GetRotation(), c.rotation * kSafeStep, 1e-4f) << c.name;
    }
}

TEST(SafeDial, ADragRoundTheCentreTurnsTheDialTheWayThePointerGoes)
{
    SNewSafe safe;
    SDragGestureEventInfo drag;
    // Straight above the centre (200, 200), since y grows downwards. A drag is measured by the
    // angle round the centre, so this point is only the reference for the updates.
    drag.position = vec2{200.0f, 100.0f};
    safe.m_Dial->DragStart(drag);
    EXPECT_EQ(drag.layer, safe.m_Dial->GetLayer()) << "the drag stays in the dial's own render group";
    // A quarter clockwise on screen (from above the centre to its right) raises the angle by π/2.
    for (float a = 0.1f; a <= 1.5708f; a += 0.1f)
    {
        drag.position = vec2{200.0f + 100.0f * std::sin(a), 200.0f - 100.0f * std::cos(a)};
        safe.m_Dial->DragUpdate(drag);
    }
    // The loop stops at 1.5, as the next step of 1.6 is past its limit. 1.5 / 0.628 is 2.39
    // notches, which snap to 2, and two clockwise is position 10 - 2 = 8.
    EXPECT_NEAR(safe.m_Dial->GetRotation(), 1.5f, 0.01f);
    safe.m_Dial->DragEnd(drag);
    safe.Frames(20);
    EXPECT_EQ(safe.m_Dial->GetCurrentStep(), 8) << "2.39 notches clockwise snap back to two";
    EXPECT_EQ(safe.Shown(0), "R8");
}

TEST(SafeDial, TicksEveryThirtySixDegreesAndAtLeastATenthApart)
{
    SNewSafe safe;
    SDragGestureEventInfo gesture;
    safe.m_Dial->RotateStart(gesture);
    // Half a notch a frame of 0.05 s: a notch every tenth of a second.
    for (int i = 0; i < 8; ++i)
    {
        safe.m_Dial->ApplyRotation(-kSafeStep * 0.5f);
        safe.h->Update(0.05f);
    }
    // Eight frames of half a notch are four notches in 0.4 s, so the ticks come just as fast as
    // the cooldown of 0.1 s allows and none is lost.
    EXPECT_EQ(JournalLines("play tick.wav").size(), 4u);
    // Lets the cooldown run out, so that the next tick is not held back by the last one of the
    // steady turn.
    safe.h->Update(0.2f);
    MinigameJournal().clear();
    // Three notches at once tick once, and the next notch waits for the cooldown.
    safe.m_Dial->ApplyRotation(-kSafeStep * 0.9f);
    safe.m_Dial->ApplyRotation(-kSafeStep * 0.9f);
    safe.m_Dial->ApplyRotation(-kSafeStep * 0.9f);
    safe.h->Update(0.01f);
    // This comes 0.01 s after the tick, inside the cooldown. The tick it earns is kept back rather
    // than lost: it sounds in the update of 0.1 s below and makes the second line.
    safe.m_Dial->ApplyRotation(-kSafeStep * 1.2f);
    safe.h->Update(0.01f);
    EXPECT_EQ(JournalLines("play tick.wav").size(), 1u);
    safe.h->Update(0.1f);
    EXPECT_EQ(JournalLines("play tick.wav").size(), 2u);
    safe.m_Dial->RotateEnd(gesture);
    safe.Frames(20);
    // Clears whatever the release and its snap may have played; the dial now rests, so a tick
    // heard afterwards would be a leftover of the finished turn.
    MinigameJournal().clear();
    safe.Frames(10);
    EXPECT_TRUE(JournalLines("play tick.wav").empty()) << "the next turn does not tick for the last one";
}

TEST(SafeDial, TheLabelsFontsGetTheSymbolGlyphsAndTheTexts)
{
    SNewSafe safe;
    EditFieldText(*safe.m_Labels[0], "Font Name", "dial.fnt");
    EditFieldText(*safe.m_Labels[1], "Font Name", "dial.fnt");
    EditFieldText(*safe.m_Labels[2], "Font Name", "other.fnt");
    // The flag chooses the side, true for the counter-clockwise symbols, so this text stands for
    // L3. It belongs to the symbol and not to a label: L3 may be entered at any of the five
    // places, which is why the third label's font has to receive it as well.
    safe.m_Dial->SetText(true, 3, "demo_dial_anchor");
    std::vector<std::pair<std::string, std::string>> texts;
    safe.m_Dial->GatherFontTexts(texts);
    // The letters and digits from which the plain symbols are built. Two labels share dial.fnt,
    // and the count of exactly one shows that the pair is not repeated for the second.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::make_pair(std::string("dial.fnt"),
                                                                    std::string("LR0123456789"))),
              1)
        << "once a distinct font";
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::make_pair(std::string("other.fnt"),
                                                                    std::string("demo_dial_anchor"))),
              1);
}

TEST(SafeDial, AWrongSymbolThenFourRightOnesCompleteAWrongSequence)
{
    SNewSafe safe;
    // The position is right but the way is wrong: R3 where L3 is due. One such entry spoils the
    // sequence, though the four after it are still judged one by one.
    safe.m_Dial->EnterSymbol(3, CNewSafeLockMinigame::kClockwise);
    safe.m_Dial->EnterSymbol(8, CNewSafeLockMinigame::kClockwise);
    safe.m_Dial->EnterSymbol(1, CNewSafeLockMinigame::kCounterClockwise);
    safe.m_Dial->EnterSymbol(5, CNewSafeLockMinigame::kClockwise);
    // Position 10 is taken modulo ten, so this is the L0 that ends the combination.
    safe.m_Dial->EnterSymbol(10, CNewSafeLockMinigame::kCounterClockwise);
    EXPECT_EQ(JournalLines("actions "),
              (std::vector<std::string>{"actions OnSequenceCorrupted", "actions OnIncorrectSymbolSet",
                                        "actions OnCorrectSymbolSet", "actions OnCorrectSymbolSet",
                                        "actions OnCorrectSymbolSet", "actions OnCorrectSymbolSet",
                                        "actions OnWrongSequenceCompleted"}));
    // Locked means that five symbols are entered, solved that they were the right ones as well.
    EXPECT_TRUE(safe.m_Dial->IsLocked());
    EXPECT_FALSE(safe.m_Dial->IsSolved());
    EXPECT_EQ(safe.Shown(4), "L0") << "ten counts as 0";
    MinigameJournal().clear();
    safe.TurnNotches(-3.0f);
    EXPECT_EQ(safe.m_Dial->GetCurrentStep(), 0) << "a locked dial takes no turn";
    safe.m_Dial->FireClickEvents(CLICK_RIGHT, vec2{});
    EXPECT_EQ(JournalLines("actions "), std::vector<std::string>{"actions OnClickWhenAllSet"});

    // Forced, the locked wrong dial starts over and is solved.
    MinigameJournal().clear();
    safe.m_Dial->ForceSolve();
    EXPECT_EQ(JournalLines("actions OnCorrectSymbolSet").size(), 5u);
    EXPECT_EQ(JournalLines("actions OnSequenceCompleted").size(), 1u);
    EXPECT_TRUE(safe.m_Dial->IsSolved());
}

TEST(SafeDial, ATurnedCombinationCompletesTheSequence)
{
    SNewSafe safe;
    // The rotation adds up to -3, 2, -1, 5 and 0 notches, which are the positions 3, 8, 1, 5 and
    // 0. The signs alternate as the letters L R L R L do.
    for (float notches : {-3.0f, 5.0f, -3.0f, 6.0f, -5.0f})
        safe.TurnNotches(notches);
    EXPECT_EQ(JournalLines("actions "),
              (std::vector<std::string>{"actions OnCorrectSymbolSet", "actions OnCorrectSymbolSet",
                                        "actions OnCorrectSymbolSet", "actions OnCorrectSymbolSet",
                                        "actions OnCorrectSymbolSet", "actions OnSequenceCompleted"}));
    EXPECT_TRUE(safe.m_Dial->IsSolved());
    // The derived values are turns relative to the position before, with counter-clockwise
    // positive, the opposite sign to the rotation. From 0 to L3 is 3; from 3 clockwise to 8 passes
    // 2, 1, 0 and 9, which makes -5.
    EXPECT_EQ(safe.m_Dial->GetDerivedSolution(0), 3);
    EXPECT_EQ(safe.m_Dial->GetDerivedSolution(1), -5);
}

TEST(SafeDial, TheResetTurnsBackTheShortWayWithItsSoundAndIsRefusedOnceSolved)
{
    {
        SNewSafe safe;
        // Seven notches counter-clockwise are -252°. Going on by -108° reaches -360°, the same
        // place as 0, and is shorter than the 252° back.
        safe.TurnNotches(-7.0f);
        ASSERT_EQ(safe.m_Dial->GetCurrentStep(), 7);
        CCapturedLog log;
        MinigameJournal().clear();
        safe.m_Dial->Reset();
        EXPECT_TRUE(log.Has("#### RESET SOUND"));
        EXPECT_EQ(JournalLines("play reset.wav").size(), 1u);
        EXPECT_EQ(safe.Shown(0), "");
        const float before = safe.m_Dial->GetRotation();
        safe.Frames(1, 0.1f);
        EXPECT_NEAR(safe.m_Dial->GetRotation() - before, -0.1f * kSafePi, 1e-4f) << "108 degrees back, not 252 on";
        // The 108° need 0.6 s, so two seconds are ample. The rotation must then read 0 and not
        // -2π, so that later turns count from a plain zero.
        safe.Frames(20, 0.1f);
        EXPECT_FALSE(safe.m_Dial->IsResetting());
        EXPECT_FLOAT_EQ(safe.m_Dial->GetRotation(), 0.0f);
        EXPECT_EQ(safe.m_Dial->GetCurrentStep(), 0);
    }
    {
        SNewSafe safe;
        // A full turn leaves a rotation of -360° but position 0. The sound depends on the
        // position, as there is no way left to turn back.
        safe.TurnNotches(-10.0f);
        ASSERT_EQ(safe.m_Dial->GetCurrentStep(), 0);
        CCapturedLog log;
        safe.m_Dial->Reset();
        EXPECT_FALSE(log.Has("#### RESET SOUND")) << "at 0 the reset is silent";
        EXPECT_TRUE(JournalLines("play reset.wav").empty());
    }
    {
        SNewSafe safe;
        safe.m_Dial->ForceSolve();
        safe.m_Dial->Reset();
        EXPECT_TRUE(safe.m_Dial->IsLocked()) << "a solved dial stays solved";
        EXPECT_FALSE(safe.m_Dial->IsResetting());
    }
}

TEST(SafeDial, AnEmptyRightTextShowsTheSymbolAndAGivenOneItsText)
{
    SNewSafe safe;
    safe.m_Dial->SetText(false, 8, "demo_dial_star");
    // R7 is wrong where L3 is due, yet it is shown: the labels give what was entered, right or
    // not. Having no text of its own, it falls back on its letter and digit.
    safe.m_Dial->EnterSymbol(7, CNewSafeLockMinigame::kClockwise);
    safe.m_Dial->EnterSymbol(8, CNewSafeLockMinigame::kClockwise);
    EXPECT_EQ(safe.Shown(0), "R7");
    EXPECT_EQ(safe.Shown(1), "demo_dial_star");
}

TEST(SafeDial, ASavedDialKeepsItsPositionAndProgress)
{
    SNewSafe safe;
    safe.TurnNotches(-3.0f);
    safe.TurnNotches(5.0f);
    auto loaded = LoadedWorld(SavedText(safe.h));
    auto dial = FindObjectNamed<CNewSafeLockMinigame>(*loaded->m_Hierarchy, "Dial");
    ASSERT_TRUE(dial);
    EXPECT_EQ(dial->GetCurrentStep(), 8);
    EXPECT_EQ(dial->GetEnteredLength(), 2);
    EXPECT_FALSE(dial->IsCorrupted());
    // The turns add up to +2 notches, but the loaded dial stands at -8. Both are position 8; the
    // rotation after a load is worked out from the saved position and not taken over from the
    // turn.
    EXPECT_NEAR(dial->GetRotation(), -8.0f * kSafeStep, 1e-5f);
}

TEST(SafeDial, DamagedSavedFieldsComeBackOnTheDial)
{
    struct SCase
    {
        const char* field;
        const char* value;
    };
    const SCase cases[] = {{"Current Step", "13"}, {"Current Step", "-3"}, {"Current Step", "2147483647"},
                           {"Entered Length", "-3"}, {"Entered Length", "13"}, {"Solution1", "Lx"},
                           {"Solution2", ""}, {"Solution3", "R12"}, {"Transformation.Rotation", "1e30"}};
    for (const SCase& c : cases)
    {
        SNewSafe safe;
        EditFieldText(*safe.m_Dial, c.field, c.value);
        // Loading has to bring the fields into range itself, since labels and solutions are
        // indexed by them: positions to 0..9 and the entered length to 0..5.
        safe.m_Dial->OnLoad();
        EXPECT_GE(safe.m_Dial->GetCurrentStep(), 0) << c.field << " " << c.value;
        EXPECT_LE(safe.m_Dial->GetCurrentStep(), 9) << c.field << " " << c.value;
        EXPECT_GE(safe.m_Dial->GetEnteredLength(), 0);
        EXPECT_LE(safe.m_Dial->GetEnteredLength(), 5);
        // At 1e30 neighbouring floats lie far more than a turn apart, so subtracting a frame's
        // step of about 0.31 changes nothing. A reset that did not first reduce the angle to one
        // turn would never end.
        safe.m_Dial->SetRotation(1e30f);
        safe.m_Dial->Reset();
        safe.Frames(60, 0.1f);
        EXPECT_FALSE(safe.m_Dial->IsResetting()) << c.field << " " << c.value << ": a reset from 1e30 ends";
        EXPECT_TRUE(std::isfinite(safe.m_Dial->GetRotation()));
    }
}

TEST(SafeDial, TheOldNameCreatesTheDial)
{
    SMinigameHierarchy h;
    // The second argument is the type name as a file would hold it; the name without "Minigame"
    // has to give the same class, or objects stored under it would not load as dials.
    auto made = h->CreateObject("Old", "CNewSafeLock", nullptr);
    EXPECT_TRUE(DynamicCast<CNewSafeLockMinigame>(made));
}

// ---- The notched dial --------------------------------------------------------------------------------------

namespace
{
// A dial at (100, 100) with the combination 3 7 0 9 1, turned first clockwise.
struct SNotched
{
    SNotched()
    {
        m_Lock->SetPosition(vec2{100.0f, 100.0f});
        // Bare digits, unlike the other dial's: the direction is not part of the solution but
        // follows from the place in the sequence, clockwise first and then alternating.
        const int32_t solution[] = {3, 7, 0, 9, 1};
        for (int32_t i = 0; i < CSafeLock::kSymbols; ++i)
        {
            m_Labels.push_back(h.Make<CLabel>("L" + std::to_string(i + 1)));
            m_Lock->SetLabel(i, m_Labels.back());
            m_Lock->SetSolution(i, solution[i]);
        }
        m_Lock->SetStepSound("click.wav");
        m_Lock->OnLoad();
        h.HearLists(m_Lock, {"OnCorrectSymbolSet", "OnIncorrectSymbolSet", "OnSequenceCompleted",
                             "OnSequenceCorrupted"});
        // Puts the pointer above the dial before the first hold, so that a turn is measured from
        // angle 0 and not from wherever the pointer began.
        rig.Events().MouseMove(At(0.0f), 0);
        rig.Frame();
    }
    // The point at that angle (radians, clockwise from above) on a circle round the dial.
    static vec2 At(float angle)
    {
        // With y growing downwards, angle 0 gives (100, 50) and a quarter turn gives (150, 100),
        // to the right of the centre.
        return vec2{100.0f + 50.0f * std::sin(angle), 100.0f - 50.0f * std::cos(angle)};
    }
    void Hold() { m_Lock->FireMouseButtonDown(CSafeLock::kHoldButton, At(m_Angle)); }
    // The pointer moved to the angle in frames of one step each.
    void MoveTo(float angle, int frames)
    {
        // Copied first, because m_Angle changes in the loop and the steps are shares of the whole
        // way.
        const float from = m_Angle;
        for (int i = 1; i <= frames; ++i)
        {
            m_Angle = from + (angle - from) * static_cast<float>(i) / static_cast<float>(frames);
            rig.Events().MouseMove(At(m_Angle), 0);
            // The input frame comes before the world's update, so the dial sees the new pointer
            // position in the same step.
            rig.Frame();
            h->Update(0.02f);
        }
    }
    void Release()
    {
        rig.Events().MouseButtonUp(At(m_Angle), 0, 0);
        rig.Frame();
        h->Update(0.02f);
    }
    // Holds, turns to the notch the way given and releases.
    void Enter(float notches)
    {
        Hold();
        // The notches count from the pointer's present angle, which carries over from one entry to
        // the next. Eight frames keep even nine notches to about 0.71 radians a frame, well below
        // the half turn where the way round would be ambiguous.
        MoveTo(m_Angle + notches * 6.2831855f / 10.0f, 8);
        Release();
    }

    SJournalSoundScope m_Sounds;
    SMinigameWorld h;
    // Built from the world, so it has to be declared after it.
    SGestureRig rig{h};
    std::shared_ptr<CSafeLock> m_Lock = h.Make<CSafeLock>("Lock");
    std::vector<std::shared_ptr<CLabel>> m_Labels;
    float m_Angle = 0.0f;
};
} // namespace

TEST(NotchedSafeLock, ItJumpsFromNotchToNotchOneWayAndTicksOnEachChange)
{
    SNotched safe;
    safe.Hold();
    // 0.65 is just past one notch of 0.628, and the rotation reads the notch itself, not the
    // pointer's angle: this dial moves in whole notches while it is held.
    safe.MoveTo(0.65f, 1);
    EXPECT_EQ(safe.m_Lock->GetNotch(), 1) << "a tenth of a turn clockwise";
    EXPECT_NEAR(safe.m_Lock->GetRotation(), 0.6283185f, 1e-5f);
    EXPECT_EQ(safe.m_Lock->GetDirection(), CSafeLock::kClockwise);
    EXPECT_EQ(JournalLines("play click.wav").size(), 1u);
    MinigameJournal().clear();
    safe.MoveTo(0.0f, 4);
    EXPECT_EQ(safe.m_Lock->GetNotch(), 1) << "against the direction nothing moves";
    EXPECT_TRUE(JournalLines("play click.wav").empty()) << "and nothing ticks";
    // The pointer went back to 0 while the dial stayed at notch 1. The 2.0 radians from there are
    // 3.18 notches, so the dial goes on from 1 to 4; taking the pointer's angle as absolute would
    // give 3.
    safe.MoveTo(2.0f, 1);
    EXPECT_EQ(safe.m_Lock->GetNotch(), 4) << "three notches in one frame, from where the dial stood";
    EXPECT_EQ(JournalLines("play click.wav").size(), 1u) << "tick once";
}

TEST(NotchedSafeLock, ACorrectCombinationInAlternatingDirectionsCompletesTheSequence)
{
    // The turns add up from where the dial stands: 7, then 7 - 4 = 3, 3 + 7 = 10 or 0, 0 - 9 = -9
    // or 1, and 1 + 8 = 9. A symbol is 10 minus the notch, modulo ten, which keeps notch 0 at 0.
    SNotched safe;
    // Notch 7 enters 3, notch 3 enters 7, notch 0 enters 0, notch 1 enters 9, notch 9 enters 1.
    safe.Enter(7.0f);
    safe.Enter(-4.0f);
    safe.Enter(7.0f);
    safe.Enter(-9.0f);
    safe.Enter(8.0f);
    EXPECT_EQ(JournalLines("actions "),
              (std::vector<std::string>{"actions OnCorrectSymbolSet", "actions OnCorrectSymbolSet",
                                        "actions OnCorrectSymbolSet", "actions OnCorrectSymbolSet",
                                        "actions OnCorrectSymbolSet", "actions OnSequenceCompleted"}));
    EXPECT_EQ(safe.m_Labels[0]->GetText(), "R3");
    EXPECT_EQ(safe.m_Labels[1]->GetText(), "L7");
    EXPECT_EQ(safe.m_Labels[2]->GetText(), "R0");
    MinigameJournal().clear();
    safe.Enter(-2.0f);
    EXPECT_TRUE(JournalLines("actions ").empty()) << "five entered: nothing more until a reset";
}

TEST(NotchedSafeLock, AFirstSymbolTheWrongWayCorruptsTheSequenceAndAResetOpensTheDirection)
{
    SNotched safe;
    safe.Enter(-3.0f);
    EXPECT_EQ(JournalLines("actions "), (std::vector<std::string>{"actions OnSequenceCorrupted",
                                                                 "actions OnIncorrectSymbolSet"}))
        << "notch 7 enters the right 3, but counter-clockwise";
    // This reset takes effect at once: the checks below run without a frame in between.
    safe.m_Lock->Reset();
    EXPECT_EQ(safe.m_Lock->GetDirection(), 0);
    EXPECT_EQ(safe.m_Lock->GetEntered(), 0);
    EXPECT_EQ(safe.m_Labels[0]->GetText(), "");
    EXPECT_FLOAT_EQ(safe.m_Lock->GetRotation(), 0.0f);
    safe.Hold();
    // The pointer still stands where the last entry left it, but the dial is at 0. The -0.7
    // radians are 1.11 notches, so the dial steps back from 0 to notch 9, which enters 10 - 9 = 1.
    safe.MoveTo(safe.m_Angle - 0.7f, 2);
    EXPECT_EQ(safe.m_Lock->GetDirection(), CSafeLock::kCounterClockwise) << "the first movement fixes it";
    EXPECT_EQ(safe.m_Lock->GetNotch(), 9);
    safe.Release();
    EXPECT_EQ(safe.m_Labels[0]->GetText(), "L1");
}

TEST(NotchedSafeLock, AReleaseWithoutMovementEntersCounterClockwiseAndDamagedTurnsCountAsZero)
{
    SNotched safe;
    safe.Hold();
    // No movement has fixed a direction, and a release still enters a symbol; the undecided case
    // counts as L.
    safe.Release();
    EXPECT_EQ(safe.m_Labels[0]->GetText(), "L0") << "notch 0 enters 0";
    // Converting a NaN, an infinity or 1e30 to an integer notch is undefined in C++, so the saved
    // turn has to be made usable before any notch is worked out from it. The value is checked
    // after the load and again after the snap.
    for (const char* turn : {"nan", "inf", "-inf", "1e30"})
    {
        SNotched damaged;
        EditFieldText(*damaged.m_Lock, "Transformation.Rotation", turn);
        damaged.m_Lock->OnLoad();
        EXPECT_TRUE(std::isfinite(damaged.m_Lock->GetRotationValue())) << turn;
        damaged.m_Lock->SnapToNotch();
        EXPECT_TRUE(std::isfinite(damaged.m_Lock->GetRotation())) << turn;
    }
}
} // namespace Tovra::Test
