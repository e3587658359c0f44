#include "monitor/PageVerdict.h"

#include <memory>

#include "monitor/GeneralDate.h"
#include "monitor/OutageMonitor.h"
#include "monitor/SkipOnFailure.h"

namespace bh {

namespace {

// The outcome of a search under resume-next: a failure runs the branch under the test.
enum class Search { Found, Missed, Failed };

Search Find(TextRange* range, const Text& text, bool whole = false) {
  bool found = false;
  if (range == nullptr ||
      !SkipOnFailure([&] { found = whole ? range->findWholeText(text) : range->findText(text); }))
    return Search::Failed;
  return found ? Search::Found : Search::Missed;
}

// Null when the engine holds no document or its document offers no selection.
std::unique_ptr<TextRange> PageTextRange(PageEngine& engine) {
  std::unique_ptr<TextRange> range;
  SkipOnFailure([&] {
    if (HtmlDocument* document = engine.Document()) range = document->selection().createRange();
  });
  return range;
}

}  // namespace

Verdict JudgePage(PageEngine& engine, const std::vector<std::optional<Text>>& codes,
                  const WatchOptions& options) {
  const auto range = PageTextRange(engine);
  if (Find(range.get(), u"Cannot find server or DNS Error") != Search::Missed)
    return {VerdictOutcome::ServerError};
  if (Find(range.get(), u"HTTP 404") != Search::Missed) return {VerdictOutcome::MissingPage};
  if (Find(range.get(), options.heading) != Search::Found) return {VerdictOutcome::WrongPage};
  for (size_t i = 0; i < codes.size(); ++i)
    if (codes[i] && Find(range.get(), *codes[i], options.wholeCodes) != Search::Missed)
      return {VerdictOutcome::CircuitAlert, static_cast<int16_t>(i)};
  return {VerdictOutcome::NoAlert};
}

bool ShowsCode(PageEngine& engine, const std::vector<std::optional<Text>>& codes) {
  return JudgePage(engine, codes).outcome == VerdictOutcome::CircuitAlert;
}

std::function<bool(PageEngine&, const std::vector<std::optional<Text>>&)> ShowsCodeUnder(
    const WatchOptions& options) {
  return [&options](PageEngine& engine, const std::vector<std::optional<Text>>& codes) {
    return JudgePage(engine, codes, options).outcome == VerdictOutcome::CircuitAlert;
  };
}

std::vector<std::optional<Text>> MarkedCodes(MainWindowControls& ui) {
  std::vector<std::optional<Text>> codes;
  for (int16_t i = 0; i < ui.txtGroupCount(); ++i) {
    TextBox& box = ui.txtGroup(i);
    codes.push_back(box.tag() == u"1" ? std::optional<Text>(box.text()) : std::nullopt);
  }
  return codes;
}

const std::vector<Text>& ErrorOutcomeLines(VerdictOutcome outcome) {
  static const std::vector<Text> server = {u"Server not found, or DNS", u"   error! Check your HLU",
                                           u"   URL for accuracy.", u"   Trying again..."};
  static const std::vector<Text> missing = {u"Web page cannot be found!", u"   Check your HLU URL",
                                            u"   for accuracy.", u"   Trying again..."};
  static const std::vector<Text> wrong = {u"The HLU URL is incorrect!", u"   Check your HLU URL",
                                          u"   for accuracy.", u"   Trying again..."};
  static const std::vector<Text> none;
  switch (outcome) {
    case VerdictOutcome::ServerError:
      return server;
    case VerdictOutcome::MissingPage:
      return missing;
    case VerdictOutcome::WrongPage:
      return wrong;
    default:
      return none;
  }
}

std::vector<Text> ErrorOutcomeLines(VerdictOutcome outcome, const Text& heading) {
  if (outcome != VerdictOutcome::WrongPage || heading == DefaultHeading())
    return ErrorOutcomeLines(outcome);
  return {u"The HLU URL is incorrect!", u"   No heading \"" + heading + u"\".",
          u"   Check your HLU URL", u"   for accuracy.", u"   Trying again..."};
}

Text CircuitAlertLine(const Text& code) { return u"Group " + code + u" alert!"; }

Text NoAlertsText(const Text& generalDate) { return u"No Alerts " + generalDate; }

std::vector<Text> NoAlertLines(const Text& noAlertsText, const Text& interval) {
  return {u"Successful...", noAlertsText, u"Next Check in " + interval};
}

void OutageMonitor::WebBrowser1_DownloadComplete() {
  if (!state_.blnChecking) return;
  const std::vector<std::optional<Text>> codes = MarkedCodes(ui_);
  const Verdict verdict = JudgePage(platform_.pageEngine, codes, state_.options);
  switch (verdict.outcome) {
    case VerdictOutcome::CircuitAlert:
      AddStatus(CircuitAlertLine(*codes[static_cast<size_t>(verdict.box)]), false);
      RaiseAlert(verdict.box);
      return;
    case VerdictOutcome::NoAlert:
      LogNoAlert();
      return;
    default:
      for (const Text& line : ErrorOutcomeLines(verdict.outcome, state_.options.heading))
        AddStatus(line, false);
      return;
  }
}

void OutageMonitor::LogNoAlert() {
  const Text noAlerts = NoAlertsText(GeneralDate(platform_.clock.now(), platform_.regional));
  if (noAlerts != state_.strLastNoAlert) {
    for (const Text& line : NoAlertLines(noAlerts, state_.strInterval)) AddStatus(line, true);
    state_.strLastNoAlert = noAlerts;
  }
  ui_.cSysTray1.setTip(u"Last checked " + GeneralDate(platform_.clock.now(), platform_.regional));
}

}  // namespace bh
