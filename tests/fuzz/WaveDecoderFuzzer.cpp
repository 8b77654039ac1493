// Any bytes as a WAV file: probing, opening, reading and seeking must refuse or decode, never read out of
// bounds or loop.
//
// fuzz-sources: tests/fuzz/AudioFuzzSupport.cpp tests/support/SoundFixtures.cpp
// fuzz-libraries: FFMPEG

#include "platform/Source/Audio2/WaveDecoder.h"
#include "tests/fuzz/AudioFuzzSupport.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/SoundFixtures.h"

using namespace Tovra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    cWaveDecoder prototype;
    Fuzz::DecodeSoundInput(prototype, data, size);
    return 0;
}

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    using namespace Tovra::Test;
    SWaveLayout eightBit;
    eightBit.m_Bits = 8;
    eightBit.m_Channels = 1;
    SWaveLayout padded;
    padded.m_FormatChunkSize = 18;
    padded.m_ExtraChunks = 2;
    padded.m_ExtraChunkSize = 3;
    SWaveLayout deep;
    deep.m_Bits = 24;
    return {MakeWave16(2, 44100, MakeTone(300, 2)), MakeWave(eightBit, std::string(101, '\x90')),
            MakeWave(padded, std::string(64, '\x11')), MakeWave(deep, std::string(60, '\x22'))};
}
