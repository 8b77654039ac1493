#pragma once
// The two widgets that close an open zoom: CZoomBackground, laid behind the zoom (a click beside the content
// closes it), and CZoomCloseButton on the zoom's frame. Both also close it when an item is used on them, and
// the button when an item is held still over it for the inventory's hover delay, so that the player can
// carry an item out of a zoom to the location. Whatever content connected to them or put in their "OnClick"
// list is dropped at load: a click on them does only this.

#include <memory>

#include "core/Source/GameObjects/CImageButton.h"
#include "core/Source/GameObjects/Switchers/CZoomSwitcher.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CItem;
class CItemV2Instance;
class CZoomScene;
struct SGestureEventInfo;

namespace ZoomClosing
{
// Hides the nearest ancestor zoom scene of the widget; nothing without one.
void CloseOwningZoom(const CHierarchyObject& widget);
// The item belongs to the content the widget's zoom scene shows now, so it is meant for use inside it.
bool IsItemOfZoomContent(const CHierarchyObject& widget, const std::shared_ptr<CHierarchyObject>& item);
// Cuts every trigger connection of the object and destroys its "OnClick" actions, and makes it take input.
void TakeOverInput(CWidget& widget);
} // namespace ZoomClosing

class CZoomBackground : public CPanel
{
    TV_RTTI_CLASS(CZoomBackground, CPanel)

public:
    void OnLoad() override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    // An item used on the background closes the zoom unless the inventory is in a state that keeps it.
    virtual void UseOnObject(const std::shared_ptr<CItem>& item);
    bool UseOnObject(const std::shared_ptr<CWidget>& item) override;
    // A second-generation item released over it: closes the zoom unless its widget keeps zooms open; the
    // item is never taken.
    bool UseItemV2(const std::shared_ptr<CItemV2Instance>& instance);

private:
    void UseOnObjectReflected(std::shared_ptr<CItem> item);
};

class CZoomCloseButton : public CImageButton
{
    TV_RTTI_CLASS(CZoomCloseButton, CImageButton)

public:
    static constexpr const char* kItemDragTimer = "ItemDrag";

    void OnLoad() override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    virtual void UseOnObject(const std::shared_ptr<CItem>& item);
    bool UseOnObject(const std::shared_ptr<CWidget>& item) override;
    bool UseItemV2(const std::shared_ptr<CItemV2Instance>& instance);
    // The "ItemDrag" timer ran out with the item still over the button.
    void DraggedOverEvent();
    bool IsTrackingDrag() const { return m_Rest.m_Tracking; }

    void DraggedObjectEnter(const std::shared_ptr<CWidget>& dragged, SDragGestureEventInfo& gesture) override;
    void DraggedObjectOver(const std::shared_ptr<CWidget>& dragged, SDragGestureEventInfo& gesture) override;
    void DraggedObjectLeave(const std::shared_ptr<CWidget>& dragged, SDragGestureEventInfo& gesture) override;
    void DraggedObjectDrop(const std::shared_ptr<CWidget>& dragged, SDragGestureEventInfo& gesture) override;
    void GrabbedObjectEnter(const std::shared_ptr<CWidget>& grabbed, SGrabGestureEventInfo& gesture) override;
    void GrabbedObjectOver(const std::shared_ptr<CWidget>& grabbed, SGrabGestureEventInfo& gesture) override;
    void GrabbedObjectLeave(const std::shared_ptr<CWidget>& grabbed, SGrabGestureEventInfo& gesture) override;
    void GrabbedObjectDrop(const std::shared_ptr<CWidget>& grabbed, SGrabGestureEventInfo& gesture) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;

    // Whether a dragged object may start the hover-to-close wait: an item, held, not one of the open zoom's.
    bool AcceptsDraggedItem(const std::shared_ptr<CWidget>& dragged) const;
    // Only the highlight, without the wait.
    void DraggedOverWithoutTimer(const std::shared_ptr<CWidget>& dragged);

private:
    void ItemEnter(const std::shared_ptr<CWidget>& dragged, const SGestureEventInfo& gesture);
    void ItemMove(const SGestureEventInfo& gesture);
    void StartDragWait();
    void EndDragWait();
    void SetHoverHighlight(bool on);
    void UseOnObjectReflected(std::shared_ptr<CItem> item);

    SItemRest m_Rest;
};
} // namespace Tovra
