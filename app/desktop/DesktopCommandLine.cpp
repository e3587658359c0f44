#include "app/desktop/DesktopCommandLine.h"

#include <functional>
#include <iostream>
#include <ostream>
#include <sstream>

#include "app/desktop/AutostartEntry.h"
#include "app/desktop/TestHooksOption.h"
#include "platform/AppInfo.h"
#include "platform/Catalogue.h"

namespace bh::desktop {

namespace {

struct Option {
  const char* name;
  const char* value;     // the value's name in the help, or nullptr for a flag
  const char16_t* help;  // English: the help shows it translated
  // Gets the value (empty for a flag); may set options.exitStatus.
  std::function<void(const std::string& value, DesktopOptions& options)> apply;
};

void PrintUsage(std::ostream& out);

std::string TryHelp() { return ToUtf8(Tr(u"Try 'brownhorn --help'.")) + '\n'; }

void Autostart(const std::string& value, const std::string& exe, std::ostream& out,
               DesktopOptions& o) {
  if (value != "on" && value != "off") {
    std::cerr << "brownhorn: " << ToUtf8(Tr(u"--autostart takes on or off")) << '\n' << TryHelp();
    o.exitStatus = kUsageError;
    return;
  }
  const std::string folder = exe.substr(0, exe.rfind('/'));
  std::string where, problem;
  if (!SetAutostart(value == "on", exe, folder, where, problem)) {
    std::cerr << "brownhorn: "
              << Utf8WithPart(value == "on" ? Tr(u"cannot write {}: ") : Tr(u"cannot remove {}: "),
                              where)
              << problem << '\n';
    o.exitStatus = 1;
    return;
  }
  if (value == "on")
    out << "brownhorn: " << Utf8WithPart(Tr(u"{} starts at login"), exe) << " (" << where << ").\n";
  else out << "brownhorn: " << Utf8WithPart(Tr(u"{} no longer starts at login."), exe) << '\n';
  o.exitStatus = 0;
}

// One row per option, in the order of the help. An option that changes how the program
// runs sets its field of DesktopOptions and leaves exitStatus alone.
std::vector<Option> OptionTable(const std::string& exe, std::ostream& out) {
  return {
      {"--autostart", "on|off",
       ForTranslation(u"start this copy at login (hidden and watching, with saved codes), or not"),
       [&exe, &out](const std::string& value, DesktopOptions& o) {
         Autostart(value, exe, out, o);
       }},
      {"--configure", "URL CODE...",
       ForTranslation(
           u"save the page and up to 14 codes (then --interval TEXT, --net-send on|off) and end"),
       [](const std::string&, DesktopOptions&) {}},
      {"--headless", nullptr,
       ForTranslation(u"watch with no display, each line on standard output, on after an alert"),
       [](const std::string&, DesktopOptions& o) { o.headless = true; }},
      {"--help", nullptr, ForTranslation(u"show this help and end"),
       [&out](const std::string&, DesktopOptions& o) {
         PrintUsage(out);
         o.exitStatus = 0;
       }},
      {"--no-time", nullptr,
       ForTranslation(u"with --headless: lines without their local time (journald adds it)"),
       [](const std::string&, DesktopOptions& o) { o.noTime = true; }},
      {"--show-settings", nullptr, ForTranslation(u"print the saved settings and end"),
       [](const std::string&, DesktopOptions& o) { o.showSettings = true; }},
      {"--test-hooks", nullptr,
       ForTranslation(
           u"send a test alert through every hook of Hooks.ini, one line a hook, and end"),
       [](const std::string&, DesktopOptions& o) { o.exitStatus = RunTestHooks(); }},
      {"--version", nullptr, ForTranslation(u"show the version and end"),
       [&out](const std::string&, DesktopOptions& o) {
         out << "brownhorn " << app::kVersion << " (" << app::kEdition << " edition)\n";
         o.exitStatus = 0;
       }},
  };
}

void PrintUsage(std::ostream& out) {
  std::ostringstream ignored;
  out << ToUtf8(Tr(u"usage: brownhorn [OPTION]")) << '\n'
      << ToUtf8(Tr(u"Watches the utility's outage page for your circuit codes and warns you when "
                   u"one\nis listed. Settings.ini and NetSend.ini, beside the program, keep its "
                   u"settings;\nwith saved codes it starts in the tray and watches by itself. A "
                   u"second start in\nthe same folder brings the running copy's window to the "
                   u"front."))
      << "\n\n";
  static const std::string noProgram;
  for (const Option& o : OptionTable(noProgram, ignored)) {
    std::string left = std::string("  ") + o.name + (o.value ? std::string(" ") + o.value : "");
    if (left.size() < 22) left.resize(22, ' ');
    else left += "\n" + std::string(22, ' ');
    out << left << ' ' << ToUtf8(Tr(o.help)) << '\n';
  }
  out << '\n'
      << ToUtf8(Tr(u"The toolkit's own options (-platform NAME, -display DISPLAY, ...) are taken "
                   u"too."))
      << '\n';
}

}  // namespace

DesktopOptions ParseDesktopOptions(const std::vector<std::string>& args, const std::string& exe,
                                   std::ostream& out, std::ostream& err) {
  DesktopOptions options;
  const std::vector<Option> table = OptionTable(exe, out);
  for (size_t i = 0; i < args.size() && !options.exitStatus; ++i) {
    std::string name = args[i], value;
    const auto equals = name.find('=');
    if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.resize(equals);
    }
    // Its URL, its codes and its own options are the rest of the line.
    if (name == "--configure" && equals == std::string::npos) {
      options.configure.emplace(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      break;
    }
    const Option* option = nullptr;
    for (const Option& o : table)
      if (name == o.name) option = &o;
    if (option == nullptr && name == "-h")
      for (const Option& o : table)
        if (std::string(o.name) == "--help") option = &o;
    // The toolkit's, or refused once the toolkit has had its share.
    if (option == nullptr) continue;
    if (option->value != nullptr && equals == std::string::npos) {
      if (i + 1 >= args.size()) {
        err << "brownhorn: " << Utf8WithPart(Tr(u"{} needs "), option->name) << option->value
            << '\n'
            << TryHelp();
        options.exitStatus = kUsageError;
        break;
      }
      value = args[++i];
    }
    option->apply(value, options);
  }
  if (!options.exitStatus) {
    const int modes =
        int(options.headless) + int(options.configure.has_value()) + int(options.showSettings);
    const char16_t* problem =
        modes > 1 ? ForTranslation(u"--headless, --configure and --show-settings go alone")
        : options.noTime && !options.headless ? ForTranslation(u"--no-time goes with --headless")
                                              : nullptr;
    if (problem != nullptr) {
      err << "brownhorn: " << ToUtf8(Tr(problem)) << '\n' << TryHelp();
      options.exitStatus = kUsageError;
    }
  }
  return options;
}

std::optional<int> RefuseLeftOver(const std::vector<std::string>& leftOver, std::ostream& err) {
  std::ostringstream ignored;
  static const std::string noProgram;
  const std::vector<Option> table = OptionTable(noProgram, ignored);
  for (size_t i = 0; i < leftOver.size(); ++i) {
    const std::string& arg = leftOver[i];
    const Option* ours = nullptr;
    for (const Option& o : table)
      if (arg == o.name || arg.rfind(std::string(o.name) + "=", 0) == 0) ours = &o;
    if (ours == nullptr) {
      err << "brownhorn: " << Utf8WithPart(Tr(u"unknown option or argument '{}'"), arg) << '\n'
          << TryHelp();
      return kUsageError;
    }
    // --configure takes the rest of the line, as the parse does.
    if (arg == "--configure") break;
    // Taken already, with its value.
    if (ours->value != nullptr && arg == ours->name) ++i;
  }
  return std::nullopt;
}

}  // namespace bh::desktop
