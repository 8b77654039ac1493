#pragma once
// A cipher strip that scrolls smoothly: a row of symbol pictures, vertical or horizontal, dragged like a wheel
// or stepped by clicks. Its speed decays each time a symbol boundary passes, it snaps to the nearest whole
// symbol, and it raises "OnSolved" when it comes to rest on one of its valid symbols. It scrolls by itself to
// its first valid symbol (solve) or back to its initial one (reset).
//
// The geometry: one symbol's size (the first texture that opens, or the object divided among its images when
// they stretch; kept until the textures or the layout change), the scroll offset along the strip's loop and
// the whole-symbol position it shows, and the row of images placed for a centre symbol and a fraction.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Source/GameObjects/CLogicObject.h"

namespace Tovra
{
class IGfxObject2D;

class CCipherSlideField2 : public CGameObject
{
    TV_RTTI_CLASS(CCipherSlideField2, CGameObject)

public:
    // How many images a side may show; more would only be drawn off the object.
    static constexpr int32_t kMostVisibleSide = 16;
    // The click modes of "Slide with tap".
    enum ETapMode : int32_t
    {
        kTapBySide = 0,
        kTapBySideNotCentre = 1,
        kTapUp = 2,
        kTapDown = 3,
        kTapOff = 4,
    };

    CCipherSlideField2();

    virtual void Solve();
    virtual bool IsSolved() const;
    virtual void SlideOneDown() { SlideDown(1); }
    virtual void SlideOneUp() { SlideUp(1); }
    virtual void ResetToInitialPosition();
    virtual void SlideUp(int32_t steps);
    virtual void SlideDown(int32_t steps);

    // ---- Geometry
    vec2 GetSymbolSize();
    float GetSymbolExtent();
    float GetStripLength();
    int32_t GetSymbolCount() const { return static_cast<int32_t>(m_Textures.size()); }
    float PositionToOffset(int32_t position);
    int32_t OffsetToPosition(float offset);
    int32_t OffsetToNearestPosition(float offset);
    void UpdateImageListTextures(int32_t first);
    void LayoutImages(float fraction);
    void ApplyImageStyle();
    void RebuildImages();

    int32_t GetCurrentPosition() const { return m_CurrentPosition; }
    float GetOffset() const { return m_Offset; }
    float GetSpeed() const { return m_Speed; }
    bool IsDragging() const { return m_Dragging; }
    const std::vector<std::shared_ptr<IGfxObject2D>>& GetSymbolImages() const { return m_Images; }
    void SetTextures(const std::vector<std::string>& textures);
    void SetValidPositions(const std::vector<int32_t>& positions) { m_ValidPositions = positions; }
    void SetPositions(int32_t initial, int32_t current);
    void SetTapMode(int32_t mode) { m_SlideWithTap = mode; }
    void SetVisibleSymbols(int32_t before, int32_t after);
    void SetStretch(bool stretch, bool horizontal);
    void SetSymbolChangeSound(const std::string& name) { m_SymbolChangeSound = name; }

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void EnterLocation() override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void OnVisibilityChange() override;
    void SimpleTouchStart(SGestureEventInfo& gesture) override;
    void SimpleTouchUpdate(SGestureEventInfo& gesture) override;
    void SimpleTouchEnd(SGestureEventInfo& gesture) override;
    void SimpleTouchCancel(SGestureEventInfo& gesture) override { SimpleTouchEnd(gesture); }
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireMouseMoveOver(const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    float Along(const vec2& v) const { return m_IsHorizontal ? v.x : v.y; }
    float Now() const;
    // The difference of two positions the short way round, as a count of symbols.
    int32_t ShortDistance(int32_t from, int32_t to) const;
    int32_t ShortDelta(int32_t from, int32_t to) const;
    bool IsValid(int32_t position) const;
    void PlaceAt(int32_t position);
    void PlaySymbolChange();
    void ShowSideCursor(const vec2& position);
    void Sanitize();

    std::vector<std::shared_ptr<IGfxObject2D>> m_Images;
    std::vector<std::string> m_Textures;
    int32_t m_InitialPosition = 0;
    int32_t m_CurrentPosition = 0;
    std::vector<int32_t> m_ValidPositions{0};
    int32_t m_VisibleBefore = 1;
    int32_t m_VisibleAfter = 1;
    bool m_IsHorizontal = false;
    bool m_StretchImages = false;
    bool m_Dragging = false;
    vec2 m_PressPoint{0.0f, 0.0f};
    vec2 m_LastPointer{0.0f, 0.0f};
    float m_LastSampleTime = 0.0f;
    float m_DragAnchor = 0.0f;
    float m_DragDisplacement = 0.0f;
    float m_Speed = 0.0f;
    float m_OffsetAtPress = 0.0f;
    float m_Offset = 0.0f;
    std::string m_CursorDown;
    std::string m_CursorUp;
    int32_t m_CursorSide = 0;
    std::string m_SymbolChangeSound;
    bool m_SolvedLatch = false;
    bool m_SeekingFirstValid = false;
    bool m_SeekingInitial = false;
    int32_t m_SlideWithTap = kTapOff;
    bool m_AllowDrag = true;
    bool m_Moved = false;
    bool m_ClickPending = false;
    // The symbol size, kept until the textures or the layout change: it opens a texture otherwise.
    vec2 m_SymbolSize{0.0f, 0.0f};
    bool m_SymbolSizeKnown = false;
    // What the frame last gave the images: a strip at rest keeps them as they are.
    int32_t m_ShownFirst = -1;
    float m_LaidFraction = -1.0f;
};
} // namespace Tovra
