#include "platform/Toolkit.h"

namespace bh {

const char16_t kPathSeparator[] = u"\\";

}  // namespace bh
