#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "newrenderer/Source/LowLevel/Null/cNullResources.h"
#include "tests/renderer/RendererTestSupport.h"

namespace Tovra::Test
{
namespace
{
class TextureCacheTest : public CNullRendererFixture
{
protected:
    void SetUp() override
    {
        CNullRendererFixture::SetUp();
        engineFileSystem->Add("a.dds", MakeDDS(256, 256, "DXT5"));     // 64 KB
        engineFileSystem->Add("b.dds", MakeDDS(512, 512, "DXT1"));     // 128 KB
        engineFileSystem->Add("big.dds", MakeDDS(2048, 1024, "DXT5")); // 2 MB
    }

    uint32_t Word(uint32_t index) const { return renderer->GetStatistics().words[index]; }
};

TEST_F(TextureCacheTest, SameNameWhileAliveIsTheSameObject)
{
    std::shared_ptr<cTexture> first = renderer->LoadTexture("a.dds");
    const int opens = engineFileSystem->openCount;
    std::shared_ptr<cTexture> second = renderer->LoadTexture("a.dds");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(engineFileSystem->openCount, opens);
    EXPECT_EQ(Word(STAT_TEXTURES_LIVE_COUNT), 1u);
}

TEST_F(TextureCacheTest, ReleasedTextureLoadedByNameMovesToTheStack)
{
    std::shared_ptr<cTexture> texture = renderer->LoadTexture("a.dds");
    cTexture* const object = texture.get();
    texture.reset();

    EXPECT_EQ(Word(STAT_TEXTURE_STACK_COUNT), 1u);
    EXPECT_EQ(Word(STAT_TEXTURE_STACK_BYTES), 65536u);
    // Still alive and still counted, but no longer findable as a live texture.
    EXPECT_EQ(Word(STAT_TEXTURES_LIVE_BYTES), 65536u);
    EXPECT_EQ(renderer->FindTexture("a.dds"), nullptr);
    EXPECT_EQ(renderer->GetLiveObjects(RENDERER_RES_TEXTURE), 1);

    std::shared_ptr<cTexture> taken = renderer->TakeTexture("a.dds");
    EXPECT_EQ(taken.get(), object);
    EXPECT_EQ(Word(STAT_TEXTURE_STACK_COUNT), 0u);
    EXPECT_EQ(renderer->TakeTexture("a.dds"), nullptr);
    EXPECT_EQ(renderer->TakeTexture("unknown"), nullptr);
}

// Loading a stacked texture's name again takes it back, as the hardware back end does: the same object, the
// file not read again, the stack empty and the texture findable and counted once.
TEST_F(TextureCacheTest, LoadingAStackedNameTakesTheTextureBackWithoutReadingTheFile)
{
    std::shared_ptr<cTexture> texture = renderer->LoadTexture("a.dds");
    ASSERT_NE(texture, nullptr);
    cTexture* const object = texture.get();
    texture.reset();
    ASSERT_EQ(Word(STAT_TEXTURE_STACK_COUNT), 1u);
    const int opens = engineFileSystem->openCount;

    std::shared_ptr<cTexture> again = renderer->LoadTexture("a.dds");
    EXPECT_EQ(again.get(), object);
    EXPECT_EQ(engineFileSystem->openCount, opens);
    EXPECT_EQ(Word(STAT_TEXTURE_STACK_COUNT), 0u);
    EXPECT_EQ(Word(STAT_TEXTURE_STACK_BYTES), 0u);
    EXPECT_EQ(Word(STAT_TEXTURES_LIVE_BYTES), 65536u);
    EXPECT_EQ(renderer->FindTexture("a.dds"), again);
    EXPECT_EQ(renderer->GetLiveObjects(RENDERER_RES_TEXTURE), 1);
    // Released again, it goes back to the stack once.
    again.reset();
    EXPECT_EQ(Word(STAT_TEXTURE_STACK_COUNT), 1u);
}

TEST_F(TextureCacheTest, DynamicTexturesDieAtOnce)
{
    const std::vector<uint8_t> pixels(4 * 4 * 4, 0);
    std::shared_ptr<cTexture> texture = renderer->CreateTexture(4, 4, pixels.data(), 0u);
    EXPECT_EQ(renderer->GetLiveObjects(RENDERER_RES_TEXTURE), 1);
    texture.reset();
    EXPECT_EQ(renderer->GetLiveObjects(RENDERER_RES_TEXTURE), 0);
    EXPECT_EQ(Word(STAT_TEXTURE_STACK_COUNT), 0u);
}

// After each release the list counts the live resources only, whatever order they go in, and the live ones
// are still the renderer's.
TEST_F(TextureCacheTest, EachReleaseLeavesOnlyTheLiveResourcesListed)
{
    const std::vector<uint8_t> pixels(4 * 4 * 4, 0);
    std::vector<std::shared_ptr<cTexture>> textures;
    for (int i = 0; i < 30; ++i)
        textures.push_back(renderer->CreateTexture(4, 4, pixels.data(), 0u));
    const size_t before = renderer->GetResourceCount();
    ASSERT_GE(before, textures.size());
    size_t live = textures.size();
    // Every third, then the rest from the last one back, so that first, middle and last entries go.
    for (size_t i = 0; i < textures.size(); i += 3)
    {
        textures[i].reset();
        --live;
        EXPECT_EQ(renderer->GetResourceCount(), before - (textures.size() - live)) << "after " << i;
    }
    for (size_t i = textures.size(); i-- > 0;)
    {
        if (!textures[i])
            continue;
        EXPECT_EQ(renderer->GetLiveObjects(RENDERER_RES_TEXTURE), static_cast<int32_t>(live));
        textures[i].reset();
        --live;
        EXPECT_EQ(renderer->GetResourceCount(), before - (textures.size() - live)) << "after " << i;
    }
    EXPECT_EQ(renderer->GetLiveObjects(RENDERER_RES_TEXTURE), 0);
}

// Enough releases to have the list's empty entries dropped several times over, between which textures are
// made and named ones come back from the stack: every live one stays listed, findable by name, and is
// released when the renderer finishes.
TEST_F(TextureCacheTest, ManyReleasesKeepEveryLiveResourceListedUntilTheFinish)
{
    const std::vector<uint8_t> pixels(4 * 4 * 4, 0);
    const size_t before = renderer->GetResourceCount();
    std::vector<std::shared_ptr<cTexture>> live;
    std::vector<std::string> names;
    for (int round = 0; round < 6; ++round)
    {
        for (int i = 0; i < 40; ++i)
            live.push_back(renderer->CreateTexture(4, 4, pixels.data(), 0u));
        // The stacked texture of the last round is taken back and listed again, once.
        live.push_back(renderer->LoadTexture("a.dds"));
        ASSERT_NE(live.back(), nullptr);
        // Two of every three go, the newest first in odd rounds.
        std::vector<std::shared_ptr<cTexture>> kept;
        for (size_t i = 0; i < live.size(); ++i)
        {
            const size_t at = round % 2 != 0 ? live.size() - 1 - i : i;
            if (at % 3 != 0 && live[at]->GetName() != "a.dds")
                live[at].reset();
        }
        for (std::shared_ptr<cTexture>& texture : live)
        {
            if (texture)
                kept.push_back(std::move(texture));
        }
        live.swap(kept);
        // The named one goes to the stack at the end of the round.
        std::erase_if(live, [](const std::shared_ptr<cTexture>& texture) { return texture->GetName() == "a.dds"; });
        ASSERT_EQ(renderer->GetResourceCount(), before + live.size()) << "round " << round;
        for (const std::shared_ptr<cTexture>& texture : live)
            ASSERT_EQ(renderer->FindTexture(texture->GetName()), texture) << "round " << round;
    }
    EXPECT_EQ(Word(STAT_TEXTURE_STACK_COUNT), 1u);
    EXPECT_EQ(renderer->GetLiveObjects(RENDERER_RES_TEXTURE), static_cast<int32_t>(live.size()) + 1);
    ASSERT_TRUE(renderer->Finalize());
    for (const std::shared_ptr<cTexture>& texture : live)
        EXPECT_EQ(texture->GetMemorySize(), 0u) << texture->GetName() << " was not released";
}

TEST_F(TextureCacheTest, ZeroBudgetDestroysPushedTexturesAtTheNextTrim)
{
    renderer->SetTextureStackBudget(0);
    renderer->LoadTexture("a.dds").reset();
    EXPECT_EQ(Word(STAT_TEXTURE_STACK_COUNT), 1u);
    std::shared_ptr<cTexture> other = renderer->LoadTexture("b.dds");
    EXPECT_EQ(Word(STAT_TEXTURE_STACK_COUNT), 0u);
    EXPECT_EQ(Word(STAT_TEXTURE_STACK_BYTES), 0u);
    EXPECT_EQ(Word(STAT_TEXTURES_LIVE_BYTES), 131072u);
    EXPECT_EQ(renderer->GetLiveObjects(RENDERER_RES_TEXTURE), 1);
}

TEST_F(TextureCacheTest, LiveTexturesFillingTheBudgetEmptyTheStackOldestFirst)
{
    renderer->SetTextureStackBudget(65536 + 131072);
    renderer->LoadTexture("a.dds").reset();
    renderer->LoadTexture("b.dds").reset();
    EXPECT_EQ(Word(STAT_TEXTURE_STACK_COUNT), 2u);

    // 2 MB in use leave no room for anything stacked.
    std::shared_ptr<cTexture> big = renderer->LoadTexture("big.dds");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(Word(STAT_TEXTURE_STACK_COUNT), 0u);

    big.reset();
    renderer->SetTextureStackBudget(0x2000000);
    renderer->LoadTexture("a.dds").reset();
    renderer->LoadTexture("b.dds").reset();
    EXPECT_EQ(Word(STAT_TEXTURE_STACK_COUNT), 3u);
    // Lowering the budget to what the two newest need drops the oldest (big.dds) first.
    renderer->SetTextureStackBudget(65536 + 131072);
    renderer->TrimTextureStack(0);
    EXPECT_EQ(Word(STAT_TEXTURE_STACK_COUNT), 2u);
    EXPECT_NE(renderer->TakeTexture("a.dds"), nullptr);
    EXPECT_EQ(renderer->TakeTexture("big.dds"), nullptr);
}

TEST_F(TextureCacheTest, ClearTextureStackOnAnEmptyStackDoesNothing)
{
    renderer->ClearTextureStack();
    EXPECT_EQ(Word(STAT_TEXTURE_STACK_COUNT), 0u);
    renderer->LoadTexture("a.dds").reset();
    renderer->ClearTextureStack();
    EXPECT_EQ(Word(STAT_TEXTURE_STACK_COUNT), 0u);
    EXPECT_EQ(Word(STAT_TEXTURES_LIVE_BYTES), 0u);
    EXPECT_EQ(renderer->GetLiveObjects(RENDERER_RES_TEXTURE), 0);
}

TEST_F(TextureCacheTest, LogTexturesListsLiveDynamicAndStackedTextures)
{
    std::shared_ptr<cTexture> live = renderer->LoadTexture("b.dds");
    std::shared_ptr<cRenderTarget> target = renderer->CreateRenderTexture(64, 32, "shot");
    renderer->LoadTexture("a.dds").reset();

    CLogRecorder log;
    renderer->LogTextures();
    const std::vector<std::string> expected = {
        "m Loaded textures :",
        "m    Name : 'b.dds' , Size : 512x512 , Mem = 128 KB",
        "m    loaded dynamic textures :",
        "m    Name : 'shot' , Size : 64x32 , Mem = 8 KB",
        "m Total 0 MB for 2 textures :",
        "m Textures on stack :",
        "m    Name : 'a.dds' , Size : 256x256 , Mem = 64 KB",
        "m Total 0 MB for 1 textures :",
    };
    EXPECT_EQ(log.Lines(), expected);
}

TEST(VertexDefinitionTest, LaysComponentsOutInFlagOrder)
{
    struct
    {
        uint32_t type;
        uint32_t stride;
        uint32_t position, diffuse, coords;
    } cases[] = {
        {0x15, 24, 0, 12, 16},
        {0x25, 32, 0, 12, 16},
        {0x1F, 0, 0, 24, 32},
        {0x05, 16, 0, 12, 0},
    };
    cases[2].stride = 12 + 12 + 4 + 4 + 8;
    for (const auto& entry : cases)
    {
        cVertexDef definition(entry.type);
        EXPECT_EQ(definition.GetStride(), entry.stride) << std::hex << entry.type;
        EXPECT_EQ(definition.GetComponentOffset(VERTEX_COMPONENT_POSITION), entry.position);
        EXPECT_EQ(definition.GetComponentOffset(VERTEX_COMPONENT_DIFFUSE), entry.diffuse);
        EXPECT_EQ(definition.GetComponentOffset(VERTEX_COMPONENT_TEXCOORDS), entry.coords);
    }
    std::string text;
    cVertexDef(0x15).Describe(text);
    EXPECT_EQ(text, "VertexDef info :\nVertexType=0x00000015\nPosOffset=0\nNormalOffset=0\nDiffuseOffset=12\n"
                    "CoordsOffset=16\n");
}
// A texture handed its byte count directly, as either back end hands it once its pixels are held: no real
// texture of 4 GiB is needed to reach the clamp.
class CCountedTexture final : public cNullTexture
{
public:
    using cTexture::CountLoaded;
};

// Sizes below, at and past what the 32-bit statistics hold: the texture and the renderer's live bytes show
// the size up to the most a word holds and that much past it, never a wrapped small figure; releasing the
// texture takes the same amount off again.
TEST_F(TextureCacheTest, ALoadedTextureCountsItsBytesUpToTheMostAStatisticHolds)
{
    constexpr uint64_t kMost = std::numeric_limits<uint32_t>::max();
    const struct
    {
        uint64_t bytes;
        uint32_t counted;
    } cases[] = {
        {0, 0},
        {65536, 65536},
        {kMost - 1, static_cast<uint32_t>(kMost - 1)},
        {kMost, static_cast<uint32_t>(kMost)},
        {kMost + 1, static_cast<uint32_t>(kMost)},
        {kMost + 65536, static_cast<uint32_t>(kMost)},
        {std::numeric_limits<uint64_t>::max(), static_cast<uint32_t>(kMost)},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.bytes);
        {
            CCountedTexture texture;
            texture.CountLoaded(renderer.get(), TEXTURE_DXT5, entry.bytes);
            EXPECT_EQ(texture.GetMemorySize(), entry.counted);
            EXPECT_EQ(texture.GetFormat(), TEXTURE_DXT5);
            EXPECT_TRUE(texture.IsCounted());
            EXPECT_TRUE(texture.IsManaged());
            EXPECT_EQ(Word(STAT_TEXTURES_LIVE_COUNT), 1u);
            EXPECT_EQ(Word(STAT_TEXTURES_LIVE_BYTES), entry.counted);
        }
        EXPECT_EQ(Word(STAT_TEXTURES_LIVE_COUNT), 0u);
        EXPECT_EQ(Word(STAT_TEXTURES_LIVE_BYTES), 0u);
    }
    // Without a renderer the texture notes its size and the renderer's figures stay as they are.
    CCountedTexture unowned;
    unowned.CountLoaded(nullptr, TEXTURE_ARGB32, kMost + 1);
    EXPECT_EQ(unowned.GetMemorySize(), static_cast<uint32_t>(kMost));
    EXPECT_EQ(Word(STAT_TEXTURES_LIVE_COUNT), 0u);
}

// Textures whose sizes together pass 4 GiB: the live total shows the most a word holds while it is past
// that, and the true figure again once enough have gone (a word added to alone wrapped to a small figure,
// and one capped alone would then have been counted down from the cap).
TEST_F(TextureCacheTest, LiveBytesOfManyLargeTexturesNeitherWrapNorLoseCountAsTheyGo)
{
    constexpr uint64_t kGiB = uint64_t{1} << 30;
    constexpr uint32_t kMost = std::numeric_limits<uint32_t>::max();
    std::vector<std::unique_ptr<CCountedTexture>> textures;
    const uint32_t expectedWhileGrowing[] = {1u << 30, 2u << 30, 3u << 30, kMost, kMost, kMost};
    for (const uint32_t expected : expectedWhileGrowing)
    {
        textures.push_back(std::make_unique<CCountedTexture>());
        textures.back()->CountLoaded(renderer.get(), TEXTURE_ARGB32, kGiB);
        EXPECT_EQ(Word(STAT_TEXTURES_LIVE_BYTES), expected) << textures.size() << " textures";
    }
    const uint32_t expectedWhileGoing[] = {kMost, kMost, 3u << 30, 2u << 30, 1u << 30, 0u};
    for (const uint32_t expected : expectedWhileGoing)
    {
        textures.pop_back();
        EXPECT_EQ(Word(STAT_TEXTURES_LIVE_BYTES), expected) << textures.size() << " textures";
    }
    EXPECT_EQ(Word(STAT_TEXTURES_LIVE_COUNT), 0u);
}

} // namespace
} // namespace Tovra::Test
