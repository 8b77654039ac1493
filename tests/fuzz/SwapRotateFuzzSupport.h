#pragma once
// The boards the minigame kinds target plays of the swap-complex-symbols and rotating-fields kinds: each as
// content writes it, with hostile saved fields among the ordinary ones (indices -1 and 4294967295, a speed
// that is no number, references to objects that do not exist or are of another class), and the invariant of
// the rotating fields that only their own check can see.

#include <string>

#include "core/Source/Minigames/RotatingFields/CRotatingFieldsMinigame.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

namespace Tovra::Fuzz
{
// The writer numbers objects in the order they are written: slots 1-4, symbols 5-8, connections 9-10, the
// highlight panel 11, the effect template 12 (beside the board), the board 13.
inline std::string SwapComplexSymbolsSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:118");
    std::string children;
    for (int i = 0; i < 4; ++i)
        children += xml.Object("S" + std::to_string(i + 1), "CSwapComplexSlot",
                               W::Property("Position", std::to_string(i * 90) + ":40") +
                                   (i == 1 ? W::Property("Valid objects", xml.Id(6) + "|" + xml.Nowhere()) : ""));
    // Y1 and Y2 stand in S1 and S2, Y3 waits for the deal, Y4 names nothing and is static.
    const std::string starts[] = {xml.Id(1), xml.Id(2), "", xml.Nowhere()};
    const char* const attributes[] = {"1|2", "2|5", "-1|2147483647", ""};
    for (int i = 0; i < 4; ++i)
        children += xml.Object("Y" + std::to_string(i + 1), "CSwapComplexSymbol",
                               W::Property("Texture", "medallion.png") +
                                   W::Property("Slot settings.Start slot", starts[i]) +
                                   W::Property("Slot settings.Proper slot", xml.Id(1 + (i + 1) % 4)) +
                                   W::Property("Slot settings.Attributes", attributes[i]) +
                                   W::Property("Slot settings.Is Static", i == 3 ? "1" : "0"));
    children += xml.Object("Link", "CSwapComplexConnection",
                           W::Property("Slots Pair.Left slot", xml.Id(1)) +
                               W::Property("Slots Pair.Right slot", xml.Id(2)));
    children += xml.Object("Loose", "CSwapComplexConnection",
                           W::Property("Slots Pair.Left slot", xml.Nowhere()) + W::Property("IsCorrect", "1"));
    children += xml.Object("Glow", "CPanel", W::Property("Visible", "0"));
    const std::string effect =
        xml.Object("Spark", "CParticleEffect2D", W::Property("Effect File", "none.tovraeffect"));
    const std::string board =
        xml.Object("Board", "CSwapComplexSymbols",
                   W::Property("Randomize start positions", "1") + W::Property("Allow Fast Grab", "1") +
                       W::Property("Highlight Panel", xml.Id(11)) +
                       W::Property("Object picked particle effect", xml.Id(12)) +
                       // A slot where an effect belongs.
                       W::Property("Object inserted particle effect", xml.Id(1)) +
                       W::Property("Sounds.Object Picked Up", "Picked"),
                   children);
    return xml.Document(board + effect);
}
inline constexpr const char* kSwapComplexSymbolsFields[] = {
    "Randomize start positions", "Allow Fast Grab",          "Initialized",   "Slot settings.Is Static",
    "Slot settings.Attributes",  "Slot settings.Start slot", "Valid objects", "Slots Pair.Left slot",
    "IsCorrect",                 "Position"};

// Clicking a lock button runs its "OnClick" action, which starts a roll; the check button's tests the board.
// Numbered as written: fields 1-3; each button after its action (actions 4, 6, 8, buttons 5, 7, 9); the check
// button's action 10, the check button 11; the board 12.
inline std::string RotatingFieldsSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1181");
    std::string children;
    const char* const starts[] = {"2", "4294967295", "-1"};
    const char* const textures[] = {"a.png|b.png|c.png", "a.png|b.png", "a.png||"};
    // The last names the board, which is no lock button.
    const int buttons[] = {5, 7, 12};
    for (int i = 0; i < 3; ++i)
        children += xml.Object("F" + std::to_string(i + 1), "CRotatingField",
                               W::Property("Position", std::to_string(i * 90) + ":0") +
                                   W::Property("Start texture number", starts[i]) +
                                   W::Property("Correct texture number", i == 1 ? "4294967295" : "0") +
                                   W::Property("Textures", textures[i]) +
                                   W::Property("Button to lock", xml.Id(buttons[i])));
    const auto call = [&](const std::string& target, const char* function) {
        return xml.Object("OnClick_Call", "CCallFunctionAction",
                          W::Property("Object", target) + W::Property("Function", function));
    };
    for (int i = 0; i < 3; ++i)
    {
        const std::string action = call(xml.Id(1 + i), "StartRotation");
        children += xml.Object("L" + std::to_string(i + 1), "CLockButton",
                               W::Property("Position", std::to_string(i * 90) + ":120") +
                                   W::Property("Graphics.Texture Name (up)", "up.png") +
                                   W::Property("Graphics.Texture Name (down)", "down.png"),
                               action);
    }
    const std::string check = call(xml.Id(12), "CheckSolution");
    children += xml.Object("Check", "CButton", W::Property("Position", "0:240"), check);
    return xml.Document(xml.Object("Fields", "CRotatingFieldsMinigame",
                                   W::Property("Speed multiplier", "nan") + W::Property("Check Button", xml.Id(11)) +
                                       W::Property("loadedfromsave", "1"),
                                   children));
}
inline constexpr const char* kRotatingFieldsFields[] = {"Speed multiplier",       "Start texture number",
                                                        "Correct texture number", "Textures",
                                                        "Button to lock",         "loadedfromsave"};

// A field's roll progress stays within [0, 1] whatever the frames and fields did.
inline void CheckRotatingField(CWidget& widget)
{
    if (auto* field = dynamic_cast<CRotatingField*>(&widget))
    {
        TV_FUZZ_CHECK(field->GetProgress() >= 0.0f && field->GetProgress() <= 1.0f,
                      "a field's roll progress left [0, 1]");
    }
}
} // namespace Tovra::Fuzz
