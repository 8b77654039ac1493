#pragma once
// The clickable scene object that takes the player to another location of the project: a click (or a tap)
// plays its transition, fires "OnMove" and raises "Active"; the project's next update takes the raised
// switcher as its switch request. The concrete switchers (location, back, exit-game, ...) set the markers and
// override the queries.

#include <cstdint>
#include <memory>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/CLogicObject.h"

namespace Tovra
{
class CBaseScene2D;
class CProject_Hierarchy;
class CScenario;
class IHierarchy;
struct SEventCallInfo;

class CHierarchySwitcher : public CGameObject
{
    TV_RTTI_CLASS(CHierarchySwitcher, CGameObject)

public:
    // Bits of the object flag word.
    static constexpr uint32_t kActiveBit = 1u << 13;
    static constexpr uint32_t kSwitchActionMarkBit = 1u << 18;
    static constexpr uint32_t kOneTapSwitchBit = 1u << 25;
    static constexpr uint32_t kNoFadeBit = 1u << 26;
    static constexpr uint32_t kFixedSwitcherBit = 1u << 29;
    // Button kinds of FireClickEvents.
    static constexpr int32_t kMouseClick = 0;
    static constexpr int32_t kTap = 3;

    virtual void DoSwitchTarget();
    virtual void SwitchToTarget();
    virtual bool IsAvailable() const { return true; }
    virtual bool IsForceNewGame() const { return m_ForceNewGame; }
    virtual bool IsExitGame() const { return m_ExitGame; }
    virtual bool IsBack() const { return m_Back; }
    virtual void SetTarget(const std::shared_ptr<CProject_Hierarchy>& target);
    virtual std::shared_ptr<IHierarchy> GetTargetLoadedHierarchy() const;
    virtual std::string GetHintImage() const;
    // "Is On Diary Map" for location and back switchers, true for plain ones, false for ways into scenes.
    virtual bool IsLocationSwitch() const { return true; }
    bool IsOnDiaryMap() const { return IsLocationSwitch(); }
    virtual bool CheckConditions();
    virtual bool CanUse() const;
    virtual bool ShowsCursorContext() const { return false; }
    virtual bool IsNoFade() const { return (m_BoolFields & kNoFadeBit) != 0; }
    virtual void ShowTouchContextAgain();
    virtual void HideTouchContext();
    virtual bool IsTouchContextShown() const { return m_TouchContextShown; }

    std::shared_ptr<CProject_Hierarchy> GetTargetHierarchy() const;
    bool NeedsTwoTaps() const;
    std::shared_ptr<CBaseScene2D> FindParentScene() const;
    bool ToggleTouchContext();
    bool ShowTouchContext();
    void MarkActionSwitch();

    bool IsActive() const { return (m_BoolFields & kActiveBit) != 0; }
    // Writes "Active" through its field, so the property-change handling runs.
    void SetActive(bool active);
    bool HasSwitchActionMark() const { return (m_BoolFields & kSwitchActionMarkBit) != 0; }
    bool IsOneTapSwitch() const { return (m_BoolFields & kOneTapSwitchBit) != 0; }
    bool IsFixedSwitcher() const { return (m_BoolFields & kFixedSwitcherBit) != 0; }
    const std::string& GetCursor() const { return m_Cursor; }
    const std::string& GetCustomCursor() const { return m_CustomCursor; }
    int32_t GetTapShowsContextFirst() const { return m_TapShowsContextFirst; }

    void EnterLocation() override;
    void LeaveLocation() override;
    void OnCreate(bool loading) override;
    void OnPropertyChange(const CClassField* field) override;
    virtual void OnGestureElsewhere(const std::shared_ptr<CHierarchyObject>& target);
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireClickEvents(int32_t buttonKind, const vec2& position) override;

protected:
    // The cursor request of the hover level; the empty name takes it back.
    void SetHoverCursor(const std::string& name);
    // Writes "Cursor" through its field, so the change is heard as an edit.
    void SetCursorName(const std::string& name);

    // Per-class markers and the touch-context choice of the concrete switchers.
    bool m_ExitGame = false;
    bool m_ForceNewGame = false;
    bool m_Back = false;
    int32_t m_TapShowsContextFirst = 0;

private:
    std::string m_Cursor = "Default";
    std::string m_CustomCursor;
    reference_ptr<CProject_Hierarchy> m_Target;
    reference_ptr<CScenario> m_OnHighlightScenario;
    reference_ptr<CScenario> m_OnSwitchTargetScenario;
    std::string m_HintImage;
    std::string m_CursorContextText;
    std::string m_SwitchSound;
    bool m_ZoomEnable = false;
    float m_TargetScale = 170.0f;
    bool m_CustomOffsetEnable = false;
    vec2 m_CustomOffset{0.0f, 0.0f};

    std::weak_ptr<CScenario> m_TouchContextScenario;
    bool m_TouchContextShown = false;
    bool m_PlaceContextLabel = false;
};
} // namespace Tovra
