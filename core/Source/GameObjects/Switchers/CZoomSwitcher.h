#pragma once
// The clickable spot of a location that opens a close-up. While its conditions hold and its content can
// still be shown it shows the "Close Up" cursor, glows under the pointer, and opens its content three ways:
// a left or touch click, an inventory item used on it, and an item held over it for a moment while dragged.
// CPopupSwitcher opens a pop-up card instead, flying from the switcher and back to its "Hide Target"; it may
// fade itself out once picked, like a clue the player takes. CSGPopupSwitcher shows a shared pop-up with a
// picture of its own: its texture name without "_thumb".

#include <memory>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/CActiveElement.h"
#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/HierarchyAndObjects/ConditionListCache.h"

namespace Tovra
{
class CItem;
class CZoomContent;
struct SGestureEventInfo;

// An item resting over a widget while it is dragged: the wait restarts whenever the pointer has gone more
// than 0.4 cm from where the wait began.
struct SItemRest
{
    void Begin(const vec2& position)
    {
        m_Tracking = true;
        m_Start = position;
    }
    // While tracking, true when the position lies further than the threshold; it is the new start then.
    bool MovedAway(const vec2& position);
    void End() { m_Tracking = false; }

    bool m_Tracking = false;
    vec2 m_Start{0.0f, 0.0f};
};

class CZoomSwitcher : public CGameObject
{
    TV_RTTI_CLASS(CZoomSwitcher, CGameObject)

public:
    // Bit of the flag-field word behind "Turn off glimmering after visit".
    static constexpr uint32_t kNoGlimmerAfterVisitBit = 0x40000000u;
    static constexpr int32_t kCloseUpCursorType = 7;
    // The cursor request hovering a switcher places.
    static constexpr int32_t kHoverCursorLevel = 3;
    static constexpr const char* kItemDragTimer = "ItemDrag";

    CZoomSwitcher();

    // Opens the target content with the switcher as source; the click, item and drag paths end here.
    virtual void OpenZoom();
    virtual reference_ptr<CZoomContent> GetTarget() const { return m_Target; }
    std::shared_ptr<CZoomContent> GetTargetContent() const;
    void SetTarget(const std::shared_ptr<CZoomContent>& target);
    virtual bool AcceptsItemUse() const { return true; }
    // Every condition of "Conditions" holds (an empty list holds); false, with an error line, without the list.
    virtual bool CheckConditions();
    virtual int32_t GetCursorType() const { return m_CursorType; }
    // How long a dragged item rests over the switcher before the zoom opens.
    float GetDragOverDelay() const;
    // The timer's event: opens the zoom when the item is still over the switcher.
    void DraggedOverEvent();
    bool IsItemDraggedOver() const { return m_ItemRest.m_Tracking; }

    // ---- Overrides
    bool IsInteractive() const override;
    bool UseOnObject(const std::shared_ptr<CWidget>& item) override;
    void Update(float frameTime) override;
    void Destroy() override;
    void OnPropertyChange(const CClassField* field) override;
    void UpdateGfx(bool unused = false) override;
    void UpdateGfxColor() override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void DraggedObjectEnter(const std::shared_ptr<CWidget>& dragged, SDragGestureEventInfo& gesture) override;
    void DraggedObjectOver(const std::shared_ptr<CWidget>& dragged, SDragGestureEventInfo& gesture) override;
    void DraggedObjectLeave(const std::shared_ptr<CWidget>& dragged, SDragGestureEventInfo& gesture) override;
    void DraggedObjectDrop(const std::shared_ptr<CWidget>& dragged, SDragGestureEventInfo& gesture) override;
    void GrabbedObjectEnter(const std::shared_ptr<CWidget>& grabbed, SGrabGestureEventInfo& gesture) override;
    void GrabbedObjectOver(const std::shared_ptr<CWidget>& grabbed, SGrabGestureEventInfo& gesture) override;
    void GrabbedObjectLeave(const std::shared_ptr<CWidget>& grabbed, SGrabGestureEventInfo& gesture) override;
    void GrabbedObjectDrop(const std::shared_ptr<CWidget>& grabbed, SGrabGestureEventInfo& gesture) override;
    // Item widgets light up a drop target that answers true.
    virtual bool IsItemDropTarget() const { return true; }

    bool IsNoGlimmerAfterVisit() const { return (m_BoolFields & kNoGlimmerAfterVisitBit) != 0; }
    const SElementGlow& GetGlow() const { return m_Glow; }

    // The screen distance of 0.4 cm, in pixels, at the running screen's dots per inch.
    static float DragMoveThreshold();
    // The dragged object counts as an item (inventory slot, item box, item object, or a second-generation
    // item widget).
    static bool IsDraggedItem(const CWidget& dragged);

protected:
    // Where the open-zoom rule lets the switcher open: no zoom is open, or the switcher lies in it.
    bool MayOpenHere() const;
    virtual void OnItemDragEnter(const std::shared_ptr<CWidget>& dragged, const SGestureEventInfo& gesture);
    void OnItemDragMove(const SGestureEventInfo& gesture);
    void OnItemDragEnd();

private:
    void UseOnObjectReflected(std::shared_ptr<CItem> item);
    // CheckConditions without a kept answer: the record asked once whether the list is there (an error
    // line when it is not), then the list.
    [[gnu::noinline]] bool CheckConditionsOfRecord();

    reference_ptr<CZoomContent> m_Target;
    SElementGlow m_Glow;
    int32_t m_CursorType = kCloseUpCursorType;
    SItemRest m_ItemRest;
    bool m_ConditionsListKnown = false;
    bool m_HasConditionsList = false;
    CConditionListCache m_Conditions;
};

class CPopupSwitcher : public CZoomSwitcher
{
    TV_RTTI_CLASS(CPopupSwitcher, CZoomSwitcher)

public:
    void OnCreate(bool loading) override;
    void FillZoomParams(SZoomShowParams& params) override;
    void OpenZoom() override;
    bool AcceptsItemUse() const override { return false; }
    int32_t GetCursorType() const override { return m_Cursor; }
    bool IsItemDropTarget() const override { return false; }
    // The dry run of a pick: whether opening the pop-up would make progress.
    void FakeUse() override;

protected:
    // A pop-up is not opened by dragging an item over it.
    void OnItemDragEnter(const std::shared_ptr<CWidget>& /*dragged*/, const SGestureEventInfo& /*gesture*/) override {}

private:
    reference_ptr<CWidget> m_HideTarget;
    float m_StartRotation = 0.0f;
    float m_StartWidth = 0.0f;
    float m_StartHeight = 0.0f;
    bool m_FadeOnPick = true;
    bool m_UseCustomSize = true;
    int32_t m_Cursor = kCloseUpCursorType;
};

class CSGPopupSwitcher : public CPopupSwitcher
{
    TV_RTTI_CLASS(CSGPopupSwitcher, CPopupSwitcher)

public:
    void OnLoad() override;
    void OpenZoom() override;
    const std::string& GetPopupTextureName() const { return m_PopupTextureName; }
    // The name less its last "_thumb"; the whole name when it has none.
    static std::string StripThumbSuffix(const std::string& name);

private:
    std::string m_PopupTextureName;
};
} // namespace Tovra
