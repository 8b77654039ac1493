// Saving and loading the saved game of a content of 40 maps with 2,000 scene objects each. The engine's save
// builds the object stream, compresses it, scrambles and hashes the package's bytes with the package's keyed
// hash, writes the package as a new file, syncs it, renames it over the old one and syncs the folder; the
// engine's load mounts, checks, decompresses and rebuilds every map. The save's bare side ("SaveGame/bare")
// does the package's part of that work on one thread over the same uncompressed stream: LZ4 in the
// container's block size, the compressed bytes scrambled, hashed and written to a new file that is synced,
// renamed over the old one and its folder synced; "SaveGameCompression/bare" is the LZ4 pass alone. The
// load's bare side decompresses and then creates as many plain C++ objects with their fields set. Counters:
// the package's size on disk and the uncompressed stream's size. The engine writes the maps and compresses
// the blocks on several threads (TOVRA_BENCH_THREADS=1 keeps it on one): tools/bench.sh prints the
// processor-time ratio beside the clock one, the processor time being that of every thread of the process.
// "SaveGamePaired" times the engine's save and the bare one in alternating rounds, so that both meet the same
// moment of a shared machine. SmallSave is the save of a content of 2 maps with 1,000 objects each, less
// than one block of the container, beside a bare save of its bytes that also does the disk's part of a
// durable save: the LZ4 pass, then the packed bytes written to a new file that is synced, renamed over the
// old one and its folder synced ("SmallSave/bare"); "SmallSaveCompression/bare" is the LZ4 pass alone.

#include <benchmark/benchmark.h>

#include <lz4.h>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/FileSystem/PackageFormat.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "platform/Source/IO/CompressedStream.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/Threads/ParallelParts.h"
#include "tools/bench/BenchEngineScope.h"
#include "tools/bench/PlainObjects.h"
#include "tools/bench/BenchPairing.h"

namespace Tovra::Bench
{
namespace
{
// Every 50th object opens a group under the root; the rest go into the latest group.
constexpr int kGroupEvery = 50;

// The maps of a content and the objects of each.
struct SSaveShape
{
    int m_Maps;
    int m_ObjectsPerMap;
};
constexpr SSaveShape kLargeSave{40, 2000};
constexpr SSaveShape kSmallSave{2, 1000};

std::string MapXml(int map, int objects)
{
    std::string xml = "<HIERARCHY><OBJECT NAME=\"map" + std::to_string(map) +
                      "\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" + GuidToString(NewNiloGuid()) + "\">";
    for (int i = 0; i < objects; i += kGroupEvery)
    {
        xml += "<OBJECT NAME=\"group" + std::to_string(i) + "\" CLASSNAME=\"CHierarchyObject\" GUID=\"" +
               GuidToString(NewNiloGuid()) + "\">";
        for (int j = 1; j < kGroupEvery; ++j)
            xml += "<OBJECT NAME=\"object" + std::to_string(i + j) +
                   "\" CLASSNAME=\"CHierarchyObject\" GUID=\"" + GuidToString(NewNiloGuid()) + "\"/>";
        xml += "</OBJECT>";
    }
    return xml + "</OBJECT></HIERARCHY>";
}

// An engine root, a project with one content of loaded maps and a player with a save index, in a temporary
// folder that lives for one benchmark run.
class CSaveScope
{
    CBenchEngineScope m_Engine;

public:
    explicit CSaveScope(SSaveShape shape)
        : m_Engine("tovra_bench_savegame",
                   [shape](const std::filesystem::path& folder)
                   {
                       setenv("XDG_DATA_HOME", (folder / "userdata").c_str(), 1);
                       for (int map = 0; map < shape.m_Maps; ++map)
                           std::ofstream(folder / "content" / ("map" + std::to_string(map) + ".nilomap"))
                               << MapXml(map, shape.m_ObjectsPerMap);
                   }),
          m_Shape(shape)
    {
        if (!m_Engine.IsStarted())
            return;
        m_Hierarchy = CHierarchy::Create(false, false);
        m_Project = m_Hierarchy->CreateObject<CProject>("bench", nullptr);
        m_Content = m_Hierarchy->CreateObject<CProject_GameContent>("Standard", m_Project);
        for (int map = 0; map < shape.m_Maps; ++map)
        {
            auto node = m_Hierarchy->CreateObject<CProject_Location>("map" + std::to_string(map), m_Content);
            node->SetFileName("map" + std::to_string(map) + ".nilomap");
        }
        std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
        if (!profiles)
            return;
        profiles->SetProject(m_Project);
        profiles->SetGameFolder("Bench/CE");
        profiles->SetCompanyFolder("Halvane");
        profiles->LoadProfiles();
        std::shared_ptr<CProfile> player = profiles->CreateNewProfile("Bench");
        profiles->SetActiveProfile(player);
        player->SetSaveDataIndex(1);
        m_Project->RegisterGameContents();
        m_Project->SetCurrentGameContent(m_Content);
        m_Content->LoadGame(false);
        m_Started = true;
    }
    ~CSaveScope()
    {
        if (m_Content)
            m_Content->UnloadGame();
        if (m_Hierarchy)
            m_Hierarchy->Finalize();
    }
    CSaveScope(const CSaveScope&) = delete;
    CSaveScope& operator=(const CSaveScope&) = delete;

    std::filesystem::path SaveFile() const
    {
        return m_Engine.GetFolder() / "userdata" / "Halvane" / "Bench" / "CE" / "profile" / "Save_01.nlo";
    }
    // The uncompressed object stream of the save just written.
    std::vector<char> StreamBytes() const
    {
        std::shared_ptr<IFileSystem> files = m_Engine.Root()->GetFileSystem();
        const std::string package = (SaveFile().parent_path() / "Save_01").string();
        std::vector<char> bytes;
        if (!files->AddPackage(package, true))
            return bytes;
        std::shared_ptr<IStreamReader> reader = files->OpenStreamQuiet("Save_01_CompleteSave.bin");
        std::shared_ptr<IStream> packed = reader ? reader->GetStream() : nullptr;
        std::shared_ptr<IStream> plain = packed ? DecompressStream(packed.get()) : nullptr;
        if (plain)
            bytes.assign(reinterpret_cast<const char*>(plain->GetData()),
                         reinterpret_cast<const char*>(plain->GetData()) + plain->GetSize());
        files->RemovePackage(package);
        return bytes;
    }

    bool m_Started = false;
    const SSaveShape m_Shape;
    std::shared_ptr<CProject_GameContent> m_Content;

private:
    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CProject> m_Project;
};

void SetSizeCounters(benchmark::State& state, const CSaveScope& scope, size_t streamBytes)
{
    std::error_code error;
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(scope.SaveFile(), error));
    state.counters["stream_bytes"] = static_cast<double>(streamBytes);
    state.counters["objects"] = scope.m_Shape.m_Maps * scope.m_Shape.m_ObjectsPerMap;
}

void SaveEngine(benchmark::State& state, SSaveShape shape)
{
    // TOVRA_BENCH_THREADS=1 measures the save on one thread, to compare against.
    if (const char* threads = std::getenv("TOVRA_BENCH_THREADS"))
        SetParallelThreadLimit(static_cast<uint32_t>(std::strtoul(threads, nullptr, 10)));
    CSaveScope scope(shape);
    if (!scope.m_Started)
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    for (auto _ : state)
    {
        if (!scope.m_Content->SaveGame(false))
        {
            state.SkipWithError("the save failed");
            return;
        }
    }
    SetParallelThreadLimit(0);
    SetSizeCounters(state, scope, scope.StreamBytes().size());
}

// The uncompressed stream of a save of the shape, made by the engine once.
std::vector<char> SavedStream(SSaveShape shape)
{
    CSaveScope scope(shape);
    if (!scope.m_Started || !scope.m_Content->SaveGame(false))
        return {};
    return scope.StreamBytes();
}

// LZ4 over the save stream's bytes in the container's block size, into a buffer allocated once.
void SaveCompressionBare(benchmark::State& state, SSaveShape shape)
{
    const std::vector<char> bytes = SavedStream(shape);
    if (bytes.empty())
    {
        state.SkipWithError("no save stream");
        return;
    }
    std::vector<char> out(LZ4_compressBound(kCompressedStreamBlockSize));
    size_t total = 0;
    for (auto _ : state)
    {
        total = 0;
        for (size_t at = 0; at < bytes.size(); at += kCompressedStreamBlockSize)
        {
            const int length =
                static_cast<int>(std::min<size_t>(kCompressedStreamBlockSize, bytes.size() - at));
            total +=
                LZ4_compress_default(bytes.data() + at, out.data(), length, static_cast<int>(out.size()));
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["compressed_bytes"] = static_cast<double>(total);
    state.counters["stream_bytes"] = static_cast<double>(bytes.size());
}

// A file replaced as a careful program replaces a player's save, in a temporary folder of its own: a new file
// written and synced, renamed over the old one, and the folder synced so the new name lasts.
class CBareSaveFolder
{
public:
    explicit CBareSaveFolder(const char* name)
        : m_Folder(std::filesystem::temp_directory_path() /
                   (std::string("tovra-bench-") + name + "-" + std::to_string(::getpid()))),
          m_File((m_Folder / "save.dat").string()), m_Fresh((m_Folder / "save.dat.new").string())
    {
        std::error_code error;
        std::filesystem::create_directories(m_Folder, error);
    }
    ~CBareSaveFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }
    CBareSaveFolder(const CBareSaveFolder&) = delete;
    CBareSaveFolder& operator=(const CBareSaveFolder&) = delete;

    // write(descriptor) puts the file's bytes; false when any step failed.
    template <typename Write>
    bool Replace(Write&& write)
    {
        const int descriptor = ::open(m_Fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        bool written = descriptor != -1 && write(descriptor) && ::fsync(descriptor) == 0;
        if (descriptor != -1)
            ::close(descriptor);
        written = ::rename(m_Fresh.c_str(), m_File.c_str()) == 0 && written;
        const int directory = ::open(m_Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        written = directory != -1 && ::fsync(directory) == 0 && written;
        if (directory != -1)
            ::close(directory);
        return written;
    }

private:
    std::filesystem::path m_Folder;
    std::string m_File;
    std::string m_Fresh;
};

bool WriteAll(int descriptor, const void* bytes, size_t count)
{
    return ::write(descriptor, bytes, count) == static_cast<ssize_t>(count);
}

// The package's part of a save, bare, on one thread: the stream's blocks compressed by LZ4 behind their two
// sizes, as the container holds them; then the compressed bytes, a piece at a time, scrambled, fed into the
// package's keyed hash while the piece is in the cache, and written, the hash's trailer last; the file synced,
// renamed and its folder synced.
class CBarePackageSave
{
public:
    explicit CBarePackageSave(std::vector<char> stream)
        : m_Stream(std::move(stream)),
          m_Packed(((m_Stream.size() + kCompressedStreamBlockSize - 1) / kCompressedStreamBlockSize) *
                   (8 + LZ4_compressBound(kCompressedStreamBlockSize))),
          m_Piece(256 * 1024), m_Folder("bare-package-save")
    {
    }

    bool Save()
    {
        m_PackedSize = 0;
        for (size_t at = 0; at < m_Stream.size(); at += kCompressedStreamBlockSize)
        {
            const int length =
                static_cast<int>(std::min<size_t>(kCompressedStreamBlockSize, m_Stream.size() - at));
            char* slot = m_Packed.data() + m_PackedSize;
            const int packed = LZ4_compress_default(m_Stream.data() + at, slot + 8, length,
                                                    LZ4_compressBound(kCompressedStreamBlockSize));
            if (packed <= 0)
                return false;
            std::memcpy(slot, &packed, 4);
            std::memcpy(slot + 4, &length, 4);
            m_PackedSize += 8 + static_cast<size_t>(packed);
        }
        return m_Folder.Replace(
            [this](int descriptor)
            {
                PackageFormat::CPackageHash hash(0);
                for (size_t at = 0; at < m_PackedSize; at += m_Piece.size())
                {
                    const size_t count = std::min(m_Piece.size(), m_PackedSize - at);
                    PackageFormat::ScrambleInto(m_Piece.data(), m_Packed.data() + at, count);
                    hash.Feed(m_Piece.data(), count);
                    if (!WriteAll(descriptor, m_Piece.data(), count))
                        return false;
                }
                uint8_t trailer[PackageFormat::kTrailerSize];
                PackageFormat::EncodeTrailer(trailer, true, hash);
                return WriteAll(descriptor, trailer, sizeof trailer);
            });
    }

    size_t GetStreamSize() const { return m_Stream.size(); }
    size_t GetPackedSize() const { return m_PackedSize; }

private:
    std::vector<char> m_Stream;
    std::vector<char> m_Packed;
    size_t m_PackedSize = 0;
    std::vector<uint8_t> m_Piece;
    CBareSaveFolder m_Folder;
};

void SaveBare(benchmark::State& state, SSaveShape shape)
{
    CBarePackageSave bare(SavedStream(shape));
    if (bare.GetStreamSize() == 0)
    {
        state.SkipWithError("no save stream");
        return;
    }
    for (auto _ : state)
    {
        if (!bare.Save())
        {
            state.SkipWithError("the bare save could not write its file");
            return;
        }
    }
    state.counters["compressed_bytes"] = static_cast<double>(bare.GetPackedSize());
    state.counters["stream_bytes"] = static_cast<double>(bare.GetStreamSize());
}

// The two sides of SaveGame run their repetitions seconds apart, and the machine's speed changes between
// them when other work shares it. Here each round times two saves of the engine and then two bare ones (the
// order swapped each round), by the processor time of the whole process and by the clock; the figures are
// the medians of the rounds' own ratios.
void SaveGamePaired(benchmark::State& state)
{
    if (const char* threads = std::getenv("TOVRA_BENCH_THREADS"))
        SetParallelThreadLimit(static_cast<uint32_t>(std::strtoul(threads, nullptr, 10)));
    CSaveScope scope(kLargeSave);
    if (!scope.m_Started || !scope.m_Content->SaveGame(false))
    {
        state.SkipWithError("no save stream");
        return;
    }
    CBarePackageSave bare(scope.StreamBytes());
    MeasurePaired(
        state, 2, [&] { return scope.m_Content->SaveGame(false); }, [&] { return bare.Save(); },
        "a side could not save");
    SetParallelThreadLimit(0);
}

// The LZ4 pass over a small save's bytes, then the packed bytes replace the file as a careful program
// replaces a player's save.
void SmallSaveToDiskBare(benchmark::State& state)
{
    const std::vector<char> bytes = SavedStream(kSmallSave);
    if (bytes.empty())
    {
        state.SkipWithError("no save stream");
        return;
    }
    CBareSaveFolder folder("bare-save");
    std::vector<char> out(LZ4_compressBound(static_cast<int>(bytes.size())));
    bool written = true;
    for (auto _ : state)
    {
        const int packed = LZ4_compress_default(bytes.data(), out.data(), static_cast<int>(bytes.size()),
                                                static_cast<int>(out.size()));
        written = folder.Replace([&](int descriptor)
                                 { return WriteAll(descriptor, out.data(), static_cast<size_t>(packed)); }) &&
                  written;
    }
    if (!written)
        state.SkipWithError("the bare save could not write its file");
    state.counters["stream_bytes"] = static_cast<double>(bytes.size());
}

void LoadGameEngine(benchmark::State& state)
{
    CSaveScope scope(kLargeSave);
    if (!scope.m_Started || !scope.m_Content->SaveGame(false))
    {
        state.SkipWithError("no save to load");
        return;
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        scope.m_Content->UnloadGame();
        state.ResumeTiming();
        scope.m_Content->LoadGame(true);
    }
    SetSizeCounters(state, scope, scope.StreamBytes().size());
}

void LoadGameBare(benchmark::State& state)
{
    std::vector<char> bytes;
    {
        CSaveScope scope(kLargeSave);
        if (!scope.m_Started || !scope.m_Content->SaveGame(false))
        {
            state.SkipWithError("no save stream");
            return;
        }
        bytes = scope.StreamBytes();
    }
    struct SBlock
    {
        std::vector<char> m_Packed;
        int m_Size = 0;
    };
    std::vector<SBlock> blocks;
    std::vector<char> scratch(LZ4_compressBound(kCompressedStreamBlockSize));
    for (size_t at = 0; at < bytes.size(); at += kCompressedStreamBlockSize)
    {
        const int length = static_cast<int>(std::min<size_t>(kCompressedStreamBlockSize, bytes.size() - at));
        const int packed =
            LZ4_compress_default(bytes.data() + at, scratch.data(), length, static_cast<int>(scratch.size()));
        blocks.push_back({std::vector<char>(scratch.begin(), scratch.begin() + packed), length});
    }
    std::vector<char> out(bytes.size());
    for (auto _ : state)
    {
        size_t total = 0;
        for (const SBlock& block : blocks)
            total += LZ4_decompress_safe(block.m_Packed.data(), out.data() + total,
                                         static_cast<int>(block.m_Packed.size()), block.m_Size);
        PlainObjects objects;
        for (int map = 0; map < kLargeSave.m_Maps; ++map)
            CreatePlainTree(kLargeSave.m_ObjectsPerMap, kGroupEvery,
                            reinterpret_cast<const uint8_t*>(out.data()), objects);
        benchmark::DoNotOptimize(objects.data());
        benchmark::DoNotOptimize(total);
    }
    state.counters["stream_bytes"] = static_cast<double>(bytes.size());
}
} // namespace

// The engine's save writes its maps and compresses its blocks on several threads: the processor time of
// the whole process is what it costs, not that of the thread that waits for them.
BENCHMARK_CAPTURE(SaveEngine, large, kLargeSave)
    ->Name("SaveGame/engine")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(SaveBare, large, kLargeSave)
    ->Name("SaveGame/bare")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(SaveCompressionBare, large, kLargeSave)
    ->Name("SaveGameCompression/bare")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
// 21 rounds (20 counted) of two saves a side: about 3 s.
BENCHMARK(SaveGamePaired)->Name("SaveGamePaired")->Unit(benchmark::kMillisecond)->Iterations(21);
BENCHMARK_CAPTURE(SaveEngine, small, kSmallSave)
    ->Name("SmallSave/engine")
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();
BENCHMARK(SmallSaveToDiskBare)->Name("SmallSave/bare")->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(SaveCompressionBare, small, kSmallSave)
    ->Name("SmallSaveCompression/bare")
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();
BENCHMARK(LoadGameEngine)->Name("LoadGame/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadGameBare)->Name("LoadGame/bare")->Unit(benchmark::kMillisecond);
} // namespace Tovra::Bench
