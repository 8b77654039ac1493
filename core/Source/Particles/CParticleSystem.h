#pragma once
// The editable form of a particle effect: a particle system is the root of a small hierarchy, its children
// are emitters (CEmitter2D) and each emitter's child is the template of its particles (CParticle2D). The
// objects neither simulate nor draw; they bind to the effect of the system's name and write every edit into
// it, raising its revision so that effect objects playing it pick the edit up. The record of each emitter
// is the one at its place among the system's children.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"

namespace Tovra
{
class CEffectInstance2D;
struct SEmitterDescriptor;

// An emitter's record together with the effect that holds it, so the record lives while it is used.
struct SBoundDescriptor
{
    std::shared_ptr<CEffectInstance2D> m_Effect;
    SEmitterDescriptor* m_Descriptor = nullptr;

    explicit operator bool() const { return m_Descriptor != nullptr; }
    SEmitterDescriptor* operator->() const { return m_Descriptor; }
    SEmitterDescriptor& operator*() const { return *m_Descriptor; }
};

class CParticleSystem : public CHierarchyRoot
{
    TV_RTTI_CLASS(CParticleSystem, CHierarchyRoot)

public:
    static constexpr const char* kEffectModeField = "Particle effect mode";
    // What the editor objects log when they find no effect or no record to write into.
    static constexpr const char* kNoEffectInstanceText = "Failed to get effect instance!";
    static constexpr const char* kNoEmitterDescriptorText = "Failed to get emitter descritptor!";

    // Empty while unbound or once the effect is gone.
    std::shared_ptr<CEffectInstance2D> GetEffectInstance() const { return m_Effect.lock(); }
    // The record of the child at that index; empty when unbound or past the records.
    SBoundDescriptor GetDescriptor(int32_t index) const;

    float GetOffsetStartTime() const { return m_OffsetStartTime; }
    const std::string& GetGenMap() const { return m_GenMap; }
    const vec2& GetGenMapSize() const { return m_GenMapSize; }
    // 1: the editor's effect file carries the parameter curves after the hierarchy.
    int32_t GetEffectMode() const { return m_EffectMode; }

    void RemChild(uint32_t index) override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void AddChild(CHierarchyObject* child) override;
    void OnPropertyChange(const CClassField* field) override;
    bool MoveChildUp(CHierarchyObject* child) override;
    bool MoveChildDown(CHierarchyObject* child) override;

private:
    void CopyHeaderFromEffect(const CEffectInstance2D& effect);
    // A moved child's record follows it: from its old place to its new one.
    void MoveRecordOf(CHierarchyObject* child, int32_t from);

    float m_OffsetStartTime = 0.0f;
    std::string m_GenMap;
    vec2 m_GenMapSize{0.0f, 0.0f};
    int32_t m_EffectMode = 1;
    std::weak_ptr<CEffectInstance2D> m_Effect;
};
} // namespace Tovra
