/*
 * Turns a left release inside the label into a click; dragging off before the release cancels it,
 * and an unset callback is skipped.
 */
#include "platform/qt/QtLinkLabel.h"

#include <QMouseEvent>

namespace bh {

QtLinkLabel::QtLinkLabel(QWidget* parent) : QLabel(parent) { setCursor(Qt::PointingHandCursor); }

void QtLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && clicked)
    clicked();
}

}  // namespace bh
