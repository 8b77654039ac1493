// The battery: the item tag reader (value and colour, short, empty and odd pieces), a link's sum, label,
// tint and switching with its scenarios, the links that never recompute, the minigame that finishes once
// every link is on or by a skip, and a reload that recomputes without playing anything.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/GameObjects/Inventory/CItemBox.h"
#include "core/Source/Minigames/MinigamesPart1/CBatteryMinigame.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Widgets/CLabel.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
using Lines = std::vector<std::string>;
// The tint for a null item, for a tag of too few pieces and for an empty box.
const color kTestWhite{1.0f, 1.0f, 1.0f, 1.0f};

// A battery of one link with "boxes" boxes set (of four), a label and both scenarios heard.
struct SBattery
{
    // The defaults give two boxes and a required sum of 5, which cells of 2 and 3 make up. The
    // members below are already built when this body runs.
    explicit SBattery(int boxes = 2, int32_t required = 5)
    {
        h.Hear(m_Game, {"OnSkipped", "OnFinished"});
        h.HearLists(m_On, {"OnPlay"});
        h.HearLists(m_Off, {"OnPlay"});
        m_Link->SetRequiredValue(required);
        m_Link->SetLabel(m_Label);
        m_Link->SetOnScenario(m_On);
        m_Link->SetOffScenario(m_Off);
        // A mark the link would overwrite with a sum: a test that still reads "-" knows that the
        // link has not written its label.
        m_Label->SetText("-");
        // Long enough to be seen playing after the frame that started them.
        for (const auto& scenario : {m_On, m_Off})
        {
            EditFieldText(*scenario, "Force scenario time", "1");
            EditFieldText(*scenario, "Forced scenario time", "10");
        }
        for (int i = 0; i < boxes; ++i)
        {
            // Box names count from 1 and link slots from 0, so slot 1 holds "Box2"; the reload
            // test looks it up by that name.
            auto box = h.Make<CItemBox>("Box" + std::to_string(i + 1), m_Game);
            // Has to agree with the names given in Cell(), or Put fails its assertion.
            EditFieldText(*box, "Item Pattern Name", "Cell");
            m_Link->SetBox(static_cast<size_t>(i), box);
            m_Boxes.push_back(box);
        }
    }
    // The counter gives each cell a name of its own: Cell1, Cell2 and so on.
    std::shared_ptr<CItem> Cell(const std::string& tag)
    {
        auto cell = h.Make<CItem>("Cell" + std::to_string(++m_Cells));
        EditFieldText(*cell, "Tag", tag);
        return cell;
    }
    // "box" must be below the count given to the constructor, as the index is not checked. A
    // failed assertion leaves this helper but not the test that called it.
    void Put(size_t box, const std::string& tag) { ASSERT_TRUE(m_Boxes[box]->InsertItemToBox(Cell(tag), false)); }
    void Frame()
    {
        // The link goes first, so that the game judges the state the link reached in this same
        // frame.
        m_Link->Update(0.05f);
        m_Game->Update(0.05f);
    }
    // What the scenarios did since the last call.
    Lines Plays()
    {
        // Both scenarios write the same line, so tests ask IsPlaying() which of them ran. The
        // clear drops other events too, OnFinished among them.
        Lines plays = JournalLines("actions OnPlay");
        MinigameJournal().clear();
        return plays;
    }

    // Must stay the first member: those below are built through it in the order they stand, and
    // the link needs the game as its parent.
    SMinigameWorld h;
    std::shared_ptr<CBatteryMinigame> m_Game = h.Make<CBatteryMinigame>("Battery");
    std::shared_ptr<CBatteryLink> m_Link = h.Make<CBatteryLink>("Link", m_Game);
    std::shared_ptr<CLabel> m_Label = h.Make<CLabel>("Sum", m_Game);
    std::shared_ptr<CScenario> m_On = h.Make<CScenario>("On", m_Game);
    std::shared_ptr<CScenario> m_Off = h.Make<CScenario>("Off", m_Game);
    std::vector<std::shared_ptr<CItemBox>> m_Boxes;
    int m_Cells = 0;
};
} // namespace

TEST(Battery, TheTagGivesTheValueAndTheColourAndOddPiecesReadAsNothing)
{
    struct SRow
    {
        const char* tag;
        int32_t value;
        color tint;
    };
    // Holds 128/255, about 0.502. The float 1/255 is widened to double, multiplied and narrowed
    // again, so the rounding stays within the float comparison.
    const float third = static_cast<float>(128 * static_cast<double>(1.0f / 255.0f));
    // Fewer than four pieces void the whole tag: "3:255" gives 0 and white. With four, each odd
    // piece counts as 0 by itself, so ":::" is 0 and black. In "7::1:2:extra" the empty red is 0
    // and the fifth piece is ignored. 99999999999 does not fit an int32_t and gives 0.
    const SRow rows[] = {
        {"3:255:128:0", 3, {1.0f, third, 0.0f, 1.0f}},
        {"3:255:0:0", 3, {1.0f, 0.0f, 0.0f, 1.0f}},
        {"0x10:0:0:255", 16, {0.0f, 0.0f, 1.0f, 1.0f}},
        {"3:255", 0, kTestWhite},
        {"", 0, kTestWhite},
        {"7::1:2:extra", 7, {0.0f, static_cast<float>(1.0 / 255.0f), static_cast<float>(2.0 * (1.0 / 255.0f)), 1.0f}},
        {"x:y:z:w", 0, {0.0f, 0.0f, 0.0f, 1.0f}},
        {"-4:+0:0:0", -4, {0.0f, 0.0f, 0.0f, 1.0f}},
        {"99999999999:0:0:0", 0, {0.0f, 0.0f, 0.0f, 1.0f}},
        {":::", 0, {0.0f, 0.0f, 0.0f, 1.0f}},
    };
    SBattery battery;
    for (const SRow& row : rows)
    {
        // No row expects -1, so a reader that left the value alone would fail even the rows of 0.
        int32_t value = -1;
        color tint;
        battery.m_Link->ParseItem(battery.Cell(row.tag), value, tint);
        EXPECT_EQ(value, row.value) << row.tag;
        EXPECT_FLOAT_EQ(tint.r, row.tint.r) << row.tag;
        EXPECT_FLOAT_EQ(tint.g, row.tint.g) << row.tag;
        EXPECT_FLOAT_EQ(tint.b, row.tint.b) << row.tag;
        EXPECT_EQ(tint.a, 1.0f) << row.tag;
    }
    int32_t value = -1;
    color tint;
    battery.m_Link->ParseItem(nullptr, value, tint);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(tint, kTestWhite);
}

TEST(Battery, TwoCellsOfTheRightSumSwitchTheLinkOnAndTakingOneOutSwitchesItOff)
{
    SBattery battery;
    battery.Put(0, "2:255:0:0");
    battery.Frame();
    EXPECT_EQ(battery.m_Label->GetText(), "2");
    EXPECT_EQ(battery.m_Boxes[0]->GetColor(), (color{1.0f, 0.0f, 0.0f, 1.0f})) << "tinted by its cell";
    EXPECT_EQ(battery.m_Boxes[1]->GetColor(), kTestWhite);
    EXPECT_FALSE(battery.m_Link->IsOn());
    // Going from off to off plays nothing: the sum of 2 misses 5, but the off scenario stays
    // silent.
    EXPECT_TRUE(battery.Plays().empty());

    battery.Put(1, "3:0:0:255");
    battery.Frame();
    EXPECT_EQ(battery.m_Label->GetText(), "5");
    EXPECT_TRUE(battery.m_Link->IsOn());
    EXPECT_EQ(battery.Plays(), Lines{"actions OnPlay"}) << "the on scenario once";
    // The journal line would read the same for the off scenario; this check tells them apart.
    EXPECT_TRUE(battery.m_On->IsPlaying());
    battery.Frame();
    EXPECT_TRUE(battery.Plays().empty()) << "no change, nothing again";

    // The sum falls from 5 to 2, as the emptied box takes its 3 with it.
    battery.m_Boxes[1]->ForgetItem();
    battery.Frame();
    EXPECT_FALSE(battery.m_Link->IsOn());
    EXPECT_EQ(battery.m_Label->GetText(), "2");
    EXPECT_EQ(battery.m_Boxes[1]->GetColor(), kTestWhite) << "the emptied box turns white";
    EXPECT_TRUE(battery.m_Off->IsPlaying());
}

TEST(Battery, WhichBoxesCountAndWhenNothingIsRecomputed)
{
    {
        // The link has four slots and one is set here; a sum of 3 from that box is enough.
        SBattery battery(1, 3);
        battery.Put(0, "3:255:0:0");
        battery.Frame();
        EXPECT_TRUE(battery.m_Link->IsOn()) << "only Item Box1 set: the others neither add nor block";
    }
    {
        SBattery battery(2, 5);
        battery.Put(0, "5:255:0:0");
        battery.Frame();
        EXPECT_EQ(battery.m_Link->GetSum(), 5);
        EXPECT_FALSE(battery.m_Link->IsOn()) << "the right sum with a box empty";
    }
    {
        // With 0 required, the sum is right from the start, so what switches the link on is that
        // both boxes are filled.
        SBattery battery(2, 0);
        battery.Put(0, "3:255");
        battery.Put(1, "");
        battery.Frame();
        EXPECT_TRUE(battery.m_Link->IsOn()) << "untagged cells fill their boxes and add 0";
        EXPECT_EQ(battery.m_Boxes[0]->GetColor(), kTestWhite);
    }
    for (int boxes : {0, 2})
    {
        // No box set, or every box empty from the start: nothing ever changes, even at "Required Val" 0.
        SBattery battery(boxes, 0);
        for (int frame = 0; frame < 3; ++frame)
            battery.Frame();
        EXPECT_FALSE(battery.m_Link->IsOn()) << boxes;
        EXPECT_EQ(battery.m_Label->GetText(), "-") << boxes;
        EXPECT_TRUE(battery.Plays().empty()) << boxes;
    }
}

TEST(Battery, TheGameFinishesWhenEveryLinkIsOnAndWithoutLinksOnlyBySkip)
{
    {
        SBattery battery(1, 2);
        // The second link hangs under the first one and not directly under the game, so this also
        // shows that nested links count towards the finish.
        auto second = battery.h.Make<CBatteryLink>("Second", battery.m_Link);
        auto box = battery.h.Make<CItemBox>("Box9", battery.m_Game);
        EditFieldText(*box, "Item Pattern Name", "Cell");
        second->SetBox(0, box);
        second->SetRequiredValue(4);
        battery.Put(0, "2:0:0:0");
        battery.Frame();
        EXPECT_TRUE(battery.m_Link->IsOn()) << "links work before the launch";
        battery.m_Game->LaunchGame();
        battery.Frame();
        EXPECT_TRUE(JournalLines("actions OnFinished").empty()) << "the second link is off";
        ASSERT_TRUE(box->InsertItemToBox(battery.Cell("4:0:0:0"), false));
        // Frame() updates the first link only, so the second is updated by hand, again before the
        // game.
        second->Update(0.05f);
        battery.m_Game->Update(0.05f);
        EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
        EXPECT_FALSE(battery.m_Game->WasSkipped());
        battery.Frame();
        EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u) << "once";
    }
    {
        SMinigameWorld h;
        // The block above left one OnFinished in the journal, so the checks below rely on a new
        // world starting with an empty one.
        h.Hear(h.Make<CBatteryMinigame>("Empty"), {"OnSkipped", "OnFinished"});
        auto game = FindObjectNamed<CBatteryMinigame>(*h.m_Hierarchy, "Empty");
        game->LaunchGame();
        for (int frame = 0; frame < 5; ++frame)
            game->Update(0.1f);
        EXPECT_TRUE(JournalLines("actions OnFinished").empty()) << "no links: never by itself";
        // A skip fires OnFinished as well; WasSkipped() is what tells it from a solved game.
        game->InvokeSkip();
        EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
        EXPECT_TRUE(game->WasSkipped());
    }
}

TEST(Battery, AReloadRecomputesTheSavedStateWithoutPlayingAnything)
{
    std::string saved;
    {
        // This scope destroys the first world before the second is loaded; only the saved text
        // passes between them.
        SBattery battery;
        battery.Put(0, "2:255:0:0");
        battery.Put(1, "3:0:0:255");
        battery.Frame();
        ASSERT_TRUE(battery.m_Link->IsOn());
        saved = SavedText(battery.h);
    }
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    auto link = FindObjectNamed<CBatteryLink>(*world->m_Hierarchy, "Link");
    ASSERT_NE(link, nullptr);
    // Checked before any update, so the state and the sum come from the load itself.
    EXPECT_TRUE(link->IsOn());
    EXPECT_EQ(link->GetSum(), 5);
    // The scenarios' heard lists were saved with them.
    MinigameJournal().clear();
    // The first update after the load finds the link on and keeps it on; as that is no change, the
    // on scenario must stay silent.
    link->Update(0.05f);
    EXPECT_TRUE(link->IsOn());
    EXPECT_TRUE(JournalLines("actions OnPlay").empty()) << ::testing::PrintToString(MinigameJournal());
    EXPECT_EQ(FindObjectNamed<CItemBox>(*world->m_Hierarchy, "Box2")->GetColor(), (color{0.0f, 0.0f, 1.0f, 1.0f}))
        << "the tint is recomputed";
}
} // namespace Tovra::Test
