/*
 * Turns a constant table of device rows into shared device records, each made at most once and
 * only when somebody asks for it. A lookup by name or id walks the raw rows under a lock, and the
 * matching row is then parsed into display modes and settings and kept in a slot of its own. The
 * full list is filled from the same slots, so a lookup and the list hand out the same objects. The
 * text helpers serve both the display modes and the "key = value" settings, and they drop or
 * refuse malformed pieces instead of stopping.
 */
#include "core/Source/Porting/CDeviceTypeInfo.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <mutex>

#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
namespace
{
// One device as plain literals, so the table costs no parsing until a record is made from the row.
// A null text means that the setting is left out, which differs from a text such as "0:0", which
// is stored like other values.
struct SDeviceRow
{
    // Lookups compare this field and do not use it as an index: id 4 sits at index 3.
    int32_t id;
    const char* name;
    // Need not be unique: "phone8_480p" and "phone8_720p" share one display name, so devices are
    // looked up by name or id.
    const char* displayName;
    int32_t platform;
    // Comma-separated "width x height : scale" entries, written without inner blanks and read by
    // ParseDisplayModes when the record is made.
    const char* displayModes;
    const char* dragOffset;
    const char* dictionaries;
    const char* dpi;
    const char* maxVideoSize;
    const char* lowResourcesResolution;
    // The row of kSceneTypeRows that gives the scene-type keys; '0' for none.
    char sceneTypeRow;
};

// Atlas downscale factors, then maximum zoom factors, for the scene types "Location" to "Dialog".
struct SSceneTypeRow
{
    // Matched against sceneTypeRow of the device rows, so several devices can share one set of
    // factors.
    char row;
    // Indices 0 to 7 hold the downscale factors and 8 to 15 the zoom factors, both in scene type
    // order.
    const char* values[16];
};

// Half the length of SSceneTypeRow::values. Raising it needs longer value lists as well: with 9
// the last index read would be 9 + 8 = 17, past the 16 entries.
constexpr int32_t kSceneTypesWithKeys = 8;

// The order matters, because a search returns the first match and GetBuiltInDevices lists the
// records in the same sequence. A new row is counted by itself through kBuiltInDeviceCount.
const SDeviceRow kDeviceRows[] = {
    {1, "windows", "Windows", 0, "1024x768:1, 1280x768:1, 1366x768:1", "0:0", "text.xml", "96.0", nullptr,
     nullptr, 'A'},
    {2, "macosx", "Mac OS X", 1, "1024x768:1, 1280x768:1", "0:0", "text.xml", "96.0", nullptr, nullptr, 'A'},
    {3, "iphone", "iPhone", 2, "480x320:1", "-40:-50", "text.xml,text_ios.xml", "163.0", "512:512", "480:320",
     'B'},
    {4, "iphone4", "iPhone4", 2, "480x320:2", "-80:-100", "text.xml,text_ios.xml", "326.0", "512:512",
     nullptr, 'C'},
    {5, "iphone4s", "iPhone4s", 2, "480x320:2", "-80:-100", "text.xml,text_ios.xml", "326.0", "512:512",
     nullptr, 'C'},
    {6, "iphone5", "iPhone5", 2, "568x320:2", "-80:-100", "text.xml,text_ios.xml", "326.0", "512:512",
     nullptr, 'C'},
    {7, "ipad", "iPad", 2, "1024x768:1", "-35:-35", "text.xml,text_ios.xml", "132.0", "512:512", "0:0", 'D'},
    {8, "ipad2", "iPad2", 2, "1024x768:1", "-35:-35", "text.xml,text_ios.xml", "132.0", "512:512", "0:0",
     'D'},
    {9, "ipad3", "iPad3", 2, "1024x768:2", "-70:-70", "text.xml,text_ios.xml", "264.0", "512:512", "0:0",
     'D'},
    {10, "android_smartphone", "Android Smartphone", 3, "800x480:1", "-25:-25", "text.xml,text_ios.xml",
     "233.0", "512:512", "480:320", 'E'},
    {11, "android_smartphone_low", "Android Smartphone Low", 3, "480x320:1", "-25:-25",
     "text.xml,text_ios.xml", "181.0", "512:512", "480:320", 'F'},
    {12, "android_tablet", "Android Tablet", 3, "1280x800:1", "-25:-25", "text.xml,text_ios.xml", "149.0",
     "512:512", "0:0", 'D'},
    {13, "kindle_fire", "Kindle Fire", 3, "1024x580:1", "-70:-70",
     "text.xml,text_ios.xml,text_kindle_fire.xml", "169.0", "512:512", "0:0", 'G'},
    {14, "metro", "Metro", 4, "1024x768:1, 1280x768:1", "-35:-35", "text.xml,text_ios.xml,text_metro.xml",
     "149.0", "1024:1024", "0:0", 'D'},
    {15, "Android_ETC_320p_Smartphone", "Android_ETC_320p_Smartphone", 3, "480x320:1", "-40:-40",
     "text.xml,text_ios.xml", "181.0", "512:512", nullptr, '0'},
    {16, "Android_ETC_480p_Smartphone", "Android_ETC_480p_Smartphone", 3, "800x480:1", "-65:-65",
     "text.xml,text_ios.xml", "233.0", "512:512", nullptr, '0'},
    {17, "Android_ETC_720p_Smartphone", "Android_ETC_720p_Smartphone", 3, "1280x720:1", "-80:-80",
     "text.xml,text_ios.xml", "285.0", "512:512", nullptr, '0'},
    {18, "Android_PVR_320p_Smartphone", "Android_PVR_320p_Smartphone", 3, "480x320:1", "-40:-40",
     "text.xml,text_ios.xml", "181.0", "512:512", nullptr, '0'},
    {19, "Android_PVR_480p_Smartphone", "Android_PVR_480p_Smartphone", 3, "800x480:1", "-65:-65",
     "text.xml,text_ios.xml", "233.0", "512:512", nullptr, '0'},
    {20, "Android_PVR_720p_Smartphone", "Android_PVR_720p_Smartphone", 3, "1280x720:1", "-80:-80",
     "text.xml,text_ios.xml", "285.0", "512:512", nullptr, '0'},
    {21, "Android_DDS_320p_Smartphone", "Android_DDS_320p_Smartphone", 3, "480x320:1", "-40:-40",
     "text.xml,text_ios.xml", "181.0", "512:512", nullptr, '0'},
    {22, "Android_DDS_480p_Smartphone", "Android_DDS_480p_Smartphone", 3, "800x480:1", "-65:-65",
     "text.xml,text_ios.xml", "233.0", "512:512", nullptr, '0'},
    {23, "Android_DDS_720p_Smartphone", "Android_DDS_720p_Smartphone", 3, "1280x720:1", "-80:-80",
     "text.xml,text_ios.xml", "285.0", "512:512", nullptr, '0'},
    {24, "Android_ETC_480p_Tablet", "Android_ETC_480p_Tablet", 3, "800x480:1", "-40:-40",
     "text.xml,text_ios.xml", "169.0", "512:512", nullptr, '0'},
    {25, "Android_ETC_720p_Tablet", "Android_ETC_720p_Tablet", 3, "1200x800:1", "-60:-60",
     "text.xml,text_ios.xml", "149.0", "512:512", nullptr, '0'},
    {26, "Android_PVR_480p_Tablet", "Android_PVR_480p_Tablet", 3, "800x480:1", "-40:-40",
     "text.xml,text_ios.xml", "169.0", "512:512", nullptr, '0'},
    {27, "Android_PVR_720p_Tablet", "Android_PVR_720p_Tablet", 3, "1200x800:1", "-60:-60",
     "text.xml,text_ios.xml", "149.0", "512:512", nullptr, '0'},
    {28, "Android_DDS_480p_Tablet", "Android_DDS_480p_Tablet", 3, "800x480:1", "-40:-40",
     "text.xml,text_ios.xml", "169.0", "512:512", nullptr, '0'},
    {29, "Android_DDS_720p_Tablet", "Android_DDS_720p_Tablet", 3, "1200x800:1", "-60:-60",
     "text.xml,text_ios.xml", "149.0", "512:512", nullptr, '0'},
    {30, "kindle_fire_2", "Kindle Fire 2", 3, "1024x580:1", "-70:-70",
     "text.xml,text_ios.xml,text_kindle_fire.xml", "169.0", "512:512", nullptr, '0'},
    {31, "kindle_fire_hd89", "Kindle Fire HD 8,9\"", 3, "1920x1200:1", "-70:-70",
     "text.xml,text_ios.xml,text_kindle_fire.xml", "254.0", "512:512", nullptr, '0'},
    {32, "kindle_fire_hd7", "Kindle Fire HD 7\"", 3, "1280x800:1", "-70:-70",
     "text.xml,text_ios.xml,text_kindle_fire.xml", "216.0", "512:512", nullptr, '0'},
    {33, "Deprecated_Android_Tablet_43", "Deprecated_Android_Tablet_43", 3, "1024x720:1", "-70:-70",
     "text.xml,text_ios.xml,text_kindle_fire.xml", "169.0", "512:512", nullptr, '0'},
    {34, "nook_hd_plus", "NOOK HD+", 3, "1920x1280:1", "-70:-70", "text.xml", "256.0", "512:512", nullptr,
     '0'},
    {35, "nook_hd", "NOOK HD", 3, "1440x900:1", "-70:-70", "text.xml", "243.0", "512:512", nullptr, '0'},
    {36, "nook_tablet", "NOOK Tablet", 3, "1024x600:1", "-70:-70", "text.xml", "169.0", "512:512", nullptr,
     '0'},
    {37, "phone8_480p", "Windows Phone 8", 5, "800x480:1", "-40:-40", "text.xml", "233.0", "512:512", nullptr,
     '0'},
    {38, "phone8_720p", "Windows Phone 8", 5, "1280x768:1", "-70:-70", "text.xml", "332.0", "512:512",
     nullptr, '0'},
    {39, "blackberry_playbook", "BlackBerry PlayBook", 6, "1024x600:1", "-50:-50", "text.xml", "170.0",
     "512:512", nullptr, '0'},
    {40, "windows_900p", "Windows 900p", 0, "1024x768:1, 1280x768:1, 1366x768:1", "0:0", "text.xml", "96.0",
     nullptr, nullptr, 'A'},
    {41, "windows_1080p", "Windows 1080p", 0, "1024x768:1, 1280x768:1, 1366x768:1", "0:0", "text.xml", "96.0",
     nullptr, nullptr, 'A'},
    {42, "macosx_900p", "Mac OS X 900p", 1, "1024x768:1, 1280x768:1, 1366x768:1", "0:0", "text.xml", "96.0",
     nullptr, nullptr, 'A'},
    {43, "macosx_1080p", "Mac OS X 1080p", 1, "1024x768:1, 1280x768:1, 1366x768:1", "0:0", "text.xml", "96.0",
     nullptr, nullptr, 'A'},
    {44, "blackberry_z10", "BlackBerry Z10", 6, "1280x768:1", "-70:-70", "text.xml", "356.0", "512:512",
     nullptr, '0'},
    {45, "blackberry_q10", "BlackBerry Q10", 6, "720x720:1", "-70:-70", "text.xml", "330.0", nullptr, nullptr,
     '0'},
    {46, "Tizen_ETC_720p_Smartphone", "Tizen RD-PQ", 7, "1280x720:1", "-70:-70", "text.xml", "306.0",
     "512:512", nullptr, '0'},
    {47, "linux", "Linux", 8, "1024x768:1, 1280x768:1, 1366x768:1", "0:0", "text.xml", "96.0", nullptr,
     nullptr, 'A'},
    {48, "linux_900p", "Linux 900p", 8, "1024x768:1, 1280x768:1, 1366x768:1", "0:0", "text.xml", "96.0",
     nullptr, nullptr, 'A'},
    {49, "linux_1080p", "Linux 1080p", 8, "1024x768:1, 1280x768:1, 1366x768:1", "0:0", "text.xml", "96.0",
     nullptr, nullptr, 'A'},
    {50, "Android_ETC_1080p_Tablet", "Android_ETC_1080p_Tablet", 3, "1920x1080:1", "-80:-80",
     "text.xml,text_ios.xml", "216.0", "512:512", nullptr, '0'},
    {51, "Android_PVR_1080p_Tablet", "Android_PVR_1080p_Tablet", 3, "1920x1080:1", "-80:-80",
     "text.xml,text_ios.xml", "216.0", "512:512", nullptr, '0'},
    {52, "Android_DDS_1080p_Tablet", "Android_DDS_1080p_Tablet", 3, "1920x1080:1", "-80:-80",
     "text.xml,text_ios.xml", "216.0", "512:512", nullptr, '0'},
};

// There is deliberately no row '0' to match: devices with that letter get no scene-type keys, and
// GetValue returns null for those keys unless they are set later.
const SSceneTypeRow kSceneTypeRows[] = {
    {'A',
     {"1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0",
      "1.0"}},
    {'B',
     {"0.63", "0.63", "0.42", "0.63", "0.5", "0.5", "0.42", "0.63", "2.0", "2.0", "1.0", "1.0", "1.0", "1.0",
      "1.0", "1.0"}},
    {'C',
     {"1.0", "1.0", "0.84", "1.0", "0.84", "1.0", "0.84", "1.0", "2.0", "2.0", "1.0", "1.0", "1.0", "1.0",
      "1.0", "1.0"}},
    {'D',
     {"1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.8", "1.0", "1.0", "1.0", "1.0", "1.0",
      "1.0"}},
    {'E',
     {"0.625", "1.0", "0.625", "0.625", "0.625", "0.625", "0.625", "0.625", "1.0", "2.0", "1.0", "1.0", "1.0",
      "1.0", "1.0", "1.0"}},
    {'F',
     {"0.375", "0.750", "0.375", "0.750", "0.375", "0.375", "0.375", "0.375", "1.0", "2.0", "1.0", "1.0",
      "1.0", "1.0", "1.0", "1.0"}},
    {'G',
     {"0.8", "1.0", "0.8", "1.0", "0.8", "0.8", "0.8", "0.8", "1.0", "1.8", "1.0", "1.0", "1.0", "1.0", "1.0",
      "1.0"}},
};

// The settings of a row, set on its record key by key (what a ";"-separated "key = value" text of them gives
// through SetValuesFromText: no key or value holds a separator or outer blanks).
void ApplyRowSettings(CDeviceTypeInfo& device, const SDeviceRow& row)
{
    const auto add = [&device](const std::string& key, const char* value)
    {
        // SetValue would store a null as an empty text, so the test here is what keeps an absent
        // column an absent key.
        if (value)
            device.SetValue(key.c_str(), value);
    };
    for (const SSceneTypeRow& sceneRow : kSceneTypeRows)
    {
        if (sceneRow.row != row.sceneTypeRow)
            continue;
        for (int32_t type = 0; type < kSceneTypesWithKeys; ++type)
            add(AtlasDownscaleFactorKey(type), sceneRow.values[type]);
        // The zoom factors start after the eight downscale factors: in row 'D', type 1 reads index
        // 8 + 1 = 9, which is "1.8".
        for (int32_t type = 0; type < kSceneTypesWithKeys; ++type)
            add(MaxZoomFactorKey(type), sceneRow.values[kSceneTypesWithKeys + type]);
    }
    add(DeviceKeys::kDragOffset, row.dragOffset);
    add(DeviceKeys::kDictionaries, row.dictionaries);
    add(DeviceKeys::kDPI, row.dpi);
    add(DeviceKeys::kMaxVideoSize, row.maxVideoSize);
    add(DeviceKeys::kLowResourcesResolution, row.lowResourcesResolution);
}

// Splits at one delimiter, trimming the whole text and each piece; empty pieces stay, so an empty text is
// one empty piece.
std::vector<std::string> SplitTrimmed(const std::string& text, char delimiter)
{
    std::vector<std::string> pieces;
    // The string_view pieces below point into this copy, so it has to live until the loop ends.
    const std::string whole = Trim(text);
    size_t start = 0;
    while (true)
    {
        // For "1024x768:1, 1280x768:1" split at ',' the first end is 10, the next start is 11, and
        // the blank after the comma is trimmed off the second piece.
        const size_t end = whole.find(delimiter, start);
        // Without a further delimiter, npos is passed on as the count, which takes the rest of the
        // text.
        pieces.push_back(
            Trim(std::string_view(whole).substr(start, end == std::string::npos ? end : end - start)));
        if (end == std::string::npos)
            break;
        // After a closing delimiter start equals the length, which substr accepts, so "a;" gives
        // "a" and an empty piece.
        start = end + 1;
    }
    return pieces;
}

bool ParsePositiveInt(const std::string& text, int32_t& value)
{
    int32_t parsed = 0;
    // Parses into a local first, so value keeps its old content when the text is empty, not a
    // number, zero or negative.
    if (text.empty() || !ParseInt(text.c_str(), text.size(), parsed) || parsed <= 0)
        return false;
    value = parsed;
    return true;
}

bool ParsePositiveFloat(const std::string& text, float& value)
{
    float parsed = 0.0f;
    // The negated comparison refuses NaN along with zero and negative numbers, and the finite test
    // refuses infinity. As with the integers, value is written only on success.
    if (text.empty() || !ParseFloat(text.c_str(), text.size(), parsed) || !(parsed > 0.0f) ||
        !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}
} // namespace

std::shared_ptr<CDeviceTypeInfo> CDeviceTypeInfo::Create(int32_t id, const std::string& name,
                                                         const std::string& displayName,
                                                         const std::vector<SDisplayMode>& displayModes,
                                                         int32_t platform)
{
    return std::make_shared<CDeviceTypeInfo>(id, name, displayName, displayModes, platform);
}

// The record starts without settings; they arrive afterwards through SetValue or
// SetValuesFromText.
CDeviceTypeInfo::CDeviceTypeInfo(int32_t id, const std::string& name, const std::string& displayName,
                                 const std::vector<SDisplayMode>& displayModes, int32_t platform)
    : m_Id(id), m_Name(name), m_DisplayName(displayName), m_DisplayModes(displayModes), m_Platform(platform)
{
}

void CDeviceTypeInfo::SetValue(const char* key, const char* value)
{
    if (!key)
        return;
    // Setting a key again replaces its text, and a null value becomes an empty text, so the key
    // counts as set from then on.
    m_Settings[key] = value ? value : "";
}

const char* CDeviceTypeInfo::GetValue(const char* key) const
{
    if (!key)
        return nullptr;
    const auto found = m_Settings.find(key);
    // Null means the key was never set, while "" means it was set to nothing. The pointer refers
    // to the text held in the map, so copy it if it must outlast the record or a later SetValue of
    // the same key.
    return found == m_Settings.end() ? nullptr : found->second.c_str();
}

void CDeviceTypeInfo::SetValuesFromText(const std::string& settings)
{
    for (const std::string& piece : SplitTrimmed(settings, ';'))
    {
        // Empty pieces come from an empty text or a closing ';'. Without this test they would
        // store an entry under an empty key.
        if (piece.empty())
            continue;
        const std::vector<std::string> parts = SplitTrimmed(piece, '=');
        // parts[0] exists because the split returns at least one piece. "DPI = 96.0; DragOffset"
        // sets DPI to "96.0" and DragOffset to an empty text. Only the first two parts are used,
        // so a value cannot contain '='.
        SetValue(parts[0].c_str(), parts.size() > 1 ? parts[1].c_str() : "");
    }
}

namespace
{
constexpr size_t kBuiltInDeviceCount = std::size(kDeviceRows);

// The built-in devices, each made from its row on first need: a start asks for its one device by name, and
// building all 52 records (543 settings) for it was 2 % of a one-frame run of the demo.
struct SBuiltInDevices
{
    // Guards both members below; hold it for reading as well as filling them.
    std::mutex lock;
    // Indexed like kDeviceRows; a slot stays null until its record is first needed.
    std::shared_ptr<IDeviceTypeInfo> byRow[kBuiltInDeviceCount];
    // Empty until the first call for the full list, then complete and no longer changed.
    std::vector<std::shared_ptr<IDeviceTypeInfo>> all;
};

SBuiltInDevices& BuiltInDevices()
{
    // A local static is created on the first call, and the language makes that creation
    // thread-safe. It also keeps lookups independent of the order in which globals of other source
    // files are initialised.
    static SBuiltInDevices devices;
    return devices;
}

// The record of a row, made the first time; the caller holds the lock.
const std::shared_ptr<IDeviceTypeInfo>& BuiltInDeviceOfRow(SBuiltInDevices& devices, size_t index)
{
    // A reference to the slot itself, so the assignment below stores the record for later calls.
    std::shared_ptr<IDeviceTypeInfo>& device = devices.byRow[index];
    if (!device)
    {
        const SDeviceRow& row = kDeviceRows[index];
        std::vector<SDisplayMode> modes;
        ParseDisplayModes(row.displayModes, modes);
        std::shared_ptr<CDeviceTypeInfo> made =
            CDeviceTypeInfo::Create(row.id, row.name, row.displayName, modes, row.platform);
        ApplyRowSettings(*made, row);
        // The slot is filled last, once the settings are in place. Should an exception cut the
        // work short, the slot is still null and the next call starts over.
        device = std::move(made);
    }
    return device;
}

// The first row that matches, as the table is searched in its order.
template <typename Match>
std::shared_ptr<IDeviceTypeInfo> FindBuiltInDevice(Match&& matches)
{
    SBuiltInDevices& devices = BuiltInDevices();
    // Held during the whole search, so two threads asking for the same device cannot both build
    // it. The returned pointer is copied before the guard lets go.
    std::lock_guard<std::mutex> guard(devices.lock);
    for (size_t index = 0; index < kBuiltInDeviceCount; ++index)
    {
        // The test runs on the raw row, so rows that do not match cost no parsing or allocation.
        if (matches(kDeviceRows[index]))
            return BuiltInDeviceOfRow(devices, index);
    }
    return nullptr;
}
} // namespace

const std::vector<std::shared_ptr<IDeviceTypeInfo>>& GetBuiltInDevices()
{
    SBuiltInDevices& devices = BuiltInDevices();
    std::lock_guard<std::mutex> guard(devices.lock);
    // An empty list marks the first call. Later calls skip the loop and return at once.
    if (devices.all.empty())
    {
        devices.all.reserve(kBuiltInDeviceCount);
        // Records already made by a lookup are reused from their slots. The list shares them with
        // earlier callers, so a SetValue through one pointer shows through the others.
        for (size_t index = 0; index < kBuiltInDeviceCount; ++index)
            devices.all.push_back(BuiltInDeviceOfRow(devices, index));
    }
    // The reference is used after the lock is released, which works because the list is not
    // modified once it is filled.
    return devices.all;
}

std::shared_ptr<IDeviceTypeInfo> FindBuiltInDeviceByName(const char* name)
{
    // strcmp must not be given a null pointer.
    if (!name)
        return nullptr;
    // The comparison is exact and case-sensitive: "windows" finds the first row, "Windows" finds
    // nothing.
    return FindBuiltInDevice([name](const SDeviceRow& row) { return std::strcmp(row.name, name) == 0; });
}

std::shared_ptr<IDeviceTypeInfo> FindBuiltInDeviceById(int32_t id)
{
    return FindBuiltInDevice([id](const SDeviceRow& row) { return row.id == id; });
}

void ParseDisplayModes(const std::string& text, std::vector<SDisplayMode>& modes)
{
    // Old modes go even if no piece parses. An empty text still yields one empty piece, which is
    // logged as lacking its 'x' and leaves the list empty.
    modes.clear();
    for (const std::string& piece : SplitTrimmed(text, ','))
    {
        // In "1024x768:1" the 'x' is at 4 and the ':' at 8, so the width is characters 0 to 3, the
        // height the three from 5, and the scale everything from 9.
        const size_t x = piece.find('x');
        const size_t colon = piece.find(':');
        if (x == std::string::npos || colon == std::string::npos)
        {
            // When both separators are missing, the message names the 'x'.
            TV_LOG_ERROR(0, "Failed to parse display modeStr \"%s\". '%c' separator is missing.",
                         piece.c_str(), x == std::string::npos ? 'x' : ':');
            continue;
        }
        SDisplayMode mode;
        // A ':' before the 'x' leaves no height text between them, which fails like an empty height.
        const std::string heightText = colon > x ? piece.substr(x + 1, colon - x - 1) : std::string();
        // Width, height and scale are checked in turn and the first failure skips the piece, so a
        // bad piece gives one log line and the remaining pieces are still read.
        if (!ParsePositiveInt(piece.substr(0, x), mode.m_Width))
        {
            TV_LOG_ERROR(0, "Failed to parse display modeStr \"%s\". Width is not proper positive value.",
                         piece.c_str());
            continue;
        }
        if (!ParsePositiveInt(heightText, mode.m_Height))
        {
            TV_LOG_ERROR(0, "Failed to parse display modeStr \"%s\". Height is not proper positive value.",
                         piece.c_str());
            continue;
        }
        // The number after the ':' goes into m_Scale, though the message calls it DPI. Unlike the
        // two sizes it may be a fraction.
        if (!ParsePositiveFloat(piece.substr(colon + 1), mode.m_Scale))
        {
            TV_LOG_ERROR(0, "Failed to parse display modeStr \"%s\". DPI is not proper positive value.",
                         piece.c_str());
            continue;
        }
        // Reached only when all three numbers are valid, so no half-filled mode enters the list,
        // and the modes keep the order of the text.
        modes.push_back(mode);
    }
}
} // namespace Tovra
