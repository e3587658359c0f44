/*
 * Drives one page load by asking the page again and again how it stands. Load events, the request
 * gate and most timers only change flags or timestamps; polled() weighs them each time kPagePoll
 * answers and decides whether the render ends. A failed load, a dead renderer and the last-word
 * timer end it without waiting for an answer. All endings pass through finish(), where finished_
 * lets only the first one reach the done callback. Nothing moves until start() is called, and then
 * only while an event loop runs.
 */
#include "app/render/PageRender.h"

#include <QDateTime>
#include <QJsonObject>
#include <QVariantMap>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include <algorithm>

#include "app/render/HeldPage.h"
#include "app/render/NetworkProbe.h"
#include "monitor/PageVerdict.h"

namespace bh::render {

namespace {

// A tick that finds the previous poll unanswered is dropped by poll(), so a slow page is asked
// less often than this.
constexpr int kPollMs = 100;
// What a poll may still take once the cap is reached, before the last text stands.
constexpr int kLastWordMs = 2000;

}  // namespace

PageRender::PageRender(RenderOptions options, std::function<void(const QJsonObject&)> done)
    : options_(std::move(options)), done_(std::move(done)), gate_(options_.testMode) {
  profile_.setHttpCacheType(QWebEngineProfile::NoCache);
  profile_.setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
  if (!options_.userAgent.isEmpty()) profile_.setHttpUserAgent(options_.userAgent);
  profile_.setUrlRequestInterceptor(&gate_);
  connect(&profile_, &QWebEngineProfile::downloadRequested, this,
          [](QWebEngineDownloadRequest* download) { download->cancel(); });

  // This script and kPagePoll must run in the same world, because the poll reads the counts that
  // the probe keeps there.
  QWebEngineScript probe;
  probe.setName("brownhorn-network-probe");
  probe.setSourceCode(QString::fromUtf8(kNetworkProbe));
  probe.setInjectionPoint(QWebEngineScript::DocumentCreation);
  probe.setWorldId(QWebEngineScript::MainWorld);  // it must see the page's own fetch
  probe.setRunsOnSubFrames(true);
  profile_.scripts()->insert(probe);

  // page_ is declared after profile_ and so is destroyed first; Qt requires a profile to outlive
  // its pages.
  page_ = std::make_unique<QWebEnginePage>(&profile_);
  QWebEngineSettings* settings = page_->settings();
  settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
  settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
  settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);

  connect(page_.get(), &QWebEnginePage::featurePermissionRequested, this,
          [this](const QUrl& origin, QWebEnginePage::Feature feature) {
            page_->setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
          });
  connect(page_.get(), &QWebEnginePage::newWindowRequested, this,
          [](QWebEngineNewWindowRequest&) {});  // not opened
  // A page without a view counts as hidden: its timers slow to 1 Hz and its animation
  // frames never come.
  connect(page_.get(), &QWebEnginePage::loadStarted, this, [this] {
    page_->setVisible(true);
    loaded_ = false;
  });
  connect(page_.get(), &QWebEnginePage::loadingChanged, this,
          [this](const QWebEngineLoadingInfo& info) {
            if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus) {
              loaded_ = true;
              if (status_ == 0) status_ = 200;
              // The wait counts from the end of the load. If a poll is still out when it is over,
              // that poll's answer sees waitOver_ and ends the render, so no second one is sent.
              if (options_.fixedWait.count() > 0)
                QTimer::singleShot(options_.fixedWait, Qt::PreciseTimer, this, [this] {
                  waitOver_ = true;
                  if (!pollPending_) poll();
                });
            } else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) {
              // An HTTP error such as 404 still brings a document, so its text goes on being
              // polled and the status is reported. Other failures leave nothing to read and end
              // with empty text.
              if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
                status_ = info.errorCode();
                loaded_ = true;
              } else {
                error_ = info.errorString();
                finish("failed", QString());
              }
            }
          });
  connect(page_.get(), &QWebEnginePage::renderProcessTerminated, this,
          [this](QWebEnginePage::RenderProcessTerminationStatus, int) {
            error_ = "the page's renderer ended";
            finish("failed", QString());
          });

  pollTimer_.setInterval(kPollMs);
  connect(&pollTimer_, &QTimer::timeout, this, [this] { poll(); });
  capTimer_.setSingleShot(true);
  capTimer_.setTimerType(Qt::PreciseTimer);
  // One more answer is wanted at the cap: a poll already out serves, otherwise one is sent. If the
  // page is too busy to answer, lastWordTimer_ ends with the last text received, so the default
  // cap of 20000 ms ends by about 22000 ms.
  connect(&capTimer_, &QTimer::timeout, this, [this] {
    capped_ = true;
    pollTimer_.stop();
    lastWordTimer_.start(kLastWordMs);
    if (!pollPending_) poll();
  });
  lastWordTimer_.setSingleShot(true);
  connect(&lastWordTimer_, &QTimer::timeout, this, [this] { finish("cap", lastText_); });
}

PageRender::~PageRender() = default;

// The cap runs from here and not from the end of the load, so a server that never answers cannot
// hold the render open.
void PageRender::start() {
  capTimer_.start(options_.cap);
  pollTimer_.start();
  page_->load(QUrl::fromUserInput(options_.url));
}

void PageRender::poll() {
  if (pollPending_ || finished_) return;
  pollPending_ = true;
  page_->runJavaScript(QString::fromUtf8(kPagePoll), QWebEngineScript::MainWorld,
                       [this](const QVariant& result) { polled(result); });
}

void PageRender::polled(const QVariant& result) {
  pollPending_ = false;
  if (finished_) return;
  const QVariantMap map = result.toMap();
  // An answer without text leaves the earlier text standing.
  if (map.contains("text")) lastText_ = map.value("text").toString();
  // Until the load ends only this tells that the main document answered; an error status
  // that the end of the load reports replaces it.
  if (status_ == 0 && map.value("answered").toBool()) status_ = 200;
  // The order settles which reason is reported: a code wins even after the cap, and the cap wins
  // over the fixed wait and the settle rule.
  if (showsCode(lastText_)) return finish("code", lastText_);
  if (capped_) return finish("cap", lastText_);
  if (options_.fixedWait.count() > 0) {
    if (waitOver_) finish("waited", lastText_);
    return;
  }
  // The smaller of two quiet times counts, since the probe also notes when requests end while the
  // gate sees those that no script made. With 1500 ms from the probe and 400 ms from the gate,
  // quiet is 400, below the default 1000, and polling goes on. A missing last counts as 0 ms of
  // quiet.
  const double last = map.value("last").toDouble();
  const int64_t scriptQuiet =
      last > 0 ? QDateTime::currentMSecsSinceEpoch() - static_cast<int64_t>(last) : 0;
  const int64_t quiet = std::min(scriptQuiet, gate_.quietMs());
  if (loaded_ && map.value("inflight").toInt() == 0 && quiet >= options_.quiet.count())
    finish("settled", lastText_);
}

bool PageRender::showsCode(const QString& text) const {
  if (options_.codes.isEmpty() || text.isEmpty()) return false;
  std::vector<std::optional<Text>> codes;
  for (const QString& code : options_.codes) codes.emplace_back(code.toStdU16String());
  HeldPage page(text.toStdU16String());
  return JudgePage(page, codes).outcome == VerdictOutcome::CircuitAlert;
}

// finished_ is set first, so a late answer or a second event returns early. The callback comes
// last, when the timers are stopped and the result is complete.
void PageRender::finish(const char* why, const QString& text) {
  if (finished_) return;
  finished_ = true;
  pollTimer_.stop();
  capTimer_.stop();
  lastWordTimer_.stop();
  QJsonObject result;
  result["text"] = text;
  result["url"] = page_->url().toString();
  result["status"] = status_;
  result["ended"] = QString::fromLatin1(why);
  if (!error_.isEmpty()) result["error"] = error_;
  done_(result);
}

}  // namespace bh::render
