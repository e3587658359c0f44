#include "platform/engines/render/RenderWorkers.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace bh::RenderWorkers {

namespace {

struct Count {
  std::mutex mutex;
  std::condition_variable changed;
  int running = 0;
};

// Never destroyed: a thread may still be leaving it while the program ends.
Count& Shared() {
  static Count* const count = new Count;
  return *count;
}

void Leave() {
  Count& count = Shared();
  std::lock_guard lock(count.mutex);
  --count.running;
  count.changed.notify_all();
}

// At exit, after main: whatever still tears down gets its time.
struct ExitWait {
  ~ExitWait() { WaitIdle(kExitWait); }
};
ExitWait exitWait;

}  // namespace

void Start(std::function<void()> work) {
  {
    Count& count = Shared();
    std::lock_guard lock(count.mutex);
    ++count.running;
  }
  try {
    std::thread([work = std::move(work)]() mutable {
      work();
      work = nullptr;
      Leave();
    }).detach();
  } catch (const std::system_error&) {
    Leave();
    throw;
  }
}

bool WaitIdle(std::chrono::milliseconds timeout) {
  Count& count = Shared();
  std::unique_lock lock(count.mutex);
  return count.changed.wait_for(lock, timeout, [&] { return count.running == 0; });
}

int Running() {
  Count& count = Shared();
  std::lock_guard lock(count.mutex);
  return count.running;
}

}  // namespace bh::RenderWorkers
