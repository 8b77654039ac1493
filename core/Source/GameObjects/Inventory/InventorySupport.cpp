/*
 * Gives the inventory classes their shared helpers for sizing, showing, placing and calling
 * objects. They keep no state: the scale and the drag offset are read from the scene environment
 * at each call, with a neutral value when it is absent. Calls to holders and triggers go by name,
 * so the other side needs no common base class for them.
 */
#include "core/Source/GameObjects/Inventory/InventorySupport.h"

#include <algorithm>

#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/HierarchyAndObjects/Interfaces/ILoadInfo.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/RTTI/CTrigger.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
vec2 DeviceDragOffset()
{
    ISceneEnvironment* environment = SceneServices().m_Environment;
    return environment ? environment->GetDragOffset() : vec2{0.0f, 0.0f};
}

float ContentScaleFactor()
{
    ISceneEnvironment* environment = SceneServices().m_Environment;
    // A missing environment or missing load information ends in 1, so callers can multiply by the
    // result without a check.
    std::shared_ptr<ILoadInfo> loadInfo = environment ? environment->GetLoadInfo(true) : nullptr;
    return loadInfo ? loadInfo->GetTextureScale() : 1.0f;
}

bool InsertIntoHolder(const std::shared_ptr<CRttiClass>& holder, const std::shared_ptr<CRttiClass>& sender,
                      const std::shared_ptr<CItem>& item)
{
    if (CallReflected(holder, "InsertItem", sender, item))
        return true;
    if (!holder)
        return false;
    Function<bool(std::shared_ptr<CItem>)> answering;
    if (!holder->BindFunction("InsertItem", answering) || !answering.IsValid())
        return false;
    // The holder's own answer is dropped: true from here means that a function was found and
    // called, not that the item went in.
    answering.Call(SEventCallInfo{sender}, item);
    return true;
}

std::shared_ptr<CPanel> CreateDisplayPanel(CWidget& owner, const char* name)
{
    CHierarchy* hierarchy = owner.GetHierarchyPtr();
    if (hierarchy == nullptr || owner.IsInEditor())
        return nullptr;
    std::shared_ptr<CPanel> panel = DynamicCast<CPanel>(
        hierarchy->CreateObject(name, CPanel::GetStaticTypeInfo(), owner.GetSelfAs<CHierarchyObject>()));
    if (!panel)
        return nullptr;
    panel->SetWidth(owner.GetWidth());
    panel->SetHeight(owner.GetHeight());
    panel->SetNoInput(true);
    panel->SetBlendMode(1);
    return panel;
}

void FireOnClick(CHierarchyObject& object)
{
    object.FireActions("OnClick");
    std::shared_ptr<CTrigger> trigger = object.FindTrigger("OnClick");
    if (!trigger)
        return;
    vec2 position{0.0f, 0.0f};
    if (CHierarchyObject2D* placed = object.GetAs2D())
        position = placed->GetPositionAbsolute();
    // An object without a 2D side reports the position 0, 0. The trigger gets bare pointers, first
    // to the sender information and then to the position, and both are locals that live only for
    // the duration of the call.
    SEventCallInfo info{object.GetSelf()};
    void* args[] = {&info, &position};
    trigger->Call(2, args);
}

void KeepInsideScreen(CHierarchyObject2D& object)
{
    std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(object.GetScene());
    if (!scene)
        return;
    const rect area = scene->GetVisibleRect();
    const vec2 farCorner = object.LocalToWorld(vec2{object.GetWidth(), object.GetHeight()}, true);
    const vec2 overflow{std::max(0.0f, farCorner.x - area.right), std::max(0.0f, farCorner.y - area.bottom)};
    if (overflow.x > 0.0f || overflow.y > 0.0f)
        object.MoveAbsolute(vec2{-overflow.x, -overflow.y});
    // Measured after the first move, so the near edge wins for an object larger than the area.
    // With an area from 0 to 100 and an object 120 wide at 10, the overflow of 30 moves it to -20,
    // then the underflow of 20 moves it to 0, and 20 stick out at the far side.
    const vec2 nearCorner = object.LocalToWorld(vec2{0.0f, 0.0f}, true);
    const vec2 underflow{std::max(0.0f, area.left - nearCorner.x), std::max(0.0f, area.top - nearCorner.y)};
    if (underflow.x > 0.0f || underflow.y > 0.0f)
        object.MoveAbsolute(underflow);
}
} // namespace Tovra
