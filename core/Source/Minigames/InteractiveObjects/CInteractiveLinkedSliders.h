#pragma once
// A puzzle in a scene of sliders on straight rails. Moving one slider moves the sliders linked to it by the
// same distance, the same way or the opposite one, and a linked slider that runs past an end of its rail
// comes back in at the other end. The puzzle is solved when every slider stands at its correct point.
//
// Rail terms, per slider: Top and Bottom are its "Top Position" and "Bottom Position" in the frame its own
// position is set in (its parent's); the rail vector is Bottom minus Top; the point at progress s is Top plus
// s times the rail vector, so progress 0 is Top and 1 is Bottom.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseInteractiveObject.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CInteractiveLinkedSlidersContainer;

class CInteractiveLinkedSlider : public CPanel
{
    TV_RTTI_CLASS(CInteractiveLinkedSlider, CPanel)

public:
    static constexpr int32_t kHoverCursorLevel = 8;
    static constexpr int32_t kDragRenderGroup = 7;

    // The nearest container above; kept weakly and looked for again once it is gone.
    std::shared_ptr<CInteractiveLinkedSlidersContainer> GetContainer();
    bool IsInCorrectPosition() const;
    bool IsHeld() const { return m_Held; }
    // The last result of the position test.
    bool IsInPlace() const { return m_InPlace; }
    void MoveToStartPosition();
    void MoveToCorrectPosition();
    // "top", "bottom" or "both" of the indicator panels shown or hidden.
    void SetTexturePanelsVisible(bool visible, const std::string& which);
    void SetTexturePanelsHighlight(bool on);
    // How far and which way the slider still has to go, in its frame; (0, 0) when it is closer than the
    // tolerance.
    vec2 GetSolutionHint() const;
    // A click at the point (the slider's frame) moves the slider to the click's height.
    void ClickAt(const vec2& point);
    // Tests the place and tells content of a change.
    void CheckPositionAndFireEvents();
    void MoveTowardsTop(float distance);
    void MoveTowardsBottom(float distance);
    vec2 ProjectOnRail(const vec2& point);
    float GetProgress() const;
    float GetSolutionProgress() const { return m_SolutionProgress; }
    vec2 PointAt(float progress) const { return m_TopPosition + (m_BottomPosition - m_TopPosition) * progress; }
    float GetRailLength() const;

    void SetRail(const vec2& top, const vec2& bottom)
    {
        m_TopPosition = top;
        m_BottomPosition = bottom;
    }
    void SetProgresses(float start, float correct)
    {
        m_StartProgress = start;
        m_CorrectProgress = correct;
    }
    float GetStartProgress() const { return m_StartProgress; }
    float GetCorrectProgress() const { return m_CorrectProgress; }
    const vec2& GetTopPosition() const { return m_TopPosition; }
    const vec2& GetBottomPosition() const { return m_BottomPosition; }
    void SetCorrectSlide(float slide) { m_CorrectSlide = slide; }
    void SetTolerance(float pixels) { m_Tolerance = pixels; }
    void SetHoverCursor(int32_t type) { m_Cursor = type; }
    void AddLinkedSlider(const std::shared_ptr<CInteractiveLinkedSlider>& slider, bool reverse);
    void SetTexturePanels(const std::shared_ptr<CPanel>& top, const std::shared_ptr<CPanel>& bottom);

    void RefreshRenderState() override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override { DragEnd(gesture); }
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;
    // A slider going away while its hover cursor shows takes the request along.
    void Destroy() override;

private:
    // Releases the hold: the container is free again, whatever else stops the drop.
    bool ReleaseHold();
    void MoveLinkedSliders(float distance, bool towardsTop);
    // The linked slider of that place (the "Linked Sliders" first, then the reverse ones) while it lives, as
    // its reference resolves; null when it does not.
    CInteractiveLinkedSlider* LinkedSliderAt(size_t index);
    bool IsPlayable(bool evenFinished);
    void ShowTexturePanels(bool visible, bool top, bool bottom);
    void MoveAlongRail(float distance, bool towardsTop);
    // IsInCorrectPosition and CheckPositionAndFireEvents, for the moves in this file to take in.
    bool AtCorrectPoint() const;
    void CheckPlace();

    std::vector<reference_ptr<CInteractiveLinkedSlider>> m_LinkedSliders;
    std::vector<reference_ptr<CInteractiveLinkedSlider>> m_ReverseLinkedSliders;
    vec2 m_TopPosition{0.0f, 0.0f};
    vec2 m_BottomPosition{0.0f, 0.0f};
    float m_StartProgress = 0.0f;
    float m_CorrectProgress = 1.0f;
    float m_CorrectSlide = 0.0f;
    float m_Tolerance = 50.0f;
    float m_ClickSlide = 0.1f;
    float m_SolutionProgress = 0.0f;
    int32_t m_Cursor = 0;
    reference_ptr<CPanel> m_TopTexturePanel;
    reference_ptr<CPanel> m_BottomTexturePanel;

    bool m_Held = false;
    vec2 m_Anchor{0.0f, 0.0f};
    bool m_AnchorReady = false;
    bool m_InPlace = false;
    bool m_HoverCursorShown = false;
    std::weak_ptr<CInteractiveLinkedSlidersContainer> m_Container;
    // Held beside the weak reference: a frame's place test asks whether it still lives, not for a
    // reference of its own.
    CInteractiveLinkedSlidersContainer* m_ContainerRaw = nullptr;

    // What the linked sliders' references last resolved to. A drag moves every linked slider each frame: an
    // entry whose identifier is still its reference's and whose slider still lives is used as it is, and
    // only the others are looked up again through their references.
    struct SLinkedEntry
    {
        NILO_GUID m_Id;
        std::weak_ptr<CInteractiveLinkedSlider> m_Slider;
        CInteractiveLinkedSlider* m_Raw = nullptr;
    };
    std::vector<SLinkedEntry> m_Linked;
};

// A click area that hands its clicks to one slider.
class CInteractiveLinkedSliderCatcher : public CWidget
{
    TV_RTTI_CLASS(CInteractiveLinkedSliderCatcher, CWidget)

public:
    void SetConnectedSlider(const std::shared_ptr<CInteractiveLinkedSlider>& slider)
    {
        m_ConnectedSlider = reference_ptr<CInteractiveLinkedSlider>(slider);
    }
    void FireClickEvents(int32_t kind, const vec2& position) override;

private:
    reference_ptr<CInteractiveLinkedSlider> m_ConnectedSlider;
};

class CInteractiveLinkedSlidersContainer : public CBaseInteractiveObject
{
    TV_RTTI_CLASS(CInteractiveLinkedSlidersContainer, CBaseInteractiveObject)

public:
    // Every slider in the subtree, a node before its children.
    void CollectSliders(std::vector<std::weak_ptr<CInteractiveLinkedSlider>>& sliders);
    // Finishes the puzzle when every slider is in place.
    void CheckSolution();
    virtual bool GetUseWidgetHighlighter() const { return m_UseWidgetHighlighter; }
    virtual bool GetCheckSolutionEveryFrame() const { return m_CheckSolutionEveryFrame; }
    void SetCheckSolutionEveryFrame(bool every) { m_CheckSolutionEveryFrame = every; }
    void SetUseWidgetHighlighter(bool use) { m_UseWidgetHighlighter = use; }
    bool IsFree() const { return m_Free; }
    void SetFree(bool free) { m_Free = free; }
    bool IsLoadedFromSave() const { return m_LoadedFromSave; }
    const std::vector<std::weak_ptr<CInteractiveLinkedSlider>>& GetSliders() const { return m_Sliders; }

    void Destroy() override;
    bool IsHintAvailable() const override;
    bool ShowHint() override;
    void SkipToSolution() override;
    void InitializePuzzle() override;

private:
    bool m_LoadedFromSave = false;
    bool m_UseWidgetHighlighter = false;
    bool m_CheckSolutionEveryFrame = false;

    std::vector<std::weak_ptr<CInteractiveLinkedSlider>> m_Sliders;
    // The same sliders, asked through their weak references whether they live: the solution test of every
    // frame takes no reference per slider.
    std::vector<CInteractiveLinkedSlider*> m_SliderRaw;
    bool m_Free = true;
};
} // namespace Tovra
