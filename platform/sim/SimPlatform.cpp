#include "platform/sim/SimPlatform.h"

namespace bh::sim {

SimPlatform::SimPlatform(FileSystem& realFiles, Text folder,
                         std::function<void(const std::string&)> sink,
                         SimMessageBoxes::RunWhileOpen runWhileOpen)
    : events(std::move(sink)),
      engine(events),
      boxes(events, std::move(runWhileOpen)),
      os(events),
      files(realFiles),
      toolkit(events, std::move(folder)),
      platform{toolkit, boxes, engine, os, files, clock, regional, &alerts} {
  platform.hooks = &hooks;
}

}  // namespace bh::sim
