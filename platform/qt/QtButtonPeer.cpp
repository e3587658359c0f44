#include "platform/qt/QtButtonPeer.h"

#include "platform/Catalogue.h"

#include <QPushButton>

#include "platform/qt/DesignColours.h"
#include "platform/qt/QtText.h"

namespace bh {

QtButtonPeer::QtButtonPeer(CommandButton& button, QPushButton* widget, bool hasFaceColor)
    : QtControlPeer(button), widget_(widget), hasFaceColor_(hasFaceColor) {
  QObject::connect(widget_, &QPushButton::clicked, widget_, [this] {
    if (auto* b = model<CommandButton>()) b->userClick();
  });
  refresh();
}

void QtButtonPeer::refresh() {
  const auto* button = model<CommandButton>();
  if (button == nullptr) return;
  const QString caption = ToQString(Tr(button->caption()));
  if (widget_->text() != caption) widget_->setText(caption);
  widget_->setEnabled(button->enabled());
  if (hasFaceColor_ && !DesktopColours() && button->backColor() != shownColor_) {
    // A style sheet, since a style may ignore the palette's button colour.
    shownColor_ = button->backColor();
    const QString face = FromBgr(shownColor_).name();
    // The caption's colour goes with the face, not with the desktop's palette.
    widget_->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; border: 2px outset %1; color: %2; }"
                       "QPushButton:disabled { color: %3; }"
                       "QPushButton:pressed { border-style: inset; }"
                       "QPushButton:focus { border-color: #404040; }")
            .arg(face, DesignButtonText().name(), DesignDisabledButtonText().name()));
  }
}

}  // namespace bh
