/*
 * Plays a queue of script words as console lines, key releases, pauses and screenshot requests.
 * EnterLocation starts the default script when the project asks for it; StartScript fills the
 * queue and runs the first command, and Update runs the rest, one each time the countdown runs
 * out, then sends "exit" once the queue is empty. Queue, running switch and current generator live
 * in one shared STour, while the countdown belongs to each generator. OnLoad must have run before
 * "press" or "wait" can act, since both reach the generator through m_Current.
 */
#include "core/Source/ScreenshotGenerator/CScreenshotGenerator.h"

#include <cstdlib>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/GameObjects/CKeyTriggers.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/PlatformServices.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CScreenshotGenerator, 0)

namespace
{
constexpr const char* kWordDelimiters = " \n\r";
// A tab does not separate words but is trimmed from their ends, so a tab in front of "snap" still
// gives "snap".
constexpr const char* kTrimmed = " \t\r\n";
// A tour script is a few lines of words; anything far larger is not one.
constexpr uint32_t kLargestScript = 1u << 20;
// The difficulty the tour plays at, so that every hint and skip is at hand on the pictures.
constexpr int32_t kTourDifficulty = 3;
constexpr int32_t kFirstTourKey = 13;
constexpr int32_t kLastTourKey = 24;
// Engine key codes put F1 at 82.
constexpr int32_t kFunctionKeyBase = 81;

struct STour
{
    bool m_Running = false;
    std::deque<std::string> m_Queue;
    std::weak_ptr<CScreenshotGenerator> m_Current;
};

// Holds the tour outside any generator, so the queue survives when a map switch destroys the
// generator that started it.
STour& Tour()
{
    static STour tour;
    return tour;
}

// Lives outside STour, so ResetTour leaves a runner that was set in place.
std::function<bool(const char*)>& ConsoleRunner()
{
    static std::function<bool(const char*)> runner;
    return runner;
}

bool RunConsoleLine(const char* line)
{
    return ConsoleRunner() ? ConsoleRunner()(line) : CProject::ExecuteConsoleCommand(line);
}

std::string_view TrimScriptWord(std::string_view text)
{
    const size_t first = text.find_first_not_of(kTrimmed);
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(kTrimmed);
    return text.substr(first, last - first + 1);
}

// An empty queue gives an empty word, so a command that ends the script without its argument still
// runs: a final "wait" gets the default of one second.
std::string TakeFront()
{
    std::deque<std::string>& queue = Tour().m_Queue;
    if (queue.empty())
        return {};
    std::string word = std::move(queue.front());
    queue.pop_front();
    return word;
}

void PressKey(const std::string& argument)
{
    std::shared_ptr<CScreenshotGenerator> generator = Tour().m_Current.lock();
    if (!generator)
        return;
    const std::optional<int32_t> key = CScreenshotGenerator::KeyCodeOf(argument);
    if (!key)
        return;
    std::shared_ptr<CHierarchy> hierarchy = generator->GetHierarchy();
    if (!hierarchy)
        return;
    // The search by type is what makes the static_cast in the loop valid.
    std::shared_ptr<CHierarchyObjectCollection> triggers =
        hierarchy->FindObjectsOfType(CKeyTrigger::GetStaticTypeInfo());
    // The key goes through the same release rule as a player's key (console open, "Debug mode only").
    for (const std::shared_ptr<CHierarchyObject>& object : triggers->GetObjects())
        static_cast<CKeyTrigger&>(*object).KeyboardKeyUp(*key);
    // The capitals serve the log line only; KeyCodeOf has already accepted either case.
    std::string upper = argument;
    for (char& c : upper)
    {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    TV_LOG_WARNING(0, "Virtually pressing key: %s", upper.c_str());
}
} // namespace

bool CScreenshotGenerator::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

// Neighbouring delimiters produce empty pieces, which are dropped: "goto hall\r\nsnap" gives
// "goto", "hall", "snap", with the empty piece between \r and \n left out. Quotes have no meaning
// here, so an argument cannot contain a space.
std::vector<std::string> CScreenshotGenerator::SplitScript(std::string_view text)
{
    std::vector<std::string> words;
    text = TrimScriptWord(text);
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find_first_of(kWordDelimiters, start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view word = TrimScriptWord(text.substr(start, end - start));
        if (!word.empty())
            words.emplace_back(word);
        start = end + 1;
    }
    return words;
}

// The length limit leaves at most five digits, so the number cannot exceed 99999 or overflow.
// Leading zeros are accepted: "F013" gives 13 + 81 = 94, the same as "F13", while "F12" is below
// the range and gives none.
std::optional<int32_t> CScreenshotGenerator::KeyCodeOf(std::string_view name)
{
    // Beyond a few digits no number can be one of the twelve keys.
    if (name.size() < 2 || name.size() > 6 || (name[0] != 'F' && name[0] != 'f'))
        return std::nullopt;
    int32_t number = 0;
    for (size_t i = 1; i < name.size(); ++i)
    {
        if (name[i] < '0' || name[i] > '9')
            return std::nullopt;
        number = number * 10 + (name[i] - '0');
    }
    if (number < kFirstTourKey || number > kLastTourKey)
        return std::nullopt;
    return number + kFunctionKeyBase;
}

// strtof reads a leading number and ignores what follows, so "2.5s" waits 2.5 seconds. The
// comparison is written so that a NaN fails it and becomes kLongestWait. A negative value passes
// through and lets the next command run at the next update.
float CScreenshotGenerator::WaitSeconds(const std::string& argument)
{
    const char* begin = argument.c_str();
    char* end = nullptr;
    const float seconds = std::strtof(begin, &end);
    if (argument.empty() || end == begin)
        return 1.0f;
    return seconds < kLongestWait ? seconds : kLongestWait;
}

void CScreenshotGenerator::Start(const std::string& scriptFile)
{
    TV_LOG_INFO(0, "Starting screenshot generation...");
    std::shared_ptr<IFileSystem> fileSystem = SceneServices().m_FileSystem;
    std::shared_ptr<IStreamReader> reader;
    // Only names inside the content folders: the file system would open an absolute path or one that climbs
    // out as it stands.
    if (fileSystem && IsPlainRelativePath(scriptFile))
        reader = fileSystem->OpenStreamQuiet(scriptFile);
    std::shared_ptr<IStream> stream = reader ? reader->GetStream() : nullptr;
    if (!reader || !stream)
    {
        TV_LOG_ERROR(0, "Can't open %s for reading!", scriptFile.c_str());
        return;
    }
    // The size is checked before the text is read, so an oversized file is never loaded; exactly
    // 1048576 bytes still pass. Like a failed open, this return leaves queue and running switch
    // untouched.
    if (stream->GetSize() > kLargestScript)
    {
        TV_LOG_ERROR(0, "Can't read %s: %u bytes is more than a screenshot script holds", scriptFile.c_str(),
                     stream->GetSize());
        return;
    }
    TV_LOG_INFO(0, "Found file %s. Parsing...", scriptFile.c_str());
    std::string text;
    reader->ReadToEnd(text);
    StartScript(text);
}

// Replaces whatever was left in the queue. A text without words still sets the running switch, so
// the next update finds an empty queue and sends "exit".
void CScreenshotGenerator::StartScript(std::string_view text)
{
    if (std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance())
    {
        if (std::shared_ptr<CProfile> profile = profiles->GetActiveProfile())
            profile->SetDifficulty(kTourDifficulty);
    }
    std::vector<std::string> words = SplitScript(text);
    Tour().m_Queue.assign(std::make_move_iterator(words.begin()), std::make_move_iterator(words.end()));
    ExecuteNextCommand();
    Tour().m_Running = true;
}

// An argument is taken without a look at what it is: "goto snap" uses "snap" as the map name. An
// unknown word is used up and does nothing.
void CScreenshotGenerator::ExecuteNextCommand()
{
    if (Tour().m_Queue.empty())
        return;
    const std::string command = TakeFront();
    const bool takesArgument = command == "goto" || command == "press" || command == "wait";
    const std::string argument = takesArgument ? TakeFront() : std::string();
    if (command == "goto")
    {
        const std::string line = "map \"" + argument + "\"";
        RunConsoleLine(line.c_str());
        TV_LOG_WARNING(0, "Switching map by cheat: %s", argument.c_str());
    }
    else if (command == "press")
    {
        PressKey(argument);
    }
    else if (command == "wait")
    {
        // Logs the argument as written, not the limited value: "wait 60" logs 60 but waits 10
        // seconds.
        TV_LOG_WARNING(0, "Waiting %s second/s", argument.c_str());
        if (std::shared_ptr<CScreenshotGenerator> generator = Tour().m_Current.lock())
            generator->m_Countdown = WaitSeconds(argument);
    }
    else if (command == "snap")
    {
        TV_LOG_WARNING(0, "Taking screenshot!");
        if (std::shared_ptr<CProject> project = CProject::GetInstance())
            project->RequestScreenshot();
    }
}

void CScreenshotGenerator::Update(float frameTime)
{
    CHierarchyObject::Update(frameTime);
    STour& tour = Tour();
    if (!tour.m_Running)
        return;
    if (tour.m_Queue.empty())
    {
        RunConsoleLine("exit");
        return;
    }
    if (m_Countdown <= 0.0f)
    {
        // The gap has to be set before the command runs, because "wait" overwrites it. After
        // "snap" the countdown stays 0.1, so with updates of 0.05 the next command runs three
        // updates later; after "wait 3" on the current generator it is 3.0.
        m_Countdown = kCommandGap;
        ExecuteNextCommand();
        return;
    }
    // The bar settles at once between commands rather than sliding through the next picture.
    if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance(); inventory && inventory->IsMoving())
    {
        if (std::shared_ptr<CHierarchy> hierarchy = inventory->GetHierarchy())
            hierarchy->Update(inventory, 1.0f);
    }
    m_Countdown -= frameTime;
}

void CScreenshotGenerator::EnterLocation()
{
    CHierarchyObject::EnterLocation();
    // With a tour running, every location entered gets the pointer hidden and the inventory opened
    // and locked. The return keeps the script from starting over at each map change.
    if (Tour().m_Running)
    {
        if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor;
            cursor && cursor->IsCursorVisible(kTopCursorLevel))
            cursor->SetCursorVisible(kTopCursorLevel, false);
        if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        {
            inventory->ForceOpen();
            inventory->LockInventory(Tour().m_Current.lock());
        }
        return;
    }
    std::shared_ptr<CProject> project = CProject::GetInstance();
    if (project && project->IsGeneratingScreenshots())
        Start(kDefaultScript);
}

// The generator loaded last becomes the current one. The pointer is weak, so once that generator
// is destroyed "press" and "wait" have no effect, though their words still leave the queue.
void CScreenshotGenerator::OnLoad()
{
    CHierarchyObject::OnLoad();
    Tour().m_Current = GetSelfAs<CScreenshotGenerator>();
    m_Countdown = kLoadedCountdown;
}

bool CScreenshotGenerator::IsRunning()
{
    return Tour().m_Running;
}

const std::deque<std::string>& CScreenshotGenerator::GetQueue()
{
    return Tour().m_Queue;
}

std::shared_ptr<CScreenshotGenerator> CScreenshotGenerator::GetCurrent()
{
    return Tour().m_Current.lock();
}

void CScreenshotGenerator::SetConsoleRunner(std::function<bool(const char*)> runner)
{
    ConsoleRunner() = std::move(runner);
}

// Also forgets the current generator, so one must go through OnLoad again before "press" or "wait"
// can reach it. Countdowns of loaded generators are not touched.
void CScreenshotGenerator::ResetTour()
{
    Tour() = STour{};
}
} // namespace Tovra
