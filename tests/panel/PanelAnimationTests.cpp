// A panel whose texture is a movie plays it through the facade's image drawable: "Play" and "Stop", the
// "Looped" flag, starting on location entry with "Autostart" (once only with "Autostart Once"), and a
// resize or blend change that leaves a running movie alone. The panels are loaded from map XML as content
// writes them, so the reflected names of the flags are checked too.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/RTTI/CFunctionDef.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/Widgets/CWidgetEffects.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "newrenderer/Source/AnimatedElements/CGfxAnimatedElement.h"
#include "newrenderer/Source/AnimatedElements/StopMotionPanel.h"
#include "newrenderer/Source/Interfaces/2D/GfxImage2D.h"
#include "newrenderer/Source/Interfaces/Resources/INiloImageParser.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/drawables/DrawablesTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/HierarchyHolder.h"
#include "tests/support/SceneEnvironmentScope.h"
#include "tests/support/GameEnvironment.h"
#include "tests/support/TestSupport.h"

namespace Tovra::Test
{
namespace
{
// The initialiser runs during static initialisation, before main picks the first test, so the
// environment is in place for the whole run. The variable is there to give the call something to
// initialise, and no code below reads it.
const auto* const g_Environment = AddGameEnvironment();

// Name and value go into the markup unescaped, so a caller must not pass text holding characters
// such as & or <.
std::string Property(const std::string& name, const std::string& value)
{
    return "<PROPERTY NAME=\"" + name + "\">" + value + "</PROPERTY>";
}

// Null and "0" differ: null leaves the property out of the map, so the panel's default holds,
// while "0" writes it and switches the flag off. The order of the fields matters, because the
// tests fill them by position, as in {"1", nullptr, nullptr} for a looped panel.
struct SPanelFlags
{
    const char* looped = nullptr;
    const char* autostart = nullptr;
    const char* once = nullptr;
};

// The number becomes the last part of the GUID. Map() gives 1 to the root and 2 to "Screen", so
// callers count from 3 to keep the GUIDs in one map distinct. No flag is written, so such a panel
// plays its movie without looping.
std::string PlainPanel(const std::string& name, int number)
{
    return "<OBJECT NAME=\"" + name +
           "\" CLASSNAME=\"CPanel\" GUID=\"4321:1:0:0:0:0:0:0:0:0:" + std::to_string(number) + "\"><SCHEMA>" +
           Property("Texture Name", "clip.webm") + "</SCHEMA></OBJECT>";
}

// A map with one panel showing the texture; a flag left null is not written, so it keeps its default. The
// other panels, plain ones showing the movie, follow it.
std::string Map(const std::string& texture, const SPanelFlags& flags, const std::string& others = {})
{
    std::string properties =
        Property("Texture Name", texture) + Property("Transformation.Position", "10:20") +
        Property("|General|Graphics.Width", "64") + Property("|General|Graphics.Height", "48");
    // The test is on the pointer and not on the text, so "0" is written like "1".
    if (flags.looped)
        properties += Property("Graphics.Looped", flags.looped);
    if (flags.autostart)
        properties += Property("Graphics.Autostart", flags.autostart);
    if (flags.once)
        properties += Property("Graphics.Autostart Once", flags.once);
    // The "Screen" object is closed before the others are appended, which makes them its siblings
    // under the root. Placed before that closing tag they would become its children.
    return "<HIERARCHY><OBJECT NAME=\"Root\" CLASSNAME=\"CHierarchyRoot\" GUID=\"4321:1:0:0:0:0:0:0:0:0:1\">"
           "<SCHEMA></SCHEMA><OBJECT NAME=\"Screen\" CLASSNAME=\"CPanel\" GUID=\"4321:1:0:0:0:0:0:0:0:0:2\">"
           "<SCHEMA>" +
           properties + "</SCHEMA></OBJECT>" + others + "</OBJECT></HIERARCHY>";
}

// Runs a reflected function of the panel by name, as a connected trigger does.
bool CallByName(CPanel& panel, const std::string& name)
{
    // The lookup goes by the registered name, so a false answer means the function is not
    // reflected under it. Tests assert the result to tell that apart from a function that ran
    // without effect.
    std::shared_ptr<CFunctionDef> function = CPanel::GetStaticTypeInfo()->FindFunction(name);
    if (!function)
        return false;
    SEventCallInfo info;
    // The function takes one argument, the event's call info, and arguments travel as an array of
    // addresses. The count given to Invoke must match the length of this array.
    void* const args[] = {&info};
    function->Invoke(1, args, &panel);
    return true;
}

// Binary mode keeps the bytes as they are on platforms that translate line ends. A file that
// cannot be opened gives an empty vector without a failure here, so the trouble first shows in a
// test that needs the movie.
std::vector<uint8_t> Fixture(const std::string& name)
{
    std::ifstream in(TestDataFolder() / "movies" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test works on one hierarchy and on the "Screen" panel of the map loaded last. A test that
// needs several maps finalises the hierarchy and puts a fresh one in its place, and Load() then
// points the panel at the new map's object.
class PanelAnimationTest : public CDrawablesFixture
{
protected:
    void SetUp() override
    {
        CDrawablesFixture::SetUp();
        // red.webm: 32 x 32, ten frames a second, five frames.
        renderer->files->Add("clip.webm", Fixture("red.webm"));
        renderer->files->Add("plain.dds", MakeDDS(16, 16, "DXT5"));
        // The scene services get the test renderer before any map is loaded, so the panels make
        // their drawables with it. The scope ends in TearDown, after the hierarchy is gone.
        m_RendererScope.emplace(SceneServices().m_Gfx2DRenderer, renderer);
        hierarchy = CHierarchy::Create(false, false);
    }

    // Release runs from the inside out: the panel, then its hierarchy, then the renderer that the
    // drawables were made with. Tests that loop over cases finalise the hierarchy themselves,
    // hence the check that it is still initialised before finalising it here.
    void TearDown() override
    {
        panel.reset();
        if (hierarchy && hierarchy->IsInitialized())
            hierarchy->Finalize();
        hierarchy.reset();
        m_RendererScope.reset();
        CDrawablesFixture::TearDown();
    }

    // Loads the map and answers its panel's image drawable.
    std::shared_ptr<CGfxImage2D> Load(const std::string& texture, const SPanelFlags& flags = {},
                                      const std::string& others = {})
    {
        // Reading the nodes creates the objects and LoadResources then gives them their drawables,
        // so the image is asked for after both. The result is null if there is no "Screen" or its
        // drawable is not a CGfxImage2D.
        hierarchy->LoadHierarchyFromNode(ParseXmlText(Map(texture, flags, others)), true, nullptr);
        hierarchy->LoadResources();
        panel = Find("Screen");
        // ASSERT_NE cannot be used in a function that returns a value, so the check is an EXPECT
        // and the next line guards against null itself.
        EXPECT_NE(panel, nullptr);
        return panel ? std::dynamic_pointer_cast<CGfxImage2D>(panel->GetImage()) : nullptr;
    }

    std::shared_ptr<CPanel> Find(const std::string& name) { return FindObjectNamed<CPanel>(*hierarchy, name); }

    std::shared_ptr<CHierarchy> hierarchy;
    std::shared_ptr<CPanel> panel;
};

TEST_F(PanelAnimationTest, FlagsLoadUnderTheirReflectedNamesAndAutostartOnceIsOnByDefault)
{
    // The first row writes no flag and shows the defaults. The second leaves "Autostart Once" out
    // and still expects it on, and the third has to write "0" to switch it off.
    const struct
    {
        SPanelFlags flags;
        bool looped, autostart, once;
    } cases[] = {
        {{}, false, false, true},
        {{"1", "1", nullptr}, true, true, true},
        {{"0", "1", "0"}, false, true, false},
    };
    bool first = true;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.looped << c.autostart << c.once);
        // The fixture's hierarchy serves the first case; it is finalised before the next is made.
        if (!std::exchange(first, false))
            hierarchy = CHierarchy::Create(false, false);
        Load("clip.webm", c.flags);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->IsLooped(), c.looped);
        EXPECT_EQ(panel->IsAutostart(), c.autostart);
        EXPECT_EQ(panel->IsAutostartOnce(), c.once);
        // Nothing runs before it is asked to.
        EXPECT_FALSE(panel->IsPlaying());
        hierarchy->Finalize();
    }
}

TEST_F(PanelAnimationTest, PlayShowsFrameZeroAndStartsTheMovieWithTheLoopedFlagOnce)
{
    // The looped flag comes from the map here, so the later check of the image's loop flag shows
    // that Play hands the panel's flag on.
    const std::shared_ptr<CGfxImage2D> image = Load("clip.webm", {"1", nullptr, nullptr});
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->GetAnimatedElement(), nullptr);
    // A frame other than the first is showing, as a preview frame would leave it.
    image->SetFrame(2);
    // Capture begins after the load, so the counts below cover what Play and the updates report
    // and nothing from loading.
    CCapturedLog log;

    ASSERT_TRUE(CallByName(*panel, "Play"));
    EXPECT_TRUE(panel->IsPlaying());
    EXPECT_TRUE(image->IsPlaying());
    EXPECT_TRUE(image->GetLoop());
    EXPECT_EQ(image->GetFrame(), 0u);
    EXPECT_EQ(log.Count("Renderer: Animation clip.webm started looped"), 1);

    // Playing again while it plays neither restarts it nor reports another start.
    for (int frame = 0; frame < 2; ++frame)
        hierarchy->Update(0.1f);
    // Two updates of 0.1 seconds at ten frames a second bring the movie past frame 0. A restart by
    // the second Play would put it back to 0 and so be seen.
    const uint32_t reached = image->GetFrame();
    EXPECT_GT(reached, 0u);
    panel->Play();
    EXPECT_EQ(image->GetFrame(), reached);
    // The shorter text also matches the "started looped" entry counted above, so a total of one
    // covers a start of either kind.
    EXPECT_EQ(log.Count("Renderer: Animation clip.webm started"), 1);

    // The looped movie runs past its end and starts again.
    for (int frame = 0; frame < 10; ++frame)
        hierarchy->Update(0.1f);
    // With the two updates above, twelve steps make 1.2 seconds of a movie of half a second. It
    // has passed its end more than once, but the check asks for at least one report, so it does
    // not depend on the exact step at which the decoder wraps.
    EXPECT_TRUE(panel->IsPlaying());
    EXPECT_GE(log.Count("Renderer: Animation clip.webm looped"), 1);

    ASSERT_TRUE(CallByName(*panel, "Stop"));
    EXPECT_FALSE(panel->IsPlaying());
    EXPECT_FALSE(image->IsPlaying());
}

TEST_F(PanelAnimationTest, UnloopedMovieEndsAndPlaysAgainFromTheStart)
{
    const std::shared_ptr<CGfxImage2D> image = Load("clip.webm");
    ASSERT_NE(image, nullptr);
    CCapturedLog log;
    panel->Play();
    EXPECT_FALSE(image->GetLoop());
    // Twelve steps of 0.1 seconds make 1.2 seconds, well beyond the five frames, so the end is
    // reached even if the decoder lags by a frame.
    for (int frame = 0; frame < 12; ++frame)
        hierarchy->Update(0.1f);
    EXPECT_FALSE(panel->IsPlaying());
    EXPECT_EQ(log.Count("Renderer: Animation clip.webm ended"), 1);
    EXPECT_EQ(log.Count("Renderer: Animation clip.webm looped"), 0);
    // After an end the panel no longer counts as playing, so this Play is a real start and goes
    // back to frame 0. That differs from a Play on a running movie, which changes nothing.
    panel->Play();
    EXPECT_TRUE(panel->IsPlaying());
    EXPECT_EQ(image->GetFrame(), 0u);
}

TEST_F(PanelAnimationTest, SetLoopReachesTheImageOnlyWhenTheFlagChanges)
{
    const std::shared_ptr<CGfxImage2D> image = Load("clip.webm");
    ASSERT_NE(image, nullptr);
    // Play comes first so that the image has already been given the panel's flag. What changes in
    // the image afterwards is then the work of SetLoop.
    panel->Play();
    ASSERT_FALSE(image->GetLoop());
    panel->SetLoop(true);
    EXPECT_TRUE(panel->IsLooped());
    EXPECT_TRUE(image->GetLoop());
    // The image's own flag, changed behind the panel's back, stays when the panel's flag does not change.
    image->SetLoop(false);
    // The panel's flag is already true, so the call has no change to pass on. If it wrote through
    // regardless, the image would turn back to looping.
    panel->SetLoop(true);
    EXPECT_FALSE(image->GetLoop());
    // True to false is a change of the panel's flag, but the image was already set to false above.
    // That is why the panel alone is checked here.
    panel->SetLoop(false);
    EXPECT_FALSE(panel->IsLooped());
}

TEST_F(PanelAnimationTest, PanelWithoutAnAnimatedTextureOrWithoutImagePlaysNothing)
{
    // Looped and autostart are both on, so neither flag can be the reason that nothing plays: the
    // texture has no animation to start.
    const std::shared_ptr<CGfxImage2D> still = Load("plain.dds", {"1", "1", nullptr});
    ASSERT_NE(still, nullptr);
    CCapturedLog log;
    panel->Play();
    EXPECT_FALSE(panel->IsPlaying());
    hierarchy->EnterLocation();
    EXPECT_FALSE(panel->IsPlaying());
    panel->Stop();
    // The text is the common beginning of the start, loop and end reports, so zero rules out all
    // three.
    EXPECT_EQ(log.Count("Renderer: Animation"), 0);
    // A panel that was never given an image answers without one.
    CPanel loose;
    // This panel stands outside any hierarchy and has no drawable, so the calls must cope with a
    // missing image on their own.
    loose.Play();
    loose.Stop();
    EXPECT_FALSE(loose.IsPlaying());
}

TEST_F(PanelAnimationTest, AutostartPlaysOnLocationEntryAndOnceOnlyWithAutostartOnce)
{
    // An entry with "Autostart Once" on leaves the panel's autostart flag off, which is why the
    // second entry starts nothing. Row two leaves the once flag at its default and must behave
    // like row three, which writes "1". Only the last row keeps autostart on and plays at both
    // entries.
    const struct
    {
        SPanelFlags flags;
        bool firstEntry, secondEntry, autostartAfter;
    } cases[] = {
        {{nullptr, "0", nullptr}, false, false, false},
        {{nullptr, "1", nullptr}, true, false, false},
        {{nullptr, "1", "1"}, true, false, false},
        {{nullptr, "1", "0"}, true, true, true},
    };
    bool first = true;
    for (const auto& c : cases)
    {
        // The dash marks a once flag that was not written, so a failure in row two can be told
        // from one in row three.
        SCOPED_TRACE(::testing::Message() << c.flags.autostart << (c.flags.once ? c.flags.once : "-"));
        if (!std::exchange(first, false))
            hierarchy = CHierarchy::Create(false, false);
        ASSERT_NE(Load("clip.webm", c.flags), nullptr);
        hierarchy->EnterLocation();
        EXPECT_EQ(panel->IsPlaying(), c.firstEntry);
        // Without this stop the movie could still be running at the second entry, and the check
        // after it could not tell a new start from an old one.
        panel->Stop();
        hierarchy->LeaveLocation();
        hierarchy->EnterLocation();
        EXPECT_EQ(panel->IsPlaying(), c.secondEntry);
        EXPECT_EQ(panel->IsAutostart(), c.autostartAfter);
        panel->Stop();
        hierarchy->Finalize();
    }
}

TEST_F(PanelAnimationTest, ResizeAndBlendChangesLeaveARunningMovieAlone)
{
    const std::shared_ptr<CGfxImage2D> image = Load("clip.webm", {"1", nullptr, nullptr});
    ASSERT_NE(image, nullptr);
    panel->Play();
    hierarchy->Update(0.1f);
    hierarchy->Update(0.1f);
    // The element and the frame are noted after two updates, when the frame is above 0. A movie
    // that was replaced would show as another element, and one that was restarted would show as
    // frame 0.
    const std::shared_ptr<CGfxAnimatedElement> element = image->GetAnimatedElement();
    const uint32_t reached = image->GetFrame();
    ASSERT_GT(reached, 0u);
    // The movie was opened by the load, before this capture, so an "opened" entry from here on
    // would mean that a resize or blend change opened it again.
    CCapturedLog log;
    panel->SetWidth(128.0f);
    panel->SetHeight(96.0f);
    panel->SetBlendMode(1);
    EXPECT_EQ(image->GetAnimatedElement(), element);
    EXPECT_TRUE(panel->IsPlaying());
    EXPECT_EQ(image->GetFrame(), reached);
    EXPECT_FLOAT_EQ(image->GetWidth(), 128.0f);
    EXPECT_EQ(log.Count("Renderer: Movie clip.webm opened"), 0);
    // A new texture name does replace it.
    panel->SetTexture("plain.dds");
    // The image fetched before the change is asked again, not a new one from the panel: the same
    // drawable stays and its animated element goes, since the new texture is a still picture.
    EXPECT_EQ(image->GetAnimatedElement(), nullptr);
    EXPECT_FALSE(panel->IsPlaying());
}
// The panel's triggers start other panels' movies, so each event shows as a playing panel.
TEST_F(PanelAnimationTest, StartLoopAndEndFireTheirTriggersOnceAndStopFiresNone)
{
    // An unlooped movie that runs out fires both OnEnd and OnStop. A looped one fires OnLoop at
    // each wrap and neither of those. A call to Stop fires nothing, not even OnStop, as the last
    // row shows.
    const struct
    {
        const char* looped;
        bool stopEarly;
        bool onStart, onLoop, onEnd, onStop;
    } cases[] = {
        {"0", false, true, false, true, true},
        {"1", false, true, true, false, false},
        {"0", true, true, false, false, false},
    };
    bool first = true;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "looped " << c.looped << " stopped " << c.stopEarly);
        if (!std::exchange(first, false))
            hierarchy = CHierarchy::Create(false, false);
        ASSERT_NE(Load("clip.webm", {c.looped, nullptr, nullptr},
                       PlainPanel("Started", 3) + PlainPanel("Looped", 4) + PlainPanel("Ended", 5) +
                           PlainPanel("Stopped", 6)),
                  nullptr);
        // These pointers hold the target panels while the triggers, which are given raw pointers,
        // are connected and fired.
        const std::shared_ptr<CPanel> started = Find("Started");
        const std::shared_ptr<CPanel> looped = Find("Looped");
        const std::shared_ptr<CPanel> ended = Find("Ended");
        const std::shared_ptr<CPanel> stopped = Find("Stopped");
        ASSERT_TRUE(started && looped && ended && stopped);
        ASSERT_TRUE(panel->ConnectTriggerTo("OnStart", started.get(), "Play"));
        ASSERT_TRUE(panel->ConnectTriggerTo("OnLoop", looped.get(), "Play"));
        ASSERT_TRUE(panel->ConnectTriggerTo("OnEnd", ended.get(), "Play"));
        ASSERT_TRUE(panel->ConnectTriggerTo("OnStop", stopped.get(), "Play"));

        panel->Play();
        EXPECT_EQ(started->IsPlaying(), c.onStart);
        // The panel is stopped again so that a second start event during the updates would set it
        // playing and be caught at the end.
        started->Stop();
        // The movie lasts half a second.
        for (int frame = 0; frame < 7; ++frame)
        {
            // The stop falls before the third update, at 0.2 of the movie's 0.5 seconds, so the
            // movie is cut short and cannot have ended by itself.
            if (c.stopEarly && frame == 2)
                panel->Stop();
            hierarchy->Update(0.1f);
        }
        // The triggered panels play the same unlooped half-second movie. One that is started at
        // about 0.5 seconds is still running at 0.7, when it is checked. With many more updates it
        // would reach its own end and read as not playing, so the number of frames has an upper
        // limit too.
        EXPECT_EQ(looped->IsPlaying(), c.onLoop);
        EXPECT_EQ(ended->IsPlaying(), c.onEnd);
        EXPECT_EQ(stopped->IsPlaying(), c.onStop);
        // The start event comes from Play only, not from running round.
        EXPECT_FALSE(started->IsPlaying());
        hierarchy->Finalize();
    }
}
} // namespace
} // namespace Tovra::Test

namespace Tovra::Test
{
namespace
{
// The custom-data bytes of a panel: the animation state block (size, tag 1, data).
std::string StateBlock(const std::string& data)
{
    // The size counts the data alone and not the eight bytes of header. A block with one word is
    // therefore 12 bytes long: size 4, the tag, then the word. The numbers are copied in the byte
    // order of the machine.
    const auto size = static_cast<uint32_t>(data.size());
    std::string bytes(reinterpret_cast<const char*>(&size), 4);
    const uint32_t tag = CPanel::kAnimationStateChunk;
    bytes.append(reinterpret_cast<const char*>(&tag), 4);
    return bytes + data;
}

std::string Word(uint32_t word)
{
    // The length is given because a word may contain zero bytes, at which a plain character
    // pointer would end the string.
    return std::string(reinterpret_cast<const char*>(&word), 4);
}

bool Restore(CPanel& panel, const std::string& bytes)
{
    // Reading the data records the saved word but does not yet apply it to the image: the tests
    // call LoadTexture afterwards for that. The stream and its reader are temporaries that live
    // until the call returns.
    return panel.LoadCustomData(
        *StreamReader::Create(MemoryStream::CreateFromData(bytes.data(), static_cast<uint32_t>(bytes.size()),
                                                           false, true, "custom data"),
                              true),
        nullptr);
}
} // namespace

TEST(PanelAnimationState, BothFormsOfTheSavedWordDecode)
{
    // With the top bit set the word is in the current form: 0x40000000 is playing, 0x20000000
    // paused, 0x10000000 looped, and the frame sits in the low bits. So 0xD0000005 is playing and
    // looped on frame 5. Without the top bit the older form applies, with 0x8000, 0x4000 and
    // 0x2000 for the same flags. The last row has no top bit, so its 0x40000000 does not mean
    // playing.
    const struct
    {
        uint32_t word;
        bool playing, paused, looped;
        uint32_t frame;
    } cases[] = {
        {0x00000000u, false, false, false, 0},
        {0xC0000005u, true, false, false, 5},
        {0xD0000005u, true, false, true, 5},
        {0xA0FFFFFFu, false, true, false, 0xFFFFFF},
        // The older form keeps its bits in the low half and its frame in one byte.
        {0x00008003u, true, false, false, 3},
        {0x0000A003u, true, false, true, 3},
        {0x000041FFu, false, true, false, 0xFF},
        {0x40000005u, false, false, false, 5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << std::hex << c.word);
        const CPanel::SAnimationState state = CPanel::DecodeAnimationState(c.word);
        EXPECT_EQ(state.playing, c.playing);
        EXPECT_EQ(state.paused, c.paused);
        EXPECT_EQ(state.looped, c.looped);
        EXPECT_EQ(state.frame, c.frame);
    }
}

TEST_F(PanelAnimationTest, ALoopingPlayingPanelSavesTheCurrentFormAndAReloadPlaysOnFromItsFrame)
{
    const std::shared_ptr<CGfxImage2D> image = Load("clip.webm", {"1", nullptr, nullptr});
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(panel->HasCustomData(true)) << "an idle panel on frame 0 has nothing to save";
    panel->Play();
    for (int frame = 0; frame < 3; ++frame)
        hierarchy->Update(0.1f);
    ASSERT_TRUE(panel->IsPlaying());
    const uint32_t reached = image->GetFrame();
    ASSERT_GT(reached, 0u);
    // The word is built from the live state: the mark of the current form, playing and looped give
    // 0xD0000000, and the frame on show fills the low bits.
    EXPECT_EQ(panel->GetAnimationStateWord(), 0xD0000000u | reached);
    EXPECT_TRUE(panel->HasCustomData(true));

    std::shared_ptr<IStream> memory = MemoryStream::Create("panel data");
    ASSERT_TRUE(panel->SaveCustomData(*StreamWriter::Create(memory, false)));
    const std::string saved(reinterpret_cast<const char*>(memory->GetData()), memory->GetSize());
    // Comparing every byte shows that the save holds this one block of 12 bytes and nothing before
    // or after it.
    EXPECT_EQ(saved, StateBlock(Word(0xD0000000u | reached)));

    // An older save: frame 3, playing, not looped.
    panel->Stop();
    // The panel was stopped just before, so that it plays after LoadTexture because of the
    // restored word and not because it was never halted.
    ASSERT_TRUE(Restore(*panel, StateBlock(Word(0x00008003u))));
    // The word is kept as it was read, in the older form. It is not converted until the state is
    // asked for as a new word.
    EXPECT_EQ(panel->GetSavedAnimationState(), 0x00008003u);
    panel->LoadTexture();
    EXPECT_TRUE(image->IsPlaying());
    // The map set the looped flag to "1" but the saved word says not looped, and the saved state
    // wins.
    EXPECT_FALSE(image->GetLoop());
    // A movie stands on the frame its decoder reaches for the frame's time.
    const uint32_t shown = image->GetFrame();
    EXPECT_GE(shown, 2u);
    EXPECT_LE(shown, 3u);
    EXPECT_EQ(panel->GetPreviewFrame(), shown);
    // Whatever form it was read in, a save writes the current one.
    EXPECT_EQ(panel->GetAnimationStateWord(), 0xC0000000u | shown);
}

TEST_F(PanelAnimationTest, RestoredStatesPlayPauseAndLoopAsSaved)
{
    // Paused does not exclude playing: the third row restores both, so IsPlaying stays true for a
    // movie that is held on its frame. The last row carries just a frame, which is shown without
    // starting anything.
    const struct
    {
        uint32_t word;
        bool playing, paused, looped;
        uint32_t frame;
    } cases[] = {
        {0xC0000002u, true, false, false, 2},
        {0x0000A003u, true, false, true, 3},
        {0xE0000001u, true, true, false, 1},
        {0x80000002u, false, false, false, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << std::hex << c.word);
        // No flag is written, so the panel itself does not loop. A looping image in the second
        // case can come from the restored word alone.
        const std::shared_ptr<CGfxImage2D> image = Load("clip.webm", {}, PlainPanel("Other", 3));
        ASSERT_NE(image, nullptr);
        // A movie stands on the frame its decoder reaches for the frame's time: another panel asked for the
        // frame shows which that is.
        const std::shared_ptr<CPanel> other = Find("Other");
        ASSERT_NE(other, nullptr);
        other->SetFrame(c.frame);
        const uint32_t expectedFrame = std::dynamic_pointer_cast<CGfxImage2D>(other->GetImage())->GetFrame();
        ASSERT_TRUE(Restore(*panel, StateBlock(Word(c.word))));
        panel->LoadTexture();
        EXPECT_EQ(panel->IsPlaying(), c.playing);
        EXPECT_EQ(panel->IsPaused(), c.paused);
        EXPECT_EQ(image->GetLoop(), c.looped);
        EXPECT_EQ(image->GetFrame(), expectedFrame);
        panel->Stop();
        hierarchy->Finalize();
        // A fresh hierarchy is made at the end of each round, so the next case, or TearDown after
        // the last one, finds one that has not been finalised.
        hierarchy = CHierarchy::Create(false, false);
    }
}

TEST_F(PanelAnimationTest, ADamagedStateBlockRestoresNothingAndSaysSo)
{
    ASSERT_NE(Load("clip.webm"), nullptr);
    // Rows one and three are both 10 bytes long but wrong in different ways. The first has a
    // header that states its two data bytes correctly, too few for a word, while the third states
    // four and has two left. The last row is a sound block of 12 bytes under tag 7. Its length is
    // spelled out because the text contains zeros.
    const struct
    {
        std::string bytes;
        bool logged;
    } cases[] = {
        {StateBlock(Word(0xC0000002u).substr(0, 2)), true},
        {StateBlock(""), true},
        // The block claims a word that is not there.
        {StateBlock(Word(0xC0000002u)).substr(0, 10), true},
        // Another block, or none, is not the panel's.
        {"", false},
        {std::string("\x04\x00\x00\x00\x07\x00\x00\x00\x02\x00\x00\xC0", 12), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bytes.size());
        CCapturedLog log;
        // A damaged block still answers true, so it costs the panel its animation state but does
        // not make the loading of its data fail.
        EXPECT_TRUE(Restore(*panel, c.bytes));
        EXPECT_EQ(panel->GetSavedAnimationState(), 0u);
        EXPECT_EQ(log.Count("Panel animation state of "), c.logged ? 1 : 0);
        // The entry has to name the panel's path, ending in "Screen", so that the reader of a log
        // can find the object.
        EXPECT_EQ(log.Matches("Panel animation state of .*Screen is damaged: .*"), c.logged);
    }
    // With no state recorded, loading the texture must not start the movie.
    panel->LoadTexture();
    EXPECT_FALSE(panel->IsPlaying());
}

TEST_F(PanelAnimationTest, FastForwardRunsAPlayingAnimationToItsEndOnceAndLeavesALoopRunning)
{
    // A looped movie counts as playing but not as animating, since it has no end that a
    // fast-forward could run to. So FastForward leaves it alone and neither trigger fires.
    const struct
    {
        const char* looped;
        bool animating, ended;
    } cases[] = {
        {"0", true, true},
        {"1", false, false},
    };
    bool first = true;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "looped " << c.looped);
        if (!std::exchange(first, false))
            hierarchy = CHierarchy::Create(false, false);
        const std::shared_ptr<CGfxImage2D> image = Load("clip.webm", {c.looped, nullptr, nullptr},
                                                        PlainPanel("Ended", 5) + PlainPanel("Stopped", 6));
        ASSERT_NE(image, nullptr);
        const std::shared_ptr<CPanel> ended = Find("Ended");
        const std::shared_ptr<CPanel> stopped = Find("Stopped");
        ASSERT_TRUE(panel->ConnectTriggerTo("OnEnd", ended.get(), "Play"));
        ASSERT_TRUE(panel->ConnectTriggerTo("OnStop", stopped.get(), "Play"));
        panel->Play();
        // The call needs somewhere to put the remaining time. The test looks at the answer and not
        // at this value.
        float remaining = 0.0f;
        EXPECT_EQ(panel->IsAnimating(remaining), c.animating);
        panel->FastForward();
        EXPECT_EQ(ended->IsPlaying(), c.ended);
        // A fast-forwarded end fires OnStop along with OnEnd, just as an end reached by updates
        // does.
        EXPECT_EQ(stopped->IsPlaying(), c.ended);
        EXPECT_EQ(panel->IsPlaying(), !c.ended);
        EXPECT_FALSE(panel->IsAnimating(remaining));
        // Once only: a second fast-forward finds nothing running to its end.
        ended->Stop();
        // The target was stopped just before, so if this call fired OnEnd a second time the target
        // would be playing again.
        panel->FastForward();
        EXPECT_FALSE(ended->IsPlaying());
        hierarchy->Finalize();
    }
}

TEST_F(PanelAnimationTest, APanelThatSkipsIsLeftPlayingWhileTheHierarchyFastForwards)
{
    const std::shared_ptr<CGfxImage2D> image = Load("clip.webm", {}, PlainPanel("Ended", 5));
    ASSERT_NE(image, nullptr);
    const std::shared_ptr<CPanel> ended = Find("Ended");
    ASSERT_TRUE(panel->ConnectTriggerTo("OnEnd", ended.get(), "Play"));
    // This setter and SetSkipOnFastForward reach the same flag, as the next check shows.
    panel->SetCheckHierarchyAnimating(true);
    EXPECT_TRUE(panel->IsSkipOnFastForward());
    panel->Play();
    float remaining = 0.0f;
    EXPECT_TRUE(panel->IsAnimating(remaining)) << "outside a fast-forward it counts as animating";
    // This is the hierarchy's fast-forward, which passes over a panel with the flag set.
    // FastForward called on the panel itself is covered by the test above.
    hierarchy->FastForward(nullptr);
    EXPECT_TRUE(panel->IsPlaying());
    EXPECT_FALSE(ended->IsPlaying());
    // Without the byte the hierarchy's fast-forward ends it.
    panel->SetSkipOnFastForward(false);
    hierarchy->FastForward(nullptr);
    EXPECT_FALSE(panel->IsPlaying());
}

TEST_F(PanelAnimationTest, DurationsBelowAMillisecondAreRefusedWithTheirPath)
{
    const std::shared_ptr<CGfxImage2D> image = Load("clip.webm");
    ASSERT_NE(image, nullptr);
    // A WebM movie does not tell its length: it has no duration and no last frame to measure.
    EXPECT_EQ(panel->GetAnimationDuration(), 0.0f);
    CCapturedLog log;
    // Half a millisecond lies below the limit of 0.001 seconds. The report prints six decimals,
    // hence 0.000500 in the pattern.
    panel->SetAnimationDuration(0.0005f);
    EXPECT_TRUE(log.Matches("Trying to set incorrect animation duration 0\\.000500 in: .*Screen"));
    // The time of frame 1 is noted after the refused call and before the accepted one, so the
    // difference checked below comes from the accepted duration.
    const float halfFrame = image->GetTimeOfFrame(1);
    // Exactly 0.001 is the smallest value accepted: the number of reports stays at one and the
    // frame times change.
    panel->SetAnimationDuration(0.001f);
    EXPECT_EQ(log.Count("Trying to set incorrect animation duration"), 1);
    EXPECT_NE(image->GetTimeOfFrame(1), halfFrame) << "0.001 is accepted";
    // Without an image every question answers nothing.
    CPanel loose;
    EXPECT_EQ(loose.GetAnimationDuration(), 0.0f);
    EXPECT_EQ(loose.GetAnimationTime(), 0.0f);
    EXPECT_EQ(loose.GetFrameCount(), 0u);
    EXPECT_FALSE(loose.SetAnimationTime(0.1f));
}

TEST_F(PanelAnimationTest, ClearingTheTextureDropsTheImageAndANewOneStartsAtThePreviewFrame)
{
    ASSERT_NE(Load("clip.webm"), nullptr);
    // Holding on to the old drawable keeps its address in use. Otherwise a new image could be
    // given the same address and the comparison below would prove nothing.
    const std::shared_ptr<IGfxObject2D> first = panel->GetImage();
    panel->SetTexture("");
    EXPECT_EQ(panel->GetImage(), nullptr);
    EXPECT_TRUE(panel->GetDrawables().empty());
    panel->Play();
    EXPECT_FALSE(panel->IsPlaying());
    // The preview frame is set through its reflected property while the panel has no image, so it
    // has to be remembered and applied when the next texture creates one.
    const std::shared_ptr<IProperty> preview = panel->GetPropertyByName("Graphics.Preview Frame");
    ASSERT_TRUE(preview);
    ASSERT_TRUE(preview->SetValueFromText("2"));
    panel->SetTexture("clip.webm");
    const auto image = std::dynamic_pointer_cast<CGfxImage2D>(panel->GetImage());
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image, first);
    EXPECT_EQ(panel->GetDrawables().size(), 1u);
    // A movie stands on the frame its decoder reaches for the preview frame's time.
    EXPECT_GT(image->GetFrame(), 0u);
    EXPECT_EQ(panel->GetPreviewFrame(), image->GetFrame());
}

// The build's movie overrides, as a root answers them, with the names it was asked about.
class CMovieOverrideEnvironment final : public CQuietSceneEnvironment
{
public:
    bool ResolveMovieFile(const std::string& name, std::string& result, int32_t /*mode*/) override
    {
        // The name is noted before it is judged, so refused names are recorded as well. On a
        // refusal the result is left untouched and the panel goes on with the name it was given.
        m_Asked.push_back(name);
        if (name != "intro.tovramovie")
            return false;
        result = "clip.webm";
        return true;
    }

    std::vector<std::string> m_Asked;
};

TEST_F(PanelAnimationTest, AMoviesNameGoesThroughTheOverridesAndAStillPicturesIsNeverAsked)
{
    ASSERT_NE(Load("plain.dds"), nullptr);
    // The environment is declared before the scope that installs it, so it is destroyed after the
    // scope has ended.
    CMovieOverrideEnvironment environment;
    CSceneEnvironmentScope scope(&environment);
    // The file ending decides whether the overrides are asked. The name "plain.ogv" is asked about
    // and refused, so it is shown unchanged, while "intro.tovramovie" comes back as "clip.webm".
    // The rows compare names and do not need every texture to exist as a file.
    const struct
    {
        const char* texture;
        bool asked;
        const char* shown;
    } cases[] = {
        {"intro.tovramovie", true, "clip.webm"},
        {"other.png", false, "other.png"},
        {"plain.ogv", true, "plain.ogv"},
        {"plain.dds", false, "plain.dds"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.texture);
        environment.m_Asked.clear();
        panel->SetTexture(row.texture);
        // Comparing the whole list, cleared before each row, also checks that a movie's name is
        // asked about exactly once per change of texture.
        EXPECT_EQ(environment.m_Asked,
                  row.asked ? std::vector<std::string>{row.texture} : std::vector<std::string>{});
        const auto image = std::dynamic_pointer_cast<CGfxImage2D>(panel->GetImage());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetTextureName(), row.shown);
    }
}

TEST_F(PanelAnimationTest, IdlePanelsUpdateWithoutAllocating)
{
    std::string others;
    // The numbers run from 10 to 59, clear of the root's 1 and the screen's 2. These panels show a
    // movie that nobody has started, so idle covers unplayed movies as well as the still picture.
    for (int index = 0; index < 50; ++index)
        others += PlainPanel("Idle" + std::to_string(index), 10 + index);
    ASSERT_NE(Load("plain.dds", {}, others), nullptr);
    std::vector<std::shared_ptr<CPanel>> panels{panel};
    for (int index = 0; index < 50; ++index)
        panels.push_back(Find("Idle" + std::to_string(index)));
    for (const std::shared_ptr<CPanel>& each : panels)
    {
        ASSERT_NE(each, nullptr);
        ASSERT_NE(each->GetImage(), nullptr);
        // The first update may still do work that is needed once, so it takes place before the
        // counting begins.
        each->Update(0.02f);
    }
    // Between this line and the check nothing but updates may run, because other work that
    // allocates would be counted with them. The loop makes 20 rounds over 51 panels, 1020 updates
    // in all.
    const CAllocationCount count;
    for (int frame = 0; frame < 20; ++frame)
    {
        for (const std::shared_ptr<CPanel>& each : panels)
            each->Update(0.02f);
    }
    EXPECT_EQ(count.Made(), 0);
}

// A still panel is passed by by the frames once they find it has nothing to do; whatever gives it work again
// is carried out by the frames after it as it is on a panel just loaded: a fade, a highlight, a movie given
// as its texture and played.
TEST_F(PanelAnimationTest, AStillPanelTakesUpWhatIsGivenItAfterFramesThatPassedItBy)
{
    // The steps are plain function pointers, which works because the lambdas capture nothing. Each
    // acts on the panel it is handed, so a row does not depend on which hierarchy is current.
    const struct
    {
        const char* m_Name;
        void (*m_Give)(CPanel& panel);
        bool (*m_Carried)(CPanel& panel);
    } cases[] = {
        {"a movie played",
         [](CPanel& panel)
         {
             panel.SetTexture("clip.webm");
             panel.Play();
         },
         [](CPanel& panel)
         {
             // Three updates make 0.3 seconds of an unlooped half-second movie: far enough to
             // leave frame 0 and too short to reach the end, which would make IsPlaying false.
             const auto image = std::dynamic_pointer_cast<CGfxImage2D>(panel.GetImage());
             return image && image->IsPlaying() && image->GetFrame() > 0;
         }},
        {"a fade out", [](CPanel& panel) { panel.FadeOut(0.2f); },
         [](CPanel& panel) { return !panel.IsFading() && panel.GetColor().a == 0.0f; }},
        {"a highlight that wobbles the panel",
         [](CPanel& panel)
         {
             SHighlighterSettings settings;
             settings.m_AnimateWidget = true;
             panel.StartHighlight(settings);
         },
         [](CPanel& panel) { return panel.HasHighlighter() && panel.GetRotation() != 0.0f; }},
    };
    bool first = true;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // The fixture's hierarchy serves the first case; it is finalised before the next is made.
        if (!std::exchange(first, false))
        {
            // The old hierarchy is finalised at the start of the next case and not at the end of
            // its own, so the last one is left for TearDown.
            hierarchy->Finalize();
            hierarchy = CHierarchy::Create(false, false);
        }
        const std::shared_ptr<CGfxImage2D> still = Load("plain.dds");
        ASSERT_NE(still, nullptr);
        // These frames give the panel time to be found idle. Without them the change would meet a
        // panel that had just been loaded, and the passing by would not be tested.
        for (int frame = 0; frame < 5; ++frame)
            hierarchy->Update(0.1f);
        c.m_Give(*panel);
        for (int frame = 0; frame < 3; ++frame)
            hierarchy->Update(0.1f);
        EXPECT_TRUE(c.m_Carried(*panel));
        EXPECT_EQ(panel->GetImage(), still) << "the same drawable";
    }
}

namespace
{
// A panel that counts the animation hooks it hears, under both names of the end hook's pair.
class CPanelHookProbe : public CPanel
{
    TV_RTTI_CLASS(CPanelHookProbe, CPanel)

public:
    int m_Started = 0;
    int m_Ended = 0;
    int m_Looped = 0;

protected:
    // The three overrides count and do not call the base class, so a probe shows when a hook runs
    // but not what CPanel's own version of it does.
    void OnAnimationStarted() override { ++m_Started; }
    void OnAnimationEnd() override { ++m_Ended; }
    void OnAnimationLooped() override { ++m_Looped; }
};
TV_RTTI_IMPLEMENT(CPanelHookProbe, 0)
bool CPanelHookProbe::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    // The probe adds no reflected members, so there is nothing to register.
    return true;
}
} // namespace

TEST_F(PanelAnimationTest, APanelMadeAtRunTimeRunsItsHooksAtStartLoopAndEnd)
{
    ASSERT_NE(Load("plain.dds"), nullptr);
    // The last number is a lower bound for the looped case, since the number of wraps depends on
    // the movie's timing. For the unlooped case a separate check below asks for exactly zero.
    const struct
    {
        bool looped;
        int started, ended, looping;
    } cases[] = {
        {false, 1, 1, 0},
        {true, 1, 0, 1},
    };
    int number = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.looped);
        // Both probes live in the same hierarchy, so each gets a name of its own. They are created
        // straight under the root without any map, and LoadResources is not called again:
        // SetTexture alone has to produce the drawable.
        const auto probe = hierarchy->CreateObject<CPanelHookProbe>("Probe" + std::to_string(++number),
                                                                    hierarchy->GetRoot());
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->GetImage(), nullptr) << "no texture, no drawable";
        probe->SetTexture("clip.webm");
        ASSERT_NE(probe->GetImage(), nullptr);
        probe->SetLoop(c.looped);
        probe->Play();
        // The second Play meets a running movie, so the expected single start also shows that it
        // runs no hook.
        probe->Play();
        // The movie lasts half a second: the looped one wraps at least once.
        for (int frame = 0; frame < 7; ++frame)
            hierarchy->Update(0.1f);
        EXPECT_EQ(probe->m_Started, c.started);
        EXPECT_EQ(probe->m_Ended, c.ended);
        EXPECT_GE(probe->m_Looped, c.looping);
        if (!c.looped)
        {
            EXPECT_EQ(probe->m_Looped, 0);
        }
        // In the looped case this stops a running movie, in the other one that is already over.
        // Neither may add to the count of ends.
        probe->Stop();
        EXPECT_EQ(probe->m_Ended, c.ended) << "stopping ends nothing";
    }
}

namespace
{
// What the panel's action lists ran, by the names of the actions.
std::vector<std::string>& HeardActions()
{
    // The list is shared by all recorders and outlives each test, so the test using it clears it
    // before every case and once more when it is done.
    static std::vector<std::string> heard;
    return heard;
}

int TimesHeard(const std::string& name)
{
    return static_cast<int>(std::count(HeardActions().begin(), HeardActions().end(), name));
}

// An action records the name of its own object, which is how the test tells which of the panel's
// lists was run.
class CPanelActionRecorder : public CActionLogic
{
    TV_RTTI_CLASS(CPanelActionRecorder, CActionLogic)

protected:
    bool DoFireAction() override
    {
        HeardActions().push_back(GetName());
        return true;
    }
};
TV_RTTI_IMPLEMENT(CPanelActionRecorder, 0)
bool CPanelActionRecorder::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace

// Content hangs actions on the panel's "Events" lists; the triggers are tested above, these are the lists.
TEST_F(PanelAnimationTest, PlayEndAndLoopRunTheirActionListsAndStopRunsNone)
{
    enum class EHow
    {
        RunOut,
        StopEarly,
        FastForward,
    };
    // Only a natural or fast-forwarded end runs the end list. The looped case reaches no end and
    // the stopped one is cut off, so both expect zero there.
    const struct
    {
        const char* looped;
        EHow how;
        int onPlay, onEnd;
        bool loops;
    } cases[] = {
        {"0", EHow::RunOut, 1, 1, false},
        {"1", EHow::RunOut, 1, 0, true},
        {"0", EHow::StopEarly, 1, 0, false},
        // Fast-forward ends it once; a second finds nothing running.
        {"0", EHow::FastForward, 1, 1, false},
    };
    bool first = true;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "looped " << c.looped << " how " << static_cast<int>(c.how));
        if (!std::exchange(first, false))
            hierarchy = CHierarchy::Create(false, false);
        const std::shared_ptr<CGfxImage2D> image = Load("clip.webm", {c.looped, nullptr, nullptr});
        ASSERT_NE(image, nullptr);
        ASSERT_NE(image->GetAnimatedElement(), nullptr);
        // No other call ties an action to a list, so its name, as in "OnPlay_heard", together with
        // the panel as its parent decides where it belongs.
        for (const char* name : {"OnPlay_heard", "OnEnd_heard", "OnLoop_heard"})
            ASSERT_NE(hierarchy->CreateObject<CPanelActionRecorder>(name, panel), nullptr);
        HeardActions().clear();

        panel->Play();
        EXPECT_TRUE(panel->IsPlaying());
        // This is checked before any update, so the play list has to run inside Play itself and
        // not on the next frame.
        EXPECT_EQ(HeardActions(), std::vector<std::string>{"OnPlay_heard"});
        // Playing while it plays starts nothing again.
        panel->Play();
        if (c.how == EHow::FastForward)
        {
            // The movie is over after the first call. The second, and the updates that follow,
            // must add no further end.
            panel->FastForward();
            panel->FastForward();
        }
        // The movie lasts half a second.
        for (int frame = 0; frame < 7; ++frame)
        {
            if (c.how == EHow::StopEarly && frame == 2)
                panel->Stop();
            hierarchy->Update(0.1f);
        }
        EXPECT_EQ(TimesHeard("OnPlay_heard"), c.onPlay);
        EXPECT_EQ(TimesHeard("OnEnd_heard"), c.onEnd);
        EXPECT_EQ(TimesHeard("OnLoop_heard") > 0, c.loops);
        // The guard also keeps back() away from cases in which no end was recorded.
        if (c.onEnd > 0)
        {
            EXPECT_EQ(HeardActions().back(), "OnEnd_heard") << "the end comes last";
        }
        panel->Stop();
        hierarchy->Finalize();
    }
    HeardActions().clear();
}

namespace
{
// A stop-motion descriptor of four frames of a tenth of a second, each a quarter of one strip.
class CStripDescriptor : public INiloImageParser
{
public:
    CStripDescriptor()
    {
        // Frame 1, for example, spans 0.25 to 0.5 of the width, which is 16 of the 64 pixels that
        // the strip is given below.
        for (int index = 0; index < 4; ++index)
        {
            SAnimatedImageFrame frame;
            frame.duration = 0.1f;
            frame.left = static_cast<float>(index) / 4.0f;
            frame.right = static_cast<float>(index + 1) / 4.0f;
            frames.push_back(frame);
        }
    }
    // Nothing is read here. The frames are already built by the constructor, and the name just
    // decides whether the descriptor is accepted.
    bool Parse(const std::string& fileName) override { return fileName == "walk.niloimage"; }
    const std::vector<std::string>& GetSources() override { return sources; }
    const std::vector<SAnimatedImageFrame>& GetFrames() override { return frames; }
    bool GetBlendFrames() override { return false; }
    bool GetRandomStart() override { return false; }
    int32_t GetWidth() override { return 0; }
    int32_t GetHeight() override { return 0; }

    std::vector<std::string> sources = {"strip.dds"};
    std::vector<SAnimatedImageFrame> frames;
};

class PanelStopMotionTest : public PanelAnimationTest
{
protected:
    void SetUp() override
    {
        PanelAnimationTest::SetUp();
        renderer->files->Add("strip.dds", MakeDDS(64, 16, "DXT5"));
        // Descriptors are parsed by the engine root, which these tests do without.
        SetStopMotionServices({[] { return std::make_shared<CStripDescriptor>(); }, nullptr});
    }

    void TearDown() override
    {
        // The base class goes first, so the hierarchy and its drawables are gone before the
        // stop-motion services are taken away.
        PanelAnimationTest::TearDown();
        SetStopMotionServices({});
    }
};
} // namespace

TEST_F(PanelStopMotionTest, ASavedFrameBeyondTheTexturesFramesShowsTheLastOne)
{
    const std::shared_ptr<CGfxImage2D> image = Load("walk.niloimage");
    ASSERT_NE(image, nullptr);
    ASSERT_NE(dynamic_cast<CGfxStopMotionPanel*>(image->GetAnimatedElement().get()), nullptr);
    ASSERT_EQ(panel->GetFrameCount(), 4u);
    // Four frames give indices 0 to 3. The values 0x32 (50), 4 and the older form's 0xFF (255) all
    // lie beyond them and are brought down to 3, while 3 and 2 are kept. None of the words has its
    // playing bit set, so the panel stays still.
    const struct
    {
        uint32_t word;
        uint32_t frame;
    } cases[] = {
        {0x80000032u, 3},
        {0x80000004u, 3},
        {0x80000003u, 3},
        {0x80000002u, 2},
        // The older form's frame byte.
        {0x000000FFu, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << std::hex << c.word);
        // The image goes back to frame 0 before each case, so the frame checked below cannot be
        // left over from the case before.
        image->SetFrame(0);
        ASSERT_TRUE(Restore(*panel, StateBlock(Word(c.word))));
        panel->LoadTexture();
        EXPECT_EQ(image->GetFrame(), c.frame);
        EXPECT_EQ(panel->GetPreviewFrame(), c.frame);
        EXPECT_FALSE(panel->IsPlaying());
    }
}

// A save game stores the hierarchy in its binary form; the panel's block rides in it.
TEST_F(PanelStopMotionTest, APlayingLoopedPanelPlaysOnFromItsFrameAfterABinarySaveAndLoad)
{
    const std::shared_ptr<CGfxImage2D> image = Load("walk.niloimage", {"1", nullptr, nullptr});
    ASSERT_NE(image, nullptr);
    panel->Play();
    // Round the loop once and on to the third frame.
    for (int frame = 0; frame < 6; ++frame)
        hierarchy->Update(0.1f);
    // Six steps make 0.6 seconds: one round of 0.4 and 0.2 more, the start of the third frame. The
    // extra 0.05 moves to the middle of that frame, so rounding in the summed times cannot tip the
    // result into a neighbouring one.
    hierarchy->Update(0.05f);
    ASSERT_TRUE(panel->IsPlaying());
    const uint32_t reached = image->GetFrame();
    ASSERT_GT(reached, 0u);

    std::shared_ptr<IStream> memory = MemoryStream::Create("save game");
    hierarchy->SaveToStream(StreamWriter::Create(memory, false));
    ASSERT_GT(memory->GetSize(), 0u);
    // Writing leaves the position at the end of the stream, so it is put back to the start for the
    // reader.
    ASSERT_TRUE(memory->Seek(0, SEEK_ORIGIN_BEGIN));
    // The test's pointer is dropped before the hierarchy is finalised, so what is found after the
    // load is the new panel and not the old one kept alive.
    panel.reset();
    hierarchy->Finalize();

    hierarchy = CHierarchy::Create(false, false);
    CCapturedLog log;
    hierarchy->LoadBinary(StreamReader::Create(memory, false), true, nullptr);
    hierarchy->LoadResources();
    panel = Find("Screen");
    ASSERT_NE(panel, nullptr);
    const auto loaded = std::dynamic_pointer_cast<CGfxImage2D>(panel->GetImage());
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(panel->IsPlaying());
    EXPECT_TRUE(loaded->GetLoop());
    // No update has run since the load, so the frame has to match the saved one exactly.
    // Stop-motion frames allow that, unlike a movie, whose decoder may land one frame off.
    EXPECT_EQ(loaded->GetFrame(), reached);
    EXPECT_EQ(panel->GetAnimationStateWord(), 0xD0000000u | reached);
    EXPECT_EQ(log.CountLetter('e'), 0);
    // It plays on round the loop.
    for (int frame = 0; frame < 6; ++frame)
        hierarchy->Update(0.1f);
    // Another 0.6 seconds is longer than the whole round of 0.4, so the loop has passed its end
    // again. A panel that had lost its looped flag would have stopped by now.
    EXPECT_TRUE(panel->IsPlaying());
}
} // namespace Tovra::Test
