# Values of a desktop entry file, in the freedesktop.org desktop entry format.

# OUT: the Exec value that runs the program at PATH with no arguments. The path is
# always quoted, so that spaces and the characters a shell reads stay the path's; then
# the value's own escapes apply, and a percent sign is doubled.
function(bh_desktop_exec OUT PATH)
  string(REPLACE "\\" "\\\\" quoted "${PATH}")
  string(REPLACE "\"" "\\\"" quoted "${quoted}")
  string(REPLACE "`" "\\`" quoted "${quoted}")
  string(REPLACE "$" "\\$" quoted "${quoted}")
  set(value "\"${quoted}\"")
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "%" "%%" value "${value}")
  set(${OUT} "${value}" PARENT_SCOPE)
endfunction()

# OUT: TEXT as a string value: backslashes escaped, line breaks as \n.
function(bh_desktop_string OUT TEXT)
  string(REPLACE "\\" "\\\\" value "${TEXT}")
  string(REPLACE "\n" "\\n" value "${value}")
  set(${OUT} "${value}" PARENT_SCOPE)
endfunction()

# OUT: the program at PATH as a systemd unit's ExecStart reads its first word: quoted, a
# backslash and a quote escaped, a percent sign doubled.
function(bh_unit_exec OUT PATH)
  string(REPLACE "\\" "\\\\" quoted "${PATH}")
  string(REPLACE "\"" "\\\"" quoted "${quoted}")
  string(REPLACE "%" "%%" quoted "${quoted}")
  set(${OUT} "\"${quoted}\"" PARENT_SCOPE)
endfunction()

# The autostart entry of the copy in FOLDER: one per folder, so that copies in two
# folders can both start at login. The program computes the same name.
function(bh_autostart_name OUT FOLDER)
  string(SHA256 hash "${FOLDER}")
  string(SUBSTRING "${hash}" 0 24 hash)
  set(${OUT} "brownhorn-${hash}.desktop" PARENT_SCOPE)
endfunction()
