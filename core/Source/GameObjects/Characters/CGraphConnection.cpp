/*
 * Describes one edge of the character graph: what it costs, which animation each way uses and
 * whether it is switched on. GetStep and GetStepAnimations answer for a walk towards a given node,
 * and both end in StepAnimationsBetween, which applies the same rules as the two single getters.
 * Costs come from a custom distance or from the nodes' places and character scales. A newly
 * created connection reports itself to the nearest graph above it, and switching it sends a field
 * notification.
 */
#include "core/Source/GameObjects/Characters/CGraphConnection.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Characters/CGraph.h"
#include "core/Source/GameObjects/Characters/CGraphNode.h"
#include "core/Source/GameObjects/Characters/GraphDebugLines.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CGraphConnection, 0)

SFieldHandle CGraphConnection::s_ActiveField;

bool CGraphConnection::ChangeActive(bool active)
{
    // Setting the present state again is no change: nobody is notified and the result is false.
    if (m_Active == active)
        return false;
    m_Active = active;
    NotifyFieldChanged(s_ActiveField);
    return true;
}

bool CGraphConnection::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Start Node", &CGraphConnection::m_StartNode));
    type->AddField(CreateField("", "End Node", &CGraphConnection::m_EndNode));
    // The handle is kept because ChangeActive names this field when it notifies; the other fields
    // need none here.
    s_ActiveField.Set(type->AddField(CreateField("", "Active", &CGraphConnection::m_Active)));
    type->AddField(CreateField("", "Bidirectional", &CGraphConnection::m_Bidirectional));
    type->AddField(CreateField("", "Custom Distance", &CGraphConnection::m_CustomDistance));
    type->AddField(CreateField("", "Animation", &CGraphConnection::m_Animation)) |
        FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("", "Custom Animation", &CGraphConnection::m_CustomAnimation));
    return true;
}

void CGraphConnection::SetNodes(const std::shared_ptr<CGraphNode>& start,
                                const std::shared_ptr<CGraphNode>& end)
{
    // Only stores the ends; telling the graph is the work of NotifyGraph.
    m_StartNode = reference_ptr<CGraphNode>(start);
    m_EndNode = reference_ptr<CGraphNode>(end);
}

uint32_t CGraphConnection::GetDistance() const
{
    // Zero stands for no custom distance. Any other value is used as it is, without looking up the
    // ends.
    if (m_CustomDistance != 0)
        return m_CustomDistance;
    return DistanceBetween(GetStartNode().get(), GetEndNode().get());
}

uint32_t CGraphConnection::DistanceBetween(CGraphNode* start, CGraphNode* end) const
{
    // Tested again because GetStep comes here directly, without passing through GetDistance.
    if (m_CustomDistance != 0)
        return m_CustomDistance;
    if (start == nullptr || end == nullptr)
        return kNoDistance;
    // Measured in the start node's own space, so the start's transform affects the length,
    // whichever way the connection is walked.
    const vec2 v = start->WorldToLocal(end->GetPositionAbsolute(), false);
    float mean = start->GetCharacterScale() + (end->GetCharacterScale() - start->GetCharacterScale()) * 0.5f;
    // A scale that is not a positive number would make the distance negative, infinite or not a number.
    if (!(mean > 0.0f) || !std::isfinite(mean))
        mean = 1.0f;
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // A smaller scale makes the way longer, and so the walk slower. An offset of (300, 400) is 500
    // long; with scales 1 and 0.5 the mean is 0.75 and 500.5 / 0.75 gives 667. At mean 1 the added
    // 0.5 rounds to the nearest whole number.
    const double distance = (static_cast<double>(length) + 0.5) / static_cast<double>(mean);
    // Negated so that NaN ends here too. Converting a double outside the range of uint32_t would
    // be undefined, so the limit is checked before the cast.
    if (!(distance < static_cast<double>(kNoDistance)))
        return kNoDistance;
    return static_cast<uint32_t>(distance);
}

// Diagonals are mirrored on both axes, so ForwardLeft pairs with BackwardRight, not with
// ForwardRight. Values without a direction, such as Custom or None, are their own opposite.
EGraphCharacterAnimation::Type GetOppositeAnimation(EGraphCharacterAnimation::Type animation)
{
    using namespace EGraphCharacterAnimation;
    switch (animation)
    {
    case Forward:
        return Backward;
    case Backward:
        return Forward;
    case Left:
        return Right;
    case Right:
        return Left;
    case ForwardLeft:
        return BackwardRight;
    case BackwardRight:
        return ForwardLeft;
    case ForwardRight:
        return BackwardLeft;
    case BackwardLeft:
        return ForwardRight;
    default:
        return animation;
    }
}

namespace
{
// The axis direction from one node to another on screen: forward is up the screen, equal spans count as
// vertical.
EGraphCharacterAnimation::Type AxisAnimation(const vec2& from, const vec2& to)
{
    using namespace EGraphCharacterAnimation;
    const vec2 d = to - from;
    // An offset of (10, -4) is wider than high and gives Right; (3, -4) gives Forward. Two nodes
    // on one spot fall to the last line and give Backward.
    if (std::fabs(d.x) > std::fabs(d.y))
        return d.x < 0.0f ? Left : Right;
    return d.y < 0.0f ? Forward : Backward;
}
} // namespace

EGraphCharacterAnimation::Type CGraphConnection::GetForwardAnimation() const
{
    // A chosen animation holds even when an end is missing; only Auto needs both nodes.
    if (m_Animation != EGraphCharacterAnimation::Auto)
        return static_cast<EGraphCharacterAnimation::Type>(m_Animation);
    const std::shared_ptr<CGraphNode> start = GetStartNode();
    const std::shared_ptr<CGraphNode> end = GetEndNode();
    if (!start || !end)
        return EGraphCharacterAnimation::None;
    return AxisAnimation(start->GetPositionAbsolute(), end->GetPositionAbsolute());
}

EGraphCharacterAnimation::Type CGraphConnection::GetBackwardAnimation() const
{
    if (m_Animation != EGraphCharacterAnimation::Auto)
        return GetOppositeAnimation(static_cast<EGraphCharacterAnimation::Type>(m_Animation));
    const std::shared_ptr<CGraphNode> start = GetStartNode();
    const std::shared_ptr<CGraphNode> end = GetEndNode();
    if (!start || !end)
        return EGraphCharacterAnimation::None;
    // The way back of the same step: two nodes on one spot walk "Backward" one way and "Forward" back.
    using namespace EGraphCharacterAnimation;
    const vec2 d = end->GetPositionAbsolute() - start->GetPositionAbsolute();
    // AxisAnimation with the ends exchanged would not do: for a zero offset it gives Backward in
    // both directions. Testing the same difference with >= gives Forward here, the opposite of the
    // way there.
    if (std::fabs(d.x) > std::fabs(d.y))
        return d.x >= 0.0f ? Left : Right;
    return d.y >= 0.0f ? Forward : Backward;
}

bool CGraphConnection::GetStepAnimations(const CGraphNode* to, EGraphCharacterAnimation::Type& animation,
                                         EGraphCharacterAnimation::Type& reverse) const
{
    const std::shared_ptr<CGraphNode> end = GetEndNode();
    // The start node matters only for Auto with a known end, so the lookup is spared otherwise.
    const std::shared_ptr<CGraphNode> start =
        end && m_Animation == EGraphCharacterAnimation::Auto ? GetStartNode() : nullptr;
    return StepAnimationsBetween(start.get(), end.get(), to, animation, reverse);
}

bool CGraphConnection::GetStep(const CGraphNode* to, uint32_t& distance, EGraphCharacterAnimation::Type& animation,
                               EGraphCharacterAnimation::Type& reverse) const
{
    const std::shared_ptr<CGraphNode> end = GetEndNode();
    const std::shared_ptr<CGraphNode> start = GetStartNode();
    // The distance does not depend on the direction; to only chooses which animation comes first.
    distance = DistanceBetween(start.get(), end.get());
    return StepAnimationsBetween(start.get(), end.get(), to, animation, reverse);
}

bool CGraphConnection::StepAnimationsBetween(CGraphNode* start, CGraphNode* end, const CGraphNode* to,
                                             EGraphCharacterAnimation::Type& animation,
                                             EGraphCharacterAnimation::Type& reverse) const
{
    using namespace EGraphCharacterAnimation;
    // Both stay None when the animation is Auto and an end is missing.
    Type forward = None;
    Type backward = None;
    if (m_Animation != Auto)
    {
        forward = static_cast<Type>(m_Animation);
        // With Left chosen, the walk to the end node uses Left and the way back Right.
        backward = GetOppositeAnimation(forward);
    }
    else if (end != nullptr && start != nullptr)
    {
        // The rules of GetForwardAnimation and GetBackwardAnimation, on one pair of places.
        const vec2 d = end->GetPositionAbsolute() - start->GetPositionAbsolute();
        if (std::fabs(d.x) > std::fabs(d.y))
        {
            forward = d.x < 0.0f ? Left : Right;
            backward = d.x >= 0.0f ? Left : Right;
        }
        else
        {
            forward = d.y < 0.0f ? Forward : Backward;
            backward = d.y >= 0.0f ? Forward : Backward;
        }
    }
    // Any node other than the end, the start included, counts as the way back. The null test keeps
    // a missing end from matching a null to. The result tells the direction only and does not
    // consult m_Bidirectional.
    const bool forwards = end != nullptr && end == to;
    animation = forwards ? forward : backward;
    reverse = forwards ? backward : forward;
    return forwards;
}

void CGraphConnection::OnCreate(bool loading)
{
    CHierarchyObject::OnCreate(loading);
    // An object being loaded does not announce itself here; only one created afterwards does.
    if (!loading)
        NotifyGraph();
}

void CGraphConnection::NotifyGraph()
{
    // The graph need not be the direct parent: the search climbs through any objects between and
    // stops at the first graph, so an outer one is not told. Without a graph above, nothing
    // happens.
    for (std::shared_ptr<CHierarchyObject> parent = GetParent(); parent; parent = parent->GetParent())
    {
        if (const std::shared_ptr<CGraph> graph = DynamicCast<CGraph>(parent))
        {
            graph->RefreshConnection(GetSelfAs<CGraphConnection>());
            return;
        }
    }
}

void CGraphConnection::Update(float frameTime)
{
    CHierarchyObject::Update(frameTime);
    // The lines are asked for first: the ends are looked up (and held) only to be drawn, and most frames
    // draw none.
    IGfxRenderer* renderer = GraphDebugRenderer();
    if (renderer == nullptr)
        return;
    const std::shared_ptr<CGraphNode> start = GetStartNode();
    const std::shared_ptr<CGraphNode> end = GetEndNode();
    if (!start || !end)
        return;
    const vec2 from = start->GetPositionAbsolute();
    const vec2 to = end->GetPositionAbsolute();
    // For ends at 0 and 100 the cuts lie at 25 and 75. The outer quarters show the state of the
    // node they touch, the middle half that of the connection, so it is visible which of the three
    // is switched off.
    const vec2 quarter = from + (to - from) * 0.25f;
    const vec2 threeQuarters = from + (to - from) * 0.75f;
    renderer->AddDebugLine(from, quarter, DebugColour(76, 196, 23, start->IsActive()));
    renderer->AddDebugLine(quarter, threeQuarters, DebugColour(21, 137, 255, m_Active));
    // The last quarter takes another colour when the connection is one-way, which marks the end it
    // leads to.
    renderer->AddDebugLine(threeQuarters, to,
                           m_Bidirectional ? DebugColour(76, 196, 23, end->IsActive())
                                           : DebugColour(246, 34, 23, end->IsActive()));
}
} // namespace Tovra
