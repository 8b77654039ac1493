/*
 * Exercises the renderer that draws nothing: its start and end, its buffers, textures and render
 * targets, and the byte counts it keeps for them. The fixture supplies an initialised renderer and
 * a file system in memory, into which tests put generated files before loading them by name. Init
 * makes a renderer the current one, and Finalize or its destruction takes that away. Behaviour
 * that has to agree with the hardware back end is checked by shared functions which take the
 * renderer as their argument.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "newrenderer/Source/LowLevel/Null/cNullResources.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "tests/renderer/RendererTestSupport.h"

namespace Tovra::Test
{
namespace
{
using NullRendererTest = CNullRendererFixture;

// Each renderer level lands at its logger level, both error levels and an unknown one as errors, and every
// line reads "Renderer: " and the formatted text.
TEST(RendererLogTest, LinesCarryThePrefixAtTheirLevel)
{
    CCapturedLog log;
    // Long enough to show that a line is not cut at some fixed buffer size: the full text is
    // expected back below.
    const std::string wide(1500, 'w');
    TV_RENDERER_LOG_DEBUG("debug %d", 1);
    TV_RENDERER_LOG_INFO("info %s %.1f", "x", 2.5);
    TV_RENDERER_LOG_WARNING("warning %05d", 3);
    TV_RENDERER_LOG_ERROR("error %s", wide.c_str());
    TV_RENDERER_LOG(RENDERER_LOG_FATAL, "fatal");
    // 17 is none of the defined levels; the line must still come out and not be dropped.
    TV_RENDERER_LOG(17, "unknown");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Renderer: debug 1", "Renderer: info x 2.5",
                                                     "Renderer: warning 00003", "Renderer: error " + wide,
                                                     "Renderer: fatal", "Renderer: unknown"}));
    EXPECT_EQ(log.CountLetter('t'), 1);
    EXPECT_EQ(log.CountLetter('m'), 1);
    EXPECT_EQ(log.CountLetter('w'), 1);
    // Three of the six lines: the error, the fatal one and the one of unknown level.
    EXPECT_EQ(log.CountLetter('e'), 3);
}

TEST(NullRendererInitTest, LogsInitialisationAndReportsItsCapabilities)
{
    CLogRecorder log;
    auto renderer = std::make_shared<cNullRenderer>();
    // Constructing a renderer does not make it current; only a successful Init does.
    EXPECT_EQ(cRendererCommon::GetCurrent(), nullptr);
    ASSERT_TRUE(renderer->Init(OsWinData(), 800, 600));

    EXPECT_TRUE(log.Has("Renderer: Null renderer initialized"));
    EXPECT_EQ(cRendererCommon::GetCurrent(), renderer.get());
    EXPECT_EQ(renderer->GetStageCount(), 8);
    // The same limit that decides which sizes CreateTexture and CreateRenderTexture accept in the
    // tests below.
    EXPECT_EQ(renderer->GetMaxTextureSize(), 16384);
    EXPECT_EQ(renderer->GetRendererType(), -1);
    EXPECT_TRUE(renderer->IsNPOTSupported());
    EXPECT_TRUE(renderer->HasLowResCursor());
    EXPECT_TRUE(renderer->HasColorCursor());

    std::shared_ptr<cRenderTarget> main = renderer->GetMainRenderTarget();
    ASSERT_NE(main, nullptr);
    // Until another target is set, drawing goes to the main one, which takes its size from Init.
    EXPECT_EQ(main, renderer->GetRenderTarget());
    EXPECT_EQ(main->GetWidth(), 800);
    EXPECT_EQ(main->GetHeight(), 600);

    // The projection is the perspective of a 45-radian field of view, and the default view looks from z = 4.
    matrix4 projection;
    // The matrices are compared with ==, so this call needs the very arguments that Init uses: the
    // aspect is that of the 800 x 600 window.
    ASSERT_TRUE(MakePerspectiveFov(projection, 45.0f, 800.0f / 600.0f, 0.001f, 1000.0f));
    EXPECT_EQ(renderer->GetProjTransform(), projection);
    EXPECT_FLOAT_EQ(renderer->GetViewTransform().m[14], 4.0f);

    // Destruction alone must clear the current renderer, without a call to Finalize, or a dangling
    // pointer would stay behind.
    renderer.reset();
    EXPECT_EQ(cRendererCommon::GetCurrent(), nullptr);
}

TEST(NullRendererInitTest, CreateGivesTheNullBackEndForEveryTypeWithoutHardware)
{
    // Type 4 is left out of the list. For the others the number asked for does not matter: the
    // renderer reports -1 as its own type.
    for (int32_t type : {-1, 0, 1, 2, 3, 5, 6, 7})
    {
        std::shared_ptr<IRenderer> renderer = IRenderer::Create(type);
        ASSERT_NE(renderer, nullptr) << type;
        EXPECT_EQ(renderer->GetRendererType(), -1) << type;
    }
}

TEST_F(NullRendererTest, FullScreenResizesTheMainWindow)
{
    // The result matches the mode held before the call, false here and true below, so it must not
    // be read as success or failure.
    EXPECT_FALSE(renderer->SetFullScreen(true, 1024, 768));
    EXPECT_TRUE(renderer->IsFullScreen());
    EXPECT_EQ(renderer->GetMainRenderTarget()->GetWidth(), 1024);
    EXPECT_EQ(renderer->GetMainRenderTarget()->GetHeight(), 768);
    // Called without a size; only the mode is checked after it.
    EXPECT_TRUE(renderer->SetFullScreen(false));
    EXPECT_FALSE(renderer->IsFullScreen());
}

TEST_F(NullRendererTest, VertexBufferKeepsWritesInsideItsVertices)
{
    std::shared_ptr<cVertexBuffer> buffer = renderer->CreateVertexBuffer(0x15, 10);
    ASSERT_NE(buffer, nullptr);
    // The stride follows from the vertex format and is what the byte counts are built on.
    EXPECT_EQ(buffer->GetStride(), 24u);
    EXPECT_EQ(buffer->GetCount(), 10u);
    std::vector<uint8_t> data(5 * 24, 0xAB);
    // Vertices 5 to 9, the last five of ten, so the range ends exactly at the buffer's end.
    EXPECT_TRUE(buffer->Write(5, 5, data.data()));
    // Starting one later would end at 11 and is refused as a whole; the same range cannot be
    // locked either.
    EXPECT_FALSE(buffer->Write(6, 5, data.data()));
    EXPECT_EQ(buffer->Lock(6, 5), nullptr);
    // A range whose end wraps 32 bits is refused, not taken as small.
    EXPECT_EQ(buffer->Lock(0xFFFFFFFFu, 2), nullptr);
    // Locking vertex 5 gives the first byte of the earlier write, so the null back end really
    // stores what it is given.
    const auto* bytes = static_cast<const uint8_t*>(buffer->Lock(5, 1));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[0], 0xAB);
    // Ten vertices of 24 bytes. The refused writes and locks do not change it.
    EXPECT_EQ(renderer->GetStatistics().words[STAT_VERTEX_BUFFERS_LIVE_BYTES], 240u);
}

TEST_F(NullRendererTest, IndexBufferLocksOnlyItsOwnWidth)
{
    std::shared_ptr<cIndexBuffer> narrow = renderer->CreateIndexBuffer(12, false);
    std::shared_ptr<cIndexBuffer> wide = renderer->CreateIndexBuffer(12, true);
    ASSERT_NE(narrow, nullptr);
    ASSERT_NE(wide, nullptr);
    // A buffer of 16-bit indices gives no 32-bit pointer, as the caller would then read and write
    // past its end.
    EXPECT_EQ(narrow->Lock32(0, 1), nullptr);
    EXPECT_NE(narrow->Lock16(0, 12), nullptr);
    EXPECT_EQ(wide->Lock16(0, 1), nullptr);
    EXPECT_NE(wide->Lock32(0, 12), nullptr);
    const uint16_t indices[3] = {1, 2, 3};
    // Indices 9 to 11 just fit into twelve; starting at 10 would need a thirteenth.
    EXPECT_TRUE(narrow->Write16(9, 3, indices));
    EXPECT_FALSE(narrow->Write16(10, 3, indices));
    // 24 bytes for the narrow buffer and 48 for the wide one, 72 together, as both are still
    // alive.
    EXPECT_EQ(renderer->GetStatistics().words[STAT_INDEX_BUFFERS_LIVE_BYTES], 12u * 2 + 12u * 4);
}

TEST_F(NullRendererTest, RefusesEmptyAndOversizedBuffers)
{
    // A buffer of no elements is refused when it is created, so a buffer just made has a count of
    // at least one.
    EXPECT_EQ(renderer->CreateVertexBuffer(0x15, 0), nullptr);
    EXPECT_EQ(renderer->CreateIndexBuffer(0, false), nullptr);
    // count × width would not fit the 32-bit byte counters.
    EXPECT_EQ(renderer->CreateIndexBuffer(0x80000000u, true), nullptr);
    // 0x10000000 vertices of 24 bytes make 0x180000000 bytes, which would be cut to 0x80000000 in
    // 32 bits and so pass as a smaller buffer.
    EXPECT_EQ(renderer->CreateVertexBuffer(0x15, 0x10000000u), nullptr);
}

// Pixels are optional (a texture filled later), the size is not.
TEST_F(NullRendererTest, CreateTextureNeedsAnAllowedSize)
{
    const std::vector<uint8_t> pixels(16 * 16 * 4, 0);
    struct
    {
        // Signed, so that a negative size reaches the check as such and not as a huge positive
        // one.
        int32_t width;
        int32_t height;
        const void* data;
        // Whether a texture is expected. 16384 is the largest side allowed and 16385 the first
        // refused; zero and negative sides are refused too.
        bool created;
    } cases[] = {
        {16, 16, pixels.data(), true},     {16, 16, nullptr, true},        {0, 16, pixels.data(), false},
        {16, 0, pixels.data(), false},     {-4, 16, pixels.data(), false},  {16385, 16, pixels.data(), false},
        {16, 70000, pixels.data(), false}, {16384, 1, pixels.data(), true},
    };
    for (const auto& entry : cases)
    {
        std::shared_ptr<cTexture> texture =
            renderer->CreateTexture(entry.width, entry.height, entry.data, 0u);
        EXPECT_EQ(texture != nullptr, entry.created) << entry.width << "x" << entry.height;
        // The refused sizes give null, so the properties are read only where there is a texture.
        if (texture)
        {
            EXPECT_EQ(texture->GetWidth(), entry.width);
            // A search that may start only at position 0 is a test for the prefix. The number
            // after it is left open, as it depends on how many textures came before.
            EXPECT_EQ(texture->GetName().rfind("##DYN##RES##", 0), 0u);
        }
    }
}

TEST_F(NullRendererTest, RenderTexturesAreNamedAndMeasured)
{
    std::shared_ptr<cRenderTarget> named = renderer->CreateRenderTexture(64, 32, "shot");
    std::shared_ptr<cRenderTarget> unnamed = renderer->CreateRenderTexture(8, 8, "");
    ASSERT_NE(named, nullptr);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(named->GetTexture()->GetName(), "shot");
    // Four bytes per pixel: 64 x 32 x 4 = 8192.
    EXPECT_EQ(named->GetTexture()->GetMemorySize(), 64u * 32 * 4);
    // Numbers start at 0000, and the target named "shot" before it did not use one up.
    EXPECT_EQ(unnamed->GetTexture()->GetName(), "##DYN##RES##0000");
    // A render texture's name enters the cache that FindTexture searches.
    EXPECT_EQ(renderer->FindTexture("shot"), named->GetTexture());
    // A resize reaches the texture behind the target, not just the sizes the target reports.
    EXPECT_TRUE(named->SetSize(128, 16));
    EXPECT_EQ(named->GetTexture()->GetWidth(), 128);
    // The limits of plain textures hold here as well: no zero side, and none above 16384.
    EXPECT_EQ(renderer->CreateRenderTexture(0, 8, ""), nullptr);
    EXPECT_EQ(renderer->CreateRenderTexture(20000, 8, ""), nullptr);
}

// As the hardware back end: a render texture may not take a name a texture already has (it would replace
// that texture in the cache while the first target still draws into it); unnamed ones each get their own.
TEST_F(NullRendererTest, ARenderTextureOfATakenTextureNameIsRefused)
{
    const std::shared_ptr<cRenderTarget> first = renderer->CreateRenderTexture(8, 8, "shared name");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(renderer->CreateRenderTexture(8, 8, "shared name"), nullptr);
    // The refused request must leave the first target's texture under the name.
    EXPECT_EQ(renderer->FindTexture("shared name"), first->GetTexture());
    const std::shared_ptr<cRenderTarget> unnamed = renderer->CreateRenderTexture(8, 8, "");
    const std::shared_ptr<cRenderTarget> second = renderer->CreateRenderTexture(8, 8, "");
    // An empty name is never treated as taken, so both calls succeed and get generated names that
    // differ.
    ASSERT_TRUE(unnamed && second);
    EXPECT_NE(unnamed->GetTexture()->GetName(), second->GetTexture()->GetName());
}

// This test and the four after it only pass the null renderer to a shared check. Changing an
// expectation in such a function changes it for the other callers too.
TEST_F(NullRendererTest, DynamicTexturesAreMadeAsOnTheHardwareBackEnd)
{
    ExpectDynamicTexturesAsBothBackEnds(*renderer);
}

TEST_F(NullRendererTest, RenderTexturesCountTheirBytesAsOnTheHardwareBackEnd)
{
    ExpectRenderTexturesCountedAsBothBackEnds(*renderer);
}

TEST_F(NullRendererTest, ScenesBeginAndEndAsOnTheHardwareBackEnd)
{
    ExpectScenesAsBothBackEnds(*renderer);
}

TEST_F(NullRendererTest, DamagedPngsAreTakenAndRefusedAsOnTheHardwareBackEnd)
{
    ExpectDamagedPngsAsBothBackEnds(*renderer);
}

TEST_F(NullRendererTest, TexturesThatDoNotLoadAreRefusedAndNamedAsOnTheHardwareBackEnd)
{
    ExpectLoadFailuresAsBothBackEnds(*renderer);
}

TEST_F(NullRendererTest, RenderTargetsResizeByTheRuleOfBothBackEnds)
{
    std::shared_ptr<cRenderTarget> texture = renderer->CreateRenderTexture(64, 32, "");
    ASSERT_NE(texture, nullptr);
    ExpectTheSharedResizeRule(*texture);
    // The shared checks must leave the target's texture at the width it was created with.
    EXPECT_EQ(texture->GetTexture()->GetWidth(), 64);
    // The rule is the same for the window's target, which was not made by CreateRenderTexture.
    ExpectTheSharedResizeRule(*renderer->GetMainRenderTarget());
}

// Sizes and formats come from the file's header, and memory is counted as the compressed blocks
// would take it.
TEST_F(NullRendererTest, LoadsDDSHeaderSizes)
{
    engineFileSystem->Add("dxt5.dds", MakeDDS(256, 256, "DXT5"));
    engineFileSystem->Add("dxt1.dds", MakeDDS(256, 128, "DXT1"));
    // 32768 is twice the largest side allowed; the file below it has a width of zero.
    engineFileSystem->Add("huge.dds", MakeDDS(32768, 4, "DXT1"));
    engineFileSystem->Add("empty.dds", MakeDDS(0, 4, "DXT1"));

    std::shared_ptr<cTexture> dxt5 = renderer->LoadTexture("dxt5.dds");
    ASSERT_NE(dxt5, nullptr);
    // DXT5 stores each 4 x 4 block in 16 bytes: 64 x 64 blocks make 65536.
    EXPECT_EQ(dxt5->GetMemorySize(), 65536u);
    EXPECT_EQ(dxt5->GetFormat(), TEXTURE_DXT5);
    EXPECT_TRUE(dxt5->IsLoadedByName());
    std::shared_ptr<cTexture> dxt1 = renderer->LoadTexture("dxt1.dds");
    ASSERT_NE(dxt1, nullptr);
    // DXT1 needs 8 bytes per block, and 256 x 128 pixels are 64 x 32 blocks: 16384 bytes.
    EXPECT_EQ(dxt1->GetMemorySize(), 64u * 32 * 8);
    // Both textures are still held by this test, so the live count is their sum, 81920.
    EXPECT_EQ(renderer->GetStatistics().words[STAT_TEXTURES_LIVE_BYTES], 65536u + 16384u);

    CLogRecorder log;
    EXPECT_EQ(renderer->LoadTexture("huge.dds"), nullptr);
    EXPECT_EQ(renderer->LoadTexture("empty.dds"), nullptr);
    EXPECT_EQ(renderer->LoadTexture("missing.dds"), nullptr);
    // A missing file is reported by the step that opens it, before any format is looked at.
    EXPECT_TRUE(log.Has("Renderer: Error opening stream missing.dds"));
}

// Builds a texture container with a 28-byte header followed by the levels, largest first when
// called so. The level count is given apart from the sizes, so that a test can claim more levels
// than the file holds.
std::vector<uint8_t> MakeStex(uint16_t version, uint16_t width, uint16_t height, uint8_t kind,
                              uint32_t format, const std::vector<uint32_t>& rawSizes, uint8_t levelCount)
{
    // Zeroed, so the header bytes that are not set below read as zero.
    std::vector<uint8_t> bytes(28, 0);
    // Writes the low byte first: 28 becomes 1C 00 00 00. It works by offset into the vector, so it
    // stays usable after the vector has grown and moved its storage.
    auto put32 = [&](size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    std::memcpy(bytes.data(), "STEX", 4);
    // Only the low byte of the version is written, which is enough for values up to 255.
    bytes[4] = static_cast<uint8_t>(version);
    bytes[6] = 1;
    put32(12, 28);
    // Low byte first again, so sides above 255 keep their upper part in the byte that follows.
    bytes[16] = static_cast<uint8_t>(width);
    bytes[17] = static_cast<uint8_t>(width >> 8);
    bytes[18] = static_cast<uint8_t>(height);
    bytes[19] = static_cast<uint8_t>(height >> 8);
    bytes[21] = kind;
    bytes[22] = levelCount;
    put32(24, format);
    for (uint32_t raw : rawSizes)
    {
        // Taken before the vector grows: the level's two size fields go here, and its zeroed
        // content follows 8 bytes later.
        const size_t at = bytes.size();
        // Stored as it is (no LZ4), so each level's stored and decoded sizes are the same.
        bytes.resize(at + 8 + raw);
        put32(at, raw);
        put32(at + 4, raw);
    }
    // The total length can be written only now, when the levels have been appended.
    put32(8, static_cast<uint32_t>(bytes.size()));
    return bytes;
}

TEST_F(NullRendererTest, LoadsSTEXLevelsAndRefusesDamagedOnes)
{
    const uint32_t dxt5 = 0x35545844;
    // In 16-byte blocks of 4 x 4 pixels, 64 x 64 takes 4096 bytes and the half-sized 32 x 32 level
    // 1024.
    engineFileSystem->Add("two.stex", MakeStex(1, 64, 64, 2, dxt5, {4096, 1024}, 2));
    // The header promises three levels and only the first is there, so the reader has to refuse
    // the file and not run past its end.
    std::vector<uint8_t> truncated = MakeStex(1, 64, 64, 2, dxt5, {4096}, 3);
    engineFileSystem->Add("truncated.stex", truncated);
    // Intact except for its version, which is one above the newest that is supported.
    engineFileSystem->Add("future.stex", MakeStex(2, 64, 64, 2, dxt5, {4096}, 1));

    std::shared_ptr<cTexture> texture = renderer->LoadTexture("two.stex");
    ASSERT_NE(texture, nullptr);
    // Both levels count: 4096 + 1024.
    EXPECT_EQ(texture->GetMemorySize(), 5120u);
    EXPECT_EQ(texture->GetFormat(), TEXTURE_DXT5);

    CLogRecorder log;
    EXPECT_EQ(renderer->LoadTexture("truncated.stex"), nullptr);
    EXPECT_EQ(renderer->LoadTexture("future.stex"), nullptr);
    // The hardware back end's line: both read containers through one reader.
    EXPECT_TRUE(
        log.Has("Can't load texture 'future.stex', only versions up to 1 are supported, file version is 2"));
}

TEST_F(NullRendererTest, MeasuresPictureFilesThroughTheImageDecoders)
{
    engineFileSystem->Add("picture.bmp", MakeBmp(3, 2));
    std::shared_ptr<cTexture> texture = renderer->LoadTexture("picture.bmp");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 3);
    EXPECT_EQ(texture->GetHeight(), 2);
    // Counted as decoded at four bytes per pixel, 3 x 2 x 4, whatever the file stores.
    EXPECT_EQ(texture->GetMemorySize(), 24u);
    EXPECT_EQ(texture->GetFormat(), TEXTURE_ARGB32);

    // Eight bytes that no image decoder should take for a picture.
    engineFileSystem->Add("noise.bin", {1, 2, 3, 4, 5, 6, 7, 8});
    CLogRecorder log;
    EXPECT_EQ(renderer->LoadTexture("noise.bin"), nullptr);
    EXPECT_TRUE(log.Has("Renderer: Can't load texture 'noise.bin'"));
}

// The test keeps its own pointers to the buffers, so Finalize cannot destroy them. It empties them
// instead: the objects remain usable but hold nothing.
TEST_F(NullRendererTest, FinalizeReleasesEveryResourceAndClearsTheCurrentRenderer)
{
    std::shared_ptr<cVertexBuffer> vertices = renderer->CreateVertexBuffer(0x15, 4);
    std::shared_ptr<cIndexBuffer> indices = renderer->CreateIndexBuffer(6, false);
    ASSERT_NE(vertices, nullptr);
    ASSERT_NE(indices, nullptr);
    EXPECT_TRUE(renderer->Finalize());
    EXPECT_EQ(cRendererCommon::GetCurrent(), nullptr);
    // A count of zero marks a released buffer.
    EXPECT_EQ(vertices->GetCount(), 0u);
    EXPECT_EQ(indices->GetCount(), 0u);
    // The main target goes as well, so code that runs after Finalize must expect null here.
    EXPECT_EQ(renderer->GetMainRenderTarget(), nullptr);
    // Without a current null renderer nothing can be made.
    EXPECT_EQ(renderer->CreateVertexBuffer(0x15, 4), nullptr);
}
} // namespace
} // namespace Tovra::Test
