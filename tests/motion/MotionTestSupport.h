#pragma once
// Shared pieces of the motion tests: an engine for the whole program, an action that records which event
// ran it, a 2-D object that records the triggers it hears, and a loader of hierarchy text.

#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/HierarchyHolder.h"

namespace Tovra::Test
{
// What the recording classes saw, in order; emptied by each fixture that uses it.
std::vector<std::string>& MotionJournal();

// Writes "<name>@<event>" to the journal.
class CMotionRecordAction : public CActionLogic
{
    TV_RTTI_CLASS(CMotionRecordAction, CActionLogic)

protected:
    bool DoFireAction() override;
};

// A 2-D object whose reflected function "Heard" writes "<name>.Heard" to the journal.
class CMotionListener : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CMotionListener, CHierarchyObject2D)

public:
    void Heard() { MotionJournal().push_back(GetName() + ".Heard"); }
};

// A child of `owner` in its event list `event` that records the event.
std::shared_ptr<CMotionRecordAction> RecordEvent(CHierarchy& hierarchy, const std::shared_ptr<CHierarchyObject>& owner,
                                                 const std::string& event);

// Loads "<OBJECT ...>" text (the body of a hierarchy file) into the hierarchy, below its root.
void LoadObjectsText(CHierarchy& hierarchy, const std::string& objects);

// How many journal lines equal the text.
int JournalCount(const std::string& line);
} // namespace Tovra::Test
