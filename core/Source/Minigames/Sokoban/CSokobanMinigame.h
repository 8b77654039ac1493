#pragma once
// The sokoban as a minigame: it finds the first sokoban board below it and drives it through the core's
// life. A start and a reset put every piece back and say "OnReset"; a skip or a finish locks the board,
// which says "OnSolved" if it was solved and had not said so. The minigame does not watch the board:
// content finishes it on the board's "OnSolved".

#include <memory>

#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
class CSokobanBoard;

class CSokobanMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CSokobanMinigame, CBaseMinigame)

public:
    const std::shared_ptr<CSokobanBoard>& GetBoard() const { return m_Board; }
    bool IsSolved() const;

    void FinishGame() override;
    void InitializeGame() override;
    void StartGame() override;
    void SkipGame() override;
    void ResetGame() override;

private:
    bool m_CreateHidden = false;
    bool m_ShowWhileStarting = false;
    bool m_HideWhileFinishing = false;
    std::shared_ptr<CSokobanBoard> m_Board;
};
} // namespace Tovra
