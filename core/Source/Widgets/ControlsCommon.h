#pragma once
// Small pieces the input controls share: the pure translation that places a drawable inside its widget, the
// firing of an event that carries one argument, and the state images of buttons and check boxes.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/Base/NiloMath.h"
#include "core/Source/RTTI/CRttiClass.h"
#include "core/Source/RTTI/CTrigger.h"
#include "core/Source/RTTI/SEventCallInfo.h"

namespace Tovra
{
class CHierarchyObject2D;
class IGfxObject2D;

inline matrix4 TranslationMatrix(float x, float y)
{
    matrix4 transform;
    transform.m[12] = x;
    transform.m[13] = y;
    return transform;
}

// Scale, then translation: a drawable sized in local units, stretched or mirrored along the axes.
inline matrix4 ScaleTranslationMatrix(float scaleX, float scaleY, float x, float y)
{
    matrix4 transform;
    transform.m[0] = scaleX;
    transform.m[5] = scaleY;
    transform.m[12] = x;
    transform.m[13] = y;
    return transform;
}

// Raises the object's event of that name with the argument; the result of CTrigger::Call, or "no trigger"
// when nothing is connected to it.
template <class A>
int32_t FireTriggerWith(CRttiClass& object, const char* name, A argument)
{
    std::shared_ptr<CTrigger> instance = object.FindTrigger(name);
    if (!instance)
        return kFireNoTrigger;
    SEventCallInfo info{object.GetSelf()};
    void* args[] = {&info, &argument};
    return instance->Call(2, args);
}

// Puts the texture on one of the owner's state images: an empty name drops the image; a new image takes the
// blend mode, the owner's size and render order and the colour given. Answers whether the slot now has one.
bool UpdateStateImage(CHierarchyObject2D& owner, std::shared_ptr<IGfxObject2D>& image, const std::string& texture,
                      uint32_t blendMode, const color& colour);
} // namespace Tovra
