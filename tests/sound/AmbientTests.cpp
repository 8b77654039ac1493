// Locations and their ambient sounds: starting and stopping with the location, one sound playing on from a
// location into the next, the zoom values, the location's volumes and the choice of its playlist.

#include <gtest/gtest.h>

#include "core/Source/Audio/CSoundInstance.h"
#include "core/Source/Audio/Music/CMusicManager.h"
#include "core/Source/Audio/Music/CProject_MusicPlaylist.h"
#include "core/Source/Audio/Music/CProject_Song.h"
#include "core/Source/GameObjects/Conditions/Condition.h"
#include "core/Source/GameObjects/Location/CAmbientSound.h"
#include "core/Source/GameObjects/Location/CLocation.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/RTTI/IProperty.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/support/HierarchyHolder.h"

namespace Tovra
{
namespace Test
{
namespace
{
// A condition whose answer the test sets.
class CFixedCondition final : public CCondition
{
    TV_RTTI_CLASS(CFixedCondition, CCondition)

public:
    bool CheckCondition() override { return m_Answer; }
    // Starts as holding; a test that wants a failing condition sets this to false before the
    // location is entered.
    bool m_Answer = true;
};
TV_RTTI_IMPLEMENT(CFixedCondition, 0)
bool CFixedCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    // Nothing is registered, so m_Answer has no property to be set through: tests keep the typed
    // pointer from CreateObject and write the field directly.
    return true;
}
} // namespace

// Gives each test two hierarchies for locations, two looped ambient scripts and a music manager of
// its own, put into the scene record for the length of the test.
class Ambient : public SoundTest
{
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        m_Device->m_Files = {{"wind.wav", 8.0f}, {"birds.wav", 8.0f}, {"song.ogg", 30.0f}};
        // The half second of ForcedEndTime sets the waits below: a test that forces this sound to
        // end runs 0.6 s before expecting silence. The birds script names no such time.
        Write("wind.snd", R"(<Sound Ambient="1" Looped="1" ForcedEndTime="0.5">
            <CSample><CSampleFile FileName="wind.wav" Looped="1"/></CSample></Sound>)");
        Write("birds.snd", R"(<Sound Ambient="1" Looped="1"><CSample><CSampleFile FileName="birds.wav" Looped="1"/></CSample></Sound>)");
        m_Music = std::make_shared<CMusicManager>();
        // Must be read before the next line overwrites it; TearDown puts this pointer back, so
        // other tests find the record as it was.
        m_PreviousMusic = SceneServices().m_MusicManager;
        SceneServices().m_MusicManager = m_Music;
    }
    void TearDown() override
    {
        // The record lets go of the test's manager before the fixture drops it, and both happen
        // before SoundTest takes its own set-up down.
        SceneServices().m_MusicManager = m_PreviousMusic;
        m_Music.reset();
        SoundTest::TearDown();
    }
    // The group made here is the one AddAmbient looks up by name, so a location has to come from
    // this helper before sounds can be added to it.
    std::shared_ptr<CLocation> MakeLocation(SHierarchyHolder& holder, const std::string& name)
    {
        auto location = holder->CreateObject<CLocation>(name, holder->GetRoot());
        holder->CreateObject("Ambient Sounds", "CGroup", location);
        return location;
    }
    // T chooses between the plain ambient sound and the zoom one. All sounds get the same object
    // name, even two in one location, so tests hold on to the returned pointer instead of
    // searching for it.
    template <class T = CAmbientSound>
    std::shared_ptr<T> AddAmbient(SHierarchyHolder& holder, const std::shared_ptr<CLocation>& location,
                                  const std::string& sound, float volume, float zoomVolume)
    {
        auto ambient = holder->template CreateObject<T>("Ambient", location->FindChild("Ambient Sounds"));
        ambient->SetSound(sound);
        ambient->SetVolumes(volume, zoomVolume);
        return ambient;
    }

    // Being members, both hierarchies outlive TearDown: they are destroyed once the record holds
    // the previous music manager again. Two are needed so that a sound can pass between locations
    // that share no hierarchy.
    SHierarchyHolder m_A{"a"};
    SHierarchyHolder m_B{"b"};
    // The test's own music manager, reached by the locations through the scene record only.
    std::shared_ptr<CMusicManager> m_Music;
    std::shared_ptr<IMusicManager> m_PreviousMusic;
};

// Taking over is decided by the script: windB has other volumes (0.5 against 1.0) and lives in
// another hierarchy, yet it receives the very instance windA was playing.
TEST_F(Ambient, OneScriptInTwoConsecutiveLocationsPlaysOnWithoutARestart)
{
    std::shared_ptr<CLocation> a = MakeLocation(m_A, "A");
    std::shared_ptr<CLocation> b = MakeLocation(m_B, "B");
    std::shared_ptr<CAmbientSound> windA = AddAmbient(m_A, a, "wind.snd", 1.0f, 1.0f);
    std::shared_ptr<CAmbientSound> birds = AddAmbient(m_A, a, "birds.snd", 1.0f, 1.0f);
    std::shared_ptr<CAmbientSound> windB = AddAmbient(m_B, b, "wind.snd", 0.5f, 0.5f);
    a->EnterLocation();
    Run(0.5f);
    std::shared_ptr<CSoundInstance> wind = windA->GetInstance();
    ASSERT_TRUE(wind && wind->IsPlaying());
    std::shared_ptr<CFakeSound> engine = m_Device->Playing("wind.wav").at(0);
    // The count is taken while the sound plays, so a stop and restart during the switch would show
    // as a higher number even if the same instance were kept.
    const int32_t starts = engine->m_Starts;
    // The switch: A is left and B entered in the same frame.
    a->LeaveLocation();
    b->EnterLocation();
    EXPECT_EQ(windB->GetInstance(), wind) << "taken over";
    // Five times the wind script's forced-end time, so an end begun by leaving A would have
    // finished by now. It also gives the birds time to fall silent.
    Run(2.5f);
    EXPECT_TRUE(wind->IsPlaying());
    EXPECT_FALSE(wind->IsForceEnded());
    EXPECT_EQ(engine->m_Starts, starts) << "not restarted";
    EXPECT_EQ(m_Device->Playing("wind.wav").size(), 1u);
    EXPECT_TRUE(m_Device->Playing("birds.wav").empty()) << "A's other sound ended";
    EXPECT_FALSE(birds->GetInstance());
}

// A normal volume of 0 is a reason not to start, but not a reason to stop: the same sound, once
// playing, is kept at volume 0.
TEST_F(Ambient, AVolumeOfZeroStartsNothingOutsideAZoom)
{
    std::shared_ptr<CLocation> a = MakeLocation(m_A, "A");
    std::shared_ptr<CAmbientSound> silent = AddAmbient(m_A, a, "wind.snd", 0.0f, 0.5f);
    a->EnterLocation();
    // Entering has already passed over the sound; asking directly with no zoom is refused too, and
    // the return value says so.
    EXPECT_FALSE(silent->Start(nullptr));
    Run(0.1f);
    EXPECT_TRUE(m_Device->Playing("wind.wav").empty());
    // Started inside a zoom it fades to 0 when the zoom closes and keeps playing silently.
    auto zoom = m_A->CreateObject<CZoomContent>("Zoom", m_A->GetRoot());
    a->ZoomOpenedWith(zoom);
    // With the zoom given, the zoom volume of 0.5 counts instead of the normal 0, so the start
    // succeeds.
    EXPECT_TRUE(silent->Start(zoom));
    Run(0.1f);
    a->ZoomClosed();
    // Long enough for the glide from 0.5 down to 0 to finish, so the engine volume below can be
    // compared exactly.
    Run(0.6f);
    ASSERT_TRUE(silent->GetInstance());
    EXPECT_TRUE(silent->GetInstance()->IsPlaying());
    EXPECT_FLOAT_EQ(m_Device->Playing("wind.wav").at(0)->m_Volume, 0.0f);
}

TEST_F(Ambient, ZoomSoundsUseTheirZoomValuesOnlyInTheirOwnZoomAtStart)
{
    std::shared_ptr<CLocation> a = MakeLocation(m_A, "A");
    auto zoomA = m_A->CreateObject<CZoomContent>("ZoomA", m_A->GetRoot());
    auto zoomB = m_A->CreateObject<CZoomContent>("ZoomB", m_A->GetRoot());
    auto sound = AddAmbient<CZoomAmbientSound>(m_A, a, "wind.snd", 0.8f, 0.3f);
    sound->SetZoomContent(zoomA);
    // The zoom volume applies to the sound's own zoom only: A gives 0.3, while B and no zoom at
    // all both give the normal 0.8.
    EXPECT_FLOAT_EQ(sound->GetVolumeFor(zoomA), 0.3f);
    EXPECT_FLOAT_EQ(sound->GetVolumeFor(zoomB), 0.8f);
    EXPECT_FLOAT_EQ(sound->GetVolumeFor(nullptr), 0.8f);
    // Started while zoom B is open: the normal volume; zoom A opening glides it to the zoom volume.
    a->ZoomOpenedWith(zoomB);
    a->EnterLocation();
    // Zoom B is reported both before and after entering, so the 0.8 expected below holds with a
    // foreign zoom open at either point.
    a->ZoomOpenedWith(zoomB);
    Run(0.1f);
    ASSERT_TRUE(sound->GetInstance());
    EXPECT_FLOAT_EQ(sound->GetInstance()->GetOwnVolume(), 0.8f);
    a->ZoomOpenedWith(zoomA);
    // Checked in two steps: after 0.25 s the volume is still between 0.8 and 0.3, and after 0.55 s
    // in total it has arrived at 0.3. A jump straight to the target would fail the first check.
    Run(0.25f);
    EXPECT_GT(sound->GetInstance()->GetOwnVolume(), 0.3f) << "gliding";
    Run(0.3f);
    EXPECT_FLOAT_EQ(sound->GetInstance()->GetOwnVolume(), 0.3f);
    a->ZoomClosed();
    Run(0.6f);
    EXPECT_FLOAT_EQ(sound->GetInstance()->GetOwnVolume(), 0.8f);
}

// Unlike a plain sound with a normal volume of 0, a zoom sound whose zoom volume is 0 is ended
// when its zoom opens, and a new instance replaces it when the zoom closes.
TEST_F(Ambient, AZoomSoundSilentInItsZoomEndsThereAndFadesBackInAfterwards)
{
    std::shared_ptr<CLocation> a = MakeLocation(m_A, "A");
    auto zoomA = m_A->CreateObject<CZoomContent>("ZoomA", m_A->GetRoot());
    auto zoomB = m_A->CreateObject<CZoomContent>("ZoomB", m_A->GetRoot());
    auto sound = AddAmbient<CZoomAmbientSound>(m_A, a, "wind.snd", 0.8f, 0.0f);
    sound->SetZoomContent(zoomA);
    a->EnterLocation();
    Run(0.1f);
    std::shared_ptr<CSoundInstance> first = sound->GetInstance();
    ASSERT_TRUE(first && first->IsPlaying());
    // Another zoom leaves it alone.
    a->ZoomOpenedWith(zoomB);
    Run(0.6f);
    EXPECT_EQ(sound->GetInstance(), first);
    EXPECT_FLOAT_EQ(first->GetOwnVolume(), 0.8f);
    a->ZoomClosed();
    a->ZoomOpenedWith(zoomA);
    // The ambient object gives up its pointer during the call, while the instance itself is still
    // fading out; the local copy keeps it available for the next check.
    EXPECT_FALSE(sound->GetInstance()) << "dropped at once";
    EXPECT_TRUE(first->IsForceEnded());
    Run(0.6f);
    EXPECT_TRUE(m_Device->Playing("wind.wav").empty()) << "ended within the script's forced-end time";
    a->ZoomClosed();
    // No time has run since the zoom closed, so the new instance must have been started inside
    // ZoomClosed itself.
    std::shared_ptr<CSoundInstance> second = sound->GetInstance();
    ASSERT_TRUE(second) << "started again when audible";
    EXPECT_NE(second, first);
    EXPECT_FLOAT_EQ(second->GetOwnVolume(), 0.0f) << "from silence";
    // The way back is a glide as well: above 0 but below 0.8 after 0.25 s, and at 0.8 after 0.55
    // s.
    Run(0.25f);
    EXPECT_GT(second->GetOwnVolume(), 0.0f);
    EXPECT_LT(second->GetOwnVolume(), 0.8f) << "fading in";
    Run(0.3f);
    EXPECT_FLOAT_EQ(second->GetOwnVolume(), 0.8f);
}

TEST_F(Ambient, CompatibilityIsClearedByEditsOnlyInToolHierarchies)
{
    // The same edit is made in a game hierarchy and in a tool one. In the game the flag survives
    // and OnLoad replaces the 0.25 by 1.0; in the tool the edit clears the flag and OnLoad keeps
    // the 0.25.
    for (bool editor : {false, true})
    {
        SHierarchyHolder holder(editor);
        auto sound = holder->CreateObject<CAmbientSound>("Sound", holder->GetRoot());
        ASSERT_TRUE(sound->IsCompatibility());
        std::shared_ptr<IProperty> zoomVolume = sound->GetPropertyByName("Zoom volume");
        ASSERT_TRUE(zoomVolume);
        // Written through the property, the way an edit arrives, and not through SetVolumes.
        zoomVolume->SetValueFromText("0.25");
        EXPECT_EQ(sound->IsCompatibility(), !editor) << editor;
        sound->OnLoad();
        EXPECT_FLOAT_EQ(sound->GetZoomVolume(), editor ? 0.25f : 1.0f) << editor;
    }
}

TEST_F(Ambient, ConditionsThatFailKeepTheSoundSilentForTheVisit)
{
    std::shared_ptr<CLocation> a = MakeLocation(m_A, "A");
    std::shared_ptr<CAmbientSound> sound = AddAmbient(m_A, a, "wind.snd", 1.0f, 1.0f);
    auto conditions = m_A->CreateObject("Conditions", "CGroup", sound);
    auto condition = m_A->CreateObject<CFixedCondition>("Never", conditions);
    condition->m_Answer = false;
    a->EnterLocation();
    Run(0.1f);
    // The conditions were judged on entering. Turning true in the middle of the visit does not
    // start the sound, even after another half second.
    condition->m_Answer = true;
    Run(0.5f);
    EXPECT_TRUE(m_Device->Playing("wind.wav").empty());
}

TEST_F(Ambient, TheLocationSetsItsVolumesAndLeavingRestoresThem)
{
    std::shared_ptr<CLocation> a = MakeLocation(m_A, "A");
    std::shared_ptr<CMusicManager> music = m_Music;
    // The starting values 0.9 and 0.8 differ from the location's 0.4 and 0.5, so a value that was
    // never changed or never restored cannot pass for the right one.
    m_Manager->SetAmbientMasterVolume(0.9f, 0.0f);
    music->SetVolumeMultiplier(0.8f);
    a->GetPropertyByName("Ambient Sounds Volume")->SetValueFromText("0.4");
    a->GetPropertyByName("Music Volume")->SetValueFromText("0.5");
    a->EnterLocation();
    // This getter answers with the target at once, while GetCurrentAmbientMasterVolume follows the
    // fade and is read only after 1.1 s. The music multiplier changes without any time running.
    EXPECT_FLOAT_EQ(m_Manager->GetAmbientMasterVolume(), 0.4f) << "fading there";
    EXPECT_FLOAT_EQ(music->GetVolumeMultiplier(), 0.5f);
    Run(1.1f);
    EXPECT_FLOAT_EQ(m_Manager->GetCurrentAmbientMasterVolume(), 0.4f);
    a->LeaveLocation();
    EXPECT_FLOAT_EQ(music->GetVolumeMultiplier(), 0.8f);
    Run(1.1f);
    EXPECT_FLOAT_EQ(m_Manager->GetCurrentAmbientMasterVolume(), 0.9f);

    // Zero leaves them alone on entering; leaving writes back what was found.
    std::shared_ptr<CLocation> b = MakeLocation(m_B, "B");
    b->EnterLocation();
    Run(1.1f);
    EXPECT_FLOAT_EQ(m_Manager->GetCurrentAmbientMasterVolume(), 0.9f);
    EXPECT_FLOAT_EQ(music->GetVolumeMultiplier(), 0.8f);
    b->LeaveLocation();
}

TEST_F(Ambient, TheFirstPlaylistWhoseConditionsHoldPlays)
{
    SHierarchyHolder project("project");
    auto song = project->CreateObject<CProject_Song>("Song", project->GetRoot());
    song->SetFileNameField("song.ogg");
    auto playlist = project->CreateObject<CProject_MusicPlaylist>("List", project->GetRoot());
    auto songs = project->CreateObject("Songs", "CGroup", playlist);
    project->CreateObject<CProject_SongLink>("Link", songs)->SetSong(song);
    // Called by hand after the song link is in place, since the playlist is built in code here.
    playlist->OnLoad();

    std::shared_ptr<CLocation> a = MakeLocation(m_A, "A");
    auto entries = m_A->CreateObject("Playlists", "CGroup", a);
    // This entry is given no playlist, so choosing it by mistake could not produce the one
    // expected below.
    auto failing = m_A->CreateObject<CLocationPlaylist>("First", entries);
    auto failingConditions = m_A->CreateObject("Conditions", "CGroup", failing);
    m_A->CreateObject<CFixedCondition>("No", failingConditions)->m_Answer = false;
    // Has no "Conditions" group, which counts as holding.
    auto second = m_A->CreateObject<CLocationPlaylist>("Second", entries);
    second->SetPlaylist(playlist);
    a->EnterLocation();
    std::shared_ptr<CMusicManager> music = m_Music;
    EXPECT_EQ(music->GetCurrentPlaylist(), playlist);
    EXPECT_TRUE(music->IsPlaying());
}

// The location's own playlist plays only while its "Playlist Condition" holds; when it fails the first
// entry of "Playlists" whose conditions hold plays instead.
TEST_F(Ambient, AFailingOwnPlaylistConditionFallsToThePlaylistsList)
{
    SHierarchyHolder project("project");
    auto song = project->CreateObject<CProject_Song>("Song", project->GetRoot());
    song->SetFileNameField("song.ogg");
    auto own = project->CreateObject<CProject_MusicPlaylist>("Own", project->GetRoot());
    auto fallback = project->CreateObject<CProject_MusicPlaylist>("Fallback", project->GetRoot());
    // Both lists hold the same song, so only the playlist pointer tells which one was chosen.
    for (const auto& playlist : {own, fallback})
    {
        auto songs = project->CreateObject("Songs", "CGroup", playlist);
        project->CreateObject<CProject_SongLink>("Link", songs)->SetSong(song);
        playlist->OnLoad();
    }
    std::shared_ptr<CLocation> a = MakeLocation(m_A, "A");
    a->SetLocationPlaylist(own, false, false);
    auto ownConditions = m_A->CreateObject("Playlist Condition", "CGroup", a);
    auto gate = m_A->CreateObject<CFixedCondition>("Gate", ownConditions);
    gate->m_Answer = false;
    auto entries = m_A->CreateObject("Playlists", "CGroup", a);
    m_A->CreateObject<CLocationPlaylist>("Entry", entries)->SetPlaylist(fallback);
    a->EnterLocation();
    std::shared_ptr<CMusicManager> music = m_Music;
    EXPECT_EQ(music->GetCurrentPlaylist(), fallback);
    a->LeaveLocation();
    // The condition is asked again at each entry, so the location is left and entered anew for the
    // changed answer to take effect.
    gate->m_Answer = true;
    a->EnterLocation();
    EXPECT_EQ(music->GetCurrentPlaylist(), own);
    a->LeaveLocation();
}
} // namespace Test
} // namespace Tovra
