#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
void CHierarchyIterator::Start(const std::shared_ptr<CHierarchyObject>& start)
{
    m_Pending.clear();
    m_Pending.reserve(128);
    m_Current = start;
    if (start)
        PushChildren(*start);
}

void CHierarchyIterator::PushChildren(const CHierarchyObject& object)
{
    // Last child first, so child 0 ends on top of the stack.
    for (uint32_t i = object.GetChildCount(); i > 0; --i)
    {
        if (CHierarchyObject* child = object.GetChildPtr(i - 1))
            m_Pending.push_back(child->GetSelfAs<CHierarchyObject>());
    }
}

void CHierarchyIterator::Advance()
{
    while (!m_Pending.empty())
    {
        std::shared_ptr<CHierarchyObject> next = m_Pending.back().lock();
        m_Pending.pop_back();
        if (next)
        {
            m_Current = next;
            PushChildren(*next);
            return;
        }
    }
    m_Current.reset();
}

bool CHierarchyIterator::SkipChildren()
{
    std::shared_ptr<CHierarchyObject> current = m_Current.lock();
    if (!current || current->GetChildCount() == 0)
        return false;
    CHierarchyObject* lastChild = current->GetChildPtr(current->GetChildCount() - 1);
    for (size_t i = m_Pending.size(); i > 0; --i)
    {
        if (m_Pending[i - 1].lock().get() == lastChild)
        {
            m_Pending.erase(m_Pending.begin() + static_cast<std::ptrdiff_t>(i - 1), m_Pending.end());
            return true;
        }
    }
    return false;
}
} // namespace Tovra
