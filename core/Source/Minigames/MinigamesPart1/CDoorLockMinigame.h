#pragma once
// Two door mechanisms. The door lock: up to six sickles, each turned by pressing it and circling the pointer
// round its image, only the way of its final angle; turned the factor's share of the way it snaps home and
// stays. Won when every image stands at its final angle. The door puzzle: a handle that turns a quarter a
// click while four quarter panels cross-fade; content decides when the door is open.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
class CMinigameObject;
class CPanel;
struct SEventCallInfo;

class CDoorLockMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CDoorLockMinigame, CBaseMinigame)

public:
    static constexpr size_t kMostSickles = 6;
    static constexpr float kReleaseSeconds = 0.1f;
    static constexpr float kSkipSeconds = 3.0f;
    // A timed turn ends within a float's rounding of its target: this much short of the final angle counts.
    static constexpr float kDockedTolerance = 1e-3f;

    void SicklePressed(const SEventCallInfo& info);
    void SickleLostFocus(const SEventCallInfo& info);

    int32_t GetSickleIndex(const std::shared_ptr<CHierarchyObject>& object) const;
    std::shared_ptr<CMinigameObject> GetSickleImage(const std::shared_ptr<CMinigameObject>& sickle) const;
    // The pointer's direction from the sickle's image, counter-clockwise from the right, in [0, 2 pi).
    float GetPointerAngle(const std::shared_ptr<CMinigameObject>& sickle) const;
    bool AreAllSicklesDocked() const;
    // Sickle i's (from 0) final angle in radians.
    float FinalAngle(size_t index) const;
    const std::shared_ptr<CMinigameObject>& GetActiveSickle() const { return m_ActiveSickle; }
    const std::vector<std::shared_ptr<CMinigameObject>>& GetSickles() const { return m_Sickles; }
    const std::vector<std::shared_ptr<CMinigameObject>>& GetImages() const { return m_Images; }
    void SetParents(const std::shared_ptr<CHierarchyObject>& sickles, const std::shared_ptr<CHierarchyObject>& images);
    void SetFinalAngle(size_t index, float degrees) { *FinalAngleFields()[index] = degrees; }

    void InitializeGame() override;
    void StartGame() override;
    void Update(float frameTime) override;
    // The active sickle turns back to rest and is let go.
    void DropHoldObject() override;
    void SkipGame() override;
    void Destroy() override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

private:
    void Sanitize();
    std::array<float*, kMostSickles> FinalAngleFields()
    {
        return {&m_FinalAngle1, &m_FinalAngle2, &m_FinalAngle3, &m_FinalAngle4, &m_FinalAngle5, &m_FinalAngle6};
    }

    reference_ptr<CHierarchyObject> m_SickleObjects;
    reference_ptr<CHierarchyObject> m_SickleImages;
    float m_MinimumAngleFactor = 0.8f;
    float m_DockSickleTime = 0.5f;
    float m_FinalAngle1 = 120.0f;
    float m_FinalAngle2 = 120.0f;
    float m_FinalAngle3 = 120.0f;
    float m_FinalAngle4 = 120.0f;
    float m_FinalAngle5 = 120.0f;
    float m_FinalAngle6 = 120.0f;

    std::vector<std::shared_ptr<CMinigameObject>> m_Sickles;
    std::vector<std::shared_ptr<CMinigameObject>> m_Images;
    std::shared_ptr<CMinigameObject> m_ActiveSickle;
    float m_StartAngle = 0.0f;
};

class CDoorPuzzleMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CDoorPuzzleMinigame, CBaseMinigame)

public:
    void HandleClicked();
    void SetParts(const std::shared_ptr<CPanel>& handle, const std::shared_ptr<CPanel>& topLeft,
                  const std::shared_ptr<CPanel>& topRight, const std::shared_ptr<CPanel>& bottomLeft,
                  const std::shared_ptr<CPanel>& bottomRight);

    void StartGame() override;

private:
    bool ResolveParts(std::shared_ptr<CPanel>& handle, std::array<std::shared_ptr<CPanel>, 4>& panels) const;

    reference_ptr<CPanel> m_Handle;
    reference_ptr<CPanel> m_TopLeft;
    reference_ptr<CPanel> m_TopRight;
    reference_ptr<CPanel> m_BottomLeft;
    reference_ptr<CPanel> m_BottomRight;
};
} // namespace Tovra
