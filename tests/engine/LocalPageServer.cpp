#include "tests/engine/LocalPageServer.h"

#include <stdexcept>

LocalPageServer::LocalPageServer() {
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_.start(BROWNHORN_PYTHON, {BROWNHORN_PAGE_SERVER});
  if (!process_.waitForStarted(10000) || !process_.waitForReadyRead(10000))
    throw std::runtime_error("the test page server did not start");
  port_ = process_.readLine().trimmed().toInt();
  if (port_ <= 0) throw std::runtime_error("the test page server gave no port");
}

LocalPageServer::~LocalPageServer() {
  process_.kill();
  process_.waitForFinished(5000);
}

QString LocalPageServer::url(const QString& path) const {
  return QString("http://127.0.0.1:%1%2").arg(port_).arg(path);
}
