#pragma once
#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engines/render/BrowserLink.h"

namespace bh {

class WinHttpWebSocket;

// How a browser is started for one render.
struct BrowserLaunch {
  std::wstring program;
  // The switches every render's browser gets; the port and the profile are added here.
  std::vector<std::wstring> switches;
  std::chrono::milliseconds startTimeout{30000};
  // The committed memory of the browser and all it starts; past it, their allocations fail.
  std::uint64_t memoryLimit = std::uint64_t{1} << 30;
  // Where the profile folder is made; empty: the user's temporary folder.
  std::wstring tempFolder;
};

// The browser's arguments, the program first: listening on a port it chooses, in its own
// profile folder, with the launch's switches.
std::vector<std::wstring> BrowserArguments(const BrowserLaunch& launch,
                                           const std::wstring& profile);

// A browser in a Job object of its own, which kills it and everything it started when the
// render closes it or this program ends, driven over a WebSocket to its DevTools port.
class Win32BrowserLink final : public BrowserLink {
 public:
  // Starts the browser in a fresh profile folder and connects to it; null with problem set.
  // cancelled is asked while it waits for the browser.
  static std::unique_ptr<Win32BrowserLink> Launch(const BrowserLaunch& launch,
                                                  const std::function<bool()>& cancelled,
                                                  std::string& problem);
  ~Win32BrowserLink() override;
  Win32BrowserLink(const Win32BrowserLink&) = delete;
  Win32BrowserLink& operator=(const Win32BrowserLink&) = delete;

  bool send(const std::string& message) override;
  std::optional<std::string> receive(std::chrono::milliseconds timeout) override;
  bool alive() override;
  std::uint64_t memoryBytes() override;
  void close() override;

  DWORD processId() const { return processId_; }
  const std::wstring& profile() const { return profile_; }

 private:
  Win32BrowserLink() = default;

  HANDLE job_ = nullptr;
  HANDLE process_ = nullptr;
  DWORD processId_ = 0;
  std::wstring profile_;
  HANDLE profileLock_ = INVALID_HANDLE_VALUE;  // held until the profile is removed
  std::unique_ptr<WinHttpWebSocket> socket_;
  std::mutex closing_;
  bool closed_ = false;
};

// Removes a folder and everything in it; links inside are removed, never followed.
bool RemoveFolderTree(const std::wstring& folder);
// The same, the folder itself kept.
void RemoveFolderContents(const std::wstring& folder);

}  // namespace bh
