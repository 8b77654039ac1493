// The compressed container: damaged containers fail or decompress within their stated total, what does
// decompress survives a compress/decompress round trip unchanged, and a raw block never writes past the
// length it is given.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Source/IO/CompressedStream.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

namespace
{
std::string Compressed(const std::string& plain)
{
    auto source =
        MemoryStream::CreateFromData(plain.data(), static_cast<uint32_t>(plain.size()), false, true);
    auto container = CompressStream(source.get());
    return container ? Fuzz::BytesOf(*container) : std::string();
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "<Object Name=\"Item" + std::to_string(i) + "\" Visible=\"1\"/>\n";
    // Two blocks, the last one short; compressible, so that mutating the seed stays cheap.
    std::string blocks(kCompressedStreamBlockSize + 1000, '\0');
    for (size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = static_cast<char>('a' + (i * i / 4096) % 23);
    uint32_t state = 1;
    std::string noise(700, '\0');
    for (char& byte : noise)
    {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 24);
    }
    return {Compressed(""),     Compressed("x"),   Compressed(text),
            Compressed(blocks), Compressed(noise), text /* never compressed: passed through */};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    auto input = Fuzz::StreamOn(data, size);
    if (auto plain = DecompressStream(input.get()))
    {
        const std::string bytes = Fuzz::BytesOf(*plain);
        TV_FUZZ_CHECK(bytes.size() == plain->GetSize(), "the decompressed stream hides part of its bytes");
        auto again = DecompressStream(CompressStream(plain.get()).get());
        TV_FUZZ_CHECK(again && Fuzz::BytesOf(*again) == bytes, "the round trip changed the data");
    }

    auto destination = MemoryStream::Create();
    input->Seek(0, SEEK_ORIGIN_BEGIN);
    DecompressStreamTo(input.get(), destination.get());

    // One raw block: the first word states the uncompressed length, the rest is the block.
    if (size >= 4)
    {
        uint32_t length = 0;
        std::memcpy(&length, data, 4);
        length %= 1u << 16;
        std::vector<uint8_t> out(length);
        const int32_t used =
            Lz4DecompressBlock(data + 4, static_cast<uint32_t>(size - 4), out.data(), length);
        TV_FUZZ_CHECK(used < 0 || static_cast<size_t>(used) == size - 4,
                      "a raw block reported other than all of its bytes consumed");
    }
    return 0;
}
