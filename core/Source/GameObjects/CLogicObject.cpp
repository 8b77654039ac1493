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
        FireActions("OnFirstEnter");
    }
    FireActions("OnEnter");
}

void CLogicObject::LeaveLocation()
{
    CPanel::LeaveLocation();
    if (IsFirstEnterLeave())
    {
        FireActions("OnFirstLeave");
        // The bit is the saved field itself. A property made to set it found the value already in place and
        // told no one; it only cost every object of a location a name look-up and three blocks at its first
        // leave.
        m_BoolFields &= ~kFirstEnterLeaveBit;
    }
    FireActions("OnLeave");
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
