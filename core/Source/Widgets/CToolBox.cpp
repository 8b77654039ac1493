/*
 * Slides a panel between two end positions and keeps its handle and stacked slots in step. Drags,
 * slides and jumps all move the box along the line between m_HiddenPosition and m_ShownPosition,
 * with m_ShowRatio as the shared measure of openness. Triggers from the handle and slots arrive
 * through reflected handlers; Update advances a timed slide and reports its arrival. The end
 * positions depend on the box's height and rotation, so ComputeEndPositions must run again after
 * the height changes, and only while the box rests at an end.
 */
#include "core/Source/Widgets/CToolBox.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/Widgets/CDragWidget.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CToolBox, 0)

namespace
{
std::shared_ptr<IWidgetsInputManager> ToolBoxInputManager()
{
    // Null when there is no hierarchy input, so callers have to check the result.
    const std::shared_ptr<IHierarchyInput> input = GetHierarchyInput();
    return input ? input->GetWidgetsInputManager() : nullptr;
}

// The uniform Catmull-Rom curve through 0, 0, 1, 1: eases in and out of the slide.
float ToolBoxSlideEase(float t)
{
    // Gives 0 at 0, about 0.2 at 0.25, 0.5 at 0.5 and 1 at 1. The slope at both ends is one half,
    // so a slide starts and stops at half its average speed rather than from rest.
    return (t + 3.0f * t * t - 2.0f * t * t * t) / 2.0f;
}

vec2 AddScaled(const vec2& origin, const vec2& direction, float scale)
{
    return vec2{origin.x + direction.x * scale, origin.y + direction.y * scale};
}
} // namespace

CToolBox::CToolBox() = default;

// ---- Geometry --------------------------------------------------------------------------------------------

vec2 CToolBox::SlideVector()
{
    // (0, height) turned with the box: a box turned a quarter slides sideways.
    const float angle = GetRotationAbsolute();
    // With height 100, no rotation gives (0, 100) and a quarter turn of pi / 2 gives (-100, 0).
    return vec2{-m_Height * std::sin(angle), m_Height * std::cos(angle)};
}

void CToolBox::ComputeEndPositions()
{
    const vec2 v = SlideVector();
    const vec2 current = GetPosition();
    // Takes the current position as the end that m_ShowRatio is nearer to and derives the other
    // one. An unrotated box of height 100 at (50, 200) with ratio 1 gets its hidden place at (50,
    // 100); called halfway through a slide, it would shift both ends.
    if (m_ShowRatio > 0.5f)
    {
        m_ShownPosition = current;
        m_HiddenPosition = vec2{current.x - v.x, current.y - v.y};
    }
    else
    {
        m_HiddenPosition = current;
        m_ShownPosition = vec2{current.x + v.x, current.y + v.y};
    }
    // The handle's place is kept in the box's own space, so it can be restored after every move of
    // the box.
    if (const std::shared_ptr<CDragWidget> handle = m_DragWidget.lock())
        m_DragWidgetAnchor = WorldToLocal(handle->GetPositionAbsolute(), true);
}

void CToolBox::SetToolBoxPosition(const vec2& point)
{
    const vec2 slide{m_ShownPosition.x - m_HiddenPosition.x, m_ShownPosition.y - m_HiddenPosition.y};
    const float length2 = slide.x * slide.x + slide.y * slide.y;
    // Without a slide (a box of no height) no point says how far it is open: the box stays where it is.
    if (!(length2 > 0.0f) || !std::isfinite(length2))
        return;
    // The dot product drops any movement across the slide. With hidden (50, 100) and shown (50,
    // 200), the point (80, 175) gives 7500 / 10000 = 0.75, and the box goes to (50, 175).
    const float along =
        ((point.x - m_HiddenPosition.x) * slide.x + (point.y - m_HiddenPosition.y) * slide.y) / length2;
    // std::clamp would let a NaN through into the ratio and the position.
    if (std::isnan(along))
        return;
    m_ShowRatio = std::clamp(along, 0.0f, 1.0f);
    SetPosition(AddScaled(m_HiddenPosition, slide, m_ShowRatio));
    // Must follow SetPosition, because LocalToWorld uses the box's new place.
    if (const std::shared_ptr<CDragWidget> handle = m_DragWidget.lock())
        handle->SetPositionAbsolute(LocalToWorld(m_DragWidgetAnchor, true));
}

void CToolBox::JumpTo(bool shown)
{
    // Moves without any event, which is left to the callers, and drops a running slide so that
    // Update does not carry on with it.
    SetPosition(shown ? m_ShownPosition : m_HiddenPosition);
    if (const std::shared_ptr<CDragWidget> handle = m_DragWidget.lock())
        handle->SetPositionAbsolute(LocalToWorld(m_DragWidgetAnchor, true));
    m_ShowRatio = shown ? 1.0f : 0.0f;
    m_Slide = SLIDE_NONE;
    m_Duration = 0.0f;
    m_Elapsed = 0.0f;
    m_StartRatio = 0.0f;
}

// ---- Showing and hiding ----------------------------------------------------------------------------------

void CToolBox::StartSlide(ESlide slide)
{
    if (slide == SLIDE_SHOWING)
    {
        if (!(m_ShowRatio < 1.0f))
            return;
        // The time shrinks with the way left: from ratio 0.25, a show time of 0.5 and a speed
        // factor of 1 give 0.375. Starting from the current ratio also lets a slide be reversed
        // midway without a jump.
        m_Duration = (1.0f - m_ShowRatio) * m_ShowAnimTime * m_SpeedFactor;
    }
    else
    {
        if (!(m_ShowRatio > 0.0f))
            return;
        m_Duration = m_ShowRatio * m_HideAnimTime * m_SpeedFactor;
    }
    m_Slide = slide;
    m_Elapsed = 0.0f;
    m_StartRatio = m_ShowRatio;
}

bool CToolBox::ShowToolBox(bool instant, bool notify)
{
    // An instant show fires its event whatever notify says; a slide fires it from Update on
    // arrival.
    if (instant)
    {
        JumpTo(true);
        OnShown();
        return true;
    }
    if (m_ShowRatio < 1.0f)
        StartSlide(SLIDE_SHOWING);
    else if (notify)
        OnShown();
    return true;
}

bool CToolBox::HideToolBox(bool instant, bool notify)
{
    if (instant)
    {
        JumpTo(false);
        OnHidden();
        return true;
    }
    if (m_ShowRatio > 0.0f)
        StartSlide(SLIDE_HIDING);
    else if (notify)
        OnHidden();
    return true;
}

void CToolBox::Settle(bool toggle, bool notify)
{
    // Without toggle, ratio 0.7 shows and 0.3 hides; with toggle, 0.7 hides and 0.3 shows.
    if (toggle == (m_ShowRatio > 0.5f))
        HideToolBox(false, notify);
    else
        ShowToolBox(false, notify);
}

void CToolBox::SettleInstantly(bool toggle)
{
    // Decided before JumpTo, which overwrites m_ShowRatio.
    const bool hide = toggle == (m_ShowRatio > 0.5f);
    JumpTo(!hide);
    if (hide)
        OnHidden();
    else
        OnShown();
}

void CToolBox::OnShown()
{
    RegisterOutsideTouchListener();
    FireTrigger("OnToolBoxShow");
    FireActions("OnToolBoxShow");
}

void CToolBox::OnHidden()
{
    FireTrigger("OnToolBoxHide");
    FireActions("OnToolBoxHide");
}

// ---- Outside touches -------------------------------------------------------------------------------------

void CToolBox::RegisterOutsideTouchListener()
{
    if (m_Listening || IsInEditor())
        return;
    const std::shared_ptr<IWidgetsInputManager> manager = ToolBoxInputManager();
    const std::shared_ptr<CHierarchyObject> self = DynamicCast<CHierarchyObject>(GetSelf());
    // m_Listening stays false here, so the next OnShown tries again.
    if (!manager || !self)
        return;
    manager->AddListener(self, {GESTURE_FIRST_TOUCH});
    m_Listening = true;
}

void CToolBox::UnregisterOutsideTouchListener()
{
    if (!m_Listening)
        return;
    if (const std::shared_ptr<IWidgetsInputManager> manager = ToolBoxInputManager())
        manager->RemoveListener(this);
    // Cleared even when the manager is gone, so that the box can register again later.
    m_Listening = false;
}

void CToolBox::CloseOnOutsideTouch()
{
    UnregisterOutsideTouchListener();
    // A box closed through its handle is still listening; the next outside touch then only removes
    // the listener, as the ratio is already 0.
    if (m_ShowRatio > 0.0f)
        StartSlide(SLIDE_HIDING);
}

void CToolBox::OnInputGestureRecognized(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture)
{
    if (gesture == nullptr || gesture->type != GESTURE_FIRST_TOUCH || !m_Listening)
        return;
    // The handle and the box's descendants are tested separately because they may lie outside the
    // box's own area.
    if (HitTest(gesture->position))
        return;
    if (const std::shared_ptr<CDragWidget> handle = m_DragWidget.lock();
        handle && handle->HitTest(gesture->position))
        return;
    if (target && target->IsDescendantOf(this))
        return;
    CloseOnOutsideTouch();
}

// ---- Handle and slots ------------------------------------------------------------------------------------

void CToolBox::RegisterWidgetEvents()
{
    if (const std::shared_ptr<CDragWidget> handle = m_DragWidget.lock())
    {
        // The function names must match those in RegisterMembers.
        handle->ConnectUniqueTriggerTo("OnClick", this, "OnWidgetClick");
        handle->ConnectUniqueTriggerTo("OnDragStart", this, "OnWidgetDragStart");
        handle->ConnectUniqueTriggerTo("OnDragUpdate", this, "OnWidgetDragUpdate");
        handle->ConnectUniqueTriggerTo("OnDragEnd", this, "OnWidgetDragEnd");
        handle->ConnectUniqueTriggerTo("OnDragCancel", this, "OnWidgetDragCancel");
    }
    for (size_t index = 0; index < m_SlotRoots.size(); ++index)
    {
        const std::shared_ptr<CHierarchyObject2D> slot = m_SlotRoots[index].lock();
        if (!slot)
            continue;
        // A misplaced slot is only logged; it is still connected and stacked.
        if (!slot->IsDescendantOf(this))
            TV_LOG_ERROR(1, "ToolBox Slot %d is not child of %s", static_cast<int32_t>(index),
                         GetPath().c_str());
        slot->ConnectUniqueTriggerTo("OnShow", this, "OnSlotChanged");
        slot->ConnectUniqueTriggerTo("OnHide", this, "OnSlotChanged");
    }
}

vec2 CToolBox::DragPointInParent(const SDragGestureEventInfo& gesture) const
{
    // Parent space is also the space of GetPosition and of both end positions.
    return WorldToParent(gesture.position, false);
}

void CToolBox::OnWidgetDragStart(SDragGestureEventInfo* gesture)
{
    if (gesture == nullptr)
        return;
    const vec2 point = DragPointInParent(*gesture);
    const vec2& position = GetPosition();
    // Keeps the box from jumping to the finger: a box at (50, 200) grabbed at (60, 230) stores
    // (10, 30), so a drag to (60, 190) asks for (50, 160).
    m_GrabOffset = vec2{point.x - position.x, point.y - position.y};
    // A running slide stops where it is.
    m_Slide = SLIDE_NONE;
}

void CToolBox::OnWidgetDragUpdate(SDragGestureEventInfo* gesture)
{
    if (gesture == nullptr)
        return;
    const vec2 point = DragPointInParent(*gesture);
    SetToolBoxPosition(vec2{point.x - m_GrabOffset.x, point.y - m_GrabOffset.y});
}

void CToolBox::OnWidgetDragEnd(SDragGestureEventInfo* gesture)
{
    // Applies the last point before choosing the end. A null gesture skips the move, but the box
    // still settles.
    OnWidgetDragUpdate(gesture);
    // With notify set, a box released exactly at an end still reports its arrival, though no slide
    // runs.
    Settle(false, true);
}

void CToolBox::OnWidgetDragCancel(SDragGestureEventInfo* /*gesture*/)
{
    Settle(false, true);
}

void CToolBox::OnWidgetClick(vec2 /*position*/)
{
    // A toggle aims at the far end, so a slide always has some way to go and notify makes no
    // difference.
    Settle(true, false);
}

void CToolBox::OnSlotChanged()
{
    UpdateSlots();
}

void CToolBox::UpdateSlots()
{
    if (m_SlotRoots.empty() || IsInEditor())
        return;
    // The layout needs the box at one end: the ratio is exactly 0 or 1 after this, as
    // ComputeEndPositions expects.
    SettleInstantly(false);
    float total = 0.0f;
    uint32_t count = 0;
    const auto stackAt = [this](CHierarchyObject2D& object, float top)
    {
        // The object's top-left corner goes to (its own x, top) of the box; it keeps its x.
        const vec2 corner = object.LocalToWorld(vec2{0.0f, 0.0f}, true);
        const vec2 inBox = WorldToLocal(corner, true);
        const vec2 target = LocalToWorld(vec2{inBox.x, top}, true);
        // An object's position need not be its top-left corner, so it is shifted by the distance
        // its corner has to travel.
        const vec2 position = object.GetPositionAbsolute();
        object.SetPositionAbsolute(vec2{position.x + target.x - corner.x, position.y + target.y - corner.y});
    };
    for (const reference_ptr<CHierarchyObject2D>& reference : m_SlotRoots)
    {
        const std::shared_ptr<CHierarchyObject2D> slot = reference.lock();
        if (!slot || !slot->IsVisible())
            continue;
        ++count;
        stackAt(*slot, total);
        // Measured through world space, so a slot scaled to half size with height 80 adds 40 in an
        // unscaled box.
        total += WorldVectorToLocal(slot->LocalVectorToWorld(vec2{0.0f, slot->GetHeight()})).y;
    }
    if (const std::shared_ptr<CHierarchyObject2D> root = m_DragWidgetRoot.lock())
        stackAt(*root, total);
    if (m_ShowRatio <= 0.5f)
    {
        // Hidden, the box grows upwards, so that its shown place stays where it was.
        const float angle = GetRotationAbsolute();
        const float grow = total - m_Height;
        const vec2& position = GetPosition();
        // A hidden, unrotated box at (50, 100) that grows from 100 to 150 moves to (50, 50); its
        // shown place remains (50, 200).
        SetPosition(vec2{position.x + grow * std::sin(angle), position.y - grow * std::cos(angle)});
    }
    // Has to come before ComputeEndPositions, whose slide vector uses the height.
    SetHeight(total);
    ComputeEndPositions();
    // Fewer visible slots make a quicker slide: two of four halve the time. The list is not empty
    // here, so the division is defined.
    m_SpeedFactor = count == 0 ? 1.0f : static_cast<float>(count) / static_cast<float>(m_SlotRoots.size());
    const uint8_t previous = m_VisibleSlots;
    // Capped at 254 to keep 255 free as the mark for no layout yet; no count exceeds that mark, so
    // the first layout never opens the box.
    m_VisibleSlots = static_cast<uint8_t>(std::min<uint32_t>(count, kNoSlotsCounted - 1));
    if (previous < m_VisibleSlots && m_ShowOnSlotActivated)
        ShowToolBox(false, false);
}

// ---- Update and life cycle -------------------------------------------------------------------------------

void CToolBox::Update(float frameTime)
{
    CPanel::Update(frameTime);
    if (m_Slide == SLIDE_NONE)
        return;
    m_Elapsed += frameTime;
    // A duration of zero counts as arrived on the first update.
    const float t = m_Duration > 0.0f ? m_Elapsed / m_Duration : 1.0f;
    const bool showing = m_Slide == SLIDE_SHOWING;
    const vec2& target = showing ? m_ShownPosition : m_HiddenPosition;
    if (t < 1.0f)
    {
        const vec2 slide{m_ShownPosition.x - m_HiddenPosition.x, m_ShownPosition.y - m_HiddenPosition.y};
        const vec2 start = AddScaled(m_HiddenPosition, slide, m_StartRatio);
        const vec2 way{target.x - start.x, target.y - start.y};
        SetToolBoxPosition(AddScaled(start, way, ToolBoxSlideEase(t)));
        return;
    }
    SetToolBoxPosition(target);
    // The slide is cleared before the arrival events, so a handler that starts a new one does not
    // have it wiped.
    m_Slide = SLIDE_NONE;
    m_Duration = 0.0f;
    m_Elapsed = 0.0f;
    m_StartRatio = 0.0f;
    if (showing)
        OnShown();
    else
        OnHidden();
}

void CToolBox::OnLoad()
{
    CPanel::OnLoad();
    RegisterWidgetEvents();
    // Has to run before UpdateSlots, which jumps to one of the end positions; until now both are
    // (0, 0).
    ComputeEndPositions();
    UpdateSlots();
    if (IsInEditor())
        return;
    // A loaded box starts closed; where content put it is its shown place.
    SetToolBoxPosition(m_HiddenPosition);
    JumpTo(false);
    OnHidden();
}

void CToolBox::FastForward()
{
    CPanel::FastForward();
    // Skips any slide and closes the box at once; one that is already hidden fires nothing.
    if (m_ShowRatio > 0.0f)
    {
        JumpTo(false);
        OnHidden();
    }
}

bool CToolBox::IsAnimating(float& remaining)
{
    // Any openness counts as animating, even at rest, and remaining is then left untouched.
    if (m_ShowRatio > 0.0f)
        return true;
    return CPanel::IsAnimating(remaining);
}

void CToolBox::Destroy()
{
    // Done before the base class tears down, so the input manager does not keep a destroyed box as
    // a listener.
    UnregisterOutsideTouchListener();
    CPanel::Destroy();
}

// ---- Reflection ------------------------------------------------------------------------------------------

bool CToolBox::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Drag Widget", &CToolBox::m_DragWidget));
    type->AddField(CreateField("", "Drag Widget Root", &CToolBox::m_DragWidgetRoot));
    type->AddField(CreateVectorField("", "Slot Roots", &CToolBox::m_SlotRoots));
    type->AddField(CreateField("", "Show On Slot Activated", &CToolBox::m_ShowOnSlotActivated));
    type->AddField(CreateField("", "Show Anim Time", &CToolBox::m_ShowAnimTime));
    type->AddField(CreateField("", "Hide Anim Time", &CToolBox::m_HideAnimTime));
    type->AddField(CreateField("", "ShowRatio", &CToolBox::m_ShowRatio));
    for (const char* name : {"OnToolBoxShow", "OnToolBoxHide"})
    {
        type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
        // The same name serves as event field and as trigger, matching the FireTrigger and
        // FireActions calls in OnShown and OnHidden.
        type->AddTrigger(CreateTrigger<>(name));
    }
    type->AddFunction(CreateFunction("OnWidgetDragStart", &CToolBox::OnWidgetDragStart));
    type->AddFunction(CreateFunction("OnWidgetDragUpdate", &CToolBox::OnWidgetDragUpdate));
    type->AddFunction(CreateFunction("OnWidgetDragEnd", &CToolBox::OnWidgetDragEnd));
    type->AddFunction(CreateFunction("OnWidgetDragCancel", &CToolBox::OnWidgetDragCancel));
    type->AddFunction(CreateFunction("OnWidgetClick", &CToolBox::OnWidgetClick));
    type->AddFunction(CreateFunction("OnSlotChanged", &CToolBox::OnSlotChanged));
    return true;
}
} // namespace Tovra
