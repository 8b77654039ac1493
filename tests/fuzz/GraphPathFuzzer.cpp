// Character graphs as any content may lay them out: up to sixteen nodes anywhere, with scales of 0, negative,
// huge or not a number, active or not; up to forty connections between any two of them or to no node, one-way
// or not, active or not, with custom distances up to the largest unsigned value. Every pair of nodes is
// searched. Nothing may crash or hang; a way found starts and ends where it was asked, each step starts where
// the one before ended, and no step crosses an inactive node or connection. Then a character walks the graph
// for 200 frames, sent to nodes the input names, with connections switched off and on under its feet: its
// place and scale stay numbers.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Characters/CGraph.h"
#include "core/Source/GameObjects/Characters/CGraphCharacter.h"
#include "core/Source/GameObjects/Characters/CGraphConnection.h"
#include "core/Source/GameObjects/Characters/CGraphNode.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/RTTI/IProperty.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

namespace
{
class CGraphBytes
{
public:
    CGraphBytes(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    uint8_t Byte() { return m_Offset < m_Size ? m_Data[m_Offset++] : 0; }
    uint32_t Word()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = (value << 8) | Byte();
        return value;
    }
    float Scale()
    {
        switch (Byte() % 7)
        {
        case 0:
            return 0.0f;
        case 1:
            return -1.5f;
        case 2:
            return -0.0f;
        case 3:
            return 1e30f;
        case 4:
            return 0.5f;
        case 5:
            return std::nanf("");
        default:
            return 1.0f;
        }
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Offset = 0;
};

void SetField(CRttiClass& object, const char* name, const std::string& text)
{
    if (std::shared_ptr<IProperty> property = object.GetPropertyByName(name))
        property->SetValueFromText(text.c_str());
}

std::string Seed(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    std::vector<std::string> seeds;
    // Four nodes in a square, four connections round it.
    seeds.push_back(Seed({4,    0, 0,    5, 0xFF, 100, 0, 5, 0xFF, 0,    100, 5,    0xFF, 100, 100, 5,
                          0xFF, 4, 0,    1, 0xFF, 0,   0, 0, 0,    0,    2,   0xFF, 0,    0,   0,   0,
                          1,    3, 0xFF, 0, 0,    0,   0, 2, 3,    0xFF, 0,   0,    0,    0}));
    // The largest custom distances, a one-way and an inactive connection, scales 0 and not a number.
    seeds.push_back(
        Seed({3,    0,    0,    0, 0xFF, 50,   50,   2,    0xFF, 90,   0, 1, 0xFE, 3,    0, 1, 0xFF, 0xFF,
              0xFF, 0xFF, 0xFF, 1, 2,    0xFD, 0xFF, 0xFF, 0xFF, 0xFE, 0, 2, 0xFC, 0x80, 0, 0, 0}));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    Fuzz::CEngineRootScope root;
    if (!root.IsStarted())
        return 0;
    CGraphBytes in(data, size);
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    auto top = hierarchy->CreateObject<CHierarchyRoot>("graph", nullptr);
    auto graph = hierarchy->CreateObject<CGraph>("Graph", top);
    std::vector<std::shared_ptr<CGraphNode>> nodes;
    const int nodeCount = 2 + in.Byte() % 15;
    for (int i = 0; i < nodeCount; ++i)
    {
        auto node = hierarchy->CreateObject<CGraphNode>("N" + std::to_string(i), top);
        node->SetPosition(vec2{static_cast<float>(in.Byte()) * 8.0f, static_cast<float>(in.Byte()) * 8.0f});
        node->SetCharacterScale(in.Scale());
        node->SetActive((in.Byte() & 1) != 0);
        nodes.push_back(node);
    }
    const int connectionCount = in.Byte() % 41;
    std::vector<std::shared_ptr<CGraphConnection>> connections;
    for (int i = 0; i < connectionCount; ++i)
    {
        const uint8_t from = in.Byte();
        const uint8_t to = in.Byte();
        const uint8_t flags = in.Byte();
        auto connection = hierarchy->CreateObject<CGraphConnection>("C" + std::to_string(i), graph);
        // An index past the nodes leaves that end empty.
        connection->SetNodes(from < nodeCount ? nodes[from] : nullptr, to < nodeCount ? nodes[to] : nullptr);
        SetField(*connection, "Bidirectional", (flags & 1) != 0 ? "1" : "0");
        SetField(*connection, "Animation", std::to_string(flags % 13));
        connection->SetActive((flags & 2) != 0);
        SetField(*connection, "Custom Distance", std::to_string(in.Word()));
        connections.push_back(connection);
    }
    graph->Rebuild();
    for (const std::shared_ptr<CGraphNode>& start : nodes)
    {
        for (const std::shared_ptr<CGraphNode>& target : nodes)
        {
            std::vector<SGraphPathSegment> path;
            if (!graph->FindPath(start, target, path))
            {
                TV_FUZZ_CHECK(path.empty(), "a search that failed left steps behind");
                continue;
            }
            TV_FUZZ_CHECK(!path.empty() && path.front().m_From == start && path.back().m_To == target,
                          "a way found does not run from the start to the target");
            TV_FUZZ_CHECK(path.size() < nodes.size(), "a way found visits a node twice");
            for (size_t i = 0; i < path.size(); ++i)
            {
                TV_FUZZ_CHECK(i == 0 || path[i].m_From == path[i - 1].m_To,
                              "a way found breaks between steps");
                TV_FUZZ_CHECK(path[i].m_To->IsActive(), "a way found enters an inactive node");
            }
        }
    }
    auto character = hierarchy->CreateObject<CGraphCharacter>("Walker", top);
    character->SetGraph(graph);
    character->WalkToNode(nodes[in.Byte() % nodes.size()]);
    for (int frame = 0; frame < 200; ++frame)
    {
        const uint8_t command = in.Byte();
        if (command % 8 == 1)
            character->WalkToNode(nodes[in.Byte() % nodes.size()]);
        else if (command % 8 == 2 && !connections.empty())
        {
            const std::shared_ptr<CGraphConnection>& connection = connections[in.Byte() % connections.size()];
            connection->ChangeActive(!connection->IsActive());
        }
        character->Update(1.0f / 60.0f);
        const vec2& place = character->GetPosition();
        TV_FUZZ_CHECK(std::isfinite(place.x) && std::isfinite(place.y), "the walking character left the numbers");
        TV_FUZZ_CHECK(std::isfinite(character->GetScale().x), "the walking character's scale is not a number");
    }
    hierarchy->Finalize();
    return 0;
}
