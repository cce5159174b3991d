# Cross build for arm64 (aarch64) Debian on another Debian machine:
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
# needs g++-aarch64-linux-gnu, and the target's libraries as multiarch
# packages (dpkg --add-architecture arm64; e.g. libmpfr-dev:arm64).
# Where qemu-user is installed, the tests run under qemu-aarch64.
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

find_program(KERBOLIN_QEMU_AARCH64 qemu-aarch64)
if(KERBOLIN_QEMU_AARCH64)
  # -L: the cross compiler's C++ runtime and loader; the multiarch
  # libraries are found at their usual paths.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KERBOLIN_QEMU_AARCH64} -L /usr/aarch64-linux-gnu)
endif()

# The Debian package (cpack) is for the target, not for the build machine.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
