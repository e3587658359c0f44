// Stands in for the event-sound library, preloaded into the program under test: each
// sound asked for is appended, by its event id, to the file BROWNHORN_SOUND_LOG names.
// Ids listed in BROWNHORN_SOUND_MISSING (comma-separated) are answered "not found", as a
// sound theme without them would.
#include <canberra.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

struct ca_context {
  int unused;
};

namespace {

int missing(const char *id) {
  const char *list = std::getenv("BROWNHORN_SOUND_MISSING");
  size_t n = strlen(id);
  while (list != nullptr && *list != '\0') {
    const char *end = strchr(list, ',');
    size_t len = end != nullptr ? static_cast<size_t>(end - list) : std::strlen(list);
    if (len == n && strncmp(list, id, n) == 0) return 1;
    list = end != nullptr ? end + 1 : nullptr;
  }
  return 0;
}

}  // namespace

int ca_context_create(ca_context **c) {
  *c = static_cast<ca_context *>(std::calloc(1, sizeof(ca_context)));
  return *c != nullptr ? CA_SUCCESS : CA_ERROR_OOM;
}

int ca_context_destroy(ca_context *c) {
  std::free(c);
  return CA_SUCCESS;
}

int ca_context_open(ca_context *c) { return c != nullptr ? CA_SUCCESS : CA_ERROR_INVALID; }

int ca_context_change_props(ca_context *c, ...) {
  return c != nullptr ? CA_SUCCESS : CA_ERROR_INVALID;
}

int ca_context_play(ca_context *c, uint32_t id, ...) {
  (void)id;
  if (c == nullptr) return CA_ERROR_INVALID;
  const char *event = nullptr;
  va_list args;
  va_start(args, id);
  for (const char *key; (key = va_arg(args, const char *)) != nullptr;) {
    const char *value = va_arg(args, const char *);
    if (strcmp(key, CA_PROP_EVENT_ID) == 0) event = value;
  }
  va_end(args);
  if (event == nullptr) return CA_ERROR_INVALID;
  const char *path = std::getenv("BROWNHORN_SOUND_LOG");
  std::FILE *log = path != nullptr ? std::fopen(path, "a") : nullptr;
  if (log != nullptr) {
    std::fprintf(log, "%s%s\n", event, missing(event) ? " missing" : "");
    std::fclose(log);
  }
  return missing(event) ? CA_ERROR_NOTFOUND : CA_SUCCESS;
}
