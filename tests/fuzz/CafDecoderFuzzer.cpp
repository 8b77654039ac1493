// Any bytes as a CAF file of Apple Lossless, AAC or IMA4: the chunk walk, the packet table, the codecs
// and seeking must refuse or decode, never read out of bounds or loop.
//
// fuzz-sources: tests/fuzz/AudioFuzzSupport.cpp tests/support/SoundFixtures.cpp
// fuzz-libraries: FFMPEG

#include "platform/Source/Audio2/CaffDecoder.h"
#include "tests/fuzz/AudioFuzzSupport.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/SoundFixtures.h"

using namespace Tovra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    cCaffDecoder prototype;
    Fuzz::DecodeSoundInput(prototype, data, size);
    return 0;
}

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    using namespace Tovra::Test;
    const std::vector<int16_t> tone = MakeTone(2500, 2);
    const std::vector<int32_t> wide(tone.begin(), tone.end());
    return {MakeCafIma4(1, 22050, MakeTone(640, 1)), MakeCafIma4(2, 44100, MakeTone(640, 2)),
            MakeCafAlac(2, 44100, wide, 16), MakeCafAac(1, 44100, MakeTone(3000, 1))};
}
