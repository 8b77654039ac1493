#include "core/Source/GameObjects/Items/CItemV2.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Inventory/InventorySupport.h"
#include "core/Source/GameObjects/Items/CItemV2Flight.h"
#include "core/Source/GameObjects/Switchers/CZoomSwitcher.h"
#include "core/Source/GameObjects/Zoom/CZoomBackground.h"
#include "core/Source/GameObjects/Zoom/CZoomContent.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IEventReporter.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CItemV2Instance, kClassOwnedElement)
TV_RTTI_IMPLEMENT(CItemV2Owner, kClassHiddenInList)
TV_RTTI_IMPLEMENT(CItemV2Slot, 0)
TV_RTTI_IMPLEMENT(CItemV2Pickup, 0)
TV_RTTI_IMPLEMENT(CItemV2Widget, kClassOwnedElement)

namespace
{
bool g_WidgetsNormalState = true;
std::weak_ptr<CItemV2Instance> g_Held;
std::weak_ptr<CItemV2Instance> g_Carried;
std::vector<std::shared_ptr<CItemV2Instance>> g_LiveInstances;

SFieldHandle s_ActiveField;
SFieldHandle s_PickupTextureField;

void AddEventList(const std::shared_ptr<CClassTypeInfo>& type, const char* name)
{
    type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
}

void SetCursorName(const std::string& name)
{
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(CItemV2Widget::kCursorContext, name);
}

void HideContextText()
{
    if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
    {
        hud->SetCursorContextOwner(nullptr);
        hud->HideCursorContextText();
    }
}

void ShowContextText(const std::shared_ptr<CHierarchyObject2D>& owner, const std::string& text)
{
    if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
    {
        hud->SetCursorContextOwner(owner);
        hud->ShowCursorContextText(text, false, kOpaqueWhite, std::string());
    }
}

} // namespace

void SetItemV2WidgetsNormalState(bool normal)
{
    g_WidgetsNormalState = normal;
}

bool IsItemV2WidgetsNormalState()
{
    return g_WidgetsNormalState;
}

// ---- Instance ----------------------------------------------------------------------------------------

bool CItemV2Instance::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(
        SetFieldFlags(CreateField("", "Definition", &CItemV2Instance::m_Definition), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Widget", &CItemV2Instance::m_Widget), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Item Owner", &CItemV2Instance::m_Owner), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "IsAlive", &CItemV2Instance::m_IsAlive), kFieldReadOnly));
    return true;
}

bool CItemV2Instance::Initialize(const std::shared_ptr<CItemV2Def>& definition)
{
    if (!definition || m_Definition.lock())
        return false;
    m_Definition.Set(definition);
    m_IsAlive = true;
    return true;
}

bool CItemV2Instance::Use()
{
    TV_LOG_ERROR(1, "Use is not implemented for CItemV2Instance class");
    return false;
}

void CItemV2Instance::NotifyOwner()
{
    if (std::shared_ptr<CItemV2Owner> owner = GetOwner())
        owner->TakeBackInstance(GetSelfAs<CItemV2Instance>());
}

std::string CItemV2Instance::GetItemName() const
{
    std::shared_ptr<CItemV2Def> definition = GetDefinition();
    return definition ? definition->GetItemName() : std::string();
}

std::shared_ptr<CItemV2Inventory> CItemV2Instance::GetInventory() const
{
    std::shared_ptr<CItemV2Def> definition = GetDefinition();
    return definition ? definition->GetInventory() : nullptr;
}

std::shared_ptr<CHierarchyObject2D> CItemV2Instance::GetHintTarget() const
{
    std::shared_ptr<CItemV2Widget> widget = m_Widget.lock();
    return widget ? widget->GetHintTarget() : nullptr;
}

std::shared_ptr<CWidget> CItemV2Instance::GetShownWidget()
{
    std::shared_ptr<CItemV2Owner> owner = GetOwner();
    if (owner && owner->GetParentPtr() != nullptr &&
        owner->GetParentPtr()->IsKindOf(CItemV2Inventory::GetStaticTypeInfoPtr()))
        return owner;
    return GetWidget(false);
}

void CItemV2Instance::ShowInOwner()
{
    if (std::shared_ptr<CItemV2Owner> owner = GetOwner())
        owner->ShowInstance(GetSelfAs<CItemV2Instance>());
}

std::string CItemV2Instance::GetDefinitionName() const
{
    std::shared_ptr<CItemV2Def> definition = GetDefinition();
    return definition ? definition->GetName() : std::string();
}

void CItemV2Instance::SetOwner(const std::shared_ptr<CItemV2Owner>& owner)
{
    if (owner)
        m_Owner.Set(owner);
    else
        m_Owner.Reset();
}

void CItemV2Instance::Select()
{
    g_Held = GetSelfAs<CItemV2Instance>();
}

void CItemV2Instance::ClearSelection()
{
    g_Held.reset();
}

void CItemV2Instance::SetCarried(const std::shared_ptr<CItemV2Instance>& instance)
{
    g_Carried = instance;
}

std::shared_ptr<CItemV2Instance> CItemV2Instance::GetHeld()
{
    return g_Held.lock();
}

std::shared_ptr<CItemV2Instance> CItemV2Instance::GetCarried()
{
    return g_Carried.lock();
}

bool CItemV2Instance::SwapDefinitions(const std::shared_ptr<CItemV2Instance>& other)
{
    if (GetOwner() || !other || other->GetOwner() || !IsAlive() || !other->IsAlive())
        return false;
    std::swap(m_Definition, other->m_Definition);
    for (CItemV2Instance* instance : {this, other.get()})
    {
        if (std::shared_ptr<CItemV2Widget> widget = instance->m_Widget.lock())
            widget->RefreshAppearance();
    }
    return true;
}

std::shared_ptr<CItemV2Widget> CItemV2Instance::GetWidget(bool create)
{
    std::shared_ptr<CItemV2Widget> widget = m_Widget.lock();
    CHierarchy* hierarchy = GetHierarchyPtr();
    if (widget || !create || hierarchy == nullptr)
        return widget;
    widget = DynamicCast<CItemV2Widget>(hierarchy->CreateObject(
        "__ItemV2Widget", CItemV2Widget::GetStaticTypeInfo(), GetSelfAs<CHierarchyObject>()));
    if (!widget)
        return nullptr;
    widget->Rename(ItemV2NameAfterGuid("__ItemV2Widget", widget->GetGuid()));
    if (!widget->SetInstance(GetSelfAs<CItemV2Instance>()))
    {
        hierarchy->DestroyObject(widget);
        return nullptr;
    }
    m_Widget.Set(widget);
    return widget;
}

void CItemV2Instance::OnCreate(bool loading)
{
    CHierarchyObject::OnCreate(loading);
    g_LiveInstances.push_back(GetSelfAs<CItemV2Instance>());
}

void CItemV2Instance::Destroy()
{
    RemoveFromLiveList();
    CHierarchyObject::Destroy();
}

void CItemV2Instance::RemoveFromLiveList()
{
    auto found =
        std::find_if(g_LiveInstances.begin(), g_LiveInstances.end(),
                     [this](const std::shared_ptr<CItemV2Instance>& entry) { return entry.get() == this; });
    if (found != g_LiveInstances.end())
        g_LiveInstances.erase(found);
}

std::shared_ptr<CItemV2Instance>
CItemV2Instance::FindAliveInstanceOf(const std::shared_ptr<CItemV2Def>& definition)
{
    if (!definition)
        return nullptr;
    for (const std::shared_ptr<CItemV2Instance>& instance : g_LiveInstances)
    {
        if (instance && instance->GetDefinition() == definition && instance->IsAlive())
            return instance;
    }
    return nullptr;
}

size_t CItemV2Instance::GetLiveInstanceCount()
{
    return g_LiveInstances.size();
}

void CItemV2Instance::DestroyInstance(const std::shared_ptr<CItemV2Instance>& instance)
{
    if (!instance)
        return;
    instance->m_IsAlive = false;
    if (g_Held.lock() == instance)
        g_Held.reset();
    if (g_Carried.lock() == instance)
        g_Carried.reset();
    if (std::shared_ptr<CItemV2Owner> owner = instance->GetOwner())
        owner->OnItemDestroyed(instance);
    CHierarchy* hierarchy = instance->GetHierarchyPtr();
    if (std::shared_ptr<CItemV2Widget> widget = instance->m_Widget.lock(); widget && hierarchy != nullptr)
        hierarchy->DestroyObjectLater(widget);
    instance->RemoveFromLiveList();
    if (hierarchy != nullptr)
        hierarchy->DestroyObject(instance);
}

// ---- Owner --------------------------------------------------------------------------------------------

bool CItemV2Owner::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    s_ActiveField.Set(type->AddField(CreateField("", "Active", &CItemV2Owner::m_Active)));
    type->AddField(SetFieldFlags(CreateField("", "Over Cursor Name", &CItemV2Owner::m_OverCursor),
                                 kFieldPickedFromList));
    type->AddField(CreateField("", "Show Cursor Context", &CItemV2Owner::m_ShowCursorContext));
    type->AddField(CreateField("", "Force Dock In Center", &CItemV2Owner::m_ForceDockInCenter));
    type->AddField(
        SetFieldFlags(CreateField("", "Item Instance", &CItemV2Owner::m_ItemInstance), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "Item Widget", &CItemV2Owner::m_ItemWidget), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateFlagField("", "Used", &CItemV2Owner::m_BoolFields, kUsedBit), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "Default Size", &CItemV2Owner::m_DefaultSize), kFieldReadOnly));
    type->AddFunction(CreateFunctionDef("SetActive", &CItemV2Owner::SetActive));
    type->AddFunction(CreateFunctionDef("IsActive", &CItemV2Owner::IsActive));
    type->AddFunction(CreateFunctionDef("IsVisibleAndActive", &CItemV2Owner::IsVisibleAndActive));
    for (const char* list :
         {"OnItemWidgetPicked", "OnItemWidgetDropped", "OnItemInserted", "OnItemUsed", "OnItemUseFailed",
          "OnItemDestroyed", "OnItemRedefined", "OnItemTransfered", "OnItemTransferedToInventory",
          "OnItemWidgetAnimationEnd", "OnItemWidgetAnimationStart"})
        AddEventList(type, list);
    return true;
}

void CItemV2Owner::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    if (!loading)
        SetPivotInCenter(true);
    if (IsInEditor())
    {
        RegisterMechanicsSound("Item_Finding");
        RegisterMechanicsSound("Item_Static_Finding");
    }
}

void CItemV2Owner::OnLoad()
{
    CWidget::OnLoad();
    if (m_DefaultSize.x < 0.0f || m_DefaultSize.y < 0.0f)
        m_DefaultSize = vec2{GetWidth(), GetHeight()};
}

void CItemV2Owner::OnPropertyChange(const CClassField* field)
{
    CWidget::OnPropertyChange(field);
    if (s_ActiveField.Is(field))
    {
        if (std::shared_ptr<CItemV2Widget> widget = GetItemWidget())
            widget->SetNoInput(!IsActive());
        return;
    }
    if (m_SizingForItem)
        return;
    if (s_WidthField.Is(field))
        m_DefaultSize.x = GetWidth();
    else if (s_HeightField.Is(field))
        m_DefaultSize.y = GetHeight();
}

void CItemV2Owner::SetActive(bool active)
{
    if (m_Active == active)
        return;
    m_Active = active;
    NotifyFieldChanged(s_ActiveField);
}

void CItemV2Owner::OnItemWidgetPicked(const std::shared_ptr<CItemV2Widget>& /*widget*/)
{
    if (std::shared_ptr<CItemV2Def> definition = GetItemDefinition())
        definition->PlayPickSound();
    FireActions("OnItemWidgetPicked");
}

void CItemV2Owner::OnItemWidgetDropped(const std::shared_ptr<CItemV2Widget>& /*widget*/)
{
    FireActions("OnItemWidgetDropped");
}

void CItemV2Owner::OnItemUsed(const std::shared_ptr<CItemV2Widget>& /*widget*/, bool used,
                              bool /*gameProgression*/)
{
    FireActions(used ? "OnItemUsed" : "OnItemUseFailed");
}

void CItemV2Owner::OnItemWidgetAnimationStart(const std::shared_ptr<CItemV2Widget>& /*widget*/)
{
    FireActions("OnItemWidgetAnimationStart");
}

void CItemV2Owner::OnItemWidgetAnimationEnd(const std::shared_ptr<CItemV2Widget>& widget)
{
    if (widget)
    {
        widget->SetAppearanceVisible(true);
        widget->SetScale(vec2{1.0f, 1.0f});
        widget->Resize(GetWidth(), GetHeight());
        widget->SetActiveAreaOffset(GetActiveAreaOffset());
        widget->SelectAppearance(GetAppearanceState(), true);
        widget->SetPosition(GetDockPoint());
    }
    if (std::shared_ptr<CItemV2Def> definition = GetItemDefinition())
        definition->PlayInsertSound();
    FireActions("OnItemWidgetAnimationEnd");
}

void CItemV2Owner::OnItemDestroyed(const std::shared_ptr<CItemV2Instance>& instance)
{
    if (!instance || GetItemInstance() != instance)
        return;
    ForgetItem();
    instance->SetOwner(nullptr);
    FireActions("OnItemDestroyed");
}

void CItemV2Owner::OnItemTransfered(const std::shared_ptr<CItemV2Instance>& /*instance*/)
{
    FireActions("OnItemTransfered");
}

void CItemV2Owner::OnItemInserted(const std::shared_ptr<CItemV2Instance>& /*instance*/)
{
    FireActions("OnItemInserted");
}

void CItemV2Owner::ForgetItem()
{
    m_ItemInstance.Reset();
    m_ItemWidget.Reset();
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

bool CItemV2Owner::HoldsInstance(const std::shared_ptr<CItemV2Instance>& instance)
{
    return instance && GetItemInstance() == instance;
}

bool CItemV2Owner::UseOnInstance(const std::shared_ptr<CItemV2Instance>& instance)
{
    if (!HoldsInstance(instance))
        return false;
    instance->RequestDropBack();
    return true;
}

bool CItemV2Owner::UseOnObject(const std::shared_ptr<CWidget>& item)
{
    std::shared_ptr<CItemV2Widget> widget = DynamicCast<CItemV2Widget>(item);
    return widget && UseOnInstance(widget->GetInstance());
}

std::shared_ptr<CItemV2Def> CItemV2Owner::GetItemDefinition() const
{
    std::shared_ptr<CItemV2Instance> instance = GetItemInstance();
    return instance ? instance->GetDefinition() : nullptr;
}

vec2 CItemV2Owner::GetDockPoint() const
{
    if (!m_ForceDockInCenter)
        return vec2{0.0f, 0.0f};
    return vec2{GetWidth() * 0.5f - GetPivot().x, GetHeight() * 0.5f - GetPivot().y};
}

void CItemV2Owner::SetUsed()
{
    m_BoolFields |= kUsedBit;
}

void CItemV2Owner::UpdateOwnerSize()
{
    std::shared_ptr<CItemV2Def> definition = GetItemDefinition();
    if (!definition)
        return;
    vec2 size = m_DefaultSize;
    std::shared_ptr<CItemV2Appearance> appearance = definition->GetAppearance(GetAppearanceState(), true);
    if (appearance && appearance->OverridesOwnerSize())
    {
        const auto [width, height] = appearance->GetOwnerSizeOverride();
        size = vec2{static_cast<float>(width), static_cast<float>(height)};
    }
    else if (definition->OverridesOwnerSize())
    {
        const auto [width, height] = definition->GetOwnerSizeOverride();
        size = vec2{static_cast<float>(width), static_cast<float>(height)};
    }
    else if ((size.x < 0.0f || size.y < 0.0f) || (size.x == GetWidth() && size.y == GetHeight()))
    {
        return;
    }
    // The item's size is no size of the owner's own.
    m_SizingForItem = true;
    SetWidth(size.x);
    SetHeight(size.y);
    m_SizingForItem = false;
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

bool CItemV2Owner::InsertInstance(const std::shared_ptr<CItemV2Instance>& instance, bool animate)
{
    if (!CanAccept(instance))
        return false;
    const std::shared_ptr<CItemV2Owner> self = GetSelfAs<CItemV2Owner>();
    instance->MoveTo(self, false);
    instance->SetOwner(self);
    m_ItemInstance.Set(instance);
    UpdateOwnerSize();
    std::shared_ptr<CItemV2Widget> widget = instance->GetWidget(true);
    if (widget)
        m_ItemWidget.Set(widget);
    else
        m_ItemWidget.Reset();
    if (widget)
    {
        std::shared_ptr<CItemV2Def> definition = instance->GetDefinition();
        if (definition && definition->HasNoInsertAnimation())
            animate = false;
        const float rotation = widget->GetRotationAbsolute();
        widget->MoveTo(self, true);
        widget->SetRotationAbsolute(rotation);
        if (animate)
            widget->StartFlight();
        else
            OnItemWidgetAnimationStart(widget);
        widget->SetAllowClick(true);
        widget->SetAllowDrag(false);
        widget->SetAllowGrab(false);
        widget->SetNoInput(!IsActive());
    }
    OnItemInserted(instance);
    if (widget && !animate)
        OnItemWidgetAnimationEnd(widget);
    return true;
}

bool CItemV2Owner::TransferInstanceTo(const std::shared_ptr<CItemV2Instance>& instance,
                                      const std::shared_ptr<CItemV2Owner>& target, bool animate,
                                      bool allowSwap)
{
    if (!instance || instance != GetItemInstance() || !target || target.get() == this)
        return false;
    std::shared_ptr<CItemV2Instance> targetItem = target->GetItemInstance();
    if (targetItem && !allowSwap)
        return false;
    if (!target->CheckAccept(instance, true, true))
        return false;
    const std::shared_ptr<CItemV2Owner> self = GetSelfAs<CItemV2Owner>();
    ForgetItem();
    instance->SetOwner(nullptr);
    // A target that refuses its part leaves the instance where it came from, and the transfer fails.
    auto putBack = [&]()
    {
        if (!GetItemInstance())
            InsertInstance(instance, false);
        return false;
    };
    if (targetItem)
    {
        CItemV2SoundSuppression muted;
        if (!target->TransferInstanceTo(targetItem, self, animate, false))
            return putBack();
    }
    if (!target->InsertInstance(instance, animate))
        return putBack();
    OnItemTransfered(instance);
    return true;
}

bool CItemV2Owner::TransferToInventory(bool animate)
{
    std::shared_ptr<CItemV2Instance> instance = GetItemInstance();
    std::shared_ptr<CItemV2Inventory> inventory = instance ? instance->GetInventory() : nullptr;
    if (!inventory || !inventory->PickItemInstance(instance, animate))
        return false;
    PlayGameSound("Item_Finding");
    FireActions("OnItemTransferedToInventory");
    FireActions("OnPick");
    return true;
}

bool CItemV2Owner::IsInOpenZoom() const
{
    std::shared_ptr<CHierarchyObject> content = GetEnclosingZoomContent();
    std::shared_ptr<CHierarchyObject> open = CZoomScene::GetOpenZoomContentOfHierarchy(GetHierarchyPtr());
    std::shared_ptr<CWidget> shown = DynamicCast<CWidget>(content);
    return content && content == open && shown && shown->IsVisible();
}

// ---- Pickup -------------------------------------------------------------------------------------------

bool CItemV2Slot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CItemV2Pickup::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    s_PickupTextureField.Set(type->AddField(CreateField("", "Texture Name", &CItemV2Pickup::m_TextureName)) |
                             FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter));
    type->AddField(CreateField("", "Definition", &CItemV2Pickup::m_Definition));
    type->AddField(CreateField("", "Pickups Count", &CItemV2Pickup::m_PickupsCount));
    type->AddField(CreateField("", "Show Item", &CItemV2Pickup::m_ShowItem));
    type->AddField(CreateField("", "Auto Fade Out", &CItemV2Pickup::m_AutoFadeOut));
    AddEventList(type, "OnPick");
    type->AddTrigger(CreateTrigger<>("OnCollect"));
    return true;
}

void CItemV2Pickup::OnCreate(bool loading)
{
    CItemV2Owner::OnCreate(loading);
    m_Image = std::dynamic_pointer_cast<IGfxImage2D>(AddImage2D());
    if (!m_Image)
        return;
    m_Image->SetTexture(m_TextureName);
    m_Image->SetColor(GetColor());
    m_Image->SetSize(100.0f, 100.0f);
    RefreshImage();
}

void CItemV2Pickup::OnLoad()
{
    CItemV2Owner::OnLoad();
    if (!m_Image)
        return;
    m_Image->SetTexture(m_TextureName);
    m_Image->SetSize(GetWidth(), GetHeight());
    RefreshImage();
}

void CItemV2Pickup::OnPropertyChange(const CClassField* field)
{
    CItemV2Owner::OnPropertyChange(field);
    if (!m_Image)
        return;
    if (s_WidthField.Is(field) || s_HeightField.Is(field))
        m_Image->SetSize(GetWidth(), GetHeight());
    else if (s_PickupTextureField.Is(field))
    {
        m_Image->SetTexture(m_TextureName);
        RefreshImage();
    }
}

void CItemV2Pickup::SetVisible(bool visible)
{
    CItemV2Owner::SetVisible(visible);
    RefreshImage();
}

void CItemV2Pickup::RefreshImage()
{
    if (m_Image)
        m_Image->SetVisible(IsVisible() && !m_TextureName.empty());
}

void CItemV2Pickup::EnterLocation()
{
    CItemV2Owner::EnterLocation();
    Refill();
}

void CItemV2Pickup::Refill()
{
    if (GetItemInstance())
        return;
    // A negative count gives without end; a positive one counts down.
    if (m_PickupsCount != 0)
    {
        std::shared_ptr<CItemV2Def> definition = m_Definition.lock();
        std::shared_ptr<CItemV2Instance> instance = definition ? definition->CreateInstance() : nullptr;
        if (!instance)
            return;
        if (InsertInstance(instance, false))
        {
            if (std::shared_ptr<CItemV2Widget> widget = GetItemWidget(); widget && !m_ShowItem)
                widget->SetAppearanceVisible(false);
            if (m_PickupsCount > 0)
                --m_PickupsCount;
        }
        else if (CHierarchy* hierarchy = instance->GetHierarchyPtr())
        {
            hierarchy->DestroyObject(instance);
        }
        return;
    }
    if (m_AutoFadeOut)
    {
        FadeOut(kFadeSeconds);
        SetNoInput(true);
    }
}

void CItemV2Pickup::OnItemWidgetClicked(const std::shared_ptr<CItemV2Widget>& /*widget*/)
{
    Collect(true);
}

void CItemV2Pickup::OnItemTransfered(const std::shared_ptr<CItemV2Instance>& instance)
{
    CItemV2Owner::OnItemTransfered(instance);
    if (!instance)
        return;
    SetUsed();
    if (std::shared_ptr<CItemV2Widget> widget = instance->GetWidget(false))
    {
        std::shared_ptr<CItemV2Owner> owner = instance->GetOwner();
        TV_LOG_WARNING(0, "Item '%s' transfered from '%s' , to '%s'", instance->GetName().c_str(),
                       GetName().c_str(), owner ? owner->GetName().c_str() : "<NONE>");
        widget->SetActiveAreaOffset(vec2{0.0f, 0.0f});
    }
}

bool CItemV2Pickup::CanDragItem()
{
    std::shared_ptr<CItemV2Instance> instance = GetItemInstance();
    return IsVisibleAndActive() && instance && instance->CanDrag();
}

bool CItemV2Pickup::CanGrabItem()
{
    std::shared_ptr<CItemV2Instance> instance = GetItemInstance();
    return IsVisibleAndActive() && instance && instance->CanGrab();
}

bool CItemV2Pickup::Collect(bool animate)
{
    if (!CanGrabItem() || !TransferToInventory(animate))
        return false;
    FireTrigger("OnCollect");
    return true;
}

bool CItemV2Pickup::TransferToInventory(bool animate)
{
    if (!CItemV2Owner::TransferToInventory(animate))
        return false;
    Refill();
    return true;
}
// ---- Widget -------------------------------------------------------------------------------------------

bool CItemV2Widget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("", "Instance", &CItemV2Widget::m_Instance), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "Appearance", &CItemV2Widget::m_Appearance), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "Current Hotspot", &CItemV2Widget::m_CurrentHotspot), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Selected Appearance", &CItemV2Widget::m_SelectedAppearance),
                                 kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Appearance Visible", &CItemV2Widget::m_AppearanceVisible),
                                 kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Allow Drag", &CItemV2Widget::m_AllowDrag), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Allow Grab", &CItemV2Widget::m_AllowGrab), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "Allow Click", &CItemV2Widget::m_AllowClick), kFieldReadOnly));
    return true;
}

void CItemV2Widget::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    if (!loading)
        SetPivotInCenter(true);
}

std::shared_ptr<CItemV2Owner> CItemV2Widget::GetOwner() const
{
    std::shared_ptr<CItemV2Instance> instance = GetInstance();
    return instance ? instance->GetOwner() : nullptr;
}

std::shared_ptr<CHierarchyObject2D> CItemV2Widget::GetHintTarget() const
{
    if (std::shared_ptr<CItemV2Appearance> appearance = GetAppearance())
    {
        if (std::shared_ptr<CHierarchyObject2D> target = appearance->GetHintTarget())
            return target;
    }
    return std::const_pointer_cast<CItemV2Widget>(GetSelfAs<const CItemV2Widget>());
}

std::shared_ptr<CItemV2CurveFlight> CItemV2Widget::GetFlight() const
{
    return m_Flight.lock();
}

void CItemV2Widget::SetAppearance(const std::shared_ptr<CItemV2Appearance>& appearance)
{
    if (appearance)
        m_Appearance.Set(appearance);
    else
        m_Appearance.Reset();
    ApplyAppearanceVisibility();
}

void CItemV2Widget::ClearAppearance()
{
    // The widget's appearance is its own copy; one that stands elsewhere (a damaged save) is only forgotten.
    if (std::shared_ptr<CItemV2Appearance> appearance = GetAppearance(); appearance && appearance->GetParentPtr() == this)
    {
        if (CHierarchy* hierarchy = GetHierarchyPtr())
            hierarchy->DestroyObject(appearance);
    }
    m_Appearance.Reset();
    m_AppearanceSource.reset();
    m_SelectedAppearance = 0;
}

void CItemV2Widget::TakeAppearance(const std::shared_ptr<CItemV2Appearance>& templateAppearance,
                                   int32_t state)
{
    ClearAppearance();
    m_SelectedAppearance = state;
    // A widget that lies inside the appearance it is to show would put a copy of its own ancestors under
    // itself, and every later copy would hold the copies before it: the content doubled with each one.
    for (const CHierarchyObject* above = GetParentPtr(); above != nullptr; above = above->GetParentPtr())
    {
        if (above == templateAppearance.get())
        {
            TV_LOG_ERROR(1, "Item widget '%s' lies inside its appearance '%s'", GetName().c_str(),
                         templateAppearance->GetName().c_str());
            return;
        }
    }
    CHierarchy* hierarchy = GetHierarchyPtr();
    std::shared_ptr<CHierarchyObject> self = GetSelfAs<CHierarchyObject>();
    // Every location entry copies the appearance of each pick-up's new item: the document the copy went
    // through was most of the copy.
    std::shared_ptr<CItemV2Appearance> copy =
        hierarchy == nullptr
            ? nullptr
            : DynamicCast<CItemV2Appearance>(hierarchy->CloneObjectWithoutDocument(templateAppearance, self));
    if (!copy)
        return;
    m_Appearance.Set(copy);
    m_AppearanceSource = templateAppearance;
    copy->SetPosition(vec2{0.0f, 0.0f});
    ApplyAppearanceVisibility();
    FitAppearance();
}

bool CItemV2Widget::SetInstance(const std::shared_ptr<CItemV2Instance>& instance)
{
    if (!instance)
        return false;
    m_Instance.Reset();
    ClearAppearance();
    m_Instance.Set(instance);
    std::shared_ptr<CItemV2Def> definition = instance->GetDefinition();
    if (std::shared_ptr<CItemV2Appearance> appearance =
            definition ? definition->GetDefaultAppearance() : nullptr)
        TakeAppearance(appearance, 0);
    return true;
}

bool CItemV2Widget::SelectAppearance(int32_t state, bool fallBackToDefault)
{
    std::shared_ptr<CItemV2Instance> instance = GetInstance();
    std::shared_ptr<CItemV2Def> definition = instance ? instance->GetDefinition() : nullptr;
    if (!definition)
        return false;
    if (state == m_SelectedAppearance && GetAppearance())
    {
        FitAppearance();
        return true;
    }
    std::shared_ptr<CItemV2Appearance> appearance = definition->GetAppearance(state, fallBackToDefault);
    if (!appearance)
        return false;
    if (!KeepAppearance(appearance, state))
        TakeAppearance(appearance, state);
    return true;
}

bool CItemV2Widget::RefreshAppearance()
{
    std::shared_ptr<CItemV2Instance> instance = GetInstance();
    std::shared_ptr<CItemV2Def> definition = instance ? instance->GetDefinition() : nullptr;
    if (!definition)
        return false;
    int32_t state = m_SelectedAppearance;
    std::shared_ptr<CItemV2Appearance> appearance = definition->GetAppearance(state, true);
    if (!appearance)
    {
        state = 0;
        appearance = definition->GetAppearance(0, true);
    }
    if (!appearance)
        return false;
    if (!KeepAppearance(appearance, state))
        TakeAppearance(appearance, state);
    return true;
}

bool CItemV2Widget::KeepAppearance(const std::shared_ptr<CItemV2Appearance>& templateAppearance,
                                   int32_t state)
{
    // The widget's own copy of the same appearance shows what a new copy would, once its glow is gone (a new
    // copy comes without it): copying anew (the whole saved form loaded again) was most of a refresh, and
    // of a move between an owner and a slot whose states fall back to the same appearance.
    std::shared_ptr<CItemV2Appearance> current = GetAppearance();
    if (!current || m_AppearanceSource.lock() != templateAppearance || current->GetParentPtr() != this)
        return false;
    current->EndHighlighter(true);
    m_SelectedAppearance = state;
    current->SetPosition(vec2{0.0f, 0.0f});
    ApplyAppearanceVisibility();
    FitAppearance();
    return true;
}

void CItemV2Widget::FitAppearance()
{
    std::shared_ptr<CItemV2Appearance> appearance = GetAppearance();
    if (!appearance)
        return;
    const float width = appearance->GetWidth();
    const float height = appearance->GetHeight();
    vec2 scale{width != 0.0f ? GetWidth() / width : 1.0f, height != 0.0f ? GetHeight() / height : 1.0f};
    std::shared_ptr<CItemV2Instance> instance = GetInstance();
    std::shared_ptr<CItemV2Def> definition = instance ? instance->GetDefinition() : nullptr;
    if (definition && definition->HasFixedAspectRatio())
        scale.x = scale.y = std::min(scale.x, scale.y);
    appearance->SetScale(scale);
    appearance->SetPosition(vec2{0.0f, 0.0f});
    const vec2 absolute = appearance->LocalToWorld(appearance->GetHotspotOffset(), false);
    m_CurrentHotspot = WorldToLocal(absolute, false);
}

void CItemV2Widget::SetAppearanceVisible(bool visible)
{
    m_AppearanceVisible = visible;
    ApplyAppearanceVisibility();
}

void CItemV2Widget::ApplyAppearanceVisibility()
{
    if (std::shared_ptr<CItemV2Appearance> appearance = GetAppearance())
        appearance->SetVisible(m_AppearanceVisible && !m_HiddenWhileHeld);
}

void CItemV2Widget::OnPropertyChange(const CClassField* field)
{
    CWidget::OnPropertyChange(field);
    if (s_WidthField.Is(field) || s_HeightField.Is(field))
    {
        if (m_FitHeld)
            m_FitMissed = true;
        else
            FitAppearance();
    }
}

void CItemV2Widget::Resize(float width, float height)
{
    if (m_FitHeld)
    {
        // Inside another resize, which fits at its end.
        SetWidth(width);
        SetHeight(height);
        return;
    }
    m_FitHeld = true;
    m_FitMissed = false;
    SetWidth(width);
    SetHeight(height);
    m_FitHeld = false;
    if (m_FitMissed)
        FitAppearance();
}

void CItemV2Widget::SetActiveAreaOffset(const vec2& offset)
{
    CWidget::SetActiveAreaOffset(offset);
    FitAppearance();
}

void CItemV2Widget::Update(float frameTime)
{
    CWidget::Update(frameTime);
    const bool hidden = (m_Dragging || m_Grabbing) && !g_WidgetsNormalState;
    if (hidden != m_HiddenWhileHeld)
    {
        m_HiddenWhileHeld = hidden;
        ApplyAppearanceVisibility();
    }
    if (!m_Returning)
        return;
    std::shared_ptr<CItemV2CurveFlight> flight = m_Flight.lock();
    if (flight && !flight->IsFinished())
        return;
    FinishReturn();
}

bool CItemV2Widget::IsAnimating(float& remaining)
{
    return m_Returning || CWidget::IsAnimating(remaining);
}

void CItemV2Widget::FastForward()
{
    CWidget::FastForward();
    if (!m_Returning)
        return;
    if (std::shared_ptr<CItemV2CurveFlight> flight = m_Flight.lock())
        flight->Finish();
    FinishReturn();
}

void CItemV2Widget::DropFlight()
{
    // Destroyed, not handed to the end of the frame: a replaced flight left in the tree until then took one
    // more step along its old path, and the last step of a short one left its scale and size on the widget.
    // During the hierarchy's update walk the destruction takes it out of the tree at once all the same.
    if (std::shared_ptr<CItemV2CurveFlight> flight = m_Flight.lock())
    {
        if (CHierarchy* hierarchy = GetHierarchyPtr())
            hierarchy->DestroyObject(flight);
    }
    m_Flight.reset();
}

void CItemV2Widget::StartFlight()
{
    SetAppearanceVisible(true);
    DropFlight();
    vec2 size{1.0f, 1.0f};
    vec2 point{0.0f, 0.0f};
    float speed = kOwnerlessSpeed;
    std::shared_ptr<CItemV2Owner> owner = GetOwner();
    if (owner)
    {
        size = vec2{owner->GetWidth(), owner->GetHeight()};
        point = owner->GetDockPoint();
        speed = owner->GetInsertFlightSpeed();
    }
    CHierarchy* hierarchy = GetHierarchyPtr();
    std::shared_ptr<CItemV2CurveFlight> flight =
        hierarchy != nullptr
            ? DynamicCast<CItemV2CurveFlight>(hierarchy->CreateObject(
                  "__Flight", CItemV2CurveFlight::GetStaticTypeInfo(), GetSelfAs<CHierarchyObject>()))
            : nullptr;
    if (!flight)
    {
        // Nothing to fly with: the item arrives at once.
        if (owner)
            owner->OnItemWidgetAnimationStart(GetSelfAs<CItemV2Widget>());
        FinishReturn();
        return;
    }
    flight->Start(GetSelfAs<CItemV2Widget>(), 0.0f, vec2{1.0f, 1.0f}, size.x, size.y, point);
    const float distance = flight->GetDistance();
    float progressSpeed = speed / (distance != 0.0f ? distance : 1.0f);
    // A speed that is no number, nothing or backwards would never arrive: such a flight ends at once.
    if (!(progressSpeed > 0.0f) || !std::isfinite(progressSpeed))
        progressSpeed = std::numeric_limits<float>::max();
    flight->SetSpeed(std::min(progressSpeed, kMaxProgressSpeed));
    if (!(speed > 0.0f) || !std::isfinite(speed))
        flight->Finish();
    m_Flight = flight;
    m_Returning = true;
    SetEnabled(false);
    SetLayerRecursive(kDraggedLayer);
    if (owner)
        owner->OnItemWidgetAnimationStart(GetSelfAs<CItemV2Widget>());
}

void CItemV2Widget::FinishReturn()
{
    m_Returning = false;
    // A return ended at once while an insert flight still ran (an item dropped into an inventory whose
    // definition has no drop animation) would leave that flight moving the docked item, input on, along
    // its old path; and nothing would ever take it out of the tree.
    DropFlight();
    SetEnabled(true);
    if (std::shared_ptr<CItemV2Owner> owner = GetOwner())
        owner->OnItemWidgetAnimationEnd(GetSelfAs<CItemV2Widget>());
    SetLayerRecursive(kRestingLayer);
}

void CItemV2Widget::KeepInsideScreen()
{
    Tovra::KeepInsideScreen(*this);
}

void CItemV2Widget::GetExpectedGestures(std::set<int32_t>& gestures)
{
    std::shared_ptr<CItemV2Owner> owner = GetOwner();
    if (!owner || (!owner->CanDragItem() && !owner->CanGrabItem()))
        return;
    if (m_AllowDrag)
        gestures.insert(GESTURE_DRAG);
    if (m_AllowGrab)
        gestures.insert(GESTURE_GRAB);
    gestures.insert(GESTURE_TAP);
}

void CItemV2Widget::FireClickEvents(int32_t kind, const vec2& position)
{
    CWidget::FireClickEvents(kind, position);
    if (std::shared_ptr<CItemV2Owner> owner = GetOwner())
        owner->OnItemWidgetClicked(GetSelfAs<CItemV2Widget>());
}

void CItemV2Widget::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CWidget::FireMouseEnter(from, position);
    m_Hovered = true;
    std::shared_ptr<CItemV2Owner> owner = GetOwner();
    if (owner && (owner->CanDragItem() || owner->CanGrabItem()))
        OnOwnerHoverStart(owner);
}

void CItemV2Widget::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CWidget::FireMouseLeave(to, position);
    m_Hovered = false;
    OnOwnerHoverEnd();
}

void CItemV2Widget::OnOwnerHoverStart(const std::shared_ptr<CItemV2Owner>& owner)
{
    if (!owner)
        return;
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kCursorContext, owner->GetOverCursor());
    std::shared_ptr<CItemV2Instance> instance = GetInstance();
    if (instance && owner->ShowsCursorContext())
        ShowContextText(GetSelfAs<CHierarchyObject2D>(), instance->GetItemName());
    m_HoverApplied = true;
}

void CItemV2Widget::OnOwnerHoverEnd()
{
    SetCursorName(std::string());
    if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
        hud->HideCursorContextText();
    m_HoverApplied = false;
}

void CItemV2Widget::BeginCarry(bool grab)
{
    std::shared_ptr<CItemV2Instance> instance = GetInstance();
    CItemV2Instance::SetCarried(instance);
    (grab ? m_Grabbing : m_Dragging) = true;
    KeepInsideScreen();
    if (instance)
        instance->ClearDropBackRequest();
    if (std::shared_ptr<CItemV2Owner> owner = GetOwner())
        owner->OnItemWidgetPicked(GetSelfAs<CItemV2Widget>());
}

void CItemV2Widget::DragStart(SDragGestureEventInfo& gesture)
{
    SelectAppearance(CItemV2Def::kStateCarried, false);
    SetAppearanceVisible(true);
    gesture.offset = DeviceDragOffset() - m_CurrentHotspot;
    gesture.layer = -1;
    SetLayerRecursive(kDraggedLayer);
    SetCursorName(std::string());
    BeginCarry(false);
    HideContextText();
    std::shared_ptr<CItemV2Instance> instance = GetInstance();
    if (instance && gesture.device == GESTURE_DEVICE_TOUCH)
        ShowContextText(GetSelfAs<CHierarchyObject2D>(), instance->GetItemName());
}

void CItemV2Widget::DragUpdate(SDragGestureEventInfo& gesture)
{
    SetPositionAbsolute(gesture.position + gesture.offset);
    KeepInsideScreen();
    std::shared_ptr<CItemV2Appearance> appearance = GetAppearance();
    std::shared_ptr<CItemsSettings> settings = CItemsSettings::FindSettings(this);
    if (!appearance || !settings || !settings->IsDraggedItemHighlightOverAE())
        return;
    std::shared_ptr<CGameObject> under = DynamicCast<CGameObject>(gesture.source);
    if (under && under->HighlightsDraggedItem())
    {
        if (!appearance->HasHighlighter())
            appearance->StartHighlight(true);
    }
    else
    {
        appearance->EndHighlighter(false);
    }
}

void CItemV2Widget::DragEnd(SDragGestureEventInfo& gesture)
{
    SetPositionAbsolute(gesture.position + gesture.offset);
    KeepInsideScreen();
    std::shared_ptr<CItemsSettings> settings = CItemsSettings::FindSettings(this);
    if (std::shared_ptr<CItemV2Appearance> appearance = GetAppearance();
        appearance && appearance->HasHighlighter() && settings && settings->IsDraggedItemHighlightOverAE())
        appearance->EndHighlighter(false);
    UseOnTarget(gesture.dropTarget, gesture);
    EndInteraction(false, IsPointerGesture(gesture), false);
    m_Dragging = false;
}

void CItemV2Widget::DragCancel(SDragGestureEventInfo& gesture)
{
    EndInteraction(false, IsPointerGesture(gesture), true);
    m_Dragging = false;
}

void CItemV2Widget::GrabStart(SGrabGestureEventInfo& gesture)
{
    SelectAppearance(CItemV2Def::kStateCarried, false);
    KeepInsideScreen();
    SetAppearanceVisible(true);
    if (gesture.device == GESTURE_DEVICE_TOUCH)
    {
        if (std::shared_ptr<CItemV2Appearance> appearance = GetAppearance())
            appearance->StartHighlight(true);
    }
    else
    {
        gesture.layer = -1;
        SetLayerRecursive(kDraggedLayer);
        SetCursorName(std::string());
    }
    gesture.offset = vec2{0.0f, 0.0f} - m_CurrentHotspot;
    BeginCarry(true);
    HideContextText();
    std::shared_ptr<CItemV2Instance> instance = GetInstance();
    if (instance && gesture.device == GESTURE_DEVICE_TOUCH)
        ShowContextText(instance->GetOwner(), instance->GetItemName());
}

void CItemV2Widget::GrabUpdate(SGrabGestureEventInfo& gesture)
{
    if (!m_Dragging && !m_Grabbing)
        return;
    if (gesture.value == GESTURE_STATE_BEGAN)
    {
        // A press ends the grab whether or not it turns it into a drag, and with it the glow a finger's
        // grab lit: a press beside the widget left it lit for good, as no grab end or cancel follows.
        if (std::shared_ptr<CItemV2Appearance> appearance = m_Grabbing ? GetAppearance() : nullptr)
            appearance->EndHighlighter(false);
        if (m_Grabbing && IsPointInside(gesture.position.x, gesture.position.y))
        {
            SetCursorName(std::string());
            gesture.offset = DeviceDragOffset() - m_CurrentHotspot;
            HideContextText();
            std::shared_ptr<CItemV2Instance> instance = GetInstance();
            if (instance && gesture.device == GESTURE_DEVICE_TOUCH)
                ShowContextText(GetSelfAs<CHierarchyObject2D>(), instance->GetItemName());
            m_Dragging = true;
        }
        m_Grabbing = false;
    }
    if (m_Dragging)
    {
        SetPositionAbsolute(gesture.position + gesture.offset);
        KeepInsideScreen();
    }
    else if (!IsPointerGesture(gesture))
    {
        gesture.offset = vec2{0.0f, 0.0f} - m_CurrentHotspot;
        SetPositionAbsolute(gesture.position + gesture.offset);
        KeepInsideScreen();
    }
}

void CItemV2Widget::GrabEnd(SGrabGestureEventInfo& gesture)
{
    if (m_Dragging)
    {
        UseOnTarget(gesture.dropTarget, gesture);
        EndInteraction(false, IsPointerGesture(gesture), false);
        m_Dragging = false;
        return;
    }
    if (!m_Grabbing)
        return;
    gesture.offset = vec2{0.0f, 0.0f} - m_CurrentHotspot;
    std::shared_ptr<CItemV2Instance> instance = GetInstance();
    if (gesture.grabKind == 1)
    {
        OnUseResult(instance, false, false, gesture);
        EndInteraction(true, false, false);
        m_Grabbing = false;
        return;
    }
    std::shared_ptr<CWidget> target = gesture.dropTarget;
    const bool zoomTarget = target && (target->IsKindOf(CZoomSwitcher::GetStaticTypeInfoPtr()) ||
                                       target->IsKindOf(CZoomBackground::GetStaticTypeInfoPtr()) ||
                                       target->IsKindOf(CZoomCloseButton::GetStaticTypeInfoPtr()));
    if ((gesture.grabKind == 0 || gesture.grabKind == 3) && zoomTarget)
    {
        UseOnTarget(target, gesture);
        gesture.dropPending = true;
        return;
    }
    UseOnTarget(target, gesture);
    if (instance && CItemV2Instance::GetCarried() == instance && !instance->IsDropBackRequested() &&
        !IsPointerGesture(gesture))
    {
        gesture.dropPending = true;
        return;
    }
    EndInteraction(true, IsPointerGesture(gesture), false);
    m_Grabbing = false;
}

void CItemV2Widget::GrabCancel(SGrabGestureEventInfo& gesture)
{
    EndInteraction(true, IsPointerGesture(gesture), false);
    m_Grabbing = false;
}

bool CItemV2Widget::IsPointerGesture(const SGestureEventInfo& gesture)
{
    return gesture.device == GESTURE_DEVICE_TOUCH || gesture.device == 16;
}

void CItemV2Widget::EndInteraction(bool grab, bool pointer, bool cancelled)
{
    std::shared_ptr<CItemV2Instance> instance = GetInstance();
    if (instance && CItemV2Inventory::GetSelectedInstance() == instance)
        CItemV2Instance::SetCarried(nullptr);
    SetLayerRecursive(kRestingLayer);
    if (instance)
    {
        std::shared_ptr<CItemV2Def> definition = instance->GetDefinition();
        std::shared_ptr<CItemV2Owner> owner = instance->GetOwner();
        if (cancelled || !definition || definition->HasNoDropAnimation() || (grab && pointer))
        {
            if (owner)
                owner->OnItemWidgetAnimationStart(GetSelfAs<CItemV2Widget>());
            FinishReturn();
        }
        else
        {
            StartFlight();
        }
        instance->ClearDropBackRequest();
        if (owner)
            owner->OnItemWidgetDropped(GetSelfAs<CItemV2Widget>());
    }
    SetCursorName(std::string());
    CItemV2Instance::SetCarried(nullptr);
    if (std::shared_ptr<CItemV2Appearance> appearance = GetAppearance())
        appearance->EndHighlighter(false);
    HideContextText();
}

bool CItemV2Widget::UseOnTarget(const std::shared_ptr<CWidget>& target, const SGestureEventInfo& gesture)
{
    std::shared_ptr<CItemV2Instance> instance = GetInstance();
    if (!instance)
        return false;
    std::shared_ptr<CGameObject> gameObject = DynamicCast<CGameObject>(target);
    const std::shared_ptr<CItemV2Widget> self = GetSelfAs<CItemV2Widget>();
    bool progression = false;
    // The dry run is offered to game objects only: a slot or an inventory would really take the item.
    if (!CActionLogic::IsFakeFireMode() && gameObject)
    {
        CActionLogic::SetFakeFireMode(true);
        CActionLogic::ResetFakeFireState();
        gameObject->UseItemV2(instance);
        progression = CActionLogic::WasGameProgressionActionFired();
        CActionLogic::SetFakeFireMode(false);
    }
    bool used = false;
    if (std::shared_ptr<CItemV2Owner> owner = DynamicCast<CItemV2Owner>(target))
        used = owner->UseOnInstance(instance);
    else if (std::shared_ptr<CItemV2Inventory> inventory = DynamicCast<CItemV2Inventory>(target))
        used = inventory->PickItemInstance(instance, true);
    else if (gameObject)
        used = gameObject->UseItemV2(instance);
    else if (target)
        used = target->UseOnObject(self);
    OnUseResult(instance, used, progression, gesture);
    return used;
}

void CItemV2Widget::OnUseResult(const std::shared_ptr<CItemV2Instance>& instance, bool used, bool progression,
                                const SGestureEventInfo& gesture)
{
    if (used && progression)
    {
        if (std::shared_ptr<IEventReporter> reporter = SceneServices().m_EventReporter)
        {
            const std::string name = instance ? instance->GetItemName() : std::string();
            const std::string hierarchy = m_pHierarchy != nullptr ? m_pHierarchy->GetName() : std::string();
            reporter->ReportItemGoodUse(name.c_str(), hierarchy.c_str(),
                                        gesture.device == GESTURE_DEVICE_TOUCH ? 2 : 0);
        }
    }
    if (std::shared_ptr<CItemV2Owner> owner = instance ? instance->GetOwner() : nullptr)
        owner->OnItemUsed(GetSelfAs<CItemV2Widget>(), used, progression);
}

bool CItemV2Widget::UseOnObject(const std::shared_ptr<CWidget>& item)
{
    std::shared_ptr<CItemV2Owner> owner = GetOwner();
    return owner && owner->UseOnObject(item);
}
} // namespace Tovra
