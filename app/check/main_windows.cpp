// brownhorn-check.exe: the command-line check on Windows, a console program.
#include <windows.h>

#include <cwchar>
#include <sstream>
#include <string>
#include <vector>

#include "app/check/CheckCommand.h"
#include "monitor/PageVerdict.h"
#include "platform/Failure.h"
#include "platform/engines/render/win32/WindowsPageEngine.h"
#include "platform/win32/SystemDllsOnly.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32Text.h"

namespace {

// Lines end in CR LF as Windows tools' do; a console gets the text as UTF-16, whatever its
// code page, and a file or a pipe gets UTF-8.
void Emit(DWORD which, const std::string& utf8) {
  std::string text;
  for (char c : utf8) {
    if (c == '\n') text += '\r';
    text += c;
  }
  if (text.empty()) return;
  HANDLE out = GetStdHandle(which);
  DWORD mode = 0, written = 0;
  if (GetConsoleMode(out, &mode)) {
    const bh::Text wide = bh::FromUtf8(text);
    WriteConsoleW(out, bh::Wide(wide), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  }
}

int Check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto options = bh::check::ParseArguments(args, err);
  if (!options) return bh::check::kError;
  auto engines = bh::MakeWindowsPageEngine(options->engine);
  bh::AutoPageEngine& engine = engines->engine();
  engine.MarkedCodes = [&options] { return options->codes; };
  engine.ShowsCode = bh::ShowsCodeUnder(options->watch);
  bool ended = false;
  engine.DownloadComplete = [&ended] { ended = true; };
  try {
    engine.Navigate(bh::FromUtf8(options->url), bh::PageEngine::kNavNoHistory);
  } catch (const bh::Failure&) {
    // No request at all: judged on whatever the engine holds, an unreachable page.
    ended = true;
  }
  // The engine's notifications come through this thread's message queue.
  while (!ended) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  bh::Win32Clock clock;
  bh::Win32RegionalFormat regional;
  const int status =
      bh::check::Report(*options, engine, clock, regional, out, err,
                        engine.renderProblem().empty() ? nullptr : engine.StaticDocument());
  if (!engine.renderProblem().empty())
    err << "brownhorn-check: the page was not rendered with its scripts: " << engine.renderProblem()
        << '\n';
  return status;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  bh::LoadDllsFromSystem32Only();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(bh::ToUtf8(bh::FromWide(argv[i], wcslen(argv[i]))));
  std::ostringstream out, err;
  const int status = Check(args, out, err);
  Emit(STD_OUTPUT_HANDLE, out.str());
  Emit(STD_ERROR_HANDLE, err.str());
  return status;
}
