#pragma once
// Reads the object stream CGameSaver writes: the dictionary first, which translates the writer's numbers to
// this program's records (or to nothing for removed or retyped members), then chunks and values. Every read
// is bounded by the innermost open chunk (or the body); a short or damaged stream marks the load as failed
// instead of producing zeros.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Source/RTTI/CGameSaver.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "platform/Source/IO/CompactUInt.h"

namespace Tovra
{
class CClassField;
class CClassTypeInfo;
class CFunctionDef;
class CRttiClass;
class CTriggerDef;
class IStream;
class IStreamReader;
class CLoaderByteWindow;
class WindowStream;

class CGameLoader
{
public:
    CGameLoader() = default;
    ~CGameLoader();
    CGameLoader(const CGameLoader&) = delete;
    CGameLoader& operator=(const CGameLoader&) = delete;

    // Reads the header and the dictionary; the stream must begin at position 0 and be seekable.
    bool InitLoader(const std::shared_ptr<IStreamReader>& reader);

    // True and the version when the next chunk has that id; otherwise the chunk is skipped and false. Inline
    // (forced) for a well-formed header of that id in memory, two of which open every object's record; the
    // rest goes the checked way, which takes what this takes too.
    [[gnu::always_inline]] bool BeginChunk(uint8_t id, uint8_t& version)
    {
        const uint32_t limit = GetLimit();
        if (m_Bytes != nullptr && !m_Failed && m_Cursor <= limit && limit <= m_Size &&
            limit - m_Cursor >= 4 && m_Depth < kMaxChunkDepth) [[likely]]
        {
            const SChunkHeader header = SChunkHeader::Decode(m_Bytes + m_Cursor);
            if (header.GetId() == id && header.FitsIn(limit - m_Cursor)) [[likely]]
            {
                version = OpenChunk(id, header, m_Cursor);
                m_Cursor += header.GetLength();
                return true;
            }
        }
        return BeginChunkChecked(id, version);
    }
    // Moves to the end of the current chunk; inline for a chunk read to its end in memory.
    [[gnu::always_inline]] bool EndChunk()
    {
        if (m_Bytes != nullptr && m_Depth > 0 &&
            m_Cursor == m_Chunks[m_Depth - 1].m_Start + m_Chunks[m_Depth - 1].m_Size) [[likely]]
        {
            --m_Depth;
            m_Limit = OuterLimit();
            return true;
        }
        return EndChunkChecked();
    }

    // The byte, the word, the identifier and the class reference are inline: records read them.
    [[gnu::always_inline]] bool Read(uint8_t& value)
    {
        value = 0;
        return ReadRaw(&value, 1, GetLimit());
    }
    [[gnu::always_inline]] bool Read(uint32_t& value)
    {
        uint8_t bytes[4] = {};
        value = 0;
        if (!ReadRaw(bytes, 4, GetLimit()))
            return false;
        value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
        return true;
    }
    bool Read(std::string& value);
    bool ReadBytes(void* data, uint32_t count);
    [[gnu::always_inline]] bool ReadGuid(NILO_GUID& guid)
    {
        if (ReadRaw(&guid, 16, GetLimit()))
        {
            guid.Instance = 0;
            return true;
        }
        guid = NILO_GUID();
        return false;
    }
    [[gnu::always_inline]] bool ReadCompact(uint32_t& value) { return ReadCompactBounded(value, GetLimit()); }

    // The references stay valid as long as the loader.
    [[gnu::always_inline]] const std::shared_ptr<CClassTypeInfo>& ReadClassRef()
    {
        uint32_t number = 0;
        if (ReadCompact(number)) [[likely]]
            return m_Tables->m_Classes.At(number);
        return m_Tables->m_Classes.Get(UINT32_MAX);
    }
    [[gnu::always_inline]] const std::shared_ptr<CClassTypeInfo>& ReadClass() { return ReadClassRef(); }
    const std::shared_ptr<CClassField>& ReadFieldRef();
    // A field entry's head: the field (null for one this program lacks or does not load) and the length of
    // its value, which must lie within the current chunk; false, with the load failed, otherwise.
    bool ReadFieldHead(const CClassField*& field, uint32_t& length);
    // One field entry of an object record into the object, whose class is type. The value is read from its
    // own bytes only, so a field that reads more or fewer bytes than were saved neither runs into the next
    // entry nor leaves the stream between entries; a field the class lacks is skipped. False, with the load
    // failed, for a damaged entry.
    bool LoadFieldEntry(CRttiClass& object, const CClassTypeInfo* type);
    // The saved name of a definition that did not resolve goes to savedName when asked for.
    std::shared_ptr<CTriggerDef> ReadTriggerDefRef(std::string* savedName = nullptr);
    std::shared_ptr<CFunctionDef> ReadFunctionRef();

    // A reader over the next count bytes only (a field value, a custom-data block), read where they lie:
    // the value cannot read past its own bytes. Empty (and the load failed) when the count runs past the
    // current chunk. Every successful Begin is closed by EndBoundedValue, which moves past all count bytes
    // whatever the value consumed; blocks nest.
    IStreamReader* BeginBoundedValue(uint32_t count);
    bool EndBoundedValue();

    // Moves by a signed count, within the current chunk (or the body).
    bool Skip(int32_t count);
    // Inline for the stream in memory, whose position the loader keeps: chunks and strings ask it per record.
    uint32_t GetPosition() const { return m_Bytes != nullptr ? m_Cursor : GetStreamPosition(); }
    // Bytes left before the end of the current chunk (or of the body).
    [[gnu::always_inline]] uint32_t GetRemaining() const
    {
        const uint32_t position = GetPosition();
        const uint32_t limit = GetLimit();
        return limit > position ? limit - position : 0;
    }
    const std::shared_ptr<IStreamReader>& GetFieldReader() const { return m_FieldReader; }
    void Fail(const char* reason);
    bool HasFailed() const { return m_Failed; }
    uint32_t GetDepth() const { return m_Depth; }
    // How many dictionaries this thread's loaders have resolved by name so far; one a loader took as it was
    // kept from an earlier stream is not counted.
    static uint64_t GetResolvedDictionaryCount();
    // How many table entries this thread's dictionaries have emptied so far as they were let go of.
    static uint64_t GetEmptiedDictionaryEntryCount();

private:
    struct SChunk
    {
        uint8_t m_Id = 0;
        uint8_t m_Version = 0;
        bool m_Short = false;
        uint32_t m_Size = 0;
        uint32_t m_Start = 0;
    };
    // Numbers are this program's small unique numbers in any real stream: they index an array; a larger
    // (damaged or foreign) number goes to the map, so a stated table size never decides an allocation.
    template <class T>
    struct STable
    {
        static constexpr uint32_t kDenseLimit = 1u << 16;
        // The dense entries filled, listed up to this many, so that emptying the table visits those and not
        // every number of the program: a save's dictionary fills a twentieth of the program's fields.
        static constexpr uint32_t kListedFills = 512;
        uint32_t m_Size = 0;
        std::vector<std::shared_ptr<T>> m_Dense;
        uint32_t m_FillCount = 0;
        uint16_t m_Filled[kListedFills] = {};
        std::unordered_map<uint32_t, std::shared_ptr<T>> m_Entries;
        const std::shared_ptr<T>& Get(uint32_t number) const;
        // Get, inline for the dense numbers every real stream has.
        [[gnu::always_inline]] const std::shared_ptr<T>& At(uint32_t number) const
        {
            if (number < m_Size && number < m_Dense.size()) [[likely]]
                return m_Dense[number];
            return Get(number);
        }
        // The record, or null.
        T* Find(uint32_t number) const { return At(number).get(); }
        void Set(uint32_t number, const std::shared_ptr<T>& entry);
        // Room for the entries a section lists. A stream this program wrote states each table as large as
        // the program's own numbers, and its entries are spread over them: the array is sized to that once,
        // where room for the listed count was outgrown and moved again and again at every stream open. A
        // larger stated size (another program's or a damaged stream) decides no allocation: the room is then
        // the count's (bounded by the bytes that hold the entries), and the array grows to the numbers met.
        // The array is the one the thread's last loader left, when there is one.
        void Reserve(uint32_t count, uint32_t programNumbers);
        // Empties the table and leaves its array to the thread's next loader: a location's switch opens two
        // maps, and each array of the program's numbers was a fresh block, zeroed page by page as it was
        // touched, then given back.
        void Release();
    };
    // A field the stream lists whose saved type is not this program's: refused, and said so at every open.
    struct SRefusedField
    {
        std::string m_Name;
        std::string m_ClassName;
        int32_t m_SavedType = 0;
        int32_t m_OwnType = 0;
    };
    // What a dictionary resolves to against the registry. It depends on nothing but the dictionary's bytes
    // (from its position to the end of the stream) and the registry, so a thread keeps the last few it
    // resolved, with those bytes and the registry's generation, and a stream whose dictionary has the same
    // bytes takes them as they are: a location's switch opens the same two maps again and again, and each
    // open looked every class, field, trigger and function up by name and emptied tables the size of the
    // program's numbers afterwards.
    struct SDictionary
    {
        STable<CClassTypeInfo> m_Classes;
        STable<CTriggerDef> m_TriggerDefs;
        std::unordered_map<uint32_t, std::string> m_TriggerNames;
        STable<CClassField> m_Fields;
        STable<CFunctionDef> m_Functions;
        std::vector<SRefusedField> m_Refused;
        // Set only in a thread's kept dictionaries.
        std::vector<uint8_t> m_Bytes;
        uint64_t m_Generation = 0;

        SDictionary() = default;
        SDictionary(SDictionary&&) = default;
        SDictionary& operator=(SDictionary&&) = default;
        ~SDictionary() { Release(); }
        // Empties the tables, leaving their arrays to the thread's next loader.
        void Release();
    };
    // The end of the current chunk, or of the body outside them: kept as chunks open and close, since
    // every read asks it.
    [[gnu::always_inline]] uint32_t GetLimit() const { return m_Limit; }
    [[gnu::always_inline]] uint32_t OuterLimit() const
    {
        return m_Depth > 0 ? m_Chunks[m_Depth - 1].m_Start + m_Chunks[m_Depth - 1].m_Size : m_BodyEnd;
    }
    // Bytes in memory between the position and the limit, when the load goes on; limits never lie past the
    // stream, but a caller's is checked all the same.
    [[gnu::always_inline]] uint32_t InMemoryRoom(uint32_t limit) const
    {
        return !m_Failed && m_Cursor <= limit && limit <= m_Size ? limit - m_Cursor : 0;
    }
    uint32_t GetStreamPosition() const;
    // A chunk's header: its first byte (id, version, whether the size is short), then the chunk's size,
    // header included, in two bytes or three.
    struct SChunkHeader
    {
        uint8_t m_First = 0;
        uint32_t m_Size = 0;

        static bool IsShort(uint8_t first) { return (first & 0x80) != 0; }
        static uint32_t LengthOf(uint8_t first) { return IsShort(first) ? 3 : 4; }
        // From the header's bytes (the fourth is not read for a short one).
        [[gnu::always_inline]] static SChunkHeader Decode(const uint8_t* bytes)
        {
            const uint32_t high = IsShort(bytes[0]) ? 0u : static_cast<uint32_t>(bytes[3]) << 16;
            return {bytes[0], bytes[1] | (bytes[2] << 8) | high};
        }
        bool IsShort() const { return IsShort(m_First); }
        uint32_t GetLength() const { return LengthOf(m_First); }
        uint8_t GetId() const { return m_First & 0x0F; }
        // Whether the chunk holds at least its header and lies within this many bytes from its start.
        bool FitsIn(uint32_t room) const { return m_Size >= GetLength() && m_Size <= room; }
    };
    // Enters a chunk of that id whose header was read and found to fit; its version.
    [[gnu::always_inline]] uint8_t OpenChunk(uint8_t id, const SChunkHeader& header, uint32_t start)
    {
        SChunk& chunk = m_Chunks[m_Depth++];
        chunk.m_Id = id;
        chunk.m_Version = (header.m_First >> 4) & 0x07;
        chunk.m_Short = header.IsShort();
        chunk.m_Size = header.m_Size;
        chunk.m_Start = start;
        m_Limit = start + header.m_Size;
        return chunk.m_Version;
    }
    bool BeginChunkChecked(uint8_t id, uint8_t& version);
    bool EndChunkChecked();
    bool ReadDictionary(SDictionary& into, uint32_t dictionaryPosition, uint32_t streamSize);
    // The thread's kept dictionary of these bytes, resolved while the registry was as it is; else false.
    bool TakeKeptDictionary(const uint8_t* bytes, uint32_t size);
    // Gives the dictionary this loader resolved to the thread's kept ones, if its stream keeps the bytes.
    void KeepDictionary();
    static const SDictionary& NoDictionary();
    static void ReportRefusedField(const SRefusedField& refused);
    bool ReadSectionHead(uint32_t& count, uint32_t& tableSize, uint32_t limit);
    // Inline for the usual integer of a few bytes in memory, forced so in the engine's large compilation
    // batches; the rest goes the checked way.
    [[gnu::always_inline]] bool ReadCompactBounded(uint32_t& value, uint32_t limit)
    {
        if (const uint32_t room = m_Bytes != nullptr ? InMemoryRoom(limit) : 0; room > 0) [[likely]]
        {
            // Counts, class and field numbers, short lengths: nearly every number of a record is one byte.
            if (const uint8_t first = m_Bytes[m_Cursor]; first < 0x80) [[likely]]
            {
                value = first;
                ++m_Cursor;
                return true;
            }
            const uint32_t length = CompactUIntLength(m_Bytes[m_Cursor]);
            if (length <= room && DecodeCompactUInt(value, length, m_Bytes + m_Cursor) == length)
            {
                m_Cursor += length;
                return true;
            }
        }
        return ReadCompactChecked(value, limit);
    }
    bool ReadCompactChecked(uint32_t& value, uint32_t limit);
    bool ReadStringBounded(std::string& value, uint32_t limit);
    // Inline (forced) for a read that lies within the limit in memory, so that a value of fixed width is a
    // load; every other read goes the checked way, which refuses what this takes too.
    [[gnu::always_inline]] bool ReadRaw(void* data, uint32_t count, uint32_t limit)
    {
        if (m_Bytes != nullptr && !m_Failed && m_Cursor <= limit && limit <= m_Size &&
            count <= limit - m_Cursor) [[likely]]
        {
            std::memcpy(data, m_Bytes + m_Cursor, count);
            m_Cursor += count;
            return true;
        }
        return ReadRawChecked(data, count, limit);
    }
    bool ReadRawChecked(void* data, uint32_t count, uint32_t limit);
    // Moves to an absolute position of the stream; false past its end.
    bool SeekTo(uint32_t position);

    struct SBoundedView
    {
        std::shared_ptr<WindowStream> m_Window;
        std::shared_ptr<CLoaderByteWindow> m_Bytes;
        std::shared_ptr<IStreamReader> m_Reader;
        uint32_t m_End = 0;
    };

    std::shared_ptr<IStreamReader> m_Reader;
    std::shared_ptr<IStreamReader> m_FieldReader;
    std::shared_ptr<IStream> m_Stream;
    // A stream whose bytes lie in memory is read straight from them: the loader keeps the position, and
    // values read through views that share it. Empty for other streams, which are read through their calls.
    const uint8_t* m_Bytes = nullptr;
    uint32_t m_Size = 0;
    uint32_t m_Cursor = 0;
    SChunk m_Chunks[kMaxChunkDepth];
    uint32_t m_Depth = 0;
    uint32_t m_BodyEnd = 0;
    uint32_t m_Limit = 0;
    bool m_Failed = false;
    // The tables every read goes through: the loader's own, resolved from its stream, or a kept dictionary.
    const SDictionary* m_Tables = &NoDictionary();
    SDictionary m_Own;
    std::shared_ptr<const SDictionary> m_Kept;
    // Where the dictionary of a stream in memory lies, and a hash of its bytes then, for KeepDictionary;
    // a size of 0 when it is not to be kept.
    uint32_t m_DictionaryStart = 0;
    uint32_t m_DictionarySize = 0;
    size_t m_DictionaryHash = 0;
    uint64_t m_DictionaryGeneration = 0;
    // Made on first use at each nesting level and reused for every later value.
    std::vector<SBoundedView> m_Views;
    uint32_t m_ViewDepth = 0;
    // Whether the last entry's object class has the fields of the last field's class: the entries of a
    // record are mostly of one class's fields, each asked the same question.
    const CClassTypeInfo* m_KindOf = nullptr;
    const CClassTypeInfo* m_KindOwner = nullptr;
    bool m_KindTakes = false;
    bool TakesFieldOf(const CClassTypeInfo* type, const CClassField* field);
};
} // namespace Tovra
