#pragma once
// A picture in tiles on a grid: the start shuffles them, the player swaps a tile with a neighbour (two taps,
// or a drag onto it) and both fly to each other's places. Solved when every tile stands where it stood at
// the start. Three optional effects, clones of the minigame's templates made at the start, mark the
// selected tile, its neighbours and the tiles in their right places.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CParticleEffect2D;
class CSwapNeighboursMinigame;

class CSwapNeighboursMGElement : public CPanel
{
    TV_RTTI_CLASS(CSwapNeighboursMGElement, CPanel)

public:
    // The clones' names, which the effects are known by.
    static constexpr const char* kNeighbourEffectName = "NeighbourhoodElementEffect";
    static constexpr const char* kSelectedEffectName = "SelectedElementEffect";
    static constexpr const char* kCorrectEffectName = "CorrectElementEffect";
    static constexpr int32_t kRestLayer = 7;
    static constexpr int32_t kRaisedLayer = 13;

    enum EEffect : int32_t
    {
        kNeighbourEffect = 0,
        kSelectedEffect = 1,
        kCorrectEffect = 2,
        kEffectCount = 3,
    };

    const vec2& GetBoardLocation() const { return m_BoardLocation; }
    void SetBoardLocation(const vec2& location) { m_BoardLocation = location; }
    const vec2& GetTargetLocation() const { return m_TargetLocation; }
    void SetTargetLocation(const vec2& location) { m_TargetLocation = location; }
    const vec2& GetCorrectLocation() const { return m_CorrectLocation; }
    void SetCorrectLocation(const vec2& location) { m_CorrectLocation = location; }
    bool IsMoving() const { return m_Moving; }
    bool IsDragging() const { return m_Dragging; }
    float GetMoveSpeed() const { return m_MoveSpeed; }
    void SetOwner(const std::shared_ptr<CSwapNeighboursMinigame>& owner) { m_Owner = owner; }
    std::shared_ptr<CSwapNeighboursMinigame> GetOwner() const { return m_Owner.lock(); }
    void SetShowNeighbourhoodArea(bool show) { m_ShowNeighbourhoodArea = show; }
    bool IsCorrect() const;

    // The effect child of that kind: the clone the last start made, else the first child of its name.
    std::shared_ptr<CParticleEffect2D> GetEffect(EEffect kind);
    // Replaces the effect of that kind with a clone of the template (none for an empty template).
    void CloneEffect(EEffect kind, const std::shared_ptr<CParticleEffect2D>& source);
    void ShowEffect(EEffect kind);
    void HideEffect(EEffect kind);

    // Starts the swap flight; a flight that cannot start (no way to go, no speed) ends at once.
    void MoveTo(const vec2& target, float speed);
    // The flight's end: the tile rests on its target and the owner checks the board.
    void EndMove();

    void Update(float frameTime) override { CPanel::Update(frameTime); }
    void RefreshRenderState() override;
    void OnFlightFinishedHook() override;
    void FastForward() override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    bool m_ShowNeighbourhoodArea = false;
    vec2 m_CorrectLocation{-1.0f, -1.0f};

    vec2 m_BoardLocation{0.0f, 0.0f};
    vec2 m_TargetLocation{0.0f, 0.0f};
    float m_MoveSpeed = 0.0f;
    bool m_Moving = false;
    bool m_Dragging = false;
    std::weak_ptr<CSwapNeighboursMinigame> m_Owner;
    std::weak_ptr<CParticleEffect2D> m_Effects[kEffectCount];
};

class CSwapNeighboursMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CSwapNeighboursMinigame, CBaseMinigame)

public:
    static constexpr const char* kElementNamePrefix = "SwapNeighboursElement_";
    static constexpr uint32_t kMaxShuffleSteps = 10000;
    static constexpr uint32_t kMaxBoardSide = 64;

    void SelectElement(const std::shared_ptr<CSwapNeighboursMGElement>& tile);
    std::shared_ptr<CSwapNeighboursMGElement> GetSelectedElement() const { return m_Selected.lock(); }
    bool AreNeighbours(const CSwapNeighboursMGElement& a, const CSwapNeighboursMGElement& b) const;
    std::shared_ptr<CSwapNeighboursMGElement> FindElementAt(const vec2& point) const;
    bool TrySwap(const std::shared_ptr<CSwapNeighboursMGElement>& a, const std::shared_ptr<CSwapNeighboursMGElement>& b);
    bool IsSolved() const;
    void Shuffle();

    void ShowNeighbourEffects(const CSwapNeighboursMGElement& tile);
    void HideNeighbourEffects();
    void ShowSelectedEffect(CSwapNeighboursMGElement& tile) { tile.ShowEffect(CSwapNeighboursMGElement::kSelectedEffect); }
    void HideSelectedEffect();
    // A tap or a drag start on the tile: the old selection's marks go, the tile and its neighbours are lit.
    void SelectWithEffects(const std::shared_ptr<CSwapNeighboursMGElement>& tile);
    // The selection and its marks go.
    void ClearSelection();

    // The editor board for "Board Columns" × "Board Rows".
    void BuildBoard();
    void Relayout();

    const std::vector<std::shared_ptr<CSwapNeighboursMGElement>>& GetElements() const { return m_Elements; }
    float GetMoveSpeed() const { return m_MoveSpeed; }
    float GetMaxNeighbourDistance() const { return m_MaxNeighbourDistance; }
    const vec2& GetElementSize() const { return m_ElementSize; }
    bool IsDraggingAllowed() const { return m_AllowDragging; }
    void SetBoard(uint32_t columns, uint32_t rows) { m_BoardColumns = columns, m_BoardRows = rows; }
    void SetElementSize(const vec2& size) { m_ElementSize = size; }
    void SetMaxNeighbourDistance(float distance) { m_MaxNeighbourDistance = distance; }
    void SetShuffleSteps(uint32_t steps) { m_ShuffleSteps = steps; }
    void SetMoveSpeed(float speed) { m_MoveSpeed = speed; }
    void SetAllowDragging(bool allow) { m_AllowDragging = allow; }
    void SetSounds(const std::string& select, const std::string& swap) { m_SelectSound = select, m_SwapSound = swap; }
    void SetEffectTemplates(const std::shared_ptr<CParticleEffect2D>& selected,
                            const std::shared_ptr<CParticleEffect2D>& neighbour,
                            const std::shared_ptr<CParticleEffect2D>& correct);

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void EnterLocation() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void FinishGame() override;
    void InitializeGame() override;
    void StartGame() override;
    void SkipGame() override;
    // The shuffle again, as the start's.
    void ResetGame() override { Shuffle(); }
    void Destroy() override;

private:
    void ShowCorrectEffects();
    void PlaySound(const std::string& name) const;

    float m_MoveSpeed = 10.0f;
    uint32_t m_BoardColumns = 3;
    uint32_t m_BoardRows = 3;
    vec2 m_ElementSize{50.0f, 50.0f};
    float m_MaxNeighbourDistance = 1.0f;
    bool m_AllowDragging = true;
    uint32_t m_ShuffleSteps = 100;
    reference_ptr<CParticleEffect2D> m_SelectedEffect;
    reference_ptr<CParticleEffect2D> m_NeighbourEffect;
    reference_ptr<CParticleEffect2D> m_CorrectEffect;
    std::string m_SelectSound;
    std::string m_SwapSound;

    std::vector<std::shared_ptr<CSwapNeighboursMGElement>> m_Elements;
    uint32_t m_BuiltColumns = 0;
    uint32_t m_BuiltRows = 0;
    vec2 m_BuiltElementSize{50.0f, 50.0f};
    std::weak_ptr<CSwapNeighboursMGElement> m_Selected;
};
} // namespace Tovra
