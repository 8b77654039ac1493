// The small widget kinds: faders that animate a panel's alpha (a smooth flicker, lightning flashes), the
// nine-piece frame with its decorators, the shape that keeps its tangents as long as its polygon, and the
// containers (spacing, language-only, delayed loading). They are loaded from map XML as content writes them,
// so the reflected names are checked with the behaviour.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Widgets/CFader.h"
#include "core/Source/Widgets/CFrame.h"
#include "core/Source/Widgets/CLocalizedWidget.h"
#include "core/Source/Widgets/CParallaxWidget.h"
#include "core/Source/Widgets/CShape.h"
#include "core/Source/Widgets/CWidgetContainer.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "newrenderer/Source/Interfaces/2D/GfxImage2D.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "tests/drawables/DrawablesTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/HierarchyHolder.h"
#include "tests/support/GameEnvironment.h"
#include "tests/support/TestSupport.h"

namespace Tovra::Test
{
namespace
{
// Builds small maps as XML text, loads them through the real hierarchy loader and checks the
// widgets that come out. Prop and Object write the text, ParseMap wraps it in a root and a scene,
// and the fixture's Load turns it into live objects that Find fetches by name. Tests then drive
// the objects by hand with Update, property edits and setters, so time passes in exact steps. The
// fixture supplies the pictures, the renderer service and a fixed fader seed, and a test must call
// Load before Find.
const auto* const g_WidgetKindsEnvironment = AddGameEnvironment();

// Name and value go into the text unescaped, so a quote in a name or a < or & in either would
// break the map's XML. Names keep their group prefix as written, such as
// "|General|Graphics.Width".
std::string Prop(const std::string& name, const std::string& value)
{
    return "<PROPERTY NAME=\"" + name + "\">" + value + "</PROPERTY>";
}

// The number becomes the last part of the GUID and the other parts stay fixed. A reference like
// "4321:1:0:0:0:0:0:0:0:0:10" therefore means the object built with number 10, and numbers must
// differ within one map. Children follow the SCHEMA element, inside the same OBJECT.
std::string Object(const std::string& name, const std::string& className, int number,
                   const std::string& properties, const std::string& children = {})
{
    return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"" + className + "\" GUID=\"4321:1:0:0:0:0:0:0:0:0:" +
           std::to_string(number) + "\"><SCHEMA>" + properties + "</SCHEMA>" + children + "</OBJECT>";
}

// The wrapper takes GUID numbers 1 for the root and 99 for the scene, so a test's own objects must
// use others. The given objects become children of the scene.
std::shared_ptr<IXMLNode> ParseMap(const std::string& objects)
{
    // Drawables load their textures only inside a scene.
    const std::string text = "<HIERARCHY>" +
                             Object("Root", "CHierarchyRoot", 1, "", Object("Scene", "CBaseScene2D", 99, "", objects)) +
                             "</HIERARCHY>";
    return ParseXmlText(text);
}

// A fader whose class is not exactly "CFader": it keeps the input it was given.
class CFaderKind : public CFader
{
    // The class adds no members or overrides. Being a distinct type under CFader is all the input
    // test needs from it.
    TV_RTTI_CLASS(CFaderKind, CFader)
};
TV_RTTI_IMPLEMENT(CFaderKind, 0)
bool CFaderKind::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// A shape that counts the edits it hears of.
class CShapeProbe : public CShape
{
    TV_RTTI_CLASS(CShapeProbe, CShape)

public:
    // Counts without calling the base handler, so m_Changes is the number of notifications and
    // nothing else happens on them here.
    void OnShapeChanged() override { ++m_Changes; }
    int m_Changes = 0;
};
TV_RTTI_IMPLEMENT(CShapeProbe, 0)
bool CShapeProbe::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// A widget that counts the resource loads that reach it.
class CResourceProbe : public CWidget
{
    TV_RTTI_CLASS(CResourceProbe, CWidget)

public:
    // Forwards to CWidget after counting. The delayed loading test nests one probe in another and
    // expects both to be loaded, so a probe that swallowed the call would break the chain below
    // it.
    void LoadResources() override
    {
        ++m_Loads;
        CWidget::LoadResources();
    }
    void OnLoadResources() override { ++m_Loaded; }
    // m_Loads counts calls of LoadResources, and m_Loaded counts calls of the OnLoadResources
    // hook. A test that expects 1 in both proves that the load reached the widget and was carried
    // out once.
    int m_Loads = 0;
    int m_Loaded = 0;
};
TV_RTTI_IMPLEMENT(CResourceProbe, 0)
bool CResourceProbe::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

class WidgetKindsTest : public CDrawablesFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because the lines below use its renderer.
        CDrawablesFixture::SetUp();
        // The pictures differ in size and are not square except for the paper, so a frame piece
        // placed with the wrong picture, or with width and height swapped, gives different
        // numbers. The frame tests compute their expected places from these sizes.
        renderer->files->Add("corner.png", MakePicture(16, 12));
        renderer->files->Add("edge_h.png", MakePicture(8, 4));
        renderer->files->Add("edge_v.png", MakePicture(4, 8));
        renderer->files->Add("paper.png", MakePicture(32, 32));
        // Puts the fixture's renderer in the service slot until the scope is reset in TearDown.
        m_RendererScope.emplace(SceneServices().m_Gfx2DRenderer, renderer);
        // Each test starts the fader stream at the same point, so random phases and lightning
        // times repeat from run to run, whichever tests ran before.
        NiloSrand(ERandomStream::Fader, 7);
    }

    void TearDown() override
    {
        // Order matters: the shared texture and the hierarchy go while the test renderer is still
        // installed, then the service slot is restored, and the base fixture is torn down last.
        CBaseScene2D::ReleaseSharedRenderTexture();
        // A test that never called Load leaves the pointer null, and Finalize is meant for an
        // initialized hierarchy only.
        if (hierarchy && hierarchy->IsInitialized())
            hierarchy->Finalize();
        hierarchy.reset();
        m_RendererScope.reset();
        CDrawablesFixture::TearDown();
    }

    // Loads the objects under a root, as a map file holds them; dataOnly opens the map as the editor does.
    void Load(const std::string& objects, bool dataOnly = false)
    {
        // A test may load several maps in turn. The previous hierarchy is finalized before it is
        // replaced, so two maps are not live at once and GUID numbers can be reused from one load
        // to the next.
        if (hierarchy && hierarchy->IsInitialized())
            hierarchy->Finalize();
        hierarchy = CHierarchy::Create(dataOnly, false);
        hierarchy->LoadHierarchyFromNode(ParseMap(objects), true, nullptr);
        // Resources are loaded as a separate step after the whole tree exists. The delayed loading
        // test depends on this call reaching its widgets.
        hierarchy->LoadResources();
    }

    // Needs a hierarchy from Load, since it dereferences the pointer. The tests check the result
    // against null before they use it.
    template <class T>
    std::shared_ptr<T> Find(const std::string& name)
    {
        return FindObjectNamed<T>(*hierarchy, name);
    }

    // Edits a member through its reflected name and text form. Clamping and change handlers run on
    // this path, whereas a direct setter such as SetMaxFade stores the value as given.
    static void SetText(CRttiClass& object, const std::string& field, const std::string& value)
    {
        EditFieldText(object, field, value);
    }

    std::shared_ptr<CHierarchy> hierarchy;
};

// ---- Faders ----------------------------------------------------------------------------------------------

TEST_F(WidgetKindsTest, AFaderWithoutRandomnessIsAPureSineStartedByItsPhaseShift)
{
    // With limits 0 and 1 the alpha is 0.5 + 0.5 * sin(2 * pi * (0.25 + t)). After the first 0.25
    // s the sine is at half a period, giving 0.5, then come 0, 0.5, 1 and 0.5 again.
    Load(Object("Candle", "CFader", 2,
                Prop("Min Fade", "0") + Prop("Max Fade", "1") + Prop("Frequency", "1") + Prop("Phase shift", "0.25")));
    const std::shared_ptr<CFader> fader = Find<CFader>("Candle");
    ASSERT_NE(fader, nullptr);
    // With no randomness one sine has the whole swing, so its multiplier is 1.
    EXPECT_FLOAT_EQ(fader->GetAmplitudeMultiplier(), 1.0f);
    // A quarter period in: each quarter second moves the sine a quarter further.
    for (const float expected : {0.5f, 0.0f, 0.5f, 1.0f, 0.5f})
    {
        fader->Update(0.25f);
        EXPECT_NEAR(fader->GetColor().a, expected, 1e-5f);
    }
}

TEST_F(WidgetKindsTest, FaderAlphaStaysInItsRangeAndTheStoredMultiplierIsReplacedAtLoad)
{
    // The map stores a multiplier of 5, which would throw the alpha far out of its limits if it
    // were used. With Randomize 1 the load replaces it by a third, so three sines at full swing
    // still add up to no more than one.
    Load(Object("Glow", "CFader",
                2, Prop("Min Fade", "0.2") + Prop("Max Fade", "0.8") + Prop("Randomize", "1") +
                       Prop("Frequency", "3") + Prop("Ampl Multipler", "5")));
    const std::shared_ptr<CFader> fader = Find<CFader>("Glow");
    ASSERT_NE(fader, nullptr);
    EXPECT_FLOAT_EQ(fader->GetAmplitudeMultiplier(), 1.0f / 3.0f);
    // The extremes start at the opposite ends, so the first frame sets both.
    float lowest = 1.0f;
    float highest = 0.0f;
    // 2000 frames of 0.013 s make 26 s, or 78 periods at frequency 3. The step does not divide the
    // period evenly, so the samples fall on many different points of the wave.
    for (int frame = 0; frame < 2000; ++frame)
    {
        fader->Update(0.013f);
        lowest = std::min(lowest, fader->GetColor().a);
        highest = std::max(highest, fader->GetColor().a);
    }
    // The tolerance covers float rounding at the limits only.
    EXPECT_GE(lowest, 0.2f - 1e-6f);
    EXPECT_LE(highest, 0.8f + 1e-6f);
    // It does swing: the three sines together cover most of the range.
    EXPECT_LT(lowest, 0.35f);
    EXPECT_GT(highest, 0.65f);
}

TEST_F(WidgetKindsTest, ADampedFaderDiesOutAndThenLeavesItsAlphaAlone)
{
    Load(Object("Ember", "CFader", 2, Prop("Frequency", "1.3") + Prop("Damping time", "2")));
    const std::shared_ptr<CFader> fader = Find<CFader>("Ember");
    ASSERT_NE(fader, nullptr);
    // Each value holds the largest change of alpha between two frames within one second. Damping
    // shrinks the swing, so the second value must be the smaller one even though the sine itself
    // passes through zero.
    float firstSecond = 0.0f;
    float secondSecond = 0.0f;
    // Eight steps of 0.125 s make exactly one second, since 0.125 has an exact float form. The two
    // loops together reach the damping time of 2 s.
    for (int frame = 0; frame < 8; ++frame)
    {
        const float before = fader->GetColor().a;
        fader->Update(0.125f);
        firstSecond = std::max(firstSecond, std::fabs(fader->GetColor().a - before));
    }
    for (int frame = 0; frame < 8; ++frame)
    {
        const float before = fader->GetColor().a;
        fader->Update(0.125f);
        secondSecond = std::max(secondSecond, std::fabs(fader->GetColor().a - before));
    }
    EXPECT_GT(firstSecond, secondSecond);
    const float frozen = fader->GetColor().a;
    const float elapsed = fader->GetElapsed();
    // Five more seconds must change nothing. The comparisons below are exact because a fader that
    // has died out is expected to write neither its alpha nor its clock.
    for (int frame = 0; frame < 40; ++frame)
        fader->Update(0.125f);
    EXPECT_EQ(fader->GetColor().a, frozen);
    EXPECT_EQ(fader->GetElapsed(), elapsed);
    // The frame that crosses the damping time still counts in full, so the clock may stop up to
    // one step beyond 2 s.
    EXPECT_LE(elapsed, 2.0f + 0.125f);
}

TEST_F(WidgetKindsTest, FadersStandStillWhenInactiveStoppedOrOpenedInTheEditor)
{
    struct SCase
    {
        const char* what;
        std::string properties;
        bool dataOnly;
    };
    // Each row switches the animation off in one way of its own. The "no swing" row puts the
    // minimum above the maximum, and the editor row sets nothing and relies on the map being
    // opened as data only.
    const SCase cases[] = {
        {"inactive", Prop("Active", "0"), false},
        {"frequency 0", Prop("Frequency", "0"), false},
        {"no swing", Prop("Min Fade", "0.6") + Prop("Max Fade", "0.4"), false},
        {"editor", "", true},
    };
    for (const SCase& row : cases)
    {
        // The colour gives the alpha a known start of 0.25. The expected value is read back after
        // the load, so the test asks only that the updates leave it alone.
        Load(Object("Still", "CFader", 2, Prop("Graphics.Color", "1:1:1:0.25") + row.properties), row.dataOnly);
        const std::shared_ptr<CFader> fader = Find<CFader>("Still");
        ASSERT_NE(fader, nullptr) << row.what;
        const float alpha = fader->GetColor().a;
        for (int frame = 0; frame < 10; ++frame)
            fader->Update(0.1f);
        EXPECT_EQ(fader->GetColor().a, alpha) << row.what;
    }
}

TEST_F(WidgetKindsTest, FadeLimitsAreClampedWhenEditedAndTheSettersStoreWithoutChecks)
{
    Load(Object("Candle", "CFader", 2, "") + Object("Storm", "CThunderFader", 3, ""));
    const std::shared_ptr<CFader> fader = Find<CFader>("Candle");
    const std::shared_ptr<CThunderFader> thunder = Find<CThunderFader>("Storm");
    ASSERT_NE(fader, nullptr);
    ASSERT_NE(thunder, nullptr);
    // The edit path limits the value to 1 before it is stored.
    SetText(*fader, "Min Fade", "1.5");
    EXPECT_EQ(fader->GetMinFade(), 1.0f);
    SetText(*fader, "Randomize", "-2");
    // The clamp of Randomize shows through the multiplier: 1 is what a fader without randomness
    // has, so -2 was taken as 0.
    EXPECT_FLOAT_EQ(fader->GetAmplitudeMultiplier(), 1.0f);
    SetText(*thunder, "Chance to Repeat", "3");
    float chance = 0.0f;
    // The chance is read back through its reflected property, the same one the edit went through.
    thunder->GetPropertyByName("Chance to Repeat")->GetValue(chance);
    EXPECT_EQ(chance, 1.0f);
    // Actions drive the setters while the fader runs: values go in as they are.
    fader->SetMaxFade(1.5f);
    EXPECT_EQ(fader->GetMaxFade(), 1.5f);
}

// A flicker's phases and a lightning's times come from the faders' own stream: a seed of it replays them
// whatever the C runtime's generator was seeded with, another seed plays them otherwise, and their draws leave
// the shared sequence and the other streams where they were.
TEST_F(WidgetKindsTest, FadersDrawFromTheirOwnStreamWhichTheSeedReplaysAndMoveNoOtherDraws)
{
    constexpr ERandomStream kOthers[] = {ERandomStream::HintCompass, ERandomStream::Music,
                                         ERandomStream::AnimationShuffle, ERandomStream::SoundScript};
    struct SRun
    {
        std::vector<float> alphas;
        // Holds the first value drawn after the run from the shared sequence, followed by one from
        // each stream in kOthers, in that order.
        std::vector<int32_t> nextDraws;
    };
    const auto play = [&](uint32_t seed, unsigned runtimeSeed)
    {
        // The C runtime's generator gets a seed of its own, so a fader that drew from rand() would
        // give different alphas in the two runs that share a fader seed.
        std::srand(runtimeSeed);
        NiloSrand(ERandomStream::Fader, seed);
        // The shared sequence and the four other streams all get seed 99, so that one expected
        // value serves for all five at the end.
        NiloSrand(99);
        for (ERandomStream other : kOthers)
            NiloSrand(other, 99);
        // Seeding must come before the load, because a thunder fader already has its first
        // duration when the load returns.
        Load(Object("Glow", "CFader", 2, Prop("Randomize", "1") + Prop("Frequency", "3")) +
             Object("Storm", "CThunderFader", 3,
                    Prop("Max Fade", "1") + Prop("Min Time Down", "0.1") + Prop("Max Time Down", "0.9") +
                        Prop("Min Time Up", "0.05") + Prop("Max Time Up", "0.3") +
                        Prop("Min Transition Time", "0.05") + Prop("Max Transition Time", "0.2") +
                        Prop("Chance to Repeat", "0.5")));
        const std::shared_ptr<CFader> glow = Find<CFader>("Glow");
        const std::shared_ptr<CThunderFader> storm = Find<CThunderFader>("Storm");
        SRun run;
        // ASSERT macros return without a value and cannot be used in a lambda that returns a run.
        // An empty run comes back here, and the size check on the first run reports it.
        if (glow == nullptr || storm == nullptr)
            return run;
        for (int frame = 0; frame < 200; ++frame)
        {
            glow->Update(0.05f);
            storm->Update(0.05f);
            // Two alphas per frame over 200 frames make the 400 entries checked below. The order
            // of the two faders is fixed, since both draw from one stream.
            run.alphas.push_back(glow->GetColor().a);
            run.alphas.push_back(storm->GetColor().a);
        }
        // Drawn only after the faders have played, so a draw of theirs from one of these sequences
        // would have moved it past its first value.
        run.nextDraws.push_back(NiloRand());
        for (ERandomStream other : kOthers)
            run.nextDraws.push_back(NiloRand(other));
        return run;
    };
    const SRun first = play(7, 1);
    ASSERT_EQ(first.alphas.size(), 400u);
    // Same fader seed with another runtime seed: the alphas must match bit for bit, as the same
    // draws go through the same arithmetic.
    const SRun again = play(7, 12345);
    EXPECT_EQ(again.alphas, first.alphas);
    EXPECT_NE(play(8, 1).alphas, first.alphas);

    // Ten seconds of lightning drew dozens of times, and still every other sequence gives its first value.
    NiloSrand(99);
    const int32_t firstShared = NiloRand();
    // Five equal values are expected, one for the shared sequence and four for the other streams.
    // This rests on equal seeds giving equal first draws in all of them.
    EXPECT_EQ(first.nextDraws, std::vector<int32_t>(1 + std::size(kOthers), firstShared));
}

TEST_F(WidgetKindsTest, OnlyTheFaderAndFrameClassesThemselvesTurnTheirInputOff)
{
    Load(Object("Plain", "CFader", 2, "") + Object("Derived", "CFaderKind", 3, "") +
         Object("Storm", "CThunderFader", 4, "") + Object("Board", "CFrame", 5, ""));
    for (const char* name : {"Plain", "Derived", "Storm", "Board"})
    {
        const std::shared_ptr<CWidget> widget = Find<CWidget>(name);
        ASSERT_NE(widget, nullptr) << name;
        // A CFrame derives from CWidget and not from CPanel, so the cast fails for the board
        // alone. That makes the static cast in the other branch valid.
        if (const auto panel = std::dynamic_pointer_cast<CPanel>(widget))
            panel->SetDefaultNoInput();
        else
            std::static_pointer_cast<CFrame>(widget)->SetDefaultNoInput();
        // The derived class inherits the method yet must keep its input, so the check inside has
        // to compare the exact class and not just ask for a kind of CFader.
        EXPECT_EQ(widget->IsInputEnabled(), std::string(name) == "Derived") << name;
    }
}

TEST_F(WidgetKindsTest, ADefaultThunderFaderStaysDarkAndTheCycleRunsDarkRisingBrightFalling)
{
    // Each minimum equals its maximum for the storm, so the random draw has no room and the
    // durations are exact: 1 s dark, 0.25 s rising, 0.5 s bright, 0.25 s falling.
    Load(Object("Dark", "CThunderFader", 2, "") +
         Object("Storm", "CThunderFader", 3,
                Prop("Max Fade", "1") + Prop("Min Time Down", "1") + Prop("Max Time Down", "1") +
                    Prop("Min Time Up", "0.5") + Prop("Max Time Up", "0.5") + Prop("Min Transition Time", "0.25") +
                    Prop("Max Transition Time", "0.25")));
    const std::shared_ptr<CThunderFader> dark = Find<CThunderFader>("Dark");
    const std::shared_ptr<CThunderFader> storm = Find<CThunderFader>("Storm");
    ASSERT_NE(dark, nullptr);
    ASSERT_NE(storm, nullptr);
    for (int frame = 0; frame < 100; ++frame)
    {
        dark->Update(0.05f);
        EXPECT_EQ(dark->GetColor().a, 0.0f);
    }

    // The load leaves the fader at the start of its dark time, with the length already drawn. The
    // steps below count from here.
    ASSERT_EQ(storm->GetState(), CThunderFader::STATE_DARK);
    EXPECT_FLOAT_EQ(storm->GetDuration(), 1.0f);
    // The rows run on from one another, so their order matters. Time left over from a finished
    // state is carried into the next: the 0.3 s step ends the rising at 0.25 s and leaves 0.25 s
    // of bright, and the 0.15 s step leaves 0.1 s of falling, so the alpha is 1 - 0.1 / 0.25 =
    // 0.6.
    const struct
    {
        float dt;
        int32_t state;
        float alpha;
    } steps[] = {
        {0.5f, CThunderFader::STATE_DARK, 0.0f},
        // The dark time ends 0.1 s into this frame: the rising flash has run 0.1 of its 0.25 s.
        {0.6f, CThunderFader::STATE_RISING, 0.4f},
        {0.1f, CThunderFader::STATE_RISING, 0.8f},
        {0.3f, CThunderFader::STATE_BRIGHT, 1.0f},
        {0.2f, CThunderFader::STATE_BRIGHT, 1.0f},
        {0.15f, CThunderFader::STATE_FALLING, 0.6f},
        {0.1f, CThunderFader::STATE_FALLING, 0.2f},
    };
    for (const auto& step : steps)
    {
        storm->Update(step.dt);
        EXPECT_EQ(storm->GetState(), step.state) << step.dt;
        EXPECT_NEAR(storm->GetColor().a, step.alpha, 1e-5f) << step.dt;
    }
}

TEST_F(WidgetKindsTest, AFallingFlashRisesAgainAsOftenAsItsChanceSays)
{
    // The two ends of the range need no statistics: with chance 1 no fall may end in the dark, and
    // with chance 0 none may turn back up.
    const struct
    {
        const char* chance;
        bool alwaysAgain;
        bool neverAgain;
    } cases[] = {{"1", true, false}, {"0", false, true}};
    for (const auto& row : cases)
    {
        Load(Object("Storm", "CThunderFader", 2,
                    Prop("Max Fade", "1") + Prop("Chance to Repeat", row.chance) + Prop("Min Time Down", "0.1") +
                        Prop("Max Time Down", "0.1") + Prop("Min Time Up", "0.1") + Prop("Max Time Up", "0.1") +
                        Prop("Min Transition Time", "0.1") + Prop("Max Transition Time", "0.1")));
        const std::shared_ptr<CThunderFader> storm = Find<CThunderFader>("Storm");
        ASSERT_NE(storm, nullptr);
        int again = 0;
        int dark = 0;
        int32_t previous = storm->GetState();
        for (int frame = 0; frame < 400; ++frame)
        {
            // The step of 0.06 s is shorter than the 0.1 s each state lasts, so no state is passed
            // over between two frames and each end of a fall is seen.
            storm->Update(0.06f);
            // Counts only the frame on which a fall ends. A change to rising is a repeated flash,
            // and anything else counts as going dark.
            if (previous == CThunderFader::STATE_FALLING && storm->GetState() != previous)
                ++(storm->GetState() == CThunderFader::STATE_RISING ? again : dark);
            previous = storm->GetState();
        }
        // Guards the two checks below, which would hold without any falls at all. 400 frames make
        // 24 s, enough for dozens of flashes.
        EXPECT_GT(again + dark, 10) << row.chance;
        EXPECT_EQ(dark == 0, row.alwaysAgain) << row.chance;
        EXPECT_EQ(again == 0, row.neverAgain) << row.chance;
    }
    // The draws that repeat a flash with chance 0.2 lie in (0.4, 0.6].
    const struct
    {
        // The window is centred on 0.5 and as wide as the chance: 0.5 - 0.1 = 0.4 is left out and
        // 0.5 + 0.1 = 0.6 is let in. Rows sit on both bounds and just above them.
        float draw;
        bool repeats;
    } draws[] = {{0.4f, false}, {0.4001f, true}, {0.5f, true}, {0.6f, true}, {0.6001f, false}, {0.0f, false}};
    for (const auto& row : draws)
        EXPECT_EQ(CThunderFader::RepeatsFlash(0.2f, row.draw), row.repeats) << row.draw;
    // At chance 1 the window is (0, 1], so a draw of exactly 0 still does not repeat.
    EXPECT_FALSE(CThunderFader::RepeatsFlash(1.0f, 0.0f));
    EXPECT_TRUE(CThunderFader::RepeatsFlash(1.0f, 0.0001f));
}

TEST_F(WidgetKindsTest, ATransitionDrawnWithNoLengthShowsWhereItEnds)
{
    // A zero maximum leaves the transitions no length, so there is no fraction of the way to
    // compute and the alpha must be the limit the transition leads to.
    Load(Object("Storm", "CThunderFader", 2,
                Prop("Min Fade", "0.1") + Prop("Max Fade", "0.9") + Prop("Max Transition Time", "0")));
    const std::shared_ptr<CThunderFader> storm = Find<CThunderFader>("Storm");
    ASSERT_NE(storm, nullptr);
    // The return value is the alpha to show: the upper limit for a rise and the lower one for a
    // fall. The second call also passes 0.02 s, which runs past a state of no length and must not
    // push the alpha beyond its end.
    EXPECT_FLOAT_EQ(storm->StartPhase(CThunderFader::STATE_RISING, 0.0f), 0.9f);
    EXPECT_FLOAT_EQ(storm->StartPhase(CThunderFader::STATE_FALLING, 0.02f), 0.1f);
    // An unknown state number gives -1, which is no valid alpha, and leaves the current state as
    // it was. The next line shows it is still falling.
    EXPECT_EQ(storm->StartPhase(7, 0.0f), -1.0f);
    EXPECT_EQ(storm->GetState(), CThunderFader::STATE_FALLING);
    // The state is over at the next frame whatever its length.
    storm->Update(0.0f);
    EXPECT_NE(storm->GetState(), CThunderFader::STATE_FALLING);
}

// ---- Frame -----------------------------------------------------------------------------------------------

struct SPlaced
{
    float x;
    float y;
    float width;
    float height;
};

// Reads a drawable's place from the translation part of its matrix and its size from the image. A
// null drawable, or one that is not an image, gives -1 in all four, which matches none of the
// places expected here, so the comparison fails instead of crashing.
SPlaced Placed(const std::shared_ptr<IGfxObject2D>& drawable)
{
    const auto image = std::dynamic_pointer_cast<CGfxImage2D>(drawable);
    if (!image)
        return {-1.0f, -1.0f, -1.0f, -1.0f};
    const matrix4& transform = image->GetTransform();
    return {transform.m[12], transform.m[13], image->GetWidth(), image->GetHeight()};
}

// Writes the eight texture properties of a frame, one picture for all corners and one for each
// direction of edge. An empty name leaves those pieces without a drawable.
std::string FramePieces(const std::string& corner, const std::string& horizontal, const std::string& vertical)
{
    std::string properties;
    for (const char* piece : {"Top Edge", "Bottom Edge"})
        properties += Prop(std::string("Graphics.") + piece + " Texture", horizontal);
    for (const char* piece : {"Left Edge", "Right Edge"})
        properties += Prop(std::string("Graphics.") + piece + " Texture", vertical);
    for (const char* piece : {"Top Left Corner", "Top Right Corner", "Bottom Left Corner", "Bottom Right Corner"})
        properties += Prop(std::string("Graphics.") + piece + " Texture", corner);
    return properties;
}

TEST_F(WidgetKindsTest, FramePiecesKeepTheirCornersAndStretchTheEdgesBetweenThem)
{
    // The margin of 10:20 moves only the background in from the sides. The pieces take their
    // places from the frame's size and the picture sizes.
    Load(Object("Board", "CFrame", 2,
                Prop("|General|Graphics.Width", "300") + Prop("|General|Graphics.Height", "200") +
                    Prop("Graphics.Margin", "10:20") + Prop("Graphics.Background Texture", "paper.png") +
                    FramePieces("corner.png", "edge_h.png", "edge_v.png")));
    const std::shared_ptr<CFrame> frame = Find<CFrame>("Board");
    ASSERT_NE(frame, nullptr);
    // Corners 16 x 12, horizontal edges 8 x 4, vertical edges 4 x 8.
    const struct
    {
        int piece;
        SPlaced place;
    } expected[] = {
        {CFrame::PIECE_TOP_EDGE, {14, 0, 272, 4}},
        {CFrame::PIECE_BOTTOM_EDGE, {14, 196, 272, 4}},
        {CFrame::PIECE_LEFT_EDGE, {0, 10, 4, 180}},
        {CFrame::PIECE_RIGHT_EDGE, {296, 10, 4, 180}},
        {CFrame::PIECE_TOP_LEFT_CORNER, {0, 0, 16, 12}},
        {CFrame::PIECE_TOP_RIGHT_CORNER, {284, 0, 16, 12}},
        {CFrame::PIECE_BOTTOM_LEFT_CORNER, {0, 188, 16, 12}},
        {CFrame::PIECE_BOTTOM_RIGHT_CORNER, {284, 188, 16, 12}},
    };
    for (const auto& row : expected)
    {
        const SPlaced place = Placed(frame->GetPieceImage(row.piece));
        EXPECT_EQ(place.x, row.place.x) << CFrame::kPieceNames[row.piece];
        EXPECT_EQ(place.y, row.place.y) << CFrame::kPieceNames[row.piece];
        EXPECT_EQ(place.width, row.place.width) << CFrame::kPieceNames[row.piece];
        EXPECT_EQ(place.height, row.place.height) << CFrame::kPieceNames[row.piece];
    }
    // The margin counts on both sides: 300 - 2 * 10 = 280 and 200 - 2 * 20 = 160.
    const SPlaced background = Placed(frame->GetBackgroundImage());
    EXPECT_EQ(background.x, 10.0f);
    EXPECT_EQ(background.y, 20.0f);
    EXPECT_EQ(background.width, 280.0f);
    EXPECT_EQ(background.height, 160.0f);
    // Drawn background first, then the pieces in their order.
    frame->UpdateGfx();
    uint32_t order = frame->GetBackgroundImage()->GetRenderOrder();
    // Each piece must be drawn after the one before it. The corners come after the edges in this
    // order, so they cover the edge ends that reach under them.
    for (int piece = 0; piece < CFrame::kPieceCount; ++piece)
    {
        const uint32_t next = frame->GetPieceImage(piece)->GetRenderOrder();
        EXPECT_GT(next, order) << CFrame::kPieceNames[piece];
        order = next;
    }

    // Widening moves the right-hand pieces; a colour edit lays nothing out again.
    SetText(*frame, "|General|Graphics.Width", "400");
    // The corner moves to 400 - 16 = 384 and the edge grows to 400 - 32 + 4 = 372.
    EXPECT_EQ(Placed(frame->GetPieceImage(CFrame::PIECE_TOP_RIGHT_CORNER)).x, 384.0f);
    EXPECT_EQ(Placed(frame->GetPieceImage(CFrame::PIECE_TOP_EDGE)).width, 372.0f);
    // Wipes the edge's place by hand as a marker. A new layout would put x back to 14, so finding
    // 0 after the colour edit shows that none took place.
    frame->GetPieceImage(CFrame::PIECE_TOP_EDGE)->SetTransform(matrix4{});
    SetText(*frame, "Graphics.Color", "1:0:0:1");
    EXPECT_EQ(Placed(frame->GetPieceImage(CFrame::PIECE_TOP_EDGE)).x, 0.0f);
}

TEST_F(WidgetKindsTest, FrameEdgeCasesPassTheirSizesOnUnchanged)
{
    // Only corners: no edges are drawn, the background still fills the inset.
    Load(Object("Corners", "CFrame", 2,
                Prop("|General|Graphics.Width", "100") + Prop("|General|Graphics.Height", "50") +
                    Prop("Graphics.Background Texture", "paper.png") + FramePieces("corner.png", "", "")) +
         Object("Narrow", "CFrame", 3,
                Prop("|General|Graphics.Width", "20") + Prop("|General|Graphics.Height", "50") +
                    Prop("Graphics.Margin", "11:0") + Prop("Graphics.Background Texture", "paper.png") +
                    FramePieces("corner.png", "edge_h.png", "edge_v.png")));
    const std::shared_ptr<CFrame> corners = Find<CFrame>("Corners");
    const std::shared_ptr<CFrame> narrow = Find<CFrame>("Narrow");
    ASSERT_NE(corners, nullptr);
    ASSERT_NE(narrow, nullptr);
    // Walks from the first edge constant to the last, which holds as long as the four edges are
    // numbered in a row.
    for (int piece = CFrame::PIECE_TOP_EDGE; piece <= CFrame::PIECE_RIGHT_EDGE; ++piece)
        EXPECT_EQ(corners->GetPieceImage(piece), nullptr) << piece;
    // Corners are placed from the frame's size even without edges: 100 - 16 = 84. No margin is
    // set, so the background is as wide as the frame.
    EXPECT_EQ(Placed(corners->GetPieceImage(CFrame::PIECE_BOTTOM_RIGHT_CORNER)).x, 84.0f);
    EXPECT_EQ(Placed(corners->GetBackgroundImage()).width, 100.0f);
    // Narrower than its two top corners: the top edge gets a negative width; the margin leaves no background.
    EXPECT_EQ(Placed(narrow->GetPieceImage(CFrame::PIECE_TOP_EDGE)).width, 20.0f - 16.0f - 16.0f + 4.0f);
    // Two margins of 11 exceed the width of 20. The background's width stops at 0 where 20 - 22
    // would give -2, unlike the edge's width, which is passed on negative.
    EXPECT_EQ(Placed(narrow->GetBackgroundImage()).width, 0.0f);

    // Emptying a texture drops its drawable.
    SetText(*corners, "Graphics.Top Left Corner Texture", "");
    EXPECT_EQ(corners->GetPieceImage(CFrame::PIECE_TOP_LEFT_CORNER), nullptr);
}

TEST_F(WidgetKindsTest, DecoratorsPinTheirTargetsToTheFrameAndFollowItsWidth)
{
    // Positioning is written as the decimal form of a set of flags, so 290 stands for 0x122, 289
    // for 0x121 and 19 for 0x13. The target is given by its object number.
    const auto decorator = [](const std::string& name, int number, const std::string& positioning,
                              const std::string& offset, int target) {
        return Object(name, "CFrameDecorator", number,
                      Prop("Target object", "4321:1:0:0:0:0:0:0:0:0:" + std::to_string(target)) +
                          Prop("Positioning", positioning) + Prop("Offset", offset));
    };
    // The decorators sit in a child named "Frame Decorators" and their targets are siblings of
    // that list, so the positions checked are relative to the board.
    Load(Object("Board", "CFrame", 2,
                Prop("|General|Graphics.Width", "300") + Prop("|General|Graphics.Height", "200"),
                Object("Frame Decorators", "CHierarchyObject", 3, "",
                       decorator("Right", 4, "290", "10", 10) + decorator("Left", 5, "289", "10", 11) +
                           decorator("Low", 6, "19", "5", 12)) +
                    Object("RightPin", "CWidget", 10, "") + Object("LeftPin", "CWidget", 11, "") +
                    Object("LowPin", "CWidget", 12, "")));
    // The frame is fetched for the width edit further down. The pins are already in place after
    // the load, before any edit.
    const std::shared_ptr<CFrame> frame = Find<CFrame>("Board");
    ASSERT_NE(frame, nullptr);
    // 0x122: top right, along x, 10 % of 300: -30 + 0.5 truncates to -29. 0x121: top left, 30.
    // 0x13: bottom left, along y by 5 pixels upwards.
    EXPECT_EQ(Find<CWidget>("RightPin")->GetPosition().x, 271.0f);
    EXPECT_EQ(Find<CWidget>("LeftPin")->GetPosition().x, 30.0f);
    // The offset of 5 goes up from the bottom with the same rounding as above: -5 + 0.5 truncates
    // to -4, so y is 200 - 4 = 196.
    EXPECT_EQ(Find<CWidget>("LowPin")->GetPosition().y, 196.0f);
    SetText(*frame, "|General|Graphics.Width", "400");
    // The offsets are percentages, so they grow with the width: 10 % of 400 is 40, -40 + 0.5
    // truncates to -39, and 400 - 39 = 361.
    EXPECT_EQ(Find<CWidget>("RightPin")->GetPosition().x, 361.0f);
    EXPECT_EQ(Find<CWidget>("LeftPin")->GetPosition().x, 40.0f);

    // A decorator's own edit re-applies it through the frame above.
    SetText(*Find<CFrameDecorator>("Left"), "Offset", "0");
    EXPECT_EQ(Find<CWidget>("LeftPin")->GetPosition().x, 0.0f);
}

TEST_F(WidgetKindsTest, AMovingFrameKeepsItsDecoratorListUntilTheListChanges)
{
    Load(Object("Board", "CFrame", 2,
                Prop("|General|Graphics.Width", "300") + Prop("|General|Graphics.Height", "200"),
                Object("Frame Decorators", "CHierarchyObject", 3, "",
                       Object("Right", "CFrameDecorator", 4,
                              Prop("Target object", "4321:1:0:0:0:0:0:0:0:0:10") + Prop("Positioning", "290") +
                                  Prop("Offset", "10"))) +
                    Object("RightPin", "CWidget", 10, "") + Object("LeftPin", "CWidget", 11, "")));
    const std::shared_ptr<CFrame> frame = Find<CFrame>("Board");
    const std::shared_ptr<CWidget> rightPin = Find<CWidget>("RightPin");
    const std::shared_ptr<CWidget> leftPin = Find<CWidget>("LeftPin");
    ASSERT_TRUE(frame && rightPin && leftPin);
    // A move is applied when the transformation is next asked for, as a frame's update does.
    const auto moveTo = [&frame](const vec2& position)
    {
        frame->SetPosition(position);
        frame->GetTransformation();
    };
    // One move is made before counting starts, so whatever the first one has to build is not
    // charged to the loop.
    moveTo(vec2{1.0f, 1.0f});
    {
        // Counts allocations until the end of the block. Gathering the decorators into a new list
        // on each move would show up here.
        const CAllocationCount count;
        for (int step = 0; step < 50; ++step)
            moveTo(vec2{static_cast<float>(step), 2.0f * static_cast<float>(step)});
        EXPECT_EQ(count.Made(), 0) << "a moving frame allocates nothing";
    }
    // The pin's position is relative to the frame, and the width has not changed, so fifty moves
    // leave it at 271.
    EXPECT_EQ(rightPin->GetPosition().x, 271.0f);

    // A decorator added to the list is placed at the next move, one taken away no longer.
    leftPin->SetPosition(vec2{-5.0f, -5.0f});
    const std::shared_ptr<CHierarchyObject> list = Find<CHierarchyObject>("Frame Decorators");
    // Created by class name with the list as its parent, which is how the frame comes to know of
    // it. It has no target until the edits below.
    const auto added =
        std::dynamic_pointer_cast<CFrameDecorator>(hierarchy->CreateObject("Left", "CFrameDecorator", list));
    ASSERT_NE(added, nullptr);
    SetText(*added, "Target object", "4321:1:0:0:0:0:0:0:0:0:11");
    SetText(*added, "Positioning", "289");
    SetText(*added, "Offset", "10");
    // The edits may already have placed the pin, so it is pushed away again. The 30 checked below
    // can then come only from the move.
    leftPin->SetPosition(vec2{-5.0f, -5.0f});
    moveTo(vec2{3.0f, 3.0f});
    EXPECT_EQ(leftPin->GetPosition().x, 30.0f);
    // After this the frame's kept list must no longer include the decorator. The pin stays at -5
    // through the next move, where a stale entry would pull it back to 30.
    hierarchy->DestroyObject(added->GetGuid());
    leftPin->SetPosition(vec2{-5.0f, -5.0f});
    moveTo(vec2{4.0f, 4.0f});
    EXPECT_EQ(leftPin->GetPosition().x, -5.0f);
}

TEST_F(WidgetKindsTest, FittingAFrameAroundContentKeepsItsPlace)
{
    Load(Object("Board", "CFrame", 2, Prop("Transformation.Position", "50:60") + Prop("Graphics.Margin", "6:4")) +
         Object("Note", "CWidget", 3, Prop("|General|Graphics.Width", "120") + Prop("|General|Graphics.Height", "80")));
    const std::shared_ptr<CFrame> frame = Find<CFrame>("Board");
    ASSERT_NE(frame, nullptr);
    // Without an object there is nothing to fit, which is reported as false. The sizes checked
    // below come from the second call.
    EXPECT_FALSE(frame->FitToObject(nullptr));
    ASSERT_TRUE(frame->FitToObject(Find<CWidget>("Note")));
    // The margin is added on both sides of the content: 120 + 2 * 6 = 132 and 80 + 2 * 4 = 88.
    EXPECT_EQ(frame->GetWidth(), 132.0f);
    EXPECT_EQ(frame->GetHeight(), 88.0f);
    EXPECT_EQ(frame->GetPosition().x, 50.0f);
    EXPECT_EQ(frame->GetPosition().y, 60.0f);
    // -100 plus the margins is still below zero, and the width stops at 0.
    frame->FitToSize(vec2{-100.0f, 0.0f});
    EXPECT_EQ(frame->GetWidth(), 0.0f);
}

// ---- Containers ------------------------------------------------------------------------------------------

std::string Sized(float width, float height, const std::string& more = {})
{
    return Prop("|General|Graphics.Width", std::to_string(width)) +
           Prop("|General|Graphics.Height", std::to_string(height)) + more;
}

TEST_F(WidgetKindsTest, AContainerSpacesItsVisibleWidgetsWithEqualGaps)
{
    // The list names its widgets by GUID, separated by bars, and its order is the layout order: A,
    // Hidden, B.
    const std::string list = Prop("Widgets:", "4321:1:0:0:0:0:0:0:0:0:3|4321:1:0:0:0:0:0:0:0:0:4|"
                                              "4321:1:0:0:0:0:0:0:0:0:5");
    Load(Object("Column", "CWidgetContainer", 2,
                Sized(80, 100, Prop("Transformation.Position", "10:300") + Prop("Distribution Align", "1") + list),
                Object("A", "CWidget", 3, Sized(30, 20, Prop("Transformation.Position", "7:0"))) +
                    Object("Hidden", "CWidget", 4, Sized(30, 50, Prop("|General|Graphics.Visible", "0"))) +
                    Object("B", "CWidget", 5, Sized(30, 20, Prop("Transformation.Position", "9:0")))));
    const std::shared_ptr<CWidgetContainer> column = Find<CWidgetContainer>("Column");
    ASSERT_NE(column, nullptr);
    // The spacing is asked for directly here and after each change below. The two visible widgets
    // take 40 of 100, and the 60 left over is split into three gaps of 20, so B starts at 20 + 20
    // + 20 = 60.
    column->Distribute();
    // Gaps of 20 above, between and below; the hidden one takes no room and stays put; x is kept.
    EXPECT_EQ(Find<CWidget>("A")->GetPosition().y, 20.0f);
    EXPECT_EQ(Find<CWidget>("B")->GetPosition().y, 60.0f);
    EXPECT_EQ(Find<CWidget>("A")->GetPosition().x, 7.0f);
    EXPECT_EQ(Find<CWidget>("Hidden")->GetPosition().y, 0.0f);

    // Shown, the third entry takes its room: 90 high in 100 leaves gaps of 2.5.
    Find<CWidget>("Hidden")->SetVisible(true);
    column->Distribute();
    EXPECT_EQ(Find<CWidget>("A")->GetPosition().y, 2.5f);
    EXPECT_EQ(Find<CWidget>("Hidden")->GetPosition().y, 25.0f);
    EXPECT_EQ(Find<CWidget>("B")->GetPosition().y, 77.5f);

    // Taller than the container, they are stacked edge to edge from the top.
    Find<CWidget>("Hidden")->SetHeight(80.0f);
    column->Distribute();
    // The heights add up to 120 in a container of 100. The gap becomes 0 and not negative, so B
    // starts at 20 + 80 = 100, at the container's lower end.
    EXPECT_EQ(Find<CWidget>("A")->GetPosition().y, 0.0f);
    EXPECT_EQ(Find<CWidget>("B")->GetPosition().y, 100.0f);

    // Any other alignment lays them across; hiding and showing the container spaces them again.
    Find<CWidget>("Hidden")->SetVisible(false);
    // Assigning the member does not lay anything out by itself. The new direction takes effect
    // when the container is shown again two lines below.
    column->m_DistributionAlign = 2;
    column->SetVisible(false);
    column->SetVisible(true);
    // Across a width of 80, two widgets of 30 leave 20 for three gaps. B comes after two gaps and
    // the width of A.
    EXPECT_FLOAT_EQ(Find<CWidget>("A")->GetPosition().x, 20.0f / 3.0f);
    EXPECT_FLOAT_EQ(Find<CWidget>("B")->GetPosition().x, 2.0f * 20.0f / 3.0f + 30.0f);
}

TEST_F(WidgetKindsTest, ALocalizedWidgetShowsOnlyInTheLanguagesItLists)
{
    const std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
    ASSERT_NE(files, nullptr);
    // The file system is a shared service, so its language is kept here and put back at the end of
    // the test.
    const std::string previous = files->GetLanguage();
    files->SetLanguage("EN");
    Load(Object("English", "CLocalizedWidget", 2, Prop("Visible Localizations", "De|En"),
                Object("Inside", "CWidget", 3, "")) +
         Object("Welsh", "CLocalizedWidget", 4, Prop("Visible Localizations", "eng|cy")) +
         Object("Nowhere", "CLocalizedWidget", 5, ""));
    const std::shared_ptr<CLocalizedWidget> english = Find<CLocalizedWidget>("English");
    ASSERT_NE(english, nullptr);
    EXPECT_TRUE(english->IsVisible());
    // The list is split at the bars and stored in lower case, and the language set as "EN" still
    // matches "en".
    EXPECT_EQ(english->GetVisibleLocalizations(), (std::vector<std::string>{"de", "en"}));
    EXPECT_TRUE(Find<CWidget>("Inside")->IsVisible());
    // Entries are compared whole: "eng" begins with the current language but does not match it. An
    // empty list matches no language, so the third widget is hidden too.
    EXPECT_FALSE(Find<CLocalizedWidget>("Welsh")->IsVisible());
    EXPECT_FALSE(Find<CLocalizedWidget>("Nowhere")->IsVisible());
    // Its own visible flag still counts, for it and what it holds.
    english->SetVisible(false);
    // IsVisible takes the parents into account, so the child is hidden along with the widget
    // although its own flag was not touched.
    EXPECT_FALSE(Find<CWidget>("Inside")->IsVisible());
    files->SetLanguage(previous);
}

TEST_F(WidgetKindsTest, ADelayedResourceWidgetLoadsItsChildrenTheFirstTimeItIsShown)
{
    // "Later" starts hidden and must hold back the load from everything below it, including the
    // nested probe. "Now" is visible and serves as the opposite case.
    Load(Object("Later", "CDelayedResourceWidget", 2, Prop("|General|Graphics.Visible", "0"),
                Object("Probe", "CResourceProbe", 3, "", Object("Deeper", "CResourceProbe", 4, ""))) +
         Object("Now", "CDelayedResourceWidget", 5, "", Object("Shown", "CResourceProbe", 6, "")));
    const std::shared_ptr<CDelayedResourceWidget> later = Find<CDelayedResourceWidget>("Later");
    const std::shared_ptr<CResourceProbe> probe = Find<CResourceProbe>("Probe");
    const std::shared_ptr<CResourceProbe> deeper = Find<CResourceProbe>("Deeper");
    ASSERT_TRUE(later && probe && deeper);
    EXPECT_TRUE(later->IsLoadPending());
    EXPECT_EQ(probe->m_Loads + deeper->m_Loads, 0);
    // A visible one loads its subtree with the map, once.
    EXPECT_EQ(Find<CResourceProbe>("Shown")->m_Loads, 1);
    EXPECT_EQ(Find<CResourceProbe>("Shown")->m_Loaded, 1);

    // Capturing starts after the map is loaded, so only what the visibility changes write is
    // counted.
    CCapturedLog log;
    // Showing it twice must load once. The first showing clears the pending flag, and the second
    // finds nothing left to do.
    later->SetVisible(true);
    later->SetVisible(false);
    later->SetVisible(true);
    EXPECT_EQ(log.Count("Delayed Load Resources "), 1);
    EXPECT_EQ(probe->m_Loads, 1);
    EXPECT_EQ(deeper->m_Loads, 1);
    EXPECT_EQ(deeper->m_Loaded, 1);
    EXPECT_FALSE(later->IsLoadPending());

    // Unloading before it is shown forgets the request; so does the editor, which loads nothing late.
    later->SetVisible(false);
    // The widget is hidden first, so the new load request stays pending. Unloading then clears it,
    // and showing the widget afterwards leaves the probe's count at 1.
    later->UnloadResources();
    later->LoadResources();
    EXPECT_TRUE(later->IsLoadPending());
    later->UnloadResources();
    EXPECT_FALSE(later->IsLoadPending());
    later->SetVisible(true);
    EXPECT_EQ(probe->m_Loads, 1);

    // The widget is visible here, so in a running game it would load at once. Opened as data only,
    // it stays pending and the probe hears nothing.
    Load(Object("Edited", "CDelayedResourceWidget", 2, "", Object("Probe", "CResourceProbe", 3, "")), true);
    EXPECT_TRUE(Find<CDelayedResourceWidget>("Edited")->IsLoadPending());
    EXPECT_EQ(Find<CResourceProbe>("Probe")->m_Loads, 0);
}

// ---- Parallax ----------------------------------------------------------------------------------------------

TEST_F(WidgetKindsTest, ParallaxCorrectsForTheScenesAspectAndMirrorsAndClampsTheHead)
{
    // The longer side's offset is scaled by the longer side over the shorter: 0.5 * 1280 / 720 =
    // 0.8889, and likewise for y in an upright scene. A scene without width has no ratio, and the
    // offset comes back unchanged.
    const struct
    {
        vec2 offset;
        vec2 scene;
        vec2 expected;
    } cases[] = {
        {{0.5f, 0.5f}, {1280.0f, 720.0f}, {0.8888889f, 0.5f}},
        {{0.5f, 0.5f}, {720.0f, 1280.0f}, {0.5f, 0.8888889f}},
        {{0.5f, 0.5f}, {0.0f, 720.0f}, {0.5f, 0.5f}},
    };
    for (const auto& row : cases)
    {
        const vec2 corrected = CParallaxWidget::CorrectAspect(row.offset, row.scene);
        EXPECT_FLOAT_EQ(corrected.x, row.expected.x) << row.scene.x;
        EXPECT_FLOAT_EQ(corrected.y, row.expected.y) << row.scene.x;
    }

    Load(Object("Depth", "CParallaxWidget", 2, ""));
    const std::shared_ptr<CParallaxWidget> depth = Find<CParallaxWidget>("Depth");
    ASSERT_NE(depth, nullptr);
    // Ignored: invalid, and at distance 0.
    depth->OnHeadPosition({0.3f, 0.3f, 1.0f, false});
    depth->OnHeadPosition({0.3f, 0.3f, 0.0f, true});
    // Still at the starting value, so neither of the two readings above was used.
    EXPECT_EQ(depth->GetHeadPosition().x, 0.0f);
    // x 2 at z 1 mirrors and clamps to -1 before the aspect correction (the test scene is 1024 x 768).
    depth->OnHeadPosition({2.0f, 0.25f, 1.0f, true});
    const vec2 scene = depth->GetSceneSize();
    // The expected value below divides width by height, which is the correction for a wide scene
    // only.
    ASSERT_GT(scene.x, scene.y);
    // The clamp comes before the correction, so the result may go beyond -1: here -1024 / 768 is
    // about -1.333. Only x is mirrored, as y keeps its sign.
    EXPECT_FLOAT_EQ(depth->GetHeadPosition().x, -scene.x / scene.y);
    EXPECT_FLOAT_EQ(depth->GetHeadPosition().y, 0.25f);
}

TEST_F(WidgetKindsTest, ParallaxLayersMoveTheirContainersByDistanceAndSortFarthestFirst)
{
    // Writes a layer that moves the container with the given number. The containers are separate
    // widgets outside the parallax tree, linked by GUID.
    const auto layer = [](const std::string& name, int number, const std::string& distance,
                          const std::string& more, int container) {
        return Object(name, "CParallaxWidgetLayer", number,
                      Prop("Distance", distance) +
                          Prop("Container", "4321:1:0:0:0:0:0:0:0:0:" + std::to_string(container)) + more);
    };
    Load(Object("Depth", "CParallaxWidget", 2, Prop("Maximum Distance", "10"),
                Object("Layers", "CHierarchyObject", 3, "",
                       layer("Near", 4, "1", "", 20) + layer("Far", 5, "5", Prop("Scale Factor", "2"), 21) +
                           layer("Flat", 6, "2", Prop("Use Distance", "0"), 22))) +
         Object("NearBox", "CWidget", 20, Prop("Transformation.Position", "7:7")) +
         Object("FarBox", "CWidget", 21, "") + Object("FlatBox", "CWidget", 22, ""));
    const std::shared_ptr<CParallaxWidget> depth = Find<CParallaxWidget>("Depth");
    ASSERT_NE(depth, nullptr);
    // Sets the head position as it is, without the mirroring and aspect correction of
    // OnHeadPosition, so the numbers below follow from 0.5 directly.
    depth->SetHeadPosition(vec2{0.5f, 0.0f});
    depth->ApplyAllLayers();
    // Head position times scale factor times distance over the maximum: 0.5 * 2 * 5 / 10 = 0.5 for
    // the far layer and 0.5 * 1 / 10 = 0.05 for the near one.
    EXPECT_FLOAT_EQ(Find<CWidget>("FarBox")->GetPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(Find<CWidget>("NearBox")->GetPosition().x, 0.05f);
    // The box was placed at 7:7 and its y is now 0, so a layer sets its container's position and
    // does not add to it.
    EXPECT_EQ(Find<CWidget>("NearBox")->GetPosition().y, 0.0f);
    // With Use Distance off, the layer's distance of 2 plays no part and the box moves by the full
    // 0.5.
    EXPECT_FLOAT_EQ(Find<CWidget>("FlatBox")->GetPosition().x, 0.5f);

    // A layer's own edit applies it at once; with no maximum distance, distance-faded layers stay put.
    SetText(*Find<CParallaxWidgetLayer>("Near"), "Distance", "10");
    // At distance 10 of a maximum of 10 the near box moves by the full 0.5.
    EXPECT_FLOAT_EQ(Find<CWidget>("NearBox")->GetPosition().x, 0.5f);
    SetText(*depth, "Maximum Distance", "0");
    // A maximum of 0 would be a division by zero, so a layer that uses distance is put at 0
    // instead. The flat layer does not use the maximum and keeps its place.
    EXPECT_EQ(Find<CWidget>("FarBox")->GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(Find<CWidget>("FlatBox")->GetPosition().x, 0.5f);

    // The farthest layer's distance becomes the maximum; sorting puts it first among the children.
    // The editor's buttons hold no value: a press reaches the handler directly.
    depth->OnPropertyChange(CParallaxWidget::s_MaximumFromLayersField.m_Field.lock().get());
    // The distances are now 10, 5 and 2, so the maximum is the near layer's.
    EXPECT_EQ(depth->GetMaximumDistance(), 10.0f);
    SetText(*Find<CParallaxWidgetLayer>("Near"), "Distance", "1");
    SetText(*Find<CParallaxWidgetLayer>("Far"), "Distance", "3");
    // With distances 1, 3 and 2 the order must become Far, Flat, Near, which differs from the
    // order in the map. Flat is sorted by its distance too, although it does not use it for
    // movement.
    depth->OnPropertyChange(CParallaxWidget::s_SortLayersField.m_Field.lock().get());
    std::vector<std::string> order;
    for (const std::shared_ptr<CParallaxWidgetLayer>& each : depth->GetLayers())
        order.push_back(each->GetName());
    EXPECT_EQ(order, (std::vector<std::string>{"Far", "Flat", "Near"}));
}

TEST_F(WidgetKindsTest, ParallaxWithoutLayersHasNoMaximumDistance)
{
    Load(Object("Depth", "CParallaxWidget", 2, ""));
    const std::shared_ptr<CParallaxWidget> depth = Find<CParallaxWidget>("Depth");
    ASSERT_NE(depth, nullptr);
    // With no layers to look at, the button must still give a defined result, and that is 0.
    depth->OnPropertyChange(CParallaxWidget::s_MaximumFromLayersField.m_Field.lock().get());
    EXPECT_EQ(depth->GetMaximumDistance(), 0.0f);
}

// ---- Shape and class records -----------------------------------------------------------------------------

TEST_F(WidgetKindsTest, AShapeKeepsItsTangentsAsLongAsItsPolygon)
{
    Load(Object("Outline", "CShapeProbe", 2, ""));
    const std::shared_ptr<CShapeProbe> shape = Find<CShapeProbe>("Outline");
    ASSERT_NE(shape, nullptr);
    // A shape with nothing stored for it starts with four points, and its tangents match from the
    // start.
    ASSERT_EQ(shape->GetPolygon().size(), 4u);
    EXPECT_EQ(shape->GetTangents1().size(), 4u);
    // The editor edits list members element by element.
    const std::shared_ptr<IProperty> polygon = shape->GetPropertyByName("Polygon");
    const std::shared_ptr<IProperty> tangents = shape->GetPropertyByName("Tangents1");
    ASSERT_NE(polygon, nullptr);
    ASSERT_NE(tangents, nullptr);
    // Marks one tangent so that the resizing below can show whether existing entries are kept. A
    // tangent edit counts as a change of the shape as well.
    ASSERT_TRUE(tangents->SetElementText(3, "7:8"));
    EXPECT_EQ(shape->m_Changes, 1);
    ASSERT_TRUE(polygon->ResizeElements(6));
    // Growing the polygon also resizes both tangent lists, yet the shape reports a single change
    // for the whole edit.
    EXPECT_EQ(shape->m_Changes, 2);
    ASSERT_EQ(shape->GetTangents1().size(), 6u);
    ASSERT_EQ(shape->GetTangents2().size(), 6u);
    // The marked tangent survives the growth, and the two new entries at the end are zero.
    EXPECT_EQ(shape->GetTangents1()[3].x, 7.0f);
    EXPECT_EQ(shape->GetTangents1()[4].x, 0.0f);
    EXPECT_EQ(shape->GetTangents1()[5].y, 0.0f);
    ASSERT_TRUE(polygon->ResizeElements(3));
    // Shrinking cuts the tangents to the polygon's new length as well.
    EXPECT_EQ(shape->GetTangents2().size(), 3u);
    // Another member is none of the shape's business.
    SetText(*shape, "|General|Graphics.Width", "33");
    // The three changes are the tangent edit, the growth and the shrinking. The width edit adds
    // none.
    EXPECT_EQ(shape->m_Changes, 3);
}

TEST_F(WidgetKindsTest, EachKindIsCreatedByNameOnItsBase)
{
    // The bases are the direct ones. CThunderFader sits on CPanel and not on CFader, so code that
    // looks for a CFader does not find the lightning, and changes to CFader do not reach it.
    const struct
    {
        const char* name;
        const char* base;
    } kinds[] = {{"CFader", "CPanel"},
                 {"CThunderFader", "CPanel"},
                 {"CFrame", "CWidget"},
                 {"CShape", "CWidget"},
                 {"CFrameDecorator", "CHierarchyObject"},
                 {"CWidgetContainer", "CPanel"},
                 {"CLocalizedWidget", "CWidget"},
                 {"CDelayedResourceWidget", "CWidget"},
                 {"CParallaxWidget", "CWidget"},
                 {"CParallaxWidgetLayer", "CHierarchyObject"}};
    for (const auto& kind : kinds)
    {
        // Looks the class up by its text name, as a map's CLASSNAME gives it. A renamed or
        // unregistered class fails here.
        const std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(kind.name);
        ASSERT_NE(type, nullptr) << kind.name;
        ASSERT_NE(type->GetBaseClass(), nullptr) << kind.name;
        EXPECT_EQ(type->GetBaseClass()->GetName(), kind.base) << kind.name;
    }
}
} // namespace
} // namespace Tovra::Test
