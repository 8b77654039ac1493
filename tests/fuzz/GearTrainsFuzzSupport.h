#pragma once
// The gears ball track and the two gear trains in the minigame kinds target: each board as content writes
// it (a scene, the minigame, its pieces, hostile radii, speeds and masks among ordinary ones), and a play of
// sixty frames of drags and grabs of every grab mode on the pieces, with the ball's pointer moved and the
// track's gears turned between them. Every piece must end at a finite place and turn.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Gears/CGears2Minigame.h"
#include "core/Source/Minigames/Gears/CGears3Minigame.h"
#include "core/Source/Minigames/Gears/CGearsMinigame.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"
#include "tests/fuzz/TurningPuzzlesFuzzSupport.h"

namespace Tovra::Fuzz
{
// Objects 1 .. 6 the path points (two on one spot, one listing nothing that exists), 7 the ball, 8 and 9
// the gears, then the track and the scene.
inline std::string GearsTrackSeed()
{
    CXmlSeedWriter xml("4321:145");
    const char* const positions[] = {"100:100", "200:100", "200:100", "300:200", "1e30:0", "150:250"};
    const std::string links[] = {xml.Id(2), xml.Id(3), xml.Id(4) + "|" + xml.Id(6), xml.Id(5),
                                 xml.Nowhere(), xml.Id(1)};
    std::string children;
    for (int i = 0; i < 6; ++i)
        children += xml.Object("P" + std::to_string(i + 1), "CPathpoint",
                               CXmlSeedWriter::Property("Position", positions[i]) +
                                   CXmlSeedWriter::Property("Next pathpoints", links[i]) +
                                   CXmlSeedWriter::Property("Start pathpoint", i == 0 ? "1" : "0") +
                                   CXmlSeedWriter::Property("End pathpoint", i == 3 ? "1" : "0"));
    children += xml.Object("Ball", "CPanel", CXmlSeedWriter::Property("Position", "0:0"));
    children += xml.Object("Gear", "CGear",
                           CXmlSeedWriter::Property("Solution 1", "2147483647") +
                               CXmlSeedWriter::Property("gear_current_setting", "-2147483648") +
                               CXmlSeedWriter::Property("Pathpoint to block", xml.Id(2)));
    children += xml.Object("Gear2", "CGear", CXmlSeedWriter::Property("Pathpoint to block", xml.Nowhere()));
    const std::string game =
        xml.Object("Track", "CGearsMinigame", CXmlSeedWriter::Property("Ball", xml.Id(7)), children);
    return xml.Document(xml.Object("Scene", "CNonWideScene2D", "", game));
}
inline constexpr const char* kGearsTrackFields[] = {"Blocked", "Start pathpoint", "End pathpoint", "Solution 1",
                                                    "Solution 2", "gear_current_setting", "Progress"};

// Pins 1 .. 4 (the last inside the area in the third train), the area 5, gears 6 .. 9: a motor, a
// meshed gear, a loose one and a second motor with a speed of no number; the minigame and the scene.
inline std::string GearTrainSeed(const char* prefix, const char* minigame, const char* gear, const char* pin,
                                 const char* area, bool slotInArea)
{
    CXmlSeedWriter xml(prefix);
    const char* const pinPositions[] = {"100:100", "170:100", "240:100", "400:300"};
    std::string children;
    for (int i = 0; i < 3; ++i)
        children += xml.Object("Pin" + std::to_string(i + 1), pin,
                               CXmlSeedWriter::Property("Position", pinPositions[i]) +
                                   CXmlSeedWriter::Property("Allowed Gears Mask", i == 2 ? "-1" : "1"));
    const std::string slot = xml.Object("Pin4", pin, CXmlSeedWriter::Property("Position", pinPositions[3]));
    const std::string areaProperties =
        CXmlSeedWriter::Property("Position", "400:300") + CXmlSeedWriter::Property("Width", "200") +
        CXmlSeedWriter::Property("Height", "nan");
    children += slotInArea ? xml.Object("Shelf", area, areaProperties, slot) : slot + xml.Object("Shelf", area, areaProperties);
    struct SSeedGear
    {
        const char* position;
        const char* radius;
        const char* speed;
        const char* locked;
    };
    const SSeedGear gears[] = {{"100:100", "40", "1", "1"},
                               {"170:100", "35", "0", "0"},
                               {"400:300", "0", "1e30", "0"},
                               {"240:100", "1e30", "nan", "1"}};
    int number = 0;
    for (const SSeedGear& g : gears)
    {
        // Numbered before the call: its arguments read the number too, in an order the language leaves open.
        ++number;
        children += xml.Object("Gear" + std::to_string(number), gear,
                               CXmlSeedWriter::Property("Position", g.position) +
                                   CXmlSeedWriter::Property("Radius", g.radius) +
                                   CXmlSeedWriter::Property("Rotation Speed", g.speed) +
                                   CXmlSeedWriter::Property("Gear Locked", g.locked) +
                                   CXmlSeedWriter::Property("Skip Attach Pin", xml.Id(number == 3 ? 2 : 9)) +
                                   CXmlSeedWriter::Property("Gear Bit Mask", number == 4 ? "0" : "1"));
    }
    const std::string game = xml.Object(
        "Train", minigame, CXmlSeedWriter::Property("Finish Gears", xml.Id(7) + "|" + xml.Nowhere()), children);
    return xml.Document(xml.Object("Scene", "CNonWideScene2D", "", game));
}
inline std::string Gears2Seed()
{
    return GearTrainSeed("4321:146", "CGears2Minigame", "CGear2Object", "CGear2Pin", "CGear2PutDownArea", false);
}
inline std::string Gears3Seed()
{
    return GearTrainSeed("4321:147", "CGears3Minigame", "CGears3Object", "CGears3Pin", "CGears3PutDownArea", true);
}
inline constexpr const char* kGearTrainFields[] = {"Radius", "Rotation Speed", "Gear Bit Mask",
                                                   "Allowed Gears Mask", "Gear Locked", "Use Pins", "Width"};

// Forty frames of drags and grabs of every mode and end on the pieces, a right press now and then, the
// ball's pointer and the track's gear turns between them.
inline void PlayGears(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    const std::vector<std::shared_ptr<CWidget>> widgets = BoardWidgets(hierarchy);
    if (widgets.empty())
        return;
    for (int frame = 0; frame < 40; ++frame)
    {
        CWidget& widget = *widgets[in.Byte() % widgets.size()];
        const vec2 at = widget.GetPositionAbsolute() + in.Point();
        SDragGestureEventInfo drag;
        drag.position = at;
        drag.device = in.Flag() ? GESTURE_DEVICE_TOUCH : GESTURE_DEVICE_MOUSE;
        SGrabGestureEventInfo grab;
        grab.position = at;
        grab.device = drag.device;
        grab.grabKind = in.Byte() % 6;
        switch (in.Byte() % 8)
        {
        case 0:
            widget.DragStart(drag);
            break;
        case 1:
            widget.DragEnd(drag);
            break;
        case 2:
            widget.GrabStart(grab);
            break;
        case 3:
            widget.GrabEnd(grab);
            break;
        case 4:
            widget.GrabCancel(grab);
            break;
        case 5:
            widget.FireMouseButtonDown(2, at);
            break;
        case 6:
            if (auto* gear = dynamic_cast<CGear*>(&widget))
                in.Flag() ? gear->RotateLeft45() : gear->RotateRight90();
            else
                widget.DragCancel(drag);
            break;
        default:
            if (auto* track = dynamic_cast<CGearsMinigame*>(&widget))
                track->SetVelocity(in.Wild());
            break;
        }
        hierarchy.Update(in.Flag() ? 0.0f : 1.0f / 20.0f);
    }
}
} // namespace Tovra::Fuzz
