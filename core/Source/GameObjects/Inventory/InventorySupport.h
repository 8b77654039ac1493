#pragma once
// Small questions and calls the inventory's classes share: the content scale by which icons and flights
// are sized, and the reflected functions through which items, slots, boxes and scene objects reach each
// other by name (a missing function is skipped).

#include <memory>
#include <string>

#include "Include/RTTI/Function.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/RTTI/CRttiClass.h"

namespace Tovra
{
class CHierarchyObject;
class CHierarchyObject2D;
class CItem;
class CPanel;
class CWidget;

// The load information's texture scale for reduced textures; 1 without load information.
float ContentScaleFactor();

// Calls the object's reflected function of that name and signature with the arguments, from the sender
// (empty: none); false when the object is empty or has no such function.
template <class... A>
bool CallReflected(const std::shared_ptr<CRttiClass>& object, const char* function,
                   const std::shared_ptr<CRttiClass>& sender, A... arguments)
{
    if (!object)
        return false;
    Function<void(A...)> callable;
    if (!object->BindFunction(function, callable) || !callable.IsValid())
        return false;
    callable.Call(SEventCallInfo{sender}, arguments...);
    return true;
}

// Puts a let-go static item back into its holder through the holder's "InsertItem", sent by the sender.
// Bound as a function of no result, as the inventory's drop names it, that reaches no holder: the boxes and
// the item objects register theirs answering whether the item went in, and a box's item taken in the hand
// and let go (by a dialog opening, by the game closing) would stay out of every box. A holder of either
// form takes it; false when the holder has neither.
bool InsertIntoHolder(const std::shared_ptr<CRttiClass>& holder, const std::shared_ptr<CRttiClass>& sender,
                      const std::shared_ptr<CItem>& item);

// The panel that shows what a slot or an item box holds: a child of the owner named `name`, of the owner's
// size, without input, drawn blended; empty in the editor and when the owner has no hierarchy.
std::shared_ptr<CPanel> CreateDisplayPanel(CWidget& owner, const char* name);

// Fires the object's "OnClick" list, then its "OnClick" trigger with its absolute position.
void FireOnClick(CHierarchyObject& object);

// Where the device draws a dragged thing relative to the finger or pointer (zero without an environment).
vec2 DeviceDragOffset();

// Moves the object back inside the visible area of its scene: first by what its far corner overflows the
// area's far edges, then by what its near corner lies before the area's origin.
void KeepInsideScreen(CHierarchyObject2D& object);
} // namespace Tovra
