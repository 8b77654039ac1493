/*
 * Refreshes a collectible list as soon as one of its entries completes. EnterLocation ties the
 * "OnCollected" trigger of each listed collectible that is neither hidden nor completed to the
 * panel's function of the same name, which rebuilds the list and then checks the progress.
 */
#include "core/Source/GameObjects/Achievements/CCollectibleGroupPanel.h"

#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/Achievements/CCollectible.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCollectibleGroupPanel, 0)

namespace
{
// Names both the collectible's trigger and the function registered here, so it must stay equal to
// the trigger name CCollectible registers.
constexpr const char* kCollectedName = "OnCollected";
} // namespace

bool CCollectibleGroupPanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(CreateFunction(kCollectedName, &CCollectibleGroupPanel::OnCollected));
    return true;
}

void CCollectibleGroupPanel::OnCollected()
{
    GenerateList();
    CheckProgressChange();
}

void CCollectibleGroupPanel::EnterLocation()
{
    CAchievementGroupPanel::EnterLocation();
    for (const reference_ptr<CAchievement>& entry : GetAchievements())
    {
        // An entry that is no collectible gives null and is skipped. One hidden now can still be
        // connected at a later entry, once it is shown.
        std::shared_ptr<CCollectible> collectible = DynamicCast<CCollectible>(entry.lock());
        // Unique: entering again adds no second connection.
        if (collectible && !collectible->IsHidden() && !collectible->IsCompleted())
            collectible->ConnectUniqueTriggerTo(kCollectedName, this, kCollectedName);
    }
}
} // namespace Tovra
