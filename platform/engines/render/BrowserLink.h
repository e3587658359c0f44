#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace bh {

// One browser started for one render: its DevTools protocol messages, its life and the
// memory of its whole process tree. A platform's launcher makes it; the DevTools core
// drives it from a worker thread.
class BrowserLink {
 public:
  virtual ~BrowserLink() = default;
  // Sends one protocol message (a JSON text). False when the browser is gone.
  virtual bool send(const std::string& message) = 0;
  // The next protocol message, waiting at most timeout: nullopt when none came in that
  // time or the browser is gone (then alive() is false).
  virtual std::optional<std::string> receive(std::chrono::milliseconds timeout) = 0;
  virtual bool alive() = 0;
  // The resident memory of the browser and every process it started, in bytes.
  virtual std::uint64_t memoryBytes() = 0;
  // Kills the browser with every process it started and removes its profile folder.
  // Safe to call more than once, and from another thread than the one receiving.
  virtual void close() = 0;
};

}  // namespace bh
