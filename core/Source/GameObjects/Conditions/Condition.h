#pragma once
// A condition answers one yes-or-no question about the game state for the owner of the list it sits in;
// it never acts. Owners ask it through IsFulfilled, which applies "Reverse" once; each kind answers its
// raw test in CheckCondition.

#include <cstdint>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IObjectLists.h"

namespace Tovra
{
class CCondition : public CHierarchyObject, public IListCondition
{
    TV_RTTI_CLASS(CCondition, CHierarchyObject)

public:
    // Bits of the flag-field word, saved whole by the object stream: the masks are file format.
    static constexpr uint32_t kReverseBit = 0x00800000;
    static constexpr uint32_t kAllConditionsBit = 0x20000000;

    // Game-progression status bits a condition reports about its action.
    static constexpr uint32_t kMakesGameProgression = 1;
    static constexpr uint32_t kMakesNoGameProgression = 2;

    bool IsFulfilled() override;
    IListCondition* AsListCondition() override { return this; }
    virtual uint32_t GetGameProgressionStatus() { return 0; }
    // The raw test without "Reverse". A plain condition answers its "Reverse" flag, so it is never
    // fulfilled, reversed or not.
    virtual bool CheckCondition() { return IsReversed(); }

    // A refresh of the render state does not descend into conditions: they draw nothing.
    void RefreshRenderState() override {}

    bool IsReversed() const { return (m_BoolFields & kReverseBit) != 0; }
    void SetReversed(bool reversed)
    {
        SetBoolFields(reversed ? m_BoolFields | kReverseBit : m_BoolFields & ~kReverseBit);
    }
};
} // namespace Tovra
