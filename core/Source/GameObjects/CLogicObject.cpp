#include "core/Source/GameObjects/CLogicObject.h"

#include "core/Source/GameObjects/Items/CItemV2.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/HUD/CComment.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "platform/Source/Profiler/Profiler.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CLogicObject, 0)
TV_RTTI_IMPLEMENT(CGameObject, 0)

namespace
{
const char* const kFirstEnterLeaveField = "FirstEnterLeave";

struct SLastHintPoint
{
    vec2 m_Point{0.0f, 0.0f};
    bool m_New = false;
};
SLastHintPoint g_LastHintPoint;

void AddLogicEvent(const std::shared_ptr<CClassTypeInfo>& type, const char* name)
{
    type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) | FieldDropDownFactory(&ActionClassDropDown);
}

// The events' names as FireActions takes them, made once (only a location entry or leave uses them).
const std::string kOnEnter = "OnEnter";
const std::string kOnFirstEnter = "OnFirstEnter";
const std::string kOnLeave = "OnLeave";
const std::string kOnFirstLeave = "OnFirstLeave";

// Fires the event's list where the object has a child the list could be made of: the list is the children
// of the child named after the event and the children named after it followed by '_' (VisitObjectGroup).
// Most logic objects have children, for their clicks and uses, and none for most location events; for them
// the look-up of the event's field and list, every object's work at every entry and leave, is skipped.
// Asked before each event, not once for all: an event's actions may add another's list.
void FireLocationEvent(CHierarchyObject& object, const std::string& event)
{
    for (const CHierarchyObject* child : object.GetChildren())
    {
        if (child == nullptr)
            continue;
        const std::string& name = child->GetName();
        if (name.size() >= event.size() && name.compare(0, event.size(), event) == 0 &&
            (name.size() == event.size() || name[event.size()] == '_'))
        {
            object.FireActions(event);
            return;
        }
    }
}
} // namespace

void SetLastHintPoint(const vec2& point)
{
    g_LastHintPoint.m_Point = point;
    g_LastHintPoint.m_New = true;
}

bool TakeLastHintPoint(vec2& point)
{
    if (!g_LastHintPoint.m_New)
        return false;
    point = g_LastHintPoint.m_Point;
    g_LastHintPoint.m_New = false;
    return true;
}

// ---- CLogicObject --------------------------------------------------------------------------------------

CLogicObject::CLogicObject()
{
    m_BoolFields |= kFirstEnterLeaveBit;
}

bool CLogicObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    AddLogicEvent(type, "OnEnter");
    AddLogicEvent(type, "OnFirstEnter");
    AddLogicEvent(type, "OnLeave");
    AddLogicEvent(type, "OnFirstLeave");
    type->AddField(
        SetFieldFlags(CreateFlagField("", kFirstEnterLeaveField, &CLogicObject::m_BoolFields, kFirstEnterLeaveBit), 1));
    return true;
}

void CLogicObject::EnterLocation()
{
    CPanel::EnterLocation();
    TV_PROFILE_SCOPE("LogicObject::EnterLocation");
    if (IsFirstEnterLeave())
    {
        if (m_pHierarchy != nullptr)
            m_pHierarchy->MarkVisited();
        FireLocationEvent(*this, kOnFirstEnter);
    }
    FireLocationEvent(*this, kOnEnter);
}

void CLogicObject::LeaveLocation()
{
    CPanel::LeaveLocation();
    if (IsFirstEnterLeave())
    {
        FireLocationEvent(*this, kOnFirstLeave);
        // The bit is the saved field itself. A property made to set it found the value already in place and
        // told no one; it only cost every object of a location a name look-up and three blocks at its first
        // leave.
        m_BoolFields &= ~kFirstEnterLeaveBit;
    }
    FireLocationEvent(*this, kOnLeave);
}

void CLogicObject::OnLoad()
{
    CPanel::OnLoad();
    if (!IsFirstEnterLeave() && m_pHierarchy != nullptr)
        m_pHierarchy->MarkVisited();
}

bool CLogicObject::IsInOpenZoom() const
{
    return CZoomScene::IsInOpenZoom(*this);
}

// ---- CGameObject ---------------------------------------------------------------------------------------

bool CGameObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateFlagField("", "No glimmering", &CGameObject::m_BoolFields, kNoGlimmeringBit));
    type->AddField(
        SetFieldFlags(CreateFlagField("", "Has Been Used", &CGameObject::m_BoolFields, kHasBeenUsedBit), 1));
    return true;
}

bool CGameObject::IsInteractive() const
{
    return IsVisible() && IsInputEnabled() && IsEnabled();
}

bool CGameObject::UseOnObject(const std::shared_ptr<CWidget>& item)
{
    if (!item)
        return false;
    if (!CActionLogic::IsFakeFireMode())
        CComment::HideAllComments();
    return FireActions("OnUseItem");
}

bool CGameObject::UseItemV2(const std::shared_ptr<CItemV2Instance>& instance)
{
    if (!instance)
        return false;
    if (!CActionLogic::IsFakeFireMode())
        CComment::HideAllComments();
    instance->Select();
    const bool fired = FireActions("OnUseItem");
    CItemV2Instance::ClearSelection();
    return fired;
}

const std::string& CGameObject::GetUseHintText() const
{
    const std::string& action = GetGPActionHint();
    return action.empty() ? GetItemHintText() : action;
}

void CGameObject::SetInputEnabled(bool enabled)
{
    if (enabled)
        EnableInput();
    else
        DisableInput();
}

const std::string& CGameObject::GetGPActionHint() const
{
    static const std::string none;
    return none;
}

const std::string& CGameObject::GetSwitcherHintText() const
{
    static const std::string none;
    return none;
}

const std::string& CGameObject::GetItemHintText() const
{
    static const std::string none;
    return none;
}

const std::string& CGameObject::GetPickUpHintText() const
{
    static const std::string none;
    return none;
}

void CGameObject::ResetHintDisplay()
{
    if (std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance())
        hints->StopHintEffect();
}

void CGameObject::UseItem(const std::shared_ptr<CWidget>& item)
{
    if (item)
        UseOnObject(item);
}

void CGameObject::SimulateClick(const std::shared_ptr<CWidget>& item)
{
    if (item)
    {
        // Without an inventory there is nobody to use the item: the click is not made either, so a hint or
        // script never acts as if the player had clicked empty-handed.
        if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
            inventory->UseItemOnObject(DynamicCast<CItem>(item), GetSelfAs<CHierarchyObject>());
        return;
    }
    // The object's own click: an active element's use, a switcher's switch.
    FireClickEvents(CLICK_LEFT, vec2{0.0f, 0.0f});
}

void CGameObject::EnableGlimmering(bool enable)
{
    if (enable)
        m_BoolFields &= ~kNoGlimmeringBit;
    else
        m_BoolFields |= kNoGlimmeringBit;
}
} // namespace Tovra
