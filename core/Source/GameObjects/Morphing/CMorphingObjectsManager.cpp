/*
 * Keeps the process-wide group tables and the manager that turns them into a collected count,
 * label texts and events. On load the manager registers itself under its group and hands the
 * objects already listed there to RestoreCollected, which rebuilds the count. During play
 * OnObjectCollected raises that count, refreshes the labels, plays the effect and fires the
 * actions. The total comes from the tables and the collected number from the manager, so the two
 * must cover the same group for the comparison between them to mean anything. The tables hold weak
 * pointers and keep neither objects nor managers alive.
 */
#include "core/Source/GameObjects/Morphing/CMorphingObjectsManager.h"

#include <map>
#include <set>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Achievements/CEventAchievement.h"
#include "core/Source/GameObjects/Morphing/CMorphingObject.h"
#include "core/Source/GameObjects/Morphing/MorphingGroups.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/Widgets/CLabel.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMorphingObjectsManager, 0)

namespace MorphingGroups
{
namespace
{
struct STables
{
    std::map<int32_t, int32_t> m_Counts;
    std::map<int32_t, std::vector<std::weak_ptr<CMorphingObject>>> m_Objects;
    std::map<int32_t, std::weak_ptr<CMorphingObjectsManager>> m_Managers;
};
// The tables are a function-local static built on the first call, so they exist for any caller,
// even one that runs during static initialisation.
STables& Tables()
{
    static STables s_Tables;
    return s_Tables;
}
} // namespace

// The lookup uses operator[], so asking for an unknown group adds an entry of 0. The reference
// survives the adding of other groups, because std::map does not move its nodes, but it dangles
// once ForgetIfEmpty erases this group.
int32_t& Count(int32_t group)
{
    return Tables().m_Counts[group];
}
std::vector<std::weak_ptr<CMorphingObject>>& Objects(int32_t group)
{
    return Tables().m_Objects[group];
}
std::weak_ptr<CMorphingObjectsManager>& Manager(int32_t group)
{
    return Tables().m_Managers[group];
}
int32_t CountOf(int32_t group)
{
    const STables& tables = Tables();
    const auto found = tables.m_Counts.find(group);
    return found != tables.m_Counts.end() ? found->second : 0;
}
// A manager that has died without unregistering also reads as null, because lock() fails on an
// expired pointer.
std::shared_ptr<CMorphingObjectsManager> ManagerOf(int32_t group)
{
    const STables& tables = Tables();
    const auto found = tables.m_Managers.find(group);
    return found != tables.m_Managers.end() ? found->second.lock() : nullptr;
}
void ForgetIfEmpty(int32_t group)
{
    STables& tables = Tables();
    if (CountOf(group) != 0 || ManagerOf(group) != nullptr)
        return;
    const auto objects = tables.m_Objects.find(group);
    if (objects != tables.m_Objects.end())
    {
        // One live object keeps the group's entries in all three tables, even when its count is 0.
        // Expired pointers do not hold the group.
        for (const std::weak_ptr<CMorphingObject>& entry : objects->second)
        {
            if (!entry.expired())
                return;
        }
        tables.m_Objects.erase(objects);
    }
    tables.m_Counts.erase(group);
    tables.m_Managers.erase(group);
}
// Takes the union of the three key sets, since a group may stand in one table and not in another:
// counts for groups 1 and 2 plus a manager for group 2 give 2, not 3.
size_t KnownGroupCount()
{
    const STables& tables = Tables();
    std::set<int32_t> groups;
    for (const auto& entry : tables.m_Counts)
        groups.insert(entry.first);
    for (const auto& entry : tables.m_Objects)
        groups.insert(entry.first);
    for (const auto& entry : tables.m_Managers)
        groups.insert(entry.first);
    return groups.size();
}
} // namespace MorphingGroups

namespace
{
constexpr const char* kDigits = "0123456789";

// "$(prefix)N" routes the prefix through the dictionary; without a prefix the number shows as it is.
void WriteCount(CLabel& label, const std::vector<std::string>& prefixes, size_t index, int32_t count)
{
    // With the prefix "found" and a count of 3 the key is "$(found)3". A label whose index lies
    // past the end of the prefix list shows plain "3".
    if (index < prefixes.size())
        label.SetTextKey("$(" + prefixes[index] + ")" + std::to_string(count));
    else
        label.SetText(std::to_string(count));
}
} // namespace

bool CMorphingObjectsManager::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "All MO count labels", &CMorphingObjectsManager::m_AllLabels));
    type->AddField(CreateField("", "Collected MO count labels", &CMorphingObjectsManager::m_CollectedLabels));
    type->AddField(
        CreateField("", "Collected/All MO count labels", &CMorphingObjectsManager::m_CollectedAllLabels));
    type->AddField(CreateField("", "All MO count label prefix", &CMorphingObjectsManager::m_AllPrefixes)) |
        FieldFlags(kFieldLocalized);
    type->AddField(
        CreateField("", "Collected MO count label prefix", &CMorphingObjectsManager::m_CollectedPrefixes)) |
        FieldFlags(kFieldLocalized);
    type->AddField(CreateField("", "Collected/All MO count label prefix",
                               &CMorphingObjectsManager::m_CollectedAllPrefixes)) |
        FieldFlags(kFieldLocalized);
    type->AddField(CreateField("", "Separator", &CMorphingObjectsManager::m_Separator)) |
        FieldFlags(kFieldLocalized);
    type->AddField(CreateField("", "Collect FX", &CMorphingObjectsManager::m_CollectFx));
    type->AddField(CreateField("", "Group ID", &CMorphingObjectsManager::m_GroupId));
    type->AddField(CreateField("", "All MO Achievement", &CMorphingObjectsManager::m_Achievement));
    // Read-only for editing because the number is derived: outside a data-only hierarchy OnLoad
    // recounts it from the objects.
    type->AddField(CreateField("", "Collected MO count", &CMorphingObjectsManager::m_CollectedCount)) |
        FieldFlags(kFieldReadOnly);
    // The two event names must stay equal to the strings that OnObjectCollected passes to
    // FireActions.
    type->AddField(SetFieldFlags(CreateField("Events", "OnCollect"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(SetFieldFlags(CreateField("Events", "OnCollectAll"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

std::shared_ptr<CMorphingObjectsManager> CMorphingObjectsManager::FindForGroup(int32_t group)
{
    return MorphingGroups::ManagerOf(group);
}

int32_t CMorphingObjectsManager::GetGroupCount(int32_t group)
{
    return MorphingGroups::CountOf(group);
}

// Works silently: no label is written, no effect plays and no action fires. Nothing remembers that
// an object was counted here, so a second call for the same object within one load adds one more.
void CMorphingObjectsManager::RestoreCollected(const std::shared_ptr<CMorphingObject>& object)
{
    if (!object)
        return;
    bool collected = object->IsCollected();
    if (!collected)
    {
        // The achievement is asked as a second source, for an object whose own flag does not say
        // it was collected.
        if (std::shared_ptr<CEventAchievement> achievement = m_Achievement.lock())
            collected = achievement->HasContributed(object);
    }
    if (!collected)
        return;
    object->SetCollected(true);
    object->SetNoInput(true);
    object->SetVisible(false);
    ++m_CollectedCount;
}

// The count goes up before the labels and actions run, so both already see the new number. The
// achievement is told last, after "OnCollect" and a possible "OnCollectAll".
void CMorphingObjectsManager::OnObjectCollected(const std::shared_ptr<CMorphingObject>& object)
{
    if (!object)
        return;
    ++m_CollectedCount;
    UpdateCountLabels();
    std::shared_ptr<CParticleEffect2D> effect = m_CollectFx.lock();
    CHierarchy* hierarchy = object->GetHierarchyPtr();
    if (effect && hierarchy != nullptr)
    {
        std::shared_ptr<CHierarchyObject> parent = object->GetParent();
        // Each collection plays its own copy, which removes itself when it ends.
        if (auto copy = DynamicCast<CParticleEffect2D>(hierarchy->CloneObject(effect, parent)))
        {
            copy->SetPosition(object->GetPosition());
            copy->Play();
            copy->SetAutoDelete(true);
        }
    }
    FireActions("OnCollect");
    // Equality: it fires once, for the last loaded object of the group.
    if (MorphingGroups::Count(m_GroupId) == m_CollectedCount)
        FireActions("OnCollectAll");
    if (std::shared_ptr<CEventAchievement> achievement = m_Achievement.lock())
        achievement->Collect(object);
}

void CMorphingObjectsManager::UpdateCountLabels()
{
    const int32_t total = MorphingGroups::Count(m_GroupId);
    // Labels and prefixes are paired by index. A label that no longer resolves is skipped without
    // shifting the later pairs.
    for (size_t i = 0; i < m_CollectedLabels.size(); ++i)
    {
        if (std::shared_ptr<CLabel> label = m_CollectedLabels[i].lock())
            WriteCount(*label, m_CollectedPrefixes, i, m_CollectedCount);
    }
    // The separator is a dictionary entry's name, resolved when the label shows.
    const std::string tail = "$(" + m_Separator + ")" + std::to_string(total);
    for (size_t i = 0; i < m_CollectedAllLabels.size(); ++i)
    {
        std::shared_ptr<CLabel> label = m_CollectedAllLabels[i].lock();
        if (!label)
            continue;
        // For 2 of 5 with the separator "/" the text is "2$(/)5", and with the prefix "found" it
        // becomes "$(found)2$(/)5".
        std::string text = std::to_string(m_CollectedCount) + tail;
        if (i < m_CollectedAllPrefixes.size())
            text = "$(" + m_CollectedAllPrefixes[i] + ")" + text;
        label->SetTextKey(text);
    }
}

void CMorphingObjectsManager::EnterLocation()
{
    CHierarchyObject::EnterLocation();
    const CHierarchy* hierarchy = GetHierarchyPtr();
    const CHierarchyObject* root = hierarchy != nullptr ? hierarchy->GetRootPtr() : nullptr;
    // The totals stay as they are while the manager's scene is not shown.
    if (root != nullptr && root->IsVisible())
    {
        const int32_t total = MorphingGroups::Count(m_GroupId);
        for (size_t i = 0; i < m_AllLabels.size(); ++i)
        {
            if (std::shared_ptr<CLabel> label = m_AllLabels[i].lock())
                WriteCount(*label, m_AllPrefixes, i, total);
        }
    }
    // Runs even when the root is hidden, so the collected numbers are refreshed in either case.
    UpdateCountLabels();
}

// Reports pairs of font name and text for the characters the count labels may need. The digits go
// in as a full set because the numbers change during play. The separator and prefixes go in as the
// stored names, without the "$()" wrapping used in the labels.
void CMorphingObjectsManager::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    struct SList
    {
        // References, not copies: the lists are members that outlive this local table.
        const std::vector<reference_ptr<CLabel>>& m_Labels;
        const std::vector<std::string>& m_Prefixes;
        bool m_Separated;
    };
    const SList lists[] = {{m_AllLabels, m_AllPrefixes, false},
                           {m_CollectedLabels, m_CollectedPrefixes, false},
                           {m_CollectedAllLabels, m_CollectedAllPrefixes, true}};
    for (const SList& list : lists)
    {
        for (size_t i = 0; i < list.m_Labels.size(); ++i)
        {
            std::shared_ptr<CLabel> label = list.m_Labels[i].lock();
            if (!label)
                continue;
            collector.emplace_back(label->GetFontName(), kDigits);
            if (list.m_Separated)
                collector.emplace_back(label->GetFontName(), m_Separator);
            if (i < list.m_Prefixes.size())
                collector.emplace_back(label->GetFontName(), list.m_Prefixes[i]);
        }
    }
}

void CMorphingObjectsManager::OnLoad()
{
    CHierarchyObject::OnLoad();
    // Registration comes before the data-only exit, so FindForGroup finds the manager of such a
    // hierarchy too. A manager loaded later for the same group replaces the earlier one.
    MorphingGroups::Manager(m_GroupId) = GetSelfAs<CMorphingObjectsManager>();
    const CHierarchy* hierarchy = GetHierarchyPtr();
    if (hierarchy != nullptr && hierarchy->IsDataOnly())
        return;
    // Starts from zero because RestoreCollected adds one for each collected object; keeping the
    // old value would count them twice.
    m_CollectedCount = 0;
    // A copy: a restore may not change the list, but the objects' own loads might run meanwhile.
    const std::vector<std::weak_ptr<CMorphingObject>> objects = MorphingGroups::Objects(m_GroupId);
    for (const std::weak_ptr<CMorphingObject>& entry : objects)
    {
        if (std::shared_ptr<CMorphingObject> object = entry.lock())
            RestoreCollected(object);
    }
}

void CMorphingObjectsManager::Destroy()
{
    std::weak_ptr<CMorphingObjectsManager>& registered = MorphingGroups::Manager(m_GroupId);
    // Clears the entry only if it still points here; otherwise a manager that took over the group
    // would lose its registration.
    if (registered.lock().get() == this)
        registered.reset();
    // May erase the entry behind the reference above, so that reference must not be used after
    // this call.
    MorphingGroups::ForgetIfEmpty(m_GroupId);
    CHierarchyObject::Destroy();
}
} // namespace Tovra
