#include "platform/engines/render/AutoPageEngine.h"
#include "platform/engines/render/linux/ThreadedRenderer.h"
#include "platform/engines/qtnetwork/QtPageEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <optional>

#include "monitor/PageVerdict.h"
#include "platform/engines/render/RenderWorkers.h"
#include "platform/html/PageTextDocument.h"
#include "tests/render/FixtureServer.h"

namespace {

using bh::AutoPageEngine;
using bh::EngineMode;
using bh::VerdictOutcome;

constexpr std::chrono::milliseconds kTestCap{5000};

bh::RenderSettings TestSettings(std::string browser = {}) {
  bh::RenderSettings settings;
  settings.browser = std::move(browser);
  settings.cap = kTestCap;
  settings.testMode = true;
  return settings;
}

AutoPageEngine::Codes CodesOf(std::initializer_list<const char16_t*> codes) {
  AutoPageEngine::Codes out;
  for (const char16_t* code : codes) out.emplace_back(code);
  return out;
}

// The processes whose process group is group, the leader among them.
int MembersOf(pid_t group) {
  int members = 0;
  for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
    bool isPid = false;
    entry.toInt(&isPid);
    if (!isPid) continue;
    QFile stat("/proc/" + entry + "/stat");
    if (!stat.open(QIODevice::ReadOnly)) continue;
    // pid (comm) state ppid pgrp ...: comm may hold spaces, so count from its end.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() > 2 && fields[2].toLongLong() == group && fields[0] != "Z") ++members;
  }
  return members;
}

// The live processes whose command line names marker.
int ProcessesNaming(const std::string& marker) {
  int found = 0;
  for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
    bool isPid = false;
    entry.toInt(&isPid);
    if (!isPid) continue;
    QFile cmdline("/proc/" + entry + "/cmdline");
    QFile stat("/proc/" + entry + "/stat");
    if (!cmdline.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly)) continue;
    const QByteArray line = stat.readAll();
    if (line.mid(line.lastIndexOf(')') + 2, 1) == "Z") continue;
    if (cmdline.readAll().contains(QByteArray::fromStdString(marker))) ++found;
  }
  return found;
}

// Runs the event loop until done holds or the time is up.
bool WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) {
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return done();
}

// The browser's page processes run in its sandbox (a seccomp filter), and never as root.
void ExpectSandboxed(pid_t browser) {
  std::vector<QString> renderers;
  WaitFor(
      [&] {
        for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
          QFile cmdline("/proc/" + entry + "/cmdline");
          QFile stat("/proc/" + entry + "/stat");
          if (!cmdline.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly)) continue;
          const QByteArray args = cmdline.readAll();
          if (entry.toInt() == browser) {
            EXPECT_FALSE(args.contains("--no-sandbox"));
          }
          const QByteArray line = stat.readAll();
          if (args.contains("--type=renderer") &&
              line.mid(line.lastIndexOf(')') + 2).split(' ').value(2).toInt() == browser)
            renderers.push_back(entry);
        }
        return !renderers.empty();
      },
      10000);
  ASSERT_FALSE(renderers.empty());
  for (const QString& renderer : renderers) {
    // A renderer just started enters its filter a moment later: a busy machine may show it
    // before, so each is given a while (or to end).
    QByteArray text;
    WaitFor(
        [&] {
          QFile status("/proc/" + renderer + "/status");
          text = status.open(QIODevice::ReadOnly) ? status.readAll() : QByteArray();
          if (text.isEmpty()) return true;
          return text.contains("Seccomp:\t2");
        },
        5000);
    if (text.isEmpty()) continue;
    EXPECT_TRUE(text.contains("Seccomp:\t2")) << renderer.toStdString();
    if (geteuid() == 0) {
      EXPECT_FALSE(text.contains("Uid:\t0\t")) << renderer.toStdString();
    }
  }
}

// Renders sweep the profile folders that no render holds in their temporary folder: each
// run of this suite gets one of its own, so that another suite or a copy of the program
// rendering on this machine sweeps none of ours, and we none of theirs.
class OwnTemporaryFolder : public testing::Environment {
 public:
  void SetUp() override {
    std::string pattern = "/tmp/brownhorn-render-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // The browser runs as nobody when we are root: it must reach its profile in here.
    ASSERT_EQ(chmod(pattern.c_str(), 0711), 0);
    folder_ = pattern;
    const char* before = getenv("TMPDIR");
    if (before != nullptr) before_ = before;
    setenv("TMPDIR", folder_.c_str(), 1);
  }
  void TearDown() override {
    if (before_) setenv("TMPDIR", before_->c_str(), 1);
    else unsetenv("TMPDIR");
    QDir(QString::fromStdString(folder_)).removeRecursively();
  }
  static const std::string& folder() { return folder_; }

 private:
  static inline std::string folder_;
  std::optional<std::string> before_;
};

testing::Environment* const kOwnTemporaryFolder =
    testing::AddGlobalTestEnvironment(new OwnTemporaryFolder);

class RenderEngineTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<FixtureServer>(); }
  static void TearDownTestSuite() { server_.reset(); }

  void make(EngineMode mode, AutoPageEngine::Codes codes,
            bh::RenderSettings settings = TestSettings()) {
    codes_ = std::move(codes);
    engine_.reset();
    renderer_ = std::make_unique<bh::linux_render::ThreadedRenderer>(std::move(settings));
    engine_ = std::make_unique<AutoPageEngine>(mode, page_, *renderer_);
    engine_->MarkedCodes = [this] { return codes_; };
    engine_->ShowsCode = bh::ShowsCode;
    engine_->DownloadComplete = [this] { ++completions_; };
  }

  void navigate(const QString& path) {
    completions_ = 0;
    engine_->Navigate(server_->url(path).toStdU16String(), bh::PageEngine::kNavNoHistory);
    EXPECT_TRUE(engine_->Busy());
  }

  // Loads path and gives the verdict on it, with the time the load took.
  VerdictOutcome judge(const QString& path, int64_t& ms) {
    QElapsedTimer clock;
    clock.start();
    navigate(path);
    EXPECT_TRUE(WaitFor([this] { return completions_ > 0; }, 40000));
    ms = clock.elapsed();
    EXPECT_EQ(completions_, 1);
    EXPECT_FALSE(engine_->Busy());
    return bh::JudgePage(*engine_, codes_).outcome;
  }

  // The render's process group once it holds members processes, 0 if it never does in ms.
  // The group is the one seen with its members: read again, it may already have ended.
  pid_t renderGroupOf(int members, int ms) {
    pid_t found = 0;
    WaitFor(
        [&] {
          const pid_t group = renderer_->browser();
          if (group > 0 && MembersOf(group) >= members) found = group;
          return found > 0;
        },
        ms);
    if (found == 0)
      ADD_FAILURE() << "no browser of " << members << " processes; loads ended: " << completions_
                    << ", render problem: " << (engine_ ? engine_->renderProblem() : "");
    return found;
  }

  static std::unique_ptr<FixtureServer> server_;
  AutoPageEngine::Codes codes_;
  bh::QtPageEngine page_;
  std::unique_ptr<bh::linux_render::ThreadedRenderer> renderer_;
  std::unique_ptr<AutoPageEngine> engine_;
  int completions_ = 0;
};

std::unique_ptr<FixtureServer> RenderEngineTest::server_;

// Lists that script writes in the ways real pages do; why each render ended, and loose
// bounds on how long it took (the cap is lowered to 5 s). A render that settled is told from
// one cut at the cap by its reason, not by its time, which a loaded machine stretches.
TEST_F(RenderEngineTest, ScriptBuiltListsAreFoundAndEachRenderEndsForItsReason) {
  struct Case {
    const char* path;
    EngineMode mode;
    const char16_t* code;
    VerdictOutcome outcome;
    std::optional<bh::RenderEnd> ended;  // none: the static page stood, nothing was rendered
    int64_t minMs, maxMs;
  } cases[] = {
      {"/static", EngineMode::Auto, u"b7", VerdictOutcome::CircuitAlert, std::nullopt, 0, 3000},
      {"/static", EngineMode::Auto, u"X9", VerdictOutcome::NoAlert, std::nullopt, 0, 3000},
      {"/static", EngineMode::Script, u"B7", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code, 0,
       8000},
      // What the static pass alone makes of a script-built list: the miss this is for.
      {"/fetch-list", EngineMode::Static, u"B7", VerdictOutcome::NoAlert, std::nullopt, 0, 3000},
      {"/fetch-list", EngineMode::Auto, u"B7", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code,
       500, 8000},
      {"/fetch-list", EngineMode::Auto, u"X9", VerdictOutcome::NoAlert, bh::RenderEnd::Settled,
       1500, 8000},
      {"/timer-list", EngineMode::Auto, u"C3", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code,
       700, 8000},
      {"/raf-list", EngineMode::Auto, u"B7", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code, 0,
       8000},
      {"/slow-api", EngineMode::Auto, u"B7", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code,
       2000, 9000},
      {"/slow-api", EngineMode::Auto, u"X9", VerdictOutcome::NoAlert, bh::RenderEnd::Settled, 3000,
       8000},
      // A clock changes the text for ever: the text that stands at the cap is judged.
      {"/clock", EngineMode::Auto, u"X9", VerdictOutcome::NoAlert, bh::RenderEnd::Cap, 5000, 11000},
      {"/long-poll", EngineMode::Auto, u"A1", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code, 0,
       8000},
      {"/long-poll", EngineMode::Auto, u"X9", VerdictOutcome::NoAlert, bh::RenderEnd::Cap, 5000,
       11000},
      {"/unreachable-script", EngineMode::Auto, u"B7", VerdictOutcome::CircuitAlert,
       bh::RenderEnd::Code, 0, 8000},
      // Requests off this machine fail at once instead of holding the page open to the cap.
      {"/unreachable-script", EngineMode::Auto, u"X9", VerdictOutcome::NoAlert,
       bh::RenderEnd::Settled, 1000, 8000},
      // 127.0.0.2 is this machine too, yet not the one address a test may reach.
      {"/other-host", EngineMode::Auto, u"B7", VerdictOutcome::NoAlert, bh::RenderEnd::Settled,
       1000, 8000},
      {"/renders-nothing", EngineMode::Auto, u"B7", VerdictOutcome::WrongPage,
       bh::RenderEnd::Settled, 1000, 8000},
      {"/noscript", EngineMode::Static, u"B7", VerdictOutcome::NoAlert, std::nullopt, 0, 3000},
      {"/noscript", EngineMode::Auto, u"B7", VerdictOutcome::NoAlert, bh::RenderEnd::Settled, 1000,
       8000},
      {"/frame", EngineMode::Auto, u"B7", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code, 200,
       8000},
      // The load never ends: a code shown meanwhile alerts, and without one the text that
      // stands at the cap is judged, as the main document did answer.
      {"/pixel-list", EngineMode::Auto, u"B7", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code, 0,
       8000},
      {"/pixel-list", EngineMode::Auto, u"X9", VerdictOutcome::NoAlert, bh::RenderEnd::Cap, 5000,
       11000},
      // Shadow trees, open, closed and declarative, and a frame of another origin.
      {"/shadow-open", EngineMode::Auto, u"B7", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code,
       0, 8000},
      {"/shadow-closed", EngineMode::Auto, u"B7", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code,
       0, 8000},
      // A declarative root is in the static text already: its code stands without a render.
      {"/shadow-declarative", EngineMode::Auto, u"B7", VerdictOutcome::CircuitAlert, std::nullopt,
       0, 3000},
      {"/shadow-declarative", EngineMode::Script, u"B7", VerdictOutcome::CircuitAlert,
       bh::RenderEnd::Code, 0, 8000},
      {"/cross-frame", EngineMode::Auto, u"B7", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code,
       200, 8000},
      // A timer writes the list 1.5 s after the network fell quiet: the page waits for it.
      {"/timer-after-quiet", EngineMode::Auto, u"B7", VerdictOutcome::CircuitAlert,
       bh::RenderEnd::Code, 1500, 8000},
      {"/timer-after-quiet", EngineMode::Auto, u"X9", VerdictOutcome::NoAlert,
       bh::RenderEnd::Settled, 2500, 8000},
      {"/lazy-list", EngineMode::Auto, u"B7", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code, 0,
       8000},
      {"/list-timer-far-frame", EngineMode::Auto, u"B7", VerdictOutcome::CircuitAlert,
       bh::RenderEnd::Code, 1500, 8000},
      {"/list-timer-far-frame", EngineMode::Auto, u"X9", VerdictOutcome::NoAlert,
       bh::RenderEnd::Settled, 2500, 8000},
      {"/far-timer-list-frame", EngineMode::Auto, u"B7", VerdictOutcome::CircuitAlert,
       bh::RenderEnd::Code, 1500, 8000},
      // Only the shown option of a select counts (or its first, when none is chosen), and
      // nothing of a closed details but its summary.
      {"/select", EngineMode::Script, u"B7", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code, 0,
       8000},
      {"/select", EngineMode::Script, u"D4", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code, 0,
       8000},
      {"/select", EngineMode::Script, u"C3", VerdictOutcome::NoAlert, bh::RenderEnd::Settled, 1000,
       8000},
      {"/select", EngineMode::Script, u"E5", VerdictOutcome::NoAlert, bh::RenderEnd::Settled, 1000,
       8000},
      {"/details", EngineMode::Script, u"B7", VerdictOutcome::NoAlert, bh::RenderEnd::Settled, 1000,
       8000},
      {"/details", EngineMode::Script, u"C3", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code, 0,
       8000},
      // The static pass judges the same page alike, so a page's verdict does not hang on
      // whether it has a script.
      {"/select", EngineMode::Static, u"D4", VerdictOutcome::CircuitAlert, std::nullopt, 0, 3000},
      {"/select", EngineMode::Static, u"C3", VerdictOutcome::NoAlert, std::nullopt, 0, 3000},
      {"/details", EngineMode::Static, u"B7", VerdictOutcome::NoAlert, std::nullopt, 0, 3000},
      {"/details", EngineMode::Static, u"C3", VerdictOutcome::CircuitAlert, std::nullopt, 0, 3000},
      // Declarative shadow roots, read alike by both; the static pass needs no render.
      {"/shadow-static", EngineMode::Script, u"B7", VerdictOutcome::CircuitAlert,
       bh::RenderEnd::Code, 0, 8000},
      {"/shadow-unslotted", EngineMode::Script, u"B7", VerdictOutcome::NoAlert,
       bh::RenderEnd::Settled, 1000, 8000},
      {"/shadow-unslotted", EngineMode::Script, u"C3", VerdictOutcome::NoAlert,
       bh::RenderEnd::Settled, 1000, 8000},
      {"/shadow-slotted", EngineMode::Script, u"B7", VerdictOutcome::CircuitAlert,
       bh::RenderEnd::Code, 0, 8000},
      {"/shadow-slotted", EngineMode::Script, u"C3", VerdictOutcome::CircuitAlert,
       bh::RenderEnd::Code, 0, 8000},
      {"/shadow-fallback", EngineMode::Script, u"B7", VerdictOutcome::NoAlert,
       bh::RenderEnd::Settled, 1000, 8000},
      {"/shadow-fallback", EngineMode::Script, u"C3", VerdictOutcome::CircuitAlert,
       bh::RenderEnd::Code, 0, 8000},
      {"/shadow-spaced", EngineMode::Script, u"B7", VerdictOutcome::NoAlert, bh::RenderEnd::Settled,
       1000, 8000},
      {"/shadow-static", EngineMode::Static, u"B7", VerdictOutcome::CircuitAlert, std::nullopt, 0,
       3000},
      {"/shadow-unslotted", EngineMode::Static, u"B7", VerdictOutcome::NoAlert, std::nullopt, 0,
       3000},
      {"/shadow-unslotted", EngineMode::Static, u"C3", VerdictOutcome::NoAlert, std::nullopt, 0,
       3000},
      {"/shadow-slotted", EngineMode::Static, u"B7", VerdictOutcome::CircuitAlert, std::nullopt, 0,
       3000},
      {"/shadow-slotted", EngineMode::Static, u"C3", VerdictOutcome::CircuitAlert, std::nullopt, 0,
       3000},
      {"/shadow-fallback", EngineMode::Static, u"B7", VerdictOutcome::NoAlert, std::nullopt, 0,
       3000},
      {"/shadow-fallback", EngineMode::Static, u"C3", VerdictOutcome::CircuitAlert, std::nullopt, 0,
       3000},
      {"/shadow-spaced", EngineMode::Static, u"B7", VerdictOutcome::NoAlert, std::nullopt, 0, 3000},
      {"/shadow-static", EngineMode::Auto, u"B7", VerdictOutcome::CircuitAlert, std::nullopt, 0,
       3000},
      {"/shadow-unslotted", EngineMode::Auto, u"B7", VerdictOutcome::NoAlert, std::nullopt, 0,
       3000},
      {"/shadow-fallback", EngineMode::Auto, u"C3", VerdictOutcome::CircuitAlert, std::nullopt, 0,
       3000},
      // A page cannot send the browser to a file: the file is never read.
      {"/goes-local", EngineMode::Script, u"root", VerdictOutcome::NoAlert, bh::RenderEnd::Settled,
       1000, 8000},
      // A page that never gives its thread back ends at the cap, judged on what it showed.
      {"/busy-loop", EngineMode::Auto, u"A1", VerdictOutcome::WrongPage, bh::RenderEnd::Cap, 5000,
       11000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " mode " + std::to_string(static_cast<int>(c.mode)));
    make(c.mode, CodesOf({c.code}));
    int64_t ms = 0;
    EXPECT_EQ(judge(c.path, ms), c.outcome);
    EXPECT_EQ(engine_->renderProblem(), "");
    const auto& render = engine_->lastRender();
    if (!c.ended) {
      EXPECT_FALSE(render.has_value());
    } else {
      EXPECT_TRUE(render.has_value());
    }
    if (c.ended && render) {
      EXPECT_EQ(render->ended, *c.ended);
      EXPECT_EQ(render->status, 200);
      EXPECT_EQ(bh::ToUtf8(engine_->LocationURL()), server_->url(c.path).toStdString());
    }
    EXPECT_GE(ms, c.minMs);
    EXPECT_LE(ms, c.maxMs);
  }
}

// The edges of the verdict: no all-clear before the page has shown its list, none on a page
// that went elsewhere, no wait for what will never come. The cap is raised where the list
// comes late, so that a render cut at the cap is told from one that waited for it.
TEST_F(RenderEngineTest, NoAllClearBeforeTheListAndNoWaitForWhatNeverComes) {
  struct Case {
    const char* path;
    EngineMode mode;
    const char16_t* code;
    VerdictOutcome outcome;
    bh::RenderEnd ended;
    int64_t minMs, maxMs;
    int capMs;
  } cases[] = {
      {"/timer-6s", EngineMode::Auto, u"B7", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code,
       6000, 14000, 10000},
      {"/timer-6s", EngineMode::Auto, u"X9", VerdictOutcome::NoAlert, bh::RenderEnd::Settled, 6000,
       14000, 10000},
      {"/retry-5s", EngineMode::Auto, u"B7", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code,
       5000, 14000, 10000},
      // The code is on the third slide, shown at 4 s; without one, the slides turn to the cap
      // (a turn due after it changes nothing judged, so the cap falls between two turns).
      {"/carousel", EngineMode::Script, u"B7", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code,
       4000, 14000, 10000},
      {"/carousel", EngineMode::Script, u"X9", VerdictOutcome::NoAlert, bh::RenderEnd::Cap, 10500,
       18000, 10500},
      {"/clock-only", EngineMode::Auto, u"X9", VerdictOutcome::NoAlert, bh::RenderEnd::Cap, 5000,
       11000, 5000},
      // A page that leaves for a host that cannot be reached: a code shown first stands.
      {"/moves-away", EngineMode::Script, u"B7", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code,
       0, 8000, 10000},
      {"/moves-away", EngineMode::Script, u"X9", VerdictOutcome::ServerError, bh::RenderEnd::Failed,
       1500, 9500, 10000},
      {"/moves-away-early", EngineMode::Auto, u"X9", VerdictOutcome::ServerError,
       bh::RenderEnd::Failed, 0, 9500, 10000},
      {"/dialog-flood", EngineMode::Auto, u"B7", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code,
       0, 8000, 10000},
      {"/dialog-flood", EngineMode::Auto, u"X9", VerdictOutcome::NoAlert, bh::RenderEnd::Settled,
       1000, 9500, 10000},
      // An object's document and an embed's are read; an object's fallback only where its
      // document did not load.
      {"/object-list", EngineMode::Script, u"B7", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code,
       0, 8000, 5000},
      {"/object-list", EngineMode::Script, u"D4", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code,
       0, 8000, 5000},
      {"/object-list", EngineMode::Script, u"Q4", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code,
       0, 8000, 5000},
      {"/object-list", EngineMode::Script, u"Z8", VerdictOutcome::NoAlert, bh::RenderEnd::Settled,
       1000, 8000, 5000},
      // Hidden text is no code: by a class, by visibility, by the browser's own styles.
      {"/css-hidden", EngineMode::Script, u"B7", VerdictOutcome::NoAlert, bh::RenderEnd::Settled,
       1000, 8000, 5000},
      {"/css-hidden", EngineMode::Script, u"F6", VerdictOutcome::NoAlert, bh::RenderEnd::Settled,
       1000, 8000, 5000},
      {"/css-hidden", EngineMode::Script, u"A1", VerdictOutcome::CircuitAlert, bh::RenderEnd::Code,
       0, 8000, 5000},
      // Hosts that never answer, and a frame with no rights, hold no render to its cap.
      {"/third-party-stall", EngineMode::Auto, u"B7", VerdictOutcome::CircuitAlert,
       bh::RenderEnd::Code, 0, 8000, 10000},
      {"/third-party-stall", EngineMode::Auto, u"X9", VerdictOutcome::NoAlert,
       bh::RenderEnd::Settled, 3000, 9500, 10000},
      {"/sandboxed-frame", EngineMode::Auto, u"X9", VerdictOutcome::NoAlert, bh::RenderEnd::Settled,
       1000, 9500, 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + bh::ToUtf8(c.code));
    auto settings = TestSettings();
    settings.cap = std::chrono::milliseconds(c.capMs);
    make(c.mode, CodesOf({c.code}), settings);
    int64_t ms = 0;
    EXPECT_EQ(judge(c.path, ms), c.outcome);
    EXPECT_EQ(engine_->renderProblem().empty(), c.outcome != VerdictOutcome::ServerError)
        << engine_->renderProblem();
    const auto& render = engine_->lastRender();
    ASSERT_TRUE(render.has_value());
    EXPECT_EQ(render->ended, c.ended) << render->error;
    EXPECT_GE(ms, c.minMs);
    EXPECT_LE(ms, c.maxMs);
  }
}

// Unattended, K12 already listed: the render goes on past it until B7, which a timer writes
// 2 s later, shows; attended, K12 alone is the alert and the static page stands.
TEST_F(RenderEngineTest, ACodeStillListedDoesNotHideOneThatScriptWritesLater) {
  const struct Case {
    const char* name;
    bool unattended;
    std::vector<int16_t> listed;
  } cases[] = {
      {"unattended", true, {0, 1}},
      {"attended", false, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make(EngineMode::Auto, CodesOf({u"K12", u"B7"}));
    if (c.unattended)
      engine_->AlertingCodes = [] { return AutoPageEngine::Codes{std::nullopt, u"B7"}; };
    int64_t ms = 0;
    EXPECT_EQ(judge("/listed-then-timer", ms), VerdictOutcome::CircuitAlert);
    EXPECT_EQ(bh::ListedBoxes(*engine_, codes_), c.listed);
    EXPECT_EQ(engine_->lastRender().has_value(), c.unattended);
    if (c.unattended && engine_->lastRender()) {
      EXPECT_EQ(engine_->lastRender()->ended, bh::RenderEnd::Code);
      EXPECT_GE(ms, 2000);
    }
  }
}

// A render sends the browser's own user agent, with ours after it, from the page and its
// requests alike.
TEST_F(RenderEngineTest, ARenderSendsTheBrowsersUserAgentWithOursAppended) {
  auto settings = TestSettings();
  settings.userAgent = "Brownhorn/1.0";
  make(EngineMode::Script, {}, settings);
  int64_t ms = 0;
  judge("/agent", ms);
  const auto* page = dynamic_cast<const bh::html::PageTextDocument*>(engine_->Document());
  ASSERT_NE(page, nullptr);
  const std::string text = bh::ToUtf8(page->text());
  const std::string agents = text.substr(text.rfind('\n') + 1);
  const size_t bar = agents.find('|');
  ASSERT_NE(bar, std::string::npos) << text;
  EXPECT_EQ(agents.substr(0, bar), agents.substr(bar + 1));
  EXPECT_EQ(agents.rfind("Mozilla/5.0 (", 0), 0u) << agents;
  EXPECT_NE(agents.find("Chrome/"), std::string::npos) << agents;
  EXPECT_EQ(agents.substr(bar - 14, 14), " Brownhorn/1.0") << agents;
}

// Codes and addresses come from the user: none of them may set the helper's options.
TEST_F(RenderEngineTest, CodesThatLookLikeOptionsAreOnlyCodes) {
  make(EngineMode::Auto, CodesOf({u"--cap-ms", u"1", u"B7"}));
  int64_t ms = 0;
  EXPECT_EQ(judge("/fetch-list", ms), VerdictOutcome::CircuitAlert);
  ASSERT_TRUE(engine_->lastRender().has_value());
  EXPECT_EQ(engine_->lastRender()->ended, bh::RenderEnd::Code);
}

// The displayed text of the whole page, in document order: frames, those of another
// origin in a process of their own too, and shadow trees with what is slotted into them.
TEST_F(RenderEngineTest, RenderedTextIsTheDisplayedTextOfEveryFrameAndShadowTree) {
  const std::string origins = "--enable-features=OriginKeyedProcessesByDefault";
  const struct Case {
    const char* path;
    std::string extra;
    const char* text;
  } cases[] = {
      {"/frame", "", "Rotating Outages Information\nA1\nB7\nC3"},
      {"/cross-frame", "", "Rotating Outages Information\nA1\nB7\nC3\n\nafter"},
      {"/cross-frame", origins, "Rotating Outages Information\nA1\nB7\nC3\n\nafter"},
      // A paragraph is set off by an empty line, as innerText sets it.
      {"/shadow-closed", "", "Rotating Outages Information\n\nA1\n\nslotted\n\nB7"},
      {"/shadow-declarative", "", "Rotating Outages Information\nA1\nB7"},
      {"/select", "", "Rotating Outages Information\nYour block B7 D4"},
      {"/details", "", "Rotating Outages Information\nBlocks A1\nMore\nC3"},
      {"/lazy-list", "", "Rotating Outages Information\nA1\nB7\nC3\nmore"},
      {"/object-list", "", "Rotating Outages Information\nA1\nB7\nD4\nFallback Q4"},
      {"/css-hidden", "", "Rotating Outages Information\n\nA1"},
      {"/powers", "",
       "Rotating Outages Information\n\nwebrtc:undefined popup:refused "
       "notifications:denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.extra);
    auto settings = TestSettings();
    if (!c.extra.empty()) settings.extraArguments.push_back(c.extra);
    make(EngineMode::Script, {}, settings);
    int64_t ms = 0;
    judge(c.path, ms);
    const auto* page = dynamic_cast<const bh::html::PageTextDocument*>(engine_->Document());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(bh::ToUtf8(page->text()), c.text);
  }
}

TEST_F(RenderEngineTest, MissingPagesAndUnreachableServersKeepTheirDocuments) {
  make(EngineMode::Script, CodesOf({u"B7"}));
  int64_t ms = 0;
  EXPECT_EQ(judge("/no-such-page", ms), VerdictOutcome::MissingPage);
  EXPECT_EQ(engine_->LocationURL(), u"");
  completions_ = 0;
  engine_->Navigate(u"http://127.0.0.1:9/", bh::PageEngine::kNavNoHistory);
  ASSERT_TRUE(WaitFor([this] { return completions_ > 0; }, 20000));
  EXPECT_EQ(bh::JudgePage(*engine_, codes_).outcome, VerdictOutcome::ServerError);
  EXPECT_NE(engine_->renderProblem(), "");
}

// Busy lasts the whole render, and Stop ends it at once with every browser process.
TEST_F(RenderEngineTest, StopEndsARenderAndItsWholeProcessGroup) {
  make(EngineMode::Auto, CodesOf({u"X9"}));
  navigate("/slow-api");
  const pid_t group = renderGroupOf(3, 10000);
  ASSERT_GT(group, 0);
  EXPECT_TRUE(engine_->Busy());
  EXPECT_EQ(completions_, 0);
  const std::string profile = renderer_->profile();
  ASSERT_FALSE(profile.empty());
  ExpectSandboxed(group);
  engine_->Stop();
  EXPECT_EQ(completions_, 1);
  EXPECT_FALSE(engine_->Busy());
  ASSERT_TRUE(bh::RenderWorkers::WaitIdle(bh::RenderWorkers::kExitWait));
  EXPECT_EQ(MembersOf(group), 0);
  // The crash handler leaves the group: it too is gone, and the profile with it.
  EXPECT_EQ(ProcessesNaming(profile), 0);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(profile)));
  // Nothing of the halted render arrives later.
  WaitFor([] { return false; }, 2500);
  EXPECT_EQ(completions_, 1);
}

// Stop only tells the render's thread, which then kills the browser and removes its profile
// itself; a new render runs meanwhile, and the stopped one's result never comes.
TEST_F(RenderEngineTest, AStoppedRenderIsTornDownOffTheCallingThreadAndNeverReports) {
  make(EngineMode::Script, CodesOf({u"B7"}));
  int oldReports = 0;
  renderer_->start(server_->url("/long-poll").toStdU16String(),
                   bh::TextCodeTest(bh::ShowsCode, {u"X9"}),
                   [&](bh::RenderResult) { ++oldReports; });
  const pid_t group = renderGroupOf(3, 10000);
  ASSERT_GT(group, 0);
  const std::string profile = renderer_->profile();
  ASSERT_FALSE(profile.empty());
  renderer_->stop();
  EXPECT_FALSE(renderer_->running());
  std::vector<bh::RenderResult> results;
  renderer_->start(server_->url("/static").toStdU16String(),
                   bh::TextCodeTest(bh::ShowsCode, {u"B7"}),
                   [&](bh::RenderResult result) { results.push_back(std::move(result)); });
  ASSERT_TRUE(WaitFor([&] { return !results.empty(); }, 30000));
  ASSERT_TRUE(bh::RenderWorkers::WaitIdle(bh::RenderWorkers::kExitWait));
  QCoreApplication::processEvents();  // whatever a render posted is in by now
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].done) << results[0].problem;
  EXPECT_EQ(results[0].ended, bh::RenderEnd::Code);
  EXPECT_EQ(oldReports, 0);
  EXPECT_EQ(MembersOf(group), 0);
  EXPECT_EQ(ProcessesNaming(profile), 0);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(profile)));
}

// A renderer destroyed mid-render, stopped first or not, as the program ends: its browser
// and folder still go, and nothing reaches what is left.
TEST_F(RenderEngineTest, ARendererDestroyedMidRenderLeavesNoBrowserAndNoFolder) {
  for (const bool stopFirst : {true, false}) {
    SCOPED_TRACE(stopFirst ? "stopped, then destroyed" : "destroyed");
    make(EngineMode::Script, CodesOf({u"X9"}));
    engine_.reset();
    int reports = 0;
    renderer_->start(server_->url("/long-poll").toStdU16String(),
                     bh::TextCodeTest(bh::ShowsCode, {u"X9"}),
                     [&](bh::RenderResult) { ++reports; });
    const pid_t group = renderGroupOf(3, 10000);
    ASSERT_GT(group, 0);
    const std::string profile = renderer_->profile();
    if (stopFirst) renderer_->stop();
    renderer_.reset();
    ASSERT_TRUE(bh::RenderWorkers::WaitIdle(bh::RenderWorkers::kExitWait));
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(MembersOf(group), 0);
    EXPECT_EQ(ProcessesNaming(profile), 0);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(profile)));
  }
}

// A page that takes all the memory it can is killed at 1 GiB with its whole browser.
TEST_F(RenderEngineTest, APageThatTakesTooMuchMemoryIsKilledAndReportedUnreachable) {
  make(EngineMode::Script, CodesOf({u"X9"}));
  navigate("/memory-bomb");
  ASSERT_TRUE(WaitFor([this] { return !renderer_->profile().empty(); }, 10000));
  const std::string profile = renderer_->profile();
  ASSERT_TRUE(WaitFor([this] { return completions_ > 0; }, 30000));
  EXPECT_EQ(bh::JudgePage(*engine_, codes_).outcome, VerdictOutcome::ServerError);
  EXPECT_NE(engine_->renderProblem().find("1024 MiB of memory"), std::string::npos)
      << engine_->renderProblem();
  EXPECT_EQ(ProcessesNaming(profile), 0);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(profile)));
}

TEST_F(RenderEngineTest, ABrowserKilledMidLoadLeavesNoProcessAndNoAllClear) {
  make(EngineMode::Auto, CodesOf({u"X9"}));
  navigate("/slow-api");
  const pid_t group = renderGroupOf(3, 10000);
  ASSERT_GT(group, 0);
  ::kill(group, SIGKILL);  // the browser alone, as a crash would end it
  ASSERT_TRUE(WaitFor([this] { return completions_ > 0; }, 10000));
  EXPECT_EQ(bh::JudgePage(*engine_, codes_).outcome, VerdictOutcome::ServerError);
  EXPECT_NE(engine_->renderProblem().find("ended"), std::string::npos) << engine_->renderProblem();
  EXPECT_TRUE(WaitFor([group] { return MembersOf(group) == 0; }, 5000));
}

TEST_F(RenderEngineTest, ABrowserThatNeverAnswersIsKilledAndReportedUnreachable) {
  make(EngineMode::Script, CodesOf({u"B7"}), TestSettings(BROWNHORN_HANGING_BROWSER));
  navigate("/static");
  const pid_t group = renderGroupOf(2, 5000);
  ASSERT_GT(group, 0);
  ASSERT_TRUE(WaitFor([this] { return completions_ > 0; }, 40000));
  EXPECT_EQ(bh::JudgePage(*engine_, codes_).outcome, VerdictOutcome::ServerError);
  EXPECT_NE(engine_->renderProblem().find("did not answer"), std::string::npos)
      << engine_->renderProblem();
  EXPECT_TRUE(WaitFor([group] { return MembersOf(group) == 0; }, 5000));
}

struct CheckRun {
  int status;
  std::string out, err;
};

CheckRun RunCheck(const QStringList& args, const QString& browser = "") {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("BROWNHORN_BROWSER", browser);
  env.insert("BROWNHORN_RENDER_TEST_MODE", "1");
  env.insert("BROWNHORN_RENDER_CAP_MS", "5000");
  process.setProcessEnvironment(env);
  process.start(BROWNHORN_CHECK, args);
  EXPECT_TRUE(process.waitForFinished(60000));
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          process.readAllStandardOutput().toStdString(),
          process.readAllStandardError().toStdString()};
}

TEST_F(RenderEngineTest, CheckCommandTakesTheEngineAndSaysWhyARenderFailed) {
  const QString list = server_->url("/fetch-list");
  const QString styled = server_->url("/styled-list");
  struct Case {
    QStringList args;
    QString helper;
    int status;
    std::string out;  // the start of standard output
    std::string err;  // found in standard error
  } cases[] = {
      {{list, "B7"}, "", 1, "Group B7 alert!\n", ""},
      {{"--engine", "auto", list, "B7"}, "", 1, "Group B7 alert!\n", ""},
      {{"--engine", "static", list, "B7"}, "", 0, "Successful...\n", ""},
      {{"--engine", "script", server_->url("/static"), "B7"}, "", 1, "Group B7 alert!\n", ""},
      {{"--engine", "script", "--text", list},
       "",
       0,
       "Rotating Outages Information\nA1\nB7\nC3\n",
       ""},
      // The heading and whole codes judge the rendered text as they judge the static one.
      {{"--engine", "script", "--whole", list, "B"}, "", 0, "Successful...\n", ""},
      {{"--whole", list, "B", "b7"}, "", 1, "Group b7 alert!\n", ""},
      {{"--engine", "script", "--heading", "Planned Power Outage", list, "B7"},
       "",
       2,
       "The HLU URL is incorrect!\n   No heading \"Planned Power Outage\".\n",
       ""},
      {{"--engine", "chrome", list, "B7"}, "", 2, "", "auto, static or script"},
      {{list, "B7"}, "/nonexistent/chromium", 2, "Server not found, or DNS\n", "was not found"},
      // What the HTML shows, and why that may not be all.
      {{"--text", list},
       "/nonexistent/chromium",
       2,
       "Rotating Outages Information\n",
       "was not found"},
      // Only http and https: a file is never read, nor taken for an alert.
      {{"--engine", "script", "file:///etc/passwd", "root"},
       "",
       2,
       "Server not found, or DNS\n",
       "only http and https"},
      {{"--engine", "script", "--text", "file:///etc/passwd"}, "", 2, "", "only http and https"},
      // A static page needs no browser at all.
      {{server_->url("/static"), "X9"}, "/nonexistent/chromium", 0, "Successful...\n", ""},
      // A code in styled text is the browser's to confirm; without a browser it stands.
      {{"--engine", "static", styled, "B7"}, "", 1, "Group B7 alert!\n", ""},
      {{styled, "B7"}, "", 0, "Successful...\nNo Alerts ", ""},
      {{styled, "A1"}, "", 1, "Group A1 alert!\n", ""},
      {{styled, "B7"}, "/nonexistent/chromium", 1, "Group B7 alert!\n", "was not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const CheckRun run = RunCheck(c.args, c.helper);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out.substr(0, c.out.size()), c.out) << run.out;
    EXPECT_EQ(run.out.find("root:x:"), std::string::npos);
    if (c.err.empty()) EXPECT_EQ(run.err.find("not rendered"), std::string::npos) << run.err;
    else EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  }
}

// The profile folder of the browser that parent started, once it runs; empty if none
// does within ms.
std::string BrowserProfileOf(qint64 parent, int ms) {
  std::string profile;
  WaitFor(
      [&] {
        for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
          QFile stat("/proc/" + entry + "/stat");
          QFile cmdline("/proc/" + entry + "/cmdline");
          if (!stat.open(QIODevice::ReadOnly) || !cmdline.open(QIODevice::ReadOnly)) continue;
          const QByteArray line = stat.readAll();
          if (line.mid(line.lastIndexOf(')') + 2).split(' ').value(1).toLongLong() != parent)
            continue;
          for (const QByteArray& arg : cmdline.readAll().split('\0'))
            if (arg.startsWith("--user-data-dir=")) profile = arg.mid(16).toStdString();
        }
        return !profile.empty();
      },
      ms);
  return profile;
}

// A program killed mid-render takes its browser with it, crash handler and all.
TEST_F(RenderEngineTest, NoBrowserOutlivesAKilledProgram) {
  QProcess check;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("BROWNHORN_RENDER_TEST_MODE", "1");
  check.setProcessEnvironment(env);
  check.start(BROWNHORN_CHECK, {"--engine", "script", server_->url("/long-poll"), "X9"});
  ASSERT_TRUE(check.waitForStarted(10000));
  const std::string profile = BrowserProfileOf(check.processId(), 15000);
  ASSERT_FALSE(profile.empty());
  EXPECT_EQ(profile.rfind(OwnTemporaryFolder::folder() + "/", 0), 0u) << profile;
  ASSERT_TRUE(WaitFor([&] { return ProcessesNaming(profile) >= 3; }, 10000));
  ::kill(static_cast<pid_t>(check.processId()), SIGKILL);
  check.waitForFinished(5000);
  EXPECT_TRUE(WaitFor([&] { return ProcessesNaming(profile) == 0; }, 10000))
      << ProcessesNaming(profile) << " processes name " << profile;
  // Its profile folder stayed behind, with nobody left to remove it: the next render does.
  ASSERT_TRUE(QDir(QString::fromStdString(profile)).exists());
  make(EngineMode::Script, CodesOf({u"B7"}));
  int64_t ms = 0;
  EXPECT_EQ(judge("/static", ms), VerdictOutcome::CircuitAlert);
  EXPECT_FALSE(QDir(QString::fromStdString(profile)).exists());
  QDir(QString::fromStdString(profile)).removeRecursively();
}

}  // namespace
