// Sound, music, playlist and ambient actions on the fake audio device under the real sound and music
// managers.

#include <gtest/gtest.h>

#include <cmath>

#include "core/Source/Audio/CSoundInstance.h"
#include "core/Source/Audio/Music/CMusicManager.h"
#include "core/Source/Audio/Music/CProject_MusicPlaylist.h"
#include "core/Source/Audio/Music/CProject_Song.h"
#include "core/Source/GameObjects/Actions/CMusicActions.h"
#include "core/Source/GameObjects/Actions/CSoundActions.h"
#include "core/Source/GameObjects/Location/CAmbientSound.h"
#include "core/Source/GameObjects/Location/CLocation.h"
#include "tests/actions_media/MediaTestSupport.h"
#include "tests/sound/SoundTestSupport.h"

namespace Tovra::Test
{
namespace
{
// A project whose fast-forward the test switches.
class CFastForwardProject final : public CDeferringProject
{
public:
    // Read from a plain flag, so a test can turn fast-forward on after sounds have already
    // started.
    bool IsFastForward() const override { return m_FastForward; }
    bool m_FastForward = false;
};
} // namespace

// Adds a music manager, a switchable project and a project-side hierarchy to the sound fixture.
// Actions live in m_H while playlists and songs live in m_ProjectFile, so a Playlist field set by
// GUID has to resolve across the two.
class SoundActions : public SoundTest
{
protected:
    void SetUp() override
    {
        // The base goes first because the lines below already use its device and file helpers.
        SoundTest::SetUp();
        m_Device->m_Files = {{"click.wav", 5.0f}, {"wind.wav", 8.0f}, {"song.ogg", 30.0f}};
        Write("click.wav", "RIFF");
        Write("click.snd", R"(<Sound><CSample><CSampleFile FileName="click.wav"/></CSample></Sound>)");
        Write("wind.snd", R"(<Sound Ambient="1" Looped="1" ForcedEndTime="0.5"><CSample><CSampleFile FileName="wind.wav" Looped="1"/></CSample></Sound>)");
        m_Music = std::make_shared<CMusicManager>();
        // Saved before it is replaced; TearDown puts it back, which also covers the test that
        // clears the service itself.
        m_PreviousMusic = SceneServices().m_MusicManager;
        SceneServices().m_MusicManager = m_Music;
        m_Project = std::make_shared<CFastForwardProject>();
        m_H->SetProject(m_Project);
    }
    void TearDown() override
    {
        // The shared service is restored and this fixture's manager is released before the base
        // takes down the sound side it was built on.
        SceneServices().m_MusicManager = m_PreviousMusic;
        m_Music.reset();
        SoundTest::TearDown();
    }
    // Goes through the text edit path, so the sound name reaches the action as it would from an
    // editor.
    std::shared_ptr<CPlaySoundAction> MakePlay(const std::string& name, const std::string& sound = "click.snd")
    {
        auto action = m_H.Make<CPlaySoundAction>(name);
        EditFieldText(*action, "Sound", sound);
        return action;
    }
    // The clicks the device plays once the manager has run a frame.
    size_t PlayingClicks()
    {
        // Counting is not free of effects: it advances the managers by 0.05, which lets pending
        // starts and stops reach the device before the list is read.
        Run(0.05f);
        return m_Device->Playing("click.wav").size();
    }
    // Builds the chain a playlist needs: a song with its file, and a link to that song inside a
    // "Songs" group under the playlist.
    std::shared_ptr<CProject_MusicPlaylist> MakePlaylist(const std::string& name)
    {
        auto song = m_ProjectFile->CreateObject<CProject_Song>(name + "Song", m_ProjectFile->GetRoot());
        song->SetFileNameField("song.ogg");
        auto playlist = m_ProjectFile->CreateObject<CProject_MusicPlaylist>(name, m_ProjectFile->GetRoot());
        auto songs = m_ProjectFile->CreateObject("Songs", "CGroup", playlist);
        m_ProjectFile->CreateObject<CProject_SongLink>("Link", songs)->SetSong(song);
        // Last on purpose: the playlist is loaded once its group and link are in place.
        playlist->OnLoad();
        return playlist;
    }
    // Creates a location with one ambient wind sound at full volume under an "Ambient Sounds"
    // group. It is not entered here, so it stays silent until a test enters it or starts its
    // ambients.
    std::shared_ptr<CLocation> MakeLocation(const std::string& name)
    {
        auto location = m_H->CreateObject<CLocation>(name, m_H->GetRoot());
        auto ambients = m_H->CreateObject("Ambient Sounds", "CGroup", location);
        auto wind = m_H->CreateObject<CAmbientSound>("Wind", ambients);
        wind->SetSound("wind.snd");
        wind->SetVolumes(1.0f, 1.0f);
        return location;
    }

    SActionsHierarchy m_H;
    SHierarchyHolder m_ProjectFile{"project"};
    std::shared_ptr<CFastForwardProject> m_Project;
    std::shared_ptr<CMusicManager> m_Music;
    std::shared_ptr<IMusicManager> m_PreviousMusic;
};

// The action tracks one instance at a time. The second firing starts another sound and takes over
// the tracking without ending the first, so leaving the location can end the second alone.
TEST_F(SoundActions, TwoFiringsLeaveTwoInstancesAndOnlyTheSecondEndsOnLeaving)
{
    auto action = MakePlay("Play");
    ASSERT_TRUE(action->FireAction());
    // Kept in a local because the next firing replaces what the action tracks, and the first
    // instance could no longer be reached through it.
    std::shared_ptr<CSoundInstance> first = action->GetTrackedInstance();
    ASSERT_TRUE(action->FireAction());
    std::shared_ptr<CSoundInstance> second = action->GetTrackedInstance();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(PlayingClicks(), 2u);

    action->LeaveLocation();
    Run(0.1f);
    EXPECT_EQ(action->GetTrackedInstance(), nullptr);
    EXPECT_TRUE(second->IsForceEnded());
    // The first click was let go by the action at the second firing and therefore plays on after
    // the leave.
    EXPECT_FALSE(first->IsForceEnded());
    EXPECT_TRUE(first->IsPlaying());
}

TEST_F(SoundActions, DestroyingTheActionEndsItsSound)
{
    auto action = MakePlay("Play");
    ASSERT_TRUE(action->FireAction());
    // This reference keeps the instance readable once the action that started it has been
    // destroyed.
    std::shared_ptr<CSoundInstance> instance = action->GetTrackedInstance();
    ASSERT_NE(instance, nullptr);
    m_H->DestroyObject(action->GetGuid());
    EXPECT_TRUE(instance->IsForceEnded());
}

// A unique sound does two things when fired: it stops its group's current sound, then starts its
// own. Fast-forward suppresses just the second, and the firing still answers true.
TEST_F(SoundActions, NothingStartsUnderFastForwardButTheGroupStillStops)
{
    auto unique = m_H.Make<CPlayUniqueSoundAction>("Unique");
    EditFieldText(*unique, "Sound", "click.snd");
    EditFieldText(*unique, "Group ID", "7");
    ASSERT_TRUE(unique->FireAction());
    // The group's instance is looked up by number through a static call, so it is shared between
    // actions and not held by one of them.
    std::shared_ptr<CSoundInstance> playing = CPlayUniqueSoundAction::GetGroupInstance(7);
    ASSERT_NE(playing, nullptr);

    auto other = m_H.Make<CPlayUniqueSoundAction>("Other");
    EditFieldText(*other, "Sound", "click.snd");
    EditFieldText(*other, "Group ID", "7");
    // Switched on after the first sound began, so that group 7 has something to stop.
    m_Project->m_FastForward = true;
    EXPECT_TRUE(other->FireAction());
    EXPECT_FALSE(playing->IsPlaying()) << "the group's sound stops even when nothing new starts";
    EXPECT_EQ(PlayingClicks(), 0u);
    auto plain = MakePlay("Plain");
    EXPECT_TRUE(plain->FireAction());
    EXPECT_EQ(PlayingClicks(), 0u);
    // An empty tracked instance shows that no sound was created at all, rather than one that was
    // created and ended.
    EXPECT_EQ(plain->GetTrackedInstance(), nullptr);
}

// Neither action sets a Group ID, so both fall into group 0 and the second firing silences the
// first.
TEST_F(SoundActions, UniqueSoundsOfTheDefaultGroupReplaceEachOther)
{
    auto first = m_H.Make<CPlayUniqueSoundAction>("First");
    auto second = m_H.Make<CPlayUniqueSoundAction>("Second");
    for (const auto& action : {first, second})
        EditFieldText(*action, "Sound", "click.snd");
    ASSERT_TRUE(first->FireAction());
    std::shared_ptr<CSoundInstance> earlier = first->GetTrackedInstance();
    ASSERT_TRUE(second->FireAction());
    EXPECT_FALSE(earlier->IsPlaying());
    EXPECT_EQ(CPlayUniqueSoundAction::GetGroupInstance(0), second->GetTrackedInstance());
    // One click, where two plain play actions would give two.
    EXPECT_EQ(PlayingClicks(), 1u);
}

// The range is enforced at two points: when a field is edited as text, and again when the sound
// starts. Loading bypasses the first, so the second has to catch out-of-range values and those
// that are not numbers.
TEST_F(SoundActions, EditsAreClampedAndLoadedValuesAreClampedWhenApplied)
{
    struct SCase
    {
        const char* field;
        const char* text;
        float stored;
    };
    // Covers both ends of Pitch (0.5 to 2), both ends of Volume (0 to 1), the lower end of Pan
    // (-1), and one Pan value inside the range that must pass unchanged.
    const SCase edits[] = {
        {"Pitch", "3", 2.0f},   {"Pitch", "0.1", 0.5f}, {"Volume", "-0.5", 0.0f},
        {"Volume", "4", 1.0f},  {"Pan", "-3", -1.0f},   {"Pan", "0.25", 0.25f},
    };
    for (const SCase& c : edits)
    {
        SCOPED_TRACE(std::string(c.field) + "=" + c.text);
        // A fresh action for each case, so one edit cannot carry over into the next.
        auto action = MakePlay("Edited");
        EditFieldText(*action, c.field, c.text);
        // Chooses the getter by field name; a name other than Pitch or Volume reads the pan, which
        // matters when a case is added.
        const float stored = std::string(c.field) == "Pitch"    ? action->GetPitch()
                             : std::string(c.field) == "Volume" ? action->GetVolume()
                                                                : action->GetPan();
        EXPECT_FLOAT_EQ(stored, c.stored);
    }

    // A file's values skip the edit clamps; they are held to range as the sound starts, and a value that
    // is not a number plays as the default.
    m_H.Load(Obj("Loud", "CPlaySoundAction",
                 Prop("Sound", "click.snd") + Prop("Pitch", "5") + Prop("Pan", "-9")));
    auto loaded = FindObjectNamed<CPlaySoundAction>(*m_H.m_Hierarchy, "Loud");
    ASSERT_NE(loaded, nullptr);
    // The 5 is still stored as loaded, which shows that the clamp has not rewritten the field.
    EXPECT_FLOAT_EQ(loaded->GetPitch(), 5.0f);
    // A binary save holds the raw number: a volume that is not a number comes in unchecked.
    const float notANumber = std::nanf("");
    std::shared_ptr<CClassField> volume = loaded->GetTypeInfo()->FindFieldInGroup("", "Volume");
    ASSERT_NE(volume, nullptr);
    // Writes the raw float through the reflected field, past the text edit and its clamp.
    volume->SetValue(loaded.get(), &notANumber, 0);
    // Asserted because the checks below would prove little if the write had been corrected on the
    // way in.
    ASSERT_TRUE(std::isnan(loaded->GetVolume()));
    ASSERT_TRUE(loaded->FireAction());
    Run(0.05f);
    std::vector<std::shared_ptr<CFakeSound>> playing = m_Device->Playing("click.wav");
    ASSERT_EQ(playing.size(), 1u);
    // The stored 5 reaches the device as 2, and the pan of -9 as -1.
    EXPECT_FLOAT_EQ(playing[0]->m_Pitch, 2.0f);
    EXPECT_FLOAT_EQ(playing[0]->m_Pan, -1.0f);
    // A clamp by plain comparisons can let such a value through, as comparisons with it are false;
    // this checks that it was replaced.
    EXPECT_TRUE(std::isfinite(playing[0]->m_Volume));
    // The volume that is not a number plays as the default volume does.
    auto plain = MakePlay("Plain");
    ASSERT_TRUE(plain->FireAction());
    Run(0.05f);
    playing = m_Device->Playing("click.wav");
    // The loud click is still playing, so the list holds two. Index 0 is taken as the loaded
    // action's sound and index 1 as the plain one's, which the pitch of 1 at index 1 bears out.
    ASSERT_EQ(playing.size(), 2u);
    EXPECT_FLOAT_EQ(playing[0]->m_Volume, playing[1]->m_Volume);
    EXPECT_FLOAT_EQ(playing[1]->m_Pitch, 1.0f);
}

// The stop action is given the sound's name and not the play action, so it reaches both instances,
// including the one that is no longer tracked.
TEST_F(SoundActions, StopEndsEveryInstanceAtOnceOrThroughItsFade)
{
    auto play = MakePlay("Play");
    play->FireAction();
    play->FireAction();
    auto stop = m_H.Make<CStopSoundAction>("Stop");
    EditFieldText(*stop, "Sound", "click.snd");
    EXPECT_TRUE(stop->FireAction());
    EXPECT_EQ(PlayingClicks(), 0u);
    EXPECT_TRUE(stop->FireAction()) << "nothing playing is still done";

    play->FireAction();
    std::shared_ptr<CSoundInstance> faded = play->GetTrackedInstance();
    EditFieldText(*stop, "Use Fade", "1");
    EXPECT_TRUE(stop->FireAction());
    // With the fade on, the test asks just for the forced end and not for silence, since the sound
    // may still be fading.
    EXPECT_TRUE(faded->IsForceEnded());
}

// Each action has to notice the absent manager and answer false. They are made and given their
// fields first, while the services are still there.
TEST_F(SoundActions, WithoutManagersTheActionsAnswerFalse)
{
    auto play = MakePlay("Play");
    auto stop = m_H.Make<CStopSoundAction>("Stop");
    auto ambient = m_H.Make<CSetAmbientVolumeAction>("Ambient");
    auto stopSong = m_H.Make<CStopSongAction>("StopSong");
    auto pause = m_H.Make<CStopSongForTimeAction>("Pause");
    auto volume = m_H.Make<CSetMusicVolumeMultiplerAction>("Volume");
    auto swap = m_H.Make<CSwapLocationPlaylistAction>("Swap");
    // TearDown restores the music manager but not this one, so the test holds the sound manager
    // and puts it back itself.
    std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager;
    SoundServices().m_SoundManager.reset();
    SceneServices().m_MusicManager.reset();
    // The actions have different types, so they are listed through their common base to share one
    // loop.
    for (CActionLogic* action : std::initializer_list<CActionLogic*>{play.get(), stop.get(), ambient.get(),
                                                                     stopSong.get(), pause.get(), volume.get(),
                                                                     swap.get()})
    {
        SCOPED_TRACE(action->GetName());
        EXPECT_FALSE(action->FireAction());
    }
    SoundServices().m_SoundManager = sounds;
}

// Fires a start and a stop through one event, so the dry run is checked in both directions: no
// click begins, and the music already playing goes on.
TEST_F(SoundActions, ADryRunPlaysAndStopsNothing)
{
    auto holder = m_H.Make<CActionsEventHolder>("Holder");
    auto play = m_H.Add<CPlaySoundAction>(holder, "OnUse", "Play");
    EditFieldText(*play, "Sound", "click.snd");
    auto force = m_H.Add<CStopSongAction>(holder, "OnUse", "StopSong");
    m_Music->SetPlaylist(MakePlaylist("List"), false, false);
    // Music has to be running before the dry run, or the final check could not tell a held-back
    // stop from silence.
    m_Music->Play();
    SDryRunReset reset;
    CActionLogic::SetFakeFireMode(true);
    holder->FireActions("OnUse");
    EXPECT_EQ(PlayingClicks(), 0u);
    EXPECT_TRUE(m_Music->IsPlaying());
}

// An unset playlist is refused and leaves the music silent. With one set, the manager marks it as
// an override and begins to play.
TEST_F(SoundActions, ForcingAPlaylistNeedsOneAndStartsIt)
{
    auto force = m_H.Make<CForcePlaylistAction>("Force");
    EXPECT_FALSE(force->FireAction()) << "an empty playlist";
    EXPECT_FALSE(m_Music->IsPlaying());
    std::shared_ptr<CProject_MusicPlaylist> list = MakePlaylist("Forced");
    EditFieldText(*force, "Playlist", GuidText(*list));
    EXPECT_TRUE(force->FireAction());
    EXPECT_TRUE(m_Music->IsOverride());
    EXPECT_EQ(m_Music->GetCurrentPlaylist(), list);
    EXPECT_TRUE(m_Music->IsPlaying());

    auto stop = m_H.Make<CStopSongAction>("Stop");
    EXPECT_TRUE(stop->FireAction());
    EXPECT_FALSE(m_Music->IsPlaying());
}

TEST_F(SoundActions, TheMusicFactorIsHeldBetweenZeroAndOne)
{
    const std::pair<const char*, float> cases[] = {{"1.5", 1.0f}, {"-1", 0.0f}, {"0.25", 0.25f}};
    for (const auto& [text, expected] : cases)
    {
        SCOPED_TRACE(text);
        auto action = m_H.Make<CSetMusicVolumeMultiplerAction>("Volume");
        EditFieldText(*action, "Volume", text);
        EXPECT_TRUE(action->FireAction());
        EXPECT_FLOAT_EQ(m_Music->GetVolumeMultiplier(), expected);
    }
    auto ambient = m_H.Make<CSetAmbientVolumeAction>("Ambient");
    EditFieldText(*ambient, "Volume", "0.3");
    EXPECT_TRUE(ambient->FireAction());
    // The ambient volume goes to the sound manager, whereas the factor above went to the music
    // manager.
    EXPECT_FLOAT_EQ(m_Manager->GetAmbientMasterVolume(), 0.3f);
}

// Follows one location through three steps: an empty swap clears its playlist, a second swap
// stores another without playing it, and a refresh hands the stored one to the music manager.
TEST_F(SoundActions, SwappingAnEmptyPlaylistClearsItAndLeavesTheMusic)
{
    std::shared_ptr<CLocation> location = MakeLocation("Loc");
    std::shared_ptr<CProject_MusicPlaylist> own = MakePlaylist("Own");
    location->SetLocationPlaylist(own, false, false);
    auto swap = m_H.Make<CSwapLocationPlaylistAction>("Swap");
    EditFieldText(*swap, "Location", GuidText(*location));
    // Even with a new track forced, an empty playlist gives nothing to start, so the music stays
    // silent.
    EditFieldText(*swap, "Force New Track", "1");
    EXPECT_TRUE(swap->FireAction());
    EXPECT_EQ(location->GetLocationPlaylist(), nullptr);
    EXPECT_FALSE(m_Music->IsPlaying());

    // A location that is not the one shown only keeps the playlist for later; refreshing plays it.
    std::shared_ptr<CProject_MusicPlaylist> later = MakePlaylist("Later");
    EditFieldText(*swap, "Playlist", GuidText(*later));
    EXPECT_TRUE(swap->FireAction());
    EXPECT_EQ(location->GetLocationPlaylist(), later);
    // The location was never entered, so the swap must not touch what the manager plays.
    EXPECT_FALSE(m_Music->IsPlaying());
    auto refresh = m_H.Make<CRefreshLocationPlaylistAction>("Refresh");
    // Refresh answers false without a location, while the swap at the end of this test answers
    // true; the two results differ by design of the checks and must not be merged.
    EXPECT_FALSE(refresh->FireAction()) << "no location";
    EditFieldText(*refresh, "Location", GuidText(*location));
    EXPECT_TRUE(refresh->FireAction());
    EXPECT_EQ(m_Music->GetCurrentPlaylist(), later);
    EXPECT_TRUE(m_Music->IsPlaying());

    auto lost = m_H.Make<CSwapLocationPlaylistAction>("Lost");
    EXPECT_TRUE(lost->FireAction()) << "an unresolved location is no failure";
}

// Stopping leaves the ambient objects in place, so they can be started again. With Destroy Sounds
// set the objects are removed as well, and a later start finds none to play.
TEST_F(SoundActions, AmbientsStopAndStartAgainUnlessDestroyed)
{
    std::shared_ptr<CLocation> location = MakeLocation("Loc");
    location->EnterLocation();
    // Entering the location begins its ambients, but the device shows the wind after a frame has
    // run.
    Run(0.1f);
    ASSERT_EQ(m_Device->Playing("wind.wav").size(), 1u);
    auto stop = m_H.Make<CStopLocationAmbientsAction>("Stop");
    auto start = m_H.Make<CStartLocationAmbientsAction>("Start");
    EXPECT_FALSE(stop->FireAction());
    EXPECT_FALSE(start->FireAction());
    EditFieldText(*stop, "Target", GuidText(*location));
    EditFieldText(*start, "Target", GuidText(*location));
    EXPECT_TRUE(stop->FireAction());
    // Runs 2.0, well past the ForcedEndTime of 0.5 in wind.snd, so that the stop has finished
    // before the count.
    Run(2.0f);
    EXPECT_EQ(m_Device->Playing("wind.wav").size(), 0u);
    EXPECT_TRUE(start->FireAction());
    Run(0.1f);
    EXPECT_EQ(m_Device->Playing("wind.wav").size(), 1u);

    EditFieldText(*stop, "Destroy Sounds", "1");
    EXPECT_TRUE(stop->FireAction());
    Run(2.0f);
    // Looked up by name in the hierarchy, to show that the object itself is gone and not just its
    // sound.
    EXPECT_EQ(FindObjectNamed<CAmbientSound>(*m_H.m_Hierarchy, "Wind"), nullptr);
    // Still true with no ambients left: the answer depends on the location being found, not on a
    // sound starting.
    EXPECT_TRUE(start->FireAction());
    Run(0.1f);
    EXPECT_EQ(m_Device->Playing("wind.wav").size(), 0u);
    // Balances the EnterLocation above before the fixture is taken down.
    location->LeaveLocation();
}
} // namespace Tovra::Test
