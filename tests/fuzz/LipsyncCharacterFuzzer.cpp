// A lip-sync character map in either form: the first byte picks the binary form (odd) or the text form
// (even), the rest is the file. A map that reads writes a binary form that reads back to the same map, with
// every string index inside the strings; a binary file that fails leaves the map as it was.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/Source/Widgets/LipsyncCharacterMap.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool binary = (data[0] & 1) != 0;
    const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
    const LipsyncCharacterMap before{{MakeLipKey("zz"), "kept"}};
    LipsyncCharacterMap map = before;
    const bool read =
        binary ? ParseLipsyncCharacterMapBinary(file, map) : ParseLipsyncCharacterMapText(file, map);
    if (!read)
    {
        TV_FUZZ_CHECK(!binary || map == before, "a failed binary file leaves the map");
        return 0;
    }
    const std::string encoded = EncodeLipsyncCharacterMapBinary(map);
    TV_FUZZ_CHECK(!encoded.empty(), "a map holding an entry is written");
    uint32_t strings = 0;
    std::memcpy(&strings, encoded.data() + 4, sizeof(strings));
    const size_t entries = map.size();
    for (size_t i = 0; i < entries; ++i)
    {
        uint16_t index = 0;
        std::memcpy(&index, encoded.data() + encoded.size() - 4 * (entries - i) + 2, sizeof(index));
        TV_FUZZ_CHECK(index < strings, "every string index is below the string count");
    }
    LipsyncCharacterMap back;
    TV_FUZZ_CHECK(ParseLipsyncCharacterMapBinary(encoded, back), "the written form reads");
    TV_FUZZ_CHECK(back == map, "the written form reads back the same map");
    return 0;
}

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    const LipsyncCharacterMap map{{MakeLipKey("x"), "rest.png"}, {MakeLipKey("EE"), "wide.png"},
                                  {MakeLipKey("a\xC3"), "rest.png"}};
    return {std::string("\x01", 1) + EncodeLipsyncCharacterMapBinary(map),
            std::string("\x00", 1) + "#bitmaps\nx 0 rest.png 0\nEE 0 wide.png 0\n# O 0 no.png 0\nM 0 m.png\n",
            std::string("\x00", 1) + "\r\n #bitmaps v2\r\nAE  0  ae.png  0\r\n"};
}
