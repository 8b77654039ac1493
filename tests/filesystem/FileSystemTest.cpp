/*
 * Exercises the engine's file system end to end with real folders and packages on disk. The
 * fixture gives a test its own scratch folder holding a "Game" root; the test writes loose files
 * or builds ".nlo" packages beside that root, puts settings into the environment, and only then
 * starts a file system, since start-up is when the roots and packages are read. Results are
 * checked in three ways: by the bytes read back, by exact log lines caught in a recorder created
 * before the action, and by counters of folder reads and path walks. The later tests leave the
 * fixture and check the directory iterator and the kept folder listings directly, comparing a kept
 * listing with a fresh read of the same folder.
 */
#include "FileSystemTestSupport.h"

#include "core/Source/Base/NiloString.h"
#include "core/Source/FileSystem/CFileSystem.h"
#include "core/Source/FileSystem/CFileSystemIterator.h"
#include "core/Source/FileSystem/CFolderListings.h"
#include "core/Source/FileSystem/CPackageCreator.h"
#include "newrenderer/Source/FileSystem/CGfxFileSystem.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "tests/support/TestSupport.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>

namespace Tovra::Test
{
namespace
{
namespace fs = std::filesystem;

// Packs the source folder into packagePath (without ".nlo").
void Pack(CFileSystem& fileSystem, const fs::path& source, const fs::path& package)
{
    // The suffix is appended to the text, so a dot in the package name stays part of the name. A
    // failed ASSERT in a helper returns from the helper only; the calling test goes on and fails
    // later on the missing package.
    ASSERT_TRUE(CPackageCreator(&fileSystem).CreateAt(source.string(), package.string() + ".nlo"));
}

// A content layout under a scratch folder: packages are built from "src_*" folders beside "Game".
class FileSystemTest : public ::testing::Test
{
protected:
    // The scratch folder is named after the running test, so the fixture can only be constructed
    // while a test is running, which is when GoogleTest constructs it.
    FileSystemTest() : m_Scratch(::testing::UnitTest::GetInstance()->current_test_info()->name()) {}

    fs::path Root() const { return m_Scratch.Path(); }
    // The root as text, in the spelling that goes into the "FileSystem.RootPaths" setting.
    // Expected log lines are built from the same text, so they match character for character.
    std::string Game() const { return (Root() / "Game").string(); }

    // Builds <scratch>/<packageName>.nlo from the given names and contents. For "Game" the files
    // go to <scratch>/src_Game, are packed into <scratch>/Game.nlo, and the source folder is
    // deleted, so afterwards the package alone holds them. A package belongs to the root folder of
    // the same name beside it.
    void PackFolder(const std::string& packageName, const std::map<std::string, std::string>& files)
    {
        const fs::path source = Root() / ("src_" + packageName);
        for (const auto& [name, content] : files)
            WriteFile(source / name, content);
        // Packing has an environment of its own, so settings the test has already made in
        // m_Environment, such as "FileSystem.NoPacks", play no part in it.
        CTestEnvironment packing;
        CFileSystem packer(&packing);
        Pack(packer, source, Root() / packageName);
        fs::remove_all(source);
    }

    // Settings and files have to be in place before this call. With expectSuccess false a failed
    // start-up is the wanted result, and the file system is returned in either case so that the
    // caller can go on to check the log.
    std::unique_ptr<CFileSystem> Start(bool checkObligatory = true, bool expectSuccess = true)
    {
        // The file system keeps a pointer to m_Environment, so a change made there after start-up,
        // such as turning on editorMode, can still affect it.
        auto fileSystem = std::make_unique<CFileSystem>(&m_Environment);
        EXPECT_EQ(fileSystem->Initialize(checkObligatory, false), expectSuccess);
        return fileSystem;
    }

    // Loose files only, with "Notes.txt" in the folder given, which names on disk are tried in.
    std::unique_ptr<CFileSystem> StartWithNotesIn(const fs::path& folder)
    {
        // With packages off, the one known file keeps the map from being empty. Opening a name
        // with an empty map ends in a different message, and these tests are about names missing
        // from a filled map.
        m_Environment.Set("FileSystem.NoPacks", "1");
        WriteFile(Root() / "Game" / "known.nilobin", "k");
        WriteFile(folder / "Notes.txt", "notes");
        return Start(false);
    }

    CScratchFolder m_Scratch;
    CTestEnvironment m_Environment;

public:
    // One root named Game is the default for the tests. A test that needs more roots sets
    // "FileSystem.RootPaths" again before it calls Start.
    void SetUp() override
    {
        fs::create_directories(Root() / "Game");
        m_Environment.Set("FileSystem.RootPaths", Game());
    }
};
} // namespace

// The map goes by the file's name without its folder and ignores case, while the spelling stored
// in the package is what the file system reports back.
TEST_F(FileSystemTest, PackagedFilesOpenByBareNameInAnyCase)
{
    PackFolder("Game", {{"Textures/Hero.nilobin", "hero bytes"}, {"Level.NiloBin", "level bytes"}});
    CLogRecorder log;
    auto fileSystem = Start();

    const std::vector<std::string> messages = log.Messages();
    const int loading = log.IndexOf("Loading packages:");
    const int main = log.IndexOf("Main package loaded: Game.nlo");
    // The first line has to be present before the order is compared; otherwise the comparison
    // below could hold without saying anything about the order.
    ASSERT_GE(loading, 0);
    EXPECT_GT(main, loading);

    // The first letter alone picks the expected content: names starting with h or H must give the
    // hero file, the others the level file.
    for (const char* name :
         {"hero.nilobin", "HERO.NILOBIN", "Hero.nilobin", "level.nilobin", "LEVEL.niloBIN"})
    {
        EXPECT_TRUE(fileSystem->FileExists(name)) << name;
        auto reader = fileSystem->OpenStream(name);
        ASSERT_TRUE(reader) << name;
        EXPECT_EQ(ReadAll(reader),
                  std::string(name[0] == 'h' || name[0] == 'H' ? "hero bytes" : "level bytes"));
    }
    // "hero bytes" is 10 characters long, and the size reported is that of the content, not of its
    // packed form.
    EXPECT_EQ(fileSystem->GetFileSize("hero.nilobin"), 10u);
    // For a packaged file the full path is just the stored name: the asked-for "HERO" comes back
    // as "Hero", and the "Textures" folder is gone.
    EXPECT_EQ(fileSystem->GetFullPath("HERO.nilobin"), "Hero.nilobin");
    EXPECT_STREQ(fileSystem->OpenStream("hero.nilobin")->GetStream()->GetName(), "Hero.nilobin");

    // With true as second argument the stream must offer its bytes directly through GetData, and
    // reading it the ordinary way must still give the whole content.
    auto inMemory = fileSystem->OpenStream("level.nilobin", true);
    ASSERT_TRUE(inMemory);
    EXPECT_NE(inMemory->GetStream()->GetData(), nullptr);
    EXPECT_EQ(ReadAll(inMemory), "level bytes");

    // A name with a folder is not a bare name: the map does not know it.
    EXPECT_FALSE(fileSystem->FileExists("Textures/Hero.nilobin"));
}

// A loose file wins over a packaged one of the same name. The names differ in case here ("Shared"
// and "shared") to show that the clash is found ignoring case.
TEST_F(FileSystemTest, LooseFileBesidePackageOverridesItWithDuplicateLine)
{
    PackFolder("Game", {{"shared.nilobin", "packed"}, {"only_packed.nilobin", "p"}});
    WriteFile(Root() / "Game" / "Shared.nilobin", "loose");
    CLogRecorder log;
    auto fileSystem = Start();

    EXPECT_EQ(ReadAll(fileSystem->OpenStream("shared.nilobin")), "loose");
    EXPECT_EQ(ReadAll(fileSystem->OpenStream("only_packed.nilobin")), "p");
    // The line gives the loose file first, joined to its root with a backslash, and then the
    // packaged file, whose location is only its bare name. It must appear exactly once for one
    // clash.
    EXPECT_EQ(log.Count("File \"Shared.nilobin\" is duplicate found at \"" + Game() +
                        "\\Shared.nilobin\". Original file is located at \"shared.nilobin\"."),
              1u);
    // The search directory tells where the winning file came from: the root for a loose file, an
    // empty string for one that lives in a package.
    EXPECT_EQ(fileSystem->GetSearchDirOf("shared.nilobin"), Game());
    EXPECT_EQ(fileSystem->GetSearchDirOf("only_packed.nilobin"), "");
}

// When two packages hold the same name ignoring case, the one whose root is listed later supplies
// the file. Names held by just one package stay reachable.
TEST_F(FileSystemTest, PackageOfLaterSearchDirectoryWins)
{
    PackFolder("Game", {{"clash.nilobin", "from main"}, {"main.nilobin", "m"}});
    PackFolder("Extra", {{"CLASH.nilobin", "from extra"}});
    fs::create_directories(Root() / "Extra");
    // Roots are separated by semicolons and their order matters: Extra comes second, so its
    // "CLASH.nilobin" replaces the "clash.nilobin" of Game.
    m_Environment.Set("FileSystem.RootPaths", Game() + ";" + (Root() / "Extra").string());
    CLogRecorder log;
    auto fileSystem = Start();

    std::string extraName = (Root() / "Extra").string();
    // This log line names the package with backslashes, while the settings and GetSearchDirs keep
    // the slashes they were given, so only the expected log text is converted.
    std::replace(extraName.begin(), extraName.end(), '/', '\\');
    EXPECT_EQ(log.Count("File 'CLASH.nilobin' already exist in package '" + extraName + "'"), 1u);
    EXPECT_TRUE(log.Has("  Extra.nlo"));
    EXPECT_EQ(ReadAll(fileSystem->OpenStream("clash.nilobin")), "from extra");
    EXPECT_EQ(ReadAll(fileSystem->OpenStream("main.nilobin")), "m");

    std::vector<std::string> dirs;
    fileSystem->GetSearchDirs(dirs);
    EXPECT_EQ(dirs, (std::vector<std::string>{Game(), (Root() / "Extra").string()}));
}

// The Game folder exists but no Game.nlo lies beside it. With the obligatory check the start-up
// must fail, say which file it looked for, and hand the reason "no_packs" to the environment.
TEST_F(FileSystemTest, MissingObligatoryPackageFailsStartUp)
{
    CLogRecorder log;
    auto fileSystem = Start(true, false);
    EXPECT_TRUE(log.Has("Failed to open package: " + Game() + ".nlo")) << "the file looked for, as on disk";
    EXPECT_TRUE(log.Has("Obligatory package Game was not found."));
    EXPECT_EQ(m_Environment.lastErrorReason, "no_packs");

    // The same folders without the obligatory check start with loose files only.
    CLogRecorder second;
    // A recorder of its own is used here, as the first one already holds the line that must not
    // appear this time.
    auto relaxed = Start(false, true);
    EXPECT_FALSE(second.Has("Obligatory package Game was not found."));
}

// The two settings together shut out both sources: NoPacks leaves out a.nilobin in the package,
// and OnlyPacks leaves out the loose b.nilobin, so no file remains to be mapped.
TEST_F(FileSystemTest, NoPacksAndOnlyPacksLeaveTheMapEmpty)
{
    PackFolder("Game", {{"a.nilobin", "a"}});
    WriteFile(Root() / "Game" / "b.nilobin", "b");
    m_Environment.Set("FileSystem.NoPacks", "1");
    m_Environment.Set("FileSystem.OnlyPacks", "1");
    CLogRecorder log;
    auto fileSystem = Start(false);
    EXPECT_EQ(fileSystem->GetFileCount(), 0u);
    EXPECT_FALSE(log.Has("Loading packages:"));
    EXPECT_FALSE(fileSystem->OpenStream("a.nilobin"));
    EXPECT_TRUE(log.Has("File system does not contain any file."));
    log.Clear();
    // The quiet form fails in the same way but must not write the line. The log is cleared first
    // because the open before it has just written that very line.
    EXPECT_FALSE(fileSystem->OpenStreamQuiet("b.nilobin"));
    EXPECT_FALSE(log.Has("File system does not contain any file."));
}

// A name the map does not know is looked for on disk, folder by folder and ignoring case, with
// both slash and backslash as separators. Outside the content folders this works only in editor
// mode.
TEST_F(FileSystemTest, UnknownNamesAreTriedOnDiskIgnoringCase)
{
    // Relative disk names are resolved against the executable's folder, below which the scratch folder lies.
    m_Environment.Set("FileSystem.NoPacks", "1");
    // A single mapped file, so that the lookups below run against a map that is not empty.
    WriteFile(Root() / "Game" / "known.nilobin", "k");
    WriteFile(Root() / "Game" / "Sub" / "Notes.txt", "inside");
    WriteFile(Root() / "Outside" / "Sub" / "Notes.txt", "outside");
    CLogRecorder log;
    auto fileSystem = Start(false);

    const fs::path base = fs::relative(Root(), fs::path(GetExecutableFolderUtf8()));
    // A base that starts with ".." would make the names below climb out of the executable's
    // folder. They would then be refused for that reason, and the test would say nothing about
    // case.
    ASSERT_NE(base.string().substr(0, 2), "..") << "the scratch folder lies below the test program";
    // Each part differs in case from the disk, and the last separator is a backslash:
    // ".../game/SUB\notes.TXT" must reach ".../Game/Sub/Notes.txt".
    const std::string inside = (base / "game" / "SUB").string() + "\\notes.TXT";
    EXPECT_EQ(ReadAll(fileSystem->OpenStream(inside)), "inside");
    EXPECT_TRUE(log.Has("File \"" + inside + "\" does not exists. Searching outside of file system..."));
    EXPECT_FALSE(fileSystem->OpenStream("nothing_here.txt"));
    EXPECT_TRUE(log.Has("File \"nothing_here.txt\" does not exists."));
    // Folders named as they are, and only the file's name (or nothing) to find ignoring case.
    const std::string exactFolders = (base / "Game" / "Sub").string();
    EXPECT_EQ(ReadAll(fileSystem->OpenStream(exactFolders + "/NOTES.txt")), "inside");
    // A longer name must not match on its beginning, a missing folder in the middle ends the
    // search, and a file cannot serve as a folder for a further part. All three must give an empty
    // result.
    EXPECT_FALSE(fileSystem->OpenStreamQuiet(exactFolders + "/Notes.txt.old"));
    EXPECT_FALSE(fileSystem->OpenStreamQuiet((base / "Game" / "Nowhere" / "Notes.txt").string()));
    EXPECT_FALSE(fileSystem->OpenStreamQuiet(exactFolders + "/Notes.txt/deeper"));
    // Outside the content folders only the editor may open a file, by any name.
    const std::string outside = (base / "outside" / "SUB").string() + "\\notes.TXT";
    EXPECT_FALSE(fileSystem->OpenStream(outside));
    // Editor mode is switched on while the file system is running. The same name that was refused
    // one line earlier must now open, without a new start-up.
    m_Environment.editorMode = true;
    EXPECT_EQ(ReadAll(fileSystem->OpenStream(outside)), "outside");
    EXPECT_EQ(ReadAll(fileSystem->OpenStream((Root() / "outside" / "SUB").string() + "\\notes.TXT")), "outside");
}

namespace
{
// Sets the folder's modification time an hour back, as a folder nobody has touched lately has it.
void AgeFolder(const fs::path& folder)
{
    // utimensat takes two times, the access time first and the modification time second. Both are
    // set to the same moment, 3600 seconds before now.
    timespec times[2]{};
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    // The folder's times are set by path, following a link if there is one. Failure ends only this
    // helper, and the test would go on with a folder that still has its recent time.
    ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), times, 0), 0) << folder;
}

// Turns a scratch folder into the form in which relative disk names are given, since those are
// resolved against the executable's folder.
fs::path RelativeToExecutable(const fs::path& folder)
{
    return fs::relative(folder, fs::path(GetExecutableFolderUtf8()));
}
} // namespace

// A name tried on disk ignoring case finds what the folder holds now, however often the folder was asked
// before: files made, removed and renamed since, in a folder whose earlier state had settled.
TEST_F(FileSystemTest, NamesTriedOnDiskIgnoringCaseFollowTheFolder)
{
    const fs::path folder = Root() / "Game" / "Sub";
    auto fileSystem = StartWithNotesIn(folder);
    // Opens quietly and returns the content. A name that is not found reads as an empty string, so
    // each file in this test has content and "" can only mean missing.
    const auto read = [&, base = RelativeToExecutable(folder)](const std::string& name)
    { return ReadAll(fileSystem->OpenStreamQuiet((base / name).string())); };

    // Adding, removing or renaming an entry sets the folder's time to now. Ageing it first makes
    // sure the next change gives a clearly different time, even when it follows the reads within
    // the same clock tick.
    AgeFolder(folder);
    EXPECT_EQ(read("NOTES.txt"), "notes");
    EXPECT_EQ(read("nOtes.TXT"), "notes");
    EXPECT_EQ(read("extra.txt"), "") << "not made yet";

    WriteFile(folder / "Extra.txt", "extra");
    EXPECT_EQ(read("EXTRA.TXT"), "extra") << "made after the folder was listed";

    // Making Extra.txt has just renewed the folder's time, so it is aged again. The read that
    // follows lets the file system learn this settled state before the rename makes it out of
    // date.
    AgeFolder(folder);
    EXPECT_EQ(read("extra.txt"), "extra");
    fs::rename(folder / "Extra.txt", folder / "Other.txt");
    EXPECT_EQ(read("EXTRA.TXT"), "") << "renamed away";
    // The content is unchanged by the rename: the new name must give "extra", while the old one no
    // longer finds anything.
    EXPECT_EQ(read("other.TXT"), "extra");

    // The same pattern once more for a removal: age the folder, ask while the file is there,
    // remove it, and ask again.
    AgeFolder(folder);
    EXPECT_EQ(read("NOTES.TXT"), "notes");
    fs::remove(folder / "Notes.txt");
    EXPECT_EQ(read("NOTES.TXT"), "") << "removed";
}

// A name missing on disk is walked folder by folder once while the folder that lacks it stays as it was, and
// is found as soon as it is there: made later in any case, below a folder made later, or in a folder put in
// the old one's place with the very same time.
TEST_F(FileSystemTest, AMissingNameIsWalkedOnceUntilItsFolderChanges)
{
    const fs::path folder = Root() / "Game" / "Sub";
    auto fileSystem = StartWithNotesIn(folder);
    const auto read = [&, base = RelativeToExecutable(folder)](const std::string& name)
    { return ReadAll(fileSystem->OpenStreamQuiet((base / name).string())); };
    // Counts walks from this point on. The counter itself is not reset, so the value at the start
    // is captured and subtracted.
    const auto walks = [start = GetPathWalksIgnoringCaseCount()] { return GetPathWalksIgnoringCaseCount() - start; };

    AgeFolder(folder);
    // Three rounds of two names make six questions but may cost only two walks, one for each name.
    // "Later/inside.png" lacks its folder already, so the folder that must stay unchanged is Sub
    // itself.
    for (int ask = 0; ask < 3; ++ask)
    {
        EXPECT_EQ(read("missing.png"), "");
        EXPECT_EQ(read("Later/inside.png"), "");
    }
    EXPECT_EQ(walks(), 2u) << "a missing name asked again was walked again";

    WriteFile(folder / "MISSING.png", "made");
    EXPECT_EQ(read("missing.png"), "made") << "made after it was found missing";
    // The folder is made as "later" and the file as "Inside.png", while the question says
    // "Later/inside.png". The remembered miss has to give way, and the new walk has to ignore case
    // in the folder part as well.
    WriteFile(folder / "later" / "Inside.png", "inside");
    EXPECT_EQ(read("Later/inside.png"), "inside") << "below a folder made after it was found missing";

    // Another folder in the old one's place, with the old one's time to the nanosecond.
    AgeFolder(folder);
    // This question makes the file system remember the miss for the present folder. Without it,
    // the swap below would have no stale answer to disprove.
    EXPECT_EQ(read("elsewhere.png"), "");
    // The word struct is needed, because the function of the same name hides the type. The times
    // are taken after the question, so they are those the folder had when the miss was recorded.
    struct stat old = {};
    ASSERT_EQ(::stat(folder.c_str(), &old), 0);
    const fs::path replacement = Root() / "Game" / "Replacement";
    WriteFile(replacement / "elsewhere.png", "replaced");
    // Two renames put the new folder at the old path, and the old times are then copied onto it.
    // The path and the modification time are now what they were, so a check that compares only
    // these would wrongly keep the miss.
    fs::rename(folder, Root() / "Game" / "Old");
    fs::rename(replacement, folder);
    // The order is access time, then modification time, both with their nanoseconds. It is done
    // last because writing into the replacement had given that folder a fresh time.
    const timespec times[2] = {old.st_atim, old.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
    EXPECT_EQ(read("elsewhere.png"), "replaced");
}

TEST_F(FileSystemTest, RelativeNamesNeverClimbOutOfTheirBase)
{
    // Relative disk names are resolved against the executable's folder; one that climbs above it is refused
    // even when the climb comes back to an existing file.
    m_Environment.Set("FileSystem.NoPacks", "1");
    WriteFile(Root() / "Game" / "known.nilobin", "k");
    auto fileSystem = Start(false);
    fs::path executableFolder = fs::path(GetExecutableFolderUtf8());
    // A path that ends in a slash has an empty last part: for "/x/bin/" it is "", and the parent
    // path is "/x/bin". The folder's real name is needed below to build the climbing name.
    if (executableFolder.filename().empty())
        executableFolder = executableFolder.parent_path();
    WriteFile(Root() / "Game" / "deeper" / "target.txt", "target");
    const fs::path relative = fs::relative(Root() / "Game" / "deeper" / "target.txt", executableFolder);
    ASSERT_FALSE(relative.empty());
    ASSERT_NE(relative.string().substr(0, 2), "..") << "the scratch folder lies below the test program";
    // The plain relative name must open first. This proves that the file is there and reachable,
    // so the refusal that follows can only come from the climb.
    EXPECT_EQ(ReadAll(fileSystem->OpenStreamQuiet(relative.string())), "target");
    // With the executable in "/x/bin" and the file at "s/target.txt" below it, this gives
    // "../bin/s/target.txt". It leads to the same file, but its first step leaves the base.
    const std::string climbing = "../" + executableFolder.filename().string() + "/" + relative.string();
    EXPECT_FALSE(fileSystem->OpenStreamQuiet(climbing));
}

namespace
{
// An engine root whose load information lists packages.
class CLoadInfoEnvironment : public CTestEnvironment
{
public:
    // The list of ordinary packages alone decides this: with that list empty, the load information
    // counts as not loaded, even if language packages are set.
    bool IsLoadInfoLoaded() override { return !packages.empty(); }
    std::vector<std::string> GetLoadInfoPackages() override { return packages; }
    std::vector<std::string> GetLoadInfoLocPackages() override { return locPackages; }

    std::vector<std::string> packages;
    std::vector<std::string> locPackages;
};
} // namespace

// Names that come from content reach files only inside the content folders. A package list, hierarchy,
// template and sound references (opened by name through the engine's file system), and texture, movie and
// font names (through the renderer's) that are absolute or climb out are refused with a log line; the editor
// may name any file.
TEST_F(FileSystemTest, ContentNamesResolveOnlyInsideTheContentRoots)
{
    // <scratch>/inner/Game is the root; packages of the load information lie beside it in <scratch>/inner.
    const fs::path inner = Root() / "inner";
    // The root sits one level deeper than in the other tests, so "outside" is beyond both the root
    // and the folder that holds its packages.
    fs::create_directories(inner / "Game");
    // PackFolder puts packages directly into the scratch folder. They are moved further down:
    // main2 to where a listed package may lie, the other two to the outside folder.
    PackFolder("main2", {{"ok.nilobin", "ok"}});
    PackFolder("pack", {{"hijack.nilobin", "outside"}});
    PackFolder("locpack_en", {{"hijack_loc.nilobin", "outside"}});
    WriteFile(Root() / "outside" / "secret.txt", "secret");
    fs::rename(Root() / "main2.nlo", inner / "main2.nlo");
    fs::rename(Root() / "pack.nlo", Root() / "outside" / "pack.nlo");
    fs::rename(Root() / "locpack_en.nlo", Root() / "outside" / "locpack_en.nlo");
    WriteFile(inner / "Game" / "here.txt", "here");
    const std::string secret = (Root() / "outside" / "secret.txt").string();
    // A link inside the root that leads out of it: a name through it is a name outside.
    fs::create_directory_symlink(Root() / "outside", inner / "Game" / "escape");
    fs::create_symlink(secret, inner / "Game" / "alias.txt");
    const std::string throughLink = (inner / "Game" / "escape" / "secret.txt").string();
    const std::string linkedFile = (inner / "Game" / "alias.txt").string();

    CLoadInfoEnvironment environment;
    environment.Set("FileSystem.RootPaths", (inner / "Game").string());
    // One allowed name and two that lead out, the first by climbing and the second by being
    // absolute. Both lead to the same outside/pack.nlo, which exists, so a missing file cannot be
    // why it is not loaded.
    environment.packages = {"main2", "../outside/pack", (Root() / "outside" / "pack").string()};
    // The listed name has no language suffix, while the file on disk is locpack_en.nlo. The
    // refusal is logged with the name as it was listed.
    environment.locPackages = {"../outside/locpack"};
    CLogRecorder log;
    auto fileSystem = std::make_shared<CFileSystem>(&environment);
    // A refused package does not fail the start-up. It is left out with a log line and the others
    // are loaded, as ok.nilobin shows.
    ASSERT_TRUE(fileSystem->Initialize(false, false));
    EXPECT_TRUE(fileSystem->FileExists("ok.nilobin"));
    EXPECT_FALSE(fileSystem->FileExists("hijack.nilobin"));
    EXPECT_FALSE(fileSystem->FileExists("hijack_loc.nilobin"));
    for (const std::string& name :
         {std::string("../outside/pack"), (Root() / "outside" / "pack").string(), std::string("../outside/locpack")})
        EXPECT_TRUE(log.Has("Refusing content package name \"" + name + "\": it leads outside the content folders"))
            << name;

    std::shared_ptr<IFileSystem> engine = fileSystem;
    // The renderer's file system is given a function that returns the engine's, not the engine's
    // file system itself, and opens its names through that.
    auto renderer = std::make_shared<CGfxFileSystem>([engine]() { return engine; });
    // The kind only labels the trace of a failing row. What matters is the name and which of the
    // two file systems opens it, as content names arrive through both.
    const struct
    {
        const char* m_Kind;
        std::string m_Name;
        bool m_ThroughRenderer;
    } cases[] = {
        {"hierarchy", secret, false},
        {"hierarchy", "/dev/urandom", false},
        {"hierarchy", throughLink, false},
        {"hierarchy", linkedFile, false},
        {"sound", fs::relative(throughLink, fs::path(GetExecutableFolderUtf8())).string(), false},
        {"hierarchy", "../../outside/secret.txt", false},
        {"template", "..\\..\\outside\\secret.txt", false},
        {"template", "Game/../../../outside/secret.txt", false},
        {"sound", secret, false},
        {"sound", "program_data:../secret.txt", false},
        {"texture", secret, true},
        {"texture", "../../outside/secret.txt", true},
        {"movie", secret, true},
        {"font", "..\\..\\outside\\secret.txt", true},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(std::string(row.m_Kind) + " " + row.m_Name);
        // Cleared for each row, so that the refusal line must come from this name and not from an
        // earlier one.
        log.Clear();
        if (row.m_ThroughRenderer)
            EXPECT_FALSE(renderer->Open(row.m_Name, false));
        else
            EXPECT_FALSE(fileSystem->OpenStream(row.m_Name));
        EXPECT_TRUE(log.HasContaining("Refusing content")) << "no line says why";
    }
    // A relative name that stays inside the content folders still reaches the disk.
    const fs::path here = fs::relative(inner / "Game" / "here.txt", fs::path(GetExecutableFolderUtf8()));
    // The counterpart to the refusals: without it, a file system that turned down all disk names
    // would pass the rows above.
    EXPECT_EQ(ReadAll(fileSystem->OpenStream(here.string())), "here");

    environment.editorMode = true;
    EXPECT_EQ(ReadAll(fileSystem->OpenStream(secret)), "secret");
    environment.Set("FileSystem.NoPacks", "0");
    // Packages are chosen at start-up, so turning on editor mode does not add them to the running
    // file system. A second one, started in that mode, loads the outside package it would
    // otherwise refuse.
    auto editing = std::make_shared<CFileSystem>(&environment);
    ASSERT_TRUE(editing->Initialize(false, false));
    EXPECT_TRUE(editing->FileExists("hijack.nilobin"));
}

// The scan that fills the map passes over links to folders and links to files alike, so a link in
// the root adds neither its target's name nor its own.
TEST_F(FileSystemTest, DirectoryWalksDoNotFollowSymbolicLinks)
{
    m_Environment.Set("FileSystem.NoPacks", "1");
    WriteFile(Root() / "Game" / "real.nilobin", "r");
    WriteFile(Root() / "Private" / "secret.nilobin", "s");
    fs::create_directory_symlink(Root() / "Private", Root() / "Game" / "linked");
    fs::create_symlink(Root() / "Private" / "secret.nilobin", Root() / "Game" / "alias.nilobin");
    auto fileSystem = Start(false);
    EXPECT_TRUE(fileSystem->FileExists("real.nilobin"));
    EXPECT_FALSE(fileSystem->FileExists("secret.nilobin"));
    EXPECT_FALSE(fileSystem->FileExists("alias.nilobin"));
}

TEST_F(FileSystemTest, PackageStreamsStayValidAcrossRefresh)
{
    // Far larger than the 10 bytes read before the refresh, so 299990 bytes are still to come when
    // the file system rebuilds itself.
    const std::string big(300000, 'q');
    PackFolder("Game", {{"big.nilobin", big}});
    auto fileSystem = Start();
    auto reader = fileSystem->OpenStream("big.nilobin");
    ASSERT_TRUE(reader);
    char first[10];
    ASSERT_EQ(reader->Read(first, 10), 10u);

    // A refresh loads the packages anew. An open stream must not depend on the package object it
    // came from: it goes on from its position and gives exactly the remaining bytes.
    fileSystem->Refresh(nullptr);
    // The package is rebuilt under the reader; it must still read its own bytes.
    std::string rest;
    reader->ReadToEnd(rest);
    EXPECT_EQ(rest.size(), big.size() - 10);
    EXPECT_EQ(rest, big.substr(10));
    // A stream opened after the refresh starts at the beginning and gives the full content, so the
    // old reader's position does not carry over.
    EXPECT_EQ(ReadAll(fileSystem->OpenStream("big.nilobin")), big);
}

// The second file is made after start-up, so the map cannot know it. With automatic refresh on,
// the failed lookup itself brings the map up to date; once it is switched off, a new file stays
// unknown.
TEST_F(FileSystemTest, RefreshOnMissWhenAutoRefreshIsOn)
{
    m_Environment.Set("FileSystem.NoPacks", "1");
    m_Environment.Set("FileSystem.AutoRefreshMap", "1");
    WriteFile(Root() / "Game" / "first.nilobin", "1");
    auto fileSystem = Start(false);
    WriteFile(Root() / "Game" / "later.nilobin", "2");
    EXPECT_TRUE(fileSystem->FileExists("later.nilobin"));
    fileSystem->SetAutoRefresh(false);
    WriteFile(Root() / "Game" / "latest.nilobin", "3");
    EXPECT_FALSE(fileSystem->FileExists("latest.nilobin"));
}

TEST_F(FileSystemTest, SearchDirectoriesAreLoggedOnlyWhenTheyChange)
{
    m_Environment.Set("FileSystem.NoPacks", "1");
    WriteFile(Root() / "Game" / "a.nilobin", "a");
    CLogRecorder log;
    auto fileSystem = Start(false);
    EXPECT_EQ(log.Count("Adding search directories:"), 1u);
    EXPECT_TRUE(log.Has("  " + Game()));
    // The first start has logged the directories. A refresh with the same roots must mention
    // neither adding nor removing, although it goes through them again.
    log.Clear();
    fileSystem->Refresh(nullptr);
    EXPECT_FALSE(log.Has("Adding search directories:"));
    EXPECT_FALSE(log.Has("Removing search directories:"));
}

// Two project files are present, and the ".nilobinproj" one is the answer although it lies in a
// subfolder. For a loose file too, the result is the bare name without its folder.
TEST_F(FileSystemTest, ProjectFileIsFound)
{
    m_Environment.Set("FileSystem.NoPacks", "1");
    WriteFile(Root() / "Game" / "my.niloproject", "p");
    WriteFile(Root() / "Game" / "sub" / "game.nilobinproj", "b");
    auto fileSystem = Start(false);
    EXPECT_EQ(fileSystem->GetProjectFile(), "game.nilobinproj");
    EXPECT_EQ(fileSystem->GetProjectFileName(), "game.nilobinproj");
}

TEST_F(FileSystemTest, WritingInsideSearchDirectoriesRegistersTheFile)
{
    PackFolder("Game", {{"config.nilobin", "packed"}});
    auto fileSystem = Start();
    CLogRecorder log;
    {
        // The writer lives in a block of its own because the file is complete only once the writer
        // is gone. Nobody has made the "saved" folder, so the write has to create it.
        auto writer = fileSystem->WriteStream("config.nilobin", Game() + "/saved", 0);
        ASSERT_TRUE(writer);
        writer->Write("written", 7);
    }
    EXPECT_EQ(ReadFile(Root() / "Game" / "saved" / "config.nilobin"), "written");
    // No refresh is needed: finishing the write puts the loose file into the map, where it takes
    // the place of the packaged one at once.
    EXPECT_EQ(ReadAll(fileSystem->OpenStream("config.nilobin")), "written");

    // A known loose file is rewritten where it is, whatever folder is given.
    {
        auto writer = fileSystem->WriteStream("config.nilobin", Game() + "/elsewhere", 0);
        ASSERT_TRUE(writer);
        writer->Write("again", 5);
    }
    EXPECT_EQ(ReadFile(Root() / "Game" / "saved" / "config.nilobin"), "again");
    EXPECT_FALSE(fs::exists(Root() / "Game" / "elsewhere" / "config.nilobin"));

    // KeepExisting on a known file: nothing, silently.
    log.Clear();
    // KeepExisting makes an existing file a normal reason to do nothing, so the empty result comes
    // without a log line, unlike the refusals below.
    EXPECT_FALSE(fileSystem->WriteStream("config.nilobin", Game(), KeepExisting));
    EXPECT_TRUE(log.Lines().empty());

    // Each row is a mix of name, folder and flags that contradict each other, with the exact line
    // expected. In the row with Game() + "/../Escape" the path begins with the root's text but
    // leads out of it, so comparing the beginnings of the two texts would not be enough.
    struct
    {
        std::string name;
        std::string folder;
        uint32_t flags;
        std::string message;
    } refusals[] = {
        {"a.txt", Game(), AllowDuplicateInRoots,
         "WriteStream failed (file: a.txt). Can't set AllowDuplicateInRoots without OutsideRootdirs flag."},
        {"a.txt", "", ForceNewPath,
         "WriteStream failed (file: a.txt). ForceNewPath flag set, but path is empty."},
        {"a.txt", (Root() / "Elsewhere").string(), 0,
         "WriteStream failed (file: a.txt). OutsideRootdirs flag not set, but path \"" +
             (Root() / "Elsewhere").string() + "\" isn't in root path."},
        {"a.txt", Game() + "/../Escape", 0,
         "WriteStream failed (file: a.txt). OutsideRootdirs flag not set, but path \"" + Game() +
             "/../Escape\" isn't in root path."},
        {"a.txt", "", 0,
         "Path is empty. Writable stream for \"a.txt\" cannot be created. Don't know where to save file."},
        {"a.txt", "", OutsideRootdirs,
         "WriteStream failed (file: a.txt). OutsideRootdirs flag set, but path is empty."},
        {"a.txt", Game() + "/x", OutsideRootdirs,
         "WriteStream failed (file: a.txt). OutsideRootdirs flag set, but path \"" + Game() +
             "/x\" is in root path."},
        {"Config.nilobin", (Root() / "Out").string(), OutsideRootdirs,
         "WriteStream failed (file: Config.nilobin). OutsideRootdirs flag set, but file exists in root path: "
         "config.nilobin"},
    };
    for (const auto& refusal : refusals)
    {
        log.Clear();
        EXPECT_FALSE(fileSystem->WriteStream(refusal.name, refusal.folder, refusal.flags)) << refusal.message;
        EXPECT_TRUE(log.Has(refusal.message)) << refusal.message;
    }
    // A refusal has to come before anything is made on disk, so the folders named in the refused
    // calls must not exist.
    EXPECT_FALSE(fs::exists(Root() / "Escape"));
    EXPECT_FALSE(fs::exists(Root() / "Out"));

    {
        // The same name and folder as in the last refusal. Adding AllowDuplicateInRoots to
        // OutsideRootdirs is what permits a second file with a name the roots already hold.
        auto writer = fileSystem->WriteStream("Config.nilobin", (Root() / "Out").string(),
                                              OutsideRootdirs | AllowDuplicateInRoots);
        ASSERT_TRUE(writer);
        writer->Write("outside", 7);
    }
    EXPECT_EQ(ReadFile(Root() / "Out" / "Config.nilobin"), "outside");
    // Written outside, it does not join the map.
    EXPECT_EQ(ReadAll(fileSystem->OpenStream("config.nilobin")), "again");
}

TEST_F(FileSystemTest, RewrittenFileReplacesTheOldOneOnlyWhenComplete)
{
    m_Environment.Set("FileSystem.NoPacks", "1");
    const fs::path profiles = Root() / "Profiles";
    WriteFile(profiles / "profile.dat", "the old good profile");
    auto fileSystem = Start(false);
    {
        // The new content must stay out of sight until the writer is released. If writing stops
        // halfway, the old file is then still there in full.
        auto writer = fileSystem->WriteStream("profile.dat", profiles.string(), OutsideRootdirs);
        ASSERT_TRUE(writer);
        writer->Write("new", 3);
        // Until the writer lets go the old file is untouched.
        EXPECT_EQ(ReadFile(profiles / "profile.dat"), "the old good profile");
    }
    EXPECT_EQ(ReadFile(profiles / "profile.dat"), "new");
    // After the replacement the folder holds only the file itself, so nothing used on the way to
    // the complete content is left behind.
    for (const auto& item : fs::directory_iterator(profiles))
        EXPECT_EQ(item.path().filename(), "profile.dat");

    {
        // Append starts from the present content: "new" followed by "+more" gives "new+more".
        auto writer = fileSystem->WriteStream("profile.dat", profiles.string(), OutsideRootdirs | Append);
        ASSERT_TRUE(writer);
        writer->Write("+more", 5);
    }
    EXPECT_EQ(ReadFile(profiles / "profile.dat"), "new+more");
    EXPECT_FALSE(fileSystem->WriteStream("profile.dat", profiles.string(), OutsideRootdirs | KeepExisting));
    // The name may not lead out of the folder given for it, even though OutsideRootdirs allows
    // that folder to lie outside the roots.
    EXPECT_FALSE(fileSystem->WriteStream("../escape.dat", profiles.string(), OutsideRootdirs));
}

TEST_F(FileSystemTest, CopiesPackagedFileAsPlainBytes)
{
    PackFolder("Game", {{"wallpaper.nilobin", "unscrambled content"}});
    auto fileSystem = Start();
    const fs::path target = Root() / "Copies" / "wallpaper.bin";
    // CopyFile does not make the target's folder, as the last case of this test shows, so the
    // folder has to be there beforehand.
    fs::create_directories(target.parent_path());
    EXPECT_TRUE(fileSystem->CopyFile("wallpaper.nilobin", target.string()));
    EXPECT_EQ(ReadFile(target), "unscrambled content");

    CLogRecorder log;
    // The two failures are told apart by their messages: first the source cannot be opened, then
    // the destination cannot be created because its folder is missing.
    EXPECT_FALSE(fileSystem->CopyFile("absent.nilobin", target.string()));
    EXPECT_TRUE(log.Has("Copied failed! Can't open source file: absent.nilobin"));
    EXPECT_FALSE(fileSystem->CopyFile("wallpaper.nilobin", (Root() / "no" / "folder" / "x.bin").string()));
    EXPECT_TRUE(log.HasContaining("Copied failed! Can't create destination file: "));
}

TEST_F(FileSystemTest, FindsFilesByExtensionAndListsThemInOrder)
{
    m_Environment.Set("FileSystem.NoPacks", "1");
    WriteFile(Root() / "Game" / "a.PNG", "12");
    WriteFile(Root() / "Game" / "b.ogg", "1");
    WriteFile(Root() / "Game" / "c.png", "123");
    WriteFile(Root() / "Game" / "Thumbs.db", "x");
    auto fileSystem = Start(false);
    FileSizeList found;
    fileSystem->FindFilesByExtensions({"png"}, found, true);
    // The search gives whole paths in lower case, root included, so the expected paths are built
    // from a lowered root. The search ignores case too: "png" finds "a.PNG". The sizes are the
    // content lengths, 2 for "12" and 3 for "123".
    const std::string lowerGame = ToLowerAsciiCopy(Game());
    EXPECT_EQ(found, (FileSizeList{{lowerGame + "/a.png", 2}, {lowerGame + "/c.png", 3}}));
    std::vector<std::string> names;
    fileSystem->GetFileList(names);
    // The list keeps the spelling on disk. Four files were written but three are listed and
    // counted, as Thumbs.db is left out of the map.
    EXPECT_EQ(names, (std::vector<std::string>{"a.PNG", "b.ogg", "c.png"}));
    EXPECT_EQ(fileSystem->GetFileCount(), 3u);
}

TEST_F(FileSystemTest, AddsRootFolderWhileRunning)
{
    PackFolder("Game", {{"a.nilobin", "a"}});
    auto fileSystem = Start();
    WriteFile(Root() / "Dlc" / "dlc.nilobin", "dlc");
    CLogRecorder log;
    // The Dlc root has no package. With true as last argument its loose files are enough for
    // success.
    EXPECT_TRUE(fileSystem->AddRootDirInGame((Root() / "Dlc").string(), true, true));
    EXPECT_EQ(ReadAll(fileSystem->OpenStream("dlc.nilobin")), "dlc");
    PackFolder("Dlc2", {{"second.nilobin", "2"}});
    // With false as last argument a package is required. Dlc2.nlo meets this although there is no
    // Dlc2 folder; "Other" has no package, so that call fails, logs the full path and reports
    // "no_packs".
    EXPECT_TRUE(fileSystem->AddRootDirInGame((Root() / "Dlc2").string(), true, false));
    EXPECT_TRUE(log.Has("Package added to file system: " + (Root() / "Dlc2").string()));
    EXPECT_EQ(ReadAll(fileSystem->OpenStream("second.nilobin")), "2");
    EXPECT_FALSE(fileSystem->AddRootDirInGame((Root() / "Other").string(), true, false));
    EXPECT_TRUE(log.Has("Added package " + (Root() / "Other").string() + " was not found."));
    EXPECT_EQ(m_Environment.lastErrorReason, "no_packs");
}

// The language package is named after the root with the language added: Game and "de" give
// Game_de. Here the folder of that name exists, so the package must exist too, even though
// Game.nlo alone has been found.
TEST_F(FileSystemTest, LanguagePackageIsObligatoryWhenItsFolderIsSearched)
{
    PackFolder("Game", {{"a.nilobin", "a"}});
    fs::create_directories(Root() / "Game_de");
    m_Environment.Set("CURRENT_LANGUAGE", "de");
    CLogRecorder log;
    auto fileSystem = Start(true, false);
    EXPECT_TRUE(log.Has("Selected language: de"));
    EXPECT_TRUE(log.Has("Obligatory package Game_de was not found."));
    EXPECT_EQ(m_Environment.lastErrorReason, "no_packs");

    PackFolder("Game_de", {{"a.nilobin", "de"}});
    CLogRecorder second;
    // Both packages hold a.nilobin, and the one for the language wins: the content is "de", not
    // "a".
    auto complete = Start(true, true);
    EXPECT_TRUE(second.Has("  Game_de.nlo"));
    EXPECT_EQ(ReadAll(complete->OpenStream("a.nilobin")), "de");
}

TEST_F(FileSystemTest, RefreshWritesTheDuplicatesReport)
{
    m_Environment.Set("FileSystem.NoPacks", "1");
    WriteFile(Root() / "Game" / "one" / "same.nilobin", "1");
    WriteFile(Root() / "Game" / "two" / "same.nilobin", "2");
    auto fileSystem = Start(false);
    auto memory = MemoryStream::Create("report");
    // The report goes to the stream passed to Refresh. It is kept in memory here so that the whole
    // text can be compared.
    fileSystem->Refresh(StreamWriter::Create(memory, false));
    // The length is given explicitly, because the stream's data is a plain run of bytes and need
    // not end with a zero.
    const std::string report(reinterpret_cast<const char*>(memory->GetData()), memory->GetSize());
    // The file that won comes first in the list, followed by the one it replaced. The last line of
    // the test confirms this: opening the name gives "2", the content from folder "two".
    EXPECT_EQ(report, "<h3>Duplicated files</h3><b>same.nilobin</b>: " + Game() + "/two\\same.nilobin, " +
                          Game() + "/one/same.nilobin</br>");
    EXPECT_EQ(ReadAll(fileSystem->OpenStream("same.nilobin")), "2");
}

TEST_F(FileSystemTest, CreatesPackagesForEveryRootAndLanguage)
{
    m_Environment.Set("FileSystem.NoPacks", "1");
    WriteFile(Root() / "Game" / "neutral.nilobin", "n");
    WriteFile(Root() / "Game_de" / "text.nilobin", "de");
    WriteFile(Root() / "Game_fr" / "text.nilobin", "fr");
    WriteFile(Root() / "Game_hires" / "big.nilobin", "hires");
    auto fileSystem = Start(false);
    // With an empty language the packages of all languages are made, each beside its folder,
    // together with those of the root and its "_hires" folder.
    fileSystem->CreatePackages("", true, true, false);
    for (const char* package : {"Game.nlo", "Game_de.nlo", "Game_fr.nlo", "Game_hires.nlo"})
        EXPECT_TRUE(fs::exists(Root() / package)) << package;

    fs::remove(Root() / "Game_fr.nlo");
    // Now only "de" is asked for. The French package was deleted just before, so finding it again
    // would show that the language was ignored.
    fileSystem->CreatePackages("de", true, false, false);
    EXPECT_FALSE(fs::exists(Root() / "Game_fr.nlo"));

    // The packages alone now hold the content.
    for (const char* folder : {"Game", "Game_de", "Game_fr", "Game_hires"})
        fs::remove_all(Root() / folder);
    // The root and language folders are put back empty: the content can then come from the
    // packages alone, while the folders are still there to be searched.
    fs::create_directories(Root() / "Game");
    fs::create_directories(Root() / "Game_de");
    // A new environment is needed, as m_Environment still has "FileSystem.NoPacks" set and would
    // keep the new packages from being loaded.
    CTestEnvironment shipped;
    shipped.Set("FileSystem.RootPaths", Game());
    shipped.Set("CURRENT_LANGUAGE", "de");
    CFileSystem packaged(&shipped);
    ASSERT_TRUE(packaged.Initialize(true, false));
    EXPECT_EQ(ReadAll(packaged.OpenStream("text.nilobin")), "de");
    EXPECT_EQ(ReadAll(packaged.OpenStream("neutral.nilobin")), "n");
}

TEST_F(FileSystemTest, DestroyingLogsItsLine)
{
    m_Environment.Set("FileSystem.NoPacks", "1");
    CLogRecorder log;
    // The file system is destroyed on this line, while the recorder is still alive to catch what
    // the destructor logs.
    Start(false).reset();
    EXPECT_TRUE(log.Has("Destroying file system"));
}

// The link is passed over although its target is an ordinary file in the same folder. In the
// expected texts a file is "name:size" and a folder is "name/".
TEST(FileSystemIterator, ListsFilesAndFoldersSortedAndSkipsLinks)
{
    CScratchFolder scratch("iterator");
    WriteFile(scratch.Path() / "b.txt", "bb");
    WriteFile(scratch.Path() / "A.txt", "a");
    fs::create_directories(scratch.Path() / "folder");
    fs::create_symlink(scratch.Path() / "b.txt", scratch.Path() / "link.txt");
    CFileSystemIterator iterator(scratch.Path().string(), true);
    std::vector<std::string> seen;
    SDirectoryEntry entry;
    while (iterator.FindNextEntry(entry))
        seen.push_back(entry.name + (entry.isDirectory ? "/" : ":" + std::to_string(entry.size)));
    EXPECT_EQ(seen, (std::vector<std::string>{"A.txt:1", "b.txt:2", "folder/"}));
    // Asking again after the end must go on giving false, and a folder that does not exist behaves
    // like an empty one from the first call.
    EXPECT_FALSE(iterator.FindNextEntry(entry));

    CFileSystemIterator missing((scratch.Path() / "none").string(), true);
    EXPECT_FALSE(missing.FindNextEntry(entry));
}

namespace
{
// Gives a kept listing and a fresh one the same text form. Names, sizes, kinds and order all count
// in the comparison.
std::vector<std::string> Described(const std::vector<SDirectoryEntry>& entries)
{
    std::vector<std::string> seen;
    for (const SDirectoryEntry& entry : entries)
        seen.push_back(entry.name + (entry.isDirectory ? "/" : ":" + std::to_string(entry.size)));
    return seen;
}

// Reads the folder from the disk with a new iterator and no kept state. This is the truth that a
// listing is measured against.
std::vector<std::string> ReadNow(const fs::path& folder)
{
    std::vector<SDirectoryEntry> entries;
    CFileSystemIterator iterator(folder.string(), true);
    SDirectoryEntry entry;
    while (iterator.FindNextEntry(entry))
        entries.push_back(entry);
    return Described(entries);
}

// Asks the listings object, which may answer from what it has kept. The same object has to be
// passed again for a test to see whether it does.
std::vector<std::string> Listed(CFolderListings& listings, const fs::path& folder)
{
    std::vector<SDirectoryEntry> entries;
    listings.List(folder.string(), entries);
    return Described(entries);
}
} // namespace

// A kept listing must never hide a change on the disk: after each kind of change the listing is what the
// disk holds now, whoever made the change and by whichever name.
TEST(FolderListings, AKeptListingGivesWayToEveryChangeInItsFolder)
{
    struct SCase
    {
        const char* name;
        std::function<void(const fs::path& top, const fs::path& outside)> change;
    };
    // The cases differ in what they leave untouched. Cutting a file in place changes its size but
    // not the folder's modification time, so that time alone cannot tell whether a listing still
    // holds.
    const SCase cases[] = {
        {"file grown", [](const fs::path& top, const fs::path&) { WriteFile(top / "sub" / "a.png", "grown!"); }},
        {"file cut to nothing",
         [](const fs::path& top, const fs::path&)
         { ::close(::open((top / "sub" / "a.png").c_str(), O_WRONLY | O_TRUNC)); }},
        {"file added", [](const fs::path& top, const fs::path&) { WriteFile(top / "sub" / "c.png", "ccc"); }},
        {"file removed", [](const fs::path& top, const fs::path&) { fs::remove(top / "sub" / "b.png"); }},
        {"file renamed",
         [](const fs::path& top, const fs::path&) { fs::rename(top / "sub" / "b.png", top / "sub" / "B2.png"); }},
        {"folder added", [](const fs::path& top, const fs::path&) { fs::create_directories(top / "sub" / "new"); }},
        {"folder replaced",
         [](const fs::path& top, const fs::path&)
         {
             // The path stays the same but now names a different folder; the old one lives on
             // under another name with its files intact.
             fs::rename(top / "sub", top / "old");
             WriteFile(top / "sub" / "other.png", "o");
         }},
        {"folder above replaced",
         [](const fs::path& top, const fs::path& outside)
         {
             // Here the sub folder itself is moved along unchanged with its parent. Only what its
             // path leads to is new.
             fs::rename(top, outside / "moved");
             WriteFile(top / "sub" / "elsewhere.png", "e");
         }},
        {"file written through another name",
         [](const fs::path&, const fs::path& outside) { WriteFile(outside / "linked.png", "much longer now"); }},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        CScratchFolder scratch("folder-listings");
        const fs::path top = scratch.Path() / "top";
        const fs::path outside = scratch.Path() / "outside";
        WriteFile(top / "sub" / "a.png", "aa");
        WriteFile(top / "sub" / "b.png", "b");
        WriteFile(outside / "linked.png", "l");
        // A hard link gives one file two names in two folders. Writing through the outside name
        // changes the size seen in "sub" without touching that folder's entries.
        fs::create_hard_link(outside / "linked.png", top / "sub" / "linked.png");
        CFolderListings listings;
        // The first question fills the listing; without it there would be nothing kept for the
        // change to make out of date.
        EXPECT_EQ(Listed(listings, top / "sub"), ReadNow(top / "sub"));
        test.change(top, outside);
        EXPECT_EQ(Listed(listings, top / "sub"), ReadNow(top / "sub"));
        // And kept again from then on.
        const uint64_t reads = CFolderListings::GetFolderReadsCount();
        EXPECT_EQ(Listed(listings, top / "sub"), ReadNow(top / "sub"));
        EXPECT_EQ(CFolderListings::GetFolderReadsCount(), reads);
    }
}

TEST(FolderListings, AnUnchangedFolderIsNotReadAgainAndAMissingOneListsNothing)
{
    CScratchFolder scratch("folder-listings-kept");
    WriteFile(scratch.Path() / "b.txt", "bb");
    WriteFile(scratch.Path() / "A.txt", "a");
    fs::create_directories(scratch.Path() / "folder");
    CFolderListings listings;
    const std::vector<std::string> first = Listed(listings, scratch.Path());
    EXPECT_EQ(first, (std::vector<std::string>{"A.txt:1", "b.txt:2", "folder/"}));
    const uint64_t reads = CFolderListings::GetFolderReadsCount();
    // Reading the files changes nothing a listing shows.
    EXPECT_EQ(ReadAll(StreamReader::OpenFile((scratch.Path() / "b.txt").string())), "bb");
    EXPECT_EQ(Listed(listings, scratch.Path()), first);
    // The same folder by another spelling of its path.
    EXPECT_EQ(Listed(listings, scratch.Path().string() + "/"), first);
    // None of the steps since the count was taken may cause a folder read: neither reading a file
    // in the folder nor naming the folder with a slash at the end.
    EXPECT_EQ(CFolderListings::GetFolderReadsCount(), reads);

    EXPECT_TRUE(Listed(listings, scratch.Path() / "none").empty());
    fs::remove_all(scratch.Path() / "folder");
    EXPECT_TRUE(Listed(listings, scratch.Path() / "folder").empty());
    // Removing the subfolder changes the entries of the folder above it, so the listing kept for
    // that folder must drop "folder/".
    EXPECT_EQ(Listed(listings, scratch.Path()), (std::vector<std::string>{"A.txt:1", "b.txt:2"}));
}

TEST_F(FileSystemTest, ARescanSeesLooseFilesChangedSinceTheLastOne)
{
    m_Environment.Set("FileSystem.NoPacks", "1");
    WriteFile(Root() / "Game" / "art" / "door.png", "12");
    WriteFile(Root() / "Game" / "gone.png", "g");
    auto fileSystem = Start(false);
    EXPECT_EQ(fileSystem->GetFileSize("door.png"), 2u);

    // Nothing changed: the rescan reads no folder again and finds the same map.
    const uint64_t reads = CFolderListings::GetFolderReadsCount();
    fileSystem->Rescan(nullptr);
    EXPECT_EQ(CFolderListings::GetFolderReadsCount(), reads);
    EXPECT_EQ(fileSystem->GetFileSize("door.png"), 2u);
    EXPECT_TRUE(fileSystem->FileExists("gone.png"));

    // Three kinds of change before one rescan: a known file grows from 2 to 5 bytes, a file
    // appears in a new subfolder, and a file is deleted.
    WriteFile(Root() / "Game" / "art" / "door.png", "12345");
    WriteFile(Root() / "Game" / "art" / "deep" / "window.png", "w");
    fs::remove(Root() / "Game" / "gone.png");
    fileSystem->Rescan(nullptr);
    EXPECT_EQ(fileSystem->GetFileSize("door.png"), 5u);
    EXPECT_TRUE(fileSystem->FileExists("window.png"));
    EXPECT_FALSE(fileSystem->FileExists("gone.png"));
    FileSizeList found;
    fileSystem->FindFilesByExtensions({"png"}, found, true);
    const std::string lowerGame = ToLowerAsciiCopy(Game());
    // The search has to agree with the map after the rescan: the new size for door.png, the new
    // file one folder deeper, and no entry for gone.png.
    EXPECT_EQ(found, (FileSizeList{{lowerGame + "/art/door.png", 5}, {lowerGame + "/art/deep/window.png", 1}}));
}
} // namespace Tovra::Test
