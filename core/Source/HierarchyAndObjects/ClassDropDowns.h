#pragma once
// Editor drop-down lists of classes for list fields: "...", then the class and every class derived from it
// (FillClassDropDownList). The field registrations attach them; only an editor asks for one.

#include <memory>

namespace Tovra
{
class IDropDownList;

std::shared_ptr<IDropDownList> TimerClassDropDown();
std::shared_ptr<IDropDownList> ActionClassDropDown();
std::shared_ptr<IDropDownList> ConditionClassDropDown();
std::shared_ptr<IDropDownList> FrameDecoratorClassDropDown();
std::shared_ptr<IDropDownList> NotificationPositionPairClassDropDown();
// The beams minigame's colour rules.
std::shared_ptr<IDropDownList> BeamsColorClassDropDown();
} // namespace Tovra
