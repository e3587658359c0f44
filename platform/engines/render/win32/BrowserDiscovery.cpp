#include "platform/engines/render/win32/BrowserDiscovery.h"

namespace bh {

namespace {

struct Browser {
  const wchar_t* exe;
  const wchar_t* folder;  // under Program Files and the user's local application data
};

constexpr Browser kBrowsers[] = {
    {L"msedge.exe", L"\\Microsoft\\Edge\\Application\\"},
    {L"chrome.exe", L"\\Google\\Chrome\\Application\\"},
};

constexpr wchar_t kAppPaths[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

// App Paths values are often written in quotes, as on a command line.
std::wstring Unquoted(std::wstring value) {
  while (!value.empty() && (value.back() == L' ' || value.back() == L'\t')) value.pop_back();
  size_t start = value.find_first_not_of(L" \t");
  value.erase(0, start == std::wstring::npos ? value.size() : start);
  if (value.size() >= 2 && value.front() == L'"' && value.back() == L'"')
    value = value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

std::vector<std::wstring> BrowserCandidates(const BrowserSearchView& view) {
  using Hive = BrowserSearchView::Hive;
  const bool elevated = view.elevated();
  std::vector<Hive> hives = {Hive::LocalMachine, Hive::LocalMachine32};
  std::vector<std::wstring> roots;
  if (elevated) {
    roots = view.programFiles();
  } else {
    hives.insert(hives.begin(), Hive::CurrentUser);
    for (const wchar_t* name : {L"ProgramFiles", L"ProgramFiles(x86)", L"LOCALAPPDATA"})
      if (auto folder = view.environment(name)) roots.push_back(std::move(*folder));
  }
  std::vector<std::wstring> out;
  for (const Browser& browser : kBrowsers) {
    for (const Hive hive : hives) {
      const auto value = view.registryDefault(hive, kAppPaths + std::wstring(browser.exe));
      if (!value) continue;
      std::wstring path = Unquoted(*value);
      if (!path.empty()) out.push_back(std::move(path));
    }
    for (std::wstring folder : roots) {
      if (folder.empty()) continue;
      if (folder.back() == L'\\') folder.pop_back();
      out.push_back(folder + browser.folder + browser.exe);
    }
  }
  return out;
}

std::optional<std::wstring> FindBrowser(const BrowserSearchView& view) {
  for (const std::wstring& path : BrowserCandidates(view))
    if (view.isFile(path)) return path;
  return std::nullopt;
}

}  // namespace bh
