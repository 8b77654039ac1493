#pragma once
// The claw machine. A claw (any widget) steps over a grid laid on a slanted floor, row 0 far at the top, row
// H near at the bottom, pushed by the on-screen joystick or by text commands content sends; it shrinks
// toward the far row. A release lowers it: over the prize it grabs it, and a release holding the prize over
// the drop place solves the game. The prize itself is content, shown by the grab and drop events.

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CScenario;
class IGfxObject2D;

// The joystick: a knob dragged inside a circle round the widget's centre, back to the centre when let go.
// Pushed near one of the circle's four edge points it tells that direction.
class CAutomatJoystick : public CWidget
{
    TV_RTTI_CLASS(CAutomatJoystick, CWidget)

public:
    // The stick image's length, and its fixed sideways shift.
    static constexpr float kStickLength = 64.0f;
    static constexpr float kStickShift = 8.0f;
    // Units a second of the knob's way home.
    static constexpr float kReturnSpeed = 200.0f;
    // The share of the travel radius within which an edge point counts as pushed.
    static constexpr float kDirectionShare = 0.43f;

    // (-1 left, 1 right, else 0; -1 up, 1 down, else 0).
    virtual vec2 GetDirection() const;

    vec2 GetCentre() const { return vec2{GetWidth() * 0.5f, GetHeight() * 0.5f}; }
    float GetTravelRadius() const;
    const vec2& GetKnob() const { return m_Knob; }
    bool IsGrabbing() const { return m_Grabbing; }
    void SetKnobRadius(float radius) { m_KnobRadius = radius; }

    void OnCreate(bool loading) override;
    void OnLoad() override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    // A cancelled drag lets go as a drag end does: the knob springs home and the claw stops.
    void DragCancel(SDragGestureEventInfo& gesture) override { DragEnd(gesture); }
    void GetExpectedGestures(std::set<int32_t>& gestures) override;
    void Update(float frameTime) override;
    void UpdateGfx(bool unused = false) override;
    void RefreshRenderState() override;

private:
    vec2 PointerInLocal(const vec2& world);
    // The stick's and the knob's textures and sizes from the fields.
    void ApplyImageSettings();
    void PlaceImages();
    void UpdateFlags();

    std::string m_StickTexture = "pm_drazek.png";
    std::string m_KnobTexture = "pm_galka.png";
    float m_StickWidth = 16.0f;
    float m_KnobRadius = 20.0f;

    vec2 m_Knob{0.0f, 0.0f};
    bool m_KnobPlaced = false;
    bool m_Grabbing = false;
    bool m_Up = false;
    bool m_Down = false;
    bool m_Left = false;
    bool m_Right = false;
    int32_t m_OwnRenderOrder = 0;
    std::shared_ptr<IGfxObject2D> m_StickImage;
    std::shared_ptr<IGfxObject2D> m_KnobImage;
};

class CAutomatMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CAutomatMinigame, CBaseMinigame)

public:
    static constexpr int32_t kMostLines = 1000;
    // View units a second of the claw's step.
    static constexpr float kClawSpeed = 100.0f;
    static constexpr const char* kGrabEvent = "OnGrab";
    static constexpr const char* kDropEvent = "OnDrop";
    static constexpr const char* kOverTargetEvent = "OnOverTarget";

    virtual void ReceiveCustomValue(const std::string& command);
    void ReleaseClaw();
    void OnClawDown();
    void OnClawAnimEnd();

    // A grid point relative to the minigame's absolute position.
    vec2 GetClawPoint(int32_t column, int32_t row) const;
    int32_t GetClawColumn() const { return m_ClawPosX; }
    int32_t GetClawRow() const { return m_ClawPosY; }
    bool IsMoving() const { return m_Moving; }
    bool IsClawAnimating() const { return m_Animating; }
    bool IsPicked() const { return m_Picked; }
    const vec2& GetDestination() const { return m_Destination; }
    void SetClaw(const std::shared_ptr<CWidget>& claw) { m_Claw = reference_ptr<CWidget>(claw); }
    void SetJoystick(const std::shared_ptr<CAutomatJoystick>& joystick)
    {
        m_Joystick = reference_ptr<CAutomatJoystick>(joystick);
    }
    void SetScenarios(const std::shared_ptr<CScenario>& release, const std::shared_ptr<CScenario>& grab,
                      const std::shared_ptr<CScenario>& drop);

    void StartGame() override;
    void Update(float frameTime) override;
    void ResetGame() override;
    void SkipGame() override;
    void FinishGame() override;
    void FastForward() override;
    bool IsAnimating(float& remaining) override;
    bool IsBusy() const override { return m_Moving; }
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void RefreshRenderState() override;

private:
    std::shared_ptr<CWidget> GetClaw() const { return m_Claw.lock(); }
    // A step by (dx, dy) grid cells, when it changes the cell.
    void StepBy(int32_t dx, int32_t dy);
    void Travel(float frameTime);
    void SanitizeLines();
    static int32_t Truncated(float value);
    bool IsClawOver(const vec2& gridPosition) const;
    void PlayScenario(const reference_ptr<CScenario>& scenario);

    int32_t m_HorizontalLines = 2;
    int32_t m_VerticalLines = 2;
    float m_SkewAngle1 = 0.5235988f;
    float m_SkewAngle2 = 0.5235988f;
    vec2 m_FarScale{1.0f, 1.0f};
    vec2 m_DropPos{1.0f, 1.0f};
    vec2 m_TargetPos{0.0f, 0.0f};
    reference_ptr<CWidget> m_Claw;
    reference_ptr<CAutomatJoystick> m_Joystick;
    reference_ptr<CScenario> m_ReleaseScenario;
    reference_ptr<CScenario> m_GrabScenario;
    reference_ptr<CScenario> m_DropScenario;
    std::string m_MoveSound;
    int32_t m_ClawPosX = 0;
    int32_t m_ClawPosY = 0;
    bool m_Moving = false;
    bool m_Animating = false;
    bool m_Picked = false;

    vec2 m_Destination{0.0f, 0.0f};
};
} // namespace Tovra
