#include "platform/Failure.h"

#include <cstring>

namespace bh {

Failure Failure::FromErrno(int error) { return Failure(error, FromUtf8(std::strerror(error))); }

}  // namespace bh
