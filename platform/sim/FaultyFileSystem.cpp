#include "platform/sim/FaultyFileSystem.h"

#include <cerrno>

#include "platform/Failure.h"

namespace bh::sim {

namespace {

// Checks the fault at every step, so one switched on between create and commit bites too.
class FaultyWriter final : public FileWriter {
 public:
  FaultyWriter(std::unique_ptr<FileWriter> real, const bool& fail)
      : real_(std::move(real)), fail_(fail) {}
  void write(const std::string& bytes) override {
    if (fail_) throw Failure::FromErrno(EACCES);
    real_->write(bytes);
  }
  void commit() override {
    if (fail_) throw Failure::FromErrno(EACCES);
    real_->commit();
  }

 private:
  std::unique_ptr<FileWriter> real_;
  const bool& fail_;
};

}  // namespace

int FaultyFileSystem::created(const std::string& path) const {
  const auto it = created_.find(path);
  return it == created_.end() ? 0 : it->second;
}

std::unique_ptr<FileWriter> FaultyFileSystem::create(const std::string& path) {
  ++created_[path];
  if (writesFail_) throw Failure::FromErrno(EACCES);
  return std::make_unique<FaultyWriter>(real_.create(path), writesFail_);
}

void FaultyFileSystem::setReadFails(const std::string& path, std::exception_ptr failure) {
  unreadable_[path] =
      failure ? failure : std::make_exception_ptr(Failure(EIO, u"Input/output error"));
}

void FaultyFileSystem::checkWritable(const std::string& path) {
  if (protected_.count(path) != 0) throw Failure(EACCES, u"Permission denied");
  real_.checkWritable(path);
}

std::unique_ptr<FileReader> FaultyFileSystem::openRead(const std::string& path) {
  const auto it = unreadable_.find(path);
  if (it != unreadable_.end()) std::rethrow_exception(it->second);
  return real_.openRead(path);
}

}  // namespace bh::sim
