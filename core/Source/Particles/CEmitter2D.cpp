/*
 * Keeps an emitter's editable values in step with its record in the shared effect. The property
 * fields edit the object's own copy, m_Parameters; the record is looked up on each use through the
 * parent particle system. SetParent copies from the record to the object, while OnLoad and
 * OnPropertyChange copy the other way, and a property change then raises the effect's revision.
 * The same values decide which properties are hidden.
 */
#include "core/Source/Particles/CEmitter2D.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Particles/CEffectInstance2D.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CEmitter2D, kClassOwnedElement)

namespace
{
constexpr const char* kEmitterInitialSpeed = "Initial Speed";
constexpr const char* kEmitterInertiaPercent = "Inertia Percent";
constexpr const char* kEmitterInitialDirection = "Initial Direction";
} // namespace

// The record is looked up by the emitter's present index and not stored, so the answer follows the
// index when siblings come, go or move. Without a parent, or under one that is no particle system,
// it is empty, and callers must test it before use.
SBoundDescriptor CEmitter2D::GetDescriptor() const
{
    CHierarchyObject* parent = GetParentPtr();
    const auto* system = parent != nullptr ? dynamic_cast<const CParticleSystem*>(parent) : nullptr;
    if (system == nullptr)
        return {};
    return system->GetDescriptor(system->GetChildIndex(const_cast<CEmitter2D*>(this)));
}

std::shared_ptr<CEffectInstance2D> CEmitter2D::GetEffectInstance() const
{
    CHierarchyObject* parent = GetParentPtr();
    const auto* system = parent != nullptr ? dynamic_cast<const CParticleSystem*>(parent) : nullptr;
    return system != nullptr ? system->GetEffectInstance() : nullptr;
}

bool CEmitter2D::Rename(const std::string& name)
{
    if (!CHierarchyObject::Rename(name))
        return false;
    // Reached once the base has accepted the name; a refused one leaves the children with their
    // old name. What the children answer does not change the result.
    for (uint32_t i = 0; i < GetChildCount(); ++i)
    {
        if (CHierarchyObject* child = GetChildPtr(i))
            child->Rename(name);
    }
    return true;
}

void CEmitter2D::OnLoad()
{
    CHierarchyObject::OnLoad();
    SBoundDescriptor descriptor = GetDescriptor();
    if (!descriptor)
    {
        TV_LOG_ERROR(1, "%s", CParticleSystem::kNoEmitterDescriptorText);
        return;
    }
    // The loaded values replace what the record held. The cast limits the assignment to the
    // emitter's part of the record; the particle part is written by CParticle2D.
    static_cast<SEmitterParameters&>(*descriptor) = m_Parameters;
    UpdatePropertyVisibility();
}

void CEmitter2D::SetParent(CHierarchyObject* parent)
{
    // The base goes first because GetDescriptor starts from the parent. The copy then runs
    // opposite to OnLoad: the record's values replace the object's, and where there is no record
    // the object keeps its own.
    CHierarchyObject::SetParent(parent);
    if (SBoundDescriptor descriptor = GetDescriptor())
    {
        m_Parameters = *descriptor;
        UpdatePropertyVisibility();
    }
}

void CEmitter2D::OnPropertyChange(const CClassField* field)
{
    CHierarchyObject::OnPropertyChange(field);
    SBoundDescriptor descriptor = GetDescriptor();
    if (!descriptor)
    {
        TV_LOG_ERROR(1, "%s", CParticleSystem::kNoEmitterDescriptorText);
        return;
    }
    static_cast<SEmitterParameters&>(*descriptor) = m_Parameters;
    if (field != nullptr)
    {
        const std::string_view name = field->GetName();
        const std::string_view group = field->GetGroupPath();
        // Shape and Initial Direction Type decide about other properties, so they need the full
        // pass. Use Random concerns its own group, and since several groups have a field of that
        // name, the group path tells which.
        if (group.empty() && (name == "Initial Direction Type" || name == "Shape"))
            UpdatePropertyVisibility();
        else if (name == "Use Random")
        {
            if (group == kEmitterInitialSpeed)
                m_Visibility.ApplyFloatRule(group, m_Parameters.m_InitialSpeed.m_UseRandom);
            else if (group == kEmitterInertiaPercent)
                m_Visibility.ApplyFloatRule(group, m_Parameters.m_InertiaPercent.m_UseRandom);
            else if (group == kEmitterInitialDirection)
                m_Visibility.ApplyFloatRule(group, m_Parameters.m_InitialDirection.m_UseRandom);
        }
    }
    // Raised after the copy, so whoever notices the new revision finds the new values in the
    // record.
    descriptor.m_Effect->RaiseRevision();
}

void CEmitter2D::UpdatePropertyVisibility()
{
    m_Visibility.ApplyFloatRule(kEmitterInitialSpeed, m_Parameters.m_InitialSpeed.m_UseRandom);
    // Hidden for a point emitter, yet the stored type still decides below whether the direction
    // group shows.
    m_Visibility.SetHidden("", "Initial Direction Type", m_Parameters.m_Shape == static_cast<uint32_t>(EEmitterShape::Point));
    if (m_Parameters.m_InitialDirectionType == static_cast<uint32_t>(EInitialDirectionType::Fixed))
    {
        m_Visibility.ApplyFloatRule(kEmitterInitialDirection, m_Parameters.m_InitialDirection.m_UseRandom);
        // Shown explicitly, because the other branch may have hidden it earlier.
        m_Visibility.SetHidden(kEmitterInitialDirection, "Use Random", false);
    }
    else
    {
        for (const char* member : {"Value", "Min", "Max", "Use Random", "Proportional Random"})
            m_Visibility.SetHidden(kEmitterInitialDirection, member, true);
    }
}

bool CEmitter2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using P = SEmitterParameters;
    // Each field is reached in two steps, from the object to m_Parameters and on to the member, so
    // an edit lands in the object's copy and OnPropertyChange has to carry it to the record.
    const auto outer = &CEmitter2D::m_Parameters;
    type->AddField(CreateRecordField("", "Position", outer, &P::m_Position)) | FieldDescription("Pozycja") |
        FieldPrecision(0) | FieldStep(1.0f);
    type->AddField(CreateRecordField("", "Rotation", outer, &P::m_Rotation)) | FieldDescription("Rotacja") |
        FieldPrecision(2) | FieldStep(0.01f);
    type->AddField(CreateRecordField("", "Max Particles", outer, &P::m_MaxParticles)) |
        FieldDescription("Maksymalna ilosc czasteczek");
    type->AddField(CreateRecordField("", "Start Offset", outer, &P::m_StartOffset)) |
        FieldDescription("Offset rozpoczecia");
    type->AddField(CreateRecordField("", "Particle Frequency", outer, &P::m_ParticleFrequency)) |
        FieldDescription("Ilosc czasteczek na sekunde");
    type->AddField(CreateRecordField("", "Texture", outer, &P::m_Texture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter) | FieldDescription("Tekstura");
    type->AddField(CreateRecordField("", "Duration", outer, &P::m_Duration)) | FieldDescription("Czas trwania");
    type->AddField(CreateRecordField("", "World Space", outer, &P::m_WorldSpace)) |
        FieldDescription("Czasteczki w koordynatach swiata");
    type->AddField(CreateRecordField("", "Initial Direction Type", outer, &P::m_InitialDirectionType)) |
        FieldFlags(kFieldPickedFromList) | FieldDescription("Kierunek poczatkowej predkosci");
    AddFloatParameter(*type, kEmitterInitialSpeed, outer, &P::m_InitialSpeed, false, false);
    AddFloatParameter(*type, kEmitterInertiaPercent, outer, &P::m_InertiaPercent, false, false);
    AddFloatParameter(*type, kEmitterInitialDirection, outer, &P::m_InitialDirection, true, true);
    type->AddField(CreateRecordField("", "Shape", outer, &P::m_Shape)) | FieldFlags(kFieldPickedFromList) |
        FieldDescription("Ksztalt emitera");
    type->AddField(CreateRecordField("", "Field Size", outer, &P::m_FieldSize)) |
        FieldDescription("Rozmiar pola emitera");
    type->AddField(CreateRecordField("", "Emit On Edge", outer, &P::m_EmitOnEdge)) |
        FieldDescription("Tworzenie czasteczek tylko na krawedzie obszaru");
    type->AddField(CreateRecordField("", "Explode On Start", outer, &P::m_ExplodeOnStart)) |
        FieldDescription("Emituje Max Particles na starcie po czym przestaje");
    type->AddField(CreateRecordField("", "Alpha Blend Mode", outer, &P::m_AlphaBlendMode)) |
        FieldFlags(kFieldPickedFromList) | FieldDescription("Tryb blendingu");
    return true;
}
} // namespace Tovra
