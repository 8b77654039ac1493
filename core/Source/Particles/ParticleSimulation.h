#pragma once
// The run time of one playing effect: each effect object keeps a run state of the shared effect it plays and
// steps it by its frame time in sub-steps of at most 0.05 s. A sub-step emits new particles and ages, moves
// and kills the live ones. Particles of a "World Space" emitter live in the frame of the enclosing 2-D scene;
// those of the others in the emitter's own frame, which its drawable places inside the effect object.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Base/NiloMath.h"
#include "newrenderer/Source/Interfaces/IGfxParticleEmitter2D.h"

namespace Tovra
{
class CEffectInstance2D;
class CHitmapImage;
struct SEmitterDescriptor;

// What the simulation keeps of a particle beside what is drawn; the same index in both vectors of an
// emitter state is the same particle.
struct SParticleSimRecord
{
    float m_Life = 0.0f;
    vec2 m_StartSize{0.0f, 0.0f};
    color m_StartColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_StartRotationSpeed = 0.0f;
    vec2 m_Gravity{0.0f, 0.0f};
    vec2 m_DumpForce{0.0f, 0.0f};
    float m_Age = 0.0f;
    vec3 m_Velocity{0.0f, 0.0f, 0.0f};
};

struct SEmitterState
{
    // The fraction of a particle carried to the next sub-step.
    float m_Accumulator = 0.0f;
    std::vector<SGfxParticle> m_Render;
    std::vector<SParticleSimRecord> m_Sim;
};

struct SEffectRunState
{
    bool m_EmittersStopped = false;
    bool m_Alive = false;
    float m_RunTime = 0.0f;
    vec2 m_PreviousOrigin{0.0f, 0.0f};
    uint32_t m_RevisionStamp = 0;
    vec2 m_GenMapSizeOverride{0.0f, 0.0f};
    std::string m_GenMapOverride;
    std::vector<SEmitterState> m_Emitters;
    // The GenMap last looked up and what was found: a missing file is not searched for again (each search
    // for a file the file system does not know rescans its folders).
    bool m_GenMapLooked = false;
    std::string m_GenMapLookedName;
    std::shared_ptr<CHitmapImage> m_GenMapHitmap;
};

// The GenMap a sub-step spawns from: the effect object's override when it names one, else the effect's.
struct SGenMapContext
{
    const std::string* m_Name = nullptr;
    vec2 m_Size{0.0f, 0.0f};
    // Null when the file is missing or not a hitmap.
    const CHitmapImage* m_Hitmap = nullptr;
};

class CParticleSimulation
{
public:
    static constexpr float kSubStep = 0.05f;
    // A frame never runs more sub-steps: a huge time (a damaged file's offset, a large multiplier) ends
    // after this many instead of hanging the game.
    static constexpr uint32_t kMaxSubSteps = 200;
    // Live particles of one emitter never exceed this, whatever "Max Particles" asks.
    static constexpr int32_t kMaxParticles = 100000;
    // Nor do those of a whole effect, beyond the one particle that the first sub-step of each emitter's
    // emission makes without room: a damaged file of a thousand emitters at the cap asked for a hundred
    // million, gigabytes of records and seconds of every frame.
    static constexpr int32_t kMaxEffectParticles = kMaxParticles;

    static void ResetRunState(const CEffectInstance2D& effect, SEffectRunState& state, const matrix4& transform);
    static void RestartRunState(const CEffectInstance2D& effect, SEffectRunState& state, const matrix4& transform);
    static void FastForwardToOffset(const CEffectInstance2D& effect, SEffectRunState& state,
                                    const matrix4& transform);
    // True when it rebuilt the emitter states for a changed effect. A time that is not a positive number
    // runs nothing.
    static bool StepEffect(const CEffectInstance2D& effect, SEffectRunState& state, const matrix4& transform,
                           float time);
    static void RunEffectStep(const CEffectInstance2D& effect, SEffectRunState& state, float dt, float frameTime,
                              const vec2& displacement, const matrix4& transform);
    static void UpdateParticles(const SEmitterDescriptor& emitter, SEmitterState& state, float dt);
    // Pulls every particle so that it arrives at the target after time seconds, each at the given age; the
    // emitters stop. A time that is not positive puts the particles on the target at once.
    static void CollapseParticles(const CEffectInstance2D& effect, SEffectRunState& state, const vec2& sceneTarget,
                                  const vec2& localTarget, float time, float age);
    // Appends count particles of the emitter to its state (the start state of each).
    static void SpawnParticles(const SEmitterDescriptor& emitter, SEmitterState& state, uint32_t count,
                               const SGenMapContext& genMap, const vec2& displacement, float frameTime,
                               const matrix4& transform);
    // Whether the effect ends without being stopped: no emitter emits without end.
    static bool EndsByItself(const CEffectInstance2D& effect);
};
} // namespace Tovra
