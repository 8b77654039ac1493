/*
 * Builds nine fields, three kinds of widget for three levels, by walking tables of member pointers
 * and tables of names with one row index. Each table must keep the order casual, advanced, expert,
 * because a swapped entry would tie a name to another level's widget. The switches are added
 * first, then the custom widgets, then the descriptions.
 */
#pragma once
// The level widgets' fields, registered alike by both difficulty dialogs: the same editor names, groups and
// help texts, blanks included, since content names them by these exact strings.

#include <memory>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Dialogs/CDifficultyLevelDialog.h"

namespace Tovra::DifficultyLevelFields
{
inline constexpr const char* kSwitchHelp = "This field accepts Checkbox and ToggleButton objects";
inline constexpr const char* kCustomGroup = "Custom Input Widgets";
inline constexpr const char* kDescriptionGroup = "Description Labels";

// The tables below are filled with pointers to members of SDifficultyLevelWidgets. They convert to
// this type only if TDialog derives from that struct, so any other dialog fails to compile.
template <class TDialog>
using WidgetMember = reference_ptr<CWidget> TDialog::*;

template <class TDialog>
void Add(const std::shared_ptr<CClassTypeInfo>& type)
{
    using S = SDifficultyLevelWidgets;
    const WidgetMember<TDialog> switches[] = {&S::m_CasualSwitch, &S::m_AdvancedSwitch, &S::m_ExpertSwitch};
    const WidgetMember<TDialog> customs[] = {&S::m_CasualCustom, &S::m_AdvancedCustom, &S::m_ExpertCustom};
    const WidgetMember<TDialog> descriptions[] = {&S::m_CasualDescription, &S::m_AdvancedDescription,
                                                 &S::m_ExpertDescription};
    const char* const switchNames[] = {" Casual Checkbox", "Advanced Checkbox", "Expert Checkbox"};
    // Used by two groups: "Expert " is registered once under the custom widgets and once under the
    // descriptions, so only group and name together tell the fields apart.
    const char* const levelNames[] = {" Casual ", "Advanced ", "Expert "};
    for (int row = 0; row < 3; ++row)
        type->AddField(CreateField("", switchNames[row], switches[row])) | FieldDescription(kSwitchHelp);
    for (int row = 0; row < 3; ++row)
        type->AddField(CreateField(kCustomGroup, levelNames[row], customs[row])) |
            FieldDescription(" Custom widget used to select given difficulty level instead of checkbox. \n"
                             " Checkbox should ignore input if this object is set");
    for (int row = 0; row < 3; ++row)
        type->AddField(CreateField(kDescriptionGroup, levelNames[row], descriptions[row])) |
            FieldDescription("Level description labels. If widget is connected to this field it will be "
                             "shown/hidden automatically according to selected difficulty level.");
}
} // namespace Tovra::DifficultyLevelFields
