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
    // Whether the active player has a save of the content (0 main game, 1 bonus chapter, 2 extras) that
    // passes the check, or else its backup that does; false without an active player.
    static bool SaveExists(int32_t contentType);

    void SetContentType(int32_t contentType) { m_ContentType = contentType; }

private:
    int32_t m_ContentType = 0;
};
} // namespace Tovra
