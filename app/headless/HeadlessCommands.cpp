#include "app/headless/HeadlessCommands.h"

#include <ostream>

#include "monitor/IntervalTable.h"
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

void PrintSettings(frmBrownhorn& w, std::ostream& out) {
  out << "Settings:  " << ToUtf8(w.state.strSettingsFile) << '\n'
      << "URL:       " << ToUtf8(w.ui.txtURL.text()) << '\n'
      << "Interval:  " << ToUtf8(w.state.strInterval) << '\n'
      << "Net send:  " << ToUtf8(w.state.strNetSend)
      << (w.ui.chkNetSend.enabled() ? "" : " (not offered on this system)") << '\n'
      << "Message:   " << OneLine(w.ui.txtNetSend.text()) << '\n';
  int codes = 0;
  for (int16_t i = 0; i < w.ui.txtGroupCount(); ++i)
    if (w.ui.txtGroup(i).tag() == u"1") {
      out << "Code:      " << ToUtf8(w.ui.txtGroup(i).text()) << '\n';
      ++codes;
    }
  if (codes == 0) out << "Codes:     none\n";
}

}  // namespace

std::optional<ConfigureRequest> ParseConfigure(const std::vector<std::string>& args,
                                               std::ostream& err) {
  ConfigureRequest request;
  std::vector<std::string> words;
  bool onlyWords = false;
  const auto refuse = [&err](const std::string& why) {
    err << "brownhorn: --configure: " << why
        << "\nusage: brownhorn --configure URL CODE... [--interval \"5 minutes\"] "
           "[--net-send on|off]\n";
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
      if (i + 1 >= args.size()) return refuse(name + " needs a value");
      value = args[++i];
    }
    if (name == "--interval") {
      if (!IntervalIndex(FromUtf8(value))) {
        std::string known;
        for (const auto& choice : kIntervals) known += " \"" + ToUtf8(choice.caption) + "\"";
        return refuse("no interval \"" + value + "\"; one of" + known);
      }
      request.interval = value;
    } else if (name == "--net-send") {
      if (value != "on" && value != "off") return refuse("--net-send takes on or off");
      request.netSend = value == "on";
    } else {
      return refuse("unknown option " + name);
    }
  }
  if (words.empty()) return refuse("the page's URL is missing");
  request.url = words.front();
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string code = TrimSpaces(words[i]);
    if (code.empty()) return refuse("code " + std::to_string(i) + " is empty");
    request.codes.push_back(code);
  }
  if (request.codes.empty()) return refuse("no circuit code");
  if (request.codes.size() > static_cast<size_t>(MainWindowControls::kGroupCount))
    return refuse("at most " + std::to_string(MainWindowControls::kGroupCount) +
                  " circuit codes, not " + std::to_string(request.codes.size()));
  return request;
}

int RunConfigure(SystemParts parts, const ConfigureRequest& request, std::ostream& out,
                 std::ostream& err) {
  {
    QuietWindow quiet(parts, err);
    frmBrownhorn& w = quiet.window;
    if (!w.ui.window.loaded() || quiet.failed) {
      err << "brownhorn: the settings in " << ToUtf8(parts.folder)
          << " cannot be read; nothing was changed.\n";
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
        err << "brownhorn: the broadcast is not offered on this system.\n";
        return kUsage;
      }
      w.ui.chkNetSend.setValue(*request.netSend ? CheckBox::kChecked : CheckBox::kUnchecked);
    }
    quiet.failed = false;
    w.persist.SaveSettingsFile();
    if (quiet.failed) {
      err << "brownhorn: the settings could not be saved in " << ToUtf8(parts.folder) << ".\n";
      return kFault;
    }
  }
  out << "Saved:\n";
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
    log_(u"No circuit codes are saved in " + w.state.strSettingsFile +
         u": set them with brownhorn --configure URL CODE...");
    return kUsage;
  }
  // As the first tick of an unattended start would, without waiting for it.
  w.state.blnAutoStart = false;
  w.monitor.cmdStart_Click();
  return std::nullopt;
}

}  // namespace bh::headless
