# The hardening Debian builds its packages with, for every native build: stack protection,
# fortified libc calls where the code is optimised (glibc warns about them in unoptimised builds),
# read-only relocations bound at start, position-independent programs. 64-bit file offsets on
# every processor, so that a log or recording past 2 GiB works on 32-bit ARM too.
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
add_compile_definitions(_FILE_OFFSET_BITS=64)
if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize") # the sanitizers check those calls themselves
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo>:_FORTIFY_SOURCE=2>)
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
