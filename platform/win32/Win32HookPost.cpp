// A post hook through WinHTTP's asynchronous API: the job's thread waits for the answer
// or for its cut, and closes the request either way.
#include <windows.h>
#include <winhttp.h>

#include <mutex>
#include <string>

#include "platform/AppInfo.h"
#include "platform/win32/CuttableHookJob.h"
#include "platform/win32/Win32HookJobs.h"
#include "platform/win32/Win32Text.h"

#ifndef WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY
// Supplied for SDK headers that do not define this access type. Older systems refuse it in
// WinHttpOpen, and run() then falls back to the default proxy setting.
#define WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY 4
#endif
#ifndef WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT
#define WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT 7
#endif

namespace bh {

namespace {

using Kind = HookOutcome::Kind;

// What the WinHTTP callback and the job's thread share for one request. Both events are
// manual-reset, so one that is set before the wait begins is still seen. The callback writes error
// or status first and then sets answered; the job reads them only after that event.
struct Exchange {
  HANDLE answered = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE closed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DWORD error = 0;
  DWORD status = 0;
  ~Exchange() {
    if (answered != nullptr) CloseHandle(answered);
    if (closed != nullptr) CloseHandle(closed);
  }
};

// Runs on WinHTTP's threads and drives the request step by step: a completed send starts the
// receive, and the arriving headers give the status code, so the response body is not read. A
// reported failure also sets answered, so that the job wakes at once.
void CALLBACK OnNotification(HINTERNET handle, DWORD_PTR context, DWORD status, LPVOID info,
                             DWORD) {
  auto* exchange = reinterpret_cast<Exchange*>(context);
  // The session and the connection share this callback but carry no context, so their
  // notifications stop here.
  if (exchange == nullptr) return;
  switch (status) {
    case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
      if (!WinHttpReceiveResponse(handle, nullptr)) {
        exchange->error = GetLastError();
        SetEvent(exchange->answered);
      }
      break;
    case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE: {
      DWORD code = 0, size = sizeof(code);
      WinHttpQueryHeaders(handle, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                          WINHTTP_HEADER_NAME_BY_INDEX, &code, &size, WINHTTP_NO_HEADER_INDEX);
      exchange->status = code;
      SetEvent(exchange->answered);
      break;
    }
    case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
      exchange->error = info != nullptr ? static_cast<WINHTTP_ASYNC_RESULT*>(info)->dwError
                                        : ERROR_WINHTTP_INTERNAL_ERROR;
      SetEvent(exchange->answered);
      break;
    case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING:
      SetEvent(exchange->closed);
      break;
    default:
      break;
  }
}

HookOutcome OutcomeOfError(DWORD error) {
  switch (error) {
    case ERROR_WINHTTP_CANNOT_CONNECT:
      return {Kind::Refused, 0, {}, {}};
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
      return {Kind::HostNotFound, 0, {}, {}};
    case ERROR_WINHTTP_SECURE_FAILURE:
    case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
    case ERROR_WINHTTP_SECURE_INVALID_CA:
    case ERROR_WINHTTP_SECURE_INVALID_CERT:
    case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
    case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
    case ERROR_WINHTTP_SECURE_CERT_REVOKED:
      return {Kind::SecureFailure, 0, {}, {}};
    case ERROR_WINHTTP_TIMEOUT:
      return {Kind::TimedOut, 0, {}, {}};
    default:
      return {Kind::Failed, 0, "WinHTTP error " + std::to_string(error), {}};
  }
}

class PostJob final : public CuttableHookJob {
 public:
  PostJob(HookPost post, std::chrono::milliseconds limit) : post_(std::move(post)), limit_(limit) {}

  HookOutcome run() override {
    const std::wstring url = WideFromUtf8(post_.url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof(parts);
    parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength =
        static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(url.c_str(), 0, 0, &parts) || parts.dwHostNameLength == 0 ||
        (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS))
      return {Kind::Failed, 0, "not a valid URL", {}};
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
    path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (path.empty() || path.front() == L'?') path.insert(0, 1, L'/');

    const std::wstring agent =
        WideFromUtf8(std::string(app::kName) + '/' + app::kVersion + " (" + app::kEdition + ')');
    HINTERNET session =
        WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                    WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC);
    if (session == nullptr)
      session = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                            WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC);
    if (session == nullptr) return OutcomeOfError(GetLastError());
    WinHttpSetStatusCallback(session, &OnNotification,
                             WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES,
                             0);
    const int timeout = static_cast<int>(limit_.count());
    WinHttpSetTimeouts(session, timeout, timeout, timeout, timeout);
    HINTERNET connection = WinHttpConnect(session, host.c_str(), parts.nPort, 0);
    HINTERNET request = nullptr;
    if (connection != nullptr)
      request =
          WinHttpOpenRequest(connection, L"POST", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                             WINHTTP_DEFAULT_ACCEPT_TYPES,
                             parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0);
    HookOutcome outcome{Kind::TimedOut, 0, {}, {}};
    auto* held = new Exchange;
    Exchange& exchange = *held;
    if (request == nullptr || exchange.answered == nullptr || exchange.closed == nullptr) {
      outcome = OutcomeOfError(GetLastError());
    } else {
      DWORD_PTR context = reinterpret_cast<DWORD_PTR>(&exchange);
      WinHttpSetOption(request, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof(context));
      DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
      WinHttpSetOption(request, WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof(policy));
      WinHttpSetTimeouts(request, timeout, timeout, timeout, timeout);
      DWORD answerTimeout = static_cast<DWORD>(timeout);
      WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &answerTimeout,
                       sizeof(answerTimeout));
      std::wstring headers;
      for (const auto& [name, value] : post_.headers)
        headers += WideFromUtf8(name + ": " + value + "\r\n");
      bool sending = false;
      {
        std::lock_guard lock(mutex_);
        sending = !cancelled_;
      }
      if (sending && !WinHttpSendRequest(request, headers.c_str(), static_cast<DWORD>(-1),
                                         post_.body.data(), static_cast<DWORD>(post_.body.size()),
                                         static_cast<DWORD>(post_.body.size()),
                                         reinterpret_cast<DWORD_PTR>(&exchange))) {
        outcome = OutcomeOfError(GetLastError());
      } else if (sending) {
        const HANDLE events[] = {exchange.answered, cut_};
        const DWORD waited = WaitForMultipleObjects(2, events, FALSE, static_cast<DWORD>(timeout));
        if (waited == WAIT_OBJECT_0) {
          if (exchange.error != 0) outcome = OutcomeOfError(exchange.error);
          else if (exchange.status >= 200 && exchange.status < 300)
            outcome = {Kind::Sent, 0, {}, {}};
          else outcome = {Kind::HttpStatus, static_cast<int>(exchange.status), {}, {}};
        }
      }
      WinHttpCloseHandle(request);
      // The exchange is the request's context until WinHTTP lets go of it; should it
      // never say so, a few bytes stay behind rather than be written after their end.
      if (sending && WaitForSingleObject(exchange.closed, 10000) != WAIT_OBJECT_0) held = nullptr;
    }
    delete held;
    if (connection != nullptr) WinHttpCloseHandle(connection);
    WinHttpCloseHandle(session);
    return outcome;
  }

 private:
  HookPost post_;
  std::chrono::milliseconds limit_;
};

}  // namespace

std::unique_ptr<HookJob> Win32HookPost(const HookPost& post, std::chrono::milliseconds limit) {
  return std::make_unique<PostJob>(post, limit);
}

}  // namespace bh
