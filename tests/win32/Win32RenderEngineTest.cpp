// The Windows programs' page engine end to end: WinHTTP's static pass, then a render in
// the stand-in msedge.exe registered in this prefix's App Paths, which relays its DevTools
// pipe to a Linux chromium that with_chromium.py starts for it. The stand-in is gone after each
// render, and so is its profile; with no browser registered, or one that fails, a page that needs a
// render is unreachable.
#include "platform/engines/render/win32/WindowsPageEngine.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "monitor/PageVerdict.h"
#include "tests/win32/ProcessProbes.h"

namespace bh {
namespace {

using probes::Entries;
using probes::Exists;
using probes::Here;
using probes::ReadAll;
using probes::Running;

const wchar_t kAppPath[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\msedge.exe";

// In the user's hive and the machine's: elevated, as wine's user is, the search reads only
// the machine's.
void Register(const std::wstring& program) {
  for (const HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(hive, kAppPath, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
      EXPECT_EQ(hive, HKEY_LOCAL_MACHINE) << "the user's own hive is always writable";
      continue;
    }
    // Quoted, as installers often write it.
    const std::wstring value = L"\"" + program + L"\"";
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
  }
}

void Unregister() {
  RegDeleteKeyW(HKEY_CURRENT_USER, kAppPath);
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, kAppPath);
}

class Win32RenderEngineTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* port = std::getenv("BROWNHORN_FIXTURE_PORT");
    if (port == nullptr || std::getenv("BROWNHORN_STANDIN_PORT") == nullptr)
      GTEST_SKIP() << "run through with_chromium.py";
    port_ = port;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    log_ = std::wstring(temp) + L"brownhorn-standin-log-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(log_.c_str(), nullptr);
    SetEnvironmentVariableW(L"BROWNHORN_STANDIN_LOG", log_.c_str());
    Register(Here() + L"\\browser\\msedge.exe");
    settings_.testMode = true;
  }

  void TearDown() override {
    Unregister();
    SetEnvironmentVariableW(L"BROWNHORN_STANDIN_EXIT", nullptr);
    SetEnvironmentVariableW(L"BROWNHORN_STANDIN_LOG", nullptr);
    for (const auto& name : Entries(log_)) DeleteFileW((log_ + L"\\" + name).c_str());
    RemoveDirectoryW(log_.c_str());
  }

  std::string url(const char* path) const { return "http://127.0.0.1:" + port_ + path; }

  // Loads the page, pumping this thread's messages, and judges it as the window does.
  Verdict check(AutoPageEngine& engine, const char* path, std::vector<std::optional<Text>> codes) {
    engine.MarkedCodes = [codes] { return codes; };
    engine.ShowsCode = ShowsCode;
    int completions = 0;
    engine.DownloadComplete = [&] { ++completions; };
    const std::string address = url(path);
    engine.Navigate(Text(address.begin(), address.end()), PageEngine::kNavNoHistory);
    const DWORD start = GetTickCount();
    MSG msg;
    while (completions == 0 && GetTickCount() - start < 60000) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    engine.DownloadComplete = nullptr;
    EXPECT_EQ(completions, 1) << path;
    EXPECT_FALSE(engine.Busy());
    return JudgePage(engine, codes);
  }

  // Every stand-in started so far, with the profile folder it was given.
  struct Started {
    DWORD pid;
    std::wstring profile;
  };
  std::vector<Started> started() {
    std::vector<Started> out;
    for (const auto& name : Entries(log_)) {
      if (name.find(L".args") == std::wstring::npos) continue;
      const std::string args = ReadAll(log_ + L"\\" + name);
      const auto at = args.find("--user-data-dir=");
      const std::string profile =
          at == std::string::npos ? "" : args.substr(at + 16, args.find('\n', at) - at - 16);
      out.push_back(
          {static_cast<DWORD>(_wtoi(name.c_str())), std::wstring(profile.begin(), profile.end())});
    }
    return out;
  }

  std::string port_;
  std::wstring log_;
  RenderSettings settings_;
};

TEST_F(Win32RenderEngineTest,
       AListWrittenByScriptAlertsAndTheBrowserAndItsProfileAreGoneAfterwards) {
  struct Case {
    const char* path;
    VerdictOutcome outcome;
    int box;
    bool rendered;
  } cases[] = {
      {"/fetch-list", VerdictOutcome::CircuitAlert, 1, true},
      {"/timer-list", VerdictOutcome::CircuitAlert, 1, true},
      {"/frame", VerdictOutcome::CircuitAlert, 1, true},
      // The code shows while a pixel never arrives.
      {"/pixel-list", VerdictOutcome::CircuitAlert, 1, true},
      // The Linux program's other script-built lists, each alerting here too.
      {"/raf-list", VerdictOutcome::CircuitAlert, 1, true},
      {"/slow-api", VerdictOutcome::CircuitAlert, 1, true},
      {"/unreachable-script", VerdictOutcome::CircuitAlert, 1, true},
      {"/shadow-open", VerdictOutcome::CircuitAlert, 1, true},
      {"/shadow-closed", VerdictOutcome::CircuitAlert, 1, true},
      {"/timer-after-quiet", VerdictOutcome::CircuitAlert, 1, true},
      {"/lazy-list", VerdictOutcome::CircuitAlert, 1, true},
      // The shown option, and the shadow tree declared in markup, are in the HTML already:
      // no browser is started.
      {"/shadow-declarative", VerdictOutcome::CircuitAlert, 1, false},
      {"/select", VerdictOutcome::CircuitAlert, 1, false},
      // The HTML names the code: no browser is started.
      {"/static", VerdictOutcome::CircuitAlert, 1, false},
      {"/renders-nothing", VerdictOutcome::WrongPage, -1, true},
  };
  auto engines = MakeWindowsPageEngine(EngineMode::Auto, settings_);
  size_t before = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const Verdict verdict = check(engines->engine(), c.path, {u"Q9", u"B7"});
    const auto& render = engines->engine().lastRender();
    EXPECT_EQ(verdict.outcome, c.outcome)
        << engines->engine().renderProblem() << " ended "
        << (render ? bh::RenderEndName(render->ended) + std::string(" status ") +
                         std::to_string(render->status) + " text " + ToUtf8(render->text)
                   : std::string("without a render"));
    EXPECT_EQ(verdict.box, c.box);
    const auto browsers = started();
    EXPECT_EQ(browsers.size(), before + (c.rendered ? 1 : 0));
    before = browsers.size();
    for (const auto& browser : browsers) {
      EXPECT_FALSE(Running(browser.pid)) << browser.pid;
      EXPECT_FALSE(browser.profile.empty());
      EXPECT_FALSE(Exists(browser.profile));
    }
  }
  // Started as every render's browser is: headless, on its pipe and on no port, bounded,
  // without WebGL, and in tests reaching nothing but 127.0.0.1.
  const auto browsers = started();
  ASSERT_FALSE(browsers.empty());
  const std::string args = ReadAll(log_ + L"\\" + std::to_wstring(browsers.front().pid) + L".args");
  for (const char* wanted : {"\n--headless=new\n", "\n--remote-debugging-pipe\n",
                             "\n--remote-debugging-io-pipes=", "\n--disable-3d-apis\n",
                             "\n--disable-background-networking\n", "\n--js-flags=--jitless\n",
                             "\n--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1\n"})
    EXPECT_NE(args.find(wanted), std::string::npos) << wanted << " in " << args;
  EXPECT_EQ(args.find("--no-sandbox"), std::string::npos);
  EXPECT_EQ(args.find("--remote-debugging-port"), std::string::npos);
  // Without the render, the same page reads as an all-clear: the alert came from it.
  auto staticOnly = MakeWindowsPageEngine(EngineMode::Static, settings_);
  EXPECT_EQ(check(staticOnly->engine(), "/fetch-list", {u"Q9", u"B7"}).outcome,
            VerdictOutcome::NoAlert);
}

// The edges of the verdict, as the Linux program judges them: no all-clear before the list
// has shown, none on a page that went elsewhere or hid its code, no wait to the cap for a
// host that never answers.
TEST_F(Win32RenderEngineTest, NoAllClearBeforeTheListAndNoWaitForWhatNeverComes) {
  struct Case {
    const char* path;
    EngineMode mode;
    const char16_t* code;
    VerdictOutcome outcome;
    bh::RenderEnd ended;
    int capMs;
  } cases[] = {
      {"/timer-6s", EngineMode::Auto, u"B7", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code,
       10000},
      {"/timer-6s", EngineMode::Auto, u"X9", VerdictOutcome::NoAlert, bh::RenderEnd::Settled,
       10000},
      {"/retry-5s", EngineMode::Auto, u"B7", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code,
       10000},
      {"/carousel", EngineMode::Script, u"B7", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code,
       10000},
      {"/clock-only", EngineMode::Auto, u"X9", VerdictOutcome::NoAlert, bh::RenderEnd::Cap, 5000},
      {"/moves-away", EngineMode::Script, u"B7", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code,
       10000},
      {"/moves-away", EngineMode::Script, u"X9", VerdictOutcome::ServerError, bh::RenderEnd::Failed,
       10000},
      {"/dialog-flood", EngineMode::Auto, u"B7", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code,
       10000},
      {"/dialog-flood", EngineMode::Auto, u"X9", VerdictOutcome::NoAlert, bh::RenderEnd::Settled,
       10000},
      {"/object-list", EngineMode::Script, u"B7", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code,
       5000},
      {"/object-list", EngineMode::Script, u"D4", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code,
       5000},
      {"/object-list", EngineMode::Script, u"Z8", VerdictOutcome::NoAlert, bh::RenderEnd::Settled,
       5000},
      {"/css-hidden", EngineMode::Script, u"B7", VerdictOutcome::NoAlert, bh::RenderEnd::Settled,
       5000},
      {"/css-hidden", EngineMode::Script, u"A1", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code,
       5000},
      {"/third-party-stall", EngineMode::Auto, u"X9", VerdictOutcome::NoAlert,
       bh::RenderEnd::Settled, 10000},
      {"/sandboxed-frame", EngineMode::Auto, u"X9", VerdictOutcome::NoAlert, bh::RenderEnd::Settled,
       10000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + ToUtf8(c.code));
    RenderSettings settings = settings_;
    settings.cap = std::chrono::milliseconds(c.capMs);
    auto engines = MakeWindowsPageEngine(c.mode, settings);
    const Verdict verdict = check(engines->engine(), c.path, {Text(c.code)});
    const auto& render = engines->engine().lastRender();
    EXPECT_EQ(verdict.outcome, c.outcome) << engines->engine().renderProblem();
    ASSERT_TRUE(render.has_value());
    EXPECT_EQ(render->ended, c.ended) << render->error;
  }
}

TEST_F(Win32RenderEngineTest, NoBrowserOrOneThatFailsIsUnreachableNeverAnAllClear) {
  auto engines = MakeWindowsPageEngine(EngineMode::Auto, settings_);
  Unregister();
  EXPECT_EQ(check(engines->engine(), "/fetch-list", {u"Q9", u"B7"}).outcome,
            VerdictOutcome::ServerError);
  EXPECT_NE(engines->engine().renderProblem().find("no browser found"), std::string::npos)
      << engines->engine().renderProblem();
  EXPECT_TRUE(started().empty());
  // A page without the code, so an all-clear would be the wrong answer.
  Register(Here() + L"\\browser\\msedge.exe");
  SetEnvironmentVariableW(L"BROWNHORN_STANDIN_EXIT", L"1");
  EXPECT_EQ(check(engines->engine(), "/fetch-list", {u"Q9"}).outcome, VerdictOutcome::ServerError);
  EXPECT_NE(engines->engine().renderProblem().find("exit code 1"), std::string::npos)
      << engines->engine().renderProblem();
}

}  // namespace
}  // namespace bh
