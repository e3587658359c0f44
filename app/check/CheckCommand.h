#pragma once
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "monitor/WatchOptions.h"
#include "platform/Clock.h"
#include "platform/PageEngine.h"
#include "platform/engines/render/EngineMode.h"
#include "platform/Text.h"

namespace bh::check {

struct CheckOptions {
  bool text = false;
  bool verbose = false;  // -v: which reader read the page, on standard error
  EngineMode engine = EngineMode::Auto;
  std::optional<Text> interval;
  // The heading and the whole-codes rule, as the window's Options menu sets them.
  WatchOptions watch;
  std::string url;
  std::vector<std::optional<Text>> codes;  // as the code boxes hold them: none for an empty box
};

inline constexpr int kNoCode = 0, kCodeListed = 1, kError = 2;

// --help or --version anywhere before --: prints the usage or the version to
// out and gives the status 0. nullopt otherwise.
std::optional<int> AnswerInfoOptions(const std::vector<std::string>& args, std::ostream& out);

// Reads the command line; nullopt after printing the usage to err.
std::optional<CheckOptions> ParseArguments(const std::vector<std::string>& args, std::ostream& err);

// Prints what the window would log for the page the engine holds, or its text, and gives
// the exit status. The clock and the regional format date the "No Alerts" line.
// unrendered: the page as its HTML reads, when its render could not be done; --text then
// prints that, and the status says the page was not judged.
int Report(const CheckOptions& options, PageEngine& engine, Clock& clock, RegionalFormat& regional,
           std::ostream& out, std::ostream& err, HtmlDocument* unrendered = nullptr);

}  // namespace bh::check
