#pragma once
#include <QObject>
#include <functional>
#include <string>

class QLocalServer;

namespace bh {

// One running copy per program folder and user: a file beside the socket, named after the
// folder, is locked for the life of the process (so a crash frees it), and a later start in
// the same folder asks the running copy, over a socket in the user's runtime folder, to
// bring its window to the front.
// Copies in other folders have locks and sockets of their own and run side by side.
class SingleInstance final : public QObject {
  Q_OBJECT

 public:
  enum class Outcome {
    First,       // this process holds the lock: go on and start
    HandedOver,  // the running copy has shown its window: end with status 0
    NoAnswer,    // another process holds the lock and did not answer
  };

  // Takes the lock or, when another copy holds it, hands over to that copy.
  // Needs no display and no application object.
  explicit SingleInstance(const std::string& folder);
  ~SingleInstance() override;
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  Outcome outcome() const { return outcome_; }

  // From now on a later start raises ShowRequested; call once the window exists.
  void listen();
  std::function<void()> ShowRequested;

  // The socket of the copy in folder, for this user.
  static std::string SocketPath(const std::string& folder);
  // The lock file that goes with that socket.
  static std::string LockPath(const std::string& socketPath);

 private:
  void answer();

  std::string socketPath_;
  int lockFd_ = -1;
  Outcome outcome_ = Outcome::NoAnswer;
  QLocalServer* server_ = nullptr;
};

}  // namespace bh
