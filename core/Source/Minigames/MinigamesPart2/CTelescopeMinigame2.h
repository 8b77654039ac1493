#pragma once
// A spyglass: a view seen through a clip window slides while the player drags away from the window's centre,
// faster the farther out, never so far that it stops covering the window. Six control points on the view are
// found in order, each firing its "Found object " list; content decides what a find means and ends the game.
// Three zoom levels (close, middle, far) each show a group of the view and a clip window of their own.

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
class CSoundInstance;
class CWidget;

class CTelescopeMinigame2 : public CBaseMinigame
{
    TV_RTTI_CLASS(CTelescopeMinigame2, CBaseMinigame)

public:
    static constexpr size_t kControlPoints = 6;
    static constexpr size_t kZoomLevels = 3;
    static constexpr int32_t kSoundInterval = 30;
    static constexpr float kZoomFadeSeconds = 0.5f;

    void CloseView() { SwitchFocus(0); }
    void MiddleView() { SwitchFocus(1); }
    void FarView() { SwitchFocus(2); }
    // Hides every level but this one (the clip windows fading out), shows it and fades its window in, and
    // looks for a control point under the window's centre when content asks for that.
    void SwitchFocus(size_t level);
    // Finds the next control point when it lies under the point and is shown; consecutive ones that overlap
    // there are found in the same check.
    void CheckPoint(const vec2& point);

    uint32_t GetActualPoint() const { return m_ActualPoint; }
    const vec2& GetActualPosition() const { return m_ActualPosition; }
    bool IsDragging() const { return m_Dragging; }
    void SetView(const std::shared_ptr<CWidget>& view, const std::shared_ptr<CWidget>& clip);
    void SetControlPoints(const std::vector<std::shared_ptr<CWidget>>& points);
    void SetZoomLevels(const std::vector<std::shared_ptr<CWidget>>& clips,
                       const std::vector<std::shared_ptr<CWidget>>& groups);
    void SetMotion(float maximumSpeed, float insideRadius, bool checkedOnClick);
    void SetMoveSound(const std::string& sound) { m_MoveSound = sound; }

    void Update(float frameTime) override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;
    void FinishGame() override;
    void InitializeGame() override;
    void StartGame() override;
    // The view is steered by drags on the spyglass itself, not on pieces of it.
    void SetDefaultNoInput() override { SetNoInput(false); }

private:
    void ComputeClipGeometry();
    void UpdateDrag();
    void PlayMoveSound(float distance);
    void StopMoveSound();

    reference_ptr<CWidget> m_View;
    reference_ptr<CWidget> m_ClipWindow;
    float m_MaximumSpeed = 5.0f;
    float m_InsideRadius = 50.0f;
    bool m_CheckedOnClick = true;
    bool m_CheckedOnChangeFocusGroup = true;
    std::string m_MoveSound;
    std::vector<reference_ptr<CWidget>> m_ControlPoints;
    std::vector<reference_ptr<CWidget>> m_DistanceClipWindows;
    std::vector<reference_ptr<CWidget>> m_DistanceGroups;
    uint32_t m_ActualPoint = 0;
    vec2 m_ActualPosition;

    bool m_Dragging = false;
    vec2 m_DragPosition;
    // Top, bottom, left and right of the window's centre, outside the inside radius.
    std::array<rect, 4> m_MoveZones{};
    vec2 m_ClipCentre;
    float m_HalfHeight = 0.0f;
    int32_t m_SoundCounter = 0;
    std::weak_ptr<CSoundInstance> m_PlayingMoveSound;
};
} // namespace Tovra
