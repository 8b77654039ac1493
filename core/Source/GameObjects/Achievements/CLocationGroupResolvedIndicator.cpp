/*
 * Watches the groups of locations listed under a panel and fires an action when the group around
 * the panel's own location becomes resolved or gets something to do again. OnLoad turns the child
 * tree into lists of weak references, Update polls on a timer, and FindActions picks the group and
 * asks the hint system about its loaded locations. The flag m_Indicate holds the last answer in
 * inverted form, so actions run on a change and not on every check.
 */
#include "core/Source/GameObjects/Achievements/CLocationGroupResolvedIndicator.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/CHierarchyPointer.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CLocationGroupResolvedIndicator, 0)

namespace
{
constexpr float kCheckInterval = 1.0f;
// These names are used both to register the event fields and to fire them, so the two uses cannot
// drift apart.
constexpr const char* kActionsFound = "OnActionsFound";
constexpr const char* kNoActionsFound = "OnNoActionsFound";
} // namespace

bool CLocationGroupResolvedIndicator::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "indicate", &CLocationGroupResolvedIndicator::m_Indicate)) |
        FieldFlags(kFieldReadOnly);
    type->AddField(SetFieldFlags(CreateField("Events", kNoActionsFound), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(SetFieldFlags(CreateField("Events", kActionsFound), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

void CLocationGroupResolvedIndicator::OnLoad()
{
    CPanel::OnLoad();
    // Starting from an empty list keeps a second load from doubling the groups.
    m_Groups.clear();
    for (uint32_t i = 0; i < GetChildCount(); ++i)
    {
        CHierarchyObject* group = GetChildPtr(i);
        if (group == nullptr)
            continue;
        // A child without usable pointers still gets an empty group, which can never hold the own
        // location. The reference stays valid through the inner loop, because m_Groups does not
        // grow there.
        std::vector<std::weak_ptr<CProject_Hierarchy>>& locations = m_Groups.emplace_back();
        for (uint32_t j = 0; j < group->GetChildCount(); ++j)
        {
            auto* pointer = dynamic_cast<CHierarchyPointer*>(group->GetChildPtr(j));
            if (pointer == nullptr)
                continue;
            // A pointer without a target is left out. Those kept are held weakly, so this list
            // does not keep a location alive, and readers must lock each entry.
            if (std::shared_ptr<CProject_Hierarchy> location = pointer->GetTarget())
                locations.push_back(location);
        }
    }
}

std::shared_ptr<CHierarchy> CLocationGroupResolvedIndicator::FindLocation(const CProject& project,
                                                                          const CProject_Hierarchy* node) const
{
    // The own hierarchy knows its node even where the project keeps no record of it.
    CHierarchy* own = GetHierarchyPtr();
    if (own != nullptr)
    {
        std::shared_ptr<IHierarchyProjectNode> ownNode = own->GetProjectNode();
        if (ownNode && dynamic_cast<const CProject_Hierarchy*>(ownNode.get()) == node)
            return GetHierarchy();
    }
    return project.FindProjectNodeFor(node);
}

bool CLocationGroupResolvedIndicator::FindActions() const
{
    std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(GetProject());
    const CHierarchy* own = GetHierarchyPtr();
    // Having no project or no hierarchy counts as nothing found, which Update treats as resolved.
    if (!project || own == nullptr)
        return false;
    for (const std::vector<std::weak_ptr<CProject_Hierarchy>>& group : m_Groups)
    {
        bool holdsOwn = false;
        for (const std::weak_ptr<CProject_Hierarchy>& entry : group)
        {
            std::shared_ptr<CProject_Hierarchy> location = entry.lock();
            // The own hierarchy is not null here, so a location that is not loaded yields an empty
            // pointer and cannot match.
            if (location && FindLocation(*project, location.get()).get() == own)
            {
                holdsOwn = true;
                break;
            }
        }
        if (!holdsOwn)
            continue;
        // Only the first group that holds this location is searched.
        std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
        if (!hints)
            return false;
        for (const std::weak_ptr<CProject_Hierarchy>& entry : group)
        {
            std::shared_ptr<CProject_Hierarchy> location = entry.lock();
            if (!location)
                continue;
            if (std::shared_ptr<CHierarchy> loaded = FindLocation(*project, location.get());
                loaded && hints->HasHintIn(loaded))
                return true;
        }
        // Locations that are gone or not loaded are skipped above, so they do not keep the group
        // unresolved.
        return false;
    }
    return false;
}

void CLocationGroupResolvedIndicator::Update(float frameTime)
{
    CPanel::Update(frameTime);
    if (!GetProject())
        return;
    m_CheckTimer -= frameTime;
    if (m_CheckTimer >= 0.0f)
        return;
    // The timer restarts at a full second and drops the overshoot: 0.01 left minus a frame of 0.05
    // gives -0.04, and the next check is due 1.0 later, not 0.96.
    m_CheckTimer = kCheckInterval;
    const bool found = FindActions();
    // "indicate" is true while resolved: an answer equal to it is a change.
    if (found != m_Indicate)
        return;
    const bool wasResolved = m_Indicate;
    // The flag turns before the actions run, so an action that reads it sees the new state. Going
    // from true with a hint found sets it to false and fires "OnActionsFound"; if the very first
    // check finds nothing, the flag stays true and nothing fires.
    m_Indicate = !m_Indicate;
    FireActions(wasResolved ? kActionsFound : kNoActionsFound);
}

void CLocationGroupResolvedIndicator::Destroy()
{
    CPanel::Destroy();
    m_Groups.clear();
}
} // namespace Tovra
