#include "core/Source/GameObjects/Cutscenes/CCutsceneInvoker.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/Actions/CInvokeCutsceneAction.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/ProjectObjects/Project/CProject.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCutsceneInvoker, 0)

namespace
{
constexpr const char* kScenariosField = "Scenarios";
} // namespace

void CCutsceneInvoker::Start()
{
    if (m_Running)
        return;
    m_Running = true;
    m_Started = false;
    m_Skipped = false;
    m_CurrentStep = 0;
    // Content that lists its steps is counted from the list; older content gives "Steps count".
    if (const uint32_t listed = CountListedSteps(); listed > 0)
        m_StepsCount = listed;
    Show();
    DoStart();
}

uint32_t CCutsceneInvoker::CountListedSteps() const
{
    std::shared_ptr<CClassField> field = GetTypeInfo()->FindFieldInGroup("", kScenariosField);
    std::shared_ptr<CHierarchyObjectCollection> entries = CollectListFieldObjects(this, field.get());
    uint32_t steps = 0;
    for (uint32_t i = 0; i < entries->GetCount(); ++i)
    {
        std::shared_ptr<CInvokeCutsceneAction> step = DynamicCast<CInvokeCutsceneAction>(entries->GetAt(i));
        if (step && (step->GetMoviePanel() || step->GetTargetScenario()))
            ++steps;
    }
    return steps;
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
    type->AddField(SetFieldFlags(CreateField("", kScenariosField), kFieldCustom)) |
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
