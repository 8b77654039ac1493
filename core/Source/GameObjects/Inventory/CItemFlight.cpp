/*
 * Moves a panel showing another object's picture through a queue of targets, one leg at a time.
 * Picture, start values and targets are set first; Start then places the panel, and StartLeg works
 * out a curve and a rate from where it stands. Update follows the curve until Arrive snaps to the
 * end and holds any pause, after which FinishLeg drops the target and starts the next leg or ends
 * the flight. The flown object is held weakly, and m_Ended keeps it from hearing the end twice.
 * Started flights also sit in one static list, through which FinishAllFlights completes them
 * without waiting for frames.
 */
#include "core/Source/GameObjects/Inventory/CItemFlight.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/GameObjects/Inventory/InventorySupport.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CItemFlight, 0)

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;
// Below this a leg has no direction: it flies straight.
constexpr float kShortestLeg = 0.001f;
// Each sample off the screen cuts the bend to three quarters, so the tenth pass tries at most
// 0.75^9, about 0.075, of the first bend. If that still leaves the screen, the curve stands as it
// is.
constexpr int32_t kBendPasses = 10;
constexpr float kZoomFadeSeconds = 0.25f;

// The live item flights, so that a save can finish those of every hierarchy.
std::vector<CItemFlight*>& LiveFlights()
{
    // Raw pointers that own nothing: Start adds a flight, and Remove, Destroy and the destructor
    // each erase it. Erasing one already gone does nothing, so these may follow one another in any
    // order.
    static std::vector<CItemFlight*> s_Flights;
    return s_Flights;
}

// Passes through b at t = 0 and c at t = 1; a and d only shape the way between. At t = 0.5 the
// weights of a, b, c, d are -0.0625, 0.5625, 0.5625, -0.0625, so outer points pulled to one side
// push the middle to the other.
vec2 CatmullRom(const vec2& a, const vec2& b, const vec2& c, const vec2& d, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    return b * ((3.0f * t3 - 5.0f * t2 + 2.0f) * 0.5f) + a * ((-t3 + 2.0f * t2 - t) * 0.5f) +
           c * ((-3.0f * t3 + 4.0f * t2 + t) * 0.5f) + d * ((t3 - t2) * 0.5f);
}

float Length(const vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}
} // namespace

bool CItemFlight::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddTrigger(CreateTrigger<>("OnFinished"));
    // Start and FadeOutAndDisconnect connect and disconnect by this same text; change all three
    // together.
    type->AddFunction(CreateFunction("OnZoomClosed", &CItemFlight::FadeOutAndDisconnect));
    return true;
}

CItemFlight::~CItemFlight()
{
    std::erase(LiveFlights(), this);
}

void CItemFlight::SetSpeedSineMultiplier(float multiplier)
{
    // A NaN would pass through clamp and spoil the eased progress for the rest of the leg, so
    // non-finite values become 0, a steady speed.
    m_SpeedSineMultiplier = std::isfinite(multiplier) ? std::clamp(multiplier, 0.0f, 1.0f) : 0.0f;
}

void CItemFlight::SetItem(const std::shared_ptr<CItem>& item, bool useIcon)
{
    m_Flown = item;
    if (!item)
        return;
    SetPivot(vec2{0.0f, 0.0f});
    if (useIcon)
    {
        SetTexture(item->GetIcon());
        SetSizeFromTexture();
        // Has to follow SetSizeFromTexture, as it halves the new size: a 64 by 48 icon gets the
        // pivot 32, 24.
        SetPivot(vec2{GetWidth() * 0.5f, GetHeight() * 0.5f});
    }
    else
    {
        SetTexture(item->GetTextureName());
        SetWidth(item->GetWidth());
        SetHeight(item->GetHeight());
        SetPivot(item->GetPivot());
    }
    SetColor(item->GetColor());
    SetLoop(true);
    Play();
    SetBlendMode(1);
}

void CItemFlight::SetObject(const std::shared_ptr<CPanel>& object)
{
    m_Flown = object;
    if (!object)
        return;
    SetPivot(vec2{0.0f, 0.0f});
    SetTexture(object->GetTextureName());
    SetWidth(object->GetWidth());
    SetHeight(object->GetHeight());
    SetPivot(object->GetPivot());
    SetBlendMode(1);
}

void CItemFlight::AddTarget(const std::shared_ptr<CHierarchyObject2D>& object, float endScaleX,
                            float endScaleY, float pause)
{
    STarget target;
    target.object = object;
    // Kept as the fallback for when the object dies: the leg then heads for where the object was
    // when added, not where it was last seen.
    target.position = object ? object->GetPositionAbsolute() : vec2{0.0f, 0.0f};
    target.endScale = vec2{endScaleX, endScaleY};
    target.pause = pause;
    m_Targets.push_back(target);
}

void CItemFlight::AddTargetPoint(const vec2& point, float endScaleX, float endScaleY, float pause)
{
    STarget target;
    target.position = point;
    target.endScale = vec2{endScaleX, endScaleY};
    target.pause = pause;
    m_Targets.push_back(target);
}

void CItemFlight::CallFlown(const char* function)
{
    CallReflected(m_Flown.lock(), function, GetSelf());
}

void CItemFlight::Start()
{
    std::shared_ptr<CPanel> flown = m_Flown.lock();
    if (!flown)
        return;
    // A second Start must not list the flight twice.
    if (std::find(LiveFlights().begin(), LiveFlights().end(), this) == LiveFlights().end())
        LiveFlights().push_back(this);
    if (!m_Targets.empty())
    {
        // Only the last target's zoom content is watched; when it hides, the flight fades out.
        std::shared_ptr<CHierarchyObject2D> last = m_Targets.back().object.lock();
        if (std::shared_ptr<CHierarchyObject> zoom = last ? last->GetZoomContent() : nullptr)
        {
            m_Zoom = zoom;
            zoom->ConnectTriggerTo("OnHiding", this, "OnZoomClosed", false);
        }
    }
    vec2 hotspot{0.0f, 0.0f};
    if (std::shared_ptr<CItem> item = DynamicCast<CItem>(flown))
        hotspot = item->GetHotspotOffset();
    // Position, rotation and scale must be set before StartLeg, which reads them back as the start
    // of the first leg.
    SetPositionAbsolute(m_StartPosition - hotspot);
    SetRotationAbsolute(m_StartRotation);
    SetScale(m_StartScale);
    CallFlown("OnFlightStart");
    StartLeg();
}

vec2 CItemFlight::CurrentEndPoint() const
{
    if (m_Targets.empty())
        return m_LegEnd;
    const STarget& target = m_Targets.front();
    if (std::shared_ptr<CHierarchyObject2D> object = target.object.lock())
        return object->GetPositionAbsolute();
    return target.position;
}

vec2 CItemFlight::PointAt(float t) const
{
    return CatmullRom(m_OuterStart, m_LegStart, m_LegEnd, m_OuterEnd, t);
}

void CItemFlight::StartLeg()
{
    if (m_Targets.empty())
        return;
    if (m_ParticleEnabled)
        RestartParticle();
    m_LegEnd = CurrentEndPoint();
    SScreenSize screen = CurrentProjectWideScreenSize();
    if (screen.m_Width <= 0 || screen.m_Height <= 0)
        screen = IHierarchyProject::kNoProjectScreen;
    const float width = static_cast<float>(screen.m_Width);
    float bottom = static_cast<float>(screen.m_Height);
    // A target below the screen would make the samples near it fail in every pass, so the limit
    // moves 20 under it.
    if (m_LegEnd.y > bottom)
        bottom = m_LegEnd.y + 20.0f;
    m_LegStartScale = GetScale();
    m_LegStart = GetPositionAbsolute();
    const vec2 d = m_LegEnd - m_LegStart;
    const float distance = Length(d);
    // A leg that starts where it ends has no direction to bend from: it flies straight.
    vec2 side{0.0f, 0.0f};
    if (distance > kShortestLeg && std::isfinite(distance))
    {
        const vec2 n = d * (1.0f / distance);
        // Of the two normals, this picks the one with y not negative for either direction of
        // flight, so the path sags towards larger y whether it goes left or right.
        side = m_LegEnd.x < m_LegStart.x ? vec2{n.y, -n.x} : vec2{-n.y, n.x};
    }
    const vec2 outerStartBase = m_LegStart - d * (1.0f / 3.0f);
    const vec2 outerEndBase = m_LegStart + d * (4.0f / 3.0f);
    float bend = distance;
    float length = 0.0f;
    for (int32_t pass = 0; pass < kBendPasses; ++pass)
    {
        // The outer points go against the side, which bulges the curve along it. A level leg of
        // 400 moves them by 1000, and the middle sags by 2 * 0.0625 * 1000 = 125.
        m_OuterStart = outerStartBase - side * (2.5f * bend);
        m_OuterEnd = outerEndBase - side * (2.5f * bend);
        m_Progress = 0.0f;
        m_EasedProgress = 0.0f;
        length = 0.0f;
        bool failed = false;
        vec2 previous = m_LegStart;
        for (int32_t i = 1; i <= 9; ++i)
        {
            const vec2 sample = PointAt(0.1f * static_cast<float>(i));
            length += Length(sample - previous);
            previous = sample;
            if (sample.y > bottom || sample.x < 0.0f || sample.x > width)
            {
                // Applies once per failing sample, not per pass: three of them leave about 0.42 of
                // the bend for the next try.
                bend *= 0.75f;
                failed = true;
            }
        }
        if (!failed)
            break;
    }
    float horizontal = 1.0f;
    // Converts the length to view units, so the speed is measured in the view and not in a scaled
    // scene.
    if (std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(GetScene()))
        horizontal = scene->SceneVectorToView(vec2{1.0f, 0.0f}).x;
    length *= horizontal;
    // Stretches the length and not the time: with speed 300, length 150 and a minimum of 1 second,
    // the length becomes 300 and the rate 1.
    if (m_MinDuration > length / m_Speed)
        length = m_MinDuration * m_Speed;
    // Share of the leg flown per second: 300 over a length of 600 gives 0.5, a leg of two seconds.
    m_Rate = m_Speed / length;
    // A leg without length, or a speed that never gets anywhere, arrives at the next update.
    m_ArriveNow = !(m_Rate > 0.0f) || !std::isfinite(m_Rate);
    if (m_ArriveNow)
        m_Rate = 0.0f;
    m_LegStartRotation = GetRotation();
    m_Running = true;
}

void CItemFlight::Update(float frameTime)
{
    CPanel::Update(frameTime);
    if (!m_Running)
        return;
    if (m_Pausing)
    {
        m_PauseLeft -= frameTime;
        if (m_PauseLeft <= 0.0f)
            FinishLeg();
        return;
    }
    if (m_Flown.expired())
    {
        m_Running = false;
        Remove();
        return;
    }
    // Read anew each frame so the curve follows a moving target; the outer points and the rate
    // stay as StartLeg set them.
    m_LegEnd = CurrentEndPoint();
    if (m_ArriveNow)
    {
        Arrive();
        return;
    }
    const float step = frameTime * m_Rate;
    m_Progress += step;
    const float h = m_SpeedSineMultiplier;
    const float w = (std::sin(2.0f * kPi * m_Progress - kPi / 2.0f) + 1.0f) / 2.0f;
    // The wave w averages one half over a leg, so the factor averages 1 for any h and the eased
    // progress ends close to 1 along with the plain one. With h = 1 it runs from 0.5 at the ends
    // to 1.5 midway.
    m_EasedProgress += step * (w * h + (2.0f - h) / 2.0f);
    if (m_Progress >= 1.0f)
    {
        Arrive();
        return;
    }
    SetPositionAbsolute(PointAt(m_EasedProgress));
    const STarget& target = m_Targets.front();
    // Rises smoothly from 0 to 1, with 0.5 at half progress. No target sets an end rotation, so
    // each leg turns towards 0.
    const float o = (std::sin(kPi * m_Progress - kPi / 2.0f) + 1.0f) / 2.0f;
    SetScale(m_LegStartScale + (target.endScale - m_LegStartScale) * o);
    SetRotation(m_LegStartRotation + o * (target.endRotation - m_LegStartRotation));
}

void CItemFlight::Arrive()
{
    if (!m_Running || m_Flown.expired() || m_Targets.empty())
        return;
    const STarget& target = m_Targets.front();
    SetPositionAbsolute(m_LegEnd);
    SetScale(target.endScale);
    SetRotation(target.endRotation);
    if (target.pause > 0.0f)
    {
        m_Pausing = true;
        m_PauseLeft = target.pause;
        return;
    }
    FinishLeg();
}

void CItemFlight::FinishLeg()
{
    if (!m_Targets.empty())
        m_Targets.erase(m_Targets.begin());
    m_Running = false;
    m_Pausing = false;
    m_PauseLeft = 0.0f;
    m_ArriveNow = false;
    if (m_ParticleEnabled)
        StopParticle();
    if (!m_Targets.empty())
    {
        // The next leg begins from the position and scale just reached. One without length waits
        // for the next Update, so a row of them does not recurse.
        StartLeg();
        return;
    }
    // The flight is gone once this returns; its listeners may drop the last other owner.
    const std::shared_ptr<CHierarchyObject> keep = GetSelfAs<CHierarchyObject>();
    // Set before the call, so a Destroy that follows or is caused by a listener does not report
    // the end again.
    m_Ended = true;
    CallFlown("OnFlightEnd");
    if (std::shared_ptr<CParticleEffect2D> particle = m_Particle.lock(); m_ParticleEnabled && particle)
    {
        particle->Rename(GetName() + "__particle");
        particle->StopEmitters();
        // Moved out before Remove, so the trail's last particles can outlive the flight; the clone
        // was set to delete itself.
        if (std::shared_ptr<CHierarchyObject> parent = GetParent())
            particle->MoveTo(parent, true);
    }
    FireTrigger("OnFinished");
    FadeOutAndDisconnect();
    Remove();
}

void CItemFlight::Remove()
{
    std::erase(LiveFlights(), this);
    if (m_pHierarchy != nullptr)
        m_pHierarchy->DestroyObject(GetSelfAs<CHierarchyObject>());
}

void CItemFlight::FastForward()
{
    CPanel::FastForward();
    if (!m_Running)
        return;
    // Arrive may end in Remove, yet m_Pausing is read after it.
    const std::shared_ptr<CHierarchyObject> keep = GetSelfAs<CHierarchyObject>();
    if (m_Pausing)
    {
        FinishLeg();
        return;
    }
    m_LegEnd = CurrentEndPoint();
    Arrive();
    if (m_Pausing)
        FinishLeg();
}

bool CItemFlight::IsAnimating(float& remaining)
{
    if (m_Running && !m_Flown.expired())
        return true;
    return CPanel::IsAnimating(remaining);
}

void CItemFlight::RefreshRenderState()
{
    CPanel::RefreshRenderState();
    if (std::shared_ptr<IGfx2DRenderer> renderer = GetGfx2DRenderer())
        SetRenderOrder(renderer->NextRenderOrder());
}

std::shared_ptr<CParticleEffect2D> CItemFlight::GetParticle()
{
    if (std::shared_ptr<CParticleEffect2D> particle = m_Particle.lock())
        return particle;
    if (std::shared_ptr<CParticleEffect2D> child = DynamicCast<CParticleEffect2D>(FindChild(kParticleName)))
    {
        m_Particle = child;
        return child;
    }
    std::shared_ptr<CParticleEffect2D> pattern = m_ParticleTemplate.lock();
    if (!pattern || m_pHierarchy == nullptr)
        return nullptr;
    std::shared_ptr<CParticleEffect2D> copy =
        DynamicCast<CParticleEffect2D>(m_pHierarchy->CloneObject(pattern, GetSelfAs<CHierarchyObject>()));
    if (!copy)
        return nullptr;
    // Under this name the FindChild above finds the clone again.
    copy->Rename(kParticleName);
    copy->SetPosition(vec2{0.0f, 0.0f});
    copy->SetAutoDelete(true);
    m_Particle = copy;
    return copy;
}

void CItemFlight::RestartParticle()
{
    if (std::shared_ptr<CParticleEffect2D> particle = GetParticle())
        particle->ResumeEmitters();
}

void CItemFlight::StopParticle()
{
    if (std::shared_ptr<CParticleEffect2D> particle = GetParticle())
        particle->StopEmitters();
}

void CItemFlight::FadeOutAndDisconnect()
{
    FadeOut(kZoomFadeSeconds);
    if (std::shared_ptr<CHierarchyObject> zoom = m_Zoom.lock())
        zoom->DisconnectTriggerFrom("OnHiding", this, "OnZoomClosed");
    m_Zoom.reset();
}

void CItemFlight::FinishAllFlights()
{
    // Each pass completes at most one leg of every flight; a flight has a handful of legs.
    for (int32_t pass = 0; pass < 16; ++pass)
    {
        // Owning copies are taken first, because finishing a flight erases it from the live list,
        // which would break a loop over that list. The pass limit also ends the work when a flown
        // object is gone, as Arrive then returns with the flight still running.
        std::vector<std::shared_ptr<CItemFlight>> running;
        for (CItemFlight* flight : LiveFlights())
        {
            if (std::shared_ptr<CItemFlight> alive = flight->GetSelfAs<CItemFlight>();
                alive && alive->m_Running)
                running.push_back(alive);
        }
        if (running.empty())
            return;
        for (const std::shared_ptr<CItemFlight>& flight : running)
            flight->FastForward();
    }
}

void CItemFlight::Destroy()
{
    std::erase(LiveFlights(), this);
    // A flight taken away before it arrived (its hierarchy unloaded, or a save finished it elsewhere)
    // still brings its object home: the item counts the instance it carried.
    if (!m_Ended && m_Running && !m_Flown.expired())
    {
        m_Ended = true;
        m_Running = false;
        CallFlown("OnFlightEnd");
    }
    CPanel::Destroy();
}
} // namespace Tovra
