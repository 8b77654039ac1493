#pragma once
// The ball track: a ball steered by the pointer along a graph of path points to an end point, past gears
// that content turns in steps and that block a path point while they turn. Each frame the ball speeds along
// its segment toward the point of it nearest the pointer; at a path point it turns into the connected
// segment that points most toward the pointer, and a blocked point holds it. The track is built once per
// launch from every path point of the hierarchy; nothing of the ball's run is saved.

#include <cstdint>
#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CPathpoint;
class CWidget;

class CGearsMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CGearsMinigame, CBaseMinigame)

public:
    // A piece of track from A (t = 0) to B (t = 1); one record per connected pair of path points.
    struct SSegment
    {
        std::weak_ptr<CPathpoint> m_A;
        std::weak_ptr<CPathpoint> m_B;
    };

    static constexpr float kAcceleration = 400.0f;
    static constexpr float kTopSpeed = 150.0f;
    // The pointer this far from the ball or more lets it run at the top speed; nearer, proportionally less.
    static constexpr float kFullSpeedDistance = 20.0f;
    static constexpr float kFinishMargin = 0.05f;

    void SetBall(const std::shared_ptr<CWidget>& ball);

    // ---- The track
    void CollectPathpoints();
    void GenerateSegments();
    std::shared_ptr<SSegment> FindSegmentWithPathpoint(const CPathpoint* point) const;
    std::shared_ptr<SSegment> FindSegment(const CPathpoint* p, const CPathpoint* q) const;
    // The parameter of the point's projection on the segment's line, not clamped; 0 on a segment of no
    // length (its ends coincide) or with an end gone.
    static float ProjectOnSegment(const vec2& point, const SSegment& segment);
    // Moves the ball along the segment for dt; the time left over when it ran past an end.
    float MoveBall(const SSegment& segment, float dt);
    void PlaceBallOnSegment(const SSegment& segment, float t);
    void SwitchToBestSegment(float t);

    const std::vector<std::shared_ptr<SSegment>>& GetSegments() const { return m_Segments; }
    std::shared_ptr<SSegment> GetCurrentSegment() const { return m_Current.lock(); }
    std::shared_ptr<CPathpoint> GetStartPathpoint() const { return m_Start.lock(); }
    std::shared_ptr<CPathpoint> GetEndPathpoint() const { return m_End.lock(); }
    float GetVelocity() const { return m_Velocity; }
    void SetVelocity(float velocity) { m_Velocity = velocity; }
    bool IsPrepared() const { return m_Prepared; }

    // ---- Overrides
    void Update(float frameTime) override;
    void StartGame() override;
    void SkipGame() override;

private:
    void Prepare();
    vec2 PointerPosition() const;

    reference_ptr<CWidget> m_Ball;

    std::vector<std::weak_ptr<CPathpoint>> m_Pathpoints;
    std::vector<std::shared_ptr<SSegment>> m_Segments;
    std::weak_ptr<CPathpoint> m_Start;
    std::weak_ptr<CPathpoint> m_End;
    std::weak_ptr<SSegment> m_Current;
    float m_Velocity = 0.0f;
    bool m_Prepared = false;
};

// A gear of the ball track, turned by content in steps of 45 or 90 degrees over half a second. Its setting
// counts whole degrees 0 to 359 (a left turn raises it while it lowers the angle); after each turn it runs
// "On solved" when the setting is one of its two solutions, else "On not solved".
class CGear : public CPanel
{
    TV_RTTI_CLASS(CGear, CPanel)

public:
    static constexpr float kTurnDuration = 0.5f;
    static constexpr const char* kSolvedEvent = "On solved";
    static constexpr const char* kNotSolvedEvent = "On not solved";

    virtual void RotateLeft90();
    virtual void RotateLeft45();
    virtual void RotateRight90();
    virtual void RotateRight45();

    void CheckSolution();
    // To "Solution 1" at once; a turn still running ends first, so it cannot overwrite the solved angle.
    void Solve();

    bool IsTurning() const { return m_Turning; }
    int32_t GetSetting() const { return m_Setting; }
    void SetSetting(int32_t setting) { m_Setting = setting; }
    void SetSolutions(int32_t first, int32_t second)
    {
        m_Solution1 = first;
        m_Solution2 = second;
    }
    void SetPathpointToBlock(const std::shared_ptr<CPathpoint>& point);

    // ---- Overrides
    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;

private:
    void StartTurn(int32_t settingStep, float angle);
    void EndTurn();
    void UnblockPathpoint();

    int32_t m_Solution1 = 0;
    int32_t m_Solution2 = 0;
    reference_ptr<CPathpoint> m_PathpointToBlock;
    int32_t m_Setting = 0;

    bool m_Turning = false;
    float m_Elapsed = 0.0f;
    float m_TurnAngle = 0.0f;
    float m_StartAngle = 0.0f;
};
} // namespace Tovra
