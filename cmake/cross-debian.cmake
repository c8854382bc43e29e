# A cross build with Debian's toolchain for FAKECALL_CROSS_TRIPLET (e.g. arm-linux-gnueabihf) and
# that architecture's multiarch libraries (FAKECALL_CROSS_DEB_ARCH, e.g. armhf); test programs run
# under FAKECALL_CROSS_EMULATOR (e.g. qemu-arm), at build time (test discovery) and by ctest.
# Included by cmake/toolchain-armhf.cmake and cmake/toolchain-arm64.cmake, which set those three.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_LIBRARY_ARCHITECTURE ${FAKECALL_CROSS_TRIPLET})

set(CMAKE_C_COMPILER ${FAKECALL_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${FAKECALL_CROSS_TRIPLET}-g++)

# Headers and libraries of the target only; programs (pkg-config, qemu) of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${FAKECALL_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# GStreamer's plugins-base -dev files come from a folder of extracted packages (scripts/arm-sysroot
# makes it), found before the multiarch ones.
set(FAKECALL_CROSS_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../build/${FAKECALL_CROSS_DEB_ARCH}-sysroot"
    CACHE PATH "-dev files of the target that cannot be installed beside the machine's own")
set(ENV{PKG_CONFIG_LIBDIR}
    ${FAKECALL_CROSS_SYSROOT}/usr/lib/${FAKECALL_CROSS_TRIPLET}/pkgconfig:/usr/lib/${FAKECALL_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# The loader of the multiarch libc (under /lib), which the -dev packages install: the cross
# toolchain's own loader under /usr/TRIPLET is of another libc build than the libc it then
# finds, and programs that start threads crash.
set(CMAKE_CROSSCOMPILING_EMULATOR ${FAKECALL_CROSS_EMULATOR} -L /)
