// The location events of logic objects, the saved first-visit flag, and the game object's interaction
// vocabulary: whether it can be used, glimmering, item use and the click made for the player.
#include <gtest/gtest.h>

#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/GameObjects/HUD/CComment.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/RTTI/IProperty.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/gameobjects/GameObjectsTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace Tovra::Test
{
namespace
{
const std::vector<std::string> kLocationEvents = {"OnFirstEnter", "OnEnter", "OnFirstLeave", "OnLeave"};

std::shared_ptr<CLogicObject> MakeProbedDoor(SGameHierarchy& h)
{
    auto door = h.Make<CLogicObject>("Door");
    for (const std::string& event : kLocationEvents)
        h.ProbeEvent(door, event);
    return door;
}
} // namespace

TEST(LogicObject, EnterLeaveTwiceFiresTheFirstVisitEventsOnlyOnTheFirstVisit)
{
    SGameHierarchy h;
    auto door = MakeProbedDoor(h);
    EXPECT_TRUE(door->IsFirstEnterLeave());
    CCapturedLog log;
    h->EnterLocation();
    h->LeaveLocation();
    h->EnterLocation();
    h->LeaveLocation();
    EXPECT_EQ(FiredEvents(log), (std::vector<std::string>{"OnFirstEnter", "OnEnter", "OnFirstLeave", "OnLeave",
                                                          "OnEnter", "OnLeave"}));
    EXPECT_FALSE(door->IsFirstEnterLeave());
    EXPECT_TRUE(h->IsVisited());
}

// Every object of a location is left for the first time at the location's first leave, and a fuzzed tour
// leaves freshly read locations again and again: the flag is cleared without costing the heap anything for
// each object, and the saved field reads the cleared flag.
TEST(LogicObject, TheFirstLeaveClearsTheFlagOfEveryObjectWithoutBlocksOfItsOwn)
{
    long leaveBlocks[2] = {};
    const size_t counts[2] = {1, 40};
    for (int row = 0; row < 2; ++row)
    {
        SCOPED_TRACE(counts[row]);
        SGameHierarchy h;
        std::vector<std::shared_ptr<CLogicObject>> objects;
        for (size_t i = 0; i < counts[row]; ++i)
            objects.push_back(h.Make<CLogicObject>("Object" + std::to_string(i)));
        h->EnterLocation();
        {
            const CAllocationCount blocks;
            h->LeaveLocation();
            leaveBlocks[row] = blocks.Made();
        }
        for (const std::shared_ptr<CLogicObject>& object : objects)
        {
            EXPECT_FALSE(object->IsFirstEnterLeave());
            std::shared_ptr<IProperty> field = object->FindProperty("FirstEnterLeave", "");
            ASSERT_TRUE(field);
            bool value = true;
            EXPECT_TRUE(field->GetValue(value));
            EXPECT_FALSE(value);
        }
        EXPECT_TRUE(h->IsVisited());
    }
    EXPECT_EQ(leaveBlocks[1], leaveBlocks[0]) << "blocks per object left: "
                                              << (leaveBlocks[1] - leaveBlocks[0]) / 39.0;
}

// A save made inside the first visit enters as a first visit again; one made after the first leave does not.
TEST(LogicObject, SavedFirstVisitFlagDecidesOnFirstEnterAfterContinue)
{
    for (const bool leftBeforeSave : {false, true})
    {
        SCOPED_TRACE(leftBeforeSave ? "left before the save" : "saved inside the first visit");
        SGameHierarchy h;
        MakeProbedDoor(h);
        h->EnterLocation();
        if (leftBeforeSave)
            h->LeaveLocation();
        std::shared_ptr<IStream> memory = MemoryStream::Create("save game");
        h->SaveToStream(StreamWriter::Create(memory, false));
        ASSERT_TRUE(memory->Seek(0, SEEK_ORIGIN_BEGIN));
        h->Finalize();

        SGameHierarchy loaded;
        loaded.m_Probes = h.m_Probes;
        loaded->LoadBinary(StreamReader::Create(memory, false), true, nullptr);
        loaded.ReconnectProbes();
        auto door = FindObjectNamed<CLogicObject>(*loaded.m_Hierarchy, "Door");
        ASSERT_NE(door, nullptr);
        EXPECT_EQ(door->IsFirstEnterLeave(), !leftBeforeSave);
        // The object marks its hierarchy visited at load when its first visit is over.
        EXPECT_EQ(loaded->IsVisited(), leftBeforeSave);
        CCapturedLog log;
        loaded->EnterLocation();
        loaded->LeaveLocation();
        if (leftBeforeSave)
            EXPECT_EQ(FiredEvents(log), (std::vector<std::string>{"OnEnter", "OnLeave"}));
        else
            EXPECT_EQ(FiredEvents(log),
                      (std::vector<std::string>{"OnFirstEnter", "OnEnter", "OnFirstLeave", "OnLeave"}));
    }
}

TEST(LogicObject, ObjectMadeAtRunTimeStartsUnvisitedInAVisitedLocation)
{
    SGameHierarchy h;
    MakeProbedDoor(h);
    h->EnterLocation();
    h->LeaveLocation();
    auto late = h.Make<CLogicObject>("Late");
    EXPECT_TRUE(late->IsFirstEnterLeave());
    EXPECT_FALSE(late->IsInteractive()) << "a plain logic object is never interactive";
}

// A location event fires its list in either form a list takes (a child named after the event holding the
// actions, or actions named after it followed by '_'), among children of other names and of names that only
// begin like the event, which make no list of it.
TEST(LogicObject, LocationEventsFireTheirListsInEitherFormAmongOtherChildren)
{
    using SDoor = std::shared_ptr<CLogicObject>;
    struct SCase
    {
        const char* what;
        void (*build)(SGameHierarchy& h, const SDoor& door);
        int enters;
        int leaves;
    };
    const SCase cases[] = {
        {"actions beside",
         [](SGameHierarchy& h, const SDoor& door)
         {
             AddCountingAction(h, door, "OnClick");
             AddCountingAction(h, door, "OnEnter");
             AddCountingAction(h, door, "OnLeave");
         },
         1, 1},
        {"a list child",
         [](SGameHierarchy& h, const SDoor& door)
         {
             auto list = h.Make<CHierarchyObject>("OnEnter", door);
             AddCountingAction(h, list, "First");
             AddCountingAction(h, list, "Second");
         },
         2, 0},
        {"both forms",
         [](SGameHierarchy& h, const SDoor& door)
         {
             AddCountingAction(h, door, "OnLeave");
             AddCountingAction(h, h.Make<CHierarchyObject>("OnLeave", door), "Held");
         },
         0, 2},
        {"names that only begin like the events",
         [](SGameHierarchy& h, const SDoor& door)
         {
             AddCountingAction(h, door, "OnEnterNow");
             AddCountingAction(h, door, "OnLeaves");
             AddCountingAction(h, h.Make<CHierarchyObject>("OnEnterLater", door), "Held");
         },
         0, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        SGameHierarchy h;
        auto door = h.Make<CLogicObject>("Door");
        c.build(h, door);
        ResetCountedFirings();
        h->EnterLocation();
        EXPECT_EQ(CountedFirings("OnEnter"), c.enters);
        h->LeaveLocation();
        EXPECT_EQ(CountedFirings("OnLeave"), c.leaves);
        EXPECT_EQ(CountedFirings("OnFirstEnter") + CountedFirings("OnFirstLeave"), 0);
    }
}

// Each switch that takes the object out of play, whatever "No glimmering" says.
TEST(GameObject, HiddenDisabledOrInputlessObjectsAreNotInteractiveAndNeverGlimmer)
{
    struct SCase
    {
        const char* what;
        void (*spoil)(CGameObject&, CGameObject& parent);
    };
    const SCase cases[] = {
        {"hidden", [](CGameObject& o, CGameObject&) { o.Hide(); }},
        {"parent hidden", [](CGameObject&, CGameObject& parent) { parent.Hide(); }},
        {"disabled", [](CGameObject& o, CGameObject&) { o.SetEnabled(false); }},
        {"no input", [](CGameObject& o, CGameObject&) { o.DisableInput(); }},
        {"input off through SetInputEnabled", [](CGameObject& o, CGameObject&) { o.SetInputEnabled(false); }},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        SGameHierarchy h;
        auto parent = h.Make<CGameObject>("Shelf");
        auto chest = h.Make<CGameObject>("Chest", parent);
        chest->SetInputEnabled(true);
        ASSERT_TRUE(chest->IsInteractive());
        EXPECT_TRUE(chest->CanGlimmer());
        chest->EnableGlimmering(false);
        EXPECT_FALSE(chest->CanGlimmer());
        chest->EnableGlimmering(true);
        c.spoil(*chest, *parent);
        EXPECT_FALSE(chest->IsInteractive());
        EXPECT_FALSE(chest->CanGlimmer());
    }
}

TEST(GameObject, UseOnObjectFiresOnUseItemAndLeavesCommentsUpInTheDryRun)
{
    SGameHierarchy h;
    // CGameObject has no "OnUseItem" list of its own: an active element registers it.
    auto chest = h.Make<CGameObject>("Chest");
    auto item = h.Make<CItem>("Key");
    EXPECT_FALSE(chest->UseOnObject(nullptr));
    const uint32_t hidden = CComment::GetHideAllCount();
    EXPECT_FALSE(chest->UseOnObject(item)) << "no list, nothing fires";
    EXPECT_EQ(CComment::GetHideAllCount(), hidden + 1);
    CActionLogic::SetFakeFireMode(true);
    chest->UseOnObject(item);
    CActionLogic::SetFakeFireMode(false);
    CActionLogic::ResetFakeFireState();
    EXPECT_EQ(CComment::GetHideAllCount(), hidden + 1) << "the dry run leaves the comments";
    EXPECT_FALSE(chest->HasBeenUsed());
    chest->MarkAsUsed();
    EXPECT_TRUE(chest->HasBeenUsed());
}

// With an item and no inventory nobody can use the item: the click is not made in its place either.
TEST(GameObject, SimulateClickClicksEmptyHandedAndNeverWithAnItemButNoInventory)
{
    SGameHierarchy h;
    auto chest = h.Make<CGameObject>("Chest");
    AddCountingAction(h, chest, "OnClick");
    auto item = h.Make<CItem>("Key");
    ResetCountedFirings();
    ASSERT_EQ(CInventory::GetInstance(), nullptr);
    chest->SimulateClick(item);
    EXPECT_EQ(CountedFirings("OnClick"), 0);
    chest->SimulateClick(nullptr);
    EXPECT_EQ(CountedFirings("OnClick"), 1);
}
} // namespace Tovra::Test
