#pragma once
// The recognizers of every built-in gesture type. Positions are the touches' positions; lengths are given in
// centimetres and turned into pixels once, in each constructor; times are milliseconds of the engine clock.

#include "core/Source/Input/IGestureRecognizer.h"

namespace Tovra
{
class CTapGestureRecognizer : public IGestureRecognizer
{
public:
    CTapGestureRecognizer();
    void Renew() override { *this = CTapGestureRecognizer(); }
    void ProcessTouch(const STouchInfo* touch) override;
    void Update(uint32_t nowMs) override;
    void Reset() override;
    void Fire() override;
    const vec2& GetPosition() const override { return m_Position; }

private:
    int32_t m_TouchId = -1;
    uint32_t m_StartTimeMs = 0;
    vec2 m_Position;
    float m_Tolerance;
    uint32_t m_MaxDurationMs = 600;
};

class CTapFourGestureRecognizer : public IGestureRecognizer
{
public:
    CTapFourGestureRecognizer();
    void Renew() override { *this = CTapFourGestureRecognizer(); }
    void ProcessTouch(const STouchInfo* touch) override;
    void Update(uint32_t nowMs) override;
    void Reset() override;
    void Fire() override;

private:
    int32_t m_TouchIds[4];
    uint32_t m_StartTimesMs[4];
    vec2 m_StartPositions[4];
    float m_Tolerance;
    uint32_t m_MaxDurationMs = 600;
};

class CFirstTouchGestureRecognizer : public IGestureRecognizer
{
public:
    CFirstTouchGestureRecognizer();
    void Renew() override { *this = CFirstTouchGestureRecognizer(); }
    void ProcessTouch(const STouchInfo* touch) override;
    void Update(uint32_t) override {}
    void Reset() override;
    void Fire() override;

private:
    vec2 m_Position;
};

// Long press and press share their report and their cancel; so does the grab.
class CPressGestureBase : public IGestureRecognizer
{
public:
    void Fire() override;
    void Cancel() override;

protected:
    void ResetPress(int32_t type);
    // Leaves out touches after the end and follows the first touch; another one fails the press before it
    // began and cancels it after. False when the touch is not the press's to handle.
    bool TakesTouch(const STouchInfo* touch);
    // A lift after the press began: cancelled beyond the tolerance, else ended and reported.
    void EndBegunPress(bool far);

    SGestureEventInfo m_Info;
    int32_t m_TouchId = -1;
    float m_Tolerance = 0.0f;
};

class CLongPressGestureRecognizer : public CPressGestureBase
{
public:
    CLongPressGestureRecognizer();
    void Renew() override { *this = CLongPressGestureRecognizer(); }
    const TypeSet& GetRequiredFailures() const override;
    void ProcessTouch(const STouchInfo* touch) override;
    void Update(uint32_t nowMs) override;
    void Reset() override;

private:
    uint32_t m_DownTimeMs = 0;
};

class CPressGestureRecognizer : public CPressGestureBase
{
public:
    CPressGestureRecognizer();
    void Renew() override { *this = CPressGestureRecognizer(); }
    void ProcessTouch(const STouchInfo* touch) override;
    void Update(uint32_t) override {}
    void Reset() override;
};

class CSimpleTouchGestureRecognizer : public IGestureRecognizer
{
public:
    CSimpleTouchGestureRecognizer();
    void Renew() override { *this = CSimpleTouchGestureRecognizer(); }
    const TypeSet& GetSimultaneousGestures() const override;
    void ProcessTouch(const STouchInfo* touch) override;
    void Update(uint32_t) override {}
    void Reset() override;
    void Fire() override;
    void Cancel() override;

private:
    SGestureEventInfo m_Info;
    int32_t m_TouchId = -1;
    vec2 m_DownPosition;
};

class COneTwoThreeGestureRecognizer : public IGestureRecognizer
{
public:
    COneTwoThreeGestureRecognizer();
    void Renew() override { *this = COneTwoThreeGestureRecognizer(); }
    void ProcessTouch(const STouchInfo* touch) override;
    void Update(uint32_t) override {}
    void Reset() override;
    void Fire() override;

private:
    // The fingers in the order they came; a fifth fails the gesture.
    int32_t m_TouchIds[4] = {-1, -1, -1, -1};
    size_t m_TouchCount = 0;
    bool m_Down[4] = {false, false, false, false};
    int32_t m_Step = 0;
};

class CDragGestureRecognizer : public IGestureRecognizer
{
public:
    CDragGestureRecognizer();
    void Renew() override { *this = CDragGestureRecognizer(); }
    const TypeSet& GetRequiredFailures() const override;
    void ProcessTouch(const STouchInfo* touch) override;
    void Update(uint32_t nowMs) override;
    void Reset() override;
    void Fire() override;
    int32_t Fail() override;
    void Cancel() override;
    const vec2& GetPosition() const override { return m_StartPoint; }
    const SDragGestureEventInfo& GetInfo() const { return m_Info; }

protected:
    void Report(void (IHighInputEventsListener::*handler)(int32_t, SGestureEventInfo*));
    // The running drag moves on to the touch: changed (reported as an update) or ended.
    void Follow(const STouchInfo* touch, int32_t state);

    SDragGestureEventInfo m_Info;
    int32_t m_TouchId = -1;
    int32_t m_SecondTouchId = -1;
    vec2 m_StartPoint;
    vec2 m_SecondStart;
    uint32_t m_DownTimeMs = 0;
    float m_StartThreshold;
    float m_SecondTolerance;
};

class CSecondDragGestureRecognizer final : public CDragGestureRecognizer
{
public:
    CSecondDragGestureRecognizer();
    void Renew() override { *this = CSecondDragGestureRecognizer(); }
    bool IsFinished() const override;
    const TypeSet& GetRequiredFailures() const override;
    void ProcessTouch(const STouchInfo* touch) override;
    void Reset() override;

private:
    bool m_Waiting = true;
};

class CSceneDragGestureRecognizer final : public CDragGestureRecognizer
{
public:
    CSceneDragGestureRecognizer();
    void Renew() override { *this = CSceneDragGestureRecognizer(); }
    const TypeSet& GetRequiredFailures() const override;
    void ProcessTouch(const STouchInfo* touch) override;
    void Update(uint32_t) override {}
    void Reset() override;
    void Fire() override;
    const vec2& GetPosition() const override { return m_Anchor; }

private:
    // Fingers beyond this many are not followed: with this many down the drag has long given way.
    static constexpr size_t kMaxFollowedTouches = 10;
    struct SFollowedTouch
    {
        int32_t id = 0;
        vec2 lastPosition;
        bool down = false;
    };
    // The touch's entry, taken for it when new (a lifted one's entry is reused when all are taken); null
    // when every entry holds a finger that is down.
    SFollowedTouch* FollowedTouch(int32_t id);
    size_t CountDown() const;

    // Fixed storage: following the fingers of a gesture costs no allocation.
    SFollowedTouch m_Touches[kMaxFollowedTouches];
    size_t m_TouchCount = 0;
    int32_t m_MaxTouches = 0;
    vec2 m_Anchor;
};

class CGrabGestureRecognizer final : public IGestureRecognizer
{
public:
    CGrabGestureRecognizer();
    void Renew() override { *this = CGrabGestureRecognizer(); }
    const TypeSet& GetBlockedGestures() const override;
    void ProcessTouch(const STouchInfo* touch) override;
    void Update(uint32_t nowMs) override;
    void Reset() override;
    void Fire() override;
    void Cancel() override;
    const SGrabGestureEventInfo& GetInfo() const { return m_Info; }

private:
    SGrabGestureEventInfo m_Info;
    int32_t m_TouchId = -1;
    CTapGestureRecognizer m_InnerTap;
    CDragGestureRecognizer m_InnerDrag;
};

class CFlickGestureRecognizer final : public IGestureRecognizer
{
public:
    CFlickGestureRecognizer();
    void Renew() override { *this = CFlickGestureRecognizer(); }
    const TypeSet& GetRequiredFailures() const override;
    void ProcessTouch(const STouchInfo* touch) override;
    void Update(uint32_t nowMs) override;
    void Reset() override;
    void Fire() override;

private:
    int32_t m_TouchId = -1;
    uint32_t m_DownTimeMs = 0;
    uint32_t m_StartTimeMs = 0;
    vec2 m_DownPosition;
    vec2 m_StartPosition;
    float m_Angle = 0.0f;
    bool m_Moving = false;
    vec2 m_Velocity;
    float m_StartThreshold;
};

// Pinch and rotation: two fingers, slot 0 the first.
class CTwoFingerGestureBase : public IGestureRecognizer
{
public:
    void ProcessTouch(const STouchInfo* touch) override;
    void Update(uint32_t nowMs) override;
    void Reset() override;
    void Fire() override;
    void Cancel() override;
    const SDragGestureEventInfo& GetInfo() const { return m_Info; }

protected:
    explicit CTwoFingerGestureBase(int32_t type);
    vec2 Midpoint() const;
    // Whether the change since the anchor makes the gesture ready.
    virtual bool HasChangedEnough() const = 0;
    // Measures the current positions into the record; false when the gesture cannot go on (cancelled).
    virtual bool Measure() = 0;
    virtual void ResetMeasure() = 0;
    // Called after the end report: the pinch re-arms, the rotation stays ended.
    virtual void AfterEnd(int32_t liftedSlot) = 0;

    SDragGestureEventInfo m_Info;
    int32_t m_TouchIds[2] = {-1, -1};
    vec2 m_StartPositions[2];
    vec2 m_CurrentPositions[2];
    uint32_t m_DownTimesMs[2] = {0, 0};
};

class CPinchGestureRecognizer final : public CTwoFingerGestureBase
{
public:
    CPinchGestureRecognizer();
    void Renew() override { *this = CPinchGestureRecognizer(); }
    const TypeSet& GetRequiredFailures() const override;
    const TypeSet& GetSimultaneousGestures() const override;

private:
    bool HasChangedEnough() const override;
    bool Measure() override;
    void ResetMeasure() override;
    void AfterEnd(int32_t liftedSlot) override;

    float m_StartThreshold;
};

class CRotationGestureRecognizer final : public CTwoFingerGestureBase
{
public:
    CRotationGestureRecognizer();
    void Renew() override { *this = CRotationGestureRecognizer(); }
    const TypeSet& GetSimultaneousGestures() const override;

private:
    bool HasChangedEnough() const override;
    bool Measure() override;
    void ResetMeasure() override;
    void AfterEnd(int32_t) override {}
};
} // namespace Tovra
