#pragma once
// The hidden-object minigame base and the grid wipe mask for the minigame kinds' fuzz target: a board saved
// paused with its scenarios and hint screen, over three masks whose counts a file damaged (0, -1,
// 2147483647) and whose wipe lasts NaN seconds; an input then drives the board through the scene's slots and
// wipes the masks, sixty frames.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Minigames/MinigamesPart1/CDigitMask.h"
#include "core/Source/Minigames/MinigamesPart1/CHOMinigame.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"

namespace Tovra::Fuzz
{
inline constexpr int kHOMinigameFrames = 60;
inline constexpr float kHOMinigameFrameTime = 1.0f / 60.0f;
inline constexpr size_t kMostMaskCells = 400;

// The writer numbers objects in the order they are written: the scenarios 1-2, the hint screen 3, the
// masks 4-6, the board 7.
inline std::string HOMinigameSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:127");
    std::string children = xml.Object("Win", "CScenario", "") + xml.Object("Deactivate", "CScenario", "") +
                           xml.Object("HintScreen", "CWidget", "");
    const char* const rows[] = {"0", "-1", "2147483647"};
    const char* const columns[] = {"2147483647", "0", "-1"};
    for (int i = 0; i < 3; ++i)
        children += xml.Object("Mask" + std::to_string(i), "CDigitMask",
                               W::Property("|General|Graphics.Width", i == 2 ? "nan" : "800") +
                                   W::Property("|General|Graphics.Height", "200") + W::Property("Rows count", rows[i]) +
                                   W::Property("Columns count", columns[i]) +
                                   W::Property("Anim time", i == 0 ? "nan" : "0.5") +
                                   W::Property("Texture Name", "dust.png"));
    return xml.Document(xml.Object("Board", "CHOMinigame",
                                   W::Property("Win game scenario", xml.Id(1)) +
                                       W::Property("Deactivate scenario", xml.Id(2)) +
                                       W::Property("Activate scenario", xml.Nowhere()) +
                                       W::Property("Hint screen", xml.Id(3)) + W::Property("loaded_from_save", "1") +
                                       W::Property("is_paused", "1") + W::Property("is_mg_active", "1"),
                                   children));
}

inline constexpr const char* kHOMinigameFields[] = {
    "Rows count",       "Columns count",  "Anim time",     "Texture Name",           "Alpha Blend Mode",
    "is_paused",        "Show HO visuals", "is_mg_active", "start_scenario_played", "|General|Graphics.Width",
    "Win game scenario"};

// A mask never holds more cells than its largest grid, nor counts outside it, nor a wipe time that is no
// number.
inline void CheckDigitMask(CWidget& widget)
{
    if (auto* mask = dynamic_cast<CDigitMask*>(&widget))
    {
        TV_FUZZ_CHECK(mask->GetCells().size() <= kMostMaskCells, "a mask holds more cells than its largest grid");
        TV_FUZZ_CHECK(mask->GetRowsCount() >= 1 && mask->GetRowsCount() <= 20, "a mask's rows left 1 to 20");
        TV_FUZZ_CHECK(mask->GetColumnsCount() >= 1 && mask->GetColumnsCount() <= 20, "a mask's columns left 1 to 20");
        TV_FUZZ_CHECK(std::isfinite(mask->GetRemainingTime()) && mask->GetRemainingTime() >= 0.0f,
                      "a mask's wipe time is no finite time");
    }
}

// The scene's calls in the order an input gives them, the masks wiped and rebuilt on the way.
inline void PlayHOMinigame(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    const auto root = std::static_pointer_cast<CHierarchyObject>(hierarchy.GetRoot());
    std::vector<std::shared_ptr<CHOMinigame>> boards;
    std::vector<std::shared_ptr<CDigitMask>> masks;
    CollectDescendants<CHOMinigame>(root, boards);
    CollectDescendants<CDigitMask>(root, masks);
    for (int frame = 0; frame < kHOMinigameFrames; ++frame)
    {
        const uint8_t op = in.Byte();
        for (const std::shared_ptr<CHOMinigame>& board : boards)
        {
            switch (op % 8)
            {
            case 0:
                board->SetPaused(in.Flag());
                break;
            case 1:
                board->OnReplacementClosed();
                break;
            case 2:
                board->OnReplacementLeave();
                break;
            case 3:
                board->ShowHint();
                break;
            case 4:
                board->EnterLocation();
                break;
            default:
                break;
            }
            static_cast<void>(board->CanEndReplacement());
        }
        for (const std::shared_ptr<CDigitMask>& mask : masks)
        {
            switch (op / 8 % 4)
            {
            case 0:
                mask->StartAnimation();
                break;
            case 1:
                mask->SetVisible(in.Flag());
                break;
            case 2:
                mask->SetGrid(in.Byte() % 24, in.Byte() % 24);
                break;
            default:
                break;
            }
            CheckDigitMask(*mask);
        }
        hierarchy.Update(kHOMinigameFrameTime);
    }
}
} // namespace Tovra::Fuzz
