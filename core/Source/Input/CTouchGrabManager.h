#pragma once
// Picking up by tap on a touch screen. With a mouse an inventory item follows the pointer from one click to
// the next; a touch has no pointer to follow, so widgets that a touch may not grab (IsTouchGrabDisabled) are
// picked up by a tap and held here, and for an inventory item a transparent stand-in, the drag proxy, is laid
// over the inventory's held-item icon so the player can drag the item from there. A second tap drops the held
// widget on the tapped one; a drag elsewhere cancels the grab. The widgets input manager owns one and offers
// it every touch tap and every touch drag or pinch first.

#include <memory>

#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
// A widget that hands its drags to the held widget it stands for, and takes itself out of its hierarchy when
// a drag on it ends.
class CTouchDragProxy : public CWidget
{
    TV_RTTI_CLASS(CTouchDragProxy, CWidget)

public:
    static constexpr const char* kObjectName = "TGMDragProxy";

    void SetTarget(const std::shared_ptr<CWidget>& target) { m_Target = target; }
    std::shared_ptr<CWidget> GetTarget() const { return m_Target.lock(); }

    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;

private:
    // Hidden, out of input's way, and out of the hierarchy at the end of a drag on it.
    void Retire();

    std::weak_ptr<CWidget> m_Target;
};

class CTouchGrabManager
{
public:
    ~CTouchGrabManager();

    // A touch tap on W (possibly none): drops what is held on W, or picks W up when a touch may not grab it.
    bool OfferTap(const std::shared_ptr<CWidget>& tapped, const vec2& position);
    // A touch drag or pinch on W: cancels the grab of what is held when it lands elsewhere.
    bool OfferGesture(const SGestureEventInfo& gesture, const std::shared_ptr<CWidget>& target);
    void Release(const CWidget* widget, bool removeProxy);
    void ReleaseAll();
    std::shared_ptr<CWidget> GetGrabbed() const { return m_Grabbed.lock(); }
    // False when no live widget is held, so Release would do nothing whatever it is given.
    bool HoldsAGrab() const { return !m_Grabbed.expired(); }
    std::shared_ptr<CTouchDragProxy> GetProxy() const { return m_Proxy.lock(); }
    void SetHeldItemSource(const std::weak_ptr<IHeldItemSource>& source) { m_ItemSource = source; }
    // The held widget's grab goes on on another widget (nothing while nothing is held).
    void HandOver(const std::shared_ptr<CWidget>& widget);
    // The held widget that a drag on the proxy moves.
    void SetDragProxyTarget(const std::shared_ptr<CWidget>& widget);

private:
    void RemoveProxy();
    // Lays the proxy over the held-item icon again.
    void CoverIcon(CTouchDragProxy& proxy, bool scale);

    std::weak_ptr<CWidget> m_Grabbed;
    std::weak_ptr<CTouchDragProxy> m_Proxy;
    std::weak_ptr<IHeldItemSource> m_ItemSource;
};
} // namespace Tovra
