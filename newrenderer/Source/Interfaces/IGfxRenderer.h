#pragma once
// The renderer as the engine and the game reach it: factories of drawables, scenes, viewports and render
// targets, the frame's Render, full-screen and display-mode control, images and fonts by name, debug
// overlays and console commands. The engine root makes it once with Create and finalises it at shutdown.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Base/NiloMath.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"
#include "newrenderer/Source/Interfaces/IGfxObject.h"
#include "newrenderer/Source/Interfaces/IGfxRenderTarget.h"

namespace Tovra
{
class IHost;
class IGfxRendererEnvironment;
class IGfxFont;
class IGfxImage;
struct SAdapterDisplayMode;

// Renderer type codes chosen by the "RendererType" setting.
enum ERendererType : int32_t
{
    RENDERER_NULL = -1,
    RENDERER_DIRECT3D9 = 0,
    RENDERER_OPENGL = 1,
    RENDERER_DIRECT3D8 = 2,
    RENDERER_DEFAULT = 3,
    RENDERER_OPENGLSL = 5,
    RENDERER_DIRECT3D10 = 6,
    RENDERER_DIRECT3D11 = 7,
};

// Bits of the renderer's debug flags.
enum EGfxDebugFlag : uint32_t
{
    GFX_DEBUG_STATISTICS = 1,
    GFX_DEBUG_FPS_GRAPH = 2,
    GFX_DEBUG_OVERDRAW = 4,
};

class IGfxRenderer : public IGfx2DRenderer
{
public:
    ~IGfxRenderer() override = default;

    // Makes and initialises the renderer; empty when initialisation fails. With alwaysOffscreen the game is
    // drawn through an off-screen picture also in window mode.
    static std::shared_ptr<IGfxRenderer> Create(IHost* host, IGfxRendererEnvironment* environment,
                                                int32_t type, bool alwaysOffscreen);

    virtual std::shared_ptr<IGfxViewport> CreateViewport() = 0;
    virtual std::shared_ptr<IGfxObject2D> CreateShaderCustom2D() = 0;
    virtual std::shared_ptr<IGfxObject2D> CreateChart2D() = 0;
    virtual uint32_t GetFrameTextureBytes() = 0;
    // Frees unreferenced buffer ranges and, with trimTextures, empties the texture stack.
    virtual bool FreeUnusedResources(bool trimTextures) = 0;
    bool FreeUnusedResources() { return FreeUnusedResources(false); }
    // The textures the renderer holds loaded now.
    virtual int32_t GetLoadedTextureCount() = 0;
    // Between these, pictures captured by name are read and measured but decoded only at the outermost close,
    // all of them together on the parallel threads; each is uploaded once, and what fails is told at the
    // close as it would have been at its capture. Nothing may be drawn in between.
    virtual void OpenPictureBatch() = 0;
    virtual void ClosePictureBatch() = 0;
    // Closes without waiting, for pictures read ahead of need: they are decoded while the game goes on, and
    // each is uploaded when it is first drawn (a failure is told then).
    virtual void ClosePictureBatchAhead() = 0;
    virtual void PaintWindowImage() = 0;
    virtual void RequestWindowCapture() = 0;
    virtual void RequestFrameCapture() = 0;
    // The last frame drawn into the game window, saved as a PNG file; false with the reason when the back
    // end keeps no pictures (the null renderer) or the file cannot be written.
    virtual bool SaveFrameImage(const std::string& path, std::string& error) = 0;
    virtual void SetScreenSpaceImage(const std::shared_ptr<IGfxObject2D>& image) = 0;
    virtual void SetScreenSpaceImageOffset(const vec2& offset) = 0;
    virtual bool Render() = 0;
    virtual int32_t GetRendererType() = 0;
    virtual bool SetRendererType(int32_t type) = 0;
    virtual bool GetVSync() = 0;
    virtual bool SetVSync(bool enable) = 0;
    virtual std::shared_ptr<IGfxImage> GetImage(const std::string& name) = 0;
    virtual std::shared_ptr<IGfxFont> GetFont(const std::string& name) = 0;
    virtual bool IsFullScreen() = 0;
    virtual bool SetFullScreen(bool fullScreen) = 0;
    virtual std::shared_ptr<IGfxRenderTarget> GetScreenTarget() = 0;
    virtual bool SetScreenTarget(const std::shared_ptr<IGfxRenderWindow>& window) = 0;
    virtual bool SetFullScreenMode(int32_t frontWidth, int32_t frontHeight, int32_t backWidth,
                                   int32_t backHeight, int32_t windowWidth, int32_t windowHeight) = 0;
    virtual bool GetKeepAspect() = 0;
    virtual bool SetKeepAspect(bool keep) = 0;
    virtual bool GetFullScreenResolution(int32_t& width, int32_t& height) = 0;
    virtual void SetReservedValue(int32_t value) = 0;
    virtual bool Finalize() = 0;
    virtual bool ExecuteCommand(const std::string& command) = 0;
    // A pass drawing several scenes; see IGfx2DRenderer for the one-scene pass.
    using IGfx2DRenderer::AddRenderPass;
    virtual bool AddRenderPass(const std::shared_ptr<IGfxRenderTarget>& target,
                               const std::shared_ptr<IGfxViewport>& viewport,
                               const std::vector<std::shared_ptr<IGfxScene>>& scenes) = 0;
    virtual std::shared_ptr<IGfxScene2D> GetOverlayScene() = 0;
    virtual std::shared_ptr<IGfxRenderTarget> GetMainWindow() = 0;
    virtual void DrawDebugText(const vec2& centre, const std::string& text, const color& value,
                               float scale) = 0;
    virtual void DrawDebugText(const std::string& text, const color& value, float scale) = 0;
    virtual void AddDebugLine(const vec2& from, const vec2& to, const color& value) = 0;
    virtual bool ClearDebugOverlay() = 0;
    virtual bool EnumerateDisplayModes(std::vector<SAdapterDisplayMode>& modes) = 0;
    virtual bool FindDisplayMode(int32_t maxWidth, int32_t maxHeight, int32_t format, int32_t& width,
                                 int32_t& height) = 0;
    virtual bool RefreshFonts() = 0;
    virtual std::shared_ptr<IGfxImage> CreateImage(const std::string& name, int32_t format, int32_t width,
                                                   int32_t height) = 0;
    virtual void UnbindImage(const std::string& name) = 0;
    // A picture of 32-bit pixels (width x height x 4 bytes, copied) bound under the name; null when no texture
    // can be made. A renderer without textures of its own makes none.
    virtual std::shared_ptr<IGfxImage> CreateImageFromPixels(const std::string& /*name*/, int32_t /*width*/,
                                                             int32_t /*height*/, const void* /*pixels*/)
    {
        return nullptr;
    }
    virtual bool SetDebugFlag(uint32_t mask, bool on) = 0;
    virtual bool EnableDebugFlags(uint32_t mask) = 0;
    virtual bool DisableDebugFlags(uint32_t mask) = 0;
    virtual bool ToggleDebugFlag(uint32_t mask) = 0;
    virtual bool IsDebugFlagSet(uint32_t mask) = 0;
    virtual bool GetImageSize(const std::string& name, int32_t& width, int32_t& height) = 0;
    virtual bool PurgeImages() = 0;
    virtual void ClearScreen(bool colorBuffer, bool depthBuffer) = 0;
    // Milliseconds spent ending scenes since the last call.
    virtual uint32_t TakeEndSceneTime() = 0;
    // Hides every drawable whose sort key lies below (layer, order) from the main queue for this frame.
    virtual bool RaiseQueueMinimum(uint32_t layer, uint32_t order) = 0;
    virtual bool ReloadHookObjects(int32_t first, int32_t second) = 0;
    virtual void HookNotify() = 0;
    virtual bool SetAppFlag(bool flag) = 0;
    virtual int32_t ReservedQuery1() = 0;
    virtual int32_t ReservedQuery2() = 0;
    virtual int32_t ReservedQuery3() = 0;
    virtual bool DisableRenderer() = 0;
    virtual bool EnableRenderer() = 0;
    virtual bool RequestReset() = 0;
    virtual void SetGlErrorHandlingLevel(int32_t level) = 0;
    virtual bool ConvertToStex(const std::vector<uint8_t>& source, bool compress,
                               std::vector<uint8_t>& out) = 0;
    virtual bool ReadRenderTexture(const std::shared_ptr<IGfxRenderTexture>& texture, int32_t& width,
                                   int32_t& height, std::vector<uint32_t>& pixels) = 0;

    // The init record's renderer option; nothing reads it.
    virtual void SetRendererOption(int32_t option) = 0;
};
} // namespace Tovra
