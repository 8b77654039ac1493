#pragma once
// What the scene asks of the members of an object's lists (CHierarchyObjectLists.cpp): the actions of an
// event list are fired in list order, the conditions of a condition list are asked whether they hold. The
// game's action and condition base classes implement these and hand them out through
// CHierarchyObject::AsListAction and AsListCondition; a list member that is neither is passed over.

namespace Tovra
{
class IListAction
{
public:
    virtual ~IListAction() = default;
    // Fires the action once its own conditions agree; false when it did not fire.
    virtual bool FireAction() = 0;
};

class IListCondition
{
public:
    virtual ~IListCondition() = default;
    virtual bool IsFulfilled() = 0;
};
} // namespace Tovra
