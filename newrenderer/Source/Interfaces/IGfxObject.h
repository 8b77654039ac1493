#pragma once
// A drawable as its owners see it: visibility, activation (only active drawables hold renderer resources
// and are drawn), the owner whose transformation it follows, its own transform, and its sort
// key of layer (bits 28-31) and render order (bits 0-27).

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Source/Base/NiloMath.h"
#include "newrenderer/Source/Interfaces/IGfxOwner.h"

namespace Tovra
{
class CGfxObject;
class IAVSyncTimer;

constexpr uint32_t kRenderOrderMask = 0x0FFFFFFFu;
constexpr uint32_t kLayerShift = 28;

class IGfxObject
{
public:
    virtual ~IGfxObject() = default;

    virtual bool IsVisible() = 0;
    virtual bool SetVisible(bool visible) = 0;
    // False when the drawable already was active (or inactive, for Deactivate).
    virtual bool Activate() = 0;
    virtual bool Deactivate() = 0;
    virtual bool IsActive() = 0;
    virtual std::shared_ptr<IGfxOwner> GetParent() = 0;
    virtual bool SetParent(const std::shared_ptr<IGfxOwner>& parent) = 0;
    virtual matrix4& GetTransform() = 0;
    // Combined with the parent's transformation when drawn.
    virtual bool SetTransform(const matrix4& transform) = 0;
    // Used unchanged when drawn.
    virtual bool SetAbsoluteTransform(const matrix4& transform) = 0;
    virtual uint32_t GetRenderOrder() = 0;
    virtual bool SetRenderOrder(uint32_t order) = 0;
    virtual uint32_t GetLayer() = 0;
    virtual bool SetLayer(uint32_t layer) = 0;
    virtual bool SetSyncTimer(const std::shared_ptr<IAVSyncTimer>& timer) = 0;

    // The renderer's own drawable behind the interface, null for any other: found without a cast across
    // the virtual bases, which costs hundreds of instructions and came several times with every image a
    // scene loads.
    virtual CGfxObject* AsRendererObject() { return nullptr; }
};

// A renderer scene: an unordered list of drawables it does not own, and scenes linked to it that are drawn
// together with it.
class IGfxScene
{
public:
    virtual ~IGfxScene() = default;

    // Takes the drawable out of the scene it was in first.
    virtual bool AddObject(const std::shared_ptr<IGfxObject>& object) = 0;
    virtual bool RemoveObject(const std::shared_ptr<IGfxObject>& object) = 0;
    virtual bool Clear() = 0;
    virtual bool AddLinkedScene(const std::shared_ptr<IGfxScene>& scene) = 0;
    virtual bool RemoveLinkedScene(const std::shared_ptr<IGfxScene>& scene) = 0;
    virtual bool ClearLinkedScenes() = 0;
    // Appends the live linked scenes, depth first, each once (two scenes may link one, links may form a
    // cycle) and never the scene itself.
    virtual bool CollectLinkedScenes(std::vector<std::shared_ptr<IGfxScene>>& scenes) = 0;
    virtual bool OnObjectCountGrown() = 0;
};

class IGfxScene2D : public virtual IGfxScene
{
public:
    // The hierarchy's name for ClearLinkedScenes, called on every render source before a frame.
    bool ResetLinkedScenes() { return ClearLinkedScenes(); }
};

// The rectangle of a render target a pass draws into, in fractions of the target, with its clear colour.
class IGfxViewport
{
public:
    virtual ~IGfxViewport() = default;

    virtual float GetX() = 0;
    virtual float GetY() = 0;
    virtual float GetWidth() = 0;
    virtual float GetHeight() = 0;
    virtual bool SetRect(float x, float y, float width, float height) = 0;
    virtual bool GetClear() = 0;
    virtual bool SetClear(bool clear) = 0;
    virtual color& GetClearColor() = 0;
    virtual bool SetClearColor(const color& value) = 0;
};
} // namespace Tovra
