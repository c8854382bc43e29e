# WebAssembly with Debian's emscripten. Libraries come only from the prefix that scripts/web-deps
# builds (it writes its path to build/web-deps.prefix), never from /usr; programs run under node.
# Node as emcc runs it and as the test programs run under it: emcc's JS optimizer (at -O1 and
# above) finds its parser, acorn, only through NODE_PATH; emscripten's generated loaders need
# fetch off under node 20.
set(FAKECALL_NODE_ENV NODE_PATH=/usr/share/nodejs NODE_OPTIONS=--no-experimental-fetch)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env ${FAKECALL_NODE_ENV} /usr/bin/node)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT FAKECALL_WASM_PREFIX)
  set(_prefix_file ${CMAKE_CURRENT_LIST_DIR}/../build/web-deps.prefix)
  if(NOT EXISTS ${_prefix_file})
    message(FATAL_ERROR "No wasm libraries: run scripts/web-deps first (it writes ${_prefix_file})")
  endif()
  file(STRINGS ${_prefix_file} FAKECALL_WASM_PREFIX LIMIT_COUNT 1)
endif()
set(FAKECALL_WASM_PREFIX ${FAKECALL_WASM_PREFIX} CACHE PATH "The prefix of the wasm libraries (scripts/web-deps)")

# Before emscripten's sysroot, whose own SDL2 package asks for a port.
list(PREPEND CMAKE_FIND_ROOT_PATH ${FAKECALL_WASM_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${FAKECALL_WASM_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} ${FAKECALL_WASM_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
# Static libraries only: their private requirements (zlib under libpng) are linked too.
set(PKG_CONFIG_ARGN --static)

set(CMAKE_C_LINKER_LAUNCHER /usr/bin/env ${FAKECALL_NODE_ENV})
set(CMAKE_CXX_LINKER_LAUNCHER /usr/bin/env ${FAKECALL_NODE_ENV})

# C++ exceptions are off in emscripten unless asked for, at compile and at link time:
# WebAssembly's own, which every browser the page is for runs (emscripten's emulation calls
# through JavaScript at each call that may throw, a tenth of the page's start).
set(CMAKE_CXX_FLAGS_INIT -fwasm-exceptions)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1")
