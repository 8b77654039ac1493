// Saving and loading the saved game of a content of 40 maps with 2,000 scene objects each. The engine's save
// builds the object stream, compresses it, scrambles and hashes the package's bytes with the package's keyed
// hash, writes the package as a new file, syncs it, renames it over the old one and syncs the folder; the
// engine's load mounts, checks, decompresses and rebuilds every map. The save's bare side ("SaveGame/bare")
// does the package's part of that work on one thread over the same uncompressed stream: LZ4 in the
// container's block size, the compressed bytes scrambled, hashed and written to a new file that is synced,
// renamed over the old one and its folder synced; "SaveGameCompression/bare" is the LZ4 pass alone.
// "SaveGameRecords/bare" also does the walk the engine's save must and the bare one above leaves out: as
// many plain objects as the content has, in trees of the same shape, walked and written as records of the
// engine's layout with memcpy, and then the package's part over the bytes it wrote. The
// load's bare side decompresses and then creates as many plain C++ objects with their fields set. Counters:
// the package's size on disk and the uncompressed stream's size. The engine's save runs on its own thread
// and lets go of the backup it replaced on another: tools/bench.sh prints the processor-time ratio beside
// the clock one, the processor time being that of every thread of the process (TOVRA_BENCH_THREADS caps the
// threads of the process's other parallel work). "SaveGameThreads" says where each side's processor time
// goes, thread by thread.
// "SaveGamePaired" times the engine's save and the bare one in alternating rounds, so that both meet the same
// moment of a shared machine, and "SaveGameRecordsPaired" the engine's against the one that writes records.
// SmallSave is the save of a content of 2 maps with 1,000 objects each, less than one block of the container,
// beside a bare save of its bytes that also does the disk's part of a durable save: the LZ4 pass, then the packed bytes written to a new file that is synced, renamed over the
// old one and its folder synced ("SmallSave/bare"); "SmallSaveCompression/bare" is the LZ4 pass alone.

#include <benchmark/benchmark.h>

#include <lz4.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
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

// TOVRA_BENCH_THREADS=1 measures the save on one thread, to compare against.
void ApplyBenchThreadLimit()
{
    if (const char* threads = std::getenv("TOVRA_BENCH_THREADS"))
        SetParallelThreadLimit(static_cast<uint32_t>(std::strtoul(threads, nullptr, 10)));
}

void SaveEngine(benchmark::State& state, SSaveShape shape)
{
    ApplyBenchThreadLimit();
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
        for (size_t at = 0; at < m_Size; at += kCompressedStreamBlockSize)
        {
            const int length = static_cast<int>(std::min<size_t>(kCompressedStreamBlockSize, m_Size - at));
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

    size_t GetStreamSize() const { return m_Size; }
    size_t GetPackedSize() const { return m_PackedSize; }
    // The room of the stream the next Save packs, for a side that writes it anew each time, and how much of
    // it that side wrote (at most the room's size).
    std::vector<char>& Stream() { return m_Stream; }
    void SetStreamSize(size_t size) { m_Size = std::min(size, m_Stream.size()); }

private:
    std::vector<char> m_Stream;
    size_t m_Size = m_Stream.size();
    std::vector<char> m_Packed;
    size_t m_PackedSize = 0;
    std::vector<uint8_t> m_Piece;
    CBareSaveFolder m_Folder;
};

// A scene object as a program without reflection would keep it for its save: its class's number, name,
// identifier, flags and children; each a heap block of its own, as the engine's objects are.
struct SPlainSaved
{
    uint32_t m_ClassNumber = 0;
    uint8_t m_Flags = 0;
    uint8_t m_Guid[16] = {};
    std::string m_Name;
    std::vector<SPlainSaved*> m_Children;
};

// The save's bare side that also does the object walk the engine must: plain trees of the benchmark's shape
// (a root a map, a group every 50th object, the rest in the latest group), walked depth first and written as
// records of the engine's layout with memcpy (a chunk head patched with its size, the class's number, the
// name, the identifier, the flags, an object record of its defaults, the count of children), each map's
// identifiers listed ahead of its records; then the package's part of CBarePackageSave over those bytes.
class CBareRecordsSave
{
public:
    explicit CBareRecordsSave(SSaveShape shape) : m_Package(std::vector<char>(RoomFor(shape)))
    {
        for (int map = 0; map < shape.m_Maps; ++map)
        {
            SPlainSaved* root = NewObject("map" + std::to_string(map), nullptr);
            m_Roots.push_back(root);
            SPlainSaved* group = nullptr;
            for (int i = 0; i < shape.m_ObjectsPerMap; ++i)
            {
                if (i % kGroupEvery == 0)
                    group = NewObject("group" + std::to_string(i), root);
                else
                    NewObject("object" + std::to_string(i), group);
            }
        }
        m_Guids.reserve((static_cast<size_t>(shape.m_ObjectsPerMap) + 1) * 16);
    }

    bool Save()
    {
        std::vector<char>& stream = m_Package.Stream();
        m_Out = reinterpret_cast<uint8_t*>(stream.data());
        m_End = m_Out + stream.size();
        m_At = m_Out;
        for (const SPlainSaved* root : m_Roots)
        {
            // The map's chunk, its name, the hierarchy's chunk, the count and the identifiers' room ahead.
            const size_t mapChunk = BeginChunk(8, 0, false);
            PutName(root->m_Name);
            const size_t hierarchyChunk = BeginChunk(7, 1, false);
            m_Guids.clear();
            uint8_t* count = m_At;
            m_At += 4;
            uint8_t* room = m_At;
            m_At += m_LastCount * 16;
            const uint32_t one = 1;
            Put(&one, 4);
            if (!WriteObject(*root))
                return false;
            const auto objects = static_cast<uint32_t>(m_Guids.size() / 16);
            if (objects != m_LastCount)
                return false;
            std::memcpy(count, &objects, 4);
            std::memcpy(room, m_Guids.data(), m_Guids.size());
            EndChunk(hierarchyChunk, false);
            EndChunk(mapChunk, false);
        }
        m_Package.SetStreamSize(static_cast<size_t>(m_At - m_Out));
        return m_Package.Save();
    }

    size_t GetStreamSize() const { return m_Package.GetStreamSize(); }
    size_t GetPackedSize() const { return m_Package.GetPackedSize(); }
    // The first save lists every map's identifiers once, and the room ahead of the records is fitted.
    bool Prepare()
    {
        m_LastCount = 0;
        for (const SPlainSaved* root : m_Roots)
            m_LastCount = std::max(m_LastCount, CountObjects(*root));
        return Save();
    }

private:
    static size_t RoomFor(SSaveShape shape)
    {
        // A generous bound of a record's bytes: head, class, name, identifier and its listing, the rest.
        return static_cast<size_t>(shape.m_Maps) * (static_cast<size_t>(shape.m_ObjectsPerMap) + 1) * 96 + 4096;
    }
    static uint32_t CountObjects(const SPlainSaved& object)
    {
        uint32_t count = 1;
        for (const SPlainSaved* child : object.m_Children)
            count += CountObjects(*child);
        return count;
    }

    SPlainSaved* NewObject(std::string name, SPlainSaved* parent)
    {
        m_Objects.push_back(std::make_unique<SPlainSaved>());
        SPlainSaved* object = m_Objects.back().get();
        object->m_ClassNumber = parent == nullptr ? 300 : 301;
        object->m_Name = std::move(name);
        const NILO_GUID guid = NewNiloGuid();
        std::memcpy(object->m_Guid, &guid, 16);
        if (parent != nullptr)
            parent->m_Children.push_back(object);
        return object;
    }

    bool HasRoom(size_t count) const { return static_cast<size_t>(m_End - m_At) >= count; }
    void Put(const void* bytes, size_t count)
    {
        std::memcpy(m_At, bytes, count);
        m_At += count;
    }
    void PutName(const std::string& name)
    {
        *m_At++ = static_cast<uint8_t>(name.size());
        Put(name.data(), name.size());
    }
    size_t BeginChunk(uint8_t id, uint8_t version, bool shortSize)
    {
        const size_t at = static_cast<size_t>(m_At - m_Out);
        *m_At = static_cast<uint8_t>(id | (version << 4) | (shortSize ? 0x80 : 0));
        m_At += shortSize ? 3 : 4;
        return at;
    }
    void EndChunk(size_t at, bool shortSize)
    {
        const auto size = static_cast<uint32_t>(static_cast<size_t>(m_At - m_Out) - at);
        std::memcpy(m_Out + at + 1, &size, shortSize ? 2 : 3);
    }

    bool WriteObject(const SPlainSaved& object)
    {
        // The longest record head: chunk, class, a name of 127 bytes, identifier, flags, record, count.
        if (!HasRoom(4 + 2 + 128 + 16 + 1 + 7 + 5) || object.m_Name.size() > 0x7F)
            return false;
        m_Guids.insert(m_Guids.end(), object.m_Guid, object.m_Guid + 16);
        const bool leaf = object.m_Children.empty();
        const size_t chunk = BeginChunk(2, 1, leaf);
        *m_At++ = static_cast<uint8_t>(0x80 | (object.m_ClassNumber >> 8));
        *m_At++ = static_cast<uint8_t>(object.m_ClassNumber);
        PutName(object.m_Name);
        Put(object.m_Guid, 16);
        *m_At++ = object.m_Flags;
        static constexpr uint8_t kDefaults[7] = {0x24, 7, 0, 0, 0, 0, 0};
        Put(kDefaults, sizeof kDefaults);
        *m_At++ = static_cast<uint8_t>(std::min<size_t>(object.m_Children.size(), 0x7F));
        for (const SPlainSaved* child : object.m_Children)
        {
            if (!WriteObject(*child))
                return false;
        }
        EndChunk(chunk, leaf);
        return true;
    }

    CBarePackageSave m_Package;
    std::vector<std::unique_ptr<SPlainSaved>> m_Objects;
    std::vector<SPlainSaved*> m_Roots;
    std::vector<uint8_t> m_Guids;
    uint32_t m_LastCount = 0;
    uint8_t* m_Out = nullptr;
    uint8_t* m_End = nullptr;
    uint8_t* m_At = nullptr;
};

void SaveRecordsBare(benchmark::State& state, SSaveShape shape)
{
    CBareRecordsSave bare(shape);
    if (!bare.Prepare())
    {
        state.SkipWithError("the bare save could not write its records or its file");
        return;
    }
    for (auto _ : state)
    {
        if (!bare.Save())
        {
            state.SkipWithError("the bare save could not write its records or its file");
            return;
        }
    }
    state.counters["compressed_bytes"] = static_cast<double>(bare.GetPackedSize());
    state.counters["stream_bytes"] = static_cast<double>(bare.GetStreamSize());
}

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

// The bare side copies the stream a first save left, so a case starts only once there is one.
bool FirstSaveMade(benchmark::State& state, CSaveScope& scope)
{
    if (scope.m_Started && scope.m_Content->SaveGame(false))
        return true;
    state.SkipWithError("no save stream");
    return false;
}

// The two sides of SaveGame run their repetitions seconds apart, and the machine's speed changes between
// them when other work shares it. Here each round times two saves of the engine and then two bare ones (the
// order swapped each round), by the processor time of the whole process and by the clock; the figures are
// the medians of the rounds' own ratios.
void SaveGamePaired(benchmark::State& state)
{
    ApplyBenchThreadLimit();
    CSaveScope scope(kLargeSave);
    if (!FirstSaveMade(state, scope))
        return;
    CBarePackageSave bare(scope.StreamBytes());
    MeasurePaired(
        state, 2, [&] { return scope.m_Content->SaveGame(false); }, [&] { return bare.Save(); },
        "a side could not save");
    SetParallelThreadLimit(0);
}

// Where the processor time of a save goes, thread by thread: the run time the scheduler counted for each
// thread of the process (/proc/self/task/*/schedstat) and its user and system split (stat, in the clock's
// ticks, so only roughly), over rounds of two engine saves and two bare ones, as SaveGamePaired. Each side's
// time on the main thread and on the others together, and its page faults, are counters, a save each;
// every thread's own figures go to standard error. Work a side leaves running on another thread when its
// turn ends (the engine's release of the backup it replaced) counts in the turn that follows.
struct SThreadTimes
{
    double m_RunMs = 0.0;
    double m_UserMs = 0.0;
    double m_SystemMs = 0.0;
    uint64_t m_Switches = 0;
};

std::map<int, SThreadTimes> ReadThreadTimes()
{
    std::map<int, SThreadTimes> times;
    const double tick = 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error))
    {
        const int tid = std::atoi(entry.path().filename().c_str());
        SThreadTimes& thread = times[tid];
        std::ifstream schedstat(entry.path() / "schedstat");
        uint64_t runNs = 0, waitNs = 0, slices = 0;
        schedstat >> runNs >> waitNs >> slices;
        thread.m_RunMs = static_cast<double>(runNs) * 1e-6;
        thread.m_Switches = slices;
        std::ifstream statFile(entry.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
        const size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(close + 2));
        std::string field;
        // Fields 3 to 13, then utime and stime.
        for (int i = 3; i <= 13; ++i)
            fields >> field;
        double user = 0, system = 0;
        fields >> user >> system;
        thread.m_UserMs = user * tick;
        thread.m_SystemMs = system * tick;
    }
    return times;
}

void AddThreadTimes(std::map<int, SThreadTimes>& sum, const std::map<int, SThreadTimes>& before,
                    const std::map<int, SThreadTimes>& after)
{
    for (const auto& [tid, late] : after)
    {
        const auto early = before.find(tid);
        const SThreadTimes start = early == before.end() ? SThreadTimes{} : early->second;
        SThreadTimes& into = sum[tid];
        into.m_RunMs += late.m_RunMs - start.m_RunMs;
        into.m_UserMs += late.m_UserMs - start.m_UserMs;
        into.m_SystemMs += late.m_SystemMs - start.m_SystemMs;
        into.m_Switches += late.m_Switches - start.m_Switches;
    }
}

void SaveGameThreads(benchmark::State& state)
{
    ApplyBenchThreadLimit();
    CSaveScope scope(kLargeSave);
    if (!FirstSaveMade(state, scope))
        return;
    CBarePackageSave bare(scope.StreamBytes());
    const int mainThread = static_cast<int>(::gettid());
    std::map<int, SThreadTimes> engine;
    std::map<int, SThreadTimes> bareSide;
    rusage engineUsage{};
    rusage bareUsage{};
    int saves = 0;
    for (auto _ : state)
    {
        for (int side = 0; side < 2; ++side)
        {
            const bool engineSide = (side == 0) == (saves % 2 == 0);
            rusage usageBefore{};
            getrusage(RUSAGE_SELF, &usageBefore);
            const std::map<int, SThreadTimes> before = ReadThreadTimes();
            for (int i = 0; i < 2; ++i)
            {
                if (!(engineSide ? scope.m_Content->SaveGame(false) : bare.Save()))
                {
                    state.SkipWithError("a side could not save");
                    return;
                }
            }
            const std::map<int, SThreadTimes> after = ReadThreadTimes();
            rusage usageAfter{};
            getrusage(RUSAGE_SELF, &usageAfter);
            // The first round touches both sides' memory for the first time and is left out.
            if (saves == 0)
                continue;
            AddThreadTimes(engineSide ? engine : bareSide, before, after);
            rusage& usage = engineSide ? engineUsage : bareUsage;
            usage.ru_minflt += usageAfter.ru_minflt - usageBefore.ru_minflt;
            usage.ru_nvcsw += usageAfter.ru_nvcsw - usageBefore.ru_nvcsw;
            usage.ru_nivcsw += usageAfter.ru_nivcsw - usageBefore.ru_nivcsw;
        }
        saves += 2;
    }
    SetParallelThreadLimit(0);
    // Saves a side, in the rounds counted.
    saves -= 2;
    if (saves <= 0)
    {
        state.SkipWithError("the probe needs two rounds at least");
        return;
    }
    const auto report = [&](const char* side, const std::map<int, SThreadTimes>& times, const rusage& usage)
    {
        double main = 0.0, others = 0.0;
        for (const auto& [tid, thread] : times)
        {
            if (thread.m_RunMs <= 0.0)
                continue;
            (tid == mainThread ? main : others) += thread.m_RunMs / saves;
            std::fprintf(stderr, "%s thread %d%s: %.3f ms a save (user %.2f, system %.2f by ticks), %.1f slices\n",
                         side, tid, tid == mainThread ? " (main)" : "", thread.m_RunMs / saves,
                         thread.m_UserMs / saves, thread.m_SystemMs / saves,
                         static_cast<double>(thread.m_Switches) / saves);
        }
        std::fprintf(stderr, "%s: main %.3f ms, others %.3f ms, faults %.1f, voluntary %.1f, involuntary %.1f a save\n",
                     side, main, others, static_cast<double>(usage.ru_minflt) / saves,
                     static_cast<double>(usage.ru_nvcsw) / saves, static_cast<double>(usage.ru_nivcsw) / saves);
        state.counters[std::string(side) + "_main_ms"] = main;
        state.counters[std::string(side) + "_others_ms"] = others;
        state.counters[std::string(side) + "_faults"] = static_cast<double>(usage.ru_minflt) / saves;
    };
    report("engine", engine, engineUsage);
    report("bare", bareSide, bareUsage);
}

// SaveGamePaired against the bare side that also walks and writes a plain tree's records.
void SaveGameRecordsPaired(benchmark::State& state)
{
    ApplyBenchThreadLimit();
    CSaveScope scope(kLargeSave);
    CBareRecordsSave bare(kLargeSave);
    if (!scope.m_Started || !scope.m_Content->SaveGame(false) || !bare.Prepare())
    {
        state.SkipWithError("a side could not save");
        return;
    }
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

// The processor time of the whole process is what the engine's save costs: it lets go of the backup it
// replaced on a thread of its own.
BENCHMARK_CAPTURE(SaveEngine, large, kLargeSave)
    ->Name("SaveGame/engine")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(SaveBare, large, kLargeSave)
    ->Name("SaveGame/bare")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(SaveRecordsBare, large, kLargeSave)
    ->Name("SaveGameRecords/bare")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(SaveCompressionBare, large, kLargeSave)
    ->Name("SaveGameCompression/bare")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
// 21 rounds (20 counted) of two saves a side: about 3 s.
BENCHMARK(SaveGamePaired)->Name("SaveGamePaired")->Unit(benchmark::kMillisecond)->Iterations(21);
BENCHMARK(SaveGameThreads)->Name("SaveGameThreads")->Unit(benchmark::kMillisecond)->Iterations(21);
BENCHMARK(SaveGameRecordsPaired)->Name("SaveGameRecordsPaired")->Unit(benchmark::kMillisecond)->Iterations(21);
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
