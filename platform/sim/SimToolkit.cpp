#include "platform/sim/SimToolkit.h"

#include "platform/sim/Json.h"

namespace bh::sim {

SimToolkit::~SimToolkit() = default;

void SimToolkit::formCreated(Form& form, const FormDesign& design) {
  form.setHandle(design.name == "frmBrownhorn" ? 0x10001 : 0x10002);
  auto peer = std::make_unique<SimFormPeer>(form, events_, design.name == "frmBrownhorn");
  form.setPeer(peer.get());
  peers_[&form] = std::move(peer);
}

void SimToolkit::formDestroyed(Form& form) {
  const auto it = peers_.find(&form);
  if (it == peers_.end()) return;
  const bool isMain = it->second->isMain();
  peers_.erase(it);
  if (!isMain) events_.emit(R"({"event":"about","open":false})");
}

void SimToolkit::setHelpFile(const Text& path) {
  events_.emit(R"({"event":"helpfile","path":)" + JsonString(path) + "}");
}

}  // namespace bh::sim
