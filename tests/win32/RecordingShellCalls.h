#pragma once
// The tray's and the alert signals' system calls, recorded instead of made.
#include <string>
#include <vector>

#include "platform/win32/Win32ShellCalls.h"

namespace bh::test {

class RecordingShellCalls final : public Win32ShellCalls {
 public:
  struct Notify {
    DWORD message;
    NOTIFYICONDATAW data;
  };

  BOOL Shell_NotifyIconW(DWORD message, NOTIFYICONDATAW* data) override {
    notifies.push_back({message, *data});
    return notifyAreaPresent;
  }
  BOOL PlaySoundW(const wchar_t* sound, DWORD flags) override {
    if (sound == nullptr) {
      sounds.push_back(L"stop " + std::to_wstring(flags));
      return TRUE;
    }
    sounds.push_back(L"play " + std::wstring(sound) + L" " + std::to_wstring(flags));
    for (const auto& known : soundsInScheme)
      if (known == sound) return TRUE;
    return FALSE;
  }
  BOOL MessageBeep(UINT type) override {
    sounds.push_back(L"beep " + std::to_wstring(type));
    return TRUE;
  }
  UINT waveOutGetNumDevs() override { return soundDevices; }
  BOOL FlashWindowEx(FLASHWINFO* info) override {
    flashes.push_back(*info);
    return TRUE;
  }
  HWND GetForegroundWindow() override { return foreground; }
  BOOL IsWindowVisible(HWND) override { return visible; }
  BOOL IsIconic(HWND) override { return iconic; }

  std::vector<Notify> notifies;
  std::vector<std::wstring> sounds;
  std::vector<FLASHWINFO> flashes;

  BOOL notifyAreaPresent = TRUE;
  std::vector<std::wstring> soundsInScheme;
  UINT soundDevices = 1;
  HWND foreground = nullptr;
  BOOL visible = TRUE, iconic = FALSE;
};

}  // namespace bh::test
