#pragma once
// The two gears labyrinths in the minigame kinds target: each board as content writes it (a scene, the
// labyrinth, its handles, path points with self links, coincident points and links to nothing, gears on the
// graph, damaged saved fields), and a play that grows a graph of its own from the input (0 to 64 points,
// random links, links to points destroyed at once), builds the labyrinth again over it and drags the handles
// for 600 frames (one input in four; 60 for the rest). Every handle and point must end at a finite place.

#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/GearsLabyrinth/GearsLabyrinth.h"
#include "core/Source/Minigames/GearsLabyrinth/GearsLabyrinth2.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"

namespace Tovra::Fuzz
{
// Points 1 .. 8 of a labyrinth's seed: a row with a branch, two points on one spot, a point that lists
// itself and one that lists an object the seed does not have. Written first, so their numbers are known.
inline std::string GearsLabyrinthSeedPoints(CXmlSeedWriter& xml, const char* pointClass)
{
    struct SSeedPoint
    {
        const char* position;
        std::string links;
    };
    const SSeedPoint points[] = {
        {"100:100", xml.Id(2)},
        {"200:100", xml.Id(3) + "|" + xml.Id(6)},
        {"300:100", xml.Id(4)},
        {"300:100", xml.Id(5)},
        {"400:200", xml.Id(5) + "|" + xml.Nowhere()},
        {"200:250", xml.Id(7)},
        {"200:250", xml.Id(8) + "|" + xml.Id(1)},
        {"1e30:0", std::string()},
    };
    std::string objects;
    int number = 0;
    for (const SSeedPoint& point : points)
        objects += xml.Object("P" + std::to_string(++number), pointClass,
                              CXmlSeedWriter::Property("Position", point.position) +
                                  CXmlSeedWriter::Property("Next pathpoints", point.links));
    return objects;
}

// Objects 1 .. 8 are the points; 9 and 10 the handles, then the gears, the labyrinth and the scene.
inline std::string GearsLabyrinthSeed()
{
    CXmlSeedWriter xml("4321:71");
    std::string children = GearsLabyrinthSeedPoints(xml, "CGLPathpoint");
    children += xml.Object("Handle1", "CGearsLabyrinthHandle",
                           CXmlSeedWriter::Property("Position", "100:100") +
                               CXmlSeedWriter::Property("Skip pathpoint", xml.Id(5)));
    children += xml.Object("Handle2", "CGearsLabyrinthHandle", CXmlSeedWriter::Property("Position", "200:250"));
    children += xml.Object("Gear", "CGearsLabyrinthGear",
                           CXmlSeedWriter::Property("Position", "200:100") +
                               CXmlSeedWriter::Property("Pathpoint 1", xml.Id(1)) +
                               CXmlSeedWriter::Property("Pathpoint 2", xml.Id(2)) +
                               CXmlSeedWriter::Property("Pathpoint 3", xml.Id(3)) +
                               CXmlSeedWriter::Property("Pathpoint to block", xml.Id(6)) +
                               CXmlSeedWriter::Property("gear_current_setting", "-2147483648") +
                               CXmlSeedWriter::Property("Set skip rotation", "1") +
                               CXmlSeedWriter::Property("Skip rotation", "2147483647"));
    children += xml.Object("HalfGear", "CGearsLabyrinthGear",
                           CXmlSeedWriter::Property("Pathpoint 3", xml.Id(4)) +
                               CXmlSeedWriter::Property("Unblock Automatically", "0"));
    const std::string game =
        xml.Object("Labyrinth", "CGearsLabyrinthMinigame",
                   CXmlSeedWriter::Property("Handle 1", xml.Id(9)) + CXmlSeedWriter::Property("Handle 2", xml.Id(10)) +
                       CXmlSeedWriter::Property("Start Pathpoint 1", xml.Id(1)) +
                       CXmlSeedWriter::Property("Start Pathpoint 2", xml.Id(7)) +
                       CXmlSeedWriter::Property("current pathpoint 2", xml.Nowhere()),
                   children);
    return xml.Document(xml.Object("Scene", "CNonWideScene2D", "", game));
}
inline constexpr const char* kGearsLabyrinthFields[] = {
    "Blocked", "Special pathpoint", "gear_current_setting", "Skip rotation", "Set skip rotation",
    "Unblock Automatically", "is initialized mg", "unblock 1 after rotation", "change rotation direction"};

// Objects 1 .. 8 are the points; 9 the handle, then the gear's records, the gears, the labyrinth, the scene.
inline std::string GearsLabyrinth2Seed()
{
    CXmlSeedWriter xml("4321:72");
    std::string children = GearsLabyrinthSeedPoints(xml, "CGLPathpoint2");
    children += xml.Object("Handle", "CGearsLabyrinthHandle2",
                           CXmlSeedWriter::Property("Position", "100:100") +
                               CXmlSeedWriter::Property("Start pathpoint", xml.Id(1)) +
                               CXmlSeedWriter::Property("Skip pathpoint", xml.Id(5)));
    // Written one after the other, so that their numbers do not hang on an order of evaluation: 10 .. 13.
    std::string records = xml.Object("Activation Segments_1", "CGearsLabyrinthGear2ActivationSegment",
                                     CXmlSeedWriter::Property("Start pathpoint", xml.Id(2)) +
                                         CXmlSeedWriter::Property("End pathpoint", xml.Id(3)) +
                                         CXmlSeedWriter::Property("Rotation Amount", "1e30"));
    records += xml.Object("Activation Segments_2", "CGearsLabyrinthGear2ActivationSegment",
                          CXmlSeedWriter::Property("Start pathpoint", xml.Id(3)) +
                              CXmlSeedWriter::Property("End pathpoint", xml.Id(2)));
    records += xml.Object("Connected Gears_1", "CGearsLabyrinthGear2ConnectionData",
                          CXmlSeedWriter::Property("Connected Gear", xml.Id(15)) +
                              CXmlSeedWriter::Property("Rotation Multiplier", "1e30"));
    const std::string drivenRecords =
        xml.Object("Connected Gears_1", "CGearsLabyrinthGear2ConnectionData",
                   CXmlSeedWriter::Property("Connected Gear", xml.Id(14)));
    // 14: the gear; 15: the driven one.
    children += xml.Object("Gear", "CGearsLabyrinthGear2",
                           CXmlSeedWriter::Property("Position", "250:150") +
                               CXmlSeedWriter::Property("Input Path Angles", "0|1.5707964|nan") +
                               CXmlSeedWriter::Property("Connected Pathpoints",
                                                        xml.Id(3) + "|" + xml.Id(6) + "|" + xml.Nowhere()) +
                               CXmlSeedWriter::Property("Rotation sound", "gear.wav") +
                               CXmlSeedWriter::Property("Sound length", "nan") +
                               CXmlSeedWriter::Property("Rotate on skip", "1") +
                               CXmlSeedWriter::Property("Skip rotation", "1e30"),
                           records);
    children += xml.Object("Driven", "CGearsLabyrinthGear2",
                           CXmlSeedWriter::Property("Position", "500:150") +
                               CXmlSeedWriter::Property("Last rotation", "nan") +
                               CXmlSeedWriter::Property("During rotation", "1"),
                           drivenRecords);
    const std::string game = xml.Object("Labyrinth2", "CGearsLabyrinthMinigame2",
                                        CXmlSeedWriter::Property("Handles", xml.Id(9) + "|" + xml.Nowhere()) +
                                            CXmlSeedWriter::Property("Velocity", "nan") +
                                            CXmlSeedWriter::Property("Search Path Distance", "1e30"),
                                        children);
    return xml.Document(xml.Object("Scene", "CNonWideScene2D", "", game));
}
inline constexpr const char* kGearsLabyrinth2Fields[] = {
    "Velocity", "Search Path Distance", "Require manual finish", "Is Initialized", "Rotation Amount",
    "Rotation Multiplier", "Sound length", "Skip rotation", "Rotate on skip", "Last rotation", "During rotation"};

// ---- The play over a graph of the input's own -----------------------------------------------------------

inline constexpr int kGearsLabyrinthFrames = 600;
inline constexpr float kGearsLabyrinthFrameTime = 1.0f / 60.0f;

// Up to 64 points below the labyrinth, some on one spot, linked at random (themselves among them), some
// linked to a point destroyed at once; each loaded, as after a load.
template <class P>
std::vector<std::shared_ptr<P>> GrowLabyrinthGraph(SPieceFuzzReader& in, CHierarchy& hierarchy,
                                                   const std::shared_ptr<CHierarchyObject>& labyrinth)
{
    std::vector<std::shared_ptr<P>> points;
    const int count = in.Byte() % 65;
    for (int i = 0; i < count; ++i)
    {
        auto point = hierarchy.CreateObject<P>("G" + std::to_string(i), labyrinth);
        if (!point)
            break;
        const bool coincident = !points.empty() && in.Byte() % 4 == 0;
        point->SetPositionAbsolute(coincident ? points.back()->GetPositionAbsolute() : in.Point() * 2.0f);
        points.push_back(point);
    }
    for (const std::shared_ptr<P>& point : points)
    {
        for (int links = in.Byte() % 4; links > 0; --links)
            point->LinkTo(points[in.Byte() % points.size()]);
        if (in.Byte() % 8 == 0)
        {
            auto gone = hierarchy.CreateObject<P>("Gone", labyrinth);
            point->LinkTo(gone);
            hierarchy.DestroyObject(gone);
        }
    }
    for (const std::shared_ptr<P>& point : points)
        point->OnLoad();
    return points;
}

template <class THandle>
void DragLabyrinthHandles(SPieceFuzzReader& in, const std::vector<std::shared_ptr<THandle>>& handles)
{
    if (handles.empty())
        return;
    THandle& handle = *handles[in.Byte() % handles.size()];
    SDragGestureEventInfo drag;
    drag.type = GESTURE_DRAG;
    drag.position = in.Point() * 2.0f;
    switch (in.Byte() % 4)
    {
    case 0:
    {
        std::set<int32_t> gestures;
        handle.GetExpectedGestures(gestures);
        handle.DragStart(drag);
        break;
    }
    case 1:
        handle.DragEnd(drag);
        break;
    case 2:
        handle.DragCancel(drag);
        break;
    default:
        handle.DragUpdate(drag);
        break;
    }
}

template <class TGame, class THandle, class P>
void PlayGearsLabyrinthKind(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    std::vector<std::shared_ptr<TGame>> games;
    CollectDescendants<TGame>(std::static_pointer_cast<CHierarchyObject>(hierarchy.GetRoot()), games);
    if (games.empty())
        return;
    const std::shared_ptr<TGame>& game = games.front();
    std::vector<std::shared_ptr<P>> grown = GrowLabyrinthGraph<P>(in, hierarchy, game);
    if (in.Flag())
        game->InitializeGame();
    std::vector<std::shared_ptr<THandle>> handles;
    CollectDescendants<THandle>(std::static_pointer_cast<CHierarchyObject>(game), handles);
    // One input in four plays the long game, every frame of it whether or not the drags ran out with the
    // input; the others a tenth of it, so that the target keeps its pace over all the kinds.
    const int frames = in.Byte() % 4 == 0 ? kGearsLabyrinthFrames : kGearsLabyrinthFrames / 10;
    for (int frame = 0; frame < frames; ++frame)
    {
        if (!in.AtEnd() && in.Byte() % 3 == 0)
            DragLabyrinthHandles(in, handles);
        hierarchy.Update(game, kGearsLabyrinthFrameTime);
    }
    for (const std::shared_ptr<THandle>& handle : handles)
    {
        const vec2 at = handle->GetPositionAbsolute();
        TV_FUZZ_CHECK(std::isfinite(at.x) && std::isfinite(at.y), "a labyrinth handle's place is no finite number");
    }
    for (const std::shared_ptr<P>& point : grown)
    {
        const vec2 at = point->GetPositionAbsolute();
        TV_FUZZ_CHECK(std::isfinite(at.x) && std::isfinite(at.y), "a labyrinth point's place is no finite number");
    }
}

inline void PlayGearsLabyrinth(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    PlayGearsLabyrinthKind<CGearsLabyrinthMinigame, CGearsLabyrinthHandle, CGLPathpoint>(in, hierarchy);
}

inline void PlayGearsLabyrinth2(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    PlayGearsLabyrinthKind<CGearsLabyrinthMinigame2, CGearsLabyrinthHandle2, CGLPathpoint2>(in, hierarchy);
}
} // namespace Tovra::Fuzz
