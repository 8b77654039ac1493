/*
 * Fires actions for real or as a dry run that only looks for a game progression action. A firing
 * passes through FireAction, which keeps the object alive, FireHeldAction, which limits the depth,
 * and FireWithinNesting, which checks conditions and picks the mode. The mode, the progression
 * flag, the delay counts and the depth are unlocked globals shared by all actions, so firings
 * belong on one thread. The progression flag stays set until ResetFakeFireState, so a caller
 * resets before it starts a new search.
 */
#include "core/Source/GameObjects/Actions/CActionLogic.h"

#include <map>
#include <string>
#include <string_view>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Actions/CDelayAction.h"
#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/GameObjects/Conditions/Condition.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Widgets/CWidget.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CActionLogic, kClassActionLogic)

namespace
{
const char* const kActionConditionsField = "Conditions";

bool g_FakeFireMode = false;
bool g_GameProgressionActionFired = false;
// Dry runs of each delay since the last reset, by the delay's identity.
std::map<std::weak_ptr<CDelayAction>, int32_t, std::owner_less<std::weak_ptr<CDelayAction>>> g_DelayDryRuns;
// Counts the firings open at the moment across all actions, not per action.
int32_t g_ActionNesting = 0;
// Set once a firing was refused for its depth, so one cycle logs one line while it unwinds.
bool g_NestingReported = false;

// Walks the direct entries of an action's "Conditions" list: the children of its child of that name, then
// its children named "Conditions_...".
template <class Visit>
void ForEachActionListEntry(const CHierarchyObject& owner, Visit visit)
{
    if (const CHierarchyObject* container = owner.FindChildPtr(kActionConditionsField))
    {
        for (uint32_t i = 0; i < container->GetChildCount(); ++i)
            visit(container->GetChildPtr(i));
    }
    const size_t length = std::char_traits<char>::length(kActionConditionsField);
    for (uint32_t i = 0; i < owner.GetChildCount(); ++i)
    {
        CHierarchyObject* child = owner.GetChildPtr(i);
        const std::string& name = child->GetName();
        // "Conditions_2" passes, having '_' at index 10. Plain "Conditions" is too short, so the
        // container walked above isn't visited as an entry itself.
        if (name.size() > length && name[length] == '_' &&
            name.compare(0, length, kActionConditionsField) == 0)
            visit(child);
    }
}
} // namespace

CActionLogic::CActionLogic()
{
    // A new action needs all its conditions to hold until this bit is cleared.
    m_BoolFields |= kAllConditionsBit;
}

const CHierarchyObject* CActionLogic::RenderIdleReference() const
{
    // Never freed: walks ask until the process ends.
    static const CActionLogic* const s_Reference = new CActionLogic();
    return s_Reference;
}

bool CActionLogic::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(
        CreateFlagField("", "All conditions must be true", &CActionLogic::m_BoolFields, kAllConditionsBit)) |
        FieldDescription("Indicates that all of the conditions must be true to fire the action.");
    type->AddField(SetFieldFlags(CreateField("", kActionConditionsField), kFieldCustom)) |
        FieldDropDownFactory(&ConditionClassDropDown);
    return true;
}

bool CActionLogic::CheckConditions()
{
    return CHierarchyObject::CheckConditions(kActionConditionsField, IsAllRequired());
}

// Conditions overrule the action's own answer. Their statuses are joined with OR: 0 means none had
// a say and the action decides, while a mix that equals neither constant is logged and counts as
// no progression.
bool CActionLogic::IsGameProgressionActionLow()
{
    const bool own = IsGameProgressionAction();
    uint32_t status = 0;
    ForEachActionListEntry(*this,
                           [&status](CHierarchyObject* entry)
                           {
                               // Null entries and objects of other classes are passed over; the
                               // kind test is what makes the static cast valid.
                               if (entry != nullptr && entry->IsKindOf(CCondition::GetStaticTypeInfoPtr()))
                                   status |= static_cast<CCondition*>(entry)->GetGameProgressionStatus();
                           });
    switch (status)
    {
    case 0:
        return own;
    case CCondition::kMakesGameProgression:
        return true;
    case CCondition::kMakesNoGameProgression:
        return false;
    default:
        TV_LOG_ASSERT(false, 1, "Action '%s' has invalid condition gpa status (0x%02X)", GetPath().c_str(),
                      status);
        return false;
    }
}

bool CActionLogic::FireAction()
{
    // Held for the firing: an action may destroy its own list, and with it this action.
    const std::shared_ptr<CActionLogic> keep = GetSelfAs<CActionLogic>();
    return CActionLogic::FireHeldAction();
}

bool CActionLogic::FireHeldAction()
{
    // Tested before counting up: the outermost firing sees 0, so kMaxNesting firings can be open
    // at once and the next is refused.
    if (g_ActionNesting >= kMaxNesting)
    {
        if (!g_NestingReported)
        {
            g_NestingReported = true;
            TV_LOG_ERROR(1, "Action '%s' nested deeper than %d firings, a cycle in its lists: not fired",
                         GetPath().c_str(), kMaxNesting);
        }
        return false;
    }
    ++g_ActionNesting;
    const bool fired = FireWithinNesting();
    // At zero the outermost firing has ended, so a later cycle may log its own line.
    if (--g_ActionNesting == 0)
        g_NestingReported = false;
    return fired;
}

bool CActionLogic::FireWithinNesting()
{
    // Conditions come before the mode, so a dry run never credits progression to an action that
    // its conditions would hold back.
    if (!CheckConditions())
        return false;
    if (g_FakeFireMode)
    {
        // One find settles the search, so later actions in the same dry run are no longer
        // examined.
        if (g_GameProgressionActionFired)
            return true;
        if (IsGameProgressionActionLow())
        {
            g_GameProgressionActionFired = true;
            return true;
        }
        return DoFakeFireAction();
    }
    const std::string& event = GetCurrentFiringEventName();
    // Lengths first: most events fired are neither, and a nested firing asks at every level.
    using namespace std::string_view_literals;
    // A real firing raises the same flag, but just for these two events, and does so before
    // DoFireAction so that nested code already sees it. Other events skip the walk over the
    // conditions.
    if ((event == "OnUse"sv || event == "OnUseItem"sv) && IsGameProgressionActionLow())
        g_GameProgressionActionFired = true;
    return DoFireAction();
}

std::shared_ptr<CLogicObject> CActionLogic::FindOwner()
{
    // A logic object is itself a widget, so it has to be tested first; the other way round, the
    // widget test would end the search at the very owner wanted. A plain widget on the way up
    // means there is no owner.
    for (CHierarchyObject* object = m_pParent; object != nullptr; object = object->GetParentPtr())
    {
        if (object->IsKindOf(CLogicObject::GetStaticTypeInfoPtr()))
            return object->GetSelfAs<CLogicObject>();
        if (object->IsKindOf(CWidget::GetStaticTypeInfoPtr()))
            return nullptr;
    }
    return nullptr;
}

std::shared_ptr<CHierarchyObjectCollection> CActionLogic::CollectList(const std::string& groupPath,
                                                                      const std::string& name) const
{
    std::shared_ptr<CClassField> field = GetTypeInfo()->FindFieldInGroup(groupPath, name);
    return CollectListFieldObjects(this, field.get());
}

void CActionLogic::FireList(const CHierarchyObjectCollection& entries)
{
    for (uint32_t i = 0; i < entries.GetCount(); ++i)
    {
        std::shared_ptr<CActionLogic> action = DynamicCast<CActionLogic>(entries.GetAt(i));
        // An earlier entry may have removed a later one from the hierarchy, so this is checked
        // just before each firing. The result is ignored: a refused action doesn't stop the rest.
        if (action && action->GetHierarchyPtr() != nullptr)
            action->FireAction();
    }
}

std::shared_ptr<CWidget> CActionLogic::GetTargetOrOwner(const reference_ptr<CWidget>& target)
{
    // Only an unset target falls back to the owner. One that is set but doesn't resolve yields
    // null, so the action can't hit the owner by mistake.
    if (target.IsEmpty())
        return FindOwner();
    return target.lock();
}

void CActionLogic::SetFakeFireMode(bool on)
{
    // Switches the mode alone; the flag and the delay counts keep their values until
    // ResetFakeFireState.
    g_FakeFireMode = on;
}

bool CActionLogic::IsFakeFireMode()
{
    return g_FakeFireMode;
}

bool CActionLogic::WasGameProgressionActionFired()
{
    return g_GameProgressionActionFired;
}

void CActionLogic::ResetFakeFireState()
{
    g_GameProgressionActionFired = false;
    // This also discards entries of delays that no longer exist, since the weak keys don't remove
    // themselves.
    g_DelayDryRuns.clear();
}

bool CActionLogic::CountDelayDryRun(const std::shared_ptr<CDelayAction>& delay)
{
    // The first run is stored as 0 and passes uncounted. With a limit of 3, calls two to four
    // raise the count to 1, 2 and 3 and pass, and the fifth makes it 4 and is refused.
    auto [entry, added] = g_DelayDryRuns.try_emplace(delay, 0);
    if (added)
        return true;
    return ++entry->second <= kMaxDelayDryRuns;
}
} // namespace Tovra
