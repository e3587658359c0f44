# The Windows desktop program's platform: the WinHTTP page engine and the Win32 windows,
# tray, message boxes and OS calls. Included from the top when building for Windows.
set(_win32 ${CMAKE_CURRENT_LIST_DIR})
set(_win32_defs UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

add_library(brownhorn_winhttp_engine STATIC
  ${_win32}/WinHttpPageEngine.cpp
)
target_compile_definitions(brownhorn_winhttp_engine PRIVATE ${_win32_defs})
target_link_libraries(brownhorn_winhttp_engine
  PUBLIC brownhorn_platform brownhorn_error_pages
  PRIVATE brownhorn_html winhttp brownhorn_warnings)

# The windows, tray, message boxes and OS calls; the design layout, access keys and
# help topics come from the rules the Linux windows follow too.
add_library(brownhorn_win32_ui STATIC
  ${_win32}/Win32Toolkit.cpp
  ${_win32}/Win32FormWindow.cpp
  ${_win32}/Win32FormBuilder.cpp
  ${_win32}/Win32EditPeer.cpp
  ${_win32}/Win32ButtonPeer.cpp
  ${_win32}/Win32CheckBoxPeer.cpp
  ${_win32}/Win32LinkPeer.cpp
  ${_win32}/Win32MenuItemPeer.cpp
  ${_win32}/Win32TimerPeer.cpp
  ${_win32}/Win32TrayPeer.cpp
  ${_win32}/Win32MessageBoxes.cpp
  ${_win32}/Win32OsCalls.cpp
)
target_compile_definitions(brownhorn_win32_ui PRIVATE ${_win32_defs})
target_link_libraries(brownhorn_win32_ui
  PUBLIC brownhorn_platform brownhorn_controls brownhorn_desktop_support
  PRIVATE comctl32 shell32 gdi32 user32 brownhorn_warnings)

# The alert hooks on Windows: web requests through WinHTTP, programs through CreateProcessW.
add_library(brownhorn_win32_hooks STATIC
  ${_win32}/Win32HookTransport.cpp
  ${_win32}/Win32HookPost.cpp
  ${_win32}/Win32HookProgram.cpp
)
target_compile_definitions(brownhorn_win32_hooks PRIVATE ${_win32_defs})
target_link_libraries(brownhorn_win32_hooks PUBLIC brownhorn_hooks PRIVATE winhttp brownhorn_warnings)
