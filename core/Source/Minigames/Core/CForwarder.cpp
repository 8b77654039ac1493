/*
 * Runs small animations on scene objects frame by frame: alpha fades, turns and straight walks.
 * The list's Update steps the animators, which use up their delay and then advance, and afterwards
 * asks IsFinished whether to drop them. Complete bypasses the delay and puts the end state in
 * place at once. Animators reach their target through a weak link, so they check that it still
 * lives before touching it. Stepping can run content that changes the list, so the list counts its
 * nested walks and keeps removed animators alive until the outermost one ends.
 */
#include "core/Source/Minigames/Core/CForwarder.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <limits>

#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
namespace
{
// A turn asked to take no time still takes this long, so that its speed stays finite.
constexpr float kShortestTurn = 0.01f;
// A walker's step below this ends the segment it is on, so float residue never keeps a segment alive.
constexpr float kShortestStep = 0.0001f;

float FiniteOrZero(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

float LengthOf(const vec2& vector)
{
    return std::hypot(vector.x, vector.y);
}
} // namespace

// ---- CSimpleFader ----------------------------------------------------------------------------------------

CSimpleFader::CSimpleFader(const std::shared_ptr<CHierarchyObject2D>& target, bool fadeIn, float duration)
    : CForwarder(target), m_FadeIn(fadeIn), m_Duration(FiniteOrZero(duration))
{
}

void CSimpleFader::Advance(float frameTime)
{
    m_Elapsed += frameTime;
    // The zero test comes first to avoid a division by zero; a fade-out of 2 s at 0.5 s elapsed
    // has t = 0.25 and alpha 0.75.
    const float t = m_Duration <= 0.0f ? 1.0f : std::min(m_Elapsed / m_Duration, 1.0f);
    const float value = m_FadeIn ? t : 1.0f - t;
    CHierarchyObject2D* target = LiveTarget();
    if (target == nullptr)
        return;
    color colour = target->GetColor();
    colour.a = value;
    target->SetColor(colour);
    // A fade-in can also have alpha 0, at its start, hence the m_FadeIn test. Hide comes last
    // because it may run content that changes the piece or the list.
    if (value <= 0.0f && !m_FadeIn && target->IsKindOf(CWidget::GetStaticTypeInfo()))
        target->Hide();
}

bool CSimpleFader::IsFinished() const
{
    return !HasTarget() || m_Elapsed >= m_Duration;
}

void CSimpleFader::Complete()
{
    // Equal non-zero values make t exactly 1 and IsFinished true whatever the duration was, and
    // Advance(0) then applies the final alpha.
    m_Elapsed = 1.0f;
    m_Duration = 1.0f;
    Advance(0.0f);
}

// ---- CRotator --------------------------------------------------------------------------------------------

CRotator::CRotator(const std::shared_ptr<CHierarchyObject2D>& target, float angle, float duration)
    : CForwarder(target)
{
    if (!target)
    {
        DropTarget();
        return;
    }
    angle = FiniteOrZero(angle);
    duration = FiniteOrZero(duration);
    // The end is fixed here, not when the delay runs out, so turning the piece during the delay
    // does not move it.
    m_FinalRotation = target->GetRotationAbsolute() + angle;
    // 3 radians over 2 s give 1.5 per second; over 0 s they give 3 / 0.01 = 300.
    m_Speed = angle / (duration == 0.0f ? kShortestTurn : duration);
}

bool CRotator::HasReached(float rotation) const
{
    // The sign of the speed tells from which side the end is approached; a speed of 0 has nothing
    // to turn and counts as there.
    if (m_Speed > 0.0f)
        return rotation >= m_FinalRotation;
    if (m_Speed < 0.0f)
        return rotation <= m_FinalRotation;
    return true;
}

bool CRotator::IsFinished() const
{
    CHierarchyObject2D* target = LiveTarget();
    return target == nullptr || HasReached(target->GetRotationAbsolute());
}

void CRotator::Advance(float frameTime)
{
    CHierarchyObject2D* target = LiveTarget();
    if (target == nullptr)
        return;
    const float current = target->GetRotationAbsolute();
    if (HasReached(current))
        return;
    const float next = current + m_Speed * frameTime;
    // The last step lands exactly on the end, also when the speed overflowed to infinity.
    if (!std::isfinite(next) || HasReached(next))
    {
        target->SetRotationAbsolute(m_FinalRotation);
        // Dropping the target marks the turn finished without depending on the rotation the target
        // reports back.
        DropTarget();
        return;
    }
    target->SetRotationAbsolute(next);
}

void CRotator::Complete()
{
    if (CHierarchyObject2D* target = LiveTarget())
        target->SetRotationAbsolute(m_FinalRotation);
    DropTarget();
}

// ---- Paths -----------------------------------------------------------------------------------------------

vec2 CPath::GetDisplacement(float from, float to) const
{
    const float duration = GetDuration();
    // On a line of speed 10 and duration 2, the step from 1.5 to 2.5 is cut at 2 and moves 5.
    from = std::min(from, duration);
    to = std::min(to, duration);
    return GetPoint(to) - GetPoint(from);
}

CLinePath::CLinePath(float duration, const vec2& movement)
{
    if (!std::isfinite(duration) || !std::isfinite(movement.x) || !std::isfinite(movement.y))
        return;
    m_Length = LengthOf(movement);
    if (m_Length == 0.0f)
        return;
    const vec2 direction{movement.x / m_Length, movement.y / m_Length};
    // A movement of (3, 4) over 2 s has length 5 and direction (0.6, 0.8), so the velocity is
    // (1.5, 2).
    m_Velocity = direction * (m_Length / duration);
    // No time for the movement: an infinite speed, which walks nowhere.
    if (!std::isfinite(m_Velocity.x) || !std::isfinite(m_Velocity.y))
    {
        m_Velocity = vec2{};
        return;
    }
    const float speed = LengthOf(m_Velocity);
    m_Duration = speed > 0.0f && std::isfinite(speed) ? m_Length / speed : 0.0f;
}


// ---- CPathWalker -----------------------------------------------------------------------------------------

void CPathWalker::AddPath(const CLinePath& path)
{
    const float duration = path.GetDuration();
    // Written as a negation so that NaN, for which the comparison is false, is refused too.
    if (!(duration > 0.0f) || !std::isfinite(duration))
        return;
    m_Paths.push_back(std::make_shared<CLinePath>(path));
}

void CPathWalker::Advance(float frameTime)
{
    CHierarchyObject2D* target = LiveTarget();
    // One frame can span several segments: with 0.25 s left on the first, a frame of 0.5 s
    // finishes it and spends the other 0.25 s on the next.
    while (frameTime > 0.0f && !m_Paths.empty())
    {
        const CPath& path = *m_Paths.front();
        const float duration = path.GetDuration();
        const float step = frameTime > duration - m_Progress ? duration - m_Progress : frameTime;
        if (target != nullptr)
            target->Move(path.GetDisplacement(m_Progress, m_Progress + step));
        m_Progress += step;
        if (duration <= m_Progress || step < kShortestStep)
        {
            m_Paths.erase(m_Paths.begin());
            m_Progress = 0.0f;
        }
        frameTime -= step;
    }
}

void CPathWalker::Complete()
{
    // Subtracting a segment's seconds from the largest float leaves it practically unchanged, so
    // the loop in Advance runs until no segment is left.
    Advance(std::numeric_limits<float>::max());
}

vec2 CPathWalker::GetRemainingDisplacement() const
{
    vec2 total;
    for (size_t index = 0; index < m_Paths.size(); ++index)
    {
        const CPath& path = *m_Paths[index];
        // The first segment counts only from the progress made: speed 10, duration 2 and progress
        // 0.5 leave 15.
        total = total + path.GetDisplacement(index == 0 ? m_Progress : 0.0f, path.GetDuration());
    }
    return total;
}

vec2 CPathWalker::GetEndPosition() const
{
    CHierarchyObject2D* target = LiveTarget();
    return target != nullptr ? target->GetPositionAbsolute() + GetRemainingDisplacement() : vec2{};
}

vec2 CPathWalker::GetEndLocalPosition() const
{
    CHierarchyObject2D* target = LiveTarget();
    return target != nullptr ? target->GetPosition() + GetRemainingDisplacement() : vec2{};
}

// ---- CForwarderList --------------------------------------------------------------------------------------

void CForwarderList::Add(const std::shared_ptr<CForwarder>& forwarder)
{
    if (forwarder)
        m_Forwarders.push_back(forwarder);
}

template <typename TForwarder>
std::shared_ptr<TForwarder> CForwarderList::AddDelayed(std::shared_ptr<TForwarder> forwarder, float delay)
{
    forwarder->SetDelay(delay);
    Add(forwarder);
    return forwarder;
}

std::shared_ptr<CRotator> CForwarderList::AddRotator(const std::shared_ptr<CHierarchyObject2D>& target,
                                                     float angle, float duration, float delay)
{
    return AddDelayed(std::make_shared<CRotator>(target, angle, duration), delay);
}

std::shared_ptr<CSimpleFader> CForwarderList::AddFader(const std::shared_ptr<CHierarchyObject2D>& target,
                                                       bool fadeIn, float duration, float delay)
{
    return AddDelayed(std::make_shared<CSimpleFader>(target, fadeIn, duration), delay);
}

std::shared_ptr<CPathWalker> CForwarderList::AddPathWalker(const std::shared_ptr<CHierarchyObject2D>& target,
                                                           const CLinePath& path, float delay)
{
    auto walker = std::make_shared<CPathWalker>(target);
    walker->AddPath(path);
    return AddDelayed(std::move(walker), delay);
}

void CForwarderList::Update(float frameTime)
{
    // Most minigames' frames have nothing to forward: an empty list outside any walk has no retired entry to
    // let go either (they are kept only while a walk runs).
    if (m_Forwarders.empty() && m_Walks == 0)
        return;
    // By index and over the entries present now: content that an animator runs may add to the list, which
    // moves its storage, or empty it, whose animators then wait in the retired list until the walk ends.
    ++m_Walks;
    // Counted before the walk, so that entries an animator appends do not prolong it.
    size_t remaining = m_Forwarders.size();
    size_t index = 0;
    while (remaining > 0 && index < m_Forwarders.size())
    {
        --remaining;
        CForwarder* forwarder = m_Forwarders[index].get();
        forwarder->Step(frameTime);
        if (index >= m_Forwarders.size() || m_Forwarders[index].get() != forwarder)
        {
            // The step rearranged the list: go on from where this one is now, if it is still there.
            auto now = std::find_if(m_Forwarders.begin(), m_Forwarders.end(),
                                    [forwarder](const std::shared_ptr<CForwarder>& entry)
                                    { return entry.get() == forwarder; });
            if (now == m_Forwarders.end())
                continue;
            index = static_cast<size_t>(now - m_Forwarders.begin());
        }
        if (forwarder->IsFinished())
        {
            // In a nested walk an outer Step may still be running on this very animator, so
            // erasing the list's reference must not destroy it.
            if (m_Walks > 1)
                m_Retired.push_back(m_Forwarders[index]);
            // The next entry slides into this index, so the index stays as it is.
            m_Forwarders.erase(m_Forwarders.begin() + static_cast<std::ptrdiff_t>(index));
        }
        else
        {
            ++index;
        }
    }
    if (--m_Walks == 0)
        m_Retired.clear();
}

void CForwarderList::Retire(std::vector<std::shared_ptr<CForwarder>>& forwarders)
{
    if (m_Walks == 0)
        return;
    m_Retired.insert(m_Retired.end(), forwarders.begin(), forwarders.end());
}

void CForwarderList::Clear()
{
    std::vector<std::shared_ptr<CForwarder>> forwarders;
    forwarders.swap(m_Forwarders);
    Retire(forwarders);
}

void CForwarderList::CompleteAll()
{
    std::vector<std::shared_ptr<CForwarder>> forwarders;
    // The list is emptied before any Complete runs, so animators that content adds meanwhile stay
    // in the list and are not completed here.
    forwarders.swap(m_Forwarders);
    // With two animators on one piece, the first added therefore has the last word.
    for (auto it = forwarders.rbegin(); it != forwarders.rend(); ++it)
        (*it)->Complete();
    Retire(forwarders);
}
} // namespace Tovra
