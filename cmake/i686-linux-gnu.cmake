# Build for i386 (32-bit x86) Debian on an amd64 Debian machine, whose
# kernel runs the programs itself:
#   cmake -S . -B build-i386 -DCMAKE_TOOLCHAIN_FILE=cmake/i686-linux-gnu.cmake
# needs g++-i686-linux-gnu, and the target's libraries as multiarch
# packages (dpkg --add-architecture i386; e.g. libgtest-dev:i386, and
# qt6-base-dev:i386 for the program). The arithmetic is the x87's, whose
# long double has 12 bytes here, aligned to 4.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(KERBOLIN_CROSS_TRIPLET i686-linux-gnu)
set(KERBOLIN_CROSS_MULTIARCH i386-linux-gnu)
set(KERBOLIN_DEBIAN_ARCH i386)
set(KERBOLIN_CROSS_QEMU)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
# The kernel runs the build's own programs (the icon scaler) and the tests
# itself; CMake runs a cross build's programs only through an emulator,
# and env is one that only starts them.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env)
