// The achievement panels, the notification position pairs and the collectibles with their panels: what a
// panel shows of its achievements, when it raises "OnProgressChanged", and what a collectible never does.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Include/RTTI/RttiMacros.h"
#include "core/Source/FeaturePack/IAchievementsService.h"
#include "core/Source/FeaturePack/ICredentialsService.h"
#include "core/Source/FeaturePack/IFeaturePack.h"
#include "tests/support/RecordingFeaturePack.h"
#include "core/Source/GameObjects/Achievements/CAchievementGroupPanel.h"
#include "core/Source/GameObjects/Achievements/CAchievementItemPanel.h"
#include "core/Source/GameObjects/Achievements/CCollectible.h"
#include "core/Source/GameObjects/Achievements/CCollectibleGroupPanel.h"
#include "core/Source/GameObjects/Achievements/CCollectibleItemPanel.h"
#include "core/Source/GameObjects/Achievements/CEventAchievement.h"
#include "core/Source/GameObjects/Achievements/CServiceNotificationPositionPair.h"
#include "core/Source/GameObjects/Actions/CAchievementActions.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CTrigger.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Widgets/CProgressBar.h"
#include "tests/achievements/PanelWorld.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/SceneEnvironmentScope.h"

namespace Tovra
{
// Notes the fields whose change the pair hears of, to see which changes it announces itself.
class CHeardPositionPair : public CServiceNotificationPositionPair
{
    TV_RTTI_CLASS(CHeardPositionPair, CServiceNotificationPositionPair)

public:
    void OnPropertyChange(const CClassField* field) override
    {
        if (field != nullptr)
            m_Heard.emplace_back(field->GetName());
        CServiceNotificationPositionPair::OnPropertyChange(field);
    }
    std::vector<std::string> m_Heard;
};
TV_RTTI_IMPLEMENT(CHeardPositionPair, 0)

bool CHeardPositionPair::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace Tovra

using namespace Tovra;
using namespace Tovra::Test;

namespace
{
// An item panel with everything it drives, and four visualisations.
struct SItemPanel
{
    explicit SItemPanel(SPanelWorld& world, const std::string& name = "Panel")
    {
        m_Achievement = world.Make<CEventAchievement>(name + "Achievement");
        m_Panel = world.Widget<CAchievementItemPanel>(name);
        m_Locked = world.Widget<CPanel>(name + "Locked");
        m_Unlocked = world.Widget<CPanel>(name + "Unlocked");
        m_Bar = world.Widget<CProgressBar>(name + "Bar");
        m_Label = world.Widget<CLabel>(name + "Label");
        m_Icon = world.Widget<CPanel>(name + "Posted");
        for (int i = 0; i < 4; ++i)
            m_Visualizations.push_back(world.Widget<CPanel>(name + "Step" + std::to_string(i)));
        SPanelWorld::Refer(*m_Panel, "Achievement", m_Achievement);
        SPanelWorld::Refer(*m_Panel, "Locked Content", m_Locked);
        SPanelWorld::Refer(*m_Panel, "Unlocked Content", m_Unlocked);
        SPanelWorld::Refer(*m_Panel, "Progress Bar", m_Bar);
        SPanelWorld::Refer(*m_Panel, "Progress Label", m_Label);
        SPanelWorld::Refer(*m_Panel, "Was Posted Icon", m_Icon);
        SPanelWorld::ReferList(*m_Panel, "Progress Visualizations",
                               {m_Visualizations[0], m_Visualizations[1], m_Visualizations[2], m_Visualizations[3]});
        EditFieldText(*m_Panel, "Progress Max Value", "10");
    }
    std::vector<bool> Shown() const
    {
        std::vector<bool> shown;
        for (const std::shared_ptr<CPanel>& step : m_Visualizations)
            shown.push_back(step->IsVisibleLocal());
        return shown;
    }

    std::shared_ptr<CEventAchievement> m_Achievement;
    std::shared_ptr<CAchievementItemPanel> m_Panel;
    std::shared_ptr<CPanel> m_Locked;
    std::shared_ptr<CPanel> m_Unlocked;
    std::shared_ptr<CProgressBar> m_Bar;
    std::shared_ptr<CLabel> m_Label;
    std::shared_ptr<CPanel> m_Icon;
    std::vector<std::shared_ptr<CPanel>> m_Visualizations;
};
} // namespace

// The count is the progress scaled to the maximum and rounded half up; the label is routed through the
// dictionary; the bar takes the progress unscaled; visualisation "count" alone, or all up to it.
TEST(AchievementItemPanel, ShowsTheRoundedCountInLabelBarAndVisualizations)
{
    struct SCase
    {
        float m_Progress;
        const char* m_Max;
        bool m_Progressive;
        const char* m_Label;
        std::vector<bool> m_Shown;
    };
    const SCase cases[] = {
        {0.25f, "10", false, "3/10", {false, false, false, true}},
        {0.249f, "10", false, "2/10", {false, false, true, false}},
        {0.3f, "10", true, "3/10", {true, true, true, true}},
        {0.2f, "10", true, "2/10", {true, true, true, false}},
        {0.8f, "10", false, "8/10", {false, false, false, false}},
        {0.8f, "10", true, "8/10", {true, true, true, true}},
        {0.9f, "0", false, "0/0", {true, false, false, false}},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.m_Label);
        SPanelWorld world;
        SItemPanel item(world);
        EditFieldText(*item.m_Panel, "Progress Max Value", test.m_Max);
        EditFieldText(*item.m_Panel, "Progressive Visualization", test.m_Progressive ? "1" : "0");
        item.m_Achievement->SetProgress(test.m_Progress);
        item.m_Panel->GenerateList();
        EXPECT_EQ(item.m_Label->GetText(), test.m_Label);
        EXPECT_TRUE(item.m_Label->IsTranslated());
        EXPECT_FLOAT_EQ(item.m_Bar->GetValue(), test.m_Progress);
        EXPECT_EQ(item.Shown(), test.m_Shown);
        EXPECT_TRUE(item.m_Panel->IsVisibleLocal());
    }
}

// The same widget at a shown and a hidden index stays visible; an unresolved entry is passed over.
TEST(AchievementItemPanel, AWidgetListedTwiceStaysVisibleWhenOneIndexIsCurrent)
{
    SPanelWorld world;
    SItemPanel item(world);
    SPanelWorld::ReferList(*item.m_Panel, "Progress Visualizations",
                           {item.m_Visualizations[0], nullptr, item.m_Visualizations[0], item.m_Visualizations[1]});
    item.m_Achievement->SetProgress(0.2f);
    item.m_Panel->GenerateList();
    EXPECT_TRUE(item.m_Visualizations[0]->IsVisibleLocal());
    EXPECT_FALSE(item.m_Visualizations[1]->IsVisibleLocal());
}

// Hidden: the panel goes invisible and everything it drives keeps its state; completed: unlocked shows
// (raising its "OnShow"), locked hides, and only on a real change.
TEST(AchievementItemPanel, HiddenHidesOnlyThePanelCompletedSwapsTheContents)
{
    SPanelWorld world;
    SItemPanel item(world);
    world.Record(item.m_Unlocked, {"OnShow", "OnHide"});
    world.Record(item.m_Locked, {"OnShow", "OnHide"});
    item.m_Achievement->SetProgress(0.5f);
    item.m_Panel->GenerateList();
    EXPECT_FALSE(item.m_Unlocked->IsVisibleLocal());
    EXPECT_TRUE(item.m_Locked->IsVisibleLocal());
    EXPECT_EQ(world.Recorded("PanelUnlocked.OnHide"), 1);

    EditFieldText(*item.m_Achievement, "Description.Hidden", "1");
    item.m_Achievement->SetProgress(1.0f);
    item.m_Label->SetText("kept");
    item.m_Bar->SetValue(0.125f);
    item.m_Panel->GenerateList();
    EXPECT_FALSE(item.m_Panel->IsVisibleLocal());
    EXPECT_EQ(item.m_Label->GetText(), "kept");
    EXPECT_FLOAT_EQ(item.m_Bar->GetValue(), 0.125f);
    EXPECT_TRUE(item.m_Locked->IsVisibleLocal());
    EXPECT_FALSE(item.m_Unlocked->IsVisibleLocal());

    EditFieldText(*item.m_Achievement, "Description.Hidden", "0");
    item.m_Panel->GenerateList();
    item.m_Panel->GenerateList();
    EXPECT_TRUE(item.m_Panel->IsVisibleLocal());
    EXPECT_TRUE(item.m_Unlocked->IsVisibleLocal());
    EXPECT_FALSE(item.m_Locked->IsVisibleLocal());
    EXPECT_EQ(world.Recorded("PanelUnlocked.OnShow"), 1);
    EXPECT_EQ(world.Recorded("PanelLocked.OnHide"), 1);
}

// "OnProgressChanged" fires once per rise of the count and per panel, trigger first, since each panel keeps
// its own count in the achievement; with maximum 0 it counts in one step.
TEST(AchievementItemPanel, ProgressChangedOncePerRiseAndPerPanel)
{
    SPanelWorld world;
    SItemPanel first(world, "First");
    auto second = world.Widget<CAchievementItemPanel>("Second");
    SPanelWorld::Refer(*second, "Achievement", first.m_Achievement);
    EditFieldText(*second, "Progress Max Value", "10");
    world.Record(first.m_Panel, {"OnProgressChanged"});
    world.Record(second, {"OnProgressChanged"});

    first.m_Panel->CheckProgressChange();
    EXPECT_EQ(world.Recorded("First.OnProgressChanged"), 0);
    first.m_Achievement->SetProgress(0.3f);
    for (int i = 0; i < 3; ++i)
    {
        first.m_Panel->CheckProgressChange();
        second->CheckProgressChange();
    }
    EXPECT_EQ(world.Recorded("First.OnProgressChanged"), 1);
    EXPECT_EQ(world.Recorded("Second.OnProgressChanged"), 1);
    first.m_Achievement->SetProgress(0.4f);
    first.m_Panel->CheckProgressChange();
    EXPECT_EQ(world.Recorded("First.OnProgressChanged"), 2);
    EXPECT_EQ(world.Recorded("Second.OnProgressChanged"), 1);

    SItemPanel steps(world, "Steps");
    EditFieldText(*steps.m_Panel, "Progress Max Value", "0");
    world.Record(steps.m_Panel, {"OnProgressChanged"});
    for (float progress : {0.2f, 0.49f, 0.5f, 0.9f, 1.0f})
    {
        steps.m_Achievement->SetProgress(progress);
        steps.m_Panel->CheckProgressChange();
        EXPECT_EQ(world.Recorded("Steps.OnProgressChanged"), progress < 0.5f ? 0 : 1) << progress;
    }
    steps.m_Panel->GenerateList();
    EXPECT_EQ(steps.m_Label->GetText(), "0/0");
}

// Posting ORs bit 2 into the achievement's "WasPosted" and shows the icon; any posted bit shows it later.
TEST(AchievementItemPanel, StorePostMarksTheAchievementAndShowsTheIcon)
{
    SPanelWorld world;
    SItemPanel item(world);
    item.m_Achievement->AddWasPosted(1);
    item.m_Icon->SetVisible(false);
    EXPECT_TRUE(item.m_Panel->StorePost());
    EXPECT_EQ(item.m_Achievement->GetWasPosted(), 3);
    EXPECT_TRUE(item.m_Icon->IsVisibleLocal());

    SItemPanel fresh(world, "Fresh");
    fresh.m_Panel->GenerateList();
    EXPECT_FALSE(fresh.m_Icon->IsVisibleLocal());
    fresh.m_Achievement->AddWasPosted(1);
    fresh.m_Panel->GenerateList();
    EXPECT_TRUE(fresh.m_Icon->IsVisibleLocal());
}

// Without its achievement a panel says so with its path and changes nothing; posting fails.
TEST(AchievementItemPanel, WithoutAchievementLogsAndChangesNothing)
{
    SPanelWorld world;
    auto panel = world.Widget<CAchievementItemPanel>("Lonely");
    auto label = world.Widget<CLabel>("LonelyLabel");
    SPanelWorld::Refer(*panel, "Progress Label", label);
    label->SetText("before");
    CCapturedLog log;
    panel->GenerateList();
    panel->CheckProgressChange();
    EXPECT_EQ(log.CountLine("No target achievement selected for presentation: " + panel->GetPath()), 2);
    EXPECT_EQ(label->GetText(), "before");
    EXPECT_FALSE(panel->StorePost());
    EXPECT_EQ(log.CountLine("Error storing post information to Achievement in panel"), 1);
}

// It refreshes when it becomes visible and on each of the next two frames, and not on creation or later.
TEST(AchievementItemPanel, RefreshesOnShowingAndOnTheNextTwoFrames)
{
    SPanelWorld world;
    SItemPanel item(world);
    item.m_Achievement->SetProgress(0.5f);
    EXPECT_EQ(item.m_Label->GetText(), "") << "creation alone does not refresh";
    item.m_Panel->SetVisible(false);
    item.m_Panel->SetVisible(true);
    EXPECT_EQ(item.m_Label->GetText(), "5/10");
    for (const char* expected : {"6/10", "7/10", "7/10"})
    {
        item.m_Achievement->SetProgress(item.m_Achievement->GetProgress() + 0.1f);
        item.m_Panel->RefreshRenderState();
        EXPECT_EQ(item.m_Label->GetText(), expected);
    }
    item.m_Panel->EnterLocation();
    EXPECT_EQ(item.m_Label->GetText(), "8/10");
}

// The fonts of the progress labels gather the glyphs a count can show.
TEST(AchievementPanels, GatherTheProgressGlyphsOfTheirLabelFont)
{
    SPanelWorld world;
    SItemPanel item(world);
    item.m_Label->SetFontName("digits");
    auto group = world.Widget<CAchievementGroupPanel>("Group");
    SPanelWorld::Refer(*group, "Progress Label", item.m_Label);
    for (CWidget* panel : {static_cast<CWidget*>(item.m_Panel.get()), static_cast<CWidget*>(group.get())})
    {
        std::vector<std::pair<std::string, std::string>> texts;
        panel->GatherFontTexts(texts);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), std::make_pair(std::string("digits"),
                                                                        std::string("0123456789/"))),
                  1);
    }
}

// A hierarchy loaded to inspect its content keeps its panels untouched.
TEST(AchievementPanels, InspectionHierarchiesAreLeftAlone)
{
    SPanelWorld world;
    std::shared_ptr<CHierarchy> inspected = CHierarchy::Create(true, false);
    auto root = inspected->CreateObject<CHierarchyRoot>("inspected", nullptr);
    auto panel = inspected->CreateObject<CAchievementItemPanel>("Panel", root);
    auto label = inspected->CreateObject<CLabel>("Label", root);
    SPanelWorld::Refer(*panel, "Progress Label", label);
    CCapturedLog log;
    panel->GenerateList();
    panel->CheckProgressChange();
    EXPECT_EQ(log.Count("No target achievement"), 0);
    EXPECT_EQ(label->GetText(), "");
    inspected->Finalize();
}

// Five entries, one hidden, one unresolved, two of the other three completed: 2/3 and still locked; an
// empty list 0/0; all counted completed unlock; the event fires once a call however many completed.
TEST(AchievementGroupPanel, CountsTheCompletedOfTheListedVisibleAchievements)
{
    SPanelWorld world;
    auto group = world.Widget<CAchievementGroupPanel>("Group");
    auto bar = world.Widget<CProgressBar>("Bar");
    auto label = world.Widget<CLabel>("Label");
    auto locked = world.Widget<CPanel>("Locked");
    auto unlocked = world.Widget<CPanel>("Unlocked");
    SPanelWorld::Refer(*group, "Progress Bar", bar);
    SPanelWorld::Refer(*group, "Progress Label", label);
    SPanelWorld::Refer(*group, "Locked Content", locked);
    SPanelWorld::Refer(*group, "Unlocked Content", unlocked);
    world.Record(group, {"OnProgressChanged"});

    group->GenerateList();
    EXPECT_EQ(label->GetText(), "0/0");
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.0f);
    EXPECT_TRUE(locked->IsVisibleLocal());

    std::vector<std::shared_ptr<CEventAchievement>> entries;
    for (const char* name : {"A", "B", "C", "Hidden"})
        entries.push_back(world.Make<CEventAchievement>(name));
    EditFieldText(*entries[3], "Description.Hidden", "1");
    entries[3]->SetProgress(1.0f);
    entries[0]->SetProgress(1.0f);
    entries[1]->SetProgress(1.0f);
    SPanelWorld::ReferList(*group, "Achievements", {entries[0], entries[3], nullptr, entries[1], entries[2]});
    group->GenerateList();
    EXPECT_EQ(label->GetText(), "2/3");
    EXPECT_FLOAT_EQ(bar->GetValue(), 2.0f / 3.0f);
    EXPECT_TRUE(locked->IsVisibleLocal());
    EXPECT_FALSE(unlocked->IsVisibleLocal());

    group->CheckProgressChange();
    group->CheckProgressChange();
    EXPECT_EQ(world.Recorded("Group.OnProgressChanged"), 1);
    entries[2]->SetProgress(1.0f);
    group->CheckProgressChange();
    EXPECT_EQ(world.Recorded("Group.OnProgressChanged"), 2);
    group->GenerateList();
    EXPECT_EQ(label->GetText(), "3/3");
    EXPECT_FLOAT_EQ(bar->GetValue(), 1.0f);
    EXPECT_TRUE(unlocked->IsVisibleLocal());
    EXPECT_FALSE(locked->IsVisibleLocal());
}

// Steam offers no middle positions: choosing it moves one to the first other position and announces it.
TEST(ServiceNotificationPositionPair, SteamMovesAMiddlePositionToTopLeft)
{
    struct SCase
    {
        const char* m_Position;
        int32_t m_Expected;
        bool m_Announced;
    };
    const SCase cases[] = {{"5", ENotificationPosition::TopLeft, true},
                           {"4", ENotificationPosition::TopLeft, true},
                           {"3", ENotificationPosition::BottomRight, false}};
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.m_Position);
        SPanelWorld world;
        auto pair = world.Make<CHeardPositionPair>("Pair", world.m_Root);
        EditFieldText(*pair, "Position", test.m_Position);
        pair->m_Heard.clear();
        EditFieldText(*pair, "Service", std::to_string(Credentials::TypeSteam));
        EXPECT_EQ(pair->GetPosition(), test.m_Expected);
        const std::vector<std::string> heard = test.m_Announced ? std::vector<std::string>{"Service", "Position"}
                                                                : std::vector<std::string>{"Service"};
        EXPECT_EQ(pair->m_Heard, heard);
    }
    // Already Steam: a middle position chosen afterwards is not corrected.
    SPanelWorld world;
    auto pair = world.Make<CServiceNotificationPositionPair>("Pair", world.m_Root);
    EditFieldText(*pair, "Service", std::to_string(Credentials::TypeSteam));
    EditFieldText(*pair, "Position", "4");
    EXPECT_EQ(pair->GetPosition(), ENotificationPosition::TopMiddle);
}

namespace
{
class CPositionedService final : public IAchievementsService
{
public:
    std::shared_ptr<IAchievement> GetAchievement(const std::string&) override { return {}; }
    void ReleaseAchievement(const std::shared_ptr<IAchievement>&) override {}
    void ResetAll() override {}
    void SetProfileMonitor(const std::shared_ptr<IProfileMonitor>&) override {}
    void SetNotificationPosition(int32_t position) override { m_Positions.push_back(position); }
    std::vector<int32_t> m_Positions;
};

// Signs in to Steam only; the kind-less service stands for the one a pack has without credentials.
class CSteamPack final : public IFeaturePack
{
public:
    std::shared_ptr<ICredentialsService> GetCredentialsService(Credentials::Type kind) override
    {
        return kind == Credentials::TypeSteam ? m_SignIn : nullptr;
    }
    std::shared_ptr<IAchievementsService> GetAchievementsService(std::shared_ptr<ICredentialsService> credentials) override
    {
        const int32_t kind = credentials ? credentials->GetType() : 0;
        return kind == Credentials::TypeSteam ? m_Steam : kind == 0 ? m_KindLess : nullptr;
    }
    std::shared_ptr<CSignedInCredentials> m_SignIn = std::make_shared<CSignedInCredentials>(Credentials::TypeSteam);
    std::shared_ptr<CPositionedService> m_Steam = std::make_shared<CPositionedService>();
    std::shared_ptr<CPositionedService> m_KindLess = std::make_shared<CPositionedService>();
};
} // namespace

// The settings hand each pair's position to the achievements service of the pair's sign-in service; a pair
// whose service the pack lacks is passed over, and so is every pair without a feature pack.
TEST(ServiceNotificationPositionPair, SettingsHandPositionsToTheServicesThatExist)
{
    SAchievementWorld world;
    auto steam = world.m_ProjectHierarchy->CreateObject<CServiceNotificationPositionPair>(
        "Notification Positions_Steam", world.m_Node);
    auto gameCenter = world.m_ProjectHierarchy->CreateObject<CServiceNotificationPositionPair>(
        "Notification Positions_GameCenter", world.m_Node);
    EditFieldText(*steam, "Service", std::to_string(Credentials::TypeSteam));
    EditFieldText(*steam, "Position", "3");
    EditFieldText(*gameCenter, "Service", "1");
    EditFieldText(*gameCenter, "Position", "1");
    world.m_Node->ApplyNotificationPositions();

    auto pack = std::make_shared<CSteamPack>();
    CSceneServiceScope<std::shared_ptr<IFeaturePack>> scope(SceneServices().m_FeaturePack, pack);
    EXPECT_EQ(steam->GetCredentialsService(), pack->m_SignIn);
    EXPECT_EQ(gameCenter->GetCredentialsService(), nullptr);
    world.m_Node->ApplyNotificationPositions();
    EXPECT_EQ(pack->m_Steam->m_Positions, std::vector<int32_t>{3});
    EXPECT_TRUE(pack->m_KindLess->m_Positions.empty());
}

// Count 3: "OnCollected" at the third collect only; the completed collectible is neither queued for the
// presentation nor reported again.
TEST(Collectible, FiresOnCollectedAtTheCountAndIsNeverPresented)
{
    SPanelWorld world;
    auto feather = world.Make<CCollectible>("Feather");
    EditFieldText(*feather, "Repetition.Count", "3");
    world.Record(feather, {"OnCollected"});
    // A collectible is "Unique": each collect comes from an action of its own.
    for (int i = 1; i <= 4; ++i)
    {
        SCOPED_TRACE(i);
        auto pick = world.Make<CCollectCollectibleAction>("Pick" + std::to_string(i), world.m_Root);
        pick->SetTarget(feather);
        EXPECT_TRUE(pick->FireAction());
        world.Drain();
        EXPECT_EQ(world.Recorded("Feather.OnCollected"), i >= 3 ? 1 : 0);
    }
    EXPECT_TRUE(feather->IsCompleted());
    EXPECT_EQ(world.m_Container->GetPresentationQueueSize(), 0u);
    EXPECT_TRUE(feather->IsLocalOnly());
}

// The presentation flags are forced: an edit that turns them on reverts at once, the other way is allowed
// and changes nothing, and a file that stored them on loads with them off.
TEST(Collectible, PresentationFlagsStayOffWhetherEditedOrLoaded)
{
    SPanelWorld world;
    auto feather = world.Make<CCollectible>("Feather");
    EXPECT_FALSE(feather->IsPresentedOnCompletion());
    EXPECT_FALSE(feather->IsPresentationEnabled());
    EditFieldText(*feather, "Description.Present On Completion", "1");
    EditFieldText(*feather, "General.No Presentation", "0");
    EXPECT_FALSE(feather->IsPresentedOnCompletion());
    EXPECT_FALSE(feather->IsPresentationEnabled());
    EditFieldText(*feather, "Description.Present On Completion", "0");
    EditFieldText(*feather, "General.No Presentation", "1");
    EXPECT_FALSE(feather->IsPresentedOnCompletion());
    EXPECT_FALSE(feather->IsPresentationEnabled());

    auto loaded = world.Make<CCollectible>("Loaded");
    world.m_Hierarchy->LoadFromNode(
        ParseXmlText("<HIERARCHY><OBJECT NAME=\"Stored\" CLASSNAME=\"CCollectible\"><SCHEMA>"
                     "<PROPERTY NAME=\"Description.Present On Completion\">1</PROPERTY>"
                     "<PROPERTY NAME=\"General.No Presentation\">0</PROPERTY>"
                     "<PROPERTY NAME=\"Already seen\">1</PROPERTY>"
                     "</SCHEMA></OBJECT></HIERARCHY>"),
        world.m_Container, nullptr);
    auto stored = FindObjectNamed<CCollectible>(*world.m_Hierarchy, "Stored");
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->IsPresentedOnCompletion());
    EXPECT_FALSE(stored->IsPresentationEnabled());
    EXPECT_TRUE(stored->IsAlreadySeen());
}

// "OnFirstShow" runs at the first entry after completion, once for the collectible across its panels;
// before completion nothing runs and "Already seen" stays false. "Achievement" follows "Collectible".
TEST(CollectibleItemPanel, FirstShowOnceAcrossPanelsAfterCompletion)
{
    SPanelWorld world;
    auto feather = world.Make<CCollectible>("Feather");
    auto first = world.Widget<CCollectibleItemPanel>("First");
    auto second = world.Widget<CCollectibleItemPanel>("Second");
    for (const std::shared_ptr<CCollectibleItemPanel>& panel : {first, second})
    {
        SPanelWorld::Refer(*panel, "Collectible", feather);
        EXPECT_EQ(panel->GetAchievement(), feather);
        world.Listen(panel, "OnFirstShow");
    }
    first->EnterLocation();
    EXPECT_EQ(world.Recorded("First.OnFirstShow"), 0);
    EXPECT_FALSE(feather->IsAlreadySeen());

    feather->SetProgress(1.0f);
    first->EnterLocation();
    second->EnterLocation();
    first->EnterLocation();
    EXPECT_EQ(world.Recorded("First.OnFirstShow"), 1);
    EXPECT_EQ(world.Recorded("Second.OnFirstShow"), 0);
    EXPECT_TRUE(feather->IsAlreadySeen());
}

// A group panel connects to its visible, open collectibles once however often entered, and recounts when
// one of them completes; ordinary, hidden or completed entries are not connected.
TEST(CollectibleGroupPanel, ConnectsOnceToOpenVisibleCollectibles)
{
    SPanelWorld world;
    auto open = world.Make<CCollectible>("Open");
    auto hidden = world.Make<CCollectible>("HiddenOne");
    auto done = world.Make<CCollectible>("Done");
    auto plain = world.Make<CEventAchievement>("Plain");
    EditFieldText(*hidden, "Description.Hidden", "1");
    done->SetProgress(1.0f);
    auto group = world.Widget<CCollectibleGroupPanel>("Group");
    auto label = world.Widget<CLabel>("Label");
    SPanelWorld::Refer(*group, "Progress Label", label);
    SPanelWorld::ReferList(*group, "Achievements", {open, hidden, done, plain});
    world.Record(group, {"OnProgressChanged"});
    for (int i = 0; i < 3; ++i)
        group->EnterLocation();
    EXPECT_EQ(label->GetText(), "1/3");
    const int before = world.Recorded("Group.OnProgressChanged");

    auto pick = world.Make<CCollectCollectibleAction>("Pick", world.m_Root);
    pick->SetTarget(open);
    EXPECT_TRUE(pick->FireAction());
    world.Drain();
    EXPECT_EQ(label->GetText(), "2/3");
    EXPECT_EQ(world.Recorded("Group.OnProgressChanged"), before + 1);
    for (const auto& [collectible, connections] :
         {std::pair{open, 1u}, std::pair{hidden, 0u}, std::pair{done, 0u}})
    {
        std::shared_ptr<CTrigger> trigger = collectible->FindTrigger("OnCollected");
        EXPECT_EQ(trigger ? trigger->GetCount() : 0u, connections) << collectible->GetName();
    }
}
