#include "core/Source/GameObjects/Characters/CGraph.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Characters/CGraphConnection.h"
#include "core/Source/GameObjects/Characters/CGraphNode.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CGraph, 0)

bool CGraph::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

void CGraph::OnLoad()
{
    CHierarchyObject::OnLoad();
    Rebuild();
}

bool CGraph::IsLoadedForReport() const
{
    CHierarchy* hierarchy = GetHierarchyPtr();
    return hierarchy != nullptr && hierarchy->GetCreationFlag1();
}

void CGraph::AddChild(CHierarchyObject* child)
{
    CHierarchyObject::AddChild(child);
    if (IsLoadedForReport())
        Rebuild();
}

void CGraph::RemChild(uint32_t index)
{
    CHierarchyObject::RemChild(index);
    if (IsLoadedForReport())
        Rebuild();
}

void CGraph::CollectConnections(const std::shared_ptr<CHierarchyObject>& object)
{
    if (const std::shared_ptr<CGraphConnection> connection = DynamicCast<CGraphConnection>(object))
        m_Connections.push_back(connection);
    for (CHierarchyObject* child : object->GetChildren())
        CollectConnections(child->GetSelfAs<CHierarchyObject>());
}

std::vector<SGraphEdge>& CGraph::EdgesOf(const std::shared_ptr<CGraphNode>& node)
{
    return m_Edges[node];
}

std::shared_ptr<CGraphConnection> CGraph::ConnectionAt(int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_Connections.size()
               ? m_Connections[static_cast<size_t>(index)].lock()
               : nullptr;
}

void CGraph::Rebuild()
{
    m_Connections.clear();
    m_Edges.clear();
    CollectConnections(GetSelfAs<CHierarchyObject>());
    for (size_t i = 0; i < m_Connections.size(); ++i)
    {
        const std::shared_ptr<CGraphConnection> connection = m_Connections[i].lock();
        const std::shared_ptr<CGraphNode> start = connection->GetStartNode();
        const std::shared_ptr<CGraphNode> end = connection->GetEndNode();
        const uint32_t distance = connection->GetDistance();
        std::vector<SGraphEdge>& fromStart = EdgesOf(start);
        std::vector<SGraphEdge>& fromEnd = EdgesOf(end);
        fromStart.push_back({end, distance, static_cast<int32_t>(i)});
        if (connection->IsBidirectional())
            fromEnd.push_back({start, distance, static_cast<int32_t>(i)});
    }
}

void CGraph::RefreshConnection(const std::shared_ptr<CGraphConnection>& connection)
{
    const auto found = std::find_if(m_Connections.begin(), m_Connections.end(),
                                    [&](const std::weak_ptr<CGraphConnection>& entry)
                                    { return entry.lock() == connection; });
    if (!connection || found == m_Connections.end())
        return;
    const int32_t index = static_cast<int32_t>(found - m_Connections.begin());
    const std::shared_ptr<CGraphNode> start = connection->GetStartNode();
    const std::shared_ptr<CGraphNode> end = connection->GetEndNode();
    const uint32_t distance = connection->GetDistance();
    std::vector<SGraphEdge>& fromStart = EdgesOf(start);
    std::vector<SGraphEdge>& fromEnd = EdgesOf(end);
    for (SGraphEdge& edge : fromStart)
    {
        if (edge.m_Connection == index)
        {
            edge.m_Distance = distance;
            break;
        }
    }
    bool seen = false;
    for (auto edge = fromEnd.begin(); edge != fromEnd.end(); ++edge)
    {
        if (edge->m_Connection != index)
            continue;
        seen = true;
        if (!connection->IsBidirectional())
        {
            fromEnd.erase(edge);
            return;
        }
        edge->m_Distance = distance;
    }
    if (!seen && connection->IsBidirectional())
        fromEnd.push_back({start, distance, index});
}

bool CGraph::FindPath(const std::shared_ptr<CGraphNode>& start, const std::shared_ptr<CGraphNode>& target,
                      std::vector<SGraphPathSegment>& path)
{
    if (!start || !target || start == target || !start->IsActive() || !target->IsActive())
        return false;
    m_Best.clear();
    m_Open.clear();
    m_Open.push_back({start, 0});
    m_Best[start] = {std::weak_ptr<CGraphNode>(), 0, -1};
    while (!m_Open.empty())
    {
        const SOpen current = m_Open.front();
        m_Open.erase(m_Open.begin());
        const std::shared_ptr<CGraphNode> node = current.m_Node.lock();
        if (node == target)
            break;
        const auto edges = m_Edges.find(current.m_Node);
        if (!node || edges == m_Edges.end())
            continue;
        for (const SGraphEdge& edge : edges->second)
        {
            const std::shared_ptr<CGraphNode> neighbour = edge.m_Neighbour.lock();
            const std::shared_ptr<CGraphConnection> connection = ConnectionAt(edge.m_Connection);
            if (!neighbour || !neighbour->IsActive() || !connection || !connection->IsActive())
                continue;
            const uint64_t cost = std::min(current.m_Cost + edge.m_Distance, kMostCost);
            const auto best = m_Best.find(neighbour);
            if (best != m_Best.end() && best->second.m_Cost <= cost)
                continue;
            m_Best[neighbour] = {node, cost, edge.m_Connection};
            m_Open.erase(std::remove_if(m_Open.begin(), m_Open.end(),
                                        [&](const SOpen& entry) { return entry.m_Node.lock() == neighbour; }),
                         m_Open.end());
            // After every entry of the same cost: among equal costs the first found stays first.
            const auto after = std::find_if(m_Open.begin(), m_Open.end(),
                                            [&](const SOpen& entry) { return entry.m_Cost > cost; });
            m_Open.insert(after, {neighbour, cost});
        }
    }
    if (m_Best.find(target) == m_Best.end())
    {
        m_Best.clear();
        m_Open.clear();
        return false;
    }
    std::vector<SGraphPathSegment> steps;
    std::shared_ptr<CGraphNode> node = target;
    // Each node is walked back to once at the most, whatever the records say.
    for (size_t guard = 0; node && node != start && guard <= m_Best.size(); ++guard)
    {
        const SBest& entry = m_Best[node];
        const std::shared_ptr<CGraphNode> previous = entry.m_Previous.lock();
        const std::shared_ptr<CGraphConnection> connection = ConnectionAt(entry.m_Connection);
        if (!previous || !connection)
            break;
        SGraphPathSegment step;
        step.m_From = previous;
        step.m_To = node;
        step.m_Distance = connection->GetDistance();
        if (connection->GetEndNode() == node)
        {
            step.m_Animation = connection->GetForwardAnimation();
            step.m_ReverseAnimation = connection->GetBackwardAnimation();
            step.m_CustomAnimation = connection->GetCustomAnimation();
            step.m_ReverseCustomAnimation = connection->GetReverseCustomAnimation();
        }
        else
        {
            step.m_Animation = connection->GetBackwardAnimation();
            step.m_ReverseAnimation = connection->GetForwardAnimation();
            step.m_CustomAnimation = connection->GetReverseCustomAnimation();
            step.m_ReverseCustomAnimation = connection->GetCustomAnimation();
        }
        steps.push_back(std::move(step));
        node = previous;
    }
    m_Best.clear();
    m_Open.clear();
    if (node != start)
        return false;
    path.insert(path.end(), steps.rbegin(), steps.rend());
    return true;
}
} // namespace Tovra
