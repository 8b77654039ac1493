/*
 * Keeps a carousel's ring in step with the tag and element objects placed below it. Creating one
 * outside loading, changing a property or destroying one walks up the parents to the nearest
 * CRotor2 and asks it to rebuild its loaded slots. Each override runs its base class first, so the
 * rebuild works on the updated object tree; destruction has to look the carousel up before that
 * step. The RegisterMembers functions bind the designer-visible field names to the members behind
 * them.
 */
#include "core/Source/Widgets/CRotor2Element.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Widgets/CRotor2.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CRotor2Tag, 0)
TV_RTTI_IMPLEMENT(CRotor2PriceDropTag, 0)
TV_RTTI_IMPLEMENT(CRotor2Element, 0)

namespace
{
void RebuildCarousel(const std::shared_ptr<CRotor2>& carousel)
{
    // Null when the object sits below no carousel; the change then has no ring to update.
    if (carousel)
        carousel->RebuildLoadedSlots();
}
} // namespace

std::shared_ptr<CRotor2> FindOwningCarousel(const CHierarchyObject& object)
{
    // Starts at the parent, not the object itself, and stops at the nearest carousel, so with
    // nested carousels the inner one is rebuilt.
    for (std::shared_ptr<CHierarchyObject> parent = object.GetParent(); parent; parent = parent->GetParent())
    {
        if (std::shared_ptr<CRotor2> carousel = DynamicCast<CRotor2>(parent))
            return carousel;
    }
    return {};
}

void RebuildOwningCarousel(const CHierarchyObject& object)
{
    RebuildCarousel(FindOwningCarousel(object));
}

// ---- CRotor2Tag ------------------------------------------------------------------------------------------

void CRotor2Tag::OnCreate(bool whileLoading)
{
    CHierarchyObject::OnCreate(whileLoading);
    // Objects created as part of loading skip the rebuild, which spares one rebuild per child
    // while the content is read.
    if (!whileLoading)
        RebuildOwningCarousel(*this);
}

void CRotor2Tag::OnPropertyChange(const CClassField* field)
{
    CHierarchyObject::OnPropertyChange(field);
    RebuildOwningCarousel(*this);
}

void CRotor2Tag::Destroy()
{
    // Found before the base takes the tag out of the carousel's children.
    const std::shared_ptr<CRotor2> carousel = FindOwningCarousel(*this);
    CHierarchyObject::Destroy();
    // The shared pointer taken above keeps the carousel alive through the base call, and
    // rebuilding afterwards leaves this tag out.
    RebuildCarousel(carousel);
}

bool CRotor2Tag::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Tag Name", &CRotor2Tag::m_TagName));
    type->AddField(CreateField("", "Image", &CRotor2Tag::m_Image)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Tag Position", &CRotor2Tag::m_Position));
    type->AddField(CreateField("", "Tag Size", &CRotor2Tag::m_Size));
    return true;
}

bool CRotor2PriceDropTag::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Price Drop Font", &CRotor2PriceDropTag::m_Font)) | FieldFlags(kFieldFontName);
    type->AddField(CreateField("", "Price Drop Position", &CRotor2PriceDropTag::m_TextPosition));
    type->AddField(CreateField("", "Price Drop Color", &CRotor2PriceDropTag::m_TextColor));
    type->AddField(CreateField("", "Proce Drop Rotation", &CRotor2PriceDropTag::m_TextRotation));
    return true;
}

// ---- CRotor2Element --------------------------------------------------------------------------------------

void CRotor2Element::OnCreate(bool whileLoading)
{
    CHierarchyObject::OnCreate(whileLoading);
    if (!whileLoading)
        RebuildOwningCarousel(*this);
}

void CRotor2Element::OnPropertyChange(const CClassField* field)
{
    CHierarchyObject::OnPropertyChange(field);
    RebuildOwningCarousel(*this);
}

void CRotor2Element::Destroy()
{
    // Same order as in CRotor2Tag::Destroy: look up, remove, rebuild.
    const std::shared_ptr<CRotor2> carousel = FindOwningCarousel(*this);
    CHierarchyObject::Destroy();
    RebuildCarousel(carousel);
}

bool CRotor2Element::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Element Name", &CRotor2Element::m_ElementName));
    type->AddField(CreateField("", "Title", &CRotor2Element::m_Title));
    type->AddField(CreateField("", "Subtitle", &CRotor2Element::m_Subtitle));
    type->AddField(CreateField("", "Button Text", &CRotor2Element::m_ButtonText));
    type->AddField(CreateField("", "Image", &CRotor2Element::m_Image)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Over Image", &CRotor2Element::m_OverImage)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Over Color", &CRotor2Element::m_OverColor));
    // Has no member behind it, unlike the fields above; the custom flag and the action class
    // drop-down describe it.
    type->AddField(SetFieldFlags(CreateField("", "Actions"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}
} // namespace Tovra
