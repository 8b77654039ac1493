/*
 * Drives the boards through one index and one owning pointer. InitializeGame builds the weak list
 * and picks the current board, StartBoard resets that board's blocks, and OnBoardSolved moves the
 * index and the pointer on together. InitializeGame has to come first: until it has found a board
 * the pointer is null, and starting, skipping, finishing and resetting pass over the board.
 */
#include "core/Source/Minigames/Slider/CSliderMinigame.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Minigames/Slider/CSliderBoard.h"
#include "core/Source/RTTI/CClassField.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSliderMinigame, 0)

bool CSliderMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSliderMinigame;
    type->AddField(CreateField("", "Create hidden", &C::m_CreateHidden)) |
        FieldDescription("Set if game by default should be hidden.");
    type->AddField(CreateField("", "Show while starting", &C::m_ShowWhileStarting)) |
        FieldDescription("Set to show game while staring.");
    type->AddField(CreateField("", "Hide while finishing", &C::m_HideWhileFinishing)) |
        FieldDescription("Set to hide gama after finishing.");
    type->AddField(SetFieldFlags(CreateField("", "Current Board Index", &C::m_CurrentBoardIndex), kFieldReadOnly));
    return true;
}

void CSliderMinigame::CollectBoards(const std::shared_ptr<CHierarchyObject>& object,
                                    std::vector<std::weak_ptr<CSliderBoard>>& boards)
{
    std::vector<std::shared_ptr<CSliderBoard>> found;
    CollectDescendants<CSliderBoard>(object, found);
    // Appends, so a caller that reuses a list clears it first. The weak entries keep no board
    // alive.
    boards.insert(boards.end(), found.begin(), found.end());
}

void CSliderMinigame::InitializeGame()
{
    CBaseMinigame::InitializeGame();
    m_CurrentBoard.reset();
    m_Boards.clear();
    std::vector<std::weak_ptr<CSliderBoard>> boards;
    CollectBoards(GetSelfAs<CHierarchyObject>(), boards);
    if (boards.empty())
    {
        TV_LOG_ERROR(1, "Failed to locate board under %s minigame.", GetPath().c_str());
        return;
    }
    m_Boards = std::move(boards);
    // An index past the list (a board taken away since the save) plays the first board and keeps the index.
    m_CurrentBoard = (m_CurrentBoardIndex < m_Boards.size() ? m_Boards[m_CurrentBoardIndex] : m_Boards.front()).lock();
    if (IsFirstTimeInitialized() && m_CreateHidden)
        Hide();
    // A game already running at this point gets its board started here, without going through
    // StartGame.
    if (IsRunning())
        StartBoard();
}

void CSliderMinigame::StartGame()
{
    CBaseMinigame::StartGame();
    StartBoard();
}

void CSliderMinigame::StartBoard()
{
    if (m_ShowWhileStarting)
        Show();
    if (!m_CurrentBoard)
        return;
    if (IsFirstTimeInitialized())
        m_CurrentBoard->Reset();
    else
        m_CurrentBoard->ResetBlocks(false);
}

void CSliderMinigame::OnBoardSolved()
{
    const size_t count = m_Boards.size();
    // The empty list is tested first because count - 1 would wrap around. With three boards the
    // index goes 0, 1, 2 and then stays, so the last board remains current.
    if (count == 0 || m_CurrentBoardIndex >= count - 1)
        return;
    ++m_CurrentBoardIndex;
    m_CurrentBoard = m_Boards[m_CurrentBoardIndex].lock();
}

void CSliderMinigame::SkipGame()
{
    if (m_CurrentBoard)
    {
        m_CurrentBoard->SetLocked(true);
        m_CurrentBoard->CheckSolution();
    }
    CBaseMinigame::SkipGame();
}

void CSliderMinigame::FinishGame()
{
    if (m_CurrentBoard)
    {
        // Locked before the test, so that no new slide starts on the board.
        m_CurrentBoard->SetLocked(true);
        m_CurrentBoard->CheckSolution();
    }
    if (m_HideWhileFinishing)
        Hide();
    CBaseMinigame::FinishGame();
}

void CSliderMinigame::ResetGame()
{
    // The index is left alone: with board 2 current, boards 0 and 1 stay as they were solved.
    if (m_CurrentBoard)
        m_CurrentBoard->Reset();
}
} // namespace Tovra
