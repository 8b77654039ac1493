// The smoke driver every fuzz target links with in the normal test build: it runs the target's seeds and
// those in the seed folders, then deterministic mutations of them (truncations, bit flips, byte inserts,
// overwritten length fields...) until the run or time budget is spent. The same inputs come every run, so
// a failure reproduces; the input that brought a sanitizer down is written to "fuzz-crash.bin".
//
//   fuzz_<name>_smoke [--runs N] [--seconds S] [--seed-dir DIR]...   smoke run
//   fuzz_<name>_smoke FILE|DIR...                                     runs exactly these inputs (repro)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzSupport.h"

extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

// Freed memory waits in AddressSanitizer's quarantine before it is handed out again, so that a use after free
// is caught. Its default of 256 MB makes every input of a hierarchy or movie target fault in fresh pages; 64 MB
// still holds every block the last inputs freed, and the smoke run explores half as many inputs again.
// ASAN_OPTIONS set by the caller still wins.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=64";
}

namespace
{
namespace fs = std::filesystem;

const std::string* s_Current = nullptr;
size_t s_CurrentIndex = 0;

void WriteCurrentInput()
{
    if (s_Current == nullptr)
    {
        return;
    }
    if (FILE* file = std::fopen("fuzz-crash.bin", "wb"))
    {
        std::fwrite(s_Current->data(), 1, s_Current->size(), file);
        std::fclose(file);
    }
    std::fprintf(stderr, "fuzz smoke: input %zu (%zu bytes) failed; written to %s\n", s_CurrentIndex,
                 s_Current->size(), (fs::current_path() / "fuzz-crash.bin").c_str());
}

// The input goes to the target in a buffer of exactly its size, so a read one past the end is caught.
void RunOne(const std::string& input, size_t index)
{
    s_Current = &input;
    s_CurrentIndex = index;
    std::unique_ptr<uint8_t[]> copy(new uint8_t[input.size() + (input.empty() ? 1 : 0)]);
    std::memcpy(copy.get(), input.data(), input.size());
    LLVMFuzzerTestOneInput(copy.get(), input.size());
    s_Current = nullptr;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void CollectFiles(const fs::path& path, std::vector<fs::path>& files)
{
    std::error_code error;
    if (fs::is_directory(path, error))
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(path, error))
        {
            if (entry.is_regular_file())
            {
                found.push_back(entry.path());
            }
        }
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    else if (fs::is_regular_file(path, error))
    {
        files.push_back(path);
    }
}

// A fixed linear congruential generator: the same mutations on every machine and every run.
class CMutator
{
public:
    uint32_t Next()
    {
        m_State = m_State * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(m_State >> 33);
    }
    uint32_t Below(size_t limit) { return limit == 0 ? 0 : static_cast<uint32_t>(Next() % limit); }

    void Mutate(std::string& bytes)
    {
        for (uint32_t steps = 1 + Below(3); steps > 0; --steps)
        {
            MutateOnce(bytes);
        }
    }

private:
    void MutateOnce(std::string& bytes)
    {
        const size_t size = bytes.size();
        switch (Below(8))
        {
        case 0: // truncation, biased towards keeping most of the input
            bytes.resize(Below(4) == 0 ? Below(size + 1) : size - std::min<size_t>(size, 1 + Below(16)));
            break;
        case 1: // bit flips
            for (uint32_t flips = 1 + Below(4); flips > 0 && size > 0; --flips)
            {
                bytes[Below(size)] ^= static_cast<char>(1u << Below(8));
            }
            break;
        case 2: // one byte replaced
            if (size > 0)
            {
                bytes[Below(size)] = static_cast<char>(Next());
            }
            break;
        case 3: // a run of equal bytes inserted
            bytes.insert(Below(size + 1), std::string(1 + Below(8), static_cast<char>(Next())));
            break;
        case 4: // a range erased
            if (size > 0)
            {
                const size_t at = Below(size);
                bytes.erase(at, 1 + Below(std::min<size_t>(size - at, 64)));
            }
            break;
        case 5: // a range repeated elsewhere
            if (size > 0)
            {
                const size_t from = Below(size);
                const std::string piece = bytes.substr(from, 1 + Below(std::min<size_t>(size - from, 64)));
                bytes.insert(Below(size + 1), piece);
            }
            break;
        case 6: // a 32-bit field overwritten with a value that breaks counts and lengths
            if (size >= 4)
            {
                static const uint32_t kValues[] = {
                    0u, 1u, 0x7Fu, 0x80u, 0xFFu, 0xFFFFu, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0xFFFFFFFEu};
                uint32_t value = kValues[Below(std::size(kValues))];
                if (Below(4) == 0)
                {
                    value = static_cast<uint32_t>(size + Below(16)) - 8u;
                }
                std::memcpy(&bytes[Below(size - 3)], &value, 4);
            }
            break;
        default: // a byte nudged by a small amount
            if (size > 0)
            {
                bytes[Below(size)] += static_cast<char>(static_cast<int>(Below(33)) - 16);
            }
        }
    }

    uint64_t m_State = 0x5EEDF00Du;
};

int Usage(const char* program)
{
    std::fprintf(stderr, "usage: %s [--runs N] [--seconds S] [--seed-dir DIR]... | FILE|DIR...\n", program);
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    size_t runs = 2000;
    double seconds = 4.0;
    std::vector<fs::path> seedDirs;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if ((argument == "--runs" || argument == "--seconds" || argument == "--seed-dir") && i + 1 < argc)
        {
            const char* value = argv[++i];
            if (argument == "--runs")
                runs = std::strtoull(value, nullptr, 10);
            else if (argument == "--seconds")
                seconds = std::strtod(value, nullptr);
            else
                seedDirs.emplace_back(value);
        }
        else if (argument.rfind("--", 0) == 0)
        {
            return Usage(argv[0]);
        }
        else
        {
            inputs.emplace_back(argument);
        }
    }

    if (__sanitizer_set_death_callback != nullptr)
    {
        __sanitizer_set_death_callback(WriteCurrentInput);
    }
    Tovra::Fuzz::SetFailHook(WriteCurrentInput);
    LLVMFuzzerInitialize(&argc, &argv);

    if (!inputs.empty())
    {
        std::vector<fs::path> files;
        for (const fs::path& input : inputs)
        {
            CollectFiles(input, files);
        }
        for (size_t i = 0; i < files.size(); ++i)
        {
            std::fprintf(stderr, "running %s\n", files[i].c_str());
            RunOne(ReadFile(files[i]), i);
        }
        std::printf("fuzz smoke: %zu inputs ran\n", files.size());
        Tovra::Fuzz::ReleaseEngineRoot();
        return 0;
    }

    std::vector<std::string> seeds = Tovra::Fuzz::MakeSeeds();
    const size_t madeSeeds = seeds.size();
    for (const fs::path& folder : seedDirs)
    {
        std::vector<fs::path> files;
        CollectFiles(folder, files);
        for (const fs::path& file : files)
        {
            seeds.push_back(ReadFile(file));
        }
    }
    if (seeds.empty())
    {
        seeds.emplace_back();
    }

    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&]
    { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    size_t done = 0;
    for (; done < seeds.size(); ++done)
    {
        RunOne(seeds[done], done);
    }
    CMutator mutator;
    std::string input;
    for (; done < runs && elapsed() < seconds; ++done)
    {
        // Now and then a mutant is mutated again, to reach faults that need two changes far apart.
        if (input.empty() || mutator.Below(4) != 0)
        {
            input = seeds[mutator.Below(seeds.size())];
        }
        mutator.Mutate(input);
        if (input.size() <= Tovra::Fuzz::kMaxInputSize)
        {
            RunOne(input, done);
        }
    }
    std::printf("fuzz smoke: %zu inputs (%zu seeds made, %zu from files) in %.2f s\n", done, madeSeeds,
                seeds.size() - madeSeeds, elapsed());
    Tovra::Fuzz::ReleaseEngineRoot();
    return 0;
}
