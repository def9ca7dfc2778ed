// The process clock: monotonic, never the CPU-time clock() and never the
// wall clock, so waits and timeouts are immune to clock changes.
#pragma once

#include <cstdint>

// Milliseconds of the monotonic clock since an arbitrary start.
std::uint64_t monoMillis();
// Sleeps for ms milliseconds of the monotonic clock (signals do not cut the
// wait short).
void tdelay(std::uint32_t ms);
