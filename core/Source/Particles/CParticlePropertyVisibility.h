#pragma once
// What the emitter and particle-template objects show of their effect parameters in a property view that
// honours hidden properties: a fixed value or a random range, never both. The engine's own properties ignore
// the hidden state; an editor asks the object. Also the field registration of a member inside a parameter
// record, which both objects bind their groups' members through.

#include <string>
#include <string_view>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Particles/EmitterDescriptor.h"

namespace Tovra
{
class CParticlePropertyVisibility
{
public:
    void SetHidden(std::string_view group, std::string_view member, bool hidden);
    bool IsHidden(std::string_view group, std::string_view member) const;

    // A float parameter: "Value" or "Min" and "Max" by Use Random; "Proportional Random" never shows.
    void ApplyFloatRule(std::string_view group, bool useRandom);
    // A vec2 or colour parameter: "Proportional Random" shows with the range.
    void ApplyVectorRule(std::string_view group, bool useRandom);

private:
    // Full names, group "." member.
    std::vector<std::string> m_Hidden;
};

// A field bound to a member of a record the object holds by value: "Value" of the group "Size" is
// CreateRecordField("Size", "Value", &CParticle2D::m_Parameters, &SParticleParameters::m_Size, &Record::m_Value).
template <class C, class O, class R, class T>
std::shared_ptr<CClassField> CreateRecordField(std::string_view group, std::string_view name, O C::*outer,
                                               R O::*record, T R::*member)
{
    static_assert(std::is_base_of_v<CRttiClass, C>, "fields belong to reflected classes");
    const auto offset = static_cast<uint16_t>(FieldDetail::MemberOffset(outer) + FieldDetail::MemberOffset(record) +
                                              FieldDetail::MemberOffset(member));
    return FieldDetail::MakeField<cClassSimpleFieldImpl<T, 0>>(group, name, offset);
}

template <class C, class O, class T>
std::shared_ptr<CClassField> CreateRecordField(std::string_view group, std::string_view name, O C::*outer,
                                               T O::*member)
{
    static_assert(std::is_base_of_v<CRttiClass, C>, "fields belong to reflected classes");
    const auto offset =
        static_cast<uint16_t>(FieldDetail::MemberOffset(outer) + FieldDetail::MemberOffset(member));
    return FieldDetail::MakeField<cClassSimpleFieldImpl<T, 0>>(group, name, offset);
}

// The members of a float parameter's group; the Value text of some groups lacks the final full stop, and
// angles are edited with two decimals in steps of 1.
template <class C, class O>
void AddFloatParameter(CClassTypeInfo& type, const char* group, O C::*outer, SEffectParamFloat O::*parameter,
                       bool valueStop, bool angle)
{
    using P = SEffectParamFloat;
    const std::pair<const char*, float P::*> values[] = {{"Value", &P::m_Value}, {"Min", &P::m_Min}, {"Max", &P::m_Max}};
    for (const auto& [name, member] : values)
    {
        std::shared_ptr<CClassField> field = type.AddField(CreateRecordField(group, name, outer, parameter, member));
        const std::string_view text = member == &P::m_Value ? (valueStop ? "Fixed value of the effect parameter."
                                                                         : "Fixed value of the effect parameter")
                                      : member == &P::m_Min ? "Lower bound of the random value."
                                                            : "Upper bound of the random value.";
        SetFieldDescription(field, text);
        if (angle)
            field | FieldPrecision(2) | FieldStep(1.0f);
    }
    type.AddField(CreateRecordField(group, "Use Random", outer, parameter, &P::m_UseRandom)) |
        FieldDescription("Use randomized values for each particle.");
    type.AddField(CreateRecordField(group, "Proportional Random", outer, parameter, &P::m_ProportionalRandom)) |
        FieldDescription("Constrain proportions on randomization.");
}
} // namespace Tovra
