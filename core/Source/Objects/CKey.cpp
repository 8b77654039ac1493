/*
 * Blends keyframe values toward their neighbours, copies them to and from properties, and
 * registers the keys' fields. The typed classes share templates chosen by value type; a macro
 * generates thin overrides that hand each template the key's value and field handle. Playback runs
 * from ApplyInterpolated or ApplyToward through the blend arithmetic to WriteTargetValue. An edit
 * is stored first and then, outside the float family's property reads, reported through a static
 * handle, after which OnPropertyChange has the parent track refresh and, for a new time, sort
 * again. The RegisterMembers functions fill the handles, so registration must come before reported
 * edits.
 */
#include "core/Source/Objects/CKey.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Objects/CTrack.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CActionKey, 12)
TV_RTTI_IMPLEMENT(CKey, 0)
TV_RTTI_IMPLEMENT(CKeyFireAction, 0)
TV_RTTI_IMPLEMENT(CKeyColor, 0)
TV_RTTI_IMPLEMENT(CKeyVec2, 0)
TV_RTTI_IMPLEMENT(CKeyVec3, 0)
TV_RTTI_IMPLEMENT(CKeyBaseFloat, 0)
TV_RTTI_IMPLEMENT(CKeyFloat, 0)
TV_RTTI_IMPLEMENT(CKeyAngle, 0)
TV_RTTI_IMPLEMENT(CKeyBool, 0)
TV_RTTI_IMPLEMENT(CKeyQuaternion, 0)
TV_RTTI_IMPLEMENT(CKeyString, 0)

namespace
{
constexpr const char* kKeyValueDescription = "Target value to be set at this keyframe.";

// Each handle is set once its class registers its field. The typed operations take the address of
// a handle, not its content, so they see the field that registration puts there later.
SFieldHandle s_KeyTimeOffsetField;
SFieldHandle s_KeyColorField;
SFieldHandle s_KeyVec2Field;
SFieldHandle s_KeyVec3Field;
SFieldHandle s_KeyFloatField;
SFieldHandle s_KeyAngleField;
SFieldHandle s_KeyBoolField;
SFieldHandle s_KeyQuaternionField;
SFieldHandle s_KeyStringField;

// The value of a key of any class as T, through its reference getter (the base's shared value for a key of
// another class).
template <class T>
T KeyValueOf(const CKey& key)
{
    // The getters return different types, so the choice must be made at compile time; a plain if
    // would not compile. The last branch takes whatever type is left as a string, so a new value
    // type needs a branch of its own above it.
    if constexpr (std::is_same_v<T, float>)
        return key.GetFloatValue();
    else if constexpr (std::is_same_v<T, bool>)
        return key.GetBoolValue();
    else if constexpr (std::is_same_v<T, color>)
        return key.GetColorValue();
    else if constexpr (std::is_same_v<T, vec2>)
        return key.GetVec2Value();
    else if constexpr (std::is_same_v<T, vec3>)
        return key.GetVec3Value();
    else if constexpr (std::is_same_v<T, quaternion>)
        return key.GetQuaternionValue();
    else
        return key.GetStringValue();
}

// Blends from a toward the next key's value and writes the result to the target. The mode is
// passed in rather than read from a key, and the return value is false for an empty target,
// otherwise whatever the write reports.
template <class T>
bool KeyApplyToward(const STimelineTarget& target, const T& a, int32_t mode, const CKey* next, double fraction)
{
    // Starting from a makes holding the default: it stands when there is no next key and for modes
    // not handled below. That includes kBlendSpline, which needs more neighbours than this
    // function is given.
    T result = a;
    if (next != nullptr)
    {
        const T b = KeyValueOf<T>(*next);
        if constexpr (std::is_same_v<T, bool>)
        {
            // A bool key always holds its own value.
        }
        else if constexpr (std::is_same_v<T, std::string>)
        {
            // Text has no in-between values, so linear mode holds the string for the whole
            // segment. Nearest mode switches at the midpoint: 0.49 still gives a, and exactly 0.5
            // already gives b.
            if (mode == kBlendNearest && fraction >= 0.5)
                result = b;
        }
        else if constexpr (std::is_same_v<T, quaternion>)
        {
            // Quaternions need their own branch because mixing the components with plain linear
            // weights would shorten the result and turn it at an uneven speed.
            if (mode == kBlendLinear)
                result = QuaternionSlerp(a, b, static_cast<float>(fraction));
            else if (mode == kBlendNearest && fraction >= 0.5)
                result = b;
        }
        else
        {
            if (mode == kBlendLinear)
                result = TimelineDetail::Lerp(a, b, static_cast<float>(fraction));
            else if (mode == kBlendNearest && fraction >= 0.5)
                result = b;
        }
    }
    if (!target)
        return false;
    return WriteTargetValue(target, result);
}

// Handles the spline mode, which looks at up to four keys, and leaves the other modes to
// KeyApplyToward. The caller must pass self's own position as index and a list without null
// entries, since neighbours are dereferenced unchecked.
template <class T>
bool KeyApplyInterpolated(const CKey& self, const STimelineTarget& target, const std::vector<CKey*>& keys,
                          uint32_t index, double fraction)
{
    const uint32_t count = static_cast<uint32_t>(keys.size());
    const T own = KeyValueOf<T>(self);
    // Bool and string values have no arithmetic, so the spline code is not even compiled for them;
    // a key of those types set to spline holds its value.
    constexpr bool kSplines = !std::is_same_v<T, bool> && !std::is_same_v<T, std::string>;
    if constexpr (kSplines)
    {
        // A spline needs a segment to run along. The last key has none and falls through to the
        // code below, which writes its own value.
        if (self.GetBlendMode() == kBlendSpline && index + 1 < count)
        {
            if (!target)
                return false;
            // The segment runs from own to p2, while p0 and p3 only shape the curve. At the ends
            // of the list the missing outer key is replaced by the nearer one. With four keys,
            // index 0 uses keys 0, 0, 1, 2 and index 2 uses keys 1, 2, 3, 3.
            const T p0 = index == 0 ? own : KeyValueOf<T>(*keys[index - 1]);
            const T p2 = KeyValueOf<T>(*keys[index + 1]);
            const T p3 = index + 2 >= count ? p2 : KeyValueOf<T>(*keys[index + 2]);
            const float f = static_cast<float>(fraction);
            if constexpr (std::is_same_v<T, quaternion>)
                return WriteTargetValue(target, QuaternionSquadBlend(p0, own, p2, p3, f));
            else
                return WriteTargetValue(target, TimelineDetail::Spline(p0, own, p2, p3, f));
        }
    }
    // A null next key marks the end of the list, and KeyApplyToward then holds the key's own
    // value.
    const CKey* next = index + 1 < count ? keys[index + 1] : nullptr;
    return KeyApplyToward<T>(target, own, self.GetBlendMode(), next, fraction);
}

// Reads the property's value as T into the key. A null property, a missing variant or a failed
// conversion leaves the key unchanged and reports nothing.
template <class T>
void KeyReadProperty(CKey& key, T& value, const std::shared_ptr<IProperty>& property, const SFieldHandle* handle)
{
    if (!property)
        return;
    std::shared_ptr<IVariant> variant = property->GetValue();
    // The conversion goes into a local so that a failed one cannot leave a half-written value in
    // the key, and so that the old value is still there to compare with.
    T read{};
    bool ok = false;
    if (variant)
    {
        if constexpr (std::is_same_v<T, float>)
            ok = variant->GetFloat(read);
        else if constexpr (std::is_same_v<T, bool>)
            ok = variant->GetBool(read);
        else if constexpr (std::is_same_v<T, color>)
            ok = variant->GetColor(read);
        else if constexpr (std::is_same_v<T, vec2>)
            ok = variant->GetVec2(read);
        else if constexpr (std::is_same_v<T, vec3>)
            ok = variant->GetVec3(read);
        else if constexpr (std::is_same_v<T, quaternion>)
            ok = variant->GetQuaternion(read);
        else
            ok = variant->GetString(read);
    }
    if (!ok)
        return;
    // A null handle means store silently. CKeyBaseFloat passes null; its value is registered under
    // two separate handles, one by CKeyFloat and one by CKeyAngle.
    if (handle == nullptr)
    {
        value = read;
        return;
    }
    // Reading back an equal value must not count as an edit, or the track would refresh its copy
    // for nothing.
    if (read == value)
        return;
    // Store before reporting: the report leads the track to take up the key's data again, and in
    // the other order it would find the old value.
    value = read;
    key.NotifyFieldChanged(*handle);
}

template <class T>
void KeyWriteProperty(const T& value, const std::shared_ptr<IProperty>& property)
{
    if (property)
        property->SetValue(std::make_shared<CVariantValImpl<T>>(value));
}
} // namespace

// ---- Shared values of the base getters -----------------------------------------------------------------

const color& CKey::GetColorValue() const
{
    // The getters return references, so the fallback has to outlive the call. A function-local
    // static is built on first use and then shared by the callers; this one is fully transparent
    // black.
    static const color s_None{0.0f, 0.0f, 0.0f, 0.0f};
    return s_None;
}

const quaternion& CKey::GetQuaternionValue() const
{
    static const quaternion s_Identity{};
    return s_Identity;
}

const std::string& CKey::GetStringValue() const
{
    static const std::string s_Empty;
    return s_Empty;
}

const vec2& CKey::GetVec2Value() const
{
    static const vec2 s_Zero{};
    return s_Zero;
}

const vec3& CKey::GetVec3Value() const
{
    static const vec3 s_Zero{};
    return s_Zero;
}

void CKey::SetTimeOffset(float seconds)
{
    if (seconds == m_TimeOffset)
        return;
    m_TimeOffset = seconds;
    NotifyFieldChanged(s_KeyTimeOffsetField);
}

// Goes straight to the track instead of reporting a field, so no handle is kept for the blend
// mode. The track is told even if the mode is the same; a key whose parent is not a track just
// stores it.
void CKey::SetBlendMode(int32_t mode)
{
    m_BlendMode = mode;
    if (CTrack* track = dynamic_cast<CTrack*>(GetParentPtr()))
        track->OnKeyChanged();
}

// Refreshes the track for whatever field changed, then sorts only for a new time, since the other
// fields cannot alter the order of keys. A null field still refreshes but never sorts.
void CKey::OnPropertyChange(const CClassField* field)
{
    CActionKey::OnPropertyChange(field);
    // The track plays from its own copy of the keys' times, values and modes.
    if (CTrack* track = dynamic_cast<CTrack*>(GetParentPtr()))
        track->OnKeyChanged();
    // The name is compared as text, so it must stay identical to the one CKey::RegisterMembers
    // gives the field; renaming only one of them would stop the sorting.
    if (field == nullptr || field->GetName() != "Time Offset")
        return;
    // The shared pointer keeps the track alive while it rearranges its children, this key among
    // them.
    if (std::shared_ptr<CTrack> track = DynamicCast<CTrack>(GetParent()))
        track->SortKeys();
}

void CKeyVec2::SetValue(const vec2& value)
{
    if (value == m_Value)
        return;
    m_Value = value;
    NotifyFieldChanged(s_KeyVec2Field);
}

// ---- The typed operations, one body per value type -------------------------------------------------------

#define TV_DEFINE_TYPED_KEY(ClassName, ValueType, Handle)                                                    \
    void ClassName::SetValueFromProperty(std::shared_ptr<IProperty> property)                               \
    {                                                                                                        \
        KeyReadProperty(*this, m_Value, property, Handle);                                                   \
    }                                                                                                        \
    void ClassName::CopyValueToProperty(std::shared_ptr<IProperty> property)                                \
    {                                                                                                        \
        KeyWriteProperty(m_Value, property);                                                                 \
    }                                                                                                        \
    bool ClassName::IsValueEqual(const std::shared_ptr<CKey>& other) const                                   \
    {                                                                                                        \
        return other && KeyValueOf<ValueType>(*other) == m_Value;                                            \
    }                                                                                                        \
    bool ClassName::ApplyInterpolated(const STimelineTarget& target, const std::vector<CKey*>& keys,         \
                                      uint32_t index, double fraction)                                       \
    {                                                                                                        \
        return KeyApplyInterpolated<ValueType>(*this, target, keys, index, fraction);                        \
    }                                                                                                        \
    bool ClassName::ApplyToward(const STimelineTarget& target, const CKey* next, double fraction)            \
    {                                                                                                        \
        return KeyApplyToward<ValueType>(target, m_Value, m_BlendMode, next, fraction);                      \
    }

// Each line generates the five overrides for one class. CKeyFloat and CKeyAngle have no line here
// because they inherit theirs from CKeyBaseFloat.
TV_DEFINE_TYPED_KEY(CKeyColor, color, &s_KeyColorField)
TV_DEFINE_TYPED_KEY(CKeyVec2, vec2, &s_KeyVec2Field)
TV_DEFINE_TYPED_KEY(CKeyVec3, vec3, &s_KeyVec3Field)
// The float family stores what it reads without comparing or reporting.
TV_DEFINE_TYPED_KEY(CKeyBaseFloat, float, nullptr)
TV_DEFINE_TYPED_KEY(CKeyBool, bool, &s_KeyBoolField)
TV_DEFINE_TYPED_KEY(CKeyQuaternion, quaternion, &s_KeyQuaternionField)
TV_DEFINE_TYPED_KEY(CKeyString, std::string, &s_KeyStringField)
#undef TV_DEFINE_TYPED_KEY

quaternion QuaternionSlerp(const quaternion& a, const quaternion& b, float f)
{
    // For unit quaternions the dot product is the cosine of the angle between them in four
    // dimensions, which is half the angle of the rotation from one to the other.
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    float sign = 1.0f;
    // A quaternion and its negative describe the same rotation. Negating b's weight when the dot
    // product is negative therefore keeps the end rotation but takes the shorter way there.
    if (d < 0.0f)
    {
        sign = -1.0f;
        d = -d;
    }
    // These linear weights remain in use when d is 1 or more, as with equal inputs or after
    // rounding. There acos would give zero or NaN, and the division by the sine would fail.
    float wa = 1.0f - f;
    float wb = f;
    if (1.0f - d > 0.0f)
    {
        const float theta = std::acos(d);
        const float s = std::sin(theta);
        // Example: d = -0.5 becomes 0.5 with sign -1, so theta is 60 degrees. At f = 0.5 both
        // weights are sin 30 / sin 60, about 0.577, and wb then turns into -0.577.
        wa = std::sin((1.0f - f) * theta) / s;
        wb = std::sin(f * theta) / s;
    }
    wb *= sign;
    return {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
}

// Blends the inner pair and the outer pair separately, then pulls the first result toward the
// second. The pull 2f(1 - f) is 0 at both ends and peaks at 0.5 for f = 0.5, so the curve still
// starts at p1 and ends at p2's rotation, though possibly with the opposite sign.
quaternion QuaternionSquadBlend(const quaternion& p0, const quaternion& p1, const quaternion& p2,
                                const quaternion& p3, float f)
{
    return QuaternionSlerp(QuaternionSlerp(p1, p2, f), QuaternionSlerp(p0, p3, f), 2.0f * f * (1.0f - f));
}

// ---- Registrations ---------------------------------------------------------------------------------------

bool CActionKey::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

bool CKey::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // Set wraps the whole chain, so the handle receives the field with its description, precision
    // and step already attached.
    s_KeyTimeOffsetField.Set(type->AddField(CreateField("", "Time Offset", &CKey::m_TimeOffset)) |
                             FieldDescription("Delay of the key in relation to the start of the scenario.") |
                             FieldPrecision(2) | FieldStep(0.5f));
    type->AddField(CreateField("", "Blend Mode", &CKey::m_BlendMode)) | FieldFlags(kFieldPickedFromList);
    return true;
}

bool CKeyFireAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // There is no member pointer here, because the class holds no data for OnFire; the field is
    // marked custom and gets its choices from ActionClassDropDown.
    type->AddField(SetFieldFlags(CreateField("Events", "OnFire"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

bool CKeyColor::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    s_KeyColorField.Set(type->AddField(CreateField("", "Color", &CKeyColor::m_Value)) |
                        FieldDescription("Target color value to be set at this keyframe. Select the color value "
                                         "from the pallete or edit the primaries directly."));
    return true;
}

bool CKeyVec2::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    s_KeyVec2Field.Set(type->AddField(CreateField("", "Position", &CKeyVec2::m_Value)) |
                       FieldDescription(kKeyValueDescription));
    return true;
}

bool CKeyVec3::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    s_KeyVec3Field.Set(type->AddField(CreateField("", "Position", &CKeyVec3::m_Value)) |
                       FieldDescription(kKeyValueDescription));
    return true;
}

// Registers nothing although the value lives in this class: CKeyFloat and CKeyAngle each register
// the inherited member themselves, with their own description and editing options.
bool CKeyBaseFloat::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

bool CKeyFloat::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    s_KeyFloatField.Set(type->AddField(CreateField("", "Position", &CKeyFloat::m_Value)) |
                        FieldDescription(kKeyValueDescription));
    return true;
}

bool CKeyAngle::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The angle flag, precision and step belong to the field only; the stored number is blended
    // like that of CKeyFloat, so going from 350 to 10 passes through 180.
    s_KeyAngleField.Set(type->AddField(CreateField("", "Position", &CKeyAngle::m_Value)) |
                        FieldDescription("Target rotation in degrees to be set at this keyframe.") |
                        FieldPrecision(2) | FieldStep(1.0f) | FieldFlags(kFieldAngle));
    return true;
}

bool CKeyBool::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    s_KeyBoolField.Set(type->AddField(CreateField("", "State", &CKeyBool::m_Value)) |
                       FieldDescription("Target state to be set at this keyframe."));
    return true;
}

bool CKeyQuaternion::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    s_KeyQuaternionField.Set(type->AddField(CreateField("", "Rotation", &CKeyQuaternion::m_Value)) |
                             FieldDescription("Target rotation in degrees to be set at this keyframe."));
    return true;
}

bool CKeyString::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    s_KeyStringField.Set(type->AddField(CreateField("", "State", &CKeyString::m_Value)) |
                         FieldDescription("State to be set at this keyframe."));
    return true;
}
} // namespace Tovra
