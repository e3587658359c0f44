#pragma once
#include <string>

#include "platform/Text.h"

namespace bh {

// Whether the program in folder keeps its settings beside itself: when the user may
// write there, and the folder is not a shared install's (marked so by the file
// kSharedInstallMark, which the package puts beside the program: root may write there,
// but every user runs that copy). Root may write anywhere, so for root a folder whose
// mode grants nobody writing counts as not writable.
inline constexpr char kSharedInstallMark[] = "settings-per-user";
bool KeepsSettingsBeside(const std::string& folder);

// The folder of the settings files for the program in programFolder: that folder when it
// keeps them beside itself, else $XDG_CONFIG_HOME/brownhorn (~/.config/brownhorn), made
// private to the user when missing. environment is looked up for XDG_CONFIG_HOME and HOME.
Text SettingsFolder(const Text& programFolder, const char* (*environment)(const char*));

}  // namespace bh
