#pragma once
// The object a drawable follows, as the renderer sees it: its transformation is the parent matrix of the
// drawable's own transform. The scene's objects implement it, so the renderer never sees a scene node.

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
class IGfxOwner
{
public:
    virtual ~IGfxOwner() = default;

    virtual const matrix4& GetTransformation() = 0;
    // One of its drawables has something to advance in its updates now (an animated texture came): an owner
    // whose frames passed its still drawables by updates them again.
    virtual void OnDrawableNeedsUpdate() {}
};
} // namespace Tovra
