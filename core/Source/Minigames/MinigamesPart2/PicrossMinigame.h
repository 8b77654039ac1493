#pragma once
// The picross board, a nonogram: a rectangle of tiles hides a picture, the numbers beside each row and above
// each column give the lengths of its runs of picture tiles, and the player reveals or hides tiles one tap
// at a time. A row or column whose tiles all agree with the picture locks: its numbers go and its tiles take
// the solved colours. Solved when every tile agrees. Content gives up to three pictures (the stages), dealt
// once at the first initialisation; each finish moves on to the next.
//
// All the looks are content's: the board is a container whose minigame objects are the tiles and whose labels
// are the clue numbers, both found by their places. The tiles' state lives in their own saved fields ("State
// 0" revealed, "State 1" locked), so a saved game rebuilds the board from them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Core/CBaseMinigameElement.h"

namespace Tovra
{
class CLabel;
class CPanel;
class CScenario;
class CSimpleFader;
class CWidget;

// One tile of the board: the widget (held weakly), whether it belongs to the picture, and the show or hide
// animation last started on it.
class CPicrossTile final : public CBaseMinigameElement
{
public:
    // With reset the widget's revealed and locked marks are cleared (a board met for the first time).
    CPicrossTile(const std::shared_ptr<CMinigameObject>& widget, bool reset);
    ~CPicrossTile() override;

    bool IsRevealed() const;
    bool IsLocked() const;
    void SetRevealed(bool revealed);
    bool IsSolution() const { return m_Solution; }
    void SetSolution(bool solution) { m_Solution = solution; }
    // Revealed exactly when it belongs to the picture.
    bool IsCorrect() const;
    bool IsInPlace() const override { return IsCorrect(); }
    // Its show or hide animation still plays.
    bool IsAnimating() const;
    void SetScenario(const std::shared_ptr<CScenario>& scenario) { m_Scenario = scenario; }
    // Locked: the animation jumps to its end, the widget shows in the solved colour (revealed) or the
    // disabled one.
    void Lock(const color& solved, const color& disabled);
    void SetTileColor(const color& value);
    std::shared_ptr<CMinigameObject> GetTileWidget() const { return GetPiece(); }

private:
    bool m_Solution = true;
    std::weak_ptr<CScenario> m_Scenario;
};

class CPicrossMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CPicrossMinigame, CBaseMinigame)

public:
    static constexpr int32_t kStageCount = 3;
    // Widgets and labels whose y lie closer than this stand in one row.
    static constexpr float kRowTolerance = 20.0f;
    static constexpr float kCrossFadeSeconds = 0.5f;
    static constexpr float kCrossHoldSeconds = 1.0f;

    using TileRow = std::vector<std::shared_ptr<CPicrossTile>>;
    using LabelGroup = std::vector<std::shared_ptr<CLabel>>;

    // ---- Input
    // The tap on a tile: its point (absolute) is compared with the tiles' places.
    void TilePressed(vec2 point);

    // ---- The board
    std::shared_ptr<CHierarchyObject> GetBoard() const;
    bool BuildBoard();
    bool IsBoardBuilt() const { return m_BoardBuilt; }
    // Empty outside the matrix.
    std::shared_ptr<CPicrossTile> GetTile(int32_t row, int32_t column) const;
    std::shared_ptr<CPicrossTile> GetTileAt(const vec2& point, int32_t& row, int32_t& column) const;
    const std::vector<TileRow>& GetTiles() const { return m_Tiles; }
    const std::vector<LabelGroup>& GetRowClues() const { return m_RowClues; }
    const std::vector<LabelGroup>& GetColumnClues() const { return m_ColumnClues; }
    bool IsSolved() const;
    int32_t GetActiveStage() const { return m_ActiveStage; }
    const std::string& GetStageDefinition(int32_t stage) const;
    void SetStageDefinition(int32_t stage, const std::string& definition);
    uint32_t GetBoardWidth() const { return m_BoardWidth; }
    uint32_t GetBoardHeight() const { return m_BoardHeight; }
    const std::shared_ptr<CSimpleFader>& GetCrossFadeIn() const { return m_CrossFadeIn; }
    const std::shared_ptr<CSimpleFader>& GetCrossFadeOut() const { return m_CrossFadeOut; }

    // Reads a stage's picture text into rows of picture flags: a "#", a line break (a carriage return with
    // its line feed counting once) or a backslash and "n" end a row, "X" or "x" is a picture tile, any other character an empty one. Characters beyond the
    // width or rows beyond the height are dropped; what no character reaches stays a picture tile.
    static void ParsePicture(const std::string& definition, uint32_t width, uint32_t height,
                             std::vector<std::vector<bool>>& picture);

    // ---- Overrides
    void InitializeGame() override;
    void StartGame() override;
    void FinishGame() override;
    void SkipGame() override;
    void ResetGame() override;
    void Update(float frameTime) override;
    void Destroy() override;

private:
    bool CreateTiles();
    void ParseStageDefinition();
    bool CollectClueLabels();
    void ComputeRowClues();
    void ComputeColumnClues();
    void HideAllTiles();
    void ReactivateClues();
    void ActivateDigit(const std::shared_ptr<CLabel>& label);
    void DeactivateDigit(const std::shared_ptr<CLabel>& label);
    bool PlayTileScenario(const std::shared_ptr<CPicrossTile>& tile, bool revealed, bool immediate);
    std::shared_ptr<CScenario> PlayScenarioOn(const std::shared_ptr<CScenario>& scenario,
                                              const std::shared_ptr<CHierarchyObject>& target);
    void ShowCross(const std::shared_ptr<CPicrossTile>& tile);
    void CheckLines(int32_t row, int32_t column);
    bool IsRowCorrect(int32_t row) const;
    bool IsColumnCorrect(int32_t column) const;
    void CompleteRow(int32_t row);
    void CompleteColumn(int32_t column);
    void CheckAllLines();
    void ClearBoard();
    int32_t StageIndex() const;
    // Writes one line's runs into its labels, the last run into the last label; "0" when it has none.
    static void WriteClues(const std::vector<bool>& line, const std::vector<CLabel*>& labels);

    uint32_t m_BoardWidth = 0;
    uint32_t m_BoardHeight = 0;
    reference_ptr<CHierarchyObject> m_Board;
    reference_ptr<CPanel> m_CoverButton;
    reference_ptr<CScenario> m_ShowTileScenario;
    reference_ptr<CScenario> m_HideTileScenario;
    reference_ptr<CScenario> m_DigitDeactivateScenario;
    reference_ptr<CScenario> m_DigitActivateScenario;
    reference_ptr<CWidget> m_CrossObject;
    // The stages' records, definition and help image, each as two arrays so that each slot is a field.
    std::string m_StageDefinitions[kStageCount];
    reference_ptr<CWidget> m_HelpImages[kStageCount];
    bool m_InitBoardOnLocEnter = false;
    color m_SolvedTileColor{0.0f, 0.0f, 0.0f, 0.0f};
    color m_SolvedDisabledTileColor{0.0f, 0.0f, 0.0f, 0.0f};
    std::string m_ErrorSound;
    int32_t m_ActiveStage = 0;

    std::vector<TileRow> m_Tiles;
    std::vector<LabelGroup> m_RowClues;
    std::vector<LabelGroup> m_ColumnClues;
    std::shared_ptr<CSimpleFader> m_CrossFadeIn;
    std::shared_ptr<CSimpleFader> m_CrossFadeOut;
    bool m_BoardBuilt = false;
};
} // namespace Tovra
