#pragma once
// Slider boards as a minigame: it collects every slider board below it, depth first, and drives one at a
// time. When the current board becomes solved the next one becomes current, so boards are solved in turn.
// The minigame never finishes itself: content finishes it on the boards' "OnSolved". A skip moves no block:
// it locks the current board, which says "OnSolved" only if it is solved already, and finishes.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
class CHierarchyObject;
class CSliderBoard;

class CSliderMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CSliderMinigame, CBaseMinigame)

public:
    void FinishGame() override;
    void InitializeGame() override;
    void StartGame() override;
    void SkipGame() override;
    void ResetGame() override;

    virtual void OnBoardSolved();
    virtual void StartBoard();

    static void CollectBoards(const std::shared_ptr<CHierarchyObject>& object,
                              std::vector<std::weak_ptr<CSliderBoard>>& boards);
    const std::shared_ptr<CSliderBoard>& GetCurrentBoard() const { return m_CurrentBoard; }
    const std::vector<std::weak_ptr<CSliderBoard>>& GetBoards() const { return m_Boards; }
    uint32_t GetCurrentBoardIndex() const { return m_CurrentBoardIndex; }

private:
    bool m_CreateHidden = false;
    bool m_ShowWhileStarting = false;
    bool m_HideWhileFinishing = false;
    uint32_t m_CurrentBoardIndex = 0;

    std::vector<std::weak_ptr<CSliderBoard>> m_Boards;
    std::shared_ptr<CSliderBoard> m_CurrentBoard;
};
} // namespace Tovra
