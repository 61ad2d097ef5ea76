# Building for another Debian architecture on this machine, Debian's way: its
# cross compilers (crossbuild-essential-ARCH) and the other architecture's
# libraries installed beside this machine's (multiarch), no sysroot.
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/debian-cross.cmake -DZENTARO_CROSS_TRIPLET=aarch64-linux-gnu
#
# `make cross ARCH=arm64` passes the triplet (scripts/architectures.sh).
if(NOT ZENTARO_CROSS_TRIPLET)
    message(FATAL_ERROR "ZENTARO_CROSS_TRIPLET (a GNU triplet such as aarch64-linux-gnu) is needed")
endif()
# try_compile configures projects of its own with this file: they need it too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZENTARO_CROSS_TRIPLET)

set(CMAKE_SYSTEM_NAME Linux)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR "${ZENTARO_CROSS_TRIPLET}")
set(CMAKE_C_COMPILER ${ZENTARO_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${ZENTARO_CROSS_TRIPLET}-g++)
# Libraries and their CMake packages come from /usr/lib/TRIPLET.
set(CMAKE_LIBRARY_ARCHITECTURE ${ZENTARO_CROSS_TRIPLET})
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${ZENTARO_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig")

# Qt's moc and its other build tools are this machine's (qt6-base-dev-tools).
set(QT_HOST_PATH /usr)
