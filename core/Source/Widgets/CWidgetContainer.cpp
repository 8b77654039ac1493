#include "core/Source/Widgets/CWidgetContainer.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CWidgetContainer, 0)

void CWidgetContainer::Distribute()
{
    const bool vertical = m_DistributionAlign == kAlignVertical;
    std::vector<std::shared_ptr<CWidget>> kept;
    float total = 0.0f;
    for (const reference_ptr<CWidget>& entry : m_Widgets)
    {
        std::shared_ptr<CWidget> widget = entry.lock();
        if (!widget || !widget->IsVisible())
            continue;
        total += vertical ? widget->GetHeight() : widget->GetWidth();
        kept.push_back(std::move(widget));
    }
    const float room = vertical ? GetHeight() : GetWidth();
    // Widgets that do not fit are laid edge to edge from the start.
    const float gap = std::max(0.0f, (room - total) / static_cast<float>(kept.size() + 1));
    float offset = 0.0f;
    for (const std::shared_ptr<CWidget>& widget : kept)
    {
        offset += gap;
        const vec2& pivot = widget->GetPivot();
        // The new coordinate is in the parent's space; the other one stays where it is in the scene.
        vec2 place = widget->GetPositionAbsolute();
        if (vertical)
            place.y = widget->ParentToWorld(vec2{0.0f, offset + pivot.y}, false).y;
        else
            place.x = widget->ParentToWorld(vec2{offset + pivot.x, 0.0f}, false).x;
        widget->SetPositionAbsolute(place);
        offset += vertical ? widget->GetHeight() : widget->GetWidth();
    }
}

void CWidgetContainer::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    // "Distribute" holds no value: the editor changes it as a button press.
    if (field != nullptr && field->GetName() == "Distribute")
        Distribute();
}

void CWidgetContainer::OnVisibilityChange()
{
    CPanel::OnVisibilityChange();
    if (!IsInEditor())
        Distribute();
}

bool CWidgetContainer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Widgets:", &CWidgetContainer::m_Widgets));
    type->AddField(CreateField("", "Distribution Align", &CWidgetContainer::m_DistributionAlign)) |
        FieldFlags(kFieldPickedFromList);
    type->AddField(SetFieldFlags(CreateField("", "Distribute"), kFieldEditorAction));
    return true;
}
} // namespace Tovra
