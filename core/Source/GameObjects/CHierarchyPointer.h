#pragma once
// Objects that tie a hierarchy to others. CHierarchyPointer names another hierarchy of the project (lists
// of locations keep them as children). CHierarchySwitchController follows the travel map's open-close
// progress: at the closed end it switches through its "Back Switcher", at the open end through its "Map
// Switcher".

#include <memory>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/GameMap/CGameMap.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CHierarchySwitcher;
class CProject_Hierarchy;

class CHierarchyPointer : public CHierarchyObject
{
    TV_RTTI_CLASS(CHierarchyPointer, CHierarchyObject)

public:
    // Empty when the target is not a hierarchy of the project.
    std::shared_ptr<CProject_Hierarchy> GetTarget() const;
    void SetTarget(const std::shared_ptr<CProject_Hierarchy>& target);

private:
    reference_ptr<CProject_Hierarchy> m_Target;
};

class CHierarchySwitchController : public CProgressControler
{
    TV_RTTI_CLASS(CHierarchySwitchController, CProgressControler)

public:
    float GetDuration() const override { return 0.0f; }
    void ApplyProgress(float progress, const std::shared_ptr<CHierarchyObject>& target) override;
    void SetSwitchers(const std::shared_ptr<CHierarchySwitcher>& back, const std::shared_ptr<CHierarchySwitcher>& map);

private:
    reference_ptr<CHierarchySwitcher> m_BackSwitcher;
    reference_ptr<CHierarchySwitcher> m_MapSwitcher;
};
} // namespace Tovra
