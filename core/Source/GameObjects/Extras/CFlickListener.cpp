/*
 * Fires OnFlick when a flick lies inside the object and matches the wanted direction. The wish to
 * be registered for gestures is kept apart from the registration itself: entering, showing or
 * becoming visible records the wish, Update carries it out once an input manager exists, and
 * hiding, leaving or destroying takes both back. In the editor no registration is made.
 */
#include "core/Source/GameObjects/Extras/CFlickListener.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/Input/GestureEventInfo.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CFlickListener, 0)

namespace
{
std::shared_ptr<IWidgetsInputManager> FlickInputManager()
{
    std::shared_ptr<IHierarchyInput> input = GetHierarchyInput();
    return input ? input->GetWidgetsInputManager() : nullptr;
}
} // namespace

bool CFlickListener::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("", "Direction", &CFlickListener::m_Direction), 0x40));
    type->AddField(CreateField("", "Input Active", &CFlickListener::m_InputActive)) |
        FieldDescription(
            "When this option is enabled, object gets input and can be activated or deactivated by "
            "changing NoInput flag. Otherwise object should have NoInput flag selected.");
    type->AddField(CreateField("", "Blocked By Dialogs", &CFlickListener::m_BlockedByDialogs));
    type->AddField(SetFieldFlags(CreateField("Events", "OnFlick"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

CFlickListener::~CFlickListener() = default;

// With deferred set only the wish is recorded. m_Registered turns true just after AddListener, so
// a missing manager leaves it false and Update tries again next frame, while a repeated call adds
// no second listener.
void CFlickListener::RegisterForGestures(bool deferred)
{
    m_RegistrationWanted = true;
    if (deferred || m_Registered || IsInEditor())
        return;
    if (std::shared_ptr<IWidgetsInputManager> manager = FlickInputManager())
    {
        manager->AddListener(GetSelfAs<CHierarchyObject>(), {GESTURE_FLICK});
        m_Registered = true;
    }
}

void CFlickListener::Unregister()
{
    // Cleared before the early return; otherwise Update would still register an object hidden
    // before its first registration.
    m_RegistrationWanted = false;
    if (!m_Registered)
        return;
    if (std::shared_ptr<IWidgetsInputManager> manager = FlickInputManager())
        manager->RemoveListener(this);
    m_Registered = false;
}

// The larger axis wins, with positive y pointing down: (30, -80) is up since 80 > 30. The
// comparisons are strict, so (50, 50) and (0, 0) match none of them and give kFlickAny.
int32_t CFlickListener::ClassifyFlick(const vec2& movement)
{
    const float x = movement.x;
    const float y = movement.y;
    if (y > 0.0f && y > std::fabs(x))
        return kFlickDown;
    if (y < 0.0f && -y > std::fabs(x))
        return kFlickUp;
    if (x > 0.0f && x > std::fabs(y))
        return kFlickRight;
    if (x < 0.0f && -x > std::fabs(y))
        return kFlickLeft;
    return kFlickAny;
}

void CFlickListener::Update(float frameTime)
{
    CWidget::Update(frameTime);
    if (!IsInEditor() && m_RegistrationWanted && !m_Registered)
        RegisterForGestures(false);
}

void CFlickListener::EnterLocation()
{
    CWidget::EnterLocation();
    if (IsVisible())
        RegisterForGestures(true);
}

void CFlickListener::LeaveLocation()
{
    CWidget::LeaveLocation();
    Unregister();
}

void CFlickListener::Destroy()
{
    // Comes before the base teardown, since RemoveListener is given this object.
    Unregister();
    CWidget::Destroy();
}

void CFlickListener::OnVisibilityChange()
{
    CWidget::OnVisibilityChange();
    // A repeat after Show or Hide changes nothing: the wish is a plain flag, and Unregister
    // returns early once the listener is removed.
    if (IsVisible())
        RegisterForGestures(true);
    else
        Unregister();
}

void CFlickListener::Show()
{
    CWidget::Show();
    RegisterForGestures(true);
}

void CFlickListener::Hide()
{
    CWidget::Hide();
    Unregister();
}

void CFlickListener::OnInputGestureRecognized(const std::shared_ptr<CWidget>& target,
                                              SGestureEventInfo* gesture)
{
    if (gesture == nullptr)
        return;
    if (m_BlockedByDialogs && m_pHierarchy != nullptr && m_pHierarchy->GetTopDialog())
        return;
    if (m_InputActive && !IsInputEnabled())
        return;
    // The type is tested before the cast below, which relies on it. A gesture that arrives with a
    // target widget is ignored.
    if (!IsVisible() || !IsEnabled() || target || gesture->type != GESTURE_FLICK ||
        !IsPointInside(gesture->position.x, gesture->position.y))
        return;
    // A flick's record is a drag record whose offset carries the movement.
    const vec2 movement = static_cast<const SDragGestureEventInfo*>(gesture)->offset;
    // A listener set to kFlickAny takes ties too; one set to a single direction ignores them, as
    // (50, 50) classifies as kFlickAny.
    if (m_Direction == kFlickAny || ClassifyFlick(movement) == m_Direction)
        FireActions("OnFlick");
}
} // namespace Tovra
