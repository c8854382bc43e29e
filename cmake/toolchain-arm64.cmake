# 64-bit ARM: Debian's aarch64-linux-gnu toolchain, arm64 libraries, qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(FAKECALL_CROSS_TRIPLET aarch64-linux-gnu)
set(FAKECALL_CROSS_DEB_ARCH arm64)
set(FAKECALL_CROSS_EMULATOR qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-debian.cmake)
