# Cross build for the printer's board: Debian's armhf with Debian's own cross
# toolchain (crossbuild-essential-armhf) and the armhf builds of the libraries,
# installed beside the machine's own (multiarch, see scripts/install-dependencies
# --armhf). Programs built here run on this machine under qemu-user, which
# finds the armhf loader and libraries in the same root.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(PKG_CONFIG_EXECUTABLE arm-linux-gnueabihf-pkg-config CACHE FILEPATH "pkg-config for the armhf libraries")

# CTest runs the tests, the test discovery and the benchmarks through it.
find_program(DISPLAY_QEMU_ARM qemu-arm REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${DISPLAY_QEMU_ARM})

# Headers and libraries of the board only; programs of this machine
# (python3, the build tools) stay usable.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
