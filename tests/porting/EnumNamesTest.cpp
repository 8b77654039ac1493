// Enumeration names, text lookup, the XML check and the debug-flag word.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/Source/JSON/CJSONManager.h"
#include "core/Source/Localization/ILocaleSystem.h"
#include "core/Source/Base/CCharacterSet.h"
#include "core/Source/Base/NiloEnums.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/Porting/NiloServices.h"
#include "tests/porting/PortingTestSupport.h"

using namespace Tovra;
using namespace Tovra::Test;

namespace
{
// Feeds literal tables of inputs and expected results through free functions, one loop per table,
// and streams the input into a failed check so that the row names itself while the loop goes on.
// Most name tables end with a value just past the last name, which pins the fallback text. The log
// recorder must exist before a call whose message is checked. The lookup test passes a fake
// dictionary and a real JSON store by pointer, so either can be left out as null. The debug flags
// keep their value between calls, so their test clears the whole word first and last.
struct SNameCase
{
    uint32_t value;
    // Must be compared with a string object: EXPECT_EQ on two char pointers would compare
    // addresses, not text.
    const char* name;
};

// Answers one key; any other key answers with itself, as the dictionaries do.
class CFakeLocaleSystem : public ILocaleSystem
{
public:
    void Reload(const std::vector<std::string>&) override {}
    void LoadDictionaries(const std::string&) override {}
    bool GetText(const char* key, std::string& out) override
    {
        // The output is written on a miss too: "MISSING" comes back as "MISSING" with a false
        // result, so the text alone does not tell a caller whether the key was found.
        out = std::string(key) == "GAME_TITLE" ? "Hidden Mansion" : key;
        return std::string(key) == "GAME_TITLE";
    }
    // Drops the found flag of the overload above, so a miss is seen here as the key itself.
    std::string GetText(const char* key) override
    {
        std::string out;
        GetText(key, out);
        return out;
    }
    std::string ExpandText(const std::string& text) override { return text; }
    // Has to know the same key as GetText; a new key must be added to both.
    bool HasKey(const std::string& key) override { return key == "GAME_TITLE"; }
    void GetUsedCharacters(CCharacterSet&) override {}
    std::shared_ptr<ILocaleEditor> GetLocaleEditor() override { return nullptr; }
    void SetFlag(bool) override {}
    bool GetFlag() override { return false; }
    void WriteTestReport() override {}
};
} // namespace

TEST(EnumNamesTest, IndexToNameTables)
{
    // 5 is the first value past the names. 0xFFFFFFFF is -1 seen as unsigned, so a bounds check
    // done on a signed copy without a lower limit would read in front of the table.
    const SNameCase profiles[] = {
        {0, "Compressed"},       {1, "Optimize For Size"},         {2, "Optimize For Size (gradients)"},
        {3, "Best Quality"},     {4, "Optimize For Size (alpha)"}, {5, "Unknown"},
        {0xFFFFFFFFu, "Unknown"}};
    for (const auto& row : profiles)
        EXPECT_EQ(TextureProfileToString(row.value), row.name) << row.value;

    const SNameCase sounds[] = {{0, "Sound"}, {1, "VoiceOver"}, {2, "Music"}, {3, "Unknown"}};
    for (const auto& row : sounds)
        EXPECT_EQ(SoundCategoryToString(row.value), row.name) << row.value;

    const SNameCase qualities[] = {{0, "VeryLow"}, {1, "Low"},      {2, "Default"},
                                   {3, "High"},    {4, "VeryHigh"}, {5, "Unknown"}};
    for (const auto& row : qualities)
        EXPECT_EQ(QualityLevelToString(row.value), row.name) << row.value;

    // 20 to 22 give empty text and 23 falls back to "NONE", which is also the name of 0. The text
    // "NONE" therefore does not identify a value.
    const SNameCase valueTypes[] = {
        {0, "NONE"},   {1, "VOID"},       {2, "BOOL"},   {3, "BYTE"},  {4, "CHAR"},    {5, "INT16"},
        {6, "UINT16"}, {7, "INT32"},      {8, "UINT32"}, {9, "FLOAT"}, {10, "DOUBLE"}, {11, "string"},
        {12, "GUID"},  {13, "REFERENCE"}, {14, "VEC2"},  {15, "VEC3"}, {16, "COLOR"},  {17, "QUATERION"},
        {18, "INT64"}, {19, "UINT64"},    {20, ""},      {21, ""},     {22, ""},       {23, "NONE"}};
    for (const auto& row : valueTypes)
        EXPECT_EQ(ValueTypeToString(row.value), row.name) << row.value;

    // 4 sits between real names and still reads "UNKNOWN", the same text as the out-of-range 12,
    // so the names after it keep their positions.
    const SNameCase filters[] = {
        {0, "EVIDENCE"},  {1, "MINIGAME"}, {2, "HO_PUNISH"},        {3, "INV_ITEM"},    {4, "UNKNOWN"},
        {5, "MATCHMANY"}, {6, "CUTSCENE"}, {7, "CURSOR_ANIMATION"}, {8, "SUDDEN_ZOOM"}, {9, "MAPSWITCH"},
        {10, "TUTORIAL"}, {11, "DIALOG"},  {12, "UNKNOWN"}};
    for (const auto& row : filters)
        EXPECT_EQ(ActiveWidgetsFilterTypeToString(row.value), row.name) << row.value;

    // The user gestures start at 11, so the digit is the value minus 11: 15 gives 4 and 20 gives
    // 9. 21 then continues with ordinary names.
    const SNameCase gestures[] = {{0, "Tap"},           {1, "Drag"},          {2, "Grab"},
                                  {3, "Pinch"},         {4, "Rotation"},      {5, "FirstTouch"},
                                  {6, "Flick"},         {7, "LongPress"},     {8, "Press"},
                                  {9, "SimpleTouch"},   {10, "FourTap"},      {11, "UserGesture0"},
                                  {15, "UserGesture4"}, {20, "UserGesture9"}, {21, "SecondDrag"},
                                  {22, "OneTwoThree"},  {23, "SceneDrag"},    {24, "Unknown"}};
    for (const auto& row : gestures)
        EXPECT_EQ(GestureTypeToString(row.value), row.name) << row.value;

    // These numbers are not interchangeable with the value types above: FLOAT is 1 here and 9
    // there. The fallback differs as well, empty text for 14 instead of "NONE".
    const SNameCase tracks[] = {{0, "INT"},        {1, "FLOAT"},     {2, "DOUBLE"},    {3, "BOOL"},
                                {4, "string"},     {5, "REFERENCE"}, {6, "VEC2"},      {7, "VEC3"},
                                {8, "QUATERNION"}, {9, "COLOR"},     {10, "FILENAME"}, {11, "FONT"},
                                {12, "NONE"},      {13, "TEXT"},     {14, ""}};
    for (const auto& row : tracks)
        EXPECT_EQ(GetValueTypeName(row.value), row.name) << row.value;

    // Both arrays are indexed by the format number and must stay in step; format 3 has the
    // extension "bik" but the display name "BINK".
    const char* extensions[] = {"ogv", "webm", "mp4", "bik"};
    const char* displayNames[] = {"OGG", "WEBM", "MP4", "BINK"};
    for (int32_t format = 0; format < 4; ++format)
    {
        EXPECT_EQ(MovieFormatToExtension(format), extensions[format]);
        EXPECT_EQ(MovieFormatToDisplayName(format), displayNames[format]);
    }
    // The format is signed, so both ends are tried: one past the last entry and one before the
    // first.
    EXPECT_EQ(MovieFormatToExtension(4), "Unknown");
    EXPECT_EQ(MovieFormatToExtension(-1), "Unknown");
}

TEST(EnumNamesTest, NameToIndexTablesAreCaseSensitive)
{
    // The three lookups share one signature, which lets a single loop run them through a function
    // pointer.
    struct
    {
        int32_t (*lookup)(const std::string&);
        const char* name;
        // A miss has its own number per lookup: 4 for containers and sound categories, 7 for
        // formats. It is not the next index after the names listed, which end at 2, 2 and 5, so it
        // cannot be derived from the number of names. The lower-case rows "dds", "etc1" and
        // "music" must miss.
        int32_t expected;
    } cases[] = {
        {TextureContainerFromString, "DDS", 0},   {TextureContainerFromString, "PVR", 1},
        {TextureContainerFromString, "PKM", 2},   {TextureContainerFromString, "dds", 4},
        {TextureContainerFromString, "", 4},      {TextureFormatFromString, "DXT5", 0},
        {TextureFormatFromString, "A8R8G8B8", 1}, {TextureFormatFromString, "OGLPVRTC4", 2},
        {TextureFormatFromString, "OGL4444", 3},  {TextureFormatFromString, "OGL8888", 4},
        {TextureFormatFromString, "ETC1", 5},     {TextureFormatFromString, "etc1", 7},
        {SoundCategoryFromString, "Sound", 0},    {SoundCategoryFromString, "VoiceOver", 1},
        {SoundCategoryFromString, "Music", 2},    {SoundCategoryFromString, "music", 4},
    };
    for (const auto& row : cases)
        EXPECT_EQ(row.lookup(row.name), row.expected) << row.name;

    // Values inside the range give themselves plus one, so 4 gives 5. Both 5 and -1 lie outside
    // and fall back to 1, the same number that 0 gets.
    const int32_t atlas[][2] = {{0, 1}, {1, 2}, {4, 5}, {5, 1}, {-1, 1}};
    for (const auto& row : atlas)
        EXPECT_EQ(AtlasCategoryNumber(row[0]), row[1]) << row[0];
}

TEST(EnumNamesTest, AchievementAndServiceNamesLogValuesOutsideTheirTables)
{
    const char* categories[] = {"Unknown", "Achievement", "Action", "Friend",   "Game",       "HiddenObject",
                                "Hint",    "Item",        "Level",  "Minigame", "Difficulty", "Cutscene"};
    for (int32_t value = 0; value < 12; ++value)
        EXPECT_EQ(EAchievementCategory::ToString(value), categories[value]);
    // The position in this array is the event's value, so inserting a name shifts the ones behind
    // it.
    const char* events[] = {"None",    "Enter", "Leave",  "Start", "Finish",
                            "Collect", "Use",   "Invite", "Move",  "Retry"};
    for (int32_t value = 0; value < 10; ++value)
        EXPECT_EQ(EAchievementEvent::ToString(value), events[value]);
    // Event values have a gap: 9 is "Retry", 10 and 12 are refused below, and 16 is valid again. A
    // plain upper bound on the value would not be enough.
    EXPECT_EQ(EAchievementEvent::ToString(16), "Change");
    // The named attributes after 0 are multiples of 256 starting at 512; 256 itself has no name
    // and appears among the failures.
    const std::pair<int32_t, const char*> attributes[] = {
        {0, "None"}, {512, "Skip"}, {768, "Cancel"}, {1024, "Good"}, {1280, "Wrong"}};
    for (const auto& [value, name] : attributes)
        EXPECT_EQ(EAchievementEventAttribute::ToString(value), name);
    const char* states[] = {"Accepted", "Possible", "Rejected", "Pending", "Cancelled", "Completed"};
    for (int32_t value = 0; value < 6; ++value)
        EXPECT_EQ(EAchievementState::ToString(value), states[value]);
    const char* services[] = {"None", "GameCenter", "Facebook", "GameCircle", "Steam", "GooglePlayGames"};
    for (int32_t value = 0; value < 6; ++value)
        EXPECT_EQ(Credentials::ToString(value), services[value]);
    const char* animations[] = {"Forward",      "Backward",      "Left",          "Right",
                                "Forward Left", "Forward Right", "Backward Left", "Backward Right",
                                "None",         "Idle",          "Auto",          "Custom"};
    for (uint32_t value = 0; value < 12; ++value)
        EXPECT_EQ(EGraphCharacterAnimation::ToString(value), animations[value]);

    struct
    {
        std::string (*convert)(int32_t);
        int32_t value;
        const char* name;
        // Serves as the log line to look for and as the label of a failed row, since the number
        // alone would not say which function was called.
        const char* message;
    } failures[] = {
        {EAchievementCategory::ToString, 12, "",
         "12 is not proper value of EAchievementCategory. Failed to convert to string."},
        {EAchievementCategory::ToString, -1, "",
         "-1 is not proper value of EAchievementCategory. Failed to convert to string."},
        {EAchievementEvent::ToString, 12, "",
         "12 is not proper value of EAchievementEvent. Failed to convert to string."},
        {EAchievementEvent::ToString, 10, "",
         "10 is not proper value of EAchievementEvent. Failed to convert to string."},
        {EAchievementEventAttribute::ToString, 256, "",
         "256 is not proper value of EAchievementEventAttribute. Failed to convert to string."},
        {EAchievementState::ToString, 6, "",
         "6 is not proper value of EAchievementState. Failed to convert to string."},
        {Credentials::ToString, 6, "None", "Credentials::ToString: '6' is not valid identifier."},
        {Credentials::ToString, -2, "None", "Credentials::ToString: '-2' is not valid identifier."},
    };
    for (const auto& row : failures)
    {
        // A fresh recorder per row keeps a message logged by an earlier row from satisfying this
        // one.
        CLogRecorder log;
        // Credentials answers a bad value with "None", which is also its name for 0, so there only
        // the log line shows that the value was refused. The other conversions answer with empty
        // text.
        EXPECT_EQ(row.convert(row.value), row.name) << row.message;
        EXPECT_EQ(log.LetterOf(row.message), 'e') << row.message;
    }
    // Tested outside the table because the table's function pointer takes int32_t, while this
    // conversion is used with uint32_t values.
    CLogRecorder log;
    EXPECT_EQ(EGraphCharacterAnimation::ToString(12), "");
    EXPECT_EQ(
        log.LetterOf("12 is not proper value of EGraphCharacterAnimation. Failed to convert to string."),
        'e');
}

TEST(EnumNamesTest, AchievementEventConstructorsClearWhatTheyAreNotGiven)
{
    const SAchievementEvent skipped(nullptr, EAchievementEvent::Finish, EAchievementEventAttribute::Skip,
                                    EAchievementCategory::Minigame, nullptr);
    // The literal numbers tie the enumerators to the name tables above: 4 is "Finish", 512 is
    // "Skip" and 9 is "Minigame". Reordering an enumeration fails here even if its names are moved
    // along with it.
    EXPECT_EQ(skipped.Event, 4);
    EXPECT_EQ(skipped.Attribute, 512);
    EXPECT_EQ(skipped.Category, 9);
    // The constructor receives no value for these three, so it has to set them itself; otherwise a
    // local object would hold whatever was in memory.
    EXPECT_EQ(skipped.Time, 0.0f);
    EXPECT_FALSE(skipped.HasTime);
    EXPECT_FALSE(skipped.Quiet);
    const SAchievementEvent hint(nullptr, EAchievementEvent::Use, EAchievementCategory::Hint);
    // The shorter constructor takes no attribute and must store 0, the value named "None".
    EXPECT_EQ(hint.Attribute, 0);
    EXPECT_EQ(hint.Category, 6);
    EXPECT_FALSE(hint.Subject);
}

TEST(LocalizeTest, KeysGoToTheDictionariesOrTheJsonStore)
{
    CFakeLocaleSystem locale;
    CJSONManager json;
    // Stored without the "json:" prefix: the prefix selects the store and is taken off before the
    // lookup, so "json:credits" finds "credits".
    json.InsertJsonData(R"({"credits": "Made by us"})");
    struct
    {
        ILocaleSystem* locale;
        IJSONManager* json;
        // "jso" is shorter than the prefix, so the prefix test must cope with short keys; it goes
        // to the dictionaries and misses there.
        const char* key;
        bool found;
        // On a miss this is the full key, prefix included. That also holds when the source the key
        // belongs to is null, as in the row with a null store.
        const char* out;
    } cases[] = {
        {&locale, &json, "GAME_TITLE", true, "Hidden Mansion"},
        {&locale, &json, "MISSING", false, "MISSING"},
        {nullptr, &json, "GAME_TITLE", false, "GAME_TITLE"},
        {&locale, &json, "json:credits", true, "Made by us"},
        {&locale, &json, "json:missing", false, "json:missing"},
        {&locale, nullptr, "json:credits", false, "json:credits"},
        {&locale, &json, "jso", false, "jso"},
    };
    for (const auto& row : cases)
    {
        // Starts with other text so that a miss which left the output untouched would fail the
        // check below.
        std::string out = "stale";
        EXPECT_EQ(Localize(row.locale, row.json, row.key, out), row.found) << row.key;
        EXPECT_EQ(out, row.out) << row.key;
    }
}

TEST(ValidateXmlTest, ReportsWhereTheTextStopsBeingXml)
{
    struct
    {
        const char* text;
        bool valid;
        const char* errorStart;
    } cases[] = {
        {"<a x=\"1\"><b/>text &amp; more<!-- c --><![CDATA[<raw>]]></a>", true, ""},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!DOCTYPE a>\n<a/>\n<!-- end -->\n", true, ""},
        {"<a>\r\n<b<c/></a>", false, "Line 2, Column 3: "},
        {"<a>\r\nabc<</a>", false, "Line 2, Column 5: "},
        {"<a>\n\r<b></c></a>", false, "Line 3, Column 6: "},
        {"<a></a><b/>", false, "Line 1, Column 8: "},
        {"<a x=1/>", false, "Line 1, Column 6: "},
        {"<a>", false, "Line 1, Column 4: "},
        {"plain", false, "Line 1, Column 1: "},
    };
    for (const auto& row : cases)
    {
        std::string error;
        const std::string text = row.text;
        EXPECT_EQ(ValidateXmlText(text.data(), static_cast<uint32_t>(text.size()), error), row.valid)
            << row.text;
        // Compares just as many characters as the expected prefix has, so the parser's own wording
        // after the position may change.
        EXPECT_EQ(error.substr(0, std::string(row.errorStart).size()), row.errorStart) << row.text;
        if (!row.valid)
        {
            EXPECT_GT(error.size(), std::string(row.errorStart).size()) << "the parser's message follows";
        }
    }
    // Deep nesting is checked without recursion.
    const std::string deep(100000, '<');
    // 100000 elements inside one another, each closed again, so the text is well formed; a checker
    // that used one stack frame per level could run out of stack here.
    std::string nested;
    for (int i = 0; i < 100000; ++i)
        nested += "<a>";
    for (int i = 0; i < 100000; ++i)
        nested += "</a>";
    std::string error;
    EXPECT_TRUE(ValidateXmlText(nested.data(), static_cast<uint32_t>(nested.size()), error));
    // This text never opens an element: the second '<' cannot start a tag name, so it has to be
    // refused however long it is.
    EXPECT_FALSE(ValidateXmlText(deep.data(), static_cast<uint32_t>(deep.size()), error));
}

TEST(DebugFlagsTest, MasksNeedEveryBit)
{
    // The flag word is shared by the whole process, so bits set elsewhere must be gone before the
    // exact comparison with 4 below.
    ClearDebugFlags(0xFFFFFFFFu);
    SetDebugFlags(1);
    EXPECT_TRUE(IsDebugFlagSet(1));
    // 5 is the bits 4 and 1. With just 1 set the masked value is 1, not 5, so the answer is false
    // although one bit matches.
    EXPECT_FALSE(IsDebugFlagSet(5));
    // Setting adds to the word, 1 and 4 giving 5; if it replaced the word, the next check would
    // fail.
    SetDebugFlags(4);
    EXPECT_TRUE(IsDebugFlagSet(5));
    // Clearing takes away the named bit alone, leaving 4.
    ClearDebugFlags(1);
    EXPECT_FALSE(IsDebugFlagSet(5));
    EXPECT_EQ(GetDebugFlags(), 4u);
    ClearDebugFlags(0xFFFFFFFFu);

    // The same thread enters twice, so the lock must be re-entrant or the second call would block
    // for good. Each entry is paired with its own leave. Nothing is asserted: reaching the end is
    // the result.
    EnterGuidRemapLock();
    EnterGuidRemapLock();
    LeaveGuidRemapLock();
    LeaveGuidRemapLock();
}
