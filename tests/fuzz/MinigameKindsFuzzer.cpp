// Every minigame kind, one row of a table each: its board read from hierarchy XML with hostile saved fields,
// fields an input sets to hostile texts (or to its own bytes, for a kind's layout text), then the location
// entered, the game launched and a second played in twenty frames of taps, presses, drags, grabs and hovers
// on the pieces the input names, with a save and reload mid-play, a skip, a reset and a finish on the way.
// All of it goes through the core's virtuals, so every kind is played the same way. Nothing may crash or
// read out of bounds, and every piece ends with a finite place, turn and alpha.
//
// A kind joins with one row of kKinds (and, for a large board, a seed writer in its own
// tests/fuzz/<Family>FuzzSupport.h); nothing else here changes.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Widgets/CWidget.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/fuzz/BeamsFuzzSupport.h"
#include "tests/fuzz/BoardPuzzlesFuzzSupport.h"
#include "tests/fuzz/Blocks2MazeSnowdomeFuzzSupport.h"
#include "tests/fuzz/BoathousePuzzlesFuzzSupport.h"
#include "tests/fuzz/ButtonPuzzlesFuzzSupport.h"
#include "tests/fuzz/CablesFuzzSupport.h"
#include "tests/fuzz/CarriedPiecesFuzzSupport.h"
#include "tests/fuzz/CheckSolutionLadderFuzzSupport.h"
#include "tests/fuzz/CirclesBookCaseFuzzSupport.h"
#include "tests/fuzz/DragTracksFuzzSupport.h"
#include "tests/fuzz/ExchangePuzzlesFuzzSupport.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/GearTrainsFuzzSupport.h"
#include "tests/fuzz/GearsLabyrinthFuzzSupport.h"
#include "tests/fuzz/GraphPuzzlesFuzzSupport.h"
#include "tests/fuzz/GridBoardsFuzzSupport.h"
#include "tests/fuzz/HOMinigameFuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/JigsawLabyrinthFuzzSupport.h"
#include "tests/fuzz/JunkBatteryMatchFuzzSupport.h"
#include "tests/fuzz/KnightFuzzSupport.h"
#include "tests/fuzz/MahjongFuzzSupport.h"
#include "tests/fuzz/MapSafeFuzzSupport.h"
#include "tests/fuzz/MatchManyFuzzSupport.h"
#include "tests/fuzz/MatchManySpecialsFuzzSupport.h"
#include "tests/fuzz/MatchManyItemsFuzzSupport.h"
#include "tests/fuzz/MemoRiddleFuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"
#include "tests/fuzz/MixColorsFuzzSupport.h"
#include "tests/fuzz/MosaicFuzzSupport.h"
#include "tests/fuzz/MoveMirrorsFuzzSupport.h"
#include "tests/fuzz/PackingPuzzlesFuzzSupport.h"
#include "tests/fuzz/PicrossFuzzSupport.h"
#include "tests/fuzz/PreyPathFuzzSupport.h"
#include "tests/fuzz/SafeCipherFuzzSupport.h"
#include "tests/fuzz/ScalesFuzzSupport.h"
#include "tests/fuzz/SquareStripsDropFuzzSupport.h"
#include "tests/fuzz/SliderFuzzSupport.h"
#include "tests/fuzz/SokobanFuzzSupport.h"
#include "tests/fuzz/SwapRotateFuzzSupport.h"
#include "tests/fuzz/SwitchBoardsFuzzSupport.h"
#include "tests/fuzz/SwitchTrianglesFuzzSupport.h"
#include "tests/fuzz/TurnPlacePuzzlesFuzzSupport.h"
#include "tests/fuzz/TurningPuzzlesFuzzSupport.h"
#include "tests/fuzz/YardPuzzlesFuzzSupport.h"

using namespace Tovra;

namespace
{
using W = Fuzz::CXmlSeedWriter;

// ---- The kinds' boards ------------------------------------------------------------------------------------

// The core alone: a base minigame with plain pieces, the reference every kind's row plays like.
std::string CoreSeed()
{
    W xml("4321:60");
    std::string pieces;
    for (int i = 0; i < 3; ++i)
        pieces += xml.Object("Piece" + std::to_string(i), "CMinigameObject",
                             W::Property("Transformation.Position", std::to_string(i * 60) + ":40") +
                                 W::Property("Allow Drag", "1") + W::Property("Allow Grab", i == 1 ? "1" : "0") +
                                 W::Property("Saved Position", i == 2 ? "nan:nan" : "0:0"));
    return xml.Document(xml.Object("Board", "CBaseMinigame",
                                   W::Property("Logic.PlayTime", "2147483647") +
                                       W::Property("Logic.Minigame Time", "nan"),
                                   pieces));
}
const char* const kCoreFields[] = {"Allow Drag", "Allow Grab", "Saved Position", "Saved Rotation",
                                   "Logic.Minigame Time"};

struct SKind
{
    const char* m_Name;
    // The board as content writes it, hostile saved fields among the ordinary ones.
    std::string (*m_Seed)();
    // Fields an input may set, on any object of the board that has them.
    std::span<const char* const> m_Fields;
    // The field that holds the kind's layout as text, which an input may fill with its own bytes; none when
    // the kind has no such text.
    const char* m_LayoutField;
    // What only the kind can see of a widget after each frame (its own state beyond place, turn and alpha);
    // none for most.
    void (*m_Check)(CWidget& widget) = nullptr;
    // What the exercise cannot reach, played once the board is launched: none for most kinds.
    void (*m_Play)(Fuzz::SPieceFuzzReader& in, CHierarchy& hierarchy) = nullptr;
    // What the exercise cannot reach, run on the input's bytes after the first: none for most kinds.
    void (*m_Extra)(const uint8_t* data, size_t size) = nullptr;
};

const SKind kKinds[] = {
    {"core", CoreSeed, kCoreFields, nullptr},
    {"knight", Fuzz::KnightSeed, Fuzz::kKnightFields, nullptr},
    {"switch triangles", Fuzz::SwitchTrianglesSeed, Fuzz::kSwitchTrianglesFields, nullptr},
    {"swap complex symbols", Fuzz::SwapComplexSymbolsSeed, Fuzz::kSwapComplexSymbolsFields, nullptr},
    {"rotating fields", Fuzz::RotatingFieldsSeed, Fuzz::kRotatingFieldsFields, nullptr, Fuzz::CheckRotatingField},
    {"gears labyrinth", Fuzz::GearsLabyrinthSeed, Fuzz::kGearsLabyrinthFields, nullptr, nullptr,
     Fuzz::PlayGearsLabyrinth},
    {"gears labyrinth 2", Fuzz::GearsLabyrinth2Seed, Fuzz::kGearsLabyrinth2Fields, nullptr, nullptr,
     Fuzz::PlayGearsLabyrinth2},
    // The graph text is read only in the editor: its reader gets the bytes on its own.
    {"visit once", Fuzz::VisitOnceSeed, Fuzz::kVisitOnceFuzzFields, "Solution.Indexes of nodes in proper order",
     nullptr, nullptr, Fuzz::ReadVisitOnceTexts},
    {"move tokens", Fuzz::MoveTokensSeed, Fuzz::kMoveTokensFuzzFields, nullptr},
    // The descriptors are also read alone from the bytes, where a huge one must stay bounded.
    {"shapes fit", Fuzz::ShapesFitSeed, Fuzz::kShapesFitFields, "Board Desc", nullptr, nullptr,
     Fuzz::ReadPackingTexts},
    {"shapes fit 2", Fuzz::ShapesFit2Seed, Fuzz::kShapesFit2Fields, "Board Descriptor"},
    {"swap elements", Fuzz::SwapElementsSeed, Fuzz::kSwapElementsFields, nullptr},
    {"toggle linked buttons", Fuzz::ToggleLinkedButtonsSeed, Fuzz::kToggleLinkedButtonsFields, nullptr},
    {"check conditions", Fuzz::CheckConditionsSeed, Fuzz::kCheckConditionsFields, nullptr, nullptr,
     Fuzz::PlaySwitchableFields},
    {"rotate two parts", Fuzz::RotateTwoPartsSeed, Fuzz::kRotateTwoPartsFields, nullptr, nullptr,
     Fuzz::PlayRotateTwoParts},
    {"linked sliders", Fuzz::LinkedSlidersSeed, Fuzz::kLinkedSlidersFields, nullptr},
    {"shooting range", Fuzz::ShootingRangeSeed, Fuzz::kShootingRangeFields, nullptr, nullptr,
     Fuzz::PlayShootingRange},
    {"letters", Fuzz::LettersSeed, Fuzz::kLettersFields, nullptr},
    // The board's own play is the scene's slots, and the masks' wipe wants its sixty frames.
    {"HO minigame and digit mask", Fuzz::HOMinigameSeed, Fuzz::kHOMinigameFields, nullptr, Fuzz::CheckDigitMask,
     Fuzz::PlayHOMinigame},
    {"move mirrors", Fuzz::MoveMirrorsSeed, Fuzz::kMoveMirrorsFields, nullptr, nullptr, Fuzz::PlayTurningPuzzle},
    // Each also plays a board of its own whose saved state ("Cumulative DT", "blocksVec") the bytes write.
    {"jigsaw", Fuzz::JigsawSeed, Fuzz::kJigsawFields, nullptr, nullptr, nullptr, Fuzz::PlayJigsawBytes},
    {"circular labyrinth", Fuzz::CircularLabyrinthSeed, Fuzz::kCircularLabyrinthFields, nullptr, nullptr, nullptr,
     Fuzz::PlayCircularLabyrinthBytes},
    // A hundred frames more of drags and clicks on their pieces.
    {"circuit", Fuzz::CircuitSeed, Fuzz::kCircuitFields, nullptr, nullptr, Fuzz::PlayBoardsLonger},
    {"grog", Fuzz::GrogSeed, Fuzz::kGrogFields, nullptr, nullptr, Fuzz::PlayBoardsLonger},
    {"lamps", Fuzz::LampsSeed, Fuzz::kLampsFields, nullptr, nullptr, Fuzz::PlayBoardsLonger},
    {"starfish", Fuzz::StarfishSeed, Fuzz::kStarfishFields, nullptr, nullptr, Fuzz::PlayBoardsLonger},
    // The dials and the cipher take turns, holds and flicks the exercise has not: forty frames more of them.
    {"safe dials and cipher", Fuzz::SafeCipherSeed, Fuzz::kSafeCipherFields, nullptr, Fuzz::CheckSafeCipher,
     Fuzz::PlaySafeCipher},
    // The turning puzzles play forty frames more of drags their pieces' events carry; the rings' partners
    // reader also gets the bytes on its own.
    // The sliders' functions and the spyglass's zoom levels are content's to call: forty frames of them.
    {"meter", Fuzz::MeterSeed, Fuzz::kMeterFields, nullptr, Fuzz::CheckMeter, Fuzz::PlayMeter},
    {"second telescope", Fuzz::TelescopeSeed, Fuzz::kTelescopeFields, nullptr, nullptr, Fuzz::PlayTelescope},
    {"first telescope", Fuzz::FirstTelescopeSeed, Fuzz::kFirstTelescopeFields, nullptr, nullptr,
     Fuzz::PlayFirstTelescope},
    {"padlock", Fuzz::PadlockSeed, Fuzz::kPadlockFields, nullptr, Fuzz::CheckPadlockWheel, Fuzz::PlayTurningPuzzle},
    {"trap door", Fuzz::TrapDoorSeed, Fuzz::kTrapDoorFields, nullptr, nullptr, Fuzz::PlayTurningPuzzle},
    {"rotating icons", Fuzz::RotatingIconsSeed, Fuzz::kRotatingIconsFields, nullptr, nullptr,
     Fuzz::PlayTurningPuzzle},
    {"rings", Fuzz::RingsSeed, Fuzz::kRingsFields, "Partners description", nullptr, Fuzz::PlayTurningPuzzle,
     Fuzz::ReadRingPartnerTexts},
    // Saved records damaged from the bytes, and the board loaded again, after the launch; then forty frames
    // of drags and clicks on the pieces.
    {"magic square", Fuzz::MagicSquareSeed, Fuzz::kMagicSquareFields, "Board Layout", nullptr,
     Fuzz::PlayMagicSquare},
    {"match scrollable parts", Fuzz::MatchScrollablePartsSeed, Fuzz::kMatchScrollablePartsFields,
     "Game description", nullptr, Fuzz::PlayTurningPuzzle},
    {"ball drop", Fuzz::BallDropSeed, Fuzz::kBallDropFields, "Board description", nullptr, Fuzz::PlayBallDrop},
    // The board's cells are made at its first frame, after the exercise lists the widgets: the row taps and
    // drags over the board itself, and reads the three layouts from the bytes on their own.
    {"sokoban", Fuzz::SokobanSeed, Fuzz::kSokobanFields, "Board Layout", nullptr, Fuzz::PlaySokoban,
     Fuzz::ReadSokobanTexts},
    // Forty frames more of presses on the blocks and drags over the map, along the route and off it.
    {"catch prey", Fuzz::CatchPreySeed, Fuzz::kCatchPreyFields, nullptr, nullptr, Fuzz::PlayPreyOrPath},
    {"find path", Fuzz::FindPathSeed, Fuzz::kFindPathFields, nullptr, nullptr, Fuzz::PlayPreyOrPath},
    // Rings turned by taps and drags round their bands, books tapped and dragged; forty frames more of each.
    {"intersecting circles", Fuzz::IntersectingCirclesSeed, Fuzz::kIntersectingCirclesFields, nullptr, nullptr,
     Fuzz::PlayTurningPuzzle},
    {"book case", Fuzz::BookCaseSeed, Fuzz::kBookCaseFields, nullptr, nullptr, Fuzz::PlayTurningPuzzle},
    // A built board and a restored one whose saved places lie off its layout; the parser reads the bytes.
    {"mahjong", Fuzz::MahjongSeed, Fuzz::kMahjongFields, "Level description", nullptr, Fuzz::PlayMahjong,
     Fuzz::ParseMahjongLayouts},
    // A fresh board of tiles at hostile places and a restored one of saved pieces in every state, some naming
    // templates that are gone: a hundred and twenty frames of clicks, hover, shuffles, pauses and sweeps.
    {"match many", Fuzz::MatchManySeed, Fuzz::kMatchManyFields, nullptr, nullptr, Fuzz::PlayMatchMany},
    // Explosive items of every shape, power-ups that cannot fill or wait for ever carried and let go anywhere,
    // blasts at points no number holds, ghosts and a board of no tiles: a hundred and twenty frames.
    {"match many specials", Fuzz::MatchManySpecialsSeed, Fuzz::kMatchManySpecialsFields, nullptr, nullptr,
     Fuzz::PlayMatchManySpecials},
    // Pick items with timers that are not numbers, generators whose marks are 0 and -1, a board without tiles
    // and the two buttons: a hundred and twenty frames of double hits, feeding, walls and clicks.
    {"match many items", Fuzz::MatchManyItemsSeed, Fuzz::kMatchManyItemsFields, nullptr, nullptr,
     Fuzz::PlayMatchManyItems},
    // Two boards in turn: forty frames more of drags, clicks and hover over their cells; both layout readers
    // also get the bytes on their own.
    {"slider", Fuzz::SliderSeed, Fuzz::kSliderFields, "Board Layout", nullptr, Fuzz::PlaySlider,
     Fuzz::ReadSliderTexts},
    // Shells without play of their own: what the bytes do to the watched pieces and the panels, for sixty
    // frames.
    {"check solution and ladder", Fuzz::CheckSolutionLadderSeed, Fuzz::kCheckSolutionLadderFields, nullptr, nullptr,
     Fuzz::PlayTurningPuzzle},
    // Cells in and out of the battery's boxes, junk dragged over damaged closed areas, portraits tapped; the
    // tag reader and the old closed-area names also get the bytes on their own.
    {"junk pile, battery and match", Fuzz::JunkBatteryMatchSeed, Fuzz::kJunkBatteryMatchFields, nullptr, nullptr,
     Fuzz::PlayJunkBatteryMatch, Fuzz::ReadJunkBatteryMatchBytes},
    // Sixty frames more of clicks anywhere on the maps, and of turns, undos, resets and field clicks on the safe.
    {"map walk", Fuzz::MapWalkSeed, Fuzz::kMapWalkFields, nullptr, nullptr, Fuzz::PlayMapOrSafe},
    {"basement safe", Fuzz::BasementSafeSeed, Fuzz::kBasementSafeFields, nullptr, nullptr, Fuzz::PlayMapOrSafe},
    // Switch boards, wires and gears answer presses and simple touches: forty frames more of them, sixty in all.
    {"switch boards", Fuzz::SwitchBoardsSeed, Fuzz::kSwitchBoardsFields, nullptr, nullptr, Fuzz::PlaySwitchBoards},
    {"crossed wires", Fuzz::CrossedWiresSeed, Fuzz::kCrossedWiresFields, nullptr, nullptr, Fuzz::PlaySwitchBoards},
    {"gears and story", Fuzz::GearsAndStorySeed, Fuzz::kGearsAndStoryFields, nullptr, Fuzz::CheckSwitchBoard,
     Fuzz::PlaySwitchBoards},
    // Forty frames more of clicks, ship drags and the chapel's own calls from content and help.
    {"chapel", Fuzz::ChapelSeed, Fuzz::kChapelFields, nullptr, nullptr, Fuzz::PlayYardPuzzles},
    {"harbour", Fuzz::HarborSeed, Fuzz::kHarborFields, nullptr, nullptr, Fuzz::PlayYardPuzzles},
    {"jumping blocks", Fuzz::JumpingBlocksSeed, Fuzz::kJumpingBlocksFields, nullptr, nullptr, Fuzz::PlayYardPuzzles},
    {"dice", Fuzz::DiceSeed, Fuzz::kDiceFields, nullptr, nullptr, Fuzz::PlayYardPuzzles},
    // Order, memory and words: forty frames more of clicks on the elements, symbols, cards and tiles; the gate
    // also hears text commands, and the bytes are loose gems' fields and riddle answers on their own.
    {"sequence and locks", Fuzz::SequenceLocksSeed, Fuzz::kSequenceLocksFields, nullptr, nullptr,
     Fuzz::PlayTurningPuzzle},
    {"memo", Fuzz::MemoSeed, Fuzz::kMemoFields, nullptr, nullptr, Fuzz::PlayTurningPuzzle},
    {"memo gate", Fuzz::MemoGateSeed, Fuzz::kMemoGateFields, nullptr, nullptr, Fuzz::PlayMemoGate,
     Fuzz::RunMemoGems},
    {"riddle", Fuzz::RiddleSeed, Fuzz::kRiddleFields, nullptr, nullptr, Fuzz::PlayTurningPuzzle,
     Fuzz::RunRiddleAnswer},
    // Forty frames more of drags and clicks on crates, turntables, joystick and sickles, and words sent to
    // the claw machines between them.
    {"blocks", Fuzz::BlocksSeed, Fuzz::kBlocksFields, nullptr, nullptr, Fuzz::PlayBoathousePuzzles},
    {"claw machine", Fuzz::AutomatSeed, Fuzz::kAutomatFields, nullptr, nullptr, Fuzz::PlayBoathousePuzzles},
    {"door lock and door puzzle", Fuzz::DoorLockSeed, Fuzz::kDoorLockFields, nullptr, nullptr,
     Fuzz::PlayBoathousePuzzles},
    // Connectors and cords made at the load from hostile counts and cord fields: forty frames more of drags
    // and grabs on the connectors, every cord's nodes finite.
    {"cables", Fuzz::CablesSeed, Fuzz::kCablesFields, nullptr, Fuzz::CheckCables, Fuzz::PlayTurningPuzzle},
    {"cables 2", Fuzz::Cables2Seed, Fuzz::kCables2Fields, nullptr, Fuzz::CheckCables2, Fuzz::PlayTurningPuzzle},
    // The ball track and the two gear trains from hostile radii, speeds and masks: forty frames more of drags
    // and grabs of every mode, some of no time, every gear's turn finite.
    {"gears track", Fuzz::GearsTrackSeed, Fuzz::kGearsTrackFields, nullptr, nullptr, Fuzz::PlayGears},
    {"gears 2", Fuzz::Gears2Seed, Fuzz::kGearTrainFields, nullptr, nullptr, Fuzz::PlayGears},
    {"gears 3", Fuzz::Gears3Seed, Fuzz::kGearTrainFields, nullptr, nullptr, Fuzz::PlayGears},
    // The light beams: two hundred turns of random pieces, some turned or sized to no number, the box traced
    // and cleared between; every beam's end finite and no chain over twelve segments.
    {"beams", Fuzz::BeamsSeed, Fuzz::kBeamsFields, nullptr, nullptr, Fuzz::PlayBeams},
    // Pieces on the cursor: sixty frames more of presses, drags, grabs, dialogs, pauses and content's calls;
    // the picture-name rules and the printed letter also get the bytes on their own.
    {"table ware", Fuzz::TableWareSeed, Fuzz::kTableWareFields, nullptr, nullptr, Fuzz::PlayCarriedPieces,
     Fuzz::ReadPictureNames},
    {"symbols", Fuzz::SymbolsSeed, Fuzz::kSymbolsFields, nullptr, Fuzz::CheckCarriedPiece, Fuzz::PlayCarriedPieces},
    {"picklock", Fuzz::PicklockSeed, Fuzz::kPicklockFields, nullptr, Fuzz::CheckCarriedPiece,
     Fuzz::PlayCarriedPieces},
    // Knots dragged to places and solutions no number holds, slot lists of every hostile length re-dealt and
    // dragged along, objects of endless radii dragged apart: sixty frames more of each.
    {"untangle", Fuzz::UntangleSeed, Fuzz::kUntangleFields, nullptr, nullptr, Fuzz::PlayDragAreas},
    {"positions", Fuzz::PositionsSeed, Fuzz::kPositionsFields, nullptr, nullptr, Fuzz::PlayPositions},
    {"separate", Fuzz::SeparateSeed, Fuzz::kSeparateFields, nullptr, nullptr, Fuzz::PlayDragAreas},
    // Amount and colour texts poured through the measure and the target, then forty frames more of pours
    // between the pieces; the amount field takes the input's bytes.
    {"mix colours", Fuzz::MixColorsSeed, Fuzz::kMixColorsFields, "StateProperties.Amount", nullptr,
     Fuzz::PlayMixColors},
    // The exchange puzzles: forty frames more of drags, grabs and taps on pieces whose saved places, slots
    // and solutions are damaged; the relief's saved arrangement is also its layout text, and the bytes are
    // read as one on boards of their own.
    {"relief", Fuzz::ReliefSeed, Fuzz::kReliefFields, "Save String", nullptr, Fuzz::PlayTurningPuzzle,
     Fuzz::ReadReliefSaveStrings},
    {"swap neighbours", Fuzz::SwapNeighboursSeed, Fuzz::kSwapNeighboursFields, nullptr, nullptr,
     Fuzz::PlayTurningPuzzle},
    {"swap objects", Fuzz::SwapObjectsSeed, Fuzz::kSwapObjectsFields, nullptr, nullptr, Fuzz::PlayTurningPuzzle},
    {"swap similar", Fuzz::SwapSimilarSeed, Fuzz::kSwapSimilarFields, nullptr, nullptr, Fuzz::PlayTurningPuzzle},
    {"statue", Fuzz::StatueSeed, Fuzz::kStatueFields, nullptr, nullptr, Fuzz::PlayTurningPuzzle},
    // Path point networks relinked at random (cycles, self-links, points taken away), then forty frames more of
    // drags and clicks; the maze's board reader also gets the bytes on its own.
    {"blocks 2", Fuzz::Blocks2Seed, Fuzz::kBlocks2Fields, nullptr, nullptr, Fuzz::PlayPathpointNetworks},
    {"maze", Fuzz::MazeSeed, Fuzz::kMazeFields, "Board", nullptr, Fuzz::PlayTurningPuzzle, Fuzz::ReadMazeBoards},
    {"snow dome", Fuzz::SnowdomeSeed, Fuzz::kSnowdomeFields, nullptr, nullptr, Fuzz::PlayPathpointNetworks},
    // Grid boards: sixty frames more of scripted line turns between drags and clicks; the bytes are required
    // cells, scripted texts and a saved field state of their own.
    {"portal", Fuzz::PortalSeed, Fuzz::kPortalFields, nullptr, nullptr, Fuzz::PlayGridBoards, Fuzz::RunGridReaders},
    {"place and toggle", Fuzz::PlaceAndToggleSeed, Fuzz::kPlaceAndToggleFields, nullptr, nullptr,
     Fuzz::PlayGridBoards, Fuzz::RunGridReaders},
    {"vending machine", Fuzz::VendingMachineSeed, Fuzz::kVendingMachineFields, nullptr, nullptr,
     Fuzz::PlayGridBoards},
    {"rolling balls", Fuzz::RollingBallsSeed, Fuzz::kRollingBallsFields, "Board description", nullptr,
     Fuzz::PlayGridBoards},
    // The picross board from saved marks of every mix and a stage number no stage has: sixty frames more of
    // taps at any point; the picture text takes the input's bytes, also on boards of their own size.
    {"picross", Fuzz::PicrossSeed, Fuzz::kPicrossFields, "Stage definition", nullptr, Fuzz::PlayPicross,
     Fuzz::ReadPicrossPictures},
    // The mosaic dealt again from a damaged cross: sixty frames more of scripted turns of fractional and
    // hostile amounts and drags of hostile lengths; the bytes are scripted texts and a board of their sizes.
    {"switchable mosaic", Fuzz::MosaicSeed, Fuzz::kMosaicFields, nullptr, nullptr, Fuzz::PlayMosaics,
     Fuzz::RunMosaicReaders},
    // Tiles, lantern parts, rings, pins and pipes turned and placed: forty frames more of clicks and drags,
    // sixty in all; the pipes' board building also gets places from the bytes on their own.
    {"adder", Fuzz::AdderSeed, Fuzz::kAdderFields, nullptr, nullptr, Fuzz::PlayTurningPuzzle},
    {"lantern", Fuzz::LanternSeed, Fuzz::kLanternFields, nullptr, Fuzz::CheckLanternPart, Fuzz::PlayTurningPuzzle},
    {"four rings", Fuzz::FishRingsSeed, Fuzz::kFishRingsFields, nullptr, nullptr, Fuzz::PlayFishRings},
    {"invitation", Fuzz::InvitationSeed, Fuzz::kInvitationFields, nullptr, nullptr, Fuzz::PlayTurningPuzzle},
    {"pipes", Fuzz::PipesSeed, Fuzz::kPipesFields, nullptr, nullptr, Fuzz::PlayTurningPuzzle,
     Fuzz::BuildPipesBytes},
};

// ---- The exercise ---------------------------------------------------------------------------------------

constexpr int kFrames = 20;
constexpr float kFrameTime = 1.0f / 20.0f;
// Saves and reloads an input may ask for: each writes and reads the whole board.
constexpr int kMostReloads = 2;

bool IsFinite(const vec2& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// What a loaded board offers the programme: its minigames and every widget of it (the minigames among them),
// in tree order, for the input to name.
struct SBoard
{
    std::optional<Fuzz::SHierarchy> m_Hierarchy;
    std::vector<std::shared_ptr<CBaseMinigame>> m_Minigames;
    std::vector<std::shared_ptr<CWidget>> m_Widgets;

    bool Load(const std::string& text)
    {
        m_Minigames.clear();
        m_Widgets.clear();
        m_Hierarchy.reset();
        m_Hierarchy.emplace("Loc K");
        std::shared_ptr<IXMLNode> node = CXMLNodeEx::Create();
        node->Load(Fuzz::ReaderOn(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 0);
        (*m_Hierarchy)->LoadHierarchyFromNode(node, true, nullptr);
        std::shared_ptr<CHierarchyRoot> top = (*m_Hierarchy)->GetRoot();
        if (!top)
            return false;
        for (CHierarchyIterator walk(top); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
             walk.Advance())
        {
            if (auto minigame = DynamicCast<CBaseMinigame>(object))
                m_Minigames.push_back(minigame);
            if (auto widget = DynamicCast<CWidget>(object))
                m_Widgets.push_back(widget);
        }
        return !m_Widgets.empty();
    }
    std::string Save() const
    {
        std::shared_ptr<IStream> stream = MemoryStream::Create("save");
        (*m_Hierarchy)->SaveXmlToStream(StreamWriter::Create(stream, false));
        return Fuzz::BytesOf(*stream);
    }
    CWidget& Named(Fuzz::SPieceFuzzReader& in) const { return *m_Widgets[in.Byte() % m_Widgets.size()]; }
    // A pointer position near the widget: the kinds test their pieces by geometry.
    static vec2 Near(Fuzz::SPieceFuzzReader& in, CWidget& widget)
    {
        vec2 at = widget.GetPositionAbsolute();
        if (!IsFinite(at))
            at = vec2{};
        return at + in.Point() * 0.25f;
    }
};

void EditField(Fuzz::SPieceFuzzReader& in, const SKind& kind, const SBoard& board)
{
    CWidget& object = board.Named(in);
    const bool layout = kind.m_LayoutField != nullptr && in.Byte() % 4 == 0;
    const char* name = layout ? kind.m_LayoutField : kind.m_Fields[in.Byte() % kind.m_Fields.size()];
    std::shared_ptr<IProperty> property = object.GetPropertyByName(name);
    if (!property)
        return;
    const std::string text =
        layout ? in.Text(64) : Fuzz::kHostileFieldTexts[in.Byte() % std::size(Fuzz::kHostileFieldTexts)];
    property->SetValueFromText(text.c_str());
}

void Gesture(Fuzz::SPieceFuzzReader& in, const SBoard& board)
{
    CWidget& widget = board.Named(in);
    switch (in.Byte() % 6)
    {
    case 0:
        widget.FireClickEvents(in.Flag() ? CLICK_LEFT : CLICK_TOUCH, SBoard::Near(in, widget));
        break;
    case 1:
    {
        SGestureEventInfo press;
        press.device = GESTURE_PRESS;
        press.type = in.Flag() ? GESTURE_PRESS : GESTURE_SIMPLE_TOUCH;
        press.position = SBoard::Near(in, widget);
        widget.SimpleTouchStart(press);
        press.position = SBoard::Near(in, widget);
        if (in.Flag())
            widget.SimpleTouchEnd(press);
        else
            widget.SimpleTouchCancel(press);
        break;
    }
    case 2:
    {
        SDragGestureEventInfo drag;
        drag.type = GESTURE_DRAG;
        drag.position = SBoard::Near(in, widget);
        drag.startPosition = drag.position;
        widget.DragStart(drag);
        for (int step = 1 + in.Byte() % 3; step > 0; --step)
        {
            drag.position = SBoard::Near(in, widget);
            drag.dropTarget = board.m_Widgets[in.Byte() % board.m_Widgets.size()];
            widget.DragUpdate(drag);
        }
        if (in.Flag())
            widget.DragEnd(drag);
        else
            widget.DragCancel(drag);
        break;
    }
    case 3:
    {
        SGrabGestureEventInfo grab;
        grab.position = SBoard::Near(in, widget);
        grab.grabKind = in.Byte() % 4;
        widget.GrabStart(grab);
        grab.position = SBoard::Near(in, widget);
        grab.dropTarget = board.m_Widgets[in.Byte() % board.m_Widgets.size()];
        widget.GrabUpdate(grab);
        if (in.Flag())
            widget.GrabEnd(grab);
        else
            widget.GrabCancel(grab);
        break;
    }
    case 4:
        widget.FireMouseEnter(nullptr, SBoard::Near(in, widget));
        for (int step = in.Byte() % 3; step > 0; --step)
            widget.FireMouseMoveOver(SBoard::Near(in, widget));
        if (in.Flag())
            widget.FireMouseLeave(nullptr, SBoard::Near(in, widget));
        break;
    default:
    {
        std::set<int32_t> gestures;
        widget.GetExpectedGestures(gestures);
        break;
    }
    }
}

void CheckFinite(const SBoard& board)
{
    for (const std::shared_ptr<CWidget>& widget : board.m_Widgets)
    {
        if (!widget->TestFlag1())
            continue;
        TV_FUZZ_CHECK(IsFinite(widget->GetPositionAbsolute()), "a piece's place is no finite number");
        TV_FUZZ_CHECK(std::isfinite(widget->GetRotationAbsolute()), "a piece's turn is no finite number");
        TV_FUZZ_CHECK(std::isfinite(widget->GetColor().a), "a piece's alpha is no finite number");
    }
}

// Pieces whose place came as no number in the seed are left out of the check: the loader keeps what it reads.
bool LoadedFinite(const SBoard& board)
{
    for (const std::shared_ptr<CWidget>& widget : board.m_Widgets)
    {
        if (!IsFinite(widget->GetPositionAbsolute()) || !std::isfinite(widget->GetRotationAbsolute()))
            return false;
    }
    return true;
}

const std::string& SeedOf(size_t row)
{
    static std::vector<std::string> seeds = []
    {
        std::vector<std::string> texts;
        for (const SKind& kind : kKinds)
            texts.push_back(kind.m_Seed());
        return texts;
    }();
    return seeds[row];
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    // One input a kind: its row, two field edits, then frames of each gesture on the first pieces, a
    // reload half way and the skip.
    std::vector<std::string> seeds;
    for (size_t row = 0; row < std::size(kKinds); ++row)
    {
        std::string input(1, static_cast<char>(row));
        input += std::string("\x02\x01\x00\x01\x02\x02\x01\x03", 8);
        for (int frame = 0; frame < kFrames; ++frame)
        {
            const char op = static_cast<char>(frame == kFrames / 2 ? 6 : frame % 6);
            input += std::string{static_cast<char>(1), op, static_cast<char>(frame % 4),
                                 static_cast<char>(frame % 6), static_cast<char>(0x40 + frame),
                                 static_cast<char>(0x50), static_cast<char>(frame & 1)};
        }
        seeds.push_back(input);
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize || size == 0)
        return 0;
    Fuzz::CEngineRootScope root;
    if (!root.IsStarted())
        return 0;
    const size_t row = data[0] % std::size(kKinds);
    const SKind& kind = kKinds[row];
    if (kind.m_Extra != nullptr)
        kind.m_Extra(data + 1, size - 1);
    Fuzz::SPieceFuzzReader in{data, size, 1};
    SBoard board;
    if (!board.Load(SeedOf(row)))
        return 0;
    const bool watched = LoadedFinite(board);

    // The fields content or a save may have damaged, before the board is entered.
    for (int edits = in.Byte() % 4; edits > 0; --edits)
        EditField(in, kind, board);
    for (const std::shared_ptr<CBaseMinigame>& minigame : board.m_Minigames)
        minigame->EnterLocation();
    for (const std::shared_ptr<CBaseMinigame>& minigame : board.m_Minigames)
        minigame->LaunchGame();
    if (kind.m_Play != nullptr)
        kind.m_Play(in, *(*board.m_Hierarchy).operator->());

    int reloads = 0;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        // Records of (count, then count ops): 0-3 a gesture, 4 a field edit, 5 a hint or a pause and relaunch,
        // 6 a save and reload, 7 a skip, 8 a reset.
        for (int ops = in.Byte() % 4; ops > 0 && !in.AtEnd(); --ops)
        {
            switch (in.Byte() % 9)
            {
            case 4:
                EditField(in, kind, board);
                break;
            case 5:
                for (const std::shared_ptr<CBaseMinigame>& minigame : board.m_Minigames)
                {
                    if (in.Flag())
                        minigame->ShowHint();
                    else
                    {
                        minigame->PauseGame();
                        minigame->LaunchGame();
                    }
                }
                break;
            case 6:
                if (reloads++ < kMostReloads)
                {
                    const std::string saved = board.Save();
                    if (!board.Load(saved))
                        return 0;
                    for (const std::shared_ptr<CBaseMinigame>& minigame : board.m_Minigames)
                        minigame->EnterLocation();
                    for (const std::shared_ptr<CBaseMinigame>& minigame : board.m_Minigames)
                        minigame->LaunchGame();
                }
                break;
            case 7:
                for (const std::shared_ptr<CBaseMinigame>& minigame : board.m_Minigames)
                    minigame->InvokeSkip();
                break;
            case 8:
                for (const std::shared_ptr<CBaseMinigame>& minigame : board.m_Minigames)
                    minigame->ResetGame();
                break;
            default:
                Gesture(in, board);
                break;
            }
        }
        (*board.m_Hierarchy)->Update(kFrameTime);
        if (kind.m_Check != nullptr)
        {
            for (const std::shared_ptr<CWidget>& widget : board.m_Widgets)
                kind.m_Check(*widget);
        }
    }
    for (const std::shared_ptr<CBaseMinigame>& minigame : board.m_Minigames)
    {
        minigame->InvokeSkip();
        minigame->ResetGame();
        minigame->FinishGame();
    }
    (*board.m_Hierarchy)->Update(kFrameTime);
    if (watched)
        CheckFinite(board);
    for (const std::shared_ptr<CBaseMinigame>& minigame : board.m_Minigames)
        minigame->LeaveLocation();
    return 0;
}
