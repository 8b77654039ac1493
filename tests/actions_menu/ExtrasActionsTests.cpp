// The extras' ways out of the game: wallpapers and soundtrack copies in the player's folders (a temporary
// home here), and links handed to the system's opener (recorded, no browser starts).

#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <iostream>
#include <random>

#include "core/Source/GameObjects/Actions/CExtrasActions.h"
#include "core/Source/Porting/WallpaperGenerator.h"
#include "newrenderer/Source/ImageLoaders/CoreImageLoaders.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "tests/actions/ActionsTestSupport.h"
#include "tests/actions_menu/MenuActionsTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// A picture whose every pixel differs from its neighbours, so a wrong crop or scale shows.
std::string EncodeGradientPng(uint32_t width, uint32_t height)
{
    // Red runs from 0 at the left to 255 at the right and green does the same downwards: in a 512
    // wide picture x = 511 gives 511 * 255 / 511 = 255. The divisors are the sides minus one, so
    // both sides must be at least 2.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y)
    {
        for (uint32_t x = 0; x < width; ++x)
        {
            uint8_t* pixel = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            pixel[0] = static_cast<uint8_t>(x * 255 / (width - 1));
            pixel[1] = static_cast<uint8_t>(y * 255 / (height - 1));
            pixel[2] = static_cast<uint8_t>((x + y) & 0xFF);
            pixel[3] = 255;
        }
    }
    png_image image;
    // libpng's simplified API expects a zeroed png_image with its version set before anything else
    // is done with it.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer the call only works out the size the PNG needs; the second call does the
    // writing. A row stride of 0 means the rows are packed without padding, as rgba is laid out.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr))
        return {};
    // The writing call stores the bytes it really used in size, so the string is cut to that
    // length. A failed write gives an empty string instead.
    bytes.resize(size);
    return bytes;
}

// Noise in every channel (alpha too when the format has it), written in one of libpng's simple formats.
std::string EncodeNoisePng(uint32_t width, uint32_t height, uint32_t format)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = format;
    // PNG_IMAGE_SIZE gives bytes, not samples. The linear format has 16-bit samples, so 61 x 47
    // with four channels takes 61 * 47 * 8 = 22936 bytes, while plain RGB takes 8601.
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // The seed comes from the sides and the format, and the sequence of mt19937 is fixed by the
    // standard, so a failing picture comes out the same on the next run.
    std::mt19937 noise(width * 31 + height + format);
    for (uint8_t& value : pixels)
        value = static_cast<uint8_t>(noise());
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr))
        return {};
    bytes.resize(size);
    return bytes;
}

// RecordUrl is a free function with no state of its own, so the addresses it receives are kept
// here and must be cleared between cases.
std::vector<std::string> g_OpenedUrls;
bool RecordUrl(const std::string& url)
{
    // Nothing is started; answering true tells the caller that the address was opened.
    g_OpenedUrls.push_back(url);
    return true;
}

// Puts the recorder in place of the system's opener for one scope, starting from an empty list. It
// has to exist before an address action fires, and its destructor takes the recorder out again so
// that later tests do not write to the list.
struct SRecordedUrls
{
    SRecordedUrls()
    {
        g_OpenedUrls.clear();
        SetUrlLauncher(&RecordUrl);
    }
    ~SRecordedUrls() { SetUrlLauncher(nullptr); }
};

// The content files are written once for the whole suite and the tests only read them. The log,
// home, texts and hierarchy are members, so googletest builds them anew for each test; the log is
// declared first and therefore outlives the others.
class WallpaperSoundtrackUrl : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        WriteContentFile("walls/castle.png", EncodeGradientPng(512, 512));
        WriteContentFile("walls/tall.png", EncodeGradientPng(300, 900));
        // The length is given because the bytes include a zero: built from the literal alone, the
        // string would end after 17 of the 21 bytes. The zero and the byte 0xff also show up a
        // copy that treats the file as text.
        WriteContentFile("theme.ogg", std::string("OggS theme bytes \0\x01\x02\xff", 21));
        WriteContentFile("raw_theme", "no extension");
        WriteContentFile("noise_rgb.png", EncodeNoisePng(61, 47, PNG_FORMAT_RGB));
        WriteContentFile("noise_rgba.png", EncodeNoisePng(61, 47, PNG_FORMAT_RGBA));
        WriteContentFile("noise_grey.png", EncodeNoisePng(61, 47, PNG_FORMAT_GRAY));
        WriteContentFile("noise_grey_alpha.png", EncodeNoisePng(61, 47, PNG_FORMAT_GA));
        WriteContentFile("noise_deep.png", EncodeNoisePng(61, 47, PNG_FORMAT_LINEAR_RGB_ALPHA));
        WriteContentFile("not_a_picture.png", "plain words, not a picture");
    }

    template <class T>
    std::shared_ptr<T> Make(const std::string& name)
    {
        return m_Hierarchy.Make<T>(name);
    }

    // The engine's lines of a failed test are shown with it.
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the captured lines can
        // still be read here.
        if (HasFailure())
        {
            for (const std::string& line : m_Log.Lines())
                std::cerr << "log: " << line << "\n";
        }
    }

    CCapturedLog m_Log;
    STemporaryHome m_Home;
    SMenuTextServices m_Texts;
    SActionsHierarchy m_Hierarchy;
};
} // namespace

TEST_F(WallpaperSoundtrackUrl, WallpaperInLocalisedFolderIsTheMiddleOfTheCoveringScale)
{
    m_Texts.m_Dictionary->m_Texts["EXTRAS_FOLDER"] = "Extras";
    auto action = Make<CSaveWallpaperAction>("Save");
    // Resolution 3 stands for 1024 x 768. Covering that from 512 x 512 takes the larger of the
    // factors 2 and 1.5, hence 1024 x 1024, and the 256 rows too many are cut in equal parts: 128
    // above and 128 below.
    action->SetWallpaper("walls/castle.png", 3);
    action->SetTargetFolder(false, "EXTRAS_FOLDER");
    ASSERT_TRUE(action->FireAction());

    const std::filesystem::path written = m_Home.Documents() / "Extras" / "HV_castle_1024x768.jpg";
    // The full list of files is compared, and this is done before expected.jpg is written into the
    // same home further down.
    EXPECT_EQ(m_Home.Files(), std::vector<std::string>{"Documents/Extras/HV_castle_1024x768.jpg"})
        << "no temporary file is left beside it";

    // The same picture made by hand: scaled to cover 1024 x 768 (1024 x 1024), rows 128 to 895 kept.
    WallpaperGenerator::Picture castle =
        WallpaperGenerator::ConvertToRGB(WallpaperGenerator::LoadImage("walls/castle.png"));
    ASSERT_TRUE(castle);
    WallpaperGenerator::Picture scaled = WallpaperGenerator::ResizeRGB(castle, 1024, 1024);
    WallpaperGenerator::Picture middle = WallpaperGenerator::CropRGB(scaled, 0, 128, 1024, 768);
    const std::filesystem::path expected = m_Home.m_Home / "expected.jpg";
    ASSERT_TRUE(WallpaperGenerator::WriteJpeg(middle, expected.string()));
    // Comparing the encoded bytes asks for more than equal sizes: a crop that is one row off or
    // other JPEG settings in the action would make the files differ.
    EXPECT_EQ(ReadFileBytes(written), ReadFileBytes(expected));
}

// The wallpaper reads its background straight into red, green, blue; whatever the PNG holds (alpha, grey,
// 16-bit linear samples), the colours must be the ones the alpha-carrying load gives, alpha dropped.
TEST_F(WallpaperSoundtrackUrl, BackgroundReadWithoutAlphaKeepsTheFilesColours)
{
    for (const char* name :
         {"noise_rgb.png", "noise_rgba.png", "noise_grey.png", "noise_grey_alpha.png", "noise_deep.png"})
    {
        SCOPED_TRACE(name);
        // The reference goes the long way, loading with alpha and dropping it afterwards, while
        // the direct load asks for three channels from the start.
        WallpaperGenerator::Picture expected =
            WallpaperGenerator::ConvertToRGB(WallpaperGenerator::LoadImage(name));
        WallpaperGenerator::Picture direct = WallpaperGenerator::LoadImageRGB(name);
        ASSERT_TRUE(expected);
        ASSERT_TRUE(direct);
        EXPECT_EQ(direct->width, 61);
        EXPECT_EQ(direct->height, 47);
        EXPECT_EQ(direct->bpp, 3);
        // 61 * 47 * 3 = 8601 bytes, so the rows follow each other without padding even though 61 *
        // 3 = 183 is not a multiple of four.
        EXPECT_EQ(direct->size, 61 * 47 * 3);
        EXPECT_TRUE(direct->pixels == expected->pixels);
    }
    // A file that cannot be read gives a null picture and exactly one line in the log, with a
    // different text for a file that is no PNG and for one that is not there.
    EXPECT_FALSE(WallpaperGenerator::LoadImageRGB("not_a_picture.png"));
    EXPECT_EQ(m_Log.Count("Failed to load PNG image with error: Not a PNG file"), 1);
    EXPECT_FALSE(WallpaperGenerator::LoadImageRGB("missing.png"));
    EXPECT_EQ(m_Log.Count("File does not exist: missing.png"), 1);
}

// Scaling only the window that is kept gives the bytes of scaling everything and cutting the window out;
// a window the scaled picture cannot hold, or a picture too small to scale, is refused.
TEST_F(WallpaperSoundtrackUrl, ScaledWindowIsTheWholeScaleCropped)
{
    WallpaperGenerator::Picture noise = WallpaperGenerator::LoadImageRGB("noise_rgb.png");
    ASSERT_TRUE(noise);
    // The windows touch the limits on purpose: in the row for the last column and row, 29 + 1 = 30
    // and 19 + 1 = 20 end exactly at the edges of the 30 x 20 scale and must still be accepted.
    const struct
    {
        const char* m_What;
        int32_t m_ScaledWidth, m_ScaledHeight, m_X, m_Y, m_Width, m_Height;
    } windows[] = {
        {"up, the middle rows", 122, 122, 0, 20, 122, 80},
        {"up, an inner corner", 200, 150, 37, 11, 90, 60},
        {"down, all of it", 30, 20, 0, 0, 30, 20},
        {"down, the last column and row", 30, 20, 29, 19, 1, 1},
        {"not scaled, a window", 61, 47, 5, 6, 40, 30},
        {"only the width changes", 122, 47, 10, 0, 100, 47},
    };
    for (const auto& row : windows)
    {
        SCOPED_TRACE(row.m_What);
        // The slow way serves as the reference: the whole picture is scaled and the window is cut
        // out afterwards.
        WallpaperGenerator::Picture whole = WallpaperGenerator::ResizeRGB(noise, row.m_ScaledWidth, row.m_ScaledHeight);
        WallpaperGenerator::Picture expected =
            WallpaperGenerator::CropRGB(whole, row.m_X, row.m_Y, row.m_Width, row.m_Height);
        WallpaperGenerator::Picture window = WallpaperGenerator::ResizeWindowRGB(
            noise, row.m_ScaledWidth, row.m_ScaledHeight, row.m_X, row.m_Y, row.m_Width, row.m_Height);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->width, row.m_Width);
        EXPECT_EQ(window->height, row.m_Height);
        EXPECT_TRUE(window->pixels == expected->pixels);
    }

    // The sides are changed on a copy, so noise keeps its own. One column of 61 * 47 = 2867 rows
    // has as many pixels as before, so the size of the data still fits and only the width can be
    // the reason for the refusal.
    WallpaperGenerator::Picture line = std::make_shared<SImageData>(*noise);
    line->width = 1;
    line->height = 61 * 47;
    // Several rows miss by a single pixel: 51 + 50 and 60 + 41 both give 101 in a picture of 100.
    // In the overflow row 2147483600 + 100 passes 2147483647, so the bounds cannot be checked by a
    // plain 32-bit sum of position and width.
    const struct
    {
        const char* m_What;
        WallpaperGenerator::Picture m_Picture;
        int32_t m_ScaledWidth, m_ScaledHeight, m_X, m_Y, m_Width, m_Height;
    } refused[] = {
        {"left of the picture", noise, 100, 100, -1, 0, 50, 50},
        {"beyond its right edge", noise, 100, 100, 51, 0, 50, 50},
        {"beyond its bottom", noise, 100, 100, 0, 60, 50, 41},
        {"an empty window", noise, 100, 100, 0, 0, 0, 10},
        {"no scaled size", noise, 0, 100, 0, 0, 1, 1},
        {"a scaled size too large", noise, WallpaperGenerator::kLargestSide + 1, 10, 0, 0, 10, 10},
        {"a sum that overflows", noise, 100, 100, 2147483600, 0, 100, 10},
        {"a picture one pixel wide", line, 10, 10, 0, 0, 10, 10},
        {"no picture", nullptr, 10, 10, 0, 0, 10, 10},
    };
    for (const auto& row : refused)
    {
        SCOPED_TRACE(row.m_What);
        EXPECT_FALSE(WallpaperGenerator::ResizeWindowRGB(row.m_Picture, row.m_ScaledWidth, row.m_ScaledHeight,
                                                         row.m_X, row.m_Y, row.m_Width, row.m_Height));
    }
}

// The file name carries the chosen size, which pins the number behind each value; 7 and -1 lie
// outside the known values and get 1920 x 1080, as 0 does.
TEST_F(WallpaperSoundtrackUrl, ResolutionValuesGiveTheirSizesAndUnknownOnesTheLargest)
{
    const struct
    {
        int32_t m_Resolution;
        const char* m_File;
    } cases[] = {
        {0, "HV_castle_1920x1080.jpg"}, {1, "HV_castle_1400x1050.jpg"}, {2, "HV_castle_1366x768.jpg"},
        {3, "HV_castle_1024x768.jpg"},  {4, "HV_castle_1024x600.jpg"},  {7, "HV_castle_1920x1080.jpg"},
        {-1, "HV_castle_1920x1080.jpg"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Resolution);
        // The values 0, 7 and -1 share one file name. Without emptying the desktop, the later two
        // would pass on the file that the first one left.
        std::filesystem::remove_all(m_Home.Desktop());
        // Adding 10 keeps the object names free of a minus sign: -1 becomes Save9.
        auto action = Make<CSaveWallpaperAction>("Save" + std::to_string(c.m_Resolution + 10));
        action->SetWallpaper("walls/castle.png", c.m_Resolution);
        // True picks the Desktop and false the Documents folder; the empty key asks for no
        // sub-folder.
        action->SetTargetFolder(true, "");
        EXPECT_TRUE(action->FireAction());
        EXPECT_TRUE(std::filesystem::exists(m_Home.Desktop() / c.m_File));
        // The written file is decoded again, so the picture itself must have the size its name
        // promises.
        std::shared_ptr<SImageData> picture = JPG::Load(StreamReader::OpenFile((m_Home.Desktop() / c.m_File).string()));
        ASSERT_TRUE(picture);
        int32_t width = 0;
        int32_t height = 0;
        UserFolderFiles::GetWallpaperSize(c.m_Resolution, width, height);
        EXPECT_EQ(picture->width, width);
        EXPECT_EQ(picture->height, height);
    }
}

// Two different outcomes: without a background there is nothing to write and the action fails,
// while an unknown folder key still lets the wallpaper be written.
TEST_F(WallpaperSoundtrackUrl, MissingBackgroundOrUnknownFolderKey)
{
    CCapturedLog log;
    auto missing = Make<CSaveWallpaperAction>("Missing");
    missing->SetWallpaper("walls/none.png", 0);
    EXPECT_FALSE(missing->FireAction());
    EXPECT_TRUE(log.HasLine("File does not exist: walls/none.png"));

    // A key the dictionary does not know leaves the plain Documents folder.
    auto plain = Make<CSaveWallpaperAction>("Plain");
    // Covering 1024 x 600 from a 300 x 900 picture needs 900 * 1024 / 300 = 3072 rows, so here
    // most of the height is cut away.
    plain->SetWallpaper("walls/tall.png", 4);
    plain->SetTargetFolder(false, "NO_SUCH_KEY");
    EXPECT_TRUE(plain->FireAction());
    // The list holds this one file, which also shows that the failed action above left nothing
    // behind.
    EXPECT_EQ(m_Home.Files(), std::vector<std::string>{"Documents/HV_tall_1024x600.jpg"});
}

// The copy is named after the custom name plus the source's extension, or after the source itself
// when the custom name is empty.
TEST_F(WallpaperSoundtrackUrl, SoundtrackCopiesAreByteIdenticalUnderTheirNames)
{
    const std::string theme = ReadFileBytes(std::filesystem::absolute("content") / "theme.ogg");
    auto custom = Make<CSaveSoundtrackAction>("Custom");
    custom->SetSoundtrack("theme.ogg", "music");
    ASSERT_TRUE(custom->FireAction());
    EXPECT_EQ(ReadFileBytes(m_Home.Documents() / "music.ogg"), theme);

    auto own = Make<CSaveSoundtrackAction>("Own");
    own->SetSoundtrack("theme.ogg", "");
    own->SetTargetFolder(true, "");
    ASSERT_TRUE(own->FireAction());
    EXPECT_EQ(ReadFileBytes(m_Home.Desktop() / "theme.ogg"), theme);

    // Without an extension the copy's name ends in the dot.
    auto bare = Make<CSaveSoundtrackAction>("Bare");
    bare->SetSoundtrack("raw_theme", "music");
    ASSERT_TRUE(bare->FireAction());
    EXPECT_EQ(ReadFileBytes(m_Home.Documents() / "music."), "no extension");

    CCapturedLog log;
    auto missing = Make<CSaveSoundtrackAction>("Missing");
    missing->SetSoundtrack("nothing.ogg", "music2");
    EXPECT_FALSE(missing->FireAction());
    EXPECT_TRUE(log.HasLine("Copied failed! Can't open source file: nothing.ogg"));
    // The list has no entry for music2, so a source that cannot be opened does not leave an empty
    // copy. In sorted order "music." comes before "music.ogg".
    EXPECT_EQ(m_Home.Files(),
              (std::vector<std::string>{"Desktop/theme.ogg", "Documents/music.", "Documents/music.ogg"}));
}

TEST_F(WallpaperSoundtrackUrl, NamesThatLeaveThePlayersFolderAreRefused)
{
    // The names cover the empty one, both dot names, both kinds of slash and a line break. The
    // slash names include "a/b", which stays below the folder but is still not a single name.
    const char* const badNames[] = {"", ".", "..", "../escape", "a/b", "..\\escape", "sub\\name", "x\ny"};
    for (const char* bad : badNames)
    {
        SCOPED_TRACE(bad);
        CCapturedLog log;
        // As a translated folder name of either action.
        m_Texts.m_Dictionary->m_Texts["FOLDER"] = bad;
        auto wallpaper = Make<CSaveWallpaperAction>("Wallpaper");
        wallpaper->SetWallpaper("walls/castle.png", 4);
        wallpaper->SetTargetFolder(false, "FOLDER");
        auto soundtrack = Make<CSaveSoundtrackAction>("Soundtrack");
        soundtrack->SetSoundtrack("theme.ogg", "");
        soundtrack->SetTargetFolder(true, "FOLDER");
        // An empty translation is refused as well: the plain folder would be a silent surprise.
        EXPECT_FALSE(wallpaper->FireAction());
        EXPECT_FALSE(soundtrack->FireAction());
        // As the custom file name, and as the soundtrack's own name when it is the copy's name.
        auto customName = Make<CSaveSoundtrackAction>("CustomName");
        customName->SetSoundtrack("theme.ogg", bad);
        auto ownName = Make<CSaveSoundtrackAction>("OwnName");
        // With an empty custom name the copy is named from this path. For "a/b" the path is
        // "a/b/../theme.ogg", and the action must fail although the end of the path is an ordinary
        // file name.
        ownName->SetSoundtrack(std::string(bad) + "/../theme.ogg", "");
        EXPECT_FALSE(ownName->FireAction());
        // An empty custom name is a valid request for the source's own name. Firing it would write
        // theme.ogg and break the check for an empty home below, so it is left out.
        if (!std::string(bad).empty())
        {
            EXPECT_FALSE(customName->FireAction());
        }
        // Only a lower bound is checked, since the number of error lines may differ from name to
        // name.
        EXPECT_GE(log.CountLetter('e'), 2);
        EXPECT_TRUE(m_Home.Files().empty());
        // The next round makes objects with the same four names, so those of this round are
        // removed first.
        m_Hierarchy->DestroyObject(wallpaper->GetGuid());
        m_Hierarchy->DestroyObject(soundtrack->GetGuid());
        m_Hierarchy->DestroyObject(customName->GetGuid());
        m_Hierarchy->DestroyObject(ownName->GetGuid());
    }
    EXPECT_TRUE(m_Home.Files().empty());
    // From Documents the name "../escape" leads to the home itself. This check catches a folder
    // there as well as a file.
    EXPECT_FALSE(std::filesystem::exists(m_Home.m_Home / "escape"));
}

// The text is first taken as a key of the JSON values, and an address without an entry there is
// used as it stands. Whatever comes out is opened only if it is a web or mail address, so "file:",
// "javascript:" and plain paths reach no opener.
TEST_F(WallpaperSoundtrackUrl, JsonKeyOpensItsAddressAndOnlyWebAndMailAddressesOpen)
{
    SRecordedUrls urls;
    m_Texts.m_Json->m_Values["shop_link"] = "https://example.com/shop";
    m_Texts.m_Json->m_Values["empty_link"] = "";
    const struct
    {
        const char* m_Url;
        std::vector<std::string> m_Opened;
    } cases[] = {
        {"shop_link", {"https://example.com/shop"}},
        {"https://example.com/direct", {"https://example.com/direct"}},
        {"mailto:support@example.com", {"mailto:support@example.com"}},
        {"empty_link", {}},
        {"", {}},
        {"file:///etc/passwd", {}},
        {"/usr/bin/xterm", {}},
        {"javascript:alert(1)", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Url);
        // Each case compares the whole list, so the addresses of the case before must be gone.
        g_OpenedUrls.clear();
        auto action = Make<COpenURLAction>("Open");
        action->SetUrl(c.m_Url, true);
        EXPECT_TRUE(action->FireAction()) << "the opener's answer is not the action's";
        EXPECT_EQ(g_OpenedUrls, c.m_Opened);
        m_Hierarchy->DestroyObject(action->GetGuid());
    }
}

// In a dry run the actions answer true as if they had worked, but leave no file, no opened address
// and no mark of game progress.
TEST_F(WallpaperSoundtrackUrl, DryRunWritesAndOpensNothing)
{
    SRecordedUrls urls;
    SDryRunReset reset;
    auto wallpaper = Make<CSaveWallpaperAction>("Wallpaper");
    wallpaper->SetWallpaper("walls/castle.png", 4);
    auto soundtrack = Make<CSaveSoundtrackAction>("Soundtrack");
    soundtrack->SetSoundtrack("theme.ogg", "");
    auto url = Make<COpenURLAction>("Url");
    url->SetUrl("https://example.com");
    // The dry run starts only after all three actions are set up. It is declared last, so it also
    // ends first, before the reset and the recorder are undone.
    CActionLogic::CFakeFireScope dryRun;
    for (CActionLogic* action : {static_cast<CActionLogic*>(wallpaper.get()), static_cast<CActionLogic*>(soundtrack.get()),
                                 static_cast<CActionLogic*>(url.get())})
    {
        EXPECT_TRUE(action->FireAction());
        EXPECT_FALSE(action->IsGameProgressionAction());
    }
    EXPECT_FALSE(CActionLogic::WasGameProgressionActionFired());
    EXPECT_TRUE(m_Home.Files().empty());
    EXPECT_TRUE(g_OpenedUrls.empty());
}

// Whatever names content and translations give, a file is written only directly inside the player's folder
// or the one sub-folder the translation names.
TEST(UserFolderNames, AcceptedNamesStayInTheirFolder)
{
    // The fixed seed gives the same 20000 names on every run, so a failure can be repeated.
    std::mt19937 random(4711);
    // The zero inside the literal is one of the letters to draw. sizeof counts 10 characters and
    // the minus one below drops just the terminator, leaving 9. The dot stands there twice, which
    // makes names such as ".." more frequent.
    const char alphabet[] = "ab./\\.\0 x";
    for (int round = 0; round < 20000; ++round)
    {
        std::string name;
        const int length = static_cast<int>(random() % 7);
        for (int i = 0; i < length; ++i)
            name += alphabet[random() % (sizeof(alphabet) - 1)];
        // Only accepted names are followed further; the test says nothing about which names ought
        // to be accepted.
        if (!UserFolderFiles::IsSingleName(name))
            continue;
        const std::string folder = "/home/player/Documents/";
        const std::string joined = UserFolderFiles::Join(folder, name);
        std::string normalised;
        // The joined path is normalised before its parent is compared, so a name that climbs or
        // descends would show up as another parent folder.
        ASSERT_TRUE(JoinPath(folder, name, normalised)) << name;
        const std::filesystem::path path(normalised);
        EXPECT_EQ(path.parent_path().generic_string(), "/home/player/Documents") << name;
        EXPECT_EQ(joined, folder + name);
        // The soundtrack name made from it keeps to the folder as well.
        const std::string copy = UserFolderFiles::GetSoundtrackFileName("music/theme.ogg", name);
        EXPECT_TRUE(UserFolderFiles::IsSingleName(copy)) << copy;
    }
}
} // namespace Tovra::Test
