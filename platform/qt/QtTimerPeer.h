#pragma once
#include <optional>

#include "platform/qt/QtControlPeer.h"
#include "platform/controls/Timer.h"

class QObject;
class QTimer;

namespace bh {

// The tick timer. BROWNHORN_TEST_TIMER_MS, for tests only, shortens its period so
// that a test need not wait 30 s per tick; the logic never sees the difference.
class QtTimerPeer final : public QtControlPeer {
 public:
  QtTimerPeer(Timer& timer, QObject* parent);
  void refresh() override;
  static std::optional<int> TestPeriod();

 private:
  void detached() override;

  QTimer* timer_;
};

}  // namespace bh
