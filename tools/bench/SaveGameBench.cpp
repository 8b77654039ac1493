// Saving and loading the saved game of a content of 40 maps with 2,000 scene objects each, beside a bare
// LZ4 pass over the same uncompressed save stream (the engine's case builds, compresses and writes the
// package, or mounts, checks, decompresses and rebuilds every map; the bare case only compresses, or
// decompresses and then creates as many plain C++ objects with their fields set). Counters: the package's
// size on disk and the uncompressed stream's size. The engine's save syncs the package and its folder to the
// disk as a player's save does, which the bare case has no counterpart of: tools/bench.sh prints its
// processor-time ratio beside the clock one. The engine writes the maps and compresses the blocks on several
// threads (TOVRA_BENCH_THREADS=1 keeps it on one); the bare case is one LZ4 pass on one thread. SmallSave is
// the save of a content of 2 maps with 1,000 objects each, less than one block of the container, beside a
// bare save of its bytes that also does the disk's part of a durable save, as the engine must: the LZ4 pass,
// then the packed bytes written to a new file that is synced, renamed over the old one and its folder synced
// ("SmallSave/bare"); "SmallSaveCompression/bare" is the LZ4 pass alone.

#include <benchmark/benchmark.h>

#include <lz4.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/FileSystem/IFileSystem.h"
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

// LZ4 over the save stream's bytes in the container's block size, into a buffer allocated once.
void SaveBare(benchmark::State& state, SSaveShape shape)
{
    std::vector<char> bytes;
    {
        CSaveScope scope(shape);
        if (!scope.m_Started || !scope.m_Content->SaveGame(false))
        {
            state.SkipWithError("no save stream");
            return;
        }
        bytes = scope.StreamBytes();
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

// The LZ4 pass over a small save's bytes, then the file as a careful program replaces a player's save: a new
// file written and synced, renamed over the old one, and the folder synced so the new name lasts.
void SmallSaveToDiskBare(benchmark::State& state)
{
    std::vector<char> bytes;
    {
        CSaveScope scope(kSmallSave);
        if (!scope.m_Started || !scope.m_Content->SaveGame(false))
        {
            state.SkipWithError("no save stream");
            return;
        }
        bytes = scope.StreamBytes();
    }
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tovra-bench-bare-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder, error);
    const std::string file = (folder / "save.dat").string();
    const std::string fresh = (folder / "save.dat.new").string();
    std::vector<char> out(LZ4_compressBound(static_cast<int>(bytes.size())));
    bool written = true;
    for (auto _ : state)
    {
        const int packed = LZ4_compress_default(bytes.data(), out.data(), static_cast<int>(bytes.size()),
                                                static_cast<int>(out.size()));
        const int descriptor = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        written = descriptor != -1 && ::write(descriptor, out.data(), static_cast<size_t>(packed)) == packed &&
                  ::fsync(descriptor) == 0 && written;
        if (descriptor != -1)
            ::close(descriptor);
        written = ::rename(fresh.c_str(), file.c_str()) == 0 && written;
        const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        written = directory != -1 && ::fsync(directory) == 0 && written;
        if (directory != -1)
            ::close(directory);
    }
    std::filesystem::remove_all(folder, error);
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
BENCHMARK_CAPTURE(SaveEngine, small, kSmallSave)
    ->Name("SmallSave/engine")
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();
BENCHMARK(SmallSaveToDiskBare)->Name("SmallSave/bare")->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(SaveBare, small, kSmallSave)
    ->Name("SmallSaveCompression/bare")
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();
BENCHMARK(LoadGameEngine)->Name("LoadGame/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadGameBare)->Name("LoadGame/bare")->Unit(benchmark::kMillisecond);
} // namespace Tovra::Bench
