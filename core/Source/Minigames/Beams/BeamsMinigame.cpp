/*
 * Traces light from sources through a box of pieces, reflects it off mirrors and judges whether
 * the targets are lit as required. A source takes a beam from the box, stretches it to the box's
 * edge, cuts it at the nearest piece and hands it to that piece; a mirror answers by making the
 * next beam the same way, so a chain builds itself by recursion and is taken down by the matching
 * end calls. The box keeps beams in an active and a free list for reuse. Pieces must be collected
 * before tracing starts, and targets are judged only after tracing settles.
 */
#include "core/Source/Minigames/Beams/BeamsMinigame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/RTTI/CClassField.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CBeamsMGBeam, 0)
TV_RTTI_IMPLEMENT(CBeamsMGElement, 0)
TV_RTTI_IMPLEMENT(CBeamsMGBoundingBox, 0)
TV_RTTI_IMPLEMENT(CBeamsMGSource, 0)
TV_RTTI_IMPLEMENT(CBeamsMGTarget, 0)
TV_RTTI_IMPLEMENT(CBeamsMGMirror, 0)
TV_RTTI_IMPLEMENT(CBeamsMinigame, 0)
TV_RTTI_IMPLEMENT(CBeamsMGColor, 0)

std::weak_ptr<CTriggerDef> CBeamsMGElement::s_StartHitTrigger;
// Both definitions are set by RegisterMembers() and held weakly; FireHitEvents() skips a trigger
// that no longer exists.
std::weak_ptr<CTriggerDef> CBeamsMGElement::s_EndHitTrigger;

namespace
{
const char* const kBeamRootName = "Beam Root";
const char* const kPlainBeamTexture = "_whiteTex.png";
constexpr float kPlainBeamHeight = 5.0f;
const color kPlainBeamColor{0.0f, 1.0f, 0.0f, 1.0f};
// IsPointOnSegment() uses this both as a distance and as a difference between shares of the edge.
// On an edge spanning 200 in x, a share of 0.001 is 0.2 units.
constexpr float kOnSegmentTolerance = 0.001f;
constexpr float kTwoPi = 6.2831855f;
// A colour rule matches while every one of red, green and blue differs by less than this.
constexpr float kColorRuleTolerance = 0.1f;
// A highlight time that is no positive number ends the highlight at the next frame; a huge one is kept to an
// hour, so that a piece never glows for ever.
constexpr float kShortestHighlight = 1e-6f;
constexpr float kLongestHighlight = 3600.0f;

// The events' names as the firing path takes them: built once, not at each beam.
const std::string& StartHitEvent()
{
    static const std::string name = "OnStartHit";
    return name;
}
const std::string& EndHitEvent()
{
    static const std::string name = "OnEndHit";
    return name;
}
const std::string& CorrectHitStartEvent()
{
    static const std::string name = "OnCorrectHitStart";
    return name;
}
const std::string& CorrectHitEndEvent()
{
    static const std::string name = "OnCorrectHitEnd";
    return name;
}
const std::string& IncorrectHitStartEvent()
{
    static const std::string name = "OnIncorrectHitStart";
    return name;
}
const std::string& IncorrectHitEndEvent()
{
    static const std::string name = "OnIncorrectHitEnd";
    return name;
}

// Filled when the bounding box registers its members; GetTargetColors() uses it to find the rules
// listed under that field.
SFieldHandle s_TargetColorsField;

bool IsFinite(const vec2& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

float SquaredDistance(const vec2& a, const vec2& b)
{
    // Left squared because callers mostly compare distances, and the order is the same without the
    // root.
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return dx * dx + dy * dy;
}

bool SameColor(const color& a, const color& b)
{
    // Exact, alpha included, unlike the tolerant match of colour rules. A source's colour is
    // handed on to its reflections without arithmetic, so equal settings stay equal along a chain.
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

void AddEventList(const std::shared_ptr<CClassTypeInfo>& type, const char* name, const char* description)
{
    std::shared_ptr<CClassField> field = type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
                                         FieldDropDownFactory(&ActionClassDropDown);
    if (description != nullptr)
        SetFieldDescription(field, description);
}

// The first entry holding the beam taken out; false when there is none.
bool EraseFirst(std::vector<std::shared_ptr<CBeamsMGBeam>>& beams, const CBeamsMGBeam* beam)
{
    const auto found = std::find_if(beams.begin(), beams.end(),
                                    [beam](const std::shared_ptr<CBeamsMGBeam>& entry) { return entry.get() == beam; });
    if (found == beams.end())
        return false;
    beams.erase(found);
    return true;
}
} // namespace

// ---- Geometry --------------------------------------------------------------------------------------------

namespace Beams
{
bool SegmentsIntersect(const vec2& p1, const vec2& p2, const vec2& p3, const vec2& p4, vec2& point)
{
    // The cross product of the two directions: 0 when they are parallel or when a segment has no
    // length.
    const float r = (p2.x - p1.x) * (p4.y - p3.y) - (p2.y - p1.y) * (p4.x - p3.x);
    if (r == 0.0f)
        return false;
    // ua and ub are the shares of the way along the first and second segment. For (0,0)-(10,0) and
    // (4,-2)-(4,6), r is 80, ua is 32/80 = 0.4 and ub is 20/80 = 0.25, which gives the crossing
    // (4,0). Ends count as crossed, because 0 and 1 are allowed.
    const float ua = ((p4.x - p3.x) * (p1.y - p3.y) - (p4.y - p3.y) * (p1.x - p3.x)) / r;
    const float ub = ((p2.x - p1.x) * (p1.y - p3.y) - (p2.y - p1.y) * (p1.x - p3.x)) / r;
    // NaN fails both tests: a piece of no finite size is crossed nowhere.
    if (!(ua >= 0.0f && ua <= 1.0f && ub >= 0.0f && ub <= 1.0f))
        return false;
    const vec2 crossing{p1.x + ua * (p2.x - p1.x), p1.y + ua * (p2.y - p1.y)};
    if (!IsFinite(crossing))
        return false;
    // Written only on success; on false the caller's point keeps its value.
    point = crossing;
    return true;
}

bool IntersectSegmentWithQuad(const vec2& start, const vec2& end, const std::array<vec2, 4>& quad, vec2& point)
{
    // Expects the corners in perimeter order, since each edge joins a corner to the next and the
    // last to the first. Only edges are tested: a segment wholly inside the quad crosses nothing,
    // and one that starts inside finds the edge it leaves by.
    bool found = false;
    float best = 0.0f;
    for (size_t i = 0; i < 4; ++i)
    {
        vec2 crossing;
        if (!SegmentsIntersect(start, end, quad[i], quad[(i + 1) % 4], crossing))
            continue;
        const float distance = SquaredDistance(start, crossing);
        if (!found || distance < best)
        {
            found = true;
            best = distance;
            point = crossing;
        }
    }
    return found;
}

bool IsPointOnSegment(const vec2& a, const vec2& b, const vec2& point)
{
    float dx = b.x - a.x;
    float dy = b.y - a.y;
    // -1 lies outside 0 to 1, so a direction in which the edge has almost no extent can't pass the
    // range tests below. An edge with no extent in either direction therefore holds no point.
    float tx = -1.0f;
    float ty = -1.0f;
    if (std::fabs(dx) <= kOnSegmentTolerance)
        dx = 0.0f;
    else
        tx = (point.x - a.x) / dx;
    if (std::fabs(dy) <= kOnSegmentTolerance)
        dy = 0.0f;
    else
        ty = (point.y - a.y) / dy;
    // On a slanted edge both shares must agree. From (0,0) to (10,20), the point (5,10) gives 0.5
    // and 0.5 and lies on it; (5,12) gives 0.5 and 0.6 and doesn't.
    if (std::fabs(tx - ty) < kOnSegmentTolerance && tx >= 0.0f && tx <= 1.0f)
        return true;
    // On an upright edge only y gives a share, so x is compared as a distance; the last test does
    // the same for a level edge.
    if (dx == 0.0f && std::fabs(point.x - a.x) < kOnSegmentTolerance && ty >= 0.0f && ty <= 1.0f)
        return true;
    return dy == 0.0f && std::fabs(point.y - a.y) < kOnSegmentTolerance && tx >= 0.0f && tx <= 1.0f;
}

float GetLineAngle(const vec2& p1, const vec2& p2)
{
    const float dx = p1.x - p2.x;
    const float dy = p1.y - p2.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // Two equal points divided 0 by 0 and sent the reflected beam off at NaN.
    if (!(d > 0.0f) || !std::isfinite(d))
        return 0.0f;
    // Rounding can push the quotient just past 1, where acos and asin give NaN; the clamp prevents
    // that.
    const float a1 = std::acos(std::clamp(dx / d, -1.0f, 1.0f));
    const float a2 = std::asin(std::clamp(dy / d, -1.0f, 1.0f));
    // The result is the line's angle folded into -pi/2 to pi/2, so swapping the two points doesn't
    // matter to a reflection. The angles agree up to sign when dx is not negative; otherwise the
    // opposite direction is used. For (0,10) and (10,0), dx is -10 and dy is 10, and the answer is
    // about -0.785.
    if (std::fabs(a1 - a2) <= 0.01f || std::fabs(a1 + a2) <= 0.01f)
        return a2;
    return std::asin(std::clamp(-dy / d, -1.0f, 1.0f));
}
} // namespace Beams

// ---- CBeamsMGBeam ----------------------------------------------------------------------------------------

bool CBeamsMGBeam::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

void CBeamsMGBeam::CollectEffects()
{
    if (m_EffectsCollected)
        return;
    // Set even when nothing is found, so a beam without particle effects isn't searched again at
    // each resize. Effects added below the beam later are not picked up.
    m_EffectsCollected = true;
    std::vector<std::shared_ptr<CParticleEffect2D>> effects;
    CollectDescendants<CParticleEffect2D>(this, effects);
    m_Effects.assign(effects.begin(), effects.end());
}

void CBeamsMGBeam::UpdateSizes()
{
    // Fits the panel to the segment from m_Start to m_End but leaves its rotation to the caller.
    // The pivot sits half a height in from the left and the width is the length plus that half:
    // for height 5 and length 100 the width is 102.5, leaving exactly 100 beyond the pivot.
    const float h = GetHeight();
    SetPivot(vec2{h / 2.0f, h / 2.0f});
    // The end points are kept in world coordinates, while position and width belong to the
    // parent's space, so the length is measured after conversion.
    const vec2 start = WorldToParent(m_Start, false);
    const vec2 end = WorldToParent(m_End, false);
    SetPosition(start);
    SetWidth(std::sqrt(SquaredDistance(start, end)) + h / 2.0f);
    CollectEffects();
    for (const std::weak_ptr<CParticleEffect2D>& entry : m_Effects)
    {
        std::shared_ptr<CParticleEffect2D> effect = entry.lock();
        if (!effect)
            continue;
        effect->SetGenMapSize(vec2{GetWidth(), GetHeight()});
        effect->SetPosition(vec2{GetWidth() / 2.0f, 0.0f});
        // The emitters restart at each resize, including those made through SetEndPoint().
        effect->RestartEmitters();
    }
    if (m_HitFX)
    {
        m_HitFX->SetPositionAbsolute(m_End);
        TV_LOG_INFO(0, "Setting effect pos: %f,%f ", static_cast<double>(m_End.x), static_cast<double>(m_End.y));
    }
}

void CBeamsMGBeam::SetEndPoint(float x, float y)
{
    // Stores and resizes in one step; after a plain SetEnd() the tracing code calls UpdateSizes()
    // itself.
    m_End = vec2{x, y};
    UpdateSizes();
}

void CBeamsMGBeam::SetBeamColor(const color& value)
{
    // Kept beside the panel's colour: reflections copy this value, while targets read the panel's
    // colour through GetColor().
    m_BeamColor = value;
    SetColor(value);
}

void CBeamsMGBeam::Reset()
{
    // A short placeholder segment, hidden until reuse. Source, emitter, depth and hit element keep
    // their old values here; CreateBeam() clears the hit element and the piece that takes the beam
    // sets the rest.
    m_Start = vec2{0.0f, 0.0f};
    m_End = vec2{0.0f, 10.0f};
    const float h = GetHeight();
    const vec2 start = WorldToParent(m_Start, false);
    const vec2 end = WorldToParent(m_End, false);
    SetPosition(start);
    SetWidth(std::sqrt(SquaredDistance(start, end)) + h / 2.0f);
    SetVisible(false);
}

void CBeamsMGBeam::SetHitFX(const std::shared_ptr<CParticleEffect2D>& effect)
{
    if (m_HitFX)
    {
        TV_LOG_INFO(0, "destroying effect");
        // Moved out first, so the member is already empty while the hierarchy destroys the old
        // effect. Passing null simply drops the effect.
        std::shared_ptr<CParticleEffect2D> old = std::move(m_HitFX);
        if (m_pHierarchy != nullptr)
            m_pHierarchy->DestroyObject(old);
    }
    m_HitFX = effect;
}

bool CBeamsMGBeam::IntersectElement(CBeamsMGElement& element, vec2& point) const
{
    const std::array<vec2, 4> corners = element.GetWorldQuad();
    // Perimeter order: upper left, upper right, lower right, lower left.
    return Beams::IntersectSegmentWithQuad(m_Start, m_End, {corners[0], corners[1], corners[3], corners[2]}, point);
}

float CBeamsMGBeam::GetSquaredLength() const
{
    return SquaredDistance(m_Start, m_End);
}

void CBeamsMGBeam::Destroy()
{
    CPanel::Destroy();
    m_Source.reset();
    m_Emitter.reset();
    m_HitElement.reset();
    m_HitFX.reset();
    m_Effects.clear();
}

// ---- CBeamsMGElement -------------------------------------------------------------------------------------

bool CBeamsMGElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBeamsMGElement;
    type->AddField(CreateField("", "Can be rotated", &C::m_CanBeRotated));
    type->AddField(SetFieldFlags(CreateField("", "Rotation angle", &C::m_RotationAngle), kFieldAngle)) |
        FieldPrecision(0) | FieldStep(1.0f);
    type->AddField(SetFieldFlags(CreateField("", "Correct Rotation", &C::m_CorrectRotation), kFieldAngle)) |
        FieldPrecision(0) | FieldStep(1.0f) |
        FieldDescription("Element rotation used during skip. Only used is element can be rotated");
    type->AddField(CreateField("", "Highlight Time", &C::m_HighlightTime));
    type->AddField(CreateField("Active walls", "Left", &C::m_WallLeft));
    type->AddField(CreateField("Active walls", "Top", &C::m_WallTop));
    type->AddField(CreateField("Active walls", "Right", &C::m_WallRight));
    type->AddField(CreateField("Active walls", "Bottom", &C::m_WallBottom));
    AddEventList(type, "OnStartHit", nullptr);
    AddEventList(type, "OnEndHit", nullptr);
    std::shared_ptr<CTriggerDef> start = CreateTriggerDef("OnStartHit");
    s_StartHitTrigger = start;
    type->AddTrigger(start);
    std::shared_ptr<CTriggerDef> end = CreateTriggerDef("OnEndHit");
    s_EndHitTrigger = end;
    type->AddTrigger(end);
    return true;
}

void CBeamsMGElement::SetBoundingBox(const std::shared_ptr<CBeamsMGBoundingBox>& box)
{
    // Called by CollectElements(), before which the piece refuses clicks for lack of a box. The
    // type questions are answered once here so that loops over the pieces test plain flags. The
    // exact flags exclude derived types: only exact sources emit in UpdateBeams() and only exact
    // targets count in TestSolution().
    m_Box = box;
    const CClassTypeInfo* kind = GetTypeInfo().get();
    m_IsExactSource = kind == CBeamsMGSource::GetStaticTypeInfoPtr();
    m_IsExactTarget = kind == CBeamsMGTarget::GetStaticTypeInfoPtr();
    m_IsMirror = IsKindOf(CBeamsMGMirror::GetStaticTypeInfoPtr());
    m_IsTarget = IsKindOf(CBeamsMGTarget::GetStaticTypeInfoPtr());
}

void CBeamsMGElement::AddIncomingBeam(const std::shared_ptr<CBeamsMGBeam>& beam)
{
    if (!beam)
        return;
    // The list changes before BeginHit() because a target mixes its colour from it.
    m_Incoming.push_back(beam);
    BeginHit(beam);
}

void CBeamsMGElement::RemoveIncomingBeam(const std::shared_ptr<CBeamsMGBeam>& beam)
{
    // A beam that isn't listed ends nothing, so a second removal fires no events. Erasing comes
    // before EndHit(), so a target mixes only the beams that remain.
    if (!beam || !EraseFirst(m_Incoming, beam.get()))
        return;
    EndHit(beam);
}

void CBeamsMGElement::ForgetIncomingBeam(const std::shared_ptr<CBeamsMGBeam>& beam)
{
    // Takes the beam out without EndHit(); UpdateMirror() uses it after it has ended the hit
    // itself.
    EraseFirst(m_Incoming, beam.get());
}

void CBeamsMGElement::FireHitEvents(bool start)
{
    if (std::shared_ptr<CTriggerDef> trigger = (start ? s_StartHitTrigger : s_EndHitTrigger).lock())
        FireTrigger(trigger);
    FireActions(start ? StartHitEvent() : EndHitEvent());
}

void CBeamsMGElement::BeginHit(const std::shared_ptr<CBeamsMGBeam>&)
{
    FireHitEvents(true);
}

void CBeamsMGElement::EndHit(const std::shared_ptr<CBeamsMGBeam>&)
{
    FireHitEvents(false);
}

bool CBeamsMGElement::IsClickBlocked() const
{
    // A piece without a box is blocked, one whose box has no minigame is free, and otherwise the
    // minigame must be running.
    if (!m_Box)
        return true;
    std::shared_ptr<CBeamsMinigame> minigame = m_Box->GetMinigame();
    return minigame && !minigame->IsRunning();
}

void CBeamsMGElement::FireClickEvents(int32_t kind, const vec2& position)
{
    if (IsClickBlocked())
        return;
    // The box may take the element away from the scene in the events below.
    const std::shared_ptr<CBeamsMGElement> self = GetSelfAs<CBeamsMGElement>();
    CMinigameObject::FireClickEvents(kind, position);
    // A step of 0 counts as not rotatable, so there is no highlight and no new tracing.
    if (!m_CanBeRotated || m_RotationAngle == 0.0f)
        return;
    if (kind == CLICK_LEFT || kind == CLICK_TOUCH)
        SetRotation(GetRotation() + m_RotationAngle);
    else if (kind == CLICK_RIGHT)
        SetRotation(GetRotation() - m_RotationAngle);
    StartHighlight(false);
    m_HighlightLeft = m_HighlightTime > 0.0f ? std::min(m_HighlightTime, kLongestHighlight) : kShortestHighlight;
    // The local copy keeps the box alive through the call even if an event clears m_Box.
    if (std::shared_ptr<CBeamsMGBoundingBox> box = m_Box)
        box->OnElementRotated(self);
}

void CBeamsMGElement::Update(float frameTime)
{
    CMinigameObject::Update(frameTime);
    if (m_HighlightLeft > 0.0f)
    {
        m_HighlightLeft -= frameTime;
        if (m_HighlightLeft < 0.0f)
        {
            m_HighlightLeft = 0.0f;
            EndHighlighter(false);
        }
    }
}

void CBeamsMGElement::Destroy()
{
    CMinigameObject::Destroy();
    // The box and the beams are held by shared pointers, so the piece would keep them alive until
    // these are cleared.
    m_Box.reset();
    m_Incoming.clear();
    m_Outgoing.clear();
}

// ---- CBeamsMGSource --------------------------------------------------------------------------------------

bool CBeamsMGSource::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Beam Color", &CBeamsMGSource::m_BeamColor));
    return true;
}

void CBeamsMGSource::EmitBeam()
{
    const std::shared_ptr<CBeamsMGBoundingBox> box = GetBoundingBox();
    // A source has at most one beam: a second call does nothing until RetractBeam() has run.
    if (!box || !m_Outgoing.empty())
        return;
    std::shared_ptr<CBeamsMGBeam> beam = box->CreateBeam();
    if (!beam)
        return;
    m_Outgoing.push_back(beam);
    const std::shared_ptr<CBeamsMGElement> self = GetSelfAs<CBeamsMGElement>();
    // The source stays the same along the whole chain, while the emitter is the piece the beam
    // leaves from, which FindNearestHit() skips.
    beam->SetSource(self);
    beam->SetEmitter(self);
    beam->SetHitElement(nullptr);
    beam->SetDepth(0);
    beam->SetBeamColor(m_BeamColor);
    beam->SetStart(GetPositionAbsolute());
    // A beam of no length is placed first, then turned: GetBeamExitPoint() needs the start and the
    // rotation to work out the end.
    beam->SetEnd(beam->GetStart());
    beam->UpdateSizes();
    beam->SetRotation(GetRotation());
    // Stretched to the box's edge before the search, because FindNearestHit() only finds pieces
    // between start and end.
    beam->SetEnd(box->GetBeamExitPoint(*beam));
    beam->UpdateSizes();
    vec2 point;
    if (std::shared_ptr<CBeamsMGElement> hit = box->FindNearestHit(*beam, point))
    {
        // The end must be set before AddIncomingBeam(), since a mirror starts its reflection at
        // that point.
        beam->SetEndPoint(point.x, point.y);
        beam->SetHitElement(hit);
        hit->AddIncomingBeam(beam);
    }
}

void CBeamsMGSource::RetractBeam()
{
    const std::shared_ptr<CBeamsMGBoundingBox> box = GetBoundingBox();
    if (!box || m_Outgoing.empty())
        return;
    // A copy, because clearing the list below would end a reference into it.
    const std::shared_ptr<CBeamsMGBeam> beam = m_Outgoing.front();
    // The piece is told first, so the reflections further down go back to the box before the beam
    // they came from.
    if (const std::shared_ptr<CBeamsMGElement> hit = beam->GetHitElement())
        hit->RemoveIncomingBeam(beam);
    m_Outgoing.clear();
    box->RecycleBeam(beam);
}

// ---- CBeamsMGMirror --------------------------------------------------------------------------------------

bool CBeamsMGMirror::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

void CBeamsMGMirror::BeginHit(const std::shared_ptr<CBeamsMGBeam>& beam)
{
    const std::shared_ptr<CBeamsMGBoundingBox> box = GetBoundingBox();
    // The depth counts reflections from 0 at the source. This limit ends the recursion between
    // mirrors that throw light back and forth.
    if (!box || !beam || beam->GetDepth() > Beams::kMaxReflectedDepth)
        return;
    const vec2 end = beam->GetEnd();
    const std::array<vec2, 4> c = GetWorldQuad(); // upper left, upper right, lower left, lower right
    struct SWall
    {
        vec2 from;
        vec2 to;
        bool active;
    };
    // The edge at x = width answers to "Left" and the one at x = 0 to "Right": saved puzzles rely on it.
    const SWall walls[4] = {{c[0], c[1], IsTopActive()},
                            {c[1], c[3], IsLeftActive()},
                            {c[3], c[2], IsBottomActive()},
                            {c[2], c[0], IsRightActive()}};
    const SWall* hit = nullptr;
    // At a corner two edges match and the first listed wins: a beam ending at the upper left meets
    // the top edge, not the one at x = 0.
    for (const SWall& wall : walls)
    {
        if (Beams::IsPointOnSegment(wall.from, wall.to, end))
        {
            hit = &wall;
            break;
        }
    }
    // An edge of no length has no line to mirror about: the beam stops there as on an inactive wall.
    if (hit == nullptr || !hit->active || !(SquaredDistance(hit->from, hit->to) > 0.0f))
        return;
    const float a = Beams::GetLineAngle(hit->from, hit->to);
    const float r = beam->GetRotationAbsolute();
    // Works out as 2a - r, the direction r mirrored about a line of angle a. On a level edge, r =
    // 0.785 gives -0.785, brought to about 5.498 by adding a full turn; on an upright edge with a
    // = 1.571 it gives about 2.356.
    float n = (a - r) + (a - r) + r;
    if (n > kTwoPi)
        n -= kTwoPi;
    if (n < 0.0f)
        n += kTwoPi;

    std::shared_ptr<CBeamsMGBeam> next = box->CreateBeam();
    if (!next)
        return;
    m_Outgoing.push_back(next);
    next->SetSource(beam->GetSource());
    // Naming this mirror as emitter keeps the new beam from ending at once on the edge it starts
    // from.
    next->SetEmitter(GetSelfAs<CBeamsMGElement>());
    next->SetHitElement(nullptr);
    next->SetBeamColor(beam->GetBeamColor());
    next->SetDepth(beam->GetDepth() + 1);
    next->SetStart(end);
    next->SetEnd(end);
    next->UpdateSizes();
    next->SetRotation(n);
    next->SetEnd(box->GetBeamExitPoint(*next));
    next->UpdateSizes();
    vec2 point;
    if (std::shared_ptr<CBeamsMGElement> target = box->FindNearestHit(*next, point))
    {
        next->SetEndPoint(point.x, point.y);
        next->SetHitElement(target);
        // May recurse through further mirrors. The events of this mirror fire only after that, so
        // pieces further down the chain report first.
        target->AddIncomingBeam(next);
    }
    FireHitEvents(true);
}

void CBeamsMGMirror::EndHit(const std::shared_ptr<CBeamsMGBeam>& beam)
{
    if (!beam)
        return;
    // One source can reach this mirror several times along a chain, so the source alone isn't
    // enough; the depth, one more than the incoming beam's, picks the right reflection.
    const auto found = std::find_if(m_Outgoing.begin(), m_Outgoing.end(), [&beam](const auto& entry) {
        return entry->GetSource() == beam->GetSource() && entry->GetDepth() == beam->GetDepth() + 1;
    });
    if (found == m_Outgoing.end())
        return;
    // A copy keeps the beam alive while it is recycled and then erased from the list.
    const std::shared_ptr<CBeamsMGBeam> reflection = *found;
    // Recursion again: the next piece lets go of its own reflections before this one is recycled.
    if (const std::shared_ptr<CBeamsMGElement> hit = reflection->GetHitElement())
        hit->RemoveIncomingBeam(reflection);
    if (const std::shared_ptr<CBeamsMGBoundingBox> box = GetBoundingBox())
        box->RecycleBeam(reflection);
    EraseFirst(m_Outgoing, reflection.get());
    FireHitEvents(false);
}

// ---- CBeamsMGColor ---------------------------------------------------------------------------------------

bool CBeamsMGColor::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Input", &CBeamsMGColor::m_Input));
    type->AddField(CreateField("", "Output", &CBeamsMGColor::m_Output));
    return true;
}

// ---- CBeamsMGTarget --------------------------------------------------------------------------------------

bool CBeamsMGTarget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBeamsMGTarget;
    type->AddField(CreateVectorField("", "Required beam sources", &C::m_RequiredSources));
    type->AddField(CreateVectorField("", "Required beam colors", &C::m_RequiredColors));
    type->AddField(CreateField("", "Change color when hit", &C::m_ChangeColorWhenHit)) |
        FieldDescription("If set to true this target will change color to the color of hitting beams. Check 'Target "
                         "Colors' field in BoundingBox for more info.");
    type->AddField(CreateField("", "Include Initial Color", &C::m_IncludeInitialColor)) |
        FieldDescription("Is set to true then initial color will be treated as incoming beam when calculating "
                         "color. Check 'Target Colors' field in BoundingBox for more info.");
    type->AddField(CreateField("", "Initial Color", &C::m_InitialColor)) |
        FieldDescription("If set to true this target will change color to the color of hitting beams. Color of "
                         "this element when thera are no incomming beams.");
    AddEventList(type, "OnCorrectHitStart", "Invoked when correct combination of beams hits this target");
    AddEventList(type, "OnCorrectHitEnd", "Invoked when correct combination of beams stops hitting this target");
    AddEventList(type, "OnIncorrectHitStart", "Invoked when incorrect combination of beams hits this target");
    AddEventList(type, "OnIncorrectHitEnd", "Invoked when incorrect combination of beams stops hitting this target");
    return true;
}

bool CBeamsMGTarget::IsCorrectlyHit() const
{
    // Each required source must have a beam arriving, directly or through mirrors, since
    // reflections keep their source. A source that no longer exists makes the answer false.
    for (const reference_ptr<CBeamsMGElement>& required : m_RequiredSources)
    {
        if (m_Incoming.empty())
            return false;
        const std::shared_ptr<CBeamsMGElement> source = required.lock();
        if (!source)
            return false;
        const bool reached = std::any_of(m_Incoming.begin(), m_Incoming.end(),
                                         [&source](const auto& beam) { return beam->GetSource() == source; });
        if (!reached)
            return false;
    }
    std::vector<color>& left = m_ColorScratch;
    // A working copy, as each arriving beam uses up one required colour. With red listed twice,
    // two red beams are right, while one or three are wrong. With no sources and no colours
    // required, the target is right only while nothing hits it.
    left.assign(m_RequiredColors.begin(), m_RequiredColors.end());
    for (const std::shared_ptr<CBeamsMGBeam>& beam : m_Incoming)
    {
        const color& value = beam->GetColor();
        const auto found =
            std::find_if(left.begin(), left.end(), [&value](const color& entry) { return SameColor(entry, value); });
        if (found == left.end())
            return false;
        left.erase(found);
    }
    return left.empty();
}

void CBeamsMGTarget::UpdateHitState()
{
    // Compares the new answer with m_Correct and the beam count of the last evaluation. If a
    // wrongly lit target gains the missing beam, "OnIncorrectHitEnd" fires and then
    // "OnCorrectHitStart"; while beams stay on it and the answer doesn't change, nothing fires.
    const bool correct = IsCorrectlyHit();
    const size_t count = m_Incoming.size();
    const size_t previous = m_PreviousCount;
    // Each end event fires at most once an evaluation: a correctly lit target whose beams all went away told
    // "OnCorrectHitEnd" twice, once for the light gone and once for the state turned incorrect.
    bool correctEnded = false;
    bool incorrectEnded = false;
    if (count == 0 && previous != 0)
    {
        FireActions(m_Correct ? CorrectHitEndEvent() : IncorrectHitEndEvent());
        (m_Correct ? correctEnded : incorrectEnded) = true;
    }
    if (correct)
    {
        if (!m_Correct)
        {
            if (previous != 0 && !incorrectEnded)
                FireActions(IncorrectHitEndEvent());
            FireActions(CorrectHitStartEvent());
            m_Correct = true;
        }
        else if (previous == 0)
        {
            FireActions(CorrectHitStartEvent());
        }
    }
    else
    {
        if (m_Correct)
        {
            if (previous != 0 && !correctEnded)
                FireActions(CorrectHitEndEvent());
            FireActions(IncorrectHitStartEvent());
            m_Correct = false;
        }
        else if (previous == 0)
        {
            FireActions(IncorrectHitStartEvent());
        }
    }
    // Stored last, because the tests above need the count of the previous evaluation.
    m_PreviousCount = count;
}

void CBeamsMGTarget::UpdateColor()
{
    if (!m_ChangeColorWhenHit)
        return;
    if (m_Incoming.empty())
    {
        // With no beams the initial colour shows whether or not it takes part in mixing.
        SetColor(m_InitialColor);
        return;
    }
    std::vector<color>& colors = m_MixScratch;
    colors.clear();
    for (const std::shared_ptr<CBeamsMGBeam>& beam : m_Incoming)
        colors.push_back(beam->GetColor());
    // The initial colour joins as if it were one more beam.
    if (m_IncludeInitialColor)
        colors.push_back(m_InitialColor);
    SetColor(MixColors(colors));
}

color CBeamsMGTarget::MixColors(const std::vector<color>& colors) const
{
    color sum{0.0f, 0.0f, 0.0f, 0.0f};
    for (const color& k : colors)
    {
        sum.r += k.r;
        sum.g += k.g;
        sum.b += k.b;
        sum.a += std::max(sum.a, k.a);
    }
    const float largest = std::max({sum.r, sum.g, sum.b});
    // Black beams alone leave nothing to scale by: dividing by their sum of 0 tinted the target NaN.
    if (largest != 0.0f && std::isfinite(largest))
    {
        // Any usable sum is scaled, also one below 1: (0.5, 0.25, 0) becomes (1, 0.5, 0). Rules
        // are therefore compared with a colour whose largest part is 1, except when the sum was
        // black or not finite.
        sum.r /= largest;
        sum.g /= largest;
        sum.b /= largest;
    }
    if (const std::shared_ptr<CBeamsMGBoundingBox>& box = GetBoundingBox())
    {
        // The first rule that matches wins, so the order of the list matters where inputs lie
        // close together. Its output replaces the mix entirely, alpha included.
        for (const std::shared_ptr<CBeamsMGColor>& rule : box->GetTargetColors())
        {
            const color& input = rule->GetInput();
            if (std::fabs(input.r - sum.r) < kColorRuleTolerance && std::fabs(input.g - sum.g) < kColorRuleTolerance &&
                std::fabs(input.b - sum.b) < kColorRuleTolerance)
                return rule->GetOutput();
        }
    }
    return sum;
}

void CBeamsMGTarget::BeginHit(const std::shared_ptr<CBeamsMGBeam>& beam)
{
    // Only events and colour are handled at the hit. Whether the combination is right is judged in
    // UpdateTargets(), once the tracing is done.
    CBeamsMGElement::BeginHit(beam);
    UpdateColor();
}

void CBeamsMGTarget::EndHit(const std::shared_ptr<CBeamsMGBeam>& beam)
{
    CBeamsMGElement::EndHit(beam);
    // The beam has already left the list, so the last one to go brings back the initial colour.
    UpdateColor();
}

// ---- CBeamsMGBoundingBox ---------------------------------------------------------------------------------

bool CBeamsMGBoundingBox::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBeamsMGBoundingBox;
    type->AddField(CreateField("", "Beam Template", &C::m_BeamTemplate));
    type->AddField(CreateField("", "Beam Generation Hitmap", &C::m_GenerationHitmap)) | FieldFlags(kFieldFileName) |
        FieldFileFilter("Hitmap BMP (*.bmp)");
    type->AddField(CreateField("", "Beam Hit Effect", &C::m_HitEffect)) | FieldFileFilter("Effect (*.tovraeffect)");
    s_TargetColorsField.Set(
        type->AddField(SetFieldFlags(CreateField("", "Target colors"), kFieldCustom)) |
        FieldDropDownFactory(&BeamsColorClassDropDown) |
        FieldDescription("List of colors to be used by TargetElements when they are hit by beams. <br /> Input color "
                         "is calcuated as arithmetic sum of color components of all incoming beams. If any compoment "
                         "is grater than 1.0 then result is scaled so that highest value is equal to 1.0 <br /> "
                         "Example: Red + Yellow ; (1.0,0.0,0.0)+(1.0,1.0,0) = (2.0,1.0,0) => (1.0,0.5,0.0)"));
    type->AddField(SetFieldFlags(CreateField("", "Minigame", &C::m_Minigame), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Beams Active", &C::m_BeamsActive), kFieldReadOnly));
    return true;
}

void CBeamsMGBoundingBox::SetMinigame(const std::shared_ptr<CBeamsMinigame>& minigame)
{
    m_Minigame.Set(minigame);
}

std::shared_ptr<CBeamsMinigame> CBeamsMGBoundingBox::GetMinigame() const
{
    // Null when the reference is empty or leads to an object of another type.
    return DynamicCast<CBeamsMinigame>(m_Minigame.lock());
}

bool CBeamsMGBoundingBox::IsActiveFor(bool force) const
{
    if (force)
        return true;
    const std::shared_ptr<CBeamsMinigame> minigame = GetMinigame();
    // A box without a minigame reacts at any time; with one, only while it runs. Entering and
    // leaving the location pass force to get past this.
    return !minigame || minigame->IsRunning();
}

void CBeamsMGBoundingBox::UpdateTargets()
{
    // Indexed, with the size read again on each pass, because the actions fired here may change
    // the list.
    for (size_t i = 0; i < m_Targets.size(); ++i)
    {
        std::shared_ptr<CBeamsMGElement> element = m_Targets[i].lock();
        if (element && element->IsTarget())
            static_cast<CBeamsMGTarget&>(*element).UpdateHitState();
    }
}

void CBeamsMGBoundingBox::TestSolution()
{
    const std::shared_ptr<CBeamsMinigame> minigame = GetMinigame();
    if (!minigame)
        return;
    for (size_t i = 0; i < m_Targets.size(); ++i)
    {
        std::shared_ptr<CBeamsMGElement> element = m_Targets[i].lock();
        // Asks the beams as they are now, not the stored m_Correct. Targets that are gone are
        // skipped, and a box with none left to judge finishes the game.
        if (element && element->IsExactTarget() && !static_cast<CBeamsMGTarget&>(*element).IsCorrectlyHit())
            return;
    }
    minigame->FinishGame();
}

void CBeamsMGBoundingBox::UpdateBeams(bool force)
{
    if (!IsActiveFor(force))
        return;
    m_BeamsActive = true;
    for (size_t i = 0; i < m_Elements.size(); ++i)
    {
        std::shared_ptr<CBeamsMGElement> element = m_Elements[i].lock();
        // All sources emit before any target is judged; otherwise a target that needs two beams
        // would report a wrong combination after the first. Sources already shining are left alone
        // by EmitBeam().
        if (element && element->IsExactSource())
            static_cast<CBeamsMGSource&>(*element).EmitBeam();
    }
    UpdateTargets();
    TestSolution();
}

void CBeamsMGBoundingBox::ClearBeams(bool force)
{
    if (!IsActiveFor(force))
        return;
    m_BeamsActive = false;
    for (size_t i = 0; i < m_Elements.size(); ++i)
    {
        std::shared_ptr<CBeamsMGElement> element = m_Elements[i].lock();
        // Retracting the first beam of each chain is enough, as the mirrors take their reflections
        // back in turn. The solution isn't tested after clearing.
        if (element && element->IsExactSource())
            static_cast<CBeamsMGSource&>(*element).RetractBeam();
    }
    UpdateTargets();
}

void CBeamsMGBoundingBox::Solve()
{
    // The old light goes before the pieces turn, and new light is traced only when they all stand
    // right. If the minigame isn't running, both beam calls do nothing and only the rotations
    // change.
    ClearBeams(false);
    for (size_t i = 0; i < m_Elements.size(); ++i)
    {
        std::shared_ptr<CBeamsMGElement> element = m_Elements[i].lock();
        if (element && element->CanBeRotated())
            element->SetRotation(element->GetCorrectRotation());
    }
    UpdateBeams(false);
}

void CBeamsMGBoundingBox::CollectElements()
{
    // Emptied first so that entering the location again lists no piece twice.
    m_Elements.clear();
    m_Targets.clear();
    std::vector<std::shared_ptr<CBeamsMGElement>> found;
    CollectDescendants<CBeamsMGElement>(this, found);
    const std::shared_ptr<CBeamsMGBoundingBox> self = GetSelfAs<CBeamsMGBoundingBox>();
    for (const std::shared_ptr<CBeamsMGElement>& element : found)
    {
        // Must come before IsTarget(), whose flag is set in this call.
        element->SetBoundingBox(self);
        m_Elements.push_back(element);
        if (element->IsTarget())
            m_Targets.push_back(element);
    }
    // The template only serves for cloning and isn't shown itself; MakeNewBeam() makes its copies
    // visible again.
    if (std::shared_ptr<CBeamsMGBeam> beamTemplate = DynamicCast<CBeamsMGBeam>(m_BeamTemplate.lock()))
        beamTemplate->SetVisible(false);
}

void CBeamsMGBoundingBox::OnElementRotated(const std::shared_ptr<CBeamsMGElement>& element)
{
    if (!element || !IsActiveFor(false))
        return;
    if (element->IsKindOf(CBeamsMGSource::GetStaticTypeInfoPtr()))
    {
        CBeamsMGSource& source = static_cast<CBeamsMGSource&>(*element);
        // The old beam must go first, since EmitBeam() refuses while one is out.
        source.RetractBeam();
        source.EmitBeam();
    }
    else if (element->IsMirror())
    {
        UpdateMirror(std::static_pointer_cast<CBeamsMGMirror>(element));
    }
    // By index: a piece that now blocks a beam may reflect it, which appends beams; what it cuts off
    // downstream was made after the beam, so nothing not yet visited moves before the index. The piece's
    // corners are read once for every beam: it does not move while they are tested.
    const std::array<vec2, 4> corners = element->GetWorldQuad();
    const std::array<vec2, 4> perimeter{corners[0], corners[1], corners[3], corners[2]};
    for (size_t i = 0; i < m_Active.size(); ++i)
    {
        // A copy, because a reflection added to the active list below may move its storage.
        const std::shared_ptr<CBeamsMGBeam> beam = m_Active[i];
        // Beams this piece sent out, or that already end on it, were dealt with above or need no
        // cut.
        if (beam->GetEmitter() == element || beam->GetHitElement() == element)
            continue;
        vec2 point;
        // Only a crossing strictly nearer than the present end counts, so a piece that just
        // touches the end takes nothing over. Written as a negation so that a distance of NaN is
        // refused too.
        if (!Beams::IntersectSegmentWithQuad(beam->GetStart(), beam->GetEnd(), perimeter, point) ||
            !(SquaredDistance(beam->GetStart(), point) < beam->GetSquaredLength()))
            continue;
        // The piece that loses the beam is told first and takes back its reflections, before the
        // beam is shortened and given to the new piece.
        if (const std::shared_ptr<CBeamsMGElement> old = beam->GetHitElement())
            old->RemoveIncomingBeam(beam);
        beam->SetEndPoint(point.x, point.y);
        beam->SetHitElement(element);
        element->AddIncomingBeam(beam);
    }
    UpdateTargets();
    TestSolution();
}

std::shared_ptr<CBeamsMGBeam> CBeamsMGBoundingBox::MakeNewBeam()
{
    std::shared_ptr<CBeamsMGBeam> beam;
    if (std::shared_ptr<CBeamsMGBeam> beamTemplate = DynamicCast<CBeamsMGBeam>(m_BeamTemplate.lock()))
    {
        // The hierarchy isn't checked here because CreateBeam() has done so. Without a template,
        // or when cloning fails, the plain bar below is made instead.
        beam = DynamicCast<CBeamsMGBeam>(m_pHierarchy->CloneObject(beamTemplate, m_BeamRoot));
        if (beam)
        {
            std::vector<std::shared_ptr<CParticleEffect2D>> effects;
            CollectDescendants<CParticleEffect2D>(beam, effects);
            for (const std::shared_ptr<CParticleEffect2D>& effect : effects)
                effect->SetGenMap(m_GenerationHitmap);
            beam->SetVisible(true);
        }
    }
    if (!beam)
    {
        beam = m_pHierarchy->CreateObject<CBeamsMGBeam>("Beam", m_BeamRoot);
        if (!beam)
            return nullptr;
        beam->SetTexture(kPlainBeamTexture);
        beam->SetColor(kPlainBeamColor);
        beam->SetHeight(kPlainBeamHeight);
    }
    // Light takes no clicks: a beam laid over a piece's edge would keep the player from turning it.
    beam->SetNoInput(true);
    ++m_CreatedBeams;
    // The effect is optional; each new beam gets its own copy and keeps it through reuse, until
    // LeaveLocation() destroys both.
    if (std::shared_ptr<CParticleEffect2D> effect = DynamicCast<CParticleEffect2D>(m_HitEffect.lock()))
    {
        // The copies stand under the beam root, not beside the pieces: a game saved with beams shown keeps
        // nothing a later entry would show twice.
        std::shared_ptr<CParticleEffect2D> copy =
            DynamicCast<CParticleEffect2D>(m_pHierarchy->CloneObject(effect, m_BeamRoot));
        if (copy)
        {
            copy->RestartEmitters();
            beam->SetHitFX(copy);
        }
    }
    return beam;
}

std::shared_ptr<CBeamsMGBeam> CBeamsMGBoundingBox::CreateBeam()
{
    if (m_pHierarchy == nullptr)
        return nullptr;
    if (!m_BeamRoot)
    {
        // A saved game keeps the beams that were shown when it was saved; they are traced again here.
        while (std::shared_ptr<CHierarchyObject> stale = FindChild(kBeamRootName))
            m_pHierarchy->DestroyObject(stale);
        // Made once, at the first beam; later calls reuse the group.
        m_BeamRoot = m_pHierarchy->CreateObject(kBeamRootName, "CGroup", GetSelfAs<CHierarchyObject>());
        if (!m_BeamRoot)
            return nullptr;
        // Repeated until it refuses, which puts the group as far down among its siblings as it
        // goes.
        while (m_BeamRoot->MoveDown())
        {
        }
    }
    if (!m_Free.empty())
    {
        std::shared_ptr<CBeamsMGBeam> beam = m_Free.front();
        m_Free.erase(m_Free.begin());
        m_Active.push_back(beam);
        // The previous use left its hit element in place. The caller must still set source,
        // emitter, depth, colour and end points.
        beam->SetHitElement(nullptr);
        beam->SetVisible(true);
        if (const std::shared_ptr<CParticleEffect2D>& effect = beam->GetHitFX())
            effect->RestartEmitters();
        return beam;
    }
    std::shared_ptr<CBeamsMGBeam> beam = MakeNewBeam();
    if (beam)
        m_Active.push_back(beam);
    return beam;
}

void CBeamsMGBoundingBox::RecycleBeam(const std::shared_ptr<CBeamsMGBeam>& beam)
{
    // A beam that isn't active is refused, so recycling twice can't put it in the free list twice
    // and lend it to two pieces.
    if (!beam || !EraseFirst(m_Active, beam.get()))
        return;
    beam->Reset();
    // The hit effect is only stopped; CreateBeam() starts it again when the beam is reused.
    if (const std::shared_ptr<CParticleEffect2D>& effect = beam->GetHitFX())
        effect->StopEmitters();
    m_Free.push_back(beam);
}

vec2 CBeamsMGBoundingBox::GetBeamExitPoint(CBeamsMGBeam& beam)
{
    // Works in the box's own space, where its edges are x = 0, x = width, y = 0 and y = height,
    // whatever the box's turn in the world.
    const vec2 p = WorldToLocal(beam.GetStart(), false);
    const float theta = beam.GetRotationAbsolute() - GetRotationAbsolute();
    // A piece turned or sized to no number gave a beam of no direction: it ends where it starts and meets
    // nothing, rather than reaching a point of no number.
    if (!std::isfinite(theta) || !IsFinite(p))
        return beam.GetStart();
    const float s = std::sin(theta);
    const float c = std::cos(theta);
    const float w = GetWidth();
    const float h = GetHeight();
    vec2 end;
    // Directions along an axis are handled apart, as they would divide by 0 below.
    if (s == 0.0f)
    {
        end = vec2{c > 0.0f ? w : 0.0f, p.y};
    }
    else if (c == 0.0f)
    {
        end = vec2{p.x, s > 0.0f ? h : 0.0f};
    }
    else
    {
        // Distances along the beam to the left, top, right and bottom edges; a negative one lies
        // behind the start. The smallest positive one wins. In a box of 100 by 60 from (20,30)
        // with c = 0.8 and s = 0.6 they are -25, -50, 100 and 50, so the beam leaves through the
        // bottom at (60,60).
        const float tl = p.x / -c;
        const float tt = p.y / -s;
        const float tr = (w - p.x) / c;
        const float tb = (h - p.y) / s;
        float t = tb;
        if (tl > 0.0f && (tl < tt || tt < 0.0f) && (tl < tb || tb < 0.0f))
            t = tl;
        else if (tt > 0.0f && (tt < tr || tr < 0.0f))
            t = tt;
        else if (tr > 0.0f && (tr < tb || tb < 0.0f))
            t = tr;
        end = vec2{p.x + t * c, p.y + t * s};
    }
    const vec2 global = LocalToWorld(end, false);
    return IsFinite(global) ? global : beam.GetStart();
}

std::shared_ptr<CBeamsMGElement> CBeamsMGBoundingBox::FindNearestHit(CBeamsMGBeam& beam, vec2& point)
{
    // Without a hit the point is the beam's own end and the result is null.
    point = beam.GetEnd();
    std::shared_ptr<CBeamsMGElement> best;
    if (!IsFinite(beam.GetStart()) || !IsFinite(beam.GetEnd()))
        return best;
    float bestDistance = beam.GetSquaredLength();
    const CBeamsMGElement* emitter = beam.GetEmitter().get();
    for (size_t i = 0; i < m_Elements.size(); ++i)
    {
        std::shared_ptr<CBeamsMGElement> element = m_Elements[i].lock();
        // A reflection starts on its emitter's edge and would otherwise find that piece at
        // distance 0.
        if (!element || element.get() == emitter)
            continue;
        vec2 crossing;
        if (!beam.IntersectElement(*element, crossing))
            continue;
        const float distance = SquaredDistance(beam.GetStart(), crossing);
        // Strictly nearer: of two pieces crossed at the same distance the one listed first wins,
        // and a crossing exactly at the beam's end is no hit.
        if (distance < bestDistance)
        {
            bestDistance = distance;
            point = crossing;
            best = std::move(element);
        }
    }
    return best;
}

void CBeamsMGBoundingBox::UpdateMirror(const std::shared_ptr<CBeamsMGMirror>& mirror)
{
    if (!mirror)
        return;
    CBeamsMGElement::SBeams& incoming = mirror->GetIncomingBeams();
    // Ends the reflections while the incoming beams stay listed. The size is read on each pass
    // because light that came back to this mirror leaves the same list as its chain is taken down.
    for (size_t i = 0; i < incoming.size(); ++i)
    {
        const std::shared_ptr<CBeamsMGBeam> beam = incoming[i];
        mirror->EndHit(beam);
    }
    // The scratch lists are the box's: a turn makes no list of its own, and nothing below re-traces a mirror.
    m_MirrorScratch.assign(incoming.begin(), incoming.end());
    m_MirrorKept.clear();
    for (const std::shared_ptr<CBeamsMGBeam>& beam : m_MirrorScratch)
    {
        vec2 point;
        if (beam->IntersectElement(*mirror, point))
        {
            // The beam still meets the mirror, perhaps at another spot, and the reflection must
            // start from there.
            beam->SetEndPoint(point.x, point.y);
            m_MirrorKept.push_back(beam);
            continue;
        }
        // The hit was ended above, so only the list entry goes; RemoveIncomingBeam() would end it
        // a second time.
        mirror->ForgetIncomingBeam(beam);
        // Freed of the mirror, the beam reaches to the box's edge again and looks for the next
        // piece in its way.
        beam->SetEnd(GetBeamExitPoint(*beam));
        beam->UpdateSizes();
        beam->SetHitElement(nullptr);
        if (std::shared_ptr<CBeamsMGElement> hit = FindNearestHit(*beam, point))
        {
            beam->SetEndPoint(point.x, point.y);
            beam->SetHitElement(hit);
            hit->AddIncomingBeam(beam);
        }
    }
    for (const std::shared_ptr<CBeamsMGBeam>& beam : m_MirrorKept)
        mirror->BeginHit(beam);
    m_MirrorScratch.clear();
    m_MirrorKept.clear();
}

const std::vector<std::shared_ptr<CBeamsMGColor>>& CBeamsMGBoundingBox::GetTargetColors()
{
    // Kept once rules are found, so rules added later aren't seen until Destroy() empties the
    // list. While none are found, each call searches again.
    if (!m_Colors.empty())
        return m_Colors;
    const std::shared_ptr<CClassField> field = s_TargetColorsField.m_Field.lock();
    if (!field)
        return m_Colors;
    const std::shared_ptr<CHierarchyObjectCollection> members = CollectListFieldObjects(this, field.get());
    for (const std::shared_ptr<CHierarchyObject>& member : members->GetObjects())
    {
        if (std::shared_ptr<CBeamsMGColor> rule = DynamicCast<CBeamsMGColor>(member))
            m_Colors.push_back(std::move(rule));
    }
    return m_Colors;
}

bool CBeamsMGBoundingBox::IsAnimating(float& remaining)
{
    return CPanel::IsAnimating(remaining);
}

void CBeamsMGBoundingBox::FastForward()
{
    CPanel::FastForward();
}

void CBeamsMGBoundingBox::EnterLocation()
{
    CPanel::EnterLocation();
    // The pieces must be known before light is traced. Force brings back beams that were on even
    // when the minigame isn't running.
    CollectElements();
    if (m_BeamsActive)
        UpdateBeams(true);
}

void CBeamsMGBoundingBox::LeaveLocation()
{
    if (!m_Active.empty() || !m_Free.empty())
    {
        // ClearBeams() sets the flag to false; putting it back lets the next EnterLocation() trace
        // the beams again.
        const bool active = m_BeamsActive;
        ClearBeams(true);
        m_BeamsActive = active;
        // After the clearing, the retracted beams are in the free list, so emptying it destroys
        // them.
        while (!m_Free.empty())
        {
            std::shared_ptr<CBeamsMGBeam> beam = m_Free.front();
            m_Free.erase(m_Free.begin());
            // The effect stands under the beam root and not under its beam, so it has to be
            // destroyed separately.
            beam->SetHitFX(nullptr);
            if (m_pHierarchy != nullptr)
                m_pHierarchy->DestroyObject(beam);
        }
    }
    CPanel::LeaveLocation();
}

void CBeamsMGBoundingBox::Destroy()
{
    CPanel::Destroy();
    m_Active.clear();
    m_Free.clear();
    m_BeamRoot.reset();
    m_Colors.clear();
    m_Elements.clear();
    m_Targets.clear();
    m_MirrorScratch.clear();
    m_MirrorKept.clear();
}

// ---- CBeamsMinigame --------------------------------------------------------------------------------------

bool CBeamsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Bounding Box", &CBeamsMinigame::m_BoundingBox)) |
        FieldDescription("Bounding box used by this minigame. Bounding box is is main object of Beam mechanics and "
                         "all parameters are set there. ");
    return true;
}

std::shared_ptr<CBeamsMGBoundingBox> CBeamsMinigame::GetBoundingBox() const
{
    return DynamicCast<CBeamsMGBoundingBox>(m_BoundingBox.lock());
}

void CBeamsMinigame::FinishGame()
{
    CBaseMinigame::FinishGame();
}

void CBeamsMinigame::InitializeGame()
{
    CBaseMinigame::InitializeGame();
    // Until the box gets this link it acts as a box without a minigame: always active, and never
    // finishing a game.
    if (std::shared_ptr<CBeamsMGBoundingBox> box = GetBoundingBox())
        box->SetMinigame(GetSelfAs<CBeamsMinigame>());
}

void CBeamsMinigame::StartGame()
{
    // The base start comes first, because UpdateBeams(false) does nothing unless the minigame is
    // running.
    CBaseMinigame::StartGame();
    if (std::shared_ptr<CBeamsMGBoundingBox> box = GetBoundingBox())
        box->UpdateBeams(false);
}

void CBeamsMinigame::SkipGame()
{
    // Solved before finishing, as the box traces its beams only while the minigame runs.
    // FinishGame() follows in any case, so a skip ends the game even if the correct rotations
    // leave a target unlit.
    if (std::shared_ptr<CBeamsMGBoundingBox> box = GetBoundingBox())
        box->Solve();
    FinishGame();
}

void CBeamsMinigame::ResetGame()
{
    CBaseMinigame::ResetGame();
}
} // namespace Tovra
