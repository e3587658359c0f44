/*
 * The constructor starts the page server and reads its standard output in a fixed order: the plain
 * port, the TLS port, then the authority's PEM lines. The URLs are built from these ports.
 */
#include "tests/engine/LocalPageServer.h"

#include <stdexcept>

LocalPageServer::LocalPageServer() {
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_.start(BROWNHORN_PYTHON, {BROWNHORN_PAGE_SERVER});
  if (!process_.waitForStarted(10000))
    throw std::runtime_error("the test page server did not start");
  port_ = readLine().trimmed().toInt();
  tlsPort_ = readLine().trimmed().toInt();
  if (port_ <= 0 || tlsPort_ <= 0) throw std::runtime_error("the test page server gave no port");
  // Each line keeps its newline, so the lines join into valid PEM, the END line included.
  for (QByteArray line; !line.startsWith("-----END");) {
    line = readLine();
    if (line.isEmpty()) throw std::runtime_error("the test page server gave no authority");
    authority_ += line;
  }
}

LocalPageServer::~LocalPageServer() {
  process_.kill();
  process_.waitForFinished(5000);
}

QByteArray LocalPageServer::readLine() {
  // The 20 seconds restart with each arrival of output; an empty result means no whole line came.
  while (!process_.canReadLine())
    if (!process_.waitForReadyRead(20000)) return {};
  return process_.readLine();
}

QString LocalPageServer::url(const QString& path) const {
  return QString("http://127.0.0.1:%1%2").arg(port_).arg(path);
}

QString LocalPageServer::tlsUrl(const QString& path) const {
  return QString("https://127.0.0.1:%1%2").arg(tlsPort_).arg(path);
}
