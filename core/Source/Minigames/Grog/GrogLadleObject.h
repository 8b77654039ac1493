#pragma once
// The ladle the player traces the grog symbols with: taken up by a click and put down by another (or a right
// release), or, where content says so, moved by a drag or a grab alone. It tells the symbol pieces under it
// that the pointer entered or left them, and flies back to where it was picked up when the gesture ends.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/Minigames/Core/CMinigameObject.h"

namespace Tovra
{
class CGrogFocusObject;
class CGrogMinigame;

class CGrogLadleObject : public CMinigameObject
{
    TV_RTTI_CLASS(CGrogLadleObject, CMinigameObject)

public:
    // The cursor layers: the carried ladle's own and the hover cursor.
    static constexpr int32_t kCarriedLayer = 8;
    static constexpr int32_t kHoverLayer = 3;
    // The input code of the button whose release puts the ladle down.
    static constexpr int32_t kPutDownButton = 2;

    // Puts a taken ladle down, else takes it up.
    void TakeUp();
    void PutDown();
    bool IsTaken() const { return m_Taken; }
    bool IsGrabbed() const { return m_Grabbed; }
    // Resets the minigame's attempt when asked to.
    void CancelAttempt(bool cancel);
    void SetFocusTarget(const std::shared_ptr<CWidget>& widget);
    std::shared_ptr<CGrogMinigame> GetMinigame();
    void SetModes(bool useDrag, bool overrideClick, bool cancelOutOfBounds)
    {
        m_UseDrag = useDrag;
        m_OverrideOnClick = overrideClick;
        m_CancelOutOfBounds = cancelOutOfBounds;
    }
    const vec2& GetStartPosition() const { return m_StartPosition; }
    float GetFlightTime() const { return m_FlightTime; }

    void Update(float frameTime) override;
    void LeaveLocation() override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void GrabStart(SGrabGestureEventInfo& gesture) override;
    void GrabUpdate(SGrabGestureEventInfo& gesture) override;
    void GrabEnd(SGrabGestureEventInfo& gesture) override;
    void GrabCancel(SGrabGestureEventInfo& gesture) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;

private:
    void ApplyGestureModes();
    void FlyHome();
    void SanitizeFlightTime();

    std::string m_CursorTexture;
    vec2 m_CursorHotspot{0.0f, 0.0f};
    float m_FlightTime = 0.33f;
    bool m_CancelOutOfBounds = true;
    bool m_UseDrag = true;
    std::string m_Cursor = "Default";
    bool m_OverrideOnClick = false;

    bool m_Taken = false;
    bool m_Grabbed = false;
    vec2 m_StartPosition{0.0f, 0.0f};
    std::weak_ptr<CGrogMinigame> m_Minigame;
    std::shared_ptr<CGrogFocusObject> m_Focus;
};
} // namespace Tovra
