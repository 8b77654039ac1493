/*
 * Polls the pointer in every update and turns changes of the hover state into enter and leave
 * events, while taps and flicks arrive from the input manager as listener calls. The listener is
 * added on entering a location if touch is available, and removed on leaving or on destruction,
 * with m_Registered keeping the two paired. The hover path only fires events; the gesture path
 * calls the inventory instance directly.
 */
#include "core/Source/GameObjects/Inventory/CInventorySlideArea.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CInventorySlideArea, 0)

namespace
{
std::shared_ptr<IWidgetsInputManager> SlideAreaInputManager()
{
    std::shared_ptr<IHierarchyInput> input = GetHierarchyInput();
    return input ? input->GetWidgetsInputManager() : nullptr;
}
} // namespace

bool CInventorySlideArea::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // These names must match the ones Update passes to FireActions.
    for (const char* event : {"OnMouseEnter", "OnMouseLeave"})
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(CreateField("", "UseDirtyHack", &CInventorySlideArea::m_UseDirtyHack));
    return true;
}

void CInventorySlideArea::Update(float frameTime)
{
    CWidget::Update(frameTime);
    // While the in-game menu is shown the hover state is frozen: neither enter nor leave fires
    // until it closes.
    if (std::shared_ptr<IHierarchyProject> project = GetProject(); project && project->IsInGameMenuShown())
        return;
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    const vec2 pointer = input ? input->GetPointerPosition() : vec2{0.0f, 0.0f};
    std::shared_ptr<IHierarchyInput> hierarchyInput = GetHierarchyInput();
    const bool inGame = hierarchyInput && hierarchyInput->WasLastInside();
    // Below the area, within its width, the pointer still counts: the bar under it keeps it hovered.
    bool hack = false;
    if (m_UseDirtyHack)
    {
        // There is no lower limit: in an area 200 wide, local {50, 900} counts and {-1, 900} does
        // not.
        const vec2 local = WorldToLocal(pointer, true);
        hack = local.x >= 0.0f && local.x <= GetWidth() && local.y >= 0.0f;
    }
    bool hovered = false;
    // An inactive area counts as not hovered, so deactivating it under the pointer still fires the
    // leave events.
    if (IsActiveInTree())
    {
        // The widget's own hit test refuses while input is off: switch it on for the test only.
        m_BoolFields &= ~kNoInputBit;
        hovered = hack || (HitTest(pointer) && inGame);
        m_BoolFields |= kNoInputBit;
    }
    if (hovered == m_Hovered)
    {
        if (hovered)
            FireMouseMoveOver(pointer);
        return;
    }
    // Stored before the events fire, so a handler that asks IsHovered gets the new state.
    m_Hovered = hovered;
    if (hovered)
    {
        FireMouseEnter(nullptr, pointer);
        FireActions("OnMouseEnter");
    }
    else
    {
        FireMouseLeave(nullptr, pointer);
        FireActions("OnMouseLeave");
    }
}

void CInventorySlideArea::EnterLocation()
{
    CNoInputButton::EnterLocation();
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    // The flag keeps a second entry without a leave between from adding the listener twice.
    if (m_Registered || IsInEditor() || !input || !input->IsTouchAvailable())
        return;
    if (std::shared_ptr<IWidgetsInputManager> manager = SlideAreaInputManager())
    {
        manager->AddListener(GetSelfAs<CHierarchyObject>(), {GESTURE_TAP, GESTURE_FLICK});
        m_Registered = true;
    }
}

void CInventorySlideArea::Unregister()
{
    // LeaveLocation and Destroy both come here; whichever is second finds the flag cleared and
    // does nothing.
    if (!m_Registered)
        return;
    m_Registered = false;
    if (std::shared_ptr<IWidgetsInputManager> manager = SlideAreaInputManager())
        manager->RemoveListener(this);
}

void CInventorySlideArea::LeaveLocation()
{
    CNoInputButton::LeaveLocation();
    Unregister();
}

void CInventorySlideArea::Destroy()
{
    Unregister();
    CNoInputButton::Destroy();
}

void CInventorySlideArea::OnInputTap(const std::shared_ptr<CWidget>& /*widget*/, const vec2& position)
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (inventory && IsPointInside(position.x, position.y))
        inventory->TimedOpen();
}

void CInventorySlideArea::OnInputGestureRecognized(const std::shared_ptr<CWidget>& /*target*/,
                                                   SGestureEventInfo* gesture)
{
    if (gesture == nullptr || gesture->type != GESTURE_FLICK ||
        !IsPointInside(gesture->position.x, gesture->position.y))
        return;
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (!inventory)
        return;
    // A flick's record carries its movement where a drag has its offset; y grows downwards.
    const vec2 velocity = static_cast<const SDragGestureEventInfo*>(gesture)->offset;
    // The vertical part must be strictly larger: {3, -10} opens, {3, 10} closes, and {10, -10}
    // does nothing.
    if (velocity.y < 0.0f && -velocity.y > std::fabs(velocity.x))
        inventory->TimedOpen();
    else if (velocity.y > 0.0f && velocity.y > std::fabs(velocity.x))
        inventory->Close();
}
} // namespace Tovra
