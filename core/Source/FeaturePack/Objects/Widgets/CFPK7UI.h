#pragma once
// The second publisher's pieces of a scene. CFPK7UI stands for a page the publisher's platform layer would
// draw (its dashboard or its page of more games): it covers its 2-D scene and keeps what such a page needs;
// the more-games page plays "OnOpen" in the first frame after each entry and "OnClose" right after it, as
// this build has no page to show. CFPK7KeyTrigger runs "OnKeyPressed" when the player releases its key.
// CFPK7HoTracker tells whether the player finished a hidden-object scene itself or the minigame that
// replaces it, whichever comes first after the minigame loaded.

#include <cstdint>
#include <memory>
#include <set>

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/Widgets/CWidget.h"
#include "platform/Source/Host/IFrameSkipper.h"

namespace Tovra
{
class CFPK7UI : public CWidget, public IFrameSkipper
{
    TV_RTTI_CLASS(CFPK7UI, CWidget)

public:
    using PlatformPage = std::shared_ptr<void>;

    ~CFPK7UI() override;

    virtual void SetShown(bool /*shown*/) {}
    // The handle of the shown page, 0 when refused: no page exists on this build.
    virtual int32_t ShowPlatformUI(PlatformPage page);
    virtual bool MutesAudioWhileOpen() const { return false; }
    // Runs once in the first update after each entry into the location.
    virtual void OnEnteredLocation() {}

    // Covers the scene; stops without a 2-D scene above, keeping the loaded geometry.
    void Layout();

    float GetUnitsPerPixelX() const { return m_UnitsPerPixelX; }
    float GetUnitsPerPixelY() const { return m_UnitsPerPixelY; }
    int32_t GetSceneWidthInPixels() const { return m_SceneWidthInPixels; }
    int32_t GetWindowHeightInPixels() const { return m_WindowHeightInPixels; }
    bool IsEnteredLocationPending() const { return m_EnteredLocationPending; }

    int32_t GetFramesToSkip() override { return m_FramesToSkip; }

    void Update(float frameTime) override;
    void EnterLocation() override;
    void LeaveLocation() override {}
    void OnCreate(bool loading) override;
    void OnLoad() override;
    bool IsPointInside(float x, float y) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

protected:
    // What a subclass does once its geometry is set (at creation or at load).
    virtual void OnLaidOut() {}

private:
    PlatformPage m_Page;
    float m_UnitsPerPixelX = 1.0f;
    float m_UnitsPerPixelY = 1.0f;
    int32_t m_SceneWidthInPixels = 0;
    int32_t m_WindowHeightInPixels = 0;
    int32_t m_FramesToSkip = 0;
    reference_ptr<CHierarchyObject> m_ScaledContainer;
    bool m_EnteredLocationPending = false;
    // Pages of every class here whose entry still waits for its first update: most frames none does, and
    // this answers them without a line of each page that the update would otherwise read only for that.
    static inline size_t s_EntriesPending = 0;
};

class CFPK7Dashboard : public CFPK7UI
{
    TV_RTTI_CLASS(CFPK7Dashboard, CFPK7UI)

public:
    bool MutesAudioWhileOpen() const override { return true; }
};

class CFPK7MoreGames : public CFPK7UI
{
    TV_RTTI_CLASS(CFPK7MoreGames, CFPK7UI)

public:
    bool MutesAudioWhileOpen() const override { return true; }
    void OnEnteredLocation() override;
    // A dialog opened: in the page's own location it hides the page.
    void DoShowDialogNotify();
    void Destroy() override;

protected:
    void OnLaidOut() override;

private:
    void DisconnectDialogNotify();
    // The project the notification was connected on; the connection goes with the page.
    std::weak_ptr<CRttiClass> m_NotifyingProject;
};

class CFPK7KeyTrigger : public CWidget
{
    TV_RTTI_CLASS(CFPK7KeyTrigger, CWidget)

public:
    // The engine's code of a key it does not map: a new trigger answers no key.
    static constexpr int32_t kNoKey = 136;

    int32_t GetCharacter() const { return m_Character; }
    void SetCharacter(int32_t key) { m_Character = key; }
    bool KeyboardKeyUp(int32_t key) override;

private:
    int32_t m_Character = kNoKey;
};

class CFPK7HoTracker : public CHierarchyObject
{
    TV_RTTI_CLASS(CFPK7HoTracker, CHierarchyObject)

public:
    // Re-arms the tracker and wires the wins of the location's scenes that have a replacement minigame.
    void Init();
    void OnHoSceneFinished();
    void OnHoGameFinished();
    bool IsTriggered() const { return m_Triggered; }

    void OnLoad() override;

private:
    void Finish(const char* list);

    bool m_Triggered = false;
};
} // namespace Tovra
