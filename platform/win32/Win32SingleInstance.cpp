#include "platform/win32/Win32SingleInstance.h"

#include <sddl.h>

#include <cstdint>
#include <cwchar>
#include <vector>

namespace bh {

namespace {

constexpr wchar_t kListenerClass[] = L"BrownhornRunningCopy";
constexpr UINT kShowWindow = WM_APP + 41;

// The user's SID as text; the user name should the token not answer.
std::wstring UserKey() {
  std::wstring key;
  HANDLE token = nullptr;
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    wchar_t* sid = nullptr;
    if (size != 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
        ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid)) {
      key = sid;
      LocalFree(sid);
    }
    CloseHandle(token);
  }
  if (key.empty()) {
    wchar_t name[256];
    DWORD length = 256;
    if (GetUserNameW(name, &length)) key = name;
  }
  return key;
}

}  // namespace

std::wstring Win32SingleInstance::NameOf(const std::wstring& folder) {
  std::wstring path = folder;
  while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
  // A name holds no backslash, and a path may be longer than a name may be.
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (const wchar_t c : path) {
    hash ^= static_cast<uint16_t>(c);
    hash *= 0x100000001b3ULL;
  }
  wchar_t hex[17];
  std::swprintf(hex, 17, L"%016llx", static_cast<unsigned long long>(hash));
  return L"Brownhorn-" + std::wstring(hex) + L"-" + UserKey();
}

Win32SingleInstance::Win32SingleInstance(const std::wstring& folder, DWORD waitMs)
    : name_(NameOf(folder)) {
  mutex_ = CreateMutexW(nullptr, TRUE, (L"Local\\" + name_).c_str());
  const DWORD error = GetLastError();
  if (mutex_ != nullptr && error != ERROR_ALREADY_EXISTS) return;
  // Held by another copy (or, for a mutex we may not open, by another user of this name).
  if (mutex_ != nullptr) {
    CloseHandle(mutex_);
    mutex_ = nullptr;
  }
  outcome_ = Outcome::NoAnswer;
  const DWORD start = GetTickCount();
  do {
    const HWND running = FindWindowExW(HWND_MESSAGE, nullptr, kListenerClass, name_.c_str());
    if (running != nullptr) {
      DWORD process = 0;
      GetWindowThreadProcessId(running, &process);
      // We were started by the user, so we may hand the foreground on.
      AllowSetForegroundWindow(process);
      if (PostMessageW(running, kShowWindow, 0, 0)) outcome_ = Outcome::HandedOver;
      return;
    }
    Sleep(50);
  } while (GetTickCount() - start < waitMs);
}

Win32SingleInstance::~Win32SingleInstance() {
  if (listener_ != nullptr) DestroyWindow(listener_);
  if (mutex_ != nullptr) {
    ReleaseMutex(mutex_);
    CloseHandle(mutex_);
  }
}

void Win32SingleInstance::listen() {
  if (outcome_ != Outcome::First || listener_ != nullptr) return;
  WNDCLASSEXW type{};
  type.cbSize = sizeof(type);
  type.lpfnWndProc = Procedure;
  type.hInstance = GetModuleHandleW(nullptr);
  type.lpszClassName = kListenerClass;
  RegisterClassExW(&type);  // fails harmlessly when registered already
  listener_ = CreateWindowExW(0, kListenerClass, name_.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE,
                              nullptr, type.hInstance, nullptr);
  if (listener_ != nullptr)
    SetWindowLongPtrW(listener_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

LRESULT CALLBACK Win32SingleInstance::Procedure(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
  auto* self = reinterpret_cast<Win32SingleInstance*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == kShowWindow && self != nullptr) {
    if (self->ShowRequested) self->ShowRequested();
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace bh
