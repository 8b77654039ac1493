#pragma once
// The knight's-tour board. A grid of "Columns" × "Rows" squares is drawn as a diamond inside the minigame's
// rectangle (grid (0, 0) at the middle of the left edge, ("Columns", 0) at the middle of the top edge); one
// knight stands on a square. The player moves it by knight's jumps, dragging or grabbing it onto a
// highlighted square (it lands on the allowed square nearest to it, its own included) or clicking one. Each
// square the knight lands on is selected; when every square is, the game finishes.
//
// CKnightBaseMinigame is the frame (visibility switches and the hooks through which the pieces report);
// CKnightMinigame the board: grid geometry, the rules of movement, the move in progress and its sounds. The
// pieces (Knight/CKnightObjects.h) attach themselves; the board keeps them weakly, so a piece that goes away
// drops out of every walk. What a save keeps of a game is the pieces' cells and the squares' "IsSelected".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
class CDebugShapes;
class CKnightBaseObject;
class CKnightField;
class CKnightFigure;

class CKnightBaseMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CKnightBaseMinigame, CBaseMinigame)

public:
    bool IsCreateHidden() const { return m_CreateHidden; }

    // ---- What the pieces report, and the board's steps
    virtual void OnKnightObjectAdded(const std::shared_ptr<CKnightBaseObject>& /*piece*/) {}
    virtual void OnKnightObjectRemoved(const std::shared_ptr<CKnightBaseObject>& /*piece*/) {}
    virtual void OnKnightObjectNotified(const std::shared_ptr<CKnightBaseObject>& /*piece*/) {}
    virtual void OnKnightObjectFlightEnded(const std::shared_ptr<CKnightBaseObject>& /*piece*/) {}
    virtual void OnBoardReady(bool /*loaded*/) {}
    virtual void OnPrepareGame() {}
    virtual void OnStartGame() {}
    virtual void OnResumeGame() {}
    virtual void OnEndGame() {}
    virtual void OnResetGame() {}
    virtual void DrawDebugShapes(const std::shared_ptr<CDebugShapes>& /*shapes*/) {}
    virtual void OnInitializeActive() { OnResumeGame(); }

    void OnCreate(bool loading) override;
    void OnLoad() override;
    void InitializeGame() override;
    void StartGame() override;
    void SkipGame() override;
    void ResetGame() override;
    void FinishGame() override;

protected:
    bool m_CreateHidden = false;
    bool m_ShowWhileStarting = false;
    bool m_HideWhileFinishing = false;
};

class CKnightMinigame : public CKnightBaseMinigame
{
    TV_RTTI_CLASS(CKnightMinigame, CKnightBaseMinigame)

public:
    // Without a highlight effect the knight's flight lasts this long; the speed when neither tells it.
    static constexpr float kPlainFlightSeconds = 0.2f;
    static constexpr float kFallbackSpeed = 400.0f;
    // A move shorter than this moves nothing.
    static constexpr float kShortestMove = 0.01f;

    struct SCell
    {
        int32_t x = 0;
        int32_t y = 0;
        bool operator==(const SCell&) const = default;
    };
    using FieldList = std::vector<std::weak_ptr<CKnightField>>;

    ~CKnightMinigame() override;

    // ---- Grid
    int32_t GetRows() const { return m_Rows; }
    int32_t GetColumns() const { return m_Columns; }
    int32_t GetHoverCursor() const { return m_HoverCursor; }
    const std::string& GetDefaultHighlight(int32_t kind) const;
    const matrix4& GetGridTransform() const { return m_GridTransform; }
    void UpdateGridTransform();
    vec2 CellCenterToLocal(const SCell& cell) const;
    SCell LocalToCell(const vec2& point) const;
    std::shared_ptr<CKnightField> FieldAt(const SCell& cell) const;
    void CollectKnightMoves(const SCell& cell, FieldList& moves) const;
    std::shared_ptr<CKnightField> FindNearestField(const vec2& point, const FieldList& fields) const;
    bool AreAllFieldsSelected() const;
    // The board is solved when every square is selected.
    bool IsSolved() const { return AreAllFieldsSelected(); }
    // The knight in flight holds the game: its time is not play time.
    bool IsBusy() const override;

    // ---- The move, as the pieces drive it
    void PickFigure(const std::shared_ptr<CKnightFigure>& figure, bool silent);
    void OnFigureDragged(const std::shared_ptr<CKnightFigure>& figure, const std::shared_ptr<CWidget>& underPointer);
    void MoveFigure(const std::shared_ptr<CKnightFigure>& figure, bool start);
    bool DropFigureAtPoint(const vec2& point);
    void CancelFigureMove(const std::shared_ptr<CKnightFigure>& figure);
    void OnFieldClicked(const std::shared_ptr<CKnightField>& field);

    // ---- State
    const std::shared_ptr<CKnightFigure>& GetFigure() const { return m_Figure; }
    const FieldList& GetFields() const { return m_Fields; }
    const FieldList& GetMoveTargets() const { return m_MoveTargets; }
    const std::shared_ptr<CKnightField>& GetOrigin() const { return m_Origin; }
    const std::shared_ptr<CKnightField>& GetPendingTarget() const { return m_PendingTarget; }

    // ---- Hooks
    void OnKnightObjectAdded(const std::shared_ptr<CKnightBaseObject>& piece) override;
    void OnKnightObjectRemoved(const std::shared_ptr<CKnightBaseObject>& piece) override;
    void OnKnightObjectFlightEnded(const std::shared_ptr<CKnightBaseObject>& piece) override;
    void OnBoardReady(bool loaded) override;
    void OnPrepareGame() override;
    void OnStartGame() override;
    void OnResumeGame() override;
    void OnEndGame() override;
    void OnResetGame() override;
    void DrawDebugShapes(const std::shared_ptr<CDebugShapes>& shapes) override;

    void Update(float frameTime) override;
    void OnPropertyChange(const CClassField* field) override;
    void Destroy() override;

    static SFieldHandle s_RowsField;
    static SFieldHandle s_ColumnsField;

private:
    void ShowMoveTargets(const FieldList& fields, bool show, bool animate);
    void DisableFields();
    // The targets as they were before the pick: the origin's entry and every one after it go.
    void RestoreMoveTargets();
    // The figure's targets from its cell, shown, and its input on.
    void ShowFigureTargets();
    void PlaySoundField(const std::string& sound);

    int32_t m_Rows = 4;
    int32_t m_Columns = 4;
    int32_t m_HoverCursor = 0;
    std::string m_MoveHighlight;
    std::string m_SelectHighlight;
    std::string m_FocusHighlight;
    std::string m_PickFigureSound;
    std::string m_MoveFigureSound;
    std::string m_SelectFieldSound;
    std::string m_SelectLastFieldSound;

    matrix4 m_GridTransform;
    matrix4 m_LocalToGrid;
    FieldList m_Fields;
    std::shared_ptr<CKnightFigure> m_Figure;
    FieldList m_MoveTargets;
    std::shared_ptr<CKnightField> m_Origin;
    std::shared_ptr<CKnightField> m_PendingTarget;
};
} // namespace Tovra
