#pragma once
// Concentric rings the player turns by dragging round their centre; turning a ring turns its partners by a
// ratio of the same angle. The first start sets every ring to a random angle; solved when every ring stands
// within half a degree of its target. A pattern within "Ring Angle Tolerance" degrees is turned home in a
// second. A reset mixes the rings with an animated reshuffle of a set of driver rings.
//
// Targets ("Desired Degrees", despite the name) and turns are radians; the tolerances are degrees. Rings are
// numbered from 1, widest first.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Core/RingPartners.h"

namespace Tovra
{
class CMinigameObject;
class CWidget;
struct SEventCallInfo;

class CRingsMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CRingsMinigame, CBaseMinigame)

public:
    static constexpr float kTwoPi = 6.2831855f;
    static constexpr float kPi = 3.1415927f;
    static constexpr float kSolvedDegrees = 0.5f;
    static constexpr float kAdjustSeconds = 1.0f;

    struct SRingPartner
    {
        size_t m_Ring = 0;
        float m_Ratio = 0.0f;
    };
    struct SRingInfo
    {
        std::shared_ptr<CMinigameObject> m_Ring;
        std::vector<SRingPartner> m_Partners;
    };
    struct SReshuffleEntry
    {
        size_t m_Ring = 0;
        float m_Speed = 0.0f;
    };

    void OnRingClick(const SEventCallInfo& info);
    virtual void Reshuffle();

    // The ring and its partners (one level) turned by the angle, timed or at once.
    void RotateRing(size_t index, float angle, float duration);
    void RandomizeRings(float duration);
    bool IsPatternWithin(float toleranceDegrees) const;
    // Every ring the short way to its target in a second; partners are not moved.
    void AdjustRings();
    // How many rings the drivers with their partners move, each once; -1 when one would move twice.
    int32_t CountMovedRings(const std::vector<size_t>& drivers) const;
    bool IsSolved() const { return IsPatternWithin(kSolvedDegrees); }

    const std::vector<SRingInfo>& GetRings() const { return m_Rings; }
    const std::vector<SReshuffleEntry>& GetReshuffle() const { return m_Reshuffle; }
    const std::shared_ptr<CMinigameObject>& GetHeldRing() const { return m_HeldRing; }
    bool IsAdjusting() const { return m_Adjusting; }
    float GetRandomizationTimeout() const { return m_RandomizationTimeout; }
    float GetCurrentReshuffle() const { return m_CurrentReshuffle; }
    void SetPartnersDescription(const std::string& text) { m_PartnersDescription = text; }
    void SetDesiredDegrees(const std::vector<float>& targets) { m_DesiredDegrees = targets; }
    void SetAnimateReshuffle(bool animate) { m_AnimateReshuffle = animate; }

    void Update(float frameTime) override;
    void Destroy() override;
    // Lets go of the held ring, its highlight faded out.
    void DropHoldObject() override;
    void FinishGame() override;
    void InitializeGame() override;
    void StartGame() override;
    // The rings turned home at once, and the game finishes.
    void SkipGame() override;
    void ResetGame() override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

private:
    void DropHoldObjectCalled() { DropHoldObject(); }
    void ReshuffleCalled() { Reshuffle(); }
    int32_t FindRing(const std::shared_ptr<CMinigameObject>& ring) const;
    std::shared_ptr<CWidget> HighlightOf(int32_t index) const;
    float Target(size_t index) const;
    void StepReshuffle(float frameTime);
    void StepHeldRing(float frameTime);
    void SanitizeSettings();

    reference_ptr<CHierarchyObject> m_RingsParent;
    std::string m_PartnersDescription;
    float m_RingAngleTolerance = 10.0f;
    std::vector<float> m_DesiredDegrees;
    std::vector<reference_ptr<CWidget>> m_HighlightWidgets;
    bool m_UseWidgetHighlighter = false;
    float m_HighlightFadeTime = 0.5f;
    float m_ReshuffleActionTime = 2.0f;
    bool m_AnimateReshuffle = true;
    std::string m_SoundOnRotate;
    float m_TimeToFireSound = 0.0f;
    float m_RandomizationTimeout = 0.0f;
    bool m_PerformSkip = false;
    float m_CurrentReshuffle = 0.0f;

    std::vector<SRingInfo> m_Rings;
    std::vector<SReshuffleEntry> m_Reshuffle;
    std::shared_ptr<CMinigameObject> m_HeldRing;
    vec2 m_LastPointer{0.0f, 0.0f};
    float m_SoundTimer = 0.0f;
    bool m_Adjusting = false;
};
} // namespace Tovra
