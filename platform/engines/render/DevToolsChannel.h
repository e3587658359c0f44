#pragma once
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engines/render/BrowserLink.h"

namespace bh {

// Commands and events of the DevTools protocol over one browser link. A call waits for
// its answer and keeps the events that come meanwhile for next(); while it waits, the
// watch is asked at least every 250 ms whether to go on.
class DevToolsChannel {
 public:
  using Json = nlohmann::json;
  using Time = std::chrono::steady_clock::time_point;
  // Thrown when the browser is gone, a call's time is up, or the watch said stop.
  struct Broken {
    std::string why;
    bool timedOut = false;  // the browser is there, only slow to answer
  };

  DevToolsChannel(BrowserLink& link, std::function<void()> watch)
      : link_(link), watch_(std::move(watch)) {}

  // Sends a command without waiting for its answer; its id.
  int send(const std::string& method, Json params = Json::object(),
           const std::string& session = {});
  // The command's result; nullopt when the browser answered with an error.
  std::optional<Json> call(const std::string& method, Json params, const std::string& session,
                           Time deadline);
  // The next event, waiting at most until deadline.
  std::optional<Json> next(Time deadline);
  // Asked of every event as it arrives, even while a call waits: true when it was answered
  // there and then, and is not kept. A page waiting on it would otherwise stall the call.
  void answerAtOnce(std::function<bool(const Json&)> answer) { answer_ = std::move(answer); }

 private:
  std::optional<Json> receive(Time deadline);

  BrowserLink& link_;
  std::function<void()> watch_;
  std::function<bool(const Json&)> answer_;
  std::deque<Json> events_;
  int lastId_ = 0;
};

}  // namespace bh
