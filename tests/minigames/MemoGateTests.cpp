// The memo gate and its gems. Gems: bounces keep a share of the speed, a zero speed stays zero at a wall, a
// slow gem comes to rest silent on the bottom edge, hit sounds are spaced and only the first after a slot
// spawns the hit particle, drags add the device's offset and grabs do not, the boundary pulls a held gem back,
// and damaged numbers keep every position finite within fifty edge checks. The gate: one gem a slot at most,
// the command queue and what it refuses meanwhile, "check", the win by drops, the skip and the creation error.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/MinigamesPart2/MemoGateMinigame.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/SceneEnvironmentScope.h"

namespace Tovra::Test
{
// Content that answers "GemsReady" by asking the gate for the release at once.
class CGemsReadyRelease : public CActionLogic
{
    TV_RTTI_CLASS(CGemsReadyRelease, CActionLogic)

protected:
    bool DoFireAction() override
    {
        if (auto gate = DynamicCast<CMemoGateMinigame>(GetParent()))
            gate->ReceiveCustomValue("release");
        return true;
    }
};
TV_RTTI_IMPLEMENT(CGemsReadyRelease, 0)
bool CGemsReadyRelease::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
// A gate over four slots S0..S3 in a row, two faces, good, bad and hit effects, and no fades.
struct SMemoGate
{
    explicit SMemoGate(int gems = 2)
    {
        h.Hear(m_Game, {"OnStart", "OnFinished", "GemsReady", "InCodeReset"});
        for (int i = 0; i < 4; ++i)
        {
            auto slot = h.Make<CPanel>("S" + std::to_string(i), m_Root);
            slot->SetPosition(vec2{200.0f + 150.0f * static_cast<float>(i), 300.0f});
            m_Slots.push_back(slot);
        }
        m_Game->SetObjectsRoot(m_Root);
        m_Game->SetTextures({"ruby.png", "opal.png"});
        m_Game->SetNumOfGems(gems);
        m_Game->SetAppearTime(0.0f);
        m_Game->SetEffects(m_Good, m_Bad);
        m_Game->SetHitParticle(m_Hit);
    }
    void Start()
    {
        NiloSrand(5);
        m_Game->LaunchGame();
        Frames(1);
        MinigameJournal().clear();
    }
    void Frames(int count, float seconds = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    // The copies of an effect the gate has spawned.
    int Copies(const std::shared_ptr<CParticleEffect2D>& effect) const
    {
        int count = 0;
        for (uint32_t i = 0; i < m_Game->GetChildCount(); ++i)
        {
            auto child = DynamicCast<CParticleEffect2D>(m_Game->GetChild(i));
            // A copy takes the effect's name, made unique with "_<n>".
            const std::string& name = effect->GetName();
            count += child && (child->GetName() == name || child->GetName().rfind(name + "_", 0) == 0) ? 1 : 0;
        }
        return count;
    }
    // A grab of the gem released over the slot.
    void DropOn(const std::shared_ptr<CMemoGem>& gem, const std::shared_ptr<CWidget>& slot)
    {
        SGrabGestureEventInfo grab;
        grab.position = gem->GetPositionAbsolute();
        gem->GrabStart(grab);
        grab.position = slot->GetPositionAbsolute();
        gem->GrabUpdate(grab);
        grab.dropTarget = slot;
        gem->GrabEnd(grab);
    }

    SMinigameWorld h;
    std::shared_ptr<CMemoGateMinigame> m_Game = h.Make<CMemoGateMinigame>("Gate");
    std::shared_ptr<CPanel> m_Root = h.Make<CPanel>("Slots");
    std::shared_ptr<CParticleEffect2D> m_Good = h.Make<CParticleEffect2D>("Good");
    std::shared_ptr<CParticleEffect2D> m_Bad = h.Make<CParticleEffect2D>("Bad");
    std::shared_ptr<CParticleEffect2D> m_Hit = h.Make<CParticleEffect2D>("Hit");
    std::vector<std::shared_ptr<CPanel>> m_Slots;
};

// A loose gem in the default boundary (128..896 by 128..640), without gravity unless a test gives it.
struct SGem
{
    SGem()
    {
        m_Gem->SetGravity(vec2{0.0f, 0.0f});
        m_Gem->SetPositionAbsolute(vec2{500.0f, 400.0f});
    }
    SMinigameWorld h;
    std::shared_ptr<CMemoGem> m_Gem = h.Make<CMemoGem>("Gem");
};
} // namespace

TEST(MemoGem, ABounceKeepsItsShareOfTheSpeedClampedBetweenNoneAndAll)
{
    struct SCase
    {
        float multiplier;
        float speed;
    };
    for (const SCase& row : {SCase{0.75f, 750.0f}, SCase{2.0f, 1000.0f}, SCase{-1.0f, 0.0f}, SCase{NAN, 0.0f}})
    {
        SGem gem;
        gem.m_Gem->SetSpeedHitMultiplier(row.multiplier);
        gem.m_Gem->SetVelocity(vec2{1000.0f, 0.0f});
        gem.m_Gem->UpdatePhysics(0.5f);
        EXPECT_NEAR(std::hypot(gem.m_Gem->GetVelocity().x, gem.m_Gem->GetVelocity().y), row.speed, 0.01f)
            << row.multiplier;
        EXPECT_LE(gem.m_Gem->GetVelocity().x, 0.0f) << "it comes back off the right wall";
        EXPECT_LT(gem.m_Gem->GetPositionAbsolute().x, 896.0f);
    }
}

TEST(MemoGem, AZeroSpeedAtAWallStaysZeroAndTheGemStaysPut)
{
    SGem gem;
    gem.m_Gem->SetPositionAbsolute(vec2{896.0f, 400.0f});
    for (int i = 0; i < 10; ++i)
        gem.m_Gem->UpdatePhysics(1.0f / 60.0f);
    EXPECT_EQ(gem.m_Gem->GetVelocity(), (vec2{0.0f, 0.0f}));
    EXPECT_TRUE(std::isfinite(gem.m_Gem->GetPositionAbsolute().x));
    EXPECT_NEAR(gem.m_Gem->GetPositionAbsolute().x, 896.0f, 0.1f);
}

TEST(MemoGem, ASlowGemComesToRestOnTheBottomEdgeWithoutSounds)
{
    SGem gem;
    gem.m_Gem->SetGravity(vec2{0.0f, 2000.0f});
    gem.m_Gem->SetHitSound("hit");
    gem.m_Gem->SetPositionAbsolute(vec2{500.0f, 639.5f});
    for (int i = 0; i < 120; ++i)
        gem.m_Gem->UpdatePhysics(1.0f / 60.0f);
    EXPECT_EQ(gem.m_Gem->GetVelocity(), (vec2{0.0f, 0.0f}));
    EXPECT_NEAR(gem.m_Gem->GetPositionAbsolute().y, 639.5f, 0.01f);
    EXPECT_TRUE(JournalLines("sound ").empty());
}

TEST(MemoGem, HitSoundsAreSpacedAndOnlyTheFirstAfterASlotSpawnsTheHitParticle)
{
    SMemoGate gate(1);
    gate.Start();
    auto gem = gate.m_Game->GetGems().at(0);
    gem->SetHitSound("hit");
    gem->SetGravity(vec2{0.0f, 0.0f});
    gem->SetSpeedHitMultiplier(1.0f);
    gem->SetUseSimplePhysics(false);
    gem->SetVelocity(vec2{20000.0f, 0.0f});
    for (int i = 0; i < 10; ++i)
        gem->UpdatePhysics(0.1f);
    EXPECT_EQ(JournalLines("sound hit").size(), 2u) << "bounces every step, a sound at 0.4 s and 0.8 s";
    EXPECT_EQ(gate.Copies(gate.m_Hit), 1);
    gem->PlaceInSlot(gate.m_Slots[0]);
    gem->SetVelocity(vec2{20000.0f, 0.0f});
    for (int i = 0; i < 10; ++i)
        gem->UpdatePhysics(0.1f);
    EXPECT_EQ(gate.Copies(gate.m_Hit), 2) << "the first hit after a slot spawns it again";
}

TEST(MemoGem, DragsAddTheDevicesOffsetGrabsDoNotAndAHeldGemStaysInsideTheBoundary)
{
    CMinigameEnvironment environment;
    environment.m_DragOffset = vec2{5.0f, -7.0f};
    CSceneEnvironmentScope scope(&environment);
    SGem gem;
    SDragGestureEventInfo drag;
    gem.m_Gem->DragStart(drag);
    EXPECT_EQ(drag.offset, (vec2{5.0f, -7.0f}));
    drag.position = vec2{300.0f, 300.0f};
    gem.m_Gem->DragUpdate(drag);
    EXPECT_EQ(gem.m_Gem->GetPositionAbsolute(), (vec2{305.0f, 293.0f}));
    gem.m_Gem->DragCancel(drag);
    SGrabGestureEventInfo grab;
    grab.offset = vec2{9.0f, 9.0f};
    gem.m_Gem->GrabStart(grab);
    EXPECT_EQ(grab.offset, (vec2{0.0f, 0.0f}));
    grab.position = vec2{2000.0f, -50.0f};
    gem.m_Gem->GrabUpdate(grab);
    EXPECT_EQ(gem.m_Gem->GetPositionAbsolute(), (vec2{896.0f, 128.0f})) << "pulled back onto both edges";
    EXPECT_TRUE(gem.m_Gem->IsHeld());
}

TEST(MemoGem, DamagedNumbersKeepEveryPositionFiniteWithinFiftyChecksAStep)
{
    struct SCase
    {
        const char* name;
        vec2 gravity;
        vec2 velocity;
        bool squashedBoundary;
    };
    const SCase cases[] = {
        {"NaN gravity", vec2{NAN, NAN}, vec2{100.0f, 0.0f}, false},
        {"infinite speed", vec2{0.0f, 2000.0f}, vec2{INFINITY, -INFINITY}, false},
        {"four equal corners", vec2{0.0f, 2000.0f}, vec2{300.0f, 300.0f}, true},
        {"huge gravity", vec2{1e30f, 1e30f}, vec2{0.0f, 0.0f}, false},
    };
    for (const SCase& row : cases)
    {
        SGem gem;
        auto boundary = gem.h.Make<CPanel>("Box");
        boundary->SetPosition(vec2{400.0f, 400.0f});
        if (row.squashedBoundary)
            gem.m_Gem->SetBoundary(boundary);
        gem.m_Gem->SetGravity(row.gravity);
        gem.m_Gem->SetVelocity(row.velocity);
        for (int step = 0; step < 600; ++step)
        {
            const int checks = gem.m_Gem->UpdatePhysics(1.0f / 60.0f);
            ASSERT_LE(checks, CMemoGem::kMostEdgeChecks) << row.name;
            const vec2 p = gem.m_Gem->GetPositionAbsolute();
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << row.name << " step " << step;
        }
    }
}

// The edges of a boundary that stands still are kept from step to step: a boundary moved, resized or
// swapped between two steps must still be the one the next bounce and the next clamp use.
TEST(MemoGem, ABoundaryChangedBetweenStepsIsTheOneTheNextStepUses)
{
    using Change = void (*)(CPanel& box, const std::shared_ptr<CPanel>& other, CMemoGem& gem);
    struct SCase
    {
        const char* name;
        Change change;
        float wall; // the right edge after the change
    };
    const SCase cases[] = {
        {"moved", [](CPanel& box, const std::shared_ptr<CPanel>&, CMemoGem&) { box.SetPosition(vec2{-100.0f, 100.0f}); },
         700.0f},
        {"resized", [](CPanel& box, const std::shared_ptr<CPanel>&, CMemoGem&) { box.SetWidth(300.0f); }, 400.0f},
        {"swapped", [](CPanel&, const std::shared_ptr<CPanel>& other, CMemoGem& gem) { gem.SetBoundary(other); },
         450.0f},
    };
    for (const SCase& row : cases)
    {
        SGem gem;
        auto box = gem.h.Make<CPanel>("Box");
        box->SetPosition(vec2{100.0f, 100.0f});
        box->SetWidth(800.0f);
        box->SetHeight(600.0f);
        auto other = gem.h.Make<CPanel>("Other");
        other->SetPosition(vec2{150.0f, 100.0f});
        other->SetWidth(300.0f);
        other->SetHeight(600.0f);
        gem.m_Gem->SetBoundary(box);
        gem.m_Gem->SetSpeedHitMultiplier(1.0f);
        gem.m_Gem->UpdatePhysics(1.0f / 60.0f);
        row.change(*box, other, *gem.m_Gem);
        // 100 a step to the right from 50 inside the new wall: it ends 50 inside, coming back.
        gem.m_Gem->SetPositionAbsolute(vec2{row.wall - 50.0f, 400.0f});
        gem.m_Gem->SetVelocity(vec2{6000.0f, 0.0f});
        gem.m_Gem->UpdatePhysics(1.0f / 60.0f);
        EXPECT_NEAR(gem.m_Gem->GetPositionAbsolute().x, row.wall - 50.0f, 0.1f) << row.name;
        EXPECT_LT(gem.m_Gem->GetVelocity().x, 0.0f) << row.name << ": it comes back off the new wall";
        EXPECT_EQ(gem.m_Gem->ClampToBoundary(vec2{850.0f, 400.0f}), (vec2{row.wall, 400.0f})) << row.name;
    }
}

TEST(MemoGem, AStepOfManyLooseGemsInABoundaryTakesNoMemory)
{
    SMinigameWorld h;
    auto box = h.Make<CPanel>("Box");
    box->SetPosition(vec2{100.0f, 100.0f});
    box->SetWidth(800.0f);
    box->SetHeight(600.0f);
    std::vector<std::shared_ptr<CMemoGem>> gems;
    for (int i = 0; i < 50; ++i)
    {
        auto gem = h.Make<CMemoGem>("Gem" + std::to_string(i));
        gem->SetBoundary(box);
        gem->SetPositionAbsolute(vec2{150.0f + 12.0f * static_cast<float>(i), 200.0f});
        gem->SetVelocity(vec2{static_cast<float>(i % 7) * 200.0f - 600.0f, -400.0f});
        gems.push_back(gem);
    }
    for (const auto& gem : gems)
        gem->UpdatePhysics(1.0f / 60.0f);
    const CAllocationCount steps;
    for (int step = 0; step < 120; ++step)
        for (const auto& gem : gems)
            gem->UpdatePhysics(0.01f);
    EXPECT_EQ(steps.Made(), 0);
}

TEST(MemoGate, MoreGemsThanSlotsMakeOneGemASlotEachInItsHomeFadedOutOfSight)
{
    SMemoGate gate(9);
    gate.Start();
    const auto gems = gate.m_Game->GetGems();
    ASSERT_EQ(gems.size(), 4u);
    std::set<std::shared_ptr<CWidget>> homes;
    for (const auto& gem : gems)
    {
        homes.insert(gem->GetHomeSlot());
        EXPECT_EQ(gem->GetPositionAbsolute(), gem->GetHomeSlot()->GetPositionAbsolute());
        EXPECT_FALSE(gem->IsInputEnabled()) << "no input before the release";
    }
    EXPECT_EQ(homes.size(), 4u);
    EXPECT_EQ(gate.m_Game->GetSlotCount(), 4u);
}

TEST(MemoGate, ReceiveCustomValueIsIgnoredWhileCommandsWaitAlsoFromTheGemsReadyActions)
{
    SMemoGate gate;
    gate.m_Game->SetAppearTime(1.0f);
    // "GemsReady" itself asks for the release: the command that fires it is still in the queue.
    gate.h.Make<CGemsReadyRelease>("GemsReady_Release", gate.m_Game);
    gate.Start();
    gate.Frames(5);
    for (const auto& gem : gate.m_Game->GetGems())
        EXPECT_FALSE(gem->IsInputEnabled());
    gate.m_Game->ResetGame();
    ASSERT_GT(gate.m_Game->GetPendingCommands(), 0u);
    gate.m_Game->ReceiveCustomValue("release");
    for (const auto& gem : gate.m_Game->GetGems())
        EXPECT_FALSE(gem->UsesSimplePhysics()) << "refused while the reset's hide waits";
    gate.Frames(30);
    EXPECT_EQ(gate.m_Game->GetPendingCommands(), 0u);
    gate.m_Game->ReceiveCustomValue("release");
    for (const auto& gem : gate.m_Game->GetGems())
    {
        EXPECT_TRUE(gem->IsInputEnabled());
        EXPECT_TRUE(gem->UsesSimplePhysics());
    }
}

TEST(MemoGate, ACheckWithOneWrongGemShowsTheBadEffectThereOnlyAndPlayGoesOn)
{
    SMemoGate gate;
    gate.Start();
    gate.m_Game->ReceiveCustomValue("release");
    const auto gems = gate.m_Game->GetGems();
    gate.DropOn(gems[0], gems[0]->GetHomeSlot());
    std::shared_ptr<CWidget> wrong;
    for (const auto& slot : gate.m_Slots)
        if (slot != gems[1]->GetHomeSlot() && slot != gems[0]->GetHomeSlot())
            wrong = slot;
    gate.DropOn(gems[1], wrong);
    EXPECT_TRUE(gems[0]->IsInHome());
    EXPECT_FALSE(gems[1]->IsInHome());
    const int goodBefore = gate.Copies(gate.m_Good);
    gate.m_Game->ReceiveCustomValue("check");
    EXPECT_EQ(gate.Copies(gate.m_Bad), 1);
    EXPECT_EQ(gate.Copies(gate.m_Good), goodBefore + 1);
    gate.Frames(10);
    EXPECT_FALSE(gate.m_Game->IsFinished());
    gate.DropOn(gems[1], gems[1]->GetHomeSlot());
    gate.Frames(3);
    EXPECT_TRUE(gate.m_Game->IsFinished()) << "the last gem home wins without a check";
    EXPECT_FALSE(gate.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(MemoGate, ASkipPutsEveryGemHomeAndFinishesFromTheQueue)
{
    SMemoGate gate(3);
    gate.Start();
    gate.m_Game->ReceiveCustomValue("release");
    gate.Frames(10);
    gate.m_Game->InvokeSkip();
    for (const auto& gem : gate.m_Game->GetGems())
        EXPECT_EQ(gem->GetPositionAbsolute(), gem->GetHomeSlot()->GetPositionAbsolute());
    gate.Frames(2);
    EXPECT_TRUE(gate.m_Game->IsFinished());
    EXPECT_TRUE(gate.m_Game->WasSkipped());
}

TEST(MemoGate, WithoutAReferenceGemPlainGemsAreMadeAndEachGenerationListsTheSlotsOnce)
{
    SMemoGate gate(2);
    gate.Start();
    const auto gems = gate.m_Game->GetGems();
    ASSERT_EQ(gems.size(), 2u);
    EXPECT_EQ(gems[0]->GetName(), "Gem 0");
    EXPECT_EQ(gems[1]->GetName(), "Gem 1");
    EXPECT_EQ(gems[0]->GetWidth(), 0.0f) << "twice the radius";
    gate.m_Game->FastForward();
    EXPECT_TRUE(gate.m_Game->GetGems().empty());
    EXPECT_EQ(JournalLines("actions InCodeReset").size(), 1u);
    gate.m_Game->EnterLocation();
    EXPECT_EQ(gate.m_Game->GetGems().size(), 2u) << "an active gate deals again on entering";
    EXPECT_EQ(gate.m_Game->GetSlotCount(), 4u) << "the slots not appended a second time";
}

TEST(MemoGate, AFixedSeedDealsAndPushesTheGemsTheSameWhateverTheRoomDrewBefore)
{
    // A room draws from the shared sequence while the player looks (an idle glimmer every few seconds): with
    // a fixed seed, neither the deal nor the release's pushes may hang on how many such draws came first, and
    // the draws after them go on as if the gate had drawn nothing. A gate dealt again with its gems made (entered
    // again, or loaded from a save) deals as it first did.
    struct SDeal
    {
        std::vector<std::string> m_FirstHomes;
        std::vector<std::string> m_Homes;
        std::vector<std::string> m_Faces;
        std::vector<vec2> m_Pushes;
        int32_t m_NextDraw = 0;
        int32_t m_ExpectedNextDraw = 0;
    };
    const auto deal = [](int drawsBefore)
    {
        SDeal dealt;
        SMemoGate gate(4);
        SetFixedRandomSeed(11u);
        NiloSrand(5);
        for (int i = 0; i < drawsBefore; ++i)
            NiloRand();
        gate.m_Game->LaunchGame();
        gate.Frames(1);
        for (const auto& gem : gate.m_Game->GetGems())
            dealt.m_FirstHomes.push_back(gem->GetHomeSlot()->GetName());
        // Entered again (or loaded from a save), the gate with its gems made deals again.
        for (int i = 0; i < drawsBefore; ++i)
            NiloRand();
        gate.m_Game->EnterLocation();
        gate.Frames(1);
        for (int i = 0; i < drawsBefore; ++i)
            NiloRand();
        gate.m_Game->ReceiveCustomValue("release");
        dealt.m_NextDraw = NiloRand();
        SetFixedRandomSeed(std::nullopt);
        NiloSrand(5);
        for (int i = 0; i < 3 * drawsBefore; ++i)
            NiloRand();
        dealt.m_ExpectedNextDraw = NiloRand();
        for (const auto& gem : gate.m_Game->GetGems())
        {
            dealt.m_Homes.push_back(gem->GetHomeSlot()->GetName());
            dealt.m_Faces.push_back(gem->GetTextureName());
            dealt.m_Pushes.push_back(gem->GetVelocity());
        }
        return dealt;
    };
    const SDeal first = deal(0);
    ASSERT_EQ(first.m_Homes.size(), 4u);
    EXPECT_EQ(first.m_NextDraw, first.m_ExpectedNextDraw) << "the gate's draws leave the shared sequence alone";
    EXPECT_EQ(first.m_Homes, first.m_FirstHomes) << "dealt again as it was first dealt";
    for (const int drawsBefore : {1, 3, 40})
    {
        const SDeal later = deal(drawsBefore);
        EXPECT_EQ(later.m_Homes, first.m_Homes) << drawsBefore;
        EXPECT_EQ(later.m_Faces, first.m_Faces) << drawsBefore;
        EXPECT_EQ(later.m_Pushes, first.m_Pushes) << drawsBefore;
        EXPECT_EQ(later.m_NextDraw, later.m_ExpectedNextDraw) << drawsBefore;
    }
    EXPECT_FALSE(first.m_Pushes[0] == first.m_Pushes[1]) << "each gem has a push of its own";
}

TEST(MemoGate, GemsASaveBringsBackUnderTheRootAreTheGemsAgainNotStrangersBesideNewOnes)
{
    // A saved game restores the gems the gate made as children of its objects root, but not the gate's list
    // of them: the start that follows the load takes them into the list (dealt again, owned, in a slot each)
    // and makes only the gems still missing. The reference gem, were it under the root, is never one of them.
    SMemoGate gate(3);
    auto reference = gate.h.Make<CMemoGem>("Reference", gate.m_Root);
    gate.m_Game->SetReferenceGem(reference);
    auto first = gate.h.Make<CMemoGem>("Saved 0", gate.m_Root);
    auto second = gate.h.Make<CMemoGem>("Saved 1", gate.m_Root);
    gate.Start();
    const auto gems = gate.m_Game->GetGems();
    ASSERT_EQ(gems.size(), 3u);
    EXPECT_EQ(gems[0], first);
    EXPECT_EQ(gems[1], second);
    EXPECT_NE(gems[2], reference) << "the third is a new copy";
    int underRoot = 0;
    for (uint32_t i = 0; i < gate.m_Root->GetChildCount(); ++i)
        underRoot += DynamicCast<CMemoGem>(gate.m_Root->GetChild(i)) ? 1 : 0;
    EXPECT_EQ(underRoot, 4) << "three gems and the reference, no strangers";
    std::set<std::shared_ptr<CWidget>> homes;
    for (const auto& gem : gems)
    {
        ASSERT_TRUE(gem->GetHomeSlot());
        homes.insert(gem->GetHomeSlot());
        EXPECT_EQ(gem->GetPositionAbsolute(), gem->GetHomeSlot()->GetPositionAbsolute());
    }
    EXPECT_EQ(homes.size(), 3u);
    // Owned again: the saved gem dropped home counts for the gate.
    gate.m_Game->ReceiveCustomValue("release");
    for (const auto& gem : gems)
        gate.DropOn(gem, gem->GetHomeSlot());
    gate.Frames(2);
    EXPECT_TRUE(gate.m_Game->IsFinished());
}
} // namespace Tovra::Test
