# What every cross toolchain file here shares: a Debian cross compiler with
# the target's libraries as multiarch packages, and the target's programs
# run under qemu-user where it is installed. The including file sets
#   CMAKE_SYSTEM_PROCESSOR     the processor, as the top CMakeLists.txt names it
#   KERBOLIN_CROSS_TRIPLET     the GNU triplet, the compiler's prefix
#   KERBOLIN_CROSS_MULTIARCH   the multiarch folder's name, if not the triplet
#   KERBOLIN_DEBIAN_ARCH       the Debian architecture the package is built for
#   KERBOLIN_CROSS_QEMU        the emulator (qemu-aarch64), empty for a target
#                              this machine runs itself
#   KERBOLIN_CROSS_LOADER      the target's multiarch loader the emulator starts
set(CMAKE_SYSTEM_NAME Linux)
if(NOT KERBOLIN_CROSS_MULTIARCH)
  set(KERBOLIN_CROSS_MULTIARCH ${KERBOLIN_CROSS_TRIPLET})
endif()
set(CMAKE_LIBRARY_ARCHITECTURE ${KERBOLIN_CROSS_MULTIARCH})

# The GNU cross compiler; with -DKERBOLIN_CROSS_CLANG=ON clang for the
# target instead, on the GNU cross compiler's libraries (the fuzz targets
# need clang's libFuzzer).
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KERBOLIN_CROSS_CLANG)
if(KERBOLIN_CROSS_CLANG)
  set(CMAKE_C_COMPILER clang)
  set(CMAKE_CXX_COMPILER clang++)
  set(CMAKE_C_COMPILER_TARGET ${KERBOLIN_CROSS_TRIPLET})
  set(CMAKE_CXX_COMPILER_TARGET ${KERBOLIN_CROSS_TRIPLET})
else()
  set(CMAKE_C_COMPILER ${KERBOLIN_CROSS_TRIPLET}-gcc)
  set(CMAKE_CXX_COMPILER ${KERBOLIN_CROSS_TRIPLET}-g++)
endif()

# Programs come from the build machine; libraries, headers and CMake
# packages of the target from its multiarch folders (/usr/lib/MULTIARCH)
# and the cross compiler's own (/usr/TRIPLET).
set(CMAKE_FIND_ROOT_PATH /usr/${KERBOLIN_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# Qt's code generators (moc, rcc, uic) are the build machine's.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)

if(KERBOLIN_CROSS_QEMU)
  find_program(KERBOLIN_QEMU_${KERBOLIN_DEBIAN_ARCH} ${KERBOLIN_CROSS_QEMU})
  if(KERBOLIN_QEMU_${KERBOLIN_DEBIAN_ARCH})
    # Without -L: the program is started by the multiarch loader of the
    # target's libc6, the same build as the C library, libstdc++ and Qt it
    # loads. The cross toolchain's loader (-L /usr/TRIPLET) is another build
    # of the C library, whose thread structures need not agree with the
    # multiarch one's: there the first new thread can spin for ever.
    if(NOT EXISTS ${KERBOLIN_CROSS_LOADER})
      message(FATAL_ERROR "${KERBOLIN_CROSS_QEMU} runs the ${KERBOLIN_DEBIAN_ARCH} programs with the multiarch "
                          "loader ${KERBOLIN_CROSS_LOADER}, which is not there: install libc6:${KERBOLIN_DEBIAN_ARCH} "
                          "(dpkg --add-architecture ${KERBOLIN_DEBIAN_ARCH}, then apt-get install "
                          "libc6:${KERBOLIN_DEBIAN_ARCH}).")
    endif()
    set(CMAKE_CROSSCOMPILING_EMULATOR ${KERBOLIN_QEMU_${KERBOLIN_DEBIAN_ARCH}})
  endif()
endif()
