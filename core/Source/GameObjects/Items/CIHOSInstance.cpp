#include "core/Source/GameObjects/Items/CIHOSInstance.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CIHOSInstance, 0)
TV_RTTI_IMPLEMENT(CIHOSInventory, 0)

bool CIHOSInstance::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Running", &CIHOSInstance::m_Running)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Finished", &CIHOSInstance::m_Finished)) | FieldFlags(kFieldReadOnly);
    for (const char* list : {"OnStarted", "OnFinishing", "OnFinished"})
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

bool CIHOSInstance::TryStartInstance()
{
    if (m_Running || m_Finished || !CheckConditions("Conditions", true))
        return false;
    return DoStartInstance();
}

bool CIHOSInstance::DoStartInstance()
{
    TV_LOG_INFO(1, "Starting instance %s", GetPath().c_str());
    if (std::shared_ptr<CIHOSInventory> inventory =
            DynamicCast<CIHOSInventory>(CItemV2Inventory::GetInventory(1)))
        inventory->StartInstance(GetSelfAs<CIHOSInstance>());
    m_Running = true;
    FireActions("OnStarted");
    return true;
}

void CIHOSInstance::FinishInstance()
{
    m_Running = false;
    m_Finished = true;
    FireActions("OnFinishing");
    FireActions("OnFinished");
}

bool CIHOSInventory::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Current Instance", &CIHOSInventory::m_CurrentInstance)) |
        FieldFlags(kFieldReadOnly);
    return true;
}

bool CIHOSInventory::StartInstance(const std::shared_ptr<CIHOSInstance>& instance)
{
    if (!instance || m_CurrentInstance.lock())
        return false;
    TV_LOG_INFO(1, "Starting IHOS instance '%s'...", instance->GetPath().c_str());
    m_CurrentInstance = reference_ptr<CIHOSInstance>(instance);
    SetVisible(true);
    return true;
}

void CIHOSInventory::FinishCurrentInstance()
{
    std::shared_ptr<CIHOSInstance> instance = m_CurrentInstance.lock();
    if (!instance)
        return;
    m_CurrentInstance = reference_ptr<CIHOSInstance>();
    instance->FinishInstance();
    SetVisible(false);
}
} // namespace Tovra
