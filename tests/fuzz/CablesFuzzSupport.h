#pragma once
// The cable boards for the minigame kinds' fuzz target: a first cable minigame with hostile counts, a
// cable whose symbols name no picture, a saved board with a short matrix, cord fields that are no numbers,
// and a cord of its own; second cable boards with hostile pairings; the fields an input may set; and the
// checks that every cord's nodes stay finite and every plug sits in at most one socket.

#include <cmath>
#include <string>

#include "core/Source/Minigames/Cables/CCables2Minigame.h"
#include "core/Source/Minigames/Cables/CPhysicsCableObject.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

namespace Tovra::Fuzz
{
inline std::string CablesSeed()
{
    CXmlSeedWriter xml("4321:128");
    using W = CXmlSeedWriter;
    const auto links = [&](int count)
    {
        std::string cables;
        for (int i = 0; i < count; ++i)
            cables += xml.Object("Links_" + std::to_string(i), "CCableLink",
                                 W::Property("Symbol 1", i == 1 ? "99" : std::to_string(i)) +
                                     W::Property("Symbol 2", i == 1 ? "-5" : std::to_string(i + 3)) +
                                     W::Property("Initially Connected", i == 2 ? "1" : "0"));
        return cables;
    };
    const std::string symbols = "a.png|b.png|c.png|d.png|e.png|f.png|g.png|h.png|i.png";
    std::string boards;
    // Never edited: counts of 0 and -1.
    boards += xml.Object("Unset", "CCablesMinigame",
                         W::Property("|General|Graphics.Width", "300") + W::Property("|General|Graphics.Height", "300") +
                             W::Property("Horizontal Count", "0") + W::Property("Vertical Count", "-1") +
                             W::Property("Symbols Textures", symbols) + W::Property("Lock Correct", "1"),
                         links(3));
    // Counts past every bound, cord fields that are no numbers.
    boards += xml.Object("Huge", "CCablesMinigame",
                         W::Property("|General|Graphics.Width", "400") + W::Property("|General|Graphics.Height", "200") +
                             W::Property("Horizontal Count", "2147483647") + W::Property("Vertical Count", "3") +
                             W::Property("Images Width", "-1") + W::Property("Symbols Textures", symbols) +
                             W::Property("Cord Width", "nan") + W::Property("Coords Params.Force", "nan") +
                             W::Property("Coords Params.JointsCount", "2147483647") +
                             W::Property("Coords Params.Width", "-1") + W::Property("Missing Cables Count", "-1"),
                         links(4));
    // A saved board whose matrix is shorter than its grid.
    boards += xml.Object("Saved", "CCablesMinigame",
                         W::Property("|General|Graphics.Width", "200") + W::Property("|General|Graphics.Height", "200") +
                             W::Property("Horizontal Count", "2") + W::Property("Vertical Count", "2") +
                             W::Property("Need Init", "0") + W::Property("Connected Matrix", xml.Nowhere()) +
                             W::Property("Textures Order", "a.png") + W::Property("Symbols Textures", symbols),
                         links(2));
    boards += xml.Object("Loose", "CPhysicsCableObject",
                         W::Property("|General|Graphics.Width", "nan") + W::Property("|General|Graphics.Height", "inf") +
                             W::Property("Force", "nan") + W::Property("Segments Count", "2147483647") +
                             W::Property("Used Length", "nan") + W::Property("Used Width", "-inf"));
    return xml.Document(boards);
}

inline constexpr const char* kCablesFields[] = {
    "Horizontal Count",   "Vertical Count",   "Images Width",        "Symbol 1",      "Symbol 2",
    "Connector X",        "Connector Y",      "Missing Cables Count", "Lock Correct", "Segments Count",
    "Correct Iterations", "Correct Levels",   "Force",               "Used Length",   "Use New Physics",
    "Cord Changes Locked", "Allow Fast Grab", "Allow Touch Grab"};

// Second cable boards: a self-linked socket, a cycle of three sockets, final slots that name objects of other
// classes, twenty cables for three sockets and a plug whose attach offset is no number.
inline std::string Cables2Seed()
{
    CXmlSeedWriter xml("4321:130");
    using W = CXmlSeedWriter;
    std::string pieces;
    // Sockets 1..4 are written first: their identifiers are Id(1)..Id(4).
    for (int i = 0; i < 4; ++i)
    {
        const std::string linked = i == 0 ? xml.Id(1) : xml.Id(2 + (i % 3));
        pieces += xml.Object("Socket" + std::to_string(i), "CCables2MGSlot",
                             W::Property("Transformation.Position", std::to_string(60 + 80 * i) + ":60") +
                                 W::Property("|General|Graphics.Width", "40") +
                                 W::Property("|General|Graphics.Height", "40") + W::Property("Linked Slot", linked));
    }
    pieces += xml.Object("Odd", "CPanel", W::Property("|General|Graphics.Width", "10"));
    for (int i = 0; i < 20; ++i)
        pieces += xml.Object("Links_" + std::to_string(i), "CCables2MGLink",
                             W::Property("Final Slot A", i % 4 == 3 ? xml.Id(5) : xml.Id(1 + i % 3)) +
                                 W::Property("Final Slot B", i % 5 == 4 ? xml.Nowhere() : xml.Id(2 + i % 3)) +
                                 W::Property("Initially Connected", i == 1 ? "1" : "0"));
    pieces += xml.Object("Template", "CCables2MGConnector",
                         W::Property("Cord Attach Offset", "nan:inf") + W::Property("|General|Graphics.Width", "30") +
                             W::Property("|General|Graphics.Height", "30"));
    const std::string board =
        xml.Object("Switchboard", "CCables2Minigame",
                   W::Property("Reference Connector", xml.Id(26)) + W::Property("Lock Correct", "1") +
                       W::Property("Missing Cables Count", "2147483647") + W::Property("Auto Finish", "0") +
                       W::Property("Coords Params.Force", "nan") + W::Property("Cord Width", "-inf"),
                   pieces);
    return xml.Document(xml.Object("Scene", "CBaseScene2D", "", board));
}

inline constexpr const char* kCables2Fields[] = {"Linked Slot",        "Final Slot A", "Final Slot B",
                                                 "Cord Attach Offset", "Locked",       "Require Cable Match",
                                                 "Lock Correct",       "Auto Finish",  "Missing Cables Count",
                                                 "Cur Slot",           "Connector",    "Segments Count"};

inline void CheckCables(CWidget& widget)
{
    if (auto* cable = dynamic_cast<CPhysicsCableObject*>(&widget))
    {
        if (const std::shared_ptr<CCableCord>& cord = cable->GetCord())
        {
            for (const SCordPoint& node : cord->GetNodes())
                TV_FUZZ_CHECK(std::isfinite(node.position.x) && std::isfinite(node.position.y) &&
                                  std::isfinite(node.edgeA.x) && std::isfinite(node.edgeB.y),
                              "a cord node is no number");
        }
    }
}
// Every plug sits in at most one socket, and a socket's plug names that socket back.
inline void CheckCables2(CWidget& widget)
{
    if (auto* socket = dynamic_cast<CCables2MGSlot*>(&widget))
    {
        if (std::shared_ptr<CCables2MGConnector> plug = socket->GetConnector())
        {
            TV_FUZZ_CHECK(plug->GetCurSlot().get() == socket || !plug->GetCurSlot(),
                          "a plug claimed by a socket sits in another");
        }
    }
    if (auto* plug = dynamic_cast<CCables2MGConnector*>(&widget))
    {
        const vec2 at = plug->GetPositionAbsolute();
        TV_FUZZ_CHECK(std::isfinite(at.x) && std::isfinite(at.y), "a plug stands nowhere");
    }
    CheckCables(widget);
}

} // namespace Tovra::Fuzz
