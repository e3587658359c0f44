#include "platform/engines/render/win32/WindowsPageEngine.h"

#include <windows.h>

#include "platform/engines/render/DevToolsRender.h"
#include "platform/engines/render/RenderJob.h"
#include "platform/engines/render/win32/BrowserDiscovery.h"
#include "platform/engines/render/win32/Win32BrowserLink.h"

namespace bh {

namespace {

std::wstring Wide(const std::string& utf8) {
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

Win32Renderer::Launcher Launcher(const RenderSettings& settings) {
  BrowserLaunch launch;
  for (const std::string& argument : BrowserArguments(settings))
    launch.switches.push_back(Wide(argument));
  const std::wstring named = Wide(settings.browser);
  return [launch, named](const Win32Renderer::Stopped& stopped,
                         std::string& problem) mutable -> std::unique_ptr<BrowserLink> {
    // Looked for at each render: a browser installed meanwhile is used from then on.
    const auto found =
        named.empty() ? FindBrowser(SystemBrowserSearchView()) : std::optional(named);
    if (!found) {
      problem = std::string(kInstallBrowser) + "Microsoft Edge or Google Chrome";
      return nullptr;
    }
    launch.program = *found;
    return Win32BrowserLink::Launch(launch, stopped, problem);
  };
}

Win32Renderer::Render Render(const RenderSettings& settings) {
  return [cap = settings.cap, product = settings.userAgent](
             BrowserLink& link, const std::string& url, const CodeTest& showsCode,
             const Win32Renderer::Stopped& stopped) {
    RenderRequest request;
    request.url = url;
    request.showsCode = showsCode;
    request.cap = cap;
    request.product = product;
    return RenderPage(link, request, stopped);
  };
}

}  // namespace

WindowsPageEngine::WindowsPageEngine(EngineMode mode, const RenderSettings& settings)
    : renderer_(Launcher(settings), Render(settings), RefuseUnrenderable),
      engine_(mode, static_, renderer_) {}

std::unique_ptr<WindowsPageEngine> MakeWindowsPageEngine(EngineMode mode,
                                                         const RenderSettings& settings) {
  return std::make_unique<WindowsPageEngine>(mode, settings);
}

}  // namespace bh
