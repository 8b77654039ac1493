#pragma once
// The chunked binary object stream of saved games and binary hierarchies. Records refer to classes, fields,
// trigger definitions and functions by this program's unique numbers; the saver notes every record it
// referred to and appends a dictionary (number, class name, member name) that lets a later build translate
// the numbers back.
//
// Layout: magic 0x12345678, dictionary position, total byte count, body, dictionary. A chunk is a header
// byte (id bits 0-3, version bits 4-6, bit 7 for a 2-byte size), its size (2 or 3 bytes, header included)
// and its content.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Source/RTTI/NiloGuid.h"
#include "platform/Source/IO/CompactUInt.h"

namespace Tovra
{
class CClassField;
class CClassTypeInfo;
class CRttiClass;
class CFunctionDef;
class CTriggerDef;
class IStream;
class IStreamReader;
class IStreamWriter;
class MemoryStream;
class CSaverFieldWriter;

inline constexpr uint32_t kObjectStreamMagic = 0x12345678;
inline constexpr uint32_t kMaxChunkDepth = 100;
// The most text one object's saved record holds, its name and every text field together: more would pass the
// record's chunk size, and the object could never be saved. Every reader of content refuses what is past it.
inline constexpr size_t kMaxObjectTextBytes = 60000;

class CGameSaver
{
public:
    CGameSaver() = default;
    ~CGameSaver();
    CGameSaver(const CGameSaver&) = delete;
    CGameSaver& operator=(const CGameSaver&) = delete;

    // Refused when the writer is empty or the saver already has one.
    bool Init(const std::shared_ptr<IStreamWriter>& writer);
    bool InitSaver(const std::shared_ptr<IStreamWriter>& writer) { return Init(writer); }
    // A fragment of the parent's stream: records written into a stream of their own (one map of a saved
    // game, on a thread of its own) to be appended to the parent by AppendFragment, as if written there. It
    // has no header and no dictionary, nests no deeper than the parent's open chunks allow and has the
    // parent's context. Refused like Init.
    bool InitFragment(const std::shared_ptr<IStreamWriter>& writer, const CGameSaver& parent);
    // Appends a fragment's bytes at the current position: the open chunk and the total grow by what the
    // fragment counted, the records it referred to join the dictionary, and a fragment that failed fails
    // this save. False (and the save failed) also when the fragment has a chunk open.
    bool AppendFragment(CGameSaver& fragment);
    // AppendFragment for each in order, their bytes copied side by side on several threads when this saver
    // writes memory in place. Answers how many were appended; all of them unless the save failed.
    // With bytesLeftOut, the bytes are not copied where the saver can set room aside for them: the stream
    // then has room of their size at the position of the call, never written, and whoever reads the stream
    // takes those bytes from the fragments' own streams (which must stay as they are until then); true in
    // bytesLeftOut tells it so, false that they were copied after all.
    uint32_t AppendFragments(CGameSaver* const* fragments, uint32_t count, bool* bytesLeftOut = nullptr);
    // Writes the dictionary and patches the header. False when there is no writer, a chunk is still open or
    // any earlier write failed (the stream is then not usable).
    bool Finish();
    bool FinishSaver() { return Finish(); }

    // False (and the save fails) beyond the nesting limit. A chunk inside another on a memory stream (every
    // object record and the record of its fields) is opened and closed inline: the calls cost more than
    // their few stores, twice for each object.
    [[gnu::always_inline]] bool BeginChunk(uint8_t id, uint8_t version, bool shortSize)
    {
        if (m_Memory != nullptr && m_Depth > 0 && m_OuterDepth + m_Depth < kMaxChunkDepth &&
            m_Capacity - m_Written >= 4) [[likely]]
        {
            uint32_t length = 0;
            SChunk& chunk = PlaceChunkHeader(id, version, shortSize, length);
            OpenPlacedChunk(chunk, length);
            return true;
        }
        return BeginChunkSlow(id, version, shortSize);
    }
    // A chunk larger than its size field can hold fails the save.
    [[gnu::always_inline]] void EndChunk()
    {
        if (m_Memory != nullptr && m_Depth > 1) [[likely]]
        {
            const SChunk& chunk = m_Chunks[m_Depth - 1];
            const uint32_t headerLength = chunk.m_Short ? 3 : 4;
            if (chunk.m_Size <= (chunk.m_Short ? kShortChunkLimit : kLongChunkLimit) &&
                chunk.m_HeaderPosition <= m_Written && headerLength <= m_Written - chunk.m_HeaderPosition)
                [[likely]]
            {
                // The size's low three bytes after the kind byte, as two copies of fixed length.
                const uint32_t header = HeaderByte(chunk) | (chunk.m_Size << 8);
                uint8_t* at = m_Buffer + chunk.m_HeaderPosition;
                if (chunk.m_Short)
                {
                    std::memcpy(at, &header, 3);
                }
                else
                {
                    std::memcpy(at, &header, 4);
                }
                --m_Depth;
                m_Chunks[m_Depth - 1].m_Size += chunk.m_Size;
                return;
            }
        }
        EndChunkSlow();
    }

    // WriteCompact of a value below 0x80 and then EndChunk of a short chunk, with one check where the two
    // make theirs each: the record of an object without children ends so, and most objects of a scene
    // have none. Anything else takes those two steps.
    [[gnu::always_inline]] void EndShortChunkWithByte(uint8_t value)
    {
        if (m_Memory != nullptr && m_Depth > 1 && value <= 0x7F && m_Written < m_Capacity) [[likely]]
        {
            SChunk& chunk = m_Chunks[m_Depth - 1];
            if (chunk.m_Short && chunk.m_Size < kShortChunkLimit && chunk.m_HeaderPosition <= m_Written &&
                3 <= m_Written - chunk.m_HeaderPosition) [[likely]]
            {
                m_Buffer[m_Written++] = value;
                ++m_Total;
                const uint32_t size = chunk.m_Size + 1;
                const uint32_t header = HeaderByte(chunk) | (size << 8);
                std::memcpy(m_Buffer + chunk.m_HeaderPosition, &header, 3);
                --m_Depth;
                m_Chunks[m_Depth - 1].m_Size += size;
                return;
            }
        }
        WriteCompact(value);
        EndChunk();
    }

    // A whole chunk of a few bytes, its header and size already in them, inside the open chunk of a memory
    // stream, as BeginChunk, the bytes after the header and EndChunk would put it: most objects' records are
    // the same few bytes, and the three steps cost more than those bytes. The chunk is given at the start of
    // kAppendedChunkWidth bytes, all of which are copied (those after count into the room ahead, which the
    // next value overwrites), so the copy is of a fixed length. False, with nothing written, where those
    // steps would take their general way (no memory stream, no open chunk, the nesting limit reached, too
    // little room): the caller then writes the chunk through them.
    static constexpr uint32_t kAppendedChunkWidth = 16;
    [[gnu::always_inline]] bool TryAppendChunk(const uint8_t (&chunk)[kAppendedChunkWidth], uint32_t count)
    {
        if (m_Memory != nullptr && m_Depth > 0 && m_OuterDepth + m_Depth < kMaxChunkDepth &&
            count <= kAppendedChunkWidth && kAppendedChunkWidth <= m_Capacity - m_Written) [[likely]]
        {
            std::memcpy(m_Buffer + m_Written, chunk, kAppendedChunkWidth);
            m_Written += count;
            ++m_ChunkCount;
            AddWritten(count);
            return true;
        }
        return false;
    }

    // The fields of an object's head after its chunk header: class number, name, 16 GUID bytes and flag byte,
    // at a place the caller has checked the room of; the bytes put.
    [[gnu::always_inline]] uint32_t PutObjectHeadFields(uint8_t* at, const CClassTypeInfo* type, uint32_t number,
                                                        std::string_view name, const void* guid, uint8_t flags)
    {
        m_Classes[number] = type;
        uint32_t length = EncodeCompactUInt(number, at);
        const auto nameLength = static_cast<uint32_t>(name.size());
        at[length] = static_cast<uint8_t>(nameLength);
        CopyName(at + length + 1, name.data(), nameLength);
        length += nameLength + 1;
        std::memcpy(at + length, guid, 16);
        length += 16;
        at[length++] = flags;
        return length;
    }

    // The head of an object's record as BeginChunk and the writes of its class reference, name, 16 GUID bytes
    // and flag byte would put it, with one check of the room where each of those checks its own: every
    // object's record begins so. False, with nothing written, where one of them would take its general way
    // (no memory stream, no open chunk, the nesting limit reached, no class number, a long name, too little
    // room): the caller then writes the head through them.
    [[gnu::always_inline]] bool TryBeginObjectHead(uint8_t id, uint8_t version, bool shortSize,
                                                   const CClassTypeInfo* type, uint32_t number,
                                                   std::string_view name, const void* guid, uint8_t flags)
    {
        constexpr uint32_t kFixedRoom = 4 + COMPACT_UINT_MAX_LENGTH + 1 + 16 + 1;
        if (m_Memory != nullptr && m_Depth > 0 && m_OuterDepth + m_Depth < kMaxChunkDepth &&
            type != nullptr && number < m_Classes.size() && name.size() <= 0x7F &&
            kFixedRoom + name.size() <= m_Capacity - m_Written) [[likely]]
        {
            uint32_t length = 0;
            SChunk& chunk = PlaceChunkHeader(id, version, shortSize, length);
            uint8_t* at = m_Buffer + m_Written;
            length += PutObjectHeadFields(at + length, type, number, name, guid, flags);
            OpenPlacedChunk(chunk, length);
            return true;
        }
        return false;
    }

    // The whole record of an object without children, closed: the head TryBeginObjectHead puts (in a short
    // chunk), the object's own record as TryAppendChunk takes it and a count of no children, with one check of
    // the room where those steps and EndChunk make theirs each. Most objects of a scene have no children and
    // the record of defaults. False, with nothing written, where one of the steps would take its general way.
    [[gnu::always_inline]] bool TryPutLeafObject(uint8_t id, uint8_t version, const CClassTypeInfo* type,
                                                 uint32_t number, std::string_view name, const void* guid,
                                                 uint8_t flags, const uint8_t (&record)[kAppendedChunkWidth],
                                                 uint32_t recordLength)
    {
        constexpr uint32_t kFixedRoom = 4 + COMPACT_UINT_MAX_LENGTH + 1 + 16 + 1 + kAppendedChunkWidth + 1;
        if (m_Memory != nullptr && m_Depth > 0 && m_OuterDepth + m_Depth + 1 < kMaxChunkDepth &&
            type != nullptr && number < m_Classes.size() && name.size() <= 0x7F &&
            recordLength <= kAppendedChunkWidth && kFixedRoom + name.size() <= m_Capacity - m_Written) [[likely]]
        {
            uint8_t* at = m_Buffer + m_Written;
            uint32_t length = 3 + PutObjectHeadFields(at + 3, type, number, name, guid, flags);
            std::memcpy(at + length, record, kAppendedChunkWidth);
            length += recordLength;
            at[length++] = 0;
            SChunk leaf;
            leaf.m_Id = id & 0x0F;
            leaf.m_Version = version & 0x07;
            leaf.m_Short = true;
            const uint32_t header = HeaderByte(leaf) | (length << 8);
            std::memcpy(at, &header, 3);
            m_Written += length;
            AddWritten(length);
            m_ChunkCount += 2;
            return true;
        }
        return false;
    }

    // The fixed-width writers are inline: a hierarchy's records are mostly made of them.
    uint32_t Write(uint8_t value) { return m_Writer ? Counted(Put(&value, 1), 1) : 0; }
    uint32_t Write(uint32_t value) { return m_Writer ? Counted(Put(&value, 4), 4) : 0; }
    // A name's length is one byte: with room for both, length and text go in with one check.
    [[gnu::always_inline]] uint32_t Write(std::string_view value)
    {
        if (m_Memory != nullptr && value.size() <= 0x7F && value.size() < m_Capacity - m_Written) [[likely]]
        {
            const uint32_t length = static_cast<uint32_t>(value.size());
            m_Buffer[m_Written] = static_cast<uint8_t>(length);
            std::memcpy(m_Buffer + m_Written + 1, value.data(), length);
            m_Written += length + 1;
            return Counted(length + 1, length + 1);
        }
        return WriteSlow(value);
    }
    uint32_t WriteBytes(const void* data, uint32_t count)
    {
        return m_Writer && count > 0 ? Counted(Put(data, count), count) : 0;
    }
    // The 16 GUID bytes; the instance word is not written.
    uint32_t WriteGuid(const NILO_GUID& guid) { return m_Writer ? Counted(Put(&guid, 16), 16) : 0; }
    [[gnu::always_inline]] uint32_t WriteCompact(uint32_t value, uint32_t minimumWidth = 0)
    {
        if (!m_Writer)
        {
            return 0;
        }
        // Counts and references of a record are mostly a single byte.
        if (value <= 0x7F && minimumWidth <= 1) [[likely]]
        {
            const uint8_t byte = static_cast<uint8_t>(value);
            return Counted(Put(&byte, 1), 1);
        }
        // A class's number (there are hundreds) takes two: encoded where it goes, not copied there.
        if (m_Memory != nullptr && COMPACT_UINT_MAX_LENGTH <= m_Capacity - m_Written) [[likely]]
        {
            const uint32_t length = EncodeCompactUInt(value, m_Buffer + m_Written, minimumWidth);
            m_Written += length;
            return Counted(length, length);
        }
        uint8_t buffer[COMPACT_UINT_MAX_LENGTH];
        const uint32_t length = EncodeCompactUInt(value, buffer, minimumWidth);
        return Counted(Put(buffer, length), length);
    }
    uint32_t WriteCompactUInt(uint32_t value) { return WriteCompact(value); }
    // A length-prefixed value written where it belongs: Begin writes a compact length of minimumWidth bytes
    // as a placeholder and answers its position; the caller writes the value through GetFieldWriter; End
    // checks that the reported length is what arrived and patches the length in, taking the longer form
    // (and moving the value up) when it needs more bytes. Needs a stream whose bytes lie in memory
    // (CanWriteInPlace).
    bool CanWriteInPlace() const;
    uint32_t BeginSizedValue(uint32_t minimumWidth);
    bool EndSizedValue(uint32_t placeholder, uint32_t minimumWidth, uint32_t reportedLength);
    // One field entry of an object record on a stream that can be written in place: the field's reference,
    // the value's compact length (at least as wide as the field's size hint needs) and the value the field
    // writes of the object through the field writer. False (and the save failed) when the value did not
    // arrive whole.
    bool WriteFieldEntry(const CClassField& field, const CRttiClass& object);
    // Positioned writes inside the current chunk, after its header; they do not count as new bytes.
    bool WriteIntAtPos(uint32_t value, uint32_t position);
    bool WriteBytesAtPos(const void* data, uint32_t count, uint32_t position);
    // A list whose length is known only once what follows it is written (a hierarchy's identifiers ahead of
    // its records, both gathered in one walk) is given room at a guess: the room of size bytes at position,
    // inside the current chunk, becomes newSize bytes, what follows it moving up or down and the chunk's size
    // with it; bytes it gains are zero until written, or left for the caller to write when not zeroed. Only
    // on a saver that writes memory in place (WritesMemoryInPlace); false (and the save failed) when the room
    // is not within the current chunk.
    bool ResizeRoom(uint32_t position, uint32_t size, uint32_t newSize, bool zeroed = true);
    // The bytes at position, written earlier, for a list filled into its room as it is gathered. Valid until
    // the next write, which may move the stream's memory: taken again for every entry.
    [[gnu::always_inline]] uint8_t* RoomAt(uint32_t position) { return m_Buffer + position; }
    bool WritesMemoryInPlace() const { return m_Memory != nullptr; }
    uint32_t WriteCompactAtPos(uint32_t value, uint32_t position, uint32_t minimumWidth);

    uint32_t WriteClassRef(const CClassTypeInfo* type);
    // The class reference whose number the caller has read, inline: every object record begins with one.
    [[gnu::always_inline]] uint32_t WriteClassRef(const CClassTypeInfo* type, uint32_t number)
    {
        if (type != nullptr && number < m_Classes.size() && m_Memory != nullptr &&
            COMPACT_UINT_MAX_LENGTH <= m_Capacity - m_Written) [[likely]]
        {
            m_Classes[number] = type;
            const uint32_t length = EncodeCompactUInt(number, m_Buffer + m_Written);
            m_Written += length;
            return Counted(length, length);
        }
        return WriteClassRef(type);
    }
    uint32_t WriteFieldRef(const CClassField* field);
    uint32_t WriteFunctionRef(const CFunctionDef* function);
    uint32_t WriteTriggerDefRef(const CTriggerDef* definition);

    uint32_t GetPosition() const { return m_Memory != nullptr ? m_Written : StreamPosition(); }
    void SetContext(const std::shared_ptr<void>& context) { m_Context = context; }
    const std::shared_ptr<void>& GetContext() const { return m_Context; }
    bool IsInitialized() const { return m_Writer != nullptr && !m_Classes.empty(); }
    const std::shared_ptr<IStreamWriter>& GetFieldWriter() const { return m_FieldWriter; }
    // Bytes written straight to the writer (field values) are added to the open chunk and the total here.
    [[gnu::always_inline]] void AddWritten(uint32_t count)
    {
        m_Total += count;
        if (m_Depth > 0)
        {
            m_Chunks[m_Depth - 1].m_Size += count;
        }
        else
        {
            m_OutsideSize += count;
        }
    }
    // Marks the save as failed with a logged reason; Finish then answers false.
    void Fail(const char* reason);
    bool HasFailed() const { return m_Failed; }

private:
    friend class CSaverFieldWriter;
    struct SChunk
    {
        uint8_t m_Id = 0;
        uint8_t m_Version = 0;
        bool m_Short = false;
        uint32_t m_Size = 0;
        uint32_t m_HeaderPosition = 0;
    };
    // A name of a record's head, most of them shorter than 16 bytes: copied by two moves of fixed length that
    // may overlap, where a call of the library's copy for a length known only here cost more than the name.
    [[gnu::always_inline]] static void CopyName(uint8_t* to, const char* from, uint32_t count)
    {
        if (count >= 8 && count <= 16)
        {
            uint64_t first = 0;
            uint64_t last = 0;
            std::memcpy(&first, from, 8);
            std::memcpy(&last, from + count - 8, 8);
            std::memcpy(to, &first, 8);
            std::memcpy(to + count - 8, &last, 8);
        }
        else if (count >= 4 && count < 8)
        {
            uint32_t first = 0;
            uint32_t last = 0;
            std::memcpy(&first, from, 4);
            std::memcpy(&last, from + count - 4, 4);
            std::memcpy(to, &first, 4);
            std::memcpy(to + count - 4, &last, 4);
        }
        else if (count > 0 && count < 4)
        {
            to[0] = static_cast<uint8_t>(from[0]);
            to[count / 2] = static_cast<uint8_t>(from[count / 2]);
            to[count - 1] = static_cast<uint8_t>(from[count - 1]);
        }
        else if (count > 16)
        {
            std::memcpy(to, from, count);
        }
    }
    // Adds bytes just put to the open chunk and the total; a short write fails the save. The helpers of
    // every value are forced inline: the engine is compiled in large batches, in which the compiler stops
    // inlining long before it reaches them.
    [[gnu::always_inline]] uint32_t Counted(uint32_t written, uint32_t expected)
    {
        if (written != expected)
        {
            Fail("the stream refused bytes");
        }
        AddWritten(written);
        // Outside every record the stream holds all the saver wrote, so its owner may write to it there.
        if (m_Depth == 0)
        {
            Commit();
        }
        return written;
    }
    static constexpr uint32_t kShortChunkLimit = 0xFFFF;
    static constexpr uint32_t kLongChunkLimit = 0xFFFFFF;
    // The kind byte of a chunk's header, as the low byte of the little-endian header word.
    static uint32_t HeaderByte(const SChunk& chunk)
    {
        return static_cast<uint32_t>(chunk.m_Id | (chunk.m_Version << 4) | (chunk.m_Short ? 0x80 : 0));
    }
    // A chunk's header put at the write position of a memory stream whose room the caller checked, with its
    // length in length. The size bytes are 0 until EndChunk; the fourth byte of a short header lies in the
    // room ahead, which the next value overwrites.
    [[gnu::always_inline]] SChunk& PlaceChunkHeader(uint8_t id, uint8_t version, bool shortSize, uint32_t& length)
    {
        SChunk& chunk = m_Chunks[m_Depth];
        chunk.m_Id = id & 0x0F;
        chunk.m_Version = version & 0x07;
        chunk.m_Short = shortSize;
        chunk.m_HeaderPosition = m_Written;
        const uint32_t header = HeaderByte(chunk);
        std::memcpy(m_Buffer + m_Written, &header, 4);
        length = shortSize ? 3 : 4;
        return chunk;
    }
    // Opens the chunk placed above with the length bytes put into it so far.
    [[gnu::always_inline]] void OpenPlacedChunk(SChunk& chunk, uint32_t length)
    {
        m_Written += length;
        chunk.m_Size = length;
        m_Total += length;
        ++m_Depth;
        ++m_ChunkCount;
    }
    bool BeginChunkSlow(uint8_t id, uint8_t version, bool shortSize);
    void EndChunkSlow();
    uint32_t WriteSlow(std::string_view value);
    bool PatchAt(const void* data, uint32_t count, uint32_t position);
    void WriteSections();
    uint32_t StreamPosition() const;
    // Appends bytes without counting them: in place in a memory stream's buffer, else through the writer.
    // Inline, so that the fixed-width values of a record are stores rather than calls.
    [[gnu::always_inline]] uint32_t Put(const void* data, uint32_t count)
    {
        if (m_Memory != nullptr && count <= m_Capacity - m_Written)
        {
            std::memcpy(m_Buffer + m_Written, data, count);
            m_Written += count;
            return count;
        }
        return PutSlow(data, count);
    }
    uint32_t PutSlow(const void* data, uint32_t count);
    // Notes a field and its class for the dictionary.
    void NoteField(const CClassField& field);
    // Hands the bytes appended in place to the stream, so that it reads as written so far.
    bool Commit();
    // Takes up bytes the stream's owner appended between records.
    void Resync();
    // A fragment's bytes are in: its counts, sizes, dictionary entries and failure become this saver's.
    void Account(const CGameSaver& fragment);
    // What Init and InitFragment share: everything but the header.
    bool Attach(const std::shared_ptr<IStreamWriter>& writer);

    std::shared_ptr<IStreamWriter> m_Writer;
    // The writer's stream, asked for its size on every chunk and value without taking a reference each time.
    IStream* m_Stream = nullptr;
    // A memory stream is written in place: values are copied into its buffer at m_Written and handed to it
    // (m_Committed) at the end of each top-level chunk and when the stream is asked for, instead of one
    // stream call per value. Null for other streams, which take every value through the writer.
    MemoryStream* m_Memory = nullptr;
    uint8_t* m_Buffer = nullptr;
    uint32_t m_Capacity = 0;
    uint32_t m_Written = 0;
    uint32_t m_Committed = 0;
    std::shared_ptr<IStreamWriter> m_FieldWriter;
    std::shared_ptr<void> m_Context;
    SChunk m_Chunks[kMaxChunkDepth];
    uint32_t m_Depth = 0;
    // A fragment's chunks open inside this many of its parent's.
    uint32_t m_OuterDepth = 0;
    // Bytes counted outside every chunk (whole top-level chunks included): what a fragment adds to the
    // parent's open chunk.
    uint32_t m_OutsideSize = 0;
    uint32_t m_StartPosition = 0;
    uint32_t m_Total = 0;
    uint32_t m_ChunkCount = 0;
    bool m_Failed = false;
    std::vector<const CClassTypeInfo*> m_Classes;
    std::vector<const CTriggerDef*> m_TriggerDefs;
    std::vector<const CClassField*> m_Fields;
    std::vector<const CFunctionDef*> m_Functions;
};

// Custom-data sub-blocks: 4 bytes size, 4 bytes tag, then the data.
uint32_t BeginCustomDataChunk(uint32_t tag, IStreamWriter& writer);
bool EndCustomDataChunk(uint32_t position, uint32_t size, IStreamWriter& writer);
// The stored size when the 8 bytes were read and the tag matches; otherwise 0 with the position unchanged.
uint32_t OpenCustomDataChunk(uint32_t tag, IStreamReader& reader);
} // namespace Tovra
