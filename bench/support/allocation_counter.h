// The one allocation counter of every benchmark program: allocation_counter.cpp replaces the
// global operator new (every form), so each heap allocation of C++ code in the program is
// counted, the libraries' C++ included. C code's malloc calls (SDL's, Mesa's) are not seen.
#pragma once

#include <cstdint>

namespace bench_support {

// Allocations made so far by any thread of the program.
std::uint64_t allocationCount();

}  // namespace bench_support
