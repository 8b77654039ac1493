/*
 * Runs the sliding-block puzzle: it gathers pathpoints, blocks and rotators, finds routes for the
 * block being moved and finishes the game once every block is correct. A block asks each frame for
 * its next point and position; both answers come from one cached path, which a shortest-route
 * search fills when the block or the pathpoint nearest its goal changes. The search keeps its data
 * in parallel arrays indexed by a slot per pathpoint, reused from one search to the next. One path
 * is enough because a drag may start only while no block moves and no rotator turns.
 */
#include "core/Source/Minigames/Blocks/CBlocks2Minigame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Minigames/Core/BlockPieces.h"
#include "core/Source/Minigames/Core/HierarchyPieces.h"
#include "core/Source/Minigames/Core/MinigameGeometry.h"
#include "core/Source/Minigames/MinigamesPart2/CPathpoint.h"
#include "core/Source/RTTI/CClassField.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CBlocks2Minigame, 0)

namespace
{
float Blocks2DistanceSquared(const vec2& a, const vec2& b)
{
    const vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

// An edge's length as the search counts it: whole units, rounded down in single precision. A length that is
// no number or beyond any scene counts as the longest edge there is, so sums of a long route cannot overflow.
int64_t Blocks2EdgeLength(const vec2& a, const vec2& b)
{
    // A distance of 5.7 counts as 5, and one below 1 counts as 0. The test is negated so that a
    // NaN also takes the longest length, which keeps the cast to int32_t in range.
    const float length = std::sqrt(Blocks2DistanceSquared(a, b));
    constexpr float kLongest = 1073741824.0f;
    if (!(length < kLongest))
        return static_cast<int64_t>(kLongest);
    // Truncation is the floor of a length, which is never negative.
    return static_cast<int64_t>(static_cast<int32_t>(length));
}

// The low four address bits go first, since alignment leaves little variety in them; after the
// multiplication the lowest 20 bits are dropped because the higher ones are better mixed.
size_t Blocks2PointerHash(const CPathpoint* point)
{
    const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(point));
    return static_cast<size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 20);
}

bool Blocks2IsEnabled(const CPathpoint& point)
{
    return point.IsNoInput() == 0;
}
} // namespace

bool CBlocks2Minigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBlocks2Minigame;
    type->AddField(CreateField("", "Block speed", &C::m_BlockSpeed));
    type->AddField(CreateField("", "Use Block speed during drag", &C::m_UseSpeedDuringDrag));
    type->AddField(CreateField("", "Sound on block move", &C::m_MoveSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    type->AddField(CreateField("", "Duration of sound", &C::m_SoundDuration));
    type->AddField(CreateField("", "Rotation sound", &C::m_RotationSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    type->AddField(CreateField("", "Rotation Sound Duration", &C::m_RotationSoundDuration));
    type->AddField(CreateField("", "Highlight", &C::m_Highlight)) |
        FieldDescription("Is set to true block will be highlighted during drag");
    type->AddField(CreateField("", "Click Highlight Length", &C::m_ClickHighlightLength)) |
        FieldDescription("Lngth of highlight invoked when player clicks rotator");
    return true;
}

void CBlocks2Minigame::InitializeGame()
{
    const std::shared_ptr<CBlocks2Minigame> self = GetSelfAs<CBlocks2Minigame>();
    // The piece lists, owners and enabled points are set up again on every call, but start points,
    // start rotations and rotator angles only on the first. A later call therefore keeps the state
    // the puzzle has reached.
    const bool first = IsFirstTimeInitialized();

    m_Pathpoints.clear();
    std::vector<std::shared_ptr<CPathpoint>> points;
    CollectHierarchyPieces(*this, points);
    for (const std::shared_ptr<CPathpoint>& point : points)
    {
        PathpointLinks::Append(m_Pathpoints, point);
        point->SetNoInput(false);
    }

    m_Blocks.clear();
    std::vector<std::shared_ptr<CBlock2>> blocks;
    CollectHierarchyPieces(*this, blocks);
    for (const std::shared_ptr<CBlock2>& block : blocks)
    {
        m_Blocks.push_back(block);
        block->SetOwner(self);
        if (!first)
            continue;
        if (std::shared_ptr<CPathpoint> start = block->GetStartPathpoint())
            block->SetCurrentPathpoint(start);
        block->SetStartRotation(block->GetNormalizedAngle());
    }

    m_Rotators.clear();
    std::vector<std::shared_ptr<CBlocks2Rotator>> rotators;
    CollectHierarchyPieces(*this, rotators);
    for (const std::shared_ptr<CBlocks2Rotator>& rotator : rotators)
    {
        m_Rotators.push_back(rotator);
        rotator->SetOwner(self);
        rotator->UpdateConnectedPathpoint();
        if (first)
            rotator->SetRotatorAngle(rotator->GetRotatorStartAngle());
    }
}

// Disabled points are passed over, and of equally near points the first listed wins. Null when no
// enabled point is left.
std::shared_ptr<CPathpoint> CBlocks2Minigame::FindNearestPathpoint(const vec2& point) const
{
    const SPathpointLink<CPathpoint>* best = nullptr;
    float bestDistance = 0.0f;
    for (const SPathpointLink<CPathpoint>& entry : m_Pathpoints)
    {
        const CPathpoint* candidate = entry.Peek();
        if (candidate == nullptr || !Blocks2IsEnabled(*candidate))
            continue;
        const float distance = Blocks2DistanceSquared(point, candidate->GetPosition());
        if (best == nullptr || distance < bestDistance)
        {
            best = &entry;
            bestDistance = distance;
        }
    }
    return best != nullptr ? LockLive(best->m_Point) : nullptr;
}

int32_t CBlocks2Minigame::SlotOf(CPathpoint* point)
{
    // An open-addressed table of the points seen, twice as large as their count at least: a search looks a
    // neighbour up at every link.
    if ((m_SlotPoints.size() + 1) * 2 > m_SlotKeys.size())
    {
        // The size starts at 64 and doubles, so it stays a power of two and size - 1 works as a
        // mask. With 64 keys the table grows once 32 points are known; the free half guarantees
        // that each probe loop meets an empty key and ends.
        std::vector<const CPathpoint*> keys(std::max<size_t>(64, m_SlotKeys.size() * 2), nullptr);
        std::vector<int32_t> values(keys.size(), -1);
        for (size_t i = 0; i < m_SlotKeys.size(); ++i)
        {
            if (m_SlotKeys[i] == nullptr)
                continue;
            size_t at = Blocks2PointerHash(m_SlotKeys[i]) & (keys.size() - 1);
            while (keys[at] != nullptr)
                at = (at + 1) & (keys.size() - 1);
            keys[at] = m_SlotKeys[i];
            values[at] = m_SlotValues[i];
        }
        m_SlotKeys.swap(keys);
        m_SlotValues.swap(values);
    }
    const size_t mask = m_SlotKeys.size() - 1;
    size_t at = Blocks2PointerHash(point) & mask;
    while (m_SlotKeys[at] != nullptr && m_SlotKeys[at] != point)
        at = (at + 1) & mask;
    if (m_SlotKeys[at] == nullptr)
    {
        m_SlotKeys[at] = point;
        m_SlotValues[at] = static_cast<int32_t>(m_SlotPoints.size());
        m_SlotPoints.push_back(point);
        // These arrays grow together, since one slot number indexes them all. A stamp of 0 is
        // never the generation of a running search, so the new slot counts as unknown.
        m_Distance.push_back(0);
        m_Predecessor.push_back(-1);
        m_Stamp.push_back(0);
        m_SlotPosition.emplace_back();
    }
    const int32_t slot = m_SlotValues[at];
    // A point gone and another made at its address takes its slot: the slot names whichever lives there now.
    m_SlotPoints[static_cast<size_t>(slot)] = point;
    return slot;
}

// Dijkstra's search over enabled, unoccupied points. It appends to m_Path, so the caller must have
// emptied it, and neither point may be null.
void CBlocks2Minigame::RunSearch(CPathpoint* source, CPathpoint* target)
{
    ++m_SearchCount;
    // A new generation marks every slot's distance unknown at once.
    if (++m_Generation == 0)
    {
        // After the counter wraps, stamps of long past searches could match the new generation and
        // pass off old distances as known, so they are all cleared.
        std::fill(m_Stamp.begin(), m_Stamp.end(), 0u);
        m_Generation = 1;
    }
    // The open set is kept sorted with the largest key first, so the nearest point is at the back
    // and leaves cheaply by pop_back.
    m_Open.clear();
    // The blocks stand still while the search runs: their points are read once, not at every link.
    m_Occupied.clear();
    // The moving block's own point is listed too, which does no harm: the source is inserted
    // directly and never entered again. A target held by another block is never reached, so its
    // path stays empty.
    for (const std::weak_ptr<CBlock2>& entry : m_Blocks)
    {
        if (std::shared_ptr<CBlock2> listed = LockLive(entry))
            m_Occupied.push_back(listed->GetCurrentPathpoint().get());
    }

    // The open set takes a distance as its key when that key is free, else the next free key above: of equal
    // distances the earlier inserted comes out first.
    const auto insert = [this](int64_t distance, int32_t slot) {
        // The first entry whose key is not above the distance; the entries before it lie above.
        auto at = std::lower_bound(m_Open.begin(), m_Open.end(), distance,
                                   [](const SOpenEntry& entry, int64_t wanted) { return entry.m_Key > wanted; });
        // With keys 12, 8, 7, 5 and a distance of 7, keys 7 and 8 are taken, 9 is free, and the
        // entry goes in between 12 and 8. The key only sets the order; the true distance stays in
        // m_Distance.
        int64_t key = distance;
        if (at != m_Open.end() && at->m_Key == key)
        {
            // Taken keys run on toward the front: the first gap above them is the key.
            for (;;)
            {
                ++key;
                if (at == m_Open.begin() || (at - 1)->m_Key != key)
                    break;
                --at;
            }
        }
        m_Open.insert(at, SOpenEntry{key, slot});
    };

    const auto known = [this](int32_t slot) { return m_Stamp[static_cast<size_t>(slot)] == m_Generation; };
    const int32_t sourceSlot = SlotOf(source);
    const int32_t targetSlot = SlotOf(target);
    m_Distance[static_cast<size_t>(sourceSlot)] = 0;
    m_Predecessor[static_cast<size_t>(sourceSlot)] = -1;
    m_Stamp[static_cast<size_t>(sourceSlot)] = m_Generation;
    m_SlotPosition[static_cast<size_t>(sourceSlot)] = source->GetPositionAbsolute();
    insert(0, sourceSlot);
    while (!m_Open.empty())
    {
        const int32_t v = m_Open.back().m_Slot;
        m_Open.pop_back();
        // The search stops when the target is taken out, not when it is first reached, since a
        // shorter route may still turn up in between.
        if (v == targetSlot)
            break;
        CPathpoint* here = m_SlotPoints[static_cast<size_t>(v)];
        // Copied, not referenced: SlotOf may add a slot in the loop below and so move the arrays
        // in memory. References taken after that call hold until the next one.
        const int64_t hereDistance = m_Distance[static_cast<size_t>(v)];
        const vec2 herePosition = m_SlotPosition[static_cast<size_t>(v)];
        for (int32_t i = 0; i < here->GetConnectionCount(); ++i)
        {
            CPathpoint* next = here->PeekConnection(i);
            if (next == nullptr || !Blocks2IsEnabled(*next))
                continue;
            if (next == source || std::find(m_Occupied.begin(), m_Occupied.end(), next) != m_Occupied.end())
                continue;
            const int32_t n = SlotOf(next);
            const bool seen = known(n);
            // A point's place is read once a search, when it is first reached.
            vec2& place = m_SlotPosition[static_cast<size_t>(n)];
            if (!seen)
                place = next->GetPositionAbsolute();
            const int64_t j = hereDistance + Blocks2EdgeLength(herePosition, place);
            int64_t& distance = m_Distance[static_cast<size_t>(n)];
            if (!seen)
            {
                distance = j;
                m_Stamp[static_cast<size_t>(n)] = m_Generation;
                insert(j, n);
                m_Predecessor[static_cast<size_t>(n)] = v;
            }
            else if (j < distance)
            {
                distance = j;
                // A shorter route gives the point a new key, so its entry is taken out and
                // inserted again. The search runs from the back, and std::next(open).base() is the
                // forward iterator to the very entry found, where open.base() would be the one
                // after it.
                auto open = std::find_if(m_Open.rbegin(), m_Open.rend(),
                                         [n](const SOpenEntry& entry) { return entry.m_Slot == n; });
                if (open == m_Open.rend())
                {
                    TV_LOG_ERROR(0, "%s", kExploredNodeError);
                    continue;
                }
                m_Open.erase(std::next(open).base());
                insert(j, n);
                m_Predecessor[static_cast<size_t>(n)] = v;
            }
        }
    }

    // An unreachable target leaves the path empty; the block can then still slide along the links
    // of its own point.
    if (!known(targetSlot))
        return;
    // Follows the predecessors from the target back and stops before the source, so after the
    // reversal the path begins with the first point to go to.
    for (int32_t slot = targetSlot; slot >= 0 && slot != sourceSlot; slot = m_Predecessor[static_cast<size_t>(slot)])
        m_Path.push_back(m_SlotPoints[static_cast<size_t>(slot)]->GetSelfAs<CPathpoint>());
    std::reverse(m_Path.begin(), m_Path.end());
}

// The cache is keyed by the block and its nearest target, not by the block's current point.
// DropPathHead keeps it in step while the block slides, and whatever puts the block on another
// point must call ForgetPathOf, or a route from the old point would be followed.
void CBlocks2Minigame::CalculatePath(const vec2& point, const CBlock2& block)
{
    std::shared_ptr<CPathpoint> target = FindNearestPathpoint(point);
    if (m_PathBlock.get() == &block && m_PathTarget == target)
        return;
    m_PathTarget = std::move(target);
    m_Path.clear();
    m_PathHead = 0;
    m_PathBlock = block.GetSelfAs<CBlock2>();
    const std::shared_ptr<CPathpoint> source = block.GetCurrentPathpoint();
    if (!source || !m_PathTarget || source == m_PathTarget)
        return;
    RunSearch(source.get(), m_PathTarget.get());
}

// With two or more points left, the next is the path's head. With one left, a sliding block gets
// it at once, but a dragged block only when the closest place to the cursor is that point itself;
// until then null lets it hang between two points.
std::shared_ptr<CPathpoint> CBlocks2Minigame::GetNextPathpoint(const vec2& point, const CBlock2& block)
{
    CalculatePath(point, block);
    const size_t length = GetPathLength();
    if (length >= 2)
        return m_Path[m_PathHead];
    if (length == 1)
    {
        if (block.IsMoving() && !block.IsDragging())
            return m_Path[m_PathHead];
        const vec2 next = GetNextPosition(point, block);
        const vec2& at = m_Path[m_PathHead]->GetPosition();
        if (at.x == next.x && at.y == next.y)
            return m_Path[m_PathHead];
    }
    return nullptr;
}

// On the last stretch the answer is a place on a link, not a point, so the block follows the drag
// freely there.
vec2 CBlocks2Minigame::GetNextPosition(const vec2& point, const CBlock2& block)
{
    CalculatePath(point, block);
    if (GetPathLength() >= 2)
        return m_Path[m_PathHead]->GetPosition();
    const std::shared_ptr<CPathpoint> current = block.GetCurrentPathpoint();
    return ClosestPointNearPathpoint(point, current.get());
}

// Projects onto the segment to each enabled neighbour and keeps the closest result. With home (0,
// 0), a neighbour at (100, 0) and a point at (40, 30), this gives (40, 0). Without a usable
// neighbour the answer is home; without a pathpoint it is the given point.
vec2 CBlocks2Minigame::ClosestPointNearPathpoint(const vec2& point, const CPathpoint* pathpoint)
{
    if (pathpoint == nullptr)
        return point;
    const vec2 home = pathpoint->GetPosition();
    vec2 best = home;
    for (int32_t i = 0; i < pathpoint->GetConnectionCount(); ++i)
    {
        // A neighbour gone from the hierarchy offers no segment.
        const CPathpoint* next = pathpoint->PeekConnection(i);
        if (next == nullptr)
            continue;
        const vec2 onSegment = ClosestPointOnSegment(point, home, next->GetPosition());
        if (Blocks2IsEnabled(*next) &&
            Blocks2DistanceSquared(point, onSegment) < Blocks2DistanceSquared(point, best))
            best = onSegment;
    }
    return best;
}

// Only the index moves; the entries before it stay in m_Path until the path is cleared, so readers
// must start at m_PathHead.
void CBlocks2Minigame::DropPathHead(const CPathpoint* point, const CBlock2& block)
{
    if (m_PathBlock.get() == &block && GetPathLength() > 0 && m_Path[m_PathHead].get() == point)
        ++m_PathHead;
}

void CBlocks2Minigame::ForgetPathOf(const CBlock2& block)
{
    if (m_PathBlock.get() != &block)
        return;
    m_PathBlock.reset();
    m_PathTarget.reset();
    m_Path.clear();
    m_PathHead = 0;
}

// The block that asks is not left out, so a block looking up its own point finds itself.
std::shared_ptr<CBlock2> CBlocks2Minigame::FindBlockAtPathpoint(const CPathpoint* point) const
{
    for (const std::weak_ptr<CBlock2>& entry : m_Blocks)
    {
        std::shared_ptr<CBlock2> block = LockLive(entry);
        if (block && block->IsAtPathpoint(point))
            return block;
    }
    return nullptr;
}

bool CBlocks2Minigame::IsIdle() const
{
    for (const std::weak_ptr<CBlock2>& entry : m_Blocks)
    {
        std::shared_ptr<CBlock2> block = LockLive(entry);
        if (block && (block->IsDragging() || block->IsMoving()))
            return false;
    }
    return !IsAnyRotatorTurning();
}

bool CBlocks2Minigame::IsAnyRotatorTurning() const
{
    for (const std::weak_ptr<CBlocks2Rotator>& entry : m_Rotators)
    {
        std::shared_ptr<CBlocks2Rotator> rotator = LockLive(entry);
        if (rotator && rotator->IsTurning())
            return true;
    }
    return false;
}

// The block itself is skipped, as its box would overlap with itself.
bool CBlocks2Minigame::IsBlockOverlapping(CBlock2& block) const
{
    const BlockPieces::SCornerBox box = BlockPieces::CornerBoxOf(block);
    for (const std::weak_ptr<CBlock2>& entry : m_Blocks)
    {
        std::shared_ptr<CBlock2> other = LockLive(entry);
        if (other && other.get() != &block && BlockPieces::CornerBoxesOverlap(box, BlockPieces::CornerBoxOf(*other)))
            return true;
    }
    return false;
}

// An empty list returns early because the loop would otherwise find nothing wrong and finish the
// game. Blocks no longer live do not hold the finish back.
void CBlocks2Minigame::CheckSolution()
{
    const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if ((hierarchy && hierarchy->IsDataOnly()) || !IsRunning() || m_Blocks.empty())
        return;
    for (const std::weak_ptr<CBlock2>& entry : m_Blocks)
    {
        std::shared_ptr<CBlock2> block = LockLive(entry);
        if (block && !block->IsCorrect())
            return;
    }
    FinishGame();
}

void CBlocks2Minigame::CancelGesture() const
{
    if (IHierarchyInput* input = SceneServices().m_HierarchyInput.get())
    {
        if (IWidgetsInputManager* manager = input->GetWidgetsInputManagerPtr())
            manager->CancelGestures();
    }
}

// Gestures are cancelled and the pieces stop taking input before the base class finishes the game.
void CBlocks2Minigame::FinishGame()
{
    CancelGesture();
    for (const std::weak_ptr<CBlock2>& entry : m_Blocks)
    {
        if (std::shared_ptr<CBlock2> block = entry.lock())
            block->SetNoInput(true);
    }
    for (const std::weak_ptr<CBlocks2Rotator>& entry : m_Rotators)
    {
        if (std::shared_ptr<CBlocks2Rotator> rotator = entry.lock())
            rotator->SetNoInput(true);
    }
    CBaseMinigame::FinishGame();
}

// Rotators still turning are dealt with before the blocks are placed, so the solution has the last
// word on each block's point and angle. A block without a correct point stays where it is, and the
// game finishes without a check.
void CBlocks2Minigame::SkipGame()
{
    CancelGesture();
    for (const std::weak_ptr<CBlocks2Rotator>& entry : m_Rotators)
    {
        std::shared_ptr<CBlocks2Rotator> rotator = entry.lock();
        if (rotator && rotator->IsTurning())
            rotator->RotateStep(0.0f, true);
    }
    for (const std::weak_ptr<CBlock2>& entry : m_Blocks)
    {
        if (std::shared_ptr<CBlock2> block = entry.lock())
            block->PlaceOnSolution();
    }
    FinishGame();
}

// Rotators go first, so that the blocks' own start points and start rotations are set last. A
// block without a start point is left as it stands.
void CBlocks2Minigame::ResetGame()
{
    for (const std::weak_ptr<CBlocks2Rotator>& entry : m_Rotators)
    {
        if (std::shared_ptr<CBlocks2Rotator> rotator = entry.lock())
            rotator->Reset();
    }
    for (const std::weak_ptr<CBlock2>& entry : m_Blocks)
    {
        if (std::shared_ptr<CBlock2> block = entry.lock())
            block->ResetToStart();
    }
}

// The slot arrays must be emptied together, as they share their index. With no keys left, the next
// SlotOf would build a table of 64 again, and its zero stamps would still count as unknown.
void CBlocks2Minigame::Destroy()
{
    m_Pathpoints.clear();
    m_Blocks.clear();
    m_Rotators.clear();
    m_PathBlock.reset();
    m_PathTarget.reset();
    m_Path.clear();
    m_PathHead = 0;
    m_SlotKeys.clear();
    m_SlotValues.clear();
    m_SlotPoints.clear();
    m_Distance.clear();
    m_Predecessor.clear();
    m_Stamp.clear();
    m_SlotPosition.clear();
    m_Occupied.clear();
    m_Open.clear();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
