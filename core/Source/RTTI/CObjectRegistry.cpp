#include "core/Source/RTTI/CObjectRegistry.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "core/Source/RTTI/CRttiClass.h"

namespace Tovra
{
namespace
{
constexpr size_t kRegistryFirstCapacity = 1024;
// Tables of up to this many slots or entries are left at their size when few are live: the next load of a
// few thousand objects would grow them again, taking fresh memory from the system each time (a load and
// teardown of 10,000 objects in a loop took 4 % longer an object), for a few hundred kilobytes.
constexpr size_t kRegistryShrinkAbove = 65536;

// The index size once most objects left: a large index at most a sixteenth in use is made a quarter full.
size_t IndexCapacityWhenSparse(size_t size, size_t count)
{
    if (size <= kRegistryShrinkAbove || 16 * count > size)
    {
        return size;
    }
    size_t capacity = kRegistryFirstCapacity;
    while (capacity < 4 * count)
    {
        capacity *= 2;
    }
    return capacity;
}

// Word compares instead of a memcmp call: this runs on every look-up.
bool SameRegistryGuid(const NILO_GUID& a, const NILO_GUID& b)
{
    uint64_t left[2];
    uint64_t right[2];
    std::memcpy(left, &a, 16);
    std::memcpy(right, &b, 16);
    return ((left[0] ^ right[0]) | (left[1] ^ right[1])) == 0 && a.Instance == b.Instance;
}

// Puts the free list in place order, the lowest entry at the back (taken first), unless the part a batch of
// this many entries takes from its back already goes mostly from one entry to a near one (as a teardown
// gives them back: its order, parents and children, is near the order they were taken in). Objects
// destroyed one by one in any order give their entries back scattered, and every later load would take them
// so, its reservations, fills and teardown missing the cache at each entry where in place order they stream.
void OrderFreeEntries(std::vector<uint32_t>& freeEntries, size_t entryCount, size_t more)
{
    const size_t taken = std::min(more, freeEntries.size());
    if (taken < 2)
    {
        return;
    }
    // Sampled every eighth entry (a look at each would cost a load's creations a few instructions each): in
    // order, eight entries on lie at most a few lines further.
    constexpr size_t kStride = 8;
    constexpr uint32_t kNear = 4 * kStride;
    const uint32_t* back = freeEntries.data() + (freeEntries.size() - taken);
    size_t samples = 0;
    size_t jumps = 0;
    for (size_t i = kStride; i < taken; i += kStride)
    {
        const uint32_t step =
            back[i] > back[i - kStride] ? back[i] - back[i - kStride] : back[i - kStride] - back[i];
        jumps += step > kNear ? 1 : 0;
        ++samples;
    }
    if (jumps * 16 <= samples)
    {
        return;
    }
    // Marked and read back from the highest: one pass over the list and one over the table's words.
    std::vector<uint64_t> marks((entryCount + 63) / 64);
    for (const uint32_t entry : freeEntries)
    {
        marks[entry / 64] |= uint64_t{1} << (entry % 64);
    }
    size_t at = 0;
    for (size_t word = marks.size(); word-- > 0;)
    {
        for (uint64_t bits = marks[word]; bits != 0;)
        {
            const int top = 63 - __builtin_clzll(bits);
            freeEntries[at++] = static_cast<uint32_t>(word * 64 + static_cast<size_t>(top));
            bits &= ~(uint64_t{1} << top);
        }
    }
}
} // namespace

[[gnu::hot]] CObjectRegistry& CObjectRegistry::Get()
{
    static CObjectRegistry* s_Registry = new CObjectRegistry();
    return *s_Registry;
}

[[gnu::hot]] uint32_t CObjectRegistry::SlotHash(const NILO_GUID& guid)
{
    const uint32_t hash = MixNiloGuid(guid);
    return hash > kErasedSlot ? hash : hash + 2;
}

[[gnu::hot]] int64_t CObjectRegistry::FindSlot(const NILO_GUID& guid, uint32_t hash) const
{
    if (m_Slots.empty())
    {
        return -1;
    }
    const size_t mask = m_Slots.size() - 1;
    const SSlot* slots = m_Slots.data();
    for (size_t index = hash & mask;; index = (index + 1) & mask)
    {
        const uint32_t stored = slots[index].m_Hash;
        if (stored == 0)
        {
            return -1;
        }
        // A slot a teardown left behind has an entry that no longer points back to it.
        if (stored == hash && m_Entries[slots[index].m_Entry].m_Slot == index &&
            SameRegistryGuid(m_Entries[slots[index].m_Entry].m_Guid, guid))
        {
            return static_cast<int64_t>(index);
        }
    }
}

void CObjectRegistry::MakeRoomFor(size_t more)
{
    const size_t live = m_Count + more;
    if (2 * (live + m_Erased + m_LeftSlots.size()) <= m_Slots.size())
    {
        return;
    }
    // Swept at the same size while the live slots leave a sixteenth of the index to fill before the next
    // sweep (a sweep reads the whole index once), else doubled.
    size_t capacity = std::max(kRegistryFirstCapacity, m_Slots.size());
    while (16 * live > 7 * capacity)
    {
        capacity *= 2;
    }
    if (capacity == m_Slots.size())
    {
        SweepErased();
    }
    else
    {
        RebuildIndex(capacity);
    }
}

void CObjectRegistry::RebuildIndex(size_t capacity)
{
    EraseLeftSlots();
    std::vector<SSlot> oldSlots;
    oldSlots.swap(m_Slots);
    m_Slots.resize(capacity);
    const size_t mask = capacity - 1;
    for (const SSlot& old : oldSlots)
    {
        if (old.m_Hash <= kErasedSlot)
        {
            continue;
        }
        size_t index = old.m_Hash & mask;
        while (m_Slots[index].m_Hash != kFreeSlot)
        {
            index = (index + 1) & mask;
        }
        m_Slots[index] = old;
        m_Entries[old.m_Entry].m_Slot = static_cast<uint32_t>(index);
    }
    m_Erased = 0;
}

void CObjectRegistry::SweepErased()
{
    EraseLeftSlots();
    SSlot* slots = m_Slots.data();
    const size_t mask = m_Slots.size() - 1;
    // The walk starts past a free slot, which no probe run crosses: every run is then met from its start,
    // so each live slot finds the run before it settled and moves back at most to its own place. There is
    // one, the index being at most half taken.
    size_t start = 0;
    while (slots[start].m_Hash != kFreeSlot)
    {
        ++start;
    }
    for (size_t step = 1; step <= mask; ++step)
    {
        const size_t at = (start + step) & mask;
        const SSlot moving = slots[at];
        if (moving.m_Hash == kErasedSlot)
        {
            slots[at] = SSlot();
            continue;
        }
        if (moving.m_Hash == kFreeSlot)
        {
            continue;
        }
        size_t index = moving.m_Hash & mask;
        while (index != at && slots[index].m_Hash != kFreeSlot)
        {
            index = (index + 1) & mask;
        }
        if (index != at)
        {
            slots[index] = moving;
            slots[at] = SSlot();
            m_Entries[moving.m_Entry].m_Slot = static_cast<uint32_t>(index);
        }
    }
    m_Erased = 0;
}

void CObjectRegistry::ReserveEntries(size_t more)
{
    const size_t needed = m_Entries.size() + (more > m_FreeEntries.size() ? more - m_FreeEntries.size() : 0);
    if (needed > m_Entries.capacity())
    {
        m_Entries.reserve(std::max(needed, 2 * m_Entries.capacity()));
    }
    OrderFreeEntries(m_FreeEntries, m_Entries.size(), more);
}

// Inline in the pre-pass's loop, which makes one for every identifier a load lists.
[[gnu::always_inline]] inline size_t CObjectRegistry::InsertAt(size_t slot, const NILO_GUID& guid,
                                                               uint32_t hash)
{
    size_t entry = 0;
    if (!m_FreeEntries.empty())
    {
        entry = m_FreeEntries.back();
        m_FreeEntries.pop_back();
    }
    else
    {
        entry = m_Entries.size();
        m_Entries.emplace_back();
    }
    if (m_Slots[slot].m_Hash == kErasedSlot)
    {
        --m_Erased;
    }
    m_Slots[slot] = SSlot{hash, static_cast<uint32_t>(entry)};
    SEntry& made = m_Entries[entry];
    made.m_Guid = guid;
    made.m_Slot = static_cast<uint32_t>(slot);
    made.m_Address = nullptr;
    ++m_Count;
    ++m_Empty;
    return entry;
}

size_t CObjectRegistry::FindOrInsertEntry(const NILO_GUID& guid, bool& inserted)
{
    const uint32_t hash = SlotHash(guid);
    const int64_t found = FindSlot(guid, hash);
    if (found >= 0)
    {
        inserted = false;
        return m_Slots[static_cast<size_t>(found)].m_Entry;
    }
    MakeRoomFor(1);
    // The identifier is missing: the first erased or free slot of its run takes it.
    const size_t mask = m_Slots.size() - 1;
    size_t index = hash & mask;
    while (m_Slots[index].m_Hash > kErasedSlot)
    {
        index = (index + 1) & mask;
    }
    inserted = true;
    return InsertAt(index, guid, hash);
}

template <class TReference>
[[gnu::hot]] void CObjectRegistry::FillEntry(size_t index, CRttiClass& object, const TReference& reference)
{
    SEntry& entry = m_Entries[index];
    if (entry.m_Address == nullptr)
    {
        --m_Empty;
    }
    entry.m_Object = reference;
    entry.m_Address = &object;
    ChangeGeneration();
    object.m_RegistryEntry = static_cast<uint32_t>(index);
    object.ClearFlags(kObjectLeftRegistry);
}

[[gnu::hot]] void CObjectRegistry::EraseEntry(size_t index)
{
    SEntry& entry = m_Entries[index];
    if (entry.m_Address == nullptr)
    {
        --m_Empty;
    }
    if (m_TeardownDepth > 0)
    {
        m_LeftSlots.push_back(entry.m_Slot);
    }
    else
    {
        EraseSlot(entry.m_Slot);
    }
    entry.m_Slot = kNoSlot;
    entry.m_Address = nullptr;
    entry.m_Object.reset();
    ChangeGeneration();
    m_FreeEntries.push_back(static_cast<uint32_t>(index));
    --m_Count;
}

[[gnu::hot]] void CObjectRegistry::EraseSlot(size_t slot)
{
    // Where the run ends at the slot, no probe needs to pass it: it is freed, and the erased slots just
    // before it with it. Else a probe of a later member still has to go past it.
    const size_t mask = m_Slots.size() - 1;
    if (m_Slots[(slot + 1) & mask].m_Hash == kFreeSlot)
    {
        m_Slots[slot] = SSlot();
        for (size_t before = (slot - 1) & mask; m_Slots[before].m_Hash == kErasedSlot;
             before = (before - 1) & mask)
        {
            m_Slots[before] = SSlot();
            --m_Erased;
        }
    }
    else
    {
        m_Slots[slot] = SSlot{kErasedSlot, 0};
        ++m_Erased;
    }
}

void CObjectRegistry::EraseLeftSlots()
{
    // The slots lie at random in the index: each is fetched this many slots early, so the misses overlap
    // as they did while the teardown fetched each one ahead of its object.
    constexpr size_t kAhead = 16;
    const uint32_t* slots = m_LeftSlots.data();
    const size_t count = m_LeftSlots.size();
    for (size_t i = 0; i < count; ++i)
    {
        if (i + kAhead < count)
        {
            __builtin_prefetch(&m_Slots[slots[i + kAhead]], 1);
        }
        EraseSlot(slots[i]);
    }
    m_LeftSlots.clear();
}

void CObjectRegistry::RebuildIndexFromEntries()
{
    m_LeftSlots.clear();
    const size_t capacity = IndexCapacityWhenSparse(m_Slots.size(), m_Count);
    if (capacity == m_Slots.size())
    {
        std::fill(m_Slots.begin(), m_Slots.end(), SSlot());
    }
    else
    {
        // Fresh storage, so that the large index goes back.
        std::vector<SSlot>(capacity).swap(m_Slots);
    }
    const size_t mask = capacity - 1;
    // The walk ends once it has met every entry in use: after a large tree's end those are mostly the few
    // made before it, and the megabytes of its free entries are not read.
    size_t end = 0;
    size_t met = 0;
    for (size_t index = 0; index < m_Entries.size() && met < m_Count; ++index)
    {
        SEntry& entry = m_Entries[index];
        if (entry.m_Slot == kNoSlot)
        {
            continue;
        }
        ++met;
        end = index + 1;
        const uint32_t hash = SlotHash(entry.m_Guid);
        size_t slot = hash & mask;
        while (m_Slots[slot].m_Hash != kFreeSlot)
        {
            slot = (slot + 1) & mask;
        }
        m_Slots[slot] = SSlot{hash, static_cast<uint32_t>(index)};
        entry.m_Slot = static_cast<uint32_t>(slot);
    }
    m_Erased = 0;
    // The walk found where the entries in use end, which ShrinkIfSparse would walk back to.
    const size_t size = m_Entries.size();
    if (size > kRegistryShrinkAbove && 4 * (size - end) >= size)
    {
        DropEntriesFrom(end);
    }
}

CObjectRegistry::CTeardownScope::CTeardownScope()
{
    CObjectRegistry& registry = CObjectRegistry::Get();
    const std::lock_guard<CRecursiveLock> lock(registry.m_Lock);
    ++registry.m_TeardownDepth;
}

CObjectRegistry::CTeardownScope::~CTeardownScope()
{
    CObjectRegistry::Get().EndTeardown();
}

void CObjectRegistry::EndTeardown()
{
    const std::lock_guard<CRecursiveLock> lock(m_Lock);
    if (--m_TeardownDepth > 0 || m_LeftSlots.empty())
    {
        return;
    }
    // Rebuilding reads the entries in order (up to the last one in use at most) and writes a slot for each
    // one in use; erasing writes each slot left behind, at random places of the index. Rebuilt while the
    // entries in use are few beside the slots left, taking eight entries read in order for one random write.
    if (m_Entries.size() + 8 * static_cast<size_t>(m_Count) <= 8 * m_LeftSlots.size())
    {
        RebuildIndexFromEntries();
    }
    else
    {
        EraseLeftSlots();
    }
    if (m_LeftSlots.capacity() > kRegistryShrinkAbove)
    {
        m_LeftSlots.shrink_to_fit();
    }
}

[[gnu::hot]] int64_t CObjectRegistry::EntryOfObject(const CRttiClass& object, const NILO_GUID& guid) const
{
    const uint32_t kept = object.m_RegistryEntry;
    if (kept == CRttiClass::kNoRegistryEntry)
    {
        // Every entry an object is put into becomes its kept one: an object never put into one is in none.
        return -1;
    }
    if (kept < m_Entries.size())
    {
        const SEntry& entry = m_Entries[kept];
        if (entry.m_Address == &object && entry.m_Slot != kNoSlot && SameRegistryGuid(entry.m_Guid, guid))
        {
            return kept;
        }
    }
    // The kept entry went (erased, reused, the registry cleared) or is under another identifier (the
    // object's changed and it was put in again): an older entry may still name the object.
    const int64_t found = FindSlot(guid, SlotHash(guid));
    if (found < 0)
    {
        return -1;
    }
    const uint32_t entry = m_Slots[static_cast<size_t>(found)].m_Entry;
    return m_Entries[entry].m_Address == &object ? static_cast<int64_t>(entry) : -1;
}

std::shared_ptr<CRttiClass> CObjectRegistry::FindObjectByGuid(const NILO_GUID& guid)
{
    const std::lock_guard<CRecursiveLock> lock(m_Lock);
    const int64_t found = FindSlot(guid, SlotHash(guid));
    return found >= 0 ? m_Entries[m_Slots[static_cast<size_t>(found)].m_Entry].m_Object.lock()
                      : std::shared_ptr<CRttiClass>();
}

void CObjectRegistry::RegisterObject(const std::shared_ptr<CRttiClass>& object)
{
    if (!object)
    {
        return;
    }
    const std::lock_guard<CRecursiveLock> lock(m_Lock);
    bool inserted = false;
    FillEntry(FindOrInsertEntry(object->GetGuid(), inserted), *object, object);
}

void CObjectRegistry::UnregisterObject(const CRttiClass* object)
{
    if (object != nullptr)
    {
        UnregisterGuid(object->GetGuid());
    }
}

void CObjectRegistry::UnregisterGuid(const NILO_GUID& guid)
{
    const std::lock_guard<CRecursiveLock> lock(m_Lock);
    const int64_t found = FindSlot(guid, SlotHash(guid));
    if (found >= 0)
    {
        EraseEntry(m_Slots[static_cast<size_t>(found)].m_Entry);
    }
}

bool CObjectRegistry::IsGuidRegistered(const NILO_GUID& guid)
{
    const std::lock_guard<CRecursiveLock> lock(m_Lock);
    return FindSlot(guid, SlotHash(guid)) >= 0;
}

void CObjectRegistry::ReserveGuid(const NILO_GUID& guid)
{
    const std::lock_guard<CRecursiveLock> lock(m_Lock);
    bool inserted = false;
    SEntry& entry = m_Entries[FindOrInsertEntry(guid, inserted)];
    if (entry.m_Address != nullptr)
    {
        ++m_Empty;
    }
    entry.m_Object.reset();
    entry.m_Address = nullptr;
    ChangeGeneration();
}

bool CObjectRegistry::ReserveGuidIfFree(const NILO_GUID& guid)
{
    const std::lock_guard<CRecursiveLock> lock(m_Lock);
    bool inserted = false;
    FindOrInsertEntry(guid, inserted);
    return inserted;
}

void CObjectRegistry::ReleaseReservations(const NILO_GUID* guids, size_t count)
{
    const std::lock_guard<CRecursiveLock> lock(m_Lock);
    m_Expected.clear();
    // A short list's room stays for the next load (a copy made for every object of a hint reserved it each
    // time); a large load's goes with it.
    constexpr size_t kKeptExpected = 1024;
    if (m_Expected.capacity() > kKeptExpected)
        m_Expected.shrink_to_fit();
    m_ExpectedNext = 0;
    // The usual end of a load: every reservation was filled, and probing for each of its identifiers would
    // wait on memory once per object.
    if (m_Empty == 0)
    {
        return;
    }
    for (size_t i = 0; i < count && m_Empty > 0; ++i)
    {
        const int64_t found = FindSlot(guids[i], SlotHash(guids[i]));
        if (found < 0)
        {
            continue;
        }
        const uint32_t entry = m_Slots[static_cast<size_t>(found)].m_Entry;
        if (m_Entries[entry].m_Address == nullptr)
        {
            EraseEntry(entry);
        }
    }
}

void CObjectRegistry::ReserveGuidsIfFree(const NILO_GUID* guids, size_t count, uint8_t* taken,
                                         size_t newAtMost)
{
    const std::lock_guard<CRecursiveLock> lock(m_Lock);
    // At most half taken once the whole list is in, as single insertions keep it. Room made for the whole
    // list again when most of it is in already would double both tables for nothing.
    size_t room = std::min(count, newAtMost);
    MakeRoomFor(room);
    ReserveEntries(room);
    // A probe waits on a cache miss when the index is not in the cache; issuing the fetches this many
    // identifiers early lets the misses overlap.
    constexpr size_t kAhead = 16;
    uint32_t aheadHashes[kAhead];
    m_Expected.resize(count);
    m_ExpectedNext = 0;
    size_t mask = m_Slots.size() - 1;
    size_t inserted = 0;
    for (size_t i = 0; i < count + kAhead; ++i)
    {
        // The identifier fetched kAhead steps ago is entered before its place in the ring is reused.
        if (i >= kAhead)
        {
            const size_t current = i - kAhead;
            if (inserted == room)
            {
                // The bound fell short: room for the rest of the list, as a batch without one makes. The
                // slots fetched ahead under the old size are only lines nobody needs.
                MakeRoomFor(count - current);
                room += count - current;
                mask = m_Slots.size() - 1;
            }
            const uint32_t hash = aheadHashes[current % kAhead];
            size_t index = hash & mask;
            // A missing identifier takes the first erased slot of its run, or the free one that ends it.
            size_t firstErased = SIZE_MAX;
            bool found = false;
            for (; m_Slots[index].m_Hash != kFreeSlot; index = (index + 1) & mask)
            {
                if (m_Slots[index].m_Hash == hash && m_Entries[m_Slots[index].m_Entry].m_Slot == index &&
                    SameRegistryGuid(m_Entries[m_Slots[index].m_Entry].m_Guid, guids[current]))
                {
                    found = true;
                    break;
                }
                if (m_Slots[index].m_Hash == kErasedSlot && firstErased == SIZE_MAX)
                {
                    firstErased = index;
                }
            }
            taken[current] = found ? 1 : 0;
            inserted += found ? 0 : 1;
            m_Expected[current] =
                found ? m_Slots[index].m_Entry
                      : static_cast<uint32_t>(
                            InsertAt(firstErased != SIZE_MAX ? firstErased : index, guids[current], hash));
        }
        if (i < count)
        {
            const uint32_t hash = SlotHash(guids[i]);
            aheadHashes[i % kAhead] = hash;
            __builtin_prefetch(&m_Slots[hash & mask], 1);
        }
    }
}

int64_t CObjectRegistry::ExpectedEntry(const NILO_GUID& guid)
{
    if (m_ExpectedNext >= m_Expected.size())
    {
        return -1;
    }
    // An entry that holds the identifier is its entry, whatever happened since the batch: entries never move.
    const size_t entry = m_Expected[m_ExpectedNext];
    if (entry >= m_Entries.size() || m_Entries[entry].m_Slot == kNoSlot ||
        !SameRegistryGuid(m_Entries[entry].m_Guid, guid))
    {
        return -1;
    }
    ++m_ExpectedNext;
    return static_cast<int64_t>(entry);
}

void CObjectRegistry::CatchUpExpected(size_t entry)
{
    // A few listed objects skipped (editor-only, refused): the expected order goes on after the entry found.
    constexpr size_t kWindow = 8;
    const size_t end = std::min(m_Expected.size(), m_ExpectedNext + kWindow);
    for (size_t next = m_ExpectedNext; next < end; ++next)
    {
        if (m_Expected[next] == entry)
        {
            m_ExpectedNext = next + 1;
            return;
        }
    }
}

void CObjectRegistry::ForgetObject(const NILO_GUID& guid, const CRttiClass* object)
{
    if (object == nullptr)
    {
        return;
    }
    const std::lock_guard<CRecursiveLock> lock(m_Lock);
    if (const int64_t entry = EntryOfObject(*object, guid); entry >= 0)
    {
        EraseEntry(static_cast<size_t>(entry));
    }
}

[[gnu::hot]] void CObjectRegistry::ForgetDestroyed(CRttiClass& object)
{
    const std::lock_guard<CRecursiveLock> lock(m_Lock);
    if (const int64_t entry = EntryOfObject(object, object.m_Guid); entry >= 0)
    {
        EraseEntry(static_cast<size_t>(entry));
    }
    object.SetFlags(kObjectLeftRegistry, true);
}

void CObjectRegistry::Clear()
{
    const std::lock_guard<CRecursiveLock> lock(m_Lock);
    m_Slots.clear();
    m_Entries.clear();
    ChangeGeneration();
    m_FreeEntries.clear();
    m_Count = 0;
    m_Erased = 0;
    m_Empty = 0;
    m_Expected.clear();
    m_ExpectedNext = 0;
    m_LeftSlots.clear();
}

bool CObjectRegistry::RegisterIfFree(const std::shared_ptr<CRttiClass>& object)
{
    return object && RegisterByReferenceIfFree(*object, object);
}

[[gnu::hot]] bool CObjectRegistry::RegisterIfFree(CRttiClass& object)
{
    return RegisterByReferenceIfFree(object, object.m_Self);
}

template <class TReference>
bool CObjectRegistry::RegisterByReferenceIfFree(CRttiClass& object, const TReference& reference)
{
    const std::lock_guard<CRecursiveLock> lock(m_Lock);
    const NILO_GUID& guid = object.GetGuid();
    bool inserted = false;
    size_t index = 0;
    // A load's creations come in the order its reservation pass listed them: the expected entry saves a
    // probe of the index.
    if (const int64_t expected = ExpectedEntry(guid); expected >= 0)
    {
        index = static_cast<size_t>(expected);
    }
    else
    {
        index = FindOrInsertEntry(guid, inserted);
        if (!inserted)
        {
            CatchUpExpected(index);
        }
    }
    SEntry& entry = m_Entries[index];
    if (!inserted && !entry.m_Object.expired())
    {
        return false;
    }
    FillEntry(index, object, reference);
    return true;
}

CObjectRegistry::SClaim CObjectRegistry::Claim(const NILO_GUID& guid)
{
    const std::lock_guard<CRecursiveLock> lock(m_Lock);
    SClaim claim;
    claim.m_Guid = guid;
    bool inserted = false;
    if (const int64_t expected = ExpectedEntry(guid); expected >= 0)
    {
        claim.m_Index = static_cast<size_t>(expected);
    }
    else
    {
        claim.m_Index = FindOrInsertEntry(guid, inserted);
        if (!inserted)
        {
            CatchUpExpected(claim.m_Index);
        }
    }
    claim.m_Taken = !inserted && !m_Entries[claim.m_Index].m_Object.expired();
    return claim;
}

int64_t CObjectRegistry::ClaimedEntry(const SClaim& claim) const
{
    if (claim.m_Index < m_Entries.size() && m_Entries[claim.m_Index].m_Slot != kNoSlot &&
        SameRegistryGuid(m_Entries[claim.m_Index].m_Guid, claim.m_Guid))
    {
        return static_cast<int64_t>(claim.m_Index);
    }
    const int64_t slot = FindSlot(claim.m_Guid, SlotHash(claim.m_Guid));
    return slot >= 0 ? static_cast<int64_t>(m_Slots[static_cast<size_t>(slot)].m_Entry) : -1;
}

bool CObjectRegistry::Fill(const SClaim& claim, const std::shared_ptr<CRttiClass>& object)
{
    const std::lock_guard<CRecursiveLock> lock(m_Lock);
    const int64_t index = EntryToFill(claim, object.get());
    if (index < 0)
    {
        return false;
    }
    FillEntry(static_cast<size_t>(index), *object, object);
    return true;
}

[[gnu::hot]] bool CObjectRegistry::FillAndClaimNext(const SClaim& claim, CRttiClass& object, SClaim& next)
{
    const std::lock_guard<CRecursiveLock> lock(m_Lock);
    const int64_t filled = EntryToFill(claim, &object);
    if (filled >= 0)
    {
        FillEntry(static_cast<size_t>(filled), object, object.m_Self);
    }
    // The batch's order is not moved here: a record the list does not name takes a claim of its own, and the
    // one listed is still expected after it.
    next.m_Ahead = false;
    if (m_ExpectedNext < m_Expected.size())
    {
        const size_t index = m_Expected[m_ExpectedNext];
        if (index < m_Entries.size() && m_Entries[index].m_Slot != kNoSlot)
        {
            const SEntry& entry = m_Entries[index];
            next.m_Guid = entry.m_Guid;
            next.m_Index = index;
            next.m_Taken = !entry.m_Object.expired();
            next.m_Ahead = true;
        }
    }
    return filled >= 0;
}

[[gnu::hot]] int64_t CObjectRegistry::EntryToFill(const SClaim& claim, const CRttiClass* object)
{
    const int64_t found = ClaimedEntry(claim);
    // The entry can have gone meanwhile (an object of the same identifier destroyed while this one was
    // made): the object enters as a registration would.
    bool inserted = false;
    const size_t index = found >= 0 ? static_cast<size_t>(found) : FindOrInsertEntry(claim.m_Guid, inserted);
    if (claim.m_Ahead && m_ExpectedNext < m_Expected.size() && m_Expected[m_ExpectedNext] == index)
    {
        ++m_ExpectedNext;
    }
    const SEntry& entry = m_Entries[index];
    if (entry.m_Address != object && !entry.m_Object.expired())
    {
        return -1;
    }
    return static_cast<int64_t>(index);
}

void CObjectRegistry::Release(const SClaim& claim)
{
    const std::lock_guard<CRecursiveLock> lock(m_Lock);
    const int64_t found = ClaimedEntry(claim);
    if (found >= 0 && m_Entries[static_cast<size_t>(found)].m_Object.expired())
    {
        EraseEntry(static_cast<size_t>(found));
    }
}

CObjectRegistry::CPrefetchView CObjectRegistry::GetPrefetchView()
{
    const std::lock_guard<CRecursiveLock> lock(m_Lock);
    CPrefetchView view;
    view.m_Entries = reinterpret_cast<const uint8_t*>(m_Entries.data());
    view.m_Count = m_Entries.size();
    // A teardown's erasures leave the slots untouched.
    if (!m_Slots.empty() && m_TeardownDepth == 0)
    {
        view.m_Slots = reinterpret_cast<const uint8_t*>(m_Slots.data());
        view.m_Mask = m_Slots.size() - 1;
    }
    return view;
}

[[gnu::hot]] void CObjectRegistry::CPrefetchView::Fetch(const CRttiClass& object) const
{
    // Forgetting the object writes its index slot and then leaves the lock, whose locked instruction waits
    // for that write to reach the cache: the slot is fetched from its home, where the identifier's hash
    // puts it (at most half taken, a run rarely leaves the line), as reading the entry's slot number here
    // could read entries that moved meanwhile.
    if (m_Slots != nullptr)
    {
        __builtin_prefetch(m_Slots + (SlotHash(object.m_Guid) & m_Mask) * sizeof(SSlot), 1);
    }
    // A stale number only fetches a line nobody needs; a number past the entries fetches nothing. An entry
    // is not line-aligned: both its ends.
    const uint32_t kept = object.m_RegistryEntry;
    if (kept < m_Count)
    {
        const uint8_t* entry = m_Entries + static_cast<size_t>(kept) * sizeof(SEntry);
        __builtin_prefetch(entry, 1);
        __builtin_prefetch(entry + sizeof(SEntry) - 1, 1);
    }
}

void CObjectRegistry::ShrinkIfSparse()
{
    const std::lock_guard<CRecursiveLock> lock(m_Lock);
    // The slots a teardown leaves behind still name entries that this could drop; its end asks again.
    if (m_TeardownDepth > 0)
    {
        return;
    }
    const size_t count = m_Count;
    if (const size_t capacity = IndexCapacityWhenSparse(m_Slots.size(), count); capacity != m_Slots.size())
    {
        RebuildIndex(capacity);
    }
    // The entries past the last one in use, when they are a quarter of the table or more: a teardown frees
    // them last (they are its last objects'). Until then the last entry, or the one a quarter from the end,
    // is in use, and the walk is not made.
    const size_t size = m_Entries.size();
    if (size <= kRegistryShrinkAbove || 4 * count > size || m_Entries[size - 1].m_Slot != kNoSlot ||
        m_Entries[size - size / 4].m_Slot != kNoSlot)
    {
        return;
    }
    size_t end = size;
    while (end > 0 && m_Entries[end - 1].m_Slot == kNoSlot && 4 * (size - end) < size)
    {
        --end;
    }
    if (4 * (size - end) < size)
    {
        return;
    }
    while (end > 0 && m_Entries[end - 1].m_Slot == kNoSlot)
    {
        --end;
    }
    DropEntriesFrom(end);
}

void CObjectRegistry::DropEntriesFrom(size_t end)
{
    m_FreeEntries.erase(std::remove_if(m_FreeEntries.begin(), m_FreeEntries.end(),
                                       [end](uint32_t entry) { return entry >= end; }),
                        m_FreeEntries.end());
    m_Entries.resize(end);
    // Storage kept for four times what is left, as the index keeps.
    const size_t kept = std::max(kRegistryFirstCapacity, 4 * end);
    if (m_Entries.capacity() > kept)
    {
        m_Entries.shrink_to_fit();
    }
    if (m_FreeEntries.capacity() > kept)
    {
        m_FreeEntries.shrink_to_fit();
    }
}

size_t CObjectRegistry::GetTableBytes()
{
    const std::lock_guard<CRecursiveLock> lock(m_Lock);
    return m_Slots.capacity() * sizeof(SSlot) + m_Entries.capacity() * sizeof(SEntry) +
           (m_FreeEntries.capacity() + m_Expected.capacity() + m_LeftSlots.capacity()) * sizeof(uint32_t);
}

uint32_t CObjectRegistry::GetCount()
{
    const std::lock_guard<CRecursiveLock> lock(m_Lock);
    return m_Count;
}

uint32_t CObjectRegistry::GetReservedCount()
{
    const std::lock_guard<CRecursiveLock> lock(m_Lock);
    return m_Empty;
}
} // namespace Tovra
