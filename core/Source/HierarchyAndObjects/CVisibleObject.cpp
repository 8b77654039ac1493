/*
 * Keeps an object's own visible bit and passes on changes that can alter what is really seen.
 * SetVisible writes the bit and reports the field; OnPropertyChange answers a change of that field
 * by calling OnVisibilityChange here and throughout the subtree. A new parent, a moved ancestor
 * and loading call the hook for this object alone. Effective visibility is not stored: IsVisible
 * works it out from the ancestors at each call.
 */
#include "core/Source/HierarchyAndObjects/CVisibleObject.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CVisibleObject, 0)

SFieldHandle CVisibleObject::s_VisibleField;

[[gnu::hot]] CVisibleObject::CVisibleObject()
{
    // Set directly and not through SetVisible, so a new object starts visible without a field
    // notice.
    m_BoolFields |= kVisibleBit;
    m_pAsVisible = this;
}

bool CVisibleObject::IsVisible() const
{
    if (!IsVisibleLocal())
        return false;
    for (CHierarchyObject* ancestor = m_pParent; ancestor != nullptr; ancestor = ancestor->GetParentPtr())
    {
        // Only the nearest visible object above is asked, and it asks further up itself. A shown
        // object in a plain node under a hidden one skips the node and gets false.
        if (CVisibleObject* visible = ancestor->GetAsVisible())
            return visible->IsVisible();
    }
    return true;
}

void CVisibleObject::SetVisible(bool visible)
{
    if (visible == IsVisibleLocal())
        return;
    if (visible)
    {
        m_BoolFields |= kVisibleBit;
    }
    else
    {
        m_BoolFields &= ~kVisibleBit;
    }
    // Comes after the bit is written, because the hooks it leads to may ask IsVisible.
    NotifyFieldChanged(s_VisibleField);
}

// The event marks a real change made through this method; SetVisible alone fires none.
void CVisibleObject::Show()
{
    if (IsVisibleLocal())
        return;
    SetVisible(true);
    FireEvent("OnShow");
}

void CVisibleObject::ShowFromEvent()
{
    Show();
}

void CVisibleObject::ShowForCall(const SEventCallInfo& /*info*/)
{
    ShowFromEvent();
}

void CVisibleObject::Hide()
{
    if (!IsVisibleLocal())
        return;
    SetVisible(false);
    FireEvent("OnHide");
}

[[gnu::hot]] void CVisibleObject::SetParent(CHierarchyObject* parent)
{
    CHierarchyObject::SetParent(parent);
    OnVisibilityChange();
}

void CVisibleObject::OnParentMoved(CHierarchyObject* moved, int32_t depth)
{
    CHierarchyObject::OnParentMoved(moved, depth);
    OnVisibilityChange();
}

void CVisibleObject::OnLoad()
{
    CHierarchyObject::OnLoad();
    OnVisibilityChange();
}

namespace
{
void PushVisibility(CHierarchyObject& object)
{
    if (CVisibleObject* visible = object.GetAsVisible())
        visible->OnVisibilityChange();
    // Plain nodes are passed through, since visible objects may sit below them.
    for (CHierarchyObject* child : object.GetChildren())
        PushVisibility(*child);
}
} // namespace

void CVisibleObject::OnPropertyChange(const CClassField* field)
{
    // Told its field by number: every fade step and every change of any field of a visible object ends
    // here, and the name's comparison was the dearest part of the way.
    if (!s_VisibleField.Is(field))
        return;
    OnVisibilityChange();
    PushVisibility(*this);
}

bool CVisibleObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    SetDefaultFieldGroup("|General|Graphics");
    // OnPropertyChange recognizes the field by this handle, so it must be set from the very field
    // added here.
    s_VisibleField.Set(type->AddField(CreateFlagField("|General|Graphics", "Visible",
                                                      &CVisibleObject::m_BoolFields, kVisibleBit)) |
                       FieldFlags(1u << 22) |
                       FieldDescription("This flag must be enabled for the object to be visible."));
    SetDefaultFieldGroup("");
    type->AddFunction(CreateFunction("SetVisible", &CVisibleObject::SetVisible, kFunctionTextCallable));
    type->AddFunction(CreateFunction("Show", &CVisibleObject::ShowForCall, kFunctionTextCallable));
    type->AddFunction(CreateFunction("Hide", &CVisibleObject::Hide, kFunctionTextCallable));
    type->AddFunction(CreateFunction("IsVisible", &CVisibleObject::IsVisible, kFunctionTextCallable));
    type->AddFunction(
        CreateFunction("IsVisibleLocal", &CVisibleObject::IsVisibleLocal, kFunctionTextCallable));
    type->AddTrigger(CreateTrigger<>("OnShow"));
    type->AddTrigger(CreateTrigger<>("OnHide"));
    return true;
}
} // namespace Tovra
