#pragma once
// The picture of an item lying in a scene: the thing the player clicks to pick the item up. A click or tap
// hands the item to its pick-up, fires "OnPickup" and fades the object out; it shows again when the item
// comes back. An item object whose item is not collectable (a box item) is dragged or grabbed instead,
// exactly like an item box.

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/CLogicObject.h"

namespace Tovra
{
class CItem;

class CItemObject : public CGameObject
{
    TV_RTTI_CLASS(CItemObject, CGameObject)

public:
    static constexpr int32_t kCursorLayer = 9;
    static constexpr const char* kNoItemName = "No Item Related";

    // The first live item object whose item is the given one; empty for an empty item.
    static std::shared_ptr<CItemObject> FindItemObject(const std::shared_ptr<CItem>& item);

    virtual const std::string& GetFlightItemTexture() const { return m_FlightTexture; }
    virtual std::shared_ptr<CItem> GetItem() const;
    // The item's display name, or "No Item Related".
    virtual std::string GetItemName() const;
    // Direct: no flight. While an item is held only its own item is taken back.
    virtual void PickUp(bool direct);
    virtual void ItemFlightEnd();
    // Takes another item as its own; always true.
    virtual bool InsertItem(std::shared_ptr<CItem> item);
    void SetItem(const std::shared_ptr<CItem>& item);

    void UseObject(bool fromGesture);
    void UseOnObject(std::shared_ptr<CItem> item);
    // The held item used on the object through the widget's own item use.
    bool UseOnObject(const std::shared_ptr<CWidget>& item) override;
    void ShowDraggedItem();
    void HideDraggedItem();

    void GetTextFontName(const std::string& textName, int32_t contentKind, std::vector<std::string>& fonts,
                         const std::string& extra) override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;
    void Destroy() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void GrabStart(SGrabGestureEventInfo& gesture) override;
    void GrabUpdate(SGrabGestureEventInfo& gesture) override;
    void GrabEnd(SGrabGestureEventInfo& gesture) override;
    void GrabCancel(SGrabGestureEventInfo& gesture) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;
    // A box item is picked up by a tap, not grabbed by the press.
    bool IsTouchGrabDisabled() const override;
    void SetDefaultNoInput() override;
    void CollectHeldItems(std::vector<std::shared_ptr<CItem>>& items) override;
    const std::string& GetSwitcherHintText() const override { return m_SwitcherHint; }
    bool CanBeCollected() const override;
    const std::string& GetPickUpHintText() const override { return m_PickUpHint; }

private:
    bool HoldsStaticItem() const;
    void JoinRegistry();

    reference_ptr<CItem> m_Item;
    std::string m_FlightTexture;
    float m_StartRotation = 0.0f;
    std::string m_PickUpHint;
    std::string m_SwitcherHint;
    bool m_ResizeOnFlightEnd = false;
};
} // namespace Tovra
