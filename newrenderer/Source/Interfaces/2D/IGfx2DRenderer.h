#pragma once
// The renderer's 2-D side as scene objects and hierarchies use it: drawables, renderer scenes, render targets
// and the passes of a frame, and the draw-order counter. IGfxRenderer is the whole renderer; headless drivers
// and tests install smaller ones. Without one, scene objects get no drawables and scenes no renderer scene,
// which is the path a game without a renderer takes anyway.

#include <cstdint>
#include <memory>
#include <string>

#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"
#include "newrenderer/Source/Interfaces/IGfxObject.h"

namespace Tovra
{
class IGfxRenderTarget;
class IGfxRenderTexture;
class IGfxRenderWindow;

class IGfx2DRenderer
{
public:
    virtual ~IGfx2DRenderer() = default;

    virtual std::shared_ptr<IGfxObject2D> CreateImage2D() = 0;
    virtual std::shared_ptr<IGfxObject2D> CreateText2D() = 0;
    virtual std::shared_ptr<IGfxObject2D> CreateCustom2D() = 0;
    virtual std::shared_ptr<IGfxObject2D> CreateAnimatedCustom2D() = 0;
    virtual std::shared_ptr<IGfxObject2D> CreateParticleEmitter2D() = 0;
    virtual std::shared_ptr<IGfxObject2D> CreateWideImage2D() = 0;

    virtual std::shared_ptr<IGfxScene2D> CreateScene2D() = 0;
    // A window the caller binds to a native window handle (SetWindowHandle).
    virtual std::shared_ptr<IGfxRenderWindow> CreateRenderWindow() = 0;
    virtual std::shared_ptr<IGfxRenderTexture> CreateRenderTexture(const std::string& name, int32_t width,
                                                                   int32_t height, uint8_t flags) = 0;
    // Queues a pass for this frame; an empty target is the game window, an empty viewport the whole target.
    // A target the renderer did not make is refused.
    virtual bool AddRenderPass(const std::shared_ptr<IGfxRenderTarget>& target,
                               const std::shared_ptr<IGfxViewport>& viewport,
                               const std::shared_ptr<IGfxScene>& scene) = 0;

    // The draw-order counter: answers the counter and then increments it.
    virtual int32_t NextRenderOrder() = 0;
    virtual void SetRenderOrder(int32_t order) = 0;
    // Objects drawn since the last call; the count starts again at 0.
    virtual uint32_t TakeRenderedCount() = 0;
    // Renders all queued passes and presents the frame.
    virtual bool RenderFrame() = 0;
};
} // namespace Tovra
