// Counts every allocation of the program (global operator new is replaced in allocation_counter.cpp).
#pragma once

#include <cstdint>

namespace bench_support {

// Allocations made so far by any thread.
std::uint64_t allocations();

}  // namespace bench_support
