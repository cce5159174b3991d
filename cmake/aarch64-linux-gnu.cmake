# Cross build for arm64 (aarch64) Debian on another Debian machine:
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
# needs g++-aarch64-linux-gnu, and the target's libraries as multiarch
# packages (dpkg --add-architecture arm64; e.g. libmpfr-dev:arm64, and
# qt6-base-dev:arm64 for the program). Where qemu-user is installed, the
# tests run under qemu-aarch64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Programs come from the build machine; libraries, headers and CMake
# packages of the target from its multiarch folders (/usr/lib/aarch64-linux-gnu)
# and the cross compiler's own (/usr/aarch64-linux-gnu).
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# Qt's code generators (moc, rcc, uic) are the build machine's.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)

find_program(KERBOLIN_QEMU_AARCH64 qemu-aarch64)
if(KERBOLIN_QEMU_AARCH64)
  # Without -L: the program is started by the multiarch loader of
  # libc6:arm64, the same build as the C library, libstdc++ and Qt it
  # loads. The cross toolchain's loader (-L /usr/aarch64-linux-gnu) is
  # another build of the C library, whose thread structures need not agree
  # with the multiarch one's: there the first new thread can spin for ever.
  set(KERBOLIN_AARCH64_LOADER /lib/ld-linux-aarch64.so.1)
  if(NOT EXISTS ${KERBOLIN_AARCH64_LOADER})
    message(FATAL_ERROR "qemu-aarch64 runs the arm64 programs with the multiarch loader "
                        "${KERBOLIN_AARCH64_LOADER}, which is not there: install libc6:arm64 "
                        "(dpkg --add-architecture arm64, then apt-get install libc6:arm64).")
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KERBOLIN_QEMU_AARCH64})
endif()

# The Debian package is for the target, not for the build machine.
set(KERBOLIN_DEBIAN_ARCH arm64)
