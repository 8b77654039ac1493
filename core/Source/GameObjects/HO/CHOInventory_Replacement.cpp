// The HO inventory's side of the replacement game: the scene's own HO minigame (CHoMinigameBase) or a
// regular minigame of the scene's minigame hierarchy, offered to the launch button, the back key and the
// minigames that collect the scene's items for the player.
#include "core/Source/GameObjects/HO/CHOInventory.h"

#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOItemBase.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
std::shared_ptr<CHOInstance> ActiveSceneOrWarn()
{
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    std::shared_ptr<CHOInstance> instance = inventory ? inventory->GetHoInstance() : nullptr;
    if (!instance)
        TV_LOG_WARNING(0, "%s", "Trying to check HO replacement game when no HO scene is active.");
    return instance;
}
} // namespace

bool CHOInventory::IsHoReplacementGameAvailable()
{
    std::shared_ptr<CHOInstance> instance = ActiveSceneOrWarn();
    return instance && (instance->HasHoMinigame() || instance->HasReplacementMinigame());
}

bool CHOInventory::IsHoReplacementGameActive()
{
    std::shared_ptr<CHOInstance> instance = ActiveSceneOrWarn();
    if (!instance)
        return false;
    if (instance->HasHoMinigame())
        return instance->IsHoMinigameVisible();
    if (instance->HasReplacementMinigame())
        return instance->IsReplacementMinigameVisible();
    return false;
}

void CHOInventory::ShowHoReplacementGame()
{
    if (!IsHoReplacementGameAvailable())
        return;
    if (IsHoReplacementGameActive())
    {
        TV_LOG_WARNING(0, "%s", "Replacement Minigame already shown");
        return;
    }
    std::shared_ptr<CHOInstance> instance = m_CurrentInstance.lock();
    if (!instance)
    {
        TV_LOG_WARNING(0, "%s", "Trying to show HO replacement game when no HO scene is active.");
        return;
    }
    if (instance->IsFinished(false))
        return;
    if (instance->HasHoMinigame())
    {
        if (instance->IsHoMinigameActive())
            instance->ResumeHoMinigame();
        else
            instance->StartHoMinigame();
    }
    else if (instance->GetHoMinigame())
    {
        instance->ShowReplacementMinigame(true);
    }
    else
    {
        // A minigame hierarchy without a game to show (or whose game could not be prepared): content must not
        // act as if one had come up over the scene.
        return;
    }
    FireActions("OnReplacementGameShown");
    if (std::shared_ptr<CZoomScene> zoom = CZoomScene::GetOpenZoomScene())
        zoom->Close(false);
}

void CHOInventory::HideHoReplacementGame()
{
    if (!IsHoReplacementGameAvailable())
        return;
    if (!IsHoReplacementGameActive())
    {
        TV_LOG_WARNING(0, "%s", "Replacement Minigame already hidden");
        return;
    }
    std::shared_ptr<CHOInstance> instance = m_CurrentInstance.lock();
    if (!instance)
    {
        TV_LOG_WARNING(0, "%s", "Trying to hide HO replacement game when no HO scene is active.");
        return;
    }
    if (instance->HasHoMinigame())
        instance->PauseHoMinigame();
    else if (instance->HasReplacementMinigame())
        instance->ShowReplacementMinigame(false);
    FireActions("OnReplacementGameHidden");
}

std::shared_ptr<CHOItemBase> CHOInventory::CollectRandomItem()
{
    std::shared_ptr<CHOInstance> instance = m_CurrentInstance.lock();
    if (!IsActive() || !instance)
        return nullptr;
    return instance->PickRandomItem();
}
} // namespace Tovra
