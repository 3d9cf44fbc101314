# CMake toolchain file for the Windows program: Debian's mingw-w64 cross compilers (the posix
# threads variant, which std::thread and std::mutex need) and the static Qt and libcurl that
# scripts/build-qt-mingw.sh builds into the cache.
#
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# The cache folders follow the same environment variables and defaults as the script
# (QUORVANE_CACHE_DIR, QUORVANE_QT_MINGW_DIR, QUORVANE_CURL_MINGW_DIR); -D of the same names
# overrides both.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUORVANE_MINGW_TARGET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUORVANE_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORVANE_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${QUORVANE_MINGW_TARGET}-windres)

if(NOT QUORVANE_CACHE_DIR)
    if(DEFINED ENV{QUORVANE_CACHE_DIR})
        set(QUORVANE_CACHE_DIR "$ENV{QUORVANE_CACHE_DIR}")
    else()
        set(QUORVANE_CACHE_DIR "$ENV{HOME}/.cache/quorvane")
    endif()
endif()
if(NOT QUORVANE_QT_MINGW_DIR)
    if(DEFINED ENV{QUORVANE_QT_MINGW_DIR})
        set(QUORVANE_QT_MINGW_DIR "$ENV{QUORVANE_QT_MINGW_DIR}")
    else()
        set(QUORVANE_QT_MINGW_DIR "${QUORVANE_CACHE_DIR}/qt-6.4.2-mingw")
    endif()
endif()
if(NOT QUORVANE_CURL_MINGW_DIR)
    if(DEFINED ENV{QUORVANE_CURL_MINGW_DIR})
        set(QUORVANE_CURL_MINGW_DIR "$ENV{QUORVANE_CURL_MINGW_DIR}")
    else()
        set(QUORVANE_CURL_MINGW_DIR "${QUORVANE_CACHE_DIR}/curl-mingw")
    endif()
endif()
# try_compile() projects read this file again without the -D values; hand them on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES
    QUORVANE_CACHE_DIR QUORVANE_QT_MINGW_DIR QUORVANE_CURL_MINGW_DIR)

if(NOT EXISTS "${QUORVANE_QT_MINGW_DIR}/lib/cmake/Qt6/Qt6Config.cmake")
    message(FATAL_ERROR "No static Qt for Windows in ${QUORVANE_QT_MINGW_DIR}: "
        "run scripts/build-qt-mingw.sh first (or set QUORVANE_QT_MINGW_DIR).")
endif()

# Headers and libraries only from the mingw-w64 sysroot and the two caches, never from the
# Linux system; programs (moc, rcc, uic) only from the Linux system.
set(CMAKE_FIND_ROOT_PATH
    /usr/${QUORVANE_MINGW_TARGET} "${QUORVANE_QT_MINGW_DIR}" "${QUORVANE_CURL_MINGW_DIR}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
list(APPEND CMAKE_PREFIX_PATH "${QUORVANE_QT_MINGW_DIR}" "${QUORVANE_CURL_MINGW_DIR}")

set(Qt6_DIR "${QUORVANE_QT_MINGW_DIR}/lib/cmake/Qt6" CACHE PATH "The static Qt for Windows")
set(CURL_DIR "${QUORVANE_CURL_MINGW_DIR}/lib/cmake/CURL" CACHE PATH "The static libcurl")
# The Windows Qt has no tools of its own: moc, rcc and uic come from Debian's Qt of the same
# version (qt6-base-dev-tools), whose CMake files are in the multiarch folder.
set(QT_HOST_PATH "/usr" CACHE PATH "Host Qt for the build tools")
set(QT_HOST_PATH_CMAKE_DIR "/usr/lib/x86_64-linux-gnu/cmake" CACHE PATH "Host Qt's CMake files")

# One self-contained quorvane.exe: libstdc++, libgcc and winpthread linked in, no DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# Release programs without their symbol tables, which would triple their size.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
