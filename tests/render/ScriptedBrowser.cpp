#include "tests/render/ScriptedBrowser.h"

#include <algorithm>
#include <sstream>
#include <thread>

namespace bh::testing {

namespace {

// Whether every member of want is in have, objects compared member by member.
bool Contains(const nlohmann::json& have, const nlohmann::json& want) {
  if (!want.is_object()) return have == want;
  if (!have.is_object()) return false;
  for (const auto& [key, value] : want.items()) {
    const auto found = have.find(key);
    if (found == have.end() || !Contains(*found, value)) return false;
  }
  return true;
}

}  // namespace

std::vector<ScriptedBrowser::Json> ScriptedBrowser::ReadLines(const std::string& text) {
  std::vector<Json> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.find_first_not_of(" \t\r") != std::string::npos) lines.push_back(Json::parse(line));
  return lines;
}

ScriptedBrowser::ScriptedBrowser(const std::vector<Json>& lines) {
  const auto now = Clock::now();
  for (const Json& line : lines) {
    const long long ms = line.value("ms", 0LL);
    if (line.contains("sent")) {
      entries_.push_back({line["sent"], ms, {}, false});
    } else if (entries_.empty()) {
      deliver(line["received"], -1, -1, now + std::chrono::milliseconds(ms));
    } else {
      entries_.back().received.emplace_back(std::max(0LL, ms - entries_.back().ms),
                                            line["received"]);
    }
  }
}

bool ScriptedBrowser::matches(const Entry& entry, const Json& command) const {
  if (entry.pattern.value("method", "") != command.value("method", "")) return false;
  if (entry.pattern.contains("sessionId") &&
      entry.pattern["sessionId"] != command.value("sessionId", ""))
    return false;
  return !entry.pattern.contains("params") ||
         Contains(command.value("params", Json::object()), entry.pattern["params"]);
}

bool ScriptedBrowser::send(const std::string& message) {
  const Json command = Json::parse(message);
  sent_.push_back(command);
  const long long id = command.value("id", -1LL);
  const auto now = Clock::now();
  Entry* last = nullptr;
  for (Entry& entry : entries_) {
    if (!matches(entry, command)) continue;
    if (!entry.used) {
      entry.used = true;
      const long long recorded = entry.pattern.value("id", -1LL);
      bool answered = false;
      for (const auto& [delay, received] : entry.received) {
        deliver(received, recorded, id, now + std::chrono::milliseconds(delay));
        answered = answered || received.contains("id");
      }
      if (!answered) deliver({{"id", id}, {"result", Json::object()}}, id, id, now);
      return true;
    }
    last = &entry;
  }
  if (last != nullptr) {
    // The page as the script left it: the last answer again, its events not.
    const long long recorded = last->pattern.value("id", -1LL);
    for (const auto& [delay, received] : last->received)
      if (received.contains("id")) deliver(received, recorded, id, now);
    if (std::any_of(last->received.begin(), last->received.end(),
                    [](const auto& r) { return r.second.contains("id"); }))
      return true;
  }
  deliver({{"id", id}, {"result", Json::object()}}, id, id, now);
  return true;
}

void ScriptedBrowser::deliver(const Json& message, long long recordedId, long long liveId,
                              Clock::time_point at) {
  Json copy = message;
  // An answer without a recorded command of its own (hand-written) answers the live one.
  if (copy.contains("id") && (recordedId < 0 || copy["id"] == recordedId)) copy["id"] = liveId;
  const auto later = std::upper_bound(due_.begin(), due_.end(), at,
                                      [](Clock::time_point t, const Due& d) { return t < d.at; });
  due_.insert(later, {at, copy.dump()});
}

std::optional<std::string> ScriptedBrowser::receive(std::chrono::milliseconds timeout) {
  const auto until = Clock::now() + timeout;
  if (due_.empty() || due_.front().at > until) {
    std::this_thread::sleep_until(due_.empty() ? until : std::min(until, due_.front().at));
    return std::nullopt;
  }
  std::this_thread::sleep_until(due_.front().at);
  std::string text = std::move(due_.front().text);
  due_.pop_front();
  return text;
}

}  // namespace bh::testing
