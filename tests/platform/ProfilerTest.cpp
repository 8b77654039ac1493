/*
 * Drives the profiler with a clock moved by hand and compares the lines its report writes to the
 * log with lines printf builds here. The fixture attaches a collector to the logger; a test opens
 * and closes samples, calls ReportImpl, which writes the call tree and then the flat table, and
 * reads the collected messages in order. A report starts the profiler over, so tests that report
 * twice clear the collector in between. The tests with worker threads or the scope macro check
 * names, counts and nesting, not times.
 */
#include "platform/Source/Profiler/Profiler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "platform/Source/Threads/Thread.h"
#include "tests/platform/LogFixture.h"

namespace Tovra::Test
{
namespace
{
// The profiler's clock in these tests: one tick a millisecond, moved by hand.
int64_t g_FakeCounter = 0;
int64_t FakeCounter()
{
    return g_FakeCounter;
}
// At 1000 ticks a second the report's milliseconds equal the ticks, so expected times are written
// as plain tick counts.
constexpr int64_t kFakeFrequency = 1000;

struct SLogLine
{
    std::string file;
    std::string function;
    int32_t verbosity;
    std::string message;
};

// Keeps the lines in order of arrival, so tests can address report lines by index. It takes no
// lock: the tests read and clear it between reports.
class CLineCollector : public ILogCustomOutput
{
public:
    void Output(char, const char* file, int32_t, const char* function, int32_t verbosity,
                const char* message) override
    {
        lines.push_back({file, function, verbosity, message});
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        for (const SLogLine& line : lines)
            messages.push_back(line.message);
        return messages;
    }
    std::vector<SLogLine> lines;
};

// Builds a tree line with the real printf as the reference. The label brings its own indentation,
// two spaces a level; one longer than 45 characters is not cut but pushes the later columns right.
std::string TreeLine(const std::string& label, double parent, double totalMs, double averageMs, int32_t hits,
                     double global)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%-45s: %6.2f%% # %10.2fms # %10.2fms # %8d hits # %6.2f%% global",
                  label.c_str(), parent, totalMs, averageMs, hits, global);
    return buffer;
}

// Builds a line of the flat table. The inclusive columns are total minus exclusive: Update with 60
// ms total and 10 exclusive gives 50 ms, and 30% less 5% gives 25%. The average divides by hits,
// so pass at least 1.
std::string FlatLine(const char* name, double totalPercent, double exclusivePercent, double totalMs,
                     double exclusiveMs, int32_t hits)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer,
                  "%-45s: %6.2f%% # %6.2f%% # %6.2f%% # %10.2fms # %10.2fms # %10.2fms # %10.2fms # %8d hits",
                  name, totalPercent, exclusivePercent, totalPercent - exclusivePercent, totalMs, exclusiveMs,
                  totalMs - exclusiveMs, totalMs / hits, hits);
    return buffer;
}

void Sample(ProfilerDetails::ProfilerImpl& profiler, const char* name, int64_t ticks)
{
    profiler.BeginSample(name);
    g_FakeCounter += ticks;
    profiler.EndSample();
}
} // namespace

class ProfilerReport : public CLoggerFixture
{
protected:
    void SetUp() override
    {
        // The clock goes back to 1000 after the base set-up, so no test depends on the ticks an
        // earlier one spent.
        CLoggerFixture::SetUp();
        g_FakeCounter = 1000;
        m_Collector = std::make_shared<CLineCollector>();
        MakeLogger(nullptr, false)->AddCustomOutput(m_Collector);
    }

    std::shared_ptr<CLineCollector> m_Collector;
};

TEST_F(ProfilerReport, WritesCallTreeAndFlatTableOfTheMainThread)
{
    // The clock stands at 1000 here and at the first begin, and at 1200 when the report runs.
    // Those 200 ticks are the application time, which makes Frame's 100 ms 50% global.
    ProfilerDetails::ProfilerImpl profiler(&FakeCounter, kFakeFrequency);
    // Frame: 100 ticks, of which Update takes 60 (Input 10 three times, Hierarchy 20) and Render 30.
    profiler.BeginSample("Frame");
    profiler.BeginSample("Update");
    for (int i = 0; i < 3; ++i)
        Sample(profiler, "Input", 10);
    Sample(profiler, "Hierarchy", 20);
    g_FakeCounter += 10;
    profiler.EndSample();
    Sample(profiler, "Render", 30);
    g_FakeCounter += 10;
    profiler.EndSample();
    g_FakeCounter += 100; // the rest of the run, outside every scope

    profiler.ReportImpl();

    const char thread[] = "Thread: %d (main)";
    char threadLine[64];
    std::snprintf(threadLine, sizeof threadLine, thread, static_cast<int32_t>(GetCurrentThreadId()));
    // Tree rows follow call order and show the share of the parent's time: Input's 30 of Update's
    // 60 is 50%. The flat table goes by falling total time instead, so Render moves ahead of
    // Hierarchy.
    const std::vector<std::string> expected = {
        "Profiler results:",
        threadLine,
        "Columns: Node name # % parent time # ms total execution time # ms average one execution time # hit "
        "count "
        "# % app time",
        TreeLine("Frame", 100, 100, 100, 1, 50),
        TreeLine("  Update", 60, 60, 60, 1, 30),
        TreeLine("    Input", 50, 30, 10, 3, 15),
        TreeLine("    Hierarchy", 100.0 * 20 / 60, 20, 20, 1, 10),
        TreeLine("  Render", 30, 30, 30, 1, 15),
        "Profiler results (per function):",
        threadLine,
        "Columns: Node name # ms total execution time # ms exclusive execution time # ms inclusive execution "
        "time # % total execution time # % exclusive execution time # % inclusive execution time # ms "
        "average "
        "execution time # hit count",
        FlatLine("Frame", 50, 5, 100, 10, 1),
        FlatLine("Update", 30, 5, 60, 10, 1),
        FlatLine("Input", 15, 15, 30, 30, 3),
        FlatLine("Render", 15, 15, 30, 30, 1),
        FlatLine("Hierarchy", 10, 10, 20, 20, 1),
    };
    const std::vector<std::string> messages = m_Collector->Messages();
    // Input and Render have equal totals and may come in either order.
    ASSERT_EQ(messages.size(), expected.size());
    for (size_t line = 0; line < expected.size(); ++line)
    {
        // Rows 0 to 10 are the tree and the headings, 11 to 15 the flat table, which puts Input
        // and Render at 13 and 14.
        if (line == 13 || line == 14)
            EXPECT_TRUE(messages[line] == expected[13] || messages[line] == expected[14]) << messages[line];
        else
            EXPECT_EQ(messages[line], expected[line]) << "line " << line;
    }
    for (const SLogLine& line : m_Collector->lines)
    {
        EXPECT_EQ(line.file, "Source\\Profiler\\Profiler");
        EXPECT_EQ(line.verbosity, 5);
    }
    EXPECT_EQ(m_Collector->lines[0].function, "ProfilerDetails::ProfilerImpl::ReportImpl");
    EXPECT_EQ(m_Collector->lines[1].function, "ProfilerDetails::ProfilerImpl::ReportStack");
    EXPECT_EQ(m_Collector->lines[3].function, "ProfilerDetails::SampleNode::Report");
    EXPECT_EQ(m_Collector->lines[11].function, "ProfilerDetails::ProfilerImpl::ReportFlat");
}

// Tree nodes are told apart by parent as well as name, while the flat table adds up by name:
// Load's 10 ticks under A and twice 30 under B become 70 ms and 3 hits.
TEST_F(ProfilerReport, SameNameUnderTwoParentsIsTwoTreeNodesAndOneFlatRecord)
{
    ProfilerDetails::ProfilerImpl profiler(&FakeCounter, kFakeFrequency);
    profiler.BeginSample("A");
    Sample(profiler, "Load", 10);
    profiler.EndSample();
    profiler.BeginSample("B");
    Sample(profiler, "Load", 30);
    Sample(profiler, "Load", 30);
    profiler.EndSample();
    profiler.ReportImpl();

    const std::vector<std::string> messages = m_Collector->Messages();
    int treeLoads = 0;
    int flatLoads = 0;
    for (const std::string& message : messages)
    {
        // Searching backwards from position 0 matches only at the start. The two leading spaces
        // mark a tree row one level down; a flat row has none.
        if (message.rfind("  Load ", 0) == 0)
            ++treeLoads;
        if (message.rfind("Load ", 0) == 0)
        {
            ++flatLoads;
            EXPECT_EQ(message, FlatLine("Load", 100.0 * 70 / 70, 100, 70, 70, 3));
        }
    }
    EXPECT_EQ(treeLoads, 2);
    EXPECT_EQ(flatLoads, 1);
}

// Child's 40 ticks are all of Parent's. The whole text is compared, so a tiny negative remainder,
// which printf would show as -0.00, would fail as well.
TEST_F(ProfilerReport, ParentWhoseChildrenTakeAllItsTimeHasNoExclusiveTime)
{
    ProfilerDetails::ProfilerImpl profiler(&FakeCounter, kFakeFrequency);
    profiler.BeginSample("Parent");
    Sample(profiler, "Child", 40);
    profiler.EndSample();
    profiler.ReportImpl();
    const std::vector<std::string> messages = m_Collector->Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), FlatLine("Parent", 100, 0, 40, 0, 1)),
              messages.end());
}

TEST_F(ProfilerReport, UnbalancedScopesCarryTheStackErrorLine)
{
    ProfilerDetails::ProfilerImpl profiler(&FakeCounter, kFakeFrequency);
    profiler.BeginSample("Open");
    Sample(profiler, "Closed", 5);
    profiler.ReportImpl();
    const std::vector<std::string> messages = m_Collector->Messages();
    EXPECT_NE(
        std::find(messages.begin(), messages.end(), "PushQuery invoke count: 2, PopQuery: 1 - stack error"),
        messages.end());

    // An end without a begin is counted, not obeyed.
    m_Collector->lines.clear();
    // The report above reset both counts, so this end stands alone: 0 begins against 1 end.
    profiler.EndSample();
    profiler.ReportImpl();
    const std::vector<std::string> after = m_Collector->Messages();
    EXPECT_NE(std::find(after.begin(), after.end(), "PushQuery invoke count: 0, PopQuery: 1 - stack error"),
              after.end());
}

TEST_F(ProfilerReport, ReportStartsOverAndScopeOpenedThreeTimesIsOneNode)
{
    ProfilerDetails::ProfilerImpl profiler(&FakeCounter, kFakeFrequency);
    for (int i = 0; i < 3; ++i)
        Sample(profiler, "Step", 2);
    profiler.ReportImpl();
    EXPECT_EQ(m_Collector->Messages()[3], TreeLine("Step", 100, 6, 2, 3, 100));

    m_Collector->lines.clear();
    Sample(profiler, "Step", 4);
    profiler.ReportImpl();
    // Had the first three samples been kept, this row would show 10 ms and 4 hits. The application
    // time restarts too, or 4 of 10 ticks would give 40% global.
    EXPECT_EQ(m_Collector->Messages()[3], TreeLine("Step", 100, 4, 4, 1, 100));
}

// The nodes come in blocks, the first smaller than the rest: scopes past the first block and past a full one
// keep their own nodes, found again by the second round and reported each once.
TEST_F(ProfilerReport, ScopesBeyondTheFirstBlocksKeepTheirNodes)
{
    ProfilerDetails::ProfilerImpl profiler(&FakeCounter, kFakeFrequency);
    constexpr int kScopes = 400;
    std::vector<std::string> names;
    for (int i = 0; i < kScopes; ++i)
        names.push_back("Scope" + std::to_string(i));
    // The second round looks each name up again among all 400. Each scope has its own length, i +
    // 1 ticks, so a sample booked on the wrong node changes the times: Scope9 must total 20 ms and
    // average 10.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < kScopes; ++i)
            Sample(profiler, names[static_cast<size_t>(i)].c_str(), i + 1);
    profiler.ReportImpl();

    std::vector<int> treeLines(kScopes, 0);
    for (const std::string& message : m_Collector->Messages())
    {
        // Flat rows begin with the same names; the word global, found only in tree rows, tells the
        // two apart.
        if (message.rfind("Scope", 0) != 0 || message.find(" global") == std::string::npos)
            continue;
        const int i = std::stoi(message.substr(5));
        ASSERT_TRUE(i >= 0 && i < kScopes) << message;
        ++treeLines[static_cast<size_t>(i)];
        char expected[128];
        std::snprintf(expected, sizeof expected, "%-45s: 100.00%% # %10.2fms # %10.2fms # %8d hits #",
                      names[static_cast<size_t>(i)].c_str(), 2.0 * (i + 1), 1.0 * (i + 1), 2);
        EXPECT_EQ(message.rfind(expected, 0), 0u) << message;
    }
    for (int i = 0; i < kScopes; ++i)
        EXPECT_EQ(treeLines[static_cast<size_t>(i)], 1) << names[static_cast<size_t>(i)];
}

TEST_F(ProfilerReport, NamesLongerThanANodeHoldsStillFindTheirNode)
{
    ProfilerDetails::ProfilerImpl profiler(&FakeCounter, kFakeFrequency);
    const std::string name(200, 'n');
    for (int i = 0; i < 2; ++i)
        Sample(profiler, name.c_str(), 1);
    profiler.ReportImpl();
    // A node keeps the first 127 characters. If the lookup compared all 200 with the stored part,
    // the second sample would miss and open another node, leaving 1 hit here instead of 2.
    EXPECT_EQ(m_Collector->Messages()[3], TreeLine(std::string(127, 'n'), 100, 2, 1, 2, 100));
}

// Each line is composed without printf; these are the columns where that could part from printf's bytes:
// values wider than their column, exact halves (printf rounds the binary value, 0.125 to 0.12), a label that
// indentation pushes past its width, a clock of frequency zero and an average over many hits.
TEST_F(ProfilerReport, LinesKeepPrintfsBytesWhereColumnsOverflowOrRoundAtAHalf)
{
    struct SCase
    {
        const char* what;
        int64_t frequency;
        int64_t innerTicks;
        uint32_t innerHits;
        int32_t depth;
    };
    // At 8000 ticks a second one tick is 0.125 ms, printed as 0.12. At frequency 1, 123456789
    // ticks are 123456789000.00 ms, 15 characters in a column of ten. At depth 24 the innermost
    // level is indented by 46, so Level23 ends at 53 characters, past the label's 45.
    const SCase cases[] = {
        {"exact halves of a millisecond", 8000, 1, 1, 1}, {"ten million milliseconds", 1, 123456789, 1, 1},
        {"an average of many hits", 1000000, 7, 4321, 1}, {"a label indented past its width", 1000, 3, 2, 24},
        {"a clock of frequency zero", 0, 5, 3, 2},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.what);
        m_Collector->lines.clear();
        g_FakeCounter = 0;
        ProfilerDetails::ProfilerImpl profiler(&FakeCounter, test.frequency);
        std::vector<std::string> labels;
        for (int32_t level = 0; level < test.depth; ++level)
        {
            // This string dies at the end of the pass while its scope stays open, so the report
            // depends on the profiler holding its own copy of the name.
            const std::string name = "Level" + std::to_string(level);
            labels.push_back(std::string(static_cast<size_t>(level) * 2, ' ') + name);
            profiler.BeginSample(name.c_str());
        }
        for (uint32_t hit = 0; hit < test.innerHits; ++hit)
        {
            profiler.BeginSample("Inner");
            // Only the first hit moves the clock: 4321 hits share 7 ticks, an average that prints
            // as 0.00.
            g_FakeCounter += hit == 0 ? test.innerTicks : 0;
            profiler.EndSample();
        }
        g_FakeCounter += 1;
        for (int32_t level = 0; level < test.depth; ++level)
            profiler.EndSample();
        profiler.ReportImpl();

        const auto ms = [&](int64_t ticks)
        { return test.frequency != 0 ? static_cast<double>(ticks) * 1000.0 / test.frequency : 0.0; };
        const int64_t app = test.innerTicks + 1;
        // The levels open at 0 and close at the same tick, so each one has 100% of its parent and
        // of the application time.
        const int64_t levelTicks = app;
        std::vector<std::string> expected;
        for (int32_t level = 0; level < test.depth; ++level)
            expected.push_back(
                TreeLine(labels[static_cast<size_t>(level)], 100, ms(levelTicks), ms(levelTicks), 1, 100));
        const double innerParent =
            100.0 * static_cast<double>(test.innerTicks) / static_cast<double>(levelTicks);
        const double innerGlobal = 100.0 * static_cast<double>(test.innerTicks) / static_cast<double>(app);
        expected.push_back(TreeLine(std::string(static_cast<size_t>(test.depth) * 2, ' ') + "Inner",
                                    innerParent, ms(test.innerTicks), ms(test.innerTicks) / test.innerHits,
                                    static_cast<int32_t>(test.innerHits), innerGlobal));
        const std::vector<std::string> messages = m_Collector->Messages();
        ASSERT_GE(messages.size(), 3 + expected.size());
        for (size_t line = 0; line < expected.size(); ++line)
            EXPECT_EQ(messages[3 + line], expected[line]) << "tree line " << line;
        const std::string innerFlat = FlatLine("Inner", innerGlobal, innerGlobal, ms(test.innerTicks),
                                               ms(test.innerTicks), static_cast<int32_t>(test.innerHits));
        EXPECT_NE(std::find(messages.begin(), messages.end(), innerFlat), messages.end()) << innerFlat;
    }
}

TEST_F(ProfilerReport, ThreadsStartedLaterProfileAlongsideTheMainThread)
{
    // Real clock: only the shape of the report is checked.
    ProfilerDetails::ProfilerImpl profiler;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread)
        threads.emplace_back(
            [&profiler]
            {
                for (int step = 0; step < 500; ++step)
                {
                    profiler.BeginSample("Worker");
                    profiler.BeginSample("Inner");
                    profiler.EndSample();
                    profiler.EndSample();
                }
            });
    for (int step = 0; step < 500; ++step)
    {
        profiler.BeginSample("Main");
        profiler.EndSample();
    }
    for (std::thread& thread : threads)
        thread.join();
    profiler.ReportImpl();

    const std::vector<std::string> messages = m_Collector->Messages();
    int threadLines = 0;
    int workerLines = 0;
    for (const std::string& message : messages)
    {
        threadLines += message.rfind("Thread: ", 0) == 0;
        // Both tables have Worker rows, but only a tree row goes on after the hits, so this counts
        // one row a thread.
        if (message.rfind("Worker ", 0) == 0 && message.find("hits # ") != std::string::npos)
        {
            ++workerLines;
            // In a column of eight, 500 has five blanks before it and the separator adds a sixth,
            // so 1500 would not match.
            EXPECT_NE(message.find("      500 hits"), std::string::npos) << message;
        }
        EXPECT_EQ(message.find("stack error"), std::string::npos);
    }
    EXPECT_EQ(threadLines, 10); // five threads, two reports
    EXPECT_EQ(workerLines, 4);
    EXPECT_NE(messages[1].find(" (main)"), std::string::npos);
}

TEST_F(ProfilerReport, ScopeMacroPairsBeginAndEndOnTheSingleton)
{
    {
        // The scopes end in reverse order of declaration when the block closes. It must close
        // before ReportImpl, or begins would outnumber ends.
        TV_PROFILE_SCOPE("Outer scope");
        TV_PROFILE_SCOPE("Inner scope");
    }
    // The whole process shares this profiler, so other scopes may appear and rows are searched
    // for, not indexed.
    ProfilerDetails::ProcessProfiler().ReportImpl();
    const std::vector<std::string> messages = m_Collector->Messages();
    bool sawOuter = false;
    bool sawInner = false;
    for (const std::string& message : messages)
    {
        sawOuter |= message.rfind("Outer scope ", 0) == 0;
        sawInner |= message.rfind("  Inner scope ", 0) == 0;
        EXPECT_EQ(message.find("stack error"), std::string::npos);
    }
    EXPECT_TRUE(sawOuter);
    EXPECT_TRUE(sawInner);
}

// The report is read only in the log: a scope records while something reads it, and every scope that began a
// sample ends it, however the readers change in between, so the report shows no stack error.
TEST_F(ProfilerReport, ScopesRecordOnlyWhileTheLogIsRead)
{
    const std::shared_ptr<LoggerImpl> logger = GetLogger();
    // Empties the shared profiler of whatever was recorded before this test.
    ProfilerDetails::ProcessProfiler().ReportImpl();
    m_Collector->lines.clear();
    const auto unread = [&]
    {
        logger->SetSinkFlags(0);
        logger->RemoveCustomOutput(m_Collector);
        ASSERT_FALSE(IsLogRead());
    };
    unread();
    {
        TV_PROFILE_SCOPE("Unread scope");
    }
    {
        // Opened with no reader, so it begins no sample and must remember that: a reader is
        // attached by the time it closes, and an end then would make the counts unequal.
        TV_PROFILE_SCOPE("Opened unread");
        logger->AddCustomOutput(m_Collector);
        TV_PROFILE_SCOPE("Opened read");
    }
    {
        TV_PROFILE_SCOPE("Read then left");
        // The reverse case: the sample began while the collector was attached, so its end must
        // still be recorded after the last reader has gone.
        unread();
    }
    logger->AddCustomOutput(m_Collector);
    ProfilerDetails::ProcessProfiler().ReportImpl();

    const std::vector<std::string> messages = m_Collector->Messages();
    ASSERT_FALSE(messages.empty());
    std::vector<std::string> treeLines;
    for (const SLogLine& line : m_Collector->lines)
    {
        EXPECT_EQ(line.message.find("stack error"), std::string::npos) << line.message;
        EXPECT_EQ(line.message.find("nread"), std::string::npos) << line.message;
        // Labels are padded to 45 characters, so the first two blanks end them. A nested row
        // starts with two blanks and would give an empty string, so the comparison below also
        // shows that Opened read has no parent.
        if (line.function == "ProfilerDetails::SampleNode::Report")
            treeLines.push_back(line.message.substr(0, line.message.find("  ")));
    }
    EXPECT_EQ(treeLines, (std::vector<std::string>{"Opened read", "Read then left"}));
}
} // namespace Tovra::Test
