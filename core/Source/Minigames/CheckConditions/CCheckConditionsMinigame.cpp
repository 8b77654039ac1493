/*
 * Polls a list of conditions once per frame and finishes the minigame when they hold.
 * RegisterMembers exposes the list and the all-or-any flag to content; Update reads both through
 * AreConditionsMet and calls FinishGame, which acts only while the game runs.
 */
#include "core/Source/Minigames/CheckConditions/CCheckConditionsMinigame.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/RTTI/CClassField.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCheckConditionsMinigame, 0)

namespace
{
// The registered field and the lookup in AreConditionsMet must use this same name.
const char* const kCheckConditionsList = "Conditions";
} // namespace

bool CCheckConditionsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCheckConditionsMinigame;
    type->AddField(CreateFlagField("", "All conditions must be true", &C::m_BoolFields, kAllConditionsBit)) |
        FieldDescription("Indicates that all of the conditions must be true to finish the Minigame.");
    type->AddField(SetFieldFlags(CreateField("", kCheckConditionsList), kFieldCustom)) |
        FieldDropDownFactory(&ConditionClassDropDown) |
        FieldDescription("When those Conditions are fulfilled, the minigame is solved.");
    return true;
}

void CCheckConditionsMinigame::SetAllRequired(bool all)
{
    // Only the one bit changes: 0x20000005 becomes 0x5 for false.
    SetBoolFields(all ? m_BoolFields | kAllConditionsBit : m_BoolFields & ~kAllConditionsBit);
}

bool CCheckConditionsMinigame::AreConditionsMet()
{
    return CheckConditions(kCheckConditionsList, IsAllRequired());
}

void CCheckConditionsMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    // The cheap state tests come first, so conditions are not evaluated before the start or after
    // the finish.
    if (IsRunning() && !IsFinished() && AreConditionsMet())
        FinishGame();
}

void CCheckConditionsMinigame::FinishGame()
{
    if (IsRunning())
        CBaseMinigame::FinishGame();
}

bool CCheckConditionsMinigame::IsAnimating(float& remaining)
{
    if (IsBusy())
        return true;
    return CBaseMinigame::IsAnimating(remaining);
}

void CCheckConditionsMinigame::FastForward()
{
    CBaseMinigame::FastForward();
}
} // namespace Tovra
