#pragma once
// The members of an owner's condition list, collected once and asked again while no child list changes
// anywhere and no object is renamed: an owner that asks its list at every hover then walks no children and
// compares no names. The answer is the one CHierarchyObject::CheckConditionsOfListField gives; when every
// condition the walk asked said its answer may be kept, the answer itself is kept while the object state
// stamp stays the same too, and a hover then reads no condition at all.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/RTTI/ObjectStateStamp.h"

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
    // one does; an empty list holds. The kept answer is told in place: an owner asks at every hover.
    bool Check(CHierarchyObject& owner, const std::string& listName, bool requireAll)
    {
        if (HoldsKeptAnswer(owner, requireAll))
            return m_Answer;
        return CheckAgain(owner, listName, requireAll);
    }
    // Whether Check would give the kept answer (KeptAnswer) without asking anything: an owner may ask this
    // before it works out what Check needs.
    bool HoldsKeptAnswer(const CHierarchyObject& owner, bool requireAll) const
    {
        // A kept answer has a stamp above 0, which the object state stamp has always passed.
        return m_AnswerStamp == GetObjectStateStamp() && m_Stamp == GetChildListStamp() &&
               m_Owner == &owner && m_AnswerRequiresAll == requireAll;
    }
    bool KeptAnswer() const { return m_Answer; }
    void Clear()
    {
        m_Stamp = 0;
        m_AnswerStamp = 0;
        m_Owner = nullptr;
        m_Members.clear();
    }

private:
    // Check without a kept answer that still holds: the members collected again when a list changed, then
    // asked.
    bool CheckAgain(CHierarchyObject& owner, const std::string& listName, bool requireAll);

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
