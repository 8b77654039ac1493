#pragma once
// An invisible pointer area where the inventory bar reacts to the pointer. It notices by itself when the
// pointer enters or leaves it and fires "OnMouseEnter" and "OnMouseLeave", which content connects to the
// bar; on touch devices a tap on it opens the bar and a vertical flick opens or closes it.

#include "core/Source/GameObjects/CNoInputButton.h"

namespace Tovra
{
class CInventorySlideArea : public CNoInputButton
{
    TV_RTTI_CLASS(CInventorySlideArea, CNoInputButton)

public:
    // Whether the pointer counts as over the area now.
    bool IsHovered() const { return m_Hovered; }

    void Update(float frameTime) override;
    void EnterLocation() override;
    void LeaveLocation() override;
    void Destroy() override;
    void OnInputTap(const std::shared_ptr<CWidget>& widget, const vec2& position) override;
    void OnInputGestureRecognized(const std::shared_ptr<CWidget>& target,
                                  SGestureEventInfo* gesture) override;

private:
    void Unregister();

    bool m_UseDirtyHack = true;
    bool m_Hovered = false;
    bool m_Registered = false;
};
} // namespace Tovra
