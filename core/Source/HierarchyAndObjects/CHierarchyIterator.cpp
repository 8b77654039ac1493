#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"

namespace Tovra
{
void CHierarchyIterator::Start(const std::shared_ptr<CHierarchyObject>& start)
{
    m_Pending.clear();
    m_Pending.reserve(128);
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
