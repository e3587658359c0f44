#pragma once
// Every simulated component, wired to one event sink, and the Platform that hands them to
// the window logic. The tests' harness and the scenario driver both start from this.
#include <functional>
#include <string>

#include "platform/Platform.h"
#include "platform/sim/FaultyFileSystem.h"
#include "platform/sim/SimAlertHooks.h"
#include "platform/sim/SimAlertSignals.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimEvents.h"
#include "platform/sim/SimMessageBoxes.h"
#include "platform/sim/SimOsCalls.h"
#include "platform/sim/SimPageEngine.h"
#include "platform/sim/SimToolkit.h"

namespace bh::sim {

class SimPlatform final {
 public:
  // Files go to realFiles through the fault layer; folder is the executable's folder.
  SimPlatform(FileSystem& realFiles, Text folder, std::function<void(const std::string&)> sink,
              SimMessageBoxes::RunWhileOpen runWhileOpen);
  SimPlatform(const SimPlatform&) = delete;
  SimPlatform& operator=(const SimPlatform&) = delete;

  SimEvents events;
  SimPageEngine engine;
  SimMessageBoxes boxes;
  SimOsCalls os;
  FaultyFileSystem files;
  SimClock clock;
  UsRegionalFormat regional;
  SimToolkit toolkit;
  SimAlertSignals alerts;
  SimAlertHooks hooks;
  Platform platform;
};

}  // namespace bh::sim
