#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"

namespace Tovra
{
// An editor registers its list factory with the build tools; without one there is nothing to fill.
std::shared_ptr<IDropDownList> TimerClassDropDown()
{
    return {};
}

std::shared_ptr<IDropDownList> ActionClassDropDown()
{
    return {};
}

std::shared_ptr<IDropDownList> ConditionClassDropDown()
{
    return {};
}

std::shared_ptr<IDropDownList> FrameDecoratorClassDropDown()
{
    return {};
}

std::shared_ptr<IDropDownList> NotificationPositionPairClassDropDown()
{
    return {};
}
} // namespace Tovra
