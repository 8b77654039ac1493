#pragma once
// A telescope: a large panorama slides behind a fixed viewing window while the telescope moves, the point
// under the pointer travelling towards the telescope's centre, faster the farther it stands from it. Two
// graduated scales follow the view; up to six control points on the panorama fire their lists when they come
// under the crosshair, and become clickable there. Three zoom levels each show a view group and a clip
// window of their own. A border below the view springs the panorama back when the view runs into it. The
// game has no win test: content finishes it from the control points' lists, and a skip leaves it running.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
class CHierarchySwitcher;
class CMinigameObject;
class CWidget;
struct SEventCallInfo;

class CTelescopeMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CTelescopeMinigame, CBaseMinigame)

public:
    static constexpr size_t kControlPoints = 6;
    static constexpr size_t kZoomLevels = 3;
    // Around the centre the view stands still; from this far beyond it the view moves at full speed.
    static constexpr float kDeadZone = 30.0f;
    static constexpr float kFullSpeedSpan = 200.0f;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kFadeOutDelay = 0.3f;
    // A view this far into the border springs back over the spring's time and is kept out for the block.
    static constexpr float kBorderOverlap = 20.0f;
    static constexpr float kSpringSeconds = 0.2f;
    static constexpr float kBorderBlockSeconds = 5.0f;
    static constexpr float kScaleTravel = 0.485f;

    CTelescopeMinigame();

    // ---- What content calls
    void OnMovePanelTap(const SEventCallInfo& info, vec2 point);
    void ClickedOnCtrlPoint(const SEventCallInfo& info, vec2 point);
    void SwitchToCloseView() { SwitchToView(0); }
    void SwitchToMiddleView() { SwitchToView(1); }
    void SwitchToFarView() { SwitchToView(2); }
    void StartStopMove();
    void StartMove();
    void StopMove();
    void RemoveTelescopeBorder() { m_Border.Reset(); }
    void ViewDragStart();
    void ViewDragEnd();
    void SwitchToView(uint32_t level);
    void SkipToControlPoint(size_t index);

    // ---- State
    bool IsMoving() const { return m_Moving; }
    bool IsTapMove() const { return m_TapMove; }
    bool IsDragMove() const { return m_DragMove; }
    uint32_t GetCurrentFocus() const { return m_CurrentFocus; }
    bool IsPointPending(size_t index) const { return index < kControlPoints && m_PointPending[index]; }
    float GetBorderBlockTime() const { return m_BorderBlockTime; }
    vec2 GetTelescopeCenter() const;
    vec2 GetSceneScale();

    void Update(float frameTime) override;
    void LeaveLocation() override;
    void Destroy() override;
    void FinishGame() override;
    void InitializeGame() override;
    void SkipGame() override {}

private:
    void SetPanelsInput(bool movingOn, bool stopOn);
    void ShowGroup(const std::shared_ptr<CWidget>& widget, bool immediate);
    void HideGroup(const std::shared_ptr<CWidget>& widget, bool immediate);
    void SetPanoramaPosition(const vec2& point);
    void UpdateMovement(float frameTime);
    void MovePanorama(const vec2& delta, float frameTime);
    void ClampPanorama();
    void UpdateScales();
    void CheckControlPoints();
    bool UpdateControlPointInput();
    void UpdatePanels();
    // The cursor of the moving telescope, or the default one; asked only on a desktop platform, and told to
    // the cursor only when it changes.
    void ShowOverCursor(bool over);
    rect BorderOverlap() const;
    std::shared_ptr<CWidget> ViewGroup(size_t level) const;
    std::shared_ptr<CWidget> ClipWindow(size_t level) const;
    std::shared_ptr<CWidget> ControlPoint(size_t index) const;
    void SkipToControlPoint1() { SkipToControlPoint(0); }
    void SkipToControlPoint2() { SkipToControlPoint(1); }
    void SkipToControlPoint3() { SkipToControlPoint(2); }
    void SkipToControlPoint4() { SkipToControlPoint(3); }
    void SkipToControlPoint5() { SkipToControlPoint(4); }
    void SkipToControlPoint6() { SkipToControlPoint(5); }

    using WidgetField = reference_ptr<CWidget> CTelescopeMinigame::*;
    static const std::array<WidgetField, kZoomLevels> kGroupFields;
    static const std::array<WidgetField, kZoomLevels> kClipFields;
    static const std::array<WidgetField, kControlPoints> kPointFields;

    // The levels' and the points' fields, one each as files name them; reached by index through the tables
    // in the .cpp.
    reference_ptr<CWidget> m_CloseGroup;
    reference_ptr<CWidget> m_MiddleGroup;
    reference_ptr<CWidget> m_FarGroup;
    reference_ptr<CWidget> m_CloseClip;
    reference_ptr<CWidget> m_MiddleClip;
    reference_ptr<CWidget> m_FarClip;
    reference_ptr<CWidget> m_Panorama;
    reference_ptr<CHierarchyObject2D> m_Center;
    float m_MaxSpeed = 500.0f;
    reference_ptr<CWidget> m_InclinationScale;
    reference_ptr<CWidget> m_DirectionScale;
    reference_ptr<CWidget> m_Point1;
    reference_ptr<CWidget> m_Point2;
    reference_ptr<CWidget> m_Point3;
    reference_ptr<CWidget> m_Point4;
    reference_ptr<CWidget> m_Point5;
    reference_ptr<CWidget> m_Point6;
    reference_ptr<CWidget> m_ControlArea;
    reference_ptr<CHierarchyObject2D> m_Border;
    float m_ActiveRadius = 350.0f;
    std::string m_OverCursor = "telescope_cursor.png";
    std::string m_MoveSound;
    float m_SoundDistance = 150.0f;
    reference_ptr<CHierarchySwitcher> m_BackSwitcher;
    reference_ptr<CMinigameObject> m_MovingPanel;
    reference_ptr<CWidget> m_StopMovingPanel;
    std::string m_SwitchViewSound;
    uint32_t m_CurrentFocus = 1;
    vec2 m_DirectionScalePos;
    vec2 m_InclinationScalePos;
    bool m_DragMove = false;

    bool m_Moving = false;
    bool m_TapMove = false;
    vec2 m_MoveTarget;
    float m_TapDistanceLeft = 0.0f;
    float m_MovedSinceSound = 0.0f;
    float m_BorderBlockTime = 0.0f;
    std::array<bool, kControlPoints> m_PointPending{};
    bool m_AreaOccupied = false;
    int32_t m_LastFoundPoint = -1;
    vec2 m_SceneScale;
    // What the cursor was last told: -1 nothing yet, 0 the default, 1 the telescope's.
    int32_t m_CursorShown = -1;
};
} // namespace Tovra
