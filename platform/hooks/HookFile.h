#pragma once
// Hooks.ini, beside the executable: UTF-8, one hook a line, blank lines and lines that
// start with # ignored.
//   post URL             the alert as plain text, for the self-hosted push services
//   json URL             the alert as a JSON object, for the chat web hooks
//   run PROGRAM ARG...   a program started with that argument vector, no shell
// Words are separated by spaces or tabs; a word in double quotes may hold spaces, and
// \" inside it is a quote.
#include <string>
#include <string_view>
#include <vector>

namespace bh {

enum class HookKind { Post, Json, Run };

struct Hook {
  int line = 0;
  HookKind kind = HookKind::Post;
  // The URL alone for post and json; the program and its arguments for run.
  std::vector<std::string> words;
};

// A line that is neither a hook nor a comment: reported by the hook test, skipped at an
// alert.
struct HookLineError {
  int line = 0;
  std::string reason;
};

struct HookFile {
  std::vector<Hook> hooks;
  std::vector<HookLineError> errors;
};

inline constexpr char kHookFileName[] = "Hooks.ini";

HookFile ParseHookFile(std::string_view bytes);

// How the hook names itself in the hook test's report: its kind and its program, or its
// URL's scheme and host alone, since a chat's hook address carries its token in the path
// and a push service's may carry a password.
std::string HookLabel(const Hook& hook);

}  // namespace bh
