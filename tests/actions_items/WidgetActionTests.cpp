// Toggle buttons, radio groups, static swaps, backgrounds, counters, sibling moves, solving, glimmering
// and the destroy action that does nothing, driven by actions.

#include <climits>

#include <gtest/gtest.h>

#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/Actions/CWidgetActions.h"
#include "core/Source/GameObjects/CCounter.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/Objects/CWideScene2D.h"
#include "core/Source/Widgets/CCheckbox.h"
#include "core/Source/Widgets/CRadioGroup.h"
#include "core/Source/Widgets/CToggleButton.h"
#include "tests/actions/ActionsTestSupport.h"

namespace Tovra::Test
{
// A puzzle with a reflected "Solve".
class CSolvablePuzzle : public CGameObject
{
    TV_RTTI_CLASS(CSolvablePuzzle, CGameObject)

public:
    void Solve() { ++m_Solved; }
    int m_Solved = 0;
};

TV_RTTI_IMPLEMENT(CSolvablePuzzle, 0)

bool CSolvablePuzzle::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // Registers the method under the text "Solve", which is how the solve action can reach it on
    // an object whose class it does not know. Without this entry the puzzle would behave like the
    // plain object in the solve test: firing answers true and m_Solved stays 0.
    type->AddFunction(CreateFunctionDef("Solve", &CSolvablePuzzle::Solve));
    return true;
}

TEST(ToggleButtonAction, OperationsOnButtonsAndCheckBoxes)
{
    struct SCase
    {
        // As the rows below show, 0 flips the state, 1 presses, 2 releases, and 3 leaves a pressed
        // button alone.
        int operation;
        bool pressed;
        bool pressedAfter;
        // Events are expected only on a real change: pressing an already pressed button (operation
        // 1, pressed) raises neither event, while flipping it (operation 0) raises one
        // OnPressedOut.
        int pressedIn;
        int pressedOut;
    };
    const SCase cases[] = {
        {0, true, false, 0, 1}, {0, false, true, 1, 0}, {1, true, true, 0, 0},
        {1, false, true, 1, 0}, {2, true, false, 0, 1}, {2, false, false, 0, 0},
        {3, true, true, 0, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.operation) + (c.pressed ? " pressed" : " released"));
        SActionsHierarchy h;
        auto button = h.Make<CToggleButton>("Button");
        // The starting state is set before the probes are attached, so they count only what the
        // action itself raises.
        button->SetToggledSilently(c.pressed);
        auto in = h.Probe(button, "OnPressedIn");
        auto out = h.Probe(button, "OnPressedOut");
        auto box = h.Make<CCheckbox>("Box");
        if (c.pressed)
            box->Check();
        auto action = h.Make<CToggleButtonAction>("Toggle");
        EditFieldText(*action, "Operation type", std::to_string(c.operation));
        EditFieldText(*action, "Button", GuidText(*button));
        EXPECT_TRUE(action->FireAction());
        EXPECT_EQ(button->IsToggled(), c.pressedAfter);
        EXPECT_EQ(in->m_Fired, c.pressedIn);
        EXPECT_EQ(out->m_Fired, c.pressedOut);
        // The same action is pointed at the check box, which still has its starting state because
        // the first firing touched only the button. One operation number must therefore give the
        // same result on both kinds of widget.
        EditFieldText(*action, "Button", GuidText(*box));
        EXPECT_TRUE(action->FireAction());
        EXPECT_EQ(box->IsChecked(), c.pressedAfter);
    }
    SActionsHierarchy h;
    auto action = h.Make<CToggleButtonAction>("Toggle");
    EXPECT_TRUE(action->FireAction()) << "no button: done all the same";
}

// Only the button that was pressed is released and raises OnPressedOut. The second button was
// never pressed and stays quiet, and the checked box in the same group keeps its state.
TEST(ResetRadioGroupAction, ReleasesTheGroupsButtonsAndKeepsItsCheckBoxes)
{
    SActionsHierarchy h;
    auto group = h.Make<CRadioGroup>("Group");
    auto first = h.Make<CToggleButton>("First", group);
    auto second = h.Make<CToggleButton>("Second", group);
    auto box = h.Make<CCheckbox>("Box", group);
    first->SetToggledSilently(true);
    box->Check();
    // The objects are built by hand here, so the load step is called by hand too, after the
    // children are in the group and have their starting states.
    group->OnLoad();
    auto out = h.Probe(first, "OnPressedOut");
    auto untouched = h.Probe(second, "OnPressedOut");
    auto reset = h.Make<CResetRadioGroupAction>("Reset");
    // With no group named the action has nothing to reset and answers false.
    EXPECT_FALSE(reset->FireAction());
    EditFieldText(*reset, "RadioGroup", GuidText(*group));
    EXPECT_TRUE(reset->FireAction());
    EXPECT_FALSE(first->IsToggled());
    EXPECT_EQ(out->m_Fired, 1);
    EXPECT_EQ(untouched->m_Fired, 0);
    EXPECT_TRUE(box->IsChecked());
}

TEST(SwapStaticAction, ExchangesTheItemWithTheHeldOneAndCountsAsProgress)
{
    SActionsHierarchy h;
    // The dry-run state is reached through static functions of CActionLogic and is not tied to
    // this hierarchy, so the guard is held for the whole test.
    SDryRunReset dry;
    auto swap = h.Make<CSwapStaticAction>("Swap");
    // Only static items are exchanged in the hand.
    auto key = h.Make<CItem>("Key");
    auto coin = h.Make<CItem>("Coin");
    key->SetCollectable(false);
    coin->SetCollectable(false);
    auto vase = h.Make<CItemObject>("Vase");
    // The vase is an item object that holds the coin. Naming the vase as the target must therefore
    // exchange the coin inside it, not the vase.
    vase->SetItem(coin);
    auto plain = h.Make<CGameObject>("Plain");
    EditFieldText(*swap, "Target", GuidText(*vase));
    EXPECT_FALSE(swap->FireAction()) << "no inventory";

    auto inventory = h.Make<CInventory>("Inventory");
    EXPECT_FALSE(swap->FireAction()) << "nothing held";
    // The key is now in the hand and the coin in the vase. One firing leaves the coin in the hand
    // and the key in the location.
    ASSERT_TRUE(inventory->GrabItemToHand(key));
    EXPECT_TRUE(swap->FireAction());
    EXPECT_EQ(inventory->GetSelectedItem(), coin) << "the item object's item";
    EXPECT_EQ(key->GetObjectState(), CItem::kInLocation) << "put back at once";
    // The coin is both the target and the held item now. The swap still answers true, and the coin
    // stays in the hand.
    EditFieldText(*swap, "Target", GuidText(*coin));
    EXPECT_TRUE(swap->FireAction()) << "the held item itself";

    EditFieldText(*swap, "Target", GuidText(*plain));
    // A plain game object is neither an item nor an item object, so a real firing fails. The dry
    // run below is looser and accepts the same target.
    EXPECT_FALSE(swap->FireAction());
    {
        CActionLogic::CFakeFireScope fake;
        // Clears the progress flag first, so that the check below can be met only by this dry run.
        CActionLogic::ResetFakeFireState();
        EXPECT_TRUE(swap->FireAction());
        EXPECT_TRUE(CActionLogic::WasGameProgressionActionFired()) << "any live game object counts";
    }
    // Neither the failed firing nor the dry run may change what the hand holds.
    EXPECT_EQ(inventory->GetSelectedItem(), coin);
}

TEST(SwapBackgroundAndCounterActions, AlternateAndCountDown)
{
    SActionsHierarchy h;
    auto scene = h.Make<CWideScene2D>("Wide");
    auto swap = h.Make<CSwapBackgroundAction>("Swap");
    EXPECT_FALSE(swap->FireAction());
    EditFieldText(*swap, "Target", GuidText(*scene));
    // The starting background is read instead of assumed. With the two indices 0 and 1, 1 - start
    // is the other one, and a second firing must lead back to start.
    const int32_t start = scene->GetCurrentBackground();
    EXPECT_TRUE(swap->FireAction());
    EXPECT_EQ(scene->GetCurrentBackground(), 1 - start);
    EXPECT_TRUE(swap->FireAction());
    EXPECT_EQ(scene->GetCurrentBackground(), start);

    auto counter = h.Make<CCounter>("Counter");
    // A count of 1 puts the expiry on the first firing: 1 goes to 0 and OnExpired is raised once.
    counter->SetCount(1);
    auto expired = h.Probe(counter, "OnExpired");
    auto dec = h.Make<CDecCounterAction>("Dec");
    EXPECT_FALSE(dec->FireAction()) << "no counter named";
    EditFieldText(*dec, "Target", GuidText(*counter));
    EXPECT_TRUE(dec->FireAction());
    EXPECT_EQ(counter->GetCount(), 0);
    EXPECT_EQ(expired->m_Fired, 1);
    // Firing at zero still answers true, but the count does not go below 0 and OnExpired is not
    // raised again.
    EXPECT_TRUE(dec->FireAction());
    EXPECT_EQ(counter->GetCount(), 0);
    EXPECT_EQ(expired->m_Fired, 1);
}

// A positive count moves the target towards the end of its parent's child list, a negative one
// towards the start. A count that reaches past either end stops there, and the action still
// answers true.
TEST(MoveObjectAction, MovesAmongSiblingsUntilTheEnd)
{
    struct SCase
    {
        const char* what;
        // Index into children, which starts in the order A, B, C, D.
        int moved;
        int32_t count;
        const char* order;
    };
    // For example, -2 on the last takes D from index 3 to index 1, giving ADBC, while 3 on C at
    // index 2 can go only one step, giving ABDC. The extreme counts guard the arithmetic:
    // INT32_MIN has no positive counterpart in int32_t, and adding INT32_MAX to an index above 0
    // would overflow.
    const SCase cases[] = {
        {"3 on the second-to-last", 2, 3, "ABDC"},
        {"1 on the first", 0, 1, "BACD"},
        {"-1 on the first", 0, -1, "ABCD"},
        {"-2 on the last", 3, -2, "ADBC"},
        {"0", 1, 0, "ABCD"},
        {"the most negative count on the last", 3, INT32_MIN, "DABC"},
        {"the largest count on the first", 0, INT32_MAX, "BCDA"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        SActionsHierarchy h;
        auto parent = h.Make<CWidget>("Parent");
        std::shared_ptr<CWidget> children[4];
        // One-letter names let the final order be read as a single string.
        for (int i = 0; i < 4; ++i)
            children[i] = h.Make<CWidget>(std::string(1, static_cast<char>('A' + i)), parent);
        auto move = h.Make<CMoveObjectAction>("Move");
        EditFieldText(*move, "Target", GuidText(*children[c.moved]));
        EditFieldText(*move, "Moves Count", std::to_string(c.count));
        EXPECT_TRUE(move->FireAction());
        std::string order;
        // The order is read back from the parent, since children keeps the order of creation
        // whatever the action does.
        for (uint32_t i = 0; i < parent->GetChildCount(); ++i)
            order += parent->GetChild(i)->GetName();
        EXPECT_EQ(order, c.order);
    }
    SActionsHierarchy h;
    auto move = h.Make<CMoveObjectAction>("Move");
    std::string count;
    // A new action moves by one place unless told otherwise. It has no target yet, so firing it
    // fails.
    ASSERT_TRUE(move->GetPropertyByName("Moves Count")->ToText(count));
    EXPECT_EQ(count, "1");
    EXPECT_FALSE(move->FireAction());
}

TEST(SolveGlimmerAndDestroyActions, DoTheirOneThing)
{
    SActionsHierarchy h;
    auto puzzle = h.Make<CSolvablePuzzle>("Puzzle");
    auto plain = h.Make<CGameObject>("Plain");
    auto solve = h.Make<CSolveAction>("Solve");
    EXPECT_FALSE(solve->FireAction());
    EditFieldText(*solve, "Target", GuidText(*puzzle));
    EXPECT_TRUE(solve->FireAction());
    EXPECT_EQ(puzzle->m_Solved, 1);
    EditFieldText(*solve, "Target", GuidText(*plain));
    EXPECT_TRUE(solve->FireAction()) << "no Solve: nothing to do, done";

    // Forbid keeps the default of "Enable Glimmering", which sets the no-glimmering bit. Allow has
    // the field at 1 and clears the bit.
    auto forbid = h.Make<CToggleGlimmeringAction>("Forbid");
    auto allow = h.Make<CToggleGlimmeringAction>("Allow");
    EditFieldText(*allow, "Enable Glimmering", "1");
    EXPECT_FALSE(forbid->FireAction());
    EditFieldText(*forbid, "Target Object", GuidText(*plain));
    EditFieldText(*allow, "Target Object", GuidText(*plain));
    // Firing twice shows that the action sets a state and does not flip it: a flip would have
    // cleared the bit again in the second round.
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_TRUE(forbid->FireAction());
        EXPECT_NE(plain->GetBoolFields() & CGameObject::kNoGlimmeringBit, 0u);
    }
    EXPECT_TRUE(allow->FireAction());
    EXPECT_EQ(plain->GetBoolFields() & CGameObject::kNoGlimmeringBit, 0u);

    auto destroy = h.Make<CDestroyNiloObjectAction>("Destroy");
    EditFieldText(*destroy, "Target", GuidText(*plain));
    // Even with a valid target the action answers false, and the object stays registered in the
    // hierarchy.
    EXPECT_FALSE(destroy->FireAction());
    EXPECT_TRUE(h->IsRegistered(plain->GetGuid()));
}
} // namespace Tovra::Test
