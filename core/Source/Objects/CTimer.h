#pragma once
// A scene object that counts a time down while it is active and then raises "OnTimer" (the trigger, then
// the action list of that name). Objects run named timers as children; a modifier drives a property of a
// target from a start value to an end value while it counts. The animation subsystem completes repeats,
// pauses and the timer actions behind these operations.

#include <memory>
#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CTimer : public CHierarchyObject
{
    TV_RTTI_CLASS(CTimer, CHierarchyObject)

public:
    virtual void StartTimer();
    virtual void StopTimer();
    virtual void OnProgress(float /*progress*/) {}

    void SetTime(float seconds) { m_Time = seconds; }
    float GetTime() const { return m_Time; }
    float GetTimeLeft() const { return m_TimeLeft; }
    bool IsActive() const { return m_Active; }
    void SetUseFastForward(bool use) { m_UseFastForward = use; }
    // A finished timer that does not loop hands itself to the hierarchy's deferred destruction.
    void SetDestroyWhenFinished(bool destroy) { m_DestroyWhenFinished = destroy; }

    void Update(float frameTime) override;
    bool IsAnimating(float& remaining) override;
    void FastForward() override;

protected:
    void Expire();

    float m_Time = 10.0f;
    float m_TimeLeft = 0.0f;
    bool m_Active = false;
    bool m_Looped = false;
    bool m_UseFastForward = true;
    bool m_DestroyWhenFinished = false;
};

class CModifier : public CTimer
{
    TV_RTTI_CLASS(CModifier, CTimer)

public:
    void StartTimer() override;
    void OnProgress(float progress) override;
    void SetTargetProperty(const std::shared_ptr<CHierarchyObject>& target, const std::string& propertyName,
                           const std::string& propertyGroup);
    void SetStartValue(const vec2& value) { m_StartValue = value; }
    void SetEndValue(const vec2& value) { m_EndValue = value; }

private:
    std::weak_ptr<CHierarchyObject> m_Target;
    vec2 m_StartValue{0.0f, 0.0f};
    vec2 m_EndValue{0.0f, 0.0f};
    std::string m_PropertyName;
    std::string m_PropertyGroup;
};
} // namespace Tovra
