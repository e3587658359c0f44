#pragma once
// What other commands of the program read of the saved settings, through the same
// formats as the window.
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace bh {

// The URL saved in the Settings.ini of folder, or fallback when none is saved or the
// file cannot be read.
Text SavedOutageUrl(FileSystem& files, const Text& folder, const Text& fallback);

}  // namespace bh
