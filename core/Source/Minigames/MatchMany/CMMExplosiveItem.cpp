/*
 * Destroying this piece sets off a blast through the board, which may in turn destroy further
 * explosive pieces. The item keeps only the shape, size, effect and a mark that it has exploded,
 * and hands the shape and size to the board. The mark is set before the board is called, so a
 * chain that comes back here ends instead of recursing without limit. The shape names also fill
 * the drop-down of the registered type field.
 */
#include "core/Source/Minigames/MatchMany/CMMExplosiveItem.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Minigames/MatchMany/CMMGem.h"
#include "core/Source/Minigames/MatchMany/CMMTile.h"
#include "core/Source/Minigames/MatchMany/CMatchManyMinigame.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/SchemaAndProperty/CDropDownList.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMMExplosiveItem, 0)

const std::string& MatchManyExplosion::TypeName(int32_t type)
{
    static const std::string kNames[] = {"RECTANGLE", "CROSS", "HORIZONTAL", "VERTICAL"};
    static const std::string kUnknown = "Unknown";
    // The range check guards the array: 3 gives "VERTICAL", while 4 or -1 gives the unknown name.
    // The order of the names must follow EType.
    return type >= kRectangle && type <= kVertical ? kNames[type] : kUnknown;
}

std::shared_ptr<IDropDownList> MatchManyExplosion::TypeDropDown()
{
    constexpr int32_t kInt32Property = 7;
    std::shared_ptr<CDropDownList> list = CDropDownList::Create(kInt32Property);
    if (!list)
        return nullptr;
    for (int32_t type = kRectangle; type <= kVertical; ++type)
        list->AddIntItem(type, TypeName(type));
    return list;
}

bool CMMExplosiveItem::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMMExplosiveItem;
    type->AddField(CreateField("", "Explosion type", &C::m_ExplosionType)) | FieldFlags(kFieldPickedFromList) |
        FieldDropDownFactory(&MatchManyExplosion::TypeDropDown);
    type->AddField(CreateField("", "Explosion size", &C::m_ExplosionSize));
    type->AddField(CreateField("", "Explosion particle effect", &C::m_ParticleEffect));
    return true;
}

CMMExplosiveItem::CMMExplosiveItem() = default;
CMMExplosiveItem::~CMMExplosiveItem() = default;

void CMMExplosiveItem::Destroy(float delay)
{
    CMMObject::Destroy(delay);
    // The mark comes first: the blast reaches this item again through a neighbour's chain.
    std::shared_ptr<CMatchManyMinigame> board = GetMinigame();
    // Without a board the mark stays unset, so a later call can still explode.
    if (!board || m_Exploded)
        return;
    m_Exploded = true;
    std::shared_ptr<CMMTile> tile = GetTile();
    if (tile && tile->GetShield())
        tile->DestroyShield(delay);
    board->ExplodeObjects(m_ExplosionType, GetSelfAs<CMMObject>(), m_ExplosionSize, true);
    if (std::shared_ptr<CParticleEffect2D> effect = m_ParticleEffect.lock())
        effect->Play();
}
} // namespace Tovra
