#include "platform/engines/render/AutoPageEngine.h"

#include "platform/engines/ErrorPages.h"
#include "platform/html/PageTextDocument.h"

namespace bh {

namespace {

std::unique_ptr<HtmlDocument> TextDocument(Text text) {
  return std::make_unique<html::PageTextDocument>(std::move(text));
}

}  // namespace

AutoPageEngine::AutoPageEngine(EngineMode mode, PageEngine& staticEngine, Renderer& renderer)
    : mode_(mode), static_(staticEngine), renderer_(renderer) {
  static_.DownloadComplete = [this] { staticEnded(); };
}

AutoPageEngine::~AutoPageEngine() {
  static_.DownloadComplete = nullptr;
  renderer_.stop();
}

void AutoPageEngine::Stop() {
  awaitingStatic_ = false;  // the static engine's halt is ours to report
  static_.Stop();
  renderer_.stop();
  if (!busy_) return;
  busy_ = false;
  if (DownloadComplete) DownloadComplete();
}

void AutoPageEngine::Navigate(const Text& url, int flags) {
  renderer_.stop();
  url_ = url;
  renderProblem_.clear();
  missingProgram_.clear();
  lastRender_.reset();
  confirming_ = false;
  busy_ = true;
  if (mode_ == EngineMode::Script) return render();
  awaitingStatic_ = true;
  try {
    static_.Navigate(url, flags);
  } catch (...) {
    awaitingStatic_ = false;
    busy_ = false;
    throw;
  }
}

HtmlDocument* AutoPageEngine::Document() {
  if (rendered_ && !judging_) return rendered_.get();
  return static_.Document();
}

Text AutoPageEngine::LocationURL() const {
  return rendered_ ? renderedUrl_ : static_.LocationURL();
}

void AutoPageEngine::staticEnded() {
  if (!awaitingStatic_) return;
  awaitingStatic_ = false;
  const auto* page = dynamic_cast<const html::PageTextDocument*>(static_.Document());
  if (mode_ == EngineMode::Static || page == nullptr) return end(nullptr);
  if (!page->runsScripts() && !page->stylesMayHide()) return end(nullptr);
  bool shows = false, alerts = false;
  if (ShowsCode) {
    judging_ = true;
    shows = ShowsCode(*this, MarkedCodes ? MarkedCodes() : Codes());
    alerts = shows && (!AlertingCodes || ShowsCode(*this, AlertingCodes()));
    judging_ = false;
  }
  // Without a code, a page that runs nothing is as the browser shows it: styles hide, they
  // never add a code.
  if (!shows && !page->runsScripts()) return end(nullptr);
  // A code in text that a style sheet may hide is confirmed in the browser. A code that
  // alerts no more must not hide one that script writes later.
  confirming_ = shows;
  if (alerts && !page->stylesMayHide()) return end(nullptr);
  render();
}

AutoPageEngine::Codes AutoPageEngine::alertingCodes() const {
  if (AlertingCodes) return AlertingCodes();
  return MarkedCodes ? MarkedCodes() : Codes();
}

void AutoPageEngine::render() {
  // Only a code that would alert ends the render at once: the unattended watch leaves out
  // the codes it lists already, so one that script writes later is still seen.
  CodeTest showsCode = TextCodeTest(ShowsCode, alertingCodes());
  // The address as the static pass resolved it, redirects followed.
  const Text resolved = mode_ == EngineMode::Script ? Text() : static_.LocationURL();
  renderer_.start(resolved.empty() ? url_ : resolved, std::move(showsCode),
                  [this](RenderResult result) { rendered(std::move(result)); });
}

void AutoPageEngine::rendered(RenderResult result) {
  lastRender_ = result;
  if (confirming_) {
    // The browser's verdict stands only on a page it showed as the static pass read it;
    // otherwise the static alert does: when unsure, warn.
    const bool judged = result.done && result.ended != RenderEnd::Failed && result.status >= 200 &&
                        result.status < 300;
    if (!judged) {
      renderProblem_ = result.done ? result.error : result.problem;
      return end(nullptr);
    }
    return end(std::make_unique<html::PageTextDocument>(std::move(result.text)),
               FromUtf8(result.url));
  }
  if (!result.done) {
    renderProblem_ = result.problem;
    if (result.problem.rfind(kInstallBrowser, 0) == 0) {
      const std::string rest = result.problem.substr(sizeof kInstallBrowser - 1);
      missingProgram_ = FromUtf8(rest.substr(0, rest.find(',')));
    }
    return end(TextDocument(LoadFailureText(LoadFailure::NotRendered)));
  }
  // A code on the rendered page is an alert whatever the main response's status reads:
  // a code can show before the last subresource arrives, while the load has not ended.
  if (result.ended == RenderEnd::Code)
    return end(std::make_unique<html::PageTextDocument>(std::move(result.text)),
               FromUtf8(result.url));
  // Status 0 means that the main document never answered; a subresource that never
  // arrives leaves the page judged on the text it shows.
  if (result.ended == RenderEnd::Failed || result.status == 0) {
    renderProblem_ = "the page could not be loaded for rendering" +
                     (result.error.empty() ? std::string() : ": " + result.error);
    return end(TextDocument(LoadFailureText(LoadFailure::Unreachable)));
  }
  if (result.status >= 300) return end(TextDocument(HttpStatusText(result.status)));
  end(std::make_unique<html::PageTextDocument>(std::move(result.text)), FromUtf8(result.url));
}

void AutoPageEngine::end(std::unique_ptr<HtmlDocument> document, Text url) {
  rendered_ = std::move(document);
  renderedUrl_ = std::move(url);
  busy_ = false;
  if (DownloadComplete) DownloadComplete();
}

}  // namespace bh
