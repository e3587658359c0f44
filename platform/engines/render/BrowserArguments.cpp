#include "platform/engines/render/BrowserArguments.h"

#include <cstdlib>

#include "platform/AppInfo.h"

namespace bh {

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

RenderSettings RenderSettingsFromEnvironment() {
  RenderSettings settings;
  settings.browser = Environment("BROWNHORN_BROWSER");
  settings.testMode = Environment("BROWNHORN_RENDER_TEST_MODE") == "1";
  const std::string cap = Environment("BROWNHORN_RENDER_CAP_MS");
  char* end = nullptr;
  const long ms = std::strtol(cap.c_str(), &end, 10);
  if (!cap.empty() && *end == '\0' && ms > 0 && ms < kRenderCap.count())
    settings.cap = std::chrono::milliseconds(ms);
  settings.userAgent = std::string(app::kName) + '/' + app::kVersion;
  return settings;
}

std::vector<std::string> BrowserArguments(const RenderSettings& settings) {
  std::vector<std::string> args = {
      "--headless=new",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--disable-default-apps",
      "--disable-extensions",
      "--no-first-run",
      "--no-default-browser-check",
      "--disable-gpu",
      // No WebGL: the GPU process that would serve it has no system call filter.
      "--disable-3d-apis",
      "--mute-audio",
      "--noerrdialogs",
      "--password-store=basic",
      "--use-mock-keychain",
      "--deny-permission-prompts",
      "--block-new-web-contents",
      // Script runs interpreted: no code is generated from what a page sends.
      "--js-flags=--jitless",
      // A hidden page's timers would slow to once a second.
      "--disable-background-timer-throttling",
      "--disable-renderer-backgrounding",
      "--disable-backgrounding-occluded-windows",
      "--window-size=1366,1024",
      // No WebRTC: no datagrams, no local addresses announced.
      "--force-webrtc-ip-handling-policy=disable_non_proxied_udp",
      "--webrtc-ip-handling-policy=disable_non_proxied_udp",
      "--disable-features=WebRtcHideLocalIpsWithMdns,Translate,MediaRouter,OptimizationHints,"
      "AutofillServerCommunication,InterestFeedContentSuggestions,DialMediaRouteProvider,"
      "NetworkTimeServiceQuerying",
      // The browser's own services ask nobody: no component updates, no pings.
      "--component-updater=url-source=http://127.0.0.1:9/",
  };
  if (settings.testMode) {
    args.push_back("--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1");
    // Addresses given as numbers are not resolved: all but 127.0.0.1 go to a proxy
    // that does not exist, and fail at once.
    args.push_back("--proxy-server=http://127.0.0.1:9");
    args.push_back("--proxy-bypass-list=<-loopback>;127.0.0.1");
  }
  args.insert(args.end(), settings.extraArguments.begin(), settings.extraArguments.end());
  return args;
}

}  // namespace bh
