# Which backends this build has, decided here and nowhere else: each backend is one entry
# below that adds its folders, and names its test folders under tests/. The folders do not
# decide again; a shared one that needs to know reads BROWNHORN_WITH_* or
# BROWNHORN_HOOK_TRANSPORT.
option(BROWNHORN_DESKTOP "Build the Qt desktop program and the real page engine" ON)
option(BROWNHORN_WIN32_DESKTOP "On Windows: the Win32 desktop program and the WinHTTP engine (libxml2 and ICU from scripts/build-windows-deps.sh)" ON)
# The browser that renders pages built by script is a process of its own, so the render
# tests run in the sanitized build too; they need a Chromium browser on PATH.
option(BROWNHORN_RENDER "Run the render engine's tests against the browser (chromium)" ON)

set(BROWNHORN_WITH_QT OFF)
set(BROWNHORN_WITH_WIN32 OFF)
if(WIN32)
  set(BROWNHORN_WITH_WIN32 ${BROWNHORN_WIN32_DESKTOP})
else()
  set(BROWNHORN_WITH_QT ${BROWNHORN_DESKTOP})
endif()
# A desktop has real page engines, which read pages with libxml2 and ICU.
set(BROWNHORN_WITH_PAGE_ENGINES OFF)
if(BROWNHORN_WITH_QT OR BROWNHORN_WITH_WIN32)
  set(BROWNHORN_WITH_PAGE_ENGINES ON)
endif()
set(BROWNHORN_HOOK_TRANSPORT "")
set(BROWNHORN_BACKEND_TESTS "")

# Every build: the system's own file layer and clock, and the simulated platform.
if(WIN32)
  add_subdirectory(platform/win32)
else()
  add_subdirectory(platform/posix)
endif()
add_subdirectory(platform/sim)
add_subdirectory(platform/headless)
add_subdirectory(app/headless)

# What both desktops share: the desktop rules, the load policy and the render core.
if(BROWNHORN_WITH_PAGE_ENGINES)
  add_subdirectory(platform/desktop)
  add_subdirectory(platform/engines)
  add_subdirectory(platform/engines/render)
endif()

# Linux: the Qt toolkit, the QtNetwork engine, the render link on a pipe, the Linux parts
# that are no Qt, and the hooks on QtNetwork and posix_spawn.
if(BROWNHORN_WITH_QT)
  add_subdirectory(platform/engines/qtnetwork)
  add_subdirectory(platform/engines/render/linux)
  add_subdirectory(platform/linux)
  add_subdirectory(platform/qt)
  add_subdirectory(app/desktop)
  add_subdirectory(app/check)
  include(cmake/Package.cmake)
  set(BROWNHORN_HOOK_TRANSPORT brownhorn_qt_hooks)
  list(APPEND BROWNHORN_BACKEND_TESTS desktop e2e engine render install)
endif()

# Windows: the Win32 toolkit, the WinHTTP engine, the render link to Edge or Chrome, and
# the hooks on WinHTTP and CreateProcessW.
if(BROWNHORN_WITH_WIN32)
  include(platform/win32/Desktop.cmake)
  add_subdirectory(platform/engines/render/win32)
  add_subdirectory(app/windows)
  set(BROWNHORN_HOOK_TRANSPORT brownhorn_win32_hooks)
  list(APPEND BROWNHORN_BACKEND_TESTS win32)
endif()
