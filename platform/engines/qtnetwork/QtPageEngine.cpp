#include "platform/engines/qtnetwork/QtPageEngine.h"

#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <new>
#include <thread>
#include <vector>

#include "platform/engines/PageLoad.h"
#include "platform/html/DocumentBuilder.h"

namespace bh {

class QtPageEngine::Loader final : public QObject {
 public:
  explicit Loader(QtPageEngine& engine) : engine_(engine), load_(engine.load_) {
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
    const QUrl url = QUrl::fromUserInput(address);
    const unsigned generation = load_.begin(url.toString(QUrl::FullyEncoded).toStdString());
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != "http" && scheme != "https")) {
      // The load must end after Navigate has returned.
      QTimer::singleShot(0, this, [this, generation] {
        if (generation == load_.generation()) fail(LoadFailure::BadAddress);
      });
      return;
    }
    const PageLoadLimits& limits = load_.limits;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(limits.maxRedirects);
    request.setTransferTimeout(static_cast<int>(limits.timeout.count()));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QByteArray::fromStdString(PageLoad::UserAgent()));
    for (const auto& [name, value] : load_.requestHeaders())
      request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    reply_ = manager_.get(request);
    reply_->setReadBufferSize(1 << 20);
    connect(reply_, &QNetworkReply::readyRead, this, [this] { read(); });
    connect(reply_, &QNetworkReply::finished, this, [this] { finished(); });
    deadline_.start(limits.timeout);
  }

  // Halts the load in progress; it ends, with the document as it was.
  void stop() {
    if (!load_.busy()) return;
    detach();
    load_.halt();
    raise();
  }

  QtPageEngine& engine_;
  PageLoad& load_;

 private:
  static int Status(QNetworkReply* reply) {
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  }

  static std::string ContentType(QNetworkReply* reply) {
    return reply->header(QNetworkRequest::ContentTypeHeader).toString().toStdString();
  }

  void read() {
    if (!reply_) return;
    const int status = Status(reply_);
    if (!load_.hasBody() && status >= 200 && status < 300) {
      const qint64 length = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong();
      if (!load_.beginBody(ContentType(reply_), length)) return fail(LoadFailure::TooLarge);
    }
    // Into one buffer, not a new array for every piece.
    piece_.resize(1 << 16);
    while (reply_ && reply_->bytesAvailable() > 0) {
      const qint64 got = reply_->read(piece_.data(), static_cast<qint64>(piece_.size()));
      if (got <= 0) break;
      if (!load_.receive(std::string_view(piece_.data(), static_cast<size_t>(got))))
        return fail(LoadFailure::TooLarge);
    }
  }

  void finished() {
    if (!reply_) return;
    read();
    if (!reply_) return;
    const int status = Status(reply_);
    if (load_.endsWithStatus(status)) {
      detach();
      return raise();
    }
    if (reply_->error() != QNetworkReply::NoError || status == 0) {
      const bool timedOut = reply_->error() == QNetworkReply::TimeoutError ||
                            reply_->error() == QNetworkReply::OperationCanceledError;
      return fail(timedOut ? LoadFailure::TimedOut : LoadFailure::Unreachable);
    }
    if (!load_.hasBody()) load_.beginBody(ContentType(reply_), -1);
    parse(status);
  }

  // The page is parsed on a thread of its own, so the window stays responsive meanwhile;
  // the load stays busy until its document is built.
  void parse(int status) {
    const std::string finalUrl = reply_->url().toString(QUrl::FullyEncoded).toStdString();
    const std::string etag = reply_->rawHeader("ETag").toStdString();
    const std::string lastModified = reply_->rawHeader("Last-Modified").toStdString();
    std::unique_ptr<html::DocumentBuilder> builder = load_.takeBody();
    detach();
    joinParser();
    const unsigned generation = load_.generation();
    parser_ = std::thread([this, builder = std::move(builder), generation, status, finalUrl, etag,
                           lastModified]() mutable {
      std::shared_ptr<HtmlDocument> document;
      try {
        document = builder->finish();
      } catch (const std::bad_alloc&) {
      }
      builder.reset();
      QMetaObject::invokeMethod(
          this,
          [this, document, generation, status, finalUrl, etag, lastModified] {
            // A stop, a new load or the time limit ended this load meanwhile.
            if (!load_.current(generation)) return;
            if (!document) return fail(LoadFailure::TooLarge);
            load_.deliver(status, document, finalUrl, etag, lastModified);
            raise();
          },
          Qt::QueuedConnection);
    });
  }

  void joinParser() {
    if (parser_.joinable()) parser_.join();
  }

  void fail(LoadFailure failure) {
    detach();
    load_.fail(failure);
    raise();
  }

  void raise() {
    if (engine_.DownloadComplete) engine_.DownloadComplete();
  }

  void detach() {
    deadline_.stop();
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
  std::thread parser_;
  std::vector<char> piece_;
};

QtPageEngine::QtPageEngine() : loader_(std::make_unique<Loader>(*this)) {}

QtPageEngine::~QtPageEngine() = default;

void QtPageEngine::Stop() { loader_->stop(); }

void QtPageEngine::Navigate(const Text& url, int) {
  loader_->navigate(QString::fromStdU16String(url));
}

}  // namespace bh
