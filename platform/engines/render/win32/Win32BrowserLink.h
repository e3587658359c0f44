#pragma once
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engines/render/BrowserLink.h"

namespace bh {

// Complete messages read from the browser and not yet taken: past it, reading stops and
// the browser waits, however fast a page makes it write.
inline constexpr std::size_t kUnreadLimit = std::size_t{64} << 20;

// How a browser is started for one render.
struct BrowserLaunch {
  std::wstring program;
  // The switches every render's browser gets; the pipe and the profile are added here.
  std::vector<std::wstring> switches;
  std::chrono::milliseconds startTimeout{30000};
  // The committed memory of the browser and all it starts; past it, their allocations fail.
  std::uint64_t memoryLimit = std::uint64_t{1} << 30;
  // Where the profile folder is made; empty: the user's temporary folder.
  std::wstring tempFolder;
};

// The browser's arguments, the program first: DevTools on the two pipe handles it inherits
// (it reads commands from the first), in its own profile folder, with the launch's switches.
std::vector<std::wstring> BrowserArguments(const BrowserLaunch& launch, const std::wstring& profile,
                                           HANDLE commands, HANDLE results);

// A browser in a Job object of its own, which kills it and everything it started when the
// render closes it or this program ends, driven over DevTools on a pipe that it alone
// inherits: messages ended by a NUL, as on Linux. No port, which any local process could reach.
class Win32BrowserLink final : public BrowserLink {
 public:
  // Starts the browser in a fresh profile folder and waits for its first answer on the pipe;
  // null with problem set. cancelled is asked while it waits.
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
  static DWORD WINAPI ReadLoop(void* self);
  void readLoop();
  std::optional<std::string> take();  // under mutex_

  HANDLE job_ = nullptr;
  HANDLE process_ = nullptr;
  DWORD processId_ = 0;
  std::wstring profile_;
  HANDLE profileLock_ = INVALID_HANDLE_VALUE;  // held until the profile is removed
  HANDLE toBrowser_ = INVALID_HANDLE_VALUE, fromBrowser_ = INVALID_HANDLE_VALUE;
  HANDLE reader_ = nullptr;  // the thread that reads fromBrowser_ into buffer_
  std::mutex mutex_;
  std::condition_variable changed_;
  // Under mutex_: what was read, taken from head_; the complete messages end at complete_.
  std::string buffer_;
  std::size_t head_ = 0, complete_ = 0;
  bool ended_ = false;  // the pipe ended or a message was past any page's worth
  std::mutex closing_;
  bool closed_ = false;  // under mutex_ and closing_
};

// Removes a folder and everything in it; links inside are removed, never followed.
bool RemoveFolderTree(const std::wstring& folder);
// The same, the folder itself kept.
void RemoveFolderContents(const std::wstring& folder);

}  // namespace bh
