#include "persist/CaughtFailure.h"

#include <cerrno>
#include <new>

#include "platform/Catalogue.h"

namespace bh {

Failure CaughtFailure() {
  try {
    throw;
  } catch (const Failure& failure) {
    return failure;
  } catch (const std::bad_alloc&) {
    return Failure::FromErrno(ENOMEM);
  } catch (const std::exception& e) {
    return Failure(Failure::kUnspecified, FromUtf8(e.what()));
  } catch (...) {
    return Failure(Failure::kUnspecified, Tr(u"Unknown failure"));
  }
}

}  // namespace bh
