#include "platform/hooks/HookTest.h"

#include <algorithm>
#include <map>

#include "platform/Failure.h"
#include "platform/hooks/AlertHookSender.h"

namespace bh {

AlertFacts TestAlert(const std::string& url) { return {"TEST", url}; }

HookTestReport TestHooks(FileSystem& files, const std::string& path, HookTransport& transport,
                         const AlertFacts& alert, std::chrono::milliseconds limit) {
  HookTestReport report;
  std::optional<std::string> bytes;
  try {
    bytes = ReadHookFile(files, path);
  } catch (const Failure& failure) {
    report.lines.push_back(path + " cannot be read: " + ToUtf8(failure.description()));
    return report;
  }
  if (!bytes) {
    report.lines.push_back("No hooks: " + path + " does not exist.");
    return report;
  }
  const HookFile file = ParseHookFile(*bytes);
  if (file.hooks.empty() && file.errors.empty()) {
    report.lines.push_back("No hooks in " + path + ".");
    return report;
  }
  const std::vector<HookOutcome> outcomes = RunHooks(transport, file.hooks, alert, limit);
  std::map<int, std::string> byLine;
  for (size_t i = 0; i < file.hooks.size(); ++i)
    byLine[file.hooks[i].line] =
        HookLabel(file.hooks[i]) + ": " + DescribeOutcome(outcomes[i], limit);
  for (const HookLineError& error : file.errors) byLine[error.line] = "skipped: " + error.reason;
  for (const auto& [line, text] : byLine)
    report.lines.push_back("line " + std::to_string(line) + ": " + text);
  const bool allSent =
      std::all_of(outcomes.begin(), outcomes.end(), [](const HookOutcome& o) { return o.sent(); });
  report.status = allSent && file.errors.empty() ? 0 : 1;
  return report;
}

}  // namespace bh
