#include "core/Source/GameObjects/Achievements/CAchievementContainer.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/Achievements/CAchievement.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IAchievementSink.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CAchievementContainer, 0)
TV_RTTI_IMPLEMENT(CServiceNotificationPositionPair, 0)

namespace
{
const char* const kPresentationGroup = "Achievement Presentation";
} // namespace

bool CAchievementContainer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField(kPresentationGroup, "Scenario Target", &CAchievementContainer::m_ScenarioTarget)) |
        FieldDescription("Reference to widget under whom scenario should be played.");
    type->AddField(CreateField(kPresentationGroup, "Secondary Scenario Target",
                               &CAchievementContainer::m_SecondaryScenarioTarget)) |
        FieldDescription("Reference to widget under whom scenario should be played if and only if \"Scenario "
                         "Target\" is not valid.");
    type->AddField(CreateField(kPresentationGroup, "Scenario", &CAchievementContainer::m_Scenario));
    type->AddField(CreateField(kPresentationGroup, "Title Label", &CAchievementContainer::m_TitleLabel));
    type->AddField(CreateField(kPresentationGroup, "Description Label", &CAchievementContainer::m_DescriptionLabel));
    type->AddField(CreateField(kPresentationGroup, "Completed Description Label",
                               &CAchievementContainer::m_CompletedDescriptionLabel));
    type->AddField(CreateField(kPresentationGroup, "Icon", &CAchievementContainer::m_Icon));
    type->AddField(CreateField(kPresentationGroup, "Completed Icon", &CAchievementContainer::m_CompletedIcon));
    type->AddFunction(CreateFunction("PresentNextAchievement", &CAchievementContainer::PresentNextAchievement));
    type->AddFunction(CreateFunction("PresentNextAchievementEnd", &CAchievementContainer::PresentNextAchievementEnd));
    type->AddFunction(
        CreateFunction("DebugPresentFirstAchievement", &CAchievementContainer::DebugPresentFirstAchievement));
    return true;
}

// ---- Presentation ----------------------------------------------------------------------------------------

void CAchievementContainer::QueuePresentation(const std::shared_ptr<CAchievement>& achievement)
{
    if (achievement)
        m_PresentationQueue.push_back(achievement);
}

std::shared_ptr<CWidget> CAchievementContainer::GetPresentationTarget() const
{
    std::shared_ptr<CWidget> target = m_ScenarioTarget.lock();
    return target ? target : m_SecondaryScenarioTarget.lock();
}

bool CAchievementContainer::IsTargetOnScreen(const std::shared_ptr<CWidget>& target) const
{
    std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(GetProject());
    std::shared_ptr<CHierarchy> hierarchy = target ? target->GetHierarchy() : nullptr;
    return project && hierarchy && project->GetActiveHierarchy() == hierarchy;
}

void CAchievementContainer::FillTemplate(const CAchievement* achievement)
{
    static const std::string kNone;
    const std::pair<const reference_ptr<CLabel>*, const std::string*> labels[] = {
        {&m_TitleLabel, achievement ? &achievement->GetTitle() : &kNone},
        {&m_DescriptionLabel, achievement ? &achievement->GetDescription() : &kNone},
        {&m_CompletedDescriptionLabel, achievement ? &achievement->GetCompletedDescription() : &kNone}};
    for (const auto& [reference, text] : labels)
    {
        if (std::shared_ptr<CLabel> label = reference->lock())
            label->SetTextKey(*text);
    }
    const std::pair<const reference_ptr<CPanel>*, const std::string*> icons[] = {
        {&m_Icon, achievement ? &achievement->GetIconName() : &kNone},
        {&m_CompletedIcon, achievement ? &achievement->GetCompletedIconName() : &kNone}};
    for (const auto& [reference, texture] : icons)
    {
        if (std::shared_ptr<CPanel> icon = reference->lock())
            icon->SetTexture(*texture);
    }
}

void CAchievementContainer::PresentNextAchievement()
{
    if (m_Presenting)
        return;
    if (m_PresentationQueue.empty())
    {
        PresentNextAchievementEnd();
        return;
    }
    m_Presenting = true;
    std::shared_ptr<CWidget> target = GetPresentationTarget();
    std::shared_ptr<CScenario> scenario = m_Scenario.lock();
    if (!target || !scenario)
    {
        // Content without a presentation: nothing will ever show, so nothing waits.
        m_PresentationQueue.clear();
        m_Presenting = false;
        return;
    }
    std::shared_ptr<CAchievement> achievement = m_PresentationQueue.front();
    m_PresentationQueue.pop_front();
    if ((!m_EnterSeen && achievement->IsPresentOnNextEnterEvent()) || !IsTargetOnScreen(target))
    {
        m_PresentationQueue.push_back(achievement);
        PresentNextAchievementEnd();
        return;
    }
    FillTemplate(achievement.get());
    std::shared_ptr<CHierarchy> hierarchy = scenario->GetHierarchy();
    std::shared_ptr<CScenario> copy =
        hierarchy ? DynamicCast<CScenario>(hierarchy->CloneObject(scenario, target)) : nullptr;
    FillTemplate(nullptr);
    if (!copy)
    {
        m_Presenting = false;
        return;
    }
    copy->SetAutoDelete(true);
    copy->SetLoop(false);
    copy->ConnectUniqueTriggerTo("OnEnd", this, "PresentNextAchievementEnd", false);
    copy->Play();
}

void CAchievementContainer::PresentNextAchievementEnd()
{
    m_Presenting = false;
    if (m_PresentationQueue.empty())
    {
        m_EnterSeen = false;
        return;
    }
    std::shared_ptr<CWidget> target = GetPresentationTarget();
    if (!target || !IsTargetOnScreen(target))
        return;
    if (m_EnterSeen)
    {
        PresentNextAchievement();
        return;
    }
    for (const std::shared_ptr<CAchievement>& queued : m_PresentationQueue)
    {
        if (!queued->IsPresentOnNextEnterEvent())
        {
            PresentNextAchievement();
            return;
        }
    }
}

void CAchievementContainer::DebugPresentFirstAchievement()
{
    if (!m_LiveAchievements.empty())
        m_PresentationQueue.push_back(m_LiveAchievements.front());
    m_Presenting = false;
    PresentNextAchievement();
}

bool CServiceNotificationPositionPair::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Service", &CServiceNotificationPositionPair::m_ServiceKind));
    type->AddField(CreateField("", "Position", &CServiceNotificationPositionPair::m_Position));
    return true;
}

int32_t CAchievementContainer::NotifyAchievements(const SAchievementEvent& event)
{
    bool counted = false;
    for (const std::shared_ptr<CAchievement>& achievement : m_Achievements)
        counted = (achievement && achievement->NotifyEvent(event)) || counted;
    return counted ? kTaken | kSaveWanted : kTaken;
}

void CAchievementContainer::OnCreate(bool loading)
{
    CHierarchyObject::OnCreate(loading);
    Register(true);
}

void CAchievementContainer::OnLoad()
{
    CHierarchyObject::OnLoad();
    Register(true);
}

void CAchievementContainer::Destroy()
{
    Register(false);
    CHierarchyObject::Destroy();
}

void CAchievementContainer::Register(bool present)
{
    std::shared_ptr<IHierarchyProject> project = GetProject();
    std::shared_ptr<IAchievementSink> sink = project ? project->GetAchievements() : nullptr;
    if (!sink)
        return;
    if (present)
    {
        sink->SetContainer(GetSelfAs<CAchievementContainer>());
    }
    else if (sink->GetContainer().get() == this)
    {
        // A newer container may have registered already while this one is being replaced.
        sink->SetContainer(nullptr);
    }
}
} // namespace Tovra
