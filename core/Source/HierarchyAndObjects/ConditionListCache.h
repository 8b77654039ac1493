#pragma once
// The members of an owner's condition list, collected once and asked again while no child list changes
// anywhere and no object is renamed: an owner that asks its list at every hover then walks no children and
// compares no names. The answer is the one CHierarchyObject::CheckConditionsOfListField gives; when every
// condition the walk asked said its answer may be kept, the answer itself is kept while the object state
// stamp stays the same too, and a hover then reads no condition at all.

#include <cstdint>
#include <string>
#include <vector>

namespace Tovra
{
class CHierarchyObject;
class IListCondition;

class CConditionListCache
{
public:
    CConditionListCache() = default;
    // A copy goes with another owner, whose members it collects for itself.
    CConditionListCache(const CConditionListCache&) {}
    CConditionListCache& operator=(const CConditionListCache&)
    {
        Clear();
        return *this;
    }

    // The owner's list of the name (the same name at every call): every condition holds (requireAll) or
    // one does; an empty list holds.
    bool Check(CHierarchyObject& owner, const std::string& listName, bool requireAll);
    void Clear()
    {
        m_Stamp = 0;
        m_AnswerStamp = 0;
        m_Owner = nullptr;
        m_Members.clear();
    }

private:
    uint32_t m_Stamp = 0;
    // The object state stamp the kept answer was worked out at; 0 while none is kept.
    uint64_t m_AnswerStamp = 0;
    bool m_Answer = true;
    bool m_AnswerRequiresAll = true;
    const CHierarchyObject* m_Owner = nullptr;
    // Each member with its condition (null for a member that is none) and whether it is held while it
    // answers, both asked once when the list is collected: a kind's answers do not change, and asking them
    // again read every member's table at each hover.
    struct SMember
    {
        CHierarchyObject* object = nullptr;
        IListCondition* condition = nullptr;
        bool hold = true;
    };
    std::vector<SMember> m_Members;
};
} // namespace Tovra
