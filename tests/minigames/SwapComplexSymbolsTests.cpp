// The swap-complex-symbols board: connections and their verdicts, the slots' rules, the deal of start slots,
// picking up, swapping and bringing back symbols by drags and grabs with their layers and feedback, the
// finish and the skip, a saved board, and damaged fields read from a document.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/Source/Audio/SoundServices.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/SwapComplexSymbols/CSwapComplexSymbol.h"
#include "core/Source/Minigames/SwapComplexSymbols/CSwapComplexSymbols.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/Widgets/CPanel.h"
#include "platform/Source/Host/LowLevelInput.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/SilentSoundManager.h"

namespace Tovra::Test
{
// Notes "event <owner> <event>" into the journal, where its name is "<event>_Ear"; on a connection also the
// verdict it held when the event fired ("was 0" or "was 1").
class CSwapSymbolsEar : public CActionLogic
{
    TV_RTTI_CLASS(CSwapSymbolsEar, CActionLogic)

protected:
    bool DoFireAction() override
    {
        const std::string& name = GetName();
        std::shared_ptr<CHierarchyObject> owner = GetParent();
        std::string line = "event " + (owner ? owner->GetName() : std::string("?")) + " " +
                           name.substr(0, name.find('_'));
        if (std::shared_ptr<CSwapComplexConnection> link = DynamicCast<CSwapComplexConnection>(owner))
            line += link->IsCorrect() ? " was 1" : " was 0";
        MinigameJournal().push_back(line);
        return true;
    }
};
TV_RTTI_IMPLEMENT(CSwapSymbolsEar, 0)
bool CSwapSymbolsEar::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
using CSymbol = CSwapComplexSymbol;
using CSlot = CSwapComplexSlot;
using CLink = CSwapComplexConnection;

void LoadTree(CHierarchyObject& object)
{
    object.OnLoad();
    for (uint32_t i = 0; i < object.GetChildCount(); ++i)
        LoadTree(*object.GetChildPtr(i));
}

// A board whose slots, symbols and connections stand directly below it, so that local positions agree.
struct SSwapSymbols
{
    SSwapSymbols()
    {
        h.Hear(m_Game, {"OnFinished"});
        EditFieldText(*m_Game, "Sounds.Object Picked Up", "Picked");
        EditFieldText(*m_Game, "Sounds.Object Inserted", "Inserted");
    }

    std::shared_ptr<CSlot> Slot(const std::string& name, const vec2& at)
    {
        auto slot = h.Make<CSlot>(name, m_Game);
        slot->SetPosition(at);
        return slot;
    }
    // A symbol standing in the slot, which is also its proper one.
    std::shared_ptr<CSymbol> Symbol(const std::string& name, const std::shared_ptr<CSlot>& slot,
                                    std::vector<int32_t> attributes = {})
    {
        auto symbol = h.Make<CSymbol>(name, m_Game);
        symbol->SetTexture("medallion.png");
        symbol->SetAttributes(std::move(attributes));
        symbol->SetCurrentSlot(slot);
        symbol->SetProperSlot(slot);
        Ears(symbol, {"OnObjectPicked", "OnObjectDroped"});
        return symbol;
    }
    std::shared_ptr<CLink> Connect(const std::string& name, const std::shared_ptr<CSlot>& left,
                                   const std::shared_ptr<CSlot>& right)
    {
        auto link = h.Make<CLink>(name, m_Game);
        link->SetSlots(left, right);
        Ears(link, {"OnCorrectConnection", "OnIncorrectConnection"});
        return link;
    }
    void Ears(const std::shared_ptr<CHierarchyObject>& owner, const std::vector<std::string>& events)
    {
        for (const std::string& event : events)
            h.Make<CSwapSymbolsEar>(event + "_Ear", owner);
    }
    // A connection to a slot that stays empty: it never decides, so the board runs until skipped.
    void KeepOpen()
    {
        auto spare = Slot("Spare", vec2{1000.0f, 1000.0f});
        auto first = FindObjectNamed<CSlot>(*h.m_Hierarchy, "S1");
        Connect("Open", first ? first : spare, spare);
    }
    void Load() { LoadTree(*m_Game); }
    // Loaded and launched, the journal empty.
    void Start()
    {
        Load();
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    void Frames(int count, float seconds = 0.05f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }

    SMinigameWorld h;
    SJournalSoundScope m_Sounds;
    std::shared_ptr<CSwapComplexSymbols> m_Game = h.Make<CSwapComplexSymbols>("Board");
};

// Three slots in a row, A in the first and B in the second; the third empty.
struct SSwapRow : SSwapSymbols
{
    SSwapRow()
    {
        m_Slots = {Slot("S1", vec2{0.0f, 0.0f}), Slot("S2", vec2{200.0f, 0.0f}), Slot("S3", vec2{400.0f, 0.0f})};
        m_A = Symbol("A", m_Slots[0], {1});
        m_B = Symbol("B", m_Slots[1], {2});
    }
    std::vector<std::shared_ptr<CSlot>> m_Slots;
    std::shared_ptr<CSymbol> m_A;
    std::shared_ptr<CSymbol> m_B;
};

SGrabGestureEventInfo GrabRecord(const std::shared_ptr<CWidget>& over, int32_t kind, bool fromDrag)
{
    SGrabGestureEventInfo grab;
    grab.grabKind = kind;
    grab.fastGrab = fromDrag;
    grab.source = over;
    grab.dropTarget = over;
    if (over)
        grab.position = over->GetPositionAbsolute();
    return grab;
}

void PickUpByDrag(const std::shared_ptr<CSymbol>& symbol)
{
    SDragGestureEventInfo start = DragRecordOver(nullptr);
    start.position = symbol->GetPositionAbsolute();
    symbol->DragStart(start);
}

void DragOnto(const std::shared_ptr<CSymbol>& symbol, const std::shared_ptr<CWidget>& target)
{
    PickUpByDrag(symbol);
    SDragGestureEventInfo over = DragRecordOver(target);
    symbol->DragUpdate(over);
    SDragGestureEventInfo end = DragRecordOver(target);
    symbol->DragEnd(end);
}

// The grab's release record, for a look at the keep-grab flag.
SGrabGestureEventInfo GrabOnto(const std::shared_ptr<CSymbol>& symbol, const std::shared_ptr<CWidget>& target,
                               int32_t kind)
{
    SGrabGestureEventInfo start = GrabRecord(nullptr, kind == CSymbol::kFastGrabEnd ? 3 : kind, false);
    start.fastGrab = kind == CSymbol::kFastGrabEnd;
    start.position = symbol->GetPositionAbsolute();
    symbol->GrabStart(start);
    SGrabGestureEventInfo over = GrabRecord(target, kind, start.fastGrab);
    symbol->GrabUpdate(over);
    SGrabGestureEventInfo end = GrabRecord(target, kind, start.fastGrab);
    symbol->GrabEnd(end);
    return end;
}

std::vector<std::string> Events(const std::string& prefix = "event ")
{
    return JournalLines(prefix);
}

// The events, sounds and the finish, in order.
std::vector<std::string> Feedback()
{
    std::vector<std::string> lines;
    for (const std::string& line : MinigameJournal())
    {
        if (line.rfind("event ", 0) == 0 || line.rfind("play ", 0) == 0 || line == "actions OnFinished")
            lines.push_back(line);
    }
    return lines;
}
} // namespace

// ---- Connections -----------------------------------------------------------------------------------------

TEST(SwapComplexSymbols, AConnectionIsCorrectWhenItsTwoSymbolsShareAnAttribute)
{
    struct SCase
    {
        const char* name;
        std::vector<int32_t> left;
        std::vector<int32_t> right;
        bool correct;
    };
    const SCase cases[] = {
        {"one shared value", {1, 2}, {2, 5}, true},
        {"nothing shared", {1, 2}, {3, 4}, false},
        {"an empty list", {1}, {}, false},
        {"both empty", {}, {}, false},
        {"the same value twice", {7, 7}, {7}, true},
    };
    for (const SCase& c : cases)
    {
        SSwapSymbols board;
        auto left = board.Slot("L", vec2{0.0f, 0.0f});
        auto right = board.Slot("R", vec2{200.0f, 0.0f});
        board.Symbol("A", left, c.left);
        board.Symbol("B", right, c.right);
        auto link = board.Connect("Link", left, right);
        board.Load();
        // The verdict before is the opposite: the event is heard before "IsCorrect" takes the new one.
        EditFieldText(*link, "IsCorrect", c.correct ? "0" : "1");
        MinigameJournal().clear();
        link->Check();
        const std::string expected = std::string("event Link ") +
                                     (c.correct ? "OnCorrectConnection was 0" : "OnIncorrectConnection was 1");
        EXPECT_EQ(Events(), (std::vector<std::string>{expected})) << c.name;
        EXPECT_EQ(link->IsCorrect(), c.correct) << c.name;
    }
}

TEST(SwapComplexSymbols, AnEmptySlotDecidesNothingAndEveryOtherCheckIsHeardAgain)
{
    SSwapRow board;
    auto both = board.Connect("Both", board.m_Slots[0], board.m_Slots[1]);
    auto half = board.Connect("Half", board.m_Slots[1], board.m_Slots[2]);
    board.m_B->SetAttributes({1});
    board.Load();
    EditFieldText(*half, "IsCorrect", "1");
    MinigameJournal().clear();
    for (int i = 0; i < 2; ++i)
    {
        both->Check();
        half->Check();
    }
    EXPECT_EQ(Events(), (std::vector<std::string>{"event Both OnCorrectConnection was 0",
                                                  "event Both OnCorrectConnection was 1"}))
        << "an unchanged verdict is told again; the pair with an empty slot tells nothing";
    EXPECT_TRUE(half->IsCorrect()) << "its saved verdict stays";
}

TEST(SwapComplexSymbols, AHeldSymbolMakesItsConnectionsIncorrectUntilItLands)
{
    SSwapRow board;
    board.m_B->SetAttributes({1});
    auto link = board.Connect("Link", board.m_Slots[0], board.m_Slots[1]);
    auto other = board.Symbol("C", board.m_Slots[2], {1});
    board.Start();
    EXPECT_TRUE(link->IsCorrect()) << "the start checks every connection";
    PickUpByDrag(board.m_A);
    EXPECT_FALSE(link->IsCorrect());
    EXPECT_EQ(Events("event Link"), (std::vector<std::string>{"event Link OnIncorrectConnection was 1"}));
    SDragGestureEventInfo end = DragRecordOver(nullptr);
    board.m_A->DragEnd(end);
    board.Frames(8);
    EXPECT_TRUE(link->IsCorrect()) << "the landing checks again";
    (void)other;
}

TEST(SwapComplexSymbols, AConnectionWithoutItsPairLogsAtLoadAndDecidesNothing)
{
    SSwapRow board;
    auto link = board.Connect("Loose", board.m_Slots[0], nullptr);
    CCapturedLog log;
    board.Start();
    EXPECT_EQ(log.CountLine("Loose: Left or right slot is not connected!"), 1);
    link->Check();
    EXPECT_TRUE(Events("event Loose").empty());
    EXPECT_FALSE(link->IsCorrect());
    EXPECT_EQ(link->IsNoInput(), 1) << "connections never take input";
}

// ---- Slots -----------------------------------------------------------------------------------------------

TEST(SwapComplexSymbols, ASlotTakesTheSymbolsItListsAndRefusesEveryoneOverAStaticOne)
{
    SSwapRow board;
    auto open = board.m_Slots[2];
    auto lister = board.Slot("Lister", vec2{600.0f, 0.0f});
    lister->GetValidObjects().emplace_back();
    lister->GetValidObjects().back().Set(board.m_A);
    auto gone = board.h.Make<CSymbol>("Gone", board.m_Game);
    lister->GetValidObjects().emplace_back();
    lister->GetValidObjects().back().Set(gone);
    board.Load();
    EXPECT_TRUE(lister->Accepts(board.m_A));
    EXPECT_FALSE(lister->Accepts(board.m_B));
    board.h->DestroyObject(gone);
    EXPECT_FALSE(lister->Accepts(nullptr)) << "an entry that has gone matches nothing";
    EXPECT_TRUE(open->Accepts(board.m_A));
    EXPECT_TRUE(open->Accepts(board.m_B)) << "an empty list takes every symbol";

    EditFieldText(*board.m_B, "Slot settings.Is Static", "1");
    board.m_B->OnLoad();
    EXPECT_FALSE(board.m_Slots[1]->Accepts(board.m_A)) << "a static occupant locks its slot";
    EXPECT_FALSE(board.m_Slots[1]->Accepts(board.m_B));
}

TEST(SwapComplexSymbols, InsertingIntoAnOccupiedSlotChangesNothing)
{
    SSwapRow board;
    board.Load();
    const vec2 before = board.m_A->GetPosition();
    board.m_Slots[1]->Insert(board.m_A, true);
    EXPECT_EQ(board.m_Slots[1]->GetOccupant(), board.m_B);
    EXPECT_EQ(board.m_A->GetCurrentSlot(), board.m_Slots[0]);
    EXPECT_EQ(board.m_A->GetPosition(), before);
    board.m_Slots[2]->Insert(nullptr, true);
    EXPECT_EQ(board.m_Slots[2]->GetOccupant(), nullptr);
}

TEST(SwapComplexSymbols, SymbolsEnterTheirSlotsWhenTheyLoadAndSlotsAreNeverPickedUp)
{
    SSwapRow board;
    board.m_A->SetPosition(vec2{55.0f, 66.0f});
    board.Load();
    EXPECT_EQ(board.m_Slots[0]->GetOccupant(), board.m_A);
    EXPECT_EQ(board.m_A->GetPosition(), board.m_Slots[0]->GetPosition());
    EXPECT_FALSE(board.m_Slots[0]->GetDragAllowed());
    std::set<int32_t> gestures;
    board.m_A->GetExpectedGestures(gestures);
    EXPECT_TRUE(gestures.empty()) << "a symbol expects nothing before the board runs";
    board.m_Game->LaunchGame();
    board.m_A->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures.count(GESTURE_DRAG) + gestures.count(GESTURE_GRAB), 2u);
}

// ---- The deal --------------------------------------------------------------------------------------------

TEST(SwapComplexSymbols, TheDealFillsTheFreeSlotsAndSaysOnceWhenTheyRunOut)
{
    SSwapSymbols board;
    EditFieldText(*board.m_Game, "Randomize start positions", "1");
    std::vector<std::shared_ptr<CSlot>> slots;
    for (int i = 0; i < 3; ++i)
        slots.push_back(board.Slot("S" + std::to_string(i), vec2{200.0f * static_cast<float>(i), 0.0f}));
    std::vector<std::shared_ptr<CSymbol>> symbols;
    for (int i = 0; i < 4; ++i)
        symbols.push_back(board.Symbol("Y" + std::to_string(i), nullptr));
    auto still = board.Symbol("Still", nullptr);
    EditFieldText(*still, "Slot settings.Is Static", "1");
    NiloSrand(5);
    CCapturedLog log;
    board.Load();
    EXPECT_EQ(log.CountLine(CSwapComplexSymbols::kNotEnoughSlotsLine), 1);
    std::set<CSlot*> taken;
    for (int i = 0; i < 3; ++i)
    {
        std::shared_ptr<CSlot> slot = symbols[static_cast<size_t>(i)]->GetCurrentSlot();
        ASSERT_NE(slot, nullptr) << i;
        EXPECT_EQ(slot->GetOccupant(), symbols[static_cast<size_t>(i)]);
        EXPECT_EQ(symbols[static_cast<size_t>(i)]->GetPosition(), slot->GetPosition());
        taken.insert(slot.get());
    }
    EXPECT_EQ(taken.size(), 3u);
    EXPECT_EQ(symbols[3]->GetCurrentSlot(), nullptr) << "the symbol past the last free slot keeps none";
    EXPECT_EQ(still->GetCurrentSlot(), nullptr) << "a static symbol is never dealt";
}

TEST(SwapComplexSymbols, TheDealDependsOnTheSeedAndSkipsTakenSlots)
{
    const auto deal = [](uint32_t seed) {
        SSwapSymbols board;
        EditFieldText(*board.m_Game, "Randomize start positions", "1");
        std::vector<std::shared_ptr<CSlot>> slots;
        for (int i = 0; i < 5; ++i)
            slots.push_back(board.Slot("S" + std::to_string(i), vec2{100.0f * static_cast<float>(i), 0.0f}));
        // A symbol already standing in the first slot keeps it out of the deal.
        auto placed = board.Symbol("Placed", slots[0]);
        slots[0]->Insert(placed, true);
        std::vector<std::shared_ptr<CSymbol>> symbols;
        for (int i = 0; i < 4; ++i)
            symbols.push_back(board.Symbol("Y" + std::to_string(i), nullptr));
        NiloSrand(seed);
        board.Load();
        std::vector<std::string> names;
        for (const auto& symbol : symbols)
            names.push_back(symbol->GetCurrentSlot() ? symbol->GetCurrentSlot()->GetName() : "-");
        return names;
    };
    const std::vector<std::string> first = deal(1);
    EXPECT_EQ(first, deal(1));
    EXPECT_EQ(std::count(first.begin(), first.end(), "S0"), 0);
    EXPECT_EQ(std::count(first.begin(), first.end(), "-"), 0);
}

TEST(SwapComplexSymbols, AnInitializedBoardIsNotDealt)
{
    SSwapSymbols board;
    EditFieldText(*board.m_Game, "Randomize start positions", "1");
    EditFieldText(*board.m_Game, "Initialized", "1");
    board.Slot("S", vec2{});
    auto symbol = board.Symbol("Y", nullptr);
    board.Load();
    EXPECT_EQ(symbol->GetCurrentSlot(), nullptr);
}

TEST(SwapComplexSymbols, ASymbolWhoseStartSlotWasDealtAwayLetsGoOfIt)
{
    SSwapSymbols board;
    EditFieldText(*board.m_Game, "Randomize start positions", "1");
    auto only = board.Slot("Only", vec2{300.0f, 0.0f});
    // The dealt symbol comes first in the tree; the other names the same slot as its start.
    auto dealt = board.Symbol("Dealt", nullptr);
    auto named = board.Symbol("Named", only);
    named->SetPosition(vec2{40.0f, 50.0f});
    board.Load();
    EXPECT_EQ(only->GetOccupant(), dealt);
    EXPECT_EQ(named->GetCurrentSlot(), nullptr) << "no two symbols claim one slot";
    EXPECT_EQ(named->GetPosition(), (vec2{40.0f, 50.0f})) << "it stays where the scene put it";
}

// ---- Moving symbols --------------------------------------------------------------------------------------

TEST(SwapComplexSymbols, ADragOntoAnotherSymbolsSlotSwapsThemAndChecksWhenTheOtherLands)
{
    SSwapRow board;
    auto link = board.Connect("Link", board.m_Slots[0], board.m_Slots[2]);
    auto c = board.Symbol("C", board.m_Slots[2], {2});
    board.Start();
    DragOnto(board.m_A, board.m_Slots[1]);
    EXPECT_EQ(board.m_Slots[1]->GetOccupant(), board.m_A);
    EXPECT_EQ(board.m_A->GetPosition(), board.m_Slots[1]->GetPosition()) << "A lands at once";
    EXPECT_EQ(board.m_Slots[0]->GetOccupant(), board.m_B);
    EXPECT_EQ(board.m_B->GetCurrentSlot(), board.m_Slots[0]);
    EXPECT_TRUE(board.m_B->IsFlying());
    EXPECT_EQ(board.m_B->GetLayer(), CSymbol::kFlyingLayer);
    EXPECT_EQ(Events("event A OnObjectDroped").size(), 1u);
    EXPECT_TRUE(Events("event B").empty());
    MinigameJournal().clear();

    board.Frames(5);
    EXPECT_TRUE(board.m_B->IsFlying()) << "0.25 s of a 0.3 s flight";
    EXPECT_TRUE(Events("event Link").empty()) << "nothing is checked before the landing";
    board.Frames(2);
    EXPECT_FALSE(board.m_B->IsFlying());
    EXPECT_EQ(board.m_B->GetPosition(), board.m_Slots[0]->GetPosition());
    EXPECT_EQ(board.m_B->GetLayer(), CSymbol::kRestLayer);
    EXPECT_EQ(Feedback(), (std::vector<std::string>{"event B OnObjectDroped", "play Inserted",
                                                    "event Link OnCorrectConnection was 0", "actions OnFinished"}));
    EXPECT_FALSE(board.m_Game->WasSkipped());
    (void)link;
    (void)c;
}

TEST(SwapComplexSymbols, ARefusedDropComesBackByTheWayItWasMade)
{
    struct SCase
    {
        const char* name;
        int32_t kind; // -1 for a drag
        bool flies;
        bool staysHeld;
    };
    const SCase cases[] = {
        {"drag", -1, true, false},
        {"grab released", CSymbol::kReleaseGrabEnd, false, false},
        {"grab made out of a drag", CSymbol::kFastGrabEnd, false, true},
    };
    for (const SCase& c : cases)
    {
        SSwapRow board;
        EditFieldText(*board.m_B, "Slot settings.Is Static", "1");
        board.KeepOpen();
        board.Start();
        const vec2 home = board.m_A->GetPosition();
        bool kept = false;
        if (c.kind < 0)
        {
            DragOnto(board.m_A, board.m_B);
        }
        else
        {
            kept = GrabOnto(board.m_A, board.m_B, c.kind).dropPending;
        }
        EXPECT_EQ(board.m_Slots[1]->GetOccupant(), board.m_B) << c.name;
        EXPECT_EQ(board.m_A->GetCurrentSlot(), board.m_Slots[0]) << c.name;
        EXPECT_EQ(board.m_A->IsFlying(), c.flies) << c.name;
        EXPECT_EQ(board.m_A->IsHeld(), c.staysHeld) << c.name;
        EXPECT_EQ(kept, c.staysHeld) << c.name;
        EXPECT_EQ(board.m_A->GetLayer(), c.staysHeld ? CSymbol::kHeldLayer
                                         : c.flies   ? CSymbol::kFlyingLayer
                                                     : CSymbol::kRestLayer)
            << c.name;
        board.Frames(8);
        if (!c.staysHeld)
            EXPECT_EQ(board.m_A->GetPosition(), home) << c.name;
        EXPECT_TRUE(Events("event A OnObjectDroped").size() == (c.flies ? 1u : 0u)) << c.name;
    }
}

TEST(SwapComplexSymbols, ADropOnAFlyingSymbolIsRefused)
{
    SSwapRow board;
    auto c = board.Symbol("C", board.m_Slots[2], {3});
    board.KeepOpen();
    board.Start();
    DragOnto(board.m_A, board.m_Slots[1]);
    ASSERT_TRUE(board.m_B->IsFlying());
    DragOnto(c, board.m_B);
    EXPECT_EQ(c->GetCurrentSlot(), board.m_Slots[2]);
    EXPECT_EQ(board.m_B->GetCurrentSlot(), board.m_Slots[0]);
    EXPECT_TRUE(c->IsFlying()) << "it flies back";
}

TEST(SwapComplexSymbols, PickingUpAFlyingSymbolStopsItWhereItIs)
{
    SSwapRow board;
    board.KeepOpen();
    board.Start();
    DragOnto(board.m_A, board.m_Slots[1]);
    board.Frames(3);
    ASSERT_TRUE(board.m_B->IsFlying());
    const vec2 midway = board.m_B->GetPosition();
    MinigameJournal().clear();
    PickUpByDrag(board.m_B);
    EXPECT_FALSE(board.m_B->IsFlying());
    EXPECT_EQ(board.m_B->GetPosition(), midway);
    EXPECT_TRUE(Events("event B OnObjectDroped").empty()) << "a stopped flight is no landing";
    EXPECT_EQ(board.m_B->GetLayer(), CSymbol::kHeldLayer);
}

TEST(SwapComplexSymbols, LayersFollowTheSymbolHeldFlyingAndAtRest)
{
    SSwapRow board;
    auto mark = board.h.Make<CPanel>("Mark", board.m_A);
    board.KeepOpen();
    board.Start();
    EXPECT_EQ(board.m_A->GetLayer(), CSymbol::kRestLayer);
    PickUpByDrag(board.m_A);
    EXPECT_EQ(board.m_A->GetLayer(), CSymbol::kHeldLayer);
    EXPECT_EQ(mark->GetLayer(), CSymbol::kHeldLayer) << "its children go with it";
    EXPECT_EQ(board.m_Game->GetChildPtr(board.m_Game->GetChildCount() - 1), board.m_A.get())
        << "drawn above its siblings";
    SDragGestureEventInfo end = DragRecordOver(nullptr);
    board.m_A->DragEnd(end);
    EXPECT_EQ(mark->GetLayer(), CSymbol::kFlyingLayer);
    board.Frames(8);
    EXPECT_EQ(mark->GetLayer(), CSymbol::kRestLayer);
}

TEST(SwapComplexSymbols, AGrabReleasedOnASlotSwapsAtOnceWithTheDisplacedSymbolsFeedback)
{
    struct SCase
    {
        int32_t kind;
        std::vector<std::string> expected;
    };
    const SCase cases[] = {
        {CSymbol::kReleaseGrabEnd,
         {"event A OnObjectDroped", "play Inserted", "event B OnObjectDroped", "play Inserted"}},
        {CSymbol::kFastGrabEnd, {"event A OnObjectDroped", "play Inserted"}},
    };
    for (const SCase& c : cases)
    {
        SSwapRow board;
        board.KeepOpen();
        board.Start();
        GrabOnto(board.m_A, board.m_Slots[1], c.kind);
        std::vector<std::string> drop = Feedback();
        std::erase_if(drop, [](const std::string& line) {
            return line.rfind("event Open", 0) == 0 || line.rfind("event A OnObjectPicked", 0) == 0 ||
                   line == "play Picked";
        });
        EXPECT_EQ(drop, c.expected) << c.kind;
        EXPECT_EQ(board.m_Slots[0]->GetOccupant(), board.m_B) << c.kind;
        EXPECT_FALSE(board.m_B->IsFlying()) << c.kind;
        EXPECT_EQ(board.m_B->GetPosition(), board.m_Slots[0]->GetPosition()) << c.kind;
    }
}

TEST(SwapComplexSymbols, AShortDragBecomesAGrabOnlyWhenTheBoardAllowsIt)
{
    for (const bool allow : {false, true})
    {
        SSwapRow board;
        EditFieldText(*board.m_Game, "Allow Fast Grab", allow ? "1" : "0");
        SGestureRig rig(board.h);
        board.KeepOpen();
        board.Start();
        EXPECT_EQ(board.m_A->IsFastGrabDisabled(), !allow);
        const vec2 at = board.m_A->GetPositionAbsolute() + vec2{50.0f, 50.0f};
        rig.Press(at);
        rig.Events().MouseMove(at + vec2{30.0f, 0.0f}, 0);
        rig.Frame();
        rig.Events().MouseMove(at + vec2{60.0f, 0.0f}, 0);
        rig.Frame();
        rig.Events().MouseButtonUp(at + vec2{60.0f, 0.0f}, 0, 0);
        rig.Frame();
        EXPECT_EQ(JournalLines("play Picked").size(), 1u) << "the pick-up sound plays once; allow " << allow;
        EXPECT_EQ(board.m_A->IsHeld(), allow) << "a fast grab keeps the symbol on the pointer";
        EXPECT_EQ(board.m_A->GetLayer(), allow ? CSymbol::kHeldLayer : CSymbol::kFlyingLayer)
            << "the router leaves the symbol's layers to it; allow " << allow;
    }
}

// ---- Finish and skip -------------------------------------------------------------------------------------

TEST(SwapComplexSymbols, ABoardWithoutConnectionsFinishesAtItsFirstTestNotAtItsStart)
{
    SSwapRow board;
    board.Start();
    EXPECT_FALSE(board.m_Game->IsFinished());
    PickUpByDrag(board.m_A);
    EXPECT_TRUE(board.m_Game->IsFinished());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(SwapComplexSymbols, TheSkipPutsEverySymbolInItsProperSlotAndClosesTheBoard)
{
    SSwapRow board;
    auto c = board.Symbol("C", board.m_Slots[2], {9});
    auto still = board.Symbol("Still", nullptr);
    EditFieldText(*still, "Slot settings.Is Static", "1");
    board.m_A->SetProperSlot(board.m_Slots[1]);
    board.m_B->SetProperSlot(board.m_Slots[2]);
    c->SetProperSlot(board.m_Slots[0]);
    board.Connect("Link", board.m_Slots[0], board.m_Slots[1]);
    board.Start();
    DragOnto(board.m_A, board.m_Slots[1]); // B flies to the first slot
    ASSERT_TRUE(board.m_B->IsFlying());
    MinigameJournal().clear();
    board.m_Game->InvokeSkip();
    EXPECT_TRUE(board.m_Game->IsFinished());
    EXPECT_TRUE(board.m_Game->WasSkipped());
    for (const auto& [symbol, slot] : {std::pair{board.m_A, board.m_Slots[1]}, std::pair{board.m_B, board.m_Slots[2]},
                                       std::pair{c, board.m_Slots[0]}})
    {
        EXPECT_EQ(symbol->GetCurrentSlot(), slot) << symbol->GetName();
        EXPECT_EQ(slot->GetOccupant(), symbol) << symbol->GetName();
        EXPECT_EQ(symbol->GetPosition(), slot->GetPosition()) << symbol->GetName();
        EXPECT_FALSE(symbol->IsFlying()) << symbol->GetName();
    }
    EXPECT_TRUE(Events("event Link").empty()) << "no connection is checked again";
    for (const auto& widget : std::vector<std::shared_ptr<CWidget>>{board.m_A, board.m_B, c, still, board.m_Slots[0],
                                                                      board.m_Slots[1], board.m_Slots[2]})
        EXPECT_EQ(widget->IsNoInput(), 1) << widget->GetName();
}

TEST(SwapComplexSymbols, TheFinishCancelsTheGrabInProgress)
{
    SSwapRow board;
    EditFieldText(*board.m_Game, "Allow Fast Grab", "1");
    SGestureRig rig(board.h);
    board.KeepOpen();
    board.Start();
    const vec2 at = board.m_A->GetPositionAbsolute() + vec2{50.0f, 50.0f};
    rig.Press(at);
    rig.Events().MouseMove(at + vec2{40.0f, 0.0f}, 0);
    rig.Frame();
    rig.Events().MouseButtonUp(at + vec2{40.0f, 0.0f}, 0, 0);
    rig.Frame();
    ASSERT_TRUE(board.m_A->IsHeld()) << "a short drag became a grab";
    board.m_Game->InvokeSkip();
    rig.Frame();
    EXPECT_FALSE(board.m_A->IsHeld());
    rig.MoveTo(at + vec2{150.0f, 90.0f});
    EXPECT_EQ(board.m_A->GetPosition(), board.m_Slots[0]->GetPosition()) << "it no longer follows the pointer";
}

TEST(SwapComplexSymbols, ResetIsTheBasesMessage)
{
    SSwapRow board;
    board.Start();
    CCapturedLog log;
    board.m_Game->ResetGame();
    EXPECT_TRUE(log.Has("Reset function not implemented in this minigame"));
    EXPECT_EQ(board.m_A->GetCurrentSlot(), board.m_Slots[0]);
}

// ---- Feedback --------------------------------------------------------------------------------------------

TEST(SwapComplexSymbols, ThePickedEffectIsACopyThatPlaysAtTheSymbolAndGoes)
{
    SSwapRow board;
    auto effects = board.h.Make<CHierarchyObject2D>("Effects");
    auto spark = board.h.Make<CParticleEffect2D>("Spark", effects);
    board.Connect("Link", board.m_Slots[0], board.m_Slots[1]);
    board.m_Game->SetEffectTemplate(CSwapComplexSymbols::kPickedEffect, spark);
    board.Start();
    board.m_A->SetPosition(vec2{30.0f, 40.0f});
    PickUpByDrag(board.m_A);
    ASSERT_EQ(effects->GetChildCount(), 2u);
    auto copy = DynamicCast<CParticleEffect2D>(effects->GetChildPtr(1)->GetSelf());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsPlaying());
    EXPECT_TRUE(copy->IsAutoDelete());
    EXPECT_EQ(copy->GetPositionAbsolute(), board.m_A->GetPositionAbsolute());
    EXPECT_FALSE(spark->IsPlaying()) << "the template never plays";
    board.Frames(1);
    EXPECT_EQ(effects->GetChildCount(), 1u) << "a copy with no effect to run goes at once";
}

TEST(SwapComplexSymbols, TheHighlightPanelFollowsTheHoverAndShowsWheneverHidden)
{
    SSwapRow board;
    auto panel = board.h.Make<CPanel>("Glow");
    board.m_Game->SetHighlightPanel(panel);
    board.KeepOpen();
    board.Start();
    PickUpByDrag(board.m_A);
    SDragGestureEventInfo over = DragRecordOver(board.m_Slots[2]);
    board.m_A->DragUpdate(over);
    EXPECT_EQ(panel->GetPositionAbsolute(), board.m_Slots[2]->GetPositionAbsolute());
    EXPECT_TRUE(panel->IsVisible());
    board.m_Game->ShowHighlightPanelAt(panel->GetPositionAbsolute() + vec2{0.005f, 0.0f});
    EXPECT_EQ(panel->GetPositionAbsolute(), board.m_Slots[2]->GetPositionAbsolute()) << "within 0.01 it stays";
    panel->Hide();
    board.m_Game->ShowHighlightPanelAt(panel->GetPositionAbsolute());
    EXPECT_TRUE(panel->IsVisible());
    SDragGestureEventInfo end = DragRecordOver(nullptr);
    board.m_A->DragEnd(end);
    EXPECT_FALSE(panel->IsVisible());
}
} // namespace Tovra::Test

// ---- Saved games and damaged documents -------------------------------------------------------------------

namespace Tovra::Test
{
TEST(SwapComplexSymbols, ABoardSavedMidSwapLoadsWithEverySymbolInItsSlotAndPlaysOn)
{
    SSwapRow board;
    EditFieldText(*board.m_Game, "Randomize start positions", "1");
    auto c = board.Symbol("C", board.m_Slots[2], {2});
    board.Connect("Link", board.m_Slots[0], board.m_Slots[2]);
    board.Start();
    DragOnto(board.m_A, board.m_Slots[1]);
    board.Frames(2);
    ASSERT_TRUE(board.m_B->IsFlying());
    const std::string saved = SavedText(board.h);

    CCapturedLog log;
    auto world = LoadedWorld(saved);
    const auto named = [&](const char* name) { return FindObjectNamed<CHierarchyObject2D>(*world->m_Hierarchy, name); };
    auto game = DynamicCast<CSwapComplexSymbols>(named("Board"));
    auto a = DynamicCast<CSymbol>(named("A"));
    auto b = DynamicCast<CSymbol>(named("B"));
    auto c2 = DynamicCast<CSymbol>(named("C"));
    auto s1 = DynamicCast<CSlot>(named("S1"));
    auto s2 = DynamicCast<CSlot>(named("S2"));
    auto s3 = DynamicCast<CSlot>(named("S3"));
    ASSERT_TRUE(game && a && b && c2 && s1 && s2 && s3);
    EXPECT_EQ(log.CountLine(CSwapComplexSymbols::kNotEnoughSlotsLine), 0) << "no new deal";
    EXPECT_EQ(s1->GetOccupant(), b);
    EXPECT_EQ(s2->GetOccupant(), a);
    EXPECT_EQ(s3->GetOccupant(), c2);
    EXPECT_EQ(b->GetPosition(), s1->GetPosition()) << "the symbol that was flying stands in its slot";
    game->EnterLocation();
    ASSERT_TRUE(game->IsRunning());
    MinigameJournal().clear();
    DragOnto(c2, s3);
    for (int i = 0; i < 8; ++i)
        (*world)->Update(0.05f);
    EXPECT_TRUE(game->IsFinished()) << "B and C share 2 once C has landed again";
    EXPECT_EQ(JournalLines("trigger Minigame finished").size(), 1u);
    EXPECT_FALSE(game->WasSkipped());
    (void)c;
}

TEST(SwapComplexSymbols, DamagedFieldsFromADocumentNeitherHangNorBreakTheSkip)
{
    struct SCase
    {
        const char* name;
        const char* aStart;      // object number, 99 for none that exists
        const char* attributes;  // A's
        const char* valid;       // S1's "Valid objects"
        const char* linkLeft;
        const char* isCorrect;
        int errors;
    };
    const SCase cases[] = {
        {"a start slot that names nothing", "99", "1", "", "3", "0", 0},
        {"a valid object that has gone", "3", "1", "99", "3", "0", 0},
        {"a connection to nothing", "3", "1", "", "99", "0", 1},
        {"a loose connection saved correct", "3", "1", "", "99", "1", 1},
        {"hostile attributes", "3", "-1|2147483647|nan|", "", "3", "0", 0},
        {"two symbols naming one slot", "4", "2", "", "3", "0", 0},
    };
    for (const SCase& c : cases)
    {
        const std::string id = "4321:1180:0:0:0:0:0:0:0:0:";
        const auto object = [&](const std::string& name, const std::string& cls, int number,
                                const std::string& properties, const std::string& children = "") {
            return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"" + cls + "\" GUID=\"" + id + std::to_string(number) +
                   "\"><SCHEMA>" + properties + "</SCHEMA>" + children + "</OBJECT>";
        };
        const auto property = [](const std::string& name, const std::string& value) {
            return "<PROPERTY NAME=\"" + name + "\">" + value + "</PROPERTY>";
        };
        const auto ref = [&](const std::string& number) { return number.empty() ? number : id + number; };
        const std::string children =
            object("S1", "CSwapComplexSlot", 3, property("Valid objects", ref(c.valid))) +
            object("S2", "CSwapComplexSlot", 4, property("Position", "200:0")) +
            object("A", "CSwapComplexSymbol", 5,
                   property("Slot settings.Start slot", ref(c.aStart)) +
                       property("Slot settings.Proper slot", ref("99")) +
                       property("Slot settings.Attributes", c.attributes)) +
            object("B", "CSwapComplexSymbol", 6,
                   property("Slot settings.Start slot", ref("4")) + property("Slot settings.Proper slot", ref("3")) +
                       property("Slot settings.Attributes", "2")) +
            object("Link", "CSwapComplexConnection", 7,
                   property("Slots Pair.Left slot", ref(c.linkLeft)) + property("Slots Pair.Right slot", ref("4")) +
                       property("IsCorrect", c.isCorrect));
        const std::string xml =
            "<HIERARCHY>" +
            object("Root", "CHierarchyRoot", 1, "",
                   object("Board", "CSwapComplexSymbols", 2, property("Randomize start positions", "1"), children)) +
            "</HIERARCHY>";
        CCapturedLog log;
        SMinigameWorld h;
        h->LoadHierarchyFromNode(ParseXmlText(xml), true, nullptr);
        auto game = FindObjectNamed<CSwapComplexSymbols>(*h.m_Hierarchy, "Board");
        auto a = FindObjectNamed<CSymbol>(*h.m_Hierarchy, "A");
        auto b = FindObjectNamed<CSymbol>(*h.m_Hierarchy, "B");
        auto s2 = FindObjectNamed<CSlot>(*h.m_Hierarchy, "S2");
        ASSERT_TRUE(game && a && b && s2) << c.name;
        EXPECT_EQ(log.Count("Link: Left or right slot is not connected!"), c.errors) << c.name;
        for (const auto& slot : {FindObjectNamed<CSlot>(*h.m_Hierarchy, "S1"), s2})
        {
            std::shared_ptr<CSymbol> occupant = slot->GetOccupant();
            if (occupant)
                EXPECT_EQ(occupant->GetCurrentSlot(), slot) << c.name << ": one claim a slot";
        }
        EXPECT_FALSE(a->GetCurrentSlot() && a->GetCurrentSlot() == b->GetCurrentSlot()) << c.name;
        game->EnterLocation();
        game->LaunchGame();
        DragOnto(a, s2);
        for (int i = 0; i < 10; ++i)
            h->Update(0.05f);
        for (const auto& symbol : {a, b})
        {
            EXPECT_FALSE(symbol->IsFlying()) << c.name;
            EXPECT_TRUE(std::isfinite(symbol->GetPosition().x) && std::isfinite(symbol->GetPosition().y)) << c.name;
        }
        game->InvokeSkip();
        EXPECT_TRUE(game->IsFinished()) << c.name;
        EXPECT_EQ(a->IsNoInput(), 1) << c.name;
    }
}
} // namespace Tovra::Test
