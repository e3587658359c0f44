#include "platform/engines/render/AutoPageEngine.h"

#include <gtest/gtest.h>

#include <memory>

#include "monitor/PageVerdict.h"
#include "platform/html/PageTextDocument.h"

namespace {

using bh::AutoPageEngine;
using bh::EngineMode;
using bh::RenderResult;
using bh::Text;
using bh::VerdictOutcome;

// A static engine whose loads end when the test says, with the text it gives.
class HeldStaticEngine final : public bh::PageEngine {
 public:
  void Stop() override { busy_ = false; }
  void Navigate(const Text& url, int) override {
    url_ = url;
    busy_ = true;
    ++loads;
  }
  bool Busy() const override { return busy_; }
  bh::HtmlDocument* Document() override { return document_.get(); }
  Text LocationURL() const override { return url_; }

  void finish(const Text& text, bool runsScripts, bool stylesMayHide = false) {
    document_ = std::make_unique<bh::html::PageTextDocument>(text, runsScripts);
    document_->setStylesMayHide(stylesMayHide);
    busy_ = false;
    if (DownloadComplete) DownloadComplete();
  }
  int loads = 0;

 private:
  Text url_;
  bool busy_ = false;
  std::unique_ptr<bh::html::PageTextDocument> document_;
};

// A renderer whose renders end when the test hands it their result.
class HeldRenderer final : public bh::Renderer {
 public:
  void start(const Text& url, bh::CodeTest showsCode,
             std::function<void(RenderResult)> done) override {
    lastUrl = url;
    lastTest = std::move(showsCode);
    done_ = std::move(done);
    ++starts;
  }
  void stop() override { done_ = nullptr; }
  bool running() const override { return done_ != nullptr; }

  void deliver(RenderResult result) {
    auto done = std::move(done_);
    done_ = nullptr;
    ASSERT_TRUE(done);
    done(std::move(result));
  }
  int starts = 0;
  Text lastUrl;
  bh::CodeTest lastTest;

 private:
  std::function<void(RenderResult)> done_;
};

RenderResult Rendered(const char* text, int status, bh::RenderEnd ended) {
  RenderResult result;
  result.done = true;
  result.text = bh::FromUtf8(text);
  result.status = status;
  result.ended = ended;
  result.url = "http://127.0.0.1/list";
  return result;
}

class AutoPageEngineTest : public testing::Test {
 protected:
  void make(EngineMode mode) {
    engine_.reset();  // it lets go of the static engine
    engine_ = std::make_unique<AutoPageEngine>(mode, static_, renderer_);
    engine_->MarkedCodes = [this] { return codes_; };
    engine_->ShowsCode = bh::ShowsCode;
    engine_->DownloadComplete = [this] { ++completions_; };
  }
  VerdictOutcome verdict() { return bh::JudgePage(*engine_, codes_).outcome; }

  HeldStaticEngine static_;
  HeldRenderer renderer_;
  AutoPageEngine::Codes codes_{std::nullopt, Text(u"B7")};
  std::unique_ptr<AutoPageEngine> engine_;
  int completions_ = 0;
};

// How a render's result is read: a code is an alert whatever the status; only a main
// document that never answered, or a render that could not be done, is unreachable.
TEST_F(AutoPageEngineTest, ARenderIsJudgedOnItsTextUnlessTheMainDocumentNeverAnswered) {
  RenderResult notDone;
  notDone.problem = "the browser ended";
  const struct Case {
    RenderResult result;
    VerdictOutcome outcome;
  } cases[] = {
      {Rendered("Rotating Outages Information B7", 0, bh::RenderEnd::Code),
       VerdictOutcome::CircuitAlert},
      {Rendered("Rotating Outages Information B7", 500, bh::RenderEnd::Code),
       VerdictOutcome::CircuitAlert},
      {Rendered("Rotating Outages Information A1", 200, bh::RenderEnd::Cap),
       VerdictOutcome::NoAlert},
      {Rendered("Rotating Outages Information A1", 200, bh::RenderEnd::Settled),
       VerdictOutcome::NoAlert},
      {Rendered("Rotating Outages Information A1", 0, bh::RenderEnd::Cap),
       VerdictOutcome::ServerError},
      {Rendered("Not Found", 404, bh::RenderEnd::Settled), VerdictOutcome::MissingPage},
      {Rendered("Rotating Outages Information B7", 0, bh::RenderEnd::Failed),
       VerdictOutcome::ServerError},
      {notDone, VerdictOutcome::ServerError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(bh::ToUtf8(c.result.text) + " " + bh::RenderEndName(c.result.ended));
    make(EngineMode::Script);
    completions_ = 0;
    engine_->Navigate(u"http://127.0.0.1/list", bh::PageEngine::kNavNoHistory);
    EXPECT_TRUE(engine_->Busy());
    renderer_.deliver(c.result);
    EXPECT_EQ(completions_, 1);
    EXPECT_FALSE(engine_->Busy());
    EXPECT_EQ(verdict(), c.outcome);
    EXPECT_EQ(engine_->renderProblem().empty(),
              c.result.done && c.result.ended != bh::RenderEnd::Failed &&
                  !(c.result.status == 0 && c.result.ended != bh::RenderEnd::Code));
  }
}

// A render without a browser names the one to install, up to the rest of its problem; any
// other failure names none, and the next load forgets it.
TEST_F(AutoPageEngineTest, NoBrowserNamesWhatToInstall) {
  const struct Case {
    std::string problem;
    std::u16string missing;
  } cases[] = {
      {std::string(bh::kInstallBrowser) + "chromium, or name one in BROWNHORN_BROWSER",
       u"chromium"},
      {std::string(bh::kInstallBrowser) + "Microsoft Edge or Google Chrome",
       u"Microsoft Edge or Google Chrome"},
      {"the browser /opt/chrome was not found", u""},
      {"the browser ended", u""},
  };
  make(EngineMode::Script);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    engine_->Navigate(u"http://127.0.0.1/list", bh::PageEngine::kNavNoHistory);
    RenderResult notDone;
    notDone.problem = c.problem;
    renderer_.deliver(notDone);
    EXPECT_EQ(verdict(), VerdictOutcome::ServerError);
    EXPECT_EQ(engine_->MissingProgram(), c.missing);
    engine_->Navigate(u"http://127.0.0.1/list", bh::PageEngine::kNavNoHistory);
    EXPECT_EQ(engine_->MissingProgram(), u"");
    renderer_.deliver(Rendered("Rotating Outages Information A1", 200, bh::RenderEnd::Settled));
  }
}

// Only the marked codes go to the renderer, and the address as the static pass resolved it.
TEST_F(AutoPageEngineTest, TheStaticPassDecidesWhetherToRender) {
  const struct Case {
    EngineMode mode;
    const char16_t* text;
    bool runsScripts;
    bool renders;
  } cases[] = {
      {EngineMode::Auto, u"Rotating Outages Information B7", true, false},
      {EngineMode::Auto, u"Rotating Outages Information A1", false, false},
      {EngineMode::Auto, u"Rotating Outages Information A1", true, true},
      {EngineMode::Static, u"Rotating Outages Information A1", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(bh::ToUtf8(c.text));
    make(c.mode);
    const int starts = renderer_.starts;
    engine_->Navigate(u"http://127.0.0.1/list", bh::PageEngine::kNavNoHistory);
    static_.finish(c.text, c.runsScripts);
    EXPECT_EQ(renderer_.starts - starts, c.renders ? 1 : 0);
    EXPECT_EQ(engine_->Busy(), c.renders);
    if (c.renders) {
      EXPECT_EQ(renderer_.lastUrl, u"http://127.0.0.1/list");
      // The marked code, judged as the verdict judges it.
      ASSERT_TRUE(renderer_.lastTest);
      EXPECT_TRUE(renderer_.lastTest(u"Rotating Outages Information B7"));
      EXPECT_FALSE(renderer_.lastTest(u"Rotating Outages Information A1"));
    }
  }
}

// A code in text that styles may hide is the browser's to confirm; when the browser cannot
// say, the static alert stands.
TEST_F(AutoPageEngineTest, ACodeThatStylesMayHideIsConfirmedInTheBrowser) {
  RenderResult notDone;
  notDone.problem = "no browser found";
  const struct Case {
    const char* name;
    const char16_t* text;
    bool runsScripts, stylesMayHide;
    std::optional<RenderResult> render;  // none: nothing is rendered
    VerdictOutcome outcome;
  } cases[] = {
      {"hidden by a style", u"Rotating Outages Information B7", false, true,
       Rendered("Rotating Outages Information", 200, bh::RenderEnd::Settled),
       VerdictOutcome::NoAlert},
      {"shown", u"Rotating Outages Information B7", false, true,
       Rendered("Rotating Outages Information B7", 200, bh::RenderEnd::Code),
       VerdictOutcome::CircuitAlert},
      {"hidden, on a scripted page", u"Rotating Outages Information B7", true, true,
       Rendered("Rotating Outages Information A1", 200, bh::RenderEnd::Cap),
       VerdictOutcome::NoAlert},
      {"no browser", u"Rotating Outages Information B7", false, true, notDone,
       VerdictOutcome::CircuitAlert},
      {"the browser could not load it", u"Rotating Outages Information B7", false, true,
       Rendered("", 0, bh::RenderEnd::Failed), VerdictOutcome::CircuitAlert},
      {"the browser got an error page", u"Rotating Outages Information B7", false, true,
       Rendered("Service Unavailable", 503, bh::RenderEnd::Settled), VerdictOutcome::CircuitAlert},
      {"no style to hide it", u"Rotating Outages Information B7", true, false, std::nullopt,
       VerdictOutcome::CircuitAlert},
      // Styles hide text; they never show a code the markup does not hold.
      {"no code, nothing to run", u"Rotating Outages Information A1", false, true, std::nullopt,
       VerdictOutcome::NoAlert},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make(EngineMode::Auto);
    completions_ = 0;
    const int starts = renderer_.starts;
    engine_->Navigate(u"http://127.0.0.1/list", bh::PageEngine::kNavNoHistory);
    static_.finish(c.text, c.runsScripts, c.stylesMayHide);
    EXPECT_EQ(renderer_.starts - starts, c.render ? 1 : 0);
    if (c.render) {
      EXPECT_EQ(completions_, 0);
      renderer_.deliver(*c.render);
    }
    EXPECT_EQ(completions_, 1);
    EXPECT_FALSE(engine_->Busy());
    EXPECT_EQ(verdict(), c.outcome);
  }
}

// Under the user's heading and whole codes, the static pass stands only on what the
// verdict will take for an alert: a partial match or another page's heading is rendered.
TEST_F(AutoPageEngineTest, TheStaticPassDecidesUnderTheUsersOptions) {
  bh::WatchOptions options;
  const struct Case {
    const char16_t* heading;  // null: the default
    bool whole;
    const char16_t* text;
    bool renders;
  } cases[] = {
      {nullptr, true, u"Rotating Outages Information B71", true},
      {nullptr, true, u"Rotating Outages Information B7,", false},
      {u"Planned Power Outage", false, u"Rotating Outages Information B7", true},
      {u"Planned Power Outage", false, u"Planned power outage B7", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(bh::ToUtf8(c.text));
    options.heading = c.heading != nullptr ? Text(c.heading) : bh::DefaultHeading();
    options.wholeCodes = c.whole;
    make(EngineMode::Auto);
    engine_->ShowsCode = bh::ShowsCodeUnder(options);
    const int starts = renderer_.starts;
    engine_->Navigate(u"http://127.0.0.1/list", bh::PageEngine::kNavNoHistory);
    static_.finish(c.text, true);
    EXPECT_EQ(renderer_.starts - starts, c.renders ? 1 : 0);
  }
}

// An unattended watch alerts only for codes newly listed: one it still lists must not end the
// load before script writes another, yet the browser still confirms what styles may hide.
TEST_F(AutoPageEngineTest, ACodeThatAlertsNoMoreDoesNotEndTheLoad) {
  RenderResult notDone;
  notDone.problem = "no browser found";
  const struct Case {
    const char* name;
    const char16_t* text;
    bool runsScripts, stylesMayHide;
    std::optional<RenderResult> render;  // none: nothing is rendered
    std::vector<int16_t> listed;
  } cases[] = {
      {"a later code by script",
       u"Rotating Outages Information K12",
       true,
       false,
       Rendered("Rotating Outages Information K12 B7", 200, bh::RenderEnd::Code),
       {0, 1}},
      {"none later",
       u"Rotating Outages Information K12",
       true,
       false,
       Rendered("Rotating Outages Information K12", 200, bh::RenderEnd::Settled),
       {0}},
      {"no browser", u"Rotating Outages Information K12", true, false, notDone, {0}},
      {"hidden by a style",
       u"Rotating Outages Information K12",
       false,
       true,
       Rendered("Rotating Outages Information", 200, bh::RenderEnd::Settled),
       {}},
      {"nothing runs", u"Rotating Outages Information K12", false, false, std::nullopt, {0}},
      {"a new code already",
       u"Rotating Outages Information K12 B7",
       true,
       false,
       std::nullopt,
       {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    codes_ = {Text(u"K12"), Text(u"B7")};
    make(EngineMode::Auto);
    engine_->AlertingCodes = [] { return AutoPageEngine::Codes{std::nullopt, Text(u"B7")}; };
    completions_ = 0;
    const int starts = renderer_.starts;
    engine_->Navigate(u"http://127.0.0.1/list", bh::PageEngine::kNavNoHistory);
    static_.finish(c.text, c.runsScripts, c.stylesMayHide);
    ASSERT_EQ(renderer_.starts - starts, c.render ? 1 : 0);
    if (c.render) {
      // Only the code not listed yet ends the render at once.
      EXPECT_TRUE(renderer_.lastTest(u"Rotating Outages Information B7"));
      EXPECT_FALSE(renderer_.lastTest(u"Rotating Outages Information K12"));
      renderer_.deliver(*c.render);
    }
    EXPECT_EQ(completions_, 1);
    EXPECT_EQ(bh::ListedBoxes(*engine_, codes_), c.listed);
  }
}

// After a rendered alert, the next load is judged on its own new static document: the
// rendered one of the last load must not make it stand.
TEST_F(AutoPageEngineTest, TheNextLoadDecidesFromItsOwnStaticDocument) {
  make(EngineMode::Auto);
  for (int load = 1; load <= 2; ++load) {
    SCOPED_TRACE(load);
    completions_ = 0;
    engine_->Navigate(u"http://127.0.0.1/list", bh::PageEngine::kNavNoHistory);
    static_.finish(u"Rotating Outages Information", true);
    ASSERT_EQ(renderer_.starts, load);
    renderer_.deliver(Rendered("Rotating Outages Information B7", 200, bh::RenderEnd::Code));
    EXPECT_EQ(completions_, 1);
    EXPECT_EQ(verdict(), VerdictOutcome::CircuitAlert);
  }
}

TEST_F(AutoPageEngineTest, StopEndsARenderWithOneCompletion) {
  make(EngineMode::Auto);
  engine_->Navigate(u"http://127.0.0.1/list", bh::PageEngine::kNavNoHistory);
  static_.finish(u"Rotating Outages Information", true);
  ASSERT_TRUE(renderer_.running());
  engine_->Stop();
  EXPECT_EQ(completions_, 1);
  EXPECT_FALSE(engine_->Busy());
  EXPECT_FALSE(renderer_.running());
  engine_->Stop();
  EXPECT_EQ(completions_, 1);
}

}  // namespace
