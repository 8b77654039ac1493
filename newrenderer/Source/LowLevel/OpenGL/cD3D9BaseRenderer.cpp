/*
 * Runs the renderer's device: it creates an OpenGL device on an SDL window, translates the
 * renderer's states into Direct3D 9 values and sends them, and issues the draws. A mirror of what
 * was last sent is kept beside the wanted values of the base class, so states can be sent again
 * after a reset. Init has to succeed before a scene can open; BeginScene then holds the lock until
 * EndScene, and draw calls outside that pair do nothing. A lost or changed device goes through
 * ChangePresentPars, which frees resources, resets, and reloads them; if that fails, the reload
 * waits for a later BeginScene.
 */
#include "newrenderer/Source/LowLevel/OpenGL/cD3D9BaseRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "newrenderer/Source/LowLevel/VertexDefCache.h"

namespace Tovra
{
using namespace D3D9;

namespace
{
// Listed in the order of the enumerators, which closes the gap in their numbers: position 9 holds
// D3DBLEND_INVDESTCOLOR (10) and position 10 holds D3DBLEND_BLENDFACTOR (14). Changing the order
// changes the meaning of the factors callers pass.
constexpr uint32_t kBlendTable[] = {D3DBLEND_ZERO,         D3DBLEND_ONE,          D3DBLEND_SRCCOLOR,
                                    D3DBLEND_INVSRCCOLOR,  D3DBLEND_SRCALPHA,     D3DBLEND_INVSRCALPHA,
                                    D3DBLEND_DESTALPHA,    D3DBLEND_INVDESTALPHA, D3DBLEND_DESTCOLOR,
                                    D3DBLEND_INVDESTCOLOR, D3DBLEND_BLENDFACTOR,  D3DBLEND_INVBLENDFACTOR};
constexpr uint32_t kCompareTable[] = {D3DCMP_NEVER,   D3DCMP_LESS,     D3DCMP_EQUAL,        D3DCMP_LESSEQUAL,
                                      D3DCMP_GREATER, D3DCMP_NOTEQUAL, D3DCMP_GREATEREQUAL, D3DCMP_ALWAYS};
constexpr uint32_t kWrapTable[] = {D3DTADDRESS_WRAP, D3DTADDRESS_CLAMP};
// Positions 0 and 1 both give point sampling; just position 2 gives linear.
constexpr uint32_t kFilterTable[] = {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_LINEAR};
// The order differs from the enumerators, where NONE comes first, so a cull mode can't be
// translated by adding one.
constexpr uint32_t kCullTable[] = {D3DCULL_CW, D3DCULL_CCW, D3DCULL_NONE};

// Channel × 255 truncated toward zero, kept to its low 8 bits; absurd inputs cannot overflow the conversion.
uint32_t WrappedChannelByte(float channel)
{
    // NaN is the one value that differs from itself; it must be caught here because clamp would
    // let it through and converting it to an integer is undefined.
    if (!(channel == channel))
        return 0;
    // The clamp keeps the product inside the integer range while leaving the wrap visible: 1.0
    // gives 255, 2.0 gives 510 and so 254 after the mask, and -1.0 gives -255 and so 1.
    const float scaled = std::clamp(channel * 255.0f, -65535.0f, 65535.0f);
    return static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFFu;
}

// Both sides are compared as 64-bit numbers. In 32 bits a cached -1 would equal an unsigned
// 4294967295 and a changed viewport could pass for the same one. The depth range is not compared.
bool SameViewport(const D3DVIEWPORT9& viewport, const int32_t cached[4])
{
    return static_cast<int64_t>(viewport.X) == cached[0] && static_cast<int64_t>(viewport.Y) == cached[1] &&
           static_cast<int64_t>(viewport.Width) == cached[2] &&
           static_cast<int64_t>(viewport.Height) == cached[3];
}
} // namespace

bool cD3D9BaseRenderer::IsOpenGLAvailable()
{
    // SDL can't load an OpenGL library before its video part is initialised, so that is tested
    // first. SDL counts loads, so the unload below gives back just this one and leaves a library
    // in use by a window loaded.
    if ((SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) == 0 || SDL_GL_LoadLibrary(nullptr) != 0)
        return false;
    SDL_GL_UnloadLibrary();
    return true;
}

cD3D9BaseRenderer::~cD3D9BaseRenderer()
{
    // Calls made from a destructor reach this class's own versions, not those of a derived class,
    // whose part is already gone. After an earlier Finalize this returns at once.
    Shutdown();
}

// Packs alpha into the top byte and blue into the lowest: opaque red becomes 0xFFFF0000. Channels
// outside 0 to 1 wrap instead of saturating.
uint32_t cD3D9BaseRenderer::ToARGB(const color& value)
{
    return (WrappedChannelByte(value.a) << 24) | (WrappedChannelByte(value.r) << 16) | (WrappedChannelByte(value.g) << 8) |
           WrappedChannelByte(value.b);
}

// The readable function name is built only after a failure, because the left side of the OR
// settles the good case; this matters for a check wrapped around so many device calls.
bool cD3D9BaseRenderer::CheckDXCallFrom(HRESULT result, const char* file, const char* prettyFunction, int32_t line)
{
    return SUCCEEDED(result) || CheckDXCall(result, file, Internal::QualifiedFunctionName(prettyFunction), line);
}

bool cD3D9BaseRenderer::CheckDXCall(HRESULT result, const char* file, const char* function, int32_t line)
{
    if (SUCCEEDED(result))
        return true;
    // The caller's name may sit in the log's per-thread buffer, which the next log line reuses.
    const std::string caller = function ? function : "";
    TV_RENDERER_LOG_ERROR("DirectX error in function '%s', line %d  (file %s)", caller.c_str(), line, file);
    return false;
}

// BeginScene keeps the lock while it calls ReloadResources, which locks again, so the mutex has to
// be one that the same thread can take more than once, with as many unlocks as locks.
void cD3D9BaseRenderer::Lock()
{
    m_Mutex.lock();
}

void cD3D9BaseRenderer::Unlock()
{
    m_Mutex.unlock();
}

// ---- Device creation and presentation

bool cD3D9BaseRenderer::CreateDevice(uint32_t flags, uint32_t adapter, uint32_t deviceType)
{
    TV_RENDERER_LOG_INFO("CreateDevice with %08X , %d , %dx%d , Format 0x%08X , %08X", flags,
                         static_cast<int32_t>(adapter), static_cast<int32_t>(m_PresentParams.BackBufferWidth),
                         static_cast<int32_t>(m_PresentParams.BackBufferHeight),
                         m_PresentParams.BackBufferFormat, deviceType);
    // The reference device is Mesa's software rasteriser.
    if (deviceType == D3DDEVTYPE_REF)
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    // A forced software rasteriser takes effect only if its variable is set before the OpenGL
    // context is made, so the setenv above must stay ahead of this call. The variable then stays
    // set for the whole process.
    if (!m_Device.Create(m_Window))
    {
        TV_RENDERER_LOG_ERROR("    Error : %s", "D3DERR_NOTAVAILABLE");
        return false;
    }
    m_DeviceCreated = true;
    // Records the window as not yet full screen, so ApplyPresentParameters has a state to compare
    // the wanted one with.
    m_AppliedWindowed = true;
    ApplyPresentParameters();
    return true;
}

// Brings the window and the swap interval in line with m_PresentParams. It runs on creation and
// after each successful reset; false makes ChangePresentPars treat the reset as failed.
bool cD3D9BaseRenderer::ApplyPresentParameters()
{
    if (!m_DeviceCreated)
        return false;
    // Vertical sync is a wish, not a condition: a driver without swap control (a virtual display) still
    // presents every frame, so the device is not reported broken for it.
    if (!SUCCEEDED(m_Device.SetSwapInterval(m_PresentParams.PresentationInterval == D3DPRESENT_INTERVAL_ONE)))
        TV_RENDERER_LOG_INFO("Swap interval not set: %s", SDL_GetError());
    bool good = true;
    // SDL applies full screen to a window only when it is shown, and ignores sizes given to a window marked
    // full screen: a hidden window (the headless driver's, or the game's before its first frame) would keep
    // its old size, and every present would scale the back buffer to it. It takes the mode's size instead.
    const uint32_t windowFlags = m_Window ? SDL_GetWindowFlags(m_Window) : 0u;
    if (!m_PresentParams.Windowed && (windowFlags & SDL_WINDOW_HIDDEN) != 0)
    {
        const int width = static_cast<int>(m_PresentParams.BackBufferWidth);
        const int height = static_cast<int>(m_PresentParams.BackBufferHeight);
        int windowWidth = 0;
        int windowHeight = 0;
        SDL_GetWindowSize(m_Window, &windowWidth, &windowHeight);
        if (windowWidth != width || windowHeight != height)
        {
            // Full screen has to be left before the size can be set. Setting m_AppliedWindowed to
            // true here also makes the block below see a difference and ask for full screen again,
            // now with the new size.
            if ((windowFlags & SDL_WINDOW_FULLSCREEN) != 0 && SDL_SetWindowFullscreen(m_Window, 0) == 0)
                m_AppliedWindowed = true;
            SDL_SetWindowSize(m_Window, width, height);
        }
    }
    if (m_Window && m_PresentParams.Windowed != m_AppliedWindowed)
    {
        if (!m_PresentParams.Windowed)
        {
            SDL_DisplayMode mode = {};
            const int display = SDL_GetWindowDisplayIndex(m_Window);
            // Starting from the current desktop mode keeps its pixel format and refresh rate; just
            // the width and height are replaced.
            if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0)
            {
                mode.w = static_cast<int>(m_PresentParams.BackBufferWidth);
                mode.h = static_cast<int>(m_PresentParams.BackBufferHeight);
                SDL_SetWindowDisplayMode(m_Window, &mode);
            }
        }
        // SDL answers 0 for success. m_AppliedWindowed follows only then, so after a refusal the
        // next reset tries the change again.
        if (SDL_SetWindowFullscreen(
                m_Window, m_PresentParams.Windowed ? 0u : static_cast<uint32_t>(SDL_WINDOW_FULLSCREEN)) == 0)
            m_AppliedWindowed = m_PresentParams.Windowed;
        else
            good = false;
    }
    return good;
}

// Refuses a missing window, an empty or oversized picture, and a second call while a device
// exists; Shutdown must come in between. The upper limit of 0xFFFF is also the largest size the
// 16-bit fields of a display mode entry can hold.
bool cD3D9BaseRenderer::Init(const OsWinData& window, int32_t width, int32_t height)
{
    if (!window.GetHandle() || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
        return false;
    if (m_DeviceCreated)
        return false;
    m_Window = static_cast<SDL_Window*>(window.GetHandle());

    // Presentation parameters; swap intervals are always available under OpenGL.
    m_VSyncSupported = true;
    m_PresentParams = {};
    m_PresentParams.BackBufferWidth = static_cast<uint32_t>(width);
    m_PresentParams.BackBufferHeight = static_cast<uint32_t>(height);
    m_PresentParams.BackBufferFormat = D3DFMT_X8R8G8B8;
    m_PresentParams.BackBufferCount = 1;
    m_PresentParams.hDeviceWindow = m_Window;
    // Starting windowed matches what CreateDevice records, so the first ApplyPresentParameters
    // changes no window mode; full screen comes later through SetFullScreen.
    m_PresentParams.Windowed = true;
    m_PresentParams.EnableAutoDepthStencil = m_UsesDepthBuffer;
    m_PresentParams.AutoDepthStencilFormat = D3DFMT_D24S8;
    m_PresentParams.PresentationInterval =
        m_VSyncSupported ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
    m_VSync = m_VSyncSupported;

    // Three attempts in falling order: hardware vertex processing, software vertex processing,
    // then the reference device. A fallback that works still logs an error line, but Init carries
    // on with it.
    if (!CreateDevice(D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED, 0, D3DDEVTYPE_HAL))
    {
        if (CreateDevice(D3DCREATE_SOFTWARE_VERTEXPROCESSING, 0, D3DDEVTYPE_HAL))
            TV_RENDERER_LOG_ERROR("Failed to create hardware device - using software instead (HAL)");
        else if (CreateDevice(D3DCREATE_SOFTWARE_VERTEXPROCESSING, 0, D3DDEVTYPE_REF))
            TV_RENDERER_LOG_ERROR("Failed to create hardware device - using software instead (REF)");
        else
        {
            TV_RENDERER_LOG_ERROR("Failed to create device ");
            // Forgetting the window leaves the object as it was before the call, so Init can be
            // tried again.
            m_Window = nullptr;
            return false;
        }
    }

    // Capabilities.
    m_MaxTextureSize = std::min(m_Device.GetMaxTextureSize(), 16384);
    m_NPOTSupported = true;
    m_HardwareTnL = true;
    m_LowResCursor = true;
    m_ColorCursor = true;
    m_StageCount = cGLDevice9::kStages;
    m_MaxRenderTargets = m_Device.GetMaxRenderTargets();
    m_VertexColorSupported = true;
    const auto yesNo = [](bool value) { return value ? "Yes" : "No"; };
    TV_RENDERER_LOG_INFO("Direct3D 9 Info:");
    TV_RENDERER_LOG_INFO("  Vsync support:      %s", yesNo(m_VSyncSupported));
    TV_RENDERER_LOG_INFO("  NPOT support:       %s", yesNo(m_NPOTSupported));
    TV_RENDERER_LOG_INFO("  Stage color support:%s", yesNo(true));
    TV_RENDERER_LOG_INFO("  Max texture width:  %d", m_MaxTextureSize);
    TV_RENDERER_LOG_INFO("  Max texture height: %d", m_MaxTextureSize);
    TV_RENDERER_LOG_INFO("  Max multitexture:   %d", m_StageCount);
    TV_RENDERER_LOG_INFO("  Max render targets: %d", m_MaxRenderTargets);
    TV_RENDERER_LOG_INFO("  Hardware T&L:       %s", yesNo(m_HardwareTnL));
    TV_RENDERER_LOG_INFO("  Vertex color:       %s", yesNo(m_VertexColorSupported));

    TV_RENDERER_LOG_INFO("Device created !");
    m_Device.SetRenderState(RS_COLORVERTEX, 1);
    // DoSetTexture, DoSetRenderTarget and the buffer setters reach the device only while this is
    // set, so it has to be raised before the default states below are sent.
    m_DeviceReady = true;
    MakeCurrent();
    m_Adapter = 0;
    // This name and monitor are the identity that ValidateAdapter later compares with to notice
    // that the adapter has changed.
    m_AdapterName = m_Device.GetStatus().GetAdapterName(m_Adapter);
    m_AdapterMonitor = m_Device.GetStatus().GetAdapterMonitor(m_Adapter);

    ResetStageStates();
    CheckDisplayModes();

    SetDefaultTransforms(width, height);
    CreateDefaultRenderWindow();
    DoEnableAlphaBlend(true);
    DoEnableZBuffer(false);

    // The mirror, the device and the base class are given the same rectangle. Clear compares the
    // mirror with the base class's viewport, and a reload sends the mirror's copy again.
    m_MirrorViewport = {0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height), 0.0f, 1.0f};
    TV_CHECK_DX(m_Device.SetViewport(m_MirrorViewport));
    cRendererCommon::SetViewport(0, 0, width, height);

    DoSetMinFilter(0, FILTER_LINEAR);
    DoSetMagFilter(0, FILTER_LINEAR);
    TV_CHECK_DX(m_Device.SetSamplerState(0, SAMPLER_MIPFILTER, D3DTEXF_ANISOTROPIC));
    m_Device.SetMaterialAmbient({1.0f, 1.0f, 1.0f, 1.0f});
    m_Device.SetRenderState(RS_AMBIENT, 0xFFFFFFFFu);

    TV_RENDERER_LOG_INFO("Direct3D 9 Adapter info:");
    TV_RENDERER_LOG_INFO("  Display:            %s", m_AdapterName.c_str());
    TV_RENDERER_LOG_INFO("  Device:             %s", m_Device.GetRendererName().c_str());
    TV_RENDERER_LOG_INFO("  Driver:             %s", m_Device.GetVendorName().c_str());
    int major = 0;
    int minor = 0;
    int release = 0;
    // Parts that can't be read keep their zero: a text starting with "4.6 " is logged as 4.6.0.0.
    std::sscanf(m_Device.GetVersionText().c_str(), "%d.%d.%d", &major, &minor, &release);
    TV_RENDERER_LOG_INFO("  Version:            %d.%d.%d.%d", major, minor, release, 0);
    TV_RENDERER_LOG_INFO("  Vendor ID:          0x%04x", 0);
    TV_RENDERER_LOG_INFO("  Device ID:          0x%04x", 0);
    TV_RENDERER_LOG_INFO("  SubSys ID:          0x%04x", 0);
    TV_RENDERER_LOG_INFO("  Revision ID:        0x%04x", 0);

    // OpenGL has no resource-manager statistics query.
    m_StatisticsQuery = false;
    TV_RENDERER_LOG_INFO("Resource query %s", "can't be created");

    TV_RENDERER_LOG_INFO("Available display modes : ");
    for (const SModeEntry& mode : m_DisplayModes)
        TV_RENDERER_LOG_INFO("  %dx%d @%d", mode.width, mode.height, mode.refreshRate);
    return true;
}

bool cD3D9BaseRenderer::Finalize()
{
    Shutdown();
    return true;
}

// Can be called more than once: without a device it returns at once, which lets both Finalize and
// the destructor use it. The order below matters, as resources are released while the device still
// exists and the device goes last.
void cD3D9BaseRenderer::Shutdown()
{
    if (!m_DeviceCreated)
        return;
    // The pair holds nothing for the lines below; it waits until another thread that has the lock,
    // for example between BeginScene and EndScene, gives it back.
    Lock();
    Unlock();
    // False asks for managed resources to be released as well, because no reset follows that they
    // could survive.
    FreeD3DData(false);
    m_StatisticsQuery = false;
    // The local copy keeps the target alive until its Release returns, even if the member is
    // cleared meanwhile.
    if (std::shared_ptr<cRenderTarget> target = m_CurrentRenderTarget)
        target->Release();
    m_BoundTarget.reset();
    m_MirrorVertexDef.reset();
    m_MirrorVertexBuffer.reset();
    m_MirrorIndexBuffer.reset();
    // The stage mirrors hold plain pointers, which would otherwise outlive the textures they point
    // to.
    for (SMirrorStage& stage : m_MirrorStages)
        stage.texture = nullptr;
    // The base class finishes before the device is destroyed, so a release hook that runs during
    // it, such as OnTextureReleased, still has a device to call.
    cRendererCommon::Finalize();
    m_Device.Destroy();
    m_DeviceCreated = false;
    m_DeviceReady = false;
    m_InScene = false;
    m_Window = nullptr;
}

// ---- Display modes

void cD3D9BaseRenderer::InsertDisplayMode(std::vector<SModeEntry>& modes, const SModeEntry& mode)
{
    // The key sorts high refresh rates first, then small sizes before large ones: 1920x1080 at 60
    // Hz gives (1988, 125830200), and any mode at 144 Hz, with 1904, comes before it. The size is
    // computed in 64 bits because a width of 65535 times 65536 doesn't fit a signed 32-bit number.
    const auto key = [](const SModeEntry& entry)
    {
        return std::make_pair(2048 - static_cast<int32_t>(entry.refreshRate),
                              static_cast<int64_t>(entry.width) * 65536 + entry.height);
    };
    const auto own = key(mode);
    auto position = modes.begin();
    // The strict comparison puts a mode with an equal key in front of the one already there;
    // duplicates are kept.
    while (position != modes.end() && key(*position) < own)
        ++position;
    modes.insert(position, mode);
}

// Walks the sorted list from its end, so among the 60 Hz modes the widest that fits is found
// first. With 1280x720 and 1920x1080 listed, a wish for 1600x900 becomes 1280x720. If nothing
// fits, both values stay as the caller gave them.
void cD3D9BaseRenderer::ChooseFullScreenSize(const std::vector<SModeEntry>& modes, uint32_t& width,
                                             uint32_t& height)
{
    for (auto entry = modes.rbegin(); entry != modes.rend(); ++entry)
    {
        if (entry->width <= width && entry->height <= height && entry->refreshRate == 60)
        {
            width = entry->width;
            height = entry->height;
            return;
        }
    }
}

namespace
{
// The list is cleared only once SDL has given a count, so a failure leaves it as it was. A single
// mode that can't be read is skipped.
bool CollectDisplayModes(int display, std::vector<cD3D9BaseRenderer::SModeEntry>& modes)
{
    const int count = SDL_GetNumDisplayModes(display);
    if (count < 0)
        return false;
    modes.clear();
    for (int index = 0; index < count; ++index)
    {
        SDL_DisplayMode mode = {};
        if (SDL_GetDisplayMode(display, index, &mode) != 0)
            continue;
        cD3D9BaseRenderer::SModeEntry entry;
        entry.width = static_cast<uint16_t>(std::clamp(mode.w, 0, 0xFFFF));
        entry.height = static_cast<uint16_t>(std::clamp(mode.h, 0, 0xFFFF));
        // SDL reports 0 for an unknown refresh rate; such a mode is listed but can't be chosen for
        // full screen, which asks for exactly 60.
        entry.refreshRate = static_cast<uint16_t>(std::clamp(mode.refresh_rate, 0, 0xFFFF));
        cD3D9BaseRenderer::InsertDisplayMode(modes, entry);
    }
    return true;
}
} // namespace

void cD3D9BaseRenderer::CheckDisplayModes()
{
    // Collected into a local list first, so a failed query keeps the modes known before.
    std::vector<SModeEntry> modes;
    if (!CollectDisplayModes(static_cast<int>(m_Adapter), modes))
    {
        TV_RENDERER_LOG_ERROR("CheckDisplayModes failed: can't create additional D3D");
        return;
    }
    m_DisplayModes = std::move(modes);
}

// Appends to the caller's list without clearing it. A display whose modes can't be read is left
// out; false means that SDL couldn't count the displays at all.
bool cD3D9BaseRenderer::EnumerateDisplayModes(DisplayModeList& modes)
{
    const int displays = SDL_GetNumVideoDisplays();
    if (displays < 0)
        return false;
    for (int display = 0; display < displays; ++display)
    {
        std::vector<SModeEntry> entries;
        if (!CollectDisplayModes(display, entries))
            continue;
        for (const SModeEntry& entry : entries)
            modes.push_back({static_cast<uint16_t>(display), entry.refreshRate, entry.width, entry.height});
    }
    return true;
}

// The answer is the mode before the call, not whether the change worked: going from a window to
// full screen returns false even when it succeeds.
bool cD3D9BaseRenderer::SetFullScreen(bool full, int32_t width, int32_t height)
{
    // Already in the wanted mode: nothing is reset and the given size is ignored. The current mode
    // is also the previous one, so the answer keeps its meaning.
    if (m_PresentParams.Windowed == !full)
        return IsFullScreen();
    CheckDisplayModes();
    // The sizes are raised to at least 1 before the cast, since a negative number would turn into
    // a huge unsigned one.
    uint32_t wantedWidth = static_cast<uint32_t>(std::max(width, 1));
    uint32_t wantedHeight = static_cast<uint32_t>(std::max(height, 1));
    if (full)
        ChooseFullScreenSize(m_DisplayModes, wantedWidth, wantedHeight);
    const bool oldWindowed = m_PresentParams.Windowed;
    m_PresentParams.Windowed = !full;
    m_PresentParams.BackBufferWidth = wantedWidth;
    m_PresentParams.BackBufferHeight = wantedHeight;
    // ChangePresentPars reads m_PresentParams, so the new values must be stored before it; a
    // failed change puts the mode flag back.
    if (!ChangePresentPars())
        m_PresentParams.Windowed = oldWindowed;
    return !oldWindowed;
}

bool cD3D9BaseRenderer::SetFullScreen(bool full)
{
    return SetFullScreen(full, static_cast<int32_t>(m_PresentParams.BackBufferWidth),
                         static_cast<int32_t>(m_PresentParams.BackBufferHeight));
}

bool cD3D9BaseRenderer::IsFullScreen()
{
    m_FullScreenFlag = !m_PresentParams.Windowed;
    return m_FullScreenFlag;
}

// An unchanged size succeeds without the cost of a reset. In full screen the size is first fitted
// to a listed 60 Hz mode, so the back buffer can end up smaller than asked for.
bool cD3D9BaseRenderer::ResizeBackBuffer(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return false;
    uint32_t wantedWidth = static_cast<uint32_t>(width);
    uint32_t wantedHeight = static_cast<uint32_t>(height);
    if (wantedWidth == m_PresentParams.BackBufferWidth && wantedHeight == m_PresentParams.BackBufferHeight)
        return true;
    if (!m_PresentParams.Windowed)
        ChooseFullScreenSize(m_DisplayModes, wantedWidth, wantedHeight);
    m_PresentParams.BackBufferWidth = wantedWidth;
    m_PresentParams.BackBufferHeight = wantedHeight;
    // Without a ready device the size is stored and false returned; the next reset picks it up
    // from m_PresentParams.
    return m_DeviceReady ? ChangePresentPars() : false;
}

// Returns the previous setting, so false can also mean that sync was off before. The interval
// takes effect through a full device reset, even when the value is the same.
bool cD3D9BaseRenderer::SetVSync(bool enable)
{
    if (!m_VSyncSupported)
        return false;
    const bool previous = m_VSync;
    m_VSync = enable;
    m_PresentParams.PresentationInterval = enable ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
    ChangePresentPars();
    return previous;
}

bool cD3D9BaseRenderer::SetHalfPixelOffset(bool enable)
{
    const bool previous = m_HalfPixelOffset;
    if (previous != enable)
    {
        m_HalfPixelOffset = enable;
        // The mirror holds the view without the offset, so sending it again adds or removes the
        // half pixel exactly once. The flag must be changed first, because DoSetViewTransform
        // reads it.
        DoSetViewTransform(m_MirrorView);
    }
    return previous;
}

// ---- Frame bracket, device loss and recovery

bool cD3D9BaseRenderer::BeginScene()
{
    // On a scene that opens, the lock stays taken until EndScene. The other ways out give it back
    // here, including a second BeginScene inside an open scene, which returns false.
    Lock();
    HRESULT result = D3DERR_DEVICELOST;
    // Only a device waiting for its reset goes round again, up to five times; the test at the top
    // of the next round tells whether the reset helped.
    for (int32_t attempt = 0; attempt < 5; ++attempt)
    {
        if (IsAdapterInvalid())
        {
            result = D3DERR_DEVICELOST;
            break;
        }
        result = m_Device.GetStatus().TestCooperativeLevel();
        if (result == D3D_OK)
            break;
        if (result == D3DERR_DEVICENOTRESET)
        {
            ChangePresentPars();
            continue;
        }
        // Reached for results other than ready or waiting for a reset. The call answers true
        // although no scene is open: the lock is given back, draw calls return at once and
        // EndScene answers false without unlocking.
        TV_RENDERER_LOG_DEBUG("Device is lost");
        m_DeviceReady = false;
        m_InScene = false;
        FreeD3DData(true);
        ValidateAdapter();
        Unlock();
        return true;
    }
    m_DeviceReady = result == D3D_OK;
    if (!m_DeviceReady)
    {
        Unlock();
        return false;
    }
    // Left over from a reset that failed. It must wait until m_DeviceReady is set, as
    // ReloadResources returns at once without it.
    if (m_ReloadPending)
        ReloadResources();
    if (m_DeviceCreated && !m_InScene)
    {
        // The wanted and the bound target can differ, for example after FreeD3DData has bound the
        // main target, so the wanted one is bound again before the scene opens.
        if (m_CurrentRenderTarget != m_BoundTarget)
            DoSetRenderTarget(m_CurrentRenderTarget);
        auto* target = dynamic_cast<cD3D9RenderTarget*>(m_BoundTarget.get());
        m_InScene = target && target->BeginScene();
        if (m_InScene)
            return true;
    }
    Unlock();
    return false;
}

bool cD3D9BaseRenderer::EndScene()
{
    if (!m_DeviceCreated || !m_InScene)
        return false;
    // The copy keeps the target alive through EndScene and FlipBuffer, even if m_BoundTarget is
    // replaced on the way.
    const std::shared_ptr<cRenderTarget> bound = m_BoundTarget;
    auto* target = dynamic_cast<cD3D9RenderTarget*>(bound.get());
    if (!target || !target->EndScene())
    {
        // The scene is over either way; keeping it open would refuse every later frame.
        m_InScene = false;
        Unlock();
        return false;
    }
    // Only a window's scene ends a frame in the statistics: two render textures and one window
    // drawn in a row count as one frame. The count is made after the lock is given back.
    const bool window = target->GetType() == RENDERER_RES_RENDER_WINDOW;
    target->FlipBuffer();
    m_InScene = false;
    Unlock();
    if (window)
        EndFrameStatistics();
    return true;
}

// Carries out a reset in a fixed order: resources that can't survive it are released, the device
// is reset, the window follows m_PresentParams, and what was released is made again. It is the
// common path for changes of size, mode and sync and for recovery.
bool cD3D9BaseRenderer::ChangePresentPars()
{
    FreeD3DData(true);
    TV_RENDERER_LOG_DEBUG("Performing device reset ...");
    HRESULT result = m_Device.GetStatus().Reset();
    if (SUCCEEDED(result) && !ApplyPresentParameters())
        result = E_FAIL;
    m_DeviceReady = TV_CHECK_DX(result);
    if (m_DeviceReady)
    {
        ReloadResources();
        // A good reset also clears the verdict of ValidateAdapter, which would otherwise stay at
        // 1.
        m_AdapterState = 0;
        m_AdapterInvalid = false;
        return true;
    }
    TV_RENDERER_LOG_DEBUG("Device reset failed");
    // Leaves the reload to BeginScene, which does it once the device reports ready again.
    m_ReloadPending = true;
    ValidateAdapter();
    return false;
}

// Unbinds first and releases afterwards, so the device doesn't hold a texture or buffer that is
// going away. With keepSurvivors set, managed resources are left alone; without it, every live
// resource in the list is released.
void cD3D9BaseRenderer::FreeD3DData(bool keepSurvivors)
{
    Lock();
    Unlock();
    TV_RENDERER_LOG_DEBUG("FreeD3DData");
    DoSetRenderTarget(m_MainRenderTarget);
    DoSetVertexBuffer(nullptr);
    DoSetIndexBuffer(nullptr);
    // The main target is released by name, since CreateDefaultRenderWindow doesn't put it in the
    // resource list.
    if (std::shared_ptr<cRenderTarget> main = m_MainRenderTarget)
        main->Release();
    m_MemorySurface.clear();
    // Clearing alone would keep the capacity; this asks for the memory back as well.
    m_MemorySurface.shrink_to_fit();
    m_MemorySurfaceWidth = 0;
    m_MemorySurfaceHeight = 0;
    m_StatisticsQuery = false;
    m_MirrorVertexDef.reset();
    m_MirrorVertexBuffer.reset();
    m_MirrorIndexBuffer.reset();
    for (int32_t stage = 0; stage < kMaxTextureStages; ++stage)
        DoSetTexture(stage, nullptr);

    // A copy: releasing can let resources die, and their hooks prune the list.
    CompactResources();
    const std::vector<SListedResource> entries = m_Resources;
    for (const SListedResource& entry : entries)
    {
        // The list doesn't own its entries: a resource that has died gives null here, and a live
        // one is held until its Release returns.
        const std::shared_ptr<IRendererRes> resource = entry.m_Resource.lock();
        if (resource && (!keepSurvivors || !resource->IsManaged()))
            resource->Release();
    }
}

// Rebuilds after a reset: the main window first, so there is something to draw into, then the
// stage states, viewport and transforms, and last the other render targets. While the device isn't
// ready it does nothing and m_ReloadPending stays set.
void cD3D9BaseRenderer::ReloadResources()
{
    if (!m_DeviceReady)
        return;
    Lock();
    Unlock();
    TV_RENDERER_LOG_DEBUG("Recreating resources ...");
    CreateDefaultRenderWindow();
    if (std::shared_ptr<IRendererCallback> callback = m_Callback.lock())
        callback->OnRendererEvent(1);
    ForceStageStates();
    TV_CHECK_DX(m_Device.SetViewport(m_MirrorViewport));
    DoSetProjTransform(m_Projection);
    DoSetViewTransform(m_View);
    DoSetWorldTransform(m_World);

    CompactResources();
    // The loop runs over a copy, so the list can change while targets are made again.
    const std::vector<SListedResource> entries = m_Resources;
    for (const SListedResource& entry : entries)
    {
        const std::shared_ptr<IRendererRes> resource = entry.m_Resource.lock();
        if (!resource)
            continue;
        const int32_t type = resource->GetType();
        // Just windows and render textures are made again here; other kinds of resource are passed
        // over.
        if (type == RENDERER_RES_RENDER_WINDOW || type == RENDERER_RES_RENDER_TEXTURE)
            if (auto* target = dynamic_cast<cD3D9RenderTarget*>(resource.get()))
                target->Recreate();
    }
    m_ReloadPending = false;
}

// Answers 0 when the adapter is still the one Init recorded, 1 when it is gone or has changed
// while others exist, and 2 when there is none. For example, adapter 1 with a count of 1 gives 1,
// and adapter 0 with a count of 0 gives 2. A 1 sticks until a reset succeeds, while 0 and 2 are
// checked afresh on each call.
int32_t cD3D9BaseRenderer::ValidateAdapter()
{
    if (m_AdapterState == 1)
        return 1;
    ID3D9DeviceStatus& status = m_Device.GetStatus();
    const uint32_t count = status.GetAdapterCount();
    std::string name;
    uintptr_t monitor = 0;
    if (m_Adapter >= count)
        m_AdapterState = count > 0 ? 1 : 2;
    else
    {
        name = status.GetAdapterName(m_Adapter);
        monitor = status.GetAdapterMonitor(m_Adapter);
        m_AdapterState = name != m_AdapterName || monitor != m_AdapterMonitor ? 1 : 0;
    }
    if (m_AdapterState != 0)
    {
        TV_RENDERER_LOG_ERROR("Video adapter isn't valid anymore !");
        TV_RENDERER_LOG_ERROR("    Cur Adapters count %d", static_cast<int32_t>(count));
        TV_RENDERER_LOG_ERROR("    Old Adapter : %d - %s ( 0x%08X )", static_cast<int32_t>(m_Adapter),
                              m_AdapterName.c_str(), static_cast<uint32_t>(m_AdapterMonitor));
        // The name and monitor were read only for an index still in range, so they are logged
        // under the same condition.
        if (m_Adapter < count)
            TV_RENDERER_LOG_ERROR("    Cur Adapter : %d - %s ( 0x%08X )", static_cast<int32_t>(m_Adapter),
                                  name.empty() ? "<NO NAME>" : name.c_str(), static_cast<uint32_t>(monitor));
        if (count == 0)
            TV_RENDERER_LOG_ERROR("There is no available video adapters");
    }
    m_AdapterInvalid = m_AdapterState == 1;
    return m_AdapterState;
}

// ---- States sent to the device

void cD3D9BaseRenderer::DoSetRenderTarget(const std::shared_ptr<cRenderTarget>& target)
{
    if (!m_DeviceCreated)
        return;
    auto* d3dTarget = dynamic_cast<cD3D9RenderTarget*>(target.get());
    // A target of another kind is recorded as none, so BeginScene can't open a scene on it. The
    // record is made even while the device isn't ready; only the device call is left out.
    m_BoundTarget = d3dTarget ? target : nullptr;
    if (d3dTarget && d3dTarget->HasColorSurface() && m_DeviceReady)
    {
        TV_CHECK_DX(m_Device.SetRenderTarget(d3dTarget->GetColorSurface()));
        // Before the first viewport is known the device keeps the whole target, as a new target gives it.
        if (m_MirrorViewport.Width != 0 && m_MirrorViewport.Height != 0)
            TV_CHECK_DX(m_Device.SetViewport(m_MirrorViewport));
    }
}

void cD3D9BaseRenderer::DoSetTexture(int32_t stage, const std::shared_ptr<cTexture>& texture)
{
    if (stage < 0 || stage >= kMaxTextureStages)
        return;
    auto* d3dTexture = dynamic_cast<cD3D9Texture*>(texture.get());
    if (d3dTexture && m_DeviceReady)
    {
        const SGLTextureHandle handle = d3dTexture->GetHandle();
        // A texture without device data binds nothing, but the mirror below still remembers it, so
        // OnTextureReleased can find and clear it.
        TV_CHECK_DX(m_Device.SetTexture(stage, d3dTexture->HasDeviceData() ? &handle : nullptr));
        m_MirrorStages[stage].texture = d3dTexture;
        return;
    }
    if (m_DeviceReady)
        TV_CHECK_DX(m_Device.SetTexture(stage, nullptr));
    m_MirrorStages[stage].texture = nullptr;
}

bool cD3D9BaseRenderer::ApplyVertexDef(const std::shared_ptr<cD3D9VertexDef>& definition)
{
    if (!definition || !m_DeviceCreated)
        return false;
    // Compared by address, so binding buffers that share a definition applies it once. FreeD3DData
    // resets this mirror, which makes the next bind apply the definition again.
    if (m_MirrorVertexDef.lock() == definition)
        return true;
    m_MirrorVertexDef = definition;
    return definition->Apply();
}

bool cD3D9BaseRenderer::DoSetVertexBuffer(const std::shared_ptr<cVertexBuffer>& buffer)
{
    if (!m_DeviceCreated)
        return false;
    auto* d3dBuffer = dynamic_cast<cD3D9VertexBuffer*>(buffer.get());
    if (d3dBuffer && m_DeviceReady)
    {
        const std::shared_ptr<cD3D9VertexDef>& definition = d3dBuffer->GetD3D9VertexDef();
        // The definition goes first because it describes how the stream's bytes are read, and its
        // stride is needed for the stream itself.
        if (!ApplyVertexDef(definition))
            return false;
        if (TV_CHECK_DX(m_Device.SetStreamSource(d3dBuffer->GetGLName(), definition->GetStride())))
        {
            // The mirror doesn't keep the buffer alive; if its owner drops it, the draw calls find
            // null and draw nothing.
            m_MirrorVertexBuffer = buffer;
            return true;
        }
        TV_CHECK_DX(m_Device.SetStreamSource(0, 0));
        m_MirrorVertexBuffer.reset();
        return false;
    }
    // Reached for null, for a buffer of another kind, or while the device isn't ready. Binding
    // nothing counts as success.
    m_MirrorVertexBuffer.reset();
    if (m_DeviceReady)
        m_Device.SetStreamSource(0, 0);
    return true;
}

bool cD3D9BaseRenderer::DoSetIndexBuffer(const std::shared_ptr<cIndexBuffer>& buffer)
{
    if (!m_DeviceCreated)
        return false;
    auto* d3dBuffer = dynamic_cast<cD3D9IndexBuffer*>(buffer.get());
    if (d3dBuffer && m_DeviceReady)
    {
        if (TV_CHECK_DX(m_Device.SetIndices(d3dBuffer->GetGLName(), d3dBuffer->GetIndexWidth())))
        {
            m_MirrorIndexBuffer = buffer;
            return true;
        }
        // The device is left with no index buffer instead of the refused one; 2 is the width in
        // bytes of a 16-bit index.
        TV_CHECK_DX(m_Device.SetIndices(0, 2));
        m_MirrorIndexBuffer.reset();
        return false;
    }
    m_MirrorIndexBuffer.reset();
    if (m_DeviceReady)
        m_Device.SetIndices(0, 2);
    return true;
}

void cD3D9BaseRenderer::DoEnableAlphaBlend(bool enable)
{
    TV_CHECK_DX(m_Device.SetRenderState(RS_ALPHABLENDENABLE, Mirror(m_MirrorAlphaBlend, enable) ? 1u : 0u));
}

void cD3D9BaseRenderer::DoEnableAlphaTest(bool enable)
{
    TV_CHECK_DX(m_Device.SetRenderState(RS_ALPHATESTENABLE, Mirror(m_MirrorAlphaTest, enable) ? 1u : 0u));
}

void cD3D9BaseRenderer::DoEnableZBuffer(bool enable)
{
    // The wish is mirrored even without a depth buffer, but the device hears of it only when there
    // is one.
    Mirror(m_MirrorZEnable, enable);
    if (UsesDepthBuffer())
        TV_CHECK_DX(m_Device.SetRenderState(RS_ZENABLE, enable ? 1u : 0u));
}

void cD3D9BaseRenderer::DoEnableZWrite(bool enable)
{
    TV_CHECK_DX(m_Device.SetRenderState(RS_ZWRITEENABLE, Mirror(m_MirrorZWrite, enable) ? 1u : 0u));
}

void cD3D9BaseRenderer::DoSetDrawMode(int32_t mode)
{
    // The modes count from zero and the fill values from one: 0 is points, 1 wireframe, 2 solid.
    TV_CHECK_DX(
        m_Device.SetRenderState(RS_FILLMODE, static_cast<uint32_t>(Mirror(m_MirrorFillMode, mode) + 1)));
}

void cD3D9BaseRenderer::DoSetCullMode(int32_t mode)
{
    TV_CHECK_DX(m_Device.SetRenderState(RS_CULLMODE,
                                        TranslateByTable(kCullTable, Mirror(m_MirrorCullMode, mode), D3DCULL_NONE)));
}

void cD3D9BaseRenderer::DoSetAlphaCmpFunc(int32_t function)
{
    TV_CHECK_DX(m_Device.SetRenderState(
        RS_ALPHAFUNC, TranslateByTable(kCompareTable, Mirror(m_MirrorAlphaFunc, function), D3DCMP_ALWAYS)));
}

void cD3D9BaseRenderer::DoSetAlphaRefVal(float value)
{
    Mirror(m_MirrorAlphaRef, value);
    // NaN becomes 0, and the clamp keeps the integer conversion defined. The fraction is cut off:
    // 0.5 gives 127.5 and is sent as 127.
    const float scaled = value == value ? std::clamp(value * 255.0f, -65535.0f, 65535.0f) : 0.0f;
    TV_CHECK_DX(m_Device.SetRenderState(RS_ALPHAREF, static_cast<uint32_t>(static_cast<int32_t>(scaled))));
}

void cD3D9BaseRenderer::DoSetTextureWrapU(int32_t stage, int32_t wrap)
{
    // ForceRenderState passes the mirror's own values back into these sampler setters, so
    // MirrorStage must not turn down an unchanged value, or nothing would be sent again.
    if (MirrorStage(stage, &SMirrorStage::wrapU, wrap))
        TV_CHECK_DX(m_Device.SetSamplerState(stage, SAMPLER_ADDRESSU,
                                             TranslateByTable(kWrapTable, wrap, D3DTADDRESS_CLAMP)));
}

void cD3D9BaseRenderer::DoSetTextureWrapV(int32_t stage, int32_t wrap)
{
    if (MirrorStage(stage, &SMirrorStage::wrapV, wrap))
        TV_CHECK_DX(m_Device.SetSamplerState(stage, SAMPLER_ADDRESSV,
                                             TranslateByTable(kWrapTable, wrap, D3DTADDRESS_CLAMP)));
}

void cD3D9BaseRenderer::DoSetMinFilter(int32_t stage, int32_t filter)
{
    if (MirrorStage(stage, &SMirrorStage::minFilter, filter))
        TV_CHECK_DX(m_Device.SetSamplerState(stage, SAMPLER_MINFILTER,
                                             TranslateByTable(kFilterTable, filter, D3DTEXF_LINEAR)));
}

void cD3D9BaseRenderer::DoSetMagFilter(int32_t stage, int32_t filter)
{
    if (MirrorStage(stage, &SMirrorStage::magFilter, filter))
        TV_CHECK_DX(m_Device.SetSamplerState(stage, SAMPLER_MAGFILTER,
                                             TranslateByTable(kFilterTable, filter, D3DTEXF_LINEAR)));
}

void cD3D9BaseRenderer::DoSetViewTransform(const matrix4& matrix)
{
    // The mirror takes the matrix as given and the half pixel goes into the copy; mirroring the
    // shifted matrix would add the offset once more on each resend.
    Mirror(m_MirrorView, matrix);
    matrix4 sent = matrix;
    if (m_HalfPixelOffset)
    {
        // matrix × translation(−0.5, −0.5, 0): only the last column of each row adds to the translation row.
        for (int32_t row = 0; row < 4; ++row)
        {
            // For an identity matrix the first three rows have 0 here and stay unchanged, while
            // the last row has 1, so its first two entries go from 0 to -0.5.
            const float w = matrix.m[row * 4 + 3];
            sent.m[row * 4 + 0] = matrix.m[row * 4 + 0] - 0.5f * w;
            sent.m[row * 4 + 1] = matrix.m[row * 4 + 1] - 0.5f * w;
        }
    }
    TV_CHECK_DX(m_Device.SetTransform(D3DTS_VIEW, sent));
}

void cD3D9BaseRenderer::DoSetProjTransform(const matrix4& matrix)
{
    TV_CHECK_DX(m_Device.SetTransform(D3DTS_PROJECTION, Mirror(m_MirrorProjection, matrix)));
}

void cD3D9BaseRenderer::DoSetWorldTransform(const matrix4& matrix)
{
    TV_CHECK_DX(m_Device.SetTransform(D3DTS_WORLD, Mirror(m_MirrorWorld, matrix)));
}

bool cD3D9BaseRenderer::DoSetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
    // Stored before the device is asked, so a later reload sends this rectangle even if the call
    // fails now. The depth range keeps its last values.
    m_MirrorViewport.X = x;
    m_MirrorViewport.Y = y;
    m_MirrorViewport.Width = width;
    m_MirrorViewport.Height = height;
    m_MirrorDirty = true;
    return TV_CHECK_DX(m_Device.SetViewport(m_MirrorViewport));
}

void cD3D9BaseRenderer::DoSetSrcBlend(int32_t factor)
{
    TV_CHECK_DX(m_Device.SetRenderState(
        RS_SRCBLEND, TranslateByTable(kBlendTable, Mirror(m_MirrorSrcBlend, factor), D3DBLEND_ONE)));
}

void cD3D9BaseRenderer::DoSetDstBlend(int32_t factor)
{
    TV_CHECK_DX(m_Device.SetRenderState(
        RS_DESTBLEND, TranslateByTable(kBlendTable, Mirror(m_MirrorDstBlend, factor), D3DBLEND_ZERO)));
}

void cD3D9BaseRenderer::DoSetBlendOp(int32_t operation)
{
    // Operations count from zero and the device's values from one: 0 is ADD, 4 is MAX.
    TV_CHECK_DX(
        m_Device.SetRenderState(RS_BLENDOP, static_cast<uint32_t>(Mirror(m_MirrorBlendOp, operation) + 1)));
}

void cD3D9BaseRenderer::DoSetClearColor(const color& value)
{
    // No device call is made here: Clear compares the float form to see a change and hands the
    // packed form to the device.
    m_MirrorClearColor = value;
    m_MirrorClearColorARGB = ToARGB(value);
    m_MirrorDirty = true;
}

void cD3D9BaseRenderer::DoSetBlendColor(const color& value)
{
    m_MirrorBlendColor = value;
    m_MirrorBlendColorARGB = ToARGB(value);
    m_MirrorDirty = true;
    TV_CHECK_DX(m_Device.SetRenderState(RS_BLENDFACTOR, m_MirrorBlendColorARGB));
}

void cD3D9BaseRenderer::DoSetAmbientColor(const color& value)
{
    m_MirrorAmbientColor = value;
    m_MirrorAmbientColorARGB = ToARGB(value);
    m_MirrorDirty = true;
    TV_CHECK_DX(m_Device.SetRenderState(RS_AMBIENT, m_MirrorAmbientColorARGB));
}

// Sends the full state again whatever the device holds. Filters and wrapping come from the mirror,
// while textures, buffers, blending, depth and transforms come from the base class's wanted
// values.
void cD3D9BaseRenderer::ForceRenderState()
{
    // The stage count comes from the device, so it is limited to the size of the mirror array.
    const int32_t stages = std::min(m_StageCount, kMaxTextureStages);
    for (int32_t stage = 0; stage < stages; ++stage)
    {
        DoSetMinFilter(stage, m_MirrorStages[stage].minFilter);
        DoSetMagFilter(stage, m_MirrorStages[stage].magFilter);
        DoSetTextureWrapU(stage, m_MirrorStages[stage].wrapU);
        DoSetTextureWrapV(stage, m_MirrorStages[stage].wrapV);
        DoSetTexture(stage, m_Stages[stage].texture.lock());
    }
    m_Device.SetMaterialAmbient({1.0f, 1.0f, 1.0f, 1.0f});
    DoEnableAlphaBlend(m_AlphaBlend);
    DoEnableZBuffer(m_ZBuffer);
    DoEnableZWrite(m_ZWrite);
    DoEnableAlphaTest(m_AlphaTest);
    DoSetSrcBlend(m_SrcBlend);
    DoSetDstBlend(m_DstBlend);
    DoSetDrawMode(m_DrawMode);
    DoSetBlendColor(m_BlendColor);
    DoSetCullMode(m_CullMode);
    DoSetAlphaRefVal(m_AlphaRef);
    DoSetAlphaCmpFunc(m_AlphaCmpFunc);
    DoSetAmbientColor(m_AmbientColor);
    DoSetBlendOp(m_BlendOp);
    // Applied directly, because ApplyVertexDef would see the same definition in the mirror and
    // skip it.
    if (std::shared_ptr<cD3D9VertexDef> definition = m_MirrorVertexDef.lock())
        definition->Apply();
    DoSetIndexBuffer(m_IndexBuffer.lock());
    DoSetVertexBuffer(m_VertexBuffer.lock());
    DoSetProjTransform(m_Projection);
    DoSetViewTransform(m_View);
    DoSetWorldTransform(m_World);
    m_Device.SetRenderState(RS_COLORVERTEX, 1);
}

// The mirror's plain pointers must be cleared before the texture dies. One texture can sit on
// several stages, so the loop goes through them to the end.
void cD3D9BaseRenderer::OnTextureReleased(cTexture* texture)
{
    for (int32_t stage = 0; stage < kMaxTextureStages; ++stage)
    {
        if (texture && m_MirrorStages[stage].texture == texture)
        {
            m_Device.SetTexture(stage, nullptr);
            m_MirrorStages[stage].texture = nullptr;
        }
    }
}

void cD3D9BaseRenderer::OnRenderTargetReleased(cRenderTarget* target)
{
    // The device must not keep drawing into a surface that is gone.
    if (target && m_BoundTarget.get() == target)
        DoSetRenderTarget(m_MainRenderTarget);
}

// The pointer is not owned and lasts only as long as the texture; a stage out of range gives null,
// like an empty one.
cTexture* cD3D9BaseRenderer::GetStageTexture(int32_t stage)
{
    return stage >= 0 && stage < kMaxTextureStages ? m_MirrorStages[stage].texture : nullptr;
}

// ---- Clear and draw calls

void cD3D9BaseRenderer::Clear(bool colorBuffer, bool)
{
    if (!m_DeviceReady)
        return;
    if (m_ColorOverride)
        m_ClearColor = {1.0f, 1.0f, 1.0f, 1.0f};
    // Clear doesn't go through CommitRenderStates, so a colour or viewport that was changed but
    // not yet sent has to be brought up to date here.
    if (m_ClearColor != m_MirrorClearColor)
        DoSetClearColor(m_ClearColor);
    if (!SameViewport(m_MirrorViewport, m_Viewport))
        DoSetViewport(static_cast<uint32_t>(m_Viewport[0]), static_cast<uint32_t>(m_Viewport[1]),
                      static_cast<uint32_t>(m_Viewport[2]), static_cast<uint32_t>(m_Viewport[3]));
    if (colorBuffer)
        TV_CHECK_DX(m_Device.Clear(m_MirrorClearColorARGB));
}

void cD3D9BaseRenderer::Render(int32_t primitiveType)
{
    if (!m_InScene)
        return;
    CommitRenderStates();
    // Read after the commit, since the commit can still bind the buffer wanted for this draw.
    const std::shared_ptr<cVertexBuffer> buffer = m_MirrorVertexBuffer.lock();
    if (!buffer || (primitiveType != 1 && primitiveType != 2))
        return;
    const bool lines = primitiveType == 2;
    // Draws as many whole primitives as the buffer holds: 10 vertices make 3 triangles with one
    // vertex left over, or 5 lines. Type 1 means triangles and 2 lines.
    const HRESULT result = DrawVertices(lines ? D3DPT_LINELIST : D3DPT_TRIANGLELIST, *buffer, 0,
                                        buffer->GetCount() / (lines ? 2u : 3u));
    CheckDXCall(result, __FILE__, "cD3D9BaseRenderer::Render", __LINE__);
}

void cD3D9BaseRenderer::Render(int32_t primitiveType, uint32_t startVertex, uint32_t primitiveCount)
{
    if (!m_InScene)
        return;
    CommitRenderStates();
    const std::shared_ptr<cVertexBuffer> buffer = m_MirrorVertexBuffer.lock();
    if (!buffer || (primitiveType != 1 && primitiveType != 2))
        return;
    const bool lines = primitiveType == 2;
    // The sum is made in 64 bits, as 0x80000000 lines need 2^32 vertices, which would wrap to 0 in
    // 32 bits and pass. From vertex 4, two triangles need a count of at least 10; a range past the
    // end draws nothing.
    if (uint64_t{startVertex} + uint64_t{primitiveCount} * (lines ? 2u : 3u) > buffer->GetCount())
        return;
    const HRESULT result =
        DrawVertices(lines ? D3DPT_LINELIST : D3DPT_TRIANGLELIST, *buffer, startVertex, primitiveCount);
    CheckDXCall(result, __FILE__, "cD3D9BaseRenderer::Render", __LINE__);
}

void cD3D9BaseRenderer::RenderIndexed(int32_t primitiveType, uint32_t minIndex, uint32_t vertexCount)
{
    if (!m_InScene)
        return;
    CommitRenderStates();
    const std::shared_ptr<cIndexBuffer> indices = m_MirrorIndexBuffer.lock();
    if (!m_MirrorVertexBuffer.lock() || !indices || (primitiveType != 1 && primitiveType != 2))
        return;
    const bool lines = primitiveType == 2;
    // The primitive count comes from the index buffer, not from vertexCount: 36 indices give 12
    // triangles or 18 lines.
    const HRESULT result = DrawIndexed(lines ? D3DPT_LINELIST : D3DPT_TRIANGLELIST, *indices, minIndex,
                                       vertexCount, 0, indices->GetCount() / (lines ? 2u : 3u));
    CheckDXCall(result, __FILE__, "cD3D9BaseRenderer::RenderIndexed", __LINE__);
}

void cD3D9BaseRenderer::RenderIndexed(int32_t primitiveType, uint32_t minIndex, uint32_t vertexCount,
                                      uint32_t startIndex, uint32_t primitiveCount)
{
    if (!m_InScene)
        return;
    CommitRenderStates();
    const std::shared_ptr<cIndexBuffer> indices = m_MirrorIndexBuffer.lock();
    if (!m_MirrorVertexBuffer.lock() || !indices || (primitiveType != 1 && primitiveType != 2))
        return;
    const bool lines = primitiveType == 2;
    // The range is checked against the indices, not the vertices; minIndex and vertexCount are
    // passed on as the caller gave them.
    if (uint64_t{startIndex} + uint64_t{primitiveCount} * (lines ? 2u : 3u) > indices->GetCount())
        return;
    const HRESULT result = DrawIndexed(lines ? D3DPT_LINELIST : D3DPT_TRIANGLELIST, *indices, minIndex,
                                       vertexCount, startIndex, primitiveCount);
    CheckDXCall(result, __FILE__, "cD3D9BaseRenderer::RenderIndexed", __LINE__);
}

HRESULT cD3D9BaseRenderer::DrawVertices(D3DPRIMITIVETYPE type, cVertexBuffer& buffer, uint32_t startVertex,
                                        uint32_t primitiveCount)
{
    // The exact type, which this back end's buffers have, is a cheaper test than a cast through the
    // hierarchy.
    auto* vertices = typeid(buffer) == typeid(cD3D9VertexBuffer) ? static_cast<cD3D9VertexBuffer*>(&buffer)
                                                                 : dynamic_cast<cD3D9VertexBuffer*>(&buffer);
    // Can't overflow, since both Render methods have already held the primitives to the buffer's
    // vertex count.
    const uint32_t count = primitiveCount * (type == D3DPT_LINELIST ? 2u : 3u);
    if (vertices && m_Device.CanBatch(count))
    {
        const std::vector<uint8_t>& contents = vertices->GetContents();
        // A batched draw takes the vertices from the buffer's own copy in memory; otherwise the
        // device draws from the stream bound by DoSetVertexBuffer.
        return m_Device.DrawPrimitiveBatched(type, contents.data(), contents.size(), startVertex, primitiveCount);
    }
    return m_Device.DrawPrimitive(type, startVertex, primitiveCount);
}

HRESULT cD3D9BaseRenderer::DrawIndexed(D3DPRIMITIVETYPE type, cIndexBuffer& indices, uint32_t minIndex,
                                       uint32_t vertexCount, uint32_t startIndex, uint32_t primitiveCount)
{
    auto* vertices = dynamic_cast<cD3D9VertexBuffer*>(m_MirrorVertexBuffer.lock().get());
    auto* d3dIndices = dynamic_cast<cD3D9IndexBuffer*>(&indices);
    const uint32_t count = primitiveCount * (type == D3DPT_LINELIST ? 2u : 3u);
    if (vertices && d3dIndices && m_Device.CanBatch(count))
    {
        const std::vector<uint8_t>& contents = vertices->GetContents();
        const std::vector<uint8_t>& indexBytes = d3dIndices->GetContents();
        // The batch wants the number of indices, not bytes: 600 bytes of 16-bit indices are 300.
        // It doesn't need minIndex and vertexCount, which go only to the direct draw below.
        return m_Device.DrawIndexedPrimitiveBatched(type, contents.data(), contents.size(), indexBytes.data(),
                                                    indexBytes.size() / d3dIndices->GetIndexWidth(), startIndex,
                                                    primitiveCount);
    }
    return m_Device.DrawIndexedPrimitive(type, minIndex, vertexCount, startIndex, primitiveCount);
}

bool cD3D9BaseRenderer::SetDrawBatching(bool on)
{
    // The base class and the device each hold the switch, so both are told; the answer is the base
    // class's earlier value.
    const bool previous = cRendererCommon::SetDrawBatching(on);
    m_Device.SetBatching(on);
    return previous;
}

// ---- Resource creation

std::shared_ptr<cVertexDef> cD3D9BaseRenderer::GetVertexDef(uint32_t vertexType)
{
    return CachedVertexDef<cD3D9VertexDef>(m_VertexDefs, vertexType);
}

std::shared_ptr<cVertexBuffer>
cD3D9BaseRenderer::CreateVertexBuffer(const std::shared_ptr<cVertexDef>& definition, uint32_t count)
{
    const std::shared_ptr<cD3D9VertexDef> d3dDefinition =
        std::dynamic_pointer_cast<cD3D9VertexDef>(definition);
    // Null or a definition made by another back end is refused, because the buffer needs this back
    // end's stride and Apply.
    if (!d3dDefinition)
        return nullptr;
    std::shared_ptr<cD3D9VertexBuffer> buffer = MakeRendererResource<cD3D9VertexBuffer>();
    if (!buffer->Create(d3dDefinition, count))
        return nullptr;
    Lock();
    Unlock();
    // Listed only after Create has succeeded, so the walks over the list during a reset don't meet
    // a half-made buffer.
    AddResource(buffer);
    return buffer;
}

std::shared_ptr<cIndexBuffer> cD3D9BaseRenderer::CreateIndexBuffer(uint32_t count, bool use32Bit)
{
    std::shared_ptr<cD3D9IndexBuffer> buffer = MakeRendererResource<cD3D9IndexBuffer>();
    if (!buffer->Create(count, use32Bit))
        return nullptr;
    Lock();
    Unlock();
    AddResource(buffer);
    return buffer;
}

std::shared_ptr<cRenderTarget> cD3D9BaseRenderer::CreateRenderWindow(const OsWinData& window)
{
    auto* sdlWindow = static_cast<SDL_Window*>(window.GetHandle());
    if (!sdlWindow || !m_DeviceCreated)
        return nullptr;
    std::shared_ptr<cD3D9RenderWindow> target = MakeRendererResource<cD3D9RenderWindow>(sdlWindow, false);
    int width = 0;
    int height = 0;
    // The target takes the size the window has now.
    SDL_GetWindowSize(sdlWindow, &width, &height);
    if (!target->Create(width, height))
        return nullptr;
    Lock();
    Unlock();
    AddResource(target);
    return target;
}

std::shared_ptr<cRenderTarget> cD3D9BaseRenderer::CreateRenderTexture(int32_t width, int32_t height,
                                                                      const std::string& name)
{
    if (!IsRenderTextureNameFree(name))
        return nullptr;
    std::shared_ptr<cD3D9RenderTexture> target = MakeRendererResource<cD3D9RenderTexture>();
    std::shared_ptr<cD3D9Texture> texture = MakeRendererTexture<cD3D9Texture>();
    if (!target->Init(width, height, texture))
        return nullptr;
    // The texture gets its name before it goes into the cache, and a generated one if the caller
    // gave none.
    texture->SetName(name.empty() ? MakeDynamicResourceName() : name);
    Lock();
    Unlock();
    // The target and its texture are listed separately, because a reset releases both through the
    // list and recreates the target from it.
    AddResource(target);
    AddToTextureCache(texture);
    AddResource(texture);
    return target;
}

std::shared_ptr<cTexture> cD3D9BaseRenderer::LoadTextureFile(const std::string& fileName,
                                                             const std::shared_ptr<IStreamReader>& opened)
{
    return LoadFileTexture<cD3D9Texture>(fileName, opened);
}

std::shared_ptr<cTexture> cD3D9BaseRenderer::DeferTextureFile(const std::string& fileName,
                                                              const std::shared_ptr<IStreamReader>& opened)
{
    std::shared_ptr<cD3D9Texture> texture = MakeRendererTexture<cD3D9Texture>();
    texture->SetName(fileName);
    SQueuedPicture picture;
    // Defer fills the picture record, which moves into the queue with the texture. The caller gets
    // the texture at once; while it has no device data, DoSetTexture binds nothing for it.
    // CompleteDeferredTexture later hands the queued image to the texture.
    if (!texture->Defer(fileName, picture, opened))
        return nullptr;
    QueueDeferredPicture(texture, std::move(picture));
    return texture;
}

bool cD3D9BaseRenderer::CompleteDeferredTexture(cTexture& texture, SQueuedPicture& picture)
{
    auto* own = dynamic_cast<cD3D9Texture*>(&texture);
    return own && own->CompleteDeferred(picture.m_Image);
}

std::shared_ptr<cTexture> cD3D9BaseRenderer::CreateTexture(int32_t width, int32_t height, const void* pixels,
                                                           int32_t format, uint32_t reserved)
{
    std::shared_ptr<cD3D9Texture> texture = MakeRendererTexture<cD3D9Texture>();
    if (!texture->Create(width, height, pixels, format, reserved))
        return nullptr;
    texture->SetName(MakeDynamicResourceName());
    Lock();
    Unlock();
    AddToTextureCache(texture);
    AddResource(texture);
    return texture;
}

std::shared_ptr<cD3D9Texture> cD3D9BaseRenderer::CreateNamedTexture(int32_t width, int32_t height,
                                                                    const std::string& name)
{
    std::shared_ptr<cD3D9Texture> texture = MakeRendererTexture<cD3D9Texture>();
    if (!texture->Create(width, height, nullptr, TEXTURE_ARGB32, 0))
        return nullptr;
    texture->SetName(name.empty() ? MakeDynamicResourceName() : name);
    // Unlike CreateTexture, this lists the texture but doesn't put it in the cache; SetTextureName
    // can do that separately.
    AddResource(texture);
    return texture;
}

void cD3D9BaseRenderer::SetTextureName(const std::shared_ptr<cTexture>& texture, const std::string& name)
{
    Lock();
    // An entry already under this name is replaced. Here the lock is held during the change
    // itself, and the texture's own name isn't touched.
    m_TextureCache[name] = texture;
    Unlock();
}

std::vector<uint8_t>& cD3D9BaseRenderer::GetMemorySurface(int32_t width, int32_t height)
{
    Lock();
    Unlock();
    // Any other size, a smaller one too, refills the surface with zeros: 256x256 takes 262144
    // bytes. With the same size the old contents are kept. The caller gets a reference to the
    // shared surface, so a later call or a reset can change it.
    if (width != m_MemorySurfaceWidth || height != m_MemorySurfaceHeight || m_MemorySurface.empty())
    {
        // The surface grows to the largest picture asked for; a new size is news, not a fault.
        TV_RENDERER_LOG_DEBUG("Creating new mem surface");
        // The sizes are widened before they are multiplied, so a large picture doesn't overflow 32
        // bits; a negative size counts as 0.
        m_MemorySurface.assign(
            static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * 4, 0);
        m_MemorySurfaceWidth = width;
        m_MemorySurfaceHeight = height;
    }
    return m_MemorySurface;
}

void cD3D9BaseRenderer::CreateDefaultRenderWindow()
{
    // The window target is made once; later calls after a reset create its surfaces again in the
    // same object, so pointers to it stay good.
    if (!m_MainRenderTarget)
    {
        std::shared_ptr<cD3D9RenderWindow> window = MakeRendererResource<cD3D9RenderWindow>(m_Window, true);
        m_MainRenderTarget = window;
        m_CurrentRenderTarget = window;
        InvalidateDrawBatchState();
        // A new main target is also the wanted and the bound one, so BeginScene finds the two
        // equal and has nothing to bind.
        m_BoundTarget = window;
    }
    if (auto* window = dynamic_cast<cD3D9RenderWindow*>(m_MainRenderTarget.get()))
        window->Create(static_cast<int32_t>(m_PresentParams.BackBufferWidth),
                       static_cast<int32_t>(m_PresentParams.BackBufferHeight));
}
} // namespace Tovra
