/*
 * Edits the particle half of an emitter's record, which it reaches through the parent emitter.
 * Property fields change the object's own copy, m_Parameters; SetParent fills that copy from the
 * record, and OnLoad and OnPropertyChange write it back. Curves take another path: callers get and
 * set them by parameter name, and SetCurves stores them in the record and the copy together. The
 * Use Random switches drive which properties show.
 */
#include "core/Source/Particles/CParticle2D.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Curves/CCurveManager.h"
#include "core/Source/Curves/ICurve.h"
#include "core/Source/Particles/CEffectInstance2D.h"
#include "core/Source/Particles/CEmitter2D.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CParticle2D, kClassOwnedElement)

namespace
{
constexpr const char* kTemplateColor = "Color";
constexpr const char* kTemplateSize = "Size";
constexpr const char* kTemplateRotationSpeed = "Rotation Speed";
constexpr const char* kTemplateGravity = "Gravity";
constexpr const char* kTemplateDumpForce = "Dump Force";
constexpr const char* kTemplateLifeTime = "Life Time";

// A view of one parameter's curve array with its length as a run-time value, so parameters with
// different component counts share the same code. It owns nothing: m_First points into the record
// or object it was taken from and is valid just as long as that stays in place.
struct STemplateCurveSlots
{
    std::shared_ptr<ICurve>* m_First = nullptr;
    size_t m_Count = 0;
};

template <class T, size_t N>
STemplateCurveSlots TemplateSlotsOf(SEffectParamCurve<T, N>& parameter)
{
    return {parameter.m_Curves.data(), N};
}

// Life Time has no entry, as it carries no curves. For it, or for an unknown name, the view is
// empty, which the loops and ranges built on it take as nothing to do.
STemplateCurveSlots TemplateCurveSlots(SParticleParameters& parameters, std::string_view name)
{
    if (name == kTemplateColor)
        return TemplateSlotsOf(parameters.m_Color);
    if (name == kTemplateSize)
        return TemplateSlotsOf(parameters.m_Size);
    if (name == kTemplateRotationSpeed)
        return TemplateSlotsOf(parameters.m_RotationSpeed);
    if (name == kTemplateGravity)
        return TemplateSlotsOf(parameters.m_Gravity);
    if (name == kTemplateDumpForce)
        return TemplateSlotsOf(parameters.m_DumpForce);
    return {};
}

const CEmitter2D* TemplateEmitterOf(const CHierarchyObject* object)
{
    CHierarchyObject* parent = object->GetParentPtr();
    return parent != nullptr ? dynamic_cast<const CEmitter2D*>(parent) : nullptr;
}
} // namespace

CParticle2D::CParticle2D()
{
    // A template is edited through its emitter, never on its own.
    SetEditorHidden(true);
}

const std::vector<std::string>& CParticle2D::CurveParameterNames()
{
    // The order here is the index order of GetCurveParamName. Each name must also be known to
    // TemplateCurveSlots, or its curves would come back as an empty list.
    static const std::vector<std::string> names{kTemplateColor, kTemplateSize, kTemplateRotationSpeed, kTemplateGravity, kTemplateDumpForce};
    return names;
}

SBoundDescriptor CParticle2D::GetDescriptor() const
{
    const CEmitter2D* emitter = TemplateEmitterOf(this);
    return emitter != nullptr ? emitter->GetDescriptor() : SBoundDescriptor{};
}

std::shared_ptr<CEffectInstance2D> CParticle2D::GetEffectInstance() const
{
    const CEmitter2D* emitter = TemplateEmitterOf(this);
    return emitter != nullptr ? emitter->GetEffectInstance() : nullptr;
}

void CParticle2D::TakeNameOfEmitter()
{
    // Does nothing while no emitter is the parent or when the names already agree, so OnCreate and
    // SetParent can both call it.
    if (const CEmitter2D* emitter = TemplateEmitterOf(this); emitter != nullptr && emitter->GetName() != GetName())
        Rename(emitter->GetName());
}

void CParticle2D::OnCreate(bool loading)
{
    CHierarchyObject::OnCreate(loading);
    TakeNameOfEmitter();
}

void CParticle2D::OnLoad()
{
    CHierarchyObject::OnLoad();
    SBoundDescriptor descriptor = GetDescriptor();
    if (!descriptor)
    {
        TV_LOG_ERROR(1, "%s", CParticleSystem::kNoEmitterDescriptorText);
        return;
    }
    // The cast restricts the copy to the particle part and leaves the emitter's values in the
    // record untouched.
    static_cast<SParticleParameters&>(*descriptor) = m_Parameters;
    UpdatePropertyVisibility();
}

void CParticle2D::SetParent(CHierarchyObject* parent)
{
    CHierarchyObject::SetParent(parent);
    // The hierarchy attaches a new object after its OnCreate, so the name is taken here too.
    TakeNameOfEmitter();
    if (SBoundDescriptor descriptor = GetDescriptor())
    {
        // An object attached to a record that is already filled takes over that record's values in
        // place of its own.
        m_Parameters = *descriptor;
        UpdatePropertyVisibility();
    }
}

// Life Time and Rotation Speed take the float rule, the other four groups the vector rule. An
// unknown group changes nothing.
void CParticle2D::ApplyUseRandomRule(std::string_view group)
{
    if (group == kTemplateLifeTime)
        m_Visibility.ApplyFloatRule(group, m_Parameters.m_LifeTime.m_UseRandom);
    else if (group == kTemplateRotationSpeed)
        m_Visibility.ApplyFloatRule(group, m_Parameters.m_RotationSpeed.m_UseRandom);
    else if (group == kTemplateSize)
        m_Visibility.ApplyVectorRule(group, m_Parameters.m_Size.m_UseRandom);
    else if (group == kTemplateGravity)
        m_Visibility.ApplyVectorRule(group, m_Parameters.m_Gravity.m_UseRandom);
    else if (group == kTemplateColor)
        m_Visibility.ApplyVectorRule(group, m_Parameters.m_Color.m_UseRandom);
    else if (group == kTemplateDumpForce)
        m_Visibility.ApplyVectorRule(group, m_Parameters.m_DumpForce.m_UseRandom);
}

void CParticle2D::OnPropertyChange(const CClassField* field)
{
    CHierarchyObject::OnPropertyChange(field);
    SBoundDescriptor descriptor = GetDescriptor();
    if (!descriptor)
    {
        TV_LOG_ERROR(1, "%s", CParticleSystem::kNoEmitterDescriptorText);
        return;
    }
    static_cast<SParticleParameters&>(*descriptor) = m_Parameters;
    if (field != nullptr && field->GetName() == "Use Random")
        ApplyUseRandomRule(field->GetGroupPath());
    // Raised when the record already holds the new values, whichever field changed.
    descriptor.m_Effect->RaiseRevision();
}

void CParticle2D::UpdatePropertyVisibility()
{
    for (const char* group : {kTemplateLifeTime, kTemplateSize, kTemplateGravity, kTemplateRotationSpeed, kTemplateColor, kTemplateDumpForce})
        ApplyUseRandomRule(group);
}

uint32_t CParticle2D::GetCurveParamCount() const
{
    return static_cast<uint32_t>(CurveParameterNames().size());
}

std::string CParticle2D::GetCurveParamName(uint32_t index) const
{
    const std::vector<std::string>& names = CurveParameterNames();
    return index < names.size() ? names[index] : std::string();
}

std::vector<std::shared_ptr<ICurve>> CParticle2D::GetCurves(const std::string& parameter)
{
    SBoundDescriptor descriptor = GetDescriptor();
    if (!descriptor)
    {
        TV_LOG_ERROR(1, "%s", CParticleSystem::kNoEmitterDescriptorText);
        return {};
    }
    const STemplateCurveSlots slots = TemplateCurveSlots(*descriptor, parameter);
    // The list is a copy of the pointers: replacing an entry changes nothing until SetCurves,
    // while the curves themselves are shared with the record.
    return std::vector<std::shared_ptr<ICurve>>(slots.m_First, slots.m_First + slots.m_Count);
}

void CParticle2D::SetCurves(const std::string& parameter, const std::vector<std::shared_ptr<ICurve>>& curves)
{
    SBoundDescriptor descriptor = GetDescriptor();
    if (!descriptor)
    {
        TV_LOG_ERROR(1, "%s", CParticleSystem::kNoEmitterDescriptorText);
        return;
    }
    const STemplateCurveSlots record = TemplateCurveSlots(*descriptor, parameter);
    const STemplateCurveSlots own = TemplateCurveSlots(m_Parameters, parameter);
    // Bounded by both lengths: with two slots and a list of three, the third entry is ignored;
    // with a list of one, slot 1 keeps its curve. Both views come from the same name, so own has
    // as many slots as record.
    for (size_t i = 0; i < record.m_Count && i < curves.size(); ++i)
        record.m_First[i] = own.m_First[i] = curves[i];
    // The read-back covers the rest of the particle part too, so the object matches the record in
    // full before visibility is worked out.
    m_Parameters = *descriptor;
    UpdatePropertyVisibility();
}

void CParticle2D::CreateMissingCurves()
{
    for (const std::string& parameter : CurveParameterNames())
    {
        // Works on the copied list and stores it whole, so curves already present are written back
        // unchanged. Without a record the list is empty and no curve is made.
        std::vector<std::shared_ptr<ICurve>> curves = GetCurves(parameter);
        for (std::shared_ptr<ICurve>& curve : curves)
        {
            if (curve)
                continue;
            curve = CCurveManager::GetInstance()->CreateCurve("", "", 1);
            // A curve that could not be made leaves its slot null, and a later call tries that
            // slot again.
            if (curve)
                curve->AddKnot(vec2{0.0f, 1.0f});
        }
        SetCurves(parameter, curves);
    }
}

namespace
{
// Adds the same six fields for one curve-bearing parameter, whatever its value type and component
// count. The curves are not among them; they are reached through GetCurves and SetCurves.
template <class C, class T, size_t N>
void AddCurveParameter(CClassTypeInfo& type, const char* group, SParticleParameters C::*outer,
                       SEffectParamCurve<T, N> SParticleParameters::*parameter)
{
    using P = SEffectParamCurve<T, N>;
    type.AddField(CreateRecordField(group, "Value", outer, parameter, &P::m_Value)) |
        FieldDescription("Fixed value of the effect parameter.");
    type.AddField(CreateRecordField(group, "Min", outer, parameter, &P::m_Min)) |
        FieldDescription("Lower bound of the random value.");
    type.AddField(CreateRecordField(group, "Max", outer, parameter, &P::m_Max)) |
        FieldDescription("Upper bound of the random value.");
    type.AddField(CreateRecordField(group, "Use Curve", outer, parameter, &P::m_UseCurve)) |
        FieldDescription("Use curves to determine the value for each particle over time.");
    type.AddField(CreateRecordField(group, "Use Random", outer, parameter, &P::m_UseRandom)) |
        FieldDescription("Use randomized values for each particle.");
    type.AddField(CreateRecordField(group, "Proportional Random", outer, parameter, &P::m_ProportionalRandom)) |
        FieldDescription("Constrain proportions on randomization.");
}
} // namespace

bool CParticle2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using P = SParticleParameters;
    const auto outer = &CParticle2D::m_Parameters;
    AddCurveParameter(*type, kTemplateColor, outer, &P::m_Color);
    AddCurveParameter(*type, kTemplateSize, outer, &P::m_Size);
    AddCurveParameter(*type, kTemplateRotationSpeed, outer, &P::m_RotationSpeed);
    AddCurveParameter(*type, kTemplateGravity, outer, &P::m_Gravity);
    AddCurveParameter(*type, kTemplateDumpForce, outer, &P::m_DumpForce);
    // Listed in the Dump Force group, though the flag lies beside that parameter in the record and
    // not inside it, hence the shorter member path.
    type->AddField(CreateRecordField(kTemplateDumpForce, "Per Axis", outer, &P::m_PerAxis)) |
        FieldDescription("Define damping force separately for every axis.");
    AddFloatParameter(*type, kTemplateLifeTime, outer, &P::m_LifeTime, false, false);
    return true;
}
} // namespace Tovra
