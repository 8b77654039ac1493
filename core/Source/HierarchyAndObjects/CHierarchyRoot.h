#pragma once
// The root object of every hierarchy: a parentless scene object that names itself after its hierarchy and
// raises the location events of the whole scene. Its two flags are saved with the game, so the first-visit
// event is raised once per playthrough.

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CHierarchyRoot : public CHierarchyObject
{
    TV_RTTI_CLASS(CHierarchyRoot, CHierarchyObject)

public:
    static constexpr uint32_t kFirstEnterBit = 0x1;
    static constexpr uint32_t kFirstEnterPassedBit = 0x2;

    CHierarchyRoot();

    // The hierarchy's name when it has one; the root's own name otherwise.
    const std::string& GetName() const override;
    void SetParent(CHierarchyObject* parent) override;
    void EnterLocation() override;
    void LeaveLocation() override;

    bool IsFirstEnterFlag() const { return (m_BoolFields & kFirstEnterBit) != 0; }
    bool IsFirstEnterPassed() const { return (m_BoolFields & kFirstEnterPassedBit) != 0; }
};
} // namespace Tovra
