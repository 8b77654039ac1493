#pragma once
// The low-level renderer that draws nothing: the renderer of headless runs and the fallback when the
// hardware device cannot be created or reset. It keeps the whole state cache, accepts every call and
// creates real resource objects, so the game runs unchanged without a device.

#include "newrenderer/Source/LowLevel/cRendererCommon.h"

namespace Tovra
{
class cNullRenderer : public cRendererCommon
{
public:
    cNullRenderer() = default;
    ~cNullRenderer() override;

    bool Init(const OsWinData& window, int32_t width, int32_t height) override;
    bool Finalize() override;
    bool EnumerateDisplayModes(DisplayModeList&) override { return true; }
    bool SetHalfPixelOffset(bool) override { return true; }
    bool SetFullScreen(bool full, int32_t width, int32_t height) override;
    bool SetFullScreen(bool full) override;
    bool SetVSync(bool) override { return true; }
    bool IsFullScreen() override { return m_FullScreen; }
    int32_t GetRendererType() override { return LOWLEVEL_RENDERER_NULL; }
    void Clear(bool, bool) override { EndDrawBatch(); }
    bool BeginScene() override;
    bool EndScene() override;
    // Draws are only counted into batches, as the hardware back end would group them.
    void RenderIndexed(int32_t primitiveType, uint32_t, uint32_t, uint32_t, uint32_t primitiveCount) override;
    void RenderIndexed(int32_t primitiveType, uint32_t, uint32_t) override;
    void Render(int32_t primitiveType, uint32_t, uint32_t primitiveCount) override;
    void Render(int32_t primitiveType) override;
    void Lock() override {}
    void Unlock() override {}
    std::shared_ptr<cVertexDef> GetVertexDef(uint32_t vertexType) override;
    using IRenderer::CreateVertexBuffer;
    std::shared_ptr<cVertexBuffer> CreateVertexBuffer(const std::shared_ptr<cVertexDef>& definition,
                                                      uint32_t count) override;
    std::shared_ptr<cIndexBuffer> CreateIndexBuffer(uint32_t count, bool use32Bit) override;
    std::shared_ptr<cRenderTarget> CreateRenderWindow(const OsWinData& window) override;
    std::shared_ptr<cRenderTarget> CreateRenderTexture(int32_t width, int32_t height,
                                                       const std::string& name) override;
    std::shared_ptr<cTexture> CreateTexture(int32_t width, int32_t height, const void* pixels, int32_t format,
                                            uint32_t flags) override;
    using cRendererCommon::CreateTexture;

    virtual void CreateDefaultWindow(int32_t width, int32_t height);

protected:
    std::shared_ptr<cTexture> LoadTextureFile(const std::string& fileName,
                                              const std::shared_ptr<IStreamReader>& opened) override;

private:
    bool m_FullScreen = false;
};
} // namespace Tovra
