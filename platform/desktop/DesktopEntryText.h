#pragma once
// Values of a desktop entry file, in the freedesktop.org desktop entry format, as
// cmake/DesktopEntry.cmake writes them for the menu entry.
#include <string>

namespace bh {

// The Exec value that runs the program at path with no arguments: always quoted, with
// the quoting's escapes, then the value's own, and a percent sign doubled.
std::string DesktopEntryExec(const std::string& path);
// text as a string value: backslashes escaped, line breaks as \n.
std::string DesktopEntryString(const std::string& text);

}  // namespace bh
