#pragma once
#include <windows.h>

#include <functional>
#include <string>

namespace bh {

// One running copy per program folder and user, as on Linux: a named mutex that the
// process holds for its life (so a crash frees it), and a message-only window by which a
// later start in the same folder asks the running copy to bring its window back. Copies
// in other folders, or of other users, have names of their own and run side by side.
class Win32SingleInstance final {
 public:
  enum class Outcome {
    First,       // this process holds the folder: go on and start
    HandedOver,  // the running copy was asked to show its window: end with status 0
    NoAnswer,    // another process holds the folder and did not answer
  };

  // Takes the folder's mutex or, when another copy holds it, asks that copy to show its
  // window, waiting up to wait for it to be listening.
  explicit Win32SingleInstance(const std::wstring& folder, DWORD waitMs = 5000);
  ~Win32SingleInstance();
  Win32SingleInstance(const Win32SingleInstance&) = delete;
  Win32SingleInstance& operator=(const Win32SingleInstance&) = delete;

  Outcome outcome() const { return outcome_; }

  // From now on a later start raises ShowRequested, on this thread's message loop.
  void listen();
  std::function<void()> ShowRequested;

  // The name of the copy in folder for this user: the same for any spelling of the path
  // that Windows takes for the same folder (letter case, a final backslash).
  static std::wstring NameOf(const std::wstring& folder);

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  std::wstring name_;
  HANDLE mutex_ = nullptr;
  HWND listener_ = nullptr;
  Outcome outcome_ = Outcome::First;
};

}  // namespace bh
