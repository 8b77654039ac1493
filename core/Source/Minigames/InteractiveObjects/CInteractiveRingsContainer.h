#pragma once
// A puzzle in a scene of rings: minigame pieces, usually concentric discs of one picture, that the player
// turns by pressing on one and moving the pointer round its pivot, or (when allowed) by clicking it a step on.
// Turning a ring turns its partners by a factor times the same angle. When every ring is within "Ring Angle
// Tolerance" degrees of its desired angle the container turns them the rest of the way in a second; within
// half a degree the puzzle finishes. It starts with every ring turned at random, can be reshuffled by content,
// hints with a wobble of all rings or a drag path on one ring out of place, and can be solved at once.
//
// Angles are radians; the two tolerances are degrees. "Partners description": entries "A;B;F" (ring numbers
// from 1, B turns with A at F times the angle), separated by a backslash and one more character.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseInteractiveObject.h"
#include "core/Source/Minigames/Core/RingPartners.h"

namespace Tovra
{
class CMinigameObject;
struct SEventCallInfo;

class CInteractiveRingsContainer : public CBaseInteractiveObject
{
    TV_RTTI_CLASS(CInteractiveRingsContainer, CBaseInteractiveObject)

public:
    static constexpr float kTwoPi = 6.2831855f;
    static constexpr float kPi = 3.1415927f;
    // Within this many degrees of the desired angles the rings are solved.
    static constexpr float kSolvedDegrees = 0.5f;
    // The simple hint's wobble: its length and its swing (5 degrees).
    static constexpr float kWobbleSeconds = 1.0f;
    static constexpr float kWobbleSwing = 0.0872665f;
    // Above this many rings a reshuffle would try too many sets.
    static constexpr size_t kMostReshuffledRings = Tovra::kMostReshuffledRings;

    struct SPartner
    {
        size_t m_Ring = 0;
        float m_Factor = 0.0f;
    };
    using SPartnerEntry = SRingPartnerLink;
    struct SRingRecord
    {
        std::weak_ptr<CMinigameObject> m_Ring;
        std::vector<SPartner> m_Partners;
    };
    struct SPlanEntry
    {
        size_t m_Ring = 0;
        float m_Speed = 0.0f;
    };

    // Reads the partners for that many rings into entries (ring numbers from 1); false at the first fault,
    // the entries before it kept.
    static bool ReadPartners(const std::string& text, size_t rings, std::vector<SPartnerEntry>& entries);
    // x wrapped into [0, 2 pi).
    static float Norm(float angle);

    // ---- Turning
    void RotateRing(const std::shared_ptr<CMinigameObject>& ring, float angle, float duration);
    void RotateRingWithPartners(const std::shared_ptr<CMinigameObject>& ring, float angle, float duration);
    void RandomizeRings(float duration);
    // Every ring the short way to its desired angle in a second; the player waits meanwhile.
    void SolveRings();
    // Every ring within the tolerance (degrees) of its desired angle.
    bool CheckRings(float toleranceDegrees) const;
    int32_t FindRingIndex(const std::shared_ptr<CMinigameObject>& ring) const;
    // The turn the path hint still asks of a ring (radians in [0, 2 pi)), and whether it needs a hint.
    float HintMeasure(size_t index) const;
    bool NeedsHint(size_t index) const;

    // ---- Content's calls
    void OnRingClick(const SEventCallInfo& info);
    void OnRingClickRotate(const SEventCallInfo& info);
    virtual void Reshuffle();

    // ---- State
    const std::vector<SRingRecord>& GetRingRecords() const { return m_Records; }
    const std::vector<float>& GetHintRotation() const { return m_HintRotation; }
    const std::vector<vec2>& GetHintStartPointOffsets() const { return m_HintStartPointOffsets; }
    const std::vector<SPlanEntry>& GetReshufflePlan() const { return m_Plan; }
    const std::shared_ptr<CMinigameObject>& GetHeldRing() const { return m_HeldRing; }
    bool IsAdjusting() const { return m_Adjusting; }
    bool IsWobbling() const { return m_WobbleActive; }
    float GetRandomizationTimeout() const { return m_RandomizationTimeout; }
    float GetCurrentReshuffle() const { return m_CurrentReshuffle; }
    void SetPerformSkip(bool skip) { m_PerformSkip = skip; }
    bool IsSkipPending() const { return m_PerformSkip; }

    // ---- Content's settings, as the fields hold them
    void AddRing(const std::shared_ptr<CMinigameObject>& ring, float desired);
    void AddHighlightWidget(const std::shared_ptr<CWidget>& widget);
    void SetDesiredAngles(const std::vector<float>& angles) { m_DesiredDegrees = angles; }
    void SetHintStartPointOffsets(const std::vector<vec2>& offsets) { m_HintStartPointOffsets = offsets; }
    void SetPartnersDescription(const std::string& text) { m_PartnersDescription = text; }
    void SetAllowRotateByClick(bool allow) { m_AllowRotateByClick = allow; }
    void SetSimpleHintsOnly(bool simple) { m_SimpleHintsOnly = simple; }
    void SetRingAngleTolerance(float degrees) { m_RingAngleTolerance = degrees; }
    void SetRotateSound(const std::string& name, float every)
    {
        m_SoundOnRotate = name;
        m_TimeToFireSound = every;
    }

    // ---- Overrides
    void Update(float frameTime) override;
    void Destroy() override;
    void OnLoad() override;
    bool IsHintAvailable() const override;
    bool ShowHint() override;
    void DropHoldObject() override;
    void Finish() override;
    void SkipToSolution() override;
    void InitializePuzzle() override;
    void OnLaunch() override;
    void Reset() override;

private:
    void DropHoldObjectCalled() { DropHoldObject(); }
    void ReshuffleCalled() { Reshuffle(); }
    // The highlight widget of the first record that holds the ring and has one that resolves.
    std::shared_ptr<CWidget> FindHighlight(const std::shared_ptr<CMinigameObject>& ring) const;
    const SRingRecord* FindRecord(const std::shared_ptr<CMinigameObject>& ring) const;
    float DesiredAngle(size_t index) const;
    // The click step; one that is no number turns nothing.
    float ClickStep() const;
    void StepReshuffle(float frameTime);
    void StepWobble(float frameTime);
    void StepHeldRing(float frameTime);
    void StepIdle(float frameTime);
    // Whether the chosen rings and their partners cover every ring once.
    bool CoversEveryRingOnce(const std::vector<size_t>& chosen) const;

    std::string m_PartnersDescription;
    float m_RingAngleTolerance = 10.0f;
    bool m_SimpleHintsOnly = false;
    std::vector<vec2> m_HintStartPointOffsets;
    std::vector<reference_ptr<CMinigameObject>> m_RingObjects;
    std::vector<float> m_DesiredDegrees;
    std::vector<reference_ptr<CWidget>> m_HighlightWidgets;
    float m_HighlightFadeTime = 0.5f;
    float m_ReshuffleActionTime = 2.0f;
    bool m_AllowRotateByClick = false;
    float m_RotationStepByClicking = kPi / 2.0f;
    std::string m_SoundOnRotate;
    float m_TimeToFireSound = 0.0f;
    float m_RandomizationTimeout = 0.0f;
    bool m_PerformSkip = false;
    float m_CurrentReshuffle = 0.0f;
    std::vector<float> m_HintRotation;
    vec2 m_HintStartPointOffset{0.0f, 50.0f};

    std::vector<SRingRecord> m_Records;
    std::vector<SPlanEntry> m_Plan;
    bool m_Adjusting = false;
    float m_SoundTimer = 0.0f;
    bool m_WobbleActive = false;
    float m_WobbleLeft = 0.0f;
    float m_WobbleOffset = 0.0f;
    std::shared_ptr<CMinigameObject> m_HeldRing;
    float m_GrabRotation = 0.0f;
    vec2 m_PreviousPointer{0.0f, 0.0f};
};
} // namespace Tovra
