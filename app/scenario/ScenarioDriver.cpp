#include "app/scenario/ScenarioDriver.h"

#include <cstdio>
#include <set>

#include "platform/headless/HeadlessMessageBoxes.h"
#include "platform/sim/Json.h"

namespace bh::sim {

using nlohmann::json;

namespace {

bool IsSeparator(char c) {
#ifdef _WIN32
  return c == '/' || c == '\\';
#else
  return c == '/';
#endif
}

std::string TrimTrailingSlashes(std::string folder) {
  while (folder.size() > 1 && IsSeparator(folder.back())) folder.pop_back();
  return folder;
}

const std::string& StringArg(const json& command, size_t at) {
  if (command.size() <= at || !command[at].is_string())
    throw DriverError("argument " + std::to_string(at) + " of " + command[0].get<std::string>() +
                      " must be a string");
  return command[at].get_ref<const std::string&>();
}

int CountArg(const json& command, size_t at) {
  if (command.size() <= at) return 1;
  if (!command[at].is_number_integer() || command[at].get<int>() < 0)
    throw DriverError(command[0].get<std::string>() + " takes a count of zero or more");
  return command[at].get<int>();
}

void ExpectSize(const json& command, size_t min, size_t max) {
  if (command.size() < min || command.size() > max)
    throw DriverError("wrong number of arguments for " + command[0].get<std::string>());
}

// "txtGroup(3)" gives the base name and 3; a name without an index gives -1.
std::pair<std::string, int> SplitIndex(const std::string& target) {
  const auto open = target.find('(');
  if (open == std::string::npos || open == 0 || target.back() != ')') return {target, -1};
  const std::string digits = target.substr(open + 1, target.size() - open - 2);
  if (digits.empty() || digits.size() > 2 ||
      digits.find_first_not_of("0123456789") != std::string::npos)
    return {target, -1};
  return {target.substr(0, open), std::stoi(digits)};
}

LocalTime ParseClock(const std::string& text) {
  LocalTime t;
  char tail;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour,
                  &t.minute, &t.second, &tail) != 6 ||
      t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 ||
      t.second > 59)
    throw DriverError("clock takes \"YYYY-MM-DD HH:MM:SS\"");
  return t;
}

// The length of the last character, so a surrogate pair is deleted and typed whole.
size_t LastCharLength(const Text& text) {
  if (text.size() >= 2 && text.back() >= 0xDC00 && text.back() <= 0xDFFF &&
      text[text.size() - 2] >= 0xD800 && text[text.size() - 2] <= 0xDBFF)
    return 2;
  return text.empty() ? 0 : 1;
}

}  // namespace

ScenarioDriver::ScenarioDriver(const std::string& folder, std::ostream& out)
    : out_(out),
      sim_(
          *realFiles_, FromUtf8(TrimTrailingSlashes(folder)),
          [this](const std::string& line) { print(line); },
          [this](const std::vector<std::string>& commands) {
            for (const auto& c : commands) {
              if (unloaded_) return;
              execute(json::parse(c));
            }
          }) {}

ScenarioDriver::~ScenarioDriver() = default;

void ScenarioDriver::print(const std::string& line) { out_ << line << '\n' << std::flush; }

void ScenarioDriver::printLine(const Text& line) {
  print(R"({"event":"line","text":)" + JsonString(line) + "}");
}

MsgAnswer ScenarioDriver::HeadlessBoxes::MsgBox(const Text& text, MsgButtons buttons, MsgIcon icon,
                                                const std::optional<Text>& title) {
  const MsgAnswer answer = HeadlessAnswer(buttons);
  if (buttons == MsgButtons::YesNo) driver_.sim_.boxes.queueAnswer(answer);
  driver_.sim_.boxes.MsgBox(text, buttons, icon, title);
  driver_.printLine(HeadlessBoxLine(text, title, answer));
  return answer;
}

void ScenarioDriver::loadHeadless() {
  const Platform& p = sim_.platform;
  headlessPlatform_.reset(new Platform{p.toolkit, headlessBoxes_, p.pageEngine, p.os, p.files,
                                       p.clock, p.regional, p.alerts, p.hooks});
  watch_ = std::make_unique<headless::HeadlessWatch>(*headlessPlatform_,
                                                     [this](const Text& line) { printLine(line); });
  auto status = watch_->load();
  if (!status) {
    watch_->window().Unloaded = [this] {
      unloaded_ = true;
      print(R"({"event":"unload"})");
    };
    status = watch_->start();
  }
  // The program ends here, with this status.
  if (status) {
    print(R"({"event":"exit","status":)" + std::to_string(*status) + "}");
    unloaded_ = true;
  }
}

bool ScenarioDriver::runLine(const std::string& line) {
  const auto first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos || line[first] == '#') return true;
  json command;
  try {
    command = json::parse(line);
  } catch (const json::exception& e) {
    throw DriverError(std::string("cannot parse the command: ") + e.what());
  }
  execute(command);
  return !unloaded_;
}

void ScenarioDriver::execute(const json& command) {
  if (!command.is_array() || command.empty() || !command[0].is_string())
    throw DriverError("a command is a JSON array whose first element is its name");
  const std::string name = command[0].get<std::string>();
  static const std::set<std::string> platformCommands = {
      "os",     "clock", "page",     "complete", "fail",      "engine",
      "answer", "fault", "headless", "input",    "userfolder"};
  if (platformCommands.count(name) != 0) {
    executePlatform(name, command);
  } else {
    executeUser(name, command);
  }
}

void ScenarioDriver::executePlatform(const std::string& name, const json& command) {
  if (name == "os") {
    ExpectSize(command, 2, 2);
    if (loaded()) throw DriverError("os is set before load");
    const auto& system = StringArg(command, 1);
    if (system == "nt") sim_.os.setSystem(SimOsCalls::System::Nt);
    else if (system == "other") sim_.os.setSystem(SimOsCalls::System::Other);
    else if (system == "fail") sim_.os.setSystem(SimOsCalls::System::QueryFails);
    else throw DriverError("os takes \"nt\", \"other\" or \"fail\"");
  } else if (name == "clock") {
    ExpectSize(command, 2, 2);
    sim_.clock.set(ParseClock(StringArg(command, 1)));
  } else if (name == "page") {
    ExpectSize(command, 2, 2);
    const json& page = command[1];
    if (page.is_null()) sim_.engine.setNextPage(SimPageEngine::PageKind::None);
    else if (page.is_string())
      sim_.engine.setNextPage(SimPageEngine::PageKind::Html, FromUtf8(page.get<std::string>()));
    else if (page.is_object() && page.value("nonhtml", false))
      sim_.engine.setNextPage(SimPageEngine::PageKind::NonHtml);
    else throw DriverError("page takes a text, null or {\"nonhtml\": true}");
  } else if (name == "complete") {
    ExpectSize(command, 1, 1);
    sim_.engine.complete();
  } else if (name == "fail") {
    ExpectSize(command, 2, 2);
    if (StringArg(command, 1) != "navigate") throw DriverError("fail takes \"navigate\"");
    sim_.engine.failNextNavigate();
  } else if (name == "engine") {
    ExpectSize(command, 2, 2);
    if (!command[1].is_object()) throw DriverError("engine takes an object");
    for (const auto& [key, value] : command[1].items()) {
      if (key != "stop_raises_complete" || !value.is_boolean())
        throw DriverError("engine knows only \"stop_raises_complete\": true|false");
      sim_.engine.setStopRaisesComplete(value.get<bool>());
    }
  } else if (name == "headless") {
    ExpectSize(command, 1, 1);
    if (loaded()) throw DriverError("headless is set before load");
    headless_ = true;
  } else if (name == "answer") {
    ExpectSize(command, 2, 3);
    if (headless_) throw DriverError("a headless program's boxes answer by themselves");
    const auto& answer = StringArg(command, 1);
    if (answer != "yes" && answer != "no") throw DriverError("answer takes \"yes\" or \"no\"");
    std::vector<std::string> whileOpen;
    if (command.size() == 3) {
      if (!command[2].is_array()) throw DriverError("answer takes a list of commands");
      for (const auto& c : command[2]) {
        if (!c.is_array() || c.empty() || !c[0].is_string())
          throw DriverError("answer's commands are JSON arrays");
        whileOpen.push_back(c.dump());
      }
    }
    sim_.boxes.queueAnswer(answer == "yes" ? MsgAnswer::Yes : MsgAnswer::No, std::move(whileOpen));
  } else if (name == "input") {
    ExpectSize(command, 2, 2);
    if (command[1].is_null()) sim_.boxes.queueInput(std::nullopt);
    else if (command[1].is_string()) sim_.boxes.queueInput(FromUtf8(command[1].get<std::string>()));
    else throw DriverError("input takes a text or null");
  } else if (name == "userfolder") {
    ExpectSize(command, 2, 2);
    if (form_) throw DriverError("userfolder is set before load");
    sim_.toolkit.setSettingsFolder(FromUtf8(TrimTrailingSlashes(StringArg(command, 1))));
  } else if (name == "fault") {
    ExpectSize(command, 2, 2);
    if (command[1].is_null()) sim_.files.setWritesFail(false);
    else if (command[1] == "write") sim_.files.setWritesFail(true);
    else throw DriverError("fault takes \"write\" or null");
  }
}

frmBrownhorn& ScenarioDriver::form() {
  if (watch_) return watch_->window();
  if (!form_) throw DriverError("the main window is not loaded");
  return *form_;
}

void ScenarioDriver::executeUser(const std::string& name, const json& command) {
  if (name == "load") {
    ExpectSize(command, 1, 1);
    if (loaded()) throw DriverError("the main window is already loaded");
    if (headless_) return loadHeadless();
    form_ = std::make_unique<frmBrownhorn>(sim_.platform);
    form_->Unloaded = [this] {
      unloaded_ = true;
      print(R"({"event":"unload"})");
    };
    return;
  }
  static const std::set<std::string> userCommands = {"click",     "settext", "type",  "backspace",
                                                     "tick",      "tray",    "close", "dump",
                                                     "alarmtick", "options", "signs"};
  if (userCommands.count(name) == 0) throw DriverError("unknown command " + name);
  frmBrownhorn& f = form();
  if (name == "click") {
    ExpectSize(command, 2, 2);
    click(StringArg(command, 1));
  } else if (name == "settext") {
    ExpectSize(command, 3, 3);
    TextBox& box = editableBox(StringArg(command, 1));
    Text text = FromUtf8(StringArg(command, 2));
    const auto caret = static_cast<int32_t>(text.size());
    box.userReplaceText(std::move(text), caret);
  } else if (name == "type") {
    ExpectSize(command, 3, 3);
    TextBox& box = editableBox(StringArg(command, 1));
    const Text typed = FromUtf8(StringArg(command, 2));
    for (size_t i = 0; i < typed.size();) {
      const bool pair = typed[i] >= 0xD800 && typed[i] <= 0xDBFF && i + 1 < typed.size();
      const size_t len = pair ? 2 : 1;
      Text text = box.text() + typed.substr(i, len);
      const auto caret = static_cast<int32_t>(text.size());
      box.userReplaceText(std::move(text), caret);
      i += len;
      if (unloaded_) return;
    }
  } else if (name == "backspace") {
    ExpectSize(command, 2, 3);
    TextBox& box = editableBox(StringArg(command, 1));
    for (int n = CountArg(command, 2); n > 0 && !unloaded_; --n) {
      const size_t len = LastCharLength(box.text());
      if (len == 0) break;
      Text text = box.text().substr(0, box.text().size() - len);
      const auto caret = static_cast<int32_t>(text.size());
      box.userReplaceText(std::move(text), caret);
    }
  } else if (name == "tick") {
    ExpectSize(command, 1, 2);
    for (int n = CountArg(command, 1); n > 0 && !unloaded_; --n) f.ui.Timer1.deliverTick();
  } else if (name == "tray") {
    ExpectSize(command, 1, 1);
    f.ui.cSysTray1.deliverIconEvent(0, 0);
  } else if (name == "close") {
    ExpectSize(command, 1, 1);
    f.ui.window.requestClose();
  } else if (name == "dump") {
    ExpectSize(command, 1, 1);
    dump();
  } else if (name == "alarmtick") {
    ExpectSize(command, 1, 2);
    for (int n = CountArg(command, 1); n > 0 && !unloaded_; --n) f.ui.tmrAlarm.deliverTick();
  } else if (name == "options") {
    ExpectSize(command, 1, 1);
    const WatchOptions& o = f.state.options;
    print("{\"options\":{\"heading\":" + JsonString(o.heading) + ",\"wholeCodes\":" +
          JsonBool(o.wholeCodes) + ",\"repeatAlarm\":" + JsonBool(o.repeatAlarm) +
          ",\"mnuWhole\":" + JsonBool(f.ui.mnuWhole.checked()) +
          ",\"mnuRepeat\":" + JsonBool(f.ui.mnuRepeat.checked()) +
          ",\"tmrAlarm\":" + JsonBool(f.ui.tmrAlarm.enabled()) + "}}");
  } else if (name == "signs") {
    ExpectSize(command, 1, 1);
    std::string list = "[";
    for (const std::string& call : sim_.alerts.calls)
      list += (list.size() > 1 ? "," : "") + JsonString(FromUtf8(call));
    sim_.alerts.calls.clear();
    print("{\"signs\":" + list + "],\"trayAlert\":" + JsonBool(f.ui.cSysTray1.alerting()) + "}");
  }
}

TextBox& ScenarioDriver::editableBox(const std::string& target) {
  frmBrownhorn& f = form();
  const auto [base, index] = SplitIndex(target);
  if (base == "txtURL" && index < 0) return f.ui.txtURL;
  if (base == "txtNetSend" && index < 0) return f.ui.txtNetSend;
  if (base == "txtGroup" && index >= 0 && index < f.ui.txtGroupCount())
    return f.ui.txtGroup(static_cast<int16_t>(index));
  throw DriverError("no text box " + target + " to edit");
}

void ScenarioDriver::click(const std::string& target) {
  frmBrownhorn& f = form();
  const auto [base, index] = SplitIndex(target);
  if (index >= 0) {
    if (base != "mnuInt" || index >= f.ui.mnuIntCount())
      throw DriverError("nothing to click: " + target);
    f.ui.mnuInt(static_cast<int16_t>(index)).userClick();
    return;
  }
  if (target == "cmdStart") return f.ui.cmdStart.userClick();
  if (target == "cmdHide") return f.ui.cmdHide.userClick();
  if (target == "cmdExit") return f.ui.cmdExit.userClick();
  if (target == "chkNetSend") return f.ui.chkNetSend.userClick();
  if (target == "mnuShow") return f.ui.mnuShow.userClick();
  if (target == "mnuExit") return f.ui.mnuExit.userClick();
  if (target == "mnuAbout") return f.ui.mnuAbout.userClick();
  if (target == "mnuHeading") return f.ui.mnuHeading.userClick();
  if (target == "mnuWhole") return f.ui.mnuWhole.userClick();
  if (target == "mnuRepeat") return f.ui.mnuRepeat.userClick();
  static const std::set<std::string> aboutControls = {"lblQuarn", "lblQuarnEmail", "lblNRV",
                                                      "cmdOkay"};
  if (aboutControls.count(target) == 0) throw DriverError("nothing to click: " + target);
  // A control of a window that is not open receives no click.
  frmAbout* about = f.about();
  if (about == nullptr) return;
  if (target == "lblQuarn") about->lblQuarn.userClick();
  else if (target == "lblQuarnEmail") about->lblQuarnEmail.userClick();
  else if (target == "lblNRV") about->lblNRV.userClick();
  else about->cmdOkay.userClick();
}

void ScenarioDriver::dump() {
  frmBrownhorn& f = form();
  const MonitorState& s = f.state;
  std::string o = "{\"state\":{";
  const auto field = [&o](const char* name, const std::string& value) {
    if (o.back() != '{') o += ',';
    o += '"';
    o += name;
    o += "\":";
    o += value;
  };
  field("intStatusCount", std::to_string(s.intStatusCount));
  field("blnChecking", JsonBool(s.blnChecking));
  field("strSettingsFile", JsonString(s.strSettingsFile));
  field("strNetSendFile", JsonString(s.strNetSendFile));
  field("blnExiting", JsonBool(s.blnExiting));
  field("strInterval", JsonString(s.strInterval));
  field("strNetSend", JsonString(s.strNetSend));
  field("strLastNoAlert", JsonString(s.strLastNoAlert));
  field("intTicks", std::to_string(s.intTicks));
  field("blnAutoStart", JsonBool(s.blnAutoStart));
  field("cmdStart", "{\"caption\":" + JsonString(f.ui.cmdStart.caption()) +
                        ",\"color\":" + std::to_string(f.ui.cmdStart.backColor()) +
                        ",\"enabled\":" + JsonBool(f.ui.cmdStart.enabled()) + "}");
  field("Timer1", JsonBool(f.ui.Timer1.enabled()));
  field("visible", JsonBool(f.ui.window.visible()));
  field("mnuShow", JsonString(f.ui.mnuShow.caption()));
  std::string intervals = "[";
  for (int16_t i = 0; i < f.ui.mnuIntCount(); ++i)
    intervals += (i ? "," : "") + JsonBool(f.ui.mnuInt(i).checked());
  field("mnuInt", intervals + "]");
  field("tip", JsonString(f.ui.cSysTray1.tip()));
  field("txtURL", JsonString(f.ui.txtURL.text()));
  field("txtURLTag", JsonString(f.ui.txtURL.tag()));
  std::string groups = "[";
  for (int16_t i = 0; i < f.ui.txtGroupCount(); ++i)
    groups += std::string(i ? "," : "") + "{\"text\":" + JsonString(f.ui.txtGroup(i).text()) +
              ",\"tag\":" + JsonString(f.ui.txtGroup(i).tag()) + "}";
  field("txtGroup", groups + "]");
  field("chkNetSend", "{\"value\":" + std::to_string(f.ui.chkNetSend.value()) +
                          ",\"enabled\":" + JsonBool(f.ui.chkNetSend.enabled()) + "}");
  field("txtNetSend", "{\"text\":" + JsonString(f.ui.txtNetSend.text()) +
                          ",\"enabled\":" + JsonBool(f.ui.txtNetSend.enabled()) + "}");
  field("txtStatus", JsonString(f.ui.txtStatus.text()));
  field("caret", std::to_string(f.ui.txtStatus.selStart()));
  field("about", JsonBool(f.about() != nullptr));
  print(o + "}}");
}

}  // namespace bh::sim
