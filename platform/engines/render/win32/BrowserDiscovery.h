#pragma once
#include <optional>
#include <string>
#include <vector>

namespace bh {

// What the search for a browser reads of the system; the real one is the registry, the
// environment and the file system, and tests give a made-up one.
class BrowserSearchView {
 public:
  enum class Hive { CurrentUser, LocalMachine, LocalMachine32 };
  virtual ~BrowserSearchView() = default;
  // The default value of the key under the hive, its environment variables expanded.
  virtual std::optional<std::wstring> registryDefault(Hive hive, const std::wstring& key) const = 0;
  virtual std::optional<std::wstring> environment(const std::wstring& name) const = 0;
  virtual bool isFile(const std::wstring& path) const = 0;
  // Whether this program runs elevated: then nothing the user can write may name the browser.
  virtual bool elevated() const = 0;
  // The machine's Program Files folders as the system records them, not as the environment says.
  virtual std::vector<std::wstring> programFiles() const = 0;
};

// The places where a browser that speaks the DevTools protocol may be, in the order they
// are tried: Edge, which every Windows 10 and 11 has, then Chrome; for each, its App Paths
// entry (the user's, then the machine's) and then its standard install folders. Elevated,
// only the machine's entries and the Program Files folders, which only administrators write.
std::vector<std::wstring> BrowserCandidates(const BrowserSearchView& view);

// The first of them that is a file; nullopt when there is none.
std::optional<std::wstring> FindBrowser(const BrowserSearchView& view);

// This system's registry, environment and files.
const BrowserSearchView& SystemBrowserSearchView();

}  // namespace bh
