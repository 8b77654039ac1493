/*
 * Supplies a seed document, a frame loop that plays the boards found in a loaded hierarchy, and a
 * separate route that feeds raw bytes to the layout parser. The loop takes its choices from the
 * input reader and checks a board's grid after each operation on it. The parser route makes a
 * hierarchy of its own and shares only the grid check with the loop. The text of each check here
 * describes the broken state, not the rule that should hold.
 */
#pragma once
// Mahjong for the minigame kinds' fuzz target: a board of two layers built at its load, with every kind of
// piece type and a shuffle button, beside a saved board whose pieces name places off its layout (-1 and
// 2147483647); an input then shuffles, clicks, hints, squeezes, pauses and restores. The layout parser also
// reads the input's bytes as layer texts, up to 64 KiB with runs of backslash-n.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Base/NiloMath.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Minigames/Mahjong/CMahjongMinigame.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/Minigames/Mahjong/CMahjongPieceType.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"

namespace Tovra::Fuzz
{
// Applied twice in ParseMahjongLayouts: to the bytes taken from the input, and again after the
// rewrite into runs, where one byte can become two characters.
inline constexpr size_t kMostMahjongLayoutBytes = 64 * 1024;
// The loop runs this many frames whatever the input holds; with steps of 0.25 that advances the
// hierarchy by 7.5 in all.
inline constexpr int kMahjongFrames = 30;

// The writer numbers objects in the order they are written: the built board's parent 1, its types 2-5, the
// board 6; the saved board's parent 7, its pieces 8-10, the board 11; the button 12.
inline std::string MahjongSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:148");
    // These five calls must stay the first ones on the writer, parent widget foremost: the
    // properties below refer to objects by number, so an object added earlier would shift what
    // xml.Id(1) and xml.Id(7) name.
    std::string built = xml.Object("Pieces", "CWidget", "") +
                        xml.Object("Cup", "CMahjongPieceType", W::Property("Textures", "cup.png")) +
                        xml.Object("Key", "CMahjongPieceType",
                                   W::Property("Textures", "key_1.png|key_2.png|key_3.png|key_4.png")) +
                        xml.Object("Tea", "CMahjongPieceType", W::Property("Textures", "tea.png") +
                                                                  W::Property("HO item", "1")) +
                        xml.Object("Chest", "CMahjongPieceType",
                                   W::Property("Textures", "chest.png|chest_lock.png") +
                                       W::Property("Special final item", "1"));
    // Both layers are 4 wide and 3 high, with ten X marks on the first and four on the second. The
    // total of 14 is even, which ParseMahjongLayouts demands of a layout that parses.
    std::string board = xml.Object("Board", "CMahjongMinigame",
                                   W::Property("Level description", "XXXX\\nX  X\\nXXXX| XX \\n    \\n XX ") +
                                       W::Property("Piece parent", xml.Id(1)) +
                                       W::Property("Additive layer intensity", "nan") +
                                       W::Property("Idle animation interval", "0"),
                                   built);
    std::string saved = xml.Object("SavedPieces", "CWidget", "");
    // Each row is layer, column, row, unlike PieceAt, which takes layer, row, column. Only the
    // third place fits the saved board's "XX" layout; the second piece, with the huge column, is
    // also the locked one.
    const char* const places[][3] = {{"-1", "0", "0"}, {"0", "2147483647", "0"}, {"0", "1", "0"}};
    for (int i = 0; i < 3; ++i)
        saved += xml.Object("piece" + std::to_string(i), "CMahjongPiece",
                            W::Property("mahjong_layer", places[i][0]) + W::Property("mahjong_column", places[i][1]) +
                                W::Property("mahjong_row", places[i][2]) + W::Property("Texture Name", "cup.png") +
                                W::Property("is_locked", i == 1 ? "1" : "0"));
    std::string restored = xml.Object("Saved", "CMahjongMinigame",
                                      W::Property("Level description", "XX") + W::Property("Piece parent", xml.Id(7)) +
                                          W::Property("loaded_from_save", "1") + W::Property("is_paused", "0") +
                                          W::Property("is_mg_active", "1"),
                                      saved);
    std::string button = xml.Object("Shuffle", "CMahjongShuffleButton",
                                    W::Property("Recharge time", "nan") + W::Property("Current recharge time", "-1"));
    return xml.Document(board + restored + button);
}

inline constexpr const char* kMahjongFields[] = {
    "Piece width",        "Piece margin X",  "Layer offset Y",      "mahjong_layer",  "mahjong_column",
    "mahjong_row",        "is_locked",       "mahjong_ho_picker",   "Recharge time",  "Current recharge time",
    "Idle animation interval", "Use additive selection", "Textures"};

// The grid holds each piece once, where its place says, and never more than the layout's places.
inline void CheckMahjongBoard(CMahjongMinigame& board)
{
    // An empty grid leaves this at 0, so a board that still reports an available move then fails
    // the last check.
    int32_t held = 0;
    for (int32_t l = 0; l < board.GetLayers(); ++l)
        for (int32_t r = 0; r < board.GetRows(); ++r)
            for (int32_t c = 0; c < board.GetColumns(); ++c)
            {
                const CMahjongPiece* piece = board.PieceAt(l, r, c);
                if (piece == nullptr)
                    continue;
                ++held;
                // This also catches duplicates: a piece names one place, so if it stood in two
                // cells, one of them would disagree with it.
                TV_FUZZ_CHECK(piece->GetBoardLayer() == l && piece->GetRow() == r && piece->GetColumn() == c,
                              "a piece stands in a cell its place does not name");
            }
    // Widening the first factor makes the whole product 64-bit; 65536 rows by 65536 columns would
    // already overflow 32 bits.
    TV_FUZZ_CHECK(int64_t{board.GetLayers()} * board.GetRows() * board.GetColumns() >= held,
                  "more pieces than cells");
    TV_FUZZ_CHECK(board.CountAvailableMoves() <= held, "more moves than pieces");
}

inline void PlayMahjong(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    const auto root = std::static_pointer_cast<CHierarchyObject>(hierarchy.GetRoot());
    // The lists are filled once, before the first frame. They share ownership, so an object
    // dropped from the hierarchy during play stays valid here, while pieces created later are not
    // added.
    std::vector<std::shared_ptr<CMahjongMinigame>> boards;
    std::vector<std::shared_ptr<CMahjongPiece>> pieces;
    std::vector<std::shared_ptr<CMahjongShuffleButton>> buttons;
    CollectDescendants<CMahjongMinigame>(root, boards);
    CollectDescendants<CMahjongPiece>(root, pieces);
    CollectDescendants<CMahjongShuffleButton>(root, buttons);
    for (int frame = 0; frame < kMahjongFrames; ++frame)
    {
        // One byte drives three choices: op % 10 for the boards, op / 10 % 4 for the buttons and
        // op / 40 % 2 for fast-forwarding. For example, 86 gives 6, 0 and 0: a piece click on each
        // board, a click on each button, then one piece fast-forwarded. Remainders 8 and 9 leave
        // the boards alone.
        const uint8_t op = in.Byte();
        for (const std::shared_ptr<CMahjongMinigame>& board : boards)
        {
            switch (op % 10)
            {
            case 0:
                board->PerformShuffleFunction();
                break;
            case 1:
                board->ShowHint();
                break;
            case 2:
                board->Squeeze();
                break;
            case 3:
                board->SetPaused(in.Flag());
                break;
            case 4:
                board->RestoreGrid();
                board->RefreshBoard();
                break;
            case 5:
                board->EnterLocation();
                break;
            case 6:
                // The emptiness test keeps the remainder from dividing by zero. The list mixes the
                // pieces of all boards, so a board can be handed a piece that belongs to another.
                if (!pieces.empty())
                    board->OnPieceClicked(*pieces[in.Byte() % pieces.size()]);
                break;
            case 7:
                board->ReconcileHOPairs();
                break;
            default:
                break;
            }
            // Running before the buttons, FastForward and Update, this check also sees what those
            // did in the previous frame.
            CheckMahjongBoard(*board);
        }
        for (const std::shared_ptr<CMahjongShuffleButton>& button : buttons)
        {
            if (op / 10 % 4 == 0)
                button->FireClickEvents(CLICK_LEFT, vec2{});
            else if (op / 10 % 4 == 1)
            {
                button->LeaveLocation();
                button->EnterLocation();
            }
        }
        if (op / 40 % 2 == 0 && !pieces.empty())
            pieces[in.Byte() % pieces.size()]->FastForward();
        hierarchy.Update(0.25f);
    }
}

// The bytes as the layer texts of a board, split at "|" as the field keeps them; a layout of a few pieces
// is built as well.
inline void ParseMahjongLayouts(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), std::min(size, kMostMahjongLayoutBytes));
    // Runs of backslash-n from a few bytes: the parser's line breaks as the editor types them.
    if (!text.empty() && text[0] % 3 == 0)
    {
        // A first byte divisible by 3 selects this rewrite. Bytes 60, 62, 63 become backslash-n, X
        // and a space. No "|" can come out of it, so the result is a single layer.
        std::string runs;
        for (char c : text)
            runs += (c % 5 == 0) ? std::string("\\n") : std::string(1, (c % 2 == 0) ? 'X' : ' ');
        text = runs.substr(0, kMostMahjongLayoutBytes);
    }
    SHierarchy h("Mahjong layouts");
    auto board = h.m_Hierarchy->CreateObject<CMahjongMinigame>("Board", nullptr);
    auto parent = h.m_Hierarchy->CreateObject<CWidget>("Pieces", board);
    auto type = h.m_Hierarchy->CreateObject<CMahjongPieceType>("Cup", board);
    if (!board || !parent || !type)
        return;
    type->SetTextures({"cup.png"});
    std::vector<std::string> layers;
    size_t start = 0;
    for (size_t at = text.find('|'); at != std::string::npos; at = text.find('|', start))
    {
        layers.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    // The remainder after the last "|" is a layer too, so there is at least one: empty text gives
    // one empty layer, and "XX|" gives "XX" and an empty one.
    layers.push_back(text.substr(start));
    board->SetLevelDescription(layers);
    if (!board->ParseLevelDescription())
    {
        // A refused layout must not leave a partial count behind.
        TV_FUZZ_CHECK(board->GetPieceCount() == 0, "an invalid layout counts pieces");
        return;
    }
    TV_FUZZ_CHECK(board->GetPieceCount() % 2 == 0, "a valid layout of an odd count");
    TV_FUZZ_CHECK(int64_t{board->GetLayers()} * board->GetRows() * board->GetColumns() >= board->GetPieceCount(),
                  "more pieces than cells");
    // Larger layouts stop after the parser checks, which bounds the cost of creating pieces for
    // one input.
    if (board->GetPieceCount() > 64)
        return;
    // The parent is passed as GUID text through its property, and this has to happen before
    // BuildLayout runs.
    if (std::shared_ptr<IProperty> property = board->GetPropertyByName("Piece parent"))
        property->SetValueFromText(GuidToString(parent->GetGuid()).c_str());
    board->PreparePieceTypes();
    board->BuildLayout();
    CheckMahjongBoard(*board);
    // Nothing has been played yet, so every piece the parser counted must still be on the board.
    TV_FUZZ_CHECK(board->CountRemainingPieces() == board->GetPieceCount(), "a piece of the layout not built");
}
} // namespace Tovra::Fuzz
