// A movie played through its panel into a texture of the hardware back end and drawn on the screen.
#include <filesystem>

#include "newrenderer/Source/AnimatedElements/MoviePanel.h"
#include "newrenderer/Source/LowLevel/OpenGL/cD3D9Resources.h"
#include "newrenderer/Source/LowLevelManagers/CGfxVertexBufferManager.h"
#include "tests/gl/GlTestSupport.h"
#include "tests/movies/MovieTestSupport.h"

namespace Tovra::Test
{
namespace
{
class CMoviePanelDrawTest : public CGlFixture
{
protected:
    void SetUp() override
    {
        CGlFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        std::filesystem::create_directories(m_Scratch.Path() / "Game");
        std::filesystem::copy_file(TestDataFolder() / "movies" / "red.webm",
                                   m_Scratch.Path() / "Game" / "clip.webm");
        m_Environment.Set("FileSystem.RootPaths", (m_Scratch.Path() / "Game").string());
        m_Environment.Set("FileSystem.NoPacks", "1");
        StartFiles();
        m_VertexBuffers = std::make_shared<CGfxVertexBufferManager>();
        SetVertexBufferManager(m_VertexBuffers);
    }

    // The file system lists the folder when it starts, so files are put in place first.
    void StartFiles()
    {
        m_Files = std::make_shared<CFileSystem>(&m_Environment);
        ASSERT_TRUE(m_Files->Initialize(false, false));
        std::shared_ptr<IFileSystem> engine = m_Files;
        // The instance is held weakly: the fixture keeps it alive.
        m_GfxFiles = std::make_shared<CGfxFileSystem>([engine]() { return engine; });
        CGfxFileSystem::SetInstance(m_GfxFiles);
    }

    // Plays the clip and draws its first frame over the left half (the unit square scaled by the world) of a
    // blue target.
    std::vector<uint32_t> DrawFirstFrameOverBlue()
    {
        m_Panel = CreateMoviePanel("clip.ogv");
        EXPECT_NE(m_Panel, nullptr);
        if (!m_Panel)
            return {};
        m_Panel->LoadResources();
        EXPECT_TRUE(m_Panel->Play(false));
        EXPECT_TRUE(m_Panel->PreRender(renderer));
        matrix4 world;
        world.m[0] = kWidth / 2.0f;
        world.m[5] = static_cast<float>(kHeight);
        renderer->SetWorldTransform(world);
        renderer->SetClearColor({0.0f, 0.0f, 1.0f, 1.0f});
        EXPECT_TRUE(renderer->BeginScene());
        renderer->Clear(true, false);
        EXPECT_TRUE(m_Panel->Draw(renderer));
        EXPECT_TRUE(renderer->EndScene());
        renderer->SetWorldTransform(matrix4::Identity());
        return ReadTarget(*renderer->GetMainRenderTarget());
    }

    void TearDown() override
    {
        m_Panel.reset();
        SetVertexBufferManager(nullptr);
        m_VertexBuffers.reset();
        CGfxFileSystem::SetInstance(nullptr);
        m_GfxFiles.reset();
        m_Files.reset();
        CGlFixture::TearDown();
    }

    CScratchFolder m_Scratch{"movie-panel"};
    CMovieEnvironment m_Environment;
    std::shared_ptr<CFileSystem> m_Files;
    std::shared_ptr<CGfxFileSystem> m_GfxFiles;
    std::shared_ptr<CGfxVertexBufferManager> m_VertexBuffers;
    std::shared_ptr<CGfxAnimatedElement> m_Panel;
};

TEST_F(CMoviePanelDrawTest, DrawsTheCurrentFrameOverTheUnitSquareScaledByTheWorld)
{
    // The movie covers the left half of the target; the right half keeps the clear colour.
    const std::vector<uint32_t> pixels = DrawFirstFrameOverBlue();
    ASSERT_FALSE(pixels.empty());
    auto* panel = static_cast<CGfxMoviePanel*>(m_Panel.get());
    ASSERT_TRUE(panel->IsValid());
    ASSERT_NE(panel->GetTexture(), nullptr);
    ASSERT_TRUE(panel->IsVertexRangeAllocated());
    const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * kWidth + x]; };
    for (const auto& [x, y] : {std::pair{2, 2}, std::pair{kWidth / 2 - 3, kHeight - 3}})
    {
        const uint32_t pixel = at(x, y);
        EXPECT_GT((pixel >> 16) & 0xFF, 200u) << std::hex << pixel << " at " << std::dec << x << "," << y;
        EXPECT_LT(pixel & 0xFF, 60u) << std::hex << pixel;
    }
    EXPECT_EQ(at(kWidth - 2, kHeight / 2) & 0x00FFFFFFu, 0x000000FFu);
    m_Panel->UnloadResources();
}

// The frame of a movie without an alpha companion is known opaque, so the texture is drawn without
// blending; with a companion its alpha is looked at and blends.
TEST_F(CMoviePanelDrawTest, FrameWithoutAlphaIsDrawnOpaqueAndOneWithACompanionBlends)
{
    for (const bool companion : {false, true})
    {
        SCOPED_TRACE(companion ? "with companion" : "without companion");
        if (companion)
        {
            m_Panel.reset();
            std::filesystem::copy_file(TestDataFolder() / "movies" / "gray32.webm",
                                       m_Scratch.Path() / "Game" / "clip_alpha.webm");
            StartFiles();
        }
        const std::vector<uint32_t> pixels = DrawFirstFrameOverBlue();
        ASSERT_FALSE(pixels.empty());
        auto* texture =
            dynamic_cast<cD3D9Texture*>(static_cast<CGfxMoviePanel*>(m_Panel.get())->GetTexture().get());
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->IsAlphaOne(), !companion);
        const uint32_t pixel = pixels[static_cast<size_t>(kHeight / 2) * kWidth + 4];
        const uint32_t red = (pixel >> 16) & 0xFF;
        const uint32_t blue = pixel & 0xFF;
        if (companion)
        {
            // Half covered: the red frame over the blue clear colour.
            EXPECT_GT(red, 80u) << std::hex << pixel;
            EXPECT_LT(red, 180u) << std::hex << pixel;
            EXPECT_GT(blue, 80u) << std::hex << pixel;
        }
        else
        {
            EXPECT_GT(red, 200u) << std::hex << pixel;
            EXPECT_LT(blue, 60u) << std::hex << pixel;
        }
        m_Panel->UnloadResources();
    }
}
} // namespace
} // namespace Tovra::Test
