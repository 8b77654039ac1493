#pragma once
// The walkable graph of a point-and-click scene: the connections in its subtree, in depth-first order, join
// its nodes, and it answers the cheapest way from one node to another. Among ways of equal cost the one found
// first wins, which follows the order of the connections.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"

namespace Tovra
{
class CGraphConnection;
class CGraphNode;

// One step of a found way, and what a character turning back in the middle of it walks with.
struct SGraphPathSegment
{
    std::shared_ptr<CGraphNode> m_From;
    std::shared_ptr<CGraphNode> m_To;
    uint32_t m_Distance = 0;
    EGraphCharacterAnimation::Type m_Animation = EGraphCharacterAnimation::Auto;
    EGraphCharacterAnimation::Type m_ReverseAnimation = EGraphCharacterAnimation::Auto;
    std::string m_CustomAnimation;
    std::string m_ReverseCustomAnimation;
};

struct SGraphEdge
{
    std::weak_ptr<CGraphNode> m_Neighbour;
    uint32_t m_Distance = 0;
    int32_t m_Connection = -1;
};

class CGraph : public CHierarchyObject
{
    TV_RTTI_CLASS(CGraph, CHierarchyObject)

public:
    // Costs add up in 64 bits and stop here: a sum of unwalkable distances stays the largest distance.
    static constexpr uint64_t kMostCost = 4294967295u;

    void OnLoad() override;
    // In a map opened only for a report the graph follows every child added or removed; in one loaded for
    // play only a rebuild does.
    void AddChild(CHierarchyObject* child) override;
    void RemChild(uint32_t index) override;
    void Rebuild();
    // The steps from start to target in walking order, appended to the path; false (and nothing appended)
    // when there is no way, the ends are missing, the same or inactive.
    bool FindPath(const std::shared_ptr<CGraphNode>& start, const std::shared_ptr<CGraphNode>& target,
                  std::vector<SGraphPathSegment>& path);
    // Brings the stored edges of one connection up to date (a connection made or changed after the load).
    void RefreshConnection(const std::shared_ptr<CGraphConnection>& connection);
    const std::vector<std::weak_ptr<CGraphConnection>>& GetConnections() const { return m_Connections; }

private:
    using SNodeKey = std::owner_less<std::weak_ptr<CGraphNode>>;
    struct SBest
    {
        std::weak_ptr<CGraphNode> m_Previous;
        uint64_t m_Cost = 0;
        int32_t m_Connection = -1;
    };
    struct SOpen
    {
        std::weak_ptr<CGraphNode> m_Node;
        uint64_t m_Cost = 0;
    };

    bool IsLoadedForReport() const;
    void CollectConnections(const std::shared_ptr<CHierarchyObject>& object);
    std::vector<SGraphEdge>& EdgesOf(const std::shared_ptr<CGraphNode>& node);
    std::shared_ptr<CGraphConnection> ConnectionAt(int32_t index) const;

    std::vector<std::weak_ptr<CGraphConnection>> m_Connections;
    std::map<std::weak_ptr<CGraphNode>, std::vector<SGraphEdge>, SNodeKey> m_Edges;
    std::vector<SOpen> m_Open;
    std::map<std::weak_ptr<CGraphNode>, SBest, SNodeKey> m_Best;
};
} // namespace Tovra
