#pragma once
// The turning ring of elements the rotor (CRotor) and the carousel (CRotor2) both are: its settings, the
// slots' four images (glow, picture, darkening shadow, over image) placed from the ring position, the drag
// that turns it, the release that flings or snaps, clicks, the over image under the pointer, auto scroll,
// the labels and button that show the front element, and render orders. The two rings differ only in where
// their elements come from and what a slot carries beyond its images, which they answer through the hooks
// below.
//
// Not a reflected class of its own: each ring registers these members as its own fields, in its own order,
// on CWidget, so content and saved games see the two classes exactly as before.

#include <array>
#include <cstdint>
#include <initializer_list>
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
class IGfxImage2D;
class IGfxObject2D;

// What every slot of a ring has; each ring's slot adds its own element data.
struct SRingSlot
{
    std::shared_ptr<IGfxImage2D> glow;
    std::shared_ptr<IGfxImage2D> image;
    std::shared_ptr<IGfxImage2D> shadow;
    std::shared_ptr<IGfxImage2D> over;
    float offset = 0.0f;
    int32_t depth = 0;
    std::array<vec2, 4> corners{};
    bool overShown = false;
};

class CRingWidget : public CWidget
{
public:
    // ---- The ring
    void BuildKeyPositions();
    virtual void RebuildSlots() = 0;
    // After an element changes: rebuilds and lays out the slots once the ring has loaded.
    void RebuildLoadedSlots();
    void LayoutAll();
    // Wraps into [0, slot count) and lays out; a position that is not finite is refused.
    void SetRingPosition(float position);
    float GetRingPosition() const { return m_Position; }
    float GetCircularOffset(uint32_t index) const;
    // Index of the element slot hit by the local point, or -1.
    int32_t HitTestElement(const vec2& point) const;
    // Render orders a slot takes: its four images and whatever the ring draws on them.
    virtual uint32_t GetRenderStep() const { return 4; }

    // ---- Motion and input
    void SnapTo(int32_t index);
    void FlingBy(int32_t count);
    void StartStartingAnimation(float moveTime, float delayTime);
    void LayoutStartingAnimation(float progress);
    void OnClickNext();
    void OnClickPrev();
    void OnClickElementButton();
    void UpdateElementWidgets();
    void UpdateOverState();

    const std::vector<SRingKey>& GetKeys() const { return m_Keys; }
    using CHierarchyObject::IsAnimating;
    bool IsAnimating() const { return m_Motion.active; }
    const SRingMotion& GetMotion() const { return m_Motion; }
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

protected:
    // The texts the labels and button show for the front slot; empty where the ring has none.
    struct SFrontTexts
    {
        std::string title;
        std::string subtitle;
        std::string buttonText;
        // The element button offers something for this slot.
        bool actionable = false;
    };

    CRingWidget();
    ~CRingWidget() override;

    // ---- Hooks of each ring
    virtual uint32_t GetRingSlotCount() const = 0;
    virtual SRingSlot& GetRingSlot(uint32_t index) = 0;
    const SRingSlot& GetRingSlot(uint32_t index) const
    {
        return const_cast<CRingWidget*>(this)->GetRingSlot(index);
    }
    // Reads where the elements come from, before the first build.
    virtual void LoadElements() {}
    // The over image's colour of that slot, before the ring's own colour.
    virtual color GetOverTint(uint32_t index) const = 0;
    // Places what the ring draws on the slot's picture (whose transform is given) at the interpolated pose.
    virtual void PlaceSlotExtras(uint32_t /*index*/, const SRingKey& /*key*/, const matrix4& /*picture*/,
                                 const color& /*tint*/)
    {
    }
    // Gives those drawables consecutive orders from order on; answers the next free order.
    virtual int64_t AssignExtraRenderOrders(uint32_t /*index*/, int64_t order, int64_t& /*highest*/)
    {
        return order;
    }
    // Fills the front slot's texts; the index may be past the slots (an empty ring).
    virtual void DescribeFront(uint32_t index, SFrontTexts& texts) const = 0;
    virtual bool IsElementButtonEnabled() const { return true; }
    virtual void ActivateFront(uint32_t index) = 0;
    // Fields whose change rebuilds keys and slots.
    virtual bool IsLayoutField(const CClassField* field) const;

    static bool FieldIs(const CClassField* field, std::initializer_list<const char*> names);
    static void AssignRenderOrder(IGfxObject2D* drawable, int64_t order, int64_t& highest);

    // Adds a slot's four images (the over image hidden, tinted by overTint and the ring's colour); false
    // when one of them could not be made.
    bool AddSlotImages(SRingSlot& slot, const std::string& picture, const std::string& overTexture,
                       int32_t overBlend, const color& overTint, bool visible);
    void RemoveSlotImages(SRingSlot& slot);
    std::shared_ptr<IGfxImage2D> AddRingImage(const std::string& texture, int32_t blend, bool visible);
    // Keys, slots, their places and the front element's labels, from the elements as they are now.
    void BuildRing();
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

    SRingMotion m_Motion;

private:
    void PlaceSlot(uint32_t index);
    void LayoutElement(const SRingKey& a, const SRingKey& b, float weight, float side, uint32_t index);
    void SettleAfterDrag();

    bool m_Loaded = false;
    bool m_Hovered = false;
    bool m_Dragging = false;
    float m_IdleTime = 0.0f;
    float m_Velocity = 0.0f;
    uint32_t m_LastDragTick = 0;
    float m_LastDragX = 0.0f;
    float m_Position = 0.0f;
    vec2 m_Pointer{0.0f, 0.0f};
    std::vector<SRingKey> m_Keys;
    SRingKey m_StartKey;
};
} // namespace Tovra
