// A stand-in for msedge.exe. Started as a browser is, it records its arguments in
// BROWNHORN_STANDIN_LOG\<pid>.args (UTF-8, one a line), starts one child of itself (a
// browser's renderer), keeps a file open in its profile folder and, when BROWNHORN_STANDIN_PORT
// and BROWNHORN_STANDIN_PATH name a DevTools endpoint (a Linux browser the test started),
// writes them as DevToolsActivePort into the profile folder it was given. Then it waits to
// be killed. BROWNHORN_STANDIN_EXIT makes it end at once with that code instead.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

std::wstring Env(const wchar_t* name) {
  wchar_t value[1024];
  const DWORD n = GetEnvironmentVariableW(name, value, 1024);
  return n > 0 && n < 1024 ? std::wstring(value, n) : std::wstring();
}

std::string Utf8(const std::wstring& s) {
  std::string out(
      static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, s.c_str(), static_cast<int>(s.size()),
                                              nullptr, 0, nullptr, nullptr)),
      '\0');
  WideCharToMultiByte(CP_UTF8, 0, s.c_str(), static_cast<int>(s.size()), out.data(),
                      static_cast<int>(out.size()), nullptr, nullptr);
  return out;
}

bool WriteWhole(const std::wstring& path, const std::string& content) {
  const std::wstring part = path + L".part";
  HANDLE file = CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
  CloseHandle(file);
  return MoveFileExW(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv == nullptr) return 3;
  std::wstring profile;
  bool child = false;
  std::string args;
  for (int i = 0; i < argc; ++i) {
    const std::wstring arg = argv[i];
    args += Utf8(arg) + "\n";
    if (arg.rfind(L"--user-data-dir=", 0) == 0) profile = arg.substr(16);
    if (arg == L"--type=renderer") child = true;
  }
  const std::wstring log = Env(L"BROWNHORN_STANDIN_LOG");
  if (!log.empty())
    WriteWhole(
        log + L"\\" + std::to_wstring(GetCurrentProcessId()) + (child ? L".child" : L".args"),
        args);
  if (child) {
    Sleep(INFINITE);
    return 0;
  }
  const std::wstring exitCode = Env(L"BROWNHORN_STANDIN_EXIT");
  if (!exitCode.empty()) return _wtoi(exitCode.c_str());

  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring line = L"\"" + std::wstring(self) + L"\" --type=renderer";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (CreateProcessW(self, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                     &process)) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  if (!profile.empty()) {
    // Held open, as a browser holds its profile's files, until the process is gone.
    CreateFileW((profile + L"\\Lock").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                nullptr);
    const std::wstring port = Env(L"BROWNHORN_STANDIN_PORT"), path = Env(L"BROWNHORN_STANDIN_PATH");
    if (!port.empty() && !path.empty())
      WriteWhole(profile + L"\\DevToolsActivePort", Utf8(port + L"\n" + path));
  }
  Sleep(INFINITE);
  return 0;
}
