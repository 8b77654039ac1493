#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"

#include <mutex>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"

namespace Tovra
{
namespace
{
// Every whole-tree operation walks with a stack of its own: a location's switch leaves, unloads, loads and
// enters, each walk taking a stack of a hundred entries from the heap and giving it back. The stacks of
// finished walks are kept for the next ones, a few for walks nested in a visit or running on other threads.
constexpr size_t kKeptStacks = 4;
// A stack a very wide tree grew is left to the heap rather than held for the process.
constexpr size_t kLargestKeptStack = 16384;
constexpr size_t kFirstStackRoom = 128;

template <class Stack>
struct SSpareStacks
{
    std::mutex m_Lock;
    Stack m_Stacks[kKeptStacks];
    size_t m_Count = 0;
};

template <class Stack>
SSpareStacks<Stack>& SpareStacks()
{
    // Never destroyed: a walk may end after the statics, and a global reaches what it keeps.
    static SSpareStacks<Stack>* const s_Spare = new SSpareStacks<Stack>();
    return *s_Spare;
}
} // namespace

CHierarchyIterator::~CHierarchyIterator()
{
    if (m_Pending.capacity() != 0)
        KeepSpareStack(m_Pending);
}

std::vector<CHierarchyIterator::SPending> CHierarchyIterator::TakeSpareStack()
{
    auto& spare = SpareStacks<std::vector<SPending>>();
    const std::lock_guard<std::mutex> lock(spare.m_Lock);
    if (spare.m_Count == 0)
        return {};
    return std::move(spare.m_Stacks[--spare.m_Count]);
}

void CHierarchyIterator::KeepSpareStack(std::vector<SPending>& stack)
{
    // A kept stack holds no weak pointer: each would keep its object's block from the heap.
    stack.clear();
    if (stack.capacity() > kLargestKeptStack)
        return;
    auto& spare = SpareStacks<std::vector<SPending>>();
    const std::lock_guard<std::mutex> lock(spare.m_Lock);
    if (spare.m_Count < kKeptStacks)
        spare.m_Stacks[spare.m_Count++] = std::move(stack);
}

void CHierarchyIterator::Start(const std::shared_ptr<CHierarchyObject>& start)
{
    m_Pending.clear();
    if (m_Pending.capacity() == 0)
    {
        m_Pending = TakeSpareStack();
        if (m_Pending.capacity() == 0)
            m_Pending.reserve(kFirstStackRoom);
    }
    // The start is held as it was given, whatever its own pointer says.
    m_Current = SPending{start.get(), std::weak_ptr<CRttiClass>(start)};
    m_ListedStamp = GetChildListStamp();
    if (start)
        PushChildren(*start);
}

std::shared_ptr<CHierarchyObject> CHierarchyIterator::GetCurrent() const
{
    // The pointer is the object's whenever the lock succeeds: the object is alive, and it is the one whose
    // weak pointer was taken.
    std::shared_ptr<CRttiClass> self = m_Current.m_Self.lock();
    if (!self)
        return {};
    return std::shared_ptr<CHierarchyObject>(std::move(self), m_Current.m_Object);
}

void CHierarchyIterator::PushChildren(const CHierarchyObject& object)
{
    // Last child first, so child 0 ends on top of the stack.
    const std::vector<CHierarchyObject*>& children = object.m_Children;
    for (size_t i = children.size(); i > 0; --i)
    {
        if (CHierarchyObject* child = children[i - 1])
            m_Pending.push_back(SPending{child, child->GetWeakSelf()});
    }
}

void CHierarchyIterator::Advance()
{
    // An object leaves its parent's list before it ends, and that changes the stamp: while the stamp is the
    // one of when every pending object was listed alive, the next one is alive without a lock. Once it has
    // changed, each is asked again for the rest of the walk.
    if (m_ListedStamp != 0 && GetChildListStamp() != m_ListedStamp)
        m_ListedStamp = 0;
    while (!m_Pending.empty())
    {
        SPending next = std::move(m_Pending.back());
        m_Pending.pop_back();
        if (m_ListedStamp != 0)
        {
            m_Current = std::move(next);
            PushChildren(*m_Current.m_Object);
            return;
        }
        // A pending object whose pointer expired is gone; the lock keeps one still owned while its
        // children are listed.
        if (const std::shared_ptr<CRttiClass> alive = next.m_Self.lock())
        {
            m_Current = std::move(next);
            PushChildren(*m_Current.m_Object);
            return;
        }
    }
    m_Current = SPending{};
}

bool CHierarchyIterator::SkipChildren()
{
    std::shared_ptr<CHierarchyObject> current = GetCurrent();
    if (!current || current->GetChildCount() == 0)
        return false;
    CHierarchyObject* lastChild = current->GetChildPtr(current->GetChildCount() - 1);
    for (size_t i = m_Pending.size(); i > 0; --i)
    {
        const SPending& pending = m_Pending[i - 1];
        if (pending.m_Object == lastChild && !pending.m_Self.expired())
        {
            m_Pending.erase(m_Pending.begin() + static_cast<std::ptrdiff_t>(i - 1), m_Pending.end());
            return true;
        }
    }
    return false;
}
} // namespace Tovra
