#include "platform/hooks/HookRunner.h"

#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/Catalogue.h"

namespace bh {

std::string DescribeOutcome(const HookOutcome& outcome, std::chrono::milliseconds limit) {
  using Kind = HookOutcome::Kind;
  const std::string number = std::to_string(outcome.number);
  std::string why;
  switch (outcome.kind) {
    case Kind::Sent:
      return ToUtf8(Tr(u"sent"));
    case Kind::HttpStatus:
      why = Utf8WithPart(Tr(u"HTTP status {}"), number);
      break;
    case Kind::ExitStatus:
      why = Utf8WithPart(Tr(u"exit status {}"), number);
      break;
    case Kind::Signal:
      why = Utf8WithPart(Tr(u"killed by signal {}"), number);
      break;
    case Kind::TimedOut: {
      char seconds[32];
      std::snprintf(seconds, sizeof(seconds), "%g", static_cast<double>(limit.count()) / 1000);
      why = Utf8WithPart(Tr(u"timed out after {} s"), seconds);
      break;
    }
    case Kind::Refused:
      why = ToUtf8(Tr(u"connection refused"));
      break;
    case Kind::HostNotFound:
      why = ToUtf8(Tr(u"host not found"));
      break;
    case Kind::SecureFailure:
      why = ToUtf8(Tr(u"no secure connection"));
      break;
    case Kind::NotStarted:
      why = ToUtf8(Tr(u"not started: ")) + outcome.detail;
      break;
    case Kind::Failed:
      why = outcome.detail;
      break;
  }
  return Utf8WithPart(Tr(u"not sent ({})"), why);
}

std::vector<HookOutcome> RunHooks(HookTransport& transport, const std::vector<Hook>& hooks,
                                  const AlertFacts& alert, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    size_t running = 0;
  } shared;
  std::vector<std::unique_ptr<HookJob>> jobs;
  std::vector<HookOutcome> outcomes(hooks.size());
  std::vector<bool> done(hooks.size(), false);
  for (const Hook& hook : hooks)
    jobs.push_back(hook.kind == HookKind::Run ? transport.start(HookProgramFor(hook, alert), limit)
                                              : transport.post(HookPostFor(hook, alert), limit));
  std::vector<std::thread> threads;
  threads.reserve(jobs.size());
  for (size_t i = 0; i < jobs.size(); ++i) {
    std::lock_guard lock(shared.mutex);
    try {
      threads.emplace_back([&, i] {
        HookOutcome outcome = jobs[i]->run();
        std::lock_guard inner(shared.mutex);
        outcomes[i] = std::move(outcome);
        done[i] = true;
        --shared.running;
        shared.changed.notify_all();
      });
      ++shared.running;
    } catch (const std::system_error&) {
      outcomes[i] = {HookOutcome::Kind::NotStarted, 0, "no thread for it", {}};
      done[i] = true;
    }
  }
  std::vector<bool> cut(hooks.size(), false);
  {
    std::unique_lock lock(shared.mutex);
    shared.changed.wait_until(lock, deadline, [&] { return shared.running == 0; });
    for (size_t i = 0; i < jobs.size(); ++i) cut[i] = !done[i];
  }
  for (size_t i = 0; i < jobs.size(); ++i)
    if (cut[i]) jobs[i]->cancel();
  for (std::thread& t : threads) t.join();
  for (size_t i = 0; i < jobs.size(); ++i)
    if (cut[i] && !outcomes[i].sent()) outcomes[i] = {HookOutcome::Kind::TimedOut, 0, {}, {}};
  return outcomes;
}

}  // namespace bh
