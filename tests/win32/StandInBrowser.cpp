// A stand-in for msedge.exe. Started as a browser is, it records its arguments in
// BROWNHORN_STANDIN_LOG\<pid>.args (UTF-8, one a line), starts one child of itself (a
// browser's renderer) and keeps a file open in its profile folder. It speaks DevTools only
// on the two pipe handles of --remote-debugging-io-pipes: asked for a port instead, it ends
// at once with exit code 99. What it says on the pipe:
//   BROWNHORN_STANDIN_PORT: relays the pipe, byte for byte, to a TCP port on 127.0.0.1,
//     where with_chromium.py hands it to a Linux chromium of its own on a pipe;
//   BROWNHORN_STANDIN_FLOOD=FILE: answers the first command, then writes events without
//     end (256 MiB at most), the bytes written so far kept in FILE;
//   BROWNHORN_STANDIN_HANGUP=1: closes the pipe at once, and runs on;
//   none of them: nothing, until it is killed.
// BROWNHORN_STANDIN_EXIT makes it end at once with that code instead. A windows program, as
// the browsers are: wine gives a console program a console host that inherits handles.
#include <winsock2.h>
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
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

bool WriteAll(HANDLE pipe, const char* data, size_t size) {
  while (size > 0) {
    DWORD wrote = 0;
    if (!WriteFile(pipe, data, static_cast<DWORD>(size), &wrote, nullptr)) return false;
    data += wrote;
    size -= wrote;
  }
  return true;
}

struct Relay {
  HANDLE commands, results;
  SOCKET socket;
};

DWORD WINAPI CommandsToSocket(void* param) {
  const auto* relay = static_cast<Relay*>(param);
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(relay->commands, buffer, sizeof buffer, &got, nullptr) && got > 0)
    for (DWORD sent = 0; sent < got;) {
      const int n = send(relay->socket, buffer + sent, static_cast<int>(got - sent), 0);
      if (n <= 0) ExitProcess(0);
      sent += static_cast<DWORD>(n);
    }
  ExitProcess(0);
}

[[noreturn]] void RelayTo(int port, HANDLE commands, HANDLE results) {
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (s == INVALID_SOCKET || connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    ExitProcess(5);
  static Relay relay{commands, results, s};
  CreateThread(nullptr, 0, &CommandsToSocket, &relay, 0, nullptr);
  char buffer[65536];
  for (int n; (n = recv(s, buffer, sizeof buffer, 0)) > 0;)
    if (!WriteAll(results, buffer, static_cast<size_t>(n))) break;
  ExitProcess(0);
}

[[noreturn]] void Flood(const std::wstring& record, HANDLE commands, HANDLE results) {
  std::string command;
  char c = 0;
  DWORD got = 0;
  while (ReadFile(commands, &c, 1, &got, nullptr) && got == 1 && c != '\0') command += c;
  const size_t at = command.find("\"id\":");
  const std::string id = at == std::string::npos
                             ? "0"
                             : command.substr(at + 5, command.find_first_of(",}", at) - at - 5);
  const std::string answer = "{\"id\":" + id + ",\"result\":{}}";
  WriteAll(results, answer.c_str(), answer.size() + 1);
  std::string event = "{\"method\":\"Runtime.consoleAPICalled\",\"params\":{\"text\":\"";
  event += std::string(65536 - event.size() - 4, 'x') + "\"}}";
  unsigned long long written = 0;
  while (written < (256ull << 20) && WriteAll(results, event.c_str(), event.size() + 1)) {
    written += event.size() + 1;
    WriteWhole(record, std::to_string(written));
  }
  Sleep(INFINITE);
  ExitProcess(0);
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv == nullptr) return 3;
  std::wstring profile;
  bool child = false, port = false;
  HANDLE commands = nullptr, results = nullptr;
  std::string args;
  for (int i = 0; i < argc; ++i) {
    const std::wstring arg = argv[i];
    args += Utf8(arg) + "\n";
    if (arg.rfind(L"--user-data-dir=", 0) == 0) profile = arg.substr(16);
    if (arg == L"--type=renderer") child = true;
    if (arg.rfind(L"--remote-debugging-port", 0) == 0) port = true;
    if (arg.rfind(L"--remote-debugging-io-pipes=", 0) == 0) {
      wchar_t* end = nullptr;
      commands = reinterpret_cast<HANDLE>(
          static_cast<std::uintptr_t>(wcstoull(arg.c_str() + 28, &end, 10)));
      if (end != nullptr && *end == L',')
        results =
            reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(wcstoull(end + 1, nullptr, 10)));
    }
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
  // A listening port would be every local process's way into the browser.
  if (port) return 99;
  const std::wstring exitCode = Env(L"BROWNHORN_STANDIN_EXIT");
  if (!exitCode.empty()) return _wtoi(exitCode.c_str());
  if (commands == nullptr || results == nullptr || GetFileType(commands) != FILE_TYPE_PIPE ||
      GetFileType(results) != FILE_TYPE_PIPE)
    return 98;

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
  if (!profile.empty())
    // Held open, as a browser holds its profile's files, until the process is gone.
    CreateFileW((profile + L"\\Lock").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                nullptr);
  if (Env(L"BROWNHORN_STANDIN_HANGUP") == L"1") {
    CloseHandle(commands);
    CloseHandle(results);
  } else if (const std::wstring record = Env(L"BROWNHORN_STANDIN_FLOOD"); !record.empty()) {
    Flood(record, commands, results);
  } else if (const std::wstring relay = Env(L"BROWNHORN_STANDIN_PORT"); !relay.empty()) {
    RelayTo(_wtoi(relay.c_str()), commands, results);
  }
  Sleep(INFINITE);
  return 0;
}
