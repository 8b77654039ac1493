#include "core/Source/Minigames/Core/CStageMinigame.h"

#include <cstdlib>
#include <string>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/RTTI/SEventCallInfo.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CStageMinigame, 0)

SFieldHandle CStageMinigame::s_StagesField;

namespace
{
const char* const kStageStartedPrefix = "OnStageStarted_";
const char* const kStageFinishedPrefix = "OnStageFinished_";
const char* const kStageFinishedFunction = "MinigameHasFinished";
const char* const kLegacyStagePrefix = "Minigame ";
// Old files numbered their stage properties up to this.
constexpr int kLegacyStages = 8;

std::string StageEvent(const char* prefix, size_t position)
{
    return prefix + std::to_string(position + 1);
}
} // namespace

bool CStageMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CStageMinigame;
    s_StagesField.Set(type->AddField(CreateVectorField("", "Minigames", &C::m_Stages)));
    type->AddField(CreateField("", "Autostart next stage", &C::m_AutostartNextStage));
    type->AddField(CreateField("", "Start and Finish all MG on Skip", &C::m_StartAndFinishAllOnSkip));
    type->AddField(CreateField("", "No Skip in Active Stage", &C::m_NoSkipInActiveStage)) |
        FieldDescription("If set to true SkipGame method will not be called for active stage when Stage Minigame is "
                         "skipped.");
    type->AddField(CreateField("", "Use Stage Help texts", &C::m_UseStageHelpTexts)) |
        FieldDescription("If set to true Help text from currently active stage will be used as minigame help text.");
    for (const char* prefix : {kStageStartedPrefix, kStageFinishedPrefix})
    {
        for (size_t position = 0; position < kNumberedStages; ++position)
        {
            const std::string name = StageEvent(prefix, position);
            type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
                FieldDropDownFactory(&ActionClassDropDown);
        }
    }
    type->AddField(SetFieldFlags(CreateField("Events", "OnShowHintWhenMGIsntActive"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddFunction(CreateFunction(kStageFinishedFunction, &C::MinigameHasFinished));
    return true;
}

std::shared_ptr<CBaseMinigame> CStageMinigame::GetActiveStage() const
{
    for (const reference_ptr<CBaseMinigame>& entry : m_Stages)
    {
        std::shared_ptr<CBaseMinigame> stage = entry.lock();
        if (stage && stage->IsInteractive())
            return stage;
    }
    return nullptr;
}

std::shared_ptr<CBaseMinigame> CStageMinigame::GetNextStage(size_t& position) const
{
    for (size_t index = 0; index < m_Stages.size(); ++index)
    {
        std::shared_ptr<CBaseMinigame> stage = m_Stages[index].lock();
        if (stage && !stage->IsInteractive() && !stage->IsFinished())
        {
            position = index;
            return stage;
        }
    }
    return nullptr;
}

bool CStageMinigame::FindStage(const CBaseMinigame* stage, size_t& position) const
{
    for (size_t index = 0; index < m_Stages.size(); ++index)
    {
        if (stage != nullptr && m_Stages[index].lock().get() == stage)
        {
            position = index;
            return true;
        }
    }
    return false;
}

bool CStageMinigame::StartNextStage()
{
    size_t position = 0;
    std::shared_ptr<CBaseMinigame> next = GetNextStage(position);
    if (!IsInteractive() || IsFinished() || IsSkipping() || GetActiveStage() || !next)
        return false;
    FireActions(StageEvent(kStageStartedPrefix, position));
    next->DisableEventReports();
    if (m_UseStageHelpTexts)
    {
        if (std::shared_ptr<CHUD> hud = GetHUD())
        {
            SetHelpText(next->GetHelpText());
            hud->SetHelpText(GetHelpText());
        }
    }
    next->LaunchGame();
    return true;
}

void CStageMinigame::MinigameHasFinished(const SEventCallInfo& info)
{
    std::shared_ptr<CBaseMinigame> stage = DynamicCast<CBaseMinigame>(info.m_Sender);
    size_t position = 0;
    if (!stage || !FindStage(stage.get(), position))
        return;
    // Only the first stages have lists of their own; a later stage still leads on to the next or the end.
    if (position < kNumberedStages)
        FireActions(StageEvent(kStageFinishedPrefix, position));
    size_t next = 0;
    if (IsSkipping() && !m_StartAndFinishAllOnSkip)
        FinishGame();
    else if (!GetNextStage(next))
        FinishGame();
    else if (!IsSkipping() && m_AutostartNextStage)
        StartNextStage();
}

void CStageMinigame::SkipGame()
{
    bool anyRan = false;
    for (const reference_ptr<CBaseMinigame>& entry : m_Stages)
    {
        std::shared_ptr<CBaseMinigame> stage = entry.lock();
        // A list that names this minigame, or one whose skip is under way already, leads back here: such an
        // entry is no stage of this skip.
        if (!stage || stage->IsFinished() || stage.get() == this || stage->IsSkipping())
            continue;
        if (!stage->IsInteractive() && m_StartAndFinishAllOnSkip)
            stage->LaunchGame();
        if (!stage->IsInteractive())
            continue;
        anyRan = true;
        if (m_NoSkipInActiveStage)
            stage->FinishGame();
        else
            stage->InvokeSkip();
    }
    if (!anyRan)
        FinishGame();
}

void CStageMinigame::InitializeGame()
{
    for (const reference_ptr<CBaseMinigame>& entry : m_Stages)
    {
        if (std::shared_ptr<CBaseMinigame> stage = entry.lock())
        {
            stage->SetDontTouchHUD(true);
            stage->ConnectUniqueTriggerTo("Minigame finished", this, kStageFinishedFunction);
        }
    }
}

void CStageMinigame::EnterLocation()
{
    CBaseMinigame::EnterLocation();
    for (const reference_ptr<CBaseMinigame>& entry : m_Stages)
    {
        if (std::shared_ptr<CBaseMinigame> stage = entry.lock())
            stage->DisableEventReports();
    }
}

bool CStageMinigame::ShowHint()
{
    if (!GetActiveStage())
    {
        FireActions("OnShowHintWhenMGIsntActive");
        return true;
    }
    return CBaseMinigame::ShowHint();
}

std::shared_ptr<CClassField> CStageMinigame::FindLegacyField(const std::string& name, const std::string& groupPath,
                                                             bool& wholeValue)
{
    if (!groupPath.empty())
        return nullptr;
    const std::string prefix = kLegacyStagePrefix;
    if (name.size() == prefix.size() + 1 && name.compare(0, prefix.size(), prefix) == 0)
    {
        const int number = name.back() - '0';
        if (number >= 1 && number <= kLegacyStages)
        {
            wholeValue = false;
            return s_StagesField.m_Field.lock();
        }
    }
    return CBaseMinigame::FindLegacyField(name, groupPath, wholeValue);
}
} // namespace Tovra
