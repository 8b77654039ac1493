// What the null back end makes of PVR and PKM texture files and of buffer sizes: the measuring it shares
// with the hardware back end through the texture-file readers and the buffer size rule.
#include <gtest/gtest.h>

#include "newrenderer/Source/ImageLoaders/ETCReader.h"
#include "newrenderer/Source/ImageLoaders/PVRReader.h"
#include "newrenderer/Source/ImageLoaders/Stex.h"
#include "newrenderer/Source/ImageLoaders/TextureData.h"
#include "newrenderer/Source/ImageLoaders/TextureDecoders.h"
#include "newrenderer/Source/LowLevel/Null/cNullResources.h"
#include "tests/images/ImagesTestSupport.h"
#include "tests/renderer/RendererTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
class NullBackEndFilesTest : public CNullRendererFixture
{
};

TEST_F(NullBackEndFilesTest, MeasuresPvrAndPkmTexturesByTheirReadData)
{
    struct SCase
    {
        const char* name;
        Bytes file;
        int32_t width;
        int32_t height;
        uint32_t memory;
    };
    const SCase cases[] = {
        // Only the size of what the readers give back is kept: pixels, PVRTC data and ETC1 blocks as stored.
        {"rgba4444.pvr", MakePvr(4, 2, 0x10, PatternBytes(16, 1)), 4, 2, 16},
        {"old_header.pvr", MakePvr(4, 4, 0x12, PatternBytes(64, 2), 0, 1, 0, 44), 4, 4, 64},
        {"pvrtc4.pvr", MakePvr(8, 8, 0x19, PatternBytes(PVRTCDataSize(false, 8, 8), 3)), 8, 8, 32},
        {"blocks.pkm", MakePkm(8, 4, PatternBytes(16, 4)), 8, 4, 16},
    };
    for (const SCase& row : cases)
    {
        engineFileSystem->Add(row.name, row.file);
        const std::shared_ptr<cTexture> texture = renderer->LoadTexture(row.name);
        ASSERT_NE(texture, nullptr) << row.name;
        EXPECT_EQ(texture->GetWidth(), row.width) << row.name;
        EXPECT_EQ(texture->GetHeight(), row.height) << row.name;
        EXPECT_EQ(texture->GetMemorySize(), row.memory) << row.name;
        EXPECT_EQ(texture->GetFormat(), TEXTURE_ARGB32) << row.name;
    }
}

TEST_F(NullBackEndFilesTest, CutOrMissingTextureFilesLoadNothing)
{
    const Bytes pvr = MakePvr(4, 4, 0x12, PatternBytes(64, 5));
    const Bytes pkm = MakePkm(8, 8, PatternBytes(32, 6));
    engineFileSystem->Add("cut.pvr", Bytes(pvr.begin(), pvr.end() - 1));
    engineFileSystem->Add("cut.pkm", Bytes(pkm.begin(), pkm.end() - 1));
    CCapturedLog log;
    for (const char* name : {"cut.pvr", "cut.pkm", "missing.pvr"})
    {
        EXPECT_EQ(renderer->LoadTexture(name), nullptr) << name;
        EXPECT_TRUE(log.HasLine(std::string("Renderer: Can't load texture '") + name + "'")) << name;
    }

    // The readers over a named file leave no data behind when the file is not there.
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 0;
    bool hasAlpha = false;
    std::vector<uint8_t> data = {1, 2, 3};
    EXPECT_FALSE(LoadPVRFile("missing.pvr", height, width, format, hasAlpha, data, false, true));
    EXPECT_TRUE(data.empty());
    data = {1, 2, 3};
    EXPECT_FALSE(LoadETCFile("missing.pkm", width, height, format, hasAlpha, data, false, true));
    EXPECT_TRUE(data.empty());
}

TEST_F(NullBackEndFilesTest, MipMapsAreRefusedForWholePictureFormats)
{
    engineFileSystem->Add("a.pvr", MakePvr(4, 4, 0x12, PatternBytes(64, 7)));
    engineFileSystem->Add("a.pkm", MakePkm(4, 4, PatternBytes(8, 8)));
    const std::shared_ptr<cNullTexture> texture = MakeRendererTexture<cNullTexture>();
    CCapturedLog log;
    EXPECT_FALSE(texture->TryLoadPVR("a.pvr", true));
    EXPECT_FALSE(texture->TryLoadETC("a.pkm", true));
    EXPECT_TRUE(log.HasLine("Renderer: We don't support mipmaps in PVR format"));
    EXPECT_TRUE(log.HasLine("Renderer: We don't support mipmaps in ECT format"));
    EXPECT_TRUE(texture->TryLoadPVR("a.pvr", false));
    EXPECT_TRUE(texture->TryLoadETC("a.pkm", false));
}

// The null back end only measures a container file; the hardware one reads it whole through the shared
// reader. A headless run must see the same texture a player's does: same size, format and memory.
TEST_F(NullBackEndFilesTest, ContainerFilesMeasureAsTheSharedReaderReadsThem)
{
    struct SCase
    {
        const char* name;
        Bytes source;
    };
    const SCase cases[] = {
        {"dxt1.stex", MakeDds(16, 8, "DXT1", PatternBytes(64, 1))},
        {"dxt3.stex", MakeDds(8, 8, "DXT3", PatternBytes(64, 2))},
        {"dxt5.stex", MakeDds(12, 4, "DXT5", PatternBytes(48, 3))},
        {"argb.stex", MakeDds(4, 4, nullptr, PatternBytes(64, 4))},
        {"rgba4444.stex", MakePvr(4, 2, 0x10, PatternBytes(16, 5))},
        {"rgba8888.stex", MakePvr(2, 2, 0x12, PatternBytes(16, 6))},
        {"pvrtc4.stex", MakePvr(8, 8, 0x19, PatternBytes(PVRTCDataSize(false, 8, 8), 7))},
        {"etc1.stex", MakePkm(8, 4, PatternBytes(16, 8))},
    };
    for (const bool compress : {false, true})
        for (const SCase& row : cases)
        {
            const std::string name = std::string(compress ? "lz4_" : "") + row.name;
            Bytes stex;
            ASSERT_TRUE(ConvertToStex(row.source, compress, stex)) << name;
            STextureData shared;
            ASSERT_TRUE(LoadStex(*StreamOver(stex), name.c_str(), true, shared)) << name;

            engineFileSystem->Add(name, stex);
            const std::shared_ptr<cTexture> texture = renderer->LoadTexture(name);
            ASSERT_NE(texture, nullptr) << name;
            EXPECT_EQ(texture->GetWidth(), static_cast<int32_t>(shared.width)) << name;
            EXPECT_EQ(texture->GetHeight(), static_cast<int32_t>(shared.height)) << name;
            EXPECT_EQ(texture->GetFormat(), shared.format) << name;
            EXPECT_EQ(texture->GetMemorySize(), shared.memorySize) << name;
        }
}

TEST_F(NullBackEndFilesTest, ContainerFilesOfAFormatNoReaderKnowsAreRefusedQuietly)
{
    Bytes stex;
    ASSERT_TRUE(ConvertToStex(MakePvr(2, 2, 0x11, Bytes(8, 0)), false, stex)); // RGBA 5551
    engineFileSystem->Add("five.stex", stex);
    CCapturedLog log;
    EXPECT_EQ(renderer->LoadTexture("five.stex"), nullptr);
    // Only the renderer's own line for a texture that did not load: no reader reports the file.
    int lines = 0;
    for (const std::string& line : log.Lines())
        lines += line.find("five.stex") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(log.Has("Renderer: Can't load texture 'five.stex'"));
}

TEST_F(NullBackEndFilesTest, BuffersOfNoBytesOrBeyondTheCountersAreRefused)
{
    CCapturedLog log;
    EXPECT_EQ(renderer->CreateVertexBuffer(21, 0), nullptr);
    EXPECT_EQ(renderer->CreateIndexBuffer(0, false), nullptr);
    // One index past what the 32-bit counters hold.
    EXPECT_EQ(renderer->CreateIndexBuffer(0x40000000, false), nullptr);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "Renderer: Can't create vertex buffer of 0 vertices (24 bytes each)",
                               "Renderer: Can't create index buffer of 0 indices (2 bytes each)",
                               "Renderer: Can't create index buffer of 1073741824 indices (2 bytes each)",
                           }));
    const std::shared_ptr<cIndexBuffer> small = renderer->CreateIndexBuffer(6, true);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->GetCount(), 6u);
}
} // namespace
} // namespace Tovra::Test
