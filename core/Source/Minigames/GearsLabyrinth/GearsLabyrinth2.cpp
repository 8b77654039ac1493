/*
 * Handles are pulled over a graph of path points, and handles that move along certain segments
 * turn gears, which in turn link or cut paths through their centres. Initializing collects gears,
 * then points, then builds segments, and last lets each gear link the paths that face a point.
 * During a drag, a handle's update asks the minigame for the segment nearest the pointer and a
 * route to it, moves one step, switches segment at a point and passes its progress to that
 * segment's gear. Gears hand a turn on to connected gears, with marks that must be cleared before
 * each such walk. The minigame holds one search state for all handles, reset when a drag moves or
 * the graph changes.
 */
#include "core/Source/Minigames/GearsLabyrinth/GearsLabyrinth2.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/SchemaAndProperty/CDropDownList.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CGearsLabyrinthGear2ActivationSegment, 0)
TV_RTTI_IMPLEMENT(CGearsLabyrinthGear2ConnectionData, 0)
TV_RTTI_IMPLEMENT(CGearsLabyrinthGear2, 0)
TV_RTTI_IMPLEMENT(CGearsLabyrinthMinigame2, 0)
TV_RTTI_IMPLEMENT(CGearsLabyrinthHandle2, 0)

namespace
{
constexpr float kGear2TwoPi = 6.2831853f;
constexpr float kDefaultRotationAmount = 1.5707964f;
constexpr float kDefaultSoundLength = 1.0f;
constexpr float kDefaultHandleVelocity = 400.0f;
constexpr float kDefaultSearchPathDistance = 150.0f;
// A handle standing on a segment that a gear cuts off flies to the gear's centre in this time.
constexpr float kCutOffFlightTime = 0.1f;
// The overlay's circle is drawn in chords of this length.
constexpr float kOverlayChord = 10.0f;
constexpr float kGear2RadiansToDegrees = 57.295778f;

// Both handles are filled while the gear class registers its members, and CollectChildren reads
// them later to find the child objects of a list. These two lists have no C++ member behind them,
// so the field record is the way to reach their contents.
SFieldHandle s_ActivationSegmentsField;
SFieldHandle s_ConnectedGearsField;

float Gear2Length(const vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Wraps any finite angle into one turn by taking off whole turns: for -1.5708 the quotient is
// -0.25, its floor -1, so one turn is added and 4.7124 comes out. Two directions that nearly agree
// can still land on opposite sides of the seam at 0, which a caller that compares angles has to
// handle itself.
float Gear2NormalAngle(float a)
{
    return a - kGear2TwoPi * std::floor(a / kGear2TwoPi);
}

// A value content left not a number, or infinite, reads as the field's default.
float Gear2FiniteOr(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

const char* Gear2PointName(const std::weak_ptr<CGLPathpoint2>& point)
{
    const std::shared_ptr<CGLPathpoint2> live = LockLive(point);
    return live ? live->GetName().c_str() : "";
}

// The search starts at the root of the owner's hierarchy, so objects that lie beside or above the
// owner are found too. The list holds weak references: an object destroyed later leaves a dead
// entry in its slot, and the indexes of the others stay as they are. Without a hierarchy the list
// comes out empty.
template <class T>
void CollectLabyrinth2Objects(const CHierarchyObject& owner, std::vector<std::weak_ptr<T>>& out)
{
    out.clear();
    std::vector<std::shared_ptr<T>> found;
    if (const std::shared_ptr<CHierarchy> hierarchy = owner.GetHierarchy())
        CollectDescendants<T>(std::static_pointer_cast<CHierarchyObject>(hierarchy->GetRoot()), found);
    out.assign(found.begin(), found.end());
}

bool IsLabyrinthFastForwarding(const CHierarchyObject& object)
{
    const std::shared_ptr<CHierarchy> hierarchy = object.GetHierarchy();
    return hierarchy && hierarchy->GetFastForwardFlags() != 0;
}
} // namespace

// ---- Segment ----------------------------------------------------------------------------------------------

float SGLSegment2::GetLength() const
{
    // The length is in scene units, from the points' absolute positions, and is 0 when an end has
    // gone. CollectNearbySegments converts it to view units before comparing it with the search
    // distance.
    CGLPathpoint2* first = First();
    CGLPathpoint2* second = Second();
    if (first == nullptr || second == nullptr)
        return 0.0f;
    return Gear2Length(second->GetPositionAbsolute() - first->GetPositionAbsolute());
}

bool SGLSegment2::HasEnd(const CGLPathpoint2* p) const
{
    return p != nullptr && (First() == p || Second() == p);
}

// Each end is stored twice, as a reference and as a plain address, and the two must change
// together. Setting one without the other would let the lookups by address and those by reference
// disagree about which point the segment ends at.
void SGLSegment2::SetEnds(const std::shared_ptr<CGLPathpoint2>& first, const std::shared_ptr<CGLPathpoint2>& second)
{
    m_First = first;
    m_Second = second;
    m_FirstPoint = first.get();
    m_SecondPoint = second.get();
}

// ---- Activation segment and connection ---------------------------------------------------------------------

bool CGearsLabyrinthGear2ActivationSegment::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CGearsLabyrinthGear2ActivationSegment;
    type->AddField(CreateField("", "Start pathpoint", &C::m_Start));
    type->AddField(CreateField("", "End pathpoint", &C::m_End));
    type->AddField(CreateField("", "Rotation Amount", &C::m_RotationAmount));
    return true;
}

bool CGearsLabyrinthGear2ConnectionData::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CGearsLabyrinthGear2ConnectionData;
    type->AddField(CreateField("", "Connected Gear", &C::m_ConnectedGear));
    type->AddField(CreateField("", "Connection Scenario", &C::m_Scenario));
    type->AddField(CreateField("", "Rotation Multiplier", &C::m_RotationMultiplier));
    return true;
}

std::shared_ptr<CScenario> CGearsLabyrinthGear2ConnectionData::GetScenario() const
{
    return m_Scenario.lock();
}

void CGearsLabyrinthGear2ConnectionData::Set(const std::shared_ptr<CGearsLabyrinthGear2>& gear,
                                             const std::shared_ptr<CScenario>& scenario, float multiplier)
{
    m_ConnectedGear = reference_ptr<CGearsLabyrinthGear2>(gear);
    m_Scenario = reference_ptr<CScenario>(scenario);
    m_RotationMultiplier = multiplier;
}

// ---- Gear -------------------------------------------------------------------------------------------------

std::shared_ptr<IDropDownList> GearActivationSegmentClassDropDown()
{
    std::shared_ptr<IDropDownList> list = CreateDropDownList(kPropertyTypeString);
    FillClassDropDownList(list, "CGearsLabyrinthGear2ActivationSegment");
    return list;
}

std::shared_ptr<IDropDownList> GearConnectionClassDropDown()
{
    std::shared_ptr<IDropDownList> list = CreateDropDownList(kPropertyTypeString);
    FillClassDropDownList(list, "CGearsLabyrinthGear2ConnectionData");
    return list;
}

bool CGearsLabyrinthGear2::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CGearsLabyrinthGear2;
    type->AddField(CreateVectorField("Path Gear Data", "Input Path Angles", &C::m_InputPathAngles)) |
        FieldDescription("List of path in this gear, all paths meet center of gear. Angles must be specified for "
                         "unrotated object (rotation 0)");
    type->AddField(CreateVectorField("Path Gear Data", "Connected Pathpoints", &C::m_ConnectedPathpoints));
    // The field has no member pointer: its entries are child objects of the gear, and the custom
    // flag marks that. The returned record is kept in the static handle, because without it
    // CollectChildren finds no entries and the gear would neither be activated nor pass turns on.
    s_ActivationSegmentsField.Set(
        type->AddField(SetFieldFlags(CreateField("Input Gear Data", "Activation Segments"), kFieldCustom) |
                       FieldDescription("List of segments which activate (rotate) this gear") |
                       FieldDropDownFactory(&GearActivationSegmentClassDropDown)));
    s_ConnectedGearsField.Set(
        type->AddField(SetFieldFlags(CreateField("Input Gear Data", "Connected Gears"), kFieldCustom) |
                       FieldDescription("List of gears connected with this gear") |
                       FieldDropDownFactory(&GearConnectionClassDropDown)));
    type->AddField(CreateField("", "Rotate on skip", &C::m_RotateOnSkip));
    type->AddField(CreateField("", "Skip rotation", &C::m_SkipRotation)) |
        FieldDescription("Rotation used for skip and end conditions");
    type->AddField(CreateField("", "Rotation sound", &C::m_RotationSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    type->AddField(CreateField("", "Sound length", &C::m_SoundLength));
    // These names are the keys that StartRotation, EndRotation and ApplyRotation pass to
    // FireActions, so a change of spelling has to be made in both places.
    for (const char* list : {"On Rotate Start", "On Rotate End", "On Rotate Dir Changed"})
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(SetFieldFlags(CreateField("", "During rotation", &C::m_DuringRotation), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Last rotation", &C::m_LastRotation), kFieldReadOnly));
    type->AddField(CreateField("", "Gear Center Pathpoint", &C::m_CenterPathpoint));
    return true;
}

// Appends to the output without clearing it, in list order, and leaves out objects of another
// type. The order matters to SetRotationProgress, which takes the first activation entry that
// fits. A field record that is gone leaves the output as it was.
template <class T>
void CGearsLabyrinthGear2::CollectChildren(const SFieldHandle& field, std::vector<std::shared_ptr<T>>& out) const
{
    const std::shared_ptr<CClassField> record = field.m_Field.lock();
    if (!record)
        return;
    const std::shared_ptr<CHierarchyObjectCollection> members = CollectListFieldObjects(this, record.get());
    for (const std::shared_ptr<CHierarchyObject>& object : members->GetObjects())
    {
        if (std::shared_ptr<T> member = DynamicCast<T>(object))
            out.push_back(std::move(member));
    }
}

// Entries with a missing start or end are dropped here, so GenerateSegments can use both points of
// a record without testing them. The records hold strong references, which keep the points alive
// while the caller works through the list.
std::vector<CGearsLabyrinthGear2::SActivation> CGearsLabyrinthGear2::GetActivationSegments() const
{
    std::vector<std::shared_ptr<CGearsLabyrinthGear2ActivationSegment>> children;
    CollectChildren(s_ActivationSegmentsField, children);
    std::vector<SActivation> records;
    for (const std::shared_ptr<CGearsLabyrinthGear2ActivationSegment>& child : children)
    {
        SActivation record{child->GetStartPathpoint(), child->GetEndPathpoint()};
        if (record.m_Start && record.m_End)
            records.push_back(std::move(record));
    }
    return records;
}

bool CGearsLabyrinthGear2::IsDataOnlyHierarchy() const
{
    const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    return hierarchy && hierarchy->IsDataOnly();
}

void CGearsLabyrinthGear2::SetPaths(const std::vector<float>& angles,
                                    const std::vector<std::shared_ptr<CGLPathpoint2>>& points)
{
    m_InputPathAngles = angles;
    m_ConnectedPathpoints.clear();
    for (const std::shared_ptr<CGLPathpoint2>& point : points)
        m_ConnectedPathpoints.emplace_back(point);
}

// The centre is made on first demand as a child of the gear, placed on it and hidden. A gear with
// no connected points gets none, and in a data-only hierarchy the result is null, so that asking
// for it there adds no object. An existing centre is reused, as a second one would split the
// gear's paths over two points. Callers must be ready for null.
std::shared_ptr<CGLPathpoint2> CGearsLabyrinthGear2::GetCenterPathpoint()
{
    if (IsDataOnlyHierarchy())
        return nullptr;
    if (!m_ConnectedPathpoints.empty() && !m_CenterPathpoint.lock())
    {
        if (const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy())
        {
            const std::shared_ptr<CGLPathpoint2> center = hierarchy->CreateObject<CGLPathpoint2>(
                GetName() + "_PathPoint", std::static_pointer_cast<CHierarchyObject>(GetSelf()));
            if (center)
            {
                m_CenterPathpoint = reference_ptr<CGLPathpoint2>(center);
                center->SetPositionAbsolute(GetPositionAbsolute());
                center->SetVisible(false);
            }
        }
    }
    return m_CenterPathpoint.lock();
}

// Angle 0 points along negative y and a quarter turn points along positive x: (0, -1) gives 0, (1,
// 0) gives 1.5708 and (-1, 0) gives 4.7124. The debug drawing places its points by the same
// convention, with sine for x and minus cosine for y.
float CGearsLabyrinthGear2::DirectionAngle(const vec2& v)
{
    return Gear2NormalAngle(std::atan2(v.x, -v.y));
}

// Links each connected point to the centre when one of the gear's paths, turned with the gear,
// points at it. With the gear at rotation 1.5708, a path at angle 0 reaches a point lying straight
// along positive x. The neighbour links go both ways and the minigame gets a matching segment; the
// two must agree, since the route search walks neighbours while movement needs segments.
void CGearsLabyrinthGear2::ConnectPaths()
{
    if (m_InputPathAngles.empty() || m_ConnectedPathpoints.empty())
        return;
    const std::shared_ptr<CGLPathpoint2> center = GetCenterPathpoint();
    if (!center)
        return;
    const std::shared_ptr<CGearsLabyrinthMinigame2> minigame = m_Minigame.lock();
    const vec2 origin = GetPositionAbsolute();
    const float rotation = GetRotation();
    for (const reference_ptr<CGLPathpoint2>& entry : m_ConnectedPathpoints)
    {
        const std::shared_ptr<CGLPathpoint2> point = entry.lock();
        if (!point || point == center)
            continue;
        const float angle = DirectionAngle(point->GetPositionAbsolute() - origin);
        for (float input : m_InputPathAngles)
        {
            const float difference = std::fabs(Gear2NormalAngle(rotation + input) - angle);
            // The second test covers the seam at 0: angles of 6.28 and 0.01 differ by 6.27, yet
            // lie only about 0.013 apart around the circle. Without it a path pointing almost
            // straight along negative y could miss its point through rounding.
            if (difference <= kLinkTolerance || std::fabs(difference - kGear2TwoPi) <= kLinkTolerance)
            {
                point->AddNextPathpoint(center);
                center->AddNextPathpoint(point);
                if (minigame)
                    minigame->AddSegment(point, center);
            }
        }
    }
}

// Cuts every connected point from the centre, whether or not it is linked at the moment; for a
// pair without a segment RemoveSegment simply returns. The links go from both points as well as
// from the minigame, so that neither the route search nor the movement can still cross the turning
// gear.
void CGearsLabyrinthGear2::DisconnectPaths()
{
    if (m_InputPathAngles.empty() || m_ConnectedPathpoints.empty())
        return;
    const std::shared_ptr<CGearsLabyrinthMinigame2> minigame = m_Minigame.lock();
    for (const reference_ptr<CGLPathpoint2>& entry : m_ConnectedPathpoints)
    {
        const std::shared_ptr<CGLPathpoint2> point = entry.lock();
        if (!point)
            continue;
        const std::shared_ptr<CGLPathpoint2> center = GetCenterPathpoint();
        if (!center)
            return;
        point->RemoveNextPathpoint(center);
        center->RemoveNextPathpoint(point);
        // The order of the arguments matters: RemoveSegment sends a handle standing on the segment
        // to its second point, so the centre goes second and the handle ends up inside the gear,
        // not outside it.
        if (minigame)
            minigame->RemoveSegment(point, center);
    }
}

// Opens a turn on this gear and on all gears reachable through its connections. The mark is set
// before the recursion, so a ring of gears that leads back here stops at the test above; whoever
// starts the walk must call ClearGearMarks first, or a gear marked earlier ignores the call. Gears
// already turning are left out, along with what lies behind them.
void CGearsLabyrinthGear2::StartRotation(float progress)
{
    if (m_PropagationMark || m_DuringRotation)
        return;
    if (const std::shared_ptr<CGearsLabyrinthMinigame2> minigame = m_Minigame.lock())
        minigame->ResetSearch();
    DisconnectPaths();
    m_PropagationMark = true;
    m_DuringRotation = true;
    FireActions("On Rotate Start");
    // The gear's present angle is taken as the angle that belongs to this progress, and later
    // progress is applied relative to it. A start at 0 counts as moving forward and a start at 1
    // as moving back, so the first movement away from that end does not fire the direction event.
    m_LastRotation = progress;
    m_RotatingForward = progress < 0.5f;
    std::vector<std::shared_ptr<CGearsLabyrinthGear2ConnectionData>> connections;
    CollectChildren(s_ConnectedGearsField, connections);
    for (const std::shared_ptr<CGearsLabyrinthGear2ConnectionData>& connection : connections)
    {
        if (const std::shared_ptr<CGearsLabyrinthGear2> gear = connection->GetConnectedGear())
            gear->StartRotation(progress);
    }
}

// Closes the turn and links the paths again at the angle the gear has now, so a path that stopped
// facing no connected point stays cut. As in StartRotation, the mark ends a ring of gears and must
// have been cleared by the caller. The search is reset last, because a route found earlier does
// not know the new segments.
void CGearsLabyrinthGear2::EndRotation()
{
    if (m_PropagationMark || !m_DuringRotation)
        return;
    m_PropagationMark = true;
    m_DuringRotation = false;
    FireActions("On Rotate End");
    ConnectPaths();
    std::vector<std::shared_ptr<CGearsLabyrinthGear2ConnectionData>> connections;
    CollectChildren(s_ConnectedGearsField, connections);
    for (const std::shared_ptr<CGearsLabyrinthGear2ConnectionData>& connection : connections)
    {
        if (const std::shared_ptr<CGearsLabyrinthGear2> gear = connection->GetConnectedGear())
            gear->EndRotation();
    }
    if (const std::shared_ptr<CGearsLabyrinthMinigame2> minigame = m_Minigame.lock())
        minigame->ResetSearch();
}

// Takes the progress along the activation segment, from 0 at the entry's start point to 1 at its
// end point, and turns the gear and its connections to match. An unchanged progress returns before
// the sound is requested, so a handle at rest makes no noise. Not a number is refused first, since
// clamping would let it through into the angle.
void CGearsLabyrinthGear2::SetRotationProgress(float progress, const SGLSegment2& segment)
{
    if (std::isnan(progress))
        return;
    const float t = std::clamp(progress, 0.0f, 1.0f);
    if (t == m_LastRotation)
        return;
    m_RotationSoundPending = true;
    float amount = 0.0f;
    std::vector<std::shared_ptr<CGearsLabyrinthGear2ActivationSegment>> children;
    CollectChildren(s_ActivationSegmentsField, children);
    for (const std::shared_ptr<CGearsLabyrinthGear2ActivationSegment>& child : children)
    {
        const std::shared_ptr<CGLPathpoint2> start = child->GetStartPathpoint();
        const std::shared_ptr<CGLPathpoint2> end = child->GetEndPathpoint();
        // Both ends must belong to the driven segment, in either order. The test that they differ
        // keeps an entry with one point used twice from fitting every segment at that point. When
        // no entry fits, the amount stays 0: the progress is still recorded and passed on, but
        // nothing turns.
        if (start && end && start != end && segment.HasEnd(start.get()) && segment.HasEnd(end.get()))
        {
            amount = Gear2FiniteOr(child->GetRotationAmount(), kDefaultRotationAmount);
            break;
        }
    }
    // Every progress step is a new walk through the connected gears, so the marks of the previous
    // one must go first; otherwise ApplyRotation would return at once.
    if (const std::shared_ptr<CGearsLabyrinthMinigame2> minigame = m_Minigame.lock())
        minigame->ClearGearMarks();
    ApplyRotation(amount, t);
}

// One step of a turn, for this gear and then for its connections. A gear that has not been started
// by StartRotation ignores it, and the mark makes each gear turn at most once per walk, even when
// several connections lead to it.
void CGearsLabyrinthGear2::ApplyRotation(float amount, float progress)
{
    if (m_PropagationMark || !m_DuringRotation)
        return;
    m_PropagationMark = true;
    // Multipliers along a chain of gears can take a finite amount past the float range: such a turn would
    // leave the gear at no angle at all, so it turns nothing.
    if (!std::isfinite(amount))
        amount = 0.0f;
    const float difference = progress - m_LastRotation;
    if (difference != 0.0f)
    {
        const bool forward = difference > 0.0f;
        if (forward != m_RotatingForward)
            FireActions("On Rotate Dir Changed");
        m_RotatingForward = forward;
    }
    // The share of the last progress is taken back before the new one is added. For an amount of
    // 1.5708 going from 0.25 to 0.75, that is -0.3927 and then +1.1781, a net turn of 0.7854. The
    // angle thus follows the progress, and a handle moving back turns the gear back, as long as
    // the amount stays the same between calls.
    Rotate(-amount * m_LastRotation);
    Rotate(amount * progress);
    m_LastRotation = progress;
    std::vector<std::shared_ptr<CGearsLabyrinthGear2ConnectionData>> connections;
    CollectChildren(s_ConnectedGearsField, connections);
    for (const std::shared_ptr<CGearsLabyrinthGear2ConnectionData>& connection : connections)
    {
        // The amount is multiplied along the chain: 1.5708 with a multiplier of -2 gives the next
        // gear -3.1416, the opposite way and twice as far. The progress itself is passed
        // unchanged, so all connected gears reach their ends together. A multiplier that is not
        // finite counts as 1.
        const float passed = Gear2FiniteOr(connection->GetRotationMultiplier(), 1.0f) * amount;
        if (const std::shared_ptr<CGearsLabyrinthGear2> gear = connection->GetConnectedGear())
            gear->ApplyRotation(passed, progress);
        if (const std::shared_ptr<CScenario> scenario = connection->GetScenario())
        {
            // A duration of 0 is recomputed before use, as every progress would otherwise map to
            // time 0. The scenario is then set to a position, not played: progress 0.5 of a
            // 4-second scenario shows second 2, and moving the handle back runs it backwards.
            if (scenario->GetDuration() == 0.0f)
                scenario->UpdateDuration();
            scenario->ApplyTimeToTracks(progress * scenario->GetDuration());
        }
    }
}

// The skip sets the angle outright and closes the turn without events, connections or new links.
// Gears that do not take part in the skip keep both their angle and their turning state.
void CGearsLabyrinthGear2::ApplySkipRotation()
{
    if (!m_RotateOnSkip)
        return;
    m_DuringRotation = false;
    SetRotation(Gear2FiniteOr(m_SkipRotation, 0.0f));
}

void CGearsLabyrinthGear2::SanitizeSettings()
{
    m_SoundLength = Gear2FiniteOr(m_SoundLength, kDefaultSoundLength);
    // The last progress must lie in 0 to 1, because the next ApplyRotation takes back its share of
    // the turn; a stray value would swing the gear by an amount it never turned.
    m_LastRotation = std::isfinite(m_LastRotation) ? std::clamp(m_LastRotation, 0.0f, 1.0f) : 0.0f;
}

void CGearsLabyrinthGear2::OnLoad()
{
    CPanel::OnLoad();
    SanitizeSettings();
}

void CGearsLabyrinthGear2::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    SanitizeSettings();
}

// SetRotationProgress only asks for the sound; here it is played at most once per sound length.
// With a length of 1, a gear turned without pause plays it again as soon as the timer has gone
// past 1, and the timer restarts from 0.
void CGearsLabyrinthGear2::Update(float frameTime)
{
    CPanel::Update(frameTime);
    // A frame time that is not finite is left out of the timer: once added, it would stay there,
    // and with a timer that is not a number the comparison below would fail for good.
    if (std::isfinite(frameTime))
        m_SoundTimer += frameTime;
    if (!m_RotationSoundPending || m_RotationSound.empty())
        return;
    // The request is dropped even when the sound is not yet due, so a gear that stopped turning
    // does not play it late.
    m_RotationSoundPending = false;
    if (m_SoundTimer > Gear2FiniteOr(m_SoundLength, kDefaultSoundLength))
    {
        m_SoundTimer = 0.0f;
        PlayGameSound(m_RotationSound);
    }
}

// Draws a helper overlay, and only in a data-only hierarchy: the circle in blue, the input paths
// in green and, in red beside each connected point, its angle in degrees.
void CGearsLabyrinthGear2::RefreshRenderState()
{
    CPanel::RefreshRenderState();
    if (!IsDataOnlyHierarchy())
        return;
    IGfxRenderer* renderer = SceneServices().m_Renderer.get();
    if (renderer == nullptr)
        return;
    const float radius = std::max(GetWidth() * 0.5f, 1.0f);
    if (!std::isfinite(radius))
        return;
    const auto at = [&](float angle) { return LocalToWorld(vec2{std::sin(angle) * radius, -std::cos(angle) * radius}, false); };
    const color blue{0.0f, 0.0f, 1.0f, 1.0f};
    const float chord = kOverlayChord / radius;
    // A radius of 50 gives 31 full chords of 0.2 radians each. The loop draws one more, 32 in all,
    // which reaches 6.4 radians and closes the circle. The cap bounds the loop and keeps the
    // conversion to an integer in range for a huge gear, while the least radius of 1 above
    // prevents a division by zero.
    const int chords = static_cast<int>(std::min(radius * kGear2TwoPi / kOverlayChord, 100000.0f));
    for (int i = 0; i <= chords; ++i)
        renderer->AddDebugLine(at(static_cast<float>(i) * chord), at(static_cast<float>(i + 1) * chord), blue);
    const color green{0.0f, 1.0f, 0.0f, 1.0f};
    const vec2 centre = LocalToWorld(vec2{}, false);
    for (float input : m_InputPathAngles)
        renderer->AddDebugLine(centre, at(input), green);
    const color red{1.0f, 0.0f, 0.0f, 1.0f};
    for (const reference_ptr<CGLPathpoint2>& entry : m_ConnectedPathpoints)
    {
        const std::shared_ptr<CGLPathpoint2> point = entry.lock();
        if (!point)
            continue;
        const vec2 position = point->GetPositionAbsolute();
        // The offset is taken in the gear's local coordinates, so the label is measured like the
        // input path angles, which are given for the unrotated gear.
        const vec2 offset = WorldToLocal(position, false);
        float angle = vec2::GetAngleTo(vec2{0.0f, -radius}, offset);
        if (angle < 0.0f)
            angle += kGear2TwoPi;
        renderer->DrawDebugText(position + vec2{10.0f, -10.0f}, std::to_string(SaturatedInt32(angle * kGear2RadiansToDegrees)),
                                red, 1.0f);
    }
}

// ---- Handle -----------------------------------------------------------------------------------------------

bool CGearsLabyrinthHandle2::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CGearsLabyrinthHandle2;
    type->AddField(CreateField("", "Start pathpoint", &C::m_StartPathpoint));
    type->AddField(CreateField("", "Skip pathpoint", &C::m_SkipPathpoint));
    type->AddField(SetFieldFlags(CreateField("", "Current pathpoint", &C::m_CurrentPathpoint), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Prev pathpoint", &C::m_PrevPathpoint), kFieldReadOnly));
    return true;
}

// Reaching the skip point is what triggers the check for the end; other points cost no check. The
// call can therefore finish the game before it returns, also when it comes from RemoveSegment.
void CGearsLabyrinthHandle2::SetCurrentPathpoint(const std::shared_ptr<CGLPathpoint2>& point)
{
    m_CurrentPathpoint = reference_ptr<CGLPathpoint2>(point);
    if (m_CurrentPathpoint == m_SkipPathpoint)
    {
        if (const std::shared_ptr<CGearsLabyrinthMinigame2> minigame = m_Minigame.lock())
            minigame->CheckSolution();
    }
}

void CGearsLabyrinthHandle2::MoveToSkipPathpoint()
{
    if (const std::shared_ptr<CGLPathpoint2> point = m_SkipPathpoint.lock())
        SetPositionAbsolute(point->GetPositionAbsolute());
}

// Without a drag the handle's own position stands in for the pointer, so a search made then looks
// for segments around the handle itself.
vec2 CGearsLabyrinthHandle2::GetDragPosition()
{
    return m_Dragging ? GetLastPointerPosition() : GetPositionAbsolute();
}

bool CGearsLabyrinthHandle2::IsHierarchyFastForwarding() const
{
    return IsLabyrinthFastForwarding(*this);
}

bool CGearsLabyrinthHandle2::IsNear(const std::shared_ptr<CGLPathpoint2>& point)
{
    return point && Gear2Length(point->GetPositionAbsolute() - GetPositionAbsolute()) <= kAtPointTolerance;
}

// Moves the handle to another segment, or to none, and tells the gears: the turn of the old
// segment's gear is closed before that of the new one opens. While the hierarchy fast-forwards the
// gears are left alone, but the passed event below still fires.
void CGearsLabyrinthHandle2::SetSegment(const std::shared_ptr<SGLSegment2>& segment)
{
    const std::shared_ptr<SGLSegment2> old = m_CurrentSegment.lock();
    // The event belongs to the point the two segments share, so it needs both of them: entering
    // the graph or being cut off from it passes no point. When both ends are shared, only the
    // first one fires.
    if (segment && old)
    {
        const std::shared_ptr<CGLPathpoint2> first = LockLive(segment->m_First);
        const std::shared_ptr<CGLPathpoint2> second = LockLive(segment->m_Second);
        if (first && old->HasEnd(first.get()))
            first->FireActions(GearsLabyrinthNames::kPathpointPassed);
        else if (second && old->HasEnd(second.get()))
            second->FireActions(GearsLabyrinthNames::kPathpointPassed);
    }
    if (!IsHierarchyFastForwarding())
    {
        const std::shared_ptr<CGearsLabyrinthMinigame2> minigame = m_Minigame.lock();
        if (old)
        {
            if (const std::shared_ptr<CGearsLabyrinthGear2> gear = LockLive(old->m_ActivatedGear))
            {
                if (minigame)
                    minigame->ClearGearMarks();
                gear->EndRotation();
            }
        }
        if (segment)
        {
            if (const std::shared_ptr<CGearsLabyrinthGear2> gear = LockLive(segment->m_ActivatedGear))
            {
                float t = minigame ? minigame->GetSegmentProgress(minigame->SceneToView(GetPositionAbsolute()), *segment)
                                   : 0.0f;
                // A gear counts progress from its activation entry's start point, the segment from
                // its first point. When the two run opposite ways the value is flipped, so 0.2
                // along the segment is 0.8 for the gear. DriveGear must do the same, or the turn
                // would open at one end and be driven from the other.
                if (segment->m_Reversed)
                    t = 1.0f - t;
                if (minigame)
                    minigame->ClearGearMarks();
                // A segment is entered at one of its ends, so the start is rounded to exactly 0 or
                // 1: 0.03 becomes 0 and 0.98 becomes 1. Small gaps between handle and point thus
                // do not shift the gear's angle at the start of the turn.
                gear->StartRotation(std::floor(t + 0.5f));
            }
        }
    }
    // The new segment is stored only after the gears were told. Starting a turn can remove
    // segments, and RemoveSegment then still compares against the segment the handle is leaving.
    m_CurrentSegment = segment;
}

// Turns the gear to fit where the handle is now. Update calls this without a drag as well, so the
// gear also follows a handle moved by something else, such as a flight. A position that gives the
// same progress as before costs nothing, as SetRotationProgress returns early.
void CGearsLabyrinthHandle2::DriveGear()
{
    const std::shared_ptr<SGLSegment2> segment = m_CurrentSegment.lock();
    const std::shared_ptr<CGearsLabyrinthMinigame2> minigame = m_Minigame.lock();
    if (!segment || !minigame || IsHierarchyFastForwarding())
        return;
    const std::shared_ptr<CGearsLabyrinthGear2> gear = LockLive(segment->m_ActivatedGear);
    if (!gear)
        return;
    float t = minigame->GetSegmentProgress(minigame->SceneToView(GetPositionAbsolute()), *segment);
    if (segment->m_Reversed)
        t = 1.0f - t;
    gear->SetRotationProgress(t, *segment);
}

// Moves a dragged handle by one step. While there is a route, the handle goes from point to point;
// once the route is used up, it slides on its segment towards the place nearest the pointer. A
// handle changes segment only near its current point, so when it stands elsewhere on the wrong
// segment it first goes back to that point.
void CGearsLabyrinthHandle2::Update(float frameTime)
{
    CMinigameObject::Update(frameTime);
    const std::shared_ptr<CGearsLabyrinthMinigame2> minigame = m_Minigame.lock();
    if (!minigame || !minigame->IsRunning() || minigame->IsFinished())
        return;
    const std::shared_ptr<CGLPathpoint2> current = GetCurrentPathpoint();
    std::shared_ptr<SGLSegment2> segment = GetSegment();
    if (m_Dragging)
    {
        std::shared_ptr<CGLPathpoint2> target = minigame->GetNextRouteTarget(*this);
        if (target && target != current)
        {
            if (IsNear(current))
            {
                SetSegment(minigame->FindSegment(target.get(), current.get()));
                segment = GetSegment();
            }
            // The handle may head for the next point only along the segment that joins it to the
            // current one. If it is still out on another segment, a straight step would leave the
            // paths, so it returns to the current point and switches there on a later update.
            if (segment != minigame->FindSegment(current.get(), target.get()))
                target = current;
        }
        if (!target)
        {
            std::shared_ptr<SGLSegment2> targetSegment = minigame->GetTargetSegment();
            if (!targetSegment)
            {
                minigame->UpdateRoute(*this);
                targetSegment = minigame->GetTargetSegment();
            }
            // No point is left on the route, but the segment nearest the pointer is a different
            // one. Away from the current point the handle goes back to it; at the point it moves
            // onto the target segment, provided that segment ends there.
            if (targetSegment != segment)
            {
                if (!IsNear(current))
                    target = current;
                else if (targetSegment && targetSegment->HasEnd(current.get()))
                {
                    SetSegment(targetSegment);
                    segment = targetSegment;
                }
            }
        }
        // A speed that is not a number or not positive was read as the default when it was set.
        const float reach = frameTime * minigame->GetVelocity();
        if (target)
        {
            const vec2 targetView = minigame->SceneToView(target->GetPositionAbsolute());
            const vec2 handleView = minigame->SceneToView(GetPositionAbsolute());
            const vec2 delta = targetView - handleView;
            const float distance = Gear2Length(delta);
            // The step is measured in view units: at velocity 400, a frame of 0.02 seconds reaches
            // 8. A target 20 away is approached by 8/20 of the way. One within reach is taken
            // exactly, so the handle neither overshoots nor stops just short, and the point
            // becomes the current one.
            if (distance <= reach)
            {
                SetPositionAbsolute(target->GetPositionAbsolute());
                if (target != current)
                    SetCurrentPathpoint(target);
            }
            else if (reach > 0.0f)
                SetPositionAbsolute(minigame->ViewToScene(handleView + delta * (reach / distance)));
        }
        else
        {
            // A handle cut off by a turning gear has no segment, so the first one at its current
            // point is taken. A point without segments leaves the handle where it is.
            if (!segment)
            {
                SetSegment(minigame->FindFirstSegmentAt(current.get()));
                segment = GetSegment();
                if (!segment)
                    return;
            }
            const std::shared_ptr<CGLPathpoint2> first = LockLive(segment->m_First);
            const std::shared_ptr<CGLPathpoint2> second = LockLive(segment->m_Second);
            if (first && second)
            {
                // The nearest place on the segment is found in scene coordinates, but the step
                // towards it is made in view coordinates, so that the velocity means the same on
                // screen whatever the scene's scale.
                const vec2 closest = ClosestPointOnSegment(GetDragPosition(), first->GetPositionAbsolute(),
                                                           second->GetPositionAbsolute());
                const vec2 pointView = minigame->SceneToView(closest);
                const vec2 handleView = minigame->SceneToView(GetPositionAbsolute());
                const vec2 delta = pointView - handleView;
                const float distance = Gear2Length(delta);
                if (distance > 0.0f && reach > 0.0f)
                {
                    const float step = std::min(distance, reach);
                    const vec2 next = handleView + delta * (step / distance);
                    const float t = minigame->GetSegmentProgress(next, *segment);
                    vec2 position = minigame->ViewToScene(next);
                    std::shared_ptr<CGLPathpoint2> reached;
                    // Progress is clamped, so these tests hit exactly at the ends. The position is
                    // then set to the point itself, not to the converted step, and the point
                    // becomes current; the next update finds the handle near it and may switch
                    // segment there.
                    if (t >= 1.0f)
                    {
                        position = second->GetPositionAbsolute();
                        reached = second;
                    }
                    else if (t <= 0.0f)
                    {
                        position = first->GetPositionAbsolute();
                        reached = first;
                    }
                    if (reached && reached != current)
                        SetCurrentPathpoint(reached);
                    SetPositionAbsolute(position);
                }
            }
        }
    }
    DriveGear();
}

// The search is reset because its results belong to another pointer position, or to another handle
// dragged before. DragUpdate resets it for the same reason each time the pointer moves.
void CGearsLabyrinthHandle2::DragStart(SDragGestureEventInfo& gesture)
{
    CMinigameObject::DragStart(gesture);
    StartHighlight(false);
    m_Dragging = true;
    if (const std::shared_ptr<CGearsLabyrinthMinigame2> minigame = m_Minigame.lock())
        minigame->ResetSearch();
}

void CGearsLabyrinthHandle2::DragUpdate(SDragGestureEventInfo& gesture)
{
    CMinigameObject::DragUpdate(gesture);
    if (const std::shared_ptr<CGearsLabyrinthMinigame2> minigame = m_Minigame.lock())
        minigame->ResetSearch();
}

void CGearsLabyrinthHandle2::DragEnd(SDragGestureEventInfo& gesture)
{
    CMinigameObject::DragEnd(gesture);
    EndHighlighter(false);
    m_Dragging = false;
}

void CGearsLabyrinthHandle2::DragCancel(SDragGestureEventInfo& gesture)
{
    CMinigameObject::DragCancel(gesture);
    m_Dragging = false;
}

// Moving with the drag is switched off here because Update places the handle; otherwise the
// pointer could pull it off its segment.
void CGearsLabyrinthHandle2::GetExpectedGestures(std::set<int32_t>& gestures)
{
    gestures.insert(GESTURE_DRAG);
    SetMoveWithDrag(false);
}

// ---- Minigame ---------------------------------------------------------------------------------------------

bool CGearsLabyrinthMinigame2::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CGearsLabyrinthMinigame2;
    type->AddField(CreateVectorField("", "Handles", &C::m_Handles));
    type->AddField(SetFieldFlags(CreateField("", "Is Initialized", &C::m_IsInitialized), kFieldReadOnly));
    type->AddField(CreateField("", "Velocity", &C::m_Velocity));
    type->AddField(CreateField("", "Search Path Distance", &C::m_SearchPathDistance)) |
        FieldDescription("If distance between handle and pathpoint is smaller than this value then this pathpoint "
                         "will be included in search path algorithm for automatic move");
    type->AddField(CreateField("", "Require manual finish", &C::m_RequireManualFinish)) |
        FieldDescription("If set to true minigame will not be finished automatically when handles reach skip "
                         "positions. Finish Minigame action will have to be used");
    return true;
}

void CGearsLabyrinthMinigame2::SanitizeSettings()
{
    // A velocity of zero or less would give a step that never moves the handle, so it reads as the
    // default, just like one that is not finite.
    if (!std::isfinite(m_Velocity) || m_Velocity <= 0.0f)
        m_Velocity = kDefaultHandleVelocity;
    m_SearchPathDistance = Gear2FiniteOr(m_SearchPathDistance, kDefaultSearchPathDistance);
}

void CGearsLabyrinthMinigame2::OnLoad()
{
    CBaseMinigame::OnLoad();
    SanitizeSettings();
}

void CGearsLabyrinthMinigame2::OnPropertyChange(const CClassField* field)
{
    CBaseMinigame::OnPropertyChange(field);
    SanitizeSettings();
}

void CGearsLabyrinthMinigame2::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
}

// Needs the gears to be collected already, since their centres are made here and join the graph as
// points. All points must be in place before they are numbered: the segment lists and the search
// arrays are sized and indexed by these numbers.
void CGearsLabyrinthMinigame2::CollectPathpoints()
{
    CollectLabyrinth2Objects(*this, m_Pathpoints);
    for (const std::weak_ptr<CGearsLabyrinthGear2>& entry : m_Gears)
    {
        const std::shared_ptr<CGearsLabyrinthGear2> gear = LockLive(entry);
        const std::shared_ptr<CGLPathpoint2> center = gear ? gear->GetCenterPathpoint() : nullptr;
        // A centre saved with the game lies below its gear and was collected with the others.
        if (center && std::none_of(m_Pathpoints.begin(), m_Pathpoints.end(),
                                   [&](const std::weak_ptr<CGLPathpoint2>& p) { return p.lock() == center; }))
            m_Pathpoints.push_back(center);
    }
    // The number stored in a point and this table of addresses check each other in GraphIndex. A
    // dead point keeps its slot with a null address, so the numbers still match the positions in
    // the list.
    m_PathpointPointers.assign(m_Pathpoints.size(), nullptr);
    for (size_t i = 0; i < m_Pathpoints.size(); ++i)
    {
        if (const std::shared_ptr<CGLPathpoint2> point = m_Pathpoints[i].lock())
        {
            point->SetGraphIndex(static_cast<int32_t>(i));
            m_PathpointPointers[i] = point.get();
        }
    }
}

// Builds one segment per pair of linked points. When A and B list each other, the visit to A
// creates the segment and indexes it at once, so the visit to B finds it and adds no second one.
// This runs before the gears connect their paths, so paths that are linked later enter through
// AddSegment.
void CGearsLabyrinthMinigame2::GenerateSegments()
{
    m_Segments.clear();
    m_SegmentsAt.assign(m_Pathpoints.size(), {});
    for (const std::weak_ptr<CGLPathpoint2>& entry : m_Pathpoints)
    {
        const std::shared_ptr<CGLPathpoint2> point = LockLive(entry);
        if (!point)
            continue;
        for (size_t i = 0; i < point->GetNeighbourCount(); ++i)
        {
            const std::shared_ptr<CGLPathpoint2> next = point->GetNextPathpoint(i);
            // A point linked to itself is no way anywhere.
            if (!next || next == point || FindSegment(point.get(), next.get()))
                continue;
            auto segment = std::make_shared<SGLSegment2>();
            segment->SetEnds(point, next);
            IndexSegment(segment);
            m_Segments.push_back(std::move(segment));
        }
    }
    // Ties each gear to the segments that turn it. A segment holds one gear, so the last one to
    // claim it wins and the log says so. The segments must exist by now: those added later through
    // AddSegment get no gear.
    for (const std::weak_ptr<CGearsLabyrinthGear2>& entry : m_Gears)
    {
        const std::shared_ptr<CGearsLabyrinthGear2> gear = LockLive(entry);
        if (!gear)
            continue;
        for (const CGearsLabyrinthGear2::SActivation& record : gear->GetActivationSegments())
        {
            const std::shared_ptr<SGLSegment2> segment = FindSegment(record.m_Start.get(), record.m_End.get());
            if (!segment)
            {
                TV_LOG_WARNING(1, "Can not find activation segment for gear %s", gear->GetName().c_str());
                continue;
            }
            // The segment may have been made from the other end. With an entry from A to B and a
            // segment whose first point is B, progress has to be flipped for the gear.
            if (LockLive(segment->m_First) != record.m_Start)
                segment->m_Reversed = true;
            if (LockLive(segment->m_ActivatedGear))
                TV_LOG_WARNING(1, "Overriding activated gear for segment %s, %s", Gear2PointName(segment->m_First),
                               Gear2PointName(segment->m_Second));
            segment->m_ActivatedGear = gear;
        }
    }
}

// The order is a chain of needs: centres need the gears, segments need the numbered points, and
// ConnectPaths needs the minigame set on the gear, or it would link points without adding
// segments. Handles come last, because they pick a segment from the finished graph.
void CGearsLabyrinthMinigame2::InitializeGame()
{
    CollectLabyrinth2Objects(*this, m_Gears);
    CollectPathpoints();
    GenerateSegments();
    const std::shared_ptr<CGearsLabyrinthMinigame2> self = GetSelfAs<CGearsLabyrinthMinigame2>();
    for (const std::weak_ptr<CGearsLabyrinthGear2>& entry : m_Gears)
    {
        if (const std::shared_ptr<CGearsLabyrinthGear2> gear = LockLive(entry))
        {
            gear->SetMinigame(self);
            gear->ConnectPaths();
        }
    }
    ResetSearch();
    // On a board already initialized the handles keep their current points and are not sent back
    // to the start.
    if (m_IsInitialized)
    {
        for (const reference_ptr<CGearsLabyrinthHandle2>& entry : m_Handles)
        {
            const std::shared_ptr<CGearsLabyrinthHandle2> handle = entry.lock();
            if (!handle)
                continue;
            handle->SetMinigame(self);
            handle->SetSegment(FindFirstSegmentAt(handle->GetCurrentPathpoint().get()));
            const std::shared_ptr<SGLSegment2> segment = handle->GetSegment();
            const std::shared_ptr<CGearsLabyrinthGear2> gear = segment ? LockLive(segment->m_ActivatedGear) : nullptr;
            if (gear)
            {
                ClearGearMarks();
                // The exact place on an activation segment is not restored. The gear is set to
                // half of its turn and the handle to the middle of the segment, so the two agree
                // and the next drag goes on without a jump.
                gear->SetRotationProgress(0.5f, *segment);
                const std::shared_ptr<CGLPathpoint2> first = LockLive(segment->m_First);
                const std::shared_ptr<CGLPathpoint2> second = LockLive(segment->m_Second);
                if (first && second)
                    handle->SetPositionAbsolute((first->GetPositionAbsolute() + second->GetPositionAbsolute()) * 0.5f);
            }
        }
        return;
    }
    for (const reference_ptr<CGearsLabyrinthHandle2>& entry : m_Handles)
    {
        const std::shared_ptr<CGearsLabyrinthHandle2> handle = entry.lock();
        if (!handle)
            continue;
        handle->SetMinigame(self);
        const std::shared_ptr<CGLPathpoint2> start = handle->GetStartPathpoint();
        handle->SetSegment(FindFirstSegmentAt(start.get()));
        if (start)
            handle->SetPositionAbsolute(start->GetPositionAbsolute());
        handle->SetCurrentPathpoint(start);
        handle->SetPrevPathpoint(start);
    }
    m_IsInitialized = true;
}

// Files the segment under both ends, which lets FindSegment trust the list of either one. An end
// without a number is skipped here; lookups from it go through the full list instead.
void CGearsLabyrinthMinigame2::IndexSegment(const std::shared_ptr<SGLSegment2>& segment)
{
    for (const CGLPathpoint2* end : {segment->First(), segment->Second()})
    {
        const int32_t index = GraphIndex(end);
        if (index >= 0 && static_cast<size_t>(index) < m_SegmentsAt.size())
            m_SegmentsAt[index].push_back(segment);
    }
}

// Searches every list by address instead of asking the ends for their numbers, so the entry is
// removed even when an end can no longer give one.
void CGearsLabyrinthMinigame2::UnindexSegment(const SGLSegment2* segment)
{
    for (std::vector<std::shared_ptr<SGLSegment2>>& at : m_SegmentsAt)
        std::erase_if(at, [&](const std::shared_ptr<SGLSegment2>& entry) { return entry.get() == segment; });
}

std::shared_ptr<SGLSegment2> CGearsLabyrinthMinigame2::FindSegment(const CGLPathpoint2* a, const CGLPathpoint2* b) const
{
    // A point that has gone matches nothing, not even a segment that lost an end.
    if (a == nullptr || b == nullptr)
        return nullptr;
    const auto joins = [&](const SGLSegment2& segment)
    {
        const CGLPathpoint2* first = segment.First();
        const CGLPathpoint2* second = segment.Second();
        return (first == a && second == b) || (first == b && second == a);
    };
    const int32_t index = GraphIndex(a);
    // The list at a numbered point holds every segment that ends there, so a miss here is final
    // and the full list need not be searched. That holds only while each change to the segments
    // also updates the index.
    if (index >= 0 && static_cast<size_t>(index) < m_SegmentsAt.size())
    {
        for (const std::shared_ptr<SGLSegment2>& segment : m_SegmentsAt[index])
        {
            if (joins(*segment))
                return segment;
        }
        return nullptr;
    }
    for (const std::shared_ptr<SGLSegment2>& segment : m_Segments)
    {
        if (joins(*segment))
            return segment;
    }
    return nullptr;
}

// With several segments at the point, the one added first is taken. A null point gives no segment,
// which SetSegment accepts.
std::shared_ptr<SGLSegment2> CGearsLabyrinthMinigame2::FindFirstSegmentAt(const CGLPathpoint2* p) const
{
    if (p == nullptr)
        return nullptr;
    const int32_t index = GraphIndex(p);
    const std::vector<std::shared_ptr<SGLSegment2>>& candidates =
        index >= 0 && static_cast<size_t>(index) < m_SegmentsAt.size() ? m_SegmentsAt[index] : m_Segments;
    for (const std::shared_ptr<SGLSegment2>& segment : candidates)
    {
        if (segment->HasEnd(p))
            return segment;
    }
    return nullptr;
}

void CGearsLabyrinthMinigame2::AddSegment(const std::shared_ptr<CGLPathpoint2>& a,
                                          const std::shared_ptr<CGLPathpoint2>& b)
{
    if (!a || !b || a == b)
        return;
    if (FindSegment(a.get(), b.get()))
    {
        TV_LOG_WARNING(1, "Segment already exists, skipping add");
        return;
    }
    auto segment = std::make_shared<SGLSegment2>();
    segment->SetEnds(a, b);
    IndexSegment(segment);
    m_Segments.push_back(std::move(segment));
}

// Removes the segment between two points and first moves away any handle standing on it: the
// handle flies to b, gets b as its current point and is left without a segment. Callers choose the
// landing point by the order of the arguments.
void CGearsLabyrinthMinigame2::RemoveSegment(const std::shared_ptr<CGLPathpoint2>& a,
                                             const std::shared_ptr<CGLPathpoint2>& b)
{
    const std::shared_ptr<SGLSegment2> segment = FindSegment(a.get(), b.get());
    if (!segment)
        return;
    for (const reference_ptr<CGearsLabyrinthHandle2>& entry : m_Handles)
    {
        const std::shared_ptr<CGearsLabyrinthHandle2> handle = entry.lock();
        if (!handle || handle->GetSegment() != segment)
            continue;
        handle->StartFlight(handle->GetPositionAbsolute(), b->GetPositionAbsolute(), kCutOffFlightTime, true, 0);
        handle->SetCurrentPathpoint(b);
        handle->SetSegment(nullptr);
    }
    // The segment has to leave both the index and the list. These hold it alive while handles and
    // search candidates refer to it weakly, so after the removal those references simply come up
    // empty.
    UnindexSegment(segment.get());
    const auto it = std::find(m_Segments.begin(), m_Segments.end(), segment);
    if (it != m_Segments.end())
        m_Segments.erase(it);
}

// The game is solved when every live handle has its skip point as current point; entries whose
// handle has gone do not hold it back. What counts is the current point and not the exact
// position, so a handle may still be some way from it when another one arrives.
void CGearsLabyrinthMinigame2::CheckSolution()
{
    if (m_RequireManualFinish)
        return;
    for (const reference_ptr<CGearsLabyrinthHandle2>& entry : m_Handles)
    {
        const std::shared_ptr<CGearsLabyrinthHandle2> handle = entry.lock();
        if (handle && handle->GetSkipPathpoint() != handle->GetCurrentPathpoint())
            return;
    }
    FinishGame();
}

void CGearsLabyrinthMinigame2::FinishGame()
{
    // Only a run that can end lets go of the handles: a goal reached while the board is being built must not
    // leave a game that has yet to start without input.
    if (!IsRunning() || IsFinished())
        return;
    if (const std::shared_ptr<IHierarchyInput> input = GetHierarchyInput())
    {
        if (const std::shared_ptr<IWidgetsInputManager> manager = input->GetWidgetsInputManager())
            manager->CancelGestures();
    }
    for (const reference_ptr<CGearsLabyrinthHandle2>& entry : m_Handles)
    {
        if (const std::shared_ptr<CGearsLabyrinthHandle2> handle = entry.lock())
            handle->SetNoInput(true);
    }
    CBaseMinigame::FinishGame();
}

void CGearsLabyrinthMinigame2::SkipGame()
{
    // FinishGame returns early when the game is not running or has already finished, so the
    // handles are closed to input again below. The handles then jump to their skip points and the
    // gears to their skip angles in any case.
    FinishGame();
    for (const reference_ptr<CGearsLabyrinthHandle2>& entry : m_Handles)
    {
        if (const std::shared_ptr<CGearsLabyrinthHandle2> handle = entry.lock())
        {
            handle->SetNoInput(true);
            handle->MoveToSkipPathpoint();
        }
    }
    for (const std::weak_ptr<CGearsLabyrinthGear2>& entry : m_Gears)
    {
        if (const std::shared_ptr<CGearsLabyrinthGear2> gear = LockLive(entry))
            gear->ApplySkipRotation();
    }
}

// Raising the stamp withdraws the candidate mark from all segments at once, without visiting them.
// The emptied list makes the next UpdateRoute collect candidates afresh, and the emptied route
// makes it search again.
void CGearsLabyrinthMinigame2::ResetSearch()
{
    m_CandidateSegments.clear();
    ++m_CandidateStamp;
    m_Route.clear();
}

// Must run before each walk through connected gears. StartRotation, EndRotation and ApplyRotation
// all leave their marks set, and a marked gear ignores the next call.
void CGearsLabyrinthMinigame2::ClearGearMarks()
{
    for (const std::weak_ptr<CGearsLabyrinthGear2>& entry : m_Gears)
    {
        if (const std::shared_ptr<CGearsLabyrinthGear2> gear = entry.lock())
            gear->ClearPropagationMark();
    }
}

// Measured between the ends as seen in the view, clamped to 0 to 1, so a place beyond an end
// counts as that end. A segment that lost a point gives 0.
float CGearsLabyrinthMinigame2::GetSegmentProgress(const vec2& viewPoint, const SGLSegment2& segment)
{
    CGLPathpoint2* first = segment.First();
    CGLPathpoint2* second = segment.Second();
    if (first == nullptr || second == nullptr)
        return 0.0f;
    const float t = SegmentParameter(viewPoint, SceneToView(first->GetPositionAbsolute()),
                                     SceneToView(second->GetPositionAbsolute()));
    return std::clamp(t, 0.0f, 1.0f);
}

// ---- Route search -----------------------------------------------------------------------------------------

bool CGearsLabyrinthMinigame2::IsCandidate(const SGLSegment2* segment) const
{
    return segment != nullptr && segment->m_CandidateStamp == m_CandidateStamp;
}

// Walks outward from a point and gathers segments until the way gets too long. With a limit of
// 150, a pointer 40 from the point and a segment of 60, the sum is 100 and the walk goes on; a
// following segment of 70 makes 170, so it is still a candidate itself, but nothing behind it is
// looked at.
void CGearsLabyrinthMinigame2::CollectNearbySegments(CGLPathpoint2* point, const SGLSegment2* fromSegment,
                                                     float distance, float limit)
{
    if (point == nullptr)
        return;
    for (size_t i = 0; i < point->GetNeighbourCount(); ++i)
    {
        CGLPathpoint2* next = point->PeekNextPathpoint(i);
        const std::shared_ptr<SGLSegment2> segment = FindSegment(point, next);
        if (!segment || segment.get() == fromSegment || IsCandidate(segment.get()))
            continue;
        // The mark is set before going deeper, so loops in the graph end and no segment is listed
        // twice.
        segment->m_CandidateStamp = m_CandidateStamp;
        m_CandidateSegments.push_back(segment);
        const float reach = distance + SceneLengthToView(segment->GetLength());
        // A segment too short to change the sum stops the walk, and so does a length that is not a
        // number, because the second comparison then fails.
        if (reach != distance && reach < limit)
            CollectNearbySegments(next, segment.get(), reach, limit);
    }
}

// Chooses the segment the handle should go to and the points on the way. Candidates are collected
// once after each reset and reused while the pointer rests, but the nearest one is chosen again on
// every call.
void CGearsLabyrinthMinigame2::UpdateRoute(CGearsLabyrinthHandle2& handle)
{
    const float limit = m_SearchPathDistance;
    const vec2 pointer = SceneToView(handle.GetDragPosition());
    if (m_CandidateSegments.empty())
    {
        std::shared_ptr<SGLSegment2> segment = handle.GetSegment();
        if (!segment)
        {
            handle.SetSegment(FindFirstSegmentAt(handle.GetCurrentPathpoint().get()));
            segment = handle.GetSegment();
        }
        if (segment)
        {
            segment->m_CandidateStamp = m_CandidateStamp;
            // The handle's own segment goes in first. The comparison below is strict, so at equal
            // distance it wins and the handle does not leave its segment without need.
            m_CandidateSegments.push_back(segment);
            CGLPathpoint2* first = segment->First();
            CGLPathpoint2* second = segment->Second();
            if (first != nullptr)
                CollectNearbySegments(first, segment.get(),
                                      Gear2Length(pointer - SceneToView(first->GetPositionAbsolute())), limit);
            if (second != nullptr)
                CollectNearbySegments(second, segment.get(),
                                      Gear2Length(pointer - SceneToView(second->GetPositionAbsolute())), limit);
        }
    }

    std::shared_ptr<SGLSegment2> best;
    float bestDistance = 0.0f;
    for (const std::weak_ptr<SGLSegment2>& entry : m_CandidateSegments)
    {
        std::shared_ptr<SGLSegment2> candidate = entry.lock();
        CGLPathpoint2* first = candidate ? candidate->First() : nullptr;
        CGLPathpoint2* second = candidate ? candidate->Second() : nullptr;
        if (first == nullptr || second == nullptr)
            continue;
        const float distance =
            Gear2Length(pointer - ClosestPointOnSegment(pointer, SceneToView(first->GetPositionAbsolute()),
                                                        SceneToView(second->GetPositionAbsolute())));
        if (!best || distance < bestDistance)
        {
            best = std::move(candidate);
            bestDistance = distance;
        }
    }
    m_TargetSegment = best;
    if (best == handle.GetSegment())
        return;
    // A route that already ends at the chosen segment is kept. Searching again each frame would
    // start from the current point and gain nothing while the handle is on its way.
    if (!m_Route.empty() && best && best->HasEnd(m_Route.back().get()))
        return;
    m_Route.clear();
    if (best)
        FindRoute(handle.GetCurrentPathpoint(), LockLive(best->m_First), best.get());
}

// A point's number is believed only if the table holds that very address in its slot. A point made
// after the numbering, or numbered for another table, thus reads as unknown instead of standing
// for a different point.
int32_t CGearsLabyrinthMinigame2::GraphIndex(const CGLPathpoint2* point) const
{
    if (point == nullptr)
        return -1;
    const int32_t index = point->GetGraphIndex();
    if (index < 0 || static_cast<size_t>(index) >= m_PathpointPointers.size() || m_PathpointPointers[index] != point)
        return -1;
    return index;
}

void CGearsLabyrinthMinigame2::Enqueue(int32_t node, int32_t distance)
{
    // The queue runs from the largest key down; equal distances take the next free key above, so the one
    // queued first leaves first.
    int64_t key = distance;
    // With the keys 30, 20, 10 in the queue, a new distance of 20 passes 10, meets 20 and becomes
    // 21, then stops below 30: the result is 30, 21, 20, 10. The back leaves first, so the older
    // 20 goes before the new one. Keys are 64-bit because distances reach the top of the 32-bit
    // range and may still be raised.
    auto it = m_SearchQueue.end();
    while (it != m_SearchQueue.begin() && (it - 1)->m_Key <= key)
    {
        if ((it - 1)->m_Key == key)
            ++key;
        --it;
    }
    m_SearchQueue.insert(it, SQueued{key, node});
}

// Finds the shortest way by Dijkstra's algorithm, with whole view units as costs, and leaves in
// the route the points to visit, without the starting one. It appends to the route, so the caller
// clears it first. No way, or an end missing from the graph, leaves it empty.
void CGearsLabyrinthMinigame2::FindRoute(const std::shared_ptr<CGLPathpoint2>& from,
                                         const std::shared_ptr<CGLPathpoint2>& to, const SGLSegment2* targetSegment)
{
    if (!from || !to || to == from)
        return;
    if (const std::shared_ptr<SGLSegment2> direct = FindSegment(from.get(), to.get()))
    {
        // The goal is one link away. If that link is the target segment itself, the handle is
        // already at its end and needs no point in between.
        if (direct.get() != targetSegment)
            m_Route.push_back(to);
        return;
    }
    const int32_t start = GraphIndex(from.get());
    const int32_t goal = GraphIndex(to.get());
    if (start < 0 || goal < 0)
        return;
    // A distance of -1 stands for a point not reached yet, which is why later tests ask for less
    // than 0.
    m_SearchDistances.assign(m_Pathpoints.size(), -1);
    m_SearchPredecessors.assign(m_Pathpoints.size(), -1);
    m_SearchQueue.clear();
    m_SearchDistances[start] = 0;
    Enqueue(start, 0);
    while (!m_SearchQueue.empty())
    {
        const int32_t node = m_SearchQueue.back().m_Node;
        m_SearchQueue.pop_back();
        // The goal leaves the queue with its smallest distance, so the search can stop here,
        // before it has seen the rest of the graph.
        if (node == goal)
        {
            m_SearchQueue.clear();
            break;
        }
        const std::shared_ptr<CGLPathpoint2> point = LockLive(m_Pathpoints[node]);
        if (!point)
            continue;
        if (m_SearchDistances[node] < 0)
            m_SearchDistances[node] = 0;
        const vec2 pointView = SceneToView(point->GetPositionAbsolute());
        for (size_t i = 0; i < point->GetNeighbourCount(); ++i)
        {
            CGLPathpoint2* next = point->PeekNextPathpoint(i);
            const int32_t neighbour = GraphIndex(next);
            if (neighbour < 0)
                continue;
            // Costs saturate: a distance past the range, or not a number, must not wrap into a short cut.
            const int32_t cost =
                SaturatedInt32(std::floor(Gear2Length(SceneToView(next->GetPositionAbsolute()) - pointView)));
            const int32_t candidate = ClampToInt32(static_cast<int64_t>(m_SearchDistances[node]) + cost);
            int32_t& known = m_SearchDistances[neighbour];
            if (known < 0)
            {
                known = candidate;
                Enqueue(neighbour, candidate);
                m_SearchPredecessors[neighbour] = node;
                continue;
            }
            if (candidate >= known)
                continue;
            known = candidate;
            auto queued = m_SearchQueue.end();
            for (auto it = m_SearchQueue.rbegin(); it != m_SearchQueue.rend(); ++it)
            {
                if (it->m_Node == neighbour)
                {
                    // A reverse iterator's base lies one element behind the one it refers to, so
                    // the step forward comes first and the erase below hits the entry that was
                    // found.
                    queued = std::next(it).base();
                    break;
                }
            }
            if (queued == m_SearchQueue.end())
            {
                TV_LOG_ERROR(1, "Gears labyrinth: trying to change distance for already explored node");
                continue;
            }
            // The queue is sorted by key, so a shorter distance means taking the entry out and
            // inserting it anew; changing the key in place would break the order that Enqueue
            // relies on.
            m_SearchQueue.erase(queued);
            Enqueue(neighbour, candidate);
            m_SearchPredecessors[neighbour] = node;
        }
    }
    if (m_SearchDistances[goal] < 0)
        return;
    // A predecessor chain is at most as long as the graph; the bound keeps a damaged one from looping.
    for (int32_t node = goal, steps = 0; node != start && steps <= static_cast<int32_t>(m_Pathpoints.size()); ++steps)
    {
        const std::shared_ptr<CGLPathpoint2> point = LockLive(m_Pathpoints[node]);
        if (point)
            m_Route.push_back(point);
        node = m_SearchPredecessors[node];
        if (node < 0)
            break;
    }
    // The list still runs from the goal backwards, so its first two points are the last ones of
    // the way. If they bound the target segment, the goal is dropped: for A, B, C, D with the
    // target between C and D, the list D, C, B becomes C, B and, once reversed, B, C. The handle
    // stops at C and slides on from there by the pointer.
    if (m_Route.size() >= 2)
    {
        if (FindSegment(m_Route[0].get(), m_Route[1].get()).get() == targetSegment)
            m_Route.erase(m_Route.begin());
    }
    else if (m_Route.size() == 1)
    {
        if (FindSegment(m_Route[0].get(), from.get()).get() == targetSegment)
            m_Route.clear();
    }
    std::reverse(m_Route.begin(), m_Route.end());
}

// Gives the next point to head for, or null when the handle should move on its own segment or
// towards the target segment. A point the handle has reached is taken off the front first, which
// is how the route advances.
std::shared_ptr<CGLPathpoint2> CGearsLabyrinthMinigame2::GetNextRouteTarget(CGearsLabyrinthHandle2& handle)
{
    UpdateRoute(handle);
    const std::shared_ptr<CGLPathpoint2> current = handle.GetCurrentPathpoint();
    if (!m_Route.empty() && current && m_Route.front() == current)
        m_Route.erase(m_Route.begin());
    if (m_Route.empty())
        return nullptr;
    const std::shared_ptr<CGLPathpoint2>& next = m_Route.front();
    // A gear may have cut the link since the route was found. The next point is returned only if
    // it is still in the hierarchy and still lists the current point as a neighbour.
    if (next->GetHierarchyPtr() == nullptr || !current || !next->HasNeighbour(current.get()))
        return nullptr;
    return next;
}
} // namespace Tovra
