#pragma once
#include <QObject>
#include <functional>

class QSocketNotifier;
class QSessionManager;

namespace bh {

// The end of the session reaches the program as SIGTERM or SIGHUP (a logout, a shutdown,
// a closed terminal; SIGINT too, from a terminal's Ctrl+C) or as the session manager's
// request to save: each raises Ending once, on the event loop, where the program saves
// as its Exit does and ends.
class SessionEnd final : public QObject {
  Q_OBJECT

 public:
  explicit SessionEnd(std::function<void()> ending);
  ~SessionEnd() override;
  SessionEnd(const SessionEnd&) = delete;
  SessionEnd& operator=(const SessionEnd&) = delete;

 private:
  void end();

  std::function<void()> ending_;
  QSocketNotifier* notifier_ = nullptr;
  bool ended_ = false;
};

}  // namespace bh
