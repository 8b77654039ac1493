#pragma once
// A named, reusable action list "OnTrigger" that trigger actions and other objects fire by reference (the
// HUD's wrong-item feedback, a diary tab's quit actions). It is not an action itself: it has no conditions
// and fires only through Fire. "Only Once" lets it fire once; "Was executed" records that it did and is
// saved with the game.

#include <cstdint>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CCustomAction : public CHierarchyObject
{
    TV_RTTI_CLASS(CCustomAction, CHierarchyObject)

public:
    // Bits of the flag-field word (file format).
    static constexpr uint32_t kOnceBit = 0x400;
    static constexpr uint32_t kExecutedBit = 0x800;

    // Fires "OnTrigger" unless it runs once and has run; true when an entry fired. A dry run never uses
    // up a once-only list.
    virtual bool Fire(bool dryRun);

    bool IsOnlyOnce() const { return (m_BoolFields & kOnceBit) != 0; }
    bool WasExecuted() const { return (m_BoolFields & kExecutedBit) != 0; }
};
} // namespace Tovra
