// The junk pile: how its pieces are set up (loose pieces move, tagged ones only take touches), the pile
// order a touch changes, drops clear of the closed areas and the slide back off them in twentieths, the
// grab's end modes, the outline test's edges, and old content's numbered closed-area fields.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/Source/Audio/CSoundInstance.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/Base/ServiceScope.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/MinigamesPart1/CCollectMoneyMinigame.h"
#include "core/Source/RTTI/CTrigger.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/SilentSoundManager.h"

namespace Tovra::Test
{
namespace
{
using CollectMoney::OutlinesCross;
using CollectMoney::SOutline;

const char* const kJunkEvents[] = {"OnClick",     "OnGrabStart", "OnGrabEnd",   "OnGrabCancel",
                                   "OnDragStart", "OnDragEnd",   "OnDragCancel"};

// Writes "play <name>" into the journal for every sound the pile plays by name.
class CJunkSoundJournal final : public CSilentSoundManager
{
public:
    std::shared_ptr<CSoundInstance> Play(const std::string& name, bool) override
    {
        MinigameJournal().push_back("play " + name);
        return std::make_shared<CSoundInstance>();
    }
};

// A drawer of junk: the pile under its parent, a closed lid area at (200, 0) of 100 x 100, sounds set.
struct SJunkPile
{
    SJunkPile()
    {
        m_Lid->SetPosition(vec2{200.0f, 0.0f});
        m_Lid->SetWidth(100.0f);
        m_Lid->SetHeight(100.0f);
        m_Game->SetJunkParent(m_Pile);
        m_Game->AddClosedArea(m_Lid);
        EditFieldText(*m_Game, "GrabSound", "grab.snd");
        EditFieldText(*m_Game, "DropSound", "drop.snd");
    }
    std::shared_ptr<CCollectMoneyMGObject> Piece(const std::string& name, const vec2& at, float size = 40.0f,
                                                 const std::string& tag = std::string())
    {
        auto piece = h.Make<CCollectMoneyMGObject>(name, m_Pile);
        piece->SetPosition(at);
        piece->SetWidth(size);
        piece->SetHeight(size);
        piece->SetTag(tag);
        return piece;
    }
    void Start()
    {
        m_Game->InitializeGame();
        MinigameJournal().clear();
    }
    // A drag of the piece by the player from where it stands to the point (its upper left corner there).
    void DragTo(CCollectMoneyMGObject& piece, const vec2& to)
    {
        SDragGestureEventInfo drag;
        drag.position = piece.GetPositionAbsolute();
        piece.FireDragStart(drag);
        drag.position = to;
        piece.FireDragUpdate(drag);
        piece.FireDragEnd(drag);
    }
    int Connections(CCollectMoneyMGObject& piece, const char* event) const
    {
        const std::shared_ptr<CTrigger> trigger = piece.FindTrigger(event);
        return trigger ? static_cast<int>(trigger->GetCount()) : 0;
    }

    SMinigameWorld h;
    CServiceScope<std::shared_ptr<ISoundManager>> m_Sounds{SoundServices().m_SoundManager,
                                                           std::make_shared<CJunkSoundJournal>()};
    std::shared_ptr<CCollectMoneyMinigame> m_Game = h.Make<CCollectMoneyMinigame>("Junk");
    std::shared_ptr<CPanel> m_Pile = h.Make<CPanel>("Pile");
    std::shared_ptr<CPanel> m_Lid = h.Make<CPanel>("Lid");
};

std::vector<std::string> JunkSounds()
{
    return JournalLines("play ");
}
} // namespace

TEST(CollectMoney, LoosePiecesMoveTaggedOnesTakeTouchesAndTheConnectionsAreMadeOnce)
{
    SJunkPile pile;
    auto loose = pile.Piece("Spoon", vec2{0.0f, 0.0f});
    auto coin = pile.Piece("Coin", vec2{50.0f, 0.0f}, 20.0f, "money");
    auto plain = pile.h.Make<CMinigameObject>("NotJunk", pile.m_Pile);
    pile.Start();
    pile.m_Game->InitializeGame();

    struct SRow
    {
        std::shared_ptr<CCollectMoneyMGObject> piece;
        std::set<int32_t> gestures;
    };
    for (const SRow& row : {SRow{loose, {GESTURE_TAP, GESTURE_DRAG, GESTURE_GRAB}},
                            SRow{coin, {GESTURE_TAP, GESTURE_FIRST_TOUCH}}})
    {
        const std::string name = row.piece->GetName();
        EXPECT_EQ(row.piece->GetOverCursor(), CMinigameObject::kHandCursor) << name;
        std::set<int32_t> gestures;
        row.piece->GetExpectedGestures(gestures);
        EXPECT_EQ(gestures, row.gestures) << name;
        EXPECT_TRUE(row.piece->IsFastGrabDisabled()) << name;
        for (const char* event : kJunkEvents)
            EXPECT_EQ(pile.Connections(*row.piece, event), 1) << name << " " << event << " after two set-ups";
    }
    EXPECT_EQ(plain->GetOverCursor(), CMinigameObject::kNoCursor) << "another piece is left alone";
    EXPECT_EQ(plain->FindTrigger("OnClick"), nullptr);

    // The grab hides the cursor: the piece asks for it as its grab begins.
    SJournalCursorScope cursor;
    SGrabGestureEventInfo grab;
    loose->FireGrabStart(grab);
    EXPECT_EQ(cursor->Take(), std::vector<std::string>{"hide 8"});
}

TEST(CollectMoney, ATouchRaisesAnyPieceToTheTopOfThePile)
{
    SJunkPile pile;
    auto coin = pile.Piece("Coin", vec2{0.0f, 0.0f}, 20.0f, "money");
    auto spoon = pile.Piece("Spoon", vec2{0.0f, 0.0f});
    auto button = pile.Piece("Button", vec2{0.0f, 0.0f});
    pile.Start();
    coin->FireClickEvents(CLICK_LEFT, vec2{5.0f, 5.0f});
    EXPECT_EQ(pile.m_Pile->GetChild(2), coin) << "a tagged piece rises too";
    pile.DragTo(*spoon, vec2{0.0f, 120.0f});
    EXPECT_EQ(pile.m_Pile->GetChild(2), spoon) << "picked up, it comes to the top";
    EXPECT_EQ(pile.m_Pile->GetChild(0), button);
}

TEST(CollectMoney, ADropClearOfTheAreasStaysAndOneOverAnAreaSlidesBackToTheFirstClearTwentieth)
{
    struct SRow
    {
        const char* what;
        vec2 from;
        vec2 to;
        float size;
        vec2 expected;
    };
    const SRow rows[] = {
        {"clear of the lid", {0, 0}, {100, 150}, 40, {100, 150}},
        // From (0, 0) to (190, 0): the right edge at 230 lies over the lid; back by k/20 of 190 until the
        // right edge is left of 200: 230 - 9.5k < 200 first at k = 4 (edges touching at 200 still cross).
        {"half over the lid", {0, 0}, {190, 0}, 40, {190.0f - 4 * 9.5f, 0}},
        // A small piece wholly inside the lid: no edges cross there, only its corner tells; back by k/20 of
        // 230 until its right edge is left of 200: 250 - 11.5k < 200 first at k = 5.
        {"wholly inside the lid", {0, 20}, {230, 20}, 20, {230.0f - 5 * 11.5f, 20}},
        // Picked up inside the lid: no place on the way is clear, so it goes back where it was picked up.
        {"picked up inside the lid", {210, 10}, {250, 40}, 20, {210, 10}},
        // A piece larger than the lid dropped over all of it: no edges cross, the corner is outside.
        {"covering the lid", {0, 300}, {180, -20}, 140, {180, -20}},
    };
    for (const SRow& row : rows)
    {
        SJunkPile pile;
        auto piece = pile.Piece("Spoon", row.from, row.size);
        pile.Start();
        pile.DragTo(*piece, row.to);
        const vec2 at = piece->GetPositionAbsolute();
        EXPECT_NEAR(at.x, row.expected.x, 1e-3f) << row.what;
        EXPECT_NEAR(at.y, row.expected.y, 1e-3f) << row.what;
        EXPECT_EQ(JunkSounds(), (std::vector<std::string>{"play grab.snd", "play drop.snd"})) << row.what;
    }
}

TEST(CollectMoney, AGrabEndsWhereItsPointerIsPutsBackOnModeOneAndStopsThePulseEitherWay)
{
    struct SRow
    {
        const char* what;
        int32_t mode;
        vec2 expected;
    };
    for (const SRow& row : {SRow{"a plain end", 3, vec2{100.0f, 150.0f}}, SRow{"mode 1", 1, vec2{0.0f, 0.0f}}})
    {
        SJunkPile pile;
        auto piece = pile.Piece("Spoon", vec2{0.0f, 0.0f});
        piece->SetTexture("spoon.png");
        pile.Start();
        SGrabGestureEventInfo grab;
        grab.device = 8;
        piece->FireGrabStart(grab);
        EXPECT_TRUE(piece->IsHighlighted()) << row.what << ": a touch grab pulses";
        grab.grabKind = row.mode;
        grab.position = vec2{90.0f, 140.0f};
        grab.offset = vec2{10.0f, 10.0f};
        piece->FireGrabEnd(grab);
        EXPECT_EQ(piece->GetPositionAbsolute(), row.expected) << row.what;
        EXPECT_FALSE(piece->IsHighlighted()) << row.what;
        EXPECT_EQ(JunkSounds(), (std::vector<std::string>{"play grab.snd", "play drop.snd"})) << row.what;
    }

    SJunkPile pile;
    auto piece = pile.Piece("Spoon", vec2{0.0f, 0.0f});
    piece->SetTexture("spoon.png");
    pile.Start();
    SGrabGestureEventInfo mouse;
    mouse.device = 1;
    piece->FireGrabStart(mouse);
    EXPECT_FALSE(piece->IsHighlighted()) << "the primary pointer's grab does not pulse";
}

TEST(CollectMoney, ADragOnSomethingElsePlaysTheGrabSoundAndMovesNothing)
{
    SJunkPile pile;
    auto piece = pile.Piece("Spoon", vec2{0.0f, 0.0f});
    pile.Start();
    auto stranger = pile.h.Make<CPanel>("Stranger");
    stranger->SetPosition(vec2{5.0f, 5.0f});
    SEventCallInfo info{stranger};
    pile.m_Game->JunkDragStart(info);
    pile.m_Game->JunkDragEnd(info);
    pile.m_Game->JunkClicked(info);
    EXPECT_EQ(JunkSounds(), std::vector<std::string>{"play grab.snd"});
    EXPECT_EQ(pile.m_Game->GetDragStartPosition(), vec2{});
    EXPECT_EQ(stranger->GetPositionAbsolute(), (vec2{5.0f, 5.0f}));
}

TEST(CollectMoney, EdgesCrossWhenTheyMeetEvenAtAnEndAndParallelEdgesNever)
{
    const SOutline square{vec2{0, 0}, vec2{10, 0}, vec2{10, 10}, vec2{0, 10}};
    struct SRow
    {
        const char* what;
        SOutline other;
        bool crosses;
    };
    const SRow rows[] = {
        {"overlapping", {vec2{5, 5}, vec2{15, 5}, vec2{15, 15}, vec2{5, 15}}, true},
        {"corner on corner", {vec2{10, 10}, vec2{20, 10}, vec2{20, 20}, vec2{10, 20}}, true},
        {"apart", {vec2{11, 0}, vec2{20, 0}, vec2{20, 10}, vec2{11, 10}}, false},
        {"inside, no edge meets", {vec2{2, 2}, vec2{8, 2}, vec2{8, 8}, vec2{2, 8}}, false},
        // Sharing the whole right edge: the shared edges are parallel, the crossing ones meet at its ends.
        {"edge on edge", {vec2{10, 0}, vec2{20, 0}, vec2{20, 10}, vec2{10, 10}}, true},
        {"a flat outline along the top", {vec2{0, 0}, vec2{10, 0}, vec2{10, 0}, vec2{0, 0}}, true},
        {"a point far away", {vec2{50, 50}, vec2{50, 50}, vec2{50, 50}, vec2{50, 50}}, false},
        {"not a number", {vec2{NAN, 0}, vec2{NAN, 0}, vec2{NAN, 10}, vec2{NAN, 10}}, false},
    };
    for (const SRow& row : rows)
    {
        EXPECT_EQ(OutlinesCross(square, row.other), row.crosses) << row.what;
        EXPECT_EQ(OutlinesCross(row.other, square), row.crosses) << row.what << ", swapped";
    }
}

TEST(CollectMoney, OldNumberedClosedAreaFieldsLoadIntoTheListInTheirOrder)
{
    std::string saved;
    {
        SJunkPile pile;
        auto second = pile.h.Make<CPanel>("Shelf");
        pile.m_Game->AddClosedArea(second);
        saved = SavedText(pile.h);
    }
    // The list as one property, rewritten as the old single fields.
    const std::string open = "<PROPERTY NAME=\"Grab Closed Area\">";
    const size_t at = saved.find(open);
    ASSERT_NE(at, std::string::npos) << saved;
    const size_t end = saved.find("</PROPERTY>", at);
    const std::string list = saved.substr(at + open.size(), end - at - open.size());
    const size_t bar = list.find('|');
    ASSERT_NE(bar, std::string::npos) << list;
    saved.replace(at, end + 11 - at,
                  XmlProperty("Grab Closed Area 2", list.substr(0, bar)) +
                      XmlProperty("Grab Closed Area 1", list.substr(bar + 1)) +
                      XmlProperty("Grab Closed Are", list.substr(0, bar)));
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    auto game = FindObjectNamed<CCollectMoneyMinigame>(*world->m_Hierarchy, "Junk");
    ASSERT_NE(game, nullptr);
    const auto& areas = game->GetClosedAreas();
    ASSERT_EQ(areas.size(), 2u) << "one entry each, in the order they were read; a shorter name is no area";
    EXPECT_EQ(areas[0].lock(), FindObjectNamed<CWidget>(*world->m_Hierarchy, "Lid"));
    EXPECT_EQ(areas[1].lock(), FindObjectNamed<CWidget>(*world->m_Hierarchy, "Shelf"));
}
} // namespace Tovra::Test
