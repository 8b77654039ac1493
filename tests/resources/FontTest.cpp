/*
 * Checks glyph page packing, font measuring and the life of glyph pages, first on bare packing
 * calls and then on fonts made through the fixture's font manager. A test puts a font definition
 * into the environment, asks the manager for it by name and reads metrics from the font or glyph
 * data from its instance. Glyph data comes either from a real TrueType file rendered by FreeType
 * or from a hand-built binary description whose small numbers make the expected metrics easy to
 * work out. Files and definitions have to be in place before the font is requested. The last tests
 * feed in cut text, swapped definitions and damaged descriptions.
 */
#include <cstdlib>

#include "core/Source/Base/NiloString.h"
#include "newrenderer/Source/Helpers/FontHelpers2.h"
#include "tests/resources/ResourcesTestSupport.h"

namespace Tovra::Test
{
namespace
{
const char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char kFontFile[] = "Fonts/DejaVuSans.ttf";

CCharacterSet CodePoints(const std::string& text)
{
    CCharacterSet set;
    const char* cursor = text.data();
    const char* end = cursor + text.size();
    // DecodeUtf8Char has to move cursor forward, since nothing else in the loop does. Repeated
    // characters collapse in the set, so "Hello" yields four code points.
    while (cursor < end)
        set.insert(DecodeUtf8Char(cursor, end));
    return set;
}

// Size is the size the font is drawn at and genSize the one its glyphs are generated at; metrics
// scale by size / genSize, so 24 over 12 doubles them. The definition starts as dynamic, and a
// test that wants a strictly static font has to clear m_Dynamic itself.
SFontDefinition Definition(const std::string& source, int32_t size, int32_t genSize, const std::string& text)
{
    SFontDefinition definition;
    definition.m_Source = source;
    definition.m_Size = size;
    definition.m_GenSize = genSize;
    definition.m_Dynamic = true;
    definition.m_Characters = CodePoints(text);
    return definition;
}

// A static description: header and the glyphs given, each (code point, record).
std::vector<uint8_t> MakeDescription(const std::string& page, int16_t size, int16_t ascender,
                                     int16_t descender, int16_t lineHeight,
                                     const std::vector<std::pair<uint32_t, SGlyph>>& glyphs)
{
    // The zero fill matters: it ends the page name with a null and leaves the header bytes not
    // written below, such as 262 and 263, at zero. The name has the bytes from 4 up to 260, so
    // keep it under 256 characters; the copy does not check, and a longer one would run into the
    // metrics.
    std::vector<uint8_t> bytes(CGfxFontInstance::kDescriptionHeaderSize, 0);
    const uint32_t count = static_cast<uint32_t>(glyphs.size());
    std::memcpy(bytes.data(), &count, 4);
    std::memcpy(bytes.data() + 4, page.data(), page.size());
    std::memcpy(bytes.data() + 260, &size, 2);
    std::memcpy(bytes.data() + 264, &ascender, 2);
    std::memcpy(bytes.data() + 266, &descender, 2);
    std::memcpy(bytes.data() + 268, &lineHeight, 2);
    for (const auto& glyph : glyphs)
    {
        // The offset is taken before the resize, so it marks the start of the new entry. The code
        // point goes in the first 4 bytes and the record right after it, copied as raw memory: the
        // layout of SGlyph is thus also the layout of the file, and changing that struct changes
        // the format.
        const size_t at = bytes.size();
        bytes.resize(at + CGfxFontInstance::kDescriptionEntrySize);
        std::memcpy(bytes.data() + at, &glyph.first, 4);
        std::memcpy(bytes.data() + at + 4, &glyph.second, sizeof(SGlyph));
    }
    return bytes;
}

// Mind the argument order: top comes before left. Position and page are not set here, which is why
// the packing test can hand such glyphs to FillPage and read the positions back.
SGlyph Glyph(int16_t width, int16_t height, int16_t top, int16_t left, int16_t advance)
{
    SGlyph glyph;
    glyph.state = GLYPH_FINISHED;
    glyph.width = width;
    glyph.height = height;
    glyph.top = top;
    glyph.left = left;
    glyph.advance = advance;
    return glyph;
}

class FontTest : public CResourceFixture
{
protected:
    void SetUp() override
    {
        CResourceFixture::SetUp();
        const std::vector<uint8_t> font = ReadFileBytes(kDejaVu);
        // Skipping in SetUp keeps the test body from running, so without the system font the tests
        // on the hand-built static font are skipped as well.
        if (font.empty())
            GTEST_SKIP() << "DejaVuSans.ttf (fonts-dejavu-core) is not installed";
        engineFileSystem->Add(kFontFile, font);
    }

    // A static font "Static.ttf" at gensize 12 with an ascender of 9, a descender of −3 and glyphs A, V, é.
    void AddStaticFont()
    {
        // The name has to match what the font derives from its definition: the source in upper
        // case with the dot turned into an underscore, then the generation size. "Static.ttf" at
        // 12 gives STATIC_TTF_12, and a definition with another generation size would not find
        // this entry.
        engineFileSystem->Add("STATIC_TTF_12.desc", MakeDescription("static_page.dds", 12, 9, -3, 14,
                                                                    {{'A', Glyph(8, 9, 9, 1, 10)},
                                                                     {'V', Glyph(7, 9, 9, 0, 9)},
                                                                     {0xE9, Glyph(6, 10, 10, 1, 8)},
                                                                     {' ', Glyph(0, 0, 0, 0, 4)}}));
        engineFileSystem->Add("static_page.dds", MakeDDS(64, 64, "DXT5"));
    }
};

TEST(FontHelpersTest, FreeTypeVersionIsLoggedOncePerProcess)
{
    // The statement runs in a child process, so the exit does not end the test run. A failed
    // expectation inside the child would not reach the parent, hence the verdict travels as the
    // exit code: 0 if both calls gave a library and the version line was logged exactly once.
    EXPECT_EXIT(
        {
            CLogRecorder log;
            const auto first = FontHelpers2::OpenLib();
            const auto second = FontHelpers2::OpenLib();
            const std::string expected = "Renderer: Using FreeType " + std::to_string(FREETYPE_MAJOR) + "." +
                                         std::to_string(FREETYPE_MINOR) + "." +
                                         std::to_string(FREETYPE_PATCH);
            std::exit(first && second && log.Count(expected) == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Glyphs are packed with a gap of one pixel. In a width of 64, five glyphs of 10 start at 0, 11,
// 22, 33 and 44; a sixth would start at 55 and end at 65, so it opens the next row at y = 12 + 1 =
// 13.
TEST(FontPackingTest, TenGlyphsOfTenByTwelveFillTwoRows)
{
    std::map<uint32_t, SGlyph> table;
    std::vector<uint32_t> pending;
    for (uint32_t codePoint = 'a'; codePoint < 'a' + 10; ++codePoint)
    {
        table[codePoint] = Glyph(10, 12, 0, 0, 0);
        pending.push_back(codePoint);
    }
    const int32_t pageWidth = CGfxFontInstance::ChoosePageWidth(pending.size(), 10, 10);
    EXPECT_EQ(pageWidth, 64);
    // FillPage writes positions into the table and takes placed glyphs off the pending list, so
    // the second run needs copies made before the first.
    std::map<uint32_t, SGlyph> npotTable = table;
    std::vector<uint32_t> npotPending = pending;
    // Two rows end at 13 + 12 = 25. With the last argument false the height is raised to the next
    // power of two, 32; with true it stays 25.
    EXPECT_EQ(CGfxFontInstance::FillPage(table, pending, pageWidth, false), 32);
    EXPECT_EQ(CGfxFontInstance::FillPage(npotTable, npotPending, pageWidth, true), 25);
    EXPECT_TRUE(pending.empty());
    const int16_t rowX[] = {0, 11, 22, 33, 44};
    for (uint32_t index = 0; index < 10; ++index)
    {
        const SGlyph& glyph = table['a' + index];
        EXPECT_EQ(glyph.x, rowX[index % 5]) << index;
        EXPECT_EQ(glyph.y, index < 5 ? 0 : 13) << index;
        EXPECT_EQ(glyph.state, GLYPH_PLACED);
    }
}

TEST(FontPackingTest, PageWidthStaysWithinItsBounds)
{
    struct SCase
    {
        size_t remaining;
        int64_t average;
        int32_t maxWidth;
        int32_t expected;
    };
    // The widths expected here are powers of two from 64 to 1024. No glyphs at all still gives 64,
    // and ten thousand glyphs stop at 1024. In the last row two glyphs with an average of 10 would
    // fit a narrow page, but the widest is 200, so the page has to be 256.
    const SCase cases[] = {
        {0, 10, 0, 64}, {1, 3, 3, 64}, {100, 30, 40, 512}, {10000, 50, 60, 1024}, {2, 10, 200, 256},
    };
    for (const SCase& row : cases)
        EXPECT_EQ(CGfxFontInstance::ChoosePageWidth(row.remaining, row.average, row.maxWidth), row.expected)
            << row.remaining;
}

TEST_F(FontTest, DynamicFontHasInstanceNameAndMeasuresStably)
{
    // The renderer asks for definitions by the lower-cased name.
    environment->fonts["label"] = Definition(kFontFile, 12, 12, "Hello AV");
    environment->fonts["big"] = Definition(kFontFile, 24, 12, "Hello AV");
    CLogRecorder log;
    const std::shared_ptr<CGfxFont> label = fonts.Get("Label");
    ASSERT_NE(label, nullptr);
    // The instance is named after the generation size, not the drawn size. That is why "big",
    // drawn at 24 but generated at 12, ends up with the same name and the same instance below.
    EXPECT_EQ(label->GetInstance()->GetInstanceName(), "FONTS/DEJAVUSANS_TTF_12");
    EXPECT_EQ(label->GetName(), "label");
    EXPECT_TRUE(label->HasCharacters("Hello"));
    EXPECT_FALSE(label->HasCharacters("Hellx"));
    CCharacterSet missing;
    label->GetMissingCharacters("Hex!", missing);
    // H and e are in the definition's characters and must not be reported; the set holds just what
    // would still have to be burned.
    EXPECT_EQ(missing, (CCharacterSet{'x', '!'}));

    // The same file and generation size share one instance.
    const std::shared_ptr<CGfxFont> big = fonts.Get("Big");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->GetInstance(), label->GetInstance());
    EXPECT_EQ(fonts.GetInstanceCount(), 1u);

    float top = 0.0f, bottom = 0.0f;
    const float width = label->MeasureText("Hello", &top, &bottom);
    // The real font's metrics are not pinned down, so this is a loose lower bound; the exact
    // checks compare measurements with each other.
    EXPECT_GT(width, 20.0f);
    EXPECT_GT(top, 0.0f);
    EXPECT_FLOAT_EQ(label->MeasureText("Hello", nullptr, nullptr), width);
    // Both fonts read the same glyphs, and 24 / 12 = 2 is the whole difference between them.
    EXPECT_FLOAT_EQ(big->MeasureText("Hello", nullptr, nullptr), 2.0f * width);

    // Width is the advances of all but the last glyph plus the last one's extent.
    const SGlyph& a = label->GetGlyph('A');
    const SGlyph& v = label->GetGlyph('V');
    // Size and generation size are both 12 here, so the scale is 1 and the glyph values can be
    // added without a factor.
    EXPECT_FLOAT_EQ(label->MeasureCharacters(2, "AV", nullptr, nullptr),
                    static_cast<float>(a.advance + label->GetCharSpacing() + v.left + v.width));
    // No-break space is drawn as the space.
    EXPECT_EQ(label->GetGlyph(0xA0).advance, label->GetGlyph(' ').advance);
    EXPECT_TRUE(label->GetInstance()->HasCharacter(0xA0));
}

TEST_F(FontTest, GlyphPagesAreDrawnWhileCapturedAndDroppedAfter)
{
    environment->fonts["label"] = Definition(kFontFile, 12, 12, "Hello AV");
    const std::shared_ptr<CGfxFont> label = fonts.Get("label");
    ASSERT_NE(label, nullptr);
    const std::shared_ptr<CGfxFontInstance> instance = label->GetInstance();
    ASSERT_EQ(instance->GetPageCount(), 1u);
    const SFontPage* page = instance->GetPage(0);
    EXPECT_EQ(page->width, 64);
    EXPECT_GE(page->height, 1);
    // Burning places the glyphs and fixes the page size, but the texture is not made until
    // something captures the font.
    EXPECT_EQ(page->texture, nullptr);

    std::shared_ptr<IGfxFont> handle = label->CaptureInterface<IGfxFont>();
    ASSERT_NE(instance->GetPage(0)->texture, nullptr);
    ASSERT_FALSE(renderer->created.empty());
    const std::vector<uint32_t>& pixels = renderer->created.back();
    EXPECT_EQ(pixels.size(), static_cast<size_t>(page->width) * static_cast<size_t>(page->height));
    bool anyCoverage = false;
    for (const uint32_t pixel : pixels)
    {
        // Each pixel is white with the coverage in its top byte, so a blank pixel is 0x00FFFFFF
        // and not zero.
        EXPECT_EQ(pixel & 0x00FFFFFFu, 0x00FFFFFFu);
        anyCoverage = anyCoverage || (pixel >> 24) != 0;
    }
    EXPECT_TRUE(anyCoverage);

    // Letting go of the last handle drops the texture but keeps the glyph table, so text can still
    // be measured.
    handle.reset();
    EXPECT_EQ(instance->GetPage(0)->texture, nullptr);
    // "Hello AV" has 8 characters, and the l occurs twice, which leaves 7 glyphs.
    EXPECT_EQ(instance->GetGlyphs().size(), 8u - 1u);

    // Characters added later are burned into a further page, drawn at the next capture.
    ASSERT_TRUE(label->CreateMissingCharacters({'x', 'y'}));
    EXPECT_TRUE(label->HasCharacters("xy"));
    EXPECT_EQ(instance->GetPageCount(), 2u);
    // The handle was released above, so this is a new capture; it has to draw the added page too.
    handle = label->CaptureInterface<IGfxFont>();
    EXPECT_NE(instance->GetPage(1)->texture, nullptr);
}

TEST_F(FontTest, SmallSizesRenderMonochromeCoverage)
{
    environment->fonts["tiny"] = Definition(kFontFile, 7, 7, "Hello");
    const std::shared_ptr<CGfxFont> tiny = fonts.Get("tiny");
    ASSERT_NE(tiny, nullptr);
    // Monochrome rendering gives one bit per pixel, so the coverage below can be nothing but 0 or
    // 255, with no grey edges.
    EXPECT_EQ(tiny->GetInstance()->GetLoadFlags(), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO);
    const auto handle = tiny->CaptureInterface<IGfxFont>();
    ASSERT_FALSE(renderer->created.empty());
    bool anyCoverage = false;
    for (const uint32_t pixel : renderer->created.back())
    {
        const uint32_t alpha = pixel >> 24;
        EXPECT_TRUE(alpha == 0 || alpha == 255) << alpha;
        anyCoverage = anyCoverage || alpha == 255;
    }
    // Without this check a blank page would pass, because an alpha of 0 is allowed for each pixel.
    EXPECT_TRUE(anyCoverage);
}

TEST_F(FontTest, SizeZeroAndMissingFilesAreRefused)
{
    // An instance used directly, without the manager, shows that BurnCharacters itself refuses:
    // zero size, negative size, no characters and a file that is not there. After the four
    // refusals it must still count as not loaded.
    CGfxFontInstance instance;
    EXPECT_FALSE(instance.BurnCharacters(kFontFile, 0, {'a'}, false));
    EXPECT_FALSE(instance.BurnCharacters(kFontFile, -3, {'a'}, false));
    EXPECT_FALSE(instance.BurnCharacters(kFontFile, 12, {}, false));
    EXPECT_FALSE(instance.BurnCharacters("Fonts/none.ttf", 12, {'a'}, false));
    EXPECT_FALSE(instance.IsLoaded());

    // The drawn size is a valid 12; it is the generation size of 0 that makes loading fail, and
    // the 0 shows up as the suffix of the instance name in the log.
    environment->fonts["zero"] = Definition(kFontFile, 12, 0, "abc");
    environment->fonts["ghost"] = Definition("Fonts/none.ttf", 12, 12, "abc");
    CLogRecorder log;
    EXPECT_EQ(fonts.Create("zero"), nullptr);
    EXPECT_TRUE(log.Has("Renderer: Failed to load data for font zero (FONTS/DEJAVUSANS_TTF_0)."));
    EXPECT_EQ(fonts.Create("ghost"), nullptr);
    // This name has no definition in the environment, unlike "ghost", whose definition exists but
    // names an absent file.
    EXPECT_EQ(fonts.Create("undefined"), nullptr);
}

TEST_F(FontTest, GlyphsLargerThanAPageAreLeftOutInsteadOfLooping)
{
    std::shared_ptr<CGfxFontInstance> instance = std::make_shared<CGfxFontInstance>();
    // The call succeeds although one of the two glyphs finds no place: the full stop is burned,
    // while W keeps its entry in the table, marked as missing. A packing loop that waited for its
    // pending list to become empty would never end here.
    ASSERT_TRUE(instance->BurnCharacters(kFontFile, 900, {'W', '.'}, false));
    EXPECT_EQ(instance->GetGlyphs().at('W').state, GLYPH_MISSING);
    EXPECT_EQ(instance->GetGlyphs().at('.').state, GLYPH_FINISHED);
    EXPECT_EQ(instance->GetPageCount(), 1u);
    EXPECT_TRUE(instance->CreateFontTexture(renderer.get(), ""));
    // The glyph without a place falls back to the default box.
    EXPECT_FALSE(instance->HasCharacter('W'));
}

TEST_F(FontTest, StaticFontMetricsAreScaledAndRounded)
{
    AddStaticFont();
    struct SCase
    {
        // The first three fields go into the definition, with baseline and spacing in drawn
        // pixels; the other four are what the font should report.
        int32_t size;
        int32_t baseline;
        int32_t spacing;
        int32_t ascender;
        int32_t descender;
        int32_t baselineOffset;
        int32_t charSpacing;
    };
    // r = 2: baseline 3 / 2 = 1.5 rounds to 2, spacing 2 / 2 = 1, ascender 9 × 2 = 18, descender
    // −6 + 0.5 truncates to −5. r = 1.5: ascender 13.5 → 14, descender −4.5 + 0.5 → −4.
    const SCase cases[] = {{24, 3, 2, 18, -5, 2, 1}, {18, 0, 0, 14, -4, 0, 0}};
    for (const SCase& row : cases)
    {
        SFontDefinition definition = Definition("Static.ttf", row.size, 12, "");
        definition.m_Dynamic = false;
        definition.m_BaselineYOffset = row.baseline;
        definition.m_CharacterWidthOffset = row.spacing;
        environment->fonts["static"] = definition;
        // The definition under this name is replaced on each pass, so the font has to be built
        // anew from it; one kept from the previous row would fail the checks.
        const std::shared_ptr<CGfxFont> font = fonts.Create("static");
        ASSERT_NE(font, nullptr) << row.size;
        EXPECT_TRUE(font->GetInstance()->IsStatic());
        EXPECT_EQ(font->GetInstance()->GetInstanceName(), "STATIC_TTF_12");
        EXPECT_EQ(font->GetBaselineOffset(), row.baselineOffset) << row.size;
        EXPECT_EQ(font->GetCharSpacing(), row.charSpacing) << row.size;
        // The reported ascent already has the baseline offset taken off and the descent has it
        // added, so both are undone before comparing. In the first row the font reports 18 − 2 =
        // 16 and −5 + 2 = −3.
        EXPECT_EQ(font->GetAscent() + font->GetBaselineOffset(), row.ascender) << row.size;
        EXPECT_EQ(font->GetDescent() - font->GetBaselineOffset(), row.descender) << row.size;
    }
    // The rule is to add 0.5 and cut off toward zero, so negative values do not go to the nearest
    // integer: −4.6 + 0.5 = −4.1 gives −4, and −7.5 + 0.5 gives −7.
    EXPECT_EQ(CGfxFont::RoundMetric(-4.6f), -4);
    EXPECT_EQ(CGfxFont::RoundMetric(4.5f), 5);
    EXPECT_EQ(CGfxFont::RoundMetric(-7.5f), -7);
}

TEST_F(FontTest, StaticFontWithoutDescriptionIsNotCreated)
{
    SFontDefinition definition = Definition("Arial.ttf", 24, 24, "abc");
    // With the dynamic flag cleared, a missing description is final, and the log names the
    // instance built from source and generation size.
    definition.m_Dynamic = false;
    environment->fonts["title"] = definition;
    CLogRecorder log;
    EXPECT_EQ(fonts.Create("title"), nullptr);
    EXPECT_TRUE(log.Has("Renderer: Failed to load fixed data for static font ARIAL_TTF_24."));
    // A dynamic definition of a missing description falls back to FreeType; with static data switched off
    // nothing is tried from the description at all.
    environment->fonts["dyn"] = Definition(kFontFile, 12, 12, "abc");
    environment->rendererOptions = kRendererOptionNoStaticFonts;
    EXPECT_NE(fonts.Create("dyn"), nullptr);
}

TEST_F(FontTest, PositionsAreGivenPerCharacterAndPerByte)
{
    AddStaticFont();
    // The definition stays dynamic, yet the glyphs come from the description, which is tried
    // first; no file called Static.ttf is added that FreeType could open.
    SFontDefinition definition = Definition("Static.ttf", 24, 12, "");
    definition.m_CharacterWidthOffset = 2;
    environment->fonts["static"] = definition;
    const std::shared_ptr<CGfxFont> font = fonts.Create("static");
    ASSERT_NE(font, nullptr);
    // r = 2, spacing 1 generation pixel.
    EXPECT_FLOAT_EQ(font->MeasureCharacters(2, "AV", nullptr, nullptr),
                    (10.0f + 1.0f) * 2.0f + (0.0f + 7.0f) * 2.0f);

    // The literal is split because a hex escape swallows the hex digits that follow it, and 'a' is
    // one: written together, \xA9a would be read as a single escape.
    const std::string text = "\xC3\xA9"
                             "a";
    // The start value of −1 shows that an entry was really written, since 0 is a valid position.
    float positions[3] = {-1.0f, -1.0f, -1.0f};
    float widths[3] = {-1.0f, -1.0f, -1.0f};
    // The count is in bytes. Both bytes of é get the values of the whole character: position 0 and
    // width (1 + 6) × 2 = 14. The next character starts after the advance and spacing, (8 + 1) × 2
    // = 18.
    font->GetBytePositions(text.c_str(), 3, positions, widths);
    EXPECT_FLOAT_EQ(positions[0], 0.0f);
    EXPECT_FLOAT_EQ(positions[1], 0.0f);
    EXPECT_FLOAT_EQ(positions[2], (8.0f + 1.0f) * 2.0f);
    EXPECT_FLOAT_EQ(widths[0], 14.0f);
    EXPECT_FLOAT_EQ(widths[1], 14.0f);

    float characterPositions[2] = {};
    // Here the count is in characters, so 2 covers the same three bytes, and the widths may be
    // left out.
    font->GetCharacterPositions(text.c_str(), 2, characterPositions, nullptr);
    EXPECT_FLOAT_EQ(characterPositions[1], 18.0f);

    // A character absent from the table measures as the default box: (9 − (−3)) / 2 wide.
    EXPECT_EQ(font->GetGlyph('Z').width, 6);
    EXPECT_EQ(font->GetGlyph('Z').page, 1);
}

TEST_F(FontTest, TruncatedUtf8NeverReadsPastTheText)
{
    AddStaticFont();
    environment->fonts["static"] = Definition("Static.ttf", 12, 12, "");
    const std::shared_ptr<CGfxFont> font = fonts.Create("static");
    ASSERT_NE(font, nullptr);
    // Heap copies of exactly the bytes, so that any read past them is caught.
    const std::vector<std::string> texts = {"A\xC3", "A\xE2\x80", "\xF0\x9F\x98", "\xF0", "AV\xC3"};
    for (const std::string& text : texts)
    {
        // A std::string keeps a null after its text, which would hide a read of one byte too many.
        // The array has no such spare byte, so a memory checker can see it.
        std::unique_ptr<char[]> bytes(new char[text.size()]);
        std::memcpy(bytes.get(), text.data(), text.size());
        std::vector<float> positions(text.size()), widths(text.size());
        font->GetBytePositions(bytes.get(), static_cast<uint32_t>(text.size()), positions.data(),
                               widths.data());
        font->MeasureText(text, nullptr, nullptr);
        font->HasCharacters(text);
        CCharacterSet missing;
        font->GetMissingCharacters(text, missing);
        // This call takes no byte length, so it gets the null-terminated string; asking for 10
        // characters of texts of at most 3 bytes checks that it stops at the end.
        font->MeasureCharacters(10, text.c_str(), nullptr, nullptr);
    }
    SUCCEED();
}

TEST_F(FontTest, ReloadGivesTheFontANewInstanceWhileOthersKeepTheOld)
{
    environment->fonts["one"] = Definition(kFontFile, 12, 12, "abc");
    environment->fonts["two"] = Definition(kFontFile, 16, 12, "abc");
    const std::shared_ptr<CGfxFont> one = fonts.Get("one");
    const std::shared_ptr<CGfxFont> two = fonts.Get("two");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    const std::shared_ptr<CGfxFontInstance> old = one->GetInstance();
    ASSERT_EQ(two->GetInstance(), old);
    // Sizes 12 and 16 share the instance generated at 12. Reloading must not alter it in place, or
    // "two" would change along with "one".
    one->ReloadInstance();
    EXPECT_NE(one->GetInstance(), old);
    EXPECT_EQ(two->GetInstance(), old);
    EXPECT_TRUE(one->GetInstance()->IsCaptured());

    // A changed definition is noticed by the refresh of captured fonts.
    const auto handle = two->CaptureInterface<IGfxFont>();
    EXPECT_FALSE(two->DefinitionChanged());
    environment->fonts["two"].m_HasShadow = true;
    EXPECT_TRUE(two->DefinitionChanged());
    // The same font object takes over the new definition, so pointers held by its users stay
    // valid.
    fonts.RefreshCaptured();
    EXPECT_TRUE(two->HasShadow());
    EXPECT_FALSE(two->DefinitionChanged());
}

TEST_F(FontTest, DamagedDescriptionsFailCleanly)
{
    const std::vector<uint8_t> original = MakeDescription(
        "static_page.dds", 12, 9, -3, 14, {{'A', Glyph(8, 9, 9, 1, 10)}, {'V', Glyph(7, 9, 9, 0, 9)}});
    SFontDefinition definition = Definition("Static.ttf", 12, 12, "");
    // Each shorter length must be refused, also a cut exactly between the two entries: the header
    // still announces two glyphs.
    for (size_t length = 0; length < original.size(); ++length)
    {
        engineFileSystem->Add("CUT.desc", std::vector<uint8_t>(original.begin(), original.begin() + length));
        CGfxFontInstance instance;
        EXPECT_FALSE(instance.LoadFixedData("CUT", definition)) << length;
    }
    for (size_t byte = 0; byte < original.size(); ++byte)
    {
        for (const uint8_t mask : {uint8_t{0x01}, uint8_t{0x80}, uint8_t{0xFF}})
        {
            std::vector<uint8_t> flipped = original;
            flipped[byte] ^= mask;
            engineFileSystem->Add("FLIP.desc", flipped);
            CGfxFontInstance instance;
            // A flipped byte may leave a description that can still be read, for instance with
            // another advance, so neither result is demanded. What is accepted must have no
            // negative width and must refer to page 0, the one page a description brings.
            if (instance.LoadFixedData("FLIP", definition))
            {
                for (const auto& glyph : instance.GetGlyphs())
                {
                    EXPECT_GE(glyph.second.width, 0);
                    EXPECT_EQ(glyph.second.page, 0);
                }
            }
        }
    }
}
} // namespace
} // namespace Tovra::Test
