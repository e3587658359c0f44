#pragma once
#include <windows.h>

#include <string>

namespace bh {

// A named object for the program's folder, held for the life of the process (so a
// crash frees it): a later start in the same folder sees that a copy runs there.
class Win32FolderLock final {
 public:
  explicit Win32FolderLock(const std::wstring& folder);
  ~Win32FolderLock();
  Win32FolderLock(const Win32FolderLock&) = delete;
  Win32FolderLock& operator=(const Win32FolderLock&) = delete;

  // Another process of this session held it already.
  bool heldElsewhere() const { return heldElsewhere_; }

 private:
  HANDLE mutex_ = nullptr;
  bool heldElsewhere_ = false;
};

}  // namespace bh
