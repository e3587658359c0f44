/*
 * Turns the helper's command line into RenderOptions in one pass from left to right. Known options
 * may stand before or after the address until "--" ends them. The other words gather in rest,
 * where the first is the URL and the later ones are codes, with blank codes dropped. A number that
 * is not positive or a missing URL prints the usage and gives nullopt.
 */
#include "app/render/RenderOptions.h"

#include <cstdio>

namespace bh::render {

namespace {

constexpr char kUsage[] =
    "usage: brownhorn-render [--cap-ms N] [--user-agent TEXT] [--test-mode] [--] URL [CODE...]\n"
    "       brownhorn-render --fixed-wait-ms N [--test-mode] URL   (for comparisons)\n"
    "Renders URL with its scripts and prints one JSON object: the displayed text, the final\n"
    "URL, the HTTP status and why the render ended (code, settled, cap or failed).\n";

std::optional<RenderOptions> Usage() {
  std::fputs(kUsage, stderr);
  return std::nullopt;
}

}  // namespace

std::optional<RenderOptions> ParseRenderArguments(const QStringList& args) {
  RenderOptions options;
  QStringList rest;
  bool optionsEnded = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (optionsEnded) {
      rest.push_back(arg);
    } else if (arg == "--") {
      // The address and the codes come from the user: none of them is an option.
      optionsEnded = true;
    } else if (arg == "--cap-ms" && i + 1 < args.size()) {
      bool ok = false;
      const int ms = args[++i].toInt(&ok);
      if (!ok || ms <= 0) return Usage();
      options.cap = std::chrono::milliseconds(ms);
    } else if (arg == "--fixed-wait-ms" && i + 1 < args.size()) {
      bool ok = false;
      const int ms = args[++i].toInt(&ok);
      if (!ok || ms <= 0) return Usage();
      options.fixedWait = std::chrono::milliseconds(ms);
    } else if (arg == "--user-agent" && i + 1 < args.size()) {
      options.userAgent = args[++i];
    } else if (arg == "--test-mode") {
      options.testMode = true;
    } else if (arg.startsWith("--") && rest.isEmpty()) {
      // Only before the URL is an unknown "--" word an error; after it, the word is kept as a
      // code. A lone "--cap-ms" ends here too, because its own branch needs a following value.
      return Usage();
    } else {
      rest.push_back(arg);
    }
  }
  if (rest.isEmpty()) return Usage();
  options.url = rest.takeFirst();
  for (const QString& code : rest)
    if (!code.trimmed().isEmpty()) options.codes.push_back(code);
  return options;
}

}  // namespace bh::render
