/*
 * Keeps one shared weak reference to the display, so registering does not prolong its life and a
 * lookup after its destruction gives an empty pointer.
 */
#include "core/Source/Widgets/ICursorContextDisplay.h"

namespace Tovra
{
namespace
{
std::weak_ptr<ICursorContextDisplay>& CursorContextDisplaySlot()
{
    static std::weak_ptr<ICursorContextDisplay> display;
    return display;
}
} // namespace

std::shared_ptr<ICursorContextDisplay> GetCursorContextDisplay()
{
    return CursorContextDisplaySlot().lock();
}

void SetCursorContextDisplay(const std::weak_ptr<ICursorContextDisplay>& display)
{
    CursorContextDisplaySlot() = display;
}
} // namespace Tovra
