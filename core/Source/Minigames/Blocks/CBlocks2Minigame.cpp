#include "core/Source/Minigames/Blocks/CBlocks2Minigame.h"

#include <algorithm>
#include <cmath>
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
    const float length = std::sqrt(Blocks2DistanceSquared(a, b));
    constexpr float kLongest = 1073741824.0f;
    if (!(length < kLongest))
        return static_cast<int64_t>(kLongest);
    return static_cast<int64_t>(std::floor(length));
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
    const bool first = IsFirstTimeInitialized();

    m_Pathpoints.clear();
    std::vector<std::shared_ptr<CPathpoint>> points;
    CollectHierarchyPieces(*this, points);
    for (const std::shared_ptr<CPathpoint>& point : points)
    {
        m_Pathpoints.push_back(point);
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

std::shared_ptr<CPathpoint> CBlocks2Minigame::FindNearestPathpoint(const vec2& point) const
{
    std::shared_ptr<CPathpoint> best;
    float bestDistance = 0.0f;
    for (const std::weak_ptr<CPathpoint>& entry : m_Pathpoints)
    {
        std::shared_ptr<CPathpoint> candidate = LockLive(entry);
        if (!candidate || !Blocks2IsEnabled(*candidate))
            continue;
        const float distance = Blocks2DistanceSquared(point, candidate->GetPosition());
        if (!best || distance < bestDistance)
        {
            best = std::move(candidate);
            bestDistance = distance;
        }
    }
    return best;
}

int32_t CBlocks2Minigame::SlotOf(CPathpoint* point)
{
    const auto [found, made] = m_Slots.try_emplace(point, static_cast<int32_t>(m_SlotPoints.size()));
    if (made)
    {
        m_SlotPoints.push_back(point);
        m_Distance.push_back(-1);
        m_Predecessor.push_back(-1);
    }
    // A point gone and another made at its address takes its slot: the slot names whichever lives there now.
    m_SlotPoints[static_cast<size_t>(found->second)] = point;
    return found->second;
}

void CBlocks2Minigame::RunSearch(CPathpoint* source, CPathpoint* target)
{
    ++m_SearchCount;
    for (const int32_t slot : m_Touched)
    {
        m_Distance[static_cast<size_t>(slot)] = -1;
        m_Predecessor[static_cast<size_t>(slot)] = -1;
    }
    m_Touched.clear();
    m_Open.clear();

    // The open set takes a distance as its key when that key is free, else the next free key above: of equal
    // distances the earlier inserted comes out first.
    const auto insert = [this](int64_t distance, int32_t slot) {
        int64_t key = distance;
        auto at = m_Open.begin();
        for (;;)
        {
            // The first entry whose key is not above the one wanted; the entries before it lie above.
            at = std::lower_bound(m_Open.begin(), m_Open.end(), key,
                                  [](const SOpenEntry& entry, int64_t wanted) { return entry.m_Key > wanted; });
            if (at == m_Open.end() || at->m_Key != key)
                break;
            ++key;
        }
        m_Open.insert(at, SOpenEntry{key, slot});
    };

    const int32_t sourceSlot = SlotOf(source);
    const int32_t targetSlot = SlotOf(target);
    m_Distance[static_cast<size_t>(sourceSlot)] = 0;
    m_Touched.push_back(sourceSlot);
    insert(0, sourceSlot);
    while (!m_Open.empty())
    {
        const int32_t v = m_Open.back().m_Slot;
        m_Open.pop_back();
        if (v == targetSlot)
            break;
        CPathpoint* here = m_SlotPoints[static_cast<size_t>(v)];
        const int64_t hereDistance = m_Distance[static_cast<size_t>(v)];
        for (int32_t i = 0; i < here->GetConnectionCount(); ++i)
        {
            CPathpoint* next = here->PeekConnection(i);
            if (next == nullptr || !Blocks2IsEnabled(*next))
                continue;
            if (next == source || FindBlockAtPathpoint(next))
                continue;
            const int64_t j = hereDistance + Blocks2EdgeLength(here->GetPositionAbsolute(), next->GetPositionAbsolute());
            const int32_t n = SlotOf(next);
            int64_t& distance = m_Distance[static_cast<size_t>(n)];
            if (distance < 0)
            {
                distance = j;
                m_Touched.push_back(n);
                insert(j, n);
                m_Predecessor[static_cast<size_t>(n)] = v;
            }
            else if (j < distance)
            {
                distance = j;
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

    if (m_Distance[static_cast<size_t>(targetSlot)] < 0)
        return;
    for (int32_t slot = targetSlot; slot >= 0 && slot != sourceSlot; slot = m_Predecessor[static_cast<size_t>(slot)])
        m_Path.push_back(m_SlotPoints[static_cast<size_t>(slot)]->GetSelfAs<CPathpoint>());
    std::reverse(m_Path.begin(), m_Path.end());
}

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

vec2 CBlocks2Minigame::GetNextPosition(const vec2& point, const CBlock2& block)
{
    CalculatePath(point, block);
    if (GetPathLength() >= 2)
        return m_Path[m_PathHead]->GetPosition();
    const std::shared_ptr<CPathpoint> current = block.GetCurrentPathpoint();
    return ClosestPointNearPathpoint(point, current.get());
}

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

void CBlocks2Minigame::Destroy()
{
    m_Pathpoints.clear();
    m_Blocks.clear();
    m_Rotators.clear();
    m_PathBlock.reset();
    m_PathTarget.reset();
    m_Path.clear();
    m_PathHead = 0;
    m_Slots.clear();
    m_SlotPoints.clear();
    m_Distance.clear();
    m_Predecessor.clear();
    m_Touched.clear();
    m_Open.clear();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
