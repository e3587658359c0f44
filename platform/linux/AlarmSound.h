#pragma once
#include <condition_variable>
#include <mutex>
#include <thread>

namespace bh {

// The sound theme's alarm, or its bell where the theme has no alarm, played on a thread
// of its own: opening the sound system may wait on a sound server.
class AlarmSound final {
 public:
  AlarmSound();
  ~AlarmSound();
  AlarmSound(const AlarmSound&) = delete;
  AlarmSound& operator=(const AlarmSound&) = delete;

  // Returns at once; requests made while one plays are one request.
  void play();
  // A request not yet begun is dropped; one playing ends by itself.
  void cancel();

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  bool requested_ = false;
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace bh
