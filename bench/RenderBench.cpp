// brownhorn_render_bench: renders a page in the browser as the programs do (test mode:
// nothing but 127.0.0.1), for render_compare.py, which measures the process tree.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/engines/render/BrowserArguments.h"
#include "platform/engines/render/DevToolsRender.h"
#include "platform/engines/render/linux/BrowserPath.h"
#include "platform/engines/render/linux/PipeBrowserLink.h"
#include "monitor/PageVerdict.h"

namespace {

constexpr char kUsage[] =
    "usage: brownhorn_render_bench [--fixed-wait-ms N] [--checks N --every-ms N] URL CODE\n"
    "One render of URL in a browser of its own, or with --checks N renders every --every-ms\n"
    "in one browser kept for them all; one line per render: ms, how it ended, found or not.\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bh::RenderRequest request;
  int checks = 1;
  long everyMs = 30000;
  std::string rest[2];
  int given = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--fixed-wait-ms" && i + 1 < argc) {
      request.fixedWait = std::chrono::milliseconds(std::atol(argv[++i]));
    } else if (arg == "--checks" && i + 1 < argc) {
      checks = std::atoi(argv[++i]);
    } else if (arg == "--every-ms" && i + 1 < argc) {
      everyMs = std::atol(argv[++i]);
    } else if (given < 2) {
      rest[given++] = arg;
    } else {
      return Usage();
    }
  }
  if (given != 2 || checks < 1) return Usage();
  request.url = rest[0];
  request.showsCode = bh::TextCodeTest(bh::ShowsCode, {bh::FromUtf8(rest[1])});

  bh::RenderSettings settings = bh::RenderSettingsFromEnvironment();
  settings.testMode = true;
  const std::string program = bh::linux_render::FindBrowser(settings.browser);
  std::string problem;
  auto link =
      bh::linux_render::PipeBrowserLink::Launch(program, bh::BrowserArguments(settings), problem);
  if (!link) {
    std::fprintf(stderr, "brownhorn_render_bench: %s\n", problem.c_str());
    return 2;
  }
  const auto first = std::chrono::steady_clock::now();
  bool allFound = true;
  for (int check = 0; check < checks; ++check) {
    std::this_thread::sleep_until(first + std::chrono::milliseconds(everyMs) * check);
    const auto start = std::chrono::steady_clock::now();
    const bh::RenderResult result = bh::RenderPage(*link, request, [] { return false; });
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    const bool found = result.done && bh::ToUtf8(result.text).find(rest[1]) != std::string::npos;
    allFound = allFound && found;
    std::printf("%lld %s %s%s\n", static_cast<long long>(ms),
                result.done ? bh::RenderEndName(result.ended) : "problem",
                found ? "found" : "absent", result.done ? "" : (" " + result.problem).c_str());
    std::fflush(stdout);
  }
  link->close();
  return allFound ? 1 : 0;
}
