/*
 * Checks how the file system settles on a language and how that choice decides which folders'
 * files it serves. The fixture lays out a neutral folder with language folders beside it, and the
 * tests fix the locale variables before a CFileSystem is initialized, because initialization makes
 * the first choice. The CURRENT_LANGUAGE setting is tried first, then the user's locale, then a
 * fallback. Results are read back through file contents, search folders and log lines.
 */
#include "FileSystemTestSupport.h"

#include "core/Source/FileSystem/CFileSystem.h"
#include "core/Source/FileSystem/CPackageCreator.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>

namespace Tovra::Test
{
namespace
{
namespace fs = std::filesystem;

// Sets the locale variables for one test and puts the old values back afterwards.
class CLocaleEnvironment
{
public:
    explicit CLocaleEnvironment(const char* lang)
    {
        // All four variables are cleared, so a value inherited from the shell running the tests
        // cannot decide the language in place of lang. A null lang therefore means no locale at
        // all.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
        {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt, since the destructor must unset it again and
            // not leave it set to an empty string. The text is copied before unsetenv, after which
            // the pointer from getenv may no longer be valid.
            m_Saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        if (lang)
            setenv("LANG", lang, 1);
    }
    ~CLocaleEnvironment()
    {
        for (const auto& [name, value] : m_Saved)
        {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_Saved;
};

// "Game" with a neutral greeting and a "Game_de" and "Game_fr" folder with localised copies.
class LanguageTest : public ::testing::Test
{
protected:
    LanguageTest() : m_Scratch(::testing::UnitTest::GetInstance()->current_test_info()->name())
    {
        WriteFile(Root() / "Game" / "greeting.txt", "neutral");
        WriteFile(Root() / "Game" / "only_neutral.txt", "n");
        WriteFile(Root() / "Game_de" / "greeting.txt", "Hallo");
        // The capital G differs from the neutral greeting.txt on purpose: this copy replaces the
        // neutral one only if names are matched without regard to case.
        WriteFile(Root() / "Game_fr" / "Greeting.txt", "Bonjour");
        m_Environment.Set("FileSystem.RootPaths", (Root() / "Game").string());
        m_Environment.Set("FileSystem.NoPacks", "1");
    }

    fs::path Root() const { return m_Scratch.Path(); }

    std::unique_ptr<CFileSystem> Start()
    {
        // The file system works on the fixture's own environment object, so a setting changed
        // after Start is seen by a later scan.
        auto fileSystem = std::make_unique<CFileSystem>(&m_Environment);
        EXPECT_TRUE(fileSystem->Initialize(true, false));
        return fileSystem;
    }

    CScratchFolder m_Scratch;
    CTestEnvironment m_Environment;
};
} // namespace

TEST_F(LanguageTest, SettingPicksTheLocalisedCopy)
{
    CLocaleEnvironment locale("de_DE.UTF-8");
    // The locale asks for German, so a French result can only come from this setting. It is
    // written in upper case and must still match the "fr" folder.
    m_Environment.Set("CURRENT_LANGUAGE", "FR");
    CLogRecorder log;
    auto fileSystem = Start();

    EXPECT_TRUE(log.Has("Available languages: de, fr"));
    EXPECT_TRUE(log.Has("Language forced by configuration file to: fr"));
    EXPECT_TRUE(log.Has("Selected language: fr"));
    EXPECT_LT(log.IndexOf("Available languages: de, fr"), log.IndexOf("Selected language: fr"));
    EXPECT_EQ(fileSystem->GetLanguage(), "fr");
    EXPECT_EQ(ReadAll(fileSystem->OpenStream("greeting.txt")), "Bonjour");
    // Game_fr has no copy of this file, so the neutral one is served and is not reported as
    // localised.
    EXPECT_EQ(ReadAll(fileSystem->OpenStream("only_neutral.txt")), "n");
    EXPECT_TRUE(fileSystem->IsFileLocalized("GREETING.TXT"));
    EXPECT_FALSE(fileSystem->IsFileLocalized("only_neutral.txt"));
    EXPECT_EQ(fileSystem->GetLanguageCount(), 2u);
    EXPECT_EQ(fileSystem->GetLanguageAt(0), "de");
    // An index past the end does not fail; here it gives "fr", which is both the last one listed
    // and the selected one.
    EXPECT_EQ(fileSystem->GetLanguageAt(99), "fr");
}

TEST_F(LanguageTest, UserLocalePicksTheLocalisedCopyWithoutSetting)
{
    CLocaleEnvironment locale("de_DE.UTF-8");
    CLogRecorder log;
    auto fileSystem = Start();
    EXPECT_FALSE(log.HasContaining("Language forced by configuration file"));
    EXPECT_TRUE(log.Has("Selected language: de"));
    EXPECT_EQ(ReadAll(fileSystem->OpenStream("greeting.txt")), "Hallo");

    std::vector<std::string> dirs;
    fileSystem->GetSearchDirs(dirs);
    // The order counts: the neutral folder comes first and the language's folder after it.
    EXPECT_EQ(dirs, (std::vector<std::string>{(Root() / "Game").string(), (Root() / "Game_de").string()}));
}

TEST_F(LanguageTest, UnavailableForcedLanguageFallsBackToDetection)
{
    // "it" has no folder, so the first row falls through to its French locale. In the last row
    // "DE" is accepted, which the absence of the fallback message confirms.
    struct
    {
        const char* lang;
        const char* forced;
        const char* expected;
    } cases[] = {
        {"fr_FR.UTF-8", "it", "fr"},
        {"pl_PL.UTF-8", nullptr, "de"}, // no user language available and no "en": the first listed
        {nullptr, "DE", "de"},
    };
    for (const auto& row : cases)
    {
        CLocaleEnvironment locale(row.lang);
        // A fresh environment for each row keeps a forced language from carrying over into the row
        // that sets none.
        CTestEnvironment environment;
        environment.Set("FileSystem.RootPaths", (Root() / "Game").string());
        environment.Set("FileSystem.NoPacks", "1");
        if (row.forced)
            environment.Set("CURRENT_LANGUAGE", row.forced);
        CLogRecorder log;
        CFileSystem fileSystem(&environment);
        ASSERT_TRUE(fileSystem.Initialize(true, false));
        EXPECT_EQ(fileSystem.GetLanguage(), row.expected) << (row.lang ? row.lang : "no locale");
        // The message is expected for "it" alone. A null forced becomes an empty string first,
        // because std::string cannot be built from a null pointer.
        EXPECT_EQ(log.Has("Forced language is not available. Regular detection method will be applied."),
                  std::string(row.forced ? row.forced : "") == "it");
    }
}

TEST_F(LanguageTest, SwitchingLanguageRebuildsTheMap)
{
    CLocaleEnvironment locale("de_DE.UTF-8");
    auto fileSystem = Start();
    EXPECT_EQ(ReadAll(fileSystem->OpenStream("greeting.txt")), "Hallo");
    CLogRecorder log;
    fileSystem->SetLanguage("fr");
    EXPECT_TRUE(log.Has("Selected language: fr"));
    EXPECT_EQ(ReadAll(fileSystem->OpenStream("greeting.txt")), "Bonjour");
}

// A language naming the folders of the last scan keeps the map: the disk is not read again, which a file put
// there behind the file system's back shows (the file list is the map's, read without a refresh). Anything
// that went through the file system and may have changed what a scan finds, a folder list of the new
// language that differs, a setting the scan reads, or auto-refresh reads it again.
TEST_F(LanguageTest, SwitchingToALanguageOfTheSameFoldersScansAgainOnlyAfterAChange)
{
    CLocaleEnvironment locale("de_DE.UTF-8");
    auto fileSystem = Start();
    const std::string game = (Root() / "Game").string();
    std::string witness;
    int witnesses = 0;
    // Writes straight to the disk under a new name each time (behind1, behind2), so a witness that
    // an earlier scan found cannot pass for the current one.
    const auto putBehindItsBack = [&]
    {
        witness = "behind" + std::to_string(++witnesses);
        WriteFile(Root() / "Game" / witness, "b");
    };
    const auto inMap = [&](const std::string& name)
    {
        std::vector<std::string> names;
        fileSystem->GetFileList(names);
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // Neither language has a folder, so switching between them changes the name but not the folder
    // list. The alternation starts at "es" because "it" is set by hand below.
    const char* const sameFolders[] = {"es", "it"};
    int switches = 0;
    const auto switchToSameFolders = [&] { fileSystem->SetLanguage(sameFolders[switches++ % 2]); };

    fileSystem->SetLanguage("it"); // Game_de is left: a scan
    EXPECT_EQ(ReadAll(fileSystem->OpenStream("greeting.txt")), "neutral");
    const struct
    {
        const char* change;
        std::function<void()> make;
    } cases[] = {
        {"a file written", [&] { fileSystem->WriteStream("written.txt", game, 0)->Write("w", 1); }},
        {"a folder made", [&] { fileSystem->CreateDirectory(game + "/made"); }},
        {"a file renamed", [&] { fileSystem->RenameFile(game + "/written.txt", game + "/renamed.txt"); }},
        {"a file copied", [&] { fileSystem->CopyFile("renamed.txt", game + "/copied.txt"); }},
        {"a file deleted", [&] { fileSystem->DeleteFile(game + "/copied.txt"); }},
        {"a package mount tried", [&] { fileSystem->AddPackage(game + "/none", false); }},
        {"a search folder added", [&] { fileSystem->AddSearchDir((Root() / "Game_fr").string(), false); }},
        {"auto-refresh on", [&] { fileSystem->SetAutoRefresh(true); }},
    };
    // In each row the first switch must miss the witness and the second, after the change, must
    // find it. The rows depend on their order: the rename needs the written file, the copy the
    // renamed one and the delete the copied one. Auto-refresh comes last because, once on, it
    // would break the first expectation of any row after it.
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.change);
        putBehindItsBack();
        switchToSameFolders();
        EXPECT_FALSE(inMap(witness)) << "no change: the map is kept";
        row.make();
        switchToSameFolders();
        EXPECT_TRUE(inMap(witness));
    }
    EXPECT_TRUE(inMap("renamed.txt"));
    EXPECT_FALSE(inMap("copied.txt"));
    EXPECT_EQ(ReadAll(fileSystem->OpenStream("greeting.txt")), "Bonjour") << "the added folder was scanned";

    // Auto-refresh on: files may change behind the file system's back, so every switch scans.
    putBehindItsBack();
    switchToSameFolders();
    EXPECT_TRUE(inMap(witness));
    // Off again, or the later check that a switch keeps the map could not hold.
    fileSystem->SetAutoRefresh(false);

    m_Environment.Set("FileSystem.OnlyPacks", "1");
    switchToSameFolders();
    EXPECT_EQ(fileSystem->GetFileCount(), 0u) << "only packages, and there are none";
    m_Environment.Set("FileSystem.OnlyPacks", "0");
    switchToSameFolders();
    EXPECT_TRUE(fileSystem->FileExists("greeting.txt"));

    // A language of other folders scans, and one of the same folders after it keeps that map.
    fileSystem->RemoveSearchDir((Root() / "Game_fr").string(), false);
    putBehindItsBack();
    // The folder list grows from Game to Game and Game_de, which alone is enough to force a scan.
    fileSystem->SetLanguage("de");
    EXPECT_EQ(ReadAll(fileSystem->OpenStream("greeting.txt")), "Hallo");
    EXPECT_TRUE(inMap(witness));
    const std::string localised = fileSystem->GetFullPath("greeting.txt");
    // Removed behind the file system's back: a new scan would answer with the neutral copy, so
    // getting the old path again proves that the map was kept.
    fs::remove(Root() / "Game_de" / "greeting.txt");
    fileSystem->SetLanguage("de");
    EXPECT_EQ(fileSystem->GetFullPath("greeting.txt"), localised);
    std::vector<std::string> dirs;
    fileSystem->GetSearchDirs(dirs);
    EXPECT_EQ(dirs, (std::vector<std::string>{game, (Root() / "Game_de").string()}));
}

TEST_F(LanguageTest, FolderAndPackageOfOneLanguageAreListedTwice)
{
    // The file's name alone adds the second "de"; its content is no package. With the two folders
    // that makes three entries, while "english" below is not accepted as a language.
    WriteFile(Root() / "Game_de.nlo", "not read by the scan");
    WriteFile(Root() / "Game_english" / "x.txt", "not a language");
    CLocaleEnvironment locale("fr_FR.UTF-8");
    CLogRecorder log;
    auto fileSystem = Start();
    EXPECT_TRUE(log.Has("Available languages: de, de, fr"));
    EXPECT_EQ(fileSystem->GetLanguageCount(), 3u);
}

TEST_F(LanguageTest, NoLanguagesMeansEnglish)
{
    fs::remove_all(Root() / "Game_de");
    fs::remove_all(Root() / "Game_fr");
    // The locale still asks for German, so "en" below shows that a language without a folder is
    // not taken from it.
    CLocaleEnvironment locale("de_DE.UTF-8");
    CLogRecorder log;
    auto fileSystem = Start();
    EXPECT_TRUE(log.Has("Available languages: "));
    EXPECT_EQ(fileSystem->GetLanguage(), "en");
    EXPECT_EQ(fileSystem->GetLanguageAt(0), "");
}
} // namespace Tovra::Test
