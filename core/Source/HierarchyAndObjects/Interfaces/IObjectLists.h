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
    // FireAction for a caller that holds the action's object for the whole firing, as an event list holds
    // each of its actions: the action need not take a reference of its own as well.
    virtual bool FireHeldAction() { return FireAction(); }
};

class IListCondition
{
public:
    virtual ~IListCondition() = default;
    virtual bool IsFulfilled() = 0;
    // True for a kind whose answer only reads the objects it names and runs no game code: asking it cannot
    // end it, and a list's walk need not hold it while it answers.
    virtual bool AnswersWithoutActing() const { return false; }
    // IsFulfilled, telling whether the answer may be kept while the object state stamp
    // (core/Source/RTTI/ObjectStateStamp.h) stays the same: only for a kind whose answer reads nothing but
    // whether its targets live and fields the stamp follows (none a track writes in place, as it writes
    // floats), and that did nothing else while answering (no log line).
    virtual bool IsFulfilledKeeping(bool& keep)
    {
        keep = false;
        return IsFulfilled();
    }
};
} // namespace Tovra
