// Any bytes served as a ".ogv" movie through the Ogg Theora decoder (Ogg paging, stream choice and Theora
// headers and frames): loading, seeking forward and back, uploading into both frame-target formats and
// unloading must fail cleanly or play, never read or write out of bounds.
//
// fuzz-sources: tests/fuzz/MovieFuzzSupport.cpp

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "newrenderer/Source/AnimatedElements/OggStreaming.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/MovieFuzzSupport.h"

using namespace Tovra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    const std::string name = "fuzz.ogv";
    if (!Fuzz::ServeMovieFile(name, data, size))
        return 0;
    auto decoder = std::make_shared<COggDecoder>();
    Fuzz::PlayMovie(*decoder, name);
    return 0;
}

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    return MovieFixtureSeeds({"blue.ogv", "gray32.ogv", "gray16.ogv", "audiofirst.ogv"});
}
