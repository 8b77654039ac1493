// The built-in device table, display-mode parsing, and the platform and scene-type names.

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Source/Base/NiloConvert.h"
#include "core/Source/Porting/CDeviceTypeInfo.h"
#include "tests/porting/PortingTestSupport.h"

using namespace Tovra;
using namespace Tovra::Test;

namespace
{
// One row of the table that the tests hold against the built-in records. A null text field means
// the device must not have that key at all, which is not the same as a key with an empty value.
struct SExpectedDevice
{
    // The rows number 1 to 52 without gaps, so the row at index i has id i + 1. The tests still
    // pair rows with devices by index, not by id.
    int32_t id;
    // The key for FindBuiltInDeviceByName, matched with its exact case. It also labels failures
    // through SCOPED_TRACE.
    const char* name;
    // Not unique: ids 37 and 38 both show "Windows Phone 8", so a device can't be identified by
    // this text.
    const char* displayName;
    // The same code that GetPlatformName takes: 3 stands for "Android" and 8 for "Linux" in the
    // name test at the end.
    int32_t platform;
    // Must be spelt the way ModesToText writes it, with ", " between modes and the scale without
    // trailing zeros: "1024x768:1", not "1024x768:1.0".
    const char* displayModes;
    const char* dragOffset;
    // Compared as one whole string, so the order of the names and the absence of blanks after the
    // commas both count.
    const char* dictionaries;
    const char* dpi;
    const char* maxVideoSize;
    // "0:0" is a value the device must really hold, as for id 7. Null, as for id 15, demands that
    // the key is missing.
    const char* lowResourcesResolution;
    // Picks a row of kExpectedSceneTypeRows, which lets devices with equal factors share one. Null
    // means that none of the sixteen scene-type keys exists. A letter without a row in that map
    // would make at() throw.
    const char* sceneTypeRow;
};

// The order is part of the expectation, because row i is compared with GetBuiltInDevices()[i]. A
// device added to or moved in the built-in list needs the same change at the same place here.
// Numbers are kept as text and compared character by character, so "96.0" and "96" would differ.
const SExpectedDevice kExpectedDevices[] = {
    {1, "windows", "Windows", 0, "1024x768:1, 1280x768:1, 1366x768:1", "0:0", "text.xml", "96.0", nullptr,
     nullptr, "A"},
    {2, "macosx", "Mac OS X", 1, "1024x768:1, 1280x768:1", "0:0", "text.xml", "96.0", nullptr, nullptr, "A"},
    {3, "iphone", "iPhone", 2, "480x320:1", "-40:-50", "text.xml,text_ios.xml", "163.0", "512:512", "480:320",
     "B"},
    {4, "iphone4", "iPhone4", 2, "480x320:2", "-80:-100", "text.xml,text_ios.xml", "326.0", "512:512",
     nullptr, "C"},
    {5, "iphone4s", "iPhone4s", 2, "480x320:2", "-80:-100", "text.xml,text_ios.xml", "326.0", "512:512",
     nullptr, "C"},
    {6, "iphone5", "iPhone5", 2, "568x320:2", "-80:-100", "text.xml,text_ios.xml", "326.0", "512:512",
     nullptr, "C"},
    {7, "ipad", "iPad", 2, "1024x768:1", "-35:-35", "text.xml,text_ios.xml", "132.0", "512:512", "0:0", "D"},
    {8, "ipad2", "iPad2", 2, "1024x768:1", "-35:-35", "text.xml,text_ios.xml", "132.0", "512:512", "0:0",
     "D"},
    {9, "ipad3", "iPad3", 2, "1024x768:2", "-70:-70", "text.xml,text_ios.xml", "264.0", "512:512", "0:0",
     "D"},
    {10, "android_smartphone", "Android Smartphone", 3, "800x480:1", "-25:-25", "text.xml,text_ios.xml",
     "233.0", "512:512", "480:320", "E"},
    {11, "android_smartphone_low", "Android Smartphone Low", 3, "480x320:1", "-25:-25",
     "text.xml,text_ios.xml", "181.0", "512:512", "480:320", "F"},
    {12, "android_tablet", "Android Tablet", 3, "1280x800:1", "-25:-25", "text.xml,text_ios.xml", "149.0",
     "512:512", "0:0", "D"},
    {13, "kindle_fire", "Kindle Fire", 3, "1024x580:1", "-70:-70",
     "text.xml,text_ios.xml,text_kindle_fire.xml", "169.0", "512:512", "0:0", "G"},
    {14, "metro", "Metro", 4, "1024x768:1, 1280x768:1", "-35:-35", "text.xml,text_ios.xml,text_metro.xml",
     "149.0", "1024:1024", "0:0", "D"},
    {15, "Android_ETC_320p_Smartphone", "Android_ETC_320p_Smartphone", 3, "480x320:1", "-40:-40",
     "text.xml,text_ios.xml", "181.0", "512:512", nullptr, nullptr},
    {16, "Android_ETC_480p_Smartphone", "Android_ETC_480p_Smartphone", 3, "800x480:1", "-65:-65",
     "text.xml,text_ios.xml", "233.0", "512:512", nullptr, nullptr},
    {17, "Android_ETC_720p_Smartphone", "Android_ETC_720p_Smartphone", 3, "1280x720:1", "-80:-80",
     "text.xml,text_ios.xml", "285.0", "512:512", nullptr, nullptr},
    {18, "Android_PVR_320p_Smartphone", "Android_PVR_320p_Smartphone", 3, "480x320:1", "-40:-40",
     "text.xml,text_ios.xml", "181.0", "512:512", nullptr, nullptr},
    {19, "Android_PVR_480p_Smartphone", "Android_PVR_480p_Smartphone", 3, "800x480:1", "-65:-65",
     "text.xml,text_ios.xml", "233.0", "512:512", nullptr, nullptr},
    {20, "Android_PVR_720p_Smartphone", "Android_PVR_720p_Smartphone", 3, "1280x720:1", "-80:-80",
     "text.xml,text_ios.xml", "285.0", "512:512", nullptr, nullptr},
    {21, "Android_DDS_320p_Smartphone", "Android_DDS_320p_Smartphone", 3, "480x320:1", "-40:-40",
     "text.xml,text_ios.xml", "181.0", "512:512", nullptr, nullptr},
    {22, "Android_DDS_480p_Smartphone", "Android_DDS_480p_Smartphone", 3, "800x480:1", "-65:-65",
     "text.xml,text_ios.xml", "233.0", "512:512", nullptr, nullptr},
    {23, "Android_DDS_720p_Smartphone", "Android_DDS_720p_Smartphone", 3, "1280x720:1", "-80:-80",
     "text.xml,text_ios.xml", "285.0", "512:512", nullptr, nullptr},
    {24, "Android_ETC_480p_Tablet", "Android_ETC_480p_Tablet", 3, "800x480:1", "-40:-40",
     "text.xml,text_ios.xml", "169.0", "512:512", nullptr, nullptr},
    {25, "Android_ETC_720p_Tablet", "Android_ETC_720p_Tablet", 3, "1200x800:1", "-60:-60",
     "text.xml,text_ios.xml", "149.0", "512:512", nullptr, nullptr},
    {26, "Android_PVR_480p_Tablet", "Android_PVR_480p_Tablet", 3, "800x480:1", "-40:-40",
     "text.xml,text_ios.xml", "169.0", "512:512", nullptr, nullptr},
    {27, "Android_PVR_720p_Tablet", "Android_PVR_720p_Tablet", 3, "1200x800:1", "-60:-60",
     "text.xml,text_ios.xml", "149.0", "512:512", nullptr, nullptr},
    {28, "Android_DDS_480p_Tablet", "Android_DDS_480p_Tablet", 3, "800x480:1", "-40:-40",
     "text.xml,text_ios.xml", "169.0", "512:512", nullptr, nullptr},
    {29, "Android_DDS_720p_Tablet", "Android_DDS_720p_Tablet", 3, "1200x800:1", "-60:-60",
     "text.xml,text_ios.xml", "149.0", "512:512", nullptr, nullptr},
    {30, "kindle_fire_2", "Kindle Fire 2", 3, "1024x580:1", "-70:-70",
     "text.xml,text_ios.xml,text_kindle_fire.xml", "169.0", "512:512", nullptr, nullptr},
    {31, "kindle_fire_hd89", "Kindle Fire HD 8,9\"", 3, "1920x1200:1", "-70:-70",
     "text.xml,text_ios.xml,text_kindle_fire.xml", "254.0", "512:512", nullptr, nullptr},
    {32, "kindle_fire_hd7", "Kindle Fire HD 7\"", 3, "1280x800:1", "-70:-70",
     "text.xml,text_ios.xml,text_kindle_fire.xml", "216.0", "512:512", nullptr, nullptr},
    {33, "Deprecated_Android_Tablet_43", "Deprecated_Android_Tablet_43", 3, "1024x720:1", "-70:-70",
     "text.xml,text_ios.xml,text_kindle_fire.xml", "169.0", "512:512", nullptr, nullptr},
    {34, "nook_hd_plus", "NOOK HD+", 3, "1920x1280:1", "-70:-70", "text.xml", "256.0", "512:512", nullptr,
     nullptr},
    {35, "nook_hd", "NOOK HD", 3, "1440x900:1", "-70:-70", "text.xml", "243.0", "512:512", nullptr, nullptr},
    {36, "nook_tablet", "NOOK Tablet", 3, "1024x600:1", "-70:-70", "text.xml", "169.0", "512:512", nullptr,
     nullptr},
    {37, "phone8_480p", "Windows Phone 8", 5, "800x480:1", "-40:-40", "text.xml", "233.0", "512:512", nullptr,
     nullptr},
    {38, "phone8_720p", "Windows Phone 8", 5, "1280x768:1", "-70:-70", "text.xml", "332.0", "512:512",
     nullptr, nullptr},
    {39, "blackberry_playbook", "BlackBerry PlayBook", 6, "1024x600:1", "-50:-50", "text.xml", "170.0",
     "512:512", nullptr, nullptr},
    {40, "windows_900p", "Windows 900p", 0, "1024x768:1, 1280x768:1, 1366x768:1", "0:0", "text.xml", "96.0",
     nullptr, nullptr, "A"},
    {41, "windows_1080p", "Windows 1080p", 0, "1024x768:1, 1280x768:1, 1366x768:1", "0:0", "text.xml", "96.0",
     nullptr, nullptr, "A"},
    {42, "macosx_900p", "Mac OS X 900p", 1, "1024x768:1, 1280x768:1, 1366x768:1", "0:0", "text.xml", "96.0",
     nullptr, nullptr, "A"},
    {43, "macosx_1080p", "Mac OS X 1080p", 1, "1024x768:1, 1280x768:1, 1366x768:1", "0:0", "text.xml", "96.0",
     nullptr, nullptr, "A"},
    {44, "blackberry_z10", "BlackBerry Z10", 6, "1280x768:1", "-70:-70", "text.xml", "356.0", "512:512",
     nullptr, nullptr},
    {45, "blackberry_q10", "BlackBerry Q10", 6, "720x720:1", "-70:-70", "text.xml", "330.0", nullptr, nullptr,
     nullptr},
    {46, "Tizen_ETC_720p_Smartphone", "Tizen RD-PQ", 7, "1280x720:1", "-70:-70", "text.xml", "306.0",
     "512:512", nullptr, nullptr},
    {47, "linux", "Linux", 8, "1024x768:1, 1280x768:1, 1366x768:1", "0:0", "text.xml", "96.0", nullptr,
     nullptr, "A"},
    {48, "linux_900p", "Linux 900p", 8, "1024x768:1, 1280x768:1, 1366x768:1", "0:0", "text.xml", "96.0",
     nullptr, nullptr, "A"},
    {49, "linux_1080p", "Linux 1080p", 8, "1024x768:1, 1280x768:1, 1366x768:1", "0:0", "text.xml", "96.0",
     nullptr, nullptr, "A"},
    {50, "Android_ETC_1080p_Tablet", "Android_ETC_1080p_Tablet", 3, "1920x1080:1", "-80:-80",
     "text.xml,text_ios.xml", "216.0", "512:512", nullptr, nullptr},
    {51, "Android_PVR_1080p_Tablet", "Android_PVR_1080p_Tablet", 3, "1920x1080:1", "-80:-80",
     "text.xml,text_ios.xml", "216.0", "512:512", nullptr, nullptr},
    {52, "Android_DDS_1080p_Tablet", "Android_DDS_1080p_Tablet", 3, "1920x1080:1", "-80:-80",
     "text.xml,text_ios.xml", "216.0", "512:512", nullptr, nullptr},
};

// Atlas downscale factors, then maximum zoom factors, for "Location" to "Dialog".
const std::map<std::string, std::vector<std::string>> kExpectedSceneTypeRows = {
    {"A",
     {"1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0",
      "1.0"}},
    {"B",
     {"0.63", "0.63", "0.42", "0.63", "0.5", "0.5", "0.42", "0.63", "2.0", "2.0", "1.0", "1.0", "1.0", "1.0",
      "1.0", "1.0"}},
    {"C",
     {"1.0", "1.0", "0.84", "1.0", "0.84", "1.0", "0.84", "1.0", "2.0", "2.0", "1.0", "1.0", "1.0", "1.0",
      "1.0", "1.0"}},
    {"D",
     {"1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.8", "1.0", "1.0", "1.0", "1.0", "1.0",
      "1.0"}},
    {"E",
     {"0.625", "1.0", "0.625", "0.625", "0.625", "0.625", "0.625", "0.625", "1.0", "2.0", "1.0", "1.0", "1.0",
      "1.0", "1.0", "1.0"}},
    {"F",
     {"0.375", "0.750", "0.375", "0.750", "0.375", "0.375", "0.375", "0.375", "1.0", "2.0", "1.0", "1.0",
      "1.0", "1.0", "1.0", "1.0"}},
    {"G",
     {"0.8", "1.0", "0.8", "1.0", "0.8", "0.8", "0.8", "0.8", "1.0", "1.8", "1.0", "1.0", "1.0", "1.0", "1.0",
      "1.0"}},
};

// The index is the scene-type code, and it also selects the column in kExpectedSceneTypeRows.
// Reordering these names would therefore pair keys with the wrong values. They are the first eight
// names that SceneTypeToString gives.
const char* const kSceneTypeNamesWithKeys[] = {"Location", "HO",   "Cutscene", "Minigame",
                                               "Diary",    "Zoom", "Mainmenu", "Dialog"};

// Turns parsed modes back into text so that a whole list can be compared in one check and a
// mismatch prints readably. An empty list gives an empty string, which the cases with no usable
// mode rely on.
std::string ModesToText(const std::vector<SDisplayMode>& modes)
{
    std::string text;
    // The right-hand side is computed before anything is appended, so text is still empty for the
    // first mode and it gets no comma. %g drops trailing zeros: 1024, 768, 1.0f becomes
    // "1024x768:1", and a second mode 1280, 768, 1.0f follows as ", 1280x768:1".
    for (const SDisplayMode& mode : modes)
        text += (text.empty() ? "" : ", ") + Format("%dx%d:%g", mode.m_Width, mode.m_Height, mode.m_Scale);
    return text;
}

// Checks one setting, with null for expected meaning that the key must be absent. The device name
// and the key go into the failure text, since the same call runs for many devices and keys.
void ExpectValue(const IDeviceTypeInfo& device, const std::string& key, const char* expected)
{
    const char* value = device.GetValue(key.c_str());
    // Absence is compared with nullptr itself, so a key that exists with an empty value fails
    // here. In the other branch EXPECT_STREQ copes with a null value and reports it as a mismatch.
    if (!expected)
        EXPECT_EQ(value, nullptr) << device.GetName() << " " << key;
    else
        EXPECT_STREQ(value, expected) << device.GetName() << " " << key;
}
} // namespace

TEST(DeviceTableTest, EveryBuiltInRecordMatchesTheTable)
{
    // Recording starts before this test first asks for the devices, so errors logged while the
    // records are built within it reach the count checked at the end.
    CLogRecorder log;
    const auto& devices = GetBuiltInDevices();
    // Has to be an ASSERT: the loop runs over devices but also indexes kExpectedDevices, and a
    // longer device list would read past the end of the array.
    ASSERT_EQ(devices.size(), std::size(kExpectedDevices));
    for (size_t i = 0; i < devices.size(); ++i)
    {
        const IDeviceTypeInfo& device = *devices[i];
        const SExpectedDevice& row = kExpectedDevices[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(device.GetId(), row.id);
        EXPECT_STREQ(device.GetName(), row.name);
        EXPECT_STREQ(device.GetDisplayName(), row.displayName);
        EXPECT_EQ(device.GetPlatform(), row.platform);
        EXPECT_EQ(ModesToText(device.GetDisplayModes()), row.displayModes);
        ExpectValue(device, "DragOffset", row.dragOffset);
        ExpectValue(device, "Dictionaries", row.dictionaries);
        ExpectValue(device, "DPI", row.dpi);
        ExpectValue(device, "MaxVideoSize", row.maxVideoSize);
        ExpectValue(device, "LowResourcesResolution", row.lowResourcesResolution);
        // Codes 0 to 7 are the scene types that have keys. For each, the key is spelt out by hand,
        // the key function must give the same text, and only then is the value looked up. For code
        // 1 the first key is "AtlasDownscaleFactor.SceneType(HO)".
        for (int32_t type = 0; type < 8; ++type)
        {
            const std::string adf =
                std::string("AtlasDownscaleFactor.SceneType(") + kSceneTypeNamesWithKeys[type] + ")";
            const std::string mzf =
                std::string("MaxZoomFactor.SceneType(") + kSceneTypeNamesWithKeys[type] + ")";
            EXPECT_EQ(AtlasDownscaleFactorKey(type), adf);
            EXPECT_EQ(MaxZoomFactorKey(type), mzf);
            // The continue also keeps the null pointer away from at() below, where building a
            // std::string from it would be undefined.
            if (!row.sceneTypeRow)
            {
                ExpectValue(device, adf, nullptr);
                ExpectValue(device, mzf, nullptr);
                continue;
            }
            const std::vector<std::string>& values = kExpectedSceneTypeRows.at(row.sceneTypeRow);
            // The first eight texts of a row are downscale factors and the next eight zoom
            // factors, both in scene-type order. For id 7, row "D", code 1 takes values[1], "1.0",
            // here and values[8 + 1], "1.8", for the zoom key.
            ExpectValue(device, adf, values[type].c_str());
            ExpectValue(device, mzf, values[8 + type].c_str());
        }
        // Scene types past "Dialog" have no keys anywhere.
        for (int32_t type : {SceneTypeUnspecified, SceneTypeHUD, SceneTypeItems})
            ExpectValue(device, AtlasDownscaleFactorKey(type), nullptr);
    }
    // The built-in texts all parse.
    EXPECT_EQ(log.ErrorCount(), 0u);
    // Later calls hand out the same records.
    EXPECT_EQ(GetBuiltInDevices()[0].get(), devices[0].get());
}

// A device looked up by name or id is the record the list holds, for every row, whether the lookup or the
// list built it; a name or id no row has finds nothing.
TEST(DeviceTableTest, ADeviceFoundByNameOrIdIsTheRecordTheListHolds)
{
    // The names are looked up before this test asks for the list, to cover the order in which a
    // lookup comes first. Keeping the shared pointers holds the found records alive, so an equal
    // address below means the same object and not reused memory.
    std::vector<std::shared_ptr<IDeviceTypeInfo>> found;
    for (const SExpectedDevice& row : kExpectedDevices)
        found.push_back(FindBuiltInDeviceByName(row.name));
    const auto& devices = GetBuiltInDevices();
    // Guards the indexing of found and kExpectedDevices in the loop.
    ASSERT_EQ(devices.size(), found.size());
    for (size_t i = 0; i < devices.size(); ++i)
    {
        SCOPED_TRACE(kExpectedDevices[i].name);
        // Addresses are compared, not contents: a second record with identical settings would
        // fail.
        EXPECT_EQ(found[i].get(), devices[i].get());
        EXPECT_EQ(FindBuiltInDeviceById(kExpectedDevices[i].id).get(), devices[i].get());
    }
    EXPECT_FALSE(FindBuiltInDeviceByName(nullptr));
    // "Windows" is the display name of id 1, whose name is "windows". Finding nothing shows that
    // the lookup heeds case and does not fall back on display names.
    EXPECT_FALSE(FindBuiltInDeviceByName("Windows"));
    EXPECT_FALSE(FindBuiltInDeviceByName(""));
    // Ids start at 1, so zero and negative numbers belong to no device.
    EXPECT_FALSE(FindBuiltInDeviceById(0));
    EXPECT_FALSE(FindBuiltInDeviceById(-1));
}

// Trimming belongs to reading the settings text, as the next test shows. A caller of GetValue must
// pass the key exactly as stored.
TEST(DeviceTableTest, KeysAreCaseSensitiveAndNotTrimmedAtLookup)
{
    const IDeviceTypeInfo& windows = *GetBuiltInDevices()[0];
    // Proves that the key exists, so the nulls that follow come from the changed case and the
    // leading blank. A null key also gives null.
    EXPECT_STREQ(windows.GetValue("DPI"), "96.0");
    EXPECT_EQ(windows.GetValue("dpi"), nullptr);
    EXPECT_EQ(windows.GetValue(" DPI"), nullptr);
    EXPECT_EQ(windows.GetValue(nullptr), nullptr);
}

TEST(DeviceTableTest, SettingsTextIsSplitAndTrimmed)
{
    // A separate record with id 99, outside the table's 1 to 52, lets the test change settings
    // without touching a built-in device that other tests read.
    std::shared_ptr<CDeviceTypeInfo> device = CDeviceTypeInfo::Create(99, "test", "Test", {}, PlatformLinux);
    // Semicolons part the entries and '=' parts key from value. Blanks, tabs and line ends around
    // both are dropped, so "\r\n\t DPI=\t72.0 " becomes "DPI" with "72.0". The blank inside "a b"
    // stays, and the empty piece between the two semicolons does not disturb the entry after it.
    device->SetValuesFromText(
        "DragOffset                               = 0:0;\r\n\t DPI=\t72.0 ;;  Name = a b ;");
    EXPECT_STREQ(device->GetValue("DragOffset"), "0:0");
    EXPECT_STREQ(device->GetValue("DPI"), "72.0");
    EXPECT_STREQ(device->GetValue("Name"), "a b");

    // Setting null keeps the key with an empty value, so GetValue then returns "" and not the null
    // of an unknown key.
    device->SetValue("DPI", nullptr);
    EXPECT_STREQ(device->GetValue("DPI"), "");
    // A null key must be tolerated. The call after it shows that setting an existing key replaces
    // its value.
    device->SetValue(nullptr, "ignored");
    device->SetValue("DPI", "300");
    EXPECT_STREQ(device->GetValue("DPI"), "300");
}

// Each case gives a text, the modes that must remain, and the one message expected. The third
// number is called DPI in the messages, though it is what lands in m_Scale. Zero and infinity are
// both refused for it, and an empty piece, which lacks both separators, is reported for the
// missing 'x'.
TEST(DeviceTableTest, DisplayModeTextsParseOrLogTheirFault)
{
    struct
    {
        const char* text;
        // In the form of ModesToText, so surrounding blanks are gone: " 480x320:2 " must come back
        // as "480x320:2". An empty string means that no mode survived.
        const char* modes;
        // The complete message with the offending piece quoted, after trimming: " 1024x768" in a
        // list is reported as "1024x768". Null means that no error may be logged.
        const char* message;
    } cases[] = {
        {"1024x768:1, 1280x768:1", "1024x768:1, 1280x768:1", nullptr},
        {" 480x320:2 ", "480x320:2", nullptr},
        {"1024-768:1", "", "Failed to parse display modeStr \"1024-768:1\". 'x' separator is missing."},
        {"1024x768", "", "Failed to parse display modeStr \"1024x768\". ':' separator is missing."},
        {"0x768:1", "", "Failed to parse display modeStr \"0x768:1\". Width is not proper positive value."},
        {"x768:1", "", "Failed to parse display modeStr \"x768:1\". Width is not proper positive value."},
        {"1024x:1", "", "Failed to parse display modeStr \"1024x:1\". Height is not proper positive value."},
        {"1024x-5:1", "",
         "Failed to parse display modeStr \"1024x-5:1\". Height is not proper positive value."},
        {"1024x768:0", "",
         "Failed to parse display modeStr \"1024x768:0\". DPI is not proper positive value."},
        {"1024x768:", "", "Failed to parse display modeStr \"1024x768:\". DPI is not proper positive value."},
        {"1024x768:inf", "",
         "Failed to parse display modeStr \"1024x768:inf\". DPI is not proper positive value."},
        {"", "", "Failed to parse display modeStr \"\". 'x' separator is missing."},
        // A failing piece is skipped; its neighbours still count.
        {"800x480:1, 1024x768, 1280x800:1", "800x480:1, 1280x800:1",
         "Failed to parse display modeStr \"1024x768\". ':' separator is missing."},
        {"800x480:1,,1280x800:1", "800x480:1, 1280x800:1",
         "Failed to parse display modeStr \"\". 'x' separator is missing."},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.text);
        // A fresh recorder for each row keeps the counts apart. The messages for "1024x768" and
        // for the empty piece are each expected by two rows, and one shared recorder would count
        // them twice.
        CLogRecorder log;
        // Starts with a mode that no case expects, to show that parsing replaces the old contents
        // even when nothing parses. If it were left in place, the result would begin with "1x1:1".
        std::vector<SDisplayMode> modes = {{1, 1, 1.0f}};
        ParseDisplayModes(row.text, modes);
        EXPECT_EQ(ModesToText(modes), row.modes);
        if (row.message)
        {
            // Exactly one, so a fault logged twice fails as well. The letter 'e' checks that it
            // was logged as an error.
            EXPECT_EQ(log.Count(row.message), 1u);
            EXPECT_EQ(log.LetterOf(row.message), 'e');
        }
        else
        {
            EXPECT_EQ(log.ErrorCount(), 0u);
        }
    }
}

TEST(DeviceTableTest, PlatformAndSceneTypeNames)
{
    // The index is the platform code, the same as in the platform column of kExpectedDevices.
    const char* platforms[] = {"Windows", "Mac OS X", "iOS",   "Android", "Metro",
                               "Phone8",  "QNX",      "Tizen", "Linux"};
    for (int32_t code = 0; code < 9; ++code)
        EXPECT_EQ(GetPlatformName(code), platforms[code]);
    // 9 is the first code past "Linux" and -1 lies below the range, so both ends are covered.
    EXPECT_EQ(GetPlatformName(9), "UNKNOWN");
    EXPECT_EQ(GetPlatformName(-1), "UNKNOWN");

    // Codes 0 to 7 are the types with keys in the device table. The last three, 8 to 10, have
    // names only.
    const char* scenes[] = {"Location", "HO",     "Cutscene",    "Minigame", "Diary", "Zoom",
                            "Mainmenu", "Dialog", "Unspecified", "HUD",      "Items"};
    for (int32_t type = 0; type < 11; ++type)
        EXPECT_EQ(SceneTypeToString(type), scenes[type]);
    // An unknown type gets the same text as code 8, so the two can't be told apart by name.
    // Platforms differ here, with "UNKNOWN" as a text of their own.
    EXPECT_EQ(SceneTypeToString(11), "Unspecified");
    EXPECT_EQ(SceneTypeToString(-1), "Unspecified");

    // No row sets both flags, but a code may have neither: 8, "Linux", is expected to be neither
    // desktop nor mobile, just like the unknown codes -1 and 9. Code that asks only one of the two
    // questions must not take a "no" to mean the other kind.
    struct
    {
        int32_t platform;
        bool desktop;
        bool mobile;
    } kinds[] = {{-1, false, false}, {0, true, false}, {1, true, false},  {2, false, true},
                 {5, false, true},   {7, false, true}, {8, false, false}, {9, false, false}};
    for (const auto& row : kinds)
    {
        EXPECT_EQ(IsDesktopPlatformCode(row.platform), row.desktop) << row.platform;
        EXPECT_EQ(IsMobilePlatformCode(row.platform), row.mobile) << row.platform;
    }
}
