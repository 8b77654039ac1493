// The particle effect object: playing and stopping with their events, the layer it plays on, looping and
// dying out, fast-forward, its drawables (one per emitter, placed in the object or in the scene), autostart,
// auto delete, a load of an object saved as playing, and its content check.

#include <gtest/gtest.h>

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/RTTI/IContentErrorReporter.h"
#include "newrenderer/Source/Interfaces/CGfxParticleEmitter2D.h"
#include "tests/particles/ParticleTestSupport.h"

namespace Tovra::Test
{
// Counts the effect's events through connections to its triggers.
class CEffectEventCounter : public CHierarchyObject
{
    // The macro also declares RegisterMembers, which is defined below.
    TV_RTTI_CLASS(CEffectEventCounter, CHierarchyObject)

public:
    void Played() { ++m_Played; }
    void Stopped() { ++m_Stopped; }
    void Looped() { ++m_Looped; }

    // Plain totals that are never reset, so a test compares them with all events since the counter
    // was made.
    int m_Played = 0;
    int m_Stopped = 0;
    int m_Looped = 0;
};

TV_RTTI_IMPLEMENT(CEffectEventCounter, 0)

bool CEffectEventCounter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The triggers find these functions by their text names. A name changed here must also change
    // in the connections that SCountedEffect makes.
    type->AddFunction(CreateFunction("Played", &CEffectEventCounter::Played));
    type->AddFunction(CreateFunction("Stopped", &CEffectEventCounter::Stopped));
    type->AddFunction(CreateFunction("Looped", &CEffectEventCounter::Looped));
    return true;
}

namespace
{
// Particles of a short life that one burst at the start sends out.
SEmitterDescriptor Burst(float life = 0.1f)
{
    // Three particles leave at once and, with speed 0, stay where they were born. At the default
    // life of 0.1 s they outlast about two frames of 0.05 s, after which the effect has nothing
    // left to show.
    SEmitterDescriptor emitter;
    emitter.m_ExplodeOnStart = true;
    emitter.m_MaxParticles = 3;
    emitter.m_InitialSpeed = SEffectParamFloat::Of(0.0f);
    emitter.m_LifeTime = SEffectParamFloat::Of(life);
    return emitter;
}

struct SCountedEffect : SEffectObject
{
    // The counter is created in the effect's own hierarchy and connected before a test can call
    // Play, so no event is missed. The checks use EXPECT because a fatal gtest assertion returns
    // from its function and can't be used in a constructor.
    explicit SCountedEffect(const std::string& file) : SEffectObject(file)
    {
        m_Counter = m_Holder->CreateObject<CEffectEventCounter>("Counter", nullptr);
        EXPECT_TRUE(m_Effect->ConnectUniqueTriggerTo("OnPlay", m_Counter.get(), "Played"));
        EXPECT_TRUE(m_Effect->ConnectUniqueTriggerTo("OnStop", m_Counter.get(), "Stopped"));
        EXPECT_TRUE(m_Effect->ConnectUniqueTriggerTo("OnLoop", m_Counter.get(), "Looped"));
    }
    // Steps the whole hierarchy, not just the effect. Four frames at the default length are 0.2 s,
    // twice the life of a default burst.
    void Frames(int count, float seconds = 0.05f)
    {
        for (int i = 0; i < count; ++i)
            m_Holder->Update(seconds);
    }

    std::shared_ptr<CEffectEventCounter> m_Counter;
};

// Keeps each report as its message, a space and its path, so a test can compare text and number of
// reports in one step. The other two arguments are left out.
class CReportCollector : public IContentErrorReporter
{
public:
    void Report(const std::string& message, const std::string& path, uint32_t, CRttiClass*) override
    {
        m_Reports.push_back(message + " " + path);
    }
    std::vector<std::string> m_Reports;
};
} // namespace

TEST(ParticleEffectObject, PlayAndStopFireTheirEventsOnceAndPlayOnTheirLayer)
{
    // A life of 10 s is far longer than this test runs, so the one OnStop comes from the call to
    // Stop and not from the effect dying out.
    HeldEffect("object/events", {Burst(10.0f)});
    SCountedEffect effect("object/events.tovraeffect");
    EXPECT_EQ(effect->GetWidth(), 50.0f) << "a new effect's hit area";
    effect->Play();
    // The second Play finds the effect already playing, and the second Stop below finds it
    // stopped. Neither may fire its event again.
    effect->Play();
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_EQ(effect->GetLayer(), 7);
    effect->Stop();
    effect->Stop();
    EXPECT_EQ(effect.m_Counter->m_Played, 1);
    EXPECT_EQ(effect.m_Counter->m_Stopped, 1);
    EXPECT_FALSE(effect->IsAlive());

    // On Top is changed while the effect is stopped, and the next Play must move it from layer 7
    // to layer 15.
    EditFieldText(*effect.m_Effect, "On Top", "1");
    effect->Play();
    EXPECT_EQ(effect->GetLayer(), 15);
    effect.Frames(1);
    ASSERT_EQ(effect->GetEmitterGfx().size(), 1u);
    EXPECT_EQ(effect->GetEmitterGfx()[0]->GetLayer(), 15u) << "the drawables take the object's layer";
}

TEST(ParticleEffectObject, AnUnloopedEffectStopsWhenItDiesOutAndALoopedOneStartsAgain)
{
    HeldEffect("object/dies", {Burst()});
    SCountedEffect once("object/dies.tovraeffect");
    once->Play();
    // The burst is gone after 0.1 s and these frames last 0.2 s, so the effect has to stop by
    // itself and fire OnStop.
    once.Frames(4);
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_EQ(once.m_Counter->m_Stopped, 1);

    SCountedEffect looped("object/dies.tovraeffect");
    looped->SetLooped(true);
    EXPECT_TRUE(looped->IsLooped());
    looped->Play();
    // Twelve frames are 0.6 s, six lives of 0.1 s. Asking for at least three loops leaves room for
    // the frames that dying out and starting again take up.
    looped.Frames(12);
    EXPECT_TRUE(looped->IsPlaying());
    EXPECT_GE(looped.m_Counter->m_Looped, 3);
    // Starting over fires OnLoop and not OnStop, so a listener to OnStop hears nothing while the
    // loop goes on.
    EXPECT_EQ(looped.m_Counter->m_Stopped, 0);
    // With its emitters stopped a looped effect lets its particles die out, then stops.
    looped->StopEmitters();
    EXPECT_FALSE(looped->IsEmitting());
    looped.Frames(4);
    EXPECT_FALSE(looped->IsPlaying());
    EXPECT_EQ(looped.m_Counter->m_Stopped, 1);
}

TEST(ParticleEffectObject, FastForwardStopsEffectsThatEndAndKeepsLoopedAndEndlessOnes)
{
    // Left at its default duration, this emitter comes to an end, whereas -1 below means emitting
    // without end.
    SEmitterDescriptor ends;
    SEmitterDescriptor endless;
    endless.m_Duration = -1.0f;
    SEmitterDescriptor zero;
    zero.m_Duration = 0.0f;
    HeldEffect("object/ends", {ends});
    // One endless emitter beside one that ends: the effect as a whole must then count as endless.
    HeldEffect("object/endless", {ends, endless});
    HeldEffect("object/zero", {zero});
    // In these rows animating and playsOn are opposites: an effect that counts as ending is
    // stopped by FastForward, and one that doesn't plays on. Stopping the emitters turns the
    // looped, endless effect into one that ends.
    const struct
    {
        const char* file;
        bool looped;
        bool stopEmitters;
        bool animating;
        bool playsOn;
    } rows[] = {
        {"object/ends.tovraeffect", false, false, true, false},
        {"object/ends.tovraeffect", true, false, false, true},
        {"object/endless.tovraeffect", false, false, false, true},
        {"object/endless.tovraeffect", true, true, true, false},
        // Duration 0 emits without end, yet counts as ending.
        {"object/zero.tovraeffect", false, false, true, false},
        // Without a file nothing plays, and the effect counts as one that ends.
        {"", false, false, true, false},
    };
    for (const auto& row : rows)
    {
        SEffectObject effect(row.file);
        effect->SetLooped(row.looped);
        effect->Play();
        if (row.stopEmitters)
            effect->StopEmitters();
        // IsAnimating needs somewhere to put the remaining time; the test checks just its return
        // value.
        float remaining = 0.0f;
        EXPECT_EQ(effect->IsAnimating(remaining), row.animating) << row.file << " " << row.looped;
        effect->FastForward();
        EXPECT_EQ(effect->IsPlaying(), row.playsOn) << row.file << " " << row.looped;
    }
}

TEST(ParticleEffectObject, OneDrawablePerEmitterPlacedInTheObjectOrInTheScene)
{
    // Speed 0 and a life of 100 s keep each particle at its birthplace for the whole test, so its
    // coordinates show which frame it was placed in. The rotation is a quarter turn.
    SEmitterDescriptor local;
    local.m_Position = vec2{30.0f, 0.0f};
    local.m_Rotation = 1.5707964f;
    local.m_Texture = "spark.png";
    local.m_AlphaBlendMode = 2;
    local.m_Duration = -1.0f;
    local.m_InitialSpeed = SEffectParamFloat::Of(0.0f);
    local.m_LifeTime = SEffectParamFloat::Of(100.0f);
    // Copied before the flag is set, so the two emitters differ in nothing but the space they work
    // in, and their drawables can be compared directly.
    SEmitterDescriptor world = local;
    world.m_WorldSpace = true;
    std::shared_ptr<CEffectInstance2D> shared = HeldEffect("object/drawables", {local, world});
    SEffectObject effect("object/drawables.tovraeffect");
    effect->SetPosition(vec2{200.0f, 100.0f});
    effect->Play();
    effect.m_Holder->Update(0.05f);
    const auto& drawables = effect->GetEmitterGfx();
    ASSERT_EQ(drawables.size(), 2u);
    ASSERT_TRUE(drawables[0] && drawables[1]);
    EXPECT_EQ(drawables[0]->GetTextureName(), "spark.png");
    auto* first = dynamic_cast<CGfxParticleEmitter2D*>(drawables[0].get());
    auto* second = dynamic_cast<CGfxParticleEmitter2D*>(drawables[1].get());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetBlendMode(), 2);
    // The local emitter's drawable is turned and moved inside the object.
    const matrix4& placed = first->GetTransform();
    // For a quarter turn the sine is 1, which gives 1 and -1 in these two cells. The offset of 30
    // is the emitter's own position; the object's 200 is not in this matrix.
    EXPECT_NEAR(placed.m[1], 1.0f, 1e-6f);
    EXPECT_NEAR(placed.m[4], -1.0f, 1e-6f);
    EXPECT_EQ(placed.m[12], 30.0f);
    ASSERT_EQ(first->GetParticles().size(), 1u);
    EXPECT_EQ(first->GetParticles()[0].x, 0.0f) << "in the emitter's own frame";
    // The world-space emitter's particle was born at the emitter's place in the scene.
    ASSERT_EQ(second->GetParticles().size(), 1u);
    // The object's 200 plus the emitter's 30. Since the coordinate already holds the scene
    // position, the drawable's absolute transform has to be the identity, or the object's position
    // would be added twice.
    EXPECT_EQ(second->GetParticles()[0].x, 230.0f);
    EXPECT_EQ(second->GetAbsoluteTransform(), matrix4::Identity()) << "drawn in the scene's frame";

    // Moving the object leaves the world-space particle where it was; new ones start at the new place.
    effect->SetPosition(vec2{400.0f, 100.0f});
    // Several steps give the emitter time to send out another particle after the move. The last
    // one in the list is the new one, at 400 + 30 = 430.
    for (int i = 0; i < 3; ++i)
        effect.m_Holder->Update(0.05f);
    const std::vector<SGfxParticle>& stayed = second->GetParticles();
    ASSERT_GE(stayed.size(), 2u);
    EXPECT_EQ(stayed[0].x, 230.0f);
    EXPECT_NEAR(stayed.back().x, 430.0f, 1e-3f);
    EXPECT_EQ(first->GetParticles()[0].x, 0.0f) << "local particles move with the object";

    // A change of the effect rebuilds the drawables at the next step.
    shared->m_Emitters.pop_back();
    // The list was edited directly, so the new revision is what tells the playing object that its
    // drawables no longer match the effect.
    shared->RaiseRevision();
    effect.m_Holder->Update(0.05f);
    EXPECT_EQ(effect->GetEmitterGfx().size(), 1u);
    EXPECT_EQ(effect->GetDrawables().size(), 1u);
}

TEST(ParticleEffectObject, TheTimeMultiplierScalesTheEffectsClock)
{
    HeldEffect("object/clock", {Burst(10.0f)});
    // One step of 0.1 s must advance the run time by 0.2 s at multiplier 2 and by 0.05 s at 0.5.
    for (const float multiplier : {2.0f, 0.5f})
    {
        SEffectObject effect("object/clock.tovraeffect");
        EditFieldText(*effect.m_Effect, "Time Multiplier", std::to_string(multiplier));
        effect->Play();
        effect.m_Holder->Update(0.1f);
        EXPECT_NEAR(effect->GetRunState().m_RunTime, 0.1f * multiplier, 1e-6f);
    }
}

TEST(ParticleEffectObject, AutostartPlaysOnEnteringTheLocationOnceUnlessToldEveryTime)
{
    HeldEffect("object/autostart", {Burst(0.1f)});
    for (const bool once : {true, false})
    {
        SCountedEffect effect("object/autostart.tovraeffect");
        EditFieldText(*effect.m_Effect, "Autostart", "1");
        EditFieldText(*effect.m_Effect, "Autostart Once", once ? "1" : "0");
        effect->EnterLocation();
        EXPECT_TRUE(effect->IsPlaying());
        // The burst has to die out first, so that the second entry meets a stopped effect and a
        // new start can be told from the old one still running.
        effect.Frames(4);
        EXPECT_FALSE(effect->IsPlaying());
        // With Autostart Once set, the second entry leaves the effect stopped and the count of
        // OnPlay at 1. Without it the effect plays again and the count is 2.
        effect->EnterLocation();
        EXPECT_EQ(effect->IsPlaying(), !once) << once;
        EXPECT_EQ(effect.m_Counter->m_Played, once ? 1 : 2);
    }
}

TEST(ParticleEffectObject, AutoDeleteEndsTheObjectAtItsStop)
{
    HeldEffect("object/delete", {Burst(0.1f)});
    SEffectObject effect("object/delete.tovraeffect");
    // Watches the object without owning it, so the test can see when it is destroyed.
    const std::weak_ptr<CParticleEffect2D> watched = effect.m_Effect;
    effect->SetAutoDelete(true);
    effect->Play();
    // Gives up the test's own reference, which would otherwise keep the object alive. From here on
    // the steps go through the holder alone.
    effect.m_Effect.reset();
    for (int i = 0; i < 4; ++i)
        effect.m_Holder->Update(0.05f);
    EXPECT_TRUE(watched.expired());
}

TEST(ParticleEffectObject, AnObjectSavedAsPlayingPlaysOnAfterItsLoadWithoutOnPlay)
{
    // An endless emitter, so the effect can't die out between the load and the checks.
    SEmitterDescriptor endless;
    endless.m_Duration = -1.0f;
    HeldEffect("object/saved", {endless});
    SHierarchyHolder holder;
    // The saved properties carry both Playing and On Top. Play is never called here, so being
    // alive and on layer 15 must both come from the load.
    holder->LoadHierarchyFromNode(
        ParseXmlText("<HIERARCHY><OBJECT NAME=\"Root\" CLASSNAME=\"CHierarchyRoot\" GUID=\"4242:26:0:0:0:0:0:0:0:0:1\">"
                     "<OBJECT NAME=\"Smoke\" CLASSNAME=\"CParticleEffect2D\" GUID=\"4242:26:0:0:0:0:0:0:0:0:2\">"
                     "<SCHEMA><PROPERTY NAME=\"Effect File\">object/saved.tovraeffect</PROPERTY>"
                     "<PROPERTY NAME=\"Playing\">1</PROPERTY><PROPERTY NAME=\"On Top\">1</PROPERTY></SCHEMA>"
                     "</OBJECT></OBJECT></HIERARCHY>"),
        true, nullptr);
    std::shared_ptr<CParticleEffect2D> effect = FindObjectNamed<CParticleEffect2D>(*holder.m_Hierarchy, "Smoke");
    ASSERT_TRUE(effect);
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_EQ(effect->GetLayer(), 15);
    EXPECT_TRUE(effect->IsAlive());
    holder->Update(0.05f);
    // A single step after the load sends out a particle, so the emitters really run and not just
    // the flag is set. With no emitter state, at() throws instead of reading out of bounds.
    EXPECT_EQ(effect->GetRunState().m_Emitters.at(0).m_Sim.size(), 1u);
}

TEST(ParticleEffectObject, AnEditedPivotMovesTheObjectAndIsGivenUp)
{
    SEffectObject effect;
    effect->SetPosition(vec2{100.0f, 100.0f});
    // The pivot is added to the position, 100 + 10 and 100 + 20, and then reads back as zero.
    effect->SetPivot(vec2{10.0f, 20.0f});
    EXPECT_EQ(effect->GetPivot(), (vec2{0.0f, 0.0f}));
    EXPECT_EQ(effect->GetPosition(), (vec2{110.0f, 120.0f}));
    // The hit area is centred on the origin.
    EXPECT_TRUE(effect->HitTest(vec2{110.0f + 24.0f, 120.0f - 24.0f}));
    // The area is 50 wide, so it reaches 25 to each side of the origin. A point 24 away hits, and
    // one exactly 25 to the right is already outside.
    EXPECT_FALSE(effect->HitTest(vec2{110.0f + 25.0f, 120.0f}));
}

TEST(ParticleEffectObject, AnObjectWithoutAnEffectFileFailsTheContentCheck)
{
    // A name of nothing but white space must count as empty, just like one without characters.
    for (const char* file : {"", " \t\r\n"})
    {
        SEffectObject effect;
        EditFieldText(*effect.m_Effect, "Effect File", file);
        CReportCollector reports;
        EXPECT_FALSE(effect->CheckContent(reports));
        EXPECT_EQ(reports.m_Reports, (std::vector<std::string>{"Empty particle effect Effect"}));
    }
    // The counterpart: with a file named, the check returns true and reports nothing.
    SEffectObject named("object/events.tovraeffect");
    CReportCollector reports;
    EXPECT_TRUE(named->CheckContent(reports));
    EXPECT_TRUE(reports.m_Reports.empty());
}
} // namespace Tovra::Test
