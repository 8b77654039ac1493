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
    {
        m_Connections.push_back(connection);
        m_RawConnections.push_back(connection.get());
    }
    for (CHierarchyObject* child : object->GetChildren())
        CollectConnections(child->GetSelfAs<CHierarchyObject>());
}

uint32_t CGraph::IndexOf(const std::shared_ptr<CGraphNode>& node)
{
    const auto found = m_NodeIndex.find(node.get());
    if (found != m_NodeIndex.end())
        return found->second;
    const auto index = static_cast<uint32_t>(m_Nodes.size());
    m_Nodes.push_back({node, node.get(), {}});
    m_NodeIndex.emplace(node.get(), index);
    return index;
}

uint32_t CGraph::FindIndex(const std::shared_ptr<CGraphNode>& node) const
{
    const auto found = m_NodeIndex.find(node.get());
    if (found == m_NodeIndex.end())
        return kNoNode;
    // Another node made where a destroyed one lived is not that node.
    const std::weak_ptr<CGraphNode>& known = m_Nodes[found->second].m_Node;
    return !known.owner_before(node) && !node.owner_before(known) ? found->second : kNoNode;
}

CGraphConnection* CGraph::LiveConnection(int32_t index) const
{
    const auto at = static_cast<size_t>(index);
    return index >= 0 && at < m_Connections.size() && !m_Connections[at].expired() ? m_RawConnections[at]
                                                                                   : nullptr;
}

CGraphNode* CGraph::LiveNode(uint32_t index) const
{
    const SNodeEntry& entry = m_Nodes[index];
    return entry.m_Node.expired() ? nullptr : entry.m_Raw;
}

void CGraph::Rebuild()
{
    m_Connections.clear();
    m_RawConnections.clear();
    m_Nodes.clear();
    m_NodeIndex.clear();
    m_FlatDirty = true;
    CollectConnections(GetSelfAs<CHierarchyObject>());
    for (size_t i = 0; i < m_Connections.size(); ++i)
    {
        const std::shared_ptr<CGraphConnection> connection = m_Connections[i].lock();
        const uint32_t start = IndexOf(connection->GetStartNode());
        const uint32_t end = IndexOf(connection->GetEndNode());
        const uint32_t distance = connection->GetDistance();
        m_Nodes[start].m_Edges.push_back({end, distance, static_cast<int32_t>(i)});
        if (connection->IsBidirectional())
            m_Nodes[end].m_Edges.push_back({start, distance, static_cast<int32_t>(i)});
    }
}

void CGraph::RefreshConnection(const std::shared_ptr<CGraphConnection>& connection)
{
    const auto found = std::find(m_RawConnections.begin(), m_RawConnections.end(), connection.get());
    if (!connection || found == m_RawConnections.end())
        return;
    const int32_t index = static_cast<int32_t>(found - m_RawConnections.begin());
    m_FlatDirty = true;
    const uint32_t start = IndexOf(connection->GetStartNode());
    const uint32_t end = IndexOf(connection->GetEndNode());
    const uint32_t distance = connection->GetDistance();
    for (SGraphEdge& edge : m_Nodes[start].m_Edges)
    {
        if (edge.m_Connection == index)
        {
            edge.m_Distance = distance;
            break;
        }
    }
    std::vector<SGraphEdge>& fromEnd = m_Nodes[end].m_Edges;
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

void CGraph::FlattenEdges()
{
    m_FlatEdges.clear();
    m_FlatStart.assign(m_Nodes.size() + 1, 0);
    for (size_t i = 0; i < m_Nodes.size(); ++i)
    {
        m_FlatStart[i] = static_cast<uint32_t>(m_FlatEdges.size());
        m_FlatEdges.insert(m_FlatEdges.end(), m_Nodes[i].m_Edges.begin(), m_Nodes[i].m_Edges.end());
    }
    m_FlatStart[m_Nodes.size()] = static_cast<uint32_t>(m_FlatEdges.size());
    m_FlatDirty = false;
}

void CGraph::AskWhatIsOpen()
{
    // One pass over every node and connection before the search: the questions do not wait for each other,
    // so the processor has many objects on the way at once, where asking each as the search first reaches
    // it waits for one object after another.
    const size_t nodes = m_Nodes.size();
    for (size_t i = 0; i < nodes; ++i)
    {
        const SNodeEntry& entry = m_Nodes[i];
        m_NodeOpen[i] = !entry.m_Node.expired() && entry.m_Raw != nullptr && entry.m_Raw->IsActive() ? 1 : 0;
    }
    const size_t connections = m_Connections.size();
    for (size_t i = 0; i < connections; ++i)
    {
        const CGraphConnection* connection = m_RawConnections[i];
        m_ConnectionOpen[i] = !m_Connections[i].expired() && connection->IsActive() ? 1 : 0;
    }
}

bool CGraph::FindPath(const std::shared_ptr<CGraphNode>& start, const std::shared_ptr<CGraphNode>& target,
                      std::vector<SGraphPathSegment>& path)
{
    if (!start || !target || start == target || !start->IsActive() || !target->IsActive())
        return false;
    const uint32_t from = FindIndex(start);
    const uint32_t to = FindIndex(target);
    if (from == kNoNode || to == kNoNode)
        return false;
    if (m_FlatDirty)
        FlattenEdges();
    if (m_Stamp.size() < m_Nodes.size())
    {
        m_Cost.resize(m_Nodes.size());
        m_Previous.resize(m_Nodes.size());
        m_Via.resize(m_Nodes.size());
        m_Stamp.resize(m_Nodes.size(), 0);
        m_NodeOpen.resize(m_Nodes.size(), 0);
    }
    if (m_ConnectionOpen.size() < m_Connections.size())
        m_ConnectionOpen.resize(m_Connections.size(), 0);
    if (++m_Search == 0)
    {
        std::fill(m_Stamp.begin(), m_Stamp.end(), 0);
        m_Search = 1;
    }
    AskWhatIsOpen();
    // A heap ordered by cost, then by when an entry was queued: the same order as a list kept sorted with
    // each new entry after those of equal cost. An entry overtaken by a cheaper way is left in and skipped.
    const auto later = [](const SOpen& a, const SOpen& b) { return a.m_Key > b.m_Key; };
    uint32_t order = 0;
    m_Open.clear();
    m_Stamp[from] = m_Search;
    m_Cost[from] = 0;
    m_Previous[from] = kNoNode;
    m_Via[from] = -1;
    m_Open.push_back({order++, from});
    while (!m_Open.empty())
    {
        std::pop_heap(m_Open.begin(), m_Open.end(), later);
        const SOpen current = m_Open.back();
        m_Open.pop_back();
        if (current.Cost() != m_Cost[current.m_Node])
            continue;
        if (current.m_Node == to)
            break;
        // Every node queued was found open in this search (the start was checked above), and nothing the
        // search calls can end one meanwhile: its object is not asked again.
        const uint32_t end = m_FlatStart[current.m_Node + 1];
        for (uint32_t e = m_FlatStart[current.m_Node]; e < end; ++e)
        {
            const SGraphEdge& edge = m_FlatEdges[e];
            // The records first: a way that would not be cheaper is skipped without touching the objects.
            const uint64_t cost = std::min(current.Cost() + edge.m_Distance, kMostCost);
            const uint32_t next = edge.m_Neighbour;
            if (m_Stamp[next] == m_Search && m_Cost[next] <= cost)
                continue;
            const auto via = static_cast<size_t>(edge.m_Connection);
            if (m_NodeOpen[next] == 0 || edge.m_Connection < 0 || via >= m_Connections.size() ||
                m_ConnectionOpen[via] == 0)
                continue;
            m_Stamp[next] = m_Search;
            m_Cost[next] = cost;
            m_Previous[next] = current.m_Node;
            m_Via[next] = edge.m_Connection;
            m_Open.push_back({cost << 32 | order++, next});
            std::push_heap(m_Open.begin(), m_Open.end(), later);
        }
    }
    m_Open.clear();
    if (m_Stamp[to] != m_Search)
        return false;
    // Each node is walked back to once at the most, whatever the records say. The way is counted first and
    // its steps written from the back into the caller's list; a way that breaks off leaves the list as it was.
    size_t length = 0;
    for (uint32_t at = to; at != from && at != kNoNode && length < m_Nodes.size(); at = m_Previous[at])
        ++length;
    const size_t first = path.size();
    path.resize(first + length);
    size_t slot = first + length;
    uint32_t node = to;
    // A step's start is the next step's end: each node is locked once.
    std::shared_ptr<CGraphNode> here = m_Nodes[node].m_Node.lock();
    for (size_t guard = 0; node != from && node != kNoNode && guard < m_Nodes.size(); ++guard)
    {
        const uint32_t previous = m_Previous[node];
        // Nothing here can end the connection: it is asked without a reference of its own.
        const CGraphConnection* connection = LiveConnection(m_Via[node]);
        std::shared_ptr<CGraphNode> previousNode = previous != kNoNode ? m_Nodes[previous].m_Node.lock() : nullptr;
        if (!previousNode || !here || connection == nullptr || slot == first)
            break;
        SGraphPathSegment& step = path[--slot];
        if (connection->GetStep(here.get(), step.m_Distance, step.m_Animation, step.m_ReverseAnimation))
        {
            step.m_CustomAnimation = connection->GetCustomAnimation();
            step.m_ReverseCustomAnimation = connection->GetReverseCustomAnimation();
        }
        else
        {
            step.m_CustomAnimation = connection->GetReverseCustomAnimation();
            step.m_ReverseCustomAnimation = connection->GetCustomAnimation();
        }
        step.m_From = previousNode;
        step.m_To = std::move(here);
        here = std::move(previousNode);
        node = previous;
    }
    if (node != from || slot != first)
    {
        path.resize(first);
        return false;
    }
    return true;
}
} // namespace Tovra
