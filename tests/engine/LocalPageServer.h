#pragma once
#include <QProcess>
#include <QString>

// The tests' HTTP server on 127.0.0.1, a child process for the whole test run.
class LocalPageServer final {
 public:
  LocalPageServer();
  ~LocalPageServer();
  QString url(const QString& path) const;

 private:
  QProcess process_;
  int port_ = 0;
};
