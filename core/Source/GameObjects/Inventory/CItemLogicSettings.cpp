/*
 * Keeps a plain pointer to the settings object created last and answers the static query from that
 * object's field.
 */
#include "core/Source/GameObjects/Inventory/CItemLogicSettings.h"

#include "Include/RTTI/ClassFieldImpl.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CItemLogicSettings, kClassSchemaRecord)

namespace
{
// Not owning: the settings object unregisters itself when it goes.
const CItemLogicSettings* s_Current = nullptr;
} // namespace

bool CItemLogicSettings::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Drop Item On Wrong Move", &CItemLogicSettings::m_DropItemOnWrongMove));
    return true;
}

bool CItemLogicSettings::IsDropItemOnWrongMove()
{
    return s_Current != nullptr && s_Current->m_DropItemOnWrongMove;
}

void CItemLogicSettings::OnCreate(bool loading)
{
    CHierarchyObject::OnCreate(loading);
    s_Current = this;
}

void CItemLogicSettings::Destroy()
{
    CHierarchyObject::Destroy();
    // An older object destroyed after a newer one was created leaves the newer one in force;
    // destroying the current one does not bring an older one back.
    if (s_Current == this)
        s_Current = nullptr;
}
} // namespace Tovra
