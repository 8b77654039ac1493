#pragma once
// Where a render pass draws: the game window or an off-screen texture that images can show afterwards by
// its name. A target asks to be drawn in the current frame with RequestRender.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
class IGfxRenderTarget
{
public:
    virtual ~IGfxRenderTarget() = default;

    virtual bool ReservedCall1(const std::shared_ptr<void>& value) = 0;
    virtual bool ReservedCall2(const std::shared_ptr<void>& value) = 0;
    virtual int32_t ReservedQuery() = 0;
    virtual int32_t GetWidth() = 0;
    virtual int32_t GetHeight() = 0;
    // Puts the target on the renderer's list of targets drawn in this frame; false without a renderer.
    virtual bool RequestRender() = 0;
    // Whether the renderer's own overlay scene (debug texts and lines) is drawn into this target too.
    virtual bool IsOverlayEnabled() = 0;
    virtual bool SetOverlayEnabled(bool enabled) = 0;
    virtual int32_t GetUserValue() = 0;
    virtual bool SetUserValue(int32_t value) = 0;
    virtual bool IsValid() = 0;
};

class IGfxRenderTexture : public virtual IGfxRenderTarget
{
public:
    virtual const std::string& GetName() = 0;
    // The view transform of the passes drawn into the texture.
    virtual bool SetTransform(const matrix4& transform) = 0;
    virtual bool LoadResources() = 0;
    virtual bool UnloadResources() = 0;
    virtual bool IsLoaded() = 0;
};

class IGfxRenderWindow : public virtual IGfxRenderTarget
{
public:
    // The native window drawn into; 0 stands for the low-level renderer's default window.
    virtual intptr_t GetWindowHandle() = 0;
    virtual bool SetWindowHandle(intptr_t handle) = 0;
    virtual bool SetSize(int32_t width, int32_t height) = 0;
};
} // namespace Tovra
