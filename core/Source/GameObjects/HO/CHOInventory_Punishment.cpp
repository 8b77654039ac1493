// The input side of the HO inventory: the wrong-click counter and its punishment, the sonar hint's label
// events and the developer shortcuts.
#include "core/Source/GameObjects/HO/CHOInventory.h"

#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/RTTI/SEventCallInfo.h"

namespace Tovra
{
namespace
{
// The cursor kind of the punishment.
constexpr int32_t kPunishCursorKind = 2;
} // namespace

bool CHOInventory::IsPunishing() const
{
    int32_t threshold = m_AdvancedClickCount;
    if (std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance())
    {
        if (std::shared_ptr<CProfile> profile = profiles->GetActiveProfile())
        {
            const int32_t difficulty = profile->GetDifficulty();
            if (difficulty == 2 || difficulty == 3)
                threshold = m_ExpertClickCount;
        }
    }
    return m_WrongClickCount >= threshold || m_PunishmentTimer > 0.0f;
}

void CHOInventory::ResetPunishment()
{
    m_WrongClickCount = 0;
    m_ClickIntervalTimer = 0.0f;
    m_PunishmentTimer = 0.0f;
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kPunishCursorKind, std::string());
}

void CHOInventory::UpdateCheatShortcuts() {}

void CHOInventory::EvaluateTap(float /*frameTime*/) {}

void CHOInventory::CheatCompleteScene()
{
    if (!IsActive())
        return;
    if (std::shared_ptr<CHOInstance> instance = GetHoInstance())
        instance->CheatCompleteScene();
}

void CHOInventory::CheatFindRandomItem()
{
    if (!IsActive())
        return;
    if (std::shared_ptr<CHOInstance> instance = GetHoInstance())
        instance->CheatFindRandomItem();
}

void CHOInventory::OnHoItemLabelMouseEnter(const SEventCallInfo& /*info*/) {}

void CHOInventory::OnHoItemLabelMouseLeave(const SEventCallInfo& /*info*/) {}

void CHOInventory::PlaySuperFrogFinale()
{
    FinishHoGame(false);
}
} // namespace Tovra
