#include "platform/hooks/HookMessage.h"

#include <cstdio>

namespace bh {

std::string HookMessageText(const AlertFacts& alert) {
  return "Group " + alert.code + " alert!\n" + alert.url;
}

std::string JsonStringLiteral(std::string_view utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof(escape), "\\u%04x", u);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + '"';
}

HookPost HookPostFor(const Hook& hook, const AlertFacts& alert) {
  HookPost post;
  post.url = hook.words.front();
  const std::string message = HookMessageText(alert);
  if (hook.kind == HookKind::Json) {
    post.headers = {{"Content-Type", "application/json"}};
    post.body = "{\"text\":" + JsonStringLiteral(message) +
                ",\"content\":" + JsonStringLiteral(message) +
                ",\"title\":" + JsonStringLiteral("Brownhorn Alert!") +
                ",\"code\":" + JsonStringLiteral(alert.code) +
                ",\"url\":" + JsonStringLiteral(alert.url) + "}";
  } else {
    post.headers = {{"Content-Type", "text/plain; charset=utf-8"},
                    {"Title", "Brownhorn Alert!"},
                    {"Priority", "urgent"}};
    post.body = message;
  }
  return post;
}

HookProgram HookProgramFor(const Hook& hook, const AlertFacts& alert) {
  return {hook.words,
          {{"BROWNHORN_CODE", alert.code},
           {"BROWNHORN_URL", alert.url},
           {"BROWNHORN_MESSAGE", HookMessageText(alert)}}};
}

}  // namespace bh
