// The character graph's cheapest-way search on a grid of 1,000 nodes (40 x 25, each joined to its right and
// lower neighbours, 100 apart, every fifth connection given a longer custom distance), corner to corner.
// Beside it a textbook Dijkstra over the same edges with std::priority_queue, indices for nodes and a vector
// for the costs: the difference is the graph's own keeping (nodes by reference, the open list kept in order
// with first-found-first among equal costs, the steps' animations).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "core/Source/GameObjects/Characters/CGraph.h"
#include "core/Source/GameObjects/Characters/CGraphConnection.h"
#include "core/Source/GameObjects/Characters/CGraphNode.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/RTTI/IProperty.h"
#include "tools/bench/BenchEngineScope.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kColumns = 40;
constexpr int kRows = 25;

struct SGridEdge
{
    int m_To;
    uint32_t m_Distance;
};

struct SGraphRig
{
    SGraphRig()
    {
        m_Hierarchy = CHierarchy::Create(false, false);
        auto root = m_Hierarchy->CreateObject<CHierarchyRoot>("graph", nullptr);
        m_Graph = m_Hierarchy->CreateObject<CGraph>("Graph", root);
        for (int i = 0; i < kColumns * kRows; ++i)
        {
            auto node = m_Hierarchy->CreateObject<CGraphNode>("N" + std::to_string(i), root);
            node->SetPosition(
                vec2{static_cast<float>(i % kColumns) * 100.0f, static_cast<float>(i / kColumns) * 100.0f});
            m_Nodes.push_back(node);
        }
        m_Edges.resize(m_Nodes.size());
        int count = 0;
        for (int i = 0; i < kColumns * kRows; ++i)
        {
            for (const int j : {i % kColumns + 1 < kColumns ? i + 1 : -1,
                                i + kColumns < kColumns * kRows ? i + kColumns : -1})
            {
                if (j < 0)
                    continue;
                auto connection =
                    m_Hierarchy->CreateObject<CGraphConnection>("C" + std::to_string(count), m_Graph);
                connection->SetNodes(m_Nodes[static_cast<size_t>(i)], m_Nodes[static_cast<size_t>(j)]);
                if (++count % 5 == 0)
                    connection->GetPropertyByName("Custom Distance")->SetValueFromText("250");
                const uint32_t distance = connection->GetDistance();
                m_Edges[static_cast<size_t>(i)].push_back({j, distance});
                m_Edges[static_cast<size_t>(j)].push_back({i, distance});
            }
        }
        m_Graph->Rebuild();
    }
    ~SGraphRig() { m_Hierarchy->Finalize(); }

    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CGraph> m_Graph;
    std::vector<std::shared_ptr<CGraphNode>> m_Nodes;
    std::vector<std::vector<SGridEdge>> m_Edges;
};

void GraphFindPathEngine(benchmark::State& state)
{
    CBenchEngineScope engine("tovra_bench_graph_path");
    SGraphRig rig;
    std::vector<SGraphPathSegment> path;
    size_t steps = 0;
    for (auto _ : state)
    {
        path.clear();
        rig.m_Graph->FindPath(rig.m_Nodes.front(), rig.m_Nodes.back(), path);
        steps += path.size();
    }
    benchmark::DoNotOptimize(steps);
    state.counters["steps"] = static_cast<double>(path.size());
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}

void GraphFindPathBare(benchmark::State& state)
{
    CBenchEngineScope engine("tovra_bench_graph_path");
    SGraphRig rig;
    const size_t count = rig.m_Edges.size();
    std::vector<uint64_t> cost(count);
    std::vector<int> previous(count);
    std::vector<int> path;
    size_t steps = 0;
    for (auto _ : state)
    {
        cost.assign(count, std::numeric_limits<uint64_t>::max());
        previous.assign(count, -1);
        using SEntry = std::pair<uint64_t, int>;
        std::priority_queue<SEntry, std::vector<SEntry>, std::greater<SEntry>> open;
        const int target = static_cast<int>(count) - 1;
        cost[0] = 0;
        open.push({0, 0});
        while (!open.empty())
        {
            const auto [c, node] = open.top();
            open.pop();
            if (node == target)
                break;
            if (c > cost[static_cast<size_t>(node)])
                continue;
            for (const SGridEdge& edge : rig.m_Edges[static_cast<size_t>(node)])
            {
                const uint64_t next = c + edge.m_Distance;
                if (next < cost[static_cast<size_t>(edge.m_To)])
                {
                    cost[static_cast<size_t>(edge.m_To)] = next;
                    previous[static_cast<size_t>(edge.m_To)] = node;
                    open.push({next, edge.m_To});
                }
            }
        }
        path.clear();
        for (int node = target; node > 0; node = previous[static_cast<size_t>(node)])
            path.push_back(node);
        steps += path.size();
    }
    benchmark::DoNotOptimize(steps);
    state.counters["steps"] = static_cast<double>(path.size());
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}
} // namespace

BENCHMARK(GraphFindPathEngine)->Name("GraphFindPath/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(GraphFindPathBare)->Name("GraphFindPath/bare")->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench
