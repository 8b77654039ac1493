// Content filters, key triggers and level actions, counters and var offsets, the hierarchy switch
// controller, the sudden zoom and the eye.
#include <map>

#include <gtest/gtest.h>

#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/CContentFilters.h"
#include "core/Source/GameObjects/CCounter.h"
#include "core/Source/GameObjects/CHierarchyPointer.h"
#include "core/Source/GameObjects/CKeyTriggers.h"
#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/GameObjects/CSuddenZoom.h"
#include "core/Source/GameObjects/Extras/CExtrasPageContainer.h"
#include "core/Source/GameObjects/Switchers/CHierarchySwitcher.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/JSON/CJSONManager.h"
#include "core/Source/JSON/IJSONManager.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/gameobjects/GameObjectsTestSupport.h"

namespace Tovra::Test
{
namespace
{
// A "game.json" of the test's own, in place of the engine's while it lives.
class CTestGameJson final : public IJSONManager
{
public:
    // The manager in place is noted while this object is being built, so it has to be built before
    // it is installed; the other way round it would note itself and the engine's manager could not
    // be put back.
    CTestGameJson() : m_Previous(SceneServices().m_JSONManager) {}
    bool GetString(const std::string& name, std::string& value) override
    {
        // The lookup uses find and not the index operator, so asking for a missing name adds no
        // entry, returns false and leaves the caller's value as it was.
        auto found = m_Values.find(name);
        if (found == m_Values.end())
            return false;
        value = found->second;
        return true;
    }
    // Unlike GetString, this adds an empty entry for an unknown name, and a later GetString for
    // that name then returns true. The reference points into the map and holds until the entry is
    // erased.
    const std::string& GetValue(const std::string& name) override { return m_Values[name]; }
    // Arrays have no support here: the size is 0 for any name, so a caller that loops up to it
    // asks for no members.
    uint32_t GetArraySize(const std::string&) override { return 0; }
    std::string GetArrayMember(const std::string&, uint32_t, const std::string&) override { return {}; }
    void InsertJsonData(const std::string&) override {}

    std::map<std::string, std::string> m_Values;
    std::shared_ptr<IJSONManager> m_Previous;
};

// Installs the test's manager for the length of a block. The tests declare it before their
// SGameHierarchy, and since locals die in reverse order, the objects are gone before the former
// manager comes back.
struct SGameJsonScope
{
    SGameJsonScope() : m_Json(std::make_shared<CTestGameJson>()) { SceneServices().m_JSONManager = m_Json; }
    ~SGameJsonScope() { SceneServices().m_JSONManager = m_Json->m_Previous; }
    std::shared_ptr<CTestGameJson> m_Json;
};
} // namespace

TEST(ContentFilters, ContentFilterShowsByEditionAndTypeTwoNever)
{
    SGameHierarchy h;
    // The map is walked in key order, -1, 0, 1, 2, and each type gets its own filter and sign in
    // the one hierarchy. Only type 0 shows here; the negative type checks that a value outside the
    // known ones hides as well.
    for (const auto& [type, visible] : std::map<int, bool>{{0, true}, {1, false}, {2, false}, {-1, false}})
    {
        SCOPED_TRACE(type);
        auto filter = h.Make<CContentFilter>("Filter" + std::to_string(type));
        // The answer is read from a child, since a filter matters through the visibility of what
        // stands below it.
        auto sign = h.Make<CPanel>("Sign", filter);
        EditFieldText(*filter, "Content Type", std::to_string(type));
        // The project here is no collector's edition.
        EXPECT_EQ(sign->IsVisible(), visible);
    }
}

// The switch is on only for "1" and "true" in any case; the cleared filter shows for everything else.
TEST(ContentFilters, VarFilterFollowsTheGameJsonSwitchAtEachQuestion)
{
    SGameJsonScope json;
    SGameHierarchy h;
    auto filter = h.Make<CVarFilter>("Filter");
    auto sign = h.Make<CPanel>("Sign", filter);
    // Hidden by its own flag, this child must stay hidden in every case, also where the filter
    // lets its children show.
    auto hiddenChild = h.Make<CPanel>("Hidden", filter);
    hiddenChild->Hide();
    filter->SetVarName("show_sign");
    struct SCase
    {
        const char* value;
        bool on;
    };
    // A null value means the name is absent from the data, which the loop brings about by erasing
    // the entry; the other texts are stored as they stand.
    const SCase cases[] = {{nullptr, false}, {"", false},    {"0", false},   {"false", false},
                           {"yes", false},   {"1", true},    {"true", true}, {"TRUE", true}};
    for (const bool showIfTrue : {true, false})
    {
        EditFieldText(*filter, "Show children if var is true", showIfTrue ? "1" : "0");
        for (const SCase& c : cases)
        {
            SCOPED_TRACE(std::string(c.value ? c.value : "<missing>") + (showIfTrue ? " shown if true" : " cleared"));
            if (c.value)
                json.m_Json->m_Values["show_sign"] = c.value;
            else
                json.m_Json->m_Values.erase("show_sign");
            // The sign shows when the switch and the field agree. With "0" and the field cleared,
            // false == false gives visible; with "1" and the field cleared, true == false gives
            // hidden.
            EXPECT_EQ(sign->IsVisible(), c.on == showIfTrue);
            EXPECT_FALSE(hiddenChild->IsVisible()) << "a filter never shows a hidden descendant";
        }
    }
    // Without a project there is no game to filter for.
    SHierarchyHolder bare;
    // The cast is unchecked; it holds because the class record passed to CreateObject is that of
    // CVarFilter.
    auto loose = std::static_pointer_cast<CVarFilter>(bare->CreateObject("Filter", CVarFilter::GetStaticTypeInfo(), nullptr));
    loose->SetVarName("show_sign");
    json.m_Json->m_Values["show_sign"] = "0";
    EXPECT_TRUE(loose->IsVisible());
}

// The filter keeps the switch between questions: a change of the data, of the language (for a per-language
// value), of the manager or of the variable's name is still seen at the next question.
TEST(ContentFilters, VarFilterSeesEveryChangeThatMayMoveItsSwitch)
{
    // The manager's callback holds a reference to this string, so the string is declared first and
    // outlives the local pointer to the manager. Assigning to it later changes the language
    // without any call to the manager or the filter.
    std::string language = "en";
    auto real = std::make_shared<CJSONManager>("", [&language] { return language; });
    real->InsertJsonData(R"({"show_sign": "1", "by_language": {"en": "1", "de": "0"}})");
    // The manager is swapped by hand here and put back on the test's last line. The EXPECT checks
    // in between do not leave the function; an ASSERT among them could, and the tests that follow
    // would then run with this manager.
    const std::shared_ptr<IJSONManager> previous = SceneServices().m_JSONManager;
    SceneServices().m_JSONManager = real;
    SGameHierarchy h;
    auto filter = h.Make<CVarFilter>("Filter");
    auto sign = h.Make<CPanel>("Sign", filter);
    filter->SetVarName("show_sign");
    EXPECT_TRUE(sign->IsVisible());
    const uint64_t revision = real->GetRevision();
    EXPECT_EQ(real->GetRevision(), revision) << "steady while nothing changes";
    // The second insert replaces the value of show_sign but leaves by_language from the first one
    // in place, which the next step reads.
    real->InsertJsonData(R"({"show_sign": "0"})");
    EXPECT_FALSE(sign->IsVisible()) << "new data";
    filter->SetVarName("by_language");
    EXPECT_TRUE(sign->IsVisible()) << "another variable";
    // The variable's name and the data stay the same; only the chosen entry moves, from "1" under
    // en to "0" under de.
    language = "de";
    EXPECT_FALSE(sign->IsVisible()) << "another language";
    // This manager answers en and has a plain text for the same variable, so the sign can only
    // come back if the filter reads from the new manager and drops the switch it kept from the old
    // one.
    auto other = std::make_shared<CJSONManager>("", [] { return std::string("en"); });
    other->InsertJsonData(R"({"by_language": "true"})");
    SceneServices().m_JSONManager = other;
    EXPECT_TRUE(sign->IsVisible()) << "another manager";
    // If two managers could have equal revisions, the number alone would not tell a swap of
    // managers from no change at all.
    EXPECT_NE(other->GetRevision(), real->GetRevision()) << "managers never share a revision";
    SceneServices().m_JSONManager = previous;
}

// Both filters are asked directly, without children. The links filter is hidden while the data has
// no entry for it and shows as soon as one says "true"; the debug filter shows in a release build
// only once its field is cleared.
TEST(ContentFilters, ExternalLinksAndDebugFilters)
{
    SGameJsonScope json;
    SGameHierarchy h;
    auto links = h.Make<CExternalLinksFilter>("Links");
    auto debug = h.Make<CDebugFilter>("Debug");
    EXPECT_FALSE(links->IsVisible());
    json.m_Json->m_Values["allow_external_links"] = "true";
    EXPECT_TRUE(links->IsVisible());
    EXPECT_FALSE(debug->IsVisible()) << "the game runs as a release build";
    EditFieldText(*debug, "Show children if debug is enabled", "0");
    EXPECT_TRUE(debug->IsVisible());
}

TEST(ContentFilters, PlatformFilterRemoveDeletesItsChildrenInTheGameOnly)
{
    // The filter has two children, Ad and Link, and Ad has a child of its own, so the load can be
    // checked for removing whole branches and not just the first level.
    const std::string objects =
        Obj("Filter", "CPlatformFilter", Prop("Remove", "1"),
            Obj("Ad", "CPanel", "", Obj("AdText", "CPanel", "")) + Obj("Link", "CPanel", ""));
    {
        SGameHierarchy h;
        LoadMap(h, objects);
        auto filter = FindObjectNamed<CPlatformFilter>(*h.m_Hierarchy, "Filter");
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->GetChildCount(), 0u);
        // The child count covers direct children only; looking for AdText in the hierarchy shows
        // that the grandchild went with its parent.
        EXPECT_EQ(FindObjectNamed<CPanel>(*h.m_Hierarchy, "AdText"), nullptr);
    }
    {
        // The argument makes this an edited hierarchy. The same map is loaded, and the count of 2
        // stands for Ad and Link, as AdText belongs to Ad.
        SGameHierarchy edited(true);
        LoadMap(edited, objects);
        auto filter = FindObjectNamed<CPlatformFilter>(*edited.m_Hierarchy, "Filter");
        EXPECT_EQ(filter->GetChildCount(), 2u) << "an edited hierarchy keeps them";
    }
}

TEST(ContentFilters, CheatProfileFilterKeepsOneMonitorAndDropsItOnDestroy)
{
    SGameHierarchy h;
    auto filter = h.Make<CCheatProfileFilter>("Cheats");
    EXPECT_TRUE(filter->HasMonitor());
    // A further load must leave the filter with a monitor, whether or not it already has one.
    filter->OnLoad();
    EXPECT_TRUE(filter->HasMonitor());
    // Destroying takes the object out of the hierarchy, but the local pointer still holds it, so
    // it can be asked about its monitor afterwards.
    h->DestroyObject(filter);
    EXPECT_FALSE(filter->HasMonitor());
}

TEST(KeyTriggers, DefaultKeyTriggerNeverFiresClearedItFiresOnReleasingItsKey)
{
    SGameHierarchy h;
    auto trigger = h.Make<CKeyTrigger>("Skip");
    auto second = h.Make<CKeyTrigger>("Also");
    // Only the first trigger is probed. The second shows that it fired by its return value alone,
    // which is why the log at the end holds a single event.
    h.ProbeEvent(trigger, "OnKeyPressed");
    CCapturedLog log;
    EXPECT_FALSE(trigger->KeyboardKeyUp(CKeyTrigger::kDefaultKey));
    EXPECT_TRUE(FiredEvents(log).empty()) << "debug mode only, and the game is a release build";
    EditFieldText(*trigger, "Debug mode only", "0");
    EditFieldText(*second, "Debug mode only", "0");
    EXPECT_FALSE(trigger->KeyboardKeyDown(CKeyTrigger::kDefaultKey)) << "the press does nothing";
    // The neighbouring key checks that a cleared trigger still listens to its own key only.
    EXPECT_FALSE(trigger->KeyboardKeyUp(CKeyTrigger::kDefaultKey + 1));
    EXPECT_TRUE(FiredEvents(log).empty());
    EXPECT_TRUE(trigger->KeyboardKeyUp(CKeyTrigger::kDefaultKey));
    EXPECT_TRUE(second->KeyboardKeyUp(CKeyTrigger::kDefaultKey)) << "a second trigger on the key fires too";
    EXPECT_EQ(FiredEvents(log), std::vector<std::string>{"OnKeyPressed"});
}

TEST(KeyTriggers, BackButtonTriggerFiresOnKey132Only)
{
    SGameHierarchy h;
    auto back = h.Make<CBackButtonTrigger>("Back");
    h.ProbeEvent(back, "OnBackButtonKeyPressed");
    CCapturedLog log;
    // The false result and the single event in the log at the end together show that a release of
    // key 136 is left alone.
    EXPECT_FALSE(back->KeyboardKeyUp(136));
    EXPECT_TRUE(back->KeyboardKeyUp(CBackButtonTrigger::kBackKey));
    EXPECT_EQ(FiredEvents(log), std::vector<std::string>{"OnBackButtonKeyPressed"});
}

TEST(KeyTriggers, LevelActionsRaiseOnLevelEnterOnceUnlessAskedForEveryEntry)
{
    for (const bool once : {true, false})
    {
        SCOPED_TRACE(once ? "once" : "every entry");
        SGameHierarchy h;
        auto level = h.Make<CLevelActions>("Level");
        auto target = h.Make<CHierarchyObject>("Target");
        EditFieldText(*level, "On enter only once", once ? "1" : "0");
        ASSERT_TRUE(level->ConnectTriggerTo("On level enter", target.get(), "log"));
        CCapturedLog log;
        // Each visit is a full enter and leave, so the three entries are separate ones: one log
        // line with the field set, three with it cleared.
        for (int visit = 0; visit < 3; ++visit)
        {
            h->EnterLocation();
            h->LeaveLocation();
        }
        EXPECT_EQ(log.Count("Log for object 'Target'"), once ? 1 : 3);
    }
}

TEST(Counter, ThreeDecrementsFireOnExpiredOnceAtTheThird)
{
    SGameHierarchy h;
    auto counter = h.Make<CCounter>("Counter");
    AddCountingAction(h, counter, "OnExpired");
    // The call takes no hierarchy, so the firing counts are not kept in h; they are cleared so
    // that only this counter's firings are seen.
    ResetCountedFirings();
    for (int i = 0; i < 3; ++i)
        counter->Decrement();
    EXPECT_EQ(CountedFirings("OnExpired"), 0) << "disarmed at -1";
    EXPECT_EQ(counter->GetCount(), -1);
    // Setting the field arms the counter. The five decrements then go 3, 2, 1, 0 and stay at 0,
    // and the event comes on the step that reaches 0.
    EditFieldText(*counter, "Logic.Expired Counter", "3");
    std::vector<int> firedAfter;
    for (int i = 0; i < 5; ++i)
    {
        counter->Decrement();
        // The count is a running total, so 0, 0, 1, 1, 1 means one firing at the third decrement
        // and none at the fourth or fifth.
        firedAfter.push_back(CountedFirings("OnExpired"));
    }
    EXPECT_EQ(firedAfter, (std::vector<int>{0, 0, 1, 1, 1}));
    EXPECT_EQ(counter->GetCount(), 0);
}

TEST(VarOffset, MovesOnceWhileTheSwitchIsOnAndBackExactlyWhenOff)
{
    SGameJsonScope json;
    SGameHierarchy h;
    auto offset = h.Make<CVarOffset>("Offset");
    EditFieldText(*offset, "Var name", "moved");
    EditFieldText(*offset, "Offset", "10.5:-4");
    offset->SetPosition(vec2{100.0f, 50.0f});
    json.m_Json->m_Values["moved"] = "1";
    // The second visit finds the offset already added. Adding it again would give 121 and 42
    // instead of 110.5 and 46.
    for (int visit = 0; visit < 2; ++visit)
    {
        h->EnterLocation();
        h->LeaveLocation();
    }
    // The offset stays after the location is left. All the numbers used are exact in binary
    // floating point, so the positions can be compared without a tolerance.
    EXPECT_EQ(offset->GetPosition(), (vec2{110.5f, 46.0f}));
    EXPECT_TRUE(offset->IsOffsetAdded());
    json.m_Json->m_Values["moved"] = "";
    // The change of the switch is followed by an entry before the position is read; the offset is
    // applied and taken back on entering.
    h->EnterLocation();
    EXPECT_EQ(offset->GetPosition(), (vec2{100.0f, 50.0f}));
    EXPECT_FALSE(offset->IsOffsetAdded());
}

// A container collects its pages A above B above C; a page's chain runs from its top page down to it, a top
// page's is itself. A "Parent Page" link back into the chain ends the walk there, each page once, one line.
TEST(ExtrasPages, TheChainRunsFromTheTopPageAndACycleEndsItOnce)
{
    SGameHierarchy h;
    auto container = h.Make<CExtrasPageContainer>("Extras");
    auto a = h.Make<CExtrasPage>("A", container);
    auto b = h.Make<CExtrasPage>("B", a);
    auto c = h.Make<CExtrasPage>("C", b);
    // Pages are linked by the text of a GUID, not by their place in the hierarchy, so the links
    // are set here besides the nesting. Page A gets none and is therefore the top.
    EditFieldText(*b, "Parent Page", GuidToString(a->GetGuid()));
    EditFieldText(*c, "Parent Page", GuidToString(b->GetGuid()));
    EditFieldText(*container, "Default Page", GuidToString(a->GetGuid()));
    container->InitPages();
    EXPECT_EQ(container->GetPageCount(), 3u);
    std::vector<std::shared_ptr<CExtrasPage>> chain;
    EXPECT_TRUE(c->GetPageChain(chain));
    EXPECT_EQ(chain, (std::vector<std::shared_ptr<CExtrasPage>>{a, b, c}));
    // The vector still holds the three pages of the previous call, and the result must be A alone,
    // so GetPageChain replaces the contents instead of adding to them.
    EXPECT_TRUE(a->GetPageChain(chain));
    EXPECT_EQ(chain, (std::vector<std::shared_ptr<CExtrasPage>>{a}));

    // This closes the ring. From C the walk goes to B, then A, whose parent is C again; it stops
    // there, and the chain still reads A, B, C with a true result.
    EditFieldText(*a, "Parent Page", GuidToString(c->GetGuid()));
    CCapturedLog log;
    EXPECT_TRUE(c->GetPageChain(chain));
    EXPECT_EQ(chain, (std::vector<std::shared_ptr<CExtrasPage>>{a, b, c})) << "no page twice";
    EXPECT_EQ(log.Count("Parent Page cycle at"), 1);
    // Showing a page must also come to an end with the ring in place; an endless walk would hang
    // the test here.
    EXPECT_TRUE(container->ShowPage(c, true)) << "showing a page of the cycle ends";
}

TEST(HierarchySwitchController, SwitchesOnlyAtTheEndsOfTheProgress)
{
    SGameHierarchy h;
    auto controller = h.Make<CHierarchySwitchController>("Controller");
    auto back = h.Make<CHierarchySwitcher>("Back");
    auto map = h.Make<CHierarchySwitcher>("Map");
    for (const float progress : {0.0f, 1.0f})
        controller->ApplyProgress(progress, nullptr); // no switchers set: nothing, no error
    controller->SetSwitchers(back, map);
    // Progress strictly between 0 and 1 uses neither switcher, however close it is to an end.
    for (const float progress : {0.001f, 0.5f, 0.999f})
        controller->ApplyProgress(progress, nullptr);
    EXPECT_FALSE(back->HasBeenUsed());
    EXPECT_FALSE(map->HasBeenUsed());
    // Values beyond the ends count as the ends: -0.5 uses the first switcher as 0 would, and 1.5
    // below uses the second as 1 would.
    controller->ApplyProgress(-0.5f, nullptr);
    EXPECT_TRUE(back->HasBeenUsed());
    EXPECT_FALSE(map->HasBeenUsed());
    controller->ApplyProgress(1.5f, nullptr);
    EXPECT_TRUE(map->HasBeenUsed());
    EXPECT_EQ(controller->GetDuration(), 0.0f);
    auto pointer = h.Make<CHierarchyPointer>("Pointer");
    EXPECT_EQ(pointer->GetTarget(), nullptr);
}

// Each call clears one obstacle and meets the next: no scene, then no scenario, then already
// running. A refusal returns false with one log line naming the object's path, and does not leave
// the zoom started, since the third attempt on the same object succeeds.
TEST(SuddenZoom, RefusesWhenRunningWithoutSceneOrWithoutScenario)
{
    SGameHierarchy h;
    auto loose = h.Make<CSuddenZoom>("Loose");
    CCapturedLog log;
    EXPECT_FALSE(loose->StartSuddenZoom());
    EXPECT_EQ(log.CountLine("SuddenZoom " + loose->GetPath() + " can not find scene!"), 1);
    auto scene = h.Make<CBaseScene2D>("Scene");
    auto zoom = h.Make<CSuddenZoom>("Zoom", scene);
    EXPECT_FALSE(zoom->StartSuddenZoom());
    EXPECT_EQ(log.CountLine("SuddenZoom " + zoom->GetPath() + " hasn't scenario!"), 1);
    zoom->SetScenario(h.Make<CScenario>("Scenario", scene));
    EXPECT_TRUE(zoom->StartSuddenZoom());
    EXPECT_FALSE(zoom->StartSuddenZoom());
    EXPECT_EQ(log.CountLine("SuddenZoom " + zoom->GetPath() + " already started!"), 1);
    EXPECT_TRUE(zoom->IsStarted());
}

// The view is put back exactly, the cursor layer and the input filter are released; also when the location
// is left or the scenario is lost before the end, where nothing else would give the input back.
TEST(SuddenZoom, TheViewComesBackExactlyAndTheHoldIsReleasedOnEveryEnd)
{
    enum EEnd
    {
        kScenarioEnd,
        kLeave,
        kScenarioLost,
        kDestroy,
    };
    // Each way of ending gets a fresh hierarchy, so nothing held or moved in one pass can hide a
    // fault in the next.
    for (const EEnd end : {kScenarioEnd, kLeave, kScenarioLost, kDestroy})
    {
        SCOPED_TRACE(end);
        SGameHierarchy h;
        auto scene = h.Make<CBaseScene2D>("Scene");
        // The position is away from the origin and has fractions, so a view merely reset to zero
        // or rounded would not pass for one that was put back.
        scene->SetViewPosition(vec2{12.5f, 7.25f});
        const vec2 size = scene->GetViewSize();
        auto scenario = h.Make<CScenario>("Scenario", scene);
        auto zoom = h.Make<CSuddenZoom>("Zoom", scene);
        h.ProbeEvent(zoom, "OnEnd");
        zoom->SetScenario(scenario);
        zoom->SetZoom(vec2{300.0f, 200.0f}, 2.0f);
        // The location is entered before the zoom starts, so that the case of leaving it has
        // something to leave.
        h->EnterLocation();
        ASSERT_TRUE(zoom->StartSuddenZoom());
        // There may be no cursor service in the test's surroundings; the cursor checks are then
        // skipped and the view checks still run.
        std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor;
        if (cursor)
        {
            // GetCursor reports the layer it was asked for while the zoom holds it; after the end
            // the same question must give a different layer.
            EXPECT_EQ(cursor->GetCursor(CSuddenZoom::kCursorLayer).layer, CSuddenZoom::kCursorLayer);
        }
        zoom->Update(0.1f);
        EXPECT_NE(scene->GetViewSize(), size) << "zoomed in";
        // The capture starts after the zoom has begun, so the log can hold only what the end
        // itself raises.
        CCapturedLog log;
        switch (end)
        {
        case kScenarioEnd:
            // Firing the scenario's own trigger stands in for playing it through to its last
            // frame.
            scenario->FireTrigger("OnEnd");
            break;
        case kLeave:
            h->LeaveLocation();
            break;
        case kScenarioLost:
            h->DestroyObject(scenario);
            // After the scenario is destroyed the zoom gets one more update, and the release is
            // checked only after it; the other cases are checked without a further update.
            zoom->Update(0.1f);
            break;
        case kDestroy:
            // The local pointer keeps the destroyed zoom alive, so it can still be asked for its
            // state and called below.
            h->DestroyObject(zoom);
            break;
        }
        EXPECT_FALSE(zoom->IsStarted());
        EXPECT_EQ(scene->GetViewPosition(), (vec2{12.5f, 7.25f}));
        EXPECT_EQ(scene->GetViewSize(), size);
        if (cursor)
        {
            EXPECT_NE(cursor->GetCursor(CSuddenZoom::kCursorLayer).layer, CSuddenZoom::kCursorLayer);
        }
        // Only a scenario that reaches its end raises OnEnd; leaving, losing the scenario and
        // destroying the zoom put the view back silently.
        EXPECT_EQ(FiredEvents(log), end == kScenarioEnd ? std::vector<std::string>{"OnEnd"} : std::vector<std::string>{});
        // An end without a start does nothing.
        zoom->OnScenarioEnd();
        // The extra call must not raise a second event, so the count stays at 1 after a proper end
        // and at 0 after the others.
        EXPECT_EQ(FiredEvents(log).size(), end == kScenarioEnd ? 1u : 0u);
    }
}

TEST(EyeObject, PupilFollowsThePointerInsideTheRadiusAndStopsAtItsEdge)
{
    struct SCase
    {
        vec2 pointer;
        float radius;
        vec2 expected;
    };
    const vec2 eye{100.0f, 100.0f};
    // In the third case the pointer is off by (30, 40), a distance of 50; with radius 25 the
    // offset is halved to (15, 20), which gives (115, 120). A pointer right on the eye has
    // distance 0 and must not lead to a division by it. A negative radius acts as 0 and keeps the
    // pupil at the centre, even with the pointer 60 away.
    const SCase cases[] = {
        {{110.0f, 100.0f}, 50.0f, {110.0f, 100.0f}},
        {{100.0f, 200.0f}, 50.0f, {100.0f, 150.0f}},
        {{130.0f, 140.0f}, 25.0f, {115.0f, 120.0f}},
        {{100.0f, 100.0f}, 50.0f, {100.0f, 100.0f}},
        {{100.0f, 100.0f}, 0.0f, {100.0f, 100.0f}},
        {{100.0f, 100.0f}, -5.0f, {100.0f, 100.0f}},
        {{160.0f, 100.0f}, -5.0f, {100.0f, 100.0f}},
    };
    for (const SCase& c : cases)
    {
        const vec2 target = CEyeObject::PupilTarget(eye, c.pointer, c.radius);
        // The limit at the edge goes through a scaled distance, so the results are compared with a
        // small tolerance rather than exactly.
        EXPECT_NEAR(target.x, c.expected.x, 1e-4f) << c.pointer.x << "," << c.pointer.y << " r " << c.radius;
        EXPECT_NEAR(target.y, c.expected.y, 1e-4f) << c.pointer.x << "," << c.pointer.y << " r " << c.radius;
    }
}
} // namespace Tovra::Test
