// The console's alias file ("aliasmap.txt", entries "old = new"): arbitrary text, as the file is read (up to
// its first NUL), parses into a map whose names are non-empty pieces of the text, no more entries than the
// text has room for, and the same map however often it is read; a map read over another keeps the entries
// the text does not name.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Source/RTTI/CRttiCmdLine.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    return {"ls = list\ncd=go\n", "\"old name\" = \"new name\"\nx = ", "a = b = c", "= =", "\"\" = x\ny = \"\"\n", "sound::mute = m\n"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> map;
    ParseAliasMap(text.c_str(), map);
    const size_t length = text.find('\0') == std::string::npos ? text.size() : text.find('\0');
    TV_FUZZ_CHECK(map.size() <= length / 3 + 1, "more entries than the text has room for");
    for (const auto& [oldName, newName] : map)
    {
        TV_FUZZ_CHECK(!oldName.empty() && !newName.empty(), "an entry without one of its names");
        TV_FUZZ_CHECK(oldName.size() <= length && newName.size() <= length, "a name longer than the text");
    }
    std::map<std::string, std::string> again;
    ParseAliasMap(text.c_str(), again);
    TV_FUZZ_CHECK(again == map, "the same text read twice gives two maps");
    std::map<std::string, std::string> over = {{"\x01kept", "kept"}};
    ParseAliasMap(text.c_str(), over);
    TV_FUZZ_CHECK(map.count("\x01kept") == 1 || (over.count("\x01kept") == 1 && over.at("\x01kept") == "kept"),
                  "an entry the text does not name is lost");
    return 0;
}
