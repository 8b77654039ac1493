#pragma once
// A way between two nodes of a character graph: walked both ways or, one-way, from its start to its end only;
// its distance is set by content or worked out from where the nodes stand, in the nodes' scale; and it names
// the animation a character walks it with.

#include <cstdint>
#include <memory>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"

namespace Tovra
{
class CGraphNode;

class CGraphConnection : public CHierarchyObject
{
    TV_RTTI_CLASS(CGraphConnection, CHierarchyObject)

public:
    // The distance of a way that leads to or from no node: never walked.
    static constexpr uint32_t kNoDistance = 4294967295u;

    std::shared_ptr<CGraphNode> GetStartNode() const { return m_StartNode.lock(); }
    std::shared_ptr<CGraphNode> GetEndNode() const { return m_EndNode.lock(); }
    void SetNodes(const std::shared_ptr<CGraphNode>& start, const std::shared_ptr<CGraphNode>& end);
    bool IsActive() const { return m_Active; }
    void SetActive(bool active) { m_Active = active; }
    // Switches "Active" and tells the field's listeners; false (and no notice) when it already was so.
    bool ChangeActive(bool active);

    static SFieldHandle s_ActiveField;
    bool IsBidirectional() const { return m_Bidirectional; }
    const std::string& GetCustomAnimation() const { return m_CustomAnimation; }
    const std::string& GetReverseCustomAnimation() const { return m_ReverseCustomAnimation; }

    uint32_t GetDistance() const;
    EGraphCharacterAnimation::Type GetForwardAnimation() const;
    EGraphCharacterAnimation::Type GetBackwardAnimation() const;
    // A step over this way towards the node: its animation and the one of turning back (the forward pair
    // when the node is the end, the backward pair otherwise), the ends looked up once for both; true when
    // the node is the end. A found way asks it of every step.
    bool GetStepAnimations(const CGraphNode* to, EGraphCharacterAnimation::Type& animation,
                           EGraphCharacterAnimation::Type& reverse) const;
    // GetDistance and GetStepAnimations of one step, both from one look-up of the ends.
    bool GetStep(const CGraphNode* to, uint32_t& distance, EGraphCharacterAnimation::Type& animation,
                 EGraphCharacterAnimation::Type& reverse) const;

    void OnCreate(bool loading) override;
    void Update(float frameTime) override;
    // Tells the nearest graph above of this connection's new state.
    void NotifyGraph();

private:
    uint32_t DistanceBetween(CGraphNode* start, CGraphNode* end) const;
    bool StepAnimationsBetween(CGraphNode* start, CGraphNode* end, const CGraphNode* to,
                               EGraphCharacterAnimation::Type& animation,
                               EGraphCharacterAnimation::Type& reverse) const;

    reference_ptr<CGraphNode> m_StartNode;
    reference_ptr<CGraphNode> m_EndNode;
    bool m_Active = true;
    bool m_Bidirectional = true;
    uint32_t m_CustomDistance = 0;
    uint32_t m_Animation = EGraphCharacterAnimation::Auto;
    std::string m_CustomAnimation;
    // Nothing sets it: a walk from the end over a "Custom" way carries no animation name.
    std::string m_ReverseCustomAnimation;
};

// 0 and 1, 2 and 3, 4 and 7, 5 and 6 swap; the others stay.
EGraphCharacterAnimation::Type GetOppositeAnimation(EGraphCharacterAnimation::Type animation);
} // namespace Tovra
