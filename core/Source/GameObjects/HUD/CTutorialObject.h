#pragma once
// One step of the game's tutorial: a pop-up that shows over a location when its conditions hold, lets the
// player touch only its targets (and its own widgets, the HUD's menu button, its skip control) through input
// layer 10, answers a click on a target with that target's "OnClickTarget" list and is closed by content.
// Whether it was shown lives in the location ("Tutorial finished", saved with it); the profile holds only the
// player's switch for all tutorials. One tutorial is active at a time.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CZoomingRectangle;
struct SEventCallInfo;
struct SGestureEventInfo;

class CTutorialObject : public CWidget
{
    TV_RTTI_CLASS(CTutorialObject, CWidget)

public:
    // The active-widget filter layer an active tutorial owns.
    static constexpr int32_t kInputLayer = 10;
    // How many targets have a click list of their own.
    static constexpr int32_t kNumberedTargets = 8;

    ~CTutorialObject() override;

    // The active tutorial; empty while none is.
    static std::shared_ptr<CTutorialObject> GetInstance() { return s_Active.lock(); }
    static bool IsAnyTutorialActive() { return !s_Active.expired(); }

    virtual void ActivateTutorial();
    virtual void DeactivateTutorial();
    virtual void ConnectEventsToTargets(const std::shared_ptr<CWidget>& target);
    // True when it was visible already or is shown now; false (and finished) when it may not show.
    virtual bool ShowTutorial();
    virtual void CloseTutorial(bool markFinished);

    void TargetClicked(const SEventCallInfo& info);
    void SkipTutorial(const SEventCallInfo& info);
    void SkipTutorialConfirm(const SEventCallInfo& info);
    void SetTutorialAsNotCompulsory() { m_Compulsory = false; }

    bool IsTutorialFinished() const { return m_TutorialFinished; }
    void SetTutorialFinished(bool finished) { m_TutorialFinished = finished; }
    bool IsTutorialActive() const { return IsVisible(); }
    bool IsCompulsory() const { return m_Compulsory; }

    void Update(float frameTime) override;
    void EnterLocation() override;
    void LeaveLocation() override;
    // A tutorial pop-up never takes clicks itself: they pass to what lies under it.
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnFadeOutFinished() override;
    void Destroy() override;
    // Old files stored the targets one by one as "Target1" .. "Target8": they load into "Targets".
    std::shared_ptr<CClassField> FindLegacyField(const std::string& name, const std::string& groupPath,
                                                 bool& wholeValue) override;

    // The name of the i-th target's field (from 0) in old files, and of the list fired when it is clicked.
    static std::string TargetFieldName(int32_t index);
    static std::string TargetEventName(int32_t index);
    size_t GetTargetCount() const { return m_Targets.size(); }
    std::shared_ptr<CHierarchyObject> GetTarget(size_t index) const;
    void AddTarget(const std::shared_ptr<CHierarchyObject>& target);
    void ClearTargets() { m_Targets.clear(); }
    // The widgets the targets stand for, in order: the position in this list is what a click reports.
    std::vector<std::shared_ptr<CWidget>> CollectTargets() const;
    // The tutorial's own hierarchy shows a dialog.
    bool IsDialogOpen() const;

private:
    bool CanShowTutorial() const;
    static bool IsTutorialEnabledForProfile();
    void ConnectSkipButton();
    void DisconnectEventsFromTargets();
    void SetZoomingRectangleActive(bool on);

    static std::weak_ptr<CTutorialObject> s_Active;

    std::vector<reference_ptr<CHierarchyObject>> m_Targets;
    bool m_TutorialFinished = false;
    bool m_Compulsory = false;
    reference_ptr<CWidget> m_SkipButton;
    float m_FadeTime = 0.25f;
    bool m_AllConditions = true;
    bool m_HOLabelsAreTargets = false;
    reference_ptr<CZoomingRectangle> m_ZoomingRectangle;
    // The guide's input layer is lifted while a dialog is open over it (see Update).
    bool m_HeldForDialog = false;
};

// A tutorial with an OK and a Cancel button, swapped once on the platforms whose dialogs put OK first.
class CTutorialStartObject : public CTutorialObject
{
    TV_RTTI_CLASS(CTutorialStartObject, CTutorialObject)

public:
    bool ShowTutorial() override;
    bool AreButtonsAlreadyReversed() const { return m_ButtonsAlreadyReversed; }

private:
    reference_ptr<CWidget> m_OkButton;
    reference_ptr<CWidget> m_CancelButton;
    bool m_ButtonsAlreadyReversed = false;
};

// A tutorial that teaches a gesture: one of the listed kinds over a target (or over empty space when it has
// none) plays the role of the click and fires "OnGestureRecognized".
class CGestureTutorialObject : public CTutorialObject
{
    TV_RTTI_CLASS(CGestureTutorialObject, CTutorialObject)

public:
    CGestureTutorialObject();

    void ActivateTutorial() override;
    void DeactivateTutorial() override;
    // A gesture on a target stands for its click: no click is connected.
    void ConnectEventsToTargets(const std::shared_ptr<CWidget>& /*target*/) override {}
    void HandleGesture(const std::shared_ptr<CWidget>& widget);
    void UpdatePinchTypeVisibility();
    const std::vector<int32_t>& GetGestureNames() const { return m_GestureNames; }
    void SetGestureNames(std::vector<int32_t> kinds) { m_GestureNames = std::move(kinds); }
    void AddExcludedObject(const std::shared_ptr<CWidget>& widget) { m_ExcludedObjects.emplace_back(widget); }

    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    bool LoadMissingField(const std::string& name, const std::string& groupPath, const std::string& text) override;
    void OnInputMouseDown(const std::shared_ptr<CWidget>& widget, const vec2& position, int32_t key) override;
    void OnInputGestureEnd(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture) override;
    void OnInputGestureCancel(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture) override;
    void OnInputGestureRecognized(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture) override;

private:
    bool IsListed(int32_t kind) const;
    bool PassesPinchType(const SGestureEventInfo& gesture) const;

    std::vector<int32_t> m_GestureNames{0};
    int32_t m_PinchType = 0;
    std::vector<reference_ptr<CWidget>> m_ExcludedObjects;
    bool m_BlockIfDialogOpened = false;
};

// A tutorial that answers every touch beside its targets with "On Miss Tap".
class CLocationSwitcherTutorialObject : public CTutorialObject
{
    TV_RTTI_CLASS(CLocationSwitcherTutorialObject, CTutorialObject)

public:
    void ActivateTutorial() override;
    void DeactivateTutorial() override;
    void OnAnyTouch(const std::shared_ptr<CWidget>& widget);
    // Only the objects "Targets" names count, compared by identity.
    bool IsTarget(const std::shared_ptr<CHierarchyObject>& object) const;

    void OnInputMouseDown(const std::shared_ptr<CWidget>& widget, const vec2& /*position*/, int32_t /*key*/) override
    {
        OnAnyTouch(widget);
    }
    void OnInputGestureStart(const std::shared_ptr<CWidget>& target, SGestureEventInfo* /*gesture*/) override
    {
        OnAnyTouch(target);
    }
    void OnInputGestureRecognized(const std::shared_ptr<CWidget>& target, SGestureEventInfo* /*gesture*/) override
    {
        OnAnyTouch(target);
    }
};
} // namespace Tovra
