# Shared part of the cross toolchains: Debian's cross compiler for TAVREL_TRIPLET, the target's
# libraries from Debian multiarch (/usr/lib/<triplet>, headers in /usr/include), and qemu-user to run
# target binaries (tests, test discovery) on the build machine without binfmt.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${TAVREL_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${TAVREL_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${TAVREL_TRIPLET})

# The cross libc lives under /usr/<triplet>; everything else is multiarch under /, so both are roots.
# Only the target's files are searched there; programs (code generators, tools) come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${TAVREL_TRIPLET} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads only the target's .pc files, never the host's.
set(PKG_CONFIG_EXECUTABLE pkg-config CACHE FILEPATH "pkg-config, reading the target's .pc files")
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${TAVREL_TRIPLET}/pkgconfig:/usr/share/pkgconfig")
unset(ENV{PKG_CONFIG_PATH})

# Target binaries (tests, test discovery) run under qemu-user through the emulate script.
find_program(TAVREL_QEMU ${TAVREL_QEMU_NAME} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/emulate --run ${TAVREL_QEMU} /usr/${TAVREL_TRIPLET})
