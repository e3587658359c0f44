# The Windows desktop program's platform: the WinHTTP page engine and the Win32 windows,
# tray, message boxes and OS calls. Included from the top when building for Windows.
set(_win32 ${CMAKE_CURRENT_LIST_DIR})
set(_win32_defs UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

# WINHTTP.dll and WINMM.dll, which are no known system DLLs, are loaded at their first
# call, after the program has restricted the DLL search to System32.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(BROWNHORN_DLLTOOL ${BROWNHORN_MINGW_TRIPLE}-dlltool REQUIRED)
foreach(_dll winhttp winmm)
  find_library(_system_${_dll} ${_dll} REQUIRED)
  set(_delayed ${CMAKE_BINARY_DIR}/delay-load/lib${_dll}-delay.a)
  string(TOUPPER ${_dll} _name)
  execute_process(COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/delay-import-lib.py ${_name}.dll
                          ${_system_${_dll}} ${CMAKE_NM} ${BROWNHORN_DLLTOOL} ${_delayed}
                  COMMAND_ERROR_IS_FATAL ANY)
  add_library(brownhorn_${_dll}_delayed INTERFACE)
  target_link_libraries(brownhorn_${_dll}_delayed INTERFACE ${_delayed} delayimp)
endforeach()

add_library(brownhorn_winhttp_engine STATIC
  ${PROJECT_SOURCE_DIR}/platform/engines/winhttp/WinHttpPageEngine.cpp
)
target_compile_definitions(brownhorn_winhttp_engine PRIVATE ${_win32_defs})
target_link_libraries(brownhorn_winhttp_engine
  PUBLIC brownhorn_platform brownhorn_page_load
  PRIVATE brownhorn_html brownhorn_winhttp_delayed brownhorn_warnings)

# The windows, tray, message boxes and OS calls; the design layout, access keys and
# help topics come from the rules the Linux windows follow too.
add_library(brownhorn_win32_ui STATIC
  ${_win32}/Win32Toolkit.cpp
  ${_win32}/Win32FormWindow.cpp
  ${_win32}/Win32FormBuilder.cpp
  ${_win32}/Win32Accessibility.cpp
  ${_win32}/Win32EditPeer.cpp
  ${_win32}/Win32ButtonPeer.cpp
  ${_win32}/Win32CheckBoxPeer.cpp
  ${_win32}/Win32LinkPeer.cpp
  ${_win32}/Win32MenuItemPeer.cpp
  ${_win32}/Win32TimerPeer.cpp
  ${_win32}/Win32ThreadTimer.cpp
  ${_win32}/Win32FolderLock.cpp
  ${_win32}/Win32TrayPeer.cpp
  ${_win32}/Win32ShellCalls.cpp
  ${_win32}/Win32AlertSignals.cpp
  ${_win32}/Win32MessageBoxes.cpp
  ${_win32}/Win32OsCalls.cpp
  ${_win32}/Win32SingleInstance.cpp
)
target_compile_definitions(brownhorn_win32_ui PRIVATE ${_win32_defs})
target_link_libraries(brownhorn_win32_ui
  PUBLIC brownhorn_platform brownhorn_controls brownhorn_desktop_support
  PRIVATE brownhorn_win32 comctl32 shell32 gdi32 user32 advapi32 brownhorn_winmm_delayed
  brownhorn_warnings)

# Every Windows program takes its DLLs from System32 only: the load configuration for the
# imports (an object library, so that each exe carries it) and the call for the rest.
add_library(brownhorn_system_dlls_only OBJECT ${_win32}/SystemDllsOnlyLoadConfig.cpp ${_win32}/SystemDllsOnly.cpp)
target_compile_definitions(brownhorn_system_dlls_only PRIVATE ${_win32_defs})
target_link_libraries(brownhorn_system_dlls_only PRIVATE brownhorn_warnings)

# The alert hooks on Windows: web requests through WinHTTP, programs through CreateProcessW.
add_library(brownhorn_win32_hooks STATIC
  ${_win32}/Win32HookTransport.cpp
  ${_win32}/Win32HookPost.cpp
  ${_win32}/Win32HookProgram.cpp
)
target_compile_definitions(brownhorn_win32_hooks PRIVATE ${_win32_defs})
target_link_libraries(brownhorn_win32_hooks PUBLIC brownhorn_hooks PRIVATE brownhorn_win32 brownhorn_winhttp_delayed brownhorn_warnings)
