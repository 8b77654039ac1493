/*
 * Sets and lifts two input limits that share one level of the widget filter. Because of that,
 * lifting either one, or calling Clear, removes whatever the other had put there. Without a filter
 * each call does nothing.
 */
#include "core/Source/Minigames/Core/MinigameInputFilter.h"

#include <memory>

#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"

namespace Tovra::MinigameInput
{
namespace
{
// What a carried image keeps from taking input: the player may neither leave nor press buttons.
const char* const kNavigationClasses[] = {"CHierarchySwitcher", "CButton", "CImageButton"};
} // namespace

IActiveWidgetsFilter* Filter()
{
    std::shared_ptr<IHierarchyInput> input = GetHierarchyInput();
    std::shared_ptr<IWidgetsInputManager> manager = input ? input->GetWidgetsInputManager() : nullptr;
    return manager ? manager->GetActiveWidgetsFilter() : nullptr;
}

void RestrictToPieces(bool restrict, const char* gameClass)
{
    IActiveWidgetsFilter* filter = Filter();
    if (filter == nullptr)
        return;
    // Clearing first keeps an earlier gameClass from staying allowed, and is all that lifting the
    // limit takes.
    filter->ClearFilter(kFilterLevel);
    if (!restrict)
        return;
    filter->AddBlockedClass("CWidget", kFilterLevel);
    filter->AddAllowedClass("CMinigameObject", kFilterLevel);
    filter->AddAllowedClass(gameClass, kFilterLevel);
}

void BlockNavigation(bool block)
{
    IActiveWidgetsFilter* filter = Filter();
    if (filter == nullptr)
        return;
    if (!block)
    {
        filter->ClearFilter(kFilterLevel);
        return;
    }
    // The level is not cleared here, so these classes add to entries already on it, such as those
    // of RestrictToPieces.
    for (const char* name : kNavigationClasses)
        filter->AddBlockedClass(name, kFilterLevel);
}

void Clear()
{
    if (IActiveWidgetsFilter* filter = Filter())
        filter->ClearFilter(kFilterLevel);
}
} // namespace Tovra::MinigameInput
