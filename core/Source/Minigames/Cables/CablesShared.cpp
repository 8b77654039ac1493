/*
 * Lays a cable's cord between two points and carries the cursor, gesture and picture handling
 * common to the plugs. The cord functions work in view space: both ends are mapped there, length
 * and angle come from their difference, and the start is mapped back into the scene. Services are
 * fetched anew on each call, so a null service turns the call into no action or a default answer.
 * SPlugPart keeps the pointer flags and the drawable; Release needs the same owner AddDrawable was
 * given, as that object is asked to remove the drawable.
 */
#include "core/Source/Minigames/Cables/CablesShared.h"

#include <cmath>
#include <vector>

#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Minigames/Cables/CPhysicsCableObject.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Widgets/CWidget.h"
#include "newrenderer/Source/Interfaces/2D/IGfxCustom2D.h"

namespace Tovra::Cables
{
namespace
{
IWidgetsInputManager* WidgetsInput()
{
    IHierarchyInput* input = SceneServices().m_HierarchyInput.get();
    return input != nullptr ? input->GetWidgetsInputManagerPtr() : nullptr;
}

vec2 ToView(CBaseScene2D* scene, const vec2& point)
{
    return scene != nullptr ? scene->SceneToView(point) : point;
}

vec2 ToScene(CBaseScene2D* scene, const vec2& point)
{
    return scene != nullptr ? scene->ViewToScene(point) : point;
}
} // namespace

void CancelDrag()
{
    // The gestures end through their cancel at the frame's end: a press dropped in the middle of its own
    // release handler would leave the recognisers without the release, and the next drag unseen.
    if (IWidgetsInputManager* manager = WidgetsInput())
        manager->CancelGestures();
}

void FinishGame(CBaseMinigame& game)
{
    if (game.IsInteractive())
        CancelDrag();
    // The qualified call runs the base's own body without virtual dispatch, so an override of
    // FinishGame can call this helper without coming back into itself.
    game.CBaseMinigame::FinishGame();
}

void LayCord(CHierarchyObject2D& a, CHierarchyObject2D& b, CPhysicsCableObject& cord)
{
    // A cord outside any scene is laid in scene units as they stand.
    std::shared_ptr<CBaseScene2D> sceneA = DynamicCast<CBaseScene2D>(a.GetScene());
    std::shared_ptr<CBaseScene2D> sceneB = DynamicCast<CBaseScene2D>(b.GetScene());
    // Each end goes through its own plug's scene, so plugs of different scenes are still compared
    // in one space.
    const vec2 from = ToView(sceneA.get(), a.GetPositionAbsolute());
    const vec2 to = ToView(sceneB.get(), b.GetPositionAbsolute());
    const vec2 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // An infinite or NaN coordinate ends here, before the first setter, and the cord keeps its
    // last placement.
    if (!std::isfinite(length))
        return;
    cord.SetWidth(length);
    cord.SetPivot(vec2{0.0f, cord.GetHeight() * 0.5f});
    // For d = (10, 0), atan2(-10, 0) is -pi/2 and the offset brings it to 0; for d = (0, 10) the
    // sum is pi/2. The turn is about the pivot set above, so the left edge's middle stays on the
    // first plug.
    cord.SetRotation(std::atan2(-d.x, d.y) + kCordAngleOffset);
    cord.SetPositionAbsolute(ToScene(sceneA.get(), from));
}

bool LayCordInScene(CHierarchyObject2D& owner, const vec2& a, const vec2& b, CPhysicsCableObject& cord)
{
    std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(owner.GetScene());
    if (!scene)
        return false;
    const vec2 from = scene->SceneToView(a);
    const vec2 d = scene->SceneToView(b) - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Both early returns come before the first setter, so false means an untouched cord.
    if (!std::isfinite(length))
        return false;
    cord.SetWidth(length);
    cord.SetPivot(vec2{0.0f, cord.GetHeight() * 0.5f});
    cord.SetRotation(std::atan2(-d.x, d.y) + kCordAngleOffset);
    cord.SetPositionAbsolute(scene->ViewToScene(from));
    return true;
}

void SetHoverCursor(bool movable, int32_t lockedCursor)
{
    if (ICursor* cursor = SceneServices().m_Cursor.get())
        cursor->SetCursorType(kCursorRequest, movable ? kMovableCursor : lockedCursor);
}

void ClearHoverCursor()
{
    if (ICursor* cursor = SceneServices().m_Cursor.get())
        cursor->RemoveCursor(kCursorRequest);
}

void SetHoverCursorFlag(bool flag)
{
    if (ICursor* cursor = SceneServices().m_Cursor.get())
        cursor->SetCursorVisible(kCursorRequest, flag);
}

bool HasHoverCursor()
{
    ICursor* cursor = SceneServices().m_Cursor.get();
    return cursor != nullptr && !cursor->GetCursor(kCursorRequest).name.empty();
}

bool HandGrabTo(const std::shared_ptr<CWidget>& widget)
{
    IWidgetsInputManager* manager = WidgetsInput();
    if (!manager || !widget)
        return false;
    // Success is read back from the manager's list after the hand-over: an active entry must name
    // this very widget and include a grab. A drag alone gives false.
    manager->HandOverGrab(widget);
    std::vector<std::shared_ptr<SActiveGesturesInfo>> active;
    manager->GetActiveGestures(active);
    for (const std::shared_ptr<SActiveGesturesInfo>& gesture : active)
    {
        if (gesture && gesture->widget.lock() == widget && gesture->types.count(GESTURE_GRAB) != 0)
            return true;
    }
    return false;
}

vec2 DragOffset()
{
    ISceneEnvironment* environment = SceneServices().m_Environment;
    return environment != nullptr ? environment->GetDragOffset() : vec2{0.0f, 0.0f};
}

bool IsTouchAvailable()
{
    IInput* input = SceneServices().m_Input.get();
    return input != nullptr && input->IsTouchAvailable();
}
void PlugGestures(bool movable, bool touchGrabAllowed, std::set<int32_t>& gestures)
{
    if (!movable)
    {
        gestures.insert(GESTURE_TAP);
        return;
    }
    // With touch present and touchGrabAllowed false, a movable plug gets the drag alone; in the
    // other cases it gets both.
    if (!IsTouchAvailable() || touchGrabAllowed)
        gestures.insert(GESTURE_GRAB);
    gestures.insert(GESTURE_DRAG);
}

void SPlugPart::Leave()
{
    hovered = false;
    ClearHoverCursor();
}

void SPlugPart::Release(CHierarchyObject2D& owner)
{
    // The request id is common to all plugs, so a plug that is neither hovered nor held leaves it
    // alone; it may belong to another plug.
    if (hovered || held)
        ClearHoverCursor();
    hovered = false;
    held = false;
    if (drawable)
    {
        // The aliasing constructor shares ownership with drawable while pointing at its
        // IGfxObject2D base, so no second owner count is made.
        owner.RemoveGfx(std::shared_ptr<IGfxObject2D>(drawable, static_cast<IGfxObject2D*>(drawable.get())));
        drawable.reset();
    }
}

void SPlugPart::AddDrawable(CHierarchyObject2D& owner, const char* texture, const color& tint)
{
    // A repeated call keeps the first drawable with its texture and tint.
    if (drawable)
        return;
    drawable = std::dynamic_pointer_cast<IGfxCustom2D>(owner.AddCustom2D());
    if (!drawable)
        return;
    drawable->SetTexture(texture);
    drawable->SetVisible(true);
    drawable->SetTextured(true);
    drawable->SetSecondTextureEnabled(false);
    drawable->SetColor(tint);
}

void SPlugPart::Tint(const color& tint) const
{
    if (drawable)
        drawable->SetColor(tint);
}
} // namespace Tovra::Cables
