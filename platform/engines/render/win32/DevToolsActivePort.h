#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace bh {

// Where a browser started with --remote-debugging-port=0 listens: the port it chose and
// the path of its browser-wide WebSocket.
struct DevToolsEndpoint {
  int port = 0;
  std::string path;
};

// The browser writes DevToolsActivePort into its profile folder once it listens: the port
// on the first line, the path on the second. Nullopt for anything else, a file still
// being written included; the caller reads again.
std::optional<DevToolsEndpoint> ParseDevToolsActivePort(std::string_view content);

}  // namespace bh
