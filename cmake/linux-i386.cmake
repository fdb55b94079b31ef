# A 32-bit x86 Linux build on a 64-bit Debian machine, run through user-mode emulation:
#   cmake -S . -B build-i386 -DCMAKE_TOOLCHAIN_FILE=cmake/linux-i386.cmake
# Needs gcc-multilib/g++-multilib, the i386 packages of the libraries (libcairo2-dev:i386, ...)
# and qemu-user (scripts/test.sh --i386 installs them). CTest runs every test program through
# qemu-i386, and tests that start panelrun or artgen themselves are given the same emulator
# (TARGET_EMULATOR in the top-level CMakeLists.txt).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT -m32)
set(CMAKE_CXX_FLAGS_INIT -m32)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
# pkg-config reads the i386 libraries' files, never the machine's own.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig)
find_program(QEMU_I386 qemu-i386 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_I386})
