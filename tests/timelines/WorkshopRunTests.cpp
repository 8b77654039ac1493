// The demo's workshop end to end through the headless driver: the player walks there as the demo's
// playthrough does; the sign swings on its looping scenario, the bell timer started by a fire-actions key
// counts its repeats down, a save holds the sign's key data block, and a continued game swings on.
#include <algorithm>
#include <filesystem>
#include <regex>

#include <gtest/gtest.h>

#include "TimelineTestSupport.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "platform/Source/IO/CompressedStream.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
constexpr const char* kSign = "cd \"3735928559:33:0:0:0:0:0:0:0:0:13\"\n";
constexpr const char* kBellTimer = "cd \"3735928559:33:0:0:0:0:0:0:0:0:31\"\n";

// Console lines `every` frames apart.
std::string Console(const std::string& line, int times = 1, int every = 1)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += "@+" + std::to_string(every) + " console " + line;
    return text;
}

// The run plays the input at 20 frames a second and goes on for four seconds after its last step.
SDriverRun RunWorkshop(const std::string& input, const std::string& userData, bool fresh)
{
    return RunDemoDriver("--dt 0.05 --frames " + std::to_string(FramesOf(input).m_LastFrame + 80) +
                             InputScriptArguments(userData + ".input", input),
                         std::string(), userData, fresh);
}

// The values the console printed for a property, in order.
std::vector<std::string> ValuesOf(const std::string& output, const std::string& property)
{
    std::vector<std::string> values;
    const std::regex line("getp: value of '" + property + "'= '([^']*)'");
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it)
        values.push_back((*it)[1]);
    return values;
}

std::vector<float> XsOf(const std::vector<std::string>& positions)
{
    std::vector<float> xs;
    for (const std::string& text : positions)
    {
        EXPECT_EQ(text.substr(text.find(':') + 1), "110") << text;
        xs.push_back(std::stof(text.substr(0, text.find(':'))));
    }
    return xs;
}

std::string CompleteSaveOf(const std::filesystem::path& userData)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(userData))
    {
        if (entry.path().filename() != "Save_01.nlo")
            continue;
        std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
        const std::string package = std::filesystem::absolute(entry.path().parent_path() / "Save_01").string();
        if (!files->AddPackage(package, true))
            return {};
        std::shared_ptr<IStreamReader> reader = files->OpenStreamQuiet("Save_01_CompleteSave.bin");
        std::shared_ptr<IStream> packed = reader ? reader->GetStream() : nullptr;
        std::shared_ptr<IStream> plain;
        if (packed && packed->Seek(0, SEEK_ORIGIN_BEGIN))
            plain = DecompressStream(packed.get());
        files->RemovePackage(package);
        return plain ? std::string(reinterpret_cast<const char*>(plain->GetData()), plain->GetSize()) : std::string();
    }
    return {};
}
} // namespace

TEST(WorkshopRun, SignSwingsBellCountsItsRepeatsAndTheSaveHoldsTheKeyBlock)
{
    // The steps count from the click on the library's side door.
    const std::string walk = PlaythroughToTheStepInto("Workshop") + Console(kBellTimer, 1, 3) +
                             Console("getp \"Repeat Left\"\n", 24) + Console(kSign) +
                             Console("getp Transformation Position\n") +
                             Console("getp Transformation Position\n", 3, 2);
    const SDriverRun run = RunWorkshop(walk, "workshop-run", true);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Entering map demo.Standard.Workshop"), std::string::npos) << run.m_Output;

    const std::vector<float> xs = XsOf(ValuesOf(run.m_Output, "Transformation.Position"));
    ASSERT_EQ(xs.size(), 4u) << run.m_Output;
    for (const float x : xs)
    {
        EXPECT_GE(x, 649.0f);
        EXPECT_LE(x, 681.0f);
    }
    EXPECT_NE(xs.front(), xs.back()) << "the sign moves";

    // Before the key fires the timer has not started (0); then 2, 1 and 0 as it rings three times.
    std::vector<std::string> repeats = ValuesOf(run.m_Output, "Repeat Left");
    repeats.erase(std::unique(repeats.begin(), repeats.end()), repeats.end());
    EXPECT_EQ(repeats, (std::vector<std::string>{"0", "2", "1", "0"})) << run.m_Output;

    const std::string save = CompleteSaveOf("workshop-run");
    ASSERT_FALSE(save.empty()) << "the game was saved on close";
    // The sign's position track: block size 56, id 3, type vec2 (8), three keys, the first at (649, 110).
    const std::string block("\x38\x00\x00\x00\x03\x00\x00\x00\x08\x00\x00\x00\x03\x00\x00\x00"
                            "\x00\x40\x22\x44\x00\x00\xDC\x42",
                            24);
    EXPECT_NE(save.find(block), std::string::npos);

    // Continuing the saved game (the player clicks the menu's "Play"; the menu is up from frame 12 at 20
    // frames a second) enters the workshop again, where the sign still swings.
    const std::string more = StartNewGameLines(20) + Console(kSign, 1, 9) + Console("getp Transformation Position\n") +
                             Console("getp Transformation Position\n", 1, 4);
    const SDriverRun again = RunWorkshop(more, "workshop-run", false);
    ASSERT_EQ(again.m_ExitCode, 0) << again.m_Output;
    ASSERT_NE(again.m_Output.find("Entering map demo.Standard.Workshop"), std::string::npos) << again.m_Output;
    const std::vector<float> later = XsOf(ValuesOf(again.m_Output, "Transformation.Position"));
    ASSERT_EQ(later.size(), 2u) << again.m_Output;
    EXPECT_NE(later[0], later[1]) << again.m_Output;
    EXPECT_EQ(again.m_Output.find(":E:1: Failed to create Track binary data"), std::string::npos);
}
} // namespace Tovra::Test
