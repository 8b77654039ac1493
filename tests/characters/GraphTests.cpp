// The character graph loaded from map XML: nodes are widgets placed in the scene, connections under one graph
// join them. The search finds the cheapest way, among equal costs the one whose connections come first; it
// avoids one-way, inactive and missing ends; distances come from the nodes' places in their scale, or from
// content; and a step names the animation it is walked with, its way back the opposite one.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Characters/CGraph.h"
#include "core/Source/GameObjects/Characters/CGraphConnection.h"
#include "core/Source/GameObjects/Characters/CGraphNode.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
namespace
{
const auto* const g_CharactersEnvironment = AddGameEnvironment();

std::string GraphRef(int number)
{
    return "5432:1:0:0:0:0:0:0:0:0:" + std::to_string(number);
}

struct SNodeLook
{
    const char* m_Name;
    float m_X, m_Y;
    std::string m_More;
};

struct SConnectionLook
{
    const char* m_From;
    const char* m_To;
    std::string m_More;
};

class GraphTest : public CControlsFixture
{
protected:
    // Nodes are numbered from 10 in the order given, connections from 50.
    void LoadGraph(const std::vector<SNodeLook>& nodes, const std::vector<SConnectionLook>& connections)
    {
        std::string objects;
        for (size_t i = 0; i < nodes.size(); ++i)
        {
            const SNodeLook& node = nodes[i];
            objects += Object(node.m_Name, "CGraphNode", 10 + static_cast<int>(i),
                              Size(20, 20) +
                                  Prop("Transformation.Position",
                                       std::to_string(node.m_X) + ":" + std::to_string(node.m_Y)) +
                                  node.m_More);
        }
        std::string children;
        for (size_t i = 0; i < connections.size(); ++i)
        {
            const SConnectionLook& connection = connections[i];
            children += Object("Connection" + std::to_string(i), "CGraphConnection", 50 + static_cast<int>(i),
                               Prop("Start Node", Ref(nodes, connection.m_From)) +
                                   Prop("End Node", Ref(nodes, connection.m_To)) + connection.m_More);
        }
        LoadControls(objects + Object("Graph", "CGraph", 5, "", children));
    }
    static std::string Ref(const std::vector<SNodeLook>& nodes, const std::string& name)
    {
        for (size_t i = 0; i < nodes.size(); ++i)
        {
            if (name == nodes[i].m_Name)
                return GraphRef(10 + static_cast<int>(i));
        }
        return GraphRef(999);
    }
    std::shared_ptr<CGraph> Graph() { return Find<CGraph>("Graph"); }
    std::shared_ptr<CGraphNode> Node(const std::string& name) { return Find<CGraphNode>(name); }
    std::shared_ptr<CGraphConnection> Connection(int index)
    {
        return Find<CGraphConnection>("Connection" + std::to_string(index));
    }
    // The names of the nodes along the way, start first; empty when there is none.
    std::vector<std::string> Way(const std::string& from, const std::string& to)
    {
        std::vector<SGraphPathSegment> path;
        if (!Graph()->FindPath(Node(from), Node(to), path))
            return {};
        std::vector<std::string> names{path.front().m_From->GetName()};
        for (const SGraphPathSegment& step : path)
            names.push_back(step.m_To->GetName());
        return names;
    }
};

// A square: A top left, B top right, C bottom left, T bottom right, every side 100.
const std::vector<SNodeLook> kSquare = {{"A", 0, 0}, {"B", 100, 0}, {"C", 0, 100}, {"T", 100, 100}};
} // namespace

TEST_F(GraphTest, AmongWaysOfEqualCostTheOneWhoseConnectionsComeFirstWins)
{
    LoadGraph(kSquare, {{"A", "B"}, {"A", "C"}, {"B", "T"}, {"C", "T"}});
    EXPECT_EQ(Way("A", "T"), (std::vector<std::string>{"A", "B", "T"}));
    LoadGraph(kSquare, {{"A", "C"}, {"A", "B"}, {"B", "T"}, {"C", "T"}});
    EXPECT_EQ(Way("A", "T"), (std::vector<std::string>{"A", "C", "T"}));
    // Walked from the other end the same rule holds: T's first connection is to B.
    LoadGraph(kSquare, {{"A", "B"}, {"A", "C"}, {"T", "B"}, {"C", "T"}});
    EXPECT_EQ(Way("T", "A"), (std::vector<std::string>{"T", "B", "A"}));
}

TEST_F(GraphTest, TheSearchFindsTheCheapestWayNotTheFirstReached)
{
    // A to T directly costs 300 by a custom distance; round by B it costs 200.
    LoadGraph({{"A", 0, 0}, {"B", 100, 0}, {"T", 200, 0}},
              {{"A", "T", Prop("Custom Distance", "300")}, {"A", "B"}, {"B", "T"}});
    EXPECT_EQ(Way("A", "T"), (std::vector<std::string>{"A", "B", "T"}));
    // A custom distance of 5 beats a computed 100 between the same two nodes.
    LoadGraph({{"A", 0, 0}, {"T", 100, 0}}, {{"A", "T"}, {"A", "T", Prop("Custom Distance", "5")}});
    std::vector<SGraphPathSegment> path;
    ASSERT_TRUE(Graph()->FindPath(Node("A"), Node("T"), path));
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(path[0].m_Distance, 5u);
}

TEST_F(GraphTest, OneWayInactiveAndMissingEndsAreAvoided)
{
    const struct
    {
        const char* m_Name;
        std::vector<SNodeLook> m_Nodes;
        std::vector<SConnectionLook> m_Connections;
        const char* m_From;
        const char* m_To;
        std::vector<std::string> m_Way;
    } cases[] = {
        {"one way, walked its way", kSquare, {{"A", "B", Prop("Bidirectional", "0")}}, "A", "B", {"A", "B"}},
        {"one way, against it", kSquare, {{"A", "B", Prop("Bidirectional", "0")}}, "B", "A", {}},
        {"one way against it, with a way round",
         kSquare,
         {{"A", "B", Prop("Bidirectional", "0")}, {"A", "C"}, {"C", "T"}, {"T", "B"}},
         "B",
         "A",
         {"B", "T", "C", "A"}},
        {"an inactive connection, with a way round",
         kSquare,
         {{"A", "B", Prop("Active", "0")}, {"A", "C"}, {"C", "T"}, {"T", "B"}},
         "A",
         "B",
         {"A", "C", "T", "B"}},
        {"an inactive connection alone", kSquare, {{"A", "B", Prop("Active", "0")}}, "A", "B", {}},
        {"an inactive node between",
         {{"A", 0, 0}, {"B", 100, 0, Prop("Active", "0")}, {"C", 0, 100}, {"T", 100, 100}},
         {{"A", "B"}, {"B", "T"}, {"A", "C"}, {"C", "T"}},
         "A",
         "T",
         {"A", "C", "T"}},
        {"an inactive start", {{"A", 0, 0, Prop("Active", "0")}, {"B", 100, 0}}, {{"A", "B"}}, "A", "B", {}},
        {"an inactive goal", {{"A", 0, 0}, {"B", 100, 0, Prop("Active", "0")}}, {{"A", "B"}}, "A", "B", {}},
        {"a connection to no node", kSquare, {{"A", "Nowhere"}, {"A", "B"}}, "A", "B", {"A", "B"}},
        {"no connections", kSquare, {}, "A", "B", {}},
        {"the node itself", kSquare, {{"A", "B"}}, "A", "A", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        LoadGraph(c.m_Nodes, c.m_Connections);
        EXPECT_EQ(Way(c.m_From, c.m_To), c.m_Way);
    }
}

TEST_F(GraphTest, DistancesAreTheNodesSpanInTheirMeanScale)
{
    const struct
    {
        float m_StartScale, m_EndScale;
        uint32_t m_Distance;
    } cases[] = {
        {1.0f, 1.0f, 100u},
        {0.5f, 0.5f, 201u},
        {2.0f, 2.0f, 50u},
        {1.0f, 3.0f, 50u},
        // A mean scale that is not a positive number counts as 1.
        {1.0f, -1.0f, 100u},
        {-2.0f, -2.0f, 100u},
        {0.0f, 0.0f, 100u},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_StartScale) + " to " + std::to_string(c.m_EndScale));
        LoadGraph({{"A", 0, 0, Prop("Character Scale", std::to_string(c.m_StartScale))},
                   {"B", 60, 80, Prop("Character Scale", std::to_string(c.m_EndScale))}},
                  {{"A", "B"}});
        EXPECT_EQ(Connection(0)->GetDistance(), c.m_Distance);
        // A found way's step carries the same distance, walked either way.
        std::vector<SGraphPathSegment> there;
        std::vector<SGraphPathSegment> back;
        ASSERT_TRUE(Graph()->FindPath(Node("A"), Node("B"), there));
        ASSERT_TRUE(Graph()->FindPath(Node("B"), Node("A"), back));
        ASSERT_EQ(there.size(), 1u);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(there[0].m_Distance, c.m_Distance);
        EXPECT_EQ(back[0].m_Distance, c.m_Distance);
    }
    LoadGraph(kSquare, {{"A", "Nowhere"}});
    EXPECT_EQ(Connection(0)->GetDistance(), 4294967295u);
}

// Distances near the top of the unsigned range add up without wrapping: the cheap way still wins and a
// search over a graph of the largest distances ends.
TEST_F(GraphTest, HugeDistancesAddUpWithoutWrappingRound)
{
    LoadGraph({{"A", 0, 0}, {"B", 100, 0}, {"C", 200, 0}, {"T", 300, 0}},
              {{"A", "B", Prop("Custom Distance", "2147483648")},
               {"B", "T", Prop("Custom Distance", "2147483648")},
               {"A", "C", Prop("Custom Distance", "4294967295")},
               {"C", "T", Prop("Custom Distance", "4294967295")},
               {"A", "T", Prop("Custom Distance", "4294967294")}});
    EXPECT_EQ(Way("A", "T"), (std::vector<std::string>{"A", "T"}));
    // Every way saturates at the same cost: the first found stands and the search ends.
    LoadGraph(kSquare, {{"A", "B", Prop("Custom Distance", "4294967295")},
                        {"B", "T", Prop("Custom Distance", "4294967295")},
                        {"A", "C", Prop("Custom Distance", "4294967295")},
                        {"C", "T", Prop("Custom Distance", "4294967295")}});
    EXPECT_EQ(Way("A", "T"), (std::vector<std::string>{"A", "B", "T"}));
}

TEST_F(GraphTest, AStepWalkedBackUsesTheOppositeAnimation)
{
    using namespace EGraphCharacterAnimation;
    const struct
    {
        const char* m_Name;
        float m_EndX, m_EndY;
        std::string m_More;
        Type m_Forward, m_Back;
    } cases[] = {
        {"set to left", 100, 0, Prop("Animation", "2"), Left, Right},
        {"set to forward left", 100, 0, Prop("Animation", "4"), ForwardLeft, BackwardRight},
        {"set to forward right", 100, 0, Prop("Animation", "5"), ForwardRight, BackwardLeft},
        {"custom", 100, 0, Prop("Animation", "11") + Prop("Custom Animation", "hop.png"), Custom, Custom},
        {"auto, to the right", 100, 10, "", Right, Left},
        {"auto, to the left", -100, 10, "", Left, Right},
        {"auto, down the screen", -10, 100, "", Backward, Forward},
        {"auto, up the screen", 10, -100, "", Forward, Backward},
        {"auto, a diagonal counts as vertical", 100, 100, "", Backward, Forward},
        {"auto, on one spot", 0, 0, "", Backward, Forward},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        LoadGraph({{"S", 0, 0}, {"E", c.m_EndX, c.m_EndY}}, {{"S", "E", c.m_More}});
        std::vector<SGraphPathSegment> there;
        std::vector<SGraphPathSegment> back;
        ASSERT_TRUE(Graph()->FindPath(Node("S"), Node("E"), there));
        ASSERT_TRUE(Graph()->FindPath(Node("E"), Node("S"), back));
        EXPECT_EQ(there[0].m_Animation, c.m_Forward);
        EXPECT_EQ(there[0].m_ReverseAnimation, c.m_Back);
        EXPECT_EQ(back[0].m_Animation, c.m_Back);
        EXPECT_EQ(back[0].m_ReverseAnimation, c.m_Forward);
    }
    // The custom picture goes with the way it was named for; walked back, nothing names one.
    LoadGraph({{"S", 0, 0}, {"E", 100, 0}},
              {{"S", "E", Prop("Animation", "11") + Prop("Custom Animation", "hop.png")}});
    std::vector<SGraphPathSegment> there;
    std::vector<SGraphPathSegment> back;
    ASSERT_TRUE(Graph()->FindPath(Node("S"), Node("E"), there));
    ASSERT_TRUE(Graph()->FindPath(Node("E"), Node("S"), back));
    EXPECT_EQ(there[0].m_CustomAnimation, "hop.png");
    EXPECT_EQ(back[0].m_CustomAnimation, "");
    EXPECT_EQ(back[0].m_ReverseCustomAnimation, "hop.png");
}

// In a map loaded for play a connection made after the load is not walked until the graph is rebuilt; a
// connection that turns one-way loses its way back when refreshed, and gets it again.
TEST_F(GraphTest, AConnectionMadeLaterRefreshesItsOwnEdges)
{
    LoadGraph(kSquare, {{"A", "B"}});
    EXPECT_TRUE(Way("A", "C").empty());
    auto added = hierarchy->CreateObject<CGraphConnection>("Later", Graph());
    added->SetNodes(Node("A"), Node("C"));
    EXPECT_TRUE(Way("A", "C").empty());
    Graph()->Rebuild();
    EXPECT_EQ(Way("A", "C"), (std::vector<std::string>{"A", "C"}));
    EditFieldText(*Connection(0), "Bidirectional", "0");
    Graph()->RefreshConnection(Connection(0));
    EXPECT_EQ(Way("A", "B"), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(Way("B", "A").empty());
    EditFieldText(*Connection(0), "Bidirectional", "1");
    Graph()->RefreshConnection(Connection(0));
    EXPECT_EQ(Way("B", "A"), (std::vector<std::string>{"B", "A"}));
}
// The same graph asked again after its nodes and connections were switched, or a node taken away: each search
// reads what is open as it is then, whatever the search before it found.
TEST_F(GraphTest, EachSearchAsksWhatIsOpenAsItIsThen)
{
    LoadGraph(kSquare, {{"A", "B"}, {"B", "T"}, {"A", "C"}, {"C", "T"}});
    const std::vector<std::string> byB = {"A", "B", "T"};
    const std::vector<std::string> byC = {"A", "C", "T"};
    EXPECT_EQ(Way("A", "T"), byB);
    EXPECT_TRUE(Node("B")->ChangeActive(false));
    EXPECT_EQ(Way("A", "T"), byC);
    Connection(3)->SetActive(false);
    EXPECT_EQ(Way("A", "T"), std::vector<std::string>{});
    Node("B")->SetActive(true);
    EXPECT_EQ(Way("A", "T"), byB);
    EXPECT_TRUE(Connection(1)->ChangeActive(false));
    Connection(3)->SetActive(true);
    EXPECT_EQ(Way("A", "T"), byC);
    Connection(1)->SetActive(true);
    EXPECT_EQ(Way("A", "T"), byB);
    // B gone for good: its place in the graph is never walked again.
    std::shared_ptr<CGraphNode> b = Node("B");
    b->GetHierarchy()->DestroyObject(b);
    b.reset();
    EXPECT_EQ(Way("A", "T"), byC);
    Node("T")->SetActive(false);
    EXPECT_EQ(Way("A", "T"), std::vector<std::string>{});
}

// A way is added behind what the caller's list holds, first step first, each step from the node the one before
// it reached; a search that finds no way leaves the list as it was.
TEST_F(GraphTest, AWayIsAddedBehindTheListAndNoWayLeavesItAsItWas)
{
    LoadGraph(kSquare, {{"A", "B"}, {"B", "T"}, {"C", "T"}});
    std::vector<SGraphPathSegment> path;
    ASSERT_TRUE(Graph()->FindPath(Node("C"), Node("T"), path));
    ASSERT_EQ(path.size(), 1u);
    ASSERT_TRUE(Graph()->FindPath(Node("A"), Node("C"), path));
    ASSERT_EQ(path.size(), 4u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"C", "T"}, {"A", "B"}, {"B", "T"}, {"T", "C"}};
    for (size_t i = 0; i < expected.size(); ++i)
    {
        ASSERT_TRUE(path[i].m_From && path[i].m_To) << i;
        EXPECT_EQ(path[i].m_From->GetName(), expected[i].first) << i;
        EXPECT_EQ(path[i].m_To->GetName(), expected[i].second) << i;
    }
    Connection(2)->SetActive(false);
    EXPECT_FALSE(Graph()->FindPath(Node("A"), Node("C"), path));
    EXPECT_EQ(path.size(), 4u);
    EXPECT_EQ(path.back().m_To->GetName(), "C");
}

} // namespace Tovra::Test
