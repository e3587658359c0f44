#pragma once
#include <windows.h>

#include <mutex>

#include "platform/hooks/HookTransport.h"

namespace bh {

// A hook job that another thread can cut: run waits on cut_ beside its own work, and
// starts nothing once cancelled_ is set (both read under mutex_).
class CuttableHookJob : public HookJob {
 public:
  CuttableHookJob() = default;
  CuttableHookJob(const CuttableHookJob&) = delete;
  CuttableHookJob& operator=(const CuttableHookJob&) = delete;
  ~CuttableHookJob() override {
    if (cut_ != nullptr) CloseHandle(cut_);
  }

  void cancel() override {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    if (cut_ != nullptr) SetEvent(cut_);
  }

 protected:
  std::mutex mutex_;
  bool cancelled_ = false;
  HANDLE cut_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
};

}  // namespace bh
