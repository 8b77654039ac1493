/*
 * Exercises the platform layer on a real Linux system: joining and classifying paths, finding the
 * user's folders, creating and deleting them, drawing GUIDs, reading the locale, closing the host
 * window and handing links to the desktop. Functions that depend on their arguments alone are
 * checked against tables of cases; the rest run against real files, environment variables, SDL and
 * a child process. The fixtures point HOME, the XDG variables or PATH into a scratch folder for
 * the length of one test. The environment, the platform host pointer and the GUID draw counter
 * belong to the whole process, so a test that changes them puts them back or resets them before
 * use.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/utsname.h>
#include <thread>

#include "platform/Source/Host/IHost.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "platform/Source/Platform/StringUtils.h"
#include "tests/io/IoTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TestSupport.h"

namespace Tovra
{
namespace
{
namespace fs = std::filesystem;

// Truncates a file that is already there. A missing parent folder makes the write fail without a
// word, so callers create the folders first.
void Touch(const fs::path& path, const std::string& text = "x")
{
    // The temporary stream is destroyed at the end of the statement, so the text is flushed before
    // the caller's next line looks for it.
    std::ofstream(path) << text;
}

// Returns an empty string when the file cannot be opened, so a missing file shows up as a failed
// comparison and not as an exception.
std::string Slurp(const fs::path& path)
{
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A ".." climbs back to the root or to nothing, not past either; names that only begin or end with dots are
// names.
TEST(PlatformPaths, JoinPathNormalisesSeparatorsAndClimbs)
{
    const struct
    {
        const char* m_Base;
        const char* m_Path;
        // Failure means that a ".." found nothing to take back. For "a" + "../../c" the first ".."
        // takes back "a" and the second has nothing left, while "a/b" + "../.." uses up both
        // components exactly and succeeds with an empty result.
        bool m_Succeeds;
        // Compared for the failing rows too: their ".." pieces stay unresolved, but the separators
        // are normalised all the same. A "." is kept as a component, and an absolute path replaces
        // the base.
        const char* m_Joined;
    } cases[] = {
        {"/a/", "b//c", true, "/a/b/c"},
        {"C:\\a\\", "b//c", true, "C:/a/b/c"},
        {"/base", "/abs/x", true, "/abs/x"},
        {"/base", "\\abs\\x", true, "/abs/x"},
        {"/a/b", "../c", true, "/a/c"},
        {"/a/b", "c/../../d", true, "/a/d"},
        {"/a", "./b/", true, "/a/./b"},
        {"a\\b", "c\\", true, "a/b/c"},
        {"a", "../../c", false, "a/../../c"},
        {"", "x/../../y", false, "x/../../y"},
        {"/", "..", false, "//.."},
        {"/a/b", "../../c", true, "/c"},
        {"/a", "..", true, "/"},
        {"a/b", "../..", true, ""},
        {"x\\y", "..\\z\\..", true, "x"},
        {"/a", ".../..x/b..", true, "/a/.../..x/b.."},
        // Pieces already in the joined form, and the least that takes a piece out of it.
        {"/a/b/", "c", true, "/a/b/c"},
        {"/a/b", "c/./d", true, "/a/b/c/./d"},
        {"a", "b", true, "a/b"},
        {"/", "b", true, "/b"},
        {"/a", "b/", true, "/a/b"},
        {"/a", "/", true, "/"},
        {"/a/b/", "", true, "/a/b"},
        {"/a//b", "c", true, "/a/b/c"},
        {"/a/b", "c//d", true, "/a/b/c/d"},
        {"/a/b", "c\\d", true, "/a/b/c/d"},
        {"/a/b/..", "c", true, "/a/c"},
    };
    for (const auto& entry : cases)
    {
        std::string joined;
        EXPECT_EQ(JoinPath(entry.m_Base, entry.m_Path, joined), entry.m_Succeeds)
            << entry.m_Base << " + " << entry.m_Path;
        EXPECT_EQ(joined, entry.m_Joined) << entry.m_Base << " + " << entry.m_Path;
    }
    // The text joined into may be one of the pieces.
    for (const bool intoBase : {true, false})
    {
        // Both pieces are made anew in each pass, because the join overwrites one of them.
        std::string base = "/a/b";
        std::string path = "c/d";
        std::string& joined = intoBase ? base : path;
        EXPECT_TRUE(JoinPath(base, path, joined)) << intoBase;
        EXPECT_EQ(joined, "/a/b/c/d") << intoBase;
        std::string inside = "e/f";
        EXPECT_EQ(JoinPathInside("/g", inside, inside), EPathJoin::Joined);
        EXPECT_EQ(inside, "/g/e/f");
    }
    // CombinePath returns the text itself and has no separate result, so the refused climb below
    // comes back as an empty string, where JoinPath leaves the unresolved text in its output.
    EXPECT_EQ(CombinePath("/a", "b\\c"), "/a/b/c");
    EXPECT_EQ(CombinePath("/a", "/b"), "/b");
    EXPECT_EQ(CombinePath("a", "../../b"), "");
}

// A path kept inside its base may take back its own components only; the base's own climbing is told apart,
// as the one walk meets it before the path's.
TEST(PlatformPaths, JoinPathInsideRefusesAPathThatLeavesItsBase)
{
    const struct
    {
        const char* m_Base;
        const char* m_Path;
        // LeavesBase empties the output, Climbs keeps the unresolved text. In "/../x" +
        // "y/../../z" the base has already climbed past the root, but the path then takes back "y"
        // and reaches for the base's "x", and that is the result reported. A leading separator
        // does not restart at the root here: "/a/b" + "/c" is "/a/b/c".
        EPathJoin m_Join;
        const char* m_Joined;
    } cases[] = {
        {"/a/b", "c/../d", EPathJoin::Joined, "/a/b/d"},
        {"/a/", "b//c/./", EPathJoin::Joined, "/a/b/c/."},
        {"/a", "b\\..\\c", EPathJoin::Joined, "/a/c"},
        {"/a/b/..", "c", EPathJoin::Joined, "/a/c"},
        {"/a", "", EPathJoin::Joined, "/a"},
        {"/a/b", "../c", EPathJoin::LeavesBase, ""},
        {"/a/b", "c/../../d", EPathJoin::LeavesBase, ""},
        {"/a/b", "..", EPathJoin::LeavesBase, ""},
        {"/../x", "y", EPathJoin::Climbs, "/../x/y"},
        {"/../x", "y/../../z", EPathJoin::LeavesBase, ""},
        {"/a/b/", "c/d", EPathJoin::Joined, "/a/b/c/d"},
        {"/a/b", "c/", EPathJoin::Joined, "/a/b/c"},
        {"/a/b", "/c", EPathJoin::Joined, "/a/b/c"},
    };
    for (const auto& entry : cases)
    {
        // Starts filled, so that a refusal which left the old text standing would be noticed.
        std::string joined = "old";
        EXPECT_EQ(JoinPathInside(entry.m_Base, entry.m_Path, joined), entry.m_Join)
            << entry.m_Base << " + " << entry.m_Path;
        EXPECT_EQ(joined, entry.m_Joined) << entry.m_Base << " + " << entry.m_Path;
    }
}

// A drive letter counts as absolute even with no separator after it, as in "C:x", while the longer
// prefix "program_data:" does not. A '|', '<' or '>' further on rules a path out despite its
// leading separator, and a quoted path begins with the quote.
TEST(PlatformPaths, AbsolutePathsStartWithASeparator)
{
    const struct
    {
        const char* m_Path;
        bool m_Absolute;
    } cases[] = {{"", false},
                 {"/x", true},
                 {"\\x", true},
                 {"C:x", true},
                 {"x", false},
                 {"x/y", false},
                 {"/a|b", false},
                 {"/a<b", false},
                 {"/a>b", false},
                 {"\"/x\"", false},
                 {"/save/folder/file.prf|", false},
                 {"program_data:x", false}};
    for (const auto& entry : cases)
        EXPECT_EQ(IsAbsolutePath(entry.m_Path), entry.m_Absolute) << entry.m_Path;
}

// Stricter than JoinPathInside: "a/../b" would stay in its folder but is refused for holding a
// ".." component at all. Names such as "..a" and a leading "./" pass; the empty path does not.
TEST(PlatformPaths, APlainRelativePathStaysBelowItsFolder)
{
    const struct
    {
        const char* m_Path;
        bool m_Plain;
    } cases[] = {{"", false},        {"a.png", true},     {"a/b/c.png", true},
                 {"a\\b.png", true}, {"..", false},       {"../a.png", false},
                 {"a/../b", false},  {"a\\..\\b", false}, {"a/..", false},
                 {"..a/b..", true},  {"./a", true},       {"/a", false},
                 {"\\a", false},     {"C:a", false},      {"program_data:a", false}};
    for (const auto& entry : cases)
        EXPECT_EQ(IsPlainRelativePath(entry.m_Path), entry.m_Plain) << entry.m_Path;
}

// The name starts after the last separator of either kind, so the dot in "dir.d/p" belongs to the
// folder and "x" is appended. In "a/b.c.d" everything from the first dot goes, giving "a/b.e". The
// new extension may come with or without its dot, and an empty one removes the dot as well.
TEST(PlatformPaths, ExtensionBeginsAtTheFirstDotOfTheName)
{
    const struct
    {
        const char* m_Path;
        const char* m_Extension;
        const char* m_Expected;
    } cases[] = {
        {"dir/p.niloproject", "nilobinproj", "dir/p.nilobinproj"},
        {"p.niloproject", "nilobinproj", "p.nilobinproj"},
        {"p.niloproject", ".nilobinproj", "p.nilobinproj"},
        {"dir\\p.niloproject", "nilobinproj", "dir\\p.nilobinproj"},
        {"a/b.c.d", "e", "a/b.e"},
        {"dir.d/p", "x", "dir.d/p.x"},
        {"p", "x", "p.x"},
        {"p.txt", "", "p"},
        {"", "x", ".x"},
    };
    for (const auto& entry : cases)
    {
        // Both functions are held to the same table, so a change to one has to be made in the
        // other.
        EXPECT_EQ(ReplaceExtension(entry.m_Path, entry.m_Extension), entry.m_Expected) << entry.m_Path;
        EXPECT_EQ(ChangeExtension(entry.m_Path, entry.m_Extension), entry.m_Expected) << entry.m_Path;
    }
    std::string path = "a/b/c";
    ToBackslashes(path);
    EXPECT_EQ(path, "a\\b\\c");
}

TEST(PlatformPaths, ExecutableNamesTheSettingsFile)
{
    const std::string path = WideToUtf8(GetExecutablePath(true));
    const std::string folder = WideToUtf8(GetExecutableFolder());
    EXPECT_EQ(path, fs::canonical("/proc/self/exe").string());
    // Stops the test here, as back() on an empty string is undefined.
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(folder, GetExecutableFolderUtf8());
    // This check and the next depend on the test binary being built under the name test_io.
    EXPECT_EQ(WideToUtf8(GetExecutableBaseName()), "test_io"); // the whole name: no extension to remove
    EXPECT_EQ(WideToUtf8(GetExecutablePath(false)), folder + "test_io");
    // Relative, unlike the folders above, but with the same closing separator. The u literal shows
    // that the wide text of these functions is UTF-16.
    EXPECT_EQ(GetOutFolder(), u"out/");
}

// Gives a test a home folder of its own and unsets the XDG variables, so that lookups start from
// the defaults. The member order matters: m_Scratch must exist before m_Home is composed from it,
// and m_Home before HOME is set to it. Destruction runs the other way, so the variables are given
// back before the scratch folder's object goes.
class PlatformFolders : public testing::Test
{
protected:
    ::Tovra::Test::CScratchFolder m_Scratch{"platform"};
    // Only the name is made here. A test that writes below it has to create the folders itself.
    std::string m_Home = (m_Scratch.Path() / "home").string();
    ::Tovra::Test::CEnvironmentOverride m_HomeVariable{"HOME", m_Home};
    ::Tovra::Test::CEnvironmentOverride m_DataHome{"XDG_DATA_HOME", std::nullopt};
    ::Tovra::Test::CEnvironmentOverride m_ConfigHome{"XDG_CONFIG_HOME", std::nullopt};
    ::Tovra::Test::CEnvironmentOverride m_Desktop{"XDG_DESKTOP_DIR", std::nullopt};
    ::Tovra::Test::CEnvironmentOverride m_Documents{"XDG_DOCUMENTS_DIR", std::nullopt};
};

TEST_F(PlatformFolders, UserFoldersFollowXdgVariables)
{
    // With no variable and no user-dirs.dirs file the built-in names below HOME apply, each closed
    // with a separator.
    EXPECT_EQ(WideToUtf8(GetAppDataFolder()), m_Home + "/.local/share/");
    EXPECT_EQ(WideToUtf8(GetDesktopFolder()), m_Home + "/Desktop/");
    EXPECT_EQ(WideToUtf8(GetDocumentsFolder()), m_Home + "/Documents/");

    {
        ::Tovra::Test::CEnvironmentOverride data("XDG_DATA_HOME", "/srv/data");
        EXPECT_EQ(WideToUtf8(GetUserFolder(CSIDL_APPDATA)), "/srv/data/");
        EXPECT_EQ(GetAppDataFolderUtf8(), "/srv/data/");
    }
    {
        ::Tovra::Test::CEnvironmentOverride relative("XDG_DATA_HOME",
                                                     "relative/data"); // relative values are ignored
        EXPECT_EQ(WideToUtf8(GetAppDataFolder()), m_Home + "/.local/share/");
    }

    // Written after the first lookups, so the getters must read the file now and not hold on to
    // the defaults they gave above. "$HOME/Bureau" is expanded to m_Home + "/Bureau/"; the
    // absolute entry is taken as it stands.
    fs::create_directories(m_Home + "/.config");
    Touch(m_Home + "/.config/user-dirs.dirs", "# written by xdg-user-dirs-update\n"
                                              "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"
                                              "XDG_DOCUMENTS_DIR=\"/mnt/docs\"\n");
    EXPECT_EQ(WideToUtf8(GetDesktopFolder()), m_Home + "/Bureau/");
    EXPECT_EQ(WideToUtf8(GetDocumentsFolder()), "/mnt/docs/");

    ::Tovra::Test::CEnvironmentOverride exported("XDG_DOCUMENTS_DIR", m_Home + "/Papers");
    // The environment variable wins over the "/mnt/docs" that the file still holds.
    EXPECT_EQ(WideToUtf8(GetDocumentsFolder()), m_Home + "/Papers/");
}

TEST_F(PlatformFolders, ResolveWritePathStaysInsideItsBase)
{
    ::Tovra::Test::CEnvironmentOverride data("XDG_DATA_HOME", m_Home + "/data");
    // A relative path without a prefix is resolved against the executable's folder, not the
    // working directory.
    const std::string exe = GetExecutableFolderUtf8();
    EXPECT_EQ(WideToUtf8(ResolveWritePath("program_data:Game/save.dat")), m_Home + "/data/Game/save.dat");
    // Absolute paths are handed back untouched, without normalising: the backslash stays here and
    // the "." stays in the next one.
    EXPECT_EQ(WideToUtf8(ResolveWritePath("C:\\x/y")), "C:\\x/y");
    EXPECT_EQ(WideToUtf8(ResolveWritePath("/abs/./file")), "/abs/./file");
    // The ".." takes back only "a", which the path itself brought, so it is folded away and
    // allowed.
    EXPECT_EQ(WideToUtf8(ResolveWritePath("out/a/../b.txt")), exe + "out/b.txt");

    ::Tovra::Test::CLogCapture log;
    // Each of these takes back more than it brought. In "Game/../../x" the first ".." removes
    // "Game" and the second would remove the last component of the data folder.
    for (const char* climbing :
         {"program_data:../x", "program_data:Game/../../x", "../x", "a/../../../../../../x"})
    {
        EXPECT_EQ(ResolveWritePath(climbing), u"") << climbing;
        // The overload with an output must clear it on refusal, so that a caller who ignores the
        // result cannot go on with an earlier path.
        std::string resolved = "old";
        EXPECT_FALSE(ResolveWritePath(climbing, resolved)) << climbing;
        EXPECT_TRUE(resolved.empty());
    }
    EXPECT_TRUE(log.Contains("Refusing path that climbs out of its folder: program_data:../x"));

    // The base's own ".." is the base's: it is normalised away, and a path may still not take back its
    // components.
    ::Tovra::Test::CEnvironmentOverride climbingData("XDG_DATA_HOME", m_Home + "/data/../other");
    // "data/../other" inside the base collapses to "other" before the path is added.
    EXPECT_EQ(WideToUtf8(ResolveWritePath("program_data:Game/save.dat")), m_Home + "/other/Game/save.dat");
    // Refused although it would land in the data folder again: taking back "other" is already a
    // step out of the base, whatever follows.
    EXPECT_EQ(ResolveWritePath("program_data:../other/x"), u"");
}

// The data folder's text is kept from one resolution to the next and made again after any change of the
// variables it is made of, the home folder's too.
TEST_F(PlatformFolders, ResolveWritePathFollowsEveryChangeOfTheDataFolder)
{
    // Resolves the same text each time, so that a difference between two results can come only
    // from the environment.
    const auto resolved = []()
    {
        std::string path;
        EXPECT_TRUE(ResolveWritePath("program_data:Game/save.dat", path));
        return path;
    };
    // Fills the kept text with the default, which the changes below must then replace. The end of
    // an override is a change as well, so the steps out of the scopes test as much as the steps
    // in.
    EXPECT_EQ(resolved(), m_Home + "/.local/share/Game/save.dat");
    {
        ::Tovra::Test::CEnvironmentOverride otherHome("HOME", m_Home + "/other");
        EXPECT_EQ(resolved(), m_Home + "/other/.local/share/Game/save.dat");
        {
            ::Tovra::Test::CEnvironmentOverride data("XDG_DATA_HOME", "/srv/data");
            EXPECT_EQ(resolved(), "/srv/data/Game/save.dat");
            EXPECT_EQ(GetAppDataFolderUtf8(), "/srv/data/");
        }
        {
            ::Tovra::Test::CEnvironmentOverride relative("XDG_DATA_HOME", "relative/data");
            // A relative value is ignored, and the default it falls back to is built from the HOME
            // in force now, not from the fixture's.
            EXPECT_EQ(resolved(), m_Home + "/other/.local/share/Game/save.dat");
        }
        EXPECT_EQ(GetAppDataFolderUtf8(), m_Home + "/other/.local/share/");
    }
    EXPECT_EQ(resolved(), m_Home + "/.local/share/Game/save.dat");
}

// A folder's text outlives the thread that asked for it: the profiles are saved at the process's end by
// destructors that run after every thread's own storage, the main thread's too, has been destroyed.
TEST_F(PlatformFolders, AHeldFolderTextOutlivesTheThreadThatAskedForIt)
{
    // Plain pointers to the strings the calls return by reference, so that the checks below read
    // the original text and not a copy.
    const std::string* data = nullptr;
    const std::string* executable = nullptr;
    // Joined at once: by the time the pointers are read, the thread and its thread-local storage
    // are gone.
    std::thread(
        [&]()
        {
            data = &AppDataFolderOfThread();
            executable = &ExecutableFolderUtf8();
        })
        .join();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(*data, m_Home + "/.local/share/");
    EXPECT_EQ(*executable, GetExecutableFolderUtf8());
    // A thread that saw another value of the variables keeps the one it was given valid as well.
    std::string seen;
    // The second thread copies the text while it still runs, as this case is about a change of
    // value and not about the thread's end.
    std::thread(
        [&]()
        {
            const std::string* first = &AppDataFolderOfThread();
            {
                ::Tovra::Test::CEnvironmentOverride data("XDG_DATA_HOME", "/srv/data");
                EXPECT_EQ(AppDataFolderOfThread(), "/srv/data/");
            }
            // Read after the variable has changed and changed back. Had the call for "/srv/data/"
            // reused the same string, this would show its text or point at freed memory.
            seen = *first;
        })
        .join();
    EXPECT_EQ(seen, m_Home + "/.local/share/");
}

TEST_F(PlatformFolders, CreatesAndDeletesFolders)
{
    const std::string deep = m_Scratch.Path().string() + "/one/two/three/";
    // The missing parents are created along the way, and the closing separator does no harm. The
    // wide and the narrow overloads are mixed throughout this test.
    EXPECT_TRUE(CreateDirectoryPath(Utf8ToWide(deep)));
    EXPECT_TRUE(DirectoryExists(deep));
    EXPECT_TRUE(CreateDirectoryPath(deep)); // already there
    EXPECT_FALSE(DirectoryExists(m_Scratch.Path().string() + "/one/missing"));

    Touch(deep + "file");
    // Something exists under this name, but a plain file is not a folder; for the same reason no
    // folder can be created below it.
    EXPECT_FALSE(DirectoryExists(deep + "file"));
    EXPECT_FALSE(CreateDirectoryPath(deep + "file/sub"));

    const std::string moved = m_Scratch.Path().string() + "/moved";
    EXPECT_TRUE(RenameFile(Utf8ToWide(deep + "file"), Utf8ToWide(moved)));
    EXPECT_TRUE(fs::exists(moved));
    // The first rename has taken the source away, so the same move now fails and leaves the moved
    // file in place.
    EXPECT_FALSE(RenameFile(deep + "file", moved));
}

TEST_F(PlatformFolders, DeleteDirectoryTreeSkipsDotFoldersAndNeverFollowsLinks)
{
    const fs::path root = m_Scratch.Path() / "tree";
    const fs::path outside = m_Scratch.Path() / "outside";
    fs::create_directories(root / "sub" / "deeper");
    fs::create_directories(root / ".git");
    fs::create_directories(outside);
    Touch(root / "a.txt");
    Touch(root / ".hidden");
    Touch(root / "sub" / "b.txt");
    Touch(root / "sub" / "deeper" / "c.txt");
    Touch(root / ".git" / "HEAD");
    Touch(outside / "precious.txt");
    // One link sits at the top and one in a subfolder, so both the first level and the descent
    // must remove the link itself and leave its target alone.
    fs::create_directory_symlink(outside, root / "link");
    fs::create_directory_symlink(outside, root / "sub" / "link2");

    // With false the root itself stays. Only folders whose names begin with a dot are passed over:
    // the plain file ".hidden" goes, while ".git" keeps its contents.
    DeleteDirectoryTree(Utf8ToWide(root.string()), false);
    EXPECT_TRUE(fs::is_directory(root));
    EXPECT_FALSE(fs::exists(root / "a.txt"));
    EXPECT_FALSE(fs::exists(root / ".hidden"));
    EXPECT_FALSE(fs::exists(root / "sub"));
    EXPECT_FALSE(fs::is_symlink(root / "link"));
    EXPECT_TRUE(fs::exists(root / ".git" / "HEAD"));
    EXPECT_TRUE(fs::exists(outside / "precious.txt"));

    // The skipped ".git" would keep the root from being empty, so it is removed before the root is
    // to be deleted too.
    fs::remove_all(root / ".git");
    EXPECT_TRUE(DeleteDirectoryTree(root.string(), true));
    EXPECT_FALSE(fs::exists(root));
    // A tree that is no longer there is reported as a failure, not as work already done.
    EXPECT_FALSE(DeleteDirectoryTree(root.string(), true));
}

TEST_F(PlatformFolders, DeleteFileAtResolvesTheUserPath)
{
    ::Tovra::Test::CEnvironmentOverride data("XDG_DATA_HOME", m_Home + "/data");
    fs::create_directories(m_Home + "/data/Game");
    Touch(m_Home + "/data/Game/old.sav");
    EXPECT_TRUE(DeleteFileAt("program_data:Game/old.sav"));
    EXPECT_FALSE(fs::exists(m_Home + "/data/Game/old.sav"));
    // The file went with the first call, so the second has nothing to delete and says so.
    EXPECT_FALSE(DeleteFileAt("program_data:Game/old.sav"));
    Touch(m_Home + "/keep.txt");
    // The file exists one level above the data folder, so false here means that the path was
    // refused and not that nothing was found.
    EXPECT_FALSE(DeleteFileAt("program_data:../keep.txt"));
    EXPECT_TRUE(fs::exists(m_Home + "/keep.txt"));
}

// Kept outside the function because a plain function carries no state from one call to the next. A
// test must set it to 0 before it uses the source below.
uint32_t g_Draws = 0;

// Fills the first buffer with 0x00 and the second with 0xFF, the two values that have to be
// rejected. From the third call on it writes 0, 1, 2 and so forth, which is accepted.
bool ZerosThenOnesThenPattern(uint8_t* buffer, uint32_t size)
{
    const uint8_t fill = g_Draws == 0 ? 0x00 : (g_Draws == 1 ? 0xFF : 0x00);
    for (uint32_t i = 0; i < size; ++i)
        buffer[i] = g_Draws < 2 ? fill : static_cast<uint8_t>(i);
    ++g_Draws;
    return true;
}

TEST(PlatformGuid, DrawsAgainWhileAllZeroOrAllOnes)
{
    g_Draws = 0;
    uint8_t guid[16];
    EXPECT_TRUE(Internal::CreateGuidFrom(&ZerosThenOnesThenPattern, guid));
    // Two rejected draws and the accepted one. The bytes checked next are those of the third draw,
    // so nothing of the first two remains.
    EXPECT_EQ(g_Draws, 3u);
    for (uint8_t i = 0; i < 16; ++i)
        EXPECT_EQ(guid[i], i);

    std::set<std::vector<uint8_t>> seen;
    // Random 128-bit values practically do not repeat within a thousand draws, so a single
    // duplicate in the set points to a broken source.
    for (int i = 0; i < 1000; ++i)
    {
        ASSERT_TRUE(CreateGuid(guid));
        std::vector<uint8_t> bytes(guid, guid + 16);
        EXPECT_NE(bytes, std::vector<uint8_t>(16, 0x00));
        EXPECT_NE(bytes, std::vector<uint8_t>(16, 0xFF));
        seen.insert(bytes);
    }
    EXPECT_EQ(seen.size(), 1000u);
    EXPECT_TRUE(CreateSystemGuid(guid));
}

// Most codes are cut to the language, but European Portuguese becomes "pp" and traditional Chinese
// "zt". Case matters: "PT-pt" is only cut to "PT". After the region a '-' may follow but not a
// '_', so "zh-TW-x" is "zt" and "zh_TW_extra" falls back to "zh".
TEST(PlatformLanguage, NormalisesLanguageCodes)
{
    const struct
    {
        const char* m_Code;
        const char* m_Expected;
    } cases[] = {{"de", "de"},          {"de-AT", "de"},   {"en_US", "en"},   {"pt-PT", "pp"},
                 {"pt_PT", "pp"},       {"pt-BR", "pt"},   {"zh_Hant", "zt"}, {"zh-Hant", "zt"},
                 {"zh_TW", "zt"},       {"zh-TW-x", "zt"}, {"zh-Hans", "zh"}, {"PT-pt", "PT"},
                 {"zh_TW_extra", "zh"}, {"", ""}};
    for (const auto& entry : cases)
    {
        std::string code = entry.m_Code;
        NormalizeLanguageCode(code);
        EXPECT_EQ(code, entry.m_Expected) << entry.m_Code;
    }
}

// LC_ALL goes before LC_MESSAGES and that before LANG, and an empty value counts as unset. The
// encoding and the "@euro" modifier are dropped before the code is normalised.
TEST(PlatformLanguage, UserLanguageComesFromTheLocaleVariables)
{
    const struct
    {
        std::optional<std::string> m_All;
        std::optional<std::string> m_Messages;
        std::optional<std::string> m_Lang;
        const char* m_Expected;
    } cases[] = {
        {std::nullopt, std::nullopt, "de_AT.UTF-8", "de"},
        {std::nullopt, std::nullopt, "pt_PT.UTF-8", "pp"},
        {std::nullopt, "zh_TW.UTF-8", "en_US.UTF-8", "zt"},
        {"fr_FR@euro", "zh_TW.UTF-8", "en_US.UTF-8", "fr"},
        {"", "", "it", "it"},
        {std::nullopt, std::nullopt, "C.UTF-8", ""},
        {std::nullopt, std::nullopt, "POSIX", ""},
        {std::nullopt, std::nullopt, std::nullopt, ""},
    };
    // All three variables are set or unset for each row, so the locale of the shell that started
    // the tests has no part in the result.
    for (const auto& entry : cases)
    {
        ::Tovra::Test::CEnvironmentOverride all("LC_ALL", entry.m_All);
        ::Tovra::Test::CEnvironmentOverride messages("LC_MESSAGES", entry.m_Messages);
        ::Tovra::Test::CEnvironmentOverride lang("LANG", entry.m_Lang);
        // The list holds one entry even when no language is known; that entry is then the empty
        // string, as for "C" and "POSIX".
        EXPECT_EQ(GetUserLanguages(), std::vector<std::string>{entry.m_Expected}) << entry.m_Expected;
    }
}

TEST(PlatformSystem, ReportsTheRealSystem)
{
    utsname names{};
    ASSERT_EQ(::uname(&names), 0);
    EXPECT_STREQ(GetSystemName(), "Linux");
    EXPECT_STREQ(GetDeviceName(), "Desktop");
    EXPECT_EQ(GetDeviceArchitecture(), names.machine);
    const std::string version = GetOSVersionString();
    EXPECT_NE(version.find(names.release), std::string::npos);
    // The distribution's pretty name leads, without its quotes, when the system has one.
    std::FILE* release = std::fopen("/etc/os-release", "r");
    // Without the file there is no pretty name to compare with, and the kernel release checked
    // above is all that can be asked for.
    if (release == nullptr)
        return;
    char line[512];
    std::string pretty;
    while (std::fgets(line, sizeof line, release))
    {
        // 13 is the length of the prefix including its opening quote, and the copy ends at the
        // closing quote or the line's end. An unquoted entry does not match, which leaves the name
        // empty and skips the exact comparison.
        if (std::strncmp(line, "PRETTY_NAME=\"", 13) == 0)
            pretty = std::string(line + 13, std::strcspn(line + 13, "\"\n"));
    }
    std::fclose(release);
    if (!pretty.empty())
    {
        EXPECT_EQ(version, pretty + ", kernel " + names.release);
    }
}

TEST(PlatformSystem, ValidatesUris)
{
    EXPECT_TRUE(IsValidUri("https://example.com/path?q=1#top"));
    EXPECT_TRUE(IsValidUri("mailto:someone@example.com"));
    // A space is refused in the scheme as well as in the host name of the next case.
    EXPECT_FALSE(IsValidUri("ht tp://example.com"));
    EXPECT_FALSE(IsValidUri("https://exa mple.com/"));
}

TEST(PlatformSystem, HostPointersAreKept)
{
    // A made-up address that is stored and compared but not dereferenced.
    auto* host = reinterpret_cast<IHost*>(0x1000);
    SetPlatformHost(host);
    EXPECT_EQ(GetPlatformHost(), host);
    // Must come before CloseHostWindow below, which consults the host, and no object lives at the
    // made-up address.
    SetPlatformHost(nullptr);
    EXPECT_EQ(GetPlatformHost(), nullptr);

    int32_t width = 1, height = 1, clientWidth = 1, clientHeight = 1;
    EXPECT_FALSE(GetDesktopMetrics(nullptr, width, height, clientWidth, clientHeight)); // no SDL video here
    // The width started at 1, so the 0 shows that a failed query overwrites it.
    EXPECT_EQ(width, 0);
    CloseHostWindow(); // nothing to close; must not crash
    UnloadLibrary(nullptr);
}

// A host with one window; everything else is the base host's.
class CWindowHost : public BaseHost<IHost>
{
public:
    explicit CWindowHost(void* window) : m_Window(window) {}
    void* GetWindowHandle() const override { return m_Window; }
    int GetClientWidth() const override { return 64; }
    int GetClientHeight() const override { return 48; }

private:
    // Not owned: the test that made the window destroys it. Null stands for a host without a
    // native window.
    void* m_Window;
};

TEST(PlatformSystem, ClosingTheHostWindowPostsTheQuitRequest)
{
    ::Tovra::Test::CEnvironmentOverride driver("SDL_VIDEODRIVER", "dummy");
    // SDL picks its video driver during this call, so the override above has to be in place first.
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);

    CloseHostWindow(); // no host yet: nothing is posted
    CWindowHost host(window);
    SetPlatformHost(&host);
    SDL_Event event;
    bool quit = false;
    // Empties the queue of what creating the window put there, and looks for a quit request left
    // by the call made without a host.
    while (SDL_PollEvent(&event) != 0)
        quit = quit || event.type == SDL_QUIT;
    EXPECT_FALSE(quit);

    CloseHostWindow();
    while (SDL_PollEvent(&event) != 0)
        quit = quit || event.type == SDL_QUIT;
    EXPECT_TRUE(quit);

    int32_t width = 0, height = 0, clientWidth = 0, clientHeight = 0;
    EXPECT_TRUE(GetDesktopMetrics(window, width, height, clientWidth, clientHeight));
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    // The client area is that of a window 64 wide, so it must come out above zero and narrower
    // than the desktop.
    EXPECT_GT(clientWidth, 0);
    EXPECT_LT(clientWidth, width);

    // The host lives on this test's stack, so the global pointer has to be cleared before it goes
    // out of scope. The window is destroyed while SDL still runs.
    SetPlatformHost(nullptr);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

// The headless driver's host has no native window and SDL runs its event queue only: closing must still
// post the quit request, else the game's own exit is ignored there. Without SDL nothing is posted.
TEST(PlatformSystem, ClosingAWindowlessHostPostsTheQuitRequestThroughTheEventQueue)
{
    CWindowHost host(nullptr);
    SetPlatformHost(&host);
    CloseHostWindow(); // SDL not started: nothing to post to, must not crash

    // Starts the event queue without video, so no window could exist to receive a close request.
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    SDL_Event event;
    // Discards events from the start-up, so that a quit found later comes from the call that
    // follows.
    while (SDL_PollEvent(&event) != 0)
    {
    }
    CloseHostWindow();
    bool quit = false;
    while (SDL_PollEvent(&event) != 0)
        quit = quit || event.type == SDL_QUIT;
    EXPECT_TRUE(quit);
    SetPlatformHost(nullptr);
    SDL_Quit();
}

TEST(PlatformSystem, ErrorMessageFallsBackToStandardError)
{
    ::Tovra::Test::CEnvironmentOverride display("DISPLAY", std::nullopt);
    ::Tovra::Test::CEnvironmentOverride wayland("WAYLAND_DISPLAY", std::nullopt);
    testing::internal::CaptureStderr();
    // The message comes first and the title second, but the printed line leads with the title.
    // With both display variables unset there is nowhere to show a box.
    ShowErrorMessage("Missing package", "Tovra");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Tovra: Missing package\n");
}

// Puts the scratch folder at the front of PATH, so that OpenUrl starts the script written by SetUp
// instead of the desktop's own opener. The system folders stay behind it because the script needs
// mv.
class PlatformOpenUrl : public testing::Test
{
protected:
    void SetUp() override
    {
        // A stand-in xdg-open that records the argument it got.
        const fs::path script = m_Scratch.Path() / "xdg-open";
        // The argument goes into a ".part" file that is then renamed. A rename within one folder
        // happens in one step, so a waiting test sees either no record or a complete one.
        Touch(script, "#!/bin/sh\nprintf '%s' \"$1\" > \"" + m_Record.string() + ".part\"\nmv \"" +
                          m_Record.string() + ".part\" \"" + m_Record.string() + "\"\n");
        // A file written by Touch is not executable, and the search through PATH would pass over
        // it.
        fs::permissions(script, fs::perms::owner_all);
    }

    // The script runs in a process of its own and may finish after OpenUrl has returned. Polls for
    // at most 500 times 10 ms, about five seconds, after which a missing record reads as an empty
    // string.
    std::string WaitForRecord()
    {
        for (int i = 0; i < 500 && !fs::exists(m_Record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return Slurp(m_Record);
    }

    ::Tovra::Test::CScratchFolder m_Scratch{"openurl"};
    // Absolute, because the script's text holds this path and must not depend on the directory it
    // is started in. Declared after m_Scratch, from which it is made.
    fs::path m_Record = fs::absolute(m_Scratch.Path() / "record.txt");
    ::Tovra::Test::CEnvironmentOverride m_Path{"PATH", m_Scratch.Path().string() + ":/usr/bin:/bin"};
};

TEST_F(PlatformOpenUrl, PassesTheUrlUntouchedWithoutAShell)
{
    // Holds characters a shell would act on: ';', '&', "$(...)" and backquotes. They arrive
    // unchanged only when the URL is passed as an argument of its own.
    const std::string url = "https://example.com/a;b$(touch pwned)&c=`id`";
    EXPECT_TRUE(OpenUrl(url));
    EXPECT_EQ(WaitForRecord(), url);
    // The name a shell would have created in the working directory had it run the command inside
    // the URL.
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(PlatformOpenUrl, OpensOnlyWebAndMailLinks)
{
    const struct
    {
        const char* m_Url;
        // Looked for as a part of the logged line, so most rows stop after "only http". A control
        // character is logged as '?' with its code and its position counted from 0: the text up to
        // the slash is 20 long, so the newline stands at 20, and one more letter puts the tab at
        // 21.
        const char* m_Why;
    } refusals[] = {
        {"file:///etc/passwd",
         "Refusing to open \"file:///etc/passwd\": only http, https and mailto links are opened"},
        {"javascript:alert(1)", "Refusing to open \"javascript:alert(1)\": only http"},
        {"/usr/bin/xterm", "Refusing to open \"/usr/bin/xterm\": only http"},
        {"xterm", "Refusing to open \"xterm\": only http"},
        {"ftp://example.com/", "Refusing to open \"ftp://example.com/\": only http"},
        {"", "Refusing to open \"\": only http"},
        {"https://example.com/\nsecond",
         "Refusing to open \"https://example.com/?second\": it holds the control character 10 at 20"},
        {"https://example.com/a\tb",
         "Refusing to open \"https://example.com/a?b\": it holds the control character 9 at 21"},
    };
    for (const auto& row : refusals)
    {
        ::Tovra::Test::CCapturedLog log;
        EXPECT_FALSE(OpenUrl(row.m_Url)) << row.m_Url;
        EXPECT_TRUE(log.Has(row.m_Why)) << row.m_Url;
    }
    // Leaves a script started by mistake the time to write its record; checked at once, its
    // absence would prove little.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(m_Record));

    // The scheme is matched without regard to case, and the URL is passed on as written. No record
    // exists up to here, so the one awaited next belongs to this call.
    EXPECT_TRUE(OpenUrl("MAILTO:someone@example.com"));
    EXPECT_EQ(WaitForRecord(), "MAILTO:someone@example.com");
}
} // namespace
} // namespace Tovra
