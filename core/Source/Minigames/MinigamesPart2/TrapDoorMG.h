#pragma once
// A lock of up to six sickles. The player grabs a sickle and turns its image by moving the pointer round the
// image, only towards the image's final angle; far enough ("Minimum Angle factor" of the way) the sickle
// docks: its image snaps to the final angle and the sickle takes no more input. Let go early, the image turns
// back. Solved when every image stands at its final angle. Angles in the fields are degrees.

#include <array>
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
class CMinigameObject;
struct SDragGestureEventInfo;
struct SEventCallInfo;

class CTrapDoorMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CTrapDoorMinigame, CBaseMinigame)

public:
    static constexpr size_t kMostSickles = 6;
    // An image this close below its final angle (2 degrees) stands at it.
    static constexpr float kInPlaceTolerance = 3.1415927f / 90.0f;
    static constexpr float kDropSeconds = 0.1f;
    static constexpr float kSkipSeconds = 3.0f;

    void SicklePressed(const SEventCallInfo& info);
    void SickleCheckFocus(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void SickleLostFocus(const SEventCallInfo& info);

    int32_t GetSickleIndex(const std::shared_ptr<CHierarchyObject>& object) const;
    std::shared_ptr<CMinigameObject> GetSickleImage(const std::shared_ptr<CMinigameObject>& sickle) const;
    // The direction from the sickle's image to the sickle's last pointer point, in [0, 2 pi); 0 without an
    // image.
    float GetPointerAngle(const std::shared_ptr<CMinigameObject>& sickle) const;
    bool AreSicklesInPlace() const;
    bool IsDocked(size_t index) const { return index < m_Docked.size() && m_Docked[index]; }
    const std::shared_ptr<CMinigameObject>& GetHeldSickle() const { return m_HeldSickle; }
    const std::vector<std::shared_ptr<CMinigameObject>>& GetSickles() const { return m_Sickles; }
    const std::vector<std::shared_ptr<CMinigameObject>>& GetImages() const { return m_Images; }
    // The final angle of sickle i (from 0) in radians.
    float FinalAngle(size_t index) const;

    void SetParents(const std::shared_ptr<CHierarchyObject>& sickles, const std::shared_ptr<CHierarchyObject>& images);
    void SetFinalAngle(size_t index, float degrees) { *FinalAngles()[index] = degrees; }
    void SetRotateSound(const std::string& name, float every)
    {
        m_SoundOnRotate = name;
        m_TimeToFireSound = every;
    }

    void Update(float frameTime) override;
    void Destroy() override;
    // The held sickle turns back, then lets go.
    void DropHoldObject() override;
    void InitializeGame() override;
    void StartGame() override;
    // Docked images stay; the others turn to their final angles over three seconds, and the game finishes.
    void SkipGame() override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

private:
    // The turn that brings the image from where it stands to the final angle, within one revolution.
    float TurnToFinal(float finalAngle, const std::shared_ptr<CMinigameObject>& image) const;
    // Whether the image stands far enough from the press rotation towards the final angle.
    bool IsFarEnough(float finalAngle, const std::shared_ptr<CMinigameObject>& image) const;
    void Dock(size_t index, const std::shared_ptr<CMinigameObject>& image);
    void PlayTurnSound(float frameTime, bool moved);
    void SanitizeSettings();
    std::array<float*, kMostSickles> FinalAngles()
    {
        return {&m_FinalAngle1, &m_FinalAngle2, &m_FinalAngle3, &m_FinalAngle4, &m_FinalAngle5, &m_FinalAngle6};
    }
    std::array<float, kMostSickles> FinalAngleDegrees() const
    {
        return {m_FinalAngle1, m_FinalAngle2, m_FinalAngle3, m_FinalAngle4, m_FinalAngle5, m_FinalAngle6};
    }

    reference_ptr<CHierarchyObject> m_SickleObjects;
    reference_ptr<CHierarchyObject> m_SickleImages;
    float m_MinimumAngleFactor = 0.8f;
    float m_DockSickleTime = 0.5f;
    std::string m_SoundOnRotate;
    float m_TimeToFireSound = 0.2f;
    bool m_UseWidgetHighlighter = false;
    float m_FinalAngle1 = 120.0f;
    float m_FinalAngle2 = 120.0f;
    float m_FinalAngle3 = 120.0f;
    float m_FinalAngle4 = 120.0f;
    float m_FinalAngle5 = 120.0f;
    float m_FinalAngle6 = 120.0f;

    std::vector<std::shared_ptr<CMinigameObject>> m_Sickles;
    std::vector<std::shared_ptr<CMinigameObject>> m_Images;
    std::vector<bool> m_Docked;
    std::shared_ptr<CMinigameObject> m_HeldSickle;
    float m_PressAngle = 0.0f;
    float m_PressRotation = 0.0f;
    float m_LastRelativeRotation = FLT_MAX;
    float m_SoundTimer = 0.0f;
};
} // namespace Tovra
