/*
 * Gives the motion tests their shared recorders: actions and listeners append text lines to one
 * process-wide journal, which tests then compare as a list or count by line. RecordEvent hangs a
 * recording action on an object's event, and LoadObjectsText feeds hierarchy text in below the
 * root. Nothing here empties the journal, so a fixture has to clear it before it records.
 */
#include "MotionTestSupport.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
TV_RTTI_IMPLEMENT(CMotionRecordAction, 0)
TV_RTTI_IMPLEMENT(CMotionListener, 0)

std::vector<std::string>& MotionJournal()
{
    static std::vector<std::string> journal;
    return journal;
}

bool CMotionRecordAction::DoFireAction()
{
    // Placed as "<event>_Record" right under the object whose list it is in.
    const CHierarchyObject* owner = GetParentPtr();
    MotionJournal().push_back((owner != nullptr ? owner->GetName() : std::string("?")) + "@" +
                              GetCurrentFiringEvent());
    return true;
}

bool CMotionRecordAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CMotionListener::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The name given here is the one a test passes when it connects a trigger to the listener.
    type->AddFunction(CreateFunction("Heard", &CMotionListener::Heard));
    return true;
}

std::shared_ptr<CMotionRecordAction> RecordEvent(CHierarchy& hierarchy, const std::shared_ptr<CHierarchyObject>& owner,
                                                 const std::string& event)
{
    // The name carries the event: "OnEnd" gives an action called "OnEnd_Record".
    return hierarchy.CreateObject<CMotionRecordAction>(event + "_Record", owner);
}

void LoadObjectsText(CHierarchy& hierarchy, const std::string& objects)
{
    hierarchy.LoadFromNode(ParseXmlText("<HIERARCHY>" + objects + "</HIERARCHY>"), hierarchy.GetRoot(), nullptr);
}

int JournalCount(const std::string& line)
{
    return static_cast<int>(std::count(MotionJournal().begin(), MotionJournal().end(), line));
}

namespace
{
const auto* const g_MotionEnvironment = AddGameEnvironment();
} // namespace
} // namespace Tovra::Test
