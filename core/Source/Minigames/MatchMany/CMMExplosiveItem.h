#pragma once
// A piece that explodes when it is itself destroyed (by a match, a blast or the end sweep), once: the
// objects of its shape around its tile go, nearer ones first, and explosive items among them explode in
// turn. Also the names of the blast shapes the power-up shares.

#include <cstdint>
#include <memory>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/MatchMany/CMMObject.h"

namespace Tovra
{
class CParticleEffect2D;
class IDropDownList;

namespace MatchManyExplosion
{
enum EType : int32_t
{
    // The square within "Explosion size" columns and rows of the centre.
    kRectangle = 0,
    // The centre's whole row and whole column.
    kCross = 1,
    // The centre's column (every tile that shares its x).
    kHorizontal = 2,
    // The centre's row (every tile that shares its y).
    kVertical = 3,
};
// "RECTANGLE", "CROSS", "HORIZONTAL", "VERTICAL"; "Unknown" (a blast of the centre alone) for any other.
const std::string& TypeName(int32_t type);
// The editor's list of the four shapes by name, stored as their numbers.
std::shared_ptr<IDropDownList> TypeDropDown();
} // namespace MatchManyExplosion

class CMMExplosiveItem : public CMMObject
{
    TV_RTTI_CLASS(CMMExplosiveItem, CMMObject)

public:
    CMMExplosiveItem();
    ~CMMExplosiveItem() override;

    int32_t GetExplosionType() const { return m_ExplosionType; }
    int32_t GetExplosionSize() const { return m_ExplosionSize; }
    bool HasExploded() const { return m_Exploded; }

    void Destroy(float delay) override;
    using CMMObject::Destroy;

private:
    int32_t m_ExplosionType = MatchManyExplosion::kCross;
    int32_t m_ExplosionSize = 1;
    reference_ptr<CParticleEffect2D> m_ParticleEffect;
    bool m_Exploded = false;
};
} // namespace Tovra
