#pragma once
// Laying a table. Plate places, a bowl place over each (paired by their order), a pile of plates and a pile
// of bowls with a button each, and cutlery in two versions a position: lying wrong and lying right. The
// player takes a plate or a bowl from its pile (the cursor carries it), puts plates on their places and bowls
// on the plates, and clicks cutlery to turn a position between its two pieces. Some positions start switched
// off (the piece shown has no picture) until an active element of the scene stops being interactive. The
// digit before a picture's extension puts a piece in one of five sets, each with its event when complete;
// every place full and every right piece shown solves the table. The table's state is the pieces' own
// visibility and texture, which they save.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
class CActiveElement;
class CMinigameObject;
struct SEventCallInfo;

class CTableWareMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CTableWareMinigame, CBaseMinigame)

public:
    static constexpr int32_t kSetCount = 5;
    static constexpr int32_t kSwitchedOffCount = 8;

    // The set 1 to 5 the picture name puts a piece in; 0 for none.
    static int32_t SetOfPicture(const std::string& picture);

    void CutleryPressed(const SEventCallInfo& info);
    void PlatePressed(const SEventCallInfo& info);
    void BowlPressed(const SEventCallInfo& info);
    void PlatePilePressed();
    void BowlPilePressed();

    // The other version of a cutlery piece (wrong list first, then good), none without one.
    std::shared_ptr<CMinigameObject> FindTwin(const std::shared_ptr<CMinigameObject>& piece) const;
    // Hides the piece and shows its twin; a piece without a twin stays.
    void SwitchCutlery(const std::shared_ptr<CMinigameObject>& piece);
    void PutOrTake(const std::shared_ptr<CMinigameObject>& plate,
                   const std::shared_ptr<CMinigameObject>& bowl);
    bool IsSolved() const;
    // Set index 0 to 4: none of its good cutlery, plates or bowls missing.
    bool IsSetSolved(int32_t index) const;
    bool IsCarryingPlate() const { return m_CarryingPlate; }
    bool IsCarryingBowl() const { return m_CarryingBowl; }

    void SetContainers(const std::shared_ptr<CHierarchyObject>& wrong,
                       const std::shared_ptr<CHierarchyObject>& good,
                       const std::shared_ptr<CHierarchyObject>& plates,
                       const std::shared_ptr<CHierarchyObject>& platesPile,
                       const std::shared_ptr<CHierarchyObject>& bowls,
                       const std::shared_ptr<CHierarchyObject>& bowlsPile);
    void SetPileButtons(const std::shared_ptr<CMinigameObject>& plates,
                        const std::shared_ptr<CMinigameObject>& bowls);
    void SetCursorTextures(const std::string& plate, const std::string& bowl);
    // Position n (1 to 8) switched off until the element stops being interactive.
    void SetSwitchedOff(int32_t n, const std::shared_ptr<CActiveElement>& element,
                        const std::shared_ptr<CMinigameObject>& piece);

    void Update(float frameTime) override;
    // The carried piece goes back to its pile (only while the game runs: a pause keeps it).
    void DropHoldObject() override;
    void FinishGame() override;
    void InitializeGame() override;
    void SkipGame() override;
    void Destroy() override;

protected:
    void OnHiddenFromScene() override;

private:
    struct SPieceList
    {
        std::vector<std::shared_ptr<CMinigameObject>> m_Pieces;
        // Each piece's set (0 none), read from its picture once the list is built.
        std::vector<int8_t> m_Sets;
    };
    struct SSwitchedOff
    {
        std::weak_ptr<CActiveElement> m_Element;
        std::weak_ptr<CMinigameObject> m_Piece;
        std::weak_ptr<CMinigameObject> m_Twin;
    };

    bool MayPlay() const;
    void PilePressed(bool plates);
    void Carry(bool plate, bool bowl, const std::shared_ptr<CMinigameObject>& from);
    // Whatever is carried goes back where it was taken from, running or not: leaving, finishing or going
    // away never keeps the cursor's picture or the input block.
    void ReturnCarriedPiece();
    void BlockGameObjects() const;
    void RefreshPileButtons() const;
    void BuildLists();
    void ResolveSwitchedOff();
    void TurnSwitchedOffBackOn();
    // Which sets are complete now, and whether the table is solved, in one pass over the pieces.
    bool ScanTable(std::array<bool, kSetCount>& setsComplete) const;
    std::array<reference_ptr<CActiveElement>*, kSwitchedOffCount> Elements();
    std::array<reference_ptr<CMinigameObject>*, kSwitchedOffCount> SwitchedPieces();

    reference_ptr<CHierarchyObject> m_WrongCutlery;
    reference_ptr<CHierarchyObject> m_GoodCutlery;
    reference_ptr<CHierarchyObject> m_Plates;
    reference_ptr<CHierarchyObject> m_PlatesPile;
    reference_ptr<CMinigameObject> m_PlatesPileButton;
    reference_ptr<CHierarchyObject> m_Bowls;
    reference_ptr<CHierarchyObject> m_BowlsPile;
    reference_ptr<CMinigameObject> m_BowlsPileButton;
    std::string m_PlateCursorTexture;
    std::string m_BowlCursorTexture;
    reference_ptr<CActiveElement> m_Element1, m_Element2, m_Element3, m_Element4, m_Element5, m_Element6,
        m_Element7, m_Element8;
    reference_ptr<CMinigameObject> m_TurnOn1, m_TurnOn2, m_TurnOn3, m_TurnOn4, m_TurnOn5, m_TurnOn6,
        m_TurnOn7, m_TurnOn8;

    SPieceList m_Wrong;
    SPieceList m_Good;
    SPieceList m_PlatePlaces;
    std::vector<std::shared_ptr<CMinigameObject>> m_PlatePile;
    SPieceList m_BowlPlaces;
    std::vector<std::shared_ptr<CMinigameObject>> m_BowlPile;
    std::array<SSwitchedOff, kSwitchedOffCount> m_SwitchedOff;
    bool m_CarryingPlate = false;
    bool m_CarryingBowl = false;
    // The pile piece hidden or the place cleared when the carried piece was taken.
    std::weak_ptr<CMinigameObject> m_CarriedFrom;
    std::array<bool, kSetCount> m_SetSolved{};
};
} // namespace Tovra
