/*
 * Tracks the pointer for a widget whose input is off, and moves a panel by means of a separate
 * flight object. The button polls the input service in each update and compares the result with
 * the last one to choose between enter, over and leave events. The panel holds its flight weakly,
 * so whether that object still lives decides both what the final position is and whether a new
 * flight is made.
 */
#include "core/Source/GameObjects/CNoInputButton.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/CObjectFlightAction.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CVisibleObject.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CNoInputButton, 0)
TV_RTTI_IMPLEMENT(CMovablePanel, 0)

bool CNoInputButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

bool CNoInputButton::IsActiveInTree() const
{
    for (const CHierarchyObject* walk = this; walk != nullptr; walk = walk->GetParentPtr())
    {
        const CVisibleObject* visible = walk->GetAsVisible();
        if ((visible != nullptr && !visible->IsVisibleLocal()) || !walk->IsEnabled())
            return false;
    }
    return true;
}

void CNoInputButton::Update(float frameTime)
{
    CWidget::Update(frameTime);
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    const vec2 pointer = input ? input->GetPointerPosition() : vec2{0.0f, 0.0f};
    const bool available = input && input->IsCursorInWindow();
    bool over = false;
    if (IsActiveInTree())
    {
        // The widget's own hit test refuses while input is off: switch it on for the test only.
        m_BoolFields &= ~kNoInputBit;
        const bool hit = HitTest(pointer);
        m_BoolFields |= kNoInputBit;
        over = hit && available;
    }
    // An unchanged state of true reports a move in each update, even when the pointer stands
    // still; an unchanged false reports nothing.
    if (over == m_PointerOver)
    {
        if (over)
            FireMouseMoveOver(pointer);
        return;
    }
    m_PointerOver = over;
    if (over)
        FireMouseEnter(nullptr, pointer);
    else
        FireMouseLeave(nullptr, pointer);
}

bool CMovablePanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("", "m_FinalPos", &CMovablePanel::m_FinalPos), kFieldReadOnly));
    return true;
}

std::shared_ptr<CObjectFlightAction> CMovablePanel::GetOrCreateFlightAction()
{
    if (std::shared_ptr<CObjectFlightAction> flight = DynamicCast<CObjectFlightAction>(m_Linked.lock()))
        return flight;
    if (m_pHierarchy == nullptr)
        return nullptr;
    std::shared_ptr<CObjectFlightAction> flight = DynamicCast<CObjectFlightAction>(m_pHierarchy->CreateObject(
        kFlightActionName, CObjectFlightAction::GetStaticTypeInfo(), GetSelfAs<CHierarchyObject>()));
    m_Linked = flight;
    return flight;
}

vec2 CMovablePanel::GetFinalPosition() const
{
    return m_Linked.expired() ? GetPosition() : m_FinalPos;
}

std::shared_ptr<CObjectFlightAction> CMovablePanel::MoveTo(const vec2& position, float speed, bool relative)
{
    // Read before the flight is made: a new flight makes m_Linked live, and GetFinalPosition would
    // then return the m_FinalPos of an earlier move. During a move to (100, 0), a relative (50, 0)
    // gives (150, 0), wherever the panel is at that moment.
    const vec2 start = GetFinalPosition();
    std::shared_ptr<CObjectFlightAction> flight = GetOrCreateFlightAction();
    if (!flight)
        return nullptr;
    const vec2 destination = relative ? start + position : position;
    m_FinalPos = destination;
    // Local coordinates, to match GetPosition; the mode has to be set before StartFlight, which
    // reads the panel's position in it.
    flight->SetAbsoluteMode(false);
    flight->SetDestinationPos(destination);
    // Destroying the flight at its end lets m_Linked expire, so that GetFinalPosition goes back to
    // the panel's real position.
    flight->SetDestroyOnFinish(true);
    flight->SetTargetObject(GetSelfAs<CHierarchyObject>());
    flight->SetFlightSpeed(speed);
    flight->StartFlight();
    return flight;
}
} // namespace Tovra
