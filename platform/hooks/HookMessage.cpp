#include "platform/hooks/HookMessage.h"

#include <cstdio>

#include "platform/Catalogue.h"

namespace bh {

std::string HookMessageText(const AlertFacts& alert) {
  // The same words as the alert line in the window, in the user's language.
  return ToUtf8(Tr(u"Group ")) + alert.code + ToUtf8(Tr(u" alert!")) + "\n" + alert.url;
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
                ",\"title\":" + JsonStringLiteral(ToUtf8(Tr(u"Brownhorn Alert!"))) +
                ",\"code\":" + JsonStringLiteral(alert.code) +
                ",\"url\":" + JsonStringLiteral(alert.url) + "}";
  } else {
    // A header is ASCII on the way: its title stays English.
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
