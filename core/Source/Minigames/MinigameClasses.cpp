/*
 * Holds the ordered list of minigame class names and the call that passes it to the class
 * registry. The names are plain strings rather than types, so this unit includes no minigame
 * header and the list may name classes that are not built yet. Both functions below read the same
 * array: one lends it to callers, the other passes it to TouchClassRecords. Nothing here is
 * created or changed at run time, so neither function depends on the other having been called
 * first.
 */
#include "core/Source/Minigames/MinigameClasses.h"

#include "core/Source/GameObjects/GameObjectClasses.h"

namespace Tovra
{
namespace
{
// A minigame class that joins the build needs no change here: its name is listed.
constexpr const char* kMinigameClassNames[] = {
    // The first collection of the minigames library, in the order its class records are made.
    "CLadderMinigame", "CBookCaseMinigame", "CChapelMinigame", "CCircularLabyrinthBall", "CCircularLabyrinthBoard",
    "CCircularLabyrinthObject", "CCircularLabyrinthBlockade", "CCircularLabyrinthLink",
    "CCircularLabyrinthEndPoint", "CCircularLabyrinthMG", "CBDControllButton", "CBDBall", "CBDBlocksRow",
    "CBallDropMinigame", "CBlock", "CBlocksRotator", "CBlocksMinigame", "CButtonsMinigame", "CButtons2Toggle",
    "CButtons2Minigame", "CCatchPreyBlock", "CCatchPreyMinigame", "CJigsawMGPiece", "CJigsawMinigame",
    "CJumpingBlock", "CJumpingBlocksBoard", "CJumpingBlocksMinigame", "CDiceObject", "CDiceLink", "CDiceMinigame",
    "CDoorLockMinigame", "CDoorPuzzleMinigame", "CFindPathMinigame", "CHOMinigame", "CDigitMask",
    "CCollectMoneyMGObject", "CCollectMoneyMinigame", "CBasementSafeMinigame", "CBasementSafeMGRotateAction",
    "CBasementSafeMGUndoAction", "CBasementCipherSlideField", "CBatteryLink", "CBatteryMinigame",
    "CCheckSolutionMinigame", "CHarbor", "CHarborMGShip", "CHarborMinigame", "CMapMGDestination", "CMapMinigame",
    "CMatchMinigame", "CAutomatJoystick", "CAutomatMinigame", "CGearGAS", "CGearButtonGAS", "CStoryPartGAS",
    "CGearsAndStoryMinigame", "CCirclesMinigameElement", "CIntersectingCirclesMinigame", "CCrossedWiresMGElement",
    "CCrossedWiresMGButton", "CCrossedWiresMinigame",
    // The mirrors, shapes and toggles puzzles in the order of their records; the cable minigames' records
    // come between the scrollable parts' and the magic square's.
    "CCheckConditionsMinigame", "CSwitchableField", "CToggleLinkedButtonsMinigame", "CLinkedToggleButton",
    "CRotatingPart", "CRotateTwoPartsMinigame", "CSwapElementsObject", "CSwapElements", "CShapesFitMinigame",
    "CShapesFit2Minigame", "CShapesFit2Block", "CShapesFit2BlockSet", "CVisitOnceMGSlot", "CVisitOnceMGToken",
    "CVisitOnceMinigame", "CMoveMirrorsMGMirror", "CMoveMirrorsMGBox", "CMoveMirrorsMGTarget",
    "CMoveMirrorsMGEmiter", "CMoveMirrorsMinigame", "CScrollablePart", "CMatchScrollablePartsMinigame",
    "CCableConnector", "CCableLink", "CCablesMinigame", "CCables2Minigame", "CPhysicsCableObject",
    "CMagicSquareMGElement", "CMagicSquareMinigame",
    // The other families, one a line.
    "CPicrossMinigame",
    "CInsertCableAction", "CCables2MGLink", "CCables2MGSlot", "CCables2MGConnector", "CInsertCable2Action",
    "CTelescopeMinigame", "CTelescopeMinigame2",
    "CTableWareMinigame",
    "CSymbolsMinigame",
    "CLampsMinigame", "CLampsLantern", "CLampsTile",
    "CPadlockMinigame", "CPadlockObject", "CPadlockPiece", "CPadlockButton",
    "CTrapDoorMinigame",
    "CRingsMinigame",
    "CMatchManyMinigame",
    "CReliefMinigame",
    "CMMTile", "CMMObject", "CMMShield", "CMMGem", "CMMObstacle", "CMMTexture", "CMMPowerExplosion", "CMMHOPickItem",
    "CMMExplosiveItem", "CMMHOItemGenerator", "CMMLaunchButton", "CMMShuffleButton", "CMMGhost",
    "CMMIsTileInGroupCondition",
    "CUntangleMinigame", "CUntangledThread", "CUntangledKnot",
    "CStarfishMinigame", "CStarfishObject", "CStarfishNotifier",
    "CGrogMinigame", "CGrogFocusObject", "CGrogLadleObject",
    "CCipherSlideField", "CCipherSlideField2", "CCipherRotateField",
    "CSequenceObject", "CSequenceObject2",
    "CSafeLock", "CNewSafeLockMinigame",
    "CVendingMachineMinigame", "CVendingMachineShelf",
    "CPathpoint",
    "CGearsMinigame", "CGear",
    "CPicklockMinigame",
    "CCircuitMinigame", "CCircuitConnector", "CCircuitFragment",
    "CCipherSlideRoot",
    "CMahjongMinigame", "CMahjongPiece", "CMahjongPieceType", "CMahjongShuffleButton",
    "CPipesMinigame", "CPipesElement",
    "CPortalMinigame", "CPortalPiece",
    "CSnowdomeMinigame", "CSnowdomeElement", "CSnowdomeTextureSet",
    "CSliderBlock", "CSliderBoard", "CSliderMinigame",
    "CInvitationMinigame", "CInvitationGear", "CInvitationPin",
    "CFishMinigame",
    "CLanternMinigame", "CLanternPart",
    "CSokobanTrap", "CSokobanPlayer", "CSokobanObject", "CSokobanBlock", "CSokobanBoard", "CSokobanMinigame",
    "CAdderElement", "CAdderConnector",
    "CSokobanCell",
    "CMazeMinigame",
    "CSequenceMinigame", "CSequenceList",
    "CRiddleMinigame", "CRiddleLetter", "CWordRiddle",
    "CMemoMinigame", "CMemoMGPiece", "CMemoGem",
    "CMemoGateMinigame",
    "CPositionMGCheckStateAction", "CPositionsMinigameElement", "CPositionsMinigame",
    "CMeter", "CMeterSlider", "CMeterMinigame",
    "CBlock2", "CBlocks2Rotator", "CBlocks2Minigame",
    "CRotatingIcon", "CRotateButton", "CRotationStopPoint", "CRotatingIconsMinigame",
    "CPlaceAndToggleMinigameElement", "CPlaceAndToggleMinigameElContainer", "CPlaceAndToggleMinigame",
    "CMosaicMGPiece", "CSwitchableMosaicMinigame",
    "CRBObject", "CRBObstacle", "CRBBall", "CRBFinishPoint", "CRBMoveButton", "CRollingBallsMinigame",
    "CGear2Pin", "CGear2Object", "CGears2Minigame", "CGears2MGChangeGearLockedAction", "CGear2PutDownArea",
    "CGears3Minigame", "CGears3Object", "CGears3Pin", "CGears3PutDownArea", "CGears3MGChangeGearLockedAction",
    "CStatueObjectSlot", "CStatueObject", "CStatueMinigame",
    "CBeamsMGBeam", "CBeamsMGElement", "CBeamsMGBoundingBox", "CBeamsMGSource", "CBeamsMGTarget", "CBeamsMGMirror",
    "CBeamsMinigame", "CBeamsMGColor",
    "CSwapObjectsMinigame", "CSwapObject", "CSwapObjectSlot",
    "CSeparateMinigame", "CSeparateMGFloatingObject", "CSeparateMGGameArea", "CSeparateMGGroupingObject",
    "CSwapNeighboursMGElement", "CSwapNeighboursMinigame",
    "CSwapSimilarMGElement", "CSwapSimilarMinigame",
    "CMixColorsMinigame", "CMixColorsMGColorDescriptor", "CMixColorsMGCompoundColor", "CMixColorsMGObject",
    "CMixColorsMGColorSource", "CMixColorsMGColorMixer", "CMixColorsMGMeasure", "CMixColorsMGConditionObject",
    "CMixColorsMGCleaner", "CMixColorsMinigameClearStateAction",
    "CKnightBaseMinigame", "CKnightBaseObject", "CKnightField", "CKnightFigure", "CKnightMinigame", "CKnightObject",
    "CSwitchTrianglesPiece", "CSwitchTrianglesMinigame",
    "CSwapComplexSymbols", "CSwapComplexSymbol", "CSwapComplexSlot", "CSwapComplexConnection",
    "CLockButton", "CRotatingField", "CRotatingFieldsMinigame",
    "CShootingArea", "CCowboyRow", "CCowboy", "CShootingRangeMinigame",
    "CMoveTokensMGSlot", "CMoveTokensMGToken", "CMoveTokensMinigame",
    "CLinkedSlider", "CLinkedSlidersMinigame",
    "CLetterItemBox", "CLetterItem", "CLettersMinigame",
    "CGearsLabyrinthGear", "CGearsLabyrinthMinigame", "CGearsLabyrinthHandle", "CGLPathpoint",
    "CGearsLabyrinthGear2ActivationSegment", "CGearsLabyrinthGear2ConnectionData", "CGearsLabyrinthGear2",
    "CGearsLabyrinthMinigame2", "CGearsLabyrinthHandle2", "CGLPathpoint2",
    "CInteractiveRingsContainer",
    "CInteractiveScrollablePartsContainer", "CInteractiveScrollablePart",
    "CInteractiveLinkedSlider", "CInteractiveLinkedSlidersContainer",
};
} // namespace

// The span is a view of the array above and copies nothing. Its length follows from the
// initialiser, so a name added to the list reaches callers with no count to update. The order is
// the order of the text: the first element is "CLadderMinigame" and the last is
// "CInteractiveLinkedSlidersContainer". A caller that relies on the order is affected when entries
// are moved, not just when they are added or removed.
std::span<const char* const> GetMinigameClassNames()
{
    // The array and its string literals have static storage, so the span stays valid for the whole
    // run and the caller has nothing to free. Returning a view of a local array here would leave
    // it dangling.
    return kMinigameClassNames;
}

// Works from strings, so the compiler cannot check an entry against a real class. Since names the
// registry does not hold are passed over, a misspelt entry looks just like a class not built yet
// and raises no error. A comma lost between two entries does the same: "CGear" "CPicklockMinigame"
// would join into the single name "CGearCPicklockMinigame", and neither class would be touched.
void RegisterMinigameClasses()
{
    // The whole array goes over in one call, in list order. The names must match the registered
    // class names exactly: the safe's "CBasementSafeMinigame", for example, is the class that
    // BasementSafe.cpp implements under that same name. Renaming a class therefore means changing
    // its entry here too.
    TouchClassRecords(kMinigameClassNames);
}
} // namespace Tovra
