#include "core/Source/GameObjects/Items/CIHOSItems.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Items/CIHOSInstance.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CIHOSSlotsLayout, kClassOwnedElement)
TV_RTTI_IMPLEMENT(CIHOSItemDef, 0)
TV_RTTI_IMPLEMENT(CIHOSItemInstance, kClassOwnedElement)
TV_RTTI_IMPLEMENT(CIHOSItemSlot, kClassOwnedElement)
TV_RTTI_IMPLEMENT(CChangeIHOSListedStateAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CAddToIHOSListAction, kClassActionLogic)

bool CIHOSItemDef::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Listed", &CIHOSItemDef::m_Listed));
    return true;
}

bool CIHOSItemInstance::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("", "Assigned To Slot", &CIHOSItemInstance::m_AssignedToSlot),
                                 kFieldReadOnly));
    return true;
}

bool CIHOSItemSlot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(
        SetFieldFlags(CreateField("", "Definition", &CIHOSItemSlot::m_Definition), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "Help Appearance", &CIHOSItemSlot::m_HelpAppearance), kFieldReadOnly));
    return true;
}

void CIHOSItemSlot::SetDefinition(const std::shared_ptr<CIHOSItemDef>& definition)
{
    if (definition)
        m_Definition.Set(definition);
    else
        m_Definition.Reset();
}

bool CIHOSSlotsLayout::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CChangeIHOSListedStateAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Definition", &CChangeIHOSListedStateAction::m_Definition));
    type->AddField(CreateField("", "Listed", &CChangeIHOSListedStateAction::m_Listed));
    return true;
}

bool CChangeIHOSListedStateAction::DoFireAction()
{
    std::shared_ptr<CIHOSItemDef> definition = m_Definition.lock();
    if (!definition)
        return false;
    definition->SetListed(m_Listed);
    return true;
}

bool CAddToIHOSListAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Definition", &CAddToIHOSListAction::m_Definition));
    return true;
}

bool CAddToIHOSListAction::DoFireAction()
{
    std::shared_ptr<CIHOSInventory> inventory =
        DynamicCast<CIHOSInventory>(CItemV2Inventory::GetInventory(1));
    std::shared_ptr<CIHOSItemDef> definition = m_Definition.lock();
    return inventory && definition && inventory->GetCurrentInstance() && inventory->AddToIHOSList(definition);
}
} // namespace Tovra
