/*
 * Drives a model timer from a QTimer: a timeout becomes a deliverTick, and refresh starts or stops
 * the QTimer to match the model's enabled state.
 */
#include "platform/qt/QtTimerPeer.h"

#include <QTimer>

namespace bh {

QtTimerPeer::QtTimerPeer(Timer& timer, QObject* parent, std::optional<int> testPeriodMs)
    : QtControlPeer(timer), timer_(new QTimer(parent)) {
  // Read once: refresh follows the enabled state, not the interval.
  timer_->setInterval(testPeriodMs.value_or(timer.intervalMs()));
  timer_->setTimerType(Qt::CoarseTimer);
  QObject::connect(timer_, &QTimer::timeout, timer_, [this] {
    if (auto* t = model<Timer>()) t->deliverTick();
  });
  refresh();
}

void QtTimerPeer::refresh() {
  const auto* timer = model<Timer>();
  if (timer == nullptr) return;
  // Enabling an enabled timer does not restart its period.
  if (timer->enabled() && !timer_->isActive()) timer_->start();
  if (!timer->enabled() && timer_->isActive()) timer_->stop();
}

// The QTimer belongs to its parent and may outlive the link to the model, so it is stopped here.
void QtTimerPeer::detached() { timer_->stop(); }

}  // namespace bh
