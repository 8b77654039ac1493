#pragma once
// What the 2-D scenes, overlays and effects need of the renderer beyond the hierarchy's drawable interfaces:
// renderer scenes and their links, render passes, render textures and windows, and the settings of image
// and text drawables. All of it goes through one service object so that the scenes stay the same whichever
// renderer serves them; without one they keep no renderer scene and queue nothing, the path of a game
// without a renderer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"
#include "newrenderer/Source/Interfaces/IGfxObject.h"

namespace Tovra
{
class IGfx2DRenderer;

// Where a render pass draws: a render texture or an additional render window. An empty target is the back
// buffer.
class ISceneRenderTarget
{
public:
    virtual ~ISceneRenderTarget() = default;
};

class ISceneRenderTexture : public virtual ISceneRenderTarget
{
public:
    virtual bool IsContentValid() = 0;
    virtual void ReleaseDeviceResources() = 0;
    virtual void LoadResources() = 0;
    virtual void SetViewMatrix(const matrix4& matrix) = 0;
    virtual void MarkForRendering() = 0;
};

class ISceneRenderWindow : public virtual ISceneRenderTarget
{
public:
    // Binds the window to a native window handle; false on failure.
    virtual bool InitializeWindow(void* handle) = 0;
};

class ISceneGfx
{
public:
    virtual ~ISceneGfx() = default;

    virtual std::shared_ptr<IGfxScene2D> CreateScene2D() = 0;
    virtual void AttachChildScene(const std::shared_ptr<IGfxScene2D>& parent,
                                  const std::shared_ptr<IGfxScene2D>& child) = 0;
    virtual void DetachChildScene(const std::shared_ptr<IGfxScene2D>& parent,
                                  const std::shared_ptr<IGfxScene2D>& child) = 0;
    // Appends the scenes linked to the scene.
    virtual void CollectLinkedScenes(const std::shared_ptr<IGfxScene2D>& scene,
                                     std::vector<std::shared_ptr<IGfxScene2D>>& out) = 0;
    virtual void RemoveAllObjects(const std::shared_ptr<IGfxScene2D>& scene) = 0;
    virtual std::shared_ptr<ISceneRenderTexture> CreateRenderTexture(const std::string& name, int32_t width,
                                                                     int32_t height, int32_t flags) = 0;
    virtual std::shared_ptr<ISceneRenderWindow> CreateRenderWindow() = 0;
    virtual void AddRenderPass(const std::shared_ptr<ISceneRenderTarget>& target,
                               const std::shared_ptr<IGfxScene2D>& scene) = 0;
    // A wide image drawable that is not attached to any object.
    virtual std::shared_ptr<IGfxObject2D> CreateWideImage() = 0;

    // Image drawables.
    virtual void SetTexture(IGfxObject2D& drawable, const std::string& name) = 0;
    virtual void SetSize(IGfxObject2D& drawable, const vec2& size) = 0;
    virtual void SetBlendMode(IGfxObject2D& drawable, uint32_t mode) = 0;
    // Left, top, right, bottom.
    virtual void SetUvRect(IGfxObject2D& drawable, const float uv[4]) = 0;
    virtual void SetImageAttribute(IGfxObject2D& drawable, bool on) = 0;
    virtual void SetRefresh(IGfxObject2D& drawable, bool on) = 0;
    // False when the drawable has no texture (yet).
    virtual bool GetTextureSize(IGfxObject2D& drawable, vec2& size) = 0;
    // Text drawables.
    virtual void SetText(IGfxObject2D& drawable, const std::string& text) = 0;
    virtual void SetFont(IGfxObject2D& drawable, const std::string& font) = 0;
    virtual vec2 GetTextSize(IGfxObject2D& drawable) = 0;
};

// The service in use: an installed override, else the engine's 2-D renderer when it serves these
// operations itself, else the service the renderer side keeps for it (GetRendererSceneGfx); empty otherwise.
std::shared_ptr<ISceneGfx> GetSceneGfx();
void SetSceneGfxOverride(const std::shared_ptr<ISceneGfx>& gfx);

// Defined by the renderer: the scene service of a renderer facade; empty for any other renderer.
std::shared_ptr<ISceneGfx> GetRendererSceneGfx(const std::shared_ptr<IGfx2DRenderer>& renderer);
} // namespace Tovra
