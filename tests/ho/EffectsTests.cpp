// What the player sees of a find: the list's sparkle at the label, the item copy that a content scenario
// moves (straight or on a curve) to the label while the item is hidden, the end call that books it; the
// finishing of every running effect (and of a scene left in mid-flight); the sonar picture of a label.
#include <gtest/gtest.h>

#include <cmath>

#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/HO/CHOEffects.h"
#include "core/Source/Objects/CKey.h"
#include "core/Source/Objects/CObject2DFlight.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/Objects/CTrackData.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/ho/HOTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
// Asks for every effect to be finished from inside an effect's end, and notes how many found-item effects
// still play once the inner call has returned.
class CEffectsFinisher : public CHierarchyObject
{
    TV_RTTI_CLASS(CEffectsFinisher, CHierarchyObject)

public:
    void Finish()
    {
        if (s_Effects == nullptr)
            return;
        s_Effects->FinishAllEffects();
        size_t playing = 0;
        for (const std::shared_ptr<CScenario>& scenario : s_Watched)
            playing += scenario->IsPlaying() ? 1 : 0;
        s_PlayingAfterInnerCall.push_back(playing);
    }
    static inline CHOEffects* s_Effects = nullptr;
    static inline std::vector<std::shared_ptr<CScenario>> s_Watched;
    static inline std::vector<size_t> s_PlayingAfterInnerCall;
};
TV_RTTI_IMPLEMENT(CEffectsFinisher, 0)
bool CEffectsFinisher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(CreateFunction("Finish", &CEffectsFinisher::Finish));
    return true;
}

namespace
{
// A desk scene of three items whose inventory has a found-item scenario: one track moving a placeholder's
// "Transformation.Position" over a second, from a key at the start to a key at the end.
struct SEffectsWorld : SDeskSceneWorld
{
    SEffectsWorld()
    {
        placeholder = Make<CPanel>("Placeholder", m_Root);
        scenario = Make<CScenario>("Found", m_Root);
        auto track = Make<CTrack>("Move", scenario);
        track->SetTarget(placeholder->GetGuid());
        track->SetProperty("Transformation.Position", "");
        Make<CKeyVec2>("Start", track);
        auto end = Make<CKeyVec2>("End", track);
        EditFieldText(*end, "Time Offset", "1");
        SetHOReference(*inventory, "Item found scenario", *scenario);
        EditFieldText(*inventory, "Item fly to inventory", "1");
    }
    std::shared_ptr<CHierarchyObject> Child(const std::shared_ptr<CHierarchyObject>& parent, const std::string& name)
    {
        return parent ? parent->FindChild(name) : nullptr;
    }
    std::vector<std::shared_ptr<CScenario>> ScenariosUnder(const std::shared_ptr<CHierarchyObject>& parent)
    {
        std::vector<std::shared_ptr<CScenario>> found;
        for (uint32_t i = 0; parent && i < parent->GetChildCount(); ++i)
        {
            if (auto scenario = DynamicCast<CScenario>(parent->GetChild(i)))
                found.push_back(scenario);
        }
        return found;
    }
    std::shared_ptr<CPanel> placeholder;
    std::shared_ptr<CScenario> scenario;
};
} // namespace

// The list's own sparkle plays at the item's label whatever else happens; a scene that shows no effects
// books the find at once.
TEST(HOEffects, TheListSparklePlaysAtTheLabelEvenWhenTheEffectsDecline)
{
    SEffectsWorld world;
    auto sparkle = world.Make<CParticleEffect2D>("Sparkle", world.m_Root);
    SetHOReference(*world.inventory, "Inv Item found FX", *sparkle);
    EditFieldText(*world.desk, "Show Ho Item effects on collect", "0");
    world.desk->StartHoGame();
    const vec2 label = world.items[0]->GetPositionInInventory();
    world.items[0]->PickItem();
    std::shared_ptr<CParticleEffect2D> copy;
    for (uint32_t i = 0; i < world.inventory->GetChildCount(); ++i)
    {
        if (auto effect = DynamicCast<CParticleEffect2D>(world.inventory->GetChild(i)))
            copy = effect;
    }
    ASSERT_TRUE(copy) << "a copy under the inventory";
    EXPECT_EQ(copy->GetPositionAbsolute(), label);
    EXPECT_TRUE(copy->IsAutoDelete());
    EXPECT_EQ(world.desk->GetFoundItems(), 1) << "no flight: booked at once";
    EXPECT_FALSE(world.Child(world.inventory, CHOEffects::kFoundItemsParent)) << "nothing flies";
}

// With "Item fly to inventory" the copy flies under "FoundItemsParent", made on first use; the item is hidden
// and found, and the scenario's end books it.
TEST(HOEffects, AFoundItemsCopyFliesToItsLabelAndItsEndBooksTheFind)
{
    SEffectsWorld world;
    world.desk->StartHoGame();
    EXPECT_FALSE(world.Child(world.inventory, CHOEffects::kFoundItemsParent));
    auto pen = world.items[0];
    const vec2 label = pen->GetPositionInInventory();
    pen->PickItem();
    auto parent = world.Child(world.inventory, CHOEffects::kFoundItemsParent);
    ASSERT_TRUE(parent);
    auto flying = world.ScenariosUnder(parent);
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_TRUE(flying[0]->IsPlaying());
    ASSERT_EQ(flying[0]->GetChildCount(), 2u) << "its track and the item copy";
    auto copy = DynamicCast<CHOItemBase>(flying[0]->GetChild(1));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->IsFound() && copy->IsInInventory());
    EXPECT_EQ(flying[0]->GetTrack(0)->GetTarget(), copy);
    vec2 end;
    ASSERT_TRUE(flying[0]->GetTrack(0)->GetKeyVec2(1, end));
    EXPECT_EQ(end, world.inventory->WorldToLocal(label, false)) << "the last key aims at the label";
    EXPECT_FALSE(pen->IsVisible());
    EXPECT_TRUE(pen->IsFound());
    EXPECT_FALSE(pen->IsInInventory());
    EXPECT_EQ(world.desk->GetFoundItems(), 0);

    world.RunFrames(70);
    EXPECT_TRUE(pen->IsInInventory());
    EXPECT_EQ(world.desk->GetFoundItems(), 1);
    EXPECT_TRUE(world.ScenariosUnder(parent).empty()) << "the copy deletes itself with its item";
}

// The curved flight bows a quarter of the distance to one side: moving right by -0.25·|d| along (d.y, -d.x),
// moving left by +0.25·|d|, so both trips bow downwards; it lasts as long as the scenario copy. (The item
// starts right of its label, then left of it.)
TEST(HOEffects, TheCurvedFlightBowsAQuarterOfTheDistance)
{
    for (float direction : {1.0f, -1.0f})
    {
        SCOPED_TRACE(direction);
        SEffectsWorld world;
        EditFieldText(*world.inventory, "Use Curved HoItem Flight", "1");
        world.desk->StartHoGame();
        auto pen = world.items[0];
        auto label = pen->GetInventoryLabel();
        ASSERT_TRUE(label);
        const vec2 target = pen->GetPositionInInventory();
        pen->SetPositionAbsolute(target + vec2{direction * 100.0f, 0.0f});
        pen->PickItem();
        auto flying = world.ScenariosUnder(world.Child(world.inventory, CHOEffects::kFoundItemsParent));
        ASSERT_EQ(flying.size(), 1u);
        EXPECT_FALSE(world.placeholder->GetHierarchy()) << "the placeholder of the first track gives way";
        std::shared_ptr<CHOItemBase> copy;
        for (uint32_t i = 0; i < flying[0]->GetChildCount(); ++i)
            copy = copy ? copy : DynamicCast<CHOItemBase>(flying[0]->GetChild(i));
        ASSERT_TRUE(copy && copy->GetFlight());
        const auto& flight = *copy->GetFlight();
        EXPECT_FLOAT_EQ(flight.GetFlightDuration(), 1.0f);
        vec2 middle;
        ASSERT_TRUE(flight.Evaluate(0.5f, middle));
        const vec2 straight = (flight.GetStart() + flight.GetEnd()) * 0.5f;
        EXPECT_EQ(flight.GetEnd(), world.inventory->WorldToLocal(target, false));
        EXPECT_LT(direction * (flight.GetEnd().x - flight.GetStart().x), 0.0f) << "the trip goes the way it should";
        const vec2 d = flight.GetEnd() - flight.GetStart();
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        ASSERT_GT(length, 10.0f);
        EXPECT_NEAR(middle.x, straight.x, 0.01f);
        EXPECT_NEAR(middle.y, straight.y + 0.25f * length, 0.01f);
    }
}

// A loaded scenario keeps its keys in a key store, which the hierarchy's clone does not take along: the copy
// gets a store of its own, and setting its end leaves the template's keys as they were.
TEST(HOEffects, ACopyOfAScenarioWithAKeyStoreKeepsItsKeys)
{
    SEffectsWorld world;
    auto track = world.scenario->GetTrack(0);
    std::shared_ptr<CTrackData> store = CTrackData::Build(track->GetKeyDataType(), track->GetKeyList());
    ASSERT_TRUE(store);
    while (track->GetChildCount() > 0)
        world.m_Hierarchy->DestroyObject(track->GetChild(0));
    track->SetKeyData(store);
    ASSERT_EQ(track->GetKeyCount(), 2u);
    auto parent = world.Make<CHierarchyObject>("Parent", world.m_Root);
    auto copy = CHOEffects::CloneScenario(world.scenario, parent);
    ASSERT_TRUE(copy && copy->GetTrack(0));
    ASSERT_EQ(copy->GetTrack(0)->GetKeyCount(), 2u);
    CHOEffects::SetScenarioEndPosition(copy, vec2{7.0f, 9.0f});
    vec2 end;
    ASSERT_TRUE(copy->GetTrack(0)->GetKeyVec2(1, end));
    EXPECT_EQ(end, (vec2{7.0f, 9.0f}));
    vec2 kept;
    ASSERT_TRUE(track->GetKeyVec2(1, kept));
    EXPECT_EQ(kept, (vec2{0.0f, 0.0f}));
}

// A scenario without a first track cannot move the copy: the copy and its item copy go, and the find is
// booked at once.
TEST(HOEffects, AScenarioWithoutATrackLeavesNoCopyBehind)
{
    SEffectsWorld world;
    auto empty = world.Make<CScenario>("Empty", world.m_Root);
    SetHOReference(*world.inventory, "Item found scenario", *empty);
    world.desk->StartHoGame();
    world.items[0]->PickItem();
    EXPECT_TRUE(world.ScenariosUnder(world.Child(world.inventory, CHOEffects::kFoundItemsParent)).empty());
    EXPECT_EQ(world.desk->GetFoundItems(), 1);
}

// Leaving the scene while an item flies ends the flight first: the find is booked and the scene can still
// be completed later.
TEST(HOEffects, LeavingInMidFlightBooksTheFlyingItem)
{
    SEffectsWorld world;
    world.desk->StartHoGame();
    world.items[0]->PickItem();
    ASSERT_EQ(world.desk->GetFoundItems(), 0);
    world.desk->StopHoGame();
    EXPECT_EQ(world.desk->GetFoundItems(), 1);
    EXPECT_TRUE(world.items[0]->IsInInventory());
    world.desk->StartHoGame();
    world.items[1]->PickItem();
    world.items[2]->PickItem();
    world.inventory->GetEffects()->FinishAllEffects();
    EXPECT_TRUE(world.desk->IsFinished(false));
}

// A found-item scenario that starts itself again at its end would keep FinishAllEffects going for ever: it
// gives up after its rounds with an error line.
TEST(HOEffects, FinishingEffectsThatRestartThemselvesStops)
{
    SEffectsWorld world;
    world.desk->StartHoGame();
    world.items[0]->PickItem();
    auto flying = world.ScenariosUnder(world.Child(world.inventory, CHOEffects::kFoundItemsParent));
    ASSERT_EQ(flying.size(), 1u);
    flying[0]->SetAutoDelete(false);
    flying[0]->ConnectTriggerTo("OnEnd", flying[0].get(), "Play");
    CCapturedLog log;
    world.inventory->GetEffects()->FinishAllEffects();
    EXPECT_TRUE(log.Has("HO effects still playing after 100 rounds"));
}

// An effect's end that asks again for every effect to be finished (a scene left from a found item's end)
// is answered at once: the outer call finishes the other effects, each end runs once, and every find is
// booked.
TEST(HOEffects, FinishingAllEffectsFromAnEffectsEndReturnsAtOnce)
{
    SEffectsWorld world;
    world.desk->StartHoGame();
    world.items[0]->PickItem();
    world.items[1]->PickItem();
    auto flying = world.ScenariosUnder(world.Child(world.inventory, CHOEffects::kFoundItemsParent));
    ASSERT_EQ(flying.size(), 2u);
    auto finisher = world.Make<CEffectsFinisher>("Finisher", world.m_Root);
    CEffectsFinisher::s_Effects = world.inventory->GetEffects();
    CEffectsFinisher::s_Watched = flying;
    CEffectsFinisher::s_PlayingAfterInnerCall.clear();
    for (const std::shared_ptr<CScenario>& scenario : flying)
        scenario->ConnectTriggerTo("OnEnd", finisher.get(), "Finish");
    CCapturedLog log;
    world.inventory->GetEffects()->FinishAllEffects();
    EXPECT_EQ(CEffectsFinisher::s_PlayingAfterInnerCall, (std::vector<size_t>{1u, 0u}))
        << "the inner call left the second effect to the outer one";
    EXPECT_EQ(world.desk->GetFoundItems(), 2);
    EXPECT_FALSE(log.Has("HO effects still playing"));
    CEffectsFinisher::s_Effects = nullptr;
    CEffectsFinisher::s_Watched.clear();
}

// The sonar panel takes the item picture's aspect ratio, fitted to "Image Hint Panel Size" by its longer
// side (a square counts as taller), keeps its place, and the label background covers the label.
TEST(HOEffects, TheSonarPanelFitsThePictureByItsLongerSide)
{
    const struct
    {
        float m_Width, m_Height;
        vec2 m_Panel;
    } cases[] = {{40, 20, {100, 50}}, {20, 40, {40, 80}}, {30, 30, {80, 80}}};
    for (const auto& c : cases)
    {
        SEffectsWorld world;
        auto panel = world.Make<CPanel>("Sonar", world.m_Root);
        panel->SetPositionAbsolute(vec2{300.0f, 200.0f});
        auto background = world.Make<CPanel>("Behind", world.m_Root);
        SetHOReference(*world.inventory, "Image Hint Panel", *panel);
        SetHOReference(*world.inventory, "Image Hint Label Background", *background);
        EditFieldText(*world.inventory, "Image Hint Panel Size", "100:80");
        world.items[0]->SetWidth(c.m_Width);
        world.items[0]->SetHeight(c.m_Height);
        world.desk->StartHoGame();
        auto label = world.items[0]->GetInventoryLabel();
        ASSERT_TRUE(label);
        SEventCallInfo info{label};
        world.inventory->OnHoItemLabelMouseEnter(info);
        EXPECT_TRUE(panel->IsVisible());
        EXPECT_EQ((vec2{panel->GetWidth(), panel->GetHeight()}), c.m_Panel) << c.m_Width << " x " << c.m_Height;
        EXPECT_EQ(panel->GetPositionAbsolute(), (vec2{300.0f, 200.0f}));
        EXPECT_TRUE(background->IsVisible());
        EXPECT_EQ(background->GetWidth(), label->GetWidth());
    }
}

TEST(HOEffects, LeavingALabelHidesTheBackgroundAtOnceAndThePanelLater)
{
    SEffectsWorld world;
    auto panel = world.Make<CPanel>("Sonar", world.m_Root);
    auto background = world.Make<CPanel>("Behind", world.m_Root);
    SetHOReference(*world.inventory, "Image Hint Panel", *panel);
    SetHOReference(*world.inventory, "Image Hint Label Background", *background);
    EditFieldText(*world.inventory, "Image Hint Show Time", "0.5");
    world.desk->StartHoGame();
    EXPECT_FALSE(panel->IsVisible()) << "a starting scene hides the sonar";
    auto label = world.items[1]->GetInventoryLabel();
    // The layout connected the label's pointer events to the inventory.
    ASSERT_TRUE(label && label->FindTrigger("OnMouseEnter"));
    label->FireMouseEnter(nullptr, vec2{});
    ASSERT_TRUE(panel->IsVisible());
    label->FireMouseLeave(nullptr, vec2{});
    EXPECT_FALSE(background->IsVisible());
    EXPECT_TRUE(panel->IsVisible());
    world.inventory->Update(0.3f);
    EXPECT_TRUE(panel->IsVisible());
    world.inventory->Update(0.3f);
    EXPECT_FALSE(panel->IsVisible());
}
} // namespace Tovra::Test
