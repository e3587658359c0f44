#include "platform/hooks/HookTest.h"

#include <algorithm>
#include <map>

#include "platform/Catalogue.h"
#include "platform/Failure.h"
#include "platform/hooks/AlertHookSender.h"

namespace bh {

namespace {

// A program's output, each of its lines indented under the hook's; its controls shown as
// U+FFFD, as they would otherwise act on the terminal.
std::string Indented(const std::string& output) {
  std::string shown;
  bool lineStart = true;
  for (size_t i = 0; i < output.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(output[i]);
    if (c == '\r' && i + 1 < output.size() && output[i + 1] == '\n') continue;
    if (lineStart) shown += "    ";
    lineStart = c == '\n';
    const bool c1 = c == 0xc2 && i + 1 < output.size() &&
                    static_cast<unsigned char>(output[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(output[i + 1]) <= 0x9f;
    if (c1) ++i;
    if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7f || c1) shown += "\xEF\xBF\xBD";
    else shown += static_cast<char>(c);
  }
  if (!shown.empty() && shown.back() == '\n') shown.pop_back();
  return shown;
}

}  // namespace

AlertFacts TestAlert(const std::string& url) { return {"TEST", url}; }

HookTestReport TestHooks(FileSystem& files, const std::string& path, HookTransport& transport,
                         const AlertFacts& alert, std::chrono::milliseconds limit) {
  HookTestReport report;
  std::optional<std::string> bytes;
  try {
    bytes = ReadHookFile(files, path);
  } catch (const Failure& failure) {
    report.lines.push_back(Utf8WithPart(Tr(u"{} cannot be read: "), path) +
                           ToUtf8(failure.description()));
    return report;
  }
  if (!bytes) {
    report.lines.push_back(Utf8WithPart(Tr(u"No hooks: {} does not exist."), path));
    return report;
  }
  const HookFile file = ParseHookFile(*bytes);
  if (file.hooks.empty() && file.errors.empty()) {
    report.lines.push_back(Utf8WithPart(Tr(u"No hooks in {}."), path));
    return report;
  }
  const std::vector<HookOutcome> outcomes = RunHooks(transport, file.hooks, alert, limit);
  std::map<int, std::string> byLine;
  for (size_t i = 0; i < file.hooks.size(); ++i) {
    std::string& text = byLine[file.hooks[i].line];
    text = HookLabel(file.hooks[i]) + ": " + DescribeOutcome(outcomes[i], limit);
    if (!outcomes[i].output.empty()) text += "\n" + Indented(outcomes[i].output);
  }
  for (const HookLineError& error : file.errors)
    byLine[error.line] = ToUtf8(Tr(u"skipped: ")) + error.reason;
  for (const auto& [line, text] : byLine) {
    const size_t end = text.find('\n');
    report.lines.push_back(Utf8WithPart(Tr(u"line {}: "), std::to_string(line)) +
                           text.substr(0, end));
    for (size_t at = end; at != std::string::npos;) {
      const size_t next = text.find('\n', at + 1);
      report.lines.push_back(text.substr(at + 1, next == std::string::npos ? next : next - at - 1));
      at = next;
    }
  }
  const bool allSent =
      std::all_of(outcomes.begin(), outcomes.end(), [](const HookOutcome& o) { return o.sent(); });
  report.status = allSent && file.errors.empty() ? 0 : 1;
  return report;
}

}  // namespace bh
