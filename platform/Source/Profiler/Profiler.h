#pragma once
// A hierarchical instrumenting profiler: code brackets a phase with ProfilerBeginSample and
// ProfilerEndSample (or one TV_PROFILE_SCOPE), and each thread gets a tree of named nodes with hit counts
// and accumulated time. At shutdown ProfilerImpl::ReportImpl logs every thread's call tree and a flat
// table per name, then starts over. The report is only ever read in the log, so a scope records only while
// the log is read (IsLogRead): a scope opened while nothing reads it is not recorded, nor ended, even when a
// reader comes before its end, and one opened while the log is read is ended even when the reader has gone.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Source/Platform/LogRead.h"

namespace Tovra
{
// Names are cut to 127 characters.
void ProfilerBeginSample(const char* name);
void ProfilerEndSample();

// Begins a sample for the lifetime of the object, so every exit path of the scope ends it. Where nothing
// reads the log, a sample's lock, name hash and node search were paid at every scope for a report no one
// sees.
class CProfilerScope
{
public:
    explicit CProfilerScope(const char* name) : m_Recorded(IsLogRead())
    {
        if (m_Recorded)
            ProfilerBeginSample(name);
    }
    ~CProfilerScope()
    {
        if (m_Recorded)
            ProfilerEndSample();
    }
    CProfilerScope(const CProfilerScope&) = delete;
    CProfilerScope& operator=(const CProfilerScope&) = delete;

private:
    const bool m_Recorded;
};

#define TV_PROFILE_CONCAT_INNER(a, b) a##b
#define TV_PROFILE_CONCAT(a, b) TV_PROFILE_CONCAT_INNER(a, b)
// TV_PROFILE_SCOPE("Update Input"); profiles the rest of the enclosing block.
#define TV_PROFILE_SCOPE(name) ::Tovra::CProfilerScope TV_PROFILE_CONCAT(profilerScope_, __LINE__)(name)

namespace ProfilerDetails
{
struct SampleNode
{
    static constexpr size_t NameSize = 128;

    char name[NameSize] = {};
    uint32_t nameHash = 0;
    std::vector<SampleNode*> children;
    // Performance-counter ticks.
    int64_t total = 0;
    uint32_t hits = 0;
    int64_t start = 0;
};

struct SThreadStack
{
    std::vector<SampleNode*> stack;
    SampleNode* root = nullptr;
    SampleNode* current = nullptr;
    uint32_t begins = 0;
    uint32_t ends = 0;
};

class ProfilerImpl
{
public:
    using CounterSource = int64_t (*)();

    // The clock is replaceable so tests can give samples exact durations.
    explicit ProfilerImpl(CounterSource counter = nullptr, int64_t frequency = 0);
    ~ProfilerImpl();
    ProfilerImpl(const ProfilerImpl&) = delete;
    ProfilerImpl& operator=(const ProfilerImpl&) = delete;

    void BeginSample(const char* name);
    void EndSample();

    // Logs both reports of every thread (the main thread first) and starts over.
    void ReportImpl();
    void ReportStack(uint32_t thread, const SThreadStack& stack, int64_t applicationTicks, int64_t frequency);
    void ReportFlat(uint32_t thread, const SThreadStack& stack, int64_t applicationTicks, int64_t frequency);

    uint32_t GetMainThread() const { return m_MainThread; }

private:
    static constexpr size_t NodesPerBlock = 256;
    // A start profiles a few dozen scopes: a first block of the full size (47 KiB, every node cleared) cost
    // it a dozen page faults for nodes it never used.
    static constexpr size_t NodesInFirstBlock = 64;

    SampleNode* NewNode(const char* name, uint32_t hash);
    SThreadStack& FindOrCreateStack();

    uint32_t m_MainThread;
    std::vector<std::unique_ptr<SampleNode[]>> m_Blocks;
    size_t m_UsedInBlock = 0;
    size_t m_BlockNodes = 0;
    std::map<uint32_t, std::unique_ptr<SThreadStack>> m_Threads;
    // The stack the last sample found, and its thread's id.
    SThreadStack* m_LastStack = nullptr;
    uint32_t m_LastThread = 0;
    int64_t m_Start;
    CounterSource m_Counter;
    int64_t m_Frequency;
    // Threads started after the first scopes (loader, saver) add themselves to the thread map while others
    // profile, and the report reads every tree: all of it is guarded. Never taken twice by one thread (the
    // report logs under it, and no log sink opens a scope), so a plain mutex: a recursive one cost a sample
    // twice as much to take and leave.
    std::mutex m_Lock;
};

// The process-wide profiler, made at its first use and never destroyed: scopes open on any thread up to the
// process's very end, and its destruction would change nothing outside the memory the exit gives back. So a
// sample reaches it without a lock or a reference count (a lock and a shared pointer's copy were most of a
// sample's cost); nothing but its own nodes hangs from it, so keeping it hides no leak from the checker.
ProfilerImpl& ProcessProfiler();
} // namespace ProfilerDetails
} // namespace Tovra
