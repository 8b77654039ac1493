#pragma once
// The graph puzzles' boards for the minigame kinds' fuzz target, and the visit-once texts read from raw bytes.
// Visit once: five slots of a star map (a ring and one chord), the token, the three path templates, and
// hostile saved fields (a link and a path to no object, a sleeping slot in the middle, a token on no slot,
// speeds and times that are no numbers). Move tokens: a square of four slots with two tokens, attributes,
// skipped tokens, a self link, a link to no object, a token on no slot and a negative speed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Source/Minigames/VisitOnce/CVisitOnceMinigame.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

namespace Tovra::Fuzz
{
inline std::string VisitOnceSeed()
{
    CXmlSeedWriter xml("5121:61");
    using W = CXmlSeedWriter;
    // Objects are numbered in the order they are written: the slots 1 to 5, the token 6, the templates 7 to 9.
    const char* const positions[] = {"100:40", "190:100", "160:200", "40:200", "10:100"};
    const std::vector<std::vector<int>> links = {{1, 4, 2}, {0, 2}, {1, 3, 0}, {2, 4}, {3, 0}};
    std::string children;
    for (int slot = 0; slot < 5; ++slot)
    {
        std::string list;
        for (int other : links[static_cast<size_t>(slot)])
            list += (list.empty() ? "" : "|") + xml.Id(other + 1);
        if (slot == 4)
            list += "|" + xml.Nowhere();
        children += xml.Object("Slot" + std::to_string(slot), "CVisitOnceMGSlot",
                               W::Property("Transformation.Position", positions[slot]) + W::Property("|General|Graphics.Width", "20") +
                                   W::Property("|General|Graphics.Height", "20") + W::Property("Links", list) +
                                   W::Property("Slot is inactive", slot == 2 ? "1" : "0"));
    }
    children += xml.Object("Token", "CVisitOnceMGToken",
                           W::Property("Transformation.Position", "100:40") + W::Property("|General|Graphics.Width", "16") +
                               W::Property("|General|Graphics.Height", "16") + W::Property("Current Slot", xml.Nowhere()) +
                               W::Property("In Slot", "0") + W::Property("Over cursor", "2147483647"));
    for (const char* name : {"VisitedPath", "AvailablePath", "BlockedPath"})
        children += xml.Object(name, "CPanel", W::Property("|General|Graphics.Width", "30") + W::Property("|General|Graphics.Height", "8"));
    return xml.Document(xml.Object(
        "StarMap", "CVisitOnceMinigame",
        W::Property("Token", xml.Id(6)) + W::Property("Visited Path Template", xml.Id(7)) +
            W::Property("Available Path Template", xml.Id(8)) + W::Property("Blocked Path Template", xml.Id(9)) +
            W::Property("Token Speed", "nan") + W::Property("Visited Texture Mode", "4294967295") +
            W::Property("Visited Slot Texture", "visited.png") + W::Property("Available Slot Texture", "open.png") +
            W::Property("Solution.Indexes of nodes in proper order", "0,1,2,3,4") +
            W::Property("Solution.Show solution without animations", "0") +
            W::Property("Solution.Time of solution animation", "-inf") + W::Property("Paths", xml.Nowhere()) +
            W::Property("Graph Connections", "0,1,4,2\\n1,2\\n2,3\\n3,4"),
        children));
}
inline constexpr const char* kVisitOnceFuzzFields[] = {
    "Token Speed", "Solution.Time of solution animation", "Solution.Show solution without animations",
    "Final slot starts inactive", "Token Backwards animation", "Use Widget Highlighter", "Slot is inactive",
    "Slot has been visited", "Slot is available", "In Slot", "Visited Texture Mode"};

inline std::string MoveTokensSeed()
{
    CXmlSeedWriter xml("5121:62");
    using W = CXmlSeedWriter;
    // The slots A to D are objects 1 to 4, the tokens 5 (red) and 6 (blue).
    const char* const positions[] = {"100:100", "300:100", "300:300", "100:300"};
    const char* const attributes[] = {"", "1", "", "2"};
    std::string children;
    for (int slot = 0; slot < 4; ++slot)
    {
        std::string list = xml.Id((slot + 1) % 4 + 1) + "|" + xml.Id((slot + 3) % 4 + 1);
        if (slot == 0)
            list += "|" + xml.Id(1) + "|" + xml.Nowhere();
        std::string fields = W::Property("Transformation.Position", positions[slot]) + W::Property("|General|Graphics.Width", "20") +
                             W::Property("|General|Graphics.Height", "20") + W::Property("Links", list) +
                             W::Property("Attributes", attributes[slot]);
        if (slot == 0)
            fields += W::Property("Starting Token", xml.Id(5));
        if (slot == 2)
            fields += W::Property("Starting Token", xml.Id(6)) + W::Property("Already initialized", "1");
        if (slot == 1)
            fields += W::Property("Game Skipped Token", xml.Id(5));
        if (slot == 3)
            fields += W::Property("Game Skipped Token", xml.Id(6));
        children += xml.Object(std::string(1, static_cast<char>('A' + slot)), "CMoveTokensMGSlot", fields);
    }
    children += xml.Object("Red", "CMoveTokensMGToken",
                           W::Property("Transformation.Position", "100:100") + W::Property("|General|Graphics.Width", "20") +
                               W::Property("|General|Graphics.Height", "20") + W::Property("Attributes", "1") +
                               W::Property("Drag Texture", "lifted.png"));
    children += xml.Object("Blue", "CMoveTokensMGToken",
                           W::Property("Transformation.Position", "300:300") + W::Property("|General|Graphics.Width", "20") +
                               W::Property("|General|Graphics.Height", "20") + W::Property("Attributes", "2|2") +
                               W::Property("Current Slot", xml.Nowhere()) + W::Property("Over cursor", "-1"));
    return xml.Document(xml.Object("Square", "CMoveTokensMinigame",
                                   W::Property("Token Speed", "-1") + W::Property("Use Dynamic depth", "1") +
                                       W::Property("Use Widget highlighter", "1"),
                                   children));
}
inline constexpr const char* kMoveTokensFuzzFields[] = {
    "Token Speed",   "Use Dynamic depth",   "Use Widget highlighter", "Change Render Group on Drag",
    "Slot is Locked", "Already initialized", "Over cursor",            "Attributes"};

// The visit-once texts from raw bytes: the first byte gives the node count (0 to 64), the rest is the text.
// The graph's links must lie in range, and its messages be the reader's three kinds, whole lines each; the
// solution's ids lie in range.
inline void ReadVisitOnceTexts(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    const auto nodes = static_cast<int32_t>(data[0] % 65);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    CVisitOnceMinigame::SGraphText graph;
    CVisitOnceMinigame::ReadGraphText(text, nodes, graph);
    for (const auto& [hub, other] : graph.m_Links)
        TV_FUZZ_CHECK(hub >= 0 && hub < nodes && other >= 0 && other < nodes, "a graph link out of range");
    size_t at = 0;
    while (at < graph.m_Errors.size())
    {
        const size_t end = graph.m_Errors.find('\n', at);
        TV_FUZZ_CHECK(end != std::string::npos, "a graph message without its line feed");
        const std::string line = graph.m_Errors.substr(at, end - at);
        TV_FUZZ_CHECK(line.rfind("Line ", 0) == 0 || line.rfind("Incorrect symbol ", 0) == 0 ||
                          line.rfind("Incorrect node id: ", 0) == 0,
                      "a graph message of no known kind");
        at = end + 1;
    }
    std::vector<int32_t> ids;
    CVisitOnceMinigame::ReadSolutionText(text, nodes, ids);
    for (int32_t id : ids)
        TV_FUZZ_CHECK(id >= 0 && id < nodes, "a solution id out of range");
}
} // namespace Tovra::Fuzz
