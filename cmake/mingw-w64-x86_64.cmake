# Cross-builds for 64-bit Windows with Debian's mingw-w64 compilers.
# The -posix thread model: the -win32 one has no std::thread or std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(BROWNHORN_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BROWNHORN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BROWNHORN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${BROWNHORN_MINGW_TRIPLE}-windres)

# Headers and libraries of the target only; the build's tools (Python, scripts) are the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${BROWNHORN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static runtime: the .exe runs on a machine without the compiler's DLLs
# (libstdc++, libgcc, libwinpthread).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
