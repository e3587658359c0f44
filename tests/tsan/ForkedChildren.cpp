// Linked into the ThreadSanitizer build's test programs that start children with QProcess.
//
// QProcess starts a child with clone(CLONE_VM | CLONE_VFORK): the child runs on the parent's
// memory, so the sanitizer's hooks around clone undo, in the child, what they did for the
// parent, and the parent's thread is left ignoring its own mutexes, condition variables and
// joins for the rest of the run. Every handover that thread makes then reads as a race.
// Here such a child gets memory of its own, as after fork(), which the sanitizer follows;
// the parent still waits until the child has started the program.
#include <dlfcn.h>
#include <sched.h>

#include <cstdarg>
#include <sys/types.h>

extern "C" int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...) {
  using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
  static const auto next = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
  va_list rest;
  va_start(rest, arg);
  pid_t* parentTid = va_arg(rest, pid_t*);
  void* tls = va_arg(rest, void*);
  pid_t* childTid = va_arg(rest, pid_t*);
  va_end(rest);
  // Threads share memory by design: only a new process is given its own.
  if ((flags & CLONE_VM) != 0 && (flags & CLONE_THREAD) == 0) flags &= ~CLONE_VM;
  return next(fn, stack, flags, arg, parentTid, tls, childTid);
}
