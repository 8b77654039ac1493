// The meter: a slider's notch scrolls its meter a number of steps over one second, the window of the scale's
// texture moving with it; slides refused while the meter scrolls or the slider flies, at either end of the
// slider and past either end of the meter; proper values counted only in their order, each with its sound
// and scenario, the last finishing the game; the skip, a scroll saved half way, and meters without steps or
// with values no number holds.

#include <gtest/gtest.h>

#include <cmath>

#include "core/Source/Minigames/MinigamesPart2/CMeterMinigame.h"
#include "core/Source/Objects/CScenario.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// A meter of the default scale (0 to 100 in 100 steps) over a texture, a coarse slider of five meter steps a
// notch and a fine one of one step, both of ten notches 20 apart.
struct SMeter
{
    SMeter()
    {
        h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished"});
        m_Meter->SetTexture("scale.png");
        m_Meter->SetProperStepSound("gauge_click");
        m_Coarse->Connect(m_Meter, 10, 5, 20);
        m_Fine->Connect(m_Meter, 10, 1, 20);
    }
    void Start()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    // Runs frames of 0.1 s until the meter and both sliders stand still.
    void Settle()
    {
        for (int i = 0; i < 40 && (m_Meter->IsScrolling() || m_Coarse->IsFlying() || m_Fine->IsFlying()); ++i)
            h->Update(0.1f);
    }
    void Frames(int count, float seconds = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    float WindowLeft() const { return m_Meter->GetUVRect().left; }
    std::shared_ptr<CScenario> Scenario(const std::string& name)
    {
        auto scenario = h.Make<CScenario>(name);
        EditFieldText(*scenario, "Force scenario time", "1");
        EditFieldText(*scenario, "Forced scenario time", "0.5");
        return scenario;
    }

    SJournalSoundScope m_Sounds;
    SMinigameWorld h;
    std::shared_ptr<CMeterMinigame> m_Game = h.Make<CMeterMinigame>("Gauge");
    std::shared_ptr<CMeter> m_Meter = h.Make<CMeter>("Meter", m_Game);
    std::shared_ptr<CMeterSlider> m_Coarse = h.Make<CMeterSlider>("Coarse", m_Game);
    std::shared_ptr<CMeterSlider> m_Fine = h.Make<CMeterSlider>("Fine", m_Game);
};
} // namespace

TEST(Meter, ANotchScrollsTheWindowFiveStepsOverOneSecondAndTheSliderFliesItsDistance)
{
    SMeter gauge;
    gauge.Start();
    ASSERT_EQ(gauge.m_Game->GetMeter(), gauge.m_Meter) << "the first meter of the scene";
    ASSERT_NE(gauge.m_Meter->GetImage(), nullptr);
    EXPECT_FLOAT_EQ(gauge.m_Meter->GetStepSize(), 1.0f);
    const vec2 from = gauge.m_Coarse->GetPosition();
    gauge.m_Coarse->SlideRight();
    EXPECT_EQ(gauge.m_Coarse->GetCurrentStep(), 1u);
    EXPECT_EQ(gauge.m_Meter->GetCurrentStep(), 0u) << "the meter's step changes only as the scroll ends";
    gauge.Frames(5);
    EXPECT_NEAR(gauge.WindowLeft(), 0.025f, 1e-4f);
    EXPECT_TRUE(gauge.m_Meter->IsScrolling());
    gauge.Frames(5);
    EXPECT_FALSE(gauge.m_Meter->IsScrolling());
    EXPECT_NEAR(gauge.WindowLeft(), 0.05f, 1e-4f) << "five hundredths of the texture";
    EXPECT_NEAR(gauge.m_Meter->GetScrollPosition(), 5.0f, 1e-3f);
    EXPECT_EQ(gauge.m_Meter->GetCurrentStep(), 5u);
    gauge.Settle();
    EXPECT_NEAR(gauge.m_Coarse->GetPosition().x, from.x + 20.0f, 1e-3f);
    EXPECT_NEAR(gauge.m_Coarse->GetPosition().y, from.y, 1e-3f);

    gauge.m_Coarse->SlideLeft();
    gauge.Settle();
    EXPECT_EQ(gauge.m_Meter->GetCurrentStep(), 0u);
    EXPECT_NEAR(gauge.WindowLeft(), 0.0f, 1e-4f);
    EXPECT_NEAR(gauge.m_Coarse->GetPosition().x, from.x, 1e-3f);
}

// Each row: the coarse slider's settled notches to the right (ten meter steps each) and a notch it was saved
// on, then the refused slide; neither the slider nor the meter changes, and the slider stands on its notch.
TEST(Meter, RefusedSlidesChangeNeitherTheSliderNorTheMeter)
{
    struct SCase
    {
        const char* what;
        int coarseRights;
        const char* savedCoarseNotch; // the coarse slider's "Current Step" as a saved game gave it
        bool whileScrolling;          // the last coarse notch still scrolls the meter
        bool coarse;
        bool left;
    };
    const SCase cases[] = {
        {"a second slide while the meter scrolls", 1, nullptr, true, false, false},
        {"the slider at notch 0 slid left", 0, nullptr, false, true, true},
        {"the slider at its last notch slid right", 10, nullptr, false, true, false},
        {"a slide that would take the meter below step 0", 0, "3", false, true, true},
        {"a slide past the meter's last step", 10, nullptr, false, false, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        SMeter gauge;
        gauge.m_Coarse->Connect(gauge.m_Meter, 10, 10, 20);
        if (c.savedCoarseNotch != nullptr)
            EditFieldText(*gauge.m_Coarse, "Current Step", c.savedCoarseNotch);
        gauge.Start();
        for (int i = 0; i < c.coarseRights; ++i)
        {
            gauge.m_Coarse->SlideRight();
            if (!c.whileScrolling)
                gauge.Settle();
        }
        const std::shared_ptr<CMeterSlider>& slider = c.coarse ? gauge.m_Coarse : gauge.m_Fine;
        const uint32_t notch = slider->GetCurrentStep();
        const uint32_t meterStep = gauge.m_Meter->GetCurrentStep();
        const bool scrolling = gauge.m_Meter->IsScrolling();
        ASSERT_EQ(scrolling, c.whileScrolling);
        c.left ? slider->SlideLeft() : slider->SlideRight();
        EXPECT_EQ(slider->GetCurrentStep(), notch);
        EXPECT_EQ(gauge.m_Meter->GetCurrentStep(), meterStep);
        EXPECT_EQ(gauge.m_Meter->IsScrolling(), scrolling);
        EXPECT_EQ(slider->IsFlying(), c.whileScrolling && c.coarse);
        gauge.Settle();
        EXPECT_EQ(gauge.m_Meter->GetCurrentStep(), static_cast<uint32_t>(c.coarseRights * 10));
        EXPECT_EQ(slider->GetCurrentStep(), notch);
        EXPECT_NEAR(gauge.m_Coarse->GetPosition().x, 20.0f * static_cast<float>(c.coarseRights), 1e-3f);
        EXPECT_NEAR(gauge.m_Fine->GetPosition().x, 0.0f, 1e-3f);
    }
}

// Proper values count in their order only: 30 first does nothing; 10 plays the sound and the first scenario,
// 30 then the sound and the second, and the game finishes on the next update, once.
TEST(Meter, ProperValuesCountInOrderAndTheLastFinishesTheGame)
{
    SMeter gauge;
    auto first = gauge.Scenario("First");
    auto second = gauge.Scenario("Second");
    gauge.m_Meter->SetProperSteps({10, 30}, {first, second});
    gauge.m_Coarse->Connect(gauge.m_Meter, 10, 10, 20);
    gauge.m_Fine->Connect(gauge.m_Meter, 30, 30, 20);
    gauge.Start();
    gauge.m_Fine->SlideRight(); // straight to 30
    gauge.Settle();
    EXPECT_EQ(gauge.m_Meter->GetCurrentStep(), 30u);
    EXPECT_EQ(gauge.m_Meter->GetLastProperStep(), -1) << "30 before 10 counts for nothing";
    EXPECT_TRUE(JournalLines("play ").empty());
    EXPECT_FALSE(first->IsPlaying());
    gauge.m_Fine->SlideLeft();
    gauge.Settle();

    gauge.m_Coarse->SlideRight();
    gauge.Settle();
    EXPECT_EQ(gauge.m_Meter->GetLastProperStep(), 0);
    EXPECT_EQ(JournalLines("play "), std::vector<std::string>{"play gauge_click"});
    EXPECT_TRUE(first->IsPlaying() || first->GetTime() > 0.0f);
    EXPECT_FALSE(second->IsPlaying());
    EXPECT_FALSE(gauge.m_Game->IsFinished());
    gauge.m_Coarse->SlideRight();
    gauge.Settle();
    EXPECT_EQ(gauge.m_Meter->GetCurrentStep(), 20u);
    EXPECT_EQ(JournalLines("play ").size(), 1u) << "20 is no proper value";
    gauge.m_Coarse->SlideRight();
    gauge.Frames(10);
    EXPECT_EQ(gauge.m_Meter->GetCurrentStep(), 30u);
    EXPECT_EQ(JournalLines("play ").size(), 2u);
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_TRUE(gauge.m_Meter->IsCompleted());
    gauge.Frames(2);
    EXPECT_TRUE(gauge.m_Game->IsFinished());
    EXPECT_FALSE(gauge.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(Meter, ASkipPlaysTheScenariosNotYetPlayedAndMovesNothing)
{
    SMeter gauge;
    auto first = gauge.Scenario("First");
    auto second = gauge.Scenario("Second");
    gauge.m_Meter->SetProperSteps({5, 10}, {first, second});
    gauge.Start();
    gauge.m_Coarse->SlideRight();
    gauge.Settle();
    ASSERT_EQ(gauge.m_Meter->GetLastProperStep(), 0);
    first->Stop();
    gauge.m_Game->InvokeSkip();
    EXPECT_TRUE(gauge.m_Game->IsFinished());
    EXPECT_TRUE(gauge.m_Game->WasSkipped());
    EXPECT_FALSE(first->IsPlaying()) << "the value reached played its scenario already";
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_EQ(gauge.m_Meter->GetCurrentStep(), 5u);
    EXPECT_EQ(gauge.m_Coarse->GetCurrentStep(), 1u);

    SMeter empty;
    empty.Start();
    for (int i = 0; i < 3; ++i)
    {
        empty.m_Fine->SlideRight();
        empty.Settle();
    }
    empty.Frames(3);
    EXPECT_FALSE(empty.m_Game->IsFinished()) << "no proper values: the meter never completes";
}

TEST(Meter, AScrollSavedHalfWayGoesOnAfterLoading)
{
    std::string saved;
    {
        SMeter gauge;
        gauge.m_Meter->SetProperSteps({5}, {});
        gauge.Start();
        gauge.m_Coarse->SlideRight();
        gauge.Frames(4);
        ASSERT_TRUE(gauge.m_Meter->IsScrolling());
        saved = SavedText(gauge.h);
    }
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    auto game = FindObjectNamed<CMeterMinigame>(*world->m_Hierarchy, "Gauge");
    auto meter = FindObjectNamed<CMeter>(*world->m_Hierarchy, "Meter");
    auto slider = FindObjectNamed<CMeterSlider>(*world->m_Hierarchy, "Coarse");
    ASSERT_TRUE(game && meter && slider);
    EXPECT_EQ(slider->GetCurrentStep(), 1u);
    EXPECT_TRUE(meter->IsScrolling());
    EXPECT_NEAR(meter->GetScrollPosition(), 2.0f, 1e-3f);
    EXPECT_NEAR(meter->GetUVRect().left, 0.02f, 1e-4f) << "the window shown where the scroll had come to";
    game->EnterLocation();
    game->LaunchGame();
    for (int i = 0; i < 8; ++i)
        world->m_Hierarchy->Update(0.1f);
    EXPECT_FALSE(meter->IsScrolling());
    EXPECT_EQ(meter->GetCurrentStep(), 5u);
    EXPECT_NEAR(meter->GetScrollPosition(), 5.0f, 1e-3f);
    EXPECT_TRUE(game->IsFinished());
}

// A meter without steps refuses every scroll (no step size to divide by); one whose ends coincide reaches its
// steps at once; saved values no number holds, or steps past the scale, come back into range.
TEST(Meter, MetersWithoutStepsOrWithDamagedValuesStayFiniteAndInRange)
{
    SMeter none;
    none.m_Meter->SetSteps(0.0f, 100.0f, 0);
    none.Start();
    none.m_Coarse->SlideRight();
    EXPECT_EQ(none.m_Coarse->GetCurrentStep(), 0u);
    EXPECT_FALSE(none.m_Meter->IsScrolling());
    EXPECT_TRUE(std::isfinite(none.m_Meter->GetScrollPosition()));

    SMeter flat;
    flat.m_Meter->SetSteps(50.0f, 50.0f, 10);
    flat.m_Meter->SetProperSteps({5}, {});
    flat.Start();
    flat.m_Coarse->SlideRight();
    EXPECT_EQ(flat.m_Meter->GetCurrentStep(), 5u) << "a scroll of no length arrives at once";
    ASSERT_TRUE(flat.m_Coarse->IsFlying());
    flat.m_Coarse->SlideRight();
    EXPECT_EQ(flat.m_Coarse->GetCurrentStep(), 1u) << "a slide while the slider still flies is ignored";
    EXPECT_EQ(flat.m_Meter->GetCurrentStep(), 5u);
    flat.Frames(2);
    EXPECT_TRUE(flat.m_Game->IsFinished());

    SMeter damaged;
    EditFieldText(*damaged.m_Meter, "Scroll Position", "nan");
    EditFieldText(*damaged.m_Meter, "End Scroll Position", "inf");
    EditFieldText(*damaged.m_Meter, "To Scroll", "nan");
    EditFieldText(*damaged.m_Meter, "Number of Steps", "4");
    EditFieldText(*damaged.m_Meter, "Current Step", "9");
    damaged.m_Meter->OnLoad();
    EXPECT_TRUE(std::isfinite(damaged.m_Meter->GetScrollPosition()));
    EXPECT_TRUE(std::isfinite(damaged.m_Meter->GetStepSize()));
    EXPECT_EQ(damaged.m_Meter->GetCurrentStep(), 4u);
    EXPECT_FALSE(damaged.m_Meter->IsScrolling());
    EditFieldText(*damaged.m_Fine, "Current Step", "1");
    damaged.Start();
    damaged.m_Fine->SlideLeft();
    damaged.Settle();
    EXPECT_EQ(damaged.m_Meter->GetCurrentStep(), 3u);
    EXPECT_TRUE(std::isfinite(damaged.m_Meter->GetUVRect().left));
}
} // namespace Tovra::Test
