/*
 * Checks the bytes the logger puts into its text and HTML files, standard output, streams, custom
 * outputs and the debug console, and the rules that decide which of them get a line. The file and
 * sink tests make a logger through the fixture, log through free functions or macros that act on
 * the process's current logger, and read back what arrived. The LogFormat tests call the static
 * formatting functions directly and need neither logger nor folder. Much of the expected text
 * comes from snprintf with the equivalent format, an independent measure of the logger's own
 * padding and number code. Tests that compare exact times install a constant tick first.
 */
#include "platform/Source/Platform/Log.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Source/Console/ConsoleImpl.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "platform/Source/Platform/CrashGuard.h"
#include "tests/platform/LogFixture.h"

namespace Tovra::Test
{
namespace
{
// The file has to end with this after each logged line, and it may occur only there.
constexpr const char* kHtmlEnd = "</table></body></html>";
// The UTF-8 byte order mark. Tests skip its three bytes with substr(3) before they split a text
// file into lines.
constexpr const char* kBom = "\xEF\xBB\xBF";

// Builds a text file line: the file name is padded to 35 columns, the function to 45 and the
// minutes to 3. These are minimum widths, so longer names push the rest to the right. The result
// is cut at 4095 characters, so tests of longer messages compare only the tail.
std::string ExpectedLine(const char* file, int32_t line, const char* function, int32_t minutes,
                         int32_t seconds, int32_t hundredths, const char* letter, int32_t verbosity,
                         const char* message)
{
    char buffer[4096];
    std::snprintf(buffer, sizeof buffer, "[%-35s][%4d][%-45s][%3d:%02d.%02d]:%s:%d: %s", file, line, function,
                  minutes, seconds, hundredths, letter, verbosity, message);
    return buffer;
}

// getline drops each newline and yields no empty last entry, so "a\nb\n" and "a\nb" both give two
// lines. A test that cares about the final newline has to look at the text itself.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// The size test has to come first: with a tail longer than the text the subtraction would wrap
// round and compare would throw.
bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Every element opened is closed in order (void elements and the document type aside), and nothing follows
// the closing html tag: what a browser needs to show the whole document.
bool IsWellFormedHtml(const std::string& html, std::string& problem)
{
    // These have no closing tag, so they must not go onto the stack of open elements.
    static const char* const voidElements[] = {"meta", "br", "link"};
    // A stack of the elements still open, innermost last. Only markup is looked at; text between
    // tags is skipped by searching for the next '<', so an unescaped '<' in a message would be
    // read as a tag.
    std::vector<std::string> open;
    size_t at = 0;
    while ((at = html.find('<', at)) != std::string::npos)
    {
        const size_t close = html.find('>', at);
        if (close == std::string::npos)
        {
            problem = "unterminated tag at " + std::to_string(at);
            return false;
        }
        std::string tag = html.substr(at + 1, close - at - 1);
        at = close + 1;
        if (tag.empty() || tag[0] == '!')
            continue;
        const bool closing = tag[0] == '/';
        // The name ends at the first space: 'td class="file"' gives "td" and "/td" gives "td".
        // Without a space find returns npos and the whole text is kept.
        std::string name = tag.substr(closing ? 1 : 0);
        name = name.substr(0, name.find(' '));
        if (std::find(std::begin(voidElements), std::end(voidElements), name) != std::end(voidElements))
            continue;
        if (!closing)
        {
            open.push_back(name);
            continue;
        }
        // Only the innermost open element may be closed, so overlapping elements fail as well as a
        // closing tag with no partner.
        if (open.empty() || open.back() != name)
        {
            problem = "unexpected </" + name + ">";
            return false;
        }
        open.pop_back();
        // The position already stands behind the '>', so it equals the size exactly when nothing
        // follows.
        if (name == "html" && at != html.size())
        {
            problem = "text after </html>";
            return false;
        }
    }
    if (!open.empty())
    {
        problem = "<" + open.back() + "> is never closed";
        return false;
    }
    return true;
}

// 61234 ms is 1 minute, 1 second and 23 hundredths, with the last 4 ms dropped. With a start of 0
// the stamp therefore reads "[  1:01.23]".
uint32_t FixedTick()
{
    return 61234;
}

// Letters pile up over all messages, which shows their number and order, while the other fields
// hold just the latest message. Everything is copied into strings, so a test can compare it after
// the log call has returned.
class CRecordingOutput : public ILogCustomOutput
{
public:
    void Output(char letter, const char* file, int32_t line, const char*, int32_t verbosity,
                const char* message) override
    {
        letters += letter;
        lastFile = file;
        lastLine = line;
        lastVerbosity = verbosity;
        lastMessage = message;
    }
    std::string letters;
    std::string lastFile;
    int32_t lastLine = 0;
    int32_t lastVerbosity = 0;
    std::string lastMessage;
};

} // namespace

using LogFiles = CLoggerFixture;

TEST_F(LogFiles, WritesTextAndHtmlFilesIntoOutFolder)
{
    const auto logger = MakeLogger("+file +html", true);
    // The console flag is set although the configuration does not name it, because that sink is on
    // by default.
    ASSERT_EQ(logger->GetSinkFlags(), uint32_t(LogSinkFile | LogSinkHtml | LogSinkConsole));
    logger->SetTickSource(&FixedTick, 0);

    LogError("Source\\Platform\\Platform", 42, "Tovra::AsyncTask::RunAsync", 1, "first %d", 7);
    const std::string textPath = logger->GetTextFilePath();
    const std::string htmlPath = logger->GetHtmlFilePath();
    EXPECT_TRUE(std::regex_match(textPath, std::regex("out/log_[0-9]{8}_[0-9]{4}\\.txt"))) << textPath;
    // Both files share one stem; taking off the four characters of ".txt" leaves it.
    EXPECT_EQ(htmlPath, textPath.substr(0, textPath.size() - 4) + ".html");

    // Read while the logger is still alive: the document has to be complete after every line, not
    // just once the log is closed. The second row must therefore replace the closing tags written
    // after the first one.
    const std::string htmlAfterFirst = ReadFile(htmlPath);
    EXPECT_TRUE(EndsWith(htmlAfterFirst, kHtmlEnd));
    std::string problem;
    EXPECT_TRUE(IsWellFormedHtml(htmlAfterFirst, problem)) << problem;

    LogWarning("a/b/Widget.cpp", 7, "Tovra::CWidget::Draw", 3, "second & <last>");
    const std::string text = ReadFile(textPath);
    // Compared before the text is split, since the mark would otherwise count as part of the first
    // line.
    ASSERT_EQ(text.compare(0, 3, kBom), 0);
    const std::vector<std::string> lines = SplitLines(text.substr(3));
    ASSERT_EQ(lines.size(), 2u);
    // The path "Source\\Platform\\Platform" is shown as its last part, and 61234 ms as 1, 1 and
    // 23.
    EXPECT_EQ(lines[0],
              ExpectedLine("Platform", 42, "Tovra::AsyncTask::RunAsync", 1, 1, 23, "E", 1, "first 7"));
    EXPECT_EQ(lines[1],
              ExpectedLine("Widget.cpp", 7, "Tovra::CWidget::Draw", 1, 1, 23, "W", 3, "second & <last>"));
    EXPECT_EQ(text.back(), '\n');

    const std::string html = ReadFile(htmlPath);
    EXPECT_TRUE(EndsWith(html, kHtmlEnd));
    EXPECT_TRUE(IsWellFormedHtml(html, problem)) << problem;
    EXPECT_EQ(html.find('\n'), std::string::npos);
    EXPECT_EQ(html.find(kHtmlEnd), html.size() - std::strlen(kHtmlEnd)) << "closing tags left between rows";
    EXPECT_NE(html.find("<title>Log</title>"), std::string::npos);
    // The row holds the same fields as the text line but without padding: the minutes are "1", not
    // "  1". The message is escaped here, while the text file keeps "second & <last>" as it was
    // logged.
    EXPECT_NE(
        html.find("<td class=\"symbol\">[</td><td class=\"file\">Widget.cpp</td><td class=\"symbol\">][</td>"
                  "<td class=\"line\">7</td><td class=\"symbol\">][</td><td class=\"function\">"
                  "Tovra::CWidget::Draw</td><td class=\"symbol\">]</td><td class=\"symbol\">[</td>"
                  "<td class=\"time\">1<span class=\"symbol\">:</span>01<span class=\"symbol\">.</span>23"
                  "</td><td class=\"symbol\">]:</td><td class=\"kind-warning\">W</td><td class=\"symbol\">:"
                  "</td><td class=\"level\">3</td><td class=\"symbol\">:</td><td class=\"message-warning\">"
                  "second &amp; &lt;last&gt;</td></tr>"),
        std::string::npos);
}

// HTML rows have letters of their own. In a text line a debug message shows D and an assert shows
// #, so the two sets cannot share one table.
TEST_F(LogFiles, HtmlRowsShowDebugAsHashAndAssertAsI)
{
    const auto logger = MakeLogger("+html", true);
    LogDebug("f.cpp", 1, "F", 0, "debug");
    LogAssert(false, "f.cpp", 2, "F", 0, "assert");
    const std::string html = ReadFile(logger->GetHtmlFilePath());
    EXPECT_NE(html.find("<td class=\"kind-debug\">#</td>"), std::string::npos);
    EXPECT_NE(html.find("<td class=\"message-debug\">debug</td>"), std::string::npos);
    EXPECT_NE(html.find("<td class=\"kind-assert\">I</td>"), std::string::npos);
    EXPECT_NE(html.find("<td class=\"message-assert\">assert</td>"), std::string::npos);
}

TEST_F(LogFiles, WritesNoFileWithoutOutFolder)
{
    const auto logger = MakeLogger("+file +html", false);
    TV_LOG_ERROR(0, "nowhere to go");
    TV_LOG_INFO(0, "still nowhere");
    // The logger does not create the out folder itself, and it puts nothing beside it either.
    EXPECT_TRUE(FilesIn(".").empty());
    // The sink stays silent for the rest of the run even when the folder appears later.
    std::filesystem::create_directory("out");
    TV_LOG_ERROR(0, "too late");
    EXPECT_TRUE(FilesIn("out").empty());
}

TEST_F(LogFiles, SecondLogOfTheSameMinuteKeepsTheFirstFile)
{
    const auto logger = MakeLogger("+file +html", true);
    // The path is known before the first line, but the file is opened only when a line is written.
    // That gap lets the test put a file of the same name in the way.
    const std::string textPath = logger->GetTextFilePath();
    const std::string htmlPath = logger->GetHtmlFilePath();
    std::ofstream(textPath) << "earlier run\n";
    std::ofstream(htmlPath) << "earlier run\n";

    TV_LOG_INFO(0, "this run");

    EXPECT_EQ(ReadFile(textPath), "earlier run\n");
    EXPECT_EQ(ReadFile(htmlPath), "earlier run\n");
    // Asked again, because opening the file moved the logger on to a free name: "_1" goes in
    // before the extension.
    const std::string newText = logger->GetTextFilePath();
    EXPECT_EQ(newText, textPath.substr(0, textPath.size() - 4) + "_1.txt");
    EXPECT_NE(ReadFile(newText).find("this run"), std::string::npos);
    EXPECT_NE(ReadFile(logger->GetHtmlFilePath()).find("this run"), std::string::npos);
}

TEST_F(LogFiles, LongMessageReachesTextFileWhole)
{
    const auto logger = MakeLogger("+file", true);
    // Far longer than the 1024 bytes around which the printf test probes the line buffer. The
    // "|end" after it shows that the tail of the message is kept as well as its start.
    const std::string message(5000, 'x');
    TV_LOG_INFO(0, "%s|end", message.c_str());
    const std::vector<std::string> lines = SplitLines(ReadFile(logger->GetTextFilePath()).substr(3));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(EndsWith(lines[0], ": " + message + "|end"));
}

TEST_F(LogFiles, MessageBytesAreWindows1250AndEscapedInHtml)
{
    const auto logger = MakeLogger("+file +html", true);
    // Byte B9 is the letter U+0105 in Windows-1250. The text file gets its UTF-8 form, C4 85, and
    // the HTML file the reference &#261;, as 0x105 is 261. The '<' changes only in HTML.
    TV_LOG_INFO(0, "\xB9<");
    const std::string text = ReadFile(logger->GetTextFilePath());
    EXPECT_TRUE(EndsWith(text, ": \xC4\x85<\n"));
    const std::string html = ReadFile(logger->GetHtmlFilePath());
    EXPECT_NE(html.find("<td class=\"message-info\">&#261;&lt;</td>"), std::string::npos);
}

TEST_F(LogFiles, AssertWithTrueConditionWritesNothing)
{
    const auto logger = MakeLogger("+file +html", true);
    TV_LOG_ASSERT(true, 0, "never shown");
    // A condition that holds does not even open the files, so the folder is still empty.
    EXPECT_TRUE(FilesIn("out").empty());
    TV_LOG_ASSERT(1 + 1 == 3, 2, "shown");
    const std::string text = ReadFile(logger->GetTextFilePath());
    EXPECT_TRUE(EndsWith(text, "]:#:2: shown\n"));
}

TEST_F(LogFiles, LogFileNameIsRefusedOnceAFileIsOpen)
{
    const auto logger = MakeLogger("+file", true);
    ASSERT_TRUE(logger->SetLogFileName("game"));
    EXPECT_TRUE(std::regex_match(std::string(logger->GetTextFilePath()),
                                 std::regex("out/game_[0-9]{8}_[0-9]{4}\\.txt")));
    // Null is accepted and leaves the name empty, so the path starts with the underscore before
    // the date. The 13 characters after it are eight digits, an underscore and four digits.
    ASSERT_TRUE(logger->SetLogFileName(nullptr));
    EXPECT_TRUE(
        std::regex_match(std::string(logger->GetTextFilePath()), std::regex("out/_[0-9_]{13}\\.txt")));
    TV_LOG_INFO(0, "opens the file");
    const std::string opened = logger->GetTextFilePath();
    // The refusal must also leave the reported path alone, or it would no longer point to the open
    // file.
    EXPECT_FALSE(logger->SetLogFileName("other"));
    EXPECT_EQ(opened, logger->GetTextFilePath());
    EXPECT_FALSE(logger->SetLogFileName(std::string(300, 'n').c_str()));
}

TEST_F(LogFiles, LinesFromManyThreadsNeverInterleave)
{
    const auto logger = MakeLogger("+file +html", true);
    constexpr int kThreads = 4;
    constexpr int kMessages = 200;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread)
        threads.emplace_back(
            [thread]
            {
                // The thread's index goes into the line number, the message and the repeated
                // letter. A line put together from two threads would disagree with itself in at
                // least one of those places.
                for (int message = 0; message < kMessages; ++message)
                    LogInfo("t.cpp", thread, "T", 0, "thread %d message %d %s", thread, message,
                            std::string(100, char('a' + thread)).c_str());
            });
    for (std::thread& thread : threads)
        thread.join();
    const std::vector<std::string> lines = SplitLines(ReadFile(logger->GetTextFilePath()).substr(3));
    ASSERT_EQ(lines.size(), size_t(kThreads * kMessages));
    // "t.cpp" and 30 spaces fill the 35 columns of the file, "T" and 44 spaces the 45 of the
    // function. The captures are the line number, the thread in the message and the run of
    // letters.
    const std::regex form(
        "\\[t\\.cpp {30}\\]\\[   ([0-3])\\]\\[T {44}\\]\\[ {0,2}[0-9]+:[0-9]{2}\\.[0-9]{2}\\]:I:0: "
        "thread ([0-3]) message [0-9]+ ([a-d]{100})");
    for (const std::string& line : lines)
    {
        std::smatch match;
        // The whole line has to match, so a piece of another line before or after the expected
        // text fails too.
        ASSERT_TRUE(std::regex_match(line, match, form)) << line;
        EXPECT_EQ(match[1], match[2]);
        EXPECT_EQ(match[3].str(), std::string(100, char('a' + std::stoi(match[1]))));
    }
    std::string problem;
    EXPECT_TRUE(IsWellFormedHtml(ReadFile(logger->GetHtmlFilePath()), problem)) << problem;
}

// A caller of the log macros whose qualified name the lines that show one must carry.
void LogThroughTheMacrosFrom(int)
{
    // The unnamed int parameter gives the pretty function text a parameter list, which must not
    // show up in the name.
    TV_LOG_INFO(2, "through the macro");
    // Its condition holds, so the word "never" must not reach any output; the test below searches
    // for it.
    TV_LOG_ASSERT(true, 0, "never");
}

using LogSinks = CLoggerFixture;

// The macros hand the logger their caller's pretty function text; every sink that shows or receives a
// function gets the qualified name worked out of it, whichever of them is on.
TEST_F(LogSinks, MacroLinesNameTheirCallerInEverySinkThatShowsIt)
{
    const char* const name = "Tovra::Test::LogThroughTheMacrosFrom";
    const char* const configs[] = {"+file", "+html", "+debug", "+stdout", "+file +stdout +debug"};
    for (const char* config : configs)
    {
        // Several configurations write files within the same folder, possibly in the same minute,
        // so each round asks its own logger for the path.
        const auto logger = MakeLogger(config, true);
        std::string received;
        struct CFunctionOutput : ILogCustomOutput
        {
            // Points to a string of the loop body, which outlives the calls made while this output
            // is attached.
            std::string* functions;
            void Output(char, const char*, int32_t, const char* function, int32_t, const char*) override
            {
                *functions += std::string(function) + ";";
            }
        };
        const auto functions = std::make_shared<CFunctionOutput>();
        functions->functions = &received;
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        LogThroughTheMacrosFrom(0);
        // Attached between the two calls and only with "+stdout", whose lines show no function.
        // The first call thus runs with nothing that wants a name, the second with something that
        // does, and exactly one name must arrive.
        if (std::string(config) == "+stdout")
            logger->AddCustomOutput(functions);
        LogThroughTheMacrosFrom(0);
        const std::string standardOutput = testing::internal::GetCapturedStdout();
        const std::string standardError = testing::internal::GetCapturedStderr();
        logger->RemoveCustomOutput(functions);
        const uint32_t flags = logger->GetSinkFlags();
        // The name has 36 characters, so nine spaces fill its column. A name longer than 45 would
        // make the subtraction wrap round.
        const std::string shown = std::string("[") + name + std::string(45 - std::strlen(name), ' ') + "]";
        if (flags & LogSinkFile)
        {
            const std::string text = ReadFile(logger->GetTextFilePath());
            // No constant tick is installed here, so the hundredths are left open and only the
            // start of the stamp is compared.
            EXPECT_NE(text.find(shown + "[  0:00."), std::string::npos) << config << "\n" << text;
        }
        if (flags & LogSinkHtml)
        {
            const std::string html = ReadFile(logger->GetHtmlFilePath());
            EXPECT_NE(html.find(std::string("<td class=\"function\">") + name + "</td>"), std::string::npos)
                << config;
        }
        if (flags & LogSinkDebug)
        {
            // The debug sink writes to standard error and shows the location, unlike standard
            // output.
            EXPECT_NE(standardError.find(shown), std::string::npos) << config << "\n" << standardError;
        }
        if (flags & LogSinkStdout)
        {
            EXPECT_NE(standardOutput.find(":I:2: through the macro\n"), std::string::npos) << config;
        }
        if (std::string(config) == "+stdout")
        {
            EXPECT_EQ(received, std::string(name) + ";") << "a custom output receives the name";
        }
        // Both searches have to fail. npos is the largest size_t, so the sum wraps round, and the
        // product on the right wraps to the same value.
        EXPECT_EQ(standardOutput.find("never") + standardError.find("never"), 2 * std::string::npos);
    }
}

TEST_F(LogSinks, ConfigWordsSwitchSinksInOrder)
{
    // Words are separated by white space and applied from left to right, so a later word wins:
    // "+stdout +file -stdout" ends with the file and console sinks. A word without a sign, in
    // capitals, with another sign or with an unknown name changes nothing, and the words after it
    // still count.
    const struct
    {
        const char* config;
        uint32_t flags;
    } cases[] = {
        // The process's debug console exists, so its sink is on unless a word turns it off.
        {"+all -html", LogSinkAll & ~uint32_t(LogSinkHtml)},
        {"-console", 0},
        {"file", LogSinkConsole},
        {"+FILE", LogSinkConsole},
        {" \t+file +stdout\r\n", LogSinkFile | LogSinkStdout | LogSinkConsole},
        {"+stdout  +file -stdout", LogSinkFile | LogSinkConsole},
        {"-all +debug", LogSinkDebug},
        {"+stream *html +nothing", LogSinkStream | LogSinkConsole},
        {"", LogSinkConsole},
    };
    for (const auto& row : cases)
    {
        // No out folder is made: the flags tell which sinks were asked for, not whether a file
        // could be opened.
        const auto logger = MakeLogger(row.config, false);
        EXPECT_EQ(logger->GetSinkFlags(), row.flags) << '"' << row.config << '"';
    }
    // An unset variable gives the same flags as an empty one.
    EXPECT_EQ(MakeLogger(nullptr, false)->GetSinkFlags(), uint32_t(LogSinkConsole));
}

// What skips work for an unread log asks IsLogRead: it must follow every change of the process's logger that
// decides whether a line reaches anything, and no other logger's.
TEST_F(LogSinks, IsLogReadFollowsTheProcessLoggersSinksAndOutputs)
{
    Internal::ResetLogger();
    // While the configuration is unknown the answer has to be yes, or a caller could skip work for
    // a log that turns out to be read.
    EXPECT_TRUE(IsLogRead()) << "no logger made yet: its configuration is not known";
    const auto logger = MakeLogger("-all", false);
    EXPECT_FALSE(IsLogRead());
    const auto output = std::make_shared<CRecordingOutput>();
    logger->AddCustomOutput(output);
    // All sinks are off, so the custom output alone makes the difference.
    EXPECT_TRUE(IsLogRead());
    logger->RemoveCustomOutput(output);
    EXPECT_FALSE(IsLogRead());
    logger->SetSinkFlags(LogSinkStdout);
    EXPECT_TRUE(IsLogRead());
    logger->SetSinkFlags(0);
    EXPECT_FALSE(IsLogRead());
    // The words change the flags that are set now, here 0, rather than starting from the defaults.
    // The stream flag counts as read even though no stream is attached.
    logger->ApplyLogConfig("+stream");
    EXPECT_TRUE(IsLogRead());
    logger->ApplyLogConfig("-stream");
    EXPECT_FALSE(IsLogRead());

    Internal::ResetLogger();
    EXPECT_TRUE(IsLogRead());
    const auto next = MakeLogger("+file", false);
    EXPECT_TRUE(IsLogRead());
    next->SetSinkFlags(0);
    // The old logger is kept alive by this test's pointer. Its sinks and outputs may change, but
    // the answer must keep to the new one, which has nothing on.
    logger->SetSinkFlags(LogSinkAll);
    logger->AddCustomOutput(output);
    EXPECT_FALSE(IsLogRead()) << "a logger that is no longer the process's reads nothing of what is logged";
}

TEST_F(LogSinks, StdoutAndStreamsReceiveTheLineWithoutItsLocation)
{
    const auto logger = MakeLogger("+stdout +stream", false);
    logger->SetTickSource(&FixedTick, 0);
    const std::shared_ptr<IStream> memory = MemoryStream::Create();
    const std::shared_ptr<IStreamWriter> writer = StreamWriter::Create(memory);
    ASSERT_TRUE(writer);
    // The logger is handed a plain pointer, so the writer is held here until it has been removed
    // again.
    logger->AddOutputStream(writer.get());
    // Copies everything the memory stream holds at the time of the call, so a later call shows
    // whether anything was added.
    const auto written = [&memory]
    { return std::string(reinterpret_cast<const char*>(memory->GetData()), memory->GetSize()); };
    testing::internal::CaptureStdout();
    LogInfo("dir/File.cpp", 12, "Tovra::F", 4, "hello %s", "there");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[  1:01.23]:I:4: hello there\n");
    EXPECT_EQ(written(), "[  1:01.23]:I:4: hello there\n");
    logger->RemoveOutputStream(writer.get());
    LogInfo("dir/File.cpp", 12, "Tovra::F", 4, "unseen");
    // The text is the same as before: once removed, the stream gets no further lines although its
    // sink is still on.
    EXPECT_EQ(written(), "[  1:01.23]:I:4: hello there\n");
}

// Standard output that is no terminal gets its lines many to a write, and none of them is lost or written
// twice: an error line writes out what gathered before it, a forked child that writes its own output does not
// repeat its parent's, and a process killed by a fatal signal writes what it gathered before it ends. Each
// case runs in a child whose standard output is a file; it tells how large the file was once it had logged.
TEST_F(LogSinks, StandardOutputThatIsNoTerminalGathersLinesAndLosesNone)
{
    enum class EEnd
    {
        Exit,
        ChildWritesToo,
        KilledByAFatalSignal,
    };
    // The output column is the whole file after the child has ended, in the short form made below.
    // The last column says whether anything had reached the file when the child measured it. In
    // the fork row the parent's lines stand before the child's, so they must be in the file by the
    // time the child's line is written.
    const struct
    {
        const char* name;
        bool errorLine;
        EEnd end;
        const char* output;
        bool writtenBeforeTheEnd;
    } cases[] = {
        {"gathered", false, EEnd::Exit, "i:first\ni:second\n", false},
        {"error", true, EEnd::Exit, "i:first\ni:second\ne:third\n", true},
        {"fork", false, EEnd::ChildWritesToo, "i:first\ni:second\ne:child\n", true},
        {"killed", false, EEnd::KilledByAFatalSignal, "i:first\ni:second\n", false},
        {"killed after an error", true, EEnd::KilledByAFatalSignal, "i:first\ni:second\ne:third\n", true},
    };
    const auto shown = [](const std::string& output)
    {
        // "[  0:00.00]:I:0: first" as "i:first", so that a case reads as what it logged.
        std::string lines;
        for (const std::string& line : SplitLines(output))
        {
            // In "[  0:00.00]:I:0: first" the "]:" is at 10, the letter at 12 and the message at
            // 17, hence the offsets 2 and 7. They hold for verbosities of one digit. A line
            // without a stamp comes out behind a '?' and matches no row.
            const size_t letter = line.find("]:");
            lines += letter == std::string::npos ? "?" + line
                                                 : std::string(1, char(std::tolower(line[letter + 2])));
            lines += ":" + (line.size() > letter + 7 ? line.substr(letter + 7) : std::string()) + "\n";
        }
        return lines;
    };
    for (const auto& row : cases)
    {
        const std::string path =
            std::filesystem::absolute(std::string("stdout ") + row.name + ".txt").string();
        // Carries one number, the file size, from the child to the test. Its arrival also tells
        // the test that the child has finished logging.
        int sizes[2];
        ASSERT_EQ(pipe(sizes), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child has to leave through _exit on every path. If it returned, it would go on
        // running the remaining tests as a second copy of the process.
        if (child == 0)
        {
            close(sizes[0]);
            const int output = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int quiet = open("/dev/null", O_WRONLY);
            // Exit codes 10, 11 and 12 mark the setup step that failed; the status check in the
            // parent then shows which one it was.
            if (output < 0 || quiet < 0 || dup2(output, STDOUT_FILENO) < 0 || dup2(quiet, STDERR_FILENO) < 0)
                _exit(10);
            setenv("TV_LOG_CONFIG", "+stdout", 1);
            // Reset after the redirection, so that the new logger is made when standard output is
            // already a file.
            Internal::ResetLogger();
            if (!GetLogger())
                _exit(11);
            InstallCrashGuard();
            LogInfo("f.cpp", 1, "F", 0, "first");
            LogInfo("f.cpp", 2, "F", 0, "second");
            if (row.errorLine)
                LogError("f.cpp", 3, "F", 0, "third");
            if (row.end == EEnd::ChildWritesToo)
            {
                // The grandchild logs an error and leaves through _exit, which flushes nothing, so
                // its line has to be written out by the log call itself.
                const pid_t grandchild = fork();
                if (grandchild == 0)
                {
                    LogError("f.cpp", 4, "F", 0, "child");
                    _exit(0);
                }
                // Waiting first makes sure that the grandchild's line is included in the size
                // measured below.
                int status = 0;
                if (grandchild < 0 || waitpid(grandchild, &status, 0) != grandchild)
                    _exit(12);
            }
            // Counts only what has reached the file; lines still gathered in the process do not
            // show.
            struct stat written{};
            fstat(STDOUT_FILENO, &written);
            const int64_t size = written.st_size;
            (void)!write(sizes[1], &size, sizeof size);
            close(sizes[1]);
            // Waits for the signal from the parent. The loop is needed because pause returns after
            // any signal whose handler returns.
            if (row.end == EEnd::KilledByAFatalSignal)
                for (;;)
                    pause();
            std::fflush(stdout); // what exit does after the handlers; exit itself would run the test's
            _exit(0);
        }
        // Must be closed before the read: with the test's own write end open, a child that died
        // early would leave the read waiting instead of ending it.
        close(sizes[1]);
        int64_t sizeBeforeTheEnd = -1;
        const bool told =
            read(sizes[0], &sizeBeforeTheEnd, sizeof sizeBeforeTheEnd) == sizeof sizeBeforeTheEnd;
        close(sizes[0]);
        // Sent only after the size has arrived, so the lines are already logged when the signal
        // strikes.
        if (row.end == EEnd::KilledByAFatalSignal)
            kill(child, SIGSEGV);
        int status = 0;
        ASSERT_TRUE(WaitForChild(child, status, 20000)) << row.name;
        ASSERT_TRUE(told) << row.name;
        // This holds for the killed children too: the crash guard turns the fatal signal into an
        // exit with CrashExitCode.
        ASSERT_TRUE(WIFEXITED(status)) << row.name;
        EXPECT_EQ(WEXITSTATUS(status), row.end == EEnd::KilledByAFatalSignal ? CrashExitCode : 0) << row.name;
        const std::string output = ReadFile(path);
        EXPECT_EQ(shown(output), row.output) << row.name;
        // Only whether anything was written is compared, since the exact size depends on the
        // stamps. The start value of -1 counts as nothing written.
        EXPECT_EQ(sizeBeforeTheEnd > 0, row.writtenBeforeTheEnd) << row.name << ": " << sizeBeforeTheEnd;
    }
}

TEST_F(LogSinks, CustomOutputsReceiveEveryMessageWhateverTheFlags)
{
    // Only the console sink is on here; custom outputs have no flag of their own and are served
    // regardless.
    const auto logger = MakeLogger(nullptr, false);
    const auto output = std::make_shared<CRecordingOutput>();
    logger->AddCustomOutput(output);
    LogError("a\\b.cpp", 1, "F", 0, "e");
    LogWarning("a\\b.cpp", 2, "F", 0, "w");
    LogInfo("a\\b.cpp", 3, "F", 0, "i");
    LogDebug("a\\b.cpp", 4, "F", 0, "d");
    LogAssert(false, "a\\b.cpp", 5, "F", 9, "a %d", 1);
    LogAssert(true, "a\\b.cpp", 6, "F", 0, "never");
    // A third set of letters: information arrives as m, debug as t and a failed assert as a. The
    // assert whose condition holds adds nothing.
    EXPECT_EQ(output->letters, "ewmta");
    // The path is passed on whole, where the text line would show only "b.cpp".
    EXPECT_EQ(output->lastFile, "a\\b.cpp");
    EXPECT_EQ(output->lastLine, 5);
    EXPECT_EQ(output->lastVerbosity, 9);
    EXPECT_EQ(output->lastMessage, "a 1");
    logger->RemoveCustomOutput(output);
    LogError("x", 1, "F", 0, "e");
    EXPECT_EQ(output->letters, "ewmta");
}

// The format is the second parameter and its arguments start at the third, so the compiler can
// check calls as it does for printf.
void LogWithPrefix(const char* prefix, const char* format, ...) TV_PRINTF_FORMAT(2, 3);

void LogWithPrefix(const char* prefix, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // Logged as a warning, so that the recorded letter w tells a prefixed line from the plain
    // information line before it.
    LogPrefixedV(LogLevelWarning, "f.cpp", 2, Internal::SCallerFunction{"void F()"}, 0, prefix, format, args);
    va_end(args);
}

// The logger writes the usual conversions itself and leaves the rest to vsnprintf: either way a message has
// printf's bytes, also where a format mixes both kinds (the arguments read again from the first), where a
// number is at its widest and where the text only just fits or just overflows the line buffer. A prefixed
// line is the prefix and then those bytes, whether the prefix is short or takes most of the buffer.
TEST_F(LogSinks, MessagesHaveTheBytesOfTheirPrintfFormat)
{
    const auto logger = MakeLogger(nullptr, false);
    const auto output = std::make_shared<CRecordingOutput>();
    logger->AddCustomOutput(output);
    // Null only at run time, so the compiler does not warn about the call it is passed to.
    const char* const none = std::getenv("TV_LOG_TEST_NO_SUCH_VARIABLE");
    // With the "!" added below, these give messages of 1022 and 1023 characters; the second takes
    // 1024 bytes with its terminator.
    const std::string fits(1023 - 2, 'f');
    const std::string over(1024 - 2, 'o');
    const std::string longer(3000, 'l');
    // None, a short one, two on either side of half of 1024, and one that is longer than 1024 by
    // itself.
    const std::vector<std::string> prefixes{"", "Part: ", std::string(511, 'p'), std::string(512, 'q'),
                                            std::string(1500, 'r')};
    int rows = 0;
// Each use logs one plain line and one for each of the five prefixes. The arguments are evaluated
// anew for every call, so they must have no side effects. The expected text has to stay below 4096
// characters, or snprintf would cut it.
#define TV_EXPECT_AS_PRINTF(...)                                                                             \
    do                                                                                                       \
    {                                                                                                        \
        char expected[4096];                                                                                 \
        std::snprintf(expected, sizeof expected, __VA_ARGS__);                                               \
        LogInfo("f.cpp", 1, "F", 0, __VA_ARGS__);                                                            \
        EXPECT_EQ(output->lastMessage, expected) << #__VA_ARGS__;                                            \
        for (const std::string& prefix : prefixes)                                                           \
        {                                                                                                    \
            LogWithPrefix(prefix.c_str(), __VA_ARGS__);                                                      \
            EXPECT_EQ(output->lastMessage, prefix + expected) << prefix.size() << ": " << #__VA_ARGS__;      \
            EXPECT_EQ(output->letters.back(), 'w');                                                          \
        }                                                                                                    \
        ++rows;                                                                                              \
    } while (false)
    TV_EXPECT_AS_PRINTF("plain text, no conversion");
    // A '%' that comes from an argument or from "%%" has to survive as text, so the finished
    // message must not be read as a format again.
    TV_EXPECT_AS_PRINTF("%s|%s|%c%c|100%%", "a", "", 'x', '%');
    // Whatever the library prints for a null string, the logger has to print the same.
    TV_EXPECT_AS_PRINTF("[%s]", none);
    // The smallest value has no positive counterpart in its own type, so a digit writer cannot
    // simply negate it.
    TV_EXPECT_AS_PRINTF("%d %i %d %d", 0, -7, INT32_MIN, INT32_MAX);
    TV_EXPECT_AS_PRINTF("%u %u", 0u, UINT32_MAX);
    TV_EXPECT_AS_PRINTF("%ld %lu %lld %llu", LONG_MIN, ULONG_MAX, LLONG_MIN, ULLONG_MAX);
    TV_EXPECT_AS_PRINTF("%zu %zd %zu", SIZE_MAX, static_cast<ssize_t>(-3), sizeof(int));
    // A conversion of flags, width, precision or another letter after plain ones.
    TV_EXPECT_AS_PRINTF("%s %d then %5d|%-4s|%02d|%x|%.2f|%hd", "a", 1, 42, "b", 7, 255u, 1.5, short{-2});
    TV_EXPECT_AS_PRINTF("%d%s%u then %+d %08X", -1, "z", 3u, 5, 0xBEEFu);
    TV_EXPECT_AS_PRINTF("%s!", fits.c_str());
    TV_EXPECT_AS_PRINTF("%s!", over.c_str());
    // Five digits and 3000 letters: the overflow comes in a later conversion, after part of the
    // message has been written.
    TV_EXPECT_AS_PRINTF("%d%s", 12345, longer.c_str());
    // 1021 letters and three digits make 1024 characters, so here it is the number that reaches
    // the limit.
    TV_EXPECT_AS_PRINTF("%s%d", fits.c_str(), 123);
#undef TV_EXPECT_AS_PRINTF
    // Six lines for each use, all recorded: no message was lost, and none arrived twice because
    // its arguments were read again.
    EXPECT_EQ(output->letters.size(), static_cast<size_t>(rows) * (prefixes.size() + 1));
    logger->RemoveCustomOutput(output);
}

TEST(LogFormat, TimeFieldCountsFromLoggerStart)
{
    // Minutes do not turn into hours, so an hour reads "60:00.00", and the field grows beyond
    // three digits when it has to. The largest tick is 71582 minutes and 47295 ms, shown as 47.29
    // because the hundredths are cut, not rounded.
    const struct
    {
        uint32_t elapsedMs;
        const char* time;
    } cases[] = {
        {0, "[  0:00.00]"},       {61234, "[  1:01.23]"},     {59999, "[  0:59.99]"},
        {3600000, "[ 60:00.00]"}, {60000000, "[1000:00.00]"}, {4294967295u, "[71582:47.29]"},
    };
    for (const auto& row : cases)
    {
        std::string text;
        size_t prefixLength = 0;
        LoggerImpl::FormatTextLine(text, prefixLength, "f", 1, "g", row.elapsedMs, LogLevelInfo, 0, "m");
        EXPECT_EQ(text.substr(prefixLength), std::string(row.time) + ":I:0: m") << row.elapsedMs;
        // The prefix is "[", 35 columns, "][", 4, "][", 45 and "]", 90 characters in all. Its
        // length is where the shorter line for standard output and streams begins.
        EXPECT_EQ(prefixLength, 1 + 35 + 2 + 4 + 2 + 45 + 1u);
    }
}

// The stamp's bytes are those of "[%3d:%02d.%02d]:%s:%d: ": every width of the minutes, the level letters
// (a level out of range shows as information) and verbosities of every sign and length.
TEST(LogFormat, StampHasTheBytesOfItsPrintfFormat)
{
    // Mostly pairs around the points where a field changes: 9 and 10 ms for the first hundredth,
    // 999 and 1000 for the second, 599999 and 600000 for the step from 9 to 10 minutes, 59999999
    // and 60000000 for that from 999 to 1000.
    const uint32_t times[] = {0,       9,        10,       999,      1000,      59999,     599999,
                              600000,  6300000,  5999999,  59999999, 60000000,  599999999, 4294967295u};
    const int32_t levels[] = {-1, LogLevelError, LogLevelWarning, LogLevelInfo, LogLevelDebug, LogLevelAssert,
                              99};
    const int32_t verbosities[] = {INT32_MIN, -10, -1, 0, 7, 9, 10, 123456, INT32_MAX};
    // Indexed by level, so the order has to follow the LogLevel values.
    const char* const letters[] = {"E", "W", "I", "D", "#"};
    for (const uint32_t elapsed : times)
        for (const int32_t level : levels)
            for (const int32_t verbosity : verbosities)
            {
                const int32_t shown = level < 0 || level > LogLevelAssert ? LogLevelInfo : level;
                char expected[96];
                std::snprintf(expected, sizeof expected, "[%3d:%02d.%02d]:%s:%d: m",
                              static_cast<int>(elapsed / 60000), static_cast<int>(elapsed / 1000 % 60),
                              static_cast<int>(elapsed / 10 % 100), letters[shown], verbosity);
                std::string text;
                size_t prefixLength = 0;
                LoggerImpl::FormatTextLine(text, prefixLength, "f", 1, "g", elapsed, level, verbosity, "m");
                // Stops at the first difference; the loops make 14 * 7 * 9 = 882 combinations, and
                // one mistake could otherwise report hundreds of failures.
                ASSERT_EQ(text.substr(prefixLength), expected) << elapsed << " " << level << " " << verbosity;
            }
}

// The location prefix has the bytes of "[%-35s][%4d][%-45s]": names shorter, as long as and longer than their
// columns (never cut), line numbers of every width and sign.
TEST(LogFormat, LocationPrefixHasTheBytesOfItsPrintfFormat)
{
    // Longer than both columns, so neither name is padded and the prefix grows instead of losing
    // characters.
    const std::string longName(50, 'n');
    const struct
    {
        const char* file;
        int32_t line;
        const char* function;
    } cases[] = {
        {"a.cpp", 1, "F"},
        {"", 0, ""},
        {"dir/sub\\Deep.cpp", -7, "Tovra::CClass::Function"},
        {"12345678901234567890123456789012345", 9999, "123456789012345678901234567890123456789012345"},
        {longName.c_str(), 12345, longName.c_str()},
        {"x", INT32_MIN, "y"},
        {"x", INT32_MAX, "y"},
    };
    for (const auto& row : cases)
    {
        char expected[256];
        std::snprintf(expected, sizeof expected, "[%-35s][%4d][%-45s]", LoggerImpl::BaseName(row.file),
                      row.line, row.function);
        // Old content shows that the formatter replaces the string rather than adding to it.
        std::string text = "left from before";
        size_t prefixLength = 0;
        LoggerImpl::FormatTextLine(text, prefixLength, row.file, row.line, row.function, 0, LogLevelInfo, 0,
                                   "m");
        // The file is reduced to its base name while the function is shown exactly as passed;
        // taking the name out of a pretty text happens elsewhere.
        EXPECT_EQ(text.substr(0, prefixLength), expected) << row.file << " " << row.line;
        EXPECT_EQ(text.substr(prefixLength), "[  0:00.00]:I:0: m");
    }
}

TEST(LogFormat, SourceFileShowsItsBaseName)
{
    // Both separators count, whichever comes last. A path that ends in one has an empty base name,
    // and a path without any is returned whole.
    const struct
    {
        const char* path;
        const char* base;
    } cases[] = {
        {"a/b\\c", "c"}, {"name", "name"}, {"Source\\Platform\\Platform", "Platform"}, {"dir/", ""}, {"", ""},
    };
    for (const auto& row : cases)
        EXPECT_STREQ(LoggerImpl::BaseName(row.path), row.base) << row.path;
}

TEST(LogFormat, QualifiedFunctionNameDropsReturnTypeParametersAndQualifiers)
{
    // The hard part is telling which spaces, brackets and parentheses belong to the name. Those in
    // a return type such as "std::map<int, std::vector<int> >" do not end it, template arguments
    // of a class are dropped, yet operator<, operator() and operator bool keep theirs. A lambda
    // takes the name of the function around it.
    const struct
    {
        const char* pretty;
        const char* name;
    } cases[] = {
        {"virtual bool Tovra::A::B(int) const", "Tovra::A::B"},
        {"void Tovra::AsyncTask::RunAsync()", "Tovra::AsyncTask::RunAsync"},
        {"int main(int, char**)", "main"},
        {"Tovra::CWidget::CWidget()", "Tovra::CWidget::CWidget"},
        {"Tovra::CWidget::~CWidget()", "Tovra::CWidget::~CWidget"},
        {"static std::shared_ptr<Tovra::LoggerImpl> Tovra::GetLogger()", "Tovra::GetLogger"},
        {"std::map<int, std::vector<int> > Tovra::A::Map(const std::pair<int, int>&)", "Tovra::A::Map"},
        {"const char* Tovra::A::Name() const", "Tovra::A::Name"},
        {"T Tovra::Box<T>::Get() [with T = int]", "Tovra::Box::Get"},
        {"bool Tovra::A::operator==(const Tovra::A&) const", "Tovra::A::operator=="},
        {"bool Tovra::A::operator<(const Tovra::A&) const", "Tovra::A::operator<"},
        {"Tovra::A& Tovra::A::operator<<=(int)", "Tovra::A::operator<<="},
        {"void Tovra::A::operator()(int)", "Tovra::A::operator()"},
        {"Tovra::A::operator bool() const", "Tovra::A::operator bool"},
        {"void* Tovra::A::operator new(size_t)", "Tovra::A::operator new"},
        {"void {anonymous}::Helper()", "{anonymous}::Helper"},
        {"Tovra::Test()::<lambda(int)>", "Tovra::Test"},
        {"Name", "Name"},
        {"", ""},
    };
    for (const auto& row : cases)
        EXPECT_STREQ(Internal::QualifiedFunctionName(row.pretty), row.name) << row.pretty;
    // Null is allowed and gives an empty string, so callers need no check of their own.
    EXPECT_STREQ(Internal::QualifiedFunctionName(nullptr), "");
}

// Names are kept by the text's address: other text at the same address, asked again and again and mixed
// with many other functions' texts, still gets its own name.
TEST(LogFormat, QualifiedFunctionNameFollowsTheTextAtAnAddress)
{
    // The same array holds three different texts in turn, so the address stays while the name has
    // to change.
    char reused[64] = "void Tovra::One::First(int)";
    EXPECT_STREQ(Internal::QualifiedFunctionName(reused), "Tovra::One::First");
    std::strcpy(reused, "bool Tovra::Two::Second() const");
    EXPECT_STREQ(Internal::QualifiedFunctionName(reused), "Tovra::Two::Second");
    std::vector<std::string> texts;
    // All texts are in place before the first lookup, so their addresses stay fixed through the
    // three rounds. In later rounds a name may be kept from before or worked out again; the answer
    // has to be the same.
    for (int i = 0; i < 300; ++i)
        texts.push_back("void Tovra::F" + std::to_string(i) + "::Run(int) [with T = int]");
    for (int round = 0; round < 3; ++round)
    {
        for (size_t i = 0; i < texts.size(); ++i)
        {
            ASSERT_EQ(Internal::QualifiedFunctionName(texts[i].c_str()), "Tovra::F" + std::to_string(i) + "::Run");
            // Asked between all the others, so this text competes with 300 more for whatever room
            // the kept names have.
            ASSERT_STREQ(Internal::QualifiedFunctionName(reused), "Tovra::Two::Second");
        }
    }
    std::strcpy(reused, "Tovra::Three::Three()");
    EXPECT_STREQ(Internal::QualifiedFunctionName(reused), "Tovra::Three::Three");
}

TEST(LogFormat, QualifiedFunctionNameBufferBelongsToEachThread)
{
    const char* mine = Internal::QualifiedFunctionName("void Tovra::Mine()");
    std::string other;
    // Copied into a string inside the thread, as the buffer ends with its thread. The first
    // pointer, taken on the main thread, must still show its own name afterwards.
    std::thread([&other] { other = Internal::QualifiedFunctionName("void Tovra::Other::Name()"); }).join();
    EXPECT_STREQ(mine, "Tovra::Mine");
    EXPECT_EQ(other, "Tovra::Other::Name");
}

// The logger is read without a lock: threads that log while it is replaced over and over each write through a
// logger that lives until their line is done (the sanitizer build sees one freed under them), and threads that
// ask at once for a logger that is not made yet all get the same one.
TEST_F(LogFiles, ReplacedWhileOtherThreadsLogAndMadeOnceWhenAskedAtOnce)
{
    // No out folder is needed: only the stream and console sinks are on, so the threads are busy
    // with lines and not with files.
    MakeLogger("+stream", false);
    constexpr int kThreads = 3;
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread)
        threads.emplace_back(
            [&stop, &written, thread]
            {
                while (!stop.load())
                {
                    LogInfo("t.cpp", thread, "T", 0, "line %d", thread);
                    // Counted after the call returns, so the number stands for finished lines.
                    written.fetch_add(1);
                }
            });
    // On a loaded machine the replacements could all be done before a thread got its first line out.
    while (written.load() < kThreads)
        std::this_thread::yield();
    for (int replacement = 0; replacement < 200; ++replacement)
    {
        Internal::ResetLogger();
        // Makes the next logger here; the logging threads may be asking for one at the same
        // moment.
        ASSERT_TRUE(GetLogger());
    }
    stop = true;
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_GT(written.load(), 0);

    for (int round = 0; round < 20; ++round)
    {
        Internal::ResetLogger();
        // A starting gate: each thread spins until all three have arrived, so that their requests
        // fall together right after the reset.
        std::atomic<int> ready{0};
        std::shared_ptr<LoggerImpl> seen[kThreads];
        threads.clear();
        for (int thread = 0; thread < kThreads; ++thread)
            threads.emplace_back(
                [&ready, &seen, thread]
                {
                    ready.fetch_add(1);
                    while (ready.load() < kThreads)
                    {
                    }
                    // Each thread writes only its own slot and the slots are read after the join,
                    // so they need no lock.
                    seen[thread] = GetLogger();
                });
        for (std::thread& thread : threads)
            thread.join();
        for (int thread = 0; thread < kThreads; ++thread)
        {
            ASSERT_TRUE(seen[thread]);
            EXPECT_EQ(seen[thread], GetLogger()) << "round " << round << " thread " << thread;
        }
    }
}

// The debug console's line starts with the stamp the logger wrote for the text line where there is one (the
// logger's clock), and shows the message's own bytes, cut to the console's limit; with no text line written
// the console writes a stamp of its own.
// The console's times are the logger's whichever other sinks are on: alone, it once stamped its lines with
// the machine's clock, and a headless run's console text changed from run to run.
TEST_F(LogFiles, ConsoleLineTakesTheLoggersStampAndKeepsTheMessagesBytes)
{
    // Has to be longer than the console's limit, or the cut line expected below would not be
    // reached.
    const std::string longMessage(2000, 'x');
    const char* const configs[] = {
        "+file",   // the line with its source prefix
        "+stream", // the tail alone
        "",        // the console alone
    };
    for (const char* config : configs)
    {
        const auto logger = MakeLogger(config, true);
        ASSERT_TRUE(logger->GetSinkFlags() & LogSinkConsole) << config;
        logger->SetTickSource(&FixedTick, 0);
        const std::shared_ptr<ConsoleImpl> console = GetConsole();
        ASSERT_TRUE(console);

        // Byte E9 has to arrive unchanged; the console gets the message as logged, where the text
        // file would convert it to UTF-8.
        LogWarning("a/b.cpp", 7, "F", 3, "caf\xE9 %d", 5);
        std::string text = console->GetText();
        // Only the end is compared, because the console's text can still hold lines from earlier
        // rounds.
        EXPECT_TRUE(EndsWith(text, "[  1:01.23]:W:3: caf\xE9 5\r\n")) << config;

        LogError("a/b.cpp", 8, "F", 12, "%s", longMessage.c_str());
        text = console->GetText();
        // The limit applies to the message alone: kMessageLength - 1 characters of it remain, and
        // the stamp and the line end come on top.
        const std::string cut =
            "[  1:01.23]:E:12: " + std::string(ConsoleImpl::kMessageLength - 1, 'x') + "\r\n";
        EXPECT_TRUE(EndsWith(text, cut)) << config;
    }
}
} // namespace Tovra::Test
