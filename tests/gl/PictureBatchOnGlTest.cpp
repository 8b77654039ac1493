// Pictures read in a batch on the hardware back end: each is uploaded once, at the close, and draws as the
// same file read alone; one whose header reads but whose pixels do not is told at the close with the lines
// it gives read alone, its image is left without a texture (the default one draws), and the rest still load.
#include <string>
#include <vector>

#include "newrenderer/Source/ResourceManagers/CGfxImage.h"
#include "tests/gl/GlTestSupport.h"
#include "tests/renderer/RendererTestSupport.h"

namespace Tovra::Test
{
namespace
{
// Builds a complete PNG in memory: signature, header chunk, one data chunk and the end chunk. The
// size goes into both the header and the pixel data, so the two must be given the same width and
// height.
std::vector<uint8_t> PngOf(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    AppendPngChunk(png, "IHDR", PngHeaderData(width, height));
    AppendPngChunk(png, "IDAT", PngStoredImageData(width, height));
    AppendPngChunk(png, "IEND", {});
    return png;
}

// The header and the checksums are sound, the image data is no zlib stream: only decoding finds out.
std::vector<uint8_t> PngWithBrokenPixels(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The same header as in PngOf, so the size of the picture can be read as usual and a texture
    // object can be made before the failure shows.
    AppendPngChunk(png, "IHDR", PngHeaderData(width, height));
    AppendPngChunk(png, "IDAT", {0x78, 0x01, 0xFF, 0xFF, 0xFF, 0x00, 0x13});
    AppendPngChunk(png, "IEND", {});
    return png;
}

// Puts an in-memory file system behind CGfxFileSystem for the length of a test, so a picture
// exists once a test has added its bytes to m_Files under a name.
class CGlPictureBatchTest : public CGlFixture
{
protected:
    void SetUp() override
    {
        CGlFixture::SetUp();
        // Kept so that TearDown can put back whatever instance was registered before.
        m_Previous = CGfxFileSystem::GetInstance();
        m_Files = std::make_shared<CMemoryFileSystem>();
        const std::shared_ptr<CMemoryFileSystem> files = m_Files;
        // The callback holds its own reference to the memory file system, so the files live at
        // least as long as the callback does.
        m_GfxFiles = std::make_shared<CGfxFileSystem>([files]() -> std::shared_ptr<IFileSystem> { return files; });
        CGfxFileSystem::SetInstance(m_GfxFiles);
    }
    void TearDown() override
    {
        CGfxFileSystem::SetInstance(m_Previous);
        CGlFixture::TearDown();
    }

    // The texture drawn 1:1 at the top left, read back.
    std::vector<uint32_t> Draw(const std::shared_ptr<cTexture>& texture, int32_t width, int32_t height)
    {
        SetPixelSpace(kWidth, kHeight);
        // Point filtering at 1:1 gives one texel per pixel with no mixing of neighbours, which
        // lets the tests compare two drawings for exact equality.
        renderer->SetMinFilter(0, FILTER_POINT);
        renderer->SetMagFilter(0, FILTER_POINT);
        renderer->SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
        EXPECT_TRUE(renderer->BeginScene());
        renderer->Clear(true, false);
        renderer->SetTexture(0, texture);
        DrawQuad(0, 0, static_cast<float>(width), static_cast<float>(height), 0xFFFFFFFFu);
        EXPECT_TRUE(renderer->EndScene());
        std::vector<uint32_t> screen = ReadTarget(*renderer->GetMainRenderTarget());
        std::vector<uint32_t> part;
        // Cuts the picture out of the full-width screen. Row r starts at r * kWidth, so a 3 by 5
        // picture takes pixels 0 to 2 of five rows and yields 15 values in row order.
        for (int32_t row = 0; row < height; ++row)
            part.insert(part.end(), screen.begin() + row * kWidth, screen.begin() + row * kWidth + width);
        return part;
    }

    std::shared_ptr<CGfxFileSystem> m_Previous;
    std::shared_ptr<CMemoryFileSystem> m_Files;
    // The instance is held weakly where it is registered.
    std::shared_ptr<CGfxFileSystem> m_GfxFiles;
};
} // namespace

TEST_F(CGlPictureBatchTest, EachPictureIsUploadedOnceAtTheCloseAndDrawsAsReadAlone)
{
    // The three sizes all differ, so a texture handed back for the wrong name would fail the width
    // check or the comparison of pixels.
    struct SPicture
    {
        const char* m_Name;
        uint32_t m_Width;
        uint32_t m_Height;
    } const pictures[] = {{"wide.png", 6, 2}, {"tall.png", 3, 5}, {"square.png", 4, 4}};
    for (const SPicture& picture : pictures)
        m_Files->Add(picture.m_Name, PngOf(picture.m_Width, picture.m_Height));

    cGLDevice9& device = renderer->GetDevice();
    CCapturedLog log;
    // Counting starts before the batch opens, so an upload made too early, during the reads, would
    // show in the count.
    device.SetCounting(true);
    renderer->OpenPictureBatch();
    std::vector<std::shared_ptr<cTexture>> batched;
    for (const SPicture& picture : pictures)
    {
        batched.push_back(renderer->LoadTextureInBatch(picture.m_Name));
        ASSERT_NE(batched.back(), nullptr) << picture.m_Name << ": " << ::testing::PrintToString(log.Lines());
        EXPECT_TRUE(batched.back()->IsDecodePending()) << picture.m_Name;
        // The size is already known while the pixels are still pending.
        EXPECT_EQ(batched.back()->GetWidth(), static_cast<int32_t>(picture.m_Width)) << picture.m_Name;
        EXPECT_EQ(renderer->LoadTextureInBatch(picture.m_Name), batched.back()) << "asked twice, read once";
    }
    EXPECT_EQ(device.GetCounts().uploads, 0u) << "nothing is uploaded while the batch is open";
    renderer->ClosePictureBatch();
    // Three uploads for three pictures, although LoadTextureInBatch was called six times: the
    // second request for a name returned the same texture and added no work.
    EXPECT_EQ(device.GetCounts().uploads, std::size(pictures));
    device.SetCounting(false);

    for (size_t index = 0; index < std::size(pictures); ++index)
    {
        const SPicture& picture = pictures[index];
        EXPECT_FALSE(batched[index]->IsDecodePending());
        const auto width = static_cast<int32_t>(picture.m_Width);
        const auto height = static_cast<int32_t>(picture.m_Height);
        // Counting is off by now, so the drawings and the single reads below do not disturb the
        // numbers checked above.
        const std::vector<uint32_t> fromBatch = Draw(batched[index], width, height);
        // The same file read alone, under another name so that the cache does not hand the batch's back.
        m_Files->Add(std::string("alone_") + picture.m_Name, PngOf(picture.m_Width, picture.m_Height));
        const std::shared_ptr<cTexture> alone = renderer->LoadTexture(std::string("alone_") + picture.m_Name);
        ASSERT_NE(alone, nullptr);
        EXPECT_EQ(fromBatch, Draw(alone, width, height)) << picture.m_Name;
        // The stored rows' first pixel: R 0, G 37, B 74, A 111, blended over black.
        EXPECT_NE(fromBatch[0], 0xFF000000u) << picture.m_Name;
    }
}

TEST_F(CGlPictureBatchTest, PictureWhosePixelsDoNotDecodeIsToldAtTheCloseAsReadAloneAndHoldsUpNothing)
{
    // The broken bytes are stored under two names, so the read alone and the read in the batch are
    // separate loads and neither can be answered from the other's result.
    m_Files->Add("good.png", PngOf(4, 2));
    m_Files->Add("broken.png", PngWithBrokenPixels(4, 2));
    m_Files->Add("broken_alone.png", PngWithBrokenPixels(4, 2));

    // Read alone: the lines the batch must give too.
    std::vector<std::string> aloneLines;
    {
        const std::shared_ptr<CGfxImage> image = CGfxResource::Make<CGfxImage>();
        ASSERT_TRUE(image->Init("broken_alone.png"));
        // Opened after Init, so it records just what Capture and the check after it write. The
        // block ends before the second log is opened, which keeps the two recordings apart.
        CCapturedLog log;
        const std::shared_ptr<CGfxResource> handle = image->Capture();
        EXPECT_EQ(image->GetOwnTexture(), nullptr);
        aloneLines = log.Lines();
    }
    // Pins the number of lines, so the comparison further down cannot pass by matching one empty
    // list with another.
    ASSERT_EQ(aloneLines.size(), 2u);

    const std::shared_ptr<CGfxImage> broken = CGfxResource::Make<CGfxImage>();
    const std::shared_ptr<CGfxImage> good = CGfxResource::Make<CGfxImage>();
    ASSERT_TRUE(broken->Init("broken.png"));
    ASSERT_TRUE(good->Init("good.png"));
    CCapturedLog log;
    renderer->OpenPictureBatch();
    // Both handles are locals that last to the end of the test, so the captures outlive the close
    // of the batch.
    const std::shared_ptr<CGfxResource> brokenHandle = broken->Capture();
    const std::shared_ptr<CGfxResource> goodHandle = good->Capture();
    ASSERT_NE(broken->GetOwnTexture(), nullptr) << "its header read well: it waits for the close";
    // The failure is not known yet: a line here would mean that the pixels were decoded before the
    // close.
    EXPECT_TRUE(log.Lines().empty());
    renderer->ClosePictureBatch();

    std::vector<std::string> expected;
    // Turns 'broken_alone.png' into 'broken.png' by replacing the 12 characters of "broken_alone".
    // Each line has to contain that name: otherwise find gives npos and replace throws
    // std::out_of_range.
    for (const std::string& line : aloneLines)
        expected.push_back(std::string(line).replace(line.find("broken_alone"), 12, "broken"));
    // Compares text, order and number of lines together, so the good picture must not have logged
    // anything either.
    EXPECT_EQ(log.Lines(), expected);
    // The image had a texture before the close, so this shows that the failed decode took it away
    // again.
    EXPECT_EQ(broken->GetOwnTexture(), nullptr);
    EXPECT_FALSE(broken->IsLoaded());
    ASSERT_NE(good->GetOwnTexture(), nullptr);
    EXPECT_FALSE(good->GetOwnTexture()->IsDecodePending());
    // A frame draws after it, with the good picture.
    EXPECT_NE(Draw(good->GetOwnTexture(), 4, 2)[0], 0xFF000000u);
    // Read again, the broken file is read again and refused again.
    EXPECT_EQ(renderer->LoadTexture("broken.png"), nullptr);
}
} // namespace Tovra::Test

namespace Tovra::Test
{
TEST_F(CGlPictureBatchTest, PicturesReadAheadAreUploadedWhenFirstDrawnOrAskedForAndAFailureHangsNothing)
{
    m_Files->Add("drawn.png", PngOf(4, 2));
    m_Files->Add("asked.png", PngOf(3, 3));
    m_Files->Add("broken.png", PngWithBrokenPixels(4, 2));
    m_Files->Add("alone.png", PngOf(4, 2));
    cGLDevice9& device = renderer->GetDevice();
    device.SetCounting(true);
    renderer->OpenPictureBatch();
    std::shared_ptr<cTexture> drawn = renderer->LoadTextureInBatch("drawn.png");
    // Held weakly by the test, so from here on something inside the renderer has to keep this
    // picture alive until its upload.
    const std::weak_ptr<cTexture> asked = renderer->LoadTextureInBatch("asked.png");
    std::shared_ptr<cTexture> broken = renderer->LoadTextureInBatch("broken.png");
    ASSERT_TRUE(drawn && !asked.expired() && broken);
    int failures = 0;
    // The handler writes to a local by reference, so it must not run after the test has returned.
    // It is expected to run once, when the broken picture is first drawn.
    broken->AddDecodeFailureHandler([&failures] { ++failures; });
    renderer->ClosePictureBatchAhead();
    EXPECT_EQ(device.GetCounts().uploads, 0u) << "the close does not wait";
    EXPECT_FALSE(asked.expired()) << "a picture let go of stays held until it is uploaded";

    CCapturedLog log;
    const std::vector<uint32_t> fromAhead = Draw(drawn, 4, 2);
    EXPECT_FALSE(drawn->IsDecodePending());
    EXPECT_EQ(device.GetCounts().uploads, 1u) << "drawing one uploads that one alone";
    // Reading alone.png makes the second upload. Drawing the first picture again adds none, since
    // its pixels are already there.
    EXPECT_EQ(fromAhead, Draw(renderer->LoadTexture("alone.png"), 4, 2));

    const std::shared_ptr<cTexture> again = renderer->LoadTexture("asked.png");
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->IsDecodePending()) << "LoadTexture gives its pixels";
    // One for drawn.png, one for alone.png and one for asked.png make three.
    EXPECT_EQ(device.GetCounts().uploads, 3u) << "the one read alone and the one asked for";

    // Drawing is what makes the pending decode fail here. The pixels that come back are ignored;
    // what counts is that the call returns and the failure is reported once.
    Draw(broken, 4, 2);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(log.CountLine("Renderer: Can't load texture 'broken.png'"), 1);
    // The letters are counted before the next LoadTexture, because that call tries the broken file
    // again and may log lines of its own.
    EXPECT_EQ(log.CountLetter('w'), 1);
    EXPECT_EQ(log.CountLetter('e'), 0);
    EXPECT_EQ(renderer->LoadTexture("broken.png"), nullptr) << "read again, refused again";
    device.SetCounting(false);
}
} // namespace Tovra::Test
