// The visit-once board: the graph text and its messages, the editor's rebuild, the start, drags along the
// links (the dead zone, half way, the commit at 95 %, the throw), taps, shakes towards visited slots, path
// copies, dead-end resets (the start slot's own among them), the sleeping final slot, a solve, the skip
// solution shown at once, animated and fast-forwarded, a saved game, and damaged fields.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/VisitOnce/CVisitOnceMGSlot.h"
#include "core/Source/Minigames/VisitOnce/CVisitOnceMGToken.h"
#include "core/Source/Minigames/VisitOnce/CVisitOnceMinigame.h"
#include "core/Source/Widgets/CWidget.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
// Writes "<the list's owner> <event>" into the journal, so that a slot's event tells from the board's.
class CVisitOnceEar : public CActionLogic
{
    TV_RTTI_CLASS(CVisitOnceEar, CActionLogic)

protected:
    // The line pairs the name of the object that holds this action with the event being fired, for
    // example "Slot0 OnTokenMoved" or "VisitOnce OnTokenMoved". The expected lists below are
    // compared with exactly this spelling.
    bool DoFireAction() override
    {
        MinigameJournal().push_back(GetParentPtr()->GetName() + " " + GetCurrentFiringEvent());
        return true;
    }
};
TV_RTTI_IMPLEMENT(CVisitOnceEar, 0)
bool CVisitOnceEar::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
using CVisitGraph = CVisitOnceMinigame::SGraphText;
using SVisitLinks = std::vector<std::pair<int32_t, int32_t>>;

// Four slots on a square 200 apart; the square's four sides as the graph.
const std::vector<vec2> kVisitSquare = {{100.0f, 100.0f}, {300.0f, 100.0f}, {100.0f, 300.0f}, {300.0f, 300.0f}};
// The first number of a line is the hub and the rest are its links, so this gives 0-1, 0-2, 1-3
// and 2-3. There is no diagonal: slots 0 and 3 are not linked, and neither are 1 and 2.
const char* const kVisitSquareGraph = "0,1,2\n1,3\n2,3";
// Fifty frames make a second. At 400 units a second the token covers 8 units a frame, so a
// 200-unit side takes 25 frames; the frame counts in the tests leave room above that.
constexpr float kVisitFrame = 0.02f;

// The motion goes into the record's delta, which is what separates a throw from a slow release
// when the pointer ends at the same place.
SDragGestureEventInfo VisitDragAt(const vec2& pointer, const vec2& motion = vec2{})
{
    SDragGestureEventInfo drag;
    drag.type = GESTURE_DRAG;
    drag.position = pointer;
    drag.delta = motion;
    return drag;
}

float VisitGap(const vec2& a, const vec2& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

// A whole board ready to launch: the world, the game, its slots, an optional token and its graph.
// The tests launch it themselves, so that they can still change fields or add templates first.
struct SVisitOnce
{
    // Slots are made in the order of the points, and the tests rely on slot i having the id i. The
    // graph is built last because its ids are checked against the slots that exist by then.
    explicit SVisitOnce(const std::vector<vec2>& points = kVisitSquare, const std::string& graph = kVisitSquareGraph,
                        bool token = true)
    {
        // The game's finish is read back as "actions OnFinished", while the lists given to Ear
        // below are read back under their owner's name, such as "VisitOnce OnReset".
        h.Hear(m_Game, {"OnStart", "OnFinished"});
        Ear(m_Game, {"OnTokenPlaced", "OnTokenMoved", "OnReset", "OnFinalSlotActivated", "OnFinalSlotDeactivated",
                     "OnTokenMovedToVisitedSlot", "OnTokenMovedToInactiveSlot"});
        for (size_t i = 0; i < points.size(); ++i)
        {
            auto slot = h.Make<CVisitOnceMGSlot>("Slot" + std::to_string(i), m_Game);
            slot->SetWidth(20.0f);
            slot->SetHeight(20.0f);
            slot->SetPositionAbsolute(points[i]);
            // Slots and board both have OnTokenPlaced and OnTokenMoved lists, so one move writes
            // two lines for leaving and two for arriving, the slot's line before the board's.
            Ear(slot, {"OnTokenPlaced", "OnTokenMoved"});
            m_Slots.push_back(slot);
        }
        // Leaving the token out gives a board on which nothing visits a slot at the start; the
        // one-slot test needs that to reach its skip.
        if (token)
        {
            m_Token = h.Make<CVisitOnceMGToken>("Token", m_Game);
            m_Token->SetWidth(20.0f);
            m_Token->SetHeight(20.0f);
            m_Game->SetToken(m_Token);
        }
        // Outside the editor setting the text does not rebuild the links, so BuildGraph has to
        // follow it. Called the other way round, it would read the text from before.
        m_Game->SetGraphConnections(graph);
        m_Game->BuildGraph();
    }

    // Makes one listener under the object for each list named, so that a single call covers all
    // the events a test wants to see from it.
    void Ear(const std::shared_ptr<CHierarchyObject>& object, const std::vector<std::string>& lists)
    {
        for (const std::string& list : lists)
            h.Make<CVisitOnceEar>(list + "_Ear", object);
    }

    // The three path templates, 10 high, hidden as a loaded board hides them.
    void AddTemplates()
    {
        // The height of 10 shows up in the checks: a path copy is as long as the distance between
        // the slots plus this height, so 200 becomes 210.
        auto make = [this](const char* name) {
            auto panel = h.Make<CPanel>(name, m_Game);
            panel->SetWidth(40.0f);
            panel->SetHeight(10.0f);
            panel->SetVisible(false);
            return panel;
        };
        m_Visited = make("VisitedPath");
        m_Available = make("AvailablePath");
        m_Blocked = make("BlockedPath");
        m_Game->SetPathTemplates(m_Visited, m_Available, m_Blocked);
    }

    // The journal is emptied after the start, so the events a test compares are those of its own
    // moves. Anything that must be set before the start, such as the sleeping final slot, has to
    // come before this call.
    void Launch()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }

    void Frames(int count, float seconds = kVisitFrame)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }

    // A tap on the slot, then frames until the token rests again.
    void Tap(size_t slot)
    {
        // The click is fired on the slot itself, without going through the input. The 60 frames
        // are 1.2 seconds, more than twice what a 200-unit side needs at the default speed.
        m_Slots[slot]->FireClickEvents(CLICK_LEFT, m_Slots[slot]->GetPositionAbsolute());
        Frames(60);
    }

    // A drag from the token to the pointer (with that motion), time to glide, the release, time to settle.
    void Drag(const vec2& pointer, const vec2& motion = vec2{})
    {
        // The drag begins exactly where the token stands, so the distance dragged is that from the
        // token's slot to the pointer.
        SDragGestureEventInfo drag = VisitDragAt(m_Token->GetPositionAbsolute());
        m_Token->DragStart(drag);
        drag = VisitDragAt(pointer, motion);
        // DragUpdate may write into the record: it replaces the position by the point on the
        // link's line. DragEnd below therefore gets that point and not the raw pointer, together
        // with the same motion.
        m_Token->DragUpdate(drag);
        // Forty frames let the token glide up to 320 units, so it has caught up with the pointer
        // on a 200-unit side before the release decides where it goes.
        Frames(40);
        m_Token->DragEnd(drag);
        Frames(60);
    }

    // Turns the slot the token holds into its id, so that tests compare plain numbers. A token on
    // its way still has a place of its own, so call this once it rests.
    int32_t CurrentId() const { return m_Game->GetSlotId(m_Token->GetCurrentSlot().get()); }

    // The links are weak references and are locked one by one; the ids keep the order of the
    // slot's list, and the tests compare that order too.
    std::vector<int32_t> LinkIds(size_t slot) const
    {
        std::vector<int32_t> ids;
        for (const reference_ptr<CVisitOnceMGSlot>& link : m_Slots[slot]->Links())
            ids.push_back(m_Game->GetSlotId(link.lock().get()));
        return ids;
    }

    // The flags stand in creation order, so the entry at index i belongs to the slot with id i.
    std::vector<bool> Visited() const
    {
        std::vector<bool> visited;
        for (const auto& slot : m_Slots)
            visited.push_back(slot->IsVisited());
        return visited;
    }

    // The world must be declared before the game: members are initialised in this order, and the
    // game's initialiser below already calls h.Make.
    SMinigameWorld h;
    std::shared_ptr<CVisitOnceMinigame> m_Game = h.Make<CVisitOnceMinigame>("VisitOnce");
    std::vector<std::shared_ptr<CVisitOnceMGSlot>> m_Slots;
    std::shared_ptr<CVisitOnceMGToken> m_Token;
    std::shared_ptr<CPanel> m_Visited;
    std::shared_ptr<CPanel> m_Available;
    std::shared_ptr<CPanel> m_Blocked;
};

std::vector<std::string> VisitJournal()
{
    return MinigameJournal();
}
} // namespace

// ---- The graph text --------------------------------------------------------------------------------------

TEST(VisitOnce, TheGraphTextLinksEachHubBothWaysWhateverItsLineBreaks)
{
    // Three spellings of one graph: real line breaks, the two characters backslash and n, and a
    // mix of both with blanks, a tab, a carriage return, an empty line and a comment line.
    for (const char* text : {"0,1,2\n1,3\n2,3", "0,1,2\\n1,3\\n2,3", " 0 , 1,2 \r\n; the square\n\n1,3\n\t2,3\\n"})
    {
        SVisitOnce game(kVisitSquare, text);
        EXPECT_EQ(game.LinkIds(0), (std::vector<int32_t>{1, 2})) << text;
        // Slot 1's own line names just 3; the 0 comes from the line of hub 0. It stands first
        // because that line is read first.
        EXPECT_EQ(game.LinkIds(1), (std::vector<int32_t>{0, 3})) << text;
        EXPECT_EQ(game.LinkIds(2), (std::vector<int32_t>{0, 3})) << text;
        EXPECT_EQ(game.LinkIds(3), (std::vector<int32_t>{1, 2})) << text;
        EXPECT_EQ(game.m_Game->GetGraphErrors(), "") << text;
    }
}

TEST(VisitOnce, AFaultyGraphTextNamesEachFaultAndAddsNoLinkForIt)
{
    struct SCase
    {
        // A case gives the text, the number of slots (ids from 0 up to one less are valid), the
        // exact messages, and the hub and link pairs that must still come out.
        const char* m_Text;
        int32_t m_Nodes;
        const char* m_Errors;
        SVisitLinks m_Links;
    };
    // A symbol must be a plain number: "01", "+1", "-0" and a number too large for an id are wrong
    // symbols, while "-1" and "4" are read and then rejected as ids on a four-slot board. A fault
    // drops just its own entry, so "0,,1" still links 0 with 1.
    const SCase cases[] = {
        {"0,01", 4, "Incorrect symbol 01 in line 1\n", {}},
        {"0,+1", 4, "Incorrect symbol +1 in line 1\n", {}},
        {"0,1x", 4, "Incorrect symbol 1x in line 1\n", {}},
        {"0,,1", 4, "Incorrect symbol  in line 1\n", {{0, 1}}},
        {"0,-0", 4, "Incorrect symbol -0 in line 1\n", {}},
        {"0,99999999999", 4, "Incorrect symbol 99999999999 in line 1\n", {}},
        {"0,-1", 4, "Incorrect node id: -1 in line 1\n", {}},
        {"0,4", 4, "Incorrect node id: 4 in line 1\n", {}},
        {"5", 4, "Line 1 incorrect number of elements \n", {}},
        // Comment and empty lines are not counted; a wrong line is and the next one is n + 1.
        {"; first\n\n5\n0,1\n2,7", 4, "Line 1 incorrect number of elements \nIncorrect node id: 7 in line 3\n",
         {{0, 1}}},
        // A wrong hub adds nothing, but the rest of its line is still read and reported.
        {"9,1,x", 4, "Incorrect node id: 9 in line 1\nIncorrect symbol x in line 1\n", {}},
        {"3,3\n3,3", 4, "", {{3, 3}, {3, 3}}},
        {"0,1", 0, "Incorrect node id: 0 in line 1\nIncorrect node id: 1 in line 1\n", {}},
        {"", 4, "", {}},
        {"\\", 4, "Line 1 incorrect number of elements \n", {}},
    };
    for (const SCase& each : cases)
    {
        CVisitGraph graph;
        // The reader is static and needs no board. It keeps repeated and self links as written, as
        // "3,3" twice shows; repeats are dropped later, when the board fills the slots' lists.
        CVisitOnceMinigame::ReadGraphText(each.m_Text, each.m_Nodes, graph);
        EXPECT_EQ(graph.m_Errors, each.m_Errors) << each.m_Text;
        EXPECT_EQ(graph.m_Links, each.m_Links) << each.m_Text;
    }
}

TEST(VisitOnce, RebuildingTheGraphReplacesEveryListAndTheMessages)
{
    // The second line has a valid hub but the id 9, and the board has ids 0 to 3. So one link and
    // one message result, and both must be gone after the next build.
    SVisitOnce game(kVisitSquare, "0,1\n0,9");
    EXPECT_EQ(game.LinkIds(0), (std::vector<int32_t>{1}));
    EXPECT_EQ(game.m_Game->GetGraphErrors(), "Incorrect node id: 9 in line 2\n");
    // A repeated connection adds nothing; a self link lists the slot in its own links.
    game.m_Game->SetGraphConnections("; only a comment\n0,1\n1,0\n3,3");
    // "0,1" and "1,0" name the same link, so slots 0 and 1 must list each other once. The message
    // about id 9 must not survive either.
    game.m_Game->BuildGraph();
    EXPECT_EQ(game.LinkIds(0), (std::vector<int32_t>{1}));
    EXPECT_EQ(game.LinkIds(1), (std::vector<int32_t>{0}));
    EXPECT_EQ(game.LinkIds(3), (std::vector<int32_t>{3}));
    EXPECT_EQ(game.m_Game->GetGraphErrors(), "");
    // A text with nothing but a comment builds an empty graph. Links left over here would mean
    // that a build adds to the old lists instead of clearing them first.
    game.m_Game->SetGraphConnections("; nothing");
    game.m_Game->BuildGraph();
    for (size_t slot = 0; slot < 4; ++slot)
        EXPECT_TRUE(game.LinkIds(slot).empty()) << slot;
}

TEST(VisitOnce, TheEditorRebuildsOnEditsAndRefreshReadsFalseAgainWhilePlayKeepsTheLists)
{
    SMinigameHierarchy editor(true);
    auto game = editor.Make<CVisitOnceMinigame>("VisitOnce");
    for (int i = 0; i < 3; ++i)
        editor.Make<CVisitOnceMGSlot>("Slot" + std::to_string(i), game);
    // In the editor the edit alone finds the slots and builds the links; nothing here calls
    // BuildGraph. Hub 0 names 1 and 2, hence the two links checked below.
    EditFieldText(*game, "Graph Connections", "0,1,2");
    ASSERT_EQ(game->GetSlots().size(), 3u);
    EXPECT_EQ(game->GetSlot(0)->Links().size(), 2u);
    // Text changed without the editor's notice, then "Refresh".
    game->SetGraphConnections("1,2\n0,x");
    // Refresh works as a button: setting it rebuilds the graph from the present text, and the
    // field then reads false again so that it can be pressed once more.
    EditFieldText(*game, "Refresh", "1");
    EXPECT_FALSE(game->IsRefreshSet());
    // The new text links 1 with 2, and its second line has hub 0 but the wrong symbol x. Slot 0
    // therefore loses its two old links and gains none.
    EXPECT_TRUE(game->GetSlot(0)->Links().empty());
    EXPECT_EQ(game->GetSlot(1)->Links().size(), 1u);
    EXPECT_EQ(game->GetGraphErrors(), "Incorrect symbol x in line 2\n");

    // In play the text is not read: the saved lists stay.
    SVisitOnce play(kVisitSquare, "0,1");
    // The constructor has built the link 0-1. The same kind of edit that rebuilt the editor's
    // board must leave this one at that link.
    EditFieldText(*play.m_Game, "Graph Connections", "0,2,3");
    EXPECT_EQ(play.LinkIds(0), (std::vector<int32_t>{1}));
}

TEST(VisitOnce, TheEditorDrawsMessagesNodeIdsCrossesAndLinks)
{
    SMinigameHierarchy editor(true);
    auto renderer = std::make_shared<CLineRenderer>();
    // Puts the line-recording renderer in place of the scene's own until the scope ends, so the
    // play board at the end of the test draws to it as well.
    CSceneServiceScope<std::shared_ptr<IGfxRenderer>> scope(SceneServices().m_Renderer, renderer);
    auto game = editor.Make<CVisitOnceMinigame>("VisitOnce");
    auto first = editor.Make<CVisitOnceMGSlot>("Slot0", game);
    auto second = editor.Make<CVisitOnceMGSlot>("Slot1", game);
    first->SetPositionAbsolute(vec2{100.0f, 100.0f});
    second->SetPositionAbsolute(vec2{300.0f, 100.0f});
    EditFieldText(*game, "Graph Connections", "0,1");
    first->RefreshRenderState();
    // Only the first slot was refreshed, which gives the two strokes of its cross and the line of
    // its one link.
    ASSERT_EQ(renderer->m_Lines.size(), 3u);
    // The stroke runs 5 units to either side of the slot's centre at (100, 100), from upper right
    // to lower left.
    EXPECT_EQ(renderer->m_Lines[0].from, (vec2{105.0f, 95.0f}));
    EXPECT_EQ(renderer->m_Lines[0].to, (vec2{95.0f, 105.0f}));
    // The link's line comes last and ends at the centre of the other slot.
    EXPECT_EQ(renderer->m_Lines[2].to, (vec2{300.0f, 100.0f}));
    EXPECT_EQ(renderer->m_Lines[2].value.g, 1.0f);

    // Play draws none of it.
    SVisitOnce play(kVisitSquare, "0,1");
    renderer->m_Lines.clear();
    play.m_Slots[0]->RefreshRenderState();
    EXPECT_TRUE(renderer->m_Lines.empty());
}

// ---- Play ------------------------------------------------------------------------------------------------

TEST(VisitOnce, StartPutsTheTokenOnTheFirstSlotVisitedWithItsLinksAvailable)
{
    SVisitOnce game;
    game.AddTemplates();
    // The token is put far from the board first, so that standing on slot 0 afterwards can only
    // come from the start.
    game.m_Token->SetPositionAbsolute(vec2{700.0f, 700.0f});
    game.Launch();
    EXPECT_EQ(game.CurrentId(), 0);
    EXPECT_EQ(game.m_Token->GetPositionAbsolute(), kVisitSquare[0]);
    // The start slot counts as visited from the beginning, so a four-slot board needs three moves
    // to be solved.
    EXPECT_EQ(game.Visited(), (std::vector<bool>{true, false, false, false}));
    EXPECT_TRUE(game.m_Slots[1]->IsAvailable());
    EXPECT_TRUE(game.m_Slots[2]->IsAvailable());
    EXPECT_FALSE(game.m_Slots[3]->IsAvailable());
    EXPECT_TRUE(VisitJournal().empty()) << "the start fires no event";
    // One "available" copy from each link to the token's slot: its pivot on the link, as long as the way
    // plus its height, turned towards the token.
    ASSERT_EQ(game.m_Game->GetAvailablePaths().size(), 2u);
    // The first copy belongs to slot 1, the first link of slot 0. It starts at (300, 100), is 200
    // + 10 = 210 long and points left to the token: half a turn, whose sign does not matter, hence
    // the absolute value below.
    auto copy = game.m_Game->GetAvailablePaths()[0].lock();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, game.m_Available);
    EXPECT_TRUE(copy->IsVisible());
    EXPECT_EQ(copy->GetPositionAbsolute(), kVisitSquare[1]);
    EXPECT_FLOAT_EQ(copy->GetWidth(), 210.0f);
    EXPECT_FLOAT_EQ(std::fabs(copy->GetRotation()), 3.1415927f);
    // The copies for open links are kept in a list of their own. This other list holds what
    // finished moves leave behind, and there has been no move yet.
    EXPECT_TRUE(game.m_Game->GetPaths().empty());
}

TEST(VisitOnce, ASlotsOverlayShowsVisitedBeforeAvailableAndGoesWithNeither)
{
    struct SCase
    {
        // A null m_Texture means that no overlay is expected, and m_Mode then goes unchecked.
        // Otherwise both the texture and the blend mode must come from the same look.
        const char* m_Name;
        bool m_Visited;
        bool m_Available;
        const char* m_VisitedTexture;
        const char* m_Texture;
        int32_t m_Mode;
    };
    // A visited slot shows its visited look if that has a texture. If not, it falls back to the
    // available look when it is available, and to no overlay when it is not.
    const SCase cases[] = {
        {"visited and available", true, true, "visited.png", "visited.png", 2},
        {"visited without its texture, available", true, true, "", "open.png", 1},
        {"available", false, true, "visited.png", "open.png", 1},
        {"visited without its texture", true, false, "", nullptr, 0},
        {"neither", false, false, "visited.png", nullptr, 0},
    };
    for (const SCase& each : cases)
    {
        SVisitOnce game;
        CVisitOnceMGSlot& slot = *game.m_Slots[1];
        slot.SetVisitedLook(each.m_VisitedTexture, 2);
        slot.SetAvailableLook("open.png", 1);
        // An overlay is made first in each case. The cases that expect none thus prove that an
        // existing overlay is taken away, not just that none was created.
        slot.SetAvailable(true);
        slot.RefreshState();
        ASSERT_NE(slot.GetOverlay(), nullptr) << "the test's renderer makes drawables";
        slot.SetAvailable(each.m_Available);
        slot.SetVisited(each.m_Visited);
        slot.RefreshState();
        if (each.m_Texture == nullptr)
        {
            EXPECT_EQ(slot.GetOverlay(), nullptr) << each.m_Name;
            // There is no overlay to look into here, and the checks below would follow a null
            // pointer.
            continue;
        }
        ASSERT_NE(slot.GetOverlay(), nullptr) << each.m_Name;
        EXPECT_EQ(slot.GetOverlay()->AsImage2D()->GetTextureName(), each.m_Texture) << each.m_Name;
        EXPECT_EQ(slot.GetOverlay()->GetBlendMode(), each.m_Mode) << each.m_Name;
    }
}

TEST(VisitOnce, ADragMovesTheTokenByHowFarItWasTakenAndHowFastItWasLetGo)
{
    struct SCase
    {
        const char* m_Name;
        vec2 m_Pointer;
        vec2 m_Motion;
        int32_t m_Slot;
        std::vector<std::string> m_Events;
    };
    // The sides are 200 long, so x = 180 is 80 / 200 = 40 % and x = 220 is 60 %; half way decides.
    // A motion of 150 carries the token on from 10 %, one of 90 does not. A token that goes back
    // still writes a full move, leaving slot 0 and being placed there, while 10 units stay in the
    // dead zone and write nothing.
    const SCase cases[] = {
        {"within the dead zone", {110.0f, 100.0f}, {}, 0, {}},
        {"40 % of the way", {180.0f, 100.0f}, {}, 0,
         {"Slot0 OnTokenMoved", "VisitOnce OnTokenMoved", "Slot0 OnTokenPlaced", "VisitOnce OnTokenPlaced"}},
        {"60 % of the way", {220.0f, 100.0f}, {}, 1,
         {"Slot0 OnTokenMoved", "VisitOnce OnTokenMoved", "Slot1 OnTokenPlaced", "VisitOnce OnTokenPlaced"}},
        {"10 % but thrown", {120.0f, 100.0f}, {150.0f, 0.0f}, 1,
         {"Slot0 OnTokenMoved", "VisitOnce OnTokenMoved", "Slot1 OnTokenPlaced", "VisitOnce OnTokenPlaced"}},
        {"10 % with a slow hand", {120.0f, 100.0f}, {90.0f, 0.0f}, 0,
         {"Slot0 OnTokenMoved", "VisitOnce OnTokenMoved", "Slot0 OnTokenPlaced", "VisitOnce OnTokenPlaced"}},
        {"towards the lower link", {110.0f, 230.0f}, {}, 2,
         {"Slot0 OnTokenMoved", "VisitOnce OnTokenMoved", "Slot2 OnTokenPlaced", "VisitOnce OnTokenPlaced"}},
    };
    for (const SCase& each : cases)
    {
        SVisitOnce game;
        game.Launch();
        // For the lower link the pointer is 10 to the right and 130 down, so the way to slot 2
        // fits better than that to slot 1, and 130 / 200 = 65 % is past half way.
        game.Drag(each.m_Pointer, each.m_Motion);
        EXPECT_EQ(game.CurrentId(), each.m_Slot) << each.m_Name;
        // The exact position matters as well as the slot: the token must end on the slot's centre,
        // not near it.
        EXPECT_EQ(game.m_Token->GetPositionAbsolute(), kVisitSquare[static_cast<size_t>(each.m_Slot)]) << each.m_Name;
        EXPECT_EQ(VisitJournal(), each.m_Events) << each.m_Name;
        EXPECT_FALSE(game.m_Token->IsMoving()) << each.m_Name;
        EXPECT_FALSE(game.m_Token->IsDragging()) << each.m_Name;
    }
}

TEST(VisitOnce, TheTokenFollowsOnlyThePointersProjectionAndCommitsBeyond95Percent)
{
    SVisitOnce game;
    game.Launch();
    SDragGestureEventInfo drag = VisitDragAt(kVisitSquare[0]);
    game.m_Token->DragStart(drag);
    // Off the line and beyond its end: the glide goes to the line's point, which the record now holds.
    drag = VisitDragAt(vec2{250.0f, 140.0f});
    // The pointer is at 150 / 200 = 75 % of the way, past half but below 95 %. The token follows
    // it, yet no move is decided, so IsMoving stays false.
    game.m_Token->DragUpdate(drag);
    EXPECT_EQ(drag.position, (vec2{250.0f, 100.0f}));
    EXPECT_FALSE(game.m_Token->IsMoving());
    // Five frames of 8 units take the token from x = 100 to 140. It glides after the pointer
    // instead of jumping to 250.
    game.Frames(5);
    EXPECT_EQ(game.m_Token->GetPositionAbsolute(), (vec2{140.0f, 100.0f})) << "8 a frame at 400 units/s";
    drag = VisitDragAt(vec2{292.0f, 100.0f});
    // From slot 0 to x = 292 is 192 of 200, which is 96 %. The decision depends on the pointer and
    // not on the token, which is still at 140.
    game.m_Token->DragUpdate(drag);
    EXPECT_TRUE(game.m_Token->IsMoving()) << "96 % commits while the drag goes on";
    game.Frames(40);
    EXPECT_EQ(game.CurrentId(), 1);
    // The move is already over when the hand lets go. The late release must neither take the token
    // back nor start another move.
    game.m_Token->DragEnd(drag);
    game.Frames(5);
    EXPECT_EQ(game.CurrentId(), 1);
    EXPECT_EQ(game.m_Token->GetPositionAbsolute(), kVisitSquare[1]);
}

TEST(VisitOnce, AMoveTowardsAVisitedSlotShakesTheTokenWhenTheBackwardsAnimationIsOn)
{
    for (const bool backwards : {true, false})
    {
        SVisitOnce game;
        EditFieldText(*game.m_Game, "Token Backwards animation", backwards ? "1" : "0");
        game.Launch();
        // This brings the token to slot 1 and leaves slot 0 visited, so the drag below heads for a
        // slot that may not be entered again.
        game.Tap(1);
        MinigameJournal().clear();
        SDragGestureEventInfo drag = VisitDragAt(kVisitSquare[1]);
        game.m_Token->DragStart(drag);
        // The pointer is half way to slot 0, far more than the dead zone, so the shake cannot be
        // missing just because the drag was too short.
        drag = VisitDragAt(vec2{200.0f, 100.0f});
        game.m_Token->DragUpdate(drag);
        float farthest = 0.0f;
        for (int frame = 0; frame < 30; ++frame)
        {
            // The shake goes out and comes back, so the distance is taken after each single frame;
            // a look at the end would find the token at rest on slot 1.
            game.Frames(1);
            farthest = std::max(farthest, VisitGap(game.m_Token->GetPositionAbsolute(), kVisitSquare[1]));
        }
        game.m_Token->DragEnd(drag);
        game.Frames(20);
        EXPECT_EQ(game.CurrentId(), 1) << backwards;
        EXPECT_EQ(game.m_Token->GetPositionAbsolute(), kVisitSquare[1]) << backwards;
        EXPECT_FALSE(game.m_Slots[3]->IsVisited()) << backwards;
        if (backwards)
        {
            EXPECT_GT(farthest, CVisitOnceMGToken::kShakeReach);
            // The token turns back on the frame that takes it past the reach, so it may overshoot
            // by up to one frame's step of 8 units.
            EXPECT_LE(farthest, CVisitOnceMGToken::kShakeReach + 8.0f);
            // The shorter text matches the lines for visited and for inactive slots alike. The
            // comparison thus proves one report, of the right kind, although the pointer was held
            // there for 30 frames.
            EXPECT_EQ(JournalLines("VisitOnce OnTokenMovedTo"),
                      (std::vector<std::string>{"VisitOnce OnTokenMovedToVisitedSlot"}));
        }
        else
        {
            // With the animation off the token must not stir at all, not even for a single frame,
            // and no event may tell of the refused move.
            EXPECT_EQ(farthest, 0.0f);
            EXPECT_TRUE(VisitJournal().empty());
        }
    }
}

TEST(VisitOnce, ADragEndedWhileTheTokenComesBackEndsTheDragAndItsHighlight)
{
    SVisitOnce game;
    EditFieldText(*game.m_Game, "Use Widget Highlighter", "1");
    game.Launch();
    game.Tap(1);
    SDragGestureEventInfo drag = VisitDragAt(kVisitSquare[1]);
    game.m_Token->DragStart(drag);
    drag = VisitDragAt(vec2{200.0f, 100.0f});
    game.m_Token->DragUpdate(drag);
    // Three frames are enough for the token to pass the shake's reach and turn, but not for it to
    // be back at rest. The three asserts below confirm this moment before the drag is ended.
    game.Frames(3);
    ASSERT_TRUE(game.m_Token->HasHighlighter());
    ASSERT_TRUE(game.m_Token->IsMoving());
    ASSERT_EQ(game.m_Token->GetTargetSlot(), game.m_Slots[1]) << "the shake is on its way back";
    game.m_Token->DragEnd(drag);
    // The drag ends at once although the token is still coming back. Its highlight is checked
    // after it has settled.
    EXPECT_FALSE(game.m_Token->IsDragging());
    game.Frames(100);
    EXPECT_FALSE(game.m_Token->IsMoving());
    EXPECT_FALSE(game.m_Token->HasHighlighter());
    // The next drag is a drag like any other.
    game.Drag(vec2{300.0f, 220.0f});
    EXPECT_EQ(game.CurrentId(), 3);
}

TEST(VisitOnce, ATapMovesToALinkedSlotOnlyAndTheBoardTakesNoMoveBeforeTheStart)
{
    SVisitOnce game;
    // The board has not been launched yet. The token holds no slot, and the click must not give it
    // one.
    game.m_Slots[1]->FireClickEvents(CLICK_LEFT, kVisitSquare[1]);
    game.Frames(10);
    EXPECT_EQ(game.m_Token->GetCurrentSlot(), nullptr);
    game.Launch();
    game.Tap(3);
    EXPECT_EQ(game.CurrentId(), 0) << "slot 3 is no link of slot 0";
    game.m_Slots[1]->FireClickEvents(CLICK_RIGHT, kVisitSquare[1]);
    // The plain 2 stands for the middle button. Slot 1 is linked and open, so if the token stays,
    // it is because of the button and not the slot.
    game.m_Slots[1]->FireClickEvents(2, kVisitSquare[1]);
    game.Frames(60);
    EXPECT_EQ(game.CurrentId(), 0) << "right and middle clicks move nothing";
    // A touch moves the token just as a left click does.
    game.m_Slots[2]->FireClickEvents(CLICK_TOUCH, kVisitSquare[2]);
    game.Frames(60);
    EXPECT_EQ(game.CurrentId(), 2);
}

TEST(VisitOnce, AFinishedMoveLeavesOneVisitedCopyAndBlockedCopiesToTheOtherUnvisitedLinks)
{
    SVisitOnce game;
    game.AddTemplates();
    game.Launch();
    game.Tap(1);
    // This is a reference to the board's own list, so the later checks see the copies added by the
    // second move.
    const std::vector<reference_ptr<CPanel>>& paths = game.m_Game->GetPaths();
    // The move went from 0 to 1. It leaves a visited copy for that way and a blocked copy for slot
    // 0's other link, slot 2, in that order.
    ASSERT_EQ(paths.size(), 2u);
    auto visited = paths[0].lock();
    auto blocked = paths[1].lock();
    ASSERT_TRUE(visited && blocked);
    // Finding the text at position 0 means that the name starts with it; a copy's name begins with
    // that of its template, whatever follows.
    EXPECT_EQ(visited->GetName().rfind("VisitedPath", 0), 0u) << visited->GetName();
    EXPECT_EQ(blocked->GetName().rfind("BlockedPath", 0), 0u) << blocked->GetName();
    EXPECT_EQ(visited->GetPositionAbsolute(), kVisitSquare[0]);
    EXPECT_EQ(blocked->GetPositionAbsolute(), kVisitSquare[0]);
    // The y axis points down on this board, so slot 2 at y = 300 lies a positive quarter turn from
    // the direction of x.
    EXPECT_FLOAT_EQ(blocked->GetRotation(), 3.1415927f / 2.0f) << "towards slot 2, below";
    EXPECT_EQ(game.m_Game->GetChildIndex(blocked.get()), 0) << "the newest copy is drawn first";
    ASSERT_EQ(game.m_Game->GetAvailablePaths().size(), 1u) << "only slot 3 is open from slot 1";
    // Slot 0, visited before, gets no copy from the next move.
    game.Tap(3);
    // Slot 1 is linked with 0 and 3. Slot 3 is where the token went and slot 0 was visited before,
    // so just the visited copy is added.
    EXPECT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[2].lock()->GetName().rfind("VisitedPath", 0), 0u);
}

TEST(VisitOnce, ADeadEndResetsTheBoardAndPlacesTheTokenOnTheStartAgain)
{
    // Slot 0 is linked with 1 and 2 only: from 1 there is no way on.
    SVisitOnce game({{100.0f, 100.0f}, {300.0f, 100.0f}, {100.0f, 300.0f}}, "0,1,2");
    game.AddTemplates();
    EditFieldText(*game.m_Game, "Token Start Move Sound", "step");
    EditFieldText(*game.m_Game, "Token End Move Sound", "stop");
    game.Launch();
    // Slot 1's one link leads back to slot 0, which is visited, so arriving there sets off the
    // reset without any further input.
    game.Tap(1);
    // The arrival on slot 1 is told in full before the reset begins. The reset then places the
    // token on slot 0 with the end sound but without a "Slot1 OnTokenMoved" line, and OnReset
    // comes last, when the board is in order again.
    EXPECT_EQ(VisitJournal(),
              (std::vector<std::string>{"Slot0 OnTokenMoved", "VisitOnce OnTokenMoved", "sound step",
                                        "Slot1 OnTokenPlaced", "VisitOnce OnTokenPlaced", "sound stop",
                                        "Slot0 OnTokenPlaced", "VisitOnce OnTokenPlaced", "sound stop",
                                        "VisitOnce OnReset"}));
    EXPECT_EQ(game.CurrentId(), 0);
    EXPECT_EQ(game.m_Token->GetPositionAbsolute(), kVisitSquare[0]);
    EXPECT_TRUE(game.m_Token->IsInSlot());
    EXPECT_EQ(game.Visited(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(game.m_Game->GetPaths().empty());
    // Slots 1 and 2 are open again, so the copies for open links must have been made anew for
    // both.
    EXPECT_EQ(game.m_Game->GetAvailablePaths().size(), 2u);
    EXPECT_TRUE(game.m_Game->IsRunning());
    // The game plays on after the reset.
    game.Tap(2);
    // The tap did move the token to slot 2; from there the board reset once more, which is why it
    // is back on 0.
    EXPECT_EQ(game.CurrentId(), 0) << "slot 2 is a dead end as well";
}

TEST(VisitOnce, AResetWhileTheTokenRestsTellsItLeftItsSlotFirst)
{
    SVisitOnce game;
    game.Launch();
    game.Tap(1);
    MinigameJournal().clear();
    // Here the token rests on slot 1, so the reset first writes that it leaves, unlike a reset
    // that follows directly from an arrival at a dead end. OnReset is again the last line.
    game.m_Game->ResetGame();
    EXPECT_EQ(VisitJournal(), (std::vector<std::string>{"Slot1 OnTokenMoved", "VisitOnce OnTokenMoved",
                                                   "Slot0 OnTokenPlaced", "VisitOnce OnTokenPlaced",
                                                   "VisitOnce OnReset"}));
    EXPECT_EQ(game.Visited(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(game.CurrentId(), 0);
}

TEST(VisitOnce, AStartSlotWithoutAnOpenLinkIsWarnedOfOnceAndResetsNoMoreThanOnce)
{
    // Hub 1 is linked with 2 and 3, and slot 0 with nothing. The start slot is thus a dead end
    // itself, and a reset that puts the token there must not call for the next reset.
    SVisitOnce game(kVisitSquare, "1,2,3");
    game.Launch();
    // The capture begins after the launch, so the one warning counted below comes from the reset.
    CCapturedLog log;
    game.m_Game->ResetGame();
    EXPECT_EQ(JournalLines("VisitOnce OnReset").size(), 1u);
    EXPECT_EQ(log.Count("Visit-once minigame '"), 1);
    EXPECT_TRUE(log.HasLine("Visit-once minigame '" + game.m_Game->GetPath() + "': its start slot '" +
                            game.m_Slots[0]->GetPath() + "' has no link to a slot the token may enter"));
    EXPECT_EQ(game.CurrentId(), 0);
    EXPECT_TRUE(game.m_Game->IsRunning());
}

TEST(VisitOnce, TheSleepingFinalSlotWakesAfterTheOthersAndMakesADeadEndUntilThen)
{
    // A row of four: the final slot can only be the last step.
    const std::vector<vec2> row = {{100.0f, 100.0f}, {200.0f, 100.0f}, {300.0f, 100.0f}, {400.0f, 100.0f}};
    SVisitOnce line(row, "0,1\n1,2\n2,3");
    // The flag has to be set before the launch, because the start is what puts the final slot to
    // sleep. The final slot is the last one in the list, here slot 3.
    line.m_Game->SetFinalSlotInitiallyInactive(true);
    line.Launch();
    EXPECT_TRUE(line.m_Slots[3]->IsInactive());
    line.Tap(1);
    // After this tap slot 2 is still unvisited, so the final slot sleeps on. It wakes with the
    // next arrival, when slots 0, 1 and 2 are all visited.
    EXPECT_TRUE(JournalLines("VisitOnce OnFinalSlot").empty());
    line.Tap(2);
    EXPECT_EQ(JournalLines("VisitOnce OnFinalSlot"), (std::vector<std::string>{"VisitOnce OnFinalSlotActivated"}));
    EXPECT_FALSE(line.m_Slots[3]->IsInactive());
    line.Tap(3);
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);

    // On the square every way to the final slot passes a slot whose only open link is that sleeping slot.
    SVisitOnce square;
    square.m_Game->SetFinalSlotInitiallyInactive(true);
    square.Launch();
    // Slot 1 is linked with 0, which is visited, and 3, which is asleep. A sleeping slot does not
    // count as a way on, so the board resets.
    square.Tap(1);
    EXPECT_EQ(JournalLines("VisitOnce OnReset").size(), 1u);
    EXPECT_TRUE(JournalLines("VisitOnce OnFinalSlot").empty()) << "nothing was woken, so nothing sleeps again";
    EXPECT_EQ(square.CurrentId(), 0);
    // Tapped while asleep, it shakes the token and says so.
    SVisitOnce early(row, "0,1,3\n1,2\n2,3");
    early.m_Game->SetFinalSlotInitiallyInactive(true);
    early.Launch();
    early.Tap(3);
    EXPECT_EQ(JournalLines("VisitOnce OnTokenMovedTo"),
              (std::vector<std::string>{"VisitOnce OnTokenMovedToInactiveSlot"}));
    EXPECT_EQ(early.CurrentId(), 0);
}

TEST(VisitOnce, AResetAfterTheFinalSlotWokeMakesItSleepAgain)
{
    const std::vector<vec2> row = {{100.0f, 100.0f}, {200.0f, 100.0f}, {300.0f, 100.0f}};
    SVisitOnce game(row, "0,1\n1,2");
    game.m_Game->SetFinalSlotInitiallyInactive(true);
    game.Launch();
    // Slots 0 and 1 are all that come before the final slot 2, so this one move wakes it.
    game.Tap(1);
    ASSERT_FALSE(game.m_Slots[2]->IsInactive());
    MinigameJournal().clear();
    // The reset undoes the waking and reports it. In the test above, where the slot had never
    // woken, the same event had to be absent.
    game.m_Game->ResetGame();
    EXPECT_EQ(JournalLines("VisitOnce OnFinalSlot"), (std::vector<std::string>{"VisitOnce OnFinalSlotDeactivated"}));
    EXPECT_TRUE(game.m_Slots[2]->IsInactive());
}

TEST(VisitOnce, VisitingEverySlotFinishesTheGameOnceAsSolved)
{
    SVisitOnce game;
    game.Launch();
    game.Tap(1);
    // Slot 3 is the last in the list, but slot 2 is still unvisited, so the game goes on. Unless
    // it starts asleep, the final slot may be visited before the others.
    game.Tap(3);
    EXPECT_TRUE(JournalLines("actions OnFinished").empty());
    // From slot 2 both links, 0 and 3, are visited. The check for a solved board must therefore
    // win over the one for a dead end, or the last move would reset the board.
    game.Tap(2);
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_TRUE(game.m_Game->IsFinished());
    EXPECT_FALSE(game.m_Game->WasSkipped());
    EXPECT_TRUE(JournalLines("VisitOnce OnReset").empty()) << "the last slot's dead end does not reset a solved board";
    EXPECT_EQ(game.Visited(), (std::vector<bool>(4, true)));
    EXPECT_FALSE(game.m_Token->CanMove());
    std::set<int32_t> gestures;
    // A finished board's token asks for no gesture at all, so the input has no drag to give it.
    game.m_Token->GetExpectedGestures(gestures);
    EXPECT_TRUE(gestures.empty());
}

TEST(VisitOnce, ARealDragThroughTheInputMovesTheToken)
{
    SVisitOnce game;
    game.Launch();
    SGestureRig rig(game.h);
    rig.Press(kVisitSquare[0]);
    // This drag passes through the gesture input instead of calling the token. The pointer ends
    // 140 of 200 units along, which is 70 %, so the release must carry the token on to slot 1.
    rig.MoveTo(vec2{140.0f, 100.0f});
    rig.MoveTo(vec2{240.0f, 100.0f});
    game.Frames(30);
    rig.Release(vec2{240.0f, 100.0f});
    game.Frames(60);
    EXPECT_EQ(game.CurrentId(), 1);
}

TEST(VisitOnce, TheHoverCursorAsksForItsTypeAtPrioritySixAndATypePastTheNamedOnesWithdraws)
{
    SJournalCursorScope cursor;
    SVisitOnce game;
    // Only type 5 leads to a request for a named cursor; the other lines are withdrawals, written
    // as "-". Four enter and leave pairs give six lines and not eight, so some of these calls make
    // no request at all.
    for (const int32_t type : {5, 45, -3, 0})
    {
        game.m_Token->SetOverCursor(type);
        game.m_Token->FireMouseEnter(nullptr, kVisitSquare[0]);
        game.m_Token->FireMouseLeave(nullptr, kVisitSquare[0]);
    }
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"cursor 6 " + CursorTypeToString(5), "cursor 6 -",
                                                        "cursor 6 -", "cursor 6 -", "cursor 6 -", "cursor 6 -"}));
}

// ---- The skip solution -----------------------------------------------------------------------------------

TEST(VisitOnce, TheSolutionTextIsReadWithBlanksAroundTheIdsAndStopsAtAnIdOutOfRange)
{
    struct SCase
    {
        const char* m_Text;
        bool m_Read;
        std::vector<int32_t> m_Ids;
    };
    // This reader is more lenient than the one for the graph: an item without a number counts as 0
    // and "1x" is read as 1. With four slots an id of 4 or -1 ends the reading with false, but the
    // ids before it stay in the list.
    const SCase cases[] = {
        {"0, 1, 3, 2", true, {0, 1, 3, 2}},  {"0,1,3,2", true, {0, 1, 3, 2}},
        {" 0 ,\t1 ,3\r\n, 2 ", true, {0, 1, 3, 2}}, {"0,,1", true, {0, 0, 1}},
        {"1x, 2y", true, {1, 2}},            {"", true, {}},
        {"0,1,4,2", false, {0, 1}},          {"0,-1,2", false, {0}},
    };
    for (const SCase& each : cases)
    {
        std::vector<int32_t> ids;
        EXPECT_EQ(CVisitOnceMinigame::ReadSolutionText(each.m_Text, 4, ids), each.m_Read) << each.m_Text;
        EXPECT_EQ(ids, each.m_Ids) << each.m_Text;
    }
}

TEST(VisitOnce, ASolutionThatIsNotWholeFinishesWithTheBoardReset)
{
    // A whole solution for four slots has exactly four valid ids. These texts have too few or too
    // many, or the id 7, which the board does not have.
    for (const char* text : {"0,1,3", "0,1,3,2,0", "0,1,7,2", "", "0"})
    {
        SVisitOnce game;
        game.AddTemplates();
        game.m_Game->SetSolutionText(text);
        game.Launch();
        // The move leaves slot 1 visited, so the checks below show that the skip really cleared
        // the board and did not just leave it as it was.
        game.Tap(1);
        game.m_Game->InvokeSkip();
        EXPECT_TRUE(game.m_Game->IsFinished()) << text;
        EXPECT_TRUE(game.m_Game->WasSkipped()) << text;
        EXPECT_EQ(game.Visited(), (std::vector<bool>{true, false, false, false})) << text;
        EXPECT_EQ(game.CurrentId(), 0) << text;
        EXPECT_TRUE(game.m_Game->GetPaths().empty()) << text;
        EXPECT_EQ(JournalLines("VisitOnce OnReset").size(), 1u) << text;
        EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u) << text;
    }
}

TEST(VisitOnce, TheInstantSolutionMarksTheIdsInOrderThenTheFinalSlotAndPutsTheTokenThere)
{
    SVisitOnce game;
    game.AddTemplates();
    // The last id is not the final slot: the final slot is marked all the same, and the token stands on it.
    game.m_Game->SetSolutionText("0, 2, 3, 1");
    game.Launch();
    // Skipped while the token travels to slot 1.
    game.m_Slots[1]->FireClickEvents(CLICK_LEFT, kVisitSquare[1]);
    // Five of the 25 frames have passed, so the token is between two slots when the skip comes.
    game.Frames(5);
    ASSERT_TRUE(game.m_Token->IsMoving());
    MinigameJournal().clear();
    game.m_Game->InvokeSkip();
    EXPECT_FALSE(game.m_Token->IsMoving());
    // The reset puts the token back on the start slot (it had left it: no leave event).
    EXPECT_EQ(JournalLines("Slot"),
              (std::vector<std::string>{"Slot0 OnTokenPlaced", "Slot0 OnTokenPlaced",
                                        "Slot0 OnTokenMoved", "Slot2 OnTokenPlaced",
                                        "Slot2 OnTokenMoved", "Slot3 OnTokenPlaced", "Slot3 OnTokenMoved",
                                        "Slot3 OnTokenPlaced", "Slot3 OnTokenMoved"}));
    // Slot 1 stays unvisited since its id was the last one, yet the board still counts as finished
    // because it was skipped.
    EXPECT_EQ(game.Visited(), (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(game.m_Token->GetPositionAbsolute(), kVisitSquare[3]);
    EXPECT_EQ(game.m_Game->GetPaths().size(), 3u);
    EXPECT_TRUE(game.m_Game->IsFinished());
    EXPECT_TRUE(game.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(VisitOnce, TheAnimatedSolutionWalksTheTokenAndEndsItsAnimationWithTheGame)
{
    SVisitOnce game;
    game.m_Game->SetSolutionText("0,1,3,2");
    game.m_Game->SetShowSolutionWithoutAnimations(false);
    // Four ids make three steps, so three seconds give one second a step, whatever the distance
    // between the slots.
    game.m_Game->SetSolutionTime(3.0f);
    game.Launch();
    game.m_Game->InvokeSkip();
    EXPECT_TRUE(game.m_Game->IsSolutionRunning());
    EXPECT_FLOAT_EQ(game.m_Game->GetStepTime(), 1.0f);
    // One frame lets the first step begin. Its speed comes from the distance and the step time,
    // 200 units in one second, and not from the token's own speed.
    game.Frames(1);
    EXPECT_FLOAT_EQ(game.m_Token->GetMoveSpeed(), 200.0f) << "a 200-unit step in one second";
    EXPECT_TRUE(game.m_Game->IsBusy()) << "the shown solution holds the board";
    // With the frame before, 1.02 seconds have passed: the first step is over and the token is
    // already heading for the third id.
    game.Frames(50);
    EXPECT_EQ(game.m_Token->GetTargetSlot(), game.m_Slots[3]) << "the next step starts as the last one ends";
    game.Frames(200);
    EXPECT_TRUE(game.m_Game->IsFinished());
    EXPECT_EQ(game.Visited(), (std::vector<bool>(4, true)));
    // The walk ends on slot 2, the last id of the text. The instant solution differs here, as it
    // puts the token on the final slot.
    EXPECT_EQ(game.CurrentId(), 2);
    float remaining = 0.0f;
    EXPECT_FALSE(game.m_Game->IsAnimating(remaining)) << "a finished walk keeps no fast-forward waiting";
    EXPECT_FALSE(game.m_Game->IsBusy());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(VisitOnce, FastForwardDuringTheAnimatedSolutionEndsInTheInstantOne)
{
    SVisitOnce game;
    game.AddTemplates();
    game.m_Game->SetSolutionText("0,2,3,1");
    game.m_Game->SetShowSolutionWithoutAnimations(false);
    game.Launch();
    game.m_Game->InvokeSkip();
    // After 0.6 seconds the walk is still going on, which the two asserts confirm before it is cut
    // short.
    game.Frames(30);
    float remaining = 0.0f;
    ASSERT_TRUE(game.m_Game->IsAnimating(remaining));
    ASSERT_FALSE(game.m_Game->IsFinished());
    // No frames run after this call, so the walk must be replaced by the finished board before it
    // returns.
    game.m_Game->FastForward();
    EXPECT_TRUE(game.m_Game->ShowsSolutionWithoutAnimations());
    EXPECT_FALSE(game.m_Game->IsAnimating(remaining));
    EXPECT_TRUE(game.m_Game->IsFinished());
    // The result is that of the instant solution for the same ids: slot 1 unvisited and the token
    // on slot 3, whichever step the walk had reached.
    EXPECT_EQ(game.Visited(), (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(game.m_Token->GetPositionAbsolute(), kVisitSquare[3]);
    EXPECT_EQ(game.m_Game->GetPaths().size(), 3u);
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(VisitOnce, AOneSlotBoardSkipsWithoutDividingByItsMissingSteps)
{
    // Without a token nothing visits the only slot, so the board runs until the skip.
    SVisitOnce game({{100.0f, 100.0f}}, "", false);
    // One id is a whole solution for one slot but has no step in it, so the solution time must not
    // be divided by the number of steps. The step time reads 1 instead.
    game.m_Game->SetSolutionText("0");
    game.Launch();
    ASSERT_TRUE(game.m_Game->IsRunning());
    game.m_Game->InvokeSkip();
    EXPECT_TRUE(game.m_Game->IsFinished());
    EXPECT_FLOAT_EQ(game.m_Game->GetStepTime(), 1.0f);
    // With a token the start visits it and the game is over at once.
    SVisitOnce single({{100.0f, 100.0f}}, "");
    single.Launch();
    // The start marks the only slot as visited, and that already meets the condition for a solved
    // board.
    EXPECT_TRUE(single.m_Game->IsFinished());
}

// ---- Saved games and damaged fields ----------------------------------------------------------------------

TEST(VisitOnce, ASavedGameKeepsTheVisitedSlotsThePathsAndTheTokensPlace)
{
    // Declared outside the block so that the text outlives the first board. All that is checked
    // afterwards comes from the saved text alone.
    std::string saved;
    {
        SVisitOnce game;
        game.AddTemplates();
        game.m_Game->SetSlotTextures("visited.png", 2, "open.png", 1);
        game.Launch();
        game.Tap(1);
        saved = SavedText(game.h);
    }
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    auto game = FindObjectNamed<CVisitOnceMinigame>(*world->m_Hierarchy, "VisitOnce");
    auto token = FindObjectNamed<CVisitOnceMGToken>(*world->m_Hierarchy, "Token");
    ASSERT_TRUE(game && token);
    EXPECT_TRUE(game->IsRunning());
    ASSERT_EQ(game->GetSlots().size(), 4u);
    EXPECT_TRUE(game->GetSlot(1)->IsVisited());
    EXPECT_FALSE(game->GetSlot(2)->IsVisited());
    EXPECT_TRUE(game->GetSlot(3)->IsAvailable());
    // The token must refer to the slot object of the loaded world, and not just stand at the same
    // position.
    EXPECT_EQ(token->GetCurrentSlot(), game->GetSlot(1));
    EXPECT_EQ(token->GetPositionAbsolute(), kVisitSquare[1]);
    // These are the copies left by the move from 0 to 1: one visited, and one blocked towards slot
    // 2. The check below makes sure that the references lead to loaded panels.
    EXPECT_EQ(game->GetPaths().size(), 2u);
    ASSERT_NE(game->GetPaths()[0].lock(), nullptr);
    auto visitedTemplate = FindObjectNamed<CPanel>(*world->m_Hierarchy, "VisitedPath");
    ASSERT_NE(visitedTemplate, nullptr);
    EXPECT_FALSE(visitedTemplate->IsVisible()) << "templates stay hidden in play";
    // Played on to the end.
    (*world)->Update(0.0f);
    // From slot 1 the rest of the way is 3 and then 2. The board is solved after these two moves
    // only if slots 0 and 1 are still marked from before the save.
    game->GetSlot(3)->FireClickEvents(CLICK_LEFT, kVisitSquare[3]);
    for (int frame = 0; frame < 60; ++frame)
        (*world)->Update(kVisitFrame);
    game->GetSlot(2)->FireClickEvents(CLICK_LEFT, kVisitSquare[2]);
    for (int frame = 0; frame < 60; ++frame)
        (*world)->Update(kVisitFrame);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_FALSE(game->WasSkipped());
}

TEST(VisitOnce, DamagedFieldsLeaveTheTokenArrivingAndTheSkipFinishing)
{
    struct SCase
    {
        const char* m_Field;
        const char* m_Value;
    };
    // Each case spoils one field: numbers that are not finite, zero, negative or huge, a blend
    // mode that does not exist, and a solution whose first id is far out of range.
    const SCase cases[] = {
        {"Token Speed", "nan"}, {"Token Speed", "0"}, {"Token Speed", "-1"}, {"Token Speed", "1e30"},
        {"Token Speed", "inf"}, {"Solution.Time of solution animation", "nan"}, {"Solution.Time of solution animation", "-5"},
        {"Solution.Time of solution animation", "inf"}, {"Solution.Time of solution animation", "0"},
        {"Visited Texture Mode", "4294967295"}, {"Solution.Indexes of nodes in proper order", "2147483647,0"},
    };
    for (const SCase& each : cases)
    {
        // Both ways of showing the solution are tried, because the solution time and the token's
        // speed matter mainly to the one that moves the token.
        for (const bool animated : {false, true})
        {
            SVisitOnce game;
            game.AddTemplates();
            game.m_Game->SetSlotTextures("visited.png", 2, "open.png", 2);
            game.m_Game->SetSolutionText("0,1,3,2");
            game.m_Game->SetShowSolutionWithoutAnimations(!animated);
            // The damaged value is written after the good ones, so it replaces them, and before
            // the launch, so the whole game runs with it.
            EditFieldText(*game.m_Game, each.m_Field, each.m_Value);
            game.Launch();
            // The pointer is at 160 / 200 = 80 % of the way, so the release sends the token to
            // slot 1. It must arrive within the helper's 100 frames even if the speed field reads
            // zero or is not a number.
            game.Drag(vec2{260.0f, 100.0f});
            EXPECT_EQ(game.CurrentId(), 1) << each.m_Field << " " << each.m_Value;
            EXPECT_FALSE(game.m_Token->IsMoving()) << each.m_Field << " " << each.m_Value;
            game.m_Game->InvokeSkip();
            // This gives 100 seconds of game time in coarse steps. A walk that has not ended by
            // then counts as stuck.
            game.Frames(2000, 0.05f);
            EXPECT_TRUE(game.m_Game->IsFinished()) << each.m_Field << " " << each.m_Value << " " << animated;
            float remaining = 0.0f;
            EXPECT_FALSE(game.m_Game->IsAnimating(remaining)) << each.m_Field << " " << each.m_Value;
            const vec2 at = game.m_Token->GetPositionAbsolute();
            // A speed or time that is not a number could spread into the position, where comparing
            // slots alone would not show it.
            EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << each.m_Field << " " << each.m_Value;
        }
    }
}
} // namespace Tovra::Test
