#pragma once
#include <QProcess>
#include <QString>

// The render tests' pages on 127.0.0.1, served by a child process for the whole run.
class FixtureServer final {
 public:
  FixtureServer();
  ~FixtureServer();
  QString url(const QString& path) const;
  // The port of the same pages from another origin.
  int otherPort() const { return otherPort_; }

 private:
  QProcess process_;
  int port_ = 0;
  int otherPort_ = 0;
};
