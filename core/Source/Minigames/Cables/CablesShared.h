#pragma once
// What the two cable minigames share: the end of a game (the drag in progress let go, then the core's
// finish), the laying of a cable's cord between its two plugs every frame, the plugs' hover cursor, and
// the hand-over of a running grab to another plug.

#include <cstdint>
#include <memory>
#include <set>

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
class CBaseMinigame;
class CHierarchyObject2D;
class CPhysicsCableObject;
class CWidget;
class IGfxCustom2D;
struct SGrabGestureEventInfo;

namespace Cables
{
// The cursor request of a plug under the pointer, and the built-in cursor of a movable plug.
constexpr int32_t kCursorRequest = 8;
constexpr int32_t kMovableCursor = 2;
constexpr int32_t kDefaultLockedCursor = 34;
// The cord object's left-middle point on the first plug, its right-middle point on the second.
constexpr float kCordAngleOffset = 1.5707964f;

// The gesture in progress ends without its end handler, then the core finishes the game.
void FinishGame(CBaseMinigame& game);
// Lays the cord object from a to b (both plugs' absolute positions).
void LayCord(CHierarchyObject2D& a, CHierarchyObject2D& b, CPhysicsCableObject& cord);
// The same from point a to point b (absolute), mapped through the scene's view; no scene: false, and the cord
// is left as it stands.
bool LayCordInScene(CHierarchyObject2D& owner, const vec2& a, const vec2& b, CPhysicsCableObject& cord);
// The hover cursor of a plug: the hand while it may be moved, else the minigame's locked cursor.
void SetHoverCursor(bool movable, int32_t lockedCursor);
void ClearHoverCursor();
void SetHoverCursorFlag(bool flag);
// True when the cursor request holds a cursor.
bool HasHoverCursor();
// The drag or grab in progress is cancelled, so the widget gets nothing more of it than its cancel.
void CancelDrag();
// The running grab goes on with the widget; false when there was no grab to give it.
bool HandGrabTo(const std::shared_ptr<CWidget>& widget);
// The device's drag offset (0, 0 without an environment).
vec2 DragOffset();
// True when a touch device is present.
bool IsTouchAvailable();
// The gestures a plug waits for: a plug that may not move only a tap (its blocked pick), else a drag, and a
// grab unless a touch device is present and the board keeps grabs off for touch.
void PlugGestures(bool movable, bool touchGrabAllowed, std::set<int32_t>& gestures);

// What both boards' plugs keep of the pointer and of their look: whether the pointer is over the plug or
// holds it, and the drawable that carries the plug's own picture. The handlers below are the plugs' enter,
// leave and going-away bodies; each plug still picks its own cursor.
struct SPlugPart
{
    bool hovered = false;
    bool held = false;
    std::shared_ptr<IGfxCustom2D> drawable;

    // The pointer came over the plug: the cursor it asks for is the plug's own choice.
    template <class Plug> void Enter(Plug& plug)
    {
        hovered = true;
        plug.UpdateHoverCursor();
    }
    void Leave();
    // The plug going away while hovered or held takes its cursor request along, and its drawable off the owner.
    void Release(CHierarchyObject2D& owner);
    // The drawable of the plug's picture, tinted its cable's colour; given no geometry it draws nothing, and
    // stands ready for a look of the plug's own.
    void AddDrawable(CHierarchyObject2D& owner, const char* texture, const color& tint);
    void Tint(const color& tint) const;
};
} // namespace Cables
} // namespace Tovra
