#pragma once
// The fuzz boards of the order, memory and word puzzles: the sequence minigame beside its two scene locks,
// the memo, the memo gate with its gems, and the riddle; with what only they take: the gate's text
// commands, loose gems of random fields for six hundred steps, and riddle answers of random bytes.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Minigames/MinigamesPart2/MemoGateMinigame.h"
#include "core/Source/Minigames/MinigamesPart2/RiddleMinigame.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"
#include "tests/fuzz/TurningPuzzlesFuzzSupport.h"

namespace Tovra::Fuzz
{
// A scenario child of a third of a second, or of a length that is no number.
inline std::string MemoRiddleScenario(CXmlSeedWriter& xml, const std::string& name, const char* seconds)
{
    using W = CXmlSeedWriter;
    return xml.Object(name, "CScenario", W::Property("Force scenario time", "1") +
                                             W::Property("Forced scenario time", seconds));
}

// Numbered as written: elements 1-6 (each after its scenario), the list 7, the minigame 8; the locks name the
// elements as symbols, past their ends among the saved positions.
inline std::string SequenceLocksSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1361");
    std::string children;
    for (int i = 0; i < 3; ++i)
        children += xml.Object("E" + std::to_string(i), "CPanel",
                               W::Property("Transformation.Position", std::to_string(i * 80) + ":60"),
                               MemoRiddleScenario(xml, "Glow", i == 2 ? "nan" : "0.3"));
    const std::string sequence = xml.Id(2) + "|" + xml.Id(4) + "|" + xml.Nowhere() + "|" + xml.Id(6);
    const std::string list = xml.Object("Sequences_A", "CSequenceList",
                                        W::Property("Sequence", sequence) + W::Property("Used Count", "2147483647"));
    std::string game = xml.Object("Sequence", "CSequenceMinigame",
                                  W::Property("Sequence Show Delay", "nan") + W::Property("Sequence Step", "-3"),
                                  list);
    game += xml.Object("Lock", "CSequenceObject",
                       W::Property("Symbol 0", xml.Id(2)) + W::Property("Symbol 1", xml.Id(4)) +
                           W::Property("Symbol 2", xml.Nowhere()) + W::Property("Symbol count", "2147483647") +
                           W::Property("current_symbol", "9") + W::Property("Reset After Mistake", "0") +
                           W::Property("Hint target", xml.Id(6)));
    game += xml.Object("Lock2", "CSequenceObject2",
                       W::Property("symbols", xml.Id(6) + "|" + xml.Id(2)) +
                           W::Property("current_symbol", "4294967295"));
    return xml.Document(game);
}
inline constexpr const char* kSequenceLocksFields[] = {
    "Sequence Show Delay", "Sequence Step", "Used Count", "Reset State On Interrupt", "Show Sequence After Reset",
    "Symbol count",        "current_symbol", "Forced scenario time"};

// Five placeholders and a piece template with its face and both scenarios, two faces.
inline std::string MemoSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1362");
    std::string places;
    for (int i = 0; i < 5; ++i)
        places += xml.Object("P" + std::to_string(i), "CPanel",
                             W::Property("Transformation.Position", std::to_string(i * 70) + ":80"));
    const std::string root = xml.Object("Cards", "CPanel", "", places);
    const int rootId = 6;
    std::string piece = xml.Object("GFX", "CPanel", "");
    piece += MemoRiddleScenario(xml, "Select", "0.2");
    piece += MemoRiddleScenario(xml, "End", "nan");
    const std::string pieceTemplate = xml.Object("Card", "CMemoMGPiece", W::Property("Tag", "Type 0"), piece);
    const std::string star = xml.Object("Star", "CPanel", W::Property("Transformation.Position", "900:700"));
    const std::string game = xml.Object("Memo", "CMemoMinigame",
                                        W::Property("Objects Root", xml.Id(rootId)) +
                                            W::Property("Piece Template", xml.Id(10)) +
                                            W::Property("Textures", "a.png|b.png") +
                                            W::Property("Collect Effect", xml.Id(7)) +
                                            W::Property("Flight Destination Object", xml.Id(11)) +
                                            W::Property("Pairs", "-2147483647"));
    return xml.Document(root + pieceTemplate + star + game);
}
inline constexpr const char* kMemoFields[] = {"Pairs", "Tag", "Forced scenario time", "Textures"};

// Three slots, a boundary whose corners all meet, and hostile sizes and times.
inline std::string MemoGateSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1363");
    std::string slots;
    for (int i = 0; i < 3; ++i)
        slots += xml.Object("S" + std::to_string(i), "CPanel",
                            W::Property("Transformation.Position", std::to_string(200 + i * 150) + ":300"));
    const std::string root = xml.Object("Slots", "CPanel", "", slots);
    const std::string box = xml.Object("Box", "CPanel", W::Property("Transformation.Position", "400:400"));
    const std::string game = xml.Object("Gate", "CMemoGateMinigame",
                                        W::Property("Objects Root", xml.Id(4)) + W::Property("Textures", "ruby.png") +
                                            W::Property("Num Of Gems", "2147483647") +
                                            W::Property("Gem Radius", "nan") +
                                            W::Property("Gem Boundry Widget", xml.Id(5)) +
                                            W::Property("Appear Effect Time", "nan"));
    return xml.Document(root + box + game);
}
inline constexpr const char* kMemoGateFields[] = {"Num Of Gems", "Gem Radius", "Appear Effect Time",
                                                  "Gravity Acceleration", "Speed Hit Multipler", "Use Simple Physics"};

// Nine tiles under a row, a label, and a riddle that gives letters away.
inline std::string RiddleSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1364");
    std::string tiles;
    for (int i = 0; i < 9; ++i)
        tiles += xml.Object("T" + std::to_string(i), "CRiddleLetter",
                            W::Property("Transformation.Position", std::to_string(i * 40) + ":100") +
                                W::Property("Index", i == 4 ? "-7" : "0"));
    const std::string row = xml.Object("Row", "CWidget", "", tiles);
    const std::string label = xml.Object("Question", "CLabel", "");
    const std::string riddle = xml.Object("Riddles_0", "CWordRiddle",
                                          W::Property("Riddle Answer", "LANTERN") +
                                              W::Property("Percent", "2147483647"));
    const std::string game = xml.Object("Riddle", "CRiddleMinigame",
                                        W::Property("Letters Root", xml.Id(10)) +
                                            W::Property("Description Label", xml.Id(11)),
                                        riddle);
    return xml.Document(row + label + game);
}
inline constexpr const char* kRiddleFields[] = {"Percent", "Index", "Locked", "Letter0", "Start From First"};

// The gate's commands as text from the bytes, among its own words, with frames between.
inline void PlayMemoGate(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    std::vector<std::shared_ptr<CMemoGateMinigame>> gates;
    CollectDescendants<CMemoGateMinigame>(hierarchy.GetRoot(), gates);
    static const char* const kWords[] = {"release", "check", "reset", "", "RELEASE", "release "};
    for (int frame = 0; frame < 40 && !gates.empty(); ++frame)
    {
        const uint8_t pick = in.Byte();
        std::string text;
        if (pick < 200)
            text = kWords[pick % std::size(kWords)];
        else
            for (int i = in.Byte() % 12; i > 0; --i)
                text += static_cast<char>(in.Byte());
        gates.front()->ReceiveCustomValue(text);
        PlayPieceGestures(in, hierarchy, 1);
    }
}

// Gems of random fields (gravity, share kept, speed, a boundary of random corners) for six hundred steps:
// every position finite, never more than fifty edge checks a step.
inline void RunMemoGems(const uint8_t* data, size_t size)
{
    SPieceFuzzReader in{data, size, 0};
    SHierarchy hierarchy("Loc Gems");
    auto gem = std::static_pointer_cast<CMemoGem>(
        hierarchy->CreateObject("Gem", CMemoGem::GetStaticTypeInfo(), nullptr));
    if (!gem)
        return;
    if (in.Flag())
    {
        auto box = std::static_pointer_cast<CPanel>(hierarchy->CreateObject("Box", CPanel::GetStaticTypeInfo(), nullptr));
        box->SetPosition(in.Point());
        box->SetWidth(in.Wild());
        box->SetHeight(in.Wild());
        box->SetRotation(in.Wild());
        gem->SetBoundary(box);
    }
    gem->SetGravity(vec2{in.Wild(), in.Wild()});
    gem->SetSpeedHitMultiplier(in.Wild());
    gem->SetVelocity(vec2{in.Wild(), in.Wild()});
    gem->SetPositionAbsolute(in.Point());
    const float step = in.Flag() ? 1.0f / 60.0f : in.Wild();
    for (int i = 0; i < 600; ++i)
    {
        const int checks = gem->UpdatePhysics(step);
        TV_FUZZ_CHECK(checks <= CMemoGem::kMostEdgeChecks, "a gem step checked more than fifty edges");
        const vec2 p = gem->GetPositionAbsolute();
        TV_FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y), "a gem left the numbers");
    }
}

// A riddle whose answer is the bytes: its start ends, its tiles hold at most one character each.
inline void RunRiddleAnswer(const uint8_t* data, size_t size)
{
    const int count = size > 0 ? data[0] % 12 : 0;
    std::string answer;
    for (size_t i = 1; i < size && i < 24; ++i)
        answer += static_cast<char>(data[i]);
    SHierarchy hierarchy("Loc R");
    std::shared_ptr<CHierarchyObject> root = hierarchy->CreateObject("Board", CHierarchyObject::GetStaticTypeInfo(), nullptr);
    auto game = std::static_pointer_cast<CRiddleMinigame>(
        hierarchy->CreateObject("Riddle", CRiddleMinigame::GetStaticTypeInfo(), root));
    auto riddle = std::static_pointer_cast<CWordRiddle>(
        hierarchy->CreateObject("Riddles_0", CWordRiddle::GetStaticTypeInfo(), game));
    auto tileRow = hierarchy->CreateObject("Row", CWidget::GetStaticTypeInfo(), root);
    for (int i = 0; i < count; ++i)
        hierarchy->CreateObject("T" + std::to_string(i), CRiddleLetter::GetStaticTypeInfo(), tileRow);
    riddle->Set("", answer, size > 1 ? data[1] - 100 : 0, size > 2 && (data[2] & 1) != 0);
    game->SetLettersRoot(tileRow);
    game->LaunchGame();
    for (const std::shared_ptr<CRiddleLetter>& tile : game->GetLetters())
    {
        for (int click = 0; click < 5; ++click)
            tile->FireClickEvents(CLICK_LEFT, vec2{});
        TV_FUZZ_CHECK(tile->GetIndex() >= 0 && tile->GetIndex() < CRiddleLetter::kCandidates, "a tile off its four");
    }
}
} // namespace Tovra::Fuzz
