#include "platform/qt/QtMenuBuilder.h"

#include "platform/Catalogue.h"

#include <QMenu>
#include <QMenuBar>
#include <map>

#include "platform/desktop/AccessKeys.h"
#include "platform/controls/MenuItem.h"
#include "platform/qt/QtFormWindow.h"
#include "platform/qt/QtMenuItemPeer.h"
#include "platform/qt/QtText.h"

namespace bh {

void QtMenuBuilder::build() {
  if (design_.menus.empty()) return;
  const auto buttonKeys = ControlAccessKeys(design_);
  QMenuBar* bar = window_.menuBar();
  std::map<std::string, QMenu*> menus;
  for (const auto& m : design_.menus) {
    auto* model = dynamic_cast<MenuItem*>(form_.find(m.name));
    QAction* action = nullptr;
    bool keepKey = true;
    if (m.parent.empty()) {
      QMenu* menu = bar->addMenu(ToQString(Tr(m.caption)));
      menus[m.name] = menu;
      action = menu->menuAction();
      const auto key = AccessKey(Tr(m.caption));
      keepKey = !key || !buttonKeys.contains(*key);
      if (!keepKey) menu->setTitle(ToQString(WithoutAccessKey(Tr(m.caption))));
    } else {
      const auto parent = menus.find(m.parent);
      if (parent == menus.end()) continue;
      if (m.caption == u"-") {
        parent->second->addSeparator();
        continue;
      }
      action = parent->second->addAction(ToQString(Tr(m.caption)));
    }
    if (model != nullptr) window_.adopt(std::make_unique<QtMenuItemPeer>(*model, action, keepKey));
  }
}

}  // namespace bh
