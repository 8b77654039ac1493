#pragma once
// Timed actions: children of a track that drive the track's target property from the value it holds when
// the action first applies to a target value, over a duration after a delay, on their own clock. The typed
// classes differ in the property type they drive and in how they blend.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/Objects/CKey.h"

namespace Tovra
{
class CTrack;

class CAction : public CActionKey
{
    TV_RTTI_CLASS(CAction, CActionKey)

public:
    static constexpr uint32_t kPlayingBit = 0x4000;

    bool IsAction() const override { return true; }
    bool IsKey() const override { return false; }
    float GetDuration() const override { return m_Duration; }
    float GetTimeOffset() const override { return m_TimeOffset; }
    // Both setters write through the field's property, so the change is handled like an editor change.
    void SetDuration(float seconds) override;
    void SetTimeOffset(float seconds) override;

    void Update(float frameTime) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

    // Writes the value for the fraction; `elapsed` (the part of the frame inside the action) is unused.
    virtual void Apply(double /*elapsed*/, double /*fraction*/) {}
    virtual bool ResolveTarget();
    virtual bool Start();
    virtual void SetPaused(bool paused);
    virtual std::string GetTargetPropertyName();
    virtual std::shared_ptr<CTrack> GetTrack() const;
    virtual void ResetInitState() {}
    virtual void SetPlayingTime(float seconds);

    bool IsPlaying() const { return (m_BoolFields & kPlayingBit) != 0; }
    float GetPlayingTime() const { return m_PlayingTime; }

protected:
    void SetPlaying(bool playing) { m_BoolFields = playing ? (m_BoolFields | kPlayingBit) : (m_BoolFields & ~kPlayingBit); }
    // The live target of the last resolve; empty when it is gone or never resolved.
    bool LockTarget(std::shared_ptr<CRttiClass>& object, STimelineTarget& target) const;
    // Nothing is written while the owning hierarchy is open for editing.
    bool IsEditingHierarchy() const;

    float m_Duration = 0.0f;
    float m_TimeOffset = 0.0f;
    float m_PlayingTime = 0.0f;
    std::weak_ptr<CRttiClass> m_TargetObject;
    std::shared_ptr<CClassField> m_TargetField;
};

class CActionColor : public CAction
{
    TV_RTTI_CLASS(CActionColor, CAction)

public:
    void Apply(double elapsed, double fraction) override;

protected:
    color m_Target{1.0f, 1.0f, 1.0f, 1.0f};
    color m_Start{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_Initialized = false;
};

class CActionVec2 : public CAction
{
    TV_RTTI_CLASS(CActionVec2, CAction)

public:
    void Apply(double elapsed, double fraction) override;
    void ResetInitState() override { m_Initialized = false; }
    virtual void SetTargetValue(const vec2& value) { m_Target = value; }
    const vec2& GetTargetValue() const { return m_Target; }
    void SetRelativeMove(bool relative) { m_RelativeMove = relative; }

protected:
    // The blend weight for a fraction; the sine variant eases out.
    virtual float WeightFor(double fraction) const { return static_cast<float>(fraction); }

    vec2 m_Target{};
    vec2 m_Start{};
    bool m_Initialized = false;
    bool m_RelativeMove = false;
};

class CActionVec2Sin : public CActionVec2
{
    TV_RTTI_CLASS(CActionVec2Sin, CActionVec2)

protected:
    float WeightFor(double fraction) const override;
};

class CActionVec3 : public CAction
{
    TV_RTTI_CLASS(CActionVec3, CAction)

public:
    void Apply(double elapsed, double fraction) override;

protected:
    vec3 m_Target{};
    vec3 m_Start{};
    bool m_Initialized = false;
};

class CActionFloat : public CAction
{
    TV_RTTI_CLASS(CActionFloat, CAction)

public:
    void Apply(double elapsed, double fraction) override;
    void ResetInitState() override { m_Initialized = false; }
    virtual void SetTargetValue(float value) { m_Target = value; }

protected:
    float m_Target = 0.0f;
    float m_Start = 0.0f;
    bool m_Initialized = false;
};

class CActionBool : public CAction
{
    TV_RTTI_CLASS(CActionBool, CAction)

public:
    void Apply(double elapsed, double fraction) override;

protected:
    bool m_Target = false;
    bool m_Start = false;
    bool m_Initialized = false;
};

class CActionQuaternion : public CAction
{
    TV_RTTI_CLASS(CActionQuaternion, CAction)

public:
    void Apply(double elapsed, double fraction) override;

protected:
    quaternion m_Target{};
    quaternion m_Start{};
    bool m_Initialized = false;
};
} // namespace Tovra
