// The board's side of its special pieces: the blast shapes and the nearest-piece search that explosive
// items and power-ups share, the power-ups' bookkeeping and the shake they give the board, and the pool of
// ghosts that fly from pieces leaving the board to their targets.

#include <cmath>
#include <limits>
#include <string>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Minigames/MatchMany/CMMExplosiveItem.h"
#include "core/Source/Minigames/MatchMany/CMMGhost.h"
#include "core/Source/Minigames/MatchMany/CMMObject.h"
#include "core/Source/Minigames/MatchMany/CMMPowerExplosion.h"
#include "core/Source/Minigames/MatchMany/CMMTile.h"
#include "core/Source/Minigames/MatchMany/CMatchManyMinigame.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Physics/CPhysicsObject2D.h"
#include "core/Source/RTTI/CClassTypeInfo.h"

namespace Tovra
{
namespace
{
// A blast's delay per unit of distance from its centre.
constexpr float kBlastDelayPerUnit = 0.001f;
constexpr float kGhostFlightTime = 0.65f;
constexpr float kShakeFullTurn = 6.2831855f;
constexpr int32_t kShakeRandomSteps = 10000;

float SpecialsDistance(const vec2& a, const vec2& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The tile nearest to the point among those holding an object, in grid order with strict improvement, so of
// two equally near tiles the lower row, then the lower column wins.
std::shared_ptr<CMMTile> NearestOccupiedTile(const MatchManyGrid& grid, const vec2& point)
{
    std::shared_ptr<CMMTile> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (const std::vector<std::shared_ptr<CMMTile>>& row : grid)
    {
        for (const std::shared_ptr<CMMTile>& tile : row)
        {
            if (!tile || !tile->GetObject())
                continue;
            const float distance = SpecialsDistance(tile->GetPositionAbsolute(), point);
            if (distance < bestDistance)
            {
                bestDistance = distance;
                best = tile;
            }
        }
    }
    return best;
}
} // namespace

// ---- Explosions ----------------------------------------------------------------------------------------

void CMatchManyMinigame::ExplodeObjects(int32_t type, const std::shared_ptr<CMMObject>& centre, int32_t size,
                                        bool skipCentre)
{
    if (!centre)
        return;
    std::shared_ptr<CMMTile> centreTile = centre->GetTile();
    const SMatchManyCell cell = FindCell(centreTile.get());
    if (!cell.IsValid())
        return;
    const int32_t c = cell.column;
    const int32_t r = cell.row;
    // A chained item's blast walks a list of its own while the blast that reached it still walks its list.
    const size_t depth = m_ExplosionDepth;
    if (m_ExplosionLists.size() <= depth)
        m_ExplosionLists.resize(depth + 1);
    m_ExplosionLists[depth].clear();
    const auto add = [this, depth](int32_t column, int32_t row)
    {
        if (row < 0 || column < 0 || static_cast<size_t>(row) >= m_Grid.size() ||
            static_cast<size_t>(column) >= m_Grid[row].size())
            return;
        if (const CMMTile* tile = m_Grid[row][column].get())
        {
            if (std::shared_ptr<CMMObject> object = tile->GetObject())
                m_ExplosionLists[depth].push_back(std::move(object));
        }
    };
    const int32_t rows = static_cast<int32_t>(m_Grid.size());
    const int32_t columns = static_cast<int32_t>(m_Grid[r].size());
    switch (type)
    {
    case MatchManyExplosion::kRectangle:
        // A negative size makes an empty square; a huge one is cut to the board before it is walked.
        for (int64_t x = std::max<int64_t>(int64_t{c} - size, 0); x <= std::min<int64_t>(int64_t{c} + size, columns - 1);
             ++x)
        {
            for (int64_t y = std::max<int64_t>(int64_t{r} - size, 0); y <= std::min<int64_t>(int64_t{r} + size, rows - 1);
                 ++y)
                add(static_cast<int32_t>(x), static_cast<int32_t>(y));
        }
        break;
    case MatchManyExplosion::kCross:
        for (int32_t x = 0; x < columns; ++x)
        {
            if (x != c)
                add(x, r);
        }
        for (int32_t y = 0; y < rows; ++y)
        {
            if (y != r)
                add(c, y);
        }
        add(c, r);
        break;
    case MatchManyExplosion::kHorizontal:
        for (int32_t y = 0; y < rows; ++y)
            add(c, y);
        break;
    case MatchManyExplosion::kVertical:
        for (int32_t x = 0; x < columns; ++x)
            add(x, r);
        break;
    default:
        add(c, r);
        break;
    }
    const vec2 origin = centre->GetPositionAbsolute();
    ++m_ExplosionDepth;
    // By index: a chained blast may grow the list of lists, which moves the inner lists.
    for (size_t i = 0; i < m_ExplosionLists[depth].size(); ++i)
    {
        std::shared_ptr<CMMObject> object = m_ExplosionLists[depth][i];
        if (!object || (skipCentre && object == centre))
            continue;
        object->Destroy(SpecialsDistance(object->GetPositionAbsolute(), origin) * kBlastDelayPerUnit);
    }
    --m_ExplosionDepth;
    m_ExplosionLists[depth].clear();
}

void CMatchManyMinigame::ExplodeAt(int32_t type, const vec2& point, int32_t size)
{
    std::shared_ptr<CMMTile> nearest = NearestOccupiedTile(m_Grid, point);
    if (!nearest)
        return;
    ExplodeObjects(type, nearest->GetObject(), size, false);
}

bool CMatchManyMinigame::GetNearestObjectPosition(const vec2& point, vec2& position) const
{
    std::shared_ptr<CMMTile> nearest = NearestOccupiedTile(m_Grid, point);
    std::shared_ptr<CMMObject> object = nearest ? nearest->GetObject() : nullptr;
    if (!object)
        return false;
    position = object->GetPositionAbsolute();
    return true;
}

// ---- Power-ups and the shake ---------------------------------------------------------------------------

void CMatchManyMinigame::CollectPowerUps()
{
    // Anew each time: a game started again without an end between would count every piece twice.
    m_PowerUps.clear();
    CollectDescendants<CMMPowerExplosion>(GetSelfAs<CHierarchyObject>(), m_PowerUps);
}

void CMatchManyMinigame::FeedPowerUps(const std::shared_ptr<CMMObject>& object)
{
    for (const std::shared_ptr<CMMPowerExplosion>& powerUp : m_PowerUps)
        powerUp->OnObjectCollected(object);
}

bool CMatchManyMinigame::IsPowerUpKind(const std::shared_ptr<CMMObject>& object) const
{
    for (const std::shared_ptr<CMMPowerExplosion>& powerUp : m_PowerUps)
    {
        if (powerUp->MatchesTemplate(object))
            return true;
    }
    return false;
}

void CMatchManyMinigame::ResetPowerUps()
{
    for (const std::shared_ptr<CMMPowerExplosion>& powerUp : m_PowerUps)
        powerUp->ResetProgress();
    m_PowerUps.clear();
}

void CMatchManyMinigame::FastForwardPowerUps()
{
    for (const std::shared_ptr<CMMPowerExplosion>& powerUp : m_PowerUps)
    {
        std::shared_ptr<CScenario> use = powerUp->GetUseScenario();
        if (use && use->IsPlaying())
            use->FastForward();
    }
}

std::shared_ptr<CPhysicsObject2D> CMatchManyMinigame::GetShakeBody() const
{
    return m_ShakeBody.lock();
}

void CMatchManyMinigame::FindShakeBody()
{
    // By exact class: a piece is a physics object too, and no piece is the board's body.
    const CClassTypeInfo* bodyType = CPhysicsObject2D::GetStaticTypeInfoPtr();
    for (uint32_t i = 0; i < GetChildCount(); ++i)
    {
        std::shared_ptr<CHierarchyObject> child = GetChild(i);
        if (child && child->GetTypeInfo().get() == bodyType)
            m_ShakeBody = reference_ptr<CPhysicsObject2D>(std::static_pointer_cast<CPhysicsObject2D>(child));
    }
}

void CMatchManyMinigame::Shake(float power)
{
    if (!m_ShakeBody.lock())
        FindShakeBody();
    std::shared_ptr<CPhysicsObject2D> body = m_ShakeBody.lock();
    if (!body)
        return;
    // Which way the board jolts is a look, drawn apart from the game's sequence so it moves no deal.
    const float angle = static_cast<float>(NiloRand(ERandomStream::AnimationShuffle) % kShakeRandomSteps) /
                        static_cast<float>(kShakeRandomSteps) * kShakeFullTurn;
    body->AddForce(vec2{std::cos(angle) * power, std::sin(angle) * power});
}

// ---- Ghosts --------------------------------------------------------------------------------------------

void CMatchManyMinigame::CreateGhosts()
{
    std::shared_ptr<CHierarchyObject> garbage = m_Garbage.lock();
    if (!garbage)
        return;
    m_GhostPool.clear();
    size_t count = 0;
    for (const std::vector<std::shared_ptr<CMMTile>>& row : m_Grid)
    {
        for (const std::shared_ptr<CMMTile>& tile : row)
        {
            if (tile && tile->GetObject())
                ++count;
        }
    }
    m_GhostPool.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        std::shared_ptr<CMMGhost> ghost =
            DynamicCast<CMMGhost>(garbage->CreateChildByClassName("CMMGhost", "ghost_" + std::to_string(i)));
        if (!ghost)
            continue;
        ghost->SetBlendMode(2);
        ghost->SetVisible(false);
        m_GhostPool.emplace_back(ghost);
    }
}

void CMatchManyMinigame::CollectGhosts()
{
    std::shared_ptr<CHierarchyObject> garbage = m_Garbage.lock();
    if (!garbage)
        return;
    m_GhostPool.clear();
    std::vector<std::shared_ptr<CMMGhost>> ghosts;
    CollectDescendants<CMMGhost>(garbage, ghosts);
    for (const std::shared_ptr<CMMGhost>& ghost : ghosts)
        m_GhostPool.emplace_back(ghost);
}

std::shared_ptr<CMMGhost> CMatchManyMinigame::LaunchGhost(const std::shared_ptr<CMMObject>& object)
{
    if (!object || m_GhostPool.empty())
        return nullptr;
    std::shared_ptr<CHierarchyObject> target = object->GetGhostTarget();
    if (!target)
        target = m_Garbage.lock();
    std::shared_ptr<CMMGhost> ghost = m_GhostPool.back().lock();
    m_GhostPool.pop_back();
    if (!ghost)
        return nullptr;
    ghost->SetVisible(true);
    ghost->SetTexture(object->GetGhostTexture());
    ghost->SetSizeFromTexture();
    std::shared_ptr<CHierarchyObject2D> target2D = DynamicCast<CHierarchyObject2D>(target);
    const vec2 from = object->GetPositionAbsolute();
    ghost->StartFlight(from, target2D ? target2D->GetPositionAbsolute() : from, kGhostFlightTime);
    ghost->Play();
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (target && hierarchy && target.get() != ghost->GetParentPtr())
        hierarchy->MoveObject(ghost, target, false);
    return ghost;
}

void CMatchManyMinigame::ReturnGhost(const std::shared_ptr<CMMGhost>& ghost)
{
    if (!ghost)
        return;
    m_GhostPool.emplace_back(ghost);
    std::shared_ptr<CHierarchyObject> garbage = m_Garbage.lock();
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (garbage && hierarchy && garbage.get() != ghost->GetParentPtr())
        hierarchy->MoveObject(ghost, garbage, false);
}

void CMatchManyMinigame::SendGhostFor(const std::shared_ptr<CMMObject>& object)
{
    if (object->GetGhostTarget() && !IsWinScenarioPlaying())
        LaunchGhost(object);
}
} // namespace Tovra
