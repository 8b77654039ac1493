/*
 * Replaces the low-level renderer at run time and moves the display between window and full
 * screen, using one shared state record and a host that does the work on the facade's objects. The
 * two jobs call each other: DoResetRenderer leaves full screen first and returns to it last, and
 * SetFullScreen runs a reset when the device refuses the switch because its adapter is invalid.
 * The fullScreen flag keeps this from looping, so the points where it is written matter. The
 * remaining methods store sizes, report the current resolution and pick a display mode.
 */
#include "newrenderer/Source/Display/CGfxDisplayController.h"

#include <algorithm>

#include "newrenderer/Source/LowLevel/IRendererRes.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"

namespace Tovra
{
// For example, 3 makes the factory build type 0, while SetRendererType still records 3.
int32_t CGfxDisplayController::MapLowLevelType(int32_t type)
{
    switch (type)
    {
    case 1:
    case 5:
    case 6:
    case 7:
    case -1:
        return type;
    default:
        return 0;
    }
}

bool CGfxDisplayController::SetRendererType(int32_t type)
{
    // The same type is skipped only while a low-level renderer exists; without one the reset runs
    // and makes it.
    if (type == m_State.currentType && m_Host.GetRenderSystem())
        return true;
    if (!DoResetRenderer(MapLowLevelType(type)))
        return false;
    // Recorded only after a full success, and as requested rather than as mapped, so asking for 3
    // twice resets once.
    m_State.currentType = type;
    // −1 is not remembered here: 5 followed by −1 leaves currentType −1 and lastType 5.
    if (type != -1)
        m_State.lastType = type;
    return true;
}

// Runs while the old low-level renderer still exists; DoResetRenderer destroys it only afterwards.
void CGfxDisplayController::FreeRendererResources()
{
    m_Host.ReleaseAllBuffers();
    m_Host.ReleaseOverlayResources();
    m_Host.ReleaseAllTargets();
    m_Host.EmptyBufferPools();
    m_Host.ReleaseFontsAndImages();
}

// Takes a type already mapped and leaves currentType and lastType to the caller.
bool CGfxDisplayController::DoResetRenderer(int32_t lowLevelType)
{
    // Copied first, because SetFullScreen(false) and the line further down clear the flag that the
    // return to full screen depends on.
    const bool wasFullScreen = m_State.fullScreen;
    if (wasFullScreen)
        SetFullScreen(false);

    TV_RENDERER_LOG_INFO("Switching low level renderer ...");
    FreeRendererResources();
    TV_RENDERER_LOG_INFO("Rederer resources freed");
    if (m_Host.GetRenderSystem())
        m_Host.DestroyRenderSystem();
    TV_RENDERER_LOG_INFO("Low level renderer finalized");
    // A failed SetFullScreen(false) puts the flag back to true. Left so, the SetFullScreen(true)
    // below would return at once without switching the new device.
    m_State.fullScreen = false;

    if (!m_Host.CreateRenderSystem(lowLevelType))
        return false;
    bool placeholder = false;
    if (!m_Host.InitLowLevelRenderer())
    {
        TV_RENDERER_LOG_ERROR("Renderer initialized failed - attempt to create null as placeholder");
        if (!m_Host.CreateRenderSystem(-1) || !m_Host.InitLowLevelRenderer())
            return false;
        // The null renderer still gets all resources restored, but the result stays false, so
        // SetRendererType does not record the type.
        placeholder = true;
    }
    TV_RENDERER_LOG_INFO("New low level renderer initialized OK");

    m_Host.ReloadImagesAndFonts();
    m_Host.RestoreAllTargets();
    m_Host.RestoreAllBuffers();
    m_Host.CreateFpsGraph();
    TV_RENDERER_LOG_INFO("New rederer resources loaded");
    if (m_State.alwaysOffscreen)
    {
        TV_RENDERER_LOG_DEBUG("## StupidMacHack ##");
        m_Host.InitFullScreenTexture();
    }
    m_Host.ForceReloadVB();
    TV_RENDERER_LOG_INFO("Vertex data reloaded");

    // Comes after the restoring, and its result is ignored: failing to return to full screen does
    // not fail the reset.
    if (wasFullScreen)
        SetFullScreen(true);
    if (placeholder)
    {
        TV_RENDERER_LOG_ERROR(
            "Placeholder renderer initialized ok, but reset operation is still considered failure");
        return false;
    }
    return true;
}

bool CGfxDisplayController::SetFullScreen(bool full)
{
    TV_RENDERER_LOG_DEBUG("SetFullScreen(%s)", full ? "true" : "false");
    if (m_State.fullScreen == full)
        return true;
    // Stored before the renderer is looked up. Without one the call answers false, but a later
    // DoResetRenderer finds the flag set and goes full screen on the renderer it makes.
    m_State.fullScreen = full;
    IRenderer* renderer = m_Host.GetRenderSystem();
    if (!renderer)
        return false;

    m_State.enabled = false;
    // With front 1920x1080 and back 1024x768, full screen asks the device for 1920x1080 and window
    // mode for 1024x768; the window itself takes its own size further down.
    const int32_t wantedWidth = full ? m_State.frontWidth : m_State.backWidth;
    const int32_t wantedHeight = full ? m_State.frontHeight : m_State.backHeight;
    renderer->SetFullScreen(full, wantedWidth, wantedHeight);
    // The state read back from the device decides success, as the switch itself reports nothing
    // here.
    bool actual = renderer->IsFullScreen();
    if (actual != full)
    {
        if (renderer->IsAdapterInvalid())
        {
            TV_RENDERER_LOG_WARNING("Renderer require reset");
            // Cleared so that the nested reset neither leaves full screen nor calls back into this
            // method.
            m_State.fullScreen = false;
            if (DoResetRenderer(0))
            {
                TV_RENDERER_LOG_INFO("Renderer reset succeded");
                // The reset cleared the flag and destroyed the old renderer, so the flag is set
                // again and the pointer fetched anew before the second and last try.
                m_State.fullScreen = full;
                renderer = m_Host.GetRenderSystem();
                if (renderer)
                {
                    renderer->SetFullScreen(full, wantedWidth, wantedHeight);
                    actual = renderer->IsFullScreen();
                }
            }
        }
        if (actual != full)
        {
            // The flag follows the device, not the request, and rendering is enabled again on this
            // path too.
            m_State.fullScreen = actual;
            m_State.enabled = true;
            TV_RENDERER_LOG_ERROR("EnableFullscreen failed changing to %s", actual ? "false" : "true");
            return false;
        }
    }

    if (full)
    {
        const std::shared_ptr<cRenderTarget> main = renderer->GetMainRenderTarget();
        TV_RENDERER_LOG_INFO("Changed to fullscreen mode with resolution %dx%d, desired res was %dx%d",
                             main ? main->GetWidth() : 0, main ? main->GetHeight() : 0, wantedWidth,
                             wantedHeight);
        TV_RENDERER_LOG_DEBUG("## Resize okna (%dx%d)##", m_State.frontWidth, m_State.frontHeight);
        m_Host.SetMainWindowSize(m_State.frontWidth, m_State.frontHeight);
        m_Host.InitFullScreenTexture();
    }
    else
    {
        TV_RENDERER_LOG_INFO("Changed to window mode with resolution %dx%d", wantedWidth, wantedHeight);
        TV_RENDERER_LOG_DEBUG("## Zwalniam render texture ##");
        m_Host.ReleaseFullScreenTexture();
        TV_RENDERER_LOG_DEBUG("## Resize okna (%dx%d) ##", m_State.windowWidth, m_State.windowHeight);
        m_Host.SetMainWindowSize(m_State.windowWidth, m_State.windowHeight);
        // Window mode keeps an off-screen texture only with alwaysOffscreen, so it is made anew
        // after the release above.
        if (m_State.alwaysOffscreen)
        {
            TV_RENDERER_LOG_DEBUG("## StupidMacHack ##");
            m_Host.InitFullScreenTexture();
        }
    }
    m_State.enabled = true;
    return true;
}

// Stores the sizes and resizes the window at once, without changing mode; the front size is used
// by the next SetFullScreen(true).
bool CGfxDisplayController::SetFullScreenMode(int32_t frontWidth, int32_t frontHeight, int32_t backWidth,
                                              int32_t backHeight, int32_t windowWidth, int32_t windowHeight)
{
    TV_RENDERER_LOG_DEBUG("SetFullScreenMode: front(%d, %d), back(%d, %d), window(%d, %d)", frontWidth,
                          frontHeight, backWidth, backHeight, windowWidth, windowHeight);
    // Compared before the fields are overwritten. Going from 1024x768 to 1280x720 rebuilds an
    // existing off-screen texture; a new front or window size alone does not.
    const bool backChanged = backWidth != m_State.backWidth || backHeight != m_State.backHeight;
    m_State.frontWidth = frontWidth;
    m_State.frontHeight = frontHeight;
    m_State.backWidth = backWidth;
    m_State.backHeight = backHeight;
    m_State.windowWidth = windowWidth;
    m_State.windowHeight = windowHeight;
    m_Host.SetMainWindowSize(windowWidth, windowHeight);
    if (backChanged && m_Host.HasFullScreenTexture())
    {
        TV_RENDERER_LOG_DEBUG("## Tworze render texture (%dx%d) ##", backWidth, backHeight);
        m_Host.RecreateFullScreenTexture(backWidth, backHeight);
    }
    return true;
}

// Answers false in window mode or without a main target, and then leaves both outputs untouched.
bool CGfxDisplayController::GetFullScreenResolution(int32_t& width, int32_t& height)
{
    IRenderer* renderer = m_Host.GetRenderSystem();
    if (!m_State.fullScreen || !renderer)
        return false;
    const std::shared_ptr<cRenderTarget> main = renderer->GetMainRenderTarget();
    if (!main)
        return false;
    width = static_cast<uint16_t>(main->GetWidth());
    height = static_cast<uint16_t>(main->GetHeight());
    return true;
}

// Sorts its own copy of the list, so the first fitting mode is the best one. Within 1300x1000, the
// modes 1920x1080, 1280x1024 and 1280x720 give 1280x720, as 1024 is too tall. The outputs are
// written only on success.
bool CGfxDisplayController::FindDisplayModeIn(DisplayModeList modes, int32_t maxWidth, int32_t maxHeight,
                                              int32_t adapter, int32_t& width, int32_t& height)
{
    std::stable_sort(modes.begin(), modes.end(),
                     [](const SAdapterDisplayMode& a, const SAdapterDisplayMode& b)
                     { return a.width != b.width ? a.width > b.width : a.height > b.height; });
    for (const SAdapterDisplayMode& mode : modes)
    {
        if (mode.width <= maxWidth && mode.height <= maxHeight && mode.adapter == adapter)
        {
            width = mode.width;
            height = mode.height;
            return true;
        }
    }
    return false;
}

bool CGfxDisplayController::FindDisplayMode(int32_t maxWidth, int32_t maxHeight, int32_t adapter,
                                            int32_t& width, int32_t& height)
{
    IRenderer* renderer = m_Host.GetRenderSystem();
    DisplayModeList modes;
    if (!renderer || !renderer->EnumerateDisplayModes(modes) || modes.empty())
        return false;
    return FindDisplayModeIn(std::move(modes), maxWidth, maxHeight, adapter, width, height);
}
} // namespace Tovra
