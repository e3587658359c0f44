#pragma once
// The file layer: whole files of bytes in the executable's folder. Every operation
// that cannot be carried out throws Failure with errno and its description.
#include <cstdint>
#include <memory>
#include <string>

namespace bh {

class FileWriter {
 public:
  virtual ~FileWriter() = default;
  virtual void write(const std::string& bytes) = 0;
  // Makes the written bytes the file's content, replacing the old file in one step.
  // A writer destroyed without commit leaves the old file as it was.
  virtual void commit() = 0;
};

class FileReader {
 public:
  virtual ~FileReader() = default;
  virtual int64_t length() = 0;
  // Reads up to count bytes from the start of the file.
  virtual std::string readFromStart(int64_t count) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual bool exists(const std::string& path) = 0;
  virtual void remove(const std::string& path) = 0;
  // The new bytes go to a temporary file in the same folder until commit.
  virtual std::unique_ptr<FileWriter> create(const std::string& path) = 0;
  virtual std::unique_ptr<FileReader> openRead(const std::string& path) = 0;
};

}  // namespace bh
