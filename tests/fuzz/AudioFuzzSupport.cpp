/*
 * Drives a decoder through a whole session on an in-memory copy of the input. The prototype only
 * probes and makes the instance, which then opens the same file object, so the probe has to leave
 * it at the start. Input that Init refuses ends the run.
 */
#include "tests/fuzz/AudioFuzzSupport.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/Source/Audio2/Decoder.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/SoundFixtures.h"

namespace Tovra::Fuzz
{
void DecodeSoundInput(IDecoder& prototype, const uint8_t* data, size_t size)
{
    auto file = std::make_shared<Test::CMemoryAudioFile>("fuzz", std::string(reinterpret_cast<const char*>(data), size));
    const bool accepted = prototype.CanDecode(file);
    TV_FUZZ_CHECK(file->Tell() == 0, "probing a sound file must leave its position where it was");
    std::shared_ptr<IDecoder> decoder = prototype.CreateInstance();
    if (!decoder->Init(file))
        return;
    (void)accepted;
    const SPcmFormat format = decoder->GetFormat();
    TV_FUZZ_CHECK(format.m_BlockAlign > 0, "an opened decoder has whole frames");
    // A decoded sound can be far longer than its file; a few mebibytes find what more would.
    constexpr uint32_t kLargestDecode = 4u << 20;
    // Holds the largest piece, 65535 plus one block, for blocks up to 4465 bytes.
    std::vector<uint8_t> buffer(70000);
    uint32_t total = 0;
    uint32_t piece = 333;
    while (total < decoder->GetDataSize() && total < kLargestDecode)
    {
        uint32_t got = 0;
        const bool more = decoder->Read(buffer.data(), piece, got);
        TV_FUZZ_CHECK(got <= piece, "a read delivers no more than was asked");
        total += got;
        if (!more || got == 0)
            break;
        // Adding a block keeps the size above zero. With blocks of 4 it goes 333, 1003, 3013.
        piece = piece * 3 % 65536 + format.m_BlockAlign;
    }
    // Rounded down to a whole block: size 1002 with blocks of 4 seeks to 500, not 501.
    const uint32_t middle = decoder->GetDataSize() / 2;
    if (decoder->Seek(middle - middle % format.m_BlockAlign))
    {
        uint32_t got = 0;
        decoder->Read(buffer.data(), 4096, got);
        TV_FUZZ_CHECK(got <= 4096, "a read after a seek delivers no more than was asked");
    }
    decoder->Close();
}
} // namespace Tovra::Fuzz
