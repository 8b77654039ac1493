#include "platform/Source/Platform/PlatformServices.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <vector>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/Source/File/FileStream.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Network/Uri.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/StringUtils.h"

extern char** environ;

namespace Tovra
{
namespace
{
std::atomic<IHost*> g_PlatformHost{nullptr};

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// One search of the path for each of the four, by the library's search for a byte, which takes the text a
// word at a time: find_first_of asks the search through the set once a character, and a loop of our own
// compares each character four times (in a checked build, four calls for each). Every settings, content and
// save path is asked about on its way to a file, several times at the stop.
bool HoldsCharacterNoPathHolds(std::string_view path)
{
    return path.find('"') != std::string_view::npos || path.find('<') != std::string_view::npos ||
           path.find('>') != std::string_view::npos || path.find('|') != std::string_view::npos;
}

// IsAbsolutePath over a part of a path, which needs no string of its own.
bool IsAbsoluteView(std::string_view path)
{
    if (path.empty() || HoldsCharacterNoPathHolds(path))
        return false;
    return IsSeparator(path[0]) || (path.size() >= 2 && path[1] == ':');
}

std::string GetEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string GetHomeFolder()
{
    std::string home = GetEnvironment("HOME");
    if (!home.empty())
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return "/";
}

std::string WithTrailingSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// An XDG base folder: the variable when it holds an absolute path (relative values are to be ignored), else
// the default below the home folder.
std::string GetXdgBaseFolder(const char* variable, const char* homeRelativeDefault)
{
    std::string value = GetEnvironment(variable);
    if (!value.empty() && value.front() == '/')
        return value;
    return GetHomeFolder() + "/" + homeRelativeDefault;
}

// Calls take(line) for each line of a text file (without its end of line), if the file opens. Through stdio:
// the first std::ifstream of a run builds the C++ standard library's locale, a hundred thousand
// instructions that nothing else in a start needs.
template <typename TTake>
void ForEachLineOfFile(const std::string& path, TTake&& take)
{
    std::FILE* file = std::fopen(path.c_str(), "re");
    if (!file)
        return;
    char* buffer = nullptr;
    size_t capacity = 0;
    ssize_t length = 0;
    while ((length = ::getline(&buffer, &capacity, file)) >= 0)
    {
        std::string line(buffer, static_cast<size_t>(length));
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        take(line);
    }
    std::free(buffer);
    std::fclose(file);
}

// A user folder of the XDG user-dirs scheme: the variable itself when set (sessions export them), else its
// line in $XDG_CONFIG_HOME/user-dirs.dirs ('XDG_DESKTOP_DIR="$HOME/Desktop"'), else the home folder's default
// name.
std::string GetXdgUserFolder(const char* variable, const char* homeRelativeDefault)
{
    const std::string home = GetHomeFolder();
    std::string value = GetEnvironment(variable);
    if (value.empty())
    {
        const std::string key = std::string(variable) + "=";
        ForEachLineOfFile(GetXdgBaseFolder("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs",
                          [&](const std::string& line)
                          {
                              const size_t start = line.find_first_not_of(" \t");
                              if (start == std::string::npos || line.compare(start, key.size(), key) != 0)
                                  return;
                              std::string text = line.substr(start + key.size());
                              if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
                                  text = text.substr(1, text.size() - 2);
                              value = text;
                          });
    }
    if (value.compare(0, 5, "$HOME") == 0)
        value = home + value.substr(5);
    if (!value.empty() && value.front() == '/')
        return value;
    return home + "/" + homeRelativeDefault;
}

std::string GetExecutablePathUtf8()
{
    // Read once: every settings, content and save path asks for it (thirty-odd times in a start), and each
    // reading of the link walks the kernel's path lookup again.
    static const std::string s_Path = []
    {
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
        return length <= 0 ? std::string() : std::string(buffer, static_cast<size_t>(length));
    }();
    return s_Path;
}

// The extension of a file name begins at its last "."; a leading "." names a hidden file, not an extension.
std::string WithoutFileNameExtension(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot <= nameStart)
        return path;
    return path.substr(0, dot);
}

std::string StripTrailingSeparators(std::string path)
{
    while (path.size() > 1 && IsSeparator(path.back()))
        path.pop_back();
    return path;
}

bool CreateDirectoryPathUtf8(const std::string& path, int depth)
{
    const std::string folder = StripTrailingSeparators(path);
    if (folder.empty() || depth > 256)
        return false;
    if (::mkdir(folder.c_str(), 0777) == 0)
        return true;
    if (errno == ENOENT)
    {
        const size_t slash = folder.find_last_of("/\\");
        if (slash != std::string::npos && slash > 0)
        {
            CreateDirectoryPathUtf8(folder.substr(0, slash), depth + 1);
            if (::mkdir(folder.c_str(), 0777) == 0)
                return true;
        }
    }
    return DirectoryExists(folder);
}

bool DeleteDirectoryTreeUtf8(const std::string& path, bool removeItself)
{
    const std::string folder = StripTrailingSeparators(path);
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr)
        return false;

    bool succeeded = true;
    while (const dirent* entry = ::readdir(directory))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string child = folder + "/" + name;
        struct stat status
        {
        };
        // lstat: a symbolic link to a folder is removed as a link; following it would delete what it points
        // at.
        if (::lstat(child.c_str(), &status) != 0)
        {
            succeeded = false;
            continue;
        }
        if (S_ISDIR(status.st_mode))
        {
            // Folders whose names begin with "." (version control, editor state) are left alone.
            if (name[0] != '.' && !DeleteDirectoryTreeUtf8(child, true))
                succeeded = false;
            continue;
        }
        if (::unlink(child.c_str()) != 0)
            succeeded = false;
    }
    ::closedir(directory);

    if (removeItself && ::rmdir(folder.c_str()) != 0)
        succeeded = false;
    return succeeded;
}

// Only a running SDL video subsystem has windows and displays to ask; tools and tests without one get the
// fallbacks (message boxes on standard error, no metrics).
bool IsSdlVideoRunning()
{
    return (SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) != 0;
}

bool SystemRandomBytes(uint8_t* buffer, uint32_t size)
{
    uint32_t filled = 0;
    while (filled < size)
    {
        const ssize_t got = ::getrandom(buffer + filled, size - filled, 0);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        filled += static_cast<uint32_t>(got);
    }
    return true;
}

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    const size_t length = std::strlen(prefix);
    if (text.size() < length)
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

// A piece the walk below would give back as it stands: no "\\" to turn, no empty component to drop and no
// "..". Asked of the library's searches, which go through the text a word at a time.
bool IsPlainPiece(std::string_view piece)
{
    return piece.find('\\') == std::string_view::npos && piece.find("//") == std::string_view::npos &&
           piece.find("..") == std::string_view::npos;
}

// head + "/" + *tail (head alone without a tail), normalised as JoinPath describes. Built in one pass,
// without a list of the components (a string each) and without the joined text first: every settings,
// content and save path of a start comes through here. With tailStaysInside, a ".." of the tail may take
// back only the tail's own components. On failure joined is the unnormalised join.
EPathJoin NormaliseJoin(std::string_view head, const std::string_view* tail, bool tailStaysInside,
                        std::string& joined)
{
    // Nearly every path is already in that form, the folder of a location and a name below it, and the walk
    // looks at each character of both: a file operation resolves its path two to four times. The pieces are
    // copied into joined itself, so neither may lie in it (the walk builds a text of its own).
    const auto inJoined = [&joined](std::string_view piece)
    {
        const auto at = reinterpret_cast<uintptr_t>(piece.data());
        const auto start = reinterpret_cast<uintptr_t>(joined.data());
        return at >= start && at <= start + joined.capacity();
    };
    if (head.size() > 1 && IsPlainPiece(head) && !inJoined(head) &&
        (tail == nullptr || (!tail->empty() && !IsSeparator(tail->front()) && !IsSeparator(tail->back()) &&
                             IsPlainPiece(*tail) && !inJoined(*tail))))
    {
        const size_t headLength = head.size() - (head.back() == '/' ? 1 : 0);
        joined.assign(head.data(), headLength);
        if (tail != nullptr)
            joined.append(1, '/').append(*tail);
        return EPathJoin::Joined;
    }
    // On this system a leading "/" is what makes a path absolute, so it survives the normalisation.
    const bool rooted = !head.empty() && IsSeparator(head.front());
    std::string result = rooted ? "/" : "";
    result.reserve(head.size() + (tail ? tail->size() + 1 : 0));
    const size_t rootLength = result.size();
    size_t components = 0;
    size_t tailComponents = 0;
    const auto walk = [&](std::string_view piece, bool inTail)
    {
        for (size_t start = 0; start < piece.size();)
        {
            size_t end = start;
            while (end < piece.size() && !IsSeparator(piece[end]))
                ++end;
            const size_t length = end - start;
            if (length == 2 && piece[start] == '.' && piece[start + 1] == '.')
            {
                if (inTail && tailStaysInside && tailComponents == 0)
                    return EPathJoin::LeavesBase;
                if (components == 0)
                    return EPathJoin::Climbs;
                // No component holds a separator: the last one starts after the last "/" (or at the root).
                result.resize(components == 1 ? rootLength : result.rfind('/'));
                --components;
                if (inTail)
                    --tailComponents;
            }
            else if (length > 0)
            {
                if (components > 0)
                    result += '/';
                result.append(piece.data() + start, length);
                ++components;
                if (inTail)
                    ++tailComponents;
            }
            start = end + 1;
        }
        return EPathJoin::Joined;
    };
    EPathJoin join = walk(head, false);
    if (join == EPathJoin::Joined && tail)
        join = walk(*tail, true);
    if (join != EPathJoin::Joined)
    {
        joined.assign(head);
        if (tail)
            joined.append("/").append(*tail);
        return join;
    }
    joined = std::move(result);
    return EPathJoin::Joined;
}
} // namespace

std::u16string GetUserFolder(int32_t csidl)
{
    std::string folder;
    switch (csidl)
    {
    case CSIDL_APPDATA:
        folder = GetXdgBaseFolder("XDG_DATA_HOME", ".local/share");
        break;
    case CSIDL_DESKTOPDIRECTORY:
        folder = GetXdgUserFolder("XDG_DESKTOP_DIR", "Desktop");
        break;
    case CSIDL_PERSONAL:
        folder = GetXdgUserFolder("XDG_DOCUMENTS_DIR", "Documents");
        break;
    default:
        folder = GetHomeFolder();
        break;
    }
    return Utf8ToWide(WithTrailingSlash(folder));
}

std::u16string GetAppDataFolder()
{
    return GetUserFolder(CSIDL_APPDATA);
}

std::u16string GetDesktopFolder()
{
    return GetUserFolder(CSIDL_DESKTOPDIRECTORY);
}

std::u16string GetDocumentsFolder()
{
    return GetUserFolder(CSIDL_PERSONAL);
}

std::string GetAppDataFolderUtf8()
{
    return AppDataFolderOfThread();
}

namespace
{
// A data folder as two values of its variables made it. Entries are never freed, so that a folder's text
// stays valid for whoever holds it, a thread's last answer included, until the process is gone: the profiles
// are saved by destructors that run after the threads' own storage has been destroyed.
struct SDataFolder
{
    bool m_HasData = false;
    bool m_HasHome = false;
    std::string m_Data;
    std::string m_Home;
    std::string m_Folder;

    bool Matches(const char* data, const char* home) const
    {
        const auto same = [](bool had, const std::string& was, const char* now)
        { return had ? now != nullptr && was == now : now == nullptr; };
        return same(m_HasData, m_Data, data) && same(m_HasHome, m_Home, home);
    }
};

const SDataFolder& FindDataFolder(const char* data, const char* home)
{
    // Only a change of the variables comes here, once per thread and change: a handful in a test run.
    static std::mutex& s_Lock = *new std::mutex;
    static std::vector<const SDataFolder*>& s_Made = *new std::vector<const SDataFolder*>;
    const std::lock_guard<std::mutex> lock(s_Lock);
    for (const SDataFolder* made : s_Made)
    {
        if (made->Matches(data, home))
            return *made;
    }
    auto* made = new SDataFolder;
    made->m_HasData = data != nullptr;
    made->m_Data = data != nullptr ? data : "";
    made->m_HasHome = home != nullptr;
    made->m_Home = home != nullptr ? home : "";
    made->m_Folder = WithTrailingSlash(GetXdgBaseFolder("XDG_DATA_HOME", ".local/share"));
    s_Made.push_back(made);
    return *made;
}
} // namespace

const std::string& AppDataFolderOfThread()
{
    // The folder comes of two variables (the home folder only when the data folder's is not absolute); a
    // variable set since, or taken away, has it worked out again. A thread keeps the last it was given, a
    // pointer with nothing to destroy, so that no lock is taken while the variables stay as they are.
    thread_local const SDataFolder* t_Last = nullptr;
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (t_Last == nullptr || !t_Last->Matches(data, home))
        t_Last = &FindDataFolder(data, home);
    return t_Last->m_Folder;
}

std::u16string GetExecutablePath(bool keepExtension)
{
    const std::string path = GetExecutablePathUtf8();
    return Utf8ToWide(keepExtension ? path : WithoutFileNameExtension(path));
}

std::string GetExecutableFolderUtf8()
{
    return ExecutableFolderUtf8();
}

const std::string& ExecutableFolderUtf8()
{
    // Never destroyed: destructors of other objects with static lifetime open files through it.
    static const std::string& s_Folder = *new std::string(
        []
        {
            const std::string path = GetExecutablePathUtf8();
            const size_t slash = path.find_last_of("/\\");
            return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
        }());
    return s_Folder;
}

std::u16string GetExecutableFolder()
{
    return Utf8ToWide(GetExecutableFolderUtf8());
}

std::u16string GetExecutableBaseName()
{
    const std::string path = WithoutFileNameExtension(GetExecutablePathUtf8());
    const size_t slash = path.find_last_of("/\\");
    return Utf8ToWide(slash == std::string::npos ? path : path.substr(slash + 1));
}

std::u16string GetOutFolder()
{
    return u"out/";
}

bool ResolveWritePath(const std::string& path, std::string& resolved)
{
    resolved.clear();
    if (path.size() >= 2 && path[1] == ':')
    {
        resolved = path;
        return true;
    }

    std::string_view rest = path;
    constexpr size_t prefixLength = sizeof(PROGRAM_DATA_PREFIX) - 1;
    const bool data = path.compare(0, prefixLength, PROGRAM_DATA_PREFIX) == 0;
    if (data)
        rest.remove_prefix(prefixLength);
    const std::string& base = data ? AppDataFolderOfThread() : ExecutableFolderUtf8();

    // A relative path must stay inside its base folder: "program_data:../../x" would otherwise write
    // anywhere.
    const EPathJoin join =
        IsAbsoluteView(rest) ? NormaliseJoin(rest, nullptr, false, resolved) : JoinPathInside(base, rest, resolved);
    if (join == EPathJoin::LeavesBase)
        TV_LOG_ERROR(0, "Refusing path that climbs out of its folder: %s", path.c_str());
    return join == EPathJoin::Joined;
}

std::u16string ResolveWritePath(const std::string& path)
{
    std::string resolved;
    if (!ResolveWritePath(path, resolved))
        return std::u16string();
    return Utf8ToWide(resolved);
}

bool JoinPath(const std::string& base, std::string_view path, std::string& joined)
{
    return (IsAbsoluteView(path) || base.empty() ? NormaliseJoin(path, nullptr, false, joined)
                                                 : NormaliseJoin(base, &path, false, joined)) == EPathJoin::Joined;
}

EPathJoin JoinPathInside(const std::string& base, std::string_view path, std::string& joined)
{
    EPathJoin join = NormaliseJoin(base, &path, true, joined);
    // A base that climbs is found before the path is walked; the path is still refused for its own climbing.
    std::string alone;
    if (join == EPathJoin::Climbs && NormaliseJoin(path, nullptr, false, alone) != EPathJoin::Joined)
        join = EPathJoin::LeavesBase;
    if (join == EPathJoin::LeavesBase)
        joined.clear();
    return join;
}

std::string CombinePath(const std::string& first, const std::string& second)
{
    std::string joined;
    if (!JoinPath(first, second, joined))
        return std::string();
    return joined;
}

bool IsAbsolutePath(std::string_view path)
{
    return IsAbsoluteView(path);
}

bool IsPlainRelativePath(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.front() == '\\' || path.find(':') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = path.size();
        if (path.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::string ReplaceExtension(const std::string& path, const std::string& extension)
{
    std::string suffix = extension;
    if (!suffix.empty() && suffix.front() != '.')
        suffix.insert(suffix.begin(), '.');
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.find('.', slash == std::string::npos ? 0 : slash + 1);
    if (dot == std::string::npos)
        return path + suffix;
    return path.substr(0, dot) + suffix;
}

std::string ChangeExtension(const std::string& path, const std::string& extension)
{
    return ReplaceExtension(path, extension);
}

void ToBackslashes(std::string& path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
}

bool CreateDirectoryPath(const std::string& path)
{
    return CreateDirectoryPathUtf8(path, 0);
}

bool CreateDirectoryPath(const std::u16string& path)
{
    return CreateDirectoryPathUtf8(WideToUtf8(path), 0);
}

bool DeleteDirectoryTree(const std::string& path, bool removeItself)
{
    return DeleteDirectoryTreeUtf8(path, removeItself);
}

bool DeleteDirectoryTree(const std::u16string& path, bool removeItself)
{
    return DeleteDirectoryTreeUtf8(WideToUtf8(path), removeItself);
}

namespace
{
std::atomic<DiskEventObserver> g_DiskEventObserver{nullptr};

bool SkipsSyncs()
{
    static const bool s_Skip = GetEnvironment("TOVRA_SKIP_FSYNC") == "1";
    return s_Skip;
}

bool SyncDescriptor(int descriptor)
{
    return SkipsSyncs() || ::fsync(descriptor) == 0;
}

std::string DescriptorPath(int descriptor)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    char target[PATH_MAX];
    const ssize_t length = ::readlink(link, target, sizeof target);
    return length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string();
}
} // namespace

void SetDiskEventObserver(DiskEventObserver observer)
{
    g_DiskEventObserver.store(observer);
}

void StartWritingToDisk(int descriptor)
{
    // Only a hint: a file system without it writes the bytes at the sync as before.
    if (descriptor != -1 && !SkipsSyncs())
        ::sync_file_range(descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool SyncToDisk(int descriptor)
{
    if (descriptor == -1)
        return false;
    const bool synced = SyncDescriptor(descriptor);
    if (DiskEventObserver observer = g_DiskEventObserver.load())
        observer(EDiskEvent::FileSynced, DescriptorPath(descriptor), std::string());
    return synced;
}

bool SyncFolder(const std::string& folder)
{
    const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor == -1)
        return false;
    const bool synced = SyncDescriptor(descriptor);
    ::close(descriptor);
    if (DiskEventObserver observer = g_DiskEventObserver.load())
        observer(EDiskEvent::FolderSynced, folder, std::string());
    return synced;
}

bool DeleteFileAt(const std::string& userPath)
{
    std::string resolved;
    if (!ResolveWritePath(userPath, resolved))
        return false;
    return ::unlink(resolved.c_str()) == 0;
}

bool RenameFile(const std::string& oldPath, const std::string& newPath)
{
    if (::rename(oldPath.c_str(), newPath.c_str()) != 0)
        return false;
    if (DiskEventObserver observer = g_DiskEventObserver.load())
        observer(EDiskEvent::Renamed, oldPath, newPath);
    return true;
}

bool RenameFile(const std::u16string& oldPath, const std::u16string& newPath)
{
    return RenameFile(WideToUtf8(oldPath), WideToUtf8(newPath));
}

bool DirectoryExists(const std::string& path)
{
    struct stat status
    {
    };
    return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool DirectoryExists(const std::u16string& path)
{
    return DirectoryExists(WideToUtf8(path));
}

bool CanOpenFile(const std::string& path, int32_t defaultLocation)
{
    std::shared_ptr<IStream> stream = FileStream::Open(path, FILE_MODE_READ, defaultLocation);
    if (!stream)
        return false;
    stream->Close();
    return true;
}

namespace
{
bool LaunchXdgOpen(const std::string& url)
{
    // Run directly, without a shell, so nothing in the URL is interpreted as a command.
    std::string program = "xdg-open";
    std::string argument = url;
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (::posix_spawnp(&child, "xdg-open", nullptr, nullptr, arguments, environ) != 0)
        return false;
    // xdg-open may wait for the browser it starts; reap it without holding up the caller.
    std::thread(
        [child]()
        {
            int status = 0;
            while (::waitpid(child, &status, 0) == -1 && errno == EINTR)
            {
            }
        })
        .detach();
    return true;
}

std::atomic<UrlLauncher> g_UrlLauncher{&LaunchXdgOpen};
} // namespace

void SetUrlLauncher(UrlLauncher launcher)
{
    g_UrlLauncher.store(launcher != nullptr ? launcher : &LaunchXdgOpen);
}

bool OpenUrl(const std::string& url, const char*)
{
    // Only links for a browser or a mail program: a "file:" or bare path would let content start programs.
    if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://") &&
        !StartsWithNoCase(url, "mailto:"))
    {
        TV_LOG_WARNING(1, "Refusing to open \"%s\": only http, https and mailto links are opened",
                       url.substr(0, 200).c_str());
        return false;
    }
    // DEL counts too: a terminal or a log viewer acts on it as on the others.
    auto isControl = [](char c) { return static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) == 0x7F; };
    const auto control = std::find_if(url.begin(), url.end(), isControl);
    if (control != url.end())
    {
        // Shown without the control characters: the log line itself must not be split or hidden by them.
        std::string shown = url.substr(0, 200);
        std::replace_if(shown.begin(), shown.end(), isControl, '?');
        TV_LOG_WARNING(1, "Refusing to open \"%s\": it holds the control character %d at %d", shown.c_str(),
                       static_cast<int>(*control), static_cast<int>(control - url.begin()));
        return false;
    }
    if (!g_UrlLauncher.load()(url))
        return false;

    IHost* host = GetPlatformHost();
    if (void* window = host != nullptr ? host->GetWindowHandle() : nullptr;
        window != nullptr && IsSdlVideoRunning())
        SDL_MinimizeWindow(static_cast<SDL_Window*>(window));
    return true;
}

void ShowErrorMessage(const std::string& text, const std::string& caption)
{
    // Without a display SDL would fail anyway, after trying to reach one.
    const bool hasDisplay = !GetEnvironment("DISPLAY").empty() || !GetEnvironment("WAYLAND_DISPLAY").empty();
    if (hasDisplay &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) == 0)
        return;
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
}

void CloseHostWindow(IHost* host)
{
    // The quit event takes the same path as the window's close button: the host's ordered shutdown. It needs
    // SDL's event queue only, so a host without a native window (the headless driver) closes the same way.
    if (host == nullptr)
        host = GetPlatformHost();
    if (host == nullptr || (SDL_WasInit(SDL_INIT_EVENTS) & SDL_INIT_EVENTS) == 0)
        return;
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

bool GetDesktopMetrics(void* window, int32_t& screenWidth, int32_t& screenHeight, int32_t& maxClientWidth,
                       int32_t& maxClientHeight)
{
    screenWidth = screenHeight = maxClientWidth = maxClientHeight = 0;
    if (!IsSdlVideoRunning())
        return false;
    auto* sdlWindow = static_cast<SDL_Window*>(window);
    int display = 0;
    if (sdlWindow != nullptr)
        display = std::max(0, SDL_GetWindowDisplayIndex(sdlWindow));
    SDL_DisplayMode mode{};
    SDL_Rect usable{};
    if (SDL_GetDesktopDisplayMode(display, &mode) != 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0)
        return false;

    int top = 0, left = 0, bottom = 0, right = 0;
    if (sdlWindow != nullptr && SDL_GetWindowBordersSize(sdlWindow, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    screenWidth = mode.w;
    screenHeight = mode.h;
    // The frame is measured around a one-pixel client rectangle, and that pixel counts in the frame's size.
    maxClientWidth = usable.x + usable.w - (1 + left + right);
    maxClientHeight = usable.y + usable.h - (1 + top + bottom);
    return true;
}

bool IsHeadlessDisplay()
{
    if (!IsSdlVideoRunning())
        return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver == nullptr || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

void UnloadLibrary(void* module)
{
    if (module != nullptr)
        ::dlclose(module);
}

namespace Internal
{
bool CreateGuidFrom(RandomBytesSource source, uint8_t* guid16)
{
    constexpr uint32_t GUID_BYTES = 16;
    // All zero bytes is the empty identifier and all 0xFF bytes a marker; neither may name a new object.
    for (int attempt = 0; attempt < 64; ++attempt)
    {
        if (!source(guid16, GUID_BYTES))
            return false;
        const bool allZero = std::all_of(guid16, guid16 + GUID_BYTES, [](uint8_t b) { return b == 0x00; });
        const bool allOnes = std::all_of(guid16, guid16 + GUID_BYTES, [](uint8_t b) { return b == 0xFF; });
        if (!allZero && !allOnes)
            return true;
    }
    return false;
}
} // namespace Internal

bool CreateGuid(uint8_t* guid16)
{
    if (!Internal::CreateGuidFrom(&SystemRandomBytes, guid16))
    {
        TV_LOG_ERROR(0, "Failed to create a GUID.");
        std::memset(guid16, 0, 16);
        return false;
    }
    return true;
}

bool CreateSystemGuid(uint8_t* guid16)
{
    return CreateGuid(guid16);
}

std::vector<std::string> GetUserLanguages()
{
    std::string locale;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        locale = GetEnvironment(variable);
        if (!locale.empty())
            break;
    }
    // "de_AT.UTF-8@euro" names the language and country "de_AT"; "C" and "POSIX" name none.
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale == "C" || locale == "POSIX")
        locale.clear();
    NormalizeLanguageCode(locale);
    return {locale};
}

void NormalizeLanguageCode(std::string& code)
{
    const size_t cut = code.find_first_of("-_");
    if (cut == std::string::npos)
        return;
    if (code == "pt-PT" || code == "pt_PT")
        code = "pp";
    else if (code == "zh_Hant" || code == "zh-Hant" || code == "zh_TW" || code.compare(0, 5, "zh-TW") == 0)
        code = "zt";
    else
        code.resize(cut);
}

const char* GetSystemName()
{
    return "Linux";
}

const char* GetDeviceName()
{
    return "Desktop";
}

std::string GetDeviceArchitecture()
{
    utsname names{};
    if (::uname(&names) != 0)
        return "?";
    return names.machine;
}

std::string GetOSVersionString()
{
    std::string pretty;
    ForEachLineOfFile("/etc/os-release",
                      [&](const std::string& line)
                      {
                          if (line.compare(0, 12, "PRETTY_NAME=") != 0)
                              return;
                          pretty = line.substr(12);
                          if (pretty.size() >= 2 && (pretty.front() == '"' || pretty.front() == '\'') &&
                              pretty.back() == pretty.front())
                              pretty = pretty.substr(1, pretty.size() - 2);
                      });
    utsname names{};
    const std::string kernel = ::uname(&names) == 0 ? std::string(names.release) : std::string();
    if (pretty.empty() && kernel.empty())
        return "?";
    if (pretty.empty())
        return "kernel " + kernel;
    return kernel.empty() ? pretty : pretty + ", kernel " + kernel;
}

bool IsValidUri(const std::string& text)
{
    return ParseUri(text);
}

void SetPlatformHost(IHost* host)
{
    g_PlatformHost = host;
}

IHost* GetPlatformHost()
{
    return g_PlatformHost;
}
} // namespace Tovra
