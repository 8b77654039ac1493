#pragma once
// A class's list of members of one kind, read by a derived class that adds none of its own as it is: most of
// the classes a run builds add no functions or triggers, and a copy of the base's list for each was a
// counted pointer per member and a block per class. The first change of a list another class reads makes
// it this class's own copy; the other keeps the list as it was when it took it, as a copy would have.

#include <cstddef>
#include <memory>
#include <vector>

namespace Tovra
{
template <class T>
class CSharedMemberList
{
public:
    const std::vector<T>& Get() const { return m_List ? *m_List : Empty(); }
    size_t Size() const { return m_List ? m_List->size() : 0; }
    bool IsEmpty() const { return Size() == 0; }

    // Reads the other's list until either changes.
    void Share(const CSharedMemberList& other) { m_List = other.m_List; }

    // The list to change, this class's own, with room for `room` more members when it has to be made.
    std::vector<T>& Change(size_t room = 0)
    {
        if (!m_List)
        {
            m_List = std::make_shared<std::vector<T>>();
            m_List->reserve(room);
        }
        else if (m_List.use_count() > 1)
        {
            auto own = std::make_shared<std::vector<T>>();
            own->reserve(m_List->size() + room);
            own->insert(own->end(), m_List->begin(), m_List->end());
            m_List = std::move(own);
        }
        return *m_List;
    }

    // Whether this list and the other are one (for tests).
    bool SharesWith(const CSharedMemberList& other) const { return m_List && m_List == other.m_List; }

private:
    static const std::vector<T>& Empty()
    {
        static const std::vector<T> none;
        return none;
    }

    // Null while the list is empty.
    std::shared_ptr<std::vector<T>> m_List;
};
} // namespace Tovra
