#include "platform/engines/render/RenderTrace.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

namespace bh {

TracedLink::TracedLink(BrowserLink& inner, const std::string& path)
    : inner_(inner), out_(path, std::ios::binary | std::ios::trunc) {}

bool TracedLink::send(const std::string& message) {
  write("sent", message);
  return inner_.send(message);
}

std::optional<std::string> TracedLink::receive(std::chrono::milliseconds timeout) {
  auto message = inner_.receive(timeout);
  if (message) write("received", *message);
  return message;
}

void TracedLink::write(const char* direction, const std::string& message) {
  using nlohmann::json;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start_)
                      .count();
  // Parsed and written again: one line each, whatever the browser's layout.
  json parsed = json::parse(message, nullptr, false);
  if (parsed.is_discarded()) parsed = message;
  const json line = {{"ms", ms}, {direction, std::move(parsed)}};
  std::lock_guard lock(mutex_);
  out_ << line.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
  out_.flush();  // a render that hangs is the one to report
}

std::string RenderTracePath() {
  const char* path = std::getenv("BROWNHORN_RENDER_TRACE");
  return path != nullptr ? std::string(path) : std::string();
}

}  // namespace bh
