#include <chrono>
#include <future>

#include "newrenderer/Source/Helpers/ImageHeaderProbe.h"
#include "tests/resources/ResourcesTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/PngBytes.h"

namespace Tovra::Test
{
namespace
{
void PutBig32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// A PNG header as far as the size probe reads it: signature, IHDR, optionally pHYs, then IEND.
std::vector<uint8_t> MakePngHeader(uint32_t width, uint32_t height, uint32_t physLength = 0, uint32_t ppm = 0)
{
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    PutBig32(bytes, 13);
    bytes.insert(bytes.end(), {'I', 'H', 'D', 'R'});
    PutBig32(bytes, width);
    PutBig32(bytes, height);
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0});
    PutBig32(bytes, 0);
    if (physLength != 0)
    {
        PutBig32(bytes, physLength);
        bytes.insert(bytes.end(), {'p', 'H', 'Y', 's'});
        PutBig32(bytes, ppm);
        PutBig32(bytes, ppm);
        for (uint32_t extra = 8; extra < physLength; ++extra)
            bytes.push_back(1);
        PutBig32(bytes, 0);
    }
    PutBig32(bytes, 0);
    bytes.insert(bytes.end(), {'I', 'E', 'N', 'D'});
    PutBig32(bytes, 0);
    return bytes;
}

class ImageTest : public CResourceFixture
{
protected:
    void UseAtlas()
    {
        CAtlasWriter writer;
        writer.OpenSinglePage("page0.dds", 256.0f, 256.0f, 2);
        writer.Texture("door.png", 128.0f, 256.0f, 0.0f, 64.0f, false, 2, 64, 32);
        writer.Texture("lamp.png", 128.0f, 256.0f, 0.0f, 64.0f, true, 2, 32, 64);
        writer.CloseSinglePage();
        engineFileSystem->Add("atlas.tovraatlas", writer.bytes);
        engineFileSystem->Add("page0.dds", MakeDDS(256, 256, "DXT5"));
        std::shared_ptr<CNiloAtlasManager> atlases = MakeAtlases();
        atlases->LoadAtlases();
        environment->atlases = atlases;
    }
};

TEST_F(ImageTest, AtlasImageTakesItsPlaceFromTheAtlasAndSharesThePageTexture)
{
    UseAtlas();
    const std::shared_ptr<CGfxImage> door = images.Get("Door.PNG");
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->IsFromAtlas());
    EXPECT_EQ(door->GetName(), "page0.dds");
    EXPECT_EQ(door->GetWidth(), 64u);
    EXPECT_EQ(door->GetHeight(), 32u);
    EXPECT_EQ(door->GetTextureWidth(), 128u);
    EXPECT_EQ(door->GetTextureHeight(), 64u);
    EXPECT_FLOAT_EQ(door->GetUVRect()[0], 0.5f);
    EXPECT_FLOAT_EQ(door->GetUVRect()[3], 0.25f);
    EXPECT_FALSE(door->IsLoaded());

    const std::shared_ptr<IGfxImage> doorHandle = door->CaptureInterface<IGfxImage>();
    const std::shared_ptr<CGfxImage> lamp = images.Get("lamp.png");
    ASSERT_NE(lamp, nullptr);
    const std::shared_ptr<IGfxImage> lampHandle = lamp->CaptureInterface<IGfxImage>();
    ASSERT_TRUE(door->IsLoaded());
    EXPECT_EQ(door->GetTexture(), lamp->GetTexture());
    // The atlas keeps its rectangle after capture.
    EXPECT_FLOAT_EQ(door->GetUVRect()[2], 1.0f);

    // Rotated entry with rectangle (0.5, 0, 1, 0.25): the image's origin lies at the page's (1, 0).
    vec2 out;
    lamp->TransformUV(out, vec2{0.0f, 0.0f});
    EXPECT_FLOAT_EQ(out.x, 1.0f);
    EXPECT_FLOAT_EQ(out.y, 0.0f);
}

TEST_F(ImageTest, MissingImageLogsAndFallsBackToAPlaceholder)
{
    CLogRecorder log;
    const std::shared_ptr<CGfxImage> image = images.Get("Nowhere.png");
    EXPECT_TRUE(log.Has("Renderer: File 'nowhere.png' does not exists!"));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->IsPlaceholder());
    EXPECT_FALSE(image->IsReady());
    EXPECT_EQ(images.Find("nowhere.png"), image);
    EXPECT_EQ(images.Find("Nowhere.png"), nullptr);
}

TEST_F(ImageTest, DefaultImageIsBoundUnderNoTexAndDrawsForUnloadedImages)
{
    environment->defaultTexture =
        renderer->CreateTexture(32, 32, std::vector<uint32_t>(32 * 32).data(), 0, 0);
    ASSERT_NE(environment->defaultTexture, nullptr);
    const std::shared_ptr<CGfxImage> defaultImage =
        CGfxImage::CreateBoundImage(environment->defaultTexture, 32, 32);
    ASSERT_NE(defaultImage, nullptr);
    const std::shared_ptr<CGfxImage> bound = images.BindImage("__NO_TEX__", defaultImage);
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(images.Find("__no_tex__"), bound);
    EXPECT_EQ(bound->GetTexture(), environment->defaultTexture);
    EXPECT_EQ(bound->GetWidth(), 32u);
    // A bound placeholder is not bound twice.
    EXPECT_EQ(images.BindImage("__no_tex__", defaultImage), nullptr);

    const std::shared_ptr<CGfxImage> missing = images.Get("missing.png");
    EXPECT_EQ(missing->GetTexture(), environment->defaultTexture);
    EXPECT_EQ(CGfxImage::CreateBoundImage(nullptr, 1, 1), nullptr);
}

TEST_F(ImageTest, RenderTextureBindsToItsPlaceholderAndUnbinds)
{
    std::shared_ptr<cTexture> texture =
        renderer->CreateTexture(128, 64, std::vector<uint32_t>(128 * 64).data(), 0, 0);
    CCapturedLog log;
    ASSERT_TRUE(images.BindRenderTexture("Mirror", 100, 60, texture));
    // A render texture is no picture file: binding its name does not look for one.
    EXPECT_EQ(log.CountLetter('e'), 0) << log.Count("");
    const std::shared_ptr<CGfxImage> image = images.Find("mirror");
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(environment->reloaded.size(), 1u);
    EXPECT_EQ(environment->reloaded[0], image);
    EXPECT_FLOAT_EQ(image->GetUVRect()[2], 0.78125f);
    EXPECT_FLOAT_EQ(image->GetUVRect()[3], 0.9375f);
    EXPECT_FALSE(images.BindRenderTexture("mirror", 100, 60, texture));
    EXPECT_TRUE(images.UnbindImage("MIRROR"));
    EXPECT_FALSE(image->IsReady());
    EXPECT_EQ(image->GetWidth(), 0u);
    EXPECT_FALSE(images.UnbindImage("mirror"));
}

// Drawables told of a bound render texture look images up while the drawable registry is locked; holding
// the manager's lock across the notice would take the two locks in the opposite order and could deadlock
// with a thread that draws. Another thread must reach the manager while the notice runs.
TEST_F(ImageTest, RenderTextureBindingNotifiesDrawablesWithoutHoldingTheManagersLock)
{
    std::shared_ptr<cTexture> texture =
        renderer->CreateTexture(64, 64, std::vector<uint32_t>(64 * 64).data(), 0, 0);
    bool reached = false;
    environment->onReloaded = [this, &reached]
    {
        auto lookUp = std::async(std::launch::async, [this] { return images.Get("mirror"); });
        reached = lookUp.wait_for(std::chrono::seconds(5)) == std::future_status::ready && lookUp.get() != nullptr;
    };
    ASSERT_TRUE(images.BindRenderTexture("Mirror", 64, 64, texture));
    environment->onReloaded = nullptr;
    EXPECT_TRUE(reached) << "the image manager stayed locked while the drawables were told";
}

TEST_F(ImageTest, PngPhysicalSizeGivesTheLogicalSize)
{
    struct SCase
    {
        const char* name;
        std::vector<uint8_t> bytes;
        uint32_t width;
        uint32_t height;
    };
    const SCase cases[] = {
        {"dense.png", MakePngHeader(200, 100, 9, 7874), 100, 50},
        {"plain.png", MakePngHeader(200, 100), 200, 100},
    };
    for (const SCase& row : cases)
    {
        engineFileSystem->Add(row.name, row.bytes);
        const std::shared_ptr<CGfxImage> image = images.Create(row.name);
        ASSERT_NE(image, nullptr) << row.name;
        EXPECT_EQ(image->GetWidth(), row.width) << row.name;
        EXPECT_EQ(image->GetHeight(), row.height) << row.name;
        EXPECT_EQ(image->GetTextureWidth(), 200u) << row.name;
        EXPECT_EQ(image->GetTextureHeight(), 100u) << row.name;
    }
}

TEST_F(ImageTest, UnreadableHeadersAreReportedWithTheReason)
{
    engineFileSystem->Add("badphys.png", MakePngHeader(200, 100, 10, 7874));
    engineFileSystem->Add("text.png", Bytes("hello, no picture here"));
    CLogRecorder log;
    EXPECT_EQ(images.Create("badphys.png"), nullptr);
    EXPECT_TRUE(log.Has("Renderer: Error loading image descriptor for badphys.png with error: invalid pHYs"));
    EXPECT_EQ(images.Create("text.png"), nullptr);
    EXPECT_TRUE(
        log.Has("Renderer: Error loading image descriptor for text.png with error: unknown image type"));
    EXPECT_EQ(images.Create(""), nullptr);
}

// An image reads a PNG's header through the stream, chunk header by chunk header, and any other picture from
// a copy of the whole file: both must answer as the probe of the whole file does, for every cut and every
// damaged byte, a density behind another chunk, and a picture of another kind.
TEST_F(ImageTest, HeaderReadInPlaceAnswersAsTheWholeFileProbe)
{
    std::vector<std::vector<uint8_t>> files;
    const std::vector<uint8_t> png = MakePngHeader(200, 100, 9, 7874);
    for (size_t length = 0; length <= png.size(); ++length)
        files.emplace_back(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(length));
    for (size_t byte = 8; byte < png.size(); ++byte)
    {
        files.push_back(png);
        files.back()[byte] ^= 0xA5;
    }
    // A text chunk before the density: the walk steps over its contents.
    std::vector<uint8_t> behind(png.begin(), png.begin() + 33);
    PutBig32(behind, 3000);
    behind.insert(behind.end(), {'t', 'E', 'X', 't'});
    behind.insert(behind.end(), 3000 + 4, 'x');
    behind.insert(behind.end(), png.begin() + 33, png.end());
    files.push_back(behind);
    // A JPEG: start of image, then a frame header of 48 x 64.
    files.push_back({0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x30, 0x00, 0x40, 0x03, 1, 0x22, 0, 2,
                     0x11, 1, 3, 0x11, 1, 0xFF, 0xD9});
    for (size_t index = 0; index < files.size(); ++index)
    {
        const std::string name = "probe" + std::to_string(index) + ".png";
        engineFileSystem->Add(name, files[index]);
        SImageHeaderInfo info;
        std::string failure;
        const bool probed = ProbeImageHeader(files[index].data(), files[index].size(), info, failure) &&
                            info.width <= 0xFFFF && info.height <= 0xFFFF;
        CLogRecorder log;
        const std::shared_ptr<CGfxImage> image = images.Create(name);
        ASSERT_EQ(image != nullptr, probed) << name << " (" << failure << ")";
        if (image)
        {
            EXPECT_EQ(image->GetTextureWidth(), info.width) << name;
            EXPECT_EQ(image->GetTextureHeight(), info.height) << name;
            if (info.pixelsPerUnitX == 0 || info.pixelsPerUnitY == 0)
            {
                EXPECT_EQ(image->GetWidth(), info.width) << name;
            }
            else if (info.pixelsPerUnitX == 7874 && info.pixelsPerUnitY == 7874 && info.width == 200)
            {
                EXPECT_EQ(image->GetWidth(), 100u) << name;
            }
        }
        else if (!failure.empty())
        {
            EXPECT_TRUE(log.Has("Renderer: Error loading image descriptor for " + name + " with error: " + failure))
                << name;
        }
    }
}

// The file an image reads its header from is the one its texture's load reads when the capture follows: it
// is opened once, and the load still judges the whole file (a damaged image data chunk is refused as before),
// and a picture that is no PNG still goes to the reader of its kind.
TEST_F(ImageTest, ACapturedPictureIsOpenedOnceForItsHeaderAndItsTexture)
{
    std::vector<uint8_t> good = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    AppendPngChunk(good, "IHDR", PngHeaderData(4, 2));
    AppendPngChunk(good, "IDAT", PngStoredImageData(4, 2));
    AppendPngChunk(good, "IEND", {});
    std::vector<uint8_t> damaged = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    AppendPngChunk(damaged, "IHDR", PngHeaderData(4, 2));
    AppendPngChunk(damaged, "IDAT", PngStoredImageData(4, 2), false);
    AppendPngChunk(damaged, "IEND", {});
    struct SCase
    {
        const char* name;
        std::vector<uint8_t> bytes;
        bool loads;
        int opens;
        int32_t width;
    };
    const SCase cases[] = {
        {"good.png", good, true, 1, 4},
        {"damaged.png", damaged, false, 1, 0},
        // Its header is read from a copy of the whole file; each reader by kind and the decoders open it by
        // name after the PNG question.
        {"picture.bmp", MakeBmp(8, 2), true, 7, 8},
    };
    for (const SCase& row : cases)
    {
        engineFileSystem->Add(row.name, row.bytes);
        CLogRecorder log;
        const int opensBefore = engineFileSystem->openCount;
        const std::shared_ptr<CGfxImage> image = images.Get(row.name);
        ASSERT_NE(image, nullptr) << row.name;
        EXPECT_TRUE(image->HoldsOpenedFile()) << row.name;
        const std::shared_ptr<IGfxImage> handle = image->CaptureInterface<IGfxImage>();
        EXPECT_FALSE(image->HoldsOpenedFile()) << row.name << ": the file stays open after the capture";
        EXPECT_EQ(image->IsLoaded(), row.loads) << row.name;
        EXPECT_EQ(engineFileSystem->openCount - opensBefore, row.opens) << row.name;
        if (row.loads)
        {
            EXPECT_EQ(image->GetOwnTexture()->GetWidth(), row.width) << row.name;
        }
        else
        {
            EXPECT_TRUE(log.Has(std::string("Renderer: Error loading ") + row.name)) << row.name;
        }
    }
}

TEST_F(ImageTest, AlphaCompanionNamesInsertBeforeTheLastDot)
{
    EXPECT_EQ(CGfxImage::GetAlphaName("tex"), "tex_alpha");
    EXPECT_EQ(CGfxImage::GetAlphaName("a.b.png"), "a.b_alpha.png");
    EXPECT_EQ(CGfxImage::GetAlphaName("door.png"), "door_alpha.png");
}

TEST_F(ImageTest, DamagedPictureHeadersFailCleanly)
{
    const std::vector<uint8_t> png = MakePngHeader(200, 100, 9, 7874);
    for (size_t length = 0; length < png.size(); ++length)
    {
        engineFileSystem->Add("cut.png", std::vector<uint8_t>(png.begin(), png.begin() + length));
        images.Create("cut.png");
    }
    for (size_t byte = 0; byte < png.size(); ++byte)
    {
        std::vector<uint8_t> flipped = png;
        flipped[byte] ^= 0xA5;
        engineFileSystem->Add("flip.png", flipped);
        images.Create("flip.png");
    }
    SUCCEED();
}
} // namespace
} // namespace Tovra::Test
