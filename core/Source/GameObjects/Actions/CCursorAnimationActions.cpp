/*
 * Starts a scenario or a panel as a cut-in, changes the cursor, inventory, input filter and object
 * layers around it, and puts them back when the target raises "OnEnd". DoFireAction makes the
 * changes and ShowCursor reverses them. m_Playing ties the two together: a second firing, the
 * pointer following in Update and the early ends through LeaveLocation and Destroy all test it.
 * The second action is independent of this: it clones a multi-flight template, gives the clone the
 * points that still resolve and starts it.
 */
#include "core/Source/GameObjects/Actions/CCursorAnimationActions.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Objects/CMultiFlight.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CPlayCursorAnimationAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CInvokeMultiFlightAction, kClassActionLogic)

namespace
{
constexpr const char* kShowCursorFunction = "ShowCursor";
constexpr const char* kBlockedWidgetClass = "CWidget";
// Grab modes of the inventory (0 to 3) the cut-in looks at.
constexpr int32_t kGrabModeFollowsPointer = 1;
// The highlight is ended whenever an icon is hidden for the cut-in, but ShowCursor starts it again
// in this mode alone.
constexpr int32_t kGrabModeHighlighted = 3;

// Blocks or releases the screen's widgets through the widgets input manager's filter.
void BlockScreenWidgets(bool block)
{
    // A missing link in this chain leaves the screen as it is. Blocking and releasing must name
    // the same filter entry, or the release would not address what the cut-in added.
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    std::shared_ptr<IWidgetsInputManager> widgets = input ? input->GetWidgetsInputManager() : nullptr;
    IActiveWidgetsFilter* filter = widgets ? widgets->GetActiveWidgetsFilter() : nullptr;
    if (filter == nullptr)
        return;
    if (block)
        filter->AddBlockedClass(kBlockedWidgetClass, CPlayCursorAnimationAction::kFilterEntry);
    else
        filter->ClearBlockedClasses(CPlayCursorAnimationAction::kFilterEntry);
}
} // namespace

// Nothing but the target is touched until it reports that it is playing. A target that is neither
// a scenario nor a panel, or that does not start, leaves "started" false, and the firing fails
// before the cursor is hidden for an end that would not come.
bool CPlayCursorAnimationAction::DoFireAction()
{
    std::shared_ptr<CHierarchyObject> target = m_Target.lock();
    if (!target || m_Playing)
        return false;
    bool started = false;
    if (std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(target))
    {
        if ((m_BoolFields & kReverseAnimationBit) != 0)
            scenario->PlayBackward();
        else
            scenario->PlayForward();
        started = scenario->IsPlaying();
    }
    else if (std::shared_ptr<CPanel> panel = DynamicCast<CPanel>(target))
    {
        // A panel that is already playing is left alone and the firing fails. A scenario has no
        // such test: it is told to play in the chosen direction whatever it is doing.
        if (panel->IsPlaying())
            return false;
        panel->Play();
        started = panel->IsPlaying();
    }
    if (!started)
        return false;

    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursorVisible(kCursorRequest, false);
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (inventory)
    {
        if (std::shared_ptr<CHierarchyObject2D> icon = inventory->GetGrabbedItemIcon())
        {
            if (std::shared_ptr<CWidget> widget = DynamicCast<CWidget>(icon))
                widget->EndHighlighter(true);
            icon->Hide();
            // Read while the item is still held: ShowCursor decides from this value whether to
            // show the icon, highlight it or drop the item.
            m_SavedGrabMode = inventory->GetHoldMode();
        }
        // The click that started the cut-in must not drop the held item as well.
        if (inventory->GetSelectedItem())
            inventory->SetKeepItemAfterUse(true);
    }
    // The target's end reaches ShowCursor by name, so this string must match the function added in
    // RegisterMembers. Without the link only leaving the location or destroying the action would
    // end the cut-in.
    target->ConnectUniqueTriggerTo("OnEnd", this, kShowCursorFunction);
    SetItemV2WidgetsNormalState(false);
    m_Playing = true;
    if (std::shared_ptr<CWidget> widget = m_CursorWidget.lock())
        widget->Show();
    // Done once here even when the widget does not follow, so that it starts at the pointer;
    // Update moves it afterwards only with "Follow the cursor" set.
    PlaceWidgetAtPointer();
    if (m_BlockItemDrop && inventory)
        inventory->SetPlayerCanDropItem(false);
    if (m_BlockScreen)
        BlockScreenWidgets(true);
    // Runs parallel to m_AffectedObjects, one slot per entry, resolved or not. On a first firing,
    // objects on layers 3 and 5 with a dead entry between them give 3, 7, 5, and both living
    // objects move to layer 12.
    m_SavedLayers.resize(m_AffectedObjects.size(), kDefaultLayer);
    for (size_t i = 0; i < m_AffectedObjects.size(); ++i)
    {
        if (std::shared_ptr<CHierarchyObject2D> object = m_AffectedObjects[i].lock())
        {
            m_SavedLayers[i] = object->GetLayer();
            object->SetLayer(kLiftedLayer);
        }
    }
    return true;
}

void CPlayCursorAnimationAction::AddAffectedObject(const std::shared_ptr<CHierarchyObject2D>& object)
{
    m_AffectedObjects.emplace_back(object);
}

void CPlayCursorAnimationAction::PlaceWidgetAtPointer()
{
    std::shared_ptr<CWidget> widget = m_CursorWidget.lock();
    if (!widget)
        return;
    // With nothing held, or an item held in mode 1, the widget goes to the pointer. An item held
    // in mode 0, 2 or 3 leaves the widget where it is.
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (inventory && inventory->GetSelectedItem() && inventory->GetHoldMode() != kGrabModeFollowsPointer)
        return;
    if (std::shared_ptr<IInput> input = SceneServices().m_Input)
        widget->SetPositionAbsolute(input->GetPointerPosition());
}

// Has no test of m_Playing itself, so callers must make sure that a cut-in is running: a stray
// call would still release the filter, allow drops and rewrite layers.
void CPlayCursorAnimationAction::ShowCursor()
{
    // Cleared before anything is restored, so a LeaveLocation or Destroy that comes later finds
    // nothing left to undo.
    m_Playing = false;
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->RemoveCursor(kCursorRequest);
    SetItemV2WidgetsNormalState(true);
    if (std::shared_ptr<CWidget> widget = m_CursorWidget.lock())
        widget->Hide();
    // The block settings are read again here, not remembered from the firing. Changing them while
    // the cut-in plays would leave a block in place or lift one that it never set.
    if (m_BlockScreen)
        BlockScreenWidgets(false);
    if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
    {
        if (m_BlockItemDrop)
            inventory->SetPlayerCanDropItem(true);
        // Asked anew because the item may have gone during the cut-in. The range test then lets
        // modes 0 to 3 through and stops kNoGrabMode, which is 4.
        const bool held = inventory->GetSelectedItem() != nullptr;
        if (held && m_SavedGrabMode >= 0 && m_SavedGrabMode < kNoGrabMode)
        {
            if (std::shared_ptr<CHierarchyObject2D> icon = inventory->GetGrabbedItemIcon())
            {
                icon->Show();
                std::shared_ptr<CWidget> widget = DynamicCast<CWidget>(icon);
                if (widget && m_SavedGrabMode == kGrabModeHighlighted)
                    widget->StartHighlight(true);
            }
        }
        // Modes 0 and 2 end with the item put down unless it is being dragged, and the saved mode
        // returns to 4. Modes 1 and 3 leave the item in hand.
        if (held && (m_SavedGrabMode == 0 || m_SavedGrabMode == 2) && !inventory->IsDragging())
        {
            inventory->DropSelectedItem(false, false);
            m_SavedGrabMode = kNoGrabMode;
        }
    }
    for (size_t i = 0; i < m_AffectedObjects.size(); ++i)
    {
        // An entry added while the cut-in plays lies past the end of the saved list: with two
        // layers saved and three objects listed, index 2 gets layer 7.
        if (std::shared_ptr<CHierarchyObject2D> object = m_AffectedObjects[i].lock())
            object->SetLayer(i < m_SavedLayers.size() ? m_SavedLayers[i] : kDefaultLayer);
    }
}

void CPlayCursorAnimationAction::Update(float frameTime)
{
    CActionLogic::Update(frameTime);
    if (m_Playing && m_FollowCursor)
        PlaceWidgetAtPointer();
}

void CPlayCursorAnimationAction::OnLoad()
{
    CActionLogic::OnLoad();
    // A saved cut-in cannot resume: its target's end is not coming, and the cursor and input it changed
    // start afresh with the loaded game.
    m_Playing = false;
}

void CPlayCursorAnimationAction::LeaveLocation()
{
    CActionLogic::LeaveLocation();
    if (m_Playing)
        ShowCursor();
}

void CPlayCursorAnimationAction::Destroy()
{
    // Undone before the base class destroys the action, because ShowCursor still works through the
    // action's references and saved values.
    if (m_Playing)
        ShowCursor();
    CActionLogic::Destroy();
}

// Leaves the cursor, inventory, filter, layers and m_Playing alone, so no ShowCursor is needed
// afterwards. It reports success for any target that resolves, even one that is neither a scenario
// nor a panel.
bool CPlayCursorAnimationAction::DoFakeFireAction()
{
    std::shared_ptr<CHierarchyObject> target = m_Target.lock();
    if (!target)
        return false;
    if (std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(target))
        scenario->FakePlay();
    // A dry run must not start the panel: the player's click would then find it playing and do nothing.
    else if (std::shared_ptr<CPanel> panel = DynamicCast<CPanel>(target))
        panel->FakePlay();
    return true;
}

bool CPlayCursorAnimationAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CPlayCursorAnimationAction;
    type->AddField(CreateField("", "Target", &C::m_Target));
    type->AddField(CreateField("", "Cursor Following widget", &C::m_CursorWidget));
    type->AddField(CreateField("", "Follow the cursor", &C::m_FollowCursor));
    type->AddField(CreateField("", "Block Item Drop", &C::m_BlockItemDrop));
    type->AddField(CreateField("", "Block screen", &C::m_BlockScreen));
    type->AddField(CreateFlagField("", "Reverse Animation", &C::m_BoolFields, kReverseAnimationBit));
    type->AddField(CreateField("", "Affected Objects", &C::m_AffectedObjects));
    // The saved layers and grab mode are not registered beside this flag, so a loaded action has
    // no record of them to restore from.
    type->AddField(SetFieldFlags(CreateField("", "Playing", &C::m_Playing), 0x1));
    type->AddFunction(CreateFunctionDef(kShowCursorFunction, &C::ShowCursor));
    return true;
}

// The order of calls matters: the points are handed to the flight in this order, and the first
// that resolves may lend its picture.
void CInvokeMultiFlightAction::AddReferencePoint(const std::shared_ptr<CHierarchyObject2D>& point)
{
    m_ReferencePoints.emplace_back(point);
}

// The template, root and points are checked before the clone is made, so a firing that fails these
// checks leaves no stray copy under the root.
bool CInvokeMultiFlightAction::DoFireAction()
{
    std::shared_ptr<CMultiFlight> flight = m_MultiFlight.lock();
    if (!flight)
    {
        TV_LOG_ERROR(1, "MultiFlight not set in action %s!", GetPath().c_str());
        return false;
    }
    std::shared_ptr<CHierarchyObject> root = m_FlightRoot.lock();
    if (!root)
    {
        TV_LOG_ERROR(1, "Flight Root not set in action %s!", GetPath().c_str());
        return false;
    }
    std::vector<std::weak_ptr<CHierarchyObject2D>> points;
    std::shared_ptr<CHierarchyObject2D> first;
    // Dead entries are skipped without failing the action. With three entries and the first one
    // gone, two points remain, which is just enough, and the icon comes from the second entry.
    for (const reference_ptr<CHierarchyObject2D>& entry : m_ReferencePoints)
    {
        if (std::shared_ptr<CHierarchyObject2D> point = entry.lock())
        {
            if (!first)
                first = point;
            points.push_back(point);
        }
    }
    if (points.size() < 2)
    {
        TV_LOG_ERROR(1, "Only %d reference points set in action %s!", static_cast<int>(points.size()),
                     GetPath().c_str());
        return false;
    }
    // The template's own hierarchy makes the clone, not the action's.
    std::shared_ptr<CHierarchy> hierarchy = flight->GetHierarchy();
    std::shared_ptr<CMultiFlight> copy =
        hierarchy ? DynamicCast<CMultiFlight>(hierarchy->CloneObject(flight, root)) : nullptr;
    if (!copy)
        return false;
    copy->SetReferenceObjects(points);
    // Only a panel has a texture name to lend; with another kind of first point no icon or size is
    // set on the copy.
    if (std::shared_ptr<CPanel> panel = DynamicCast<CPanel>(first))
    {
        copy->SetReferenceIcon(panel->GetTextureName());
        copy->SetReferenceIconSize(panel->GetWidth(), panel->GetHeight());
    }
    // Started last, once the points and the icon are in place.
    copy->Start();
    return true;
}

bool CInvokeMultiFlightAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "MultiFlight", &CInvokeMultiFlightAction::m_MultiFlight)) |
        FieldDescription("[Required] Target MultiFlight to invoke by this action.");
    type->AddField(CreateField("", "Flight Root", &CInvokeMultiFlightAction::m_FlightRoot)) |
        FieldDescription("[Required] Root of created flight");
    type->AddField(CreateField("", "Reference Point Objects", &CInvokeMultiFlightAction::m_ReferencePoints)) |
        FieldDescription("[Required] Reference points from start to end");
    return true;
}
} // namespace Tovra
