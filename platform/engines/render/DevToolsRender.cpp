#include "platform/engines/render/DevToolsRender.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>

#include "monitor/PageVerdict.h"
#include "platform/engines/render/DevToolsChannel.h"
#include "platform/engines/render/FrameDocuments.h"
#include "platform/engines/render/PageScripts.h"
#include "platform/engines/render/SettleRule.h"
#include "platform/html/PageTextDocument.h"

namespace bh {

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kStartTime{20000};  // a cold browser on a loaded machine
constexpr milliseconds kPollEvery{150};
constexpr milliseconds kLastWord{2000};  // what a poll may still take at the cap
constexpr milliseconds kMemoryEvery{250};
constexpr int kFrameDepth = 16;
constexpr char kWorld[] = "brownhorn";
constexpr char kGroup[] = "brownhorn";

// The verdict judges a text without a page engine of its own.
class HeldPage final : public PageEngine {
 public:
  explicit HeldPage(Text text) : document_(std::move(text)) {}
  void Stop() override {}
  void Navigate(const Text&, int) override {}
  bool Busy() const override { return false; }
  HtmlDocument* Document() override { return &document_; }

 private:
  html::PageTextDocument document_;
};

std::string StringAt(const Json& json, const char* key) {
  if (!json.is_object()) return {};
  const auto found = json.find(key);
  return found != json.end() && found->is_string() ? found->get<std::string>() : std::string();
}

long long NumberAt(const Json& json, const char* key, long long otherwise = 0) {
  if (!json.is_object()) return otherwise;
  const auto found = json.find(key);
  return found != json.end() && found->is_number() ? found->get<long long>() : otherwise;
}

const Json& At(const Json& json, const char* key) {
  static const Json kNone;
  if (!json.is_object()) return kNone;
  const auto found = json.find(key);
  return found != json.end() ? *found : kNone;
}

// The host and port an address names, lower case; empty for one without (data:, blob:).
std::string HostOf(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  const size_t start = scheme + 3;
  size_t end = url.find_first_of("/?#", start);
  if (end == std::string::npos) end = url.size();
  std::string host = url.substr(start, end - start);
  const size_t user = host.rfind('@');
  if (user != std::string::npos) host.erase(0, user + 1);
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return host;
}

struct Session {
  std::string frame;                // the frame at its root
  std::map<std::string, int> page;  // the page's own world, by frame
  std::map<std::string, int> ours;  // our world, by frame
};

class Render {
 public:
  Render(BrowserLink& link, const RenderRequest& request, const std::function<bool()>& stopped)
      : link_(link), request_(request), stopped_(stopped), channel_(link, [this] { watch(); }) {
    for (const Text& code : request.codes) codes_.emplace_back(code);
    channel_.answerAtOnce([this](const Json& event) { return answerDialog(event); });
  }

  // Best effort: a browser that is gone has no page to close.
  void closePage() {
    if (target_.empty()) return;
    try {
      channel_.send("Target.closeTarget", {{"targetId", target_}});
    } catch (const DevToolsChannel::Broken&) {
    }
  }

  RenderResult run() {
    const auto started = Clock::now() + kStartTime;
    openPage(started);
    const auto navigated = channel_.call("Page.navigate", {{"url", request_.url}}, main_, started);
    if (!navigated) return failed("the browser refused the address");
    const std::string error = StringAt(*navigated, "errorText");
    if (!error.empty()) return failed(error);
    loader_ = StringAt(*navigated, "loaderId");
    capEnd_ = Clock::now() + request_.cap;
    SettleRule::Times times;
    times.cap = request_.cap;
    // Events are handled from here on only.
    settle_.emplace([] { return Clock::now(); }, times);
    for (;;) {
      const auto until = Clock::now() + kPollEvery;
      while (auto event = channel_.next(until)) handle(*event);
      if (crashed_) return failed("the page's renderer ended");
      if (!mainError_.empty() && status_ == 0) return failed(mainError_);
      // A code shown before the page left has ended the render already.
      if (!leftWeb_.empty()) return failed(leftWeb_);
      try {
        poll();
      } catch (const DevToolsChannel::Broken& broken) {
        // A page that keeps its thread busy never answers: judged on what it showed.
        if (!broken.timedOut || Clock::now() < capEnd_ || !link_.alive()) throw;
        return ended("cap");
      }
      if (!leftWeb_.empty()) return failed(leftWeb_);
      if (request_.fixedWait.count() > 0) {
        if (loadedAt_ && Clock::now() - *loadedAt_ >= request_.fixedWait) return ended("waited");
        if (Clock::now() < capEnd_) continue;
      }
      switch (settle_->state()) {
        case SettleRule::State::Code:
          return ended("code");
        case SettleRule::State::Settled:
          return ended("settled");
        case SettleRule::State::Capped:
          return ended("cap");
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

  void openPage(Clock::time_point deadline) {
    // The browser's own user agent, so that a site answers as it answers that browser.
    if (!request_.product.empty()) {
      const auto version = channel_.call("Browser.getVersion", Json::object(), {}, deadline);
      const std::string own = version ? StringAt(*version, "userAgent") : std::string();
      userAgent_ = own.empty() ? request_.product : own + ' ' + request_.product;
    }
    channel_.send("Browser.setDownloadBehavior", {{"behavior", "deny"}});
    for (const char* name :
         {"geolocation", "notifications", "midi", "midiSysex", "videoCapture", "audioCapture",
          "clipboardReadWrite", "backgroundSync", "sensors", "idleDetection", "storageAccess",
          "localNetworkAccess", "windowManagement"})
      channel_.send("Browser.setPermission",
                    {{"permission", {{"name", name}}}, {"setting", "denied"}});
    const auto target =
        channel_.call("Target.createTarget", {{"url", "about:blank"}}, {}, deadline);
    if (!target) throw DevToolsChannel::Broken{"the browser opened no page"};
    target_ = StringAt(*target, "targetId");
    const auto attached = channel_.call("Target.attachToTarget",
                                        {{"targetId", target_}, {"flatten", true}}, {}, deadline);
    if (!attached) throw DevToolsChannel::Broken{"the browser gave no page session"};
    main_ = StringAt(*attached, "sessionId");
    sessions_[main_].frame = target_;
    channel_.send("Target.setDiscoverTargets", {{"discover", true}});
    setUp(main_);
    channel_.send("Emulation.setDeviceMetricsOverride",
                  {{"width", 1366}, {"height", 1024}, {"deviceScaleFactor", 1}, {"mobile", false}},
                  main_);
    channel_.send("Emulation.setFocusEmulationEnabled", {{"enabled", true}}, main_);
    // Everything above has taken effect once this answers.
    channel_.call("Runtime.evaluate", {{"expression", "0"}}, main_, deadline);
  }

  void setUp(const std::string& session) {
    channel_.send("Page.enable", Json::object(), session);
    channel_.send("Network.enable", Json::object(), session);
    if (!userAgent_.empty())
      channel_.send("Emulation.setUserAgentOverride", {{"userAgent", userAgent_}}, session);
    channel_.send("Runtime.enable", Json::object(), session);
    channel_.send("Page.addScriptToEvaluateOnNewDocument",
                  {{"source", std::string(render::kPageHooks)}, {"runImmediately", true}}, session);
    channel_.send("Target.setAutoAttach",
                  {{"autoAttach", true}, {"waitForDebuggerOnStart", true}, {"flatten", true}},
                  session);
  }

  void handle(const Json& event) {
    const std::string method = StringAt(event, "method");
    const std::string session = StringAt(event, "sessionId");
    const Json& params = At(event, "params");
    if (method.rfind("Network.", 0) == 0) return network(method, session, params);
    if (method == "Target.attachedToTarget") return attached(params);
    if (method == "Target.detachedFromTarget") {
      sessions_.erase(StringAt(params, "sessionId"));
      return;
    }
    if (method == "Target.targetCreated") {
      // Pop-ups and every page but ours are closed.
      const Json& info = At(params, "targetInfo");
      const std::string id = StringAt(info, "targetId");
      if (StringAt(info, "type") == "page" && id != target_ && !target_.empty())
        channel_.send("Target.closeTarget", {{"targetId", id}});
      return;
    }
    auto found = sessions_.find(session);
    if (found == sessions_.end()) return;
    Session& s = found->second;
    if (method == "Runtime.executionContextCreated") {
      const Json& context = At(params, "context");
      const Json& aux = At(context, "auxData");
      const std::string frame = StringAt(aux, "frameId");
      const int id = static_cast<int>(NumberAt(context, "id"));
      if (At(aux, "isDefault") == true) s.page[frame] = id;
      else if (StringAt(context, "name") == kWorld) s.ours[frame] = id;
    } else if (method == "Runtime.executionContextDestroyed") {
      const int id = static_cast<int>(NumberAt(params, "executionContextId", -1));
      std::erase_if(s.page, [id](const auto& entry) { return entry.second == id; });
      std::erase_if(s.ours, [id](const auto& entry) { return entry.second == id; });
    } else if (method == "Runtime.executionContextsCleared") {
      s.page.clear();
      s.ours.clear();
    } else if (session == main_) {
      if (method == "Page.domContentEventFired") {
        if (committed_) settle_->contentLoaded();
      } else if (method == "Page.loadEventFired") {
        // The blank page the target opened with may report its load late.
        if (!committed_) return;
        settle_->loaded();
        loadedAt_ = Clock::now();
        if (!scrolled_) {
          scrolled_ = true;
          channel_.send("Runtime.evaluate", {{"expression", std::string(render::kScrollToEnd)}},
                        main_);
        }
      } else if (method == "Page.frameStartedNavigating" ||
                 method == "Page.frameRequestedNavigation") {
        // Chromium keeps web pages from local files already; a render goes nowhere but
        // the web in any case.
        const std::string url = StringAt(params, "url");
        if (StringAt(params, "frameId") != target_ || !committed_) return;
        // A pop-up it asks for is refused; the page itself stays.
        const std::string disposition = StringAt(params, "disposition");
        if (!disposition.empty() && disposition != "currentTab") return;
        if (!RenderableAddress(url) && url.rfind("about:", 0) != 0) {
          channel_.send("Page.stopLoading", Json::object(), main_);
          leftWeb_ = "the page went to an address that is not http or https";
        } else if (RenderableAddress(url) && HostOf(url) != host_) {
          // What another host shows is not this page's list, nor its all-clear.
          leftWeb_ = "the page moved to another host: " + HostOf(url);
        }
      } else if (method == "Page.frameNavigated") {
        const Json& frame = At(params, "frame");
        if (StringAt(frame, "id") != target_) return;
        const bool first = !committed_;
        url_ = StringAt(frame, "url");
        if (loader_.empty() || StringAt(frame, "loaderId") == loader_) committed_ = true;
        if (!committed_) return;
        if (first) host_ = HostOf(url_);
        else if (!StringAt(frame, "unreachableUrl").empty())
          leftWeb_ = "the page went to an address that could not be reached";
        else if (HostOf(url_) != host_)
          leftWeb_ = "the page moved to another host: " + HostOf(url_);
      } else if (method == "Inspector.targetCrashed") {
        crashed_ = true;
      }
    }
  }

  void network(const std::string& method, const std::string& session, const Json& params) {
    // Not by session: a frame in a process of its own may end in its session a request
    // that its parent's saw start. The browser's ids are unique across its processes.
    const std::string id = StringAt(params, "requestId");
    if (method == "Network.requestWillBeSent") {
      const std::string host = HostOf(StringAt(At(params, "request"), "url"));
      settle_->requestStarted(id, host.empty() || host_.empty() || host == host_);
      if (session == main_ && StringAt(params, "type") == "Document" &&
          StringAt(params, "frameId") == target_)
        mainRequest_ = id;
    } else if (method == "Network.loadingFinished") {
      settle_->requestEnded(id);
    } else if (method == "Network.loadingFailed") {
      settle_->requestEnded(id);
      if (id == mainRequest_ && status_ == 0) mainError_ = StringAt(params, "errorText");
    } else if (method == "Network.dataReceived") {
      settle_->requestAnswered(id);
    } else if (method == "Network.responseReceived") {
      settle_->requestAnswered(id);
      if (session == main_ && StringAt(params, "type") == "Document" &&
          StringAt(params, "frameId") == target_) {
        status_ = static_cast<int>(NumberAt(At(params, "response"), "status"));
        url_ = StringAt(At(params, "response"), "url");
      }
    }
  }

  void attached(const Json& params) {
    const std::string session = StringAt(params, "sessionId");
    const Json& info = At(params, "targetInfo");
    const std::string type = StringAt(info, "type");
    if (type == "iframe") {
      // A frame of another site runs in a process of its own, as a target of its own.
      sessions_[session].frame = StringAt(info, "targetId");
      setUp(session);
    } else if (type == "worker") {
      channel_.send("Network.enable", Json::object(), session);
      if (!userAgent_.empty())
        channel_.send("Network.setUserAgentOverride", {{"userAgent", userAgent_}}, session);
    } else if (type == "page") {
      // Our own page's session is announced too; any other page is a pop-up.
      const std::string id = StringAt(info, "targetId");
      if (id != target_) channel_.send("Target.closeTarget", {{"targetId", id}});
      return;
    }
    channel_.send("Runtime.runIfWaitingForDebugger", Json::object(), session);
  }

  void poll() {
    const auto deadline = std::max(Clock::now(), capEnd_) + kLastWord;
    std::optional<milliseconds> nextTimer;
    std::vector<SettleRule::Interval> intervals;
    // Timers first: a run they report has made its change by the time the text is read.
    for (auto& [session, s] : sessions_) {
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
    for (auto& [session, s] : sessions_) {
      const auto document =
          channel_.call("DOM.getDocument", {{"depth", -1}, {"pierce", true}}, session, deadline);
      if (!document) continue;
      if (session == main_ && committed_) {
        // The text read is of the document read: one of another host is not this page.
        const std::string shown = StringAt(At(*document, "root"), "documentURL");
        if (!shown.empty() && HostOf(shown) != host_) {
          leftWeb_ = "the page moved to another address: " + shown;
          return;
        }
      }
      std::string root = s.frame;
      for (auto& [frame, contents] : ReadFrameDocuments(At(*document, "root"), root)) {
        frames_[frame] = contents.frames;
        // A world that went with its document is made anew; failing that, the frame's
        // last text stands.
        auto text = frameText(session, s, frame, contents, deadline);
        if (!text) text = frameText(session, s, frame, contents, deadline);
        if (text) texts_[frame] = std::move(*text);
      }
      channel_.send("Runtime.releaseObjectGroup", {{"objectGroup", kGroup}}, session);
      channel_.send("DOM.disable", Json::object(), session);
    }
    std::string text;
    assemble(target_, texts_, text, 0);
    if (text.size() > request_.textLimit * 3) text.resize(request_.textLimit * 3);
    Text shown = FromUtf8(text);
    if (shown.size() > request_.textLimit) shown.resize(request_.textLimit);
    settle_->textRead(shown != text_);
    text_ = std::move(shown);
    if (!codes_.empty()) {
      HeldPage page(text_);
      if (ShowsCode(page, codes_)) settle_->codeShown();
    }
  }

  std::optional<std::string> frameText(const std::string& session, Session& s,
                                       const std::string& frame, const FrameDocument& contents,
                                       Clock::time_point deadline) {
    auto context = s.ours.find(frame);
    if (context == s.ours.end()) {
      const auto world =
          channel_.call("Page.createIsolatedWorld", {{"frameId", frame}, {"worldName", kWorld}},
                        session, deadline);
      if (!world) return std::nullopt;
      context =
          s.ours.emplace(frame, static_cast<int>(NumberAt(*world, "executionContextId"))).first;
    }
    Json nodes = Json::array();
    const auto resolve = [&](long long node) {
      const auto object = channel_.call("DOM.resolveNode",
                                        {{"backendNodeId", node},
                                         {"executionContextId", context->second},
                                         {"objectGroup", kGroup}},
                                        session, deadline);
      const std::string id = object ? StringAt(At(*object, "object"), "objectId") : std::string();
      if (!id.empty()) nodes.push_back({{"objectId", id}});
      return !id.empty();
    };
    int objects = 0;
    for (long long node : contents.frameObjects) objects += resolve(node) ? 1 : 0;
    for (long long root : contents.closedRoots) resolve(root);
    Json arguments = Json::array({{{"value", request_.textLimit}}, {{"value", objects}}});
    for (Json& node : nodes) arguments.push_back(std::move(node));
    const auto result = channel_.call("Runtime.callFunctionOn",
                                      {{"functionDeclaration", std::string(render::kDisplayedText)},
                                       {"executionContextId", context->second},
                                       {"arguments", arguments},
                                       {"returnByValue", true},
                                       {"objectGroup", kGroup}},
                                      session, deadline);
    const Json& value = result ? At(At(*result, "result"), "value") : Json();
    if (!value.is_string()) {
      s.ours.erase(frame);  // its world went with its document
      return std::nullopt;
    }
    return value.get<std::string>();
  }

  // The frame's text with the text of each frame it holds in its place.
  void assemble(const std::string& frame, const std::map<std::string, std::string>& texts,
                std::string& out, int depth) {
    const auto found = texts.find(frame);
    if (found == texts.end() || depth > kFrameDepth) return;
    const std::string& text = found->second;
    const auto& children = frames_[frame];
    static const std::string kOpen = "\xEE\x80\x80", kClose = "\xEE\x80\x81";  // U+E000, U+E001
    size_t at = 0;
    while (at < text.size()) {
      const size_t open = text.find(kOpen, at);
      if (open == std::string::npos) break;
      const size_t close = text.find(kClose, open);
      if (close == std::string::npos) break;
      out.append(text, at, open - at);
      const std::string number = text.substr(open + kOpen.size(), close - open - kOpen.size());
      const size_t index =
          number.empty() ? children.size() : std::strtoul(number.c_str(), nullptr, 10);
      if (index < children.size()) {
        const size_t before = out.size();
        assemble(children[index], texts, out, depth + 1);
        if (out.size() == before && !out.empty() && out.back() == '\n' &&
            close + kClose.size() < text.size() && text[close + kClose.size()] == '\n')
          out.pop_back();  // an empty frame leaves no empty line
      }
      at = close + kClose.size();
    }
    out.append(text, at, std::string::npos);
  }

  RenderResult ended(const char* why) {
    RenderResult result;
    result.done = true;
    result.text = text_;
    result.url = url_.empty() ? request_.url : url_;
    result.status = status_;
    result.ended = why;
    return result;
  }

  RenderResult failed(std::string error) {
    RenderResult result = ended("failed");
    result.error = std::move(error);
    return result;
  }

  BrowserLink& link_;
  const RenderRequest& request_;
  const std::function<bool()>& stopped_;
  DevToolsChannel channel_;
  std::optional<SettleRule> settle_;  // from the navigation on
  std::vector<std::optional<Text>> codes_;
  std::map<std::string, Session> sessions_;
  std::map<std::string, std::vector<std::string>> frames_;  // the frames each frame holds
  std::map<std::string, std::string> texts_;                // the last text of each frame
  std::string target_, main_, mainRequest_, mainError_, url_;
  std::string loader_;  // the navigation's
  std::string host_;    // its document's host and port
  std::string userAgent_;
  bool committed_ = false;  // its document has replaced the blank one
  std::optional<Clock::time_point> loadedAt_;
  std::string leftWeb_;  // why the render ends: the page left the web
  Clock::time_point capEnd_ = Clock::now() + kStartTime;
  Clock::time_point nextMemoryCheck_;
  int status_ = 0;
  bool scrolled_ = false;
  bool crashed_ = false;
  Text text_;
};

}  // namespace

bool RenderableAddress(const std::string& url) {
  std::string scheme;
  for (char c : url) {
    if (c == ':') break;
    scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return (scheme == "http" || scheme == "https") && url.size() > scheme.size() &&
         url.compare(scheme.size(), 3, "://") == 0;
}

RenderResult RefusedAddress(const std::string& url) {
  RenderResult result;
  result.done = true;
  result.ended = "failed";
  result.url = url;
  result.error = "only http and https pages are rendered";
  return result;
}

RenderResult RenderPage(BrowserLink& link, const RenderRequest& request,
                        const std::function<bool()>& stopped) {
  if (!RenderableAddress(request.url)) return RefusedAddress(request.url);
  RenderResult result;
  try {
    Render render(link, request, stopped);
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
