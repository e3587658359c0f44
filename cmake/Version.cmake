# The version, read from CHANGELOG.md before project(): the newest released section's
# heading ("## 1.2 - 2027-03-01"). Also BROWNHORN_RELEASES, the AppStream <release>
# elements of every released section, newest first.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../CHANGELOG.md" bh_release_headings
     REGEX "^## [0-9]+(\\.[0-9]+)* - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
if(NOT bh_release_headings)
  message(FATAL_ERROR "CHANGELOG.md names no released version (## VERSION - YYYY-MM-DD)")
endif()
set(BROWNHORN_RELEASES "")
foreach(heading IN LISTS bh_release_headings)
  string(REGEX MATCH "^## ([0-9.]+) - ([0-9-]+)$" _ "${heading}")
  if(NOT DEFINED BROWNHORN_VERSION)
    set(BROWNHORN_VERSION "${CMAKE_MATCH_1}")
  endif()
  string(APPEND BROWNHORN_RELEASES "    <release version=\"${CMAKE_MATCH_1}\" date=\"${CMAKE_MATCH_2}\"/>\n")
endforeach()
string(STRIP "${BROWNHORN_RELEASES}" BROWNHORN_RELEASES)

# The version as the four numbers of a Windows version resource.
string(REPLACE "." ";" bh_version_numbers "${BROWNHORN_VERSION}")
list(LENGTH bh_version_numbers bh_count)
while(bh_count LESS 4)
  list(APPEND bh_version_numbers 0)
  math(EXPR bh_count "${bh_count} + 1")
endwhile()
list(SUBLIST bh_version_numbers 0 4 bh_version_numbers)
string(REPLACE ";" "," BROWNHORN_VERSION_NUMBERS "${bh_version_numbers}")
