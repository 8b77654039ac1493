#pragma once
// A ring of elements seen as a drum from the front: the element in front at full size, the others smaller,
// turned and darker towards both sides. The player turns it by dragging, by clicking a side element, by
// "next" and "previous" buttons, or it turns by itself after a pause; labels and a button show the front
// element's texts. Each element is a CRotorElement child listed in "Elements"; the ring repeats the list
// until it holds more than two full rows of side places, and draws four images per slot (glow, element
// image, darkening shadow, over image).

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CWidget.h"
#include "core/Source/Widgets/RotorRing.h"

namespace Tovra
{
class CDynamicLabel;
class CRotor;
class IGfxImage2D;

class CRotorElement : public CHierarchyObject
{
    TV_RTTI_CLASS(CRotorElement, CHierarchyObject)

public:
    // Takes part in the ring unless every one of its "Hide Conditions" is fulfilled (an empty list hides
    // nothing); in the editor every element shows.
    bool IsShown();
    void FireElementClick() { FireActions("OnElementClick"); }
    std::shared_ptr<CRotor> FindRotor() const;

    const std::string& GetTitle() const { return m_Title; }
    const std::string& GetSubtitle() const { return m_Subtitle; }
    const std::string& GetButtonText() const { return m_ButtonText; }
    const std::string& GetImage() const { return m_Image; }
    const std::string& GetOverImage() const { return m_OverImage; }
    const color& GetOverColor() const { return m_OverColor; }

    void OnCreate(bool whileLoading) override;
    void OnPropertyChange(const CClassField* field) override;
    void Destroy() override;

private:
    void RebuildOwner();

    std::string m_Title;
    std::string m_Subtitle;
    std::string m_ButtonText;
    std::string m_Image;
    std::string m_OverImage;
    color m_OverColor{1.0f, 1.0f, 1.0f, 1.0f};
};

class CRotor : public CWidget
{
    TV_RTTI_CLASS(CRotor, CWidget)

public:
    enum EAnimation : uint8_t
    {
        ANIM_SNAP = SRingMotion::SNAP,
        ANIM_OPENING = SRingMotion::OPENING,
        ANIM_FLING = SRingMotion::FLING,
    };

    struct SSlot
    {
        std::shared_ptr<IGfxImage2D> glow;
        std::shared_ptr<IGfxImage2D> image;
        std::shared_ptr<IGfxImage2D> shadow;
        std::shared_ptr<IGfxImage2D> over;
        std::shared_ptr<CRotorElement> element;
        float offset = 0.0f;
        int32_t depth = 0;
        std::array<vec2, 4> corners{};
        bool overShown = false;
    };

    CRotor();

    // ---- The ring
    void BuildKeyPositions();
    void RebuildSlots();
    void LayoutAll();
    // Wraps into [0, slot count) and lays out; a position that is not finite is refused.
    void SetRingPosition(float position);
    float GetRingPosition() const { return m_Position; }
    float GetCircularOffset(uint32_t index) const;
    // Index of the element slot hit by the local point, or -1.
    int32_t HitTestElement(const vec2& point) const;

    // ---- Motion
    void SnapTo(int32_t index);
    void FlingBy(int32_t count);
    void StartStartingAnimation(float moveTime, float delayTime);
    void LayoutStartingAnimation(float progress);

    void OnClickNext();
    void OnClickPrev();
    void OnClickElementButton();

    void UpdateElementWidgets();
    void UpdateOverState();

    const std::vector<SSlot>& GetSlots() const { return m_Slots; }
    const std::vector<SRingKey>& GetKeys() const { return m_Keys; }
    bool IsAnimating() const { return m_Motion.active; }
    uint8_t GetAnimationKind() const { return m_Motion.kind; }
    float GetAnimationTarget() const { return m_Motion.to; }
    float GetDragVelocity() const { return m_Velocity; }
    float GetIdleTime() const { return m_IdleTime; }
    bool IsLoaded() const { return m_Loaded; }

    // ---- Overrides
    void Update(float frameTime) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void OnVisibilityChange() override;
    void UpdateGfx(bool unused = false) override;
    void UpdateGfxColor() override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireMouseMoveOver(const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    void PlaceElement(SSlot& slot);
    void LayoutElement(const SRingKey& a, const SRingKey& b, float weight, float side, SSlot& slot);
    void ReleaseSlots();
    void SettleAfterDrag();
    SRingGeometry Geometry() const;

    float m_RotorRadius = 100.0f;
    float m_ElementDeviation = 10.0f;
    float m_OffsetFromCenter = 0.0f;
    float m_FarSizePercent = 30.0f;
    float m_FarOverPercent = 50.0f;
    float m_FarShadowPercent = 30.0f;
    float m_SwitchTime = 0.3f;
    float m_ButtonFadeTime = 0.1f;
    float m_AutoScrollDelay = 5.0f;
    uint32_t m_InactiveRows = 2;
    vec2 m_ImageSize{100.0f, 200.0f};
    vec2 m_OverImageSize{110.0f, 200.0f};
    vec2 m_ActiveSize{100.0f, 200.0f};
    vec2 m_GlowSize{0.0f, 0.0f};
    vec2 m_ShadowSize{0.0f, 0.0f};
    std::string m_GlowImage;
    std::string m_ShadowImage;
    bool m_AutoScroll = true;
    reference_ptr<CDynamicLabel> m_TitleLabel;
    reference_ptr<CDynamicLabel> m_SubtitleLabel;
    reference_ptr<CDynamicLabel> m_ElementWidgetLabel;
    reference_ptr<CWidget> m_ElementWidget;
    reference_ptr<CWidget> m_NextWidget;
    reference_ptr<CWidget> m_PrevWidget;

    bool m_Loaded = false;
    bool m_Hovered = false;
    bool m_Dragging = false;
    SRingMotion m_Motion;
    float m_IdleTime = 0.0f;
    float m_Velocity = 0.0f;
    uint32_t m_LastDragTick = 0;
    float m_LastDragX = 0.0f;
    float m_Position = 0.0f;
    vec2 m_Pointer{0.0f, 0.0f};
    std::vector<SSlot> m_Slots;
    std::vector<SRingKey> m_Keys;
    SRingKey m_StartKey;
};
} // namespace Tovra
