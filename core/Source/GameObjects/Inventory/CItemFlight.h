#pragma once
// The short-lived panel that carries the picture of an item (or of any panel) across the screen: from where
// it was picked up, through an optional pause point, into its inventory slot, or from the hand back to the
// map. It flies leg by leg along a curved path, scales and rotates towards each target, drags a trail
// particle, tells the flown object when it starts and ends ("OnFlightStart", "OnFlightEnd"), fires
// "OnFinished" and removes itself.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CHierarchyObject2D;
class CItem;
class CParticleEffect2D;

class CItemFlight : public CPanel
{
    TV_RTTI_CLASS(CItemFlight, CPanel)

public:
    static constexpr const char* kParticleName = "____ITEM__PARTCLE";

    ~CItemFlight() override;

    // With the icon the flight shows the item's icon at its own size, centred; without, the item's picture.
    virtual void SetItem(const std::shared_ptr<CItem>& item, bool useIcon);
    virtual void SetObject(const std::shared_ptr<CPanel>& object);
    virtual void SetStartPosition(float x, float y) { m_StartPosition = vec2{x, y}; }
    virtual void SetParticleTemplate(const std::shared_ptr<CParticleEffect2D>& particle)
    {
        m_ParticleTemplate = particle;
    }
    virtual void SetStartScale(float x, float y) { m_StartScale = vec2{x, y}; }
    virtual void SetStartRotation(float rotation) { m_StartRotation = rotation; }
    virtual void SetSpeed(float speed) { m_Speed = speed; }
    virtual void SetSpeedSineMultiplier(float multiplier);
    virtual void SetMinDuration(float seconds) { m_MinDuration = seconds; }
    virtual void SetParticleEnabled(bool enabled) { m_ParticleEnabled = enabled; }
    virtual void Start();
    // A target that follows the object's absolute position while it lives.
    virtual void AddTarget(const std::shared_ptr<CHierarchyObject2D>& object, float endScaleX,
                           float endScaleY, float pause);
    virtual void AddTargetPoint(const vec2& point, float endScaleX, float endScaleY, float pause);
    virtual std::shared_ptr<CPanel> GetFlownObject() const { return m_Flown.lock(); }
    virtual void StartLeg();
    virtual void Arrive();
    virtual void FinishLeg();
    virtual std::shared_ptr<CParticleEffect2D> GetParticle();
    virtual void RestartParticle();
    virtual void StopParticle();
    virtual void FadeOutAndDisconnect();

    bool IsRunning() const { return m_Running; }
    bool IsPausing() const { return m_Pausing; }
    size_t GetTargetCount() const { return m_Targets.size(); }
    float GetLegRate() const { return m_Rate; }
    float GetSpeedSineMultiplier() const { return m_SpeedSineMultiplier; }
    // The Catmull-Rom points of the current leg: outer start, start, end, outer end.
    const vec2& GetOuterStartPoint() const { return m_OuterStart; }
    const vec2& GetOuterEndPoint() const { return m_OuterEnd; }
    // Runs every live item flight to its end: a game saved meanwhile keeps the arrivals.
    static void FinishAllFlights();

    void Update(float frameTime) override;
    void FastForward() override;
    bool IsAnimating(float& remaining) override;
    void RefreshRenderState() override;
    void Destroy() override;

private:
    struct STarget
    {
        std::weak_ptr<CHierarchyObject2D> object;
        vec2 position;
        vec2 endScale;
        float endRotation = 0.0f;
        float pause = 0.0f;
    };

    vec2 CurrentEndPoint() const;
    // The point of the current leg's curve at t.
    vec2 PointAt(float t) const;
    void CallFlown(const char* function);
    void Remove();

    bool m_Running = false;
    bool m_Pausing = false;
    bool m_ParticleEnabled = false;
    // The leg arrives at the next update (a leg without length or speed).
    bool m_ArriveNow = false;
    // The flown object heard the end of the flight, or never will.
    bool m_Ended = false;
    vec2 m_OuterStart{0.0f, 0.0f};
    vec2 m_LegStart{0.0f, 0.0f};
    vec2 m_LegEnd{0.0f, 0.0f};
    vec2 m_OuterEnd{0.0f, 0.0f};
    float m_Progress = 0.0f;
    float m_EasedProgress = 0.0f;
    float m_Rate = 0.0f;
    float m_SpeedSineMultiplier = 1.5f;
    float m_Speed = 300.0f;
    float m_MinDuration = 0.0f;
    vec2 m_StartScale{1.0f, 1.0f};
    vec2 m_LegStartScale{1.0f, 1.0f};
    vec2 m_StartPosition{0.0f, 0.0f};
    float m_StartRotation = 0.0f;
    float m_LegStartRotation = 0.0f;
    float m_PauseLeft = 0.0f;
    std::weak_ptr<CPanel> m_Flown;
    std::weak_ptr<CParticleEffect2D> m_Particle;
    std::weak_ptr<CParticleEffect2D> m_ParticleTemplate;
    std::weak_ptr<CHierarchyObject> m_Zoom;
    std::vector<STarget> m_Targets;
};
} // namespace Tovra
