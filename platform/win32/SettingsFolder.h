#pragma once
#include "platform/Text.h"

namespace bh {

// The folder of the settings files for the program in programFolder: that folder where
// this user may create a file in it (a portable copy), else %APPDATA%\Brownhorn (an
// install under Program Files, or a folder marked shared by a file settings-per-user
// beside the program, which an administrator could write), made when missing.
Text Win32SettingsFolder(const Text& programFolder);

}  // namespace bh
