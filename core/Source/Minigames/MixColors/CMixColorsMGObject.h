#pragma once
// The pieces of the colour-mixing minigame. Each holds a colour name and an amount (decimal text); the player
// drags or grabs one (the used piece) onto another (the recipient), which decides whether it takes it from
// its "InputObjects" and the two states, and then both change state while the used piece pours in its rig.
// A refused or misplaced piece flies home. Sources give one colour without end, cleaners empty what is
// poured on them, mixers combine colours by their rules, measures take amounts up to their capacity and
// targets want one colour in one amount.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"

namespace Tovra
{
class CMixColorsMGCompoundColor;
class CMixColorsMinigame;
class CPanel;
class CScenario;

class CMixColorsMGObject : public CMinigameObject
{
    TV_RTTI_CLASS(CMixColorsMGObject, CMinigameObject)

public:
    static constexpr int32_t kColorProperty = 0;
    static constexpr int32_t kAmountProperty = 1;
    static constexpr int32_t kRestLayer = 7;
    static constexpr int32_t kFlyingLayer = 12;
    static constexpr int32_t kCarriedLayer = 13;
    // "State Cursor" at this value was never chosen: the piece's "Over cursor" is taken at load.
    static constexpr int32_t kUnchosenCursor = 41;
    static constexpr int32_t kDefaultNoStateCursor = 7;
    // A drop farther than this from the start position is a bad drop.
    static constexpr float kBadDropDistance = 150.0f;

    ~CMixColorsMGObject() override;

    std::string GetStateProperty(int32_t index) const;
    const std::string& GetColorName() const { return m_Color; }
    const std::string& GetAmountText() const { return m_Amount; }
    const std::string& GetPreviousColor() const { return m_PreviousColor; }
    void SetStateProperty(int32_t index, const std::string& value);
    color GetDisplayColor() const;
    std::shared_ptr<CMixColorsMinigame> GetMinigame() const { return m_Minigame.lock(); }
    const vec2& GetStartPosition() const { return m_StartPosition; }
    void SetStartPosition(const vec2& position) { m_StartPosition = position; }
    bool CanBeMoved() const { return m_CanBeMoved; }
    void SetCanBeMoved(bool movable) { m_CanBeMoved = movable; }
    void AddInputObject(const std::shared_ptr<CMixColorsMGObject>& piece);
    void SetAnimationRoot(const std::shared_ptr<CWidget>& root);
    void AddColorDependentObject(const std::shared_ptr<CHierarchyObject2D>& object);
    int32_t GetStateCursor() const { return m_StateCursor; }
    int32_t GetNoStateCursor() const { return m_NoStateCursor; }
    bool IsStateChangePending() const { return m_StateChangePending; }
    const std::shared_ptr<CScenario>& GetPourScenario() const { return m_PourScenario; }

    // An inventory item object dropped on the piece fires "OnItemDropped"; any other object nothing.
    void ObjectDroppedByDrag(const std::shared_ptr<CHierarchyObject>& dropped);
    void ObjectDroppedByGrab(const std::shared_ptr<CHierarchyObject>& dropped) { ObjectDroppedByDrag(dropped); }

    // ---- The use protocol and its animations, overridden by the pieces
    virtual void StartStateChangeAnimation() {}
    virtual void OnStateChangeAnimEnd() {}
    // Whether the used piece is one of "InputObjects"; "OnIncorrectObjectUsed" when not.
    virtual bool AcceptsInput(const std::shared_ptr<CMixColorsMGObject>& used);
    virtual bool CanInteract(const std::shared_ptr<CMixColorsMGObject>& used, bool fire);
    virtual bool ReceiveObject(const std::shared_ptr<CMixColorsMGObject>& used);
    virtual void Interact(const std::shared_ptr<CMixColorsMGObject>& used);
    virtual void PlayPourAnimation(const vec2& pourPoint);
    // The end of the pour rig's scenario (the reflected "OnAnimationEnd"); not the panel's own animation end.
    virtual void OnPourAnimationEnd();
    virtual bool IsEmpty() const { return m_Color.empty(); }
    virtual void ClearState();
    virtual void StartStateChange(bool /*immediate*/) {}
    virtual void SetMinigame(const std::shared_ptr<CMixColorsMinigame>& minigame);

    // ---- Overrides
    void Update(float frameTime) override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;
    void OnLoad() override;
    void OnFlightFinishedHook() override { FlightFinished(); }
    // A state change waiting for its delay counts as animating, so a fast-forward starts its fade at once.
    bool IsAnimating(float& remaining) override;
    void FastForward() override;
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
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

protected:
    // The index CanInteract leaves out: -1 none, 0 the colour, 1 the amount.
    void SetIgnoredStateProperty(int32_t index) { m_IgnoredStateProperty = index; }
    bool HasInputObject(const std::shared_ptr<CMixColorsMGObject>& used) const;
    void RefreshStateCursor();
    // The common start of a state change of a mixer or a measure; hasPanels false gives no busy count,
    // since no fade would give it back.
    void BeginStateChange(bool immediate, bool hasPanels);
    std::string& ColorState() { return m_Color; }
    std::string& AmountState() { return m_Amount; }

private:
    void FlightFinished();
    void ReturnFlight(const vec2& from);
    void UseOn(const std::shared_ptr<CMixColorsMGObject>& recipient);
    void HighlightOver(const std::shared_ptr<CWidget>& over);
    void ShowContextText();
    void HideContextText();
    void StartGrabEffect();
    void MoveGrabEffect();
    void StopGrabEffect();
    // The drop object as a recipient other than this piece; empty for anything else.
    std::shared_ptr<CMixColorsMGObject> RecipientOf(const std::shared_ptr<CWidget>& drop) const;
    bool IsFarFromStart();

    int32_t m_NoStateCursor = kDefaultNoStateCursor;
    bool m_CanBeMoved = false;
    std::vector<reference_ptr<CMixColorsMGObject>> m_InputObjects;
    vec2 m_AnimationPivotOffset{0.0f, 0.0f};
    reference_ptr<CWidget> m_AnimationRoot;
    std::vector<reference_ptr<CHierarchyObject2D>> m_ColorDependentObjects;
    std::string m_OnPickSound;
    std::string m_ContextName;
    reference_ptr<CMixColorsMinigame> m_Minigame;
    std::string m_Color;
    std::string m_Amount;
    int32_t m_StateCursor = kUnchosenCursor;

    int32_t m_IgnoredStateProperty = -1;
    vec2 m_StartPosition{0.0f, 0.0f};
    std::string m_PreviousColor;
    float m_StateChangeDelay = -1.0f;
    bool m_StateChangePending = false;
    vec2 m_PourPosition{0.0f, 0.0f};
    std::weak_ptr<CHierarchyObject> m_PourParent;
    int32_t m_PourIndex = 0;
    std::shared_ptr<CScenario> m_PourScenario;
    bool m_Pouring = false;
};

class CMixColorsMGColorSource : public CMixColorsMGObject
{
    TV_RTTI_CLASS(CMixColorsMGColorSource, CMixColorsMGObject)

public:
    CMixColorsMGColorSource();
    void OnPropertyChange(const CClassField* field) override;
    void SetColorName(const std::string& name);

private:
    std::string m_ColorName;
};

class CMixColorsMGCleaner : public CMixColorsMGObject
{
    TV_RTTI_CLASS(CMixColorsMGCleaner, CMixColorsMGObject)

public:
    bool ReceiveObject(const std::shared_ptr<CMixColorsMGObject>& used) override;
    void Interact(const std::shared_ptr<CMixColorsMGObject>& used) override;
};

class CMixColorsMGConditionObject : public CMixColorsMGObject
{
    TV_RTTI_CLASS(CMixColorsMGConditionObject, CMixColorsMGObject)

public:
    CMixColorsMGConditionObject();
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    bool IsSolved() const override { return m_AlreadySolved; }
    void Solve() override;
    bool CanInteract(const std::shared_ptr<CMixColorsMGObject>& used, bool fire) override;
    void Interact(const std::shared_ptr<CMixColorsMGObject>& used) override;
    void SetRequirement(const std::string& colorName, int32_t amount);

private:
    void ApplyRequiredColor();
    void ApplyRequiredAmount();

    std::string m_RequiredColor;
    int32_t m_RequiredAmount = 1;
    bool m_AlreadySolved = false;
};

class CMixColorsMGColorMixer : public CMixColorsMGObject
{
    TV_RTTI_CLASS(CMixColorsMGColorMixer, CMixColorsMGObject)

public:
    CMixColorsMGColorMixer();
    void StartStateChangeAnimation() override;
    void OnStateChangeAnimEnd() override;
    bool CanInteract(const std::shared_ptr<CMixColorsMGObject>& used, bool fire) override;
    void Interact(const std::shared_ptr<CMixColorsMGObject>& used) override;
    void StartStateChange(bool immediate) override;
    void SetPanels(const std::shared_ptr<CPanel>& panel1, const std::shared_ptr<CPanel>& panel2);
    // The first rule of "Mixable colors" that mixes a with b; null when none.
    const CMixColorsMGCompoundColor* FindRule(const std::string& a, const std::string& b) const;

private:
    reference_ptr<CPanel> m_Panel1;
    reference_ptr<CPanel> m_Panel2;
};

class CMixColorsMGMeasure : public CMixColorsMGObject
{
    TV_RTTI_CLASS(CMixColorsMGMeasure, CMixColorsMGObject)

public:
    CMixColorsMGMeasure();
    void StartStateChangeAnimation() override;
    void OnStateChangeAnimEnd() override;
    bool CanInteract(const std::shared_ptr<CMixColorsMGObject>& used, bool fire) override;
    void Interact(const std::shared_ptr<CMixColorsMGObject>& used) override;
    void StartStateChange(bool immediate) override;
    void SetCapacity(int32_t capacity) { m_Capacity = capacity; }
    int32_t GetCapacity() const { return m_Capacity; }
    void AddFillPanel(const std::shared_ptr<CPanel>& panel);

private:
    std::shared_ptr<CPanel> FirstFillPanel() const;

    int32_t m_Capacity = 0;
    std::vector<reference_ptr<CPanel>> m_FillPanels;
};
} // namespace Tovra
