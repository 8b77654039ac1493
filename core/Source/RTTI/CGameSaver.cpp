/*
 * Writes nested chunks and references to classes, fields, functions and triggers into a binary
 * stream closed by a dictionary that maps the reference numbers to names. Init attaches a writer
 * and leaves header space, begin and end calls bracket each chunk, and Finish appends the
 * dictionary and patches the header. On a memory stream, bytes go into its buffer behind a cursor
 * and Commit hands them over; otherwise, or once the field writer is asked for its stream, they go
 * through the writer. Fragments are separate savers whose bytes, counts and noted references are
 * merged into a parent.
 */
#include "core/Source/RTTI/CGameSaver.h"

#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CFunctionDef.h"
#include "core/Source/RTTI/CTriggerDef.h"
#include "platform/Source/IO/CompactUInt.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Threads/ParallelParts.h"

#include <algorithm>
#include <cstring>

namespace Tovra
{
namespace
{
template <class T>
[[gnu::noinline]] void NoteBeyond(std::vector<const T*>& table, const T* record, uint32_t number)
{
    // The slots in between are filled with null, which WriteSections skips. With a table of 4 and
    // number 9 the table grows to 10, and slots 4 to 8 stay empty.
    table.resize(number + 1, nullptr);
    table[number] = record;
}

// The tables are sized for every number this program has when the save begins; a record made later (a
// class registered meanwhile) grows them.
template <class T>
inline void Note(std::vector<const T*>& table, const T* record, uint32_t number)
{
    // Noting the same record again stores the same pointer in the same slot, so callers note on
    // every reference without looking first.
    if (number < table.size()) [[likely]]
    {
        table[number] = record;
        return;
    }
    NoteBeyond(table, record, number);
}
// Room asked of a memory stream when a save begins; it grows geometrically from there.
constexpr uint32_t kFirstAppendRoom = 4096;
} // namespace

// The writer field values are written through while the saver writes a memory stream in place: each value
// is copied to the saver's cursor, with no stream call. Asking it for its stream hands the stream everything
// written so far and makes the saver write through the stream from then on, so that bytes the caller writes
// to it land where it expects.
class CSaverFieldWriter final : public IStreamWriter
{
public:
    explicit CSaverFieldWriter(CGameSaver& saver) : m_Saver(&saver) {}
    // Cuts the link to a saver that is finished or being destroyed. Whoever still holds this
    // writer then gets 0 from its writes and null from GetStream instead of reaching through a
    // stale pointer.
    void Detach() { m_Saver = nullptr; }
    // The constructor cannot know the shared pointer that will own the object, so Attach passes it
    // in afterwards. It is held weakly, as a strong reference to itself would keep the writer
    // alive for good.
    void SetSelf(const std::weak_ptr<IStreamWriter>& self) { m_Self = self; }

    std::shared_ptr<IStreamWriter> GetSelf() override { return m_Self.lock(); }
    std::shared_ptr<IStream> GetStream() override
    {
        if (m_Saver == nullptr || !m_Saver->m_Writer)
        {
            return nullptr;
        }
        // The commit has to come before m_Memory is cleared: Commit does nothing without it, and
        // bytes still ahead of the stream's own size would be lost.
        m_Saver->Commit();
        m_Saver->m_Memory = nullptr;
        return m_Saver->m_Writer->GetStream();
    }
    void Close() override {}
    // Writes a fixed four-byte length and then the characters, and returns both together, so "abc"
    // gives 7 and an empty string gives 4. WriteCompactString uses a variable-width length
    // instead, and WriteText writes no length at all.
    uint32_t Write(std::string_view value) override
    {
        if (value.size() > 0x7FFFFFFFu)
        {
            return 0;
        }
        const uint32_t size = static_cast<uint32_t>(value.size());
        const uint32_t prefix = Put(&size, sizeof size);
        // The characters are written only if the length went in whole, and a short count tells the
        // caller that the value is incomplete.
        return prefix == sizeof size ? prefix + Put(value.data(), size) : prefix;
    }
    uint32_t Write(const NILO_GUID& value) override { return Put(&value, kGuidStreamBytes); }
    uint32_t Write(bool value) override
    {
        const uint8_t byte = value ? 1 : 0;
        return Put(&byte, 1);
    }
    uint32_t Write(uint64_t value) override { return Put(&value, sizeof value); }
    uint32_t Write(float value) override { return Put(&value, sizeof value); }
    uint32_t Write(char value) override { return Put(&value, sizeof value); }
    uint32_t Write(uint16_t value) override { return Put(&value, sizeof value); }
    uint32_t Write(int32_t value) override { return Put(&value, sizeof value); }
    uint32_t Write(uint32_t value) override { return Put(&value, sizeof value); }
    uint32_t Write(unsigned char value) override { return Put(&value, sizeof value); }
    uint32_t Write(signed char value) override { return Put(&value, sizeof value); }
    uint32_t Write(int16_t value) override { return Put(&value, sizeof value); }
    uint32_t Write(int64_t value) override { return Put(&value, sizeof value); }
    uint32_t Write(const void* buffer, uint32_t count) override { return Put(buffer, count); }
    uint32_t WriteCompactString(const std::string& value) override
    {
        if (value.size() > 0x7FFFFFFFu)
        {
            return 0;
        }
        const uint32_t size = static_cast<uint32_t>(value.size());
        uint8_t prefix[COMPACT_UINT_MAX_LENGTH];
        const uint32_t width = EncodeCompactUInt(size, prefix);
        if (Put(prefix, width) != width)
        {
            return 0;
        }
        return width + Put(value.data(), size);
    }
    uint32_t WriteText(const char* text) override
    {
        // A null text counts as an empty one, and both write nothing and return 0.
        const size_t length = text != nullptr ? std::strlen(text) : 0;
        return length > 0 && length <= 0x7FFFFFFFu ? Put(text, static_cast<uint32_t>(length)) : 0;
    }
    uint32_t WriteText(const std::string& text) override
    {
        return text.size() <= 0x7FFFFFFFu ? Put(text.data(), static_cast<uint32_t>(text.size())) : 0;
    }
    // Only bytes already written can be rewritten, as a memory stream seeks no further than its end.
    uint32_t WriteAtPos(const void* buffer, uint32_t count, uint32_t position) override
    {
        if (m_Saver == nullptr || !m_Saver->m_Writer || count == 0)
        {
            return 0;
        }
        const uint32_t end = m_Saver->GetPosition();
        // The range is tested here because PatchAt would mark the whole save as failed for a
        // position past the end, while a caller of this method just gets 0. Subtracting from end,
        // rather than adding count to position, keeps the test from wrapping around.
        if (position > end || count > end - position)
        {
            return 0;
        }
        return m_Saver->PatchAt(buffer, count, position) ? count : 0;
    }
    // The constructor already ties this writer to its saver, so binding it to another stream is
    // refused.
    bool Initialize(const std::weak_ptr<IStreamWriter>&, const std::shared_ptr<IStream>&, bool) override
    {
        return false;
    }

private:
    // Inline in every writer above, so that a value of fixed size is copied by a store or two: called out of
    // line, each field value paid for a call and a general copy of a length known only there.
    [[gnu::always_inline]] uint32_t Put(const void* data, uint32_t count)
    {
        return m_Saver != nullptr && m_Saver->m_Writer && count > 0 ? m_Saver->Put(data, count) : 0;
    }

    CGameSaver* m_Saver;
    std::weak_ptr<IStreamWriter> m_Self;
};

CGameSaver::~CGameSaver()
{
    // A save given up part way leaves what it wrote in the stream, as a save through the writer would.
    Commit();
    // The cast gives null when fields are written through the caller's own writer, which has no
    // link to the saver to cut.
    if (auto* fieldWriter = dynamic_cast<CSaverFieldWriter*>(m_FieldWriter.get()))
    {
        fieldWriter->Detach();
    }
}

// Takes the writes that need more than a copy into room already reserved. Without a memory stream
// it passes the bytes to the writer; with one it asks the stream for more room and then copies. It
// adds nothing to the chunk size or the total, so callers do that themselves.
uint32_t CGameSaver::PutSlow(const void* data, uint32_t count)
{
    if (count == 0 || !m_Writer)
    {
        return 0;
    }
    if (m_Memory == nullptr)
    {
        return m_Writer->Write(data, count);
    }
    // The stream copies only its own bytes when it grows: what was written in place is handed over first.
    uint32_t capacity = 0;
    uint8_t* buffer = Commit() ? m_Memory->ReserveAppend(count, capacity) : nullptr;
    if (buffer == nullptr)
    {
        return 0;
    }
    // Growing may move the stream's bytes, so the old pointer must not be used after
    // ReserveAppend. The buffer begins at byte 0 of the stream, which is why the cursor and all
    // stored positions are plain offsets into it.
    m_Buffer = buffer;
    m_Capacity = capacity;
    std::memcpy(m_Buffer + m_Written, data, count);
    m_Written += count;
    return count;
}

// Tells the memory stream how far its contents now reach. m_Committed never runs ahead of
// m_Written here, and equal values mean that the stream already knows of every byte. Without a
// memory stream there is nothing to hand over and the call succeeds.
bool CGameSaver::Commit()
{
    if (m_Memory == nullptr || m_Written == m_Committed)
    {
        return true;
    }
    if (!m_Memory->CommitAppend(m_Written))
    {
        Fail("the stream refused bytes");
        return false;
    }
    m_Committed = m_Written;
    return true;
}

// Call it only between top-level records, when everything has been committed. It takes any
// difference in size as the owner's doing, so bytes written in place but not yet committed would
// be dropped from the count.
void CGameSaver::Resync()
{
    if (m_Memory == nullptr || m_Memory->GetSize() == m_Written)
    {
        return;
    }
    // Bytes appended to the stream by its owner between records: the saver carries on after them.
    m_Written = m_Memory->GetSize();
    m_Committed = m_Written;
    uint32_t capacity = 0;
    // The owner's append may have moved the buffer, so the pointer and capacity are fetched anew.
    // If the stream gives no room, the saver goes on through the writer.
    m_Buffer = m_Memory->ReserveAppend(1, capacity);
    m_Capacity = capacity;
    if (m_Buffer == nullptr)
    {
        m_Memory = nullptr;
    }
}

// Uses the stream's size rather than its seek position, since the saver only appends and every
// patch names its own position.
uint32_t CGameSaver::StreamPosition() const
{
    return m_Writer && m_Stream != nullptr ? m_Stream->GetSize() : 0;
}

// Only the first reason is logged, as later errors mostly follow from it. The flag stays set until
// the next Attach, so callers may go on writing and learn of the failure from Finish.
void CGameSaver::Fail(const char* reason)
{
    if (!m_Failed)
    {
        TV_LOG_ERROR(0, "Object stream save failed - %s", reason);
    }
    m_Failed = true;
}

bool CGameSaver::Init(const std::shared_ptr<IStreamWriter>& writer)
{
    if (!Attach(writer))
    {
        return false;
    }
    // Twelve bytes of header: the magic, then two zero words that Finish fills with the
    // dictionary's position and the total. With a start position of 100 these words lie at 104 and
    // 108.
    Write(kObjectStreamMagic);
    Write(0u);
    Write(0u);
    return !m_Failed;
}

// A fragment gets no header of its own, so it is completed by AppendFragment or AppendFragments
// and not by Finish, which patches offsets 4 and 8 from the start.
bool CGameSaver::InitFragment(const std::shared_ptr<IStreamWriter>& writer, const CGameSaver& parent)
{
    if (!Attach(writer))
    {
        return false;
    }
    // Nesting is counted from the parent's depth at this moment, so the limit holds for the joined
    // stream. A parent with outer depth 1 and two open chunks gives the fragment an outer depth of
    // 3.
    m_OuterDepth = parent.m_OuterDepth + parent.m_Depth;
    m_Context = parent.m_Context;
    return true;
}

bool CGameSaver::Attach(const std::shared_ptr<IStreamWriter>& writer)
{
    // A saver that still holds a writer cannot be attached again; Finish releases the writer and
    // makes the saver usable for another save.
    if (!writer || m_Writer || !writer->GetStream())
    {
        return false;
    }
    m_Writer = writer;
    m_Stream = writer->GetStream().get();
    m_Depth = 0;
    m_OuterDepth = 0;
    m_OutsideSize = 0;
    m_Total = 0;
    m_ChunkCount = 0;
    m_Failed = false;
    m_StartPosition = writer->GetStream()->GetSize();
    m_Memory = nullptr;
    m_FieldWriter = writer;
    auto* memory = dynamic_cast<MemoryStream*>(m_Stream);
    uint32_t capacity = 0;
    // Writing in place always appends, so it is chosen only if the stream stands at its end. A
    // stream placed elsewhere, or one that is not in memory, is served by the caller's writer,
    // which m_FieldWriter already holds.
    uint8_t* buffer = memory != nullptr && m_Stream->Tell() == m_StartPosition
                          ? memory->ReserveAppend(kFirstAppendRoom, capacity)
                          : nullptr;
    if (buffer != nullptr)
    {
        m_Memory = memory;
        m_Buffer = buffer;
        m_Capacity = capacity;
        // Both cursors start at the stream's present end rather than at 0, as the stream may
        // already hold bytes of its owner.
        m_Written = m_StartPosition;
        m_Committed = m_StartPosition;
        auto fieldWriter = std::make_shared<CSaverFieldWriter>(*this);
        fieldWriter->SetSelf(fieldWriter);
        m_FieldWriter = fieldWriter;
    }
    // One slot more than the count, so that a number equal to the count still has a place: with 5
    // types the table has 6 slots and the last index is 5.
    m_Classes.assign(GetTypeNumberCount() + 1, nullptr);
    m_TriggerDefs.assign(GetTriggerNumberCount() + 1, nullptr);
    m_Fields.assign(GetFieldNumberCount() + 1, nullptr);
    m_Functions.assign(GetFunctionNumberCount() + 1, nullptr);
    return true;
}

namespace
{
template <class T>
void MergeNoted(std::vector<const T*>& table, const std::vector<const T*>& noted)
{
    // The fragment may have noted a record registered after this table was sized, so its table can
    // be the longer one.
    if (noted.size() > table.size())
    {
        table.resize(noted.size(), nullptr);
    }
    for (size_t number = 0; number < noted.size(); ++number)
    {
        if (noted[number] != nullptr)
        {
            table[number] = noted[number];
        }
    }
}
} // namespace

// Joins the fragments in the order given and returns how many were appended. The quick way
// reserves room for all of them at once and copies them in parts; if any fragment or the stream
// does not allow that, each goes through AppendFragment, which also reports the errors.
uint32_t CGameSaver::AppendFragments(CGameSaver* const* fragments, uint32_t count, bool* bytesLeftOut)
{
    if (bytesLeftOut != nullptr)
    {
        *bytesLeftOut = false;
    }
    // Every fragment finished and in memory, and room for all of them behind the cursor; otherwise one at
    // a time.
    uint64_t total = 0;
    std::vector<uint32_t> offsets(count, 0);
    bool whole = m_Writer && m_Memory != nullptr;
    for (uint32_t i = 0; i < count && whole; ++i)
    {
        CGameSaver& fragment = *fragments[i];
        whole = fragment.m_Writer && fragment.m_Depth == 0 && fragment.Commit() &&
                (fragment.m_Stream->GetSize() == fragment.m_StartPosition ||
                 fragment.m_Stream->GetData() != nullptr);
        // Each offset is the sum of the sizes before it: fragments of 10, 0 and 25 bytes get
        // offsets 0, 10 and 10, and the total is 35. The sum is kept in 64 bits so that the
        // comparison with the room left below cannot be fooled by a wrap.
        offsets[i] = static_cast<uint32_t>(total);
        total += whole ? fragment.m_Stream->GetSize() - fragment.m_StartPosition : 0;
    }
    uint8_t* buffer = nullptr;
    uint32_t capacity = 0;
    if (whole && total <= UINT32_MAX - m_Written && Commit())
    {
        buffer = m_Memory->ReserveAppend(static_cast<uint32_t>(total), capacity);
    }
    if (buffer == nullptr)
    {
        uint32_t appended = 0;
        for (uint32_t i = 0; i < count; ++i)
        {
            appended += AppendFragment(*fragments[i]) ? 1 : 0;
        }
        return appended;
    }
    m_Buffer = buffer;
    m_Capacity = capacity;
    const uint32_t start = m_Written;
    // A caller that passes bytesLeftOut and finds it true has to copy the fragments' bytes itself:
    // the room is reserved and the cursor moves past it, but nothing has been filled in. When it
    // is false the bytes are already in place.
    if (bytesLeftOut != nullptr)
    {
        *bytesLeftOut = true;
    }
    else
    {
        // The parts write to ranges that do not overlap, so they need no lock, and the buffer and
        // offsets stay unchanged meanwhile.
        RunInParts(count,
                   [&](uint32_t i)
                   {
                       const CGameSaver& fragment = *fragments[i];
                       const uint32_t size = fragment.m_Stream->GetSize() - fragment.m_StartPosition;
                       if (size > 0)
                       {
                           std::memcpy(m_Buffer + start + offsets[i],
                                       fragment.m_Stream->GetData() + fragment.m_StartPosition, size);
                       }
                   });
    }
    m_Written = start + static_cast<uint32_t>(total);
    for (uint32_t i = 0; i < count; ++i)
    {
        // The bookkeeping runs one fragment after another, since it changes the counters and
        // tables of this saver.
        Account(*fragments[i]);
    }
    return m_Failed ? 0 : count;
}

// Takes over everything but the bytes, which must already be in the stream or have their room
// there. The size a fragment gathered outside its own chunks goes to the innermost open chunk
// here, just as if its records had been written directly.
void CGameSaver::Account(const CGameSaver& fragment)
{
    // The fragment said why it failed when it did.
    m_Failed = m_Failed || fragment.m_Failed;
    m_Total += fragment.m_Total;
    if (m_Depth > 0)
    {
        m_Chunks[m_Depth - 1].m_Size += fragment.m_OutsideSize;
    }
    else
    {
        m_OutsideSize += fragment.m_OutsideSize;
        Commit();
    }
    m_ChunkCount += fragment.m_ChunkCount;
    // The fragment's references need entries in this saver's dictionary, as the fragment writes
    // none.
    MergeNoted(m_Classes, fragment.m_Classes);
    MergeNoted(m_TriggerDefs, fragment.m_TriggerDefs);
    MergeNoted(m_Fields, fragment.m_Fields);
    MergeNoted(m_Functions, fragment.m_Functions);
}

bool CGameSaver::AppendFragment(CGameSaver& fragment)
{
    if (!m_Writer)
    {
        return false;
    }
    // An open chunk still has zero size bytes in its header, so a fragment is accepted only at
    // depth 0. Its last bytes are committed first because its size and data are read from its
    // stream below.
    if (!fragment.m_Writer || fragment.m_Depth != 0 || !fragment.Commit())
    {
        Fail("a part of the stream was not finished");
        return false;
    }
    const uint32_t end = fragment.m_Stream->GetSize();
    const uint32_t count = end > fragment.m_StartPosition ? end - fragment.m_StartPosition : 0;
    const uint8_t* bytes = fragment.m_Stream->GetData();
    if (count > 0 && (bytes == nullptr || Put(bytes + fragment.m_StartPosition, count) != count))
    {
        Fail("a part of the stream could not be appended");
        return false;
    }
    Account(fragment);
    return !m_Failed;
}

bool CGameSaver::BeginChunkSlow(uint8_t id, uint8_t version, bool shortSize)
{
    if (!m_Writer)
    {
        return false;
    }
    if (m_OuterDepth + m_Depth >= kMaxChunkDepth)
    {
        Fail("chunks nested too deeply");
        return false;
    }
    if (m_Depth == 0)
    {
        Resync();
    }
    SChunk& chunk = m_Chunks[m_Depth];
    // The kind byte packs the id into bits 0 to 3, the version into bits 4 to 6 and the short flag
    // into bit 7. Id 3 with version 2 in a short chunk gives 0x03 + 0x20 + 0x80 = 0xA3.
    chunk.m_Id = id & 0x0F;
    chunk.m_Version = version & 0x07;
    chunk.m_Short = shortSize;
    chunk.m_Size = 0;
    chunk.m_HeaderPosition = GetPosition();
    // The header as one word (the size bytes 0 until EndChunk), little-endian as the stream is: bytes stored
    // one by one and read back as a word make the processor wait for the stores to reach the cache.
    const uint32_t header =
        static_cast<uint32_t>(chunk.m_Id | (chunk.m_Version << 4) | (shortSize ? 0x80 : 0));
    const uint32_t length = shortSize ? 3 : 4;
    const uint32_t written = shortSize ? Put(&header, 3) : Put(&header, 4);
    if (written != length)
    {
        Fail("the stream refused bytes");
    }
    // A chunk's size includes its own header, so an empty chunk has size 3 or 4.
    chunk.m_Size = length;
    m_Total += length;
    // The chunk is opened even if the stream refused the header, so that the caller's EndChunk
    // still finds its match and the depth stays balanced.
    ++m_Depth;
    ++m_ChunkCount;
    return true;
}

void CGameSaver::EndChunkSlow()
{
    if (m_Depth == 0 || !m_Writer)
    {
        return;
    }
    SChunk& chunk = m_Chunks[m_Depth - 1];
    const uint32_t limit = chunk.m_Short ? kShortChunkLimit : kLongChunkLimit;
    if (chunk.m_Size > limit)
    {
        // Only the low bits would be stored and every reader would lose its place after this chunk.
        TV_LOG_ERROR(0, "Chunk %d of %u bytes does not fit its %d-byte size field", chunk.m_Id, chunk.m_Size,
                     chunk.m_Short ? 2 : 3);
        Fail("chunk too large");
    }
    // As in BeginChunk, one word: the size's low three bytes after the kind byte.
    const uint32_t header =
        static_cast<uint32_t>(chunk.m_Id | (chunk.m_Version << 4) | (chunk.m_Short ? 0x80 : 0)) |
        (chunk.m_Size << 8);
    const uint32_t headerLength = chunk.m_Short ? 3 : 4;
    if (m_Memory != nullptr && chunk.m_HeaderPosition <= m_Written &&
        headerLength <= m_Written - chunk.m_HeaderPosition) [[likely]]
    {
        // Two copies of fixed length rather than one call for a length known only here.
        uint8_t* at = m_Buffer + chunk.m_HeaderPosition;
        if (chunk.m_Short)
        {
            std::memcpy(at, &header, 3);
        }
        else
        {
            std::memcpy(at, &header, 4);
        }
    }
    else
    {
        PatchAt(&header, headerLength, chunk.m_HeaderPosition);
    }
    const uint32_t size = chunk.m_Size;
    --m_Depth;
    if (m_Depth > 0)
    {
        // The finished chunk is part of its parent's content, so its full size is added there. The
        // total is left alone, as BeginChunk counted the header and the writes inside counted
        // themselves.
        m_Chunks[m_Depth - 1].m_Size += size;
    }
    else
    {
        m_OutsideSize += size;
        // Between top-level records the stream holds everything written.
        Commit();
    }
}

// Overwrites bytes that are already part of the stream and changes neither the cursor nor the
// counts. Every later correction of a header, length or count can therefore use it without
// upsetting the chunk sizes.
bool CGameSaver::PatchAt(const void* data, uint32_t count, uint32_t position)
{
    // Bytes already written to memory are patched where they lie (every chunk and value length goes here);
    // other streams seek there and back.
    if (m_Memory != nullptr)
    {
        if (position <= m_Written && count <= m_Written - position)
        {
            std::memcpy(m_Buffer + position, data, count);
            return true;
        }
        Fail("a positioned write lies past the end");
        return false;
    }
    // A writable stream that exposes its data can be patched directly as well. If the range is not
    // inside it, the writer's own positioned write has the last word.
    if (uint8_t* bytes = m_Stream != nullptr && m_Stream->CanWrite() ? m_Stream->GetData() : nullptr)
    {
        if (position <= m_Stream->GetSize() && count <= m_Stream->GetSize() - position)
        {
            std::memcpy(bytes + position, data, count);
            return true;
        }
    }
    if (m_Writer->WriteAtPos(data, count, position) != count)
    {
        Fail("a positioned write failed");
        return false;
    }
    return true;
}

uint32_t CGameSaver::WriteSlow(std::string_view value)
{
    if (!m_Writer)
    {
        return 0;
    }
    if (value.size() > 0x7FFFFFFFu)
    {
        Fail("string too long");
        return 0;
    }
    const uint32_t length = static_cast<uint32_t>(value.size());
    uint8_t buffer[COMPACT_UINT_MAX_LENGTH];
    const uint32_t prefix = EncodeCompactUInt(length, buffer);
    uint32_t written = Put(buffer, prefix);
    if (written == prefix && length > 0)
    {
        written += Put(value.data(), length);
    }
    // Both the bytes written and the bytes due are passed on, the latter being the prefix and the
    // characters together.
    return Counted(written, length + prefix);
}

bool CGameSaver::CanWriteInPlace() const
{
    return m_Memory != nullptr || (m_Writer && m_Stream != nullptr && m_Stream->GetData() != nullptr &&
                                   m_Stream->CanWrite() && m_Stream->CanSeek());
}

// Leaves zero bytes for a length that is not known yet and returns where they lie. EndSizedValue
// must be given the same minimumWidth, since it works out the start of the value from it.
uint32_t CGameSaver::BeginSizedValue(uint32_t minimumWidth)
{
    const uint32_t placeholder = GetPosition();
    const uint8_t zeros[COMPACT_UINT_MAX_LENGTH] = {};
    const uint32_t width = std::min<uint32_t>(std::max<uint32_t>(minimumWidth, 1), COMPACT_UINT_MAX_LENGTH);
    WriteBytes(zeros, width);
    return placeholder;
}

// Measures the value by how far the stream has moved and stores that length in the reserved bytes.
// With the placeholder at 100, one byte reserved and the end at 121, the value starts at 101 and
// is 20 bytes long.
bool CGameSaver::EndSizedValue(uint32_t placeholder, uint32_t minimumWidth, uint32_t reportedLength)
{
    if (!m_Writer)
    {
        return false;
    }
    const uint32_t reserved =
        std::min<uint32_t>(std::max<uint32_t>(minimumWidth, 1), COMPACT_UINT_MAX_LENGTH);
    const uint32_t valueStart = placeholder + reserved;
    const uint32_t end = GetPosition();
    const uint32_t length = end >= valueStart ? end - valueStart : 0;
    // Field values reach the stream through Put, which counts nothing, so their bytes are added to
    // the sizes here.
    AddWritten(length);
    // The length the field claims must match what arrived, or a reader that skips by length would
    // land in the wrong place.
    if (end < valueStart || reportedLength != length)
    {
        Fail("a field value was not written whole");
        return false;
    }
    if (m_Memory != nullptr && CompactUIntWidth(length) <= reserved) [[likely]]
    {
        EncodeCompactUInt(length, m_Buffer + placeholder, reserved);
        return !m_Failed;
    }
    uint8_t prefix[COMPACT_UINT_MAX_LENGTH];
    const uint32_t width = EncodeCompactUInt(length, prefix, reserved);
    if (width > reserved)
    {
        // Rare (a value longer than its size hint foresaw): the stream grows by the difference and the value
        // moves up behind the longer length.
        const uint32_t extra = width - reserved;
        const uint8_t zeros[COMPACT_UINT_MAX_LENGTH] = {};
        if (WriteBytes(zeros, extra) != extra)
        {
            return false;
        }
        // Fetched only after the extra bytes were written, as that write may have moved the
        // buffer.
        uint8_t* data = m_Memory != nullptr ? m_Buffer : m_Stream->GetData();
        if (data == nullptr)
        {
            Fail("a field value cannot be moved");
            return false;
        }
        // With one byte reserved and two needed, a value at 101 moves to 102 and the length takes
        // 100 and 101. The ranges overlap, so this must be memmove.
        std::memmove(data + valueStart + extra, data + valueStart, length);
    }
    return PatchAt(prefix, width, placeholder) && !m_Failed;
}

// Rewrites a word inside the innermost open chunk, low byte first. The chunk's header and
// everything before it are off limits: for a long chunk whose header is at 40, the first position
// allowed is 44.
bool CGameSaver::WriteIntAtPos(uint32_t value, uint32_t position)
{
    if (!m_Writer || m_Depth == 0)
    {
        return false;
    }
    const SChunk& chunk = m_Chunks[m_Depth - 1];
    if (position < chunk.m_HeaderPosition + (chunk.m_Short ? 3 : 4) || position + 4 > GetPosition())
    {
        return false;
    }
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return PatchAt(bytes, 4, position);
}

bool CGameSaver::WriteBytesAtPos(const void* data, uint32_t count, uint32_t position)
{
    if (!m_Writer || m_Depth == 0)
    {
        return false;
    }
    const SChunk& chunk = m_Chunks[m_Depth - 1];
    if (position < chunk.m_HeaderPosition + (chunk.m_Short ? 3 : 4) || count > GetPosition() ||
        position > GetPosition() - count)
    {
        return false;
    }
    return count == 0 || PatchAt(data, count, position);
}

// Grows or shrinks a stretch of bytes inside the innermost open chunk and shifts what follows it.
// Positions the caller kept from behind the room move by newSize - size, while the headers of open
// chunks lie before it and stay valid.
bool CGameSaver::ResizeRoom(uint32_t position, uint32_t size, uint32_t newSize, bool zeroed)
{
    if (m_Memory == nullptr || m_Depth == 0)
    {
        Fail("a room is resized outside a chunk or off memory");
        return false;
    }
    SChunk& chunk = m_Chunks[m_Depth - 1];
    if (position < chunk.m_HeaderPosition + (chunk.m_Short ? 3 : 4) || size > m_Written ||
        position > m_Written - size)
    {
        Fail("a room lies outside its chunk");
        return false;
    }
    const uint32_t tail = m_Written - position - size;
    if (newSize > size)
    {
        const uint32_t extra = newSize - size;
        if (extra > m_Capacity - m_Written)
        {
            // The stream copies only its own bytes when it grows: what was written in place is handed over
            // first, as when a value does not fit.
            uint32_t capacity = 0;
            uint8_t* buffer = Commit() ? m_Memory->ReserveAppend(extra, capacity) : nullptr;
            if (buffer == nullptr)
            {
                Fail("the stream refused bytes");
                return false;
            }
            m_Buffer = buffer;
            m_Capacity = capacity;
        }
        // With 100 bytes written, position 60, size 10 and newSize 14, the 30 bytes at 70 move to
        // 74 and the cursor goes to 104. Unless zeroed is set, the 4 new bytes keep old contents
        // and the caller must fill them.
        std::memmove(m_Buffer + position + newSize, m_Buffer + position + size, tail);
        if (zeroed)
            std::memset(m_Buffer + position + size, 0, extra);
        m_Written += extra;
        AddWritten(extra);
        return true;
    }
    // The same room cut to 4 bytes moves the tail from 70 to 64 and the cursor to 94. Equal sizes
    // come here too and change nothing.
    const uint32_t less = size - newSize;
    std::memmove(m_Buffer + position + newSize, m_Buffer + position + size, tail);
    m_Written -= less;
    m_Total -= less;
    chunk.m_Size -= less;
    // Bytes handed to the stream already (when it grew meanwhile) are taken back.
    if (m_Committed > m_Written)
    {
        // The stream's size must follow the cursor down, or it would keep stale bytes and Resync
        // would take them for bytes added by the owner.
        if (!m_Memory->SetSize(m_Written))
        {
            Fail("the stream refused to shrink");
            return false;
        }
        m_Committed = m_Written;
    }
    return true;
}

// The encoding can be wider than minimumWidth, and then it also covers the bytes after the
// reserved ones. The caller has to reserve enough for the largest value it may store here.
uint32_t CGameSaver::WriteCompactAtPos(uint32_t value, uint32_t position, uint32_t minimumWidth)
{
    if (!m_Writer || m_Depth == 0)
    {
        return 0;
    }
    const SChunk& chunk = m_Chunks[m_Depth - 1];
    uint8_t buffer[COMPACT_UINT_MAX_LENGTH];
    const uint32_t length = EncodeCompactUInt(value, buffer, minimumWidth);
    if (position < chunk.m_HeaderPosition + (chunk.m_Short ? 3 : 4) || position + length > GetPosition())
    {
        return 0;
    }
    return PatchAt(buffer, length, position) ? length : 0;
}

uint32_t CGameSaver::WriteClassRef(const CClassTypeInfo* type)
{
    if (type == nullptr)
    {
        // The number 0 stands for no class, and the field, function and trigger references use it
        // in the same way.
        return WriteCompact(0);
    }
    const uint32_t number = static_cast<uint32_t>(type->GetUniqueNumber());
    Note(m_Classes, type, number);
    return WriteCompact(number);
}

void CGameSaver::NoteField(const CClassField& field)
{
    // The dictionary names a field's owner by class number, so the owner has to be noted too, even
    // if no object refers to that class directly.
    if (const CClassTypeInfo* owner = field.GetClassTypeInfoPtr())
    {
        Note(m_Classes, owner, static_cast<uint32_t>(owner->GetUniqueNumber()));
    }
    Note(m_Fields, &field, field.GetUniqueNumber());
}

uint32_t CGameSaver::WriteFieldRef(const CClassField* field)
{
    if (field == nullptr)
    {
        return WriteCompact(0);
    }
    NoteField(*field);
    return WriteCompact(field->GetUniqueNumber());
}

// Writes the field's number, a length padded to the width its size hint needs, and then the value.
// The length comes before the value but is known only after it, so its bytes are reserved first
// and patched at the end.
bool CGameSaver::WriteFieldEntry(const CClassField& field, const CRttiClass& object)
{
    const uint32_t reserved = CompactUIntWidth(field.GetSizeHint());
    // Room for the longest reference and length: the head goes straight into the buffer, and the
    // placeholder's bytes are always overwritten by the length afterwards.
    constexpr uint32_t kHeadRoom = 2 * COMPACT_UINT_MAX_LENGTH;
    uint32_t placeholder = 0;
    if (m_Memory != nullptr && kHeadRoom <= m_Capacity - m_Written) [[likely]]
    {
        NoteField(field);
        uint8_t* head = m_Buffer + m_Written;
        const uint32_t numberWidth = EncodeCompactUInt(field.GetUniqueNumber(), head);
        // Clears the full maximum width even if less is reserved; kHeadRoom guarantees the space,
        // and the value simply overwrites the surplus.
        std::memset(head + numberWidth, 0, COMPACT_UINT_MAX_LENGTH);
        placeholder = m_Written + numberWidth;
        // With the cursor at 200, a number of 2 bytes and 1 byte reserved, the placeholder is at
        // 202 and the value starts at 203.
        m_Written = placeholder + reserved;
        Counted(numberWidth + reserved, numberWidth + reserved);
    }
    else
    {
        WriteFieldRef(&field);
        placeholder = BeginSizedValue(reserved);
    }
    const uint32_t length = field.SaveBinary(&object, *m_FieldWriter);
    // The usual end, patched where it lies; a value that outgrew its reservation, or a field writer asked
    // for its stream meanwhile, takes the general way.
    const uint32_t valueStart = placeholder + reserved;
    // m_Memory is tested again because SaveBinary may have asked the field writer for its stream,
    // which ends writing in place. The buffer pointer is likewise read afresh, as a large value
    // can make the stream grow.
    if (m_Memory != nullptr && m_Written >= valueStart && length == m_Written - valueStart &&
        CompactUIntWidth(length) <= reserved) [[likely]]
    {
        AddWritten(length);
        EncodeCompactUInt(length, m_Buffer + placeholder, reserved);
        return !m_Failed;
    }
    return EndSizedValue(placeholder, reserved, length);
}

uint32_t CGameSaver::WriteFunctionRef(const CFunctionDef* function)
{
    if (function == nullptr)
    {
        return WriteCompact(0);
    }
    if (const CClassTypeInfo* owner = function->GetOwnerClassPtr())
    {
        Note(m_Classes, owner, static_cast<uint32_t>(owner->GetUniqueNumber()));
    }
    const uint32_t number = static_cast<uint32_t>(function->GetUniqueNumber());
    Note(m_Functions, function, number);
    return WriteCompact(number);
}

uint32_t CGameSaver::WriteTriggerDefRef(const CTriggerDef* definition)
{
    if (definition == nullptr)
    {
        return WriteCompact(0);
    }
    if (const CClassTypeInfo* owner = definition->GetOwnerClassPtr())
    {
        Note(m_Classes, owner, static_cast<uint32_t>(owner->GetUniqueNumber()));
    }
    const uint32_t number = static_cast<uint32_t>(definition->GetUniqueNumber());
    Note(m_TriggerDefs, definition, number);
    return WriteCompact(number);
}

namespace
{
uint32_t ClassNumber(const CClassTypeInfo* type)
{
    return type != nullptr ? static_cast<uint32_t>(type->GetUniqueNumber()) : 0;
}
} // namespace

// Writes four tables in a fixed order: classes, triggers, fields and functions. Each has its entry
// count, its table size and then the noted entries in ascending order of number, with the classes
// that own them referred to by number.
void CGameSaver::WriteSections()
{
    auto section = [this](auto& table, auto writeEntry)
    {
        // The count is known only after the walk, so a zero is written first and patched. A table
        // of 4 slots with 1 and 3 filled ends up with count 2 and size 4.
        const uint32_t countPosition = GetPosition();
        Write(0u);
        Write(static_cast<uint32_t>(table.size()));
        uint32_t count = 0;
        for (uint32_t number = 0; number < table.size(); ++number)
        {
            if (table[number] != nullptr)
            {
                WriteCompact(number);
                writeEntry(table[number]);
                ++count;
            }
        }
        const uint8_t bytes[4] = {static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8),
                                  static_cast<uint8_t>(count >> 16), static_cast<uint8_t>(count >> 24)};
        PatchAt(bytes, 4, countPosition);
    };
    section(m_Classes, [this](const CClassTypeInfo* type) { Write(type->GetName()); });
    section(m_TriggerDefs,
            [this](const CTriggerDef* definition)
            {
                WriteCompact(ClassNumber(definition->GetOwnerClassPtr()));
                Write(definition->GetName());
            });
    section(m_Fields,
            [this](const CClassField* field)
            {
                WriteCompact(ClassNumber(field->GetClassTypeInfoPtr()));
                Write(field->GetFullName());
                WriteCompact(static_cast<uint32_t>(field->GetTypeId()));
            });
    section(m_Functions,
            [this](const CFunctionDef* function)
            {
                WriteCompact(ClassNumber(function->GetOwnerClassPtr()));
                Write(function->GetIdentifier());
            });
}

bool CGameSaver::Finish()
{
    if (!m_Writer || m_Depth != 0)
    {
        return false;
    }
    // Must come before the position is taken, so that bytes the owner appended since the last
    // record are not mistaken for the start of the dictionary.
    Resync();
    const uint32_t dictionaryPosition = GetPosition();
    const uint8_t position[4] = {
        static_cast<uint8_t>(dictionaryPosition), static_cast<uint8_t>(dictionaryPosition >> 8),
        static_cast<uint8_t>(dictionaryPosition >> 16), static_cast<uint8_t>(dictionaryPosition >> 24)};
    PatchAt(position, 4, m_StartPosition + 4);
    WriteSections();
    // Read after the sections are written, since those writes go through the same counting as the
    // rest.
    const uint8_t total[4] = {static_cast<uint8_t>(m_Total), static_cast<uint8_t>(m_Total >> 8),
                              static_cast<uint8_t>(m_Total >> 16), static_cast<uint8_t>(m_Total >> 24)};
    PatchAt(total, 4, m_StartPosition + 8);
    Commit();
    if (auto* fieldWriter = dynamic_cast<CSaverFieldWriter*>(m_FieldWriter.get()))
    {
        // The field writer may outlive this save in someone else's hands, so it is cut off before
        // the saver lets go of its stream and buffer.
        fieldWriter->Detach();
    }
    m_Memory = nullptr;
    m_Buffer = nullptr;
    m_Capacity = 0;
    m_Writer.reset();
    m_Stream = nullptr;
    m_FieldWriter.reset();
    m_Classes.clear();
    m_TriggerDefs.clear();
    m_Fields.clear();
    m_Functions.clear();
    return !m_Failed;
}

// Starts a block of custom data with a size word, 0 for now, and a tag. The returned position is
// that of the size word and has to be passed to EndCustomDataChunk.
uint32_t BeginCustomDataChunk(uint32_t tag, IStreamWriter& writer)
{
    // On the saver's own field writer, GetStream first commits what was written in place, so the
    // size read here is the true end of the data.
    const uint32_t position = writer.GetStream() ? writer.GetStream()->GetSize() : 0;
    writer.Write(0u);
    writer.Write(tag);
    return position;
}

bool EndCustomDataChunk(uint32_t position, uint32_t size, IStreamWriter& writer)
{
    // Stored low byte first whatever the machine's order: a size of 300 becomes 2C 01 00 00.
    const uint8_t bytes[4] = {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
                              static_cast<uint8_t>(size >> 16), static_cast<uint8_t>(size >> 24)};
    return writer.WriteAtPos(bytes, 4, position) == 4;
}

// Reads the size and tag that BeginCustomDataChunk laid down and returns the size if the tag is
// the one wanted, with the reader standing at the data.
uint32_t OpenCustomDataChunk(uint32_t tag, IStreamReader& reader)
{
    std::shared_ptr<IStream> stream = reader.GetStream();
    if (!stream)
    {
        return 0;
    }
    const uint32_t start = stream->Tell();
    uint32_t size = 0;
    uint32_t storedTag = 0;
    const uint32_t read = reader.Read(size) + reader.Read(storedTag);
    if (read == 8 && storedTag == tag)
    {
        return size;
    }
    // With another tag or too few bytes the reader goes back to where it was, so the caller can
    // try a different tag or read the data in another way.
    stream->Seek(static_cast<int32_t>(start), SEEK_ORIGIN_BEGIN);
    return 0;
}
} // namespace Tovra
