#pragma once
// The renderer facade as the 2-D scenes, overlays and widget effects reach it: their scene service mapped
// onto the facade's own renderer scenes and links, render passes, render textures and windows, and image,
// wide image and text drawables. The service holds the facade weakly: the facade owns it, and a scene that
// outlives the facade finds no renderer and skips its drawing, as it does in a game without one.

#include <memory>
#include <string>
#include <vector>

#include "core/Source/Objects/SceneGfx.h"
#include "newrenderer/Source/Interfaces/IGfxRenderTarget.h"

namespace Tovra
{
class CGfxRenderer;

// A render target the service handed out, wrapping the facade's own target.
class CGfxSceneTarget : public virtual ISceneRenderTarget
{
public:
    virtual std::shared_ptr<IGfxRenderTarget> GetGfxTarget() const = 0;
};

class CGfxSceneRenderTexture final : public CGfxSceneTarget, public ISceneRenderTexture
{
public:
    explicit CGfxSceneRenderTexture(std::shared_ptr<IGfxRenderTexture> texture)
        : m_Texture(std::move(texture))
    {
    }

    std::shared_ptr<IGfxRenderTarget> GetGfxTarget() const override { return m_Texture; }
    const std::shared_ptr<IGfxRenderTexture>& GetTexture() const { return m_Texture; }

    // A facade reset drops the low-level texture behind a loaded texture; the owner then makes a new one.
    bool IsContentValid() override { return m_Texture->IsLoaded() && m_Texture->IsValid(); }
    void ReleaseDeviceResources() override { m_Texture->UnloadResources(); }
    void LoadResources() override { m_Texture->LoadResources(); }
    void SetViewMatrix(const matrix4& matrix) override { m_Texture->SetTransform(matrix); }
    void MarkForRendering() override { m_Texture->RequestRender(); }

private:
    std::shared_ptr<IGfxRenderTexture> m_Texture;
};

class CGfxSceneRenderWindow final : public CGfxSceneTarget, public ISceneRenderWindow
{
public:
    explicit CGfxSceneRenderWindow(std::shared_ptr<IGfxRenderWindow> window) : m_Window(std::move(window)) {}

    std::shared_ptr<IGfxRenderTarget> GetGfxTarget() const override { return m_Window; }
    const std::shared_ptr<IGfxRenderWindow>& GetWindow() const { return m_Window; }

    // False when no low-level window could be made for the handle, so no pass is queued for a dead window.
    bool InitializeWindow(void* handle) override;

private:
    std::shared_ptr<IGfxRenderWindow> m_Window;
};

class CGfxSceneService final : public ISceneGfx
{
public:
    explicit CGfxSceneService(std::weak_ptr<CGfxRenderer> renderer) : m_Renderer(std::move(renderer)) {}

    std::shared_ptr<IGfxScene2D> CreateScene2D() override;
    void AttachChildScene(const std::shared_ptr<IGfxScene2D>& parent,
                          const std::shared_ptr<IGfxScene2D>& child) override;
    void DetachChildScene(const std::shared_ptr<IGfxScene2D>& parent,
                          const std::shared_ptr<IGfxScene2D>& child) override;
    void CollectLinkedScenes(const std::shared_ptr<IGfxScene2D>& scene,
                             std::vector<std::shared_ptr<IGfxScene2D>>& out) override;
    void RemoveAllObjects(const std::shared_ptr<IGfxScene2D>& scene) override;
    std::shared_ptr<ISceneRenderTexture> CreateRenderTexture(const std::string& name, int32_t width,
                                                             int32_t height, int32_t flags) override;
    std::shared_ptr<ISceneRenderWindow> CreateRenderWindow() override;
    void AddRenderPass(const std::shared_ptr<ISceneRenderTarget>& target,
                       const std::shared_ptr<IGfxScene2D>& scene) override;
    std::shared_ptr<IGfxObject2D> CreateWideImage() override;

    void SetTexture(IGfxObject2D& drawable, const std::string& name) override;
    void SetSize(IGfxObject2D& drawable, const vec2& size) override;
    void SetBlendMode(IGfxObject2D& drawable, uint32_t mode) override;
    void SetUvRect(IGfxObject2D& drawable, const float uv[4]) override;
    void SetImageAttribute(IGfxObject2D& drawable, bool on) override;
    void SetRefresh(IGfxObject2D& drawable, bool on) override;
    bool GetTextureSize(IGfxObject2D& drawable, vec2& size) override;
    void SetText(IGfxObject2D& drawable, const std::string& text) override;
    void SetFont(IGfxObject2D& drawable, const std::string& font) override;
    vec2 GetTextSize(IGfxObject2D& drawable) override;

private:
    std::weak_ptr<CGfxRenderer> m_Renderer;
};
} // namespace Tovra
