#pragma once
// A place in a scene that holds at most one item: a socket, a hook, a stand. The player puts the held item
// in by using it on the box, takes it back out by clicking, dragging or grabbing it, and may exchange the
// item of one box for the one held from another. The box decides which items fit (name patterns or a list),
// shows its item on a child panel, fires its lists as items go in or out or do not fit, and sets the cursor
// while the pointer is over it.

#include <cstdint>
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

// Whether the name fits the pattern: the two agree over the length of the shorter one, so a pattern fits
// the names that begin with it and the names it begins with; an empty text fits nothing.
bool MatchItemPattern(const std::string& pattern, const std::string& name);
// Some interactive box holds the item, which is not in flight.
bool IsItemInInteractiveBox(const std::shared_ptr<CItem>& item);

class CItemBox : public CGameObject
{
    TV_RTTI_CLASS(CItemBox, CGameObject)

public:
    static constexpr const char* kDisplayPanelName = "__Box_Display_Panel";
    static constexpr int32_t kCursorLayer = 7;

    CItemBox();

    virtual void ItemReturnedToMap();
    virtual bool InsertItem(std::shared_ptr<CItem> item);
    virtual bool IsItemFit(const std::shared_ptr<CItem>& item) const;
    virtual void ItemFlightEnd();
    // Asked before an item goes in; a box may prepare the item or refuse it. The plain box takes what fits.
    virtual bool CanAcceptItem(const std::shared_ptr<CItem>& item) { return IsItemFit(item); }
    // Told after every insertion that succeeded, whichever way it came (a drop, a use, a content call).
    virtual void OnItemInserted(const std::shared_ptr<CItem>& /*item*/) {}

    // Puts the item in; "Unfit Item Clicked" for an item that does not fit, nothing for a stack of
    // instances or an item another box holds.
    bool InsertItemToBox(const std::shared_ptr<CItem>& item, bool playSound);
    // Hands the item to the player; false when there is none or the hand refuses it.
    bool TakeItem();
    std::shared_ptr<CItem> GetItem() const;
    // Lets go of the held item where it stands, firing nothing: a board that deals the items anew.
    void ForgetItem();
    const std::string& GetGoodItemPattern() const { return m_GoodItemPattern; }
    bool IsGoodItem(const std::shared_ptr<CItem>& item) const;
    bool IsGoodItemInserted() const { return IsGoodItem(GetItem()); }
    bool CanTakeItem(const std::shared_ptr<CItem>& item) const;
    void RefreshDisplayPanel();
    void RefreshCursor();
    std::shared_ptr<CItemBox> FindOtherBoxHolding(const std::shared_ptr<CItem>& item) const;
    std::shared_ptr<CPanel> GetDisplayPanel() const;
    // The live boxes, in the order their hierarchies loaded them.
    static size_t GetRegisteredBoxCount();

    void UseObject(bool fromGesture);
    virtual void UseOnObject(std::shared_ptr<CItem> item);
    // The held item used on the object through the widget's own item use.
    bool UseOnObject(const std::shared_ptr<CWidget>& item) override;

    void Update(float frameTime) override;
    void GetTextFontName(const std::string& textName, int32_t contentKind, std::vector<std::string>& fonts,
                         const std::string& extra) override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;
    bool LoadMissingField(const std::string& name, const std::string& groupPath,
                          const std::string& text) override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void UpdateGfxColor() override;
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
    bool AcceptsItems() const override { return true; }
    bool IsSelectedItemWanted() const override;
    void CollectHeldItems(std::vector<std::shared_ptr<CItem>>& items) override;
    const std::string& GetItemHintText() const override { return m_HintOnInsert; }
    const std::string& GetSwitcherHintText() const override { return m_SwitcherHint; }

private:
    void JoinRegistry();
    // The held item when it is not in flight: what drags and grabs take.
    std::shared_ptr<CItem> GetMovableItem() const;
    void PlaySound(const std::string& name) const;

    std::string m_ItemPattern;
    std::string m_GoodItemPattern;
    std::string m_HintOnInsert;
    std::string m_SwitcherHint;
    bool m_AutoMoveOnTop = false;
    reference_ptr<CItem> m_DefaultItem;
    std::string m_InsertSound;
    std::string m_TakeSound;
    std::string m_SwapSound;
    std::vector<reference_ptr<CItem>> m_Insertable;
    int32_t m_DefaultCursor = 7;
    int32_t m_ItemCursor = 2;
    reference_ptr<CItem> m_InsertedItem;
    reference_ptr<CPanel> m_DisplayPanel;
    bool m_FixDoubleInsert = false;
    bool m_ForceItemDrop = false;

    bool m_MouseOver = false;
    bool m_Inserting = false;
};
} // namespace Tovra
