#include "core/Source/Objects/CTimer.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CTimer, 0)
TV_RTTI_IMPLEMENT(CModifier, 0)

void CTimer::StartTimer()
{
    m_Active = true;
    m_TimeLeft = m_Time;
    FireEvent("OnStart");
    FireActions("OnStart");
}

void CTimer::StopTimer()
{
    m_Active = false;
    FireEvent("OnStop");
    FireActions("OnStop");
}

void CTimer::Expire()
{
    FireEvent("OnTimer");
    FireActions("OnTimer");
    OnProgress(1.0f);
    m_Active = false;
    if (!m_Looped && m_DestroyWhenFinished && m_pHierarchy != nullptr)
        m_pHierarchy->DestroyObjectLater(GetSelfAs<CHierarchyObject>());
}

void CTimer::Update(float frameTime)
{
    CHierarchyObject::Update(frameTime);
    if (!m_Active)
        return;
    m_TimeLeft -= frameTime;
    OnProgress(m_Time > 0.0f ? 1.0f - m_TimeLeft / m_Time : 1.0f);
    if (m_TimeLeft <= 0.0f)
        Expire();
}

bool CTimer::IsAnimating(float& /*remaining*/)
{
    return m_Active && !m_Looped && m_UseFastForward;
}

void CTimer::FastForward()
{
    if (m_Active && !m_Looped && m_UseFastForward)
        Expire();
}

bool CTimer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Timer", &CTimer::m_Time)) |
        FieldDescription("Time in seconds until the Timer stops or loops.");
    type->AddField(CreateField("", "TimeLeft", &CTimer::m_TimeLeft)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Active", &CTimer::m_Active)) |
        FieldDescription("When selected, the Timer is active and counting.");
    type->AddField(CreateField("", "Looped", &CTimer::m_Looped)) |
        FieldDescription("When selected, the timer will re-activate itself automatically.");
    type->AddField(CreateField("", "Use Fast Forward", &CTimer::m_UseFastForward));
    for (const char* name : {"OnStart", "OnStop", "OnTimer"})
    {
        type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    }
    type->AddFunction(CreateFunction("StartTimer", &CTimer::StartTimer));
    type->AddFunction(CreateFunction("StopTimer", &CTimer::StopTimer));
    type->AddTrigger(CreateTrigger<>("OnStart"));
    type->AddTrigger(CreateTrigger<>("OnStop"));
    type->AddTrigger(CreateTrigger<>("OnTimer"));
    return true;
}

void CModifier::StartTimer()
{
    CTimer::StartTimer();
    OnProgress(0.0f);
}

void CModifier::SetTargetProperty(const std::shared_ptr<CHierarchyObject>& target,
                                  const std::string& propertyName, const std::string& propertyGroup)
{
    m_Target = target;
    m_PropertyName = propertyName;
    m_PropertyGroup = propertyGroup;
}

void CModifier::OnProgress(float progress)
{
    progress = progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
    std::shared_ptr<CHierarchyObject> target = m_Target.lock();
    if (!target)
        return;
    std::shared_ptr<CClassField> field =
        target->GetTypeInfo()->FindFieldInGroup(m_PropertyGroup, m_PropertyName);
    if (!field)
        return;
    const vec2 value = m_StartValue + (m_EndValue - m_StartValue) * progress;
    std::string text;
    if (field->GetTypeId() == 3)
    {
        text = std::to_string(value.x);
    }
    else if (field->GetTypeId() == 8)
    {
        text = std::to_string(value.x) + ":" + std::to_string(value.y);
    }
    else
    {
        return;
    }
    if (field->SetFromString(target.get(), text.c_str(), 0))
        target->NotifyFieldChanged(field.get());
}

bool CModifier::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}
} // namespace Tovra
