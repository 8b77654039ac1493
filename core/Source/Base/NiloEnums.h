#pragma once
// The enumerations that several subsystems share and the functions that give each value its display name.
// The names appear in log lines, reports and editor messages; the fallback for a value outside a table is
// part of each function's contract.

#include <cstdint>
#include <memory>
#include <string>

namespace Tovra
{
// ---- Platforms and scene types
// -----------------------------------------------------------------------------

enum EPlatform : int32_t
{
    PlatformWindows = 0,
    PlatformMacOSX = 1,
    PlatformIOS = 2,
    PlatformAndroid = 3,
    PlatformMetro = 4,
    PlatformPhone8 = 5,
    PlatformQNX = 6,
    PlatformTizen = 7,
    PlatformLinux = 8,
};

enum ESceneType : int32_t
{
    SceneTypeLocation = 0,
    SceneTypeHO = 1,
    SceneTypeCutscene = 2,
    SceneTypeMinigame = 3,
    SceneTypeDiary = 4,
    SceneTypeZoom = 5,
    SceneTypeMainmenu = 6,
    SceneTypeDialog = 7,
    SceneTypeUnspecified = 8,
    SceneTypeHUD = 9,
    SceneTypeItems = 10,
};

// "Windows" ... "Linux" for 0 to 8, else "UNKNOWN".
const std::string& GetPlatformName(int32_t platform);
// Desktop: 0 and 1. Mobile: 2 to 7. Linux (8) and unknown codes are neither.
bool IsDesktopPlatformCode(int32_t platform);
bool IsMobilePlatformCode(int32_t platform);
// "Location" ... "Items" for 0 to 10, else "Unspecified".
const std::string& SceneTypeToString(int32_t sceneType);
// The device settings a scene of the type reads: "AtlasDownscaleFactor.SceneType(HO)" and
// "MaxZoomFactor.SceneType(HO)" for the scene type 1.
std::string AtlasDownscaleFactorKey(int32_t sceneType);
std::string MaxZoomFactorKey(int32_t sceneType);

// ---- Build settings, movies, editors and input
// -------------------------------------------------------------

// Index-to-name lookups: an index outside the table (negative ones included) gives the fallback.
const std::string& TextureProfileToString(uint32_t profile);
const std::string& SoundCategoryToString(uint32_t category);
const std::string& QualityLevelToString(uint32_t level);
const std::string& ValueTypeToString(uint32_t type);
std::string ActiveWidgetsFilterTypeToString(uint32_t filter);
std::string GestureTypeToString(uint32_t gesture);

// Name-to-index lookups: exact, case-sensitive matches; anything else gives the fallback value.
int32_t TextureContainerFromString(const std::string& name);
int32_t TextureFormatFromString(const std::string& name);
int32_t SoundCategoryFromString(const std::string& name);

// index + 1 for 0 to 4, else 1.
int32_t AtlasCategoryNumber(int32_t index);

// Movie container formats of a build: 0 "ogv", 1 "webm", 2 "mp4", 3 "bik", else "Unknown".
const std::string& MovieFormatToExtension(int32_t format);
// 0 "OGG", 1 "WEBM", 2 "MP4", 3 "BINK", else "Unknown".
const std::string& MovieFormatToDisplayName(int32_t format);

// Property value types of animation tracks: "INT" ... "TEXT" for 0 to 13, empty for 14; "Unknown" above.
std::string GetValueTypeName(uint32_t type);

} // namespace Tovra
