// A program for run hooks to start: writes its arguments after the first, the alert's
// variables of its environment and the bytes on its standard input into the file that
// the first names, one a line; then hangs on --hang, ends with N on --exit=N.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

// With a length of -1 the count includes the closing zero: one two-byte letter gives n = 3 and a
// string of 2. A failed conversion gives n = 0 and an empty string.
std::string Utf8(const wchar_t* text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n > 0 ? n - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
  return out;
}

// Reads the wide command line, because main's argv on Windows is in the ANSI code page and can
// lose characters.
std::vector<std::string> Arguments() {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(Utf8(words[i]));
  LocalFree(words);
  return out;
}

// A result of 0 means unset or empty, and 4096 or more means that the value did not fit; both give
// "(none)".
std::string Variable(const char* name) {
  const std::wstring wide(name, name + std::char_traits<char>::length(name));
  wchar_t value[4096];
  const DWORD n = GetEnvironmentVariableW(wide.c_str(), value, 4096);
  return n == 0 || n >= 4096 ? std::string("(none)") : Utf8(value);
}
#else
std::vector<std::string> arguments;
std::vector<std::string> Arguments() { return arguments; }
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? "(none)" : value;
}
#endif

std::string OneLine(std::string text) {
  // The search resumes at the replacement, which holds no line feed itself, so the loop ends.
  for (size_t i = 0; (i = text.find('\n', i)) != std::string::npos;) text.replace(i, 1, "\\n");
  return text;
}

int main(int argc, char** argv) {
#ifndef _WIN32
  arguments.assign(argv, argv + argc);
#else
  (void)argc;
  (void)argv;
#endif
  const std::vector<std::string> args = Arguments();
  if (args.size() < 2) return 100;
  size_t input = 0;
  // Runs until end of file, so it waits for as long as the starter keeps the pipe open. An int
  // tells EOF from the byte 0xFF.
  for (int c; (c = std::getchar()) != EOF;) ++input;
  std::string record;
  for (size_t i = 2; i < args.size(); ++i) record += "arg " + args[i] + "\n";
  for (const char* name : {"BROWNHORN_CODE", "BROWNHORN_URL", "BROWNHORN_MESSAGE"})
    record += std::string("env ") + name + "=" + OneLine(Variable(name)) + "\n";
  record += "stdin " + std::to_string(input) + " bytes\n";
  // The temporary stream closes at the end of this statement, so the rename shows readers a
  // complete record or none.
  std::ofstream(args[1] + ".part", std::ios::binary) << record;
  std::rename((args[1] + ".part").c_str(), args[1].c_str());
  // Only after the record is in place, so a run that hangs or fails leaves one as well.
  for (size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--hang") std::this_thread::sleep_for(std::chrono::minutes(10));
    if (args[i].rfind("--exit=", 0) == 0) return std::atoi(args[i].c_str() + 7);
  }
  return 0;
}
