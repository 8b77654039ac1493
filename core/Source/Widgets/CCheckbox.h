#pragma once
// A box the player checks and unchecks ("Checked"): a background and a check mark, each with an enabled and
// a disabled look, and an overlay while the pointer is over the enabled box or presses it. Inside a radio
// group checking a box unchecks the others, and the checked box cannot uncheck itself.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CRadioGroup;

class CCheckbox : public CWidget
{
    TV_RTTI_CLASS(CCheckbox, CWidget)

public:
    static constexpr uint32_t kPlaysMechanicsSoundsBit = 0x800;
    static constexpr const char* kOverSound = "Checkbox_Over";
    static constexpr const char* kClickSound = "Checkbox_Click";

    enum EBoxImage : int32_t
    {
        BOX_BKG_DISABLED = 0,
        BOX_BKG_ENABLED = 1,
        BOX_OVER_OR_PRESS = 2,
        BOX_MARK_DISABLED = 3,
        BOX_MARK_ENABLED = 4,
        BOX_IMAGE_COUNT = 5,
    };

    bool IsChecked() const { return m_Checked; }
    void Check();
    void Uncheck();
    void Toggle();
    // Toggles when the wanted state differs; inside a group a checked box stays checked.
    void SetChecked(bool checked);
    // Sets the state without any event, for game code that restores states.
    void SetCheckedState(bool checked);
    void SetRadioGroup(const std::shared_ptr<CRadioGroup>& group) { m_RadioGroup = group; }
    std::shared_ptr<CRadioGroup> GetRadioGroup() const { return m_RadioGroup.lock(); }
    bool IsHovered() const { return m_Hovered; }
    bool IsPressedDown() const { return m_Pressed; }
    bool PlaysMechanicsSounds() const { return (m_BoolFields & kPlaysMechanicsSoundsBit) != 0; }
    const std::shared_ptr<IGfxObject2D>& GetBoxImage(EBoxImage slot) const { return m_Images[slot]; }

    void UpdateImage(EBoxImage slot, const std::string& texture);
    void LoadGraphics();
    void UpdateImages();

    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireMouseButtonDown(int32_t button, const vec2& position) override;
    void FireMouseButtonUp(int32_t button, const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void SimpleTouchStart(SGestureEventInfo& gesture) override;
    void SimpleTouchEnd(SGestureEventInfo& gesture) override;
    void SimpleTouchCancel(SGestureEventInfo& gesture) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;
    void OnVisibilityChange() override;
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void Destroy() override;

    static SFieldHandle s_CheckedField;

private:
    const std::string& TextureOf(EBoxImage slot) const;

    bool m_Checked = false;
    bool m_Hovered = false;
    bool m_Pressed = false;
    std::string m_BkgDisabledTexture;
    std::string m_BkgEnabledTexture;
    std::string m_MarkDisabledTexture;
    std::string m_MarkEnabledTexture;
    std::string m_OverOrPressTexture;
    std::shared_ptr<IGfxObject2D> m_Images[BOX_IMAGE_COUNT];
    uint32_t m_BlendMode = 1;
    std::weak_ptr<CRadioGroup> m_RadioGroup;
};
} // namespace Tovra
