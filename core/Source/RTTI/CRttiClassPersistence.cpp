// Saving and loading reflected objects: the object-stream record, the older self-describing record and the
// XML object node. Only fields that differ from the class defaults and events that have connections are
// written.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CGameLoader.h"
#include "core/Source/RTTI/CGameSaver.h"
#include "core/Source/RTTI/CGuidReplacer.h"
#include "core/Source/RTTI/CRttiClass.h"
#include "core/Source/RTTI/CTrigger.h"
#include "core/Source/RTTI/ReflectionServices.h"
#include "core/Source/RTTI/XmlFieldMemo.h"
#include "core/Source/RTTI/XmlText.h"
#include "core/Source/XMLParser/IXMLNode.h"
#include "platform/Source/IO/CompactUInt.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
namespace
{
constexpr uint8_t kObjectRecordId = 4;
constexpr uint8_t kObjectRecordVersion = 2;
constexpr uint8_t kLegacyFieldId = 1;
constexpr uint32_t kLegacyHeadSize = 6;
constexpr uint32_t kLegacyFieldMask = kFieldNotSerializedMask;
constexpr uint32_t kXmlNoLoad = kFieldNoXmlLoad | kFieldNoXmlLoadNoBinary;
constexpr uint32_t kXmlNoSave = kFieldNoXmlSave | kFieldNoXmlSaveNoBinary;
constexpr int32_t kLegacyTypeIds[16] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 1, 14, 15, 1};

struct SMemoryWriter
{
    std::shared_ptr<IStream> m_Stream = MemoryStream::Create();
    std::shared_ptr<IStreamWriter> m_Writer = StreamWriter::Create(m_Stream, false);

    uint32_t GetSize() const { return m_Stream ? m_Stream->GetSize() : 0; }
    const uint8_t* GetData() const { return m_Stream ? m_Stream->GetData() : nullptr; }
};

// A record's bytes, read through a reader over them alone, so that no field reads past its record. Bytes
// that lie in memory are read where they lie; others are copied. The reader and its view are kept for the
// thread, one for each record open at once (an object's, and inside it a field's): every object loaded took
// a copy of its record, a view and a reader from the heap, and each of its fields as many again.
class CRecordReader
{
public:
    CRecordReader() : m_Slot(t_Open < t_Slots.size() ? &t_Slots[t_Open] : &t_Slots.emplace_back())
    {
        ++t_Open;
    }
    ~CRecordReader() { --t_Open; }
    CRecordReader(const CRecordReader&) = delete;
    CRecordReader& operator=(const CRecordReader&) = delete;

    // Takes the next count bytes of the reader; false, and nothing taken, when it holds fewer.
    bool Open(IStreamReader& reader, uint32_t count)
    {
        if (count > StreamReader::BytesLeft(reader))
        {
            return false;
        }
        const std::shared_ptr<IStream> stream = reader.GetStream();
        const uint8_t* bytes = stream->GetData();
        if (bytes != nullptr && stream->Seek(static_cast<int32_t>(count), SEEK_ORIGIN_CURRENT))
        {
            bytes += stream->Tell() - count;
        }
        else
        {
            m_Slot->m_Copy.resize(count);
            if (count > 0 && reader.Read(m_Slot->m_Copy.data(), count) != count)
            {
                return false;
            }
            bytes = reinterpret_cast<const uint8_t*>(m_Slot->m_Copy.data());
        }
        // The slot's reader and view are turned onto the record unless a load still holds one of them,
        // which is then left to it.
        const bool reusable =
            m_Slot->m_Reader && m_Slot->m_Reader.use_count() == 1 && m_Slot->m_View.use_count() == 2;
        if (!reusable || !static_cast<MemoryStream&>(*m_Slot->m_View).ViewOther(bytes, count))
        {
            m_Slot->m_View = MemoryStream::CreateFromData(bytes, count, false, false);
            m_Slot->m_Reader = StreamReader::Create(m_Slot->m_View, true);
        }
        return m_Slot->m_Reader != nullptr;
    }

    IStreamReader& Reader() const { return *m_Slot->m_Reader; }
    // Room for a text the record holds (a field's name), kept with the reader.
    std::string& Text() const { return m_Slot->m_Text; }

private:
    struct SSlot
    {
        std::string m_Copy;
        std::string m_Text;
        std::shared_ptr<IStream> m_View;
        std::shared_ptr<IStreamReader> m_Reader;
    };

    // A deque, so that a record opened inside another does not move the outer one's slot.
    static thread_local std::deque<SSlot> t_Slots;
    static thread_local size_t t_Open;
    SSlot* m_Slot;
};

thread_local std::deque<CRecordReader::SSlot> CRecordReader::t_Slots;
thread_local size_t CRecordReader::t_Open = 0;

// The fields an object stream record holds, gathered without a heap allocation for the usual few dozen.
class CSavedFieldList
{
public:
    // The object's class is asked for once, by the caller: it is a call through the object's table.
    CSavedFieldList(const CRttiClass& object, const CClassTypeInfo& type)
    {
        for (const auto& field : type.GetSerializedFields())
        {
            if ((field->GetFlags() & kFieldAlwaysSaved) == 0 && field->IsDefault(&object))
            {
                continue;
            }
            if (m_Count < m_Inline.size())
            {
                m_Inline[m_Count] = field;
            }
            else
            {
                m_More.push_back(field);
            }
            ++m_Count;
        }
    }
    uint32_t GetCount() const { return m_Count; }
    const CClassField& operator[](uint32_t index) const
    {
        return index < m_Inline.size() ? *m_Inline[index] : *m_More[index - m_Inline.size()];
    }

private:
    // Left unset: only the first m_Count entries are ever read, and clearing them all cost more than the
    // record's fields took to gather.
    std::array<const CClassField*, 48> m_Inline;
    std::vector<const CClassField*> m_More;
    uint32_t m_Count = 0;
};

std::vector<std::shared_ptr<CTrigger>> ConnectedTriggers(const CRttiClass& object)
{
    std::vector<std::shared_ptr<CTrigger>> triggers;
    for (std::shared_ptr<CTrigger> trigger = object.GetTriggerAt(0); trigger; trigger = trigger->GetNext())
    {
        if (trigger->GetCount() > 0)
        {
            triggers.push_back(trigger);
        }
    }
    return triggers;
}

// The generic shape of a trigger body (count, then per connection an empty byte or GUID and number), for
// bodies whose definition did not resolve.
bool SkipTriggerBody(CGameLoader& loader)
{
    uint32_t connections = 0;
    if (!loader.ReadCompact(connections) || connections > loader.GetRemaining())
    {
        loader.Fail("a connection count exceeds its chunk");
        return false;
    }
    for (uint32_t i = 0; i < connections; ++i)
    {
        uint8_t empty = 1;
        uint32_t number = 0;
        NILO_GUID guid;
        if (!loader.Read(empty) || (empty == 0 && (!loader.ReadGuid(guid) || !loader.ReadCompact(number))))
        {
            return false;
        }
    }
    return true;
}

ResourceGroupChooser s_GroupChooser = nullptr;
} // namespace

// ---- Object stream ---------------------------------------------------------------------------------------

bool CRttiClass::SaveField(CGameSaver& saver, const CClassField& field)
{
    // The width the size hint reserves is the minimum: a longer value gets the longer form of the compact
    // length instead of a truncated one.
    if (saver.CanWriteInPlace())
    {
        return saver.WriteFieldEntry(field, *this);
    }
    const uint32_t width = CompactUIntWidth(field.GetSizeHint());
    // A stream whose bytes are not in memory cannot have its value moved up afterwards: the value is
    // measured in a buffer of its own first.
    SMemoryWriter value;
    if (!value.m_Writer)
    {
        saver.Fail("no memory for a field value");
        return false;
    }
    const uint32_t length = field.SaveBinary(this, *value.m_Writer);
    if (length != value.GetSize())
    {
        saver.Fail("a field value was not written whole");
        return false;
    }
    saver.WriteFieldRef(&field);
    saver.WriteCompact(length, width);
    saver.WriteBytes(value.GetData(), length);
    return !saver.HasFailed();
}

bool CRttiClass::HasCustomData(bool /*binary*/)
{
    return false;
}

bool CRttiClass::SaveCustomData(IStreamWriter& /*writer*/)
{
    return true;
}

bool CRttiClass::LoadCustomData(IStreamReader& /*reader*/, const CGuidReplacer* /*replacer*/)
{
    return true;
}

bool CRttiClass::SaveCustomDataBlock(CGameSaver& saver)
{
    if (!HasCustomData(true))
    {
        saver.Write(static_cast<uint8_t>(0));
        return !saver.HasFailed();
    }
    SMemoryWriter data;
    if (!data.m_Writer || !SaveCustomData(*data.m_Writer) || data.GetSize() == 0)
    {
        saver.Write(static_cast<uint8_t>(0));
        return !saver.HasFailed();
    }
    saver.Write(static_cast<uint8_t>(1));
    saver.Write(std::string(reinterpret_cast<const char*>(data.GetData()), data.GetSize()));
    return !saver.HasFailed();
}

bool CRttiClass::Save(CGameSaver& saver)
{
    PrepareRecord();
    return WriteRecord(saver);
}

bool CRttiClass::GetDefaultsRecord(const CClassTypeInfo& type, uint8_t (&record)[16], uint32_t& length)
{
    static_assert(sizeof record == CGameSaver::kAppendedChunkWidth, "the piece TryAppendChunk takes");
    for (const CClassField* field : type.GetSerializedFields())
    {
        if ((field->GetFlags() & kFieldAlwaysSaved) != 0 || !field->IsDefault(this))
        {
            return false;
        }
    }
    // The list is the object's own and is walked by its plain links, taking no reference to each trigger.
    for (const CTrigger* trigger = m_Triggers.GetHead(); trigger != nullptr;
         trigger = trigger->GetNext().get())
    {
        if (trigger->GetCount() > 0)
        {
            return false;
        }
    }
    if (HasCustomData(true))
    {
        return false;
    }
    // The empty counts, the word of flag fields when it is not zero and the empty custom block: the record's
    // bytes in order from the lowest, the bytes after it as they were.
    constexpr uint64_t kHeader = kObjectRecordId | (kObjectRecordVersion << 4);
    uint64_t low = 0;
    uint64_t high = 0;
    std::memcpy(&low, record, 8);
    std::memcpy(&high, record + 8, 8);
    if (m_BoolFields == 0)
    {
        low = kHeader | (7u << 8) | (low & 0xFF00000000000000u);
        length = 7;
    }
    else
    {
        low = kHeader | (11u << 8) | (uint64_t{1} << 40) | (static_cast<uint64_t>(m_BoolFields & 0xFFFF) << 48);
        high = (m_BoolFields >> 16) | (high & 0xFFFFFFFFFF000000u);
        length = 11;
    }
    // The caller reads the 16 bytes at once right after: written at once, the read takes them from the
    // store on its way to the cache. Built of smaller writes, the read waited for each to land first, which
    // cost a save of many objects more than the rest of their records.
#if defined(__x86_64__)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(record),
                     _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low)));
#else
    std::memcpy(record, &low, 8);
    std::memcpy(record + 8, &high, 8);
#endif
    return true;
}

bool CRttiClass::WriteRecord(CGameSaver& saver)
{
    const auto& type = GetTypeInfo();
    if (!type || !saver.IsInitialized())
    {
        return false;
    }
    // Most objects of a scene keep every field at its class default, connect no event and keep no data of
    // their own: their record is a few fixed bytes, put in as one piece. The general way below gathers the
    // fields into a list and counts the events first, in a frame of its own, which cost more than the record
    // of defaults it would write.
    uint8_t record[CGameSaver::kAppendedChunkWidth] = {};
    uint32_t length = 0;
    if (GetDefaultsRecord(*type, record, length) && saver.TryAppendChunk(record, length))
    {
        return !saver.HasFailed();
    }
    return [&]() __attribute__((noinline))
    {
        const CSavedFieldList fields(*this, *type);
        // Counted here and written below without a list of their own: a record is saved for every object.
        const CTrigger* const triggers = m_Triggers.GetHead();
        uint32_t triggerCount = 0;
        for (const CTrigger* trigger = triggers; trigger != nullptr; trigger = trigger->GetNext().get())
        {
            triggerCount += trigger->GetCount() > 0 ? 1 : 0;
        }
        const bool customData = HasCustomData(true);
        if (!saver.BeginChunk(kObjectRecordId, kObjectRecordVersion, false))
        {
            return false;
        }
        saver.WriteCompact(fields.GetCount());
        saver.WriteCompact((m_BoolFields != 0 ? 1u : 0u) + 2u * triggerCount);
        if (m_BoolFields != 0)
        {
            saver.Write(m_BoolFields);
        }
        // A saver that writes memory in place takes each field straight where it goes, asked inline:
        // through SaveField, whose buffered way for other streams is set up in its frame, each call cost
        // more than the entry it wrote.
        for (uint32_t i = 0; i < fields.GetCount(); ++i)
        {
            if (saver.WritesMemoryInPlace())
            {
                saver.WriteFieldEntry(fields[i], *this);
            }
            else
            {
                SaveField(saver, fields[i]);
            }
        }
        for (const CTrigger* trigger = triggers; trigger != nullptr; trigger = trigger->GetNext().get())
        {
            if (trigger->GetCount() > 0)
            {
                saver.WriteTriggerDefRef(trigger->GetDefinition().get());
                trigger->SaveBinary(saver);
            }
        }
        if (customData)
        {
            SaveCustomDataBlock(saver);
        }
        else
        {
            saver.Write(static_cast<uint8_t>(0));
        }
        saver.EndChunk();
        return !saver.HasFailed();
    }();
}

bool CRttiClass::LoadFieldBinary(CGameLoader& loader)
{
    return loader.LoadFieldEntry(*this, GetTypeInfo().get());
}

// The block after its first byte, which Load reads: 1 when custom data follows.
bool CRttiClass::LoadCustomDataBlock(CGameLoader& loader, const CGuidReplacer* replacer)
{
    uint32_t length = 0;
    if (!loader.ReadCompact(length))
    {
        return false;
    }
    IStreamReader* reader = loader.BeginBoundedValue(length);
    if (reader == nullptr)
    {
        return false;
    }
    const bool loaded = LoadCustomData(*reader, replacer);
    return loader.EndBoundedValue() && loaded;
}

[[gnu::hot]] bool CRttiClass::Load(CGameLoader& loader, const CGuidReplacer* replacer)
{
    uint8_t version = 0;
    if (!loader.BeginChunk(kObjectRecordId, version))
    {
        return false;
    }
    if (version != kObjectRecordVersion)
    {
        loader.EndChunk();
        return false;
    }
    uint32_t fieldCount = 0;
    uint32_t word = 0;
    m_BoolFields = 0;
    bool ok = loader.ReadCompact(fieldCount) && loader.ReadCompact(word);
    const uint32_t triggerCount = word >> 1;
    // Every field entry takes at least two bytes and every trigger entry at least two.
    if (ok && (fieldCount > loader.GetRemaining() / 2 || triggerCount > loader.GetRemaining() / 2))
    {
        loader.Fail("an entry count exceeds its record");
        ok = false;
    }
    if (ok && (word & 1) != 0)
    {
        ok = loader.Read(m_BoolFields);
    }
    // Loading a field changes no object's class: the class is asked once for the record's entries.
    const CClassTypeInfo* type = fieldCount > 0 ? GetTypeInfo().get() : nullptr;
    for (uint32_t i = 0; ok && i < fieldCount; ++i)
    {
        ok = loader.LoadFieldEntry(*this, type);
    }
    for (uint32_t i = 0; ok && i < triggerCount; ++i)
    {
        std::string savedName;
        std::shared_ptr<CTriggerDef> definition = loader.ReadTriggerDefRef(&savedName);
        if (loader.HasFailed())
        {
            ok = false;
            break;
        }
        std::shared_ptr<CTrigger> trigger = definition ? GetTrigger(definition) : nullptr;
        if (!trigger)
        {
            TV_LOG_WARNING(0, "Trigger %s::%s not found during load", GetClassName().data(),
                           definition ? definition->GetName().c_str() : savedName.c_str());
            ok = SkipTriggerBody(loader);
            continue;
        }
        ok = trigger->LoadBinary(loader);
    }
    // Most objects keep no custom data: their block is the one byte read here.
    uint8_t customData = 0;
    ok = ok && loader.Read(customData) && (customData != 1 || LoadCustomDataBlock(loader, replacer));
    loader.EndChunk();
    return ok && !loader.HasFailed();
}

// ---- Older record
// ------------------------------------------------------------------------------------------

bool CRttiClass::SaveLegacyCustomData(IStreamWriter& writer, uint32_t& count)
{
    // The scratch stream only for an object with data of its own: every other object's record took a stream
    // and its writer from the heap to write nothing.
    if (HasCustomData(true))
    {
        SMemoryWriter data;
        if (data.m_Writer && SaveCustomData(*data.m_Writer) && data.GetSize() > 0)
        {
            const uint32_t written =
                writer.Write(data.GetSize()) + writer.Write(data.GetData(), data.GetSize());
            count += written;
            return written == data.GetSize() + 4;
        }
    }
    const uint32_t written = writer.Write(0u);
    count += written;
    return written == 4;
}

bool CRttiClass::SaveLegacy(IStreamWriter& writer, uint32_t& count)
{
    std::shared_ptr<IStream> stream = writer.GetStream();
    const auto& type = GetTypeInfo();
    count = 0;
    if (!stream || !type)
    {
        return false;
    }
    // Gathered in place: a list of its own grew through the heap a few times for each object saved.
    const CSavedFieldList fields(*this, *type);
    const std::vector<std::shared_ptr<CTrigger>> triggers = ConnectedTriggers(*this);
    if (fields.GetCount() > 0xFFFF || triggers.size() > 0x7FFF)
    {
        // The counts have 16 and 15 bits; writing the low bits would misplace every following record.
        TV_LOG_ERROR(0, "Object %s of class %s has too many fields or triggers for its record",
                     GetName().c_str(), GetClassName().data());
        return false;
    }
    bool ok = true;
    count += writer.Write(static_cast<unsigned char>(kObjectRecordId)) +
             writer.Write(static_cast<unsigned char>(kObjectRecordVersion));
    const uint32_t sizePosition = stream->GetSize();
    count +=
        writer.Write(0u) + writer.Write(static_cast<uint16_t>(0)) + writer.Write(static_cast<uint16_t>(0));
    if (m_BoolFields != 0)
    {
        count += writer.Write(m_BoolFields);
    }
    for (uint32_t i = 0; i < fields.GetCount(); ++i)
    {
        const CClassField& field = fields[i];
        const uint32_t recordPosition = stream->GetSize();
        uint32_t record = writer.Write(static_cast<unsigned char>(kLegacyFieldId)) +
                          writer.Write(static_cast<unsigned char>(3));
        record += writer.Write(0u);
        record += writer.Write(field.GetFullNameHash());
        record += writer.Write(field.GetFullName());
        record += writer.Write(static_cast<unsigned char>(field.GetTypeId()));
        record += field.SaveBinary(this, writer);
        ok = writer.WriteAtPos(&record, 4, recordPosition + 2) == 4 &&
             record == stream->GetSize() - recordPosition && ok;
        count += record;
    }
    for (const auto& trigger : triggers)
    {
        count += writer.Write(trigger->GetName());
        ok = trigger->SaveToStream(writer, count) && ok;
    }
    ok = SaveLegacyCustomData(writer, count) && ok;
    const uint16_t fieldCount = static_cast<uint16_t>(fields.GetCount());
    const uint16_t triggerWord = static_cast<uint16_t>(triggers.size() | (m_BoolFields != 0 ? 0x8000u : 0u));
    ok = writer.WriteAtPos(&count, 4, sizePosition) == 4 && ok;
    ok = writer.WriteAtPos(&fieldCount, 2, sizePosition + 4) == 2 && ok;
    ok = writer.WriteAtPos(&triggerWord, 2, sizePosition + 6) == 2 && ok;
    return ok;
}

bool CRttiClass::LoadLegacyField(const CClassTypeInfo& type, IStreamReader& reader, uint32_t /*size*/,
                                 uint32_t& count)
{
    std::string name;
    std::string group;
    std::string ignored;
    unsigned char code = 0;
    unsigned char oldFlags = 0;
    const uint32_t read = reader.Read(name) + reader.Read(group) + reader.Read(ignored) + reader.Read(code) +
                          reader.Read(oldFlags);
    count += read;
    if (read < 14 || (oldFlags & 4) != 0)
    {
        return read >= 14;
    }
    std::shared_ptr<CClassField> field = type.FindFieldInGroup(group, name);
    if (!field || (field->GetFlags() & kLegacyFieldMask) != 0)
    {
        return true;
    }
    const int32_t typeId = kLegacyTypeIds[code & 0x0F];
    const bool vector = (code & 0x80) != 0;
    if (typeId == field->GetTypeId() && vector == field->IsVector())
    {
        count += field->LoadBinary(this, reader);
    }
    else if (field->IsVector() && !vector && typeId == field->GetTypeId())
    {
        count += field->LoadElementBinary(this, reader);
    }
    else
    {
        TV_LOG_ERROR(0, "Incompatible type for %s::%s field - can't load", type.GetName().data(),
                     name.c_str());
    }
    return true;
}

namespace
{
// The text an object loads from a file, its name included, within what its saved record holds: an object
// with no children is saved as a chunk of at most 65,535 bytes, and a text past this would fail every save
// of the game. A text past it is refused at load (the field keeps its value) with a line, from a map's text
// form and its binary form alike; the bound also keeps a file's hostile 50 MB field from being handled at all.
thread_local size_t t_ObjectTextLeft = SIZE_MAX;

// One object's budget while it loads its fields; the budget of the object around it comes back after.
struct SObjectTextBudget
{
    explicit SObjectTextBudget(size_t nameLength) : m_Before(t_ObjectTextLeft)
    {
        t_ObjectTextLeft = nameLength < kMaxObjectTextBytes ? kMaxObjectTextBytes - nameLength : 0;
    }
    ~SObjectTextBudget() { t_ObjectTextLeft = m_Before; }
    SObjectTextBudget(const SObjectTextBudget&) = delete;
    SObjectTextBudget& operator=(const SObjectTextBudget&) = delete;
    size_t m_Before;
};

// Takes a text of the length from the budget when it fits; a text past it is named in a line and left out.
bool TakeObjectText(size_t length, const char* property, const std::string& object)
{
    if (length > t_ObjectTextLeft)
    {
        TV_LOG_ERROR(0, "Property %s of object %s: %zu bytes of text past what the object can save (%zu), left out",
                     property, object.c_str(), length, kMaxObjectTextBytes);
        return false;
    }
    if (t_ObjectTextLeft != SIZE_MAX)
        t_ObjectTextLeft -= length;
    return true;
}
} // namespace

bool CRttiClass::LoadField(const CClassTypeInfo& type, IStreamReader& reader,
                           const CGuidReplacer* /*replacer*/, uint32_t& count)
{
    unsigned char id = 0;
    unsigned char version = 0;
    uint32_t size = 0;
    if (reader.Read(id) + reader.Read(version) + reader.Read(size) != kLegacyHeadSize ||
        size < kLegacyHeadSize)
    {
        return false;
    }
    CRecordReader bytes;
    if (!bytes.Open(reader, size - kLegacyHeadSize))
    {
        return false;
    }
    count += size;
    IStreamReader* record = &bytes.Reader();
    uint32_t consumed = kLegacyHeadSize;
    if (id == kLegacyFieldId && version == 1)
    {
        return LoadLegacyField(type, *record, size, consumed);
    }
    if (id != kLegacyFieldId || version != 3)
    {
        TV_LOG_ERROR(0, "Wrong file chunk %d,%d", id, version);
        return true;
    }
    uint32_t hash = 0;
    std::string& name = bytes.Text();
    unsigned char typeId = 0;
    if (record->Read(hash) != 4 || record->Read(name) < 4 || record->Read(typeId) != 1)
    {
        return false;
    }
    std::shared_ptr<CClassField> field = type.FindField(name);
    if (!field || (field->GetFlags() & kLegacyFieldMask) != 0)
    {
        return true;
    }
    if (typeId != field->GetTypeId())
    {
        TV_LOG_ERROR(0, "Incompatible type for %s::%s field - can't load", type.GetName().data(),
                     name.c_str());
        return true;
    }
    // A text's record is its length, a compact number, and its characters.
    const uint32_t valueBytes = StreamReader::BytesLeft(*record);
    if (typeId == kTypeIdString &&
        !TakeObjectText(valueBytes - std::min(valueBytes, CompactUIntWidth(valueBytes)), name.c_str(), GetName()))
        return true;
    field->LoadBinary(this, *record);
    return true;
}

bool CRttiClass::LoadLegacyCustomData(IStreamReader& reader, const CGuidReplacer* replacer, uint32_t& count)
{
    uint32_t length = 0;
    if (reader.Read(length) != 4)
    {
        return false;
    }
    count += 4;
    if (length == 0)
    {
        return true;
    }
    CRecordReader bytes;
    if (!bytes.Open(reader, length))
    {
        return false;
    }
    count += length;
    return LoadCustomData(bytes.Reader(), replacer);
}

void CRttiClass::LoadLegacyTriggers(IStreamReader& reader, uint32_t triggers)
{
    for (uint32_t i = 0; i < triggers; ++i)
    {
        std::string name;
        if (reader.Read(name) < 4)
        {
            return;
        }
        uint32_t count = 0;
        if (std::shared_ptr<CTrigger> trigger = GetTrigger(name))
        {
            trigger->Load(reader, GetPropertyInstanceTag(), count);
        }
        else
        {
            TV_LOG_WARNING(0, "Trigger %s::%s not found during load", GetClassName().data(), name.c_str());
            SkipTriggerRecord(reader, count);
        }
    }
}

bool CRttiClass::LoadLegacyBody(IStreamReader& reader, uint8_t version, const CGuidReplacer* replacer)
{
    const auto& type = GetTypeInfo();
    if (!type)
    {
        return false;
    }
    uint16_t fields = 0;
    uint16_t word = 0;
    uint32_t count = 0;
    if (reader.Read(fields) != 2)
    {
        return false;
    }
    if (version == 2)
    {
        if (reader.Read(word) != 2 || ((word & 0x8000) != 0 && reader.Read(m_BoolFields) != 4))
        {
            return false;
        }
    }
    for (uint32_t i = 0; i < fields; ++i)
    {
        if (!LoadField(*type, reader, replacer, count))
        {
            return false;
        }
    }
    if (version == 1 && reader.Read(word) != 2)
    {
        return false;
    }
    LoadLegacyTriggers(reader, word & 0x7FFFu);
    return version == 1 || LoadLegacyCustomData(reader, replacer, count);
}

bool CRttiClass::Load(IStreamReader& reader, const CGuidReplacer* replacer, uint32_t& count)
{
    m_BoolFields = 0;
    unsigned char id = 0;
    unsigned char version = 0;
    uint32_t size = 0;
    const uint32_t head = reader.Read(id) + reader.Read(version) + reader.Read(size);
    if (head != kLegacyHeadSize || size < kLegacyHeadSize || size - kLegacyHeadSize > StreamReader::BytesLeft(reader))
    {
        TV_LOG_ERROR(0, "Damaged class chunk in %s", reader.GetStream() ? reader.GetStream()->GetName() : "");
        count += head;
        return false;
    }
    count += size;
    if (id != kObjectRecordId || (version != 1 && version != 2))
    {
        TV_LOG_ERROR(0, "Wrong class chunk %d,%d", id, version);
        reader.Skip(size - kLegacyHeadSize);
        return false;
    }
    CRecordReader bytes;
    const SObjectTextBudget budget(GetName().size());
    return bytes.Open(reader, size - kLegacyHeadSize) && LoadLegacyBody(bytes.Reader(), version, replacer);
}

// ---- XML -------------------------------------------------------------------------------------------------

void SetResourceGroupChooser(ResourceGroupChooser chooser)
{
    s_GroupChooser = chooser;
}

int32_t ChooseResourceGroup(const std::vector<std::string>& candidates)
{
    if (s_GroupChooser != nullptr)
    {
        return s_GroupChooser(candidates);
    }
    IReflectionEnvironment* environment = ReflectionServices().m_Environment;
    return environment != nullptr ? environment->FindResourceGroup(candidates) : -1;
}

std::string EscapeXmlText(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    AppendXmlEscaped(result, text, XML_ESCAPE_APOSTROPHE);
    return result;
}

std::string UnescapeXmlText(const std::string& text)
{
    static const struct
    {
        const char* m_Name;
        char m_Char;
    } kEntities[] = {{"quot", '"'}, {"apos", '\''}, {"amp", '&'}, {"lt", '<'}, {"gt", '>'}};
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        bool replaced = false;
        if (text[i] == '&')
        {
            for (const auto& entity : kEntities)
            {
                const size_t length = std::strlen(entity.m_Name);
                if (text.compare(i + 1, length, entity.m_Name) == 0)
                {
                    result += entity.m_Char;
                    // The character after the name (normally ';') is consumed unseen, but only when there is
                    // one.
                    i = std::min(i + length + 1, text.size() - 1);
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
        {
            result += text[i];
        }
    }
    return result;
}

std::shared_ptr<CClassField> CRttiClass::FindLegacyField(const std::string& /*name*/,
                                                         const std::string& /*groupPath*/, bool& wholeValue)
{
    wholeValue = false;
    return {};
}

bool CRttiClass::LoadMissingField(const std::string& /*name*/, const std::string& /*groupPath*/,
                                  const std::string& /*text*/)
{
    return false;
}

// The fields found for one load, by class and the name looked up: a direct-mapped table, a later name that
// maps to a taken slot taking it over. The classes and their fields outlive the load. The table stays with
// its thread from load to load; each load's entries carry its generation, so a new load starts empty without
// clearing it.
class CXmlFieldMemo
{
public:
    void Begin()
    {
        if (!m_Slots)
            m_Slots = std::make_unique<SEntry[]>(kSlots);
        if (++m_Generation == 0)
        {
            std::fill_n(m_Slots.get(), kSlots, SEntry{});
            m_Generation = 1;
        }
        m_Active = true;
    }
    void End() { m_Active = false; }
    bool IsActive() const { return m_Active; }

    // The field the class finds by that name, or null (a name the class lacks is not remembered: it takes
    // the legacy and missing-field steps, which are the class's own).
    CClassField* Find(const CClassTypeInfo& type, const char* name)
    {
        const size_t length = std::strlen(name);
        const uint64_t hash = Hash(&type, name, length);
        SEntry& entry = m_Slots[hash & (kSlots - 1)];
        if (entry.m_Hash == hash && entry.m_Generation == m_Generation && entry.m_Type == &type &&
            entry.m_Name.size() == length && std::memcmp(entry.m_Name.data(), name, length) == 0)
        {
            return entry.m_Field;
        }
        std::shared_ptr<CClassField> field = type.FindField(name);
        CClassField* found = field.get();
        // Kept under the field's own name, which lives as long as the field: no copy of the name.
        if (found != nullptr && found->GetFullName() == std::string_view(name, length))
        {
            entry = SEntry{&type, hash, found->GetFullName(), found, m_Generation};
        }
        return found;
    }

private:
    static constexpr size_t kSlots = 256;

    struct SEntry
    {
        const CClassTypeInfo* m_Type = nullptr;
        uint64_t m_Hash = 0;
        std::string_view m_Name;
        CClassField* m_Field = nullptr;
        uint32_t m_Generation = 0;
    };

    // Eight bytes of the name at a time: property names run to twenty bytes and more.
    static uint64_t Hash(const CClassTypeInfo* type, const char* name, size_t length)
    {
        uint64_t hash = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(type)) * 0x9E3779B97F4A7C15ull;
        size_t at = 0;
        for (; at + 8 <= length; at += 8)
        {
            uint64_t word = 0;
            std::memcpy(&word, name + at, sizeof word);
            hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
        }
        uint64_t tail = length;
        for (; at < length; ++at)
            tail = (tail << 8) | static_cast<unsigned char>(name[at]);
        hash = (hash ^ tail) * 0xC4CEB9FE1A85EC53ull;
        return hash ^ (hash >> 32);
    }

    std::unique_ptr<SEntry[]> m_Slots;
    uint32_t m_Generation = 0;
    bool m_Active = false;
};

namespace
{
thread_local CXmlFieldMemo t_XmlFieldMemo;
} // namespace

CXmlFieldMemoScope::CXmlFieldMemoScope() : m_Outermost(!t_XmlFieldMemo.IsActive())
{
    if (m_Outermost)
    {
        t_XmlFieldMemo.Begin();
    }
}

CXmlFieldMemoScope::~CXmlFieldMemoScope()
{
    if (m_Outermost)
    {
        t_XmlFieldMemo.End();
    }
}

namespace
{
std::atomic<CRttiClass::UnloadedPropertyListener> g_UnloadedPropertyListener{nullptr};
} // namespace

void CRttiClass::LoadField(const CClassTypeInfo& type, IXMLNode& node, const CGuidReplacer* replacer)
{
    // The group path ends at the name's last dot. A loaded file has a few properties per object: the name
    // and the text are read where the node holds them, and copied only when the field is not found.
    const char* fullName = node.GetAttribute("NAME");
    const char* dot = std::strrchr(fullName, '.');
    const char* name = dot != nullptr ? dot + 1 : fullName;
    if (*name == '\0')
    {
        TV_LOG_ERROR(0, "Read of property without name, object %s", GetObjectPath().c_str());
        return;
    }
    std::string text;
    const char* value = nullptr;
    if (std::strncmp(node.GetAttribute("MULTIVALUED"), "1", 1) == 0)
    {
        std::vector<std::string> groups;
        std::vector<std::string> texts;
        std::string defaultText;
        for (uint32_t i = 0; i < node.GetChildCount(); ++i)
        {
            std::shared_ptr<IXMLNode> child = node.GetChild(i);
            if (!child || !child->IsName("VALUE"))
            {
                continue;
            }
            const std::string group = child->GetAttribute("GROUP");
            if (group.empty())
            {
                defaultText = child->GetText();
            }
            else
            {
                groups.push_back(group);
                texts.emplace_back(child->GetText());
            }
        }
        const int32_t chosen = ChooseResourceGroup(groups);
        text = UnescapeXmlText(chosen >= 0 && static_cast<size_t>(chosen) < texts.size() ? texts[chosen]
                                                                                         : defaultText);
        value = text.c_str();
    }
    else
    {
        // Without a reference the unescaped text is the text itself.
        value = node.GetText();
        if (std::strchr(value, '&') != nullptr)
        {
            text = UnescapeXmlText(value);
            value = text.c_str();
        }
    }
    if (!TakeObjectText(std::strlen(value), fullName, GetName()))
        return;
    const uint32_t instanceTag = GetPropertyInstanceTag();
    // Group and name joined again are the full name, but for a name after a leading dot alone: its group is
    // empty, and the field is the name.
    const char* lookedUp = dot == fullName ? name : fullName;
    std::shared_ptr<CClassField> held;
    CClassField* field = nullptr;
    if (t_XmlFieldMemo.IsActive())
    {
        field = t_XmlFieldMemo.Find(type, lookedUp);
    }
    else
    {
        held = type.FindField(lookedUp);
        field = held.get();
    }
    if (field != nullptr)
    {
        if ((field->GetFlags() & kXmlNoLoad) == 0)
        {
            field->LoadFromString(this, value, instanceTag, replacer);
        }
        return;
    }
    const std::string groupPath = dot == nullptr ? std::string() : std::string(fullName, dot);
    bool wholeValue = false;
    std::shared_ptr<CClassField> legacy = FindLegacyField(name, groupPath, wholeValue);
    // A field a base class registered stands in for an old name in every class derived from it.
    if (legacy && type.IsKindOf(legacy->GetClassTypeInfoPtr()))
    {
        if ((legacy->GetFlags() & kXmlNoLoad) != 0)
        {
            return;
        }
        if (!legacy->IsVector() || wholeValue)
        {
            legacy->LoadFromString(this, value, instanceTag, replacer);
        }
        else
        {
            legacy->AppendElementFromString(this, value, instanceTag);
            if (replacer != nullptr)
            {
                legacy->RemapReferences(this, *replacer);
            }
        }
        return;
    }
    if (!LoadMissingField(name, groupPath, value))
    {
        if (const UnloadedPropertyListener listener = g_UnloadedPropertyListener.load(std::memory_order_relaxed))
            listener(*this, fullName);
    }
}

void CRttiClass::SetUnloadedPropertyListener(UnloadedPropertyListener listener)
{
    g_UnloadedPropertyListener.store(listener, std::memory_order_relaxed);
}

bool CRttiClass::Load(IXMLNode* node, const CGuidReplacer* replacer)
{
    if (node == nullptr)
    {
        TV_LOG_ERROR(0, "Empty node in loading!");
        return false;
    }
    const auto& type = GetTypeInfo();
    const SObjectTextBudget budget(GetName().size());
    // The caller holds the node, and loading a field removes no child of it: no reference per child.
    for (uint32_t i = 0; type && i < node->GetChildCount(); ++i)
    {
        IXMLNode* child = node->GetChildPointer(i);
        if (!child)
        {
            continue;
        }
        if (child->IsName("PROPERTY"))
        {
            LoadField(*type, *child, replacer);
        }
        else if (child->IsName("TRIGGERS"))
        {
            for (uint32_t j = 0; j < child->GetChildCount(); ++j)
            {
                std::shared_ptr<IXMLNode> triggerNode = child->GetChild(j);
                std::string name;
                if (!triggerNode || !CTrigger::ReadNameFromXml(*triggerNode, name))
                {
                    continue;
                }
                if (std::shared_ptr<CTrigger> trigger = GetTrigger(name))
                {
                    trigger->LoadFromXml(*triggerNode, GetPropertyInstanceTag());
                }
            }
        }
    }
    m_Flags |= kObjectLoadedFromXml;
    return true;
}

void CRttiClass::SaveFieldsXML(IXMLNode& node, const CClassTypeInfo& type)
{
    // Each field's text, escaped text and name pass through the same three strings: a long text or name
    // took a block for each of them, for each field of every object saved.
    const std::string elementName = "PROPERTY";
    const std::string nameAttribute = "NAME";
    std::string text;
    std::string escaped;
    std::string name;
    for (const auto& field : type.GetFields())
    {
        if ((field->GetFlags() & kXmlNoSave) != 0 ||
            ((field->GetFlags() & kFieldAlwaysSaved) == 0 && field->IsDefault(this)))
        {
            continue;
        }
        text.clear();
        if (!field->ToString(this, text))
        {
            continue;
        }
        std::shared_ptr<IXMLNode> child = node.AddChild();
        if (!child)
        {
            continue;
        }
        child->SetName(elementName);
        name.assign(field->GetFullName());
        child->SetAttribute(nameAttribute, name);
        escaped.clear();
        AppendXmlEscaped(escaped, text, XML_ESCAPE_APOSTROPHE);
        child->SetText(escaped);
    }
}

void CRttiClass::SaveSchema(IXMLNode& node)
{
    const auto& type = GetTypeInfo();
    if (type)
    {
        PrepareRecord();
        SaveFieldsXML(node, *type);
    }
    const std::vector<std::shared_ptr<CTrigger>> triggers = ConnectedTriggers(*this);
    if (triggers.empty())
    {
        return;
    }
    std::shared_ptr<IXMLNode> triggersNode = node.AddChild();
    if (!triggersNode)
    {
        return;
    }
    triggersNode->SetName("TRIGGERS");
    for (auto it = triggers.rbegin(); it != triggers.rend(); ++it)
    {
        if (std::shared_ptr<IXMLNode> child = triggersNode->AddChild())
        {
            (*it)->SaveToXml(*child);
        }
    }
}
} // namespace Tovra
