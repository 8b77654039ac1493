#pragma once
// The match-many power-up: a progress bar under the board that counts the objects of its template leaving
// the board. Full, the player picks it up (grab, or drag on touch input), carries it over the board and lets
// go near a piece: it plays its use effects, goes home, waits its delay, empties and sets off a blast at the
// drop point, then shakes the board. While it is carried nothing else on the board takes the pointer and
// cursor layer 8 is hidden; every way out of the hold gives both back.

#include <cstdint>
#include <memory>
#include <set>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CProgressBar.h"

namespace Tovra
{
class CMatchManyMinigame;
class CMMObject;
class CParticleEffect2D;
class CScenario;

class CMMPowerExplosion : public CProgressBar
{
    TV_RTTI_CLASS(CMMPowerExplosion, CProgressBar)

public:
    // The widget filter's group and the cursor layer the hold takes.
    static constexpr int32_t kFilterGroup = 5;
    static constexpr int32_t kCursorLayer = 8;
    // A drop this far from the nearest piece or farther is refused.
    static constexpr float kDropReach = 50.0f;
    static constexpr int32_t kCarriedRenderOrder = 60000;

    CMMPowerExplosion();
    ~CMMPowerExplosion() override;

    std::shared_ptr<CMatchManyMinigame> GetMinigame() const;
    // A piece left the board: one more when it is of the template; the bar follows either way.
    void OnObjectCollected(const std::shared_ptr<CMMObject>& object);
    bool MatchesTemplate(const std::shared_ptr<CMMObject>& object) const;
    void ResetProgress();
    void OnOpenDialog();

    int32_t GetCount() const { return m_Count; }
    int32_t GetActivationCount() const { return m_ActivationCount; }
    bool IsFull() const { return m_ActivationCount > 0 && m_Count == m_ActivationCount; }
    bool IsHeld() const { return m_Held; }
    const vec2& GetHomePosition() const { return m_HomePosition; }
    const vec2& GetExplosionPoint() const { return m_ExplosionPoint; }
    float GetDelayTimer() const { return m_DelayTimer; }
    bool IsConnected() const { return m_Connected; }
    std::shared_ptr<CScenario> GetUseScenario() const;

    // ---- Steps of a hold and a drop
    void CancelHold();
    void BlockBoardInput();
    void UnblockBoardInput();
    void UseAt(const vec2& point);
    void Detonate();
    void FitUseScenarioHeight();
    void FitUseScenarioX();

    // ---- Overrides
    void Update(float frameTime) override;
    void RefreshRenderState() override;
    void EnterLocation() override;
    void LeaveLocation() override;
    void OnLoad() override;
    void Destroy() override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void GrabStart(SGrabGestureEventInfo& gesture) override;
    void GrabUpdate(SGrabGestureEventInfo& gesture) override;
    void GrabEnd(SGrabGestureEventInfo& gesture) override;
    void GrabCancel(SGrabGestureEventInfo& gesture) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;
    bool KeyboardKeyDown(int32_t /*key*/) override { return false; }

private:
    void PickUp();
    void Carry(const vec2& point);
    void ConnectDialogs();
    void ShowProgress();
    // Every track's target moved onto the nearest piece along one axis and every vec2 key given its place.
    void FitUseScenario(bool height);

    int32_t m_ActivationCount = 50;
    reference_ptr<CMMObject> m_ObjectTemplate;
    float m_ShakePower = 15000.0f;
    int32_t m_ShakeCount = 1;
    float m_ShakeInterval = 0.1f;
    int32_t m_ExplosionType = 0;
    int32_t m_ExplosionSize = 3;
    int32_t m_ExplosionMaxOffset = 3;
    reference_ptr<CParticleEffect2D> m_ParticleEffect;
    bool m_CenterParticleEffect = true;
    reference_ptr<CScenario> m_OnFullScenario;
    reference_ptr<CScenario> m_OnUseScenario;
    reference_ptr<CScenario> m_ProgressScenario;
    bool m_FitToMouseHeight = false;
    bool m_FitToMouseX = false;
    float m_DelayToExplosion = 0.0f;
    int32_t m_Count = 0;

    bool m_Held = false;
    vec2 m_HomePosition{0.0f, 0.0f};
    mutable std::weak_ptr<CMatchManyMinigame> m_Minigame;
    vec2 m_ExplosionPoint{0.0f, 0.0f};
    float m_DelayTimer = -1.0f;
    bool m_Connected = false;
    bool m_ConnectAtFirstFrame = true;
};
} // namespace Tovra
