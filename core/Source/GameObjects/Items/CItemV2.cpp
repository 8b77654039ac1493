#include "core/Source/GameObjects/Items/CItemV2.h"

#include <array>
#include <cstdio>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CItemV2Widget, 0)
TV_RTTI_IMPLEMENT(CItemV2Instance, 0)
TV_RTTI_IMPLEMENT(CItemV2Owner, 0)
TV_RTTI_IMPLEMENT(CItemV2Inventory, 0)

namespace
{
bool g_ItemV2WidgetsNormalState = true;
std::weak_ptr<CItemV2Instance> g_HeldItemV2;
std::weak_ptr<CItemV2Instance> g_CarriedItemV2;
std::array<std::weak_ptr<CItemV2Inventory>, CItemV2Inventory::kKinds> g_ItemV2Inventories;

void AddItemV2EventList(const std::shared_ptr<CClassTypeInfo>& type, const char* name)
{
    type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
}
} // namespace

void SetItemV2WidgetsNormalState(bool normal)
{
    g_ItemV2WidgetsNormalState = normal;
}

bool IsItemV2WidgetsNormalState()
{
    return g_ItemV2WidgetsNormalState;
}

bool CItemV2Widget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("", "Appearance", &CItemV2Widget::m_Appearance), 1));
    type->AddField(
        SetFieldFlags(CreateField("", "Appearance Visible", &CItemV2Widget::m_AppearanceVisible), 1));
    return true;
}

std::shared_ptr<CItemV2Appearance> CItemV2Widget::GetAppearance() const
{
    return m_Appearance.lock();
}

void CItemV2Widget::SetAppearance(const std::shared_ptr<CItemV2Appearance>& appearance)
{
    m_Appearance = reference_ptr<CItemV2Appearance>(appearance);
    ApplyAppearanceVisibility();
}

void CItemV2Widget::SetAppearanceVisible(bool visible)
{
    m_AppearanceVisible = visible;
    ApplyAppearanceVisibility();
}

void CItemV2Widget::Update(float frameTime)
{
    CWidget::Update(frameTime);
    const bool hidden = (IsDragging() || IsGrabbing()) && g_ItemV2WidgetsNormalState;
    if (hidden == m_HiddenWhileHeld)
        return;
    m_HiddenWhileHeld = hidden;
    ApplyAppearanceVisibility();
}

void CItemV2Widget::ApplyAppearanceVisibility()
{
    if (std::shared_ptr<CItemV2Appearance> appearance = m_Appearance.lock())
        appearance->SetVisible(m_AppearanceVisible && !m_HiddenWhileHeld);
}

bool CItemV2Instance::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Definition", &CItemV2Instance::m_Definition));
    type->AddField(CreateField("", "Item Owner", &CItemV2Instance::m_Owner));
    type->AddField(CreateField("", "Widget", &CItemV2Instance::m_Widget));
    type->AddField(CreateField("", "IsAlive", &CItemV2Instance::m_IsAlive));
    return true;
}

bool CItemV2Instance::Initialize(const std::shared_ptr<CItemV2Def>& definition)
{
    if (!definition || m_Definition.lock())
        return false;
    m_Definition = reference_ptr<CItemV2Def>(definition);
    m_IsAlive = true;
    return true;
}

std::shared_ptr<CItemV2Owner> CItemV2Instance::GetOwner() const
{
    return m_Owner.LockAs<CItemV2Owner>();
}

void CItemV2Instance::SetOwner(const std::shared_ptr<CItemV2Owner>& owner)
{
    m_Owner = reference_ptr<CHierarchyObject>(owner);
}

std::shared_ptr<CItemV2Widget> CItemV2Instance::GetWidget(bool create)
{
    std::shared_ptr<CItemV2Widget> widget = m_Widget.LockAs<CItemV2Widget>();
    if (widget || !create || GetHierarchyPtr() == nullptr)
        return widget;
    const NILO_GUID& guid = GetGuid();
    widget = std::dynamic_pointer_cast<CItemV2Widget>(GetHierarchyPtr()->CreateObject(
        ItemV2NameAfterGuid("__ItemV2Widget", guid), CItemV2Widget::GetStaticTypeInfo(), nullptr));
    m_Widget = reference_ptr<CWidget>(widget);
    return widget;
}

bool CItemV2Instance::SwapDefinitions(const std::shared_ptr<CItemV2Instance>& other)
{
    if (GetOwner() || !other || other->GetOwner() || !m_IsAlive || !other->m_IsAlive)
        return false;
    std::swap(m_Definition, other->m_Definition);
    return true;
}

void CItemV2Instance::Select()
{
    g_HeldItemV2 = GetSelfAs<CItemV2Instance>();
}

void CItemV2Instance::ClearSelection()
{
    g_HeldItemV2.reset();
}

void CItemV2Instance::SetCarried(const std::shared_ptr<CItemV2Instance>& instance)
{
    g_CarriedItemV2 = instance;
}

std::shared_ptr<CItemV2Instance> CItemV2Instance::GetHeld()
{
    return g_HeldItemV2.lock();
}

std::shared_ptr<CItemV2Instance> CItemV2Instance::GetCarried()
{
    return g_CarriedItemV2.lock();
}

void CItemV2Instance::DestroyInstance(const std::shared_ptr<CItemV2Instance>& instance)
{
    if (!instance)
        return;
    instance->m_IsAlive = false;
    if (g_HeldItemV2.lock() == instance)
        g_HeldItemV2.reset();
    if (g_CarriedItemV2.lock() == instance)
        g_CarriedItemV2.reset();
    if (std::shared_ptr<CItemV2Owner> owner = instance->GetOwner())
        owner->OnItemDestroyed(instance);
    CHierarchy* hierarchy = instance->GetHierarchyPtr();
    if (hierarchy == nullptr)
        return;
    if (std::shared_ptr<CWidget> widget = instance->m_Widget.lock())
        hierarchy->DestroyObject(widget);
    hierarchy->DestroyObject(instance);
}

bool CItemV2Owner::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Active", &CItemV2Owner::m_Active));
    type->AddField(CreateField("", "Item Instance", &CItemV2Owner::m_ItemInstance));
    type->AddField(CreateField("", "Item Widget", &CItemV2Owner::m_ItemWidget));
    for (const char* list : {"OnItemInserted", "OnItemRedefined", "OnItemDestroyed"})
        AddItemV2EventList(type, list);
    type->AddFunction(CreateFunctionDef("SetActive", &CItemV2Owner::SetActive));
    return true;
}

void CItemV2Owner::SetActive(bool active)
{
    if (m_Active == active)
        return;
    m_Active = active;
    if (std::shared_ptr<CWidget> widget = m_ItemWidget.lock())
        widget->SetNoInput(!active);
}

bool CItemV2Owner::CheckAccept(const std::shared_ptr<CItemV2Instance>& instance, bool ignoreHeld,
                               bool ignoreOtherOwner)
{
    if (!instance)
        return false;
    std::shared_ptr<CItemV2Instance> own = GetItemInstance();
    if (!ignoreHeld && own && own != instance)
        return false;
    std::shared_ptr<CItemV2Owner> owner = instance->GetOwner();
    return ignoreOtherOwner || !owner || owner.get() == this;
}

bool CItemV2Owner::InsertInstance(const std::shared_ptr<CItemV2Instance>& instance, bool animate)
{
    if (!CanAccept(instance))
        return false;
    std::shared_ptr<CItemV2Owner> self = GetSelfAs<CItemV2Owner>();
    instance->MoveTo(self, false);
    instance->SetOwner(self);
    m_ItemInstance = reference_ptr<CItemV2Instance>(instance);
    std::shared_ptr<CItemV2Widget> widget = instance->GetWidget(true);
    m_ItemWidget = reference_ptr<CWidget>(widget);
    if (widget)
    {
        // An animated widget flies in from where it stands; without a flight it docks at once.
        widget->MoveTo(self, animate);
        if (!animate)
            widget->SetPosition(vec2{0.0f, 0.0f});
        widget->SetNoInput(!m_Active);
    }
    m_LastInsertAnimated = animate;
    FireActions("OnItemInserted");
    return true;
}

bool CItemV2Owner::RedefineItem(const std::shared_ptr<CItemV2Def>& definition)
{
    std::shared_ptr<CItemV2Instance> own = GetItemInstance();
    if (!definition || !own)
        return false;
    std::shared_ptr<CItemV2Instance> fresh = definition->CreateInstance();
    if (!fresh)
        return false;
    if (!CheckAccept(fresh, true, false))
    {
        CItemV2Instance::DestroyInstance(fresh);
        return false;
    }
    own->SetOwner(nullptr);
    const bool swapped = fresh->SwapDefinitions(own);
    own->SetOwner(GetSelfAs<CItemV2Owner>());
    CItemV2Instance::DestroyInstance(fresh);
    FireActions("OnItemRedefined");
    return swapped;
}

void CItemV2Owner::OnItemDestroyed(const std::shared_ptr<CItemV2Instance>& instance)
{
    if (!instance || GetItemInstance() != instance)
        return;
    m_ItemInstance = reference_ptr<CItemV2Instance>();
    m_ItemWidget = reference_ptr<CWidget>();
    instance->SetOwner(nullptr);
    FireActions("OnItemDestroyed");
}

bool CItemV2Inventory::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

void CItemV2Inventory::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    const int32_t kind = GetKind();
    if (kind >= 0 && kind < kKinds)
        g_ItemV2Inventories[static_cast<size_t>(kind)] = GetSelfAs<CItemV2Inventory>();
}

void CItemV2Inventory::Destroy()
{
    const int32_t kind = GetKind();
    if (kind >= 0 && kind < kKinds && g_ItemV2Inventories[static_cast<size_t>(kind)].lock().get() == this)
        g_ItemV2Inventories[static_cast<size_t>(kind)].reset();
    CWidget::Destroy();
}

std::shared_ptr<CItemV2Inventory> CItemV2Inventory::GetInventory(int32_t kind)
{
    if (kind < 0 || kind >= kKinds)
        return nullptr;
    return g_ItemV2Inventories[static_cast<size_t>(kind)].lock();
}

std::shared_ptr<CItemV2Instance> CItemV2Inventory::GetSelectedInstance()
{
    if (std::shared_ptr<CItemV2Instance> carried = CItemV2Instance::GetCarried())
        return carried;
    return CItemV2Instance::GetHeld();
}

bool CItemV2Inventory::AddInstance(const std::shared_ptr<CItemV2Instance>& instance, bool animate)
{
    for (CHierarchyObject* child : GetChildren())
    {
        if (child == nullptr || !child->IsKindOf(CItemV2Owner::GetStaticTypeInfoPtr()))
            continue;
        auto& slot = static_cast<CItemV2Owner&>(*child);
        if (!slot.GetItemInstance())
            return slot.InsertInstance(instance, animate);
    }
    return false;
}

std::shared_ptr<CItemV2Owner>
CItemV2Inventory::FindSlotOfDefinition(const std::shared_ptr<CItemV2Def>& definition) const
{
    if (!definition)
        return nullptr;
    for (CHierarchyObject* child : GetChildren())
    {
        if (child == nullptr || !child->IsKindOf(CItemV2Owner::GetStaticTypeInfoPtr()))
            continue;
        auto& slot = static_cast<CItemV2Owner&>(*child);
        std::shared_ptr<CItemV2Instance> instance = slot.GetItemInstance();
        if (instance && instance->GetDefinition() == definition)
            return slot.GetSelfAs<CItemV2Owner>();
    }
    return nullptr;
}
} // namespace Tovra
