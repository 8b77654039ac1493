// The package directory reader: a damaged package file loads only the entries that lie inside it, and
// every packaged file it lists reads back within its bounds.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/Source/FileSystem/CPackageCreator.h"
#include "core/Source/FileSystem/CPackageFileStream.h"
#include "core/Source/FileSystem/CPackageLoader.h"
#include "core/Source/FileSystem/PackageFormat.h"
#include "core/Source/FileSystem/SFileMapEntry.h"
#include "platform/Source/IO/MemoryStream.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;
namespace fs = std::filesystem;

namespace
{
// The loader reads a file: each process gets its own, so parallel fuzzing jobs do not share one.
const fs::path& WorkFolder()
{
    static const fs::path folder = []
    {
        // A file rewritten thousands of times: memory-backed when the machine has such a folder.
        std::error_code error;
        const fs::path base = std::getenv("TMPDIR") == nullptr && fs::is_directory("/dev/shm", error)
                                  ? fs::path("/dev/shm")
                                  : fs::temp_directory_path();
        fs::path path = base / ("tovra-fuzz-package-" + std::to_string(getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

struct SRemoveWorkFolder
{
    ~SRemoveWorkFolder()
    {
        std::error_code error;
        fs::remove_all(WorkFolder(), error);
    }
};

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A package of the streamed layout, written by the package creator.
std::string CreatorPackage(const std::vector<std::pair<std::string, std::string>>& files)
{
    CPackageCreator creator(nullptr);
    if (!creator.OpenStreamed("seed", WorkFolder().string() + "/"))
        return {};
    for (const auto& [name, content] : files)
    {
        creator.AddFile(MemoryStream::CreateFromData(content.data(), static_cast<uint32_t>(content.size()),
                                                     false, true, name.c_str()));
    }
    if (!creator.SavePackage())
        return {};
    return ReadFile(WorkFolder() / "seed.nlo");
}

// A package of the directory layout (entry count in the header, every entry before the contents).
std::string DirectoryPackage(const std::vector<std::pair<std::string, std::string>>& files)
{
    using namespace PackageFormat;
    std::string plain(kHeaderSize + files.size() * kEntrySize, '\0');
    EncodeHeader(*reinterpret_cast<uint8_t(*)[kHeaderSize]>(plain.data()),
                 static_cast<uint32_t>(files.size()));
    std::string contents;
    for (size_t i = 0; i < files.size(); ++i)
    {
        const uint32_t offset = static_cast<uint32_t>(plain.size() + contents.size());
        EncodeEntry(*reinterpret_cast<uint8_t(*)[kEntrySize]>(plain.data() + kHeaderSize + i * kEntrySize),
                    files[i].first, offset, static_cast<uint32_t>(files[i].second.size()));
        contents += files[i].second;
    }
    std::string bytes = plain + contents;
    Scramble(bytes.data(), bytes.size());
    CPackageHash hash(11);
    hash.Feed(bytes.data(), bytes.size());
    uint8_t trailer[kTrailerSize];
    EncodeTrailer(trailer, true, hash);
    return bytes + std::string(reinterpret_cast<const char*>(trailer), sizeof trailer);
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    return {
        CreatorPackage({}),
        CreatorPackage({{"sub/Data.BIN", "0123456789"}, {"empty.txt", ""}, {"b.xml", "<a x=\"1\"/>"}}),
        DirectoryPackage({{"a.nilobin", "abc"}, {"B.nilobin", "defgh"}, {"a.NILOBIN", "twice"}}),
        DirectoryPackage({}),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SRemoveWorkFolder s_Cleanup;
    if (size > Fuzz::kMaxInputSize)
        return 0;
    const fs::path folder = WorkFolder() / "input";
    {
        std::ofstream out(folder.string() + ".nlo", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    // The integrity test over the same bytes, then the directory with and without it.
    CheckPackageStream(*Fuzz::StreamOn(data, size), true);
    CheckPackageStream(*Fuzz::StreamOn(data, size), false);
    for (const bool check : {true, false})
    {
        auto loader = std::make_shared<CPackageLoader>(folder.string(), true);
        CFileMap map;
        if (!loader->TryToLoadPackage(map, check))
            continue;
        map.ForEach(
            [&](const std::shared_ptr<SFileMapEntry>& entry)
            {
                auto stream = CPackageFileStream::Create(entry);
                if (!stream)
                    return;
                const uint32_t length = stream->GetSize();
                TV_FUZZ_CHECK(length <= size, "a listed file is larger than the package");
                std::vector<uint8_t> content(length + 1);
                stream->Read(content.data(), length + 1);
                stream->Seek(static_cast<int32_t>(length / 2), SEEK_ORIGIN_BEGIN);
                stream->Read(content.data(), length);
            });
    }
    return 0;
}
