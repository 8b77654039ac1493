#pragma once
// The jigsaw: the player puts scattered pieces onto their correct places. The pieces are the minigame
// objects below the "Blocks" widget, each one's place its saved position and rotation; at the first start
// they may be spread along home strips and given random quarter turns. A piece is dragged and dropped (a
// drop into a closed area is pushed back along the drag), or clicked into hold, clicked again to turn and
// put down by a click on the board. Within "Final position tolerance" and a degree of its turn it snaps onto
// its place and locks. Pieces past "Not fake blocks count" are decoys, never locked and never needed.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
class CMinigameObject;
class CScenario;
class CWidget;
struct SEventCallInfo;

class CJigsawMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CJigsawMinigame, CBaseMinigame)

public:
    static constexpr int32_t kClosedAreaCount = 4;
    // The drop's flight, and the glide of a placed piece onto its place.
    static constexpr float kDropFlightSeconds = 0.25f;
    static constexpr float kPlaceFlightSeconds = 1.0f;

    // ---- Piece events
    void BlockPressed(const SEventCallInfo& info);
    void BlockClicked(const SEventCallInfo& info);
    void OnBlockDragStart(const SEventCallInfo& info) { BlockPressed(info); }
    void OnBlockDragEnd(const SEventCallInfo& info);
    void RotateBlockRight();
    void RotateBlockLeft();
    void OnMGRotationEnded(const SEventCallInfo& info);

    // ---- Rules
    // Within the exact tolerance (1) or "Final position tolerance", and within a degree of its turn.
    bool IsBlockInFinalPosition(const std::shared_ptr<CMinigameObject>& piece, bool exact) const;
    void BlockOnFinalPosition(const std::shared_ptr<CMinigameObject>& piece, bool snap);
    bool AreAllBlocksPlaced() const;
    void PlayHoldScenario(bool play);
    void RandomizeBlocks();
    vec2 GetHomePosition(int32_t index) const;
    void RestoreBlocksOrder();
    int32_t IndexOfBlock(const std::shared_ptr<CMinigameObject>& piece) const;
    // Whether the main thread's test of the solution holds now: every real piece exactly on its place.
    bool IsSolved() const { return AreAllBlocksPlaced(); }

    // ---- State
    const std::vector<std::shared_ptr<CMinigameObject>>& GetPieces() const { return m_Pieces; }
    const std::shared_ptr<CMinigameObject>& GetHeldPiece() const { return m_Held; }
    std::shared_ptr<CWidget> GetBlocksWidget() const { return m_Blocks.lock(); }
    bool UsesWidgetHighlighter() const { return m_UseWidgetHighlighter; }
    void SetBlocksWidget(const std::shared_ptr<CWidget>& blocks);
    void SetHomeParent(const std::shared_ptr<CHierarchyObject>& parent);
    void SetClosedArea(int32_t index, const std::shared_ptr<CWidget>& area);
    void SetHoldScenario(const std::shared_ptr<CScenario>& scenario);
    void SetTolerance(float tolerance) { m_Tolerance = tolerance; }
    void SetNotFakeCount(int32_t count) { m_NotFakeCount = count; }
    void SetRandomize(bool randomize) { m_Randomize = randomize; }
    void SetCorrectPieceToBottom(bool toBottom) { m_CorrectPieceToBottom = toBottom; }

    // Numbers a document or an edit may have damaged: a tolerance that is no number or below 0, a bottom
    // border off the screen, a turn per click that is no number.
    void SanitizeSettings();

    // ---- Overrides
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void Update(float frameTime) override;
    void Destroy() override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    // Lets go of the held piece where it is: its scenario stops and its glow ends.
    void DropHoldObject() override;
    void FinishGame() override;
    void InitializeGame() override;
    void StartGame() override;
    void SkipGame() override;

private:
    void DropHoldObjectCalled() { DropHoldObject(); }
    static void SanitizePiece(CMinigameObject& piece);
    void WirePiece(const std::shared_ptr<CMinigameObject>& piece);
    void TurnHeld(float angle);
    void LayDown(const std::shared_ptr<CMinigameObject>& piece);
    bool IsPointFree(const vec2& point) const;
    bool RotationEnabled() const { return m_BlocksRotationEnabled; }
    bool GestureRotation() const { return m_BlocksRotationEnabled && m_GestureRotationEnabled; }

    reference_ptr<CWidget> m_Blocks;
    float m_Tolerance = 15.0f;
    reference_ptr<CScenario> m_HoldScenario;
    reference_ptr<CHierarchyObject> m_HomeParent;
    int32_t m_BottomBorder = 100;
    reference_ptr<CWidget> m_ClosedArea1;
    reference_ptr<CWidget> m_ClosedArea2;
    reference_ptr<CWidget> m_ClosedArea3;
    reference_ptr<CWidget> m_ClosedArea4;
    int32_t m_NotFakeCount = 1000;
    bool m_IgnoreClicks = false;
    bool m_CorrectPieceToBottom = false;
    bool m_HideBlocksChildren = true;
    bool m_Randomize = true;
    std::vector<reference_ptr<CMinigameObject>> m_BlocksVec;
    bool m_BlocksRotationEnabled = true;
    float m_RotationPerClick = 1.5707964f;
    bool m_GestureRotationEnabled = true;
    bool m_UseWidgetHighlighter = false;

    std::vector<std::shared_ptr<CMinigameObject>> m_Pieces;
    std::vector<std::shared_ptr<CWidget>> m_HomeStrips;
    std::shared_ptr<CMinigameObject> m_Held;
    vec2 m_HoldPoint{0.0f, 0.0f};
};
} // namespace Tovra
