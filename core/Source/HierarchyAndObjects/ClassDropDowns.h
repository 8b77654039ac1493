#pragma once
// Editor drop-down lists of classes for list fields: an empty entry, the class and every class derived from
// it. The game runs without an editor, where no list can be made and each builder answers empty.

#include <memory>

namespace Tovra
{
class IDropDownList;

std::shared_ptr<IDropDownList> TimerClassDropDown();
std::shared_ptr<IDropDownList> ActionClassDropDown();
std::shared_ptr<IDropDownList> ConditionClassDropDown();
std::shared_ptr<IDropDownList> FrameDecoratorClassDropDown();
std::shared_ptr<IDropDownList> NotificationPositionPairClassDropDown();
} // namespace Tovra
