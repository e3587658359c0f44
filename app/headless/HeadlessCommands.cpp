#include "app/headless/HeadlessCommands.h"

#include <algorithm>
#include <ostream>

#include "monitor/IntervalTable.h"
#include "platform/Catalogue.h"
#include "platform/headless/HeadlessMessageBoxes.h"
#include "platform/headless/HeadlessToolkit.h"
#include "shell/frmBrownhorn.h"

namespace bh::headless {

namespace {

// Loads nothing: setting up and printing the settings watch no page.
class NoPageEngine final : public PageEngine {
 public:
  void Stop() override {}
  void Navigate(const Text&, int) override {}
  bool Busy() const override { return false; }
  HtmlDocument* Document() override { return nullptr; }
};

// The window on a toolkit that shows nothing and a page engine that loads nothing; its
// boxes go to err, and failed says whether one was a failure.
class QuietWindow final {
 public:
  QuietWindow(SystemParts& parts, std::ostream& err)
      : toolkit_(parts.folder, nullptr),
        boxes_([this, &err](const Text& line) {
          failed = true;
          err << "brownhorn: " << ToUtf8(line) << '\n';
        }),
        platform_{toolkit_, boxes_, engine_, parts.os, parts.files, parts.clock, parts.regional},
        window(platform_) {}

  bool failed = false;

 private:
  HeadlessToolkit toolkit_;
  HeadlessMessageBoxes boxes_;
  NoPageEngine engine_;
  Platform platform_;

 public:
  frmBrownhorn window;
};

// The same trim as the code boxes': spaces only, at both ends.
std::string TrimSpaces(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string OneLine(const Text& text) {
  std::string line;
  for (const char c : ToUtf8(text)) {
    if (c == '\n') line += " / ";
    else if (c != '\r') line += c;
  }
  return line;
}

// The values stay as the files hold them; only the labels are in the user's language,
// padded to the longest of them.
void PrintSettings(frmBrownhorn& w, std::ostream& out) {
  const Text labels[] = {Tr(u"Settings:"), Tr(u"URL:"),  Tr(u"Interval:"), Tr(u"Net send:"),
                         Tr(u"Message:"),  Tr(u"Code:"), Tr(u"Codes:")};
  size_t width = 0;
  for (const Text& label : labels) width = std::max(width, label.size());
  const auto row = [&out, width](const Text& label, const std::string& value) {
    out << ToUtf8(label) << std::string(width + 2 - label.size(), ' ') << value << '\n';
  };
  row(labels[0], ToUtf8(w.state.strSettingsFile));
  row(labels[1], ToUtf8(w.ui.txtURL.text()));
  row(labels[2], ToUtf8(w.state.strInterval));
  row(labels[3], ToUtf8(w.state.strNetSend) + (w.ui.chkNetSend.enabled()
                                                   ? std::string()
                                                   : ToUtf8(Tr(u" (not offered on this system)"))));
  row(labels[4], OneLine(w.ui.txtNetSend.text()));
  int codes = 0;
  for (int16_t i = 0; i < w.ui.txtGroupCount(); ++i)
    if (w.ui.txtGroup(i).tag() == u"1") {
      row(labels[5], ToUtf8(w.ui.txtGroup(i).text()));
      ++codes;
    }
  if (codes == 0) row(labels[6], ToUtf8(Tr(u"none")));
}

}  // namespace

std::optional<ConfigureRequest> ParseConfigure(const std::vector<std::string>& args,
                                               std::ostream& err) {
  ConfigureRequest request;
  std::vector<std::string> words;
  bool onlyWords = false;
  const auto refuse = [&err](const std::string& why) {
    err << "brownhorn: --configure: " << why << '\n'
        << ToUtf8(Tr(u"usage: brownhorn --configure URL CODE... [--interval \"5 minutes\"] "
                     u"[--net-send on|off]"))
        << '\n';
    return std::nullopt;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i], value;
    const bool option = !onlyWords && name.rfind("--", 0) == 0;
    if (option && name == "--") {
      onlyWords = true;
      continue;
    }
    if (!option) {
      words.push_back(name);
      continue;
    }
    if (const auto equals = name.find('='); equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.resize(equals);
    } else if (name == "--interval" || name == "--net-send") {
      if (i + 1 >= args.size()) return refuse(Utf8WithPart(Tr(u"{} needs a value"), name));
      value = args[++i];
    }
    if (name == "--interval") {
      if (!IntervalIndex(FromUtf8(value))) {
        std::string known;
        for (const auto& choice : kIntervals) known += " \"" + ToUtf8(choice.caption) + "\"";
        return refuse(Utf8WithPart(Tr(u"no interval \"{}\"; one of"), value) + known);
      }
      request.interval = value;
    } else if (name == "--net-send") {
      if (value != "on" && value != "off") return refuse(ToUtf8(Tr(u"--net-send takes on or off")));
      request.netSend = value == "on";
    } else {
      return refuse(Utf8WithPart(Tr(u"unknown option {}"), name));
    }
  }
  if (words.empty()) return refuse(ToUtf8(Tr(u"the page's URL is missing")));
  request.url = words.front();
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string code = TrimSpaces(words[i]);
    if (code.empty()) return refuse(Utf8WithPart(Tr(u"code {} is empty"), std::to_string(i)));
    request.codes.push_back(code);
  }
  if (request.codes.empty()) return refuse(ToUtf8(Tr(u"no circuit code")));
  if (request.codes.size() > static_cast<size_t>(MainWindowControls::kGroupCount))
    return refuse(Utf8WithPart(Tr(u"at most {} circuit codes, not "),
                               std::to_string(MainWindowControls::kGroupCount)) +
                  std::to_string(request.codes.size()));
  return request;
}

int RunConfigure(SystemParts parts, const ConfigureRequest& request, std::ostream& out,
                 std::ostream& err) {
  {
    QuietWindow quiet(parts, err);
    frmBrownhorn& w = quiet.window;
    if (!w.ui.window.loaded() || quiet.failed) {
      err << "brownhorn: "
          << ToUtf8(WithPart(Tr(u"the settings in {} cannot be read; nothing was changed."),
                             parts.folder))
          << '\n';
      return kFault;
    }
    // As the user would type them: each box's change trims and marks its code.
    w.ui.txtURL.setText(FromUtf8(request.url));
    for (int16_t i = 0; i < w.ui.txtGroupCount(); ++i)
      w.ui.txtGroup(i).setText(static_cast<size_t>(i) < request.codes.size()
                                   ? FromUtf8(request.codes[static_cast<size_t>(i)])
                                   : Text());
    if (request.interval) w.ui.mnuInt(*IntervalIndex(FromUtf8(*request.interval))).userClick();
    if (request.netSend) {
      if (*request.netSend && !w.ui.chkNetSend.enabled()) {
        err << "brownhorn: " << ToUtf8(Tr(u"the broadcast is not offered on this system.")) << '\n';
        return kUsage;
      }
      w.ui.chkNetSend.setValue(*request.netSend ? CheckBox::kChecked : CheckBox::kUnchecked);
    }
    quiet.failed = false;
    w.persist.SaveSettingsFile();
    if (quiet.failed) {
      err << "brownhorn: "
          << ToUtf8(WithPart(Tr(u"the settings could not be saved in {}."), parts.folder)) << '\n';
      return kFault;
    }
  }
  out << ToUtf8(Tr(u"Saved:")) << '\n';
  return RunShowSettings(parts, out, err);
}

int RunShowSettings(SystemParts parts, std::ostream& out, std::ostream& err) {
  QuietWindow quiet(parts, err);
  if (!quiet.window.ui.window.loaded() || quiet.failed) return kFault;
  PrintSettings(quiet.window, out);
  return 0;
}

HeadlessWatch::HeadlessWatch(Platform& platform, std::function<void(const Text&)> log)
    : boxes_(platform.messageBoxes),
      platform_{platform.toolkit,  boxes_,          platform.pageEngine,
                platform.os,       platform.files,  platform.clock,
                platform.regional, platform.alerts, platform.hooks},
      log_(std::move(log)) {}

MsgAnswer HeadlessWatch::LoadBoxes::MsgBox(const Text& text, MsgButtons buttons, MsgIcon icon,
                                           const std::optional<Text>& title) {
  if (text.rfind(u"--Form Load--", 0) == 0) loadFailed = true;
  return boxes_.MsgBox(text, buttons, icon, title);
}

HeadlessWatch::~HeadlessWatch() = default;

std::optional<int> HeadlessWatch::load() {
  window_ = std::make_unique<frmBrownhorn>(platform_, [this](frmBrownhorn& w) {
    w.monitor.setUnattended(true);
    w.monitor.StatusLogged = log_;
  });
  if (!window_->ui.window.loaded() || boxes_.loadFailed) return kFault;
  return std::nullopt;
}

std::optional<int> HeadlessWatch::start() {
  frmBrownhorn& w = *window_;
  if (!w.state.blnAutoStart) {
    log_(WithPart(Tr(u"No circuit codes are saved in {}: set them with brownhorn --configure "
                     u"URL CODE..."),
                  w.state.strSettingsFile));
    return kUsage;
  }
  // As the first tick of an unattended start would, without waiting for it.
  w.state.blnAutoStart = false;
  w.monitor.cmdStart_Click();
  return std::nullopt;
}

}  // namespace bh::headless
