#pragma once
// Whether the player has a usable save of a content: the main save, or else its "_bak" copy, exists and
// passes the file system's integrity check.

#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CSaveExistsCondition : public CCondition
{
    TV_RTTI_CLASS(CSaveExistsCondition, CCondition)

public:
    bool CheckCondition() override;

    void SetContentType(int32_t contentType) { m_ContentType = contentType; }

private:
    int32_t m_ContentType = 0;
};
} // namespace Tovra
