#pragma once
// A button that logs the player in to one online service or out of it. Two looks, "Connect" and
// "Disconnect", each a group of state widgets (normal, over, push and a spinner shown over them while a
// log-in waits for the service's answer); the button alone takes input, its state widgets only show. The
// log-in state is the service's: the button polls it every 1.5 seconds while visible, so a log-in made
// elsewhere changes the look too, and each change it notices fires "OnConnect" or "OnDisconnect". Without a
// pack or without credentials of the kind (the desktop build) it shows "Connect" and a click only clicks.

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class ICredentialsService;

class CFPConnectButton : public CWidget
{
    TV_RTTI_CLASS(CFPConnectButton, CWidget)

public:
    // The flag-field bit with which a button plays its own over and click sounds (as CButton's).
    static constexpr uint32_t kPlaysButtonSoundsBit = 0x800;
    static constexpr float kRefreshSeconds = 1.5f;
    static constexpr const char* kClickSound = "Button_Click";
    static constexpr const char* kOverSound = "Button_Over";

    // The state widgets of one look, in the order of the look's children.
    enum EState : int32_t
    {
        STATE_NORMAL = 0,
        STATE_OVER = 1,
        STATE_PUSH = 2,
        STATE_SPIN = 3,
        STATE_COUNT = 4,
    };

    // The credentials of "Service"; empty without a pack or without credentials of the kind.
    std::shared_ptr<ICredentialsService> GetCredentials() const;
    bool IsLoggedIn() const;
    // Adds the looks and their state widgets that are missing; children already there stay as they are.
    void GenerateLayout();
    void BindStateObjects();
    void UpdateLook();
    void OnLoginResult(bool success, const std::string& message);

    int32_t GetService() const { return m_Service; }
    void SetService(int32_t service) { m_Service = service; }
    void SetPlaysButtonSounds(bool plays);
    bool IsWaiting() const { return m_Waiting; }
    bool IsHovered() const { return m_Hover; }
    bool IsPressed() const { return m_Pressed; }
    // The bound state widget of a look (logged in: "Disconnect"); empty when the child is missing.
    std::shared_ptr<CWidget> GetStateWidget(bool disconnectLook, EState state) const;

    // ---- Overrides
    void Update(float frameTime) override;
    void EnterLocation() override;
    void LeaveLocation() override {}
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void SimpleTouchStart(SGestureEventInfo& gesture) override;
    void SimpleTouchUpdate(SGestureEventInfo& gesture) override;
    void SimpleTouchEnd(SGestureEventInfo& gesture) override;
    void SimpleTouchCancel(SGestureEventInfo& gesture) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireMouseMoveOver(const vec2& position) override;
    void FireMouseButtonDown(int32_t button, const vec2& position) override;
    void FireMouseButtonUp(int32_t button, const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

    static SFieldHandle s_GenerateLayoutField;

private:
    void UpdateHover(const vec2& local);
    void EnterOver();
    void ToggleConnection();
    // A point no look contains: where a finished or cancelled touch leaves the hover.
    vec2 Outside() const;
    void ShowConnectSpinner(bool shown);
    // Drops the pointers of state widgets that have ended since the child lists last changed.
    void ForgetEndedStates();
    static bool IsMouseGesture(const SGestureEventInfo& gesture);

    // What every frame reads comes first: it then lies on the widget's last line, which its update reads.
    float m_RefreshTimer = 0.0f;
    int32_t m_Service = 0;
    bool m_Waiting = false;
    bool m_PlaysMechanicsSounds = true;
    bool m_LastLoggedIn = false;
    bool m_LastWaiting = false;
    bool m_Hover = false;
    bool m_Pressed = false;
    // The kind of click the routing will report for the release the button just clicked on; -1 for none.
    int32_t m_RoutedClickToSkip = -1;
    // Index 0 the "Connect" look, 1 "Disconnect".
    std::weak_ptr<CWidget> m_States[2][STATE_COUNT];
    // The same widgets while their references were last seen live, null for those that were not: a poll
    // mostly changes nothing, and taking each reference would be two locked operations on its counts.
    CWidget* m_StatePointers[2][STATE_COUNT] = {};
    // The child-list stamp then: while it stays, no object has ended, and the pointers need no new look.
    uint32_t m_LiveStamp = 0;
};
} // namespace Tovra
