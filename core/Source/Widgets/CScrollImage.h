#pragma once
// A strip of page images scrolled sideways by dragging, snapping to whole pages with an eased glide, turning
// the pages by itself with "Auto Scroll", and a row of dots that marks the page shown.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CScrollImage : public CWidget
{
    TV_RTTI_CLASS(CScrollImage, CWidget)

public:
    static constexpr uint32_t kAutoScrollBit = 0x80;
    // A release faster than this (pixels a second) turns one page in the drag's direction.
    static constexpr float kFlickSpeed = 400.0f;
    // Seconds of glide a page.
    static constexpr float kSecondsPerPage = 0.5f;

    void Rebuild();
    void PlaceDots();
    void PlacePages();
    void UpdateDots();
    // Starts the glide to that page position (it may lie beyond the last page: the strip wraps).
    void MoveToPage(float target);
    float GetPagePosition() const { return m_Position; }
    // The page shown, or the one nearest to the strip's position.
    int32_t GetCurrentPage() const;
    using CHierarchyObject::IsAnimating;
    bool IsAnimating() const { return m_Animating; }
    bool IsDragging() const { return m_Dragging; }
    bool IsAutoScroll() const { return (m_BoolFields & kAutoScrollBit) != 0; }
    const std::vector<std::shared_ptr<IGfxObject2D>>& GetPages() const { return m_Pages; }
    const std::vector<std::shared_ptr<IGfxObject2D>>& GetDots() const { return m_Dots; }

    void Update(float frameTime) override;
    void OnLoad() override;
    void OnLoadResources() override;
    void OnPropertyChange(const CClassField* field) override;
    void OnVisibilityChange() override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void SimpleTouchStart(SGestureEventInfo& gesture) override;
    void SimpleTouchEnd(SGestureEventInfo& gesture) override;
    void SimpleTouchCancel(SGestureEventInfo& gesture) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;
    void Destroy() override;

private:
    float NearestPage() const;

    std::vector<std::string> m_Images;
    std::string m_UsedDotFile;
    std::string m_UnusedDotFile;
    std::vector<std::shared_ptr<IGfxObject2D>> m_Pages;
    std::vector<std::shared_ptr<IGfxObject2D>> m_Dots;
    bool m_Dragging = false;
    bool m_Pressed = false;
    bool m_Animating = false;
    vec2 m_DotsPosition{50.0f, 85.0f};
    vec2 m_DragStart{0.0f, 0.0f};
    float m_DragStartPosition = 0.0f;
    float m_DragSpeed = 0.0f;
    float m_Position = 0.0f;
    float m_AutoScrollTime = 2.0f;
    float m_AutoScrollCountdown = 2.0f;
    float m_AnimationElapsed = 0.0f;
    float m_AnimationDuration = 0.0f;
    float m_AnimationStart = 0.0f;
    float m_AnimationTarget = 0.0f;
};
} // namespace Tovra
