/*
 * Translates numeric codes into names and a few names back into codes, using constant tables in
 * which an entry's position is its code. Reordering a table or inserting in its middle therefore
 * changes what existing numbers mean. Number-to-name functions mostly go through LookUp, which
 * hands back a reference to a string that lives as long as the program, while the reverse
 * direction scans with IndexOf. Neither direction reports an error: an unmatched input yields a
 * fallback chosen by each caller.
 */
#include "core/Source/Base/NiloEnums.h"

#include <array>

namespace Tovra
{
namespace
{
// Every table is built before the program's entry point, so lookups never construct strings.
const std::string kUnknown = "Unknown";
const std::string kUnknownUpper = "UNKNOWN";

const std::array<std::string, 9> kPlatformNames = {"Windows", "Mac OS X", "iOS",   "Android", "Metro",
                                                   "Phone8",  "QNX",      "Tizen", "Linux"};

const std::array<std::string, 11> kSceneTypeNames = {"Location",    "HO",   "Cutscene", "Minigame",
                                                     "Diary",       "Zoom", "Mainmenu", "Dialog",
                                                     "Unspecified", "HUD",  "Items"};

const std::array<std::string, 5> kTextureProfileNames = {"Compressed", "Optimize For Size",
                                                         "Optimize For Size (gradients)", "Best Quality",
                                                         "Optimize For Size (alpha)"};

const std::array<std::string, 3> kSoundCategoryNames = {"Sound", "VoiceOver", "Music"};

const std::array<std::string, 5> kQualityLevelNames = {"VeryLow", "Low", "Default", "High", "VeryHigh"};

// Type 6 sits between the 16-bit and 32-bit signed types, where the unsigned 16-bit type belongs.
const std::array<std::string, 23> kValueTypeNames = {
    "NONE",   "VOID",      "BOOL",   "BYTE",   "CHAR", "INT16",     "UINT16", "INT32",
    "UINT32", "FLOAT",     "DOUBLE", "string", "GUID", "REFERENCE", "VEC2",   "VEC3",
    "COLOR",  "QUATERION", "INT64",  "UINT64", "",     "",          ""};

// Code 4 has no name. The elements are plain pointers because a std::string cannot be built from
// nullptr.
const std::array<const char*, 12> kActiveWidgetsFilterNames = {
    "EVIDENCE", "MINIGAME",         "HO_PUNISH",   "INV_ITEM",  nullptr,    "MATCHMANY",
    "CUTSCENE", "CURSOR_ANIMATION", "SUDDEN_ZOOM", "MAPSWITCH", "TUTORIAL", "DIALOG"};

const std::array<const char*, 11> kGestureNames = {"Tap",      "Drag",        "Grab",   "Pinch",
                                                   "Rotation", "FirstTouch",  "Flick",  "LongPress",
                                                   "Press",    "SimpleTouch", "FourTap"};

const std::array<std::string, 3> kTextureContainerNames = {"DDS", "PVR", "PKM"};
const std::array<std::string, 6> kTextureFormatNames = {"DXT5",    "A8R8G8B8", "OGLPVRTC4",
                                                        "OGL4444", "OGL8888",  "ETC1"};

const std::array<std::string, 4> kMovieFormatExtensions = {"ogv", "webm", "mp4", "bik"};
// Runs parallel to kMovieFormatExtensions, so both need the same order: format 3 is "bik" there
// and "BINK" here.
const std::array<std::string, 4> kMovieDisplayNames = {"OGG", "WEBM", "MP4", "BINK"};

// Numbered independently of kValueTypeNames: FLOAT is 1 here and 9 there, so a code for one table
// must not be used with the other.
const std::array<std::string, 15> kTrackValueTypeNames = {
    "INT",        "FLOAT", "DOUBLE",   "BOOL", "string", "REFERENCE", "VEC2", "VEC3",
    "QUATERNION", "COLOR", "FILENAME", "FONT", "NONE",   "TEXT",      ""};

// The fallback is returned by reference, so it must outlive the call; a temporary passed here
// would dangle.
template <size_t N>
const std::string& LookUp(const std::array<std::string, N>& table, uint32_t index,
                          const std::string& fallback)
{
    // Signed codes arrive cast to unsigned, so this one comparison rejects negatives too: -1
    // becomes 4294967295.
    return index < N ? table[index] : fallback;
}

template <size_t N>
int32_t IndexOf(const std::array<std::string, N>& table, const std::string& name, int32_t fallback)
{
    for (size_t i = 0; i < N; ++i)
    {
        // The match is exact and case-sensitive: "dds" does not find "DDS".
        if (table[i] == name)
            return static_cast<int32_t>(i);
    }
    return fallback;
}
} // namespace

const std::string& GetPlatformName(int32_t platform)
{
    return LookUp(kPlatformNames, static_cast<uint32_t>(platform), kUnknownUpper);
}

bool IsDesktopPlatformCode(int32_t platform)
{
    return platform == PlatformWindows || platform == PlatformMacOSX;
}

bool IsMobilePlatformCode(int32_t platform)
{
    // Relies on the mobile enumerators being consecutive; any value placed between these two
    // counts as mobile.
    return platform >= PlatformIOS && platform <= PlatformTizen;
}

const std::string& SceneTypeToString(int32_t sceneType)
{
    // The fallback is itself a table entry, read without a bounds check, so SceneTypeUnspecified
    // must stay below 11.
    return LookUp(kSceneTypeNames, static_cast<uint32_t>(sceneType), kSceneTypeNames[SceneTypeUnspecified]);
}

std::string AtlasDownscaleFactorKey(int32_t sceneType)
{
    // The scene type's name becomes part of the key, so renaming a table entry changes the key.
    // Code 1 gives "AtlasDownscaleFactor.SceneType(HO)".
    return "AtlasDownscaleFactor.SceneType(" + SceneTypeToString(sceneType) + ")";
}

std::string MaxZoomFactorKey(int32_t sceneType)
{
    return "MaxZoomFactor.SceneType(" + SceneTypeToString(sceneType) + ")";
}

const std::string& TextureProfileToString(uint32_t profile)
{
    return LookUp(kTextureProfileNames, profile, kUnknown);
}

const std::string& SoundCategoryToString(uint32_t category)
{
    return LookUp(kSoundCategoryNames, category, kUnknown);
}

const std::string& QualityLevelToString(uint32_t level)
{
    return LookUp(kQualityLevelNames, level, kUnknown);
}

const std::string& ValueTypeToString(uint32_t type)
{
    // An out-of-range type gives "NONE", indistinguishable from type 0.
    return LookUp(kValueTypeNames, type, kValueTypeNames[0]);
}

std::string ActiveWidgetsFilterTypeToString(uint32_t filter)
{
    // The range test must come first, as it guards the array read in the null test.
    if (filter >= kActiveWidgetsFilterNames.size() || !kActiveWidgetsFilterNames[filter])
        return "UNKNOWN";
    return kActiveWidgetsFilterNames[filter];
}

std::string GestureTypeToString(uint32_t gesture)
{
    if (gesture < kGestureNames.size())
        return kGestureNames[gesture];
    // Codes 11 to 20 are numbered from zero, so 14 gives "UserGesture3". The subtraction cannot
    // wrap because the table has already taken 0 to 10; growing the table would swallow the first
    // of these codes.
    if (gesture <= 20)
        return "UserGesture" + std::to_string(gesture - 11);
    switch (gesture)
    {
    case 21:
        return "SecondDrag";
    case 22:
        return "OneTwoThree";
    case 23:
        return "SceneDrag";
    default:
        return kUnknown;
    }
}

int32_t TextureContainerFromString(const std::string& name)
{
    // Matches return 0 to 2; 4 means no match and is not a table position.
    return IndexOf(kTextureContainerNames, name, 4);
}

int32_t TextureFormatFromString(const std::string& name)
{
    return IndexOf(kTextureFormatNames, name, 7);
}

int32_t SoundCategoryFromString(const std::string& name)
{
    // The no-match result 4 lies outside the table, so SoundCategoryToString turns it into
    // "Unknown".
    return IndexOf(kSoundCategoryNames, name, 4);
}

int32_t AtlasCategoryNumber(int32_t index)
{
    // Shifts 0 to 4 up to 1 to 5. Anything else, negatives included through the cast, gives 1, the
    // same as index 0.
    return static_cast<uint32_t>(index) <= 4 ? index + 1 : 1;
}

const std::string& MovieFormatToExtension(int32_t format)
{
    return LookUp(kMovieFormatExtensions, static_cast<uint32_t>(format), kUnknown);
}

const std::string& MovieFormatToDisplayName(int32_t format)
{
    return LookUp(kMovieDisplayNames, static_cast<uint32_t>(format), kUnknown);
}

std::string GetValueTypeName(uint32_t type)
{
    // Only the track writer's error message shows a name above the table; "Unknown" reads best there.
    return LookUp(kTrackValueTypeNames, type, kUnknown);
}

} // namespace Tovra
