/*
 * Builds the rotor's ring from the elements in its "Elements" list and answers the base ring's
 * questions about tints, texts and clicks. An element that is created, changed or destroyed finds
 * its rotor by walking up its parents and asks it to rebuild. A rebuild throws away the slots,
 * collects the elements that are shown at that moment and deals them out over the slots in turn.
 * From then on a slot index leads to its element, so the base can turn the ring without knowing
 * about elements. The strings given at registration are also the keys by which fields are looked
 * up here.
 */
#include "core/Source/Widgets/CRotor.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Widgets/CLabel.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CRotorElement, 0)
TV_RTTI_IMPLEMENT(CRotor, 0)

// ---- CRotorElement ---------------------------------------------------------------------------------------

bool CRotorElement::IsShown()
{
    const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    // With this flag set the conditions are not evaluated at all, so the element can't be hidden
    // by them.
    if (hierarchy && hierarchy->GetCreationFlag1())
        return true;
    const std::shared_ptr<CClassField> field = GetTypeInfo()->FindField("Hide Conditions");
    // An empty list is settled here, without asking CheckConditions, so that having no conditions
    // means shown. The result is read only while slots are rebuilt; a condition that changes later
    // takes effect at the next rebuild.
    if (!field || CollectListFieldObjects(this, field.get())->GetObjects().empty())
        return true;
    return !CheckConditions("Hide Conditions", true);
}

// Climbs from the direct parent upwards and answers the nearest rotor, so an element may also sit
// deeper than one level below it. Empty when the element has no parent or no rotor is above it.
std::shared_ptr<CRotor> CRotorElement::FindRotor() const
{
    for (std::shared_ptr<CHierarchyObject> parent = GetParent(); parent; parent = parent->GetParent())
    {
        if (std::shared_ptr<CRotor> rotor = DynamicCast<CRotor>(parent))
            return rotor;
    }
    return {};
}

void CRotorElement::RebuildOwner()
{
    // An element outside a rotor has nothing to refresh. RebuildLoadedSlots does nothing before
    // the ring has loaded, so this may be called early.
    if (const std::shared_ptr<CRotor> rotor = FindRotor())
        rotor->RebuildLoadedSlots();
}

void CRotorElement::OnCreate(bool whileLoading)
{
    CHierarchyObject::OnCreate(whileLoading);
    // While loading, elements arrive one after another and the ring builds itself once at the end
    // of its own load, so a rebuild per element would be wasted.
    if (!whileLoading)
        RebuildOwner();
}

void CRotorElement::OnPropertyChange(const CClassField* field)
{
    CHierarchyObject::OnPropertyChange(field);
    // Any field counts, since images, texts and conditions all feed the slots; the base goes first
    // so that the rebuild sees its handling done.
    RebuildOwner();
}

void CRotorElement::Destroy()
{
    // Found before the base detaches the element from its parent.
    const std::shared_ptr<CRotor> rotor = FindRotor();
    // The rebuild has to follow the base call: run earlier, it would still find this element in
    // the list and give it slots again. The pointer taken above also keeps the rotor alive until
    // then.
    CHierarchyObject::Destroy();
    if (rotor)
        rotor->RebuildLoadedSlots();
}

bool CRotorElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Title", &CRotorElement::m_Title));
    type->AddField(CreateField("", "Subtitle", &CRotorElement::m_Subtitle));
    type->AddField(CreateField("", "Button Text", &CRotorElement::m_ButtonText));
    type->AddField(CreateField("", "Image", &CRotorElement::m_Image)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Over Image", &CRotorElement::m_OverImage)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Over Color", &CRotorElement::m_OverColor));
    // A custom field has no member behind it; its objects are reached by this name, which IsShown
    // looks up. Renaming it here alone would make every element count as shown.
    type->AddField(SetFieldFlags(CreateField("", "Hide Conditions"), kFieldCustom)) |
        FieldDropDownFactory(&ConditionClassDropDown);
    // FireElementClick runs the actions listed under this name, so the two strings must stay
    // equal.
    type->AddField(SetFieldFlags(CreateField("Events", "OnElementClick"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

// ---- CRotor: the elements --------------------------------------------------------------------------------

CRotor::CRotor() = default;

// Clearing the vector only drops the slots' own pointers. The images were also added to the widget
// for drawing, so they are taken out of it first.
void CRotor::ReleaseSlots()
{
    for (SSlot& slot : m_Slots)
        RemoveSlotImages(slot);
    m_Slots.clear();
}

void CRotor::RebuildSlots()
{
    // Done before anything else, so a ring whose last element has gone ends up empty instead of
    // keeping its old pictures.
    ReleaseSlots();
    std::vector<std::shared_ptr<CRotorElement>> elements;
    if (const std::shared_ptr<CClassField> field = GetTypeInfo()->FindField("Elements"))
    {
        // Held while walked: the list lives in the collection.
        const std::shared_ptr<CHierarchyObjectCollection> members = CollectListFieldObjects(this, field.get());
        for (const std::shared_ptr<CHierarchyObject>& object : members->GetObjects())
        {
            std::shared_ptr<CRotorElement> element = DynamicCast<CRotorElement>(object);
            // Objects of another type and hidden elements take no place, so the remaining ones
            // close up without gaps.
            if (element && element->IsShown())
                elements.push_back(std::move(element));
        }
    }
    const uint32_t count = static_cast<uint32_t>(elements.size());
    const uint32_t slots = Ring::SlotCount(count, m_InactiveRows);
    // This return also guards the modulo below: an empty list must give zero slots, or the index
    // would be divided by a count of 0.
    if (slots == 0)
        return;
    const bool visible = IsVisible();
    m_Slots.reserve(slots);
    for (uint32_t i = 0; i < slots; ++i)
    {
        // Repeats the list in order until the slots are full. With 3 elements, slots 0, 1 and 2
        // take elements 0, 1 and 2, slot 3 takes element 0 again and slot 4 element 1.
        const std::shared_ptr<CRotorElement>& element = elements[i % count];
        SSlot slot;
        // Repeated slots share one element, which stays alive at least until the slots are
        // released.
        slot.element = element;
        const bool complete = AddSlotImages(slot, element->GetImage(), element->GetOverImage(), GFX_BLEND_ALPHA,
                                            element->GetOverColor(), visible);
        // Stored even when incomplete, so that ReleaseSlots later finds the images that were made.
        // The loop then stops, leaving a ring shorter than planned.
        m_Slots.push_back(std::move(slot));
        if (!complete)
            break;
    }
}

color CRotor::GetOverTint(uint32_t index) const
{
    const std::shared_ptr<CRotorElement>& element = m_Slots[index].element;
    // White stands in for a slot without an element and leaves the over image's own colours as
    // they are under multiplication. The index must be that of an existing slot.
    return element ? element->GetOverColor() : color{1.0f, 1.0f, 1.0f, 1.0f};
}

void CRotor::DescribeFront(uint32_t index, SFrontTexts& texts) const
{
    // On an empty ring the texts stay blank and actionable stays false, as SFrontTexts starts out.
    if (index >= m_Slots.size() || !m_Slots[index].element)
        return;
    const CRotorElement& element = *m_Slots[index].element;
    texts.title = element.GetTitle();
    texts.subtitle = element.GetSubtitle();
    texts.buttonText = element.GetButtonText();
    texts.actionable = true;
}

void CRotor::ActivateFront(uint32_t index)
{
    // The index must be below the slot count; unlike DescribeFront, nothing checks it here. All
    // slots that repeat an element fire the same element's actions.
    if (m_Slots[index].element)
        m_Slots[index].element->FireElementClick();
}

// ---- Reflection ------------------------------------------------------------------------------------------

bool CRotor::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The members themselves live in CRingWidget, but are registered as this class's own fields.
    // CRotor2 has a list of its own, so a new shared setting has to be added in both.
    type->AddField(CreateField("", "Rotor Radius", &CRotor::m_RotorRadius));
    type->AddField(CreateField("", "Element Deviation", &CRotor::m_ElementDeviation));
    type->AddField(CreateField("", "Offset From Center", &CRotor::m_OffsetFromCenter));
    type->AddField(CreateField("", "Far Element Size Percentage", &CRotor::m_FarSizePercent));
    type->AddField(CreateField("", "Far Element Over Percentage", &CRotor::m_FarOverPercent));
    type->AddField(CreateField("", "Far Element Shadow Percentage", &CRotor::m_FarShadowPercent));
    type->AddField(CreateField("", "Element Switch Time", &CRotor::m_SwitchTime));
    type->AddField(CreateField("", "Element Button Fade Time", &CRotor::m_ButtonFadeTime));
    type->AddField(CreateField("", "Auto Scroll Delay", &CRotor::m_AutoScrollDelay));
    type->AddField(CreateField("", "Inactive Elements Rows", &CRotor::m_InactiveRows));
    type->AddField(CreateField("", "Auto Scroll Enabled", &CRotor::m_AutoScroll));
    type->AddField(CreateField("", "Element Image Size", &CRotor::m_ImageSize));
    type->AddField(CreateField("", "Over Image Size", &CRotor::m_OverImageSize));
    type->AddField(CreateField("", "Element Active Size", &CRotor::m_ActiveSize));
    type->AddField(CreateField("", "Element Glow Size", &CRotor::m_GlowSize));
    type->AddField(CreateField("", "Element Shadow Size", &CRotor::m_ShadowSize));
    type->AddField(CreateField("", "Glow Image", &CRotor::m_GlowImage)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Shadow Image", &CRotor::m_ShadowImage)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Title Label", &CRotor::m_TitleLabel));
    type->AddField(CreateField("", "Subtitle Label", &CRotor::m_SubtitleLabel));
    type->AddField(CreateField("", "Element Widget", &CRotor::m_ElementWidget));
    type->AddField(CreateField("", "Element Widget Label", &CRotor::m_ElementWidgetLabel));
    type->AddField(CreateField("", "Next Element Widget", &CRotor::m_NextWidget));
    type->AddField(CreateField("", "Prev Element Widget", &CRotor::m_PrevWidget));
    // RebuildSlots finds the elements by this name. If the lookup fails, the ring is simply empty.
    type->AddField(SetFieldFlags(CreateField("", "Elements"), kFieldCustom));
    type->AddFunction(CreateFunction("OnClickNext", &CRotor::OnClickNext));
    type->AddFunction(CreateFunction("OnClickPrev", &CRotor::OnClickPrev));
    type->AddFunction(CreateFunction("OnClickElementButton", &CRotor::OnClickElementButton));
    type->AddField(SetFieldFlags(CreateField("", "Switch between key positions"), kFieldEditorAction));
    type->AddField(SetFieldFlags(CreateField("", "Show/hide over image"), kFieldEditorAction));
    return true;
}
} // namespace Tovra
