#include "platform/engines/winhttp/WinHttpPageEngine.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Failure.h"
#include "platform/Catalogue.h"
#include "platform/engines/PageLoad.h"

#ifndef WINHTTP_OPTION_DECOMPRESSION
#define WINHTTP_OPTION_DECOMPRESSION 118
#define WINHTTP_DECOMPRESSION_FLAG_ALL 3
#endif
#ifndef WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY
#define WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY 4
#endif

namespace bh {

namespace {

constexpr UINT kNotification = WM_APP + 1;
constexpr UINT kEndLater = WM_APP + 2;
constexpr UINT_PTR kDeadline = 1;
constexpr wchar_t kWindowClass[] = L"BrownhornPageEngine";

std::wstring Widen(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

std::string Narrow(const std::wstring& ascii) {
  std::string out;
  for (const wchar_t c : ascii) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// Header values and addresses as the load policy keeps them, and back, unchanged.
std::string ToPolicy(const std::wstring& wide) { return ToUtf8(Text(wide.begin(), wide.end())); }

std::wstring FromPolicy(const std::string& utf8) {
  const Text text = FromUtf8(utf8);
  return std::wstring(text.begin(), text.end());
}

// As a user types it: an address without a scheme is an http address.
std::wstring WithScheme(const Text& address) {
  std::wstring url(address.begin(), address.end());
  while (!url.empty() && (url.front() == L' ' || url.front() == L'\t')) url.erase(0, 1);
  while (!url.empty() && (url.back() == L' ' || url.back() == L'\t')) url.pop_back();
  const size_t colon = url.find(L':');
  bool hasScheme = colon != std::wstring::npos && colon > 0 && url.find_first_of(L"/?#") > colon;
  if (hasScheme) {
    // "host:8080/path" is a host and a port, as a browser reads it, not a scheme.
    size_t digits = colon + 1;
    while (digits < url.size() && iswdigit(url[digits])) ++digits;
    const bool port =
        digits > colon + 1 && (digits == url.size() || wcschr(L"/?#", url[digits]) != nullptr);
    hasScheme = !port;
  }
  return hasScheme || url.empty() ? url : L"http://" + url;
}

// One request, alive until WinHTTP reports its handle closed: a read may still be
// filling its buffer after the engine has let go of it.
struct Request {
  HWND window = nullptr;
  HINTERNET connection = nullptr;
  HINTERNET handle = nullptr;
  std::vector<char> buffer = std::vector<char>(1 << 16);
};

struct Notification {
  Request* request;
  DWORD status;
  DWORD length;
  DWORD error;
};

void CALLBACK OnNotification(HINTERNET, DWORD_PTR context, DWORD status, LPVOID info,
                             DWORD length) {
  auto* request = reinterpret_cast<Request*>(context);
  if (request == nullptr) return;
  auto* n = new Notification{request, status, length, 0};
  if (status == WINHTTP_CALLBACK_STATUS_REQUEST_ERROR && info != nullptr)
    n->error = static_cast<WINHTTP_ASYNC_RESULT*>(info)->dwError;
  if (status == WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE && info != nullptr)
    n->length = *static_cast<DWORD*>(info);
  if (!PostMessageW(request->window, kNotification, 0, reinterpret_cast<LPARAM>(n))) {
    delete n;
    // The engine is gone; nobody else will free it.
    if (status == WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING) delete request;
  }
}

void Close(Request& request) {
  // Closing the request first: it is the one that carries the context.
  if (request.handle != nullptr) WinHttpCloseHandle(request.handle);
  if (request.connection != nullptr) WinHttpCloseHandle(request.connection);
}

}  // namespace

class WinHttpPageEngine::Loader final {
 public:
  explicit Loader(WinHttpPageEngine& engine) : engine_(engine), load_(engine.load_) {
    static const ATOM registered = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = &Loader::WindowProc;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = kWindowClass;
      return RegisterClassW(&wc);
    }();
    (void)registered;
    window_ = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), this);
    const std::wstring agent = Widen(PageLoad::UserAgent());
    session_ = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                           WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC);
    // Before Windows 8.1 the system's proxy settings are the default ones.
    if (session_ == nullptr)
      session_ = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                             WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC);
    if (session_ != nullptr)
      WinHttpSetStatusCallback(
          session_, &OnNotification,
          WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES, 0);
  }

  ~Loader() {
    detach();
    if (session_ != nullptr) WinHttpCloseHandle(session_);
    if (window_ != nullptr) DestroyWindow(window_);
  }

  void navigate(const Text& address) {
    if (session_ == nullptr || window_ == nullptr)
      throw Failure(Failure::kUnspecified, Tr(u"The page engine could not be started."));
    detach();
    const std::wstring url = WithScheme(address);
    load_.begin(ToPolicy(url));
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof(parts);
    parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength =
        static_cast<DWORD>(-1);
    if (url.empty() || !WinHttpCrackUrl(url.c_str(), 0, 0, &parts) ||
        (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) ||
        parts.dwHostNameLength == 0)
      return endLater(LoadFailure::BadAddress);
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
    path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (path.empty() || path.front() == L'?') path.insert(0, 1, L'/');

    auto* request = new Request{window_};
    request->connection = WinHttpConnect(session_, host.c_str(), parts.nPort, 0);
    const DWORD flags =
        WINHTTP_FLAG_REFRESH | (parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0);
    if (request->connection != nullptr)
      request->handle = WinHttpOpenRequest(request->connection, L"GET", path.c_str(), nullptr,
                                           WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, flags);
    DWORD_PTR context = reinterpret_cast<DWORD_PTR>(request);
    if (request->handle == nullptr ||
        !WinHttpSetOption(request->handle, WINHTTP_OPTION_CONTEXT_VALUE, &context,
                          sizeof(context))) {
      Close(*request);
      delete request;
      return endLater(LoadFailure::Unreachable);
    }
    configure(request->handle);
    std::wstring headers;
    for (const auto& [name, value] : load_.requestHeaders())
      headers += FromPolicy(name + ": " + value) + L"\r\n";
    url_ = url;
    status_ = 0;
    request_ = request;
    SetTimer(window_, kDeadline, static_cast<UINT>(load_.limits.timeout.count()), nullptr);
    if (!WinHttpSendRequest(request->handle, headers.c_str(), static_cast<DWORD>(-1),
                            WINHTTP_NO_REQUEST_DATA, 0, 0, context)) {
      detach();
      endLater(LoadFailure::Unreachable);
    }
  }

  // Halts the load in progress; it ends, with the document as it was.
  void stop() {
    if (!load_.busy()) return;
    detach();
    load_.halt();
    raise();
  }

  WinHttpPageEngine& engine_;
  PageLoad& load_;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Loader*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == kNotification) {
      auto* n = reinterpret_cast<Notification*>(lParam);
      const Notification copy = *n;
      delete n;
      if (self != nullptr) self->handle(copy);
      else if (copy.status == WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING) delete copy.request;
      return 0;
    }
    if (self != nullptr && message == kEndLater) {
      if (static_cast<unsigned>(wParam) == self->load_.generation() && self->pendingEnd_)
        self->fail(*std::exchange(self->pendingEnd_, std::nullopt));
      return 0;
    }
    if (self != nullptr && message == WM_TIMER && wParam == kDeadline) {
      KillTimer(window, kDeadline);
      if (self->request_ != nullptr) self->fail(LoadFailure::TimedOut);
      return 0;
    }
    if (message == WM_DESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    return DefWindowProcW(window, message, wParam, lParam);
  }

  void configure(HINTERNET handle) {
    DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_DISALLOW_HTTPS_TO_HTTP;
    WinHttpSetOption(handle, WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof(policy));
    DWORD redirects = static_cast<DWORD>(load_.limits.maxRedirects);
    WinHttpSetOption(handle, WINHTTP_OPTION_MAX_HTTP_AUTOMATIC_REDIRECTS, &redirects,
                     sizeof(redirects));
    DWORD decompression = WINHTTP_DECOMPRESSION_FLAG_ALL;
    WinHttpSetOption(handle, WINHTTP_OPTION_DECOMPRESSION, &decompression, sizeof(decompression));
    const int timeout = static_cast<int>(load_.limits.timeout.count());
    WinHttpSetTimeouts(handle, timeout, timeout, timeout, timeout);
  }

  void handle(const Notification& n) {
    if (n.status == WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING) {
      delete n.request;
      return;
    }
    if (n.request != request_ || request_ == nullptr) return;  // a load already let go of
    switch (n.status) {
      case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
        if (!WinHttpReceiveResponse(request_->handle, nullptr)) fail(LoadFailure::Unreachable);
        break;
      case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
        headersArrived();
        break;
      case WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE:
        if (n.length == 0) return finish();
        read(n.length);
        break;
      case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
        if (n.length == 0) return finish();
        if (!load_.receive(std::string_view(request_->buffer.data(), n.length)))
          return fail(LoadFailure::TooLarge);
        readNext();
        break;
      case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
        fail(n.error == ERROR_WINHTTP_TIMEOUT ? LoadFailure::TimedOut : LoadFailure::Unreachable);
        break;
      default:
        break;
    }
  }

  std::wstring header(DWORD query) {
    DWORD size = 0;
    WinHttpQueryHeaders(request_->handle, query, WINHTTP_HEADER_NAME_BY_INDEX,
                        WINHTTP_NO_OUTPUT_BUFFER, &size, WINHTTP_NO_HEADER_INDEX);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return {};
    std::wstring value(size / sizeof(wchar_t), L'\0');
    if (!WinHttpQueryHeaders(request_->handle, query, WINHTTP_HEADER_NAME_BY_INDEX, value.data(),
                             &size, WINHTTP_NO_HEADER_INDEX))
      return {};
    value.resize(size / sizeof(wchar_t));
    return value;
  }

  void headersArrived() {
    DWORD status = 0, size = sizeof(status);
    WinHttpQueryHeaders(request_->handle, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                        WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
    status_ = static_cast<int>(status);
    if (load_.endsWithStatus(status_)) {
      detach();
      return raise();
    }
    if (status_ == 0) return fail(LoadFailure::Unreachable);
    const std::wstring length = header(WINHTTP_QUERY_CONTENT_LENGTH);
    if (!load_.beginBody(Narrow(header(WINHTTP_QUERY_CONTENT_TYPE)),
                         length.empty() ? -1 : _wtoi64(length.c_str())))
      return fail(LoadFailure::TooLarge);
    readNext();
  }

  // Asks what has arrived before reading it: a read of more than that may wait on
  // this thread for the rest (wine does), and a trickling server would hold it.
  void readNext() {
    if (!WinHttpQueryDataAvailable(request_->handle, nullptr)) fail(LoadFailure::Unreachable);
  }

  void read(DWORD available) {
    const DWORD size = std::min(available, static_cast<DWORD>(request_->buffer.size()));
    if (!WinHttpReadData(request_->handle, request_->buffer.data(), size, nullptr))
      fail(LoadFailure::Unreachable);
  }

  void finish() {
    std::shared_ptr<HtmlDocument> document = load_.finishBody();
    const std::string finalUrl = ToPolicy(location()), etag = ToPolicy(header(WINHTTP_QUERY_ETAG)),
                      lastModified = ToPolicy(header(WINHTTP_QUERY_LAST_MODIFIED));
    detach();
    load_.deliver(status_, std::move(document), finalUrl, etag, lastModified);
    raise();
  }

  void fail(LoadFailure failure) {
    detach();
    load_.fail(failure);
    raise();
  }

  // Where the request ended up, redirects followed.
  std::wstring location() {
    DWORD size = 0;
    WinHttpQueryOption(request_->handle, WINHTTP_OPTION_URL, nullptr, &size);
    if (size == 0) return url_;
    std::wstring value(size / sizeof(wchar_t), L'\0');
    if (!WinHttpQueryOption(request_->handle, WINHTTP_OPTION_URL, value.data(), &size)) return url_;
    value.resize(wcsnlen(value.c_str(), value.size()));
    return value;
  }

  // The load must end after Navigate has returned, as every other load does.
  void endLater(LoadFailure failure) {
    pendingEnd_ = failure;
    PostMessageW(window_, kEndLater, load_.generation(), 0);
  }

  void raise() {
    if (engine_.DownloadComplete) engine_.DownloadComplete();
  }

  void detach() {
    if (window_ != nullptr) KillTimer(window_, kDeadline);
    pendingEnd_.reset();
    if (request_ == nullptr) return;
    Request* request = request_;
    request_ = nullptr;
    Close(*request);
  }

  HWND window_ = nullptr;
  HINTERNET session_ = nullptr;
  Request* request_ = nullptr;
  std::wstring url_;
  int status_ = 0;
  std::optional<LoadFailure> pendingEnd_;
};

WinHttpPageEngine::WinHttpPageEngine() : loader_(std::make_unique<Loader>(*this)) {}

WinHttpPageEngine::~WinHttpPageEngine() = default;

void WinHttpPageEngine::Stop() { loader_->stop(); }

void WinHttpPageEngine::Navigate(const Text& url, int) { loader_->navigate(url); }

bool WinHttpPageEngine::Decompresses() {
  HINTERNET session = WinHttpOpen(L"", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                  WINHTTP_NO_PROXY_BYPASS, 0);
  if (session == nullptr) return false;
  DWORD flags = WINHTTP_DECOMPRESSION_FLAG_ALL;
  const bool supported =
      WinHttpSetOption(session, WINHTTP_OPTION_DECOMPRESSION, &flags, sizeof(flags));
  WinHttpCloseHandle(session);
  return supported;
}

}  // namespace bh
