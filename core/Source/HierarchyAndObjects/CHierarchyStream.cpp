// The plain-stream form of a subtree: classes by name, an id byte, a version byte and a 32-bit length on
// every block and record, no class dictionary. Binary clones copy objects through it in memory. Every length
// and count read back is checked against the block or record that encloses it.

#include <algorithm>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/HierarchyFileSupport.h"
#include "core/Source/RTTI/CGuidReplacer.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/TypeRegistryGeneration.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Profiler/Profiler.h"

namespace Tovra
{
namespace
{
constexpr uint32_t kHeadSize = 6;
constexpr uint32_t kGuidSize = 20;
// An object's record with empty names, no fields and no children: its head, the names' lengths, the
// identifier, the hidden byte, the field block's head and the child count.
constexpr uint32_t kMinPlainRecordSize = kHeadSize + 4 + 4 + kGuidSize + 1 + kHeadSize + 4;

using HierarchyFileSupport::SeekTo;
using HierarchyFileSupport::Tell;

const char* StreamName(IStreamReader& reader)
{
    std::shared_ptr<IStream> stream = reader.GetStream();
    return stream ? stream->GetName() : "";
}

// Reads an id byte, a version byte and a length; the length must cover the head and end at or before end.
// On failure the reader is put at end, so that every enclosing loop stops. A read that only looks at a form
// does not report what its load will.
bool ReadHead(IStreamReader& reader, uint32_t end, uint8_t& id, uint8_t& version, uint32_t& recordEnd,
              bool report = true)
{
    const uint32_t start = Tell(reader);
    uint32_t length = 0;
    if (start > end || end - start < kHeadSize || reader.Read(id) != 1 || reader.Read(version) != 1 ||
        reader.Read(length) != 4 || length < kHeadSize || length > end - start)
    {
        if (report)
            TV_LOG_ERROR(1, "Damaged hierarchy record at %u in %s", start, StreamName(reader));
        SeekTo(reader, end);
        return false;
    }
    recordEnd = start + length;
    return true;
}

// The replacer this thread's plain-stream loads set up in turn, kept with its room while no load holds it:
// a hint's effect copied onto every object made one for each copy, with its index, mappings and list, five
// blocks. One a load keeps for its caller, or one open in an outer load, is not handed out again. A load
// while the thread's own objects are destroyed at its end finds it gone and makes its own; the mark lies
// outside it, as a store into an object in its own destructor may be dropped.
thread_local bool t_StreamReplacerGone = false;

struct SKeptStreamReplacer
{
    std::shared_ptr<CGuidReplacer> m_Replacer;
    ~SKeptStreamReplacer()
    {
        t_StreamReplacerGone = true;
    }
};

std::shared_ptr<CGuidReplacer> TakeStreamReplacer()
{
    if (t_StreamReplacerGone)
        return std::make_shared<CGuidReplacer>();
    thread_local SKeptStreamReplacer kept;
    std::shared_ptr<CGuidReplacer>& replacer = kept.m_Replacer;
    if (!replacer)
    {
        replacer = std::make_shared<CGuidReplacer>();
        return replacer;
    }
    if (replacer.use_count() != 1)
        return std::make_shared<CGuidReplacer>();
    replacer->Clear();
    return replacer;
}

bool ReadBounded(IStreamReader& reader, void* data, uint32_t size, uint32_t end)
{
    const uint32_t position = Tell(reader);
    return position <= end && size <= end - position && reader.Read(data, size) == size;
}
} // namespace

// ---- Writing -------------------------------------------------------------------------------------------

void CHierarchy::SaveStream(const std::shared_ptr<IStreamWriter>& writer,
                            const std::shared_ptr<CHierarchyObject>& object)
{
    std::shared_ptr<IStream> stream = writer ? writer->GetStream() : nullptr;
    if (!stream || !object)
        return;
    const uint32_t start = stream->Tell();
    uint32_t total = writer->Write(kHierarchyChunkId) + writer->Write(kHierarchyFormVersion);
    total += writer->Write(0u);
    total += writer->Write(0u);
    uint32_t count = 0;
    for (CHierarchyIterator walk(object); std::shared_ptr<CHierarchyObject> current = walk.GetCurrent();
         walk.Advance())
    {
        total += writer->Write(current->GetGuid());
        ++count;
    }
    total += writer->Write(1u);
    total += SaveObjectStream(*writer, *object, true);
    writer->WriteAtPos(&total, 4, start + 2);
    writer->WriteAtPos(&count, 4, start + 6);
}

uint32_t CHierarchy::SaveObjectStream(IStreamWriter& writer, CHierarchyObject& object, bool recursive)
{
    std::shared_ptr<IStream> stream = writer.GetStream();
    if (!stream)
        return 0;
    const uint32_t start = stream->Tell();
    uint32_t total =
        writer.Write(kHierarchyObjectChunkId) + writer.Write(kHierarchyFormVersion) + writer.Write(0u);
    total += writer.Write(object.GetName());
    total += writer.Write(object.GetClassName());
    total += writer.Write(object.GetGuid());
    total += writer.Write(static_cast<uint8_t>(object.IsEditorHidden() ? 1 : 0));
    uint32_t fields = 0;
    object.SaveLegacy(writer, fields);
    total += fields;
    const uint32_t childCount = recursive ? object.GetChildCount() : 0;
    total += writer.Write(childCount);
    for (uint32_t i = 0; i < childCount; ++i)
    {
        if (std::shared_ptr<CHierarchyObject> child = object.GetChild(i))
            total += SaveObjectStream(writer, *child, true);
    }
    writer.WriteAtPos(&total, 4, start + 2);
    return total;
}

// ---- Reading -------------------------------------------------------------------------------------------

std::shared_ptr<CGuidReplacer> CHierarchy::CreateGuidReplacer(IStreamReader& reader, uint32_t& bytesRead,
                                                              uint32_t limit)
{
    uint32_t count = 0;
    if (reader.Read(count) != 4)
        return {};
    bytesRead += 4;
    const uint32_t position = Tell(reader);
    if (position > limit || count > (limit - position) / kGuidSize)
    {
        TV_LOG_ERROR(1, "Hierarchy %s lists %u identifiers, more than its block holds", m_Name.c_str(),
                     count);
        return {};
    }
    std::shared_ptr<CGuidReplacer> replacer = TakeStreamReplacer();
    std::vector<NILO_GUID> guids = replacer->TakeReserved();
    guids.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        NILO_GUID guid;
        // A list cut short reserves nothing: no load follows that would use or give back its entries.
        if (reader.Read(guid) != kGuidSize)
            return {};
        bytesRead += kGuidSize;
        guids.push_back(guid);
    }
    ReserveListedGuids(*replacer, guids);
    return replacer;
}

std::shared_ptr<CGuidReplacer> CHierarchy::OpenStreamBlock(const std::shared_ptr<IStreamReader>& reader,
                                                           std::shared_ptr<IStreamReader>& memoryReader,
                                                           uint32_t& end)
{
    std::shared_ptr<IStream> stream = reader ? reader->GetStream() : nullptr;
    if (!stream)
        return {};
    memoryReader = reader;
    if (stream->GetData() == nullptr)
    {
        std::shared_ptr<IStream> memory = MemoryStream::Create(stream->GetName());
        if (!memory || !stream->CopyTo(*memory) || !memory->Seek(0, SEEK_ORIGIN_BEGIN))
        {
            TV_LOG_ERROR(1, "Failed to read hierarchy stream %s", stream->GetName());
            return {};
        }
        memoryReader = StreamReader::Create(memory, true);
        stream = memory;
    }
    uint8_t id = 0;
    uint8_t version = 0;
    if (!memoryReader || !ReadHead(*memoryReader, stream->GetSize(), id, version, end))
        return {};
    if (id != kHierarchyChunkId || version != kHierarchyFormVersion)
    {
        SeekTo(*memoryReader, end);
        return {};
    }
    TV_PROFILE_SCOPE("CreateGuidReplacer from stream");
    uint32_t bytesRead = kHeadSize;
    std::shared_ptr<CGuidReplacer> replacer = CreateGuidReplacer(*memoryReader, bytesRead, end);
    if (!replacer)
        SeekTo(*memoryReader, end);
    return replacer;
}

bool CHierarchy::LoadStreamObjects(const std::shared_ptr<IStreamReader>& reader,
                                   const std::shared_ptr<CHierarchyObject>& parent,
                                   SHierarchyLoadParams* params)
{
    CLoadAhead ahead(*this);
    std::shared_ptr<IStreamReader> memoryReader;
    uint32_t end = 0;
    std::shared_ptr<CGuidReplacer> replacer = OpenStreamBlock(reader, memoryReader, end);
    if (!replacer)
        return false;
    uint32_t count = 0;
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    if (ReadBounded(*memoryReader, &count, 4, end))
    {
        for (uint32_t i = 0; i < count && Tell(*memoryReader) < end; ++i)
        {
            if (std::shared_ptr<CHierarchyObject> object =
                    DoLoadFromStream(*memoryReader, parent, *replacer, end, 0))
                objects.push_back(object);
        }
    }
    SeekTo(*memoryReader, end);
    FinishLoad(objects, replacer, params);
    return true;
}

void CHierarchy::LoadStream(const std::shared_ptr<IStreamReader>& reader,
                            const std::shared_ptr<CHierarchyObject>& parent, SHierarchyLoadParams* params)
{
    CLoadAhead ahead(*this);
    std::shared_ptr<IStreamReader> memoryReader;
    uint32_t end = 0;
    std::shared_ptr<CGuidReplacer> replacer = OpenStreamBlock(reader, memoryReader, end);
    if (!replacer)
        return;
    uint32_t count = 0;
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    if (ReadBounded(*memoryReader, &count, 4, end) && count == 1)
    {
        if (parent)
        {
            DoLoadChildrenFromStream(*memoryReader, parent, *replacer, objects, end);
        }
        else if (std::shared_ptr<CHierarchyObject> object =
                     DoLoadFromStream(*memoryReader, nullptr, *replacer, end, 0))
        {
            objects.push_back(object);
        }
    }
    SeekTo(*memoryReader, end);
    FinishLoad(objects, replacer, params);
}

std::shared_ptr<CHierarchyObject>
CHierarchy::DoLoadFromStream(IStreamReader& reader, const std::shared_ptr<CHierarchyObject>& parent,
                             const CGuidReplacer& replacer, uint32_t end, uint32_t depth)
{
    uint8_t id = 0;
    uint8_t version = 0;
    uint32_t recordEnd = 0;
    if (!ReadHead(reader, end, id, version, recordEnd))
        return {};
    if (id != kHierarchyObjectChunkId || version != kHierarchyFormVersion)
    {
        SeekTo(reader, recordEnd);
        return {};
    }
    std::string name;
    std::string className;
    NILO_GUID guid;
    uint8_t hidden = 0;
    if (!HierarchyFileSupport::ReadString(reader, name, recordEnd) ||
        !HierarchyFileSupport::ReadString(reader, className, recordEnd) ||
        !ReadBounded(reader, &guid, kGuidSize, recordEnd) || !ReadBounded(reader, &hidden, 1, recordEnd))
    {
        TV_LOG_ERROR(1, "Damaged object record in hierarchy stream %s", StreamName(reader));
        SeekTo(reader, recordEnd);
        return {};
    }
    if (depth >= kMaxHierarchyDepth)
    {
        TV_LOG_ERROR(1, "Hierarchy %s nests deeper than %u objects, skipping object: %s", m_Name.c_str(),
                     kMaxHierarchyDepth, name.c_str());
        SeekTo(reader, recordEnd);
        return {};
    }
    if (!IsSaveableObjectName(name.data(), name.size()))
    {
        SeekTo(reader, recordEnd);
        return {};
    }
    guid.Instance = m_InstanceTag;
    // The pre-pass reserved every listed identifier or mapped it to a fresh one; an identifier without a
    // mapping stays as it was saved.
    guid = ResolveLoadedGuid(guid, replacer);
    std::shared_ptr<CHierarchyObject> object = DoCreateObject(guid, name, className, parent, true);
    if (!object)
    {
        TV_LOG_ERROR(1, "Failed to load object: %s", name.c_str());
        SeekTo(reader, recordEnd);
        return {};
    }
    object->SetEditorHidden(hidden != 0);

    // The field block is checked against the record before the object reads it, and the reader is put at
    // its end afterwards whatever the object consumed.
    const uint32_t fieldsStart = Tell(reader);
    uint8_t fieldsId = 0;
    uint8_t fieldsVersion = 0;
    uint32_t fieldsEnd = 0;
    if (!ReadHead(reader, recordEnd, fieldsId, fieldsVersion, fieldsEnd))
        return object;
    SeekTo(reader, fieldsStart);
    uint32_t consumed = 0;
    static_cast<CRttiClass&>(*object).Load(reader, &replacer, consumed);
    SeekTo(reader, fieldsEnd);

    uint32_t childCount = 0;
    if (ReadBounded(reader, &childCount, 4, recordEnd))
    {
        // The list takes its length at once rather than growing with each child (a copied effect's every
        // track and key list), up to what the bytes left could hold: a damaged count reserves no more.
        const uint32_t left = recordEnd - Tell(reader);
        object->m_Children.reserve(object->m_Children.size() +
                                   std::min(childCount, left / kMinPlainRecordSize));
        for (uint32_t i = 0; i < childCount && Tell(reader) < recordEnd; ++i)
            DoLoadFromStream(reader, object, replacer, recordEnd, depth + 1);
    }
    SeekTo(reader, recordEnd);
    return object;
}

void CHierarchy::DoLoadChildrenFromStream(IStreamReader& reader,
                                          const std::shared_ptr<CHierarchyObject>& parent,
                                          const CGuidReplacer& replacer,
                                          std::vector<std::shared_ptr<CHierarchyObject>>& list, uint32_t end)
{
    uint8_t id = 0;
    uint8_t version = 0;
    uint32_t recordEnd = 0;
    if (!ReadHead(reader, end, id, version, recordEnd))
        return;
    std::string name;
    std::string className;
    uint8_t skipped[kGuidSize + 1];
    uint8_t fieldsId = 0;
    uint8_t fieldsVersion = 0;
    uint32_t fieldsEnd = 0;
    if (!HierarchyFileSupport::ReadString(reader, name, recordEnd) ||
        !HierarchyFileSupport::ReadString(reader, className, recordEnd) ||
        !ReadBounded(reader, skipped, sizeof(skipped), recordEnd) ||
        !ReadHead(reader, recordEnd, fieldsId, fieldsVersion, fieldsEnd))
    {
        SeekTo(reader, recordEnd);
        return;
    }
    SeekTo(reader, fieldsEnd);
    uint32_t childCount = 0;
    if (ReadBounded(reader, &childCount, 4, recordEnd))
    {
        for (uint32_t i = 0; i < childCount && Tell(reader) < recordEnd; ++i)
        {
            if (std::shared_ptr<CHierarchyObject> object =
                    DoLoadFromStream(reader, parent, replacer, recordEnd, 1))
                list.push_back(object);
        }
    }
    SeekTo(reader, recordEnd);
}

// ---- Many copies from one saved form -------------------------------------------------------------------

namespace
{
// DoLoadFromStream's reading of one record and its subtree, without creating anything; false where that
// load would find the record damaged or too deep.
bool ReadFormRecord(IStreamReader& reader, SSavedStreamForm& form, uint32_t end, uint32_t depth)
{
    uint8_t id = 0;
    uint8_t version = 0;
    uint32_t recordEnd = 0;
    if (!ReadHead(reader, end, id, version, recordEnd, false) || id != kHierarchyObjectChunkId ||
        version != kHierarchyFormVersion || depth >= kMaxHierarchyDepth)
        return false;
    const size_t index = form.m_Records.size();
    SSavedStreamForm::SRecord& record = form.m_Records.emplace_back();
    uint8_t hidden = 0;
    if (!HierarchyFileSupport::ReadString(reader, record.m_Name, recordEnd) ||
        !HierarchyFileSupport::ReadString(reader, record.m_ClassName, recordEnd) ||
        !ReadBounded(reader, &record.m_Guid, kGuidSize, recordEnd) || !ReadBounded(reader, &hidden, 1, recordEnd))
        return false;
    record.m_Hidden = hidden != 0;
    record.m_Type = FindTypeInfo(record.m_ClassName);
    record.m_Fields = Tell(reader);
    uint8_t fieldsId = 0;
    uint8_t fieldsVersion = 0;
    uint32_t fieldsEnd = 0;
    uint32_t childCount = 0;
    if (!ReadHead(reader, recordEnd, fieldsId, fieldsVersion, fieldsEnd, false))
        return false;
    SeekTo(reader, fieldsEnd);
    if (!ReadBounded(reader, &childCount, 4, recordEnd))
        return false;
    record.m_ChildRoom = std::min(childCount, (recordEnd - Tell(reader)) / kMinPlainRecordSize);
    uint32_t children = 0;
    for (; children < childCount && Tell(reader) < recordEnd; ++children)
    {
        if (!ReadFormRecord(reader, form, recordEnd, depth + 1))
            return false;
    }
    form.m_Records[index].m_Children = children;
    form.m_Records[index].m_End = form.m_Records.size();
    SeekTo(reader, recordEnd);
    return true;
}
} // namespace

bool HierarchyFileSupport::ReadStreamForm(SSavedStreamForm& form)
{
    IStream& stream = *form.m_Stream;
    std::shared_ptr<IStreamReader> reader = StreamReader::Create(form.m_Stream, false);
    uint8_t id = 0;
    uint8_t version = 0;
    uint32_t end = 0;
    uint32_t guids = 0;
    if (stream.GetData() == nullptr || !reader || !stream.Seek(0, SEEK_ORIGIN_BEGIN) ||
        !ReadHead(*reader, stream.GetSize(), id, version, end, false) || id != kHierarchyChunkId ||
        version != kHierarchyFormVersion || reader->Read(guids) != 4)
        return false;
    const uint32_t position = Tell(*reader);
    if (position > end || guids > (end - position) / kGuidSize)
        return false;
    form.m_Guids.resize(guids);
    for (NILO_GUID& guid : form.m_Guids)
    {
        if (reader->Read(guid) != kGuidSize)
            return false;
    }
    uint32_t count = 0;
    if (!ReadBounded(*reader, &count, 4, end))
        return false;
    form.m_TypesGeneration = GetTypeRegistryGeneration();
    for (; form.m_TopRecords < count && Tell(*reader) < end; ++form.m_TopRecords)
    {
        if (!ReadFormRecord(*reader, form, end, 0))
            return false;
    }
    return true;
}

void CHierarchy::LoadStreamForm(const SSavedStreamForm& saved, const std::shared_ptr<CHierarchyObject>& parent,
                                SHierarchyLoadParams* params)
{
    CLoadAhead ahead(*this);
    std::shared_ptr<IStreamReader> reader = StreamReader::Create(saved.m_Stream, false);
    if (!reader)
        return;
    std::shared_ptr<CGuidReplacer> replacer;
    {
        TV_PROFILE_SCOPE("CreateGuidReplacer from stream");
        replacer = TakeStreamReplacer();
        std::vector<NILO_GUID> guids = replacer->TakeReserved();
        guids.assign(saved.m_Guids.begin(), saved.m_Guids.end());
        ReserveListedGuids(*replacer, guids);
    }
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    size_t next = 0;
    for (uint32_t i = 0; i < saved.m_TopRecords; ++i)
    {
        std::shared_ptr<CHierarchyObject> object;
        next = DoLoadStreamForm(*reader, saved, next, parent, *replacer, &object);
        if (object)
            objects.push_back(std::move(object));
    }
    FinishLoad(objects, replacer, params);
}

size_t CHierarchy::DoLoadStreamForm(IStreamReader& reader, const SSavedStreamForm& saved, size_t index,
                                    const std::shared_ptr<CHierarchyObject>& parent, const CGuidReplacer& replacer,
                                    std::shared_ptr<CHierarchyObject>* loaded)
{
    // DoLoadFromStream's steps over a record read before.
    const SSavedStreamForm::SRecord& record = saved.m_Records[index];
    NILO_GUID guid = record.m_Guid;
    guid.Instance = m_InstanceTag;
    guid = ResolveLoadedGuid(guid, replacer);
    std::shared_ptr<CHierarchyObject> object =
        record.m_Type && saved.m_TypesGeneration == GetTypeRegistryGeneration()
            ? DoCreateObject(guid, record.m_Name, record.m_Type, parent, true)
            : DoCreateObject(guid, record.m_Name, record.m_ClassName, parent, true);
    if (!object)
    {
        TV_LOG_ERROR(1, "Failed to load object: %s", record.m_Name.c_str());
        return record.m_End;
    }
    object->SetEditorHidden(record.m_Hidden);
    SeekTo(reader, record.m_Fields);
    uint32_t consumed = 0;
    static_cast<CRttiClass&>(*object).Load(reader, &replacer, consumed);
    object->m_Children.reserve(object->m_Children.size() + record.m_ChildRoom);
    size_t next = index + 1;
    for (uint32_t i = 0; i < record.m_Children; ++i)
        next = DoLoadStreamForm(reader, saved, next, object, replacer, nullptr);
    if (loaded != nullptr)
        *loaded = std::move(object);
    return record.m_End;
}
} // namespace Tovra
