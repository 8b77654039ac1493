/*
 * Checks how CNiloAtlasManager turns atlas descriptions into named rectangles on larger pages, and
 * how it copes with files that are absent, of another version or damaged. Most tests write a
 * binary atlas into memory with CAtlasWriter, add it to engineFileSystem, load it and then query
 * textures by name; the file has to be added before the load. LoadAtlases chooses the file names
 * itself, while LoadDescriptorsFromStream and LoadDescriptorsFromXml read the one file they are
 * given. Expected values follow from the pixel coordinates handed to the writer, divided by the
 * page size where a rectangle is expected.
 */
#include "tests/resources/ResourcesTestSupport.h"

namespace Tovra::Test
{
namespace
{
// One pack with one 512 × 256 page "page0.png": door.png (v2, uni 40 × 30), key.png (v1, flipped),
// then the wide pieces sky_left/right/center.png of widths 100, 200 and 50.
std::vector<uint8_t> MakeAtlasFile(uint8_t dataVersion = 1)
{
    CAtlasWriter writer;
    // The 5 must match the number of Texture calls that follow. dataVersion lets a caller produce
    // a file whose data chunk the reader refuses.
    writer.OpenSinglePage("page0.png", 512.0f, 256.0f, 5, dataVersion);
    // Coordinates go in as left, right, top, bottom, whereas rectangles come back as left, top,
    // right, bottom.
    writer.Texture("door.png", 128.0f, 256.0f, 0.0f, 64.0f, false, 2, 40, 30);
    writer.Texture("key.png", 0.0f, 20.0f, 64.0f, 74.0f, true, 1);
    // The pieces differ in height as well: left is 80 high, right 70 and center 64, so the joined
    // height of 64 can be told apart from the other two.
    writer.Texture("sky_left.png", 0.0f, 100.0f, 100.0f, 180.0f, false);
    writer.Texture("sky_right.png", 100.0f, 150.0f, 100.0f, 170.0f, false);
    writer.Texture("sky_center.png", 200.0f, 400.0f, 100.0f, 164.0f, false);
    writer.CloseSinglePage();
    return writer.bytes;
}

// Names are in mixed case and the flag is in capitals, so a lookup of "lamp.png" also tests that
// the XML reader ignores case.
const char kXmlAtlas[] =
    "<AtlasData><AtlasPack><AtlasTexture filename=\"Page1.PNG\">"
    "<Texture filename=\"Lamp.PNG\" atlas_width=\"100\" atlas_height=\"50\" left=\"10\" "
    "right=\"30\" top=\"5\" bottom=\"25\" flipped=\"TRUE\" uni_width=\"7\" uni_height=\"8\"/>"
    "</AtlasTexture></AtlasPack></AtlasData>";

class AtlasTest : public CResourceFixture
{
};

TEST_F(AtlasTest, MissingUseAtlasSettingIsWrittenFalseAndNothingLoads)
{
    engineFileSystem->Add("atlas.tovraatlas", MakeAtlasFile());
    auto config = std::make_shared<CMemoryConfig>();
    SAtlasSources sources;
    // The lambda shares ownership of config, so the test can read and change the same values the
    // manager sees.
    sources.config = [config]() -> std::shared_ptr<IConfig> { return config; };
    sources.fileSystem = [this]() -> std::shared_ptr<IFileSystem> { return engineFileSystem; };
    CNiloAtlasManager atlases(sources);
    atlases.Initialize();
    EXPECT_EQ(config->values["UseAtlas"], "0");
    EXPECT_FALSE(atlases.HasTexture("door.png"));

    // Initialize reads the setting again on a second call, so switching it on afterwards is enough
    // to load the atlas.
    config->values["UseAtlas"] = "1";
    atlases.Initialize();
    EXPECT_TRUE(atlases.HasTexture("door.png"));
}

TEST_F(AtlasTest, BinaryAtlasGivesPagesAndRectanglesInAnyCase)
{
    engineFileSystem->Add("atlas.tovraatlas", MakeAtlasFile());
    std::shared_ptr<CNiloAtlasManager> atlases = MakeAtlases();
    atlases->LoadAtlases();
    // Counts textures, not pages: the single page holds five.
    ASSERT_EQ(atlases->GetCount(), 5u);

    std::string page;
    float rect[4] = {};
    // Starts as true so that the false expected below shows the call really wrote it.
    bool flipped = true;
    uint32_t width = 0, height = 0, uniWidth = 0, uniHeight = 0;
    ASSERT_TRUE(
        atlases->GetTextureInfo("Door.PNG", &page, rect, &flipped, &width, &height, &uniWidth, &uniHeight));
    EXPECT_EQ(page, "page0.png");
    // door.png spans x 128 to 256 on a page 512 wide and y 0 to 64 on one 256 high: 128/512 =
    // 0.25, 0/256 = 0, 256/512 = 0.5 and 64/256 = 0.25.
    EXPECT_FLOAT_EQ(rect[0], 0.25f);
    EXPECT_FLOAT_EQ(rect[1], 0.0f);
    EXPECT_FLOAT_EQ(rect[2], 0.5f);
    EXPECT_FLOAT_EQ(rect[3], 0.25f);
    EXPECT_FALSE(flipped);
    EXPECT_EQ(width, 128u);
    EXPECT_EQ(height, 64u);
    // A version 2 entry carries its own uni size, here 40 × 30, independent of the 128 × 64 it
    // covers on the page.
    EXPECT_EQ(uniWidth, 40u);
    EXPECT_EQ(uniHeight, 30u);
    EXPECT_EQ(atlases->GetAtlasTextureName("DOOR.png"), "page0.png");

    // A flipped version 1 entry: size exchanged, uni size the page extents before the exchange.
    ASSERT_TRUE(atlases->GetTextureInfo("KEY.png", nullptr, nullptr, &flipped, &width, &height, &uniWidth,
                                        &uniHeight));
    EXPECT_TRUE(flipped);
    // key.png covers 20 × 10 on the page (x 0 to 20, y 64 to 74); being flipped, it reports 10 ×
    // 20.
    EXPECT_EQ(width, 10u);
    EXPECT_EQ(height, 20u);
    EXPECT_EQ(uniWidth, 20u);
    EXPECT_EQ(uniHeight, 10u);

    // A failed lookup must leave the caller's outputs alone: page still holds the name from the
    // first call. Outputs the caller doesn't want may be null.
    EXPECT_FALSE(
        atlases->GetTextureInfo("nothing.png", &page, rect, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(page, "page0.png");
    EXPECT_EQ(atlases->GetAtlasTextureName("nothing.png"), "");
    // An unknown name gives a rectangle whose right edge is 1, so it can still be used as texture
    // coordinates.
    EXPECT_FLOAT_EQ(atlases->GetTextureRect("nothing.png")[2], 1.0f);
    std::shared_ptr<uv_transformer> transformer;
    // For an unknown name the pointer stays null, so callers have to test it before use.
    atlases->CreateUVTransformer(transformer, "nothing.png");
    EXPECT_EQ(transformer, nullptr);
    atlases->CreateUVTransformer(transformer, "key.png");
    ASSERT_NE(transformer, nullptr);
    EXPECT_TRUE(transformer->flipped);
}

TEST_F(AtlasTest, MissingBinaryAtlasFallsBackToXml)
{
    engineFileSystem->Add("atlas.xml", Bytes(kXmlAtlas));
    CLogRecorder log;
    std::shared_ptr<CNiloAtlasManager> atlases = MakeAtlases();
    atlases->LoadAtlases();
    // A single LoadAtlases call logs this fallback twice.
    EXPECT_EQ(log.Count("File XXatlas.tovraatlas not found! Trying to load atlas.xml"), 2u);
    std::string page;
    bool flipped = false;
    uint32_t width = 0, height = 0, uniWidth = 0, uniHeight = 0;
    ASSERT_TRUE(atlases->GetTextureInfo("lamp.png", &page, nullptr, &flipped, &width, &height, &uniWidth,
                                        &uniHeight));
    EXPECT_EQ(page, "page1.png");
    EXPECT_TRUE(flipped);
    // Both extents are 20 (30 - 10 and 25 - 5), so the exchange for a flipped entry doesn't show
    // in this size.
    EXPECT_EQ(width, 20u);
    EXPECT_EQ(height, 20u);
    // The uni size is taken from its attributes as written, even though the entry is flipped.
    EXPECT_EQ(uniWidth, 7u);
    EXPECT_EQ(uniHeight, 8u);
}

TEST_F(AtlasTest, WrongDataChunkVersionFailsAndTriesTheXmlOfTheSameBase)
{
    // Only the data chunk's version differs from a good file. The XML beside it describes lamp.png
    // and not door.png, so the names found afterwards tell which of the two files was used.
    engineFileSystem->Add("enatlas.tovraatlas", MakeAtlasFile(2));
    engineFileSystem->Add("enatlas.xml", Bytes(kXmlAtlas));
    CLogRecorder log;
    std::shared_ptr<CNiloAtlasManager> atlases = MakeAtlases();
    EXPECT_FALSE(atlases->LoadDescriptorsFromStream("enatlas.tovraatlas"));
    EXPECT_TRUE(log.Has("Expected ATLASDATA_CHUNK in version 1"));
    atlases->LoadAtlases();
    EXPECT_TRUE(atlases->HasTexture("lamp.png"));
    EXPECT_FALSE(atlases->HasTexture("door.png"));
}

TEST_F(AtlasTest, TextureChunkOfUnknownVersionIsSkippedAndItsSiblingRead)
{
    CAtlasWriter writer;
    writer.OpenSinglePage("p.png", 64.0f, 64.0f, 2);
    // The unknown chunk has a body of its own, which the reader must step over by the chunk's
    // size; reading on from inside it would lose next.png.
    const size_t odd = writer.Open(TEXTURE_CHUNK, 3);
    writer.Str("odd.png");
    writer.U32(12345);
    writer.Close(odd);
    writer.Texture("next.png", 0.0f, 32.0f, 0.0f, 32.0f, false);
    writer.CloseSinglePage();
    engineFileSystem->Add("atlas.tovraatlas", writer.bytes);

    CLogRecorder log;
    std::shared_ptr<CNiloAtlasManager> atlases = MakeAtlases();
    // An unknown texture version costs only that entry, unlike an unknown data chunk version,
    // which fails the whole file.
    EXPECT_TRUE(atlases->LoadDescriptorsFromStream("atlas.tovraatlas"));
    EXPECT_TRUE(log.Has("Expected TEXTURE_CHUNK in version 2"));
    EXPECT_FALSE(atlases->HasTexture("odd.png"));
    EXPECT_TRUE(atlases->HasTexture("next.png"));
}

TEST_F(AtlasTest, LoadInformationNamesTheAtlasFilesAfterThePackages)
{
    engineFileSystem->Add("atlas_main.tovraatlas", MakeAtlasFile());
    engineFileSystem->Add("atlas_texts_en.tovraatlas",
                          []
                          {
                              CAtlasWriter writer;
                              writer.OpenSinglePage("texts.png", 64.0f, 64.0f, 1);
                              writer.Texture("title.png", 0.0f, 64.0f, 0.0f, 16.0f, false);
                              writer.CloseSinglePage();
                              return writer.bytes;
                          }());
    // Present only to prove it is not used: lamp.png would be found if the XML were loaded despite
    // the package atlases.
    engineFileSystem->Add("atlas.xml", Bytes(kXmlAtlas));
    SAtlasSources sources;
    sources.fileSystem = [this]() -> std::shared_ptr<IFileSystem> { return engineFileSystem; };
    // Names in the first list map to atlas_NAME and those in the second to atlas_NAME_en. "absent"
    // has no file, which must not keep the others from loading.
    sources.readyPackages = []() -> std::optional<SAtlasPackages>
    { return SAtlasPackages{{"main", "absent"}, {"texts"}}; };
    CNiloAtlasManager atlases(sources);
    atlases.LoadAtlases();
    EXPECT_TRUE(atlases.HasTexture("door.png"));
    EXPECT_TRUE(atlases.HasTexture("title.png"));
    EXPECT_FALSE(atlases.HasTexture("lamp.png"));
}

TEST_F(AtlasTest, TransformUVMapsIntoTheFlippedRectangle)
{
    CAtlasWriter writer;
    writer.OpenSinglePage("p.png", 100.0f, 100.0f, 1);
    // On the 100 × 100 page this becomes the rectangle 0.25, 0.5, 0.5, 1.0.
    writer.Texture("f.png", 25.0f, 50.0f, 50.0f, 100.0f, true);
    writer.CloseSinglePage();
    engineFileSystem->Add("atlas.tovraatlas", writer.bytes);
    std::shared_ptr<CNiloAtlasManager> atlases = MakeAtlases();
    ASSERT_TRUE(atlases->LoadDescriptorsFromStream("atlas.tovraatlas"));

    struct SCase
    {
        float in[4];
        float out[4];
    };
    // Flipping exchanges the axes, so the input's horizontal range selects the vertical one on the
    // page. In the second row 0 to 0.5 across gives 0.5 + 0.5 × 0.5 = 0.75 as the bottom edge,
    // while the full range down keeps 0.25 to 0.5 across. The first row alone would not reveal the
    // exchange.
    const SCase cases[] = {
        {{0.0f, 0.0f, 1.0f, 1.0f}, {0.25f, 0.5f, 0.5f, 1.0f}},
        {{0.0f, 0.0f, 0.5f, 1.0f}, {0.25f, 0.5f, 0.5f, 0.75f}},
    };
    for (const SCase& row : cases)
    {
        float out[4] = {};
        atlases->TransformUV(out, "F.PNG", row.in);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(out[i], row.out[i]) << i;
    }
    float out[4] = {};
    const float in[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    atlases->TransformUV(out, "unknown.png", in);
    // An unknown name yields the full range and not the input: the last value is 1, not 0.4.
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[3], 1.0f);
}

TEST_F(AtlasTest, WidePiecesOverlapByTwoPixels)
{
    engineFileSystem->Add("atlas.tovraatlas", MakeAtlasFile());
    std::shared_ptr<CNiloAtlasManager> atlases = MakeAtlases();
    atlases->LoadAtlases();
    // Three when the left, right and center pieces exist, one for a plain texture and zero when
    // neither is found.
    EXPECT_EQ(atlases->GetWideTextureCount("sky.png"), 3);
    EXPECT_EQ(atlases->GetWideTextureCount("door.png"), 1);
    EXPECT_EQ(atlases->GetWideTextureCount("cloud.png"), 0);

    std::string names[3];
    float rects[3][4] = {};
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(atlases->GetWideTextureInfo("sky.png", 3, names, rects, width, height));
    // The order is left, right, center, not the order on screen; the rectangles use the same
    // order.
    EXPECT_EQ(names[0], "sky_left.png");
    EXPECT_EQ(names[1], "sky_right.png");
    EXPECT_EQ(names[2], "sky_center.png");
    // The center starts two pixels before the left piece ends, 100 - 2 = 98, and ends at 98 + 200
    // = 298; the right piece starts at 298 - 2 = 296 and ends at 346.
    const float expected[3][4] = {{0, 0, 100, 64}, {296, 0, 346, 64}, {98, 0, 298, 64}};
    for (int piece = 0; piece < 3; ++piece)
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(rects[piece][i], expected[piece][i]) << piece << " " << i;
    EXPECT_EQ(width, 346u);
    EXPECT_EQ(height, 64u);

    CLogRecorder log;
    // Only the count differs from the successful call, so the refusal comes from the 2.
    EXPECT_FALSE(atlases->GetWideTextureInfo("sky.png", 2, names, rects, width, height));
    EXPECT_TRUE(log.Has("Filed to get WideTexture info. Unsupported count of textures: 2 for sky.png"));
    EXPECT_FALSE(atlases->GetWideTextureInfo("sea.png", 3, names, rects, width, height));
    EXPECT_TRUE(log.Has("Filed to get WideTexture info. Can't find texture: sea_left.png for sea.png"));
    // Without an extension the suffix goes at the end; with one it goes before the dot, as in
    // sky_left.png.
    EXPECT_EQ(CNiloAtlasManager::InsertSuffix("door", "_left"), "door_left");
}

TEST_F(AtlasTest, LeftPieceNarrowerThanTheOverlapFails)
{
    CAtlasWriter writer;
    writer.OpenSinglePage("p.png", 64.0f, 64.0f, 3);
    // One pixel wide, so with an overlap of two the center would start at 1 - 2 = -1.
    writer.Texture("w_left.png", 0.0f, 1.0f, 0.0f, 8.0f, false);
    writer.Texture("w_right.png", 0.0f, 8.0f, 0.0f, 8.0f, false);
    writer.Texture("w_center.png", 0.0f, 8.0f, 0.0f, 8.0f, false);
    writer.CloseSinglePage();
    engineFileSystem->Add("atlas.tovraatlas", writer.bytes);
    std::shared_ptr<CNiloAtlasManager> atlases = MakeAtlases();
    ASSERT_TRUE(atlases->LoadDescriptorsFromStream("atlas.tovraatlas"));
    std::string names[3];
    float rects[3][4] = {};
    uint32_t width = 0, height = 0;
    CLogRecorder log;
    EXPECT_FALSE(atlases->GetWideTextureInfo("w.png", 3, names, rects, width, height));
    EXPECT_TRUE(log.Has("Filed to get WideTexture info. Error calculating offsets for: w.png"));
}

TEST_F(AtlasTest, PageNarrowerThanOnePixelIsRefused)
{
    // A tiny page width would turn a large coordinate into an infinite rectangle.
    CAtlasWriter writer;
    writer.OpenSinglePage("thin.png", 1e-40f, 64.0f, 1);
    // 3e38 still fits a float, but dividing it by 1e-40 does not.
    writer.Texture("inthin.png", 3e38f, 3e38f, 0.0f, 8.0f, false);
    writer.CloseSinglePage();
    engineFileSystem->Add("atlas.tovraatlas", writer.bytes);
    std::shared_ptr<CNiloAtlasManager> atlases = MakeAtlases();
    // Refusing a page does not fail the file; its textures are just not registered.
    EXPECT_TRUE(atlases->LoadDescriptorsFromStream("atlas.tovraatlas"));
    EXPECT_FALSE(atlases->HasTexture("inthin.png"));
}

TEST_F(AtlasTest, PageOfSizeZeroIsRefusedAndChunkSmallerThanItsHeaderStopsTheFile)
{
    CAtlasWriter writer;
    // The chunks are written by hand because two pages are needed in one pack. They nest, so each
    // is closed before the one that holds it.
    const size_t data = writer.Open(ATLASDATA_CHUNK, 1);
    writer.U32(1);
    const size_t pack = writer.Open(ATLASPACK_CHUNK, 1);
    writer.U32(2);
    const size_t empty = writer.Open(ATLASTEXTURE_CHUNK, 1);
    writer.Str("zero.png");
    writer.F32(0.0f);
    writer.F32(64.0f);
    writer.U32(1);
    // A valid entry inside the refused page: it must not be registered, and the reader must still
    // arrive at the start of the next page.
    writer.Texture("inzero.png", 0.0f, 8.0f, 0.0f, 8.0f, false);
    writer.Close(empty);
    const size_t good = writer.Open(ATLASTEXTURE_CHUNK, 1);
    writer.Str("good.png");
    writer.F32(64.0f);
    writer.F32(64.0f);
    writer.U32(1);
    writer.Texture("ingood.png", 0.0f, 8.0f, 0.0f, 8.0f, false);
    writer.Close(good);
    writer.Close(pack);
    writer.Close(data);
    engineFileSystem->Add("atlas.tovraatlas", writer.bytes);

    CLogRecorder log;
    std::shared_ptr<CNiloAtlasManager> atlases = MakeAtlases();
    EXPECT_TRUE(atlases->LoadDescriptorsFromStream("atlas.tovraatlas"));
    EXPECT_FALSE(atlases->HasTexture("inzero.png"));
    EXPECT_TRUE(atlases->HasTexture("ingood.png"));
    EXPECT_TRUE(log.Has("Atlas page zero.png in atlas.tovraatlas has the invalid size 0x64"));

    // A chunk claiming fewer bytes than its own header.
    std::vector<uint8_t> tiny = writer.bytes;
    // The chunk size is a little-endian 32-bit number at bytes 2 to 5, so these two lines set the
    // outermost chunk's size to 3.
    tiny[2] = 3;
    tiny[3] = tiny[4] = tiny[5] = 0;
    engineFileSystem->Add("tiny.tovraatlas", tiny);
    EXPECT_FALSE(atlases->LoadDescriptorsFromStream("tiny.tovraatlas"));
    EXPECT_TRUE(log.Has("Atlas chunk 1 of 3 bytes in tiny.tovraatlas is smaller than its header"));
}

TEST_F(AtlasTest, DamagedAtlasFilesFailCleanly)
{
    const std::vector<uint8_t> original = MakeAtlasFile();
    std::shared_ptr<CNiloAtlasManager> atlases = MakeAtlases();
    // Every truncation.
    for (size_t length = 0; length < original.size(); ++length)
    {
        engineFileSystem->Add("cut.tovraatlas",
                              std::vector<uint8_t>(original.begin(), original.begin() + length));
        // Holds for every shorter length, the empty file included: a partly read atlas never
        // counts as loaded.
        EXPECT_FALSE(atlases->LoadDescriptorsFromStream("cut.tovraatlas")) << length;
    }
    // Every single-bit flip, and a few huge counts and sizes.
    for (size_t byte = 0; byte < original.size(); ++byte)
    {
        for (int bit = 0; bit < 8; ++bit)
        {
            std::vector<uint8_t> flipped = original;
            flipped[byte] ^= static_cast<uint8_t>(1u << bit);
            engineFileSystem->Add("flip.tovraatlas", flipped);
            // The result is not checked, since some flips, such as one in a name's letter, leave a
            // readable file. What matters is that the reader returns.
            atlases->LoadDescriptorsFromStream("flip.tovraatlas");
        }
        std::vector<uint8_t> saturated = original;
        // Makes any count or size this byte belongs to very large, more than a single flipped bit
        // may do.
        saturated[byte] = 0xFF;
        engineFileSystem->Add("flip.tovraatlas", saturated);
        atlases->LoadDescriptorsFromStream("flip.tovraatlas");
    }
    // The XML reader on cut documents.
    const std::string xml = kXmlAtlas;
    for (size_t length = 0; length < xml.size(); ++length)
    {
        engineFileSystem->Add("cut.xml", Bytes(xml.substr(0, length)));
        // As with the flipped bits, only returning from the call is required.
        atlases->LoadDescriptorsFromXml("cut.xml");
    }
    SUCCEED();
}
} // namespace
} // namespace Tovra::Test
