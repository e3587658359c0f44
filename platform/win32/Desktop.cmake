# The Windows desktop program's platform: the WinHTTP page engine and the Win32 windows,
# tray, message boxes and OS calls. Included from the top when building for Windows.
set(_win32 ${CMAKE_CURRENT_LIST_DIR})
set(_win32_defs UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

add_library(brownhorn_winhttp_engine STATIC
  ${_win32}/WinHttpPageEngine.cpp
  ${PROJECT_SOURCE_DIR}/platform/engines/static/ErrorPages.cpp
)
target_compile_definitions(brownhorn_winhttp_engine PRIVATE ${_win32_defs})
target_link_libraries(brownhorn_winhttp_engine
  PUBLIC brownhorn_platform
  PRIVATE brownhorn_html winhttp brownhorn_warnings)
