#pragma once
// Work that splits into independent parts (the blocks of a compressed stream, the maps of a saved game) runs
// on a few threads, the caller's among them, and is done when the call returns. The parts' results go to
// slots of their own, so what the caller puts together afterwards does not depend on how many threads ran.

#include <cstdint>
#include <functional>

namespace Tovra
{
// Threads a call of RunInParts uses at most: the processors this process may run on (so a run pinned to
// two cores uses two), no more than kMaxParallelThreads, and no more than a limit set below.
inline constexpr uint32_t kMaxParallelThreads = 8;
// On the calling thread: also no more than the cap it holds, if any.
uint32_t GetParallelThreadCount();
// 0 lifts the limit; 1 runs every part on the calling thread (the serial form, for comparing against).
void SetParallelThreadLimit(uint32_t limit);
// The processors the count above starts from: 0 asks the system; another number stands in for it, so that the
// pool's behaviour with many helpers can be checked on a machine of two cores.
void SetParallelProcessorCount(uint32_t count);

// Caps the threads the calls of the thread that holds it use, for as long as it lives (the lower of two caps
// holds while both live): work whose processor time counts for more than its clock. A helper's own calls
// are not affected (they run on the helper alone).
class CParallelThreadCap
{
public:
    explicit CParallelThreadCap(uint32_t threads);
    ~CParallelThreadCap();
    CParallelThreadCap(const CParallelThreadCap&) = delete;
    CParallelThreadCap& operator=(const CParallelThreadCap&) = delete;

private:
    uint32_t m_Previous;
};

// Calls part(index) once for every index below count, in no fixed order, on up to GetParallelThreadCount()
// threads, and returns when all have returned. A part that itself calls RunInParts runs its parts on its own
// thread, and so does a call made while another one has the helper threads. When no further thread can be
// started the caller's thread does the rest.
void RunInParts(uint32_t count, const std::function<void(uint32_t index)>& part);
} // namespace Tovra
