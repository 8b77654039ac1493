#pragma once
// The first publisher's newsletter button: draws one of two pictures that a newsletter service hands over
// as raw pixels (normal, and highlighted under the pointer), uploads them as textures when the render state
// is refreshed, and fires the ordinary widget clicks. Nothing on the desktop hands it pictures, so there it
// draws nothing of its own.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class IGfxImage;
class IGfxRenderer;

// A picture the button draws: the texture's name, the texture once uploaded, and the size it is shown at.
struct SNewsletterImage
{
    std::string m_Name;
    std::shared_ptr<IGfxImage> m_Texture;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
};

// A picture still waiting for its texture: its pixels (32-bit, width x height x 4 bytes) and the record to
// show once it has one (empty: the entry itself).
struct SNewsletterImageEntry : SNewsletterImage
{
    int32_t m_PixelWidth = 0;
    int32_t m_PixelHeight = 0;
    std::vector<uint8_t> m_Pixels;
    bool m_NeedsUpload = false;
    int32_t m_AttemptsLeft = 0;
    std::shared_ptr<SNewsletterImage> m_Result;
};

class CFPZPHNewsletterButton : public CWidget
{
    TV_RTTI_CLASS(CFPZPHNewsletterButton, CWidget)

public:
    static constexpr int32_t kUploadAttempts = 3;

    ~CFPZPHNewsletterButton() override;

    // The service's hand-over: the entries wait for their textures (the caller keeps them alive) and fill
    // the two slots as they get them. An entry whose pixels do not match its size is refused with an error.
    bool SetImages(const std::shared_ptr<SNewsletterImageEntry>& normal,
                   const std::shared_ptr<SNewsletterImageEntry>& highlighted);
    void ValidateTextures();
    void ValidateTexture(SNewsletterImageEntry& entry, IGfxRenderer* renderer);
    void DestroyImage(const SNewsletterImage& image);

    bool IsHovered() const { return m_Hover; }
    bool IsPressed() const { return m_Pressed; }
    vec2 GetSceneScale() const { return m_Scale; }
    size_t GetPendingCount() const { return m_Pending.size(); }
    const std::shared_ptr<SNewsletterImage>& GetNormalImage() const { return m_Normal; }
    const std::shared_ptr<SNewsletterImage>& GetHighlightedImage() const { return m_Highlighted; }

    void RefreshRenderState() override;
    // Idle once no picture of its own waits for a texture: its pre-render is then the widget's, which the
    // walks may number as their own and pass by.
    const CHierarchyObject* RenderIdleReference() const override;
    bool IsOwnRenderIdle() override { return s_PendingEntries == 0 || m_Pending.empty(); }
    void EnterLocation() override;
    void LeaveLocation() override;
    void Destroy() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void SimpleTouchStart(SGestureEventInfo& gesture) override;
    void SimpleTouchUpdate(SGestureEventInfo& gesture) override;
    void SimpleTouchEnd(SGestureEventInfo& gesture) override;
    void SimpleTouchCancel(SGestureEventInfo& gesture) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireMouseMoveOver(const vec2& position) override;
    void FireMouseButtonDown(int32_t button, const vec2& position) override;
    void FireMouseButtonUp(int32_t button, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    void Setup();
    void UpdateImage();
    void UpdateHover(const vec2& local);
    // A point far outside, which always clears the hover.
    void ClearHover();
    vec2 ToLocal(const vec2& point) { return WorldToLocal(point, true); }

    std::vector<std::weak_ptr<SNewsletterImageEntry>> m_Pending;
    vec2 m_Scale{1.0f, 1.0f};
    int32_t m_ScenePixelWidth = 0;
    int32_t m_ScenePixelHeight = 0;
    bool m_Hover = false;
    bool m_Pressed = false;
    std::shared_ptr<SNewsletterImage> m_Normal;
    std::shared_ptr<SNewsletterImage> m_Highlighted;
    std::shared_ptr<IGfxObject2D> m_Drawable;
    // Pictures waiting in every button's list: an idle frame asks this rather than each button's own list
    // (a line of each object that the refresh would otherwise read only for that).
    static inline size_t s_PendingEntries = 0;
};
} // namespace Tovra
