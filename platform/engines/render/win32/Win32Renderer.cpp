#include "platform/engines/render/win32/Win32Renderer.h"

#include <atomic>
#include <mutex>

#include "platform/engines/render/RenderJob.h"
#include "platform/engines/render/RenderWorkers.h"

namespace bh {

namespace {

constexpr UINT kRendered = WM_APP + 1;
constexpr wchar_t kWindowClass[] = L"BrownhornRenderer";

}  // namespace

// All that the worker touches: it may outlive the renderer.
struct Win32Renderer::Job {
  std::atomic<bool> stopped{false};
  std::mutex mutex;
  bool finished = false;  // under mutex
  RenderResult result;    // under mutex, once finished
};

Win32Renderer::Win32Renderer(Launcher launcher, Render render, Refuse refuse)
    : launcher_(std::move(launcher)), render_(std::move(render)), refuse_(std::move(refuse)) {
  static const ATOM registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &Win32Renderer::WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kWindowClass;
    return RegisterClassW(&wc);
  }();
  (void)registered;
  window_ = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleW(nullptr), this);
}

Win32Renderer::~Win32Renderer() {
  stop();
  if (window_ != nullptr) DestroyWindow(window_);
}

void Win32Renderer::start(const Text& url, CodeTest showsCode,
                          std::function<void(RenderResult)> done) {
  stop();
  done_ = std::move(done);
  auto job = std::make_shared<Job>();
  job_ = job;
  const HWND window = window_;
  RenderWorkers::Start([launcher = launcher_, render = render_, refuse = refuse_, job, window,
                        address = ToUtf8(url), showsCode = std::move(showsCode)]() mutable {
    const Stopped stopped = [job] { return job->stopped.load(); };
    RenderJob renderJob;
    renderJob.url = address;
    renderJob.refuse = refuse;
    renderJob.launch = [&](std::string& problem) -> std::unique_ptr<BrowserLink> {
      if (window == nullptr) {
        problem = "the renderer could not be started";
        return nullptr;
      }
      return launcher(stopped, problem);
    };
    renderJob.render = [&](BrowserLink& link) { return render(link, address, showsCode, stopped); };
    RenderResult result = RunRenderJob(renderJob);
    std::lock_guard lock(job->mutex);
    // Once stopped, the window may be gone, and its handle another's.
    if (job->stopped) return;
    job->result = std::move(result);
    job->finished = true;
    if (window != nullptr) PostMessageW(window, kRendered, 0, 0);
  });
}

LRESULT CALLBACK Win32Renderer::WindowProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<Win32Renderer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == kRendered) {
    if (self != nullptr) self->finish();
    return 0;
  }
  if (message == WM_DESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  return DefWindowProcW(window, message, wParam, lParam);
}

// A message of a render stopped since finds another job, unfinished, or none.
void Win32Renderer::finish() {
  if (!job_) return;
  RenderResult result;
  {
    std::lock_guard lock(job_->mutex);
    if (!job_->finished) return;
    result = std::move(job_->result);
  }
  job_.reset();
  auto done = std::move(done_);
  done_ = nullptr;
  if (done) done(std::move(result));
}

void Win32Renderer::stop() {
  done_ = nullptr;
  if (!job_) return;
  {
    std::lock_guard lock(job_->mutex);
    job_->stopped = true;
  }
  job_.reset();
}

}  // namespace bh
