#pragma once
// The boards the minigame kinds target plays of the switch boards, the crossed wires and the gears with their
// story drums: each as content writes it, with hostile saved fields among the ordinary ones (a grid button at
// no finite place, reset states longer than the grid, neighbour lists naming the toggle itself and objects
// that do not exist, connection counts of 4294967295 and above the pictures, fades of NaN seconds, turns of
// no angle, drums at pictures off their four).

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/MinigamesPart1/CCrossedWiresMinigame.h"
#include "core/Source/Minigames/MinigamesPart1/CGearsAndStoryMinigame.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"
#include "tests/fuzz/TurningPuzzlesFuzzSupport.h"

namespace Tovra::Fuzz
{
// Numbered as written: the grid's buttons 1-5, the grid game 6; the toggles 7-9, the list game 10.
inline std::string SwitchBoardsSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1170");
    std::string grid;
    const char* const places[] = {"0:0", "100:0", "0:100", "100:100", "nan:40"};
    for (int i = 0; i < 5; ++i)
        grid += xml.Object("Grid" + std::to_string(i), "CToggleButton",
                           W::Property("Position", places[i]) + W::Property("Width", "60") +
                               W::Property("Height", "60") + W::Property("Toggled", i == 3 ? "1" : "0"));
    std::string boards =
        xml.Object("Grid", "CButtonsMinigame", W::Property("Reset state", "1|0|7|4294967295|1|1|0|1|1"), grid);
    // The first names the second and the third, the second itself, the third the game (no toggle).
    const std::string neighbours[] = {xml.Id(8) + "|" + xml.Id(9), xml.Id(7) + "|" + xml.Id(8), xml.Id(10)};
    std::string toggles;
    for (int i = 0; i < 3; ++i)
    {
        const std::string list = neighbours[i] + "|";
        toggles += xml.Object("Toggle" + std::to_string(i), "CButtons2Toggle",
                              W::Property("Position", std::to_string(i * 80) + ":300") + W::Property("Width", "60") +
                                  W::Property("Height", "60") + W::Property("Button Neighbours", list + xml.Nowhere()) +
                                  W::Property("Game Parent", xml.Id(i == 2 ? 1 : 10)));
    }
    boards += xml.Object("List", "CButtons2Minigame", W::Property("Call event on neighbouring buttons", "1"), toggles);
    return xml.Document(boards);
}
inline constexpr const char* kSwitchBoardsFields[] = {"Toggled", "Reset state", "Button Neighbours", "Position",
                                                      "Call event on neighbouring buttons"};

// Numbered as written: the lamp 1, the socket 2, the switches 3-5, the scenario 6, the board 7.
inline std::string CrossedWiresSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1180");
    std::string children;
    children += xml.Object("Lamp", "CCrossedWiresMGElement",
                           W::Property("Width", "60") + W::Property("Height", "60") +
                               W::Property("State Textures", "lamp0.png|lamp1.png||lamp3.png") +
                               W::Property("Fade Time", "nan") + W::Property("Max Active Connections", "2") +
                               W::Property("Active Connections", "4294967295") +
                               W::Property("Max Exceeded Scenario", xml.Id(6)));
    children += xml.Object("Socket", "CCrossedWiresMGElement",
                           W::Property("Position", "200:0") + W::Property("Width", "60") +
                               W::Property("Height", "60") + W::Property("State Textures", "s0.png|s1.png") +
                               W::Property("Fade Time", "-1") + W::Property("Max Active Connections", "1") +
                               W::Property("Active Connections", "7"));
    const std::string wired[] = {xml.Id(1), xml.Id(1) + "|" + xml.Id(2), xml.Id(2) + "|" + xml.Nowhere()};
    for (int i = 0; i < 3; ++i)
        children += xml.Object("Switch" + std::to_string(i), "CCrossedWiresMGButton",
                               W::Property("Position", std::to_string(i * 80) + ":200") + W::Property("Width", "40") +
                                   W::Property("Height", "40") + W::Property("Checked", i == 1 ? "1" : "0") +
                                   W::Property("Required for solution", i == 2 ? "0" : "1") +
                                   W::Property("ConnectedElements", wired[i]));
    children += xml.Object("Sparks", "CScenario",
                           W::Property("Force scenario time", "1") + W::Property("Forced scenario time", "nan"));
    return xml.Document(xml.Object("Wires", "CCrossedWiresMinigame", "", children));
}
inline constexpr const char* kCrossedWiresFields[] = {"Active Connections", "Max Active Connections", "Fade Time",
                                                      "Checked", "State Textures"};

// Numbered as written: drums 1-3, gears 4-6 (a loop of 4 and 5, 6 alone), the gear button 7, the board 8.
inline std::string GearsAndStorySeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1200");
    std::string children;
    const char* const starts[] = {"3", "-5", "2147483647"};
    for (int i = 0; i < 3; ++i)
        children += xml.Object("Drum" + std::to_string(i), "CStoryPartGAS",
                               W::Property("Position", std::to_string(i * 100) + ":300") + W::Property("Width", "80") +
                                   W::Property("Height", "40") + W::Property("Start texture number", starts[i]) +
                                   W::Property("Correct texture number", i == 0 ? "0" : "9") +
                                   W::Property("Texture 0", "p0.png") + W::Property("Texture 1", "p1.png") +
                                   W::Property("Texture 2", i == 1 ? "" : "p2.png") +
                                   W::Property("Texture 3", "p3.png"));
    const char* const angles[] = {"120", "nan", "-1e30"};
    const std::string links[] = {xml.Id(5) + "|" + xml.Id(4), xml.Id(4) + "|" + xml.Nowhere(), ""};
    for (int i = 0; i < 3; ++i)
        children += xml.Object("Gear" + std::to_string(i), "CGearGAS",
                               W::Property("Position", std::to_string(i * 100) + ":100") + W::Property("Width", "80") +
                                   W::Property("Height", "80") + W::Property("Rotation angle", angles[i]) +
                                   W::Property("Connected Gears", links[i]) +
                                   W::Property("Connected Story Part", xml.Id(i + 1)) +
                                   W::Property("Active and Cursor Over Texture", "over.png") +
                                   W::Property("Cursor", i == 0 ? "2" : "-7"));
    children += xml.Object("GearButton", "CGearButtonGAS",
                           W::Property("Position", "400:100") + W::Property("Width", "40") +
                               W::Property("Height", "40") + W::Property("Connected Gear", xml.Id(5)));
    return xml.Document(xml.Object("Gears", "CGearsAndStoryMinigame", "", children));
}
inline constexpr const char* kGearsAndStoryFields[] = {"Rotation angle", "Start texture number",
                                                       "Correct texture number", "Active State", "Texture 1"};

// The switches answer presses and simple touches the exercise does not make: forty frames more of mouse
// presses, clicks and touch presses on the board's widgets, each followed by the frame's update.
inline void PlaySwitchBoards(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    const std::vector<std::shared_ptr<CWidget>> widgets = BoardWidgets(hierarchy);
    if (widgets.empty())
        return;
    for (int frame = 0; frame < 40; ++frame)
    {
        CWidget& widget = *widgets[in.Byte() % widgets.size()];
        const vec2 at = widget.GetPositionAbsolute();
        SGestureEventInfo touch;
        touch.type = in.Flag() ? GESTURE_PRESS : GESTURE_TAP;
        touch.device = in.Flag() ? GESTURE_DEVICE_TOUCH : 0;
        touch.position = at;
        switch (in.Byte() % 5)
        {
        case 0:
            widget.FireMouseButtonDown(MOUSE_CODE_LEFT, at);
            break;
        case 1:
            widget.FireClickEvents(in.Flag() ? CLICK_LEFT : CLICK_RIGHT, at);
            break;
        case 2:
            widget.SimpleTouchStart(touch);
            break;
        case 3:
            widget.SimpleTouchEnd(touch);
            break;
        default:
            widget.SimpleTouchCancel(touch);
            break;
        }
        hierarchy.Update(1.0f / 20.0f);
    }
}

// A drum shows one of its four pictures and a gear's turn is a number.
inline void CheckSwitchBoard(CWidget& widget)
{
    if (auto* drum = dynamic_cast<CStoryPartGAS*>(&widget))
    {
        TV_FUZZ_CHECK(drum->GetPicture() >= 0 && drum->GetPicture() < CStoryPartGAS::kPictureCount,
                      "a drum off its pictures");
        TV_FUZZ_CHECK(std::isfinite(drum->GetRollRemaining()), "a drum's roll is no number");
    }
    if (auto* gear = dynamic_cast<CGearGAS*>(&widget))
        TV_FUZZ_CHECK(std::isfinite(gear->GetRemainingTurn()) && std::isfinite(gear->GetRotation()),
                      "a gear's turn is no number");
}
} // namespace Tovra::Fuzz
