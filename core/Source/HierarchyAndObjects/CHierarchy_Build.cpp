// The build pass: reduces a loaded hierarchy to what the run time needs (empty or unnamed editor groups,
// filtered objects, empty delay and group actions, tracks without keys), lets lip-sync comment actions
// prepare their lip-sync data and reports what it removed.
#include "core/Source/HierarchyAndObjects/CHierarchy.h"

#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/Widgets/CLipsync.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/IProperty.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// Running totals over every build pass of the process; the log's percentage covers them all.
int32_t g_TotalRemoved = 0;
int32_t g_TotalSeen = 0;

// Looked up by name each time BuildHierarchy runs, so one build uses a single set of types. An
// entry is null when its class is not registered, and the two helpers below then answer false.
struct SBuildClasses
{
    std::shared_ptr<CClassTypeInfo> m_Group = FindTypeInfo("CGroup");
    std::shared_ptr<CClassTypeInfo> m_PlatformFilter = FindTypeInfo("CPlatformFilter");
    std::shared_ptr<CClassTypeInfo> m_DelayAction = FindTypeInfo("CDelayAction");
    std::shared_ptr<CClassTypeInfo> m_GroupAction = FindTypeInfo("CGroupAction");
    std::shared_ptr<CClassTypeInfo> m_Track = FindTypeInfo("CTrack");
    std::shared_ptr<CClassTypeInfo> m_MajorComment = FindTypeInfo("CInvokeLipsyncMajorCommentAction");
    std::shared_ptr<CClassTypeInfo> m_Comment = FindTypeInfo("CInvokeLipsyncCommentAction");
    std::shared_ptr<CClassTypeInfo> m_Panel = FindTypeInfo("CPanel");
    std::shared_ptr<CClassTypeInfo> m_Action = FindTypeInfo("CActionLogic");
    std::shared_ptr<CClassTypeInfo> m_Condition = FindTypeInfo("CCondition");
    std::shared_ptr<CClassTypeInfo> m_Key = FindTypeInfo("CKey");
    std::shared_ptr<CClassTypeInfo> m_ScenarioEx = FindTypeInfo("CScenarioEx");
    std::shared_ptr<CClassTypeInfo> m_Scenario = FindTypeInfo("CScenario");
};

// Classes the registry does not know never match.
bool IsExactly(const CHierarchyObject& object, const std::shared_ptr<CClassTypeInfo>& type)
{
    return type && object.IsExactly(type);
}

bool IsKindOf(const CHierarchyObject& object, const std::shared_ptr<CClassTypeInfo>& type)
{
    return type && object.IsKindOf(type);
}

// Whether the parent has an object-group field (editor kind 1) named like the group.
bool ParentNamesGroup(const CHierarchyObject& parent, const std::string& groupName)
{
    for (const std::shared_ptr<CClassField>& field : parent.GetTypeInfo()->GetFields())
    {
        if (field && field->GetEditorKind() == kEditorKindCustom && field->GetName() == groupName)
            return true;
    }
    return false;
}

// A missing property, a failed read and a stored false all give false, so an object is removed
// only on an explicit true.
bool ReadBool(CHierarchyObject& object, const char* name)
{
    std::shared_ptr<IProperty> property = object.FindProperty(name, "");
    bool value = false;
    return property && property->GetValue(value) && value;
}

std::string ReadText(CHierarchyObject& object, const char* name)
{
    std::shared_ptr<IProperty> property = object.FindProperty(name, "");
    return property ? property->GetValueText() : std::string();
}

// A track that has its simplification answers whether any keyframe is left.
template <class T>
bool SimplifyLeavesNoKeys(T& track)
{
    // The choice is made at compile time from the static type of the argument. A type without
    // SimplifyTrack gives false, which keeps the object.
    if constexpr (requires { track.SimplifyTrack(); })
        return !track.SimplifyTrack();
    else
        return false;
}
} // namespace

// Works in ordered passes over one snapshot: hidden groups and filters, childless actions, folding
// of the remaining groups, tracks, then lip-sync data. Removals come first so that later passes
// and the counts see only what survived. Totals and the log line are produced even when stats is
// null.
void CHierarchy::BuildHierarchy(SHierarchyBuildStats* stats)
{
    const SBuildClasses classes;
    // The passes destroy, rename and move objects, so they walk this list instead of the live
    // tree. Weak pointers keep the snapshot from prolonging the life of what a pass destroys.
    std::vector<std::weak_ptr<CHierarchyObject>> objects;
    {
        std::shared_ptr<CHierarchyRoot> root = GetRoot();
        for (CHierarchyIterator it(root); std::shared_ptr<CHierarchyObject> object = it.GetCurrent();
             it.Advance())
            objects.push_back(object);
    }
    // An object destroyed by the pass may still be held elsewhere; it counts as gone once it left the tree.
    auto forEachAlive = [&](const auto& visit)
    {
        for (const std::weak_ptr<CHierarchyObject>& entry : objects)
        {
            // The locked pointer holds the object until its visit returns, even if the visit
            // destroys it.
            std::shared_ptr<CHierarchyObject> object = entry.lock();
            if (object && object->GetHierarchyPtr() == this && IsRegistered(object->GetGuid()))
                visit(object);
        }
    };

    forEachAlive(
        [&](const std::shared_ptr<CHierarchyObject>& object)
        {
            // The match is exact, so a class derived from CGroup is not treated as an editor
            // group.
            if (object->IsEditorHidden() && IsExactly(*object, classes.m_Group))
            {
                if (object->GetChildCount() == 0)
                {
                    DestroyObject(object);
                    // Leaving here keeps the filter test below from running on an object that was
                    // just destroyed.
                    return;
                }
                if (std::shared_ptr<CHierarchyObject> parent = object->GetParent())
                {
                    // A group whose name matches a custom field of its parent stays for now,
                    // because the folding pass still has to hand its children over. A hidden group
                    // without a parent is also left alone.
                    if (!ParentNamesGroup(*parent, object->GetName()))
                    {
                        DestroyObject(object);
                        return;
                    }
                }
            }
            if (IsKindOf(*object, classes.m_PlatformFilter) && ReadBool(*object, "Remove"))
                DestroyObject(object);
        });

    // Runs as a separate pass after the filters, so an action whose last child was removed above
    // is now seen as childless.
    forEachAlive(
        [&](const std::shared_ptr<CHierarchyObject>& object)
        {
            if (object->GetChildCount() == 0 &&
                (IsExactly(*object, classes.m_DelayAction) || IsExactly(*object, classes.m_GroupAction)))
                DestroyObject(object);
        });

    forEachAlive(
        [&](const std::shared_ptr<CHierarchyObject>& group)
        {
            if (!group->IsEditorHidden() || !IsExactly(*group, classes.m_Group))
                return;
            std::shared_ptr<CHierarchyObject> parent = group->GetParent();
            if (!parent || !ParentNamesGroup(*parent, group->GetName()))
                return;
            // Children take the group's name when they move up: "Play" in group "Intro" becomes
            // "Intro_Play". Children with equal names in differently named groups thus stay
            // distinguishable under the parent.
            const std::string prefix = group->GetName() + "_";
            while (group->GetChildCount() > 0)
            {
                // Index 0 is taken every time because a successful move shortens the group's list.
                // The breaks end the loop when a child is null or will not move, as the count
                // would then never reach zero.
                std::shared_ptr<CHierarchyObject> child = group->GetChild(0);
                if (!child)
                    break;
                child->Rename(prefix + child->GetName());
                if (!child->MoveTo(parent, false))
                    break;
            }
            // A group already emptied by the previous passes skips the loop and is just destroyed.
            DestroyObject(group);
        });

    forEachAlive(
        [&](const std::shared_ptr<CHierarchyObject>& object)
        {
            if (IsKindOf(*object, classes.m_Track) && SimplifyLeavesNoKeys(*object))
                DestroyObject(object);
        });

    forEachAlive(
        [&](const std::shared_ptr<CHierarchyObject>& object)
        {
            if (!IsKindOf(*object, classes.m_MajorComment) && !IsKindOf(*object, classes.m_Comment))
                return;
            // The class check goes by registered type, while the lip-sync accessors belong to a
            // separate C++ interface, so the cast can still give null and the object is then
            // skipped.
            const auto* action = dynamic_cast<const ILipsyncCommentAction*>(object.get());
            if (!action)
                return;
            if (std::shared_ptr<CLipsync> lipsync = action->GetLipsync())
                lipsync->PrepareBinaryData(action->GetTextName());
        });

    int32_t left = 0;
    forEachAlive([&](const std::shared_ptr<CHierarchyObject>&) { ++left; });
    // Counts the snapshot, taken before anything was removed. Objects that appear during the
    // passes enter neither this number nor the survivors.
    const auto seen = static_cast<int32_t>(objects.size());
    const int32_t removed = seen - left;
    g_TotalRemoved += removed;
    g_TotalSeen += seen;
    // Integer division drops the fraction: 7 removed of 30 seen gives 700 / 30 = 23. The test
    // avoids dividing by zero while no build has seen an object.
    const int32_t percentage = g_TotalSeen > 0 ? g_TotalRemoved * 100 / g_TotalSeen : 0;
    TV_LOG_INFO(1, " Removed objects: %d form %d, [TOTAL: %d from %d, %d%%]", removed, left, g_TotalRemoved,
                g_TotalSeen, percentage);

    if (!stats)
        return;
    // The name and the two object counts are overwritten, whereas the counters below are added to,
    // so a stats object passed to several builds accumulates them.
    stats->m_Name = GetName();
    stats->m_ObjectsLeft = left;
    stats->m_ObjectsRemoved = removed;
    // Kept apart from the accumulating counter because the correction at the end must use this
    // build's keys only.
    int32_t keysOutside = 0;
    forEachAlive(
        [&](const std::shared_ptr<CHierarchyObject>& object)
        {
            if (IsExactly(*object, classes.m_Panel))
            {
                ++stats->m_PlainPanels;
                // A panel that lacks the property reads as empty text and is counted here too.
                if (ReadText(*object, "Texture Name").empty())
                    ++stats->m_PlainPanelsWithoutTexture;
            }
            else if (IsKindOf(*object, classes.m_Action))
            {
                ++stats->m_Actions;
            }
            else if (IsKindOf(*object, classes.m_Condition))
            {
                ++stats->m_Conditions;
            }
            else if (IsKindOf(*object, classes.m_Key))
            {
                bool extended = false;
                // The nearest scenario above the key decides. A key in a CScenario that itself
                // lies under a CScenarioEx counts as outside, and so does a key with no scenario
                // above it.
                for (std::shared_ptr<CHierarchyObject> ancestor = object->GetParent(); ancestor;
                     ancestor = ancestor->GetParent())
                {
                    // Tested before CScenario, so an ancestor that matches both types counts as
                    // extended.
                    if (IsKindOf(*ancestor, classes.m_ScenarioEx))
                    {
                        extended = true;
                        break;
                    }
                    if (IsKindOf(*ancestor, classes.m_Scenario))
                        break;
                }
                if (extended)
                    ++stats->m_KeysInExtendedScenarios;
                else
                    ++keysOutside;
            }
            // Stands outside the chain above so that a plain CPanel raises both its own counter
            // and this general one.
            if (IsKindOf(*object, classes.m_Panel))
                ++stats->m_Panels;
        });
    stats->m_KeysOutsideExtendedScenarios += keysOutside;
    // Keys outside extended scenarios are reported as removed although they remain in the tree.
    // With 100 left, 20 removed and 30 such keys, stats holds 70 and 50, while the log line above
    // shows the uncorrected counts. The sum stays 120.
    stats->m_ObjectsLeft -= keysOutside;
    stats->m_ObjectsRemoved += keysOutside;
}
} // namespace Tovra
