/*
 * Runs a board of four rings that have to be brought back to whole turns, where a ring's position
 * is simply the rotation of its widget. RotateRing and SolveRing work out an angle and hand it to
 * StartTurn, which starts a timed rotator or turns the widget at once, and marks a test as
 * pending. Update counts m_AnimationTimer down and then lets RunTest judge the board. FastForward
 * takes a short cut to the same test, and SkipGame relies on that test to finish the game.
 */
#include "core/Source/Minigames/Rings/CFishMinigame.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Minigames/Core/CForwarder.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CFishMinigame, 0)

namespace
{
constexpr const char* kFishRingNames[CFishMinigame::kRingCount] = {"Outmost Ring", "Outer Ring", "Inner Ring",
                                                                     "Inmost Ring"};
// A ring's angle within this share of a step of a whole step stands on it: a turn that ends a rounding hair
// short of its step must not count one step less.
constexpr double kFishStepSlack = 1e-4;
} // namespace

// Row order is ring index order and has to match kFishRingNames, since both are read with the same
// index.
const CFishMinigame::SRingMembers CFishMinigame::kRingMembers[kRingCount] = {
    {&CFishMinigame::m_Ring0, &CFishMinigame::m_Clockwise0, &CFishMinigame::m_Steps0},
    {&CFishMinigame::m_Ring1, &CFishMinigame::m_Clockwise1, &CFishMinigame::m_Steps1},
    {&CFishMinigame::m_Ring2, &CFishMinigame::m_Clockwise2, &CFishMinigame::m_Steps2},
    {&CFishMinigame::m_Ring3, &CFishMinigame::m_Clockwise3, &CFishMinigame::m_Steps3},
};

void CFishMinigame::AddRingSettings(const std::shared_ptr<CClassTypeInfo>& type, int32_t index)
{
    const char* group = kFishRingNames[index];
    type->AddField(CreateField(group, "Rotates clockwise", kRingMembers[index].m_Clockwise)) |
        FieldDescription("False, if ring should rotate counterclockwise");
    type->AddField(CreateField(group, "Possible steps", kRingMembers[index].m_Steps)) |
        FieldDescription("Number of steps possible for this ring");
}

bool CFishMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CFishMinigame;
    type->AddField(CreateField(kFishRingNames[0], kFishRingNames[0], &C::m_Ring0)) |
        FieldDescription("Object which represents the outermost ring");
    AddRingSettings(type, 0);
    type->AddField(CreateField(kFishRingNames[1], kFishRingNames[1], &C::m_Ring1)) |
        FieldDescription("Object which represents almost outermost ring");
    AddRingSettings(type, 1);
    type->AddField(CreateField(kFishRingNames[2], kFishRingNames[2], &C::m_Ring2)) |
        FieldDescription("Object which represents almost innermost ring");
    AddRingSettings(type, 2);
    type->AddField(CreateField(kFishRingNames[3], kFishRingNames[3], &C::m_Ring3)) |
        FieldDescription("Object which represents the innermost ring");
    AddRingSettings(type, 3);
    type->AddField(CreateField("", "Rotation speed", &C::m_RotationSpeed)) |
        FieldDescription("How fast should rings rotate [rotations per second]");
    type->AddFunction(CreateFunction("RotateOutmost", &C::RotateOutmost));
    type->AddFunction(CreateFunction("RotateOuter", &C::RotateOuter));
    type->AddFunction(CreateFunction("RotateInner", &C::RotateInner));
    type->AddFunction(CreateFunction("RotateInmost", &C::RotateInmost));
    return true;
}

// The result is a copy with a strong reference, so the widget outlives the operation working on
// it. An index outside 0 to 3 gives the default ring, which has no widget and so counts as absent.
CFishMinigame::SRing CFishMinigame::GetRing(int32_t index) const
{
    SRing ring;
    if (index < 0 || index >= kRingCount)
        return ring;
    const SRingMembers& members = kRingMembers[index];
    ring.m_Widget = (this->*members.m_Widget).lock();
    ring.m_Clockwise = this->*members.m_Clockwise;
    ring.m_Steps = this->*members.m_Steps;
    return ring;
}

void CFishMinigame::SetRing(int32_t index, const std::shared_ptr<CWidget>& widget, bool clockwise, int32_t steps)
{
    if (index < 0 || index >= kRingCount)
        return;
    const SRingMembers& members = kRingMembers[index];
    (this->*members.m_Widget).Set(widget);
    this->*members.m_Clockwise = clockwise;
    this->*members.m_Steps = steps;
}

// Callers must rule out an absent ring first, because the widget is dereferenced and the step
// count is a divisor. With 8 steps a step is about 0.7854, so a rotation of 2.35615 gives about
// 2.99994, which the slack lifts just over 3.
int32_t CFishMinigame::StepOf(const SRing& ring)
{
    const double step = kTwoPi / ring.m_Steps;
    const double steps = static_cast<double>(ring.m_Widget->GetRotation()) / step;
    // An angle content set far past any step count stands on the step at the end of the range.
    if (!std::isfinite(steps))
        return 0;
    // copysign pushes the value away from zero on either side, so -2.99994 becomes -3 just as
    // 2.99994 becomes 3.
    const double whole = std::trunc(steps + std::copysign(kFishStepSlack, steps));
    constexpr double kEnd = 2147483646.0;
    return static_cast<int32_t>(whole > kEnd ? kEnd : (whole < -kEnd ? -kEnd : whole));
}

void CFishMinigame::StartTurn(const SRing& ring, double angle)
{
    const double speed = static_cast<double>(m_RotationSpeed);
    // The speed is in whole turns per second: one step of an 8-step ring at 0.2 takes 0.125 / 0.2
    // = 0.625 s.
    const double duration = std::fabs(angle / (speed * kTwoPi));
    // Set before the branch so that a turn done at once is tested too.
    m_TestPending = true;
    // A speed of none, of no number or backwards would never end a timed turn: the ring turns at once.
    if (!(speed > 0.0) || !std::isfinite(duration))
    {
        ring.m_Widget->Rotate(static_cast<float>(angle));
        return;
    }
    m_Rotators.push_back(
        AddRotator(ring.m_Widget, static_cast<float>(angle), static_cast<float>(duration), 0.0f));
    // The timer keeps the longest time still to run, so rings turned together are tested after the
    // last one lands.
    if (m_AnimationTimer < duration)
        m_AnimationTimer = static_cast<float>(duration);
}

void CFishMinigame::RotateRing(const SRing& ring)
{
    if (!ring.IsPresent())
        return;
    // An angle of no number turns to no step: the ring starts again from home.
    if (!std::isfinite(ring.m_Widget->GetRotation()))
        ring.m_Widget->SetRotation(0.0f);
    // Aiming at a step instead of adding one keeps rounding from piling up over many turns. A
    // counterclockwise ring of 6 at step -1 gets k = -2, a target of about -2.0944 and a turn of
    // about -1.0472.
    const int64_t k = static_cast<int64_t>(StepOf(ring)) + (ring.m_Clockwise ? 1 : -1);
    const double target = kTwoPi / ring.m_Steps * static_cast<double>(k);
    StartTurn(ring, target - static_cast<double>(ring.m_Widget->GetRotation()));
}

bool CFishMinigame::IsRingSolved(const SRing& ring) const
{
    if (!ring.IsPresent())
        return true;
    // A whole turn counts in either direction: with 8 steps, step numbers 0, 8 and -16 all leave
    // no remainder.
    return StepOf(ring) % ring.m_Steps == 0;
}

bool CFishMinigame::IsSolved() const
{
    for (int32_t i = 0; i < kRingCount; ++i)
        if (!IsRingSolved(GetRing(i)))
            return false;
    return true;
}

void CFishMinigame::SolveRing(const SRing& ring)
{
    if (!ring.IsPresent())
        return;
    const double r = ring.m_Widget->GetRotation();
    if (!std::isfinite(r))
    {
        ring.m_Widget->SetRotation(0.0f);
        m_TestPending = true;
        return;
    }
    // The part of the angle beyond its whole turns, with the sign of r. A clockwise ring of 8 at
    // step 5 has a rest of about 3.927 and turns on by 2.356; one already home has a rest of 0 and
    // makes a full turn.
    const double rest = r - std::trunc(r / kTwoPi) * kTwoPi;
    StartTurn(ring, (ring.m_Clockwise ? kTwoPi : -kTwoPi) - rest);
}

void CFishMinigame::RunTest()
{
    if (IsSolved())
        FinishGame();
    m_TestPending = false;
    // The turns are over; rotators kept here would be completed again by a later FastForward.
    m_Rotators.clear();
}

bool CFishMinigame::IsAnimating(float& remaining)
{
    if (m_AnimationTimer > 0.0f)
        return true;
    return CBaseMinigame::IsAnimating(remaining);
}

void CFishMinigame::FastForward()
{
    CBaseMinigame::FastForward();
    if (!(m_AnimationTimer > 0.0f))
        return;
    for (const std::shared_ptr<CRotator>& rotator : m_Rotators)
        rotator->Complete();
    m_AnimationTimer = -1.0f;
    // The turns have landed: the test they were waiting for runs now. A board left unsolved goes on.
    RunTest();
}

void CFishMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    if (m_AnimationTimer > 0.0f)
    {
        // A NaN taken off here would fail the comparison above and start the test too early. The
        // frame that uses up the timer still returns, so the test waits for the next Update.
        m_AnimationTimer -= std::isfinite(frameTime) ? frameTime : 0.0f;
        return;
    }
    if (m_TestPending)
        RunTest();
}

void CFishMinigame::FinishGame()
{
    CBaseMinigame::FinishGame();
    // Goes by the widget alone, so a ring with fewer than two steps loses its input as well.
    for (int32_t i = 0; i < kRingCount; ++i)
        if (const std::shared_ptr<CWidget> widget = GetRing(i).m_Widget)
            widget->SetNoInput(true);
}

void CFishMinigame::StartGame()
{
    CBaseMinigame::StartGame();
    for (int32_t i = 0; i < kRingCount; ++i)
    {
        const SRing ring = GetRing(i);
        if (!ring.IsPresent())
            continue;
        // IsPresent guarantees at least two steps, so the divisor is not zero. With 8 steps a draw
        // of 13 gives 13 % 7 + 1 = 7; draws of 0 or more give 1 to 7, which keeps the ring off
        // home.
        const int32_t k = NiloRand() % (ring.m_Steps - 1) + 1;
        const double angle = kTwoPi / ring.m_Steps * k;
        ring.m_Widget->SetRotation(static_cast<float>(ring.m_Clockwise ? angle : -angle));
    }
}

void CFishMinigame::SkipGame()
{
    // A present ring sets m_TestPending on its way through SolveRing, so the flag tells below
    // whether RunTest will come to finish the game.
    for (int32_t i = 0; i < kRingCount; ++i)
        SolveRing(GetRing(i));
    // Nothing to turn: nothing would ever finish the game, which must not run on after "OnSkipped".
    if (!m_TestPending)
    {
        FinishGame();
        return;
    }
    KeepSkipUntilFinish();
}
} // namespace Tovra
