/*
 * Checks the XML settings store by writing small files, building a CConfig on them and reading
 * values back by dotted name. Most tests share a fixture that owns a scratch folder and clears the
 * static widescreen cache before the test body runs. The store reads its file in the constructor,
 * so a file has to be complete before the object is built, and later Set calls act on the values
 * in memory. Log lines are part of the expected result, which is why a log capture is opened
 * before the store where messages matter.
 */
#include "core/Source/Config/CConfig.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "platform/Source/Platform/StringUtils.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using namespace Tovra;
using Tovra::Test::CCapturedLog;
using Tovra::Test::CScratchFolder;

namespace
{
class ConfigTest : public ::testing::Test
{
protected:
    // The widescreen answer lives in static state that outlasts a CConfig object, so without this
    // reset one test's answer would carry over into the next.
    void SetUp() override { CConfig::ResetWidescreenCache(); }

    // Writes "<folder>/tovra.nilo" and returns the base path the store is given.
    std::string WriteSettings(const std::string& xml)
    {
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and the file closed before a store opens it.
        std::ofstream(m_Folder.Path() / "tovra.nilo", std::ios::binary) << xml;
        // The extension is left off because the store adds it: given "<folder>/tovra" it reads
        // "<folder>/tovra.nilo".
        return (m_Folder.Path() / "tovra").string();
    }

    // What the engine root writes right after the store has read its file.
    static void WriteFixedDefaults(IConfig& config)
    {
        config.SetString("FileSystem.RootPaths", "Game");
        config.SetInt("FULLSCREEN", 1);
        config.SetInt("Helpers.Enabled", 0);
        config.SetInt("USE_SAVE", 1);
        config.SetInt("UseAtlas", 1);
        config.SetInt("NO_SOUND", 0);
        config.SetInt("NO_MUSIC", 0);
        config.SetString("FONT_FILE", "fonts.nilofont");
        config.SetInt("PROFILES_IN_GAME_DIR", 0);
    }

    CScratchFolder m_Folder{"config"};
};
} // namespace

TEST(ConfigFileName, IsTheExecutableNameWithoutExtensionAndNilo)
{
    // The rows cover a path with and without an extension, a very short name, and "/x.y/run",
    // where the dot belongs to the folder and must not be taken for the start of an extension.
    struct
    {
        const char* m_Executable;
        const char* m_Expected;
    } cases[] = {
        {"/opt/game/tovra", "tovra.nilo"}, {"/opt/game/tovra.exe", "tovra.nilo"},
        {"Game.bin", "Game.nilo"},         {"ab", "ab.nilo"},
        {"/x.y/run", "run.nilo"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(CConfig::SettingsFileNameFor(row.m_Executable), row.m_Expected) << row.m_Executable;
}

TEST_F(ConfigTest, ReadsOptionsAndDottedGroups)
{
    CCapturedLog log;
    CConfig config(WriteSettings("<?xml version=\"1.0\"?>\n<Settings>\n"
                                 " <OPTION NAME=\"FULLSCREEN\">0</OPTION>\n"
                                 " <OPTION NAME=\"MY_OPTION\">hello world</OPTION>\n"
                                 " <OPTION NAME=\"FileSystem\">\n"
                                 "  <OPTION NAME=\"RootPaths\">Data</OPTION>\n"
                                 "  <OPTION NAME=\"Deep\"><OPTION NAME=\"Er\">7</OPTION></OPTION>\n"
                                 " </OPTION>\n"
                                 " <Other><OPTION NAME=\"Inside\">1</OPTION></Other>\n"
                                 " <OPTION NAME=\"MY_OPTION\">second</OPTION>\n"
                                 " <OPTION><OPTION NAME=\"Hidden\">1</OPTION></OPTION>\n"
                                 " <OPTION NAME=\"Padded\"> 5</OPTION>\n"
                                 "</Settings>\n"));
    std::string text;
    EXPECT_TRUE(config.GetString("MY_OPTION", text));
    // MY_OPTION occurs twice in the file and the first value stays; "second" is dropped.
    EXPECT_EQ(text, "hello world");
    EXPECT_TRUE(config.GetString("FileSystem.RootPaths", text));
    EXPECT_EQ(text, "Data");
    EXPECT_TRUE(config.GetString("FileSystem.Deep.Er", text));
    // Names of enclosing OPTION elements are joined with dots, so Er inside Deep inside FileSystem
    // becomes "FileSystem.Deep.Er".
    EXPECT_EQ(text, "7");
    // An element that is not an OPTION is entered but adds no prefix, so the name is "Inside" and
    // not "Other.Inside".
    EXPECT_TRUE(config.GetString("Inside", text));
    // An OPTION without a NAME is skipped together with its children.
    EXPECT_FALSE(config.GetString("Hidden", text));
    int32_t number = 0;
    // The number is parsed past the leading blank, while the stored text keeps it, as the string
    // read below shows.
    EXPECT_TRUE(config.GetInt("Padded", number));
    EXPECT_EQ(number, 5);
    EXPECT_TRUE(config.GetString("Padded", text));
    EXPECT_EQ(text, " 5");
    // The log gives the name as written in the element, without the dotted prefix.
    EXPECT_TRUE(log.HasLine("Loading option group: FileSystem"));
    EXPECT_TRUE(log.HasLine("Loading option: RootPaths = Data"));

    // The fixed defaults replace file values of the same names; other file values survive.
    WriteFixedDefaults(config);
    EXPECT_TRUE(config.GetInt("FULLSCREEN", number));
    EXPECT_EQ(number, 1);
    EXPECT_TRUE(config.GetString("FileSystem.RootPaths", text));
    EXPECT_EQ(text, "Game");
    EXPECT_TRUE(config.GetString("FileSystem.Deep.Er", text));
    EXPECT_EQ(text, "7");

    // Later writes are read back.
    config.SetString("MY_OPTION", "changed");
    // Writing an empty string leaves the earlier value in place, so the read below still gives
    // "changed".
    config.SetString("MY_OPTION", "");
    EXPECT_TRUE(config.GetString("MY_OPTION", text));
    EXPECT_EQ(text, "changed");
}

TEST_F(ConfigTest, WithoutFileHoldsExactlyTheWrittenValues)
{
    CCapturedLog log;
    CConfig config((m_Folder.Path() / "absent").string());
    // A missing file is an ordinary start: no options and no log line.
    EXPECT_TRUE(config.Options().empty());
    EXPECT_TRUE(log.Lines().empty());
    WriteFixedDefaults(config);
    const std::map<std::string, std::string> expected = {
        {"FONT_FILE", "fonts.nilofont"}, {"FULLSCREEN", "1"}, {"FileSystem.RootPaths", "Game"},
        {"Helpers.Enabled", "0"},        {"NO_MUSIC", "0"},   {"NO_SOUND", "0"},
        {"PROFILES_IN_GAME_DIR", "0"},   {"USE_SAVE", "1"},   {"UseAtlas", "1"},
    };
    // Comparing the whole map also catches extra entries. Values are held as text, so SetInt with
    // 1 appears as "1".
    EXPECT_EQ(config.Options(), expected);
}

TEST_F(ConfigTest, MalformedFileKeepsOptionsReadBeforeTheError)
{
    CCapturedLog log;
    // The second NAME has no quotes, which stops the parser there; A was stored before that point
    // and remains readable.
    CConfig config(WriteSettings("<S><OPTION NAME=\"A\">1</OPTION><OPTION NAME=B>2</OPTION></S>"));
    std::string text;
    EXPECT_TRUE(config.GetString("A", text));
    EXPECT_FALSE(config.GetString("B", text));
    EXPECT_TRUE(log.HasLine("Bad XML: parameter 'NAME' doesn't have apostrof in value"));
}

TEST_F(ConfigTest, TypedReadsAndWrites)
{
    CConfig config((m_Folder.Path() / "absent").string());
    config.SetFloat("F", 0.5f);
    config.SetBool("B", true);
    // A write under an empty name is ignored, which the count at the end of the test confirms.
    config.SetInt("", 3);
    config.SetString("T", "true");
    std::string text;
    EXPECT_TRUE(config.GetString("F", text));
    // Floats are stored with three decimals, so 0.5 becomes "0.500".
    EXPECT_EQ(text, "0.500");
    EXPECT_TRUE(config.GetString("B", text));
    EXPECT_EQ(text, "1");
    bool flag = true;
    // The return value tells that the entry exists, not what it holds: the text "true" reads as
    // false, whereas SetBool stores "1". The flag starts as true so that the change is visible.
    EXPECT_TRUE(config.GetBool("T", flag));
    EXPECT_FALSE(flag);
    float f = 0;
    EXPECT_TRUE(config.GetFloat("F", f));
    EXPECT_FLOAT_EQ(f, 0.5f);
    int32_t untouched = 42;
    // A missing name returns false and leaves the caller's variable alone, so callers can preset a
    // default.
    EXPECT_FALSE(config.GetInt("missing", untouched));
    EXPECT_EQ(untouched, 42);
    EXPECT_FALSE(config.IsEmpty());
    EXPECT_EQ(config.Options().count(""), 0u);
}

TEST_F(ConfigTest, WidescreenIsComputedOnceUnlessRefreshed)
{
    CConfig config((m_Folder.Path() / "absent").string());
    // With no WIDESCREEN option set, the answer is false and the option reads back as "0"
    // afterwards.
    EXPECT_FALSE(config.IsWidescreen(false));
    std::string text;
    EXPECT_TRUE(config.GetString("WIDESCREEN", text));
    EXPECT_EQ(text, "0");
    config.SetInt("WIDESCREEN", 1);
    // The cached answer is used, so the new option value has no effect yet and the width stays
    // 1024. Passing true reads the option again, and the width becomes 1280.
    EXPECT_FALSE(config.IsWidescreen(false));
    EXPECT_EQ(config.GetScreenWidth(), 1024);
    EXPECT_TRUE(config.IsWidescreen(true));
    EXPECT_EQ(config.GetScreenWidth(), 1280);
    EXPECT_EQ(config.GetScreenHeight(), 768);
}

TEST(ConfigDefaultFile, IsNamedAfterTheExecutableInItsFolder)
{
    // This test does not use the fixture, so it has to clear the static cache itself.
    CConfig::ResetWidescreenCache();
    const std::string path = GetExecutableFolderUtf8() + WideToUtf8(GetExecutableBaseName()) + ".nilo";
    std::ofstream(path, std::ios::binary) << "<R><OPTION NAME=\"FROM_EXE_FOLDER\">yes</OPTION></R>";
    CConfig config;
    // The values are already in memory, so the file can go before the checks. Left in place, it
    // would be picked up by a later default-constructed store.
    std::remove(path.c_str());
    std::string value;
    EXPECT_TRUE(config.GetString("FROM_EXE_FOLDER", value));
    EXPECT_EQ(value, "yes");
}
