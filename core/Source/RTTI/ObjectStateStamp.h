#pragma once
// A stamp that changes whenever a reflected field of any object is written (a property set, a load, a
// remap of identifiers), an object comes alive or dies, an identifier comes to name another object or none,
// or a class's own setter changes a value its reflected fields show. An answer worked out only from such
// values (a condition's, asked at every hover) is still the answer while the stamp stays the same.

#include <atomic>
#include <cstdint>

namespace Tovra
{
namespace ObjectStateStampDetail
{
// Starts above 0, so that a holder that has never worked its answer out (stamp 0) always does once.
extern std::atomic<uint64_t> g_Stamp;
} // namespace ObjectStateStampDetail

inline uint64_t GetObjectStateStamp()
{
    return ObjectStateStampDetail::g_Stamp.load(std::memory_order_acquire);
}

// A plain store rather than a locked operation: every field a load reads changes it. Objects are edited on
// one thread at a time; a change another thread makes meanwhile still moves the stamp past any value a
// reader kept, since a reader only ever compares for equality with a value it read before the change.
inline void ChangeObjectStateStamp()
{
    std::atomic<uint64_t>& stamp = ObjectStateStampDetail::g_Stamp;
    stamp.store(stamp.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}
} // namespace Tovra
