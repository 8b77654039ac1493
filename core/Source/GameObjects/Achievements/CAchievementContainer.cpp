/*
 * Takes game events one at a time, lets the active achievements count them, and plays a
 * presentation for those that complete. An event opens its context, visits the achievements the
 * event index names for it, closes the context and then starts the presentation queue.
 * Registration keeps two lists, one of every achievement and one of the active ones; a change
 * counter tells both the index and a running walk that the active ones must be filed anew. One
 * flag marks a presentation as running, and the scenario's end trigger clears it and moves the
 * queue on. Creation or loading makes the container known to the project, and destruction
 * withdraws it.
 */
#include "core/Source/GameObjects/Achievements/CAchievementContainer.h"

#include <algorithm>
#include <optional>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/FeaturePack/Analytics.h"
#include "core/Source/GameObjects/Achievements/CAchievement.h"
#include "core/Source/GameObjects/Achievements/CBasicAchievement.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IAchievementSink.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Widgets/CPanel.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CAchievementContainer, 0)

namespace
{
const char* const kPresentationGroup = "Achievement Presentation";
} // namespace

bool CAchievementContainer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Enabled", &CAchievementContainer::m_Enabled)) |
        FieldDescription("If set, achievements will be tracked.");
    type->AddField(CreateField("Content", "Enabled In Extras", &CAchievementContainer::m_EnabledInExtras)) |
        FieldDescription("If set, achievements will be collected in extra game content.");
    type->AddField(CreateField(kPresentationGroup, "Scenario Target", &CAchievementContainer::m_ScenarioTarget)) |
        FieldDescription("Reference to widget under whom scenario should be played.");
    type->AddField(CreateField(kPresentationGroup, "Secondary Scenario Target",
                               &CAchievementContainer::m_SecondaryScenarioTarget)) |
        FieldDescription("Reference to widget under whom scenario should be played if and only if \"Scenario "
                         "Target\" is not valid.");
    type->AddField(CreateField(kPresentationGroup, "Scenario", &CAchievementContainer::m_Scenario));
    type->AddField(CreateField(kPresentationGroup, "Title Label", &CAchievementContainer::m_TitleLabel));
    type->AddField(CreateField(kPresentationGroup, "Description Label", &CAchievementContainer::m_DescriptionLabel));
    type->AddField(CreateField(kPresentationGroup, "Completed Description Label",
                               &CAchievementContainer::m_CompletedDescriptionLabel));
    type->AddField(CreateField(kPresentationGroup, "Icon", &CAchievementContainer::m_Icon));
    type->AddField(CreateField(kPresentationGroup, "Completed Icon", &CAchievementContainer::m_CompletedIcon));
    type->AddFunction(CreateFunction("PresentNextAchievement", &CAchievementContainer::PresentNextAchievement));
    // PresentNextAchievement connects the scenario's OnEnd trigger to this function by the same
    // string, so the two names have to stay equal.
    type->AddFunction(CreateFunction("PresentNextAchievementEnd", &CAchievementContainer::PresentNextAchievementEnd));
    type->AddFunction(
        CreateFunction("DebugPresentFirstAchievement", &CAchievementContainer::DebugPresentFirstAchievement));
    return true;
}

// ---- Events ----------------------------------------------------------------------------------------------

bool CAchievementContainer::OpenContext(const SAchievementEvent& event, bool& changed)
{
    // Successive Enters of one category share a context. Entering two subjects of category A gives
    // one context with two entries, a following Enter of category B opens a second context, and
    // another A after that opens a third instead of joining the first.
    if (event.Event == EAchievementEvent::Enter)
    {
        // The test for an empty top context comes before front(), which needs at least one entry.
        // An entry that joins an existing context leaves changed alone; only a new context sets
        // it.
        if (m_Contexts.empty() || m_Contexts.back().empty() || m_Contexts.back().front().Category != event.Category)
        {
            m_Contexts.emplace_back();
            changed = true;
        }
        m_Contexts.back().push_back({event.Source, event.Category, event.Subject, event.Time, event.HasTime});
        // Releases the queued achievements that wait for the next Enter. PresentNextAchievementEnd
        // clears it once the queue is empty.
        m_EnterSeen = true;
        return true;
    }
    if (event.Event != EAchievementEvent::Leave)
        return true;
    if (m_Contexts.empty())
        return false;
    const SAchievementContext& top = m_Contexts.back();
    // Only the top context is searched. A Leave that matches an entry further down is answered
    // with false, and NotifyAchievements then shows it to no achievement.
    return std::any_of(top.begin(), top.end(), [&event](const SAchievementContextEntry& entry)
                       { return entry.Category == event.Category && entry.Subject == event.Subject; });
}

// Runs after the walk, so an achievement that handles the Leave still finds its entry in the
// context stack. The stack is searched again because achievement code has run since OpenContext
// looked at it.
void CAchievementContainer::CloseContext(const SAchievementEvent& event, bool& changed)
{
    if (event.Event != EAchievementEvent::Leave || m_Contexts.empty())
        return;
    SAchievementContext& top = m_Contexts.back();
    // Takes out one matching entry, so a subject entered twice has to be left twice.
    auto entry = std::find_if(top.begin(), top.end(), [&event](const SAchievementContextEntry& open)
                              { return open.Category == event.Category && open.Subject == event.Subject; });
    if (entry != top.end())
        top.erase(entry);
    // With entries X and Y open, leaving X only shortens the context and leaves changed as it was;
    // leaving Y then empties it, removes it from the stack and sets changed. No empty context
    // stays behind.
    if (top.empty())
    {
        m_Contexts.pop_back();
        changed = true;
    }
}

float CAchievementContainer::GetGameSeconds() const
{
    // A content play time of 2500 gives 2.5. Without a project or current game content the result
    // is 0.
    std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(GetProject());
    return project && project->GetCurrentGameContent() ? static_cast<float>(project->GetContentPlayTime()) * 0.001f
                                                       : 0.0f;
}

bool CAchievementContainer::NotifyAchievement(const std::shared_ptr<CAchievementContainer>& self,
                                              const std::shared_ptr<CAchievement>& achievement,
                                              const SAchievementEvent& event)
{
    // Notify answers with the state after the event. Comparing it with the state recorded last
    // time finds a transition, so an event that leaves the state as it was logs and reports
    // nothing.
    const int32_t state = achievement->Notify(self, event);
    const int32_t known = achievement->GetReportedState();
    bool completed = false;
    if (state != known)
    {
        TV_LOG_DEBUG(0, "Achievement \"%s\": %s -> %s", achievement->GetName().c_str(),
                     EAchievementState::ToString(known).c_str(), EAchievementState::ToString(state).c_str());
        if (state == EAchievementState::Completed)
        {
            // An achievement that completes on another one's completion raises no further event, so
            // completions never chain.
            const std::shared_ptr<CAchievement> source = DynamicCast<CAchievement>(event.Source);
            // If B completes while handling the Collect event that A's completion raised, the
            // source is A and B raises no event of its own. B is still queued for presentation and
            // tracked below.
            const bool onAnothersCompletion = event.Event == EAchievementEvent::Collect &&
                                              event.Category == EAchievementCategory::Achievement && source &&
                                              source != achievement;
            if (!onAnothersCompletion)
                ReportAchievementEvent(achievement, EAchievementEvent::Collect, EAchievementCategory::Achievement,
                                       achievement, GetGameSeconds());
            completed = true;
        }
    }
    // Recorded for unfinished states as well, so that the next event is compared with this one.
    achievement->SetReportedState(state);
    if (state != EAchievementState::Completed)
        return completed;
    // Queuing does not start playback. NotifyAchievements does that after its walk, so several
    // completions in one event first line up here and then play one after another.
    if (achievement->IsPresentedOnCompletion() && achievement->IsPresentationEnabled())
        m_PresentationQueue.push_back(achievement);
    else
        TV_LOG_DEBUG(0, "Achievement \"%s\": Presentation was disabled.", achievement->GetName().c_str());
    // Independent of the presentation: an achievement that is not presented is tracked all the
    // same, unless it is local only.
    if (!achievement->IsLocalOnly())
        TrackAchievementCompleted(achievement->GetServiceId().c_str());
    return completed;
}

int32_t CAchievementContainer::NotifyAchievements(const SAchievementEvent& event)
{
    std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(GetProject());
    const int32_t content = project ? project->GetCurrentContentType() : EGameContentType::None;
    // Comes before OpenContext, so a refused Enter leaves no entry on the stack, and a refused
    // Leave removes none.
    if (!m_Enabled || (content == EGameContentType::Extras && !m_EnabledInExtras))
        return kRefused;
    bool changed = false;
    // Without current content the stack is left alone and a Leave needs no open context, but the
    // achievements still get the event. A Leave turned down here skips the walk and the
    // presentation queue too.
    if (content != EGameContentType::None && !OpenContext(event, changed))
        return 0;

    // One reference to the list as it is now, no copy of it: a registration meanwhile copies the list.
    const std::shared_ptr<const SEventIndex> index = GetEventIndex();
    const std::vector<std::shared_ptr<CAchievement>>& walk = *index->Active;
    bool completed = false;
    // A strong reference held to the end of the function, so the container outlives the walk even
    // if an achievement drops the last other one.
    const std::shared_ptr<CAchievementContainer> self = GetSelfAs<CAchievementContainer>();
    const auto visit = [&](const std::shared_ptr<CAchievement>& achievement)
    {
        if (!achievement)
            return;
        // The static cast is unchecked, so IsBasic may be true only for objects that really are a
        // CBasicAchievement.
        const bool mayCount = achievement->IsBasic()
                                  ? static_cast<const CBasicAchievement&>(*achievement).MayCount(event)
                                  : achievement->MayCount(event);
        // Completion is tested at the moment of the visit, so an achievement finished earlier in
        // this same walk is passed over. NotifyAchievement stands left of the || on purpose: the
        // other way round, the first completion would keep all later achievements from getting the
        // event.
        if (mayCount && !achievement->IsCompleted())
            completed = NotifyAchievement(self, achievement, event) || completed;
    };
    static const std::vector<uint32_t> kNone;
    const auto found = std::lower_bound(index->ByKind.begin(), index->ByKind.end(),
                                        std::make_pair(event.Event, event.Category), SEventIndex::Before);
    const std::vector<uint32_t>* ofKind = &kNone;
    // lower_bound gives the first entry that is not before the key, which may belong to another
    // kind. With entries (1,2) and (3,1), the key (2,5) lands on (3,1); without this comparison
    // its positions would be used.
    if (found != index->ByKind.end() && found->Kind == event.Event && found->Category == event.Category)
        ofKind = &found->Positions;
    const std::vector<uint32_t>& every = index->EveryKind;
    // Taken right after the index was fetched, so a different value later means that something
    // changed during this walk.
    const uint64_t changes = m_IndexChanges;
    size_t a = 0;
    size_t b = 0;
    // Starts at the end, so the plain loop further down does nothing unless a change sets it back.
    size_t rest = walk.size();
    while (a < ofKind->size() || b < every.size())
    {
        // Merges two ascending lists that share no position. With {1, 4} for the event's kind and
        // {0, 3, 5} for every kind, the visits go 0, 1, 3, 4, 5, which is the order of the active
        // list.
        const uint32_t position = b == every.size() || (a < ofKind->size() && (*ofKind)[a] < every[b])
                                      ? (*ofKind)[a++]
                                      : every[b++];
        visit(walk[position]);
        // In a list of six, a change made during the visit of position 1 sets rest to 2, and
        // positions 2 to 5 are then each asked through MayCount. The list is still the one the
        // event started with: an achievement registered meanwhile is not in it, and one removed
        // meanwhile still is.
        if (m_IndexChanges != changes)
        {
            // One visited or another changed what it counts: the rest of the list is asked as it is now.
            rest = position + 1;
            break;
        }
    }
    for (; rest < walk.size(); ++rest)
        visit(walk[rest]);

    // Uses the content type read at the start, so opening and closing agree even if the current
    // content changed during the walk.
    if (content != EGameContentType::None)
        CloseContext(event, changed);
    // Called for every event that gets this far, with or without a completion, which gives entries
    // that wait for an Enter or for the target's hierarchy another try.
    PresentNextAchievement();
    // An event that completes an achievement and opens a context answers 1 | 4 | 8 = 13.
    return kHandled | (completed ? kAchievementCompleted : 0) | (changed ? kContextsChanged : 0);
}

// This and the calls below go over the registered list, so they also reach achievements that get
// no events because they were not active when they registered.
void CAchievementContainer::StoreAll()
{
    ForEachRegistered([](CAchievement& achievement) { achievement.Store(); });
}

void CAchievementContainer::RestoreAll()
{
    ForEachRegistered([](CAchievement& achievement) { achievement.Restore(); });
}

void CAchievementContainer::ResetAll()
{
    ForEachRegistered(
        [](CAchievement& achievement)
        {
            if (!achievement.IsCompleted())
                achievement.Reset();
        });
}

void CAchievementContainer::SyncGlobalCompletion()
{
    ForEachRegistered([](CAchievement& achievement) { achievement.SyncGlobalCompletion(); });
}

void CAchievementContainer::CompleteAllAchievements()
{
    ForEachRegistered([](CAchievement& achievement) { achievement.ForceComplete(); });
}

void CAchievementContainer::AddAchievement(const std::shared_ptr<CAchievement>& achievement)
{
    // Creation, loading and re-parenting may each register the same achievement; it counts once.
    if (!achievement || std::find(m_Registered.begin(), m_Registered.end(), achievement) != m_Registered.end())
        return;
    m_Registered.push_back(achievement);
    // The flag is read once, at registration; a later change of it does not move the achievement
    // into or out of the active list.
    if (achievement->TestFlag1())
        EditActive().push_back(achievement);
}

std::vector<std::shared_ptr<CAchievement>>& CAchievementContainer::EditActive()
{
    // The positions are stale; dropped first, so the index does not make the list look shared.
    m_EventIndex.reset();
    // Needed although the index is already dropped: a walk under way holds its own reference to
    // the old index and notices the edit only by this counter.
    MarkEventIndexStale();
    // The index itself refers to the list, so without the reset above the count would be at least
    // 2 and each edit would copy. Now a count above 1 means that a walk still reads the list, and
    // the edit goes to a copy.
    if (m_Active.use_count() > 1)
        m_Active = std::make_shared<std::vector<std::shared_ptr<CAchievement>>>(*m_Active);
    return *m_Active;
}

std::shared_ptr<const CAchievementContainer::SEventIndex> CAchievementContainer::GetEventIndex()
{
    if (m_EventIndex && m_EventIndex->Changes == m_IndexChanges && m_EventIndex->Active == m_Active)
        return m_EventIndex;
    // Filed again in place when no walk holds the old one: the lists keep their room.
    if (!m_EventIndex || m_EventIndex.use_count() > 1)
        m_EventIndex = std::make_shared<SEventIndex>();
    SEventIndex& index = *m_EventIndex;
    index.Active = m_Active;
    index.Changes = m_IndexChanges;
    index.EveryKind.clear();
    // Known kinds stay with an empty position list, so a kind found by an event may have nothing
    // to visit.
    for (SEventIndex::SKind& kind : index.ByKind)
        kind.Positions.clear();
    const std::vector<std::shared_ptr<CAchievement>>& active = *m_Active;
    for (uint32_t position = 0; position < active.size(); ++position)
    {
        const CAchievement* achievement = active[position].get();
        if (achievement == nullptr)
            continue;
        const std::optional<std::pair<int32_t, int32_t>> counted =
            achievement->IsBasic() ? static_cast<const CBasicAchievement*>(achievement)->GetCountedEvent()
                                   : std::nullopt;
        // An achievement that names no single kind and category is visited for every event, and
        // MayCount then decides.
        if (!counted)
        {
            index.EveryKind.push_back(position);
            continue;
        }
        auto kind = std::lower_bound(index.ByKind.begin(), index.ByKind.end(), *counted, SEventIndex::Before);
        // Inserting where lower_bound points keeps the entries sorted, which the search for an
        // event relies on. With only (1,2) filed, (1,1) goes in front of it. The iterator is taken
        // from insert because the old one is no longer valid.
        if (kind == index.ByKind.end() || kind->Kind != counted->first || kind->Category != counted->second)
            kind = index.ByKind.insert(kind, SEventIndex::SKind{counted->first, counted->second, {}});
        // Positions are added in rising order, and the merge in NotifyAchievements depends on
        // that.
        kind->Positions.push_back(position);
    }
    return m_EventIndex;
}

void CAchievementContainer::RemoveAchievement(const CAchievement* achievement)
{
    const auto same = [achievement](const std::shared_ptr<CAchievement>& entry) { return entry.get() == achievement; };
    // Registered again, it starts from what a new one reports.
    for (const std::shared_ptr<CAchievement>& entry : m_Registered)
    {
        // Done before the erase, which may release the last reference to the achievement.
        if (entry.get() == achievement)
            entry->SetReportedState(CAchievement::kPendingState);
    }
    std::erase_if(m_Registered, same);
    // Looks first, because EditActive drops the index and may copy the list, a cost not worth
    // paying for an achievement that is not active.
    if (std::any_of(m_Active->begin(), m_Active->end(), same))
        std::erase_if(EditActive(), same);
}

// ---- Presentation ----------------------------------------------------------------------------------------

void CAchievementContainer::QueuePresentation(const std::shared_ptr<CAchievement>& achievement)
{
    // PresentNextAchievement uses queue entries without a null check, so null must not get in.
    if (achievement)
        m_PresentationQueue.push_back(achievement);
}

std::shared_ptr<CWidget> CAchievementContainer::GetPresentationTarget() const
{
    std::shared_ptr<CWidget> target = m_ScenarioTarget.lock();
    return target ? target : m_SecondaryScenarioTarget.lock();
}

bool CAchievementContainer::IsTargetOnScreen(const std::shared_ptr<CWidget>& target) const
{
    std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(GetProject());
    std::shared_ptr<CHierarchy> hierarchy = target ? target->GetHierarchy() : nullptr;
    // On screen means that the target belongs to the project's active hierarchy; whether the
    // widget itself is visible is not asked.
    return project && hierarchy && project->GetActiveHierarchy() == hierarchy;
}

// The tables hold addresses of strings, so the getters must return references that outlive the
// loops. Each label and panel is optional and skipped when its reference does not resolve.
void CAchievementContainer::FillTemplate(const CAchievement* achievement)
{
    static const std::string kNone;
    const std::pair<const reference_ptr<CLabel>*, const std::string*> labels[] = {
        {&m_TitleLabel, achievement ? &achievement->GetTitle() : &kNone},
        {&m_DescriptionLabel, achievement ? &achievement->GetDescription() : &kNone},
        {&m_CompletedDescriptionLabel, achievement ? &achievement->GetCompletedDescription() : &kNone}};
    for (const auto& [reference, text] : labels)
    {
        if (std::shared_ptr<CLabel> label = reference->lock())
            label->SetTextKey(*text);
    }
    const std::pair<const reference_ptr<CPanel>*, const std::string*> icons[] = {
        {&m_Icon, achievement ? &achievement->GetIconName() : &kNone},
        {&m_CompletedIcon, achievement ? &achievement->GetCompletedIconName() : &kNone}};
    for (const auto& [reference, texture] : icons)
    {
        if (std::shared_ptr<CPanel> icon = reference->lock())
            icon->SetTexture(*texture);
    }
}

// Does nothing while a presentation runs; what is queued meanwhile is picked up when that one
// ends.
void CAchievementContainer::PresentNextAchievement()
{
    // Each pass presents one achievement or drops one whose copy could not be made, so the loop ends.
    while (!m_Presenting)
    {
        if (m_PresentationQueue.empty())
        {
            // Also clears m_EnterSeen, so an Enter that finds the queue empty does not release an
            // achievement queued by a later event.
            PresentNextAchievementEnd();
            return;
        }
        m_Presenting = true;
        std::shared_ptr<CWidget> target = GetPresentationTarget();
        std::shared_ptr<CScenario> scenario = m_Scenario.lock();
        if (!target || !scenario)
        {
            // Content without a presentation: nothing will ever show, so nothing waits.
            m_PresentationQueue.clear();
            m_Presenting = false;
            return;
        }
        std::shared_ptr<CAchievement> achievement = m_PresentationQueue.front();
        m_PresentationQueue.pop_front();
        // An entry that cannot show yet goes to the back, so it does not block the others. With A
        // waiting for an Enter and B not, the queue A, B becomes B, A; PresentNextAchievementEnd
        // finds B and calls back here, and B plays.
        if ((!m_EnterSeen && achievement->IsPresentOnNextEnterEvent()) || !IsTargetOnScreen(target))
        {
            m_PresentationQueue.push_back(achievement);
            PresentNextAchievementEnd();
            return;
        }
        // The template is filled before the copy is made, so the copy carries the achievement's
        // texts and icons; it is emptied again right after.
        FillTemplate(achievement.get());
        // Copied through the binary form: a template loaded from a packed hierarchy keeps its tracks' keys
        // only in their binary data, which a copy through the text form leaves behind.
        std::shared_ptr<CHierarchy> hierarchy = scenario->GetHierarchy();
        std::shared_ptr<CScenario> copy =
            hierarchy ? DynamicCast<CScenario>(hierarchy->CloneObjectBinary(scenario, target, nullptr)) : nullptr;
        FillTemplate(nullptr);
        if (!copy)
        {
            // Nothing plays that would end this presentation: the entry is dropped and the next one goes on.
            m_Presenting = false;
            continue;
        }
        copy->SetAutoDelete(true);
        copy->SetLoop(false);
        // Connected before Play so that the end cannot be missed, and with looping off so that an
        // end comes. Until it does, m_Presenting stays set and holds back the rest of the queue.
        copy->ConnectUniqueTriggerTo("OnEnd", this, "PresentNextAchievementEnd", false);
        copy->Play();
        return;
    }
}

void CAchievementContainer::PresentNextAchievementEnd()
{
    m_Presenting = false;
    if (m_PresentationQueue.empty())
    {
        // Cleared only when nothing is left, so a single Enter releases all waiting entries, not
        // just the first.
        m_EnterSeen = false;
        return;
    }
    std::shared_ptr<CWidget> target = GetPresentationTarget();
    // The entries stay queued; a later event tries them again.
    if (!target || !IsTargetOnScreen(target))
        return;
    // Goes on only if some entry can play now. If every entry waits for an Enter and none was
    // seen, calling PresentNextAchievement would rotate the queue and come back here without end.
    if (m_EnterSeen || std::any_of(m_PresentationQueue.begin(), m_PresentationQueue.end(),
                                   [](const std::shared_ptr<CAchievement>& queued)
                                   { return !queued->IsPresentOnNextEnterEvent(); }))
        PresentNextAchievement();
}

void CAchievementContainer::DebugPresentFirstAchievement()
{
    if (!m_Active->empty())
        m_PresentationQueue.push_back(m_Active->front());
    // Cleared by force, so the call starts a presentation even while another one is playing.
    m_Presenting = false;
    PresentNextAchievement();
}

// ---- Life cycle ------------------------------------------------------------------------------------------

void CAchievementContainer::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CHierarchyObject::GatherFontTexts(collector);
    // The order of the labels must match that of the texts below, since both are read with the
    // same index. Two achievements and three labels with fonts give six pairs. The texts are
    // collected here because the labels receive them only in FillTemplate.
    const std::shared_ptr<CLabel> labels[] = {m_TitleLabel.lock(), m_DescriptionLabel.lock(),
                                              m_CompletedDescriptionLabel.lock()};
    for (const std::shared_ptr<CAchievement>& achievement : m_Registered)
    {
        const std::string* texts[] = {&achievement->GetTitle(), &achievement->GetDescription(),
                                      &achievement->GetCompletedDescription()};
        for (size_t i = 0; i < std::size(labels); ++i)
        {
            if (labels[i] && !labels[i]->GetFontName().empty())
                collector.emplace_back(labels[i]->GetFontName(), *texts[i]);
        }
    }
}

void CAchievementContainer::OnCreate(bool loading)
{
    CHierarchyObject::OnCreate(loading);
    // A container being loaded registers in OnLoad instead.
    if (!loading)
        RegisterWithProject(true);
}

void CAchievementContainer::OnLoad()
{
    CHierarchyObject::OnLoad();
    // An index filed before loading finished is not used again; the next event files the
    // achievements anew.
    MarkEventIndexStale();
    RegisterWithProject(true);
}

void CAchievementContainer::Destroy()
{
    // Withdrawn before the base class is destroyed, while the project can still be asked for its
    // achievements node.
    RegisterWithProject(false);
    CHierarchyObject::Destroy();
}

void CAchievementContainer::RegisterWithProject(bool present)
{
    std::shared_ptr<IHierarchyProject> project = GetProject();
    std::shared_ptr<IAchievementSink> sink = project ? project->GetAchievements() : nullptr;
    if (!sink)
        return;
    if (present)
    {
        sink->SetContainer(GetSelfAs<CAchievementContainer>());
    }
    else if (sink->GetContainer().get() == this)
    {
        // A newer container may have registered already while this one is being replaced.
        sink->SetContainer(nullptr);
    }
}
} // namespace Tovra
