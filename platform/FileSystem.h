#pragma once
// The file layer: whole files of bytes in the executable's folder. Paths are UTF-8.
// Unless its comment says otherwise, an operation that cannot be carried out throws
// Failure with the system's error number and its description.
#include <cstdint>
#include <memory>
#include <string>

namespace bh {

class FileWriter {
 public:
  virtual ~FileWriter() = default;
  // Appends bytes to the new content. Throws Failure.
  virtual void write(const std::string& bytes) = 0;
  // Makes the written bytes the file's content, replacing the old file in one step: a
  // power cut at any moment leaves the old content or the new, never a mix or nothing.
  // When commit returns, the new content and its name in the folder are durable. A path
  // that is a symbolic link keeps the link; its target is replaced. Throws Failure: the
  // old file is then as it was, except when only the last step, making the folder
  // durable, failed, when the new content may stand.
  // A writer destroyed without commit leaves the old file as it was and no temporary.
  virtual void commit() = 0;
};

class FileReader {
 public:
  virtual ~FileReader() = default;
  // The file's length in bytes. Throws Failure.
  virtual int64_t length() = 0;
  // Reads up to count bytes from the start of the file; fewer when it is shorter.
  // Throws Failure.
  virtual std::string readFromStart(int64_t count) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // True when path names a regular file, through symbolic links. Throws nothing.
  virtual bool exists(const std::string& path) = 0;
  // Throws Failure (permission denied) when path exists and this process may not write
  // to it, as a direct write would fail; a replace by rename would not, so a writer
  // asks first rather than override the file's own protection. Otherwise does nothing.
  virtual void checkWritable(const std::string& path) = 0;
  // Starts replacing path: the new bytes go to a temporary file beside it (beside the
  // target of a link) until commit. Throws Failure.
  virtual std::unique_ptr<FileWriter> create(const std::string& path) = 0;
  // Opens path for reading. Throws Failure.
  virtual std::unique_ptr<FileReader> openRead(const std::string& path) = 0;
  // Deletes the temporaries of create(path) that earlier runs left behind when killed
  // or cut off before commit; those of a process still running stay, and no name that
  // create does not make is touched. Throws nothing: what cannot go stays.
  virtual void removeStaleTemporaries(const std::string& path) = 0;
};

}  // namespace bh
