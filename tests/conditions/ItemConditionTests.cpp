// The item conditions: where an item is, whether it is the one in the hand (and what that says about the
// action owning the condition), whether it is complete, and what an item box holds.
#include <gtest/gtest.h>

#include "core/Source/GameObjects/Actions/CStateActions.h"
#include "core/Source/GameObjects/Conditions/IsItemPickedV2Condition.h"
#include "core/Source/GameObjects/Conditions/ItemInBoxCondition.h"
#include "core/Source/GameObjects/Conditions/ItemInInvCondition.h"
#include "core/Source/GameObjects/Conditions/ItemIsCompletedCondition.h"
#include "core/Source/GameObjects/Conditions/ItemOnMapCondition.h"
#include "core/Source/GameObjects/Conditions/ItemPickedCondition.h"
#include "core/Source/GameObjects/Conditions/ItemUsedUpCondition.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/GameObjects/Inventory/CItemBox.h"
#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "tests/conditions/ConditionTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// Checks item conditions by building small object trees, wiring them through named editor fields
// and comparing the answers. Both asks a condition plain and then reversed, so the pair tells a
// real answer that reversal flips (kYes, kNo) from a refusal to judge, where reversal changes
// nothing (kNeither). The held item and the selected instance are not fields of the conditions:
// they come from the current CInventory or from static selection calls. The order of steps inside
// a test therefore matters, since creating the inventory or changing the selection alters what an
// untouched condition answers.
class ItemConditions : public ConditionTest
{
protected:
    // Evaluates twice, so a condition that logs on each evaluation leaves two lines per call.
    // Reversal is off afterwards, whatever it was before.
    std::pair<bool, bool> Both(const std::shared_ptr<CCondition>& condition)
    {
        condition->SetReversed(false);
        const bool plain = condition->IsFulfilled();
        condition->SetReversed(true);
        const bool reversed = condition->IsFulfilled();
        condition->SetReversed(false);
        return {plain, reversed};
    }
    // Only the GUID text is handed over, so the target may be of a class the field does not
    // expect. The stranger case below relies on that.
    void Point(CRttiClass& condition, const std::string& field, const CRttiClass& target)
    {
        EditFieldText(condition, field, GuidToString(target.GetGuid()));
    }
    const std::pair<bool, bool> kYes{true, false};
    const std::pair<bool, bool> kNo{false, true};
    // Plain negation cannot give this pair: the condition has to answer false without letting the
    // reversal flip it.
    const std::pair<bool, bool> kNeither{false, false};
};
} // namespace

TEST_F(ItemConditions, TheStateConditionsReadTheItemsObjectState)
{
    auto item = Make<CItem>("Key", Root());
    auto inInventory = Make<CItemInInvCondition>("InInventory", Root());
    auto usedUp = Make<CItemUsedUpCondition>("UsedUp", Root());
    auto onMap = Make<CItemOnMapCondition>("OnMap", Root());
    // The casts give the three pointers one common type, without which the braced list could not
    // be deduced.
    for (auto* condition : {static_cast<CRttiClass*>(inInventory.get()),
                            static_cast<CRttiClass*>(usedUp.get()), static_cast<CRttiClass*>(onMap.get())})
        Point(*condition, "Item", *item);
    // One object state with the answer expected from each condition. States 1 and 2 both count as
    // in the inventory, 0 only as on the map and -1 only as used up.
    struct SRow
    {
        int32_t state;
        bool inInventory;
        bool usedUp;
        bool onMap;
    };
    for (const SRow& row : {SRow{-1, false, true, false}, SRow{0, false, false, true},
                            SRow{1, true, false, false}, SRow{2, true, false, false}})
    {
        // All rows share the same expectation lines, so the trace is what names the failing state.
        SCOPED_TRACE(row.state);
        item->SetObjectState(row.state);
        EXPECT_EQ(inInventory->IsFulfilled(), row.inInventory);
        EXPECT_EQ(usedUp->IsFulfilled(), row.usedUp);
        EXPECT_EQ(onMap->IsFulfilled(), row.onMap);
    }

    // A missing item, or an object that is no item, fulfils neither form.
    auto stranger = Make<CItemOnMapCondition>("Stranger", Root());
    EXPECT_EQ(Both(stranger), kNeither);
    auto notAnItem = Make<CChecksOwner>("NotAnItem", Root());
    // The GUID now belongs to an existing object, so this covers the wrong class, where the check
    // above covered an unset field.
    Point(*stranger, "Item", *notAnItem);
    EXPECT_EQ(Both(stranger), kNeither);
}

TEST_F(ItemConditions, ThePickedConditionAsksWhetherTheHandHoldsThatVeryItem)
{
    auto key = Make<CItem>("Key", Root());
    // Same name as key on purpose: a comparison by name would take one for the other.
    auto twin = Make<CItem>("Key", Root());
    auto picked = Make<CItemPickedCondition>("Picked", Root());
    Point(*picked, "Item", *key);
    EXPECT_EQ(Both(picked), kNeither) << "no inventory";

    auto inventory = Make<CInventory>("Inventory", Root());
    // The condition was given no inventory, so what follows depends on this one having become the
    // current instance. With it, an empty hand is a real no instead of no answer.
    ASSERT_EQ(CInventory::GetInstance(), inventory);
    EXPECT_EQ(Both(picked), kNo) << "nothing held";
    inventory->SetSelectedItem(twin);
    EXPECT_EQ(Both(picked), kNo) << "a namesake is another item";
    inventory->SetSelectedItem(key);
    EXPECT_EQ(Both(picked), kYes);
    inventory->SetSelectedItem(nullptr);

    auto lost = Make<CItemPickedCondition>("Lost", Root());
    CCapturedLog log;
    EXPECT_EQ(Both(lost), kNeither);
    EXPECT_EQ(log.Count(lost->GetPath() + ": CItemPickedCondition has no target!"), 2) << "every evaluation";
}

TEST_F(ItemConditions, ThePickedConditionMakesItsActionAProgressOrNot)
{
    auto key = Make<CItem>("Key", Root());
    auto picked = Make<CItemPickedCondition>("Picked", Root());
    EXPECT_EQ(picked->GetGameProgressionStatus(), 0u) << "no item";
    Point(*picked, "Item", *key);
    EXPECT_EQ(picked->GetGameProgressionStatus(), 1u);
    picked->SetReversed(true);
    EXPECT_EQ(picked->GetGameProgressionStatus(), 0u);
    // The condition is still reversed here, which gave 0 a moment ago. The flag outranks both the
    // reversal and the item.
    EditFieldText(*picked, "Is bad Item condition", "1");
    EXPECT_EQ(picked->GetGameProgressionStatus(), 2u) << "even reversed";
    auto bad = Make<CItemPickedCondition>("Bad", Root());
    EditFieldText(*bad, "Is bad Item condition", "1");
    EXPECT_EQ(bad->GetGameProgressionStatus(), 2u) << "even without an item";
    EXPECT_TRUE(bad->IsBadItemCondition());
}

TEST_F(ItemConditions, AnActionWithAProgressAndANoProgressConditionIsNoProgressAndSaysSo)
{
    auto key = Make<CItem>("Key", Root());
    auto action = Make<CSetStateAction>("OnUseItem_Open", Root());
    // The action is the parent here instead of Root(), and no other call links the two.
    auto good = Make<CItemPickedCondition>("Conditions_Good", action);
    Point(*good, "Item", *key);
    EXPECT_TRUE(action->IsGameProgressionActionLow());
    auto bad = Make<CItemPickedCondition>("Conditions_Bad", action);
    EditFieldText(*bad, "Is bad Item condition", "1");
    // Capturing starts after the first query, so the message can only come from the second. The
    // statuses 1 and 2 are combined as bits: 1 | 2 gives the 0x03 in the text.
    CCapturedLog log;
    EXPECT_FALSE(action->IsGameProgressionActionLow());
    EXPECT_TRUE(log.Has("Action '" + action->GetPath() + "' has invalid condition gpa status (0x03)"));
}

TEST_F(ItemConditions, TheCompletedConditionFollowsTheHeldItemWithoutATarget)
{
    auto parts = Make<CItem>("Map", Root());
    EditFieldText(*parts, "Type", "1");
    EditFieldText(*parts, "Parts Needed", "3");
    auto completed = Make<CItemIsCompletedCondition>("Completed", Root());
    EXPECT_EQ(Both(completed), kNeither) << "no inventory";
    auto inventory = Make<CInventory>("Inventory", Root());
    EXPECT_EQ(Both(completed), kNeither) << "nothing held";
    inventory->SetSelectedItem(parts);
    // Two of three parts is a real no, so the reversed form holds; at three the answers swap. No
    // Target is set, so the held item is judged.
    EditFieldText(*parts, "instances Collected", "2");
    EXPECT_EQ(Both(completed), kNo);
    EditFieldText(*parts, "instances Collected", "3");
    EXPECT_EQ(Both(completed), kYes);
    // With the hand empty, the answers below can only come from the Target field.
    inventory->SetSelectedItem(nullptr);

    auto single = Make<CItem>("Coin", Root());
    Point(*completed, "Target", *single);
    EXPECT_EQ(Both(completed), kNo);
    EditFieldText(*single, "instances Collected", "1");
    EXPECT_EQ(Both(completed), kYes);
}

TEST_F(ItemConditions, TheBoxConditionAsksForTheItemOrElseForAGoodOne)
{
    // Unlike the picked condition without an item, a missing box counts as an ordinary no that
    // reversal flips.
    auto missing = Make<CItemInBoxCondition>("Missing", Root());
    EXPECT_EQ(Both(missing), kNo) << "without a box it is false, so its reverse holds";

    auto box = Make<CItemBox>("Holder", Root());
    // "Candle" lets the box take CandleRed, which does not match the narrower good pattern. An
    // item can thus be accepted without being a good one.
    EditFieldText(*box, "Item Pattern Name", "Candle");
    EditFieldText(*box, "Good Item Pattern Name", "CandleWhite");
    auto white = Make<CItem>("CandleWhite", Root());
    auto red = Make<CItem>("CandleRed", Root());
    auto inBox = Make<CItemInBoxCondition>("InBox", Root());
    Point(*inBox, "ItemBox", *box);
    Point(*inBox, "Item", *red);
    EXPECT_EQ(Both(inBox), kNo);
    ASSERT_TRUE(box->InsertItemToBox(red, false));
    EXPECT_EQ(Both(inBox), kYes);

    // An item that is gone counts as none: the question becomes whether a good item is in.
    auto gone = Make<CItem>("Gone", Root());
    Point(*inBox, "Item", *gone);
    // The test's own pointer has to go as well, or it would keep the object alive after the holder
    // dropped it.
    m_Holder->DestroyObject(gone);
    gone.reset();
    EXPECT_EQ(Both(inBox), kNo) << "the red candle is no good one";
    auto other = Make<CItemBox>("Other", Root());
    EditFieldText(*other, "Item Pattern Name", "Candle");
    EditFieldText(*other, "Good Item Pattern Name", "CandleWhite");
    // Item stays unset here, so this reaches the question about a good item without a destroyed
    // target.
    auto good = Make<CItemInBoxCondition>("Good", Root());
    Point(*good, "ItemBox", *other);
    ASSERT_TRUE(other->InsertItemToBox(white, false));
    EXPECT_EQ(Both(good), kYes);
}
TEST_F(ItemConditions, TheSecondGenerationPickedConditionAsksForTheCarriedInstanceFirst)
{
    auto lamp = Make<CItemV2Def>("Lamp", Root());
    auto rope = Make<CItemV2Def>("Rope", Root());
    auto lampInstance = Make<CItemV2Instance>("LampInstance", Root());
    auto ropeInstance = Make<CItemV2Instance>("RopeInstance", Root());
    // The condition names a definition while the hand holds an instance; this field is what
    // connects the two.
    Point(*lampInstance, "Definition", *lamp);
    Point(*ropeInstance, "Definition", *rope);
    auto picked = Make<CIsItemPickedV2Condition>("PickedV2", Root());
    EXPECT_EQ(Both(picked), kNeither) << "no definition";
    Point(*picked, "Item Definition", *lamp);
    // The selection sits behind static calls, not in an object of this test, so it is cleared here
    // and again at the end. An empty hand gives no answer in this generation, whereas
    // CItemPickedCondition answers no.
    CItemV2Instance::ClearSelection();
    EXPECT_EQ(Both(picked), kNeither) << "nothing held";
    lampInstance->Select();
    EXPECT_EQ(CItemV2Inventory::GetSelectedInstance(), lampInstance);
    EXPECT_EQ(Both(picked), kYes);
    // The lamp was selected and is not deselected; the carried rope merely takes precedence, which
    // turns the answer to no.
    CItemV2Instance::SetCarried(ropeInstance);
    EXPECT_EQ(CItemV2Inventory::GetSelectedInstance(), ropeInstance) << "the carried one comes first";
    EXPECT_EQ(Both(picked), kNo);
    CItemV2Instance::SetCarried(nullptr);
    EXPECT_EQ(picked->GetGameProgressionStatus(), 1u);
    // Moves the status from 1 to 2, as "Is bad Item condition" does for the first generation.
    EditFieldText(*picked, "Not GPA", "1");
    EXPECT_EQ(picked->GetGameProgressionStatus(), 2u);
    CItemV2Instance::ClearSelection();
}
} // namespace Tovra::Test
