#pragma once
// The renderer facade over a low-level renderer that records what reaches it: scenes, clears, viewports,
// and the render states in force at every draw call.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "newrenderer/Source/LowLevel/Null/cNullRenderer.h"
#include "tests/renderer/RendererTestSupport.h"

namespace Tovra::Test
{
class CRecordingRenderer : public cNullRenderer
{
public:
    struct SDraw
    {
        bool indexed = false;
        int32_t primitiveType = 0;
        uint32_t first = 0;
        uint32_t vertexCount = 0;
        uint32_t startIndex = 0;
        uint32_t primitives = 0;
        int32_t srcBlend = 0;
        int32_t dstBlend = 0;
        int32_t blendOp = 0;
        bool alphaTest = false;
        bool zBuffer = false;
        int32_t alphaFunc = 0;
        float alphaRef = 0.0f;
        int32_t colorArg0 = 0;
        color constColor0;
        bool stage1 = false;
        int32_t colorOp1 = 0;
        int32_t alphaOp1 = 0;
        uint8_t texCoords1 = 0;
        cTexture* texture0 = nullptr;
        cTexture* texture1 = nullptr;
        matrix4 world;
        matrix4 projection;
    };

    bool Init(const OsWinData& window, int32_t width, int32_t height) override
    {
        ++initCalls;
        if (failInit)
            return false;
        return cNullRenderer::Init(window, width, height);
    }
    bool BeginScene() override
    {
        ++beginScenes;
        if (failBeginScene)
            return false;
        return cNullRenderer::BeginScene();
    }
    bool EndScene() override
    {
        ++endScenes;
        const bool ended = cNullRenderer::EndScene();
        if (failEndSceneOnce)
        {
            failEndSceneOnce = false;
            // A device that fails to present leaves no current target behind.
            cNullRenderer::SetRenderTarget(nullptr);
            m_CurrentRenderTarget.reset();
            return false;
        }
        return ended;
    }
    std::shared_ptr<cTexture> CreateTexture(int32_t width, int32_t height, const void* pixels, int32_t format,
                                            uint32_t flags) override
    {
        if (pixels != nullptr && width > 0 && height > 0)
        {
            const auto* words = static_cast<const uint32_t*>(pixels);
            createdPixels.emplace_back(words,
                                       words + static_cast<size_t>(width) * static_cast<size_t>(height));
        }
        return cNullRenderer::CreateTexture(width, height, pixels, format, flags);
    }
    using cNullRenderer::CreateTexture;
    void Clear(bool colorBuffer, bool depthBuffer) override { clears.push_back({colorBuffer, depthBuffer}); }
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override
    {
        viewports.push_back({x, y, width, height});
        cNullRenderer::SetViewport(x, y, width, height);
    }
    bool SetVSync(bool enable) override
    {
        ++vsyncCalls;
        return cNullRenderer::SetVSync(enable);
    }
    std::shared_ptr<cTexture> SetTexture(int32_t stage, const std::shared_ptr<cTexture>& texture) override
    {
        std::shared_ptr<cTexture> previous = cNullRenderer::SetTexture(stage, texture);
        if (previous != texture)
            ++stateChanges;
        return previous;
    }
    int32_t SetSrcBlend(int32_t factor) override { return Count(cNullRenderer::SetSrcBlend(factor), factor); }
    int32_t SetDstBlend(int32_t factor) override { return Count(cNullRenderer::SetDstBlend(factor), factor); }
    void Render(int32_t type, uint32_t start, uint32_t primitives) override
    {
        SDraw draw = Snapshot();
        draw.primitiveType = type;
        draw.first = start;
        draw.primitives = primitives;
        draws.push_back(draw);
    }
    void RenderIndexed(int32_t type, uint32_t first, uint32_t vertexCount, uint32_t startIndex,
                       uint32_t primitives) override
    {
        SDraw draw = Snapshot();
        draw.indexed = true;
        draw.primitiveType = type;
        draw.first = first;
        draw.vertexCount = vertexCount;
        draw.startIndex = startIndex;
        draw.primitives = primitives;
        draws.push_back(draw);
    }
    using cNullRenderer::Render;
    using cNullRenderer::RenderIndexed;

    void ClearRecords()
    {
        draws.clear();
        clears.clear();
        viewports.clear();
        beginScenes = endScenes = 0;
        stateChanges = 0;
    }

    std::vector<SDraw> draws;
    std::vector<std::vector<uint32_t>> createdPixels;
    std::vector<std::array<bool, 2>> clears;
    std::vector<std::array<int32_t, 4>> viewports;
    int beginScenes = 0;
    int endScenes = 0;
    int initCalls = 0;
    int vsyncCalls = 0;
    uint64_t stateChanges = 0;
    bool failInit = false;
    bool failBeginScene = false;
    bool failEndSceneOnce = false;

private:
    int32_t Count(int32_t previous, int32_t value)
    {
        if (previous != value)
            ++stateChanges;
        return previous;
    }
    SDraw Snapshot()
    {
        SDraw draw;
        draw.srcBlend = GetSrcBlend();
        draw.dstBlend = GetDstBlend();
        draw.blendOp = GetBlendOp();
        draw.alphaTest = IsAlphaTestEnabled();
        draw.zBuffer = IsZBufferEnabled();
        draw.alphaFunc = GetAlphaCmpFunc();
        draw.alphaRef = GetAlphaRefVal();
        draw.colorArg0 = GetColorArg(0, 0);
        draw.constColor0 = GetStageConstColor(0);
        draw.stage1 = IsStageEnabled(1);
        draw.colorOp1 = GetColorOp(1);
        draw.alphaOp1 = GetAlphaOp(1);
        draw.texCoords1 = GetTexCoordsIndex(1);
        draw.texture0 = GetStageTexture(0);
        draw.texture1 = GetStageTexture(1);
        draw.world = GetWorldTransform();
        draw.projection = GetProjTransform();
        return draw;
    }
};

// A facade made through IGfxRenderer::Create over recording renderers; every low-level renderer it makes is
// kept so a test can look at the current one.
class CFacadeFixture : public ::testing::Test
{
protected:
    void SetUp() override { CreateRenderer(RENDERER_NULL, false); }

    void TearDown() override
    {
        if (renderer)
            renderer->Finalize();
        renderer.reset();
        facade.reset();
        CGfxRenderer::SetLowLevelFactory(nullptr);
    }

    void CreateRenderer(int32_t type, bool alwaysOffscreen)
    {
        CGfxRenderer::SetLowLevelFactory(
            [this](int32_t lowLevelType) -> std::shared_ptr<IRenderer>
            {
                requestedTypes.push_back(lowLevelType);
                auto made = std::make_shared<CRecordingRenderer>();
                made->failInit = failInitCount-- > 0;
                lowLevels.push_back(made);
                return made;
            });
        renderer = IGfxRenderer::Create(nullptr, nullptr, type, alwaysOffscreen);
        facade = std::dynamic_pointer_cast<CGfxRenderer>(renderer);
    }

    CRecordingRenderer& LowLevel() { return *lowLevels.back(); }

    std::shared_ptr<IGfxRenderer> renderer;
    std::shared_ptr<CGfxRenderer> facade;
    std::vector<std::shared_ptr<CRecordingRenderer>> lowLevels;
    std::vector<int32_t> requestedTypes;
    int failInitCount = 0;
};
} // namespace Tovra::Test
