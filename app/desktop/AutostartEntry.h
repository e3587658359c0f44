#pragma once
// The login entry of one copy of the program: an XDG autostart file that starts the
// executable in its folder, which then starts in the tray and watches when codes are
// saved. One per folder, named after it, so two copies can both start.
#include <string>

namespace bh::desktop {

// $XDG_CONFIG_HOME/autostart (else ~/.config/autostart) and the entry's name in it for
// the copy whose executable is exe, in folder.
std::string AutostartFolder();
std::string AutostartEntryName(const std::string& folder);
std::string AutostartEntryText(const std::string& exe, const std::string& folder);

// Writes (whole, or not at all) or removes the entry; false with a reason in problem.
bool SetAutostart(bool on, const std::string& exe, const std::string& folder, std::string& where,
                  std::string& problem);

}  // namespace bh::desktop
