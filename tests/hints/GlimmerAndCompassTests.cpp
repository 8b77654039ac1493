// Glimmering: one object every "Glimmering delta time" of play without progress, at difficulty 0 only, held
// while something blocks it, the open zoom's objects first, doors last, used objects judged again; and the
// compass: the signed angle, its turn toward the hint, its rest and tremble (drawn from a stream of its own),
// and the kinds it leaves alone.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/GameObjects/HUD/CHintCompass.h"
#include "core/Source/GameObjects/HUD/CPAHintLogic.h"
#include "core/Source/GameObjects/Switchers/CGameSwitchers.h"
#include "core/Source/GameObjects/Switchers/CZoomSwitcher.h"
#include "core/Source/GameObjects/Zoom/CZoomContent.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/Objects/CKey.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/hints/HintsTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
constexpr float kPi = std::numbers::pi_v<float>;

std::vector<std::string> CandidateNames(const CHintSystem& hints)
{
    std::vector<std::string> names;
    for (const std::shared_ptr<CGlimmerableWrapper>& candidate : hints.GetGlimmerCandidates())
        names.push_back(candidate->GetObject() ? candidate->GetObject()->GetName() : "<gone>");
    std::sort(names.begin(), names.end());
    return names;
}

std::shared_ptr<CHintSystem> MakeGlimmeringSystem(SHintsWorld& w)
{
    auto scenario = w.Make<CScenario>("Glimmer");
    return w.MakeHintSystem([&](CHintSystem& system)
                            { EditField(system, "Glimmering scenario", RefOf(*scenario)); });
}
} // namespace

// At difficulty 0 one object glimmers every "Glimmering delta time"; progress restarts the wait; at the
// advanced and expert difficulties nothing glimmers.
TEST(Glimmering, OneObjectGlimmersEveryDeltaAtTheEasiestDifficultyOnly)
{
    for (int32_t difficulty : {0, 1, 2, 3})
    {
        SHintsWorld w;
        w.SetDifficulty(difficulty);
        auto hints = MakeGlimmeringSystem(w);
        auto lever = w.MakeClickable("Lever");
        CCapturedLog log;
        hints->UpdateGlimmering(4.9f);
        EXPECT_EQ(log.Count(lever->GetPath() + " is glimmering"), 0);
        hints->UpdateGlimmering(0.1f);
        EXPECT_EQ(log.Count(lever->GetPath() + " is glimmering"), difficulty == 0 ? 1 : 0) << difficulty;
    }
    SHintsWorld w;
    auto hints = MakeGlimmeringSystem(w);
    auto lever = w.MakeClickable("Lever");
    CCapturedLog log;
    hints->UpdateGlimmering(4.0f);
    // The player made progress meanwhile.
    lever->FireActions("OnUse");
    hints->UpdateGlimmering(0.1f);
    EXPECT_FLOAT_EQ(hints->GetGlimmerTimer(), 0.0f) << "progress restarts the wait";
    hints->UpdateGlimmering(4.5f);
    EXPECT_EQ(log.Count(lever->GetPath() + " is glimmering"), 0);
}

// A blocker holds the timer where it stands, the same blocker twice is one, and after the last has gone the
// timer goes on from where it stood.
TEST(Glimmering, BlockersHoldTheTimerWhereItStands)
{
    SHintsWorld w;
    auto hints = MakeGlimmeringSystem(w);
    auto map = w.Make<CHierarchyObject>("Map");
    hints->UpdateGlimmering(2.0f);
    hints->AddOrRemoveTrackedObject(false, map);
    hints->AddOrRemoveTrackedObject(false, map);
    hints->UpdateGlimmering(10.0f);
    EXPECT_FLOAT_EQ(hints->GetGlimmerTimer(), 2.0f);
    EXPECT_TRUE(hints->IsTracked(map));
    hints->AddOrRemoveTrackedObject(true, map);
    EXPECT_FALSE(hints->IsTracked(map)) << "added twice, it is one entry";
    hints->UpdateGlimmering(1.0f);
    EXPECT_FLOAT_EQ(hints->GetGlimmerTimer(), 3.0f);
}

// With a zoom open only its objects are candidates; doors glimmer only when nothing else can, a used object
// comes back while it still has a move, and "No glimmering" keeps an object out.
TEST(Glimmering, TheCandidatesFollowTheOpenZoomTheDoorsAndTheUsedObjects)
{
    SHintsWorld w;
    auto hints = MakeGlimmeringSystem(w);
    auto lever = w.MakeClickable("Lever");
    auto shy = w.MakeClickable("Shy");
    shy->EnableGlimmering(false);
    SHintsWorld::SLocation library = w.MakeLocation("Library");
    w.MakeSwitcher<CLocationSwitcher>("ToLibrary", library.m_Node);
    w.AddProgress(library.Make<CActiveElement>("Book"), "OnUse");
    hints->FindGlimmeringGameObjects();
    EXPECT_EQ(CandidateNames(*hints), (std::vector<std::string>{"Lever"}));

    // Used, the lever comes back because its click is still a move; a used one without a move stays out.
    lever->MarkAsUsed();
    auto spent = w.Make<CActiveElement>("Spent");
    spent->MarkAsUsed();
    hints->LeaveLocation();
    hints->FindGlimmeringGameObjects();
    EXPECT_EQ(CandidateNames(*hints), (std::vector<std::string>{"Lever"}));

    // Nothing else left: the door.
    lever->SetVisible(false);
    hints->LeaveLocation();
    hints->FindGlimmeringGameObjects();
    EXPECT_EQ(CandidateNames(*hints), (std::vector<std::string>{"ToLibrary"}));
}

// A door with no target says so and stays a candidate.
TEST(Glimmering, ADoorWithoutTargetIsLoggedAndStays)
{
    SHintsWorld w;
    auto hints = MakeGlimmeringSystem(w);
    w.MakeSwitcher<CLocationSwitcher>("Nowhere", nullptr)->MarkAsUsed();
    CCapturedLog log;
    hints->FindGlimmeringGameObjects();
    EXPECT_TRUE(log.HasLine("Hierachy switcher 'Nowhere' has not target set. Will not glimmer."));
    EXPECT_EQ(CandidateNames(*hints), (std::vector<std::string>{"Nowhere"}));
}

// A used zoom switcher glimmers again while its zoom holds a move, not once the zoom is done.
TEST(Glimmering, AUsedZoomSwitcherGlimmersWhileItsZoomHoldsAMove)
{
    SHintsWorld w;
    auto hints = MakeGlimmeringSystem(w);
    auto zoom = w.Make<CZoomContent>("DeskZoom");
    zoom->SetVisible(false);
    auto drawer = w.MakeClickable("Drawer", zoom);
    auto opener = w.Make<CZoomSwitcher>("DeskSwitcher");
    opener->SetTarget(zoom);
    opener->MarkAsUsed();
    hints->FindGlimmeringGameObjects();
    EXPECT_EQ(CandidateNames(*hints), (std::vector<std::string>{"DeskSwitcher"}));
    drawer->SetNoInput(true);
    hints->LeaveLocation();
    hints->FindGlimmeringGameObjects();
    EXPECT_TRUE(CandidateNames(*hints).empty());
}

// A glimmering scenario that holds the glimmering object or the hint system would be copied into itself, or
// copy the hint system along, and each glimmer (of every copied hint system too) would copy it again, deeper
// and wider each time: such an effect is refused and named, while one beside them plays a copy as before.
TEST(Glimmering, AScenarioThatHoldsTheObjectOrTheHintSystemIsNeverCopiedIntoItself)
{
    enum class EInside
    {
        Nothing,
        TheObject,
        TheHintSystem
    };
    for (EInside inside : {EInside::Nothing, EInside::TheObject, EInside::TheHintSystem})
    {
        SCOPED_TRACE(static_cast<int>(inside));
        SHintsWorld w;
        auto scenario = w.Make<CScenario>("Glimmer");
        auto sparkle = w.Make<CPanel>("Sparkle", scenario);
        auto track = w.Make<CTrack>("Fade", scenario);
        EditField(*track, "Object", RefOf(*sparkle));
        EditField(*track, "Property", "Graphics.Color");
        for (const char* time : {"0", "1"})
            EditField(*w.Make<CKeyColor>(std::string("At") + time, track), "Time Offset", time);
        auto hints = w.Make<CHintSystem>("Hints", inside == EInside::TheHintSystem ? scenario : nullptr);
        EditField(*hints, "Min Hint Cooldown", "0");
        EditField(*hints, "Glimmering scenario", RefOf(*scenario));
        hints->OnLoad();
        w.MakeClickable("Lever", inside == EInside::TheObject ? scenario : nullptr);

        CCapturedLog log;
        for (int glimmer = 0; glimmer < 4; ++glimmer)
            hints->InvokeGlimmering();
        size_t scenarios = 0;
        size_t hintSystems = 0;
        size_t deepest = 0;
        for (CHierarchyIterator walk(w.Root()); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
             walk.Advance())
        {
            scenarios += DynamicCast<CScenario>(object) ? 1 : 0;
            hintSystems += DynamicCast<CHintSystem>(object) ? 1 : 0;
            size_t depth = 0;
            for (std::shared_ptr<CHierarchyObject> up = object->GetParent(); up; up = up->GetParent())
                ++depth;
            deepest = std::max(deepest, depth);
        }
        EXPECT_EQ(hintSystems, 1u);
        if (inside == EInside::Nothing)
        {
            EXPECT_EQ(scenarios, 5u) << "each glimmer plays a copy";
            EXPECT_EQ(log.Count("Hint effect '"), 0);
            continue;
        }
        EXPECT_EQ(scenarios, 1u);
        EXPECT_LE(deepest, 3u);
        EXPECT_EQ(log.CountLine("Hint effect '" + scenario->GetPath() +
                            "' holds the hint system or the place its copy plays in; not played"),
                  4);
    }
}

// Every copy a glimmer makes goes when its glimmer ends: one with a track plays and deletes itself at its
// end; one of a scenario without a track would never play, so no copy of it is made at all (each glimmer
// left one more beside the object for good, saved with the game). The template itself stays either way.
TEST(Glimmering, NoCopyOfTheGlimmeringScenarioOutlivesItsGlimmer)
{
    for (const bool withTrack : {true, false})
    {
        SCOPED_TRACE(withTrack ? "with a track" : "without a track");
        SHintsWorld w;
        auto scenario = w.Make<CScenario>("Glimmer");
        auto sparkle = w.Make<CPanel>("Sparkle", scenario);
        if (withTrack)
        {
            auto track = w.Make<CTrack>("Fade", scenario);
            EditField(*track, "Object", RefOf(*sparkle));
            EditField(*track, "Property", "Graphics.Color");
            for (const char* time : {"0", "1"})
                EditField(*w.Make<CKeyColor>(std::string("At") + time, track), "Time Offset", time);
        }
        auto hints = w.MakeHintSystem([&](CHintSystem& system)
                                      { EditField(system, "Glimmering scenario", RefOf(*scenario)); });
        auto lever = w.MakeClickable("Lever");
        const auto count = [&w]
        {
            size_t scenarios = 0;
            size_t panels = 0;
            for (CHierarchyIterator walk(w.Root()); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
                 walk.Advance())
            {
                scenarios += DynamicCast<CScenario>(object) ? 1 : 0;
                panels += object->GetName() == "Sparkle" ? 1 : 0;
            }
            return std::make_pair(scenarios, panels);
        };
        CCapturedLog log;
        for (int glimmer = 1; glimmer <= 3; ++glimmer)
        {
            hints->InvokeGlimmering();
            const size_t copies = withTrack ? static_cast<size_t>(glimmer) : 0u;
            EXPECT_EQ(count(), std::make_pair(1u + copies, 1u + copies)) << "after glimmer " << glimmer;
        }
        EXPECT_EQ(log.Count(lever->GetPath() + " is glimmering"), 3);
        // Past the end of the longest play.
        for (int frame = 0; frame < 15; ++frame)
            w.h.m_Hierarchy->Update(0.1f);
        EXPECT_EQ(count(), std::make_pair(size_t{1}, size_t{1})) << "only the template is left";
        EXPECT_TRUE(scenario->GetParent() == w.Root());
    }
}

// The signed angle from one vector to another: clockwise on the screen is positive; nearly parallel vectors
// whose rounded cosine passes 1 still have an angle.
TEST(HintCompass, TheAngleBetweenTwoVectorsIsSignedAndAlwaysANumber)
{
    struct SRow
    {
        vec2 m_From;
        vec2 m_To;
        float m_Angle;
    };
    const SRow rows[] = {
        {{0.0f, -1.0f}, {1.0f, 0.0f}, kPi / 2.0f},  {{0.0f, -1.0f}, {-1.0f, 0.0f}, -kPi / 2.0f},
        {{0.0f, -1.0f}, {0.0f, -5.0f}, 0.0f},       {{0.0f, -1.0f}, {0.0f, 1.0f}, kPi},
        {{0.0f, 0.0f}, {1.0f, 0.0f}, 0.0f},         {{3.0f, 4.0f}, {3.0f, 4.0f}, 0.0f},
        {{0.156f, 0.184f}, {0.156f, 0.184f}, 0.0f},
    };
    for (const SRow& row : rows)
    {
        const float angle = vec2::GetAngleTo(row.m_From, row.m_To);
        EXPECT_FALSE(std::isnan(angle));
        EXPECT_NEAR(angle, row.m_Angle, 1e-4f) << row.m_To.x << "," << row.m_To.y;
    }
}

// The arrow turns toward the hint's object at its speed, stands still, then trembles within its bounds; a
// zero turn takes no time even at speed 0, and a map or hook hint leaves the arrow where it is.
TEST(HintCompass, TheArrowTurnsRestsAndTrembles)
{
    SHintsWorld w;
    auto compass = w.Make<CHintCompass>("Compass");
    auto arrow = w.Make<CPanel>("Arrow", compass);
    EditField(*compass, "Arrow panel", RefOf(*arrow));
    EditField(*compass, "Rotation speed", "0.25");
    EditField(*compass, "Stand still time", "1");
    auto lever = w.MakeClickable("Lever");
    lever->SetPosition(vec2{100.0f, 0.0f});
    auto hint = std::make_shared<SHintData>();
    hint->m_Kind = kHintUse;
    hint->m_Target = lever;
    compass->PointAtHint(hint);
    // A quarter turn at a quarter circle per second.
    EXPECT_NEAR(compass->GetTurnDuration(), 1.0f, 1e-4f);
    compass->Update(0.5f);
    EXPECT_NEAR(arrow->GetRotation(), kPi / 4.0f, 1e-4f);
    compass->Update(0.6f);
    EXPECT_NEAR(arrow->GetRotation(), kPi / 2.0f, 1e-4f);
    compass->Update(0.5f);
    EXPECT_NEAR(arrow->GetRotation(), kPi / 2.0f, 1e-4f) << "standing still";
    compass->Update(0.6f);
    compass->Update(0.1f);
    EXPECT_NEAR(arrow->GetRotation(), kPi / 2.0f, 0.1f) << "trembling, within a radian a second";

    for (int32_t kind : {kHintMap, kHintHook, kHintItemOnHook, kHintItemV2OnHook})
    {
        auto other = std::make_shared<SHintData>();
        other->m_Kind = kind;
        other->m_Target = lever;
        compass->PointAt(100.0f, 0.0f);
        const float duration = compass->GetTurnDuration();
        compass->PointAtHint(other);
        EXPECT_FLOAT_EQ(compass->GetTurnDuration(), duration) << kind;
    }

    EditField(*compass, "Rotation speed", "0");
    arrow->SetRotation(0.0f);
    compass->PointAt(0.0f, -100.0f);
    EXPECT_FLOAT_EQ(compass->GetTurnDuration(), 0.0f) << "no turn, no time, not a NaN";
}

// The tremble draws from a stream of its own: frames of trembling leave the game's shared sequence where it
// was (the fireflies' phases after a wait at the compass), and draws of the game between the frames (a song's
// pause, whenever the sound card ends the song before) leave the tremble as it was.
TEST(HintCompass, TheTrembleNeitherMovesNorFollowsTheSharedRandomSequence)
{
    SHintsWorld w;
    auto compass = w.Make<CHintCompass>("Compass");
    auto arrow = w.Make<CPanel>("Arrow", compass);
    EditField(*compass, "Arrow panel", RefOf(*arrow));
    EditField(*compass, "Stand still time", "0");
    NiloSrand(99);
    const int32_t sharedFirst = NiloRand();
    const auto tremble = [&](int sharedDrawsBetweenFrames)
    {
        NiloSrand(ERandomStream::HintCompass, 5);
        NiloSrand(99);
        arrow->SetRotation(0.0f);
        // Straight up: no turn, so the arrow trembles from the first frame.
        compass->PointAt(arrow->GetPositionAbsolute().x, arrow->GetPositionAbsolute().y - 100.0f);
        std::vector<float> rotations;
        for (int frame = 0; frame < 20; ++frame)
        {
            for (int i = 0; i < sharedDrawsBetweenFrames; ++i)
                NiloRand();
            compass->Update(0.1f);
            rotations.push_back(arrow->GetRotation());
        }
        return rotations;
    };
    const std::vector<float> alone = tremble(0);
    EXPECT_EQ(NiloRand(), sharedFirst) << "twenty frames of trembling drew nothing of the shared sequence";
    EXPECT_NE(alone.back(), 0.0f) << "it trembled";
    EXPECT_EQ(tremble(3), alone);
}
} // namespace Tovra::Test
