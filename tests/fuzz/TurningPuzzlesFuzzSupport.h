#pragma once
// The boards the minigame kinds target plays of the turning puzzles (padlock, trap door, rotating icons,
// rings), each as content writes it with hostile saved fields among the ordinary ones (angles and times that
// are no number, counts of 0, -1 and 2147483647, references to nothing or to another class), the extra
// frames of drags and clicks they are played for, and the rings' partners reader on the input's own bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Core/RingPartners.h"
#include "core/Source/Minigames/MinigamesPart2/CPadlockMinigame.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"

namespace Tovra::Fuzz
{
// Numbered as written: pieces 1-3, the wheel 4, buttons 5-6, the minigame 7.
inline std::string PadlockSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:135");
    std::string pieces;
    const char* const states[] = {"2", "0", "-1"};
    for (int i = 0; i < 3; ++i)
        pieces += xml.Object("Piece" + std::to_string(i), "CPadlockPiece",
                             W::Property("Piece number", i == 2 ? "2147483647" : std::to_string(i)) +
                                 W::Property("Initial state", states[i]) +
                                 W::Property("Texture - state 1", "on.png"));
    // Four positions over three pieces, a turn pending far beyond the wheel, times that are no number.
    std::string children = xml.Object("Wheel", "CPadlockObject",
                                      W::Property("Pieces count", "4") + W::Property("Current piece", "-1") +
                                          W::Property("Target piece", "2147483647") +
                                          W::Property("End rotation", "nan") + W::Property("AnimationTime", "nan") +
                                          W::Property("Piece rotation time", "nan"),
                                      pieces);
    children += xml.Object("Left", "CPadlockButton",
                           W::Property("Position", "0:200") + W::Property("Width", "60") +
                               W::Property("Left rotation", "1") + W::Property("Element count", "2147483647"));
    children += xml.Object("Right", "CPadlockButton",
                           W::Property("Position", "80:200") + W::Property("Width", "60") +
                               W::Property("Element count", "-1"));
    return xml.Document(xml.Object("Padlock", "CPadlockMinigame", W::Property("Padlock", xml.Nowhere()), children));
}
inline constexpr const char* kPadlockFields[] = {
    "Pieces count", "Current piece", "Target piece", "Base rotation", "Piece rotation time", "End rotation",
    "AnimationTime", "Current state", "Initial state", "Element count", "Left rotation", "loaded"};

// Numbered as written: sickles 1-3, their parent 4, images 5-7, their parent 8, the minigame 9.
inline std::string TrapDoorSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1351");
    std::string sickles;
    for (int i = 0; i < 3; ++i)
        sickles += xml.Object("Sickle" + std::to_string(i + 1), "CMinigameObject",
                              W::Property("Width", "400") + W::Property("Height", "400"));
    std::string children = xml.Object("Sickles", "CHierarchyObject2D", "", sickles);
    std::string images;
    for (int i = 0; i < 3; ++i)
        images += xml.Object("Image" + std::to_string(i + 1), "CMinigameObject", W::Property("Position", "200:200"));
    children += xml.Object("Images", "CHierarchyObject2D", "", images);
    return xml.Document(xml.Object("TrapDoor", "CTrapDoorMinigame",
                                   W::Property("Sickle MG objects", xml.Id(4)) +
                                       W::Property("Sickle images", xml.Id(8)) +
                                       W::Property("Minimum Angle factor", "nan") +
                                       W::Property("Dock sickle time", "-1") +
                                       W::Property("Time to fire sound", "nan") +
                                       W::Property("Sound on rotate", "Creak") +
                                       W::Property("Sickle Final Angle 1", "nan") +
                                       W::Property("Sickle Final Angle 2", "-90") +
                                       W::Property("Sickle Final Angle 3", "1e30"),
                                   children));
}
inline constexpr const char* kTrapDoorFields[] = {
    "Minimum Angle factor", "Dock sickle time",     "Time to fire sound",   "Sickle Final Angle 1",
    "Sickle Final Angle 2", "Sickle Final Angle 6", "Sickle MG objects",    "Sickle images",
    "Allow Drag",           "Use Widget Highlighter"};

// Numbered as written: stop points 1-4, icons 5-8, buttons 9-10, the minigame 11. Stop point 4 has no correct
// icon; the second button names a stop point that does not exist.
inline std::string RotatingIconsSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1352");
    std::string children;
    const int holds[] = {6, 7, 5, 8};
    for (int i = 0; i < 4; ++i)
        children += xml.Object("S" + std::to_string(i), "CRotationStopPoint",
                               W::Property("Position", std::to_string(i * 90) + ":40") +
                                   W::Property("Rotating Icon", xml.Id(holds[i])) +
                                   (i < 3 ? W::Property("Correct Icon", xml.Id(5 + i)) : "") +
                                   (i == 1 ? W::Property("Start Icon", xml.Id(1)) : ""));
    for (int i = 0; i < 4; ++i)
        children += xml.Object("I" + std::to_string(i), "CRotatingIcon",
                               W::Property("Good Texture", "good.png") + W::Property("Bad Texture", "bad.png"));
    std::string stops;
    for (int i = 0; i < 4; ++i)
        stops += W::Property("Stop Point " + std::to_string(i), xml.Id(1 + i));
    children += xml.Object("Rotate", "CRotateButton", W::Property("Position", "0:200") + stops);
    children += xml.Object("Broken", "CRotateButton",
                           W::Property("Position", "100:200") + W::Property("Stop Point 0", xml.Id(1)) +
                               W::Property("Stop Point 1", xml.Nowhere()) + W::Property("Stop Point 2", xml.Id(5)));
    return xml.Document(xml.Object("Icons", "CRotatingIconsMinigame", W::Property("Rotate Sound", "Turn"), children));
}
inline constexpr const char* kRotatingIconsFields[] = {"Rotating Icon", "Correct Icon",  "Start Icon",
                                                       "Stop Point 0",  "Stop Point 3", "Good Texture",
                                                       "Next pathpoints", "Blocked"};

// Numbered as written: rings 1-3, the minigame 4.
inline std::string RingsSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1353");
    std::string rings;
    for (int i = 0; i < 3; ++i)
        rings += xml.Object("Ring" + std::to_string(i + 1), "CMinigameObject",
                            W::Property("Position", "200:200") + W::Property("Width", std::to_string(300 - 50 * i)) +
                                W::Property("Height", std::to_string(300 - 50 * i)));
    return xml.Document(xml.Object(
        "Rings", "CRingsMinigame",
        W::Property("Partners description", "1;2;-1\\n2;3;1e30\\n3;1;0.5\\") +
            W::Property("Desired Degrees", "nan|0.5|1e30") + W::Property("Randomization Timeout", "inf") +
            W::Property("Current Reshuffle", "nan") + W::Property("Reshuffle action time", "0") +
            W::Property("Ring Angle Tolerance", "-1") + W::Property("Highlight widgets", xml.Id(2) + "|" + xml.Nowhere()),
        rings));
}
inline constexpr const char* kRingsFields[] = {
    "Ring Angle Tolerance", "Reshuffle action time", "Randomization Timeout", "Current Reshuffle",
    "Perform Skip",         "Highlight fade time",   "Time to fire sound",    "Animate Reshufle",
    "Rings Parent",         "Use Widget Highlighter"};

// Forty more frames, each with a drag step or a click on a widget the input names: the turning puzzles take
// their turns from drags their pieces' events carry, which the shared exercise does not fire.
// Every widget of the board, in tree order: what the gestures are aimed at.
inline std::vector<std::shared_ptr<CWidget>> BoardWidgets(CHierarchy& hierarchy)
{
    std::vector<std::shared_ptr<CWidget>> widgets;
    for (CHierarchyIterator walk(hierarchy.GetRoot()); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
         walk.Advance())
    {
        if (auto widget = DynamicCast<CWidget>(object))
            widgets.push_back(widget);
    }
    return widgets;
}

// Frames of drags and clicks on the board's widgets, one a frame, each followed by the frame's update.
inline void PlayPieceGestures(SPieceFuzzReader& in, CHierarchy& hierarchy, int frames)
{
    const std::vector<std::shared_ptr<CWidget>> widgets = BoardWidgets(hierarchy);
    if (widgets.empty())
        return;
    for (int frame = 0; frame < frames; ++frame)
    {
        CWidget& widget = *widgets[in.Byte() % widgets.size()];
        SDragGestureEventInfo drag;
        drag.position = widget.GetPositionAbsolute() + in.Point();
        switch (in.Byte() % 4)
        {
        case 0:
            widget.FireDragStart(drag);
            break;
        case 1:
            widget.FireDragUpdate(drag);
            break;
        case 2:
            widget.FireDragEnd(drag);
            break;
        default:
            widget.FireClickEvents(CLICK_LEFT, drag.position);
            break;
        }
        hierarchy.Update(1.0f / 20.0f);
    }
}

inline void PlayTurningPuzzle(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    PlayPieceGestures(in, hierarchy, 40);
}

// The four boards of the circuit, the grog, the lamps and the starfish: a hundred frames more, a hundred and
// twenty with the exercise's.
inline void PlayBoardsLonger(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    PlayPieceGestures(in, hierarchy, 100);
}

// A wheel's pending turn stays within one revolution and its clock a number.
inline void CheckPadlockWheel(CWidget& widget)
{
    if (auto* wheel = dynamic_cast<CPadlockObject*>(&widget))
    {
        TV_FUZZ_CHECK(std::isfinite(wheel->GetTurnTime()), "a wheel's turn time is no number");
        if (wheel->GetPiecesCount() >= 1)
            TV_FUZZ_CHECK(wheel->GetCurrentPiece() >= 0 && wheel->GetCurrentPiece() < wheel->GetPiecesCount(),
                          "a wheel stands off its positions");
    }
}

// The partners reader on the bytes, for a few ring counts and both kinds of factor.
inline void ReadRingPartnerTexts(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const size_t rings : {size_t{0}, size_t{3}, size_t{16}})
    {
        for (const bool whole : {false, true})
        {
            std::vector<SRingPartnerLink> links;
            ReadRingPartners(text, rings, whole, links);
            for (const SRingPartnerLink& link : links)
            {
                TV_FUZZ_CHECK(link.m_Ring >= 1 && static_cast<size_t>(link.m_Ring) <= rings, "a ring off the count");
                TV_FUZZ_CHECK(link.m_Partner >= 1 && static_cast<size_t>(link.m_Partner) <= rings,
                              "a partner off the count");
                TV_FUZZ_CHECK(std::isfinite(link.m_Factor), "a factor that is no number");
            }
        }
    }
}
} // namespace Tovra::Fuzz
