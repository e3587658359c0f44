// Finding, starting and ending the browser that renders pages on Windows, without the
// browser: the command line's quoting, the search order, the port file, and the job that
// ends a stand-in browser with its child and removes its profile.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engines/render/win32/BrowserDiscovery.h"
#include "platform/engines/render/win32/ProfileFolders.h"
#include "platform/engines/render/win32/Win32BrowserLink.h"
#include "platform/win32/WindowsCommandLine.h"
#include "tests/win32/ProcessProbes.h"

namespace bh {
namespace {

using probes::Entries;
using probes::Exists;
using probes::Here;
using probes::ReadAll;
using probes::Running;

std::vector<std::wstring> Parsed(const std::wstring& line) {
  int count = 0;
  wchar_t** argv = CommandLineToArgvW(line.c_str(), &count);
  std::vector<std::wstring> out(argv, argv + count);
  LocalFree(argv);
  return out;
}

TEST(WindowsCommandLine, EachArgumentComesBackWhole) {
  struct Case {
    std::wstring argument, quoted;
  } cases[] = {
      {L"--headless=new", L"--headless=new"},
      {L"", L"\"\""},
      {L"two words", L"\"two words\""},
      {L"tab\there", L"\"tab\there\""},
      {L"say \"hi\"", L"\"say \\\"hi\\\"\""},
      // Backslashes stay single unless a quote follows, the closing one included.
      {L"C:\\a b\\c", L"\"C:\\a b\\c\""},
      {L"C:\\a b\\", L"\"C:\\a b\\\\\""},
      {L"a\\\\b", L"a\\\\b"},
      {L"a\\\"b", L"\"a\\\\\\\"b\""},
      {L"--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
       L"\"--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1\""},
  };
  std::vector<std::wstring> all = {L"C:\\Program Files\\Browser\\msedge.exe"};
  for (const auto& c : cases) {
    EXPECT_EQ(QuoteWindowsArgument(c.argument), c.quoted);
    all.push_back(c.argument);
  }
  // As the started program reads its own command line.
  EXPECT_EQ(Parsed(WindowsCommandLine(all)), all);
}

TEST(BrowserArguments, OnItsPipeInItsOwnProfileWithTheSwitchesAsGiven) {
  BrowserLaunch launch;
  launch.program = L"C:\\Edge\\msedge.exe";
  launch.switches = {L"--headless=new", L"--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
                     L"--user-agent=Brownhorn/1.0 (Halvessa)"};
  const std::wstring profile = L"C:\\Users\\A B\\Temp\\brownhorn-render-1";
  const std::vector<std::wstring> arguments =
      BrowserArguments(launch, profile, reinterpret_cast<HANDLE>(std::uintptr_t{0x1a4}),
                       reinterpret_cast<HANDLE>(std::uintptr_t{0x2b0}));
  const std::vector<std::wstring> expected = {launch.program,
                                              L"--remote-debugging-pipe",
                                              L"--remote-debugging-io-pipes=420,688",
                                              L"--user-data-dir=" + profile,
                                              launch.switches[0],
                                              launch.switches[1],
                                              launch.switches[2],
                                              L"about:blank"};
  EXPECT_EQ(arguments, expected);
  EXPECT_EQ(Parsed(WindowsCommandLine(arguments)), expected);
}

class FakeView final : public BrowserSearchView {
 public:
  std::map<std::pair<Hive, std::wstring>, std::wstring> registry;
  std::map<std::wstring, std::wstring> env;
  std::set<std::wstring> files;
  bool admin = false;
  std::vector<std::wstring> machineFolders;

  std::optional<std::wstring> registryDefault(Hive hive, const std::wstring& key) const override {
    const auto it = registry.find({hive, key});
    return it == registry.end() ? std::nullopt : std::optional(it->second);
  }
  std::optional<std::wstring> environment(const std::wstring& name) const override {
    const auto it = env.find(name);
    return it == env.end() ? std::nullopt : std::optional(it->second);
  }
  bool isFile(const std::wstring& path) const override { return files.count(path) > 0; }
  bool elevated() const override { return admin; }
  std::vector<std::wstring> programFiles() const override { return machineFolders; }
};

TEST(BrowserDiscovery, EdgeThenChromeEachFromTheRegistryThenTheirFolders) {
  using Hive = BrowserSearchView::Hive;
  const std::wstring key = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
  const std::map<std::wstring, std::wstring> env = {
      {L"ProgramFiles", L"C:\\Program Files"},
      {L"ProgramFiles(x86)", L"C:\\Program Files (x86)\\"},
      {L"LOCALAPPDATA", L"C:\\Users\\u\\AppData\\Local"}};
  const std::wstring edge86 = L"C:\\Program Files (x86)\\Microsoft\\Edge\\Application\\msedge.exe";
  const std::wstring chromeLocal =
      L"C:\\Users\\u\\AppData\\Local\\Google\\Chrome\\Application\\chrome.exe";
  struct Case {
    const char* what;
    std::map<std::pair<Hive, std::wstring>, std::wstring> registry;
    std::set<std::wstring> files;
    std::optional<std::wstring> found;
  } cases[] = {
      {"nothing installed", {}, {}, std::nullopt},
      {"the user's entry before the machine's",
       {{{Hive::CurrentUser, key + L"msedge.exe"}, L"D:\\Mine\\msedge.exe"},
        {{Hive::LocalMachine, key + L"msedge.exe"}, edge86}},
       {L"D:\\Mine\\msedge.exe", edge86},
       L"D:\\Mine\\msedge.exe"},
      {"an entry whose file is gone is passed over, and quotes are dropped",
       {{{Hive::CurrentUser, key + L"msedge.exe"}, L"D:\\Gone\\msedge.exe"},
        {{Hive::LocalMachine32, key + L"msedge.exe"}, L"\"E:\\Edge here\\msedge.exe\" "}},
       {L"E:\\Edge here\\msedge.exe"},
       L"E:\\Edge here\\msedge.exe"},
      {"Edge's folder without an entry", {}, {edge86, chromeLocal}, edge86},
      {"Edge in its folder before Chrome's entry",
       {{{Hive::LocalMachine, key + L"chrome.exe"}, L"C:\\Chrome\\chrome.exe"}},
       {edge86, L"C:\\Chrome\\chrome.exe"},
       edge86},
      {"Chrome when Edge is nowhere",
       {{{Hive::LocalMachine, key + L"chrome.exe"}, L"C:\\Chrome\\chrome.exe"}},
       {L"C:\\Chrome\\chrome.exe"},
       L"C:\\Chrome\\chrome.exe"},
      {"Chrome installed for the user alone", {}, {chromeLocal}, chromeLocal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeView view;
    view.registry = c.registry;
    view.env = env;
    view.files = c.files;
    EXPECT_EQ(FindBrowser(view), c.found);
  }
}

// Elevated, a browser the user planted would run with the administrator's rights.
TEST(BrowserDiscovery, ElevatedOnlyWhatAdministratorsWrite) {
  using Hive = BrowserSearchView::Hive;
  const std::wstring key = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
  const std::wstring planted = L"D:\\Planted\\Microsoft\\Edge\\Application\\msedge.exe";
  const std::wstring local =
      L"C:\\Users\\u\\AppData\\Local\\Google\\Chrome\\Application\\chrome.exe";
  const std::wstring machineChrome = L"C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe";
  struct Case {
    const char* what;
    std::map<std::pair<Hive, std::wstring>, std::wstring> registry;
    std::set<std::wstring> files;
    std::optional<std::wstring> found;
  } cases[] = {
      {"the user's entry passed over for the machine's",
       {{{Hive::CurrentUser, key + L"msedge.exe"}, L"D:\\Mine\\msedge.exe"},
        {{Hive::LocalMachine, key + L"chrome.exe"}, L"C:\\Chrome\\chrome.exe"}},
       {L"D:\\Mine\\msedge.exe", L"C:\\Chrome\\chrome.exe"},
       L"C:\\Chrome\\chrome.exe"},
      {"Program Files as the system records it, not as the environment says",
       {},
       {planted, machineChrome},
       machineChrome},
      {"a browser installed for the user alone is not used", {}, {local}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeView view;
    view.admin = true;
    view.machineFolders = {L"C:\\Program Files\\", L"C:\\Program Files (x86)"};
    view.env = {{L"ProgramFiles", L"D:\\Planted"},
                {L"LOCALAPPDATA", L"C:\\Users\\u\\AppData\\Local"}};
    view.registry = c.registry;
    view.files = c.files;
    EXPECT_EQ(FindBrowser(view), c.found);
  }
}

TEST(BrowserDiscovery, TheSystemViewReadsDefaultValuesExpandedAndFiles) {
  const std::wstring key = L"Software\\BrownhornTests\\AppPathsProbe";
  HKEY opened = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                            &opened, nullptr),
            ERROR_SUCCESS);
  const std::wstring value = L"%SystemRoot%\\notepad.exe";
  RegSetValueExW(opened, nullptr, 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(opened);
  const BrowserSearchView& view = SystemBrowserSearchView();
  const auto read = view.registryDefault(BrowserSearchView::Hive::CurrentUser, key);
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\BrownhornTests");
  const auto root = view.environment(L"SystemRoot");
  ASSERT_TRUE(root);
  EXPECT_EQ(read, *root + L"\\notepad.exe");
  EXPECT_FALSE(view.registryDefault(BrowserSearchView::Hive::LocalMachine, key));
  EXPECT_FALSE(view.isFile(*root));
  EXPECT_FALSE(view.isFile(*root + L"\\no-such-file.exe"));
  // A named value of the machine's hive, not the key's default.
  const auto folders = view.programFiles();
  ASSERT_FALSE(folders.empty());
  EXPECT_TRUE(folders.front().size() > 3 && folders.front()[1] == L':') << folders.front().size();
}

// --- the stand-in browser, started and ended through a job ---------------------------

class StandInBrowserTest : public testing::Test {
 protected:
  static constexpr const wchar_t* kModes[] = {L"BROWNHORN_STANDIN_PORT", L"BROWNHORN_STANDIN_FLOOD",
                                              L"BROWNHORN_STANDIN_HANGUP"};

  void SetUp() override {
    launch_.program = Here() + L"\\browser\\msedge.exe";
    launch_.switches = {L"--headless=new", L"--user-agent=Brownhorn/1.0 (Halvessa)"};
    ASSERT_TRUE(Exists(launch_.program));
    // A temporary folder of its own, with a space, to see the profile go and the quoting hold.
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    base_ = std::wstring(temp) + L"brownhorn launch " + std::to_wstring(GetCurrentProcessId());
    RemoveFolderTree(base_);
    ASSERT_TRUE(CreateDirectoryW(base_.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((base_ + L"\\log").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((base_ + L"\\temp").c_str(), nullptr));
    launch_.tempFolder = base_ + L"\\temp";
    launch_.startTimeout = std::chrono::milliseconds(3000);
    SetEnvironmentVariableW(L"BROWNHORN_STANDIN_LOG", (base_ + L"\\log").c_str());
    SetEnvironmentVariableW(L"BROWNHORN_STANDIN_EXIT", nullptr);
    for (const wchar_t* name : kModes) SetEnvironmentVariableW(name, nullptr);
  }
  void TearDown() override {
    SetEnvironmentVariableW(L"BROWNHORN_STANDIN_LOG", nullptr);
    SetEnvironmentVariableW(L"BROWNHORN_STANDIN_EXIT", nullptr);
    for (const wchar_t* name : kModes) SetEnvironmentVariableW(name, nullptr);
    RemoveFolderTree(base_);
  }

  // The processes the stand-in recorded: the browser's (".args") and its child's.
  std::vector<DWORD> recorded() {
    std::vector<DWORD> pids;
    for (const auto& name : Entries(base_ + L"\\log"))
      pids.push_back(static_cast<DWORD>(_wtoi(name.c_str())));
    return pids;
  }

  std::vector<std::wstring> recordedArguments() {
    for (const auto& name : Entries(base_ + L"\\log")) {
      if (name.find(L".args") == std::wstring::npos) continue;
      std::vector<std::wstring> out;
      std::istringstream file(ReadAll(base_ + L"\\log\\" + name));
      for (std::string line; std::getline(file, line);) {
        const int n =
            MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0);
        std::wstring wide(static_cast<size_t>(n), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), wide.data(), n);
        out.push_back(wide);
      }
      return out;
    }
    return {};
  }

  void waitForRecords(size_t count) {
    for (int i = 0; i < 200 && recorded().size() < count; ++i) Sleep(25);
  }

  BrowserLaunch launch_;
  std::wstring base_;
};

TEST_F(StandInBrowserTest, ABrowserThatNeverAnswersIsEndedWithItsChildAndItsProfileRemoved) {
  std::string problem;
  const DWORD start = GetTickCount();
  auto link = Win32BrowserLink::Launch(launch_, nullptr, problem);
  EXPECT_FALSE(link);
  EXPECT_GE(GetTickCount() - start, 2900u);
  EXPECT_NE(problem.find("in time"), std::string::npos) << problem;
  const auto pids = recorded();
  ASSERT_EQ(pids.size(), 2u) << "the stand-in and its child";
  for (const DWORD pid : pids) EXPECT_FALSE(Running(pid)) << pid;
  EXPECT_TRUE(Entries(launch_.tempFolder).empty());
  // It was started as the browser is: the arguments arrived as they were given, and the
  // pipe's handles were its own to use (the stand-in ends otherwise).
  auto arguments = recordedArguments();
  ASSERT_GE(arguments.size(), 3u);
  arguments.front() = launch_.program;
  std::wstring profile;
  for (const auto& a : arguments)
    if (a.rfind(L"--user-data-dir=", 0) == 0) profile = a.substr(16);
  EXPECT_EQ(profile.rfind(launch_.tempFolder + L"\\brownhorn-render-", 0), 0u);
  const std::wstring pipes = arguments[2];
  ASSERT_EQ(pipes.rfind(L"--remote-debugging-io-pipes=", 0), 0u) << pipes.size();
  wchar_t* end = nullptr;
  const auto commands =
      reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(wcstoull(pipes.c_str() + 28, &end, 10)));
  const auto results =
      reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(wcstoull(end + 1, nullptr, 10)));
  EXPECT_EQ(arguments, BrowserArguments(launch_, profile, commands, results));
}

TEST_F(StandInBrowserTest, ABrowserThatEndsAtOnceIsReportedWithItsExitCode) {
  SetEnvironmentVariableW(L"BROWNHORN_STANDIN_EXIT", L"7");
  std::string problem;
  EXPECT_FALSE(Win32BrowserLink::Launch(launch_, nullptr, problem));
  EXPECT_NE(problem.find("exit code 7"), std::string::npos) << problem;
  EXPECT_TRUE(Entries(launch_.tempFolder).empty());
}

TEST_F(StandInBrowserTest, AMissingProgramOrABrowserThatClosesItsPipeFailsAtOnce) {
  {
    BrowserLaunch missing = launch_;
    missing.program = base_ + L"\\no such\\msedge.exe";
    std::string problem;
    EXPECT_FALSE(Win32BrowserLink::Launch(missing, nullptr, problem));
    EXPECT_NE(problem.find("starting the browser"), std::string::npos) << problem;
  }
  // Still running, but its pipe is gone: nothing will ever answer.
  SetEnvironmentVariableW(L"BROWNHORN_STANDIN_HANGUP", L"1");
  launch_.startTimeout = std::chrono::milliseconds(60000);
  std::string problem;
  const DWORD start = GetTickCount();
  EXPECT_FALSE(Win32BrowserLink::Launch(launch_, nullptr, problem));
  EXPECT_LT(GetTickCount() - start, 30000u);
  EXPECT_NE(problem.find("closed its pipe"), std::string::npos) << problem;
  waitForRecords(2);
  for (const DWORD pid : recorded()) EXPECT_FALSE(Running(pid)) << pid;
  EXPECT_TRUE(Entries(launch_.tempFolder).empty());
}

// A page that floods the console: the browser is made to wait, and nothing is lost.
TEST_F(StandInBrowserTest, ReadingStopsWhileTheBoundOfUnreadMessagesWaits) {
  const std::wstring record = base_ + L"\\flooded";
  SetEnvironmentVariableW(L"BROWNHORN_STANDIN_FLOOD", record.c_str());
  std::string problem;
  auto link = Win32BrowserLink::Launch(launch_, nullptr, problem);
  ASSERT_TRUE(link) << problem;
  // The stand-in rewrites its count as it goes: a read between its truncation and its
  // write finds the file empty, and is taken again.
  const auto written = [&] {
    for (int i = 0; i < 100; ++i) {
      const std::string text = ReadAll(record);
      if (!text.empty()) return std::strtoull(text.c_str(), nullptr, 10);
      Sleep(10);
    }
    return 0ull;
  };
  // Until the stand-in is held up: its count stays the same a while.
  unsigned long long last = 0;
  for (int still = 0, i = 0; still < 8 && i < 600; ++i) {
    Sleep(100);
    const unsigned long long now = written();
    still = now == last && now > 0 ? still + 1 : 0;
    last = now;
  }
  constexpr unsigned long long kPipes = 2ull << 20;  // the pipe's buffer and one read
  EXPECT_GE(last, kUnreadLimit);
  EXPECT_LE(last, kUnreadLimit + kPipes + (256u << 10)) << "read past the bound";
  // Each message whole and in order, and the browser goes on as they are taken.
  size_t taken = 0;
  for (; taken < 2000; ++taken) {
    const auto message = link->receive(std::chrono::milliseconds(5000));
    ASSERT_TRUE(message) << taken;
    ASSERT_EQ(message->size(), 65536u - 1) << taken;
    ASSERT_EQ(message->rfind("\"}}"), message->size() - 3);
  }
  Sleep(500);
  EXPECT_GT(written(), last);
  link->close();
}

TEST_F(StandInBrowserTest, AStopWhileTheBrowserStartsEndsTheWaitAtOnce) {
  std::string problem;
  const DWORD start = GetTickCount();
  int asked = 0;
  EXPECT_FALSE(Win32BrowserLink::Launch(
      launch_, [&] { return ++asked > 3; }, problem));
  EXPECT_LT(GetTickCount() - start, 2500u);
  EXPECT_EQ(problem, "the render was stopped");
  EXPECT_TRUE(Entries(launch_.tempFolder).empty());
}

// Only as the child of the test below: starts the stand-in in the folder it is given and
// waits for an answer that never comes, until it is killed.
TEST(StandInBrowserHolder, DISABLED_StartsABrowserAndWaits) {
  wchar_t temp[MAX_PATH];
  ASSERT_GT(GetEnvironmentVariableW(L"BROWNHORN_HOLDER_TEMP", temp, MAX_PATH), 0u);
  BrowserLaunch launch;
  launch.program = Here() + L"\\browser\\msedge.exe";
  launch.tempFolder = temp;
  launch.startTimeout = std::chrono::milliseconds(60000);
  std::string problem;
  Win32BrowserLink::Launch(launch, nullptr, problem);
}

TEST_F(StandInBrowserTest, ABrowserDiesWithTheProgramThatStartedItWhenThatIsKilled) {
  SetEnvironmentVariableW(L"BROWNHORN_HOLDER_TEMP", launch_.tempFolder.c_str());
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring line = L"\"" + std::wstring(self) +
                      L"\" --gtest_filter=StandInBrowserHolder.DISABLED_StartsABrowserAndWaits"
                      L" --gtest_also_run_disabled_tests";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION holder{};
  ASSERT_TRUE(CreateProcessW(self, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &holder));
  SetEnvironmentVariableW(L"BROWNHORN_HOLDER_TEMP", nullptr);
  waitForRecords(2);
  const auto pids = recorded();
  // While it runs, its profile is its own.
  RemoveStaleProfiles(launch_.tempFolder + L"\\");
  const auto profiles = Entries(launch_.tempFolder);
  EXPECT_EQ(profiles.size(), 1u);
  TerminateProcess(holder.hProcess, 9);
  WaitForSingleObject(holder.hProcess, 5000);
  CloseHandle(holder.hThread);
  CloseHandle(holder.hProcess);
  ASSERT_EQ(pids.size(), 2u) << "the stand-in and its child";
  for (const DWORD pid : pids) {
    for (int i = 0; i < 100 && Running(pid); ++i) Sleep(50);
    EXPECT_FALSE(Running(pid)) << pid;
    // Left over, it would hold the output that runs the tests open.
    if (HANDLE left = OpenProcess(PROCESS_TERMINATE, FALSE, pid)) {
      TerminateProcess(left, 1);
      CloseHandle(left);
    }
  }
  // Nobody was left to remove its profile: the next render does.
  EXPECT_EQ(Entries(launch_.tempFolder), profiles);
  std::string problem;
  EXPECT_FALSE(Win32BrowserLink::Launch(launch_, nullptr, problem));
  EXPECT_TRUE(Entries(launch_.tempFolder).empty());
}

// Only real folders of our name go, and nothing is followed out of them.
TEST(RemoveStaleProfiles, NoLinkIsFollowedAndOnlyOurFoldersGo) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring root =
      std::wstring(temp) + L"brownhorn profiles " + std::to_wstring(GetCurrentProcessId());
  RemoveFolderTree(root);
  ASSERT_TRUE(CreateDirectoryW(root.c_str(), nullptr));
  const std::wstring base = root + L"\\" + kProfilePrefix;
  const auto make = [](const std::wstring& folder) {
    EXPECT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    EXPECT_TRUE(CreateDirectoryW((folder + L"\\Default").c_str(), nullptr));
    HANDLE h = CreateFileW((folder + L"\\Default\\data_0").c_str(), GENERIC_WRITE, 0, nullptr,
                           CREATE_ALWAYS, 0, nullptr);
    CloseHandle(h);
  };
  const auto age = [](const std::wstring& folder) {
    HANDLE h =
        CreateFileW(folder.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
    t.QuadPart -= 2ull * 60 * 60 * 10000000;
    const FILETIME old{t.LowPart, t.HighPart};
    EXPECT_TRUE(SetFileTime(h, nullptr, nullptr, &old));
    CloseHandle(h);
  };
  // Held, once held, and never held, fresh or old.
  const std::wstring held = base + L"00000000000000a1", released = base + L"00000000000000b2",
                     fresh = base + L"00000000000000c3", old = base + L"00000000000000d4";
  for (const auto& folder : {held, released, fresh, old}) make(folder);
  const HANDLE lock = HoldProfile(held);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  CloseHandle(HoldProfile(released));
  age(old);
  // Not ours: a file of our name, and a folder of another pattern.
  const std::wstring file = base + L"00000000000000e5", other = base + L"not-a-number";
  CloseHandle(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  make(other);
  age(other);
  // A link of our name to a folder that looks stale.
  const std::wstring elsewhere = root + L"\\elsewhere", link = base + L"00000000000000f6";
  make(elsewhere);
  CloseHandle(HoldProfile(elsewhere));
  age(elsewhere);
  const bool linked =
      CreateSymbolicLinkW(link.c_str(), elsewhere.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY) != 0 &&
      Exists(link);

  RemoveStaleProfiles(root + L"\\");
  EXPECT_TRUE(Exists(held + L"\\Default\\data_0"));
  EXPECT_FALSE(Exists(released));
  EXPECT_TRUE(Exists(fresh + L"\\Default\\data_0"));
  EXPECT_FALSE(Exists(old));
  EXPECT_TRUE(Exists(file));
  EXPECT_TRUE(Exists(other + L"\\Default\\data_0"));
  EXPECT_TRUE(Exists(elsewhere + L"\\Default\\data_0"));
  CloseHandle(lock);
  RemoveStaleProfiles(root + L"\\");
  EXPECT_FALSE(Exists(held));
  if (linked) {
    EXPECT_TRUE(Exists(link));
  }
  RemoveFolderTree(root);
  if (!linked) GTEST_SKIP() << "no symbolic link could be made here";
}

TEST(RemoveFolderTree, RemovesNestedReadOnlyFilesAndLeavesWhatALinkPointsAt) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring root =
      std::wstring(temp) + L"brownhorn tree " + std::to_wstring(GetCurrentProcessId());
  const std::wstring outside = root + L" outside";
  RemoveFolderTree(root);
  RemoveFolderTree(outside);
  ASSERT_TRUE(CreateDirectoryW(root.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW((root + L"\\Default").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW((root + L"\\Default\\Cache").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(outside.c_str(), nullptr));
  for (const std::wstring& file :
       {root + L"\\Local State", root + L"\\Default\\Cache\\data_0", outside + L"\\keep"}) {
    HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
  }
  SetFileAttributesW((root + L"\\Local State").c_str(), FILE_ATTRIBUTE_READONLY);
  const bool linked = CreateSymbolicLinkW((root + L"\\Default\\link").c_str(), outside.c_str(),
                                          SYMBOLIC_LINK_FLAG_DIRECTORY) != 0;
  EXPECT_TRUE(RemoveFolderTree(root));
  EXPECT_FALSE(Exists(root));
  EXPECT_TRUE(Exists(outside + L"\\keep")) << (linked ? "followed the link" : "no link made");
  RemoveFolderTree(outside);
}

}  // namespace
}  // namespace bh
