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
class CGfxAnimatedElement;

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
    CGfxImage2D* AsRendererImage() final { return this; }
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
    bool HasTexture() override;
    std::shared_ptr<IGfxImage> GetImage() override;
    // Movies and animated-image descriptors play through an animated element; without one these answer
    // false or 0 and change nothing.
    bool Play(bool loop) override;
    bool Stop() override;
    bool Pause() override;
    bool Resume() override;
    bool IsPlaying() override;
    bool IsPaused() override;
    bool GetLoop() override;
    bool SetLoop(bool loop) override;
    uint32_t GetFrameCount() override;
    uint32_t GetFrame() override;
    bool SetFrame(uint32_t frame) override;
    bool HasLooped() override;
    bool IsFinished() override;
    float GetTimeOfFrame(uint32_t frame) override;
    uint32_t GetFrameAtTime(float seconds) override;
    void SetDuration(float seconds) override;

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
    const std::shared_ptr<CGfxAnimatedElement>& GetAnimatedElement() const { return m_AnimatedElement; }
    // Only an animated texture advances.
    bool NeedsUpdate() override { return m_AnimatedElement != nullptr; }
    bool IsVertexDataDirty() const { return m_VertexRange.dirty; }

protected:
    bool DoSetColor(const color& value) override;
    void DoUpdate(float seconds) override;
    bool DoSetSyncTimer(const std::shared_ptr<IAVSyncTimer>& timer) override;

private:
    // The rectangle of the top-left and bottom-right corners, smaller value first on each axis.
    rect SortedCornerRect() const;
    void ReplaceAnimatedElement(std::shared_ptr<CGfxAnimatedElement> element);

    std::string m_TextureName;
    vec2 m_Corners[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    float m_Width = 100.0f;
    float m_Height = 100.0f;
    std::shared_ptr<CGfxImage> m_Image;
    CGfxVertexBufferManager::SBufferRange m_VertexRange;
    std::shared_ptr<CGfxAnimatedElement> m_AnimatedElement;
    bool m_TextureWrap = false;
};
} // namespace Tovra
