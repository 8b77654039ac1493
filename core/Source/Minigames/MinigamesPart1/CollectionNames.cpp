/*
 * Holds two constant tables that pair a name used in minigame content, such as a field, an event
 * or a prefix, with the class names that use it. Both are built at compile time and handed out as
 * read-only spans by the two getters at the end. A text is no unique key: it may recur within a
 * table and across both, so a search by text alone can meet several entries.
 */
#include "core/Source/Minigames/MinigamesPart1/CollectionNames.h"

namespace Tovra
{
namespace
{
// The users are class names kept as plain text, which the compiler does not check against the
// classes. Renaming a class means changing its text here too.
constexpr const char* kUserJigsaw = "CJigsawMinigame";
constexpr const char* kUserDoorLock = "CDoorLockMinigame";
constexpr const char* kUserDoorPuzzle = "CDoorPuzzleMinigame";
constexpr const char* kUserDigitMask = "CDigitMask";
constexpr const char* kUserCollectMoney = "CCollectMoneyMinigame";
constexpr const char* kUserBasementSafe = "CBasementSafeMinigame";
// The battery entries list this class together with the link class below, so a change to one of
// those shared names concerns both.
constexpr const char* kUserBattery = "CBatteryMinigame";
constexpr const char* kUserBatteryLink = "CBatteryLink";
// Its entries repeat, in the same order, the eleven field names that
// CMatchMinigame::RegisterMembers spells out as its own literals. Nothing ties the two lists
// together, so a renamed field must be changed in both places. The two handler names registered
// there are not listed.
constexpr const char* kUserMatch = "CMatchMinigame";
constexpr const char* kUserCircles = "CCirclesMinigameElement";
constexpr const char* kUserWires = "CCrossedWiresMGElement";

// An empty user list marks a text no class is named for, such as a prefix or a set nobody
// registers. "Final position tolerance" shows why the users matter: it stands here once with the
// jigsaw and once with no user, so taking the last match by text would lose the jigsaw. Entries
// written with a CollectionNames constant take their spelling from that constant, the others carry
// it in place.
constexpr SCollectionName kFirstCollection[] = {
    {"OnHeadPick", {"CChapelMinigame"}},
    {"OnHeadInsert", {"CChapelMinigame"}},
    {"Sound on block move", {"CBlocksMinigame"}},
    {"Duration of sound", {"CBlocksMinigame"}},
    {CollectionNames::kButtonNeighbours, {"CButtons2Toggle"}},
    {"Blocks", {kUserJigsaw}},
    {"Final position tolerance", {kUserJigsaw}},
    {"Hold block scenario", {kUserJigsaw}},
    {"Blocks home parent", {kUserJigsaw}},
    {"Bottom border", {kUserJigsaw}},
    // A prefix of numbered fields, with its trailing blank.
    {"Closed area ", {}},
    {"Not fake blocks count", {kUserJigsaw}},
    {"OnBlockRotated", {kUserJigsaw}},
    {"OnBlockLaidDownRight", {kUserJigsaw}},
    {"OnBlockLaidDownWrong", {kUserJigsaw}},
    {"Correct Piece To Bottom", {kUserJigsaw}},
    {"Randomize pieces", {kUserJigsaw}},
    {"Blocks rotation enabled", {kUserJigsaw}},
    {"Rotation per click", {kUserJigsaw}},
    {"Gesture rotation enabled", {kUserJigsaw}},
    {"Sickle MG objects", {kUserDoorLock}},
    {"Sickle images", {kUserDoorLock}},
    {"Minimum Angle factor", {kUserDoorLock}},
    {"Dock sickle time", {kUserDoorLock}},
    // A second set with the same texts beside the door lock's, which no registration reads.
    {"Arrows parent", {}},
    {"Final position tolerance", {}},
    {"Hold block scenario", {}},
    {"Blocks home parent", {}},
    {"Handle image", {kUserDoorPuzzle}},
    {"Top Left panel", {kUserDoorPuzzle}},
    {"Top Right panel", {kUserDoorPuzzle}},
    {"Bottom Left panel", {kUserDoorPuzzle}},
    {"Bottom Right panel", {kUserDoorPuzzle}},
    {"Anim time", {kUserDigitMask}},
    {"Rows count", {kUserDigitMask}},
    {"Columns count", {kUserDigitMask}},
    {"Junk pile parent", {kUserCollectMoney}},
    // Also the stem of the legacy numbered fields the junk pile still reads.
    {"Grab Closed Area", {kUserCollectMoney}},
    {"Wheel", {kUserBasementSafe}},
    {"Letter count", {kUserBasementSafe}},
    {"Cipher parent", {kUserBasementSafe}},
    {"Wheel Speed", {kUserBasementSafe}},
    {"OnBadCode", {kUserBasementSafe}},
    {"OnGoodCode", {kUserBasementSafe}},
    // The prefix of the wheel's rotation sounds.
    {"minigame_BasementSafe_RotateWheel_", {}},
    {"OnSlideEnd", {"CBasementCipherSlideField"}},
    {"On", {kUserBatteryLink, kUserBattery}},
    {"Required Val", {kUserBatteryLink, kUserBattery}},
    {"Sum", {kUserBatteryLink, kUserBattery}},
    {"Item Box1", {kUserBatteryLink, kUserBattery}},
    {"Item Box2", {kUserBatteryLink, kUserBattery}},
    {"Item Box3", {kUserBatteryLink, kUserBattery}},
    {"Item Box4", {kUserBatteryLink, kUserBattery}},
    {"Label", {kUserBatteryLink, kUserBattery}},
    {"On Scenario", {kUserBatteryLink, kUserBattery}},
    {"Off Scenario", {kUserBatteryLink, kUserBattery}},
    {"Objects Root", {kUserMatch}},
    {"Select Panel", {kUserMatch}},
    {"Select Effect Panel", {kUserMatch}},
    {"Proper Match Scenario", {kUserMatch}},
    {"Wrong Match Scenario", {kUserMatch}},
    {"Select Sound", {kUserMatch}},
    {"Proper Select Sound", {kUserMatch}},
    {"Wrong Select Sound", {kUserMatch}},
    {"Pair Element 1", {kUserMatch}},
    {"Pair Element 2", {kUserMatch}},
    {"Selected", {kUserMatch}},
    {"Number of pieces", {kUserCircles}},
    {"Piece Radius", {}},
    {"Circle Radius", {kUserCircles}},
    {"PieceType", {kUserCircles}},
    {"Excluded Pieces", {kUserCircles}},
    {"Starting Types", {kUserCircles}},
    {CollectionNames::kStateTextures, {kUserWires}},
    {CollectionNames::kFadeTime, {kUserWires}},
    {CollectionNames::kMaxActiveConnections, {kUserWires}},
    {CollectionNames::kActiveConnections, {kUserWires}},
    {CollectionNames::kMaxExceededScenario, {kUserWires}},
};

// Shares its three event entries with the switchable field below, and is the only user of
// "Conditions".
constexpr const char* kUserConditions = "CCheckConditionsMinigame";
constexpr const char* kUserField = "CSwitchableField";
// This class and the next have separate entries even where their texts agree, unlike the
// conditions and field classes, which share one entry with two users.
constexpr const char* kUserFit = "CShapesFitMinigame";
constexpr const char* kUserFit2 = "CShapesFit2Minigame";

// Several texts of the first table return here with another user: "Blocks" belongs to the jigsaw
// there and to CShapesFitMinigame here. Within this table "Sound on block pick up", "Sound on
// block drop" and "Blocks home parent" each stand twice, once for each of the two fit classes.
// Merging entries by text would therefore drop a user.
constexpr SCollectionName kTogglesAndShapes[] = {
    {"Conditions", {kUserConditions}},
    {"OnSolved", {kUserField, kUserConditions}},
    {"OnSwitchSymbol", {kUserField, kUserConditions}},
    {"OnSymbolSwitched", {kUserField, kUserConditions}},
    {"Blocks", {kUserFit}},
    {"Hold block scenario", {kUserFit}},
    {"Blocks home parent", {kUserFit}},
    {"Bottom border", {kUserFit}},
    {"Closed area ", {}},
    {"Board Desc", {kUserFit}},
    {"Blocks Desc", {kUserFit}},
    {"Board Rect", {kUserFit}},
    {"Unmatched Pieces Board Rect", {kUserFit}},
    // Prefixes of the numbered set events.
    {"OnValidSet_", {}},
    {"OnInvalidSet_", {}},
    {"Sound on block pick up", {kUserFit}},
    {"Sound on block drop", {kUserFit}},
    {"Board Descriptor", {kUserFit2}},
    {"Board Rect Widget", {kUserFit2}},
    {"Sound on block pick up", {kUserFit2}},
    {"Sound on block drop", {kUserFit2}},
    {"Blocks home parent", {kUserFit2}},
    {"Closed area parent", {kUserFit2}},
    {"Block Descriptor", {"CShapesFit2Block"}},
    {"Set of blocks", {"CShapesFit2BlockSet"}},
    {"OnSetValid", {"CShapesFit2BlockSet"}},
    {"OnSetInvalid", {"CShapesFit2BlockSet"}},
};
} // namespace

// The span points into an array with static storage, so it stays valid for the whole run and
// callers need no copy. Its length comes from the array itself, so adding an entry needs no count
// to be updated.
std::span<const SCollectionName> GetFirstCollectionNames()
{
    return kFirstCollection;
}

// Covers the second table only; a caller that wants all the names has to walk both spans.
std::span<const SCollectionName> GetTogglesAndShapesNames()
{
    return kTogglesAndShapes;
}
} // namespace Tovra
