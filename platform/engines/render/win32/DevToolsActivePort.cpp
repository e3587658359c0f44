#include "platform/engines/render/win32/DevToolsActivePort.h"

namespace bh {

namespace {

std::string_view Line(std::string_view& rest) {
  const size_t end = rest.find('\n');
  std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

std::optional<DevToolsEndpoint> ParseDevToolsActivePort(std::string_view content) {
  std::string_view rest = content;
  const std::string_view port = Line(rest);
  const std::string_view path = Line(rest);
  if (port.empty() || port.size() > 5) return std::nullopt;
  int number = 0;
  for (const char c : port) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number < 1 || number > 65535) return std::nullopt;
  // The path goes into a request line: an id of letters, digits and dashes, nothing else.
  constexpr std::string_view kPrefix = "/devtools/browser/";
  if (path.size() <= kPrefix.size() || path.substr(0, kPrefix.size()) != kPrefix)
    return std::nullopt;
  for (const char c : path.substr(kPrefix.size()))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-'))
      return std::nullopt;
  return DevToolsEndpoint{number, std::string(path)};
}

}  // namespace bh
