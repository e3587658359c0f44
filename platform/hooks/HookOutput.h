#pragma once
#include <cstddef>
#include <string>

namespace bh {

// What a hook program writes to its stdout and stderr: the first bytes are kept to show
// with --test-hooks, the rest is counted and dropped, so a program that floods its output
// costs the program neither memory nor a terminal full of text.
class HookOutput final {
 public:
  static constexpr std::size_t kKept = 4096;

  void append(const char* data, std::size_t size) {
    const std::size_t room = kKept - kept_.size();
    const std::size_t take = size < room ? size : room;
    kept_.append(data, take);
    dropped_ += size - take;
  }
  const std::string& kept() const { return kept_; }
  std::size_t dropped() const { return dropped_; }

 private:
  std::string kept_;
  std::size_t dropped_ = 0;
};

}  // namespace bh
