#include "platform/qt/QtTimerPeer.h"

#include <QTimer>
#include <cstdlib>
#include <string>

namespace bh {

std::optional<int> QtTimerPeer::TestPeriod() {
  const char* value = std::getenv("BROWNHORN_TEST_TIMER_MS");
  if (value == nullptr) return std::nullopt;
  try {
    const int ms = std::stoi(value);
    if (ms >= 10) return ms;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

QtTimerPeer::QtTimerPeer(Timer& timer, QObject* parent) : QtControlPeer(timer), timer_(new QTimer(parent)) {
  timer_->setInterval(TestPeriod().value_or(timer.intervalMs()));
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

void QtTimerPeer::detached() { timer_->stop(); }

}  // namespace bh
