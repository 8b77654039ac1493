#pragma once
// The depth-first pre-order walk over a subtree that every whole-tree operation uses: an object, then its
// first child with that child's subtree, then its second child, and so on. It holds weak pointers only, so
// objects destroyed during the walk are skipped.

#include <memory>
#include <vector>

namespace Tovra
{
class CHierarchyObject;

class CHierarchyIterator
{
public:
    CHierarchyIterator() = default;
    explicit CHierarchyIterator(const std::shared_ptr<CHierarchyObject>& start) { Start(start); }

    void Start(const std::shared_ptr<CHierarchyObject>& start);
    std::shared_ptr<CHierarchyObject> GetCurrent() const { return m_Current.lock(); }
    void Advance();
    // Right after the current object was visited: leaves its children out of the walk. False when the
    // current object is gone or has no child.
    bool SkipChildren();

private:
    void PushChildren(const CHierarchyObject& object);

    std::weak_ptr<CHierarchyObject> m_Current;
    std::vector<std::weak_ptr<CHierarchyObject>> m_Pending;
};
} // namespace Tovra
