#pragma once
// Up to four concentric rings, outermost first, each with its own number of equal steps and its own turning
// direction. Every launch turns each ring away from home; content wires buttons or the rings' clicks to
// "RotateOutmost" ... "RotateInmost", each a one-step turn of its ring. Once the turns have ended, the rings
// all at whole turns solve the game. A skip turns every ring on to its next whole turn.

#include <cstdint>
#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
class CRotator;
class CWidget;

class CFishMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CFishMinigame, CBaseMinigame)

public:
    static constexpr int32_t kRingCount = 4;
    static constexpr double kTwoPi = 6.283185307179586;

    // A ring as the operations see it; one with no widget, or with fewer than two steps, is absent: never
    // turned and always solved.
    struct SRing
    {
        std::shared_ptr<CWidget> m_Widget;
        bool m_Clockwise = true;
        int32_t m_Steps = 0;
        bool IsPresent() const { return m_Widget != nullptr && m_Steps >= 2; }
    };

    void RotateOutmost() { RotateRing(GetRing(0)); }
    void RotateOuter() { RotateRing(GetRing(1)); }
    void RotateInner() { RotateRing(GetRing(2)); }
    void RotateInmost() { RotateRing(GetRing(3)); }
    // 0 the outermost to 3 the innermost.
    SRing GetRing(int32_t index) const;
    void SetRing(int32_t index, const std::shared_ptr<CWidget>& widget, bool clockwise, int32_t steps);
    void SetRotationSpeed(float turnsPerSecond) { m_RotationSpeed = turnsPerSecond; }
    void RotateRing(const SRing& ring);
    // The whole steps a ring stands at, towards zero.
    static int32_t StepOf(const SRing& ring);

    virtual bool IsSolved() const;
    virtual bool IsRingSolved(const SRing& ring) const;
    virtual void SolveRing(const SRing& ring);

    float GetAnimationTimer() const { return m_AnimationTimer; }
    bool IsTestPending() const { return m_TestPending; }

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void FinishGame() override;
    void StartGame() override;
    void SkipGame() override;

private:
    static void AddRingSettings(const std::shared_ptr<CClassTypeInfo>& type, int32_t index);
    void StartTurn(const SRing& ring, double angle);
    void RunTest();

    // The fields of each ring, outermost first; as separate members because each is its own reflected field.
    reference_ptr<CWidget> m_Ring0;
    bool m_Clockwise0 = true;
    int32_t m_Steps0 = 8;
    reference_ptr<CWidget> m_Ring1;
    bool m_Clockwise1 = false;
    int32_t m_Steps1 = 6;
    reference_ptr<CWidget> m_Ring2;
    bool m_Clockwise2 = true;
    int32_t m_Steps2 = 6;
    reference_ptr<CWidget> m_Ring3;
    bool m_Clockwise3 = false;
    int32_t m_Steps3 = 4;
    struct SRingMembers
    {
        reference_ptr<CWidget> CFishMinigame::*m_Widget;
        bool CFishMinigame::*m_Clockwise;
        int32_t CFishMinigame::*m_Steps;
    };
    static const SRingMembers kRingMembers[kRingCount];
    float m_RotationSpeed = 0.2f;

    float m_AnimationTimer = 0.0f;
    bool m_TestPending = false;
    std::vector<std::shared_ptr<CRotator>> m_Rotators;
};
} // namespace Tovra
