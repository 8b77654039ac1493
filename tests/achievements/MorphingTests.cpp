// Morphing objects and their group manager: the random phases and their timers, collecting by click, the
// group's counts whichever loads first, the count labels; and the location group resolved indicator.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/RttiMacros.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/GameObjects/Achievements/CEventAchievement.h"
#include "core/Source/GameObjects/Achievements/CLocationGroupResolvedIndicator.h"
#include "core/Source/GameObjects/CHierarchyPointer.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Morphing/CMorphingObject.h"
#include "core/Source/GameObjects/Morphing/CMorphingObjectsManager.h"
#include "core/Source/GameObjects/Morphing/MorphingGroups.h"
#include "core/Source/Objects/CTimer.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/Widgets/CLabel.h"
#include "tests/achievements/PanelWorld.h"

namespace Tovra
{
// A hint system whose search finds hints in the locations a test names.
class CListedHints : public CHintSystem
{
    TV_RTTI_CLASS(CListedHints, CHintSystem)

public:
    bool HasHintIn(const std::shared_ptr<CHierarchy>& location) override
    {
        m_Asked.push_back(location.get());
        for (const std::weak_ptr<CHierarchy>& open : m_Open)
        {
            if (open.lock() == location)
                return true;
        }
        return false;
    }
    std::vector<std::weak_ptr<CHierarchy>> m_Open;
    std::vector<const CHierarchy*> m_Asked;
};
TV_RTTI_IMPLEMENT(CListedHints, 0)

bool CListedHints::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace Tovra

using namespace Tovra;
using namespace Tovra::Test;

namespace
{
// Each test keeps to groups of its own: the group tables live for the process.
int32_t NextGroup()
{
    static int32_t s_Group = 1000;
    return ++s_Group;
}

// A seed whose first draw is exactly that fraction.
uint32_t SeedDrawing(int32_t tenThousandths)
{
    for (uint32_t seed = 1;; ++seed)
    {
        NiloSrand(seed);
        if (NiloRand() % 10000 == tenThousandths)
        {
            NiloSrand(seed);
            return seed;
        }
    }
}

// A seed whose first two draws pass the test, in ten-thousandths.
uint32_t SeedWhere(const std::function<bool(int32_t, int32_t)>& test)
{
    for (uint32_t seed = 1;; ++seed)
    {
        NiloSrand(seed);
        const int32_t first = NiloRand() % 10000;
        const int32_t second = NiloRand() % 10000;
        if (test(first, second))
        {
            NiloSrand(seed);
            return seed;
        }
    }
}

// The running timer of that name, the newest first.
std::shared_ptr<CTimer> RunningTimer(CHierarchyObject& object, const std::string& timer)
{
    const std::string name = "Timers_" + timer;
    for (uint32_t i = object.GetChildCount(); i-- > 0;)
    {
        auto found = DynamicCast<CTimer>(object.GetChildPtr(i)->GetSelf());
        if (found && found->IsActive() && found->GetName().compare(0, name.size(), name) == 0)
            return found;
    }
    return nullptr;
}

float TimerLeft(CHierarchyObject& object, const std::string& timer)
{
    std::shared_ptr<CTimer> found = RunningTimer(object, timer);
    return found ? found->GetInterval() : -1.0f;
}

bool HasTimer(CHierarchyObject& object, const std::string& timer)
{
    return RunningTimer(object, timer) != nullptr;
}

struct SMorphWorld : SPanelWorld
{
    std::shared_ptr<CMorphingObject> Object(const std::string& name, int32_t group)
    {
        auto object = Widget<CMorphingObject>(name);
        EditFieldText(*object, "Group ID", std::to_string(group));
        return object;
    }
    std::shared_ptr<CMorphingObjectsManager> Manager(int32_t group)
    {
        auto manager = Make<CMorphingObjectsManager>("Manager" + std::to_string(group), m_Root);
        EditFieldText(*manager, "Group ID", std::to_string(group));
        return manager;
    }
    void Times(CMorphingObject& object, const char* minHidden, const char* maxHidden, const char* minShown,
               const char* maxShown)
    {
        EditFieldText(object, "Min hidden time", minHidden);
        EditFieldText(object, "Max hidden time", maxHidden);
        EditFieldText(object, "Min showed time", minShown);
        EditFieldText(object, "Max showed time", maxShown);
    }
};
} // namespace

// p is the hidden phase's minimum plus half its maximum over both such sums; the draw that equals p starts
// hidden.
TEST(MorphingObject, StartsHiddenWithTheChanceOfTheHiddenPhase)
{
    SMorphWorld world;
    auto object = world.Object("Firefly", NextGroup());
    EXPECT_FLOAT_EQ(object->GetHiddenStartChance(), 0.5f);
    world.Times(*object, "2", "4", "0", "2");
    EXPECT_FLOAT_EQ(object->GetHiddenStartChance(), 0.8f);

    world.Times(*object, "1", "1", "1", "1");
    SeedDrawing(5000);
    object->EnterLocation();
    EXPECT_TRUE(object->IsNoInput());
    EXPECT_FLOAT_EQ(object->GetColor().a, 0.0f);
    EXPECT_TRUE(HasTimer(*object, "ShowTimer"));
    EXPECT_FALSE(HasTimer(*object, "HideTimer"));

    object->LeaveLocation();
    EXPECT_FALSE(HasTimer(*object, "ShowTimer"));
    SeedDrawing(5001);
    object->EnterLocation();
    EXPECT_FALSE(object->IsNoInput());
    EXPECT_FLOAT_EQ(object->GetColor().a, 1.0f);
    EXPECT_TRUE(HasTimer(*object, "HideTimer"));
    EXPECT_FALSE(HasTimer(*object, "ShowTimer"));
}

// The cycle's timers: the first phase draws up to its maximum, later ones between minimum and maximum;
// the shown phase counts from the end of the fade-in, the fade-out ends with "AfterHideTimer".
TEST(MorphingObject, EachPhaseStartsTheNextTimer)
{
    SMorphWorld world;
    auto object = world.Object("Firefly", NextGroup());
    world.Times(*object, "2", "3", "4", "5");
    EditFieldText(*object, "Fading time", "0.5");

    // p = 3.5 / 10: a hidden start, then a first hidden phase of 0 of at most "Max hidden time".
    SeedWhere([](int32_t start, int32_t delay) { return start <= 3500 && delay == 0; });
    object->EnterLocation();
    ASSERT_TRUE(HasTimer(*object, "ShowTimer"));
    EXPECT_NEAR(TimerLeft(*object, "ShowTimer"), 0.001f, 1e-6f) << "a zero delay is raised to a millisecond";
    auto shown = world.Object("Shown", NextGroup());
    world.Times(*shown, "2", "3", "4", "5");
    SeedWhere([](int32_t start, int32_t delay) { return start > 3500 && delay == 5000; });
    shown->EnterLocation();
    EXPECT_FLOAT_EQ(TimerLeft(*shown, "HideTimer"), 2.5f) << "a shown start draws up to \"Max showed time\"";
    EXPECT_FALSE(HasTimer(*shown, "ShowTimer"));

    SeedDrawing(5000);
    object->ShowEvent();
    EXPECT_FALSE(object->IsNoInput());
    EXPECT_TRUE(object->IsEnabled());
    EXPECT_FLOAT_EQ(TimerLeft(*object, "HideTimer"), 0.5f + 4.5f);

    object->HideEvent();
    EXPECT_FALSE(object->IsNoInput());
    EXPECT_TRUE(object->IsEnabled()) << "a fading object can still be caught";
    EXPECT_FLOAT_EQ(TimerLeft(*object, "AfterHideTimer"), 0.5f);

    SeedDrawing(9999);
    object->AfterHideEvent();
    EXPECT_TRUE(object->IsNoInput());
    EXPECT_NEAR(TimerLeft(*object, "ShowTimer"), 2.0f + 0.9999f, 1e-5f);
}

// Times that make no sense still give finite, bounded timers.
TEST(MorphingObject, NonsenseTimesGiveBoundedTimers)
{
    SMorphWorld world;
    auto object = world.Object("Firefly", NextGroup());
    for (const char* value : {"nan", "-5", "1e30", "0"})
    {
        SCOPED_TRACE(value);
        world.Times(*object, value, value, value, value);
        EditFieldText(*object, "Fading time", value);
        const float chance = object->GetHiddenStartChance();
        EXPECT_TRUE(chance >= 0.0f && chance <= 1.0f);
        object->EnterLocation();
        object->ShowEvent();
        object->HideEvent();
        object->AfterHideEvent();
        for (const char* timer : {"ShowTimer", "AfterHideTimer"})
        {
            const float left = TimerLeft(*object, timer);
            EXPECT_TRUE(std::isfinite(left) && left > 0.0f && left <= 86400.0f) << timer << " " << left;
        }
        object->LeaveLocation();
    }
}

// A left click while the object fades out collects it at full alpha and ends its cycle; a right click on a
// shown object fires the right-click triggers and nothing else.
TEST(MorphingObject, LeftClickCollectsEvenWhileFadingRightClickDoesNot)
{
    SMorphWorld world;
    const int32_t group = NextGroup();
    auto object = world.Object("Firefly", group);
    auto achievement = world.Make<CEventAchievement>("Caught");
    SPanelWorld::Refer(*object, "This MO Achievement", achievement);
    world.Record(object, {"OnMouseRightClick"});
    world.Listen(object, "OnCollect");
    SeedDrawing(9999);
    object->EnterLocation();
    object->FireClickEvents(CLICK_RIGHT, vec2{});
    EXPECT_EQ(world.Recorded("Firefly.OnMouseRightClick"), 1);
    EXPECT_FALSE(object->IsCollected());
    EXPECT_TRUE(HasTimer(*object, "HideTimer"));

    object->HideEvent();
    object->Update(0.25f);
    EXPECT_LT(object->GetColor().a, 1.0f);
    object->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_TRUE(object->IsCollected());
    EXPECT_TRUE(object->IsNoInput());
    EXPECT_EQ(world.Recorded("Firefly.OnCollect"), 1);
    for (const char* timer : {"ShowTimer", "HideTimer", "AfterHideTimer"})
        EXPECT_FALSE(HasTimer(*object, timer)) << timer;
    EXPECT_TRUE(object->IsFading()) << "the half-second fade-out of a collection";
    world.Drain();
    EXPECT_TRUE(achievement->IsCompleted());

    // Collected: the cycle's functions, entering and leaving no longer touch it.
    object->ShowEvent();
    object->AfterHideEvent();
    object->LeaveLocation();
    object->EnterLocation();
    EXPECT_TRUE(object->IsNoInput());
    EXPECT_FALSE(HasTimer(*object, "ShowTimer"));
    EXPECT_FALSE(HasTimer(*object, "HideTimer"));
}

// The last of twelve: the manager's "OnCollect", its "OnCollectAll", then the object's own "OnCollect";
// "OnCollectAll" only once.
TEST(MorphingObjectsManager, TheLastOfTheGroupFiresCollectAllBeforeTheObjectsOwnActions)
{
    SMorphWorld world;
    const int32_t group = NextGroup();
    auto manager = world.Manager(group);
    manager->OnLoad();
    world.Listen(manager, "OnCollect");
    world.Listen(manager, "OnCollectAll");
    std::vector<std::shared_ptr<CMorphingObject>> objects;
    for (int i = 0; i < 12; ++i)
    {
        objects.push_back(world.Object("Firefly" + std::to_string(i), group));
        objects.back()->OnLoad();
        world.Listen(objects.back(), "OnCollect");
    }
    EXPECT_EQ(CMorphingObjectsManager::GetGroupCount(group), 12);
    for (int i = 0; i < 11; ++i)
        objects[static_cast<size_t>(i)]->FireClickEvents(CLICK_TOUCH, vec2{});
    EXPECT_EQ(manager->GetCollectedCount(), 11);
    EXPECT_EQ(world.Recorded("Manager" + std::to_string(group) + ".OnCollectAll"), 0);
    PanelJournal().clear();
    objects.back()->FireClickEvents(CLICK_LEFT, vec2{});
    const std::string name = "Manager" + std::to_string(group);
    EXPECT_EQ(PanelJournal(),
              (std::vector<std::string>{name + ".OnCollect", name + ".OnCollectAll", "Firefly11.OnCollect"}));
    for (const std::shared_ptr<CMorphingObject>& object : objects)
        object->Destroy();
    EXPECT_EQ(CMorphingObjectsManager::GetGroupCount(group), 0);
}

// The group tables keep a group only while something of it is loaded: counting an unknown group adds no
// entry, and once the last object and the manager are gone the group's entries go too (a process loading
// many groups, as a fuzzer does with one a run, kept every one).
TEST(MorphingObjectsManager, AGroupLeavesNoEntryOnceNothingOfItIsLoaded)
{
    SMorphWorld world;
    const size_t known = MorphingGroups::KnownGroupCount();
    const int32_t group = NextGroup();
    EXPECT_EQ(CMorphingObjectsManager::GetGroupCount(group), 0);
    EXPECT_FALSE(CMorphingObjectsManager::FindForGroup(group));
    EXPECT_EQ(MorphingGroups::KnownGroupCount(), known);
    auto manager = world.Manager(group);
    manager->OnLoad();
    auto first = world.Object("First", group);
    auto second = world.Object("Second", group);
    first->OnLoad();
    second->OnLoad();
    EXPECT_EQ(MorphingGroups::KnownGroupCount(), known + 1);
    first->Destroy();
    manager->Destroy();
    EXPECT_EQ(CMorphingObjectsManager::GetGroupCount(group), 1);
    EXPECT_EQ(MorphingGroups::KnownGroupCount(), known + 1) << "an object of the group is still loaded";
    second->Destroy();
    EXPECT_EQ(MorphingGroups::KnownGroupCount(), known);
    // Loaded again, the group counts from nothing.
    auto again = world.Object("Again", group);
    again->OnLoad();
    EXPECT_EQ(CMorphingObjectsManager::GetGroupCount(group), 1);
    again->Destroy();
    EXPECT_EQ(MorphingGroups::KnownGroupCount(), known);
}

// Every collection plays its own copy of "Collect FX" where the object was, beside it, removing itself at
// its end; the template stays as it was.
TEST(MorphingObjectsManager, PlaysACopyOfTheCollectEffectAtEachCollectedObject)
{
    SMorphWorld world;
    const int32_t group = NextGroup();
    auto templates = world.Make<CHierarchyObject>("Templates", world.m_Root);
    auto sparkle = world.Make<CParticleEffect2D>("Sparkle", templates);
    auto manager = world.Manager(group);
    SPanelWorld::Refer(*manager, "Collect FX", sparkle);
    manager->OnLoad();
    std::vector<vec2> places = {{10.0f, 20.0f}, {300.0f, 40.0f}};
    for (size_t i = 0; i < places.size(); ++i)
    {
        auto object = world.Object("Firefly" + std::to_string(i), group);
        object->SetPosition(places[i]);
        object->OnLoad();
        object->FireClickEvents(CLICK_LEFT, vec2{});
    }
    std::vector<vec2> played;
    for (uint32_t i = 0; i < world.m_Page->GetChildCount(); ++i)
    {
        auto copy = DynamicCast<CParticleEffect2D>(world.m_Page->GetChildPtr(i)->GetSelf());
        if (!copy)
            continue;
        EXPECT_TRUE(copy->IsPlaying());
        EXPECT_TRUE(copy->IsAutoDelete());
        played.push_back(copy->GetPosition());
    }
    EXPECT_EQ(played, places);
    EXPECT_FALSE(sparkle->IsPlaying());
    EXPECT_FALSE(sparkle->IsAutoDelete());
    for (size_t i = 0; i < places.size(); ++i)
        world.m_Page->FindChild("Firefly" + std::to_string(i))->Destroy();
}

// A manager loaded before its objects and one loaded after them count the same; a collected object, or
// one its "Unique" achievement already lists, loads invisible and without input.
TEST(MorphingObjectsManager, CountsAlikeWhicheverLoadsFirst)
{
    for (const bool managerFirst : {true, false})
    {
        SCOPED_TRACE(managerFirst);
        SMorphWorld world;
        const int32_t group = NextGroup();
        auto achievement = world.Make<CEventAchievement>("Caught");
        auto collected = world.Object("Collected", group);
        auto listed = world.Object("Listed", group);
        auto open = world.Object("Open", group);
        EditFieldText(*collected, "Collected", "1");
        SPanelWorld::Refer(*listed, "This MO Achievement", achievement);
        achievement->RecordContribution(listed);
        auto manager = world.Manager(group);
        if (managerFirst)
            manager->OnLoad();
        for (const auto& object : {collected, listed, open})
            object->OnLoad();
        if (!managerFirst)
            manager->OnLoad();
        EXPECT_EQ(manager->GetCollectedCount(), 2);
        EXPECT_EQ(CMorphingObjectsManager::GetGroupCount(group), 3);
        for (const auto& object : {collected, listed})
        {
            EXPECT_FALSE(object->IsVisibleLocal()) << object->GetName();
            EXPECT_TRUE(object->IsNoInput()) << object->GetName();
        }
        EXPECT_TRUE(open->IsVisibleLocal());
        for (const auto& object : {collected, listed, open})
            object->Destroy();
        manager->Destroy();
        EXPECT_EQ(CMorphingObjectsManager::FindForGroup(group), nullptr);
    }
}

// The labels: with a prefix "$(prefix)N" through the dictionary, without one the plain number; the
// collected/all label "C$(separator)N"; labels beyond the prefixes get none; each collection rewrites the
// collected counts at once.
TEST(MorphingObjectsManager, WritesItsCountLabels)
{
    SMorphWorld world;
    const int32_t group = NextGroup();
    std::shared_ptr<CHierarchy> scene = CHierarchy::Create(false, false);
    auto root = scene->CreateObject<CPanel>("Scene", nullptr);
    auto manager = scene->CreateObject<CMorphingObjectsManager>("Manager", root);
    EditFieldText(*manager, "Group ID", std::to_string(group));
    std::vector<std::shared_ptr<CLabel>> labels;
    for (const char* name : {"All0", "All1", "All2", "Got", "GotAll", "GotAllPrefixed"})
        labels.push_back(scene->CreateObject<CLabel>(name, root));
    SPanelWorld::ReferList(*manager, "All MO count labels", {labels[0], labels[1], labels[2]});
    SPanelWorld::ReferList(*manager, "Collected MO count labels", {labels[3]});
    SPanelWorld::ReferList(*manager, "Collected/All MO count labels", {labels[4], labels[5]});
    auto prefixes = [&](const std::string& field, const std::vector<std::string>& entries)
    {
        std::shared_ptr<IProperty> list = manager->GetPropertyByName(field);
        ASSERT_TRUE(list);
        for (const std::string& entry : entries)
            ASSERT_TRUE(list->InsertElement(list->GetElementCount(), &entry, list->GetFieldTypeId())) << field;
    };
    prefixes("All MO count label prefix", {"TXT_ALL", "TXT_TOTAL"});
    prefixes("Collected/All MO count label prefix", {"TXT_FIREFLIES"});
    manager->OnLoad();
    auto first = world.Object("First", group);
    auto second = world.Object("Second", group);
    first->OnLoad();
    second->OnLoad();
    first->FireClickEvents(CLICK_LEFT, vec2{});

    manager->EnterLocation();
    EXPECT_EQ(labels[0]->GetText(), "$(TXT_ALL)2");
    EXPECT_TRUE(labels[0]->IsTranslated());
    EXPECT_EQ(labels[1]->GetText(), "$(TXT_TOTAL)2");
    EXPECT_EQ(labels[2]->GetText(), "2");
    EXPECT_FALSE(labels[2]->IsTranslated());
    EXPECT_EQ(labels[3]->GetText(), "1");
    EXPECT_EQ(labels[4]->GetText(), "$(TXT_FIREFLIES)1$(/)2");
    EXPECT_EQ(labels[5]->GetText(), "1$(/)2");
    EXPECT_TRUE(labels[5]->IsTranslated());

    std::vector<std::pair<std::string, std::string>> texts;
    manager->GatherFontTexts(texts);
    // Digits for all six, the separator for the two collected/all labels, three prefixes.
    EXPECT_EQ(texts.size(), 6u + 2u + 3u);

    second->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(labels[3]->GetText(), "2");
    EXPECT_EQ(labels[5]->GetText(), "2$(/)2");
    first->Destroy();
    second->Destroy();
    scene->Finalize();
}

namespace
{
// A project with three locations: "Here", whose hierarchy holds the indicator, and "There" and "Far", which
// are not loaded; a hint system of the test's own.
struct SIndicatorWorld : SPanelWorld
{
    SIndicatorWorld()
    {
        for (const char* name : {"Here", "There", "Far"})
            m_Nodes.push_back(m_ProjectHierarchy->CreateObject<CProject_Hierarchy>(name, m_Project));
        m_Hierarchy->SetProjectNode(m_Nodes[0]);
        m_Hints = Make<CListedHints>("Hints", m_Root);
        // Loaded as content loads it: it registers as the hint system then.
        m_Hints->OnLoad();
        m_Indicator = Widget<CLocationGroupResolvedIndicator>("Indicator");
        Listen(m_Indicator, "OnActionsFound");
        Listen(m_Indicator, "OnNoActionsFound");
    }
    // A group below the indicator, with pointers to the locations.
    void Group(const std::string& name, const std::vector<int>& locations)
    {
        auto group = Make<CHierarchyObject>(name, m_Indicator);
        int i = 0;
        for (int location : locations)
        {
            auto pointer = Make<CHierarchyPointer>(name + std::to_string(i++), group);
            pointer->SetTarget(m_Nodes[static_cast<size_t>(location)]);
        }
    }

    std::vector<std::shared_ptr<CProject_Hierarchy>> m_Nodes;
    std::shared_ptr<CListedHints> m_Hints;
    std::shared_ptr<CLocationGroupResolvedIndicator> m_Indicator;
};
} // namespace

// Checked on the first update and then once a second: with 0.4 s frames on updates 1, 4 and 7; the answer
// runs an action list only when it changes.
TEST(LocationGroupResolvedIndicator, ChecksOnceASecondAndRunsTheListOnAChange)
{
    SIndicatorWorld world;
    world.Group("Rooms", {1, 0});
    world.m_Indicator->OnLoad();
    world.m_Hints->m_Open.push_back(world.m_Hierarchy);
    std::vector<int> checked;
    for (int update = 1; update <= 7; ++update)
    {
        const size_t before = world.m_Hints->m_Asked.size();
        world.m_Indicator->Update(0.4f);
        if (world.m_Hints->m_Asked.size() != before)
            checked.push_back(update);
        if (update == 2)
            world.m_Hints->m_Open.clear();
    }
    EXPECT_EQ(checked, (std::vector<int>{1, 4, 7}));
    EXPECT_EQ(world.Recorded("Indicator.OnActionsFound"), 1);
    EXPECT_EQ(world.Recorded("Indicator.OnNoActionsFound"), 1);
    EXPECT_TRUE(world.m_Indicator->GetIndicate());
}

// Only the first group that holds the indicator's location is searched; a location of no group finds
// nothing, so a saved "indicate" false runs "OnNoActionsFound" at the first update and true runs nothing.
TEST(LocationGroupResolvedIndicator, SearchesOnlyTheFirstGroupHoldingItsLocation)
{
    {
        SIndicatorWorld world;
        world.Group("Elsewhere", {1, 2});
        world.Group("First", {2, 0});
        world.Group("Second", {0, 1});
        world.m_Indicator->OnLoad();
        world.m_Indicator->Update(0.1f);
        EXPECT_EQ(world.m_Hints->m_Asked, (std::vector<const CHierarchy*>{world.m_Hierarchy.get()}))
            << "the unloaded location is not asked, the second group not searched";
        EXPECT_TRUE(world.m_Indicator->GetIndicate());
    }
    for (const bool saved : {true, false})
    {
        SCOPED_TRACE(saved);
        SIndicatorWorld world;
        world.Group("Elsewhere", {1});
        EditFieldText(*world.m_Indicator, "indicate", saved ? "1" : "0");
        world.m_Indicator->OnLoad();
        world.m_Hints->m_Open.push_back(world.m_Hierarchy);
        world.m_Indicator->Update(0.1f);
        EXPECT_TRUE(world.m_Hints->m_Asked.empty());
        EXPECT_EQ(world.Recorded("Indicator.OnNoActionsFound"), saved ? 0 : 1);
        EXPECT_EQ(world.Recorded("Indicator.OnActionsFound"), 0);
        EXPECT_TRUE(world.m_Indicator->GetIndicate());
    }
}
