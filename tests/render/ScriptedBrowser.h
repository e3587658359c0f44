#pragma once
#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engines/render/BrowserLink.h"

namespace bh::testing {

// A browser that plays a script: the lines a render's trace holds (see RenderTrace.h). A
// "sent" line is a command the render is expected to send: its method, and its sessionId
// and params where given (the params as a subset); the "received" lines after it are what
// the browser answers and announces once that command comes, each no sooner than its ms
// after the sent line's. An answer's id is the sent line's, and is replaced by the live
// command's. Lines are matched in order; a command the script no longer expects gets the
// last answer that matched it again, without its events, or else an empty result, so that
// a page stays as the script left it. Received lines before any sent one come at once.
class ScriptedBrowser final : public BrowserLink {
 public:
  using Json = nlohmann::json;
  explicit ScriptedBrowser(const std::vector<Json>& lines);
  // One line of JSON a line, as a trace file holds them.
  static std::vector<Json> ReadLines(const std::string& text);

  bool send(const std::string& message) override;
  std::optional<std::string> receive(std::chrono::milliseconds timeout) override;
  bool alive() override { return true; }
  std::uint64_t memoryBytes() override { return 0; }
  void close() override {}

  // Every command the render sent, in order.
  const std::vector<Json>& sent() const { return sent_; }

 private:
  using Clock = std::chrono::steady_clock;
  struct Entry {
    Json pattern;
    long long ms = 0;
    std::vector<std::pair<long long, Json>> received;  // delay after the command, message
    bool used = false;
  };
  struct Due {
    Clock::time_point at;
    std::string text;
  };
  bool matches(const Entry& entry, const Json& command) const;
  void deliver(const Json& message, long long recordedId, long long liveId, Clock::time_point at);

  std::vector<Entry> entries_;
  std::deque<Due> due_;  // by time
  std::vector<Json> sent_;
};

}  // namespace bh::testing
