#pragma once
#include <QProcess>
#include <QString>

// The render tests' pages on 127.0.0.1, served by a child process for the whole run.
class FixtureServer final {
 public:
  FixtureServer();
  ~FixtureServer();
  QString url(const QString& path) const;

 private:
  QProcess process_;
  int port_ = 0;
};
