/*
 * Writes small minigame boards as XML text, loads them into a hierarchy and plays them frame by
 * frame, checking that the numbers stay finite. Each game has one board writer, shared by its seed
 * and its byte-driven play, which differ in the field text they pass in. A play draws everything
 * from a single SPieceFuzzReader, the saved fields first and then each frame's choices, so adding
 * or moving a read changes what all later bytes mean. Objects name each other by numbers that
 * follow the order of the Object calls. A game is entered, launched, updated, skipped and then
 * left, in that order.
 */
#pragma once
// The jigsaw and the circular labyrinth in the minigame kinds target: each board as content writes it, with
// hostile saved fields among the ordinary ones, and a play on a board of its own built from the input's
// bytes: for the labyrinth a saved backlog of frame time of any bit pattern, balls saved mid-drop with
// radii, speeds and rings of any value, marks of any angle and width; for the jigsaw a resumed game whose
// saved piece list names pieces of either class, objects of another class and objects that do not exist.
// Sixty frames of drags follow. Every ball and piece must end at a finite place, the labyrinth may keep no
// backlog of a whole step after a frame.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/MinigamesPart1/CCircularLabyrinthMG.h"
#include "core/Source/Minigames/MinigamesPart1/CCircularLabyrinthObject.h"
#include "core/Source/Minigames/MinigamesPart1/CJigsawMGPiece.h"
#include "core/Source/Minigames/MinigamesPart1/CJigsawMinigame.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"

namespace Tovra::Fuzz
{
inline constexpr int kPart1PlayFrames = 60;
// A twentieth of a second a frame makes the sixty frames three seconds of play.
inline constexpr float kPart1PlayFrame = 1.0f / 20.0f;

// Any float the bytes spell, written as the saved text writes one.
inline std::string Part1FloatText(SPieceFuzzReader& in)
{
    uint32_t bits = 0;
    // The first byte lands in the top bits whatever the machine's byte order, so 3F 80 00 00 gives
    // the bits of 1.0 everywhere.
    for (int i = 0; i < 4; ++i)
        bits = (bits << 8) | in.Byte();
    float value = 0.0f;
    // Copying the bits keeps every pattern, NaN, infinity and subnormals included; converting the
    // integer by value would reach none of these.
    std::memcpy(&value, &bits, sizeof(value));
    // The four bytes are used up before this choice. An even byte discards them and spends one
    // more on a listed text, so a field costs six bytes that way and five as a number.
    if (in.Byte() % 2 == 0)
        return kHostileFieldTexts[in.Byte() % std::size(kHostileFieldTexts)];
    char text[32];
    // Nine significant digits bring any finite float back exactly. The longest such text, like
    // -1.17549435e-38, has 15 characters and fits the buffer.
    std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
    return text;
}

inline bool Part1Finite(const vec2& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// A board read from its text into a hierarchy of its own; false when the text held no root.
inline bool Part1Load(SHierarchy& hierarchy, const std::string& text)
{
    std::shared_ptr<IXMLNode> node = CXMLNodeEx::Create();
    // The length is passed along with the bytes, so the reader does not depend on a terminator;
    // the text has to stay alive until Load returns.
    node->Load(ReaderOn(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 0);
    hierarchy->LoadHierarchyFromNode(node, true, nullptr);
    return hierarchy->GetRoot() != nullptr;
}

// A drag of the widget from its place by a step the input gives.
inline void Part1Drag(SPieceFuzzReader& in, CWidget& widget)
{
    SDragGestureEventInfo drag;
    drag.type = GESTURE_DRAG;
    // A widget whose own place is not finite is grabbed at vec2{} instead, so a damaged saved
    // position does not leak into the gesture. The start position takes the same value and stays
    // there while the position moves on.
    drag.position = Part1Finite(widget.GetPositionAbsolute()) ? widget.GetPositionAbsolute() : vec2{};
    drag.startPosition = drag.position;
    widget.FireDragStart(drag);
    drag.position = drag.position + in.Point();
    widget.FireDragUpdate(drag);
    // One flag decides whether the drag is dropped or called off, so both ways out of a started
    // drag are played and none is left open for the next frame.
    if (in.Flag())
        widget.FireDragEnd(drag);
    else
        widget.FireDragCancel(drag);
}

// ---- The circular labyrinth ------------------------------------------------------------------------------

// Objects 1 .. 4 are the marks (in "Blockades", object 5), 6 and 7 the balls, 8 the board, 9 the labyrinth.
inline std::string CircularLabyrinthBoard(const std::vector<std::string>& markFields,
                                          const std::vector<std::string>& ballFields, const std::string& gameFields)
{
    using W = CXmlSeedWriter;
    W xml("4321:1290");
    const char* const classes[] = {"CCircularLabyrinthBlockade", "CCircularLabyrinthLink",
                                   "CCircularLabyrinthEndPoint", "CCircularLabyrinthBlockade"};
    std::string marks;
    // Entries are taken by index with no size check: callers must pass at least four marks here
    // and two balls below.
    for (int i = 0; i < 4; ++i)
        marks += xml.Object("Mark" + std::to_string(i), classes[i], markFields[static_cast<size_t>(i)]);
    std::string children = xml.Object("Blockades", "CHierarchyObject", "", marks);
    for (int i = 0; i < 2; ++i)
        children += xml.Object("Ball" + std::to_string(i), "CCircularLabyrinthBall", ballFields[static_cast<size_t>(i)]);
    children += xml.Object("Board", "CCircularLabyrinthBoard", W::Property("Allow Drag", "1"));
    // The marks, their container and the balls take numbers 1 to 7, which makes the board 8. An
    // object written ahead of the board would shift it, and this link would then name something
    // else.
    return xml.Document(xml.Object("Labyrinth", "CCircularLabyrinthMG",
                                   W::Property("Board", xml.Id(8)) + gameFields, children));
}

inline std::string CircularLabyrinthSeed()
{
    using W = CXmlSeedWriter;
    // Entries match the class list of the board writer by index, so the second is the link and
    // carries two ring numbers, A and B. The first and third are ordinary. The second has a width
    // that is no number and a ring below zero; the last has a negative width and the largest
    // 32-bit ring number, where adding one would overflow.
    const std::vector<std::string> marks = {
        W::Property("Angle", "2") + W::Property("Width", "0.2") + W::Property("Ring Number", "0"),
        W::Property("Angle", "0") + W::Property("Width", "nan") + W::Property("Ring Number A", "0") +
            W::Property("Ring Number B", "-1"),
        W::Property("Angle", "3.1415927") + W::Property("Width", "0.1") + W::Property("Ring Number", "1"),
        W::Property("Angle", "1e30") + W::Property("Width", "-1") + W::Property("Ring Number", "2147483647"),
    };
    // The first ball rests at radius zero with a speed that is no number. The second is caught
    // halfway between rings, bound for ring -5 at a huge radius.
    const std::vector<std::string> balls = {
        W::Property("Ball Angle", "0.5") + W::Property("Cur Radius", "0") + W::Property("Cur Speed", "nan"),
        W::Property("Current Ring Number", "1") + W::Property("In Transition", "1") +
            W::Property("Target Ring Number", "-5") + W::Property("Target Radius", "1e30"),
    };
    // A backlog of 1e30 seconds is far more than stepping could work off in one frame, and the
    // negative ring width makes radii shrink as ring numbers grow, if they are added up in the
    // usual way.
    return CircularLabyrinthBoard(marks, balls,
                                  W::Property("Cumulative DT", "1e30") + W::Property("First Ring Distandce", "0") +
                                      W::Property("Ring Width", "-30") + W::Property("Threshold Speed", "nan") +
                                      W::Property("Last Board Angle", "inf"));
}
inline constexpr const char* kCircularLabyrinthFields[] = {
    "Cumulative DT", "Last Board Angle", "First Ring Distandce", "Ring Width",    "Threshold Speed",
    "Hit Damping Factor", "Ball Angle",  "Cur Radius",           "Cur Speed",     "Current Ring Number",
    "In Transition", "Target Radius",    "Angle",                "Width",         "Ring Number A"};

inline void CheckCircularLabyrinth(CCircularLabyrinthMG& game, const std::vector<std::shared_ptr<CCircularLabyrinthBall>>& balls)
{
    // The comparison is false for NaN, so a backlog that is no number fails here as well as one
    // that is too long. A finished game is excused, whatever time it still holds.
    TV_FUZZ_CHECK(game.GetCumulativeDt() < CCircularLabyrinthMG::kStepSeconds || game.IsFinished(),
                  "a labyrinth kept a whole step of time after its frame");
    for (const std::shared_ptr<CCircularLabyrinthBall>& ball : balls)
        TV_FUZZ_CHECK(Part1Finite(ball->GetPosition()), "a ball's place is no finite number");
}

// A labyrinth whose saved numbers are the input's, played for sixty frames with board drags.
inline void PlayCircularLabyrinthBytes(const uint8_t* data, size_t size)
{
    using W = CXmlSeedWriter;
    SPieceFuzzReader in{data, size, 0};
    std::vector<std::string> marks;
    // The remainder is computed as an int, so rings run from -1 to 2: byte 4 gives -1 and byte 7
    // gives 2. Index 1 is the link, which gets its B ring here and no A ring.
    for (int i = 0; i < 4; ++i)
        marks.push_back(W::Property("Angle", Part1FloatText(in)) + W::Property("Width", Part1FloatText(in)) +
                        W::Property(i == 1 ? "Ring Number B" : "Ring Number", std::to_string(in.Byte() % 4 - 1)));
    std::vector<std::string> balls;
    // Ball rings reach from -1 to 3, one beyond the highest ring a mark can have. Current ring,
    // target ring and the transition flag are drawn separately, so a ball may be in transition to
    // the ring it is already on.
    for (int i = 0; i < 2; ++i)
        balls.push_back(W::Property("Ball Angle", Part1FloatText(in)) + W::Property("Cur Radius", Part1FloatText(in)) +
                        W::Property("Cur Speed", Part1FloatText(in)) +
                        W::Property("Saved Radius", Part1FloatText(in)) +
                        W::Property("Target Radius", Part1FloatText(in)) +
                        W::Property("In Transition", in.Flag() ? "1" : "0") +
                        W::Property("Current Ring Number", std::to_string(in.Byte() % 5 - 1)) +
                        W::Property("Target Ring Number", std::to_string(in.Byte() % 5 - 1)));
    const std::string game = W::Property("Cumulative DT", Part1FloatText(in)) +
                             W::Property("Last Board Angle", Part1FloatText(in)) +
                             W::Property("Hit Damping Factor", Part1FloatText(in)) +
                             W::Property("Initialized2", in.Flag() ? "1" : "0");
    SHierarchy hierarchy("Loc L");
    if (!Part1Load(hierarchy, CircularLabyrinthBoard(marks, balls, game)))
        return;
    std::vector<std::shared_ptr<CCircularLabyrinthMG>> games;
    CollectDescendants<CCircularLabyrinthMG>(hierarchy->GetRoot(), games);
    std::vector<std::shared_ptr<CCircularLabyrinthBall>> found;
    CollectDescendants<CCircularLabyrinthBall>(hierarchy->GetRoot(), found);
    // The board text holds one labyrinth; any other count means the tree did not load as written,
    // and front() below needs an entry.
    if (games.size() != 1)
        return;
    CCircularLabyrinthMG& labyrinth = *games.front();
    labyrinth.EnterLocation();
    labyrinth.LaunchGame();
    std::shared_ptr<CCircularLabyrinthBoard> board = labyrinth.GetBoard();
    for (int frame = 0; frame < kPart1PlayFrames; ++frame)
    {
        // Without a board no byte is read here, so the rest of the input is not spent on drags
        // that cannot happen.
        if (board && in.Byte() % 3 == 0)
            Part1Drag(in, *board);
        hierarchy->Update(kPart1PlayFrame);
        // Checking after the very first update gives the saved backlog a single frame to fall
        // below one step.
        CheckCircularLabyrinth(labyrinth, found);
    }
    labyrinth.InvokeSkip();
    labyrinth.LeaveLocation();
}

// ---- The jigsaw ------------------------------------------------------------------------------------------

// Objects 1 .. 4 are the pieces (two of each class) on the board, 5; a closed area 6; the jigsaw 7.
inline std::string JigsawBoard(const std::vector<std::string>& pieceFields, const std::string& gameFields)
{
    using W = CXmlSeedWriter;
    W xml("4321:1030");
    std::string pieces;
    // Pieces stand 80 apart, at x 100, 180, 260 and 340, and are saved 200 higher up. The caller's
    // fields come last, so one that names Saved Position again leaves that property on the object
    // twice, the caller's second.
    for (int i = 0; i < 4; ++i)
        pieces += xml.Object("Piece" + std::to_string(i), i % 2 == 0 ? "CJigsawMGPiece" : "CMinigameObject",
                             W::Property("Transformation.Position", std::to_string(100 + 80 * i) + ":300") +
                                 W::Property("Saved Position", std::to_string(100 + 80 * i) + ":100") +
                                 pieceFields[static_cast<size_t>(i)]);
    std::string children = xml.Object("Board", "CPanel", "", pieces);
    children += xml.Object("Closed", "CPanel",
                           W::Property("Transformation.Position", "0:600") + W::Property("|General|Graphics.Width", "300") +
                               W::Property("|General|Graphics.Height", "100"));
    // The second closed area is the board itself, the parent of all the pieces, so one panel
    // serves both as their home and as a closed area.
    return xml.Document(xml.Object("Jigsaw", "CJigsawMinigame",
                                   W::Property("Blocks", xml.Id(5)) + W::Property("Closed area 1", xml.Id(6)) +
                                       W::Property("Closed area 2", xml.Id(5)) + gameFields,
                                   children));
}

inline std::string JigsawSeed()
{
    using W = CXmlSeedWriter;
    // This writer only spells numbers. Its prefix must equal the one in JigsawBoard, or the list
    // below would name no object on the board.
    W ids("4321:1030");
    const std::vector<std::string> pieces = {
        W::Property("DragOffset Animation Length", "nan"),
        W::Property("Saved Position", "nan:nan") + W::Property("Saved Rotation", "1e30"),
        W::Property("Allow grab in any point", "1") + W::Property("DragOffset Animation Length", "0.5"),
        W::Property("Saved Rotation", "-inf"),
    };
    // The saved list names a real piece, an object that does not exist and the board panel, while
    // the count claims three blocks.
    return JigsawBoard(pieces, W::Property("Final position tolerance", "nan") + W::Property("Bottom border", "-1") +
                                   W::Property("Not fake blocks count", "3") +
                                   W::Property("Rotation per click", "inf") +
                                   W::Property("blocksVec", ids.Id(1) + "|" + ids.Nowhere() + "|" + ids.Id(5)));
}
inline constexpr const char* kJigsawFields[] = {
    "Final position tolerance", "Bottom border",     "Not fake blocks count", "Rotation per click",
    "Randomize pieces",         "blocksVec",         "Saved Position",        "Saved Rotation",
    "Saved State.Position",     "DragOffset Animation Length", "Logic.FirstTimeInitialized"};

// A resumed jigsaw whose saved piece list the input writes, played for sixty frames of drags and clicks.
inline void PlayJigsawBytes(const uint8_t* data, size_t size)
{
    using W = CXmlSeedWriter;
    SPieceFuzzReader in{data, size, 0};
    W ids("4321:1030");
    std::string list;
    // Between zero and six entries are written, and the same object may be named more than once.
    for (int count = in.Byte() % 7; count > 0; --count)
    {
        // Picks 0 to 7 become numbers 1 to 8. The board has seven objects, so 8 names nothing, as
        // pick 8 does through Nowhere; 5 to 7 name the two panels and the jigsaw itself.
        const uint8_t pick = in.Byte() % 9;
        list += (list.empty() ? "" : "|") + (pick == 8 ? ids.Nowhere() : ids.Id(1 + pick));
    }
    std::vector<std::string> pieces;
    for (int i = 0; i < 4; ++i)
        pieces.push_back(W::Property("Saved Position", Part1FloatText(in) + ":" + Part1FloatText(in)) +
                         W::Property("Saved Rotation", Part1FloatText(in)) +
                         W::Property("Allow Drag", in.Flag() ? "1" : "0"));
    // The block count runs from -1 to 4 and is drawn apart from the list, so the two need not
    // agree.
    const std::string game = W::Property("blocksVec", list) +
                             W::Property("Logic.FirstTimeInitialized", in.Flag() ? "1" : "0") +
                             W::Property("Randomize pieces", in.Flag() ? "1" : "0") +
                             W::Property("Final position tolerance", Part1FloatText(in)) +
                             W::Property("Not fake blocks count", std::to_string(in.Byte() % 6 - 1));
    SHierarchy hierarchy("Loc J");
    if (!Part1Load(hierarchy, JigsawBoard(pieces, game)))
        return;
    std::vector<std::shared_ptr<CJigsawMinigame>> games;
    CollectDescendants<CJigsawMinigame>(hierarchy->GetRoot(), games);
    std::vector<std::shared_ptr<CMinigameObject>> found;
    CollectDescendants<CMinigameObject>(hierarchy->GetRoot(), found);
    // An empty list would make the remainder in the frame loop a division by zero.
    if (games.size() != 1 || found.empty())
        return;
    CJigsawMinigame& jigsaw = *games.front();
    jigsaw.EnterLocation();
    jigsaw.LaunchGame();
    for (int frame = 0; frame < kPart1PlayFrames; ++frame)
    {
        CMinigameObject& piece = *found[in.Byte() % found.size()];
        switch (in.Byte() % 4)
        {
        case 0:
            Part1Drag(in, piece);
            break;
        case 1:
            // The piece's place is passed on as it is, finite or not, unlike in a drag.
            piece.FireClickEvents(CLICK_LEFT, piece.GetPositionAbsolute());
            break;
        case 2:
            jigsaw.FireClickEvents(in.Byte() % 4, in.Point());
            break;
        default:
            break;
        }
        hierarchy->Update(kPart1PlayFrame);
    }
    jigsaw.InvokeSkip();
    // One more frame runs after the skip, so the check below sees the places the pieces have once
    // an update has followed it.
    hierarchy->Update(kPart1PlayFrame);
    for (const std::shared_ptr<CMinigameObject>& piece : found)
        TV_FUZZ_CHECK(Part1Finite(piece->GetPositionAbsolute()) && std::isfinite(piece->GetRotation()),
                      "a jigsaw piece's place is no finite number");
    jigsaw.LeaveLocation();
}
} // namespace Tovra::Fuzz
