#pragma once
// Counts the blocks taken through operator new, for tests that hold a hot path (a frame, a mix) to
// allocating nothing per call. Opt-in: only a test program linked with tovra_allocation_counter
// (tests/CMakeLists.txt) replaces the global operator new with the counting one; the others keep the
// standard library's and cannot link this header's functions.
//
// The count is the calling thread's, so a logger or device thread working meanwhile adds nothing to it.

namespace Tovra::Test
{
// Blocks the calling thread has taken through any form of operator new since it started.
long AllocationsOfThisThread();

// The calling thread's allocations from its construction on.
class CAllocationCount
{
public:
    CAllocationCount() : m_Start(AllocationsOfThisThread()) {}
    long Made() const { return AllocationsOfThisThread() - m_Start; }

private:
    long m_Start;
};
} // namespace Tovra::Test
