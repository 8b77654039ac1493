// The player-facing half of the 2-D scene: following drag and pinch gestures to pan and zoom the view, and
// scrolling the view by itself while something is carried near a screen edge.

#include <algorithm>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/HierarchyAndObjects/Interfaces/ISceneGestureQuestions.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/CWidgetsInputManager.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
namespace
{
vec2 WideScreenSize()
{
    const SScreenSize& size = CurrentProjectWideScreenSize();
    if (size.m_Width <= 0 || size.m_Height <= 0)
        return vec2{1024.0f, 768.0f};
    return vec2{static_cast<float>(size.m_Width), static_cast<float>(size.m_Height)};
}

// Carried objects of these classes move themselves and never scroll the scene.
bool IsSelfMovingWidget(const std::shared_ptr<CHierarchyObject>& target)
{
    for (const char* name : {"CDragWidget", "CInventoryGrabWidget"})
    {
        if (std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(name); type && target->IsKindOf(type))
            return true;
    }
    return false;
}

bool Overlaps(const rect& a, const rect& b)
{
    const float width = std::min(a.right, b.right) - std::max(a.left, b.left);
    const float height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return width > 0.0f && height > 0.0f;
}

std::shared_ptr<IWidgetsInputManager> SceneWidgetsInputManager()
{
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    return input ? input->GetWidgetsInputManager() : nullptr;
}

bool IsDragType(int32_t type)
{
    return type == GESTURE_DRAG || type == GESTURE_SCENE_DRAG;
}
} // namespace

const std::set<int32_t>& CBaseScene2D::GetListenedGestures()
{
    static const std::set<int32_t> s_Kinds{GESTURE_DRAG, GESTURE_PINCH, GESTURE_SCENE_DRAG};
    return s_Kinds;
}

void CBaseScene2D::RegisterGestureListener()
{
    if (std::shared_ptr<IWidgetsInputManager> manager = SceneWidgetsInputManager())
        manager->AddListener(GetSelfAs<CHierarchyObject>(), GetListenedGestures());
}

void CBaseScene2D::UnregisterGestureListener()
{
    if (std::shared_ptr<IWidgetsInputManager> manager = SceneWidgetsInputManager())
        manager->RemoveListener(this);
}

bool CBaseScene2D::IsUserDragAllowed()
{
    const SZoomArea area = GetZoomArea();
    const float dx = area.Width() - m_ViewSize.x;
    const float dy = area.Height() - m_ViewSize.y;
    if (!(dx * dx + dy * dy > 0.25f))
        return false;
    if (!area.m_AllowUserDragging)
        return false;
    ISceneGestureQuestions& questions = SceneGestureQuestions();
    if (questions.IsZoomOpen() || m_ZoomingBlocked || m_Animating)
        return false;
    ISceneEnvironment* environment = SceneServices().m_Environment;
    if (environment && !environment->IsSceneZoomEnabled())
        return false;
    if (std::shared_ptr<IHierarchyProject> project = GetProject(); project && project->IsInGameMenuShown())
        return false;
    if (m_pHierarchy != nullptr && m_pHierarchy->GetTopDialog())
        return false;
    if (questions.IsMinigameInPlay() || questions.IsDiaryOpen() ||
        questions.IsNewObjectPanelShowing())
        return false;
    if (questions.IsTravelMapOpen(m_pHierarchy))
        return false;
    return true;
}

bool CBaseScene2D::IsUserZoomAllowed()
{
    if (!(GetMaxZoomFactor() > 1.0f))
        return false;
    const SZoomArea area = GetZoomArea();
    if (!area.m_AllowUserZooming)
        return false;
    ISceneGestureQuestions& questions = SceneGestureQuestions();
    if (questions.IsZoomOpen() || m_ZoomingBlocked || m_Animating)
        return false;
    ISceneEnvironment* environment = SceneServices().m_Environment;
    if (environment && !environment->IsSceneZoomEnabled())
        return false;
    if (std::shared_ptr<IHierarchyProject> project = GetProject(); project && project->IsInGameMenuShown())
        return false;
    if (m_pHierarchy != nullptr && m_pHierarchy->GetTopDialog())
        return false;
    if (questions.IsMinigameInPlay() || questions.IsDiaryOpen() ||
        questions.IsNewObjectPanelShowing())
        return false;
    if (questions.IsTravelMapOpen(m_pHierarchy))
        return false;
    return true;
}

bool CBaseScene2D::StartUserDrag(const std::shared_ptr<CHierarchyObject>& target)
{
    ISceneGestureQuestions& questions = SceneGestureQuestions();
    m_BottomEdgeEnabled = !(target && questions.IsInsideInventory(target));
    return IsUserDragAllowed();
}

bool CBaseScene2D::StartUserZoom(const std::shared_ptr<CHierarchyObject>& target,
                                 const SGestureEventInfo& gesture)
{
    if (target || !IsUserZoomAllowed())
        return false;
    m_PinchStartRect = GetVisibleRect();
    m_PinchAnchor = (ViewToScene(gesture.position) - m_ViewPosition);
    m_PinchAnchor = vec2{m_PinchAnchor.x / m_ViewSize.x, m_PinchAnchor.y / m_ViewSize.y};
    return true;
}

void CBaseScene2D::OnInputGestureStart(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture)
{
    if (gesture)
        OnGestureStart(std::static_pointer_cast<CHierarchyObject>(target), *gesture);
}

void CBaseScene2D::OnInputGestureUpdate(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture)
{
    if (gesture)
        OnGestureUpdate(std::static_pointer_cast<CHierarchyObject>(target), *gesture);
}

void CBaseScene2D::OnInputGestureEnd(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture)
{
    if (gesture)
        OnGestureEnd(std::static_pointer_cast<CHierarchyObject>(target), *gesture);
}

void CBaseScene2D::OnInputGestureCancel(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture)
{
    if (gesture)
        OnGestureCancel(std::static_pointer_cast<CHierarchyObject>(target), *gesture);
}

void CBaseScene2D::OnGestureStart(const std::shared_ptr<CHierarchyObject>& target,
                                  const SGestureEventInfo& gesture)
{
    if (IsDragType(gesture.type))
    {
        m_UserDragActive = StartUserDrag(target);
    }
    else if (gesture.type == GESTURE_PINCH)
    {
        m_UserZoomActive = StartUserZoom(target, gesture);
    }
}

void CBaseScene2D::OnGestureUpdate(const std::shared_ptr<CHierarchyObject>& target,
                                   const SGestureEventInfo& gesture)
{
    // The record's layout follows its type: drags and pinches carry drag records, grabs grab records.
    if (IsDragType(gesture.type) && m_UserDragActive)
    {
        UpdateUserDrag(target, static_cast<const SDragGestureEventInfo&>(gesture));
    }
    else if (gesture.type == GESTURE_PINCH && m_UserZoomActive)
    {
        UpdateUserZoom(static_cast<const SDragGestureEventInfo&>(gesture));
    }
    else if (gesture.type == GESTURE_GRAB)
    {
        const auto& grab = static_cast<const SGrabGestureEventInfo&>(gesture);
        const SDragGestureEventInfo drag = ConvertGrabToDrag(grab);
        // A held item that pans the scene has no carried object; anything else edge-scrolls with it.
        const std::shared_ptr<CHierarchyObject> carried =
            SceneGestureQuestions().GrabPansScene() ? nullptr : target;
        if (grab.state == GESTURE_STATE_BEGAN)
        {
            m_UserDragActive = StartUserDrag(carried);
        }
        else if (grab.state == GESTURE_STATE_CHANGED && m_UserDragActive)
        {
            UpdateUserDrag(carried, drag);
        }
    }
}

void CBaseScene2D::OnGestureEnd(const std::shared_ptr<CHierarchyObject>& target,
                                const SGestureEventInfo& gesture)
{
    if (IsDragType(gesture.type) && m_UserDragActive)
    {
        StopEdgeScroll(target);
        m_UserDragActive = false;
    }
    else if (gesture.type == GESTURE_PINCH && m_UserZoomActive)
    {
        m_UserZoomActive = false;
    }
    else if (gesture.type == GESTURE_GRAB && m_UserDragActive &&
             (gesture.state == GESTURE_STATE_ENDED || gesture.state == GESTURE_STATE_CANCELLED))
    {
        StopEdgeScroll(target);
        m_UserDragActive = false;
    }
}

void CBaseScene2D::OnGestureCancel(const std::shared_ptr<CHierarchyObject>& target,
                                   const SGestureEventInfo& gesture)
{
    OnGestureEnd(target, gesture);
}

void CBaseScene2D::StopEdgeScroll(const std::shared_ptr<CHierarchyObject>& /*target*/)
{
    m_EdgeScroll = 0;
    m_BottomEdgeEnabled = false;
}

void CBaseScene2D::UpdateUserZoom(const SDragGestureEventInfo& pinch)
{
    // A pinch carries its scale in the offset's x.
    const float scale = pinch.offset.x;
    if (!(scale > 0.0f))
        return;
    const rect scaled = SceneRect::ScaleAbout(m_PinchStartRect, 1.0f / scale, m_PinchAnchor);
    const rect clamped = ClampViewRect(scaled, m_PinchAnchor);
    AnimateView(vec2{clamped.left, clamped.top}, vec2{SceneRect::Width(clamped), SceneRect::Height(clamped)},
                0.0f);
}

void CBaseScene2D::UpdateUserDrag(const std::shared_ptr<CHierarchyObject>& target,
                                  const SDragGestureEventInfo& drag)
{
    ISceneGestureQuestions& questions = SceneGestureQuestions();
    for (const auto& entry : m_EdgeScrollOwners)
    {
        std::shared_ptr<CHierarchyObject> owner = entry.lock();
        if (owner && questions.OwnerScrollsScene(owner))
            return;
    }
    if (target)
    {
        m_EdgeScroll = 0;
        m_EdgeScrollFactors = vec2{0.0f, 0.0f};
        if (IsSelfMovingWidget(target))
            return;
        const vec2 wide = WideScreenSize();
        rect inner{0.1f * wide.x, 0.1f * wide.y, 0.9f * wide.x, 0.9f * wide.y};
        const rect dragged =
            SceneRect::FromCorners(drag.startPosition, drag.position);
        float inventoryHeight = 0.0f;
        if (questions.GetInventoryHeight(inventoryHeight))
        {
            ISceneEnvironment* environment = SceneServices().m_Environment;
            const float offset = environment ? environment->GetDragOffset().y : 0.0f;
            inner.bottom -= std::max(inventoryHeight + offset, 0.0f);
            if (!Overlaps(dragged, rect{0.0f, inner.bottom, wide.x, wide.y}))
                m_BottomEdgeEnabled = true;
        }
        const float marginY = inner.top;
        const float marginX = inner.left;
        if (dragged.top < inner.top)
        {
            m_EdgeScroll |= kScrollUp;
            m_EdgeScrollFactors.y += 1.0f - dragged.top / marginY;
        }
        else if (dragged.bottom > inner.bottom && m_BottomEdgeEnabled)
        {
            m_EdgeScroll |= kScrollDown;
            m_EdgeScrollFactors.y += (dragged.bottom - inner.bottom) / marginY;
        }
        if (dragged.left < inner.left)
        {
            m_EdgeScroll |= kScrollLeft;
            m_EdgeScrollFactors.x += 1.0f - dragged.left / marginX;
        }
        else if (dragged.right > inner.right)
        {
            m_EdgeScroll |= kScrollRight;
            m_EdgeScrollFactors.x += (dragged.right - inner.right) / marginX;
        }
        m_EdgeScrollFactors.x = std::min(m_EdgeScrollFactors.x, 1.0f);
        m_EdgeScrollFactors.y = std::min(m_EdgeScrollFactors.y, 1.0f);
        return;
    }
    if (questions.IsHudWidgetAt(drag.position))
    {
        m_EdgeScroll = 0;
        m_EdgeScrollFactors = vec2{0.0f, 0.0f};
        return;
    }
    const vec2 d = ViewVectorToScene(drag.delta) * -1.0f;
    ApplyClamped(SceneRect::FromCorners(m_ViewPosition + d, m_ViewPosition + m_ViewSize + d));
}

void CBaseScene2D::AddEdgeScrollOwner(const std::shared_ptr<CHierarchyObject>& owner)
{
    if (!owner)
        return;
    for (const auto& entry : m_EdgeScrollOwners)
    {
        if (entry.lock() == owner)
            return;
    }
    m_EdgeScrollOwners.push_back(owner);
}

void CBaseScene2D::RemoveEdgeScrollOwner(const std::shared_ptr<CHierarchyObject>& owner)
{
    for (auto it = m_EdgeScrollOwners.begin(); it != m_EdgeScrollOwners.end(); ++it)
    {
        if (it->lock() == owner)
        {
            m_EdgeScrollOwners.erase(it);
            return;
        }
    }
}

void CBaseScene2D::SetEdgeScrollFromPoint(const vec2& point)
{
    m_EdgeScroll = 0;
    m_EdgeScrollFactors = vec2{0.0f, 0.0f};
    const vec2 wide = WideScreenSize();
    const float quarterH = 0.25f * wide.y;
    const float quarterW = 0.25f * wide.x;
    if (point.y < quarterH)
    {
        m_EdgeScroll |= kScrollUp;
        m_EdgeScrollFactors.y = 1.0f - point.y / quarterH;
    }
    else if (point.y > 0.75f * wide.y)
    {
        m_EdgeScroll |= kScrollDown;
        m_EdgeScrollFactors.y = (point.y - 0.75f * wide.y) / quarterH;
    }
    if (point.x < quarterW)
    {
        m_EdgeScroll |= kScrollLeft;
        m_EdgeScrollFactors.x = 1.0f - point.x / quarterW;
    }
    else if (point.x > 0.75f * wide.x)
    {
        m_EdgeScroll |= kScrollRight;
        m_EdgeScrollFactors.x = (point.x - 0.75f * wide.x) / quarterW;
    }
}

void CBaseScene2D::ApplyEdgeScroll(float frameTime)
{
    if (m_EdgeScroll == 0)
        return;
    const float speed = GetProject() ? CurrentProjectScrollSpeed() : IHierarchyProject::kNoProjectScrollSpeed;
    vec2 delta{0.0f, 0.0f};
    if (m_EdgeScroll & kScrollUp)
        delta.y -= speed;
    if (m_EdgeScroll & kScrollDown)
        delta.y += speed;
    if (m_EdgeScroll & kScrollLeft)
        delta.x -= speed;
    if (m_EdgeScroll & kScrollRight)
        delta.x += speed;
    m_EdgeScroll = 0;
    if (frameTime == 0.0f)
        return;
    delta = vec2{delta.x * m_EdgeScrollFactors.x * frameTime, delta.y * m_EdgeScrollFactors.y * frameTime};
    ApplyClamped(SceneRect::FromCorners(m_ViewPosition + delta, m_ViewPosition + m_ViewSize + delta));
}

SDragGestureEventInfo CBaseScene2D::ConvertGrabToDrag(const SGrabGestureEventInfo& grab)
{
    SDragGestureEventInfo drag;
    static_cast<SGestureEventInfo&>(drag) = static_cast<const SGestureEventInfo&>(grab);
    drag.offset = grab.offset;
    drag.localPosition = grab.localPosition;
    drag.delta = grab.delta;
    drag.startPosition = grab.startPosition;
    drag.state = grab.state;
    drag.dropTarget = grab.dropTarget;
    drag.source = grab.source;
    return drag;
}
} // namespace Tovra
