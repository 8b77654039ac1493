// Effect files and the effect manager: the versions of the binary file and their layouts, the curves of a
// parameter, damaged files, and the one shared instance of each effect name with its fallback to a hierarchy
// file that holds a particle system.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/Source/Particles/CEffectInstance2D.h"
#include "core/Source/Particles/CEffectManager.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "tests/particles/ParticleTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/EffectFileBytes.h"
#include "tests/support/SceneEnvironment.h"

namespace Tovra::Test
{
namespace
{
// The initializer runs before main, which registers the environment before the first test starts.
// The pointer is kept so that the call can stand at namespace scope; the tests don't read it.
const auto* const g_Environment = AddSceneEnvironment({.m_PrepareContent = &PrepareParticleContent, .m_FreshContent = true});

// Wraps the bytes in a memory stream and a reader over it. The string should stay alive until
// reading is over. A temporary passed through ReadInto does, since it lives to the end of the full
// expression.
std::shared_ptr<IStreamReader> ReaderOf(const std::string& bytes)
{
    return StreamReader::Create(
        MemoryStream::CreateFromData(bytes.data(), static_cast<uint32_t>(bytes.size()), false, true, "test"));
}

// Reads a complete file image, header and emitters together, and returns false for a damaged one.
// The header test goes to ReadHeader directly instead, because its images end after the header.
bool ReadInto(CEffectInstance2D& effect, const std::string& bytes)
{
    return effect.Read(ReaderOf(bytes));
}

// Gives the float with exactly these bits, so 0x3F800000 becomes 1.0f. The copy through memcpy
// avoids the undefined behaviour of reading an integer through a float pointer.
float FloatOf(uint32_t bits)
{
    float value = 0.0f;
    std::memcpy(&value, &bits, 4);
    return value;
}

// A version 3 emitter record up to its curve parameters, with default values.
void PlainRecord(CEffectFileBytes& out)
{
    SEmitterDescriptor defaults;
    CEffectInstance2D one;
    one.m_Emitters = {defaults};
    // The writer makes a one-emitter file and the record is cut out of it, from byte 24 for 112
    // bytes. Each float parameter takes 14 bytes: three floats and two flags. The offsets hold
    // while the map name and the texture are empty, since a string puts its characters after its
    // length. The caller must append the curve parameters itself.
    const std::string whole = CEffectFileBytes::Write(one, 3);
    // Header (4 + 12 + 4) and count (4), then the record up to its curves: 4 bools, 4 words, 8 floats, an
    // empty texture and 4 float parameters.
    out.m_Bytes += whole.substr(24, 4 + 16 + 32 + 4 + 4 * 14);
}
} // namespace

// The upper three bytes must match the mark and the low byte must not be zero. So 0xFFFF37FF gives
// version 255, while 0xFEFF3701 differs in its top byte and gives 0.
TEST(EffectFile, TheFirstWordIsAVersionOnlyWithItsMark)
{
    const struct
    {
        uint32_t word;
        uint32_t version;
    } rows[] = {
        {0xFFFF3701u, 1}, {0xFFFF3702u, 2}, {0xFFFF3703u, 3}, {0xFFFF37FFu, 255},
        // Not a version: the word is version 0's Offset Start Time.
        {0xFFFF3700u, 0}, {0xFEFF3701u, 0}, {0x3F800000u, 0},
    };
    for (const auto& row : rows)
    {
        CEffectFileBytes out;
        out.U32(row.word);
        // A version 0 image is left at its single word, so ReadHeader must succeed there without
        // asking for a map size or a map name.
        if (row.version != 0)
        {
            out.F32(2.5f);
            out.F32(64.0f);
            out.F32(32.0f);
            out.Str("fx/map.bmp");
        }
        CEffectInstance2D effect;
        CEffectFileReader reader(ReaderOf(out.m_Bytes));
        // No row expects 99, so a ReadHeader that leaves the version unset fails the comparison.
        uint32_t version = 99;
        ASSERT_TRUE(effect.ReadHeader(reader, version)) << std::hex << row.word;
        EXPECT_EQ(version, row.version) << std::hex << row.word;
        if (row.version == 0)
        {
            // The bits are compared, not the values: 0xFFFF3700 is a NaN as a float, and a NaN is
            // unequal even to itself.
            const float expected = FloatOf(row.word);
            EXPECT_TRUE(std::memcmp(&effect.m_OffsetStartTime, &expected, 4) == 0) << std::hex << row.word;
            EXPECT_EQ(effect.m_GenMap, "");
            EXPECT_EQ(effect.m_GenMapSize, (vec2{0.0f, 0.0f}));
        }
        else
        {
            EXPECT_EQ(effect.m_OffsetStartTime, 2.5f);
            EXPECT_EQ(effect.m_GenMapSize, (vec2{64.0f, 32.0f}));
            EXPECT_EQ(effect.m_GenMap, "fx/map.bmp");
        }
    }
}

TEST(EffectFile, EachVersionReadsItsOwnLayout)
{
    // Blend mode 2, direction type 3 and shape 4 differ from one another, as do the position and
    // the field size. A layout that reads one of these fields in the place of another therefore
    // shows up as a mismatch.
    SEmitterDescriptor emitter;
    emitter.m_WorldSpace = true;
    emitter.m_EmitOnEdge = false;
    emitter.m_PerAxis = false;
    emitter.m_ExplodeOnStart = true;
    emitter.m_MaxParticles = 77;
    emitter.m_AlphaBlendMode = 2;
    emitter.m_InitialDirectionType = 3;
    emitter.m_Shape = 4;
    emitter.m_Rotation = 0.5f;
    emitter.m_ParticleFrequency = 12.0f;
    emitter.m_StartOffset = 0.25f;
    emitter.m_Duration = 3.0f;
    emitter.m_Position = vec2{5.0f, 6.0f};
    emitter.m_FieldSize = vec2{40.0f, 30.0f};
    emitter.m_Texture = "spark.png";
    emitter.m_InitialSpeed = SEffectParamFloat{10.0f, 8.0f, 12.0f, true, true};
    emitter.m_InitialDirection = SEffectParamFloat{1.5f, 1.0f, 2.0f, true, false};
    emitter.m_LifeTime = SEffectParamFloat{4.0f, 3.0f, 5.0f, false, true};
    emitter.m_InertiaPercent = SEffectParamFloat::Of(50.0f);
    emitter.m_Gravity = SEffectParamCurveVec2::Of(vec2{0.0f, 98.0f});
    emitter.m_Color = SEffectParamCurveColor::Of(color{1.0f, 0.5f, 0.25f, 0.75f});
    CEffectInstance2D written;
    written.m_Emitters = {emitter};
    for (uint32_t version = 0; version <= 3; ++version)
    {
        // A new effect for each version, so a field that a layout fails to read can't pass with
        // the value left by the version before it.
        CEffectInstance2D effect;
        ASSERT_TRUE(ReadInto(effect, CEffectFileBytes::Write(written, version))) << version;
        // The assertion ends the test on a wrong count, before the pointer to emitter 0 is
        // dereferenced below.
        ASSERT_EQ(effect.GetEmitterCount(), 1u);
        const SEmitterDescriptor& read = *effect.GetEmitter(0);
        EXPECT_EQ(read.m_MaxParticles, 77) << version;
        EXPECT_EQ(read.m_Shape, 4u) << version;
        EXPECT_EQ(read.m_InitialDirectionType, 3u) << version;
        EXPECT_EQ(read.m_AlphaBlendMode, 2u) << version;
        EXPECT_TRUE(read.m_WorldSpace) << version;
        EXPECT_FALSE(read.m_EmitOnEdge) << version;
        EXPECT_FALSE(read.m_PerAxis) << version;
        EXPECT_EQ(read.m_Position, (vec2{5.0f, 6.0f})) << version;
        EXPECT_EQ(read.m_FieldSize, (vec2{40.0f, 30.0f})) << version;
        EXPECT_EQ(read.m_Texture, "spark.png") << version;
        EXPECT_EQ(read.m_Duration, 3.0f) << version;
        EXPECT_EQ(read.m_InitialSpeed.m_Max, 12.0f) << version;
        EXPECT_TRUE(read.m_InitialSpeed.m_ProportionalRandom) << version;
        EXPECT_EQ(read.m_InitialDirection.m_Min, 1.0f) << version;
        EXPECT_EQ(read.m_LifeTime.m_Value, 4.0f) << version;
        EXPECT_EQ(read.m_Gravity.m_Value.y, 98.0f) << version;
        EXPECT_EQ(read.m_Color.m_Max.b, 0.25f) << version;
        // The legacy layout stores no Explode On Start; only version 3 stores Inertia Percent.
        EXPECT_EQ(read.m_ExplodeOnStart, version >= 2) << version;
        // Versions 0 to 2 must leave 0 here although the written emitter holds 50, which shows
        // that the field was neither stored nor read from neighbouring bytes.
        EXPECT_EQ(read.m_InertiaPercent.m_Value, version >= 3 ? 50.0f : 0.0f) << version;
    }
}

TEST(EffectFile, TheLegacyBlockKeepsItsOffsets)
{
    // Built by hand, so the offsets are checked against fixed numbers and not against the writer.
    // The first word has no version mark, which makes this version 0 with a start time of 0; the
    // emitter count and the texture name follow.
    CEffectFileBytes out;
    out.F32(0.0f);
    out.U32(1);
    out.Str("old.png");
    // The fixed part of a legacy record is 108 bytes. Starting from zeros, a field that is not put
    // below reads as 0 or false.
    std::string block(108, '\0');
    const auto put = [&block](size_t at, const void* value) { std::memcpy(block.data() + at, value, 4); };
    const int32_t max = 33;
    const float frequency = 7.0f;
    const float fieldX = 11.0f;
    const float life = 2.5f;
    put(60, &max);
    put(64, &frequency);
    put(80, &fieldX);
    put(88, &life);
    // A flag is one byte at a four-byte step: Emit On Edge is at 76 and the next field, the field
    // size, begins at 80. The two zeros written below leave the zeroed block as it is and mark
    // where those flags lie.
    block[44] = 1;  // World Space
    block[76] = 0;  // Emit On Edge
    block[104] = 0; // Per Axis
    out.m_Bytes += block;
    // Size, Gravity, Dump Force, Rotation Speed, Color: values, three flags, a pad byte, an empty mask.
    for (const int components : {2, 2, 2, 1, 4})
    {
        // Value, minimum and maximum for each component: Color has 4 components and so takes 12
        // floats. With 1.0 throughout, the colour must come out as opaque white.
        for (int i = 0; i < 3 * components; ++i)
            out.F32(1.0f);
        // Four bytes here, against the three that a version 3 parameter uses for the same flags.
        // Without the pad byte the mask and all that follows would be read one byte off.
        out.m_Bytes.append(4, '\0');
        out.U32(0);
    }
    CEffectInstance2D effect;
    ASSERT_TRUE(ReadInto(effect, out.m_Bytes));
    const SEmitterDescriptor& read = *effect.GetEmitter(0);
    EXPECT_EQ(read.m_Texture, "old.png");
    EXPECT_EQ(read.m_MaxParticles, 33);
    EXPECT_EQ(read.m_ParticleFrequency, 7.0f);
    EXPECT_EQ(read.m_FieldSize.x, 11.0f);
    EXPECT_EQ(read.m_LifeTime.m_Value, 2.5f);
    EXPECT_TRUE(read.m_WorldSpace);
    EXPECT_FALSE(read.m_EmitOnEdge);
    EXPECT_FALSE(read.m_PerAxis);
    EXPECT_EQ(read.m_Color.m_Value, kOpaqueWhite);
}

TEST(EffectFile, AMaskOfZeroReadsNoCurveAndAnotherCurveTypeIsSkippedBySize)
{
    CEffectFileBytes out;
    // The header in its written order: mark plus version, start time, the two map sizes and an
    // empty map name. The emitter count comes after it.
    out.U32(CEffectInstance2D::kVersionMark + 3);
    out.F32(0.0f);
    out.F32(0.0f);
    out.F32(0.0f);
    out.Str("");
    out.U32(1);
    PlainRecord(out);
    // Size: Use Curve on, mask 0.
    for (int i = 0; i < 6; ++i)
        out.F32(10.0f);
    // The first of the three flags is Use Curve. It is set while the mask announces no curves, so
    // the reader must take the number of curves from the mask and not from the flag.
    out.Bool(true);
    out.Bool(false);
    out.Bool(false);
    out.U32(0);
    // Gravity: a curve of type 7 (five bytes of its own) in x, a spline in y.
    for (int i = 0; i < 6; ++i)
        out.F32(3.0f);
    out.Bool(true);
    out.Bool(false);
    out.Bool(false);
    // Mask 3 has bits 0 and 1 set, so two curves follow, first the one for slot 0 (x) and then the
    // one for slot 1 (y).
    out.U32(3);
    // A curve starts with its type and the byte size of its body. The 5 must equal the length of
    // the text appended below, because the reader uses it to step over a type it doesn't know and
    // reach the spline.
    out.I32(7);
    out.U32(5);
    out.m_Bytes += "abcde";
    out.Curve(*Spline({{0.0f, 2.0f}, {1.0f, 4.0f}}));
    // Dump Force, Rotation Speed and Color plain.
    for (const int components : {2, 1, 4})
    {
        for (int i = 0; i < 3 * components; ++i)
            out.F32(0.5f);
        out.m_Bytes.append(3, '\0');
        out.U32(0);
    }
    CEffectInstance2D effect;
    ASSERT_TRUE(ReadInto(effect, out.m_Bytes));
    const SEmitterDescriptor& read = *effect.GetEmitter(0);
    // The flag survives as it was stored, even though both slots are empty. Code that uses the
    // parameter can't conclude from the flag that a curve is there.
    EXPECT_TRUE(read.m_Size.m_UseCurve);
    EXPECT_FALSE(read.m_Size.m_Curves[0] || read.m_Size.m_Curves[1]);
    EXPECT_FALSE(read.m_Gravity.m_Curves[0]) << "an unknown curve type leaves its slot empty";
    ASSERT_TRUE(read.m_Gravity.m_Curves[1]);
    EXPECT_EQ(read.m_Gravity.m_Curves[1]->GetKnotCount(), 2);
    EXPECT_EQ(read.m_DumpForce.m_Value.x, 0.5f) << "the records after the skipped curve are in step";
    // Alpha's maximum is the last value of the last parameter, so 0.5 here means that the reader
    // kept its place to the end of the record.
    EXPECT_EQ(read.m_Color.m_Max.a, 0.5f);
}

TEST(EffectFile, ADamagedFileLeavesNoEmitters)
{
    CEffectInstance2D two;
    SEmitterDescriptor emitter;
    emitter.m_Texture = "spark.png";
    emitter.m_Color.m_UseCurve = true;
    // Slot 3 is the fourth colour component, alpha. The spline puts curve data in both emitters,
    // so the cuts below also fall inside a curve, and its name gives the search further down
    // something to find.
    emitter.m_Color.m_Curves[3] = Spline({{0.0f, 1.0f}, {1.0f, 0.0f}});
    two.m_Emitters = {emitter, emitter};
    const std::string whole = CEffectFileBytes::Write(two, 3);
    // Every cut short of the whole file fails.
    for (size_t length = 0; length < whole.size(); ++length)
    {
        // The cuts run from the empty file to one byte short of the whole. Many fall within the
        // second emitter, when the first is already complete, and even then no emitter may remain.
        CEffectInstance2D effect;
        EXPECT_FALSE(ReadInto(effect, whole.substr(0, length))) << length;
        EXPECT_EQ(effect.GetEmitterCount(), 0u) << length;
    }
    // The uncut bytes must read well; otherwise the failures above could come from a bad image and
    // not from the cuts.
    CEffectInstance2D complete;
    ASSERT_TRUE(ReadInto(complete, whole));
    EXPECT_EQ(complete.GetEmitterCount(), 2u);

    // Counts beyond the caps or beyond the bytes left: emitters, a string, a spline's samples and knots.
    const size_t countAt = 4 + 12 + 4;
    // The offset of the texture's length word in the first emitter. It is 76: 20 for the header, 4
    // for the count, then 4 bools, 4 words and 8 floats.
    const size_t textureAt = countAt + 4 + 4 + 16 + 32;
    // Finds the name text of the first curve, four bytes long. The sample count follows it at
    // curveAt + 4 and the knot count at curveAt + 24. Another name length, or an earlier "test" in
    // the file, would move both off their words.
    const size_t curveAt = whole.find("test");
    ASSERT_NE(curveAt, std::string::npos);
    // 1,025 and 65,537 are one above 1,024 and 65,536. An emitter count of 3 is small, but the
    // bytes hold just two emitters, so reading runs out in the third.
    const struct
    {
        const char* what;
        size_t at;
        uint32_t value;
    } rows[] = {
        {"1,025 emitters", countAt, 1025},
        {"more emitters than bytes", countAt, 3},
        {"a texture longer than the file", textureAt, 0x7FFFFFFF},
        {"65,537 samples", curveAt + 4, 65537},
        {"65,537 knots", curveAt + 4 + 4 + 16, 65537},
    };
    for (const auto& row : rows)
    {
        // Each row damages one word of a fresh copy, so a failure belongs to that word alone.
        std::string bytes = whole;
        std::memcpy(bytes.data() + row.at, &row.value, 4);
        CEffectInstance2D effect;
        EXPECT_FALSE(ReadInto(effect, bytes)) << row.what;
        EXPECT_EQ(effect.GetEmitterCount(), 0u) << row.what;
    }
}

TEST(EffectManager, NamesWithoutTheirExtensionAndTheCaseOfTheirLettersShareOneInstance)
{
    // The manager is shared by the tests of one process, so effects cached by one test can still
    // be there in the next. Names that must start out unknown are therefore used in a single test.
    std::shared_ptr<CEffectManager> manager = CEffectManager::GetInstance();
    ASSERT_TRUE(manager);
    std::shared_ptr<CEffectInstance2D> fire = manager->GetEffect("fx/Fire.tovraeffect", true);
    ASSERT_TRUE(fire);
    EXPECT_EQ(fire->m_Name, "fx/Fire");
    EXPECT_EQ(manager->GetEffect("fx/Fire", true), fire);
    EXPECT_EQ(manager->GetEffect("FX/fire", true), fire);
    // An unrelated extension is dropped as well, so this finds the effect already cached under
    // fx/Fire.
    EXPECT_EQ(manager->GetEffect("fx/Fire.other", false), fire);
    EXPECT_NE(manager->GetEffect("Fire", false), fire) << "folders are part of the name";
    ASSERT_EQ(fire->GetEmitterCount(), 2u);
    EXPECT_EQ(fire->GetEmitter(1)->m_Texture, "smoke.png");
    EXPECT_EQ(fire->m_OffsetStartTime, 0.5f);
    EXPECT_EQ(fire->m_Revision, 1u) << "reading a file changes no revision";

    // A name with nothing left once its extension is off gives a null pointer. That differs from a
    // file that can't be found, which gives an instance without emitters.
    EXPECT_FALSE(manager->GetEffect(".tovraeffect", true));
    EXPECT_FALSE(manager->GetEffect("", true));
}

TEST(EffectManager, AnEffectMadeWithoutLoadingIsNeverReadLater)
{
    std::shared_ptr<CEffectManager> manager = CEffectManager::GetInstance();
    // Two names of one file: first asked without loading, as the editor's particle system asks.
    std::shared_ptr<CEffectInstance2D> fire = manager->GetEffect("fx/FIRE.tovraeffect", true);
    ASSERT_TRUE(fire);
    EXPECT_EQ(fire->GetEmitterCount(), 2u);
    std::filesystem::path content = std::filesystem::current_path() / "content";
    // The copy exists before the name is first asked for, so the zero emitters below can't be put
    // down to an absent file. Overwriting lets the test run again where an earlier run left its
    // copy.
    std::filesystem::copy_file(content / "fx" / "Fire.tovraeffect", content / "fx" / "edited.tovraeffect",
                               std::filesystem::copy_options::overwrite_existing);
    std::shared_ptr<CEffectInstance2D> edited = manager->GetEffect("fx/edited", false);
    ASSERT_TRUE(edited);
    // The instance made by the call with false answers this one too. Although loading is now asked
    // for and the file holds two emitters, it stays empty.
    EXPECT_EQ(manager->GetEffect("fx/edited.tovraeffect", true), edited);
    EXPECT_EQ(edited->GetEmitterCount(), 0u);
}

TEST(EffectManager, AMissingFileStaysCachedWithoutEmittersAndADamagedOneIsReported)
{
    std::shared_ptr<CEffectManager> manager = CEffectManager::GetInstance();
    std::shared_ptr<CEffectInstance2D> late = manager->GetEffect("fx/late.tovraeffect", true);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->GetEmitterCount(), 0u);
    std::filesystem::path content = std::filesystem::current_path() / "content";
    std::filesystem::copy_file(content / "fx" / "Fire.tovraeffect", content / "fx" / "late.tovraeffect",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(manager->GetEffect("fx/late.tovraeffect", true), late);
    EXPECT_EQ(late->GetEmitterCount(), 0u) << "a file added later is not read";

    // The log is captured from before the request, since the failure is reported during the one
    // read and the cached instance is not read again.
    CCapturedLog log;
    std::shared_ptr<CEffectInstance2D> broken = manager->GetEffect("fx/broken.tovraeffect", true);
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->GetEmitterCount(), 0u);
    EXPECT_EQ(log.CountLine("Failed to read effect file fx/broken.tovraeffect"), 1);
}

TEST(EffectManager, MissingNamesAreKeptOnlyWhileHeldOrAmongTheLatest)
{
    std::shared_ptr<CEffectManager> manager = CEffectManager::GetInstance();
    CCapturedLog log;
    // Keeping this pointer is what the test is about: it is also a miss, but while it is held the
    // manager must go on answering with the same instance.
    const std::shared_ptr<CEffectInstance2D> held = manager->GetEffect("fx/missing/held.tovraeffect", true);
    ASSERT_TRUE(held);
    const size_t before = manager->GetEffectCount();
    // Three times as many misses as the manager keeps. The returned pointers are dropped at once,
    // so the manager alone decides which of them remain.
    const size_t asked = CEffectManager::kMissesKept * 3;
    for (size_t index = 0; index < asked; ++index)
        ASSERT_TRUE(manager->GetEffect("fx/missing/" + std::to_string(index) + ".tovraeffect", true));
    const size_t bounded = manager->GetEffectCount();
    EXPECT_LE(bounded, before + CEffectManager::kMissesKept);
    for (size_t index = asked; index < asked + 10; ++index)
        manager->GetEffect("fx/missing/" + std::to_string(index) + ".tovraeffect", true);
    // The limit is already reached, so ten more misses push out ten older ones and the count stays
    // the same.
    EXPECT_EQ(manager->GetEffectCount(), bounded) << "each new miss puts out the oldest";
    EXPECT_EQ(log.CountLine("Particle effect fx/missing/7.tovraeffect not found"), 1);

    // Still one instance for a held name, and a recent miss is answered from the cache, not looked for.
    EXPECT_EQ(manager->GetEffect("fx/missing/held.tovraeffect", true), held);
    EXPECT_EQ(log.CountLine("Particle effect fx/missing/held.tovraeffect not found"), 1);
    // The name from the last turn of the second loop, so it is among the latest misses and must
    // still be cached. A second "not found" line would mean that the file was looked for again.
    const std::string recent = "fx/missing/" + std::to_string(asked + 9) + ".tovraeffect";
    EXPECT_TRUE(manager->GetEffect(recent, true));
    EXPECT_EQ(log.CountLine("Particle effect " + recent + " not found"), 1);
    // Found effects are never dropped, however many misses follow.
    EXPECT_EQ(manager->GetEffect("fx/Fire", true)->GetEmitterCount(), 2u);
}

TEST(EffectManager, WithoutAnEffectFileAHierarchyHoldingAParticleSystemFillsTheEffect)
{
    std::shared_ptr<CEffectManager> manager = CEffectManager::GetInstance();
    // The editor's hierarchy file, in a folder: its system binds to the effect of the whole name.
    std::shared_ptr<CEffectInstance2D> sparkle = manager->GetEffect("fx/sparkle.xml", true);
    ASSERT_TRUE(sparkle);
    ASSERT_EQ(sparkle->GetEmitterCount(), 3u) << "kept after the hierarchy is gone";
    EXPECT_EQ(sparkle->m_OffsetStartTime, 0.25f);
    EXPECT_EQ(sparkle->GetEmitter(1)->m_ParticleFrequency, 20.0f);
    EXPECT_EQ(sparkle->GetEmitter(2)->m_Shape, 2u);
    EXPECT_EQ(sparkle->GetEmitter(2)->m_LifeTime.m_Value, 3.0f);
    // The revision starts at 1 and three emitters are bound, which makes 4. Reading an effect
    // file, in contrast, leaves it at 1.
    EXPECT_EQ(sparkle->m_Revision, 4u) << "one per emitter bound";

    // The editor's effect file carries its curves after the hierarchy.
    std::shared_ptr<CEffectInstance2D> glow = manager->GetEffect("fx/glow.nilo_effect", true);
    ASSERT_TRUE(glow);
    ASSERT_EQ(glow->GetEmitterCount(), 3u);
    // Rotation Speed has a single component, so slot 0 is its curve. The curve must exist before
    // its name and its end value are read.
    const std::shared_ptr<ICurve>& fade = glow->GetEmitter(0)->m_RotationSpeed.m_Curves[0];
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->GetName(), "fade");
    EXPECT_FLOAT_EQ(fade->SampleTable(1.0f), 0.0f);
}
} // namespace Tovra::Test
