#include "platform/qt/QtHookTransport.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <mutex>

#include "platform/engines/qtnetwork/PageUserAgent.h"
#include "platform/hooks/PlatformHookTransport.h"
#include "platform/linux/PosixHookProgram.h"

namespace bh {

namespace {

using Kind = HookOutcome::Kind;

class PostJob final : public HookJob {
 public:
  PostJob(HookPost post, std::chrono::milliseconds limit) : post_(std::move(post)), limit_(limit) {}

  HookOutcome run() override {
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(QString::fromStdString(post_.url), QUrl::StrictMode));
    if (!request.url().isValid()) return {Kind::Failed, 0, "not a valid URL", {}};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(static_cast<int>(limit_.count()));
    request.setHeader(QNetworkRequest::UserAgentHeader, PageUserAgent());
    for (const auto& [name, value] : post_.headers)
      request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    QEventLoop loop;
    {
      std::lock_guard lock(mutex_);
      if (cancelled_) return {Kind::TimedOut, 0, {}, {}};
      loop_ = &loop;
    }
    QNetworkReply* reply = manager.post(request, QByteArray::fromStdString(post_.body));
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    {
      std::lock_guard lock(mutex_);
      loop_ = nullptr;
    }
    if (!reply->isFinished()) {
      reply->abort();
      delete reply;
      return {Kind::TimedOut, 0, {}, {}};
    }
    const HookOutcome outcome = OutcomeOf(*reply);
    delete reply;
    return outcome;
  }

  void cancel() override {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    if (loop_ != nullptr) QMetaObject::invokeMethod(loop_, &QEventLoop::quit, Qt::QueuedConnection);
  }

 private:
  static HookOutcome OutcomeOf(QNetworkReply& reply) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() > 0) {
      const int code = status.toInt();
      return code >= 200 && code < 300 ? HookOutcome{Kind::Sent, 0, {}, {}}
                                       : HookOutcome{Kind::HttpStatus, code, {}, {}};
    }
    switch (reply.error()) {
      case QNetworkReply::ConnectionRefusedError:
        return {Kind::Refused, 0, {}, {}};
      case QNetworkReply::HostNotFoundError:
        return {Kind::HostNotFound, 0, {}, {}};
      case QNetworkReply::SslHandshakeFailedError:
        return {Kind::SecureFailure, 0, {}, {}};
      case QNetworkReply::TimeoutError:
      case QNetworkReply::OperationCanceledError:
        return {Kind::TimedOut, 0, {}, {}};
      default:
        return {Kind::Failed, 0, reply.errorString().toStdString(), {}};
    }
  }

  HookPost post_;
  std::chrono::milliseconds limit_;
  std::mutex mutex_;
  bool cancelled_ = false;
  QEventLoop* loop_ = nullptr;
};

}  // namespace

QtHookTransport::QtHookTransport() { QNetworkProxyFactory::setUseSystemConfiguration(true); }

std::unique_ptr<HookJob> QtHookTransport::post(const HookPost& post,
                                               std::chrono::milliseconds limit) {
  return std::make_unique<PostJob>(post, limit);
}

std::unique_ptr<HookJob> QtHookTransport::start(const HookProgram& program,
                                                std::chrono::milliseconds limit) {
  return PosixHookProgram(program, limit);
}

std::unique_ptr<HookTransport> MakeHookTransport() { return std::make_unique<QtHookTransport>(); }

}  // namespace bh
