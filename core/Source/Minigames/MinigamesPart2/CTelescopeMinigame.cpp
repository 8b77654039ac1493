/*
 * Slides a panorama behind a window while the pointer, a drag or a tap steers it, and watches for
 * control points that come into a control area. Each frame Update picks the target, UpdateMovement
 * turns it into a step, MovePanorama and ClampPanorama apply and limit that step, and the panels
 * and points are then checked against the new position. The flags m_Moving, m_DragMove and
 * m_TapMove are shared by all of this and say whether and how a move is under way. InitializeGame
 * has to come first: it connects the panels and points to the handlers and records the rest
 * positions the scales are drawn from.
 */
#include "core/Source/Minigames/MinigamesPart2/CTelescopeMinigame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/Base/NiloEnums.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Switchers/CHierarchySwitcher.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/Widgets/CWidget.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CTelescopeMinigame, 0)

namespace
{
constexpr const char* kLogic = "Logic";
constexpr const char* kFoundPrefix = "OnFoundCtrlPoint_";
constexpr const char* kMoveOutOfBorder = "Move out of border";
const vec2 kDefaultCenter{512.0f, 384.0f};

// Names are numbered from 1 while points are indexed from 0, so index 0 gives OnFoundCtrlPoint_1.
// RegisterMembers and CheckControlPoints both read this one list, which keeps the registered event
// and the fired one the same.
const std::array<std::string, CTelescopeMinigame::kControlPoints>& FoundLists()
{
    static const std::array<std::string, CTelescopeMinigame::kControlPoints> names = []
    {
        std::array<std::string, CTelescopeMinigame::kControlPoints> lists;
        for (size_t i = 0; i < lists.size(); ++i)
            lists[i] = kFoundPrefix + std::to_string(i + 1);
        return lists;
    }();
    return names;
}

// The widget's box in its parent's frame; no widget, the empty box.
rect BoxOf(const CHierarchyObject2D* object)
{
    if (object == nullptr)
        return rect{0.0f, 0.0f, 0.0f, 0.0f};
    const vec2 at = object->GetPosition();
    return rect{at.x, at.y, at.x + object->GetWidth(), at.y + object->GetHeight()};
}

// Boxes made here are in absolute coordinates and those from BoxOf are in the parent's frame, so
// the two kinds must not be compared with each other.
rect AbsoluteBoxOf(CHierarchyObject2D& object)
{
    const vec2 at = object.GetPositionAbsolute();
    return rect{at.x, at.y, at.x + object.GetWidth(), at.y + object.GetHeight()};
}

// The edges count as inside. With the empty box that BoxOf gives for a missing widget, only the
// point (0, 0) passes.
bool BoxHolds(const rect& box, const vec2& point)
{
    return point.x >= box.left && point.x <= box.right && point.y >= box.top && point.y <= box.bottom;
}

float Length(const vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The widget's own point test, asked only of points on its box grown by its active area: most points lie away
// from the crosshair, and the full test asks the hierarchy whether it is being edited.
bool WidgetHolds(CWidget& widget, const vec2& point)
{
    // A negative active area offset counts as zero here, so it never makes these early tests
    // narrower than the widget itself.
    const vec2 grow{std::max(widget.GetActiveAreaOffset().x, 0.0f), std::max(widget.GetActiveAreaOffset().y, 0.0f)};
    // The points travel with the panorama, so each frame would work out every point's inverse again: a point
    // off the widget's drawn box, grown by its area at the widget's scale, is turned away from the box alone.
    const matrix4& m = widget.GetTransformation();
    // The lengths of the matrix's first two axes give the scale in each direction, and the larger
    // one is used. With an area of 10 by 4 and a scale of 2, reach is 10 * 2 + 1 = 21 on every
    // side.
    const float scale = std::max(std::hypot(m.m[0], m.m[1]), std::hypot(m.m[4], m.m[5]));
    const float reach = std::max(grow.x, grow.y) * scale + 1.0f;
    const std::array<vec2, 4> quad = widget.GetWorldQuad();
    const float left = std::min(std::min(quad[0].x, quad[1].x), std::min(quad[2].x, quad[3].x)) - reach;
    const float right = std::max(std::max(quad[0].x, quad[1].x), std::max(quad[2].x, quad[3].x)) + reach;
    const float top = std::min(std::min(quad[0].y, quad[1].y), std::min(quad[2].y, quad[3].y)) - reach;
    const float bottom = std::max(std::max(quad[0].y, quad[1].y), std::max(quad[2].y, quad[3].y)) + reach;
    if (point.x < left || point.x > right || point.y < top || point.y > bottom)
        return false;
    // This second test works in the widget's own frame and costs an inverse, which is why it
    // follows the plain box test. The widget's full test has the last word.
    const vec2 local = widget.WorldToLocal(point, true);
    if (!(-grow.x < local.x && local.x < widget.GetWidth() + grow.x && -grow.y < local.y &&
          local.y < widget.GetHeight() + grow.y))
        return false;
    return widget.IsPointInside(point.x, point.y);
}

// Without an environment the answer is false, and ShowOverCursor then does nothing.
bool IsDesktop()
{
    ISceneEnvironment* environment = SceneServices().m_Environment;
    return environment != nullptr && IsDesktopPlatformCode(environment->GetPlatform());
}

// Without an input object the answer is false, so InitializeGame connects the panels for clicks
// and not for drags and taps.
bool IsTouchDevice()
{
    IInput* input = SceneServices().m_Input.get();
    return input != nullptr && input->IsTouchAvailable();
}

void PlaySound(const std::string& name)
{
    if (name.empty())
        return;
    if (std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager)
        sounds->Play(name, false);
}

// A number no field should hold (NaN, infinite) reads as the fallback.
float Finite(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}
} // namespace

// In these tables the position is the zoom level: 0 close, 1 middle, 2 far. m_CurrentFocus holds
// such an index, and the panorama is measured against clip window 0 at every zoom level, so
// changing the order changes more than the labels.
const std::array<CTelescopeMinigame::WidgetField, CTelescopeMinigame::kZoomLevels> CTelescopeMinigame::kGroupFields = {
    &CTelescopeMinigame::m_CloseGroup, &CTelescopeMinigame::m_MiddleGroup, &CTelescopeMinigame::m_FarGroup};
const std::array<CTelescopeMinigame::WidgetField, CTelescopeMinigame::kZoomLevels> CTelescopeMinigame::kClipFields = {
    &CTelescopeMinigame::m_CloseClip, &CTelescopeMinigame::m_MiddleClip, &CTelescopeMinigame::m_FarClip};
const std::array<CTelescopeMinigame::WidgetField, CTelescopeMinigame::kControlPoints>
    CTelescopeMinigame::kPointFields = {&CTelescopeMinigame::m_Point1, &CTelescopeMinigame::m_Point2,
                                        &CTelescopeMinigame::m_Point3, &CTelescopeMinigame::m_Point4,
                                        &CTelescopeMinigame::m_Point5, &CTelescopeMinigame::m_Point6};

CTelescopeMinigame::CTelescopeMinigame() = default;

bool CTelescopeMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CTelescopeMinigame;
    const char* const groupNames[kZoomLevels] = {"Close view group", "Middle view group", "Far view group"};
    const char* const clipNames[kZoomLevels] = {"Close clip window", "Middle clip window", "Far clip window"};
    type->AddField(CreateField(kLogic, groupNames[0], kGroupFields[0])) | FieldDescription("Close view group");
    type->AddField(CreateField(kLogic, groupNames[1], kGroupFields[1])) | FieldDescription("Middle view group");
    type->AddField(CreateField(kLogic, groupNames[2], kGroupFields[2])) | FieldDescription("Far view group");
    for (size_t i = 0; i < kZoomLevels; ++i)
        type->AddField(CreateField(kLogic, clipNames[i], kClipFields[i]));
    type->AddField(CreateField(kLogic, "Panorama group", &C::m_Panorama)) | FieldDescription("Panorama group");
    type->AddField(CreateField(kLogic, "Center of Telescope", &C::m_Center)) |
        FieldDescription("Center of Telescope");
    type->AddField(CreateField(kLogic, "Max speed telescope", &C::m_MaxSpeed)) |
        FieldDescription("Max speed telescope");
    type->AddField(CreateField(kLogic, "Inclination scale", &C::m_InclinationScale)) |
        FieldDescription("Inclination scale");
    type->AddField(CreateField(kLogic, "Direction scale", &C::m_DirectionScale)) |
        FieldDescription("Direction scale");
    for (size_t i = 0; i < kControlPoints; ++i)
    {
        type->AddField(CreateField(kLogic, "Control point " + std::to_string(i + 1), kPointFields[i])) |
            FieldDescription("Select a control point widget.");
        // The event entries have no member behind them. They are found by name alone when
        // FireActions runs, so the name registered must be the name fired.
        type->AddField(SetFieldFlags(CreateField("Events", FoundLists()[i]), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    }
    type->AddField(CreateField(kLogic, "Control Area", &C::m_ControlArea)) | FieldDescription("Control Area");
    type->AddField(CreateField(kLogic, "Border widget", &C::m_Border)) |
        FieldDescription("Select a HierarchyObject object to specify the boundaries for the telescope.");
    type->AddField(CreateField(kLogic, "Active cursor area radius", &C::m_ActiveRadius)) |
        FieldDescription("The radius where the pointer will be active and the telescope will be movable.");
    type->AddField(CreateField(kLogic, "Over cursor", &C::m_OverCursor)) | FieldFlags(kFieldFileName) |
        FieldFileFilter("Cur (*.cur)") | FieldDescription("Select a filename for the cursor texture.");
    type->AddField(CreateField(kLogic, "Telescope move sound", &C::m_MoveSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter) |
        FieldDescription("Select a sound to indicate the movement of the telescope.");
    type->AddField(CreateField(kLogic, "Telescope distance to play sound", &C::m_SoundDistance)) |
        FieldDescription("Specify the distance the telescope has to move to play the sound.");
    type->AddField(SetFieldFlags(CreateField("Events", kMoveOutOfBorder), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(CreateField(kLogic, "Back switcher", &C::m_BackSwitcher)) |
        FieldDescription("Select a location switcher to return to the location.");
    type->AddField(CreateField(kLogic, "Telescope moving panel", &C::m_MovingPanel)) |
        FieldDescription("Select a panel on which the telesope will start to move.");
    type->AddField(CreateField(kLogic, "Telescope stop moving panel", &C::m_StopMovingPanel)) |
        FieldDescription("Select a panel on which the telesope will start to move.");
    type->AddField(CreateField(kLogic, "Switch View Sound", &C::m_SwitchViewSound)) | FieldFlags(kFieldFileName) |
        FieldDescription("Sound played when telescope view is switched");
    // InitializeGame measures the rest positions only the first time, and UpdateScales places the
    // scales from these stored values afterwards.
    type->AddField(SetFieldFlags(CreateField("", "Current focus", &C::m_CurrentFocus), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Direction scale Pos", &C::m_DirectionScalePos), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "Inclination scale Pos", &C::m_InclinationScalePos), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "DragTelMov", &C::m_DragMove), kFieldReadOnly));

    // InitializeGame connects triggers to several of these functions by their text names, so
    // renaming one here means renaming it there as well.
    type->AddFunction(CreateFunction("OnMovePanelTap", &C::OnMovePanelTap));
    type->AddFunction(CreateFunction("ClickedOnCtrlPoint", &C::ClickedOnCtrlPoint));
    type->AddFunction(CreateFunction("SwitchToCloseView", &C::SwitchToCloseView));
    type->AddFunction(CreateFunction("SwitchToMiddleView", &C::SwitchToMiddleView));
    type->AddFunction(CreateFunction("SwitchToFarView", &C::SwitchToFarView));
    type->AddFunction(CreateFunction("StartStopMove", &C::StartStopMove));
    type->AddFunction(CreateFunction("StartMove", &C::StartMove));
    type->AddFunction(CreateFunction("StopMove", &C::StopMove));
    type->AddFunction(CreateFunction("RemoveTelescopeBorder", &C::RemoveTelescopeBorder));
    type->AddFunction(CreateFunction("SkipToCtrlPoint1", &C::SkipToControlPoint1));
    type->AddFunction(CreateFunction("SkipToCtrlPoint2", &C::SkipToControlPoint2));
    type->AddFunction(CreateFunction("SkipToCtrlPoint3", &C::SkipToControlPoint3));
    type->AddFunction(CreateFunction("SkipToCtrlPoint4", &C::SkipToControlPoint4));
    type->AddFunction(CreateFunction("SkipToCtrlPoint5", &C::SkipToControlPoint5));
    type->AddFunction(CreateFunction("SkipToCtrlPoint6", &C::SkipToControlPoint6));
    type->AddFunction(CreateFunction("PauseGame", &C::PauseGame));
    // Resuming goes through LaunchGame; there is no separate resume method behind this name.
    type->AddFunction(CreateFunction("ResumeGame", &C::LaunchGame));
    type->AddFunction(CreateFunction("ViewDragStart", &C::ViewDragStart));
    type->AddFunction(CreateFunction("ViewDragEnd", &C::ViewDragEnd));
    return true;
}

// Gives null both for a level out of range and for a widget that is unset or gone, so callers test
// the pointer alone.
std::shared_ptr<CWidget> CTelescopeMinigame::ViewGroup(size_t level) const
{
    return level < kZoomLevels ? (this->*kGroupFields[level]).lock() : nullptr;
}

std::shared_ptr<CWidget> CTelescopeMinigame::ClipWindow(size_t level) const
{
    return level < kZoomLevels ? (this->*kClipFields[level]).lock() : nullptr;
}

std::shared_ptr<CWidget> CTelescopeMinigame::ControlPoint(size_t index) const
{
    return index < kControlPoints ? (this->*kPointFields[index]).lock() : nullptr;
}

vec2 CTelescopeMinigame::GetTelescopeCenter() const
{
    const std::shared_ptr<CHierarchyObject2D> center = m_Center.lock();
    return center ? center->GetPosition() : kDefaultCenter;
}

// Native resolution divided by view size, for each axis: 1024 over a view of 2048 gives 0.5. The
// first result worked out from a scene is kept for later calls. With no scene the answer is 1 by 1
// and is not kept, so the next call tries again.
vec2 CTelescopeMinigame::GetSceneScale()
{
    if (m_SceneScale.x != 0.0f || m_SceneScale.y != 0.0f)
        return m_SceneScale;
    const std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(GetScene());
    if (!scene)
        return vec2{1.0f, 1.0f};
    const vec2 reference = scene->GetNativeResolution();
    const vec2 view = scene->GetViewSize();
    // A view of no size scales nothing.
    const auto ratio = [](float r, float v) { return v > 0.0f && std::isfinite(r / v) ? r / v : 1.0f; };
    m_SceneScale = vec2{ratio(reference.x, view.x), ratio(reference.y, view.y)};
    return m_SceneScale;
}

// ---- Moving and stopping -----------------------------------------------------------------------------------

void CTelescopeMinigame::ShowOverCursor(bool over)
{
    if (!IsDesktop())
        return;
    // The last state is remembered as a number, and the cursor image is set only when that state
    // changes. That lets the frame code call this freely.
    const int32_t shown = over ? 1 : 0;
    if (shown == m_CursorShown)
        return;
    m_CursorShown = shown;
    SetCarriedCursorImage(over ? m_OverCursor : std::string());
}

// While the telescope moves, the back switcher takes no input, so a click meant for the telescope
// can't leave the location. Each start therefore needs a StopMove to give the switcher its input
// back.
void CTelescopeMinigame::StartMove()
{
    m_Moving = true;
    ShowOverCursor(true);
    if (std::shared_ptr<CHierarchySwitcher> back = m_BackSwitcher.lock())
        back->SetNoInput(true);
}

// Calling this when nothing moves does no harm: it sets the same resting state again, and
// InitializeGame relies on that to reach a known start.
void CTelescopeMinigame::StopMove()
{
    m_Moving = false;
    ShowOverCursor(false);
    if (std::shared_ptr<CHierarchySwitcher> back = m_BackSwitcher.lock())
        back->SetNoInput(false);
    SetPanelsInput(true, false);
}

void CTelescopeMinigame::StartStopMove()
{
    // A drag owns the move until it ends, so a click arriving during one must not toggle it.
    if (m_DragMove)
        return;
    if (m_Moving)
        StopMove();
    else
        StartMove();
}

void CTelescopeMinigame::ViewDragStart()
{
    m_DragMove = true;
    // A move may already be running, for example one begun by a tap. It is stopped and its
    // remaining distance cleared, so that Update follows the dragging pointer and not the old tap
    // target.
    if (m_Moving)
    {
        StopMove();
        m_TapMove = false;
        m_TapDistanceLeft = 0.0f;
    }
    StartMove();
}

void CTelescopeMinigame::ViewDragEnd()
{
    m_DragMove = false;
    if (m_Moving)
        StopMove();
}

// The arguments say which panel accepts input, while the widgets store the reverse, hence the
// negations.
void CTelescopeMinigame::SetPanelsInput(bool movingOn, bool stopOn)
{
    if (std::shared_ptr<CMinigameObject> moving = m_MovingPanel.lock())
        moving->SetNoInput(!movingOn);
    if (std::shared_ptr<CWidget> stop = m_StopMovingPanel.lock())
        stop->SetNoInput(!stopOn);
}

// ---- Zoom levels -------------------------------------------------------------------------------------------

void CTelescopeMinigame::ShowGroup(const std::shared_ptr<CWidget>& widget, bool immediate)
{
    if (!widget)
        return;
    // Any animation still running on the widget is finished before the new one, so an older fade
    // can't go on changing the alpha set here.
    widget->FastForward();
    widget->Show();
    if (immediate)
    {
        color tint = widget->GetColor();
        tint.a = 1.0f;
        widget->SetColor(tint);
    }
    else
    {
        widget->FadeIn(kFadeSeconds);
    }
}

void CTelescopeMinigame::HideGroup(const std::shared_ptr<CWidget>& widget, bool immediate)
{
    if (!widget)
        return;
    widget->FastForward();
    if (immediate)
    {
        color tint = widget->GetColor();
        tint.a = 0.0f;
        widget->SetColor(tint);
        widget->Hide();
    }
    else
    {
        // The leaving view starts its fade after a delay, while the arriving one fades in without
        // it, so the two overlap and the window isn't left blank between them.
        AddFader(widget, false, kFadeSeconds, kFadeOutDelay);
    }
}

void CTelescopeMinigame::SwitchToView(uint32_t level)
{
    FastForward();
    TV_LOG_INFO(0, "Switching to view %d", static_cast<int>(level));
    // The sound is played before the level is compared, so choosing the level already shown is
    // still heard though nothing else changes.
    PlaySound(m_SwitchViewSound);
    if (level == m_CurrentFocus)
        return;
    // Only the level being left fades out; the rest are hidden at once. Going from 2 to 0, level 0
    // fades in, level 2 fades out and level 1 is hidden immediately. m_CurrentFocus is updated
    // after the loop because the loop still needs the old level.
    for (size_t i = 0; i < kZoomLevels; ++i)
    {
        if (i == level)
        {
            ShowGroup(ViewGroup(i), false);
            ShowGroup(ClipWindow(i), false);
            continue;
        }
        const bool immediate = i != m_CurrentFocus;
        HideGroup(ViewGroup(i), immediate);
        HideGroup(ClipWindow(i), immediate);
    }
    m_CurrentFocus = level;
}

// ---- Initialisation and the frame --------------------------------------------------------------------------

void CTelescopeMinigame::InitializeGame()
{
    if (IsFirstTimeInitialized())
    {
        // The rest positions must be read before the panorama is placed below, because placing it
        // calls UpdateScales, which moves both scales to these stored positions.
        if (std::shared_ptr<CWidget> scale = m_DirectionScale.lock())
            m_DirectionScalePos = scale->GetPositionAbsolute();
        if (std::shared_ptr<CWidget> scale = m_InclinationScale.lock())
            m_InclinationScalePos = scale->GetPositionAbsolute();
        for (size_t i = 0; i < kZoomLevels; ++i)
        {
            const std::shared_ptr<CWidget> group = ViewGroup(i);
            const std::shared_ptr<CWidget> clip = ClipWindow(i);
            if (group)
                group->Show();
            if (clip)
                clip->Show();
            if (i == m_CurrentFocus)
            {
                ShowGroup(group, true);
                ShowGroup(clip, true);
            }
            else
            {
                HideGroup(group, true);
                HideGroup(clip, true);
            }
        }
        // The panorama starts centred on the telescope. With the centre at (512, 384) and a
        // panorama of 2000 by 1000, its corner goes to (-488, -116).
        if (std::shared_ptr<CWidget> panorama = m_Panorama.lock())
            SetPanoramaPosition(GetTelescopeCenter() -
                                vec2{panorama->GetWidth() * 0.5f, panorama->GetHeight() * 0.5f});
    }
    // Every connection is made once, however often the game is initialised and whether or not the stop
    // panel is the moving one standing in for it: a click connected twice starts and at once stops the move.
    const std::shared_ptr<CMinigameObject> moving = m_MovingPanel.lock();
    std::shared_ptr<CWidget> stop = m_StopMovingPanel.lock();
    if (!stop)
        stop = moving;
    // The stop panel can't be null inside this branch, since the moving panel stands in for a
    // missing one. Without a moving panel neither panel is connected.
    if (moving)
    {
        if (IsTouchDevice())
        {
            // The panel reports drags but stays where it is; only the panorama is to move. A
            // cancelled drag ends the move just as a finished one does, otherwise the telescope
            // would keep following.
            moving->SetDragAllowed(true);
            moving->SetMoveWithDrag(false);
            moving->ConnectUniqueTriggerTo("OnDragStart", this, "ViewDragStart");
            moving->ConnectUniqueTriggerTo("OnDragEnd", this, "ViewDragEnd");
            moving->ConnectUniqueTriggerTo("OnDragCancel", this, "ViewDragEnd");
            moving->ConnectUniqueTriggerTo("OnClick", this, "OnMovePanelTap");
            stop->ConnectUniqueTriggerTo("OnClick", this, "OnMovePanelTap");
        }
        else
        {
            moving->ConnectUniqueTriggerTo("OnClick", this, "StartStopMove");
            stop->ConnectUniqueTriggerTo("OnClick", this, "StartStopMove");
        }
    }
    // Every existing point becomes pending again on each initialisation and starts without input.
    // UpdateControlPointInput turns input on once the point reaches the control area.
    for (size_t i = 0; i < kControlPoints; ++i)
    {
        const std::shared_ptr<CWidget> point = ControlPoint(i);
        m_PointPending[i] = point != nullptr;
        if (!point)
            continue;
        point->SetNoInput(true);
        point->ConnectUniqueTriggerTo("OnClick", this, "ClickedOnCtrlPoint");
    }
    StopMove();
}

void CTelescopeMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    // In a data-only hierarchy nothing is steered or searched; only the base update runs.
    if (m_pHierarchy != nullptr && m_pHierarchy->IsDataOnly())
        return;
    const std::shared_ptr<CMinigameObject> moving = m_MovingPanel.lock();
    if (moving && m_StopMovingPanel.lock())
    {
        const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
        // While an inventory item is selected the moving panel is disabled, so a click with the
        // item isn't taken as a command to the telescope. This applies only when a separate stop
        // panel is set.
        moving->SetEnabled(!(inventory && inventory->HasSelectedItem()));
    }
    // A tap fixes its target once, in OnMovePanelTap, and this block must not overwrite it. In
    // other cases the target is read anew each frame, from the panel during a drag and from the
    // input otherwise.
    if (!m_TapMove)
    {
        m_MoveTarget = vec2{};
        if (m_DragMove)
        {
            if (moving)
                m_MoveTarget = moving->GetLastPointerPosition();
        }
        else if (IInput* input = SceneServices().m_Input.get())
        {
            m_MoveTarget = input->GetPointerPosition();
        }
    }
    // Movement comes first so that the panels and the control points are judged against the
    // panorama's position in this frame, not the last one.
    UpdateMovement(frameTime);
    UpdatePanels();
    if (IsInteractive())
        CheckControlPoints();
}

void CTelescopeMinigame::UpdateMovement(float frameTime)
{
    if (!m_Moving)
        return;
    IInput* input = SceneServices().m_Input.get();
    IInputPositionsTransformer* transformer = input != nullptr ? input->GetPositionsTransformer() : nullptr;
    // Nothing moves when the pointer was last outside the area the transformer covers, or when
    // there is no transformer to ask.
    if (transformer == nullptr || !transformer->WasLastInside())
        return;
    const vec2 local = WorldToLocal(m_MoveTarget, true);
    // The vector runs from the pointer to the centre, so the panorama slides away from the
    // pointer. With the centre at (512, 384) and the pointer at (612, 384), d is (-100, 0) and the
    // picture moves left, which looks like turning right.
    const vec2 d = GetTelescopeCenter() - local;
    const float length = Length(d);
    if (!std::isfinite(length))
        return;
    // A negative distance marks a tap not yet measured. Its travel is the length from the tap to
    // the centre, taken here on the first frame that gets this far.
    if (m_TapMove && m_TapDistanceLeft < 0.0f)
        m_TapDistanceLeft = length;
    if (length * GetSceneScale().x > m_ActiveRadius)
    {
        ShowOverCursor(false);
        return;
    }
    ShowOverCursor(true);
    // Speed is zero within the dead zone and grows evenly to the maximum over the span beyond it.
    // With a maximum speed of 200, a frame of 0.02 s and a factor of 0.5, the step is 2; for d =
    // (3, 4) the move is (1.2, 1.6). A speed that is not finite counts as zero.
    const float factor = std::min(std::max(length - kDeadZone, 0.0f) / kFullSpeedSpan, 1.0f);
    const float step = Finite(m_MaxSpeed, 0.0f) * frameTime * factor;
    // The zero check avoids a division by zero when the pointer is exactly on the centre.
    const vec2 move = length > 0.0f ? vec2{d.x / length * step, d.y / length * step} : vec2{};
    const float moved = Length(move);
    // Distance is summed over frames and the remainder is dropped when the sound plays. For a
    // sound distance of 50 and steps of 8, it plays on the seventh frame, at 56.
    m_MovedSinceSound += moved;
    if (m_MovedSinceSound >= m_SoundDistance)
    {
        PlaySound(m_MoveSound);
        m_MovedSinceSound = 0.0f;
    }
    if (m_TapMove)
    {
        // A tap's target stays fixed, so its travel is simply counted down. A length of 300 at 8 a
        // frame leaves 4 after 37 frames, and the 38th ends the move, so it may overshoot by less
        // than one step.
        m_TapDistanceLeft -= moved;
        if (m_TapDistanceLeft < 0.0f)
        {
            m_TapDistanceLeft = 0.0f;
            m_TapMove = false;
            m_Moving = false;
        }
    }
    MovePanorama(move, frameTime);
    ClampPanorama();
}

// ---- The panorama ------------------------------------------------------------------------------------------

rect CTelescopeMinigame::BorderOverlap() const
{
    // Measured on the screen: the border moves with the panorama and the window stands still, so their
    // boxes are compared where they are drawn, not each in its parent's frame.
    const std::shared_ptr<CHierarchyObject2D> border = m_Border.lock();
    const std::shared_ptr<CWidget> clip = ClipWindow(0);
    if (!border || !clip)
        return rect{0.0f, 0.0f, 0.0f, 0.0f};
    const rect a = AbsoluteBoxOf(*clip);
    const rect b = AbsoluteBoxOf(*border);
    // When the boxes don't meet, the result is inverted, not empty: a window ending at 100 and a
    // border starting at 120 give left 120 and right 100. Callers must check both width and height
    // before using it.
    return rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

void CTelescopeMinigame::MovePanorama(const vec2& delta, float frameTime)
{
    const std::shared_ptr<CWidget> panorama = m_Panorama.lock();
    if (!panorama)
        return;
    panorama->Move(delta);
    // The border holds back only downward movement; sideways and upward moves pass freely and
    // leave the block time as it is.
    if (m_Border.lock() && delta.y > 0.0f)
    {
        const rect overlap = BorderOverlap();
        if (!(overlap.bottom - overlap.top > 0.0f) || overlap.right <= overlap.left)
        {
            m_BorderBlockTime = 0.0f;
        }
        else if (m_BorderBlockTime > 0.0f)
        {
            // While the block lasts, the vertical part of the step is taken back and the sideways
            // part stays, so the view can still slide along the border.
            panorama->Move(vec2{0.0f, -delta.y});
            m_BorderBlockTime = std::max(0.0f, m_BorderBlockTime - frameTime);
        }
        // The overlap is measured a second time because the step may just have been undone.
        const rect again = BorderOverlap();
        const float h = again.right > again.left ? again.bottom - again.top : 0.0f;
        // Once the border reaches far enough into the window, the panorama is sent back up, the
        // event fires and the block starts. An overlap of 12 is moved back by 11, and the 1 left
        // over still counts as contact, so the next downward step doesn't clear the block time.
        if (m_BorderBlockTime == 0.0f && h >= kBorderOverlap)
        {
            m_BorderBlockTime = kBorderBlockSeconds;
            const vec2 at = panorama->GetPositionAbsolute();
            MoveWidgetTo(panorama, vec2{at.x, at.y - (h - 1.0f)}, kSpringSeconds);
            FireActions(kMoveOutOfBorder);
        }
    }
    UpdateScales();
}

// Keeps the panorama covering the close clip window. With a window starting at 100 and a panorama
// starting at 120, the correction is -20. Both boxes are in their parents' frames, so this relies
// on the two frames agreeing.
void CTelescopeMinigame::ClampPanorama()
{
    const rect clip = BoxOf(ClipWindow(0).get());
    const rect pan = BoxOf(m_Panorama.lock().get());
    vec2 correction;
    if (pan.left > clip.left)
        correction.x = clip.left - pan.left;
    else if (pan.right < clip.right)
        correction.x = clip.right - pan.right;
    if (pan.bottom < clip.bottom)
        correction.y = clip.bottom - pan.bottom;
    else if (pan.top > clip.top)
        correction.y = clip.top - pan.top;
    // The correction goes through MovePanorama so that the scales follow. A frame time of 0 keeps
    // it from using up block time on top of the frame's own move.
    if (correction.x != 0.0f || correction.y != 0.0f)
        MovePanorama(correction, 0.0f);
}

void CTelescopeMinigame::SetPanoramaPosition(const vec2& point)
{
    if (std::shared_ptr<CWidget> panorama = m_Panorama.lock())
    {
        panorama->SetPositionAbsolute(point);
        UpdateScales();
    }
}

void CTelescopeMinigame::UpdateScales()
{
    const std::shared_ptr<CWidget> inclination = m_InclinationScale.lock();
    const std::shared_ptr<CWidget> direction = m_DirectionScale.lock();
    if (!inclination || !direction)
        return;
    const rect clip = BoxOf(ClipWindow(0).get());
    const rect pan = BoxOf(m_Panorama.lock().get());
    // A panorama no larger than the window has nowhere to travel: its scales stand at rest.
    const auto fraction = [](float panCentre, float clipCentre, float spare)
    {
        const float f = spare != 0.0f ? (panCentre - clipCentre) / spare : 0.0f;
        return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
    };
    const float fx = fraction((pan.left + pan.right) * 0.5f, (clip.left + clip.right) * 0.5f,
                              ((pan.right - pan.left) - (clip.right - clip.left)) * 0.5f);
    const float fy = fraction((pan.top + pan.bottom) * 0.5f, (clip.top + clip.bottom) * 0.5f,
                              ((pan.bottom - pan.top) - (clip.bottom - clip.top)) * 0.5f);
    // Both scales go back to rest before they are moved, so the offset is worked out afresh each
    // time and doesn't add up over frames.
    inclination->SetPositionAbsolute(m_InclinationScalePos);
    direction->SetPositionAbsolute(m_DirectionScalePos);
    inclination->Move(vec2{0.0f, inclination->GetHeight() * kScaleTravel * fy});
    direction->Move(vec2{direction->GetWidth() * kScaleTravel * fx, 0.0f});
}

void CTelescopeMinigame::SkipToControlPoint(size_t index)
{
    if (index >= kControlPoints)
        return;
    const std::shared_ptr<CWidget> point = ControlPoint(index);
    const std::shared_ptr<CWidget> area = m_ControlArea.lock();
    if (!point || !area)
        return;
    // The target is the middle of the control area. An area at (400, 300) of 200 by 100 gives
    // (500, 350), and a point at (650, 250) then needs a move of (-150, 100). The clamp that
    // follows may stop a point near the panorama's edge short of it.
    const vec2 target =
        WorldToLocal(area->GetPositionAbsolute(), true) + vec2{area->GetWidth() * 0.5f, area->GetHeight() * 0.5f};
    const vec2 delta = target - WorldToLocal(point->GetPositionAbsolute(), true);
    // The step counts as a full second, so a border block in progress loses up to one second here.
    MovePanorama(delta, 1.0f);
    ClampPanorama();
}

// ---- Control points ----------------------------------------------------------------------------------------

void CTelescopeMinigame::CheckControlPoints()
{
    const rect area = BoxOf(m_ControlArea.lock().get());
    bool found = false;
    for (size_t i = 0; i < kControlPoints; ++i)
    {
        const std::shared_ptr<CWidget> point = ControlPoint(i);
        if (!point || !point->IsVisible())
            continue;
        if (!BoxHolds(area, WorldToLocal(point->GetPositionAbsolute(), false)))
            continue;
        found = true;
        // A lone point that stays in the area fires its event on entering, not on every frame.
        // Once the area has been empty for a check, the same point fires again when it returns.
        if (m_AreaOccupied && static_cast<int32_t>(i) == m_LastFoundPoint)
            continue;
        TV_LOG_INFO(0, "Found control point: %i", static_cast<int>(i));
        FireActions(FoundLists()[i]);
        m_LastFoundPoint = static_cast<int32_t>(i);
    }
    m_AreaOccupied = found;
}

// Gives a point input while it covers the control area's position and takes it away otherwise. The
// result is true only in the frame when a point changes from refusing input to accepting it.
// Points already clicked are no longer pending and stay without input.
bool CTelescopeMinigame::UpdateControlPointInput()
{
    const std::shared_ptr<CWidget> area = m_ControlArea.lock();
    const vec2 c = area ? area->GetPositionAbsolute() : vec2{};
    bool clickable = false;
    for (size_t i = 0; i < kControlPoints; ++i)
    {
        const std::shared_ptr<CWidget> point = ControlPoint(i);
        if (!point)
            continue;
        if (point->IsVisible() && WidgetHolds(*point, c))
        {
            if (m_PointPending[i] && point->IsNoInput() != 0)
            {
                point->SetNoInput(false);
                clickable = true;
            }
        }
        else
        {
            point->SetNoInput(true);
        }
    }
    return clickable;
}

void CTelescopeMinigame::UpdatePanels()
{
    if (UpdateControlPointInput() && IsInteractive())
    {
        SetPanelsInput(false, false);
        ShowOverCursor(false);
        return;
    }
    SetPanelsInput(true, false);
    ShowOverCursor(m_Moving);
}

void CTelescopeMinigame::ClickedOnCtrlPoint(const SEventCallInfo& /*info*/, vec2 point)
{
    for (size_t i = 0; i < kControlPoints; ++i)
    {
        const std::shared_ptr<CWidget> control = ControlPoint(i);
        if (!control || !control->IsVisible() || !WidgetHolds(*control, point))
            continue;
        control->SetNoInput(true);
        // Clearing the flag keeps UpdateControlPointInput from turning the point's input on again;
        // only InitializeGame sets it back. The first matching point by index takes the click.
        m_PointPending[i] = false;
        return;
    }
}

void CTelescopeMinigame::OnMovePanelTap(const SEventCallInfo& /*info*/, vec2 point)
{
    const vec2 local = WorldToLocal(point, false);
    if (!BoxHolds(BoxOf(m_ControlArea.lock().get()), local))
    {
        // The flags are set directly and not through StartMove, and UpdateMovement clears them the
        // same way when the distance is used up, so a tap doesn't touch the back switcher. The -1
        // asks UpdateMovement to measure the distance.
        m_TapMove = true;
        m_Moving = true;
        m_MoveTarget = point;
        m_TapDistanceLeft = -1.0f;
        return;
    }
    // A tap inside the control area moves nothing. The panel received it, so it is passed on as a
    // click to the first visible point under the finger.
    for (size_t i = 0; i < kControlPoints; ++i)
    {
        const std::shared_ptr<CWidget> control = ControlPoint(i);
        if (control && control->IsVisible() && control->HitTest(point))
        {
            control->FireClickEvents(CLICK_TOUCH, point);
            return;
        }
    }
}

// ---- Life cycle --------------------------------------------------------------------------------------------

void CTelescopeMinigame::FinishGame()
{
    // Stopping first gives the back switcher its input back and drops the cursor image before the
    // base class finishes the game.
    StopMove();
    CBaseMinigame::FinishGame();
}

void CTelescopeMinigame::LeaveLocation()
{
    CBaseMinigame::LeaveLocation();
    // A move held by a drag is left alone here; ViewDragEnd stops it when the drag ends or is
    // cancelled.
    if (m_Moving && !m_DragMove)
        StopMove();
}

void CTelescopeMinigame::Destroy()
{
    if (m_Moving && !m_DragMove)
        StopMove();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
