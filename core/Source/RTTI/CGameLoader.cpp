/*
 * Reads a binary object stream: a header, a body of chunks and field values, and a dictionary at
 * the end that ties the numbers used in the body to classes, triggers, fields and functions by
 * name. InitLoader has to succeed first; it resolves the dictionary, then leaves the position at
 * the start of the body. Chunk, reference and value reads share one position, kept in m_Cursor
 * when the stream lies in memory and in the stream itself otherwise, and are held to the current
 * limit. The first failure sets m_Failed, which stops the reads after it. When a loader ends, its
 * resolved dictionary may stay with the thread, so that a later loader over equal dictionary bytes
 * skips the lookups.
 */
#include "core/Source/RTTI/CGameLoader.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CFunctionDef.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/CTriggerDef.h"
#include "core/Source/RTTI/TypeRegistryGeneration.h"
#include "platform/Source/IO/BaseStream.h"
#include "platform/Source/IO/BaseStreamReader.h"
#include "platform/Source/IO/CompactUInt.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/WindowStream.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// Four bytes of magic number, four of dictionary position, both little-endian, and four more that
// the loader passes over. The body starts right behind them.
constexpr uint32_t kHeaderSize = 12;
// The smallest dictionary entry: a one-byte number and a one-byte empty name.
constexpr uint32_t kMinEntrySize = 2;
} // namespace

// A value's run of the loader's bytes in memory, read with the loader's own position: as a window on the
// stream would, but without a call to the stream per read. Nested runs share the position, so a run opened
// inside another starts where the outer one has read to.
class CLoaderByteWindow final : public BaseStream
{
public:
    // The run borrows both pointers: the bytes and the loader's position must outlive its use.
    // Null bytes close it, as EndBoundedValue does, and the size then becomes 0 whatever was
    // passed.
    void SetWindow(const uint8_t* bytes, uint32_t* cursor, uint32_t start, uint32_t size)
    {
        m_Bytes = bytes;
        m_Cursor = cursor;
        m_Start = start;
        m_Size = bytes != nullptr ? size : 0;
    }

    // Bytes of the run from the loader's position on; none when the position lies outside the run (moved
    // by the loader meanwhile), so that nothing is read from the neighbours.
    uint32_t Available() const
    {
        // A closed run has a null m_Cursor too, so this test has to come before the position is
        // read.
        if (m_Bytes == nullptr)
            return 0;
        const uint32_t position = *m_Cursor;
        // With a start of 100 and a size of 20, position 105 leaves 15 bytes, while 99 and 120
        // leave none. Comparing the distance from the start avoids the sum of start and size,
        // which could wrap.
        return position >= m_Start && position - m_Start < m_Size ? m_Size - (position - m_Start) : 0;
    }
    // The next byte; only where Available answers more than nothing.
    const uint8_t* Next() const { return m_Bytes + *m_Cursor; }
    void Advance(uint32_t count) { *m_Cursor += count; }
    uint32_t Take(void* buffer, uint32_t count)
    {
        // A request beyond the run is shortened, not refused: with 3 bytes left, asking for 8
        // copies 3 and answers 3.
        const uint32_t length = std::min(count, Available());
        if (length > 0)
        {
            std::memcpy(buffer, Next(), length);
            Advance(length);
        }
        return length;
    }

    uint8_t* GetData() override
    {
        // The loader never writes through it: the pointer is mutable only because the interface is.
        return m_Bytes != nullptr ? const_cast<uint8_t*>(m_Bytes) + m_Start : nullptr;
    }
    void Close() override {}
    uint32_t Read(void* buffer, uint32_t count) override { return Take(buffer, count); }
    uint32_t Write(const void* /*buffer*/, uint32_t /*count*/) override { return 0; }
    bool Seek(int32_t offset, int32_t origin) override
    {
        if (m_Bytes == nullptr)
            return false;
        int64_t base = 0;
        if (origin == SEEK_ORIGIN_CURRENT)
            base = Tell();
        else if (origin == SEEK_ORIGIN_END)
            base = m_Size;
        else if (origin != SEEK_ORIGIN_BEGIN)
            return false;
        // Computed in 64 bits, so a negative offset or a large sum is seen as such and refused
        // with the position unchanged. In a run of 20 bytes, -4 from the end gives 16; 20 itself
        // is allowed and means the end, 21 is not.
        const int64_t target = base + offset;
        if (target < 0 || target > m_Size)
            return false;
        *m_Cursor = m_Start + static_cast<uint32_t>(target);
        return true;
    }
    uint32_t Tell() override
    {
        if (m_Bytes == nullptr)
            return 0;
        // A position the loader has moved out of the run is clamped: before the start it answers
        // 0, beyond the end the run's size.
        return *m_Cursor > m_Start ? std::min(*m_Cursor - m_Start, m_Size) : 0;
    }
    bool CanRead() override { return Tell() < m_Size; }
    bool CanWrite() override { return false; }
    bool CanSeek() override { return true; }
    bool SetSize(uint32_t /*size*/) override { return false; }
    uint32_t GetSize() override { return m_Size; }
    const char* GetName() override { return "object stream value"; }

private:
    const uint8_t* m_Bytes = nullptr;
    uint32_t* m_Cursor = nullptr;
    uint32_t m_Start = 0;
    uint32_t m_Size = 0;
};

// The typed reader over a value's run in memory. A value that lies whole in the run is copied straight from
// the loader's bytes; anything else (a value cut short, a position moved out of the run) is read through the
// run as a stream, exactly as a reader over any stream would read it, so both ways give the same results.
class CLoaderValueReader final : public BaseStreamReader
{
public:
    explicit CLoaderValueReader(CLoaderByteWindow& window) : m_Window(&window) {}

    uint32_t Read(std::string& value) override
    {
        // The string is a four-byte length followed by its bytes. Nothing is consumed until the
        // whole string is known to fit, so the fallback starts again at the length. With 10 bytes
        // available a length of 6 is taken here and one of 7 goes to the base reader.
        uint32_t length = 0;
        const uint32_t available = m_Window->Available();
        if (available >= sizeof length)
        {
            std::memcpy(&length, m_Window->Next(), sizeof length);
            if (length <= available - sizeof length)
            {
                m_Window->Advance(sizeof length);
                return sizeof length + TakeString(value, length);
            }
        }
        return BaseStreamReader::Read(value);
    }
    uint32_t ReadCompactString(std::string& value) override
    {
        const uint32_t available = m_Window->Available();
        if (available > 0)
        {
            // The order of the tests below matters: the width has to lie within the run before the
            // decoder touches that many bytes, and the length is compared with what remains only
            // after it has been decoded. As with the plain string, the position is untouched when
            // a test fails.
            const uint32_t width = CompactUIntLength(*m_Window->Next());
            uint32_t length = 0;
            if (width <= COMPACT_UINT_MAX_LENGTH && width <= available &&
                DecodeCompactUInt(length, width, m_Window->Next()) == width && length <= available - width)
            {
                m_Window->Advance(width);
                return width + TakeString(value, length);
            }
        }
        return BaseStreamReader::ReadCompactString(value);
    }
    uint32_t Read(NILO_GUID& value) override
    {
        if (m_Window->Available() >= kGuidStreamBytes)
        {
            std::memcpy(reinterpret_cast<uint8_t*>(&value), m_Window->Next(), kGuidStreamBytes);
            m_Window->Advance(kGuidStreamBytes);
            return kGuidStreamBytes;
        }
        return BaseStreamReader::Read(value);
    }
    uint32_t Read(bool& value) override
    {
        if (m_Window->Available() >= 1)
        {
            // Any byte other than 0 reads as true. Copying the byte into the bool instead could
            // give it a representation that is neither true nor false.
            value = *m_Window->Next() != 0;
            m_Window->Advance(1);
            return 1;
        }
        return BaseStreamReader::Read(value);
    }
    uint32_t Read(uint64_t& value) override { return Fixed(value); }
    uint32_t Read(float& value) override { return Fixed(value); }
    uint32_t Read(char& value) override { return Fixed(value); }
    uint32_t Read(uint16_t& value) override { return Fixed(value); }
    uint32_t Read(int32_t& value) override { return Fixed(value); }
    uint32_t Read(uint32_t& value) override { return Fixed(value); }
    uint32_t Read(unsigned char& value) override { return Fixed(value); }
    uint32_t Read(signed char& value) override { return Fixed(value); }
    uint32_t Read(int16_t& value) override { return Fixed(value); }
    uint32_t Read(int64_t& value) override { return Fixed(value); }
    uint32_t Read(void* buffer, uint32_t count) override { return m_Window->Take(buffer, count); }

private:
    // A short value is read as a stream read would: what is there is consumed and the value left as it was.
    template <class T>
    uint32_t Fixed(T& value)
    {
        if (m_Window->Available() >= sizeof(T)) [[likely]]
        {
            std::memcpy(&value, m_Window->Next(), sizeof(T));
            m_Window->Advance(sizeof(T));
            return sizeof(T);
        }
        // Goes through a local buffer so that the bytes of a cut value do not reach the caller's
        // variable: an int32_t with 3 bytes left consumes those 3, answers 3 and keeps its old
        // content.
        uint8_t bytes[sizeof(T)];
        const uint32_t read = m_Window->Take(bytes, sizeof(T));
        if (read == sizeof(T))
            std::memcpy(&value, bytes, sizeof(T));
        return read;
    }
    // Only for a length the run holds whole.
    uint32_t TakeString(std::string& value, uint32_t length)
    {
        value.assign(reinterpret_cast<const char*>(m_Window->Next()), length);
        m_Window->Advance(length);
        return length;
    }

    CLoaderByteWindow* m_Window;
};

// Numbers come straight from the stream, so an unknown one is an ordinary case and answers the
// shared empty pointer, which makes returning a reference possible. The size test comes first
// because an array taken over from an earlier table may be longer than this table. The reference
// to a real entry holds only while the table is left unchanged.
template <class T>
[[gnu::hot]] const std::shared_ptr<T>& CGameLoader::STable<T>::Get(uint32_t number) const
{
    static const std::shared_ptr<T> s_None;
    if (number >= m_Size)
    {
        return s_None;
    }
    if (number < m_Dense.size())
    {
        return m_Dense[number];
    }
    auto found = m_Entries.find(number);
    return found != m_Entries.end() ? found->second : s_None;
}

// Low numbers go into the array, which grows as needed, and the rest into the map, so one huge
// number cannot force a huge array. The caller checks the number against m_Size beforehand; this
// method does not, and Get would not find an entry beyond it.
template <class T>
void CGameLoader::STable<T>::Set(uint32_t number, const std::shared_ptr<T>& entry)
{
    if (number < kDenseLimit)
    {
        if (number >= m_Dense.size())
        {
            m_Dense.resize(number + 1);
        }
        std::shared_ptr<T>& slot = m_Dense[number];
        // Past the list's room the count says so, and emptying visits every entry.
        if (!slot && entry && m_FillCount <= kListedFills)
        {
            // The list lets Release visit just the filled slots. Its 16-bit entries need
            // kDenseLimit to be no more than 65536. Replacing a filled slot adds nothing, as the
            // number is listed already.
            if (m_FillCount < kListedFills)
                m_Filled[m_FillCount] = static_cast<uint16_t>(number);
            // The count stops at kListedFills + 1, and that value means that the list is
            // incomplete. The fill that reaches it is counted but not listed.
            ++m_FillCount;
        }
        slot = entry;
        return;
    }
    m_Entries[number] = entry;
}

namespace
{
// Slots visited by Release on this thread, which shows how much work emptying the tables takes.
thread_local uint64_t t_EmptiedEntries = 0;

// The array of the thread's last loader, each entry empty. A loader made or ended while the thread's own
// objects are being destroyed at its end finds the arrays gone and keeps to its own; the mark lies outside
// them, as a store into an object in its own destructor may be dropped.
thread_local bool t_SpareDenseGone = false;

template <class T>
struct SSpareDense
{
    std::vector<std::shared_ptr<T>> m_Dense;
    ~SSpareDense()
    {
        // One mark serves the arrays of all entry types: once the first of them is destroyed,
        // SpareDense answers null for the others as well.
        t_SpareDenseGone = true;
    }
};

template <class T>
std::vector<std::shared_ptr<T>>* SpareDense()
{
    if (t_SpareDenseGone)
        return nullptr;
    thread_local SSpareDense<T> spare;
    return &spare.m_Dense;
}
} // namespace

// Called after the section head has set m_Size and before the first Set. It saves allocations by
// taking over the thread's spare array, whose entries Release has already emptied.
template <class T>
void CGameLoader::STable<T>::Reserve(uint32_t count, uint32_t programNumbers)
{
    std::vector<std::shared_ptr<T>>* spare = SpareDense<T>();
    if (m_Dense.empty() && spare != nullptr && !spare->empty())
    {
        m_Dense = std::move(*spare);
        // A moved-from vector is valid but its content is unspecified, so it is cleared to make
        // the next size test reliable.
        spare->clear();
    }
    // The table size is a number from the stream, so it is believed for a full resize only when it
    // is no larger than the running program's own numbering would need. With 2999 numbers handed
    // out, a size of 3000 is accepted if kDenseLimit allows it. A size of four billion with 5
    // entries reserves room for 5.
    if (count > 0 && m_Size <= programNumbers + 1 && m_Size <= kDenseLimit)
    {
        if (m_Dense.size() < m_Size)
            m_Dense.resize(m_Size);
    }
    else
    {
        m_Dense.reserve(count < kDenseLimit ? count : kDenseLimit);
    }
}

// Empties the table for reuse and passes its array on to the thread. Each slot has to be empty
// before that: Reserve gives the array to another table without looking, and a leftover entry
// would answer there for a number its dictionary never resolved.
template <class T>
void CGameLoader::STable<T>::Release()
{
    m_Size = 0;
    // Read before it is reset, as it decides below between the listed slots and a full sweep.
    const uint32_t fills = m_FillCount;
    m_FillCount = 0;
    if (m_Dense.capacity() == 0 && m_Entries.empty())
        return;
    // Five fills in an array of 3000 slots cost five resets here instead of 3000.
    if (fills <= kListedFills)
    {
        for (uint32_t i = 0; i < fills; ++i)
        {
            if (m_Filled[i] < m_Dense.size())
                m_Dense[m_Filled[i]].reset();
        }
        t_EmptiedEntries += fills;
    }
    else
    {
        // More slots were filled than the list holds, so the unlisted ones can be found only by
        // visiting the whole array.
        for (std::shared_ptr<T>& entry : m_Dense)
            entry.reset();
        t_EmptiedEntries += m_Dense.size();
    }
    m_Entries.clear();
    m_Size = 0;
    // The larger array wins the spare place. Otherwise this table keeps its own storage, since
    // clearing a vector does not give up its capacity.
    std::vector<std::shared_ptr<T>>* spare = SpareDense<T>();
    if (spare != nullptr && m_Dense.size() > spare->size())
        *spare = std::move(m_Dense);
    m_Dense.clear();
}

// The inline class reference asks the table for the numbers outside its dense part.
template struct CGameLoader::STable<CClassTypeInfo>;

void CGameLoader::SDictionary::Release()
{
    m_Classes.Release();
    m_TriggerDefs.Release();
    m_TriggerNames.clear();
    m_Fields.Release();
    m_Functions.Release();
    m_Refused.clear();
}

// Stands in while nothing is resolved, so the reference readers follow m_Tables without a null
// test and find no entry for any number.
const CGameLoader::SDictionary& CGameLoader::NoDictionary()
{
    // Never destroyed: a loader may end after the statics.
    static const SDictionary* const s_None = new SDictionary();
    return *s_None;
}

namespace
{
// The dictionaries a thread resolved last, the most recent first: a location's switch opens its map and
// goes back to the one it came from, and each appearance an item shows is a copy of a template through a
// stream of its own.
constexpr size_t kKeptDictionaries = 4;
thread_local bool t_KeptDictionariesGone = false;
thread_local uint64_t t_ResolvedDictionaries = 0;

template <class Dictionary>
struct SKeptDictionaries
{
    std::shared_ptr<const Dictionary> m_Entries[kKeptDictionaries];
    ~SKeptDictionaries() { t_KeptDictionariesGone = true; }
};

template <class Dictionary>
SKeptDictionaries<Dictionary>* KeptDictionaries()
{
    // A loader that ends during the thread's own shutdown must not touch the array after its
    // destructor; callers treat null as having nothing kept.
    if (t_KeptDictionariesGone)
        return nullptr;
    thread_local SKeptDictionaries<Dictionary> kept;
    return &kept;
}

// Good for comparisons within one run of the program, since std::hash promises no equal results
// between runs. It must not be saved.
size_t HashBytes(const uint8_t* bytes, uint32_t size)
{
    return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(bytes), size));
}
} // namespace

// Counts for the calling thread alone. A dictionary taken from the kept ones does not raise it,
// while one whose reading failed does.
uint64_t CGameLoader::GetResolvedDictionaryCount()
{
    return t_ResolvedDictionaries;
}

// A table emptied through its list adds the number of fills; one emptied by a full sweep adds the
// size of its array, empty slots included.
uint64_t CGameLoader::GetEmptiedDictionaryEntryCount()
{
    return t_EmptiedEntries;
}

// Looks for a dictionary with exactly these bytes, resolved against the present registry, and
// makes it the loader's tables. On false the loader is unchanged and has to resolve the dictionary
// itself.
bool CGameLoader::TakeKeptDictionary(const uint8_t* bytes, uint32_t size)
{
    SKeptDictionaries<SDictionary>* kept = KeptDictionaries<SDictionary>();
    if (kept == nullptr)
        return false;
    const uint64_t generation = GetTypeRegistryGeneration();
    for (size_t i = 0; i < kKeptDictionaries; ++i)
    {
        const std::shared_ptr<const SDictionary>& entry = kept->m_Entries[i];
        // Entries are filled from the front without gaps, so the first empty one ends the search.
        if (!entry)
            break;
        if (entry->m_Generation != generation)
        {
            // Resolved against another registry: none kept before it holds either.
            for (size_t j = i; j < kKeptDictionaries; ++j)
                kept->m_Entries[j].reset();
            break;
        }
        // The bytes themselves are compared, not a hash, so two different dictionaries cannot be
        // taken for each other.
        if (entry->m_Bytes.size() == size && std::memcmp(entry->m_Bytes.data(), bytes, size) == 0)
        {
            // The loader shares ownership, so its tables stay alive if another loader pushes this
            // entry out meanwhile. The copy has to be made before the rotation, which changes the
            // slot that entry refers to.
            m_Kept = entry;
            m_Tables = m_Kept.get();
            // Moves the hit to the front and keeps the order of the rest: A B C D with a hit on C
            // becomes C A B D.
            std::rotate(kept->m_Entries, kept->m_Entries + i, kept->m_Entries + i + 1);
            return true;
        }
    }
    return false;
}

// Hands the tables this loader resolved to the thread's kept ones, provided the stream still holds
// the bytes they came from. Has to run while m_Own and m_Stream are still intact.
void CGameLoader::KeepDictionary()
{
    const uint32_t size = m_DictionarySize;
    // Cleared first, so a second call finds a size of 0 and does nothing.
    m_DictionarySize = 0;
    // Tables borrowed from a kept dictionary are not m_Own and need no second keeping. The last
    // two tests make sure that the dictionary's range lies within the stream, written as a
    // subtraction so that start plus size cannot wrap.
    if (size == 0 || m_Tables != &m_Own || m_Bytes == nullptr || !m_Stream || m_DictionaryStart > m_Size ||
        size > m_Size - m_DictionaryStart)
        return;
    // The stream is shared with whoever made it: moved or resized since, or with other bytes, it no longer
    // says what the tables hold.
    if (m_Stream->GetData() != m_Bytes || m_Stream->GetSize() != m_Size)
        return;
    const uint8_t* bytes = m_Bytes + m_DictionaryStart;
    // Equal address and size do not show that the bytes were left alone, so they are hashed again
    // and compared with the hash taken at resolving. A changed registry generation rules the
    // tables out too, as the names may now resolve differently.
    if (HashBytes(bytes, size) != m_DictionaryHash || m_DictionaryGeneration != GetTypeRegistryGeneration())
        return;
    SKeptDictionaries<SDictionary>* kept = KeptDictionaries<SDictionary>();
    if (kept == nullptr)
        return;
    // A loader opened inside another on the same bytes resolved them too.
    for (const std::shared_ptr<const SDictionary>& entry : kept->m_Entries)
    {
        if (entry && entry->m_Generation == m_DictionaryGeneration && entry->m_Bytes.size() == size &&
            std::memcmp(entry->m_Bytes.data(), bytes, size) == 0)
            return;
    }
    // The oldest goes first, so its arrays are there for the next dictionary resolved.
    kept->m_Entries[kKeptDictionaries - 1].reset();
    auto entry = std::make_shared<SDictionary>(std::move(m_Own));
    // The entry takes its own copy of the bytes, because the stream may be gone when a later
    // loader compares against them.
    entry->m_Bytes.assign(bytes, bytes + size);
    entry->m_Generation = m_DictionaryGeneration;
    // Brings the emptied last slot to the front: A B C and an empty slot become the empty slot
    // followed by A B C. The new entry then goes in as the most recent.
    std::rotate(kept->m_Entries, kept->m_Entries + kKeptDictionaries - 1,
                kept->m_Entries + kKeptDictionaries);
    kept->m_Entries[0] = std::move(entry);
    // The content of m_Own has been moved away, so m_Tables must not go on pointing at it.
    m_Tables = &NoDictionary();
}

// The order matters. The dictionary is offered first, while its tables and the stream are whole;
// then m_Tables is turned away from both m_Kept and m_Own before either is given up.
CGameLoader::~CGameLoader()
{
    KeepDictionary();
    m_Tables = &NoDictionary();
    m_Kept.reset();
    m_Own.Release();
    // Whoever reads the stream on finds it where the loader stopped.
    if (m_Bytes != nullptr && m_Stream)
    {
        // Reads from memory moved only m_Cursor, so the stream itself has to be brought up to date
        // here.
        m_Stream->Seek(static_cast<int32_t>(m_Cursor), SEEK_ORIGIN_BEGIN);
    }
}

// Logs the first failure alone, since later ones are usually its consequences. The mark stays
// until InitLoader runs again and makes the checked reads return false at once.
void CGameLoader::Fail(const char* reason)
{
    if (!m_Failed)
    {
        TV_LOG_ERROR(0, "Object stream %s is damaged - %s", m_Stream ? m_Stream->GetName() : "", reason);
    }
    m_Failed = true;
}

uint32_t CGameLoader::GetStreamPosition() const
{
    return m_Stream ? m_Stream->Tell() : 0;
}

bool CGameLoader::SeekTo(uint32_t position)
{
    if (m_Bytes != nullptr)
    {
        // The position just behind the last byte is valid, as for a loader that has read
        // everything. In memory nothing but the cursor moves; the stream is not asked.
        if (position > m_Size)
        {
            return false;
        }
        m_Cursor = position;
        return true;
    }
    return m_Stream && m_Stream->Seek(static_cast<int32_t>(position), SEEK_ORIGIN_BEGIN);
}

// Reads exactly count bytes or fails the whole loader. With a limit of 50 and the position at 48,
// 2 bytes can be read and 4 cannot. The position is compared with the limit first, as the
// subtraction would otherwise wrap and let a far too large count pass.
[[gnu::hot]] bool CGameLoader::ReadRawChecked(void* data, uint32_t count, uint32_t limit)
{
    if (!m_Stream || m_Failed)
    {
        return false;
    }
    const uint32_t position = GetPosition();
    if (position > limit || count > limit - position)
    {
        Fail("a value runs past the end of its chunk");
        return false;
    }
    if (m_Bytes != nullptr)
    {
        // The limit is the caller's and may lie beyond the stream, so the real size is checked on
        // its own before the copy.
        if (position > m_Size || count > m_Size - position)
        {
            Fail("the stream ends early");
            return false;
        }
        // An empty read may come with a null pointer, which memcpy does not accept even for 0
        // bytes.
        if (count > 0)
        {
            std::memcpy(data, m_Bytes + position, count);
        }
        m_Cursor = position + count;
        return true;
    }
    if (count > 0 && m_Stream->Read(data, count) != count)
    {
        Fail("the stream ends early");
        return false;
    }
    return true;
}

// The first byte tells how many bytes the integer takes: below 0x80 it stands alone, and from 0x80
// to 0xBF one more follows. Both parts are read against the same limit, so an integer cut by the
// end of its chunk fails. The value is 0 unless the whole integer was read.
[[gnu::hot]] bool CGameLoader::ReadCompactChecked(uint32_t& value, uint32_t limit)
{
    value = 0;
    uint8_t bytes[COMPACT_UINT_MAX_LENGTH];
    if (!ReadRaw(bytes, 1, limit))
    {
        return false;
    }
    const uint32_t length = CompactUIntLength(bytes[0]);
    // Has to be tested before the second read, which would otherwise write beyond the buffer.
    if (length > COMPACT_UINT_MAX_LENGTH)
    {
        Fail("invalid compact integer");
        return false;
    }
    if (length > 1 && !ReadRaw(bytes + 1, length - 1, limit))
    {
        return false;
    }
    DecodeCompactUInt(value, length, bytes);
    return true;
}

[[gnu::hot]] bool CGameLoader::ReadStringBounded(std::string& value, uint32_t limit)
{
    value.clear();
    uint32_t length = 0;
    if (!ReadCompactBounded(length, limit))
    {
        return false;
    }
    // The length is checked before any memory is taken for it. A damaged length of two billion in
    // a chunk of 100 bytes is refused here instead of being allocated.
    const uint32_t position = GetPosition();
    if (position > limit || length > limit - position)
    {
        Fail("a string runs past the end of its chunk");
        return false;
    }
    // The copy goes past ReadRaw's checks, so they are met here: the string fits the limit and the
    // limit fits the stream. Otherwise ReadRaw decides below.
    if (m_Bytes != nullptr && !m_Failed && limit <= m_Size)
    {
        // Appended to the cleared string: assigning goes through the general replacement, which checks
        // whether the bytes lie inside the string itself, for every name read.
        value.append(reinterpret_cast<const char*>(m_Bytes) + position, length);
        m_Cursor = position + length;
        return true;
    }
    value.resize(length);
    return ReadRaw(value.data(), length, limit);
}

bool CGameLoader::ReadSectionHead(uint32_t& count, uint32_t& tableSize, uint32_t limit)
{
    uint8_t bytes[8];
    if (!ReadRaw(bytes, 8, limit))
    {
        return false;
    }
    // Built byte by byte as little-endian, whatever the machine's order: 2C 01 00 00 gives 300.
    // The top byte is widened to unsigned first, because shifting an int by 24 could reach its
    // sign bit.
    count = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    tableSize = bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) | (static_cast<uint32_t>(bytes[7]) << 24);
    const uint32_t position = GetPosition();
    // Stops a damaged count before the tables are sized by it. With 100 bytes left at most 50
    // entries can follow, and there cannot be more entries than the table has numbers. The read
    // above succeeded, so the position is not beyond the limit and the subtraction holds.
    if (count > tableSize || count > (limit - position) / kMinEntrySize)
    {
        Fail("a dictionary count exceeds the data");
        return false;
    }
    return true;
}

// Apart from the reading, because InitLoader repeats these warnings when it takes a kept
// dictionary and does no lookups.
void CGameLoader::ReportRefusedField(const SRefusedField& refused)
{
    TV_LOG_WARNING(0, "Field %s for class %s can't be loaded - incompatible types %d!=%d",
                   refused.m_Name.c_str(), refused.m_ClassName.c_str(), refused.m_SavedType,
                   refused.m_OwnType);
}

// Resolves the four sections in their stored order. Classes have to come first, since the entries
// of the other three name their owner by class number. A name that the program does not know
// leaves its number without an entry and is no error; damaged data returns false, with the tables
// filled up to that point.
bool CGameLoader::ReadDictionary(SDictionary& into, uint32_t dictionaryPosition, uint32_t streamSize)
{
    if (!SeekTo(dictionaryPosition))
    {
        Fail("the dictionary position is outside the stream");
        return false;
    }
    CRTTISystem* registry = CRTTISystem::Get();
    uint32_t count = 0;
    uint32_t number = 0;
    uint32_t classNumber = 0;
    std::string name;

    if (!ReadSectionHead(count, into.m_Classes.m_Size, streamSize))
    {
        return false;
    }
    // Needs m_Size, which the section head has just written, and the program's own count of
    // numbers to judge it by.
    into.m_Classes.Reserve(count, GetTypeNumberCount());
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!ReadCompactBounded(number, streamSize) || !ReadStringBounded(name, streamSize))
        {
            return false;
        }
        if (number >= into.m_Classes.m_Size)
        {
            Fail("a class number lies outside its table");
            return false;
        }
        // Without a registry, or for a type that is no class, the number stays empty. Triggers,
        // fields and functions of that class then find no owner and stay empty as well.
        std::shared_ptr<CTypeInfo> type = registry != nullptr ? registry->FindType(name) : nullptr;
        if (type && type->IsClass())
        {
            into.m_Classes.Set(number, std::static_pointer_cast<CClassTypeInfo>(type));
        }
    }

    if (!ReadSectionHead(count, into.m_TriggerDefs.m_Size, streamSize))
    {
        return false;
    }
    into.m_TriggerDefs.Reserve(count, GetTriggerNumberCount());
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!ReadCompactBounded(number, streamSize) || !ReadCompactBounded(classNumber, streamSize) ||
            !ReadStringBounded(name, streamSize))
        {
            return false;
        }
        if (number >= into.m_TriggerDefs.m_Size)
        {
            Fail("a trigger number lies outside its table");
            return false;
        }
        // Kept whether or not the trigger resolves, so ReadTriggerDefRef can still give the saved
        // name of one that is gone.
        into.m_TriggerNames[number] = name;
        if (std::shared_ptr<CClassTypeInfo> owner = into.m_Classes.Get(classNumber))
        {
            if (std::shared_ptr<CTriggerDef> definition = owner->FindTrigger(name))
            {
                into.m_TriggerDefs.Set(number, definition);
            }
        }
    }

    if (!ReadSectionHead(count, into.m_Fields.m_Size, streamSize))
    {
        return false;
    }
    into.m_Fields.Reserve(count, GetFieldNumberCount());
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t typeId = 0;
        if (!ReadCompactBounded(number, streamSize) || !ReadCompactBounded(classNumber, streamSize) ||
            !ReadStringBounded(name, streamSize) || !ReadCompactBounded(typeId, streamSize))
        {
            return false;
        }
        if (number >= into.m_Fields.m_Size)
        {
            Fail("a field number lies outside its table");
            return false;
        }
        std::shared_ptr<CClassTypeInfo> owner = into.m_Classes.Get(classNumber);
        std::shared_ptr<CClassField> field = owner ? owner->FindField(name) : nullptr;
        // An unknown field, or one no longer serialized, keeps no entry. LoadFieldEntry then steps
        // over its values by their stored length.
        if (!field || (field->GetFlags() & kFieldNotSerializedMask) != 0)
        {
            continue;
        }
        // A value saved as another type would be misread by the field's present one. A saved type
        // id of 4 against a present 7 is refused: the field gets no entry, and the record in
        // m_Refused lets the warning be repeated for later loaders.
        if (static_cast<int32_t>(typeId) != field->GetTypeId())
        {
            into.m_Refused.push_back(
                {name, std::string(owner->GetName()), static_cast<int32_t>(typeId), field->GetTypeId()});
            ReportRefusedField(into.m_Refused.back());
            continue;
        }
        into.m_Fields.Set(number, field);
    }

    if (!ReadSectionHead(count, into.m_Functions.m_Size, streamSize))
    {
        return false;
    }
    into.m_Functions.Reserve(count, GetFunctionNumberCount());
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!ReadCompactBounded(number, streamSize) || !ReadCompactBounded(classNumber, streamSize) ||
            !ReadStringBounded(name, streamSize))
        {
            return false;
        }
        if (number >= into.m_Functions.m_Size)
        {
            Fail("a function number lies outside its table");
            return false;
        }
        // As with triggers, a lost class or function leaves the number empty, and ReadFunctionRef
        // then answers an empty pointer.
        if (std::shared_ptr<CClassTypeInfo> owner = into.m_Classes.Get(classNumber))
        {
            if (std::shared_ptr<CFunctionDef> function = owner->FindFunctionById(name))
            {
                into.m_Functions.Set(number, function);
            }
        }
    }
    return true;
}

// Opens the loader on a seekable stream. After success m_Reader stays set, so a second call is
// refused; after a failure it is cleared and another call may try again. Everything left from an
// earlier attempt is reset before the first read.
bool CGameLoader::InitLoader(const std::shared_ptr<IStreamReader>& reader)
{
    if (!reader || m_Reader || !reader->GetStream() || !reader->GetStream()->CanSeek())
    {
        return false;
    }
    m_Reader = reader;
    m_Stream = reader->GetStream();
    // The remembered answer of TakesFieldOf rests on bare addresses, which may belong to other
    // objects by the time the loader is opened again.
    m_KindOf = nullptr;
    m_KindOwner = nullptr;
    // Decides the way of reading for the whole life of the loader: with bytes in memory, m_Cursor
    // is the position; with null, each read goes to the stream.
    m_Bytes = m_Stream->GetData();
    m_Size = m_Stream->GetSize();
    m_Cursor = 0;
    m_Depth = 0;
    m_Failed = false;
    m_Tables = &NoDictionary();
    m_Kept.reset();
    m_Own.Release();
    m_DictionarySize = 0;
    const uint32_t streamSize = m_Stream->GetSize();
    m_BodyEnd = streamSize;
    // The whole stream for now, since the dictionary lies behind the body. It is narrowed to the
    // body at the end.
    m_Limit = streamSize;
    uint8_t header[kHeaderSize];
    bool ok = SeekTo(0) && ReadRaw(header, kHeaderSize, streamSize);
    const uint32_t magic =
        ok ? header[0] | (header[1] << 8) | (header[2] << 16) | (static_cast<uint32_t>(header[3]) << 24) : 0;
    const uint32_t dictionaryPosition =
        header[4] | (header[5] << 8) | (header[6] << 16) | (static_cast<uint32_t>(header[7]) << 24);
    if (ok && magic != kObjectStreamMagic)
    {
        TV_LOG_ERROR(0, "Object stream %s has a wrong magic number", m_Stream->GetName());
        ok = false;
    }
    // The dictionary may not overlap the header, so 12 is the lowest valid position and means an
    // empty body.
    if (ok && (dictionaryPosition < kHeaderSize || dictionaryPosition > streamSize))
    {
        Fail("the dictionary position is outside the stream");
        ok = false;
    }
    if (ok && m_Bytes != nullptr &&
        TakeKeptDictionary(m_Bytes + dictionaryPosition, streamSize - dictionaryPosition))
    {
        // What the dictionary said when it was resolved, it says again.
        for (const SRefusedField& refused : m_Tables->m_Refused)
            ReportRefusedField(refused);
    }
    else if (ok)
    {
        // Taken before the lookups, so that a registry changed while they run leaves the tables
        // with the older number, and KeepDictionary will refuse them.
        const uint64_t generation = GetTypeRegistryGeneration();
        ok = ReadDictionary(m_Own, dictionaryPosition, streamSize);
        m_Tables = &m_Own;
        ++t_ResolvedDictionaries;
        if (ok && m_Bytes != nullptr)
        {
            // Noted only for a dictionary read whole from memory. KeepDictionary takes a size
            // other than 0 as the sign that there is something to keep.
            m_DictionaryStart = dictionaryPosition;
            m_DictionarySize = streamSize - dictionaryPosition;
            m_DictionaryHash = HashBytes(m_Bytes + dictionaryPosition, m_DictionarySize);
            m_DictionaryGeneration = generation;
        }
    }
    if (!ok)
    {
        m_Reader.reset();
        m_Stream.reset();
        m_Bytes = nullptr;
        // Set here as well for failures that did not go through Fail, such as a wrong magic
        // number.
        m_Failed = true;
        m_DictionarySize = 0;
        return false;
    }
    // From here on the body ends where the dictionary begins, so no value or chunk can read into
    // it.
    m_BodyEnd = dictionaryPosition;
    SeekTo(kHeaderSize);
    m_FieldReader = reader;
    m_Depth = 0;
    m_Limit = m_BodyEnd;
    return true;
}

// Opens the next chunk if it has the wanted id. False can mean two things: a chunk of another id,
// which has been stepped over while the loader stays usable, or damaged data, after which m_Failed
// is set.
bool CGameLoader::BeginChunkChecked(uint8_t id, uint8_t& version)
{
    if (!m_Stream || m_Failed)
    {
        return false;
    }
    const uint32_t start = GetPosition();
    const uint32_t limit = GetLimit();
    uint8_t bytes[4] = {};
    if (m_Bytes != nullptr && start <= limit && limit <= m_Size && limit - start >= 4) [[likely]]
    {
        // Four bytes lie within the limit: the header is taken in one copy, its fourth byte unused when
        // short.
        std::memcpy(bytes, m_Bytes + start, 4);
        // Four bytes were copied, but the cursor moves by the header's true length, so the first
        // byte behind a short header is not lost.
        m_Cursor = start + SChunkHeader::LengthOf(bytes[0]);
    }
    else if (!ReadRaw(bytes, 1, limit) || !ReadRaw(bytes + 1, SChunkHeader::LengthOf(bytes[0]) - 1, limit))
    {
        return false;
    }
    const SChunkHeader header = SChunkHeader::Decode(bytes);
    // The size counts from the chunk's start, header included, so it is compared with the room
    // from start and not from the present position.
    if (!header.FitsIn(limit - start))
    {
        Fail("a chunk size does not fit its place");
        return false;
    }
    if (header.GetId() != id)
    {
        // A chunk of 20 bytes at 40 is left at 60, whatever it holds.
        SeekTo(start + header.m_Size);
        return false;
    }
    // Checked before OpenChunk adds a level, which bounds the nesting a damaged stream can ask
    // for.
    if (m_Depth >= kMaxChunkDepth)
    {
        Fail("chunks nested too deeply");
        return false;
    }
    version = OpenChunk(id, header, start);
    return true;
}

bool CGameLoader::EndChunkChecked()
{
    if (m_Depth == 0 || !m_Stream)
    {
        return false;
    }
    const SChunk& chunk = m_Chunks[m_Depth - 1];
    const uint32_t end = chunk.m_Start + chunk.m_Size;
    // What the caller did not read of the chunk is skipped, so the next read starts at the
    // following chunk even when this one holds more than the program knows. A position already at
    // the end stays.
    if (GetPosition() < end)
    {
        SeekTo(end);
    }
    --m_Depth;
    // Back to the limit of what encloses the chunk; with the old one, reads behind the chunk would
    // be refused.
    m_Limit = OuterLimit();
    return true;
}

[[gnu::hot]] bool CGameLoader::Read(std::string& value)
{
    return ReadStringBounded(value, GetLimit());
}

bool CGameLoader::ReadBytes(void* data, uint32_t count)
{
    return ReadRaw(data, count, GetLimit());
}

const std::shared_ptr<CClassField>& CGameLoader::ReadFieldRef()
{
    uint32_t number = 0;
    // When the number cannot be read, UINT32_MAX stands for it. No table can hold it, since a
    // number must be below m_Size, so the result is the empty pointer.
    return m_Tables->m_Fields.Get(ReadCompact(number) ? number : UINT32_MAX);
}

// True with a null field means an intact entry whose field the program does not take; the length
// is then valid and the caller can skip the value. The pointer is owned by the dictionary and must
// not outlive it in the loader.
[[gnu::hot]] bool CGameLoader::ReadFieldHead(const CClassField*& field, uint32_t& length)
{
    field = nullptr;
    length = 0;
    const uint32_t limit = GetLimit();
    uint32_t number = 0;
    if (!ReadCompactBounded(number, limit) || !ReadCompactBounded(length, limit))
    {
        return false;
    }
    // Checked here so that callers may add the length to the position without leaving the limit.
    if (length > limit - GetPosition())
    {
        Fail("a field value runs past the end of its record");
        return false;
    }
    field = m_Tables->m_Fields.Get(number).get();
    return true;
}

// The saved name is written only when the number was read but has no definition. It is empty if
// the dictionary does not list the number either, and untouched if the read failed.
std::shared_ptr<CTriggerDef> CGameLoader::ReadTriggerDefRef(std::string* savedName)
{
    uint32_t number = 0;
    if (!ReadCompact(number))
    {
        return {};
    }
    std::shared_ptr<CTriggerDef> definition = m_Tables->m_TriggerDefs.Get(number);
    if (!definition && savedName != nullptr)
    {
        auto found = m_Tables->m_TriggerNames.find(number);
        *savedName = found != m_Tables->m_TriggerNames.end() ? found->second : std::string();
    }
    return definition;
}

std::shared_ptr<CFunctionDef> CGameLoader::ReadFunctionRef()
{
    uint32_t number = 0;
    return ReadCompact(number) ? m_Tables->m_Functions.Get(number) : nullptr;
}

// A field may be loaded only into an object whose class is kind of the field's class; otherwise
// its value would be written into an unrelated object. The last pair of classes and its answer are
// remembered, so a run of fields of one class costs two pointer comparisons each instead of a walk
// of the hierarchy.
[[gnu::always_inline]] inline bool CGameLoader::TakesFieldOf(const CClassTypeInfo* type, const CClassField* field)
{
    if (field == nullptr || type == nullptr)
        return false;
    const CClassTypeInfo* owner = field->GetClassTypeInfoPtr();
    if (type != m_KindOf || owner != m_KindOwner) [[unlikely]]
    {
        m_KindOf = type;
        m_KindOwner = owner;
        m_KindTakes = type->IsKindOf(owner);
    }
    return m_KindTakes;
}

// Loads one entry: field number, length, value. True also covers an entry that was skipped because
// its field is unknown or belongs to another class, so a caller can go on with the next one.
[[gnu::hot]] bool CGameLoader::LoadFieldEntry(CRttiClass& object, const CClassTypeInfo* type)
{
    // In memory: the head is decoded where it lies and a plain value taken from its bytes, anything else read
    // through the view an earlier value made, with the checks of the general way below, which takes the rest.
    const uint32_t room = m_Bytes != nullptr ? InMemoryRoom(GetLimit()) : 0;
    // Two bytes are the smallest head, and the first test below looks at both.
    if (room >= 2) [[likely]]
    {
        const uint8_t* head = m_Bytes + m_Cursor;
        uint32_t number = 0;
        uint32_t length = 0;
        uint32_t numberWidth = 1;
        uint32_t lengthWidth = 1;
        bool decoded = false;
        if ((head[0] | head[1]) < 0x80) [[likely]]
        {
            // A field number and a length of one byte each, as nearly every entry has.
            number = head[0];
            // With 0x25 and 0x04 the number is 37 and the length 4. The entry takes 6 bytes, so a
            // room of 5 leaves it undecoded.
            length = head[1];
            decoded = length <= room - 2;
        }
        else if ((head[0] & 0xC0) == 0x80 && room >= 3 && head[2] < 0x80) [[likely]]
        {
            // A field number of two bytes and a length of one: a game's classes register thousands of fields,
            // so most numbers a save writes take two bytes.
            numberWidth = DecodeCompactUInt(number, 2, head);
            length = head[2];
            decoded = length <= room - 3;
        }
        else
        {
            numberWidth = CompactUIntLength(head[0]);
            // The second head byte to look at lies behind the number, so it is read only if the
            // room reaches that far. The chain below checks each width before the decoder uses it,
            // and the value's length last.
            lengthWidth = numberWidth < room ? CompactUIntLength(head[numberWidth]) : 0;
            decoded = numberWidth < room && lengthWidth <= room - numberWidth &&
                      DecodeCompactUInt(number, numberWidth, head) == numberWidth &&
                      DecodeCompactUInt(length, lengthWidth, head + numberWidth) == lengthWidth &&
                      length <= room - numberWidth - lengthWidth;
        }
        // An undecoded head has not moved the cursor. The general way reads it again from the
        // start and reports what is wrong with it.
        if (decoded)
        {
            const CClassField* field = m_Tables->m_Fields.Find(number);
            if (!TakesFieldOf(type, field))
            {
                m_Cursor += numberWidth + lengthWidth + length;
                return true;
            }
            // A plain value is taken from its bytes where they lie: no reader over them and no seek after.
            if (field->LoadFromBytes(&object, head + numberWidth + lengthWidth, length))
            {
                // The value was taken without moving the cursor, so head and value are passed in
                // one step.
                m_Cursor += numberWidth + lengthWidth + length;
                return true;
            }
            // Without a view yet, the general way below makes one and reads the head again.
            if (m_ViewDepth < m_Views.size() && m_Views[m_ViewDepth].m_Bytes)
            {
                // The cursor has to stand on the value before the window is set, because the
                // window starts at it. The end is also worked out now, as loading moves the
                // cursor.
                m_Cursor += numberWidth + lengthWidth;
                SBoundedView& view = m_Views[m_ViewDepth++];
                view.m_Bytes->SetWindow(m_Bytes, &m_Cursor, m_Cursor, length);
                view.m_End = m_Cursor + length;
                field->LoadBinary(&object, *view.m_Reader);
                // The view is looked up again by its depth: a value loaded inside this one may
                // have grown m_Views, and the reference taken above may no longer hold.
                return EndBoundedValue();
            }
        }
    }
    const CClassField* field = nullptr;
    uint32_t length = 0;
    if (!ReadFieldHead(field, length))
    {
        return false;
    }
    if (!TakesFieldOf(type, field))
    {
        return Skip(static_cast<int32_t>(length));
    }
    IStreamReader* reader = BeginBoundedValue(length);
    if (reader == nullptr)
    {
        return false;
    }
    field->LoadBinary(&object, *reader);
    return EndBoundedValue();
}

// Gives a reader confined to the next count bytes. Calls nest like a stack, and each successful
// one needs its EndBoundedValue. A view stays in m_Views for its depth and is reused, so it is
// built at the first use of that depth rather than for every value.
IStreamReader* CGameLoader::BeginBoundedValue(uint32_t count)
{
    if (!m_Stream || m_Failed)
    {
        return nullptr;
    }
    const uint32_t position = GetPosition();
    const uint32_t limit = GetLimit();
    if (position > limit || count > limit - position)
    {
        Fail("a value runs past the end of its chunk");
        return nullptr;
    }
    // A view made for the other kind of stream (a loader initialised again) is made anew.
    const bool inMemory = m_Bytes != nullptr;
    if (m_ViewDepth < m_Views.size() && inMemory && m_Views[m_ViewDepth].m_Bytes) [[likely]]
    {
        SBoundedView& view = m_Views[m_ViewDepth++];
        view.m_Bytes->SetWindow(m_Bytes, &m_Cursor, position, count);
        view.m_End = position + count;
        return view.m_Reader.get();
    }
    // Reached with a missing view, with one of the other kind, or for a stream not in memory,
    // whose fitting view passes this block unchanged.
    if (m_ViewDepth == m_Views.size() || static_cast<bool>(m_Views[m_ViewDepth].m_Bytes) != inMemory)
    {
        SBoundedView view;
        if (inMemory)
        {
            view.m_Bytes = std::make_shared<CLoaderByteWindow>();
            auto reader = std::make_shared<CLoaderValueReader>(*view.m_Bytes);
            if (reader->Initialize(reader, view.m_Bytes, false))
            {
                view.m_Reader = std::move(reader);
            }
        }
        else
        {
            view.m_Window = std::make_shared<WindowStream>();
            view.m_Reader = StreamReader::Create(view.m_Window, false);
        }
        // Returns before the depth is raised, so a failed call must not be paired with
        // EndBoundedValue.
        if (!view.m_Reader)
        {
            Fail("no memory for a value reader");
            return nullptr;
        }
        if (m_ViewDepth == m_Views.size())
        {
            m_Views.push_back(std::move(view));
        }
        else
        {
            m_Views[m_ViewDepth] = std::move(view);
        }
    }
    // The depth goes up only once a usable view is in place. Its window is then set anew, since
    // EndBoundedValue left it closed.
    SBoundedView& view = m_Views[m_ViewDepth++];
    if (view.m_Bytes)
    {
        view.m_Bytes->SetWindow(m_Bytes, &m_Cursor, position, count);
    }
    else
    {
        view.m_Window->SetWindow(m_Stream.get(), position, count);
    }
    view.m_End = position + count;
    return view.m_Reader.get();
}

// Closes the innermost value and puts the position at its end, however much of it was read: a
// value of 16 bytes at 200 ends at 216 even if the field read 10.
[[gnu::hot]] bool CGameLoader::EndBoundedValue()
{
    if (m_ViewDepth == 0 || !m_Stream)
    {
        return false;
    }
    SBoundedView& view = m_Views[--m_ViewDepth];
    if (view.m_Bytes)
    {
        // The view is kept for the next value, so its window is emptied to let a reader still held
        // by someone find no bytes.
        view.m_Bytes->SetWindow(nullptr, nullptr, 0, 0);
    }
    else
    {
        view.m_Window->SetWindow(nullptr, 0, 0);
    }
    if (!SeekTo(view.m_End))
    {
        Fail("the stream ends early");
        return false;
    }
    // The position is right again, but a failure while the value was read still has to reach the
    // caller.
    return !m_Failed;
}

// Moves by count, which may be negative, within the current chunk. With a chunk starting at 80, a
// limit of 120 and the position at 100, -20 and 20 are the furthest moves; one byte more either
// way fails the loader.
bool CGameLoader::Skip(int32_t count)
{
    if (!m_Stream || m_Failed)
    {
        return false;
    }
    // The sum is made in 64 bits, so that going back past 0 gives a negative target instead of a
    // large unsigned one.
    const int64_t target = static_cast<int64_t>(GetPosition()) + count;
    // Outside any chunk the header is the lower bound, so a skip cannot go back into it.
    const int64_t floor = m_Depth > 0 ? m_Chunks[m_Depth - 1].m_Start : kHeaderSize;
    if (target < floor || target > static_cast<int64_t>(GetLimit()))
    {
        Fail("a skip leaves its chunk");
        return false;
    }
    return SeekTo(static_cast<uint32_t>(target));
}
} // namespace Tovra
