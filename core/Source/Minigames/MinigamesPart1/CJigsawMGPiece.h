#pragma once
// One piece of the jigsaw: dragged, tapped and turned through the core's gestures, it keeps its correct
// place (position and turn in its parent's frame) in the core's saved position and rotation, mirrored in its
// own "Saved State" group so that a designer captures it with one editor action. It glides under the pointer
// when a drag starts, may glow while it lies wholly on the board, and gets its input back when a drop's
// flight ends unless it has been placed. The rules of the game are the minigame's.

#include <memory>

#include "core/Source/Minigames/Core/CMinigameObject.h"

namespace Tovra
{
class CJigsawMinigame;

class CJigsawMGPiece : public CMinigameObject
{
    TV_RTTI_CLASS(CJigsawMGPiece, CMinigameObject)

public:
    void SetMinigame(const std::shared_ptr<CJigsawMinigame>& minigame) { m_Minigame = minigame; }
    std::shared_ptr<CJigsawMinigame> GetMinigame() const { return m_Minigame.lock(); }
    // The correct place, in both groups at once.
    void SetCorrectPlacement(const vec2& position, float rotation);
    const vec2& GetCorrectPosition() const { return m_CorrectPosition; }
    float GetCorrectRotation() const { return m_CorrectRotation; }
    void SetAllowGrabInAnyPoint(bool allow) { m_AllowGrabInAnyPoint = allow; }
    void SetDragOffsetAnimationLength(float seconds) { m_DragOffsetLength = seconds; }

    // Placed: the piece reached its final place and stays locked there.
    bool IsSolved() const override { return m_Placed; }
    void Solve() override { m_Placed = true; }

    void Update(float frameTime) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void OnFlightFinishedHook() override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;

private:
    bool m_AllowGrabInAnyPoint = false;
    vec2 m_CorrectPosition{0.0f, 0.0f};
    float m_CorrectRotation = 0.0f;
    float m_DragOffsetLength = 0.0f;

    vec2 m_StartOffset{0.0f, 0.0f};
    vec2 m_TargetOffset{0.0f, 0.0f};
    vec2 m_CurrentOffset{0.0f, 0.0f};
    float m_OffsetTimer = 0.0f;
    std::weak_ptr<CJigsawMinigame> m_Minigame;
    bool m_Placed = false;
};
} // namespace Tovra
