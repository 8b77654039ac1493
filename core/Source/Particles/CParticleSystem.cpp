/*
 * Binds a hierarchy of emitters to the shared effect of the same name and keeps the two in step.
 * Loading finds the effect through the manager, fills up its emitter records and writes the
 * system's header values into it; later edits of those values are copied across one by one.
 * Adding, removing or moving a child changes the hierarchy first and then the record list, because
 * a record is found only by its child's index. The effect is held weakly, so each operation locks
 * it and has to cope with its absence.
 */
#include "core/Source/Particles/CParticleSystem.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Particles/CEffectInstance2D.h"
#include "core/Source/Particles/CEffectManager.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CParticleSystem, kClassRootLike)

namespace
{

// A hierarchy that goes away takes its objects with it, not the effect they describe: it was loaded to
// fill the effect, or it is a second view of one.
bool IsEffectHierarchyTearingDown(const CHierarchyObject& object)
{
    // An object without a hierarchy counts as not being torn down, so removing its child also
    // removes the record.
    const std::shared_ptr<CHierarchy> hierarchy = object.GetHierarchy();
    return hierarchy && hierarchy->IsFinalizing();
}
} // namespace

SBoundDescriptor CParticleSystem::GetDescriptor(int32_t index) const
{
    // The effect is locked into the result first, so the record pointer cannot outlive its owner
    // while the caller holds the result.
    SBoundDescriptor bound{m_Effect.lock()};
    // A negative index has to be stopped here: cast to size_t, -1 would become a huge position.
    if (bound.m_Effect && index >= 0)
        bound.m_Descriptor = bound.m_Effect->GetEmitter(static_cast<size_t>(index));
    return bound;
}

void CParticleSystem::CopyHeaderFromEffect(const CEffectInstance2D& effect)
{
    m_OffsetStartTime = effect.m_OffsetStartTime;
    m_GenMap = effect.m_GenMap;
    m_GenMapSize = effect.m_GenMapSize;
}

void CParticleSystem::OnCreate(bool loading)
{
    CHierarchyRoot::OnCreate(loading);
    // When an effect is already bound, its header values replace the object's own; otherwise the
    // fields stay as they are.
    if (std::shared_ptr<CEffectInstance2D> effect = m_Effect.lock())
        CopyHeaderFromEffect(*effect);
}

void CParticleSystem::OnLoad()
{
    CHierarchyRoot::OnLoad();
    const std::string& name = GetName();
    std::shared_ptr<CEffectManager> manager = CEffectManager::GetInstance();
    std::shared_ptr<CEffectInstance2D> effect = manager ? manager->GetEffect(name, false) : nullptr;
    if (!effect)
    {
        TV_LOG_ERROR(1, "Failed to get effect instance: %s", name.c_str());
        return;
    }
    // Children added before this point got no record from AddChild, as nothing was bound yet. With
    // three children and one existing record, the loop below runs for indices 1 and 2 and adds
    // two.
    m_Effect = effect;
    // One record per child. An effect that already holds them (bound again by a second load of the same
    // effect) keeps its records; a playing effect must not gain emitters it never had.
    for (uint32_t i = static_cast<uint32_t>(effect->GetEmitterCount()); i < GetChildCount(); ++i)
        effect->AddEmitter();
    effect = m_Effect.lock();
    if (!effect)
    {
        TV_LOG_ERROR(1, "Failed to get effect descritptor!");
        return;
    }
    effect->m_OffsetStartTime = m_OffsetStartTime;
    effect->m_GenMap = m_GenMap;
    effect->m_GenMapSize = m_GenMapSize;
}

void CParticleSystem::OnPropertyChange(const CClassField* field)
{
    CHierarchyRoot::OnPropertyChange(field);
    std::shared_ptr<CEffectInstance2D> effect = m_Effect.lock();
    if (!effect)
    {
        TV_LOG_ERROR(1, "%s", CParticleSystem::kNoEmitterDescriptorText);
        return;
    }
    // Only fields outside a group belong to the header. A null field copies nothing, yet the
    // revision is still raised below.
    if (field != nullptr && field->GetGroupPath().empty())
    {
        const std::string_view name = field->GetName();
        if (name == "Offset Start Time")
            effect->m_OffsetStartTime = m_OffsetStartTime;
        else if (name == "Particles GenMap")
            effect->m_GenMap = m_GenMap;
        else if (name == "Particles GenMap size")
            effect->m_GenMapSize = m_GenMapSize;
    }
    effect->RaiseRevision();
}

void CParticleSystem::AddChild(CHierarchyObject* child)
{
    CHierarchyRoot::AddChild(child);
    if (std::shared_ptr<CEffectInstance2D> effect = m_Effect.lock())
        effect->AddEmitter();
}

void CParticleSystem::RemChild(uint32_t index)
{
    CHierarchyRoot::RemChild(index);
    // This check comes after the base call, so the child is removed either way and only the
    // effect's record is spared.
    if (IsEffectHierarchyTearingDown(*this))
        return;
    if (std::shared_ptr<CEffectInstance2D> effect = m_Effect.lock())
        effect->RemoveEmitter(index);
    else
        TV_LOG_ERROR(1, "%s", CParticleSystem::kNoEffectInstanceText);
}

void CParticleSystem::MoveRecordOf(CHierarchyObject* child, int32_t from)
{
    std::shared_ptr<CEffectInstance2D> effect = m_Effect.lock();
    if (!effect)
    {
        TV_LOG_ERROR(1, "%s", CParticleSystem::kNoEffectInstanceText);
        return;
    }
    // The base class has already moved the child, so its current index is the destination and the
    // caller supplies the old one.
    const int32_t to = GetChildIndex(child);
    effect->MoveEmitter(static_cast<size_t>(from), static_cast<size_t>(to));
}

bool CParticleSystem::MoveChildUp(CHierarchyObject* child)
{
    if (!CHierarchyRoot::MoveChildUp(child))
        return false;
    // The child now stands one place lower: moved from 2 to 1, it gives 1 + 1 = 2 as the old place
    // of its record.
    MoveRecordOf(child, GetChildIndex(child) + 1);
    return true;
}

bool CParticleSystem::MoveChildDown(CHierarchyObject* child)
{
    if (!CHierarchyRoot::MoveChildDown(child))
        return false;
    // Mirror case: a child moved from 1 to 2 gives 2 - 1 = 1 as the old place.
    MoveRecordOf(child, GetChildIndex(child) - 1);
    return true;
}

bool CParticleSystem::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // OnPropertyChange compares the three header names registered here as text, so a renamed field
    // must be changed there too or its edits no longer reach the effect.
    type->AddField(CreateField("", "Offset Start Time", &CParticleSystem::m_OffsetStartTime)) |
        FieldDescription("Delay start of the particle system by a specific time offset.");
    type->AddField(CreateField("", "Particles GenMap", &CParticleSystem::m_GenMap)) | FieldFlags(kFieldFileName) |
        FieldDescription("Hitmap(GenMap) that will be used to generate particle positions");
    type->AddField(CreateField("", "Particles GenMap size", &CParticleSystem::m_GenMapSize)) |
        FieldDescription("Size of GenMap");
    type->AddField(CreateField("", kEffectModeField, &CParticleSystem::m_EffectMode)) |
        FieldDescription("1: the effect file carries the parameter curves after the hierarchy.");
    return true;
}
} // namespace Tovra
