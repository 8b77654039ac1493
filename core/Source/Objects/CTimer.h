#pragma once
// A scene object that counts a period down while it is active and then raises "OnTimer" (the trigger, then
// the action list); it can repeat a number of times or for ever, lengthen each period by a random part of
// "Interval Var", pause, and delete itself. A modifier is a timer that drives a float or vec2 property of a
// target from a start value to an end value while it counts; objects run both as named timers.

#include <cstdint>
#include <memory>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CTimer : public CHierarchyObject
{
    TV_RTTI_CLASS(CTimer, CHierarchyObject)

public:
    virtual void StartTimer() { Start(true); }
    virtual void StopTimer() { Stop(); }
    // Called with 1 - time left / period while counting and with 1 at expiry.
    virtual void OnProgress(float /*progress*/) {}

    // With reset: a full, newly drawn period and "OnStart". Without: only a paused timer resumes (false
    // otherwise), silently.
    bool Start(bool reset);
    bool Stop();
    // Holds an active, counting timer; false otherwise.
    bool PauseTimer();
    // Connects "OnTimer" to target's function once (a unique connect).
    bool ConnectExpiryTo(CRttiClass* target, const std::string& functionName);
    // Whether the timer's only event connection is its expiry's to that function of target, as a timer
    // connected by ConnectExpiryTo alone has it.
    bool IsExpiryOnlyConnectedTo(const CRttiClass& target, const std::string& functionName) const;
    // Stops the timer (raising "OnStop") and starts it again as a timer newly made, connected and started
    // with that period would be: none of its own spread, repeats or looping, deleting itself at expiry.
    void RestartAsNew(float seconds, bool useFastForward);
    // The timer whose expiry, raised by its own update, is the outermost of its events in progress on this
    // thread; null outside such an expiry.
    static CTimer* GetExpiringInUpdate();
    // Inside that expiry, where the expiry is connected to owner alone: named so, last among owner's
    // children and calling owner's function instead, starts again as a timer newly made, connected and
    // started would be, and is not ended when the expiry is over. False, with nothing changed, where a new
    // timer could be told from it, or owner's class has no such function.
    bool RestartInOwnExpiry(const std::string& name, CHierarchyObject& owner, const std::string& functionName,
                            float seconds, bool useFastForward);

    void SetInterval(float seconds) { m_Interval = seconds; }
    float GetInterval() const { return m_Interval; }
    float GetTimeLeft() const { return m_TimeLeft; }
    int32_t GetRepeatLeft() const { return m_RepeatLeft; }
    bool IsActive() const { return m_Active; }
    bool IsTimerPaused() const { return m_Paused; }
    // While one of its events runs: its update or fast-forward goes on with it afterwards.
    bool IsRaising() const { return m_RaiseDepth != 0; }
    void SetUseFastForward(bool use) { m_UseFastForward = use; }
    void SetAutoDelete(bool on) { m_AutoDelete = on; }
    void SetLooped(bool looped, int32_t repeatCount)
    {
        m_Looped = looped;
        m_RepeatCount = repeatCount;
    }

    void Update(float frameTime) override;
    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void OnPropertyChange(const CClassField* field) override;

protected:
    // A data-only hierarchy keeps timers inert.
    bool IsInDataOnlyHierarchy() const;
    enum ETimerEvent : uint32_t
    {
        kEventStart,
        kEventStop,
        kEventTimer
    };
    void Raise(ETimerEvent event);
    // The definition this timer's class finds by the event's name, kept from an earlier look-up; null where
    // the class has to be asked.
    const std::shared_ptr<CTriggerDef>* FoundEvent(ETimerEvent event) const;
    // 1 - time left / period; a period of 0 or less counts as finished.
    float Progress() const;
    float DrawPeriod() const;
    void DestroyLater();
    // One run of the given length that ends the timer, as a timer its owner starts anew has.
    void SetUpOneRun(float seconds, bool useFastForward);

    float m_IntervalVar = 0.0f;
    float m_Interval = 10.0f;
    int32_t m_RepeatCount = 0;
    int32_t m_RepeatLeft = 0;
    float m_TimeLeft = 0.0f;
    bool m_Active = false;
    bool m_Looped = false;
    bool m_Paused = false;
    bool m_UseFastForward = true;
    bool m_AutoDelete = false;
    uint32_t m_RaiseDepth = 0;
    // Started again from inside the expiry its update raised: the update leaves it running.
    bool m_RestartedInExpiry = false;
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
    reference_ptr<CHierarchyObject> m_Target;
    vec2 m_StartValue{0.0f, 0.0f};
    vec2 m_EndValue{0.0f, 0.0f};
    std::string m_PropertyName;
    std::string m_PropertyGroup;
};
} // namespace Tovra
