/*
 * Lets the player drag elements along tracks of slots and checks whether they stand on their final
 * ones. An element keeps its current and target slot; drags and MoveToSlot set them, and Update
 * moves it between neighbouring slots on the path from BuildPath. The minigame must be handed to
 * the elements first, because sounds, pictures and the permission to drag come through it.
 * StartCheck begins a check and PerformCheck goes through the elements, pausing after each if
 * there is an effect, whose stop event calls PerformCheck again. The game finishes if no element
 * was found on a wrong slot.
 */
#include "core/Source/Minigames/MinigamesPart2/CPositionsMinigame.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/RTTI/CClassField.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CPositionsMinigameElement, 0)
TV_RTTI_IMPLEMENT(CPositionsMinigame, 0)
TV_RTTI_IMPLEMENT(CPositionMGCheckStateAction, 0)

namespace
{
SFieldHandle s_StartingPositionField;
SFieldHandle s_SlotsField;
SFieldHandle s_ElementTexturesField;

// The effect's stop event is connected by this name, so the registered function and the connection
// must use the same text.
constexpr const char* kPerformCheckFunction = "PerformCheck";
constexpr const char* kCheckStateEvent = "OnCheckState";

float PositionsLength(const vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// A zero vector has no direction and stays zero, which spares the callers a division by zero when
// two slots coincide.
vec2 PositionsUnit(const vec2& v)
{
    const float length = PositionsLength(v);
    return length > 0.0f ? vec2{v.x / length, v.y / length} : vec2{0.0f, 0.0f};
}

float PositionsDot(const vec2& a, const vec2& b)
{
    return a.x * b.x + a.y * b.y;
}

bool InEditorHierarchy(const CHierarchyObject& object)
{
    const CHierarchy* hierarchy = object.GetHierarchyPtr();
    return hierarchy != nullptr && hierarchy->IsDataOnly();
}
} // namespace

// ---- CPositionsMinigameElement -----------------------------------------------------------------------------

bool CPositionsMinigameElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CPositionsMinigameElement;
    s_StartingPositionField.Set(type->AddField(CreateField("", "Starting position", &C::m_CurrentSlot)) |
                                FieldDescription("Only used if 'Randomize Starting Positions' is set to false"));
    type->AddField(CreateField("", "Final position", &C::m_FinalSlot)) |
        FieldDescription("Only used if 'Randomize Solution' is set to false");
    type->AddField(CreateField("", "Bezier path", &C::m_BezierPath)) |
        FieldDescription("If set to true element will move along Bezier curve. In other case straight lines will "
                         "be used");
    type->AddField(CreateField("", "Animate move", &C::m_AnimateMove)) |
        FieldDescription("When set to false element will only jump from slot to slot rather than move along path");
    s_SlotsField.Set(type->AddField(CreateVectorField("", "Slots", &C::m_Slots)) |
                     FieldDescription("List of slots defining correct positons for this element"));
    type->AddField(CreateField("", "Current texture", &C::m_CurrentTexture)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Minigame", &C::m_Minigame)) | FieldFlags(kFieldReadOnly);
    type->AddField(SetFieldFlags(CreateField("Events", kCheckStateEvent), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

void CPositionsMinigameElement::SetMinigame(const std::shared_ptr<CPositionsMinigame>& minigame)
{
    m_Minigame = reference_ptr<CPositionsMinigame>(minigame);
}

// An index outside the list gives (0, 0), which cannot be told from a slot placed there; use
// IsValidSlot where the difference matters.
vec2 CPositionsMinigameElement::GetSlot(int32_t index) const
{
    return IsValidSlot(index) ? m_Slots[static_cast<size_t>(index)] : vec2{0.0f, 0.0f};
}

// Draws a final slot other than the current one where possible, so the element does not start
// solved. Without slots the result is -1.
int32_t CPositionsMinigameElement::RandomizeSolution()
{
    const int64_t count = static_cast<int64_t>(m_Slots.size());
    if (count == 0)
        m_FinalSlot = -1;
    else if (count == 1 || !IsValidSlot(m_CurrentSlot))
        // One slot has no other to draw: the only slot stays the correct one.
        m_FinalSlot = count == 1 ? 0 : static_cast<int32_t>(NiloRand() % count);
    else
    {
        // One draw among the other slots: the same choice as drawing until a slot differs, with an end.
        int64_t drawn = NiloRand() % (count - 1);
        // Closes the gap left by the current slot. With 4 slots and the current one 1, draws of 0,
        // 1 and 2 become slots 0, 2 and 3.
        if (drawn >= m_CurrentSlot)
            ++drawn;
        m_FinalSlot = static_cast<int32_t>(drawn);
    }
    return m_FinalSlot;
}

// Without slots the current slot becomes -1, and MoveToSlot ignores it. Otherwise the element
// jumps there at once.
int32_t CPositionsMinigameElement::RandomizeStartingPosition()
{
    const int64_t count = static_cast<int64_t>(m_Slots.size());
    m_CurrentSlot = count == 0 ? -1 : static_cast<int32_t>(NiloRand() % count);
    MoveToSlot(m_CurrentSlot, true);
    return m_CurrentSlot;
}

// Makes the path between two slots: two points for a line, four for a Bezier curve. For an invalid
// slot no points are filled in, which callers notice by comparing the size with what m_BezierPath
// demands.
SPositionsPath CPositionsMinigameElement::BuildPath(int32_t from, int32_t to) const
{
    SPositionsPath path;
    if (!IsValidSlot(from) || !IsValidSlot(to))
        return path;
    const vec2 p0 = m_Slots[static_cast<size_t>(from)];
    const vec2 p3 = m_Slots[static_cast<size_t>(to)];
    if (!m_BezierPath)
    {
        path.m_Points[0] = p0;
        path.m_Points[1] = p3;
        path.m_Count = 2;
        return path;
    }
    // The slots beyond both ends shape the curve, in either direction. From 1 to 2 they are 0 and
    // 3; from 2 to 1 they are 3 and 0. At the end of the track the end point itself takes the
    // place of the absent slot.
    const int64_t d = static_cast<int64_t>(to) - from;
    const int64_t before = from - d;
    const int64_t after = to + d;
    const vec2 prev = IsValidSlot(before) ? m_Slots[static_cast<size_t>(before)] : p0;
    const vec2 next = IsValidSlot(after) ? m_Slots[static_cast<size_t>(after)] : p3;
    const float reach = PositionsLength(p3 - p0) * kCurveTension;
    path.m_Points[0] = p0;
    // The curve leaves p0 parallel to the line from prev to p3 and arrives at p3 parallel to the
    // line from p0 to next. Neighbouring curves thus share a direction at their common slot and
    // join without a corner.
    path.m_Points[1] = p0 + PositionsUnit(p3 - prev) * reach;
    path.m_Points[2] = p3 + PositionsUnit(p0 - next) * reach;
    path.m_Points[3] = p3;
    path.m_Count = 4;
    return path;
}

// Gives the point at share t, where 0 is the start slot and 1 the end slot. A path whose size does
// not fit the present mode yields (0, 0).
vec2 CPositionsMinigameElement::EvaluatePath(const SPositionsPath& points, float t) const
{
    if (!m_BezierPath && points.size() == 2)
        return points[0] + (points[1] - points[0]) * t;
    if (m_BezierPath && points.size() == 4)
    {
        const float u = 1.0f - t;
        // The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
        return points[0] * (u * u * u) + points[1] * (3.0f * t * u * u) + points[2] * (3.0f * t * t * u) +
               points[3] * (t * t * t);
    }
    return vec2{0.0f, 0.0f};
}

vec2 CPositionsMinigameElement::GetPathPoint(int32_t from, int32_t to, float t) const
{
    return EvaluatePath(BuildPath(from, to), t);
}

// Tells how far along the segment a point lies, as a share up to 1; below 0 means it is not beside
// the segment or a slot is invalid. The straight line between the slots is used for curves too, so
// there the share is an approximation.
float CPositionsMinigameElement::ProjectOnPath(int32_t from, int32_t to, const vec2& point) const
{
    const SPositionsPath path = BuildPath(from, to);
    if (path.size() != (m_BezierPath ? 4u : 2u))
        return -1.0f;
    const vec2 a = path.front();
    const vec2 b = path.back();
    const float minX = std::min(a.x, b.x);
    const float maxX = std::max(a.x, b.x);
    const float minY = std::min(a.y, b.y);
    const float maxY = std::max(a.y, b.y);
    // Stands for no match: it lies a whole segment before the start and so projects to a share of
    // -1.
    const vec2 away = a + (a - b);
    // The point of the line at the same height as the given point, if that height is within the
    // segment; qx does the same for the horizontal coordinate. A level segment has no height
    // range, so only qx can match there.
    const vec2 qy = (minY <= point.y && point.y <= maxY && maxY != minY)
                        ? a + (b - a) * ((point.y - a.y) / (b.y - a.y))
                        : away;
    const vec2 qx = (minX <= point.x && point.x <= maxX && maxX != minX)
                        ? a + (b - a) * ((point.x - a.x) / (b.x - a.x))
                        : away;
    const float length = PositionsLength(b - a);
    const vec2 n = PositionsUnit(b - a);
    float sx = std::clamp(PositionsDot(qx - a, n), -length, length);
    float sy = std::clamp(PositionsDot(qy - a, n), -length, length);
    if (length > 0.0f)
    {
        sx /= length;
        sy /= length;
    }
    // If both axes match, the one with the longer extent decides, as it is less sensitive to small
    // offsets. From (0, 0) to (100, 50), the point (40, 30) gives sx = 0.4 and sy = 0.6, and 0.4
    // is returned.
    if (sx > 0.0f && sy > 0.0f)
        return (maxY - minY) <= (maxX - minX) ? sx : sy;
    // With one axis matching, its share wins over the other's -1: on the same segment, (120, 30)
    // gives 0.6. If neither matches, the result stays -1.
    return std::max(sx, sy);
}

// Ignores coordinates that are not finite, so one bad value cannot take the element off the board
// for good.
void CPositionsMinigameElement::Place(const vec2& point)
{
    if (std::isfinite(point.x) && std::isfinite(point.y))
        SetPosition(point);
}

// Jumps to the slot or starts a move that Update carries out. An invalid slot is ignored. A jump
// sets all movement state at once and plays the end sound; an animated move leaves m_CurrentSlot
// alone until the neighbour is reached.
void CPositionsMinigameElement::MoveToSlot(int32_t slot, bool immediate)
{
    if (!IsValidSlot(slot))
        return;
    if (immediate || !m_AnimateMove)
    {
        Place(m_Slots[static_cast<size_t>(slot)]);
        m_Progress = 1.0f;
        m_CurrentSlot = slot;
        m_TargetSlot = slot;
        m_Moving = false;
        if (const std::shared_ptr<CPositionsMinigame> minigame = m_Minigame.lock())
            minigame->PlayEndMoveSound();
        return;
    }
    m_TargetSlot = slot;
    // Marks the share as unknown. Update then measures it from where the element stands, so a move
    // begun after a drag continues from there instead of leaping to the slot.
    m_Progress = -1.0f;
    m_Moving = true;
}

void CPositionsMinigameElement::Update(float frameTime)
{
    CPanel::Update(frameTime);
    if (!m_Moving)
        return;
    if (!IsValidSlot(m_CurrentSlot) || !IsValidSlot(m_TargetSlot))
    {
        m_Moving = false;
        return;
    }
    // Heads for one neighbour at a time, as paths are built between adjacent slots: a move from 0
    // to 3 goes through 1 and 2. The difference is taken in 64 bits so it cannot overflow.
    const int32_t next = std::abs(static_cast<int64_t>(m_TargetSlot) - m_CurrentSlot) <= 1
                             ? m_TargetSlot
                             : m_CurrentSlot + (m_TargetSlot > m_CurrentSlot ? 1 : -1);
    if (next == m_CurrentSlot)
    {
        // Back onto the slot it stands on: no segment to run along.
        Place(m_Slots[static_cast<size_t>(next)]);
        m_Moving = false;
        m_Progress = 1.0f;
        return;
    }
    const SPositionsPath path = BuildPath(m_CurrentSlot, next);
    float t0 = m_Progress;
    // An element not beside the segment has a negative share and starts from the slot itself.
    if (t0 == -1.0f)
        t0 = std::max(ProjectOnPath(m_CurrentSlot, next, GetPosition()), 0.0f);
    if (!std::isfinite(t0))
        t0 = 0.0f;
    // The step is a share of the segment, not a distance, so long and short segments take the same
    // time. A negative or non-finite frame time moves nothing.
    const float step = std::isfinite(frameTime) && frameTime > 0.0f ? frameTime * kMoveRate : 0.0f;
    if (step > 1.0f - t0)
    {
        // Evaluated at exactly 1, so the element lands on the slot whatever the size of the last
        // step.
        Place(EvaluatePath(path, 1.0f));
        m_CurrentSlot = next;
        m_Moving = m_CurrentSlot != m_TargetSlot;
        m_Progress = 1.0f;
        return;
    }
    m_Progress = t0 + step;
    Place(EvaluatePath(path, m_Progress));
}

// The common gate of the three drag handlers: null without a minigame, when it is not interactive,
// and during a check, whose result a drag could otherwise change midway.
std::shared_ptr<CPositionsMinigame> CPositionsMinigameElement::DragMinigame() const
{
    std::shared_ptr<CPositionsMinigame> minigame = m_Minigame.lock();
    if (!minigame || !minigame->IsInteractive() || minigame->IsChecking())
        return nullptr;
    return minigame;
}

vec2 CPositionsMinigameElement::DragPoint(SDragGestureEventInfo& gesture) const
{
    // Where the widget's own drag would put the element, in the space of its slots; kept in the record's
    // local position, so that listeners of the drag still read the pointer where it was.
    const vec2 point = WorldToParent(gesture.position + gesture.offset, false);
    gesture.localPosition = point;
    return point;
}

// Decides which neighbour a drag belongs to. The element's own place settles it only if the next
// side is nearer by at least kSideMargin; otherwise the pointer's distances are compared. A
// negative tNext rules the next side out.
bool CPositionsMinigameElement::FollowsNext(const vec2& point, float tPrev, float tNext) const
{
    const int32_t cur = m_CurrentSlot;
    const vec2 a = GetPathPoint(cur, cur - 1, tPrev);
    const vec2 b = GetPathPoint(cur, cur + 1, tNext);
    const vec2 here = GetPosition();
    float dA = PositionsLength(a - here);
    float dB = PositionsLength(b - here);
    if (dA - dB < kSideMargin)
    {
        dA = PositionsLength(a - point);
        dB = PositionsLength(b - point);
    }
    return dB < dA && tNext >= 0.0f;
}

void CPositionsMinigameElement::DragStart(SDragGestureEventInfo& /*gesture*/)
{
    const std::shared_ptr<CPositionsMinigame> minigame = DragMinigame();
    if (!minigame)
        return;
    // Picture 0 is the neutral one, so the verdict of an earlier check disappears when the element
    // is touched.
    ShowPicture(0);
    minigame->PlayStartMoveSound();
}

// Keeps the element on its track: the pointer is projected onto the segments to both neighbours
// and the element is put on the chosen one. Current slot and progress are measured anew with each
// event.
void CPositionsMinigameElement::DragUpdate(SDragGestureEventInfo& gesture)
{
    if (!DragMinigame())
        return;
    const vec2 point = DragPoint(gesture);
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return;
    const int32_t cur = m_CurrentSlot;
    const float tPrev = ProjectOnPath(cur, cur - 1, point);
    const float tNext = ProjectOnPath(cur, cur + 1, point);
    int32_t side = cur + 1;
    float t = tNext;
    if (!FollowsNext(point, tPrev, tNext))
    {
        side = cur - 1;
        t = tPrev;
        // The pointer lies beside neither segment, so the element returns to its current slot.
        if (tPrev < 0.0f)
        {
            MoveToSlot(cur, true);
            return;
        }
    }
    if (!m_AnimateMove)
    {
        // Rounds to the nearer end, as elements without animation never stand between slots: 0.4
        // becomes 0 and 0.6 becomes 1.
        t = std::floor(t + 0.5f);
        // Snapped onto the neighbour: an arrival, with its sound.
        if (t >= 1.0f)
        {
            MoveToSlot(side, true);
            return;
        }
    }
    Place(GetPathPoint(cur, side, t));
    // Stops a move still under way, which would pull the element away from the pointer in the next
    // Update.
    m_Moving = false;
    // Far enough along, the neighbour becomes the current slot, so the next event is measured from
    // there and the drag can go on to the slot beyond.
    if (t >= kSwitchShare)
        m_CurrentSlot = side;
}

// On release, sends the element to the nearer end of its segment. The share is measured from both
// ends: 0.3 towards the next slot is 0.7 seen from there, so the element goes back; at 0.7 against
// 0.3 it goes on.
void CPositionsMinigameElement::DragEnd(SDragGestureEventInfo& gesture)
{
    if (!DragMinigame())
        return;
    const vec2 point = DragPoint(gesture);
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return;
    const int32_t cur = m_CurrentSlot;
    const int32_t prev = cur - 1;
    const int32_t next = cur + 1;
    const float tPrev = ProjectOnPath(cur, prev, point);
    const float tPrevBack = ProjectOnPath(prev, cur, point);
    const float tNext = ProjectOnPath(cur, next, point);
    const float tNextBack = ProjectOnPath(next, cur, point);
    // Written with negations so that a share that is not a number also counts as no match.
    if (!(tNext > 0.0f) && !(tPrev > 0.0f))
        return;
    if (FollowsNext(point, tPrev, tNext))
    {
        if (tNextBack < tNext)
            MoveToSlot(next, false);
        else
        {
            // To slide back, the neighbour is made the current slot and the old one the target,
            // giving Update a segment to run along. With both the same, the element would be put
            // on the slot at once.
            m_CurrentSlot = next;
            MoveToSlot(cur, false);
        }
        return;
    }
    if (!IsValidSlot(prev))
    {
        // Released on the first slot with no slot before it: back where it stood.
        MoveToSlot(cur, false);
        return;
    }
    if (tPrevBack < tPrev)
        MoveToSlot(prev, false);
    else
    {
        m_CurrentSlot = prev;
        MoveToSlot(cur, false);
    }
}

void CPositionsMinigameElement::GetExpectedGestures(std::set<int32_t>& gestures)
{
    gestures.insert(GESTURE_DRAG);
}

// Remembers the index even if no minigame is there to supply a texture; InitializeElements shows
// it again from that.
void CPositionsMinigameElement::ShowPicture(int32_t picture)
{
    const std::shared_ptr<CPositionsMinigame> minigame = m_Minigame.lock();
    SetTexture(minigame ? minigame->GetElementTexture(picture) : std::string());
    m_CurrentTexture = picture;
}

void CPositionsMinigameElement::UpdateStateTexture()
{
    const std::shared_ptr<CPositionsMinigame> minigame = m_Minigame.lock();
    if (!minigame)
        return;
    const int64_t d = std::abs(static_cast<int64_t>(m_CurrentSlot) - m_FinalSlot);
    // With a near distance of 1 and final slot 3, standing on 3 gives picture 1 for correct, on 2
    // picture 2 for near, and on 0 picture 3 for wrong.
    const int32_t picture = d == 0 ? 1 : (d <= minigame->GetNearDistance() ? 2 : 3);
    ShowPicture(picture);
}

// Returns whether the element stands on its final slot. With fire set, the picture is updated
// before the event, so actions run by the event see the new state.
bool CPositionsMinigameElement::CheckState(bool fire)
{
    if (fire)
    {
        UpdateStateTexture();
        FireActions(kCheckStateEvent);
    }
    return m_CurrentSlot == m_FinalSlot;
}

// Works only in the editor, where a moved piece and its slots must stay together; in the running
// game a drag changes the position without touching the track.
void CPositionsMinigameElement::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    if (!InEditorHierarchy(*this))
        return;
    const uint32_t number = SFieldHandle::NumberOf(field);
    if (s_PositionField.IsNumber(number))
    {
        // Moving a piece in the editor moves its whole track.
        const vec2 offset = GetPosition() - GetSlot(m_CurrentSlot);
        for (vec2& slot : m_Slots)
            slot = slot + offset;
        NotifyFieldChanged(s_SlotsField);
    }
    else if (s_StartingPositionField.IsNumber(number) || s_SlotsField.IsNumber(number))
    {
        const vec2 slot = GetSlot(m_CurrentSlot);
        if (IsValidSlot(m_CurrentSlot) && !(slot.x == 0.0f && slot.y == 0.0f))
            Place(slot);
    }
}

// Draws the track for the editor: green lines for the segments and yellow crosses on the slots. At
// least two slots are needed for a segment.
void CPositionsMinigameElement::RefreshRenderState()
{
    CPanel::RefreshRenderState();
    if (!InEditorHierarchy(*this))
        return;
    IGfxRenderer* renderer = SceneServices().m_Renderer.get();
    if (renderer == nullptr || m_Slots.size() < 2)
        return;
    const color green{0.0f, 1.0f, 0.0f, 1.0f};
    const color yellow{1.0f, 1.0f, 0.0f, 1.0f};
    const auto cross = [&](const vec2& at) {
        renderer->AddDebugLine(vec2{at.x - 5.0f, at.y - 5.0f}, vec2{at.x + 5.0f, at.y + 5.0f}, yellow);
        renderer->AddDebugLine(vec2{at.x - 5.0f, at.y + 5.0f}, vec2{at.x + 5.0f, at.y - 5.0f}, yellow);
    };
    for (size_t i = 0; i + 1 < m_Slots.size(); ++i)
    {
        const int32_t from = static_cast<int32_t>(i);
        const SPositionsPath path = BuildPath(from, from + 1);
        if (path.size() != (m_BezierPath ? 4u : 2u))
            break;
        const vec2 start = ParentToWorld(path.front(), true);
        const vec2 end = ParentToWorld(path.back(), true);
        if (!m_BezierPath)
            renderer->AddDebugLine(start, end, green);
        else
        {
            const float length = PositionsLength(end - start);
            // A curve of a scene length no number holds is drawn as one piece.
            const float wanted = std::isfinite(length) ? std::ceil(length / 10.0f) : 1.0f;
            // One piece for about 10 units: a length of 95 gives 10 pieces. The limits keep very
            // short curves visible and very long ones from flooding the renderer.
            const uint32_t pieces = static_cast<uint32_t>(std::clamp(wanted, 1.0f, 1000.0f));
            vec2 last = start;
            for (uint32_t k = 1; k <= pieces; ++k)
            {
                // The last piece takes the slot itself, so rounding cannot leave a gap before the
                // cross.
                const vec2 at = k == pieces ? end
                                            : ParentToWorld(EvaluatePath(path, static_cast<float>(k) /
                                                                                   static_cast<float>(pieces)),
                                                            true);
                renderer->AddDebugLine(last, at, green);
                last = at;
            }
        }
        cross(start);
        cross(end);
    }
}

// ---- CPositionsMinigame ------------------------------------------------------------------------------------

bool CPositionsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CPositionsMinigame;
    type->AddField(CreateField("", "Randomize Starting Positions", &C::m_RandomizeStarts));
    type->AddField(CreateField("", "Randomize Solution", &C::m_RandomizeSolution));
    type->AddField(CreateField("", "Near Distance", &C::m_NearDistance)) |
        FieldDescription("Number of slots where position is considered 'near correct slot'.");
    type->AddField(CreateField("", "Display Errors", &C::m_DisplayErrors)) |
        FieldDescription("Configuration errors will be shown in editor");
    type->AddField(CreateField("", "Start Move Sound", &C::m_StartMoveSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    type->AddField(CreateField("", "End Move Sound", &C::m_EndMoveSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    // A reference names an object of the scene, not a file: it takes no file-name kind.
    type->AddField(CreateField("", "OnCheck FX", &C::m_CheckEffect));
    s_ElementTexturesField.Set(type->AddField(CreateVectorField("", "Element textures", &C::m_ElementTextures)) |
                               FieldDescription("Textures used by element to display diffrent states. "
                                                "Default,Correct, Near, Wrong") |
                               FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter));
    type->AddField(CreateVectorField("", "Elements", &C::m_Elements)) |
        FieldDescription("List of elements connected with this Minigame");
    type->AddFunction(CreateFunction(kPerformCheckFunction, &C::PerformCheck));
    return true;
}

void CPositionsMinigame::AddElement(const std::shared_ptr<CPositionsMinigameElement>& element)
{
    m_Elements.emplace_back(element);
}

void CPositionsMinigame::SetRandomize(bool starts, bool solutions)
{
    m_RandomizeStarts = starts;
    m_RandomizeSolution = solutions;
}

void CPositionsMinigame::SetCheckEffect(const std::shared_ptr<CParticleEffect2D>& effect)
{
    m_CheckEffect = reference_ptr<CParticleEffect2D>(effect);
}

// An index outside the list gives an empty name, so a minigame may define fewer than the four
// state textures.
std::string CPositionsMinigame::GetElementTexture(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_ElementTextures.size())
        return std::string();
    return m_ElementTextures[static_cast<size_t>(index)];
}

void CPositionsMinigame::PlayStartMoveSound()
{
    if (!m_StartMoveSound.empty())
        FindSound(m_StartMoveSound);
}

void CPositionsMinigame::PlayEndMoveSound()
{
    if (!m_EndMoveSound.empty())
        FindSound(m_EndMoveSound);
}

// Moves the shared effect to the element and starts it afresh. Its stop event is what continues
// the check.
void CPositionsMinigame::PlayCheckEffect(const vec2& position)
{
    const std::shared_ptr<CParticleEffect2D> effect = m_CheckEffect.lock();
    if (!effect)
        return;
    effect->SetPosition(position);
    effect->Restart();
}

void CPositionsMinigame::StartGame()
{
    for (const reference_ptr<CPositionsMinigameElement>& entry : m_Elements)
    {
        const std::shared_ptr<CPositionsMinigameElement> element = entry.lock();
        if (!element)
            continue;
        // The start is drawn before the solution, because RandomizeSolution avoids the slot the
        // element stands on.
        if (m_RandomizeStarts)
            element->RandomizeStartingPosition();
        if (m_RandomizeSolution)
            element->RandomizeSolution();
    }
    InitializeElements();
}

// Runs once, from StartGame or from the first RefreshRenderState, whichever comes first. It binds
// the elements to this minigame and restores their slot and picture.
void CPositionsMinigame::InitializeElements()
{
    if (m_ElementsInitialized)
        return;
    const std::shared_ptr<CPositionsMinigame> self = GetSelfAs<CPositionsMinigame>();
    for (const reference_ptr<CPositionsMinigameElement>& entry : m_Elements)
    {
        const std::shared_ptr<CPositionsMinigameElement> element = entry.lock();
        if (!element)
            continue;
        // Must precede the two calls below, which reach the sound and the textures through this
        // link.
        element->SetMinigame(self);
        element->MoveToSlot(element->GetCurrentPosition(), true);
        element->ShowPicture(element->GetCurrentTexture());
    }
    if (const std::shared_ptr<CParticleEffect2D> effect = m_CheckEffect.lock())
    {
        // Disconnected first, so a connection already there is not doubled; two of them would
        // advance the check by two elements for each stop of the effect.
        effect->DisconnectTriggerFrom("OnStop", this, kPerformCheckFunction);
        effect->ConnectTriggerTo("OnStop", this, kPerformCheckFunction);
    }
    m_ElementsInitialized = true;
}

// Resets the result and the index, then takes the first step itself; with an effect the later
// steps come from its stop event.
void CPositionsMinigame::StartCheck()
{
    // A second request while the effects pace a check would start it again from the first element.
    if (!IsRunning() || m_Checking)
        return;
    m_AllCorrect = true;
    m_Checking = true;
    m_CheckIndex = 0;
    PerformCheck();
}

// Works as a resumable loop over m_Elements. Without an effect, one call goes through all of them.
// With an effect, each call handles one element and returns, so three elements take four calls,
// the last of which finds the end and concludes the check.
void CPositionsMinigame::PerformCheck()
{
    // The effect's stop calls this too when no check runs (a location left, an effect stopped by content).
    if (!m_Checking)
        return;
    while (m_CheckIndex < m_Elements.size())
    {
        // The index advances before the effect starts, so the next call goes on with the following
        // element.
        const std::shared_ptr<CPositionsMinigameElement> element = m_Elements[m_CheckIndex++].lock();
        // An entry that names nothing is passed over, so the sequence always ends.
        if (!element)
            continue;
        // A wrong element does not end the check; those after it still get their picture and
        // event.
        if (!element->CheckState(true))
            m_AllCorrect = false;
        if (m_CheckEffect.lock())
        {
            PlayCheckEffect(element->GetPosition());
            return;
        }
    }
    // Cleared before finishing, so the check is over by the time FinishGame runs and a later
    // StartCheck is not refused.
    m_Checking = false;
    if (m_AllCorrect)
        FinishGame();
}

void CPositionsMinigame::SolveElements()
{
    for (const reference_ptr<CPositionsMinigameElement>& entry : m_Elements)
    {
        const std::shared_ptr<CPositionsMinigameElement> element = entry.lock();
        if (!element)
            break;
        // Elements already in place are not moved again, which would play the end sound for them
        // too.
        if (element->GetCurrentPosition() != element->GetFinalPosition())
            element->MoveToSlot(element->GetFinalPosition(), true);
        element->UpdateStateTexture();
    }
}

// Reached from a successful check and from a skip. The elements are solved first, so the board
// shows the solution when the base class finishes the game.
void CPositionsMinigame::FinishGame()
{
    if (!IsRunning())
        return;
    SolveElements();
    CBaseMinigame::FinishGame();
}

void CPositionsMinigame::SkipGame()
{
    if (IsRunning())
        FinishGame();
}

void CPositionsMinigame::ResetGame()
{
    if (IsRunning())
        CBaseMinigame::ResetGame();
}

void CPositionsMinigame::OnPropertyChange(const CClassField* field)
{
    CBaseMinigame::OnPropertyChange(field);
    // Shows the new default texture on the elements at once. Their stored picture index is left as
    // it is.
    if (!s_ElementTexturesField.Is(field) || m_ElementTextures.empty())
        return;
    for (const reference_ptr<CPositionsMinigameElement>& entry : m_Elements)
    {
        if (const std::shared_ptr<CPositionsMinigameElement> element = entry.lock())
            element->SetTexture(m_ElementTextures.front());
    }
}

// Gathers messages about the setup without changing anything; an empty list means none of the
// tested problems was found. It compares the elements below the minigame with those listed in
// m_Elements.
std::vector<std::string> CPositionsMinigame::CheckConfiguration()
{
    std::vector<std::string> problems;
    std::vector<std::shared_ptr<CPositionsMinigameElement>> found;
    CollectDescendants<CPositionsMinigameElement>(this, found);
    if (found.empty())
        problems.emplace_back("No elements have been found in minigame hierarchy");
    for (size_t i = 0; i < found.size(); ++i)
    {
        bool connected = false;
        for (const reference_ptr<CPositionsMinigameElement>& entry : m_Elements)
        {
            const std::shared_ptr<CPositionsMinigameElement> element = entry.lock();
            // Tested only in the first round of the outer loop, so an empty entry is reported once
            // and not again for each element found.
            if (!element && i == 0)
                problems.emplace_back("Minigame contains empty place for elements");
            connected = connected || element == found[i];
        }
        if (!connected)
            problems.push_back(found[i]->GetName() + " not connected to minigame");
    }
    for (const std::shared_ptr<CPositionsMinigameElement>& element : found)
    {
        vec2 before{-100.0f, -100.0f};
        for (uint32_t k = 0; k < element->GetSlotCount(); ++k)
        {
            const vec2 slot = element->GetSlot(static_cast<int32_t>(k));
            // Only neighbours in the list are compared, as they form the segments: a track that
            // returns to an earlier place is not reported. One message per element is enough,
            // hence the break.
            if (slot.x == before.x && slot.y == before.y)
            {
                problems.push_back(element->GetName() + ": slots have identical position");
                break;
            }
            before = slot;
        }
    }
    if (std::any_of(m_ElementTextures.begin(), m_ElementTextures.end(),
                    [](const std::string& texture) { return texture.empty(); }))
        problems.emplace_back("One of state textures has not been defined");
    return problems;
}

void CPositionsMinigame::RefreshRenderState()
{
    CBaseMinigame::RefreshRenderState();
    // Lets the elements take their places and pictures before the game is started, as in the
    // editor.
    if (!m_ElementsInitialized)
        InitializeElements();
    if (!InEditorHierarchy(*this))
        return;
    IGfxRenderer* renderer = SceneServices().m_Renderer.get();
    if (renderer == nullptr)
        return;
    const color yellow{1.0f, 1.0f, 0.0f, 1.0f};
    for (const std::string& problem : CheckConfiguration())
        renderer->DrawDebugText(problem, yellow, 1.0f);
}

// ---- CPositionMGCheckStateAction ---------------------------------------------------------------------------

bool CPositionMGCheckStateAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CPositionMGCheckStateAction;
    type->AddField(CreateField("", "Minigame", &C::m_Minigame));
    return true;
}

void CPositionMGCheckStateAction::SetMinigame(const std::shared_ptr<CPositionsMinigame>& minigame)
{
    m_Minigame = reference_ptr<CPositionsMinigame>(minigame);
}

// Only asks for the check and does not wait for its result. It returns true even if no minigame is
// set or the request is refused.
bool CPositionMGCheckStateAction::DoFireAction()
{
    if (const std::shared_ptr<CPositionsMinigame> minigame = m_Minigame.lock())
        minigame->StartCheck();
    return true;
}
} // namespace Tovra
