#include "platform/hooks/AlertHookSender.h"

#include <system_error>
#include <vector>

#include "platform/Failure.h"

namespace bh {

namespace {

// More than any hand-written list of hooks; a larger file is read this far.
constexpr int64_t kMaxHookFileBytes = 1 << 20;

}  // namespace

std::optional<std::string> ReadHookFile(FileSystem& files, const std::string& path) {
  if (!files.exists(path)) return std::nullopt;
  auto reader = files.openRead(path);
  return reader->readFromStart(kMaxHookFileBytes);
}

AlertHookSender::AlertHookSender(std::string hookFilePath, FileSystem& files,
                                 HookTransport& transport, std::chrono::milliseconds limit)
    : path_(std::move(hookFilePath)), files_(files), transport_(transport), limit_(limit) {}

AlertHookSender::~AlertHookSender() { waitUntilDone(); }

void AlertHookSender::joinDone(std::unique_lock<std::mutex>& lock) {
  for (auto it = batches_.begin(); it != batches_.end();) {
    if (!*it->done) {
      ++it;
      continue;
    }
    std::thread finished = std::move(it->thread);
    it = batches_.erase(it);
    lock.unlock();
    finished.join();
    lock.lock();
  }
}

void AlertHookSender::fire(const Text& code, const Text& address) {
  const AlertFacts alert{ToUtf8(code), ToUtf8(address)};
  std::unique_lock lock(mutex_);
  joinDone(lock);
  bool queued = false;
  try {
    auto done = std::make_shared<std::atomic<bool>>(false);
    batches_.push_back({std::thread(), done});
    queued = true;
    batches_.back().thread = std::thread([this, alert, done] {
      try {
        if (const auto bytes = ReadHookFile(files_, path_))
          RunHooks(transport_, ParseHookFile(*bytes).hooks, alert, limit_);
      } catch (const Failure&) {
        // An unreadable file sends nothing; the hook test names the reason.
      } catch (const std::exception&) {
      }
      *done = true;
    });
  } catch (const std::exception&) {
    // No thread, no hooks: the alert itself goes on.
    if (queued) batches_.pop_back();
  }
}

void AlertHookSender::waitUntilDone() {
  std::unique_lock lock(mutex_);
  while (!batches_.empty()) {
    std::thread running = std::move(batches_.front().thread);
    batches_.pop_front();
    lock.unlock();
    if (running.joinable()) running.join();
    lock.lock();
  }
}

}  // namespace bh
