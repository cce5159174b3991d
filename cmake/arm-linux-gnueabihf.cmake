# Cross build for armhf (32-bit ARM, hard-float) Debian on another Debian
# machine:
#   cmake -S . -B build-armhf -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabihf.cmake
# needs g++-arm-linux-gnueabihf, and the target's libraries as multiarch
# packages (dpkg --add-architecture armhf; e.g. libmpfr-dev:armhf, and
# qt6-base-dev:armhf for the program). Where qemu-user is installed, the
# tests run under qemu-arm. GMP's limbs have 32 bits here.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(KERBOLIN_CROSS_TRIPLET arm-linux-gnueabihf)
set(KERBOLIN_DEBIAN_ARCH armhf)
set(KERBOLIN_CROSS_QEMU qemu-arm)
set(KERBOLIN_CROSS_LOADER /lib/ld-linux-armhf.so.3)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
