/*
 * Registers the state's fields and keeps its stored size matched to its image: a change of "State
 * Image" goes up the parent chain to the owning active element, which measures the picture into
 * the state's width and height.
 */
#include "core/Source/GameObjects/CActiveElementState.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/CActiveElement.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CActiveElementState, 0)

bool CActiveElementState::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "State Name", &CActiveElementState::m_StateName));
    type->AddField(CreateField("", "State Image", &CActiveElementState::m_StateImage)) |
        FieldFileFilter("PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; NILO image (*.niloimage);;All image formats "
                        "(*.dds *.jpg *.jpeg *.png)");
    type->AddField(CreateField("", "m_Width", &CActiveElementState::m_Width));
    type->AddField(CreateField("", "m_Height", &CActiveElementState::m_Height));
    type->AddField(CreateField("", "SizeOk", &CActiveElementState::m_SizeOk));
    return true;
}

std::shared_ptr<CActiveElement> CActiveElementState::FindOwnerElement() const
{
    // The walk starts at the parent and stops at the first match, so with nested elements the
    // innermost one owns the state.
    for (CHierarchyObject* walk = m_pParent; walk != nullptr; walk = walk->GetParentPtr())
    {
        if (walk->IsKindOf(CActiveElement::GetStaticTypeInfoPtr()))
            return walk->GetSelfAs<CActiveElement>();
    }
    return nullptr;
}

void CActiveElementState::OnPropertyChange(const CClassField* field)
{
    CHierarchyObject::OnPropertyChange(field);
    // The match is on the registered display name, so renaming the field in RegisterMembers
    // without this text would stop the measuring.
    if (field == nullptr || field->GetName() != "State Image")
        return;
    std::shared_ptr<CActiveElement> element = FindOwnerElement();
    // A state with no element above it keeps its old size and flag.
    if (!element)
        return;
    // A failed measure leaves the old size and says it is not the image's.
    m_SizeOk = element->MeasureImage(m_StateImage, m_Width, m_Height);
}
} // namespace Tovra
