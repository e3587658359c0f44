// What a render's browser may reach and leave: its memory, its user, its temporary files.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "platform/engines/render/RenderWorkers.h"
#include "platform/engines/render/linux/ProcessTree.h"
#include "platform/engines/render/linux/RenderUser.h"
#include "platform/engines/render/linux/ThreadedRenderer.h"
#include "tests/render/FixtureServer.h"

namespace {

namespace fs = std::filesystem;
using bh::linux_render::BrowserProcesses;

bool WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) {
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return done();
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The ids of a /proc status line ("Uid:", "Gid:", "Groups:").
std::vector<unsigned long> IdsOf(const std::string& status, const std::string& field) {
  std::vector<unsigned long> ids;
  const size_t at = status.find("\n" + field);
  if (at == std::string::npos) return ids;
  std::istringstream values(
      status.substr(at + 1 + field.size(), status.find('\n', at + 1) - at - 1 - field.size()));
  for (unsigned long id = 0; values >> id;) ids.push_back(id);
  return ids;
}

std::vector<pid_t> AllPids() {
  std::vector<pid_t> pids;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") == std::string::npos) pids.push_back(std::stoi(name));
  }
  return pids;
}

// Private memory of the browser's processes: what a page that fills arrays grows.
std::uint64_t TreeBytes(pid_t browser, const std::string& profile) {
  std::uint64_t sum = 0;
  for (pid_t pid : BrowserProcesses(browser, profile)) {
    std::istringstream statm(Slurp("/proc/" + std::to_string(pid) + "/statm"));
    std::uint64_t size = 0, resident = 0, shared = 0;
    if (statm >> size >> resident >> shared && resident > shared) sum += resident - shared;
  }
  return sum * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

class RenderIsolationTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<FixtureServer>(); }
  static void TearDownTestSuite() { server_.reset(); }

  void SetUp() override {
    // A temporary folder of the test's own, that the render's user may pass through.
    char pattern[] = "/tmp/brownhorn-isolation-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    temp_ = pattern;
    ASSERT_EQ(chmod(temp_.c_str(), 0711), 0);
    const char* old = getenv("TMPDIR");
    oldTemp_ = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    setenv("TMPDIR", temp_.c_str(), 1);
    bh::RenderSettings settings;
    settings.cap = std::chrono::milliseconds(10000);
    settings.testMode = true;
    renderer_ = std::make_unique<bh::linux_render::ThreadedRenderer>(settings);
  }
  void TearDown() override {
    renderer_.reset();
    bh::RenderWorkers::WaitIdle(bh::RenderWorkers::kExitWait);
    if (oldTemp_) setenv("TMPDIR", oldTemp_->c_str(), 1);
    else unsetenv("TMPDIR");
    std::error_code ignored;
    fs::remove_all(temp_, ignored);
  }

  // Starts a render of path; watch is called every 10 ms while its browser runs.
  bh::RenderResult render(const QString& path,
                          const std::function<void(pid_t, const std::string&)>& watch = {}) {
    std::optional<bh::RenderResult> result;
    renderer_->start(server_->url(path).toStdU16String(), nullptr,  // no code: to the end
                     [&](bh::RenderResult r) { result = std::move(r); });
    EXPECT_TRUE(WaitFor(
        [&] {
          const pid_t browser = renderer_->browser();
          const std::string profile = renderer_->profile();
          if (watch && browser > 0 && !profile.empty()) watch(browser, profile);
          return result.has_value();
        },
        60000));
    EXPECT_TRUE(bh::RenderWorkers::WaitIdle(bh::RenderWorkers::kExitWait));
    return result.value_or(bh::RenderResult{});
  }

  static std::unique_ptr<FixtureServer> server_;
  std::string temp_;
  std::optional<std::string> oldTemp_;
  std::unique_ptr<bh::linux_render::ThreadedRenderer> renderer_;
};

std::unique_ptr<FixtureServer> RenderIsolationTest::server_;

// The browser is killed, never closed: what it makes in a temporary folder stays unless it
// is in the profile, which goes.
TEST_F(RenderIsolationTest, FiveRendersLeaveTheTempFolderAsItWas) {
  std::set<std::string> singletons;
  for (int i = 0; i < 5; ++i) {
    const bh::RenderResult result = render("/slow-api", [&](pid_t, const std::string& profile) {
      std::error_code error;
      const fs::path socket = fs::read_symlink(fs::path(profile) / "SingletonSocket", error);
      if (!error) singletons.insert(socket.parent_path().string());
    });
    EXPECT_TRUE(result.done) << result.problem;
  }
  EXPECT_EQ(singletons.size(), 5u);
  for (const std::string& folder : singletons) EXPECT_FALSE(fs::exists(folder)) << folder;
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(temp_)) left.push_back(entry.path());
  EXPECT_EQ(left, std::vector<std::string>{});
}

// Root's browser runs as a uid that no account and no other process has: nothing else on
// the machine may trace it or write into its profile.
TEST_F(RenderIsolationTest, AsRootTheBrowsersUidIsItsOwn) {
  if (geteuid() != 0) GTEST_SKIP() << "renders change user only when started by root";
  std::set<unsigned long> uids;
  bool checked = false;
  const bh::RenderResult result =
      render("/slow-api", [&](pid_t browser, const std::string& profile) {
        if (checked) return;
        const std::vector<pid_t> tree = BrowserProcesses(browser, profile);
        if (tree.size() < 3) return;  // its page not yet there
        const std::string status = Slurp("/proc/" + std::to_string(browser) + "/status");
        const auto ids = IdsOf(status, "Uid:"), groups = IdsOf(status, "Gid:");
        ASSERT_EQ(ids.size(), 4u);
        const unsigned long uid = ids[0];
        uids.insert(uid);
        for (unsigned long id : ids) EXPECT_EQ(id, uid);
        for (unsigned long id : groups) EXPECT_EQ(id, groups[0]);
        EXPECT_NE(uid, 0u);
        EXPECT_EQ(getpwuid(static_cast<uid_t>(uid)), nullptr) << uid;
        EXPECT_EQ(getgrgid(static_cast<gid_t>(groups[0])), nullptr) << groups[0];
        EXPECT_TRUE(IdsOf(status, "Groups:").empty());
        // Every process of that uid or gid is the browser's (listed after: it may have grown).
        std::vector<pid_t> sharing;
        for (pid_t pid : AllPids()) {
          const std::string other = Slurp("/proc/" + std::to_string(pid) + "/status");
          bool shares = false;
          for (unsigned long id : IdsOf(other, "Uid:")) shares = shares || id == uid;
          for (unsigned long id : IdsOf(other, "Gid:")) shares = shares || id == groups[0];
          if (shares) sharing.push_back(pid);
        }
        const std::vector<pid_t> after = BrowserProcesses(browser, profile);
        const std::set<pid_t> own(after.begin(), after.end());
        for (pid_t pid : sharing)
          EXPECT_TRUE(own.count(pid)) << "pid " << pid << " is no browser's";
        checked = true;
      });
  EXPECT_TRUE(result.done) << result.problem;
  EXPECT_TRUE(checked);
}

// However fast a page takes memory, from however many threads, its browser is ended near
// the bound, and the page is not rendered.
TEST_F(RenderIsolationTest, APageOf32WorkersFillingMemoryIsEndedNearTheBound) {
  std::uint64_t peak = 0;
  const bh::RenderResult result =
      render("/memory-workers", [&](pid_t browser, const std::string& profile) {
        peak = std::max(peak, TreeBytes(browser, profile));
      });
  EXPECT_FALSE(result.done);
  EXPECT_NE(result.problem.find("1024 MiB of memory"), std::string::npos) << result.problem;
  EXPECT_LT(peak, std::uint64_t{1126} << 20) << "peak " << (peak >> 20) << " MiB";
  std::cout << "peak " << (peak >> 20) << " MiB\n";
}

// Where systemd can make a scope, the browser starts through its runner with the bound, and
// gets none of the runner's environment; root's still changes user, every id of it.
TEST_F(RenderIsolationTest, AScopeRunnerStartsTheBrowserBoundAndBare) {
  const std::string runner = temp_ + "/runner";
  fs::copy_file(BROWNHORN_SCOPE_RUNNER_STANDIN, runner);
  setenv("BROWNHORN_SCOPE_RUNNER", runner.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", "/run/user/brownhorn-test", 1);
  std::string environment, status;
  const bh::RenderResult result = render("/slow-api", [&](pid_t browser, const std::string&) {
    if (!environment.empty()) return;
    std::ifstream in("/proc/" + std::to_string(browser) + "/cmdline");
    std::string argv0;
    std::getline(in, argv0, '\0');
    if (argv0.find("chrom") == std::string::npos) return;  // not yet the browser
    environment = Slurp("/proc/" + std::to_string(browser) + "/environ");
    status = Slurp("/proc/" + std::to_string(browser) + "/status");
  });
  unsetenv("BROWNHORN_SCOPE_RUNNER");
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_TRUE(result.done) << result.problem;
  const std::string args = Slurp(runner + ".args");
  EXPECT_NE(args.find("--scope\n"), std::string::npos) << args;
  EXPECT_NE(args.find("\nMemoryMax=1073741824\n"), std::string::npos) << args;
  EXPECT_NE(args.find("\nMemorySwapMax=0\n"), std::string::npos) << args;
  EXPECT_EQ(args.find("--user\n") == std::string::npos, geteuid() == 0) << args;
  ASSERT_FALSE(environment.empty());
  EXPECT_EQ(environment.find("XDG_RUNTIME_DIR"), std::string::npos) << environment;
  EXPECT_NE(environment.find("TMPDIR="), std::string::npos) << environment;
  if (geteuid() == 0) {
    const auto ids = IdsOf(status, "Uid:");
    ASSERT_EQ(ids.size(), 4u);
    for (unsigned long id : ids) EXPECT_EQ(id, ids[0]);
    EXPECT_GE(ids[0], bh::linux_render::kRenderUidFirst);
    EXPECT_TRUE(IdsOf(status, "Groups:").empty());
  }
}

}  // namespace
