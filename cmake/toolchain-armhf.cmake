# 32-bit ARM (hard-float) cross build with Debian's arm-linux-gnueabihf toolchain and multiarch
# armhf libraries; test programs run under qemu-arm, at build time (test discovery) and by ctest.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)

# Headers and libraries of the target only; programs (pkg-config, qemu) of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabihf)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/arm-linux-gnueabihf/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# The loader and the cross libstdc++ live under /usr/arm-linux-gnueabihf; the multiarch armhf
# libraries (/usr/lib/arm-linux-gnueabihf) are found through the host's paths.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /usr/arm-linux-gnueabihf)

# GCC notes the ABI change of passing some structs since GCC 7.1; nothing here mixes ABIs.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
