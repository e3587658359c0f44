#pragma once
// A transport in memory: each job answers as told, or hangs until it is cut or let go.
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/hooks/HookTransport.h"

namespace bh::test {

class FakeHookTransport final : public HookTransport {
 public:
  // What the job for a URL or program answers; Sent when not named.
  std::vector<std::pair<std::string, HookOutcome>> answers;
  // Jobs for these hang until cut, or until release().
  std::vector<std::string> hanging;

  std::unique_ptr<HookJob> post(const HookPost& post, std::chrono::milliseconds) override {
    std::lock_guard lock(shared_.mutex);
    posts.push_back(post);
    return std::make_unique<Job>(shared_, answerFor(post.url), hangs(post.url));
  }
  std::unique_ptr<HookJob> start(const HookProgram& program, std::chrono::milliseconds) override {
    std::lock_guard lock(shared_.mutex);
    programs.push_back(program);
    return std::make_unique<Job>(shared_, answerFor(program.argv[0]), hangs(program.argv[0]));
  }

  void release() {
    std::lock_guard lock(shared_.mutex);
    shared_.released = true;
    shared_.changed.notify_all();
  }
  int started() {
    std::lock_guard lock(shared_.mutex);
    return shared_.started;
  }
  int cancelled() {
    std::lock_guard lock(shared_.mutex);
    return shared_.cancelled;
  }

  std::vector<HookPost> posts;
  std::vector<HookProgram> programs;

 private:
  struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    int started = 0;
    int cancelled = 0;
  };
  class Job final : public HookJob {
   public:
    Job(Shared& shared, HookOutcome answer, bool hangs)
        : shared_(shared), answer_(std::move(answer)), hangs_(hangs) {}
    HookOutcome run() override {
      std::unique_lock lock(shared_.mutex);
      ++shared_.started;
      shared_.changed.notify_all();
      if (hangs_) shared_.changed.wait(lock, [&] { return cut_ || shared_.released; });
      return cut_ ? HookOutcome{HookOutcome::Kind::Failed, 0, "cut", {}} : answer_;
    }
    void cancel() override {
      std::lock_guard lock(shared_.mutex);
      cut_ = true;
      ++shared_.cancelled;
      shared_.changed.notify_all();
    }

   private:
    Shared& shared_;
    HookOutcome answer_;
    bool hangs_;
    bool cut_ = false;
  };

  HookOutcome answerFor(const std::string& target) const {
    for (const auto& [name, outcome] : answers)
      if (name == target) return outcome;
    return {HookOutcome::Kind::Sent, 0, {}, {}};
  }
  bool hangs(const std::string& target) const {
    for (const auto& name : hanging)
      if (name == target) return true;
    return false;
  }

  Shared shared_;
};

}  // namespace bh::test
