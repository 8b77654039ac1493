/*
 * Collects what the objects of a test raise into one list of strings that tests count by exact
 * text. Record reaches it through a recorder object connected to a trigger, Listen through an
 * action placed under the object itself. Both must be set up before the event, since nothing is
 * noted in retrospect. The list is shared by the whole process and emptied by each new world, so a
 * second world made within a test wipes the entries of the first.
 */
#include "tests/achievements/PanelWorld.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/RTTI/NiloGuid.h"

namespace Tovra
{
// One recorder per object and trigger it listens to, named "<object>.<trigger>".
class CPanelTriggerRecorder : public CHierarchyObject
{
    TV_RTTI_CLASS(CPanelTriggerRecorder, CHierarchyObject)

public:
    void Record() { Test::PanelJournal().push_back(GetName()); }
};
TV_RTTI_IMPLEMENT(CPanelTriggerRecorder, 0)

bool CPanelTriggerRecorder::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The name given here is the one SPanelWorld::Record connects triggers to; the two strings
    // must stay equal.
    type->AddFunction(CreateFunction("Record", &CPanelTriggerRecorder::Record));
    return true;
}

// An entry of an action list: firing it notes "<owner>.<list>".
class CPanelJournalAction : public CActionLogic
{
    TV_RTTI_CLASS(CPanelJournalAction, CActionLogic)

public:
    std::string m_Entry;

protected:
    bool DoFireAction() override
    {
        Test::PanelJournal().push_back(m_Entry);
        return true;
    }
};
TV_RTTI_IMPLEMENT(CPanelJournalAction, 0)

bool CPanelJournalAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace Tovra

namespace Tovra::Test
{
std::vector<std::string>& PanelJournal()
{
    static std::vector<std::string> s_Journal;
    return s_Journal;
}

SPanelWorld::SPanelWorld()
{
    m_Page = Make<CPanel>("Page", m_Root);
    PanelJournal().clear();
}

void SPanelWorld::Refer(CRttiClass& owner, const std::string& field, const std::shared_ptr<CRttiClass>& target)
{
    EditFieldText(owner, field, target ? GuidToString(target->GetGuid()) : GuidToString(NILO_GUID()));
}

void SPanelWorld::ReferList(CRttiClass& owner, const std::string& field,
                            const std::vector<std::shared_ptr<CRttiClass>>& targets)
{
    std::shared_ptr<IProperty> list = owner.GetPropertyByName(field);
    ASSERT_TRUE(list) << field;
    // Emptying first makes a second call replace the list instead of extending it.
    while (list->GetElementCount() > 0)
        ASSERT_TRUE(list->RemoveElement(list->GetElementCount() - 1)) << field;
    // A null target still takes a slot, so later entries keep their index: {A, null, B} leaves B
    // at 2.
    for (const std::shared_ptr<CRttiClass>& target : targets)
        EXPECT_TRUE(list->InsertElementId(list->GetElementCount(), target ? target->GetGuid() : NILO_GUID()))
            << field;
}

void SPanelWorld::Record(const std::shared_ptr<CHierarchyObject>& object, const std::vector<std::string>& triggers)
{
    for (const std::string& trigger : triggers)
    {
        auto recorder = Make<CPanelTriggerRecorder>(object->GetName() + "." + trigger, m_Root);
        EXPECT_TRUE(object->ConnectTriggerTo(trigger, recorder.get(), "Record")) << trigger;
    }
}

void SPanelWorld::Listen(const std::shared_ptr<CHierarchyObject>& object, const std::string& list)
{
    // Only the parent and the "<list>_" start of the name tie the action to its list, as in
    // "OnFirstShow_FirstJournal".
    auto action = Make<CPanelJournalAction>(list + "_" + object->GetName() + "Journal", object);
    action->m_Entry = object->GetName() + "." + list;
}

int SPanelWorld::Recorded(const std::string& entry) const
{
    return static_cast<int>(std::count(PanelJournal().begin(), PanelJournal().end(), entry));
}
} // namespace Tovra::Test
