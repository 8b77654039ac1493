// The hint presentation: clones of the hint scenarios under "HintTempObjectsParent" kept on their objects,
// flights on layer 13 in place of the scenarios, the length of a floating effect, chained delays, the stop
// of everything, the inventory's part in an item hint, and what each kind leaves of the last hint point.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/Source/GameObjects/Actions/CShowAction.h"
#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/HUD/CPAHintLogic.h"
#include "core/Source/GameObjects/Switchers/CGameSwitchers.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Objects/CKey.h"
#include "core/Source/Objects/CMultiFlight.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/support/HierarchyHolder.h"
#include "tests/hints/HintsTestSupport.h"

namespace Tovra::Test
{
namespace
{
// A widget that counts how often it was written out: each copy of an effect that holds it is made from its
// saved form.
class CSaveCountingWidget : public CWidget
{
    TV_RTTI_CLASS(CSaveCountingWidget, CWidget)

public:
    bool SaveLegacy(IStreamWriter& writer, uint32_t& count) override
    {
        ++m_Saved;
        return CWidget::SaveLegacy(writer, count);
    }
    int m_Saved = 0;
};
TV_RTTI_IMPLEMENT(CSaveCountingWidget, 0)
bool CSaveCountingWidget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// A hint scenario as content builds it: a first track that moves a widget from one key to the next in a
// second.
template <class TSparkle = CWidget>
std::shared_ptr<CScenario> MakeHintScenario(SHintsWorld& w, const std::string& name,
                                            const std::shared_ptr<CHierarchyObject>& parent)
{
    auto scenario = w.Make<CScenario>(name, parent);
    auto sparkle = w.Make<TSparkle>(name + "Sparkle", scenario);
    auto track = w.Make<CTrack>("Move", scenario);
    EditField(*track, "Object", RefOf(*sparkle));
    EditField(*track, "Property", "Transformation.Position");
    for (const char* time : {"0", "1"})
        EditField(*w.Make<CKeyVec2>(std::string("At") + time, track), "Time Offset", time);
    return scenario;
}

// A HUD under its own parent, the hint system with an "AE hint scenario" and whatever the setup adds.
struct SPresentationRig
{
    explicit SPresentationRig(SHintsWorld& w, const std::function<void(CHintSystem&)>& more = {})
    {
        hudParent = w.Make<CHierarchyObject2D>("HudRoot");
        hud = w.Make<CHUD>("HUD", hudParent);
        hud->OnLoad();
        templates = w.Make<CHierarchyObject>("Templates");
        ae = MakeHintScenario(w, "AEHint", templates);
        hints = w.MakeHintSystem(
            [&](CHintSystem& system)
            {
                EditField(system, "AE hint scenario", RefOf(*ae));
                if (more)
                    more(system);
            });
    }
    std::shared_ptr<CHierarchyObject> TempParent() const
    {
        return hudParent->FindChild("HintTempObjectsParent");
    }

    std::shared_ptr<CHierarchyObject2D> hudParent;
    std::shared_ptr<CHUD> hud;
    std::shared_ptr<CHierarchyObject> templates;
    std::shared_ptr<CScenario> ae;
    std::shared_ptr<CHintSystem> hints;
};

std::vector<std::shared_ptr<CScenario>> ScenariosUnder(const std::shared_ptr<CHierarchyObject>& parent)
{
    std::vector<std::shared_ptr<CScenario>> found;
    for (uint32_t i = 0; parent && i < parent->GetChildCount(); ++i)
    {
        if (std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(parent->GetChild(i)))
            found.push_back(scenario);
    }
    return found;
}

float KeyTime(const CScenario& scenario, uint32_t key)
{
    float time = -1.0f;
    scenario.GetTrack(0)->GetKeyTime(key, time);
    return time;
}
} // namespace

// Without floating effects the hint's scenario plays as a clone under "HintTempObjectsParent", beside the
// HUD, and its widget stays on the object as it moves.
TEST(HintPresentation, APlainEffectPlaysUnderTheTemporaryParentAndFollowsItsObject)
{
    SHintsWorld w;
    SPresentationRig rig(w);
    auto lever = w.MakeClickable("Lever");
    lever->SetPosition(vec2{300.0f, 200.0f});
    vec2 unused;
    TakeLastHintPoint(unused);
    rig.hints->ShowHint();
    std::shared_ptr<CHierarchyObject> parent = rig.TempParent();
    ASSERT_TRUE(parent);
    EXPECT_EQ(rig.hints->GetHintTempObjectsParent(), parent);
    const std::vector<std::shared_ptr<CScenario>> clones = ScenariosUnder(parent);
    ASSERT_EQ(clones.size(), 1u);
    EXPECT_TRUE(clones[0]->IsPlaying());
    auto sparkle = DynamicCast<CHierarchyObject2D>(clones[0]->GetTrack(0)->GetTarget());
    ASSERT_TRUE(sparkle);
    EXPECT_NE(sparkle->GetParentPtr(), rig.ae.get()) << "the clone animates its own copy";
    lever->SetPosition(vec2{320.0f, 260.0f});
    rig.hints->Update(0.0f);
    EXPECT_EQ(sparkle->GetPositionAbsolute(), (vec2{320.0f, 260.0f}));
    vec2 point;
    ASSERT_TRUE(TakeLastHintPoint(point));
    EXPECT_EQ(point, (vec2{300.0f, 200.0f}));
}

// A hint on something outside the scene's view moves the view to it: a quarter of a second later the view
// holds the object, with room around it.
TEST(HintPresentation, TheCameraBringsTheHintedObjectIntoView)
{
    SHintsWorld w;
    SPresentationRig rig(w);
    auto scene = w.Make<CBaseScene2D>("Wide");
    scene->SetViewPosition(vec2{0.0f, 0.0f});
    scene->SetViewSize(vec2{512.0f, 384.0f});
    auto lever = w.MakeClickable("Lever", scene);
    lever->SetPosition(vec2{900.0f, 700.0f});
    const auto holds = [](const rect& r, const vec2& p)
    { return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom; };
    ASSERT_FALSE(holds(scene->GetVisibleRect(), vec2{900.0f, 700.0f}));
    vec2 unused;
    TakeLastHintPoint(unused);
    rig.hints->ShowHint();
    for (int frame = 0; frame < 30; ++frame)
        scene->Update(1.0f / 60.0f);
    EXPECT_TRUE(holds(scene->GetVisibleRect(), vec2{900.0f, 700.0f}))
        << scene->GetViewPosition().x << "," << scene->GetViewPosition().y << " " << scene->GetViewSize().x;
}

// With floating effects and a multi-flight set, a clone of the flight flies instead, on layer 13 in the first
// scene of the location, and no scenario plays.
TEST(HintPresentation, AFlightReplacesTheScenariosOnLayerThirteen)
{
    SHintsWorld w;
    auto scene = w.Make<CBaseScene2D>("Scene");
    auto flight = w.Make<CMultiFlight>("Flight");
    SPresentationRig rig(w,
                         [&](CHintSystem& system)
                         {
                             EditField(system, "Floating Hint Effect", "1");
                             EditField(system, "Multi Flights.AE", RefOf(*flight));
                         });
    auto marker = w.Make<CHierarchyObject2D>("Marker");
    EditField(*rig.hints, "Hint Start Marker", RefOf(*marker));
    rig.hints->OnLoad();
    w.MakeClickable("Lever", scene);
    rig.hints->ShowHint();
    ASSERT_EQ(scene->GetChildCount(), 2u);
    auto clone = DynamicCast<CMultiFlight>(scene->GetChild(1));
    ASSERT_TRUE(clone);
    EXPECT_TRUE(clone->IsStarted());
    EXPECT_EQ(clone->GetLayer(), CHintSystem::kFlightLayer);
    EXPECT_TRUE(ScenariosUnder(rig.TempParent()).empty()) << "the fallback scenario is not played";
}

// A floating effect lasts the distance at the effect's speed, never less than its shortest time: at speed
// 100, 10 units take 1 s and 500 units 5 s; it reaches its target at that time.
TEST(HintPresentation, AFloatingEffectTakesTheDistanceAtItsSpeed)
{
    struct SRow
    {
        float m_Distance;
        float m_Seconds;
    };
    for (const SRow& row : {SRow{10.0f, 1.0f}, SRow{500.0f, 5.0f}})
    {
        SHintsWorld w;
        SPresentationRig rig(w, [](CHintSystem& system) { EditField(system, "Floating Hint Effect", "1"); });
        auto start = w.Make<CHierarchyObject2D>("Start");
        auto target = w.Make<CHierarchyObject2D>("Target");
        target->SetPosition(vec2{row.m_Distance, 0.0f});
        SHintPresentation& presentation = rig.hints->GetPresentation();
        const float arrival = presentation.PlayFloatingEffectBetween(reference_ptr<CHierarchyObject>(rig.ae),
                                                                     target, start, 0.0f);
        EXPECT_NEAR(arrival, row.m_Seconds, 1e-4f) << row.m_Distance;
        std::vector<std::shared_ptr<CScenario>> clones = ScenariosUnder(rig.TempParent());
        ASSERT_EQ(clones.size(), 1u);
        EXPECT_NEAR(clones[0]->UpdateDuration(), row.m_Seconds, 1e-4f);
        EXPECT_NEAR(KeyTime(*clones[0], 1), row.m_Seconds, 1e-4f);
        EXPECT_TRUE(clones[0]->IsPlaying());
        EXPECT_EQ(presentation.GetKeyFollowers().size(), 2u) << "both ends follow their objects";
    }
}

// A floating scenario whose keys all lie at 0 s lasts no time: its key keeps that time (the scaling would
// divide by the length) and the effect arrives at once.
TEST(HintPresentation, AFloatingEffectOfNoLengthKeepsItsKeyTime)
{
    SHintsWorld w;
    SPresentationRig rig(w, [](CHintSystem& system) { EditField(system, "Floating Hint Effect", "1"); });
    std::shared_ptr<CKeyVec2> last = DynamicCast<CKeyVec2>(rig.ae->GetTrack(0)->GetKey(1));
    ASSERT_TRUE(last);
    EditField(*last, "Time Offset", "0");
    auto start = w.Make<CHierarchyObject2D>("Start");
    auto target = w.Make<CHierarchyObject2D>("Target");
    target->SetPosition(vec2{300.0f, 0.0f});
    const float arrival = rig.hints->GetPresentation().PlayFloatingEffectBetween(
        reference_ptr<CHierarchyObject>(rig.ae), target, start, 0.0f);
    EXPECT_EQ(arrival, 0.0f);
    std::vector<std::shared_ptr<CScenario>> clones = ScenariosUnder(rig.TempParent());
    ASSERT_EQ(clones.size(), 1u);
    EXPECT_EQ(KeyTime(*clones[0], 1), 0.0f);
}

// The effects on several objects chain: each waits for the last one's arrival, which already counts the
// last delay; stopping cancels the waiting ones and fades the rest over 0.7 s.
TEST(HintPresentation, ChainedEffectsWaitForEachOtherAndAStopCancelsThem)
{
    SHintsWorld w;
    SPresentationRig rig(w, [](CHintSystem& system) { EditField(system, "Floating Hint Effect", "1"); });
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    for (int i = 0; i < 3; ++i)
    {
        auto object = w.Make<CHierarchyObject2D>("Spot" + std::to_string(i));
        object->SetPosition(vec2{10.0f * static_cast<float>(i), 0.0f});
        objects.push_back(object);
    }
    rig.hints->ShowHintOnObjects(objects, false);
    EXPECT_TRUE(rig.hints->GetPresentation().HasDelayedPlays());
    float remaining = 0.0f;
    EXPECT_TRUE(rig.hints->IsAnimating(remaining));
    // Every effect takes its shortest time, 1 s: the delays are 0, 1 and 1 + (1 + 1) = 3.
    std::vector<std::shared_ptr<CScenario>> clones = ScenariosUnder(rig.TempParent());
    ASSERT_EQ(clones.size(), 3u);
    EXPECT_TRUE(clones[0]->IsPlaying());
    EXPECT_FALSE(clones[1]->IsPlaying());
    rig.hints->Update(1.05f);
    EXPECT_TRUE(clones[1]->IsPlaying());
    rig.hints->Update(1.0f);
    EXPECT_FALSE(clones[2]->IsPlaying())
        << "still waiting: its delay grew by the last arrival and the last delay";
    rig.hints->StopHintEffects();
    EXPECT_FALSE(rig.hints->GetPresentation().HasDelayedPlays());
    auto sparkle = DynamicCast<CWidget>(clones[1]->GetTrack(0)->GetTarget());
    ASSERT_TRUE(sparkle);
    EXPECT_TRUE(sparkle->IsForceColor());
    rig.hints->Update(5.0f);
    EXPECT_FALSE(clones[2]->IsPlaying()) << "the stop cancelled the waiting play";
    EXPECT_TRUE(ScenariosUnder(rig.TempParent()).empty()) << "the faded ones are gone";
}

// The effect a hint plays on several objects, along the objects or from the button, is written out once for
// all its copies, and each copy is still one of its own: its own identifiers and its own widget on the way.
TEST(HintPresentation, EffectsOnSeveralObjectsAreCopiedFromOneSavedForm)
{
    for (bool fromButton : {false, true})
    {
        SCOPED_TRACE(fromButton ? "from the button" : "along the objects");
        SHintsWorld w;
        std::shared_ptr<CScenario> effect;
        SPresentationRig rig(w,
                             [&](CHintSystem& system)
                             {
                                 EditField(system, "Floating Hint Effect", "1");
                                 effect = MakeHintScenario<CSaveCountingWidget>(w, "Counted", w.Root());
                                 EditField(system, "AE hint scenario", RefOf(*effect));
                             });
        auto sparkle = DynamicCast<CSaveCountingWidget>(effect->FindChild("CountedSparkle"));
        ASSERT_TRUE(sparkle);
        std::vector<std::shared_ptr<CHierarchyObject>> objects;
        for (int i = 0; i < 3; ++i)
        {
            auto object = w.Make<CHierarchyObject2D>("Spot" + std::to_string(i));
            object->SetPosition(vec2{100.0f * static_cast<float>(i), 50.0f});
            objects.push_back(object);
        }
        rig.hints->ShowHintOnObjects(objects, fromButton);
        EXPECT_EQ(sparkle->m_Saved, 1);
        const std::vector<std::shared_ptr<CScenario>> clones = ScenariosUnder(rig.TempParent());
        ASSERT_EQ(clones.size(), 3u);
        std::vector<CHierarchyObject*> sparkles;
        for (const std::shared_ptr<CScenario>& clone : clones)
        {
            EXPECT_NE(clone->GetGuid(), effect->GetGuid());
            CHierarchyObject* moved = clone->GetTrack(0)->GetTarget().get();
            ASSERT_NE(moved, nullptr);
            EXPECT_EQ(moved->GetParentPtr(), clone.get()) << "each copy moves its own widget";
            sparkles.push_back(moved);
        }
        EXPECT_NE(clones[0]->GetGuid(), clones[1]->GetGuid());
        EXPECT_NE(sparkles[0], sparkles[2]);
        // A hint played on one object afterwards saves the effect afresh: it may have changed meanwhile.
        rig.hints->GetPresentation().PlayFloatingEffectBetween(reference_ptr<CHierarchyObject>(effect), objects[0],
                                                                nullptr, 0.0f);
        EXPECT_EQ(sparkle->m_Saved, 2);
    }
}

// A hint on several objects from the button starts its effects at the button only when they fly and there is a
// button to fly from. Otherwise it plays what the hint along the objects plays: the same copies, the same keys,
// the same lengths and the same waits.
TEST(HintPresentation, AHintFromTheButtonDiffersOnlyWhereAFloatingEffectHasAButtonToStartAt)
{
    struct SPlayed
    {
        std::string m_Name;
        std::vector<vec2> m_Keys;
        float m_Length = 0.0f;
        bool m_Playing = false;
        bool operator==(const SPlayed&) const = default;
    };
    const struct
    {
        const char* m_Name;
        bool m_Floating;
        bool m_Button;
        bool m_Differs;
    } cases[] = {
        {"plain effects, a button", false, true, false},
        {"floating effects, no button", true, false, false},
        {"floating effects, a button", true, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        const auto play = [&c](bool fromButton)
        {
            SHintsWorld w;
            std::shared_ptr<CWidget> button;
            SPresentationRig rig(w,
                                 [&](CHintSystem& system)
                                 {
                                     EditField(system, "Floating Hint Effect", c.m_Floating ? "1" : "0");
                                     if (!c.m_Button)
                                         return;
                                     button = w.Make<CWidget>("HintButton");
                                     button->SetPosition(vec2{-400.0f, 300.0f});
                                     EditField(system, "Hint button", RefOf(*button));
                                 });
            std::vector<std::shared_ptr<CHierarchyObject>> objects;
            for (int i = 0; i < 3; ++i)
            {
                auto object = w.Make<CHierarchyObject2D>("Spot" + std::to_string(i));
                object->SetPosition(vec2{150.0f * static_cast<float>(i), 40.0f});
                objects.push_back(object);
            }
            rig.hints->ShowHintOnObjects(objects, fromButton);
            // Half a second on: which of the waiting copies have started tells the waits apart.
            rig.hints->Update(0.5f);
            std::vector<SPlayed> played;
            for (const std::shared_ptr<CScenario>& clone : ScenariosUnder(rig.TempParent()))
            {
                SPlayed seen{clone->GetName(), {}, clone->UpdateDuration(), clone->IsPlaying()};
                const std::shared_ptr<CTrack> track = clone->GetTrack(0);
                for (uint32_t k = 0; track && k < track->GetKeyCount(); ++k)
                {
                    if (std::shared_ptr<CKeyVec2> key = DynamicCast<CKeyVec2>(track->GetKey(k)))
                        seen.m_Keys.push_back(key->GetValue());
                }
                played.push_back(std::move(seen));
            }
            return played;
        };
        const std::vector<SPlayed> along = play(false);
        const std::vector<SPlayed> fromButton = play(true);
        ASSERT_EQ(along.size(), 3u);
        ASSERT_EQ(fromButton.size(), 3u);
        EXPECT_EQ(along != fromButton, c.m_Differs);
        if (c.m_Differs)
            EXPECT_EQ(fromButton[0].m_Keys.front(), (vec2{-400.0f, 300.0f})) << "the first starts at the button";
    }
}

// What a copy of an effect is made of, as far as a game sees it: names, where its track points, where the
// moved widget stands.
struct SCopySeen
{
    std::string m_Name;
    std::string m_Sparkle;
    bool m_MovesItsOwn = false;
    vec2 m_Position{0.0f, 0.0f};
};

std::vector<SCopySeen> CopiesSeen(const std::vector<std::shared_ptr<CScenario>>& clones)
{
    std::vector<SCopySeen> seen;
    for (const std::shared_ptr<CScenario>& clone : clones)
    {
        SCopySeen copy;
        copy.m_Name = clone->GetName();
        auto moved = DynamicCast<CHierarchyObject2D>(clone->GetTrack(0)->GetTarget());
        if (moved)
        {
            copy.m_Sparkle = moved->GetName();
            copy.m_MovesItsOwn = moved->GetParentPtr() == clone.get();
            copy.m_Position = moved->GetPositionAbsolute();
        }
        seen.push_back(copy);
    }
    return seen;
}

// Without the floating effect the hint's scenario is played on each object at once. Its copies are read from
// one saved form while every copy keeps to itself, and are the copies the effect played on each object one at
// a time gives: the same names, each moving a widget of its own, placed alike, identifiers of their own. A
// copy that may reach further, through an action or a track moving something outside it, or an effect saved
// beside the place of its copies under a passing name, has the effect saved afresh for each copy.
TEST(HintPresentation, PlainEffectsOnSeveralObjectsAreTheCopiesOneAtATimeGives)
{
    enum class EReach
    {
        Itself,
        Action,
        OutsideTrack,
        BesideItsCopies
    };
    const struct
    {
        const char* m_Name;
        EReach m_Reach;
        int m_Objects;
        int m_SavesInBatch;
    } cases[] = {
        {"one object", EReach::Itself, 1, 1},
        {"two objects", EReach::Itself, 2, 1},
        {"five objects", EReach::Itself, 5, 1},
        {"an action in the copy", EReach::Action, 3, 3},
        {"a track moving something outside", EReach::OutsideTrack, 3, 3},
        {"the effect beside its copies", EReach::BesideItsCopies, 3, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        const auto run = [&c](bool batch, int& saves) -> std::vector<SCopySeen>
        {
            SHintsWorld w;
            std::shared_ptr<CScenario> effect;
            SPresentationRig rig(w,
                                 [&](CHintSystem& system)
                                 {
                                     EditField(system, "Floating Hint Effect", "0");
                                     effect = MakeHintScenario<CSaveCountingWidget>(w, "Counted", w.Root());
                                     EditField(system, "AE hint scenario", RefOf(*effect));
                                 });
            auto sparkle = DynamicCast<CSaveCountingWidget>(effect->FindChild("CountedSparkle"));
            if (c.m_Reach == EReach::Action)
                w.Make<CShowAction>("OnShow_Show", sparkle);
            if (c.m_Reach == EReach::OutsideTrack)
            {
                auto outside = w.Make<CWidget>("Outside");
                auto track = w.Make<CTrack>("MoveOutside", effect);
                EditField(*track, "Object", RefOf(*outside));
                EditField(*track, "Property", "Transformation.Position");
            }
            if (c.m_Reach == EReach::BesideItsCopies)
                EXPECT_TRUE(effect->MoveTo(rig.hints->GetHintTempObjectsParent(), false));
            std::vector<std::shared_ptr<CHierarchyObject>> objects;
            for (int i = 0; i < c.m_Objects; ++i)
            {
                auto object = w.Make<CHierarchyObject2D>("Spot" + std::to_string(i));
                object->SetPosition(vec2{100.0f * static_cast<float>(i), 50.0f});
                objects.push_back(object);
            }
            if (batch)
                rig.hints->ShowHintOnObjects(objects, false);
            for (size_t i = 0; !batch && i < objects.size(); ++i)
                rig.hints->GetPresentation().PlayFloatingEffectBetween(
                    reference_ptr<CHierarchyObject>(effect), objects[i], nullptr, 0.0f);
            saves = sparkle->m_Saved;
            std::vector<std::shared_ptr<CScenario>> clones = ScenariosUnder(rig.TempParent());
            std::erase(clones, effect);
            std::vector<NILO_GUID> ids{effect->GetGuid()};
            for (const std::shared_ptr<CScenario>& clone : clones)
            {
                EXPECT_TRUE(clone->IsPlaying());
                EXPECT_EQ(std::find(ids.begin(), ids.end(), clone->GetGuid()), ids.end())
                    << clone->GetName() << " has an identifier taken";
                ids.push_back(clone->GetGuid());
            }
            return CopiesSeen(clones);
        };
        int batchSaves = 0;
        int singleSaves = 0;
        const std::vector<SCopySeen> batch = run(true, batchSaves);
        const std::vector<SCopySeen> single = run(false, singleSaves);
        ASSERT_EQ(batch.size(), static_cast<size_t>(c.m_Objects));
        EXPECT_EQ(singleSaves, c.m_Objects);
        EXPECT_EQ(batchSaves, c.m_SavesInBatch);
        for (size_t i = 0; i < batch.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(batch[i].m_Name, single[i].m_Name);
            EXPECT_EQ(batch[i].m_Sparkle, single[i].m_Sparkle);
            EXPECT_TRUE(batch[i].m_MovesItsOwn);
            EXPECT_EQ(batch[i].m_Position, single[i].m_Position);
        }
    }
}

// A stopped effect would never finish and delete itself: it fades out over 0.7 s and its clone then leaves the
// temporary parent, so that neither the HUD nor a saved game keeps it, and the next hint's effect is the one
// there. A clone played again before the fade is over is left to finish by itself.
TEST(HintPresentation, AStoppedEffectLeavesTheTemporaryParentOnceItHasFadedOut)
{
    SHintsWorld w;
    SPresentationRig rig(w);
    auto spot = w.Make<CHierarchyObject2D>("Spot");
    rig.hints->GetPresentation().PlayFloatingEffectBetween(reference_ptr<CHierarchyObject>(rig.ae), spot, nullptr,
                                                           0.0f);
    rig.hints->GetPresentation().PlayFloatingEffectBetween(reference_ptr<CHierarchyObject>(rig.ae), spot, nullptr,
                                                           0.0f);
    std::vector<std::shared_ptr<CScenario>> clones = ScenariosUnder(rig.TempParent());
    ASSERT_EQ(clones.size(), 2u);
    rig.hints->Update(0.25f);
    rig.hints->StopHintEffects();
    EXPECT_FALSE(clones[0]->IsPlaying());
    EXPECT_TRUE(rig.hints->GetPresentation().HasStoppedClones());
    auto sparkle = DynamicCast<CWidget>(clones[0]->GetTrack(0)->GetTarget());
    ASSERT_TRUE(sparkle);
    EXPECT_TRUE(sparkle->IsForceColor());
    clones[1]->Play();
    rig.hints->Update(0.6f);
    EXPECT_EQ(ScenariosUnder(rig.TempParent()).size(), 2u) << "still fading out";
    rig.hints->Update(0.15f);
    EXPECT_EQ(ScenariosUnder(rig.TempParent()), std::vector<std::shared_ptr<CScenario>>{clones[1]})
        << "the stopped one is gone, the one played again plays on";
    EXPECT_FALSE(rig.hints->GetPresentation().HasStoppedClones());
    EXPECT_TRUE(clones[1]->IsPlaying());

    // A stop while the game fast-forwards removes the stopped clones at once.
    rig.hints->StopHintEffects();
    rig.hints->FastForward();
    EXPECT_TRUE(ScenariosUnder(rig.TempParent()).empty());
}

// A game saved while a stopped effect fades out: once loaded, nothing would ever remove the copy (the fade and
// its removal are not saved), so it must not be in the save; the effect still playing is, and the stopped one
// still fades out and leaves the running game.
TEST(HintPresentation, AGameSavedWhileAStoppedEffectFadesOutLeavesItOut)
{
    SHintsWorld w;
    SPresentationRig rig(w);
    auto spot = w.Make<CHierarchyObject2D>("Spot");
    rig.hints->GetPresentation().PlayFloatingEffectBetween(reference_ptr<CHierarchyObject>(rig.ae), spot, nullptr,
                                                           0.0f);
    rig.hints->StopHintEffects();
    rig.hints->GetPresentation().PlayFloatingEffectBetween(reference_ptr<CHierarchyObject>(rig.ae), spot, nullptr,
                                                           0.0f);
    std::vector<std::shared_ptr<CScenario>> clones = ScenariosUnder(rig.TempParent());
    ASSERT_EQ(clones.size(), 2u);
    ASSERT_FALSE(clones[0]->IsPlaying());
    ASSERT_TRUE(clones[1]->IsPlaying());
    rig.hints->Update(0.3f);

    std::shared_ptr<IStream> memory = MemoryStream::Create("save");
    w.h->SaveToStream(StreamWriter::Create(memory, false));
    const std::string bytes(reinterpret_cast<const char*>(memory->GetData()), memory->GetSize());
    EXPECT_EQ(ScenariosUnder(rig.TempParent()).size(), 2u) << "the save leaves the running game as it is";

    {
        SHierarchyHolder loaded("loaded");
        loaded->LoadBinary(StreamReader::Create(MemoryStream::CreateFromData(
                                                    bytes.data(), static_cast<uint32_t>(bytes.size()), false, true,
                                                    "saved game"),
                                                true),
                           true, nullptr);
        std::shared_ptr<CHierarchyObject> parent = FindObjectNamed<CHierarchyObject>(*loaded.m_Hierarchy,
                                                                                     "HintTempObjectsParent");
        ASSERT_TRUE(parent);
        std::vector<std::shared_ptr<CScenario>> kept = ScenariosUnder(parent);
        ASSERT_EQ(kept.size(), 1u) << "only the effect still playing is saved";
        EXPECT_TRUE(kept[0]->IsPlaying()) << "the saved copy is the one that plays";
    }

    rig.hints->Update(0.5f);
    EXPECT_EQ(ScenariosUnder(rig.TempParent()), std::vector<std::shared_ptr<CScenario>>{clones[1]})
        << "the stopped one has faded out and gone";
}

// An item hint with the item in the bar shows the bar at the item and fires its "OnHint" before the effect.
TEST(HintPresentation, AnItemHintShowsTheItemInTheBarFirst)
{
    SHintsWorld w;
    SPresentationRig rig(w);
    w.MakeInventory();
    auto key = w.CollectItem("Key");
    w.Make<CJournalListAction>("OnHint_Journal", w.m_Inventory)->m_List = "OnHint";
    auto door = w.MakeItemTaker("Door", key);
    door->SetPosition(vec2{400.0f, 100.0f});
    HintsJournal().clear();
    rig.hints->ShowHint();
    ASSERT_FALSE(rig.hints->GetFoundHints().empty());
    EXPECT_EQ(rig.hints->GetFoundHints().back()->m_Kind, kHintItemOnObject);
    EXPECT_EQ(HintsJournalLines("actions OnHint"), (std::vector<std::string>{"actions OnHint"}));
    vec2 point;
    ASSERT_TRUE(TakeLastHintPoint(point));
    EXPECT_EQ(point, (vec2{400.0f, 100.0f})) << "the point is the target's";
}

// Hook hints and the minigame's own hint leave the last hint point as it was.
TEST(HintPresentation, HookAndMinigameHintsSetNoHintPoint)
{
    SHintsWorld w;
    SPresentationRig rig(w);
    auto hook = w.Make<CTestHintHook>("BookHook");
    hook->m_Use = true;
    vec2 point;
    TakeLastHintPoint(point);
    rig.hints->ShowHint();
    EXPECT_EQ(HintsJournalLines("hook shows"), (std::vector<std::string>{"hook shows BookHook"}));
    EXPECT_FALSE(TakeLastHintPoint(point));
    hook->m_Use = false;
    w.Make<CBaseMinigame>("Clock")->LaunchGame();
    rig.hints->ShowHint();
    ASSERT_EQ(rig.hints->GetFoundHints().back()->m_Kind, kHintMinigame);
    EXPECT_FALSE(TakeLastHintPoint(point));
}

// A door hint without a flight puts the door's hint image on the scenario's panel and keeps both ends of its
// track on the door.
TEST(HintPresentation, ADoorHintCarriesItsImageOnItsPanel)
{
    SHintsWorld w;
    auto templates = w.Make<CHierarchyObject>("DoorTemplates");
    auto scenario = w.Make<CScenario>("DoorHint", templates);
    auto panel = w.Make<CPanel>("DoorPanel", scenario);
    auto track = w.Make<CTrack>("Move", scenario);
    EditField(*track, "Object", RefOf(*panel));
    EditField(*track, "Property", "Transformation.Position");
    for (const char* time : {"0", "1"})
        EditField(*w.Make<CKeyVec2>(std::string("At") + time, track), "Time Offset", time);
    SPresentationRig rig(w, [&](CHintSystem& system)
                         { EditField(system, "Location switcher hint scenario", RefOf(*scenario)); });
    SHintsWorld::SLocation library = w.MakeLocation("Library");
    auto door = w.MakeSwitcher<CLocationSwitcher>("ToLibrary", library.m_Node);
    EditField(*door, "Logic.Hint Image", "door_hint.png");
    auto book = library.Make<CActiveElement>("Book");
    w.AddProgress(book, "OnUse");
    EditField(*book, "Logic.Hint text on switcher", "A book waits in the library");
    rig.hints->ShowHint();
    std::vector<std::shared_ptr<CScenario>> clones = ScenariosUnder(rig.TempParent());
    ASSERT_EQ(clones.size(), 1u);
    auto shown = DynamicCast<CPanel>(clones[0]->GetTrack(0)->GetTarget());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetTextureName(), "door_hint.png");
    EXPECT_EQ(rig.hints->GetPresentation().GetKeyFollowers().size(), 2u);
}
} // namespace Tovra::Test
