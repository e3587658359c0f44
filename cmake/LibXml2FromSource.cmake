# libxml2 2.14 or newer (its HTML tokenizer follows HTML5), built once into the build
# folder from Debian's newest source package by scripts/build-libxml2.sh. A cross-build
# names its own library (LIBXML2_LIBRARY), as scripts/build-windows.sh does.
option(BROWNHORN_LIBXML2_FROM_SOURCE "Build libxml2 from Debian's newest source package" ON)
set(BROWNHORN_LIBXML2_DIR "${CMAKE_BINARY_DIR}/libxml2" CACHE PATH "Where libxml2 is fetched and built")

if(BROWNHORN_LIBXML2_FROM_SOURCE AND NOT CMAKE_CROSSCOMPILING)
  set(script "${PROJECT_SOURCE_DIR}/scripts/build-libxml2.sh")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${script}")
  execute_process(COMMAND "${script}" "${BROWNHORN_LIBXML2_DIR}" linux RESULT_VARIABLE built)
  if(NOT built EQUAL 0)
    message(FATAL_ERROR "libxml2 could not be built from source (see above); "
                        "-DBROWNHORN_LIBXML2_FROM_SOURCE=OFF takes an installed one of 2.14 or newer")
  endif()
  set(LIBXML2_INCLUDE_DIR "${BROWNHORN_LIBXML2_DIR}/prefix/include/libxml2" CACHE PATH "" FORCE)
  set(LIBXML2_LIBRARY "${BROWNHORN_LIBXML2_DIR}/prefix/lib/libxml2.a" CACHE FILEPATH "" FORCE)
endif()

find_package(LibXml2 2.14 REQUIRED)
# The differential test drives the parser directly too.
set_target_properties(LibXml2::LibXml2 PROPERTIES IMPORTED_GLOBAL TRUE)
# A program that also loads the system's older shared libxml2 (Qt WebEngine does) must not
# hand that library's callers these functions instead of its own.
if(LIBXML2_LIBRARY MATCHES "\\.a$" AND NOT WIN32)
  set_property(TARGET LibXml2::LibXml2 APPEND PROPERTY INTERFACE_LINK_OPTIONS
               "LINKER:--exclude-libs,libxml2.a")
endif()
# On Windows its hash seed comes from the system's random source.
if(LIBXML2_LIBRARY MATCHES "\\.a$" AND WIN32)
  set_property(TARGET LibXml2::LibXml2 APPEND PROPERTY INTERFACE_LINK_LIBRARIES bcrypt)
endif()
