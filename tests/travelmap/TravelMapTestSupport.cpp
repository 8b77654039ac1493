#include "tests/travelmap/TravelMapTestSupport.h"

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
namespace
{
const auto* const g_TravelEnvironment = AddGameEnvironment();
} // namespace

class CTravelNoteAction : public CActionLogic
{
    TV_RTTI_CLASS(CTravelNoteAction, CActionLogic)

protected:
    bool DoFireAction() override
    {
        TravelEvents().push_back(GetCurrentFiringEvent());
        return true;
    }
};
TV_RTTI_IMPLEMENT(CTravelNoteAction, 0)
bool CTravelNoteAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

std::string RefOf(const CHierarchyObject& object)
{
    return GuidToString(object.GetGuid());
}

std::vector<std::string>& TravelEvents()
{
    static std::vector<std::string> events;
    return events;
}

STravelHierarchy::STravelHierarchy(const std::string& name) : SHierarchyHolder(name)
{
    TravelEvents().clear();
}

STravelHierarchy::STravelHierarchy(bool declaring) : SHierarchyHolder(declaring)
{
    TravelEvents().clear();
}

void STravelHierarchy::NoteEvent(const std::shared_ptr<CHierarchyObject>& owner, const std::string& event)
{
    Make<CTravelNoteAction>(event + "_Note", owner);
}
} // namespace Tovra::Test
