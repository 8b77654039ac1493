// A movie played through its panel into a texture of the hardware back end and drawn on the screen.
#include <filesystem>

#include "newrenderer/Source/AnimatedElements/MoviePanel.h"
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
        m_Files = std::make_shared<CFileSystem>(&m_Environment);
        ASSERT_TRUE(m_Files->Initialize(false, false));
        std::shared_ptr<IFileSystem> engine = m_Files;
        // The instance is held weakly: the fixture keeps it alive.
        m_GfxFiles = std::make_shared<CGfxFileSystem>([engine]() { return engine; });
        CGfxFileSystem::SetInstance(m_GfxFiles);
        m_VertexBuffers = std::make_shared<CGfxVertexBufferManager>();
        SetVertexBufferManager(m_VertexBuffers);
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
    m_Panel = CreateMoviePanel("clip.ogv");
    ASSERT_NE(m_Panel, nullptr);
    m_Panel->LoadResources();
    auto* panel = static_cast<CGfxMoviePanel*>(m_Panel.get());
    ASSERT_TRUE(panel->IsValid());
    ASSERT_NE(panel->GetTexture(), nullptr);
    ASSERT_TRUE(panel->IsVertexRangeAllocated());
    ASSERT_TRUE(m_Panel->Play(false));
    ASSERT_TRUE(m_Panel->PreRender(renderer));

    // The movie covers the left half of the target; the right half keeps the clear colour.
    matrix4 world;
    world.m[0] = kWidth / 2.0f;
    world.m[5] = static_cast<float>(kHeight);
    renderer->SetWorldTransform(world);
    renderer->SetClearColor({0.0f, 0.0f, 1.0f, 1.0f});
    ASSERT_TRUE(renderer->BeginScene());
    renderer->Clear(true, false);
    EXPECT_TRUE(m_Panel->Draw(renderer));
    ASSERT_TRUE(renderer->EndScene());
    renderer->SetWorldTransform(matrix4::Identity());

    const std::vector<uint32_t> pixels = ReadTarget(*renderer->GetMainRenderTarget());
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
} // namespace
} // namespace Tovra::Test
