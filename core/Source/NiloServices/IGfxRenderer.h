#pragma once
// The renderer as the engine root and the project see it. Until the renderer core exists, `Create` gives the
// null renderer for every type code: it accepts frames and draws nothing.

#include <cstdint>
#include <memory>
#include <string>

namespace Tovra
{
class IHost;
class INilo;
class IGfxFont;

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

class IGfxRenderer
{
public:
    virtual ~IGfxRenderer() = default;

    // Makes and initialises the renderer; empty when initialisation fails.
    static std::shared_ptr<IGfxRenderer> Create(IHost* host, INilo* root, int32_t type, bool desktop);

    virtual int32_t GetRendererType() const = 0;
    // The init record's renderer option.
    virtual void SetRendererOption(int32_t option) = 0;
    virtual void RequestReset() = 0;
    virtual void FreeUnusedResources(bool includeTextures) = 0;
    virtual std::shared_ptr<IGfxFont> GetFont(const std::string& name) = 0;
    virtual bool GetImageSize(const std::string& name, int32_t& width, int32_t& height) = 0;
    // Begin scene, the queued passes, end scene and present.
    virtual void Render() = 0;
    virtual bool ExecuteCommand(const std::string& command) = 0;
    // Releases the renderer's internals; the object stays valid and renders nothing afterwards.
    virtual void Finalize() = 0;
};
} // namespace Tovra
