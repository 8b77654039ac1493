#pragma once
// The engine's way to the operating system for everything that is not a file stream: the user's folders and
// the executable's location, paths, folders and files, the shell, message boxes, the host window, GUIDs, the
// user's language and the system's name and version. Narrow texts are UTF-8; wide texts are UTF-16.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tovra
{
class IHost;

// Folder identifiers of GetUserFolder.
constexpr int32_t CSIDL_PERSONAL = 5;
constexpr int32_t CSIDL_DESKTOPDIRECTORY = 16;
constexpr int32_t CSIDL_APPDATA = 26;

// The user-path prefix that puts a path under the user's application-data folder.
inline constexpr const char PROGRAM_DATA_PREFIX[] = "program_data:";

// The user's folder for the identifier, ending with "/": CSIDL_APPDATA is $XDG_DATA_HOME (default
// ~/.local/share), CSIDL_DESKTOPDIRECTORY and CSIDL_PERSONAL the XDG desktop and documents folders.
std::u16string GetUserFolder(int32_t csidl);
std::u16string GetAppDataFolder();
std::u16string GetDesktopFolder();
std::u16string GetDocumentsFolder();

// The executable's full path; without its extension when keepExtension is false.
std::u16string GetExecutablePath(bool keepExtension = true);
// The executable's folder, ending with "/".
std::u16string GetExecutableFolder();
// The executable's file name without folder and extension ("tovra").
std::u16string GetExecutableBaseName();
// UTF-8 forms of the above, for the code that opens files.
std::string GetAppDataFolderUtf8();
std::string GetExecutableFolderUtf8();
// The same two folders held for the calling thread, for the resolution of every path of a player's file or
// of the game's own: the application-data folder is worked out again only once its variables have changed.
const std::string& AppDataFolderOfThread();
const std::string& ExecutableFolderUtf8();
// "out/": developer output, relative to the working directory.
std::u16string GetOutFolder();

// A user path made absolute: "program_data:" paths under the application-data folder, other relative paths
// under the executable's folder, absolute paths unchanged. Empty when the path climbs out of its base folder.
std::u16string ResolveWritePath(const std::string& path);
// The same in UTF-8; false (and resolved empty) when the path climbs out of its base folder.
bool ResolveWritePath(const std::string& path, std::string& resolved);

// base + "/" + path (the path alone when it is absolute) with "\\" and "/" both taken as separators: empty
// components are dropped, "." components kept, and each ".." removed together with the component before it.
// The result is joined with "/", keeps a leading "/" and has no trailing one. False when a ".." would climb
// above the start; joined is then the unnormalised join.
bool JoinPath(const std::string& base, std::string_view path, std::string& joined);
// JoinPath for a relative path that must stay inside its base, joined and checked in the one walk:
// LeavesBase (joined empty) when the path, taken alone, climbs above its own start; else Climbs (joined the
// unnormalised join) when the base does; else Joined.
enum class EPathJoin
{
    Joined,
    Climbs,
    LeavesBase,
};
EPathJoin JoinPathInside(const std::string& base, std::string_view path, std::string& joined);
// JoinPath's result; empty when the second path climbs out of the first.
std::string CombinePath(const std::string& first, const std::string& second);
// False when empty or holding any of '"', '<', '>', '|'; true when it begins with "/" or "\\" (or has a drive
// colon as its second character).
bool IsAbsolutePath(std::string_view path);
// A name that stays below whatever folder it is joined to: not empty, not absolute, no drive or location
// colon and no ".." component ("\\" and "/" both separate).
bool IsPlainRelativePath(std::string_view path);
// Everything from the first "." after the last folder separator (from the start when there is none) replaced
// by the extension, which gets a leading "." when it lacks one; without such a "." the extension is appended.
std::string ReplaceExtension(const std::string& path, const std::string& extension);
std::string ChangeExtension(const std::string& path, const std::string& extension);
// Every "/" becomes "\\" (names for formats that store Windows-style paths).
void ToBackslashes(std::string& path);

// Creates the folder and any missing parents; true when the folder exists afterwards.
bool CreateDirectoryPath(const std::u16string& path);
bool CreateDirectoryPath(const std::string& path);
// Deletes the folder's content recursively, and the folder itself when removeItself is set. Sub-folders whose
// names begin with "." are skipped; symbolic links are removed as links and never followed.
bool DeleteDirectoryTree(const std::u16string& path, bool removeItself);
bool DeleteDirectoryTree(const std::string& path, bool removeItself);
// fsync of an open descriptor; true on success. With TOVRA_SKIP_FSYNC=1 in the environment it only reports
// whether the descriptor is open: the test programs set it, as they cannot observe what fsync adds (the
// data surviving a power cut) and waiting for the disk at every atomic save made them take minutes.
bool SyncToDisk(int descriptor);
// Starts writing the descriptor's changed bytes to the disk without waiting for them, so that a SyncToDisk
// after further work has less left to wait for (TOVRA_SKIP_FSYNC applies as for SyncToDisk).
void StartWritingToDisk(int descriptor);
// fsync of the folder itself, which is what makes the renames and new names in it durable; true on success
// (TOVRA_SKIP_FSYNC applies as for SyncToDisk). A writer that renames several files in one folder renames
// them all and then syncs the folder once.
bool SyncFolder(const std::string& folder);
// What reaches the disk, in order: file data synced (the path the descriptor's file has), a folder synced,
// a file renamed (with its new name). Tests install an observer to check the order a writer keeps; null
// removes it. The observer is called on the writing thread.
enum class EDiskEvent
{
    FileSynced,
    FolderSynced,
    Renamed,
};
using DiskEventObserver = void (*)(EDiskEvent event, const std::string& path, const std::string& newPath);
void SetDiskEventObserver(DiskEventObserver observer);
// Deletes ResolveWritePath of the user path.
bool DeleteFileAt(const std::string& userPath);
bool RenameFile(const std::u16string& oldPath, const std::u16string& newPath);
bool RenameFile(const std::string& oldPath, const std::string& newPath);
bool DirectoryExists(const std::u16string& path);
bool DirectoryExists(const std::string& path);
// True when the file layer opens the path for reading (defaultLocation for a path without a location prefix).
bool CanOpenFile(const std::string& path, int32_t defaultLocation = 0);

// Opens an http, https or mailto URL with xdg-open (no shell); minimises the host's window on success. The
// browser hint (in-game browser) is ignored: no browser can be embedded here.
bool OpenUrl(const std::string& url, const char* browserHint = nullptr);
// What OpenUrl runs once an address passed its checks (by default: start xdg-open). Tests install one that
// records the addresses; null restores the default.
using UrlLauncher = bool (*)(const std::string& url);
void SetUrlLauncher(UrlLauncher launcher);
// A modal error box; printed to standard error when no display can show one.
void ShowErrorMessage(const std::string& text, const std::string& caption);
// Asks the host's window (the given host, else the platform host) to close, so the program ends through its
// normal shutdown; returns at once.
void CloseHostWindow(IHost* host = nullptr);
// Screen size, and the largest client area a framed window can have on the desktop's work area.
bool GetDesktopMetrics(void* window, int32_t& screenWidth, int32_t& screenHeight, int32_t& maxClientWidth,
                       int32_t& maxClientHeight);
// True when no real display answers: SDL video is not running, or runs on the "dummy" or "offscreen"
// driver. Sizes taken from such a display would differ between headless runs for no reason.
bool IsHeadlessDisplay();
// Frees a module loaded at run time (dlopen handle).
void UnloadLibrary(void* module);

// 16 random bytes, drawn again while they are all 0x00 or all 0xFF.
bool CreateGuid(uint8_t* guid16);
bool CreateSystemGuid(uint8_t* guid16);

// The user's language codes from LC_ALL, LC_MESSAGES or LANG, normalised ("de_AT.UTF-8" gives "de").
std::vector<std::string> GetUserLanguages();
// "pt-PT"/"pt_PT" give "pp"; "zh_Hant", "zh-Hant", "zh_TW" and codes beginning "zh-TW" give "zt"; any other
// code holding "-" or "_" is cut before the first of them.
void NormalizeLanguageCode(std::string& code);

const char* GetSystemName();
const char* GetDeviceName();
// The machine's real architecture ("x86_64", "aarch64", ...).
std::string GetDeviceArchitecture();
std::string GetOSVersionString();

// Whether the text parses as a URI.
bool IsValidUri(const std::string& text);

// The host whose window OpenUrl minimises and CloseHostWindow closes; set at start-up, cleared at shutdown.
void SetPlatformHost(IHost* host);
IHost* GetPlatformHost();

namespace Internal
{
// CreateGuid with its random bytes drawn from the given source (the system's by default); tests pass their
// own.
using RandomBytesSource = bool (*)(uint8_t* buffer, uint32_t size);
bool CreateGuidFrom(RandomBytesSource source, uint8_t* guid16);
} // namespace Internal
} // namespace Tovra
