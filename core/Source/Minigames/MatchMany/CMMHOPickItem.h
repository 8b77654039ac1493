#pragma once
// The board's hidden-object side: a pick item stands on a tile for one item of the scene's list, walls itself
// in with obstacles while it waits (again and again when the board lets the walls grow back), and finds one
// open item of the scene when it is destroyed, flying a pick-up scenario from the board to the item's place in
// the list. The item generator is the bar that decides when a new pick item comes: it fills with play time and
// with every object that leaves the board, and empties into a new pick item while the scene needs more items
// than the board holds.

#include <cstdint>
#include <memory>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/MatchMany/CMMObject.h"
#include "core/Source/Widgets/CProgressBar.h"

namespace Tovra
{
class CMatchManyMinigame;
class CParticleEffect2D;
class CScenario;

class CMMHOPickItem : public CMMObject
{
    TV_RTTI_CLASS(CMMHOPickItem, CMMObject)

public:
    CMMHOPickItem();
    ~CMMHOPickItem() override;

    // Walls the item in where the tile has just placed it and starts the renewal timer.
    void StartBarricades();
    float GetTimeToBarricade() const { return m_TimeToBarricade; }
    float GetTimeBetweenBarricades() const { return m_TimeBetweenBarricades; }
    // Whether the item has already found its item of the scene.
    bool HasFoundItem() const { return m_FoundItem; }

    void Destroy(float delay) override;
    using CMMObject::Destroy;
    void Update(float frameTime) override;

    // The flight's first vec2 action and key (front) or its last ones take the point.
    static void SetPickUpValue(const std::shared_ptr<CScenario>& scenario, const vec2& point, bool fromFront);

private:
    float NextBarricadeDelay() const;

    float m_TimeBetweenBarricades = 5.0f;
    reference_ptr<CParticleEffect2D> m_BarricadeEffect;
    reference_ptr<CScenario> m_PickUpScenario;
    float m_TimeToBarricade = 0.0f;

    bool m_FoundItem = false;
};

class CMMHOItemGenerator : public CProgressBar
{
    TV_RTTI_CLASS(CMMHOItemGenerator, CProgressBar)

public:
    CMMHOItemGenerator();
    ~CMMHOItemGenerator() override;

    std::shared_ptr<CMatchManyMinigame> GetMinigame() const;
    // An object left the board without feeding a power-up: one step nearer a new pick item.
    void OnObjectCollected(const std::shared_ptr<CMMObject>& object);
    // Empty again: the end of the game and the board's shuffle.
    void ResetProgress();
    float GetCollectedProgress() const { return m_Progress; }
    int32_t GetNumberToGenerate() const { return m_NumberToGenerate; }

    void Update(float frameTime) override;

private:
    void TryGenerate();

    int32_t m_NumberToGenerate = 500;
    float m_AutofillScale = 2.0f;
    reference_ptr<CScenario> m_OnFullScenario;
    reference_ptr<CScenario> m_ProgressScenario;
    reference_ptr<CScenario> m_EmptyingScenario;
    float m_Progress = 0.0f;

    mutable std::weak_ptr<CMatchManyMinigame> m_Minigame;
    bool m_Generating = false;
};
} // namespace Tovra
