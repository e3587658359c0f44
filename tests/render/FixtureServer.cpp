#include "tests/render/FixtureServer.h"

#include <stdexcept>

FixtureServer::FixtureServer() {
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_.start(BROWNHORN_PYTHON, {BROWNHORN_FIXTURE_SERVER});
  if (!process_.waitForStarted(10000)) throw std::runtime_error("the fixture server did not start");
  while (!process_.canReadLine())
    if (!process_.waitForReadyRead(20000))
      throw std::runtime_error("the fixture server gave no port");
  port_ = process_.readLine().trimmed().toInt();
  while (!process_.canReadLine())
    if (!process_.waitForReadyRead(20000))
      throw std::runtime_error("the fixture server gave no port");
  otherPort_ = process_.readLine().trimmed().toInt();
  if (port_ <= 0 || otherPort_ <= 0) throw std::runtime_error("the fixture server gave no port");
}

FixtureServer::~FixtureServer() {
  process_.kill();
  process_.waitForFinished(5000);
}

QString FixtureServer::url(const QString& path) const {
  return QString("http://127.0.0.1:%1%2").arg(port_).arg(path);
}
