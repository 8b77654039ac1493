// The rotating icons: a press moves the four icons of its places one place on in one-second flights, with
// the bad picture in flight and the right one on landing; presses while icons fly, touches and buttons with
// a place missing do nothing; the finish, the skip, and the reset to the first arrangement after a reload.

#include <gtest/gtest.h>

#include "core/Source/Minigames/MinigamesPart2/CRotatingIconsMinigame.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
// Four places in a row, each with its own correct icon I<n>; the places start holding the icons given by
// number (the default is one press from solved), all on one button.
struct SRotatingIcons
{
    // Entry i of start is the number of the icon that place i holds, while its correct icon is
    // I<i>. A press moves the icon of place i to place i + 1 and the last one to place 0, so {1,
    // 2, 3, 0} becomes {0, 1, 2, 3}.
    explicit SRotatingIcons(std::array<int, 4> start = {1, 2, 3, 0})
    {
        h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished"});
        m_Game->SetRotateSound("Rotate");
        for (int i = 0; i < 4; ++i)
        {
            auto point = h.Make<CRotationStopPoint>("S" + std::to_string(i), m_Game);
            point->SetPosition(vec2{100.0f * static_cast<float>(i), 50.0f});
            m_Points.push_back(point);
            auto icon = h.Make<CRotatingIcon>("I" + std::to_string(i), m_Game);
            icon->SetTextures("good" + std::to_string(i) + ".png", "bad" + std::to_string(i) + ".png");
            m_Icons.push_back(icon);
            m_Button->SetStopPoint(static_cast<size_t>(i), point);
        }
        // A second loop, because a place may start with an icon of a higher number: place 0 takes
        // I1 by default, which does not exist yet in the first pass above. OnLoad comes after
        // SetIcons, since loading puts the held icon on its place.
        for (int i = 0; i < 4; ++i)
        {
            m_Points[i]->SetIcons(m_Icons[start[i]], m_Icons[i]);
            m_Points[i]->OnLoad();
        }
    }
    // Launches the game and drops what the journal holds so far, so that a test counts sounds and
    // actions from its own first step.
    void Start()
    {
        m_Game->LaunchGame();
        Frames(1);
        MinigameJournal().clear();
    }
    void Press() { m_Button->FireClickEvents(CLICK_LEFT, vec2{}); }
    // Ten frames of the default length make the one second of a flight; the tests that wait for a
    // landing run eleven or more, to be past it however the sum is rounded.
    void Frames(int count, float seconds = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    // Which icon each place holds, by number (-1 for none).
    std::array<int, 4> Arrangement() const
    {
        // Found by comparing pointers and given in the same form as the constructor's argument, so
        // a start and a result compare directly.
        std::array<int, 4> held{};
        for (int i = 0; i < 4; ++i)
        {
            held[i] = -1;
            for (int j = 0; j < 4; ++j)
            {
                if (m_Points[i]->GetIcon() == m_Icons[j])
                    held[i] = j;
            }
        }
        return held;
    }

    // Declared first because the initialisers of the game and the button below call Make on it,
    // and members are built in the order of their declaration.
    SMinigameWorld h;
    std::shared_ptr<CRotatingIconsMinigame> m_Game = h.Make<CRotatingIconsMinigame>("Icons");
    std::shared_ptr<CRotateButton> m_Button = h.Make<CRotateButton>("Rotate", m_Game);
    std::vector<std::shared_ptr<CRotationStopPoint>> m_Points;
    std::vector<std::shared_ptr<CRotatingIcon>> m_Icons;
};
} // namespace

TEST(RotatingIcons, APressFliesEachIconOnePlaceOnShowingTheBadPictureInFlightThenFinishes)
{
    SRotatingIcons icons;
    icons.Start();
    EXPECT_EQ(icons.m_Icons[1]->GetPositionAbsolute(), icons.m_Points[0]->GetPositionAbsolute())
        << "a loaded place puts its icon on itself";
    EXPECT_EQ(icons.m_Icons[1]->GetTextureName(), "bad1.png");
    icons.Press();
    EXPECT_EQ(JournalLines("sound"), std::vector<std::string>{"sound Rotate"});
    // The places exchange their icons at the press itself; positions and pictures follow with the
    // flight.
    EXPECT_EQ(icons.Arrangement(), (std::array<int, 4>{0, 1, 2, 3}));
    EXPECT_TRUE(icons.m_Game->IsAnyIconFlying());
    icons.Frames(5);
    EXPECT_EQ(icons.m_Icons[0]->GetTextureName(), "bad0.png") << "correct already, but still flying";
    EXPECT_FALSE(icons.m_Game->IsFinished()) << "the check waits for the landings";
    icons.Frames(6);
    EXPECT_FALSE(icons.m_Game->IsAnyIconFlying());
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(icons.m_Icons[i]->GetPositionAbsolute(), icons.m_Points[i]->GetPositionAbsolute()) << i;
        EXPECT_EQ(icons.m_Icons[i]->GetTextureName(), "good" + std::to_string(i) + ".png") << i;
    }
    EXPECT_TRUE(icons.m_Game->IsFinished());
    EXPECT_FALSE(icons.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_TRUE(icons.m_Button->IsNoInput()) << "the buttons take no more input";
}

TEST(RotatingIcons, PressesWhileIconsFlyTouchesAndAMissingPlaceDoNothing)
{
    // One press turns this into {2, 0, 1, 3}; a second one that counted would give {3, 2, 0, 1}.
    // After the first, I3 alone is in its right place, so the landing must not finish the game.
    SRotatingIcons icons({0, 1, 3, 2});
    icons.Start();
    icons.m_Button->FireClickEvents(CLICK_TOUCH, vec2{});
    EXPECT_FALSE(icons.m_Game->IsAnyIconFlying()) << "a touch's press clicked already";
    icons.Press();
    icons.Frames(3);
    icons.Press();
    EXPECT_EQ(icons.Arrangement(), (std::array<int, 4>{2, 0, 1, 3})) << "the second press was ignored";
    EXPECT_EQ(JournalLines("sound").size(), 1u);
    icons.Frames(10);
    EXPECT_FALSE(icons.m_Game->IsFinished());

    SRotatingIcons three;
    // The place is taken from the button alone: it still exists and holds I3, so Arrangement can
    // read it.
    three.m_Button->SetStopPoint(2, nullptr);
    // Start also clears the journal, where the first game's sound would otherwise spoil the check
    // for silence.
    three.Start();
    three.Press();
    EXPECT_EQ(three.Arrangement(), (std::array<int, 4>{1, 2, 3, 0}));
    EXPECT_FALSE(three.m_Game->IsAnyIconFlying());
    EXPECT_TRUE(JournalLines("sound").empty()) << "no sound either";
}

TEST(RotatingIcons, APlaceWithoutACorrectIconIsRightOnlyWhenEmpty)
{
    SMinigameWorld h;
    auto empty = h.Make<CRotationStopPoint>("Empty");
    auto holding = h.Make<CRotationStopPoint>("Holding");
    auto icon = h.Make<CRotatingIcon>("Icon");
    // The first argument is the icon held, the second the correct one. With no correct icon, a
    // held one makes the place wrong.
    holding->SetIcons(icon, nullptr);
    EXPECT_TRUE(empty->HoldsCorrectIcon());
    EXPECT_FALSE(holding->HoldsCorrectIcon());
}

TEST(RotatingIcons, ASkipMidFlightPutsEveryCorrectIconInPlaceAndFinishes)
{
    // A press gives {0, 3, 2, 1}, with I1 and I3 still wrong, so landing alone could not finish
    // the game; the skip has to hand out the correct icons itself.
    SRotatingIcons icons({3, 2, 1, 0});
    icons.Start();
    icons.Press();
    icons.Frames(4);
    icons.m_Game->InvokeSkip();
    EXPECT_FALSE(icons.m_Game->IsAnyIconFlying());
    EXPECT_EQ(icons.Arrangement(), (std::array<int, 4>{0, 1, 2, 3}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(icons.m_Icons[i]->GetPositionAbsolute(), icons.m_Points[i]->GetPositionAbsolute()) << i;
    EXPECT_TRUE(icons.m_Game->IsFinished());
    EXPECT_TRUE(icons.m_Game->WasSkipped());
    icons.Frames(1);
    EXPECT_EQ(icons.m_Icons[2]->GetTextureName(), "good2.png");
}

TEST(RotatingIcons, AResetBringsBackTheFirstArrangementAlsoAfterASavedGame)
{
    std::string saved;
    {
        SRotatingIcons icons({0, 1, 3, 2});
        icons.Start();
        icons.Press();
        icons.Frames(11);
        ASSERT_EQ(icons.Arrangement(), (std::array<int, 4>{2, 0, 1, 3}));
        // Saved after the landing. This world ends with the block, so what is found below comes
        // from the saved text.
        saved = SavedText(icons.h);
    }
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    auto game = FindObjectNamed<CRotatingIconsMinigame>(*world->m_Hierarchy, "Icons");
    auto button = FindObjectNamed<CRotateButton>(*world->m_Hierarchy, "Rotate");
    ASSERT_TRUE(game && button);
    std::vector<std::shared_ptr<CRotationStopPoint>> points;
    std::vector<std::shared_ptr<CRotatingIcon>> icons;
    for (int i = 0; i < 4; ++i)
    {
        points.push_back(FindObjectNamed<CRotationStopPoint>(*world->m_Hierarchy, "S" + std::to_string(i)));
        icons.push_back(FindObjectNamed<CRotatingIcon>(*world->m_Hierarchy, "I" + std::to_string(i)));
    }
    EXPECT_EQ(points[0]->GetIcon(), icons[2]) << "the played arrangement was saved";
    EXPECT_EQ(icons[2]->GetPositionAbsolute(), points[0]->GetPositionAbsolute());
    game->EnterLocation();
    game->LaunchGame();
    // From the loaded {2, 0, 1, 3} this press leads to {3, 2, 0, 1}, and after 0.3 s the icons are
    // still in flight. The reset has to end the flights and go back to {0, 1, 3, 2}, not to the
    // arrangement that was loaded.
    button->FireClickEvents(CLICK_LEFT, vec2{});
    for (int i = 0; i < 3; ++i)
        world->m_Hierarchy->Update(0.1f);
    game->ResetGame();
    EXPECT_FALSE(game->IsAnyIconFlying());
    const int first[] = {0, 1, 3, 2};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(points[i]->GetIcon(), icons[first[i]]) << i;
        EXPECT_EQ(points[i]->GetIcon()->GetPositionAbsolute(), points[i]->GetPositionAbsolute()) << i;
    }
}
} // namespace Tovra::Test
