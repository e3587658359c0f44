/*
 * Opens a WebSocket to a local browser by sending an HTTP GET with the upgrade option, then lets
 * WinHTTP's callbacks fill a message queue that receive empties. The caller's thread and the
 * callbacks meet in one Channel, guarded by its mutex and woken through its condition variable.
 * Connect must see the handshake answered with status 101 before it marks the channel open and
 * starts the first read; each completed read then starts the next. A reference count keeps the
 * channel until the owner and the handles that carry it have let go.
 */
#include "platform/engines/render/win32/WinHttpWebSocket.h"

#include <windows.h>
#include <winhttp.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace bh {

namespace {

constexpr std::chrono::seconds kSendTimeout{10};

std::string Reason(const char* step, DWORD error) {
  return std::string(step) + " failed (error " + std::to_string(error) + ")";
}

}  // namespace

// Alive while the owner or a WinHTTP handle that carries it as context is: a callback
// may still arrive after the owner has let go.
struct WinHttpWebSocket::Channel {
  enum class Handshake { Pending, Answered, Failed };

  // Starts at 1 for the owner; the request and the socket handle add one each, so it is 3 just
  // after the upgrade and 2 once the request has closed.
  std::atomic<int> references{1};
  // Held while an operation is started on socket, so close() cannot close it meanwhile;
  // recursive because WinHTTP may complete an operation inside the call that starts it.
  std::recursive_mutex mutex;
  // The _any kind is needed to wait on a recursive mutex. A wait gives up one level of locking, so
  // a waiting thread must hold the mutex just once, or callbacks could not get in to change the
  // state.
  std::condition_variable_any changed;
  HINTERNET session = nullptr, connection = nullptr, request = nullptr, socket = nullptr;
  bool closing = false;  // no operation starts any more
  bool open = false;
  Handshake handshake = Handshake::Pending;
  // The first failure code; lost leaves it alone once it is nonzero, so a follow-up error does not
  // hide the cause.
  DWORD error = 0;
  // Target of the one read in flight, 65536 bytes; its content is copied into partial before the
  // next read may overwrite it.
  std::vector<char> buffer = std::vector<char>(1 << 16);
  std::string partial;
  std::deque<std::string> messages;
  // WinHTTP reads from this string until the write completes, so send replaces it only when no
  // write is pending.
  std::string sending;
  bool sendPending = false;

  void release() {
    // fetch_sub gives the count before the subtraction: from 2 the channel stays, from 1 it
    // deletes itself. A caller without another reference must not touch it afterwards.
    if (references.fetch_sub(1) == 1) delete this;
  }

  void handshakeEnded(Handshake outcome, DWORD code) {
    std::lock_guard lock(mutex);
    // A request error after the upgrade comes through here too and must not undo Answered.
    if (handshake == Handshake::Pending) {
      handshake = outcome;
      error = code;
    }
    changed.notify_all();
  }

  // Clears sendPending as well as open, so a send waiting for its write wakes and reports failure
  // instead of sitting out its timeout.
  void lost(DWORD code) {
    std::lock_guard lock(mutex);
    open = false;
    sendPending = false;
    if (error == 0) error = code;
    changed.notify_all();
  }

  // Starts the next read; the lock keeps close() from closing the handle meanwhile.
  void readNext() {
    std::lock_guard lock(mutex);
    if (closing || !open) return;
    const DWORD result = WinHttpWebSocketReceive(
        socket, buffer.data(), static_cast<DWORD>(buffer.size()), nullptr, nullptr);
    if (result != NO_ERROR) lost(result);
  }

  void read(const WINHTTP_WEB_SOCKET_STATUS& status) {
    {
      std::lock_guard lock(mutex);
      if (status.eBufferType == WINHTTP_WEB_SOCKET_CLOSE_BUFFER_TYPE)
        return lost(ERROR_WINHTTP_CONNECTION_ERROR);
      // Checked before appending, so partial stays within the limit however many fragments a
      // message is split into.
      if (partial.size() + status.dwBytesTransferred > kProtocolMessageLimit)
        return lost(ERROR_NOT_ENOUGH_MEMORY);
      partial.append(buffer.data(), status.dwBytesTransferred);
      // Fragment types only add to partial: a text message in three pieces comes as two fragments
      // and then one UTF8_MESSAGE piece, which completes it.
      if (status.eBufferType == WINHTTP_WEB_SOCKET_UTF8_MESSAGE_BUFFER_TYPE ||
          status.eBufferType == WINHTTP_WEB_SOCKET_BINARY_MESSAGE_BUFFER_TYPE) {
        messages.push_back(std::move(partial));
        partial.clear();
        changed.notify_all();
      }
    }
    readNext();
  }

  void written() {
    std::lock_guard lock(mutex);
    sendPending = false;
    changed.notify_all();
  }
};

namespace {

using Channel = WinHttpWebSocket::Channel;

// Runs on WinHTTP's threads, or inside the call that started an operation. Session and connection
// get no context, so their events arrive with a null channel and are dropped.
void CALLBACK OnSocketEvent(HINTERNET handle, DWORD_PTR context, DWORD status, LPVOID info, DWORD) {
  auto* channel = reinterpret_cast<Channel*>(context);
  if (channel == nullptr) return;
  const DWORD failure =
      info != nullptr ? static_cast<const WINHTTP_ASYNC_RESULT*>(info)->dwError : 0;
  switch (status) {
    case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
      if (!WinHttpReceiveResponse(handle, nullptr))
        channel->handshakeEnded(Channel::Handshake::Failed, GetLastError());
      break;
    case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
      channel->handshakeEnded(Channel::Handshake::Answered, 0);
      break;
    case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
      // The request's errors end the handshake; the socket's end the connection.
      channel->handshakeEnded(Channel::Handshake::Failed, failure);
      channel->lost(failure);
      break;
    case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
      if (info != nullptr) channel->read(*static_cast<const WINHTTP_WEB_SOCKET_STATUS*>(info));
      break;
    case WINHTTP_CALLBACK_STATUS_WRITE_COMPLETE:
      channel->written();
      break;
    case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING:
      channel->release();
      break;
    default:
      break;
  }
}

// Hands the channel to a handle as its context; the handle's closing gives it back.
bool Attach(HINTERNET handle, Channel* channel) {
  auto context = reinterpret_cast<DWORD_PTR>(channel);
  if (!WinHttpSetOption(handle, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof(context)))
    return false;
  // Counted only once the option is set: without the context no closing event would reach the
  // channel to give the reference back.
  channel->references.fetch_add(1);
  return true;
}

}  // namespace

std::unique_ptr<WinHttpWebSocket> WinHttpWebSocket::Connect(int port, const std::string& path,
                                                            std::chrono::milliseconds timeout,
                                                            std::string& problem) {
  auto* channel = new Channel;
  std::unique_ptr<WinHttpWebSocket> socket(new WinHttpWebSocket(channel));
  // The browser is on this machine: no proxy may stand between.
  channel->session = WinHttpOpen(L"Brownhorn", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                 WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC);
  if (channel->session == nullptr) {
    problem = Reason("WinHttpOpen", GetLastError());
    return nullptr;
  }
  // Set on the session before any other handle exists, since handles made from it inherit the
  // callback.
  WinHttpSetStatusCallback(channel->session, &OnSocketEvent,
                           WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES,
                           0);
  channel->connection =
      WinHttpConnect(channel->session, L"127.0.0.1", static_cast<INTERNET_PORT>(port), 0);
  const std::wstring object(path.begin(), path.end());
  if (channel->connection != nullptr)
    channel->request = WinHttpOpenRequest(channel->connection, L"GET", object.c_str(), nullptr,
                                          WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, 0);
  if (channel->request == nullptr || !Attach(channel->request, channel) ||
      !WinHttpSetOption(channel->request, WINHTTP_OPTION_UPGRADE_TO_WEB_SOCKET, nullptr, 0)) {
    problem = Reason("opening the DevTools connection", GetLastError());
    return nullptr;
  }
  const int ms = static_cast<int>(timeout.count());
  WinHttpSetTimeouts(channel->request, ms, ms, ms, ms);
  if (!WinHttpSendRequest(channel->request, WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                          WINHTTP_NO_REQUEST_DATA, 0, 0, reinterpret_cast<DWORD_PTR>(channel))) {
    problem = Reason("connecting to the browser", GetLastError());
    return nullptr;
  }
  // Declared after socket, so on an early return it unlocks before socket's destructor calls
  // close.
  std::unique_lock lock(channel->mutex);
  if (!channel->changed.wait_for(
          lock, timeout, [&] { return channel->handshake != Channel::Handshake::Pending; })) {
    problem = "the browser did not answer the DevTools connection in time";
    return nullptr;
  }
  if (channel->handshake == Channel::Handshake::Failed) {
    problem = Reason("connecting to the browser", channel->error);
    return nullptr;
  }
  DWORD status = 0, size = sizeof(status);
  WinHttpQueryHeaders(channel->request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                      WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
  // 101 is HTTP's Switching Protocols. A failed query leaves status at 0, which is refused here as
  // well.
  if (status != 101) {
    problem = "the browser refused the DevTools connection (HTTP " + std::to_string(status) + ")";
    return nullptr;
  }
  channel->references.fetch_add(1);  // the socket handle's
  channel->socket =
      WinHttpWebSocketCompleteUpgrade(channel->request, reinterpret_cast<DWORD_PTR>(channel));
  if (channel->socket == nullptr) {
    // No socket handle exists to give this reference back; the owner's own still keeps the channel
    // alive.
    channel->release();
    problem = Reason("WinHttpWebSocketCompleteUpgrade", GetLastError());
    return nullptr;
  }
  WinHttpCloseHandle(channel->request);
  channel->request = nullptr;
  channel->open = true;
  lock.unlock();
  channel->readNext();
  return socket;
}

WinHttpWebSocket::~WinHttpWebSocket() {
  close();
  channel_->release();
}

bool WinHttpWebSocket::send(const std::string& message) {
  std::unique_lock lock(channel_->mutex);
  if (channel_->closing || !channel_->open) return false;
  // One send at a time, its buffer kept until it has gone.
  channel_->changed.wait(lock, [&] { return !channel_->sendPending || !channel_->open; });
  // The wait released the mutex, so a close or a loss may have come in between.
  if (channel_->closing || !channel_->open) return false;
  channel_->sending = message;
  channel_->sendPending = true;
  const DWORD result =
      WinHttpWebSocketSend(channel_->socket, WINHTTP_WEB_SOCKET_UTF8_MESSAGE_BUFFER_TYPE,
                           channel_->sending.data(), static_cast<DWORD>(channel_->sending.size()));
  if (result != NO_ERROR) {
    channel_->lost(result);
    return false;
  }
  // A browser that stops reading would hold the render past its cap: the connection ends.
  if (!channel_->changed.wait_for(lock, kSendTimeout,
                                  [&] { return !channel_->sendPending || !channel_->open; }))
    channel_->lost(ERROR_WINHTTP_TIMEOUT);
  return channel_->open;
}

std::optional<std::string> WinHttpWebSocket::receive(std::chrono::milliseconds timeout) {
  std::unique_lock lock(channel_->mutex);
  channel_->changed.wait_for(lock, timeout,
                             [&] { return !channel_->messages.empty() || !channel_->open; });
  // Tests the queue alone: messages that came before a loss are still handed out, one per call,
  // after open has turned false.
  if (channel_->messages.empty()) return std::nullopt;
  std::string message = std::move(channel_->messages.front());
  channel_->messages.pop_front();
  return message;
}

bool WinHttpWebSocket::open() const {
  std::lock_guard lock(channel_->mutex);
  return channel_->open;
}

void WinHttpWebSocket::close() {
  HINTERNET handles[4];
  {
    std::lock_guard lock(channel_->mutex);
    if (channel_->closing) return;
    channel_->closing = true;
    channel_->open = false;
    channel_->sendPending = false;
    channel_->changed.notify_all();
    handles[0] = channel_->socket;
    handles[1] = channel_->request;
    handles[2] = channel_->connection;
    handles[3] = channel_->session;
    // Taken out under the lock, so no operation can start on a handle about to be closed.
    channel_->socket = channel_->request = channel_->connection = channel_->session = nullptr;
  }
  // Outside the lock: closing cancels what is pending, and its callbacks take the lock.
  for (HINTERNET handle : handles)
    if (handle != nullptr) WinHttpCloseHandle(handle);
}

}  // namespace bh
