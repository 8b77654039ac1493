/*
 * Moves handles along a graph of path points toward their drag targets, while gears turn and shut
 * or open points on the way. InitializeGame comes first: it builds the segments from the points'
 * neighbour lists, puts each handle on its point and gathers the gears. After that Update moves
 * each handle along its current segment, and a move that runs past an end lets SwitchToBestSegment
 * choose the next one. That step also tells the gears which point was left and which was reached,
 * and a gear may answer with a point to fly the handle to. The blocked flags on the points are the
 * state gears and handles share.
 */
#include "core/Source/Minigames/GearsLabyrinth/GearsLabyrinth.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/RTTI/CClassField.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CGearsLabyrinthGear, kClassDeprecated | kClassOwnedElement)
TV_RTTI_IMPLEMENT(CGearsLabyrinthMinigame, kClassDeprecated | kClassOwnedElement)
TV_RTTI_IMPLEMENT(CGearsLabyrinthHandle, kClassDeprecated | kClassOwnedElement)

namespace
{
constexpr float kLabyrinthPi = 3.1415927f;

const char* LabyrinthPointName(const std::shared_ptr<CGLPathpoint>& point)
{
    // A missing point gives an empty text, since a null pointer must not be passed for a %s.
    return point ? point->GetName().c_str() : "";
}

int LabyrinthFlag(bool value)
{
    return value ? 1 : 0;
}

float LabyrinthViewLength(const vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The objects of the class in the owner's whole hierarchy, depth first in child order, so that the order of
// segments and gear checks does not change from one load to the next.
template <class T>
void CollectLabyrinthObjects(const CHierarchyObject& owner, std::vector<std::weak_ptr<T>>& out)
{
    // Cleared before the hierarchy is looked up, so an owner without one leaves an empty list and
    // not the objects of an earlier call. The entries are weak: the list keeps nothing alive, and
    // its users lock each entry before use.
    out.clear();
    std::vector<std::shared_ptr<T>> found;
    if (const std::shared_ptr<CHierarchy> hierarchy = owner.GetHierarchy())
        CollectDescendants<T>(std::static_pointer_cast<CHierarchyObject>(hierarchy->GetRoot()), found);
    out.assign(found.begin(), found.end());
}
} // namespace

// ---- The handle -------------------------------------------------------------------------------------------

bool CGearsLabyrinthHandle::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CGearsLabyrinthHandle;
    type->AddField(CreateField("", "Skip pathpoint", &C::m_SkipPathpoint));
    return true;
}

void CGearsLabyrinthHandle::MoveToSkipPathpoint()
{
    if (std::shared_ptr<CGLPathpoint> point = m_SkipPathpoint.lock())
        SetPositionAbsolute(point->GetPositionAbsolute());
}

void CGearsLabyrinthHandle::DragStart(SDragGestureEventInfo& gesture)
{
    CMinigameObject::DragStart(gesture);
    m_Dragging = true;
    m_WasDragged = true;
}

void CGearsLabyrinthHandle::DragEnd(SDragGestureEventInfo& gesture)
{
    CMinigameObject::DragEnd(gesture);
    m_Dragging = false;
}

void CGearsLabyrinthHandle::DragCancel(SDragGestureEventInfo& gesture)
{
    CMinigameObject::DragCancel(gesture);
    m_Dragging = false;
}

void CGearsLabyrinthHandle::GetExpectedGestures(std::set<int32_t>& gestures)
{
    // The handle only reports the drag. Its place on the track is set by the minigame, which
    // steers it toward GetDragTarget() along the current segment.
    gestures.insert(GESTURE_DRAG);
    SetMoveWithDrag(false);
}

// ---- The gear ---------------------------------------------------------------------------------------------

bool CGearsLabyrinthGear::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CGearsLabyrinthGear;
    const auto event = [&](const char* name)
    {
        type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    };
    type->AddField(CreateField("", "Pathpoint to block", &C::m_PathpointToBlock));
    type->AddField(CreateField("", "gear_current_setting", &C::m_CurrentSetting));
    type->AddField(CreateField("", "Pathpoint 1", &C::m_Pathpoint1));
    type->AddField(CreateField("", "Pathpoint 2", &C::m_Pathpoint2));
    type->AddField(CreateField("", "Pathpoint 3", &C::m_Pathpoint3));
    type->AddField(CreateField("", "Unblock Automatically", &C::m_UnblockAutomatically));
    type->AddFunction(CreateFunction("RotateLeft90", &C::RotateLeft90));
    type->AddFunction(CreateFunction("RotateRight90", &C::RotateRight90));
    type->AddFunction(CreateFunction("RotateLeft45", &C::RotateLeft45));
    type->AddFunction(CreateFunction("RotateRight45", &C::RotateRight45));
    type->AddFunction(CreateFunction("ChangeDirectionOfNextRotation", &C::ChangeDirectionOfNextRotation));
    for (const char* name : {"On Angle 0", "On Angle 90", "On Angle 180", "On Angle 270", "On Angle 45 135 225 315",
                             "On RotateLeft90 Start", "On RotateRight90 Start", "On RotateLeft45 Start",
                             "On RotateRight45 Start"})
        event(name);
    type->AddField(SetFieldFlags(CreateField("", "unblock 1 after rotation", &C::m_Unblock1), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "unblock 3 after rotation", &C::m_Unblock3), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "change rotation direction", &C::m_ChangeDirection), kFieldReadOnly));
    type->AddField(CreateField("", "Set skip rotation", &C::m_SetSkipRotation));
    type->AddField(CreateField("", "Skip rotation", &C::m_SkipRotation));
    return true;
}

void CGearsLabyrinthGear::SetPathpoints(const std::shared_ptr<CGLPathpoint>& first,
                                        const std::shared_ptr<CGLPathpoint>& middle,
                                        const std::shared_ptr<CGLPathpoint>& last)
{
    m_Pathpoint1 = reference_ptr<CGLPathpoint>(first);
    m_Pathpoint2 = reference_ptr<CGLPathpoint>(middle);
    m_Pathpoint3 = reference_ptr<CGLPathpoint>(last);
}

void CGearsLabyrinthGear::RotateLeft90()
{
    RequestTurn(ETurn::Left90);
}

void CGearsLabyrinthGear::RotateRight90()
{
    RequestTurn(ETurn::Right90);
}

void CGearsLabyrinthGear::RotateLeft45()
{
    RequestTurn(ETurn::Left45);
}

void CGearsLabyrinthGear::RotateRight45()
{
    RequestTurn(ETurn::Right45);
}

// Starts a turn or drops the request: a gear that is already turning ignores it, and nothing is
// queued. The setting takes its new value at the start of the turn, while the angle follows over
// the next frames in Update.
void CGearsLabyrinthGear::RequestTurn(ETurn turn)
{
    struct STurn
    {
        ETurn opposite;
        int32_t settingChange;
        float delta;
        const char* startEvent;
        const char* line;
    };
    // Indexed by the value of ETurn, so the rows must stand in the order of its enumerators. The
    // setting is in degrees and the angle in radians, and both change with the same sign: a left
    // turn of 90 takes 90 off the setting and a quarter turn off the angle.
    static constexpr STurn kTurns[] = {
        {ETurn::Right90, -90, -1.5707964f, "On RotateLeft90 Start", "LAB: RotateLeft90 %s"},
        {ETurn::Left90, 90, 1.5707964f, "On RotateRight90 Start", "LAB: RotateRight90 %s"},
        {ETurn::Right45, -45, -0.7853982f, "On RotateLeft45 Start", "LAB: RotateLeft45 %s"},
        {ETurn::Left45, 45, 0.7853982f, "On RotateRight45 Start", "LAB: RotateRight45 %s"},
    };
    const STurn& entry = kTurns[static_cast<int>(turn)];
    TV_LOG_INFO(1, entry.line, GetName().c_str());
    if (m_ChangeDirection)
    {
        // Cleared before the call below; otherwise a left turn and its opposite would call each
        // other without end. The reversal thus holds for one request only.
        m_ChangeDirection = false;
        RequestTurn(entry.opposite);
        return;
    }
    if (m_Rotating)
        return;
    // A setting edited out of range is brought back by whole turns, so that a turn's events stay reachable.
    int32_t setting = m_CurrentSetting % 360 + entry.settingChange;
    // For a setting from 0 to 359 one correction is enough: 0 with a left turn of 90 gives -90 and
    // then 270, and 315 with a right turn of 90 gives 405 and then 45.
    if (setting < 0)
        setting += 360;
    else if (setting >= 360)
        setting -= 360;
    m_CurrentSetting = setting;
    m_RotationDelta = entry.delta;
    m_RotationTime = 0.0f;
    m_Rotating = true;
    // Each frame's angle is worked out from this start and not from the angle of the frame before,
    // so rounding does not add up during the turn.
    m_RotationStart = GetRotation();
    FireActions(entry.startEvent);
    // This point stays shut for as long as the gear turns; Update or FastForward opens it at the
    // end. It is set apart from the three points that CheckPath handles.
    if (std::shared_ptr<CGLPathpoint> point = m_PathpointToBlock.lock())
        point->Block();
}

void CGearsLabyrinthGear::Update(float frameTime)
{
    CPanel::Update(frameTime);
    if (!m_Rotating)
        return;
    // A frame time that is not a number would stall the turn for ever.
    if (std::isfinite(frameTime))
        m_RotationTime += frameTime;
    if (m_RotationTime > kRotationDuration)
    {
        // The time is cut to the full duration so that the last angle is the start plus the whole
        // delta, however long the frame was. The flag must fall before CheckSolution, because
        // UnblockPair does nothing while the gear turns.
        m_RotationTime = kRotationDuration;
        m_Rotating = false;
        if (std::shared_ptr<CGLPathpoint> point = m_PathpointToBlock.lock())
            point->Unblock();
        CheckSolution();
    }
    SetRotation(m_RotationStart + m_RotationTime / kRotationDuration * m_RotationDelta);
}

void CGearsLabyrinthGear::FastForward()
{
    CPanel::FastForward();
    if (!m_Rotating)
        return;
    // Ends the turn at once with the same results as a turn that ran its time: the events, the
    // full angle and the opened point. The flag falls first here too, for UnblockPair.
    m_RotationTime = 0.0f;
    m_Rotating = false;
    CheckSolution();
    SetRotation(m_RotationStart + m_RotationDelta);
    if (std::shared_ptr<CGLPathpoint> point = m_PathpointToBlock.lock())
        point->Unblock();
}

bool CGearsLabyrinthGear::IsAnimating(float& remaining)
{
    if (m_Rotating)
    {
        remaining = kRotationDuration - m_RotationTime;
        return true;
    }
    return CPanel::IsAnimating(remaining);
}

void CGearsLabyrinthGear::OnLoad()
{
    CPanel::OnLoad();
}

// Opens an outer point together with the middle one, but only on a gear that stands still and
// unblocks automatically. When it refuses, the caller's flag stays set, so a request made during a
// turn is met by CheckSolution when the turn ends.
void CGearsLabyrinthGear::UnblockPair(const reference_ptr<CGLPathpoint>& outer, const char* line)
{
    const std::shared_ptr<CGLPathpoint> first = outer.lock();
    if (!first || m_Rotating || !m_UnblockAutomatically)
        return;
    // The middle point may be missing from content that set only an outer one: the outer one still opens.
    const std::shared_ptr<CGLPathpoint> middle = m_Pathpoint2.lock();
    TV_LOG_INFO(1, line, LabyrinthPointName(first), LabyrinthPointName(middle));
    first->Unblock();
    if (middle)
        middle->Unblock();
}

void CGearsLabyrinthGear::CheckSolution()
{
    // Only exact settings have an event. One that starts at 10 moves to 55 or 100 and fires none,
    // though the unblocking below still runs.
    switch (m_CurrentSetting)
    {
    case 0:
        FireActions("On Angle 0");
        break;
    case 90:
        FireActions("On Angle 90");
        break;
    case 180:
        FireActions("On Angle 180");
        break;
    case 270:
        FireActions("On Angle 270");
        break;
    case 45:
    case 135:
    case 225:
    case 315:
        FireActions("On Angle 45 135 225 315");
        break;
    default:
        break;
    }
    TV_LOG_INFO(1, "LAB: CheckSolution (%s) %d %d %d %d %d", GetName().c_str(), LabyrinthFlag(m_Unblock1),
                LabyrinthFlag(m_Unblock3), LabyrinthFlag(m_Rotating), LabyrinthFlag(m_UnblockAutomatically),
                m_CurrentSetting);
    if (m_Unblock1)
        UnblockPair(m_Pathpoint1, "LAB: CheckSolution 1 unblock %s and %s");
    if (m_Unblock3)
        UnblockPair(m_Pathpoint3, "LAB: CheckSolution 2 unblock %s and %s");
}

// Told of a handle's step between two points, it returns the point the handle must be flown to, or
// null when it may go on by itself. Stepping from an outer point onto the middle makes the gear
// carry the handle across: 1 to 2 shuts both, turns right and returns point 3. Stepping from the
// middle to an outer point frees the outer point on the opposite side.
std::shared_ptr<CGLPathpoint> CGearsLabyrinthGear::CheckPath(const std::shared_ptr<CGLPathpoint>& from,
                                                             const std::shared_ptr<CGLPathpoint>& to)
{
    if (!from || !to)
        return nullptr;
    const std::shared_ptr<CGLPathpoint> first = m_Pathpoint1.lock();
    const std::shared_ptr<CGLPathpoint> middle = m_Pathpoint2.lock();
    const std::shared_ptr<CGLPathpoint> last = m_Pathpoint3.lock();
    std::shared_ptr<CGLPathpoint> result;
    // From an outer point onto the middle: both shut behind the handle, the gear turns and sends it on to the
    // other outer point, which with the middle opens once the turn is over.
    const auto sendOn = [&](const std::shared_ptr<CGLPathpoint>& outer, const std::shared_ptr<CGLPathpoint>& other,
                            bool fromFirst)
    {
        TV_LOG_INFO(1, "LAB: CheckPath 1 block %s and %s", LabyrinthPointName(outer), LabyrinthPointName(middle));
        // The flags name the side to open later. A handle sent on from point 1 arrives at point 3,
        // so 3 opens with the middle after the turn while 1 stays shut behind it.
        m_Unblock1 = !fromFirst;
        m_Unblock3 = fromFirst;
        outer->Block();
        middle->Block();
        // This may be null when content left the far point out. The two points are then shut and
        // the gear turns all the same, but the handle is not flown.
        result = other;
        if (fromFirst)
            RotateRight90();
        else
            RotateLeft90();
    };
    if (first && middle && from == first && to == middle)
        sendOn(first, last, true);
    else if (last && middle && from == last && to == middle)
        sendOn(last, first, false);
    else if (middle && last && from == middle && to == last)
    {
        TV_LOG_INFO(1, "LAB: CheckPath 1 unblock %s", LabyrinthPointName(first));
        // The handle has left the middle for point 3, so the way in from point 1 can open again.
        m_Unblock1 = true;
    }
    else if (middle && first && from == middle && to == first)
    {
        TV_LOG_INFO(1, "LAB: CheckPath 2 unblock %s", LabyrinthPointName(last));
        m_Unblock3 = true;
    }
    // These checks run for any pair of existing points, also one that is not this gear's, because
    // the flags outlast the call that set them. Straight after a carry the gear is normally
    // turning and UnblockPair refuses, which leaves the opening to CheckSolution.
    if (m_Unblock1)
        UnblockPair(m_Pathpoint1, "LAB: CheckPath 3 unblock %s and %s");
    if (m_Unblock3)
        UnblockPair(m_Pathpoint3, "LAB: CheckPath 4 unblock %s and %s");
    return result;
}

void CGearsLabyrinthGear::ApplySkipRotation()
{
    if (!m_SetSkipRotation)
        return;
    // Stops a running turn, since the next Update would otherwise write its own angle over this
    // one. No event fires, no point opens and the setting keeps its value. The skip angle is in
    // degrees: 90 becomes about 1.571 radians.
    m_Rotating = false;
    SetRotation(static_cast<float>(m_SkipRotation) * kLabyrinthPi / 180.0f);
}

// ---- The minigame -----------------------------------------------------------------------------------------

bool CGearsLabyrinthMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CGearsLabyrinthMinigame;
    type->AddField(CreateField("", "Handle 1", &C::m_Handle1));
    type->AddField(CreateField("", "Handle 2", &C::m_Handle2));
    type->AddField(CreateField("", "Start Pathpoint 1", &C::m_StartPathpoint1));
    type->AddField(CreateField("", "Start Pathpoint 2", &C::m_StartPathpoint2));
    type->AddField(SetFieldFlags(CreateField("", "current pathpoint 1", &C::m_CurrentPathpoint1), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "previous pathpoint 1", &C::m_PreviousPathpoint1), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "current pathpoint 2", &C::m_CurrentPathpoint2), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "previous pathpoint 2", &C::m_PreviousPathpoint2), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "is initialized mg", &C::m_IsInitialized), kFieldReadOnly));
    return true;
}

void CGearsLabyrinthMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
}

void CGearsLabyrinthMinigame::CollectPathpoints()
{
    CollectLabyrinthObjects(*this, m_Pathpoints);
}

void CGearsLabyrinthMinigame::CollectGears()
{
    CollectLabyrinthObjects(*this, m_Gears);
}

// Turns the neighbour lists into one segment per linked pair. Both points of a link name each
// other, but FindSegment matches either order, so A with B is stored when A is visited and skipped
// at B. The point visited first becomes m_First, which settles the direction in which t and the
// speed count.
void CGearsLabyrinthMinigame::BuildSegments()
{
    m_Segments.clear();
    for (const std::weak_ptr<CGLPathpoint>& entry : m_Pathpoints)
    {
        const std::shared_ptr<CGLPathpoint> point = LockLive(entry);
        if (!point)
            continue;
        for (size_t j = 0; j < point->GetNeighbourCount(); ++j)
        {
            const std::shared_ptr<CGLPathpoint> next = point->GetNextPathpoint(j);
            // A point linked to itself is no way anywhere.
            if (!next || next == point || FindSegment(point.get(), next.get()))
                continue;
            m_Segments.push_back(std::make_shared<SSegment>(SSegment{point, next}));
        }
    }
}

void CGearsLabyrinthMinigame::PlaceHandleAt(int n, const std::shared_ptr<CGLPathpoint>& point)
{
    const std::shared_ptr<CGearsLabyrinthHandle> handle = GetHandle(n);
    if (!handle || !point)
        return;
    // The rest point moves along with the position, so that both name the same place.
    const vec2 position = point->GetPositionAbsolute();
    handle->SetPositionAbsolute(position);
    handle->SetRestPoint(position);
}

// The points must be collected before the segments, which are built from them, and the segments
// before the handles are placed, since each handle needs a first segment. A fresh game starts from
// the start points; one already initialized goes on from its current points.
void CGearsLabyrinthMinigame::InitializeGame()
{
    CollectPathpoints();
    BuildSegments();
    for (int n = 0; n < kHandleCount; ++n)
    {
        m_Speed[n] = 0.0f;
        // A timer at its limit counts as coasted out, so no handle moves before its first drag.
        m_DragTimer[n] = kCoastTime;
    }
    if (m_IsInitialized)
    {
        for (int n = 0; n < kHandleCount; ++n)
        {
            const std::shared_ptr<CGLPathpoint> current = CurrentField(n).lock();
            // A handle resumes on the last point it reached, not somewhere between two. Any
            // segment at that point will do to begin with, as a pull past the shared end makes
            // SwitchToBestSegment choose again. A missing point gives no segment, and Update then
            // passes the handle over.
            m_CurrentSegment[n] = FindFirstSegmentAt(current.get());
            PlaceHandleAt(n, current);
        }
    }
    else
    {
        for (int n = 0; n < kHandleCount; ++n)
        {
            const std::shared_ptr<CGLPathpoint> start = StartField(n).lock();
            m_CurrentSegment[n] = FindFirstSegmentAt(start.get());
            PlaceHandleAt(n, start);
            m_IsInitialized = true;
            CurrentField(n) = reference_ptr<CGLPathpoint>(start);
            PreviousField(n) = reference_ptr<CGLPathpoint>(start);
        }
    }
    CollectGears();
}

void CGearsLabyrinthMinigame::SkipGame()
{
    for (int n = 0; n < kHandleCount; ++n)
    {
        if (const std::shared_ptr<CGearsLabyrinthHandle> handle = GetHandle(n))
            handle->MoveToSkipPathpoint();
    }
    // Reaches the gears gathered by CollectGears, so it relies on InitializeGame having run.
    for (const std::weak_ptr<CGearsLabyrinthGear>& entry : m_Gears)
    {
        if (const std::shared_ptr<CGearsLabyrinthGear> gear = LockLive(entry))
            gear->ApplySkipRotation();
    }
    FinishGame();
}

// ---- Motion -----------------------------------------------------------------------------------------------

float CGearsLabyrinthMinigame::ProjectOnSegment(const vec2& viewPoint, const SSegment& segment)
{
    // The point must already be in view coordinates; the ends are converted here. A segment that
    // has lost an end gives 0.
    const std::shared_ptr<CGLPathpoint> first = LockLive(segment.m_First);
    const std::shared_ptr<CGLPathpoint> second = LockLive(segment.m_Second);
    if (!first || !second)
        return 0.0f;
    return SegmentParameter(viewPoint, SceneToView(first->GetPositionAbsolute()),
                            SceneToView(second->GetPositionAbsolute()));
}

void CGearsLabyrinthMinigame::PlaceHandleOnSegment(const SSegment& segment, float t, int n)
{
    const std::shared_ptr<CGearsLabyrinthHandle> handle = GetHandle(n);
    const std::shared_ptr<CGLPathpoint> first = LockLive(segment.m_First);
    const std::shared_ptr<CGLPathpoint> second = LockLive(segment.m_Second);
    if (!handle || !first || !second)
        return;
    // The blend is done in view coordinates, where t was measured, and only the result goes back
    // to the scene: t = 0 is the first point and t = 1 the second.
    const vec2 a = SceneToView(first->GetPositionAbsolute());
    const vec2 b = SceneToView(second->GetPositionAbsolute());
    handle->SetPositionAbsolute(ViewToScene(a + (b - a) * t));
}

// Moves a handle for one frame and returns the time left over once it ran past an end, or 0 while
// it stays on the segment. The speed is signed: positive runs from the first point to the second.
// Positions and lengths are in view coordinates.
float CGearsLabyrinthMinigame::MoveHandleAlongSegment(const std::shared_ptr<SSegment>& segment, float frameTime,
                                                      int n)
{
    const std::shared_ptr<CGearsLabyrinthHandle> handle = GetHandle(n);
    const std::shared_ptr<CGLPathpoint> first = segment ? LockLive(segment->m_First) : nullptr;
    const std::shared_ptr<CGLPathpoint> second = segment ? LockLive(segment->m_Second) : nullptr;
    if (!handle || !first || !second)
        return 0.0f;
    const vec2 h = SceneToView(handle->GetPositionAbsolute());
    const float tH = ProjectOnSegment(h, *segment);
    const vec2 target = SceneToView(handle->GetDragTarget());
    const float tT = ProjectOnSegment(target, *segment);
    // The floor keeps the division by the length below from being one by 0 when both ends
    // coincide.
    const float length = std::max(LabyrinthViewLength(SceneToView(second->GetPositionAbsolute()) -
                                                      SceneToView(first->GetPositionAbsolute())),
                                  kShortestSegment);
    float& speed = m_Speed[n];
    float a = kAcceleration * frameTime;
    if (tT < tH)
        a = -a;
    speed += a;
    // While the handle is dragged its timer is 0 and the factor is constant. After release the
    // factor shrinks toward 0 as the timer nears kCoastTime, which lets the handle run out gently.
    speed *= std::max(0.0f, kCoastTime - m_DragTimer[n]) * 0.5f;
    // The factor k grows with the straight distance to the target, up to kSlowDistance, and counts
    // twice: in the limit and again as a multiplier. At half that distance the top speed is
    // therefore a quarter, and on the target it is 0.
    const float k = std::clamp(LabyrinthViewLength(target - h), 0.0f, kSlowDistance) / kSlowDivisor;
    speed = k * std::clamp(speed, -kSpeedScale * k, kSpeedScale * k);
    // Dividing by the length turns a distance into a share of the segment: a speed of 100 for 0.02
    // s on a length of 200 gives 0.01.
    float step = speed * frameTime / length;
    // Applies when the step would carry the handle past the target during a drag. Update sets the
    // timer to exactly 0 then, so the equality is reliable; a coasting handle may run past.
    if (std::fabs(tT - tH) < std::fabs(step) && m_DragTimer[n] == 0.0f)
    {
        // This frame's push is taken back and the rest damped. If what remains is no more than one
        // push, the handle stops right on the target; otherwise the step stands, it crosses the
        // target and the push changes sign next frame.
        speed = (speed - a) / kOvershootDamping;
        if (std::fabs(a) >= std::fabs(speed))
        {
            speed = 0.0f;
            step = tT - tH;
        }
    }
    const float t = tH + step;
    if (t >= 0.0f && t <= 1.0f)
    {
        PlaceHandleOnSegment(*segment, t, n);
        return 0.0f;
    }
    PlaceHandleOnSegment(*segment, std::clamp(t, 0.0f, 1.0f), n);
    // A handle that stood beyond an end without moving has the whole frame left, not a quotient by 0.
    if (step == 0.0f)
        return frameTime;
    // The part of the step beyond the end gives the part of the frame left over: from 0.9 with a
    // step of 0.2, t is 1.1 and half the frame remains. Past the first point t itself is the
    // excess.
    const float e = t > 1.0f ? t - 1.0f : t;
    return frameTime * std::fabs(e / step);
}

// Called when a handle ran past an end of its segment: finds which end, chooses the way on, tells
// the gears and fires the point's event. A blocked end returns early, so the handle waits there on
// its old segment and no gear or event hears of it.
void CGearsLabyrinthMinigame::SwitchToBestSegment(int n)
{
    const std::shared_ptr<SSegment> segment = m_CurrentSegment[n];
    const std::shared_ptr<CGearsLabyrinthHandle> handle = GetHandle(n);
    if (!segment || !handle)
        return;
    const std::shared_ptr<CGLPathpoint> first = LockLive(segment->m_First);
    const std::shared_ptr<CGLPathpoint> second = LockLive(segment->m_Second);
    if (!first || !second)
        return;
    const vec2 target = SceneToView(handle->GetDragTarget());
    const vec2 h = SceneToView(handle->GetPositionAbsolute());
    const vec2 a = SceneToView(first->GetPositionAbsolute());
    const vec2 b = SceneToView(second->GetPositionAbsolute());
    const vec2 toA = h - a;
    const vec2 toB = h - b;
    // The move has just put the handle on one of the ends, so the nearer one is the end it
    // reached.
    const std::shared_ptr<CGLPathpoint> reached =
        toA.x * toA.x + toA.y * toA.y < toB.x * toB.x + toB.y * toB.y ? first : second;
    if (reached->IsBlocked())
        return;

    // Staying put is the default: a dead end, or a point where no candidate qualifies, leaves the
    // current segment as the best.
    std::shared_ptr<SSegment> best = segment;
    if (reached->GetNeighbourCount() >= 2)
    {
        float bestDistance = std::numeric_limits<float>::max();
        for (size_t j = 0; j < reached->GetNeighbourCount(); ++j)
        {
            const std::shared_ptr<CGLPathpoint> next = reached->GetNextPathpoint(j);
            // A neighbour that has gone passes null, for which FindSegment finds nothing. A
            // segment it does find has both ends alive, so they are used below without a test. The
            // current segment is among the candidates as well.
            const std::shared_ptr<SSegment> candidate = FindSegment(reached.get(), next.get());
            if (!candidate)
                continue;
            const std::shared_ptr<CGLPathpoint> cFirst = LockLive(candidate->m_First);
            const std::shared_ptr<CGLPathpoint> cSecond = LockLive(candidate->m_Second);
            // A segment is refused when either end is blocked and either end is special; the two
            // need not be the same point. One that is blocked without a special end can still be
            // entered, and the handle is then held at the blocked end.
            const bool blocked = cFirst->IsBlocked() || cSecond->IsBlocked();
            const bool special = cFirst->IsSpecial() || cSecond->IsSpecial();
            if (blocked && special)
                continue;
            // The way on is the segment that passes nearest the target, not the one with the
            // closest angle. From a junction at (0, 0) with ways to (100, 0) and (0, 100), a
            // target at (60, 20) is 20 from the first and 60 from the second, so the first wins.
            // On a tie the earlier neighbour is kept.
            const vec2 closest = ClosestPointOnSegment(target, SceneToView(cSecond->GetPositionAbsolute()),
                                                       SceneToView(cFirst->GetPositionAbsolute()));
            const float distance = LabyrinthViewLength(target - closest);
            if (distance < bestDistance)
            {
                best = candidate;
                bestDistance = distance;
            }
        }
    }

    const std::shared_ptr<CGLPathpoint> current = CurrentField(n).lock();
    // Gears hear only of a change of point. Without this test a handle pressed against the same
    // end would start their turns again and again.
    if (reached != current)
    {
        TV_LOG_INFO(1, "LAB: current %s %d prev %s %d", reached->GetName().c_str(),
                    LabyrinthFlag(reached->IsBlocked()), LabyrinthPointName(current),
                    LabyrinthFlag(current && current->IsBlocked()));
        // The old current point must be saved before it is overwritten: the gears judge the step
        // by the pair of points.
        PreviousField(n) = CurrentField(n);
        CurrentField(n) = reference_ptr<CGLPathpoint>(reached);
        const std::shared_ptr<CGLPathpoint> previous = PreviousField(n).lock();
        for (const std::weak_ptr<CGearsLabyrinthGear>& entry : m_Gears)
        {
            const std::shared_ptr<CGearsLabyrinthGear> gear = LockLive(entry);
            if (!gear)
                continue;
            if (const std::shared_ptr<CGLPathpoint> redirect = gear->CheckPath(previous, reached))
                handle->StartFlight(handle->GetPositionAbsolute(), redirect->GetPositionAbsolute(),
                                    kRedirectFlightTime, true, 0);
        }
    }
    // Runs on every arrival at an open end, also when the point is already the current one.
    reached->FireActions(GearsLabyrinthNames::kPathpointPassed);

    if (best == segment)
    {
        m_Speed[n] = 0.0f;
        return;
    }
    const std::shared_ptr<CGLPathpoint> bFirst = LockLive(best->m_First);
    const std::shared_ptr<CGLPathpoint> bSecond = LockLive(best->m_Second);
    TV_LOG_INFO(1, "LAB: Current segment %s %s %d %d best %s %s %d %d", first->GetName().c_str(),
                second->GetName().c_str(), LabyrinthFlag(first->IsBlocked()), LabyrinthFlag(second->IsBlocked()),
                LabyrinthPointName(bFirst), LabyrinthPointName(bSecond), LabyrinthFlag(bFirst && bFirst->IsBlocked()),
                LabyrinthFlag(bSecond && bSecond->IsBlocked()));
    // The speed counts from first to second, so it must change sign when both segments have the
    // reached point on the same side. Coming along A to B and leaving by a segment stored as C to
    // B means running toward its t = 0; stored as B to C, the sign stays.
    if (bSecond == second || bFirst == first)
        m_Speed[n] = -m_Speed[n];
    m_CurrentSegment[n] = best;
}

// Holds a handle on the special end of its segment while either end is blocked, whatever the drag
// asks for. The second point goes first when both are special.
void CGearsLabyrinthMinigame::PinHandle(int n)
{
    const std::shared_ptr<SSegment>& segment = m_CurrentSegment[n];
    const std::shared_ptr<CGearsLabyrinthHandle> handle = GetHandle(n);
    if (!segment || !handle)
        return;
    const std::shared_ptr<CGLPathpoint> first = LockLive(segment->m_First);
    const std::shared_ptr<CGLPathpoint> second = LockLive(segment->m_Second);
    if (!first || !second)
        return;
    const bool blocked = first->IsBlocked() || second->IsBlocked();
    if (second->IsSpecial() && blocked)
        handle->SetPositionAbsolute(second->GetPositionAbsolute());
    else if (first->IsSpecial() && blocked)
        handle->SetPositionAbsolute(first->GetPositionAbsolute());
}

void CGearsLabyrinthMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    if (IsFinished())
        return;
    for (int n = 0; n < kHandleCount; ++n)
    {
        const std::shared_ptr<CGearsLabyrinthHandle> handle = GetHandle(n);
        if (!handle || handle->IsFlying() || !m_CurrentSegment[n])
            continue;
        // The timer holds the time since the last drag. It stands still during a flight, as the
        // test above skips the handle altogether.
        m_DragTimer[n] += frameTime;
        if (handle->IsDragging())
            m_DragTimer[n] = 0.0f;
        if (handle->IsDragging() || m_DragTimer[n] < kCoastTime)
        {
            // Only the sign of the leftover time counts: the handle starts on its new segment in
            // the next frame.
            if (MoveHandleAlongSegment(m_CurrentSegment[n], frameTime, n) > 0.0f)
                SwitchToBestSegment(n);
        }
        // Must come after the move, whose position it overrides, and runs for a resting handle
        // too, so that a point shut by a gear pins it at once.
        PinHandle(n);
    }
}

std::shared_ptr<CGearsLabyrinthMinigame::SSegment> CGearsLabyrinthMinigame::FindSegment(const CGLPathpoint* a,
                                                                                         const CGLPathpoint* b) const
{
    // A point that has gone matches nothing, not even a segment that lost an end.
    if (a == nullptr || b == nullptr)
        return nullptr;
    for (const std::shared_ptr<SSegment>& segment : m_Segments)
    {
        // The pointers are only compared and never followed, so the points need not be held beyond
        // the lock.
        const CGLPathpoint* first = LockLive(segment->m_First).get();
        const CGLPathpoint* second = LockLive(segment->m_Second).get();
        if ((first == a && second == b) || (first == b && second == a))
            return segment;
    }
    return nullptr;
}

std::shared_ptr<CGearsLabyrinthMinigame::SSegment> CGearsLabyrinthMinigame::FindFirstSegmentAt(
    const CGLPathpoint* p) const
{
    if (p == nullptr)
        return nullptr;
    // The first match in build order wins, so the result depends on the order in which the points
    // were collected. Null for a point without links.
    for (const std::shared_ptr<SSegment>& segment : m_Segments)
    {
        if (LockLive(segment->m_First).get() == p || LockLive(segment->m_Second).get() == p)
            return segment;
    }
    return nullptr;
}
} // namespace Tovra
