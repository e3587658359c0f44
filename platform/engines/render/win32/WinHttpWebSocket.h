#pragma once
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/engines/render/RenderLimits.h"

namespace bh {

// A WebSocket to a browser's DevTools endpoint on 127.0.0.1, over WinHTTP's asynchronous
// WebSocket API. Messages are read as they come, on WinHTTP's threads, into a queue;
// close() cancels every operation in progress, from any thread. A message longer than
// kProtocolMessageLimit ends the connection.
class WinHttpWebSocket {
 public:
  // ws://127.0.0.1:port + path, the upgrade done within timeout; null with problem set.
  static std::unique_ptr<WinHttpWebSocket> Connect(int port, const std::string& path,
                                                   std::chrono::milliseconds timeout,
                                                   std::string& problem);
  ~WinHttpWebSocket();
  WinHttpWebSocket(const WinHttpWebSocket&) = delete;
  WinHttpWebSocket& operator=(const WinHttpWebSocket&) = delete;

  // One text message; false when the connection is gone or the send did not complete.
  bool send(const std::string& message);
  // The next message, waiting at most timeout; nullopt when none came or the connection is gone.
  std::optional<std::string> receive(std::chrono::milliseconds timeout);
  bool open() const;
  void close();

  struct Channel;

 private:
  explicit WinHttpWebSocket(Channel* channel) : channel_(channel) {}
  Channel* channel_;  // shared with WinHTTP's callbacks, freed by the last of them
};

}  // namespace bh
