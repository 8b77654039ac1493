#pragma once
// Keyframes: one value of an animated property at one moment of a scenario, children of a track. CActionKey
// is the common base of keys and timed actions, so a track can ask any child for its kind, its time offset
// and its duration. The typed keys hold one value each and know how to blend it toward the next key.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/Objects/TimelineMath.h"

namespace Tovra
{
class CActionKey : public CHierarchyObject
{
    TV_RTTI_CLASS(CActionKey, CHierarchyObject)

public:
    virtual bool IsAction() const { return false; }
    virtual bool IsKey() const { return false; }
    virtual float GetDuration() const { return -1.0f; }
    virtual float GetTimeOffset() const { return -1.0f; }
    virtual void SetDuration(float /*seconds*/) {}
    virtual void SetTimeOffset(float /*seconds*/) {}
};

class CKey : public CActionKey
{
    TV_RTTI_CLASS(CKey, CActionKey)

public:
    bool IsKey() const override { return true; }
    float GetTimeOffset() const override { return m_TimeOffset; }
    // Stores a different time and reports the change, which re-sorts the owning track.
    void SetTimeOffset(float seconds) override;
    virtual void SetBlendMode(int32_t mode);
    virtual int32_t GetBlendMode() const { return m_BlendMode; }
    virtual void SetValueFromProperty(std::shared_ptr<IProperty> /*property*/) {}
    virtual bool TryGetString(std::string& /*value*/) const { return false; }
    virtual bool TryGetVec3(vec3& /*value*/) const { return false; }
    virtual bool TryGetVec2(vec2& /*value*/) const { return false; }
    virtual bool TryGetColor(color& /*value*/) const { return false; }
    virtual bool TryGetBool(bool& /*value*/) const { return false; }
    virtual bool TryGetFloat(float& /*value*/) const { return false; }
    virtual void CopyValueToProperty(std::shared_ptr<IProperty> /*property*/) {}
    virtual float GetFloatValue() const { return 0.0f; }
    virtual bool GetBoolValue() const { return false; }
    virtual const color& GetColorValue() const;
    virtual const quaternion& GetQuaternionValue() const;
    virtual const std::string& GetStringValue() const;
    virtual const vec2& GetVec2Value() const;
    virtual const vec3& GetVec3Value() const;
    virtual bool IsValueEqual(const std::shared_ptr<CKey>& /*other*/) const { return false; }
    // Writes the value at the fraction of the segment that starts at this key, which stands at `index` of the
    // track's sorted key list.
    virtual bool ApplyInterpolated(const STimelineTarget& /*target*/, const std::vector<CKey*>& /*keys*/,
                                   uint32_t /*index*/, double /*fraction*/)
    {
        return false;
    }
    // Writes the value between this key and the next (which may be null) by this key's blend mode.
    virtual bool ApplyToward(const STimelineTarget& /*target*/, const CKey* /*next*/, double /*fraction*/)
    {
        return false;
    }

    void OnPropertyChange(const CClassField* field) override;

protected:
    float m_TimeOffset = 0.0f;
    int32_t m_BlendMode = kBlendLinear;
};

// A key without a value whose "OnFire" actions run when a fire-actions track passes it.
class CKeyFireAction : public CKey
{
    TV_RTTI_CLASS(CKeyFireAction, CKey)
};

#define TV_TYPED_KEY_OPERATIONS(ValueType)                                                                   \
    void SetValueFromProperty(std::shared_ptr<IProperty> property) override;                                 \
    void CopyValueToProperty(std::shared_ptr<IProperty> property) override;                                  \
    bool IsValueEqual(const std::shared_ptr<CKey>& other) const override;                                    \
    bool ApplyInterpolated(const STimelineTarget& target, const std::vector<CKey*>& keys, uint32_t index,    \
                           double fraction) override;                                                        \
    bool ApplyToward(const STimelineTarget& target, const CKey* next, double fraction) override;             \
    ValueType m_Value

class CKeyColor : public CKey
{
    TV_RTTI_CLASS(CKeyColor, CKey)

public:
    bool TryGetColor(color& value) const override
    {
        value = m_Value;
        return true;
    }
    const color& GetColorValue() const override { return m_Value; }
    TV_TYPED_KEY_OPERATIONS(color){1.0f, 1.0f, 1.0f, 1.0f};
};

class CKeyVec2 : public CKey
{
    TV_RTTI_CLASS(CKeyVec2, CKey)

public:
    virtual vec2& GetValue() { return m_Value; }
    // Stores a different vector and reports "Position" changed.
    virtual void SetValue(const vec2& value);
    bool TryGetVec2(vec2& value) const override
    {
        value = m_Value;
        return true;
    }
    const vec2& GetVec2Value() const override { return m_Value; }
    TV_TYPED_KEY_OPERATIONS(vec2){};
};

class CKeyVec3 : public CKey
{
    TV_RTTI_CLASS(CKeyVec3, CKey)

public:
    bool TryGetVec3(vec3& value) const override
    {
        value = m_Value;
        return true;
    }
    const vec3& GetVec3Value() const override { return m_Value; }
    TV_TYPED_KEY_OPERATIONS(vec3){};
};

// Float keys: plain values (CKeyFloat) and angles in degrees, blended as numbers (CKeyAngle).
class CKeyBaseFloat : public CKey
{
    TV_RTTI_CLASS(CKeyBaseFloat, CKey)

public:
    bool TryGetFloat(float& value) const override
    {
        value = m_Value;
        return true;
    }
    float GetFloatValue() const override { return m_Value; }
    TV_TYPED_KEY_OPERATIONS(float){0.0f};
};

class CKeyFloat : public CKeyBaseFloat
{
    TV_RTTI_CLASS(CKeyFloat, CKeyBaseFloat)
};

class CKeyAngle : public CKeyBaseFloat
{
    TV_RTTI_CLASS(CKeyAngle, CKeyBaseFloat)
};

class CKeyBool : public CKey
{
    TV_RTTI_CLASS(CKeyBool, CKey)

public:
    // A bool never blends: its mode starts as hold.
    CKeyBool() { m_BlendMode = kBlendHold; }
    bool TryGetBool(bool& value) const override
    {
        value = m_Value;
        return true;
    }
    bool GetBoolValue() const override { return m_Value; }
    // Only an editor's property objects honour a lock; the game's ignore it.
    virtual void LockBlendMode() {}
    TV_TYPED_KEY_OPERATIONS(bool){false};
};

class CKeyQuaternion : public CKey
{
    TV_RTTI_CLASS(CKeyQuaternion, CKey)

public:
    const quaternion& GetQuaternionValue() const override { return m_Value; }
    TV_TYPED_KEY_OPERATIONS(quaternion){};
};

class CKeyString : public CKey
{
    TV_RTTI_CLASS(CKeyString, CKey)

public:
    CKeyString() { m_BlendMode = kBlendHold; }
    bool TryGetString(std::string& value) const override
    {
        value = m_Value;
        return true;
    }
    const std::string& GetStringValue() const override { return m_Value; }
    TV_TYPED_KEY_OPERATIONS(std::string);
};

#undef TV_TYPED_KEY_OPERATIONS

// The key's value when it is of the typed key class for T (TryGetFloat and its siblings).
template <class T>
bool TryGetKeyValue(const CKey* key, T& value)
{
    if (key == nullptr)
        return false;
    if constexpr (std::is_same_v<T, float>)
        return key->TryGetFloat(value);
    else if constexpr (std::is_same_v<T, bool>)
        return key->TryGetBool(value);
    else if constexpr (std::is_same_v<T, vec2>)
        return key->TryGetVec2(value);
    else if constexpr (std::is_same_v<T, vec3>)
        return key->TryGetVec3(value);
    else if constexpr (std::is_same_v<T, color>)
        return key->TryGetColor(value);
    else
        return key->TryGetString(value);
}

// Spherical interpolation, not renormalised; the shorter arc for a negative dot product.
quaternion QuaternionSlerp(const quaternion& a, const quaternion& b, float f);
quaternion QuaternionSquadBlend(const quaternion& p0, const quaternion& p1, const quaternion& p2,
                                const quaternion& p3, float f);
} // namespace Tovra
