// Creating, redefining, destroying and dropping instances of the second item system by actions.

#include <gtest/gtest.h>
#include <optional>

#include "core/Source/GameObjects/Actions/CActivateAction.h"
#include "core/Source/GameObjects/Actions/CItemV2Actions.h"
#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "tests/actions/ActionsTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
// An owner that notes the sound suppression in force while it takes an instance, and refuses when told.
class CItemV2TestOwner : public CItemV2Owner
{
    TV_RTTI_CLASS(CItemV2TestOwner, CItemV2Owner)

public:
    // The readings are stored before the refusal is decided, so a refused call still leaves them
    // for the test. With m_Refuse set, the short circuit skips the base InsertInstance, and the
    // instance is never taken in.
    bool InsertInstance(const std::shared_ptr<CItemV2Instance>& instance, bool animate) override
    {
        m_SuppressionSeen = CItemV2Def::GetSoundSuppression();
        m_LastAnimated = animate;
        return !m_Refuse && CItemV2Owner::InsertInstance(instance, animate);
    }

    bool m_Refuse = false;
    // Starts at -1, a value no test expects, so a later reading of 1 proves that InsertInstance
    // was really called.
    int32_t m_SuppressionSeen = -1;
    bool m_LastAnimated = false;
};

TV_RTTI_IMPLEMENT(CItemV2TestOwner, 0)

bool CItemV2TestOwner::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    // Registers no fields of its own: the tests set and read the three members directly in C++,
    // not through EditFieldText.
    return true;
}

namespace
{
// Walks the whole hierarchy from its root until the iterator yields null. IsKindOf also counts
// classes derived from CItemV2Instance, so an instance left outside any slot or owner still shows
// up in the total.
int CountInstances(CHierarchy& hierarchy)
{
    int count = 0;
    for (CHierarchyIterator walk(hierarchy.GetRoot()); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
         walk.Advance())
        count += object->IsKindOf(CItemV2Instance::GetStaticTypeInfoPtr()) ? 1 : 0;
    return count;
}

// The scene shared by these tests: two definitions, a bag with exactly two slots, and a separate
// owner outside the bag. The two slots matter, because tests fill the bag with two instances and
// expect a third to be refused.
struct SItemV2Scene
{
    // Must stay the first member. The initialisers below run in declaration order and all call
    // h.Make, and the layout and slots name earlier members as parents. Destruction runs in
    // reverse, so h also outlives the other pointers.
    SActionsHierarchy h;
    std::shared_ptr<CItemV2Def> lamp = h.Make<CItemV2Def>("Lamp");
    std::shared_ptr<CItemV2Def> lit = h.Make<CItemV2Def>("LitLamp");
    std::shared_ptr<CItemV2Inventory> inventory = h.Make<CItemV2Inventory>("Bag");
    std::shared_ptr<CItemInvSlotsLayout> layout = h.Make<CItemInvSlotsLayout>("Layout", inventory);
    std::shared_ptr<CItemV2InvSlot> slot0 = h.Make<CItemV2InvSlot>("Slot0", layout);
    std::shared_ptr<CItemV2InvSlot> slot1 = h.Make<CItemV2InvSlot>("Slot1", layout);
    std::shared_ptr<CItemV2TestOwner> shelf = h.Make<CItemV2TestOwner>("Shelf");

    SItemV2Scene()
    {
        layout->AttachToInventory(inventory);
        for (const std::shared_ptr<CItemV2InvSlot>& slot : {slot0, slot1})
        {
            // The link is made from both ends: the slot learns its inventory here, and the layout
            // lists the slot in the next call.
            slot->SetInventory(inventory);
            layout->AddSlot(slot);
        }
        inventory->SetSlotLayout(layout);
        inventory->SetInitialized(true);
    }

    // The selected and the carried instance are static state that outlives a scene. Without this
    // cleanup a later test that expects nothing to be held could find an instance from an earlier
    // one. The body runs before the members are destroyed, so the hierarchy still exists at this
    // point.
    ~SItemV2Scene()
    {
        CItemV2Instance::ClearSelection();
        CItemV2Instance::SetCarried(nullptr);
    }
    // Builds the action but does not fire it. References are written as GUID text through the
    // fields, and a null owner or flyFrom leaves its field untouched, which is how tests reach the
    // action's fallback choices. Each call makes a new action.
    std::shared_ptr<CCreateItemV2InstanceAction> Create(const CRttiClass* owner, const CRttiClass& definition,
                                                        const CRttiClass* flyFrom = nullptr)
    {
        auto action = h.Make<CCreateItemV2InstanceAction>("Create");
        if (owner != nullptr)
            EditFieldText(*action, "Item Owner", GuidText(*owner));
        EditFieldText(*action, "New Item Definition", GuidText(definition));
        if (flyFrom != nullptr)
            EditFieldText(*action, "Fly From", GuidText(*flyFrom));
        return action;
    }
};
} // namespace

TEST(CreateItemV2InstanceAction, HandsTheInstanceToTheOwnerWithSoundsSuppressed)
{
    SItemV2Scene s;
    auto create = s.Create(s.shelf.get(), *s.lamp);
    EXPECT_TRUE(create->FireAction());
    std::shared_ptr<CItemV2Instance> instance = s.shelf->GetItemInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetDefinition(), s.lamp);
    EXPECT_EQ(instance->GetOwner(), s.shelf);
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // check that leaves the rest of the name open.
    EXPECT_EQ(instance->GetName().rfind("__ItemV2Instance_", 0), 0u) << instance->GetName();
    // This is the value seen inside InsertInstance, while the next check reads the counter after
    // the action. Together they show that it goes up to 1 for the hand-over and back to 0.
    EXPECT_EQ(s.shelf->m_SuppressionSeen, 1);
    EXPECT_EQ(CItemV2Def::GetSoundSuppression(), 0);
    // No "Fly From" was given, so the owner is asked to take the instance without animation.
    EXPECT_FALSE(s.shelf->m_LastAnimated);
}

TEST(CreateItemV2InstanceAction, RefusedInstanceIsDestroyedAndSuppressionEndsAtZero)
{
    SItemV2Scene s;
    s.shelf->m_Refuse = true;
    auto create = s.Create(s.shelf.get(), *s.lamp);
    EXPECT_FALSE(create->FireAction());
    // The counter records creations and is not taken back when the instance is destroyed. It shows
    // that the instance was made first, offered to the owner and only then removed.
    EXPECT_EQ(s.lamp->GetCreatedInstances(), 1);
    EXPECT_EQ(CountInstances(*s.h.m_Hierarchy), 0) << "nothing is left behind";
    EXPECT_EQ(s.shelf->m_SuppressionSeen, 1);
    // The suppression has to be released on the failure path as well, otherwise the counter would
    // stay at 1 after the refusal.
    EXPECT_EQ(CItemV2Def::GetSoundSuppression(), 0);
}

TEST(CreateItemV2InstanceAction, ReceiverIsTheOwnerElseTheInventoryElseThePlainOne)
{
    SItemV2Scene s;
    auto plain = s.h.Make<CWidget>("Plain");
    // A plain CWidget is not an item owner, so the action falls back to the bag and fills slot 0.
    // The null owner below takes the same route and fills slot 1, which leaves no room for the
    // third attempt.
    EXPECT_TRUE(s.Create(plain.get(), *s.lamp)->FireAction());
    EXPECT_NE(s.slot0->GetItemInstance(), nullptr) << "a plain widget means the plain item inventory";
    EXPECT_TRUE(s.Create(nullptr, *s.lamp)->FireAction());
    EXPECT_NE(s.slot1->GetItemInstance(), nullptr);
    EXPECT_FALSE(s.Create(s.inventory.get(), *s.lamp)->FireAction()) << "the bag is full";
    // The failed third attempt leaves no stray instance: two were placed and two are found.
    EXPECT_EQ(CountInstances(*s.h.m_Hierarchy), 2);

    // The owner is valid here, so the missing definition is the only reason for the failure.
    auto noDefinition = s.h.Make<CCreateItemV2InstanceAction>("NoDefinition");
    EditFieldText(*noDefinition, "Item Owner", GuidText(*s.shelf));
    EXPECT_FALSE(noDefinition->FireAction());
}

TEST(CreateItemV2InstanceAction, WithoutAnyReceiverNothingIsCreated)
{
    SItemV2Scene s;
    // Removing the bag takes away the fallback receiver, and the null owner below supplies no
    // other.
    s.h->DestroyObject(s.inventory);
    EXPECT_FALSE(s.Create(nullptr, *s.lamp)->FireAction()) << "no receiver at all";
    // Zero, unlike the refused case where the count is 1: the receiver is looked for before
    // anything is created.
    EXPECT_EQ(s.lamp->GetCreatedInstances(), 0);
}

TEST(CreateItemV2InstanceAction, LimitReachedCreatesNothing)
{
    SItemV2Scene s;
    // With a limit of 1 the first creation fills slot 0 and the second fails although slot 1 is
    // still free, so the limit decides and not the lack of room.
    EditFieldText(*s.lamp, "Max Instances", "1");
    EXPECT_TRUE(s.Create(nullptr, *s.lamp)->FireAction());
    CCapturedLog log;
    EXPECT_FALSE(s.Create(nullptr, *s.lamp)->FireAction());
    EXPECT_TRUE(log.HasLine("Max instances number (1) has been reached for definition 'Lamp'"));
    EXPECT_EQ(s.slot1->GetItemInstance(), nullptr);
    EXPECT_EQ(CountInstances(*s.h.m_Hierarchy), 1);
}

TEST(CreateItemV2InstanceAction, FlyFromStartsTheWidgetAtThatObjectAndAnimates)
{
    SItemV2Scene s;
    auto chest = s.h.Make<CWidget>("Chest");
    chest->SetPosition(vec2{300.0f, 200.0f});
    EXPECT_TRUE(s.Create(s.shelf.get(), *s.lamp, chest.get())->FireAction());
    EXPECT_TRUE(s.shelf->m_LastAnimated);
    std::shared_ptr<CItemV2Widget> widget = s.shelf->GetItemInstance()->GetWidget(false);
    ASSERT_NE(widget, nullptr);
    // The widget already belongs to the shelf while it still stands at the chest. The position is
    // therefore compared in absolute coordinates, as a local one would be relative to the shelf.
    EXPECT_EQ(widget->GetParentPtr(), s.shelf.get());
    EXPECT_FLOAT_EQ(widget->GetPositionAbsolute().x, 300.0f) << "the flight starts where the chest stands";
    EXPECT_FLOAT_EQ(widget->GetPositionAbsolute().y, 200.0f);
}

TEST(RedefineItemV2InstanceAction, FindsTheOwnerByFieldInventoryOrHeldInstance)
{
    SItemV2Scene s;
    ASSERT_TRUE(s.Create(nullptr, *s.lamp)->FireAction());
    ASSERT_TRUE(s.Create(nullptr, *s.lamp)->FireAction());
    // The bag fills its slots in order, so the first creation is in slot 0 and the second in slot
    // 1. Both start out as lamps.
    std::shared_ptr<CItemV2Instance> first = s.slot0->GetItemInstance();
    std::shared_ptr<CItemV2Instance> second = s.slot1->GetItemInstance();
    auto redefined = s.h.Probe(s.slot0, "OnItemRedefined");

    // Through an inventory: the first slot already holding the new definition; none holds one yet.
    auto byInventory = s.h.Make<CRedefineItemV2InstanceAction>("ByInventory");
    EditFieldText(*byInventory, "Item Owner", GuidText(*s.inventory));
    EditFieldText(*byInventory, "New Item Definition", GuidText(*s.lit));
    // Both slots hold the lamp definition and the action asks for the lit one, so the search
    // through the bag finds no match.
    EXPECT_FALSE(byInventory->FireAction());

    auto bySlot = s.h.Make<CRedefineItemV2InstanceAction>("BySlot");
    EditFieldText(*bySlot, "Item Owner", GuidText(*s.slot0));
    EditFieldText(*bySlot, "New Item Definition", GuidText(*s.lit));
    EXPECT_TRUE(bySlot->FireAction());
    EXPECT_EQ(s.slot0->GetItemInstance(), first) << "the instance keeps its identity";
    EXPECT_EQ(first->GetDefinition(), s.lit);
    EXPECT_EQ(redefined->m_Fired, 1);
    EXPECT_EQ(CountInstances(*s.h.m_Hierarchy), 2) << "the temporary instance is gone";

    // The same action that failed before now succeeds, because slot 0 holds the lit definition.
    // Redefining an instance to the definition it already has still raises the event, so the count
    // goes from 1 to 2, while slot 1 keeps its lamp.
    EXPECT_TRUE(byInventory->FireAction()) << "slot 0 now holds one";
    EXPECT_EQ(redefined->m_Fired, 2);
    EXPECT_EQ(second->GetDefinition(), s.lamp);

    // "Item Owner" stays empty here, so the action has to work from the held instance, and it
    // fails until one is selected.
    auto byHeld = s.h.Make<CRedefineItemV2InstanceAction>("ByHeld");
    EditFieldText(*byHeld, "New Item Definition", GuidText(*s.lit));
    EXPECT_FALSE(byHeld->FireAction()) << "nothing held";
    second->Select();
    EXPECT_TRUE(byHeld->FireAction());
    EXPECT_EQ(second->GetDefinition(), s.lit);
}

TEST(DestroyItemV2Action, DestroysTheHeldInstanceOnly)
{
    SItemV2Scene s;
    auto destroy = s.h.Make<CDestroyItemV2Action>("Destroy");
    EXPECT_FALSE(destroy->FireAction());
    ASSERT_TRUE(s.Create(nullptr, *s.lamp)->FireAction());
    std::shared_ptr<CItemV2Instance> instance = s.slot0->GetItemInstance();
    auto destroyed = s.h.Probe(s.slot0, "OnItemDestroyed");
    // Being carried counts as held for this action, just as selection does for the redefine
    // action.
    CItemV2Instance::SetCarried(instance);
    EXPECT_TRUE(destroy->FireAction());
    EXPECT_EQ(destroyed->m_Fired, 1);
    EXPECT_EQ(s.slot0->GetItemInstance(), nullptr);
    EXPECT_EQ(CItemV2Inventory::GetSelectedInstance(), nullptr);
    // The local shared pointer keeps the C++ object in memory after its destruction in the
    // hierarchy, which is why IsAlive can still be asked.
    EXPECT_FALSE(instance->IsAlive());
    EXPECT_EQ(CountInstances(*s.h.m_Hierarchy), 0);
}

TEST(ActivateItemV2Owner, ActivationSwitchesTheOwnersActiveFlagNotItsInput)
{
    SItemV2Scene s;
    ASSERT_TRUE(s.Create(s.shelf.get(), *s.lamp)->FireAction());
    std::shared_ptr<CItemV2Widget> widget = s.shelf->GetItemInstance()->GetWidget(false);
    ASSERT_NE(widget, nullptr);
    auto deactivate = s.h.Make<CDeactivateAction>("Deactivate");
    // Only the owner is added as a target. The change to the widget's input further down comes
    // from the owner's active flag, not from the action addressing the widget.
    deactivate->AddTarget(s.shelf);
    EXPECT_TRUE(deactivate->FireAction());
    EXPECT_FALSE(s.shelf->IsActive());
    EXPECT_FALSE(s.shelf->IsNoInput()) << "the owner itself keeps taking input";
    EXPECT_TRUE(widget->IsNoInput()) << "its item does not";
    auto activate = s.h.Make<CActivateAction>("Activate");
    activate->AddTarget(s.shelf);
    EXPECT_TRUE(activate->FireAction());
    EXPECT_TRUE(s.shelf->IsActive());
    EXPECT_FALSE(widget->IsNoInput());
}

namespace
{
// A widgets input manager whose gestures in progress a test sets, counting the cancels.
class CGestureListManager final : public IWidgetsInputManager
{
public:
    // The overrides here are inert answers to satisfy the interface. Only GetActiveGestures and
    // CancelGestures do something a test depends on.
    IActiveWidgetsFilter* GetActiveWidgetsFilter() override { return nullptr; }
    void SetRoot(const std::shared_ptr<IHierarchy>&) override {}
    std::shared_ptr<IHierarchy> GetRoot() const override { return nullptr; }
    void AddListener(const std::shared_ptr<CHierarchyObject>&, const std::set<int32_t>&) override {}
    void RemoveListener(const CHierarchyObject*) override {}
    bool IsListener(const CHierarchyObject*) const override { return false; }
    bool SimulateGrab(const std::shared_ptr<CWidget>&, bool) override { return false; }
    void RequestReset() override {}
    void ForgetWidget(CHierarchyObject*) override {}
    void BeginFrame() override {}
    void EndFrame() override {}
    void Reset() override {}
    int32_t BeginTouchSequence(const vec2&, bool) override { return 0; }
    int32_t BeginSequenceOnWidget(const std::shared_ptr<CWidget>&, bool) override { return 0; }
    bool MayFireDeferred(int32_t, const vec2&) override { return false; }
    void CollectExpectedGestures(int32_t, std::set<int32_t>&) override {}
    bool IsSequenceTracked(int32_t) const override { return false; }
    void EndSequence(int32_t) override {}
    void DrawDebugInfo() override {}
    void GetActiveGestures(std::vector<std::shared_ptr<SActiveGesturesInfo>>& gestures) override
    {
        // Appends to the caller's vector and keeps what is already in it, in the order of the Add
        // calls. That order decides which gesture counts as the first.
        gestures.insert(gestures.end(), m_Gestures.begin(), m_Gestures.end());
    }
    void SetDragProxyTarget(const std::shared_ptr<CWidget>&) override {}
    void SetHeldItemSource(const std::weak_ptr<IHeldItemSource>&) override {}
    // Only counts the call. The gesture list stays as it was, so a second matching record remains
    // available to a walk that fails to stop.
    void CancelGestures() override { ++m_Cancels; }

    // Each call adds a separate record, even for a widget that already has one, so one widget can
    // appear several times with different gesture types.
    void Add(const std::shared_ptr<CWidget>& widget, std::set<int32_t> types)
    {
        auto record = std::make_shared<SActiveGesturesInfo>();
        record->widget = widget;
        record->types = std::move(types);
        m_Gestures.push_back(record);
    }

    std::vector<std::shared_ptr<SActiveGesturesInfo>> m_Gestures;
    int m_Cancels = 0;
};

class CGestureListInput final : public IHierarchyInput
{
public:
    void ResetState(bool) override {}
    std::shared_ptr<IWidgetsInputManager> GetWidgetsInputManager() const override { return m_Manager; }
    IWidgetsInputManager* GetWidgetsInputManagerPtr() const override { return m_Manager.get(); }
    bool WasLastInside() const override { return true; }
    bool WasKeyPressed(int32_t) const override { return false; }

    // Kept under its concrete type so that a test can add gestures and read m_Cancels, while the
    // getters above hand out the same object through the interface.
    std::shared_ptr<CGestureListManager> m_Manager = std::make_shared<CGestureListManager>();
};
} // namespace

TEST(DropItemV2Action, CancelsTheFirstDraggedItemWidgetAndStillAnswersFalse)
{
    SItemV2Scene s;
    auto drop = s.h.Make<CDropItemV2Action>("Drop");
    // The optional lets the test replace the input service midway. A second emplace destroys the
    // old scope before it builds the new one, so the two never overlap.
    std::optional<CSceneServiceScope<std::shared_ptr<IHierarchyInput>>> inputScope;
    inputScope.emplace(SceneServices().m_HierarchyInput, nullptr);
    EXPECT_FALSE(drop->FireAction()) << "no input service";

    auto input = std::make_shared<CGestureListInput>();
    inputScope.emplace(SceneServices().m_HierarchyInput, input);
    auto plain = s.h.Make<CWidget>("Plain");
    auto item = s.h.Make<CItemV2Widget>("ItemWidget");
    auto gone = s.h.Make<CItemV2Widget>("Gone");
    // Three near misses: a dragged widget that is no item, an item widget that is only tapped, and
    // a dragged item widget that is destroyed before the action fires.
    input->m_Manager->Add(plain, {GESTURE_DRAG});
    input->m_Manager->Add(item, {GESTURE_TAP});
    input->m_Manager->Add(gone, {GESTURE_DRAG});
    s.h->DestroyObject(gone);
    gone.reset();
    EXPECT_FALSE(drop->FireAction());
    EXPECT_EQ(input->m_Manager->m_Cancels, 0) << "no item widget is dragged or grabbed";

    // Two matching records: a grab counts even next to a tap in the same set, and a drag counts as
    // well. One cancel rather than two shows that the walk ended at the grab.
    input->m_Manager->Add(item, {GESTURE_TAP, GESTURE_GRAB});
    input->m_Manager->Add(item, {GESTURE_DRAG});
    EXPECT_FALSE(drop->FireAction()) << "false even after a cancel";
    EXPECT_EQ(input->m_Manager->m_Cancels, 1) << "the walk stops at the first";
    // Ends the scope by hand, while the input object and the scene still exist.
    inputScope.reset();
}
} // namespace Tovra::Test
