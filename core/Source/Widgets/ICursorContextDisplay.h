#pragma once
// Where a widget shows the text beside the cursor while the pointer is over it. The HUD of the game layer
// shows it and registers itself here while it exists; without a HUD widgets show nothing.

#include <memory>
#include <string>

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
class ICursorContextDisplay
{
public:
    virtual ~ICursorContextDisplay() = default;
    // The text in the colour, on the background texture when one is named; raised above the other layers
    // when asked. False when nothing is shown.
    virtual bool ShowCursorContextText(const std::string& text, bool raise, const color& textColor,
                                       const std::string& backgroundTexture) = 0;
    // Lowered back to the widgets' layer when asked.
    virtual void HideCursorContextText(bool lower) = 0;
};

// The display in use; empty when none is registered or it is gone.
std::shared_ptr<ICursorContextDisplay> GetCursorContextDisplay();
void SetCursorContextDisplay(const std::weak_ptr<ICursorContextDisplay>& display);
} // namespace Tovra
