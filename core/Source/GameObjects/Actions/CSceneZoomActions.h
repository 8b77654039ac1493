#pragma once
// Actions that change a scene's view: switch it to a zooming rectangle (or back to its own area), and make
// sure it is zoomed in (or out) at least to a factor. Both act on "Target Scene", or on the action's nearest
// ancestor scene when that is empty, and answer false when there is no scene.

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/Objects/CBaseScene2D.h"

namespace Tovra
{
class CZoomingRectangle;

class CSetZoomingRectangleAction : public CActionLogic
{
    TV_RTTI_CLASS(CSetZoomingRectangleAction, CActionLogic)

public:
    reference_ptr<CBaseScene2D> m_TargetScene;
    reference_ptr<CZoomingRectangle> m_ZoomingRectangle;
    float m_Time = 1.0f;

protected:
    bool DoFireAction() override;
};

class CEnsureSceneZoomAction : public CActionLogic
{
    TV_RTTI_CLASS(CEnsureSceneZoomAction, CActionLogic)

public:
    reference_ptr<CBaseScene2D> m_TargetScene;
    float m_ZoomFactor = 1.1f;
    float m_Time = 0.25f;
    bool m_ZoomShouldBeGreater = true;

protected:
    bool DoFireAction() override;
};
} // namespace Tovra
