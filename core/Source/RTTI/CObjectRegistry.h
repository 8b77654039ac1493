#pragma once
// The process-wide registry of live objects by identifier. References saved by identifier find their target
// through it, loaders reserve the identifiers they will create, and the console selects objects by it. It
// holds weak references only: an object's lifetime belongs to its owner, and a destroyed object drops out.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/RTTI/ObjectStateStamp.h"
#include "platform/Source/Threads/RecursiveLock.h"

namespace Tovra
{
class CRttiClass;

class CObjectRegistry
{
public:
    // Never destroyed, so objects that die during static destruction can still leave it safely.
    static CObjectRegistry& Get();

    // The live object under the identifier; empty when the identifier is unknown, only reserved, or its
    // object is gone.
    std::shared_ptr<CRttiClass> FindObjectByGuid(const NILO_GUID& guid);
    // Enters the object under its identifier, replacing whatever was there.
    void RegisterObject(const std::shared_ptr<CRttiClass>& object);
    // Erases the entry of the object's identifier.
    void UnregisterObject(const CRttiClass* object);
    void UnregisterGuid(const NILO_GUID& guid);
    // True for any entry, a reserved one included.
    bool IsGuidRegistered(const NILO_GUID& guid);
    // Makes sure an entry exists and holds no object.
    void ReserveGuid(const NILO_GUID& guid);
    // One look-up for the loaders' pre-pass: reserves the identifier and answers true when it had no entry;
    // an identifier already taken (or reserved) is left as it is and answers false.
    bool ReserveGuidIfFree(const NILO_GUID& guid);
    // The loaders' pre-pass over a whole identifier list: ReserveGuidIfFree for each in order, under one hold
    // of the lock; taken[i] is set to 1 where the identifier already had an entry (a duplicate later in the
    // list included), else 0. The table grows once for the list, and each slot is fetched a few identifiers
    // ahead of its probe, so a long list does not wait on memory once per identifier. newAtMost bounds how
    // many of the list can lack an entry (a batch over a list reserved before, with a few identifiers
    // replaced): the tables grow for those alone, and further if the bound proves short.
    void ReserveGuidsIfFree(const NILO_GUID* guids, size_t count, uint8_t* taken,
                            size_t newAtMost = SIZE_MAX);
    // The end of a load: the reservations it made whose objects were not created (skipped, refused,
    // damaged) are given back, under one hold of the lock; entries an object was put into stay.
    void ReleaseReservations(const NILO_GUID* guids, size_t count);
    // Erases the entry only when it still refers to this object (called as an object is destroyed).
    void ForgetObject(const NILO_GUID& guid, const CRttiClass* object);
    // ForgetObject for an object being destroyed, marked so that its destructor does not look again; a later
    // registration takes the mark off.
    void ForgetDestroyed(CRttiClass& object);

    // The one registry operation of a creation: enters the made object under its identifier (filling the
    // reservation a load made for it) unless a live object holds the identifier, in which case nothing
    // changes and the answer is false. The check and the entry are one hold of the lock.
    bool RegisterIfFree(const std::shared_ptr<CRttiClass>& object);
    // The same for an object its class made (CreateInstance), entered by its own weak reference: a shared
    // pointer of a derived class would be converted into a temporary, two locked operations more for each
    // object a hierarchy creates.
    bool RegisterIfFree(CRttiClass& object);

    // A creation's hold on its identifier's entry, found or made by one probe before the object exists.
    struct SClaim
    {
        NILO_GUID m_Guid;
        // Where the entry lies; entries never move, so it is still there while it holds m_Guid.
        size_t m_Index = 0;
        // A live object already holds the identifier; nothing was claimed.
        bool m_Taken = false;
        // Made by FillAndClaimNext from the last reservation batch's order, which moves past it when its
        // object is filled; false in a claim made by Claim, and in one that FillAndClaimNext found none for.
        bool m_Ahead = false;
    };
    // The one probe of a creation: finds the identifier's entry (reserved by a loader's pre-pass, or made
    // here) and tells whether a live object already holds it.
    SClaim Claim(const NILO_GUID& guid);
    // Enters the created object in the claimed entry; it probes again only when the entry went meanwhile.
    // Refused (false, nothing changes) when another live object entered under the identifier since the
    // claim: a creation that runs object code between the two operations does not hold the lock over it.
    bool Fill(const SClaim& claim, const std::shared_ptr<CRttiClass>& object);
    // Fill, and in the same hold a claim of the identifier the last reservation batch lists next, which a
    // load reads next unless its file's records and list part (a record skipped or not listed): only that
    // record's header is read in between, while a claim of its own would take the lock a second time for
    // each object. next.m_Ahead tells whether the batch listed one; the next record takes the claim only
    // when its identifier is next.m_Guid. The object is one its class made (CreateInstance), entered by its
    // own weak reference: a shared pointer of a derived class would be converted into a temporary, two
    // locked operations more for each object.
    bool FillAndClaimNext(const SClaim& claim, CRttiClass& object, SClaim& next);
    // Gives up a claim whose object was not made: the entry goes unless a live object holds it meanwhile.
    void Release(const SClaim& claim);
    void Clear();
    // After most objects left (a large tree torn down): a large index at most a sixteenth in use is made
    // again a quarter full, the free entries past the last one in use are dropped, and the storage of far
    // more entries than are left goes back. Entries in use keep their numbers. Otherwise it only looks.
    void ShrinkIfSparse();
    // What the tables hold, in bytes of their storage.
    size_t GetTableBytes();
    uint32_t GetCount();
    // Entries without an object: reservations and claims not yet filled. A load leaves none behind.
    uint32_t GetReservedCount();

    // Where the entries and the index lie, for fetching an object's entry and index slot into the cache a
    // few objects ahead of its destruction (a walk over thousands of objects otherwise waits on memory at
    // every one). Taken under the lock; it goes stale when the entries move or the index grows, after which
    // it only fetches lines nobody needs.
    class CPrefetchView
    {
    public:
        void Fetch(const CRttiClass& object) const;

    private:
        friend class CObjectRegistry;
        const uint8_t* m_Entries = nullptr;
        size_t m_Count = 0;
        const uint8_t* m_Slots = nullptr;
        size_t m_Mask = 0;
    };
    CPrefetchView GetPrefetchView();

    // Held around the teardown of a whole tree: each erasure leaves its index slot as it is (a random write
    // into several megabytes for each object of a large tree) and the index is mended once when the
    // outermost scope ends, rebuilt from the entries when few are left or else slot by slot. Meanwhile a
    // look-up passes a slot whose entry no longer points back to it, so an erased identifier is absent and
    // can be reserved, claimed or registered again at once. Nests; any thread may use the registry.
    class CTeardownScope
    {
    public:
        CTeardownScope();
        ~CTeardownScope();
        CTeardownScope(const CTeardownScope&) = delete;
        CTeardownScope& operator=(const CTeardownScope&) = delete;
    };

    // Held by loaders around their reservation loops; recursive. No object code runs under it (no
    // constructor, callback or listener): object code takes other locks (the project's, a resource
    // cache's) that are held elsewhere while an object dies and leaves the registry.
    void Lock() { m_Lock.lock(); }
    void Unlock() { m_Lock.unlock(); }

    // Changes whenever an identifier comes to name another object or none (never 0): what a look-up found
    // while it stays the same is still what it would find, so a caller that calls the same target again and
    // again looks it up once.
    uint64_t GetGeneration() const { return m_Generation.load(std::memory_order_acquire); }

private:
    CObjectRegistry() = default;
    // Under the lock, which orders the writers; readers take no lock.
    void ChangeGeneration()
    {
        m_Generation.store(m_Generation.load(std::memory_order_relaxed) + 1, std::memory_order_release);
        ChangeObjectStateStamp();
    }

    // Two levels. The index is open-addressed (linear probing, at most half full) over 8-byte slots of a
    // hash and an entry number: at a hundred thousand live objects it is 2 MB, which stays in the cache
    // where a table of whole entries (12 MB) did not, so a look-up's one random read is a short one. The
    // entries lie apart in the order they were made, reused from the last freed: a load reserves, fills and
    // its teardown forgets them in about the order they lie, so those reads stream instead of landing at
    // random. An object knows its entry and an entry its slot, and an erasure inside a probe run only marks
    // its slot (slots move when the index is swept or grown, never on an erasure): forgetting a destroyed
    // object reads its entry, writes its slot, and neither hashes nor compares an identifier along a run.
    // A slot's hash: kFreeSlot for a slot not used since the last sweep (a probe run ends there),
    // kErasedSlot for one whose entry was erased (a probe goes past it); a stored hash is neither.
    static constexpr uint32_t kFreeSlot = 0;
    static constexpr uint32_t kErasedSlot = 1;
    // An entry's slot while it waits on the free list.
    static constexpr uint32_t kNoSlot = UINT32_MAX;
    struct SSlot
    {
        uint32_t m_Hash = kFreeSlot;
        uint32_t m_Entry = 0;
    };
    struct SEntry
    {
        NILO_GUID m_Guid;
        // The index slot referring to the entry while it is in use, kNoSlot while it waits on the free list.
        uint32_t m_Slot = kNoSlot;
        // Identity of the referenced object, compared when an object leaves as it is destroyed; never
        // dereferenced. Null for a reservation.
        const CRttiClass* m_Address = nullptr;
        std::weak_ptr<CRttiClass> m_Object;
    };

    static uint32_t SlotHash(const NILO_GUID& guid);
    // The index slot of the identifier, or -1.
    int64_t FindSlot(const NILO_GUID& guid, uint32_t hash) const;
    // The entry of the identifier, made (empty) when missing; inserted tells which.
    size_t FindOrInsertEntry(const NILO_GUID& guid, bool& inserted);
    // Makes an empty entry for an identifier known to be missing, in the free slot given.
    size_t InsertAt(size_t slot, const NILO_GUID& guid, uint32_t hash);
    // Erases an entry in use: its slot is marked erased, or freed where its probe run ends.
    void EraseEntry(size_t entry);
    // The entry in use that holds this object under this identifier, or -1: the one the object was put in
    // last when it still does, else found by probing.
    int64_t EntryOfObject(const CRttiClass& object, const NILO_GUID& guid) const;
    // Puts a live object into an entry, keeping the count of empty ones, and takes its mark of having left
    // the registry off; reference is a shared or a weak pointer to it.
    template <class TReference>
    void FillEntry(size_t entry, CRttiClass& object, const TReference& reference);
    template <class TReference>
    bool RegisterByReferenceIfFree(CRttiClass& object, const TReference& reference);
    // Room in the index for this many more entries, at most half of it taken by live and erased slots
    // together: erased slots are swept out while the live ones leave room, else the index doubles.
    void MakeRoomFor(size_t more);
    // Rehashes the index into this many slots, dropping the erased ones.
    void RebuildIndex(size_t capacity);
    // Drops the erased slots without moving the index, each live slot moving back to the first free one of
    // its probe run.
    void SweepErased();
    // Frees an erased entry's slot, or marks it erased where a probe run goes on past it.
    void EraseSlot(size_t slot);
    // The slots a teardown left behind are erased one by one; every rebuild and sweep does this first, as
    // they take any slot with a hash for a live one.
    void EraseLeftSlots();
    // The end of a teardown that left most of the index behind: the index is made again from the entries in
    // use (read in order), shrunk when a large one is left sparse.
    void RebuildIndexFromEntries();
    // Drops the entries from this one on, all free, and the storage of far more than are left.
    void DropEntriesFrom(size_t end);
    void EndTeardown();
    // Room for this many more entries without moving the ones there mid-batch.
    void ReserveEntries(size_t more);

    // The entry of a claim, found again by probing when it was given up and reused meanwhile; -1 when gone.
    int64_t ClaimedEntry(const SClaim& claim) const;
    // The entry a claim's object goes into, found again when it went meanwhile; -1 when another live object
    // holds it. A claim made ahead takes its place in the batch's order here.
    int64_t EntryToFill(const SClaim& claim, const CRttiClass* object);
    // The entry of the claim a load makes next, when it is the one the last reservation batch expects (its
    // identifiers come in list order); -1 otherwise.
    int64_t ExpectedEntry(const NILO_GUID& guid);
    // After a claim found by probing: a load that skipped a few listed objects goes on from the entry found.
    void CatchUpExpected(size_t entry);

    CRecursiveLock m_Lock;
    std::atomic<uint64_t> m_Generation{1};
    std::vector<SSlot> m_Slots;
    std::vector<SEntry> m_Entries;
    // Entries not in use, the last freed at the back.
    std::vector<uint32_t> m_FreeEntries;
    uint32_t m_Count = 0;
    // Slots marked erased since the last sweep; they lengthen probe runs as live ones do.
    uint32_t m_Erased = 0;
    // Entries without an object (reservations and claims not yet filled): with none, the end of a load has
    // nothing to give back and probes nothing.
    uint32_t m_Empty = 0;
    // The entries of the last reservation batch, in its list's order: a load creates its objects in that
    // order, so each claim finds its entry without probing the index.
    std::vector<uint32_t> m_Expected;
    size_t m_ExpectedNext = 0;
    // Teardown scopes open, and the slots their erasures left as they were (each one's entry no longer
    // points back to it); they take room in the index as erased ones do.
    uint32_t m_TeardownDepth = 0;
    std::vector<uint32_t> m_LeftSlots;
};
} // namespace Tovra
