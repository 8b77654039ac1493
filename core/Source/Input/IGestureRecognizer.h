#pragma once
// Gesture recognizers: small state machines, one per gesture type, that watch the touches of one pointing
// device (a gesture sequence) and report what they recognise to a listener. The sequence decides when a
// ready recognizer may fire: after the gestures it requires to fail have failed, unless an active one blocks
// it; firing cancels the continuous gestures in progress that are not simultaneous with it.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Source/Input/CLowLevelInput.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Input/IHighInputEventsListener.h"

namespace Tovra
{
class IWidgetsInputManager;

// Pixels per centimetre of the attached source (96 dots per inch without one), fixed on the first call.
float GetPixelsPerCentimetre();
// The absolute difference of two angles in radians, taken the short way round: at most pi.
float AngleDistance(float a, float b);
// An angle difference brought into [-pi, pi).
float WrapAngleDifference(float difference);

class IGestureRecognizer
{
public:
    using TypeSet = std::set<int32_t>;

    virtual ~IGestureRecognizer() = default;

    // A recognizer of the type (0 to 10, 21 to 23), or empty for a type without one.
    static std::shared_ptr<IGestureRecognizer> Create(int32_t type, int32_t sequenceId,
                                                      const std::shared_ptr<IHighInputEventsListener>& listener);

    virtual bool IsFinished() const;
    // Types that must be finished before this recognizer may fire.
    virtual const TypeSet& GetRequiredFailures() const;
    // Types whose activity makes this recognizer fail.
    virtual const TypeSet& GetExcludingGestures() const;
    // Types this recognizer, while active, keeps from firing.
    virtual const TypeSet& GetBlockedGestures() const;
    // Types that may stay in progress when this recognizer fires.
    virtual const TypeSet& GetSimultaneousGestures() const;
    virtual void ProcessTouch(const STouchInfo* touch) = 0;
    virtual void Update(uint32_t nowMs) = 0;
    virtual void Reset() = 0;
    // Back to the state of a new recognizer of its kind, in place (a gesture sequence reuses its recognizers
    // for the next touch). Reset may keep what a gesture in progress still needs; this keeps nothing.
    virtual void Renew()
    {
        Reset();
        m_FirePending = false;
    }
    virtual void Fire() = 0;
    virtual void RequestFire() { m_FirePending = true; }
    // From state 0 or 1 to 7; answers the previous state.
    virtual int32_t Fail();
    virtual void Cancel();
    virtual const vec2& GetPosition() const;

    int32_t GetType() const { return m_Type; }
    int32_t GetState() const { return m_State; }
    bool IsDiscrete() const { return m_Discrete; }
    bool IsFireDeferred() const { return m_DeferredFire; }
    bool IsFirePending() const { return m_FirePending; }
    int32_t GetSequenceId() const { return m_SequenceId; }
    void Attach(int32_t sequenceId, const std::shared_ptr<IHighInputEventsListener>& listener)
    {
        m_SequenceId = sequenceId;
        m_Listener = listener;
    }
    // Renew, then Attach. The listener is set aside while the recognizer renews and kept when it is the
    // same one: every touch renews the recognizers, which would otherwise drop their reference and take
    // it again.
    void RenewFor(int32_t sequenceId, const std::shared_ptr<IHighInputEventsListener>& listener)
    {
        std::shared_ptr<IHighInputEventsListener> kept = std::move(m_Listener);
        Renew();
        m_SequenceId = sequenceId;
        if (kept == listener && !kept.owner_before(listener) && !listener.owner_before(kept))
            m_Listener = std::move(kept);
        else
            m_Listener = listener;
    }

protected:
    static const TypeSet& NoTypes();
    // Back to the start of recognition as a recognizer of the type, one that fires once (discrete) or runs.
    void Restart(int32_t type, bool discrete)
    {
        m_Type = type;
        m_State = GESTURE_STATE_POSSIBLE;
        m_Discrete = discrete;
    }
    // Ends a running gesture as cancelled, in its record too, and tells the listener.
    void ReportCancelled(SGestureEventInfo& info);

    int32_t m_Type = -1;
    int32_t m_State = GESTURE_STATE_POSSIBLE;
    bool m_Discrete = true;
    bool m_DeferredFire = false;
    bool m_FirePending = false;
    int32_t m_SequenceId = 0;
    std::shared_ptr<IHighInputEventsListener> m_Listener;
};

// The recognizers watching one pointing device.
class CGestureSequence
{
public:
    // Creates one recognizer per expected gesture type, in ascending order, with a second drag after a grab.
    CGestureSequence(int32_t id, IWidgetsInputManager& manager,
                     const std::shared_ptr<IHighInputEventsListener>& listener);
    // For tests and tools: the given types.
    CGestureSequence(int32_t id, const std::set<int32_t>& types,
                     const std::shared_ptr<IHighInputEventsListener>& listener);
    // Gesture types as bits (type t is bit t) as far as they fit: the built-in ones do.
    static uint32_t TypeBits(const std::set<int32_t>& types);

    // Starts again as a new sequence under the id: each recognizer is renewed in place and told the id and
    // listener, so a steady run of touches costs no allocation. Only for the same types (GetTypeBits);
    // false, and nothing changed, for others.
    bool Renew(int32_t id, uint32_t typeBits, const std::shared_ptr<IHighInputEventsListener>& listener);
    uint32_t GetTypeBits() const { return m_TypeBits; }

    void ProcessTouch(const STouchInfo* touch);
    // Every recognizer's Update, then Resolve.
    void Update(uint32_t nowMs);
    void Resolve();
    std::shared_ptr<IGestureRecognizer> FindRecognizer(int32_t type) const;
    std::shared_ptr<IGestureRecognizer> GetDeferredRecognizer() const { return m_DeferredRecognizer.lock(); }
    bool HasUnfinishedRecognizer() const;
    int32_t GetId() const { return m_Id; }
    const std::vector<std::shared_ptr<IGestureRecognizer>>& GetRecognizers() const { return m_Recognizers; }

private:
    void Build(const std::set<int32_t>& types, const std::shared_ptr<IHighInputEventsListener>& listener);
    bool CanFire(const IGestureRecognizer& recognizer, bool& fail) const;
    const IGestureRecognizer* FindRecognizerPtr(int32_t type) const;
    void CancelConflicting(const IGestureRecognizer& recognizer);

    std::vector<std::shared_ptr<IGestureRecognizer>> m_Recognizers;
    std::weak_ptr<IGestureRecognizer> m_DeferredRecognizer;
    int32_t m_Id = 0;
    // The types the sequence was built for; ~0 when some do not fit the bits (such a sequence is not reused).
    uint32_t m_TypeBits = 0;
};
} // namespace Tovra
