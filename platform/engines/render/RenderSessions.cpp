#include "platform/engines/render/RenderSessions.h"

#include "platform/engines/render/DevToolsJson.h"
#include "platform/engines/render/PageScripts.h"

namespace bh {

using devtools::At;
using devtools::NumberAt;
using devtools::StringAt;

void RenderSessions::open(std::string userAgent, Time deadline) {
  userAgent_ = std::move(userAgent);
  channel_.send("Browser.setDownloadBehavior", {{"behavior", "deny"}});
  for (const char* name :
       {"geolocation", "notifications", "midi", "midiSysex", "videoCapture", "audioCapture",
        "clipboardReadWrite", "backgroundSync", "sensors", "idleDetection", "storageAccess",
        "localNetworkAccess", "windowManagement"})
    channel_.send("Browser.setPermission",
                  {{"permission", {{"name", name}}}, {"setting", "denied"}});
  const auto target = channel_.call("Target.createTarget", {{"url", "about:blank"}}, {}, deadline);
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

void RenderSessions::close() {
  if (target_.empty()) return;
  try {
    channel_.send("Target.closeTarget", {{"targetId", target_}});
  } catch (const DevToolsChannel::Broken&) {
  }
}

void RenderSessions::setUp(const std::string& session) {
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

bool RenderSessions::handle(const std::string& method, const std::string& session,
                            const Json& params) {
  if (method == "Target.attachedToTarget") {
    attached(params);
    return true;
  }
  if (method == "Target.detachedFromTarget") {
    sessions_.erase(StringAt(params, "sessionId"));
    return true;
  }
  if (method == "Target.targetCreated") {
    // Pop-ups and every page but ours are closed.
    const Json& info = At(params, "targetInfo");
    const std::string id = StringAt(info, "targetId");
    if (StringAt(info, "type") == "page" && id != target_ && !target_.empty())
      channel_.send("Target.closeTarget", {{"targetId", id}});
    return true;
  }
  if (method.rfind("Runtime.executionContext", 0) != 0) return false;
  auto found = sessions_.find(session);
  if (found == sessions_.end()) return true;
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
  }
  return true;
}

void RenderSessions::attached(const Json& params) {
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

}  // namespace bh
