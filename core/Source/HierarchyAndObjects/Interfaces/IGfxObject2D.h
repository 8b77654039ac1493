#pragma once
// What a 2-D scene object needs of the renderer's drawables and 2-D scenes. The renderer's own 2-D
// interfaces complete these behind the same operations.

#include <cstdint>
#include <memory>

#include "core/Source/NiloMath.h"

namespace Tovra
{
class CHierarchyObject;

// One drawable of a scene object: an image, a text, a custom shape or a particle emitter. It takes its
// owner's absolute transformation when it draws.
class IGfxObject2D
{
public:
    virtual ~IGfxObject2D() = default;

    virtual void SetOwner(CHierarchyObject* owner) = 0;
    virtual CHierarchyObject* GetOwner() const = 0;
    virtual void SetLayer(int32_t layer) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetColor(const color& value) = 0;
    virtual void SetRenderOrder(int32_t order) = 0;
    virtual void Update(float frameTime) = 0;
    virtual void LoadResources() = 0;
    virtual void UnloadResources() = 0;
};

// A renderer-side 2-D scene: it keeps plain references to the drawables registered with it and owns none.
class IGfxScene2D
{
public:
    virtual ~IGfxScene2D() = default;

    // Removes the drawable from the scene it was in first.
    virtual void AddObject(const std::shared_ptr<IGfxObject2D>& drawable) = 0;
    virtual void RemoveObject(const std::shared_ptr<IGfxObject2D>& drawable) = 0;
    // Empties the scene's list of linked scenes; answers true.
    virtual bool ResetLinkedScenes() = 0;
};
} // namespace Tovra
