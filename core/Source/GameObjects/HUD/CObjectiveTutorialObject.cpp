/*
 * Points an arrow at the first open objective on a diary page and makes its labels the targets of
 * a tutorial step. ActivateTutorial looks for the objective until it succeeds once, which m_Init
 * records; a failed search returns before the base class is activated, so a later call can try
 * again. PlaceArrow reads the m_Target chosen there, and Update repeats it while the step is
 * visible, so the arrow follows a label that moves. CopyFirstTargetReactions runs once, right
 * after the targets are set.
 */
#include "core/Source/GameObjects/HUD/CObjectiveTutorialObject.h"

#include <string_view>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Diary/CDiaryObjective.h"
#include "core/Source/GameObjects/Diary/CDiaryPageGenerator.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Widgets/CLabel.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CObjectiveTutorialObject, 0)

namespace
{
constexpr const char* kFirstList = "OnClickTarget1";
constexpr const char* kSecondList = "OnClickTarget2";
// The state of an objective that has been added to the diary and is not done yet.
constexpr int32_t kObjectiveOpen = 1;

bool StartsWithEntryOf(const std::string& name, std::string_view list)
{
    // "OnClickTarget1_Play" belongs to the list "OnClickTarget1"; the bare list name and
    // "OnClickTarget12_Play" do not. The size test also keeps the index of the underscore inside
    // the name.
    return name.size() > list.size() && name.compare(0, list.size(), list) == 0 && name[list.size()] == '_';
}
} // namespace

bool CObjectiveTutorialObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Generator", &CObjectiveTutorialObject::m_Generator)) |
        FieldDescription("Diary Page generator used to generate objectives");
    type->AddField(CreateField("Arrow", "Widget", &CObjectiveTutorialObject::m_Arrow)) |
        FieldDescription("Arrow used to point objective to click. <br /> Tutorial Arrow is not supported.");
    type->AddField(CreateField("Arrow", "Offset", &CObjectiveTutorialObject::m_Offset)) |
        FieldDescription("Additional offset used when setting position of arrow");
    type->AddField(CreateField("Arrow", "Auto Move", &CObjectiveTutorialObject::m_AutoMove)) |
        FieldDescription("Automatically move arrow to match objective position");
    type->AddField(CreateField("", "Init", &CObjectiveTutorialObject::m_Init)) | FieldFlags(1);
    type->AddField(CreateField("", "Target", &CObjectiveTutorialObject::m_Target)) | FieldFlags(1);
    return true;
}

void CObjectiveTutorialObject::PlaceArrow()
{
    std::shared_ptr<CWidget> arrow = m_Arrow.lock();
    std::shared_ptr<CWidget> target = m_Target.lock();
    if (!arrow || !target || !m_AutoMove)
        return;
    const vec2 pivot = target->GetPivot();
    // Measured from the target's pivot, hence the subtraction. A target of 200 by 40 with pivot
    // (100, 20) and the default offset (25, 0) gives (125, 0), which is 25 past the right edge at
    // half height.
    const vec2 local{target->GetWidth() - pivot.x + m_Offset.x, target->GetHeight() / 2.0f - pivot.y + m_Offset.y};
    arrow->SetPositionAbsolute(target->GetPositionAbsolute() + TransformVector(local, target->GetTransformation()));
}

void CObjectiveTutorialObject::Update(float frameTime)
{
    CTutorialObject::Update(frameTime);
    if (IsVisible())
        PlaceArrow();
}

void CObjectiveTutorialObject::ActivateTutorial()
{
    if (!m_Init)
    {
        std::shared_ptr<CDiaryPageGenerator> generator = m_Generator.lock();
        if (!generator)
        {
            TV_LOG_ERROR(0, "%s", "ObjectiveTutorialObject can not find DiaryPageGenerator");
            return;
        }
        const std::vector<std::shared_ptr<CObjective>> entries = generator->GetObjectives();
        // Cleared before the search, so a repeated attempt doesn't add to the targets of an
        // earlier one.
        ClearTargets();
        for (const std::shared_ptr<CObjective>& entry : entries)
        {
            std::shared_ptr<CDiaryObjective> objective = entry ? entry->GetObjective() : nullptr;
            // The first open objective in the generator's order wins: with states 2, 1, 1 the
            // second entry is taken.
            if (!objective || objective->GetState() != kObjectiveOpen)
                continue;
            std::shared_ptr<CLabel> title = entry->GetTitleLabel();
            // The arrow follows the title even when the description becomes a target as well.
            m_Target = reference_ptr<CWidget>(title);
            AddTarget(title);
            if (generator->GetDescriptionAlsoSwitches())
                AddTarget(entry->GetDescriptionLabel());
            break;
        }
        // Also catches an open objective whose entry has no title label.
        if (!m_Target.lock())
        {
            TV_LOG_ERROR(0, "%s", "ObjectiveTutorialObject can not find Objective to target");
            return;
        }
        // From here on later activations skip the search and the copying, and only place the arrow
        // and activate the step.
        m_Init = true;
        CopyFirstTargetReactions();
    }
    // Placed before the base class activates, so the arrow doesn't wait for the first Update to
    // get to its position.
    PlaceArrow();
    CTutorialObject::ActivateTutorial();
}

void CObjectiveTutorialObject::CopyFirstTargetReactions()
{
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (!hierarchy)
        return;
    // Reactions come in two layouts: as children of two list objects, or as this object's own
    // children with the list name as a prefix. The first is used when both list objects exist.
    std::shared_ptr<CHierarchyObject> first = FindChild(kFirstList);
    std::shared_ptr<CHierarchyObject> second = FindChild(kSecondList);
    if (first && second)
    {
        // Takes the first child until none is left, which relies on DestroyObject detaching the
        // child at once.
        while (second->GetChildCount() > 0)
            hierarchy->DestroyObject(second->GetChild(0));
        std::vector<std::shared_ptr<CHierarchyObject>> actions;
        for (uint32_t i = 0; i < first->GetChildCount(); ++i)
            actions.push_back(first->GetChild(i));
        for (const std::shared_ptr<CHierarchyObject>& action : actions)
            hierarchy->CloneObject(action, second);
        return;
    }
    // Gathered first and changed afterwards: destroying or cloning children inside the index loop
    // would shift the indexes or make it visit the new clones.
    std::vector<std::shared_ptr<CHierarchyObject>> stale;
    std::vector<std::shared_ptr<CHierarchyObject>> copies;
    for (uint32_t i = 0; i < GetChildCount(); ++i)
    {
        std::shared_ptr<CHierarchyObject> child = GetChild(i);
        if (child && StartsWithEntryOf(child->GetName(), kSecondList))
            stale.push_back(child);
        else if (child && StartsWithEntryOf(child->GetName(), kFirstList))
            copies.push_back(child);
    }
    for (const std::shared_ptr<CHierarchyObject>& child : stale)
        hierarchy->DestroyObject(child);
    // 14 characters of list name plus the underscore make 15, so "OnClickTarget1_Play" leaves
    // "Play" and the clone becomes "OnClickTarget2_Play".
    const size_t prefix = std::string_view(kFirstList).size() + 1;
    for (const std::shared_ptr<CHierarchyObject>& child : copies)
    {
        if (std::shared_ptr<CHierarchyObject> clone = hierarchy->CloneObject(child, GetSelfAs<CHierarchyObject>()))
        {
            // Named from the original: a clone's own name carries the hierarchy's copy suffix.
            clone->SetName(std::string(kSecondList) + "_" + child->GetName().substr(prefix));
        }
    }
}
} // namespace Tovra
