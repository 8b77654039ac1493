#pragma once
// A button drawn by child images instead of a texture of its own: the children "Out", "Over" and "Press"
// show it at rest, under the pointer and pressed ("Over" falls back to "Out", "Press" to "Over"). It fires
// "OnEnter" and "OnLeave", may play "Button_Over" and "Button_Click", and may ask for a cursor while hovered
// (level 16, 18 inside a dialog). A touch shows "Press" for at least two frames and clicks on release.

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CImageButton : public CWidget
{
    TV_RTTI_CLASS(CImageButton, CWidget)

public:
    static constexpr uint32_t kPlaysSoundsBit = 0x800;
    static constexpr int32_t kCursorLevel = 16;
    static constexpr int32_t kDialogCursorLevel = 18;
    // Frames a touch keeps "Press" shown.
    static constexpr uint8_t kPressHoldFrames = 2;

    // Shows the named image ("Out", "Over" or "Press") and hides the others.
    void ShowImage(const std::string& name);
    // The direct child of that name when it is a widget.
    std::shared_ptr<CWidget> FindImageChild(const std::string& name) const;

    void Update(float frameTime) override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    // The images never take the pointer from the button.
    void AddChild(CHierarchyObject* child) override;
    void SimpleTouchStart(SGestureEventInfo& gesture) override;
    void SimpleTouchEnd(SGestureEventInfo& gesture) override;
    void SimpleTouchCancel(SGestureEventInfo& gesture) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireMouseButtonDown(int32_t button, const vec2& position) override;
    void FireMouseButtonUp(int32_t button, const vec2& position) override;
    // As a button: a touch click is ignored; a left click plays "Button_Click" when sounds are on.
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

    bool IsHovered() const { return m_Hovered; }
    bool PlaysSounds() const { return (m_BoolFields & kPlaysSoundsBit) != 0; }

private:
    void TouchLeave();
    int32_t CursorLevel() const;

    bool m_Hovered = false;
    uint8_t m_PressHold = 0;
    int32_t m_Cursor = 0;
};
} // namespace Tovra
