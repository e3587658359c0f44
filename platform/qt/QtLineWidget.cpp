/*
 * Paints a diagonal in one colour and lets mouse events through to what lies beneath.
 */
#include "platform/qt/QtLineWidget.h"

#include <QPainter>

namespace bh {

QtLineWidget::QtLineWidget(QWidget* parent, QColor color, bool falling)
    : QWidget(parent), color_(color), falling_(falling) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QtLineWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(color_);
  // The last pixel is size minus one: a width of 100 ends at x = 99.
  const int right = width() - 1, bottom = height() - 1;
  if (falling_) painter.drawLine(0, 0, right, bottom);
  else painter.drawLine(0, bottom, right, 0);
}

}  // namespace bh
