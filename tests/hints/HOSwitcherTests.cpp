// The HO switcher: the scenes behind it in their order, its input and particle following whether any of them
// can be played, no particle at the hardest difficulty, the extras' scenes apart, the mini HO opened by any
// click, and a target loaded after the first refresh.

#include <gtest/gtest.h>

#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/Items/CIHOSInstance.h"
#include "core/Source/GameObjects/Switchers/CHOSwitcher.h"
#include "core/Source/GameObjects/Zoom/CZoomContent.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "tests/hints/HintsTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
std::vector<std::string> InstanceNames(const CHOSwitcher& switcher)
{
    std::vector<std::string> names;
    for (const std::shared_ptr<cHoInstanceWrapper>& wrapper : switcher.GetInstances())
        names.push_back(wrapper->GetInstance() ? wrapper->GetInstance()->GetName() : "<gone>");
    return names;
}
} // namespace

// The scenes are found once and ordered by "Order Number" (an interactive search counts as 0); input and the
// particle follow whether one of them is active, and a won scene that does not launch on entering stops both.
TEST(HOSwitcher, ScenesAreOrderedAndInputAndParticleFollowTheActiveOnes)
{
    SHintsWorld w;
    SHintsWorld::SLocation desk = w.MakeLocation("Desk");
    auto late = desk.Make<CHOInstance>("Late");
    EditField(*late, "Order Number", "5");
    auto early = desk.Make<CHOInstance>("Early");
    EditField(*early, "Order Number", "-1");
    auto search = desk.Make<CIHOSInstance>("Search");
    auto switcher = w.MakeSwitcher<CHOSwitcher>("ToDesk", desk.m_Node);
    auto particle = w.Make<CParticleEffect2D>("Sparkle", switcher);
    EditField(*switcher, "Logic.Particle", RefOf(*particle));

    switcher->Update(0.1f);
    EXPECT_EQ(InstanceNames(*switcher), (std::vector<std::string>{"Early", "Search", "Late"}));
    // The search's conditions hold (it has none): it can be played.
    EXPECT_TRUE(switcher->IsInputEnabled());
    EXPECT_TRUE(particle->IsPlaying());

    search->FinishInstance();
    switcher->Update(0.1f);
    EXPECT_FALSE(switcher->IsInputEnabled()) << "nothing behind it can be played";

    late->StartHoGame();
    EXPECT_TRUE(switcher->IsInteractive()) << "the question refreshes first";
    EXPECT_TRUE(switcher->IsInputEnabled());

    late->SetCounts(3, 3);
    SetLaunchOnEnter(*late, false);
    switcher->Update(0.1f);
    EXPECT_FALSE(switcher->IsInputEnabled()) << "won, and it does not launch on entering";
    SetLaunchOnEnter(*early, true);
    switcher->Update(0.1f);
    EXPECT_TRUE(switcher->IsInputEnabled());
    switcher->Update(0.0f);
    EXPECT_EQ(InstanceNames(*switcher).size(), 3u) << "the list is built once";
}

// At the hardest difficulty the particle never plays, while input still follows the scenes.
TEST(HOSwitcher, AtTheHardestDifficultyTheParticleNeverPlays)
{
    SHintsWorld w;
    w.SetDifficulty(CHOSwitcher::kNoParticleDifficulty);
    SHintsWorld::SLocation desk = w.MakeLocation("Desk");
    SetLaunchOnEnter(*desk.Make<CHOInstance>("Desk"), true);
    auto switcher = w.MakeSwitcher<CHOSwitcher>("ToDesk", desk.m_Node);
    auto particle = w.Make<CParticleEffect2D>("Sparkle", switcher);
    EditField(*switcher, "Logic.Particle", RefOf(*particle));
    switcher->SetNoInput(true);
    switcher->Update(0.1f);
    EXPECT_TRUE(switcher->IsInputEnabled());
    EXPECT_FALSE(particle->IsPlaying());
}

// A scene of the extras counts only while the extras are the current content, and only such scenes then.
TEST(HOSwitcher, ExtrasScenesCountOnlyInTheExtras)
{
    for (int32_t contentType : {0, 2})
    {
        SHintsWorld w;
        w.m_Content->SetContentType(contentType);
        SHintsWorld::SLocation desk = w.MakeLocation("Desk");
        desk.Make<CHOInstance>("Main");
        auto extra = desk.Make<CHOInstance>("Extra");
        EditField(*extra, "Extras Instance", "1");
        auto switcher = w.MakeSwitcher<CHOSwitcher>("ToDesk", desk.m_Node);
        switcher->RefreshInstances();
        EXPECT_EQ(InstanceNames(*switcher), (std::vector<std::string>{contentType == 2 ? "Extra" : "Main"}))
            << contentType;
    }
}

// Any click, a right one too, opens the mini HO, whose scenes count with the target's.
TEST(HOSwitcher, AnyClickOpensTheMiniHOWhoseScenesCount)
{
    SHintsWorld w;
    auto mini = w.Make<CZoomContent>("MiniDesk");
    mini->SetVisible(false);
    w.Make<CHOInstance>("Mini", mini);
    auto switcher = w.MakeSwitcher<CHOSwitcher>("ToMini", nullptr);
    EditField(*switcher, "Logic.Mini Ho Zoom", RefOf(*mini));
    switcher->RefreshInstances();
    EXPECT_EQ(InstanceNames(*switcher), (std::vector<std::string>{"Mini"}));
    EXPECT_EQ(switcher->GetMiniHoZoom(), mini);
    EXPECT_FALSE(switcher->IsOnDiaryMap());
    EXPECT_TRUE(switcher->CheckConditions());
    CCapturedLog log;
    switcher->FireClickEvents(1, vec2{0.0f, 0.0f});
    EXPECT_TRUE(log.Has("Proba pokazania zooma " + mini->GetPath())) << "a right click opens it too";
}

// A target that was not loaded at the first refresh is looked into once it is: the switcher does not stay
// inert.
TEST(HOSwitcher, ATargetLoadedAfterTheFirstRefreshIsLookedIntoThen)
{
    SHintsWorld w;
    std::shared_ptr<CProject_Hierarchy> node = w.MakeUnloadedNode("Desk");
    auto switcher = w.MakeSwitcher<CHOSwitcher>("ToDesk", node);
    switcher->Update(0.1f);
    EXPECT_TRUE(switcher->GetInstances().empty());
    EXPECT_FALSE(switcher->IsInputEnabled());

    auto hierarchy = CHierarchy::Create(false, false);
    hierarchy->SetProject(w.m_JournalProject);
    hierarchy->EnsureRoot();
    w.m_Locations.push_back(hierarchy);
    SetLaunchOnEnter(*hierarchy->CreateObject<CHOInstance>("Desk", nullptr), true);
    w.m_Project->SetLoadedHierarchy(node, hierarchy);
    switcher->Update(0.1f);
    EXPECT_EQ(InstanceNames(*switcher), (std::vector<std::string>{"Desk"}));
    EXPECT_TRUE(switcher->IsInputEnabled());
}
} // namespace Tovra::Test
