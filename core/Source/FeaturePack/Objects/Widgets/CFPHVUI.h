#pragma once
// The studio's cross-promotion pages, drawn by a platform overlay above the game: CFPHVUI covers its 2-D
// scene, asks the platform for the overlay, keeps whether it is open, mutes the game while a full-screen
// page is up and turns the overlay's button events into "OnOpen", "OnClose" and "OnSkip" (the dashboard adds
// "OnPlay"). No overlay exists on this build, so every open is refused and fires "OnSkip"; the open and close
// paths are whole for a platform that has one. Content opens, closes and asks about a page with the actions
// and the condition below; CFPShowMoreGamesAction shows more games through the publisher's page or the
// pack's service.

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/Conditions/Condition.h"
#include "core/Source/Widgets/CWidget.h"
#include "platform/Source/Host/IFrameSkipper.h"

namespace Tovra
{
class IHost;

class CFPHVUI : public CWidget, public IFrameSkipper
{
    TV_RTTI_CLASS(CFPHVUI, CWidget)

public:
    using PlatformOverlay = std::shared_ptr<void>;
    static constexpr float kMuteFadeSeconds = 0.5f;
    static constexpr const char* kExitEvent = "crosspromo.button.exit";
    static constexpr const char* kTileEvent = "crosspromo.button.tile";

    // Where a platform overlay reports its buttons. The owner clears the link before it goes.
    class EventListener
    {
    public:
        explicit EventListener(CFPHVUI* owner) : m_Owner(owner) {}
        virtual ~EventListener() = default;
        virtual void OnEvent(const char* name);
        void Detach() { m_Owner = nullptr; }

    private:
        CFPHVUI* m_Owner;
    };

    CFPHVUI();
    ~CFPHVUI() override;

    void Open();
    void Close();
    bool IsOpen() const { return m_OpenHandle != 0; }
    bool IsCloseRequested() const { return m_CloseRequested; }
    const std::shared_ptr<EventListener>& GetEventListener() const { return m_Listener; }
    int32_t GetSceneWidth() const { return m_SceneWidth; }
    int32_t GetSceneHeight() const { return m_SceneHeight; }
    float GetDisplayRatio() const { return m_DisplayRatio; }

    // The handle of the shown overlay, 0 when refused: no overlay exists on this build.
    virtual int32_t ShowPlatformUI(PlatformOverlay overlay);
    virtual void OnPlatformUIEvent(const std::string& name);
    virtual bool MutesAudioWhileOpen() const { return false; }

    int32_t GetFramesToSkip() override { return m_FramesToSkip; }

    void Update(float frameTime) override;
    void EnterLocation() override;
    void LeaveLocation() override;
    void Destroy() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void RefreshRenderState() override;
    bool IsPointInside(float x, float y) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

protected:
    // The overlay's exit button: honoured at the next update, while the page is open.
    void RequestClose();

private:
    void Layout();
    void CloseSequence();
    void Unregister();
    void ClearCloseRequest();

    // Requests of every page here not yet honoured or dropped: most frames there is none, and this answers
    // them without a line of each page that the update would otherwise read only for that.
    static inline size_t s_CloseRequests = 0;

    PlatformOverlay m_Overlay;
    int32_t m_OpenHandle = 0;
    bool m_CloseRequested = false;
    int32_t m_FramesToSkip = 0;
    int32_t m_SceneWidth = 0;
    int32_t m_SceneHeight = 0;
    float m_DisplayRatio = 1.0f;
    std::shared_ptr<EventListener> m_Listener;
    bool m_OpenOnEnter = true;
    bool m_CloseOnLeave = true;
    reference_ptr<CHierarchyObject> m_ScaledContainer;
    // The host the widget is registered with as a frame skipper; none before layout and after destroy.
    IHost* m_RegisteredHost = nullptr;
};

class CFPHVDashboard : public CFPHVUI
{
    TV_RTTI_CLASS(CFPHVDashboard, CFPHVUI)

public:
    void OnPlatformUIEvent(const std::string& name) override;
    bool MutesAudioWhileOpen() const override { return true; }
    void DoShowDialogNotify() {}
};

class CFPHVMoreGames : public CFPHVUI
{
    TV_RTTI_CLASS(CFPHVMoreGames, CFPHVUI)

public:
    bool MutesAudioWhileOpen() const override { return true; }
    void DoShowDialogNotify() {}
};

class CFPHVIsUIOpenCondition : public CCondition
{
    TV_RTTI_CLASS(CFPHVIsUIOpenCondition, CCondition)

public:
    bool CheckCondition() override;
    void SetTarget(const std::shared_ptr<CFPHVUI>& target) { m_Target = reference_ptr<CFPHVUI>(target); }

private:
    reference_ptr<CFPHVUI> m_Target;
};

class CFPHVOpenUIAction : public CActionLogic
{
    TV_RTTI_CLASS(CFPHVOpenUIAction, CActionLogic)

public:
    void SetTarget(const std::shared_ptr<CFPHVUI>& target) { m_Target = reference_ptr<CFPHVUI>(target); }

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CFPHVUI> m_Target;
};

class CFPHVCloseUIAction : public CActionLogic
{
    TV_RTTI_CLASS(CFPHVCloseUIAction, CActionLogic)

public:
    void SetTarget(const std::shared_ptr<CFPHVUI>& target) { m_Target = reference_ptr<CFPHVUI>(target); }

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CFPHVUI> m_Target;
};

class CFPShowMoreGamesAction : public CActionLogic
{
    TV_RTTI_CLASS(CFPShowMoreGamesAction, CActionLogic)

public:
    // 0 shows the publisher's page, anything else hides it.
    void SetAction(int32_t action) { m_Action = action; }
    void SetMoreGames(const std::shared_ptr<CHierarchyObject2D>& page)
    {
        m_MoreGames = reference_ptr<CHierarchyObject2D>(page);
    }

protected:
    bool DoFireAction() override;

private:
    int32_t m_Action = 0;
    reference_ptr<CHierarchyObject2D> m_MoreGames;
};
} // namespace Tovra
