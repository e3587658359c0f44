#include "platform/engines/render/RenderProcess.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <utility>

namespace bh {

namespace {

// Beyond the helper's own cap, the time it may take to start and to answer.
constexpr std::chrono::milliseconds kGrace{10000};

RenderResult Problem(std::string why) {
  RenderResult result;
  result.problem = std::move(why);
  return result;
}

}  // namespace

RenderProcess::Settings RenderProcess::DefaultSettings() {
  Settings settings;
  const QString named = qEnvironmentVariable("BROWNHORN_RENDER");
  settings.program = !named.isEmpty()
                         ? named
                         : QCoreApplication::applicationDirPath() + "/brownhorn-render";
#ifdef BROWNHORN_RENDER_BUILT
  // Run from the build tree, the helper lies in a folder of its own.
  if (named.isEmpty() && !QFileInfo(settings.program).isExecutable())
    settings.program = BROWNHORN_RENDER_BUILT;
#endif
  settings.testMode = qEnvironmentVariable("BROWNHORN_RENDER_TEST_MODE") == "1";
  bool ok = false;
  const int capMs = qEnvironmentVariableIntValue("BROWNHORN_RENDER_CAP_MS", &ok);
  if (ok && capMs > 0) settings.cap = std::chrono::milliseconds(capMs);
  return settings;
}

RenderProcess::RenderProcess(Settings settings) : settings_(std::move(settings)) {
  deadline_.setSingleShot(true);
  deadline_.setTimerType(Qt::PreciseTimer);
  connect(&deadline_, &QTimer::timeout, this, [this] {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        settings_.cap + kGrace).count();
    deliver(Problem("the render did not end within " + std::to_string(seconds) + " s"));
  });
}

RenderProcess::~RenderProcess() { stop(); }

void RenderProcess::start(const QString& url, const QStringList& codes,
                          std::function<void(RenderResult)> done) {
  stop();
  done_ = std::move(done);
  output_.clear();
  QStringList args{"--cap-ms", QString::number(settings_.cap.count())};
  if (!settings_.userAgent.isEmpty()) args << "--user-agent" << settings_.userAgent;
  if (settings_.testMode) args << "--test-mode";
  args << "--" << url << codes;

  process_ = new QProcess(this);
  process_->setProgram(settings_.program);
  process_->setArguments(args);
  process_->setStandardErrorFile(QProcess::nullDevice());
  process_->setStandardInputFile(QProcess::nullDevice());
  process_->setChildProcessModifier([] {
    setpgid(0, 0);
    // Should this program die, its render goes with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
  });
  connect(process_, &QProcess::readyReadStandardOutput, this, [this] { readResult(); });
  connect(process_, &QProcess::finished, this, [this] { ended(); });
  // Queued, so that a helper that cannot start still ends after start has returned.
  connect(
      process_, &QProcess::errorOccurred, this,
      [this, process = process_](QProcess::ProcessError error) {
        if (process == process_ && error == QProcess::FailedToStart)
          deliver(Problem("the render helper " + settings_.program.toStdString() +
                          " could not be started"));
      },
      Qt::QueuedConnection);
  deadline_.start(settings_.cap + kGrace);
  process_->start();
  group_ = process_->processId();
}

void RenderProcess::stop() {
  done_ = nullptr;
  release();
}

void RenderProcess::readResult() {
  if (process_ == nullptr) return;
  output_ += process_->readAllStandardOutput();
  const qsizetype newline = output_.indexOf('\n');
  if (newline < 0) return;
  QJsonParseError error;
  const QJsonDocument json = QJsonDocument::fromJson(output_.left(newline), &error);
  if (!json.isObject()) return deliver(Problem("the render helper gave no readable result"));
  const QJsonObject object = json.object();
  RenderResult result;
  result.done = true;
  result.text = object.value("text").toString().toStdU16String();
  result.url = object.value("url").toString().toStdString();
  result.status = object.value("status").toInt();
  result.ended = object.value("ended").toString().toStdString();
  result.error = object.value("error").toString().toStdString();
  deliver(std::move(result));
}

void RenderProcess::ended() {
  if (process_ == nullptr) return;
  readResult();
  if (process_ == nullptr) return;
  const bool crashed = process_->exitStatus() == QProcess::CrashExit;
  deliver(Problem(crashed ? "the render helper crashed"
                          : "the render helper ended without a result (exit status " +
                                std::to_string(process_->exitCode()) + ")"));
}

void RenderProcess::deliver(RenderResult result) {
  auto done = std::move(done_);
  done_ = nullptr;
  // The helper's memory is given back at once, whatever it was still doing.
  release();
  if (done) done(std::move(result));
}

void RenderProcess::killGroup() {
  if (group_ > 0) ::kill(-static_cast<pid_t>(group_), SIGKILL);
}

void RenderProcess::release() {
  deadline_.stop();
  if (process_ == nullptr) return;
  QProcess* process = process_;
  process_ = nullptr;
  process->disconnect(this);
  killGroup();
  group_ = 0;
  // Reaping a killed process takes a moment; it leaves no zombie behind.
  process->waitForFinished(2000);
  process->deleteLater();
}

}  // namespace bh
