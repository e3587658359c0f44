/*
 * Listens on a loopback port that the system picks, reads one HTTP request from each connection,
 * records it and sends a fixed answer chosen by path. The constructor starts an accepting thread,
 * which gives each connection its own thread running serve. These threads share the recorded
 * requests, the thread list and the stop signal under one mutex. The destructor raises the signal,
 * ends the accepting thread and then joins the connection threads, so that none outlives the
 * object.
 */
#include "tests/hooks/HookServer.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
using Socket = SOCKET;
#define CloseSocket closesocket
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
using Socket = int;
#define CloseSocket close
#endif

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

namespace bh::test {

namespace {

#ifdef _WIN32
// Built during static initialisation, before main, because Winsock refuses socket calls until
// WSAStartup has run.
struct WinsockStarted {
  WinsockStarted() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
  }
} const winsock;
#endif

// The zeroed address asks for port 0, which lets the system choose a free one; getsockname then
// reads back which it was.
Socket Bound(int& port) {
  const Socket s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("the hook server cannot bind");
  port = ntohs(address.sin_port);
  return s;
}

void SendAll(Socket s, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const int n = send(s, bytes.data() + done, static_cast<int>(bytes.size() - done), 0);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

HookServer::HookServer() {
  // The port is known and listening before the thread starts, so clients can connect as soon as
  // the constructor returns.
  const Socket s = Bound(port_);
  if (listen(s, 16) != 0) throw std::runtime_error("the hook server cannot listen");
  listener_ = static_cast<intptr_t>(s);
  acceptor_ = std::thread([this] {
    while (!stopping_) {
      const Socket c = accept(static_cast<Socket>(listener_), nullptr, nullptr);
#ifdef _WIN32
      if (c == INVALID_SOCKET) break;
#else
      if (c < 0) break;
#endif
      std::lock_guard lock(mutex_);
      connections_.emplace_back([this, c] { serve(static_cast<intptr_t>(c)); });
    }
  });
}

HookServer::~HookServer() {
  {
    // Under the mutex, so that a /hang thread cannot miss the wake-up between testing stopping_
    // and going to sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
    stopped_.notify_all();
  }
#ifdef _WIN32
  closesocket(static_cast<Socket>(listener_));
#else
  // On Linux, close alone does not wake a thread blocked in accept; shutdown makes accept fail,
  // which ends the loop.
  shutdown(static_cast<Socket>(listener_), SHUT_RDWR);
  close(static_cast<Socket>(listener_));
#endif
  acceptor_.join();
  std::vector<std::thread> connections;
  {
    std::lock_guard lock(mutex_);
    // Moved out so that the joins run without the lock, which serve needs in order to finish. The
    // acceptor has ended, so the list can no longer grow.
    connections = std::move(connections_);
  }
  for (auto& t : connections) t.join();
}

int HookServer::ClosedPort() {
  int port = 0;
  CloseSocket(Bound(port));
  return port;
}

std::string HookServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<ReceivedRequest> HookServer::received() {
  std::lock_guard lock(mutex_);
  return received_;
}

void HookServer::serve(intptr_t connection) {
  const auto s = static_cast<Socket>(connection);
  std::string bytes;
  char buffer[4096];
  size_t headerEnd = std::string::npos;
  size_t length = 0;
  ReceivedRequest request;
  while (true) {
    // Tested before recv, since a client that has sent everything waits for its answer and sends
    // no more. With the headers ending at 100 and a length of 46, the request is complete at 150
    // bytes.
    if (headerEnd != std::string::npos && bytes.size() >= headerEnd + 4 + length) break;
    const int n = recv(s, buffer, sizeof(buffer), 0);
    if (n <= 0) {
      CloseSocket(s);
      return;
    }
    bytes.append(buffer, static_cast<size_t>(n));
    if (headerEnd == std::string::npos &&
        (headerEnd = bytes.find("\r\n\r\n")) != std::string::npos) {
      const std::string head = bytes.substr(0, headerEnd);
      size_t lineEnd = head.find("\r\n");
      const std::string first = head.substr(0, lineEnd);
      const size_t space = first.find(' ');
      request.method = first.substr(0, space);
      // In "POST /ok HTTP/1.1" the spaces are at 4 and 8, so the path is the 3 characters from 5.
      request.path = first.substr(space + 1, first.find(' ', space + 1) - space - 1);
      while (lineEnd != std::string::npos) {
        const size_t next = head.find("\r\n", lineEnd + 2);
        const std::string line = head.substr(
            lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
        const size_t colon = line.find(':');
        if (colon != std::string::npos) {
          std::string name = line.substr(0, colon);
          std::transform(name.begin(), name.end(), name.begin(),
                         [](unsigned char c) { return std::tolower(c); });
          size_t v = colon + 1;
          while (v < line.size() && line[v] == ' ') ++v;
          request.headers[name] = line.substr(v);
        }
        lineEnd = next;
      }
      if (request.headers.count("content-length"))
        length = std::stoul(request.headers["content-length"]);
    }
  }
  request.body = bytes.substr(headerEnd + 4, length);
  // Kept because request is moved away next. Recording comes before the answer, so a client that
  // has its answer finds its request in received().
  const std::string path = request.path;
  {
    std::lock_guard lock(mutex_);
    received_.push_back(std::move(request));
  }
  if (path == "/hang") {
    std::unique_lock lock(mutex_);
    stopped_.wait(lock, [&] { return stopping_.load(); });
  } else {
    const char* status = path == "/ok"      ? "200 OK"
                         : path == "/moved" ? "302 Found"
                                            : "500 Internal Server Error";
    SendAll(s, std::string("HTTP/1.1 ") + status +
                   "\r\nLocation: /ok\r\nContent-Length: 2\r\nConnection: close\r\n\r\nno");
  }
  CloseSocket(s);
}

}  // namespace bh::test
