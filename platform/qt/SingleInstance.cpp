#include "platform/qt/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace bh {

namespace {

constexpr char kShowRequest[] = "show\n";
constexpr char kShown[] = "shown\n";
// The running copy may still be loading its window, or showing a box of Form_Load.
constexpr auto kHandOverPatience = std::chrono::seconds(10);

// A folder of this user's, private to them: the runtime folder of the session, else one
// of our own in the temporary folder. Empty when it is not safely ours.
std::string PrivateFolder(bool runtimeFolder) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string dir = runtimeFolder && runtime != nullptr && runtime[0] == '/'
                        ? std::string(runtime) + "/brownhorn"
                        : "/tmp/brownhorn-" + std::to_string(getuid());
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
  struct stat st {};
  if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
      (st.st_mode & 0077) != 0)
    return {};
  return dir;
}

bool SameUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

// One exchange with the running copy; true once it has answered that its window shows.
bool AskToShow(const std::string& path) {
  sockaddr_un address{};
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool shown = false;
  timeval timeout{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
      SameUser(fd) &&
      send(fd, kShowRequest, std::strlen(kShowRequest), MSG_NOSIGNAL) ==
          static_cast<ssize_t>(std::strlen(kShowRequest))) {
    std::string reply;
    char c = 0;
    while (reply.size() < 16 && recv(fd, &c, 1, 0) == 1) {
      reply += c;
      if (c == '\n') break;
    }
    shown = reply == kShown;
  }
  close(fd);
  return shown;
}

}  // namespace

std::string SingleInstance::LockPath(const std::string& socketPath) {
  return socketPath.substr(0, socketPath.size() - std::strlen(".sock")) + ".lock";
}

std::string SingleInstance::SocketPath(const std::string& folder) {
  std::error_code error;
  const auto canonical = std::filesystem::canonical(folder, error);
  const std::string key = error ? folder : canonical.string();
  const std::string name =
      QCryptographicHash::hash(QByteArray::fromStdString(key), QCryptographicHash::Sha256)
          .toHex()
          .left(24)
          .toStdString() +
      ".sock";
  // A socket's path is short (sockaddr_un): a long runtime folder gives way to /tmp.
  for (const bool runtimeFolder : {true, false}) {
    const std::string dir = PrivateFolder(runtimeFolder);
    if (!dir.empty() && dir.size() + 1 + name.size() < sizeof(sockaddr_un::sun_path))
      return dir + "/" + name;
  }
  return {};
}

SingleInstance::SingleInstance(const std::string& folder) : socketPath_(SocketPath(folder)) {
  // A file of the user's own beside the socket, not the shared folder: another user who
  // locks a system-wide install's folder must not keep this one from starting.
  if (socketPath_.empty()) {
    outcome_ = Outcome::First;  // no private folder: there is nothing to share either
    return;
  }
  lockFd_ = open(LockPath(socketPath_).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  struct stat st {};
  if (lockFd_ < 0 || fstat(lockFd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid() ||
      flock(lockFd_, LOCK_EX | LOCK_NB) == 0) {
    outcome_ = Outcome::First;
    return;
  }
  close(lockFd_);
  lockFd_ = -1;
  const auto deadline = std::chrono::steady_clock::now() + kHandOverPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    if (AskToShow(socketPath_)) {
      outcome_ = Outcome::HandedOver;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

SingleInstance::~SingleInstance() {
  if (server_ != nullptr) server_->close();
  if (lockFd_ >= 0) close(lockFd_);
}

void SingleInstance::listen() {
  if (outcome_ != Outcome::First || server_ != nullptr || socketPath_.empty()) return;
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // Only the holder of the lock listens, so a socket already there is a crashed copy's.
  QLocalServer::removeServer(QString::fromStdString(socketPath_));
  if (!server_->listen(QString::fromStdString(socketPath_))) return;
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::answer);
  // Closed while the event loop still runs: the socket goes with the program.
  connect(qApp, &QCoreApplication::aboutToQuit, server_, &QLocalServer::close);
}

void SingleInstance::answer() {
  while (QLocalSocket* client = server_->nextPendingConnection()) {
    connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    if (!SameUser(static_cast<int>(client->socketDescriptor()))) {
      client->abort();
      continue;
    }
    connect(client, &QLocalSocket::readyRead, client, [this, client] {
      if (!client->canReadLine()) {
        if (client->bytesAvailable() > 64) client->abort();
        return;
      }
      const QByteArray line = client->readLine();
      if (line == kShowRequest) {
        if (ShowRequested) ShowRequested();
        client->write(kShown);
        client->flush();
      }
      client->disconnectFromServer();
    });
  }
}

}  // namespace bh
