#pragma once
// The depth-first pre-order walk over a subtree that every whole-tree operation uses: an object, then its
// first child with that child's subtree, then its second child, and so on. It holds weak pointers only, so
// objects destroyed during the walk are skipped.

#include <memory>
#include <vector>

namespace Tovra
{
class CHierarchyObject;
class CRttiClass;

class CHierarchyIterator
{
public:
    CHierarchyIterator() = default;
    explicit CHierarchyIterator(const std::shared_ptr<CHierarchyObject>& start) { Start(start); }
    CHierarchyIterator(const CHierarchyIterator&) = default;
    CHierarchyIterator& operator=(const CHierarchyIterator&) = default;
    // A move takes the stack along; the one moved from keeps none to give back.
    CHierarchyIterator(CHierarchyIterator&&) = default;
    CHierarchyIterator& operator=(CHierarchyIterator&&) = default;
    ~CHierarchyIterator();

    void Start(const std::shared_ptr<CHierarchyObject>& start);
    std::shared_ptr<CHierarchyObject> GetCurrent() const;
    void Advance();
    // Right after the current object was visited: leaves its children out of the walk. False when the
    // current object is gone or has no child.
    bool SkipChildren();

private:
    // An object to visit and its own weak pointer: a copy of that is the one reference a pending object
    // takes, where a weak pointer made from a shared one took three and a checked downcast.
    struct SPending
    {
        CHierarchyObject* m_Object = nullptr;
        std::weak_ptr<CRttiClass> m_Self;
    };
    void PushChildren(const CHierarchyObject& object);
    // A stack of a finished walk for the next one to start with (an empty one where none is kept), and the
    // stack of one that ends given back.
    static std::vector<SPending> TakeSpareStack();
    static void KeepSpareStack(std::vector<SPending>& stack);

    SPending m_Current;
    std::vector<SPending> m_Pending;
    // The child-list stamp under which every pending object was listed alive; 0 once it has changed.
    uint32_t m_ListedStamp = 0;
};
} // namespace Tovra
