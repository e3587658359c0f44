#pragma once
#include <optional>

#include "platform/qt/QtControlPeer.h"
#include "platform/controls/Timer.h"

class QObject;
class QTimer;

namespace bh {

// The tick timer. A test period, for tests only, replaces the model's so that a test
// need not wait 30 s per tick; the logic never sees the difference.
class QtTimerPeer final : public QtControlPeer {
 public:
  QtTimerPeer(Timer& timer, QObject* parent, std::optional<int> testPeriodMs);
  void refresh() override;

 private:
  void detached() override;

  QTimer* timer_;
};

}  // namespace bh
