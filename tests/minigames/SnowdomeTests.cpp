// The snow dome: selecting a face lights the faces its path point joins, a lit one swaps motifs each in its
// own kind's drawing, the finish comes before the swap's sound, the first start mixes and a restored game does
// not, the skip takes the first motif per kind, and the reset is refused with its message.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Source/Minigames/MinigamesPart2/CPathpoint.h"
#include "core/Source/Minigames/Snowdome/CSnowdomeMinigame.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// Three faces, top (100, 0), right (150, 80) and left (50, 80), each with a path point on it, joined in a
// triangle unless asked not to; three motifs, motif i the solution for kind i, drawn "m<i>top" and so on.
struct SSnowdome
{
    explicit SSnowdome(bool withPoints = true)
    {
        h.Hear(m_Game, {"OnFinished"});
        const vec2 places[] = {{100.0f, 0.0f}, {150.0f, 80.0f}, {50.0f, 80.0f}};
        for (int32_t kind = 0; kind < 3; ++kind)
        {
            auto set = h.Make<CSnowdomeTextureSet>("Motif" + std::to_string(kind), m_Game);
            const std::string m = "m" + std::to_string(kind);
            set->SetTextures(m + "top", m + "right", m + "left");
            set->SetSolutionFor(kind);
            m_Sets.push_back(set);
        }
        for (int32_t kind = 0; kind < 3; ++kind)
        {
            auto face = h.Make<CSnowdomeElement>("Face" + std::to_string(kind), m_Game);
            face->SetPartType(kind);
            face->SetPosition(places[kind]);
            face->SetWidth(40.0f);
            face->SetHeight(40.0f);
            m_Faces.push_back(face);
            if (withPoints)
            {
                auto point = h.Make<CPathpoint>("Point" + std::to_string(kind), m_Game);
                point->SetPosition(places[kind] + vec2{3.0f, 3.0f});
                m_Points.push_back(point);
            }
        }
        for (size_t i = 0; i < m_Points.size(); ++i)
            m_Points[i]->AddConnection(m_Points[(i + 1) % m_Points.size()]);
        for (size_t i = 0; i < m_Points.size(); ++i)
            m_Points[(i + 1) % m_Points.size()]->AddConnection(m_Points[i]);
        Show({"m0top", "m1right", "m2left"});
    }
    void Show(const std::vector<std::string>& textures)
    {
        for (size_t i = 0; i < m_Faces.size(); ++i)
            m_Faces[i]->SetTexture(textures[i]);
    }
    std::vector<std::string> Textures() const
    {
        std::vector<std::string> textures;
        for (const auto& face : m_Faces)
            textures.push_back(face->GetTextureName());
        return textures;
    }
    void Start()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    void Click(size_t face, int32_t kind = CLICK_LEFT)
    {
        m_Faces[face]->FireClickEvents(kind, m_Faces[face]->GetPositionAbsolute());
    }

    SMinigameWorld h;
    SJournalSoundScope m_Sounds;
    std::shared_ptr<CSnowdomeMinigame> m_Game = h.Make<CSnowdomeMinigame>("Snowdome");
    std::vector<std::shared_ptr<CSnowdomeTextureSet>> m_Sets;
    std::vector<std::shared_ptr<CSnowdomeElement>> m_Faces;
    std::vector<std::shared_ptr<CPathpoint>> m_Points;
};

bool SnowdomeSameColour(const color& a, const color& b)
{
    return a == b;
}
} // namespace

TEST(Snowdome, SelectingAFaceLightsTheFacesItsPointJoinsAndAgainClearsThem)
{
    SSnowdome dome;
    dome.Start();
    dome.Show({"m1top", "m0right", "m2left"});
    dome.Click(0);
    EXPECT_TRUE(dome.m_Faces[0]->IsSelected());
    EXPECT_TRUE(SnowdomeSameColour(dome.m_Faces[0]->GetColor(), CSnowdomeElement::kSelectedColor));
    for (size_t i : {1u, 2u})
    {
        EXPECT_TRUE(dome.m_Faces[i]->IsNeighbour()) << i;
        EXPECT_TRUE(SnowdomeSameColour(dome.m_Faces[i]->GetColor(), CSnowdomeElement::kNeighbourColor)) << i;
    }
    dome.Click(0);
    EXPECT_EQ(dome.m_Game->GetSelected(), nullptr);
    for (const auto& face : dome.m_Faces)
    {
        EXPECT_FALSE(face->IsMarked());
        EXPECT_TRUE(SnowdomeSameColour(face->GetColor(), CSnowdomeElement::kPlainColor));
    }
}

TEST(Snowdome, WithoutPathPointsAClickSelectsAndLightsNothing)
{
    SSnowdome dome(false);
    dome.Start();
    EXPECT_EQ(dome.Textures(), (std::vector<std::string>{"m0top", "m1right", "m2left"})) << "no neighbours: no mix";
    dome.Click(1);
    EXPECT_TRUE(dome.m_Faces[1]->IsSelected());
    EXPECT_FALSE(dome.m_Faces[0]->IsMarked());
    EXPECT_FALSE(dome.m_Faces[2]->IsMarked());
    dome.Click(2);
    EXPECT_TRUE(dome.m_Faces[2]->IsSelected()) << "a face that is not lit takes the selection";
    EXPECT_FALSE(dome.m_Faces[1]->IsMarked());
}

TEST(Snowdome, OnlyALeftOrTouchClickOfARunningGameSelects)
{
    SSnowdome dome;
    dome.Click(0);
    EXPECT_FALSE(dome.m_Faces[0]->IsMarked()) << "not launched";
    dome.Start();
    for (const int32_t kind : {CLICK_RIGHT, CLICK_MIDDLE})
    {
        dome.Click(0, kind);
        EXPECT_FALSE(dome.m_Faces[0]->IsMarked()) << kind;
    }
    dome.Click(0, CLICK_TOUCH);
    EXPECT_TRUE(dome.m_Faces[0]->IsSelected());

    auto stray = dome.h.Make<CSnowdomeElement>("Stray");
    stray->FireClickEvents(CLICK_LEFT, {0.0f, 0.0f});
    EXPECT_FALSE(stray->IsMarked()) << "a face below no snow dome";
}

TEST(Snowdome, ASwapRedrawsEachMotifInTheOtherFacesKindAndASolvingOneFinishesBeforeItsSound)
{
    SSnowdome dome;
    dome.m_Game->SetSwitchSound("swap");
    dome.Start();
    dome.Show({"m1top", "m2right", "m0left"});
    dome.Click(0);
    dome.Click(1);
    EXPECT_EQ(dome.Textures(), (std::vector<std::string>{"m2top", "m1right", "m0left"}));
    EXPECT_EQ(dome.m_Game->GetSelected(), nullptr);
    EXPECT_FALSE(dome.m_Faces[1]->IsMarked());
    EXPECT_EQ(JournalLines("play"), (std::vector<std::string>{"play swap"}));
    EXPECT_TRUE(JournalLines("actions OnFinished").empty());

    MinigameJournal().clear();
    dome.Click(2);
    dome.Click(0);
    EXPECT_EQ(dome.Textures(), (std::vector<std::string>{"m0top", "m1right", "m2left"}));
    const auto& journal = MinigameJournal();
    const auto finished = std::find(journal.begin(), journal.end(), "actions OnFinished");
    const auto sound = std::find(journal.begin(), journal.end(), "play swap");
    ASSERT_NE(finished, journal.end());
    ASSERT_NE(sound, journal.end());
    EXPECT_LT(finished, sound) << "the finish, then the sound";
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u) << "the second test after the sound does nothing";
}

TEST(Snowdome, AFaceWhoseTextureIsNoMotifNeitherSwapsNorCountsAsSolved)
{
    SSnowdome dome;
    dome.Start();
    dome.Show({"stray", "m0right", "m2left"});
    dome.Click(1);
    dome.Click(0);
    EXPECT_EQ(dome.Textures(), (std::vector<std::string>{"stray", "m0right", "m2left"}));
    EXPECT_FALSE(dome.m_Faces[0]->IsSolved());
    EXPECT_TRUE(JournalLines("actions OnFinished").empty());
}

TEST(Snowdome, TheFirstStartMixesAndARestoredGameIsNotMixedAgain)
{
    SSnowdome dome;
    dome.Start();
    const std::vector<std::string> mixed = dome.Textures();
    const std::vector<std::string> motifs = {"m0top", "m1right", "m2left", "m0right", "m0left", "m1top",
                                             "m1left", "m2top", "m2right"};
    for (size_t i = 0; i < mixed.size(); ++i)
    {
        EXPECT_NE(std::find(motifs.begin(), motifs.end(), mixed[i]), motifs.end()) << mixed[i];
        EXPECT_TRUE(dome.m_Faces[i]->GetTextureName().find(i == 0 ? "top" : i == 1 ? "right" : "left") !=
                    std::string::npos)
            << "each face draws its own kind";
    }
    // Two hundred and fifty passes over three faces leave the picture mixed for nearly every sequence; the
    // restored game must show the same picture whatever it is.
    const std::string saved = SavedText(dome.h);
    auto world = LoadedWorld(saved);
    auto game = FindObjectNamed<CSnowdomeMinigame>(*world->m_Hierarchy, "Snowdome");
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->IsFirstTimeInitialized());
    game->LaunchGame();
    for (size_t i = 0; i < mixed.size(); ++i)
    {
        auto face = FindObjectNamed<CSnowdomeElement>(*world->m_Hierarchy, "Face" + std::to_string(i));
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->GetTextureName(), mixed[i]) << i;
    }
}

TEST(Snowdome, SkipTakesTheFirstMotifOfEachKindAndResetIsRefused)
{
    SSnowdome dome;
    auto second = dome.h.Make<CSnowdomeTextureSet>("SecondTop", dome.m_Game);
    second->SetTextures("xtop", "xright", "xleft");
    second->SetSolutionFor(0);
    dome.m_Sets[2]->SetSolutionFor(1);
    dome.Start();
    CCapturedLog log;
    dome.m_Game->ResetGame();
    EXPECT_TRUE(log.Has("Reset function not implemented in this minigame"));
    dome.m_Game->SkipGame();
    EXPECT_EQ(dome.Textures(), (std::vector<std::string>{"m0top", "m1right", ""}))
        << "no motif belongs on left faces now: an empty texture";
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(Snowdome, HoverGreysAnUnmarkedFaceOnlyWhileTheGameRuns)
{
    SSnowdome dome;
    dome.m_Faces[0]->FireMouseEnter(nullptr, {});
    EXPECT_TRUE(SnowdomeSameColour(dome.m_Faces[0]->GetColor(), CSnowdomeElement::kPlainColor)) << "not launched";
    dome.m_Faces[0]->FireMouseLeave(nullptr, {});
    dome.Start();
    dome.m_Faces[0]->FireMouseEnter(nullptr, {});
    EXPECT_TRUE(SnowdomeSameColour(dome.m_Faces[0]->GetColor(), CSnowdomeElement::kHoverColor));
    dome.Click(0);
    dome.Click(0);
    EXPECT_TRUE(SnowdomeSameColour(dome.m_Faces[0]->GetColor(), CSnowdomeElement::kHoverColor)) << "still under the pointer";
    dome.m_Faces[0]->FireMouseLeave(nullptr, {});
    EXPECT_TRUE(SnowdomeSameColour(dome.m_Faces[0]->GetColor(), CSnowdomeElement::kPlainColor));
}
} // namespace Tovra::Test

namespace Tovra::Test
{
namespace
{
class CSnowdomeHiddenCursor final : public CCursorDouble
{
public:
    SCursorInfo GetCurrentCursor() override
    {
        SCursorInfo info;
        info.visible = false;
        return info;
    }
};
} // namespace

TEST(Snowdome, FacesIgnoreClicksWhileTheCursorIsHidden)
{
    SSnowdome dome;
    dome.Start();
    const std::shared_ptr<ICursor> previous = SceneServices().m_Cursor;
    SceneServices().m_Cursor = std::make_shared<CSnowdomeHiddenCursor>();
    dome.Click(0);
    SceneServices().m_Cursor = previous;
    EXPECT_FALSE(dome.m_Faces[0]->IsMarked());
    dome.Click(0);
    EXPECT_TRUE(dome.m_Faces[0]->IsSelected());
}
} // namespace Tovra::Test
