#pragma once
// The maze of arrows: a square-cell labyrinth drawn from corner pieces. The player lays arrows on free cells
// and presses GO; a character walks from its start cell rightward, turns on each arrow it meets (using it up),
// picks up keys and must reach a finish cell with every key. A step into a wall or off the board, or a finish
// reached with keys missing, sends it back along its path at double pace; then the arrows go and the keys
// come back.
//
// The board text: one character a cell ("0", " ", "." open; "1", "x", "X" wall; "k" key; "c" start; "f"
// finish), rows parted by the two typed characters backslash and n. The grid is padded to an even width and
// height with open cells, one open row above and below; each corner piece covers 2 x 2 cells and is drawn
// 2.5 cells wide, so a cell's centre lies three quarters into it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
class CParticleEffect2D;
class CPathWalker;
class CWidget;
class IGfxObject2D;

struct CMazeBlock
{
    int32_t m_Column = 0;
    int32_t m_Row = 0;
    bool m_Wall = false;
    bool m_KeyCell = false;
    // 0 right, 1 down, 2 left, 3 up, while an arrow lies on the cell.
    int32_t m_ArrowDirection = 0;
    bool m_Finish = false;
    std::weak_ptr<CWidget> m_KeyObject;
    std::weak_ptr<CWidget> m_ArrowObject;
    // A key counts once a run: met again while it fades out, it is not picked up a second time.
    bool m_KeyTaken = false;

    void SetArrowObject(const std::shared_ptr<CWidget>& arrow)
    {
        m_ArrowObject = arrow;
        m_ArrowDirection = 0;
    }
};

class CMazeMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CMazeMinigame, CBaseMinigame)

public:
    using BlockPtr = std::shared_ptr<CMazeBlock>;

    static constexpr const char* kMoveRightEvent = "OnCharacterMoveRight";
    static constexpr const char* kMoveDownEvent = "OnCharacterMoveDown";
    static constexpr const char* kMoveLeftEvent = "OnCharacterMoveLeft";
    static constexpr const char* kMoveUpEvent = "OnCharacterMoveUp";
    static constexpr const char* kStopEvent = "OnCharacterStop";
    static constexpr const char* kStartMoveEvent = "OnCharacterStartMove";
    static constexpr const char* kReturnEvent = "OnCharacterReturn";
    // The most cells a board may have; a larger one is refused with an empty grid.
    static constexpr size_t kMostCells = 65536;
    static constexpr float kKeyFadeSeconds = 0.2f;

    enum ERunState : int32_t
    {
        kIdle = 0,
        kForward = 1,
        kBack = 2
    };

    // ---- The board
    void ParseBoard();
    void BuildPieces();
    void ClearPieces();
    std::string GetPieceTexture(int32_t column, int32_t row) const;
    BlockPtr GetBlock(int32_t column, int32_t row) const;
    int32_t GetColumnCount() const { return m_Grid.empty() ? 0 : static_cast<int32_t>(m_Grid[0].size()); }
    int32_t GetRowCount() const { return static_cast<int32_t>(m_Grid.size()); }
    vec2 GetCellOrigin(int32_t column, int32_t row) const;
    vec2 GetCellCenter(int32_t column, int32_t row) const;
    int32_t CountKeyCells() const;
    size_t GetPieceCount() const { return m_Pieces.size(); }
    std::shared_ptr<IGfxObject2D> GetPiece(size_t i) const;

    const std::string& GetBoard() const { return m_Board; }
    void SetBoard(const std::string& board) { m_Board = board; }
    void SetTextureFiles(const std::vector<std::string>& files) { m_TextureFiles = files; }
    void SetCharacter(const std::shared_ptr<CWidget>& widget);
    void SetGoButton(const std::shared_ptr<CWidget>& widget);
    void SetArrowPattern(const std::shared_ptr<CWidget>& widget);
    void SetKeyPattern(const std::shared_ptr<CWidget>& widget);
    void SetCharacterMoveTime(float seconds) { m_CharacterMoveTime = seconds; }

    // ---- The run
    void GoButtonPressed();
    // By value: the widget click trigger hands its point so, and a connection needs that very signature.
    void BoardPressed(vec2 position);
    void ClickBlock(const BlockPtr& block);
    int32_t GetRunState() const { return m_RunState; }
    const BlockPtr& GetCurrentBlock() const { return m_CurrentBlock; }
    int32_t GetKeysCollected() const { return m_KeysCollected; }
    size_t GetHistoryLength() const { return m_History.size(); }

    // ---- Overrides
    void Update(float frameTime) override;
    void EnterLocation() override;
    void LeaveLocation() override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void InitializeGame() override;
    void ResetGame() override;

private:
    bool IsInspectionOnly() const;
    void StepForward();
    void StepBack();
    void FinishRun();
    void StopRun();
    BlockPtr GetNextBlock() const;
    static void ApplyArrowDirection(const CMazeBlock& block, vec2& direction);
    void FireMoveEvent();
    std::shared_ptr<CWidget> CreateFromPattern(const std::shared_ptr<CWidget>& pattern, const CMazeBlock& block);
    void SpawnParticle(const reference_ptr<CParticleEffect2D>& effect, const CMazeBlock& block);
    void SpawnKeys();
    void RemoveAllKeys();
    void RemoveAllArrows();
    void CollectKey(CMazeBlock& block);
    void RemoveKey(CMazeBlock& block, bool sound);
    void RemoveArrow(CMazeBlock& block, bool sound);
    void DestroyWidget(const std::shared_ptr<CWidget>& widget);
    void PlaySoundField(const std::string& name);

    std::string m_Board;
    reference_ptr<CWidget> m_KeyPattern;
    reference_ptr<CWidget> m_ArrowPattern;
    reference_ptr<CWidget> m_Character;
    reference_ptr<CWidget> m_GoButton;
    float m_CharacterMoveTime = 0.25f;
    std::string m_KeyCollectedSound;
    reference_ptr<CParticleEffect2D> m_KeyCollectedParticle;
    reference_ptr<CParticleEffect2D> m_ArrowCollectedParticle;
    reference_ptr<CParticleEffect2D> m_KeySpawnParticle;
    std::vector<std::string> m_TextureFiles;
    std::string m_ArrowCollectedSound;
    std::string m_ArrowPlacedSound;
    std::string m_ArrowRotatedSound;
    std::string m_BadMoveSound;
    std::string m_KeySpawnSound;

    std::vector<std::vector<BlockPtr>> m_Grid;
    std::vector<std::weak_ptr<IGfxObject2D>> m_Pieces;
    int32_t m_RunState = kIdle;
    vec2 m_Direction{1.0f, 0.0f};
    std::weak_ptr<CPathWalker> m_StepAnimator;
    BlockPtr m_CurrentBlock;
    // The start cell as the board text names it: every run sets out from it.
    BlockPtr m_StartBlock;
    std::vector<vec2> m_History;
    int32_t m_KeysCollected = 0;
};
} // namespace Tovra
