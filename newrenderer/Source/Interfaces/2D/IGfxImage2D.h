#pragma once
// A textured rectangle: an image found by name, drawn at a size with texture coordinates for its corners,
// and the playback controls of an animated texture behind it.

#include <cstdint>
#include <memory>
#include <string>

#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"

namespace Tovra
{
class CGfxImage2D;
class IGfxImage;

class IGfxImage2D : public virtual IGfxObject2D
{
public:
    IGfxImage2D* AsImage2D() final { return this; }
    // The renderer's own image behind the interface; null for any other. A call where a cast would search
    // the virtual bases: the cursor hands its picture to the renderer at each change.
    virtual CGfxImage2D* AsRendererImage() { return nullptr; }
    virtual const std::string& GetTextureName() = 0;
    // Always false, also when the image loads.
    virtual bool SetTexture(const std::string& name) = 0;
    virtual bool SetTextureCorners(const vec2& topLeft, const vec2& topRight, const vec2& bottomLeft,
                                   const vec2& bottomRight) = 0;
    virtual bool SetTextureRect(const rect& area) = 0;
    virtual bool GetTextureWrap() = 0;
    virtual bool SetTextureWrap(bool wrap) = 0;
    virtual float GetTextureWidth() = 0;
    virtual float GetTextureHeight() = 0;
    virtual float GetWidth() = 0;
    virtual float GetHeight() = 0;
    virtual bool SetSize(float width, float height) = 0;
    virtual bool HasTexture() = 0;
    virtual std::shared_ptr<IGfxImage> GetImage() = 0;
    virtual bool Play(bool loop) = 0;
    virtual bool Stop() = 0;
    virtual bool Pause() = 0;
    virtual bool Resume() = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsPaused() = 0;
    virtual bool GetLoop() = 0;
    virtual bool SetLoop(bool loop) = 0;
    virtual uint32_t GetFrameCount() = 0;
    virtual uint32_t GetFrame() = 0;
    virtual bool SetFrame(uint32_t frame) = 0;
    virtual bool HasLooped() = 0;
    virtual bool IsFinished() = 0;
    virtual float GetTimeOfFrame(uint32_t frame) = 0;
    virtual uint32_t GetFrameAtTime(float seconds) = 0;
    virtual void SetDuration(float seconds) = 0;
};
} // namespace Tovra
