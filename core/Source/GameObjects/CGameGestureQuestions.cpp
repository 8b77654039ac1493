/*
 * Answers the minigame question by going from the active inventory to its hidden-object scene; a
 * missing inventory or scene means no.
 */
#include "core/Source/GameObjects/CGameGestureQuestions.h"

#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"

namespace Tovra
{
bool CGameGestureQuestions::IsMinigameInPlay()
{
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    std::shared_ptr<CHOInstance> scene = inventory ? inventory->GetHoInstance() : nullptr;
    return scene && scene->IsReplacementMinigamePlaying();
}
} // namespace Tovra
