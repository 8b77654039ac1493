#pragma once
// The small per-frame animators minigames and embedded puzzles keep in lists: a fade of a piece's alpha, a
// turn by an angle, a walk along straight segments. An animator holds its target weakly, advances by the
// time it is given and says when it is finished; a target that went away counts as finished (the walker
// goes on consuming its segments without moving anything). Its owner counts down the start delay
// (CForwarder::Step), advances it and drops it once it is finished.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
class CHierarchyObject2D;

class CForwarder
{
public:
    explicit CForwarder(const std::shared_ptr<CHierarchyObject2D>& target) : m_Target(target), m_pTarget(target.get())
    {
    }
    virtual ~CForwarder() = default;
    CForwarder(const CForwarder&) = delete;
    CForwarder& operator=(const CForwarder&) = delete;

    // Puts the target in its final state at once.
    virtual void Complete() = 0;
    virtual bool IsFinished() const = 0;
    // Lets the target go without applying the final state.
    virtual void ReleaseTarget() { DropTarget(); }
    virtual void Advance(float frameTime) = 0;

    // Counts the start delay down by the frame time and, once it has run out, advances by the part of the
    // frame left after it.
    void Step(float frameTime)
    {
        if (m_Delay > 0.0f)
        {
            if (frameTime < m_Delay)
            {
                m_Delay -= frameTime;
                return;
            }
            // The animation starts inside this frame: only the part of the frame after the delay is its own.
            frameTime -= m_Delay;
            m_Delay = 0.0f;
        }
        Advance(frameTime);
    }

    float GetDelay() const { return m_Delay; }
    void SetDelay(float seconds) { m_Delay = seconds; }
    std::shared_ptr<CHierarchyObject2D> GetTarget() const { return m_Target.lock(); }

protected:
    // The target while it lives, without a reference taken: animators step every frame, and the scene's
    // objects die only on the main thread, between the steps.
    CHierarchyObject2D* LiveTarget() const { return m_Target.expired() ? nullptr : m_pTarget; }
    bool HasTarget() const { return !m_Target.expired(); }
    void DropTarget()
    {
        m_Target.reset();
        m_pTarget = nullptr;
    }

    float m_Delay = 0.0f;

private:
    std::weak_ptr<CHierarchyObject2D> m_Target;
    CHierarchyObject2D* m_pTarget = nullptr;
};

// Fades the target's alpha from 0 to 1 (in) or from 1 to 0 (out); a faded-out widget is hidden.
class CSimpleFader final : public CForwarder
{
public:
    // A duration that is not a finite number counts as 0: the fade ends at its first advance.
    CSimpleFader(const std::shared_ptr<CHierarchyObject2D>& target, bool fadeIn, float duration);

    void Complete() override;
    bool IsFinished() const override;
    void Advance(float frameTime) override;

    bool IsFadeIn() const { return m_FadeIn; }

private:
    bool m_FadeIn;
    float m_Elapsed = 0.0f;
    float m_Duration;
};

// Turns the target's absolute rotation by an angle (radians, the unit of the rotation it sets) over a
// duration, at constant speed.
class CRotator final : public CForwarder
{
public:
    // A duration of 0 (or one that is not a finite number) becomes 0.01 s, so the turn ends at the first
    // advance; an angle that is not a finite number turns nothing.
    CRotator(const std::shared_ptr<CHierarchyObject2D>& target, float angle, float duration);

    void Complete() override;
    bool IsFinished() const override;
    void Advance(float frameTime) override;

    float GetFinalRotation() const { return m_FinalRotation; }
    float GetSpeed() const { return m_Speed; }

private:
    bool HasReached(float rotation) const;

    float m_FinalRotation = 0.0f;
    float m_Speed = 0.0f;
};

// A movement relative to where it starts, parameterised by time.
class CPath
{
public:
    virtual ~CPath() = default;
    // The displacement from the start after that time.
    virtual vec2 GetPoint(float time) const = 0;
    virtual float GetDuration() const = 0;
    // The movement between two times, each limited from above by the duration.
    vec2 GetDisplacement(float from, float to) const;
};

// A straight movement walked at constant speed.
class CLinePath final : public CPath
{
public:
    // A duration or movement that is not finite makes an empty line (duration 0), which a walker refuses.
    CLinePath(float duration, const vec2& movement);

    vec2 GetPoint(float time) const override { return m_Velocity * time; }
    // The length over the speed; 0 for a line that moves nothing.
    float GetDuration() const override { return m_Duration; }

    const vec2& GetVelocity() const { return m_Velocity; }
    float GetLength() const { return m_Length; }

private:
    vec2 m_Velocity;
    float m_Length = 0.0f;
    float m_Duration = 0.0f;
};

// Moves the target along a list of paths by relative steps, so other movements of the target add up with it.
class CPathWalker final : public CForwarder
{
public:
    explicit CPathWalker(const std::shared_ptr<CHierarchyObject2D>& target) : CForwarder(target) {}

    // A copy of the line joins the walk; a line whose duration is not above 0 is left out.
    void AddPath(const CLinePath& path);

    void Complete() override;
    bool IsFinished() const override { return m_Paths.empty(); }
    void Advance(float frameTime) override;

    // Where the target stands when the walk ends: its absolute (or local) position plus what the paths
    // still move it; (0, 0) when the target is gone.
    vec2 GetEndPosition() const;
    vec2 GetEndLocalPosition() const;
    size_t GetPathCount() const { return m_Paths.size(); }

private:
    vec2 GetRemainingDisplacement() const;

    std::vector<std::shared_ptr<CPath>> m_Paths;
    float m_Progress = 0.0f;
};

// The animators a minigame or an embedded puzzle runs, in the order they were added: each frame every one
// counts its delay down and advances, and a finished one leaves the list.
class CForwarderList
{
public:
    // A turn by the angle (radians) over the duration, after the delay.
    std::shared_ptr<CRotator> AddRotator(const std::shared_ptr<CHierarchyObject2D>& target, float angle,
                                         float duration, float delay);
    std::shared_ptr<CSimpleFader> AddFader(const std::shared_ptr<CHierarchyObject2D>& target, bool fadeIn,
                                           float duration, float delay);
    // A walk along the line (a line of no duration adds a walker that is finished at once).
    std::shared_ptr<CPathWalker> AddPathWalker(const std::shared_ptr<CHierarchyObject2D>& target,
                                               const CLinePath& path, float delay);
    void Add(const std::shared_ptr<CForwarder>& forwarder);

    // One frame for the animators in the list when the frame begins: what they start meanwhile (a fade's
    // "OnHide" may launch more) waits for the next frame.
    void Update(float frameTime);
    // Every animator put in its final state, the last added first, and the list emptied.
    void CompleteAll();
    bool IsEmpty() const { return m_Forwarders.empty(); }
    size_t GetCount() const { return m_Forwarders.size(); }
    void Clear();

private:
    template <typename TForwarder>
    std::shared_ptr<TForwarder> AddDelayed(std::shared_ptr<TForwarder> forwarder, float delay);
    // Animators taken out of the list while it is walked live until the walk is over.
    void Retire(std::vector<std::shared_ptr<CForwarder>>& forwarders);

    std::vector<std::shared_ptr<CForwarder>> m_Forwarders;
    std::vector<std::shared_ptr<CForwarder>> m_Retired;
    int32_t m_Walks = 0;
};
} // namespace Tovra
