// Compressing and decompressing 32 MiB through the compressed container into a stream the caller keeps from
// run to run, beside bare LZ4 calls over the same 256 KiB blocks into buffers allocated once. The "Fresh"
// cases make a new stream each time on the engine side and a new buffer on the bare side, so both pay for
// memory the system has to hand out. "CompressedDecompressPaired" times the engine's decompression and the bare
// one in alternating rounds by processor time, so that both meet the same moment of a shared machine.

#include <benchmark/benchmark.h>

#include <lz4.h>

#include <time.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/Source/IO/CompressedStream.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"

#include "tools/bench/BenchPairing.h"

namespace Tovra::Bench
{
namespace
{
constexpr uint32_t kDataSize = 32u << 20;

// Save-game-like data: runs of text and numbers with some noise, compressing to about a third.
const std::vector<uint8_t>& Data()
{
    static const std::vector<uint8_t> data = []
    {
        std::vector<uint8_t> bytes;
        bytes.reserve(kDataSize);
        uint32_t state = 12345;
        while (bytes.size() < kDataSize)
        {
            state = state * 1664525u + 1013904223u;
            const std::string piece = "<Field Name=\"Value" + std::to_string(state % 97) + "\">" +
                                      std::to_string(state >> 8) + "</Field>";
            bytes.insert(bytes.end(), piece.begin(), piece.end());
            for (int i = 0; i < 6; ++i)
            {
                state = state * 1664525u + 1013904223u;
                bytes.push_back(static_cast<uint8_t>(state >> 24));
            }
        }
        bytes.resize(kDataSize);
        return bytes;
    }();
    return data;
}

std::shared_ptr<IStream> Container()
{
    auto source = MemoryStream::CreateFromData(Data().data(), kDataSize, false, false);
    return CompressStream(source.get());
}

void CompressEngine(benchmark::State& state)
{
    auto source = MemoryStream::CreateFromData(Data().data(), kDataSize, false, false);
    auto container = MemoryStream::Create("container");
    size_t compressed = 0;
    for (auto _ : state)
    {
        source->Seek(0, SEEK_ORIGIN_BEGIN);
        container->SetSize(0);
        compressed = CompressStreamTo(source.get(), container.get()) ? container->GetSize() : 0;
        benchmark::DoNotOptimize(compressed);
    }
    if (compressed == 0)
        state.SkipWithError("compression failed");
    state.counters["ratio"] = static_cast<double>(compressed) / kDataSize;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kDataSize);
}

void CompressBare(benchmark::State& state)
{
    const std::vector<uint8_t>& data = Data();
    std::vector<char> out(LZ4_compressBound(kCompressedStreamBlockSize));
    for (auto _ : state)
    {
        size_t total = 0;
        for (uint32_t at = 0; at < kDataSize; at += kCompressedStreamBlockSize)
        {
            total += LZ4_compress_default(reinterpret_cast<const char*>(data.data() + at), out.data(),
                                          static_cast<int>(kCompressedStreamBlockSize),
                                          static_cast<int>(out.size()));
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kDataSize);
}

void DecompressEngine(benchmark::State& state)
{
    const auto container = Container();
    auto plain = MemoryStream::Create("plain");
    bool same = true;
    for (auto _ : state)
    {
        container->Seek(0, SEEK_ORIGIN_BEGIN);
        same = DecompressStreamTo(container.get(), plain.get()) && plain->GetSize() == kDataSize;
        benchmark::DoNotOptimize(plain->GetData());
    }
    if (!same || std::memcmp(plain->GetData(), Data().data(), kDataSize) != 0)
        state.SkipWithError("decompression failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kDataSize);
}

void DecompressFreshEngine(benchmark::State& state)
{
    const auto container = Container();
    bool same = true;
    for (auto _ : state)
    {
        container->Seek(0, SEEK_ORIGIN_BEGIN);
        auto plain = DecompressStream(container.get());
        same = plain && plain->GetSize() == kDataSize;
        benchmark::DoNotOptimize(plain);
    }
    if (!same)
        state.SkipWithError("decompression failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kDataSize);
}

// The container's blocks, taken out of it once: compressed size, uncompressed size, bytes.
struct SBareBlock
{
    const char* m_Bytes;
    int m_Size;
    int m_Length;
};

std::vector<SBareBlock> BareBlocks(IStream& container)
{
    std::vector<SBareBlock> blocks;
    const uint8_t* at = container.GetData() + 12;
    const uint8_t* end = container.GetData() + container.GetSize();
    while (at + 8 <= end)
    {
        uint32_t size = 0;
        uint32_t length = 0;
        std::memcpy(&size, at, 4);
        std::memcpy(&length, at + 4, 4);
        blocks.push_back(
            {reinterpret_cast<const char*>(at + 8), static_cast<int>(size), static_cast<int>(length)});
        at += 8 + size;
    }
    return blocks;
}

bool DecompressBareInto(const std::vector<SBareBlock>& blocks, char* out)
{
    char* target = out;
    for (const SBareBlock& block : blocks)
        target += LZ4_decompress_safe(block.m_Bytes, target, block.m_Size, block.m_Length);
    return target == out + kDataSize;
}

void DecompressBare(benchmark::State& state)
{
    const auto container = Container();
    const std::vector<SBareBlock> blocks = BareBlocks(*container);
    std::vector<char> out(kDataSize);
    for (auto _ : state)
    {
        if (!DecompressBareInto(blocks, out.data()))
            state.SkipWithError("bare decompression failed");
        benchmark::DoNotOptimize(out.data());
    }
    if (std::memcmp(out.data(), Data().data(), kDataSize) != 0)
        state.SkipWithError("bare decompression gave other bytes");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kDataSize);
}

// The engine's and the bare decompression run their repetitions back to back, seconds apart: on a shared
// machine the engine's came out 0.93x to 1.25x the bare one's over the same build, which is the machine
// changing between them, not the engine. Each round here decompresses the container a few times on one side
// and then on the other (the order swapped each round), each side into the memory it keeps from run to run;
// the figure is the median of the rounds' own ratios.
void DecompressPaired(benchmark::State& state)
{
    const auto container = Container();
    const std::vector<SBareBlock> blocks = BareBlocks(*container);
    auto plain = MemoryStream::Create("plain");
    std::vector<char> out(kDataSize);
    const bool measured = MeasurePaired(
        state, 3,
        [&]
        {
            container->Seek(0, SEEK_ORIGIN_BEGIN);
            const bool same = DecompressStreamTo(container.get(), plain.get()) && plain->GetSize() == kDataSize;
            benchmark::DoNotOptimize(plain->GetData());
            return same;
        },
        [&]
        {
            const bool same = DecompressBareInto(blocks, out.data());
            benchmark::DoNotOptimize(out.data());
            return same;
        },
        "a side did not decompress the container");
    if (measured && std::memcmp(plain->GetData(), out.data(), kDataSize) != 0)
        state.SkipWithError("the two sides gave other bytes");
}

void DecompressFreshBare(benchmark::State& state)
{
    const auto container = Container();
    const std::vector<SBareBlock> blocks = BareBlocks(*container);
    for (auto _ : state)
    {
        std::unique_ptr<char[]> out(new char[kDataSize]);
        if (!DecompressBareInto(blocks, out.get()))
            state.SkipWithError("bare decompression failed");
        benchmark::DoNotOptimize(out.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kDataSize);
}
} // namespace

// The container compresses its blocks on several threads: both sides are timed by the processor time of
// the whole process, so that the threads are counted as the one the bare side runs on.
BENCHMARK(CompressEngine)->Name("CompressedCompress/engine")->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CompressBare)->Name("CompressedCompress/bare")->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DecompressEngine)->Name("CompressedDecompress/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(DecompressBare)->Name("CompressedDecompress/bare")->Unit(benchmark::kMillisecond);
// 41 rounds (40 counted) of three runs a side: about 4 s.
BENCHMARK(DecompressPaired)->Name("CompressedDecompressPaired")->Unit(benchmark::kMillisecond)->Iterations(41);
BENCHMARK(DecompressFreshEngine)->Name("CompressedDecompressFresh/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(DecompressFreshBare)->Name("CompressedDecompressFresh/bare")->Unit(benchmark::kMillisecond);
} // namespace Tovra::Bench
