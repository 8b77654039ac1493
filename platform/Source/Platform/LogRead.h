#pragma once
// Whether the process's log is read at all, for work done only for what the log would show.

#include <atomic>

namespace Tovra
{
namespace Internal
{
extern std::atomic<bool> g_LogRead;
} // namespace Internal

// Whether a line logged now reaches anything: a sink of the process's logger is on or an output of its own
// listens. True until that logger is made, since the configuration it will read is not known before. Asked
// without a lock, so work done only for the log (the profiler's samples) can skip itself cheaply.
inline bool IsLogRead()
{
    return Internal::g_LogRead.load(std::memory_order_relaxed);
}
} // namespace Tovra
