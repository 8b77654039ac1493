/*
 * Plays a shared particle effect as an object of the scene. The description comes from the
 * manager, while m_RunState belongs to this object alone; Update steps it, and SyncEmitterGfx
 * hands each emitter's particles to the drawable at the same index of m_EmitterGfx. Play starts a
 * run, and when a step leaves nothing alive, Update begins it anew for a looped effect or calls
 * Stop, which may also destroy the object.
 */
#include "core/Source/Particles/CParticleEffect2D.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Particles/CEffectInstance2D.h"
#include "core/Source/Particles/CEffectManager.h"
#include "core/Source/RTTI/IContentErrorReporter.h"
#include "core/Source/RTTI/IProperty.h"
#include "newrenderer/Source/Interfaces/IGfxParticleEmitter2D.h"
#include "newrenderer/Source/Interfaces/GfxMath.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CParticleEffect2D, 0)

namespace
{
SFieldHandle s_ParticleEffectFileField;

constexpr const char* kEffectOnPlay = "OnPlay";
constexpr const char* kEffectOnStop = "OnStop";
constexpr const char* kEffectOnLoop = "OnLoop";

// The drawable's place inside the effect object: turned by the emitter's rotation, then moved to its position.
matrix4 EmitterPlacement(const SEmitterDescriptor& emitter)
{
    // At a rotation of pi/2 and position (10, 20), c is 0 and s is 1: the point (1, 0) turns to
    // (0, 1) and lands at (10, 21).
    const float c = std::cos(emitter.m_Rotation);
    const float s = std::sin(emitter.m_Rotation);
    matrix4 placement;
    placement.m[0] = c;
    placement.m[1] = s;
    placement.m[4] = -s;
    placement.m[5] = c;
    placement.m[12] = emitter.m_Position.x;
    placement.m[13] = emitter.m_Position.y;
    return placement;
}
} // namespace

CParticleEffect2D::CParticleEffect2D()
{
    // With Autostart Once on from the beginning, an autostarting effect loses its autostart flag
    // at the first EnterLocation unless the content says otherwise.
    m_BoolFields |= kAutostartOnceBit;
}

const matrix4& CParticleEffect2D::GetEffectTransform()
{
    if (m_TransformationDirty)
        CalculateTransformation();
    return m_EffectTransform;
}

void CParticleEffect2D::OnTransformationChanged()
{
    CHierarchyObject2D::OnTransformationChanged();
    // The object's transform composes the scene's view of it last; the effect lives in the scene's frame.
    const matrix4 scene = GetSceneTransformation();
    // The scene is the last factor of m_Transformation, so multiplying by its inverse on the right
    // leaves the effect's own part. An identity scene needs no inversion.
    m_EffectTransform =
        scene == matrix4::Identity() ? m_Transformation : MatrixMultiply(m_Transformation, InverseMatrix(scene));
    // Drawables and emitters are paired by index, so nothing is touched while the counts differ,
    // as before the first sync; the rebuild in SyncEmitterGfx sets these transforms itself.
    if (!m_Effect || m_EmitterGfx.size() != m_Effect->GetEmitterCount())
        return;
    for (size_t i = 0; i < m_EmitterGfx.size(); ++i)
    {
        if (m_EmitterGfx[i] && m_Effect->m_Emitters[i].m_WorldSpace)
            m_EmitterGfx[i]->SetAbsoluteTransform(scene);
    }
}

void CParticleEffect2D::RaiseEvent(const char* name)
{
    FireTrigger(name);
    FireActions(name);
}

// Used by Play and OnLoad; it raises no event and leaves the playing bit alone. The offset comes
// after the restart because it advances the fresh run state. Without an effect just the layer is
// set.
void CParticleEffect2D::StartRun()
{
    if (m_Effect)
    {
        CParticleSimulation::RestartRunState(*m_Effect, m_RunState, GetEffectTransform());
        if ((m_BoolFields & kOffsetStartBit) != 0)
            CParticleSimulation::FastForwardToOffset(*m_Effect, m_RunState, GetEffectTransform());
    }
    SetLayer((m_BoolFields & kOnTopBit) != 0 ? kOnTopLayer : kLayer);
}

void CParticleEffect2D::DestroyThroughHierarchy()
{
    if (m_pHierarchy == nullptr)
        return;
    // The local pointer keeps the object alive until DestroyObject has returned.
    std::shared_ptr<CHierarchyObject> self = GetSelfAs<CHierarchyObject>();
    m_pHierarchy->DestroyObject(self);
}

// A playing effect is left as it is, so neither the run nor OnPlay is repeated. The bit is set
// before the event, so a handler already finds the effect playing and can stop it.
void CParticleEffect2D::Play()
{
    if (IsPlaying())
        return;
    StartRun();
    m_BoolFields |= kPlayingBit;
    RaiseEvent(kEffectOnPlay);
}

void CParticleEffect2D::Stop()
{
    if (!IsPlaying())
        return;
    // Cleared first, so a Stop called from an OnStop handler returns at once and does not raise
    // the event again.
    m_BoolFields &= ~kPlayingBit;
    if (m_Effect)
    {
        CParticleSimulation::ResetRunState(*m_Effect, m_RunState, matrix4::Identity());
        m_RunState.m_EmittersStopped = false;
        m_RunState.m_Alive = false;
    }
    // Update no longer syncs once the effect is not playing, so the reset particle lists go to the
    // drawables here.
    SyncEmitterGfx(false);
    RaiseEvent(kEffectOnStop);
    // Comes last, since the object may be gone afterwards; no member may be used after it.
    if (IsAutoDelete())
        DestroyThroughHierarchy();
}

void CParticleEffect2D::StopEmitters()
{
    // Just a flag: Update keeps stepping until nothing is alive and then calls Stop, even for a
    // looped effect.
    if (m_Effect)
        m_RunState.m_EmittersStopped = true;
}

void CParticleEffect2D::ResumeEmitters()
{
    // For a playing effect clearing the flag is all that happens, as Play returns at once; a
    // stopped one begins a new run.
    if (m_Effect)
        m_RunState.m_EmittersStopped = false;
    Play();
}

void CParticleEffect2D::Restart()
{
    if (m_Effect)
        m_RunState.m_EmittersStopped = false;
    Play();
}

void CParticleEffect2D::Collapse(const vec2& point, float time, float age)
{
    if (!m_Effect)
        return;
    const vec2 local = WorldToLocal(point, true);
    const vec2 carried = TransformPoint(local, GetEffectTransform());
    CParticleSimulation::CollapseParticles(*m_Effect, m_RunState, carried, local, time, age);
}

void CParticleEffect2D::SetAutoDelete(bool autoDelete)
{
    m_BoolFields = autoDelete ? (m_BoolFields | kAutoDeleteBit) : (m_BoolFields & ~kAutoDeleteBit);
}

void CParticleEffect2D::SetLooped(bool looped)
{
    if (std::shared_ptr<IProperty> property = FindProperty("Looped", ""))
        property->SetValue(looped);
}

bool CParticleEffect2D::IsEmitting() const
{
    return IsPlaying() && !m_RunState.m_EmittersStopped;
}

bool CParticleEffect2D::IsAlive() const
{
    return m_RunState.m_Alive;
}

void CParticleEffect2D::SyncEmitterGfx(bool rebuild)
{
    const size_t count = m_RunState.m_Emitters.size();
    if (rebuild || m_EmitterGfx.size() != count)
    {
        // Surplus drawables go from the end, so the others keep their emitter's index: with three
        // drawables and a count of one, places 2 and 1 go and place 0 stays.
        while (m_EmitterGfx.size() > count)
        {
            std::shared_ptr<IGfxParticleEmitter2D> last = std::move(m_EmitterGfx.back());
            m_EmitterGfx.pop_back();
            if (!last)
                continue;
            const std::shared_ptr<IGfxObject2D> drawable(last, static_cast<IGfxObject2D*>(last.get()));
            if (std::shared_ptr<IGfxScene2D> scene = GetRenderScene())
                scene->RemoveObject(drawable);
            RemoveGfx(drawable);
        }
        while (m_EmitterGfx.size() < count)
        {
            // A renderer without emitter drawables leaves the place empty, so the places still match the
            // emitters and no drawable is asked for again on every frame.
            std::shared_ptr<IGfxObject2D> drawable = AddParticleEmitter2D();
            IGfxParticleEmitter2D* emitter = drawable ? drawable->AsParticleEmitter2D() : nullptr;
            if (emitter == nullptr)
            {
                m_EmitterGfx.emplace_back();
                continue;
            }
            drawable->SetColor(GetColorAbsolute());
            // The entry shares ownership with the drawable but points at its emitter interface, so
            // it keeps the whole drawable alive.
            m_EmitterGfx.emplace_back(drawable, emitter);
        }
        if (m_Effect)
        {
            const bool visible = IsVisible();
            // The shared effect can gain or lose emitters after the run state was built, so the
            // loop stays within the indexes both have.
            const size_t described = std::min(count, m_Effect->GetEmitterCount());
            for (size_t i = 0; i < described; ++i)
            {
                IGfxParticleEmitter2D* drawable = m_EmitterGfx[i].get();
                if (drawable == nullptr)
                    continue;
                const SEmitterDescriptor& emitter = m_Effect->m_Emitters[i];
                drawable->SetTexture(emitter.m_Texture);
                drawable->SetBlendMode(static_cast<int32_t>(emitter.m_AlphaBlendMode));
                drawable->SetVisible(visible);
                // A world-space emitter takes the scene's view alone and does not follow the
                // object; any other is placed inside the object.
                if (emitter.m_WorldSpace)
                    drawable->SetAbsoluteTransform(GetSceneTransformation());
                else
                    drawable->SetTransform(EmitterPlacement(emitter));
            }
        }
    }
    // Done on each call, while the settings above wait for a rebuild or a changed count.
    for (size_t i = 0; i < count; ++i)
    {
        if (IGfxParticleEmitter2D* drawable = m_EmitterGfx[i].get())
            drawable->SetParticles(m_RunState.m_Emitters[i].m_Render);
    }
}

void CParticleEffect2D::LoadEffectInstance()
{
    std::shared_ptr<CEffectManager> manager = CEffectManager::GetInstance();
    m_Effect = manager ? manager->GetEffect(m_EffectFile, true) : nullptr;
    if (m_Effect)
        CParticleSimulation::ResetRunState(*m_Effect, m_RunState, GetEffectTransform());
}

bool CParticleEffect2D::IsAnimating(float& remaining)
{
    // A looped or endless effect is left to the base's answer, as its end would never come by
    // itself. FastForward stops the effect under this same condition.
    if (IsPlaying() && ((!IsLooped() && (!m_Effect || CParticleSimulation::EndsByItself(*m_Effect))) ||
                        m_RunState.m_EmittersStopped))
        return true;
    return CHierarchyObject2D::IsAnimating(remaining);
}

void CParticleEffect2D::FastForward()
{
    CHierarchyObject2D::FastForward();
    if (!IsPlaying())
        return;
    // A looped or endless effect plays on; one that ends by itself, or whose emitters stopped, ends now.
    if ((!IsLooped() && (!m_Effect || CParticleSimulation::EndsByItself(*m_Effect))) || m_RunState.m_EmittersStopped)
        Stop();
}

bool CParticleEffect2D::HitTest(const vec2& point)
{
    // The bounds are strict and centred on the local origin: at 50 by 50, (24, -24) is a hit and
    // (25, 0) is not, and a width or height of zero is never hit.
    const vec2 local = WorldToLocal(point, true);
    const float halfWidth = m_Width / 2.0f;
    const float halfHeight = m_Height / 2.0f;
    return -halfWidth < local.x && local.x < halfWidth && -halfHeight < local.y && local.y < halfHeight;
}

void CParticleEffect2D::Update(float frameTime)
{
    CHierarchyObject2D::Update(frameTime);
    // A copy made to play once and go that has no effect to run would otherwise stay for ever.
    if (!m_Effect && IsPlaying() && IsAutoDelete() && frameTime > 0.0f)
    {
        Stop();
        return;
    }
    // The negated comparison turns away a NaN frame time along with zero and negative ones.
    if (!m_Effect || !(frameTime > 0.0f) || !IsPlaying())
        return;
    const matrix4& transform = GetEffectTransform();
    // With a multiplier of 0.5, a frame time of 0.02 steps the effect by 0.01. The answer tells
    // SyncEmitterGfx whether to rebuild the drawables.
    const bool rebuilt =
        CParticleSimulation::StepEffect(*m_Effect, m_RunState, transform, frameTime * m_TimeMultiplier);
    SyncEmitterGfx(rebuilt);
    if (m_RunState.m_Alive)
        return;
    // A loop bypasses StartRun, so Offset Start is not applied again and OnLoop is raised, not
    // OnPlay.
    if (IsLooped() && !m_RunState.m_EmittersStopped)
    {
        CParticleSimulation::RestartRunState(*m_Effect, m_RunState, GetEffectTransform());
        SyncEmitterGfx(false);
        RaiseEvent(kEffectOnLoop);
    }
    else
    {
        Stop();
    }
}

bool CParticleEffect2D::CheckContent(IContentErrorReporter& reporter)
{
    if (m_EffectFile.find_first_not_of(" \t\r\n") != std::string::npos)
        return true;
    reporter.Report("Empty particle effect", GetName(), 0, this);
    return false;
}

void CParticleEffect2D::EnterLocation()
{
    CHierarchyObject2D::EnterLocation();
    if ((m_BoolFields & kAutostartBit) != 0)
    {
        Play();
        if ((m_BoolFields & kAutostartOnceBit) != 0)
            m_BoolFields &= ~kAutostartBit;
    }
    // Follows Play, so the drawables match the run just started. The forced rebuild applies
    // texture, blend mode and placement even when the count already fits.
    SyncEmitterGfx(true);
}

void CParticleEffect2D::Destroy()
{
    CHierarchyObject2D::Destroy();
    m_EmitterGfx.clear();
    // The manager can drop the entry of a missing effect once no object holds its instance, so the
    // reference is given up here.
    m_Effect.reset();
}

void CParticleEffect2D::OnCreate(bool loading)
{
    CHierarchyObject2D::OnCreate(loading);
    if (loading)
        return;
    m_Width = 50.0f;
    m_Height = 50.0f;
    LoadEffectInstance();
}

void CParticleEffect2D::OnLoad()
{
    CHierarchyObject2D::OnLoad();
    LoadEffectInstance();
    // The playing bit is a registered field and can arrive with the loaded values; the run then
    // starts without raising OnPlay.
    if (IsPlaying())
        StartRun();
}

void CParticleEffect2D::OnPropertyChange(const CClassField* field)
{
    if (s_ParticleEffectFileField.Is(field))
    {
        // The playing bit stays, so a playing object goes on with the new effect from a reset run
        // state.
        LoadEffectInstance();
    }
    else if (s_PivotField.Is(field))
    {
        // The pivot is turned into a move: the effect's origin is the object's position.
        const vec2 scaled{m_Pivot.x * m_Scale.x, m_Pivot.y * m_Scale.y};
        // For a pivot of (10, 0), a scale of 2 and a rotation of pi/2, scaled is (20, 0) and the
        // move is (0, 20). It must be computed before the pivot is cleared.
        const float c = std::cos(m_Rotation);
        const float s = std::sin(m_Rotation);
        m_Pivot = vec2{0.0f, 0.0f};
        m_PreviousPivot = vec2{0.0f, 0.0f};
        MarkCaches(kCacheTransformation);
        Move(vec2{scaled.x * c - scaled.y * s, scaled.x * s + scaled.y * c});
    }
    else if (s_WidthField.Is(field) || s_HeightField.Is(field))
    {
        // The size is only the hit area.
    }
    else
    {
        CHierarchyObject2D::OnPropertyChange(field);
    }
}

void CParticleEffect2D::GatherResourceFiles(std::vector<std::string>& files)
{
    if (m_EffectFile.empty())
        return;
    // Names both places the manager looks in: for fx/fire.nilo_effect first fx/fire.tovraeffect,
    // then what the environment resolves for the name as given.
    files.push_back(CEffectManager::LookupName(m_EffectFile) + CEffectManager::kEffectExtension);
    if (ISceneEnvironment* environment = SceneServices().m_Environment)
        environment->ResolveResourceFile(m_EffectFile, files);
}

bool CParticleEffect2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The flag fields share the one word m_BoolFields, each through its own bit, so the methods
    // above test and set the same state the properties show.
    type->AddField(CreateFlagField("", "Looped", &CParticleEffect2D::m_BoolFields, kLoopedBit)) |
        FieldDescription("Select to automatically restart the emitter after it expires.");
    type->AddField(CreateFlagField("", "Autostart", &CParticleEffect2D::m_BoolFields, kAutostartBit)) |
        FieldDescription("Automatically start emitting particles.");
    type->AddField(CreateFlagField("", "Autostart Once", &CParticleEffect2D::m_BoolFields, kAutostartOnceBit)) |
        FieldDescription("Select to clear autostart flag after first invoke.");
    type->AddField(CreateFlagField("", "Offset Start", &CParticleEffect2D::m_BoolFields, kOffsetStartBit)) |
        FieldDescription("Start the effect at fixed time offset of the emitter.");
    type->AddField(CreateFlagField("", "On Top", &CParticleEffect2D::m_BoolFields, kOnTopBit)) |
        FieldDescription("Render the particle on top of everything.");
    type->AddField(CreateField("", "Time Multiplier", &CParticleEffect2D::m_TimeMultiplier)) |
        FieldDescription("Time multiplier used to slow down or speed up the effect animation.");
    // The handle is kept so that OnPropertyChange can recognise this field and load the newly
    // named effect.
    s_ParticleEffectFileField.Set(type->AddField(CreateField("", "Effect File", &CParticleEffect2D::m_EffectFile)) |
                          FieldFlags(kFieldFileName) | FieldFileFilter("Effect (*.tovraeffect)") |
                          FieldDescription("Effect file associated with this object."));
    type->AddField(CreateFlagField("", "Auto Delete", &CParticleEffect2D::m_BoolFields, kAutoDeleteBit));
    type->AddField(CreateFlagField("", "Playing", &CParticleEffect2D::m_BoolFields, kPlayingBit)) |
        FieldFlags(0x1);
    // RaiseEvent serves actions and triggers by the same name, so each event is registered twice:
    // here as a field for its actions, below as a trigger.
    for (const char* name : {kEffectOnPlay, kEffectOnStop, kEffectOnLoop})
    {
        type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    }
    type->AddFunction(CreateFunction("Play", &CParticleEffect2D::Play));
    type->AddFunction(CreateFunction("Stop", &CParticleEffect2D::Stop));
    type->AddFunction(CreateFunction("StopEmitters", &CParticleEffect2D::StopEmitters));
    for (const char* name : {kEffectOnPlay, kEffectOnStop, kEffectOnLoop})
        type->AddTrigger(CreateTrigger<>(name));
    return true;
}
} // namespace Tovra
