#pragma once
// The walkable graph of a point-and-click scene: the connections in its subtree, in depth-first order, join
// its nodes, and it answers the cheapest way from one node to another. Among ways of equal cost the one found
// first wins, which follows the order of the connections.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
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

// A way out of a node: the neighbour by its place in the graph's node list.
struct SGraphEdge
{
    uint32_t m_Neighbour = 0;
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
    // Nodes are numbered when the graph is built, so the search keeps its records in plain arrays and
    // takes no allocation once they have grown to the graph's size.
    struct SNodeEntry
    {
        std::weak_ptr<CGraphNode> m_Node;
        CGraphNode* m_Raw = nullptr;
        std::vector<SGraphEdge> m_Edges;
    };
    // An entry of the open list: the cost (never above kMostCost, so 32 bits) over the order it was queued
    // in, so that one comparison puts the cheapest first and, among equal costs, the one queued first.
    struct SOpen
    {
        uint64_t m_Key = 0;
        uint32_t m_Node = 0;
        uint64_t Cost() const { return m_Key >> 32; }
    };

    bool IsLoadedForReport() const;
    void CollectConnections(const std::shared_ptr<CHierarchyObject>& object);
    // The number of the node (the empty reference has one too), made when missing.
    uint32_t IndexOf(const std::shared_ptr<CGraphNode>& node);
    // The number of a node that is still there; kNoNode otherwise.
    uint32_t FindIndex(const std::shared_ptr<CGraphNode>& node) const;
    // The connection while it exists, without taking a reference (the search runs on the main thread,
    // where nothing is destroyed under it).
    CGraphConnection* LiveConnection(int32_t index) const;
    CGraphNode* LiveNode(uint32_t index) const;

    static constexpr uint32_t kNoNode = 0xFFFFFFFFu;

    std::vector<std::weak_ptr<CGraphConnection>> m_Connections;
    std::vector<CGraphConnection*> m_RawConnections;
    std::vector<SNodeEntry> m_Nodes;
    std::unordered_map<const CGraphNode*, uint32_t> m_NodeIndex;
    // The edges of every node in one array, node after node, made from the lists when they changed: the
    // search reads them in order instead of from a thousand places.
    void FlattenEdges();
    // Whether each node and each connection may be walked in this search, asked of the objects.
    void AskWhatIsOpen();

    std::vector<SGraphEdge> m_FlatEdges;
    std::vector<uint32_t> m_FlatStart;
    bool m_FlatDirty = true;
    // The search's records, by node number; a record counts only when its stamp is the search's.
    std::vector<uint64_t> m_Cost;
    std::vector<uint32_t> m_Previous;
    std::vector<int32_t> m_Via;
    std::vector<uint32_t> m_Stamp;
    // What this search found of the objects: whether each may be walked.
    std::vector<uint8_t> m_NodeOpen;
    std::vector<uint8_t> m_ConnectionOpen;
    uint32_t m_Search = 0;
    std::vector<SOpen> m_Open;
};
} // namespace Tovra
