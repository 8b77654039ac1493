#pragma once
// A named, reusable list of conditions defined once in the hierarchy and asked through check-custom
// conditions. It is not a condition itself, so a condition list that holds it skips it.

#include <cstdint>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CCustomCondition : public CHierarchyObject
{
    TV_RTTI_CLASS(CCustomCondition, CHierarchyObject)

public:
    static constexpr uint32_t kAllConditionsBit = 0x20000000;

    // Its list with its own all-or-any flag. Asked again while it is being evaluated (its list reaches
    // itself through checks and groups) it answers false instead of recursing without end, and says so once.
    virtual bool IsFulfilled();

    bool IsAllRequired() const { return (m_BoolFields & kAllConditionsBit) != 0; }
    void SetAllRequired(bool all)
    {
        SetBoolFields(all ? m_BoolFields | kAllConditionsBit : m_BoolFields & ~kAllConditionsBit);
    }

private:
    bool m_Evaluating = false;
    bool m_SelfCheckReported = false;
};
} // namespace Tovra
