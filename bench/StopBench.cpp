// brownhorn_stop_bench: how long Stop holds the calling thread while a render of a page
// that never finishes loading is in flight, and how long the browser's teardown takes,
// step by step (kill, reap, profile removal, the worker's end). Test mode: 127.0.0.1 only.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/engines/render/BrowserArguments.h"
#include "platform/engines/render/DevToolsRender.h"
#include "platform/engines/render/RenderWorkers.h"
#include "platform/engines/render/linux/BrowserPath.h"
#include "platform/engines/render/linux/PipeBrowserLink.h"
#include "platform/engines/render/linux/ProcessTree.h"
#include "platform/engines/render/linux/ProfileFolders.h"
#include "platform/engines/render/linux/ThreadedRenderer.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Answers every request with the start of a page whose body never ends, so the load
// never completes; connections stay open until the program ends.
class EndlessPageServer {
 public:
  EndlessPageServer() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      std::perror("brownhorn_stop_bench: server");
      std::exit(2);
    }
    port_ = ntohs(address.sin_port);
    std::thread([this] { serve(); }).detach();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/loading"; }

 private:
  void serve() {
    for (;;) {
      const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      char request[4096];
      [[maybe_unused]] const ssize_t got = read(client, request, sizeof request);
      static const std::string head =
          "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nCache-Control: no-store\r\n\r\n"
          "<!DOCTYPE html><html><head><title>Outages</title></head><body>"
          "<script>setInterval(() => document.body.append('.'), 50);</script><p>Loading";
      [[maybe_unused]] const ssize_t sent = write(client, head.data(), head.size());
      open_.push_back(client);
    }
  }
  int listener_ = -1;
  int port_ = 0;
  std::vector<int> open_;
};

void Pump(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

struct Figures {
  std::map<std::string, std::vector<double>> ms;
  void add(const std::string& name, double value) { ms[name].push_back(value); }
  void print() const {
    std::printf("%-34s %9s %9s %9s\n", "step", "median", "min", "max");
    for (const auto& [name, values] : ms) {
      std::vector<double> sorted = values;
      std::sort(sorted.begin(), sorted.end());
      std::printf("%-34s %9.2f %9.2f %9.2f\n", name.c_str(), sorted[sorted.size() / 2],
                  sorted.front(), sorted.back());
    }
  }
};

// Stop as the window calls it: what it holds the thread for, and how long until the
// browser and its folder are gone.
void MeasureStop(const std::string& url, const bh::RenderSettings& settings, Figures& figures) {
  bh::linux_render::ThreadedRenderer renderer(settings);
  renderer.start(bh::FromUtf8(url), nullptr, [](bh::RenderResult) {});
  for (int waited = 0; renderer.browser() == 0 && waited < 10000; waited += 20) Pump(20);
  Pump(1500);  // the page is loading by then
  const std::string profile = renderer.profile();
  const auto start = Clock::now();
  renderer.stop();
  figures.add("1 stop() holds the thread", MsSince(start));
  bh::RenderWorkers::WaitIdle(std::chrono::seconds(30));
  figures.add("2 stop() until the teardown ended", MsSince(start));
  if (!profile.empty() && access(profile.c_str(), F_OK) == 0)
    std::fprintf(stderr, "brownhorn_stop_bench: %s was left\n", profile.c_str());
}

// The same teardown, its steps timed one by one, in the order the link closes.
void MeasureSteps(const std::string& url, const bh::RenderSettings& settings, Figures& figures) {
  std::string problem;
  auto link = bh::linux_render::PipeBrowserLink::Launch(
      bh::linux_render::FindBrowser(settings.browser), bh::BrowserArguments(settings), problem);
  if (!link) {
    std::fprintf(stderr, "brownhorn_stop_bench: %s\n", problem.c_str());
    std::exit(2);
  }
  std::atomic<bool> stopped{false};
  bh::RenderRequest request;
  request.url = url;
  request.cap = std::chrono::seconds(60);
  std::thread worker([&] { bh::RenderPage(*link, request, [&] { return stopped.load(); }); });
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const pid_t pid = link->pid();
  stopped = true;
  auto step = Clock::now();
  bh::linux_render::KillBrowser(pid, link->profile(), 3000);
  figures.add("3 kill the process tree", MsSince(step));
  step = Clock::now();
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  figures.add("4 reap the browser", MsSince(step));
  step = Clock::now();
  bh::linux_render::RemoveProfile(link->profile());
  figures.add("5 remove the profile folder", MsSince(step));
  step = Clock::now();
  worker.join();
  figures.add("6 join the worker", MsSince(step));
  link->close();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int rounds = 5;
  if (argc == 3 && std::string(argv[1]) == "--rounds") rounds = std::max(1, std::atoi(argv[2]));
  else if (argc != 1) {
    std::fputs("usage: brownhorn_stop_bench [--rounds N]\n", stderr);
    return 2;
  }
  EndlessPageServer server;
  bh::RenderSettings settings = bh::RenderSettingsFromEnvironment();
  settings.testMode = true;
  settings.cap = std::chrono::seconds(60);
  Figures figures;
  for (int round = 0; round < rounds; ++round) {
    MeasureStop(server.url(), settings, figures);
    MeasureSteps(server.url(), settings, figures);
  }
  std::printf("%d rounds, ms, a page that never finishes loading:\n", rounds);
  figures.print();
  return 0;
}
