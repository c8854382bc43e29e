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
# GStreamer's plugins-base -dev files come from a folder of extracted packages (scripts/armhf-sysroot
# makes it), found before the multiarch ones.
set(FAKECALL_ARMHF_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../build/armhf-sysroot"
    CACHE PATH "armhf -dev files that cannot be installed beside the machine's own")
set(ENV{PKG_CONFIG_LIBDIR}
    ${FAKECALL_ARMHF_SYSROOT}/usr/lib/arm-linux-gnueabihf/pkgconfig:/usr/lib/arm-linux-gnueabihf/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# The loader of the multiarch armhf libc (/lib/ld-linux-armhf.so.3), which the armhf -dev
# packages install: the cross toolchain's own loader under /usr/arm-linux-gnueabihf is of
# another libc build than the libc it then finds, and programs that start threads crash.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /)

# GCC notes the ABI change of passing some structs since GCC 7.1; nothing here mixes ABIs.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
