/*
 * Turns number tiles by clicks and tells when the numbers of a connector's tiles add up to its
 * solution number. A click moves the tile's rotation state on at once and starts an animation
 * towards the matching angle; the connector reads states, not angles, and answers false while a
 * tile still turns. Check() does the adding for IsSolved() and keeps its last answer in
 * m_CombinationSet, so an event fires only when that answer flips.
 */
#include "core/Source/Minigames/Adder/CAdderElement.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Core/CForwarder.h"
#include "core/Source/Minigames/Core/CachedAncestor.h"
#include "core/Source/RTTI/CClassField.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CAdderElement, 0)
TV_RTTI_IMPLEMENT(CAdderConnector, 0)

namespace
{
// Used both to register the event lists and to fire them, so the two names can't drift apart.
const char* const kAdderSetEvent = "OnCorrectCombinationSet";
const char* const kAdderFailedEvent = "OnCorrectCombinationFailed";
} // namespace

// ---- CAdderElement ---------------------------------------------------------------------------------------

bool CAdderElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CAdderElement;
    type->AddField(CreateField("", "Number up", &C::m_NumberUp));
    type->AddField(CreateField("", "Number down", &C::m_NumberDown));
    type->AddField(CreateField("", "Number left", &C::m_NumberLeft));
    type->AddField(CreateField("", "Number right", &C::m_NumberRight));
    type->AddField(CreateField("", "loaded_from_save", &C::m_LoadedFromSave));
    type->AddField(CreateField("", "rotation_state", &C::m_RotationState));
    type->AddField(CreateField("", "Solution", &C::m_Solution)) | FieldFlags(kFieldPickedFromList);
    return true;
}

std::shared_ptr<CBaseMinigame> CAdderElement::GetMinigame()
{
    return FindCachedAncestor(*this, m_Minigame);
}

void CAdderElement::SetNumbers(int32_t up, int32_t right, int32_t down, int32_t left)
{
    m_NumberUp = up;
    m_NumberRight = right;
    m_NumberDown = down;
    m_NumberLeft = left;
}

int32_t CAdderElement::GetCountingNumber() const
{
    // With up 1, right 2, down 3 and left 4, state 1 counts 2 and state 3 counts 4.
    switch (m_RotationState)
    {
    case 1:
        return m_NumberRight;
    case 2:
        return m_NumberDown;
    case 3:
        return m_NumberLeft;
    default:
        return m_NumberUp;
    }
}

bool CAdderElement::IsTurning() const
{
    return m_Rotator && !m_Rotator->IsFinished();
}

void CAdderElement::TurnToSolution()
{
    m_RotationState = m_Solution;
    SetRotationAbsolute(static_cast<float>(m_Solution) * kQuarterTurn);
}

void CAdderElement::FireClickEvents(int32_t kind, const vec2& position)
{
    // The base class gets the click first, so a tile that can't turn now still passes it on.
    CPanel::FireClickEvents(kind, position);
    const std::shared_ptr<CBaseMinigame> minigame = GetMinigame();
    // Clicks during a turn are dropped, so the state never runs ahead of the animation by more
    // than one quarter.
    if (!minigame || !minigame->IsRunning() || IsTurning())
        return;
    // Without a cursor object the click goes through; a hidden cursor drops it.
    if (const std::shared_ptr<ICursor>& cursor = SceneServices().m_Cursor; cursor && !cursor->GetCurrentCursor().visible)
        return;
    if (kind != CLICK_LEFT && kind != CLICK_TOUCH)
        return;
    // The turn starts from the exact angle of the state it leaves, so rounding never piles up over turns.
    SetRotationAbsolute(static_cast<float>(m_RotationState) * kQuarterTurn);
    // State 3 goes on to 0, and so does a state outside 0 to 3. The value changes before the
    // animation ends, which is why Check() has to wait for IsTurning().
    m_RotationState = (m_RotationState >= 0 && m_RotationState < 3) ? m_RotationState + 1 : 0;
    m_Rotator = minigame->AddRotator(GetSelfAs<CHierarchyObject2D>(), kQuarterTurn, kTurnSeconds, 0.0f);
}

// ---- CAdderConnector -------------------------------------------------------------------------------------

bool CAdderConnector::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CAdderConnector;
    type->AddField(CreateField("", "Solution number", &C::m_SolutionNumber));
    type->AddField(CreateVectorField("", "Elements list", &C::m_Elements));
    type->AddField(CreateField("", "combination_set", &C::m_CombinationSet));
    type->AddField(SetFieldFlags(CreateField("Events", kAdderSetEvent), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(SetFieldFlags(CreateField("Events", kAdderFailedEvent), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

void CAdderConnector::AddElement(const std::shared_ptr<CAdderElement>& element)
{
    reference_ptr<CAdderElement> entry;
    entry.Set(element);
    // Duplicates are kept: a tile added twice counts twice in the sum.
    m_Elements.push_back(std::move(entry));
}

bool CAdderConnector::IsSolved() const
{
    // The check-solution minigame asks through the const question; the answer's change is this piece's event,
    // and the piece itself is never const.
    return const_cast<CAdderConnector*>(this)->Check();
}

bool CAdderConnector::Check()
{
    int64_t sum = 0;
    for (const reference_ptr<CAdderElement>& entry : m_Elements)
    {
        // A tile that is gone adds nothing; with no tiles left the sum is 0 and matches a solution
        // number of 0.
        const std::shared_ptr<CAdderElement> element = entry.lock();
        if (!element)
            continue;
        if (element->IsTurning())
            return false;
        sum += element->GetCountingNumber();
    }
    // Added wide: content numbers near the int range's ends must not wrap into a right sum.
    if (sum == m_SolutionNumber)
    {
        if (!m_CombinationSet)
        {
            // Stored before the actions fire, so an action that asks again finds the new answer
            // and can't fire the event twice.
            m_CombinationSet = true;
            FireActions(kAdderSetEvent);
        }
        return true;
    }
    if (m_CombinationSet)
    {
        m_CombinationSet = false;
        FireActions(kAdderFailedEvent);
    }
    return false;
}

void CAdderConnector::Solve()
{
    // Only the tiles change here; the sum is compared, and its event fired, at the next Check().
    for (const reference_ptr<CAdderElement>& entry : m_Elements)
    {
        if (const std::shared_ptr<CAdderElement> element = entry.lock())
            element->TurnToSolution();
    }
}
} // namespace Tovra
