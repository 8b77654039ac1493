#include "tests/fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/Source/RTTI/CRTTISystem.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/Platform/Logger.h"

namespace Tovra::Fuzz
{
namespace
{
void (*s_FailHook)() = nullptr;
} // namespace

void Fail(const char* why)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", why);
    if (s_FailHook != nullptr)
        s_FailHook();
    std::abort();
}

void SetFailHook(void (*hook)())
{
    s_FailHook = hook;
}

std::shared_ptr<IStream> StreamOn(const uint8_t* data, size_t size)
{
    return MemoryStream::CreateFromData(data, static_cast<uint32_t>(size), false, false);
}

std::shared_ptr<IStreamReader> ReaderOn(const uint8_t* data, size_t size)
{
    return StreamReader::Create(StreamOn(data, size), true);
}

std::string BytesOf(IStream& stream)
{
    if (stream.GetData() == nullptr)
    {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}
} // namespace Tovra::Fuzz

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    using namespace Tovra;
    // Every refused input logs; writing those lines would cost more than the parsing.
    if (auto logger = GetLogger())
    {
        logger->SetSinkFlags(0);
    }
    RegisterStaticTypes();

    if (const char* folder = std::getenv("TOVRA_FUZZ_SEED_DIR"); folder != nullptr && *folder != '\0')
    {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::vector<std::string> seeds = Fuzz::MakeSeeds();
        for (size_t i = 0; i < seeds.size(); ++i)
        {
            char name[32];
            std::snprintf(name, sizeof name, "seed-%03zu", i);
            std::ofstream(std::filesystem::path(folder) / name, std::ios::binary) << seeds[i];
        }
        std::fprintf(stderr, "wrote %zu seeds to %s\n", seeds.size(), folder);
    }
    return 0;
}
