// The editable particle system: its binding to the effect of its name with one record per emitter, edits
// written into the records with the effect's revision, records following the children as they are added,
// moved and removed, the curves of a particle template, the names of emitter and template, and what the
// objects show of their parameters.

#include <gtest/gtest.h>

#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Particles/CEmitter2D.h"
#include "core/Source/Particles/CParticle2D.h"
#include "core/Source/Particles/CParticleSystem.h"
#include "tests/particles/ParticleTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// The ids differ in their last number alone. A system takes seven in a row, first to first + 6, so
// the tests start theirs at least 19 apart (1, 20, 40 and so on) and no two systems share a GUID.
std::string Guid(int id)
{
    return "4242:27:0:0:0:0:0:0:0:0:" + std::to_string(id);
}

// A particle system of the name with three emitters, as a hierarchy file holds it; ids from first.
std::string SystemXml(const std::string& name, int first)
{
    std::string emitters;
    const char* names[] = {"first", "second", "third"};
    for (int i = 0; i < 3; ++i)
    {
        // The values tell the emitters apart, so a record shows which child it came from: the
        // third emitter has the id first + 5 and Max Particles 30, its template the id first + 6
        // and a Size of 3:1. The template nests inside its emitter, after the schema.
        emitters += "<OBJECT NAME=\"" + std::string(names[i]) + "\" CLASSNAME=\"CEmitter2D\" GUID=\"" +
                    Guid(first + 1 + 2 * i) + "\"><SCHEMA><PROPERTY NAME=\"Max Particles\">" +
                    std::to_string(10 * (i + 1)) + "</PROPERTY></SCHEMA><OBJECT NAME=\"" + names[i] +
                    "\" CLASSNAME=\"CParticle2D\" GUID=\"" + Guid(first + 2 + 2 * i) +
                    "\"><SCHEMA><PROPERTY NAME=\"Size.Value\">" + std::to_string(i + 1) +
                    ":1</PROPERTY></SCHEMA></OBJECT></OBJECT>";
    }
    return "<HIERARCHY><OBJECT NAME=\"" + name + "\" CLASSNAME=\"CParticleSystem\" GUID=\"" + Guid(first) +
           "\"><SCHEMA><PROPERTY NAME=\"Particles GenMap\">fx/map.bmp</PROPERTY></SCHEMA>" + emitters +
           "</OBJECT></HIERARCHY>";
}

// Loads such a hierarchy and keeps the system and its effect at hand. Members are destroyed in
// reverse order, so both pointers let go before the holder does.
struct SLoadedSystem
{
    SLoadedSystem(const std::string& name, int first)
    {
        m_Holder->LoadHierarchyFromNode(ParseXmlText(SystemXml(name, first)), true, nullptr);
        m_System = std::dynamic_pointer_cast<CParticleSystem>(m_Holder->GetRoot());
        // Null when the root is no particle system or the system found no effect; the last test
        // relies on getting through here unbound.
        m_Effect = m_System ? m_System->GetEffectInstance() : nullptr;
    }
    // Looks the child up at its present place on each call, so after a move or a removal the same
    // index gives another emitter. A child of another class gives null.
    std::shared_ptr<CEmitter2D> Emitter(uint32_t index)
    {
        return std::dynamic_pointer_cast<CEmitter2D>(m_System->GetChild(index));
    }
    // The template is the emitter's first child. The index must name an emitter, as the result of
    // the lookup is used without a check.
    std::shared_ptr<CParticle2D> Template(uint32_t index)
    {
        return std::dynamic_pointer_cast<CParticle2D>(Emitter(index)->GetChild(0));
    }
    // Reads the effect's records and not the child objects, so the values come in record order.
    // Needs a bound effect.
    std::vector<int32_t> MaxParticles() const
    {
        std::vector<int32_t> values;
        for (const SEmitterDescriptor& emitter : m_Effect->m_Emitters)
            values.push_back(emitter.m_MaxParticles);
        return values;
    }

    SHierarchyHolder m_Holder;
    std::shared_ptr<CParticleSystem> m_System;
    std::shared_ptr<CEffectInstance2D> m_Effect;
};
} // namespace

TEST(ParticleSystem, ThreeEmittersBindAsThreeRecordsInChildOrder)
{
    SLoadedSystem loaded("system/three", 1);
    ASSERT_TRUE(loaded.m_System);
    ASSERT_TRUE(loaded.m_Effect);
    EXPECT_EQ(loaded.m_Effect->m_Revision, 4u) << "1 at creation and one per child";
    EXPECT_EQ(loaded.MaxParticles(), (std::vector<int32_t>{10, 20, 30}));
    // Size belongs to the template, yet it lands in the record of the emitter above it: the two
    // objects share one record.
    EXPECT_EQ(loaded.m_Effect->GetEmitter(2)->m_Size.m_Value, (vec2{3.0f, 1.0f}));
    EXPECT_EQ(loaded.m_Effect->m_GenMap, "fx/map.bmp");
    // Compares addresses, so a copy with equal values would fail: the child has to work on the
    // record inside the effect.
    EXPECT_EQ(loaded.Emitter(1)->GetDescriptor().m_Descriptor, loaded.m_Effect->GetEmitter(1));
    EXPECT_EQ(loaded.Template(1)->GetEffectInstance(), loaded.m_Effect);
}

TEST(ParticleSystem, EditsAreWrittenIntoTheRecordsAndRaiseTheRevision)
{
    SLoadedSystem loaded("system/edits", 20);
    // Taken after loading, which raises the revision itself.
    const uint32_t revision = loaded.m_Effect->m_Revision;
    EditFieldText(*loaded.Emitter(0), "Particle Frequency", "42");
    EditFieldText(*loaded.Emitter(0), "Initial Speed.Max", "7");
    EditFieldText(*loaded.Template(1), "Life Time.Value", "2.5");
    // Named under Dump Force in the properties, but held by the record as a field of its own,
    // m_PerAxis.
    EditFieldText(*loaded.Template(1), "Dump Force.Per Axis", "0");
    EditFieldText(*loaded.m_System, "Offset Start Time", "1.5");
    EXPECT_EQ(loaded.m_Effect->GetEmitter(0)->m_ParticleFrequency, 42.0f);
    EXPECT_EQ(loaded.m_Effect->GetEmitter(0)->m_InitialSpeed.m_Max, 7.0f);
    EXPECT_EQ(loaded.m_Effect->GetEmitter(1)->m_LifeTime.m_Value, 2.5f);
    EXPECT_FALSE(loaded.m_Effect->GetEmitter(1)->m_PerAxis);
    EXPECT_EQ(loaded.m_Effect->m_OffsetStartTime, 1.5f);
    // Two edits on an emitter, two on a template and one on the system raise it by one each.
    EXPECT_EQ(loaded.m_Effect->m_Revision, revision + 5);
}

TEST(ParticleSystem, RecordsFollowTheChildrenAsTheyAreAddedMovedAndRemoved)
{
    SLoadedSystem loaded("system/moves", 40);
    // Moving the second up makes its record the first; the first cannot move up.
    ASSERT_TRUE(loaded.m_System->MoveChildUp(loaded.Emitter(1).get()));
    EXPECT_EQ(loaded.MaxParticles(), (std::vector<int32_t>{20, 10, 30}));
    // Index 0 now holds the former second emitter. A refused move has to leave the records alone
    // too, or they would stop matching the children.
    EXPECT_FALSE(loaded.m_System->MoveChildUp(loaded.Emitter(0).get()));
    EXPECT_EQ(loaded.MaxParticles(), (std::vector<int32_t>{20, 10, 30}));
    // Index 1 holds the emitter with 10 since the first move; it now goes to the end.
    ASSERT_TRUE(loaded.m_System->MoveChildDown(loaded.Emitter(1).get()));
    EXPECT_EQ(loaded.MaxParticles(), (std::vector<int32_t>{20, 30, 10}));

    // Removing one removes its record; the later ones keep matching their children.
    loaded.m_Holder->DestroyObject(loaded.Emitter(0));
    // The destroyed child was the one with 20, at the front.
    EXPECT_EQ(loaded.MaxParticles(), (std::vector<int32_t>{30, 10}));
    // Asked through the child this time: its record lay at index 2 before the removal and lies at
    // 1 now.
    EXPECT_EQ(loaded.Emitter(1)->GetDescriptor()->m_MaxParticles, 10);

    // An emitter made in the editor gets a default record and shows its values; its template takes its name.
    std::shared_ptr<CEmitter2D> added = loaded.m_Holder->CreateObject<CEmitter2D>("added", loaded.m_System);
    // Two were left after the removal, and the new one makes three.
    ASSERT_EQ(loaded.m_Effect->GetEmitterCount(), 3u);
    EXPECT_EQ(added->GetParameters().m_MaxParticles, 100);
    std::shared_ptr<CParticle2D> made = loaded.m_Holder->CreateObject<CParticle2D>("anything", added);
    // The name asked for is dropped in favour of the emitter's, and a later rename of the emitter
    // is passed on as well.
    EXPECT_EQ(made->GetName(), "added");
    EXPECT_TRUE(made->IsEditorHidden());
    ASSERT_TRUE(added->Rename("renamed"));
    EXPECT_EQ(made->GetName(), "renamed");
}

TEST(ParticleSystem, ASecondBindingOfThePlayedEffectAddsNoRecords)
{
    SLoadedSystem first("system/twice", 60);
    // Without its extension the file has the name of the system above, so the object plays the
    // effect which that system's emitters filled.
    SEffectObject playing("system/twice.tovraeffect");
    playing->Play();
    playing.m_Holder->Update(0.05f);
    ASSERT_EQ(playing->GetEmitterGfx().size(), 3u);
    // A report loads the same effect again while it plays.
    SLoadedSystem again("system/twice", 80);
    // The same name gives the same instance although the second hierarchy has other GUIDs.
    // Appending its children would make six records.
    EXPECT_EQ(again.m_Effect, first.m_Effect);
    EXPECT_EQ(first.m_Effect->GetEmitterCount(), 3u);
    // A further update would show extra records as extra drawn emitters.
    playing.m_Holder->Update(0.05f);
    EXPECT_EQ(playing->GetEmitterGfx().size(), 3u);
}

TEST(ParticleSystem, AReleasedHierarchyLeavesItsEffectAsItWas)
{
    std::shared_ptr<CEffectInstance2D> effect;
    {
        SLoadedSystem loaded("system/released", 100);
        // This copy keeps the effect alive beyond the scope in which the hierarchy is torn down.
        effect = loaded.m_Effect;
    }
    ASSERT_TRUE(effect);
    // Destroying a single emitter removes its record, but tearing down the whole hierarchy must
    // not empty an effect that others may still play.
    EXPECT_EQ(effect->GetEmitterCount(), 3u);
}

TEST(ParticleSystem, MissingCurvesAreMadeAsConstantFactorsAndAShortListKeepsTheRest)
{
    SLoadedSystem loaded("system/curves", 120);
    std::shared_ptr<CParticle2D> particle = loaded.Template(0);
    EXPECT_EQ(particle->GetCurveParamCount(), 5u);
    EXPECT_EQ(loaded.Emitter(0)->GetCurveParamCount(), 0u);
    // Its value of 0.5 differs from the 1 of a made curve, so an overwritten curve would be
    // noticed.
    const std::shared_ptr<ICurve> kept = Spline({{0.0f, 0.5f}});
    // The null leaves the first component of Size missing while the second is taken, so the next
    // call has to fill one slot and spare the other.
    particle->SetCurves("Size", {nullptr, kept});
    particle->CreateMissingCurves();
    // One curve per component, in index order: four for the colour, two for a pair, one for a
    // single number.
    const struct
    {
        const char* name;
        size_t count;
    } rows[] = {{"Color", 4}, {"Size", 2}, {"Rotation Speed", 1}, {"Gravity", 2}, {"Dump Force", 2}};
    for (uint32_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(particle->GetCurveParamName(i), rows[i].name);
        const std::vector<std::shared_ptr<ICurve>> curves = particle->GetCurves(rows[i].name);
        ASSERT_EQ(curves.size(), rows[i].count) << rows[i].name;
        for (const std::shared_ptr<ICurve>& curve : curves)
        {
            ASSERT_TRUE(curve) << rows[i].name;
            if (curve == kept)
                continue;
            ASSERT_EQ(curve->GetKnotCount(), 1);
            // A single knot of value 1 holds over the whole life, so a made curve leaves its
            // parameter unchanged.
            EXPECT_EQ(curve->GetKnot(0), (vec2{0.0f, 1.0f}));
        }
    }
    EXPECT_EQ(particle->GetCurves("Size")[1], kept);
    EXPECT_EQ(loaded.m_Effect->GetEmitter(0)->m_Size.m_Curves[1], kept) << "in the record as in the object";
    EXPECT_EQ(particle->GetParameters().m_Size.m_Curves[1], kept);

    // A list shorter than the parameter replaces only its first components.
    const std::shared_ptr<ICurve> red = Spline({{0.0f, 0.25f}});
    const std::vector<std::shared_ptr<ICurve>> before = particle->GetCurves("Color");
    particle->SetCurves("Color", {red});
    const std::vector<std::shared_ptr<ICurve>> after = particle->GetCurves("Color");
    EXPECT_EQ(after[0], red);
    // The list had one entry for four components, so the last still has the curve made above.
    EXPECT_EQ(after[3], before[3]);
    // Life Time is a parameter without curves; asking for them gives an empty list.
    EXPECT_TRUE(particle->GetCurves("Life Time").empty());
}

TEST(ParticleSystem, ParametersShowAFixedValueOrARandomRange)
{
    SLoadedSystem loaded("system/visibility", 140);
    std::shared_ptr<CEmitter2D> emitter = loaded.Emitter(0);
    EditFieldText(*emitter, "Shape", "0");
    // The first argument is the group of the property, empty for one that stands alone.
    EXPECT_TRUE(emitter->GetPropertyVisibility().IsHidden("", "Initial Direction Type")) << "a point emitter";
    EditFieldText(*emitter, "Shape", "2");
    EXPECT_FALSE(emitter->GetPropertyVisibility().IsHidden("", "Initial Direction Type"));
    // With this type the whole Initial Direction group is hidden, whichever way its random switch
    // stands.
    EditFieldText(*emitter, "Initial Direction Type", "0");
    for (const char* member : {"Value", "Min", "Max", "Use Random", "Proportional Random"})
        EXPECT_TRUE(emitter->GetPropertyVisibility().IsHidden("Initial Direction", member)) << member;
    EditFieldText(*emitter, "Initial Direction Type", "2");
    EXPECT_FALSE(emitter->GetPropertyVisibility().IsHidden("Initial Direction", "Value"));
    EXPECT_FALSE(emitter->GetPropertyVisibility().IsHidden("Initial Direction", "Use Random"));
    // Use Random is off here, so the fixed value shows and the range does not.
    EXPECT_TRUE(emitter->GetPropertyVisibility().IsHidden("Initial Direction", "Min"));

    std::shared_ptr<CParticle2D> particle = loaded.Template(0);
    EditFieldText(*particle, "Size.Use Random", "1");
    // Held as a reference across the Life Time edit below, whose effect has to be visible through
    // it.
    const CParticlePropertyVisibility& shown = particle->GetPropertyVisibility();
    EXPECT_TRUE(shown.IsHidden("Size", "Value"));
    EXPECT_FALSE(shown.IsHidden("Size", "Min"));
    EXPECT_FALSE(shown.IsHidden("Size", "Max"));
    EXPECT_FALSE(shown.IsHidden("Size", "Proportional Random"));
    EditFieldText(*particle, "Life Time.Use Random", "1");
    EXPECT_FALSE(shown.IsHidden("Life Time", "Min"));
    // Hidden even with the random range on, unlike for Size, which has two components where Life
    // Time has one.
    EXPECT_TRUE(shown.IsHidden("Life Time", "Proportional Random"));
}

TEST(ParticleSystem, WithoutItsEffectTheObjectsSayWhatIsMissing)
{
    {
        // Has to stand before the load, because the objects look for their effect while they are
        // loaded.
        const CSceneServiceScope<std::shared_ptr<CEffectManager>> none(SceneServices().m_EffectManager, nullptr);
        CCapturedLog log;
        SLoadedSystem loaded("system/unbound", 160);
        EXPECT_FALSE(loaded.m_Effect);
        EXPECT_EQ(log.CountLine("Failed to get effect instance: system/unbound"), 1);
        EXPECT_EQ(log.CountLine("Failed to get emitter descritptor!"), 6) << "each emitter and template";
        // The children exist without an effect, so the move can be asked for; what counts is the
        // one message about the missing records.
        loaded.m_System->MoveChildUp(loaded.Emitter(1).get());
        EXPECT_EQ(log.CountLine("Failed to get effect instance!"), 1);
        EXPECT_TRUE(loaded.Template(0)->GetCurves("Color").empty());
        // The request for curves on the line before adds the seventh message to the six from
        // loading.
        EXPECT_EQ(log.CountLine("Failed to get emitter descritptor!"), 7);
    }
}
} // namespace Tovra::Test
