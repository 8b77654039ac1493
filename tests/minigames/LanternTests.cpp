// The lantern: the shuffle away from home, the click turn at its speed (the position moving last), drags
// that snap to the nearest step (and back, and below zero), the rotation sound's spacing, a solve by clicks,
// the skip that turns the pieces home after the finish, a saved shuffle, damaged counts and speeds, and the
// step that content turns a part by, through its reflected function.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "Include/RTTI/Function.h"
#include "core/Source/Minigames/Lantern/CLanternMinigame.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
using Lines = std::vector<std::string>;
constexpr float kPi = 3.1415927f;
constexpr float kDegree = kPi / 180.0f;

float Wrapped(float angle)
{
    const float turn = 2.0f * kPi;
    float wrapped = std::fmod(angle, turn);
    return wrapped < 0.0f ? wrapped + turn : wrapped;
}

// Three six-state parts round (100, 100), the third nested below the second.
struct SLantern
{
    SLantern()
    {
        h.Hear(m_Game, {"OnSkipped", "OnFinished"});
        for (int i = 0; i < 3; ++i)
        {
            std::shared_ptr<CHierarchyObject> parent = m_Game;
            if (i == 2)
                parent = m_Parts[1];
            m_Parts.push_back(h.Make<CLanternPart>("Part" + std::to_string(i), parent));
        }
        m_Parts[0]->SetPosition(vec2{100.0f, 100.0f});
        m_Parts[1]->SetPosition(vec2{100.0f, 100.0f});
    }
    // Loaded and launched; the parts then stand at the positions given (0 when none is given).
    void Launch(const std::vector<int32_t>& positions = {})
    {
        m_Game->OnLoad();
        NiloSrand(7);
        m_Game->LaunchGame();
        for (size_t i = 0; i < positions.size(); ++i)
        {
            const auto& part = m_Parts[i];
            part->SetCurrentPosition(positions[i]);
            part->SetRotation(static_cast<float>(positions[i]) * 60.0f * kDegree);
        }
        MinigameJournal().clear();
    }
    void Frames(int count, float seconds = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    static SDragGestureEventInfo At(float degrees)
    {
        SDragGestureEventInfo gesture;
        gesture.position = vec2{100.0f + 100.0f * std::cos(degrees * kDegree), 100.0f + 100.0f * std::sin(degrees * kDegree)};
        return gesture;
    }
    // A drag round the centre from the right by the angle, and its snap's frames.
    void Drag(const std::shared_ptr<CLanternPart>& part, float degrees)
    {
        SDragGestureEventInfo start = At(0.0f);
        part->DragStart(start);
        SDragGestureEventInfo middle = At(degrees / 2.0f);
        part->DragUpdate(middle);
        SDragGestureEventInfo end = At(degrees);
        part->DragUpdate(end);
        part->DragEnd(end);
    }

    SMinigameWorld h;
    std::shared_ptr<CLanternMinigame> m_Game = h.Make<CLanternMinigame>("Lantern");
    std::vector<std::shared_ptr<CLanternPart>> m_Parts;
};
} // namespace

TEST(Lantern, TheFirstInitialisationTurnsEveryPartAwayFromHomeAndASavedShuffleStays)
{
    SLantern lantern;
    lantern.m_Game->OnLoad();
    ASSERT_EQ(lantern.m_Game->GetParts().size(), 3u) << "the nested part is collected too";
    NiloSrand(11);
    lantern.m_Game->LaunchGame();
    ASSERT_TRUE(lantern.m_Game->IsLoaded());
    std::vector<int32_t> positions;
    for (const auto& part : lantern.m_Parts)
    {
        const int32_t position = part->GetCurrentPosition();
        EXPECT_GE(position, 1);
        EXPECT_LE(position, 5);
        EXPECT_NEAR(part->GetRotation(), position * 60.0f * kDegree, 1e-4f);
        EXPECT_NEAR(part->GetInitialPos(), part->GetRotation(), 1e-6f);
        positions.push_back(position);
    }
    EXPECT_FALSE(lantern.m_Game->IsSolved());

    auto loaded = LoadedWorld(SavedText(lantern.h));
    auto game = FindObjectNamed<CLanternMinigame>(*loaded->m_Hierarchy, "Lantern");
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->IsLoaded());
    NiloSrand(99);
    game->LaunchGame();
    for (size_t i = 0; i < 3; ++i)
    {
        auto part = FindObjectNamed<CLanternPart>(*loaded->m_Hierarchy, "Part" + std::to_string(i));
        ASSERT_TRUE(part);
        EXPECT_EQ(part->GetCurrentPosition(), positions[i]) << i;
        EXPECT_NEAR(part->GetRotation(), positions[i] * 60.0f * kDegree, 1e-4f) << i;
    }
}

TEST(Lantern, AClickTurnsSixtyDegreesInAThirdOfASecondAndThePositionChangesLast)
{
    SLantern lantern;
    lantern.Launch({0, 1, 1});
    auto& part = lantern.m_Parts[0];
    part->FireClickEvents(CLICK_LEFT, vec2{});
    part->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_NEAR(part->GetCurrentRotate(), 60.0f * kDegree, 1e-5f) << "a click while turning adds no step";
    lantern.Frames(3);
    EXPECT_EQ(part->GetCurrentPosition(), 0) << "still turning after 0.3 s";
    EXPECT_NEAR(part->GetRotation(), 54.0f * kDegree, 1e-4f);
    lantern.Frames(1, 0.04f);
    EXPECT_EQ(part->GetCurrentPosition(), 1);
    EXPECT_NEAR(part->GetRotation(), 60.0f * kDegree, 1e-4f);
    EXPECT_FALSE(lantern.m_Game->IsAnyPartRotating());
    for (const int32_t kind : {CLICK_RIGHT, CLICK_MIDDLE})
    {
        part->FireClickEvents(kind, vec2{});
        EXPECT_FALSE(part->GetCurrentRotate() > 0.0f) << kind;
    }
}

TEST(Lantern, DragsSnapToTheNearestStepAndBelowZeroTheShortWay)
{
    struct SCase
    {
        float degrees;
        int32_t position;
        float finalDegrees;
    };
    for (const SCase c : {SCase{29.0f, 0, 0.0f}, SCase{31.0f, 1, 60.0f}, SCase{-31.0f, -1, 300.0f},
                          SCase{140.0f, 2, 120.0f}, SCase{-29.0f, 0, 0.0f}})
    {
        SCOPED_TRACE(c.degrees);
        SLantern lantern;
        lantern.Launch({0, 1, 1});
        auto& part = lantern.m_Parts[0];
        lantern.Drag(part, c.degrees);
        EXPECT_EQ(part->GetCurrentPosition(), c.position);
        EXPECT_TRUE(part->IsSnapping());
        part->FireClickEvents(CLICK_LEFT, vec2{});
        EXPECT_FALSE(part->GetCurrentRotate() > 0.0f) << "no click turn while the snap runs";
        lantern.Frames(6);
        EXPECT_FALSE(part->IsSnapping());
        EXPECT_NEAR(Wrapped(part->GetRotation() + 0.5f * kDegree), (c.finalDegrees + 0.5f) * kDegree, 1e-3f);
        EXPECT_FALSE(lantern.m_Game->IsFinished()) << "the other parts are away";
    }
}

TEST(Lantern, ADragOfAPartStillTurningFirstCompletesTheTurnAndACancelPutsItBack)
{
    SLantern lantern;
    lantern.Launch({0, 1, 1});
    auto& part = lantern.m_Parts[0];
    part->FireClickEvents(CLICK_LEFT, vec2{});
    lantern.Frames(1);
    SDragGestureEventInfo start = SLantern::At(0.0f);
    part->DragStart(start);
    EXPECT_EQ(part->GetCurrentPosition(), 1);
    EXPECT_FALSE(part->GetCurrentRotate() > 0.0f);
    SDragGestureEventInfo moved = SLantern::At(40.0f);
    part->DragUpdate(moved);
    EXPECT_NEAR(part->GetRotation(), 100.0f * kDegree, 1e-3f);
    part->DragCancel(moved);
    EXPECT_NEAR(part->GetRotation(), 60.0f * kDegree, 1e-3f);
    EXPECT_EQ(part->GetCurrentPosition(), 1);
}

TEST(Lantern, TheRotationSoundStartsAtMostOncePerSoundLength)
{
    SJournalSoundScope sounds;
    SLantern lantern;
    lantern.m_Game->SetRotationSound("Lantern_Turn");
    lantern.m_Game->SetSoundLength(0.95f);
    lantern.Launch({0, 1, 1});
    lantern.Frames(1);
    auto& part = lantern.m_Parts[0];
    SDragGestureEventInfo start = SLantern::At(0.0f);
    part->DragStart(start);
    for (int frame = 1; frame <= 25; ++frame)
    {
        lantern.Frames(1);
        SDragGestureEventInfo moved = SLantern::At(static_cast<float>(frame));
        part->DragUpdate(moved);
        part->DragUpdate(moved);
    }
    EXPECT_EQ(JournalLines("play Lantern_Turn").size(), 3u) << "at the start, after 1 s and after 2 s";
}

// Content turns a part from elsewhere (the hall clock's rod steps its hands) through the reflected function,
// as a click does but with the same refusals: not before the minigame runs, not while a turn or a drag's snap
// is on its way, not once it has finished.
TEST(Lantern, TheReflectedStepTurnsAPartAsAClickDoesAndIsRefusedWhereAClickIs)
{
    const auto step = [](const std::shared_ptr<CLanternPart>& part)
    {
        Function<void()> callable;
        part->BindFunction("TurnOneStep", callable);
        ASSERT_TRUE(callable.IsValid());
        callable.Call(std::shared_ptr<CRttiClass>());
    };
    SLantern idle;
    idle.m_Game->OnLoad();
    step(idle.m_Parts[0]);
    EXPECT_FALSE(idle.m_Parts[0]->GetCurrentRotate() > 0.0f) << "the minigame has not started";

    SLantern lantern;
    lantern.Launch({4, 5, 0});
    auto& part = lantern.m_Parts[0];
    step(part);
    step(part);
    EXPECT_NEAR(part->GetCurrentRotate(), 60.0f * kDegree, 1e-5f) << "a step while turning adds none";
    lantern.Frames(4);
    EXPECT_EQ(part->GetCurrentPosition(), 5);
    lantern.Drag(part, 31.0f);
    ASSERT_TRUE(part->IsSnapping());
    step(part);
    EXPECT_FALSE(part->GetCurrentRotate() > 0.0f) << "no step while the snap runs";
    lantern.Frames(6);
    ASSERT_EQ(part->GetCurrentPosition(), 0);
    // The second part's last step home finishes the game; a step after that is refused.
    step(lantern.m_Parts[1]);
    lantern.Frames(4);
    ASSERT_TRUE(lantern.m_Game->IsFinished());
    EXPECT_FALSE(lantern.m_Game->WasSkipped());
    step(part);
    EXPECT_FALSE(part->GetCurrentRotate() > 0.0f) << "the minigame has finished";
}

TEST(Lantern, ClicksThatBringEveryPartHomeFinishTheGameOnce)
{
    SLantern lantern;
    lantern.Launch({5, 4, 5});
    for (int round = 0; round < 2; ++round)
    {
        for (const auto& part : lantern.m_Parts)
            part->FireClickEvents(CLICK_TOUCH, vec2{});
        lantern.Frames(4);
    }
    EXPECT_FALSE(lantern.m_Game->IsFinished()) << "parts 0 and 2 went home and on again";
    SLantern solved;
    solved.Launch({5, 5, 5});
    for (const auto& part : solved.m_Parts)
        part->FireClickEvents(CLICK_LEFT, vec2{});
    solved.Frames(4);
    EXPECT_TRUE(solved.m_Game->IsFinished());
    EXPECT_FALSE(solved.m_Game->WasSkipped());
    EXPECT_TRUE(solved.m_Game->GetParts().empty());
    solved.Frames(2);
    EXPECT_EQ(JournalLines("actions On"), Lines{"actions OnFinished"});
}

TEST(Lantern, ASkipFinishesAtOnceAndThePartsTurnForwardHomeAfterwards)
{
    SLantern lantern;
    lantern.Launch({2, 0, 1});
    lantern.Drag(lantern.m_Parts[1], -31.0f);
    ASSERT_EQ(lantern.m_Parts[1]->GetCurrentPosition(), -1);
    lantern.m_Parts[2]->FireClickEvents(CLICK_LEFT, vec2{});
    lantern.m_Game->InvokeSkip();
    EXPECT_TRUE(lantern.m_Game->IsFinished());
    EXPECT_TRUE(lantern.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions On"), (Lines{"actions OnSkipped", "actions OnFinished"}));
    EXPECT_NEAR(lantern.m_Parts[1]->GetCurrentRotate(), 420.0f * kDegree, 1e-3f) << "below zero: past a full turn";
    for (const auto& part : lantern.m_Parts)
        EXPECT_TRUE(part->IsNoInput());
    float remaining = 0.0f;
    EXPECT_TRUE(lantern.m_Game->IsAnimating(remaining));
    lantern.Frames(30);
    for (const auto& part : lantern.m_Parts)
    {
        EXPECT_EQ(part->GetCurrentPosition(), 0) << part->GetName();
        EXPECT_NEAR(std::cos(part->GetRotation()), 1.0f, 1e-4f) << part->GetName();
    }
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(Lantern, DamagedCountsAndSpeedsStillTurnLandAndSkipHome)
{
    struct SCase
    {
        const char* field;
        const char* value;
    };
    for (const SCase c : {SCase{"States count", "0"}, SCase{"States count", "-3"}, SCase{"Rotate speed", "0"},
                          SCase{"Rotate speed", "-1"}, SCase{"Rotate speed", "nan"}, SCase{"Rotate speed", "1e30"}})
    {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        SLantern lantern;
        for (const auto& part : lantern.m_Parts)
            EditFieldText(*part, c.field, c.value);
        lantern.Launch();
        for (const auto& part : lantern.m_Parts)
        {
            EXPECT_TRUE(std::isfinite(part->GetRotation()));
            EXPECT_NE(part->GetCurrentPosition(), 0) << "shuffled away from home";
        }
        lantern.m_Parts[0]->FireClickEvents(CLICK_LEFT, vec2{});
        lantern.Frames(25);
        EXPECT_FALSE(lantern.m_Parts[0]->GetCurrentRotate() > 0.0f) << "the turn landed";
        lantern.m_Game->InvokeSkip();
        lantern.Frames(40);
        EXPECT_TRUE(lantern.m_Game->IsFinished());
        for (const auto& part : lantern.m_Parts)
        {
            EXPECT_EQ(part->GetCurrentPosition(), 0);
            EXPECT_TRUE(std::isfinite(part->GetRotation()));
        }
        float remaining = 0.0f;
        EXPECT_FALSE(lantern.m_Game->IsAnimating(remaining));
    }
}
} // namespace Tovra::Test
