#include "platform/engines/render/linux/ThreadedRenderer.h"

#include <QMetaObject>

#include <mutex>

#include "platform/engines/render/DevToolsRender.h"
#include "platform/engines/render/RenderJob.h"
#include "platform/engines/render/RenderLimits.h"
#include "platform/engines/render/RenderWorkers.h"
#include "platform/engines/render/linux/BrowserPath.h"
#include "platform/engines/render/linux/PipeBrowserLink.h"

namespace bh::linux_render {

// All that the worker touches: it may outlive the renderer.
struct ThreadedRenderer::Job {
  std::atomic<bool> stopped{false};
  std::mutex mutex;
  PipeBrowserLink* link = nullptr;  // under mutex, while the worker drives it
  std::atomic<pid_t> browser{0};
  std::string profile;  // under mutex
  // Hands the result to the renderer; under mutex, and gone once stopped.
  std::function<void(std::shared_ptr<Job>, RenderResult)> deliver;
};

ThreadedRenderer::ThreadedRenderer(RenderSettings settings) : settings_(std::move(settings)) {}

ThreadedRenderer::~ThreadedRenderer() { stop(); }

void ThreadedRenderer::start(const Text& url, CodeTest showsCode,
                             std::function<void(RenderResult)> done) {
  stop();
  done_ = std::move(done);
  auto job = std::make_shared<Job>();
  job->deliver = [this](std::shared_ptr<Job> ended, RenderResult result) {
    QMetaObject::invokeMethod(
        this,
        [this, ended = std::move(ended), result = std::move(result)]() mutable {
          finish(ended, std::move(result));
        },
        Qt::QueuedConnection);
  };
  job_ = job;
  RenderRequest request;
  request.url = ToUtf8(url);
  request.showsCode = std::move(showsCode);
  request.cap = settings_.cap;
  request.product = settings_.userAgent;
  const std::string program = FindBrowser(settings_.browser);
  const std::vector<std::string> arguments = BrowserArguments(settings_);
  RenderWorkers::Start([job, request, program, arguments, named = settings_.browser] {
    RenderJob render;
    render.url = request.url;
    render.launch = [&](std::string& problem) -> std::unique_ptr<BrowserLink> {
      if (program.empty()) {
        problem = named.empty()
                      ? std::string(kInstallBrowser) + "chromium, or name one in BROWNHORN_BROWSER"
                      : "the browser " + named + " was not found";
        return nullptr;
      }
      return PipeBrowserLink::Launch(program, arguments, problem);
    };
    render.render = [&](BrowserLink& link) {
      return RenderPage(link, request, [job] { return job->stopped.load(); });
    };
    render.running = [&](BrowserLink* link) {
      auto* pipe = static_cast<PipeBrowserLink*>(link);
      std::lock_guard<std::mutex> lock(job->mutex);
      job->link = pipe;
      if (pipe == nullptr) return;
      job->browser = pipe->pid();
      job->profile = pipe->profile();
    };
    render.explain = [&](BrowserLink& link, RenderResult& result) {
      if (static_cast<PipeBrowserLink&>(link).overMemory())
        result.problem = "the page took more than " + std::to_string(kRenderMemoryLimit >> 20) +
                         " MiB of memory";
      else if (result.problem == "the browser ended")
        result.problem = "the browser " + program + " ended before the render did";
    };
    RenderResult result = RunRenderJob(render);
    job->browser = 0;
    std::lock_guard<std::mutex> lock(job->mutex);
    job->profile.clear();
    if (job->stopped || !job->deliver) return;
    job->deliver(job, std::move(result));
    job->deliver = nullptr;
  });
}

void ThreadedRenderer::finish(const std::shared_ptr<Job>& job, RenderResult result) {
  if (job != job_) return;  // stopped meanwhile
  job_.reset();
  auto done = std::move(done_);
  done_ = nullptr;
  if (done) done(std::move(result));
}

void ThreadedRenderer::stop() {
  done_ = nullptr;
  if (!job_) return;
  {
    std::lock_guard<std::mutex> lock(job_->mutex);
    job_->stopped = true;
    job_->deliver = nullptr;
    if (job_->link) job_->link->interrupt();
  }
  job_.reset();
}

pid_t ThreadedRenderer::browser() const { return job_ ? job_->browser.load() : 0; }

std::string ThreadedRenderer::profile() const {
  if (!job_) return {};
  std::lock_guard<std::mutex> lock(job_->mutex);
  return job_->profile;
}

}  // namespace bh::linux_render
