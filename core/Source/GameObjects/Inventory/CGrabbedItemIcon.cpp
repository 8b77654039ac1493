#include "core/Source/GameObjects/Inventory/CGrabbedItemIcon.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CGrabbedItemIcon, 0)

std::weak_ptr<CGrabbedItemIcon> CGrabbedItemIcon::s_Instance;
bool CGrabbedItemIcon::s_ForgetRegistered = false;

bool CGrabbedItemIcon::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("Events", "OnShowIcon"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(SetFieldFlags(CreateField("Events", "OnHideIcon"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

void CGrabbedItemIcon::ForgetInstance()
{
    s_Instance.reset();
    s_ForgetRegistered = false;
}

void CGrabbedItemIcon::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    s_Instance = GetSelfAs<CGrabbedItemIcon>();
    // Once per engine root: its shutdown runs the callbacks once and then forgets them.
    if (!s_ForgetRegistered)
    {
        if (ISceneEnvironment* environment = SceneServices().m_Environment)
        {
            environment->RegisterShutdownCallback(&CGrabbedItemIcon::ForgetInstance);
            s_ForgetRegistered = true;
        }
    }
}

void CGrabbedItemIcon::Destroy()
{
    if (s_Instance.lock().get() == this)
        s_Instance.reset();
    CPanel::Destroy();
}

void CGrabbedItemIcon::Update(float frameTime)
{
    CPanel::Update(frameTime);
    if (std::shared_ptr<CHierarchyObject2D> followed = m_Followed.lock())
        SetPositionAbsolute(followed->GetPositionAbsolute());
}
} // namespace Tovra
