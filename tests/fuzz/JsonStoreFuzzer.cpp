// The JSON store: the parser takes any bytes and its writer's output parses back to the same text; the store
// merges any text and answers its lookups.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Source/JSON/CJSONManager.h"
#include "core/Source/JSON/JsonValue.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

namespace
{
bool AllNumbersFinite(const JsonValue& value)
{
    // JSON has no spelling for infinity, so a text like 1e999 has to be refused; if it were let
    // through, the writer would have nothing valid to write.
    if (value.GetKind() == JSON_NUMBER)
        return std::isfinite(value.GetNumber());
    // Strings, bools and null reach both loops too, so GetArray and GetObject must accept a value
    // of any kind.
    for (const JsonValue& item : value.GetArray())
    {
        if (!AllNumbersFinite(item))
            return false;
    }
    for (const auto& [name, member] : value.GetObject())
    {
        if (!AllNumbersFinite(member))
            return false;
    }
    return true;
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    JsonValue root;
    root.SetObject();
    root.FindOrCreateMember("three").SetNumber(3);
    root.FindOrCreateMember("tenth").SetNumber(0.1);
    root.FindOrCreateMember("big").SetNumber(1e300);
    root.FindOrCreateMember("yes").SetBool(true);
    root.FindOrCreateMember("none").SetNull();
    // Quotes, a backslash, whitespace controls, a bare control byte and a two-byte UTF-8 character
    // each need their own care from the writer.
    root.FindOrCreateMember("name").SetString("Tovra \"quoted\" \\ \t\n\x01 \xC5\xBC");
    JsonValue& title = root.FindOrCreateMember("title");
    title.SetObject();
    title.FindOrCreateMember("EN").SetString("Hello");
    title.FindOrCreateMember("DE").SetString("Hallo");
    JsonValue& splash = root.FindOrCreateMember("splash");
    splash.SetArray();
    splash.GetArray().push_back(title);
    splash.GetArray().emplace_back().SetString("plain");
    std::string compact;
    JsonValue::Write(root, compact, -1);
    std::string pretty;
    JsonValue::Write(root, pretty, 0);
    // The handwritten texts add what the writer may not produce: a surrogate pair, negative zero,
    // an integer too long for a double to hold exactly, deep nesting and a repeated name.
    return {compact, pretty,
            "{\"s\": \"\\ud83d\\ude00 \\u00e9 \\/\", \"n\": [-0, 1e-7, 12345678901234567890]}",
            "[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]", "{\"a\": \"one\", \"a\": \"two\"}"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    const char* begin = reinterpret_cast<const char*>(data);
    JsonValue value;
    std::string error;
    if (const char* stop = JsonParse(begin, begin + size, value, &error))
    {
        TV_FUZZ_CHECK(AllNumbersFinite(value), "a number beyond the double range was accepted");
        TV_FUZZ_CHECK(stop >= begin && stop <= begin + size, "parsing stopped outside the input");
        for (const int32_t level : {-1, 0})
        {
            std::string written;
            JsonValue::Write(value, written, level);
            JsonValue again;
            TV_FUZZ_CHECK(JsonParse(written.data(), written.data() + written.size(), again, nullptr),
                          "the writer wrote what the parser refuses");
            std::string rewritten;
            JsonValue::Write(again, rewritten, level);
            // The second text is compared with the first, not with the input, whose spacing,
            // escapes and number spellings need not survive the first writing.
            TV_FUZZ_CHECK(rewritten == written, "the value changed on its way through text");
        }
        value.ToText();
    }

    // Static storage lets the lambda read the language without a capture, so each round below
    // changes it under the same store.
    static std::string s_Language;
    CJSONManager store("/nonexistent/tovra-fuzz/game.json", [] { return s_Language; });
    const std::string text(begin, size);
    for (const char* language : {"", "de", "EN"})
    {
        s_Language = language;
        // The text goes in even when the parser refused it, and the later rounds merge it over
        // what the earlier ones left.
        store.InsertJsonData(text);
        std::string found;
        for (const char* name : {"three", "name", "title", "splash", "a", ""})
        {
            store.GetString(name, found);
            store.GetValue(name);
            const uint32_t count = store.GetArraySize(name);
            // The index runs one past the end, capped at four lookups: a count of 2 asks for 0, 1
            // and 2, and a count of 0 still asks for 0.
            for (uint32_t i = 0; i <= count && i < 4; ++i)
                store.GetArrayMember(name, i, "en");
        }
    }
    return 0;
}
