#pragma once
// The figure a player moves through a point-and-click scene: a panel standing on a node of a graph that
// walks the cheapest way to another node, one connection at a time, with the animation of each direction,
// scaled by the nodes it walks between. A character shrinking into the distance slows down on screen as it
// shrinks. "OnMoveEnded" says false on arrival, true when a new walk replaces the one in progress.

#include <memory>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Characters/CGraph.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CGraphNode;

class CGraphCharacter : public CPanel
{
    TV_RTTI_CLASS(CGraphCharacter, CPanel)

public:
    static constexpr const char* kOnMoveEnded = "OnMoveEnded";

    // The first character loaded while no earlier one lives: the one node clicks and actions walk.
    static std::shared_ptr<CGraphCharacter> GetDefaultCharacter();

    // Sends the character to the node. moving tells whether the end comes later, through "OnMoveEnded";
    // a character on no node yet is put there at once, and one already standing there is done.
    bool MoveToNode(const std::shared_ptr<CGraphNode>& node, bool& moving);
    bool WalkToNode(const std::shared_ptr<CGraphNode>& node);
    // Standing still on the node: not walking and no transition playing.
    bool IsInNode(const std::shared_ptr<CGraphNode>& node) const;
    std::shared_ptr<CGraph> GetGraph() const;
    void SetGraph(const std::shared_ptr<CGraph>& graph);
    std::shared_ptr<CGraphNode> GetCurrentNode() const { return m_CurrentNode.lock(); }
    bool IsWalking() const { return m_Walking; }
    bool IsTransitionPlaying() const { return m_TransitionPlaying; }
    // The file an animation value names: a direction's field, the idle one, the custom name, or none.
    std::string GetAnimationName(EGraphCharacterAnimation::Type animation, const std::string& custom) const;

    void OnLoad() override;
    void EnterLocation() override;
    void Update(float frameTime) override;
    void UpdateGfx(bool unused = false) override;

protected:
    void OnAnimationEnd() override;

private:
    // The eight walking directions' fields in the order of their animation values.
    static std::string CGraphCharacter::* const kDirectionFields[8];

    struct SGraphStep
    {
        std::weak_ptr<CGraphNode> m_Goal;
        float m_Duration = 0.0f;
        float m_StartScale = 1.0f;
        float m_EndScale = 1.0f;
        vec2 m_StartPosition{0.0f, 0.0f};
        vec2 m_EndPosition{0.0f, 0.0f};
        std::string m_Animation;
        std::string m_ReverseAnimation;
    };

    // With no node: on to the stored destination from where the character stands.
    bool GoTo(const std::shared_ptr<CGraphNode>& node);
    bool TurnAround();
    bool StartStep(const SGraphStep& step);
    // The file named from with "_to_" and to's name put before its extension plays once when it exists.
    bool PlayTransition(const std::string& from, const std::string& to);
    void ArriveAtStepNode();
    // Idle, and "OnMoveEnded" with the flag.
    void FinishMove(bool replaced);
    void ShowLooped(const std::string& name);
    vec2 PlaceOf(const std::shared_ptr<CGraphNode>& node);

    reference_ptr<CGraph> m_Graph;
    float m_MovementSpeed = 120.0f;
    std::string m_ForwardAnimation;
    std::string m_BackwardAnimation;
    std::string m_LeftAnimation;
    std::string m_RightAnimation;
    std::string m_ForwardLeftAnimation;
    std::string m_ForwardRightAnimation;
    std::string m_BackwardLeftAnimation;
    std::string m_BackwardRightAnimation;
    std::string m_IdleAnimation;

    // Saved: a continued game finds the character on the node it stood on (during a walk, the one it left),
    // so the next walk starts there and a request for that node is done at once, as without the break.
    reference_ptr<CGraphNode> m_CurrentNode;
    std::weak_ptr<CGraphNode> m_Destination;
    SGraphStep m_Step;
    float m_Progress = 0.0f;
    std::string m_TransitionAnimation;
    bool m_Walking = false;
    bool m_TransitionPlaying = false;
    bool m_StepStartPending = false;
    bool m_TransitionStartPending = false;
};
} // namespace Tovra
