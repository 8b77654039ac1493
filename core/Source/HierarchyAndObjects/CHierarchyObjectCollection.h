#pragma once
// The list that object queries return; always held by shared pointer and never handed out empty.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Source/HierarchyAndObjects/IHierarchyObjectCollection.h"

namespace Tovra
{
class CClassField;
class CClassTypeInfo;
class CTypeInfo;

class CHierarchyObjectCollection final : public IHierarchyObjectCollection
{
public:
    uint32_t GetCount() const override { return static_cast<uint32_t>(m_Objects.size()); }
    std::shared_ptr<CHierarchyObject> GetAt(uint32_t index) const override;
    void Append(const IHierarchyObjectCollection& other) override;
    void Add(const std::shared_ptr<CHierarchyObject>& object) { m_Objects.push_back(object); }
    const std::vector<std::shared_ptr<CHierarchyObject>>& GetObjects() const { return m_Objects; }

private:
    std::vector<std::shared_ptr<CHierarchyObject>> m_Objects;
};

// The members of a list field of the parent that are of the class (every object when no class is given):
// the children of the parent's child named after the field, then the parent's children named after the
// field followed by "_". Never an empty pointer.
std::shared_ptr<CHierarchyObjectCollection>
FindObjectGroup(const CHierarchyObject* parent, const CClassField* field, const CClassTypeInfo* classType);
// The same walk without a collection, for callers that must not allocate: visit is called for each member in
// the order FindObjectGroup lists them (the container child's children, then the parent's children named
// "<name>_..."), with context passed through; a null type takes every class.
void VisitObjectGroup(const CHierarchyObject& parent, std::string_view name, const CTypeInfo* type,
                      void (*visit)(CHierarchyObject& member, void* context), void* context);

namespace ChildListStampDetail
{
// Starts above 0, so a holder that has never collected (stamp 0) always collects once.
extern std::atomic<uint32_t> g_Stamp;
} // namespace ChildListStampDetail

// A stamp that changes whenever a child list of any object changes or an object is renamed: the members of
// a list field collected while the stamp stays the same are still its members. Read inline: per-frame loops
// check it after every change notification they send.
inline uint32_t GetChildListStamp()
{
    return ChildListStampDetail::g_Stamp.load(std::memory_order_acquire);
}
// Changes are made under the child-list lock, which orders them, so that a change is a plain store rather
// than a locked operation: every object made and every object ended changes it.
void ChangeChildListStamp();
// For a caller that holds the child-list lock already, as every edit of a list does.
void ChangeChildListStampUnderListLock();
} // namespace Tovra
