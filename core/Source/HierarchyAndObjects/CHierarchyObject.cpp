#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <string_view>

#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/Base/NiloEnums.h"
#include "core/Source/Base/ProbeTable.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/HierarchyAndObjects/HierarchyLocks.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IAchievementSink.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IEditorModeListner.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/Widgets/CWidget.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CHierarchyObject, 0)

[[gnu::hot]] IEditorModeListner* EditorDispatcher()
{
    ISceneEnvironment* environment = SceneServices().m_Environment;
    IEditorModeListner* dispatcher = environment ? environment->GetEditorModeDispatcher() : nullptr;
    return dispatcher != nullptr && dispatcher->IsListenedTo() ? dispatcher : nullptr;
}

namespace
{
// A parent indexes its children's names from this many on; below, walking the list is as quick.
constexpr size_t kChildNameIndexFrom = 32;

uint64_t LoadNameBytes(const char* bytes, size_t count)
{
    uint64_t word = 0;
    std::memcpy(&word, bytes, count);
    return word;
}

// The high and low halves of the full product folded together: every bit of both words reaches the low bits
// the index masks.
uint64_t FoldedProduct(uint64_t first, uint64_t second)
{
    const unsigned __int128 product = static_cast<unsigned __int128>(first) * second;
    return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
}

// Names are short: up to sixteen bytes are read as two words (overlapping when shorter) and mixed by one
// multiplication, where the library's string hash and FNV-1a go byte by byte. With the length in the seed,
// two names of up to sixteen bytes and of one length never give the same two words (up to three bytes, the
// first, middle and last byte make the first word).
[[gnu::always_inline]] inline size_t ChildNameHash(std::string_view name)
{
    constexpr uint64_t kFirstKey = 0xA0761D6478BD642Full;
    constexpr uint64_t kSecondKey = 0xE7037ED1A0B428DBull;
    const char* bytes = name.data();
    size_t left = name.size();
    uint64_t seed = kSecondKey ^ left;
    for (; left > 16; left -= 16, bytes += 16)
        seed = FoldedProduct(LoadNameBytes(bytes, 8) ^ kFirstKey, LoadNameBytes(bytes + 8, 8) ^ seed);
    uint64_t first = 0;
    uint64_t last = 0;
    if (left >= 8)
    {
        first = LoadNameBytes(bytes, 8);
        last = LoadNameBytes(bytes + left - 8, 8);
    }
    else if (left >= 4)
    {
        first = LoadNameBytes(bytes, 4);
        last = LoadNameBytes(bytes + left - 4, 4);
    }
    else if (left > 0)
    {
        first = (static_cast<uint64_t>(static_cast<uint8_t>(bytes[0])) << 16) |
                (static_cast<uint64_t>(static_cast<uint8_t>(bytes[left / 2])) << 8) |
                static_cast<uint8_t>(bytes[left - 1]);
    }
    return static_cast<size_t>(FoldedProduct(first ^ kFirstKey, last ^ seed));
}

// The slot holding the name, or the empty slot where it would go. Inline with the hash in the index's few
// users: a wide parent's new child is looked up (the duplicate-name test) and then entered.
[[gnu::always_inline]] inline size_t ChildNameSlot(const SChildNameIndex& index, std::string_view name,
                                                   size_t hash)
{
    const size_t mask = index.m_Entries.size() - 1;
    size_t slot = hash & mask;
    while (const CHierarchyObject* child = index.m_Entries[slot].m_Child)
    {
        if (index.m_Entries[slot].m_Hash == hash && child->GetName() == name)
            return slot;
        slot = (slot + 1) & mask;
    }
    return slot;
}

bool IsEmptyChildSlot(const SChildNameIndex::SEntry& entry)
{
    return entry.m_Child == nullptr;
}

// Rehashes into a table of at least minimum slots (a power of two, twice the current size at least).
void GrowChildNameIndex(SChildNameIndex& index, size_t minimum = 64)
{
    size_t size = std::max<size_t>(64, index.m_Entries.size() * 2);
    while (size < minimum)
        size *= 2;
    std::vector<SChildNameIndex::SEntry> old(size);
    old.swap(index.m_Entries);
    const size_t mask = index.m_Entries.size() - 1;
    for (const SChildNameIndex::SEntry& entry : old)
    {
        if (entry.m_Child != nullptr)
            index.m_Entries[FreeProbeSlot(index.m_Entries.data(), mask, entry.m_Hash, IsEmptyChildSlot)] =
                entry;
    }
}

[[gnu::hot]] void IndexChildName(SChildNameIndex& index, CHierarchyObject* child)
{
    if (index.m_NameShared)
        return;
    if ((index.m_Count + 1) * 2 > index.m_Entries.size())
        GrowChildNameIndex(index);
    const size_t hash = ChildNameHash(child->GetName());
    const size_t slot = ChildNameSlot(index, child->GetName(), hash);
    if (index.m_Entries[slot].m_Child != nullptr)
    {
        // Which of the two comes first in the list is the list's to say.
        index.m_NameShared = true;
        index.m_Entries.clear();
        index.m_Count = 0;
        return;
    }
    index.m_Entries[slot] = {child, hash};
    ++index.m_Count;
}

// True when the child was in the index (and is no longer).
bool UnindexChildName(SChildNameIndex& index, const CHierarchyObject* child)
{
    if (index.m_NameShared || index.m_Entries.empty())
        return false;
    const size_t slot = ChildNameSlot(index, child->GetName(), ChildNameHash(child->GetName()));
    if (index.m_Entries[slot].m_Child != child)
        return false;
    CloseProbeHole(
        index.m_Entries.data(), index.m_Entries.size() - 1, slot, IsEmptyChildSlot,
        [](const SChildNameIndex::SEntry& entry) { return entry.m_Hash; }, SChildNameIndex::SEntry{});
    --index.m_Count;
    return true;
}
} // namespace

[[gnu::hot]] CHierarchyObject::CHierarchyObject() = default;

[[gnu::hot]] CHierarchyObject::~CHierarchyObject() = default;

// ---- Names and paths -----------------------------------------------------------------------------------

bool CHierarchyObject::Rename(const std::string& name)
{
    if (name == m_Name)
        return true;
    if (m_pParent != nullptr)
    {
        if (m_pParent->FindChildPtr(name) != nullptr)
            return false;
    }
    else if (m_pHierarchy != nullptr && m_pHierarchy->FindObjectByPath(name))
    {
        return false;
    }
    {
        const std::lock_guard<CRecursiveLock> lock(GetHierarchyChildListLock());
        AssignName(name);
    }
    ChangeChildListStamp();
    if (IEditorModeListner* dispatcher = EditorDispatcher())
        dispatcher->OnObjectNameChanged(GetSelfAs<CHierarchyObject>());
    return true;
}

[[gnu::hot]] void CHierarchyObject::SetName(const std::string& name)
{
    // A child named anew may join or leave its parent's lists, which those who collected them must see; an
    // object in no list yet (a load names it before placing it) changes none.
    const bool listed = m_pParent != nullptr && name != m_Name;
    if (m_pParent != nullptr && m_pParent->m_pNameIndex)
    {
        const std::lock_guard<CRecursiveLock> lock(GetHierarchyChildListLock());
        AssignName(name);
    }
    else
    {
        AssignName(name);
    }
    if (listed)
        ChangeChildListStamp();
}

void CHierarchyObject::AssignName(const std::string& name)
{
    // Only a child the parent's index holds goes back in: one taken off the list and waiting for its
    // destruction still names the parent, but must not be found through it.
    SChildNameIndex* index = m_pParent != nullptr ? m_pParent->m_pNameIndex.get() : nullptr;
    const bool indexed = index != nullptr && UnindexChildName(*index, this);
    m_Name = name;
    if (indexed)
        IndexChildName(*index, this);
}

std::string CHierarchyObject::GetPath() const
{
    // Made at its length in one string: each parent's path made and joined in turn was an allocation and a
    // copy of the whole for every level, and reports ask the path of every object that names a file.
    size_t length = 0;
    for (const CHierarchyObject* level = this; level != nullptr; level = level->m_pParent)
        length += level->GetName().size() + (level->m_pParent != nullptr ? 1 : 0);
    std::string path(length, '.');
    size_t end = length;
    for (const CHierarchyObject* level = this; level != nullptr; level = level->m_pParent)
    {
        const std::string& name = level->GetName();
        end -= name.size();
        name.copy(path.data() + end, name.size());
        if (level->m_pParent != nullptr)
            --end;
    }
    return path;
}

// ---- Links ---------------------------------------------------------------------------------------------

std::shared_ptr<CHierarchy> CHierarchyObject::GetHierarchy() const
{
    return m_pHierarchy != nullptr ? m_pHierarchy->GetSelf() : nullptr;
}

std::shared_ptr<CHierarchyObject> CHierarchyObject::GetParent() const
{
    return m_pParent != nullptr ? m_pParent->GetSelfAs<CHierarchyObject>() : nullptr;
}

std::shared_ptr<IHierarchyProject> CHierarchyObject::GetProject() const
{
    return m_pHierarchy != nullptr ? m_pHierarchy->GetProject() : nullptr;
}

bool CHierarchyObject::HasProject() const
{
    return m_pHierarchy != nullptr && m_pHierarchy->HasProject();
}

// ---- Children ------------------------------------------------------------------------------------------

CHierarchyObject* CHierarchyObject::GetChildPtr(uint32_t index) const
{
    return index < m_Children.size() ? m_Children[index] : nullptr;
}

std::shared_ptr<CHierarchyObject> CHierarchyObject::GetChild(uint32_t index) const
{
    if (index >= m_Children.size())
    {
        TV_LOG_ERROR(1, "Child index %u out of range in '%s' (%u children)", index, m_Name.c_str(),
                     GetChildCount());
        return {};
    }
    return m_Children[index]->GetSelfAs<CHierarchyObject>();
}

int32_t CHierarchyObject::GetChildIndex(const CHierarchyObject* child) const
{
    auto found = std::find(m_Children.begin(), m_Children.end(), child);
    return found != m_Children.end() ? static_cast<int32_t>(found - m_Children.begin()) : -1;
}

[[gnu::hot]] CHierarchyObject* CHierarchyObject::FindChildPtr(std::string_view name) const
{
    if (m_pNameIndex && !m_pNameIndex->m_NameShared)
    {
        const SChildNameIndex::SEntry& entry =
            m_pNameIndex->m_Entries[ChildNameSlot(*m_pNameIndex, name, ChildNameHash(name))];
        return entry.m_Child;
    }
    for (CHierarchyObject* child : m_Children)
    {
        if (child->GetName() == name)
            return child;
    }
    return nullptr;
}

std::shared_ptr<CHierarchyObject> CHierarchyObject::FindChild(const std::string& name) const
{
    CHierarchyObject* child = FindChildPtr(name);
    return child != nullptr ? child->GetSelfAs<CHierarchyObject>() : nullptr;
}

int32_t CHierarchyObject::GetIndex(const CHierarchyObject* object) const
{
    if (m_pParent != nullptr)
        return m_pParent->GetChildIndex(object);
    return m_pHierarchy != nullptr && m_pHierarchy->GetRootPtr() == object ? 0 : -1;
}

bool CHierarchyObject::IsChildOf(const CHierarchyObject* object) const
{
    return object != nullptr && m_pParent == object;
}

bool CHierarchyObject::IsDescendantOf(const CHierarchyObject* object) const
{
    if (object == nullptr)
        return false;
    for (const CHierarchyObject* ancestor = m_pParent; ancestor != nullptr; ancestor = ancestor->m_pParent)
    {
        if (ancestor == object)
            return true;
    }
    return false;
}

std::shared_ptr<CHierarchyObject> CHierarchyObject::FindAncestorOfType(const CTypeInfo* type) const
{
    if (type == nullptr)
        return {};
    for (CHierarchyObject* ancestor = m_pParent; ancestor != nullptr; ancestor = ancestor->m_pParent)
    {
        if (ancestor->IsKindOf(type))
            return ancestor->GetSelfAs<CHierarchyObject>();
    }
    return {};
}

namespace
{
void CollectOfType(const CHierarchyObject& object, const CTypeInfo* type, CHierarchyObjectCollection& out)
{
    if (object.IsKindOf(type))
        out.Add(object.GetSelfAs<CHierarchyObject>());
    for (CHierarchyObject* child : object.GetChildren())
        CollectOfType(*child, type, out);
}
} // namespace

std::shared_ptr<CHierarchyObjectCollection>
CHierarchyObject::CollectDescendantsOfType(const CTypeInfo* type) const
{
    if (type == nullptr)
        return {};
    auto collection = std::make_shared<CHierarchyObjectCollection>();
    CollectOfType(*this, type, *collection);
    return collection;
}

void CHierarchyObject::CollectSubtree(std::vector<std::shared_ptr<CHierarchyObject>>& objects) const
{
    objects.push_back(GetSelfAs<CHierarchyObject>());
    for (CHierarchyObject* child : m_Children)
        child->CollectSubtree(objects);
}

std::shared_ptr<CHierarchyObject> CHierarchyObject::GetScene() const
{
    return FindAncestorOfType(CBaseScene2D::GetStaticTypeInfoPtr());
}

std::shared_ptr<CHierarchyObject> CHierarchyObject::GetEnclosingZoomContent() const
{
    // The zoom content's class belongs to the game layer above this one, so it is known here by its name:
    // looked up once the game's classes are in, then kept, as the registry keeps its classes for the
    // process's life. Item searches ask this for every item.
    static std::atomic<CClassTypeInfo*> s_ZoomContent{nullptr};
    CClassTypeInfo* zoomContent = s_ZoomContent.load(std::memory_order_acquire);
    if (zoomContent == nullptr)
    {
        std::shared_ptr<CClassTypeInfo> found = FindTypeInfo("CZoomContent");
        if (!found)
            return {};
        zoomContent = found.get();
        s_ZoomContent.store(zoomContent, std::memory_order_release);
    }
    if (IsKindOf(zoomContent))
        return GetSelfAs<CHierarchyObject>();
    return FindAncestorOfType(zoomContent);
}

bool CHierarchyObject::IsKindOfObject(const CRttiClass* other) const
{
    return other != nullptr && IsKindOf(other->GetTypeInfo());
}

bool CHierarchyObject::IsFirstEnter() const
{
    if (m_pHierarchy == nullptr)
        return false;
    auto* root = dynamic_cast<CHierarchyRoot*>(m_pHierarchy->GetRootPtr());
    return root != nullptr && root->IsFirstEnterFlag();
}

// ---- Tree edits ----------------------------------------------------------------------------------------

namespace
{
// Entries and bits follow their children; a list whose entries have fallen out of step is walked without
// them.
void SwapFrameEntries(SChildFrame* frame, size_t first, size_t second)
{
    if (frame == nullptr || first >= frame->m_Entries.size() || second >= frame->m_Entries.size())
        return;
    std::swap(frame->m_Entries[first], frame->m_Entries[second]);
    frame->m_Idle.Swap(first, second);
    // Their orders no longer follow on from their neighbours': the pre-render visits both again.
    frame->m_Idle.Reset(SChildIdleBits::kRender, first);
    frame->m_Idle.Reset(SChildIdleBits::kRender, second);
    frame->MovePlaces();
}

// The entry at first moves after all the others; every child from there on has a new place, so both walks
// visit each of them again.
void RotateFrameEntryToEnd(SChildFrame* frame, size_t first)
{
    if (frame == nullptr || first >= frame->m_Entries.size())
        return;
    std::rotate(frame->m_Entries.begin() + static_cast<std::ptrdiff_t>(first),
                frame->m_Entries.begin() + static_cast<std::ptrdiff_t>(first) + 1, frame->m_Entries.end());
    for (size_t at = first; at < frame->m_Entries.size(); ++at)
        frame->m_Idle.ResetBoth(at);
    frame->MovePlaces();
}
} // namespace

bool SChildIdleBits::AllIdle(EWalk walk, size_t count) const
{
    if (2 * ((count + 63) >> 6) > m_Words.size())
        return false;
    const size_t full = count >> 6;
    for (size_t word = 0; word < full; ++word)
    {
        if (m_Words[2 * word + walk] != ~uint64_t{0})
            return false;
    }
    const size_t rest = count & 63;
    const uint64_t mask = (uint64_t{1} << rest) - 1;
    return rest == 0 || (m_Words[2 * full + walk] & mask) == mask;
}

void SChildIdleBits::Erase(size_t index)
{
    const size_t words = m_Words.size() / 2;
    const size_t first = index >> 6;
    if (first >= words)
        return;
    const uint64_t below = (uint64_t{1} << (index & 63)) - 1;
    for (size_t walk = 0; walk < 2; ++walk)
    {
        for (size_t word = first; word < words; ++word)
        {
            uint64_t& bits = m_Words[2 * word + walk];
            const uint64_t carry = word + 1 < words ? m_Words[2 * (word + 1) + walk] & 1 : 0;
            bits = word == first ? (bits & below) | ((bits >> 1) & ~below) : bits >> 1;
            bits |= carry << 63;
        }
    }
}

void SChildIdleBits::Swap(size_t first, size_t second)
{
    if (2 * (std::max(first, second) >> 6) >= m_Words.size())
        return;
    for (size_t walk = 0; walk < 2; ++walk)
    {
        const EWalk kind = static_cast<EWalk>(walk);
        const bool atFirst = Test(kind, first);
        const bool atSecond = Test(kind, second);
        if (atFirst == atSecond)
            continue;
        m_Words[2 * (first >> 6) + walk] ^= uint64_t{1} << (first & 63);
        m_Words[2 * (second >> 6) + walk] ^= uint64_t{1} << (second & 63);
    }
}

void SChildFrame::CollectBusy(const std::vector<CHierarchyObject*>& children)
{
    if (m_BusyKnown)
    {
        size_t kept = 0;
        for (size_t at = 0; at < m_BusyCount; ++at)
        {
            const size_t slot = m_BusySlots[at];
            if (m_Idle.Test(SChildIdleBits::kUpdate, slot) && m_Idle.Test(SChildIdleBits::kRender, slot))
                continue;
            m_BusySlots[kept] = m_BusySlots[at];
            m_Busy[kept] = m_Busy[at];
            ++kept;
        }
        m_BusyCount = static_cast<uint8_t>(kept);
        return;
    }
    const size_t count = children.size();
    const size_t words = (count + 63) >> 6;
    if (count > UINT32_MAX || 2 * words > m_Idle.m_Words.size())
        return;
    m_BusyCount = 0;
    for (size_t word = 0; word < words; ++word)
    {
        uint64_t busy = ~(m_Idle.m_Words[2 * word + SChildIdleBits::kUpdate] &
                          m_Idle.m_Words[2 * word + SChildIdleBits::kRender]);
        if (const size_t rest = count - 64 * word; rest < 64)
            busy &= (uint64_t{1} << rest) - 1;
        for (; busy != 0; busy &= busy - 1)
        {
            // Too many to keep: the walks read the list, and the next walk over it counts again.
            if (m_BusyCount == kBusyCapacity)
                return;
            const size_t slot = 64 * word + static_cast<size_t>(__builtin_ctzll(busy));
            m_BusySlots[m_BusyCount] = static_cast<uint32_t>(slot);
            m_Busy[m_BusyCount] = children[slot];
            ++m_BusyCount;
        }
    }
    m_BusyKnown = true;
}

[[gnu::hot]] void CHierarchyObject::SetParent(CHierarchyObject* parent)
{
    m_pParent = parent;
    // Bits another parent kept of it are no business of the new one's, which starts with it not idle.
    m_FrameIdleNoted = false;
    m_RenderClearedForCaches = false;
}

namespace
{
void CopyChildrenForWalk(const std::vector<CHierarchyObject*>& children, SChildIteration& walk)
{
    // The walk keeps positions, not pointers, so the copy takes the same cursor and end.
    walk.m_Snapshot.clear();
    walk.m_Snapshot.reserve(children.size());
    for (CHierarchyObject* child : children)
        walk.m_Snapshot.push_back(child->GetSelfAs<CHierarchyObject>());
    walk.m_Copied = true;
}
} // namespace

// Inline in every edit of a list: the usual one finds no walk under way, and each child a load adds is one.
[[gnu::always_inline]] inline void CHierarchyObject::ProtectIteration()
{
    if (SChildIteration* walk = m_pIterationGuard; walk != nullptr && !walk->m_Copied)
        CopyChildrenForWalk(m_Children, *walk);
}

[[gnu::hot]] void CHierarchyObject::AddChild(CHierarchyObject* child)
{
    if (child == nullptr)
        return;
    const std::lock_guard<CRecursiveLock> lock(GetHierarchyChildListLock());
    ProtectIteration();
    m_Children.push_back(child);
    if (m_pChildFrame == nullptr)
        m_pChildFrame = std::make_unique<SChildFrame>();
    SChildFrame& frame = *m_pChildFrame;
    // Reserved with the list, so that a load's wide parent does not grow the entries one step at a time.
    if (frame.m_Entries.capacity() < m_Children.capacity())
    {
        frame.m_Entries.reserve(m_Children.capacity());
        frame.m_Idle.Reserve(m_Children.capacity());
    }
    frame.m_Entries.push_back(SChildFrameEntry{});
    frame.m_Idle.Append(m_Children.size() - 1);
    // A load appends children by the thousand: they are counted from the bits by the next walk instead.
    frame.m_BusyKnown = false;
    // The new child is visited, and the subtree takes other draw orders.
    ClearFrameIdle();
    if (m_pNameIndex)
    {
        IndexChildName(*m_pNameIndex, child);
    }
    else if (m_Children.size() >= kChildNameIndexFrom ||
             (m_Children.size() == 1 && m_Children.capacity() >= kChildNameIndexFrom))
    {
        // A list a load reserved for a wide parent (it reads the count first) is indexed from its first
        // child: the duplicate-name test of every later child then asks the index instead of the list.
        m_pNameIndex = std::make_unique<SChildNameIndex>();
        // A list reserved for its final length (a binary load reads the count first) sizes the index once,
        // up to a bound: a damaged count reserves more than the file holds, and the index still doubles.
        constexpr size_t kPresizedChildNames = 4096;
        GrowChildNameIndex(*m_pNameIndex, 2 * (std::min(m_Children.capacity(), kPresizedChildNames) + 1));
        for (CHierarchyObject* listed : m_Children)
            IndexChildName(*m_pNameIndex, listed);
    }
    ChangeChildListStampUnderListLock();
}

void CHierarchyObject::RemChild(uint32_t index)
{
    const std::lock_guard<CRecursiveLock> lock(GetHierarchyChildListLock());
    if (index >= m_Children.size())
    {
        TV_LOG_ERROR(1, "Child index %u out of range in '%s' (%u children)", index, m_Name.c_str(),
                     GetChildCount());
        return;
    }
    ProtectIteration();
    if (m_pNameIndex)
        UnindexChildName(*m_pNameIndex, m_Children[index]);
    m_Children.erase(m_Children.begin() + index);
    if (SChildFrame* frame = m_pChildFrame.get(); frame != nullptr && index < frame->m_Entries.size())
    {
        frame->m_Entries.erase_at(index);
        frame->m_Idle.Erase(index);
        // A pre-render passes a run of idle siblings by on the orders of its first and its last: the one
        // that closes the gap the removed child's orders leave is visited again.
        frame->m_Idle.Reset(SChildIdleBits::kRender, index);
        frame->MovePlaces();
    }
    ClearFrameIdle();
    ChangeChildListStampUnderListLock();
}

void CHierarchyObject::RemChildObject(CHierarchyObject* child)
{
    const std::lock_guard<CRecursiveLock> lock(GetHierarchyChildListLock());
    const int32_t index = GetChildIndex(child);
    if (index >= 0)
        RemChild(static_cast<uint32_t>(index));
}

std::vector<CHierarchyObject*> CHierarchyObject::DetachAllChildren()
{
    const std::lock_guard<CRecursiveLock> lock(GetHierarchyChildListLock());
    ProtectIteration();
    m_pNameIndex.reset();
    std::vector<CHierarchyObject*> children;
    children.swap(m_Children);
    m_pChildFrame.reset();
    ClearFrameIdle();
    ChangeChildListStampUnderListLock();
    return children;
}

bool CHierarchyObject::MoveChildUp(CHierarchyObject* child)
{
    const std::lock_guard<CRecursiveLock> lock(GetHierarchyChildListLock());
    const int32_t index = GetChildIndex(child);
    if (index <= 0)
        return false;
    std::swap(m_Children[index], m_Children[index - 1]);
    SwapFrameEntries(m_pChildFrame.get(), static_cast<size_t>(index), static_cast<size_t>(index - 1));
    ClearFrameIdle();
    ChangeChildListStampUnderListLock();
    return true;
}

bool CHierarchyObject::MoveChildDown(CHierarchyObject* child)
{
    const std::lock_guard<CRecursiveLock> lock(GetHierarchyChildListLock());
    const int32_t index = GetChildIndex(child);
    if (index < 0 || index + 1 >= static_cast<int32_t>(m_Children.size()))
        return false;
    std::swap(m_Children[index], m_Children[index + 1]);
    SwapFrameEntries(m_pChildFrame.get(), static_cast<size_t>(index), static_cast<size_t>(index + 1));
    ClearFrameIdle();
    ChangeChildListStampUnderListLock();
    return true;
}

bool CHierarchyObject::MoveUp()
{
    if (m_pParent == nullptr || !m_pParent->MoveChildUp(this))
        return false;
    if (IEditorModeListner* dispatcher = EditorDispatcher())
        dispatcher->OnObjectMovedUp(GetSelfAs<CHierarchyObject>());
    return true;
}

bool CHierarchyObject::MoveDown()
{
    if (m_pParent == nullptr || !m_pParent->MoveChildDown(this))
        return false;
    if (IEditorModeListner* dispatcher = EditorDispatcher())
        dispatcher->OnObjectMovedDown(GetSelfAs<CHierarchyObject>());
    return true;
}

bool CHierarchyObject::MoveTo(const std::shared_ptr<CHierarchyObject>& newParent, bool keepAbsolutePosition)
{
    if (newParent.get() == m_pParent)
        return true;
    if (m_pHierarchy == nullptr)
        return false;
    return m_pHierarchy->MoveObject(GetSelfAs<CHierarchyObject>(), newParent, keepAbsolutePosition);
}

std::shared_ptr<CHierarchyObject> CHierarchyObject::CreateChildByClassName(const std::string& className,
                                                                           const std::string& objectName)
{
    if (m_pHierarchy == nullptr)
        return {};
    return m_pHierarchy->CreateObject(objectName, className, GetSelfAs<CHierarchyObject>());
}

// ---- Life cycle ----------------------------------------------------------------------------------------

[[gnu::hot]] void CHierarchyObject::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    m_pHierarchy = hierarchy.get();
    SetFlags(kObjectLive, SceneServices().m_Environment != nullptr && hierarchy != nullptr);
}

[[gnu::hot]] void CHierarchyObject::Destroy()
{
    const std::vector<CHierarchyObject*> children = m_Children;
    // Every child leaves: an index of their names would only be thinned out one entry at a time.
    m_pNameIndex.reset();
    if (m_pHierarchy != nullptr)
    {
        // By pointer: the hierarchy refuses a child that is not its own, as a look-up by identifier would.
        for (CHierarchyObject* child : children)
            m_pHierarchy->DestroyObject(child->GetSelfAs<CHierarchyObject>());
    }
    // Most destroyed objects are leaves whose list was empty and stays so: leaving their parent's list (one
    // detach for all the children of a destroyed parent, or one's own) changed the stamp already, and a
    // locked operation per leaf would only say again that nothing changed here.
    if (!m_Children.empty() || !children.empty())
    {
        ProtectIteration();
        m_Children.clear();
        m_pChildFrame.reset();
        ClearFrameIdle();
        ChangeChildListStamp();
    }
    m_pNameIndex.reset();
    m_pParent = nullptr;
    m_pHierarchy = nullptr;
    ClearFlags(kObjectLive);
}

void CHierarchyObject::Update(float frameTime)
{
    // Asked before the walk is set up: a widget with a list of conditions below it comes here every frame.
    if (ChildrenPassedBy())
        return;
    // A class that keeps the scene's update is called without its table: in a large scene that is one line
    // less of each object the walk visits.
    WalkChildren(
        [](CHierarchyObject& child, void* context)
        {
            const float time = *static_cast<float*>(context);
            if ((child.GetWalkTraits() & kWalkKeepsUpdate) == 0)
                child.Update(time);
            else if (CHierarchyObject2D* child2D = child.m_pAs2D)
                child2D->CHierarchyObject2D::Update(time);
            else
                child.CHierarchyObject::Update(time);
        },
        &frameTime, true);
}

void CHierarchyObject::WalkChildrenForUpdate(ChildVisitor visit, void* context)
{
    WalkChildren(visit, context, false);
}

namespace
{
const CHierarchyObject2D& Reference2D();

// What a visit of an object reads, from its start: the node's walked members with as much of a 2-D
// object's own behind them as the walk reads, and for a class called through its table, or an object its
// hierarchy does not hold (whose counts say whether it is alive), the table's line and the counts. A line
// that is not read is not fetched: in a large scene each is one more of the shared cache's lines.
struct SVisitReach
{
    ptrdiff_t m_From = 0;
    ptrdiff_t m_To = 0;
    bool m_Table = false;
    bool m_Counts = false;
};

// What the walk over a list fetches of each child, as its children were last time.
SVisitReach ReachForChildren(uint8_t seen, ptrdiff_t from, ptrdiff_t to2D)
{
    return {from,
            (seen & SChildFrame::kSeen2D) != 0 ? to2D : static_cast<ptrdiff_t>(sizeof(CHierarchyObject)),
            (seen & SChildFrame::kSeenTable) != 0, (seen & SChildFrame::kSeenCounts) != 0};
}

// Fetches what a visit reads before the walk reaches it.
[[gnu::always_inline]] inline void FetchForVisit(const CHierarchyObject* object, const SVisitReach& reach)
{
    const char* bytes = reinterpret_cast<const char*>(object);
    if (reach.m_Counts)
        __builtin_prefetch(bytes - RttiDetail::kCountsBeforeCreatedObject);
    if (reach.m_Table)
        __builtin_prefetch(bytes);
    for (ptrdiff_t offset = reach.m_From; offset < reach.m_To; offset += 64)
        __builtin_prefetch(bytes + offset);
    __builtin_prefetch(bytes + reach.m_To - 1);
}

// Runs ahead of a walk over a child list and its entries, fetching the next few children the walk will
// visit (those whose entry is not idle): in a large scene they lie far apart, and one at a time each visit
// would wait for memory.
class CVisitFetcher
{
public:
    static constexpr int kAhead = 4;

    // The record is looked at anew at each step: a child's visit may replace it.
    CVisitFetcher(const std::vector<CHierarchyObject*>& children, const std::unique_ptr<SChildFrame>& frame,
                  SChildIdleBits::EWalk walk, const SVisitReach& reach)
        : m_Children(children), m_Frame(frame), m_Walk(walk), m_Reach(reach)
    {
    }
    // The walk is about to visit the child at index; the caller has checked the record is in step.
    void Visiting(size_t index)
    {
        if (index < m_Next && m_InFlight > 0)
            --m_InFlight;
        const size_t end = m_Children.size();
        m_Next = std::max(m_Next, index + 1);
        while (m_InFlight < kAhead)
        {
            m_Next = m_Frame->m_Idle.NextBusy(m_Walk, m_Next, end);
            if (m_Next >= end)
                break;
            // The list's own lines further on, which the next fetches read: a wide list of still children
            // reaches a busy one only every few lines.
            if (constexpr size_t kListAhead = 32; m_Next + kListAhead < end)
            {
                __builtin_prefetch(&m_Children[m_Next + kListAhead]);
                __builtin_prefetch(&m_Frame->m_Entries[m_Next + kListAhead]);
            }
            FetchForVisit(m_Children[m_Next], m_Reach);
            ++m_InFlight;
            ++m_Next;
        }
    }

private:
    const std::vector<CHierarchyObject*>& m_Children;
    const std::unique_ptr<SChildFrame>& m_Frame;
    SChildIdleBits::EWalk m_Walk;
    SVisitReach m_Reach;
    size_t m_Next = 0;
    int m_InFlight = 0;
};
} // namespace

bool CHierarchyObject::PassIdleChildrenBy()
{
    // What the record would say again: every change below clears the mark, and the pre-render's own
    // ending, which the answer notes, is read from this object's bits.
    if (ChildrenPassedBy())
        return true;
    m_ChildrenPassedBy = false;
    SChildFrame* frame = ChildFrameInStep();
    if (!m_ChildrenUpdateIdle || frame == nullptr || !frame->m_BusyKnown ||
        frame->NextKeptBusy(SChildIdleBits::kUpdate, 0) < frame->m_BusyCount ||
        !frame->m_Idle.AllIdle(SChildIdleBits::kUpdate, m_Children.size()))
        return false;
    // The walk's own ending, for a walk that visited nothing.
    if (m_RenderClearedForCaches && frame->m_Idle.AllIdle(SChildIdleBits::kRender, m_Children.size()))
        m_ChildrenRenderIdle = true;
    if (m_ChildrenRenderIdle && frame->m_BusyCount != 0)
        frame->CollectBusy(m_Children);
    m_ChildrenPassedBy = frame->m_BusyCount == 0 || !m_ChildrenRenderIdle;
    return true;
}

[[gnu::hot]] void CHierarchyObject::WalkChildren(ChildVisitor visit, void* context, bool skipIdle)
{
    if (m_Children.empty() || m_pHierarchy == nullptr)
        return;
    if (skipIdle && PassIdleChildrenBy())
        return;
    // The record goes back to the pool it came from even when this object leaves its hierarchy meanwhile.
    CHierarchy* hierarchy = m_pHierarchy;
    // The hierarchy's update holds it for the whole frame: a walk inside it takes no reference of its own.
    std::shared_ptr<CHierarchy> keepHierarchy;
    if (!hierarchy->IsUpdating())
        keepHierarchy = hierarchy->GetSelf();
    SChildIteration* walk = hierarchy->AcquireIteration();
    SChildIteration* outer = m_pIterationGuard;
    m_pIterationGuard = walk;
    walk->m_Copied = false;
    walk->m_Snapshot.clear();
    walk->m_Cursor = 0;
    walk->m_End = m_Children.size();
    // Entries out of step with the list (an edit this walk does not know of) are not trusted. Until the list
    // changes (any edit but a change of places copies it into the walk first) the record stays.
    SChildFrame* frame = ChildFrameInStep();
    skipIdle = skipIdle && frame != nullptr;
    // An update reads a 2-D object up to its transformation, which a move works out again, and a plain
    // node up to its own end.
    const CHierarchyObject2D& shape = Reference2D();
    const SVisitReach reach = ReachForChildren(
        frame != nullptr ? frame->m_ChildrenSeen[SChildIdleBits::kUpdate] : uint8_t{SChildFrame::kSeenAll},
        WalkedOffset(),
        reinterpret_cast<const char*>(&shape.m_Transformation + 1) - reinterpret_cast<const char*>(&shape));
    // Unknown until a child is visited: a walk that passes every child by leaves the record's as it was.
    int seen = -1;
    CVisitFetcher fetcher(m_Children, m_pChildFrame, SChildIdleBits::kUpdate, reach);
    // The few busy children the record keeps are all fetched at once; the list is not read for them.
    if (skipIdle && frame->m_BusyKnown)
    {
        for (size_t at = frame->NextKeptBusy(SChildIdleBits::kUpdate, 0); at < frame->m_BusyCount; ++at)
            FetchForVisit(frame->m_Busy[at], reach);
    }
    while (walk->m_Cursor < walk->m_End)
    {
        // Leaves that did nothing in their last update and have not changed since are passed by unread: in
        // a large scene most objects are such, and reading each one is a miss to memory. Until the list
        // changes the bits stay in step with it (any edit copies the list into the walk first). A visit may
        // clear a later sibling's bits, so the next busy child is looked for again after each.
        CHierarchyObject* kept = nullptr;
        if (skipIdle && !walk->m_Copied)
        {
            if (frame->m_BusyKnown)
            {
                const size_t at = frame->NextKeptBusy(SChildIdleBits::kUpdate, walk->m_Cursor);
                walk->m_Cursor = at < frame->m_BusyCount
                                     ? std::min<size_t>(frame->m_BusySlots[at], walk->m_End)
                                     : walk->m_End;
                if (at < frame->m_BusyCount)
                    kept = frame->m_Busy[at];
            }
            else
            {
                walk->m_Cursor = frame->m_Idle.NextBusy(SChildIdleBits::kUpdate, walk->m_Cursor, walk->m_End);
            }
            if (walk->m_Cursor == walk->m_End)
                break;
        }
        const size_t cursor = walk->m_Cursor;
        // Until the list changes, the children it holds are alive: any removal copies the list (with shared
        // pointers) into the walk first.
        CHierarchyObject* child = walk->m_Copied    ? walk->m_Snapshot[cursor].get()
                                  : kept != nullptr ? kept
                                                    : m_Children[cursor];
        // A load's closing walk reaches objects made long enough ago to have left the cache, and a leaf's
        // visit is too short to hide a miss behind: the children a few visits on are fetched.
        if (!walk->m_Copied)
        {
            if (skipIdle)
            {
                if (kept == nullptr)
                    fetcher.Visiting(cursor);
            }
            else if (constexpr size_t kFetchAhead = 4; cursor + kFetchAhead < m_Children.size())
            {
                FetchForVisit(m_Children[cursor + kFetchAhead], reach);
            }
        }
        // A child destroyed outright during the walk has left its hierarchy; only deferred ones still run.
        // One its hierarchy holds is alive without a look at its counts.
        const bool held = child != nullptr && child->m_OwnerIndex != UINT32_MAX;
        if (child != nullptr && (held || child->IsSelfAlive()) && child->GetHierarchyPtr() != nullptr)
        {
            visit(*child, context);
            // A 2-D object's update tells its class of a new transformation, through the table where the
            // class has its own hook.
            const uint8_t traits = child->m_WalkTraits;
            const bool table = (traits & kWalkKeepsUpdate) == 0 ||
                               (child->m_pAs2D != nullptr && (traits & kWalkKeepsTransformationHook) == 0);
            seen = std::max(seen, 0) | (child->m_pAs2D != nullptr ? SChildFrame::kSeen2D : 0) |
                   (table ? SChildFrame::kSeenTable : 0) | (!held ? SChildFrame::kSeenCounts : 0);
            // Only where the list still holds it at its place: the walk goes on over a copy otherwise.
            if (skipIdle && !walk->m_Copied && child->IsIdleForUpdate())
            {
                frame->m_Idle.Set(SChildIdleBits::kUpdate, cursor);
                // Its orders are those the pre-render recorded while no child changed places (the stamp),
                // and nothing but the caches this visit worked out has changed since.
                if (child->m_RenderClearedForCaches && child->m_FrameSlotStamp == frame->m_PlaceStamp &&
                    child->IsIdleForRender())
                    frame->m_Idle.Set(SChildIdleBits::kRender, cursor);
                child->m_RenderClearedForCaches = false;
                child->m_FrameSlot = static_cast<uint32_t>(cursor);
                child->m_FrameSlotStamp = frame->m_PlaceStamp;
                child->m_FrameIdleNoted = true;
            }
        }
        ++walk->m_Cursor;
    }
    // Read from the entries once the walk is over: a child changed by a later sibling has cleared its own.
    if (skipIdle)
    {
        m_ChildrenPassedBy = false;
        m_ChildrenUpdateIdle = !walk->m_Copied && ChildFrameInStep() != nullptr &&
                               m_pChildFrame->m_Idle.AllIdle(SChildIdleBits::kUpdate, m_Children.size());
        // Only caches changed below since the pre-render last passed this object by: once every child is
        // left idle for it again, their entries are those its last visit recorded, and so is this object's
        // own in its parent, which may then leave it idle for the pre-render too. A moved child otherwise
        // had the pre-render visit each of its ancestors and read their records for nothing.
        if (m_ChildrenUpdateIdle && m_RenderClearedForCaches &&
            m_pChildFrame->m_Idle.AllIdle(SChildIdleBits::kRender, m_Children.size()))
            m_ChildrenRenderIdle = true;
    }
    // Other walks call other functions, through the table or not: only the frame's own tell what it reads.
    if (SChildFrame* after = ChildFrameInStep(); after != nullptr && skipIdle)
    {
        if (seen >= 0)
            after->m_ChildrenSeen[SChildIdleBits::kUpdate] = static_cast<uint8_t>(seen);
        // Counted after the update, which goes by them; those it left idle are dropped after the pre-render.
        if (!after->m_BusyKnown)
            after->CollectBusy(m_Children);
        // A pre-render that passes this object by would not drop them.
        else if (m_ChildrenUpdateIdle && m_ChildrenRenderIdle && after->m_BusyCount != 0)
            after->CollectBusy(m_Children);
    }
    m_pIterationGuard = outer;
    walk->m_Snapshot.clear();
    hierarchy->ReleaseIteration();
}

// ---- What the frame's walks may pass by ----------------------------------------------------------------

namespace
{
// The function an object's class has in the virtual slot of a member function, by the Itanium C++ ABI
// (which GCC and Clang follow on Linux): a pointer to a virtual member holds one more than the slot's byte
// offset in the table, and the adjustment to the base whose table it is. Null where that form is not known,
// and for a member that is not virtual.
template <class C, class F>
const void* VirtualTarget(const C& object, F C::*member)
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    struct SMemberPointer
    {
        uintptr_t m_Pointer;
        ptrdiff_t m_Adjustment;
    };
    static_assert(sizeof(member) == sizeof(SMemberPointer));
    SMemberPointer parts{};
    std::memcpy(&parts, &member, sizeof(parts));
    if ((parts.m_Pointer & 1) == 0)
        return nullptr;
    const char* base = reinterpret_cast<const char*>(&object) + parts.m_Adjustment;
    const char* table = *reinterpret_cast<const char* const*>(base);
    return *reinterpret_cast<const void* const*>(table + (parts.m_Pointer - 1));
#else
    (void)object;
    (void)member;
    return nullptr;
#endif
}

// Whether the two objects' classes have the same function in that slot; false where that is not known.
template <class C, class F>
bool SameVirtual(const C& object, const C& reference, F C::*member)
{
    const void* own = VirtualTarget(object, member);
    return own != nullptr && own == VirtualTarget(reference, member);
}

// Objects of exactly the scene's own classes, whose tables give the functions to compare with. Never freed:
// walks ask until the process ends.
const CHierarchyObject& PlainReference()
{
    static const CHierarchyObject* const s_Reference = new CHierarchyObject();
    return *s_Reference;
}

const CHierarchyObject2D& Reference2D()
{
    static const CHierarchyObject2D* const s_Reference = new CHierarchyObject2D();
    return *s_Reference;
}
} // namespace

bool CHierarchyObject::KeepsPlainChildList() const
{
    const CHierarchyObject& reference = PlainReference();
    return SameVirtual(*this, reference, &CHierarchyObject::AddChild) &&
           SameVirtual(*this, reference, &CHierarchyObject::RemChild) &&
           SameVirtual(*this, reference, &CHierarchyObject::RemChildObject) &&
           SameVirtual(*this, reference, &CHierarchyObject::DetachAllChildren);
}

bool CHierarchyObject::MoveDownToLast()
{
    CHierarchyObject* parent = m_pParent;
    if (parent == nullptr)
        return false;
    // A list of the class's own, or an editor that hears every step, takes the steps one by one.
    if (EditorDispatcher() != nullptr ||
        !SameVirtual(*parent, PlainReference(), &CHierarchyObject::MoveChildDown))
    {
        bool moved = false;
        while (MoveDown())
            moved = true;
        return moved;
    }
    const std::lock_guard<CRecursiveLock> lock(GetHierarchyChildListLock());
    const int32_t index = parent->GetChildIndex(this);
    if (index < 0 || index + 1 >= static_cast<int32_t>(parent->m_Children.size()))
        return false;
    const auto from = parent->m_Children.begin() + index;
    std::rotate(from, from + 1, parent->m_Children.end());
    RotateFrameEntryToEnd(parent->m_pChildFrame.get(), static_cast<size_t>(index));
    parent->ClearFrameIdle();
    ChangeChildListStampUnderListLock();
    return true;
}

uint8_t CHierarchyObject::GetWalkTraits()
{
    if ((m_WalkTraits & kWalkTraitsKnown) != 0)
        return m_WalkTraits;
    uint8_t traits = kWalkTraitsKnown;
    if (m_pAs2D != nullptr)
    {
        const CHierarchyObject2D& reference = Reference2D();
        const CHierarchyObject2D& self = *m_pAs2D;
        if (SameVirtual<CHierarchyObject>(self, reference, &CHierarchyObject::Update))
            traits |= kWalkKeepsUpdate;
        if (SameVirtual<CHierarchyObject>(self, reference, &CHierarchyObject::RefreshRenderState) &&
            SameVirtual<CHierarchyObject2D>(self, reference, &CHierarchyObject2D::UpdateGfx))
            traits |= kWalkKeepsRender;
        const CHierarchyObject2D* changeReference = self.PropertyChangeReference();
        if (SameVirtual<CHierarchyObject2D>(self, reference, &CHierarchyObject2D::OnPropertyChange) ||
            (changeReference != nullptr &&
             SameVirtual<CHierarchyObject2D>(self, *changeReference, &CHierarchyObject2D::OnPropertyChange)))
            traits |= kWalkKeepsPropertyChange;
        if (SameVirtual<CHierarchyObject2D>(self, reference, &CHierarchyObject2D::OnTransformationChanged))
            traits |= kWalkKeepsTransformationHook;
    }
    else
    {
        const CHierarchyObject& reference = PlainReference();
        if (SameVirtual(*this, reference, &CHierarchyObject::Update))
            traits |= kWalkKeepsUpdate;
        if (SameVirtual(*this, reference, &CHierarchyObject::RefreshRenderState))
            traits |= kWalkKeepsRender;
    }
    if ((traits & kWalkKeepsUpdate) == 0)
    {
        if (const CHierarchyObject* reference = UpdateIdleReference();
            reference != nullptr && SameVirtual(*this, *reference, &CHierarchyObject::Update))
            traits |= kWalkUpdateAnswered;
    }
    if ((traits & kWalkKeepsRender) == 0 && m_pAs2D != nullptr)
    {
        if (const CHierarchyObject* reference = RenderIdleReference();
            reference != nullptr && SameVirtual(*this, *reference, &CHierarchyObject::RefreshRenderState) &&
            SameVirtual<CHierarchyObject2D>(*m_pAs2D, Reference2D(), &CHierarchyObject2D::UpdateGfx))
            traits |= kWalkRenderAnswered;
    }
    // A node without drawables has no numbering to keep: its idle pre-render is answered for when it reaches
    // nothing at all, not even its children (an action's, which leaves its conditions and nested actions
    // alone). Such a node is passed by whatever its children do.
    else if ((traits & kWalkKeepsRender) == 0)
    {
        if (const CHierarchyObject* reference = RenderIdleReference();
            reference != nullptr && SameVirtual(*this, *reference, &CHierarchyObject::RefreshRenderState))
            traits |= kWalkRenderAnswered;
    }
    m_WalkTraits = traits;
    return traits;
}

// Inline in the walk's loop, which asks it of every child it visits.
[[gnu::always_inline]] inline bool CHierarchyObject::IsIdleForUpdate()
{
    if (!m_Children.empty() && !m_ChildrenUpdateIdle)
        return false;
    if (const uint8_t traits = GetWalkTraits();
        (traits & kWalkKeepsUpdate) == 0 && ((traits & kWalkUpdateAnswered) == 0 || !IsOwnUpdateIdle()))
        return false;
    return m_pAs2D == nullptr || m_pAs2D->IsSettledForFrame(true);
}

bool CHierarchyObject::MayIdleForRender()
{
    const uint8_t traits = GetWalkTraits();
    return (traits & kWalkKeepsRender) != 0 || ((traits & kWalkRenderAnswered) != 0 && IsOwnRenderIdle());
}

bool CHierarchyObject::IsIdleForRender()
{
    if (m_pAs2D == nullptr && (GetWalkTraits() & kWalkRenderAnswered) != 0)
        return IsOwnRenderIdle();
    if ((!m_Children.empty() && !m_ChildrenRenderIdle) || !MayIdleForRender())
        return false;
    return m_pAs2D == nullptr || m_pAs2D->IsSettledForFrame(false);
}

size_t CHierarchyObject::FindFrameSlot()
{
    if (m_pParent == nullptr || m_pParent->m_pChildFrame == nullptr)
        return SIZE_MAX;
    const SChildFrame& frame = *m_pParent->m_pChildFrame;
    const std::vector<CHierarchyObject*>& siblings = m_pParent->m_Children;
    size_t slot = m_FrameSlot;
    // No child has left the list nor changed places since: the place is good without reading the list.
    if (m_FrameSlotStamp == frame.m_PlaceStamp && slot < siblings.size())
        return slot;
    if (slot >= siblings.size() || siblings[slot] != this)
    {
        // A removal before it moved it one place up; anything else is looked for.
        if (slot > 0 && slot - 1 < siblings.size() && siblings[slot - 1] == this)
        {
            slot = slot - 1;
        }
        else
        {
            const auto found = std::find(siblings.begin(), siblings.end(), this);
            if (found == siblings.end())
                return SIZE_MAX;
            slot = static_cast<size_t>(found - siblings.begin());
        }
    }
    m_FrameSlot = static_cast<uint32_t>(slot);
    m_FrameSlotStamp = frame.m_PlaceStamp;
    return slot;
}

[[gnu::hot]] void CHierarchyObject::ClearFrameIdle(bool cachesOnly)
{
    // An ancestor passed by whole stands for this object too: each one the walks would pass by is told, up to
    // the first they visit (whose parent has no idle entry of it, nor, then, any ancestor above).
    for (CHierarchyObject* object = this; object != nullptr; object = object->m_pParent)
    {
        // Any other change below has the pre-render visit every ancestor up to here.
        if (!cachesOnly)
            object->m_RenderClearedForCaches = false;
        object->m_ChildrenUpdateIdle = false;
        object->m_ChildrenRenderIdle = false;
        object->m_ChildrenPassedBy = false;
        if (!object->m_FrameIdleNoted)
            return;
        object->m_FrameIdleNoted = false;
        if (const size_t slot = object->FindFrameSlot(); slot != SIZE_MAX)
        {
            SChildFrame& frame = *object->m_pParent->m_pChildFrame;
            // Only an object the pre-render has left idle: one it is to visit anyway keeps its visit. An
            // ancestor is told as well, since its subtree changed no more than this object did.
            if (cachesOnly)
                object->m_RenderClearedForCaches = 2 * (slot >> 6) < frame.m_Idle.m_Words.size() &&
                                                   frame.m_Idle.Test(SChildIdleBits::kRender, slot);
            frame.m_Idle.ResetBoth(slot);
            frame.NoteBusy(slot, object);
        }
    }
}

void CHierarchyObject::OnParentMoved(CHierarchyObject* /*moved*/, int32_t /*depth*/)
{
}

// ---- Rendering and geometry hooks ----------------------------------------------------------------------

void CHierarchyObject::RefreshRenderState()
{
    RefreshChildrenRenderState();
}

namespace
{
// The renderer's draw-order counter as a pre-render walk over one child list sees it: read only when a
// child that might be passed by needs it, moved on locally over the children passed by, and handed back
// before the next child that is visited takes its own numbers.
class CDrawOrderCursor
{
public:
    explicit CDrawOrderCursor(IGfx2DRenderer& renderer) : m_Renderer(renderer) {}

    int32_t Peek()
    {
        if (!m_Known)
        {
            m_Value = m_Renderer.NextRenderOrder();
            m_Renderer.SetRenderOrder(m_Value);
            m_Known = true;
        }
        return m_Value;
    }
    void Skip(int32_t count)
    {
        m_Value += count;
        m_Moved = m_Moved || count != 0;
    }
    void Hand()
    {
        if (m_Moved)
            m_Renderer.SetRenderOrder(m_Value);
        m_Moved = false;
    }
    void Forget() { m_Known = false; }

private:
    IGfx2DRenderer& m_Renderer;
    int32_t m_Value = 0;
    bool m_Known = false;
    bool m_Moved = false;
};
} // namespace

[[gnu::hot]] void CHierarchyObject::RefreshChildrenRenderState()
{
    if (m_Children.empty())
        return;
    // The children's entries are this walk's from here on, whoever called it, not those the mark vouched for.
    m_RenderClearedForCaches = false;
    IGfx2DRenderer* renderer = GetGfx2DRendererPtr();
    if (renderer == nullptr || ChildFrameInStep() == nullptr)
    {
        for (size_t i = 0; i < m_Children.size(); ++i)
        {
            // Orders taken without the entries: no update may trust those the entries hold.
            m_Children[i]->m_RenderClearedForCaches = false;
            m_Children[i]->RefreshRenderState();
        }
        return;
    }
    CDrawOrderCursor orders(*renderer);
    // A pre-render reads a 2-D object up to its drawables, which it numbers, and a plain node up to its own
    // end; a class that keeps the scene's pre-render is called without its table.
    const CHierarchyObject2D& shape = Reference2D();
    const SVisitReach reach = ReachForChildren(
        m_pChildFrame->m_ChildrenSeen[SChildIdleBits::kRender], WalkedOffset(),
        reinterpret_cast<const char*>(&shape.m_Drawables + 1) - reinterpret_cast<const char*>(&shape));
    // Unknown until a child is visited: a walk that passes every child by leaves the record's as it was.
    int seen = -1;
    CVisitFetcher fetcher(m_Children, m_pChildFrame, SChildIdleBits::kRender, reach);
    if (const SChildFrame* frame = m_pChildFrame.get(); frame->m_BusyKnown)
    {
        for (size_t at = frame->NextKeptBusy(SChildIdleBits::kRender, 0); at < frame->m_BusyCount; ++at)
            FetchForVisit(frame->m_Busy[at], reach);
    }
    // The list may change under a child's pre-render; each step looks at it again.
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        SChildFrame* frame = ChildFrameInStep();
        const bool entered = frame != nullptr;
        // Children whose pre-render would take the same numbers as last frame and set nothing new are passed
        // by: their drawables keep the orders they gave them. The children of a run of idle ones took their
        // orders one after another in the walk that last visited or passed each (a walk leaves every idle
        // child's orders its own, and an edit that would open a gap in a run clears a bit in it), so the
        // run's first entry tells whether the run still fits and its last where it ends.
        if (entered && frame->m_Idle.Test(SChildIdleBits::kRender, i))
        {
            const size_t end = frame->m_Idle.NextBusy(SChildIdleBits::kRender, i, m_Children.size());
            if (frame->m_Entries[i].m_FirstOrder == orders.Peek())
            {
                const SChildFrameEntry& last = frame->m_Entries[end - 1];
                orders.Skip(last.m_FirstOrder + last.m_OrderCount - orders.Peek());
                i = end - 1;
                continue;
            }
        }
        orders.Hand();
        CHierarchyObject* child = entered ? frame->KeptAt(i) : nullptr;
        if (entered)
        {
            if (child == nullptr)
                fetcher.Visiting(i);
            // Set again only when this visit records the orders it takes, so that no idle child keeps
            // another walk's orders.
            frame->m_Idle.Reset(SChildIdleBits::kRender, i);
        }
        if (child == nullptr)
            child = m_Children[i];
        child->m_RenderClearedForCaches = false;
        const bool record = entered && child->MayIdleForRender();
        const int32_t first = record ? orders.Peek() : 0;
        // No list anywhere changed meanwhile: the child is where it was, without a read of the list.
        const uint32_t listStamp = GetChildListStamp();
        // A class that keeps the scene's pre-render is called without its table: in a large scene that is
        // one line less of each object the walk visits.
        if (!record)
            child->RefreshRenderState();
        else if (CHierarchyObject2D* child2D = child->m_pAs2D)
            child2D->CHierarchyObject2D::RefreshRenderState();
        else if ((child->m_WalkTraits & kWalkKeepsRender) == 0)
            child->RefreshRenderState();
        else
            child->CHierarchyObject::RefreshRenderState();
        orders.Forget();
        // The child's pre-render may have replaced the record, or taken the child from the list.
        frame = ChildFrameInStep();
        const bool stayed =
            GetChildListStamp() == listStamp || (i < m_Children.size() && m_Children[i] == child);
        if (stayed)
            seen = std::max(seen, 0) | (child->m_pAs2D != nullptr ? SChildFrame::kSeen2D : 0) |
                   (!record ? SChildFrame::kSeenTable : 0);
        if (!stayed || frame == nullptr)
            continue;
        const int64_t taken = record ? static_cast<int64_t>(orders.Peek()) - first : -1;
        if (!record || !child->IsIdleForRender() || taken < 0 || taken > UINT16_MAX)
        {
            // A child passed by as idle until its run no longer fitted is busy now as well.
            frame->NoteBusy(i, child);
            continue;
        }
        SChildFrameEntry& entry = frame->m_Entries[i];
        entry.m_FirstOrder = first;
        entry.m_OrderCount = static_cast<uint16_t>(taken);
        frame->m_Idle.Set(SChildIdleBits::kRender, i);
        child->m_FrameSlot = static_cast<uint32_t>(i);
        child->m_FrameSlotStamp = frame->m_PlaceStamp;
        child->m_FrameIdleNoted = true;
    }
    orders.Hand();
    m_ChildrenRenderIdle = ChildFrameInStep() != nullptr &&
                           m_pChildFrame->m_Idle.AllIdle(SChildIdleBits::kRender, m_Children.size());
    if (SChildFrame* after = ChildFrameInStep(); after != nullptr)
    {
        if (seen >= 0)
            after->m_ChildrenSeen[SChildIdleBits::kRender] = static_cast<uint8_t>(seen);
        if (after->m_BusyKnown && after->m_BusyCount != 0)
            after->CollectBusy(m_Children);
    }
}

void CHierarchyObject::SetRenderScene(const std::shared_ptr<IGfxScene2D>& scene, bool recurse)
{
    if (!recurse)
        return;
    for (CHierarchyObject* child : m_Children)
        child->SetRenderScene(scene, true);
}

void CHierarchyObject::InvalidateTransformation()
{
    for (CHierarchyObject* child : m_Children)
        child->InvalidateTransformation();
}

const matrix4& CHierarchyObject::GetTransformation()
{
    static const matrix4 s_Identity;
    return s_Identity;
}

std::shared_ptr<IGfxObject2D> CHierarchyObject::AddGfx(int32_t /*kind*/)
{
    TV_LOG_WARNING(2, "Can't add gfx to this class (%s)", GetClassName().data());
    return {};
}

void CHierarchyObject::RemoveGfx(const std::shared_ptr<IGfxObject2D>& /*drawable*/)
{
    TV_LOG_WARNING(2, "This class can't have gfx (%s)", GetClassName().data());
}

void CHierarchyObject::RemoveAllGfx()
{
    TV_LOG_WARNING(2, "This class can't have gfx (%s)", GetClassName().data());
}

// ---- Hit testing ---------------------------------------------------------------------------------------

namespace
{
// A widget that takes input now; anything else answers false.
bool AcceptsInput(const CHierarchyObject& object, const CWidget* widget)
{
    (void)object;
    if (widget == nullptr || !widget->IsInputEnabled())
        return false;
    if (std::shared_ptr<IHierarchyInput> input = GetHierarchyInput())
    {
        if (std::shared_ptr<IWidgetsInputManager> manager = input->GetWidgetsInputManager())
        {
            if (IActiveWidgetsFilter* filter = manager->GetActiveWidgetsFilter())
                return filter->IsWidgetAllowed(widget);
        }
    }
    return true;
}

constexpr size_t kHitTestLookAhead = 4;

// The lines a hit test reads of a scene object lie across its first few hundred bytes (flags, parent, size,
// the inverse transformation, a widget's active area); a hint past the object's end is harmless.
void PrefetchForHitTest(const CHierarchyObject* object)
{
    const char* bytes = reinterpret_cast<const char*>(object);
    for (size_t offset = 0; offset < 576; offset += 64)
        __builtin_prefetch(bytes + offset);
}

const CWidget* AsWidget(const CHierarchyObject& object)
{
    return object.IsKindOf(CWidget::GetStaticTypeInfoPtr()) ? static_cast<const CWidget*>(&object) : nullptr;
}
} // namespace

std::shared_ptr<CHierarchyObject> CHierarchyObject::HitTestChildren(const vec2& point, bool force, bool& hit)
{
    const bool ownHit = HitTest(point);
    for (size_t i = m_Children.size(); i > 0; --i)
    {
        if (i > m_Children.size())
            continue;
        // The search waits on each child's object for most of its time; the children a few steps on are asked
        // for now, so their memory arrives while this one is tested.
        if (i > kHitTestLookAhead)
            PrefetchForHitTest(m_Children[i - 1 - kHitTestLookAhead]);
        CHierarchyObject* child = m_Children[i - 1];
        const bool visible = child->IsVisible();
        if (force || (visible && child->IsEnabled()))
        {
            bool childHit = false;
            std::shared_ptr<CHierarchyObject> found = child->HitTestChildren(point, force, childHit);
            if (childHit)
            {
                hit = true;
                return found;
            }
        }
        else if (visible && child->HitTest(point))
        {
            const CWidget* widget = AsWidget(*child);
            if (widget == nullptr || AcceptsInput(*child, widget))
            {
                hit = true;
                return {};
            }
        }
    }
    if (!ownHit)
    {
        hit = false;
        return {};
    }
    const CWidget* widget = AsWidget(*this);
    if (widget == nullptr)
    {
        hit = false;
        return {};
    }
    if (AcceptsInput(*this, widget))
    {
        hit = true;
        return GetSelfAs<CHierarchyObject>();
    }
    return {};
}

// ---- Reflected values ----------------------------------------------------------------------------------

void CHierarchyObject::NotifyFieldChanged(const SFieldHandle& handle)
{
    NotifyFieldChanged(handle.Get());
}

void CHierarchyObject::NotifyFieldChanged(const CClassField* field)
{
    // Plain fields without a value (list fields such as "Timers") do not notify.
    if (field != nullptr && field->GetEditorKind() > kEditorKindCustom)
        OnPropertyChange(field);
}

uint32_t CHierarchyObject::GetPropertyInstanceTag() const
{
    return m_pHierarchy != nullptr ? m_pHierarchy->GetInstanceTag() : 0;
}

bool CHierarchyObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    auto timers = type->AddField(SetFieldFlags(CreateField("", "Timers"), kFieldCustom));
    SetFieldFlags(SetFieldDropDownFactory(timers, &TimerClassDropDown), kFieldReadOnly);
    type->AddFunction(
        CreateFunction("GetChildCount", &CHierarchyObject::GetChildCount, kFunctionTextCallable));
    return true;
}

// ---- Sounds and achievement events -----------------------------------------------------------------------

std::shared_ptr<CSoundInstance> CHierarchyObject::FindSound(const std::string& soundName) const
{
    std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager;
    return sounds && !soundName.empty() ? sounds->Play(soundName, false) : nullptr;
}

void CHierarchyObject::QueueAchievementEvent(SAchievementEvent& event, float time) const
{
    std::shared_ptr<IHierarchyProject> project = GetProject();
    std::shared_ptr<IAchievementSink> achievements = project ? project->GetAchievements() : nullptr;
    if (!achievements)
        return;
    if (time >= 0.0f)
    {
        event.Time = time;
        event.HasTime = true;
    }
    achievements->Notify(event);
}

void CHierarchyObject::ReportAchievementEvent(const std::shared_ptr<CRttiClass>& source, int32_t event,
                                              int32_t category, float time) const
{
    SAchievementEvent record(source, event, category);
    QueueAchievementEvent(record, time);
}

void CHierarchyObject::ReportAchievementEvent(const std::shared_ptr<CRttiClass>& source, int32_t event,
                                              int32_t category, const std::shared_ptr<CRttiClass>& subject,
                                              float time) const
{
    SAchievementEvent record(source, event, category, subject);
    QueueAchievementEvent(record, time);
}

void CHierarchyObject::ReportAchievementEvent(const std::shared_ptr<CRttiClass>& source, int32_t event,
                                              int32_t attribute, int32_t category,
                                              const std::shared_ptr<CRttiClass>& subject, float time) const
{
    SAchievementEvent record(source, event, attribute, category, subject);
    QueueAchievementEvent(record, time);
}
} // namespace Tovra
