#include "platform/qt/CaretBlinkTimeout.h"

#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

namespace bh {

CaretBlinkTimeout::CaretBlinkTimeout(int timeoutMs, QObject* parent)
    : QObject(parent), flashTime_(QGuiApplication::styleHints()->cursorFlashTime()) {
  quiet_.setSingleShot(true);
  quiet_.setInterval(timeoutMs);
  connect(&quiet_, &QTimer::timeout, this, [this] { setBlinking(false); });
  qApp->installEventFilter(this);
  quiet_.start();
}

CaretBlinkTimeout::~CaretBlinkTimeout() { qApp->removeEventFilter(this); }

bool CaretBlinkTimeout::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::FocusIn:
      setBlinking(true);
      quiet_.start();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

void CaretBlinkTimeout::setBlinking(bool on) {
  if (on == blinking_) return;
  blinking_ = on;
  // A flash time of 0 keeps the caret shown, without a timer.
  QGuiApplication::styleHints()->setCursorFlashTime(on ? flashTime_ : 0);
}

}  // namespace bh
