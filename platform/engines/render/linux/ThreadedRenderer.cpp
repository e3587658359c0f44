#include "platform/engines/render/linux/ThreadedRenderer.h"

#include <QMetaObject>

#include "platform/engines/render/DevToolsRender.h"
#include "platform/engines/render/linux/BrowserPath.h"
#include "platform/engines/render/linux/PipeBrowserLink.h"

namespace bh::linux_render {

struct ThreadedRenderer::Job {
  std::atomic<bool> stopped{false};
  std::mutex mutex;
  std::unique_ptr<PipeBrowserLink> link;  // under mutex
  std::atomic<pid_t> browser{0};
  std::string profile;  // under mutex
};

namespace {

RenderResult Problem(std::string why) {
  RenderResult result;
  result.problem = std::move(why);
  return result;
}

}  // namespace

ThreadedRenderer::ThreadedRenderer(RenderSettings settings) : settings_(std::move(settings)) {}

ThreadedRenderer::~ThreadedRenderer() { stop(); }

void ThreadedRenderer::start(const Text& url, const std::vector<Text>& codes,
                             std::function<void(RenderResult)> done) {
  stop();
  done_ = std::move(done);
  auto job = std::make_shared<Job>();
  job_ = job;
  RenderRequest request;
  request.url = ToUtf8(url);
  request.codes = codes;
  request.cap = settings_.cap;
  const std::string program = FindBrowser(settings_.browser);
  const std::vector<std::string> arguments = BrowserArguments(settings_);
  worker_ = std::thread([this, job, request, program, arguments] {
    RenderResult result;
    if (!RenderableAddress(request.url)) {
      // Never handed to a browser: a file: address must not be read.
      result = RefusedAddress(request.url);
    } else if (program.empty()) {
      result = Problem(settings_.browser.empty()
                           ? "no browser found: install chromium, or name one in BROWNHORN_BROWSER"
                           : "the browser " + settings_.browser + " was not found");
    } else {
      std::string problem;
      auto link = PipeBrowserLink::Launch(program, arguments, problem);
      if (!link) {
        result = Problem(problem);
      } else {
        PipeBrowserLink* browser = link.get();
        {
          std::lock_guard<std::mutex> lock(job->mutex);
          job->link = std::move(link);
          job->browser = browser->pid();
          job->profile = browser->profile();
          if (job->stopped) browser->close();
        }
        result = RenderPage(*browser, request, [job] { return job->stopped.load(); });
        if (!result.done && result.problem == "the browser ended")
          result.problem = "the browser " + program + " ended before the render did";
        browser->close();
        job->browser = 0;
        std::lock_guard<std::mutex> lock(job->mutex);
        job->profile.clear();
      }
    }
    QMetaObject::invokeMethod(
        this, [this, job, result = std::move(result)]() mutable { finish(job, std::move(result)); },
        Qt::QueuedConnection);
  });
}

void ThreadedRenderer::finish(const std::shared_ptr<Job>& job, RenderResult result) {
  if (job != job_) return;  // stopped meanwhile
  if (worker_.joinable()) worker_.join();
  job_.reset();
  auto done = std::move(done_);
  done_ = nullptr;
  if (done) done(std::move(result));
}

void ThreadedRenderer::stop() {
  done_ = nullptr;
  if (!job_) return;
  job_->stopped = true;
  {
    std::lock_guard<std::mutex> lock(job_->mutex);
    if (job_->link) job_->link->close();
  }
  if (worker_.joinable()) worker_.join();
  job_.reset();
}

pid_t ThreadedRenderer::browser() const { return job_ ? job_->browser.load() : 0; }

std::string ThreadedRenderer::profile() const {
  if (!job_) return {};
  std::lock_guard<std::mutex> lock(job_->mutex);
  return job_->profile;
}

}  // namespace bh::linux_render
