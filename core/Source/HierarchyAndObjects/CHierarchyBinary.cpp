// The binary form of a hierarchy: one chunk of the object stream, either inside a saved game or as the body
// of the compressed ".nilobin" copy of a hierarchy file.

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/HierarchyFileSupport.h"
#include "core/Source/HierarchyAndObjects/HierarchyLocks.h"
#include "core/Source/RTTI/CGameLoader.h"
#include "core/Source/RTTI/CGameSaver.h"
#include "core/Source/RTTI/CGuidReplacer.h"
#include "core/Source/RTTI/CObjectRegistry.h"
#include "core/Source/RTTI/ObjectArena.h"
#include "platform/Source/IO/CompressedStream.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Profiler/Profiler.h"

namespace Tovra
{
namespace
{
constexpr uint8_t kEditorHiddenBit = 1;
constexpr uint8_t kEditorOnlyBit = 2;
// The smallest object record: a short header (3 bytes) already exceeds what a count of children may claim
// per entry, so a count is bounded by the bytes left divided by this.
constexpr uint32_t kMinObjectRecordSize = 3;
// An identifier in the list ahead of the records: the 16 GUID bytes, without the instance word.
constexpr uint32_t kGuidBytes = 16;
struct SListedGuid
{
    uint8_t m_Bytes[kGuidBytes];
};
static_assert(sizeof(SListedGuid) == kGuidBytes);

std::shared_ptr<CGameLoader> LoaderOverCopy(const std::shared_ptr<IStreamReader>& reader)
{
    std::shared_ptr<IStream> stream = reader ? reader->GetStream() : nullptr;
    if (!stream)
        return {};
    std::shared_ptr<IStream> decompressed = DecompressStream(stream.get());
    if (!decompressed)
        return {};
    std::shared_ptr<IStreamReader> memoryReader = StreamReader::Create(decompressed, true);
    auto loader = std::make_shared<CGameLoader>();
    if (!memoryReader || !loader->InitLoader(memoryReader))
        return {};
    return loader;
}

// The walk of a save is the first to touch each object since the last frame (often the last save), and it
// waits on three lines of each: the one its vtable pointer starts, the flags' and the child list's. Objects
// lie apart in memory, so the lines of siblings further on are asked for while the walk is on this one; the
// children are prepared in a short loop of their own, which outran six places ahead.
constexpr size_t kSiblingsFetchedAhead = 16;

void FetchWalkedLines(const CHierarchyObject* object)
{
    __builtin_prefetch(object);
    __builtin_prefetch(reinterpret_cast<const char*>(object) + 64);
    __builtin_prefetch(&object->GetChildren());
}

// One walk over the raw child lists prepares every object for the save and lists the identifiers of those
// that go into the stream: it touches every object, and a walk that locks a weak pointer per object and per
// child cost more than many an object's own record. Pre-order, children in order, as the records are
// written. An object converts its children into its own data (a track its keys) before they are visited,
// so a child it leaves out is skipped with everything below it.
uint32_t PrepareAndListGuids(CGameSaver& saver, CHierarchyObject& object,
                             std::vector<std::shared_ptr<CHierarchyObject>>& leftOut)
{
    object.PrepareBinarySave(leftOut);
    if ((object.GetFlags() & kObjectLeftOutOfStream) != 0)
        return 0;
    saver.WriteGuid(object.GetGuid());
    uint32_t count = 1;
    const std::vector<CHierarchyObject*>& children = object.GetChildren();
    for (size_t i = 0; i < std::min(kSiblingsFetchedAhead, children.size()); ++i)
        FetchWalkedLines(children[i]);
    for (size_t i = 0; i < children.size(); ++i)
    {
        if (i + kSiblingsFetchedAhead < children.size())
            FetchWalkedLines(children[i + kSiblingsFetchedAhead]);
        count += PrepareAndListGuids(saver, *children[i], leftOut);
    }
    return count;
}

// The head of an object's record, up to the object's own record.
[[gnu::always_inline]] inline bool BeginObjectHead(CGameSaver& saver, CHierarchyObject& object, bool leaf)
{
    const CClassTypeInfo* type = object.GetTypeInfo().get();
    const uint32_t number = type != nullptr ? static_cast<uint32_t>(type->GetUniqueNumber()) : 0;
    const std::string& name = object.GetName();
    const uint8_t flags = object.IsEditorHidden() ? kEditorHiddenBit : 0;
    if (!saver.TryBeginObjectHead(kHierarchyObjectChunkId, kHierarchyFormVersion, leaf, type, number, name,
                                  &object.GetGuid(), flags))
    {
        if (!saver.BeginChunk(kHierarchyObjectChunkId, kHierarchyFormVersion, leaf))
            return false;
        saver.WriteClassRef(type, number);
        saver.Write(name);
        saver.WriteGuid(object.GetGuid());
        saver.Write(flags);
    }
    return true;
}

// The head of an object's record, up to and with its count of children.
[[gnu::always_inline]] inline bool BeginObjectRecord(CGameSaver& saver, CHierarchyObject& object, uint32_t childCount,
                                                     bool leaf)
{
    if (!BeginObjectHead(saver, object, leaf))
        return false;
    object.Save(saver);
    saver.WriteCompact(childCount);
    return true;
}

// The records of a hierarchy written in one walk, the identifiers of the objects listed in the records'
// order: as many as the room set aside ahead of the records holds go straight into it, the rest into a list
// the room takes once it is fitted. The walk's lists are members rather than arguments handed down: the
// list of identifiers beyond the room is the thread's own, and a walk that took it as an argument had it
// looked up again in every call.
class CRecordWalk
{
public:
    CRecordWalk(CGameSaver& saver, uint32_t roomPosition, uint32_t roomEntries, std::vector<SListedGuid>& beyond,
                std::vector<std::shared_ptr<CHierarchyObject>>& leftOut)
        : m_Saver(saver), m_RoomPosition(roomPosition), m_RoomEntries(roomEntries), m_Beyond(beyond),
          m_LeftOut(leftOut)
    {
    }

    uint32_t GetListedCount() const { return m_Listed; }

    // The record of an object prepared for the save and kept in it, with everything below it. next is the
    // sibling walked after it, if any: its children are asked for while this object's are written, so
    // that its own short loop over them does not wait on each (objects lie apart in memory, and that loop
    // outruns its look-ahead).
    void Write(CHierarchyObject& object, const CHierarchyObject* next = nullptr)
    {
        ListGuid(object);
        const std::vector<CHierarchyObject*>* nextChildren = next != nullptr ? &next->GetChildren() : nullptr;
        const size_t nextSize = nextChildren != nullptr ? nextChildren->size() : 0;
        for (size_t at = 0; at < nextSize * sizeof(CHierarchyObject*); at += 64)
            __builtin_prefetch(reinterpret_cast<const char*>(nextChildren->data()) + at);
        // The children are prepared before the record counts them: one converting itself may leave its own
        // children out, and a child left out is skipped with everything below it. The children's lines are
        // asked for a few places ahead, as objects lie apart in memory.
        const std::vector<CHierarchyObject*>& children = object.GetChildren();
        const size_t size = children.size();
        for (size_t i = 0; i < std::min(kSiblingsFetchedAhead, size); ++i)
            FetchWalkedLines(children[i]);
        uint32_t childCount = 0;
        for (size_t i = 0; i < size; ++i)
        {
            if (i + kSiblingsFetchedAhead < size)
                FetchWalkedLines(children[i + kSiblingsFetchedAhead]);
            children[i]->PrepareBinarySave(m_LeftOut);
            if ((children[i]->GetFlags() & kObjectLeftOutOfStream) == 0)
                ++childCount;
        }
        if (!BeginObjectRecord(m_Saver, object, childCount, childCount == 0))
            return;
        // The list is read by index, not copied: only the children counted above are written, even if a
        // record changed the list. Most objects of a scene have no children: theirs is written here, without
        // the steps a subtree takes.
        uint32_t written = 0;
        for (size_t i = 0; written < childCount && i < children.size(); ++i)
        {
            if (i < nextSize)
                FetchWalkedLines((*nextChildren)[i]);
            CHierarchyObject& child = *children[i];
            if ((child.GetFlags() & kObjectLeftOutOfStream) != 0)
                continue;
            if (child.GetChildren().empty())
                WriteLeaf(child);
            else
                Write(child, i + 1 < children.size() ? children[i + 1] : nullptr);
            ++written;
        }
        m_Saver.EndChunk();
    }

private:
    // Write for an object without children: an object whose record is the record of defaults is put in
    // whole, as one piece.
    [[gnu::always_inline]] void WriteLeaf(CHierarchyObject& object)
    {
        ListGuid(object);
        object.PrepareRecord();
        const CClassTypeInfo* type = object.GetTypeInfo().get();
        uint8_t record[CGameSaver::kAppendedChunkWidth] = {};
        uint32_t length = 0;
        if (type != nullptr && object.GetDefaultsRecord(*type, record, length) &&
            m_Saver.TryPutLeafObject(kHierarchyObjectChunkId, kHierarchyFormVersion, type,
                                     static_cast<uint32_t>(type->GetUniqueNumber()), object.GetName(),
                                     &object.GetGuid(), object.IsEditorHidden() ? kEditorHiddenBit : 0, record,
                                     length))
            return;
        if (BeginObjectHead(m_Saver, object, true))
        {
            object.WriteRecord(m_Saver);
            m_Saver.EndShortChunkWithByte(0);
        }
    }

    [[gnu::always_inline]] void ListGuid(const CHierarchyObject& object)
    {
        uint8_t* at = m_Listed < m_RoomEntries ? m_Saver.RoomAt(m_RoomPosition + m_Listed * kGuidBytes)
                                               : m_Beyond.emplace_back().m_Bytes;
        std::memcpy(at, &object.GetGuid(), kGuidBytes);
        ++m_Listed;
    }

    CGameSaver& m_Saver;
    const uint32_t m_RoomPosition;
    const uint32_t m_RoomEntries;
    uint32_t m_Listed = 0;
    std::vector<SListedGuid>& m_Beyond;
    std::vector<std::shared_ptr<CHierarchyObject>>& m_LeftOut;
};

// The identifiers of the hierarchy a thread is saving beyond the room its last save left, kept for the
// thread's life: a save lists them without allocating once the list has grown to its largest growth.
std::vector<SListedGuid>& SavedGuidList()
{
    thread_local std::vector<SListedGuid> guids;
    return guids;
}
} // namespace

// ---- Writing -------------------------------------------------------------------------------------------

void CHierarchy::SaveBinary(const std::shared_ptr<CGameSaver>& saver)
{
    if (!saver || !saver->IsInitialized())
        return;
    // The children left out of the stream stay in the tree while it is written and are destroyed once the
    // save is done.
    std::vector<std::shared_ptr<CHierarchyObject>> leftOut;
    WriteBinary(*saver, leftOut);
    DestroyLeftOut(leftOut);
}

void CHierarchy::DestroyLeftOut(const std::vector<std::shared_ptr<CHierarchyObject>>& leftOut)
{
    for (const std::shared_ptr<CHierarchyObject>& object : leftOut)
    {
        if (GetProject())
            DestroyObjectLater(object);
        else
            DestroyObject(object);
    }
}

void CHierarchy::WriteBinary(CGameSaver& saver, std::vector<std::shared_ptr<CHierarchyObject>>& leftOut)
{
    SetModified(false);
    TV_PROFILE_SCOPE("SaveBinary v2");
    if (!saver.BeginChunk(kHierarchyChunkId, kHierarchyFormVersion, false))
        return;
    const uint32_t countPosition = saver.GetPosition();
    saver.Write(0u);
    std::shared_ptr<CHierarchyRoot> root = GetRoot();
    uint32_t count = 0;
    if (root && saver.WritesMemoryInPlace())
    {
        // One walk writes the records and gathers the identifiers, which go ahead of them into room set
        // aside for as many as the last save had: a second walk waited on every object's memory again. The
        // walk fills the room itself, so it is not zeroed first; entries it leaves unwritten are cut off
        // when the room is fitted afterwards, the records moving with it only when the count changed.
        const uint32_t roomPosition = saver.GetPosition();
        const uint32_t roomEntries = m_LastSavedObjectCount;
        const uint32_t room = roomEntries * kGuidBytes;
        if (!saver.ResizeRoom(roomPosition, 0, room, false))
            return;
        saver.Write(1u);
        std::vector<SListedGuid>& beyond = SavedGuidList();
        beyond.clear();
        root->PrepareBinarySave(leftOut);
        CRecordWalk walk(saver, roomPosition, roomEntries, beyond, leftOut);
        if ((root->GetFlags() & kObjectLeftOutOfStream) == 0)
            walk.Write(*root);
        count = walk.GetListedCount();
        if (!saver.ResizeRoom(roomPosition, room, count * kGuidBytes, false) ||
            (!beyond.empty() &&
             !saver.WriteBytesAtPos(beyond.data(), static_cast<uint32_t>(beyond.size()) * kGuidBytes,
                                    roomPosition + room)))
            return;
        m_LastSavedObjectCount = count;
    }
    else
    {
        // A stream that is not written in memory cannot make room afterwards: the identifiers are listed
        // by a walk of their own first.
        count = root ? PrepareAndListGuids(saver, *root, leftOut) : 0;
        saver.Write(1u);
        if (root)
            SaveObjectBinary(saver, *root, true);
    }
    saver.WriteIntAtPos(count, countPosition);
    saver.EndChunk();
}

void CHierarchy::SaveObjectBinary(CGameSaver& saver, CHierarchyObject& object, bool recursive)
{
    uint32_t childCount = 0;
    if (recursive)
    {
        for (const CHierarchyObject* child : object.GetChildren())
        {
            if ((child->GetFlags() & kObjectLeftOutOfStream) == 0)
                ++childCount;
        }
    }
    const bool leaf = recursive ? childCount == 0 : object.GetChildCount() == 0;
    if (!BeginObjectRecord(saver, object, childCount, leaf))
        return;
    const std::vector<CHierarchyObject*>& children = object.GetChildren();
    uint32_t written = 0;
    for (size_t i = 0; written < childCount && i < children.size(); ++i)
    {
        CHierarchyObject& child = *children[i];
        if ((child.GetFlags() & kObjectLeftOutOfStream) != 0)
            continue;
        SaveObjectBinary(saver, child, true);
        ++written;
    }
    saver.EndChunk();
}

void CHierarchy::SaveToStream(const std::shared_ptr<IStreamWriter>& writer)
{
    SHierarchySaveTarget target;
    target.m_Writer = writer;
    SaveToStream(&target);
}

void CHierarchy::SaveToStream(SHierarchySaveTarget* target)
{
    if (target == nullptr || (!target->m_Saver && !target->m_Writer))
    {
        TV_LOG_ERROR(0, "Can't save game - no output stream");
        return;
    }
    const std::shared_ptr<IStreamWriter> output = target->m_Writer;
    const bool standalone = !target->m_Saver;
    std::shared_ptr<IStream> memory;
    if (standalone)
    {
        std::shared_ptr<IStream> outputStream = output->GetStream();
        memory = MemoryStream::Create(outputStream ? outputStream->GetName() : nullptr);
        target->m_Writer = StreamWriter::Create(memory, true);
        target->m_Saver = std::make_shared<CGameSaver>();
    }
    const auto restore = [&]()
    {
        if (standalone)
        {
            target->m_Writer = output;
            target->m_Saver.reset();
        }
    };
    if (!target->m_Saver->IsInitialized() && !target->m_Saver->InitSaver(target->m_Writer))
    {
        TV_LOG_ERROR(0, "Can't save game - initialize of CGameSaver failed");
        restore();
        return;
    }
    if (target->m_LeftOut != nullptr)
        WriteBinary(*target->m_Saver, *target->m_LeftOut);
    else
        SaveBinary(target->m_Saver);
    if (!standalone)
        return;
    // A stream that failed part way is not copied out: a player's file is better kept than replaced by a
    // copy that cannot be read back.
    const bool finished = target->m_Saver->FinishSaver();
    std::shared_ptr<IStream> compressed;
    if (finished && memory->Seek(0, SEEK_ORIGIN_BEGIN))
        compressed = CompressStream(memory.get());
    std::shared_ptr<IStream> outputStream = output ? output->GetStream() : nullptr;
    if (!compressed || !outputStream || !compressed->CopyTo(*outputStream))
        TV_LOG_ERROR(0, "Can't save hierarchy %s - writing the binary copy failed", m_Name.c_str());
    restore();
}

// ---- Reading -------------------------------------------------------------------------------------------

void CHierarchy::LoadBinary(const std::shared_ptr<IStreamReader>& reader, bool clear,
                            SHierarchyLoadParams* params)
{
    const std::lock_guard<CRecursiveLock> lock(GetHierarchyStructureLock());
    if (clear)
        Clear();
    TV_PROFILE_SCOPE("Load v2");
    if (params != nullptr && params->m_Loader)
    {
        LoadFromLoader(*params->m_Loader, nullptr, params);
        return;
    }
    if (std::shared_ptr<CGameLoader> loader = LoaderOverCopy(reader))
        LoadFromLoader(*loader, nullptr, params);
}

void CHierarchy::LoadFromStream(const std::string& path, bool clear, SHierarchyLoadParams* params)
{
    std::shared_ptr<IStreamReader> reader = HierarchyFileSupport::OpenForReading(path, true);
    if (!reader)
    {
        TV_LOG_ERROR(1, "Failed to load hierarchy: %s,", path.c_str());
        return;
    }
    TV_PROFILE_SCOPE("Load from bin");
    LoadBinary(reader, clear, params);
}

void CHierarchy::LoadFromStream(const std::string& path, const std::shared_ptr<CHierarchyObject>& parent,
                                SHierarchyLoadParams* params)
{
    std::shared_ptr<IStreamReader> reader = HierarchyFileSupport::OpenForReading(path, true);
    if (!reader)
    {
        TV_LOG_ERROR(1, "Failed to load hierarchy: %s,", path.c_str());
        return;
    }
    TV_PROFILE_SCOPE("Load v2");
    if (std::shared_ptr<CGameLoader> loader = LoaderOverCopy(reader))
        LoadFromLoader(*loader, parent, params);
}

std::shared_ptr<CGuidReplacer> CHierarchy::CreateGuidReplacer(CGameLoader& loader)
{
    uint32_t count = 0;
    if (!loader.Read(count))
        return {};
    if (count > loader.GetRemaining() / 16)
    {
        TV_LOG_ERROR(1, "Hierarchy %s lists %u identifiers, more than its chunk holds", m_Name.c_str(),
                     count);
        loader.Fail("identifier list exceeds its chunk");
        return {};
    }
    auto replacer = std::make_shared<CGuidReplacer>();
    // The listed objects are about to enter this hierarchy's table: it grows once instead of step by step.
    ReserveOwned(count);
    std::vector<NILO_GUID> guids;
    guids.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        NILO_GUID guid;
        if (!loader.ReadGuid(guid))
            break;
        guids.push_back(guid);
    }
    ReserveListedGuids(*replacer, guids);
    return replacer;
}

void CHierarchy::LoadFromLoader(CGameLoader& loader, const std::shared_ptr<CHierarchyObject>& parent,
                                SHierarchyLoadParams* params)
{
    uint8_t version = 0;
    if (!loader.BeginChunk(kHierarchyChunkId, version))
        return;
    if (version != kHierarchyFormVersion)
    {
        loader.EndChunk();
        return;
    }
    // The load's objects lie in the order they are made (their teardown frees them in about that order).
    CObjectArena arena;
    CLoadAhead ahead(*this);
    std::shared_ptr<CGuidReplacer> replacer;
    {
        TV_PROFILE_SCOPE("CreateGuidReplacer from stream");
        replacer = CreateGuidReplacer(loader);
    }
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    uint32_t rootCount = 0;
    if (replacer && loader.Read(rootCount) && rootCount == 1)
    {
        // Every created object joins its parent's list: the list lock is taken once for the records, not
        // once per object. The registry's is not held over them: each record claims and fills its entry.
        const std::lock_guard<CRecursiveLock> structure(GetHierarchyStructureLock());
        const std::lock_guard<CRecursiveLock> lists(GetHierarchyChildListLock());
        if (parent)
        {
            DoLoadChildrenFromStream(loader, parent, *replacer, objects);
        }
        else if (std::shared_ptr<CHierarchyObject> object = DoLoadFromStream(loader, nullptr, *replacer))
        {
            objects.push_back(object);
        }
    }
    loader.EndChunk();
    if (loader.HasFailed())
        TV_LOG_ERROR(1, "Hierarchy %s: its binary stream is damaged, the load is incomplete", m_Name.c_str());
    if (replacer)
        FinishLoad(objects, replacer, params);
}

[[gnu::hot]] std::shared_ptr<CHierarchyObject>
CHierarchy::DoLoadFromStream(CGameLoader& loader, const std::shared_ptr<CHierarchyObject>& parent,
                             const CGuidReplacer& replacer)
{
    uint8_t version = 0;
    if (!loader.BeginChunk(kHierarchyObjectChunkId, version))
        return {};
    if (version != kHierarchyFormVersion)
    {
        loader.EndChunk();
        return {};
    }
    // The loader's class table, read whole before the records, holds the class for the whole load: a copy of
    // its reference would cost two locked operations per record.
    const std::shared_ptr<CClassTypeInfo>& type = loader.ReadClass();
    // LoadFromLoader's look-ahead keeps the claim between records, and the room the names are read into.
    CLoadAhead& ahead = *m_pLoadAhead;
    // The object takes a copy, and the record's children are read once this record is done with it.
    std::string& name = ahead.RecordName();
    NILO_GUID guid;
    uint8_t flags = 0;
    if (!type || !loader.Read(name) || !loader.ReadGuid(guid) || !loader.Read(flags))
    {
        loader.EndChunk();
        return {};
    }
    if ((flags & kEditorOnlyBit) != 0 && !m_CreationFlag1)
    {
        loader.EndChunk();
        return {};
    }
    guid.Instance = m_InstanceTag;
    // The pre-pass reserved every listed identifier or mapped it to a fresh one; an identifier without a
    // mapping stays as it was saved.
    guid = ResolveLoadedGuid(guid, replacer);
    // The identifier is claimed before the object exists and the object enters the registry once its
    // record is read: a look-up on another thread finds none of the load's objects or whole ones, never one
    // not yet named, placed and read. The registry's lock is not held over the object's own code (its
    // construction, OnCreate, resource loads, the reading of its fields), which takes other locks that are
    // held elsewhere while an object leaves the registry. The fill of a record claims the identifier listed
    // next in the same hold, so a record whose identifier is that one takes the lock once.
    CObjectRegistry& registry = CObjectRegistry::Get();
    CObjectRegistry::SClaim claim;
    if (!ahead.TakeNextClaim(guid, claim))
        claim = registry.Claim(guid);
    if (claim.m_Taken)
    {
        ReportDuplicateGuid(guid, true);
        TV_LOG_ERROR(1, "Failed to load object: %s", name.c_str());
        loader.EndChunk();
        return {};
    }
    // LoadFromLoader holds the structure lock for every record.
    std::shared_ptr<CHierarchyObject> object = CreateUnderStructureLock(guid, name, type, parent, true, true);
    if (!object)
    {
        registry.Release(claim);
        TV_LOG_ERROR(1, "Failed to load object: %s", name.c_str());
        loader.EndChunk();
        return {};
    }
    object->SetEditorHidden((flags & kEditorHiddenBit) != 0);
    object->Load(loader, &replacer);
    if (!registry.FillAndClaimNext(claim, *object, ahead.NextClaim()))
    {
        // Another thread made an object of this identifier meanwhile (one the reservation did not list):
        // the first to enter keeps it, as a creation refused at once would. This one never entered the
        // registry, and a destruction deferred by identifier would reach the other.
        ReportDuplicateGuid(guid, true);
        TV_LOG_ERROR(1, "Failed to load object: %s", name.c_str());
        DoDestroyObject(object, false, false);
        loader.EndChunk();
        return {};
    }
    uint32_t childCount = 0;
    if (!loader.HasFailed() && loader.ReadCompact(childCount))
    {
        if (childCount > loader.GetRemaining() / kMinObjectRecordSize)
        {
            TV_LOG_ERROR(1, "Object %s claims %u children, more than its record holds", name.c_str(),
                         childCount);
            loader.Fail("child count exceeds its record");
            childCount = 0;
        }
        // Bounded by the bytes left above: a damaged count reserves no more than a few times the file.
        object->m_Children.reserve(object->m_Children.size() + childCount);
        for (uint32_t i = 0; i < childCount && !loader.HasFailed(); ++i)
            DoLoadFromStream(loader, object, replacer);
    }
    loader.EndChunk();
    return object;
}

void CHierarchy::DoLoadChildrenFromStream(CGameLoader& loader,
                                          const std::shared_ptr<CHierarchyObject>& parent,
                                          const CGuidReplacer& replacer,
                                          std::vector<std::shared_ptr<CHierarchyObject>>& list)
{
    uint8_t version = 0;
    if (!loader.BeginChunk(kHierarchyObjectChunkId, version))
        return;
    if (version != kHierarchyFormVersion)
    {
        loader.EndChunk();
        return;
    }
    const std::shared_ptr<CClassTypeInfo>& type = loader.ReadClass();
    std::string name;
    NILO_GUID guid;
    uint8_t flags = 0;
    if (!type || !loader.Read(name) || !loader.ReadGuid(guid) || !loader.Read(flags))
    {
        loader.EndChunk();
        return;
    }
    uint8_t fieldsVersion = 0;
    if (loader.BeginChunk(kFieldsChunkId, fieldsVersion))
        loader.EndChunk();
    uint32_t childCount = 0;
    if (!loader.HasFailed() && loader.ReadCompact(childCount))
    {
        if (childCount > loader.GetRemaining() / kMinObjectRecordSize)
        {
            TV_LOG_ERROR(1, "Object %s claims %u children, more than its record holds", name.c_str(),
                         childCount);
            loader.Fail("child count exceeds its record");
            childCount = 0;
        }
        for (uint32_t i = 0; i < childCount && !loader.HasFailed(); ++i)
        {
            if (std::shared_ptr<CHierarchyObject> object = DoLoadFromStream(loader, parent, replacer))
                list.push_back(object);
        }
    }
    loader.EndChunk();
}
} // namespace Tovra
