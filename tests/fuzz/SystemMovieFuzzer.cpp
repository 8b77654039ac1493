// Any bytes served as a ".mp4" movie through the system movie decoder (FFmpeg's demuxers and decoders over
// the engine's streams): loading, seeking forward and back, uploading into both frame-target formats and
// unloading must fail cleanly or play, never read or write out of bounds. Most inputs play with the decoder
// the module kept from an earlier one of the same track, as a game's next movie does; it keeps only a decoder
// that nothing but pictures changed, so every input still plays as with a fresh decoder and reproduces alone.
//
// fuzz-sources: tests/fuzz/MovieFuzzSupport.cpp

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "newrenderer/Source/AnimatedElements/DXVADecoder.h"
#include "platform/Source/Media/SystemMovieModule.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/MovieFuzzSupport.h"

using namespace Tovra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    // FFmpeg reports every damaged stream on standard error; thousands of inputs would drown the run's
    // output.
    static const bool quiet = []
    {
        if (const STovraSystemMovieApi* api = CSystemMovieModule::Get())
            api->set_quiet(1);
        return true;
    }();
    (void)quiet;
    const std::string name = "fuzz.mp4";
    if (!Fuzz::ServeMovieFile(name, data, size))
        return 0;
    auto decoder = std::make_shared<CDXVADecoder>();
    Fuzz::PlayMovie(*decoder, name);
    return 0;
}

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    return MovieFixtureSeeds({"green.mp4", "green-latekey.mp4"});
}
