// The second cable minigame: the set-up's plugs, cords, pairing and reshuffle, a restored board; when a cable
// is correct and what it tells; the sockets' inserts, moves and swaps with their events; the plugs' drags and
// grabs, flights, layers, gestures, cursor and clicks; the end check, the skip and the insert-cable action.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Input/CLowLevelInput.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Minigames/Cables/CCables2Minigame.h"
#include "core/Source/Minigames/Cables/CPhysicsCableObject.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
// Notes "event <owner> <event>" into the journal, where its name is "<event>_Ear".
class CCables2Ear : public CActionLogic
{
    TV_RTTI_CLASS(CCables2Ear, CActionLogic)

protected:
    // Journals a line such as "event Socket0 OnPicked": the owner is the parent object's name, the
    // event is the ear's own name up to the first underscore. A name without an underscore goes in
    // whole, and an ear without a parent writes "?" as its owner.
    bool DoFireAction() override
    {
        const std::string& name = GetName();
        std::shared_ptr<CHierarchyObject> owner = GetParent();
        MinigameJournal().push_back("event " + (owner ? owner->GetName() : std::string("?")) + " " +
                                    name.substr(0, name.find('_')));
        return true;
    }
};
TV_RTTI_IMPLEMENT(CCables2Ear, 0)
bool CCables2Ear::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
using CPlug = CCables2MGConnector;
using CSocket = CCables2MGSlot;
using CCable = CCables2MGLink;

// Calls OnLoad on the object before its children. The child count is read again on each turn of
// the loop, so plugs and cords that a board makes in its own OnLoad are loaded in the same walk.
void Cables2LoadTree(CHierarchyObject& object)
{
    object.OnLoad();
    for (uint32_t i = 0; i < object.GetChildCount(); ++i)
        Cables2LoadTree(*object.GetChildPtr(i));
}

// Returns the ears' lines in the order they were noted, so a test can compare the sequence of
// events and not just their number.
std::vector<std::string> Cables2Events()
{
    return JournalLines("event ");
}

// A switchboard with sockets in a row, 100 apart, under it; cables are made by Cable.
struct SSwitchboard
{
    // Sockets stand at x = 0, 100, 200 and so on, at y = 0; with the default six the last is at x
    // = 500. Tests name a socket by its index here, which is also the number in its name.
    explicit SSwitchboard(int sockets = 6)
    {
        // The board's finish is heard through the shared helper and journalled as "actions
        // OnFinished"; the other events go through the ears and start with "event". The two
        // prefixes keep the finish out of Cables2Events.
        h.Hear(m_Game, {"OnFinished"});
        Ears(m_Game, {"OnCablePick", "OnCableDrop", "OnBlockedPick"});
        for (int i = 0; i < sockets; ++i)
        {
            auto socket = h.Make<CSocket>("Socket" + std::to_string(i), m_Game);
            socket->SetPosition(vec2{100.0f * static_cast<float>(i), 0.0f});
            socket->SetDisplaySymbol("symbol" + std::to_string(i) + ".png");
            Ears(socket, {"OnInsertedOK", "OnInsertedWrong", "OnPicked"});
            m_Sockets.push_back(socket);
        }
    }
    // Cables are named Links_0, Links_1 and so on in the order of the calls, and the tests look
    // for these names in the log and the journal. The arguments are indices into m_Sockets and
    // must be in range. No plugs are made here: Start or Lay gives the cable its plugs.
    std::shared_ptr<CCable> Cable(int a, int b, bool connected = false)
    {
        auto cable = h.Make<CCable>("Links_" + std::to_string(m_Count++), m_Game);
        cable->SetFinalSlots(m_Sockets[static_cast<size_t>(a)], m_Sockets[static_cast<size_t>(b)]);
        cable->SetInitiallyConnected(connected);
        Ears(cable, {"OnLinkOk", "OnLinkWrong", "OnSlotsConnected", "OnSlotsDisconnected", "OnBlockedPick"});
        return cable;
    }
    void Ears(const std::shared_ptr<CHierarchyObject>& owner, const std::vector<std::string>& events)
    {
        for (const std::string& event : events)
            h.Make<CCables2Ear>(event + "_Ear", owner);
    }
    // The board dealt at its load (seeded), entered and launched, the journal empty.
    void Start(uint32_t seed = 1)
    {
        // The deal draws its random numbers while the tree loads, so the seed has to be set before
        // that.
        NiloSrand(seed);
        Cables2LoadTree(*m_Game);
        m_Game->EnterLocation();
        m_Game->LaunchGame();
        // Dropping what the load, the entry and the launch have noted lets a test count from zero.
        MinigameJournal().clear();
    }
    // A hand-laid board: each cable's plugs in the sockets given, the board marked dealt.
    void Lay(const std::vector<std::pair<int, int>>& places)
    {
        // Must come before the load: with "Need Init" at 0 the board's OnLoad deals nothing, and
        // the plugs made below are the only ones. Fields a test edits are likewise set before Lay
        // is called.
        EditFieldText(*m_Game, "Need Init", "0");
        Cables2LoadTree(*m_Game);
        auto root = h.Make<CHierarchyObject>("CONNECTORS_ROOT", m_Game);
        const std::vector<std::shared_ptr<CCable>> cables = m_Game->GetLinks();
        // Pairs and cables are matched by index, and the shorter list ends the loop, so a cable
        // with no pair given stays without plugs. No cord is made for any cable; a test that needs
        // one uses Start or sets its own.
        for (size_t i = 0; i < places.size() && i < cables.size(); ++i)
        {
            auto a = m_Game->CreateConnector(root);
            auto b = m_Game->CreateConnector(root);
            a->SetLink(cables[i]->GetCableColor(), cables[i]);
            b->SetLink(cables[i]->GetCableColor(), cables[i]);
            cables[i]->SetConnectors(a, b);
            cables[i]->SetMinigame(m_Game);
            // The first number of a pair is the socket of connector A, the second that of
            // connector B. Two plugs can't be laid in one socket, since a taken socket refuses the
            // insert.
            m_Sockets[static_cast<size_t>(places[i].first)]->InsertConnector(a, true);
            m_Sockets[static_cast<size_t>(places[i].second)]->InsertConnector(b, true);
            // The deal normally makes the final sockets name each other; as it was switched off,
            // that is done by hand here. Both directions are needed, because a pair linked one way
            // never makes a cable correct.
            if (auto fa = cables[i]->GetFinalSlotA())
                fa->SetLinkedSlot(cables[i]->GetFinalSlotB());
            if (auto fb = cables[i]->GetFinalSlotB())
                fb->SetLinkedSlot(cables[i]->GetFinalSlotA());
        }
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    std::shared_ptr<CPlug> PlugIn(int socket) const { return m_Sockets[static_cast<size_t>(socket)]->GetConnector(); }
    // Gives the index of the socket the plug names as its current one, or -1 for a null plug or
    // one seated in none of m_Sockets. The answer follows the plug's record, not its place on
    // screen, so it is already the new socket while the plug still glides.
    int SocketOf(const std::shared_ptr<CPlug>& plug) const
    {
        for (size_t i = 0; i < m_Sockets.size(); ++i)
        {
            if (plug && plug->GetCurSlot() == m_Sockets[i])
                return static_cast<int>(i);
        }
        return -1;
    }
    void Frames(int count, float seconds)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }

    // The world has to stay declared ahead of m_Game, whose initializer makes the board through
    // it. Members are initialized in the order of declaration and destroyed in reverse, so the
    // world also outlives the pointers held here.
    SMinigameWorld h;
    std::shared_ptr<CCables2Minigame> m_Game = h.Make<CCables2Minigame>("Switchboard");
    std::vector<std::shared_ptr<CSocket>> m_Sockets;
    int m_Count = 0;
};

// Plays a whole drag by calling the plug directly, without any input. A null target stands for a
// drop over nothing.
void Cables2Drag(const std::shared_ptr<CPlug>& plug, const std::shared_ptr<CWidget>& onto)
{
    SDragGestureEventInfo start;
    start.position = plug->GetPositionAbsolute();
    plug->DragStart(start);
    SDragGestureEventInfo end;
    end.dropTarget = onto;
    // Sockets lie between x = 0 and x = 500 at y = 0, so (900, 900) is well away from them.
    end.position = onto ? onto->GetPositionAbsolute() : vec2{900.0f, 900.0f};
    // The plug is really moved before the drop is told, so that the glide which follows has a
    // distance to cover.
    plug->SetPositionAbsolute(end.position);
    plug->DragEnd(end);
}

// Starts and ends a grab directly on the plug and hands back the end info, because the plug
// answers through it: dropPending is set there when the grab goes on.
SGrabGestureEventInfo Cables2Grab(const std::shared_ptr<CPlug>& plug, const std::shared_ptr<CWidget>& onto,
                                  int32_t kind)
{
    SGrabGestureEventInfo start;
    start.position = plug->GetPositionAbsolute();
    plug->GrabStart(start);
    SGrabGestureEventInfo end;
    end.grabKind = kind;
    end.dropTarget = onto;
    plug->GrabEnd(end);
    return end;
}
} // namespace

// ---- Set-up ----------------------------------------------------------------------------------------------------

TEST(Cables2SetUp, OnlyAsManyCablesGetPlugsAsTheSocketsHoldInPairs)
{
    // Five sockets hold two whole pairs, so two cables get four plugs, the third gets none and one
    // socket stays empty.
    SSwitchboard board(5);
    board.Cable(0, 1);
    board.Cable(2, 3);
    // Socket 0 is a final socket of the first cable and of this one. That it names socket 4 below,
    // and not socket 1, shows that the later cable's pairing replaces the earlier one.
    board.Cable(4, 0);
    board.Start();
    const std::vector<std::shared_ptr<CCable>> cables = board.m_Game->GetLinks();
    ASSERT_EQ(cables.size(), 3u);
    EXPECT_TRUE(cables[0]->GetConnectorA() && cables[0]->GetConnectorB() && cables[0]->GetCord());
    EXPECT_TRUE(cables[1]->GetConnectorA() && cables[1]->GetConnectorB() && cables[1]->GetCord());
    EXPECT_FALSE(cables[2]->GetConnectorA() || cables[2]->GetConnectorB() || cables[2]->GetCord());
    int seated = 0;
    for (const auto& socket : board.m_Sockets)
        seated += socket->GetConnector() != nullptr;
    EXPECT_EQ(seated, 4);
    EXPECT_EQ(board.m_Sockets[2]->GetLinkedSlot(), board.m_Sockets[3]) << "final slots name each other";
    EXPECT_EQ(board.m_Sockets[3]->GetLinkedSlot(), board.m_Sockets[2]);
    EXPECT_EQ(board.m_Sockets[0]->GetLinkedSlot(), board.m_Sockets[4]) << "a cable without plugs pairs its sockets too";
    EXPECT_FALSE(board.m_Game->NeedsInit());
}

TEST(Cables2SetUp, PlugsAreNamedByOneCountAndTheLeftOneIsConnectorA)
{
    SSwitchboard board;
    auto first = board.m_Game->CreateConnector(board.m_Game);
    auto second = board.m_Game->CreateConnector(board.m_Game);
    ASSERT_TRUE(first && second);
    // The number is read from the name and not assumed, so the test doesn't depend on how many
    // plugs were made before it. "Connector" has nine letters, hence the 9.
    const int n = std::stoi(first->GetName().substr(9));
    EXPECT_EQ(first->GetName().substr(0, 9), "Connector");
    EXPECT_EQ(first->GetName().size(), 12u) << "three digits at least";
    // Builds the expected padding: after n = 8 comes "Connector009", after 9 "Connector010" and
    // after 99 "Connector100".
    EXPECT_EQ(second->GetName(), "Connector" + std::string(n + 1 < 100 ? (n + 1 < 10 ? "00" : "0") : "") +
                                     std::to_string(n + 1));
    EXPECT_FALSE(first->IsNoInput());

    for (int run = 0; run < 4; ++run)
    {
        SSwitchboard dealt;
        auto cable = dealt.Cable(0, 1);
        dealt.Cable(2, 3);
        dealt.Start(static_cast<uint32_t>(run + 3));
        // Sockets made by the fixture all differ in x, so a strict comparison holds wherever the
        // deal puts the two plugs.
        EXPECT_LT(cable->GetConnectorA()->GetPositionAbsolute().x, cable->GetConnectorB()->GetPositionAbsolute().x);
    }
    // Both plugs at one x: the second one made comes first.
    SSwitchboard stacked(0);
    // Both sockets share x = 0 and differ only in y, which leaves the left-to-right rule without
    // an answer. They are not in m_Sockets, so the cable is made directly and not through Cable.
    auto top = stacked.h.Make<CSocket>("Top", stacked.m_Game);
    auto bottom = stacked.h.Make<CSocket>("Bottom", stacked.m_Game);
    bottom->SetPosition(vec2{0.0f, 100.0f});
    auto cable = stacked.h.Make<CCable>("Links_0", stacked.m_Game);
    cable->SetFinalSlots(top, bottom);
    stacked.Start();
    ASSERT_TRUE(cable->GetConnectorA() && cable->GetConnectorB());
    const int a = std::stoi(cable->GetConnectorA()->GetName().substr(9));
    const int b = std::stoi(cable->GetConnectorB()->GetName().substr(9));
    EXPECT_EQ(a, b + 1);
}

TEST(Cables2SetUp, AnInitiallyConnectedCableStartsHomeLockedAndIsNeverReshuffled)
{
    for (uint32_t seed = 1; seed <= 5; ++seed)
    {
        SSwitchboard board;
        EditFieldText(*board.m_Game, "Lock Correct", "1");
        auto home = board.Cable(4, 5, true);
        board.Cable(0, 1);
        board.Cable(2, 3);
        board.Start(seed);
        // A set, because either plug may sit in either of the two home sockets; only the pair as a
        // whole is fixed.
        std::set<int> sockets{board.SocketOf(home->GetConnectorA()), board.SocketOf(home->GetConnectorB())};
        EXPECT_EQ(sockets, (std::set<int>{4, 5})) << seed;
        EXPECT_TRUE(home->GetConnectorA()->IsLocked() && home->GetConnectorB()->IsLocked());
        EXPECT_TRUE(home->IsConnectionOk());
        EXPECT_TRUE(home->GetConnectorA()->IsNoInput()) << "a correct locked cable takes no input";
        // The four plugs of the two movable cables share sockets 0 to 3. With "Lock Correct" on, a
        // cable that was correct for a moment during the deal could have been left without input,
        // which is why the input is checked along with the result.
        for (const auto& cable : board.m_Game->GetLinks())
        {
            if (cable != home)
            {
                EXPECT_FALSE(cable->IsConnectionOk()) << "the reshuffle leaves no movable cable correct";
                EXPECT_FALSE(cable->GetConnectorA()->IsNoInput()) << "nor any of them locked by the deal's checks";
            }
        }
    }
}

TEST(Cables2SetUp, TheReshuffleGivesUpAfterItsThreeHundredAndFirstPass)
{
    // One movable cable and two sockets: wherever its plugs go, they sit in its own final sockets.
    SSwitchboard board(2);
    // The plugs can lie as 0 and 1 or as 1 and 0, and both orders join the cable's own pair. No
    // pass can make the cable wrong, so only the limit ends the loop and the cable stays correct.
    auto cable = board.Cable(0, 1);
    board.Start();
    EXPECT_EQ(board.m_Game->GetShufflePasses(), 301);
    EXPECT_TRUE(cable->IsConnectionOk());
    SSwitchboard clean;
    clean.Cable(0, 1);
    clean.Cable(2, 3);
    clean.Cable(4, 5);
    clean.Start();
    // A count below the limit means that the loop stopped on an arrangement it accepted.
    EXPECT_LT(clean.m_Game->GetShufflePasses(), 301);
}

TEST(Cables2SetUp, MissingCablesCountsIndicesNotMovableCables)
{
    SSwitchboard board;
    // The count of 2 covers the cables at index 0 and 1. Index 0 starts connected and stays
    // visible, so just one cable is hidden, and the one at index 2 is not reached.
    EditFieldText(*board.m_Game, "Missing Cables Count", "2");
    auto connected = board.Cable(0, 1, true);
    auto hidden = board.Cable(2, 3);
    auto shown = board.Cable(4, 5);
    NiloSrand(1);
    // Loaded by hand and not with Start, which would also launch the board and so show the hidden
    // cable before it could be checked.
    Cables2LoadTree(*board.m_Game);
    EXPECT_TRUE(connected->GetConnectorA()->IsVisible());
    EXPECT_FALSE(hidden->GetConnectorA()->IsVisible() || hidden->GetConnectorB()->IsVisible());
    EXPECT_FALSE(hidden->GetCord()->IsVisible());
    EXPECT_TRUE(shown->GetConnectorB()->IsVisible());
    board.m_Game->LaunchGame();
    EXPECT_TRUE(hidden->GetConnectorA()->IsVisible() && hidden->GetCord()->IsVisible());
}

TEST(Cables2SetUp, ARestoredBoardMakesNothingAndShufflesNothing)
{
    SSwitchboard board;
    board.Cable(0, 1);
    board.Cable(2, 3);
    board.Cable(4, 5);
    board.Start();
    std::vector<std::string> places;
    // Three cables fill all six sockets, so a plug lost or moved by saving and loading shows up as
    // a different name at some index.
    for (const auto& socket : board.m_Sockets)
        places.push_back(socket->GetConnector() ? socket->GetConnector()->GetName() : "-");
    const std::string text = SavedText(board.h);
    // With another seed, a fresh deal during the load would be unlikely to repeat the saved
    // places.
    NiloSrand(99);
    auto world = LoadedWorld(text);
    auto loaded = FindObjectNamed<CCables2Minigame>(*world->m_Hierarchy, "Switchboard");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetLinks().size(), 3u);
    EXPECT_EQ(loaded->GetSlots().size(), 6u);
    for (size_t i = 0; i < 6; ++i)
    {
        auto socket = FindObjectNamed<CSocket>(*world->m_Hierarchy, "Socket" + std::to_string(i));
        ASSERT_NE(socket, nullptr);
        EXPECT_EQ(socket->GetConnector() ? socket->GetConnector()->GetName() : "-", places[i]) << i;
    }
    std::shared_ptr<CHierarchyObject> root = loaded->FindChild(CCables2Minigame::kConnectorsRoot);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetChildCount(), 3u) << "the three cords, the plugs in their sockets: nothing made again";
    loaded->OnLoad();
    EXPECT_EQ(loaded->GetLinks().size(), 3u) << "a second load adds no duplicates";
    EXPECT_EQ(loaded->GetSlots().size(), 6u);
}

// ---- Rules -----------------------------------------------------------------------------------------------------

TEST(Cables2Rules, LinkedSocketsMakeACableCorrectWhereverTheyAreUnlessItsOwnAreRequired)
{
    for (const bool require : {false, true})
    {
        SSwitchboard board;
        EditFieldText(*board.m_Game, "Require Cable Match", require ? "1" : "0");
        auto mine = board.Cable(0, 1);
        board.Cable(2, 3);
        // The first cable's plugs in the second cable's final sockets, which name each other.
        CCapturedLog log;
        // Links_0 lies in sockets 2 and 3, which name each other as the final pair of Links_1. The
        // pair is linked but not its own, so the result turns on "Require Cable Match" alone. The
        // log is opened before this, so it catches both the laying and the check below.
        board.Lay({{2, 3}, {0, 1}});
        EXPECT_EQ(mine->IsConnectionOk(), !require) << require;
        EXPECT_EQ(log.HasLine("link Links_0 , Ok"), !require);
    }
}

TEST(Cables2Rules, AOneWayPairNeverCompletesAndAHeldPlugMakesItsCableWrong)
{
    SSwitchboard board;
    auto cable = board.Cable(0, 1);
    board.Cable(2, 3);
    board.Lay({{0, 1}, {2, 3}});
    EXPECT_TRUE(cable->IsConnectionOk());
    // Socket 0 still names socket 1, but socket 1 now names socket 4. The link is read from both
    // ends, so one direction is not enough.
    board.m_Sockets[1]->SetLinkedSlot(board.m_Sockets[4]);
    CCapturedLog log;
    EXPECT_FALSE(cable->IsConnectionOk()) << "socket 1 no longer names socket 0";
    EXPECT_TRUE(log.HasLine("link Links_0 , Wrong"));
    board.m_Sockets[1]->SetLinkedSlot(board.m_Sockets[0]);
    EXPECT_TRUE(cable->IsConnectionOk());
    SGrabGestureEventInfo start;
    cable->GetConnectorA()->GrabStart(start);
    EXPECT_FALSE(cable->IsConnectionOk());
    EXPECT_TRUE(cable->IsCableHeld());
}

TEST(Cables2Rules, LockCorrectSwitchesInputOffOnBothPlugsAndBothSockets)
{
    SSwitchboard board;
    EditFieldText(*board.m_Game, "Lock Correct", "1");
    auto cable = board.Cable(0, 1);
    board.Cable(2, 3);
    // Links_0 has its plugs in sockets 0 and 2, Links_1 in 1 and 3. Swapping the plugs of sockets
    // 1 and 2 puts the first cable in 0 and 1 and the second in 2 and 3, which makes both correct
    // with one drag.
    board.Lay({{0, 2}, {1, 3}});
    EXPECT_FALSE(cable->GetConnectorA()->IsNoInput());
    Cables2Drag(board.PlugIn(1), board.PlugIn(2));
    ASSERT_TRUE(cable->IsConnectionOk());
    for (const std::shared_ptr<CWidget>& widget : {std::static_pointer_cast<CWidget>(cable->GetConnectorA()),
                                                   std::static_pointer_cast<CWidget>(cable->GetConnectorB()),
                                                   std::static_pointer_cast<CWidget>(board.m_Sockets[0]),
                                                   std::static_pointer_cast<CWidget>(board.m_Sockets[1])})
        EXPECT_TRUE(widget->IsNoInput()) << widget->GetName();
    EXPECT_TRUE(cable->GetConnectorA()->IsLocked());
    // Socket 4 belongs to neither cable, so the lock must not reach it.
    EXPECT_FALSE(board.m_Sockets[4]->IsNoInput());
}

TEST(Cables2Rules, FinalSocketsAreConnectedByBothPlugsOfOneFreeCord)
{
    SSwitchboard board;
    auto first = board.Cable(0, 1);
    auto second = board.Cable(2, 3);
    board.Lay({{0, 2}, {1, 3}});
    // Sockets 0 and 1 each hold a plug, but of two different cables, so no single cord joins them.
    EXPECT_FALSE(first->UpdateSlotsConnected());
    // The second cable's plugs into the first cable's sockets: its cord connects them.
    board.m_Sockets[0]->MoveConnectorTo(board.m_Sockets[3], true, true);
    MinigameJournal().clear();
    // The move above has already brought Links_1's plug from socket 3 to socket 0, next to its
    // other plug in socket 1. This one exchanges those two, so both sockets still hold plugs of
    // Links_1.
    board.m_Sockets[1]->MoveConnectorTo(board.m_Sockets[0], true, true);
    EXPECT_EQ(board.PlugIn(0)->GetLink(), second);
    EXPECT_EQ(board.PlugIn(1)->GetLink(), second);
    EXPECT_TRUE(first->UpdateSlotsConnected());
    // The event goes to Links_0, whose final sockets are joined, though the cord that joins them
    // is that of Links_1. The count is taken after the query above, so the move and the query
    // together may tell it once.
    EXPECT_EQ(JournalLines("event Links_0 OnSlotsConnected").size(), 1u);
    SDragGestureEventInfo start;
    board.PlugIn(0)->DragStart(start);
    EXPECT_FALSE(first->UpdateSlotsConnected()) << "a held plug connects nothing";
    EXPECT_EQ(JournalLines("event Links_0 OnSlotsDisconnected").size(), 1u);
}

// ---- Sockets ---------------------------------------------------------------------------------------------------

TEST(Cables2Sockets, InsertsAreRefusedIntoATakenSocketOrForASeatedPlug)
{
    SSwitchboard board;
    board.Cable(0, 1);
    board.Lay({{0, 1}});
    auto loose = board.m_Game->CreateConnector(board.m_Game);
    EXPECT_FALSE(board.m_Sockets[0]->InsertConnector(loose, true));
    EXPECT_FALSE(board.m_Sockets[4]->InsertConnector(board.PlugIn(0), true));
    EXPECT_FALSE(board.m_Sockets[4]->InsertConnector(nullptr, true));
    // The same loose plug and the same socket 4 were part of the refusals above. That this insert
    // works shows that a refused insert leaves both the plug and the socket free.
    EXPECT_TRUE(board.m_Sockets[4]->InsertConnector(loose, true));
    EXPECT_EQ(loose->GetParent(), board.m_Sockets[4]) << "a seated plug is its socket's child";
    EXPECT_EQ(loose->GetCurSlot(), board.m_Sockets[4]);
}

TEST(Cables2Sockets, MovesAndSwapsTellThePickUpsBeforeTheInserts)
{
    SSwitchboard board;
    board.Cable(0, 1);
    board.Cable(2, 3);
    // Neither cable is correct here, nor after the swap below, which gives sockets 2 and 4 to the
    // first and 0 and 5 to the second. So each insert in the journal is an OnInsertedWrong.
    board.Lay({{0, 4}, {2, 5}});
    // A move onto the plug's own socket counts as a success and tells a pick-up and an insert, as
    // a move elsewhere would.
    EXPECT_TRUE(board.m_Sockets[0]->MoveConnectorTo(board.m_Sockets[0], true, true));
    EXPECT_EQ(Cables2Events(), (std::vector<std::string>{"event Socket0 OnPicked", "event Socket0 OnInsertedWrong"}));
    MinigameJournal().clear();
    const auto here = board.PlugIn(0);
    const auto there = board.PlugIn(2);
    EXPECT_FALSE(board.m_Sockets[0]->MoveConnectorTo(board.m_Sockets[2], false, true)) << "no swap allowed";
    EXPECT_TRUE(board.m_Sockets[0]->MoveConnectorTo(board.m_Sockets[2], true, true));
    EXPECT_EQ(board.PlugIn(2), here);
    EXPECT_EQ(board.PlugIn(0), there);
    // The list is exact and starts with the swap, so the refused move has told nothing. Both
    // pick-ups come first, then the inserts, the source socket's ahead of the target's.
    EXPECT_EQ(Cables2Events(), (std::vector<std::string>{"event Socket0 OnPicked", "event Socket2 OnPicked",
                                                         "event Socket0 OnInsertedWrong",
                                                         "event Socket2 OnInsertedWrong"}));
}

// ---- Plugs -----------------------------------------------------------------------------------------------------

TEST(Cables2Plugs, ADropOnAFreeSocketGlidesThereAndADropOnNothingGlidesBack)
{
    SSwitchboard board;
    board.Cable(0, 1);
    board.Lay({{0, 2}});
    auto plug = board.PlugIn(0);
    Cables2Drag(plug, board.m_Sockets[5]);
    // The plug belongs to its new socket as soon as it is dropped; the flight only brings its
    // place on screen after it. Code that asks for the socket need not wait for the landing.
    EXPECT_EQ(board.SocketOf(plug), 5);
    EXPECT_TRUE(plug->IsFlying());
    EXPECT_EQ(plug->GetLayer(), CPlug::kRestLayer);
    // Four frames of 0.05 make 0.2 seconds, short of the 0.25 of the flight; the next two bring it
    // to 0.3.
    board.Frames(4, 0.05f);
    EXPECT_TRUE(plug->IsFlying()) << "a flight of a quarter second";
    board.Frames(2, 0.05f);
    EXPECT_FALSE(plug->IsFlying());
    // The position is relative to the socket, its parent by now, so a landed plug stands at zero.
    // The absolute check further down gives 500 for the same socket.
    EXPECT_NEAR(plug->GetPosition().x, 0.0f, 1e-3f);
    Cables2Drag(plug, nullptr);
    EXPECT_EQ(board.SocketOf(plug), 5) << "over nothing it glides back";
    board.Frames(6, 0.05f);
    EXPECT_NEAR(plug->GetPositionAbsolute().x, 500.0f, 1e-3f);
}

TEST(Cables2Plugs, ADropOnAPlugSwapsUnlessItIsLockedAndADraggedSwapReportsBoth)
{
    for (const bool locked : {false, true})
    {
        SSwitchboard board;
        board.Cable(0, 1);
        board.Cable(2, 3);
        board.Lay({{0, 4}, {2, 5}});
        auto mover = board.PlugIn(0);
        auto other = board.PlugIn(2);
        other->SetLocked(locked);
        Cables2Drag(mover, other);
        EXPECT_EQ(board.SocketOf(mover), locked ? 0 : 2) << locked;
        EXPECT_EQ(board.SocketOf(other), locked ? 2 : 0) << locked;
        // A swap reports a drop for the dragged plug and one for the plug it pushes out. Over a
        // locked plug the dragged one returns to socket 0, which still counts as one drop.
        EXPECT_EQ(JournalLines("event Switchboard OnCableDrop").size(), locked ? 1u : 2u) << locked;
    }
    SSwitchboard own;
    own.Cable(0, 1);
    own.Lay({{0, 2}});
    Cables2Drag(own.PlugIn(0), own.m_Sockets[0]);
    EXPECT_EQ(JournalLines("event Switchboard OnCableDrop").size(), 1u) << "back onto its own socket: once";
}

TEST(Cables2Plugs, HeldPlugsAndTheirCordsStandOnTheHeldLayer)
{
    SSwitchboard board;
    auto cable = board.Cable(0, 1);
    // Dealt and not laid by hand, because the deal gives the cable the cord that is checked below
    // and Lay makes none.
    board.Start();
    auto plug = cable->GetConnectorA();
    SDragGestureEventInfo start;
    plug->DragStart(start);
    EXPECT_EQ(plug->GetLayer(), CPlug::kHeldLayer);
    EXPECT_EQ(cable->GetCord()->GetLayer(), CPlug::kHeldLayer);
    EXPECT_EQ(start.layer, -1);
    SDragGestureEventInfo end;
    plug->DragEnd(end);
    EXPECT_EQ(plug->GetLayer(), CPlug::kRestLayer);
    EXPECT_EQ(cable->GetCord()->GetLayer(), CPlug::kRestLayer);
    // A plug in no socket takes no drag or grab.
    auto loose = board.m_Game->CreateConnector(board.m_Game);
    SDragGestureEventInfo ignored;
    loose->DragStart(ignored);
    SGrabGestureEventInfo grabbed;
    loose->GrabStart(grabbed);
    EXPECT_FALSE(loose->IsHeld());
}

TEST(Cables2Plugs, AGrabOverNothingStaysCarriedAndAGrabSwapHandsTheOtherPlugOver)
{
    SSwitchboard board;
    board.Cable(0, 1);
    board.Cable(2, 3);
    SGestureRig rig(board.h);
    board.Lay({{0, 4}, {2, 5}});
    auto mover = board.PlugIn(0);
    auto other = board.PlugIn(2);
    SGrabGestureEventInfo over = Cables2Grab(mover, nullptr, 3);
    EXPECT_TRUE(over.dropPending);
    EXPECT_TRUE(mover->IsHeld());
    SGrabGestureEventInfo end;
    end.grabKind = 3;
    end.dropTarget = other;
    // No new GrabStart is needed: the first release was over nothing, so the plug is still carried
    // and this ends the same grab. The mover takes socket 2 and the other plug goes to socket 0.
    mover->GrabEnd(end);
    EXPECT_EQ(board.SocketOf(other), 0) << "the release kind puts the other straight in";
    EXPECT_FALSE(other->IsHeld());
    EXPECT_EQ(JournalLines("event Switchboard OnCableDrop").size(), 2u);

    // Picked up by a click, then let go of on the other plug in another kind: the player carries that one.
    MinigameJournal().clear();
    for (const auto& plug : {mover, other})
    {
        // The pick-up below is a press at a point of the screen, so the plugs are given an extent
        // for it to land on.
        plug->SetWidth(40.0f);
        plug->SetHeight(40.0f);
    }
    rig.Press(mover->GetPositionAbsolute());
    rig.Release(mover->GetPositionAbsolute());
    // Unlike the direct calls above, this pick-up runs through the rig's input: a press and
    // release on one spot, then a wait and a frame, before the plug counts as held.
    rig.Wait(500);
    rig.Frame();
    ASSERT_TRUE(mover->IsHeld());
    SGrabGestureEventInfo swap;
    swap.grabKind = 0;
    swap.dropTarget = other;
    mover->GrabEnd(swap);
    EXPECT_EQ(board.SocketOf(mover), 0);
    // The mover came from socket 2 and the other plug from socket 0. The plug in the hand is
    // already recorded in socket 2, so a held plug still has a current socket.
    EXPECT_EQ(board.SocketOf(other), 2);
    EXPECT_TRUE(other->IsHeld()) << "the swapped-out plug is in the player's hand";
    EXPECT_EQ(JournalLines("event Switchboard OnCableDrop").size(), 1u) << "only the dropped plug is reported";
}

TEST(Cables2Plugs, GesturesCursorAndClicksFollowTheRunAndTheLock)
{
    SJournalCursorScope cursor;
    SSwitchboard board;
    auto cable = board.Cable(0, 1);
    board.Cable(2, 3);
    NiloSrand(2);
    // Loaded but not launched, since the first checks are about a plug before the game runs: it
    // expects a tap and nothing else.
    Cables2LoadTree(*board.m_Game);
    auto plug = cable->GetConnectorA();
    std::set<int32_t> gestures;
    plug->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, (std::set<int32_t>{GESTURE_TAP}));
    // Takes away what the load may have noted, so that the next Take returns the enter and leave
    // alone.
    cursor->Take();
    plug->FireMouseEnter(nullptr, vec2{});
    plug->FireMouseLeave(nullptr, vec2{});
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"cursor 8 " + CursorTypeToString(34), "remove 8"}));
    board.m_Game->LaunchGame();
    // The same set is passed in again, so it is emptied first; otherwise the tap from before the
    // launch could remain in it.
    gestures.clear();
    plug->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, (std::set<int32_t>{GESTURE_DRAG, GESTURE_GRAB}));
    {
        // On a touch screen a plug is only dragged, unless the board lets a touch grab it too.
        SGestureRig rig(board.h);
        rig.m_Input->SetEmulationMode(EMULATE_TOUCH_FROM_MOUSE | EMULATE_ADDITIVE);
        ASSERT_TRUE(rig.m_Input->IsTouchAvailable());
        gestures.clear();
        plug->GetExpectedGestures(gestures);
        EXPECT_EQ(gestures, (std::set<int32_t>{GESTURE_DRAG})) << "touch without \"Allow Touch Grab\"";
        EditFieldText(*board.m_Game, "Allow Touch Grab", "1");
        gestures.clear();
        plug->GetExpectedGestures(gestures);
        EXPECT_EQ(gestures, (std::set<int32_t>{GESTURE_DRAG, GESTURE_GRAB}));
        EditFieldText(*board.m_Game, "Allow Touch Grab", "0");
    }
    MinigameJournal().clear();
    plug->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_TRUE(Cables2Events().empty());
    // A click on a free plug tells nothing. Once the plug is locked, the same click tells
    // OnBlockedPick on its cable first and then on the board.
    plug->SetLocked(true);
    plug->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(Cables2Events(),
              (std::vector<std::string>{"event Links_0 OnBlockedPick", "event Switchboard OnBlockedPick"}));
    // Going away while hovered takes the cursor request along.
    plug->FireMouseEnter(nullptr, vec2{});
    cursor->Take();
    board.h.m_Hierarchy->DestroyObject(plug);
    // No mouse leave is sent after the plug is destroyed, so the removal has to come from the
    // plug's own going away; without it the cursor would keep its shape.
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"remove 8"}));
}

TEST(Cables2Plugs, TheEditorMarksTheAttachPointWithABlueCross)
{
    SMinigameHierarchy h{true};
    CLineRenderer renderer;
    // The renderer lives on the stack, so the shared pointer gets a deleter that does nothing. It
    // is declared before the scope and therefore still exists when the scope ends.
    CSceneServiceScope<std::shared_ptr<IGfxRenderer>> scope(
        SceneServices().m_Renderer, std::shared_ptr<IGfxRenderer>(&renderer, [](IGfxRenderer*) {}));
    auto plug = h.Make<CPlug>("Plug");
    plug->SetPosition(vec2{100.0f, 50.0f});
    plug->SetCordAttachOffset(vec2{10.0f, 0.0f});
    plug->RefreshRenderState();
    ASSERT_EQ(renderer.m_Lines.size(), 2u);
    const color blue{0.0f, 0.0f, 1.0f, 1.0f};
    // The expected lines are measured from the attach point and not from the plug's position. The
    // cross reaches 5 units to each side of it, with one stroke starting at the upper and the
    // other at the lower y.
    const vec2 p = plug->GetAttachPoint();
    EXPECT_FLOAT_EQ(renderer.m_Lines[0].from.x, p.x + 5.0f);
    EXPECT_FLOAT_EQ(renderer.m_Lines[0].from.y, p.y - 5.0f);
    EXPECT_FLOAT_EQ(renderer.m_Lines[0].to.x, p.x - 5.0f);
    EXPECT_FLOAT_EQ(renderer.m_Lines[1].from.y, p.y + 5.0f);
    EXPECT_EQ(renderer.m_Lines[0].value.b, blue.b);
    EXPECT_EQ(renderer.m_Lines[0].value.r, blue.r);
}

// ---- Cords -----------------------------------------------------------------------------------------------------

TEST(Cables2Cords, ACordIsLaidBetweenTheAttachPointsInASceneAndLeftAsItStandsOutsideOne)
{
    SSwitchboard board;
    auto cable = board.Cable(0, 1);
    board.Lay({{0, 3}});
    auto cord = board.h.Make<CPhysicsCableObject>("Cord", board.m_Game);
    cable->SetCord(cord);
    // The board here has no CBaseScene2D above it, so the width is kept to show that UpdateCord
    // changes nothing.
    const float width = cord->GetWidth();
    cable->UpdateCord();
    EXPECT_EQ(cord->GetWidth(), width) << "no scene: the cord is left as it stands";

    SMinigameWorld h;
    auto scene = h.Make<CBaseScene2D>("Scene");
    auto game = h.Make<CCables2Minigame>("Board", scene);
    auto s0 = h.Make<CSocket>("S0", game);
    auto s1 = h.Make<CSocket>("S1", game);
    s1->SetPosition(vec2{200.0f, 0.0f});
    auto link = h.Make<CCable>("Links_0", game);
    link->SetFinalSlots(s0, s1);
    auto a = game->CreateConnector(game);
    auto b = game->CreateConnector(game);
    // Only this plug gets an offset. Its attach point is at x = 0 + 10 and the other's at x = 200,
    // so the cord starts at 10 and is 190 wide.
    a->SetCordAttachOffset(vec2{10.0f, 0.0f});
    s0->InsertConnector(a, true);
    s1->InsertConnector(b, true);
    link->SetConnectors(a, b);
    auto laid = h.Make<CPhysicsCableObject>("Cord", game);
    link->SetCord(laid);
    link->UpdateCord();
    EXPECT_NEAR(laid->GetWidth(), 190.0f, 1e-3f);
    EXPECT_NEAR(laid->GetPositionAbsolute().x, 10.0f, 1e-3f);
}

// ---- The end ---------------------------------------------------------------------------------------------------

TEST(Cables2End, TheLastCorrectDropFinishesAndWithoutAutoFinishAHeldPlugWaits)
{
    for (const bool autoFinish : {true, false})
    {
        SSwitchboard board;
        EditFieldText(*board.m_Game, "Auto Finish", autoFinish ? "1" : "0");
        board.Cable(0, 1);
        board.Cable(2, 3);
        board.Lay({{0, 2}, {1, 3}});
        CCapturedLog log;
        // The swap of sockets 1 and 2 makes both cables correct at once, and no plug is held after
        // the drop. The board therefore finishes with "Auto Finish" on or off.
        Cables2Drag(board.PlugIn(1), board.PlugIn(2));
        EXPECT_TRUE(log.HasLine("Test links ..."));
        EXPECT_TRUE(log.HasLine("  [0] = 1"));
        // The log has a line for each cable by index, with 1 for a correct one; the finish needs
        // them all.
        EXPECT_TRUE(log.HasLine("  [1] = 1"));
        EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u) << autoFinish;
    }
    SSwitchboard board;
    EditFieldText(*board.m_Game, "Auto Finish", "0");
    auto first = board.Cable(0, 1);
    board.Cable(2, 3);
    // Both cables are laid correct from the start, so the held plug alone stands between the board
    // and its finish.
    board.Lay({{0, 1}, {2, 3}});
    SDragGestureEventInfo start;
    first->GetConnectorA()->DragStart(start);
    board.m_Game->CheckForEnd();
    EXPECT_TRUE(JournalLines("actions OnFinished").empty()) << "a held plug: the cable is wrong";
    SDragGestureEventInfo end;
    first->GetConnectorA()->DragEnd(end);
    // Without a drop target the plug goes back to its own socket, and that return completes the
    // board. No frame is run in between, so the finish doesn't wait for the glide to land.
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(Cables2End, TheSkipLeavesThePlugsAndDoesNothingBeforeTheLaunch)
{
    SSwitchboard board;
    board.Cable(0, 1);
    board.Cable(2, 3);
    NiloSrand(4);
    Cables2LoadTree(*board.m_Game);
    // A skip sent before the launch is dropped and not kept for later; the board still has to be
    // skipped again once it runs.
    board.m_Game->SkipGame();
    EXPECT_TRUE(JournalLines("actions OnFinished").empty());
    board.m_Game->LaunchGame();
    std::vector<int> before;
    for (const auto& cable : board.m_Game->GetLinks())
        before.push_back(board.SocketOf(cable->GetConnectorA()));
    board.m_Game->SkipMinigame();
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_TRUE(board.m_Game->WasSkipped());
    std::vector<int> after;
    for (const auto& cable : board.m_Game->GetLinks())
        after.push_back(board.SocketOf(cable->GetConnectorA()));
    // A skipped board counts as finished although its plugs stay where the player left them, so
    // the end of the game doesn't prove that the cables are correct.
    EXPECT_EQ(after, before);
}

TEST(Cables2End, InsertingACableSucceedsAndCountsAsProgression)
{
    SSwitchboard board;
    auto action = board.h.Make<CInsertCable2Action>("Insert", board.m_Game);
    EditFieldText(*action, "Link Number", "3");
    // The board has no cables and was never loaded, and the action still reports success.
    // NeedsInit stays true afterwards, so firing it doesn't deal the board.
    EXPECT_TRUE(action->FireAction());
    EXPECT_TRUE(action->IsGameProgressionAction());
    EXPECT_TRUE(board.m_Game->NeedsInit());
}
} // namespace Tovra::Test
