#pragma once
// Compares the player's progress counter of a content with a reference value. Kept for old content: the
// editor lists it as deprecated.

#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CGameProgressCondition : public CCondition
{
    TV_RTTI_CLASS(CGameProgressCondition, CCondition)

public:
    bool CheckCondition() override;

    // Methods: 0 less than, 1 at most, 2 equal, 3 at least, 4 greater than the reference value.
    void Set(int32_t compareMethod, int32_t contentType, int32_t referenceValue)
    {
        m_CompareMethod = compareMethod;
        m_ContentType = contentType;
        m_ReferenceValue = referenceValue;
    }

private:
    int32_t m_ReferenceValue = 0;
    int32_t m_CompareMethod = 0;
    int32_t m_ContentType = 0;
};
} // namespace Tovra
