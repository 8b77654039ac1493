#pragma once
// The fixed names the file system looks for and the settings it reads.

namespace Tovra
{
namespace FileSystemNames
{
inline constexpr const char* kMainFolder = "Game";
inline constexpr const char* kLanguagePrefix = "Game_";
inline constexpr const char* kHighResSuffix = "_hires";
inline constexpr const char* kLowResSuffix = "_lores";
inline constexpr const char* kLoadInfoFile = "loadinfo.nilobin";
inline constexpr const char* kLoadInfoOnDisk = "Game/loadinfo.nilobin";
inline constexpr const char* kProjectFiles[] = {"game.nilobinproj", "velund.nilobinproj",
                                                "velund.niloproject"};
inline constexpr const char* kPackageInfoFile = "packageInfo.bin";
inline constexpr const char* kDefaultLanguage = "en";
inline constexpr const char* kErrorReasonNoPacks = "no_packs";
// A movie descriptor's extension: the file that chooses a movie for each device or load setting.
inline constexpr const char* kMovieDescriptorExtension = ".tovramovie";

inline constexpr const char* kSettingRootPaths = "FileSystem.RootPaths";
inline constexpr const char* kSettingAutoRefresh = "FileSystem.AutoRefreshMap";
inline constexpr const char* kSettingNoPacks = "FileSystem.NoPacks";
inline constexpr const char* kSettingOnlyPacks = "FileSystem.OnlyPacks";
inline constexpr const char* kSettingCurrentLanguage = "CURRENT_LANGUAGE";
inline constexpr const char* kJsonLanguages = "languages";
} // namespace FileSystemNames
} // namespace Tovra
