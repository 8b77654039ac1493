#pragma once
// Whether the current game content is of a type: 0 standard, 1 CE, 2 extras (the project says 4 without a
// current content).

#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CIsInGameContentCondition : public CCondition
{
    TV_RTTI_CLASS(CIsInGameContentCondition, CCondition)

public:
    bool CheckCondition() override;

    void SetContentType(int32_t contentType) { m_ContentType = contentType; }

private:
    int32_t m_ContentType = 0;
};
} // namespace Tovra
