/*
 * Builds the class lists by handing one base class name to a shared helper, which creates a list
 * of strings and has it filled. A list is built anew at each call, and the base names must match
 * the class names exactly.
 */
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"

#include <string_view>

#include "core/Source/SchemaAndProperty/CDropDownList.h"

namespace Tovra
{
namespace
{
std::shared_ptr<IDropDownList> ClassDropDownOf(std::string_view baseClassName)
{
    std::shared_ptr<IDropDownList> list = CreateDropDownList(kPropertyTypeString);
    // When no list could be created, the filling is skipped and the caller gets the empty pointer.
    if (list)
        FillClassDropDownList(list, baseClassName);
    return list;
}
} // namespace

std::shared_ptr<IDropDownList> TimerClassDropDown()
{
    return ClassDropDownOf("CTimer");
}

std::shared_ptr<IDropDownList> ActionClassDropDown()
{
    return ClassDropDownOf("CActionLogic");
}

std::shared_ptr<IDropDownList> ConditionClassDropDown()
{
    return ClassDropDownOf("CCondition");
}

std::shared_ptr<IDropDownList> FrameDecoratorClassDropDown()
{
    return ClassDropDownOf("CFrameDecorator");
}

std::shared_ptr<IDropDownList> NotificationPositionPairClassDropDown()
{
    return ClassDropDownOf("CServiceNotificationPositionPair");
}

std::shared_ptr<IDropDownList> BeamsColorClassDropDown()
{
    return ClassDropDownOf("CBeamsMGColor");
}
} // namespace Tovra
