#include "app/check/CheckCommand.h"

#include <algorithm>
#include <ostream>

#include "monitor/GeneralDate.h"
#include "platform/html/PageTextDocument.h"
#include "monitor/PageVerdict.h"
#include "platform/AppInfo.h"

namespace bh::check {

namespace {

constexpr size_t kBoxes = 14;

constexpr char kUsage[] =
    "usage: brownhorn-check [--engine auto|static|script] [--interval CAPTION]\n"
    "                       [--heading TEXT] [--whole] [--] URL CODE...\n"
    "       brownhorn-check [--engine auto|static|script] --text [-v] [--] URL\n"
    "Loads URL once and prints the status lines the window would log for it.\n"
    "--heading TEXT: the heading that marks the outage page, codes being looked for from\n"
    "it on (default \"Rotating Outages Information\"); --whole: a code counts only where\n"
    "no letter or digit stands right before or after it (K1 is not in K12).\n"
    "Exit status: 0 no code listed, 1 a code listed, 2 the page could not be judged.\n"
    "--text prints the page's displayed text instead; with --engine static, the text as\n"
    "read without the page's style sheets: a browser may hide some of it.\n"
    "-v says on standard error which reader read the page's HTML, and why the fast one\n"
    "gave up on it (where, as a byte offset in its UTF-8 text).\n"
    "After --, every argument is the URL or a code, also one that begins with -.\n"
    "--engine auto (the default) runs the page's scripts when its HTML has no code but\n"
    "has a script or a frame, or has a code that its styles could hide; static never runs\n"
    "them; script always does.\n";

Text TrimSpaces(const Text& text) {
  const auto first = text.find_first_not_of(u' ');
  if (first == Text::npos) return Text();
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

void Line(std::ostream& out, const Text& line) { out << ToUtf8(line) << '\n'; }

// A page's control characters would reach the terminal as its commands (clear the
// screen, set the clipboard): only line breaks and tabs stay.
Text Printable(Text text) {
  for (char16_t& c : text)
    if ((c < 0x20 && c != u'\n' && c != u'\t') || (c >= 0x7f && c <= 0x9f)) c = u'\ufffd';
  return text;
}

// Why the engine holds no page to judge, or empty when it holds one: its own documents
// for a load that failed carry no address.
std::string Problem(PageEngine& engine) {
  const auto* page = dynamic_cast<const html::PageTextDocument*>(engine.Document());
  if (page == nullptr) return "the content is not an HTML or text page";
  if (!engine.LocationURL().empty()) return {};
  std::string reason = ToUtf8(page->text());
  for (size_t at = 0; (at = reason.find('\n', at)) != std::string::npos;)
    reason.replace(at, 1, ": ");
  return "the page could not be loaded: " + reason;
}

}  // namespace

std::optional<int> AnswerInfoOptions(const std::vector<std::string>& args, std::ostream& out) {
  for (const std::string& arg : args) {
    // After --, a -h is a code.
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") {
      out << kUsage << "--help shows this help; --version the version.\n";
      return kNoCode;
    }
    if (arg == "--version") {
      out << "brownhorn-check " << app::kVersion << " (" << app::kEdition << " edition)\n";
      return kNoCode;
    }
  }
  return std::nullopt;
}

std::optional<CheckOptions> ParseArguments(const std::vector<std::string>& args,
                                           std::ostream& err) {
  CheckOptions options;
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--") {
      rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      break;
    }
    if (args[i] == "--text") {
      options.text = true;
    } else if (args[i] == "-v" || args[i] == "--verbose") {
      options.verbose = true;
    } else if (args[i] == "--engine" && i + 1 < args.size()) {
      const auto mode = ParseEngineMode(args[++i]);
      if (!mode) {
        err << "brownhorn-check: the engine is auto, static or script\n" << kUsage;
        return std::nullopt;
      }
      options.engine = *mode;
    } else if (args[i] == "--interval" && i + 1 < args.size()) {
      options.interval = FromUtf8(args[++i]);
    } else if (args[i] == "--heading" && i + 1 < args.size()) {
      const Text heading = TrimSpaces(FromUtf8(args[++i]));
      if (heading.empty()) {
        err << "brownhorn-check: the heading is a text that is not blank\n" << kUsage;
        return std::nullopt;
      }
      options.watch.heading = heading;
    } else if (args[i] == "--whole") {
      options.watch.wholeCodes = true;
    } else if (args[i] == "--help" || args[i] == "-h" ||
               (args[i].size() > 1 && args[i][0] == '-' && rest.empty())) {
      err << kUsage;
      return std::nullopt;
    } else {
      rest.push_back(args[i]);
    }
  }
  if (rest.empty()) {
    err << kUsage;
    return std::nullopt;
  }
  options.url = rest.front();
  for (size_t i = 1; i < rest.size(); ++i) {
    // Codes are trimmed as the window trims them; a blank one is an empty box.
    const Text code = TrimSpaces(FromUtf8(rest[i]));
    options.codes.push_back(code.empty() ? std::nullopt : std::optional<Text>(code));
  }
  const bool anyCode = std::any_of(options.codes.begin(), options.codes.end(),
                                   [](const auto& c) { return c.has_value(); });
  if (options.codes.size() > kBoxes || (!options.text && !anyCode)) {
    err << "brownhorn-check: give from 1 to " << kBoxes << " circuit codes\n" << kUsage;
    return std::nullopt;
  }
  return options;
}

int Report(const CheckOptions& options, PageEngine& engine, Clock& clock, RegionalFormat& regional,
           std::ostream& out, std::ostream& err, HtmlDocument* unrendered) {
  const std::string problem = Problem(engine);
  if (options.text) {
    // The caller says why the rest is missing.
    if (const auto* page = dynamic_cast<const html::PageTextDocument*>(unrendered)) {
      out << ToUtf8(page->text()) << '\n';
      return kError;
    }
    // A failed load has no text of its own: a script must not read the engine's.
    if (!problem.empty()) {
      err << "brownhorn-check: " << problem << '\n';
      return kError;
    }
    const auto& page = dynamic_cast<const html::PageTextDocument&>(*engine.Document());
    if (options.verbose && !page.reading().empty())
      err << "brownhorn-check: " << page.reading() << '\n';
    out << ToUtf8(Printable(page.text())) << '\n';
    return kNoCode;
  }
  const Verdict verdict = JudgePage(engine, options.codes, options.watch);
  switch (verdict.outcome) {
    case VerdictOutcome::CircuitAlert:
      Line(out, CircuitAlertLine(*options.codes[static_cast<size_t>(verdict.box)]));
      return kCodeListed;
    case VerdictOutcome::NoAlert: {
      std::vector<Text> lines = NoAlertLines(NoAlertsText(GeneralDate(clock.now(), regional)),
                                             options.interval.value_or(Text()));
      // Without an interval there is no next check to announce.
      if (!options.interval) lines.pop_back();
      for (const Text& line : lines) Line(out, line);
      return kNoCode;
    }
    default:
      for (const Text& line : ErrorOutcomeLines(verdict.outcome, options.watch.heading))
        Line(out, line);
      if (!problem.empty()) err << "brownhorn-check: " << problem << '\n';
      return kError;
  }
}

}  // namespace bh::check
