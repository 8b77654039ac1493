/*
 * Finds the gem on a chosen tile, asks its board for the group around it and counts the plain gems
 * in the answer.
 */
#include "core/Source/Minigames/MatchMany/CMMIsTileInGroupCondition.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Minigames/MatchMany/CMMGem.h"
#include "core/Source/Minigames/MatchMany/CMMTile.h"
#include "core/Source/Minigames/MatchMany/CMatchManyMinigame.h"
#include "core/Source/RTTI/CClassTypeInfo.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMMIsTileInGroupCondition, 0)

bool CMMIsTileInGroupCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target tile", &CMMIsTileInGroupCondition::m_TargetTile));
    return true;
}

bool CMMIsTileInGroupCondition::CheckCondition()
{
    std::shared_ptr<CMMTile> tile = m_TargetTile.lock();
    std::shared_ptr<CMMGem> gem = tile ? DynamicCast<CMMGem>(tile->GetObject()) : nullptr;
    // An unset tile, a tile without a gem and a gem without a board all end here as false.
    std::shared_ptr<CMatchManyMinigame> board = gem ? gem->GetMinigame() : nullptr;
    if (!board)
        return false;
    // The same count the click makes: exact gems, the obstacles and specials touching the group aside.
    const std::vector<std::shared_ptr<CMMObject>> group = board->GetGroupOf(gem);
    const auto gems = std::count_if(group.begin(), group.end(), [](const std::shared_ptr<CMMObject>& member)
                                    { return member->GetTypeInfo().get() == CMMGem::GetStaticTypeInfoPtr(); });
    // Two gems touching one obstacle may form a list of three members, yet only two are counted
    // and the answer is false. The count tests the exact type, so objects of classes derived from
    // CMMGem are left out.
    return gems > 2;
}
} // namespace Tovra
