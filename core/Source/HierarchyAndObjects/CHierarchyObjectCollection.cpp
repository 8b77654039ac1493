/*
 * Keeps the stamp that tells holders of collected lists when to collect again, and gathers the
 * members of a list field by name. FindObjectGroup settles the class and passes the field's name
 * to VisitObjectGroup, whose walk fills the new collection, so both share one matching rule and
 * one order. The walk stores nothing between calls and reads the child lists afresh each time.
 */
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/HierarchyLocks.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
std::atomic<uint32_t> ChildListStampDetail::g_Stamp{1};

[[gnu::hot]] void ChangeChildListStampUnderListLock()
{
    // Skips 0 when the counter wraps. Readers take no lock: the release store publishes the list's edit made
    // before it.
    std::atomic<uint32_t>& stamp = ChildListStampDetail::g_Stamp;
    // A relaxed load is enough because writers hold the child-list lock, so no other change can
    // come between this load and the store. From 4294967295 the sum wraps to 0 and 1 is stored.
    uint32_t next = stamp.load(std::memory_order_relaxed) + 1;
    if (next == 0)
        next = 1;
    stamp.store(next, std::memory_order_release);
}

void ChangeChildListStamp()
{
    const std::lock_guard<CRecursiveLock> lock(GetHierarchyChildListLock());
    ChangeChildListStampUnderListLock();
}

std::shared_ptr<CHierarchyObject> CHierarchyObjectCollection::GetAt(uint32_t index) const
{
    if (index >= m_Objects.size())
    {
        TV_LOG_ERROR(1, "Collection index %u out of range (%u objects)", index,
                     static_cast<uint32_t>(m_Objects.size()));
        return {};
    }
    return m_Objects[index];
}

void CHierarchyObjectCollection::Append(const IHierarchyObjectCollection& other)
{
    // Read the count once: appending a collection to itself doubles it rather than running away.
    const uint32_t count = other.GetCount();
    // GetAt returns a shared pointer by value, so growing the vector during a self-append cannot
    // invalidate the element being added.
    for (uint32_t i = 0; i < count; ++i)
        m_Objects.push_back(other.GetAt(i));
}

std::shared_ptr<CHierarchyObjectCollection>
FindObjectGroup(const CHierarchyObject* parent, const CClassField* field, const CClassTypeInfo* classType)
{
    auto collection = std::make_shared<CHierarchyObjectCollection>();
    if (parent == nullptr || field == nullptr)
        return collection;
    // The lambda captures nothing, which lets it convert to the plain function pointer; the
    // collection travels as the context instead.
    VisitObjectGroup(*parent, field->GetName(),
                     classType != nullptr ? classType : CRttiClass::GetStaticTypeInfoPtr(),
                     [](CHierarchyObject& member, void* context)
                     {
                         static_cast<CHierarchyObjectCollection*>(context)->Add(
                             member.GetSelfAs<CHierarchyObject>());
                     },
                     collection.get());
    return collection;
}

void VisitObjectGroup(const CHierarchyObject& parent, std::string_view name, const CTypeInfo* type,
                      void (*visit)(CHierarchyObject& member, void* context), void* context)
{
    if (CHierarchyObject* container = parent.FindChildPtr(name))
    {
        for (uint32_t i = 0; i < container->GetChildCount(); ++i)
        {
            CHierarchyObject* member = container->GetChildPtr(i);
            if (member != nullptr && (type == nullptr || member->IsKindOf(type)))
                visit(*member, context);
        }
    }
    const size_t length = name.size();
    for (uint32_t i = 0; i < parent.GetChildCount(); ++i)
    {
        CHierarchyObject* member = parent.GetChildPtr(i);
        if (member == nullptr || (type != nullptr && !member->IsKindOf(type)))
            continue;
        const std::string& memberName = member->GetName();
        // The size test must come first, as it keeps the index in range. For the name "Item",
        // "Item_2" has '_' at index 4 and matches; "Items_2" has 's' there and does not, and
        // "Item" itself is too short.
        if (memberName.size() > length && memberName[length] == '_' && memberName.compare(0, length, name) == 0)
            visit(*member, context);
    }
}
} // namespace Tovra
