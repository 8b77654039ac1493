// The saved game of a game content: every loaded map as one binary object stream, compressed, stored with
// the HUD in one package per player, beside the previous save as the backup.
//
// A save never leaves the player with less than they had: the new package is written under a temporary
// name and synced to disk; only then does the previous main file become the backup and the new file take
// its name, each step a rename, and one sync of the folder makes all the renames durable before the save
// reports success. A load reads and decodes the whole save before any of it is used and falls back
// to the backup; when neither reads, both are kept and saving stays off until the player starts anew.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "core/Source/Base/NiloEnums.h"
#include "core/Source/FeaturePack/Analytics.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/FileSystem/IPackageFactory.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/HierarchyAndObjects/HierarchyFiles.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/IOManager/IIOManager.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CGameLoader.h"
#include "core/Source/RTTI/CGameSaver.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "platform/Source/File/FileStream.h"
#include "platform/Source/IO/CompressedStream.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Profiler/Profiler.h"
#include "platform/Source/Threads/AsyncTask.h"
#include "platform/Source/Threads/Clock.h"
#include "platform/Source/Threads/ParallelParts.h"

namespace Tovra
{
namespace
{
constexpr uint8_t kSaveChunkId = 8;
constexpr uint8_t kSaveChunkVersion = 0;
// A map chunk is at least its 4-byte header: a map count above remaining / 4 cannot be true.
constexpr uint32_t kMinMapChunkSize = 4;
const char* const kCompleteSaveEntry = "CompleteSave.bin";
const char* const kBackupSuffix = "_bak";
// The new package is complete under this name before it replaces anything.
const char* const kNewSuffix = "_new";
const char* const kPackageExtension = ".nlo";
// Room the first save of a run starts with; later ones start with what the last one needed.
constexpr uint32_t kFirstSaveRoom = 64 * 1024;
// Room a map's own stream starts with beyond its share of the last save.
constexpr uint64_t kFirstMapRoom = 16 * 1024;
// The threads a save's maps are written on at most (beside the one that opens the package).
constexpr size_t kMapWalkers = 4;
// The threads a save runs on at most, its own among them. Its parts hand each other their bytes (the maps'
// streams to the blocks, the blocks to the hash and the writes): on one thread those stay in its caches,
// on several they cross between cores. On a machine with cores to spare, eight threads cost the save about
// half as much processor time again as one, and two about a seventh more, for a clock a quarter to a third
// shorter, and the quieter the machine the more they cost. The save runs beside the game, whose frames want
// the processor more than the save wants the clock.
constexpr uint32_t kSaveThreads = 1;
// Kept save memory is let go of when a save's stream is less than this fraction of the largest it served.
constexpr uint32_t kKeptSaveShrink = 4;

bool (*g_SaveInterruptHook)(int32_t) = nullptr;

uint64_t Microseconds(int64_t start)
{
    return static_cast<uint64_t>(GetPerformanceCounter() - start) * 1000000u /
           static_cast<uint64_t>(GetPerformanceFrequency());
}

uint64_t Milliseconds(int64_t start)
{
    return static_cast<uint64_t>(GetPerformanceCounter() - start) * 1000u /
           static_cast<uint64_t>(GetPerformanceFrequency());
}

bool Interrupted(int32_t stage)
{
    return g_SaveInterruptHook != nullptr && !g_SaveInterruptHook(stage);
}

// One map of a save, written on a thread of its own. Its time is logged afterwards with the others, in map
// order, so that the log of a save does not depend on which thread finished first.
struct SMapSavePart
{
    std::shared_ptr<CGameSaver> m_Saver = std::make_shared<CGameSaver>();
    std::shared_ptr<IStream> m_Stream;
    std::vector<std::shared_ptr<CHierarchyObject>> m_LeftOut;
    uint64_t m_Microseconds = 0;
};

// A kept stream emptied with its memory, or a new one, with room for room bytes either way.
std::shared_ptr<IStream> EmptiedOrNewStream(std::shared_ptr<IStream>& kept, uint64_t room, const char* name)
{
    const auto roomBytes = static_cast<uint32_t>(std::min<uint64_t>(room, UINT32_MAX));
    auto* memory = dynamic_cast<MemoryStream*>(kept.get());
    uint32_t capacity = 0;
    if (memory == nullptr || !memory->SetSize(0) || memory->ReserveAppend(roomBytes, capacity) == nullptr)
        kept = MemoryStream::CreateWithCapacity(roomBytes, true, name);
    return kept;
}

void FinalizeAll(std::vector<std::pair<std::string, std::shared_ptr<CHierarchy>>>& maps)
{
    for (auto& [name, hierarchy] : maps)
        hierarchy->Finalize();
    maps.clear();
}
} // namespace

void CProject_GameContent::SetSaveInterruptHook(bool (*hook)(int32_t stage))
{
    g_SaveInterruptHook = hook;
}

struct CProject_GameContent::SSaveBuffers
{
    // The save's own stream, one stream per map (in the order of the maps saved) and the room the container's
    // blocks are compressed in.
    std::shared_ptr<IStream> m_Stream;
    std::vector<std::shared_ptr<IStream>> m_Maps;
    std::shared_ptr<IStream> m_Container;
    // The largest object stream these buffers held, and when a save last used them.
    uint32_t m_LargestStream = 0;
    uint32_t m_LastUseMs = 0;
};

std::shared_ptr<CProject_GameContent::SSaveBuffers> CProject_GameContent::TakeSaveBuffers()
{
    std::shared_ptr<SSaveBuffers> buffers;
    {
        std::lock_guard<std::mutex> lock(m_SaveBuffersLock);
        buffers = std::move(m_SaveBuffers);
    }
    return buffers ? buffers : std::make_shared<SSaveBuffers>();
}

void CProject_GameContent::KeepSaveBuffers(std::shared_ptr<SSaveBuffers> buffers)
{
    // A save far smaller than the largest the memory served lets it go: the next one sets aside what it
    // needs, and one huge save does not pin its memory for the rest of the game.
    const uint32_t size = buffers->m_Stream ? buffers->m_Stream->GetSize() : 0;
    if (size < buffers->m_LargestStream / kKeptSaveShrink)
        return;
    buffers->m_LargestStream = std::max(buffers->m_LargestStream, size);
    buffers->m_LastUseMs = GetTickMs();
    std::lock_guard<std::mutex> lock(m_SaveBuffersLock);
    m_SaveBuffers = std::move(buffers);
}

void CProject_GameContent::ReleaseSaveBuffers(uint32_t idleMs)
{
    // Freed after the lock is let go of: a save that starts meanwhile does not wait for the pages to go.
    std::shared_ptr<SSaveBuffers> released;
    {
        std::unique_lock<std::mutex> lock(m_SaveBuffersLock, std::defer_lock);
        if (idleMs == 0)
            lock.lock();
        else if (!lock.try_lock())
            return;
        if (!m_SaveBuffers || GetTickMs() - m_SaveBuffers->m_LastUseMs < idleMs)
            return;
        released = std::move(m_SaveBuffers);
    }
}

// ---- Saving ----------------------------------------------------------------------------------------------

bool CProject_GameContent::PrepareSave(bool deferred, SSaveTarget& target)
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    if (std::shared_ptr<CProfile> profile = profiles ? profiles->GetActiveProfile() : nullptr)
        profile->SetPlayedTime(m_ContentType, static_cast<int32_t>(m_PlayTime));
    if (m_GameCompleted)
    {
        TV_LOG_INFO(3, "Game completed, skip save game");
        return false;
    }
    if (m_SaveDisabled)
    {
        TV_LOG_INFO(3, "Save are disabled for this content, skip save game");
        return false;
    }
    if (deferred)
        return false;
    if (m_SaveBlocked)
    {
        TV_LOG_ERROR(0, "Saved game of content %s could not be read, skip save game to keep it",
                     GetName().c_str());
        return false;
    }
    std::shared_ptr<CProject> project = GetOwningProject();
    target.m_SaveName = project ? project->GetSaveName(m_ContentType, false) : std::string();
    if (target.m_SaveName.empty())
    {
        TV_LOG_ERROR(1, "Player has no save index, skip save game");
        return false;
    }
    profiles = CProfileManager::GetInstance();
    target.m_Folder = profiles ? profiles->GetProfileDirectory() : std::string();
    target.m_Backups = !profiles || profiles->AreBackupsEnabled();
    target.m_MainUnreadable = m_MainSaveUnreadable;
    return true;
}

bool CProject_GameContent::SaveGame(bool deferred)
{
    SSaveTarget target;
    return PrepareSave(deferred, target) && WriteSave(target);
}

bool CProject_GameContent::WriteSave(const SSaveTarget& target)
{
    const CParallelThreadCap threads(kSaveThreads);
    std::shared_ptr<SSaveBuffers> buffers = TakeSaveBuffers();
    const bool saved = WriteSaveWith(target, *buffers);
    KeepSaveBuffers(std::move(buffers));
    return saved;
}

bool CProject_GameContent::WriteSaveWith(const SSaveTarget& target, SSaveBuffers& buffers)
{
    TV_LOG_INFO(1, "SAVE GAME");
    std::shared_ptr<IFileSystem> fileSystem = SceneServices().m_FileSystem;
    if (!fileSystem)
    {
        TV_LOG_ERROR(0, "Can't save game - no file system");
        return false;
    }
    const std::string& name = target.m_SaveName;
    const std::string mainPath = target.m_Folder + name;
    const std::string newPath = mainPath + kNewSuffix;
    const std::string backupPath = mainPath + kBackupSuffix;

    std::shared_ptr<IStream> compressed;
    std::shared_ptr<IStream> hudStream;
    bool mainExists = false;
    bool mainIntact = false;
    // Replacing a file frees its blocks inside the rename, unless it is still open somewhere: a backup
    // of a few megabytes cost the rename milliseconds of the save's time.
    std::shared_ptr<IStream> replacedBackup;
    // The new package is opened and takes the HUD beside the maps: creating a file waits for the file
    // system's journal, for milliseconds when the disk is busy.
    std::shared_ptr<IPackageFactory> package;
    bool packageOpened = false;
    bool streamedIntoPackage = false;
    const int64_t saveStart = GetPerformanceCounter();
    {
        TV_PROFILE_SCOPE("BINARY SAVE");
        // A save is about as large as the one before: room for it up front spares the stream copying
        // itself as it grows, and the system handing out fresh pages for each copy.
        const uint64_t lastSize = m_LastSaveStreamSize.load(std::memory_order_relaxed);
        const uint64_t room = std::min<uint64_t>(lastSize + lastSize / 8 + kFirstSaveRoom, UINT32_MAX);
        std::shared_ptr<IStream> memory = EmptiedOrNewStream(buffers.m_Stream, room, name.c_str());
        std::shared_ptr<IStreamWriter> writer = memory ? StreamWriter::Create(memory, true) : nullptr;
        auto saver = std::make_shared<CGameSaver>();
        if (!writer || !saver->Init(writer) || !saver->BeginChunk(kSaveChunkId, kSaveChunkVersion, false))
        {
            TV_LOG_ERROR(0, "Can't save game - initialize of CGameSaver failed");
            return false;
        }
        saver->SetContext(GetOwningProject());

        if (m_HUDHierarchy)
        {
            const std::string hudName = name + "_" + m_HUDFileName;
            hudStream = MemoryStream::Create(hudName.c_str());
            if (std::shared_ptr<IStreamWriter> hudWriter = StreamWriter::Create(hudStream, false))
                m_HUDHierarchy->SaveXmlToStream(hudWriter);
            hudStream->Seek(0, SEEK_ORIGIN_BEGIN);
        }

        // The maps are trees of their own: each is written on one of a few threads into a stream of its own,
        // and the streams follow each other in map order, so the bytes are those of one map after another on
        // one thread. The stream keeps room for the maps' bytes, which are compressed from the maps' own
        // streams where they lie. What the save leaves out of a map is destroyed afterwards, on this thread.
        std::vector<SMapSavePart> parts;
        uint32_t mapsStart = 0;
        bool mapsLeftOut = false;
        {
            TV_PROFILE_SCOPE("Save hierarchies");
            const uint32_t countPosition = saver->GetPosition();
            saver->Write(0u);
            std::vector<SMapEntry*> maps;
            for (SMapEntry& entry : m_Maps)
            {
                if (entry.m_Cached && entry.m_Hierarchy)
                    maps.push_back(&entry);
            }
            parts.resize(maps.size());
            buffers.m_Maps.resize(maps.size());
            const uint64_t mapRoom = maps.empty() ? 0 : room / maps.size() + kFirstMapRoom;
            // A map's walk mostly waits on its objects' memory, and walks on more threads at once each wait
            // longer: past a few, what they take off the clock they add in processor time. Each of the parts
            // after the first takes the next map until none is left.
            std::atomic<uint32_t> nextMap{0};
            const auto saveMap = [&](uint32_t index)
            {
                const SMapEntry& entry = *maps[index];
                SMapSavePart& part = parts[index];
                const int64_t mapStart = GetPerformanceCounter();
                part.m_Stream = EmptiedOrNewStream(buffers.m_Maps[index], mapRoom, entry.m_Name.c_str());
                std::shared_ptr<IStreamWriter> mapWriter =
                    part.m_Stream ? StreamWriter::Create(part.m_Stream, true) : nullptr;
                if (!mapWriter || !part.m_Saver->InitFragment(mapWriter, *saver) ||
                    !part.m_Saver->BeginChunk(kSaveChunkId, kSaveChunkVersion, false))
                    return;
                part.m_Saver->Write(entry.m_Name);
                SHierarchySaveTarget mapTarget;
                mapTarget.m_Saver = part.m_Saver;
                mapTarget.m_Writer = mapWriter;
                mapTarget.m_LeftOut = &part.m_LeftOut;
                entry.m_Hierarchy->SaveToStream(&mapTarget);
                part.m_Saver->EndChunk();
                part.m_Microseconds = Microseconds(mapStart);
            };
            // The first part asks whether the previous save reads back (only a good one becomes the backup):
            // a file this process did not write is read and hashed whole, which runs beside the maps.
            const auto savePart = [&](uint32_t index)
            {
                if (index == 0)
                {
                    mainIntact = !target.m_MainUnreadable && fileSystem->CheckPackage(mainPath, mainExists);
                    if (target.m_Backups && mainIntact)
                        replacedBackup = FileStream::Open(backupPath + kPackageExtension, FILE_MODE_READ, 0,
                                                          FILE_UNBUFFERED);
                    package = fileSystem->CreatePackage(name + kNewSuffix, target.m_Folder);
                    // The new name need not reach the disk on its own: the folder is synced once
                    // after the last rename.
                    if (package)
                        package->DeferFolderSync();
                    packageOpened = package && (!hudStream || package->AddFile(hudStream));
                    return;
                }
                for (uint32_t map = nextMap.fetch_add(1, std::memory_order_relaxed); map < maps.size();
                     map = nextMap.fetch_add(1, std::memory_order_relaxed))
                    saveMap(map);
            };
            // A save that was below one block of the container last time is done on this thread sooner than
            // helper threads wake for it (each hand-off a wake-up and a switch, several per save).
            const auto partCount = static_cast<uint32_t>(std::min<size_t>(maps.size(), kMapWalkers) + 1);
            if (lastSize > 0 && lastSize < kCompressedStreamBlockSize)
            {
                for (uint32_t index = 0; index < partCount; ++index)
                    savePart(index);
            }
            else
            {
                RunInParts(partCount, savePart);
            }
            std::vector<CGameSaver*> fragments;
            fragments.reserve(parts.size());
            for (size_t i = 0; i < maps.size(); ++i)
            {
                maps[i]->m_Hierarchy->DestroyLeftOut(parts[i].m_LeftOut);
                TV_LOG_INFO(1, "MAP %s saved in time %d us", maps[i]->m_Name.c_str(),
                            static_cast<int32_t>(parts[i].m_Microseconds));
                fragments.push_back(parts[i].m_Saver.get());
            }
            mapsStart = saver->GetPosition();
            const uint32_t count = saver->AppendFragments(
                fragments.data(), static_cast<uint32_t>(fragments.size()), &mapsLeftOut);
            saver->WriteIntAtPos(count, countPosition);
        }
        saver->EndChunk();
        // A stream that failed anywhere (a chunk beyond what its size field holds, a failed write) is not
        // written out: the files on disk stay as they are.
        if (!saver->Finish() || saver->HasFailed())
        {
            TV_LOG_ERROR(0,
                         "Can't save game %s - the save stream could not be built, the previous save is kept",
                         name.c_str());
            return false;
        }

        {
            TV_PROFILE_SCOPE("Compress binary save");
            const int64_t compressStart = GetPerformanceCounter();
            m_LastSaveStreamSize.store(memory->GetSize(), std::memory_order_relaxed);
            const std::string entryName = name + "_" + kCompleteSaveEntry;
            if (mapsLeftOut)
            {
                // The stream's own bytes before and after the room of the maps, and the maps in between.
                std::vector<SByteSpan> spans;
                spans.reserve(parts.size() + 2);
                spans.push_back({memory->GetData(), mapsStart});
                uint32_t mapsEnd = mapsStart;
                for (const SMapSavePart& part : parts)
                {
                    spans.push_back({part.m_Stream->GetData(), part.m_Stream->GetSize()});
                    mapsEnd += part.m_Stream->GetSize();
                }
                spans.push_back({memory->GetData() + mapsEnd, memory->GetSize() - mapsEnd});
                // The compressed blocks go into the package as they become ready, where they were compressed
                // (they are never closed up into one run: the package is their only reader), and its hash
                // runs once they are all in place, while the last ones are still being written.
                ICompressedSink* sink = packageOpened ? package->BeginFile(entryName) : nullptr;
                packageOpened = sink != nullptr;
                streamedIntoPackage = true;
                if (!buffers.m_Container)
                    buffers.m_Container = MemoryStream::Create(entryName.c_str());
                const auto count = static_cast<uint32_t>(spans.size());
                if (sink != nullptr ? CompressSpansToSink(spans.data(), count, *buffers.m_Container, *sink)
                                    : CompressSpansInto(spans.data(), count, *buffers.m_Container))
                    compressed = buffers.m_Container;
            }
            else if (memory->Seek(0, SEEK_ORIGIN_BEGIN))
            {
                compressed = CompressStream(memory.get(), entryName.c_str());
            }
            TV_LOG_INFO(1, "Save compress time %d ms", static_cast<int32_t>(Milliseconds(compressStart)));
        }
    }
    TV_LOG_ERROR(0, "Save time = %d ms !", static_cast<int32_t>(Milliseconds(saveStart)));
    if (!compressed)
    {
        TV_LOG_ERROR(0, "Can't save game %s - compression failed, the previous save is kept", name.c_str());
        return false;
    }

    const int64_t packageStart = GetPerformanceCounter();
    const bool written = packageOpened &&
                         (streamedIntoPackage ? package->EndFile() : package->AddFile(compressed)) &&
                         package->SavePackage();
    package.reset();
    // The creator hashed every byte as it wrote them and the file was flushed and put in place whole, so the
    // new package is not read back to be hashed a second time; packages read from disk are still checked.
    if (!written)
    {
        TV_LOG_ERROR(0, "Can't save game %s - the package could not be written, the previous save is kept",
                     name.c_str());
        fileSystem->DeleteFile(newPath + kPackageExtension);
        return false;
    }
    if (Interrupted(0))
        return false;

    // Only a previous save that reads back becomes the backup (checked beside the maps); one the last load
    // had to pass over is dropped, so the backup that load used stays.
    if (target.m_Backups && mainIntact && !fileSystem->RenamePackage(mainPath, backupPath))
        TV_LOG_WARNING(1, "Failed to keep the previous save %s as its backup", name.c_str());
    if (Interrupted(1))
        return false;
    if (!fileSystem->RenamePackage(newPath, mainPath))
    {
        TV_LOG_ERROR(0, "Can't save game %s - the new package could not be put in place", name.c_str());
        return false;
    }
    if (!target.m_Backups)
        fileSystem->DeleteFile(backupPath + kPackageExtension);
    else if (!mainIntact && !target.m_MainUnreadable && !fileSystem->CopyPackage(mainPath, backupPath))
        TV_LOG_WARNING(1, "Failed to write the backup of save %s", name.c_str());
    m_MainSaveUnreadable = false;
    // Until the folder is on disk a crash could bring back the previous save under the main name.
    if (!fileSystem->SyncFolder(target.m_Folder))
    {
        TV_LOG_ERROR(0, "Can't save game %s - the save folder could not be synced to disk", name.c_str());
        return false;
    }
    // Replacing a file frees its blocks when its last holder lets go, which cost the rename milliseconds: the
    // save held the old backup through the renames and lets go of it on a thread of its own. A task that
    // cannot run lets go of it here, with its function.
    if (replacedBackup)
    {
        const std::shared_ptr<IAsyncTask> release = CreateAsyncTask();
        release->SetTask([held = std::move(replacedBackup)](const std::shared_ptr<IAsyncTask>&) mutable
                         { held.reset(); });
        release->RunAsync(0);
    }
    TV_LOG_ERROR(0, "Backup save time = %d ms !", static_cast<int32_t>(Milliseconds(packageStart)));
    return true;
}

// ---- Loading ---------------------------------------------------------------------------------------------

bool CProject_GameContent::OpenSave(const std::string& prefix, SOpenedSave& save) const
{
    std::shared_ptr<IFileSystem> fileSystem = SceneServices().m_FileSystem;
    std::shared_ptr<IStreamReader> reader =
        fileSystem ? fileSystem->OpenStreamQuiet(prefix + kCompleteSaveEntry) : nullptr;
    std::shared_ptr<IStream> packed = reader ? reader->GetStream() : nullptr;
    if (!packed)
    {
        TV_LOG_ERROR(0, "Saved game has no entry %s%s", prefix.c_str(), kCompleteSaveEntry);
        return false;
    }
    save.m_Plain = DecompressStream(packed.get());
    std::shared_ptr<IStreamReader> plainReader =
        save.m_Plain ? StreamReader::Create(save.m_Plain, true) : nullptr;
    save.m_Loader = std::make_shared<CGameLoader>();
    CGameLoader& loader = *save.m_Loader;
    uint8_t version = 0;
    if (!plainReader || !loader.InitLoader(plainReader) || !loader.BeginChunk(kSaveChunkId, version))
    {
        TV_LOG_ERROR(0, "Saved game %s%s cannot be decoded", prefix.c_str(), kCompleteSaveEntry);
        return false;
    }
    if (version != kSaveChunkVersion)
    {
        TV_LOG_ERROR(0, "Saved game %s%s has version %u, which this game does not read", prefix.c_str(),
                     kCompleteSaveEntry, static_cast<uint32_t>(version));
        loader.EndChunk();
        return false;
    }
    if (!loader.Read(save.m_MapCount) || save.m_MapCount > loader.GetRemaining() / kMinMapChunkSize)
    {
        TV_LOG_ERROR(0, "Saved game %s%s lists more maps than it holds", prefix.c_str(), kCompleteSaveEntry);
        return false;
    }
    return true;
}

bool CProject_GameContent::CheckSaveFraming(const std::string& prefix) const
{
    SOpenedSave save;
    if (!OpenSave(prefix, save))
        return false;
    CGameLoader& loader = *save.m_Loader;
    for (uint32_t i = 0; i < save.m_MapCount; ++i)
    {
        uint8_t mapVersion = 0;
        std::string name;
        if (!loader.BeginChunk(kSaveChunkId, mapVersion) ||
            (mapVersion == kSaveChunkVersion && !loader.Read(name)) || !loader.EndChunk() ||
            loader.HasFailed())
        {
            TV_LOG_ERROR(0, "Saved game %s%s: map %u is damaged", prefix.c_str(), kCompleteSaveEntry, i);
            return false;
        }
    }
    return loader.EndChunk() && !loader.HasFailed();
}

bool CProject_GameContent::ReadSave(const std::string& prefix,
                                    std::vector<std::pair<std::string, std::shared_ptr<CHierarchy>>>& maps)
{
    SOpenedSave save;
    if (!OpenSave(prefix, save))
        return false;
    const std::shared_ptr<CGameLoader>& loader = save.m_Loader;
    const std::shared_ptr<IStream>& plain = save.m_Plain;
    const uint32_t count = save.m_MapCount;
    for (uint32_t i = 0; i < count; ++i)
    {
        const int64_t mapStart = GetPerformanceCounter();
        uint8_t mapVersion = 0;
        if (!loader->BeginChunk(kSaveChunkId, mapVersion))
        {
            TV_LOG_ERROR(0, "Saved game %s%s: map %u is damaged", prefix.c_str(), kCompleteSaveEntry, i);
            FinalizeAll(maps);
            return false;
        }
        if (mapVersion != kSaveChunkVersion)
        {
            loader->EndChunk();
            continue;
        }
        std::string name;
        if (!loader->Read(name))
        {
            TV_LOG_ERROR(0, "Saved game %s%s: map %u has no readable name", prefix.c_str(),
                         kCompleteSaveEntry, i);
            FinalizeAll(maps);
            return false;
        }
        std::shared_ptr<CHierarchy> hierarchy = CreateMapHierarchy();
        SHierarchyLoadParams params;
        params.m_Loader = loader;
        hierarchy->Load(name, false, &params);
        const bool closed = loader->EndChunk();
        if (!closed || loader->HasFailed())
        {
            TV_LOG_ERROR(0, "Saved game %s%s: map '%s' is damaged", prefix.c_str(), kCompleteSaveEntry,
                         name.c_str());
            hierarchy->Finalize();
            FinalizeAll(maps);
            return false;
        }
        maps.emplace_back(name, hierarchy);
        TV_LOG_INFO(1, "Binary map '%s' loaded in time %d us", name.c_str(),
                    static_cast<int32_t>(Microseconds(mapStart)));
        m_LoadProgress.store(GetLoadProgress() + 1.0f / static_cast<float>(count), std::memory_order_relaxed);
    }
    loader->EndChunk();
    if (loader->HasFailed())
    {
        FinalizeAll(maps);
        return false;
    }
    // The next save is about as large as the one it continues: its stream starts with that much room, and
    // it takes the path for its size from the first save of the run on.
    m_LastSaveStreamSize.store(plain->GetSize(), std::memory_order_relaxed);
    return true;
}

bool CProject_GameContent::ReadSaveOrBackup(
    const std::string& saveName, std::vector<std::pair<std::string, std::shared_ptr<CHierarchy>>>& maps,
    bool& anyFile)
{
    std::shared_ptr<IFileSystem> fileSystem = SceneServices().m_FileSystem;
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    const std::string folder = profiles ? profiles->GetProfileDirectory() : std::string();
    for (const std::string& candidate : {saveName, saveName + kBackupSuffix})
    {
        const std::string path = folder + candidate;
        fileSystem->RemovePackage(path);
        bool exists = false;
        // Checked from the disk here (or known unchanged since this process wrote it), so mounting it does
        // not hash every byte a second time.
        const bool intact = fileSystem->CheckPackage(path, exists);
        anyFile = anyFile || exists;
        if (exists && !intact)
            TV_LOG_ERROR(1, "Package is corrupted: %s", path.c_str());
        if (!intact || !fileSystem->AddPackage(path, false))
            continue;
        if (ReadSave(saveName + "_", maps))
        {
            m_MainSaveUnreadable = candidate != saveName;
            m_SaveMounted = true;
            return true;
        }
        fileSystem->RemovePackage(path);
        m_LoadProgress.store(0.0f, std::memory_order_relaxed);
    }
    return false;
}

std::shared_ptr<CProject_Hierarchy> CProject_GameContent::LoadGame(bool useSave)
{
    return LoadGameWith(useSave, nullptr);
}

std::shared_ptr<CProject_Hierarchy>
CProject_GameContent::LoadGameWith(bool useSave,
                                   std::vector<std::pair<std::string, std::shared_ptr<CHierarchy>>>* readMaps)
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    std::shared_ptr<CProfile> profile = profiles ? profiles->GetActiveProfile() : nullptr;
    m_PlayTime = 0;
    if (profile)
        m_PlayTime = static_cast<uint32_t>(std::max(0, profile->GetPlayedTime(m_ContentType)));
    if (profiles)
        profiles->SetGamePlayed(true);
    if (m_GameLoaded)
        return m_SavedLocationNode;

    TV_PROFILE_SCOPE("DoLoadGame");
    if (SceneServices().m_Environment != nullptr)
    {
        if (std::shared_ptr<IIOManager> io = SceneServices().m_IOManager)
            io->WaitUntilIdle();
    }
    m_LoadProgress.store(0.0f, std::memory_order_relaxed);
    // A player who starts the content without its save has chosen to leave a damaged save behind.
    if (!useSave)
        m_SaveBlocked = false;

    std::shared_ptr<IFileSystem> fileSystem = SceneServices().m_FileSystem;
    std::shared_ptr<CProject> project = GetOwningProject();
    std::string prefix;
    std::vector<std::pair<std::string, std::shared_ptr<CHierarchy>>> savedMaps;
    bool saveLoaded = false;
    m_SaveMounted = false;
    const int64_t loadStart = GetPerformanceCounter();
    {
        TV_PROFILE_SCOPE("LOAD BINARY SAVE");
        const std::string saveName = useSave && project ? project->GetSaveName(m_ContentType, false) : "";
        if (!saveName.empty() && fileSystem)
        {
            bool anyFile = false;
            if (readMaps != nullptr)
            {
                savedMaps = std::move(*readMaps);
                saveLoaded = true;
                m_SaveMounted = true;
            }
            else
            {
                saveLoaded = ReadSaveOrBackup(saveName, savedMaps, anyFile);
            }
            if (saveLoaded)
                prefix = saveName + "_";
            if (!saveLoaded && anyFile)
            {
                TV_LOG_ERROR(0,
                             "Saved game %s and its backup cannot be read; both are kept and not saved over "
                             "until the game is started anew",
                             saveName.c_str());
                m_SaveBlocked = true;
            }
        }

        TV_PROFILE_SCOPE("Load hierarchies");
        if (saveLoaded)
        {
            for (SMapEntry& entry : m_Maps)
            {
                if (entry.m_Hierarchy || !entry.m_Node || IsExactlyClass(*entry.m_Node, "CProject_CustomMap"))
                    continue;
                auto found = std::find_if(savedMaps.begin(), savedMaps.end(),
                                          [&](const auto& map) { return map.first == entry.m_Name; });
                if (found == savedMaps.end())
                {
                    TV_LOG_ERROR(0, "There is no map named '%s' in save file !", entry.m_Name.c_str());
                    continue;
                }
                entry.m_Hierarchy = found->second;
                entry.m_Hierarchy->SetProjectNode(entry.m_Node);
                savedMaps.erase(found);
                BuildLinks(entry, true);
                SearchHUDScene(entry);
            }
            if (!savedMaps.empty())
            {
                TV_LOG_ERROR(0, "%d maps left after second pass !", static_cast<int32_t>(savedMaps.size()));
                FinalizeAll(savedMaps);
            }
        }
        else
        {
            const float step = m_Maps.empty() ? 0.0f : 1.0f / static_cast<float>(m_Maps.size());
            for (SMapEntry& entry : m_Maps)
            {
                if (entry.m_Hierarchy || !entry.m_Node || IsExactlyClass(*entry.m_Node, "CProject_CustomMap"))
                    continue;
                const int64_t mapStart = GetPerformanceCounter();
                entry.m_Hierarchy = CreateMapHierarchy();
                entry.m_Hierarchy->SetProjectNode(entry.m_Node);
                entry.m_Hierarchy->Load(prefix + entry.m_Name, false);
                TV_LOG_INFO(1, "Binary map '%s' loaded in time %d us", entry.m_Name.c_str(),
                            static_cast<int32_t>(Microseconds(mapStart)));
                BuildLinks(entry, m_SaveMounted);
                SearchHUDScene(entry);
                m_LoadProgress.store(GetLoadProgress() + step, std::memory_order_relaxed);
            }
        }
    }
    if (m_SearchHUDScene && !m_HUDFileName.empty())
    {
        const int64_t hudStart = GetPerformanceCounter();
        m_HUDLoadPath = prefix + m_HUDFileName;
        std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
        if (!files || (!files->FileExists(m_HUDLoadPath) &&
                       !files->FileExists(CProject::GetBinaryMapName(m_HUDLoadPath))))
            m_HUDLoadPath = m_HUDFileName;
        DoLoadHUD();
        TV_LOG_INFO(1, "HUD loaded in time = %d us", static_cast<int32_t>(Microseconds(hudStart)));
    }

    TV_LOG_ERROR(0, "Load time = %d ms !", static_cast<int32_t>(Milliseconds(loadStart)));
    const int64_t postStart = GetPerformanceCounter();
    m_GameLoaded = true;
    m_LastTick = GetTickMs();
    profiles = CProfileManager::GetInstance();
    profile = profiles ? profiles->GetActiveProfile() : nullptr;
    m_PendingLoadReports = 1;
    if (profile && !profile->IsGameStarted(m_ContentType))
    {
        profile->SetGameStarted(m_ContentType);
        GameStarted();
        m_PendingLoadReports |= 2;
    }
    if (!m_DeferLoadReports)
        ReportLoadEvents();
    TV_LOG_INFO(1, "Post load time = %d ms", static_cast<int32_t>(Milliseconds(postStart)));
    return m_SavedLocationNode;
}

bool CProject_GameContent::ReloadGame()
{
    WaitForAsyncTask();
    std::shared_ptr<IFileSystem> fileSystem = SceneServices().m_FileSystem;
    std::shared_ptr<CProject> project = GetOwningProject();
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    const std::string saveName = project ? project->GetSaveName(m_ContentType, false) : std::string();
    if (saveName.empty() || !fileSystem)
        return false;
    if (!m_GameLoaded)
    {
        // Nothing runs whose identifiers the save's objects would share: the save is read whole before
        // anything else changes, so one that does not read leaves nothing to undo.
        if (SceneServices().m_Environment != nullptr)
        {
            if (std::shared_ptr<IIOManager> io = SceneServices().m_IOManager)
                io->WaitUntilIdle();
        }
        std::vector<std::pair<std::string, std::shared_ptr<CHierarchy>>> maps;
        bool anyFile = false;
        if (!ReadSaveOrBackup(saveName, maps, anyFile))
        {
            TV_LOG_WARNING(0, "Saved game %s and its backup cannot be read; no game is loaded",
                           saveName.c_str());
            return false;
        }
        LoadGameWith(true, &maps);
        return true;
    }
    // Each file is checked as the load will read it: a map's objects cannot be made beside the running
    // game's, whose identifiers they share, so what the check reaches is the package, the decoding, the
    // stream's dictionary and the chunk of every map. Damage inside a map's objects is found by the load,
    // which falls back as it always does.
    const std::string folder = profiles ? profiles->GetProfileDirectory() : std::string();
    bool readable = false;
    for (const std::string& candidate : {saveName, saveName + kBackupSuffix})
    {
        const std::string path = folder + candidate;
        fileSystem->RemovePackage(path);
        bool exists = false;
        if (!fileSystem->CheckPackage(path, exists) || !fileSystem->AddPackage(path, false))
            continue;
        readable = CheckSaveFraming(saveName + "_");
        fileSystem->RemovePackage(path);
        if (readable)
            break;
    }
    if (!readable)
    {
        TV_LOG_WARNING(0, "Saved game %s and its backup cannot be read; the game goes on as it was",
                       saveName.c_str());
        return false;
    }
    UnloadGame();
    LoadGame(true);
    return true;
}

void CProject_GameContent::ReportLoadEvents()
{
    const uint32_t reports = m_PendingLoadReports;
    m_PendingLoadReports = 0;
    if ((reports & 1) == 0)
        return;
    TrackContentLoaded(m_ContentType, GetName().c_str());
    const float seconds = static_cast<float>(m_PlayTime) * 0.001f;
    ReportAchievementEvent(GetSelf(), EAchievementEvent::Enter, EAchievementCategory::Game, seconds);
    if ((reports & 2) != 0)
        ReportAchievementEvent(GetSelf(), EAchievementEvent::Start, EAchievementCategory::Game, seconds);
}

// ---- Background tasks ------------------------------------------------------------------------------------

bool CProject_GameContent::IsLoadRunning() const
{
    return m_LoadTask && m_LoadTask->IsRunning();
}

bool CProject_GameContent::IsSaveRunning() const
{
    return m_SaveTask && m_SaveTask->IsRunning();
}

void CProject_GameContent::WaitForAsyncTask()
{
    if (IsLoadRunning())
    {
        TV_LOG_INFO(1, "Waiting for loading");
        m_LoadTask->Wait();
    }
    else if (IsSaveRunning())
    {
        m_SaveTask->Wait();
    }
}

void CProject_GameContent::PollAsyncSaving()
{
    if (!m_SaveTask)
    {
        // The player's state is read here, on the main thread; the task only writes what was taken.
        SSaveTarget target;
        if (PrepareSave(false, target))
        {
            m_SaveTask = CreateAsyncTask();
            if (m_SaveTask)
                m_SaveTask->SetTask([this, target](const std::shared_ptr<IAsyncTask>&)
                                    { WriteSave(target); });
            if (!m_SaveTask || !m_SaveTask->RunAsync(0))
            {
                m_SaveTask.reset();
                WriteSave(target);
            }
        }
    }
    if (m_SaveTask && m_SaveTask->IsRunning())
        return;
    if (m_SaveTask)
        m_SaveTask->Wait();
    FireTrigger("JobCompleted");
    if (std::shared_ptr<CProject> project = GetOwningProject())
    {
        project->DisconnectTriggerFrom("UpdateWorkingThread", this, "PollAsyncSaving");
        project->UnloadCurrentGame();
    }
    m_SaveTask.reset();
}

void CProject_GameContent::PollAsyncLoading()
{
    if (!m_LoadTask)
    {
        m_LoadProgress.store(0.0f, std::memory_order_relaxed);
        std::shared_ptr<CProject> project = GetOwningProject();
        const bool useSave = !(project && project->IsSavingDisabled());
        m_LoadTask = CreateAsyncTask();
        if (m_LoadTask)
            m_LoadTask->SetTask(
                [this, useSave](const std::shared_ptr<IAsyncTask>&)
                {
                    m_DeferLoadReports = true;
                    LoadGame(useSave);
                });
        if (!m_LoadTask || !m_LoadTask->RunAsync(0))
        {
            m_LoadTask.reset();
            LoadGame(useSave);
        }
    }
    if (m_LoadTask && m_LoadTask->IsRunning())
        return;
    if (m_LoadTask)
        m_LoadTask->Wait();
    m_DeferLoadReports = false;
    ReportLoadEvents();
    FireTrigger("JobCompleted");
    if (std::shared_ptr<CProject> project = GetOwningProject())
        project->DisconnectTriggerFrom("UpdateWorkingThread", this, "PollAsyncLoading");
    m_LoadTask.reset();
}
} // namespace Tovra
