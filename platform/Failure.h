#pragma once
// A failure raised by a platform operation: the number and description that the
// failure boxes show. File failures use errno and its description; a settings file
// that ends before a value uses kInputPastEnd.
#include <cstdint>
#include <exception>

#include "platform/Text.h"

namespace bh {

class Failure final : public std::exception {
 public:
  Failure(int32_t number, Text description)
      : number_(number), description_(std::move(description)), what_(ToUtf8(description_)) {}
  int32_t number() const { return number_; }
  const Text& description() const { return description_; }
  const char* what() const noexcept override { return what_.c_str(); }

  // errno and its description, as the file layers report them.
  static Failure FromErrno(int error);

  static constexpr int32_t kInputPastEnd = 62;
  // A general failure of a component with no more precise number of its own.
  static constexpr int32_t kUnspecified = -2147467259;

 private:
  int32_t number_;
  Text description_;
  std::string what_;
};

}  // namespace bh
