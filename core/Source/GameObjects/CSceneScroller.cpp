/*
 * Moves a scene's content in answer to drags and to requested glides. A gesture start sets
 * m_Dragging, updates go through DragTo to ScrollBy, and the end hands over to StartAutocenter,
 * which sets up a home position that Update approaches frame by frame. While m_Dragging is set,
 * Update leaves the position alone, so the two do not compete. The action connects itself to
 * OnScrollFinished before it starts a glide, and its follow-up actions run when Update finds that
 * glide finished.
 */
#include "core/Source/GameObjects/CSceneScroller.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/SEventCallInfo.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSceneScroller, 0)
TV_RTTI_IMPLEMENT(CSetSceneScrollerAction, kClassActionLogic)

namespace
{
constexpr const char* kOnScrollFinished = "OnScrollFinished";
constexpr const char* kOnActionEnded = "OnActionEnded";
constexpr const char* kOnFinishedActions = "On Finished Actions";
// Far from home the glide speeds up as the countdown runs out; near home it closes a fifth a frame.
constexpr float kFarSquared = 100.0f;
constexpr float kArrivedSquared = 3.0f;
// A restart at 0.3 makes the far step (1.3 - 0.3) / 5, a fifth of the way left, rising to about
// 0.26 as the countdown nears zero again.
constexpr float kCountdownRestart = 0.3f;

std::shared_ptr<IWidgetsInputManager> ScrollerInputManager()
{
    std::shared_ptr<IHierarchyInput> input = GetHierarchyInput();
    return input ? input->GetWidgetsInputManager() : nullptr;
}
} // namespace

bool CSceneScroller::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Autocenter Target", &CSceneScroller::m_AutocenterTarget)) |
        FieldDescription("If a value is provided, when finishing drag, the screen will center on selected "
                         "Widget, instead of the point of origin.");
    type->AddField(CreateField("", "Duration", &CSceneScroller::m_Duration)) |
        FieldDescription("The approximate duration, in seconds, of autocenter/return animation. Can be "
                         "insignificantly longer due to smoothing.");
    type->AddField(CreateField("", "Scroll Range Multiplier", &CSceneScroller::m_ScrollRangeMultiplier)) |
        FieldDescription("Bigger values will make screen scroll further for the same drag. Set ot 0 to disable. "
                         "This property can be animated.");
    type->AddField(CreateField("", "Enable Scrolling", &CSceneScroller::m_EnableScrolling)) |
        FieldDescription("When selected, player will be able to scroll the scene manually.");
    type->AddField(CreateField("", "Constant Autocenter", &CSceneScroller::m_ConstantAutocenter)) |
        FieldDescription("When selected, the Scroller will try to keep Target in the center constantly.");
    type->AddFunction(CreateFunction("AutocenterScreen", &CSceneScroller::AutocenterScreen));
    type->AddFunction(CreateFunction("DisableInput", &CSceneScroller::DisableInput));
    type->AddFunction(CreateFunction("EnableInput", &CSceneScroller::EnableInput));
    type->AddFunction(CreateFunction("DisableConstant", &CSceneScroller::DisableConstant));
    type->AddFunction(CreateFunction("EnableConstant", &CSceneScroller::EnableConstant));
    type->AddTrigger(CreateTrigger<>(kOnScrollFinished));
    return true;
}

// True turns Update's movement, both glide starts and drag registration into no-ops. A scroller
// without a hierarchy counts as false.
bool CSceneScroller::IsForReport() const
{
    return m_pHierarchy != nullptr && m_pHierarchy->GetCreationFlag1();
}

bool CSceneScroller::GetArea(rect& area) const
{
    const std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(GetScene());
    if (!scene)
        return false;
    area = scene->GetZoomArea().m_Rect;
    return true;
}

vec2 CSceneScroller::GetScreenSize()
{
    const SScreenSize& size = CProject::GetWideScreenSize();
    return vec2{static_cast<float>(size.m_Width), static_cast<float>(size.m_Height)};
}

// Fires once for each arming. The flag is cleared before the trigger, so a handler that starts a
// new armed glide does not have its arming wiped on return.
void CSceneScroller::Finished()
{
    if (!m_FinishArmed)
        return;
    m_FinishArmed = false;
    FireTrigger(kOnScrollFinished);
}

void CSceneScroller::Update(float frameTime)
{
    CWidget::Update(frameTime);
    if (IsForReport() || m_Dragging)
        return;
    // m_Homing stays set after arrival, so the scroller is pulled back to home on later frames too
    // when something moves it.
    if (m_Homing)
    {
        const vec2 position = GetPositionAbsolute();
        const vec2 toHome = m_HomePosition - position;
        const float d2 = toHome.x * toHome.x + toHome.y * toHome.y;
        rect area;
        if (d2 > kFarSquared)
        {
            // The factor is (1.3 - m_Countdown) / 5: with the default duration of 1, a glide 100
            // units from home first moves 6 units. ScrollBy returns true for less than one unit of
            // movement, as when the rectangle stops the scroller short of home, so a blocked glide
            // still finishes.
            if (GetArea(area) && ScrollBy(toHome * (1.0f / (5.0f / (1.3f - m_Countdown))), area))
                Finished();
            m_Countdown -= frameTime;
            if (m_Countdown <= 0.0f)
                m_Countdown = kCountdownRestart;
        }
        else if (d2 > kArrivedSquared)
        {
            // From 8 units away the step is 1.6; from 4 units it is 0.8, under one unit, so the
            // finish fires while the remaining distance is still being closed.
            if (GetArea(area) && ScrollBy(toHome * 0.2f, area))
                Finished();
        }
        else
        {
            SetPositionAbsolute(m_HomePosition);
            m_Countdown = 0.0f;
            Finished();
        }
    }
    // Keeping the target centred re-aims every frame; a finish the action armed stays armed through it.
    if (!m_Dragging && m_ConstantAutocenter)
        StartAutocenter(m_FinishArmed);
}

// With a live target, home is the scroller position that puts it mid-screen: scroller at x 0,
// target at 1500 and a screen 1000 wide give 0 - 1500 + 500 = -1000. Without one the last home
// stays. Constant autocentering calls this every frame, which also resets the countdown, so the
// far step keeps its starting share.
void CSceneScroller::StartAutocenter(bool fireFinished)
{
    if (IsForReport())
        return;
    if (const std::shared_ptr<CHierarchyObject2D> target = m_AutocenterTarget.lock())
        m_HomePosition = GetPositionAbsolute() - target->GetPositionAbsolute() + GetScreenSize() * 0.5f;
    m_Countdown = m_Duration;
    m_Homing = true;
    m_Dragging = false;
    m_FinishArmed = fireFinished;
}

// Home is overwritten for good: without an autocenter target, later drags return to this point.
// With a live target, the next StartAutocenter aims at that again.
void CSceneScroller::CenterOnPoint(bool fireFinished, const vec2& point)
{
    if (IsForReport())
        return;
    m_HomePosition = GetPositionAbsolute() - point + GetScreenSize() * 0.5f;
    m_Homing = true;
    m_Dragging = false;
    m_FinishArmed = fireFinished;
    m_Countdown = m_Duration;
}

// Non-finite steps are refused as well: a NaN fails the comparisons below and would be written as
// the position. A refused step returns false, so Update does not take it for a finished glide.
bool CSceneScroller::ScrollBy(const vec2& step, const rect& area)
{
    const float areaWidth = area.right - area.left;
    const float areaHeight = area.bottom - area.top;
    // A rectangle without size has no scale to hold the scroller in: the step is skipped.
    if (areaWidth == 0.0f || areaHeight == 0.0f || !std::isfinite(step.x) || !std::isfinite(step.y))
        return false;
    const vec2 before = GetPositionAbsolute();
    vec2 next = before + step;
    const vec2 screen = GetScreenSize();
    // With screen and area both 1000 wide from 0 and a scroller of 2000, the span is 2000 and x
    // runs from -1000 to 0: a try at 50 becomes 0, one at -1200 becomes 1000 - 2000 = -1000.
    const float spanX = GetWidth() * screen.x / areaWidth;
    const float spanY = GetHeight() * screen.y / areaHeight;
    const float xLimit = area.left + screen.x;
    const float yLimit = area.top + screen.y;
    if (next.x > 0.0f && next.x + spanX > xLimit)
        next.x = 0.0f;
    if (next.x < area.left && (xLimit - area.left) > next.x + spanX)
        next.x = xLimit - spanX - area.left;
    if (next.y > 0.0f && next.y + spanY > yLimit)
        next.y = 0.0f;
    if (next.y < area.top && (yLimit - area.top) > next.y + spanY)
        next.y = yLimit - spanY - area.top;
    const vec2 moved = next - before;
    SetPositionAbsolute(next);
    return moved.x * moved.x + moved.y * moved.y < 1.0f;
}

void CSceneScroller::DragTo(const vec2& point, const vec2& multiplier)
{
    rect area;
    if (!GetArea(area))
        return;
    // A scroller without a size cannot turn pointer movement into scene movement.
    if (GetWidth() != 0.0f && GetHeight() != 0.0f)
    {
        // Ten units of pointer travel with an area 1000 wide, a multiplier of 2 and a scroller
        // 2000 wide give 10 * 1000 * 2 / 2000 = 10 units.
        const vec2 step{(point.x - m_LastDragPoint.x) * (area.right - area.left) * multiplier.x / GetWidth(),
                        (point.y - m_LastDragPoint.y) * (area.bottom - area.top) * multiplier.y / GetHeight()};
        ScrollBy(step, area);
    }
    // The point follows the pointer even when ScrollBy was held at an edge, so turning back moves
    // the scene at once instead of first undoing the overshoot.
    m_LastDragPoint = point;
}

// m_Registered keeps repeated calls from adding a second listener, and it is set only when a
// manager was found, so a later call can try again. EnableInput passes false and so ignores
// m_EnableScrolling, which EnterLocation respects.
void CSceneScroller::RegisterForDrag(bool suppress)
{
    if (suppress || m_Registered || IsForReport())
        return;
    if (const std::shared_ptr<IWidgetsInputManager> manager = ScrollerInputManager())
    {
        manager->AddListener(GetSelfAs<CHierarchyObject>(), {GESTURE_DRAG});
        m_Registered = true;
    }
}

void CSceneScroller::DisableInput()
{
    if (!m_Registered)
        return;
    if (const std::shared_ptr<IWidgetsInputManager> manager = ScrollerInputManager())
        manager->RemoveListener(this);
    m_Registered = false;
}

void CSceneScroller::EnterLocation()
{
    CWidget::EnterLocation();
    RegisterForDrag(!m_EnableScrolling);
}

void CSceneScroller::LeaveLocation()
{
    CWidget::LeaveLocation();
    DisableInput();
}

// The multiplier test uses the absolute size, so a negative value drags in reverse; as a negated
// greater-than it also refuses NaN. Presses over the inventory, on HUD widgets or with the in-game
// menu shown do not drag the scene.
void CSceneScroller::OnInputGestureStart(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture)
{
    if (gesture == nullptr || gesture->type != GESTURE_DRAG ||
        !(std::fabs(m_ScrollRangeMultiplier) > kNoDragMultiplier) || !m_Registered)
        return;
    if (const std::shared_ptr<IHierarchyProject> project = GetProject(); project && project->IsInGameMenuShown())
        return;
    if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
        inventory && inventory->IsPointInside(gesture->position.x, gesture->position.y))
        return;
    const std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    if (hud && target && target->GetScene() == hud->GetScene())
        return;
    m_Dragging = true;
    // A drag during or after a glide keeps the existing home; before the first glide, the place
    // where the drag began becomes home.
    if (!m_Homing)
        m_HomePosition = GetPositionAbsolute();
    m_LastDragPoint = gesture->position;
}

void CSceneScroller::OnInputGestureUpdate(const std::shared_ptr<CWidget>& /*target*/, SGestureEventInfo* gesture)
{
    if (gesture == nullptr || !m_Dragging || !GetScene())
        return;
    DragTo(gesture->position, vec2{m_ScrollRangeMultiplier, m_ScrollRangeMultiplier});
}

void CSceneScroller::OnInputGestureEnd(const std::shared_ptr<CWidget>& /*target*/, SGestureEventInfo* /*gesture*/)
{
    // A refused gesture did not set m_Dragging and so starts no glide. The glide on release is
    // unarmed, which also cancels a finish still pending from a glide this drag interrupted.
    if (m_Dragging)
        AutocenterScreen();
}

void CSceneScroller::OnInputGestureCancel(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture)
{
    OnInputGestureEnd(target, gesture);
}

bool CSetSceneScrollerAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target Scroller", &CSetSceneScrollerAction::m_TargetScroller)) |
        FieldDescription("The Scroller to set.");
    type->AddField(CreateField("", "Target Widget", &CSetSceneScrollerAction::m_TargetWidget)) |
        FieldDescription("If set, the Scroller will center on specified object, instead of default.");
    type->AddField(CreateField("", "Disable Scrolling", &CSetSceneScrollerAction::m_DisableScrolling)) |
        FieldDescription("If set, the Scroller will not respond to input, and will have to be enabled by this "
                         "action.");
    type->AddField(SetFieldFlags(CreateField("", "AutoScrolling", &CSetSceneScrollerAction::m_AutoScrolling),
                                 kFieldPickedFromList)) |
        FieldDescription("Allows to select Constant Autocenter behavior in SceneScroller.");
    type->AddField(SetFieldFlags(CreateField("", kOnFinishedActions), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddFunction(CreateFunction(kOnActionEnded, &CSetSceneScrollerAction::OnActionEnded));
    return true;
}

bool CSetSceneScrollerAction::DoFireAction()
{
    const std::shared_ptr<CWidget> widget = m_TargetWidget.lock();
    const std::shared_ptr<CSceneScroller> scroller = m_TargetScroller.lock();
    if (!scroller)
        return false;
    if (m_DisableScrolling)
        scroller->DisableInput();
    else
        scroller->EnableInput();
    if (m_AutoScrolling == kConstantOff)
        scroller->DisableConstant();
    else if (m_AutoScrolling == kConstantOn)
        scroller->EnableConstant();
    // The finish comes from Update, so this method returns before the follow-up actions run. The
    // widget's position is read once, below, and its later movement is not followed.
    scroller->ConnectUniqueTriggerTo(kOnScrollFinished, this, kOnActionEnded);
    if (widget)
        scroller->CenterOnPoint(true, widget->GetPositionAbsolute());
    else
        scroller->StartAutocenter(true);
    return true;
}

void CSetSceneScrollerAction::OnActionEnded(const SEventCallInfo& info)
{
    // Without the disconnect, later armed glides of this scroller, started by other actions, would
    // run these follow-ups again.
    if (info.m_Sender)
        info.m_Sender->DisconnectTriggerFrom(kOnScrollFinished, this, kOnActionEnded);
    FireListField(kOnFinishedActions);
}
} // namespace Tovra
