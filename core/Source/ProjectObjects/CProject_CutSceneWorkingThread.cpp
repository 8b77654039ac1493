/*
 * Ties a game content's background job to the time this screen is shown. OnEnter picks the
 * content, has the project's frame trigger call its polling function and listens for its
 * completion trigger; NotifyJobCompleted ends that listening and runs the actions. Update
 * meanwhile copies the load progress to the bar.
 */
#include "core/Source/ProjectObjects/CProject_CutSceneWorkingThread.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CProject_CutSceneWorkingThread, 2)

namespace
{
const char* const kJobCompleted = "JobCompleted";
const char* const kNotifyJobCompleted = "NotifyJobCompleted";

// The names are looked up at run time and must match the functions that CProject_GameContent
// registers. A job type other than load or save gives null, and OnEnter then connects nothing.
const char* PollFunction(int32_t jobType)
{
    switch (jobType)
    {
    case CProject_CutSceneWorkingThread::kJobLoad:
        return "PollAsyncLoading";
    case CProject_CutSceneWorkingThread::kJobSave:
        return "PollAsyncSaving";
    default:
        return nullptr;
    }
}
} // namespace

CProject_CutSceneWorkingThread::~CProject_CutSceneWorkingThread()
{
    m_Content.Reset();
    m_ProgressBar.Reset();
}

bool CProject_CutSceneWorkingThread::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Job Type", &CProject_CutSceneWorkingThread::m_JobType) |
                   FieldFlags(0x40));
    type->AddField(CreateField("", "Content", &CProject_CutSceneWorkingThread::m_Content));
    type->AddField(CreateField("", "Progress bar", &CProject_CutSceneWorkingThread::m_ProgressBar));
    type->AddField(SetFieldFlags(CreateField("Events", "OnJobCompleted"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddFunction(
        CreateFunction("NotifyJobCompleted", &CProject_CutSceneWorkingThread::NotifyJobCompleted));
    return true;
}

void CProject_CutSceneWorkingThread::SetContent(const std::shared_ptr<CProject_GameContent>& content)
{
    m_Content = reference_ptr<CProject_GameContent>(content);
}

void CProject_CutSceneWorkingThread::OnEnter(const std::shared_ptr<CProject_GameContent>& context)
{
    std::shared_ptr<CProject> project = GetProjectObject();
    if (!project)
        return;
    // A save works on the content handed in by the caller, a load on the one this node refers to
    // in the project file.
    std::shared_ptr<CProject_GameContent> content = context;
    if (m_JobType == kJobLoad)
        content = m_Content.lock();
    if (!content)
    {
        TV_LOG_WARNING(1, "Game content not found %s", GuidToString(m_Content.GetId()).c_str());
        // With no content nobody would ever report the job done, so the completion is run at once
        // and the screen's actions still follow. The empty call info has no sender, so there is
        // nothing to disconnect.
        NotifyJobCompleted(SEventCallInfo{});
        return;
    }
    const char* poll = PollFunction(m_JobType);
    if (poll == nullptr)
        return;
    project->ConnectUniqueTriggerTo(kUpdateWorkingThread, content.get(), poll);
    content->ConnectUniqueTriggerTo(kJobCompleted, this, kNotifyJobCompleted);
}

void CProject_CutSceneWorkingThread::NotifyJobCompleted(const SEventCallInfo& info)
{
    // Disconnected before the actions run: an action that enters this screen again makes a new
    // connection, which a later disconnect would remove.
    if (info.m_Sender)
        info.m_Sender->DisconnectTriggerFrom(kJobCompleted, this, kNotifyJobCompleted);
    FireActions("OnJobCompleted");
}

void CProject_CutSceneWorkingThread::Update(float frameTime)
{
    // Stays at zero when the project or the content is gone, so the bar shows an empty value and
    // not the last one.
    float progress = 0.0f;
    if (GetProjectObject())
    {
        if (std::shared_ptr<CProject_GameContent> content = m_Content.lock())
            progress = content->GetLoadProgress();
    }
    if (std::shared_ptr<CRttiClass> bar = m_ProgressBar.lock())
    {
        // The bar is checked by class name and set through its property, so this code needs no
        // widget header; an object of another class is left alone.
        std::shared_ptr<CClassTypeInfo> barType = FindTypeInfo("CBaseProgressBar");
        if (barType && bar->IsKindOf(barType.get()))
        {
            if (std::shared_ptr<IProperty> value = bar->FindProperty("Value", ""))
                value->SetValue(progress);
        }
    }
    CProject_CutScene::Update(frameTime);
}
} // namespace Tovra
