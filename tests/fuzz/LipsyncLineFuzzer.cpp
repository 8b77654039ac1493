// A lip-sync line in either form: the first byte picks the binary form (odd) or the XML text form (even), the
// rest is the file. A file that reads gives a timeline whose binary form reads back to the same timeline
// with the exact bytes again; a file that fails leaves the timeline as it was.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Source/Widgets/LipsyncTimeline.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool binary = (data[0] & 1) != 0;
    const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
    const LipsyncTimeline before{{-1, MakeLipKey("zz")}};
    LipsyncTimeline timeline = before;
    const bool read = binary ? ParseLipsyncTimelineBinary(file, timeline) : ParseLipsyncTimelineText(file, timeline);
    if (!read)
    {
        TV_FUZZ_CHECK(timeline == before, "a failed file leaves the timeline");
        return 0;
    }
    TV_FUZZ_CHECK(binary || !timeline.empty(), "a text line always ends at the rest mouth");
    const std::string encoded = EncodeLipsyncTimelineBinary(timeline);
    TV_FUZZ_CHECK(encoded.size() == (timeline.empty() ? 0 : 8 + 8 * timeline.size()), "eight bytes an entry");
    if (encoded.empty())
        return 0;
    LipsyncTimeline back;
    TV_FUZZ_CHECK(ParseLipsyncTimelineBinary(encoded, back), "the written form reads");
    TV_FUZZ_CHECK(back == timeline, "the written form reads back the same timeline");
    TV_FUZZ_CHECK(EncodeLipsyncTimelineBinary(back) == encoded, "the bytes are stable");
    return 0;
}

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    const LipsyncTimeline line{{0, MakeLipKey("EE")}, {120, MakeLipKey("O")}, {300, MakeLipKey("x")}};
    return {std::string("\x01", 1) + EncodeLipsyncTimelineBinary(line),
            std::string("\x01", 1) + EncodeLipsyncTimelineBinary({{-5, MakeLipKey("a\xC3")}}),
            std::string("\x00", 1) + "<lipsync><phn msStart=\"0\" msSEnd=\"120\">EE</phn>"
                                     "<phn msStart=\"120\" msSEnd=\"300\">O</phn><note/></lipsync>",
            std::string("\x00", 1) + "<lipsync><phn msStart=\"4294967296\" msSEnd=\"1\">A</phn></lipsync>"};
}
