#pragma once
// The one renderer object of the process and the only way the engine reaches drawing. It owns the low-level
// renderer ("RenderSystem" in its messages), the renderer file system, the image and font managers, the
// vertex and index buffer managers, the game window's render target and viewport, the overlay scene and the
// off-screen presentation objects, and keeps one process-wide weak pointer to itself through which
// drawables, render targets and resources reach it. It is also the resources' environment while it lives.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "newrenderer/Source/Debug/CGfxDebugOverlay.h"
#include "newrenderer/Source/Display/CGfxDisplayController.h"
#include "newrenderer/Source/Interfaces/CGfxScene.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "newrenderer/Source/Interfaces/Resources/IGfxResourceEnvironment.h"
#include "newrenderer/Source/LowLevel/IRenderer.h"

namespace Tovra
{
class CConsoleCommands;
class CGfxFileSystem;
class CGfxFontManager;
class CGfxImageManager;
class CGfxVertexBufferManager;
class CGfxIndexBufferManager;
class CGfxRenderTarget;
class CGfxRenderTexture;
class CGfxRenderWindow;
class CGfxScene2D;
class CGfxViewport;
class CGfxImage2D;
class CGfxChart2D;
class CGfxFont;
class CGfxImage;
class CGfxObject2D;
class IFileSystem;
class INiloImageParser;

class CGfxRenderer : public IGfxRenderer, public IRendererCallback, public IGfxResourceEnvironment
{
public:
    static constexpr uint32_t kTextureStackBudget = 0x3F00000;
    static constexpr int32_t kFrameTimeSlots = 200;
    static constexpr int32_t kDefaultTextureSize = 32;

    // One frame's render pass.
    struct SRenderPass
    {
        std::shared_ptr<IGfxRenderTarget> target;
        // The target as this renderer's own, found as the pass is added: each target of a frame looked for
        // its passes by casting every pass's target again.
        CGfxRenderTarget* ownTarget = nullptr;
        std::shared_ptr<IGfxViewport> viewport;
        std::vector<std::shared_ptr<IGfxScene>> scenes;
    };

    // Makes the low-level renderer of a type code; tests put a recording renderer in its place.
    using LowLevelFactory = std::function<std::shared_ptr<IRenderer>(int32_t type)>;
    static void SetLowLevelFactory(LowLevelFactory factory);

    CGfxRenderer();
    ~CGfxRenderer() override;
    CGfxRenderer(const CGfxRenderer&) = delete;
    CGfxRenderer& operator=(const CGfxRenderer&) = delete;

    static std::shared_ptr<CGfxRenderer> GetCurrent();
    static std::shared_ptr<IRenderer> GetCurrentRenderSystem();
    // Set between frames: whether the frames that follow leave the game window's pixels unfilled (the window
    // and the off-screen texture that stands for it), as a headless run that photographs a few moments does
    // in the frames between them. Everything else is drawn and done as in any frame, and each frame draws the
    // whole window again, so the next frame drawn in full is what a player would see.
    static void SetWindowPixelsSkipped(bool skipped);

    bool Initialize(const std::shared_ptr<CGfxRenderer>& self, IHost* host,
                    IGfxRendererEnvironment* environment, int32_t type, bool alwaysOffscreen);

    // ---- IGfx2DRenderer
    std::shared_ptr<IGfxObject2D> CreateImage2D() override;
    std::shared_ptr<IGfxObject2D> CreateText2D() override;
    std::shared_ptr<IGfxObject2D> CreateCustom2D() override;
    std::shared_ptr<IGfxObject2D> CreateAnimatedCustom2D() override;
    std::shared_ptr<IGfxObject2D> CreateParticleEmitter2D() override;
    std::shared_ptr<IGfxObject2D> CreateWideImage2D() override;
    // Returns the counter, then adds 1.
    int32_t NextRenderOrder() override { return static_cast<int32_t>(m_RenderOrder++); }
    void SetRenderOrder(int32_t order) override { m_RenderOrder = static_cast<uint32_t>(order); }
    uint32_t TakeRenderedCount() override;
    bool RenderFrame() override { return Render(); }

    // ---- IGfxRenderer
    std::shared_ptr<IGfxViewport> CreateViewport() override;
    std::shared_ptr<IGfxScene2D> CreateScene2D() override;
    std::shared_ptr<IGfxRenderWindow> CreateRenderWindow() override;
    std::shared_ptr<IGfxRenderTexture> CreateRenderTexture(const std::string& name, int32_t width,
                                                           int32_t height, uint8_t flags) override;
    std::shared_ptr<IGfxObject2D> CreateShaderCustom2D() override;
    std::shared_ptr<IGfxObject2D> CreateChart2D() override;
    uint32_t GetFrameTextureBytes() override;
    bool FreeUnusedResources(bool trimTextures) override;
    using IGfxRenderer::FreeUnusedResources;
    int32_t GetLoadedTextureCount() override;
    void OpenPictureBatch() override;
    void ClosePictureBatch() override;
    void ClosePictureBatchAhead() override;
    void PaintWindowImage() override;
    void RequestWindowCapture() override { m_CaptureRequested = true; }
    void RequestFrameCapture() override { m_FrameCaptureRequested = true; }
    bool SaveFrameImage(const std::string& path, std::string& error) override;
    void SetScreenSpaceImage(const std::shared_ptr<IGfxObject2D>& image) override;
    void SetScreenSpaceImageOffset(const vec2& offset) override { m_ScreenSpaceImageOffset = offset; }
    // The picture a frame draws as the screen's cursor (null for none, or when it has gone).
    std::shared_ptr<IGfxObject2D> GetScreenSpaceImage() const;
    bool Render() override;
    int32_t GetRendererType() override { return m_CurrentType; }
    bool SetRendererType(int32_t type) override;
    bool GetVSync() override { return m_VSync; }
    bool SetVSync(bool enable) override;
    std::shared_ptr<IGfxImage> GetImage(const std::string& name) override;
    std::shared_ptr<IGfxFont> GetFont(const std::string& name) override;
    bool IsFullScreen() override { return m_FullScreen; }
    bool SetFullScreen(bool fullScreen) override;
    std::shared_ptr<IGfxRenderTarget> GetScreenTarget() override;
    bool SetScreenTarget(const std::shared_ptr<IGfxRenderWindow>& window) override;
    bool SetFullScreenMode(int32_t frontWidth, int32_t frontHeight, int32_t backWidth, int32_t backHeight,
                           int32_t windowWidth, int32_t windowHeight) override;
    bool GetKeepAspect() override { return m_KeepAspect; }
    bool SetKeepAspect(bool keep) override;
    bool GetFullScreenResolution(int32_t& width, int32_t& height) override;
    void SetReservedValue(int32_t value) override { m_ReservedValue = value; }
    bool Finalize() override;
    bool ExecuteCommand(const std::string& command) override;
    bool AddRenderPass(const std::shared_ptr<IGfxRenderTarget>& target,
                       const std::shared_ptr<IGfxViewport>& viewport,
                       const std::shared_ptr<IGfxScene>& scene) override;
    bool AddRenderPass(const std::shared_ptr<IGfxRenderTarget>& target,
                       const std::shared_ptr<IGfxViewport>& viewport,
                       const std::vector<std::shared_ptr<IGfxScene>>& scenes) override;
    std::shared_ptr<IGfxScene2D> GetOverlayScene() override;
    std::shared_ptr<IGfxRenderTarget> GetMainWindow() override;
    void DrawDebugText(const vec2& centre, const std::string& text, const color& value, float scale) override;
    void DrawDebugText(const std::string& text, const color& value, float scale) override;
    void AddDebugLine(const vec2& from, const vec2& to, const color& value) override;
    bool ClearDebugOverlay() override;
    bool EnumerateDisplayModes(DisplayModeList& modes) override;
    bool FindDisplayMode(int32_t maxWidth, int32_t maxHeight, int32_t format, int32_t& width,
                         int32_t& height) override;
    bool RefreshFonts() override;
    std::shared_ptr<IGfxImage> CreateImage(const std::string& name, int32_t format, int32_t width,
                                           int32_t height) override;
    void UnbindImage(const std::string& name) override;
    std::shared_ptr<IGfxImage> CreateImageFromPixels(const std::string& name, int32_t width, int32_t height,
                                                     const void* pixels) override;
    bool SetDebugFlag(uint32_t mask, bool on) override;
    bool EnableDebugFlags(uint32_t mask) override;
    bool DisableDebugFlags(uint32_t mask) override;
    bool ToggleDebugFlag(uint32_t mask) override { return SetDebugFlag(mask, !IsDebugFlagSet(mask)); }
    bool IsDebugFlagSet(uint32_t mask) override;
    bool GetImageSize(const std::string& name, int32_t& width, int32_t& height) override;
    bool PurgeImages() override;
    void ClearScreen(bool colorBuffer, bool depthBuffer) override;
    uint32_t TakeEndSceneTime() override;
    bool RaiseQueueMinimum(uint32_t layer, uint32_t order) override;
    bool ReloadHookObjects(int32_t first, int32_t second) override;
    void HookNotify() override;
    bool SetAppFlag(bool flag) override;
    int32_t ReservedQuery1() override { return 0; }
    int32_t ReservedQuery2() override { return 0; }
    int32_t ReservedQuery3() override { return 0; }
    bool DisableRenderer() override { return SetRendererType(RENDERER_NULL); }
    bool EnableRenderer() override { return SetRendererType(m_LastType); }
    bool RequestReset() override
    {
        m_ResetRequested = true;
        return true;
    }
    void SetGlErrorHandlingLevel(int32_t level) override;
    bool ConvertToStex(const std::vector<uint8_t>& source, bool compress, std::vector<uint8_t>& out) override;
    bool ReadRenderTexture(const std::shared_ptr<IGfxRenderTexture>& texture, int32_t& width, int32_t& height,
                           std::vector<uint32_t>& pixels) override;
    void SetRendererOption(int32_t option) override { m_RendererOption = option; }

    // ---- Own operations
    virtual bool CaptureWindowImage();
    virtual bool OnFrameCaptured(int32_t width, int32_t height);
    std::shared_ptr<cTexture> GetDefaultTexture() override;
    virtual void DrawDebugTextAt(const std::string& text, const color& value, uint16_t x, uint16_t y,
                                 float scale);
    // A Gaussian blur of one render texture into another; size is clamped to 1..9.
    virtual bool BlurRenderTexture(const std::shared_ptr<IGfxRenderTexture>& source,
                                   const std::shared_ptr<IGfxRenderTexture>& destination, int32_t size);
    virtual std::shared_ptr<IGfxImage> CaptureImage(const std::string& name);
    virtual std::shared_ptr<IGfxFont> CaptureFont(const std::string& name);
    // Capture handles as the resource classes, for the drawables that hold them; empty for an empty name.
    std::shared_ptr<CGfxImage> CaptureGfxImage(const std::string& name);
    std::shared_ptr<CGfxFont> CaptureGfxFont(const std::string& name);
    // The pass renderer: draws every pass queued for the target.
    virtual void RenderTarget(const std::shared_ptr<IGfxRenderTarget>& target);

    // ---- IRendererCallback
    void OnRendererEvent(int32_t event) override;

    // ---- IGfxResourceEnvironment
    std::shared_ptr<INiloAtlasManager> GetAtlasManager() override;
    bool FindFontDefinition(const std::string& name, SFontDefinition& definition) override;
    bool GetRecordedFontCharacters(const SFontDefinition& definition, int32_t genSize,
                                   CCharacterSet& characters) override;
    bool IgnoreStaticFonts() override;
    uint32_t GetRendererOptions() override { return s_DebugFlags; }
    CGfxFontManager* GetFontManager() override { return m_FontManager.get(); }
    CGfxImageManager* GetImageManager() override { return m_ImageManager.get(); }
    void NotifyImageReloaded(const std::shared_ptr<CGfxImage>& image) override;

    std::shared_ptr<IRenderer> GetRenderSystem() const { return m_RenderSystem; }
    virtual std::shared_ptr<IFileSystem> GetEngineFileSystem();
    std::shared_ptr<INiloImageParser> CreateImageParser();

    // Frame state, for the frame's callers and tests.
    const std::vector<SRenderPass>& GetPasses() const { return m_Passes; }
    uint32_t GetQueueMinimum() const { return m_MainQueueMinimum; }
    // A target asked for twice in one frame (two scenes drawing into one window) is drawn once.
    void AddTargetToRender(const std::weak_ptr<CGfxRenderTarget>& target)
    {
        for (const std::weak_ptr<CGfxRenderTarget>& listed : m_TargetsToRender)
        {
            if (!listed.owner_before(target) && !target.owner_before(listed))
                return;
        }
        m_TargetsToRender.push_back(target);
    }
    int32_t GetFrameTimeIndex() const { return m_FrameTimeIndex; }
    float GetFrameTime(int32_t slot) const { return m_FrameTimes[slot % kFrameTimeSlots]; }
    bool IsAlwaysOffscreen() const { return m_AlwaysOffscreen; }
    void GetBackSize(int32_t& width, int32_t& height) const
    {
        width = m_BackWidth;
        height = m_BackHeight;
    }
    std::shared_ptr<CGfxRenderTexture> GetScreenTexture() const { return m_ScreenTexture; }
    std::shared_ptr<CGfxImage2D> GetScreenImage() const { return m_ScreenImage; }
    CGfxDebugOverlay& GetDebugOverlay() { return m_DebugOverlay; }

    // The picture size (W', H') that fits a back buffer of the game's aspect onto a display of W × H.
    static void FitPicture(int32_t backWidth, int32_t backHeight, int32_t displayWidth, int32_t displayHeight,
                           bool keepAspect, int32_t& pictureWidth, int32_t& pictureHeight);

protected:
    bool InitLowLevelRenderer();
    void InitFullScreenTexture();
    void ReleaseFullScreenTexture();
    // Drops the low-level renderer after releasing everything made from it, then makes one of the type.
    bool DoResetRenderer(int32_t type);
    void UpdateScreenSpaceClone(int32_t pictureWidth, int32_t pictureHeight);
    void RestoreScreenSpaceImage();
    // The screen's cursor picture, held; empty when there is none or it has gone.
    std::shared_ptr<CGfxImage2D> LockScreenSpaceImage() const;
    // A picture not kept yet, in the place of the one not drawn (or none, when it is not the renderer's).
    [[gnu::noinline]] void KeepScreenSpaceImage(const std::shared_ptr<IGfxObject2D>& image);
    void RecordFrameTime();
    // A pass at the end of the frame's list, its scene list empty and taken from the spare ones.
    bool AppendPass(const std::shared_ptr<IGfxRenderTarget>& target,
                    const std::shared_ptr<IGfxViewport>& viewport);
    // Empties the frame's list of passes, keeping their scene lists for the next frame.
    void ReleasePasses();
    // The frame's overlay work: the frame-rate graph at the start of the frame, the texts, lines,
    // statistics and overdraw legend before the scenes are collected.
    void UpdateFrameRateGraph();
    void UpdateDebugOverlay();
    int32_t CurrentTargetWidth();
    std::shared_ptr<IRenderer> MakeLowLevel(int32_t type);

    IHost* m_Host = nullptr;
    IGfxRendererEnvironment* m_Environment = nullptr;
    // The renderer's console commands, held while it runs.
    std::shared_ptr<CConsoleCommands> m_ConsoleCommands;
    // The display state the display controller works on; the fields below of the same meaning name its
    // members, so the frame and the controller see one record.
    SGfxDisplayState m_Display;
    int32_t& m_CurrentType = m_Display.currentType;
    int32_t& m_LastType = m_Display.lastType;
    std::shared_ptr<IRenderer> m_RenderSystem;
    std::shared_ptr<CGfxFileSystem> m_FileSystem;
    std::shared_ptr<CGfxImageManager> m_ImageManager;
    std::shared_ptr<CGfxFontManager> m_FontManager;
    std::shared_ptr<CGfxVertexBufferManager> m_VertexBufferManager;
    std::shared_ptr<CGfxIndexBufferManager> m_IndexBufferManager;
    std::vector<std::weak_ptr<CGfxRenderTarget>> m_TargetsToRender;
    std::weak_ptr<CGfxRenderWindow> m_ScreenTarget;
    bool& m_FullScreen = m_Display.fullScreen;
    bool m_KeepAspect = true;
    bool m_AppFlag = false;
    int32_t& m_BackWidth = m_Display.backWidth;
    int32_t& m_BackHeight = m_Display.backHeight;
    int32_t& m_FrontWidth = m_Display.frontWidth;
    int32_t& m_FrontHeight = m_Display.frontHeight;
    int32_t& m_WindowWidth = m_Display.windowWidth;
    int32_t& m_WindowHeight = m_Display.windowHeight;
    int32_t m_ReservedValue = 0;
    // The screen's cursor pictures as they were handed in (the renderer's own images): the one a frame draws,
    // and the one before it. The cursor flips between two pictures at every hover, and a picture handed in
    // again is found here by its owner, without the weak count's two locked operations of a new hold; the
    // renderer's image in it is found as a frame draws it.
    struct SScreenSpaceImage
    {
        std::weak_ptr<IGfxObject2D> image;
        const IGfxObject2D* drawable = nullptr;
    };
    std::array<SScreenSpaceImage, 2> m_ScreenSpaceImages;
    // The one drawn: -1 for none.
    int32_t m_ScreenSpaceSlot = -1;
    bool m_CaptureRequested = false;
    bool m_FrameCaptureRequested = false;
    bool& m_Enabled = m_Display.enabled;
    bool m_ResetRequested = false;
    std::shared_ptr<CGfxScene2D> m_OverlayScene;
    vec2 m_ScreenSpaceImageOffset;
    bool m_VSync = true;
    std::vector<SRenderPass> m_Passes;
    // A frame's working lists live from frame to frame, cleared, so that a steady frame takes no block:
    // the scene lists of passes gone by wait to be filled by the next frame's passes.
    std::vector<std::vector<std::shared_ptr<IGfxScene>>> m_SpareSceneLists;
    std::vector<IGfxScene*> m_PreparedScenes;
    std::vector<std::weak_ptr<CGfxRenderTarget>> m_TargetsWalked;
    std::vector<const SRenderPass*> m_TargetPasses;
    SRenderQueue m_PrepareQueues[3];
    SRenderQueue m_DrawQueues[2];
    std::shared_ptr<CGfxRenderWindow> m_MainWindow;
    std::shared_ptr<CGfxViewport> m_MainViewport;
    std::shared_ptr<cTexture> m_DefaultTexture;
    std::shared_ptr<CGfxRenderTexture> m_ScreenTexture;
    std::shared_ptr<CGfxScene2D> m_ScreenScene;
    std::shared_ptr<CGfxImage2D> m_ScreenImage;
    std::shared_ptr<CGfxImage2D> m_ScreenSpaceClone;
    std::shared_ptr<cVertexBuffer> m_BlurQuad;
    uint32_t m_RenderOrder = 0;
    std::shared_ptr<CGfxChart2D> m_FpsGraph;
    float m_FrameTimes[kFrameTimeSlots] = {};
    int32_t m_FrameTimeIndex = 0;
    bool& m_AlwaysOffscreen = m_Display.alwaysOffscreen;
    bool m_RenderSystemReady = false;
    uint32_t m_PresentTime = 0;
    uint32_t m_MainQueueMinimum = 0;
    std::shared_ptr<CGfxImage2D> m_SizeProbe;
    uint32_t m_RenderedCount = 0;
    int32_t m_RendererOption = 0;

    // Full screen, sizes and the replacement of the low-level renderer, and the developer overlays: one
    // implementation each, reaching this object's parts through the adapters (CGfxRenderer_Display.cpp).
    class CDisplayHost;
    class COverlayHost;
    std::unique_ptr<IGfxDisplayHost> MakeDisplayHost();
    std::unique_ptr<IDebugOverlayHost> MakeOverlayHost();
    std::unique_ptr<IGfxDisplayHost> m_DisplayHost = MakeDisplayHost();
    CGfxDisplayController m_DisplayController{*m_DisplayHost, m_Display};
    std::unique_ptr<IDebugOverlayHost> m_OverlayHost = MakeOverlayHost();
    CGfxDebugOverlay m_DebugOverlay{*m_OverlayHost};

    static uint32_t s_DebugFlags;
    static bool s_WindowPixelsSkipped;
};
} // namespace Tovra
