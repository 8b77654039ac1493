/*
 * Chooses an achievements service by the kind of the given credentials, with empty credentials
 * counting as kind 0.
 */
#include "core/Source/FeaturePack/IFeaturePack.h"

#include "core/Source/FeaturePack/ICredentialsService.h"

namespace Tovra
{
std::shared_ptr<IAchievementsService> IFeaturePack::GetAchievementsServiceFor(
    const std::shared_ptr<ICredentialsService>& credentials)
{
    return GetAchievementsService(credentials ? credentials->GetType() : 0);
}
} // namespace Tovra
