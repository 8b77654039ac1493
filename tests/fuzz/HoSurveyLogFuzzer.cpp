// The survey's log from arbitrary bytes: a project name and three object names (quotes, line breaks,
// separators, "..", long and broken UTF-8 among them) and numbers of any size. The file name must stay a
// plain name in the working folder with at most 25 bytes of the project's name, cut on a character boundary;
// the line must be one line of seven fields whose three texts read back as the names, line breaks blanked.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/Source/GameObjects/HO/CHOSurvey.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

namespace
{
// The input cut at its 0x00 bytes: project name, location, item, button.
std::vector<std::string> SurveyParts(const uint8_t* data, size_t size)
{
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i)
    {
        if (data[i] == 0 && parts.size() < 4)
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(data[i]);
    }
    parts.resize(4);
    return parts;
}

// Whether the text is a sequence of whole UTF-8 characters (lead bytes followed by their continuations).
bool IsWholeUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();)
    {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80u ? 1 : (lead & 0xE0u) == 0xC0u ? 2 : (lead & 0xF0u) == 0xE0u ? 3
                                                 : (lead & 0xF8u) == 0xF0u ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
        {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0u) != 0x80u)
                return false;
        }
        i += length;
    }
    return true;
}

std::string Blanked(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
    {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return out;
}

// The line's fields: ';' separates them outside quotes, "" inside quotes is one quote.
std::vector<std::string> SplitLine(const std::string& line)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i)
    {
        const char c = line[i];
        if (quoted)
        {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"')
            {
                fields.back() += '"';
                ++i;
            }
            else if (c == '"')
            {
                quoted = false;
            }
            else
            {
                fields.back() += c;
            }
        }
        else if (c == '"')
        {
            quoted = true;
        }
        else if (c == ';')
        {
            fields.emplace_back();
        }
        else
        {
            fields.back() += c;
        }
    }
    return fields;
}
} // namespace

namespace
{
template <size_t N>
std::string SeedBytes(const char (&text)[N])
{
    return std::string(text, N - 1);
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    return {
        SeedBytes("demo\0study.xml\0Watch\0Yes"),
        SeedBytes("../../etc\0a\"b\0two\nlines\0x\r\ny"),
        SeedBytes("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3"
                  "\xA9\0\"\"\0;;\0.."),
        SeedBytes("C:\\games\\..\\..\0\xE2\x82\0\xFF\xFE\0\n"),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    const std::vector<std::string> parts = SurveyParts(data, size);
    int64_t seconds = 0;
    std::memcpy(&seconds, data, std::min(size, sizeof seconds));
    const std::string name = CHOSurvey::BuildLogFileName(parts[0], seconds);
    const std::string suffix = "_" + std::to_string(seconds) + ".csv";
    TV_FUZZ_CHECK(name.rfind("SL_", 0) == 0, "the file name lost its prefix");
    TV_FUZZ_CHECK(name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0,
                  "the file name lost its time or extension");
    const std::string project = name.substr(3, name.size() - 3 - suffix.size());
    TV_FUZZ_CHECK(project.size() <= CHOSurvey::kProjectNameBytes, "more of the project's name than allowed");
    TV_FUZZ_CHECK(project.find_first_of("/\\:") == std::string::npos, "a separator in the file name");
    TV_FUZZ_CHECK(name.find("..") == std::string::npos, "a '..' in the file name");
    for (char c : project)
        TV_FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20u, "a control character in the file name");
    // A name of whole characters keeps whole characters: the cut never splits one.
    TV_FUZZ_CHECK(!IsWholeUtf8(parts[0]) || IsWholeUtf8(project), "a character cut in two");

    const int32_t clicks = static_cast<int32_t>(size) - 1;
    const std::string line = CHOSurvey::FormatLogLine(seconds, static_cast<double>(size) * 0.5,
                                                      -static_cast<double>(size), parts[1], parts[2], parts[3],
                                                      clicks);
    TV_FUZZ_CHECK(!line.empty() && line.back() == '\n', "a line without its end");
    TV_FUZZ_CHECK(line.find_first_of("\r\n") == line.size() - 1, "a line break inside a line");
    const std::vector<std::string> fields = SplitLine(line.substr(0, line.size() - 1));
    TV_FUZZ_CHECK(fields.size() == 7, "a line of another number of fields");
    if (fields.size() == 7)
    {
        TV_FUZZ_CHECK(fields[0] == std::to_string(seconds), "the time of the line changed");
        TV_FUZZ_CHECK(fields[3] == Blanked(parts[1]), "the location read back otherwise");
        TV_FUZZ_CHECK(fields[4] == Blanked(parts[2]), "the item read back otherwise");
        TV_FUZZ_CHECK(fields[5] == Blanked(parts[3]), "the button read back otherwise");
        TV_FUZZ_CHECK(fields[6] == std::to_string(clicks), "the click count changed");
    }
    return 0;
}
