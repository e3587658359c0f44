#include "platform/engines/static/QtPageEngine.h"

#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <new>
#include <thread>

#include "platform/html/DocumentBuilder.h"
#include "platform/engines/ErrorPages.h"
#include "platform/engines/static/PageUserAgent.h"
#include "platform/html/PageTextDocument.h"

namespace bh {

namespace {

std::shared_ptr<HtmlDocument> TextDocument(Text text) {
  return std::make_shared<html::PageTextDocument>(std::move(text));
}

}  // namespace

class QtPageEngine::Loader final : public QObject {
 public:
  explicit Loader(QtPageEngine& engine) : engine_(engine) {
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] { fail(LoadFailure::TimedOut); });
  }
  ~Loader() override {
    detach();
    // Before this object goes: the parser may still be posting its result to it.
    joinParser();
  }

  void navigate(const QString& address) {
    detach();
    ++generation_;
    busy_ = true;
    const QUrl url = QUrl::fromUserInput(address);
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != "http" && scheme != "https")) {
      // The load must end after Navigate has returned.
      const auto generation = generation_;
      QTimer::singleShot(0, this, [this, generation] {
        if (generation == generation_) end(TextDocument(LoadFailureText(LoadFailure::BadAddress)), {});
      });
      return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(limits_.maxRedirects);
    request.setTransferTimeout(static_cast<int>(limits_.timeout.count()));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader, PageUserAgent());
    request.setRawHeader("Accept", "text/html,application/xhtml+xml,text/plain;q=0.9,*/*;q=0.8");
    if (url == validatedUrl_ && lastGood_) {
      // The server's own validators, sent back as they came: no local clock takes part.
      if (!etag_.isEmpty()) request.setRawHeader("If-None-Match", etag_);
      if (!lastModified_.isEmpty()) request.setRawHeader("If-Modified-Since", lastModified_);
    }
    url_ = url;
    received_ = 0;
    builder_.reset();
    reply_ = manager_.get(request);
    reply_->setReadBufferSize(1 << 20);
    connect(reply_, &QNetworkReply::readyRead, this, [this] { read(); });
    connect(reply_, &QNetworkReply::finished, this, [this] { finished(); });
    deadline_.start(limits_.timeout);
  }

  // Halts the load in progress; it ends, with the document as it was.
  void stop() {
    if (!busy_) return;
    detach();
    ++generation_;
    busy_ = false;
    raise();
  }

  QtPageEngine& engine_;
  Limits limits_;
  bool busy_ = false;
  std::shared_ptr<HtmlDocument> document_;
  // Empty for the engine's own error documents.
  QUrl documentUrl_;

 private:
  static int Status(QNetworkReply* reply) {
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  }

  void read() {
    if (!reply_) return;
    const int status = Status(reply_);
    if (!builder_ && status >= 200 && status < 300) {
      const qint64 length = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong();
      if (length > limits_.maxBodyBytes) return fail(LoadFailure::TooLarge);
      builder_ = std::make_unique<html::DocumentBuilder>(
          reply_->header(QNetworkRequest::ContentTypeHeader).toString().toStdString());
      // Compressed bodies arrive larger than announced; they grow as they come.
      if (length > 0) builder_->expect(static_cast<size_t>(length));
    }
    while (reply_ && reply_->bytesAvailable() > 0) {
      const QByteArray piece = reply_->read(1 << 16);
      received_ += piece.size();
      if (received_ > limits_.maxBodyBytes) return fail(LoadFailure::TooLarge);
      // The body of an error status is never shown, so it is only counted.
      if (builder_) builder_->feed(std::string_view(piece.constData(), static_cast<size_t>(piece.size())));
    }
  }

  void finished() {
    if (!reply_) return;
    read();
    if (!reply_) return;
    const int status = Status(reply_);
    if (status == 304 && lastGood_ && url_ == validatedUrl_) return end(lastGood_, lastGoodUrl_);
    // A 3xx here is a redirect not followed: to http from https, or one too many.
    if (status >= 300) return end(TextDocument(HttpStatusText(status)), {});
    if (reply_->error() != QNetworkReply::NoError || status == 0) {
      const bool timedOut = reply_->error() == QNetworkReply::TimeoutError ||
                            reply_->error() == QNetworkReply::OperationCanceledError;
      return fail(timedOut ? LoadFailure::TimedOut : LoadFailure::Unreachable);
    }
    if (!builder_) builder_ = std::make_unique<html::DocumentBuilder>(
        reply_->header(QNetworkRequest::ContentTypeHeader).toString().toStdString());
    parse(status);
  }

  // The page is parsed on a thread of its own, so the window stays responsive meanwhile;
  // the load stays busy until its document is built.
  void parse(int status) {
    const QUrl finalUrl = reply_->url();
    const QByteArray etag = reply_->rawHeader("ETag"), lastModified = reply_->rawHeader("Last-Modified");
    std::unique_ptr<html::DocumentBuilder> builder = std::move(builder_);
    detach();
    joinParser();
    const unsigned generation = generation_;
    parser_ = std::thread([this, builder = std::move(builder), generation, status, finalUrl, etag,
                           lastModified]() mutable {
      std::shared_ptr<HtmlDocument> document;
      try {
        document = builder->finish();
      } catch (const std::bad_alloc&) {
      }
      builder.reset();
      QMetaObject::invokeMethod(this, [this, document, generation, status, finalUrl, etag, lastModified] {
        // A stop, a new load or the time limit ended this load meanwhile.
        if (generation != generation_ || !busy_) return;
        if (!document) return fail(LoadFailure::TooLarge);
        if (status == 200) {
          etag_ = etag;
          lastModified_ = lastModified;
          validatedUrl_ = url_;
          lastGood_ = document;
          lastGoodUrl_ = finalUrl;
        }
        end(document, finalUrl);
      }, Qt::QueuedConnection);
    });
  }

  void joinParser() {
    if (parser_.joinable()) parser_.join();
  }

  void fail(LoadFailure failure) { end(TextDocument(LoadFailureText(failure)), {}); }

  void end(std::shared_ptr<HtmlDocument> document, QUrl address) {
    detach();
    document_ = std::move(document);
    documentUrl_ = std::move(address);
    busy_ = false;
    raise();
  }

  void raise() {
    if (engine_.DownloadComplete) engine_.DownloadComplete();
  }

  void detach() {
    deadline_.stop();
    builder_.reset();
    if (!reply_) return;
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
  }

  QNetworkAccessManager manager_;
  QPointer<QNetworkReply> reply_;
  QTimer deadline_;
  unsigned generation_ = 0;
  QUrl url_;
  int64_t received_ = 0;
  std::unique_ptr<html::DocumentBuilder> builder_;
  std::thread parser_;
  // The last page delivered whole, with the validators its server gave for it.
  QUrl validatedUrl_;
  QByteArray etag_, lastModified_;
  std::shared_ptr<HtmlDocument> lastGood_;
  QUrl lastGoodUrl_;
};

QtPageEngine::QtPageEngine() : loader_(std::make_unique<Loader>(*this)) {}

QtPageEngine::~QtPageEngine() = default;

void QtPageEngine::Stop() { loader_->stop(); }

void QtPageEngine::Navigate(const Text& url, int) {
  loader_->navigate(QString::fromStdU16String(url));
}

bool QtPageEngine::Busy() const { return loader_->busy_; }

HtmlDocument* QtPageEngine::Document() { return loader_->document_.get(); }

Text QtPageEngine::LocationURL() const {
  if (!loader_->document_) return {};
  return loader_->documentUrl_.toString(QUrl::FullyEncoded).toStdU16String();
}

void QtPageEngine::setLimits(const Limits& limits) { loader_->limits_ = limits; }

}  // namespace bh
