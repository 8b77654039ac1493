/*
 * Turns drags and taps into a step of the view on each Update, then looks for the next control
 * point. InitializeGame derives the steering geometry from the clip window; the gesture handlers
 * record only whether a movement is on and where the pointer stands. Update reads both, so a
 * pointer held still keeps the view sliding. m_ActualPosition holds where the view was last put
 * and m_ActualPoint how many points are found. CheckPoint is reached from a click, a moving Update
 * or a zoom switch, as the two check flags allow.
 */
#include "core/Source/Minigames/MinigamesPart2/CTelescopeMinigame2.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Audio/CSoundInstance.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/Widgets/CWidget.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CTelescopeMinigame2, 0)

namespace
{
constexpr const char* kFoundObjectPrefix = "Found object ";

// Inside the box, edges included; a box of no width or height holds nothing.
bool TelescopeBoxHolds(const rect& box, const vec2& point)
{
    return box.right > box.left && box.bottom > box.top && point.x >= box.left && point.x <= box.right &&
           point.y >= box.top && point.y <= box.bottom;
}

// Built once, on the first call: index 0 gives "Found object 1", index 5 "Found object 6".
// RegisterMembers declares the event fields under these names and CheckPoint fires by them, so
// both have to take them from here, or a find would fire a list that no field stands for.
const std::array<std::string, CTelescopeMinigame2::kControlPoints>& FoundObjectLists()
{
    static const std::array<std::string, CTelescopeMinigame2::kControlPoints> names = []
    {
        std::array<std::string, CTelescopeMinigame2::kControlPoints> lists;
        for (size_t i = 0; i < lists.size(); ++i)
            lists[i] = kFoundObjectPrefix + std::to_string(i + 1);
        return lists;
    }();
    return names;
}

// Keeps order and length, null entries included, because the index carries the meaning: a control
// point's place is its turn to be found, a window's or group's place is its zoom level.
template <class T>
std::vector<reference_ptr<T>> References(const std::vector<std::shared_ptr<T>>& objects)
{
    std::vector<reference_ptr<T>> references;
    for (const std::shared_ptr<T>& object : objects)
        references.emplace_back(object);
    return references;
}
} // namespace

bool CTelescopeMinigame2::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CTelescopeMinigame2;
    type->AddField(CreateField("", "View", &C::m_View)) | FieldDescription("View");
    type->AddField(CreateField("", "Clip window", &C::m_ClipWindow)) | FieldDescription("Clip window");
    type->AddField(CreateField("", "Maximum speed", &C::m_MaximumSpeed)) |
        FieldDescription("Maximum speed of the telescope.");
    type->AddField(CreateField("", "Inside Radius", &C::m_InsideRadius)) |
        FieldDescription("Radius inside Clip Windows without move update.");
    type->AddField(CreateField("", "Checked on click", &C::m_CheckedOnClick)) |
        FieldDescription("Checked control points on click (true) or update move (false)");
    type->AddField(CreateField("", "Checked on change focus group", &C::m_CheckedOnChangeFocusGroup)) |
        FieldDescription("Checked control points on change focus group");
    type->AddField(CreateField("", "Telescope move sound", &C::m_MoveSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter) |
        FieldDescription("Select a sound to indicate the movement of the telescope.");
    for (const std::string& list : FoundObjectLists())
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(CreateVectorField("", "Control points", &C::m_ControlPoints)) |
        FieldDescription("Select a control point widget.");
    type->AddField(CreateVectorField("", "Distance clip windows", &C::m_DistanceClipWindows)) |
        FieldDescription("Select a distance group widget.");
    type->AddField(CreateVectorField("", "Distance groups", &C::m_DistanceGroups)) |
        FieldDescription("Select a distance group widget.");
    type->AddField(SetFieldFlags(CreateField("", "Actual Point", &C::m_ActualPoint), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Actual position", &C::m_ActualPosition), kFieldReadOnly));
    type->AddFunction(CreateFunction("CloseView", &C::CloseView));
    type->AddFunction(CreateFunction("MiddleView", &C::MiddleView));
    type->AddFunction(CreateFunction("FarView", &C::FarView));
    return true;
}

// The move zones and the centre are worked out from the window in InitializeGame alone, so a
// window set later leaves the steering on the old geometry until the next initialization.
void CTelescopeMinigame2::SetView(const std::shared_ptr<CWidget>& view, const std::shared_ptr<CWidget>& clip)
{
    m_View = reference_ptr<CWidget>(view);
    m_ClipWindow = reference_ptr<CWidget>(clip);
}

void CTelescopeMinigame2::SetControlPoints(const std::vector<std::shared_ptr<CWidget>>& points)
{
    m_ControlPoints = References(points);
}

void CTelescopeMinigame2::SetZoomLevels(const std::vector<std::shared_ptr<CWidget>>& clips,
                                        const std::vector<std::shared_ptr<CWidget>>& groups)
{
    m_DistanceClipWindows = References(clips);
    m_DistanceGroups = References(groups);
}

// The radius is used twice: UpdateDrag reads it live, while the zones keep the value they were
// built with. Set it before InitializeGame so that the two agree; the speed and the click flag
// take effect at once.
void CTelescopeMinigame2::SetMotion(float maximumSpeed, float insideRadius, bool checkedOnClick)
{
    m_MaximumSpeed = maximumSpeed;
    m_InsideRadius = insideRadius;
    m_CheckedOnClick = checkedOnClick;
}

// For a window at (100, 50) of 400 by 300 and a radius of 50, the centre is (300, 200) and the
// half height 150. The top zone then covers y 50 to 150, the bottom one 250 to 350, the left one x
// 100 to 250 and the right one 350 to 500. The zones overlap in the window's corners, which is
// what gives diagonal movement. The early returns leave the half height at zero, and UpdateDrag
// then refuses every distance.
void CTelescopeMinigame2::ComputeClipGeometry()
{
    m_MoveZones = {};
    m_ClipCentre = vec2{};
    m_HalfHeight = 0.0f;
    const std::shared_ptr<CWidget> clip = m_ClipWindow.lock();
    if (!clip)
        return;
    // The pointer comes in scene coordinates: the zones are laid out where the window stands on the screen,
    // not where it stands in its parent, or a spyglass placed anywhere but the screen's corner steers wrong.
    const vec2 at = clip->GetPositionAbsolute();
    const float w = clip->GetWidth();
    const float h = clip->GetHeight();
    // A window of no size, or of sizes no number gives, moves nothing.
    if (!(w > 0.0f) || !(h > 0.0f) || !std::isfinite(w) || !std::isfinite(h) || !std::isfinite(at.x) ||
        !std::isfinite(at.y))
        return;
    const float cx = at.x + w / 2.0f;
    const float cy = at.y + h / 2.0f;
    // A radius larger than half the width or height turns the zones on that axis inside out, and
    // TelescopeBoxHolds finds no point in them, so the view does not move along that axis.
    const float r = std::isfinite(m_InsideRadius) ? m_InsideRadius : 0.0f;
    m_MoveZones = {rect{at.x, at.y, at.x + w, cy - r}, rect{at.x, cy + r, at.x + w, at.y + h},
                   rect{at.x, at.y, cx - r, at.y + h}, rect{cx + r, at.y, at.x + w, at.y + h}};
    m_ClipCentre = vec2{cx, cy};
    m_HalfHeight = h / 2.0f;
}

void CTelescopeMinigame2::InitializeGame()
{
    // Has to run before StartGame, whose zoom switch may check for a point under the centre
    // computed here.
    ComputeClipGeometry();
    const std::shared_ptr<CWidget> view = m_View.lock();
    if (IsFirstTimeInitialized())
    {
        // Progress is reset on the first initialization only; later ones keep the found count and
        // the position they come with. A count equal to kControlPoints matches no index in
        // CheckPoint, so nothing more is found.
        m_ActualPoint = 0;
        // The view starts where content put it; the field's default (0, 0) would make the first move jump
        // the view to the screen's corner.
        if (view)
            m_ActualPosition = view->GetPositionAbsolute();
    }
    // Six points at most; a saved position no number holds starts from where the view stands.
    m_ActualPoint = std::min<uint32_t>(m_ActualPoint, kControlPoints);
    if (!std::isfinite(m_ActualPosition.x) || !std::isfinite(m_ActualPosition.y))
    {
        const vec2 at = view ? view->GetPositionAbsolute() : vec2{};
        m_ActualPosition = std::isfinite(at.x) && std::isfinite(at.y) ? at : vec2{};
    }
}

// Play opens on the middle level each time, and with the focus check on, a point already under the
// window's centre is found at once.
void CTelescopeMinigame2::StartGame()
{
    SwitchFocus(1);
}

// Only visibility changes here: m_View, m_ClipWindow and the geometry stay as they are, so
// steering works the same on each level. A level past the end of a list hides the others and shows
// nothing from that list.
void CTelescopeMinigame2::SwitchFocus(size_t level)
{
    FastForward();
    for (size_t i = 0; i < kZoomLevels; ++i)
    {
        if (i == level)
            continue;
        // The two lists are filled by content and may be shorter than three or differ in length,
        // so each is bounded on its own.
        if (i < m_DistanceClipWindows.size())
        {
            if (std::shared_ptr<CWidget> clip = m_DistanceClipWindows[i].lock())
            {
                clip->FadeOut(kZoomFadeSeconds);
                clip->SetVisible(false);
            }
        }
        if (i < m_DistanceGroups.size())
        {
            if (std::shared_ptr<CWidget> group = m_DistanceGroups[i].lock())
                group->SetVisible(false);
        }
    }
    if (level < m_DistanceGroups.size())
    {
        if (std::shared_ptr<CWidget> group = m_DistanceGroups[level].lock())
            group->SetVisible(true);
    }
    if (level < m_DistanceClipWindows.size())
    {
        if (std::shared_ptr<CWidget> clip = m_DistanceClipWindows[level].lock())
        {
            clip->SetVisible(true);
            clip->FadeIn(kZoomFadeSeconds);
        }
    }
    if (m_CheckedOnChangeFocusGroup)
        CheckPoint(m_ClipCentre);
}

// Walks the points in order and accepts only the one whose index equals the found count. With two
// found, a hit on index 4 is ignored, while overlapping points at 2 and 3 are both taken in one
// pass, since the first hit raises the count to 3 before the loop reaches index 3. An entry that
// is missing or hidden is not counted, so the points after it have to wait.
void CTelescopeMinigame2::CheckPoint(const vec2& point)
{
    const size_t count = std::min(m_ControlPoints.size(), kControlPoints);
    for (size_t k = 0; k < count; ++k)
    {
        const std::shared_ptr<CWidget> control = m_ControlPoints[k].lock();
        if (!control)
            continue;
        const vec2 at = control->GetPositionAbsolute();
        const rect box{at.x, at.y, at.x + control->GetWidth(), at.y + control->GetHeight()};
        if (!TelescopeBoxHolds(box, point) || !control->IsVisible() || m_ActualPoint != k)
            continue;
        // The count moves on before the list is fired, so an action that leads back here, for
        // instance through a zoom switch, does not find the same point again.
        m_ActualPoint = static_cast<uint32_t>(k + 1);
        TV_LOG_INFO(0, "Point checked %d", static_cast<int>(k + 1));
        FireActions(FoundObjectLists()[k]);
    }
}

void CTelescopeMinigame2::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    if (!m_Dragging)
        return;
    // The view moves first, so the check below sees the control points where this step has left
    // them.
    UpdateDrag();
    if (!m_CheckedOnClick)
        CheckPoint(m_ClipCentre);
}

// Works out one step, applies it to the view and gives it up if the window would be left
// uncovered. The step is per Update call: the frame time plays no part in it.
void CTelescopeMinigame2::UpdateDrag()
{
    const vec2 offset = m_DragPosition - m_ClipCentre;
    const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    // Written as a negated test so that a distance or radius that is not a number also stops here.
    // It also guarantees a half height above zero for the divisions that follow, here and in
    // PlayMoveSound.
    if (!(m_InsideRadius < distance && distance < m_HalfHeight))
        return;
    PlayMoveSound(distance);
    // With a half height of 150 and a maximum of 5, a pointer 75 from the centre gives a step of
    // 2.5.
    const float speed = std::isfinite(m_MaximumSpeed) ? distance / m_HalfHeight * m_MaximumSpeed : 0.0f;
    // Each zone holding the pointer moves the view its way: the scenery in the pointer's direction comes in.
    const std::array<vec2, 4> steps = {vec2{0.0f, speed}, vec2{0.0f, -speed}, vec2{speed, 0.0f},
                                       vec2{-speed, 0.0f}};
    vec2 moved;
    // A pointer in the top and right zones adds (0, 2.5) and (-2.5, 0), so the view goes down and
    // left. One at (40, 40) from the centre is about 56.6 away and passes a radius of 50, yet lies
    // in no zone, and the step stays zero.
    for (size_t zone = 0; zone < m_MoveZones.size(); ++zone)
    {
        if (TelescopeBoxHolds(m_MoveZones[zone], m_DragPosition))
            moved = moved + steps[zone];
    }
    const std::shared_ptr<CWidget> view = m_View.lock();
    if (!view)
    {
        m_ActualPosition = m_ActualPosition + moved;
        return;
    }
    const std::shared_ptr<CWidget> clip = m_ClipWindow.lock();
    if (clip && view->GetPositionAbsolute() == m_ActualPosition)
    {
        // The view stands where it was put: whether the step keeps the window covered is asked of the view
        // where it stands, with the window's corners shifted back by the step, so that a view held at its
        // edge is neither moved nor moved back (each move works out its points' places again).
        for (const vec2& corner : clip->GetWorldQuad())
        {
            // For an unscaled view whose left edge is at -2 and a window starting at 0, a step of
            // 2.5 to the right asks about -2.5, which is -0.5 in the view: outside, so the step is
            // refused. The far edges are excluded, the near ones included.
            const vec2 local = view->WorldToLocal(corner - moved, true);
            if (!(0.0f <= local.x && local.x < view->GetWidth() && 0.0f <= local.y && local.y < view->GetHeight()))
            {
                StopMoveSound();
                return;
            }
        }
        m_ActualPosition = m_ActualPosition + moved;
        view->SetPositionAbsolute(m_ActualPosition);
        return;
    }
    // Reached when there is no window or something else has moved the view since its last step.
    // The view is put at the tracked position plus the step, so the coverage test comes after the
    // move and a refused step has to be taken back. Without a window nothing limits the movement.
    m_ActualPosition = m_ActualPosition + moved;
    view->SetPositionAbsolute(m_ActualPosition);
    if (clip && !view->Intersects(clip, true, 0.0f))
    {
        m_ActualPosition = m_ActualPosition - moved;
        StopMoveSound();
        view->SetPositionAbsolute(m_ActualPosition);
    }
}

void CTelescopeMinigame2::PlayMoveSound(float distance)
{
    // Runs once per steering update, and each thirtieth call starts the sound and sets its volume.
    // The counter is not cleared between drags, so short ones add up.
    if (++m_SoundCounter < kSoundInterval)
        return;
    m_SoundCounter = 0;
    if (std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager; sounds && !m_MoveSound.empty())
        m_PlayingMoveSound = sounds->Play(m_MoveSound, false);
    // Half way out gives a volume of 1, and the value nears 2 towards the rim.
    if (std::shared_ptr<CSoundInstance> sound = m_PlayingMoveSound.lock())
        sound->SetVolume(2.0f * distance / m_HalfHeight);
}

void CTelescopeMinigame2::StopMoveSound()
{
    if (std::shared_ptr<CSoundInstance> sound = m_PlayingMoveSound.lock(); sound && sound->IsPlaying())
        sound->Stop();
}

void CTelescopeMinigame2::DragStart(SDragGestureEventInfo& gesture)
{
    CBaseMinigame::DragStart(gesture);
    m_Dragging = true;
    m_DragPosition = gesture.position;
}

// Only stores the pointer; the movement itself is left to Update, so its pace does not depend on
// how often gesture events arrive.
void CTelescopeMinigame2::DragUpdate(SDragGestureEventInfo& gesture)
{
    m_DragPosition = gesture.position;
}

void CTelescopeMinigame2::DragEnd(SDragGestureEventInfo& /*gesture*/)
{
    m_Dragging = false;
}

void CTelescopeMinigame2::FireClickEvents(int32_t kind, const vec2& position)
{
    CBaseMinigame::FireClickEvents(kind, position);
    // On a touch screen a tap starts a movement that lasts until a drag ends.
    if (IInput* input = SceneServices().m_Input.get(); input != nullptr && input->IsTouchAvailable())
    {
        m_Dragging = true;
        const vec2 offset = position - m_ClipCentre;
        // A tap outside the circle of the half height still switches movement on but keeps the
        // previous pointer position.
        if (std::sqrt(offset.x * offset.x + offset.y * offset.y) < m_HalfHeight)
            m_DragPosition = position;
    }
    if (m_CheckedOnClick)
        CheckPoint(position);
}

void CTelescopeMinigame2::GetExpectedGestures(std::set<int32_t>& gestures)
{
    CBaseMinigame::GetExpectedGestures(gestures);
    gestures.insert(GESTURE_DRAG);
    gestures.insert(GESTURE_TAP);
}

void CTelescopeMinigame2::FinishGame()
{
    if (IHierarchyInput* input = SceneServices().m_HierarchyInput.get())
    {
        if (IWidgetsInputManager* manager = input->GetWidgetsInputManagerPtr())
            manager->CancelGestures();
    }
    // A movement started by a tap may have no drag end to clear it, so it is ended here; otherwise
    // Update would go on sliding the view after the finish.
    m_Dragging = false;
    StopMoveSound();
    CBaseMinigame::FinishGame();
}
} // namespace Tovra
