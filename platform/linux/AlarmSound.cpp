#include "platform/linux/AlarmSound.h"

#include <canberra.h>

namespace bh {

namespace {

int Play(ca_context* context, const char* id, const char* description) {
  return ca_context_play(context, 0, CA_PROP_EVENT_ID, id, CA_PROP_EVENT_DESCRIPTION, description,
                         nullptr);
}

}  // namespace

AlarmSound::AlarmSound() : thread_([this] { run(); }) {}

AlarmSound::~AlarmSound() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void AlarmSound::cancel() {
  const std::lock_guard<std::mutex> lock(mutex_);
  requested_ = false;
}

void AlarmSound::play() {
  {
    std::lock_guard lock(mutex_);
    requested_ = true;
  }
  wake_.notify_one();
}

void AlarmSound::run() {
  ca_context* context = nullptr;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return requested_ || ending_; });
    if (ending_) break;
    requested_ = false;
    lock.unlock();
    // Made at the first alert, so an idle program holds no connection to a sound server.
    if (context == nullptr && ca_context_create(&context) == CA_SUCCESS)
      ca_context_change_props(context, CA_PROP_APPLICATION_NAME, "Brownhorn",
                              CA_PROP_APPLICATION_ID, "brownhorn", nullptr);
    // Without a sound device both fail, and the alert is silent.
    if (context != nullptr && Play(context, "alarm-clock-elapsed", "Outage alert") < 0)
      Play(context, "bell", "Outage alert");
    lock.lock();
  }
  lock.unlock();
  if (context != nullptr) ca_context_destroy(context);
}

}  // namespace bh
