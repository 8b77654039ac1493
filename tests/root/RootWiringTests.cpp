// The engine root wired to its services: fonts read at start-up, text lookup through the dictionaries and the
// game's JSON values, resource resolution, the device answers and the XML check, each reached through the
// root as game code reaches it.
#include "RootTestSupport.h"

#include "core/Source/Base/NiloEnums.h"
#include "core/Source/BuildSettings/CBuildSettings.h"
#include "core/Source/BuildSettings/CBuildSettings_ResourcesSet.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/Interfaces/ILoadInfo.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/JSON/IJSONManager.h"
#include "core/Source/Localization/ILocaleSystem.h"
#include "core/Source/Particles/CEffectInstance2D.h"
#include "core/Source/Porting/IDeviceTypeInfo.h"
#include "core/Source/Porting/NiloServices.h"
#include "core/Source/Porting/ResourceResolution.h"
#include "core/Source/Root/NiloRegex.h"
#include "core/Source/Root/nilo.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/support/EffectFileBytes.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace Tovra::Test
{
namespace
{
// Builds a spreadsheet-style XML table with one row per text, the key in the first cell and the
// text in the second. Both go in unescaped, so they must not contain XML markup characters.
std::string Dictionary(const std::vector<std::pair<std::string, std::string>>& rows)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<Workbook>\n <Worksheet ss:Name=\"Texts\">\n  <Table>\n";
    for (const auto& [key, text] : rows)
        xml += "   <Row><Cell><Data ss:Type=\"String\">" + key +
               "</Data></Cell><Cell><Data ss:Type=\"String\">" + text + "</Data></Cell></Row>\n";
    xml += "  </Table>\n </Worksheet>\n</Workbook>\n";
    return xml;
}

// The content folder is named as the game's is: its language copies lie beside it as Game_xx.
class RootWiring : public CRootFolderTest
{
protected:
    RootWiring() : CRootFolderTest("root_wiring", "Game") {}
    // A test that assigns m_Params.m_Options anew loses the pair set here and has to include it
    // again, or the start will look for the package.
    void SetUp() override
    {
        CRootFolderTest::SetUp();
        // Loose files only: a folder named Game otherwise needs its obligatory package.
        m_Params.m_Options = {{"FileSystem.NoPacks", "1"}};
    }

    // Initialize answers the INilo interface, while the tests also call members of CNilo, so the
    // root is fetched again under its own type. Null means that the start failed, and callers
    // check for it before using the result.
    CNilo* Start()
    {
        if (!CNilo::Initialize(m_Params))
            return nullptr;
        return CNilo::Nilo();
    }

    // The copy of the content for one language, beside the content folder.
    std::filesystem::path LanguageFolder(const std::string& code) const
    {
        // For "de" this is Game_de in the same parent folder as Game, not a folder inside it.
        return m_Content.parent_path() / ("Game_" + code);
    }
};

// The capitals are deliberate: the root lists these fonts as "default" and "title", so names are
// compared in lower case.
const char kBuiltInFonts[] = "<fontscript>\n"
                             " <font name=\"Default\" source=\"fonts/arial.ttf\" size=\"16\"/>\n"
                             " <font name=\"Title\" source=\"fonts/arial.ttf\" size=\"30\"/>\n"
                             "</fontscript>\n";
// "title" collides with the built-in "Title", and its gensize of 44 differs from its size of 40,
// so a test can tell which of the two a lookup uses. The element names and the language "DE" vary
// in case to show that neither depends on it.
const char kGameFonts[] = "<FontScript>\n"
                          " <font name=\"title\" source=\"fonts/serif.ttf\" size=\"40\" gensize=\"44\"/>\n"
                          " <Language name=\"DE\">\n"
                          "  <font name=\"umlaut\" source=\"fonts/serif_de.ttf\" size=\"20\"/>\n"
                          " </Language>\n"
                          " <language name=\"fr\">\n"
                          "  <font name=\"accent\" source=\"fonts/serif_fr.ttf\" size=\"20\"/>\n"
                          " </language>\n"
                          "</FontScript>\n";
} // namespace

TEST_F(RootWiring, StartUpReadsTheBuiltInAndTheGameFontScripts)
{
    WriteFile(m_Content / "nilo.nilofont", kBuiltInFonts);
    WriteFile(m_Content / "fonts.nilofont", kGameFonts);
    // The file's content does not matter. Writing it creates the Game_de folder, which makes
    // German an available language copy.
    WriteFile(LanguageFolder("de") / "placeholder.txt", "de");
    m_Params.m_Language = "de";
    CCapturedLog log;
    CNilo* root = Start();
    ASSERT_NE(root, nullptr);

    // The game's script replaces the built-in "title"; the language block of the current language applies,
    // whatever its letter case, and the other language's block does not.
    const std::vector<std::string> expected = {"default", "title", "umlaut"};
    EXPECT_EQ(root->GetFontNames(), expected);
    EXPECT_EQ(log.CountLine("Font title already exist! Changing to new one!"), 1);
    // The language has to be settled before the font scripts are read, because it decides which
    // language block applies.
    EXPECT_LT(log.FindLine("Loading locale files done."),
              log.FindLine("Font title already exist! Changing to new one!"));

    SFontDefinition title;
    ASSERT_TRUE(root->GetFont("title", title));
    EXPECT_EQ(title.m_Source, "fonts/serif.ttf");
    EXPECT_EQ(title.m_Size, 40);
    EXPECT_EQ(title.m_GenSize, 44);
    // Every definition read carries the default characters, and each (source, size) pair has its set.
    EXPECT_TRUE(title.m_Characters.count(32) && title.m_Characters.count(687));
    CCharacterSet characters;
    // Character sets are filed under the source and the generation size, not the nominal size: the
    // font has size 40 and gensize 44, so 44 finds a set and 40 finds none.
    EXPECT_TRUE(root->GetFontCharacters("fonts/serif.ttf", 44, characters));
    EXPECT_TRUE(characters.count(65));
    EXPECT_FALSE(root->GetFontCharacters("fonts/serif.ttf", 40, characters));
    // The resource name is the source in capitals with its dot turned into an underscore, followed
    // by the generation size: fonts/serif.ttf at 44 gives FONTS/SERIF_TTF_44.
    EXPECT_EQ(root->GetFontResourceName(title), "FONTS/SERIF_TTF_44");

    // What the renderer is given: the same settings, and the characters of the definition it fills left as
    // they were.
    SFontDefinition settings;
    // A marker that no font script supplies on its own, so it can be recognised after the call.
    // GetFont would overwrite it with the stored characters.
    settings.m_Characters = {7};
    ASSERT_TRUE(root->GetFontSettings("title", settings));
    EXPECT_EQ(settings.m_Source, title.m_Source);
    EXPECT_EQ(settings.m_Size, title.m_Size);
    EXPECT_EQ(settings.m_GenSize, title.m_GenSize);
    EXPECT_EQ(settings.m_Dynamic, title.m_Dynamic);
    EXPECT_EQ(settings.m_Characters, CCharacterSet{7});
    EXPECT_FALSE(root->GetFontSettings("nobody", settings));
}

TEST_F(RootWiring, DeviceNamedFontScriptWinsOverTheSetting)
{
    WriteFile(m_Content / "fonts.nilofont", kGameFonts);
    // The prefix is the name of the device the root starts with by default, which is "windows".
    WriteFile(m_Content / "windows_fonts.nilofont",
              "<fontscript><font name=\"Windowed\" source=\"w.ttf\"/></fontscript>");
    CNilo* root = Start();
    ASSERT_NE(root, nullptr);
    // The device's script replaces the general one and is not merged with it: "title" from
    // fonts.nilofont is absent.
    EXPECT_EQ(root->GetFontNames(), std::vector<std::string>{"windowed"});
}

TEST_F(RootWiring, FontTableOperationsKeepCharactersAndGenerationSets)
{
    CNilo* root = Start();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->GetFontNames().empty());

    // A definition added by hand keeps exactly the characters it came with. Unlike one read from a
    // script, it does not get the default characters as well.
    SFontDefinition added;
    added.m_Source = "a.ttf";
    added.m_GenSize = 20;
    added.m_Characters = {0x4E2D};
    EXPECT_TRUE(root->AddFont("hand", added));
    // A name already in use is refused and the stored definition stays as it was, which the lookup
    // below confirms.
    EXPECT_FALSE(root->AddFont("hand", SFontDefinition()));
    SFontDefinition stored;
    ASSERT_TRUE(root->GetFont("hand", stored));
    EXPECT_EQ(stored.m_Characters, added.m_Characters);

    // UpdateFont takes over the source and sizes but ignores the new characters {1, 2, 3}. The
    // font keeps its original set, and that set is also what gets filed under the new pair of
    // b.ttf and 22.
    SFontDefinition updated;
    updated.m_Source = "b.ttf";
    updated.m_GenSize = 22;
    updated.m_Characters = {1, 2, 3};
    EXPECT_TRUE(root->UpdateFont("hand", updated));
    EXPECT_FALSE(root->UpdateFont("nobody", updated));
    ASSERT_TRUE(root->GetFont("hand", stored));
    EXPECT_EQ(stored.m_Source, "b.ttf");
    EXPECT_EQ(stored.m_Characters, added.m_Characters);
    CCharacterSet characters;
    ASSERT_TRUE(root->GetFontCharacters("b.ttf", 22, characters));
    EXPECT_EQ(characters, added.m_Characters);

    EXPECT_TRUE(root->RemoveFont("hand"));
    // Removing a font that is no longer there is reported by the result and changes nothing.
    EXPECT_FALSE(root->RemoveFont("hand"));
    EXPECT_FALSE(root->GetFont("hand", stored));
}

TEST_F(RootWiring, LocalizeReadsTheDictionaryAndTheJsonValuesInTheCurrentLanguage)
{
    // Both files have the same name and the same key, so the text that comes back shows which copy
    // was read. With the language "de" the copy in Game_de wins over the one in the content
    // folder.
    WriteFile(m_Content / "text.xml", Dictionary({{"greeting", "Hello"}}));
    WriteFile(LanguageFolder("de") / "text.xml", Dictionary({{"greeting", "Hallo"}}));
    m_Params.m_Language = "de";
    CCapturedLog log;
    CNilo* root = Start();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->GetLocaleSystem(), nullptr);
    EXPECT_TRUE(log.HasLine("Selected language: de"));
    EXPECT_TRUE(log.HasLine("  Loading dictionary file text.xml"));

    std::string out;
    EXPECT_TRUE(Localize("greeting", out));
    EXPECT_EQ(out, "Hallo");

    // The JSON store follows the root's language.
    root->GetJSONManager()->InsertJsonData(R"({"title": {"en": "Title", "de": "Titel"}})");
    // The "json:" prefix sends the lookup to the JSON store instead of the dictionaries. On a miss
    // the output is the whole key with its prefix, and the result is false.
    EXPECT_TRUE(Localize("json:title", out));
    EXPECT_EQ(out, "Titel");
    EXPECT_FALSE(Localize("json:missing", out));
    EXPECT_EQ(out, "json:missing");
}

// The fixture has only prepared its folders, as Start is never called. Localize must cope with a
// missing root and still fill the output with the key.
TEST_F(RootWiring, LocalizeWithoutARootGivesTheKeyBack)
{
    std::string out;
    EXPECT_FALSE(Localize("json:title", out));
    EXPECT_EQ(out, "json:title");
    EXPECT_FALSE(Localize("greeting", out));
    EXPECT_EQ(out, "greeting");
}

TEST_F(RootWiring, ResolvesMoviesAndResourcesThroughTheCurrentDevice)
{
    // Content files are found by their bare names, wherever they lie below the root.
    WriteFile(m_Content / "movies" / "intro.tovramovie",
              "<movie source=\"movies/intro.ogv\">\n"
              " <override device=\"iphone\" source=\"movies/intro_small.ogv\"/>\n"
              " <override device=\"WINDOWS\" source=\"movies/intro_hd.webm\"/>\n"
              " <override quality=\"high\" source=\"movies/intro_high.ogv\"/>\n"
              "</movie>\n");
    CNilo* root = Start();
    ASSERT_NE(root, nullptr);

    // The entry already in the list shows that results are appended. The descriptor resolves to
    // the override for the current device, matched in any letter case. Clip.OGV exists nowhere on
    // the disk and still comes back in lower case, since a plain movie name stands for itself. The
    // picture is refused and adds nothing, which leaves three entries.
    std::vector<std::string> files = {"kept"};
    EXPECT_TRUE(root->ResolveResourceFile("Intro.TovraMovie", files));
    EXPECT_TRUE(root->ResolveResourceFile("Clip.OGV", files));
    EXPECT_FALSE(root->ResolveResourceFile("picture.png", files));
    const std::vector<std::string> expected = {"kept", "movies/intro_hd.webm", "clip.ogv"};
    EXPECT_EQ(files, expected);

    // Given a quality, the device override is passed over: 3 takes the source marked "high", and 0
    // takes the movie's own source even though an override for windows exists.
    std::string movie = "unchanged";
    EXPECT_TRUE(root->ResolveMovieFile("intro.tovramovie", movie, 3));
    EXPECT_EQ(movie, "movies/intro_high.ogv");
    EXPECT_TRUE(root->ResolveMovieFile("intro.tovramovie", movie, 0));
    EXPECT_EQ(movie, "movies/intro.ogv");
    // Reset so that the check after the failed call shows the output was left alone and is not a
    // result from above.
    movie = "unchanged";
    EXPECT_FALSE(root->ResolveMovieFile("outro.tovramovie", movie, kResolveByDevice));
    EXPECT_EQ(movie, "unchanged");
}

namespace
{
// A prepared build's load information, as its package carries it: one set for every device, with the
// dictionaries it ships and the container its movies were converted to.
std::string PreparedBuild(const std::vector<std::string>& textFiles, int32_t movieContainer)
{
    std::shared_ptr<CHierarchy> document = CHierarchy::Create(false, false);
    document->SetName("prepared");
    auto build = document->CreateObject<CBuildSettings_LoadInfo>("Build", nullptr);
    // The group has no parent at first and is attached to the build object further down. The set
    // is created inside the group, so it travels with it.
    auto group = document->CreateObject<CBuildSettings_ResSetGroup>("Group", nullptr);
    auto set = document->CreateObject<CBuildSettings_ResSetLoadInfo>("Set", group);
    set->m_TextFiles = textFiles;
    set->m_TargetFormat.m_Container = movieContainer;
    build->SetResourcesSetsGroup(group);
    std::shared_ptr<IStream> memory = MemoryStream::Create("loadinfo.nilobin");
    document->SaveToStream(StreamWriter::Create(memory, false));
    document->Finalize();
    // The bytes are copied out because the stream goes away when the function returns. The length
    // is passed explicitly, as binary data may contain zero bytes that would otherwise end the
    // string early.
    return std::string(reinterpret_cast<const char*>(memory->GetData()), memory->GetSize());
}

bool LoadPreparedBuild(INilo& root, const std::string& bytes)
{
    // Asks with false because the load information has not been loaded yet at this point, and a
    // request for a ready one would come back empty. The data goes into the root's own object, so
    // the root uses it from then on.
    const std::shared_ptr<ILoadInfo> loadInfo = root.GetLoadInfo(false);
    return loadInfo &&
           loadInfo->Load(StreamReader::Create(
               MemoryStream::CreateFromData(bytes.data(), static_cast<uint32_t>(bytes.size()), false, true),
               true));
}
} // namespace

TEST_F(RootWiring, APreparedBuildNamesTheDictionariesAndTheMoviesOfItsSet)
{
    WriteFile(m_Content / "text.xml", Dictionary({{"greeting", "Hello"}}));
    WriteFile(m_Content / "shipped.xml", Dictionary({{"farewell", "Goodbye"}}));
    WriteFile(m_Content / "movies" / "clip.mp4", "video");
    CNilo* root = Start();
    ASSERT_NE(root, nullptr);
    std::string out;
    ASSERT_TRUE(Localize("greeting", out)) << "loose content loads the device's dictionaries";

    ASSERT_TRUE(LoadPreparedBuild(*root, PreparedBuild({"shipped.xml"}, 2)));
    // The dictionaries are loaded again now that the root knows the set. "greeting" is gone
    // afterwards, so loading replaces the earlier texts and does not add to them.
    root->GetLocaleSystem()->LoadDictionaries(std::string());
    EXPECT_TRUE(Localize("farewell", out));
    EXPECT_EQ(out, "Goodbye");
    EXPECT_FALSE(Localize("greeting", out)) << "the set's list replaces the device's";
    root->GetLocaleSystem()->LoadDictionaries("text.xml");
    EXPECT_TRUE(Localize("greeting", out)) << "a list of its own still wins";

    // A descriptor the build converted away stands for the file of the set's container, when there is one.
    struct
    {
        int32_t m_Container;
        bool m_Found;
        const char* m_Movie;
    } cases[] = {{2, true, "clip.mp4"}, {1, false, "clip.webm"}, {7, false, "clip.Unknown"}};
    // The container decides the extension that replaces the descriptor's. 2 gives clip.mp4, which
    // exists. 1 gives clip.webm, which does not, so the answer is false, but the output still
    // holds the derived name. A number without a known container gives the extension "Unknown".
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Container);
        ASSERT_TRUE(LoadPreparedBuild(*root, PreparedBuild({"shipped.xml"}, c.m_Container)));
        std::string movie;
        EXPECT_EQ(SceneServices().m_Environment->ResolveMovieFile("clip.tovramovie", movie, kResolveByDevice),
                  c.m_Found);
        EXPECT_EQ(movie, c.m_Movie);
    }
}

TEST_F(RootWiring, AnEffectResolvesToTheTexturesOfItsEmitters)
{
    // Two emitters with different textures, so the result shows both that each one is visited and
    // that their order is kept.
    CEffectInstance2D effect;
    effect.m_Emitters.resize(2);
    effect.m_Emitters[0].m_Texture = "flame.png";
    effect.m_Emitters[1].m_Texture = "smoke.png";
    WriteFile(m_Content / "fx" / "glow.tovraeffect", Tovra::Test::CEffectFileBytes::Write(effect, 3));
    CNilo* root = Start();
    ASSERT_NE(root, nullptr);
    std::vector<std::string> files;
    // The name is asked for in mixed case while the file on disk is in lower case, so the lookup
    // must not depend on case.
    EXPECT_TRUE(root->ResolveResourceFile("FX/Glow.TovraEffect", files));
    EXPECT_EQ(files, (std::vector<std::string>{"flame.png", "smoke.png"}));
    // The scene asks the same question of the root.
    ASSERT_NE(SceneServices().m_Environment, nullptr);
    // Results are appended, so without this the list would hold four names after the second
    // question and not two.
    files.clear();
    // The file on disk ends in .tovraeffect. The .nilo_effect extension is accepted as another
    // name for the same effect.
    EXPECT_TRUE(SceneServices().m_Environment->ResolveResourceFile("fx/glow.nilo_effect", files));
    EXPECT_EQ(files.size(), 2u);
}

TEST_F(RootWiring, PlatformQuestionsFollowTheCurrentDevice)
{
    // Desktop and mobile are not opposites: linux_900p has a platform of its own and is neither.
    // An unknown device gives platform -1, for which both answers are false.
    struct SCase
    {
        const char* m_Device;
        int32_t m_Platform;
        bool m_Desktop;
        bool m_Mobile;
    };
    const SCase cases[] = {
        {"windows", 0, true, false},
        {"ipad3", 2, false, true},
        {"linux_900p", 8, false, false},
        {"no_such_device", -1, false, false},
    };
    for (const SCase& row : cases)
    {
        m_Params.m_DeviceName = row.m_Device;
        ASSERT_NE(Start(), nullptr) << row.m_Device;
        EXPECT_TRUE(IsPlatform(row.m_Platform)) << row.m_Device;
        EXPECT_EQ(IsDesktopPlatform(), row.m_Desktop) << row.m_Device;
        EXPECT_EQ(IsMobilePlatform(), row.m_Mobile) << row.m_Device;
        // Ends the root before the next row, because Initialize would otherwise answer the running
        // one with its old device.
        CNilo::Finalize();
    }
    // Without a root the answers are the same as for an unknown device: platform -1 and not a
    // desktop.
    EXPECT_TRUE(IsPlatform(-1));
    EXPECT_FALSE(IsDesktopPlatform());
}

TEST_F(RootWiring, ScreenDpiComesFromAForcedDeviceOnly)
{
    // The device alone does not set the density. While it is not forced, the root reports the
    // general 96 and not the 264 of the ipad3.
    m_Params.m_DeviceName = "ipad3";
    CNilo* root = Start();
    ASSERT_NE(root, nullptr);
    EXPECT_FLOAT_EQ(root->GetScreenDPI(), 96.0f);
    CNilo::Finalize();

    // Stays set for the third start too, which shows that a forced device without a known
    // configuration falls back to 96. The root pointer is fetched again after each Finalize, since
    // the earlier one no longer points at a live root.
    m_Params.m_DeviceForced = 1;
    root = Start();
    ASSERT_NE(root, nullptr);
    EXPECT_FLOAT_EQ(root->GetScreenDPI(), 264.0f);
    CNilo::Finalize();

    m_Params.m_DeviceName = "unknown";
    root = Start();
    ASSERT_NE(root, nullptr);
    EXPECT_FLOAT_EQ(root->GetScreenDPI(), 96.0f);
}

TEST_F(RootWiring, LowResourceLimitOfTheDeviceReachesTheFileSystem)
{
    struct SCase
    {
        const char* m_Device;
        int32_t m_Mode;
        float m_Width;
        bool m_Low;
    };
    const SCase cases[] = {
        {"iphone", 0, 0.0f, true},    // first display mode 480 x 320 within 480:320
        {"iphone", 0, 481.0f, false}, // a window wider than the limit
        {"iphone", 2, 0.0f, false},   // forced off
        {"windows", 0, 0.0f, false},  // no limit on the device
        {"windows", 1, 0.0f, true},   // forced on
    };
    for (const SCase& row : cases)
    {
        m_Params.m_DeviceName = row.m_Device;
        m_Params.m_LowResourcesMode = row.m_Mode;
        m_Params.m_WindowWidth = row.m_Width;
        // A window size counts only when both sides are positive, so a row without a width leaves
        // both at 0 and the device's first display mode is measured instead. The row with 481 x
        // 320 goes past the limit of 480 by a single pixel, in width alone.
        m_Params.m_WindowHeight = row.m_Width > 0.0f ? 320.0f : 0.0f;
        CNilo* root = Start();
        ASSERT_NE(root, nullptr) << row.m_Device;
        EXPECT_EQ(root->GetFileSystem()->IsLowResource(), row.m_Low) << row.m_Device << " " << row.m_Mode;
        CNilo::Finalize();
    }
}

TEST_F(RootWiring, ValidateXmlFileReadsThroughTheRootsFileSystem)
{
    WriteFile(m_Content / "good.xml", "<a><b/></a>");
    WriteFile(m_Content / "bad.xml", "<a>\r\n<b></c></a>");
    WriteFile(m_Content / "empty.xml", "");
    ASSERT_NE(Start(), nullptr);
    std::string error;
    EXPECT_TRUE(ValidateXmlFile("good.xml", error));
    EXPECT_FALSE(ValidateXmlFile("empty.xml", error));
    // An empty file is rejected without a message, so callers cannot rely on the error text alone
    // to notice a failure.
    EXPECT_TRUE(error.empty());
    EXPECT_FALSE(ValidateXmlFile("bad.xml", error));
    // rfind with position 0 matches only at the start of the text, so the column number and the
    // wording after it are left open.
    EXPECT_EQ(error.rfind("Line 2, Column ", 0), 0u) << error;
}

TEST_F(RootWiring, ShutdownReleasesRemovedXmlChildren)
{
    ASSERT_NE(Start(), nullptr);
    std::shared_ptr<CXMLNodeEx> document = CXMLNodeEx::Create();
    document->AddChild();
    // The removed child is not freed at once but counted among the kept nodes, and that count is
    // not tied to one document. The shutdown clears it although the document is still held here.
    document->RemoveChild(0);
    EXPECT_GT(CXMLNodeEx::KeptNodeCount(), 0u);
    CNilo::Finalize();
    EXPECT_EQ(CXMLNodeEx::KeptNodeCount(), 0u);
}

// The lock belongs to the class and not to a root, so it works without a start. The plain bool is
// enough because, while the other thread runs, it is touched only by the thread that holds the
// lock.
TEST_F(RootWiring, GuidRemapLockExcludesOtherThreads)
{
    CNilo::EnterGuidRemapLock();
    bool entered = false;
    std::thread other(
        [&]
        {
            CNilo::EnterGuidRemapLock();
            entered = true;
            CNilo::LeaveGuidRemapLock();
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(entered);
    // Has to come before the join: the other thread is waiting for the lock, and joining it first
    // would leave both waiting forever.
    CNilo::LeaveGuidRemapLock();
    other.join();
    EXPECT_TRUE(entered);
}

TEST_F(RootWiring, ReservedOperationsAndBuildSettingsAnswerNothing)
{
    CNilo* root = Start();
    ASSERT_NE(root, nullptr);
    // Calls go through the interface, as they do for code that knows only INilo. The answers are
    // null and not an error, so such callers have to check them.
    INilo* nilo = root;
    nilo->ReservedPointerOperation(nullptr);
    EXPECT_EQ(nilo->ReservedEmptyGetter(), nullptr);
    EXPECT_EQ(nilo->GetBuildSettings(), nullptr);
    EXPECT_EQ(nilo->GetGfxFont("missing"), nullptr);
}

// A search may match in the middle of the text unless the pattern is anchored, which is why
// "^font" fails on a path that begins with "Game/". The last check counts four matches in "axxb":
// an empty one before the a, "xx", an empty one before the b, and an empty one at the end.
TEST(RootRegex, MatchesAnywhereAndFindsEachMatchAfterThePrevious)
{
    EXPECT_TRUE(RegexSearch("font_.*\\.stex", "Game/font_title.stex"));
    EXPECT_FALSE(RegexSearch("^font", "Game/font_title.stex"));
    EXPECT_EQ(RegexReplaceAll("a1b22c", "([0-9]+)", "<$1>"), "a<1>b<22>c");
    const std::vector<std::string> found = RegexFindAllMatches("[a-z]+", "ab12cd3e");
    EXPECT_EQ(found, (std::vector<std::string>{"ab", "cd", "e"}));
    // An empty match moves the search on instead of finding itself forever.
    EXPECT_EQ(RegexFindAllMatches("x*", "axxb").size(), 4u);
}

TEST(RootRegex, BadPatternsAndRunawayMatchesFailWithALogLine)
{
    CCapturedLog log;
    // A bad pattern behaves as if nothing matched: the search is false, the replacement returns
    // the text unchanged and the list is empty. The log is the only sign of the mistake, with at
    // least one line for each of the three calls.
    EXPECT_FALSE(RegexSearch("(", "text"));
    EXPECT_EQ(RegexReplaceAll("text", "[", "x"), "text");
    EXPECT_TRUE(RegexFindAllMatches("(", "text").empty());
    EXPECT_GE(log.Lines().size(), 3u);
    // Nested repetition over a long text: refused or stopped at the match limit, never a crash.
    const std::string text(40000, 'a');
    // The text contains no b, so false is the right answer whether the search finishes or gives
    // up. A run of a's can be divided between "a" and "aa" in a number of ways that grows
    // exponentially with its length, which makes trying them all hopeless at 40000 characters.
    EXPECT_FALSE(RegexSearch("(a|aa)+$b", text));
}
} // namespace Tovra::Test
