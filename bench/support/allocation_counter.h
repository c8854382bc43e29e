// Counts heap allocations made by this program; link allocation_counter.cpp to replace operator new.
#pragma once

#include <cstdint>

namespace bench_support {

// Allocations since the program started.
std::uint64_t allocationCount();

}  // namespace bench_support
