/*
 * Three builders write a board each as XML text, and each has a list of property names to go with
 * it. Two play functions then drive a loaded hierarchy from the input's bytes: one replaces the
 * slots of the positions elements before dragging them, the other hands its gestures to a shared
 * helper. The builders point at objects by number, and the numbers follow the order of writing,
 * children before their minigame. Adding or moving an object therefore means renumbering the
 * references to those after it.
 */
#pragma once
// The boards the minigame kinds target plays of the drags within areas and along tracks: an untangle net whose
// solutions are no number or endless, one thread with an end gone and one between a knot and itself; a
// positions board whose slot lists the input writes (none, ten thousand, points no number holds, repeated
// points) with indices off every list, checked with and without an effect; and a separate game whose radii,
// strengths and speeds are no number or endless, with a grouping list that names nothing.

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/MinigamesPart2/CPositionsMinigame.h"
#include "core/Source/Minigames/MinigamesPart2/CSeparateMinigame.h"
#include "core/Source/Minigames/MinigamesPart2/CUntangleMinigame.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"
#include "tests/fuzz/TurningPuzzlesFuzzSupport.h"

namespace Tovra::Fuzz
{
// Numbered as written: the knots 1-4, the threads 5-8, the minigame 9.
inline std::string UntangleSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1430");
    // Only the third solution is an ordinary point. The fourth is finite, but the square of 1e30
    // is past what a float holds, so a squared distance to it comes out endless.
    const char* const solutions[] = {"nan:nan", "inf:-inf", "100:100", "-1e30:1e30"};
    std::string children;
    for (int i = 0; i < 4; ++i)
        children += xml.Object("Knot" + std::to_string(i), "CUntangledKnot",
                               W::Property("Transformation.Position", std::to_string(40 + (i % 2) * 200) + ":" +
                                                                          std::to_string(40 + (i / 2) * 200)) +
                                   W::Property("|General|Graphics.Width", "20") +
                                   W::Property("|General|Graphics.Height", "20") +
                                   W::Property("Solution", solutions[i]));
    // The knots stand at 40:40, 240:40, 40:240 and 240:240, so joining 1 to 4 and 2 to 3 makes
    // both diagonals, which cross at 140:140. The net starts tangled.
    children += xml.Object("Cross1", "CUntangledThread",
                           W::Property("Knot A", xml.Id(1)) + W::Property("Knot B", xml.Id(4)));
    children += xml.Object("Cross2", "CUntangledThread",
                           W::Property("Knot A", xml.Id(2)) + W::Property("Knot B", xml.Id(3)));
    children += xml.Object("Loose", "CUntangledThread",
                           W::Property("Knot A", xml.Id(1)) + W::Property("Knot B", xml.Nowhere()));
    // Both ends name knot 2, which gives a thread of no length and no direction.
    children += xml.Object("Self", "CUntangledThread",
                           W::Property("Knot A", xml.Id(2)) + W::Property("Knot B", xml.Id(2)));
    return xml.Document(xml.Object("Net", "CUntangleMinigame",
                                   W::Property("|General|Graphics.Width", "300") +
                                       W::Property("|General|Graphics.Height", "300") +
                                       W::Property("GrabSound", "grab") + W::Property("DropSound", "drop"),
                                   children));
}
// The spelling has to match the property names in full: the sizes carry the |General| prefix, the
// position does not.
inline constexpr const char* kUntangleFields[] = {"Solution", "Set solution", "Transformation.Position",
                                                  "|General|Graphics.Width"};

// Numbered as written: the effect 1, the elements 2-4, the check action 5, the minigame 6.
inline std::string PositionsSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1431");
    std::string children = xml.Object("Sparkle", "CParticleEffect2D", "");
    // Three slots make 0 to 2 the valid indices, so the start at 7 is past the list and the final
    // position at -3 is before it.
    children += xml.Object("Dial", "CPositionsMinigameElement",
                           W::Property("Slots", "0:0|100:0|200:0") + W::Property("Starting position", "7") +
                               W::Property("Final position", "-3") + W::Property("Current texture", "99"));
    // The third and fourth slots are the same point, so that stretch of the path has no length.
    // The starting position is the largest int32, to which not even one can be added without
    // overflow.
    children += xml.Object("Curve", "CPositionsMinigameElement",
                           W::Property("Slots", "0:0|nan:nan|0:0|0:0|inf:5") + W::Property("Bezier path", "1") +
                               W::Property("Starting position", "2147483647"));
    // No slot list is written here, so this element loads with whatever the class starts with.
    children += xml.Object("Bare", "CPositionsMinigameElement", W::Property("Animate move", "0"));
    // The board is written after this action but is named already: it will be the sixth object,
    // and the number has to change if a child is added.
    children += xml.Object("Check", "CPositionMGCheckStateAction", W::Property("Minigame", xml.Id(6)));
    // The near distance is the smallest int32, whose negation does not fit the type. The element
    // list names element 2 at both ends and has an id that leads nowhere in second place.
    return xml.Document(xml.Object(
        "Board", "CPositionsMinigame",
        W::Property("Near Distance", "-2147483648") + W::Property("OnCheck FX", xml.Id(1)) +
            W::Property("Element textures", "a.png|") +
            W::Property("Elements", xml.Id(2) + "|" + xml.Nowhere() + "|" + xml.Id(3) + "|" + xml.Id(4) + "|" +
                                        xml.Id(2)),
        children));
}
inline constexpr const char* kPositionsFields[] = {"Starting position", "Final position", "Near Distance",
                                                   "Randomize Starting Positions", "Randomize Solution",
                                                   "Animate move", "Bezier path", "Current texture"};

// A slot list of the input's choosing: none, one, ten thousand, repeated points, points no number holds.
inline std::vector<vec2> FuzzSlots(SPieceFuzzReader& in)
{
    // One byte picks the shape of the list, and the shapes that need more bytes read them
    // afterwards.
    std::vector<vec2> slots;
    switch (in.Byte() % 5)
    {
    case 0:
        break;
    case 1:
        slots.assign(10000, vec2{});
        // The two remainders repeat together after 97 * 13 = 1261 steps, so the list revisits its
        // places while neighbouring slots stay apart. Slot 100, for example, is at 21:99.
        for (size_t i = 0; i < slots.size(); ++i)
            slots[i] = vec2{static_cast<float>(i % 97) * 7.0f, static_cast<float>(i % 13) * 11.0f};
        break;
    case 2:
        // One point is read and copied one to four times, so every distance between the slots is
        // zero.
        slots.assign(1 + in.Byte() % 4, in.Point());
        break;
    case 3:
        // The count is read once, before the loop, and is one to six. The braces fix the order of
        // the two reads, x before y.
        for (int i = 0, count = 1 + in.Byte() % 6; i < count; ++i)
            slots.push_back(vec2{in.Wild(), in.Wild()});
        break;
    default:
        for (int i = 0, count = 1 + in.Byte() % 6; i < count; ++i)
            slots.push_back(in.Point());
        break;
    }
    return slots;
}

// The index is drawn without regard to the list it will be used on, so the same value can be valid
// for one element and off the list for another.
inline int32_t FuzzSlotIndex(SPieceFuzzReader& in)
{
    // 9999 is the last slot of the ten-thousand list and 10000 the first past it. The small values
    // do the same for the short lists, and the two limits of int32 catch arithmetic done on an
    // index before it is checked.
    const int32_t kIndices[] = {-1, 0, 1, 2, 5, 9999, 10000, std::numeric_limits<int32_t>::max(),
                                std::numeric_limits<int32_t>::min()};
    return kIndices[in.Byte() % std::size(kIndices)];
}

// New slot lists and indices on the elements, then sixty frames of drags along them, moves to indices off
// the lists, check requests, effect stops and frames.
inline void PlayPositions(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    // The shared pointers keep the objects alive through all the frames, whatever the play does to
    // the hierarchy.
    std::vector<std::shared_ptr<CPositionsMinigameElement>> elements;
    std::vector<std::shared_ptr<CPositionsMinigame>> boards;
    std::vector<std::shared_ptr<CParticleEffect2D>> effects;
    // The loop's condition declares the object, so the walk ends at the first null one, and a
    // hierarchy without a root object to visit gives three empty lists.
    for (CHierarchyIterator walk(hierarchy.GetRoot()); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
         walk.Advance())
    {
        if (auto element = DynamicCast<CPositionsMinigameElement>(object))
            elements.push_back(element);
        else if (auto board = DynamicCast<CPositionsMinigame>(object))
            boards.push_back(board);
        else if (auto effect = DynamicCast<CParticleEffect2D>(object))
            effects.push_back(effect);
    }
    // The frames pick an element by a remainder of the count, which must not be zero.
    if (elements.empty())
        return;
    for (const std::shared_ptr<CPositionsMinigameElement>& element : elements)
    {
        // The slots go in first, so that the indices and both randomize calls meet the new list
        // and not the one from the file. An empty list goes through the same calls.
        element->SetSlots(FuzzSlots(in));
        element->SetCurrentSlot(FuzzSlotIndex(in));
        element->SetFinalPosition(FuzzSlotIndex(in));
        element->SetBezierPath(in.Flag());
        element->SetAnimateMove(in.Flag());
        element->RandomizeStartingPosition();
        element->RandomizeSolution();
    }
    for (int frame = 0; frame < 60; ++frame)
    {
        CPositionsMinigameElement& element = *elements[in.Byte() % elements.size()];
        SDragGestureEventInfo drag;
        // The offset is added to where the element stands now, so the drag follows an element that
        // has moved. With wild offsets the sum may be no number.
        drag.position = element.GetPositionAbsolute() + (in.Flag() ? in.Point() : vec2{in.Wild(), in.Wild()});
        // Updates take two of the seven values, and nothing keeps the order of a real drag: an end
        // can come without a start, and an update after an end or for another element.
        switch (in.Byte() % 7)
        {
        case 0:
            element.FireDragStart(drag);
            break;
        case 1:
        case 2:
            element.FireDragUpdate(drag);
            break;
        case 3:
            element.FireDragEnd(drag);
            break;
        case 4:
            element.MoveToSlot(FuzzSlotIndex(in), in.Flag());
            break;
        case 5:
            // A changed file may hold elements but no board, and a remainder by zero is undefined.
            if (!boards.empty())
                boards[in.Byte() % boards.size()]->StartCheck();
            break;
        default:
            if (!effects.empty())
                effects[in.Byte() % effects.size()]->Stop();
            break;
        }
        // The step is 0.5 or 0.05, so the sixty frames add up to between 3 and 30, with both
        // coarse and fine steps in one play.
        hierarchy.Update(in.Flag() ? 0.5f : 1.0f / 20.0f);
    }
}

// Numbered as written: the area 1, the grouping objects 2-3, the floating objects 4-6, the scenario 7, the
// minigame 8.
inline std::string SeparateSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1432");
    // With an endless radius, a distance compared with it is smaller whenever it is finite.
    std::string children = xml.Object("Area", "CSeparateMGGameArea", W::Property("Radius", "inf"));
    children += xml.Object("Hook", "CSeparateMGGroupingObject", W::Property("Attraction Strength", "nan"));
    children += xml.Object("Post", "CSeparateMGGroupingObject",
                           W::Property("Attraction Strength", "-inf") +
                               W::Property("Transformation.Position", "200:100"));
    // The third net has an ordinary radius, so it meets the broken ones in the same board.
    const char* const radii[] = {"nan", "-inf", "50"};
    for (int i = 0; i < 3; ++i)
        children += xml.Object("Net" + std::to_string(i), "CSeparateMGFloatingObject",
                               W::Property("Radius", radii[i]) + W::Property("|General|Graphics.Width", "60") +
                                   W::Property("|General|Graphics.Height", "60") +
                                   W::Property("UserDragSpeed", "inf"));
    children += xml.Object("Shine", "CScenario", "");
    // Each list has an id that leads nowhere between real ones, so the entries after it must still
    // be found. The drag speed is no number here and endless on the nets.
    return xml.Document(xml.Object(
        "Nets", "CSeparateMinigame",
        W::Property("Grouping Objects", xml.Id(2) + "|" + xml.Nowhere() + "|" + xml.Id(3)) +
            W::Property("Floating Objects", xml.Id(4) + "|" + xml.Id(5) + "|" + xml.Nowhere() + "|" + xml.Id(6)) +
            W::Property("Area Object", xml.Id(1)) + W::Property("Separated Scenario", xml.Id(7)) +
            W::Property("Float Speed", "1e30") + W::Property("User Drag Speed", "nan") +
            W::Property("Separate Time", "-inf"),
        children));
}
// "User Drag Speed" is the minigame's property and "UserDragSpeed" the floating object's; they are
// two names, and both are needed.
inline constexpr const char* kSeparateFields[] = {"Radius", "Attraction Strength", "Float Speed",
                                                  "User Drag Speed", "Separate Time", "UserDragSpeed",
                                                  "Transformation.Position"};

// Sixty frames of drags and clicks on the board's widgets.
inline void PlayDragAreas(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    // The helper gets the frame count and does the rest, as this board needs no setup from the
    // input.
    PlayPieceGestures(in, hierarchy, 60);
}
} // namespace Tovra::Fuzz
