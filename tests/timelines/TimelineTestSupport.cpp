/*
 * Gives the timeline tests objects that record what reaches them, and short ways to build
 * hierarchies around them. Actions and trigger functions append to one shared journal, while
 * property changes are counted on the target itself. The journal is not cleared here, so a test
 * clears it just before the part it checks. Fields and functions are found through the names
 * registered below, which tracks, modifiers, trigger connections and SetField must match.
 */
#include "TimelineTestSupport.h"

#include <gtest/gtest.h>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
TV_RTTI_IMPLEMENT(CRecordAction, 0)
TV_RTTI_IMPLEMENT(CTimelineTarget, 0)

std::vector<std::string>& Journal()
{
    // Created on first use and then shared by the whole test program, so entries outlive the test
    // that made them.
    static std::vector<std::string> s_Journal;
    return s_Journal;
}

bool CRecordAction::DoFireAction()
{
    Journal().push_back(GetName() + "@" + GetCurrentFiringEvent());
    return true;
}

bool CRecordAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

void CTimelineTarget::OnPropertyChange(const CClassField* field)
{
    CHierarchyObject::OnPropertyChange(field);
    // Counted before the callback runs, so a callback that reads the counter finds its own change
    // included.
    ++m_Changes;
    if (m_AfterChange)
        m_AfterChange();
}

bool CTimelineTarget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Width", &CTimelineTarget::m_Width));
    // The group is part of the address: a track names this field "Transformation.Offset", while a
    // modifier takes "Offset" and "Transformation" separately.
    type->AddField(CreateField("Transformation", "Offset", &CTimelineTarget::m_Offset));
    type->AddField(CreateField("", "Depth", &CTimelineTarget::m_Depth));
    type->AddField(CreateField("", "Tint", &CTimelineTarget::m_Tint));
    type->AddField(CreateField("", "Lit", &CTimelineTarget::m_Lit));
    type->AddField(CreateField("", "Count", &CTimelineTarget::m_Count));
    type->AddField(CreateField("", "Label", &CTimelineTarget::m_Label));
    type->AddField(CreateField("", "Turn", &CTimelineTarget::m_Turn));
    type->AddFunction(CreateFunction("Ended", &CTimelineTarget::Ended));
    type->AddFunction(CreateFunction("Looped", &CTimelineTarget::Looped));
    type->AddFunction(CreateFunction("Finished", &CTimelineTarget::Finished));
    type->AddFunction(CreateFunction("Ticked", &CTimelineTarget::Ticked));
    return true;
}

std::shared_ptr<CTrack> STimelineHierarchy::MakeTrack(const std::shared_ptr<CScenario>& scenario,
                                                      const std::shared_ptr<CHierarchyObject>& target,
                                                      const std::string& property, const std::string& name)
{
    auto track = Make<CTrack>(name, scenario);
    // The target is given by its guid rather than by pointer.
    track->SetTarget(target->GetGuid());
    track->SetProperty(property, "");
    return track;
}

std::shared_ptr<CKeyFloat> STimelineHierarchy::AddFloatKey(const std::shared_ptr<CTrack>& track, float time,
                                                           float value, int32_t mode)
{
    // The child count is read before the key is created, so the keys of an empty track become
    // "Key0", "Key1" and so on.
    auto key = Make<CKeyFloat>("Key" + std::to_string(track->GetChildCount()), track);
    // std::to_string writes six decimals, so a finer time or value is rounded on its way through
    // the text.
    SetField(key, "Time Offset", std::to_string(time));
    SetField(key, "Position", std::to_string(value));
    key->SetBlendMode(mode);
    return key;
}

std::shared_ptr<CRecordAction> STimelineHierarchy::AddAction(const std::shared_ptr<CHierarchyObject>& owner,
                                                             const std::string& list, const std::string& name)
{
    // The event list is chosen by the name alone: list "OnEnd" and name "A" create a child called
    // "OnEnd_A".
    return Make<CRecordAction>(list + "_" + name, owner);
}

void SetField(const std::shared_ptr<CRttiClass>& object, const std::string& name, const std::string& text)
{
    std::shared_ptr<IProperty> property = object->GetPropertyByName(name);
    // A failed assertion leaves only this function; the calling test is marked as failed but runs
    // on.
    ASSERT_TRUE(property) << name;
    ASSERT_TRUE(property->SetValueFromText(text.c_str())) << name << " = " << text;
}

namespace
{
// The initialiser makes the call at program start, so no test has to ask for the engine.
const auto* const g_TimelineEnvironment = AddGameEnvironment();
} // namespace
} // namespace Tovra::Test
