#include "platform/engines/render/DevToolsRender.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/engines/render/DevToolsChannel.h"
#include "platform/engines/render/DevToolsJson.h"
#include "platform/engines/render/FrameText.h"
#include "platform/engines/render/PageScripts.h"
#include "platform/engines/render/RenderNetwork.h"
#include "platform/engines/render/RenderSessions.h"
#include "platform/engines/render/RenderTrace.h"
#include "platform/engines/render/SettleRule.h"

namespace bh {

namespace {

using devtools::At;
using devtools::Json;
using devtools::NumberAt;
using devtools::StringAt;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kStartTime{20000};  // a cold browser on a loaded machine
constexpr milliseconds kPollEvery{150};
constexpr milliseconds kLastWord{2000};  // what a poll may still take at the cap
constexpr milliseconds kMemoryEvery{250};

// One render: the page's sessions, its network and its text, tied by the settle rule
// within the request's limits.
class Render {
 public:
  Render(BrowserLink& link, const RenderRequest& request, const std::function<bool()>& stopped)
      : link_(link),
        request_(request),
        stopped_(stopped),
        channel_(link, [this] { watch(); }),
        sessions_(channel_),
        text_(channel_, sessions_, request.textLimit) {
    channel_.answerAtOnce([this](const Json& event) { return answerDialog(event); });
  }

  void closePage() { sessions_.close(); }

  RenderResult run() {
    const auto started = Clock::now() + kStartTime;
    // The browser's own user agent, so that a site answers as it answers that browser.
    std::string userAgent;
    if (!request_.product.empty()) {
      const auto version = channel_.call("Browser.getVersion", Json::object(), {}, started);
      const std::string own = version ? StringAt(*version, "userAgent") : std::string();
      userAgent = own.empty() ? request_.product : own + ' ' + request_.product;
    }
    sessions_.open(std::move(userAgent), started);
    const auto navigated =
        channel_.call("Page.navigate", {{"url", request_.url}}, sessions_.main(), started);
    if (!navigated) return failed("the browser refused the address");
    const std::string error = StringAt(*navigated, "errorText");
    if (!error.empty()) return failed(error);
    capEnd_ = Clock::now() + request_.cap;
    SettleRule::Times times;
    times.cap = request_.cap;
    // Events are handled from here on only.
    settle_.emplace([] { return Clock::now(); }, times);
    network_.emplace(channel_, *settle_, sessions_.target(), sessions_.main());
    network_->navigating(StringAt(*navigated, "loaderId"));
    for (;;) {
      const auto until = Clock::now() + kPollEvery;
      while (auto event = channel_.next(until)) handle(*event);
      if (crashed_) return failed("the page's renderer ended");
      if (!network_->mainError().empty() && network_->status() == 0)
        return failed(network_->mainError());
      // A code shown before the page left has ended the render already.
      if (!network_->left().empty()) return failed(network_->left());
      try {
        poll();
      } catch (const DevToolsChannel::Broken& broken) {
        // A page that keeps its thread busy never answers: judged on what it showed.
        if (!broken.timedOut || Clock::now() < capEnd_ || !link_.alive()) throw;
        return ended(RenderEnd::Cap);
      }
      if (!network_->left().empty()) return failed(network_->left());
      if (request_.fixedWait.count() > 0) {
        if (loadedAt_ && Clock::now() - *loadedAt_ >= request_.fixedWait)
          return ended(RenderEnd::Waited);
        if (Clock::now() < capEnd_) continue;
      }
      switch (settle_->state()) {
        case SettleRule::State::Code:
          return ended(RenderEnd::Code);
        case SettleRule::State::Settled:
          return ended(RenderEnd::Settled);
        case SettleRule::State::Capped:
          return ended(RenderEnd::Cap);
        case SettleRule::State::Waiting:
          break;
      }
    }
  }

 private:
  // Every kind of dialog is answered as a user pressing OK would, however many come.
  bool answerDialog(const Json& event) {
    if (StringAt(event, "method") != "Page.javascriptDialogOpening") return false;
    const Json& params = At(event, "params");
    channel_.send("Page.handleJavaScriptDialog",
                  {{"accept", true}, {"promptText", StringAt(params, "defaultPrompt")}},
                  StringAt(event, "sessionId"));
    return true;
  }

  void watch() {
    if (stopped_()) throw DevToolsChannel::Broken{"the render was stopped"};
    const auto now = Clock::now();
    if (now < nextMemoryCheck_) return;
    nextMemoryCheck_ = now + kMemoryEvery;
    if (link_.memoryBytes() > request_.memoryLimit)
      throw DevToolsChannel::Broken{"the page took more than " +
                                    std::to_string(request_.memoryLimit >> 20) + " MiB of memory"};
  }

  void handle(const Json& event) {
    const std::string method = StringAt(event, "method");
    const std::string session = StringAt(event, "sessionId");
    const Json& params = At(event, "params");
    if (network_->handle(method, session, params)) return;
    if (sessions_.handle(method, session, params)) return;
    // The rest is of the page's own session, while it is attached.
    if (session != sessions_.main() || !sessions_.all().contains(session)) return;
    if (network_->pageEvent(method, params)) return;
    if (method == "Page.domContentEventFired") {
      if (network_->committed()) settle_->contentLoaded();
    } else if (method == "Page.loadEventFired") {
      // The blank page the target opened with may report its load late.
      if (!network_->committed()) return;
      settle_->loaded();
      loadedAt_ = Clock::now();
      if (!scrolled_) {
        scrolled_ = true;
        channel_.send("Runtime.evaluate", {{"expression", std::string(render::kScrollToEnd)}},
                      sessions_.main());
      }
    } else if (method == "Inspector.targetCrashed") {
      crashed_ = true;
    }
  }

  void poll() {
    const auto deadline = std::max(Clock::now(), capEnd_) + kLastWord;
    pollTimers(deadline);
    const auto text = text_.read(deadline, [this](const std::string& documentUrl) {
      network_->documentRead(documentUrl);
      return network_->left().empty();
    });
    if (!text) return;
    Text shown = FromUtf8(*text);
    if (shown.size() > request_.textLimit) shown.resize(request_.textLimit);
    settle_->textRead(shown != shown_);
    shown_ = std::move(shown);
    if (request_.showsCode && request_.showsCode(shown_)) settle_->codeShown();
  }

  // Timers first: a run they report has made its change by the time the text is read.
  void pollTimers(Clock::time_point deadline) {
    std::optional<milliseconds> nextTimer;
    std::vector<SettleRule::Interval> intervals;
    for (auto& [session, s] : sessions_.all()) {
      for (const auto& [frame, context] : s.page) {
        const auto timers = channel_.call("Runtime.evaluate",
                                          {{"expression", std::string(render::kTimerPoll)},
                                           {"contextId", context},
                                           {"returnByValue", true}},
                                          session, deadline);
        if (!timers) continue;
        const Json& value = At(At(*timers, "result"), "value");
        const long long next = NumberAt(value, "next", -1);
        if (next >= 0 && (!nextTimer || milliseconds(next) < *nextTimer))
          nextTimer = milliseconds(next);
        if (NumberAt(value, "ran") > 0) settle_->pageActive();
        const Json& live = At(value, "intervals");
        if (!live.is_array()) continue;
        for (const Json& entry : live) {
          if (!entry.is_array() || entry.size() != 3 || !entry[1].is_number() ||
              !entry[2].is_number())
            continue;
          intervals.push_back({frame + '/' + entry[0].dump(),
                               milliseconds(entry[1].get<long long>()), entry[2].get<int>()});
        }
      }
    }
    settle_->timersPolled(nextTimer, intervals);
  }

  RenderResult ended(RenderEnd why) {
    RenderResult result;
    result.done = true;
    result.text = shown_;
    const std::string url = network_ ? network_->url() : std::string();
    result.url = url.empty() ? request_.url : url;
    result.status = network_ ? network_->status() : 0;
    result.ended = why;
    return result;
  }

  RenderResult failed(std::string error) {
    RenderResult result = ended(RenderEnd::Failed);
    result.error = std::move(error);
    return result;
  }

  BrowserLink& link_;
  const RenderRequest& request_;
  const std::function<bool()>& stopped_;
  DevToolsChannel channel_;
  RenderSessions sessions_;
  FrameText text_;
  std::optional<SettleRule> settle_;      // from the navigation on
  std::optional<RenderNetwork> network_;  // likewise
  std::optional<Clock::time_point> loadedAt_;
  Clock::time_point capEnd_ = Clock::now() + kStartTime;
  Clock::time_point nextMemoryCheck_;
  bool scrolled_ = false;
  bool crashed_ = false;
  Text shown_;
};

}  // namespace

const char* RenderEndName(RenderEnd end) {
  switch (end) {
    case RenderEnd::None:
      return "none";
    case RenderEnd::Code:
      return "code";
    case RenderEnd::Settled:
      return "settled";
    case RenderEnd::Cap:
      return "cap";
    case RenderEnd::Waited:
      return "waited";
    case RenderEnd::Failed:
      return "failed";
  }
  return "none";
}

RenderResult RenderPage(BrowserLink& link, const RenderRequest& request,
                        const std::function<bool()>& stopped) {
  if (!RenderableAddress(request.url)) return RefusedAddress(request.url);
  RenderResult result;
  const std::string tracePath = RenderTracePath();
  std::optional<TracedLink> traced;
  if (!tracePath.empty()) traced.emplace(link, tracePath);
  BrowserLink& driven = traced ? static_cast<BrowserLink&>(*traced) : link;
  try {
    Render render(driven, request, stopped);
    result = render.run();
    render.closePage();
  } catch (const DevToolsChannel::Broken& broken) {
    result = RenderResult();
    result.problem = broken.why;
  } catch (const std::exception& error) {
    result = RenderResult();
    result.problem = std::string("the browser's answer could not be read: ") + error.what();
  }
  return result;
}

}  // namespace bh
