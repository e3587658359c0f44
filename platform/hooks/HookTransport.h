#pragma once
// How one platform sends a hook: a web request or a program, each a job that runs on a
// thread of the runner's and can be cut short from another.
#include <chrono>
#include <memory>
#include <string>

#include "platform/hooks/HookMessage.h"

namespace bh {

struct HookOutcome {
  enum class Kind {
    Sent,        // a 2xx answer, or exit status 0
    HttpStatus,  // any other answer; number is the status
    ExitStatus,  // number is the exit status
    Signal,      // the program was killed by signal number
    TimedOut,    // cut at the limit
    Refused,     // nobody listens at the address
    HostNotFound,
    SecureFailure,  // no TLS connection, an untrusted certificate among the reasons
    NotStarted,     // detail says why
    Failed,         // detail says why
  };
  Kind kind = Kind::Failed;
  int number = 0;
  std::string detail;
  // A program's stdout and stderr, their first bytes only (HookOutput::kKept).
  std::string output{};

  bool sent() const { return kind == Kind::Sent; }
};

// "sent", or "not sent (why)"; the same words on every platform.
std::string DescribeOutcome(const HookOutcome& outcome, std::chrono::milliseconds limit);

class HookJob {
 public:
  virtual ~HookJob() = default;
  // Sends, and returns when the answer is in or the program has ended.
  virtual HookOutcome run() = 0;
  // From another thread, before, during or after run: run returns soon, and a program
  // still running is ended.
  virtual void cancel() = 0;
};

class HookTransport {
 public:
  virtual ~HookTransport() = default;
  // Neither blocks: the work is done in the job's run. limit bounds the job by itself
  // too, for what cancel cannot cut.
  virtual std::unique_ptr<HookJob> post(const HookPost& post, std::chrono::milliseconds limit) = 0;
  virtual std::unique_ptr<HookJob> start(const HookProgram& program,
                                         std::chrono::milliseconds limit) = 0;
};

}  // namespace bh
