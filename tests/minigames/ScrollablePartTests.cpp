// The scrollable strips: the description's links, the offset arithmetic of the loop, the two images, drags
// that scroll the linked strips one level deep, the fixed and random start moves, the scroll sound, the glide
// home and the finish, hints, the solution at once, and a saved game's state.

#include <gtest/gtest.h>

#include <cmath>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/InteractiveObjects/CInteractiveScrollableParts.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
using SLinkEntry = CInteractiveScrollablePartsContainer::SLinkEntry;

// A container at (200, 100) with strips 40 wide and 100 high, side by side.
struct SStrips
{
    // Places the container away from the origin, so a test that expects scene coordinates notices
    // when the container's own position is left out. The three listened actions end up in the
    // journal that the tests count.
    SStrips()
    {
        m_Container->SetPosition(vec2{200.0f, 100.0f});
        h.Hear(m_Container, {"OnStart", "OnFinished", "OnShowHint"});
    }

    // Strips are named by their running index, Strip0, Strip1 and so on, and the same index sets
    // the position, so strip 1 starts 40 to the right of strip 0. Link descriptions refer to
    // strips by this order of adding. The saved game test looks its strip up by the name Strip0.
    std::shared_ptr<CInteractiveScrollablePart> Add(int32_t total, int32_t start = 0)
    {
        auto part = h.Make<CInteractiveScrollablePart>("Strip" + std::to_string(m_Count), m_Container);
        part->SetPosition(vec2{static_cast<float>(40 * m_Count++), 0.0f});
        part->SetWidth(40.0f);
        part->SetHeight(100.0f);
        part->SetTotalHeight(total);
        part->SetStartScroll(start);
        part->SetTexture("strip.png");
        // Loading comes after all the setters, so size, loop length, start move and texture are in
        // place when it runs.
        part->OnLoad();
        return part;
    }

    // The journal is emptied after the launch, so the start action never shows up in what a test
    // counts or compares afterwards.
    void Launch()
    {
        m_Container->LaunchGame();
        MinigameJournal().clear();
    }


    // Must stay declared above the container: members are initialised in the order of declaration,
    // and the container's initialiser already calls Make on this world.
    SMinigameWorld h;
    std::shared_ptr<CInteractiveScrollablePartsContainer> m_Container =
        h.Make<CInteractiveScrollablePartsContainer>("Strips");
    int m_Count = 0;
};

// Order counts: two lists with the same links in a different order are not the same. The size
// check comes first because the loop indexes both lists with one counter.
bool SameLinks(const std::vector<SLinkEntry>& links, const std::vector<SLinkEntry>& expected)
{
    if (links.size() != expected.size())
        return false;
    for (size_t i = 0; i < links.size(); ++i)
    {
        if (links[i].m_Source != expected[i].m_Source || links[i].m_Target != expected[i].m_Target ||
            links[i].m_Factor != expected[i].m_Factor)
            return false;
    }
    return true;
}
} // namespace

TEST(ScrollableStrips, TheDescriptionLinksOnlyWholeLinesOfThreeNumbersInRange)
{
    EXPECT_TRUE(SameLinks(ScrollLoop::ReadLinks("0;1;2\n1;2;-1", 3), {{0, 1, 2}, {1, 2, -1}}));
    // The literal holds a backslash followed by the letter n, two characters and no line break.
    // Both spellings must split the lines alike.
    EXPECT_TRUE(SameLinks(ScrollLoop::ReadLinks("0;1;2\\n1;2;-1", 3), {{0, 1, 2}, {1, 2, -1}})) << "backslash and n";
    // The semicolon at the end opens a fourth, empty piece, and that is enough to drop the whole
    // line.
    EXPECT_TRUE(ScrollLoop::ReadLinks("0;1;1;", 3).empty()) << "four pieces";
    EXPECT_TRUE(ScrollLoop::ReadLinks("0;1", 3).empty());
    EXPECT_TRUE(ScrollLoop::ReadLinks("0;5;1", 3).empty()) << "strip 5 of 3";
    EXPECT_TRUE(ScrollLoop::ReadLinks("-1;0;1", 3).empty()) << "-1 as an unsigned number";
    EXPECT_TRUE(ScrollLoop::ReadLinks("", 3).empty());
    // Blank lines are passed over without ending the reading. In the middle line the leading
    // space, the x after the 0 and the plus sign all leave the numbers 0, 2 and 3 readable.
    EXPECT_TRUE(SameLinks(ScrollLoop::ReadLinks("\n 0x;2;+3\n\n", 3), {{0, 2, 3}})) << "atoi reads up to the first other";
    // Factors too large for an int are held at its ends instead of wrapping. The lower end is
    // written as -2147483647 - 1 because 2147483648 alone does not fit an int.
    EXPECT_TRUE(SameLinks(ScrollLoop::ReadLinks("0;1;99999999999\n1;0;-99999999999", 3),
                          {{0, 1, 2147483647}, {1, 0, -2147483647 - 1}}))
        << "the int range holds";
    // A piece that starts with no digit reads as 0 and still counts as a number, so "1;2;x7" gives
    // a link with factor 0 and not a dropped line.
    EXPECT_TRUE(SameLinks(ScrollLoop::ReadLinks("0;1;  -7x\n1;2;x7", 3), {{0, 1, -7}, {1, 2, 0}}));
}

TEST(ScrollableStrips, OffsetsStayInTheLoopAndRoundAwayFromZero)
{
    SStrips world;
    auto part = world.Add(100);
    // Any fraction becomes a whole row away from zero: 0.4 counts as 1, -0.4 as -1 and -1.5 as -2.
    // From 0 the last one lands on 98, and 250 more makes 348, which is 48 in a loop of 100.
    part->ScrollBy(0.4f);
    EXPECT_EQ(part->GetCurrentOffset(), 1);
    part->ScrollBy(-0.4f);
    EXPECT_EQ(part->GetCurrentOffset(), 0);
    part->ScrollBy(-1.5f);
    EXPECT_EQ(part->GetCurrentOffset(), 98);
    part->ScrollBy(250.0f);
    EXPECT_EQ(part->GetCurrentOffset(), 48);
    // Amounts far past the loop's length come down to the loop before they count as rows.
    part->ScrollBy(3.0e9f);
    // 3.0e9 is beyond the int range, so converting it before reducing it would be undefined. It is
    // an exact multiple of 100, so the expected offset works out to 48 again.
    EXPECT_EQ(part->GetCurrentOffset(), (48 + static_cast<int>(std::fmod(3.0e9, 100.0))) % 100);
    part->ScrollBy(-1.0e30f);
    // The float nearest to -1.0e30 is not a round number, so only the range of the offset is
    // checked and not an exact row.
    EXPECT_GE(part->GetCurrentOffset(), 0);
    EXPECT_LT(part->GetCurrentOffset(), 100);
    // NaN passes through no comparison and has no int value; the offset must still come out as a
    // number that is not negative.
    part->ScrollBy(std::nanf(""));
    EXPECT_GE(part->GetCurrentOffset(), 0);

    auto other = world.Add(100);
    other->AddToSolutionScroll(-30);
    EXPECT_EQ(other->GetSolutionScroll(), 70);
    other->AddToSolutionScroll(-170);
    EXPECT_EQ(other->GetSolutionScroll(), 100) << "a negative exact multiple lands on the period";
    // With 100 already stored, this sum does not fit in 32 bits. The check demands only that no
    // negative value comes out of it.
    other->AddToSolutionScroll(2147483647);
    EXPECT_GE(other->GetSolutionScroll(), 0);

    // A loop length of 0 would be a division by zero in any remainder, so both scroll calls have
    // to leave such a strip at 0.
    auto flat = world.Add(0);
    flat->ScrollBy(10.0f);
    flat->AddToSolutionScroll(5);
    EXPECT_EQ(flat->GetCurrentOffset(), 0);
    EXPECT_EQ(flat->GetSolutionScroll(), 0);
    EXPECT_EQ(flat->GetCircularDistance(), 0) << "a strip of no height is always in place";
}

TEST(ScrollableStrips, TheTwoImagesShowTheLoopTurnedToTheOffset)
{
    SStrips world;
    auto part = world.Add(100);
    ASSERT_NE(part->GetUpperImage(), nullptr);
    ASSERT_NE(part->GetLowerImage(), nullptr);
    IGfxImage2D* upper = part->GetUpperImage()->AsImage2D();
    IGfxImage2D* lower = part->GetLowerImage()->AsImage2D();
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(upper->GetTextureName(), "strip.png");
    // An offset of 25 in a loop of 100 leaves 75 rows for the upper image, and the 25 rows that
    // went over the top reappear in the lower one. The two heights always add up to the loop
    // length here.
    part->ScrollBy(25.0f);
    EXPECT_FLOAT_EQ(upper->GetWidth(), 40.0f);
    EXPECT_FLOAT_EQ(upper->GetHeight(), 75.0f);
    EXPECT_FLOAT_EQ(lower->GetHeight(), 25.0f);
    // Element 13 of the matrix is the vertical translation, so the lower image has to start
    // exactly where the upper one ends.
    EXPECT_FLOAT_EQ(part->GetLowerImage()->GetTransform().m[13], 75.0f) << "the lower band below the upper";
    if (std::shared_ptr<IGfxObject2D> own = part->GetImage())
        EXPECT_FALSE(own->IsVisible()) << "the panel's own picture gives way to the two";
    EXPECT_EQ(part->GetUpperImage()->GetRenderOrder(), static_cast<uint32_t>(part->GetRenderOrder() + 1));
    world.h->DestroyObject(part);
}

TEST(ScrollableStrips, ADragScrollsTheStripAndItsLinkedStripsOneLevelDeep)
{
    SStrips world;
    auto first = world.Add(100);
    auto second = world.Add(100);
    auto third = world.Add(100);
    // Strip 0 moves strip 1 by twice its own scroll, and strip 1 moves strip 2 by the same amount
    // in reverse.
    world.m_Container->SetGameDescription("0;1;2\\n1;2;-1");
    world.Launch();
    ASSERT_EQ(world.m_Container->GetLinks().size(), 2u);
    // Drag and offset have opposite signs: -10 pixels give an offset of +10. The solution scroll
    // takes the drag's own sign, 0 - 10, and wraps to 90.
    DragVertically(*first, {-10.0f}, false);
    EXPECT_EQ(first->GetCurrentOffset(), 10) << "dragged up, the picture moves on";
    EXPECT_EQ(first->GetSolutionScroll(), 90);
    EXPECT_EQ(second->GetCurrentOffset(), 20) << "twice as far";
    EXPECT_EQ(third->GetCurrentOffset(), 0) << "the second's own link is not followed";
    // A strip moved through a link gets a new offset but no new solution scroll, so for linked
    // strips the two values need not add up to the loop length.
    EXPECT_EQ(second->GetSolutionScroll(), 0);
    DragVertically(*second, {-5.0f}, false);
    EXPECT_EQ(second->GetCurrentOffset(), 25);
    EXPECT_EQ(third->GetCurrentOffset(), 95) << "the other way";

    // The offset rounds the fraction up to a whole row, 95 to 94, while the solution scroll cuts
    // it off to 0. Small drags can therefore pull the two values apart.
    DragVertically(*third, {0.4f}, false);
    EXPECT_EQ(third->GetCurrentOffset(), 94) << "a fraction of a pixel moves a whole one";
    EXPECT_EQ(third->GetSolutionScroll(), 0) << "and adds nothing to the way back";
}

TEST(ScrollableStrips, AStripIgnoresDragsUntilItsContainerRuns)
{
    SStrips world;
    auto part = world.Add(100);
    DragVertically(*part, {-10.0f});
    EXPECT_EQ(part->GetCurrentOffset(), 0);
    std::set<int32_t> gestures;
    part->GetExpectedGestures(gestures);
    // The strip asks for drags even before the launch, so it is the handling of the drag that
    // refuses it and not the list of gestures.
    EXPECT_EQ(gestures, (std::set<int32_t>{GESTURE_DRAG}));
}

TEST(ScrollableStrips, FixedStartMovesAreUndoneByTheSolutionScroll)
{
    SStrips world;
    auto first = world.Add(100, 30);
    auto second = world.Add(100);
    world.m_Container->SetGameDescription("0;1;3");
    world.Launch();
    // The start move of 30 goes through the link as well, and 30 times 3 puts the second strip at
    // 90. The first strip's solution scroll becomes 100 - 30 = 70.
    EXPECT_EQ(first->GetCurrentOffset(), 30);
    EXPECT_EQ(first->GetSolutionScroll(), 70);
    EXPECT_EQ(second->GetCurrentOffset(), 90);
    // Nothing was loaded in this test; the launch itself sets the flag.
    EXPECT_TRUE(world.m_Container->IsLoadedFromSave());
}

TEST(ScrollableStrips, RandomStartsMoveEachStripAThousandOrMoreAndItsLinksByTheFactor)
{
    SStrips world;
    // The loop is far longer than any move here. The largest is 2 * 1999 + 1999 = 5997, so sums
    // can be compared without wrapping.
    auto first = world.Add(100000);
    auto second = world.Add(100000);
    auto third = world.Add(100000);
    world.m_Container->SetGameDescription("0;1;2\n1;2;-1");
    world.m_Container->SetRandomizeStartOffset(true);
    // The seed is set twice: first to draw the expected values, then again so that the launch
    // draws the same ones. This relies on one draw per strip, in the order of adding, with no
    // other draw in between.
    NiloSrand(7);
    const int32_t w0 = NiloRand() % 1000 + 1000;
    const int32_t w1 = NiloRand() % 1000 + 1000;
    const int32_t w2 = NiloRand() % 1000 + 1000;
    NiloSrand(7);
    world.Launch();
    EXPECT_EQ(first->GetCurrentOffset(), w0);
    EXPECT_EQ(second->GetCurrentOffset(), 2 * w0 + w1);
    // The third strip gets its own move minus the second's, which may be negative. Adding the loop
    // length first keeps the remainder positive.
    EXPECT_EQ(third->GetCurrentOffset(), (w2 - w1 + 100000) % 100000);
    // Unlike the fixed start moves, random ones leave the solution scroll alone.
    EXPECT_EQ(first->GetSolutionScroll(), 0);
    for (int32_t w : {w0, w1, w2})
    {
        EXPECT_GE(w, 1000);
        EXPECT_LE(w, 1999);
    }
}

TEST(ScrollableStrips, ScrollingPlaysTheSoundAfterItsTimeAddsUp)
{
    SStrips world;
    auto part = world.Add(100);
    world.m_Container->SetScrollSound("scroll.wav", 0.5f);
    world.Launch();
    CCapturedLog log;
    for (int frame = 0; frame < 3; ++frame)
    {
        // Each frame needs its own drag, since only frames with scrolling add to the sound's time.
        // The sums are 0.2, 0.4 and 0.6, so the 0.5 is passed once, in the third frame.
        DragVertically(*part, {-1.0f}, false);
        world.m_Container->Update(0.2f);
    }
    EXPECT_EQ(log.CountLine("Sound"), 1) << "0.6 s of scrolling";
    world.m_Container->Update(0.2f);
    EXPECT_EQ(log.CountLine("Sound"), 1) << "no scrolling, no time";
}

TEST(ScrollableStrips, AReleaseWithinTheToleranceGlidesHomeThroughTheShortWayAndFinishes)
{
    SStrips world;
    auto first = world.Add(100, 5);
    auto second = world.Add(100, 30);
    world.Launch();
    // An empty list of moves scrolls nothing and only lets go of the strip, which is what makes
    // the container check all strips. The second one at 30 holds everything back.
    DragVertically(*first, {});
    EXPECT_FALSE(first->IsGliding()) << "the second strip is out of place";
    // Dragging down by 25 takes the offset from 30 to 5. Both strips are now near enough, and one
    // release starts both glides.
    DragVertically(*second, {25.0f});
    EXPECT_EQ(second->GetCurrentOffset(), 5);
    EXPECT_TRUE(first->IsGliding());
    EXPECT_TRUE(second->IsGliding());
    EXPECT_EQ(first->IsNoInput(), 1);

    // Each strip is updated by itself, so the two glides can end at different times. The numbers
    // fit an even glide of 0.3 s over 5 rows: 2.5 is cut to 2 and leaves 3, then 4.17 is cut to 4
    // and leaves 1.
    first->Update(0.15f);
    EXPECT_EQ(first->GetCurrentOffset(), 3) << "half way, the step toward zero";
    first->Update(0.1f);
    EXPECT_EQ(first->GetCurrentOffset(), 1);
    first->Update(0.1f);
    EXPECT_EQ(first->GetCurrentOffset(), 0);
    EXPECT_FALSE(first->IsGliding());
    EXPECT_FALSE(world.m_Container->IsFinished()) << "the second strip is still on its way";
    second->Update(0.25f);
    EXPECT_EQ(second->GetCurrentOffset(), 1);
    second->Update(0.1f);
    // The finish waits for the last glide to end, and the journal must hold it just once although
    // two strips came home.
    EXPECT_TRUE(world.m_Container->IsFinished());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_EQ(first->IsNoInput(), 1) << "input stays off";
}

TEST(ScrollableStrips, AGlideFromNinetyFiveGoesForwardThroughTheEndOfTheLoop)
{
    SStrips world;
    auto part = world.Add(100);
    world.Launch();
    part->ScrollBy(95.0f);
    DragVertically(*part, {});
    ASSERT_TRUE(part->IsGliding());
    // 95 is 5 rows short of the loop's end, so the glide adds rows instead of taking off 95. The
    // steps are cut as in the other direction: 95 + 2 = 97, then 95 + 4 = 99, then 100, which is
    // 0.
    part->Update(0.15f);
    EXPECT_EQ(part->GetCurrentOffset(), 97);
    part->Update(0.1f);
    EXPECT_EQ(part->GetCurrentOffset(), 99);
    part->Update(0.1f);
    EXPECT_EQ(part->GetCurrentOffset(), 0);
    EXPECT_FALSE(part->IsGliding());
    EXPECT_TRUE(world.m_Container->IsFinished());
}

TEST(ScrollableStrips, HintsDrawTheWayBackOnAStripOutOfPlace)
{
    SStrips world;
    auto hints = world.h.Make<CHintSystem>("Hints");
    hints->OnLoad();
    auto inPlace = world.Add(100);
    auto out = world.Add(100, 40);
    world.Launch();
    EXPECT_TRUE(world.m_Container->IsHintAvailable());
    for (int round = 0; round < 3; ++round)
    {
        // Cleared in every round, so the comparison also shows that each hint raises its action
        // exactly once. The path must come out the same each time.
        MinigameJournal().clear();
        world.m_Container->ShowHint();
        EXPECT_EQ(MinigameJournal(), (std::vector<std::string>{"actions OnShowHint"}));
        ASSERT_EQ(hints->GetLastHintPath().size(), 2u);
        // The path starts at the top centre of the second strip: 200 for the container, 40 for the
        // strip and 20 for half its width. The first strip is in place and gets no path.
        EXPECT_EQ(hints->GetLastHintPath()[0], (vec2{260.0f, 100.0f}));
        EXPECT_EQ(hints->GetLastHintPath()[1], (vec2{260.0f, 160.0f})) << "down by its solution scroll, 60";
    }
    world.m_Container->SkipToSolution();
    EXPECT_EQ(out->GetCurrentOffset(), 0);
    EXPECT_FALSE(world.m_Container->IsHintAvailable());
    EXPECT_FALSE(world.m_Container->IsFinished()) << "the solution alone does not finish";
    // After the skip the strips are home but the game still runs; a click is what makes the
    // container finish.
    world.m_Container->SimulateClick(nullptr);
    EXPECT_TRUE(world.m_Container->IsFinished());
    (void)inPlace;
}

TEST(ScrollableStrips, AContainerWithoutStripsHasNoHintAndWaitsForTheClickThatSolves)
{
    SStrips world;
    auto hints = world.h.Make<CHintSystem>("Hints");
    hints->OnLoad();
    world.Launch();
    EXPECT_FALSE(world.m_Container->IsHintAvailable());
    world.m_Container->ShowHint();
    EXPECT_EQ(hints->GetHintPathCount(), 0);
    // With no strips, "all are in place" would hold trivially. A release must not count that as
    // solved.
    world.m_Container->OnPartReleased();
    EXPECT_FALSE(world.m_Container->IsFinished());
    world.m_Container->SimulateClick(nullptr);
    EXPECT_TRUE(world.m_Container->IsFinished());
}

TEST(ScrollableStrips, ASavedGameKeepsTheOffsetsAndMakesNoStartMovesAgain)
{
    // Declared outside the block so that the text outlives the first world, which is gone before
    // the second one loads the same objects.
    std::string saved;
    {
        SStrips world;
        auto part = world.Add(100, 30);
        world.Launch();
        DragVertically(*part, {-10.0f});
        EXPECT_EQ(part->GetCurrentOffset(), 40);
        std::shared_ptr<IStream> stream = MemoryStream::Create("save");
        world.h->SaveXmlToStream(StreamWriter::Create(stream, false));
        saved.assign(reinterpret_cast<const char*>(stream->GetData()), stream->GetSize());
    }
    SMinigameWorld loaded;
    loaded->LoadHierarchyFromNode(ParseXmlText(saved), true, nullptr);
    auto container = FindObjectNamed<CInteractiveScrollablePartsContainer>(*loaded.m_Hierarchy, "Strips");
    auto part = FindObjectNamed<CInteractiveScrollablePart>(*loaded.m_Hierarchy, "Strip0");
    ASSERT_NE(container, nullptr);
    ASSERT_NE(part, nullptr);
    container->EnterLocation();
    // Start moves made again would put the strip at 40 + 30 = 70. The offset of 40 shows that the
    // load suppressed them.
    EXPECT_EQ(part->GetCurrentOffset(), 40);
    EXPECT_EQ(part->GetSolutionScroll(), 60);
    EXPECT_EQ(container->GetParts().size(), 1u);
}

TEST(ScrollableStrips, ASavedOffsetOutsideTheLoopComesBackIntoIt)
{
    const std::string xml =
        "<HIERARCHY><OBJECT NAME=\"Loc\" CLASSNAME=\"CHierarchyRoot\" GUID=\"1:9:1:2:3:4:5:6:7:8:9\">"
        "<OBJECT NAME=\"Strips\" CLASSNAME=\"CInteractiveScrollablePartsContainer\" GUID=\"2:9:1:2:3:4:5:6:7:8:9\">"
        "<OBJECT NAME=\"Strip\" CLASSNAME=\"CInteractiveScrollablePart\" GUID=\"3:9:1:2:3:4:5:6:7:8:9\"><SCHEMA>"
        "<PROPERTY NAME=\"Total height\">100</PROPERTY><PROPERTY NAME=\"Current Offset\">-2147483648</PROPERTY>"
        "</SCHEMA></OBJECT></OBJECT></OBJECT></HIERARCHY>";
    SMinigameWorld loaded;
    loaded->LoadHierarchyFromNode(ParseXmlText(xml), true, nullptr);
    auto part = FindObjectNamed<CInteractiveScrollablePart>(*loaded.m_Hierarchy, "Strip");
    ASSERT_NE(part, nullptr);
    // The remainder of -2147483648 by 100 is -48 in C++, and adding one loop length gives 52.
    EXPECT_EQ(part->GetCurrentOffset(), 52) << "-2147483648 in a loop of 100";
    // Had the raw value been kept, scrolling back by 60 would leave the int range. From 52 it
    // gives -8, which wraps to 92.
    part->ScrollBy(-60.0f);
    EXPECT_EQ(part->GetCurrentOffset(), 92);
}
} // namespace Tovra::Test
