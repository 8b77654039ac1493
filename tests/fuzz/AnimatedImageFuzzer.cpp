// Animated-image descriptors (".niloimage"): arbitrary bytes must parse into frames whose source index
// names one of the listed sources and whose durations are finite, or be refused.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "newrenderer/Source/Helpers/CNiloImageParser.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    // The last two go for the edges: a negative rate, a zero width and a frame with no source,
    // then a rate of 1e-40, whose reciprocal of 1e40 is past the largest float, about 3.4e38.
    return {
        "<AnimatedImage fps=\"0.5\" width=\"200\" height=\"100\" blendframes=\"t\" randomstart=\"1\">"
        "<frame source=\"a.png\" width=\"100\" dx=\"50\" left=\"0.25\"/>"
        "<frame source=\"b.png\" height=\"25\" dy=\"10\" right=\"0.5\" top=\"0.1\" bottom=\"0.9\"/>"
        "<frame source=\"a.png\"/></AnimatedImage>",
        "<animatedimage><f source=\"a.png\" width=\"100\" dx=\"50\" dy=\"7\"/><f source=\"b.png\"/>"
        "</animatedimage>",
        "<animatedimage fps=\"-3\" width=\"0\"><f/></animatedimage>",
        "<animatedimage fps=\"1e-40\" height=\"3\"><f source=\"a.png\" dy=\"1e38\"/></animatedimage>",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    // One file system serves every run, so each input is put under the same name. Being static, it
    // is reachable from the parser's lambda without a capture.
    static const std::shared_ptr<IFileSystem> s_Files = Fuzz::MemoryFileSystem();
    Fuzz::PutFile(s_Files, "fuzz.niloimage", data, size);
    CNiloImageParser parser([]() { return s_Files; });
    if (!parser.Parse("fuzz.niloimage"))
        return 0;
    for (const SAnimatedImageFrame& frame : parser.GetFrames())
    {
        // With two sources only 0 and 1 pass; with none listed, a single frame is enough to fail.
        TV_FUZZ_CHECK(frame.sourceIndex >= 0 &&
                          static_cast<size_t>(frame.sourceIndex) < parser.GetSources().size(),
                      "a frame names a listed source");
        // Zero fails as well as infinity and NaN.
        TV_FUZZ_CHECK(std::isfinite(frame.duration) && frame.duration > 0.0f, "a frame lasts a finite time");
    }
    return 0;
}
