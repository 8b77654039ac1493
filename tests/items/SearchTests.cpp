// Interactive hidden-object searches: a new search and its registry, the start with its log and the list it
// builds, the filling of the list from the search's pick-ups, the slots that take only their own item, the
// help pictures, leaving and coming back, a start asked for from another location, the finish with its way
// back, the final item, the cheat text, the bound on the list's size, a list that cannot generate its slots,
// and the search as an HO switcher sees it.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>

#include "core/Source/Achievements/CEventReporter.h"
#include "core/Source/GameObjects/Conditions/Condition.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Items/CIHOSInstance.h"
#include "core/Source/GameObjects/Items/CIHOSItems.h"
#include "core/Source/GameObjects/Switchers/CGameSwitchers.h"
#include "core/Source/GameObjects/Switchers/CHOSwitcher.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Objects/CTapIndicator.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "tests/items/ItemsTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
// A start condition the test switches.
class CSearchGate final : public CCondition
{
    TV_RTTI_CLASS(CSearchGate, CCondition)

public:
    bool CheckCondition() override { return m_Open; }
    bool m_Open = false;
};

TV_RTTI_IMPLEMENT(CSearchGate, 0)

bool CSearchGate::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// The search events reported, as "<event> <path> <time>".
class CSearchReporter final : public CEventReporter
{
public:
    void ReportStartIHOS(const char* path) override { m_Reports.push_back(std::string("startihos ") + path); }
    void ReportFinishIHOS(const char* path, int32_t time) override
    {
        m_Reports.push_back(std::string("finishihos ") + path + " " + std::to_string(time));
    }
    std::vector<std::string> m_Reports;
};

// A list whose own slot template cannot be made (its picture or its class failed to load, say).
class CListWithoutTemplate final : public CIHOSInventory
{
    TV_RTTI_CLASS(CListWithoutTemplate, CIHOSInventory)

public:
    std::shared_ptr<CWidget> GetSlotTemplate() override { return nullptr; }
};

TV_RTTI_IMPLEMENT(CListWithoutTemplate, 0)

bool CListWithoutTemplate::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// A part of a slot template that counts how often it is saved.
class CCountedSavePart final : public CWidget
{
    TV_RTTI_CLASS(CCountedSavePart, CWidget)

public:
    void SaveSchema(IXMLNode& node) override
    {
        ++s_Saves;
        CWidget::SaveSchema(node);
    }
    static inline int s_Saves = 0;
};

TV_RTTI_IMPLEMENT(CCountedSavePart, 0)

bool CCountedSavePart::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
// A location with a HUD, a search list 400 x 100 with its pivot in its middle, and a search; the items to
// find lie in a room listed as the search's further root unless a test puts them under the search.
struct SSearch
{
    explicit SSearch(const std::shared_ptr<CClassTypeInfo>& listClass = CIHOSInventory::GetStaticTypeInfo())
    {
        hud = h.Make<CHUD>("HUD");
        hud->OnLoad();
        list = DynamicCast<CIHOSInventory>(h->CreateObject("SearchList", listClass, nullptr));
        list->SetWidth(400.0f);
        list->SetHeight(100.0f);
        list->SetPivot(vec2{200.0f, 50.0f});
        list->OnLoad();
        room = h.Make<CWidget>("Room");
        search = h.Make<CIHOSInstance>("Search");
        std::shared_ptr<IProperty> roots = search->FindProperty("Additional Items Roots", "");
        EXPECT_TRUE(roots && roots->InsertElementId(0, room->GetGuid()));
    }
    ~SSearch()
    {
        CItemV2Instance::ClearSelection();
        CItemV2Instance::SetCarried(nullptr);
    }

    std::shared_ptr<CIHOSItemDef> Definition(const std::string& name)
    {
        auto definition = h.Make<CIHOSItemDef>(name);
        EditFieldText(*definition, "Item Name", name);
        return definition;
    }
    // A pick-up holding a fresh item of the definition, in the room unless a parent is given.
    std::shared_ptr<CItemV2Pickup> Pickup(const std::string& name, const std::shared_ptr<CItemV2Def>& definition,
                                          const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        auto pickup = h.Make<CItemV2Pickup>(name, parent ? parent : room);
        pickup->SetWidth(40.0f);
        pickup->SetHeight(40.0f);
        EditFieldText(*pickup, "Definition", GuidOf(*definition));
        pickup->Refill();
        return pickup;
    }
    std::shared_ptr<CHierarchyObject> Layout() const { return list->FindChild("__Layout"); }
    std::shared_ptr<CIHOSItemSlot> Slot(size_t i) const
    {
        std::shared_ptr<CItemInvSlotsLayout> layout = list->GetSlotLayout();
        return layout && i < layout->GetSlots().size() ? DynamicCast<CIHOSItemSlot>(layout->GetSlots()[i])
                                                        : nullptr;
    }
    std::vector<std::string> SlotDefinitions() const
    {
        std::vector<std::string> names;
        for (size_t i = 0; Slot(i); ++i)
            names.push_back(Slot(i)->GetDefinition() ? Slot(i)->GetDefinition()->GetName() : "-");
        return names;
    }

    SGameHierarchy h;
    std::shared_ptr<CHUD> hud;
    std::shared_ptr<CIHOSInventory> list;
    std::shared_ptr<CWidget> room;
    std::shared_ptr<CIHOSInstance> search;
};

// The project the game runs, whose active location the test names.
struct SRunningProject
{
    SRunningProject() : m_Scope(SceneServices().m_Project, std::weak_ptr<IHierarchyProject>())
    {
        m_Project = m_Hierarchy->CreateObject<CProject>("demo", nullptr);
        SceneServices().m_Project = m_Project;
    }
    ~SRunningProject()
    {
        m_Project->SetActiveHierarchy(nullptr);
        m_Templates->Finalize();
        m_Hierarchy->Finalize();
    }
    // The project's templates hold the tap indicator "OnTap".
    void AddTapIndicator()
    {
        auto root = m_Templates->CreateObject<CHierarchyRoot>("Templates", nullptr);
        m_Templates->CreateObject<CTapIndicator>("OnTap", root);
        m_Project->AddTemplatesHierarchy(m_Templates);
    }
    CSceneServiceScope<std::weak_ptr<IHierarchyProject>> m_Scope;
    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CHierarchy> m_Templates = CHierarchy::Create(false, false);
    std::shared_ptr<CProject> m_Project;
};
} // namespace

TEST(IHOSInstance, ANewSearchWaitsWithItsDefaultsAndJoinsTheRegistry)
{
    const size_t before = CIHOSInstance::GetInstancesCount();
    SSearch s;
    EXPECT_EQ(s.search->GetItemsCount(), 4);
    EXPECT_TRUE(s.search->IsAutoStart());
    EXPECT_TRUE(s.search->IsAutoLeave());
    EXPECT_FALSE(s.search->IsSearchEnabled());
    EXPECT_FALSE(s.search->IsRunning());
    EXPECT_FALSE(s.search->IsFinished());
    EXPECT_EQ(s.search->GetSlotsLayout(), nullptr);
    EXPECT_EQ(s.search->GetInventory(), nullptr);
    EXPECT_EQ(s.search->GetTypeInfo()->GetBaseClass()->GetName(), "CHierarchyObject");
    ASSERT_EQ(CIHOSInstance::GetInstancesCount(), before + 1);
    EXPECT_EQ(CIHOSInstance::GetInstanceAt(before), s.search);
    EXPECT_EQ(CIHOSInstance::GetInstanceAt(before + 1), nullptr);
    // The condition mode is the flag word's bit, as for every owner of conditions.
    EditFieldText(*s.search, "All Conditions Must Be True", "1");
    EXPECT_EQ(s.search->GetBoolFields() & CIHOSInstance::kAllConditionsBit, CIHOSInstance::kAllConditionsBit);
    s.h->DestroyObject(s.search);
    EXPECT_EQ(CIHOSInstance::GetInstancesCount(), before);
}

TEST(IHOSInstance, AStartLogsItsStepsBuildsTheListAndRunsInTheSearchMode)
{
    SSearch s;
    auto lamp = s.Definition("Lamp");
    s.Pickup("LampOnShelf", lamp);
    EditFieldText(*s.search, "Items Count", "2");
    s.h.ProbeEvent(s.search, "OnStarted");
    CCapturedLog log;
    ASSERT_TRUE(s.search->TryStartInstance());
    int at = 0;
    for (const std::string& line : {std::string("Starting instance ..."),
                                    "Starting IHOS instance '" + s.search->GetPath() + "'...",
                                    std::string("Creating new instance ..."), std::string("Generating slots ..."),
                                    std::string("Filling slots ..."), std::string("Found 1 active IHOS items ...")})
    {
        at = log.FindLine(line, at);
        ASSERT_GE(at, 0) << "missing, or out of order: " << line;
    }
    EXPECT_EQ(FiredEvents(log), std::vector<std::string>{"OnStarted"});
    EXPECT_TRUE(s.search->IsRunning());
    EXPECT_TRUE(s.search->IsSearchEnabled());
    EXPECT_EQ(s.search->GetInventory(), s.list);
    EXPECT_EQ(s.list->GetCurrentInstance(), s.search);
    EXPECT_TRUE(s.list->IsVisible());
    EXPECT_EQ(s.hud->GetHUDMode(), CHUD::kIHOSMode);

    // "__Layout" / "__Slot_00i" / "InvItemSlot": two cells of the 100 x 100 template side by side, centred
    // in columns of 400 / 2 and in the list's height, from its pivot.
    std::shared_ptr<CHierarchyObject> layout = s.Layout();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(s.list->GetSlotLayout(), layout);
    EXPECT_EQ(DynamicCast<CWidget>(layout)->GetWidth(), 400.0f);
    const float expectedX[] = {100.0f - 200.0f, 300.0f - 200.0f};
    for (int i = 0; i < 2; ++i)
    {
        auto cell = DynamicCast<CWidget>(layout->FindChild(i == 0 ? "__Slot_000" : "__Slot_001"));
        ASSERT_NE(cell, nullptr) << i;
        EXPECT_FLOAT_EQ(cell->GetPosition().x, expectedX[i]);
        EXPECT_FLOAT_EQ(cell->GetPosition().y, 0.0f);
        EXPECT_TRUE(cell->IsNoInput());
        auto slot = DynamicCast<CIHOSItemSlot>(cell->FindChild("InvItemSlot"));
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot, s.Slot(static_cast<size_t>(i)));
        EXPECT_EQ(slot->GetWidth(), 100.0f);
        EXPECT_EQ(slot->GetPosition(), (vec2{0.0f, 0.0f}));
        EXPECT_EQ(slot->GetInventory(), s.list);
    }
    EXPECT_EQ(s.SlotDefinitions(), (std::vector<std::string>{"Lamp", "-"}));
    EXPECT_FALSE(s.Slot(1)->IsActive()) << "a free slot waits inactive";

    // The running search asked again: the list answers yes and changes nothing; another search is refused.
    EXPECT_TRUE(s.list->StartInstance(s.search));
    EXPECT_EQ(s.list->FindChild("__Layout"), layout);
    auto other = s.h.Make<CIHOSInstance>("Other");
    EXPECT_FALSE(s.list->StartInstance(other));
    EXPECT_FALSE(s.search->TryStartInstance()) << "running already";
}

// A minigame played in the middle of the search takes the HUD over and hides the list; giving the HUD back
// returns it to the search's mode with the list shown, and outside a search to the inventory's.
TEST(IHOSInstance, AMinigamePlayedDuringTheSearchHandsTheListBack)
{
    SSearch s;
    s.Pickup("LampOnShelf", s.Definition("Lamp"));
    ASSERT_TRUE(s.search->TryStartInstance());
    ASSERT_EQ(s.hud->GetHUDMode(), CHUD::kIHOSMode);
    s.hud->EnterMinigameMode(2.0f, nullptr, 0.0f);
    EXPECT_EQ(s.hud->GetHUDMode(), CHUD::kMinigameMode);
    EXPECT_FALSE(s.list->IsVisible());
    s.hud->LeaveMinigameMode(true);
    EXPECT_EQ(s.hud->GetHUDMode(), CHUD::kIHOSMode);
    EXPECT_TRUE(s.list->IsVisible());

    // A search that ends while the minigame holds the HUD is not returned to.
    s.hud->EnterMinigameMode(2.0f, nullptr, 0.0f);
    s.search->FinishInstance();
    s.hud->SetHUDMode(CHUD::kMinigameMode, true);
    s.hud->LeaveMinigameMode(true);
    EXPECT_EQ(s.hud->GetHUDMode(), CHUD::kInventoryMode);

    s.hud->EnterMinigameMode(2.0f, nullptr, 0.0f);
    s.hud->LeaveMinigameMode(true);
    EXPECT_EQ(s.hud->GetHUDMode(), CHUD::kInventoryMode);
    EXPECT_FALSE(s.list->IsVisible());
}

// A game loaded in the middle of a minigame played over a search brings the minigame back before the
// search: the minigame keeps the HUD, the list stays out of its way, and the search's mode and list come back
// when the minigame is done (they were lost, and the list's cards gave nothing to drag).
TEST(IHOSInstance, ASearchBackUnderARunningMinigameGetsItsListWhenTheMinigameEnds)
{
    SSearch s;
    s.Pickup("LampOnShelf", s.Definition("Lamp"));
    ASSERT_TRUE(s.search->TryStartInstance());
    s.search->LeaveLocation();
    s.hud->EnterMinigameMode(2.0f, nullptr, 0.0f);
    s.list->EnterLocation();
    s.search->EnterLocation();
    EXPECT_TRUE(s.search->IsRunning());
    EXPECT_EQ(s.hud->GetHUDMode(), CHUD::kMinigameMode) << "the minigame keeps the HUD";
    EXPECT_FALSE(s.list->IsVisible());
    s.hud->LeaveMinigameMode(true);
    EXPECT_EQ(s.hud->GetHUDMode(), CHUD::kIHOSMode);
    EXPECT_TRUE(s.list->IsVisible());

    // Without a minigame the search takes its mode at once.
    s.search->LeaveLocation();
    EXPECT_EQ(s.hud->GetHUDMode(), CHUD::kInventoryMode);
    s.search->EnterLocation();
    EXPECT_EQ(s.hud->GetHUDMode(), CHUD::kIHOSMode);
}

TEST(IHOSInventory, TheListTakesListedUnassignedItemsInSearchOrderAndRefillsAFreedSlot)
{
    SSearch s;
    EditFieldText(*s.search, "Items Count", "3");
    // The search's own subtree comes before its further roots.
    auto a = s.Pickup("A", s.Definition("DefA"), s.search);
    auto hidden = s.Definition("DefHidden");
    EditFieldText(*hidden, "Listed", "0");
    s.Pickup("Unlisted", hidden);
    auto b = s.Pickup("B", s.Definition("DefB"));
    auto plain = s.h.Make<CItemV2Def>("Plain");
    s.Pickup("NotSearched", plain);
    s.Pickup("C", s.Definition("DefC"));
    auto d = s.Pickup("D", s.Definition("DefD"));
    CCapturedLog log;
    ASSERT_TRUE(s.search->TryStartInstance());
    EXPECT_TRUE(log.HasLine("Found 4 active IHOS items ..."));
    EXPECT_EQ(s.SlotDefinitions(), (std::vector<std::string>{"DefA", "DefB", "DefC"}));
    EXPECT_EQ(log.Count("'" + a->GetItemInstance()->GetName() + "' item assigned to '" + "InvItemSlot" + "' slot"),
              1);
    EXPECT_EQ(log.CountLetter('w'), 3) << "each assignment at warning level";
    EXPECT_FALSE(DynamicCast<CIHOSItemInstance>(d->GetItemInstance())->IsAssignedToSlot());

    // The second item found, and used up in the room: its slot takes the next listed item at once.
    ASSERT_TRUE(b->Collect(false));
    std::shared_ptr<CItemV2Instance> found = s.Slot(1)->GetItemInstance();
    ASSERT_NE(found, nullptr);
    CItemV2Instance::DestroyInstance(found);
    EXPECT_EQ(s.SlotDefinitions(), (std::vector<std::string>{"DefA", "DefD", "DefC"}));

    // Listed at last, the hidden item waits for a free slot; the list action puts a definition there itself.
    auto relist = s.h.Make<CChangeIHOSListedStateAction>("Relist");
    EditFieldText(*relist, "Definition", GuidOf(*hidden));
    EXPECT_TRUE(relist->FireAction());
    EXPECT_TRUE(hidden->IsListed());
    EXPECT_EQ(s.SlotDefinitions(), (std::vector<std::string>{"DefA", "DefD", "DefC"})) << "no free slot";
    ASSERT_TRUE(a->Collect(false));
    CItemV2Instance::DestroyInstance(s.Slot(0)->GetItemInstance());
    EXPECT_EQ(s.SlotDefinitions(), (std::vector<std::string>{"DefHidden", "DefD", "DefC"}));

    auto add = s.h.Make<CAddToIHOSListAction>("Add");
    EditFieldText(*add, "Definition", GuidOf(*s.Definition("Extra")));
    EXPECT_FALSE(add->FireAction()) << "every slot stands for a definition";
}

TEST(IHOSInventory, TheListActionAnswersFalseWhileNoListRuns)
{
    SSearch s;
    auto add = s.h.Make<CAddToIHOSListAction>("Add");
    auto extra = s.Definition("Extra");
    EditFieldText(*add, "Definition", GuidOf(*extra));
    EXPECT_FALSE(add->FireAction());
    ASSERT_TRUE(s.search->TryStartInstance());
    CCapturedLog log;
    EXPECT_TRUE(add->FireAction());
    EXPECT_EQ(s.Slot(0)->GetDefinition(), extra);
    EXPECT_TRUE(s.Slot(0)->IsActive());
    EXPECT_TRUE(log.HasLine("'Extra' item definition assigned to 'InvItemSlot' slot"));
    EXPECT_FALSE(s.list->AddDefinitionToList(nullptr));
}

TEST(IHOSItemSlot, ASlotTakesOnlyASearchItemOfItsDefinitionAndSearchItemsMoveOnlyOutOfTheList)
{
    SSearch s;
    auto lamp = s.Definition("Lamp");
    auto key = s.Definition("Key");
    auto lampPickup = s.Pickup("LampOnShelf", lamp);
    std::shared_ptr<CItemV2Instance> theLamp = lampPickup->GetItemInstance();
    ASSERT_NE(DynamicCast<CIHOSItemInstance>(theLamp), nullptr) << "a search definition makes search items";
    // Before the list runs nothing takes it: it cannot be collected, and it is never dragged from the scene.
    EXPECT_FALSE(theLamp->CanGrab());
    EXPECT_FALSE(lampPickup->Collect(false));
    EXPECT_FALSE(theLamp->CanDrag());
    EditFieldText(*s.search, "Items Count", "1");
    ASSERT_TRUE(s.search->TryStartInstance());
    std::shared_ptr<CIHOSItemSlot> slot = s.Slot(0);
    ASSERT_EQ(slot->GetDefinition(), lamp);
    EXPECT_TRUE(theLamp->CanGrab());
    EXPECT_FALSE(theLamp->CanDrag()) << "still in the scene";

    // Another definition's search item, and a plain item of the slot's own definition, are refused.
    std::shared_ptr<CItemV2Instance> theKey = key->CreateInstance();
    EXPECT_FALSE(slot->CheckAccept(theKey, false, true));
    auto plainLamp = s.h.Make<CItemV2Def>("PlainLamp");
    std::shared_ptr<CItemV2Instance> plain = plainLamp->CreateInstance();
    EXPECT_FALSE(slot->CanAccept(plain));
    EXPECT_FALSE(slot->HoldsInstance(plain));
    EXPECT_FALSE(s.list->CanInsertItemInstance(plain));
    EXPECT_FALSE(s.list->PickItemInstance(plain, false));
    EXPECT_TRUE(slot->CheckAccept(theLamp, false, true));

    ASSERT_TRUE(lampPickup->Collect(false));
    EXPECT_EQ(slot->GetItemInstance(), theLamp);
    EXPECT_TRUE(theLamp->CanDrag()) << "out of the list it moves";
    // Dropped on a list slot, any search item only goes back where it came from.
    theLamp->ClearDropBackRequest();
    EXPECT_TRUE(slot->UseOnInstance(theKey));
    EXPECT_TRUE(theKey->IsDropBackRequested());
    EXPECT_EQ(slot->GetItemInstance(), theLamp);

    // A slot's flights go at the list's speeds, and at the owners' 10 without a list.
    EXPECT_EQ(slot->GetInsertFlightSpeed(), 500.0f);
    EXPECT_EQ(slot->GetDropFlightSpeed(), 500.0f);
    // Redefined only by another search definition.
    EXPECT_FALSE(slot->RedefineItem(plainLamp));
    EXPECT_EQ(slot->GetDefinition(), lamp);
    EXPECT_TRUE(slot->RedefineItem(key));
    EXPECT_EQ(slot->GetDefinition(), key);
    s.h->DestroyObject(s.list);
    EXPECT_EQ(slot->GetInsertFlightSpeed(), 10.0f);
    EXPECT_EQ(slot->GetDropFlightSpeed(), 10.0f);
}

TEST(IHOSItemSlot, AHelpPictureFillsItsSlotAxisByAxisAndGoesWhenTheItemLands)
{
    SGameHierarchy h;
    auto slot = h.Make<CIHOSItemSlot>("Slot");
    slot->SetWidth(100.0f);
    slot->SetHeight(100.0f);
    auto lamp = h.Make<CIHOSItemDef>("Lamp");
    auto picture = h.Make<CItemV2SimpleAppearance>("LampPicture", lamp);
    picture->SetWidth(50.0f);
    picture->SetHeight(25.0f);
    picture->SetVisible(false);
    EditFieldText(*lamp, "Default Appearance", GuidOf(*picture));
    slot->SetDefinition(lamp);
    std::shared_ptr<CItemV2Appearance> shown = slot->GetHelpAppearance();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, picture) << "a copy of the definition's picture";
    EXPECT_EQ(shown->GetParentPtr(), slot.get());
    EXPECT_EQ(shown->GetScale(), (vec2{2.0f, 4.0f}));
    EXPECT_EQ(shown->GetPosition(), (vec2{0.0f, 0.0f}));
    EXPECT_TRUE(shown->IsVisible());

    // A picture without width keeps that axis.
    picture->SetWidth(0.0f);
    slot->SetDefinition(lamp);
    ASSERT_NE(slot->GetHelpAppearance(), nullptr);
    EXPECT_NE(slot->GetHelpAppearance(), shown) << "the old copy went";
    EXPECT_EQ(slot->GetHelpAppearance()->GetScale(), (vec2{1.0f, 4.0f}));

    // The item landing in its slot takes the help picture's place.
    std::shared_ptr<CItemV2Instance> theLamp = lamp->CreateInstance();
    ASSERT_TRUE(slot->InsertInstance(theLamp, false));
    EXPECT_EQ(slot->GetHelpAppearance(), nullptr);
    slot->SetDefinition(nullptr);
    EXPECT_EQ(slot->GetDefinition(), nullptr);
}

TEST(IHOSInstance, LeavingParksTheListUnderTheSearchAndComingBackRestoresItUnfilled)
{
    SSearch s;
    auto lamp = s.Definition("Lamp");
    auto pickup = s.Pickup("LampOnShelf", lamp);
    s.h.ProbeEvent(s.search, "OnStarted");
    ASSERT_TRUE(s.search->TryStartInstance());
    ASSERT_TRUE(pickup->Collect(false));
    std::shared_ptr<CHierarchyObject> layout = s.Layout();
    ASSERT_NE(layout, nullptr);

    s.search->LeaveLocation();
    EXPECT_EQ(layout->GetParentPtr(), s.search.get());
    EXPECT_FALSE(DynamicCast<CWidget>(layout)->IsVisible());
    EXPECT_EQ(s.search->GetSlotsLayout(), layout);
    EXPECT_FALSE(s.search->IsRunning());
    EXPECT_TRUE(s.search->IsSearchEnabled());
    EXPECT_EQ(s.list->GetCurrentInstance(), nullptr);
    EXPECT_EQ(s.list->GetSlotLayout(), nullptr);
    EXPECT_FALSE(s.list->IsVisible());
    EXPECT_EQ(s.hud->GetHUDMode(), CHUD::kInventoryMode);
    std::vector<std::shared_ptr<CItemV2Instance>> parked;
    EXPECT_TRUE(s.search->CollectSlotItems(parked));
    EXPECT_EQ(parked.size(), 1u);

    CCapturedLog log;
    s.list->EnterLocation();
    EXPECT_FALSE(s.list->IsVisible()) << "no list to show before the search is back";
    s.search->EnterLocation();
    EXPECT_TRUE(log.HasLine("Restoring old instance ..."));
    EXPECT_FALSE(log.HasLine("Filling slots ..."));
    EXPECT_EQ(FiredEvents(log), std::vector<std::string>{}) << "OnStarted only at the first start";
    EXPECT_EQ(s.Layout(), layout);
    EXPECT_TRUE(DynamicCast<CWidget>(layout)->IsVisible());
    EXPECT_EQ(s.search->GetSlotsLayout(), nullptr);
    EXPECT_EQ(s.Slot(0)->GetItemInstance(), parked[0]);
    EXPECT_TRUE(s.search->IsRunning());
    EXPECT_FALSE(s.search->CollectSlotItems(parked)) << "the list answers for its items while it shows";

    // A list whose layout went missing cannot be parked: the error is logged and the list forgets it.
    s.list->SetSlotLayout(nullptr);
    CCapturedLog failed;
    s.list->LeaveLocation();
    EXPECT_TRUE(failed.HasLine("Error during leaving IHOS instance !"));
    EXPECT_EQ(s.list->GetCurrentInstance(), nullptr);
}

TEST(IHOSInstance, ASuspendedSearchWhoseConditionsNoLongerHoldStaysAway)
{
    SSearch s;
    auto gate = s.h.Make<CSearchGate>("Conditions_Gate", s.search);
    gate->m_Open = true;
    s.search->EnterLocation();
    ASSERT_TRUE(s.search->IsRunning());
    s.search->LeaveLocation();
    gate->m_Open = false;
    s.search->EnterLocation();
    EXPECT_FALSE(s.search->IsRunning());
    EXPECT_NE(s.search->GetSlotsLayout(), nullptr);
    gate->m_Open = true;
    s.search->EnterLocation();
    EXPECT_TRUE(s.search->IsRunning());

}

TEST(IHOSInstance, WithoutAutoStartASearchNeverStartedStaysIdleOnEntering)
{
    SSearch idle;
    EditFieldText(*idle.search, "Auto Start", "0");
    idle.search->EnterLocation();
    EXPECT_FALSE(idle.search->IsSearchEnabled());
    EXPECT_EQ(idle.list->GetCurrentInstance(), nullptr);
}

TEST(IHOSInstance, AStartAskedForFromAnotherLocationWaitsForItsOwnWhateverItsConditions)
{
    SRunningProject running;
    SSearch s;
    SGameHierarchy elsewhere;
    auto gate = s.h.Make<CSearchGate>("Conditions_Gate", s.search);
    EditFieldText(*s.search, "Auto Start", "0");
    running.m_Project->SetActiveHierarchy(elsewhere.m_Hierarchy);
    EXPECT_TRUE(s.search->DoStartInstance());
    EXPECT_TRUE(s.search->IsStartDeferred());
    EXPECT_TRUE(s.search->IsAutoStart());
    EXPECT_FALSE(s.search->IsRunning());
    EXPECT_EQ(s.list->GetCurrentInstance(), nullptr);

    running.m_Project->SetActiveHierarchy(s.h.m_Hierarchy);
    s.search->EnterLocation();
    EXPECT_TRUE(s.search->IsRunning()) << "the gate is shut, but the start was asked for";
    EXPECT_FALSE(s.search->IsStartDeferred());
    (void)gate;
}

TEST(IHOSInstance, ATapWhileTheSearchIsOnShowsTheTapIndicatorWhereItFell)
{
    SRunningProject running;
    running.AddTapIndicator();
    SSearch s;
    auto scene = s.h.Make<CBaseScene2D>("Scene");
    running.m_Project->SetActiveHierarchy(s.h.m_Hierarchy);
    // The location makes its indicator from the templates of the project it belongs to.
    s.h->SetProject(running.m_Project);
    s.search->OnInputTap(nullptr, vec2{300.0f, 200.0f});
    EXPECT_EQ(scene->FindChild("TapIndicator"), nullptr) << "not started yet";
    ASSERT_TRUE(s.search->TryStartInstance());
    s.search->OnInputTap(nullptr, vec2{300.0f, 200.0f});
    std::shared_ptr<CHierarchyObject> indicator = scene->FindChild("TapIndicator");
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->GetAs2D()->GetPositionAbsolute(), (vec2{300.0f, 200.0f}));
    s.h->DestroyObject(indicator);
    EditFieldText(*s.search, "Auto Leave", "0");
    s.search->FinishInstance();
    s.search->OnInputTap(nullptr, vec2{300.0f, 200.0f});
    EXPECT_EQ(scene->FindChild("TapIndicator"), nullptr) << "over";
    s.h->SetProject(s.h.m_Project);
}

TEST(IHOSInstance, AFinishSavesGoesBackAndFiresOnFinishedOnceTheLocationIsLeft)
{
    SRunningProject running;
    auto reporter = std::make_shared<CSearchReporter>();
    CSceneServiceScope<std::shared_ptr<IEventReporter>> reports{SceneServices().m_EventReporter, reporter};
    SSearch s;
    running.m_Project->SetActiveHierarchy(s.h.m_Hierarchy);
    auto back = s.h.Make<CBackSwitcher>("Back");
    for (const char* event : {"OnFinishing", "OnFinished"})
        s.h.ProbeEvent(s.search, event);
    ASSERT_TRUE(s.search->TryStartInstance());
    std::shared_ptr<CHierarchyObject> layout = s.Layout();
    CCapturedLog log;
    s.search->FinishInstance();
    EXPECT_TRUE(s.search->IsFinished());
    EXPECT_FALSE(s.search->IsRunning());
    EXPECT_FALSE(s.search->IsSearchEnabled());
    EXPECT_FALSE(s.search->IsAutoStart());
    EXPECT_EQ(FiredEvents(log), std::vector<std::string>{"OnFinishing"}) << "OnFinished waits for the leave";
    EXPECT_TRUE(running.m_Project->IsSaveRequested());
    EXPECT_TRUE(s.search->IsFinishPending());
    EXPECT_EQ(s.h.m_Project->m_Played.back(), "IHOS_Finishing");
    EXPECT_EQ(s.list->GetCurrentInstance(), nullptr);
    EXPECT_FALSE(s.list->IsVisible());
    EXPECT_EQ(s.hud->GetHUDMode(), CHUD::kInventoryMode);
    EXPECT_EQ(reporter->m_Reports, (std::vector<std::string>{"startihos " + s.search->GetPath(),
                                                             "finishihos " + s.search->GetPath() + " 0"}));
    EXPECT_TRUE(DynamicCast<CItemInvSlotsLayout>(layout)->GetSlots().empty()) << "its slots went with it";

    s.search->LeaveLocation();
    EXPECT_EQ(FiredEvents(log), (std::vector<std::string>{"OnFinishing", "OnFinished"}));
    EXPECT_FALSE(s.search->IsFinishPending());
    s.search->EnterLocation();
    s.search->LeaveLocation();
    EXPECT_EQ(FiredEvents(log).size(), 2u) << "a second leave fires nothing more";

    // A finish twice does its work once; a finished search never starts again.
    s.search->FinishInstance();
    EXPECT_EQ(FiredEvents(log).size(), 2u);
    EXPECT_FALSE(s.search->TryStartInstance());
    EXPECT_FALSE(s.search->DoStartInstance());
    s.search->ExecuteCheat("ho");
    EXPECT_FALSE(s.search->IsRunning());
    (void)back;
}

TEST(IHOSInstance, WithoutAutoLeaveOnFinishedFiresDuringTheFinish)
{
    SSearch stay;
    EditFieldText(*stay.search, "Auto Leave", "0");
    stay.h.Make<CBackSwitcher>("Back");
    stay.h.ProbeEvent(stay.search, "OnFinished");
    ASSERT_TRUE(stay.search->TryStartInstance());
    CCapturedLog finished;
    stay.search->FinishInstance();
    EXPECT_EQ(FiredEvents(finished), std::vector<std::string>{"OnFinished"});
    EXPECT_TRUE(finished.HasLine("Hud is active."));
}

TEST(IHOSInstance, TheFinalItemStopsTheHudWhenTakenAndEndsTheSearchWhenItLands)
{
    SSearch s;
    auto key = s.Definition("Key");
    auto lamp = s.Definition("Lamp");
    EditFieldText(*s.search, "Final Item", GuidOf(*key));
    EditFieldText(*s.search, "Auto Leave", "0");
    auto keyPickup = s.Pickup("KeyOnFloor", key);
    auto lampPickup = s.Pickup("LampOnShelf", lamp);
    ASSERT_TRUE(s.search->TryStartInstance());
    ASSERT_TRUE(lampPickup->Collect(false));
    EXPECT_TRUE(s.hud->IsActive()) << "not the final item";
    EXPECT_TRUE(s.search->IsRunning());

    ASSERT_TRUE(keyPickup->Collect(true));
    EXPECT_FALSE(s.hud->IsActive()) << "taken, the final item stops the HUD while it flies";
    EXPECT_TRUE(s.search->IsRunning());
    std::shared_ptr<CItemV2Widget> widget = s.Slot(0)->GetItemWidget();
    ASSERT_NE(widget, nullptr);
    for (int frame = 0; frame < 200 && s.search->IsRunning(); ++frame)
        widget->Update(0.05f);
    EXPECT_TRUE(s.search->IsFinished()) << "landed, it ends the search";
    EXPECT_TRUE(s.hud->IsActive());
}

TEST(IHOSInstance, TheCheatStartsASearchOnlyWhileNoneRunsAndEachSearchIsListedOnce)
{
    SSearch s;
    auto gate = s.h.Make<CSearchGate>("Conditions_Gate", s.search);
    EXPECT_FALSE(s.search->TryStartInstance()) << "the gate is shut";
    s.search->ExecuteCheat("h");
    s.search->ExecuteCheat("hoo");
    EXPECT_FALSE(s.search->IsRunning());
    const size_t started = CIHOSInstance::GetStartedCount();
    s.search->ExecuteCheat("ho");
    EXPECT_TRUE(s.search->IsRunning()) << "the cheat skips the conditions";
    EXPECT_EQ(CIHOSInstance::GetStartedCount(), started + 1);

    // Another search meanwhile: the cheat does nothing, and its refused starts list it once.
    auto other = s.h.Make<CIHOSInstance>("Other");
    other->ExecuteCheat("ho");
    EXPECT_FALSE(other->IsSearchEnabled());
    EXPECT_TRUE(other->DoStartInstance());
    EXPECT_TRUE(other->DoStartInstance());
    EXPECT_FALSE(other->IsRunning()) << "the list shows the first";
    EXPECT_EQ(CIHOSInstance::GetStartedCount(), started + 2);
    s.search->FinishInstance();
    other->FinishInstance();
    EXPECT_EQ(CIHOSInstance::GetStartedCount(), started) << "finished searches leave the list";
    (void)gate;
}

TEST(IHOSInventory, AListAskedForTooManySlotsGetsTheBound)
{
    SSearch s;
    EditFieldText(*s.search, "Items Count", "100000");
    CCapturedLog log;
    ASSERT_TRUE(s.search->TryStartInstance());
    EXPECT_EQ(s.list->GetSlotLayout()->GetSlots().size(), static_cast<size_t>(CIHOSInventory::kMaxItemsCount));
    EXPECT_EQ(log.CountLetter('e'), 1);
}

namespace
{
// An object's class, name, size, place and visibility, and those of its children, in order.
std::string DescribeCell(const CHierarchyObject& object)
{
    std::string text = std::string(object.GetClassName()) + " " + object.GetName();
    if (const auto* widget = dynamic_cast<const CWidget*>(&object))
        text += " " + std::to_string(widget->GetWidth()) + "x" + std::to_string(widget->GetHeight()) + " at " +
                std::to_string(widget->GetPosition().x) + "," + std::to_string(widget->GetPosition().y) +
                (widget->IsVisible() ? " shown" : " hidden");
    for (uint32_t i = 0; i < object.GetChildCount(); ++i)
        text += " (" + DescribeCell(*object.GetChild(i)) + ")";
    return text;
}
} // namespace

// Each cell is the template's own copy, as a clone of it is, though the template is saved once for them all.
TEST(IHOSInventory, TheCellsAreCopiesOfTheTemplateSavedOncePerLayout)
{
    SSearch s;
    EditFieldText(*s.search, "Items Count", "5");
    const std::shared_ptr<CWidget> cellTemplate = s.list->GetSlotTemplate();
    ASSERT_NE(cellTemplate, nullptr);
    auto frame = s.h.Make<CWidget>("Frame", cellTemplate);
    frame->SetWidth(80.0f);
    frame->SetPosition(vec2{3.0f, -4.0f});
    auto counted = s.h.Make<CCountedSavePart>("Counted", frame);
    counted->SetHeight(7.0f);
    counted->SetVisible(false);
    const auto describe = &DescribeCell;
    // The form a copy of each part had when every cell was a clone of its own.
    const std::shared_ptr<CWidget> apart = s.h.Make<CWidget>("Apart");
    const std::shared_ptr<CHierarchyObject> clone = s.h->CloneObject(cellTemplate, apart);
    ASSERT_NE(clone, nullptr);
    const std::string cloned = describe(*clone->GetChild(0));

    CCountedSavePart::s_Saves = 0;
    ASSERT_TRUE(s.search->TryStartInstance());
    EXPECT_EQ(CCountedSavePart::s_Saves, 1);
    const std::shared_ptr<CHierarchyObject> layout = s.Layout();
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->GetChildCount(), 5u);
    std::set<std::string> guids{GuidToString(cellTemplate->GetGuid()), GuidToString(frame->GetGuid()),
                                GuidToString(counted->GetGuid())};
    for (uint32_t i = 0; i < 5; ++i)
    {
        const std::shared_ptr<CHierarchyObject> cell = layout->GetChild(i);
        char name[16];
        std::snprintf(name, sizeof name, "__Slot_%03u", i);
        EXPECT_EQ(cell->GetName(), name);
        EXPECT_EQ(cell->GetClassName(), cellTemplate->GetClassName());
        ASSERT_EQ(cell->GetChildCount(), 2u) << name;
        EXPECT_EQ(describe(*cell->GetChild(0)), cloned) << name;
        EXPECT_EQ(cell->GetChild(1), s.Slot(i)) << name;
        std::vector<std::shared_ptr<CHierarchyObject>> subtree;
        cell->CollectSubtree(subtree);
        for (const auto& object : subtree)
            EXPECT_TRUE(guids.insert(GuidToString(object->GetGuid())).second)
                << "every copy has identifiers of its own: " << object->GetName() << " in " << name;
    }
}

// A template of classes that need no document for their copies gives cells made without one: the same cells,
// each with identifiers of its own, and a search that starts with six of them takes fewer than two thirds
// of the blocks it takes where the template's shape is the same but its copies go through the document
// (the document's save of the template and its load for every cell).
TEST(IHOSInventory, TheCellsOfATemplateOfCommonClassesAreCopiedWithoutADocument)
{
    long blocks[2] = {};
    for (const bool selfSaved : {true, false})
    {
        SCOPED_TRACE(selfSaved);
        SSearch s;
        EditFieldText(*s.search, "Items Count", "6");
        const std::shared_ptr<CWidget> cellTemplate = s.list->GetSlotTemplate();
        ASSERT_NE(cellTemplate, nullptr);
        auto frame = s.h.Make<CWidget>("Frame", cellTemplate);
        frame->SetWidth(80.0f);
        frame->SetPosition(vec2{3.0f, -4.0f});
        const std::shared_ptr<CWidget> part =
            selfSaved ? std::static_pointer_cast<CWidget>(s.h.Make<CCountedSavePart>("Part", frame))
                      : s.h.Make<CWidget>("Part", frame);
        part->SetHeight(7.0f);
        part->SetVisible(false);
        const std::shared_ptr<CHierarchyObject> clone = s.h->CloneObject(cellTemplate, s.h.Make<CWidget>("Apart"));
        ASSERT_NE(clone, nullptr);
        const std::string cloned = DescribeCell(*clone->GetChild(0));
        // The copy learns the template's classes before the count.
        ASSERT_NE(s.h->CloneObjectWithoutDocument(cellTemplate, s.h.Make<CWidget>("Learner")), nullptr);
        CAllocationCount started;
        ASSERT_TRUE(s.search->TryStartInstance());
        blocks[selfSaved ? 0 : 1] = started.Made();
        const std::shared_ptr<CHierarchyObject> layout = s.Layout();
        ASSERT_NE(layout, nullptr);
        ASSERT_EQ(layout->GetChildCount(), 6u);
        std::set<std::string> guids{GuidToString(cellTemplate->GetGuid()), GuidToString(frame->GetGuid()),
                                    GuidToString(part->GetGuid())};
        for (uint32_t i = 0; i < 6; ++i)
        {
            const std::shared_ptr<CHierarchyObject> cell = layout->GetChild(i);
            EXPECT_EQ(cell->GetClassName(), cellTemplate->GetClassName());
            ASSERT_EQ(cell->GetChildCount(), 2u) << i;
            EXPECT_EQ(DescribeCell(*cell->GetChild(0)), cloned) << i;
            std::vector<std::shared_ptr<CHierarchyObject>> subtree;
            cell->CollectSubtree(subtree);
            for (const auto& object : subtree)
                EXPECT_TRUE(guids.insert(GuidToString(object->GetGuid())).second) << object->GetName() << " in " << i;
        }
    }
    EXPECT_LT(3 * blocks[1], 2 * blocks[0]) << "without a document " << blocks[1] << ", through it " << blocks[0];
}

TEST(IHOSInventory, ACountOfNothingMakesALayoutWithoutCells)
{
    SSearch none;
    EditFieldText(*none.search, "Items Count", "-3");
    ASSERT_TRUE(none.search->TryStartInstance());
    ASSERT_NE(none.Layout(), nullptr);
    EXPECT_EQ(none.Layout()->GetChildCount(), 0u);
    EXPECT_TRUE(none.list->IsVisible());
}

// A list that cannot generate its slots refuses the start and leaves no half-made layout: not under the
// list, not anywhere in the location, not alive; each retry the same. The search stays listed and enabled,
// not running, as a refused start leaves it.
TEST(IHOSInventory, AListThatCannotGenerateItsSlotsLeavesNoLayoutBehind)
{
    SSearch s(CListWithoutTemplate::GetStaticTypeInfo());
    ASSERT_NE(s.list, nullptr);
    const std::shared_ptr<CClassTypeInfo> layoutClass = CIHOSSlotsLayout::GetStaticTypeInfo();
    const uint32_t liveLayouts = layoutClass->GetLiveInstances();
    auto layoutsInLocation = [&s, &layoutClass]
    {
        std::shared_ptr<CHierarchyObjectCollection> found = s.h->FindObjectsOfType(layoutClass);
        return found ? found->GetCount() : 0u;
    };

    CCapturedLog log;
    EXPECT_FALSE(s.list->StartInstance(s.search));
    EXPECT_TRUE(log.Has("Generating slots ..."));
    EXPECT_FALSE(log.Has("Filling slots ..."));
    EXPECT_EQ(s.list->GetChildCount(), 0u) << "no \"__Layout\" nor a renamed one";
    EXPECT_EQ(layoutsInLocation(), 0u);
    EXPECT_EQ(layoutClass->GetLiveInstances(), liveLayouts) << "the layout is gone, not only detached";
    EXPECT_EQ(s.list->GetCurrentInstance(), nullptr);
    EXPECT_EQ(s.list->GetSlotLayout(), nullptr);

    // The search's own starts, by its call and by entering its location again, retry and fail the same way.
    const size_t started = CIHOSInstance::GetStartedCount();
    EXPECT_TRUE(s.search->TryStartInstance());
    s.search->EnterLocation();
    EXPECT_TRUE(s.search->TryStartInstance());
    EXPECT_EQ(layoutsInLocation(), 0u);
    EXPECT_EQ(layoutClass->GetLiveInstances(), liveLayouts);
    EXPECT_TRUE(s.search->IsSearchEnabled());
    EXPECT_FALSE(s.search->IsRunning());
    EXPECT_EQ(s.search->GetSlotsLayout(), nullptr);
    EXPECT_NE(s.hud->GetHUDMode(), CHUD::kIHOSMode);
    EXPECT_EQ(CIHOSInstance::GetStartedCount(), started + 1) << "listed once, however often it was refused";

    // The list finishes nothing it never showed, and the search still ends cleanly.
    s.list->EndInstance();
    EXPECT_FALSE(s.search->IsFinished());
    s.search->FinishInstance();
    EXPECT_TRUE(s.search->IsFinished());
    EXPECT_EQ(CIHOSInstance::GetStartedCount(), started);
}

// An HO switcher takes clicks while a search behind it may be played: not finished, and asked for elsewhere
// or its conditions holding (all or any, as it says), or already on.
TEST(IHOSInstance, AnHOSwitcherSeesASearchAsPlayableWhileItMayStartOrIsOn)
{
    enum class EState
    {
        Fresh,
        AskedForElsewhere,
        On,
        Finished
    };
    struct SCase
    {
        const char* what;
        std::vector<bool> gates;
        bool all;
        EState state;
        bool active;
    };
    const SCase cases[] = {
        {"no conditions", {}, true, EState::Fresh, true},
        {"all must hold, one is shut", {true, false}, true, EState::Fresh, false},
        {"any may hold, one is open", {true, false}, false, EState::Fresh, true},
        {"shut, but asked for from another location", {false}, true, EState::AskedForElsewhere, true},
        {"shut, but on", {false}, true, EState::On, true},
        {"finished, whatever its conditions", {}, true, EState::Finished, false},
    };
    for (const SCase& c : cases)
    {
        SRunningProject running;
        SSearch s;
        running.m_Project->SetActiveHierarchy(s.h.m_Hierarchy);
        for (size_t i = 0; i < c.gates.size(); ++i)
            s.h.Make<CSearchGate>("Conditions_Gate" + std::to_string(i), s.search)->m_Open = c.gates[i];
        EditFieldText(*s.search, "All Conditions Must Be True", c.all ? "1" : "0");
        SGameHierarchy elsewhere;
        switch (c.state)
        {
        case EState::Fresh:
            break;
        case EState::AskedForElsewhere:
            running.m_Project->SetActiveHierarchy(elsewhere.m_Hierarchy);
            ASSERT_TRUE(s.search->DoStartInstance()) << c.what;
            ASSERT_TRUE(s.search->IsStartDeferred()) << c.what;
            break;
        case EState::On:
            ASSERT_TRUE(s.search->DoStartInstance()) << c.what;
            ASSERT_TRUE(s.search->IsRunning()) << c.what;
            break;
        case EState::Finished:
            s.search->FinishInstance();
            break;
        }
        const cIHOSInstanceWrapper wrapper(s.search);
        EXPECT_EQ(wrapper.IsActive(), c.active) << c.what;
        EXPECT_EQ(wrapper.IsFinished(), c.state == EState::Finished) << c.what;
        EXPECT_EQ(wrapper.GetOrder(), 0) << c.what;
        EXPECT_TRUE(wrapper.IsValid()) << c.what;
        EXPECT_EQ(wrapper.GetInstance(), s.search) << c.what;
        running.m_Project->SetActiveHierarchy(nullptr);
    }
}

// The switcher starts a search outright, its conditions aside; it does not keep the search alive, and one
// that is gone answers nothing and cannot be started.
TEST(IHOSInstance, AnHOSwitcherStartsItsSearchWhateverItsConditionsAndForgetsOneThatIsGone)
{
    SSearch s;
    s.h.Make<CSearchGate>("Conditions_Gate", s.search)->m_Open = false;
    cIHOSInstanceWrapper wrapper(s.search);
    EXPECT_FALSE(wrapper.IsActive());
    wrapper.Start();
    EXPECT_TRUE(s.search->IsRunning());
    EXPECT_EQ(s.list->GetCurrentInstance(), s.search);
    EXPECT_TRUE(wrapper.IsActive());
    s.search->FinishInstance();
    EXPECT_TRUE(wrapper.IsFinished());
    EXPECT_FALSE(wrapper.IsActive());

    s.h->DestroyObject(s.search);
    s.search.reset();
    EXPECT_FALSE(wrapper.IsValid());
    EXPECT_EQ(wrapper.GetInstance(), nullptr);
    EXPECT_FALSE(wrapper.IsActive());
    EXPECT_FALSE(wrapper.IsFinished());
    wrapper.Start();
    EXPECT_EQ(s.list->GetCurrentInstance(), nullptr);
}
} // namespace Tovra::Test
