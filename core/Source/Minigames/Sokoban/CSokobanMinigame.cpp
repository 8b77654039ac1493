/*
 * Links the minigame's life cycle to one board among its descendants. InitializeGame looks the
 * board up and keeps it in m_Board; the later calls turn a start or reset into Restart and a skip
 * or finish into Lock. Each of them tests the pointer first, so a minigame without a board still
 * goes through its other steps.
 */
#include "core/Source/Minigames/Sokoban/CSokobanMinigame.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/Minigames/Sokoban/CSokobanBoard.h"
#include "core/Source/RTTI/CClassField.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSokobanMinigame, 0)

bool CSokobanMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSokobanMinigame;
    type->AddField(CreateField("", "Create hidden", &C::m_CreateHidden)) |
        FieldDescription("Set if game by default should be hidden.");
    type->AddField(CreateField("", "Show while starting", &C::m_ShowWhileStarting)) |
        FieldDescription("Set to show game while staring.");
    type->AddField(CreateField("", "Hide while finishing", &C::m_HideWhileFinishing)) |
        FieldDescription("Set to hide game after finishing.");
    return true;
}

bool CSokobanMinigame::IsSolved() const
{
    // Reads the flag the board stores instead of recomputing the solution; without a board the
    // answer is false.
    return m_Board && m_Board->GetSolvedFlag();
}

void CSokobanMinigame::InitializeGame()
{
    CBaseMinigame::InitializeGame();
    // Dropped before the search, so that a repeated initialization that finds nothing does not
    // keep the former board.
    m_Board.reset();
    std::shared_ptr<CHierarchyObjectCollection> boards = CollectDescendantsOfType(CSokobanBoard::GetStaticTypeInfo().get());
    const size_t count = boards ? boards->GetCount() : 0;
    if (count == 0)
    {
        TV_LOG_ERROR(1, "Failed to locate board under %s minigame.", GetPath().c_str());
        return;
    }
    if (count > 1)
        TV_LOG_WARNING(1, "More than one board found under %s minigame. Only first one will be used.",
                       GetPath().c_str());
    m_Board = DynamicCast<CSokobanBoard>(boards->GetAt(0));
    if (m_CreateHidden)
        Hide();
}

void CSokobanMinigame::StartGame()
{
    CBaseMinigame::StartGame();
    if (m_ShowWhileStarting)
        Show();
    if (m_Board)
        m_Board->Restart();
}

void CSokobanMinigame::ResetGame()
{
    if (m_Board)
        m_Board->Restart();
}

void CSokobanMinigame::SkipGame()
{
    // Locked ahead of the base call, so a solved board announces itself before the base class
    // handles the skip.
    if (m_Board)
        m_Board->Lock();
    CBaseMinigame::SkipGame();
}

void CSokobanMinigame::FinishGame()
{
    if (m_Board)
        m_Board->Lock();
    if (m_HideWhileFinishing)
        Hide();
    CBaseMinigame::FinishGame();
}
} // namespace Tovra
