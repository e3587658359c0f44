#pragma once
// The command line of brownhorn. Options that answer and end (--help, --version,
// --autostart) need no display; the rest go to the toolkit, which takes its own
// (-platform, -display, -session ...), and whatever it leaves is refused.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace bh::desktop {

struct DesktopOptions {
  // Set when the command line was answered: the program ends at once with this status.
  std::optional<int> exitStatus;
  // Options that change how the program runs go here, one field each, with a row in
  // the option table of DesktopCommandLine.cpp.
  // The watch without a display, its lines on standard output.
  bool headless = false;
  // Those lines without their time: the journal adds its own.
  bool noTime = false;
  // Set up from the command line: what follows --configure.
  std::optional<std::vector<std::string>> configure;
  bool showSettings = false;
  // Whether the program runs without the toolkit's window at all.
  bool withoutWindow() const { return headless || configure || showSettings; }
};

inline constexpr int kUsageError = 2;

// args: the arguments after the program's name. exe: this executable's path.
DesktopOptions ParseDesktopOptions(const std::vector<std::string>& args, const std::string& exe,
                                   std::ostream& out, std::ostream& err);

// What the toolkit left of the command line, after the program's name; a status to end
// with when anything is left.
std::optional<int> RefuseLeftOver(const std::vector<std::string>& leftOver, std::ostream& err);

}  // namespace bh::desktop
