/*
 * Walks a character over a graph one connection at a time. A request enters through MoveToNode,
 * GoTo asks the graph for a path and starts only its first step, and Update moves the character
 * along it. ArriveAtStepNode then searches again from the node reached, so the path itself is
 * never stored. While walking, m_CurrentNode is the node left and m_Step.m_Goal the one ahead;
 * standing after a walk, both are the same node. Transitions between two pictures hold the walk
 * until they have played.
 */
#include "core/Source/GameObjects/Characters/CGraphCharacter.h"

#include <cmath>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/Base/NiloString.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/GameObjects/Characters/CGraph.h"
#include "core/Source/GameObjects/Characters/CGraphNode.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Widgets/ControlsCommon.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CGraphCharacter, 0)

namespace
{
// A weak pointer, so being the default does not keep a character alive. The function-local static
// is built at first use, whatever order other statics are built in.
std::weak_ptr<CGraphCharacter>& DefaultCharacter()
{
    static std::weak_ptr<CGraphCharacter> character;
    return character;
}

// A scale that is not a number would spread into the position; such a node carries the character unscaled.
float ScaleAt(const std::shared_ptr<CGraphNode>& node)
{
    const float scale = node ? node->GetCharacterScale() : 1.0f;
    return std::isfinite(scale) ? scale : 1.0f;
}
} // namespace

// GetAnimationName and RegisterMembers index this table by animation value. An entry out of order
// would put a file under the wrong caption and play it for the wrong direction.
std::string CGraphCharacter::* const CGraphCharacter::kDirectionFields[8] = {
    &CGraphCharacter::m_ForwardAnimation,      &CGraphCharacter::m_BackwardAnimation,
    &CGraphCharacter::m_LeftAnimation,         &CGraphCharacter::m_RightAnimation,
    &CGraphCharacter::m_ForwardLeftAnimation,  &CGraphCharacter::m_ForwardRightAnimation,
    &CGraphCharacter::m_BackwardLeftAnimation, &CGraphCharacter::m_BackwardRightAnimation,
};

bool CGraphCharacter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Graph", &CGraphCharacter::m_Graph));
    type->AddField(CreateField("", "Movement Speed", &CGraphCharacter::m_MovementSpeed));
    for (uint32_t direction = 0; direction < 8; ++direction)
    {
        const std::string caption = EGraphCharacterAnimation::ToString(direction) + " Animation";
        type->AddField(CreateField("", caption.c_str(), kDirectionFields[direction])) |
            FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter);
    }
    type->AddField(CreateField("", "Idle Animation", &CGraphCharacter::m_IdleAnimation)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Current Node", &CGraphCharacter::m_CurrentNode));
    type->AddTrigger(CreateTrigger<bool>(kOnMoveEnded));
    return true;
}

std::shared_ptr<CGraphCharacter> CGraphCharacter::GetDefaultCharacter()
{
    return DefaultCharacter().lock();
}

void CGraphCharacter::OnLoad()
{
    CPanel::OnLoad();
    // A later character does not displace a living default. When the default dies, characters
    // already loaded are not promoted; the next one to run OnLoad takes the place.
    if (DefaultCharacter().expired())
        DefaultCharacter() = GetSelfAs<CGraphCharacter>();
}

void CGraphCharacter::EnterLocation()
{
    CPanel::EnterLocation();
    // A saved game keeps the node a character last reached, and its place and picture, but not the walk it
    // was on: continued in the middle of a step it stood between two nodes showing its walk, and its next
    // walk started with a jump to the node. Not walking, it stands on its node, idle.
    const std::shared_ptr<CGraphNode> node = m_CurrentNode.lock();
    if (m_Walking || m_TransitionPlaying || !node)
        return;
    SetPosition(PlaceOf(node));
    const float scale = ScaleAt(node);
    SetScale(vec2{scale, scale});
    // Without an idle file the picture the character already has stays, instead of being replaced
    // by an empty name.
    if (!m_IdleAnimation.empty())
        ShowLooped(m_IdleAnimation);
}

std::shared_ptr<CGraph> CGraphCharacter::GetGraph() const
{
    return m_Graph.lock();
}

void CGraphCharacter::SetGraph(const std::shared_ptr<CGraph>& graph)
{
    m_Graph = reference_ptr<CGraph>(graph);
}

std::string CGraphCharacter::GetAnimationName(EGraphCharacterAnimation::Type animation,
                                              const std::string& custom) const
{
    // Values below 8 are the walking directions and index the table directly. Values such as None
    // or an unresolved Auto fall through to the empty name.
    if (animation < 8)
        return this->*kDirectionFields[animation];
    switch (animation)
    {
    case EGraphCharacterAnimation::Idle:
        return m_IdleAnimation;
    case EGraphCharacterAnimation::Custom:
        return custom;
    default:
        return std::string();
    }
}

vec2 CGraphCharacter::PlaceOf(const std::shared_ptr<CGraphNode>& node)
{
    // The node may have another parent than the character, so its place goes through world space
    // into the space SetPosition works in.
    return WorldToParent(node->GetPositionAbsolute(), false);
}

void CGraphCharacter::ShowLooped(const std::string& name)
{
    SetTexture(name);
    SetLoop(true);
    Play();
}

bool CGraphCharacter::MoveToNode(const std::shared_ptr<CGraphNode>& node, bool& moving)
{
    // Set before the first exit: a null node or a failed GoTo returns false with moving still
    // true, so moving has a meaning only together with a true result.
    moving = true;
    if (!node)
        return false;
    const std::shared_ptr<CGraphNode> current = m_CurrentNode.lock();
    if (!current)
    {
        m_CurrentNode = reference_ptr<CGraphNode>(node);
        // Goal and current node must agree while the character stands; GoTo reads a difference
        // between them as a step under way.
        m_Step.m_Goal = node;
        SetPosition(PlaceOf(node));
        const float scale = ScaleAt(node);
        SetScale(vec2{scale, scale});
        ShowLooped(m_IdleAnimation);
        moving = false;
        return true;
    }
    // Standing on the node is being there, also while the arrival's transition still plays: no later
    // "OnMoveEnded" would come for a request that did not walk.
    if (!m_Walking && current == node)
    {
        moving = false;
        return true;
    }
    return GoTo(node);
}

bool CGraphCharacter::WalkToNode(const std::shared_ptr<CGraphNode>& node)
{
    bool moving = false;
    return MoveToNode(node, moving);
}

bool CGraphCharacter::IsInNode(const std::shared_ptr<CGraphNode>& node) const
{
    // The test of node keeps a null request from matching a character that is on no node.
    return node && !m_Walking && !m_TransitionPlaying && m_CurrentNode.lock() == node;
}

bool CGraphCharacter::GoTo(const std::shared_ptr<CGraphNode>& node)
{
    // A null node means the move goes on after a step: the stored destination is used and no
    // trigger fires, since it is still the same move.
    const std::shared_ptr<CGraphNode> target = node ? node : m_Destination.lock();
    const std::shared_ptr<CGraph> graph = GetGraph();
    if (!target || !graph)
        return false;
    if (node)
    {
        // Fired before m_Destination changes and before the path is searched, so listeners hear
        // true for a new request even if no path is found afterwards.
        FireTriggerWith<bool>(*this, kOnMoveEnded, true);
        m_Destination = node;
    }
    const std::shared_ptr<CGraphNode> current = m_CurrentNode.lock();
    const std::shared_ptr<CGraphNode> goal = m_Step.m_Goal.lock();
    // Going back to the node just left needs no search: the step is reversed where the character
    // is.
    if (target == current)
        return current == goal ? true : TurnAround();
    if (target == goal)
        return true;
    std::vector<SGraphPathSegment> path;
    if (!graph->FindPath(current, target, path) || path.empty())
        return false;
    const SGraphPathSegment& first = path.front();
    // The best path begins with the step already under way, so the walk just continues; arrival
    // picks up the rest of the new path.
    if (first.m_To == goal)
        return true;
    // The path leads another way from the node left, and a character between two nodes cannot
    // start it from there. It returns to that node first, and ArriveAtStepNode then goes on to the
    // new destination.
    if (m_Walking)
        return TurnAround();
    SGraphStep step;
    step.m_Goal = first.m_To;
    // A distance of 240 at speed 120 takes 2 units of frame time. A speed that is not positive is
    // replaced by a factor of 0.001, which avoids the division and makes the step nearly instant:
    // 0.24 for the same distance.
    step.m_Duration = static_cast<float>(first.m_Distance) * (m_MovementSpeed > 0.0f ? 1.0f / m_MovementSpeed : 0.001f);
    step.m_StartScale = ScaleAt(first.m_From);
    step.m_EndScale = ScaleAt(first.m_To);
    // Both places are taken once, at the start; a node that moves during the step is not followed
    // until the next one.
    step.m_StartPosition = PlaceOf(first.m_From);
    step.m_EndPosition = PlaceOf(first.m_To);
    step.m_Animation = GetAnimationName(first.m_Animation, first.m_CustomAnimation);
    step.m_ReverseAnimation = GetAnimationName(first.m_ReverseAnimation, first.m_ReverseCustomAnimation);
    return StartStep(step);
}

bool CGraphCharacter::TurnAround()
{
    if (!m_Walking)
        return false;
    // Must come before the names are swapped, as it leads from the walk now shown to the opposite
    // one.
    PlayTransition(m_Step.m_Animation, m_Step.m_ReverseAnimation);
    const std::shared_ptr<CGraphNode> left = m_CurrentNode.lock();
    m_CurrentNode = reference_ptr<CGraphNode>(m_Step.m_Goal.lock());
    m_Step.m_Goal = left;
    // With the ends swapped, the rest of the way becomes the part done: 0.25 turns into 0.75. The
    // easing in Update is symmetric under this exchange, so the character does not jump even when
    // the two scales differ.
    m_Progress = 1.0f - m_Progress;
    m_StepStartPending = true;
    std::swap(m_Step.m_Animation, m_Step.m_ReverseAnimation);
    std::swap(m_Step.m_StartPosition, m_Step.m_EndPosition);
    std::swap(m_Step.m_StartScale, m_Step.m_EndScale);
    return true;
}

bool CGraphCharacter::StartStep(const SGraphStep& step)
{
    PlayTransition(GetTextureName(), step.m_Animation);
    m_Step = step;
    m_Progress = 0.0f;
    m_Walking = true;
    m_StepStartPending = true;
    return true;
}

bool CGraphCharacter::PlayTransition(const std::string& from, const std::string& to)
{
    std::string name;
    // For example, idle.png and left.png ask for idle_to_left.png.
    InsertBeforeExtension(from, "_to_" + RemoveFileExtension(to), name);
    const std::shared_ptr<IFileSystem>& files = SceneServices().m_FileSystem;
    if (files && files->FileExists(name))
    {
        m_TransitionAnimation = name;
        m_TransitionPlaying = true;
        m_TransitionStartPending = true;
        return true;
    }
    // Also drops a transition still playing or waiting from an earlier call, so that Update goes
    // straight on.
    m_TransitionPlaying = false;
    m_TransitionStartPending = false;
    return false;
}

void CGraphCharacter::Update(float frameTime)
{
    CPanel::Update(frameTime);
    // Written as a negation so that a NaN time is turned away as well as zero and negative ones.
    if (!(frameTime > 0.0f))
        return;
    if (m_TransitionPlaying)
    {
        if (m_TransitionStartPending)
        {
            m_TransitionStartPending = false;
            SetTexture(m_TransitionAnimation);
            SetLoop(false);
            Play();
            // Progress does not advance while a transition plays, so the character stays in place
            // until it has ended.
            return;
        }
        // A still image never ends of itself: it is shown for one frame.
        if (IsPlaying())
            return;
        OnAnimationEnd();
    }
    if (!m_Walking)
        return;
    // Delayed until any transition is over, so the walk picture does not overwrite it and the
    // leave event comes when the movement really begins. After TurnAround the node left is the
    // former goal.
    if (m_StepStartPending)
    {
        m_StepStartPending = false;
        ShowLooped(m_Step.m_Animation);
        if (const std::shared_ptr<CGraphNode> node = m_CurrentNode.lock())
            node->FireLeave();
    }
    // Progress is the fraction of the step's time: a frame of 0.5 in a step of 2 adds 0.25. A step
    // without duration completes in one frame.
    m_Progress += m_Step.m_Duration > 0.0f ? frameTime / m_Step.m_Duration : 1.0f;
    const float s0 = m_Step.m_StartScale;
    const float s1 = m_Step.m_EndScale;
    if (m_Progress < 1.0f)
    {
        const float t = m_Progress;
        const float mean = s0 + 0.5f * (s1 - s0);
        // Speed in proportion to the scale needs a positive mean; otherwise the walk is even.
        float u = t;
        // Integral of a scale going evenly from s0 to s1 over time, divided by its mean so that t
        // = 1 gives u = 1. From scale 1 to 0.5 at half time: (0.5 - 0.0625) / 0.75 = 0.583, past
        // the middle, because the larger figure moves faster.
        if (mean > 0.0f && std::isfinite(mean))
            u = (t * s0 + 0.5f * t * t * (s1 - s0)) / mean;
        SetPosition(m_Step.m_StartPosition + (m_Step.m_EndPosition - m_Step.m_StartPosition) * u);
        const float scale = s0 + (s1 - s0) * u;
        SetScale(vec2{scale, scale});
        return;
    }
    // Time beyond the end of the step is dropped, so the character lands exactly on the node.
    SetPosition(m_Step.m_EndPosition);
    SetScale(vec2{s1, s1});
    ArriveAtStepNode();
}

void CGraphCharacter::ArriveAtStepNode()
{
    // Cleared before the enter event and GoTo: while it is set, GoTo would turn around instead of
    // starting the next step.
    m_Walking = false;
    const std::shared_ptr<CGraphNode> node = m_Step.m_Goal.lock();
    m_CurrentNode = reference_ptr<CGraphNode>(node);
    if (node)
        node->FireEnter();
    // The destination is read after FireEnter, so a new request made by a listener there is the
    // one that counts.
    if (node && node == m_Destination.lock())
    {
        FinishMove(false);
        return;
    }
    // The way on was switched off meanwhile: the walk ends here, and whoever waits for it hears so.
    if (!GoTo(nullptr))
    {
        m_Destination.reset();
        // True although no new walk replaced this one: false is kept for reaching the destination.
        FinishMove(true);
    }
}

void CGraphCharacter::FinishMove(bool replaced)
{
    // With a transition, the idle picture follows in OnAnimationEnd. The trigger does not wait for
    // it, so IsInNode can still be false while listeners run.
    if (!PlayTransition(GetTextureName(), m_IdleAnimation))
        ShowLooped(m_IdleAnimation);
    FireTriggerWith<bool>(*this, kOnMoveEnded, replaced);
}

void CGraphCharacter::OnAnimationEnd()
{
    m_TransitionPlaying = false;
    // During a walk nothing is shown here, since the pending step start in Update puts up the
    // walking picture.
    if (!m_Walking)
        ShowLooped(m_IdleAnimation);
}

void CGraphCharacter::UpdateGfx(bool unused)
{
    CPanel::UpdateGfx(unused);
    const std::shared_ptr<CGraphNode> node = m_CurrentNode.lock();
    if (!node)
        return;
    // The character sorts among the scene where its node stands, its departure node's place until it
    // arrives.
    for (const auto& drawable : GetDrawables())
    {
        if (drawable)
            drawable->SetRenderOrder(static_cast<uint32_t>(node->GetRenderOrder()));
    }
}
} // namespace Tovra
