#pragma once
// An invisible widget that turns a flick over its rectangle (one no widget took) into the action list
// "OnFlick", optionally only in one direction. It hears gestures as a listener of the widgets input manager,
// so it can lie over other widgets without taking their taps; it registers a frame after it is wanted.

#include <cstdint>

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CFlickListener : public CWidget
{
    TV_RTTI_CLASS(CFlickListener, CWidget)

public:
    enum EFlickDirection : int32_t
    {
        kFlickLeft = 0,
        kFlickRight = 1,
        kFlickUp = 2,
        kFlickDown = 3,
        kFlickAny = 4,
    };

    ~CFlickListener() override;

    void RegisterForGestures(bool deferred);
    void Unregister();
    // The direction class of a flick's movement; exact diagonals and no movement are "any" (4).
    static int32_t ClassifyFlick(const vec2& movement);

    void Update(float frameTime) override;
    void EnterLocation() override;
    void LeaveLocation() override;
    void Destroy() override;
    void OnInputGestureRecognized(const std::shared_ptr<CWidget>& target,
                                  SGestureEventInfo* gesture) override;
    void OnVisibilityChange() override;
    void Show() override;
    void Hide() override;

    bool IsRegistered() const { return m_Registered; }
    void SetDirection(int32_t direction) { m_Direction = direction; }

private:
    int32_t m_Direction = kFlickAny;
    bool m_InputActive = false;
    bool m_Registered = false;
    bool m_RegistrationWanted = false;
    bool m_BlockedByDialogs = false;
};
} // namespace Tovra
