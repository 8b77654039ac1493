/*
 * Finds the widget a component serves by looking at most two levels up the hierarchy; the base
 * class itself registers no fields for its subclasses to share.
 */
#include "core/Source/Widgets/Components/CWidgetComponent.h"

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CWidgetComponent, 0)

std::shared_ptr<CWidget> CWidgetComponent::GetOwnerWidget() const
{
    std::shared_ptr<CHierarchyObject> parent = GetParent();
    if (!parent)
        return {};
    if (std::shared_ptr<CWidget> widget = DynamicCast<CWidget>(parent))
        return widget;
    return DynamicCast<CWidget>(parent->GetParent());
}

bool CWidgetComponent::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace Tovra
