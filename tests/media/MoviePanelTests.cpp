// Movie panels kept in step with sound: the music's timer handed to a music-synchronised movie, a movie with
// its own soundtrack that pauses the music and hands it back with the soundtrack's rest as the wait, the
// scenario that follows the sound instead of running by itself, the soundtrack clock that never goes below
// 0 and holds when its sound goes, the 4:3 crop of full-screen movies, and the authoring error of hiding a
// playing movie.
#include <gtest/gtest.h>

#include "core/Source/Audio/CAVSyncTimer.h"
#include "core/Source/Audio/CSoundInstance.h"
#include "core/Source/HierarchyAndObjects/Interfaces/ILoadInfo.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/Widgets/CAVSyncTimer2.h"
#include "core/Source/Widgets/CMoviePanel.h"
#include "core/Source/Widgets/CMoviePanel2.h"
#include "newrenderer/Source/AnimatedElements/MoviePanel.h"
#include "newrenderer/Source/Interfaces/2D/GfxImage2D.h"
#include "tests/media/MediaTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/GameEnvironment.h"
#include "tests/support/SceneEnvironmentScope.h"

namespace Tovra::Test
{
namespace
{
// Static initialisation makes this call before the tests run; the pointer itself is not read here.
const auto* const g_MovieEnvironment = AddGameEnvironment();

// The load information of a build that crops full-screen movies to 4:3.
class CCroppingLoadInfo final : public ILoadInfo
{
public:
    bool Load(const std::shared_ptr<IStreamReader>&) override { return true; }
    bool LoadForDevice(const std::shared_ptr<CBuildSettings_Build>&, const std::string&, const std::string&) override
    {
        return true;
    }
    bool IsLoaded() const override { return true; }
    std::shared_ptr<CBuildSettings_LoadInfo> GetLoadInfo() const override { return nullptr; }
    std::shared_ptr<CBuildSettings_ResSetLoadInfo> GetResSetLoadInfo() const override { return nullptr; }
    // The answer follows a public field, so a test can switch the crop between two loads.
    bool IsCrop43FullscreenMovies() const override { return m_Crop; }
    bool m_Crop = true;
};

// Stands in for the scene environment with a platform and load information the test chooses. Set
// both before the step that reads them: the platform before Play, the crop before LoadMap.
class CMovieEnvironment final : public CQuietSceneEnvironment
{
public:
    int32_t GetPlatform() override { return m_Platform; }
    // The argument is ignored and the same object comes back on every call, so a change through
    // m_LoadInfo is seen by later callers.
    std::shared_ptr<ILoadInfo> GetLoadInfo(bool) override { return m_LoadInfo; }

    int32_t m_Platform = 0;
    std::shared_ptr<CCroppingLoadInfo> m_LoadInfo = std::make_shared<CCroppingLoadInfo>();
};

class MoviePanelTest : public CMediaFixture
{
protected:
    // A panel of the class showing the movie, 64 x 48, linked to a recording scenario, with more properties.
    void LoadPanel(const char* className, const std::string& extra = {})
    {
        // The panel is object 2 and names the scenario by Ref(3), which has to match the number
        // given to the scenario below. The panel comes first in the XML, so its link points
        // forward to an object that is read later.
        LoadMap(Object("Movie", className, 2,
                       Prop("Texture Name", "clip.webm") + Prop("|General|Graphics.Width", "64") +
                           Prop("|General|Graphics.Height", "48") + Prop("Graphics.Fire Track Scenario", Ref(3)) +
                           extra) +
                Object("Scenario", "CRecordingScenario", 3, ""));
        scenario = Find<CRecordingScenario>("Scenario");
        // A fatal assertion in a helper leaves the helper alone, not the test that called it, so
        // the test goes on after a failure here.
        ASSERT_NE(scenario, nullptr);
    }
    std::shared_ptr<CMoviePanel2> LoadSoundtrackPanel(const std::string& extra = {},
                                                      const std::string& soundtrack = "track.ogg")
    {
        LoadPanel("CMoviePanel2", Prop("Graphics.Soundtrack", soundtrack) + extra);
        return Find<CMoviePanel2>("Movie");
    }

    std::shared_ptr<CRecordingScenario> scenario;
};
} // namespace

// ---- CMoviePanel2: its own soundtrack ---------------------------------------------------------------------

TEST_F(MoviePanelTest, SoundtrackMovieStopsTheMusicPlaysItsTrackAndKeepsTheScenarioOnIt)
{
    std::shared_ptr<CMoviePanel2> panel = LoadSoundtrackPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsAVSync()) << "on by default";
    panel->Play();
    // The music manager counts faded and instant stops separately, so the pair of checks tells
    // which way the music was stopped.
    EXPECT_EQ(m_Music->m_FadedStops, 1);
    EXPECT_EQ(m_Music->m_InstantStops, 0);
    std::shared_ptr<CFakeSound> track = Soundtrack();
    ASSERT_NE(track, nullptr) << "the soundtrack plays";
    ASSERT_NE(panel->GetSyncTimer(), nullptr);
    // The scenario is reset, not rewound, and left to the soundtrack instead of being played.
    EXPECT_EQ(scenario->m_Journal, (std::vector<std::string>{"UpdateDuration"}));
    EXPECT_EQ(scenario->GetTime(), 0.0f);

    // Clearing the journal leaves what this one Update adds. The sound is at 1.5 s while Update is
    // given 0.02 s, so the time handed to the scenario comes from the sound and not from the frame
    // step. std::to_string writes six decimals, hence 1.500000.
    scenario->m_Journal.clear();
    track->m_Position = 1.5f;
    panel->Update(0.02f);
    EXPECT_EQ(scenario->m_Journal, (std::vector<std::string>{"SetTime 1.500000", "Apply 1.500000"}));

    // A second start while the picture plays changes nothing: no second soundtrack, no second music stop.
    panel->Play();
    EXPECT_EQ(m_Music->m_FadedStops, 1);
    EXPECT_EQ(m_Device->Playing("track.ogg").size(), 1u);
}

TEST_F(MoviePanelTest, PastTheScenarioEndTheSoundtrackTakesItThereOnceThenLeavesIt)
{
    std::shared_ptr<CMoviePanel2> panel = LoadSoundtrackPanel();
    panel->Play();
    std::shared_ptr<CFakeSound> track = Soundtrack();
    ASSERT_NE(track, nullptr);
    scenario->m_Journal.clear();
    // The position is passed on unclamped: the scenario gets 5.0 though it lasts 4.0. The
    // recording SetTime stores that value, so by the next update the scenario already stands past
    // its end, and 5.5 brings no further call.
    track->m_Position = 5.0f; // the scenario lasts 4 s
    panel->Update(0.02f);
    EXPECT_EQ(scenario->m_Journal, (std::vector<std::string>{"SetTime 5.000000", "Apply 5.000000"}));
    scenario->m_Journal.clear();
    track->m_Position = 5.5f;
    panel->Update(0.02f);
    EXPECT_TRUE(scenario->m_Journal.empty());
}

TEST_F(MoviePanelTest, StoppingMakesTheMusicWaitTheSoundtracksRestAtMostTwoSeconds)
{
    // The wait is the ten-second length less the position, capped at 2.01: 10 - 9.5 gives 0.5 and
    // 10 - 9 gives 1, while a track at 0 has 10 s left and gets 2.01. A paused track gets 2.01
    // too, even at 9.5 where its rest would be 0.5, and so does one that has already gone.
    const struct
    {
        float position; // of the ten-second soundtrack; negative: the soundtrack is gone before the stop
        bool paused;
        float wait;
    } cases[] = {{9.5f, false, 0.5f}, {9.0f, false, 1.0f}, {0.0f, false, 2.01f},
                 {9.5f, true, 2.01f}, {-1.0f, false, 2.01f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.position << (c.paused ? " paused" : ""));
        std::shared_ptr<CMoviePanel2> panel = LoadSoundtrackPanel();
        // The music manager is shared by all rounds while the map is loaded anew, so its records
        // are cleared for the counts below to belong to this round.
        m_Music->m_Waits.clear();
        m_Music->m_Plays = 0;
        panel->Play();
        std::shared_ptr<CFakeSound> track = Soundtrack();
        ASSERT_NE(track, nullptr);
        if (c.position < 0.0f)
            m_Sounds->StopAllSounds();
        // The test's pointer keeps the fake sound alive after StopAllSounds, so it can still be
        // written to. The marker -1 becomes position 0.
        track->m_Position = std::max(c.position, 0.0f);
        track->m_Paused = c.paused;
        // An update of zero seconds lets the manager run once on the changed sound before the
        // stop, without moving time on.
        m_Sounds->Update(0.0f);
        panel->Stop();
        ASSERT_EQ(m_Music->m_Waits.size(), 1u);
        EXPECT_NEAR(m_Music->m_Waits[0], c.wait, 1e-4f);
        EXPECT_EQ(m_Music->m_Plays, 1) << "the music plays again";
        EXPECT_EQ(panel->GetSyncTimer(), nullptr);
        EXPECT_EQ(panel->GetSoundtrackInstance(), nullptr);
        EXPECT_FALSE(panel->IsPlaying());
        // The soundtrack fades out: it is told to end, and ends within its fade.
        m_Device->Advance(3.0f);
        m_Sounds->Update(3.0f);
        EXPECT_TRUE(m_Device->Playing("track.ogg").empty());
        // Each round ends with a fresh hierarchy, so the next map can use the same names and
        // numbers again. The last one stays empty for TearDown to finish.
        hierarchy->Finalize();
        hierarchy = CHierarchy::Create(false, false);
    }
}

TEST_F(MoviePanelTest, OnIOSTheMusicStopsAtOnce)
{
    // The environment is declared before the scope that points to it, so it is destroyed after the
    // scope has ended.
    CMovieEnvironment environment;
    environment.m_Platform = 2;
    CSceneEnvironmentScope scope(&environment);
    std::shared_ptr<CMoviePanel2> panel = LoadSoundtrackPanel();
    panel->Play();
    EXPECT_EQ(m_Music->m_InstantStops, 1);
    EXPECT_EQ(m_Music->m_FadedStops, 0);
    panel->Stop();
    // The hierarchy is finalised while the environment still exists. TearDown runs after both
    // locals are gone, and skips a hierarchy that is no longer initialised.
    hierarchy->Finalize();
}

TEST_F(MoviePanelTest, WithoutSyncTheScenarioPlaysByItselfAndStopsWithTheMovie)
{
    // Three different reasons for Play to make no soundtrack timer; the scenario must then behave
    // the same in each case.
    const struct
    {
        const char* label;
        std::string extra;
        const char* soundtrack;
        bool disableMusic;
    } cases[] = {{"AV Sync off", Prop("Graphics.AV Sync", "0"), "track.ogg", false},
                 {"music disabled", "", "track.ogg", true},
                 {"no soundtrack", "", "", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        m_Music->m_Disabled = c.disableMusic;
        m_Music->m_FadedStops = 0;
        m_Music->m_Waits.clear();
        std::shared_ptr<CMoviePanel2> panel = LoadSoundtrackPanel(c.extra, c.soundtrack);
        panel->Play();
        EXPECT_EQ(panel->GetSyncTimer(), nullptr);
        EXPECT_TRUE(m_Device->Playing("track.ogg").empty());
        // The journal needs no clearing between rounds, since every map brings a new scenario. The
        // length is taken first and then the scenario is played, where a synchronised movie stops
        // after taking the length.
        EXPECT_EQ(scenario->m_Journal, (std::vector<std::string>{"UpdateDuration", "Play"}));
        panel->Stop();
        EXPECT_EQ(scenario->m_Journal.back(), "Stop");
        // The music is given its wait even though this panel started no soundtrack, so Stop takes
        // the same path back to the music in both modes.
        EXPECT_EQ(m_Music->m_Waits, (std::vector<float>{2.01f})) << "no instance: the longest wait";
        hierarchy->Finalize();
        hierarchy = CHierarchy::Create(false, false);
    }
    m_Music->m_Disabled = false;
}

TEST_F(MoviePanelTest, TheMovieEndingStopsTheSoundtrackBeforeTheEndEvents)
{
    std::shared_ptr<CMoviePanel2> panel = LoadSoundtrackPanel();
    panel->Play();
    ASSERT_NE(Soundtrack(), nullptr);
    // Five frames at ten a second: the movie ends within a second.
    for (int frame = 0; frame < 40 && panel->IsPlaying(); ++frame)
    {
        // The picture needs about 0.5 s, or ten steps of 0.05 s. The limit of 40 steps, 2 s in
        // all, keeps a movie that never ends from hanging the test.
        hierarchy->Update(0.05f);
        panel->Update(0.05f);
    }
    EXPECT_FALSE(panel->IsPlaying());
    // Reaching the end starts the music and drops the timer just as a call to Stop does, though
    // the test never calls Stop.
    EXPECT_EQ(m_Music->m_Plays, 1);
    EXPECT_EQ(panel->GetSyncTimer(), nullptr);
}

TEST_F(MoviePanelTest, HidingAPlayingSoundtrackMovieIsReportedButNotAFinishedOne)
{
    std::shared_ptr<CMoviePanel2> panel = LoadSoundtrackPanel();
    panel->Play();
    {
        // The capture lives in its own block, so it has ended before the second one below begins.
        CCapturedLog log;
        panel->SetVisible(false);
        EXPECT_TRUE(log.Has("\"" + panel->GetPath() +
                            "\" : Visibility changed to false while movie was still playing! This might cause "
                            "unknown behaviour!"));
    }
    panel->SetVisible(true);
    panel->Stop();
    // The capture starts after Stop, so it holds what hiding alone writes. An empty log means no
    // line of any kind, not just the absence of the visibility message.
    CCapturedLog log;
    panel->SetVisible(false);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(MoviePanelTest, FullscreenMovieIsCroppedToFourThirdsAndCentredWhenTheBuildAsks)
{
    // The panel's width is divided by the native aspect to get the picture's height, then
    // multiplied by 4 / 3: 1366 / (1366 / 768) is 768, and 768 x 4 / 3 is 1024. Each of these
    // panels is as wide as its native resolution, so all three come to the same width.
    EXPECT_FLOAT_EQ(CMoviePanel2::Crop43Width(1366.0f, vec2{1366.0f, 768.0f}), 1024.0f);
    EXPECT_FLOAT_EQ(CMoviePanel2::Crop43Width(1280.0f, vec2{1280.0f, 768.0f}), 1024.0f);
    EXPECT_FLOAT_EQ(CMoviePanel2::Crop43Width(1024.0f, vec2{1024.0f, 768.0f}), 1024.0f);

    // The crop needs both the panel's property and the build's setting; with one of them off the
    // panel keeps its 1366 and is not shifted.
    const struct
    {
        bool fullscreen;
        bool crop;
        float width;
        float shift;
    } cases[] = {{true, true, 1024.0f, 171.0f}, {true, false, 1366.0f, 0.0f}, {false, true, 1366.0f, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.fullscreen << c.crop);
        CMovieEnvironment environment;
        // The crop is chosen before LoadMap because the panel is never played here: the image
        // already has its final size once the map is loaded.
        environment.m_LoadInfo->m_Crop = c.crop;
        CSceneEnvironmentScope scope(&environment);
        LoadMap(Object("Scene", "CWideMovieScene", 9, "",
                       Object("Movie", "CMoviePanel2", 2,
                              Prop("Texture Name", "clip.webm") + Prop("|General|Graphics.Width", "1366") +
                                  Prop("|General|Graphics.Height", "768") +
                                  Prop("Graphics.Fullscreen movie", c.fullscreen ? "1" : "0"))));
        std::shared_ptr<CMoviePanel2> panel = Find<CMoviePanel2>("Movie");
        ASSERT_NE(panel, nullptr);
        auto image = std::dynamic_pointer_cast<CGfxImage2D>(panel->GetImage());
        ASSERT_NE(image, nullptr);
        EXPECT_FLOAT_EQ(image->GetWidth(), c.width);
        EXPECT_FLOAT_EQ(image->GetHeight(), 768.0f);
        // Element 12 of the transform carries the horizontal shift, half of the width cut away:
        // (1366 - 1024) / 2 = 171.
        EXPECT_FLOAT_EQ(image->GetTransform().m[12], c.shift);
        hierarchy->Finalize();
        hierarchy = CHierarchy::Create(false, false);
    }
}

// At each of the project's native widths a full-screen panel as wide as the screen shows a 1024-wide 4:3
// picture in its middle; a panel that stands in no scene takes the project's width too.
TEST_F(MoviePanelTest, FullscreenMovieIsFourThirdsAtEveryNativeWidthOfTheProject)
{
    // The index picks the native width: 0 is 1024, 1 is 1280 and 2 is 1366. The shift is half of
    // what the crop takes from the panel, so 1280 gives (1280 - 1024) / 2 = 128, and the narrow
    // panel gives (1024 - 767.6252) / 2 = 128.1874.
    const struct
    {
        const char* nativeIndex;
        float panelWidth;
        bool inScene;
        float width;
        float shift;
    } cases[] = {
        {"0", 1024.0f, true, 1024.0f, 0.0f},   {"1", 1280.0f, true, 1024.0f, 128.0f},
        {"2", 1366.0f, true, 1024.0f, 171.0f}, {"1", 1280.0f, false, 1024.0f, 128.0f},
        // Narrower than the screen: 1024 / (1366 / 768) x 4 / 3.
        {"2", 1024.0f, true, 767.6252f, 128.1874f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "native " << c.nativeIndex << ", panel " << c.panelWidth
                                        << (c.inScene ? " in a scene" : " alone"));
        // The project lives in a hierarchy of its own and has its resolution set before LoadMap,
        // since the crop is worked out while the panel loads. It is finalised after the map's
        // hierarchy, so it outlasts the panel that depends on it.
        std::shared_ptr<CHierarchy> projectHierarchy = CHierarchy::Create(true, false);
        std::shared_ptr<CProject> project = projectHierarchy->CreateObject<CProject>("game", nullptr);
        ASSERT_NE(project, nullptr);
        project->LoadMissingField("Native Resolution", "", c.nativeIndex);
        CMovieEnvironment environment;
        CSceneEnvironmentScope scope(&environment);
        const std::string panel = Object(
            "Movie", "CMoviePanel2", 2,
            Prop("Texture Name", "clip.webm") + Prop("|General|Graphics.Width", std::to_string(c.panelWidth)) +
                Prop("|General|Graphics.Height", "768") + Prop("Graphics.Fullscreen movie", "1"));
        LoadMap(c.inScene ? Object("Scene", "CWideScene2D", 9, "", panel) : panel);
        auto image = std::dynamic_pointer_cast<CGfxImage2D>(Find<CMoviePanel2>("Movie")->GetImage());
        ASSERT_NE(image, nullptr);
        // The expected sizes are rounded to four decimals, so they are compared within a
        // tolerance.
        EXPECT_NEAR(image->GetWidth(), c.width, 1e-3f);
        EXPECT_FLOAT_EQ(image->GetHeight(), 768.0f);
        EXPECT_NEAR(image->GetTransform().m[12], c.shift, 1e-3f);
        hierarchy->Finalize();
        hierarchy = CHierarchy::Create(false, false);
        projectHierarchy->Finalize();
    }
}

// A soundtrack made of two sounds (a container playing both at once): both start with the movie, the
// scenario follows the first of them as both move on together, and the stop ends both, the music waiting
// the first one's rest.
TEST_F(MoviePanelTest, ASoundtrackOfTwoSoundsPlaysAndStopsBothAndTheScenarioFollowsTheFirst)
{
    // The fake device gets the second file's length before anything plays it. Both tracks last ten
    // seconds, so neither ends before the other.
    m_Device->m_Files["voice.ogg"] = 10.0f;
    WriteContent("duet.snd", "<Sound><CSample><CSampleFile FileName=\"track.ogg\"/></CSample>"
                             "<CSample><CSampleFile FileName=\"voice.ogg\"/></CSample></Sound>");
    // The container is loaded up front, so a mistake in its XML fails here and not later as a
    // silent panel.
    ASSERT_NE(m_Sounds->LoadSound("duet.snd", true), nullptr);
    std::shared_ptr<CMoviePanel2> panel = LoadSoundtrackPanel({}, "duet.snd");
    ASSERT_NE(panel, nullptr);
    panel->Play();
    // Soundtrack runs the manager's update, which starts the sounds, so the voice can be looked up
    // only after this call.
    std::shared_ptr<CFakeSound> track = Soundtrack();
    ASSERT_NE(track, nullptr);
    ASSERT_EQ(m_Device->Playing("voice.ogg").size(), 1u);
    std::shared_ptr<CFakeSound> voice = m_Device->Playing("voice.ogg").front();
    std::shared_ptr<ISoundInstance> instance = panel->GetSoundtrackInstance();
    ASSERT_NE(instance, nullptr);
    std::vector<std::shared_ptr<ISoundLow>> sounds;
    instance->GatherSounds(sounds);
    ASSERT_EQ(sounds.size(), 2u);
    // The pointers are compared, so this is the very sound whose position the test sets and not
    // merely one playing the same file.
    EXPECT_EQ(sounds[0], track) << "the first sound is the one the movie follows";

    // The steps add up, taking both sounds to 0.5, 1.5 and 3.0 s. Beyond 4 s the scenario would be
    // moved once more and then left alone, and the journal check would fail.
    for (const float step : {0.5f, 1.0f, 1.5f}) // inside the four-second scenario
    {
        m_Device->Advance(step);
        scenario->m_Journal.clear();
        panel->Update(0.02f);
        EXPECT_FLOAT_EQ(voice->m_Position, track->m_Position) << "both sounds move on together";
        EXPECT_EQ(scenario->m_Journal, (std::vector<std::string>{"SetTime " + std::to_string(track->m_Position),
                                                                  "Apply " + std::to_string(track->m_Position)}));
    }
    // Only the first sound sets the time: a second one drifting away does not move the scenario.
    voice->m_Position += 0.4f;
    scenario->m_Journal.clear();
    panel->Update(0.02f);
    ASSERT_FALSE(scenario->m_Journal.empty());
    EXPECT_EQ(scenario->m_Journal.front(), "SetTime " + std::to_string(track->m_Position));

    // The first sound has 10 - 9.25 = 0.75 s left. The voice, still at 3.4 s, has 6.6 s left and
    // would give the capped 2.01, so the wait also tells whose rest was used.
    track->m_Position = 9.25f;
    panel->Stop();
    ASSERT_EQ(m_Music->m_Waits.size(), 1u);
    EXPECT_NEAR(m_Music->m_Waits[0], 0.75f, 1e-4f);
    m_Device->Advance(3.0f);
    m_Sounds->Update(3.0f);
    EXPECT_TRUE(m_Device->Playing("track.ogg").empty());
    EXPECT_TRUE(m_Device->Playing("voice.ogg").empty());
}

// ---- CMoviePanel: the music's clock -----------------------------------------------------------------------

TEST_F(MoviePanelTest, MusicMovieHandsItsPictureTheSongClockAndMovesTheScenarioToIt)
{
    // The offset is added to the song's position, so a song at 0.2 s puts the scenario at 0.3 s.
    LoadPanel("CMoviePanel", Prop("Graphics.Time Offset", "0.1"));
    std::shared_ptr<CMoviePanel> panel = Find<CMoviePanel>("Movie");
    ASSERT_NE(panel, nullptr);
    panel->Play();
    std::shared_ptr<IAVSyncTimer> timer = panel->GetSyncTimer();
    ASSERT_NE(timer, nullptr);
    // The movie sits behind two casts: the panel's image, then that image's animated element. The
    // timer it holds must be the panel's own object, not a second clock with the same settings.
    auto image = std::dynamic_pointer_cast<CGfxImage2D>(panel->GetImage());
    ASSERT_NE(image, nullptr);
    auto movie = std::dynamic_pointer_cast<CGfxMoviePanel>(image->GetAnimatedElement());
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->GetSyncTimer(), timer) << "the picture follows the song";
    // The scenario's length is taken at the start; it is never played, only moved.
    EXPECT_EQ(scenario->m_Journal, (std::vector<std::string>{"UpdateDuration"}));
    scenario->m_Journal.clear();
    // Inside the half-second movie, so that it plays on.
    m_Music->m_SongPosition = 0.2f;
    panel->Update(0.02f);
    // This panel calls SetTime alone, where CMoviePanel2 follows it with ApplyTimeToTracks.
    EXPECT_EQ(scenario->m_Journal, (std::vector<std::string>{"SetTime 0.300000"}));
    EXPECT_EQ(m_Music->m_FadedStops, 0) << "the music plays on";
}

TEST_F(MoviePanelTest, MusicMovieWithoutSyncLeavesItsScenarioAlone)
{
    LoadPanel("CMoviePanel", Prop("Graphics.AV Sync", "0"));
    std::shared_ptr<CMoviePanel> panel = Find<CMoviePanel>("Movie");
    ASSERT_NE(panel, nullptr);
    panel->Play();
    EXPECT_TRUE(panel->IsPlaying());
    EXPECT_EQ(panel->GetSyncTimer(), nullptr);
    // The song is moved so that a panel still following it would show up in the journal. The
    // journal was not cleared after Play, so it also proves that the scenario's length was not
    // taken and that it was not played, unlike CMoviePanel2 without sync.
    m_Music->m_SongPosition = 1.0f;
    panel->Update(0.02f);
    EXPECT_TRUE(scenario->m_Journal.empty());
}

TEST_F(MoviePanelTest, MovieTextureLivesOnlyWhileThePanelIsVisible)
{
    LoadPanel("CMoviePanel");
    std::shared_ptr<CMoviePanel> panel = Find<CMoviePanel>("Movie");
    auto image = std::dynamic_pointer_cast<CGfxImage2D>(panel->GetImage());
    ASSERT_NE(image, nullptr);
    auto movie = std::dynamic_pointer_cast<CGfxMoviePanel>(image->GetAnimatedElement());
    ASSERT_NE(movie, nullptr);
    // The image is active as soon as the map is loaded, with no call to Play, so it is visibility
    // that decides.
    EXPECT_TRUE(image->IsActive());
    panel->SetVisible(false);
    EXPECT_FALSE(image->IsActive()) << "hidden: the movie's resources are released";
    panel->SetVisible(true);
    EXPECT_TRUE(image->IsActive());
}

// ---- The clocks -------------------------------------------------------------------------------------------

TEST_F(MoviePanelTest, SoundtrackClockAddsItsOffsetNeverGoesBelowZeroAndHoldsWhenTheSoundGoes)
{
    // The clock is tested without a panel. PlaySample returns the instance the timer watches, and
    // Soundtrack then gives the fake sound beneath it, whose position the test can set.
    std::shared_ptr<CSoundInstance> sound = m_Sounds->PlaySample("track.ogg");
    ASSERT_NE(sound, nullptr);
    std::shared_ptr<CFakeSound> low = Soundtrack();
    ASSERT_NE(low, nullptr);
    // The time is position plus offset, held at 0 or above: 0.2 - 0.5 would be -0.3 and gives 0,
    // while 3.0 - 0.5 gives 2.5. The last two rows depend on the third, which leaves 3.0 as the
    // last position read, so their order matters.
    const struct
    {
        float offset;
        float position;
        bool paused;
        float time;
    } cases[] = {{-0.5f, 0.2f, false, 0.0f}, {0.25f, 1.0f, false, 1.25f}, {-0.5f, 3.0f, false, 2.5f},
                 // A paused sound, or one at 0, keeps the last position read.
                 {0.0f, 7.0f, true, 3.0f}, {0.0f, 0.0f, false, 3.0f}};
    float last = 0.0f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.offset << " at " << c.position);
        // Each round makes a new timer, which knows no earlier position. The sound is first put at
        // the last round's position and read once, so that the timer has something to fall back
        // on: in the fourth round it reads 3.0, then meets a paused sound at 7.0 and still answers
        // 3.0.
        CAVSyncTimer2 timer(c.offset, sound);
        low->m_Position = last;
        low->m_Paused = false;
        timer.GetTime();
        low->m_Position = c.position;
        low->m_Paused = c.paused;
        EXPECT_FLOAT_EQ(timer.GetTime(), c.time);
        EXPECT_TRUE(timer.IsValid());
        // The last position is kept without the offset: the third round leaves 3.0 here, not the
        // 2.5 it reported.
        last = timer.GetLastPosition();
    }
    CAVSyncTimer2 timer(0.5f, sound);
    low->m_Position = 4.0f;
    low->m_Paused = false;
    EXPECT_FLOAT_EQ(timer.GetTime(), 4.5f);
    // The sound is stopped and the test's own pointer to the instance dropped before the timer is
    // asked. It then reports itself invalid, but still adds its offset of 0.5 to the 4.0 it read
    // last.
    m_Sounds->StopAllSounds();
    sound.reset();
    EXPECT_FALSE(timer.IsValid());
    EXPECT_FLOAT_EQ(timer.GetTime(), 4.5f) << "the picture stops instead of jumping";
}

TEST_F(MoviePanelTest, MusicClockIsTheSongPositionPlusOffsetNeverBelowZero)
{
    // The sum is held at 0 or above: 2.0 + 0.5 gives 2.5, and 0.2 - 0.5 gives 0.
    const struct
    {
        float offset;
        float song;
        float time;
    } cases[] = {{0.0f, 2.0f, 2.0f}, {0.5f, 2.0f, 2.5f}, {-0.5f, 0.2f, 0.0f}};
    for (const auto& c : cases)
    {
        m_Music->m_SongPosition = c.song;
        CAVSyncTimer timer(c.offset, m_Music, m_Device);
        EXPECT_FLOAT_EQ(timer.GetTime(), c.time) << c.offset << " " << c.song;
        EXPECT_TRUE(timer.IsValid());
    }
    // With no music manager the result is 0 and not the offset of 0.5, so the offset is added only
    // to a real song position.
    CAVSyncTimer orphan(0.5f, nullptr, nullptr);
    EXPECT_EQ(orphan.GetTime(), 0.0f);
}
} // namespace Tovra::Test
