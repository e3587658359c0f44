#pragma once
#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engines/render/BrowserLink.h"

namespace bh::linux_render {

// A browser started for one render, its DevTools protocol on a pipe of its own (fds 3 and
// 4), not on the output that its children inherit. It runs in a process group of its own,
// dies with the thread that started it, and, started by root, runs as a uid of its own
// with its sandbox on.
class PipeBrowserLink final : public BrowserLink {
 public:
  // The browser at program with these switches, in a fresh profile folder; nullptr with
  // problem set when it could not be started.
  static std::unique_ptr<PipeBrowserLink> Launch(const std::string& program,
                                                 const std::vector<std::string>& arguments,
                                                 std::string& problem);
  ~PipeBrowserLink() override;

  bool send(const std::string& message) override;
  std::optional<std::string> receive(std::chrono::milliseconds timeout) override;
  bool alive() override;
  std::uint64_t memoryBytes() override;
  void close() override;
  // Wakes a send or receive that waits, and fails those that follow, leaving the browser to
  // close(): cheap enough for the window's thread.
  void interrupt();

  pid_t pid() const { return pid_; }
  // Whether the browser was ended for taking more memory than a render may.
  bool overMemory() const { return overMemory_; }
  const std::string& profile() const { return profile_; }

 private:
  PipeBrowserLink() = default;
  void watchMemory();
  void stopWatching();

  pid_t pid_ = 0;
  int toBrowser_ = -1, fromBrowser_ = -1;
  int wake_[2] = {-1, -1};  // close() wakes a receive that waits
  std::string profile_;
  int profileLock_ = -1;  // held until the profile is gone
  std::string buffer_;
  std::mutex closing_;
  std::atomic<bool> closed_{false}, ended_{false}, interrupted_{false};
  // A thread of its own reads the browser's memory: the render's thread may be busy with a
  // message while a page takes gigabytes.
  std::thread watcher_;
  std::mutex watching_;
  std::condition_variable watchWake_;
  bool watchStop_ = false;  // under watching_
  std::atomic<std::uint64_t> memory_{0};
  std::atomic<bool> overMemory_{false};
  bool scoped_ = false;  // in a scope of systemd's with the memory bound
};

}  // namespace bh::linux_render
