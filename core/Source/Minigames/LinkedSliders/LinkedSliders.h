#pragma once
// Sliders on straight tracks, coupled: dragging one moves it along its track and shifts each slider it links
// by the same distance along their own tracks, the same way or, for reverse links, the other way. The board
// is solved when a drop leaves every slider within its tolerance of its correct point.

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CLinkedSlidersMinigame;

class CLinkedSlider : public CPanel
{
    TV_RTTI_CLASS(CLinkedSlider, CPanel)

public:
    std::shared_ptr<CLinkedSlidersMinigame> GetMinigame();
    bool IsAtCorrectPosition() const;
    // Fires "OnCorrectPosition" or "OnIncorrectPosition" when the verdict changed since the last check.
    void CheckPositionAndFireEvents();
    void MoveToStart();
    void MoveToCorrectPosition();
    // Moves along the track by the distance, stopping at its end; then checks the position.
    void ShiftTowardsTop(float distance);
    void ShiftTowardsBottom(float distance);
    // The point at a fraction of the track from top (0) to bottom (1).
    vec2 PointAt(float fraction) const;

    void SetTrack(const vec2& top, const vec2& bottom)
    {
        m_TopPosition = top;
        m_BottomPosition = bottom;
    }
    void SetPercentages(float start, float correct)
    {
        m_StartPercentage = start;
        m_CorrectPercentage = correct;
    }
    void SetTolerance(float tolerance) { m_Tolerance = tolerance; }
    void AddLinkedSlider(const std::shared_ptr<CLinkedSlider>& slider, bool reverse);
    bool IsDragging() const { return m_IsDragging; }

    void RefreshRenderState() override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override { DragEnd(gesture); }
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    float TrackLength() const;
    void ShiftBy(float distance, bool towardsBottom);

    std::vector<reference_ptr<CLinkedSlider>> m_LinkedSliders;
    std::vector<reference_ptr<CLinkedSlider>> m_ReverseLinkedSliders;
    vec2 m_TopPosition;
    vec2 m_BottomPosition;
    float m_CorrectPercentage = 1.0f;
    float m_StartPercentage = 0.0f;
    float m_Tolerance = 50.0f;
    int32_t m_Cursor = 0;

    std::weak_ptr<CLinkedSlidersMinigame> m_OwnerMinigame;
    bool m_IsDragging = false;
    bool m_WasCorrect = false;
    vec2 m_DragOffset;
    bool m_DragOffsetReady = false;
};

class CLinkedSlidersMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CLinkedSlidersMinigame, CBaseMinigame)

public:
    void ResetSliders();
    // Finishes the game when every slider still alive stands within its tolerance; an empty board never.
    void CheckSolution();
    void CollectSliders();

    bool IsSliderDragFree() const { return m_SliderDragFree; }
    void SetSliderDragFree(bool free) { m_SliderDragFree = free; }
    bool IsLoadedFromSave() const { return m_LoadedFromSave; }
    const std::vector<std::weak_ptr<CLinkedSlider>>& GetSliders() const { return m_Sliders; }

    void Destroy() override;
    void InitializeGame() override;
    void SkipGame() override;

private:
    bool m_LoadedFromSave = false;
    std::vector<std::weak_ptr<CLinkedSlider>> m_Sliders;
    bool m_SliderDragFree = true;
};
} // namespace Tovra
