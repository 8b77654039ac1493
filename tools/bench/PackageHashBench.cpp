// The integrity hash of a package over 3 MB (about the content of a saved game), fed as the package creator
// feeds it (its scrambling folded in), beside the plain loop of the same chain: xor, key byte, multiply, byte
// after byte.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/Source/FileSystem/PackageFormat.h"

namespace Tovra::Bench
{
namespace
{
constexpr size_t kHashedSize = 3u << 20;

const std::vector<uint8_t>& Bytes()
{
    static const std::vector<uint8_t> bytes = []
    {
        std::vector<uint8_t> data(kHashedSize);
        uint32_t state = 2727;
        for (uint8_t& byte : data)
        {
            state = state * 1664525u + 1013904223u;
            byte = static_cast<uint8_t>(state >> 24);
        }
        return data;
    }();
    return bytes;
}

void PackageHashEngine(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = Bytes();
    for (auto _ : state)
    {
        PackageFormat::CPackageHash hash(5);
        hash.FeedScrambled(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(hash.GetValue());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kHashedSize);
}

void PackageHashBare(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = Bytes();
    uint8_t key[64];
    for (uint32_t i = 0; i < 64; ++i)
        key[i] = static_cast<uint8_t>(i * 167 + 13);
    for (auto _ : state)
    {
        uint32_t chain = 0x811C9DC5 ^ 5u;
        for (size_t i = 0; i < bytes.size(); ++i)
            chain = (chain ^ static_cast<uint8_t>((bytes[i] ^ 0x9E) + key[(i + 5) % 64])) * 0x01000193;
        benchmark::DoNotOptimize(chain);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kHashedSize);
}
} // namespace

BENCHMARK(PackageHashEngine)->Name("PackageHash3MB/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(PackageHashBare)->Name("PackageHash3MB/bare")->Unit(benchmark::kMillisecond);
} // namespace Tovra::Bench
