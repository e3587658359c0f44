#include "monitor/PageVerdict.h"

#include <memory>

#include "platform/Failure.h"
#include "monitor/GeneralDate.h"
#include "monitor/OutageMonitor.h"

namespace bh {

namespace {

// The outcome of a search under resume-next: a failure runs the branch under the test.
enum class Search { Found, Missed, Failed };

Search Find(TextRange* range, const Text& text) {
  if (range == nullptr) return Search::Failed;
  try {
    return range->findText(text) ? Search::Found : Search::Missed;
  } catch (const Failure&) {
    return Search::Failed;
  }
}

std::unique_ptr<TextRange> PageTextRange(PageEngine& engine) {
  try {
    HtmlDocument* document = engine.Document();
    if (document == nullptr) return nullptr;
    return document->selection().createRange();
  } catch (const Failure&) {
    return nullptr;
  }
}

}  // namespace

Verdict JudgePage(PageEngine& engine, const std::vector<std::optional<Text>>& codes) {
  const auto range = PageTextRange(engine);
  if (Find(range.get(), u"Cannot find server or DNS Error") != Search::Missed)
    return {VerdictOutcome::ServerError};
  if (Find(range.get(), u"HTTP 404") != Search::Missed) return {VerdictOutcome::MissingPage};
  if (Find(range.get(), u"Rotating Outages Information") != Search::Found)
    return {VerdictOutcome::WrongPage};
  for (size_t i = 0; i < codes.size(); ++i)
    if (codes[i] && Find(range.get(), *codes[i]) != Search::Missed)
      return {VerdictOutcome::CircuitAlert, static_cast<int16_t>(i)};
  return {VerdictOutcome::NoAlert};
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
    case VerdictOutcome::ServerError: return server;
    case VerdictOutcome::MissingPage: return missing;
    case VerdictOutcome::WrongPage: return wrong;
    default: return none;
  }
}

Text CircuitAlertLine(const Text& code) { return u"Group " + code + u" alert!"; }

Text NoAlertsText(const Text& generalDate) { return u"No Alerts " + generalDate; }

std::vector<Text> NoAlertLines(const Text& noAlertsText, const Text& interval) {
  return {u"Successful...", noAlertsText, u"Next Check in " + interval};
}

void OutageMonitor::WebBrowser1_DownloadComplete() {
  if (!state_.blnChecking) return;
  std::vector<std::optional<Text>> codes;
  for (int16_t i = 0; i < ui_.txtGroupCount(); ++i) {
    TextBox& box = ui_.txtGroup(i);
    codes.push_back(box.tag() == u"1" ? std::optional<Text>(box.text()) : std::nullopt);
  }
  const Verdict verdict = JudgePage(platform_.pageEngine, codes);
  // Every line is its own step: one that cannot be appended is skipped.
  const auto log = [this](const Text& line, bool counted) {
    try {
      AddStatus(line, counted);
    } catch (const Failure&) {
    }
  };
  switch (verdict.outcome) {
    case VerdictOutcome::CircuitAlert:
      log(CircuitAlertLine(*codes[static_cast<size_t>(verdict.box)]), false);
      RaiseAlert(verdict.box);
      return;
    case VerdictOutcome::NoAlert:
      LogNoAlert();
      return;
    default:
      for (const Text& line : ErrorOutcomeLines(verdict.outcome)) log(line, false);
      return;
  }
}

void OutageMonitor::LogNoAlert() {
  const Text noAlerts = NoAlertsText(GeneralDate(platform_.clock.now(), platform_.regional));
  if (noAlerts != state_.strLastNoAlert) {
    for (const Text& line : NoAlertLines(noAlerts, state_.strInterval)) {
      try {
        AddStatus(line, true);
      } catch (const Failure&) {
      }
    }
    state_.strLastNoAlert = noAlerts;
  }
  try {
    ui_.cSysTray1.setTip(u"Last checked " + GeneralDate(platform_.clock.now(), platform_.regional));
  } catch (const Failure&) {
  }
}

}  // namespace bh
