// Any bytes as an Ogg Vorbis file: probing, opening, reading and seeking through libvorbisfile over our
// file interface must refuse or decode, never read out of bounds or loop.
//
// fuzz-sources: tests/fuzz/AudioFuzzSupport.cpp tests/support/SoundFixtures.cpp
// fuzz-libraries: FFMPEG

#include "platform/Source/Audio2/VorbisDecoder.h"
#include "tests/fuzz/AudioFuzzSupport.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/SoundFixtures.h"

using namespace Tovra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    cVorbisDecoder prototype;
    Fuzz::DecodeSoundInput(prototype, data, size);
    return 0;
}

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    using namespace Tovra::Test;
    return {MakeVorbis(1, 22050, MakeTone(3000, 1)), MakeVorbis(2, 44100, MakeTone(5000, 2))};
}
