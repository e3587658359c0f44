#pragma once
#include <optional>
#include <string>
#include <vector>

namespace bh {

// Starts programs from an argument vector, never through a shell.
class ProcessLauncher final {
 public:
  // Starts argv[0], looked up on PATH, in a session of its own with input as its
  // standard input, and returns without waiting; the child is reaped when it ends.
  // False when it could not be started.
  static bool Start(const std::vector<std::string>& argv, const std::string& input = {});
  // The executable of that name in PATH's folders; empty PATH entries (the current
  // folder) are not searched.
  static std::optional<std::string> FindOnPath(const std::string& name);
};

}  // namespace bh
