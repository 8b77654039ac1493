#include "platform/Source/Profiler/Profiler.h"

#include <algorithm>
#include <cstring>
#include <memory_resource>
#include <string>

#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/StringUtils.h"
#include "platform/Source/Threads/Clock.h"
#include "platform/Source/Threads/Thread.h"

namespace Tovra
{
namespace ProfilerDetails
{
namespace
{
constexpr const char* kReportFile = "Source\\Profiler\\Profiler";
constexpr int32_t kReportVerbosity = 5;
constexpr size_t kChildrenReserve = 64;
constexpr size_t kStackReserve = 32;
constexpr size_t kLabelWidth = 45;
constexpr size_t kFlatArenaSize = 16 * 1024;

// A name longer than a node holds is cut before it is hashed, so the same long name finds its node again.
void CopyName(char (&target)[SampleNode::NameSize], const char* name)
{
    const char* from = name ? name : "";
    const size_t length = strnlen(from, SampleNode::NameSize - 1);
    std::memcpy(target, from, length);
    target[length] = 0;
}

void CollectNodes(const SampleNode* node, std::pmr::vector<const SampleNode*>& nodes)
{
    nodes.push_back(node);
    for (const SampleNode* child : node->children)
        CollectNodes(child, nodes);
}

double ToMilliseconds(int64_t ticks, int64_t frequency)
{
    return frequency != 0 ? static_cast<double>(ticks) * 1000.0 / static_cast<double>(frequency) : 0.0;
}

constexpr size_t kLineReserve = 512;
// Room asked for before a number is written: its padding and the longest text to_chars makes of it.
constexpr size_t kNumberRoom = 160;

// One report line, composed in a buffer kept for the whole report, its pieces written straight into it: a
// line allocates nothing and appends nothing piece by piece, which with printf's conversions gone was most
// of what the profiler's own part of a line cost at every exit.
class CReportLine
{
public:
    CReportLine() : m_Text(kLineReserve, '\0') {}

    // The label column: the name indented and padded to its width, then ": ".
    void Start(size_t indent, const char* name)
    {
        m_Used = 0;
        const size_t length = std::strlen(name);
        const size_t padding = indent + length < kLabelWidth ? kLabelWidth - indent - length : 0;
        char* at = Room(indent + length + padding);
        std::memset(at, ' ', indent);
        std::memcpy(at + indent, name, length);
        std::memset(at + indent + length, ' ', padding);
        m_Used += indent + length + padding;
        Append(": ");
    }

    template <size_t Size>
    void Append(const char (&text)[Size])
    {
        std::memcpy(Room(Size - 1), text, Size - 1);
        m_Used += Size - 1;
    }

    // A "%<width>.2f" column and the text that follows it.
    template <size_t Size>
    void Column(double value, size_t width, const char (&after)[Size])
    {
        char* at = Room(width + kNumberRoom);
        char* written = WriteFixed(at, at + width + kNumberRoom, value, 2, width);
        if (written)
        {
            m_Used = static_cast<size_t>(written - m_Text.data());
        }
        else
        {
            std::string wide;
            AppendFixed(wide, value, 2, width);
            std::memcpy(Room(wide.size()), wide.data(), wide.size());
            m_Used += wide.size();
        }
        Append(after);
    }

    // A "%8d" column.
    void Hits(uint32_t hits)
    {
        char* at = Room(kNumberRoom);
        m_Used = static_cast<size_t>(
            WriteDecimal(at, at + kNumberRoom, int64_t{static_cast<int32_t>(hits)}, 8) - m_Text.data());
    }

    const char* Text()
    {
        *Room(1) = 0;
        return m_Text.data();
    }

private:
    // Where the next count bytes go, the buffer grown first when they would not fit.
    char* Room(size_t count)
    {
        if (m_Text.size() - m_Used < count)
            m_Text.resize(std::max(m_Used + count, m_Text.size() * 2));
        return m_Text.data() + m_Used;
    }

    std::string m_Text;
    size_t m_Used = 0;
};

struct SFlatRecord
{
    const char* name = "";
    int64_t total = 0;
    int64_t exclusive = 0;
    uint32_t hits = 0;
};

void ReportTree(const SampleNode& node, int32_t depth, int64_t parentTotal, int64_t applicationTicks,
                int64_t frequency, CReportLine& line)
{
    for (const SampleNode* child : node.children)
    {
        if (child->hits == 0)
        {
            ReportTree(*child, depth, parentTotal, applicationTicks, frequency, line);
            continue;
        }
        const double parentPercent =
            parentTotal != 0 ? static_cast<double>(child->total) * 100.0 / static_cast<double>(parentTotal)
                             : 100.0;
        const double totalMs = ToMilliseconds(child->total, frequency);
        const double globalPercent = applicationTicks != 0 ? static_cast<double>(child->total) * 100.0 /
                                                                 static_cast<double>(applicationTicks)
                                                           : 100.0;
        // "%s: %6.2f%% # %10.2fms # %10.2fms # %8d hits # %6.2f%% global", composed without printf, whose
        // floating-point conversions were most of the report's cost at every exit.
        line.Start(static_cast<size_t>(depth) * 2, child->name);
        line.Column(parentPercent, 6, "% # ");
        line.Column(totalMs, 10, "ms # ");
        line.Column(totalMs / child->hits, 10, "ms # ");
        line.Hits(child->hits);
        line.Append(" hits # ");
        line.Column(globalPercent, 6, "% global");
        LogInfo(kReportFile, __LINE__, "ProfilerDetails::SampleNode::Report", kReportVerbosity, "%s",
                line.Text());
        ReportTree(*child, depth + 1, child->total, applicationTicks, frequency, line);
    }
}
} // namespace

ProfilerImpl::ProfilerImpl(CounterSource counter, int64_t frequency)
    : m_MainThread(GetCurrentThreadId()), m_Counter(counter ? counter : &GetPerformanceCounter),
      m_Frequency(counter ? frequency : GetPerformanceFrequency())
{
    m_Start = m_Counter();
}

ProfilerImpl::~ProfilerImpl() = default;

SampleNode* ProfilerImpl::NewNode(const char* name, uint32_t hash)
{
    if (m_UsedInBlock == m_BlockNodes)
    {
        m_BlockNodes = m_Blocks.empty() ? NodesInFirstBlock : NodesPerBlock;
        m_Blocks.push_back(std::make_unique<SampleNode[]>(m_BlockNodes));
        m_UsedInBlock = 0;
    }
    SampleNode* node = &m_Blocks.back()[m_UsedInBlock++];
    CopyName(node->name, name);
    node->nameHash = hash;
    return node;
}

SThreadStack& ProfilerImpl::FindOrCreateStack()
{
    const uint32_t thread = GetCurrentThreadId();
    // Nearly every sample comes from the thread of the one before.
    if (m_LastStack && m_LastThread == thread)
        return *m_LastStack;
    auto found = m_Threads.find(thread);
    if (found == m_Threads.end())
    {
        auto created = std::make_unique<SThreadStack>();
        created->stack.reserve(kStackReserve);
        created->root = NewNode("", HashFNV1aString(""));
        created->current = created->root;
        found = m_Threads.emplace(thread, std::move(created)).first;
    }
    m_LastThread = thread;
    m_LastStack = found->second.get();
    return *m_LastStack;
}

void ProfilerImpl::BeginSample(const char* name)
{
    const int64_t now = m_Counter();
    char cut[SampleNode::NameSize];
    CopyName(cut, name);
    const uint32_t hash = HashFNV1aString(cut);

    std::lock_guard<std::mutex> lock(m_Lock);
    SThreadStack& thread = FindOrCreateStack();
    SampleNode* node = nullptr;
    for (SampleNode* child : thread.current->children)
    {
        if (child->nameHash == hash && std::strcmp(child->name, cut) == 0)
        {
            node = child;
            break;
        }
    }
    if (!node)
    {
        node = NewNode(cut, hash);
        if (thread.current->children.empty())
            thread.current->children.reserve(kChildrenReserve);
        thread.current->children.push_back(node);
    }
    ++node->hits;
    node->start = now;
    thread.stack.push_back(thread.current);
    ++thread.begins;
    thread.current = node;
}

void ProfilerImpl::EndSample()
{
    const int64_t now = m_Counter();
    std::lock_guard<std::mutex> lock(m_Lock);
    SThreadStack& thread = FindOrCreateStack();
    ++thread.ends;
    // An end without its begin only counts, so the report shows the stack error.
    if (thread.stack.empty())
        return;
    SampleNode* ended = thread.current;
    thread.current = thread.stack.back();
    thread.stack.pop_back();
    ended->total += now - ended->start;
}

void ProfilerImpl::ReportStack(uint32_t thread, const SThreadStack& stack, int64_t applicationTicks,
                               int64_t frequency)
{
    const char* function = "ProfilerDetails::ProfilerImpl::ReportStack";
    LogInfo(kReportFile, __LINE__, function, kReportVerbosity, "Thread: %d%s", static_cast<int32_t>(thread),
            thread == m_MainThread ? " (main)" : "");
    if (stack.begins != stack.ends)
        LogInfo(kReportFile, __LINE__, function, kReportVerbosity,
                "PushQuery invoke count: %d, PopQuery: %d - stack error", static_cast<int32_t>(stack.begins),
                static_cast<int32_t>(stack.ends));
    LogInfo(kReportFile, __LINE__, function, kReportVerbosity,
            "Columns: Node name # %% parent time # ms total execution time # ms average one execution time # "
            "hit count # %% app time");
    CReportLine line;
    ReportTree(*stack.root, 0, 0, applicationTicks, frequency, line);
}

void ProfilerImpl::ReportFlat(uint32_t thread, const SThreadStack& stack, int64_t applicationTicks,
                              int64_t frequency)
{
    const char* function = "ProfilerDetails::ProfilerImpl::ReportFlat";
    LogInfo(kReportFile, __LINE__, function, kReportVerbosity, "Thread: %d%s", static_cast<int32_t>(thread),
            thread == m_MainThread ? " (main)" : "");

    // One record a name, in the names' byte order as the records are handed to the sort below (its order
    // among equal totals depends on it): the nodes sorted by name and each run of one name summed.
    // Both lists take their room from the stack first: at exit a heap block of their size (a run profiles a
    // hundred scopes or so) made the allocator gather all its freed small blocks first.
    std::byte arena[kFlatArenaSize];
    std::pmr::monotonic_buffer_resource resource(arena, sizeof arena);
    std::pmr::vector<const SampleNode*> nodes(&resource);
    CollectNodes(stack.root, nodes);
    std::sort(nodes.begin(), nodes.end(),
              [](const SampleNode* a, const SampleNode* b) { return std::strcmp(a->name, b->name) < 0; });
    std::pmr::vector<SFlatRecord> records(&resource);
    records.reserve(nodes.size());
    for (const SampleNode* node : nodes)
    {
        if (records.empty() || std::strcmp(records.back().name, node->name) != 0)
            records.push_back({node->name});
        SFlatRecord& record = records.back();
        int64_t childrenTotal = 0;
        for (const SampleNode* child : node->children)
            childrenTotal += child->total;
        record.total += node->total;
        record.exclusive += node->total - childrenTotal;
        record.hits += node->hits;
    }
    std::sort(records.begin(), records.end(),
              [](const SFlatRecord& a, const SFlatRecord& b) { return a.total > b.total; });

    LogInfo(
        kReportFile, __LINE__, function, kReportVerbosity,
        "Columns: Node name # ms total execution time # ms exclusive execution time # ms inclusive execution "
        "time # %% total execution time # %% exclusive execution time # %% inclusive execution time # ms "
        "average execution time # hit count");
    CReportLine line;
    for (const SFlatRecord& record : records)
    {
        if (record.hits == 0)
            continue;
        const double totalMs = ToMilliseconds(record.total, frequency);
        const double exclusiveMs = ToMilliseconds(record.exclusive, frequency);
        const double inclusiveMs = totalMs - exclusiveMs;
        double totalPercent = 100.0;
        double exclusivePercent = 0.0;
        if (applicationTicks != 0)
        {
            totalPercent = static_cast<double>(record.total) * 100.0 / static_cast<double>(applicationTicks);
            exclusivePercent =
                static_cast<double>(record.exclusive) * 100.0 / static_cast<double>(applicationTicks);
        }
        const double inclusivePercent = totalPercent - exclusivePercent;
        // "%-45s: %6.2f%% # %6.2f%% # %6.2f%% # %10.2fms # %10.2fms # %10.2fms # %10.2fms # %8d hits"
        line.Start(0, record.name);
        line.Column(totalPercent, 6, "% # ");
        line.Column(exclusivePercent, 6, "% # ");
        line.Column(inclusivePercent, 6, "% # ");
        line.Column(totalMs, 10, "ms # ");
        line.Column(exclusiveMs, 10, "ms # ");
        line.Column(inclusiveMs, 10, "ms # ");
        line.Column(totalMs / record.hits, 10, "ms # ");
        line.Hits(record.hits);
        line.Append(" hits");
        LogInfo(kReportFile, __LINE__, function, kReportVerbosity, "%s", line.Text());
    }
}

void ProfilerImpl::ReportImpl()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const int64_t now = m_Counter();
    const int64_t applicationTicks = now - m_Start;
    const int64_t frequency = m_Frequency;

    LogInfo(kReportFile, __LINE__, "ProfilerDetails::ProfilerImpl::ReportImpl", kReportVerbosity,
            "Profiler results:");
    const auto mainThread = m_Threads.find(m_MainThread);
    if (mainThread != m_Threads.end())
        ReportStack(mainThread->first, *mainThread->second, applicationTicks, frequency);
    for (const auto& [thread, stack] : m_Threads)
    {
        if (thread != m_MainThread)
            ReportStack(thread, *stack, applicationTicks, frequency);
    }

    LogInfo(kReportFile, __LINE__, "ProfilerDetails::ProfilerImpl::ReportImpl", kReportVerbosity,
            "Profiler results (per function):");
    if (mainThread != m_Threads.end())
        ReportFlat(mainThread->first, *mainThread->second, applicationTicks, frequency);
    for (const auto& [thread, stack] : m_Threads)
    {
        if (thread != m_MainThread)
            ReportFlat(thread, *stack, applicationTicks, frequency);
    }

    m_Threads.clear();
    m_LastStack = nullptr;
    m_Start = now;
}

ProfilerImpl& ProcessProfiler()
{
    static ProfilerImpl* const profiler = new ProfilerImpl();
    return *profiler;
}
} // namespace ProfilerDetails

void ProfilerBeginSample(const char* name)
{
    ProfilerDetails::ProcessProfiler().BeginSample(name);
}

void ProfilerEndSample()
{
    ProfilerDetails::ProcessProfiler().EndSample();
}
} // namespace Tovra
