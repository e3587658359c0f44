#include "platform/engines/render/DevToolsChannel.h"

#include <algorithm>

namespace bh {

namespace {

constexpr std::chrono::milliseconds kWatchEvery{250};

}  // namespace

int DevToolsChannel::send(const std::string& method, Json params, const std::string& session) {
  Json message = {{"id", ++lastId_}, {"method", method}, {"params", std::move(params)}};
  if (!session.empty()) message["sessionId"] = session;
  if (!link_.send(message.dump(-1, ' ', false, Json::error_handler_t::replace)))
    throw Broken{"the browser ended"};
  return lastId_;
}

std::optional<DevToolsChannel::Json> DevToolsChannel::call(const std::string& method, Json params,
                                                           const std::string& session,
                                                           Time deadline) {
  const int id = send(method, std::move(params), session);
  for (;;) {
    auto message = receive(deadline);
    if (!message) throw Broken{"the browser did not answer " + method + " in time", true};
    const auto found = message->find("id");
    if (found == message->end()) {
      events_.push_back(std::move(*message));
      continue;
    }
    if (!found->is_number_integer() || found->get<int>() != id) continue;  // a sent one's
    const auto result = message->find("result");
    if (result == message->end()) return std::nullopt;
    return std::move(*result);
  }
}

std::optional<DevToolsChannel::Json> DevToolsChannel::next(Time deadline) {
  if (!events_.empty()) {
    Json event = std::move(events_.front());
    events_.pop_front();
    return event;
  }
  for (;;) {
    auto message = receive(deadline);
    if (!message) return std::nullopt;
    if (!message->contains("id")) return message;
  }
}

std::optional<DevToolsChannel::Json> DevToolsChannel::receive(Time deadline) {
  for (;;) {
    watch_();
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return std::nullopt;
    const auto wait = std::min<std::chrono::steady_clock::duration>(deadline - now, kWatchEvery);
    auto text = link_.receive(std::chrono::duration_cast<std::chrono::milliseconds>(wait) +
                              std::chrono::milliseconds(1));
    if (!text) {
      if (!link_.alive()) throw Broken{"the browser ended"};
      continue;
    }
    Json message = Json::parse(*text, nullptr, false);
    if (!message.is_object()) continue;
    if (answer_ && !message.contains("id") && answer_(message)) continue;
    return message;
  }
}

}  // namespace bh
