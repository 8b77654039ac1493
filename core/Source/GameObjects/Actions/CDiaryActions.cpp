/*
 * Lets action lists work the diary: its button, tabs, pages, entries and objectives. Each action
 * looks up its object when it fires, returns false when there is none and otherwise passes the
 * request on, leaving the effect to the diary's own classes. The button action finds its diary by
 * searching the hierarchy, and the two objective actions find a page generator by walking up from
 * the objective. Both keep the result in a reference for the next firing, so a change of objective
 * has to clear it.
 */
#include "core/Source/GameObjects/Actions/CDiaryActions.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Diary/CDiary.h"
#include "core/Source/GameObjects/Diary/CDiaryButton.h"
#include "core/Source/GameObjects/Diary/CDiaryPage.h"
#include "core/Source/GameObjects/Diary/CDiaryPageGenerator.h"
#include "core/Source/GameObjects/Diary/CDiaryTab.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/RTTI/CObjectRegistry.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CActivateDiaryButtonAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(COpenCloseDiaryAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CShowDiaryTabAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CSwitchDiaryPageAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CChangeDiaryPageAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CUnlockDiaryEntryAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CUnlockDiaryObjectiveAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CCompleteDiaryObjectiveAction, kClassActionLogic)

namespace
{
// The objective page generator above the objective; empty when the objective lies below none.
std::shared_ptr<CDiaryPageGenerator> FindObjectiveGenerator(const CDiaryObjective& objective)
{
    // The walk starts at the parent, so with one generator inside another the nearest one above
    // the objective wins.
    for (CHierarchyObject* walk = objective.GetParentPtr(); walk != nullptr; walk = walk->GetParentPtr())
    {
        if (walk->IsKindOf(CDiaryPageGenerator::GetStaticTypeInfoPtr()))
            return walk->GetSelfAs<CDiaryPageGenerator>();
    }
    return nullptr;
}

// The cached generator, searched again from the objective while it does not resolve.
std::shared_ptr<CDiaryPageGenerator> ObjectiveGenerator(reference_ptr<CDiaryPageGenerator>& cache,
                                                        const std::shared_ptr<CDiaryObjective>& objective)
{
    // The reference belongs to the calling action, so a result found here serves its later
    // firings. A cached generator that resolves is returned without a look at the objective, even
    // a null one; callers therefore test both. A failed search stores an empty reference, and the
    // next firing searches again.
    std::shared_ptr<CDiaryPageGenerator> generator = cache.lock();
    if (!generator && objective)
    {
        generator = FindObjectiveGenerator(*objective);
        cache = reference_ptr<CDiaryPageGenerator>(generator);
    }
    return generator;
}
} // namespace

CActivateDiaryButtonAction::CActivateDiaryButtonAction() = default;

bool CActivateDiaryButtonAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Activate", &CActivateDiaryButtonAction::m_Activate));
    return true;
}

std::shared_ptr<CDiary> CActivateDiaryButtonAction::GetDiary()
{
    // A destroyed diary that something still holds is no diary.
    if (std::shared_ptr<CDiary> diary = m_Diary.lock(); diary && diary->TestFlag1())
        return diary;
    // The search covers everything below the hierarchy's root, so the diary need not lie near the
    // action.
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    std::shared_ptr<CHierarchyRoot> root = hierarchy ? hierarchy->GetRoot() : nullptr;
    std::shared_ptr<CHierarchyObjectCollection> diaries =
        root ? root->CollectDescendantsOfType(CDiary::GetStaticTypeInfoPtr()) : nullptr;
    if (!diaries || diaries->GetCount() == 0)
    {
        TV_LOG_WARNING(2, "CActivateDiaryButtonAction could not find diary!");
        return nullptr;
    }
    if (diaries->GetCount() > 1)
        TV_LOG_WARNING(3, "CActivateDiaryButtonAction found more than one diary! Selecting first found...");
    // With several diaries the first in the collection's order is taken and kept while it passes
    // the test above. A search that finds none stores nothing, so each later firing searches and
    // warns again.
    std::shared_ptr<CDiary> diary = DynamicCast<CDiary>(diaries->GetAt(0));
    m_Diary = diary;
    return diary;
}

bool CActivateDiaryButtonAction::DoFireAction()
{
    std::shared_ptr<CDiary> diary = GetDiary();
    // A missing diary and a diary without a button end the same way: the firing fails and no input
    // setting changes.
    std::shared_ptr<CDiaryButton> button = diary ? diary->GetDiaryButton() : nullptr;
    if (!button)
        return false;
    // The setting is inverted: "Activate" on means that "no input" is off.
    button->SetNoInput(!m_Activate);
    return true;
}

bool COpenCloseDiaryAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Diary button", &COpenCloseDiaryAction::m_DiaryButton)) |
        FieldDescription("Select a DiaryButton object connected with the Diary which this action should open.");
    type->AddField(CreateField("", "Open", &COpenCloseDiaryAction::m_Open)) |
        FieldDescription("When selected, the action will open the diary. When deselected, the diary will be "
                         "closed.");
    return true;
}

void COpenCloseDiaryAction::SetTarget(const std::shared_ptr<CDiaryButton>& button, bool open)
{
    m_DiaryButton = reference_ptr<CDiaryButton>(button);
    m_Open = open;
}

// The action chooses the direction itself; what closing a closed diary does is the button's business.
bool COpenCloseDiaryAction::DoFireAction()
{
    std::shared_ptr<CDiaryButton> button = m_DiaryButton.lock();
    if (!button)
        return false;
    // The action does not ask whether the diary is already open or closed, and it succeeds as soon
    // as the button resolves.
    if (m_Open)
        button->OpenDiary();
    else
        button->CloseDiary();
    return true;
}

bool CShowDiaryTabAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CShowDiaryTabAction::m_Target)) |
        FieldDescription("Select a Diary tab which this action should show.");
    return true;
}

void CShowDiaryTabAction::SetTarget(const std::shared_ptr<CDiaryTab>& tab)
{
    m_Target = reference_ptr<CDiaryTab>(tab);
}

bool CShowDiaryTabAction::DoFireAction()
{
    std::shared_ptr<CDiaryTab> tab = m_Target.lock();
    if (!tab)
        return false;
    tab->ShowInDiary();
    return true;
}

bool CSwitchDiaryPageAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Diary tab", &CSwitchDiaryPageAction::m_DiaryTab)) |
        FieldDescription("The tab on which the action should have effect.");
    return true;
}

void CSwitchDiaryPageAction::SetTarget(const std::shared_ptr<CDiaryTab>& tab)
{
    m_DiaryTab = reference_ptr<CDiaryTab>(tab);
}

bool CSwitchDiaryPageAction::DoFireAction()
{
    std::shared_ptr<CDiaryTab> tab = m_DiaryTab.lock();
    if (!tab)
        return false;
    tab->SwitchPages();
    return true;
}

bool CChangeDiaryPageAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Diary tab", &CChangeDiaryPageAction::m_DiaryTab)) |
        FieldDescription("The tab on which the action should have effect.");
    type->AddField(CreateField("", "Show next page", &CChangeDiaryPageAction::m_ShowNextPage)) |
        FieldDescription("Select to show next page. Deselect to show previous page.");
    return true;
}

void CChangeDiaryPageAction::SetTarget(const std::shared_ptr<CDiaryTab>& tab, bool next)
{
    m_DiaryTab = reference_ptr<CDiaryTab>(tab);
    m_ShowNextPage = next;
}

// At either end nothing turns and the action still succeeds.
bool CChangeDiaryPageAction::DoFireAction()
{
    std::shared_ptr<CDiaryTab> tab = m_DiaryTab.lock();
    if (!tab)
        return false;
    // The direction is tested in both branches. Without the second test, asking for the next page
    // on the last one would fall through and turn a page back.
    if (m_ShowNextPage && tab->CanShowNextPage())
        tab->ShowNextPage();
    else if (!m_ShowNextPage && tab->CanShowPreviousPage())
        tab->ShowPreviousPage();
    return true;
}

bool CUnlockDiaryEntryAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CUnlockDiaryEntryAction::m_Target)) |
        FieldDescription("Target DiaryEntry to be unlocked by this action.");
    return true;
}

void CUnlockDiaryEntryAction::SetTarget(const std::shared_ptr<CHierarchyObject>& entry)
{
    m_Target = reference_ptr<CHierarchyObject>(entry);
}

bool CUnlockDiaryEntryAction::DoFireAction()
{
    // An entry destroyed while something still holds it is simply not there: resolving it would report it.
    if (m_Target.HasCachedObject() && !CObjectRegistry::Get().FindObjectByGuid(m_Target.GetId()))
    {
        // With the cached object dropped, a later firing goes past this check and resolves the
        // reference afresh, so an entry that exists again by then can still be unlocked.
        m_Target.DropCache();
        return false;
    }
    // The reference accepts any hierarchy object, so the type is decided here: a target that is
    // not page content fails just like a missing one.
    std::shared_ptr<CDiaryPageContent> entry = DynamicCast<CDiaryPageContent>(m_Target.lock());
    if (!entry)
        return false;
    entry->Unlock();
    return true;
}

bool CUnlockDiaryObjectiveAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CUnlockDiaryObjectiveAction::m_Target)) |
        FieldDescription("The DiaryObjective to be unlocked by this action.");
    return true;
}

void CUnlockDiaryObjectiveAction::SetTarget(const std::shared_ptr<CDiaryObjective>& objective)
{
    m_Target = reference_ptr<CDiaryObjective>(objective);
    // The new objective may lie below another generator. ObjectiveGenerator prefers a cached one
    // that resolves to a new search, so without this reset the old generator would be told of an
    // objective that is not below it.
    m_Generator.Reset();
}

bool CUnlockDiaryObjectiveAction::DoFireAction()
{
    std::shared_ptr<CDiaryObjective> objective = m_Target.lock();
    std::shared_ptr<CDiaryPageGenerator> generator = ObjectiveGenerator(m_Generator, objective);
    // Both tests are needed: the generator can come from the cache while the objective no longer
    // resolves.
    if (!generator || !objective)
        return false;
    // The generator is told of the objective on every successful firing; this action keeps no
    // record of having added it before.
    generator->OnObjectiveAdded(objective);
    return true;
}

// Reports the texts that the objective may need before it is unlocked, paired with the fonts its
// generator is set to use. Without an objective or a generator only the base class's texts are
// gathered.
void CUnlockDiaryObjectiveAction::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CActionLogic::GatherFontTexts(collector);
    std::shared_ptr<CDiaryObjective> objective = m_Target.lock();
    if (!objective)
        return;
    // The cache is written only by firing: gathering fonts must not change what a saved game holds.
    std::shared_ptr<CDiaryPageGenerator> generator = m_Generator.lock();
    if (!generator)
        generator = FindObjectiveGenerator(*objective);
    if (!generator)
        return;
    // One objective can be drawn under several settings: its title under three and its description
    // under two, so at most five pairs are added. A new setting that shows either text needs a row
    // here, or its font is not told of the text.
    const struct
    {
        CDiaryPageGenerator::EFontSetting m_Setting;
        const std::string& m_Text;
    } texts[] = {
        {CDiaryPageGenerator::kActiveTitleFont, objective->GetTitle()},
        {CDiaryPageGenerator::kInactiveTitleFont, objective->GetTitle()},
        {CDiaryPageGenerator::kAddedObjectiveLabel, objective->GetTitle()},
        {CDiaryPageGenerator::kActiveDescriptionFont, objective->GetDescription()},
        {CDiaryPageGenerator::kInactiveDescriptionFont, objective->GetDescription()},
    };
    for (const auto& text : texts)
    {
        std::string font;
        // A setting that yields no font is skipped. Repeats are not filtered: if the active and
        // inactive titles share a font, the same pair is added twice.
        if (generator->GetSettingFont(text.m_Setting, font))
            collector.emplace_back(font, text.m_Text);
    }
}

bool CCompleteDiaryObjectiveAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CCompleteDiaryObjectiveAction::m_Target)) |
        FieldDescription("The DiaryObjective to be completed by this action.");
    return true;
}

void CCompleteDiaryObjectiveAction::SetTarget(const std::shared_ptr<CDiaryObjective>& objective)
{
    m_Target = reference_ptr<CDiaryObjective>(objective);
    // Cleared for the same reason as in the unlock action: the completion must go to the generator
    // above the new objective, not to the one kept from the old.
    m_Generator.Reset();
}

bool CCompleteDiaryObjectiveAction::DoFireAction()
{
    std::shared_ptr<CDiaryObjective> objective = m_Target.lock();
    std::shared_ptr<CDiaryPageGenerator> generator = ObjectiveGenerator(m_Generator, objective);
    if (!generator || !objective)
        return false;
    // Whether the objective was unlocked beforehand is not checked here; the generator receives
    // the call either way and the action reports success.
    generator->OnObjectiveCompleted(objective);
    return true;
}
} // namespace Tovra
