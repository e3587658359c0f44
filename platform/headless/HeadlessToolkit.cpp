#include "platform/headless/HeadlessToolkit.h"

namespace bh {

HeadlessToolkit::~HeadlessToolkit() {
  for (auto& [form, peers] : peers_)
    for (auto& [control, peer] : peers) control->setPeer(nullptr);
}

void HeadlessToolkit::formCreated(Form& form, const FormDesign&) {
  auto& peers = peers_[&form];
  for (Control* control : form.controls())
    if (auto* timer = dynamic_cast<Timer*>(control); timer != nullptr && timers_)
      peers.emplace_back(control, timers_(*timer));
}

void HeadlessToolkit::formDestroyed(Form& form) {
  const auto found = peers_.find(&form);
  if (found == peers_.end()) return;
  for (auto& [control, peer] : found->second) control->setPeer(nullptr);
  peers_.erase(found);
}

}  // namespace bh
