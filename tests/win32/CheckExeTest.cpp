// brownhorn-check.exe as it ships, on the page server's pages: the Linux check's table,
// and a WINHTTP.dll planted beside it that must not be loaded.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "tests/engine/CheckCases.h"

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::wstring Wide(const std::string& utf8) {
  const bh::Text text = bh::FromUtf8(utf8);
  return std::wstring(text.begin(), text.end());
}

std::wstring ThisFolder() {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, n);
  return folder.substr(0, folder.find_last_of(L'\\'));
}

// As the C runtime splits a command line again: every argument quoted, quotes escaped.
std::wstring CommandLine(const std::wstring& program, const std::vector<std::string>& args) {
  std::wstring line = L"\"" + program + L"\"";
  for (const auto& arg : args) {
    line += L" \"";
    size_t slashes = 0;
    for (wchar_t c : Wide(arg)) {
      if (c == L'\\') {
        ++slashes;
      } else {
        if (c == L'"') line.append(slashes + 1, L'\\');
        slashes = 0;
      }
      line += c;
    }
    line.append(slashes, L'\\');
    line += L'"';
  }
  return line;
}

struct CheckRun {
  int status;
  std::string out;  // CR LF read as LF
};

CheckRun RunCheck(const std::wstring& program, const std::vector<std::string>& args) {
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  if (!CreatePipe(&read, &write, &inherit, 0)) return {-1, ""};
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION process{};
  std::wstring line = CommandLine(program, args);
  const BOOL started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, nullptr, &startup, &process);
  CloseHandle(write);
  if (!started) {
    CloseHandle(read);
    return {-1, ""};
  }
  std::string out;
  char buffer[4096];
  DWORD n = 0;
  while (ReadFile(read, buffer, sizeof(buffer), &n, nullptr) && n > 0) out.append(buffer, n);
  CloseHandle(read);
  WaitForSingleObject(process.hProcess, 60000);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::string lf;
  for (size_t i = 0; i < out.size(); ++i)
    if (!(out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n')) lf += out[i];
  return {static_cast<int>(code), lf};
}

class CheckExeTest : public testing::Test {
 protected:
  void SetUp() override {
    if (Env("BROWNHORN_PAGE_SERVER_PORT").empty())
      GTEST_SKIP() << "run through with_page_server.py";
    program_ = ThisFolder() + L"\\..\\..\\app\\windows\\package\\Brownhorn\\brownhorn-check.exe";
    ASSERT_NE(GetFileAttributesW(program_.c_str()), INVALID_FILE_ATTRIBUTES);
  }
  static std::string url(const char* path) {
    return "http://127.0.0.1:" + Env("BROWNHORN_PAGE_SERVER_PORT") + path;
  }

  std::wstring program_;
};

TEST_F(CheckExeTest, PrintsTheLinuxChecksLinesWithItsExitStatus) {
  for (const auto& c : CheckCases(url)) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    const CheckRun run = RunCheck(program_, c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(CheckOutputMatches(c, run.out)) << run.out;
  }
  EXPECT_NE(
      RunCheck(program_, {"--engine", "static", "--interval", "5 minutes", url("/outage"), "X1"})
          .out.find("\nNext Check in 5 minutes\n"),
      std::string::npos);
  // A code outside the system's code page reaches the search whole.
  EXPECT_EQ(RunCheck(program_, {url("/utf8-meta"), "ΩΜΈΓΑ жуков"}).status, 1);
  // No browser here to run the page's scripts: never judged on the HTML alone as an all-clear.
  const CheckRun script = RunCheck(program_, {"--engine", "script", url("/outage"), "X1"});
  EXPECT_EQ(script.status, 2);
  EXPECT_EQ(script.out.rfind("Server not found, or DNS\n", 0), 0u) << script.out;
}

TEST_F(CheckExeTest, AWinhttpDllPlantedBesideItIsNotLoaded) {
  // wine, like Windows for a DLL that is no known system DLL, then prefers the one beside
  // the exe; wine takes the setting from the environment it was started in.
  if (Env("WINEDLLOVERRIDES").find("winhttp=n") == std::string::npos)
    GTEST_SKIP() << "run with WINEDLLOVERRIDES=winhttp=n,b";
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder =
      std::wstring(temp) + L"brownhorn-planted-" + std::to_wstring(GetCurrentProcessId());
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring exe = folder + L"\\brownhorn-check.exe", dll = folder + L"\\WINHTTP.dll";
  ASSERT_TRUE(CopyFileW(program_.c_str(), exe.c_str(), FALSE));
  ASSERT_TRUE(CopyFileW((ThisFolder() + L"\\WINHTTP.dll").c_str(), dll.c_str(), FALSE));
  const CheckRun run = RunCheck(exe, {url("/outage"), "B7"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "Group B7 alert!\n");
  EXPECT_EQ(GetFileAttributesW((dll + L".ran").c_str()), INVALID_FILE_ATTRIBUTES)
      << "the planted DLL ran";
  DeleteFileW((dll + L".ran").c_str());
  DeleteFileW(dll.c_str());
  DeleteFileW(exe.c_str());
  RemoveDirectoryW(folder.c_str());
}

}  // namespace
