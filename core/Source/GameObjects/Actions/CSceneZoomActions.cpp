/*
 * Both actions find their scene through ResolveScene and then ask it for a timed change of view.
 * One passes its zooming rectangle straight on; the other compares the scene's present factor with
 * its own and zooms only when the wanted side isn't reached yet.
 */
#include "core/Source/GameObjects/Actions/CSceneZoomActions.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Objects/CZoomingRectangle.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSetZoomingRectangleAction, 0)
TV_RTTI_IMPLEMENT(CEnsureSceneZoomAction, 0)

namespace
{
std::shared_ptr<CBaseScene2D> ResolveScene(const reference_ptr<CBaseScene2D>& target,
                                           const CHierarchyObject* action)
{
    // The fallback is taken for a reference that names a scene but can't be resolved as well as
    // for an empty one, so such an action works on its ancestor scene instead of failing.
    if (std::shared_ptr<CBaseScene2D> scene = target.lock())
        return scene;
    return FindParentScene(action);
}
} // namespace

bool CSetZoomingRectangleAction::DoFireAction()
{
    std::shared_ptr<CBaseScene2D> scene = ResolveScene(m_TargetScene, this);
    if (!scene)
        return false;
    // The rectangle isn't checked first: an empty reference is a valid request, the way back to
    // the scene's own area.
    scene->SetExternalZoomingRectangle(m_ZoomingRectangle, m_Time);
    return true;
}

bool CSetZoomingRectangleAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target Scene", &CSetZoomingRectangleAction::m_TargetScene));
    type->AddField(
        CreateField("", "ZoomingRectangle to set", &CSetZoomingRectangleAction::m_ZoomingRectangle));
    type->AddField(CreateField("", "Time of action", &CSetZoomingRectangleAction::m_Time));
    return true;
}

bool CEnsureSceneZoomAction::DoFireAction()
{
    std::shared_ptr<CBaseScene2D> scene = ResolveScene(m_TargetScene, this);
    if (!scene)
        return false;
    const SZoomArea area = scene->GetZoomArea();
    // The factor is the ratio of heights: an area 1536 high over a view 768 high gives 2. With a
    // wanted factor of 1.1 and "Zoom Should Be Greater" set, 1.1 < 2 and nothing happens; with it
    // cleared, the scene is zoomed to 1.1. An equal factor counts as reached only when the flag is
    // cleared.
    const float current = area.Height() / scene->GetViewSize().y;
    if ((m_ZoomShouldBeGreater && m_ZoomFactor < current) ||
        (!m_ZoomShouldBeGreater && m_ZoomFactor >= current))
        return true;
    // The middle of the present area, so the zoom changes the scale around it: edges at 100 and
    // 300 give 200.
    const vec2 center{(area.m_Rect.left + area.m_Rect.right) * 0.5f,
                      (area.m_Rect.top + area.m_Rect.bottom) * 0.5f};
    scene->ZoomCenteredOn(center, m_Time, m_ZoomFactor, true);
    return true;
}

bool CEnsureSceneZoomAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target Scene", &CEnsureSceneZoomAction::m_TargetScene));
    type->AddField(CreateField("", "Zoom Factor", &CEnsureSceneZoomAction::m_ZoomFactor));
    type->AddField(CreateField("", "Time", &CEnsureSceneZoomAction::m_Time));
    type->AddField(
        CreateField("", "Zoom Should Be Greater", &CEnsureSceneZoomAction::m_ZoomShouldBeGreater)) |
        FieldDescription(
            "If checked zooming will be performed if actual scene have factor less than Zoom Factor "
            "property, otherwise if greater");
    return true;
}
} // namespace Tovra
