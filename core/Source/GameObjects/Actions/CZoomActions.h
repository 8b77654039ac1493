#pragma once
// The actions that frame a location's scene and advance the game by itself: zooming a 2-D scene onto a point
// or back out, blocking the player's zooming, a short scale animation on one object, starting a sudden-zoom
// object, counting down a zoom content's expiry and starting the project's fast-forward auto-play.

#include <memory>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CBaseScene2D;
class CFullscreenZoomLogic;
class CHierarchyObject2D;
class CSuddenZoom;
class CZoomContent;

class CBlockZoomingAction : public CActionLogic
{
    TV_RTTI_CLASS(CBlockZoomingAction, CActionLogic)

public:
    reference_ptr<CBaseScene2D> m_Target;

protected:
    bool DoFireAction() override;
};

class CUnblockZoomingAction : public CActionLogic
{
    TV_RTTI_CLASS(CUnblockZoomingAction, CActionLogic)

public:
    reference_ptr<CBaseScene2D> m_Target;

protected:
    bool DoFireAction() override;
};

// Zooms the scene back to factor 1 about its zoom anchor.
class CUnzoomAction : public CActionLogic
{
    TV_RTTI_CLASS(CUnzoomAction, CActionLogic)

public:
    reference_ptr<CBaseScene2D> m_Target;
    float m_Time = 1.0f;
    bool m_BlockZooming = false;

protected:
    bool DoFireAction() override;
};

// Zooms the scene in, with its own maximum factor, so that "Position" ends in the middle of the view.
class CZoomToPointAction : public CActionLogic
{
    TV_RTTI_CLASS(CZoomToPointAction, CActionLogic)

public:
    reference_ptr<CBaseScene2D> m_Target;
    vec2 m_Position{0.0f, 0.0f};
    float m_Time = 1.0f;
    bool m_BlockZooming = false;

protected:
    bool DoFireAction() override;
};

// Animates the scale of one object from "Start scale" to "End scale" over "Zoom time", in its own update.
class CSuddenZoomAction : public CActionLogic
{
    TV_RTTI_CLASS(CSuddenZoomAction, CActionLogic)

public:
    // The shortest animation: a shorter or non-finite time would never reach the end scale (or divide by 0).
    static constexpr float kMinZoomTime = 0.01f;

    void Update(float frameTime) override;
    bool IsRunning() const { return m_Running; }
    float GetElapsed() const { return m_Elapsed; }

    reference_ptr<CHierarchyObject2D> m_ZoomTarget;
    vec2 m_StartScale{1.0f, 1.0f};
    vec2 m_EndScale{2.0f, 2.0f};
    float m_ZoomTime = 0.3f;

protected:
    bool DoFireAction() override;

private:
    bool m_Running = false;
    float m_Elapsed = 0.0f;
};

class CStartSuddenZoomAction : public CActionLogic
{
    TV_RTTI_CLASS(CStartSuddenZoomAction, CActionLogic)

public:
    reference_ptr<CSuddenZoom> m_Target;

protected:
    bool DoFireAction() override;
};

// Counts down the expiry of a zoom content: the one named, else the one that holds the action, else the
// fullscreen zoom logic above the action.
class CDecZoomCounterAction : public CActionLogic
{
    TV_RTTI_CLASS(CDecZoomCounterAction, CActionLogic)

public:
    // The dry run never changes a counter: it only lets the expiry's actions answer when this decrement
    // would be the last.
    bool DoFakeFireAction() override;
    std::shared_ptr<CZoomContent> GetZoomContent() const;
    std::shared_ptr<CFullscreenZoomLogic> GetFullscreenZoomLogic() const;

    reference_ptr<CZoomContent> m_Target;

protected:
    bool DoFireAction() override;
};

// Starts the project's auto-play; the project ends it once "Stop Conditions" hold.
class CFastForwardAction : public CActionLogic
{
    TV_RTTI_CLASS(CFastForwardAction, CActionLogic)

public:
    // Whether the auto-play is to end: every entry of "Stop Conditions" holds (an empty list holds).
    bool CheckStopConditions();

    bool m_WithResources = false;

protected:
    bool DoFireAction() override;
};
} // namespace Tovra
