/*
 * Holds the behaviour the recognizers share, the factory that makes one for a gesture type, and
 * the sequence that settles which of them may fire. A touch or a clock update goes to every
 * recognizer of a sequence first, and each changes its own state. Resolve then takes those that
 * are ready, fails the ones that can no longer fire, leaves the undecided ones waiting and fires
 * the rest after cancelling running gestures that conflict. Recognizers influence each other
 * through their states and the type sets they return, which the sequence reads.
 */
#include "core/Source/Input/IGestureRecognizer.h"

#include <cmath>

#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureRecognizers.h"
#include "core/Source/Input/IInput.h"

namespace Tovra
{
namespace
{
constexpr float kTwoPi = 6.28318530718f;
constexpr float kPi = 3.14159265359f;

bool IsStateActive(int32_t state)
{
    // Relies on the numeric order of the states: 1 to 5 count, so a gesture that was recognized or
    // has ended still excludes and blocks others, while a possible, cancelled or failed one does
    // not.
    return state >= GESTURE_STATE_READY && state <= GESTURE_STATE_ENDED;
}
} // namespace

float GetPixelsPerCentimetre()
{
    // Without a usable source this is 96 / 2.54, about 37.8. The static keeps the first result, so
    // a source attached later does not change it.
    static const float s_PixelsPerCentimetre = []
    {
        float dpi = 96.0f;
        std::shared_ptr<IInput> input = SceneServices().m_Input;
        if (std::shared_ptr<ILowLevelInputSource> source = input ? input->GetLowLevelSource() : nullptr)
        {
            const float reported = source->GetDpi();
            // A zero, negative or non-finite report leaves the default of 96, so the result stays
            // positive and finite.
            if (std::isfinite(reported) && reported > 0.0f)
                dpi = reported;
        }
        return dpi / 2.54f;
    }();
    return s_PixelsPerCentimetre;
}

float WrapAngleDifference(float difference)
{
    // An infinite or NaN difference would come out of fmod as NaN; it counts as no turn instead.
    if (!std::isfinite(difference))
        return 0.0f;
    // Shifting by pi first makes the remainder count from -pi. A difference of 6.0 becomes 9.142,
    // then 2.858 after fmod, and returns as -0.283.
    float wrapped = std::fmod(difference + kPi, kTwoPi);
    // fmod keeps the sign of its first argument, so negative sums need one more turn: -4.0 gives
    // -0.858, then 5.425, and returns as 2.283.
    if (wrapped < 0.0f)
        wrapped += kTwoPi;
    return wrapped - kPi;
}

float AngleDistance(float a, float b)
{
    return std::fabs(WrapAngleDifference(a - b));
}

// ---- The base ----------------------------------------------------------------------------------------------

const IGestureRecognizer::TypeSet& IGestureRecognizer::NoTypes()
{
    static const TypeSet s_None;
    return s_None;
}

bool IGestureRecognizer::IsFinished() const
{
    return m_State == GESTURE_STATE_RECOGNIZED || m_State == GESTURE_STATE_ENDED ||
           m_State == GESTURE_STATE_CANCELLED || m_State == GESTURE_STATE_FAILED;
}

const IGestureRecognizer::TypeSet& IGestureRecognizer::GetRequiredFailures() const
{
    return NoTypes();
}

const IGestureRecognizer::TypeSet& IGestureRecognizer::GetExcludingGestures() const
{
    return NoTypes();
}

const IGestureRecognizer::TypeSet& IGestureRecognizer::GetBlockedGestures() const
{
    return NoTypes();
}

const IGestureRecognizer::TypeSet& IGestureRecognizer::GetSimultaneousGestures() const
{
    return NoTypes();
}

// Acts before a gesture has begun; a running or finished one keeps its state, and a running one is
// stopped through Cancel instead.
int32_t IGestureRecognizer::Fail()
{
    const int32_t previous = m_State;
    if (m_State == GESTURE_STATE_POSSIBLE || m_State == GESTURE_STATE_READY)
        m_State = GESTURE_STATE_FAILED;
    return previous;
}

void IGestureRecognizer::ReportCancelled(SGestureEventInfo& info)
{
    // Both states are set before the call, so a listener that looks at the record or the
    // recognizer already finds the gesture cancelled.
    info.state = GESTURE_STATE_CANCELLED;
    m_State = GESTURE_STATE_CANCELLED;
    if (m_Listener)
        m_Listener->HandleGestureCancel(m_SequenceId, &info);
}

// The base version tells no listener and overwrites whatever state was there; recognizers that
// must report the cancel override it.
void IGestureRecognizer::Cancel()
{
    m_State = GESTURE_STATE_FAILED;
}

const vec2& IGestureRecognizer::GetPosition() const
{
    static const vec2 s_Zero;
    return s_Zero;
}

std::shared_ptr<IGestureRecognizer> IGestureRecognizer::Create(
    int32_t type, int32_t sequenceId, const std::shared_ptr<IHighInputEventsListener>& listener)
{
    std::shared_ptr<IGestureRecognizer> recognizer;
    switch (type)
    {
    case GESTURE_TAP:
        recognizer = std::make_shared<CTapGestureRecognizer>();
        break;
    case GESTURE_DRAG:
        recognizer = std::make_shared<CDragGestureRecognizer>();
        break;
    case GESTURE_GRAB:
        recognizer = std::make_shared<CGrabGestureRecognizer>();
        break;
    case GESTURE_PINCH:
        recognizer = std::make_shared<CPinchGestureRecognizer>();
        break;
    case GESTURE_ROTATION:
        recognizer = std::make_shared<CRotationGestureRecognizer>();
        break;
    case GESTURE_FIRST_TOUCH:
        recognizer = std::make_shared<CFirstTouchGestureRecognizer>();
        break;
    case GESTURE_FLICK:
        recognizer = std::make_shared<CFlickGestureRecognizer>();
        break;
    case GESTURE_LONG_PRESS:
        recognizer = std::make_shared<CLongPressGestureRecognizer>();
        break;
    case GESTURE_PRESS:
        recognizer = std::make_shared<CPressGestureRecognizer>();
        break;
    case GESTURE_SIMPLE_TOUCH:
        recognizer = std::make_shared<CSimpleTouchGestureRecognizer>();
        break;
    case GESTURE_FOUR_TAP:
        recognizer = std::make_shared<CTapFourGestureRecognizer>();
        break;
    case GESTURE_SECOND_DRAG:
        recognizer = std::make_shared<CSecondDragGestureRecognizer>();
        break;
    case GESTURE_ONE_TWO_THREE:
        recognizer = std::make_shared<COneTwoThreeGestureRecognizer>();
        break;
    case GESTURE_SCENE_DRAG:
        recognizer = std::make_shared<CSceneDragGestureRecognizer>();
        break;
    default:
        // User gestures would come from a table of factories; the engine registers none.
        return nullptr;
    }
    // The constructors take neither id nor listener, so a recognizer has to be attached before it
    // is handed out.
    recognizer->Attach(sequenceId, listener);
    return recognizer;
}

// ---- The sequence ------------------------------------------------------------------------------------------

CGestureSequence::CGestureSequence(int32_t id, IWidgetsInputManager& manager,
                                   const std::shared_ptr<IHighInputEventsListener>& listener)
    : m_Id(id)
{
    std::set<int32_t> types;
    manager.CollectExpectedGestures(id, types);
    Build(types, listener);
}

uint32_t CGestureSequence::TypeBits(const std::set<int32_t>& types)
{
    return GestureTypeBits(types);
}

bool CGestureSequence::Renew(int32_t id, uint32_t typeBits,
                             const std::shared_ptr<IHighInputEventsListener>& listener)
{
    // Equal bits mean the same recognizers in the same order, because Build works from the types
    // alone. The value ~0 can stand for different sets, so it never matches.
    if (typeBits != m_TypeBits || m_TypeBits == ~0u)
        return false;
    m_Id = id;
    for (const std::shared_ptr<IGestureRecognizer>& recognizer : m_Recognizers)
        recognizer->RenewFor(id, listener);
    return true;
}

CGestureSequence::CGestureSequence(int32_t id, const std::set<int32_t>& types,
                                   const std::shared_ptr<IHighInputEventsListener>& listener)
    : m_Id(id)
{
    Build(types, listener);
}

void CGestureSequence::Build(const std::set<int32_t>& types,
                             const std::shared_ptr<IHighInputEventsListener>& listener)
{
    m_TypeBits = TypeBits(types);
    for (int32_t type : types)
    {
        // A type without a recognizer is skipped here, though it still counts in the type bits.
        if (std::shared_ptr<IGestureRecognizer> recognizer = IGestureRecognizer::Create(type, m_Id, listener))
            m_Recognizers.push_back(recognizer);
        if (type == GESTURE_GRAB)
        {
            std::shared_ptr<IGestureRecognizer> second =
                IGestureRecognizer::Create(GESTURE_SECOND_DRAG, m_Id, listener);
            // The list owns the second drag; this weak reference stays valid through Renew, which
            // keeps the objects.
            m_DeferredRecognizer = second;
            m_Recognizers.push_back(second);
        }
    }
}

// All recognizers see the touch before any fires, so the decision does not compare one state from
// before the touch with another from after it.
void CGestureSequence::ProcessTouch(const STouchInfo* touch)
{
    for (const std::shared_ptr<IGestureRecognizer>& recognizer : m_Recognizers)
        recognizer->ProcessTouch(touch);
    Resolve();
}

void CGestureSequence::Update(uint32_t nowMs)
{
    for (const std::shared_ptr<IGestureRecognizer>& recognizer : m_Recognizers)
        recognizer->Update(nowMs);
    Resolve();
}

// Has three answers: true to fire, false with fail set when the recognizer has lost its chance,
// and false without fail when it stays ready and is asked again at the next Resolve.
bool CGestureSequence::CanFire(const IGestureRecognizer& recognizer, bool& fail) const
{
    fail = false;
    // Plain pointers: asked for every ready recognizer at every touch, and nothing here runs content.
    for (int32_t type : recognizer.GetRequiredFailures())
    {
        const IGestureRecognizer* other = FindRecognizerPtr(type);
        if (!other)
            continue;
        const int32_t state = other->GetState();
        // A required type that succeeded rules this recognizer out; one in state 0, 1, 3 or 4 is
        // undecided and makes it wait, before the exclusions below are looked at.
        if (state == GESTURE_STATE_RECOGNIZED || state == GESTURE_STATE_ENDED)
        {
            fail = true;
            return false;
        }
        if (state != GESTURE_STATE_CANCELLED && state != GESTURE_STATE_FAILED)
            return false;
    }
    for (int32_t type : recognizer.GetExcludingGestures())
    {
        const IGestureRecognizer* other = FindRecognizerPtr(type);
        if (other && IsStateActive(other->GetState()))
        {
            fail = true;
            return false;
        }
    }
    for (const std::shared_ptr<IGestureRecognizer>& other : m_Recognizers)
    {
        if (other.get() == &recognizer || !IsStateActive(other->GetState()))
            continue;
        // Here the other recognizer's set decides, the reverse of the exclusion check above, where
        // the asking recognizer names the types.
        if (other->GetBlockedGestures().count(recognizer.GetType()) != 0)
        {
            fail = true;
            return false;
        }
    }
    return true;
}

void CGestureSequence::CancelConflicting(const IGestureRecognizer& recognizer)
{
    for (const std::shared_ptr<IGestureRecognizer>& other : m_Recognizers)
    {
        if (other.get() == &recognizer || other->IsDiscrete())
            continue;
        const int32_t state = other->GetState();
        if (state != GESTURE_STATE_BEGAN && state != GESTURE_STATE_CHANGED)
            continue;
        // It is enough that one of the two names the other as simultaneous.
        if (recognizer.GetSimultaneousGestures().count(other->GetType()) != 0 ||
            other->GetSimultaneousGestures().count(recognizer.GetType()) != 0)
            continue;
        other->Cancel();
    }
}

void CGestureSequence::Resolve()
{
    // A sequence holds at most one recognizer a built-in type (and a second drag): fixed lists, so a touch
    // costs no allocation.
    constexpr size_t kMaxRecognizers = 32;
    IGestureRecognizer* ready[kMaxRecognizers];
    size_t readyCount = 0;
    for (const std::shared_ptr<IGestureRecognizer>& recognizer : m_Recognizers)
    {
        if (recognizer->GetState() == GESTURE_STATE_READY && readyCount < kMaxRecognizers)
            ready[readyCount++] = recognizer.get();
    }
    // Decisions come before any firing, so one recognizer's Fire cannot change the answer for
    // another in this pass. A Fail in this loop does show: a later entry that required that
    // failure may fire at once, an earlier one waits for the next Resolve.
    IGestureRecognizer* fire[kMaxRecognizers];
    size_t fireCount = 0;
    for (size_t i = 0; i < readyCount; ++i)
    {
        bool fail = false;
        if (CanFire(*ready[i], fail))
            fire[fireCount++] = ready[i];
        else if (fail)
            ready[i]->Fail();
    }
    for (size_t i = 0; i < fireCount; ++i)
    {
        CancelConflicting(*fire[i]);
        // Conflicting gestures are cancelled already at the request, even though Fire itself comes
        // later.
        if (fire[i]->IsFireDeferred())
            fire[i]->RequestFire();
        else
            fire[i]->Fire();
    }
}

std::shared_ptr<IGestureRecognizer> CGestureSequence::FindRecognizer(int32_t type) const
{
    for (const std::shared_ptr<IGestureRecognizer>& recognizer : m_Recognizers)
    {
        if (recognizer->GetType() == type)
            return recognizer;
    }
    return nullptr;
}

const IGestureRecognizer* CGestureSequence::FindRecognizerPtr(int32_t type) const
{
    for (const std::shared_ptr<IGestureRecognizer>& recognizer : m_Recognizers)
    {
        if (recognizer->GetType() == type)
            return recognizer.get();
    }
    return nullptr;
}

bool CGestureSequence::HasUnfinishedRecognizer() const
{
    for (const std::shared_ptr<IGestureRecognizer>& recognizer : m_Recognizers)
    {
        // IsFinished is virtual, so a recognizer's own notion of finished counts; an empty
        // sequence has nothing unfinished.
        if (!recognizer->IsFinished())
            return true;
    }
    return false;
}
} // namespace Tovra
