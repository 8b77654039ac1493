#include "core/Source/GameObjects/Morphing/CMorphingObject.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/GameObjects/Achievements/CEventAchievement.h"
#include "core/Source/GameObjects/Morphing/CMorphingObjectsManager.h"
#include "core/Source/GameObjects/Morphing/MorphingGroups.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Objects/CScenario.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMorphingObject, 0)

namespace
{
constexpr const char* kShowTimer = "ShowTimer";
constexpr const char* kHideTimer = "HideTimer";
constexpr const char* kAfterHideTimer = "AfterHideTimer";
constexpr const char* kCollectEvent = "OnCollect";
constexpr float kCollectFadeSeconds = 0.5f;
// A day: content never means longer phases, and a timer must end.
constexpr float kLongestPhase = 86400.0f;

// Phase times as content wrote them, made usable: a negative, NaN or endless time counts as 0 or a day.
float Phase(float seconds)
{
    if (!(seconds > 0.0f))
        return 0.0f;
    return std::min(seconds, kLongestPhase);
}

// The engine generator as (rand() mod 10000) / 10000, so a fixed seed replays the same phases.
float Fraction()
{
    return static_cast<float>(NiloRand() % 10000) / 10000.0f;
}

float Between(float low, float high)
{
    return low + Fraction() * (high - low);
}

bool IsInspected(const CHierarchyObject& object)
{
    const CHierarchy* hierarchy = object.GetHierarchyPtr();
    return hierarchy != nullptr && hierarchy->IsDataOnly();
}
} // namespace

bool CMorphingObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Use simple fading", &CMorphingObject::m_UseSimpleFading));
    type->AddField(CreateField("", "Collected", &CMorphingObject::m_Collected)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Show scenario", &CMorphingObject::m_ShowScenario));
    type->AddField(CreateField("", "Collect scenario", &CMorphingObject::m_CollectScenario));
    type->AddField(CreateField("", "Fading time", &CMorphingObject::m_FadingTime));
    type->AddField(CreateField("", "Min hidden time", &CMorphingObject::m_MinHiddenTime));
    type->AddField(CreateField("", "Max hidden time", &CMorphingObject::m_MaxHiddenTime));
    type->AddField(CreateField("", "Min showed time", &CMorphingObject::m_MinShowedTime));
    type->AddField(CreateField("", "Max showed time", &CMorphingObject::m_MaxShowedTime));
    type->AddField(CreateField("", "Group ID", &CMorphingObject::m_GroupId));
    type->AddField(CreateField("", "This MO Achievement", &CMorphingObject::m_Achievement));
    type->AddField(SetFieldFlags(CreateField("Events", kCollectEvent), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddFunction(CreateFunction("ShowEvent", &CMorphingObject::ShowEvent));
    type->AddFunction(CreateFunction("HideEvent", &CMorphingObject::HideEvent));
    type->AddFunction(CreateFunction("AfterHideEvent", &CMorphingObject::AfterHideEvent));
    return true;
}

bool CMorphingObject::IsCollected() const
{
    if (m_Collected)
        return true;
    std::shared_ptr<CEventAchievement> achievement = m_Achievement.lock();
    return achievement && achievement->HasContributed(GetSelf());
}

bool CMorphingObject::IsSimple() const
{
    return m_UseSimpleFading || !m_ShowScenario.lock();
}

float CMorphingObject::GetHiddenStartChance() const
{
    const float hidden = Phase(m_MinHiddenTime) + 0.5f * Phase(m_MaxHiddenTime);
    const float shown = Phase(m_MinShowedTime) + 0.5f * Phase(m_MaxShowedTime);
    // All four at 0: no phase is longer, so either start is as good; hidden keeps the object out of reach
    // until its first timer.
    return hidden + shown > 0.0f ? hidden / (shown + hidden) : 1.0f;
}

void CMorphingObject::ShowAtOnce()
{
    if (IsSimple())
    {
        // A finished fade-out hid the widget; showing at once undoes that too.
        SetVisible(true);
        SetAlpha(1.0f);
        return;
    }
    std::shared_ptr<CScenario> scenario = m_ShowScenario.lock();
    scenario->PlayForward();
    scenario->FastForward();
}

void CMorphingObject::HideAtOnce()
{
    if (IsSimple())
    {
        SetAlpha(0.0f);
        return;
    }
    std::shared_ptr<CScenario> scenario = m_ShowScenario.lock();
    scenario->PlayBackward();
    scenario->FastForward();
}

float CMorphingObject::ShowAnimated()
{
    if (IsSimple())
    {
        FadeIn(Phase(m_FadingTime));
        // The fade turns input off while it runs: the object can be collected from its first moment.
        SetEnabled(true);
        return Phase(m_FadingTime);
    }
    std::shared_ptr<CScenario> scenario = m_ShowScenario.lock();
    scenario->PlayForward();
    return Phase(scenario->GetDuration() - scenario->GetTime());
}

float CMorphingObject::HideAnimated()
{
    if (IsSimple())
    {
        FadeOut(Phase(m_FadingTime));
        SetEnabled(true);
        return Phase(m_FadingTime);
    }
    std::shared_ptr<CScenario> scenario = m_ShowScenario.lock();
    scenario->PlayBackward();
    return Phase(scenario->GetTime());
}

void CMorphingObject::StopCycle()
{
    StopTimer(kShowTimer);
    StopTimer(kHideTimer);
    StopTimer(kAfterHideTimer);
    if (std::shared_ptr<CScenario> scenario = m_ShowScenario.lock())
        scenario->Stop();
    DeleteFade();
}

void CMorphingObject::EnterLocation()
{
    CPanel::EnterLocation();
    if (m_Collected)
        return;
    if (Fraction() <= GetHiddenStartChance())
    {
        SetNoInput(true);
        HideAtOnce();
        StartTimer(kShowTimer, "ShowEvent", Between(0.0f, Phase(m_MaxHiddenTime)), false);
    }
    else
    {
        SetNoInput(false);
        ShowAtOnce();
        StartTimer(kHideTimer, "HideEvent", Between(0.0f, Phase(m_MaxShowedTime)), false);
    }
}

void CMorphingObject::ShowEvent()
{
    // A collected object cycles no more, whatever still calls it (a timer restarted in the frame it was
    // stopped carries another name and outlives the stop).
    if (m_Collected)
        return;
    SetNoInput(false);
    const float appearing = ShowAnimated();
    const float shown = Between(Phase(m_MinShowedTime), Phase(m_MaxShowedTime));
    StartTimer(kHideTimer, "HideEvent", appearing + shown, false);
}

void CMorphingObject::HideEvent()
{
    if (m_Collected)
        return;
    // Input stays on: the object can still be caught while it fades out.
    const float disappearing = HideAnimated();
    StartTimer(kAfterHideTimer, "AfterHideEvent", disappearing, false);
}

void CMorphingObject::AfterHideEvent()
{
    if (m_Collected)
        return;
    SetNoInput(true);
    StartTimer(kShowTimer, "ShowEvent", Between(Phase(m_MinHiddenTime), Phase(m_MaxHiddenTime)), false);
}

void CMorphingObject::LeaveLocation()
{
    if (m_Collected)
        return;
    StopCycle();
    SetNoInput(true);
    HideAtOnce();
}

void CMorphingObject::Collect()
{
    // Held: the manager's actions may destroy the object.
    std::shared_ptr<CMorphingObject> self = GetSelfAs<CMorphingObject>();
    StopCycle();
    ShowAtOnce();
    if (std::shared_ptr<CMorphingObjectsManager> manager = CMorphingObjectsManager::FindForGroup(m_GroupId))
        manager->OnObjectCollected(self);
    FireActions(kCollectEvent);
    SetNoInput(true);
    if (std::shared_ptr<CScenario> scenario = m_CollectScenario.lock())
        scenario->Play();
    else
        FadeOut(kCollectFadeSeconds);
    m_Collected = true;
    if (std::shared_ptr<CEventAchievement> achievement = m_Achievement.lock())
        achievement->Collect(self);
}

void CMorphingObject::FireClickEvents(int32_t kind, const vec2& position)
{
    CPanel::FireClickEvents(kind, position);
    if (kind == CLICK_LEFT || kind == CLICK_TOUCH)
        Collect();
}

void CMorphingObject::OnLoad()
{
    CPanel::OnLoad();
    m_CountedGroup = m_GroupId;
    m_Counted = true;
    ++MorphingGroups::Count(m_GroupId);
    if (IsInspected(*this))
        return;
    MorphingGroups::Objects(m_GroupId).push_back(GetSelfAs<CMorphingObject>());
    if (std::shared_ptr<CMorphingObjectsManager> manager = CMorphingObjectsManager::FindForGroup(m_GroupId))
        manager->RestoreCollected(GetSelfAs<CMorphingObject>());
}

void CMorphingObject::Destroy()
{
    CPanel::Destroy();
    // Only what its load counted: an object made new and destroyed unloaded leaves the group as it was.
    if (!m_Counted)
        return;
    m_Counted = false;
    --MorphingGroups::Count(m_CountedGroup);
    std::vector<std::weak_ptr<CMorphingObject>>& objects = MorphingGroups::Objects(m_CountedGroup);
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [this](const std::weak_ptr<CMorphingObject>& entry)
                                 {
                                     std::shared_ptr<CMorphingObject> object = entry.lock();
                                     return !object || object.get() == this;
                                 }),
                  objects.end());
    MorphingGroups::ForgetIfEmpty(m_CountedGroup);
}
} // namespace Tovra
