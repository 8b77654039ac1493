#pragma once
// A rope or hose the player drags and drops: the object itself is its free end, and a textured ribbon hangs
// between it and a fixed start (the position of "Start Pos Widget"), simulated by a cord of points and drawn
// through three custom drawables: the rope and two glows that pulse while it is highlighted. Dropped on
// "Target Widget" it fires "OnRopeAttached"; dropped anywhere else the end flies back to where it rested.
// Its hint hook lets the hint system point at it and attach it.

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/CLogicObject.h"

namespace Tovra
{
class CRopeHintHook;
class CRopeObjectCord;
class IGfxCustom2D;

class CRopeObject : public CGameObject
{
    TV_RTTI_CLASS(CRopeObject, CGameObject)

public:
    // The step value of every frame and of every move of the end, and of the settle after creation.
    static constexpr float kFrameStep = 0.35f;
    static constexpr float kSettleStep = 0.5f;
    static constexpr int32_t kSettleSteps = 100;
    static constexpr int32_t kRestingLayer = 7;
    static constexpr int32_t kHeldLayer = 14;
    static constexpr int32_t kCursorPriority = 5;
    static constexpr float kFlightHome = 0.5f;

    CRopeObject();

    void Update(float frameTime) override;
    void RefreshRenderState() override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void OnVisibilityChange() override;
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
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

    bool IsHintAvailable() const override;
    virtual bool AttachByHint();
    bool ShowHint() override;
    virtual void UpdateCursor();

    const std::shared_ptr<CRopeObjectCord>& GetCord() const { return m_Cord; }
    const std::shared_ptr<IGfxCustom2D>& GetRopeDrawable() const { return m_Rope; }
    const std::shared_ptr<IGfxCustom2D>& GetWhiteGlow() const { return m_WhiteGlow; }
    const std::shared_ptr<IGfxCustom2D>& GetColouredGlow() const { return m_ColouredGlow; }
    const vec2& GetRestPosition() const { return m_RestPosition; }
    bool IsHighlighted() const { return m_Highlighted; }
    bool AreDrawablesInStartSpace() const { return m_InStartSpace; }
    std::shared_ptr<CRopeHintHook> GetHintHook() const;

private:
    void CreateRope();
    void DetachDrawables();
    void MakeCord();
    void Settle();
    // The two ends in the space the drawables draw in.
    void StepPositions(vec2& ownEnd, vec2& startEnd);
    void StepOnce();
    void BuildAll(bool rebuild);
    void SetDrawablesLayer(int32_t layer);
    void HighlightOn();
    void HighlightOff();
    void PulseHighlight(float frameTime);
    bool IsDropOnTarget(const std::shared_ptr<CWidget>& dropTarget) const;
    void GoHome(const vec2& absolute);
    bool IsInspectionOnly() const;

    reference_ptr<CWidget> m_StartPosWidget;
    reference_ptr<CWidget> m_TargetWidget;
    float m_RopeLength = 500.0f;
    float m_RopeWidth = 20.0f;
    uint32_t m_JointsCount = 15;
    vec2 m_Gravity{30.0f, 20.0f};
    float m_UpdateTimeMultiplier = 7.0f;
    std::string m_RopeTexture;
    bool m_Hint = true;
    std::string m_CursorType = "Use";
    reference_ptr<CRopeHintHook> m_HintHook;

    reference_ptr<CWidget> m_WorkingStart;
    vec2 m_RestPosition{0.0f, 0.0f};
    std::shared_ptr<CRopeObjectCord> m_Cord;
    std::shared_ptr<IGfxCustom2D> m_Rope;
    std::shared_ptr<IGfxCustom2D> m_WhiteGlow;
    std::shared_ptr<IGfxCustom2D> m_ColouredGlow;
    bool m_GeometryBuilt = false;
    bool m_InStartSpace = false;
    int32_t m_Iterations = 8;
    int32_t m_Stiffness = 1;
    bool m_Hovered = false;
    bool m_VisibilityPending = false;
    bool m_Highlighted = false;
    color m_GlowColour{0.75f, 0.66f, 0.008f, 1.0f};
    float m_PulsePhase = 0.0f;
    float m_PulseStrength = 0.9f;
};
} // namespace Tovra
