// Any bytes served as a ".webm" movie through the WebM decoder (the Matroska reader and VP8 through libvpx):
// loading, seeking forward and back, uploading into both frame-target formats and unloading must fail cleanly
// or play, never read or write out of bounds. tests/fuzz/MovieFuzzSupport.cpp
//
// fuzz-sources: tests/fuzz/MovieFuzzSupport.cpp

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "newrenderer/Source/AnimatedElements/WebmDecoder.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/MovieFuzzSupport.h"

using namespace Tovra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    const std::string name = "fuzz.webm";
    if (!Fuzz::ServeMovieFile(name, data, size))
        return 0;
    auto decoder = std::make_shared<CWebmDecoder>();
    Fuzz::PlayMovie(*decoder, name);
    return 0;
}

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    return MovieFixtureSeeds({"red.webm", "gray32.webm", "gray16.webm"});
}
