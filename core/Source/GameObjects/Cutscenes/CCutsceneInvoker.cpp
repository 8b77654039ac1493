#include "core/Source/GameObjects/Cutscenes/CCutsceneInvoker.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/ProjectObjects/Project/CProject.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCutsceneInvoker, 0)

void CCutsceneInvoker::Start()
{
    if (m_Running)
        return;
    m_Running = true;
    m_Started = false;
    m_Skipped = false;
    m_CurrentStep = 0;
    Show();
    DoStart();
}

void CCutsceneInvoker::DoStart()
{
    if (!m_Running || m_Started)
        return;
    m_Started = true;
    m_AlreadyPlayed = true;
    FireActions("OnCutscenePlay");
    // A cut-scene without steps has nothing to wait for.
    if (m_CurrentStep >= m_StepsCount)
        Finish();
}

void CCutsceneInvoker::StepForward()
{
    if (!m_Running)
        return;
    ++m_CurrentStep;
    FireActions("OnStepForward");
    if (m_CurrentStep >= m_StepsCount)
        Finish();
}

void CCutsceneInvoker::SkipCutscene()
{
    if (!m_Running)
        return;
    m_Skipped = true;
    FireActions("OnSkip");
    Finish();
}

void CCutsceneInvoker::FastForward()
{
    if (m_Running)
        SkipCutscene();
}

void CCutsceneInvoker::Finish()
{
    m_Running = false;
    m_CurrentStep = 0;
    DoStop();
}

void CCutsceneInvoker::DoStop()
{
    Hide();
    if (!m_SkipAutoSave)
    {
        if (std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(GetProject()))
            project->RequestSaveGame();
    }
    FireActions("OnFinished");
}

bool CCutsceneInvoker::IsCustomSkipButtonVisible() const
{
    std::shared_ptr<CWidget> button = m_CustomSkipButton.lock();
    return button && button->IsVisible();
}

bool CCutsceneInvoker::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("", "Scenarios"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(
        CreateField("", "Step Forward On Scenario End", &CCutsceneInvoker::m_StepForwardOnScenarioEnd));
    type->AddField(CreateField("", "Step Forward On Click", &CCutsceneInvoker::m_StepForwardOnClick));
    type->AddField(CreateField("", "Show blackbars", &CCutsceneInvoker::m_ShowBlackbars));
    type->AddField(CreateField("", "Hide blackbars", &CCutsceneInvoker::m_HideBlackbars));
    type->AddField(CreateField("", "Delayed Start", &CCutsceneInvoker::m_DelayedStart));
    type->AddField(CreateField("", "Show skip", &CCutsceneInvoker::m_ShowSkip));
    type->AddField(CreateField("", "Custom skip button", &CCutsceneInvoker::m_CustomSkipButton));
    type->AddField(CreateField("", "Skip Auto Save", &CCutsceneInvoker::m_SkipAutoSave));
    type->AddField(CreateField("", "Perform Unzoom", &CCutsceneInvoker::m_PerformUnzoom));
    type->AddField(CreateField("", "Steps count", &CCutsceneInvoker::m_StepsCount));
    type->AddField(CreateField("", "Already played", &CCutsceneInvoker::m_AlreadyPlayed));
    for (const char* list :
         {"OnStepForward", "OnSkip", "OnFinished", "OnScenarioPlay", "OnScenarioEnd", "OnCutscenePlay"})
    {
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    }
    type->AddFunction(CreateFunction("SkipCutscene", &CCutsceneInvoker::SkipCutscene));
    type->AddFunction(CreateFunction("DoStop", &CCutsceneInvoker::DoStop));
    type->AddFunction(CreateFunction("DoStart", &CCutsceneInvoker::DoStart));
    return true;
}
} // namespace Tovra
