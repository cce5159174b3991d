# Cross build for arm64 (aarch64) Debian on another Debian machine:
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
# needs g++-aarch64-linux-gnu, and the target's libraries as multiarch
# packages (dpkg --add-architecture arm64; e.g. libmpfr-dev:arm64, and
# qt6-base-dev:arm64 for the program). Where qemu-user is installed, the
# tests run under qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(KERBOLIN_CROSS_TRIPLET aarch64-linux-gnu)
set(KERBOLIN_DEBIAN_ARCH arm64)
set(KERBOLIN_CROSS_QEMU qemu-aarch64)
set(KERBOLIN_CROSS_LOADER /lib/ld-linux-aarch64.so.1)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
