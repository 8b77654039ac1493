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
#include "tools/bench/BenchPairing.h"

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

// One search a step: the graph's, into a list it clears first.
struct SEngineSearch
{
    explicit SEngineSearch(SGraphRig& rig) : m_Rig(rig) {}
    bool operator()()
    {
        m_Path.clear();
        const bool found = m_Rig.m_Graph->FindPath(m_Rig.m_Nodes.front(), m_Rig.m_Nodes.back(), m_Path);
        m_Steps += m_Path.size();
        return found;
    }
    SGraphRig& m_Rig;
    std::vector<SGraphPathSegment> m_Path;
    size_t m_Steps = 0;
};

// The textbook search over the rig's plain edges, the way walked back into a list of node numbers.
struct SBareSearch
{
    explicit SBareSearch(SGraphRig& rig) : m_Rig(rig), m_Count(rig.m_Edges.size()), m_Cost(m_Count), m_Previous(m_Count)
    {
    }
    bool operator()()
    {
        m_Cost.assign(m_Count, std::numeric_limits<uint64_t>::max());
        m_Previous.assign(m_Count, -1);
        using SEntry = std::pair<uint64_t, int>;
        std::priority_queue<SEntry, std::vector<SEntry>, std::greater<SEntry>> open;
        const int target = static_cast<int>(m_Count) - 1;
        m_Cost[0] = 0;
        open.push({0, 0});
        while (!open.empty())
        {
            const auto [c, node] = open.top();
            open.pop();
            if (node == target)
                break;
            if (c > m_Cost[static_cast<size_t>(node)])
                continue;
            for (const SGridEdge& edge : m_Rig.m_Edges[static_cast<size_t>(node)])
            {
                const uint64_t next = c + edge.m_Distance;
                if (next < m_Cost[static_cast<size_t>(edge.m_To)])
                {
                    m_Cost[static_cast<size_t>(edge.m_To)] = next;
                    m_Previous[static_cast<size_t>(edge.m_To)] = node;
                    open.push({next, edge.m_To});
                }
            }
        }
        m_Path.clear();
        for (int node = target; node > 0; node = m_Previous[static_cast<size_t>(node)])
            m_Path.push_back(node);
        m_Steps += m_Path.size();
        return !m_Path.empty();
    }
    SGraphRig& m_Rig;
    size_t m_Count;
    std::vector<uint64_t> m_Cost;
    std::vector<int> m_Previous;
    std::vector<int> m_Path;
    size_t m_Steps = 0;
};

void GraphFindPathEngine(benchmark::State& state)
{
    CBenchEngineScope engine("tovra_bench_graph_path");
    SGraphRig rig;
    SEngineSearch search(rig);
    for (auto _ : state)
        search();
    benchmark::DoNotOptimize(search.m_Steps);
    state.counters["steps"] = static_cast<double>(search.m_Path.size());
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}

void GraphFindPathBare(benchmark::State& state)
{
    CBenchEngineScope engine("tovra_bench_graph_path");
    SGraphRig rig;
    SBareSearch search(rig);
    for (auto _ : state)
        search();
    benchmark::DoNotOptimize(search.m_Steps);
    state.counters["steps"] = static_cast<double>(search.m_Path.size());
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}

// Both searches in the same rounds (BenchPairing.h): the two sides above, run seconds apart, swung from 2.1x
// to 3.8x between two runs on the shared machine.
void GraphFindPathPaired(benchmark::State& state)
{
    CBenchEngineScope engine("tovra_bench_graph_path");
    SGraphRig rig;
    SEngineSearch engineSearch(rig);
    SBareSearch bareSearch(rig);
    MeasurePaired(state, 200, engineSearch, bareSearch, "a search found no way");
    benchmark::DoNotOptimize(engineSearch.m_Steps + bareSearch.m_Steps);
}
} // namespace

BENCHMARK(GraphFindPathEngine)->Name("GraphFindPath/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(GraphFindPathBare)->Name("GraphFindPath/bare")->Unit(benchmark::kMicrosecond);
// 41 rounds (40 counted) of 200 searches a side.
BENCHMARK(GraphFindPathPaired)->Name("GraphFindPathPaired")->Unit(benchmark::kMicrosecond)->Iterations(41);
} // namespace Tovra::Bench
