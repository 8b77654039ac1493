#pragma once
// Shared pieces of the widget tests: a started engine root for the program, a journal that content-style
// connections and overridden handlers write into, and a widget whose handlers record their calls.

#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/support/HierarchyHolder.h"

namespace Tovra::Test
{
// What fired, in order.
std::vector<std::string>& Journal();
std::string JoinJournal();

template <class T>
std::shared_ptr<T> Make(CHierarchy& hierarchy, const std::string& name,
                        const std::shared_ptr<CHierarchyObject>& parent)
{
    return std::static_pointer_cast<T>(hierarchy.CreateObject(name, T::GetStaticTypeInfo(), parent));
}

// The target of trigger connections: one reflected function per widget event, each writing the event's
// name (and, for "OnClick", the position) into the journal.
class CEventJournal : public CHierarchyObject
{
    TV_RTTI_CLASS(CEventJournal, CHierarchyObject)

public:
    // Connects every event of the widget to the function of the same name.
    void Watch(CWidget& widget);

    void Heard(const std::string& name) { Journal().push_back(m_Prefix + name); }
    // Written before each entry, to tell the widgets of one journal apart.
    std::string m_Prefix;
    // One reflected function per event, named after it.
#define TV_JOURNAL_PLAIN(name) \
    void name() { Heard(#name); }
#define TV_JOURNAL_DRAG(name) \
    void name(SDragGestureEventInfo* gesture) { Heard(std::string(#name " ") + std::to_string(gesture->state)); }
#define TV_JOURNAL_GRAB(name) \
    void name(SGrabGestureEventInfo* gesture) { Heard(std::string(#name " ") + std::to_string(gesture->state)); }
    TV_JOURNAL_PLAIN(OnMouseEnter)
    TV_JOURNAL_PLAIN(OnMouseLeave)
    TV_JOURNAL_PLAIN(OnMouseMoveOver)
    TV_JOURNAL_PLAIN(OnMouseButtonDown)
    TV_JOURNAL_PLAIN(OnMouseLeftButtonDown)
    TV_JOURNAL_PLAIN(OnMouseRightButtonDown)
    TV_JOURNAL_PLAIN(OnMouseMiddleButtonDown)
    TV_JOURNAL_PLAIN(OnMouseButtonUp)
    TV_JOURNAL_PLAIN(OnMouseLeftButtonUp)
    TV_JOURNAL_PLAIN(OnMouseRightButtonUp)
    TV_JOURNAL_PLAIN(OnMouseMiddleButtonUp)
    TV_JOURNAL_PLAIN(OnTouchClick)
    TV_JOURNAL_PLAIN(OnMouseClick)
    TV_JOURNAL_PLAIN(OnMouseLeftClick)
    TV_JOURNAL_PLAIN(OnMouseRightClick)
    TV_JOURNAL_PLAIN(OnMouseMiddleClick)
    TV_JOURNAL_PLAIN(OnRotateStart)
    TV_JOURNAL_PLAIN(OnRotateUpdate)
    TV_JOURNAL_PLAIN(OnRotateEnd)
    TV_JOURNAL_PLAIN(OnRotateCancel)
    TV_JOURNAL_PLAIN(OnZoomStart)
    TV_JOURNAL_PLAIN(OnZoomUpdate)
    TV_JOURNAL_PLAIN(OnZoomEnd)
    TV_JOURNAL_PLAIN(OnZoomCancel)
    TV_JOURNAL_PLAIN(OnFadeInFinished)
    TV_JOURNAL_PLAIN(OnFadeOutFinished)
    TV_JOURNAL_DRAG(OnDragStart)
    TV_JOURNAL_DRAG(OnDragUpdate)
    TV_JOURNAL_DRAG(OnDragEnd)
    TV_JOURNAL_DRAG(OnDragCancel)
    TV_JOURNAL_GRAB(OnGrabStart)
    TV_JOURNAL_GRAB(OnGrabUpdate)
    TV_JOURNAL_GRAB(OnGrabEnd)
    TV_JOURNAL_GRAB(OnGrabCancel)
#undef TV_JOURNAL_PLAIN
#undef TV_JOURNAL_DRAG
#undef TV_JOURNAL_GRAB
    // "OnClick" carries the position.
    void OnClick(vec2 position);
};

// A widget whose drag, grab and key handlers record their calls; the key handler answers m_HandlesKeys.
class CWidgetProbe : public CWidget
{
    TV_RTTI_CLASS(CWidgetProbe, CWidget)

public:
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void GrabStart(SGrabGestureEventInfo& gesture) override;
    void GrabEnd(SGrabGestureEventInfo& gesture) override;
    void GrabCancel(SGrabGestureEventInfo& gesture) override;
    void DraggedObjectEnter(const std::shared_ptr<CWidget>& dragged, SDragGestureEventInfo& gesture) override;
    void DraggedObjectOver(const std::shared_ptr<CWidget>& dragged, SDragGestureEventInfo& gesture) override;
    void DraggedObjectLeave(const std::shared_ptr<CWidget>& dragged, SDragGestureEventInfo& gesture) override;
    void DraggedObjectDrop(const std::shared_ptr<CWidget>& dragged, SDragGestureEventInfo& gesture) override;
    void GrabbedObjectDrop(const std::shared_ptr<CWidget>& grabbed, SGrabGestureEventInfo& gesture) override;
    bool KeyboardKeyDown(int32_t key) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

    void OnPropertyChange(const CClassField* field) override
    {
        CWidget::OnPropertyChange(field);
        ++m_Changes;
    }

    std::set<int32_t> m_Expected{GESTURE_TAP};
    int m_Changes = 0;
    bool m_HandlesKeys = false;
    // A drag start handler may keep the widget on its own layer.
    int32_t m_StartLayer = 13;
    // The drop handler of a grab may keep the item held.
    bool m_KeepGrab = false;
    // What the last drag or grab end named as its drop target.
    std::weak_ptr<CWidget> m_DropTarget;
    bool m_TouchGrab = false;
    bool IsTouchGrabDisabled() const override { return m_TouchGrab; }
};

// An action that writes its own name into the journal.
class CJournalAction : public CActionLogic
{
    TV_RTTI_CLASS(CJournalAction, CActionLogic)

protected:
    bool DoFireAction() override
    {
        Journal().push_back("action " + GetName());
        return true;
    }
};
} // namespace Tovra::Test
