# 32-bit ARM (hard-float): Debian's arm-linux-gnueabihf toolchain, armhf libraries, qemu-arm.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(FAKECALL_CROSS_TRIPLET arm-linux-gnueabihf)
set(FAKECALL_CROSS_DEB_ARCH armhf)
set(FAKECALL_CROSS_EMULATOR qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/cross-debian.cmake)

# GCC notes the ABI change of passing some structs since GCC 7.1; nothing here mixes ABIs.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
