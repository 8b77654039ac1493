#include "core/Source/Minigames/MinigamesPart1/CollectionNames.h"

namespace Tovra
{
namespace
{
constexpr const char* kJigsaw = "CJigsawMinigame";
constexpr const char* kDoorLock = "CDoorLockMinigame";
constexpr const char* kDoorPuzzle = "CDoorPuzzleMinigame";
constexpr const char* kDigitMask = "CDigitMask";
constexpr const char* kCollectMoney = "CCollectMoneyMinigame";
constexpr const char* kBasementSafe = "CBasementSafeMinigame";
constexpr const char* kBattery = "CBatteryMinigame";
constexpr const char* kBatteryLink = "CBatteryLink";
constexpr const char* kMatch = "CMatchMinigame";
constexpr const char* kCircles = "CCirclesMinigameElement";
constexpr const char* kWires = "CCrossedWiresMGElement";

constexpr SCollectionName kFirstCollection[] = {
    {"OnHeadPick", {"CChapelMinigame"}},
    {"OnHeadInsert", {"CChapelMinigame"}},
    {"Sound on block move", {"CBlocksMinigame"}},
    {"Duration of sound", {"CBlocksMinigame"}},
    {CollectionNames::kButtonNeighbours, {"CButtons2Toggle"}},
    {"Blocks", {kJigsaw}},
    {"Final position tolerance", {kJigsaw}},
    {"Hold block scenario", {kJigsaw}},
    {"Blocks home parent", {kJigsaw}},
    {"Bottom border", {kJigsaw}},
    // A prefix of numbered fields, with its trailing blank.
    {"Closed area ", {}},
    {"Not fake blocks count", {kJigsaw}},
    {"OnBlockRotated", {kJigsaw}},
    {"OnBlockLaidDownRight", {kJigsaw}},
    {"OnBlockLaidDownWrong", {kJigsaw}},
    {"Correct Piece To Bottom", {kJigsaw}},
    {"Randomize pieces", {kJigsaw}},
    {"Blocks rotation enabled", {kJigsaw}},
    {"Rotation per click", {kJigsaw}},
    {"Gesture rotation enabled", {kJigsaw}},
    {"Sickle MG objects", {kDoorLock}},
    {"Sickle images", {kDoorLock}},
    {"Minimum Angle factor", {kDoorLock}},
    {"Dock sickle time", {kDoorLock}},
    // A second set with the same texts beside the door lock's, which no registration reads.
    {"Arrows parent", {}},
    {"Final position tolerance", {}},
    {"Hold block scenario", {}},
    {"Blocks home parent", {}},
    {"Handle image", {kDoorPuzzle}},
    {"Top Left panel", {kDoorPuzzle}},
    {"Top Right panel", {kDoorPuzzle}},
    {"Bottom Left panel", {kDoorPuzzle}},
    {"Bottom Right panel", {kDoorPuzzle}},
    {"Anim time", {kDigitMask}},
    {"Rows count", {kDigitMask}},
    {"Columns count", {kDigitMask}},
    {"Junk pile parent", {kCollectMoney}},
    // Also the stem of the legacy numbered fields the junk pile still reads.
    {"Grab Closed Area", {kCollectMoney}},
    {"Wheel", {kBasementSafe}},
    {"Letter count", {kBasementSafe}},
    {"Cipher parent", {kBasementSafe}},
    {"Wheel Speed", {kBasementSafe}},
    {"OnBadCode", {kBasementSafe}},
    {"OnGoodCode", {kBasementSafe}},
    // The prefix of the wheel's rotation sounds.
    {"minigame_BasementSafe_RotateWheel_", {}},
    {"OnSlideEnd", {"CBasementCipherSlideField"}},
    {"On", {kBatteryLink, kBattery}},
    {"Required Val", {kBatteryLink, kBattery}},
    {"Sum", {kBatteryLink, kBattery}},
    {"Item Box1", {kBatteryLink, kBattery}},
    {"Item Box2", {kBatteryLink, kBattery}},
    {"Item Box3", {kBatteryLink, kBattery}},
    {"Item Box4", {kBatteryLink, kBattery}},
    {"Label", {kBatteryLink, kBattery}},
    {"On Scenario", {kBatteryLink, kBattery}},
    {"Off Scenario", {kBatteryLink, kBattery}},
    {"Objects Root", {kMatch}},
    {"Select Panel", {kMatch}},
    {"Select Effect Panel", {kMatch}},
    {"Proper Match Scenario", {kMatch}},
    {"Wrong Match Scenario", {kMatch}},
    {"Select Sound", {kMatch}},
    {"Proper Select Sound", {kMatch}},
    {"Wrong Select Sound", {kMatch}},
    {"Pair Element 1", {kMatch}},
    {"Pair Element 2", {kMatch}},
    {"Selected", {kMatch}},
    {"Number of pieces", {kCircles}},
    {"Piece Radius", {}},
    {"Circle Radius", {kCircles}},
    {"PieceType", {kCircles}},
    {"Excluded Pieces", {kCircles}},
    {"Starting Types", {kCircles}},
    {CollectionNames::kStateTextures, {kWires}},
    {CollectionNames::kFadeTime, {kWires}},
    {CollectionNames::kMaxActiveConnections, {kWires}},
    {CollectionNames::kActiveConnections, {kWires}},
    {CollectionNames::kMaxExceededScenario, {kWires}},
};

constexpr const char* kConditions = "CCheckConditionsMinigame";
constexpr const char* kField = "CSwitchableField";
constexpr const char* kFit = "CShapesFitMinigame";
constexpr const char* kFit2 = "CShapesFit2Minigame";

constexpr SCollectionName kTogglesAndShapes[] = {
    {"Conditions", {kConditions}},
    {"OnSolved", {kField, kConditions}},
    {"OnSwitchSymbol", {kField, kConditions}},
    {"OnSymbolSwitched", {kField, kConditions}},
    {"Blocks", {kFit}},
    {"Hold block scenario", {kFit}},
    {"Blocks home parent", {kFit}},
    {"Bottom border", {kFit}},
    {"Closed area ", {}},
    {"Board Desc", {kFit}},
    {"Blocks Desc", {kFit}},
    {"Board Rect", {kFit}},
    {"Unmatched Pieces Board Rect", {kFit}},
    // Prefixes of the numbered set events.
    {"OnValidSet_", {}},
    {"OnInvalidSet_", {}},
    {"Sound on block pick up", {kFit}},
    {"Sound on block drop", {kFit}},
    {"Board Descriptor", {kFit2}},
    {"Board Rect Widget", {kFit2}},
    {"Sound on block pick up", {kFit2}},
    {"Sound on block drop", {kFit2}},
    {"Blocks home parent", {kFit2}},
    {"Closed area parent", {kFit2}},
    {"Block Descriptor", {"CShapesFit2Block"}},
    {"Set of blocks", {"CShapesFit2BlockSet"}},
    {"OnSetValid", {"CShapesFit2BlockSet"}},
    {"OnSetInvalid", {"CShapesFit2BlockSet"}},
};
} // namespace

std::span<const SCollectionName> GetFirstCollectionNames()
{
    return kFirstCollection;
}

std::span<const SCollectionName> GetTogglesAndShapesNames()
{
    return kTogglesAndShapes;
}
} // namespace Tovra
