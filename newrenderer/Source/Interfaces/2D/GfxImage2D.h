#pragma once
// The drawable behind almost every picture of the game: a unit quad of six vertices in the shared vertex
// buffers, scaled to the drawable's size when drawn, so resizing never touches vertex data; only texture
// coordinates, colour and the image's atlas placement do.

#include <memory>
#include <string>

#include "newrenderer/Source/Interfaces/2D/CGfxObject2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/LowLevelManagers/CGfxVertexBufferManager.h"

namespace Tovra
{
class CGfxImage;

// Position, diffuse colour and one set of texture coordinates: 24 bytes.
struct SGfxVertex2D
{
    float x;
    float y;
    float z;
    uint32_t color;
    float u;
    float v;
};
static_assert(sizeof(SGfxVertex2D) == 24, "vertex type 0x15 is 24 bytes");

constexpr uint32_t kVertexTypePositionColorTexture = 0x15;

class CGfxImage2D : public CGfxObject2D, public IGfxImage2D
{
public:
    CGfxImage2D() = default;
    ~CGfxImage2D() override;

    const std::string& GetTextureName() override { return m_TextureName; }
    bool SetTexture(const std::string& name) override;
    bool SetTextureCorners(const vec2& topLeft, const vec2& topRight, const vec2& bottomLeft,
                           const vec2& bottomRight) override;
    bool SetTextureRect(const rect& area) override;
    bool GetTextureWrap() override { return m_TextureWrap; }
    bool SetTextureWrap(bool wrap) override
    {
        m_TextureWrap = wrap;
        return true;
    }
    float GetTextureWidth() override;
    float GetTextureHeight() override;
    float GetWidth() override { return m_Width; }
    float GetHeight() override { return m_Height; }
    bool SetSize(float width, float height) override;
    bool HasTexture() override { return GetImage() != nullptr; }
    std::shared_ptr<IGfxImage> GetImage() override;
    // Movies and animated-image descriptors play through an animated element, which this build's images do
    // not create; the controls answer as an image without one.
    bool Play(bool) override { return false; }
    bool Stop() override { return false; }
    bool Pause() override { return false; }
    bool Resume() override { return false; }
    bool IsPlaying() override { return false; }
    bool IsPaused() override { return false; }
    bool GetLoop() override { return false; }
    bool SetLoop(bool) override { return false; }
    uint32_t GetFrameCount() override { return 0; }
    uint32_t GetFrame() override { return 0; }
    bool SetFrame(uint32_t) override { return false; }
    bool HasLooped() override { return false; }
    bool IsFinished() override { return false; }
    float GetTimeOfFrame(uint32_t) override { return 0.0f; }
    uint32_t GetFrameAtTime(float) override { return 0; }
    void SetDuration(float) override {}

    bool PreRender(IRenderer* renderer) override;
    bool Render(IRenderer* renderer) override;
    bool OnActivate() override;
    bool OnDeactivate() override;
    void ReleaseBuffers() override;
    void RestoreBuffers() override;
    void OnImageReloaded(const std::shared_ptr<CGfxImage>& image) override;
    bool ReloadVertexData() override;

    void UpdateResources();
    void UpdateVB();

    const vec2* GetCorners() const { return m_Corners; }
    const CGfxVertexBufferManager::SBufferRange& GetVertexRange() const { return m_VertexRange; }
    const std::shared_ptr<CGfxImage>& GetHeldImage() const { return m_Image; }
    bool IsVertexDataDirty() const { return m_VertexRange.dirty; }

protected:
    bool DoSetColor(const color& value) override;

private:
    std::string m_TextureName;
    vec2 m_Corners[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    float m_Width = 100.0f;
    float m_Height = 100.0f;
    std::shared_ptr<CGfxImage> m_Image;
    CGfxVertexBufferManager::SBufferRange m_VertexRange;
    bool m_TextureWrap = false;
};
} // namespace Tovra
