#pragma once
#include <functional>
#include <string>

namespace bh::sim {

// Where the simulated components report what the logic made them do, one JSON object a line.
class SimEvents final {
 public:
  explicit SimEvents(std::function<void(const std::string&)> sink) : sink_(std::move(sink)) {}
  void emit(const std::string& jsonObject) { sink_(jsonObject); }

 private:
  std::function<void(const std::string&)> sink_;
};

}  // namespace bh::sim
