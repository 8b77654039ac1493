#pragma once
// What the property-change actions share: set one property of a 2-D object through its own setter, for
// one target and one value, or for a list of targets paired by position with a list of values (the last
// value serves every further target).

#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra::ChangeProperty
{

template <class T, class Value>
bool SetOnTarget(const reference_ptr<CHierarchyObject2D>& target, const Value& value, void (CHierarchyObject2D::*setter)(T))
{
    std::shared_ptr<CHierarchyObject2D> object = target.lock();
    if (!object)
        return false;
    ((*object).*setter)(value);
    return true;
}

template <class T, class Value>
bool SetOnTargets(const CActionLogic& action, const std::vector<reference_ptr<CHierarchyObject2D>>& targets,
                  const std::vector<Value>& values, void (CHierarchyObject2D::*setter)(T))
{
    // Emptied after loading (an editor can): no value to give, so no target changes.
    if (values.empty())
    {
        if (!targets.empty())
            TV_LOG_WARNING(1, "No values in %s: no target changed", action.GetPath().c_str());
        return true;
    }
    for (size_t i = 0; i < targets.size(); ++i)
    {
        std::shared_ptr<CHierarchyObject2D> object = targets[i].lock();
        if (!object)
        {
            TV_LOG_WARNING(1, "Incorrect target in %s", action.GetPath().c_str());
            continue;
        }
        ((*object).*setter)(values[i < values.size() ? i : values.size() - 1]);
    }
    return true;
}

// Older scenes stored a single target and value under the list classes' names.
inline std::shared_ptr<CClassField> FindListLegacyField(const std::string& name, const std::shared_ptr<CClassField>& targets,
                                                        const std::shared_ptr<CClassField>& values)
{
    if (name == "Target")
        return targets;
    if (name == "Value")
        return values;
    return nullptr;
}
} // namespace Tovra::ChangeProperty
