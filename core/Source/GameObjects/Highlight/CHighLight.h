#pragma once
// The highlight: a full-screen dark overlay with a soft square hole (the spot) round a target widget. Once
// invoked it waits its delay, fades in, types its text into a label, stays for its show time, and fades
// out, raising "OnHLFinished". While it runs it may hide the inventory bar, take the clicks and live under
// the HUD. With "Follow the cursor" it is a flashlight instead: the spot follows the pointer (or glides to a
// touch) until it is closed, and the highlight tells content when the spot reaches and leaves its target.

#include <cstdint>
#include <memory>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/Objects/CBaseScene2D.h"

namespace Tovra
{
class CBaseLabel;
class IGfxCustom2D;

class CHighLight : public CLogicObject, public ISceneFlashlight
{
    TV_RTTI_CLASS(CHighLight, CLogicObject)

public:
    static constexpr uint32_t kForceColorBit = 0x4;

    CHighLight();
    ~CHighLight() override;

    // Starts the highlight; ignored while it fades in. Called again while running, it restarts from the
    // delay (the parent and the inventory lock are kept from the first call).
    void Invoke();
    // Completes a text still being typed, else starts the fade-out.
    void RequestClose();
    // Flashlight: moves the spot object to the screen point and tests whether it reached or left the target.
    void SetFlashlightSpotCenter(const vec2& point);
    // The hint system's point for a running flashlight to glide to; the first running highlight takes it.
    static void RequestFlashlightTarget(const vec2& screenPoint);
    // Reflected; connected to the inventory's "OnItemPickFromInv".
    void OnAnyItemSelected();

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    bool LoadMissingField(const std::string& name, const std::string& groupPath,
                          const std::string& text) override;
    void EnterLocation() override;
    void LeaveLocation() override;
    void Destroy() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void OnVisibilityChange() override;
    void UpdateGfxColor() override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    bool KeyboardKeyDown(int32_t key) override;
    bool IsInteractive() const override { return m_Active; }
    bool IsHighlightActive() const override { return m_Active && m_FollowCursor; }
    bool IsFlashlightActive() const override { return IsHighlightActive(); }
    virtual bool IsFollowingCursor() const { return m_FollowCursor; }

    // Listener hooks while a flashlight is registered with the widgets input manager.
    void OnInputMouseMove(const std::shared_ptr<CWidget>& hovered, const vec2& position,
                          int32_t modifiers) override;
    void OnInputGestureUpdate(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture) override;
    void OnInputGestureEnd(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture) override;
    void OnInputGestureCancel(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture) override;
    void OnInputGestureRecognized(const std::shared_ptr<CWidget>& target,
                                  SGestureEventInfo* gesture) override;

    // ---- State the tests and the console read
    bool IsActive() const { return m_Active; }
    bool IsWaiting() const { return m_Waiting; }
    bool IsFadingIn() const { return m_FadingIn; }
    bool IsFadingOut() const { return m_FadingOut; }
    bool IsInReach() const { return m_InReach; }
    float GetAlpha() const { return m_Alpha; }
    // 1 with a background texture, else "Max alpha" / 255 ("Max alpha" kept in 0..255).
    float GetFullAlpha() const;
    const rect& GetOverlayUV() const { return m_UV; }
    std::shared_ptr<IGfxCustom2D> GetOverlay() const { return m_Overlay; }
    std::shared_ptr<CBaseLabel> GetLabel() const { return m_Label.lock(); }
    // The screen point the hole is drawn round.
    vec2 GetSpotCenter();

    void SetTarget(const std::shared_ptr<CWidget>& target);
    void SetLabel(const std::shared_ptr<CBaseLabel>& label);
    void SetFlashlightSpot(const std::shared_ptr<CHierarchyObject2D>& spot);

private:
    void DelayedInvoke();
    // From idle it remembers the parent to return to; a restart keeps the first run's.
    void ShowHighlight(bool fromIdle);
    void DoHideHighlight(bool fireFinished);
    void Tick(float dt);
    void FadeInStep(float dt);
    void FadeOutStep(float dt);
    bool UpdateTextTyping(float dt);
    void StartHiding();
    void ApplyAlpha();
    void UpdateOverlayColor();
    void BuildSpotMesh(bool create);
    void SetUpOverlay();
    void RecreateOverlay();
    void ConvertLegacyText();
    vec2 NativeSize();
    vec2 ScreenOrigin();
    // Flashlight helpers.
    void StartFlashlight();
    void FlashlightTick(float dt);
    bool ReachTests(const vec2& point, bool fromUpdate);
    vec2 PointerPosition(bool withDragOffset) const;
    vec2 LocalOf(const vec2& screen);
    vec2 ScreenOf(const vec2& local);
    bool IsZoomOpen() const;
    CBaseScene2D* OwnScene();

    reference_ptr<CWidget> m_Target;
    vec2 m_Offset{0.0f, 0.0f};
    float m_Radius = 100.0f;
    float m_ShowSpeed = 50.0f;
    float m_TextEnterDelay = 0.0f;
    std::string m_FullText;
    float m_ShowTime = 7.0f;
    int32_t m_MaxAlpha = 200;
    std::string m_SpotTexture = "spot.png";
    std::string m_BackgroundTexture;
    float m_DelayTime = 0.0f;
    bool m_FollowCursor = false;
    bool m_MoveToHUD = true;
    reference_ptr<CHierarchyObject2D> m_FlashlightSpot;
    bool m_CatchInput = true;
    float m_Alpha = 0.0f;
    float m_FadeTime = 0.3f;
    float m_DelayLeft = 0.0f;
    bool m_Waiting = false;
    bool m_FadingIn = false;
    bool m_FadingOut = false;
    bool m_Active = false;
    float m_ShownTimeLeft = 0.0f;
    float m_TypingClock = 0.0f;
    float m_TextDelayLeft = 0.0f;
    reference_ptr<CHierarchyObject> m_PreviousParent;
    // Whether this run holds an inventory lock; a restart must not take a second one.
    bool m_HoldsInventoryLock = false;

    bool m_InReach = false;
    bool m_Following = false;
    bool m_PointerSeen = false;
    bool m_Gliding = false;
    float m_FollowSpeed = 1100.0f;
    vec2 m_SpotTarget{0.0f, 0.0f};
    vec2 m_SpotCentre{0.0f, 0.0f};
    float m_ScaleReference = 100.0f;

    std::shared_ptr<IGfxCustom2D> m_Overlay;
    reference_ptr<CBaseLabel> m_Label;
    std::string m_LegacyText;
    std::string m_LegacyFont;
    float m_LegacyTextWidth = 450.0f;
    float m_LegacyLineSpacing = 0.0f;
    vec2 m_LegacyTextPosition{341.0f, 231.0f};
    rect m_UV{0.0f, 0.0f, 1.0f, 1.0f};
};
} // namespace Tovra
