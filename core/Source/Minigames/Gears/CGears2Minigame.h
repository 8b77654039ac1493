#pragma once
// The gear train: gears the player carries (by grab or drag) onto pins or into put-down areas, motors that
// turn every frame, and the turn spread through the gears that mesh. A train whose steps disagree (an odd
// ring, two motors at odds) jams for the frame. Solved in the first running frame in which every finish
// gear turns with a motor. The lasting state is the pieces' reflected fields; the trains are worked out
// again after each load.

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Gears/GearTrain.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CBaseScene2D;
class CGears2Minigame;
class CParticleEffect2D;
class CWidget;

class CGear2Pin : public CPanel
{
    TV_RTTI_CLASS(CGear2Pin, CPanel)

public:
    static constexpr const char* kAttachedEvent = "OnGearAttached";
    static constexpr const char* kDetachedEvent = "OnGearDetached";

    int32_t GetAllowedGearsMask() const { return m_AllowedGearsMask; }
    void SetAllowedGearsMask(int32_t mask) { m_AllowedGearsMask = mask; }
    void OnCreate(bool loading) override;

private:
    int32_t m_AllowedGearsMask = 1;
};

// An invisible rectangle (centre and size) where a gear may be laid off the pins.
class CGear2PutDownArea : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CGear2PutDownArea, CHierarchyObject2D)

public:
    void OnCreate(bool loading) override;
    void RefreshRenderState() override;
};

class CGear2Object : public CPanel
{
    TV_RTTI_CLASS(CGear2Object, CPanel)

public:
    static constexpr const char* kAttachFailedEvent = "OnAttachFailed";
    static constexpr const char* kSelectedFxName = "SelectedGearFx";
    static constexpr int32_t kCarriedLayer = 13;
    static constexpr int32_t kRestingLayer = 7;

    // ---- Fields
    bool IsGearLocked() const { return m_Locked; }
    void SetGearLocked(bool locked) { m_Locked = locked; }
    float GetRotationSpeed() const { return m_RotationSpeed; }
    void SetRotationSpeed(float speed) { m_RotationSpeed = speed; }
    int32_t GetGearBitMask() const { return m_GearBitMask; }
    void SetGearBitMask(int32_t mask) { m_GearBitMask = mask; }
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius) { m_Radius = radius; }
    void SetSkipAttachPin(const std::shared_ptr<CGear2Pin>& pin);
    std::shared_ptr<CGear2Pin> GetSkipAttachPin() const { return m_SkipAttachPin.lock(); }

    // ---- What the minigame asks of its gears
    std::shared_ptr<CGear2Pin> GetAttachedPin() const { return m_AttachedPin.lock(); }
    void AttachToPin(const std::shared_ptr<CGear2Pin>& pin, bool fire);
    void PutDownAt(const std::shared_ptr<CGear2PutDownArea>& area, const vec2& point);
    void SetHome(const std::shared_ptr<CGear2Pin>& pin, const vec2& position);
    void SetMinigame(const std::shared_ptr<CGears2Minigame>& minigame) { m_Minigame = minigame; }
    void PlaySelectedGearFx();
    void StopSelectedGearFx();
    bool HasSelectedGearFx() const;

    bool IsCarried() const { return m_Carried; }
    const vec2& GetStartPosition() const { return m_StartPosition; }
    SGearTrainState<CGear2Object>& Train() { return m_Train; }
    const SGearTrainState<CGear2Object>& Train() const { return m_Train; }
    std::shared_ptr<CGear2Pin> GetPinForMeshing() const { return m_AttachedPin.lock(); }
    bool IsMeshable() const { return !m_Carried; }
    bool CanHaveNeighbours() const { return true; }

    // ---- Overrides
    void Update(float frameTime) override;
    void OnCreate(bool loading) override;
    // Inspected, the gear shows its reach.
    void RefreshRenderState() override;
    void OnPropertyChange(const CClassField* field) override;
    // Its change adds nothing for the transform and colour fields: a train's turns only mark caches.
    const CHierarchyObject2D* PropertyChangeReference() const override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void GrabStart(SGrabGestureEventInfo& gesture) override;
    void GrabUpdate(SGrabGestureEventInfo& gesture) override;
    void GrabEnd(SGrabGestureEventInfo& gesture) override;
    void GrabCancel(SGrabGestureEventInfo& gesture) override;
    bool IsPointInside(float x, float y) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireMouseButtonDown(int32_t button, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    std::shared_ptr<CGears2Minigame> RunningMinigame() const;
    // Back to where it was picked up, its pin told it is back.
    void ReturnHome();
    void FirePinEvent(const char* event) const;

    bool m_Locked = false;
    float m_RotationSpeed = 0.0f;
    int32_t m_GearBitMask = 1;
    reference_ptr<CGear2Pin> m_SkipAttachPin;
    float m_Radius = 50.0f;
    reference_ptr<CGear2Pin> m_AttachedPin;

    bool m_Carried = false;
    bool m_StartPositionGiven = false;
    vec2 m_StartPosition{0.0f, 0.0f};
    bool m_GrabCancelled = false;
    SGearTrainState<CGear2Object> m_Train;
    std::weak_ptr<CGears2Minigame> m_Minigame;
};

class CGears2Minigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CGears2Minigame, CBaseMinigame)

public:
    // Pins nearer a gear than this at load take it without an event.
    static constexpr float kSnapDistance = 5.0f;
    static constexpr float kPinSearchStart = 100000.0f;

    void SetUsePins(bool use) { m_UsePins = use; }
    void AddFinishGear(const std::shared_ptr<CGear2Object>& gear);
    void SetSelection(const std::shared_ptr<CWidget>& selection, bool scale);
    void SetSelectedGearHighlight(const std::shared_ptr<CParticleEffect2D>& effect);

    void RebuildMeshing();
    // A frame of the trains: the motors' turns spread through their gears, and the finish when the finish
    // gears all turned while running (what Update does after the base minigame's frame).
    void StepTrains(float frameTime);
    bool TryAttachToPin(const std::shared_ptr<CGear2Object>& gear, const vec2& point, bool allowSwap);
    bool TryPutDown(const std::shared_ptr<CGear2Object>& gear, const vec2& point, bool forced);
    void ShowSelection(const std::shared_ptr<CGear2Object>& gear);
    void HideSelection();
    std::shared_ptr<CGear2Object> GetSelectedGear() const { return m_SelectedGear; }
    void SetSelectedGear(const std::shared_ptr<CGear2Object>& gear) { m_SelectedGear = gear; }

    const std::vector<std::shared_ptr<CGear2Object>>& GetGears() const { return m_Gears; }
    const std::vector<std::shared_ptr<CGear2Object>>& GetMotors() const { return m_Motors; }

    // ---- Overrides
    void Update(float frameTime) override;
    void Destroy() override;
    void OnLoad() override;
    void FinishGame() override;
    void StartGame() override;
    void SkipGame() override;
    void ResetGame() override {}

private:
    bool m_UsePins = true;
    std::vector<reference_ptr<CGear2Object>> m_FinishGears;
    reference_ptr<CWidget> m_Selection;
    bool m_ScaleSelection = true;
    reference_ptr<CParticleEffect2D> m_SelectedGearHighlight;

    std::vector<std::shared_ptr<CGear2Object>> m_Motors;
    std::vector<std::shared_ptr<CGear2Object>> m_Gears;
    std::vector<std::shared_ptr<CGear2Pin>> m_Pins;
    std::vector<std::shared_ptr<CGear2PutDownArea>> m_Areas;
    std::shared_ptr<CGear2Object> m_SelectedGear;
    std::vector<SMeshEntry> m_MeshScratch;
};

// Locks or frees a gear of the train, as content's story asks; the motors and meshing are left as they are.
class CGears2MGChangeGearLockedAction : public CActionLogic
{
    TV_RTTI_CLASS(CGears2MGChangeGearLockedAction, CActionLogic)

public:
    void Set(const std::shared_ptr<CGear2Object>& target, bool value);

protected:
    bool DoFireAction() override;

private:
    bool m_Value = false;
    reference_ptr<CGear2Object> m_Target;
};
} // namespace Tovra
