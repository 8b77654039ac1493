#include "core/Source/Minigames/Core/MinigameGrid.h"

namespace Tovra
{
void GetChildWidgetsOf(const std::shared_ptr<CHierarchyObject>& container,
                       std::vector<std::shared_ptr<CWidget>>& widgets)
{
    if (!container)
        return;
    for (CHierarchyObject* child : container->GetChildren())
    {
        if (std::shared_ptr<CWidget> widget = DynamicCast<CWidget>(child->GetSelfAs<CHierarchyObject>()))
            widgets.push_back(std::move(widget));
    }
}
} // namespace Tovra
