// Action lists, condition lists and named timers of scene objects: content attaches behaviour by placing
// action, condition and timer objects among an object's children, named after a list field of the object.

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/Conditions/CCondition.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/Objects/CTimer.h"

namespace Tovra
{
namespace
{
// The outermost event in progress; process-wide, main thread only.
std::string g_CurrentFiringEvent;
int32_t g_FiringDepth = 0;

const char* const kTimersField = "Timers";
const char* const kTimerPrefix = "Timers_";
const char* const kEventsGroup = "Events";
} // namespace

std::string GetCurrentFiringEvent()
{
    return g_CurrentFiringEvent;
}

std::shared_ptr<CHierarchyObjectCollection> CollectListFieldObjects(const CHierarchyObject* owner,
                                                                    const CClassField* field)
{
    return FindObjectGroup(owner, field, nullptr);
}

bool CHierarchyObject::FireActions(const std::string& eventName)
{
    if (g_FiringDepth == 0)
        g_CurrentFiringEvent = eventName;
    std::shared_ptr<CClassField> field = GetTypeInfo()->FindFieldInGroup(kEventsGroup, eventName);
    std::shared_ptr<CHierarchyObjectCollection> members = CollectListFieldObjects(this, field.get());

    ++g_FiringDepth;
    bool fired = false;
    for (uint32_t i = 0; i < members->GetCount(); ++i)
    {
        if (std::shared_ptr<CActionLogic> action = DynamicCast<CActionLogic>(members->GetAt(i)))
        {
            if (action->FireAction())
                fired = true;
        }
    }
    if (--g_FiringDepth == 0)
        g_CurrentFiringEvent.clear();
    return fired;
}

bool CHierarchyObject::CheckConditions(const std::string& listName, bool requireAll)
{
    std::shared_ptr<CClassField> field = GetTypeInfo()->FindField(listName);
    std::shared_ptr<CHierarchyObjectCollection> members = CollectListFieldObjects(this, field.get());
    if (members->GetCount() == 0)
        return true;
    for (uint32_t i = 0; i < members->GetCount(); ++i)
    {
        std::shared_ptr<CCondition> condition = DynamicCast<CCondition>(members->GetAt(i));
        if (!condition)
            continue;
        const bool fulfilled = condition->IsFulfilled();
        if (requireAll && !fulfilled)
            return false;
        if (!requireAll && fulfilled)
            return true;
    }
    return requireAll;
}

void CHierarchyObject::StopTimer(const std::string& timerName)
{
    std::shared_ptr<CClassField> field = GetTypeInfo()->FindField(kTimersField);
    std::shared_ptr<CHierarchyObjectCollection> members = CollectListFieldObjects(this, field.get());
    const std::string name = kTimerPrefix + timerName;
    for (uint32_t i = 0; i < members->GetCount(); ++i)
    {
        std::shared_ptr<CTimer> timer = DynamicCast<CTimer>(members->GetAt(i));
        if (!timer || timer->GetName() != name)
            continue;
        timer->StopTimer();
        if (CHierarchy* hierarchy = timer->GetHierarchyPtr())
            hierarchy->DestroyObjectLater(timer);
    }
}

void CHierarchyObject::StartTimer(const std::string& timerName, const std::string& functionName,
                                  float seconds, bool useFastForward)
{
    if (m_pHierarchy == nullptr || m_pHierarchy->GetCreationFlag1())
        return;
    StopTimer(timerName);
    if (seconds < 0.001f)
        seconds = 0.001f;
    std::shared_ptr<CTimer> timer = DynamicCast<CTimer>(m_pHierarchy->CreateObject(
        kTimerPrefix + timerName, CTimer::GetStaticTypeInfo(), GetSelfAs<CHierarchyObject>()));
    if (!timer)
        return;
    if (!timer->ConnectUniqueTriggerTo("OnTimer", this, functionName))
    {
        m_pHierarchy->DestroyObject(timer);
        return;
    }
    timer->SetInterval(seconds);
    timer->SetAutoDelete(true);
    timer->SetUseFastForward(useFastForward);
    timer->StartTimer();
}

std::shared_ptr<CModifier> CHierarchyObject::CreateModifierTimer(const std::string& timerName, float seconds)
{
    if (m_pHierarchy == nullptr || m_pHierarchy->GetCreationFlag1())
        return {};
    StopTimer(timerName);
    std::shared_ptr<CModifier> modifier = DynamicCast<CModifier>(m_pHierarchy->CreateObject(
        kTimerPrefix + timerName, CModifier::GetStaticTypeInfo(), GetSelfAs<CHierarchyObject>()));
    if (!modifier)
        return {};
    modifier->SetInterval(seconds);
    modifier->SetAutoDelete(true);
    modifier->SetUseFastForward(true);
    return modifier;
}

bool CHierarchyObject::PlayGameSound(const std::string& soundName)
{
    std::shared_ptr<IHierarchyProject> project = GetProject();
    if (!project)
        return false;
    if (project->IsFastForward())
        return true;
    return project->PlayGameSound(soundName);
}

void CHierarchyObject::RegisterMechanicsSound(const std::string& soundName)
{
    if (std::shared_ptr<IHierarchyProject> project = GetProject())
        project->RegisterMechanicsSound(soundName);
}

int32_t CHierarchyObject::FireEvent(const std::string& triggerName)
{
    return FireTrigger(triggerName);
}
} // namespace Tovra
