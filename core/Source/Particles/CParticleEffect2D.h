#pragma once
// The scene object that plays one particle effect in a 2-D scene: it takes the shared effect of its file from
// the effect manager, keeps its own run state of it, steps the simulation while it plays and shows the
// particles through one particle-emitter drawable per emitter. Actions, flights, hidden-object effects and
// minigames start and stop it through its virtual operations and reflected functions.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/Particles/ParticleSimulation.h"

namespace Tovra
{
class CEffectInstance2D;
class IContentErrorReporter;
class IGfxParticleEmitter2D;

class CParticleEffect2D : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CParticleEffect2D, CHierarchyObject2D)

public:
    static constexpr uint32_t kLoopedBit = 0x100;
    static constexpr uint32_t kAutostartBit = 0x200;
    static constexpr uint32_t kAutostartOnceBit = 0x400;
    static constexpr uint32_t kOffsetStartBit = 0x800;
    static constexpr uint32_t kOnTopBit = 0x1000;
    static constexpr uint32_t kAutoDeleteBit = 0x2000;
    static constexpr uint32_t kPlayingBit = 0x4000;
    static constexpr int32_t kOnTopLayer = 15;
    static constexpr int32_t kLayer = 7;

    CParticleEffect2D();

    virtual void Play();
    virtual void Stop();
    // No new particles are emitted; the live ones age out.
    virtual void StopEmitters();
    // Withdraws a stop of the emitters, then plays.
    virtual void ResumeEmitters();
    // The same operation under the name the beams' layout uses.
    void RestartEmitters() { ResumeEmitters(); }
    // Plays again an effect that is not playing, with its pending stop withdrawn: an effect run once per
    // request (a check at each piece) restarts by this.
    virtual void Restart();
    // Pulls every live particle onto the scene point within time seconds, each then of the given age; the
    // emitters stop.
    virtual void Collapse(const vec2& point, float time, float age);
    virtual void SetAutoDelete(bool autoDelete);
    // Written as an edit of the field is.
    virtual void SetLooped(bool looped);
    virtual bool IsEmitting() const;
    // Some emitter still has live particles or will emit.
    virtual bool IsAlive() const;

    bool IsPlaying() const { return (m_BoolFields & kPlayingBit) != 0; }
    bool IsLooped() const { return (m_BoolFields & kLoopedBit) != 0; }
    bool IsAutoDelete() const { return (m_BoolFields & kAutoDeleteBit) != 0; }
    const std::string& GetEffectFile() const { return m_EffectFile; }
    float GetTimeMultiplier() const { return m_TimeMultiplier; }

    // For this object only, in place of the effect's "Particles GenMap" and its size.
    void SetGenMap(const std::string& fileName) { m_RunState.m_GenMapOverride = fileName; }
    void SetGenMapSize(const vec2& size) { m_RunState.m_GenMapSizeOverride = size; }
    // The object's 2-D transform within its scene, brought up to date first.
    const matrix4& GetEffectTransform();
    // Keeps one drawable per emitter state and hands each its emitter's particles; with rebuild the
    // drawables also take the emitters' textures, blend modes and transforms again.
    void SyncEmitterGfx(bool rebuild);

    const std::shared_ptr<CEffectInstance2D>& GetEffect() const { return m_Effect; }
    const SEffectRunState& GetRunState() const { return m_RunState; }
    const std::vector<std::shared_ptr<IGfxParticleEmitter2D>>& GetEmitterGfx() const { return m_EmitterGfx; }
    // "Empty particle effect" when no file is named.
    bool CheckContent(IContentErrorReporter& reporter);

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    // Strictly inside the object's rectangle centred on its origin.
    bool HitTest(const vec2& point) override;
    void Update(float frameTime) override;
    void EnterLocation() override;
    void Destroy() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void OnTransformationChanged() override;
    void GatherResourceFiles(std::vector<std::string>& files) override;

private:
    void LoadEffectInstance();
    void RaiseEvent(const char* name);
    // The run state restarted (and run forward to the offset when asked), on the playing layer.
    void StartRun();
    void DestroyThroughHierarchy();

    float m_TimeMultiplier = 1.0f;
    std::string m_EffectFile;
    std::shared_ptr<CEffectInstance2D> m_Effect;
    SEffectRunState m_RunState;
    std::vector<std::shared_ptr<IGfxParticleEmitter2D>> m_EmitterGfx;
    matrix4 m_EffectTransform;
};
} // namespace Tovra
