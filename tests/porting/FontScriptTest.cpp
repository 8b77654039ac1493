// Font definitions read from and written to font scripts, the font map, the generation sets and the
// localisation test's per-language fonts.

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Source/FileSystem/CFileSystem.h"
#include "newrenderer/Source/ResourceManagers/FontScript.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "tests/porting/PortingTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace Tovra;
using namespace Tovra::Test;
namespace fs = std::filesystem;

namespace
{
// Loads small font scripts from a scratch folder and checks the fonts, sizes and files that come
// out. In the fixture tests the order is fixed: write the files, call Start, set the fields of
// this environment, then load. The script object asks the environment for its settings when it
// loads, so a test can change a field and load again. Tests of a single definition need no files;
// they build a node with FontNode, read it with ReadFontNode and turn the result back into text
// with Saved.
class CFontEnvironment : public IFontScriptEnvironment
{
public:
    IFileSystem* GetFileSystem() override { return fileSystem; }
    std::string GetDeviceName() override { return deviceName; }
    void GetLocalizedCharacters(CCharacterSet& characters) override
    {
        // Adds to the caller's set and does not clear it, so characters already collected stay.
        characters.insert(localized.begin(), localized.end());
    }
    std::string GetFontFileSetting() override { return fontFileSetting; }
    bool IsLocalizeTest() override { return localizeTest; }
    std::vector<std::string> GetLocalizeTestLanguages() override { return languages; }
    std::string GetLocalizeTestFolder() override { return localizeTestFolder; }
    bool IsUseAtlas() override { return useAtlas; }

    // Not owned. Null until the fixture's Start sets it, so loading a file before Start has no
    // file system to read from.
    IFileSystem* fileSystem = nullptr;
    std::string deviceName = "windows";
    // Code points standing for the dictionaries' characters; left empty, a load has just the
    // built-in range.
    std::vector<uint32_t> localized;
    std::string fontFileSetting = "fonts.nilofont";
    bool localizeTest = false;
    std::vector<std::string> languages;
    std::string localizeTestFolder;
    bool useAtlas = false;
};

// Values stay text, so number parsing and range checks are exercised in ReadFontNode just as they
// are for a script file.
std::shared_ptr<CXMLNodeEx> FontNode(std::initializer_list<std::pair<const char*, const char*>> attributes)
{
    std::shared_ptr<CXMLNodeEx> node = CXMLNodeEx::Create();
    node->SetName("font");
    for (const auto& [name, value] : attributes)
        node->SetAttribute(name, value);
    return node;
}

// The attributes SaveFontNode writes, as "name=value" pieces.
std::string Saved(const std::string& fontName, const SFontDefinition& definition)
{
    std::shared_ptr<CXMLNodeEx> parent = CXMLNodeEx::Create();
    // EXPECT and not ASSERT, because the fatal macros return without a value and cannot be used in
    // a function that returns a string.
    EXPECT_TRUE(CFontScript::SaveFontNode(parent.get(), fontName, definition));
    std::shared_ptr<IXMLNode> font = parent->GetChild(0u);
    EXPECT_STREQ(font->GetName(), "font");
    std::string text;
    // This list sets the order of the pieces, not the order in which they were written. A missing
    // attribute leaves no piece, so a comparison with the full text also proves what was not
    // saved. A new attribute must be added here or it goes unnoticed.
    for (const char* name :
         {"name", "source", "size", "gensize", "lineheight", "ascender", "descender", "baselineyoffset",
          "characterwidthoffset", "shadowoffset", "shadowcolor", "dynamic"})
    {
        if (font->HasAttribute(name))
            text += std::string(text.empty() ? "" : " ") + name + "=" + font->GetAttribute(name);
    }
    return text;
}

class FontScriptTest : public ::testing::Test
{
protected:
    // Named after the running test, so that tests do not share a folder.
    FontScriptTest() : m_Scratch(::testing::UnitTest::GetInstance()->current_test_info()->name()) {}

    // Kept out of the constructor so that a test can put its files in place before the file system
    // is initialized. Tests that load files must call it, since it also hands the file system to
    // the environment.
    void Start()
    {
        m_FileSystemEnvironment = std::make_unique<CFileSystemTestEnvironment>(Game().string());
        m_FileSystem = std::make_unique<CFileSystem>(m_FileSystemEnvironment.get());
        EXPECT_TRUE(m_FileSystem->Initialize(true, false));
        m_Environment.fileSystem = m_FileSystem.get();
    }
    fs::path Game() const { return m_Scratch.Path() / "Game"; }

    // Members are destroyed in reverse order, and this order relies on it: the script goes before
    // the environment it points to, the file system before its own environment, and the folder
    // last, when nothing uses its files any more.
    CScratchFolder m_Scratch;
    std::unique_ptr<CFileSystemTestEnvironment> m_FileSystemEnvironment;
    std::unique_ptr<CFileSystem> m_FileSystem;
    CFontEnvironment m_Environment;
    // Takes the address of m_Environment, which therefore has to stay declared above it.
    CFontScript m_Script{&m_Environment};
};
} // namespace

TEST(FontDefinitionTest, GenerationSizeIsComputedFromSizeAndScale)
{
    SFontDefinition definition;
    ASSERT_TRUE(CFontScript::ReadFontNode(FontNode({{"size", "20"}}).get(), 0.46875f, definition));
    EXPECT_EQ(definition.m_Size, 20);
    // 20 * 0.46875 is 9.375, which becomes 9.
    EXPECT_EQ(definition.m_GenSize, 9);
    EXPECT_FALSE(definition.m_GenSizeGiven);
    // Written although the script did not give it, because 9 differs from the size of 20 and would
    // otherwise be lost.
    EXPECT_EQ(Saved("title", definition), "name=title source= size=20 gensize=9");

    SFontDefinition given;
    CFontScript::ReadFontNode(FontNode({{"size", "20"}, {"gensize", "30"}}).get(), 0.46875f, given);
    // A given generation size is taken as it is; the scale would have made it 9.
    EXPECT_EQ(given.m_GenSize, 30);
    EXPECT_TRUE(given.m_GenSizeGiven);

    SFontDefinition defaults;
    CFontScript::ReadFontNode(FontNode({{"source", "a.ttf"}}).get(), 0.9375f, defaults);
    // Without a size attribute the size is 12, and 12 * 0.9375 = 11.25 gives 11.
    EXPECT_EQ(defaults.m_Size, 12);
    EXPECT_EQ(defaults.m_GenSize, 11);

    SFontDefinition same;
    same.m_Size = 12;
    same.m_GenSize = 12;
    same.m_GenSizeGiven = false;
    // Equal sizes with none given: the attribute is left out. When it was given it is written even
    // if equal, as the round trip of the 24 point font below shows.
    EXPECT_EQ(Saved("body", same), "name=body source= size=12");
    EXPECT_FALSE(CFontScript::ReadFontNode(nullptr, 1.0f, same));
}

TEST(FontDefinitionTest, OutOfRangeSizesFallBackToSoundValues)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A size outside 1 to 4096 is replaced by 12 with a log line, including one too big for 32
    // bits. A bad generation size is dropped and computed instead: 20 at scale 0.5 gives 10, not
    // 100000. A NaN or negative scale counts as 1, and a result out of range is pulled back to the
    // limit, so 1 * 0.01 ends at 1 and not 0. Odd scales cause no log line.
    struct
    {
        const char* size;
        // Null leaves the attribute out, which is a different case from a bad text.
        const char* gensize;
        float scale;
        int32_t expectedSize;
        int32_t expectedGenSize;
        bool warned;
    } cases[] = {
        {"-5", nullptr, 1.0f, 12, 12, true},
        {"99999999999", nullptr, 1.0f, 12, 12, true},
        {"4096", nullptr, 1.0f, 4096, 4096, false},
        {"4097", nullptr, 1.0f, 12, 12, true},
        {"20", "-3", 1.0f, 20, 20, true},
        {"20", "100000", 0.5f, 20, 10, true},
        {"20", nullptr, nan, 20, 20, false},
        {"20", nullptr, -2.0f, 20, 20, false},
        {"4000", nullptr, 1e30f, 4000, CFontScript::kMaxFontSize, false},
        {"1", nullptr, 0.01f, 1, 1, false},
    };
    for (const auto& row : cases)
    {
        CLogRecorder log;
        std::shared_ptr<CXMLNodeEx> node = FontNode({{"name", "f"}, {"size", row.size}});
        if (row.gensize)
            node->SetAttribute("gensize", row.gensize);
        SFontDefinition definition;
        CFontScript::ReadFontNode(node.get(), row.scale, definition);
        EXPECT_EQ(definition.m_Size, row.expectedSize) << row.size;
        EXPECT_EQ(definition.m_GenSize, row.expectedGenSize) << row.size;
        // Counts lines of any kind, so a row marked false also demands that nothing else is
        // logged.
        EXPECT_EQ(log.Lines().size() > 0, row.warned) << row.size;
    }
}

TEST(FontDefinitionTest, DynamicShadowAndMetricsRoundTrip)
{
    // "1" and words starting with t in either case switch it on; "yes" does not, and neither does
    // empty text.
    struct
    {
        const char* text;
        bool dynamic;
    } dynamics[] = {{"1", true},  {"T", true},    {"t", true}, {"True", true},
                    {"0", false}, {"yes", false}, {"", false}};
    for (const auto& row : dynamics)
    {
        SFontDefinition definition;
        CFontScript::ReadFontNode(FontNode({{"dynamic", row.text}}).get(), 1.0f, definition);
        EXPECT_EQ(definition.m_Dynamic, row.dynamic) << row.text;
    }

    SFontDefinition flat;
    CFontScript::ReadFontNode(FontNode({{"shadowoffset", "0:0"}, {"shadowcolor", "1:0:0:1"}}).get(), 1.0f,
                              flat);
    // A zero offset means no shadow even when a colour is given. The colour is still read, but
    // saving leaves both attributes out, as the text for "plain" shows.
    EXPECT_FALSE(flat.m_HasShadow);
    EXPECT_EQ(flat.m_ShadowColor, (color{1, 0, 0, 1}));

    SFontDefinition full;
    CFontScript::ReadFontNode(FontNode({{"source", "Fonts/arial.ttf"},
                                        {"size", "24"},
                                        {"gensize", "24"},
                                        {"lineheight", "0"},
                                        {"ascender", "-2"},
                                        {"baselineyoffset", "3"},
                                        {"characterwidthoffset", "-1"},
                                        {"shadowoffset", "2:-1.5"},
                                        {"shadowcolor", "0:0:0:0.5"},
                                        {"dynamic", "t"}})
                                  .get(),
                              1.0f, full);
    // Being present is what counts, not being non-zero: a line height of 0 is kept and written
    // back, while the descender, which is absent, must stay absent.
    EXPECT_TRUE(full.m_HasLineHeight);
    EXPECT_TRUE(full.m_HasAscender);
    EXPECT_FALSE(full.m_HasDescender);
    EXPECT_TRUE(full.m_HasShadow);
    // The flag is normalised on the way out: "t" was read and "true" is written.
    EXPECT_EQ(Saved("Title", full),
              "name=Title source=Fonts/arial.ttf size=24 gensize=24 lineheight=0 ascender=-2 "
              "baselineyoffset=3 characterwidthoffset=-1 shadowoffset=2:-1.5 "
              "shadowcolor=0:0:0:0.5 dynamic=true");
    EXPECT_EQ(Saved("plain", flat), "name=plain source= size=12");
    EXPECT_FALSE(CFontScript::SaveFontNode(nullptr, "x", flat));
}

TEST(FontDefinitionTest, ResourceNameIsUpperCaseSourceAndGenerationSize)
{
    // The dots become underscores, each one of them, and the slash stays: "a.b.otf" at 9 gives
    // "A_B_OTF_9".
    struct
    {
        const char* source;
        int32_t gensize;
        const char* expected;
    } cases[] = {
        {"Fonts/arial.ttf", 24, "FONTS/ARIAL_TTF_24"},
        {"a.b.otf", 9, "A_B_OTF_9"},
        {"plain", 12, "PLAIN_12"},
    };
    for (const auto& row : cases)
    {
        SFontDefinition definition;
        // Just these two fields go into the name, so fonts that share source and generation size
        // share one resource.
        definition.m_Source = row.source;
        definition.m_GenSize = row.gensize;
        EXPECT_EQ(CFontScript::GetFontResourceName(definition), row.expected);
    }
}

TEST_F(FontScriptTest, ScriptsFillOneMapKeyedByLowerCaseName)
{
    WriteFile(Game() / "nilo.nilofont", R"(<fontscript>
  <font name="Title" source="Fonts/arial.ttf" size="24"/>
  <font name="Debug" source="Fonts/mono.ttf" size="10"/>
  <font source="nameless.ttf"/>
</fontscript>)");
    // Element names and languages match without regard to case: this root is "FontScript" and the
    // block is "DE", while the load asks for "de".
    WriteFile(Game() / "fonts.nilofont", R"(<FontScript>
  <Font name="title" source="Fonts/serif.ttf" size="30"/>
  <language name="DE">
    <font name="body" source="Fonts/arial.ttf" size="24"/>
  </language>
  <language name="fr">
    <font name="body" source="Fonts/french.ttf" size="24"/>
  </language>
</FontScript>)");
    Start();
    m_Environment.localized = {0x4E2D};
    CLogRecorder log;
    ASSERT_TRUE(m_Script.LoadFontScriptFile("nilo.nilofont", "de", 1.0f, false, false));
    // The order of the loads matters: a later definition replaces an earlier one, and "Title" and
    // "title" are the same key, so the 30 point serif font wins.
    ASSERT_TRUE(m_Script.LoadFontScriptFile("fonts.nilofont", "de", 1.0f, false, false));

    const FontMap& fonts = m_Script.GetFonts();
    // title, body and debug. The font without a name is skipped, and so is the block for "fr".
    ASSERT_EQ(fonts.size(), 3u);
    EXPECT_EQ(fonts.at("title").m_Source, "Fonts/serif.ttf");
    EXPECT_EQ(fonts.at("body").m_Source, "Fonts/arial.ttf");
    EXPECT_EQ(fonts.at("debug").m_GenSize, 10);
    EXPECT_EQ(log.Count("Font title already exist! Changing to new one!"), 1u);
    EXPECT_EQ(log.LetterOf("Font title already exist! Changing to new one!"), 'w');

    // Code points 32 to 687 and the dictionaries' characters.
    const auto& characters = fonts.at("body").m_Characters;
    // 687 - 32 + 1 = 656 code points in the built-in range, plus one from the dictionaries, makes
    // 657.
    EXPECT_EQ(characters.size(), 687u - 32u + 1u + 1u);
    EXPECT_TRUE(characters.count(32) && characters.count(687) && characters.count(0x4E2D));
    EXPECT_FALSE(characters.count(31) || characters.count(688));

    // Every definition ever read leaves its characters in its (source, gensize) set, replaced ones included.
    const FontGenerationSets& sets = m_Script.GetGenerationSets();
    EXPECT_TRUE(sets.count({"Fonts/arial.ttf", 24}));
    EXPECT_TRUE(sets.count({"Fonts/serif.ttf", 30}));
    EXPECT_TRUE(sets.count({"Fonts/mono.ttf", 10}));
    // A block for another language must not leave characters behind either, or a font nobody asked
    // for would be generated.
    EXPECT_FALSE(sets.count({"Fonts/french.ttf", 24}));

    EXPECT_FALSE(m_Script.LoadFontScriptFile("missing.nilofont", "de", 1.0f, false, false));
}

TEST_F(FontScriptTest, DefaultCharactersExistWithoutDictionaries)
{
    WriteFile(Game() / "nilo.nilofont", R"(<fontscript><font name="a" source="a.ttf"/></fontscript>)");
    WriteFile(Game() / "wrong.nilofont", R"(<fonts><font name="b" source="b.ttf"/></fonts>)");
    Start();
    ASSERT_TRUE(m_Script.LoadFontScriptFile("nilo.nilofont", "", 1.0f, false, false));
    // The built-in range alone, 32 to 687, with nothing added by the environment.
    EXPECT_EQ(m_Script.GetDefaultCharacters().size(), 656u);
    // The root element has to be a font script; with any other root the load fails and its fonts
    // are not added.
    EXPECT_FALSE(m_Script.LoadFontScriptFile("wrong.nilofont", "", 1.0f, false, false));
    EXPECT_EQ(m_Script.GetFonts().count("b"), 0u);
}

TEST_F(FontScriptTest, StartupLoadPrefersTheDeviceFontFileAndScalesForIphone)
{
    WriteFile(Game() / "nilo.nilofont",
              R"(<fontscript><font name="console" source="mono.ttf" size="20"/></fontscript>)");
    WriteFile(Game() / "fonts.nilofont",
              R"(<fontscript><font name="title" source="a.ttf" size="40"/></fontscript>)");
    WriteFile(Game() / "iphone_fonts.nilofont",
              R"(<fontscript><font name="title" source="small.ttf" size="40"/></fontscript>)");
    Start();

    m_Environment.deviceName = "iphone";
    // With an empty file name the name comes from the setting, here "fonts.nilofont", and the
    // variant with the device name in front is taken if it exists.
    m_Script.LoadFonts("", "", 1.0f);
    EXPECT_EQ(m_Script.GetFonts().at("title").m_Source, "small.ttf");
    // The device brings its own scale of 0.46875: 40 gives 18.75, rounded to 19, and the console's
    // 20 gives 9.375, rounded to 9.
    EXPECT_EQ(m_Script.GetFonts().at("title").m_GenSize, 19);
    EXPECT_EQ(m_Script.GetFonts().at("console").m_GenSize, 9);

    m_Environment.deviceName = "iphone4";
    m_Script.LoadFonts("", "", 1.0f);
    // Twice the iphone scale, 0.9375: 37.5 is rounded up to 38. Cutting off the fraction would
    // give 37.
    EXPECT_EQ(m_Script.GetFonts().at("title").m_GenSize, 38);

    m_Environment.deviceName = "windows";
    m_Script.LoadFonts("", "", 2.0f);
    EXPECT_EQ(m_Script.GetFonts().at("title").m_Source, "a.ttf");
    // 40 and not 80: the scale argument has no effect in a startup load.
    EXPECT_EQ(m_Script.GetFonts().at("title").m_GenSize, 40);

    m_Environment.fontFileSetting = "";
    m_Script.LoadFonts("", "", 1.0f);
    // Just the console font is left. This shows both that an empty setting loads the built-in
    // script alone and that each load starts from an empty map, since title is gone.
    EXPECT_EQ(m_Script.GetFonts().size(), 1u);

    // A given font file is read after the built-in script, with the given scale.
    m_Script.LoadFonts("fonts.nilofont", "", 0.5f);
    EXPECT_EQ(m_Script.GetFonts().at("title").m_GenSize, 20);
    EXPECT_EQ(m_Script.GetFonts().at("console").m_GenSize, 10);
}

TEST_F(FontScriptTest, MissingGenerationSizesAreWrittenBack)
{
    WriteFile(Game() / "fonts.nilofont", R"(<fontscript>
  <font name="title" source="a.ttf" size="20"/>
  <font name="fixed" source="a.ttf" size="20" gensize="33"/>
  <language name="de"><font name="body" source="b.ttf" size="40"/></language>
</fontscript>)");
    WriteFile(Game() / "broken.nilofont", R"(<fonts/>)");
    Start();
    const fs::path out = m_Scratch.Path() / "out";
    // The output folder is made beforehand and passed with its trailing slash.
    fs::create_directories(out);
    ASSERT_TRUE(CFontScript::LoadFontScript(*m_FileSystem, "fonts.nilofont", out.string() + "/", 0.46875f));

    std::shared_ptr<CXMLNodeEx> root = CXMLNodeEx::Create();
    // Read straight from disk and parsed anew, so the check covers the written file and not the
    // nodes held in memory.
    const std::string written = ReadFile(out / "fonts.nilofont");
    root->LoadFromBytes(written.data(), static_cast<uint32_t>(written.size()), "fonts.nilofont");
    EXPECT_STREQ(root->GetChild(0u)->GetAttribute("gensize"), "9");
    // A size that was given stays at 33; the computed one would be 9.
    EXPECT_STREQ(root->GetChild(1u)->GetAttribute("gensize"), "33");
    // Fonts inside a language block are filled in too, whatever the language: 40 * 0.46875 = 18.75
    // gives 19.
    EXPECT_STREQ(root->GetChild(2u)->GetChild(0u)->GetAttribute("gensize"), "19");
    EXPECT_FALSE(CFontScript::LoadFontScript(*m_FileSystem, "broken.nilofont", out.string() + "/", 1.0f));
}

TEST_F(FontScriptTest, LocalizeTestBuildsPerLanguageFontsWithoutFollowingLinks)
{
    WriteFile(Game() / "nilo.nilofont",
              R"(<fontscript><font name="console" source="mono.ttf"/></fontscript>)");
    WriteFile(Game() / "fonts.nilofont",
              R"(<fontscript><font name="title" source="Fonts/arial.ttf" size="24"/>
<language name="fr"><font name="accent" source="accent.ttf"/></language></fontscript>)");
    // Two kinds of file are picked up from the atlas folder: a font texture, copied under its own
    // name, and a font description, copied once per language. The third file matches neither and
    // must stay behind.
    WriteFile(Game() / "Atlas" / "font_title.stex", "texture");
    WriteFile(Game() / "Atlas" / "ARIAL_TTF_24.desc", "description");
    WriteFile(Game() / "Atlas" / "other.stex", "not a font");

    // A link inside the old test folder points at files that must survive its deletion.
    const fs::path outside = m_Scratch.Path() / "precious";
    WriteFile(outside / "keep.txt", "keep");
    const fs::path folder = m_Scratch.Path() / "localize_test";
    WriteFile(folder / "stale.txt", "stale");
    // If the clean-up of the old folder went through this link, it would delete keep.txt outside
    // the folder. Just the link itself may go.
    fs::create_directory_symlink(outside, folder / "link");

    Start();
    // Remembered because the load works through several languages and must leave the file system
    // on the one it started with.
    const std::string language = m_FileSystem->GetLanguage();
    m_Environment.localizeTest = true;
    m_Environment.languages = {"de", "fr"};
    m_Environment.localizeTestFolder = folder.string();
    m_Environment.useAtlas = true;
    m_Script.LoadFonts("fonts.nilofont", "", 1.0f);

    EXPECT_EQ(ReadFile(outside / "keep.txt"), "keep");
    EXPECT_FALSE(fs::exists(folder / "stale.txt"));
    EXPECT_FALSE(fs::exists(folder / "link"));
    EXPECT_EQ(ReadFile(folder / "font_title.stex"), "texture");
    // The language goes in behind the font's name, before "_TTF_24", in line with the source name
    // "arial_de.ttf" below.
    EXPECT_EQ(ReadFile(folder / "ARIAL_de_TTF_24.desc"), "description");
    EXPECT_EQ(ReadFile(folder / "ARIAL_fr_TTF_24.desc"), "description");
    EXPECT_FALSE(fs::exists(folder / "other.stex"));

    const FontMap& fonts = m_Script.GetFonts();
    EXPECT_TRUE(fonts.count("console"));
    // The language is added twice: to the font's key and to the source in front of its extension.
    // The built-in console font is treated the same way and also keeps its plain key.
    EXPECT_EQ(fonts.at("title_de").m_Source, "Fonts/arial_de.ttf");
    EXPECT_EQ(fonts.at("title_fr").m_Source, "Fonts/arial_fr.ttf");
    EXPECT_EQ(fonts.at("console_fr").m_Source, "mono_fr.ttf");
    EXPECT_TRUE(fonts.count("accent_fr"));
    // A font from a language block exists for that language alone.
    EXPECT_FALSE(fonts.count("accent_de"));
    EXPECT_EQ(m_FileSystem->GetLanguage(), language);

    std::vector<std::string> dirs;
    m_FileSystem->GetSearchDirs(dirs);
    // The folder is added to the search path at the end, with a slash appended to the name the
    // environment gave.
    EXPECT_EQ(dirs.back(), folder.string() + "/");
}
