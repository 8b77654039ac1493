#pragma once
// The movable piece of the move-tokens puzzle. Dragged, it slides along the segment from its slot to the
// first free linked slot and never leaves it; let go at half the way or more it goes on, else it goes back.
// Clicked with exactly one free linked slot, it goes there. Either way it then travels at the minigame's
// speed and reports to the slot it reaches. While it moves it shows its drag texture or the widget
// highlighter.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CMoveTokensMGSlot;
class CMoveTokensMinigame;
struct SFieldHandle;

class CMoveTokensMGToken : public CPanel
{
    TV_RTTI_CLASS(CMoveTokensMGToken, CPanel)

public:
    static constexpr float kDefaultSpeed = 400.0f;
    static constexpr int32_t kCursorPriority = 6;

    void SetCurrentSlot(const std::shared_ptr<CMoveTokensMGSlot>& slot);
    std::shared_ptr<CMoveTokensMGSlot> GetCurrentSlot() const;
    bool CanBeMoved() const;
    void SetMinigame(const std::shared_ptr<CMoveTokensMinigame>& minigame) { m_Owner = minigame; }
    std::shared_ptr<CMoveTokensMinigame> GetOwnerMinigame() const { return m_Owner.lock(); }
    // Stops a travel where the token is, as the minigame's skip, reset and entry placement do.
    void StopTravel();

    bool IsMoving() const { return m_IsMoving; }
    std::shared_ptr<CMoveTokensMGSlot> GetTargetSlot() const;
    float GetMoveSpeed() const { return m_MoveSpeed; }
    void SetAttributes(const std::vector<int32_t>& attributes) { m_Attributes = attributes; }
    const std::vector<int32_t>& GetAttributes() const { return m_Attributes; }
    void SetDragTexture(const std::string& texture) { m_DragTexture = texture; }
    void SetOverCursor(int32_t type) { m_OverCursor = type; }

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void OnCreate(bool loading) override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

    static SFieldHandle s_CurrentSlotField;

private:
    void StartMoveLook();
    void EndMoveLook(bool atOnce);
    void TakeSpeedFrom(const std::shared_ptr<CMoveTokensMGSlot>& slot);
    // The travel's end on the target, with the slot's arrival step.
    void Arrive(const std::shared_ptr<CMoveTokensMGSlot>& target, bool stopFirst);

    reference_ptr<CMoveTokensMGSlot> m_CurrentSlot;
    std::string m_DragTexture;
    std::vector<int32_t> m_Attributes;
    int32_t m_OverCursor = 0;

    std::weak_ptr<CMoveTokensMinigame> m_Owner;
    float m_MoveSpeed = kDefaultSpeed;
    bool m_IsMoving = false;
    std::weak_ptr<CMoveTokensMGSlot> m_TargetSlot;
    std::string m_SavedTexture;
};
} // namespace Tovra
