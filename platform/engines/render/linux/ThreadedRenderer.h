#pragma once
#include <QObject>

#include <sys/types.h>

#include <atomic>
#include <memory>
#include <string>

#include "platform/engines/render/BrowserArguments.h"
#include "platform/engines/render/Renderer.h"

namespace bh::linux_render {

class PipeBrowserLink;

// Renders on a worker thread with a browser started for each render, and delivers the
// result on the Qt thread that started it. Stop only tells the worker: it kills its browser
// and removes its profile itself, after this renderer may be gone (see RenderWorkers).
class ThreadedRenderer final : public QObject, public Renderer {
 public:
  explicit ThreadedRenderer(RenderSettings settings);
  ~ThreadedRenderer() override;

  void start(const Text& url, CodeTest showsCode, std::function<void(RenderResult)> done) override;
  void stop() override;
  bool running() const override { return job_ != nullptr; }

  // The process id of the browser of the render in progress, 0 when none runs: its
  // process group has the same number.
  pid_t browser() const;
  // The profile folder of the browser now running; empty when none runs.
  std::string profile() const;
  const RenderSettings& settings() const { return settings_; }

 private:
  struct Job;
  void finish(const std::shared_ptr<Job>& job, RenderResult result);

  RenderSettings settings_;
  std::shared_ptr<Job> job_;
  std::function<void(RenderResult)> done_;
};

}  // namespace bh::linux_render
