/*
 * Checks two layers of JSON handling. The parser and writer are driven directly on character
 * ranges, with a null result meaning refusal; the manager loads a file or a string, keeps the
 * top-level members and answers lookups as text. The manager reports bad input through the log and
 * a false or empty result. Its fixture writes the file and hands over a callback for the current
 * language, so a test can switch languages after loading.
 */
#include "core/Source/JSON/CJSONManager.h"
#include "core/Source/JSON/JsonValue.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <random>

using namespace Tovra;
using Tovra::Test::CCapturedLog;
using Tovra::Test::CScratchFolder;

namespace
{
class JSONManagerTest : public ::testing::Test
{
protected:
    std::unique_ptr<CJSONManager> Load(const std::string& json)
    {
        const std::string path = (m_Folder.Path() / "game.json").string();
        std::ofstream(path, std::ios::binary) << json;
        // The lambda reads m_Language at the time of the call, so changing the member affects a
        // manager that is already loaded. It captures the fixture, so the manager must not outlive
        // it.
        return std::make_unique<CJSONManager>(path, [this] { return m_Language; });
    }

    CScratchFolder m_Folder{"json"};
    std::string m_Language;
};
} // namespace

TEST_F(JSONManagerTest, RootMustBeAnObject)
{
    CCapturedLog log;
    const std::string path = (m_Folder.Path() / "game.json").string();
    // The returned manager is discarded at once, as the log line is the result under test.
    Load("[1, 2]");
    EXPECT_TRUE(log.HasLine("JSONManager: Failed to parse \"" + path +
                            "\" JSON file with error: Root element must be an object."));
}

TEST_F(JSONManagerTest, MissingFileOnlyLogs)
{
    CCapturedLog log;
    const std::string path = (m_Folder.Path() / "nothing.json").string();
    // The constructor does not fail on a missing file; it leaves a manager whose lookups return
    // false.
    CJSONManager manager(path);
    EXPECT_TRUE(log.HasLine("JSONManager: Failed to open \"" + path + "\" JSON file."));
    std::string value;
    EXPECT_FALSE(manager.GetString("any", value));
}

TEST_F(JSONManagerTest, ScalarMembersAreStoredAsText)
{
    auto manager =
        Load("{\"three\": 3, \"half\": 0.5, \"tenth\": 0.1, \"big\": 1e20, \"yes\": true, \"no\": null,"
             " \"name\": \"Tovra\", \"list\": [1, {\"A\": 2}], \"neg\": -4}");
    // Numbers are written with up to 17 significant digits: 0.5 is exact in binary and stays
    // short, while 0.1 shows its rounding as 0.10000000000000001. An array is represented by the
    // word "array".
    struct
    {
        const char* m_Name;
        const char* m_Expected;
    } cases[] = {
        {"three", "3"},    {"half", "0.5"},   {"tenth", "0.10000000000000001"},
        {"big", "1e+20"},  {"yes", "true"},   {"no", "null"},
        {"name", "Tovra"}, {"list", "array"}, {"neg", "-4"},
    };
    for (const auto& row : cases)
    {
        std::string value;
        EXPECT_TRUE(manager->GetString(row.m_Name, value)) << row.m_Name;
        EXPECT_EQ(value, row.m_Expected) << row.m_Name;
    }
    EXPECT_EQ(manager->GetValue("three"), "3");
    // GetValue differs from GetString here: for an array it gives an empty string instead of the
    // placeholder word.
    EXPECT_EQ(manager->GetValue("list"), "");
}

TEST_F(JSONManagerTest, PerLanguageObjectsFollowTheCurrentLanguage)
{
    auto manager = Load("{\"title\": {\"EN\": \"Hello\", \"De\": \"Hallo\"}, \"none\": {}}");
    std::string value;
    // Language codes match without regard to case: "DE" finds the member written as "De".
    m_Language = "DE";
    EXPECT_TRUE(manager->GetString("title", value));
    EXPECT_EQ(value, "Hallo");
    m_Language = "fr";
    // There is no "fr" member, so the lookup falls back. "De" comes before "EN" because 'D' is
    // less than 'E', although EN is written first in the file.
    EXPECT_TRUE(manager->GetString("title", value));
    EXPECT_EQ(value, "Hallo"); // the first member in byte order
    m_Language = "en";
    EXPECT_EQ(manager->GetValue("title"), "Hello");
    value = "unchanged";
    // An empty object has nothing to fall back to, so the call returns false and the output keeps
    // its value.
    EXPECT_FALSE(manager->GetString("none", value));
    EXPECT_EQ(value, "unchanged");
}

TEST_F(JSONManagerTest, ArraysOfPerLanguageObjects)
{
    auto manager = Load("{\"splash\": [{\"Image\": \"a.png\", \"Time\": 2}, \"plain\"], \"s\": \"x\"}");
    EXPECT_EQ(manager->GetArraySize("splash"), 2u);
    // A member that is not an array has size 0, the same answer as an empty array would give.
    EXPECT_EQ(manager->GetArraySize("s"), 0u);
    // Member names inside array entries are also matched without regard to case.
    EXPECT_EQ(manager->GetArrayMember("splash", 0, "IMAGE"), "a.png");
    EXPECT_EQ(manager->GetArrayMember("splash", 0, "time"), "2");
    // Entry 1 is a plain string with no members, and index 2 below is one past the end; both give
    // an empty string.
    EXPECT_EQ(manager->GetArrayMember("splash", 1, "image"), "");
    EXPECT_EQ(manager->GetArrayMember("splash", 2, "image"), "");
}

TEST_F(JSONManagerTest, MergingKeepsTheLaterValueAndReportsErrors)
{
    auto manager = Load("{\"a\": \"one\", \"a\": \"two\", \"b\": 1}");
    std::string value;
    EXPECT_TRUE(manager->GetString("a", value));
    // For a name repeated within one document the last value wins.
    EXPECT_EQ(value, "two");
    manager->InsertJsonData("{\"b\": \"later\"}");
    EXPECT_TRUE(manager->GetString("b", value));
    EXPECT_EQ(value, "later");

    CCapturedLog log;
    manager->InsertJsonData("{\n\"c\": \"tab\there\"}");
    EXPECT_TRUE(log.HasLine(
        "JSONManager: Failed to parse JSON data with error: syntax error at line 2 near: here\"}"));
    EXPECT_FALSE(manager->GetString("c", value));
}

TEST(JsonParse, StringEscapesAndSurrogates)
{
    // The pair d83d, de00 combines to U+1F600, four bytes in UTF-8. Half a pair is refused,
    // whether the low half stands alone or the high half is followed by other text.
    struct
    {
        const char* m_Json;
        bool m_Valid;
        const char* m_Expected;
    } cases[] = {
        {"\"\\ud83d\\ude00\"", true, "\xf0\x9f\x98\x80"},
        {"\"\\u00e9\\n\\/\"", true, "\xc3\xa9\n/"},
        {"\"\\ude00\"", false, ""},
        {"\"\\ud83d x\"", false, ""},
        {"\"\\q\"", false, ""},
        {"\"open", false, ""},
        {"tru", false, ""},
        {"-", false, ""},
        {"[1,]", false, ""},
        {"{\"a\" 1}", false, ""},
    };
    for (const auto& row : cases)
    {
        JsonValue value;
        const std::string text = row.m_Json;
        // The parser gets a begin and an end pointer; a non-null result means success. The last
        // argument may be null when the error text is not wanted.
        const bool parsed = JsonParse(text.data(), text.data() + text.size(), value, nullptr) != nullptr;
        EXPECT_EQ(parsed, row.m_Valid) << row.m_Json;
        if (parsed)
        {
            EXPECT_EQ(value.GetString(), row.m_Expected) << row.m_Json;
        }
    }
}

TEST(JsonParse, DeepNestingIsRefused)
{
    std::string text(JsonValue::kMaxDepth + 1, '[');
    JsonValue value;
    std::string error;
    EXPECT_EQ(JsonParse(text.data(), text.data() + text.size(), value, &error), nullptr);
    // Searching from position 0 makes this a prefix check, as the quoted remainder depends on
    // kMaxDepth.
    EXPECT_EQ(error.rfind("syntax error at line 1 near: ", 0), 0u);
    // Exactly kMaxDepth nested arrays are still accepted, so the limit itself is allowed.
    std::string fine = std::string(JsonValue::kMaxDepth, '[') + std::string(JsonValue::kMaxDepth, ']');
    EXPECT_NE(JsonParse(fine.data(), fine.data() + fine.size(), value, &error), nullptr);
}

TEST(JsonParse, WriterOutputParsesBack)
{
    const std::string text = "{\"a\": [1, 2.5, \"x\\\"y\\n\"], \"b\": {\"c\": true, \"d\": null}, \"e\": []}";
    JsonValue value;
    ASSERT_NE(JsonParse(text.data(), text.data() + text.size(), value, nullptr), nullptr);
    // Level -1 writes compact text and level 0 starts an indented layout. Comparing the two
    // written texts checks that nothing changes in the round trip; the literals further down pin
    // the layout itself.
    for (int32_t level : {-1, 0})
    {
        std::string written;
        JsonValue::Write(value, written, level);
        JsonValue again;
        ASSERT_NE(JsonParse(written.data(), written.data() + written.size(), again, nullptr), nullptr)
            << written;
        std::string rewritten;
        JsonValue::Write(again, rewritten, level);
        EXPECT_EQ(rewritten, written);
    }
    std::string compact;
    JsonValue::Write(value, compact, -1);
    EXPECT_EQ(compact, "{\"a\":[1,2.5,\"x\\\"y\\n\"],\"b\":{\"c\":true,\"d\":null},\"e\":[]}");
    std::string pretty;
    JsonValue::Write(value.GetObject().at("b"), pretty, 0);
    EXPECT_EQ(pretty, "{\n  \"c\": true,\n  \"d\": null\n}");
}

TEST(JsonParse, NumbersBeyondTheDoubleRangeAreRefused)
{
    struct Case
    {
        const char* text;
        bool accepted;
    };
    // The largest double is about 1.8e308, so 1e308 fits while 1e309 and -1e700 overflow. 1e-400
    // is too small to represent, but underflow is accepted.
    const Case cases[] = {{"[1e308]", true}, {"[1e309]", false}, {"[-1e700]", false}, {"[1e-400]", true}};
    for (const Case& c : cases)
    {
        JsonValue value;
        const std::string text = c.text;
        EXPECT_EQ(JsonParse(text.data(), text.data() + text.size(), value, nullptr) != nullptr, c.accepted)
            << c.text;
    }

    // A value set from code can still be non-finite: the writer must keep the text parseable.
    JsonValue root;
    root.SetArray();
    JsonValue infinite;
    infinite.SetNumber(std::numeric_limits<double>::infinity());
    root.GetArray().push_back(infinite);
    std::string written;
    JsonValue::Write(root, written, -1);
    // JSON has no notation for infinity, so null is written in its place.
    EXPECT_EQ(written, "[null]");
}

TEST(JsonParse, DamagedDocumentsNeverCrash)
{
    const std::string valid = "{\"store\": \"steam\", \"splash\": [{\"EN\": \"a\\u00e9\"}, 3, -1.5e3],"
                              " \"t\": {\"de\": \"\\ud83d\\ude00\", \"x\": [true, false, null]}}";
    // The fixed seed yields the same sequence in each run, so a failing round can be repeated.
    std::mt19937 random(777);
    CCapturedLog quiet;
    for (int round = 0; round < 5000; ++round)
    {
        // The extra 1 lets the cut land on the full length too, so uncut text also gets bit flips;
        // a length of 0 is possible as well.
        std::string damaged = valid.substr(0, random() % (valid.size() + 1));
        const int flips = static_cast<int>(random() % 4);
        // Up to three single bits are flipped. The empty check stops a modulo by zero on the next
        // line.
        for (int f = 0; f < flips && !damaged.empty(); ++f)
            damaged[random() % damaged.size()] ^= static_cast<char>(1u << (random() % 8));
        JsonValue value;
        std::string error;
        // The result is ignored because some damaged texts are still valid JSON; what counts is
        // that the call returns. Passing an error string makes the message path run on damaged
        // bytes too.
        JsonParse(damaged.data(), damaged.data() + damaged.size(), value, &error);
    }
}
