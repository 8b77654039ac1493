#pragma once
// The place of an advertisement banner on a 2-D scene. The banner is the platform's, drawn through the
// pack's ads service: the widget tells it where the banner goes (the top or the bottom of the scene,
// centred), shows it while the player is in the widget's location, hides it while a dialog is open there,
// and turns the service's pause, resume and skip into content events. Only landscape banners exist. The
// widget is placed by its placement alone, never moved; its placeholder picture is seen only while
// editing. Without the service (the desktop build) it keeps the default banner size, places itself and
// never shows a banner or fires an event.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"

namespace Tovra
{
class IAdsService;
class IGfxImage2D;

class CFPAdWidget : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CFPAdWidget, CHierarchyObject2D)

public:
    static constexpr float kDefaultWidth = 768.0f;
    static constexpr float kDefaultHeight = 75.0f;
    // Placements as the service takes them; 0 places as the top.
    static constexpr int32_t kPlacementTop = 1;
    static constexpr int32_t kPlacementBottom = 2;

    virtual void SetTexture(const std::string& name);
    virtual void SetPlacement(int32_t placement);
    virtual void SetOrientation(int32_t orientation);
    virtual void Pause();
    virtual void Resume();
    virtual void Skip();
    void DoShowDialogNotify();
    void DoHideDialogNotify();

    bool IsPlacedAtTop() const { return m_PlaceAtTop; }
    const std::string& GetTextureName() const { return m_TextureName; }
    const std::shared_ptr<IGfxImage2D>& GetPlaceholder() const { return m_Placeholder; }

    // ---- Overrides
    void EnterLocation() override;
    void LeaveLocation() override;
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void Destroy() override;
    void OnPropertyChange(const CClassField* field) override;
    bool IsVisible() const override;
    // The banner's place is the placement's: moving the widget changes nothing.
    void SetPosition(const vec2& /*position*/) override {}
    void SetPositionAbsolute(const vec2& /*position*/) override {}
    void Move(const vec2& /*offset*/) override {}

private:
    int32_t OwnPlacement() const { return m_PlaceAtTop ? kPlacementTop : kPlacementBottom; }
    void CreatePlaceholder();
    void DropPlaceholder();
    void ConnectDialogNotify();
    void DisconnectDialogNotify();
    // Fires the trigger and then the action list of that name.
    void Raise(const char* event);
    void ShowBanner(IAdsService& ads);
    void HideBanner(IAdsService& ads);

    bool m_PlaceAtTop = true;
    std::string m_TextureName;
    uint32_t m_BlendMode = 0;
    std::shared_ptr<IGfxImage2D> m_Placeholder;
    // The project the dialog notifications were connected on; they go with the widget.
    std::weak_ptr<CRttiClass> m_NotifyingProject;
};
} // namespace Tovra
