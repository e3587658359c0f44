#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>

#include "platform/engines/render/RenderResult.h"

class QProcess;

namespace bh {

// Runs the render helper, one render at a time, in a process group of its own, so that
// the helper and every browser process it starts can be ended together.
class RenderProcess final : public QObject {
 public:
  struct Settings {
    QString program;  // the helper's path
    std::chrono::milliseconds cap{20000};
    bool testMode = false;  // the helper lets nothing leave 127.0.0.1
    QString userAgent;
  };

  // The helper next to this executable, unless BROWNHORN_RENDER names one; test mode and
  // a lower cap from BROWNHORN_RENDER_TEST_MODE and BROWNHORN_RENDER_CAP_MS.
  static Settings DefaultSettings();

  explicit RenderProcess(Settings settings);
  ~RenderProcess() override;

  // Ends any render in progress without a result, then starts one; done comes later, once.
  void start(const QString& url, const QStringList& codes,
             std::function<void(RenderResult)> done);
  // Kills the render in progress, if any; its done never comes.
  void stop();
  bool running() const { return process_ != nullptr; }
  // The process group of the render in progress; 0 when none runs.
  qint64 processGroup() const { return group_; }
  const Settings& settings() const { return settings_; }

 private:
  void readResult();
  void ended();
  void deliver(RenderResult result);
  void killGroup();
  void release();

  Settings settings_;
  QProcess* process_ = nullptr;
  qint64 group_ = 0;
  QByteArray output_;
  QTimer deadline_;
  std::function<void(RenderResult)> done_;
};

}  // namespace bh
