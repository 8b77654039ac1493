#include "core/Source/GameObjects/Inventory/CGrabbedItemIcon.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CGrabbedItemIcon, 0)

namespace
{
std::weak_ptr<CGrabbedItemIcon> s_Instance;
bool s_ForgetRegistered = false;

void ForgetInstance()
{
    s_Instance.reset();
    s_ForgetRegistered = false;
}

// Once per engine root: its shutdown runs the callbacks once and then forgets them. A root that did not yet
// exist when the class registered its members gets it from the first icon.
void RegisterForget()
{
    if (s_ForgetRegistered)
        return;
    if (ISceneEnvironment* environment = SceneServices().m_Environment)
    {
        environment->RegisterShutdownCallback(&ForgetInstance);
        s_ForgetRegistered = true;
    }
}
} // namespace

bool CGrabbedItemIcon::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    for (const char* event : {"OnShowIcon", "OnHideIcon"})
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    RegisterForget();
    return true;
}

std::shared_ptr<CGrabbedItemIcon> CGrabbedItemIcon::GetInstance()
{
    return s_Instance.lock();
}

void CGrabbedItemIcon::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CWidget::Initialize(hierarchy);
    s_Instance = GetSelfAs<CGrabbedItemIcon>();
    RegisterForget();
}

void CGrabbedItemIcon::OnLoad()
{
    CWidget::OnLoad();
    if (IsInEditor())
        return;
    SetNoInput(true);
    Hide();
}

void CGrabbedItemIcon::Destroy()
{
    if (s_Instance.lock().get() == this)
        s_Instance.reset();
    CWidget::Destroy();
}

void CGrabbedItemIcon::Update(float frameTime)
{
    CWidget::Update(frameTime);
    if (std::shared_ptr<CHierarchyObject2D> followed = m_Followed.lock())
        SetPositionAbsolute(followed->GetPositionAbsolute());
}
} // namespace Tovra
