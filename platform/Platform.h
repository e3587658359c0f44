#pragma once
// Every outside component that the window logic reaches, passed in at creation.
#include "platform/AlertHooks.h"
#include "platform/AlertSignals.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/MessageBoxes.h"
#include "platform/OsCalls.h"
#include "platform/PageEngine.h"
#include "platform/Toolkit.h"

namespace bh {

struct Platform {
  Toolkit& toolkit;
  MessageBoxes& messageBoxes;
  PageEngine& pageEngine;
  OsCalls& os;
  FileSystem& files;
  Clock& clock;
  RegionalFormat& regional;
  // None: an alert reaches the user through its box alone.
  AlertSignals* alerts = nullptr;
  // None: an alert is sent through no hook.
  AlertHooks* hooks = nullptr;
};

}  // namespace bh
