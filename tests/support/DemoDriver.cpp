#include "tests/support/DemoDriver.h"

#include "tests/support/PrivateDisplay.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <regex>
#include <sstream>
#include <sys/wait.h>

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
    environment += "XDG_DATA_HOME=" + user.string() + " ";
    const std::filesystem::path build = BuildFolder();
    const std::string command = prefix + (prefix.empty() ? "" : " ") + environment +
                                (build / "tools" / "tovra-run").string() + " --root " +
                                (build / "host" / "Game").string() +
                                " --set STARTUP_PROJECT=demo.niloproject --set KEEP_ASPECT=1 " + arguments + " 2>&1";
    return RunShellCommand(command);
}

std::optional<SDriverRun> RunFromTheFinishedHouse(const std::string& arguments, const std::string& userData);
} // namespace

SDriverRun RunDemoDriver(const std::string& arguments, const std::string& prefix, const std::string& userData,
                         bool fresh, bool withPlayer)
{
    if (prefix.empty() && fresh && withPlayer && !userData.empty())
    {
        if (std::optional<SDriverRun> run = RunFromTheFinishedHouse(arguments, userData))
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
constexpr const char* kBonusChapterMark = "# ==== The bonus chapter";

// Where the house's chapter has ended and the player is back on the main menu, its notice of the new chapter
// showing; a walk further on carries the mark after it, so that its run may begin there (RunDemoDriver).
constexpr const char* kHouseFinishedPlace = "Main menu again";
constexpr const char* kHouseFinishedMark = "# ---- The house is finished: a run may start here from a player who did.";

// The mark of a place is its whole line: "Library" is not "Library again".
std::pair<size_t, size_t> FindPlace(const std::string& script, const std::string& place)
{
    return FindLine(script, kPlaceMark + place, true);
}
} // namespace

std::string PlaythroughTo(const std::string& place)
{
    std::string walk = PlaythroughToInOneRun(place);
    const std::string house = PlaythroughToInOneRun(kHouseFinishedPlace);
    if (!house.empty() && walk.size() > house.size())
        walk.insert(house.size(), std::string(kHouseFinishedMark) + "\n");
    return walk;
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
    return script.substr(start.second, end.second - start.second);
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
    return pieces;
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
            frames.m_Screenshots.emplace_back(text.substr(std::string(kScreenshotMark).size()), frame);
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
                             [rest](std::string_view left) { return rest.find(left) != std::string_view::npos; }))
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
// The chapter question's lighthouse card (dialogs.xml: the 520 x 300 question at 252, 234, the card at 290, 100,
// 200 x 150).
constexpr float kLighthouseCardX = 642.0f;
constexpr float kLighthouseCardY = 409.0f;

// A user-data folder whose player has finished the house and seen the main menu's notice of the new chapter:
// the playthrough up to there, played once by this program, the game closed as its frames run out. Empty when
// that run failed.
std::optional<std::filesystem::path> FinishedHouseFolder()
{
    static std::once_flag once;
    static std::optional<std::filesystem::path> folder;
    std::call_once(once,
                   []
                   {
                       const std::string script = PlaythroughToInOneRun(kHouseFinishedPlace) + "@+30\n";
                       const std::string name = "the-finished-house";
                       const SDriverRun run =
                           RunDriverAsGiven("--frames " + std::to_string(FramesOf(script).m_LastFrame + 5) +
                                                InputScriptArguments(name + ".input", script),
                                            std::string(), name + "-run", true, true);
                       if (run.m_ExitCode == 0 && FirstErrorLine(run.m_Output).empty() &&
                           run.m_Output.find("GameContent: GameFinished") != std::string::npos)
                           folder = std::filesystem::absolute(name + "-run");
                   });
    return folder;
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

std::optional<SDriverRun> RunFromTheFinishedHouse(const std::string& arguments, const std::string& userData)
{
    // Only the plain walk of a test: the frames and the script, nothing else that the earlier run lacked.
    static const std::regex walk(R"(\s*--frames ([0-9]+) --input '([^']+)'\s*)");
    std::smatch parts;
    if (!std::regex_match(arguments, parts, walk))
        return std::nullopt;
    const std::filesystem::path scriptFile = parts[2].str();
    std::ifstream in(scriptFile, std::ios::binary);
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string house = PlaythroughToInOneRun(kHouseFinishedPlace);
    const std::string mark = std::string(kHouseFinishedMark) + "\n";
    if (house.empty() || script.compare(0, house.size(), house) != 0 ||
        script.compare(house.size(), mark.size(), mark) != 0)
        return std::nullopt;
    const std::string rest = script.substr(house.size() + mark.size());
    // A frame counted from the start would mean another frame in a shorter run.
    if (std::regex_search(rest, std::regex("(^|\n)@[0-9]")))
        return std::nullopt;
    const std::optional<std::filesystem::path> start = FinishedHouseFolder();
    if (!start)
        return std::nullopt;

    const std::filesystem::path user = std::filesystem::absolute(userData);
    std::filesystem::remove_all(user);
    std::filesystem::copy(*start, user, std::filesystem::copy_options::recursive);
    // The player comes back to the game later and takes the chapter from Play's question (its lighthouse card,
    // the difficulty accepted) instead of the notice, which showed once.
    const std::string continued = "# The player who finished the house plays the lighthouse from Play's question.\n" +
                                  ClickLines(kPlayButtonX, kPlayButtonY, kPlayClickFrame) +
                                  ClickAfter(kLighthouseCardX, kLighthouseCardY, 12) +
                                  "@+12 key_down Return\nkey_up Return\n" + WithoutFirstStep(rest);
    const int margin = std::stoi(parts[1].str()) - FramesOf(script).m_LastFrame;
    SDriverRun run = RunDriverAsGiven(
        "--frames " + std::to_string(FramesOf(continued).m_LastFrame + margin) +
            InputScriptArguments(scriptFile.string() + ".from-the-finished-house", continued),
        std::string(), userData, false, true);
    run.m_Output = "[the house's chapter was played once by an earlier run; this one starts from its end]\n" +
                   run.m_Output;
    return run;
}
} // namespace

} // namespace Tovra::Test
