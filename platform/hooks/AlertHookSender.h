#pragma once
#include <atomic>
#include <chrono>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/AlertHooks.h"
#include "platform/FileSystem.h"
#include "platform/hooks/HookRunner.h"

namespace bh {

// The hooks of a Hooks.ini, read afresh at each alert (an edit counts without a restart)
// and sent on threads of their own, never on the caller's.
class AlertHookSender final : public AlertHooks {
 public:
  // files must be usable from any thread, as the real file layers are.
  AlertHookSender(std::string hookFilePath, FileSystem& files, HookTransport& transport,
                  std::chrono::milliseconds limit = kHookTimeLimit);
  // Waits for the hooks still running: each ends by its limit.
  ~AlertHookSender() override;
  AlertHookSender(const AlertHookSender&) = delete;
  AlertHookSender& operator=(const AlertHookSender&) = delete;

  void fire(const Text& code, const Text& address) override;
  // Returns when every alert sent so far is done with.
  void waitUntilDone();

 private:
  struct Batch {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  void joinDone(std::unique_lock<std::mutex>& lock);

  const std::string path_;
  FileSystem& files_;
  HookTransport& transport_;
  const std::chrono::milliseconds limit_;
  std::mutex mutex_;
  std::list<Batch> batches_;
};

// The file's bytes; none when it does not exist. Throws Failure when it cannot be read.
std::optional<std::string> ReadHookFile(FileSystem& files, const std::string& path);

}  // namespace bh
