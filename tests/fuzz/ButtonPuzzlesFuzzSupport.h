/*
 * Builds the XML text of six small puzzle boards, lists the property names that go with each, and
 * drives three kinds of board frame by frame from fuzz input. The seed builders share one scheme:
 * a writer numbers objects in the order they are written, children come before their board, and
 * links are made by number, often to an object not written yet. The play functions share another:
 * find the objects under the hierarchy's root, let input bytes choose a call, update the
 * hierarchy, repeat. Reordering the pieces of a seed therefore silently changes what its links
 * point to.
 */
#pragma once
// The boards the minigame kinds target plays of the toggle buttons, the check-conditions minigame with its
// switchable fields, rotate two parts and the linked sliders: each as content writes it, with hostile saved
// fields among the ordinary ones (a switch lasting NaN seconds, angles of 4294967295, positions off the
// list, a layer state that names no layer, tracks of no length, NaN fractions, negative tolerances, links to
// objects that do not exist or are of another class).

#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/CheckConditions/SwitchableField.h"
#include "core/Source/Minigames/RotateTwoParts/CRotateTwoPartsMinigame.h"
#include "core/Source/Minigames/ShootingRange/CShootingRangeMinigame.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"

namespace Tovra::Fuzz
{
// Frames these kinds play beyond the exercise's, so that a board runs sixty in all.
inline constexpr int kButtonPuzzleFrames = 40;
// Forty frames of 0.05 seconds give two seconds of play beyond the exercise's.
inline constexpr float kButtonPuzzleFrameTime = 1.0f / 20.0f;

// Numbered as written: buttons 1-3, the board 4. A links to B and to the board, B to A and C, C to itself.
inline std::string ToggleLinkedButtonsSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:2801");
    // One string per button, in writing order. Each digit is an object number, so this notation
    // reaches only objects 1 to 9.
    const char* const links[] = {"2|4", "1|3", "3"};
    std::string children;
    for (int i = 0; i < 3; ++i)
    {
        std::string connected;
        // Copies the bars and turns each digit into an identifier. For A, "2|4" becomes the
        // identifiers of B and the board, though neither has been written yet; the property below
        // then adds one more link that leads nowhere.
        for (const char* walk = links[i]; *walk != '\0'; ++walk)
            connected += *walk == '|' ? std::string("|") : xml.Id(*walk - '0');
        // Buttons stand at x 0, 80 and 160 and are 60 wide, so they leave gaps of 20 and do not
        // overlap. Only C starts toggled.
        children +=
            xml.Object(std::string(1, static_cast<char>('A' + i)), "CLinkedToggleButton",
                       W::Property("Position", std::to_string(i * 80) + ":40") + W::Property("Width", "60") +
                           W::Property("Height", "60") + W::Property("Toggled", i == 2 ? "1" : "0") +
                           W::Property("Connected buttons", connected + "|" + xml.Nowhere()));
    }
    // The children are complete before this call, which is what gives the board number 4, the one
    // A's links count on.
    return xml.Document(xml.Object("Toggles", "CToggleLinkedButtonsMinigame", "", children));
}
inline constexpr const char* kToggleLinkedButtonsFields[] = {"Toggled", "Connected buttons", "Width"};

// Numbered as written: symbols 1-3, the store 4, the field 5 (symbols 1-3 and a symbol that does not
// exist), a second field 6 with no store, the plain child 7 of the list 8, the board 9.
inline std::string CheckConditionsSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:2813");
    std::string children;
    // The middle symbol is 400 high against 40 for the others, and so four times the height of the
    // fields below.
    for (int i = 0; i < 3; ++i)
        children += xml.Object("Symbol" + std::to_string(i), "CWidget",
                               W::Property("Position", "500:500") + W::Property("Width", "40") +
                                   W::Property("Height", i == 1 ? "400" : "40"));
    children += xml.Object("Store", "CWidget", W::Property("Position", "500:500"));
    // Four entries, of which the last resolves to nothing, so a field's list can be longer than
    // the set of objects it finds.
    const std::string symbols = xml.Id(1) + "|" + xml.Id(2) + "|" + xml.Id(3) + "|" + xml.Nowhere();
    // The initial object lies far past the four listed symbols, and the valid list mixes 2 with
    // the negative -1.
    children +=
        xml.Object("Field", "CSwitchableField",
                   W::Property("Position", "100:100") + W::Property("Width", "100") +
                       W::Property("Height", "100") + W::Property("Objects", symbols) +
                       W::Property("Widget Store", xml.Id(4)) + W::Property("Switch Duration", "nan") +
                       W::Property("Initial Object", "2147483647") + W::Property("Valid Objects", "2|-1"));
    // Saved as if already started, at position -7 and with a negative duration. Its list shares
    // symbol 1 with the field above and also names object 9, the board that contains it.
    children += xml.Object("Stuck", "CSwitchableField",
                           W::Property("Width", "100") + W::Property("Height", "100") +
                               W::Property("Objects", xml.Id(1) + "|" + xml.Id(9)) +
                               W::Property("Current Position", "-7") + W::Property("Started", "1") +
                               W::Property("Switch Duration", "-1") + W::Property("Valid Objects", ""));
    // The inner object is an argument, so it is written before the outer call runs: the plain
    // child takes 7 and the list 8. An object added ahead of this point would shift the board away
    // from 9, which the second field refers to.
    const std::string list =
        xml.Object("Conditions", "CHierarchyObject", "", xml.Object("Plain", "CHierarchyObject", ""));
    return xml.Document(xml.Object("Check", "CCheckConditionsMinigame",
                                   W::Property("All conditions must be true", "0"), children + list));
}
// Start Collapsed is the one name here that the seed above does not write.
inline constexpr const char* kCheckConditionsFields[] = {
    "Switch Duration", "Initial Object", "Current Position", "Valid Objects",
    "Start Collapsed", "Started",        "Objects",          "All conditions must be true"};

// Numbered as written: parts 1-4, one of each group, the board 5.
inline std::string RotateTwoPartsSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:2814");
    // Only the third is negative, and none equals the correct angle of 45 that every part is
    // given, so no part starts out solved.
    const char* const angles[] = {"180", "2147483647", "-45", "359"};
    std::string children;
    for (int i = 0; i < 4; ++i)
        children +=
            xml.Object("Part" + std::to_string(i), "CRotatingPart",
                       W::Property("Position", std::to_string(i * 100) + ":100") +
                           W::Property("Width", "80") + W::Property("Height", "80") +
                           W::Property("Current Angle", angles[i]) + W::Property("Correct Angle", "45"));
    // Each group gets one real part. Left yellow adds a link to nothing, and left blue adds object
    // 5, which is this board itself and not a rotating part.
    const std::string board =
        xml.Object("Turns", "CRotateTwoPartsMinigame",
                   W::Property("Left Yellow Parts", xml.Id(1) + "|" + xml.Nowhere()) +
                       W::Property("Right Yellow Parts", xml.Id(2)) +
                       W::Property("Left Blue Parts", xml.Id(3) + "|" + xml.Id(5)) +
                       W::Property("Right Blue Parts", xml.Id(4)) +
                       W::Property("Left Yellow Correct Rotation", "4294967295") +
                       W::Property("Right Blue Correct Rotation", "45") + W::Property("Current State", "7"),
                   children);
    return xml.Document(board);
}
// Loaded and Rotate Left Clockwise are absent from the seed's own properties.
inline constexpr const char* kRotateTwoPartsFields[] = {
    "Current Angle",        "Correct Angle", "Current State", "Loaded", "Left Yellow Correct Rotation",
    "Rotate Left Clockwise"};

// Numbered as written: sliders 1-3, the board 4. A links 2 and itself, B reverse-links 1 and the board.
inline std::string LinkedSlidersSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:2712");
    // Read the four arrays by column, one column per slider: A runs 100 down, B runs 300 down, and
    // C has the same top and bottom, so any division by its track length would divide by zero.
    const char* const tops[] = {"0:0", "100:0", "200:50"};
    const char* const bottoms[] = {"0:100", "100:300", "200:50"};
    const char* const starts[] = {"0.5", "nan", "-3"};
    const char* const tolerances[] = {"5", "-1", "inf"};
    std::string children;
    // The link properties are written for all three sliders but are empty where the slider has no
    // links, so an empty list is covered as well as a filled one.
    for (int i = 0; i < 3; ++i)
        children += xml.Object(
            std::string(1, static_cast<char>('A' + i)), "CLinkedSlider",
            W::Property("Width", "20") + W::Property("Height", "20") + W::Property("Top Position", tops[i]) +
                W::Property("Bottom Position", bottoms[i]) + W::Property("Start Percentage", starts[i]) +
                W::Property("Tolerance in pixels", tolerances[i]) +
                W::Property("Linked Sliders", i == 0 ? xml.Id(2) + "|" + xml.Id(1) : "") +
                W::Property("Reverse Linked Sliders", i == 1 ? xml.Id(1) + "|" + xml.Id(4) : "") +
                W::Property("Cursor", i == 2 ? "2147483647" : "3"));
    return xml.Document(
        xml.Object("Sliders", "CLinkedSlidersMinigame", W::Property("loadedfromsave", "0"), children));
}
inline constexpr const char* kLinkedSlidersFields[] = {"Top Position",        "Bottom Position",
                                                       "Start Percentage",    "Correct Percentage",
                                                       "Tolerance in pixels", "loadedfromsave"};

// Numbered as written: cowboys 1-4 (the fourth a tenth beyond the nine), rows 5-6, the area 7, the counter
// 8, a bullet 9, the board 10. Shifts and counts are saved out of range.
inline std::string ShootingRangeSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:2713");
    std::string first;
    // Cowboy i has number i + 1, so Id(i) is its left neighbour and Id(i + 2) its right one. For i
    // = 1 these are cowboys 1 and 3. The ends break the chain: the first has a left link to
    // nothing, the last a right link to the board.
    for (int i = 0; i < 3; ++i)
        first += xml.Object("Cowboy" + std::to_string(i), "CCowboy",
                            W::Property("Position", std::to_string(10 + i * 100) + ":10") +
                                W::Property("Width", "50") + W::Property("Height", "50") +
                                W::Property("Left cowboy", i > 0 ? xml.Id(i) : xml.Nowhere()) +
                                W::Property("Right cowboy", i < 2 ? xml.Id(i + 2) : xml.Id(10)) +
                                W::Property("Killed", i == 1 ? "1" : "0"));
    // Written before either row so that it takes number 4 and the rows take 5 and 6. Building it
    // inside the second row's call would make the first row 4 and break the board's references.
    // Its left neighbour is itself.
    const std::string extra = xml.Object("Extra", "CCowboy",
                                         W::Property("Width", "50") + W::Property("Height", "50") +
                                             W::Property("Left cowboy", xml.Id(4)));
    std::string children =
        xml.Object("Row0", "CCowboyRow", W::Property("Current Shift", "2147483647"), first);
    children += xml.Object("Row1", "CCowboyRow",
                           W::Property("Current Shift", "-5") + W::Property("Scroll locked", "1"), extra);
    children +=
        xml.Object("Area", "CShootingArea",
                   W::Property("Width", "300") + W::Property("Height", "300") + W::Property("Cursor", "3"));
    children += xml.Object("Counter", "CPanel", "");
    children += xml.Object("Bullet", "CPanel", "");
    // The third row reference names object 7, the shooting area, so a row lookup meets an object
    // of another class. The counter has two textures for a saved count of 2147483647.
    const std::string board = xml.Object(
        "Range", "CShootingRangeMinigame",
        W::Property("First row reference", xml.Id(5)) + W::Property("Second row reference", xml.Id(6)) +
            W::Property("Third row reference", xml.Id(7)) +
            W::Property("Shooting area reference", xml.Id(7)) + W::Property("Counter Panel", xml.Id(8)) +
            W::Property("Bullets Panels", xml.Id(9) + "|" + xml.Nowhere()) +
            W::Property("Counter Textures", "c0.png|c1.png") + W::Property("Scroll distance", "-400") +
            W::Property("Bullets left", "-3") + W::Property("Cowboys left", "2147483647"),
        children);
    return xml.Document(board);
}
inline constexpr const char* kShootingRangeFields[] = {"Scroll distance", "Bullets left",  "Cowboys left",
                                                       "Current Shift",   "Scroll locked", "Killed"};

// Numbered as written: letters 1-3, an ordinary box 4 holding letter 2, a special box 5 holding the board,
// a box 6 with no wanted name, the board 7 saved in its second part.
inline std::string LettersSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:2714");
    std::string children;
    // Special names run A, B and empty, and the counters are -1, 2147483647 and -1.
    for (int i = 0; i < 3; ++i)
        children +=
            xml.Object("Letter" + std::to_string(i), "CLetterItem",
                       W::Property("Special Name", i == 2 ? "" : std::string(1, static_cast<char>('A' + i))) +
                           W::Property("Second Texture Name", "second.png") +
                           W::Property("Item Counter", i == 1 ? "2147483647" : "-1"));
    // The box wants A but holds letter 2, whose special name is B, so it starts filled with the
    // wrong letter.
    children +=
        xml.Object("BoxA", "CLetterItemBox",
                   W::Property("Item Pattern Name", "Letter") + W::Property("Good Item Pattern Name", "A") +
                       W::Property("Inserted item", xml.Id(2)));
    children +=
        xml.Object("BoxB", "CLetterItemBox",
                   W::Property("Item Pattern Name", "Letter") + W::Property("Good Item Pattern Name", "B") +
                       W::Property("Special Box", "1") + W::Property("Inserted item", xml.Id(7)) +
                       W::Property("Display Panel", xml.Nowhere()));
    children += xml.Object("BoxC", "CLetterItemBox", W::Property("Item Pattern Name", "Letter"));
    // Seventh to be written, which makes it the object the special box claims to hold.
    return xml.Document(
        xml.Object("Letters", "CLettersMinigame", W::Property("First part completed", "1"), children));
}
inline constexpr const char* kLettersFields[] = {"First part completed", "Special Box",
                                                 "Good Item Pattern Name", "Special Name", "Inserted item"};

// The scroll functions are content's levers: the input pulls them between frames.
inline void PlayShootingRange(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    std::vector<std::shared_ptr<CShootingRangeMinigame>> games;
    CollectDescendants<CShootingRangeMinigame>(
        std::static_pointer_cast<CHierarchyObject>(hierarchy.GetRoot()), games);
    // An input can describe a document without this board; then nothing is played and no input
    // byte is used.
    if (games.empty())
        return;
    // The vector keeps shared ownership until the function returns, so this reference stays valid
    // even if an update removes the board from the hierarchy.
    CShootingRangeMinigame& game = *games.front();
    for (int frame = 0; frame < kButtonPuzzleFrames; ++frame)
    {
        // A byte of 7 gives 2 and scrolls the third row; a remainder of 4 pulls nothing and lets
        // the frame pass.
        switch (in.Byte() % 5)
        {
        case 0:
            game.ScrollFirstRow();
            break;
        case 1:
            game.ScrollSecondRow();
            break;
        case 2:
            game.ScrollThirdRow();
            break;
        case 3:
            game.ResetShootingArea();
            break;
        default:
            break;
        }
        hierarchy.Update(kButtonPuzzleFrameTime);
    }
}

// The turn functions are content's buttons: the input presses them and switches layers between frames.
inline void PlayRotateTwoParts(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    std::vector<std::shared_ptr<CRotateTwoPartsMinigame>> games;
    CollectDescendants<CRotateTwoPartsMinigame>(
        std::static_pointer_cast<CHierarchyObject>(hierarchy.GetRoot()), games);
    if (games.empty())
        return;
    CRotateTwoPartsMinigame& game = *games.front();
    for (int frame = 0; frame < kButtonPuzzleFrames; ++frame)
    {
        // Remainder 6 is the idle frame. Layer changes and turns are drawn independently, so a
        // layer can switch one frame after a turn was started.
        switch (in.Byte() % 7)
        {
        case 0:
            game.RotateLeftPart();
            break;
        case 1:
            game.RotateRightPart();
            break;
        case 2:
            game.SetStateYellow();
            break;
        case 3:
            game.SetStateBlue();
            break;
        case 4:
            game.SetStateBoth();
            break;
        case 5:
            game.FastForward();
            break;
        default:
            break;
        }
        hierarchy.Update(kButtonPuzzleFrameTime);
    }
    // Collected after play and from the board, not the root, so only parts still beneath the board
    // are checked.
    std::vector<std::shared_ptr<CRotatingPart>> parts;
    CollectDescendants<CRotatingPart>(std::static_pointer_cast<CHierarchyObject>(games.front()), parts);
    for (const std::shared_ptr<CRotatingPart>& part : parts)
        TV_FUZZ_CHECK(std::isfinite(part->GetRotation()), "a turning part's rotation is no finite number");
}

// The lowest value is spelled as a subtraction because 2147483648 on its own does not fit a 32-bit
// int.
inline constexpr int32_t kFieldPositions[] = {0, 1, -1, 3, 2147483647, -2147483647 - 1};

// The switchable fields' drags, flicks and content's switches, which the exercise's taps do not reach.
inline void PlaySwitchableFields(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    std::vector<std::shared_ptr<CSwitchableField>> fields;
    CollectDescendants<CSwitchableField>(std::static_pointer_cast<CHierarchyObject>(hierarchy.GetRoot()),
                                         fields);
    // Also protects the modulo below, which would divide by zero with no fields.
    if (fields.empty())
        return;
    for (int frame = 0; frame < kButtonPuzzleFrames; ++frame)
    {
        // The field is drawn anew each frame, so a drag may begin on one field and continue or end
        // on another that never saw it start.
        CSwitchableField& field = *fields[in.Byte() % fields.size()];
        // Filled before the action is chosen, so its three wild values are consumed even on frames
        // that do not drag.
        SDragGestureEventInfo drag;
        drag.type = GESTURE_DRAG;
        drag.position = vec2{150.0f, 150.0f + in.Wild()};
        // Braces evaluate their elements left to right, so x takes the earlier value and an input
        // replays the same way under any compiler.
        drag.velocity = vec2{in.Wild(), in.Wild()};
        switch (in.Byte() % 8)
        {
        case 0:
            field.DragStart(drag);
            break;
        case 1:
            field.DragUpdate(drag);
            break;
        case 2:
            field.DragEnd(drag);
            break;
        case 3:
            field.DragCancel(drag);
            break;
        case 4:
            // Takes one more byte than the other fixed actions, to choose among positions inside
            // and outside a list of four.
            field.SwitchTo(kFieldPositions[in.Byte() % std::size(kFieldPositions)]);
            break;
        case 5:
            field.Solve();
            break;
        case 6:
            field.FastForward();
            break;
        default:
            field.ScrollCurrentObject(in.Wild());
            break;
        }
        hierarchy.Update(kButtonPuzzleFrameTime);
        // Checks the field acted on this frame, after its update. A comparison with NaN is false,
        // so a field still switching on a NaN timer fails here, which the seed's "nan" duration
        // puts to the test.
        TV_FUZZ_CHECK(!field.IsSwitching() || field.GetSwitchTimer() > 0.0f,
                      "a field holds a switch with no placement left to end it");
    }
}
} // namespace Tovra::Fuzz
