#pragma once
// The verdict on a loaded page, apart from the window: what the check finds and which
// lines the status log gets for it.
#include <cstdint>
#include <optional>
#include <vector>

#include <functional>

#include "monitor/WatchOptions.h"
#include "platform/PageEngine.h"
#include "platform/Text.h"

namespace bh {

class MainWindowControls;

enum class VerdictOutcome { ServerError, MissingPage, WrongPage, CircuitAlert, NoAlert };

struct Verdict {
  VerdictOutcome outcome;
  int16_t box = -1;  // the box whose code was found
};

// codes[i] is the code of box i when that box is marked. A failing step is skipped; a
// failing test counts as held, so a page without a text range is a server error.
// options: the heading looked for, and whether codes count only whole.
Verdict JudgePage(PageEngine& engine, const std::vector<std::optional<Text>>& codes,
                  const WatchOptions& options = {});
// Every box whose code the outage page lists, each searched from the heading on as the
// verdict searches the first; empty when the page is no outage page.
std::vector<int16_t> ListedBoxes(PageEngine& engine, const std::vector<std::optional<Text>>& codes,
                                 const WatchOptions& options = {});
// Whether the verdict on the engine's page would raise an alert, under the default options.
bool ShowsCode(PageEngine& engine, const std::vector<std::optional<Text>>& codes);
// The same under options, which are read at each call.
std::function<bool(PageEngine&, const std::vector<std::optional<Text>>&)> ShowsCodeUnder(
    const WatchOptions& options);
// The code of each box that is marked, in index order.
std::vector<std::optional<Text>> MarkedCodes(MainWindowControls& ui);

// The uncounted lines of the server error, missing page and wrong page outcomes.
const std::vector<Text>& ErrorOutcomeLines(VerdictOutcome outcome);
// The same, the wrong page's naming the heading looked for when it is not the default.
std::vector<Text> ErrorOutcomeLines(VerdictOutcome outcome, const Text& heading);

Text CircuitAlertLine(const Text& code);
// An unattended watch's lines for a code that stays on the page, and one that left it.
Text StillListedLine(const Text& code);
Text NoLongerListedLine(const Text& code);
Text NoAlertsText(const Text& generalDate);
// The counted lines of a check without a code.
std::vector<Text> NoAlertLines(const Text& noAlertsText, const Text& interval);

}  // namespace bh
