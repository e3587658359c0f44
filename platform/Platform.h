#pragma once
// Every outside component that the window logic reaches, passed in at creation.
#include "Clock.h"
#include "FileSystem.h"
#include "MessageBoxes.h"
#include "OsCalls.h"
#include "PageEngine.h"
#include "Toolkit.h"

namespace bh {

struct Platform {
  Toolkit& toolkit;
  MessageBoxes& messageBoxes;
  PageEngine& pageEngine;
  OsCalls& os;
  FileSystem& files;
  Clock& clock;
  RegionalFormat& regional;
};

}  // namespace bh
