# Toolchain for the 32-bit x86 build on a 64-bit Debian host (g++-multilib).
# The kernels of the build machines cannot execute i386 programs directly, so
# tests run under qemu-i386 (qemu-user), which CTest and gtest_discover_tests
# prepend through CMAKE_CROSSCOMPILING_EMULATOR.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
# Double arithmetic in SSE2 registers, as on x86-64: the x87 unit's extended
# precision would change truncated results (a clock time one second apart)
# and so the program's output.
# (The 64-bit time_t of every 32-bit build is set in CMakeLists.txt.)
set(CMAKE_C_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
find_program(EPHEMIX_QEMU_I386 qemu-i386 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${EPHEMIX_QEMU_I386})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
