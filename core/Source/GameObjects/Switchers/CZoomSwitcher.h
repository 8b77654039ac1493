#pragma once
// A scene object that opens a close-up zoom when the player uses it. Its hover highlight, cursor and item
// drags come with the zoom subsystem; the switch action opens it as the player's use would.

#include <memory>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/CLogicObject.h"

namespace Tovra
{
class CZoomContent;

class CZoomSwitcher : public CGameObject
{
    TV_RTTI_CLASS(CZoomSwitcher, CGameObject)

public:
    // Runs "OnCloseUp" as the player's use does; nothing without a zoom content to open.
    void OpenZoom();
    void SetTarget(const std::shared_ptr<CZoomContent>& target);

private:
    reference_ptr<CZoomContent> m_Target;
    int32_t m_CursorType = 7;
};
} // namespace Tovra
