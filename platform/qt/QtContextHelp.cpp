#include "platform/qt/QtContextHelp.h"

#include <QShortcut>
#include <QWhatsThis>
#include <QWidget>

#include "platform/desktop/HelpTopics.h"
#include "platform/qt/QtText.h"

namespace bh {

void QtContextHelp::Install(QWidget& window) {
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &window);
  QObject::connect(f1, &QShortcut::activated, &window, [&window] {
    for (QWidget* w = window.focusWidget(); w != nullptr && w != &window; w = w->parentWidget()) {
      const int topic = w->property(kTopicProperty).toInt();
      if (topic == 0) continue;
      QWhatsThis::showText(w->mapToGlobal(w->rect().center()), ToQString(HelpTopicText(topic)), w);
      return;
    }
  });
}

}  // namespace bh
