#pragma once
// The hooks' web server on 127.0.0.1, in the test's own process (under wine too): it
// records each request and answers by path: /ok 200, /fail 500, /moved 302, and /hang
// never, until the server goes.
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bh::test {

struct ReceivedRequest {
  std::string method, path;
  // Names in lower case.
  std::map<std::string, std::string> headers;
  std::string body;
};

class HookServer final {
 public:
  HookServer();
  ~HookServer();
  HookServer(const HookServer&) = delete;
  HookServer& operator=(const HookServer&) = delete;

  std::string url(const std::string& path) const;
  std::vector<ReceivedRequest> received();
  // A port on 127.0.0.1 where nobody listens.
  static int ClosedPort();

 private:
  void serve(intptr_t connection);

  intptr_t listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::mutex mutex_;
  std::condition_variable stopped_;
  std::vector<std::thread> connections_;
  std::vector<ReceivedRequest> received_;
};

}  // namespace bh::test
