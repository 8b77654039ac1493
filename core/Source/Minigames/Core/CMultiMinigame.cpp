#include "core/Source/Minigames/Core/CMultiMinigame.h"

#include <string>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/RTTI/SEventCallInfo.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMultiMinigame, 0)

namespace
{
const char* const kFinishedFunction = "MinigameFinished";

std::string SlotName(const char* prefix, int32_t slot)
{
    return prefix + std::to_string(slot + 1);
}
} // namespace

CMultiMinigame::SlotMember CMultiMinigame::SlotMemberAt(int32_t slot)
{
    static constexpr SlotMember kMembers[kSlots] = {&CMultiMinigame::m_Slot1, &CMultiMinigame::m_Slot2,
                                                    &CMultiMinigame::m_Slot3, &CMultiMinigame::m_Slot4,
                                                    &CMultiMinigame::m_Slot5};
    return kMembers[slot];
}

bool CMultiMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    for (int32_t slot = 0; slot < kSlots; ++slot)
        type->AddField(CreateField("", SlotName("Minigame ", slot), SlotMemberAt(slot)));
    for (int32_t slot = 0; slot < kSlots; ++slot)
        type->AddField(SetFieldFlags(CreateField("Events", SlotName("OnMGFinished_", slot)), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    type->AddFunction(CreateFunction(kFinishedFunction, &CMultiMinigame::MinigameFinished));
    return true;
}

void CMultiMinigame::SetSlot(int32_t slot, const std::shared_ptr<CBaseMinigame>& minigame)
{
    if (slot >= 0 && slot < kSlots)
        this->*SlotMemberAt(slot) = reference_ptr<CBaseMinigame>(minigame);
}

std::shared_ptr<CBaseMinigame> CMultiMinigame::GetSlot(int32_t slot) const
{
    if (slot < 0 || slot >= kSlots)
        return nullptr;
    return (this->*SlotMemberAt(slot)).lock();
}

bool CMultiMinigame::FindSlot(const CBaseMinigame* minigame, int32_t& slot) const
{
    for (int32_t index = 0; minigame != nullptr && index < kSlots; ++index)
    {
        if (GetSlot(index).get() == minigame)
        {
            slot = index;
            return true;
        }
    }
    return false;
}

bool CMultiMinigame::AreAllFinished() const
{
    for (int32_t slot = 0; slot < kSlots; ++slot)
    {
        std::shared_ptr<CBaseMinigame> minigame = GetSlot(slot);
        if (minigame && minigame.get() != this && !minigame->IsFinished())
            return false;
    }
    return true;
}

void CMultiMinigame::MinigameFinished(const SEventCallInfo& info)
{
    std::shared_ptr<CBaseMinigame> minigame = DynamicCast<CBaseMinigame>(info.m_Sender);
    int32_t slot = 0;
    if (!FindSlot(minigame.get(), slot))
        return;
    FireActions(SlotName("OnMGFinished_", slot));
    if (AreAllFinished())
        FinishGame();
}

void CMultiMinigame::InitializeGame()
{
    for (int32_t slot = 0; slot < kSlots; ++slot)
    {
        if (std::shared_ptr<CBaseMinigame> minigame = GetSlot(slot))
        {
            minigame->SetDontTouchHUD(true);
            minigame->ConnectUniqueTriggerTo("Minigame finished", this, kFinishedFunction);
        }
    }
}

void CMultiMinigame::EnterLocation()
{
    CBaseMinigame::EnterLocation();
    for (int32_t slot = 0; slot < kSlots; ++slot)
    {
        if (std::shared_ptr<CBaseMinigame> minigame = GetSlot(slot))
            minigame->DisableEventReports();
    }
}

void CMultiMinigame::StartGame()
{
    for (int32_t slot = 0; slot < kSlots; ++slot)
    {
        if (std::shared_ptr<CBaseMinigame> minigame = GetSlot(slot))
            minigame->LaunchGame();
    }
}

void CMultiMinigame::SkipGame()
{
    // Which minigames this skip skipped: one of them still running after its own skip returned keeps that
    // skip until its animations end (a ring turning home), and its finish will come back here.
    bool skippedHere[kSlots] = {};
    for (int32_t slot = 0; slot < kSlots; ++slot)
    {
        std::shared_ptr<CBaseMinigame> minigame = GetSlot(slot);
        // A slot that holds this minigame, or one whose skip is under way already, leads back here.
        if (!minigame || minigame->IsFinished() || minigame.get() == this || minigame->IsSkipping())
            continue;
        if (!minigame->IsInteractive())
            minigame->LaunchGame();
        minigame->InvokeSkip();
        skippedHere[slot] = true;
    }
    if (IsFinished())
        return;
    // With no sub-minigame that could run (every slot empty, or each waiting for its location) nothing above
    // finished this one: the skip still ends it, as skipped. One whose skip was under way before this one
    // began (it led back here) does not count: it would wait for this one.
    bool anyRunning = false;
    for (int32_t slot = 0; slot < kSlots; ++slot)
    {
        std::shared_ptr<CBaseMinigame> minigame = GetSlot(slot);
        anyRunning = anyRunning || (minigame && minigame.get() != this && minigame->IsInteractive() &&
                                    (skippedHere[slot] || !minigame->IsSkipping()));
    }
    if (!anyRunning)
        FinishGame();
    else
        KeepSkipUntilFinish(); // the last of them to finish ends this one as skipped
}
} // namespace Tovra
