#pragma once
// The third gear train: the second's motors, meshing, jams and solution, with pins that remember their
// gear (a pin holding a locked gear is closed), pins inside put-down areas that serve as the area's slots,
// areas that tell content when a gear arrives or leaves, gears that leave their pin as soon as they are
// picked up and fly home when a drop fails, an error sound and tap indicator for a failed move, and the
// gear's name beside the pointer while it is pointed at or dragged by touch.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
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
class CGears3Minigame;
class CGears3Object;
class CGears3PutDownArea;
class CParticleEffect2D;
class CWidget;

class CGears3Pin : public CPanel
{
    TV_RTTI_CLASS(CGears3Pin, CPanel)

public:
    static constexpr const char* kAttachedEvent = "OnGearAttached";
    static constexpr const char* kDetachedEvent = "OnGearDetached";

    int32_t GetAllowedGearsMask() const { return m_AllowedGearsMask; }
    void SetAllowedGearsMask(int32_t mask) { m_AllowedGearsMask = mask; }
    std::shared_ptr<CGears3Object> GetAttachedGear() const { return m_AttachedGear.lock(); }
    void SetAttachedGear(const std::shared_ptr<CGears3Object>& gear) { m_AttachedGear = gear; }
    void OnCreate(bool loading) override;

private:
    int32_t m_AllowedGearsMask = 1;
    std::weak_ptr<CGears3Object> m_AttachedGear;
};

class CGears3PutDownArea : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CGears3PutDownArea, CHierarchyObject2D)

public:
    static constexpr const char* kPlacedEvent = "OnGearPlaced";
    static constexpr const char* kRemovedEvent = "OnGearRemoved";

    void OnCreate(bool loading) override;
};

class CGears3Object : public CPanel
{
    TV_RTTI_CLASS(CGears3Object, CPanel)

public:
    static constexpr const char* kAttachFailedEvent = "OnAttachFailed";
    static constexpr const char* kSelectedFxName = "SelectedGearFx";
    static constexpr int32_t kCarriedLayer = 13;
    static constexpr int32_t kRefusedLayer = 12;
    static constexpr int32_t kRestingLayer = 7;
    static constexpr float kHomeFlightSeconds = 0.25f;
    // Grab modes of the input layer's records: 1 a fast grab, 2 keep holding, 3 a gesture grab.
    static constexpr int32_t kFastGrabMode = 1;
    static constexpr int32_t kKeepGrabMode = 2;
    static constexpr int32_t kGestureGrabMode = 3;

    // ---- Fields
    bool IsGearLocked() const { return m_Locked; }
    void SetGearLocked(bool locked) { m_Locked = locked; }
    float GetRotationSpeed() const { return m_RotationSpeed; }
    void SetRotationSpeed(float speed) { m_RotationSpeed = speed; }
    int32_t GetGearBitMask() const { return m_GearBitMask; }
    void SetGearBitMask(int32_t mask) { m_GearBitMask = mask; }
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius) { m_Radius = radius; }
    void SetSkipAttachPin(const std::shared_ptr<CGears3Pin>& pin);
    std::shared_ptr<CGears3Pin> GetSkipAttachPin() const { return m_SkipAttachPin.lock(); }

    // ---- What the minigame asks of its gears
    std::shared_ptr<CGears3Pin> GetAttachedPin() const { return m_AttachedPin.lock(); }
    void Detach(bool fire);
    void AttachToPin(const std::shared_ptr<CGears3Pin>& pin, bool fire);
    void PutDownAt(const std::shared_ptr<CGears3PutDownArea>& area, const vec2& point);
    void SetMinigame(const std::shared_ptr<CGears3Minigame>& minigame) { m_Minigame = minigame; }
    void StartSelectionEffects();
    void EndSelectionEffects();
    bool HasSelectedGearFx() const;

    bool IsCarried() const { return m_Carried; }
    const vec2& GetStartPosition() const { return m_StartPosition; }
    void SetStartPosition(const vec2& position) { m_StartPosition = position; }
    std::shared_ptr<CGears3PutDownArea> GetCurrentArea() const { return m_CurrentArea; }
    SGearTrainState<CGears3Object>& Train() { return m_Train; }
    const SGearTrainState<CGears3Object>& Train() const { return m_Train; }
    std::shared_ptr<CGears3Pin> GetPinForMeshing() const { return m_AttachedPin.lock(); }
    bool IsMeshable() const { return !m_Carried; }
    bool CanHaveNeighbours() const { return !IsFlying(); }

    // ---- Overrides
    void OnCreate(bool loading) override;
    // Inspected, the gear shows its reach.
    void RefreshRenderState() override;
    void OnPropertyChange(const CClassField* field) override;
    const CHierarchyObject2D* PropertyChangeReference() const override;
    bool IsLocked() const { return m_Locked; }
    void OnFlightFinishedHook() override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void GrabStart(SGrabGestureEventInfo& gesture) override;
    void GrabEnd(SGrabGestureEventInfo& gesture) override;
    void GrabCancel(SGrabGestureEventInfo& gesture) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    std::shared_ptr<CGears3Minigame> RunningMinigame() const;
    vec2 Home(CGears3Minigame& minigame);
    // A failed drop's way home: to the pin or place it came from, else into an area, flying there.
    void SettleWithFlight(CGears3Minigame& minigame, const vec2& point);
    void SettleAtOnce(CGears3Minigame& minigame, const vec2& point);
    void CloseDrop();
    void ShowName(bool show) const;
    void SelectionEffect(bool start);

    bool m_Locked = false;
    float m_RotationSpeed = 0.0f;
    int32_t m_GearBitMask = 1;
    reference_ptr<CGears3Pin> m_SkipAttachPin;
    float m_Radius = 50.0f;
    reference_ptr<CGears3Pin> m_AttachedPin;

    bool m_Carried = false;
    vec2 m_StartPosition{0.0f, 0.0f};
    SGearTrainState<CGears3Object> m_Train;
    std::weak_ptr<CGears3Minigame> m_Minigame;
    std::shared_ptr<CGears3PutDownArea> m_CurrentArea;
};

class CGears3Minigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CGears3Minigame, CBaseMinigame)

public:
    static constexpr float kSnapDistance = 5.0f;
    static constexpr float kPinSearchStart = 100000.0f;

    void AddFinishGear(const std::shared_ptr<CGears3Object>& gear);
    void SetErrorFeedback(const std::string& sound, const std::string& tapIndicator);
    void SetGearName(const std::string& name) { m_GearName = name; }
    const std::string& GetGearName() const { return m_GearName; }
    bool UsesWidgetHighlighter() const { return m_UseWidgetHighlighter; }
    void SetUseWidgetHighlighter(bool use) { m_UseWidgetHighlighter = use; }
    void SetSelectedGearHighlight(const std::shared_ptr<CParticleEffect2D>& effect);

    void RebuildMeshing();
    // A frame of the trains: the motors' turns spread through their gears, and the finish when the finish
    // gears all turned while running (what Update does after the base minigame's frame).
    void StepTrains(float frameTime);
    bool TryAttachToPin(const std::shared_ptr<CGears3Object>& gear, const vec2& point, bool handOver, bool fire);
    bool TryPutDown(const std::shared_ptr<CGears3Object>& gear, const vec2& point, bool forced, bool fire);
    void PlayErrorFeedback(const vec2& point, bool showTapIndicator);
    // What a failed move gives: the sound when one is named; the indicator when one is named and the
    // caller asks for it.
    struct SErrorFeedback
    {
        bool m_Sound = false;
        bool m_TapIndicator = false;
    };
    SErrorFeedback ErrorFeedbackFor(bool showTapIndicator) const
    {
        return {!m_Sound.empty(), !m_TapIndicator.empty() && showTapIndicator};
    }
    void HideSelection();
    std::shared_ptr<CGears3Object> GetSelectedGear() const { return m_SelectedGear; }
    void SetSelectedGear(const std::shared_ptr<CGears3Object>& gear) { m_SelectedGear = gear; }

    const std::vector<std::shared_ptr<CGears3Object>>& GetGears() const { return m_Gears; }
    const std::vector<std::shared_ptr<CGears3Object>>& GetMotors() const { return m_Motors; }

    // ---- Overrides
    void Update(float frameTime) override;
    void Destroy() override;
    void OnLoad() override;
    void FinishGame() override;
    void StartGame() override;
    void SkipGame() override;
    void ResetGame() override {}

private:
    bool TryAttachWithPermission(const std::shared_ptr<CGears3Object>& gear, const vec2& point, bool handOver,
                                 bool fire, bool mayRehome);

    std::vector<reference_ptr<CGears3Object>> m_FinishGears;
    bool m_UseWidgetHighlighter = false;
    reference_ptr<CParticleEffect2D> m_SelectedGearHighlight;
    reference_ptr<CWidget> m_Selection;
    bool m_ScaleSelection = true;
    std::string m_Sound;
    std::string m_TapIndicator;
    std::string m_GearName;

    std::vector<std::shared_ptr<CGears3Object>> m_Motors;
    std::vector<std::shared_ptr<CGears3Object>> m_Gears;
    std::vector<std::shared_ptr<CGears3Pin>> m_Pins;
    std::vector<std::shared_ptr<CGears3PutDownArea>> m_Areas;
    // The pins inside areas (the areas' slots), areas in list order.
    std::vector<std::shared_ptr<CGears3Pin>> m_SlotPins;
    std::shared_ptr<CGears3Object> m_SelectedGear;
    std::vector<SMeshEntry> m_MeshScratch;
    // Only the outermost placement re-homes a displaced gear.
    bool m_RehomeAllowed = true;
};

class CGears3MGChangeGearLockedAction : public CActionLogic
{
    TV_RTTI_CLASS(CGears3MGChangeGearLockedAction, CActionLogic)

public:
    void Set(const std::shared_ptr<CGears3Object>& target, bool value);

protected:
    bool DoFireAction() override;

private:
    bool m_Value = false;
    reference_ptr<CGears3Object> m_Target;
};
} // namespace Tovra
