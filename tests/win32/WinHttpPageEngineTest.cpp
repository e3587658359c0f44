#include "platform/engines/winhttp/WinHttpPageEngine.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/engine/PageEngineContract.h"

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The WinHTTP engine on this thread's message queue; with_page_server.py runs the server.
struct WinHttpEngine {
  using Engine = bh::WinHttpPageEngine;

  static bool available() { return !Env("BROWNHORN_PAGE_SERVER_PORT").empty(); }
  static void startServer() {}
  static void stopServer() {}
  static std::string url(const char* path) {
    return "http://127.0.0.1:" + Env("BROWNHORN_PAGE_SERVER_PORT") + path;
  }
  static std::string closedPortUrl() {
    return "http://127.0.0.1:" + Env("BROWNHORN_CLOSED_PORT") + "/";
  }
  static void pump(int ms, const std::function<bool()>& done) {
    const DWORD start = GetTickCount();
    MSG msg;
    while (!done() && GetTickCount() - start < static_cast<DWORD>(ms)) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
  }
  static bool decompresses() { return bh::WinHttpPageEngine::Decompresses(); }
  // wine's WinHTTP gives the address asked for, not the one a redirect led to.
  static bool locationAfterRedirects() { return false; }
};

INSTANTIATE_TYPED_TEST_SUITE_P(WinHttp, PageEngineContract, WinHttpEngine);

}  // namespace
