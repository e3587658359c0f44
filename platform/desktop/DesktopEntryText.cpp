/*
 * Escapes text character by character into desktop entry values, the Exec value in two passes.
 */
#include "platform/desktop/DesktopEntryText.h"

namespace bh {

std::string DesktopEntryExec(const std::string& path) {
  std::string quoted = "\"";
  for (const char c : path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  std::string value;
  // Escapes the finished quoting once more, so the order matters: a dollar sign gains one
  // backslash above and has two here, and a single backslash ends as four.
  for (const char c : quoted) {
    if (c == '\\') value += "\\\\";
    else if (c == '%') value += "%%";
    else value += c;
  }
  return value;
}

std::string DesktopEntryString(const std::string& text) {
  std::string value;
  for (const char c : text) {
    if (c == '\\') value += "\\\\";
    else if (c == '\n') value += "\\n";
    else value += c;
  }
  return value;
}

}  // namespace bh
