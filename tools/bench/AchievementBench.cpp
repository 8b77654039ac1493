// Handing game events to the achievements: 2,000 events (locations entered and left, items used and
// collected, hidden-object scenes and minigames started and finished, hints) delivered to a container of 300
// basic achievements spread over the event kinds and categories, a few of which count each event without
// ever completing. Beside it a plain loop over 300 plain records of the same kinds and categories doing the
// same work: the open contexts kept, each record's kind and category matched, the match counted, the state
// change noted.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Achievements/CAchievementContainer.h"
#include "core/Source/GameObjects/Achievements/CBasicAchievement.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/IProperty.h"
#include "tools/bench/BenchEngineScope.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kAchievements = 300;
// Keep this a multiple of ten, the number of events in one round of the rig. 2,000 is 200 whole
// rounds; 2,005 would cut the last one before its Leave, and open contexts would pile up with each
// pass.
constexpr int kEvents = 2000;

// The achievement's category, independent of its kind (types[i % 6]): each of the 72 pairs of kind and
// category has four or five achievements, so that an event matches a few of them.
int32_t CategoryOf(int i)
{
    // The pairs repeat every 72 numbers: 3, 75, 147, 219 and 291 share kind index 3 and category
    // 0, which makes five, while 20 recurs only at 92, 164 and 236, which makes four.
    return (i / 6) % 12;
}

void SetField(CRttiClass& object, const char* name, const std::string& text)
{
    // A name the object does not have is skipped without an error, so a renamed property must be
    // renamed in the calls below too.
    if (std::shared_ptr<IProperty> property = object.GetPropertyByName(name))
        property->SetValueFromText(text.c_str());
}

// Holds two hierarchies, one for the project and its content, one for the container, its
// achievements and the subjects of the events. With zero achievements it still builds the full
// event list, which is how the bare side gets the same input.
struct SAchievementRig
{
    explicit SAchievementRig(int achievements)
    {
        m_ProjectHierarchy = CHierarchy::Create(true, false);
        m_Project = m_ProjectHierarchy->CreateObject<CProject>("bench", nullptr);
        m_Content = m_ProjectHierarchy->CreateObject<CProject_GameContent>("Game", m_Project);
        m_Project->SetCurrentGameContent(m_Content);
        m_Hierarchy = CHierarchy::Create(false, false);
        m_Hierarchy->SetProject(m_Project);
        auto root = m_Hierarchy->CreateObject<CHierarchyRoot>("achievements", nullptr);
        m_Container = m_Hierarchy->CreateObject<CAchievementContainer>("Container", root);
        const int32_t types[] = {EAchievementEvent::Enter, EAchievementEvent::Use, EAchievementEvent::Collect,
                                 EAchievementEvent::Finish, EAchievementEvent::Start, EAchievementEvent::Move};
        for (int i = 0; i < achievements; ++i)
        {
            auto achievement = m_Hierarchy->CreateObject<CBasicAchievement>("A" + std::to_string(i), m_Container);
            SetField(*achievement, "Event.Type", std::to_string(types[i % 6]));
            SetField(*achievement, "Context.Category", std::to_string(CategoryOf(i)));
            // Far more than the run gives: those that match count on and never complete.
            SetField(*achievement, "Repetition.Count", "1000000000");
            SetField(*achievement, "Context.Unique", "0");
        }
        for (int i = 0; i < 8; ++i)
            m_Objects.push_back(m_Hierarchy->CreateObject<CHierarchyObject>("Object" + std::to_string(i), root));
        // Enters and Leaves in pairs, so the open contexts stay few, with other events between them.
        using E = EAchievementEvent::Type;
        using C = EAchievementCategory::Type;
        for (int i = 0; static_cast<int>(m_Events.size()) < kEvents; ++i)
        {
            // The first four objects serve as locations and the last four as things: round 5 uses
            // objects 1 and 5.
            const std::shared_ptr<CHierarchyObject>& location = m_Objects[i % 4];
            const std::shared_ptr<CHierarchyObject>& thing = m_Objects[4 + i % 4];
            m_Events.push_back(Event(E::Enter, C::Level, location));
            m_Events.push_back(Event(E::Use, C::Item, thing));
            m_Events.push_back(Event(E::Collect, C::Item, thing));
            m_Events.push_back(Event(E::Start, C::HiddenObject, thing));
            // The one event without a subject, so code reading the list must accept null.
            m_Events.push_back(Event(E::Use, C::Hint, nullptr));
            m_Events.push_back(Event(E::Finish, C::HiddenObject, thing));
            m_Events.push_back(Event(E::Start, C::Minigame, thing));
            m_Events.push_back(Event(E::Finish, C::Minigame, thing));
            m_Events.push_back(Event(E::Move, C::Action, thing));
            m_Events.push_back(Event(E::Leave, C::Level, location));
        }
        m_Events.resize(kEvents);
    }
    ~SAchievementRig()
    {
        // The content is detached while both hierarchies still stand. The achievements' hierarchy,
        // which was given the project, is then finalized before the one that owns the project.
        m_Project->SetCurrentGameContent(nullptr);
        m_Hierarchy->Finalize();
        m_ProjectHierarchy->Finalize();
    }
    SAchievementEvent Event(int32_t event, int32_t category, const std::shared_ptr<CHierarchyObject>& subject)
    {
        SAchievementEvent record(m_Project, event, category, subject);
        // The time comes from the events already stored, so each event must be pushed before the
        // next is made. The first gets 0, the second 0.5 and the last 999.5; each pass replays the
        // same times.
        record.Time = static_cast<float>(m_Events.size()) * 0.5f;
        record.HasTime = true;
        return record;
    }

    std::shared_ptr<CHierarchy> m_ProjectHierarchy;
    std::shared_ptr<CProject> m_Project;
    std::shared_ptr<CProject_GameContent> m_Content;
    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CAchievementContainer> m_Container;
    std::vector<std::shared_ptr<CHierarchyObject>> m_Objects;
    std::vector<SAchievementEvent> m_Events;
};

void Deliver(benchmark::State& state, int achievements)
{
    CBenchEngineScope engine("tovra_bench_achievements");
    // Built outside the timed loop, so only delivery is measured, and declared after the engine
    // scope, so it is destroyed before it. Counts in the container carry over from pass to pass.
    SAchievementRig rig(achievements);
    int32_t answers = 0;
    for (auto _ : state)
    {
        for (const SAchievementEvent& event : rig.m_Events)
            answers += rig.m_Container->NotifyAchievements(event);
    }
    benchmark::DoNotOptimize(answers);
    // Counts events rather than passes, so the reported rate is events per second.
    state.SetItemsProcessed(state.iterations() * kEvents);
}

void AchievementEventsEngine(benchmark::State& state)
{
    Deliver(state, kAchievements);
}

// The bare side's achievement: what the event is matched against, its count and the state last seen.
struct SPlainAchievement
{
    int32_t type = 0;
    int32_t category = 0;
    int64_t count = 0;
    int64_t target = 0;
    int32_t state = EAchievementState::Pending;
    // Starts equal to state, so a match that leaves the record pending notes no change.
    int32_t reported = EAchievementState::Pending;
};

// Does not own its subject; the rig's object list keeps it alive for the whole run.
struct SPlainContextEntry
{
    int32_t category = 0;
    const CHierarchyObject* subject = nullptr;
};

void AchievementEventsBare(benchmark::State& state)
{
    CBenchEngineScope engine("tovra_bench_achievements_bare");
    SAchievementRig rig(0);
    // Same order as in the rig, so record i has the kind and category of engine achievement i.
    // Leave is not among the kinds, so a Leave event changes the contexts but matches no record.
    const int32_t types[] = {EAchievementEvent::Enter, EAchievementEvent::Use, EAchievementEvent::Collect,
                             EAchievementEvent::Finish, EAchievementEvent::Start, EAchievementEvent::Move};
    std::vector<SPlainAchievement> achievements(kAchievements);
    for (int i = 0; i < kAchievements; ++i)
    {
        achievements[static_cast<size_t>(i)].type = types[i % 6];
        achievements[static_cast<size_t>(i)].category = CategoryOf(i);
        // A matching record counts 200 times a pass, so reaching this would take five million
        // passes.
        achievements[static_cast<size_t>(i)].target = 1000000000;
    }
    // A stack of groups, each holding the open entries of one category. A group gets an entry as
    // soon as it is added and goes when its last one leaves, so none stays empty. Declared outside
    // the loop, it is empty again after each pass because every Enter has its Leave.
    std::vector<std::vector<SPlainContextEntry>> contexts;
    int32_t answers = 0;
    for (auto _ : state)
    {
        for (const SAchievementEvent& event : rig.m_Events)
        {
            // The cast is unchecked and relies on the rig, which uses only hierarchy objects or
            // null as subjects.
            const CHierarchyObject* subject = static_cast<const CHierarchyObject*>(event.Subject.get());
            const auto same = [&event, subject](const SPlainContextEntry& entry)
            { return entry.category == event.Category && entry.subject == subject; };
            if (event.Event == EAchievementEvent::Enter)
            {
                // Entering the top group's category joins that group, and another category opens a
                // new one: Level, Level, Minigame would give a group of two and a group of one.
                if (contexts.empty() || contexts.back().empty() || contexts.back().front().category != event.Category)
                    contexts.emplace_back();
                contexts.back().push_back({event.Category, subject});
            }
            else if (event.Event == EAchievementEvent::Leave &&
                     (contexts.empty() || std::none_of(contexts.back().begin(), contexts.back().end(), same)))
                continue;
            bool completed = false;
            for (SPlainAchievement& achievement : achievements)
            {
                if (achievement.state == EAchievementState::Completed || achievement.type != event.Event ||
                    achievement.category != event.Category)
                    continue;
                // Counts first, then compares: with a target of 3, the first two matches leave the
                // record pending and the third completes it, after which the check above passes it
                // over.
                achievement.state =
                    ++achievement.count == achievement.target ? EAchievementState::Completed : EAchievementState::Pending;
                if (achievement.state != achievement.reported)
                {
                    achievement.reported = achievement.state;
                    completed = completed || achievement.state == EAchievementState::Completed;
                }
            }
            // Removed only after the matching, so the context is still open while its own Leave is
            // handled. If the same subject was entered twice, one entry goes and the other stays.
            if (event.Event == EAchievementEvent::Leave)
            {
                std::vector<SPlainContextEntry>& top = contexts.back();
                top.erase(std::find_if(top.begin(), top.end(), same));
                if (top.empty())
                    contexts.pop_back();
            }
            answers += completed ? 5 : 1;
        }
    }
    benchmark::DoNotOptimize(answers);
    // Exposing the records as well as the sum keeps the compiler from discarding the counting as
    // unused work.
    benchmark::DoNotOptimize(achievements.data());
    state.SetItemsProcessed(state.iterations() * kEvents);
}
} // namespace

// The time shown is for one pass over all 2,000 events, so 1 ms means 500 ns an event. The common
// name prefix lets one filter run both sides.
BENCHMARK(AchievementEventsEngine)->Name("AchievementEvents/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(AchievementEventsBare)->Name("AchievementEvents/bare")->Unit(benchmark::kMillisecond);
} // namespace Tovra::Bench
