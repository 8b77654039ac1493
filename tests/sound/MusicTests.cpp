// The music manager with playlists and songs: the order songs come in, the hand-over before a song's end,
// pauses, forced playlists, volumes, the console commands, and a song whose file does not load.

#include <gtest/gtest.h>

#include "core/Source/Audio/Music/CMusicManager.h"
#include "core/Source/Audio/Music/CProject_MusicPlaylist.h"
#include "core/Source/Audio/Music/CProject_Song.h"
#include "core/Source/Base/NiloEnums.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/RTTI/IProperty.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/HierarchyHolder.h"
#include "tests/support/SceneEnvironmentScope.h"

namespace Tovra
{
namespace Test
{
// Each test gets a device with three 20 s files, a music manager of its own and three loaded
// songs. Tests build playlists with MakePlaylist, move time with Play and read the result from the
// manager, the songs or the device's list of playing files.
class Music : public SoundTest
{
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        // A fixed seed makes the random picks the same on each run.
        NiloSrand(ERandomStream::Music, 7);
        // The lengths set the timings below: with a fade-out of 4 s, a song hands over after 20 -
        // 4 = 16 s.
        m_Device->m_Files = {{"one.ogg", 20.0f}, {"two.ogg", 20.0f}, {"three.ogg", 20.0f}};
        // The test's own manager, reached through the scene record only: the process-wide one stays unused.
        m_Music = std::make_shared<CMusicManager>();
        // Kept so that TearDown can put it back; otherwise the scene record would go on pointing
        // at this test's manager.
        m_PreviousMusic = SceneServices().m_MusicManager;
        // Set before the songs load, so that code reaching the manager through the scene record
        // during OnLoad finds this one.
        SceneServices().m_MusicManager = m_Music;
        for (const char* name : {"one", "two", "three"})
        {
            auto song = m_Holder->CreateObject<CProject_Song>(name, m_Holder->GetRoot());
            // The name must match a key of the device's file table, and it is set before OnLoad
            // runs.
            song->SetFileNameField(std::string(name) + ".ogg");
            song->OnLoad();
            // The position here is the index used by MakePlaylist's entries: 0 is "one", 1 is
            // "two", 2 is "three".
            m_Songs.push_back(song);
        }
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order: the record first, then the manager, and the base fixture
        // last because it was set up first.
        SceneServices().m_MusicManager = m_PreviousMusic;
        m_Music.reset();
        SoundTest::TearDown();
    }
    // A playlist of the songs with the weights; fields set through their properties, as content does.
    std::shared_ptr<CProject_MusicPlaylist> MakePlaylist(const std::string& name,
                                                          const std::vector<std::pair<int, float>>& entries,
                                                          const std::vector<std::pair<std::string, std::string>>& fields = {})
    {
        // Builds a tree of playlist, a group named "Songs" and one link per entry inside the
        // group, in the order of the entries.
        auto playlist = m_Holder->CreateObject<CProject_MusicPlaylist>(name, m_Holder->GetRoot());
        std::shared_ptr<CHierarchyObject> group = m_Holder->CreateObject("Songs", "CGroup", playlist);
        for (const auto& [index, weight] : entries)
        {
            auto link = m_Holder->CreateObject<CProject_SongLink>("Link", group);
            // The index is not checked, so it must be 0 to 2.
            link->SetSong(m_Songs[index]);
            link->SetWeight(weight);
        }
        for (const auto& [field, value] : fields)
        {
            std::shared_ptr<IProperty> property = playlist->GetPropertyByName(field);
            // ASSERT_TRUE only works in functions returning void, so a misspelt field is reported
            // by name here and skipped by the test below.
            EXPECT_TRUE(property) << field;
            if (property)
                property->SetValueFromText(value.c_str());
        }
        // Comes last, so that loading sees the finished links and fields.
        playlist->OnLoad();
        return playlist;
    }
    // Frames of the music manager, the songs and the sounds.
    void Play(float seconds, float step = 0.1f)
    {
        // Repeated subtraction of floats can leave a tiny remainder; the threshold keeps it from
        // becoming an extra frame.
        while (seconds > 1e-4f)
        {
            // The last frame is shortened to fit: 0.25 s in steps of 0.1 runs as 0.1, 0.1 and
            // 0.05.
            const float dt = std::min(step, seconds);
            // The device moves first, then the scene objects, then the manager, so the manager
            // decides on the state its songs have in the same frame.
            m_Device->Advance(dt);
            m_Holder->Update(dt);
            m_Music->Update(dt);
            seconds -= dt;
        }
    }
    std::string CurrentName() const
    {
        // Having no current song is a valid state; "none" lets a comparison fail with readable
        // text instead of using a null pointer.
        std::shared_ptr<CProject_Song> song = m_Music->GetCurrentSong();
        return song ? song->GetName() : "none";
    }

    // Declared first and so destroyed last, after the song pointers below have let go.
    SHierarchyHolder m_Holder{"music"};
    std::shared_ptr<CMusicManager> m_Music;
    std::shared_ptr<IMusicManager> m_PreviousMusic;
    std::vector<std::shared_ptr<CProject_Song>> m_Songs;
};

TEST_F(Music, PlaylistsGiveTheirSongsInOrderRandomlyOrLooped)
{
    // Looping is switched off explicitly because a playlist without the field loops, as the second
    // one here shows.
    auto ordered = MakePlaylist("Ordered", {{0, 1}, {1, 1}, {2, 1}}, {{"Looped", "0"}});
    // The first song is current before any call to GetNextSong; the three calls then give "two",
    // "three" and null, written as "none".
    std::vector<std::string> order = {ordered->GetCurrentSong()->GetName()};
    for (int i = 0; i < 3; ++i)
    {
        std::shared_ptr<CProject_Song> next = ordered->GetNextSong();
        order.push_back(next ? next->GetName() : "none");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"one", "two", "three", "none"}));

    // The same three calls wrap round to "one" where the list above gave null.
    auto looped = MakePlaylist("Looped", {{0, 1}, {1, 1}, {2, 1}});
    order = {looped->GetCurrentSong()->GetName()};
    for (int i = 0; i < 3; ++i)
        order.push_back(looped->GetNextSong()->GetName());
    EXPECT_EQ(order, (std::vector<std::string>{"one", "two", "three", "one"}));

    NiloSrand(ERandomStream::Music, 11);
    // The weights add up to 4, so of 2000 draws "three" should get 2000 * 2 / 4 = 1000 and the
    // others 500 each.
    auto random = MakePlaylist("Random", {{0, 1}, {1, 1}, {2, 2}}, {{"Random", "1"}});
    std::map<std::string, int> counts;
    for (int i = 0; i < 2000; ++i)
        ++counts[random->GetNextSong()->GetName()];
    // About half and a quarter each (the draw takes the 15-bit generator's value modulo 10000, which leans a
    // little towards the first entries).
    EXPECT_NEAR(counts["three"], 1000, 150);
    EXPECT_NEAR(counts["one"], 500, 150);
    EXPECT_NEAR(counts["two"], 500, 150);
    // A link whose song was deleted never comes.
    m_Holder->DestroyObject(m_Songs[2]);
    // The fixture's pointer must go too, since the song object lives as long as someone holds it.
    m_Songs[2].reset();
    counts.clear();
    for (int i = 0; i < 200; ++i)
    {
        std::shared_ptr<CProject_Song> song = random->GetNextSong();
        // A draw may come back null now; that is counted as "none" and allowed. Only the deleted
        // song's name must not turn up.
        ++counts[song ? song->GetName() : "none"];
    }
    EXPECT_EQ(counts.count("three"), 0u);
}

TEST_F(Music, TheNextSongStartsWhenTheCurrentHasTheFadeOutTimeLeft)
{
    // Without delay and fade-in the song sounds from the start, so the time played equals its
    // position. The fade-out time keeps its default of 4 s.
    auto playlist = MakePlaylist("List", {{0, 1}, {1, 1}}, {{"Delay Time", "0"}, {"Fade In Time", "0"}});
    m_Music->SetPlaylist(playlist, false, false);
    m_Music->Play();
    ASSERT_TRUE(m_Music->IsPlaying());
    EXPECT_EQ(CurrentName(), "one");
    // 20 - 15.9 leaves 4.1 s, still more than the fade-out; the next 0.2 s bring it down to 3.9 s
    // and cross the limit.
    Play(15.9f);
    EXPECT_EQ(CurrentName(), "one");
    Play(0.2f);
    EXPECT_EQ(CurrentName(), "two") << "four seconds before the end of a 20 s song";
    EXPECT_TRUE(m_Songs[0]->IsFadingOut());
    // Both songs sound together for a while: the old one fades while the new one already plays.
    EXPECT_EQ(m_Device->Playing("two.ogg").size(), 1u);
    // Slightly longer than the 4 s fade, so the first song must have left the device.
    Play(4.2f);
    EXPECT_TRUE(m_Device->Playing("one.ogg").empty()) << "faded out";
}

TEST_F(Music, PauseForFadesOutAndComesBackAfterThePause)
{
    auto playlist = MakePlaylist("List", {{0, 1}}, {{"Delay Time", "0"}, {"Fade In Time", "2"}});
    m_Music->SetPlaylist(playlist, false, false);
    m_Music->Play();
    Play(3.0f);
    // The sound object is kept to watch it through the whole pause. If the dynamic cast fails, the
    // null passes through the static cast and is caught by the assert.
    std::shared_ptr<CFakeSound> sound = std::static_pointer_cast<CFakeSound>(
        std::dynamic_pointer_cast<ISoundLow>(m_Songs[0]->GetSound()));
    ASSERT_TRUE(sound && sound->m_Playing);
    // Asked for at 3 s: the fade-out ends at 7 s and the song returns at 17 s. The checks below
    // fall at 7.1, 16.8 and 17.2 s.
    m_Music->PauseFor(10.0f);
    Play(4.1f);
    EXPECT_FALSE(sound->m_Playing) << "faded out over the 4 s fade-out";
    EXPECT_TRUE(m_Songs[0]->IsDelayPending());
    // The pause of 10 s begins when the fade-out has ended.
    Play(9.7f);
    EXPECT_FALSE(sound->m_Playing);
    Play(0.4f);
    EXPECT_TRUE(sound->m_Playing) << "back 10 s after the fade-out";
    // About 0.2 s into a fade-in of 2 s the level is near 0.1.
    EXPECT_LT(m_Songs[0]->GetFadeLevel(), 0.5f) << "with the fade-in";
}

TEST_F(Music, APlaylistSetDuringAForcedOneStartsAfterIt)
{
    // Each playlist has one song of its own, so the current song's name tells which playlist is
    // running.
    auto normal = MakePlaylist("Normal", {{0, 1}}, {{"Delay Time", "0"}});
    // Not looped, so that the forced playlist has an end at which the override can finish.
    auto forced = MakePlaylist("Forced", {{1, 1}}, {{"Delay Time", "0"}, {"Looped", "0"}});
    auto later = MakePlaylist("Later", {{2, 1}}, {{"Delay Time", "0"}});
    m_Music->SetPlaylist(normal, false, false);
    m_Music->Play();
    // Forcing acts at once: the song has changed before any frame has run.
    m_Music->ForcePlaylist(forced, true);
    EXPECT_TRUE(m_Music->IsOverride());
    EXPECT_EQ(CurrentName(), "two");
    CCapturedLog log;
    // The switch is refused for now, but the manager remembers this playlist for the end of the
    // override.
    m_Music->SetPlaylist(later, true, true);
    EXPECT_TRUE(log.HasLine("Override in progress ... skipping switch"));
    EXPECT_EQ(m_Music->GetCurrentPlaylist(), forced);
    // 17 s pass the hand-over at 16 s. The forced list has no next song, so the override ends, and
    // the remembered playlist starts instead of "Normal".
    Play(17.0f);
    EXPECT_FALSE(m_Music->IsOverride());
    EXPECT_EQ(m_Music->GetCurrentPlaylist(), later);
    EXPECT_EQ(CurrentName(), "three");
}

namespace
{
// A quiet environment that reports the platform given to it, so one test can run as a handheld and
// as a desktop.
class CPlatformEnvironment final : public CQuietSceneEnvironment
{
public:
    explicit CPlatformEnvironment(int32_t platform) : m_Platform(platform) {}
    int32_t GetPlatform() override { return m_Platform; }

private:
    int32_t m_Platform;
};
} // namespace

// On a handheld, a playlist that keeps in step with a cut-scene stops every song at once, a forced one
// naming each; elsewhere the song fades out as always.
TEST_F(Music, ACutsceneSynchronisedPlaylistStopsTheSongsAtOnceOnAHandheldOnly)
{
    for (const int32_t platform : {static_cast<int32_t>(PlatformIOS), static_cast<int32_t>(PlatformWindows)})
    {
        // Adds the platform's number to failure messages, as both passes run the same lines.
        SCOPED_TRACE(platform);
        const bool handheld = platform == PlatformIOS;
        CPlatformEnvironment environment(platform);
        // Declared after the environment and so destroyed before it; the scope never outlives what
        // it points to.
        CSceneEnvironmentScope scope(&environment);
        // A fresh manager for each platform, knowing the songs as their load registered them.
        for (const auto& song : m_Songs)
            song->Stop(0.0f);
        m_Music = std::make_shared<CMusicManager>();
        // The scene record must follow the new manager, or the songs would still reach the one
        // from the pass before.
        SceneServices().m_MusicManager = m_Music;
        for (const auto& song : m_Songs)
            m_Music->AddSong(song);
        // The fade-out of 2 s gives the song something to fade through, so that stopping at once
        // and fading can be told apart.
        auto normal = MakePlaylist("Normal", {{0, 1}}, {{"Delay Time", "0"}, {"Fade Out Time", "2"}});
        auto synced = MakePlaylist("Synced", {{1, 1}}, {{"Delay Time", "0"}, {"Sync with Cutscene", "1"}});
        auto forced = MakePlaylist("Forced", {{2, 1}}, {{"Delay Time", "0"}, {"Sync with Cutscene", "1"}});
        m_Music->SetPlaylist(normal, false, false);
        m_Music->Play();
        Play(1.0f);
        ASSERT_TRUE(m_Songs[0]->IsActive());
        CCapturedLog log;
        m_Music->SetPlaylist(synced, true, true);
        EXPECT_EQ(m_Songs[0]->IsActive(), !handheld) << "stopped at once, or fading out";
        EXPECT_EQ(m_Songs[0]->IsFadingOut(), !handheld);
        EXPECT_EQ(CurrentName(), "two");
        EXPECT_FALSE(log.Has("Forced STOPPING")) << "a set playlist names no song";
        Play(1.0f);
        m_Music->ForcePlaylist(forced, true);
        EXPECT_EQ(log.HasLine("Forced STOPPING: two"), handheld);
        // Exactly one line on the handheld: "one" was already stopped by the previous switch, so
        // only "two" is left to name.
        EXPECT_EQ(log.Count("Forced STOPPING"), handheld ? 1 : 0);
        EXPECT_EQ(m_Songs[1]->IsActive(), !handheld);
        EXPECT_EQ(CurrentName(), "three");
    }
}

TEST_F(Music, SettingTheCurrentPlaylistAgainOrOneWithTheSongKeepsItPlaying)
{
    // Song "one" is on both playlists, first here and last on the second.
    auto first = MakePlaylist("First", {{0, 1}, {1, 1}}, {{"Delay Time", "0"}});
    auto second = MakePlaylist("Second", {{2, 1}, {0, 1}}, {{"Delay Time", "0"}});
    m_Music->SetPlaylist(first, false, false);
    m_Music->Play();
    Play(1.0f);
    // Setting the running playlist again neither restarts nor fades its song.
    m_Music->SetPlaylist(first, true, false);
    EXPECT_EQ(CurrentName(), "one");
    EXPECT_FALSE(m_Songs[0]->IsFadingOut());
    m_Music->SetPlaylist(second, true, false);
    EXPECT_EQ(CurrentName(), "one") << "the song is on the new playlist";
    // The position moved to the kept song's place on the new playlist. "one" is the last entry
    // there, so the next wraps round to "three".
    EXPECT_EQ(m_Music->GetNextSong(), m_Songs[2]);
}

TEST_F(Music, VolumesAreKeptWithinRange)
{
    // The property takes its value as text, the way content sets it, and this path is limited to 1
    // as well.
    std::shared_ptr<IProperty> volume = m_Songs[0]->GetPropertyByName("Volume");
    ASSERT_TRUE(volume);
    volume->SetValueFromText("1.5");
    EXPECT_FLOAT_EQ(m_Songs[0]->GetVolume(), 1.0f);
    m_Music->SetVolume(2.0f);
    EXPECT_FLOAT_EQ(m_Music->GetVolume(), 1.0f);
    // The lower end is limited too: -1 becomes 0.
    m_Music->SetVolumeMultiplier(-1.0f);
    EXPECT_FLOAT_EQ(m_Music->GetVolumeMultiplier(), 0.0f);
}

TEST_F(Music, DisabledMusicDoesNotPlayAndCommandsMatchExactly)
{
    auto playlist = MakePlaylist("List", {{0, 1}, {1, 1}}, {{"Delay Time", "0"}});
    m_Music->SetPlaylist(playlist, false, false);
    CCapturedLog log;
    // Command names are case-sensitive; the capital letter makes this one unknown.
    m_Music->ExecuteCommand("Next");
    EXPECT_TRUE(log.HasLine("Unknown music command 'Next'"));
    m_Music->Play();
    m_Music->ExecuteCommand("next");
    EXPECT_EQ(CurrentName(), "two");
    // Stops the music before the command, so that the last check depends on Play alone, which must
    // refuse to start.
    m_Music->StopNow();
    m_Music->ExecuteCommand("disable");
    m_Music->Play();
    EXPECT_FALSE(m_Music->IsPlaying());
}

TEST_F(Music, ASongThatDoesNotLoadIsNotLoadedAgainUntilTheSongsAreReloaded)
{
    // The device's table has no such file, so loading this song fails.
    m_Songs[1]->SetFileNameField("missing.ogg");
    auto playlist = MakePlaylist("List", {{0, 1}, {1, 1}}, {{"Delay Time", "0"}, {"Fade In Time", "0"}});
    CCapturedLog log;
    m_Music->SetPlaylist(playlist, false, false);
    m_Music->Play();
    // Two passes through the playlist: the missing song is handed over to twice.
    Play(40.0f, 0.5f);
    EXPECT_EQ(log.Count("Failed to load music: missing.ogg"), 1);
    // The failed song does not bring the music to a halt; the playlist goes on.
    EXPECT_TRUE(m_Music->IsPlaying());
    // The file exists from here on, but only the reload command below makes the song try it again.
    m_Device->m_Files["missing.ogg"] = 20.0f;
    m_Music->ExecuteCommand("loaddata");
    bool heard = false;
    // At most 40 * 0.5 = 20 s, more than the 16 s until a hand-over, so the mended song's turn
    // must come within the loop.
    for (int i = 0; i < 40 && !heard; ++i)
    {
        Play(0.5f, 0.5f);
        heard = !m_Device->Playing("missing.ogg").empty();
    }
    EXPECT_TRUE(heard);
}
} // namespace Test
} // namespace Tovra
