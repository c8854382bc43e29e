// A brief run (FAKECALL_BENCH_BRIEF set, as scripts/bench-smoke does): every benchmark runs as
// shortly as it can, only to show that it still works; its figures mean nothing then.
#pragma once

#include <cstdlib>

namespace bench_support {

inline bool briefRun() { return std::getenv("FAKECALL_BENCH_BRIEF") != nullptr; }

// The seconds a benchmark measures or waits: a hundredth of them in a brief run.
inline double benchSeconds(double seconds) { return briefRun() ? seconds / 100.0 : seconds; }

// Iterations of a benchmark with a fixed count: one in a brief run.
inline int benchIterations(int iterations) { return briefRun() ? 1 : iterations; }

}  // namespace bench_support
