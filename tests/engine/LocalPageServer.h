#pragma once
#include <QByteArray>
#include <QProcess>
#include <QString>

// The tests' HTTP and TLS server on 127.0.0.1, a child process for the whole test run.
class LocalPageServer final {
 public:
  LocalPageServer();
  ~LocalPageServer();
  QString url(const QString& path) const;
  QString tlsUrl(const QString& path) const;
  // PEM certificate of the authority that signed the TLS server's certificate, made for
  // this run only.
  const QByteArray& authority() const { return authority_; }

 private:
  QByteArray readLine();

  QProcess process_;
  int port_ = 0;
  int tlsPort_ = 0;
  QByteArray authority_;
};
