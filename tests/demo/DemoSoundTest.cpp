// The demo's sound output end to end: the engine opens its audio device at start-up and closes it at
// shutdown, runs silent when no device opens, and the headless driver saves what it mixed.
#include <gtest/gtest.h>

#include "tests/support/DemoDriver.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
using Tovra::Test::RunDemoDriver;

bool HasLogLine(const std::string& output, const std::string& message)
{
    return output.find(": " + message + "\n") != std::string::npos;
}

// The samples of a 16-bit WAV file the driver saved (its 44-byte header skipped); empty when it is missing.
std::vector<int16_t> ReadMix(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples;
    for (size_t at = 44; at + 1 < bytes.size(); at += 2)
        samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8)));
    return samples;
}

TEST(DemoSound, OpensTheDeviceAtStartAndClosesItAtShutdown)
{
    const Tovra::Test::SDriverRun run = RunDemoDriver("--frames 40 --audio-output device", "SDL_AUDIODRIVER=dummy ", "userdata-sound");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const size_t start = run.m_Output.find("Initialize of Direct Sound audio system ...");
    const size_t thread = run.m_Output.find("Working thread created ... OK");
    const size_t finalizing = run.m_Output.find("Finalizing audio...");
    const size_t closed = run.m_Output.find("Deinitialize of Direct Sound audio system ... OK");
    ASSERT_NE(start, std::string::npos) << run.m_Output;
    ASSERT_NE(thread, std::string::npos) << run.m_Output;
    ASSERT_NE(closed, std::string::npos) << run.m_Output;
    EXPECT_LT(start, thread);
    EXPECT_LT(thread, closed);
    // The device goes before the root lets go of its copy.
    EXPECT_LT(closed, finalizing);
    EXPECT_EQ(run.m_Output.find("Can't create Direct Sound object"), std::string::npos);
}

TEST(DemoSound, RunsSilentWhenNoDeviceOpens)
{
    const Tovra::Test::SDriverRun run =
        RunDemoDriver("--frames 40 --audio-output device", "SDL_AUDIODRIVER=no-such-driver ", "userdata-silent");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_TRUE(HasLogLine(run.m_Output, "Can't create Direct Sound object")) << run.m_Output;
    EXPECT_EQ(run.m_Output.find("Working thread created ... OK"), std::string::npos);
}

TEST(DemoSound, TheDriverSavesTheMixAsAStereoWave)
{
    const std::string path = std::filesystem::absolute("demo-mix.wav").string();
    std::filesystem::remove(path);
    const Tovra::Test::SDriverRun run =
        RunDemoDriver("--frames 30 --dt 0.02 --audio '" + path + "'", std::string(), "userdata-mix");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << run.m_Output;
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 44u);
    auto le = [&bytes](size_t at, int count)
    {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
        return value;
    };
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le(22, 2), 2u);
    EXPECT_EQ(le(24, 4), 44100u);
    EXPECT_EQ(le(34, 2), 16u);
    // Thirty frames of 20 ms: 0.6 s of stereo 16-bit samples.
    EXPECT_EQ(le(40, 4), 26460u * 4);
    EXPECT_EQ(bytes.size(), 44u + 26460u * 4);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // Stepped mode: the driver steps the system in place of its thread; its start is logged as the device's is.
    EXPECT_TRUE(HasLogLine(run.m_Output, "Direct Sound object created ... OK"));
    EXPECT_TRUE(HasLogLine(run.m_Output, "Working thread created ... OK"));
}

TEST(DemoSound, TheConsolesMuteSilencesTheOutputUntilItsOwnUnmute)
{
    // The demo's wind loop plays from the first frame; the console mutes the output, the game goes to the
    // background and back (the project's own request, released with half a second), and the console lets go.
    // Each mix is compared with a run that only plays the loop: every difference is the fade's.
    const std::string folder = std::filesystem::absolute(".").string();
    const std::string scriptPath = folder + "/mute-script.txt";
    std::ofstream(scriptPath) << "\n\n\nsound::mute 0.1\n" << std::string(9, '\n') << "sleepandresume\n"
                              << std::string(9, '\n') << "sound::unmute 0.1\n";
    const std::string common = "--frames 60 --dt 0.02 --play wind_loop.ogg --audio '";
    const Tovra::Test::SDriverRun plain = RunDemoDriver(common + folder + "/plain-mix.wav'", std::string(), "userdata-mute");
    ASSERT_EQ(plain.m_ExitCode, 0) << plain.m_Output;
    const Tovra::Test::SDriverRun muted =
        RunDemoDriver(common + folder + "/muted-mix.wav' --console '" + scriptPath + "'", std::string(), "userdata-mute");
    ASSERT_EQ(muted.m_ExitCode, 0) << muted.m_Output;
    EXPECT_TRUE(HasLogLine(muted.m_Output, "Console command: sound::mute 0.1")) << muted.m_Output;
    EXPECT_TRUE(HasLogLine(muted.m_Output, "Console command: sound::unmute 0.1")) << muted.m_Output;
    const std::vector<int16_t> reference = ReadMix(folder + "/plain-mix.wav");
    const std::vector<int16_t> mix = ReadMix(folder + "/muted-mix.wav");
    ASSERT_EQ(reference.size(), 60u * 882 * 2);
    ASSERT_EQ(mix.size(), reference.size());
    const size_t second = 44100 * 2;
    // Until the mute the loop plays as it does alone, and it is not silence.
    size_t changed = 0;
    while (changed < mix.size() && mix[changed] == reference[changed])
        ++changed;
    EXPECT_GE(changed, 3u * 882 * 2) << "the mute comes with the fourth frame";
    EXPECT_LE(changed, 5u * 882 * 2);
    int32_t loudest = 0;
    for (size_t i = 0; i < changed; ++i)
        loudest = std::max(loudest, std::abs(static_cast<int32_t>(reference[i])));
    EXPECT_GT(loudest, 2000);
    // A tenth of a second of fade, then silence right through the background step: the project's release
    // leaves the console's request, so nothing is heard until the console's own unmute.
    const size_t silent = changed + second / 10 + 2 * 176 * 2;
    size_t heard = silent;
    while (heard < mix.size() && mix[heard] == 0)
        ++heard;
    EXPECT_GE(heard - silent, second * 27 / 100) << "silent from the end of the fade to the unmute";
    EXPECT_LE(heard - silent, second * 31 / 100);
    // The fade in takes the longest time any release asked for since the mute: the project's half second.
    // It grows step by step, and after it the loop plays exactly as it does alone.
    auto loudness = [&](const std::vector<int16_t>& samples, size_t from)
    {
        int64_t sum = 0;
        for (size_t i = from; i < from + 882 * 2 && i < samples.size(); ++i)
            sum += std::abs(static_cast<int32_t>(samples[i]));
        return static_cast<double>(sum);
    };
    double previous = 0.0;
    for (size_t at = heard; at + 882 * 2 < heard + second * 45 / 100; at += 882 * 2)
    {
        const double gain = loudness(mix, at) / std::max(loudness(reference, at), 1.0);
        EXPECT_GT(gain, previous) << "fading in at sample " << at;
        EXPECT_LT(gain, 0.95) << "still fading in at sample " << at;
        previous = gain;
    }
    const size_t restored = heard + second / 2 + 2 * 176 * 2;
    ASSERT_LT(restored, mix.size());
    for (size_t i = restored; i < mix.size(); ++i)
        ASSERT_EQ(mix[i], reference[i]) << "sample " << i;
}

TEST(DemoSound, ASoundToPlayThatDoesNotLoadFailsTheRun)
{
    const std::string path = std::filesystem::absolute("noplay-mix.wav").string();
    const Tovra::Test::SDriverRun run =
        RunDemoDriver("--frames 2 --play no-such-sound.ogg --audio '" + path + "'", std::string(), "userdata-noplay");
    EXPECT_EQ(run.m_ExitCode, 3) << run.m_Output;
    EXPECT_TRUE(HasLogLine(run.m_Output, "Can't load audio file 'no-such-sound.ogg'")) << run.m_Output;
    EXPECT_NE(run.m_Output.find("tovra-run: the sound 'no-such-sound.ogg' does not play: it does not load"),
              std::string::npos)
        << run.m_Output;
}
} // namespace

// Location A's playlist and wind, end to end: entering A starts the game music and the looping wind, and the
// mix is not silent; with the music switched off only the wind is heard there, and it ends in B, where the
// player goes through the door and which keeps the music playing.
TEST(DemoSound, LocationAPlaysItsMusicAndWindAndBKeepsOnlyTheMusic)
{
    const std::string folder = std::filesystem::absolute(".").string();
    // The player walks as the playthrough does: through the hall, the lever and its door into B, and stays
    // there 4.6 seconds (the wind fades out over two of them), the run ending on a whole tenth of a second
    // (five blocks below).
    const std::string walk = Tovra::Test::PlaythroughToInOneRun("Library");
    const int frames = (Tovra::Test::FramesOf(walk).m_LastFrame + 276 + 5) / 6 * 6;
    const std::string common = "--frames " + std::to_string(frames) +
                               Tovra::Test::InputScriptArguments("to-the-library.input", walk) + " --audio '";
    const Tovra::Test::SDriverRun music = RunDemoDriver(common + folder + "/location-music.wav'", std::string(), "userdata-location-music");
    ASSERT_EQ(music.m_ExitCode, 0) << music.m_Output;
    const Tovra::Test::SDriverRun windOnly = RunDemoDriver(
        common + folder + "/location-wind.wav' --set NO_MUSIC=1", std::string(), "userdata-location-wind");
    ASSERT_EQ(windOnly.m_ExitCode, 0) << windOnly.m_Output;
    for (const Tovra::Test::SDriverRun* run : {&music, &windOnly})
    {
        const size_t a = run->m_Output.find("Entering map demo.Standard.LocationA");
        const size_t b = run->m_Output.find("Entering map demo.Standard.LocationB");
        ASSERT_NE(a, std::string::npos) << run->m_Output;
        ASSERT_NE(b, std::string::npos) << run->m_Output;
        EXPECT_LT(a, b);
    }
    EXPECT_NE(music.m_Output.find("Play on song music_game.ogg"), std::string::npos) << music.m_Output;
    EXPECT_NE(music.m_Output.find("Song Play ... OK vol : "), std::string::npos) << music.m_Output;
    EXPECT_EQ(windOnly.m_Output.find("Play on song"), std::string::npos) << windOnly.m_Output;

    // Loudness of each 20 ms block.
    auto blocks = [](const std::vector<int16_t>& samples)
    {
        std::vector<int32_t> loudest;
        for (size_t at = 0; at < samples.size(); at += 882 * 2)
        {
            int32_t peak = 0;
            for (size_t i = at; i < at + 882 * 2 && i < samples.size(); ++i)
                peak = std::max(peak, std::abs(static_cast<int32_t>(samples[i])));
            loudest.push_back(peak);
        }
        return loudest;
    };
    const std::vector<int32_t> withMusic = blocks(ReadMix(folder + "/location-music.wav"));
    const std::vector<int32_t> wind = blocks(ReadMix(folder + "/location-wind.wav"));
    ASSERT_EQ(withMusic.size(), static_cast<size_t>(frames * 5 / 6));
    ASSERT_EQ(wind.size(), withMusic.size());
    // The wind alone: one long stretch of sound (the clicks of the switchers last 60 ms), which ends.
    size_t longest = 0;
    size_t run = 0;
    for (int32_t peak : wind)
    {
        run = peak > 200 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_GE(longest, 25u) << "half a second of wind or more";
    const size_t lastSecond = withMusic.size() - 50;
    for (size_t i = lastSecond; i < wind.size(); ++i)
        EXPECT_EQ(wind[i], 0) << "the wind ended in B (block " << i << ")";
    // The music goes on in B.
    for (size_t i = lastSecond; i < withMusic.size(); ++i)
        EXPECT_GT(withMusic[i], 200) << "music in B (block " << i << ")";
}

// The main menu has a song of its own, from the first start on: it plays there, gives way to the game's song
// in the hall, and comes back when the player returns to the menu, while the game's playlist never plays it.
TEST(DemoSound, TheMainMenuPlaysItsOwnSongAndTheGameItsOwn)
{
    // Into the hall and straight back by the Menu button: the way back is the same from any place.
    const std::string walk = Tovra::Test::PlaythroughTo("Hall") + Tovra::Test::SaveAndQuitLines();
    const Tovra::Test::SDriverRun run =
        RunDemoDriver("--frames " + std::to_string(Tovra::Test::FramesOf(walk).m_LastFrame + 60) +
                          Tovra::Test::InputScriptArguments("menu-song.input", walk),
                      std::string(), "userdata-menu-song");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(Tovra::Test::FirstMissingInOrder(
                  out, {"Entering map demo.MainMenu", "SetPlaylist to ... MenuPlaylist", "Play on song music_menu.ogg",
                        "Entering map demo.Standard.LocationA", "SetPlaylist to ... GamePlaylist",
                        "Play on song music_game.ogg", "Entering map demo.MainMenu", "SetPlaylist to ... MenuPlaylist",
                        "Play on song music_menu.ogg"}),
              "")
        << out;
    const size_t game = out.find("SetPlaylist to ... GamePlaylist");
    const size_t back = out.find("SetPlaylist to ... MenuPlaylist", game);
    ASSERT_NE(back, std::string::npos) << out;
    EXPECT_EQ(out.substr(game, back - game).find("MenuSong"), std::string::npos)
        << "the game's playlist plays the menu's song\n"
        << out;
}

// The driver steps the sound by its frame clock: the game song (6.4 s, its playlist fading out over the last
// second) hands over to the next one 5.4 s of game time after it started, in every run, and not when the
// sound card's thread has played that much in wall time, which a busy machine reaches early in the game's
// time and a quick run not at all.
TEST(DemoSound, TheSongHandsOverAtItsEndInTheDriversGameTime)
{
    const std::string walk = Tovra::Test::PlaythroughToInOneRun("Library");
    const Tovra::Test::SDriverRun run =
        RunDemoDriver("--frames " + std::to_string(Tovra::Test::FramesOf(walk).m_LastFrame + 40) +
                          Tovra::Test::InputScriptArguments("song-end.input", walk),
                      std::string(), "userdata-song-end");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    // The log's time of the first line that holds the text, in hundredths of a second; -1 when none does.
    auto hundredthsAt = [&run](const std::string& text)
    {
        const size_t at = run.m_Output.find(text);
        if (at == std::string::npos)
            return -1;
        const size_t line = run.m_Output.rfind('\n', at) + 1;
        int minutes = 0;
        int seconds = 0;
        int hundredths = 0;
        if (std::sscanf(run.m_Output.c_str() + line, "[ %d:%d.%d]", &minutes, &seconds, &hundredths) != 3)
            return -1;
        return (minutes * 60 + seconds) * 100 + hundredths;
    };
    // The game's playlist holds its one song, which follows itself.
    const int started = hundredthsAt("(GameSong)");
    const int handedOver = hundredthsAt("Next Song GameSong");
    ASSERT_GE(started, 0) << run.m_Output;
    ASSERT_GE(handedOver, 0) << run.m_Output;
    // Within the frame the hand-over falls in, and the rounding of both times.
    EXPECT_NEAR(handedOver - started, 540, 3) << run.m_Output;
}

namespace
{
// The demo with its wind, click and hover sounds turned into scripts of thousands of samples each, packed
// as the game ships, in the working folder.
std::filesystem::path PackDemoWithCrowdedSoundScripts()
{
    namespace fs = std::filesystem;
    const char* source = std::getenv("TOVRA_SOURCE_DIR");
    const fs::path content = fs::absolute("crowded-sounds");
    fs::remove_all(content);
    fs::create_directories(content / "Game");
    fs::copy(fs::path(source ? source : ".") / "content" / "demo" / "Game", content / "Game",
             fs::copy_options::recursive);
    const struct
    {
        const char* m_Script;
        const char* m_File;
        const char* m_Attributes;
    } scripts[] = {{"wind.snd", "wind_loop.ogg", " Ambient=\"1\" Looped=\"1\""},
                   {"click.snd", "click.wav", ""},
                   {"button_over.snd", "click.wav", ""}};
    for (const auto& script : scripts)
    {
        std::ofstream file(content / "Game" / script.m_Script, std::ios::trunc);
        file << "<Sound" << script.m_Attributes << ">";
        for (int i = 0; i < 6700; ++i)
            file << "<CSample><CSampleFile FileName=\"" << script.m_File << "\" Looped=\"1\"/></CSample>";
        file << "</Sound>";
    }
    const fs::path build = Tovra::Test::BuildFolder();
    fs::create_directories(content / "run" / "Game");
    for (const auto& entry : fs::directory_iterator(content / "Game"))
    {
        if (entry.path().extension() == ".curves")
            fs::copy_file(entry.path(), content / "run" / "Game" / entry.path().filename());
    }
    const std::string pack = (build / "tools" / "tovra-pack").string() + " '" + (content / "Game").string() +
                             "' '" + (content / "run" / "Game.nlo").string() + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(pack.c_str()), 0) << pack;
    return content / "run" / "Game";
}
} // namespace

// Three sound scripts of 6,700 samples each, playing in the location and on the menu's button: the frames
// stay short, so SIGTERM (here from timeout after eight seconds) ends the game the normal way, its profile
// and game saved and the engine shut down, long before the backstop's kill.
TEST(DemoSound, CrowdedSoundScriptsLeaveTheGameQuickToEndOnSigterm)
{
    const std::filesystem::path root = PackDemoWithCrowdedSoundScripts();
    const auto started = std::chrono::steady_clock::now();
    const Tovra::Test::SDriverRun run =
        RunDemoDriver("--root '" + root.string() + "' --frames 1000000" + Tovra::Test::StartNewGameArguments(),
                      "timeout --preserve-status -k 40 8", "userdata-crowded");
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(run.m_ExitCode, 0) << run.m_Output.substr(run.m_Output.size() > 4000 ? run.m_Output.size() - 4000 : 0);
    EXPECT_LT(seconds, 40) << "SIGTERM ended the run";
    EXPECT_NE(run.m_Output.find("Entering map demo.Standard.LocationA"), std::string::npos);
    EXPECT_NE(run.m_Output.find("Sound script wind.snd has more than 32 sample files"), std::string::npos);
    EXPECT_NE(run.m_Output.find("Run ended after frame"), std::string::npos);
    EXPECT_NE(run.m_Output.find("Finalizing atlases..."), std::string::npos);
}

// Every act of the playthrough is heard: the console's sound log names each sound as it starts, and each act's
// sound starts in the place where the act happens (between the log's entries into that place and out of it).
TEST(DemoSound, EveryActOfThePlaythroughPlaysItsSoundWhereItHappens)
{
    const Tovra::Test::SDriverRun run = Tovra::Test::PlayTheWholeGameOnce("userdata-acts");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    struct SAct
    {
        const char* m_What;
        const char* m_Sound;
        const char* m_Place;
    };
    // The place is the log's name of the location; its first visit counts.
    const SAct acts[] = {
        {"the hall's lever", "lever.snd", "LocationA"},
        {"the hall's door", "door.snd", "LocationA"},
        {"the hall clock solved", "solved.snd", "LocationA"},
        {"the brass key taken", "pickup.snd", "LocationA"},
        {"an achievement", "achievement.snd", "LocationA"},
        {"the gallery's bell", "bell.snd", "Gallery"},
        {"the butler's steps", "steps.snd", "Gallery"},
        {"a book slid on the study's shelf", "book_slide.snd", "Study"},
        {"a find in the desk's scene", "find.snd", "StudyDesk"},
        {"an item used in the study", "use.snd", "Study"},
        {"an item landing in the bar", "putting.snd", "Study"},
        {"the workshop's cellar lever", "lever.snd", "Workshop"},
        {"the ending", "ending.snd", "Harbour"},
    };
    for (const SAct& act : acts)
    {
        SCOPED_TRACE(act.m_What);
        const std::string entry = std::string("Entering map demo.Standard.") + act.m_Place + "\n";
        // The visit whose stay holds the sound: the first one after which the sound starts before the next entry.
        bool heard = false;
        for (size_t at = out.find(entry); at != std::string::npos && !heard; at = out.find(entry, at + 1))
        {
            const size_t leave = out.find("Entering map demo.", at + entry.size());
            const size_t sound = out.find(std::string("Playing sound '") + act.m_Sound + "'", at);
            heard = sound != std::string::npos && sound < leave;
        }
        EXPECT_TRUE(heard) << act.m_Sound << " in " << act.m_Place;
    }
    EXPECT_EQ(Tovra::Test::FirstErrorLine(out), "");
}
