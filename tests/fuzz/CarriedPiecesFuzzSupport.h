/*
 * Three functions each return a whole document as text, and a list of field names goes with each.
 * References inside a document are bare object numbers, so the order in which a seed writes its
 * objects is part of its meaning. PlayCarriedPieces takes a hierarchy that is already loaded, lets
 * the reader's bytes pick widgets and acts, and updates the hierarchy after each act.
 * CheckCarriedPiece then tests what one widget reports about itself and changes nothing.
 * ReadPictureNames needs no board and works on raw bytes alone.
 */
#pragma once
// The boards the minigame kinds target plays of the puzzles whose pieces ride on the cursor (the table ware,
// the symbols machine, the picklock), each as content writes it with hostile fields among the ordinary ones
// (a bowl list shorter than the plates', references to nothing or to another class, key rows shorter than the
// eight print places, a print time that is no number, saved lock numbers far out of range); sixty frames more
// of presses, drags, grabs, dialogs, pauses and content's own calls; and the picture-name rules and the
// printed letter on the input's own bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/Core/PictureNames.h"
#include "core/Source/Minigames/MinigamesPart2/CPicklockMinigame.h"
#include "core/Source/Minigames/MinigamesPart2/CTableWareMinigame.h"
#include "core/Source/Minigames/MinigamesPart2/SymbolsMG.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"

namespace Tovra::Fuzz
{
// Numbered as written: wrong cutlery 1-2 in 3, good 4-5 in 6, plate places 7-8 in 9, the plate pile 10-11 in
// 12, one bowl place 13 in 14, the bowl pile 15 in 16, the buttons 17-18, an active element 19, the table 20.
inline std::string TableWareSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1401");
    const auto piece = [&xml](const std::string& name, const std::string& picture, int x)
    {
        return xml.Object(name, "CMinigameObject",
                          W::Property("Texture Name", picture) +
                              W::Property("Position", std::to_string(x) + ":60") +
                              W::Property("Width", "50") + W::Property("Height", "50"));
    };
    // The children arrive as finished text, so they are written and numbered before the group that
    // holds them: the two wrong pieces take 1 and 2, and their group takes 3.
    const auto group = [&xml](const std::string& name, const std::string& children)
    { return xml.Object(name, "CHierarchyObject2D", "", children); };
    // An object added or removed here shifts every later number, and the literal ids in the
    // table's properties must follow. By the lengths ReadPictureNames checks, the two fork names
    // both shrink to 11 characters (16 less 5, 15 less 4), while the knives end at 11 and 7, so
    // the knives' pair names cannot be equal.
    std::string board =
        group("Wrong", piece("ForkW", "fork_wrong_1.png", 0) + piece("KnifeW", "wrong_good_3.png", 60));
    board += group("Good", piece("ForkG", "fork_good_1.png", 0) + piece("KnifeG", "_good_3.png", 60));
    // The second name has its only dot at index 0, so no character stands before the extension.
    board += group("Plates", piece("Plate0", "plate_2.png", 120) + piece("Plate1", ".png", 180));
    // The second name has no dot at all, the other way for a name to give no character. Both pile
    // plates lie on the same spot.
    board += group("PlatesPile", piece("PilePlate0", "plate_2.png", 240) + piece("PilePlate1", "plate", 240));
    board += group("Bowls", piece("Bowl0", "bowl_2.png", 120));
    board += group("BowlsPile", piece("PileBowl0", "bowl_2.png", 300));
    board += piece("PlateButton", "button.png", 240) + piece("BowlButton", "button.png", 300);
    board += xml.Object("Candle", "CActiveElement", W::Property("Position", "400:60"));
    // The table is written last and takes number 20, after everything it refers to. Cutlery AE1
    // and AE3 share the one active element, 19, which is also the third piece to turn on. AE2
    // names 7, a plate place of class CMinigameObject.
    return xml.Document(xml.Object(
        "Table", "CTableWareMinigame",
        W::Property("Wrong cutlery", xml.Id(3)) + W::Property("Good cutlery", xml.Id(6)) +
            W::Property("Plates", xml.Id(9)) + W::Property("Plates pile", xml.Id(12)) +
            W::Property("Plates pile button", xml.Id(17)) + W::Property("Bowls", xml.Id(14)) +
            W::Property("Bowls pile", xml.Id(16)) + W::Property("Bowls pile button", xml.Id(18)) +
            W::Property("Plate Cursor tex", "plate_cursor.png") + W::Property("Cutlery AE1", xml.Id(19)) +
            W::Property("Cutlery to turn on1", xml.Id(4)) + W::Property("Cutlery AE2", xml.Id(7)) +
            W::Property("Cutlery to turn on2", xml.Nowhere()) + W::Property("Cutlery AE3", xml.Id(19)) +
            W::Property("Cutlery to turn on3", xml.Id(19)),
        board));
}
// Eight of these names must stay spelled as TableWareSeed writes them. Visible and
// Logic.FirstTimeInitialized are not among the properties it sets.
inline constexpr const char* kTableWareFields[] = {"Plates",           "Bowls",
                                                   "Plates pile",      "Bowls pile button",
                                                   "Cutlery AE1",      "Cutlery to turn on1",
                                                   "Texture Name",     "Visible",
                                                   "Plate Cursor tex", "Logic.FirstTimeInitialized"};

// Numbered as written: letter slots 1-6 in 7, number slots 8-12 in 13, labels 14-22 in 23, loose letters
// 24-26 in 27, loose numbers 28-29 in 30, the lever 31, the machine 32.
inline std::string SymbolsSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1402");
    // Writes one key for each character, 60 apart in a row at height y. For "orljx." the first is
    // L0 with key_o.png at 0:0 and the last is L5 at 300:0.
    const auto keys = [&xml](const std::string& stem, const std::string& characters, int y)
    {
        std::string out;
        // The std::string around "key_" is needed: a literal plus a char would move a pointer
        // instead of joining text. The key for '.' becomes "key_..png", where the character before
        // the last dot is itself a dot.
        for (size_t i = 0; i < characters.size(); ++i)
            out += xml.Object(stem + std::to_string(i), "CMinigameObject",
                              W::Property("Texture Name", std::string("key_") + characters[i] + ".png") +
                                  W::Property("Position", std::to_string(60 * i) + ":" + std::to_string(y)) +
                                  W::Property("Width", "40") + W::Property("Height", "40"));
        return out;
    };
    std::string board = xml.Object("Letters", "CHierarchyObject2D", "", keys("L", "orljx.", 0));
    // The last number slot carries a letter, so not every picture in this row names a digit.
    board += xml.Object("Numbers", "CHierarchyObject2D", "", keys("N", "5907z", 60));
    std::string labels;
    // Nine labels are one more than the eight print places, so this list is too long where the key
    // rows are too short.
    for (int i = 0; i < 9; ++i)
        labels += xml.Object("Label" + std::to_string(i), "CLabel",
                             W::Property("Position", std::to_string(60 * i) + ":120"));
    board += xml.Object("Labels", "CHierarchyObject2D", "", labels);
    // Only 'o' of these also has a slot picture; 'p' and 'q' match none. Among the loose numbers
    // below, 5 has one and 3 does not.
    board += xml.Object("LooseLetters", "CHierarchyObject2D", "", keys("LL", "opq", 180));
    board += xml.Object("LooseNumbers", "CHierarchyObject2D", "", keys("LN", "35", 240));
    board += xml.Object("Lever", "CWidget", W::Property("Position", "500:0") + W::Property("Width", "40"));
    // Ordered comparisons with a NaN are false, so the print time and drag offset reach whichever
    // branch a failed comparison takes.
    return xml.Document(xml.Object(
        "Machine", "CSymbolsMinigame",
        W::Property("Letters", xml.Id(7)) + W::Property("Numbers", xml.Id(13)) +
            W::Property("Labels", xml.Id(23)) + W::Property("Loosen Letters", xml.Id(27)) +
            W::Property("Loosen Numbers", xml.Id(30)) + W::Property("Lever", xml.Id(31)) +
            W::Property("Letter Print Time", "nan") + W::Property("Expected word", "") +
            W::Property("Symbols Drag Offset", "nan:nan") + W::Property("Cursor Panel", xml.Nowhere()),
        board));
}
inline constexpr const char* kSymbolsFields[] = {
    "Letter Print Time", "Expected word", "Letters",      "Numbers", "Labels",
    "Loosen Letters",    "Cursor Panel",  "Texture Name", "Visible", "Logic.FirstTimeInitialized"};

// Numbered as written: locks 1-2, picklocks 3-4, masks 5-6, the strongbox 7. Lock 3 names nothing, picklock 2
// a mask, and the saved lock and state lie far out of range.
inline std::string PicklockSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1403");
    std::string board;
    for (int i = 0; i < 2; ++i)
        board += xml.Object("Lock" + std::to_string(i + 1), "CMinigameObject",
                            W::Property("Position", std::to_string(100 * i) + ":60") +
                                W::Property("Width", "60") + W::Property("Height", "60"));
    // These pieces get no position and no height, and their width is not a number.
    for (int i = 0; i < 2; ++i)
        board += xml.Object("Picklock" + std::to_string(i + 1), "CMinigameObject",
                            W::Property("Texture Name", "picklock.png") + W::Property("Width", "nan"));
    for (int i = 0; i < 2; ++i)
        board += xml.Object("Mask" + std::to_string(i + 1), "CPanel", W::Property("Position", "0:60"));
    // The saved index is the largest signed 32-bit value, so adding one to it would overflow.
    // CheckCarriedPiece accepts neither it nor the state of -5, so the minigame has to replace
    // both. Lock Mask 2 names the first lock, which is no panel.
    return xml.Document(xml.Object(
        "Strongbox", "CPicklockMinigame",
        W::Property("Lock 1", xml.Id(1)) + W::Property("Lock 2", xml.Id(2)) +
            W::Property("Lock 3", xml.Nowhere()) + W::Property("Picklock 1", xml.Id(3)) +
            W::Property("Picklock 2", xml.Id(5)) + W::Property("Lock Mask 1", xml.Id(5)) +
            W::Property("Lock Mask 2", xml.Id(1)) + W::Property("Picklock index", "2147483647") +
            W::Property("Picklock state", "-5") + W::Property("Insert PL into good lock sound", "click.snd"),
        board));
}
inline constexpr const char* kPicklockFields[] = {
    "Picklock index", "Picklock state", "Lock 1",  "Picklock 1",
    "Lock Mask 1",    "Lock 3",         "Visible", "Logic.FirstTimeInitialized"};

// Sixty frames, each one act the input picks on a widget it names or on the minigames themselves.
inline void PlayCarriedPieces(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    // The lists are filled once, before play. Their shared pointers keep each object alive even if
    // an act takes it out of the hierarchy, and objects added during play are not picked.
    std::vector<std::shared_ptr<CWidget>> widgets;
    std::vector<std::shared_ptr<CBaseMinigame>> games;
    for (CHierarchyIterator walk(hierarchy.GetRoot());
         std::shared_ptr<CHierarchyObject> object = walk.GetCurrent(); walk.Advance())
    {
        if (auto widget = DynamicCast<CWidget>(object))
            widgets.push_back(widget);
        if (auto game = DynamicCast<CBaseMinigame>(object))
            games.push_back(game);
    }
    // Both sizes are divisors in the picks below, and a remainder by zero is undefined. A changed
    // document may well load with no minigame in it.
    if (widgets.empty() || games.empty())
        return;
    // Acts read different numbers of bytes, so adding, removing or reordering a read changes what
    // all later bytes of an existing input mean.
    for (int frame = 0; frame < 60; ++frame)
    {
        const std::shared_ptr<CWidget>& widget = widgets[in.Byte() % widgets.size()];
        const std::shared_ptr<CBaseMinigame>& game = games[in.Byte() % games.size()];
        // The point is cut to a tenth to keep the offset from the widget's own position small. It
        // is read in every frame, even when the act makes no use of it.
        const vec2 at = widget->GetPositionAbsolute() + in.Point() * 0.1f;
        // The event names whichever widget was picked, so the handlers below can be told of a
        // click on something that is no key, lock or picklock.
        const SEventCallInfo info{widget};
        // A remainder of 9 does nothing but let time pass, for example byte 19. Cases 6 to 8 also
        // do nothing when the picked game is of another class.
        switch (in.Byte() % 10)
        {
        case 0:
            widget->FireMouseButtonDown(MOUSE_CODE_LEFT, at);
            break;
        case 1:
            widget->FireClickEvents(CLICK_LEFT, at);
            break;
        case 2:
        {
            SDragGestureEventInfo drag;
            drag.device = in.Flag() ? 8 : 0;
            drag.position = at;
            widget->FireDragStart(drag);
            // Position and drop target come from separate picks, so the target need not lie under
            // the pointer, and may be the dragged widget itself.
            drag.position = widgets[in.Byte() % widgets.size()]->GetPositionAbsolute() + in.Point() * 0.1f;
            drag.dropTarget = widgets[in.Byte() % widgets.size()];
            widget->FireDragUpdate(drag);
            // The drag ends or is cancelled before the hierarchy updates, so no gesture sent here
            // stays open across frames.
            if (in.Flag())
                widget->FireDragEnd(drag);
            else
                widget->FireDragCancel(drag);
            break;
        }
        case 3:
        {
            SGrabGestureEventInfo grab;
            grab.device = in.Byte() % 3;
            grab.grabKind = in.Byte() % 4;
            grab.position = at;
            widget->GrabStart(grab);
            // Unlike the drag, the grab moves to the exact position of a widget, with no offset.
            grab.position = widgets[in.Byte() % widgets.size()]->GetPositionAbsolute();
            grab.dropTarget = widgets[in.Byte() % widgets.size()];
            widget->GrabUpdate(grab);
            if (in.Flag())
                widget->GrabEnd(grab);
            else
                widget->GrabCancel(grab);
            break;
        }
        case 4:
            game->OnOpenDialog();
            break;
        case 5:
            // Pauses and launches are not paired: a game may be launched twice in a row or stay
            // paused to the end.
            if (in.Flag())
                game->PauseGame();
            else
                game->LaunchGame();
            break;
        case 6:
            if (auto table = DynamicCast<CTableWareMinigame>(game))
            {
                if (in.Flag())
                    table->PlatePilePressed();
                else
                    table->BowlPilePressed();
            }
            break;
        case 7:
            if (auto machine = DynamicCast<CSymbolsMinigame>(game))
            {
                // These calls skip the presses that would normally lead to them, so the lever can
                // act with no letter placed.
                switch (in.Byte() % 4)
                {
                case 0:
                    machine->LeverPushed();
                    break;
                case 1:
                    machine->Letter3Inserted();
                    break;
                case 2:
                    machine->LooseKeyPressed(info);
                    break;
                default:
                    machine->OnMGGetExpectedGestures(info);
                    break;
                }
            }
            break;
        case 8:
            if (auto box = DynamicCast<CPicklockMinigame>(game))
            {
                switch (in.Byte() % 4)
                {
                case 0:
                    box->TakePicklockInHand();
                    break;
                case 1:
                    box->LockWasOpened();
                    break;
                case 2:
                    // Gives -1 to 3: byte 0 gives -1 and byte 9 gives 3. The cast comes before the
                    // subtraction, so the result is signed.
                    box->InsertPicklock(static_cast<int32_t>(in.Byte() % 5) - 1);
                    break;
                default:
                    box->LockOrPicklockClicked(info);
                    break;
                }
            }
            break;
        default:
            break;
        }
        // The steps of 0.05 or 0.5 add up to between 3 and 30 over the sixty frames, so timed work
        // sees both fine and coarse updates.
        hierarchy.Update(in.Flag() ? 1.0f / 20.0f : 0.5f);
    }
}

// What the kinds keep in range whatever they were given: a picklock's lock and state, one hand at a time.
inline void CheckCarriedPiece(CWidget& widget)
{
    // A pointer cast gives null for another class, so widgets of other kinds pass through
    // unchecked.
    if (auto* box = dynamic_cast<CPicklockMinigame*>(&widget))
    {
        TV_FUZZ_CHECK(box->GetPicklockIndex() >= 0 && box->GetPicklockIndex() < CPicklockMinigame::kLockCount,
                      "the picklock names no lock");
        TV_FUZZ_CHECK(box->GetPicklockState() >= 0 &&
                          box->GetPicklockState() <= CPicklockMinigame::kInWrongLock,
                      "the picklock's state is none of its four");
    }
    // Two empty hands are allowed; only a letter and a digit held together fail.
    if (auto* machine = dynamic_cast<CSymbolsMinigame*>(&widget))
        TV_FUZZ_CHECK(!(machine->GetLetterHand() && machine->GetDigitHand()), "both hands hold a key");
}

// The bytes as a picture name through the character, pair-name and set rules, and as a key and a digit.
inline void ReadPictureNames(const uint8_t* data, size_t size)
{
    // The length is given explicitly, so zero bytes inside the input stay part of the name.
    const std::string name(reinterpret_cast<const char*>(data), size);
    const char c = PictureNames::CharacterBeforeExtension(name);
    const size_t dot = name.rfind('.');
    // The test for dot > 0 must come before dot - 1, which would wrap around at zero. In
    // "fork_good_1.png" the last dot is at 11, so the character may be '1' or 0.
    TV_FUZZ_CHECK(c == 0 || (dot != std::string::npos && dot > 0 && c == name[dot - 1]),
                  "a character that is not the one before the extension");
    const std::string pair = PictureNames::PairName(name);
    const bool wrong = name.find("wrong") != std::string::npos;
    const bool good = name.find("good") != std::string::npos;
    // Only the length is compared. A name with both words loses just "wrong": "wrong_good_3.png"
    // goes from 16 characters to 11.
    TV_FUZZ_CHECK(pair.size() == name.size() - (wrong  ? 5
                                                : good ? 4
                                                       : 0),
                  "a pair name that lost the wrong part");
    const int32_t set = CTableWareMinigame::SetOfPicture(name);
    // Zero is accepted as well as the sets up to kSetCount.
    TV_FUZZ_CHECK(set >= 0 && set <= CTableWareMinigame::kSetCount, "a set beyond the five");
    // The result is dropped, so this only shows that the call survives any pair of bytes. Where
    // char is signed, bytes from 128 up arrive as negative values.
    if (size >= 2)
        CSymbolsMinigame::PrintedLetter(static_cast<char>(data[0]), static_cast<char>(data[1]));
}
} // namespace Tovra::Fuzz
