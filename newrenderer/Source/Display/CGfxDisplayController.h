#pragma once
// Full screen, display sizes and the replacement of the low-level renderer at run time, for the renderer
// facade. A replacement (asked for by the game or the console, after an adapter change, for a full-screen
// switch the device refused, or after the system resumed) releases everything that lives on the device,
// makes and initialises the new low-level renderer (the null back end when that fails), restores
// everything and returns to full screen when the game was there. The facade keeps the state record and
// carries out the steps that touch its own objects through IGfxDisplayHost.

#include <cstdint>

#include "newrenderer/Source/LowLevel/IRenderer.h"

namespace Tovra
{
// The facade's fields this controller reads and writes.
struct SGfxDisplayState
{
    bool fullScreen = false;
    // Rendering does nothing while false (during a full-screen switch).
    bool enabled = true;
    bool alwaysOffscreen = false;
    int32_t currentType = -1;
    int32_t lastType = -1;
    // The size the game is drawn at, the display size in full screen and the window size in window mode.
    int32_t backWidth = 1024;
    int32_t backHeight = 768;
    int32_t frontWidth = 1024;
    int32_t frontHeight = 768;
    int32_t windowWidth = 1024;
    int32_t windowHeight = 768;
};

class IGfxDisplayHost
{
public:
    virtual ~IGfxDisplayHost() = default;
    virtual IRenderer* GetRenderSystem() = 0;
    // Makes the low-level renderer of the type (not yet initialised); false when the factory gives none.
    virtual bool CreateRenderSystem(int32_t lowLevelType) = 0;
    // The low-level renderer's Finalize, then drops it; the facade's renderSystemReady is cleared.
    virtual void DestroyRenderSystem() = 0;
    virtual bool InitLowLevelRenderer() = 0;

    // Releasing before a replacement, in this order.
    virtual void ReleaseAllBuffers() = 0;
    // The debug texts and lines, the overlay meshes, the marker and default textures and the blur quad.
    virtual void ReleaseOverlayResources() = 0;
    virtual void ReleaseAllTargets() = 0;
    // The index buffer manager's pools, then the vertex buffer manager's.
    virtual void EmptyBufferPools() = 0;
    // The font manager's ReleaseAll, then the image manager's.
    virtual void ReleaseFontsAndImages() = 0;

    // Restoring afterwards, in this order.
    // The image manager's ReloadAll, then the font manager's.
    virtual void ReloadImagesAndFonts() = 0;
    virtual void RestoreAllTargets() = 0;
    virtual void RestoreAllBuffers() = 0;
    virtual void CreateFpsGraph() = 0;
    virtual void ForceReloadVB() = 0;

    // The off-screen presentation ("__FS_TEX__" and the objects that show it) and the game window.
    virtual void InitFullScreenTexture() = 0;
    virtual void ReleaseFullScreenTexture() = 0;
    virtual bool HasFullScreenTexture() = 0;
    // Drops the off-screen texture and makes it again at this size.
    virtual void RecreateFullScreenTexture(int32_t width, int32_t height) = 0;
    // Nothing without a main window.
    virtual void SetMainWindowSize(int32_t width, int32_t height) = 0;
};

class CGfxDisplayController
{
public:
    CGfxDisplayController(IGfxDisplayHost& host, SGfxDisplayState& state) : m_Host(host), m_State(state) {}

    bool SetRendererType(int32_t type);
    bool DoResetRenderer(int32_t lowLevelType);
    void FreeRendererResources();
    bool SetFullScreen(bool full);
    bool SetFullScreenMode(int32_t frontWidth, int32_t frontHeight, int32_t backWidth, int32_t backHeight,
                           int32_t windowWidth, int32_t windowHeight);
    bool GetFullScreenResolution(int32_t& width, int32_t& height);
    bool FindDisplayMode(int32_t maxWidth, int32_t maxHeight, int32_t adapter, int32_t& width,
                         int32_t& height);

    // The type the low-level factory is asked for: 1, 5, 6, 7 and −1 unchanged, every other value 0.
    static int32_t MapLowLevelType(int32_t type);
    // The widest, then tallest mode of the adapter that fits; false when none does.
    static bool FindDisplayModeIn(DisplayModeList modes, int32_t maxWidth, int32_t maxHeight, int32_t adapter,
                                  int32_t& width, int32_t& height);

private:
    IGfxDisplayHost& m_Host;
    SGfxDisplayState& m_State;
};
} // namespace Tovra
