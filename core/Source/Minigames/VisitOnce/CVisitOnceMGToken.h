#pragma once
// The piece the player moves in the visit-once puzzle. It rests on its slot and goes along a link, dragged
// or sent by a tap on a linked slot. While dragged it glides along the line towards the link that best
// matches the pointer's direction; let go past half way (or with a fast throw) it completes the move, else
// it goes back; dragged beyond 95 % it commits at once. A move towards a visited slot, or towards the final
// slot while it sleeps, becomes a short shake out and back with an event. Leaving its slot and settling on
// it again drive the slots' events and sounds.

#include <cstdint>
#include <memory>
#include <set>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CVisitOnceMGSlot;
class CVisitOnceMinigame;

class CVisitOnceMGToken : public CPanel
{
    TV_RTTI_CLASS(CVisitOnceMGToken, CPanel)

public:
    static constexpr float kDefaultSpeed = 400.0f;
    static constexpr int32_t kCursorPriority = 6;
    // A pointer closer than this to the slot moves nothing.
    static constexpr float kDeadZone = 15.0f;
    // Dragged beyond this share of the way the move commits.
    static constexpr float kCommitShare = 0.95f;
    // A release with a motion longer than this throws the token on.
    static constexpr float kThrowMotion = 100.0f;
    // A shake turns back beyond this distance from the slot, and no new one starts from a drag for this long.
    static constexpr float kShakeReach = 10.0f;
    static constexpr float kShakePause = 0.5f;

    bool CanMove() const;
    // CanMove, and no shown solution holds the board.
    bool TakesPlayerInput() const;
    // The link that lies best in the pointer's direction (the earlier one on a tie); empty without links.
    std::shared_ptr<CVisitOnceMGSlot> ChooseTargetSlot(const vec2& pointer);
    // True when a normal move started; towards a visited or sleeping slot a shake starts instead.
    bool MoveToSlot(const std::shared_ptr<CVisitOnceMGSlot>& slot);
    void SetCurrentSlot(const std::shared_ptr<CVisitOnceMGSlot>& slot);
    std::shared_ptr<CVisitOnceMGSlot> GetCurrentSlot() const;
    // A moving token jumps to its target without the arrival step.
    void FinishMove();
    // The drag state goes, as when a reset takes the token from the player.
    void ClearDragState();

    bool IsMoving() const { return m_IsMoving; }
    bool IsReturning() const { return m_IsReturning; }
    bool IsDragging() const { return m_IsDragging; }
    bool IsInSlot() const { return m_InSlot; }
    void SetInSlot(bool inSlot) { m_InSlot = inSlot; }
    float GetMoveSpeed() const { return m_MoveSpeed; }
    // A speed that is no positive number reads as the default.
    void SetMoveSpeed(float speed);
    std::shared_ptr<CVisitOnceMGSlot> GetTargetSlot() const;
    const vec2& GetGlideTarget() const { return m_GlideTarget; }
    bool IsGliding() const { return m_Gliding; }
    void SetOverCursor(int32_t type) { m_OverCursor = type; }

    void Update(float frameTime) override;
    void OnCreate(bool loading) override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    std::shared_ptr<CVisitOnceMinigame> GetMinigame() const;
    bool UsesHighlighter() const;

    reference_ptr<CVisitOnceMGSlot> m_CurrentSlot;
    int32_t m_OverCursor = 0;
    bool m_InSlot = true;

    float m_MoveSpeed = kDefaultSpeed;
    bool m_IsMoving = false;
    bool m_IsReturning = false;
    bool m_IsDragging = false;
    // The resting token glides to m_GlideTarget while m_Gliding is set (a slot at the scene's origin is a
    // place like any other).
    bool m_Gliding = false;
    vec2 m_GlideTarget{0.0f, 0.0f};
    std::weak_ptr<CVisitOnceMGSlot> m_TargetSlot;
    float m_ShakeTime = 0.0f;
    vec2 m_DragVector{0.0f, 0.0f};
};
} // namespace Tovra
