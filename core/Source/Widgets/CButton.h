#pragma once
// The clickable widget: one of three state images (up, over, down) under a localised caption, a cursor and a
// cursor-context text while the pointer is over it, and the mechanics sounds "Button_Over" and
// "Button_Click". The visible image is derived each time from the pressed flag, the hover and the frames a
// touch press keeps the down image shown; buttons of other subsystems re-skin it through UpdateImage.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class IGfxText2D;

class CButton : public CWidget
{
    TV_RTTI_CLASS(CButton, CWidget)

public:
    static constexpr uint32_t kPlaysMechanicsSoundsBit = 0x800;
    static constexpr uint32_t kPressedBit = 0x1000;
    // Cursor-request layers: a button's own, and a button inside a dialog.
    static constexpr int32_t kCursorLayer = 3;
    static constexpr int32_t kDialogCursorLayer = 18;
    // A touch press keeps the down image shown for this many frames, so a tap is seen.
    static constexpr uint8_t kTouchPressFrames = 2;
    // Content that names this file as the down texture means "no down image".
    static constexpr const char* kPlaceholderDownTexture = "button_down.png";
    static constexpr const char* kOverSound = "Button_Over";
    static constexpr const char* kClickSound = "Button_Click";

    enum EStateImage : int32_t
    {
        STATE_IMAGE_UP = 0,
        STATE_IMAGE_DOWN = 1,
        STATE_IMAGE_OVER = 2,
    };

    CButton();

    // Writes "Caption" through its property, so the caption follows as for an edit.
    virtual void SetCaption(const std::string& key);
    virtual const std::string& GetCaption() const { return m_Caption; }
    // Shows the image the state asks for and the caption while the button is visible.
    virtual void RefreshImage();
    virtual void OnTouchPress() {}
    virtual void OnTouchRelease() {}

    // Sets the slot's texture, creating the image when needed; an empty name drops the image.
    void UpdateImage(EStateImage slot, const std::string& texture);
    // Shows the image (or, when it is empty and fallback is allowed, the first existing of up, over, down)
    // and hides the other state images.
    void ShowStateImage(const std::shared_ptr<IGfxObject2D>& image, bool noFallback);
    void ShowStateImage(const IGfxObject2D* image, bool noFallback);
    // The same, told whether the button is visible.
    void ShowStateImage(const IGfxObject2D* image, bool noFallback, bool visible);
    void LoadGraphics();
    void LayoutCaption();

    bool IsPressed() const { return (m_BoolFields & kPressedBit) != 0; }
    bool PlaysMechanicsSounds() const { return (m_BoolFields & kPlaysMechanicsSoundsBit) != 0; }
    bool IsHovered() const { return m_Hovered; }
    bool IsCaptionDirty() const { return m_CaptionDirty; }
    int32_t GetCursorLayer() const { return m_CursorLayer; }
    uint8_t GetPressFrames() const { return m_PressFrames; }
    const std::shared_ptr<IGfxObject2D>& GetStateImage(EStateImage slot) const { return m_Images[slot]; }
    const std::shared_ptr<IGfxObject2D>& GetCaptionText() const { return m_CaptionText; }
    const std::string& GetTextureName(EStateImage slot) const;

    void Update(float frameTime) override;
    // Idle as a widget with its caption laid out and no touch press showing.
    const CHierarchyObject* UpdateIdleReference() const override;
    bool IsOwnUpdateIdle() override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;
    bool LoadMissingField(const std::string& name, const std::string& groupPath, const std::string& text) override;
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void OnVisibilityChange() override;
    void UpdateGfx(bool unused = false) override;
    void UpdateGfxColor() override;
    virtual void RefreshLocalizedText();
    void SimpleTouchStart(SGestureEventInfo& gesture) override;
    void SimpleTouchEnd(SGestureEventInfo& gesture) override;
    void SimpleTouchCancel(SGestureEventInfo& gesture) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireMouseButtonDown(int32_t button, const vec2& position) override;
    void FireMouseButtonUp(int32_t button, const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;
    void Destroy() override;

    static SFieldHandle s_CaptionField;
    static SFieldHandle s_PressedField;

protected:
    // The press gestures the button answers: a press from a touch screen.
    static bool IsTouchPress(const SGestureEventInfo& gesture);
    // The cursor field names a cursor other than the default one.
    bool AsksForCursor() const;
    void SetPressedBit(bool pressed);
    // The caption is laid out again at the next update, which then visits the button.
    void MarkCaptionDirty();
    // A touch press ends, clicked or cancelled: the button is let go and shows it.
    void ReleaseTouchPress();
    void ShowCursorContext();
    void HideCursorContext();
    std::string TranslatedCaption() const;
    color ImageColor();
    color TextColor();
    // Whether another state holds this state's drawable.
    bool SharesImage(EStateImage slot) const;
    // Another state's drawable already showing the texture, if one does.
    std::shared_ptr<IGfxObject2D> ImageShowing(const std::string& texture) const;

    bool m_CaptionDirty = true;
    bool m_Hovered = false;
    int32_t m_CursorLayer = kCursorLayer;
    std::string m_CursorContextText;
    std::string m_CursorName = "Default";
    color m_CursorContextColor = kOpaqueWhite;
    std::string m_CursorContextBackground;
    std::string m_FontName = "Default";
    std::string m_Caption;
    color m_TextColor = kOpaqueWhite;
    uint32_t m_BlendMode = 0;
    int32_t m_HorizontalAlign = 2;
    int32_t m_VerticalAlign = 2;
    std::shared_ptr<IGfxObject2D> m_CaptionText;
    // The caption as a text drawable, found once when it is made.
    IGfxText2D* m_pCaptionText = nullptr;
    color m_ImageColor = kOpaqueWhite;
    std::string m_UpTexture;
    std::string m_DownTexture;
    std::string m_OverTexture;
    // Up, down and over, as EStateImage numbers them.
    std::shared_ptr<IGfxObject2D> m_Images[3];
    vec2 m_CaptionOffset{0.0f, 0.0f};
    uint8_t m_PressFrames = 0;
    // "Texture Name (down)" is the placeholder that stands for no down image.
    bool m_DownIsPlaceholder = false;
};
} // namespace Tovra
