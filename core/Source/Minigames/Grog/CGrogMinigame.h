#pragma once
// The grog: the player traces symbols with a pointer, the ladle or the drag itself. Each symbol is a set of
// pieces, numbered in drawing order, and masks around them, the groove the pointer keeps to; entering the
// pieces in order reveals them, a piece out of order or a mask left for anything but the symbol's own pieces
// and masks throws the attempt away. A drawn symbol fades out and another, never the same twice in a row,
// fades in, until enough have been drawn.

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CGrogLadleObject;
class CGrogMinigame;
class CScenario;
struct SEventCallInfo;

// One piece of a symbol, or a mask around it.
class CGrogFocusObject : public CPanel
{
    TV_RTTI_CLASS(CGrogFocusObject, CPanel)

public:
    enum EType : int32_t
    {
        kMask = 0,
        kSymbolPiece = 1,
    };

    virtual void FireFocusEnter();
    virtual void FireFocusLeave();
    virtual void SetFocused(bool focused);

    int32_t GetOrderNumber() const { return m_OrderNumber; }
    void SetOrderNumber(int32_t order) { m_OrderNumber = order; }
    bool IsVisited() const { return m_Active; }
    void SetVisited(bool visited) { m_Active = visited; }
    int32_t GetType() const { return m_Type; }
    void SetType(int32_t type) { m_Type = type; }

    void Update(float frameTime) override { CPanel::Update(frameTime); }

    // A player begins the trace where the carving is, on a stroke or in its groove, as often as beside it: a
    // drag pressed on a piece is its board's, traced as one pressed on the board, while the board plays and
    // takes the pointer's own drag (no ladle). A click on the piece stays the piece's own.
    void GetExpectedGestures(std::set<int32_t>& gestures) override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    // The nearest board above the piece that would take the pointer's drag now, or none.
    std::shared_ptr<CGrogMinigame> FindDragBoard() const;

private:
    int32_t m_OrderNumber = -1;
    bool m_Active = false;
    int32_t m_Type = kMask;
    bool m_Focused = false;
    // The board hearing the drag pressed on this piece, from its start to its end.
    std::weak_ptr<CGrogMinigame> m_DragBoard;
};

class CGrogMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CGrogMinigame, CBaseMinigame)

public:
    using SSymbol = std::vector<std::weak_ptr<CGrogFocusObject>>;

    void BuildSymbols();
    void NextSymbol();
    void SetActiveSymbol(int32_t index);
    // A mask's leave: throws the attempt away, unless the pointer is moving onto the active symbol itself.
    void OnMaskLeave();
    // Throws the attempt away: every piece of the active symbol hidden again, the highlight back on piece 0.
    void ResetAttempt();
    // The pointer (the ladle or the drag) moves from one piece or mask to another, either of them none: the
    // old one is left before the new one is entered, so that a stroke entered from its groove counts.
    void MoveFocus(const std::shared_ptr<CGrogFocusObject>& from,
                   const std::shared_ptr<CGrogFocusObject>& to);
    bool IsInActiveSymbol(const CGrogFocusObject& piece) const;
    void OnPieceEnter(const SEventCallInfo& info);
    std::shared_ptr<CGrogFocusObject> FindPieceByOrder(int32_t order) const;
    void HighlightPiece(const std::shared_ptr<CGrogFocusObject>& piece);
    // The pointer's widget now, in cursor mode.
    void SetFocusTarget(const std::shared_ptr<CWidget>& widget);

    int32_t GetActiveSymbol() const { return m_ActiveSymbol; }
    int32_t GetCompleted() const { return m_Completed; }
    int32_t GetState() const { return m_State; }
    const std::vector<SSymbol>& GetSymbols() const { return m_Symbols; }
    std::shared_ptr<CGrogLadleObject> GetLadle() const;
    void SetSymbolsParent(const std::shared_ptr<CHierarchyObject>& parent);
    void SetLadle(const std::shared_ptr<CGrogLadleObject>& ladle);
    void SetHighlightScenario(const std::shared_ptr<CScenario>& scenario);
    void SetTimes(int32_t symbols, float fade, float delay)
    {
        m_SymbolsToGenerate = symbols;
        m_FadeTime = fade;
        m_SwitchDelay = delay;
    }

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;
    void FinishGame() override;
    void StartGame() override;

private:
    void SanitizeFields();
    const SSymbol* ActiveSymbol() const;
    void EndPointerDrag();

    reference_ptr<CHierarchyObject> m_SymbolsParent;
    int32_t m_SymbolsToGenerate = 1;
    int32_t m_ActiveSymbol = -1;
    int32_t m_Completed = 0;
    reference_ptr<CGrogLadleObject> m_Ladle;
    float m_FadeTime = 1.0f;
    int32_t m_State = 0;
    float m_SwitchDelay = 1.0f;
    reference_ptr<CScenario> m_HighlightScenario;

    std::vector<SSymbol> m_Symbols;
    float m_PhaseTimer = 0.0f;
    std::shared_ptr<CGrogFocusObject> m_CurrentFocus;
    // Set while the pointer leaves a mask for a piece or mask of the active symbol.
    bool m_LeavingOntoSymbol = false;
};
} // namespace Tovra
