// The library side of C++20 coroutines (std::coroutine_handle, std::suspend_always) on every
// toolchain we build with: <coroutine>, or <experimental/coroutine> where the standard library
// has only that (libc++ 13, emscripten's), its names brought into std.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using experimental::coroutine_handle;
using experimental::coroutine_traits;
using experimental::noop_coroutine;
using experimental::suspend_always;
using experimental::suspend_never;
}  // namespace std
   // clang 14 warns at every coroutine that its traits are the experimental ones: they are, here.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
