// Heap allocations of the benchmark program, counted by its replaced global operator new
// (link allocationcounter.cpp into the program).
#pragma once

#include <cstdint>

namespace OrvBench {

std::uint64_t AllocationCount();

}  // namespace OrvBench
