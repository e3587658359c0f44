// The platform's transport against a server on 127.0.0.1 and a stand-in program: one
// table, the same outcomes on Linux and under wine.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <future>
#include <memory>
#include <sstream>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

#include "platform/hooks/HookOutput.h"
#include "platform/hooks/HookRunner.h"
#include "platform/hooks/PlatformHookTransport.h"
#include "tests/hooks/HookServer.h"

namespace bh::test {
namespace {

using namespace std::chrono_literals;

std::filesystem::path OwnFolder() {
#ifdef _WIN32
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::filesystem::path(path).parent_path();
#else
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
#endif
}

std::string StandIn() {
#ifdef _WIN32
  return (OwnFolder() / "hook_standin.exe").string();
#else
  return (OwnFolder() / "hook_standin").string();
#endif
}

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

#ifndef _WIN32
// The hooks this program started, each the leader of a group of its own: they hold the
// test's output open, and so CTest, until they end. (On Windows their job ends them.)
void EndOwnHooks() {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) continue;
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    char state = 0;
    long parent = 0;
    fields >> state >> parent;
    if (parent != ::getpid()) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(entry.path().filename().string()));
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
  }
}
#endif

// A hook that is never cut would hold RunHooks for ever, and the test until CTest's
// timeout with nothing said: past its limit and some slack this one ends the test program
// itself, saying why.
std::vector<HookOutcome> RunHooksOrEnd(HookTransport& transport, const std::vector<Hook>& hooks,
                                       const AlertFacts& alert, std::chrono::seconds limit) {
  auto outcomes = std::make_shared<std::promise<std::vector<HookOutcome>>>();
  auto done = outcomes->get_future();
  std::thread([&transport, hooks, alert, limit, outcomes] {
    outcomes->set_value(RunHooks(transport, hooks, alert, limit));
  }).detach();
  if (done.wait_for(limit + 10s) != std::future_status::ready) {
    std::fprintf(stderr,
                 "%s: the hooks had not all ended %lld s after their limit of %lld s: a hook "
                 "that runs on is never cut\n",
                 ::testing::UnitTest::GetInstance()->current_test_info()->name(), 10LL,
                 static_cast<long long>(limit.count()));
    std::fflush(nullptr);
#ifndef _WIN32
    EndOwnHooks();
#endif
    std::_Exit(3);
  }
  return done.get();
}

// GoogleTest builds a new fixture for each test, so each one gets its own folder, server and
// transport. The transport is declared after the server and therefore destroyed before it.
class HookTransportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock's tick count in the name keeps the folders of successive tests apart.
    folder_ = std::filesystem::temp_directory_path() /
              ("brownhorn-hooks-" +
               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    // The error_code overload reports a failed removal without throwing, so clean-up cannot fail a
    // test.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::string record(const std::string& name) const { return (folder_ / name).string(); }

  std::filesystem::path folder_;
  HookServer server;
  std::unique_ptr<HookTransport> transport = MakeHookTransport();
};

TEST_F(HookTransportTest, EveryKindOfHookAndEveryWayItFails) {
  struct Case {
    Hook hook;
    std::string outcome;
  };
  const std::string closed = "http://127.0.0.1:" + std::to_string(HookServer::ClosedPort()) + "/ok";
  const std::string standIn = StandIn();
  const std::vector<Case> cases = {
      {{1, HookKind::Post, {server.url("/ok")}}, "sent"},
      {{2, HookKind::Json, {server.url("/ok")}}, "sent"},
      {{3, HookKind::Post, {server.url("/fail")}}, "not sent (HTTP status 500)"},
      // Not followed: the alert goes where the line says or nowhere.
      {{4, HookKind::Json, {server.url("/moved")}}, "not sent (HTTP status 302)"},
      {{5, HookKind::Post, {closed}}, "not sent (connection refused)"},
      {{6, HookKind::Post, {server.url("/hang")}}, "not sent (timed out after 3 s)"},
      {{7, HookKind::Run, {standIn, record("args"), "two words", "\xC3\xBC", "", "\"q\" \\"}},
       "sent"},
      {{8, HookKind::Run, {standIn, record("exit"), "--exit=3"}}, "not sent (exit status 3)"},
      {{9, HookKind::Run, {standIn, record("hang"), "--hang"}}, "not sent (timed out after 3 s)"},
      {{10, HookKind::Run, {"brownhorn-no-such-program"}},
       "not sent (not started: brownhorn-no-such-program not found on PATH)"},
      {{11, HookKind::Run, {"relative/program"}},
       "not sent (not started: not an absolute path: relative/program)"},
  };
  std::vector<Hook> hooks;
  for (const auto& c : cases) hooks.push_back(c.hook);
  const auto started = std::chrono::steady_clock::now();
  const auto outcomes =
      RunHooksOrEnd(*transport, hooks, {"K12", "http://www.hlu.example/outage"}, 3s);
  const auto took = std::chrono::steady_clock::now() - started;
  ASSERT_EQ(outcomes.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(DescribeOutcome(outcomes[i], 3s), cases[i].outcome) << "line " << cases[i].hook.line;
  // All at once: the two that hang took the limit together, not one after the other.
  EXPECT_LT(took, 5500ms);

  const auto requests = server.received();
  const auto find = [&](const std::string& type) -> const ReceivedRequest* {
    for (const auto& r : requests)
      if (r.path == "/ok" && r.headers.count("content-type") &&
          r.headers.at("content-type") == type)
        return &r;
    return nullptr;
  };
  const ReceivedRequest* plain = find("text/plain; charset=utf-8");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->method, "POST");
  EXPECT_EQ(plain->body, "Group K12 alert!\nhttp://www.hlu.example/outage");
  EXPECT_EQ(plain->headers.at("title"), "Brownhorn Alert!");
  EXPECT_EQ(plain->headers.at("priority"), "urgent");
  const ReceivedRequest* json = find("application/json");
  ASSERT_NE(json, nullptr);
  EXPECT_EQ(json->method, "POST");
  EXPECT_EQ(json->body,
            "{\"text\":\"Group K12 alert!\\nhttp://www.hlu.example/outage\","
            "\"content\":\"Group K12 "
            "alert!\\nhttp://www.hlu.example/outage\",\"title\":\"Brownhorn Alert!\","
            "\"code\":\"K12\",\"url\":\"http://www.hlu.example/outage\"}");

  EXPECT_EQ(Read(folder_ / "args"),
            "arg two words\narg \xC3\xBC\narg \narg \"q\" \\\n"
            "env BROWNHORN_CODE=K12\nenv BROWNHORN_URL=http://www.hlu.example/outage\n"
            "env BROWNHORN_MESSAGE=Group K12 alert!\\nhttp://www.hlu.example/outage\n"
            "stdin 0 bytes\n");
}

#ifndef _WIN32
// What a program writes is kept up to a bound and the rest read and dropped: a flood
// neither reaches the program's own output nor stalls the hook on a full pipe.
TEST_F(HookTransportTest, AProgramsOutputIsKeptUpToABoundAndTheRestDrained) {
  const std::vector<Hook> hooks = {
      {1, HookKind::Run, {"/bin/sh", "-c", "echo out; echo err >&2; exit 4"}},
      {2, HookKind::Run, {"/bin/sh", "-c", "yes flood | head -c 30000000"}},
      // Its child lives on, writing: the hook ends with the program all the same.
      {3, HookKind::Run, {"/bin/sh", "-c", "(yes left &) ; echo gone"}},
  };
  const auto outcomes = RunHooks(*transport, hooks, {"K12", "http://www.hlu.example/"}, 10s);
  ASSERT_EQ(outcomes.size(), 3u);
  EXPECT_EQ(DescribeOutcome(outcomes[0], 10s), "not sent (exit status 4)");
  EXPECT_EQ(outcomes[0].output, "out\nerr\n");
  EXPECT_EQ(DescribeOutcome(outcomes[1], 10s), "sent");
  EXPECT_EQ(outcomes[1].output.size(), HookOutput::kKept);
  EXPECT_EQ(outcomes[1].output.substr(0, 12), "flood\nflood\n");
  EXPECT_EQ(DescribeOutcome(outcomes[2], 10s), "sent");
  EXPECT_LE(outcomes[2].output.size(), HookOutput::kKept);
}

// Alive, and no zombie waiting for its parent.
bool Running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const size_t state = line.rfind(')');
  return state != std::string::npos && state + 2 < line.size() && line[state + 2] != 'Z';
}

// A hook cut at its limit takes what it started along: a script's own programs would
// otherwise go on sending after the alert has been reported as not sent.
TEST_F(HookTransportTest, ACutProgramEndsWithEverythingItStarted) {
  const std::string pids = record("pids");
  const std::string script =
      "sleep 300 & echo $! > '" + pids + "'; (sleep 300 & echo $! >> '" + pids + "'; wait) & wait";
  const std::vector<Hook> hooks = {{1, HookKind::Run, {"/bin/sh", "-c", script}}};
  const auto outcomes = RunHooksOrEnd(*transport, hooks, {"K12", "http://www.hlu.example/"}, 1s);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(DescribeOutcome(outcomes[0], 1s), "not sent (timed out after 1 s)");
  std::vector<pid_t> started;
  std::istringstream lines(Read(folder_ / "pids"));
  for (long pid = 0; lines >> pid;) started.push_back(static_cast<pid_t>(pid));
  ASSERT_EQ(started.size(), 2u);
  for (const pid_t pid : started) {
    for (int i = 0; i < 200 && Running(pid); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(Running(pid)) << "process " << pid << " outlived its hook";
    if (Running(pid)) ::kill(pid, SIGKILL);
  }
}
#endif

// The page server's TLS port, whose certificate comes from an authority nobody trusts.
TEST_F(HookTransportTest, HttpsHooksVerifyTheServersCertificate) {
  const char* port = std::getenv("BROWNHORN_PAGE_SERVER_TLS_PORT");
  if (port == nullptr || *port == '\0')
    GTEST_SKIP() << "run beside the page server: tests/win32/with_page_server.py";
  const std::string url = std::string("https://127.0.0.1:") + port + "/outage";
  const auto outcomes =
      RunHooksOrEnd(*transport, {{1, HookKind::Post, {url}}, {2, HookKind::Json, {url}}},
                    {"K12", "http://www.hlu.example/outage"}, 10s);
  for (const auto& outcome : outcomes)
    EXPECT_EQ(DescribeOutcome(outcome, 10s), "not sent (no secure connection)");
}

}  // namespace
}  // namespace bh::test
