#pragma once
// The handle scene objects keep for a 2-D drawable: the drawable operations plus a tint colour and a blend
// mode (0 opaque, 1 alpha, 2 additive, 3 subtractive, 4 colour fill), and the owner-side conveniences the
// scene hierarchy uses (owner object, load and unload of the renderer resources).

#include <cstdint>
#include <memory>

#include "newrenderer/Source/Interfaces/IGfxObject.h"

namespace Tovra
{
class IGfxImage2D;
class IGfxParticleEmitter2D;
class IGfxText2D;
class IGfxWideImage2D;

enum EGfxBlendMode : int32_t
{
    GFX_BLEND_OPAQUE = 0,
    GFX_BLEND_ALPHA = 1,
    GFX_BLEND_ADDITIVE = 2,
    GFX_BLEND_SUBTRACTIVE = 3,
    GFX_BLEND_COLOR_FILL = 4,
};

class IGfxObject2D : public virtual IGfxObject
{
public:
    ~IGfxObject2D() override = default;

    virtual color& GetColor() = 0;
    virtual bool SetColor(const color& value) = 0;
    virtual int32_t GetBlendMode() = 0;
    virtual bool SetBlendMode(int32_t mode) = 0;
    // Elapsed seconds; drawables that play an animated texture advance it.
    virtual void Update(float seconds) = 0;
    // Whether Update has anything to advance now; a drawable that says no may go without its updates until it
    // tells its owner otherwise (IGfxOwner::OnDrawableNeedsUpdate). A kind that does not know says yes.
    virtual bool NeedsUpdate() { return true; }
    virtual void ReservedCall() = 0;

    // The object that owns the drawable (held weakly); its transformation is the drawable's parent matrix.
    // The owner reads back as empty once it is gone.
    virtual void SetOwner(const std::shared_ptr<IGfxOwner>& owner) = 0;
    virtual IGfxOwner* GetOwner() const = 0;
    // Activate and Deactivate under the names the scene objects use.
    virtual void LoadResources() = 0;
    virtual void UnloadResources() = 0;

    // The kinds of drawable this one is, null for the others (each kind answers for itself), without a cast
    // across the virtual bases.
    virtual IGfxImage2D* AsImage2D() { return nullptr; }
    virtual IGfxWideImage2D* AsWideImage2D() { return nullptr; }
    virtual IGfxText2D* AsText2D() { return nullptr; }
    virtual IGfxParticleEmitter2D* AsParticleEmitter2D() { return nullptr; }
};
} // namespace Tovra
