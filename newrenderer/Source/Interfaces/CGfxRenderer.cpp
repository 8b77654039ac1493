/*
 * Starts, runs and shuts down the renderer object, and forwards most other calls to the managers
 * or the low-level renderer it owns. Initialize first publishes the object as the process-wide
 * instance, then builds the managers, and then the low-level renderer, falling back to the null
 * type when that will not start. Callbacks and services find the renderer through GetCurrent
 * instead of holding it. Finalize undoes this roughly in reverse, with the instance pointer
 * cleared near the end, so code running during the teardown can still find the renderer.
 * Forwarders test their manager or low-level pointer first, because these are empty before a
 * successful start and after Finalize.
 */
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"

#include <cmath>
#include <mutex>

#include "core/Source/Base/NiloConvert.h"
#include "newrenderer/Source/AnimatedElements/StopMotionPanel.h"
#include "newrenderer/Source/FileSystem/CGfxFileSystem.h"
#include "newrenderer/Source/ImageLoaders/Stex.h"
#include "newrenderer/Source/Interfaces/2D/GfxImage2D.h"
#include "newrenderer/Source/Interfaces/CGfxRenderTarget.h"
#include "newrenderer/Source/Interfaces/CGfxScene.h"
#include "newrenderer/Source/Interfaces/CRendererExec.h"
#include "newrenderer/Source/Interfaces/IGfxRendererEnvironment.h"
#include "newrenderer/Source/LowLevel/OpenGL/BackBufferCapture.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "newrenderer/Source/LowLevelManagers/CGfxIndexBufferManager.h"
#include "newrenderer/Source/LowLevelManagers/CGfxVertexBufferManager.h"
#include "newrenderer/Source/ResourceManagers/CGfxFontManager.h"
#include "newrenderer/Source/ResourceManagers/CGfxImageManager.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Threads/Clock.h"

namespace Tovra
{
// Static, so the flags outlast any one renderer object and a new renderer starts with those set
// before it.
uint32_t CGfxRenderer::s_DebugFlags = 0;
bool CGfxRenderer::s_WindowPixelsSkipped = false;

void CGfxRenderer::SetWindowPixelsSkipped(bool skipped)
{
    s_WindowPixelsSkipped = skipped;
}

namespace
{
// Guards the instance pointer alone, not the renderer it leads to. As a function's static it is
// built at first use, whatever the order in which other files' statics are set up.
std::mutex& InstanceLock()
{
    static std::mutex lock;
    return lock;
}

// Weak, so being the current renderer does not keep the object alive: once the last owner lets go,
// locking this gives null even if Finalize was not called.
std::weak_ptr<CGfxRenderer>& Instance()
{
    static std::weak_ptr<CGfxRenderer> instance;
    return instance;
}

CGfxRenderer::LowLevelFactory& Factory()
{
    static CGfxRenderer::LowLevelFactory factory;
    return factory;
}

// The types the low-level factory understands; every other code asks for Direct3D 9.
int32_t MapLowLevelType(int32_t type)
{
    switch (type)
    {
    case RENDERER_OPENGL:
    case RENDERER_OPENGLSL:
    case RENDERER_DIRECT3D10:
    case RENDERER_DIRECT3D11:
    case RENDERER_NULL:
        return type;
    default:
        return RENDERER_DIRECT3D9;
    }
}

// "NO TEX" in 7 rows of 32 columns, drawn over the placeholder's checkerboard from row 2 on.
constexpr const char* kNoTexBitmap[7] = {
    "................................", "..#...#..##....#####.###.#...#..",
    "..##..#.#..#.....#...#....#.#...", "..#.#.#.#..#.....#...##....#....",
    "..#..##.#..#.....#...#....#.#...", "..#...#..##......#...###.#...#..",
    "................................",
};

// The placeholder's pixels, made when the program is built: the start built them pixel by pixel every run,
// and the null back end does not even read them.
struct SNoTexPixels
{
    uint32_t argb[CGfxRenderer::kDefaultTextureSize * CGfxRenderer::kDefaultTextureSize] = {};
};

// Fills the square row by row, so the pixel at (row, column) is at row * 32 + column. The size is
// tied to the bitmap's 32 columns: change kDefaultTextureSize and the strings have to change with
// it.
constexpr SNoTexPixels MakeNoTexPixels()
{
    // Colours (0.5, 0, 0.8), clear, (1, 0.3, 0.3) and (0.3, 1, 0.3) as ColorToARGB packs them.
    constexpr uint32_t kPurple = 0xFF7F00CCu;
    constexpr uint32_t kClear = 0x00000000u;
    // The fractions are cut, not rounded: 0.3 * 255 is 76.5 and gives 4C (76), just as 0.5 gives
    // 7F (127) in the purple above.
    constexpr uint32_t kRed = 0xFFFF4C4Cu;
    constexpr uint32_t kGreen = 0xFF4CFF4Cu;
    constexpr int32_t kSize = CGfxRenderer::kDefaultTextureSize;
    SNoTexPixels pixels;
    for (int32_t row = 0; row < kSize; ++row)
    {
        for (int32_t column = 0; column < kSize; ++column)
        {
            uint32_t pixel = kGreen;
            // Rows 2 to 29 are 28 rows, four copies of the 7-row bitmap; row 9 gives (9 - 2) % 7 =
            // 0 and starts the second copy. The tests run in order of priority: a letter covers
            // the pattern, and a sum divisible by 5 is clear even when it is also even. So sums 0,
            // 5 and 10 are clear, 2 is red and 1 is green.
            if (row >= 2 && row <= 29 && kNoTexBitmap[(row - 2) % 7][column] == '#')
                pixel = kPurple;
            else if ((row + column) % 5 == 0)
                pixel = kClear;
            else if ((row + column) % 2 == 0)
                pixel = kRed;
            pixels.argb[row * kSize + column] = pixel;
        }
    }
    return pixels;
}

constexpr SNoTexPixels kNoTexPixels = MakeNoTexPixels();
} // namespace

// Read each time a low-level renderer is made, so it has to be set before Initialize to affect the
// first one. An empty function brings back IRenderer::Create.
void CGfxRenderer::SetLowLevelFactory(LowLevelFactory factory)
{
    Factory() = std::move(factory);
}

CGfxRenderer::CGfxRenderer() = default;

// Drops the drawables, textures and managers before the low-level renderer. After Finalize most of
// these pointers are already empty and the resets do nothing. Finalize is also what shuts the
// low-level renderer down and takes back the process-wide registrations; this only lets go of
// references. The last owner has gone by now, so GetCurrent no longer returns this object to
// anything destroyed here.
CGfxRenderer::~CGfxRenderer()
{
    m_ConsoleCommands.reset();
    m_DebugOverlay.ReleaseAll();
    m_SizeProbe.reset();
    m_FpsGraph.reset();
    m_BlurQuad.reset();
    m_ScreenSpaceClone.reset();
    m_ScreenImage.reset();
    m_ScreenScene.reset();
    m_ScreenTexture.reset();
    m_DefaultTexture.reset();
    m_MainViewport.reset();
    m_MainWindow.reset();
    m_Passes.clear();
    m_OverlayScene.reset();
    m_TargetsToRender.clear();
    m_IndexBufferManager.reset();
    m_VertexBufferManager.reset();
    m_FontManager.reset();
    m_ImageManager.reset();
    m_FileSystem.reset();
    m_RenderSystem.reset();
}

std::shared_ptr<CGfxRenderer> CGfxRenderer::GetCurrent()
{
    std::lock_guard<std::mutex> guard(InstanceLock());
    return Instance().lock();
}

// The result keeps the low-level renderer object alive, but not the CGfxRenderer it came from,
// whose reference is dropped on return.
std::shared_ptr<IRenderer> CGfxRenderer::GetCurrentRenderSystem()
{
    std::shared_ptr<CGfxRenderer> renderer = GetCurrent();
    return renderer ? renderer->m_RenderSystem : nullptr;
}

std::shared_ptr<IGfxRenderer> IGfxRenderer::Create(IHost* host, IGfxRendererEnvironment* environment,
                                                   int32_t type, bool alwaysOffscreen)
{
    std::shared_ptr<CGfxRenderer> renderer = std::make_shared<CGfxRenderer>();
    if (!renderer->Initialize(renderer, host, environment, type, alwaysOffscreen))
        return nullptr;
    return renderer;
}

std::shared_ptr<IRenderer> CGfxRenderer::MakeLowLevel(int32_t type)
{
    if (Factory())
        return Factory()(type);
    return IRenderer::Create(type);
}

// Takes the object's own shared pointer because both the instance pointer and the resource
// environment are set from it. Returns false when no low-level renderer can be made, or when
// neither the requested one nor the null one will start.
bool CGfxRenderer::Initialize(const std::shared_ptr<CGfxRenderer>& self, IHost* host,
                              IGfxRendererEnvironment* environment, int32_t type, bool alwaysOffscreen)
{
    // The flag is only raised here: passing false leaves whatever the display state already holds.
    if (alwaysOffscreen)
        m_AlwaysOffscreen = true;
    {
        std::lock_guard<std::mutex> guard(InstanceLock());
        // Has to come before InitLowLevelRenderer, which gets its callback from GetCurrent and
        // would otherwise register a null one.
        Instance() = self;
    }
    m_Host = host;
    m_Environment = environment;
    // Both keep the code as the caller gave it, before mapping. The last type is the one
    // EnableRenderer goes back to after DisableRenderer.
    m_CurrentType = m_LastType = type;

    // The function looks the renderer up at every call. Capturing self instead would make a cycle,
    // with the renderer owning the file system and the file system owning the renderer.
    m_FileSystem = std::make_shared<CGfxFileSystem>(
        []() -> std::shared_ptr<IFileSystem>
        {
            std::shared_ptr<CGfxRenderer> current = CGfxRenderer::GetCurrent();
            return current ? current->GetEngineFileSystem() : nullptr;
        });
    CGfxFileSystem::SetInstance(m_FileSystem);
    m_ImageManager = std::make_shared<CGfxImageManager>();
    m_FontManager = std::make_shared<CGfxFontManager>();
    m_VertexBufferManager = std::make_shared<CGfxVertexBufferManager>();
    SetVertexBufferManager(m_VertexBufferManager);
    m_IndexBufferManager = std::make_shared<CGfxIndexBufferManager>();
    SetIndexBufferManager(m_IndexBufferManager);
    SetGfxResourceEnvironment(self);
    // Stop-motion panels parse their descriptors through the renderer's environment; their images come from
    // the resource environment's image manager.
    SetStopMotionServices({[]() -> std::shared_ptr<INiloImageParser>
                           {
                               std::shared_ptr<CGfxRenderer> current = CGfxRenderer::GetCurrent();
                               return current ? current->CreateImageParser() : nullptr;
                           },
                           nullptr});

    // Mapping affects only what is created: for an unknown code a Direct3D 9 renderer is asked
    // for, while GetRendererType still reports the code passed in.
    m_RenderSystem = MakeLowLevel(MapLowLevelType(type));
    if (!m_RenderSystem)
    {
        TV_RENDERER_LOG_ERROR("RenderSystem failed to create!");
        return false;
    }
    // A failed start has already emptied m_RenderSystem, so the fallback is a new object and not a
    // second try on the old one. The recorded type stays the requested one even when the null
    // renderer takes over.
    if (!InitLowLevelRenderer())
    {
        m_RenderSystem = MakeLowLevel(RENDERER_NULL);
        if (!m_RenderSystem || !InitLowLevelRenderer())
        {
            TV_RENDERER_LOG_ERROR("RenderSystem failed to init!");
            return false;
        }
    }
    if (m_AlwaysOffscreen)
    {
        TV_RENDERER_LOG_DEBUG("## StupidMacHack ##");
        InitFullScreenTexture();
    }
    // Creation returns an interface pointer, and the cast gives null if it is not this renderer's
    // own class, hence the test before use.
    m_MainWindow = std::dynamic_pointer_cast<CGfxRenderWindow>(CreateRenderWindow());
    if (m_MainWindow)
        m_MainWindow->SetOverlayEnabled(true);
    m_MainViewport = std::dynamic_pointer_cast<CGfxViewport>(CreateViewport());
    m_OverlayScene = std::dynamic_pointer_cast<CGfxScene2D>(CreateScene2D());
    if (m_OverlayScene)
        m_OverlayScene->SetRouteToMainQueue(false);
    RecordFrameTime();
    m_DebugOverlay.CreateFpsGraph();
    // Put back after the calls above, so the history of frame times starts at slot 0 with 0
    // whatever they recorded.
    m_FrameTimeIndex = 0;
    m_FrameTimes[0] = 0.0f;
    // The marker-file overlay is left out of this build.
    m_ConsoleCommands = CRendererExec::AcquireCommands();
    return true;
}

// Needs m_RenderSystem to be set and the image manager to exist. On failure it empties
// m_RenderSystem, so callers must not use it after a false result. Settings kept in this object
// (app flag, back buffer size, vertical sync) are applied to each new low-level renderer here.
bool CGfxRenderer::InitLowLevelRenderer()
{
    std::shared_ptr<IRendererCallback> callback;
    // The callback shares ownership with the renderer but points at its IRendererCallback part.
    // With no current renderer it stays null.
    if (std::shared_ptr<CGfxRenderer> self = GetCurrent())
        callback = std::shared_ptr<IRendererCallback>(self, static_cast<IRendererCallback*>(self.get()));
    m_RenderSystem->SetRendererCallback(0, callback);
    const OsWinData window(m_Host != nullptr ? m_Host->GetWindowHandle() : nullptr);
    m_RenderSystem->SetAppFlag(m_AppFlag);
    if (!m_RenderSystem->Init(window, m_BackWidth, m_BackHeight))
    {
        TV_RENDERER_LOG_ERROR("RenderSystem failed to init!");
        m_RenderSystem.reset();
        return false;
    }
    m_RenderSystem->SetTextureStackBudget(kTextureStackBudget);
    m_RenderSystem->SetVSync(m_VSync);
    // Made only after Init has succeeded. A missing placeholder is not an error: the name is then
    // simply not bound and the start goes on.
    if (std::shared_ptr<cTexture> texture = GetDefaultTexture())
    {
        if (std::shared_ptr<CGfxImage> image =
                CGfxImage::CreateBoundImage(texture, kDefaultTextureSize, kDefaultTextureSize))
            m_ImageManager->BindImage("__NO_TEX__", image);
    }
    // Set last, because OnRendererEvent ignores events until then; one raised during the first
    // start would otherwise refresh resources against a half-built renderer.
    m_RenderSystemReady = true;
    return true;
}

// Made at first request and kept until m_DefaultTexture is dropped, after which the next call
// builds it again from the current low-level renderer. Null when there is none.
std::shared_ptr<cTexture> CGfxRenderer::GetDefaultTexture()
{
    if (!m_DefaultTexture && m_RenderSystem)
        m_DefaultTexture = m_RenderSystem->CreateTexture(kDefaultTextureSize, kDefaultTextureSize,
                                                         kNoTexPixels.argb, TEXTURE_ARGB32, 0);
    return m_DefaultTexture;
}

// Order matters here: drawables, textures and passes go first, then the font and image managers,
// the file system and the buffer managers, and only then the low-level renderer they were made
// from. The shutting-down flag is up for the whole teardown and lowered at the end, so that a
// later renderer does not start with it set.
bool CGfxRenderer::Finalize()
{
    m_ConsoleCommands.reset();
    SetRendererShuttingDown(true);
    TV_RENDERER_LOG_INFO("Destroying Renderer internals...");
    if (m_ScreenImage)
        m_ScreenImage->Deactivate();
    if (m_ScreenSpaceClone)
        m_ScreenSpaceClone->Deactivate();
    if (m_ScreenTexture)
        m_ScreenTexture->UnloadResources();
    m_TargetsToRender.clear();
    m_ScreenTarget.reset();
    m_ScreenSpaceImages = {};
    // Cleared together with the holds above: a slot of 0 or 1 promises an entry that was filled.
    m_ScreenSpaceSlot = -1;
    m_ScreenTexture.reset();
    m_ScreenImage.reset();
    m_ScreenSpaceClone.reset();
    m_BlurQuad.reset();
    m_DefaultTexture.reset();
    m_FpsGraph.reset();
    m_DebugOverlay.ReleaseAll();
    m_SizeProbe.reset();
    m_Passes.clear();
    TV_RENDERER_LOG_INFO("...OK");
    m_FontManager.reset();
    TV_RENDERER_LOG_INFO("...OK");
    m_ImageManager.reset();
    TV_RENDERER_LOG_INFO("...OK");
    TV_RENDERER_LOG_INFO("Destroying Renderer FileSystem...");
    // The process-wide pointer is cleared only while it still names this renderer's object, so one
    // installed since by somebody else stays. The two buffer managers below are handled the same
    // way.
    if (CGfxFileSystem::GetInstance() == m_FileSystem)
        CGfxFileSystem::SetInstance(nullptr);
    m_FileSystem.reset();
    TV_RENDERER_LOG_INFO("...OK");
    TV_RENDERER_LOG_INFO("Destroying IndexBufferManager...");
    if (GetIndexBufferManager() == m_IndexBufferManager)
        SetIndexBufferManager(nullptr);
    m_IndexBufferManager.reset();
    TV_RENDERER_LOG_INFO("...OK");
    TV_RENDERER_LOG_INFO("Destroying VertexBufferManager...");
    if (GetVertexBufferManager() == m_VertexBufferManager)
        SetVertexBufferManager(nullptr);
    m_VertexBufferManager.reset();
    TV_RENDERER_LOG_INFO("...OK");
    TV_RENDERER_LOG_INFO("Shutting down RenderSystem...");
    // Called explicitly because GetRenderSystem and GetCurrentRenderSystem hand out shared copies:
    // resetting our pointer alone would not shut the renderer down while one of them is held. The
    // pointer is null after a failed start.
    if (m_RenderSystem)
        m_RenderSystem->Finalize();
    TV_RENDERER_LOG_INFO("...OK");
    TV_RENDERER_LOG_INFO("Destroying RenderSystem...");
    m_RenderSystem.reset();
    m_RenderSystemReady = false;
    TV_RENDERER_LOG_INFO("...OK");
    m_OverlayScene.reset();
    m_ScreenScene.reset();
    m_MainWindow.reset();
    m_MainViewport.reset();
    TV_RENDERER_LOG_INFO("Renderer finalized cleanly");
    SetGfxResourceEnvironment(nullptr);
    SetStopMotionServices({});
    {
        std::lock_guard<std::mutex> guard(InstanceLock());
        // Left until the teardown is done, so GetCurrent works during it. From here on it returns
        // null, even if callers still hold this object.
        Instance().reset();
    }
    SetRendererShuttingDown(false);
    return true;
}

// ---- Factories

std::shared_ptr<IGfxViewport> CGfxRenderer::CreateViewport()
{
    return std::make_shared<CGfxViewport>();
}

std::shared_ptr<IGfxScene2D> CGfxRenderer::CreateScene2D()
{
    return std::make_shared<CGfxScene2D>();
}

std::shared_ptr<IGfxRenderWindow> CGfxRenderer::CreateRenderWindow()
{
    std::shared_ptr<CGfxRenderWindow> window = std::make_shared<CGfxRenderWindow>();
    window->SetSelf(window);
    return window;
}

std::shared_ptr<IGfxRenderTexture> CGfxRenderer::CreateRenderTexture(const std::string& name, int32_t width,
                                                                     int32_t height, uint8_t flags)
{
    std::shared_ptr<CGfxRenderTexture> texture =
        std::make_shared<CGfxRenderTexture>(name, width, height, flags);
    texture->SetSelf(texture);
    return texture;
}

// ---- Resources by name

std::shared_ptr<IGfxImage> CGfxRenderer::GetImage(const std::string& name)
{
    std::shared_ptr<CGfxImage> image = m_ImageManager ? m_ImageManager->Get(name) : nullptr;
    // An image only looked at keeps no file open for a capture that may never come.
    if (image)
        image->LetOpenedFileGo();
    return image;
}

std::shared_ptr<IGfxFont> CGfxRenderer::GetFont(const std::string& name)
{
    return m_FontManager ? std::shared_ptr<IGfxFont>(m_FontManager->Get(name)) : nullptr;
}

std::shared_ptr<IGfxImage> CGfxRenderer::CaptureImage(const std::string& name)
{
    return m_ImageManager ? m_ImageManager->CaptureByName<IGfxImage>(name) : nullptr;
}

std::shared_ptr<IGfxFont> CGfxRenderer::CaptureFont(const std::string& name)
{
    return m_FontManager ? m_FontManager->CaptureByName<IGfxFont>(name) : nullptr;
}

std::shared_ptr<CGfxImage> CGfxRenderer::CaptureGfxImage(const std::string& name)
{
    std::shared_ptr<CGfxImage> image = m_ImageManager ? m_ImageManager->Get(name) : nullptr;
    // The static cast relies on an image's Capture returning an object of the image class; nothing
    // checks this at run time. The font version below depends on the same rule.
    return image ? std::static_pointer_cast<CGfxImage>(image->Capture()) : nullptr;
}

std::shared_ptr<CGfxFont> CGfxRenderer::CaptureGfxFont(const std::string& name)
{
    std::shared_ptr<CGfxFont> font = m_FontManager ? m_FontManager->Get(name) : nullptr;
    return font ? std::static_pointer_cast<CGfxFont>(font->Capture()) : nullptr;
}

bool CGfxRenderer::RefreshFonts()
{
    if (!m_FontManager)
        return false;
    m_FontManager->RefreshCaptured();
    return true;
}

// Reports success even when there is no image manager, unlike RefreshFonts, which returns false
// then.
bool CGfxRenderer::PurgeImages()
{
    if (m_ImageManager)
        m_ImageManager->Purge();
    return true;
}

// Goes from texture to image to name, and gives null if any step fails. No pixels are passed, so
// the caller has to fill the picture. What is returned is the manager's answer to the binding, not
// the image made here.
std::shared_ptr<IGfxImage> CGfxRenderer::CreateImage(const std::string& name, int32_t format, int32_t width,
                                                     int32_t height)
{
    if (!m_ImageManager || !m_RenderSystem)
        return nullptr;
    std::shared_ptr<cTexture> texture = m_RenderSystem->CreateTexture(width, height, nullptr, format, 0);
    if (!texture)
        return nullptr;
    std::shared_ptr<CGfxImage> image =
        CGfxImage::CreateBoundImage(texture, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    std::shared_ptr<CGfxImage> bound = image ? m_ImageManager->BindImage(name, image) : nullptr;
    return bound ? std::shared_ptr<IGfxImage>(bound) : nullptr;
}

std::shared_ptr<IGfxImage> CGfxRenderer::CreateImageFromPixels(const std::string& name, int32_t width,
                                                               int32_t height, const void* pixels)
{
    // Sizes are tested before the casts to unsigned below, where -1 would turn into 4294967295.
    if (!m_ImageManager || !m_RenderSystem || pixels == nullptr || width <= 0 || height <= 0)
        return nullptr;
    std::shared_ptr<cTexture> texture = m_RenderSystem->CreateTexture(width, height, pixels, 0u);
    if (!texture)
        return nullptr;
    std::shared_ptr<CGfxImage> image =
        CGfxImage::CreateBoundImage(texture, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    std::shared_ptr<CGfxImage> bound = image ? m_ImageManager->BindImage(name, image) : nullptr;
    return bound ? std::shared_ptr<IGfxImage>(bound) : nullptr;
}

void CGfxRenderer::UnbindImage(const std::string& name)
{
    if (m_ImageManager)
        m_ImageManager->UnbindImage(name);
}

// Measures through one hidden 2D image, made at the first call and reused, which keeps the last
// name asked for as its texture. False with both outputs untouched means the probe could not be
// made; otherwise they are written even when the result is false because one of them is 0.
bool CGfxRenderer::GetImageSize(const std::string& name, int32_t& width, int32_t& height)
{
    if (!m_SizeProbe)
        m_SizeProbe = std::dynamic_pointer_cast<CGfxImage2D>(CreateImage2D());
    if (!m_SizeProbe)
        return false;
    m_SizeProbe->SetTexture(name);
    // Adding 0.5 before the cut rounds to the nearest whole pixel: 63.9999 becomes 64, where the
    // plain cast would give 63.
    width = static_cast<int32_t>(m_SizeProbe->GetTextureWidth() + 0.5f);
    height = static_cast<int32_t>(m_SizeProbe->GetTextureHeight() + 0.5f);
    return width != 0 && height != 0;
}

// Uses the size of the low-level target and not the one the texture was declared with, so the
// buffer fits what is read. Each pixel takes one 32-bit word: 64 by 32 gives 2048 words, 8192
// bytes. The outputs are untouched if there is no target, but already resized and zeroed if the
// read itself fails.
bool CGfxRenderer::ReadRenderTexture(const std::shared_ptr<IGfxRenderTexture>& texture, int32_t& width,
                                     int32_t& height, std::vector<uint32_t>& pixels)
{
    auto* renderTexture = dynamic_cast<CGfxRenderTexture*>(texture.get());
    if (renderTexture == nullptr)
        return false;
    std::shared_ptr<cRenderTarget> target = renderTexture->GetLowLevelTarget();
    if (!target)
        return false;
    width = target->GetWidth();
    height = target->GetHeight();
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
    return target->ReadPixels(pixels.data(), static_cast<uint32_t>(pixels.size() * sizeof(uint32_t)));
}

// ---- Forwarders to the low-level renderer

uint32_t CGfxRenderer::GetFrameTextureBytes()
{
    return m_RenderSystem ? m_RenderSystem->GetLastFrameStatistics().words[STAT_TEXTURES_FRAME_BYTES] : 0;
}

bool CGfxRenderer::FreeUnusedResources(bool trimTextures)
{
    if (m_VertexBufferManager)
        m_VertexBufferManager->FreeUnreferenced();
    if (m_IndexBufferManager)
        m_IndexBufferManager->FreeUnreferenced();
    if (trimTextures && m_RenderSystem)
    {
        // The texture stack is trimmed through its budget, taken to 0 and then put back. The old
        // value is read first, so a budget other than kTextureStackBudget is kept.
        const uint32_t budget = m_RenderSystem->GetTextureStackBudget();
        m_RenderSystem->SetTextureStackBudget(0);
        m_RenderSystem->SetTextureStackBudget(budget);
    }
    // The device's lists keep an entry for each resource that went (a name in the texture cache, a place in
    // the resource list) until enough have gone to sweep them: asked to free what is unused, they go now.
    if (m_RenderSystem)
        m_RenderSystem->FreeUnusedResources();
    return true;
}

int32_t CGfxRenderer::GetLoadedTextureCount()
{
    return m_RenderSystem ? m_RenderSystem->GetLiveTextureCount() : 0;
}

void CGfxRenderer::OpenPictureBatch()
{
    if (m_RenderSystem)
        m_RenderSystem->OpenPictureBatch();
}

void CGfxRenderer::ClosePictureBatch()
{
    if (m_RenderSystem)
        m_RenderSystem->ClosePictureBatch();
}

void CGfxRenderer::ClosePictureBatchAhead()
{
    if (m_RenderSystem)
        m_RenderSystem->ClosePictureBatchAhead();
}

void CGfxRenderer::PaintWindowImage()
{
    if (m_RenderSystem)
        m_RenderSystem->PaintWindowImage();
}

bool CGfxRenderer::CaptureWindowImage()
{
    return m_RenderSystem && m_RenderSystem->CaptureWindowImage(m_BackWidth, m_BackHeight);
}

bool CGfxRenderer::OnFrameCaptured(int32_t, int32_t)
{
    return true;
}

bool CGfxRenderer::SaveFrameImage(const std::string& path, std::string& error)
{
    return SaveBackBufferPng(path, error);
}

// False means that nothing changed: the value was already set, or there is no low-level renderer,
// in which case the wish is not remembered either.
bool CGfxRenderer::SetVSync(bool enable)
{
    if (enable == m_VSync || !m_RenderSystem)
        return false;
    m_VSync = enable;
    m_RenderSystem->SetVSync(enable);
    return true;
}

void CGfxRenderer::SetScreenSpaceImage(const std::shared_ptr<IGfxObject2D>& image)
{
    if (!image)
    {
        // Only the slot is cleared. The two holds stay, so the same picture shown again after a
        // pause is found by the loop below.
        m_ScreenSpaceSlot = -1;
        return;
    }
    // The same drawable under the same owner is the very picture kept (a hold keeps its owner alive, so no
    // other picture can have it), and it passed the test below when it was kept.
    for (int32_t slot = 0; slot < static_cast<int32_t>(m_ScreenSpaceImages.size()); ++slot)
    {
        const SScreenSpaceImage& kept = m_ScreenSpaceImages[static_cast<size_t>(slot)];
        // Two pointers share an owner when neither sorts before the other. This works on a weak
        // pointer without locking it, even after its object has gone.
        if (kept.drawable == image.get() && !kept.image.owner_before(image) &&
            !image.owner_before(kept.image))
        {
            m_ScreenSpaceSlot = slot;
            return;
        }
    }
    KeepScreenSpaceImage(image);
}

// With slot -1 or 1 the new picture goes into place 0, with slot 0 into place 1. So for pictures A
// and B in turn, A takes 0 and B takes 1, and later flips only change the slot. A third picture
// replaces the one not being drawn. An object that is not the renderer's own image leaves the
// screen without a cursor picture, and the holds as they were.
void CGfxRenderer::KeepScreenSpaceImage(const std::shared_ptr<IGfxObject2D>& image)
{
    IGfxImage2D* picture = image->AsImage2D();
    if (picture == nullptr || picture->AsRendererImage() == nullptr)
    {
        m_ScreenSpaceSlot = -1;
        return;
    }
    // In the place of the one not drawn.
    const int32_t slot = m_ScreenSpaceSlot == 0 ? 1 : 0;
    m_ScreenSpaceImages[static_cast<size_t>(slot)] = SScreenSpaceImage{image, image.get()};
    m_ScreenSpaceSlot = slot;
}

std::shared_ptr<IGfxObject2D> CGfxRenderer::GetScreenSpaceImage() const
{
    return m_ScreenSpaceSlot < 0 ? nullptr
                                 : m_ScreenSpaceImages[static_cast<size_t>(m_ScreenSpaceSlot)].image.lock();
}

std::shared_ptr<CGfxImage2D> CGfxRenderer::LockScreenSpaceImage() const
{
    std::shared_ptr<IGfxObject2D> held = GetScreenSpaceImage();
    IGfxImage2D* picture = held ? held->AsImage2D() : nullptr;
    CGfxImage2D* own = picture != nullptr ? picture->AsRendererImage() : nullptr;
    // The result points at the renderer's image but shares ownership of the object handed in, so
    // the picture cannot vanish while a frame uses it. When the object is another kind of drawable
    // the result is empty.
    return own != nullptr ? std::shared_ptr<CGfxImage2D>(std::move(held), own)
                          : std::shared_ptr<CGfxImage2D>();
}

std::shared_ptr<IGfxRenderTarget> CGfxRenderer::GetScreenTarget()
{
    return m_ScreenTarget.lock();
}

bool CGfxRenderer::SetScreenTarget(const std::shared_ptr<IGfxRenderWindow>& window)
{
    // Held weakly, so the caller has to keep the window alive. Null, or a window of another class,
    // clears the target, and the call still returns true.
    m_ScreenTarget = std::dynamic_pointer_cast<CGfxRenderWindow>(window);
    return true;
}

bool CGfxRenderer::SetKeepAspect(bool keep)
{
    m_KeepAspect = keep;
    return true;
}

std::shared_ptr<IGfxScene2D> CGfxRenderer::GetOverlayScene()
{
    return m_OverlayScene;
}

std::shared_ptr<IGfxRenderTarget> CGfxRenderer::GetMainWindow()
{
    return m_MainWindow;
}

bool CGfxRenderer::EnumerateDisplayModes(DisplayModeList& modes)
{
    return m_RenderSystem && m_RenderSystem->EnumerateDisplayModes(modes);
}

bool CGfxRenderer::SetDebugFlag(uint32_t mask, bool on)
{
    return on ? EnableDebugFlags(mask) : DisableDebugFlags(mask);
}

bool CGfxRenderer::EnableDebugFlags(uint32_t mask)
{
    s_DebugFlags |= mask;
    return true;
}

bool CGfxRenderer::DisableDebugFlags(uint32_t mask)
{
    s_DebugFlags &= ~mask;
    return true;
}

bool CGfxRenderer::IsDebugFlagSet(uint32_t mask)
{
    // True when at least one bit of the mask is set. ToggleDebugFlag builds on this, so with mask
    // 3 and only bit 1 on, it switches both bits off.
    return (s_DebugFlags & mask) != 0;
}

void CGfxRenderer::ClearScreen(bool colorBuffer, bool depthBuffer)
{
    if (!m_RenderSystem)
        return;
    m_RenderSystem->BeginScene();
    m_RenderSystem->Clear(colorBuffer, depthBuffer);
    m_RenderSystem->EndScene();
}

// Reading also clears, so a second call gives 0 unless a frame has recorded time in between.
// TakeRenderedCount works the same way.
uint32_t CGfxRenderer::TakeEndSceneTime()
{
    const uint32_t time = m_PresentTime;
    m_PresentTime = 0;
    return time;
}

uint32_t CGfxRenderer::TakeRenderedCount()
{
    const uint32_t count = m_RenderedCount;
    m_RenderedCount = 0;
    return count;
}

bool CGfxRenderer::RaiseQueueMinimum(uint32_t layer, uint32_t order)
{
    // The layer sits above the order, so a higher layer outranks a lower one whatever their
    // orders. Masking keeps a large order from spilling into the layer bits.
    const uint32_t key = (layer << kLayerShift) | (order & kRenderOrderMask);
    // The minimum can only rise through this call; an equal key changes nothing and returns false.
    if (key <= m_MainQueueMinimum)
        return false;
    m_MainQueueMinimum = key;
    return true;
}

bool CGfxRenderer::ReloadHookObjects(int32_t first, int32_t second)
{
    return m_RenderSystem && m_RenderSystem->ReloadHookObjects(first, second);
}

void CGfxRenderer::HookNotify()
{
    if (m_RenderSystem)
        m_RenderSystem->HookNotify();
}

// Only stores the flag and returns the old one. A running low-level renderer is not told: the
// value reaches it in InitLowLevelRenderer, so it counts from the next one started.
bool CGfxRenderer::SetAppFlag(bool flag)
{
    const bool previous = m_AppFlag;
    m_AppFlag = flag;
    return previous;
}

void CGfxRenderer::SetGlErrorHandlingLevel(int32_t level)
{
    IRenderer::SetGlErrorHandlingLevel(level);
}

bool CGfxRenderer::ConvertToStex(const std::vector<uint8_t>& source, bool compress, std::vector<uint8_t>& out)
{
    // The namespace is needed: inside the class the bare name finds this member first, and the
    // call would recurse without end. The same holds for NotifyImageReloaded below.
    return Tovra::ConvertToStex(source, compress, out);
}

// ---- Notifications and the resources' environment

void CGfxRenderer::OnRendererEvent(int32_t event)
{
    // Event 1 is the only one acted on, and only once the renderer is ready. Captured fonts and
    // images are refreshed first, then all buffers are released before any is restored.
    if (!m_RenderSystemReady || event != 1)
        return;
    if (m_FontManager)
        m_FontManager->RefreshCaptured();
    if (m_ImageManager)
        m_ImageManager->RefreshCaptured();
    ReleaseAllBuffers();
    RestoreAllBuffers();
}

std::shared_ptr<IFileSystem> CGfxRenderer::GetEngineFileSystem()
{
    // The environment is a plain pointer that this object does not own, so it must outlive the
    // calls made through it. Without one, this and the methods below answer null or false.
    return m_Environment != nullptr ? m_Environment->GetEngineFileSystem() : nullptr;
}

std::shared_ptr<INiloAtlasManager> CGfxRenderer::GetAtlasManager()
{
    return m_Environment != nullptr ? m_Environment->GetEngineAtlasManager() : nullptr;
}

std::shared_ptr<INiloImageParser> CGfxRenderer::CreateImageParser()
{
    return m_Environment != nullptr ? m_Environment->CreateImageParser() : nullptr;
}

bool CGfxRenderer::FindFontDefinition(const std::string& name, SFontDefinition& definition)
{
    return m_Environment != nullptr && m_Environment->FindFont(name, definition);
}

bool CGfxRenderer::GetRecordedFontCharacters(const SFontDefinition& definition, int32_t genSize,
                                             CCharacterSet& characters)
{
    return m_Environment != nullptr && m_Environment->FindFontCharacters(definition, genSize, characters);
}

bool CGfxRenderer::IgnoreStaticFonts()
{
    return false;
}

void CGfxRenderer::NotifyImageReloaded(const std::shared_ptr<CGfxImage>& image)
{
    Tovra::NotifyImageReloaded(image);
}
} // namespace Tovra
