#include "monitor/PageVerdict.h"
#include "platform/Catalogue.h"

#include <algorithm>
#include <memory>
#include <utility>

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

// A translated line with its {} in the place of a code or a heading: a language may put it
// anywhere.
Text WithCode(const Text& line, const Text& code) {
  const size_t at = line.find(u"{}");
  return at == Text::npos ? line : line.substr(0, at) + code + line.substr(at + 2);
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

std::vector<int16_t> ListedBoxes(PageEngine& engine, const std::vector<std::optional<Text>>& codes,
                                 const WatchOptions& options) {
  std::vector<int16_t> boxes;
  for (size_t i = 0; i < codes.size(); ++i) {
    if (!codes[i]) continue;
    // A found code moves the range: each code starts again from the heading.
    const auto range = PageTextRange(engine);
    if (Find(range.get(), options.heading) == Search::Found &&
        Find(range.get(), *codes[i], options.wholeCodes) == Search::Found)
      boxes.push_back(static_cast<int16_t>(i));
  }
  return boxes;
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
  static const std::vector<Text> server = {
      ForTranslation(u"Server not found, or DNS"), ForTranslation(u"   error! Check your HLU"),
      ForTranslation(u"   URL for accuracy."), ForTranslation(u"   Trying again...")};
  static const std::vector<Text> missing = {
      ForTranslation(u"Web page cannot be found!"), ForTranslation(u"   Check your HLU URL"),
      ForTranslation(u"   for accuracy."), ForTranslation(u"   Trying again...")};
  static const std::vector<Text> wrong = {
      ForTranslation(u"The HLU URL is incorrect!"), ForTranslation(u"   Check your HLU URL"),
      ForTranslation(u"   for accuracy."), ForTranslation(u"   Trying again...")};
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
  return {ForTranslation(u"The HLU URL is incorrect!"),
          WithCode(Tr(u"   No heading \"{}\"."), heading), ForTranslation(u"   Check your HLU URL"),
          ForTranslation(u"   for accuracy."), ForTranslation(u"   Trying again...")};
}

Text CircuitAlertLine(const Text& code) { return Tr(u"Group ") + code + Tr(u" alert!"); }

Text StillListedLine(const Text& code) { return WithCode(Tr(u"Group {} still listed"), code); }

Text NoLongerListedLine(const Text& code) {
  return WithCode(Tr(u"Group {} no longer listed"), code);
}

Text NoAlertsText(const Text& generalDate) { return Tr(u"No Alerts ") + generalDate; }

std::vector<Text> NoAlertLines(const Text& noAlertsText, const Text& interval) {
  return {Tr(u"Successful..."), noAlertsText, Tr(u"Next Check in ") + Tr(interval)};
}

std::vector<std::optional<Text>> OutageMonitor::CodesThatAlert() {
  std::vector<std::optional<Text>> codes = MarkedCodes(ui_);
  if (!unattended_) return codes;
  for (auto& code : codes)
    if (code && std::find(listed_.begin(), listed_.end(), *code) != listed_.end()) code.reset();
  return codes;
}

void OutageMonitor::WebBrowser1_DownloadComplete() {
  if (!state_.blnChecking) return;
  const std::vector<std::optional<Text>> codes = MarkedCodes(ui_);
  const Verdict verdict = JudgePage(platform_.pageEngine, codes, state_.options);
  if (unattended_ && (verdict.outcome == VerdictOutcome::CircuitAlert ||
                      verdict.outcome == VerdictOutcome::NoAlert)) {
    JudgeUnattended(codes);
    return;
  }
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
        AddStatus(Tr(line), false);
      TellMissingProgram();
      return;
  }
}

void OutageMonitor::JudgeUnattended(const std::vector<std::optional<Text>>& codes) {
  std::vector<int16_t> boxes;
  SkipOnFailure([&] { boxes = ListedBoxes(platform_.pageEngine, codes, state_.options); });
  // The same code in two boxes is one code on the page.
  std::vector<Text> listed;
  std::vector<int16_t> fresh;
  const auto has = [](const std::vector<Text>& list, const Text& code) {
    return std::find(list.begin(), list.end(), code) != list.end();
  };
  for (const int16_t box : boxes) {
    const Text& code = *codes[static_cast<size_t>(box)];
    if (has(listed, code)) continue;
    listed.push_back(code);
    if (!has(listed_, code)) fresh.push_back(box);
  }
  const std::vector<Text> before = std::exchange(listed_, listed);
  for (const Text& code : before)
    if (!has(listed, code)) AddStatus(NoLongerListedLine(code), false);
  if (listed.empty()) {
    if (!before.empty()) ClearAlertSigns();
    LogNoAlert();
    return;
  }
  for (const Text& code : listed)
    if (has(before, code)) AddStatus(StillListedLine(code), false);
  for (const int16_t box : fresh) {
    AddStatus(CircuitAlertLine(*codes[static_cast<size_t>(box)]), false);
    RaiseAlert(box);
  }
}

// The outcome stays that of an unreachable page, never an all-clear; but without this the
// user checks a URL that is fine.
void OutageMonitor::TellMissingProgram() {
  const Text program = platform_.pageEngine.MissingProgram();
  if (program.empty() || missingProgramTold_) return;
  missingProgramTold_ = true;
  for (const Text& line :
       {Tr(u"Page built by script:"), Tr(u"   install ") + program, Tr(u"   to read it.")})
    AddStatus(line, false);
  ui_.cSysTray1.setTip(WithCode(Tr(u"Install {} to read the page"), program));
}

void OutageMonitor::LogNoAlert() {
  const Text noAlerts = NoAlertsText(GeneralDate(platform_.clock.now(), platform_.regional));
  if (noAlerts != state_.strLastNoAlert) {
    for (const Text& line : NoAlertLines(noAlerts, state_.strInterval)) AddStatus(line, true);
    state_.strLastNoAlert = noAlerts;
  }
  ui_.cSysTray1.setTip(Tr(u"Last checked ") +
                       GeneralDate(platform_.clock.now(), platform_.regional));
}

}  // namespace bh
