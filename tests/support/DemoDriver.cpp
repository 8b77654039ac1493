#include "tests/support/DemoDriver.h"

#include "tests/support/PrivateDisplay.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <cctype>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace Tovra::Test
{
std::filesystem::path BuildFolder()
{
    const char* folder = std::getenv("TOVRA_BUILD_DIR");
    return folder ? std::filesystem::path(folder) : std::filesystem::current_path();
}

std::filesystem::path LeakSuppressionsFile()
{
    if (const char* source = std::getenv("TOVRA_SOURCE_DIR"))
        return std::filesystem::path(source) / "tools" / "lsan-suppressions.txt";
    return std::filesystem::absolute(TestDataFolder()).lexically_normal().parent_path().parent_path() / "tools" /
           "lsan-suppressions.txt";
}

std::filesystem::path DemoArtFolder()
{
    const char* source = std::getenv("TOVRA_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content" / "demo" / "Game";
}

std::string XDisplayPrefix()
{
    std::string reason;
    return EnsureDisplay(reason) ? "env" : std::string();
}

std::filesystem::path DemoProfileFolder(const std::filesystem::path& userData)
{
    return userData / "Tovra" / "Tovra Demo" / "CE" / "profile";
}

namespace
{
// Whether a player's file lies in the profile folder.
bool HoldsPlayer(const std::filesystem::path& folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Profile_", 0) == 0 && entry.path().extension() == ".prf")
            return true;
    }
    return false;
}
} // namespace

SDriverRun RunShellCommand(const std::string& command)
{
    SDriverRun result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buffer{};
    while (size_t count = fread(buffer.data(), 1, buffer.size(), pipe))
        result.m_Output.append(buffer.data(), count);
    const int status = pclose(pipe);
    result.m_ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

namespace
{
// TOVRA_DEMO_RUN_HOOK names a program put in front of every driver run (with TOVRA_DEMO_TEST set to the
// test that makes it): a wrapper that logs each run's processor time shows which tests and kinds of run the
// demo's time goes to (tools/demo-run-times.sh).
std::string MeasuringHook()
{
    const char* hook = std::getenv("TOVRA_DEMO_RUN_HOOK");
    if (!hook || !*hook)
        return std::string();
    std::string test = "(none)";
    if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info())
        test = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : test)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '/')
            c = '_';
    return "TOVRA_DEMO_TEST=" + test + " " + hook + " ";
}

SDriverRun RunDriverAsGiven(const std::string& arguments, const std::string& prefix, const std::string& userData,
                            bool fresh, bool withPlayer)
{
    std::string environment = "env ";
    // A run without a display wrapper is a headless one and sees no display, whatever server an earlier
    // test of the program started: with one, the system's message bus client finds its session through the
    // display, and its allocations then end the log with the leak checker's list of suppressions used.
    if (prefix.empty())
        environment += "-u DISPLAY ";
    if (!std::getenv("LSAN_OPTIONS"))
        environment += "LSAN_OPTIONS=suppressions=" + LeakSuppressionsFile().string() + " ";
    const std::filesystem::path user = std::filesystem::absolute(userData.empty() ? "userdata" : userData);
    if (fresh && !userData.empty())
        std::filesystem::remove_all(user);
    const std::filesystem::path profiles = DemoProfileFolder(user);
    if (withPlayer && !HoldsPlayer(profiles))
    {
        std::filesystem::create_directories(profiles);
        std::filesystem::copy_file(TestDataFolder() / "demo_player" / "Profile_01.prf", profiles / "Profile_01.prf",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    environment += "XDG_DATA_HOME=" + user.string() + " " + MeasuringHook();
    const std::filesystem::path build = BuildFolder();
    const std::string command = prefix + (prefix.empty() ? "" : " ") + environment +
                                (build / "tools" / "tovra-run").string() + " --root " +
                                (build / "host" / "Game").string() +
                                " --set STARTUP_PROJECT=demo.niloproject --set KEEP_ASPECT=1 " + arguments + " 2>&1";
    return RunShellCommand(command);
}

std::optional<SDriverRun> RunFromAResumePoint(const std::string& arguments, const std::string& prefix,
                                              const std::string& userData);
} // namespace

SDriverRun RunDemoDriver(const std::string& arguments, const std::string& prefix, const std::string& userData,
                         bool fresh, bool withPlayer)
{
    if (fresh && withPlayer && !userData.empty())
    {
        if (std::optional<SDriverRun> run = RunFromAResumePoint(arguments, prefix, userData))
            return *std::move(run);
    }
    return RunDriverAsGiven(arguments, prefix, userData, fresh, withPlayer);
}

namespace
{
// A left click at the point, its frame named by the prefix ("@N" or "@+N").
std::string ClickAt(const std::string& frame, float x, float y)
{
    std::ostringstream lines;
    lines << frame << " mouse_move " << x << " " << y << "\nmouse_down " << x << " " << y << " left\nmouse_up " << x
          << " " << y << " left\n";
    return lines.str();
}
} // namespace

std::string ClickLines(float x, float y, int frame)
{
    return ClickAt("@" + std::to_string(frame), x, y);
}

std::string OpenHallSafeLines(int frame)
{
    return ClickLines(kHallSafeDoorX, kHallSafeDoorY, frame) +
           ClickLines(kHallSafeLeftButtonX, kHallSafeButtonY, frame + 30) +
           ClickLines(kHallSafeRightButtonX, kHallSafeButtonY, frame + 50);
}

std::string InputScriptArguments(const std::string& name, const std::string& lines)
{
    const std::filesystem::path script = std::filesystem::absolute(name);
    std::ofstream(script) << lines;
    return " --input '" + script.string() + "'";
}

std::string KeyLines(const std::string& key, int frame)
{
    std::ostringstream lines;
    lines << "@" << frame << " key_down " << key << "\nkey_up " << key << "\n";
    return lines.str();
}

std::string StartNewGameLines(int frame)
{
    return ClickLines(kPlayButtonX, kPlayButtonY, frame) +
           ClickLines(kHouseChapterX, kHouseChapterY, frame + kChapterClickDelay) +
           KeyLines("Return", frame + kDifficultyEnterDelay);
}

std::string StartNewGameArguments(int frame)
{
    return InputScriptArguments("start-game-" + std::to_string(frame) + ".txt", StartNewGameLines(frame));
}

std::pair<uint32_t, uint32_t> PngFileSize(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof(header)) || header[1] != 'P' || header[2] != 'N')
        return {0, 0};
    const auto big = [&](int at)
    {
        return (uint32_t{header[at]} << 24) | (uint32_t{header[at + 1]} << 16) | (uint32_t{header[at + 2]} << 8) |
               uint32_t{header[at + 3]};
    };
    return {big(16), big(20)};
}

std::string PlaythroughScript()
{
    std::ifstream file(TestDataFolder() / "demo" / "playthrough.input", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

namespace
{
// Where the first line that begins with `start` (the whole line when `whole`) starts in the script, and
// where the line after it starts; npos for both when there is none.
std::pair<size_t, size_t> FindLine(const std::string& script, const std::string& start, bool whole = false)
{
    for (size_t at = 0; at < script.size();)
    {
        const size_t end = std::min(script.find('\n', at), script.size());
        const size_t next = std::min(end + 1, script.size());
        if (script.compare(at, start.size(), start) == 0 && (!whole || end - at == start.size()))
            return {at, next};
        at = next;
    }
    return {std::string::npos, std::string::npos};
}

constexpr const char* kPlaceMark = "# == ";
constexpr const char* kHalfWayMark = "# ==== Half way";
constexpr const char* kScreenshotMark = "# screenshot ";
constexpr const char* kStopMark = "# ---- Stop";
constexpr const char* kContinuedMark = "#+ ";
constexpr const char* kBonusChapterMark = "# ==== The bonus chapter";

// Where the house's chapter has ended and the player is back on the main menu, its notice of the new chapter
// showing; a walk further on carries the mark after it, so that its run may begin there (RunDemoDriver).
constexpr const char* kHouseFinishedPlace = "Main menu again";
constexpr const char* kHouseFinishedMark =
    "# ---- The house is finished: a run may start here from a player who did.";

// The places of the playthrough where a walk's run may begin from the game a player saved on coming in there
// (RunDemoDriver): the places most walks go to, in the script's order. A walk to a place beyond one would
// otherwise play the whole way there again. A walk carries the mark after each one it passes.
// clang-format off
constexpr std::array kResumePlaces = {
    "Library",    "Workshop",      "Harbour",       "Study",         "Desk",   "Attic",
    "Attic heap", "Library again", "Harbour again", "Cottage",       "Cottage again",
    "Cottage for the courtyard",   "Courtyard",     "Garden",        "Chapel with the head",
    "Boathouse",  "Foot from the boathouse",        "Clock room",    "Observatory",
    "Clock room from the observatory",              "Lamp room",     "Outer gallery",
    "Foot from the tower",         "Cellar",        "Lamp room for the lamp"};
// clang-format on
constexpr const char* kResumeMark = "# ---- A run may start here from a player who saved on coming in.";

// Points inside a place, where many walks leave the playthrough long after coming in (a room of several
// puzzles, each test trying one): the player saved just before the step the line begins, the puzzles before
// it done. A walk carries the mark before each such line it passes, and when it is cut right before the line,
// at its end; its run may begin there as at a place's point.
struct SResumeStep
{
    const char* m_Name;
    const char* m_Line;
};
constexpr SResumeStep kResumeSteps[] = {
    {"boathouse-range", "# On the lit wall stands the fair's shooting range"},
    {"boathouse-crates", "# Crates are stacked before the old boat's cabin door"},
    {"clock-room-music-box", "# A click on the music box opens it over the room"},
    {"clock-room-puzzle-box", "# Grandfather's puzzle box lies on the floor"},
    {"observatory-bolt", "# A click on the little door lifts its lid on the bolt's gearwork"},
    {"lamp-room-gallery-door", "# The lamp turning, the gallery door's latch is free"},
    {"lamp-room-glazed-door", "# The lamp turning, the lamp room's glazed iron door"},
    {"outer-gallery-tin-case", "# On the ledge beyond the gate hangs a tin case"},
};
constexpr const char* kStepMark = "# ---- A run may start here from a player who saved before this step.";

// The steps with the mark of each resume step whose line begins in them; `cutAtStep` marks a line that begins
// right after them too (the steps were cut there).
std::string WithStepMarks(const std::string& steps, bool cutAtStep, const std::string& following)
{
    std::string out;
    std::istringstream lines(steps);
    const auto isStep = [](const std::string& line)
    {
        return std::any_of(std::begin(kResumeSteps), std::end(kResumeSteps),
                           [&](const SResumeStep& step) { return line.rfind(step.m_Line, 0) == 0; });
    };
    for (std::string line; std::getline(lines, line);)
    {
        if (isStep(line))
            out += std::string(kStepMark) + "\n";
        out += line + "\n";
    }
    if (!steps.empty() && steps.back() != '\n')
        out.pop_back();
    if (cutAtStep && isStep(following))
        out += std::string(kStepMark) + "\n";
    return out;
}
// The same at "Advanced", where fewer walks go: to the scenes that punish random clicks.
constexpr std::array kAdvancedResumePlaces = {"Desk", "Attic heap", "Library again"};

// The mark of a place is its whole line: "Library" is not "Library again".
std::pair<size_t, size_t> FindPlace(const std::string& script, const std::string& place)
{
    return FindLine(script, kPlaceMark + place, true);
}
} // namespace

const std::map<std::string, std::string>& PlaceNodes()
{
    static const std::map<std::string, std::string> nodes = {
    {"Hall", "demo.Standard.LocationA"},          {"Library", "demo.Standard.LocationB"},
    {"Workshop", "demo.Standard.Workshop"},       {"Harbour", "demo.Standard.Harbour"},
    {"Study", "demo.Standard.Study"},             {"Main menu", "demo.MainMenu"},
    {"Library again", "demo.Standard.LocationB"}, {"Harbour again", "demo.Standard.Harbour"},
    {"Desk", "demo.Standard.StudyDesk"},          {"Study from the desk", "demo.Standard.Study"},
    {"Shelf", "demo.Standard.StudyDesk"},         {"Study from the shelf", "demo.Standard.Study"},
    {"Main menu again", "demo.MainMenu"},
    {"Attic", "demo.Standard.Attic"},             {"Study from the attic", "demo.Standard.Study"},
    {"Attic heap", "demo.Standard.AtticHeap"},    {"Attic from the heap", "demo.Standard.Attic"},
    {"Bench", "demo.Standard.WorkshopBench"},     {"Workshop from the bench", "demo.Standard.Workshop"},
    {"Hall by the map", "demo.Standard.LocationA"}, {"Library by the map", "demo.Standard.LocationB"},
    {"Gallery", "demo.Standard.Gallery"},         {"Hall from the gallery", "demo.Standard.LocationA"},
    // The bonus chapter's way in and first rooms.
    {"Foot", "demo.Bonus.Lighthouse"},         {"Harbour by the point", "demo.Bonus.Harbour"},
    {"Foot by the point", "demo.Bonus.Lighthouse"}, {"Cottage", "demo.Bonus.Cottage"},
    {"Foot from the cottage", "demo.Bonus.Lighthouse"}, {"Cottage again", "demo.Bonus.Cottage"},
    {"Foot, both doors open", "demo.Bonus.Lighthouse"},
    {"Cottage for the courtyard", "demo.Bonus.Cottage"},
    {"Cottage for the tea", "demo.Bonus.Cottage"},
    {"Courtyard", "demo.Bonus.Courtyard"},     {"Garden", "demo.Bonus.Garden"},
    {"Chapel", "demo.Bonus.Chapel"},           {"Chapel with the head", "demo.Bonus.Chapel"},
    {"Courtyard from the garden", "demo.Bonus.Courtyard"}, {"Boathouse", "demo.Bonus.Boathouse"},
    {"Foot from the boathouse", "demo.Bonus.Lighthouse"},
    {"Main menu from the lighthouse", "demo.MainMenu"},
    // The tower above the foot.
    {"Clock room", "demo.Bonus.ClockRoom"},    {"Observatory", "demo.Bonus.Observatory"},
    {"Clock room from the observatory", "demo.Bonus.ClockRoom"}, {"Lamp room", "demo.Bonus.LampRoom"},
    // Out on the gallery, and down through the tower to the foot's cellar.
    {"Outer gallery", "demo.Bonus.OuterGallery"}, {"Lamp room from the gallery", "demo.Bonus.LampRoom"},
    {"Clock room from the lamp room", "demo.Bonus.ClockRoom"}, {"Foot from the tower", "demo.Bonus.Lighthouse"},
    {"Cellar", "demo.Bonus.LighthouseCellar"},  {"Foot from the cellar", "demo.Bonus.Lighthouse"},
    // Back up the tower to the lamp's last step, which ends the chapter.
    {"Clock room from the foot", "demo.Bonus.ClockRoom"},
    {"Lamp room for the lamp", "demo.Bonus.LampRoom"},
    };
    return nodes;
}

std::vector<std::string> EnteredMaps(const std::string& output)
{
    std::vector<std::string> maps;
    const std::string entering = "Entering map ";
    for (size_t at = output.find(entering); at != std::string::npos; at = output.find(entering, at + 1))
    {
        const size_t from = at + entering.size();
        maps.push_back(output.substr(from, output.find_first_of("\r\n", from) - from));
    }
    return maps;
}

std::string PlaythroughTo(const std::string& place)
{
    std::string walk = WithStepMarks(PlaythroughToInOneRun(place), false, std::string());
    const std::string house = WithStepMarks(PlaythroughToInOneRun(kHouseFinishedPlace), false, std::string());
    if (!house.empty() && walk.size() > house.size())
        walk.insert(house.size(), std::string(kHouseFinishedMark) + "\n");
    for (const char* resume : kResumePlaces)
    {
        const std::pair<size_t, size_t> line = FindPlace(walk, resume);
        if (line.first != std::string::npos)
            walk.insert(line.second, std::string(kResumeMark) + "\n");
    }
    return walk;
}

std::string PlaythroughToEntering(const std::string& place)
{
    std::string walk = PlaythroughTo(place);
    const std::string mark = std::string(kResumeMark) + "\n";
    if (walk.size() >= mark.size() && walk.compare(walk.size() - mark.size(), mark.size(), mark) == 0)
        walk.erase(walk.size() - mark.size());
    return walk;
}

std::string PlaythroughToGoingOnFrom(const std::string& place, const std::string& resumePlace)
{
    std::string walk = PlaythroughTo(place);
    const std::pair<size_t, size_t> from = FindPlace(walk, resumePlace);
    const size_t start =
        from.first == std::string::npos ? 0 : from.second + std::string(kResumeMark).size() + 1;
    for (const std::string& mark : {std::string(kResumeMark) + "\n", std::string(kStepMark) + "\n"})
        for (size_t at = walk.find(mark, start); at != std::string::npos; at = walk.find(mark, at))
            walk.erase(at, mark.size());
    return walk;
}

std::string PlaythroughUpToLine(const std::string& line)
{
    const std::string script = PlaythroughScript();
    const std::pair<size_t, size_t> at = FindLine(script, line);
    if (at.first == std::string::npos)
        return std::string();
    // The last place the player came into before the line, and the steps after its mark.
    size_t place = std::string::npos;
    for (size_t from = 0;;)
    {
        const size_t found = script.find(std::string("\n") + kPlaceMark, from);
        if (found == std::string::npos || found + 1 >= at.first)
            break;
        place = found + 1;
        from = found + 1;
    }
    if (place == std::string::npos)
        return script.substr(0, at.first);
    const size_t end = script.find('\n', place);
    const std::string name = script.substr(place + std::string(kPlaceMark).size(), end - place - std::string(kPlaceMark).size());
    return PlaythroughTo(name) + WithStepMarks(script.substr(end + 1, at.first - end - 1), true,
                                               script.substr(at.first, at.second - at.first));
}

std::string PlaythroughToAtAdvanced(const std::string& place)
{
    return AtAdvanced(PlaythroughTo(place));
}

std::string AtAdvanced(std::string walk)
{
    const std::string enter = "@+10 key_down Return\n";
    const size_t at = walk.find(enter);
    if (at == std::string::npos)
        return {};
    // The question's "Advanced" check box, once the question has faded in, then Enter.
    walk.replace(at, enter.size(), ClickAfter(336.0f, 387.0f, 10) + "@+5 key_down Return\n");
    return walk;
}

std::string WithResumeMarks(const std::string& walk)
{
    // A walk that has its marks (or was cut where PlaythroughTo would put none) is left alone.
    if (walk.find(kResumeMark) != std::string::npos || walk.find(kHouseFinishedMark) != std::string::npos ||
        walk.find(kStepMark) != std::string::npos)
        return walk;
    const std::string script = PlaythroughScript();
    const auto differ = std::mismatch(script.begin(), script.end(), walk.begin(), walk.end());
    const size_t shared = static_cast<size_t>(differ.first - script.begin());
    // The last place mark whose whole line the two share.
    const std::string mark = std::string("\n") + kPlaceMark;
    for (size_t at = shared < mark.size() ? std::string::npos : script.rfind(mark, shared - mark.size());
         at != std::string::npos; at = at == 0 ? std::string::npos : script.rfind(mark, at - 1))
    {
        const size_t end = script.find('\n', at + 1);
        if (end == std::string::npos || end >= shared)
            continue;
        const std::string place = script.substr(at + mark.size(), end - at - mark.size());
        if (FindPlace(script, place).first != at + 1)
            return walk;
        return PlaythroughTo(place) + walk.substr(end + 1);
    }
    return walk;
}

size_t HandledEvents(const std::string& output, const std::string& text)
{
    size_t count = 0;
    for (size_t at = output.find("### Handling Game event"); at != std::string::npos;
         at = output.find("### Handling Game event", at + 1))
    {
        const size_t end = output.find('\n', at);
        count += output.substr(at, end == std::string::npos ? std::string::npos : end - at).find(text) !=
                 std::string::npos;
    }
    return count;
}

std::string PlaythroughToInOneRun(const std::string& place)
{
    const std::string script = PlaythroughScript();
    const std::pair<size_t, size_t> line = FindPlace(script, place);
    return line.first == std::string::npos ? std::string() : script.substr(0, line.second);
}

std::string PlaythroughToTheStepInto(const std::string& place)
{
    std::vector<std::string> lines;
    std::istringstream script(PlaythroughTo(place));
    for (std::string line; std::getline(script, line);)
        lines.push_back(line);
    // Back over the mark, the comments, the empty lines and the waits ("@+N" alone) after the last event.
    while (!lines.empty())
    {
        const std::string& line = lines.back();
        const size_t first = line.find_first_not_of(" \t");
        const bool empty = first == std::string::npos;
        const bool comment = !empty && line[first] == '#';
        const bool wait = !empty && line[first] == '@' && line.find_first_of(" \t", first) == std::string::npos;
        if (!empty && !comment && !wait)
            break;
        lines.pop_back();
    }
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

std::string PlaythroughBetween(const std::string& from, const std::string& to)
{
    const std::string script = PlaythroughScript();
    const std::pair<size_t, size_t> start = FindPlace(script, from);
    const std::pair<size_t, size_t> end = FindPlace(script, to);
    if (start.first == std::string::npos || end.first == std::string::npos || end.first < start.second)
        return std::string();
    // With the marks of the resume points inside a room: a walk to `from` and these steps, cut before one of
    // them, goes on from there. The places' marks stay out: a walk of several pieces plays their way.
    return WithStepMarks(script.substr(start.second, end.second - start.second), false, std::string());
}

std::string PlaythroughFirstHalf()
{
    const std::string script = PlaythroughScript();
    const std::pair<size_t, size_t> line = FindLine(script, kHalfWayMark);
    return line.first == std::string::npos ? std::string() : script.substr(0, line.first);
}

std::string PlaythroughSecondHalf()
{
    const std::string script = PlaythroughScript();
    const std::pair<size_t, size_t> line = FindLine(script, kHalfWayMark);
    return line.first == std::string::npos ? std::string() : script.substr(line.second);
}

std::vector<std::string> PlaythroughPieces()
{
    std::vector<std::string> pieces(1);
    std::istringstream lines(PlaythroughScript());
    for (std::string line; std::getline(lines, line);)
    {
        if (line.rfind(kStopMark, 0) == 0)
            pieces.emplace_back();
        else
            pieces.back() += line + "\n";
    }
    for (size_t index = 1; index < pieces.size(); ++index)
        pieces[index] = AsContinued(pieces[index]);
    return pieces;
}

std::string AsContinued(const std::string& steps)
{
    std::string out;
    std::istringstream lines(steps);
    const std::string mark = kContinuedMark;
    for (std::string line; std::getline(lines, line);)
        out += (line.rfind(mark, 0) == 0 ? line.substr(mark.size()) : line) + "\n";
    return out;
}

std::string SaveAndQuitLines()
{
    // The HUD's Menu button, the in-game menu's Main menu and the question's OK; the main menu's Quit.
    return ClickAfter(956.0f, 738.0f, 20) + ClickAfter(512.0f, 481.0f, 20) + ClickAfter(432.0f, 458.0f, 20) +
           ClickAfter(230.0f, 560.0f, 90) + "@+30\n";
}

std::string ContinueLines(EChapter chapter)
{
    if (chapter == EChapter::Lighthouse)
        return "@+30\n" + ClickAfter(kPlayButtonX, kPlayButtonY, 1) +
               ClickAfter(kLighthouseChapterX, kLighthouseChapterY, kChapterClickDelay) + "@+90\n";
    return "@+30\n" + ClickAfter(kPlayButtonX, kPlayButtonY, 1) + "@+10 key_down Return\nkey_up Return\n@+60\n";
}

EChapter ChapterAtEndOf(const std::string& script)
{
    // The bonus chapter begins at its mark; the main menu the player ends it in is the lighthouse's too.
    return script.find(kBonusChapterMark) == std::string::npos ? EChapter::House : EChapter::Lighthouse;
}

namespace
{
// A shot's line, "NAME" or "NAME @-N" (or "@+N"), as the name and the frame it photographs: the frame the
// line stands at, moved by the offset. A board's first move is often the step right after its opening, with
// no step between them for a shot to stand at: its shot stands after the move and goes back before it.
std::pair<std::string, int> ShotAt(const std::string& line, int frame)
{
    const size_t space = line.find_first_of(" \t");
    if (space == std::string::npos)
        return {line, frame};
    const size_t at = line.find('@', space);
    const int offset = at == std::string::npos ? 0 : std::atoi(line.c_str() + at + 1);
    return {line.substr(0, space), frame + offset};
}
} // namespace

SScriptFrames FramesOf(const std::string& script)
{
    SScriptFrames frames;
    int frame = 1;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);)
    {
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos)
            continue;
        std::string text = line.substr(first);
        if (text[0] == '@')
        {
            const bool relative = text.size() > 1 && text[1] == '+';
            const int value = std::atoi(text.c_str() + (relative ? 2 : 1));
            frame = relative ? frame + value : value;
            const size_t space = text.find_first_of(" \t");
            text = space == std::string::npos ? std::string() : text.substr(text.find_first_not_of(" \t", space));
        }
        if (text.rfind(kPlaceMark, 0) == 0)
            frames.m_Places.emplace_back(text.substr(std::string(kPlaceMark).size()), frame);
        else if (text.rfind(kScreenshotMark, 0) == 0)
            frames.m_Screenshots.push_back(ShotAt(text.substr(std::string(kScreenshotMark).size()), frame));
        else if (!text.empty() && text[0] != '#')
            frames.m_LastFrame = frame;
    }
    return frames;
}

std::string StayingAtEachPlace(const std::string& script, int frames)
{
    std::string out;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);)
    {
        out += line + "\n";
        if (line.rfind(kPlaceMark, 0) == 0)
            out += "@+" + std::to_string(frames) + "\n";
    }
    return out;
}

std::vector<float> PropertyReadings(const std::string& output, const std::string& field)
{
    std::vector<float> values;
    for (const std::string& value : GetpValues(output, field))
        values.push_back(std::strtof(value.c_str(), nullptr));
    return values;
}

std::string ProfileValue(const std::filesystem::path& userData, const std::string& key)
{
    std::ifstream file(DemoProfileFolder(userData) / "Profile_01.prf");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const size_t at = text.find("<" + key + ">");
    if (at == std::string::npos)
        return "(none)";
    const size_t start = at + key.size() + 2;
    return text.substr(start, text.find('<', start) - start);
}

std::string DragAfter(float fromX, float fromY, float toX, float toY, int after, const SDragPace& pace)
{
    const auto at = [](float x, float y) { return std::to_string(int(x)) + " " + std::to_string(int(y)); };
    std::string lines = "@+" + std::to_string(after) + " mouse_move " + at(fromX, fromY) + "\n@+" +
                        std::to_string(pace.m_Press) + " mouse_down " + at(fromX, fromY) + " left\n";
    for (int step = 1; step <= pace.m_Steps; ++step)
        lines +=
            "@+" + std::to_string(pace.m_StepFrames) + " mouse_move " +
            at(fromX + (toX - fromX) * step / pace.m_Steps, fromY + (toY - fromY) * step / pace.m_Steps) +
            "\n";
    return lines + "@+" + std::to_string(pace.m_Release) + " mouse_up " + at(toX, toY) + " left\n";
}

std::string ClickAfter(float x, float y, int after)
{
    return ClickAt("@+" + std::to_string(after), x, y);
}

std::string OpenHallSafeAfter(int after)
{
    return ClickAfter(kHallSafeDoorX, kHallSafeDoorY, after) +
           ClickAfter(kHallSafeLeftButtonX, kHallSafeButtonY, 30) +
           ClickAfter(kHallSafeRightButtonX, kHallSafeButtonY, 20) + "@+" +
           std::to_string(kHallSafeFrames - 50) + "\n";
}

std::string OpenDeskDrawerAfter(int after)
{
    // The drums (48 x 48 at 372, 438 and 504 across, 434 down) from moon, key and anchor; the strip (48 x 84 at
    // 590, 416) from 4.
    constexpr float kUpper = 444.0f, kLower = 472.0f, kStripX = 614.0f, kStripUpper = 425.0f;
    return ClickAfter(396.0f, kUpper, after) + ClickAfter(396.0f, kUpper, 30) + ClickAfter(462.0f, kLower, 30) +
           ClickAfter(462.0f, kLower, 30) + ClickAfter(528.0f, kUpper, 30) + ClickAfter(528.0f, kUpper, 30) +
           ClickAfter(kStripX, kStripUpper, 30) + ClickAfter(kStripX, kStripUpper, 40) +
           ClickAfter(kStripX, kStripUpper, 40);
}

std::string OpenDeskDrawerLines(int frame)
{
    return "@" + std::to_string(frame) + "\n" + OpenDeskDrawerAfter(0);
}

std::string ArcDragAfter(float centreX, float centreY, float radius, float fromDegrees, float toDegrees, int after)
{
    constexpr float kStep = 12.0f;
    constexpr float kRadians = 3.14159265f / 180.0f;
    const int steps = static_cast<int>(std::lround(std::fabs(toDegrees - fromDegrees) / kStep));
    const float sign = toDegrees > fromDegrees ? 1.0f : -1.0f;
    std::ostringstream lines;
    const auto point = [&](int k)
    {
        const float angle = (fromDegrees + sign * kStep * static_cast<float>(k)) * kRadians;
        return std::to_string(std::lround(centreX + radius * std::sin(angle))) + " " +
               std::to_string(std::lround(centreY - radius * std::cos(angle)));
    };
    lines << "@+" << after << " mouse_move " << point(0) << "\nmouse_down " << point(0) << " left\n";
    for (int k = 1; k <= steps; ++k)
        lines << "@+2 mouse_move " << point(k) << "\n";
    lines << "@+2 mouse_up " << point(steps) << " left\n";
    return lines.str();
}

std::string TurnSafeDialAfter(int after)
{
    constexpr float kX = 512.0f, kY = 352.0f, kRim = 50.0f;
    return ClickAfter(kSafeInnerDoorX, kSafeInnerDoorY, after) + "@+50\n" +
           ArcDragAfter(kX, kY, kRim, 180.0f, 72.0f, 20) + ArcDragAfter(kX, kY, kRim, 90.0f, 270.0f, 20) +
           ArcDragAfter(kX, kY, kRim, 180.0f, 72.0f, 20) + ArcDragAfter(kX, kY, kRim, 60.0f, 276.0f, 20) +
           ArcDragAfter(kX, kY, kRim, 270.0f, 90.0f, 20);
}

std::string ConsoleAfter(const std::vector<std::string>& commands, int after)
{
    std::string lines;
    for (const std::string& command : commands)
    {
        lines += "@+" + std::to_string(after) + " console " + command + "\n";
        after = 1;
    }
    return lines;
}

SDriverRun RunWalk(const std::string& name, const std::string& walk, int extraFrames)
{
    return RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + extraFrames) +
                             InputScriptArguments(name + ".input", walk),
                         std::string(), name + "-run");
}

size_t CountOf(const std::string& output, const std::string& text)
{
    size_t count = 0;
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
        ++count;
    return count;
}

namespace
{
std::vector<std::string> ScanGetpValues(const std::string& output, const std::string& property, bool wholeName)
{
    // A plain scan: a pattern search over a run's output of megabytes cost the demo's test programs as much
    // processor time as the runs they read.
    static constexpr std::string_view kPrefix = "getp: value of '";
    static constexpr std::string_view kBetween = "'= '";
    std::vector<std::string> values;
    const std::string_view text = output;
    for (size_t at = text.find(kPrefix); at != std::string_view::npos; at = text.find(kPrefix, at + 1))
    {
        const size_t nameStart = at + kPrefix.size();
        const size_t nameEnd = text.find('\'', nameStart);
        if (nameEnd == std::string_view::npos)
            break;
        const std::string_view name = text.substr(nameStart, nameEnd - nameStart);
        const bool named = wholeName ? name == property
                                     : name.size() >= property.size() &&
                                           name.substr(name.size() - property.size()) == property;
        if (!named || text.substr(nameEnd, kBetween.size()) != kBetween)
            continue;
        const size_t valueStart = nameEnd + kBetween.size();
        const size_t valueEnd = text.find('\'', valueStart);
        if (valueEnd == std::string_view::npos)
            break;
        values.emplace_back(text.substr(valueStart, valueEnd - valueStart));
        at = valueEnd;
    }
    return values;
}
} // namespace

std::vector<std::string> GetpValues(const std::string& output, const std::string& property)
{
    return ScanGetpValues(output, property, false);
}

std::vector<std::string> GetpValuesNamed(const std::string& output, const std::string& name)
{
    return ScanGetpValues(output, name, true);
}

std::string FirstErrorLine(const std::string& output, std::initializer_list<std::string_view> leftOut)
{
    static constexpr std::string_view kError = "]:E:";
    const std::string_view text = output;
    for (size_t start = 0; start < text.size();)
    {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // What follows the line's last error mark says whether the line is one of those left out.
        const size_t mark = line.rfind(kError);
        if (mark != std::string_view::npos)
        {
            const std::string_view rest = line.substr(mark + kError.size());
            if (std::none_of(leftOut.begin(), leftOut.end(),
                             [rest](std::string_view left)
                             { return rest.find(left) != std::string_view::npos; }))
                return std::string(line);
        }
        start = end + 1;
    }
    return std::string();
}

std::string FirstMissingInOrder(const std::string& output, const std::vector<std::string>& texts)
{
    size_t from = 0;
    for (const std::string& text : texts)
    {
        const size_t at = output.find(text, from);
        if (at == std::string::npos)
            return text;
        from = at + text.size();
    }
    return std::string();
}

namespace
{
// A point of the playthrough where a run may begin from a player's folder: the folder of a player who played
// the script as far as `m_Prefix` and then saved and quit (or, at the house's end, finished the house).
struct SResumePoint
{
    std::string m_Name;
    std::string m_Place;
    std::string m_Prefix;
    bool m_HouseFinished = false;
    // The driver options the point is played with, and every run that goes on from it ("--seed 1 ", say):
    // a chain of points of its own for each set of them.
    std::string m_Options;
    // Whether the point lies in the bonus chapter, whose saved game Play's lighthouse card goes on with.
    bool InBonusChapter() const { return m_Prefix.find(kHouseFinishedMark) != std::string::npos; }
};

std::string Slug(const std::string& place)
{
    std::string slug;
    for (const char c : place)
        slug += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '-';
    return slug;
}

// In the script's order; a place the script has no mark for is left out.
const std::vector<SResumePoint>& ResumePoints()
{
    static const std::vector<SResumePoint> points = []
    {
        std::vector<SResumePoint> found;
        const std::string house = PlaythroughToInOneRun(kHouseFinishedPlace);
        const std::string houseWalk = PlaythroughTo(kHouseFinishedPlace);
        bool houseAdded = house.empty();
        const auto addHouse = [&]
        {
            found.push_back(
                {"house-finished", kHouseFinishedPlace, houseWalk + kHouseFinishedMark + "\n", true});
            houseAdded = true;
        };
        // The places' points and the steps' in the script's order: each walk there is the one before it and
        // more.
        std::vector<SResumePoint> candidates;
        for (const char* place : kResumePlaces)
            if (std::string prefix = PlaythroughTo(place); !prefix.empty())
                candidates.push_back({Slug(place), place, std::move(prefix)});
        for (const SResumeStep& step : kResumeSteps)
        {
            std::string prefix = PlaythroughUpToLine(step.m_Line);
            const std::vector<std::pair<std::string, int>> places = FramesOf(prefix).m_Places;
            if (!prefix.empty() && !places.empty())
                candidates.push_back({step.m_Name, places.back().first, std::move(prefix)});
        }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const SResumePoint& a, const SResumePoint& b)
                         { return a.m_Prefix.size() < b.m_Prefix.size(); });
        for (SResumePoint& candidate : candidates)
        {
            if (!houseAdded && candidate.m_Prefix.size() > houseWalk.size())
                addHouse();
            if (!found.empty() &&
                (candidate.m_Prefix.size() <= found.back().m_Prefix.size() ||
                 candidate.m_Prefix.compare(0, found.back().m_Prefix.size(), found.back().m_Prefix) != 0))
                continue;
            found.push_back(std::move(candidate));
        }
        if (!houseAdded)
            addHouse();
        // A player who chose "Advanced" saves on the way as well: the walks at that difficulty go on from
        // these, each from the one before it as in the chain above.
        for (const char* place : kAdvancedResumePlaces)
        {
            std::string prefix = PlaythroughToAtAdvanced(place);
            if (!prefix.empty())
                found.push_back({"advanced-" + Slug(place), place, std::move(prefix)});
        }
        return found;
    }();
    return points;
}

// The same points played with the driver options (the seed, the frame step), named apart.
const std::vector<SResumePoint>& ResumePointsWith(const std::string& options)
{
    if (options.empty())
        return ResumePoints();
    static std::map<std::string, std::vector<SResumePoint>> chains;
    auto [chain, added] = chains.try_emplace(options);
    if (added)
    {
        chain->second = ResumePoints();
        const std::string slug = Slug(options.substr(0, options.size() - 1));
        for (SResumePoint& point : chain->second)
        {
            point.m_Name = slug + "-" + point.m_Name;
            point.m_Options = options;
        }
    }
    return chain->second;
}

// The script without its first step (the line of its first event and the events that follow it in the same
// frame); the comments and waits before it stay.
std::string WithoutFirstStep(const std::string& script)
{
    std::istringstream lines(script);
    std::string out;
    bool inStep = false;
    bool done = false;
    for (std::string line; std::getline(lines, line);)
    {
        const bool frame = !line.empty() && line[0] == '@';
        const bool event = frame ? line.find(' ') != std::string::npos : !line.empty() && line[0] != '#';
        if (!done && !inStep && frame && event)
        {
            inStep = true;
            continue;
        }
        if (inStep && !frame && event)
            continue;
        if (inStep)
            done = true, inStep = false;
        out += line + "\n";
    }
    return out;
}

// How a player goes on from the point with the rest of a walk: the one who finished the house comes back
// later and takes the chapter from Play's question (its lighthouse card, the difficulty accepted) instead of
// the notice, which showed once; any other continues the saved game with Play.
std::string GoingOnFrom(const SResumePoint* point, const std::string& rest)
{
    if (!point)
        return rest;
    if (point->m_HouseFinished)
        return "# The player who finished the house plays the lighthouse from Play's question.\n" +
               ClickLines(kPlayButtonX, kPlayButtonY, kPlayClickFrame) +
               ClickAfter(kLighthouseChapterX, kLighthouseChapterY, 12) + "@+12 key_down Return\nkey_up Return\n" +
               WithoutFirstStep(rest);
    if (point->InBonusChapter())
        return "# The player continues the lighthouse saved here from Play's question.\n" +
               ContinueLines(EChapter::Lighthouse) + rest;
    return "# The player continues the game saved here.\n" + ContinueLines() + rest;
}

// What a run that goes on from the point shows first: the main menu, a loading screen and the point's place;
// empty when it does. Without it the rest of a walk would be played somewhere else, or on the main menu.
std::string WentOnFrom(const SResumePoint& point, const std::string& output)
{
    const std::vector<std::string> entered = EnteredMaps(output);
    const std::map<std::string, std::string>& nodes = PlaceNodes();
    const auto node = nodes.find(point.m_Place);
    const std::string wanted = point.m_HouseFinished || node == nodes.end() ? std::string() : node->second;
    if (entered.size() < 3 || entered[0] != "demo.MainMenu" ||
        entered[1].find("Loading") == std::string::npos || (!wanted.empty() && entered[2] != wanted))
    {
        std::string seen;
        for (size_t index = 0; index < entered.size() && index < 4; ++index)
            seen += (index ? ", " : "") + entered[index];
        return "going on from " + point.m_Name + " entered " + (seen.empty() ? "nothing" : seen) +
               (wanted.empty() ? std::string() : " instead of the main menu, a loading screen and " + wanted);
    }
    return std::string();
}

// Whether a line of the script names its frame counted from the start ("@N"), which would mean another frame
// in a run that begins later.
bool HasAbsoluteFrame(const std::string& script)
{
    for (size_t at = 0; at < script.size();)
    {
        if (script[at] == '@' && at + 1 < script.size() &&
            std::isdigit(static_cast<unsigned char>(script[at + 1])))
            return true;
        const size_t end = script.find('\n', at);
        at = end == std::string::npos ? script.size() : end + 1;
    }
    return false;
}

uint64_t Fnv(uint64_t hash, const std::string& text)
{
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

// What a saved player depends on besides the scripts: the driver, the packed game and the player it starts
// with. A build that changes any of them plays the points again.
uint64_t BuildStamp()
{
    uint64_t hash = 14695981039346656037ull;
    const std::filesystem::path build = BuildFolder();
    std::vector<std::filesystem::path> files = {build / "tools" / "tovra-run",
                                                TestDataFolder() / "demo_player" / "Profile_01.prf"};
    for (const char* folder : {"host", "host/Game", "host/movie"})
    {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(build / folder, error))
            if (entry.is_regular_file())
                files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files)
    {
        std::error_code error;
        const auto size = std::filesystem::file_size(file, error);
        const auto time = std::filesystem::last_write_time(file, error).time_since_epoch().count();
        hash = Fnv(hash, file.string() + ":" + std::to_string(size) + ":" + std::to_string(time) + "\n");
    }
    return hash;
}

// Holds an exclusive lock on a file while it lives: the programs of the suite that run side by side play
// each point once between them.
class CFileLock
{
public:
    explicit CFileLock(const std::filesystem::path& file) : m_File(open(file.c_str(), O_CREAT | O_RDWR, 0644))
    {
        if (m_File >= 0)
            flock(m_File, LOCK_EX);
    }
    ~CFileLock()
    {
        if (m_File >= 0)
            close(m_File);
    }
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

private:
    int m_File;
};

// Whether a file of the points' folder is a play of the point, made by any build: "<name>-<16 hex digits>"
// and its endings (".playing", ".failed"). "library-..." is not "library-again-...".
bool IsPlayOfPoint(const std::string& file, const std::string& point)
{
    const size_t keyAt = point.size() + 1;
    if (file.size() < keyAt + 16 || file.compare(0, point.size(), point) != 0 || file[point.size()] != '-')
        return false;
    for (size_t at = keyAt; at < keyAt + 16; ++at)
        if (!std::isxdigit(static_cast<unsigned char>(file[at])))
            return false;
    return file.size() == keyAt + 16 || file[keyAt + 16] == '.';
}

struct SPlayedPoint
{
    std::optional<std::filesystem::path> m_Folder;
    std::string m_Failure;
};

// The folder of the player at the point, played on first use by whichever program asks first (each point
// from the one before it, as a player who saves and goes on); what went wrong when it could not be made.
SPlayedPoint PlayedPoint(const std::vector<SResumePoint>& points, size_t index)
{
    const SResumePoint& point = points[index];
    // From the nearest point before it on its way (a player of the same difficulty) that could be made, else
    // from the start.
    const SResumePoint* before = nullptr;
    std::optional<std::filesystem::path> start;
    for (size_t earlier = index; earlier-- > 0 && !start;)
    {
        const std::string& prefix = points[earlier].m_Prefix;
        if (prefix.size() >= point.m_Prefix.size() || point.m_Prefix.compare(0, prefix.size(), prefix) != 0)
            continue;
        before = &points[earlier];
        start = PlayedPoint(points, earlier).m_Folder;
    }
    if (!start)
        before = nullptr;
    const std::string between = point.m_Prefix.substr(before ? before->m_Prefix.size() : 0);
    const std::string script =
        GoingOnFrom(before, between) + (point.m_HouseFinished ? std::string("@+30\n") : SaveAndQuitLines());

    static const uint64_t stamp = BuildStamp();
    char key[17];
    std::snprintf(
        key, sizeof(key), "%016llx",
        static_cast<unsigned long long>(Fnv(Fnv(Fnv(stamp, point.m_Prefix), script), point.m_Options)));
    const std::filesystem::path root = BuildFolder() / "tests" / "work" / "demo-resume";
    std::filesystem::create_directories(root);
    const std::filesystem::path folder = root / (point.m_Name + "-" + key);
    const std::filesystem::path failed = root / (point.m_Name + "-" + key + ".failed");
    CFileLock lock(root / (point.m_Name + ".lock"));
    if (std::filesystem::exists(folder / ".played"))
        return {folder, std::string()};
    if (std::filesystem::exists(failed))
    {
        std::ifstream in(failed, std::ios::binary);
        return {std::nullopt,
                std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())};
    }
    // A build that changed leaves its points behind: only this build's are kept.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(root, error))
    {
        const std::string name = entry.path().filename().string();
        if (IsPlayOfPoint(name, point.m_Name) && entry.path() != folder)
            std::filesystem::remove_all(entry.path(), error);
    }

    const std::filesystem::path user = root / (point.m_Name + "-" + key + ".playing");
    std::filesystem::remove_all(user);
    if (start)
        std::filesystem::copy(*start, user, std::filesystem::copy_options::recursive);
    const int last = FramesOf(script).m_LastFrame;
    const SDriverRun run =
        RunDriverAsGiven(point.m_Options + "--frames " + std::to_string(last + 5) +
                             InputScriptArguments((root / (point.m_Name + ".input")).string(), script),
                         std::string(), user.string(), !start, true);
    std::string failure;
    if (run.m_ExitCode != 0)
        failure = "the run ended with " + std::to_string(run.m_ExitCode);
    else if (const std::string line = FirstErrorLine(run.m_Output); !line.empty())
        failure = "the run logged an error: " + line;
    else if (before && !before->m_HouseFinished)
        failure = WentOnFrom(*before, run.m_Output);
    if (failure.empty())
    {
        // The places the way there marks were entered in their order, and the last one is the point's.
        std::vector<std::string> places;
        for (const auto& [place, frame] : FramesOf(between).m_Places)
            if (const auto node = PlaceNodes().find(place); node != PlaceNodes().end())
                places.push_back("Entering map " + node->second);
        if (const std::string missing = FirstMissingInOrder(run.m_Output, places); !missing.empty())
            failure = "the way there did not enter " + missing.substr(std::string("Entering map ").size());
    }
    if (failure.empty() && point.m_HouseFinished &&
        run.m_Output.find("GameContent: GameFinished") == std::string::npos)
        failure = "the house was not finished";
    if (failure.empty() && !point.m_HouseFinished)
    {
        const std::vector<std::string> entered = EnteredMaps(run.m_Output);
        const auto node = PlaceNodes().find(point.m_Place);
        if (node == PlaceNodes().end())
            failure = "its place has no node";
        else if (entered.size() < 2 || entered.back() != "demo.MainMenu" ||
                 entered[entered.size() - 2] != node->second)
            failure = "the game was not saved in " + node->second;
        else if (run.m_Output.find("SAVE GAME") == std::string::npos ||
                 run.m_Output.find("Run ended after frame " + std::to_string(last)) == std::string::npos)
            failure = "the game was not saved and quit from the main menu";
    }
    if (!failure.empty())
    {
        std::ofstream(failed, std::ios::binary) << point.m_Name << ": " << failure << "\n" << run.m_Output;
        std::filesystem::remove_all(user);
        return {std::nullopt, point.m_Name + ": " + failure};
    }
    std::filesystem::rename(user, folder);
    std::ofstream(folder / ".played") << point.m_Name << "\n";
    return {folder, std::string()};
}

std::optional<std::string> TakeWord(const std::string& text, size_t& at)
{
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    if (at == text.size())
        return std::nullopt;
    std::string word;
    if (text[at] == '\'')
    {
        const size_t end = text.find('\'', at + 1);
        if (end == std::string::npos)
            return std::nullopt;
        word = text.substr(at + 1, end - at - 1);
        at = end + 1;
        // A quoted word ends where its quote does.
        if (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])))
            return std::nullopt;
        return word;
    }
    while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])) && text[at] != '\'')
        word += text[at++];
    if (at < text.size() && text[at] == '\'')
        return std::nullopt;
    return word;
}
} // namespace

std::optional<SWalkArguments> ParseWalkArguments(const std::string& arguments)
{
    SWalkArguments walk;
    bool framesGiven = false;
    const auto number = [](const std::string& value, bool fraction)
    {
        const size_t dot = value.find('.');
        return value.size() < 10 && value.front() != '.' && value.back() != '.' &&
               (dot == std::string::npos || (fraction && value.find('.', dot + 1) == std::string::npos)) &&
               std::all_of(value.begin(), value.end(),
                           [](char c) { return c == '.' || std::isdigit(static_cast<unsigned char>(c)); });
    };
    size_t at = 0;
    while (true)
    {
        while (at < arguments.size() && std::isspace(static_cast<unsigned char>(arguments[at])))
            ++at;
        if (at == arguments.size())
            break;
        const std::optional<std::string> option = TakeWord(arguments, at);
        const std::optional<std::string> value = option ? TakeWord(arguments, at) : std::nullopt;
        if (!value || value->empty())
            return std::nullopt;
        if (*option == "--frames" && !framesGiven && number(*value, false))
        {
            walk.m_Frames = std::stoi(*value);
            framesGiven = true;
        }
        else if (*option == "--input" && walk.m_Input.empty())
            walk.m_Input = *value;
        else if (*option == "--console" && walk.m_Console.empty())
            walk.m_Console = *value;
        else if (*option == "--seed" && walk.m_Seed.empty() && number(*value, false))
            walk.m_Seed = *value;
        else if (*option == "--dt" && walk.m_FrameStep.empty() && number(*value, true))
            walk.m_FrameStep = *value;
        else if (*option == "--renderer" && walk.m_Renderer.empty())
            walk.m_Renderer = *value;
        else if (*option == "--draw" && walk.m_Draw.empty())
            walk.m_Draw = *value;
        else if (*option == "--screenshot")
        {
            const size_t mark = value->rfind('@');
            if (mark == std::string::npos || mark == 0 || !number(value->substr(mark + 1), false) ||
                mark + 1 == value->size())
                return std::nullopt;
            walk.m_Screenshots.emplace_back(value->substr(0, mark), std::stoi(value->substr(mark + 1)));
        }
        else
            return std::nullopt;
    }
    if (walk.m_Input.empty())
        return std::nullopt;
    return walk;
}

namespace
{
bool ResumingAllowed()
{
    const char* fromStart = std::getenv("TOVRA_DEMO_FROM_START");
    return !fromStart || std::string(fromStart).empty() || std::string(fromStart) == "0";
}

std::optional<SDriverRun> RunFromAResumePoint(const std::string& arguments, const std::string& prefix,
                                              const std::string& userData)
{
    if (!ResumingAllowed())
        return std::nullopt;
    const std::optional<SWalkArguments> parts = ParseWalkArguments(arguments);
    if (!parts)
        return std::nullopt;
    const std::filesystem::path scriptFile = parts->m_Input;
    std::ifstream in(scriptFile, std::ios::binary);
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // What the game does depends on the seed and the frame step: the points of those are played with them.
    std::string options;
    if (!parts->m_Seed.empty())
        options += "--seed " + parts->m_Seed + " ";
    if (!parts->m_FrameStep.empty())
        options += "--dt " + parts->m_FrameStep + " ";
    const std::vector<SResumePoint>& points = ResumePointsWith(options);
    for (size_t index = points.size(); index-- > 0;)
    {
        const SResumePoint& point = points[index];
        if (script.size() < point.m_Prefix.size() ||
            script.compare(0, point.m_Prefix.size(), point.m_Prefix) != 0)
            continue;
        const std::string rest = script.substr(point.m_Prefix.size());
        if (HasAbsoluteFrame(rest))
            continue;
        // A screenshot of a moment before the point could not be taken in a run that begins there.
        const int pointFrame = FramesOf(point.m_Prefix).m_LastFrame;
        if (std::any_of(parts->m_Screenshots.begin(), parts->m_Screenshots.end(),
                        [&](const auto& shot) { return shot.second <= pointFrame; }))
            continue;
        const SPlayedPoint played = PlayedPoint(points, index);
        if (!played.m_Folder)
            return std::nullopt;
        const std::filesystem::path user = std::filesystem::absolute(userData);
        std::filesystem::remove_all(user);
        std::filesystem::copy(*played.m_Folder, user, std::filesystem::copy_options::recursive);
        std::filesystem::remove(user / ".played");
        const std::string continued = GoingOnFrom(&point, rest);
        // The walk's frames are counted in the run that goes on as they would have been from the start.
        const int shift = FramesOf(continued).m_LastFrame - FramesOf(script).m_LastFrame;
        // The console's lines run as the run starts, on the main menu, before the saved game is loaded: what
        // they switch on (sounds logged, say) holds for the rest of the walk as it would have for all of it.
        std::string given = options;
        if (!parts->m_Console.empty())
            given += "--console '" + parts->m_Console + "' ";
        // Without a frame count the run ends with its script, as the walk's would have.
        if (parts->m_Frames >= 0)
            given += "--frames " + std::to_string(parts->m_Frames + shift) + " ";
        // The saved player is the same on any renderer: a walk on the hardware one photographs its moments
        // in the run that goes on.
        if (!parts->m_Renderer.empty())
            given += "--renderer " + parts->m_Renderer + " ";
        if (!parts->m_Draw.empty())
            given += "--draw " + parts->m_Draw + " ";
        for (const auto& [file, frame] : parts->m_Screenshots)
            given += "--screenshot '" + file + "@" + std::to_string(frame + shift) + "' ";
        SDriverRun run = RunDriverAsGiven(
            given + InputScriptArguments(scriptFile.string() + ".from-" + point.m_Name, continued), prefix,
            userData, false, true);
        if (const std::string wrong = WentOnFrom(point, run.m_Output); !wrong.empty())
        {
            // The rest of the walk was played somewhere else: whatever the test looks for, this is no run of
            // it.
            run.m_ExitCode = -2;
            run.m_Output = "[" + wrong + "]\n" + run.m_Output;
            return run;
        }
        run.m_Output = "[the playthrough up to " + point.m_Name +
                       " was played once by an earlier run; this one goes on from there]\n" + run.m_Output;
        return run;
    }
    return std::nullopt;
}
} // namespace

namespace
{
// A run several tests look at alike, kept below demo-once by its key (the build's stamp in it): played by
// whichever program of the suite asks first (they run side by side, each waiting on the run's lock), its exit
// code, its log and the player's files it left kept for the others; each caller gets the log and a copy of the
// files in its own `userData` folder. `play` makes the run, with the player's files in the folder it is given
// and the input script named. TOVRA_DEMO_FROM_START=1 plays it for each caller.
using FPlay = std::function<SDriverRun(const std::filesystem::path& user, const std::string& inputFile)>;
SDriverRun PlayedOnce(uint64_t key, const std::string& userData, const FPlay& play)
{
    const std::filesystem::path user = std::filesystem::absolute(userData);
    if (!ResumingAllowed())
        return play(user, user.string() + ".input");

    static const uint64_t stamp = BuildStamp();
    char stampText[17];
    std::snprintf(stampText, sizeof(stampText), "%016llx", static_cast<unsigned long long>(stamp));
    char keyText[17];
    std::snprintf(keyText, sizeof(keyText), "%016llx", static_cast<unsigned long long>(Fnv(stamp, std::to_string(key))));
    const std::filesystem::path root = BuildFolder() / "tests" / "work" / "demo-once";
    std::filesystem::create_directories(root);
    const std::filesystem::path folder = root / (std::string(stampText) + "-" + keyText);
    {
        CFileLock lock(root / (std::string(keyText) + ".lock"));
        if (!std::filesystem::exists(folder / ".played"))
        {
            // Runs of another build are left behind: only this build's are kept.
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator(root, error))
            {
                const std::string name = entry.path().filename().string();
                if (entry.is_directory() && name.compare(0, 16, stampText) != 0)
                    std::filesystem::remove_all(entry.path(), error);
            }
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            const SDriverRun run = play(folder / "user", (folder / "run.input").string());
            std::ofstream(folder / "log", std::ios::binary) << run.m_Output;
            std::ofstream(folder / ".played") << run.m_ExitCode << "\n";
        }
    }
    SDriverRun run;
    std::ifstream(folder / ".played") >> run.m_ExitCode;
    std::ifstream log(folder / "log", std::ios::binary);
    run.m_Output = std::string((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(user);
    std::filesystem::copy(folder / "user", user, std::filesystem::copy_options::recursive);
    return run;
}
} // namespace

SDriverRun PlayOnceFromTheStart(const std::string& script, const std::string& console,
                                const std::string& userData)
{
    const std::string frames = "--frames " + std::to_string(FramesOf(script).m_LastFrame + 300);
    const auto play = [&](const std::filesystem::path& into, const std::string& inputFile)
    {
        std::string arguments = frames;
        if (!console.empty())
        {
            const std::filesystem::path lines = inputFile + ".console";
            std::ofstream(lines, std::ios::binary) << console;
            arguments = "--console '" + lines.string() + "' " + arguments;
        }
        return RunDriverAsGiven(arguments + InputScriptArguments(inputFile, script), std::string(),
                                into.string(), true, true);
    };
    return PlayedOnce(Fnv(Fnv(Fnv(14695981039346656037ull, console), "\n--\n"), script), userData, play);
}

SDriverRun PlayOnceGoingOn(const std::string& first, const std::string& then, const std::string& userData)
{
    const auto play = [&](const std::filesystem::path& into, const std::string& inputFile)
    {
        const SDriverRun before = PlayOnceFromTheStart(first, std::string(), into.string());
        if (before.m_ExitCode != 0)
            return SDriverRun{before.m_ExitCode, "[the run it goes on from failed]\n" + before.m_Output};
        return RunDriverAsGiven("--frames " + std::to_string(FramesOf(then).m_LastFrame + 300) +
                                    InputScriptArguments(inputFile, then),
                                std::string(), into.string(), false, true);
    };
    return PlayedOnce(Fnv(Fnv(Fnv(14695981039346656037ull, "going on from\n" + first), "\n--\n"), then), userData,
                      play);
}

SDriverRun PlayTheWholeGameOnce(const std::string& userData)
{
    return PlayOnceFromTheStart(PlaythroughScript(), "sound.logsounds 1\n", userData);
}

std::vector<std::string> ResumePointFailures()
{
    std::vector<std::string> failures;
    if (!ResumingAllowed())
        return failures;
    for (size_t index = 0; index < ResumePoints().size(); ++index)
    {
        const SPlayedPoint played = PlayedPoint(ResumePoints(), index);
        if (!played.m_Folder)
            failures.push_back(played.m_Failure.substr(0, played.m_Failure.find('\n')));
    }
    return failures;
}

std::string OutputFromTheLastLineEndingWith(const std::string& output, const std::string& text)
{
    for (size_t end = output.size(); !text.empty() && end >= text.size();)
    {
        const size_t at = output.rfind(text, end - text.size());
        if (at == std::string::npos)
            break;
        const size_t after = at + text.size();
        if (after == output.size() || output[after] == '\n' || output[after] == '\r')
        {
            const size_t line = output.rfind('\n', at);
            return output.substr(line == std::string::npos ? 0 : line + 1);
        }
        // Found only inside a longer line: look further back.
        end = after - 1;
    }
    return std::string();
}

} // namespace Tovra::Test
