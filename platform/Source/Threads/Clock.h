#pragma once
// The engine's clocks, all on the monotonic clock.

#include <cstdint>

namespace Tovra
{
// Milliseconds since (about) process start; wraps after about 49.7 days.
uint32_t GetTickMs();
// The high-resolution counter and its ticks per second.
int64_t GetPerformanceCounter();
int64_t GetPerformanceFrequency();

// Replaces the source of GetTickMs (null restores the monotonic clock). The headless driver uses it so that
// every millisecond time stamp advances by the fixed frame step, not by wall time.
using TickSource = uint32_t (*)();
void SetTickSource(TickSource source);
} // namespace Tovra
